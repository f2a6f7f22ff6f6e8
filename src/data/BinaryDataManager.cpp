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

// Keeps the unreadable bytes under a new name before anything is written over the file.
void MoveAside(const std::string& fileName, std::string_view bytes) {
  std::string base = fileName + ".corrupt-" + UtcStamp();
  std::string name = base;
  for (int n = 2; engine::Storage::Exists(name); ++n) name = fmt::format("{}-{}", base, n);
  if (engine::Storage::Write(name, bytes) && engine::Storage::Remove(fileName))
    engine::Log::Warningf("save file kept as '{}'", name);
  else
    engine::Log::Errorf("could not move the unreadable save file '{}' aside", fileName);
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
  return engine::Storage::Write(fileName, Encode(StringData(text)));
}

NrbfStream::ReadResult BinaryDataManager::ReadRecordText(const std::string& fileName) {
  if (!engine::Storage::Exists(fileName)) return {std::nullopt, "the file does not exist"};
  auto bytes = engine::Storage::Read(fileName);
  if (!bytes) return {std::nullopt, "the file cannot be read"};
  auto read = Decode(*bytes);
  if (!read.ok()) return read;
  nlohmann::json j = nlohmann::json::parse(*read.text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return {std::nullopt, "the record is not a JSON object"};
  return read;
}

bool BinaryDataManager::LoadExisting(const std::string& fileName, ParseFn parse) {
  auto bytes = engine::Storage::Read(fileName);
  if (!bytes && !engine::Storage::Exists(fileName)) return false;  // first start

  std::string reason = "the file cannot be read";
  if (bytes && DecodeAndParse(*bytes, parse, reason)) {
    if (BackupsRefreshed().insert(PathFile(fileName)).second) engine::Storage::Write(fileName + ".bak", *bytes);
    return true;
  }

  engine::Log::Errorf("save file unreadable: {}", reason);
  if (bytes) MoveAside(fileName, *bytes);

  std::string backup = fileName + ".bak";
  if (auto saved = engine::Storage::Read(backup)) {
    std::string why;
    if (DecodeAndParse(*saved, parse, why)) {
      engine::Log::Warningf("save file restored from '{}'", backup);
      engine::Storage::Write(fileName, *saved);
      return true;
    }
    engine::Log::Errorf("save file backup unreadable: {}", why);
  }
  engine::Log::Warning("save file replaced by a new record");
  return false;
}

}  // namespace VXO::BinaryData
