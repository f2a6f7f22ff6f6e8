#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tracetint-storage-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Storage::SetFolder(dir_.string());
    Log::Clear();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(StorageTest, SetFolderCreatesItAndWritesReadBack) {
  EXPECT_TRUE(fs::is_directory(dir_));
  EXPECT_FALSE(Storage::Read("data.vxo").has_value());
  ASSERT_TRUE(Storage::Write("data.vxo", std::string("a\0b", 3)));
  EXPECT_EQ(*Storage::Read("data.vxo"), std::string("a\0b", 3));
  ASSERT_TRUE(Storage::Write("data.vxo", "second"));
  EXPECT_EQ(*Storage::Read("data.vxo"), "second");
  EXPECT_FALSE(fs::exists(dir_ / "data.vxo.tmp"));
  EXPECT_TRUE(Storage::Remove("data.vxo"));
  EXPECT_FALSE(Storage::Exists("data.vxo"));
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefused) {
  for (const char* bad : {"../escape", "/etc/passwd", "sub/file", "..", ".", "", "a\\b"}) {
    Log::Clear();
    EXPECT_FALSE(Storage::Write(bad, "x")) << bad;
    EXPECT_FALSE(Storage::Read(bad).has_value()) << bad;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Refused storage file name")) << bad;
  }
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
  EXPECT_TRUE(Storage::IsValidName("sample12"));
}

// A child writes the temporary file and is killed before the rename, like a crash mid-save.
TEST_F(StorageTest, KilledBetweenTempWriteAndRenameLeavesOldFile) {
  ASSERT_TRUE(Storage::Write("data.vxo", "old record"));
  std::string path = Storage::PathOf("data.vxo");
  int pipefd[2];
  ASSERT_EQ(::pipe(pipefd), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile f(path);
    bool ok = f.WriteTemp(std::string(100000, 'n'));
    char c = ok ? '1' : '0';
    (void)!::write(pipefd[1], &c, 1);
    for (;;) ::pause();  // killed here, before Commit
  }
  char c = 0;
  ASSERT_EQ(::read(pipefd[0], &c, 1), 1);
  ::close(pipefd[0]);
  ::close(pipefd[1]);
  EXPECT_EQ(c, '1');
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(fs::file_size(path + ".tmp"), 100000u);  // the child had got as far as the rename
  EXPECT_EQ(*Storage::Read("data.vxo"), "old record");
  // The next save replaces the stale temporary file.
  ASSERT_TRUE(Storage::Write("data.vxo", "new record"));
  EXPECT_EQ(*Storage::Read("data.vxo"), "new record");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A file-size limit in a child makes the write fail part-way, as a full disk would.
TEST_F(StorageTest, FailedWriteIsLoggedAndKeepsOldFile) {
  ASSERT_TRUE(Storage::Write("data.vxo", "old record"));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    Log::Clear();
    bool ok = Storage::Write("data.vxo", std::string(100000, 'n'));
    bool logged = Log::Contains(LogLevel::Error, "the previous file is kept");
    ::_exit(!ok && logged ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(*Storage::Read("data.vxo"), "old record");
  EXPECT_FALSE(fs::exists(dir_ / "data.vxo.tmp"));
}

TEST_F(StorageTest, WriteIntoMissingFolderFailsWithLogLine) {
  fs::remove_all(dir_);
  EXPECT_FALSE(Storage::Write("data.vxo", "x"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Cannot write '" + (dir_ / "data.vxo").string() + "': cannot create '" +
                                                 (dir_ / "data.vxo.tmp").string() + "'"))
      << "the line names the file that could not be made";
}

// Whatever someone planted at the temporary name, a save writes only its own new file: a link is
// never followed, a folder or a stranger's thing is left where it is, and a plain leftover of ours
// is cleared. The same holds for the save file and an album picture.
TEST_F(StorageTest, PlantedTemporaryNameIsNeverFollowedOrReused) {
  const fs::path outside = dir_.string() + "-outside";
  struct Case {
    const char* what;
    void (*plant)(const fs::path& at, const fs::path& outside);
    bool leftAlone;  // the planted thing is still there afterwards
  } cases[] = {
      {"a link to a file elsewhere", [](const fs::path& at, const fs::path& o) { fs::create_symlink(o, at); }, true},
      {"a dangling link", [](const fs::path& at, const fs::path& o) { fs::create_symlink(o.string() + "-none", at); },
       true},
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, true},
      {"a plain leftover of ours", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "stale"; }, false},
  };
  for (const char* name : {"data.vxo", "sample0"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.what);
      fs::remove_all(dir_);
      Storage::SetFolder(dir_.string());
      std::ofstream(outside) << "someone else's file";
      const fs::path planted = dir_ / (std::string(name) + ".tmp");
      c.plant(planted, outside);
      Log::Clear();

      ASSERT_TRUE(Storage::Write(name, "new bytes"));
      EXPECT_FALSE(fs::is_symlink(dir_ / name));
      ASSERT_TRUE(fs::is_regular_file(dir_ / name));
      EXPECT_EQ(*Storage::Read(name), "new bytes");
      std::ifstream in(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
      EXPECT_EQ(fs::exists(fs::symlink_status(planted)), c.leftAlone);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), c.leftAlone ? 2 : 1)
          << "no temporary file is left behind";
      EXPECT_EQ(Log::Lines().size(), 0u);
      // A second save goes the same way.
      ASSERT_TRUE(Storage::Write(name, "again"));
      EXPECT_EQ(*Storage::Read(name), "again");
    }
  }
  fs::remove(outside);
}

TEST(Storage, DefaultFolderComesFromTheEnvironmentElseThePreferenceFolder) {
  const char* old = std::getenv("TRACETINT_DATA_DIR");
  std::string saved = old ? old : "";
  ::setenv("TRACETINT_DATA_DIR", "/tmp/tracetint-env-dir", 1);
  EXPECT_EQ(Storage::DefaultFolder(), "/tmp/tracetint-env-dir");
  ::unsetenv("TRACETINT_DATA_DIR");
  // SDL creates the preference folder; keep it out of the real home.
  fs::path xdg = fs::temp_directory_path() / ("tracetint-xdg-" + std::to_string(::getpid()));
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  std::string pref = Storage::DefaultFolder();
  EXPECT_EQ(pref.rfind(xdg.string(), 0), 0u) << pref;
  EXPECT_NE(pref.find("tracetint"), std::string::npos) << pref;
  fs::remove_all(xdg);
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  if (old) ::setenv("TRACETINT_DATA_DIR", saved.c_str(), 1);
}

TEST_F(StorageTest, ReadingAFolderIsRefused) {
  fs::create_directory(dir_ / "pictures");
  EXPECT_FALSE(Storage::Read("pictures").has_value());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not a regular file"));
}

// A pipe with no writer would block an ordinary open for ever; the read is tried in a child with
// an alarm, so a hang fails the test instead of stalling the suite.
TEST_F(StorageTest, ReadingAPipeIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "data.vxo").c_str(), 0600), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    std::string why;
    bool refused = !Storage::Read("data.vxo", why).has_value() && why == "a pipe, not a regular file";
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the read hung (killed by its alarm)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine
