#include "data/BinaryDataManager.h"

#include <ctime>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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

// Decodes the bytes and hands the text to parse; the reason when either step refuses.
bool DecodeAndParse(std::string_view bytes, const std::function<bool(std::string_view, std::string&)>& parse,
                    std::string& reason) {
  auto read = BinaryDataManager::Decode(bytes);
  if (!read.ok()) {
    reason = read.error;
    return false;
  }
  return parse(*read.text, reason);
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

bool BinaryDataManager::LoadExisting(const std::string& fileName, ParseFn parse) {
  std::string reason;
  auto bytes = engine::Storage::Read(fileName, reason);
  if (!bytes && reason.empty()) return false;  // first start
  if (!bytes) reason = "the file cannot be read: " + reason;

  if (bytes && DecodeAndParse(*bytes, parse, reason)) {
    if (BackupsRefreshed().insert(PathFile(fileName)).second) engine::Storage::Write(fileName + ".bak", *bytes);
    return true;
  }

  const std::string kept = MoveAside(fileName);
  const bool held = Held().count(PathFile(fileName)) > 0;
  const std::string backup = fileName + ".bak";
  std::string why;
  bool restored = false;
  if (auto saved = engine::Storage::Read(backup, why)) {
    restored = DecodeAndParse(*saved, parse, why);
    if (restored && !held) engine::Storage::Write(fileName, *saved);
  }
  // One line says it all: why, where the player's file went, and where the record comes from.
  const std::string from = restored      ? fmt::format("the record comes from '{}'", backup)
                           : why.empty() ? std::string("the game starts from a new record")
                                         : fmt::format("the backup is unreadable too ({}), so the game starts from a new record", why);
  engine::Log::Errorf("save file unreadable: {}; {}; {}", reason, kept, from);
  return restored;
}

}  // namespace VXO::BinaryData
