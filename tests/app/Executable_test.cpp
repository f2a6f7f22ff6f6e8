// Runs the built executable the way a user does and checks what it writes and returns.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Png.h"
#include "../support/Shell.h"
#include "../support/TestOutput.h"

namespace {

using game_test::RunResult;

RunResult Tracetint(const std::string& args) {
  return game_test::Shell(std::string(TRACETINT_BINARY_DIR) + "/tracetint " + args);
}

std::string Temp(const char* name) {
  auto dir = test_support::OutputPath("app");
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(Executable, HeadlessScreenshotIsAFullSizePngOfTheScene) {
  std::string shot = Temp("shot.png");
  std::filesystem::remove(shot);
  RunResult r = Tracetint("--headless --frames 10 --scene RenderTest --screenshot " + shot);
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(shot, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::PixelImage img = engine::Png::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(img.width, 1080);
  ASSERT_EQ(img.height, 1920);
  // The test scene's background is cream; the title is dark blue near the top centre.
  const uint8_t* corner = &img.rgba[(size_t(1900) * 1080 + 10) * 4];
  EXPECT_GT(corner[0], 240);
  EXPECT_GT(corner[1], 230);
  bool ink = false;
  for (int y = 60; y < 220 && !ink; ++y)
    for (int x = 200; x < 880 && !ink; ++x) {
      const uint8_t* p = &img.rgba[(size_t(y) * 1080 + size_t(x)) * 4];
      ink = p[2] > 100 && p[0] < 80;
    }
  EXPECT_TRUE(ink) << "title text drawn";
}

TEST(Executable, ScreenshotEveryNFramesNamesThemByFrame) {
  std::string dir = Temp("every");
  std::filesystem::remove_all(dir);
  RunResult r = Tracetint("--headless --frames 6 --scene RenderTest --screenshot-dir " + dir + " --screenshot-every 3");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir + "/frame_000003.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/frame_000006.png"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/frame_000004.png"));
}

TEST(Executable, BadFlagsPrintUsageAndExitTwo) {
  const char* bad[] = {"--frames 0", "--frames x", "--bogus", "--window 10x10", "--screenshot-every 3",
                       "--scene ../etc", "--screenshot", "--jump-level x", "--jump-level",
                       "--monkey --autoplay", "--jump-level 0", "--jump-level 99", "--jump-level=-1",
                       "--data-dir ''", "--data-dir=", "--offline --online", "--frames=0", "--headless=1",
                       "--autoplay=0", "--autoplay=x", "--autoplay 0", "--screenshot="};
  for (const char* args : bad) {
    RunResult r = Tracetint(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find("usage: tracetint"), std::string::npos) << args;
  }
  RunResult help = Tracetint("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--headless", "--frames", "--screenshot-dir", "--window", "--scene"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// The level jump tool from the command line: once the loading screen has gone, level 3 opens and
// the two before it are stored as completed.
TEST(Executable, JumpLevelOpensTheTypedLevelOnceTheGameHasStarted) {
  std::string dir = Temp("jump");
  std::filesystem::remove_all(dir);
  RunResult run = Tracetint("--headless --frames 300 --data-dir " + dir + " --jump-level 3");
  ASSERT_EQ(run.code, 0) << run.output;
  RunResult record = Tracetint("--print-record --data-dir " + dir);
  ASSERT_EQ(record.code, 0) << record.output;
  EXPECT_NE(record.output.find("\"_idcurrentLevel\": 2,"), std::string::npos) << record.output;
  EXPECT_NE(record.output.find("\"_idnameLevelHadPlayed\": [\n        0,\n        1\n    ]"), std::string::npos)
      << record.output;
}

// Both spellings reach the same setting: with --frames=2 the run stops after two frames.
TEST(Executable, EveryFlagTakesItsValueAfterAnEqualsSign) {
  std::string shot = Temp("equals.png");
  std::filesystem::remove(shot);
  RunResult r = Tracetint("--headless --frames=2 --scene=RenderTest --screenshot=" + shot + " --seed=4");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Ran 2 frames"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// Five frames are too few to finish a level; the summary line still names the count asked for.
TEST(Executable, AutoplayTakesItsCountEitherWay) {
  for (const char* flag : {"--autoplay 2", "--autoplay=2"}) {
    std::string dir = Temp("autoplay_count");
    std::filesystem::remove_all(dir);
    RunResult r = Tracetint(std::string("--headless --frames 5 --data-dir ") + dir + " " + flag + " --seed 3");
    ASSERT_EQ(r.code, 0) << flag << "\n" << r.output;
    EXPECT_NE(r.output.find("autoplay: 0 of 2 levels finished"), std::string::npos) << flag << "\n" << r.output;
  }
}

// A window runs until it is closed, so a screenshot there has no last frame to wait for; with a
// display named, the check comes before any window opens.
TEST(Executable, ScreenshotInAWindowWithoutFramesIsRefused) {
  RunResult r = game_test::Shell("DISPLAY=:0 " + std::string(TRACETINT_BINARY_DIR) + "/tracetint --screenshot " + Temp("never.png"));
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("needs --frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("usage: tracetint"), std::string::npos) << r.output;
}

// An unset shell variable must not turn a test run into a run on the player's own record.
TEST(Executable, EmptyDataFolderVariableIsRefused) {
  RunResult r = game_test::Shell("TRACETINT_DATA_DIR= " + std::string(TRACETINT_BINARY_DIR) +
                                 "/tracetint --headless --frames 2 --scene RenderTest");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("TRACETINT_DATA_DIR is set but empty"), std::string::npos) << r.output;
  RunResult named = game_test::Shell("TRACETINT_DATA_DIR= " + std::string(TRACETINT_BINARY_DIR) +
                                     "/tracetint --headless --frames 2 --scene RenderTest --data-dir " + Temp("named"));
  EXPECT_EQ(named.code, 0) << named.output;
}

// Where the machine has no sound card, the sound library's own complaints do not reach the
// terminal one by one: the game says it once, in its own line. The music starts two seconds in.
TEST(Executable, AMissingSoundCardIsOneLineOfTheGames) {
  const std::string dir = Temp("no_sound_card");
  std::filesystem::remove_all(dir);
  // A device name no machine has, so the library fails to open sound here too.
  RunResult r = game_test::Shell("SDL_AUDIODRIVER=alsa AUDIODEV=tracetint_no_such_card " + std::string(TRACETINT_BINARY_DIR) +
                                 "/tracetint --headless --frames 150 --data-dir " + dir);
  ASSERT_EQ(r.code, 0) << r.output;
  size_t lines = 0;
  for (size_t at = 0; (at = r.output.find("No audio device", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << r.output;
  EXPECT_EQ(r.output.find("\nALSA lib"), std::string::npos) << r.output;
  EXPECT_NE(r.output.rfind("ALSA lib", 0), 0u) << r.output;
}

TEST(Executable, UnwritableScreenshotIsAFailureNotASuccess) {
  RunResult r = Tracetint("--headless --frames 2 --scene RenderTest --screenshot /nonexistent-dir/x.png");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("x.png"), std::string::npos);
}

}  // namespace
