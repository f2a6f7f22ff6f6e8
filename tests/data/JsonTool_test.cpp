/*
 * Checks the conversion between a record and its JSON text: the layout of the output, the keys of
 * nested records, and what reading does with missing, unknown or mistyped fields. Writing is
 * compared as exact text, while round trips compare two serialized forms, which covers the whole
 * record without comparing fields one by one. Reading is lenient within an object but refuses text
 * that is not one.
 */
#include "data/JsonTool.h"

#include <gtest/gtest.h>

#include "data/LocalData.h"
#include "engine/core/Log.h"
#include "DefaultRecord.h"

using VXO::BinaryData::JsonTool;

TEST(FormatJson, IndentsByTheFourRules) {
  struct Case { const char* in; const char* out; };
  // An opening bracket starts a deeper line, a comma a new one, a closing bracket a shallower one,
  // and a colon gains a space. Empty brackets follow the same rules, hence their line of bare
  // indentation. In the last case an escaped backslash is followed by an escaped quote, so the
  // comma and bracket after them are still inside the string.
  const Case cases[] = {
      {R"({"a":1,"b":[2,3]})", "{\n    \"a\": 1,\n    \"b\": [\n        2,\n        3\n    ]\n}"},
      {R"({"e":[]})", "{\n    \"e\": [\n        \n    ]\n}"},
      {R"([{"k":{}}])", "[\n    {\n        \"k\": {\n            \n        }\n    }\n]"},
      // Structure inside strings is copied as it stands.
      {R"({"s":"a,b:{c}[d]"})", "{\n    \"s\": \"a,b:{c}[d]\"\n}"},
      // An escaped quote does not end the string; an escaped backslash before a quote does.
      {R"({"s":"say \"hi, {x}\"","t":"\\"})", "{\n    \"s\": \"say \\\"hi, {x}\\\"\",\n    \"t\": \"\\\\\"\n}"},
      {R"(["\\\",["])", "[\n    \"\\\\\\\",[\"\n]"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonTool::FormatJson(c.in), c.out) << c.in;
}

TEST(JsonTool, SerializesTheDefaultRecordAsAFirstStartWritesIt) {
  LocalData data;
  data.SetupDefault();
  EXPECT_EQ(JsonTool::SerializeObject(data), kDefaultRecordJson);
}

TEST(JsonTool, SerializesElementRecordsUnderTheirKeys) {
  LocalData data;
  data.ImageDatas().resize(1);
  data.ImageDatas()[0].Id() = 4;
  data.LevelBonusProperties().resize(1);
  data.LevelBonusProperties()[0].Id() = 2;
  data.LevelBonusProperties()[0].StepDone() = {0, 1};
  std::string json = JsonTool::SerializeObject(data);
  EXPECT_NE(json.find("\"_imageDatas\": [\n        {\n            \"id\": 4,\n            \"saveSuccess\": false\n"
                      "        }\n    ]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"_id\": 2,\n            \"_stepDone\": [\n                0,\n                1\n"),
            std::string::npos)
      << json;
  LocalData back = JsonTool::DeserializeObject<LocalData>(json);
  EXPECT_EQ(JsonTool::SerializeObject(back), json);
}

TEST(JsonTool, ReadsEachKeyLeniently) {
  // Removes earlier messages, so the match on the field name at the end can only come from this
  // read.
  engine::Log::Clear();
  // No "_idpenSkinHasUnlock" and no "_idBGM": the constructor's values stay, not the defaults.
  LocalData d = JsonTool::DeserializeObject<LocalData>(
      R"({"_idcurrentLevel": 7, "_idAvatar": "one", "_idnameLevelHadPlayed": [1, 2], "_futureKey": {"x": 1},
          "_completeAllLevel": true})");
  EXPECT_EQ(d.IDCurrentLevel(), 7);
  EXPECT_TRUE(d.CompleteAllLevel());
  EXPECT_EQ(d.IDLevelHadPlayed(), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(d.IDPenSkinHasUnlock().empty());
  // The constructor leaves 0 where SetupDefault would give 1, which shows that reading does not
  // fill in defaults.
  EXPECT_EQ(d.IdBGM(), 0);
  EXPECT_EQ(d.IdAvatar(), 0);  // wrong type: kept and logged
  EXPECT_TRUE(engine::Log::Contains("_idAvatar"));
}

TEST(JsonTool, RefusesTextThatIsNotAnObject) {
  for (const char* text : {"", "[1]", "{\"_idBGM\": 1", "\xFF"}) {
    LocalData d;
    // A marker that a refused read must leave in place. The unclosed text names this very field
    // with the value 1, so a reader that assigned while parsing would be caught.
    d.IdBGM() = 9;
    std::string reason;
    EXPECT_FALSE(JsonTool::TryDeserializeObject(text, d, reason, "test")) << text;
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(d.IdBGM(), 9);
  }
}
