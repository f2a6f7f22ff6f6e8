#include "data/JsonTool.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Storage.h"
#include "engine/reflect/JsonReader.h"

namespace VXO::BinaryData {

std::string JsonTool::FormatJson(std::string_view text) {
  // The engine's indenter is this very algorithm (four-space unit, escapes honoured); one copy of
  // it is kept, and the game's tests pin the exact output.
  return engine::JsonRecord::Indent(text);
}

bool JsonTool::ReadInto(std::string_view text, engine::RecordSlot& slot, std::string& reason,
                        std::string_view sourceName, std::vector<std::string>* problems) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    reason = std::string("the record is not JSON: ") + e.what();
    return false;
  }
  if (!j.is_object()) {
    reason = std::string("the record is JSON ") + j.type_name() + ", not an object";
    return false;
  }
  engine::JsonReader reader(j, std::string(sourceName));
  if (problems) reader.CollectProblems(*problems);
  slot.VisitFields(reader);
  reader.Finish();
  return true;
}

void JsonTool::CreateJsonFile(const std::string& path, std::string_view text) {
  std::string name = path + ".json";
  if (engine::Storage::Exists(name)) return SaveJson(path, text);
  engine::Storage::Write(name, text);
}

void JsonTool::SaveJson(const std::string& path, std::string_view text) {
  engine::Storage::Write(path + ".json", text);
}

}  // namespace VXO::BinaryData
