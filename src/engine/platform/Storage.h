#pragma once
// The application's private storage folder (save file, album pictures) and whole-file access to
// it by file name. The folder is, in order of preference: the one set by SetFolder (the
// --data-dir flag), the TRACETINT_DATA_DIR environment variable, SDL's per-user preference
// folder for the game. It is created when missing.
//
// File names given here are plain names inside the folder: a name with a slash or backslash, an
// absolute name, "." or ".." is refused with a log line, so game data can never reach outside it.
// Every write is atomic and durable (see AtomicFile).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
 public:
  static const std::string& Folder();
  static void SetFolder(std::string folder);
  // The folder used when none is set: TRACETINT_DATA_DIR, else SDL's preference folder.
  static std::string DefaultFolder();

  static bool IsValidName(std::string_view name);
  // The full path of a file in the folder; empty (and logged) for an invalid name.
  static std::string PathOf(std::string_view name);

  // None when the file does not exist or cannot be read (the latter logged).
  static std::optional<std::string> Read(std::string_view name);
  // The same without the log line: whyNot says why it cannot be read, empty when it does not exist.
  static std::optional<std::string> Read(std::string_view name, std::string& whyNot);
  static bool Write(std::string_view name, std::string_view bytes);
  static bool Exists(std::string_view name);
  static bool Remove(std::string_view name);
  // Gives whatever lies at `from` (a file or a folder) the name `to`, never replacing anything
  // already there. False with the reason in whyNot (nothing logged) when it cannot.
  static bool Rename(std::string_view from, std::string_view to, std::string& whyNot);
  // Anything at all lies at the name (a file, a folder, a link).
  static bool Occupied(std::string_view name);
};

}  // namespace engine
