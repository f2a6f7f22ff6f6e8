#pragma once
// The points where a usage-tracking service would be told what the child does. No such service is
// part of the game: every hook does nothing. The arguments are the ones the game passes, so a
// service can later be attached at the same places.
#include <cstdint>
#include <string>

class TrackingHooks {
 public:
  static void StartGame() {}
  static void SetupTypeShowArt() {}
  static void TestArt() {}
  static void TestAvatar() {}
  static void TrackingUserStartLevel(int32_t /*level*/, bool /*LevelIsPlayed*/) {}
  static void TrackingUserPassedLevel(int32_t /*level*/) {}
  static void TrackingUserPassedFillOutline(int32_t /*level*/) {}
  static void TrackingUserPassedFillColor(int32_t /*level*/, int32_t /*order*/) {}
  static void TrackingUserPassLevelWithCondition(int32_t /*level*/) {}
  static void TrackingUserPropertiesLasLevel(int32_t /*lastLevel*/) {}
  static void TrackingShowInter(const std::string& /*Place*/, bool /*statusInternet*/, int32_t /*level*/) {}
  static void TrackingShowInterInRollBack(const std::string& /*Place*/, bool /*statusInternet*/, int32_t /*level*/) {}
  static void TrackingUserSuccessInter(const std::string& /*place*/, int32_t /*level*/) {}
  static void TrackingShowReward(const std::string& /*Place*/, bool /*statusInternet*/, int32_t /*level*/) {}
  static void TrackingUserSuccessReward(const std::string& /*place*/, const std::string& /*result*/, int32_t /*level*/) {}
  static void TrackingUserPropertiesLastPlacemetnAds(const std::string& /*place*/) {}
  static void TrackingShowPopup(const std::string& /*scene_name*/, const std::string& /*namePopup*/) {}
  static void TrackingUserClickButton(const std::string& /*scene_name*/, const std::string& /*nameButton*/) {}
  static void TrackingTotalInter(int32_t /*adsinter*/) {}
  static void TrackingTotalReward(int32_t /*adsreward*/) {}
};
