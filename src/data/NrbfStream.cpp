/*
 * Wraps one text value in a small binary record stream and gets it back out. Writing is a straight
 * run of bytes with fixed object ids. Reading goes through a Cursor that checks the remaining
 * length before each access, while Read loops over the records and tracks whether the root, its
 * value and a referenced string have been seen. A broken rule throws a Refusal, which
 * ReadStringObject catches and returns as an error text.
 */
#include "data/NrbfStream.h"

#include <fmt/format.h>

namespace VXO::BinaryData {

namespace {

// The type byte in front of each record. Writer and reader share these values and they are stored
// in the file, so changing one would make existing saves unreadable.
enum Record : uint8_t {
  SerializedStreamHeader = 0x00,
  SystemClassWithMembers = 0x02,
  ClassWithMembers = 0x03,
  SystemClassWithMembersAndTypes = 0x04,
  ClassWithMembersAndTypes = 0x05,
  BinaryObjectString = 0x06,
  MemberReference = 0x09,
  ObjectNull = 0x0A,
  MessageEnd = 0x0B,
  BinaryLibrary = 0x0C,
};

enum BinaryType : uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
  StringArray = 6, PrimitiveArray = 7,
};

void PutInt32(std::string& out, int32_t v) {
  // Shifting an unsigned copy, lowest byte first, gives the same bytes on any host: 2 becomes 02
  // 00 00 00 and -1 becomes FF FF FF FF.
  auto u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}

void PutString(std::string& out, std::string_view s) {
  auto n = uint32_t(s.size());
  // Seven bits go in each byte, lowest group first, with the top bit set while more follow: length
  // 300 is written as AC 02. The test comes last so that an empty string still writes its single
  // 00 byte.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(char(b));
  } while (n);
  out.append(s);
}

// Thrown inside the reader only; ReadStringObject turns it into a refusal.
struct Refusal {
  std::string reason;
};

