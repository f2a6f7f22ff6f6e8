#include "data/BinaryDataManager.h"

#include <ctime>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Storage.h"

namespace VXO::BinaryData {

namespace {

constexpr std::string_view kMemberName = "St";

// Full paths whose backup was refreshed in this process.
std::set<std::string>& BackupsRefreshed() {
  static std::set<std::string> paths;
  return paths;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Saves refused for this process: their unreadable file could not be moved aside, so writing
// the name would destroy it.
std::set<std::string>& Held() {
  static std::set<std::string> paths;
  return paths;
}

// Renames the unreadable file (or whatever lies at its name) aside, so its bytes are kept even
// when they cannot be read at all. Says what became of it.
std::string MoveAside(const std::string& fileName) {
  std::string base = fileName + ".corrupt-" + UtcStamp();
  std::string name = base;
  for (int n = 2; engine::Storage::Occupied(name); ++n) name = fmt::format("{}-{}", base, n);
  std::string why;
  if (engine::Storage::Rename(fileName, name, why)) return fmt::format("kept as '{}'", name);
  Held().insert(BinaryDataManager::PathFile(fileName));
  return fmt::format("it could not be moved aside ({}), so it stays as it is and nothing is stored over it", why);
}

}  // namespace

std::string BinaryDataManager::PathFile(std::string_view fileName) {
  return engine::Storage::Folder() + "/" + std::string(fileName);
}

std::string BinaryDataManager::Encode(const StringData& data) {
  return NrbfStream::WriteStringObject(kLibraryName, kClassName, kMemberName, data.St);
}

NrbfStream::ReadResult BinaryDataManager::Decode(std::string_view bytes) { return NrbfStream::ReadStringObject(bytes); }

bool BinaryDataManager::WriteText(const std::string& fileName, const std::string& text) {
  if (Held().count(PathFile(fileName))) {
    engine::Log::Infof("'{}' not stored: the unreadable file there is kept as it is", fileName);
    return false;
  }
  return engine::Storage::Write(fileName, Encode(StringData(text)));
}

NrbfStream::ReadResult BinaryDataManager::ReadRecordText(const std::string& fileName) {
  std::string whyNot;
  auto bytes = engine::Storage::Read(fileName, whyNot);
  if (!bytes) return {std::nullopt, whyNot.empty() ? "the file does not exist" : "the file cannot be read: " + whyNot};
  auto read = Decode(*bytes);
  if (!read.ok()) return read;
  nlohmann::json j = nlohmann::json::parse(*read.text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return {std::nullopt, "the record is not a JSON object"};
  return read;
}

BinaryDataManager::Found BinaryDataManager::ReadStream(const std::string& fileName) {
  Found f;
  auto bytes = engine::Storage::Read(fileName, f.why);
  if (!bytes) {
    // A read the player's quit cut short says nothing about the file.
    if (engine::QuitSignal::Pending()) f.state = State::Interrupted;
    else if (!f.why.empty()) f.state = State::Unreadable, f.why = "the file cannot be read: " + f.why;
    return f;
  }
  f.bytes = std::move(*bytes);
  auto read = Decode(f.bytes);
  if (!read.ok()) {
    f.state = State::Unreadable;
    f.why = read.error;
    return f;
  }
  f.state = State::Clean;
  f.text = std::move(*read.text);
  return f;
}

std::string BinaryDataManager::Summary(const std::vector<std::string>& problems) {
  constexpr size_t kShown = 4;
  std::string s;
  for (size_t i = 0; i < problems.size() && i < kShown; ++i) s += (i ? "; " : "") + problems[i];
  if (problems.size() > kShown) s += fmt::format("; and {} more", problems.size() - kShown);
  return s;
}

void BinaryDataManager::RefreshBackup(const std::string& fileName, const std::string& bytes) {
  if (Held().count(PathFile(fileName + ".bak"))) return;
  if (BackupsRefreshed().insert(PathFile(fileName)).second) engine::Storage::Write(fileName + ".bak", bytes);
}

// A backup that did not load cleanly may be the only copy of the player's progress, and the next
// clean start refreshes the backup: it goes aside before anything can write over it.
std::string BinaryDataManager::KeepBackupAside(const std::string& bak, const Found& backup) {
  if (backup.state != State::Unreadable && backup.state != State::Damaged) return "";
  return "; the backup: " + MoveAside(bak);
}

BinaryDataManager::Source BinaryDataManager::Recover(const std::string& fileName, const Found& file,
                                                     const Found& backup) {
  const std::string bak = fileName + ".bak";
  if (file.state == State::Interrupted || backup.state == State::Interrupted) {
    Held().insert(PathFile(fileName));
    engine::Log::Warningf("save file '{}' not read: the game is quitting, and nothing is stored over it", fileName);
    return Source::Nothing;
  }
  const bool backupReads = backup.state == State::Clean || backup.state == State::Damaged;
  if (file.state == State::Missing) {
    if (backup.state == State::Missing) return Source::Defaults;  // first start
    const std::string bakKept = KeepBackupAside(bak, backup);
    if (backupReads) {
      engine::Log::Warningf("save file missing; the record comes from '{}'{}{}", bak,
                            backup.state == State::Damaged ? ", repaired (" + backup.why + ")" : "", bakKept);
      return Source::Backup;
    }
    engine::Log::Warningf("save file missing, and its backup '{}' is unreadable ({}){}; the game starts from a new record",
                          bak, backup.why, bakKept);
    return Source::Defaults;
  }

  const std::string kept = MoveAside(fileName);
  Source from = Source::Defaults;
  std::string says;
  if (backup.state == State::Clean) {
    from = Source::Backup;
    says = fmt::format("the record comes from '{}'", bak);
  } else if (file.state == State::Damaged) {
    from = Source::File;
    says = backup.state == State::Missing ? std::string("there is no backup, so the rest of the record is used")
                                          : fmt::format("the backup is {} too ({}), so the rest of the record is used",
                                                        backupReads ? "damaged" : "unreadable", backup.why);
  } else if (backupReads) {
    from = Source::Backup;
    says = fmt::format("the record comes from '{}', repaired ({})", bak, backup.why);
  } else {
    says = backup.state == State::Missing
               ? std::string("the game starts from a new record")
               : fmt::format("the backup is unreadable too ({}), so the game starts from a new record", backup.why);
  }
  // One line says it all: what was wrong, where the player's files went, and where the record comes from.
  engine::Log::Errorf("save file {}: {}; {}; {}{}", file.state == State::Damaged ? "damaged" : "unreadable", file.why,
                      kept, says, KeepBackupAside(bak, backup));
  return from;
}

}  // namespace VXO::BinaryData
