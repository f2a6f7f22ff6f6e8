// Whatever lies at the save file's name and cannot be read: the game still gets a record, one log
// line says why, and the player's bytes survive the load and every later save.
//
// Each case runs in a child process. Run as root (as on CI), the child first drops to an
// unprivileged user, because permission bits do not stop root: without that the two permission
// cases would pass without testing anything.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "DefaultRecord.h"
#include "StorageFolder.h"
#include "data/BinaryDataManager.h"
#include "data/JsonTool.h"
#include "data/LocalData.h"

namespace fs = std::filesystem;
using VXO::BinaryData::BinaryDataManager;
using VXO::BinaryData::JsonTool;

namespace {

constexpr uid_t kNobody = 65534;

std::string RecordWithLevel(int level) {
  LocalData d;
  d.SetupDefault();
  d.IDCurrentLevel() = level;
  return BinaryDataManager::Encode(BinaryDataManager::StringData(JsonTool::SerializeObject(d)));
}

enum class Kept { Aside, InPlace };

struct Case {
  const char* what;
  std::function<std::string(const fs::path& dir)> prepare;  // returns the player's bytes
  bool readOnlyFolder;
  int level;         // the record the game starts with
  const char* why;   // in the one log line
  Kept kept;
};

class UnreadableSaveFile : public StorageFolder {
 protected:
  // The player's bytes (or the folder in the file's place, as "x" inside it), wherever they are now.
  static bool PlayersBytesAt(const fs::path& p, const std::string& original, bool folder) {
    if (folder) {
      std::ifstream in(p / "x", std::ios::binary);
      return fs::is_directory(p) && std::string(std::istreambuf_iterator<char>(in), {}) == original;
    }
    fs::permissions(p, fs::perms::owner_read, fs::perm_options::add);  // the unreadable case's own file
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}) == original;
  }

  void ExpectPlayersFileKept(const Case& c, const std::string& original, bool folder) {
    fs::path at = dir_ / "data.vxo";
    if (c.kept == Kept::Aside) {
      int aside = 0;
      for (auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("data.vxo.corrupt-", 0) == 0) {
          ++aside;
          at = e.path();
        }
      ASSERT_EQ(aside, 1);
    }
    EXPECT_TRUE(PlayersBytesAt(at, original, folder)) << at;
  }

  static int FailedParts() {
    const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed();
    return n;
  }

  static size_t ComplaintLines() {
    size_t n = 0;
    for (const auto& l : engine::Log::Lines()) n += l.level >= engine::LogLevel::Warning;
    return n;
  }

  // The case as the child process sees it; failures are reported by the exit code.
  void RunCase(const Case& c, const std::string& original) {
    const bool folder = fs::is_directory(dir_ / "data.vxo");
    if (c.readOnlyFolder) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    engine::Log::Clear();

    LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
    EXPECT_EQ(d.IDCurrentLevel(), c.level);
    EXPECT_EQ(ComplaintLines(), 1u);
    EXPECT_TRUE(engine::Log::Contains(c.why)) << "the line says why";
    ExpectPlayersFileKept(c, original, folder);

    // Play goes on and is stored as usual; the player's old file is still there afterwards.
    d.IDCurrentLevel() = 9;
    EXPECT_EQ(BinaryDataManager::SaveData(d, "data.vxo"), !c.readOnlyFolder);
    ExpectPlayersFileKept(c, original, folder);
    if (!c.readOnlyFolder) {
      EXPECT_EQ(BinaryDataManager::ReadRecordText("data.vxo").error, "");
    }
  }

  // Runs the case in a child, unprivileged when this process is root.
  void RunInChild(const Case& c) {
    SCOPED_TRACE(c.what);
    const std::string original = c.prepare(dir_);
    std::fflush(stdout);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::geteuid() == 0) {
        for (auto& e : fs::recursive_directory_iterator(dir_)) (void)::lchown(e.path().c_str(), kNobody, kNobody);
        if (::chown(dir_.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0) {
          std::printf("could not drop to an unprivileged user to test permissions\n");
          std::fflush(stdout);
          ::_exit(3);
        }
      }
      const int before = FailedParts();
      RunCase(c, original);
      std::fflush(stdout);
      ::_exit(FailedParts() > before ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
};

std::string Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
  return bytes;
}

TEST_F(UnreadableSaveFile, TheGameGetsARecordSaysWhyOnceAndKeepsThePlayersFile) {
  const Case cases[] = {
      {"truncated, with a backup",
       [](const fs::path& d) {
         Write(d / "data.vxo.bak", RecordWithLevel(6));
         return Write(d / "data.vxo", RecordWithLevel(8).substr(0, 40));
       },
       false, 6, "save file unreadable: the library name claims 64 bytes", Kept::Aside},
      {"garbage, no backup", [](const fs::path& d) { return Write(d / "data.vxo", "\x89PNG\r\n\x1a\n not a record"); },
       false, 0, "save file unreadable: not a save stream", Kept::Aside},
      {"a folder in its place",
       [](const fs::path& d) {
         fs::create_directory(d / "data.vxo");
         return Write(d / "data.vxo" / "x", "the player's own things");
       },
       false, 0, "save file unreadable: the file cannot be read: a folder, not a regular file", Kept::Aside},
      {"no read permission",
       [](const fs::path& d) {
         std::string bytes = Write(d / "data.vxo", RecordWithLevel(4));
         fs::permissions(d / "data.vxo", fs::perms::none);
         return bytes;
       },
       false, 0, "save file unreadable: the file cannot be read: Permission denied", Kept::Aside},
      {"garbage in a read-only folder", [](const fs::path& d) { return Write(d / "data.vxo", "junk"); }, true, 0,
       "could not be moved aside (Permission denied), so it stays as it is", Kept::InPlace},
      {"a good file in a read-only folder", [](const fs::path& d) { return Write(d / "data.vxo", RecordWithLevel(5)); },
       true, 5, "data.vxo.bak.tmp': Permission denied", Kept::InPlace},
  };
  for (const Case& c : cases) {
    TearDown();  // each case in a fresh folder
    SetUp();
    RunInChild(c);
  }
}

}  // namespace
