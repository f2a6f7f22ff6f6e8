#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Cannot write"));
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

}  // namespace
}  // namespace engine
