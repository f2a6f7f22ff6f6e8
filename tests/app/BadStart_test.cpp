// The real game started on bad input, as a player's machine may hand it: a save file truncated,
// full of garbage, unreadable or replaced by a folder, the data folder read-only, a content file
// broken. Every time the game runs to its orderly end, one log line says why, and the player's
// file is kept.
//
// Run as root (as on CI), the permission cases start the game as an unprivileged user, because
// permission bits do not stop root and those cases would otherwise test nothing. Where that user
// cannot run the build (a checkout in a private home folder) such a case is left out, and says so;
// the save layer's own table (tests/data) still covers it.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/BinaryDataManager.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kFrames = 200;
constexpr int kCannotRunUnprivileged = 125;

struct GameRun {
  int code = -1;
  std::string output;
};

// Starts the game in a child process with its output captured; unprivileged when asked and this
// is root.
GameRun StartGame(const fs::path& dataDir, const std::string& assetsDir, bool unprivileged,
                  const std::vector<std::string>& flags = {"--headless", "--frames", std::to_string(kFrames)}) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const std::string exe = std::string(TRACETINT_BINARY_DIR) + "/tracetint";
  pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!assetsDir.empty()) ::setenv("TRACETINT_ASSETS_DIR", assetsDir.c_str(), 1);
    if (unprivileged && ::geteuid() == 0) {
      for (auto& e : fs::recursive_directory_iterator(dataDir)) (void)::lchown(e.path().c_str(), kNobody, kNobody);
      if (::chown(dataDir.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
          ::setuid(kNobody) != 0) {
        std::fprintf(stderr, "could not drop to an unprivileged user\n");
        ::_exit(126);
      }
      const std::string resources = std::string(TRACETINT_BINARY_DIR) + "/assets/Resources";
      if (::access(exe.c_str(), X_OK) != 0 || ::access(resources.c_str(), R_OK | X_OK) != 0)
        ::_exit(kCannotRunUnprivileged);
    }
    const std::string dir = dataDir.string();
    std::vector<const char*> argv = {exe.c_str()};
    for (const std::string& f : flags) argv.push_back(f.c_str());
    for (const char* f : {"--data-dir", dir.c_str()}) argv.push_back(f);
    argv.push_back(nullptr);
    ::alarm(120);  // a game that hangs is ended and fails the case, rather than stalling the suite
    ::execv(exe.c_str(), const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(out[1]);
  GameRun r;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<std::string> Complaints(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("error: ", 0) == 0 || l.rfind("warning: ", 0) == 0) lines.push_back(l);
  return lines;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
std::string Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
  return bytes;
}

class BadStart : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tracetint-badstart-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    data_ = root_ / "data";
    fs::create_directories(data_);
    ASSERT_TRUE(fs::exists(std::string(TRACETINT_BINARY_DIR) + "/assets/Resources/Data Level.asset.json"))
        << "content is not baked";
  }
  void TearDown() override {
    for (auto& e : fs::recursive_directory_iterator(root_))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(data_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  // Resources of the build copied aside, so one file of them can be broken.
  std::string BrokenAssets(const std::string& file, const std::string& bytes) {
    fs::path assets = root_ / "assets";
    fs::copy(std::string(TRACETINT_BINARY_DIR) + "/assets", assets, fs::copy_options::recursive);
    Write(assets / "Resources" / file, bytes);
    return assets.string();
  }

  // The player's own file: what the game itself stored after level 1 was finished.
  std::string PlayersFile() {
    if (players_.empty()) {
      fs::path scratch = root_ / "earlier";
      fs::create_directories(scratch);
      // An earlier start writes the file; the jump tool is the quickest way to a record with progress.
      const std::string exe = std::string(TRACETINT_BINARY_DIR) + "/tracetint";
      const std::string cmd = "SDL_AUDIODRIVER=dummy " + exe + " --headless --frames 200 --jump-level 2 --data-dir " +
                              scratch.string() + " > /dev/null 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0);
      players_ = Read(scratch / "data.vxo");
      EXPECT_FALSE(players_.empty());
    }
    return players_;
  }

  fs::path root_, data_;
  std::string players_;
};

enum class Kept { Aside, InPlace };

TEST_F(BadStart, TheGameRunsSaysWhyOnceAndKeepsThePlayersFile) {
  const std::string record = PlayersFile();
  const struct Case {
    const char* what;
    std::function<std::string(const fs::path& data)> prepare;  // returns the player's bytes
    bool readOnlyFolder;
    const char* brokenAsset;  // a resource file replaced by bad bytes, or none
    const char* why;
    Kept kept;
    bool permissions = false;  // the case needs permission bits to hold
    int levelAfter = 1;        // the current level stored at the quit, for a file kept in place
  } cases[] = {
      {"truncated", [&](const fs::path& d) { return Write(d / "data.vxo", record.substr(0, record.size() / 2)); }, false,
       nullptr, "save file unreadable: ", Kept::Aside},
      {"garbage", [&](const fs::path& d) { return Write(d / "data.vxo", std::string(300, '\x7f')); }, false, nullptr,
       "save file unreadable: not a save stream", Kept::Aside},
      {"a folder in its place",
       [&](const fs::path& d) {
         fs::create_directory(d / "data.vxo");
         return Write(d / "data.vxo" / "x", record);
       },
       false, nullptr, "a folder, not a regular file", Kept::Aside},
      {"no read permission",
       [&](const fs::path& d) {
         Write(d / "data.vxo", record);
         fs::permissions(d / "data.vxo", fs::perms::none);
         return record;
       },
       false, nullptr, "the file cannot be read: Permission denied", Kept::Aside, true},
      {"read-only data folder", [&](const fs::path& d) { return Write(d / "data.vxo", record); }, true, nullptr,
       "Permission denied", Kept::InPlace, true},
      {"a pipe in its place",
       [&](const fs::path& d) {
         ::mkfifo((d / "data.vxo").c_str(), 0600);
         return std::string();
       },
       false, nullptr, "save file unreadable: the file cannot be read: a pipe, not a regular file", Kept::Aside},
      {"counters at their largest",
       [&](const fs::path& d) {
         using VXO::BinaryData::BinaryDataManager;
         std::string json = BinaryDataManager::Decode(record).text.value_or("");
         for (const char* key : {"\"_total_interShow\": ", "\"_total_rewardReceive\": ", "\"_countNumberOpenApp\": "}) {
           size_t at = json.find(key) + std::strlen(key);
           json.replace(at, json.find(',', at) - at, "2147483647");
         }
         return Write(d / "data.vxo", BinaryDataManager::Encode(BinaryDataManager::StringData(json)));
       },
       false, nullptr, "save file damaged: field '_total_interShow': 2147483647 is out of range", Kept::Aside},
      {"a broken level template", [&](const fs::path& d) { return Write(d / "data.vxo", record); }, false,
       "Levels/level_02.prefab.json", "Template 'Levels/level_02' is not an object file", Kept::InPlace, false, 2},
      {"a broken save-file asset", [&](const fs::path& d) { return Write(d / "data.vxo", record); }, false,
       "DataGame.asset.json", "Resources 'DataGame': malformed JSON", Kept::InPlace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::string players = c.prepare(data_);
    const bool folder = fs::is_directory(data_ / "data.vxo"), pipe = fs::is_fifo(data_ / "data.vxo");
    if (c.readOnlyFolder) fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string assets = c.brokenAsset ? BrokenAssets(c.brokenAsset, "{\"objects\": [") : "";

    GameRun run = StartGame(data_, assets, c.permissions);
    fs::permissions(data_, fs::perms::owner_all, fs::perm_options::add);
    if (run.code == kCannotRunUnprivileged) {
      std::printf("left out: %s (an unprivileged user cannot run the build in %s)\n", c.what, TRACETINT_BINARY_DIR);
      continue;
    }
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Ran " + std::to_string(kFrames) + " frames"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    auto complaints = Complaints(run.output);
    // A read-only folder also refuses the quit's save, which says so in a line of its own.
    ASSERT_EQ(complaints.size(), c.readOnlyFolder ? 2u : 1u) << run.output;
    EXPECT_NE(complaints[0].find(c.why), std::string::npos) << complaints[0];

    fs::path at = data_ / "data.vxo";
    if (c.kept == Kept::Aside) {
      int aside = 0;
      for (auto& e : fs::directory_iterator(data_))
        if (e.path().filename().string().rfind("data.vxo.corrupt-", 0) == 0) {
          ++aside;
          at = e.path();
        }
      ASSERT_EQ(aside, 1);
      fs::permissions(at, fs::perms::owner_read, fs::perm_options::add);
      if (pipe) {
        EXPECT_TRUE(fs::is_fifo(at)) << "the pipe is moved aside, not read";
      } else {
        const std::string kept = folder ? Read(at / "x") : Read(at);
        EXPECT_EQ(kept, players) << "the player's bytes are kept as they were";
      }
      EXPECT_TRUE(fs::is_regular_file(data_ / "data.vxo")) << "a new record is stored in their place";
    } else if (c.readOnlyFolder) {
      EXPECT_EQ(Read(at), players) << "nothing is written over the player's file";
    } else {
      // The file was read and stored again at the quit: the player's progress is in it.
      const std::string now = Read(at);
      // A level that cannot be loaded is passed over for the next one.
      EXPECT_NE(now.find(fmt::format("\"_idcurrentLevel\": {},", c.levelAfter)), std::string::npos) << now;
      EXPECT_NE(now.find("\"_idnameLevelHadPlayed\": [\n        0\n    ]"), std::string::npos) << now;
    }
  }
}

// Printing the record of a pipe says why it cannot and leaves the pipe as it is.
TEST_F(BadStart, PrintingTheRecordOfAPipeSaysWhyAtOnce) {
  ASSERT_EQ(::mkfifo((data_ / "data.vxo").c_str(), 0600), 0);
  GameRun run = StartGame(data_, "", false, {"--print-record"});
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("the file cannot be read: a pipe, not a regular file"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::is_fifo(data_ / "data.vxo"));
}

}  // namespace
