#pragma once
// The save file's JSON: the engine's record JSON (keys in declared field order), indented.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/JsonRecord.h"

namespace VXO::BinaryData {

class JsonTool {
 public:
  static constexpr std::string_view INDENT_STRING = "    ";

  template <class T> static std::string SerializeObject(const T& obj) {
    return FormatJson(engine::JsonRecord::Write(obj));
  }

  // A new T with the keys present in text written over its constructor's values. Absent keys keep
  // them; a key of the wrong type keeps it and is logged; unknown keys are skipped. Text that is
  // not a JSON object gives the constructor's T (logged).
  template <class T> static T DeserializeObject(std::string_view text) {
    T obj;
    std::string reason;
    if (!TryDeserializeObject(text, obj, reason, "JsonTool")) engine::Log::Errorf("JsonTool: {}", reason);
    return obj;
  }

  // As DeserializeObject into obj, but false with the reason (obj untouched) when text is not a
  // JSON object. sourceName starts the log lines about single keys.
  template <class T>
  static bool TryDeserializeObject(std::string_view text, T& obj, std::string& reason, std::string_view sourceName) {
    engine::detail::TypedRecordSlot<T> slot(obj);
    return ReadInto(text, slot, reason, sourceName, nullptr);
  }
  // The same for a record from outside: nothing is logged, every problem is listed in problems,
  // and list entries that cannot be read are dropped (see engine::JsonReader::CollectProblems).
  template <class T>
  static bool TryDeserializeObject(std::string_view text, T& obj, std::string& reason, std::vector<std::string>& problems) {
    engine::detail::TypedRecordSlot<T> slot(obj);
    return ReadInto(text, slot, reason, "", &problems);
  }

  // Line breaks and INDENT_STRING per level after '{', '[' and ',' and before '}' and ']', a space
  // after ':', nothing inside strings (a quote after an odd run of backslashes is escaped).
  static std::string FormatJson(std::string_view text);

  // Write text to "<path>.json" in the private storage folder (the game does not call them).
  static void CreateJsonFile(const std::string& path, std::string_view text);
  static void SaveJson(const std::string& path, std::string_view text);

 private:
  static bool ReadInto(std::string_view text, engine::RecordSlot& slot, std::string& reason,
                       std::string_view sourceName, std::vector<std::string>* problems);
};

}  // namespace VXO::BinaryData
