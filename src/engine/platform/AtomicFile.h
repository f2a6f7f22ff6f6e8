#pragma once
// Whole-file replacement that survives a crash or power cut at any moment: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the target,
// and the folder itself is flushed so the rename is durable. Until the rename the old file is
// untouched; after it the new one is complete.
//
// The temporary file is always a new file of this process (created exclusively, never through a
// link), so nothing planted at its name can redirect the write. Reads never block on what lies at
// a name: a pipe, a device or a folder is refused as not a regular file.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // Reads a whole file; none when it does not exist (silently) or cannot be read (logged).
  static std::optional<std::string> Read(const std::string& path);
  // The same without the log line: whyNot says why the file cannot be read, and stays empty when
  // it does not exist.
  static std::optional<std::string> Read(const std::string& path, std::string& whyNot);
  // Replaces path with bytes. False, with a log line naming the file and the reason, when any
  // step fails (full disk, read-only or missing folder); the old file then stays as it was.
  static bool Write(const std::string& path, std::string_view bytes);

  // The two halves of Write, apart so a test can stop a process between them. The temporary file
  // is <path>.tmp; a plain file of ours left there by a crash is removed first, and when anything
  // else holds that name the file is <path>.tmp-<pid>-<n> instead.
  explicit AtomicFile(std::string path);
  ~AtomicFile();  // removes a temporary file that was never committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  bool WriteTemp(std::string_view bytes);
  bool Commit();
  const std::string& tempPath() const { return temp_; }

 private:
  int CreateTemp();  // the open descriptor, or -1 with errno set

  std::string path_, temp_;
  bool tempWritten_ = false;
};

}  // namespace engine
