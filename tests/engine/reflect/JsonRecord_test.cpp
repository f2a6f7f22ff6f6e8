/*
 * Checks that JsonRecord turns records with a Fields method into JSON text and back. Fields is the
 * one list of keys for both directions, so Write followed by Read should give an equal record,
 * which the defaulted operator== compares member by member. Text that is not one whole JSON object
 * makes Read return false and leaves the record alone, while a single unusable field is logged and
 * keeps its value. The log is shared, so tests that search it clear it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/JsonRecord.h"

using namespace engine;

namespace {

struct Entry {
  int id = 0;
  bool saveSuccess = false;
  std::vector<int> steps;
  void Fields(FieldVisitor& v) {
    v("id", id);
    v("saveSuccess", saveSuccess);
    v("steps", steps);
  }
  bool operator==(const Entry&) const = default;
};

// Happy is 2 although it stands second, so its value differs from its position in the list.
enum class Mood { Calm = 0, Happy = 2 };

struct Record {
  bool flag = false;
  int count = 1;
  float speed = 0.7f;
  std::string name = "q\"{,}\\";  // quote, brackets and comma inside a string, a trailing backslash
  std::vector<int> unlocked{0};
  std::vector<int> empty;
  std::vector<Entry> entries;
  Mood mood = Mood::Calm;
  Vec2 at{};
  Color tint{1, 1, 1, 1};
  std::vector<std::vector<int>> grid;
  void Fields(FieldVisitor& v) {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("name", name);
    v("unlocked", unlocked);
    v("empty", empty);
    v("entries", entries);
    v("mood", mood);
    v("at", at);
    v("tint", tint);
    v("grid", grid);
  }
  bool operator==(const Record&) const = default;
};

// Gives values unlike the defaults, apart from name and empty. They include a float small enough
// for an exponent and empty lists inside other lists.
Record Sample() {
  Record r;
  r.flag = true;
  r.count = -42;
  r.speed = 1e-7f;
  r.unlocked = {0, 3, 7};
  r.entries = {{3, false, {1, 2}}, {9, true, {}}};
  r.mood = Mood::Happy;
  r.at = {0.1f, -2.5f};
  r.tint = {0.25f, 0.5f, 0.75f, 0.3f};
  r.grid = {{1}, {}, {2, 3}};
  return r;
}

struct Small {
  bool flag = false;
  int count = 1;
  std::vector<int> unlocked{0};
  std::vector<int> empty;
  std::vector<Entry> entries{{3, false, {1, 2}}};
  void Fields(FieldVisitor& v) {
    v("flag", flag);
    v("count", count);
    v("unlocked", unlocked);
    v("empty", empty);
    v("entries", entries);
  }
};

}  // namespace

TEST(JsonRecord, WritesKeysInDeclaredOrder) {
  EXPECT_EQ(JsonRecord::Write(Record{}),
            R"({"flag":false,"count":1,"speed":0.7,"name":"q\"{,}\\","unlocked":[0],"empty":[],"entries":[],)"
            R"("mood":0,"at":{"x":0.0,"y":0.0},"tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},"grid":[]})");
}

TEST(JsonRecord, PrettyFormIndentsByFourSpacesAndKeepsABlankLineInEmptyLists) {
  const char* expected =
      "{\n"
      "    \"flag\": false,\n"
      "    \"count\": 1,\n"
      "    \"unlocked\": [\n"
      "        0\n"
      "    ],\n"
      "    \"empty\": [\n"
      "        \n"
      "    ],\n"
      "    \"entries\": [\n"
      "        {\n"
      "            \"id\": 3,\n"
      "            \"saveSuccess\": false,\n"
      "            \"steps\": [\n"
      "                1,\n"
      "                2\n"
      "            ]\n"
      "        }\n"
      "    ]\n"
      "}";
  EXPECT_EQ(JsonRecord::Write(Small{}, true), expected);
}

TEST(JsonRecord, IndentLeavesStringContentAlone) {
  // The escaped quote does not end the string; the escaped backslash before the closing quote
  // does not keep it open.
  EXPECT_EQ(JsonRecord::Indent(R"({"a":"x\"{,:}","b":"y\\","c":1})"),
            "{\n    \"a\": \"x\\\"{,:}\",\n    \"b\": \"y\\\\\",\n    \"c\": 1\n}");
}

TEST(JsonRecord, RoundTripsNestedListsAndRecords) {
  Record original = Sample();
  for (bool pretty : {false, true}) {
    Record back;
    // Starting from values that are neither the defaults nor the sample's shows that Read really
    // sets these fields.
    back.unlocked.clear();
    back.count = 5;
    ASSERT_TRUE(JsonRecord::Read(JsonRecord::Write(original, pretty), back)) << pretty;
    EXPECT_EQ(back, original) << JsonRecord::Write(back);
    // The comparison is exact: the decimal text must carry enough digits to give back the same
    // float.
    EXPECT_EQ(back.speed, 1e-7f);
  }
}

TEST(JsonRecord, MissingKeysKeepDefaultsWrongTypesAndUnknownKeysAreLoggedAndSkipped) {
  Log::Clear();
  Record r;
  // Read still returns true here, because the text itself is well formed and only some fields are
  // unusable.
  ASSERT_TRUE(JsonRecord::Read(
      R"({"count":"seven","flag":true,"extra":1,"entries":[{"id":"x","saveSuccess":true,"more":2}],"at":{"x":3,"q":1}})",
      r, "save.json"));
  EXPECT_EQ(r.count, 1);
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.unlocked, std::vector<int>{0});
  ASSERT_EQ(r.entries.size(), 1u);
  // The entry is still added when its id cannot be used; the id stays at 0 and the next field is
  // read.
  EXPECT_EQ(r.entries[0].id, 0);
  EXPECT_TRUE(r.entries[0].saveSuccess);
  EXPECT_EQ(r.at.x, 3);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "save.json: field 'count': expected an integer, found string; skipped"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "save.json: field 'entries[0].id': expected an integer"));
  EXPECT_TRUE(Log::Contains("save.json: unknown field 'extra' skipped"));
  EXPECT_TRUE(Log::Contains("save.json: unknown field 'entries[0].more' skipped"));
  EXPECT_TRUE(Log::Contains("save.json: unknown field 'at.q' skipped"));
}

TEST(JsonRecord, NumbersOfTheWrongKindOrRangeAreSkipped) {
  struct Case { const char* text; int expected; };
  // 3.0 counts as an integer, 3.5 does not. The large values would look plausible if cut to 32
  // bits: 4294967301 is 2^32 + 5 and would become 5, and -2147483649 would wrap to 2147483647.
  // They must leave the default 1 instead.
  for (Case c : {Case{R"({"count":3.0})", 3}, Case{R"({"count":3.5})", 1}, Case{R"({"count":true})", 1},
                 Case{R"({"count":18446744073709551615})", 1}, Case{R"({"count":-8})", -8},
                 Case{R"({"count":4294967301})", 1}, Case{R"({"count":-2147483649})", 1}}) {
    Record r;
    ASSERT_TRUE(JsonRecord::Read(c.text, r));
    EXPECT_EQ(r.count, c.expected) << c.text;
  }
  Record r;
  // Both numbers are valid doubles but exceed the largest float, about 3.4e38. Only at.x is
  // skipped; y is still read.
  ASSERT_TRUE(JsonRecord::Read(R"({"speed":1e300,"at":{"x":-1e39,"y":2}})", r));
  EXPECT_EQ(r.speed, 0.7f);
  EXPECT_EQ(r.at, Vec2(0, 2));
}

TEST(JsonRecord, MalformedTextIsRefusedAndTheRecordUntouched) {
  for (const char* text : {"", "{", "{\"count\":2,}", "[1,2]", "null", "\"text\"", "{\"count\":2} trailing"}) {
    Log::Clear();
    // A filled record shows both a partial write, such as count becoming 2, and a reset to the
    // defaults.
    Record r = Sample();
    EXPECT_FALSE(JsonRecord::Read(text, r, "save.json")) << text;
    EXPECT_EQ(r, Sample()) << text;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "save.json: ")) << text;
  }
}
