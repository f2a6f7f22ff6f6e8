#pragma once
// Stores records derived from BinaryData as files in the private storage folder: the record's
// indented JSON wrapped in a StringData and written as a binary serialisation stream (NrbfStream).
// Every write replaces the whole file atomically.
//
// Loading never loses what the player had. Whatever lies at the file's name and cannot be read
// (broken bytes, no read permission, a folder, a pipe) is renamed aside to
// "<name>.corrupt-<UTC time>", never copied, and one line "save file unreadable: <reason>; ..."
// says why and where it went. A record that reads but had to be repaired (a key unknown or of the
// wrong type, a list entry dropped, a value out of range: see ReadRecord) is "damaged": it is kept
// aside the same way, with one line "save file damaged: ...". The record then comes from
// "<name>.bak" when that reads cleanly, else from the repaired file, else from a backup that
// needed repair, else from the defaults as for a missing file, and the main file is written again
// at once. A backup that was read and did not load cleanly is kept aside the same way
// ("<name>.bak.corrupt-<UTC time>"), in the same line. The backup is refreshed once per process,
// only from a file that loaded cleanly. A missing file beside a readable backup is restored from it. When the file cannot even be moved
// aside (a read-only folder), or the read was cut short by a quit signal, it stays where it is and
// no save of this process writes over it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    T data, backup;
    const Found file = Find(fileName, data);
    if (file.state == State::Clean) {
      RefreshBackup(fileName, file.bytes);
      return data;
    }
    const Found saved = Find(fileName + ".bak", backup);
    switch (Recover(fileName, file, saved)) {
      case Source::File: break;
      case Source::Backup: data = std::move(backup); break;
      case Source::Defaults: return SetupDefaultData<T>(fileName);
      case Source::Nothing: {
        T defaults;
        defaults.SetupDefault();
        return defaults;
      }
    }
    SaveData(data, fileName);
    return data;
  }

  // The record's JSON text to a record, listing in problems every repair it needed: keys unknown
  // or of the wrong type (skipped), list entries that cannot be read (dropped), values out of
  // range (T::CheckRanges). False with the reason when the text is not a JSON object.
  template <class T>
  static bool ReadRecord(std::string_view text, T& out, std::vector<std::string>& problems, std::string& reason) {
    T fresh;
    if (!JsonTool::TryDeserializeObject(text, fresh, reason, problems)) return false;
    if constexpr (requires { fresh.CheckRanges(problems); }) fresh.CheckRanges(problems);
    out = std::move(fresh);
    return true;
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
  enum class State { Missing, Unreadable, Interrupted, Damaged, Clean };
  // What lies at a name: its bytes and JSON text, and why it is not clean.
  struct Found {
    State state = State::Missing;
    std::string bytes, text, why;
  };
  enum class Source { File, Backup, Defaults, Nothing };

  // The stream at the name decoded; Clean means only that its text is there to parse.
  static Found ReadStream(const std::string& fileName);
  template <class T> static Found Find(const std::string& fileName, T& out) {
    Found f = ReadStream(fileName);
    if (f.state != State::Clean) return f;
    std::vector<std::string> problems;
    if (!ReadRecord(f.text, out, problems, f.why)) {
      f.state = State::Unreadable;
    } else if (!problems.empty()) {
      f.state = State::Damaged;
      f.why = Summary(problems);
    }
    return f;
  }
  static std::string Summary(const std::vector<std::string>& problems);
  // Moves a file that did not load cleanly aside, says in one line what happened, and names the
  // record to start from.
  static Source Recover(const std::string& fileName, const Found& file, const Found& backup);
  static void RefreshBackup(const std::string& fileName, const std::string& bytes);
  // Says what became of a backup that is moved aside; empty for one that stays.
  static std::string KeepBackupAside(const std::string& bak, const Found& backup);
  static bool WriteText(const std::string& fileName, const std::string& text);
};

}  // namespace VXO::BinaryData
