/*
 * Checks the reader and writer of the binary stream that wraps one string. The writer is held to
 * exact bytes; the reader gets streams assembled by a small builder, so it also meets layouts that
 * the writer does not produce. Accepted variants must yield the string, refused ones must give an
 * error with a telling phrase, and every shortened form of a valid stream must be refused.
 */
#include "data/NrbfStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using VXO::BinaryData::NrbfStream;

namespace {

// Builds streams by hand so the reader meets what other writers produce.
struct Bytes {
  // The methods return *this by reference so that calls chain; the closing .s copies the bytes out
  // before the temporary builder is destroyed.
  std::string s;
  Bytes& u8(uint8_t b) { s.push_back(char(b)); return *this; }
  Bytes& i32(int32_t v) {
    // Low byte first. The unsigned cast keeps the shift free of sign extension, so -1 becomes four
    // 0xFF bytes.
    for (int i = 0; i < 4; ++i) s.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& raw(std::string_view t) { s.append(t); return *this; }
  Bytes& str(std::string_view t) {  // length prefix, shortest form
    uint32_t n = uint32_t(t.size());
    // Seven bits per byte, low bits first, with the high bit set while more follow: 300 becomes
    // 0xAC 0x02. The do-while makes an empty string still write its single zero byte.
    do { u8(uint8_t((n & 0x7F) | (n > 0x7F ? 0x80 : 0))); n >>= 7; } while (n);
    return raw(t);
  }
  // After the root id and -1 come the major and minor version, 1 and 0. The root id must match the
  // id of the class record, or the reader refuses the stream.
  Bytes& header(int32_t root = 1) { return u8(0x00).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(int32_t id = 2, std::string_view name = "Other.Assembly") { return u8(0x0C).i32(id).str(name); }
  Bytes& typedClass(uint8_t memberType = 0x01, int32_t id = 1, std::string_view name = "Some.Wrapper") {
    // The final 2 refers to the library record and matches the default id of library(). A
    // primitive member needs one more byte after its type, so that case is put together by hand
    // below.
    return u8(0x05).i32(id).str(name).i32(1).str("St").u8(memberType).i32(2);
  }
  Bytes& string(int32_t id, std::string_view t) { return u8(0x06).i32(id).str(t); }
  Bytes& end() { return u8(0x0B); }
};

std::string Valid(std::string_view text = "{\"a\":1}") {
  return Bytes().header().library().typedClass().string(3, text).end().s;
}

}  // namespace

TEST(NrbfStream, WritesTheFiveRecordsByteForByte) {
  std::string got = NrbfStream::WriteStringObject("Lib", "A.B+C", "St", "hi");
  // Expected bytes are spelled out with raw() so that a mistake in the other builder methods
  // cannot hide one in the writer. The literal before "A.B+C" is split because A is a hex digit
  // and would be taken into the escape. The explicit lengths keep the zero bytes.
  std::string want = Bytes()
                         .raw(std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17))
                         .raw(std::string("\x0C\x02\x00\x00\x00\x03Lib", 9))
                         .raw(std::string("\x05\x01\x00\x00\x00\x05" "A.B+C" "\x01\x00\x00\x00\x02St\x01\x02\x00\x00\x00", 23))
                         .raw(std::string("\x06\x03\x00\x00\x00\x02hi", 8))
                         .raw(std::string("\x0B", 1))
                         .s;
  EXPECT_EQ(got, want);
}

TEST(NrbfStream, RoundTripsTextsAcrossLengthPrefixSizes) {
  // 127/128 and 16383/16384 are where the length prefix grows a byte.
  for (size_t n : {0u, 1u, 127u, 128u, 16383u, 16384u, 300000u}) {
    std::string text(n, 'x');
    // Two bytes replace two bytes, so the size stays n and the prefix sizes are still hit. The
    // guard skips the shortest texts, where position 1 or the two bytes to replace may not exist.
    if (n > 2) text.replace(1, 2, "\xC3\xA9");  // UTF-8 passes through as bytes
    auto read = NrbfStream::ReadStringObject(NrbfStream::WriteStringObject("L", "C", "St", text));
    ASSERT_TRUE(read.ok()) << n << ": " << read.error;
    EXPECT_EQ(*read.text, text) << n;
  }
}

TEST(NrbfStream, AcceptsWhatOtherStandardWritersProduce) {
  struct Case { const char* what; std::string bytes; };
  // The cases vary what the reader must not depend on: names, ids, record order, the kind of class
  // record and bytes after the end. System class records carry no library id, so those streams
  // have no library record.
  const Case cases[] = {
      {"any library and class name", Bytes().header().library(7, "X").u8(0x05).i32(1).str("Y").i32(1).str("St")
                                         .u8(0x01).i32(7).string(3, "{}").end().s},
      {"class with members, no types", Bytes().header().library().u8(0x03).i32(1).str("W").i32(1).str("St").i32(2)
                                           .string(3, "{}").end().s},
      {"system class with members and types", Bytes().header().u8(0x04).i32(1).str("W").i32(1).str("St").u8(0x01)
                                                  .string(3, "{}").end().s},
      {"system class with members", Bytes().header().u8(0x02).i32(1).str("W").i32(1).str("St").string(3, "{}").end().s},
      {"member typed as object", Bytes().header().library().typedClass(0x02).string(3, "{}").end().s},
      {"member reference resolved later", Bytes().header().library().typedClass().u8(0x09).i32(5).string(5, "{}").end().s},
      {"library after the class", Bytes().header().typedClass().library().string(3, "{}").end().s},
      {"other root id", Bytes().header(9).library().typedClass(0x01, 9).string(3, "{}").end().s},
      {"bytes after message end", Bytes().header().library().typedClass().string(3, "{}").end().raw("\xFF\x00junk").s},
  };
  for (const Case& c : cases) {
    auto read = NrbfStream::ReadStringObject(c.bytes);
    // An ASSERT, because the next line dereferences the text, which a failed read does not
    // provide.
    ASSERT_TRUE(read.ok()) << c.what << ": " << read.error;
    EXPECT_EQ(*read.text, "{}") << c.what;
  }
}

TEST(NrbfStream, RefusesBadStreamsWithAReason) {
  struct Case { const char* what; std::string bytes; const char* reason; };
  // Some numbers worked out: cutting the library record at 22 keeps the 17-byte header, the type
  // byte and the id, so the new prefix replaces the old zero length. FF FF FF FF 07 is then
  // 2147483647, the largest signed 32-bit value, while a fifth byte of 0x10 sets bit 32 and is out
  // of range. The member type 0x2A is reported in decimal as 42.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"not a stream", "{\"_idBGM\":1}", "not a save stream"},
      {"length prefix past the end", Bytes().header().library().typedClass().u8(0x06).i32(3).u8(0x20).raw("{}").s,
       "claims 32 bytes but only 2 remain"},
      {"huge length prefix", Bytes().header().library(2, "").s.substr(0, 22) + "\xFF\xFF\xFF\xFF\x07",
       "claims 2147483647 bytes"},
      {"six-byte length prefix", Bytes().header().u8(0x0C).i32(2).raw("\x80\x80\x80\x80\x80\x01").s,
       "longer than 5 bytes"},
      {"five-byte prefix out of range", Bytes().header().u8(0x0C).i32(2).raw("\x80\x80\x80\x80\x10").s, "out of range"},
      {"unknown record type", Bytes().header().library().u8(0x99).s, "unknown or unexpected record type 0x99"},
      {"array record", Bytes().header().library().u8(0x07).s, "record type 0x07"},
      {"no root object", Bytes().header().library().end().s, "no root object"},
      {"root without members", Bytes().header().library().u8(0x05).i32(1).str("W").i32(0).i32(2).end().s,
       "has 0 members"},
      {"root with two members", Bytes().header().u8(0x03).i32(1).str("W").i32(2).str("A").str("B").i32(2).s,
       "has 2 members"},
      {"primitive member", Bytes().header().library().u8(0x05).i32(1).str("W").i32(1).str("St").u8(0x00).u8(8).s,
       "is not a string"},
      {"unknown member type", Bytes().header().library().typedClass(0x2A).s, "unknown member type 42"},
      {"null member", Bytes().header().library().typedClass().u8(0x0A).end().s, "is null"},
      {"member value missing", Bytes().header().library().typedClass().end().s, "ends before the root's string"},
      {"dangling reference", Bytes().header().library().typedClass().u8(0x09).i32(5).end().s, "never holds"},
      {"stray object string", Bytes().header().string(3, "{}").s, "belongs to no member"},
      {"second class", Bytes().header().library().typedClass().string(3, "{}").typedClass().s, "second class record"},
      {"root id mismatch", Bytes().header(4).library().typedClass().s, "root object 4"},
      {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).s, "version 2.0"},
      {"no message end", Bytes().header().library().typedClass().string(3, "{}").s, "before the message end"},
  };
  for (const Case& c : cases) {
    auto read = NrbfStream::ReadStringObject(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    // Only a phrase is matched, so the wording around it may change; the full error is printed on
    // a mismatch.
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": got \"" << read.error << "\"";
  }
}

TEST(NrbfStream, RefusesEveryTruncation) {
  std::string full = Valid();
  // Stops one byte short of the full size, so the last cut removes just the end record, when the
  // string has already been read in full.
  for (size_t n = 0; n < full.size(); ++n) {
    auto read = NrbfStream::ReadStringObject(std::string_view(full).substr(0, n));
    EXPECT_FALSE(read.ok()) << "cut at " << n;
    EXPECT_FALSE(read.error.empty()) << "cut at " << n;
  }
  // The uncut stream is accepted, so each refusal above is due to the cut.
  EXPECT_TRUE(NrbfStream::ReadStringObject(full).ok());
}