// Reads forward only and keeps pos_ at or below the size, so the unsigned subtraction in the
// length checks cannot wrap. The what argument serves only to name the item in a refusal. The
// bytes are viewed, not copied, and must outlive the cursor.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ >= bytes_.size(); }

  uint8_t Byte(const char* what) {
    Need(1, what);
    return uint8_t(bytes_[pos_++]);
  }

  int32_t Int32(const char* what) {
    Need(4, what);
    uint32_t u = 0;
    // The step through uint8_t stops a byte of 0x80 or more from being sign-extended where char is
    // signed, which would set the higher bits of u.
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return int32_t(u);
  }

  std::string String(const char* what) {
    uint32_t n = 0;
    for (int i = 0;; ++i) {
      if (i == NrbfStream::kMaxVarintBytes)
        throw Refusal{fmt::format("length prefix of the {} at byte {} is longer than {} bytes", what,
                                  pos_ - i, NrbfStream::kMaxVarintBytes)};
      uint8_t b = Byte(what);
      n |= uint32_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        // The fifth byte supplies bits 28 and up, so 0x07 is the largest value that keeps the
        // length within 2,147,483,647.
        if (i == NrbfStream::kMaxVarintBytes - 1 && b > 0x07)
          throw Refusal{fmt::format("length prefix of the {} is out of range", what)};
        break;
      }
    }
    // Tested before the copy, so a false length neither allocates memory nor reads past the end; a
    // string that fills the remainder exactly is accepted.
    if (n > bytes_.size() - pos_)
      throw Refusal{fmt::format("the {} claims {} bytes but only {} remain in the file", what, n,
                                bytes_.size() - pos_)};
    std::string s(bytes_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  void Need(size_t n, const char* what) {
    if (n > bytes_.size() - pos_)
      throw Refusal{fmt::format("file ends inside the {} (at byte {} of {})", what, pos_, bytes_.size())};
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

struct Root {
  int32_t objectId = 0;
  std::string memberName;
};

// Reads the class record's body (after its type byte) and checks that it is one string member.
Root ReadRootClass(Cursor& c, uint8_t type) {
  Root root;
  root.objectId = c.Int32("class record");
  c.String("class name");
  int32_t count = c.Int32("class record");
  if (count != 1)
    throw Refusal{fmt::format("the root object has {} members; a save holds exactly one string member", count)};
  root.memberName = c.String("member name");
  // Only the two typed variants carry a member type byte; for the others the value record that
  // follows shows whether the member is a string.
  bool typed = type == ClassWithMembersAndTypes || type == SystemClassWithMembersAndTypes;
  if (typed) {
    uint8_t member = c.Byte("member types");
    switch (member) {
      case String:
      case Object:  // an untyped member that still holds a string is fine
        break;
      case Primitive:
      case SystemClass:
      case Class:
      case ObjectArray:
      case StringArray:
      case PrimitiveArray:
        throw Refusal{fmt::format("the root's member '{}' is not a string (member type {})", root.memberName, member)};
      default:
        throw Refusal{fmt::format("unknown member type {} for '{}'", member, root.memberName)};
    }
  }
  // The two system class variants have no library id. Leaving this one unread would make the main
  // loop take its first byte for a record type.
  if (type == ClassWithMembersAndTypes || type == ClassWithMembers) c.Int32("class record");  // library id
  return root;
}

// Returns the root object's id.
int32_t ReadHeader(Cursor& c) {
  // Tested separately so that an empty file is reported as empty and not as ending inside the
  // header.
  if (c.atEnd()) throw Refusal{"the file is empty"};
  uint8_t first = c.Byte("header");
  if (first != SerializedStreamHeader)
    throw Refusal{fmt::format("not a save stream: it starts with byte 0x{:02X}, not a serialization header", first)};
  int32_t rootId = c.Int32("header");
  c.Int32("header");  // header id
  int32_t major = c.Int32("header"), minor = c.Int32("header");
  if (major != 1 || minor != 0) throw Refusal{fmt::format("unsupported stream version {}.{}", major, minor)};
  return rootId;
}

// Loops until the message end record returns the text or a refusal is thrown; no other path leaves
// it.
std::string Read(std::string_view bytes) {
  Cursor c(bytes);
  int32_t rootId = ReadHeader(c);

  std::optional<Root> root;
  bool valueRead = false;              // the root's member value record has been seen
  bool pending = false;                // the member refers to an object string still to come
  int32_t pendingRef = 0;
  std::optional<std::string> text;

  for (;;) {
    size_t at = c.pos();
    if (c.atEnd()) throw Refusal{"file ends before the message end record"};
    uint8_t type = c.Byte("record type");
    switch (type) {
      case BinaryLibrary:
        c.Int32("binary library");
        c.String("library name");
        break;
      case SystemClassWithMembers:
      case ClassWithMembers:
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes:
        if (root) throw Refusal{fmt::format("a second class record at byte {}; a save holds one object", at)};
        root = ReadRootClass(c, type);
        if (root->objectId != rootId)
          throw Refusal{fmt::format("the header names root object {} but the class record is object {}", rootId,
                                    root->objectId)};
        break;
      case BinaryObjectString: {
        int32_t id = c.Int32("object string");
        std::string value = c.String("object string");
        // The first object string after the root is its inline value, whatever its id. Once a
        // value record has been seen, a string is accepted only if it has the id of the reference
        // still open.
        if (root && !valueRead) {
          valueRead = true;
          text = std::move(value);
        } else if (pending && pendingRef == id) {
          pending = false;
          text = std::move(value);
        } else {
          throw Refusal{fmt::format("an object string at byte {} that belongs to no member", at)};
        }
        break;
      }
      case MemberReference: {
        int32_t id = c.Int32("member reference");
        if (!root || valueRead) throw Refusal{fmt::format("a member reference at byte {} outside the root object", at)};
        // The reference counts as the value record, so a second one is refused, but text stays
        // unset until the string arrives. A reference to 3 is settled by an object string with id
        // 3.
        valueRead = true;
        pending = true;
        pendingRef = id;
        break;
      }
      case ObjectNull:
        if (!root || valueRead) throw Refusal{fmt::format("a null object at byte {} outside the root object", at)};
        throw Refusal{fmt::format("the root's string member '{}' is null", root->memberName)};
      case MessageEnd:
        if (!root) throw Refusal{"the stream holds no root object"};
        if (!valueRead) throw Refusal{"the stream ends before the root's string member"};
        if (pending)
          throw Refusal{fmt::format("the root's member refers to object {}, which the stream never holds", pendingRef)};
        // text is set by now: a value was seen and no reference is open, so one of the two string
        // branches has stored it.
        return std::move(*text);
      default:
        throw Refusal{fmt::format("unknown or unexpected record type 0x{:02X} at byte {}", type, at)};
    }
  }
}

}  // namespace

std::string NrbfStream::WriteStringObject(std::string_view libraryName, std::string_view className,
                                          std::string_view memberName, std::string_view value) {
  std::string out;
  out.reserve(64 + libraryName.size() + className.size() + value.size());
  out.push_back(char(SerializedStreamHeader));
  PutInt32(out, 1);   // root id
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version

  // The class record repeats this id to name its library. The root is 1 and the string 3, so the
  // ids within the stream stay distinct.
  constexpr int32_t kLibraryId = 2;
  out.push_back(char(BinaryLibrary));
  PutInt32(out, kLibraryId);
  PutString(out, libraryName);

  out.push_back(char(ClassWithMembersAndTypes));
  PutInt32(out, 1);  // object id of the root
  PutString(out, className);
  PutInt32(out, 1);  // member count
  PutString(out, memberName);
  out.push_back(char(String));
  PutInt32(out, kLibraryId);

  out.push_back(char(BinaryObjectString));
  PutInt32(out, 3);
  PutString(out, value);

  out.push_back(char(MessageEnd));
  return out;
}

NrbfStream::ReadResult NrbfStream::ReadStringObject(std::string_view bytes) {
  try {
    return {Read(bytes), {}};
  } catch (const Refusal& r) {
    // Only a Refusal becomes a result; other exceptions, such as a failed allocation, pass to the
    // caller.
    return {std::nullopt, r.reason};
  }
}

}  // namespace VXO::BinaryData
