#pragma once
// Stores records derived from BinaryData as files in the private storage folder: the record's
// indented JSON wrapped in a StringData and written as a binary serialisation stream (NrbfStream).
// Every write replaces the whole file atomically.
//
// Loading never loses what the player had. Whatever lies at the file's name and cannot be read
// (broken bytes, no read permission, a folder) is renamed aside to "<name>.corrupt-<UTC time>",
// never copied, and one line "save file unreadable: <reason>; ..." says why and where it went. The
// record then comes from "<name>.bak" (refreshed once per process from a file that loaded
// cleanly), else from the defaults as for a missing file, and the main file is written again at
// once. When the file cannot even be moved aside (a read-only folder) it stays where it is and no
// save of this process writes over it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "data/BinaryData.h"
#include "data/JsonTool.h"
#include "data/NrbfStream.h"

namespace VXO::BinaryData {

class BinaryDataManager {
 public:
  // The one-field wrapper the file's root object is.
  class StringData {
   public:
    explicit StringData(std::string st) : St(std::move(st)) {}
    std::string St;
  };

  // Names the file's wrapper class and the library that declares it (any names are read back).
  static constexpr std::string_view kLibraryName =
      "TraceTint, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kClassName = "VXO.BinaryData.BinaryDataManager+StringData";

  // The private storage folder, "/", fileName.
  static std::string PathFile(std::string_view fileName);

  template <class T> static T LoadData(const std::string& fileName) {
    T data;
    auto parse = [&](std::string_view text, std::string& reason) {
      T fresh;
      if (!JsonTool::TryDeserializeObject(text, fresh, reason, "save file '" + fileName + "'")) return false;
      data = std::move(fresh);
      return true;
    };
    if (!LoadExisting(fileName, parse)) return SetupDefaultData<T>(fileName);
    return data;
  }

  template <class T> static T SetupDefaultData(const std::string& fileName) {
    T data;
    data.SetupDefault();
    SaveData(data, fileName);
    return data;
  }

  // False (logged by the storage layer) when the file could not be written; the old file stays.
  template <class T> static bool SaveData(const T& data, const std::string& fileName) {
    return WriteText(fileName, JsonTool::SerializeObject(data));
  }

  // The five records around the text, and back.
  static std::string Encode(const StringData& data);
  static NrbfStream::ReadResult Decode(std::string_view bytes);

  // The record's JSON text as stored, without touching the file; a reason when it cannot be read
  // (missing, not a save stream, or not a JSON object).
  static NrbfStream::ReadResult ReadRecordText(const std::string& fileName);

 private:
  using ParseFn = std::function<bool(std::string_view text, std::string& reason)>;

  // True when the record came from the file or its backup (parse filled it); false when the
  // caller must start from the defaults.
  static bool LoadExisting(const std::string& fileName, ParseFn parse);
  static bool WriteText(const std::string& fileName, const std::string& text);
};

}  // namespace VXO::BinaryData
