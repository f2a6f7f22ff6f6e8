/*
 * Checks how the advert hub passes listeners to its channels, raises them and counts full-screen
 * displays. Load builds the hub from scene text whose fields name the channel assets that SetUp
 * writes, so the tests differ in which fields they fill. Listeners append a word to a list, and
 * the order of that list is the order of the calls. The closing test is separate and covers a
 * second RemoteConfig in one world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSandbox.h"
#include "data/BinaryDataManager.h"
#include "data/JsonTool.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/testing/Harness.h"
#include "game/EventManager.h"
#include "game/RemoteConfig.h"

namespace {

class AdvertHub : public GameSandbox {
 protected:
  void SetUp() override {
    GameSandbox::SetUp();
    // Each channel is an empty asset; its file name is what a $settings field refers to.
    for (const char* n : {"Reward shown", "Reward received", "Reward closed", "Inter shown", "Inter closed"})
      WriteResource(std::string(n) + ".asset.json", nlohmann::json::object());
  }
  // The hub as the scene file names it, with the given channel fields.
  EventManager* Load(engine::testing::Harness& h, const nlohmann::json& fields) {
    // The JSON library reads a braced list of string-keyed pairs as an object and other lists as
    // arrays. The additional braces are what make objects and components arrays of one entry.
    nlohmann::json doc = {{"objects", {{{"id", 1}, {"name", "EventManager"},
                                        {"components", {{{"type", "EventManager"}, {"fields", fields}}}}}}}};
    auto built = engine::ObjectFile::LoadText(h.world(), doc.dump(), "hub");
    return built.ok ? built.roots.at(0)->GetComponent<EventManager>() : nullptr;
  }
  static nlohmann::json AllChannels() {
    auto s = [](const char* n) { return nlohmann::json{{"$settings", n}}; };
    return {{"OnADRewardDisplayed", s("Reward shown")}, {"OnADReceiveReward", s("Reward received")},
            {"OnADRewardHidden", s("Reward closed")}, {"OnADInterDisplayed", s("Inter shown")},
            {"OnADInterHidden", s("Inter closed")}};
  }
  // Reads the record back from storage instead of from memory, so it shows that the count was
  // saved. Without a readable record the text {} stands in.
  static int32_t StoredInterCount() {
    auto read = VXO::BinaryData::BinaryDataManager::ReadRecordText("data.vxo");
    return VXO::BinaryData::JsonTool::DeserializeObject<LocalData>(read.text.value_or("{}")).Total_interShow();
  }
};

TEST_F(AdvertHub, InterHandOverReplacesListenersRaisesHiddenThenDisplayedAndCounts) {
  engine::testing::Harness h;
  EventManager* hub = Load(h, AllChannels());
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(EventManager::Ins.get(), hub);
  ASSERT_TRUE(hub->OnADInterDisplayed && hub->OnADInterHidden);
  EXPECT_EQ(hub->OnADInterHidden.name(), "Inter closed");
  std::vector<std::string> heard;
  // Stands for a listener left by an earlier flow. It is missing from the expected list because
  // the hand-over replaces what was registered.
  hub->OnADInterDisplayed->AddEvent(VXO::Callback<void()>([&] { heard.push_back("earlier flow"); }));
  // The second round shows that listeners do not pile up: had the first pair stayed registered,
  // the list would hold six entries instead of four.
  for (int i = 1; i <= 2; ++i) {
    hub->HandOverInter([&] { heard.push_back("hidden"); }, [&] { heard.push_back("displayed"); });
    EXPECT_EQ(DataStatusGame::Instance()->LocalData().Total_interShow(), i);
    EXPECT_EQ(StoredInterCount(), i);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden", "displayed", "hidden", "displayed"}));
}

TEST_F(AdvertHub, ChannelsLeftUnsetStillCompleteTheFlow) {
  engine::testing::Harness h;
  EventManager* hub = Load(h, nlohmann::json::object());
  ASSERT_NE(hub, nullptr);
  std::vector<std::string> heard;
  // With no channel to go through, both listeners still run, in the same order as with channels,
  // and the display is counted.
  hub->HandOverInter([&] { heard.push_back("hidden"); }, [&] { heard.push_back("displayed"); });
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden", "displayed"}));
  EXPECT_EQ(DataStatusGame::Instance()->LocalData().Total_interShow(), 1);
  // The first and last listeners are null, so raising the closed channel adds nothing and the list
  // stays at three: hidden, displayed, granted.
  hub->ReplaceRewardListeners(nullptr, [&] { heard.push_back("granted"); }, nullptr);
  hub->Raise(hub->OnADReceiveReward);
  hub->Raise(hub->OnADRewardHidden);
  EXPECT_EQ(heard.back(), "granted");
  EXPECT_EQ(heard.size(), 3u);
}

// Each placement hands over again; the log names a missing channel once a run, not once a tap.
TEST_F(AdvertHub, AMissingChannelIsReportedOncePerRun) {
  engine::testing::Harness h;
  EventManager* hub = Load(h, nlohmann::json::object());
  ASSERT_NE(hub, nullptr);
  for (int i = 0; i < 3; ++i) hub->HandOverInter([] {}, [] {});
  int hidden = 0, displayed = 0;
  for (const auto& l : engine::Log::Lines()) {
    hidden += l.text.find("advert channel OnADInterHidden is not set") != std::string::npos;
    displayed += l.text.find("advert channel OnADInterDisplayed is not set") != std::string::npos;
  }
  // At most one, not exactly one: the report is made once per run, and an earlier test in the same
  // process may have used it up.
  EXPECT_LE(hidden, 1);
  EXPECT_LE(displayed, 1);
  EXPECT_EQ(DataStatusGame::Instance()->LocalData().Total_interShow(), 3) << "the flow itself still runs every time";
}

TEST_F(AdvertHub, RewardListenersAreReplacedAndRaisedByTheFlow) {
  engine::testing::Harness h;
  EventManager* hub = Load(h, AllChannels());
  std::vector<std::string> heard;
  hub->ReplaceRewardListeners([&] { heard.push_back("old shown"); }, [&] { heard.push_back("old grant"); }, nullptr);
  hub->ReplaceRewardListeners([&] { heard.push_back("shown"); }, [&] { heard.push_back("grant"); },
                              [&] { heard.push_back("skip"); });
  // The closed channel is not raised, so skip is not heard, and the pair registered first has been
  // replaced.
  hub->Raise(hub->OnADRewardDisplayed);
  hub->Raise(hub->OnADReceiveReward);
  EXPECT_EQ(heard, (std::vector<std::string>{"shown", "grant"}));
  EXPECT_EQ(DataStatusGame::Instance()->LocalData().Total_interShow(), 0) << "rewards are not full-screen displays";
}

TEST_F(AdvertHub, UnknownChannelAssetIsLoggedAndLeftUnset) {
  engine::testing::Harness h;
  // SetUp writes no asset of this name. The hub must still load, with the field left empty.
  EventManager* hub = Load(h, {{"OnADInterHidden", {{"$settings", "No such channel"}}}});
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(hub->OnADInterHidden);
  EXPECT_TRUE(engine::Log::Contains("unknown asset 'No such channel'"));
}

TEST(RemoteConfigTest, ASecondOneRemovesItself) {
  engine::testing::Harness h;
  auto* first = h.world().CreateObject("RemoteConfig")->AddComponent<RemoteConfig>();
  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::Object> other(h.world().CreateObject("RemoteConfig 2"));
  other->AddComponent<RemoteConfig>();
  // The duplicate is switched off as soon as it is added, while its removal takes effect with the
  // next step.
  EXPECT_FALSE(other->activeSelf());
  h.Step();
  EXPECT_EQ(RemoteConfig::Ins(), first);
  EXPECT_FALSE(other) << "its object is gone";
  EXPECT_FALSE(first->gameObject()->destroyed());
}

}  // namespace
