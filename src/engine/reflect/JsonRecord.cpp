/*
 * Turns a plain record into JSON text and back by running a JsonWriter or JsonReader over its
 * fields. Writing dumps the compact form first, and the pretty form is made from that text.
 * Reading visits no field until the text has parsed to an object, so malformed text leaves the
 * record alone.
 */
#include "engine/reflect/JsonRecord.h"

#include "engine/core/Log.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"

namespace engine {

std::string JsonRecord::WriteSlot(RecordSlot& record, bool pretty) {
  JsonWriter w("JsonRecord");
  record.VisitFields(w);
  // Replace, not throw, should a string hold bytes that are not UTF-8.
  std::string compact = w.result().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return pretty ? Indent(compact) : compact;
}

// True means the text was a JSON object; fields skipped on the way do not change the result.
bool JsonRecord::ReadSlot(std::string_view text, RecordSlot& record, std::string_view sourceName) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Errorf("{}: malformed JSON ({}); nothing read", sourceName, e.what());
    return false;
  }
  if (!j.is_object()) {
    Log::Errorf("{}: expected a JSON object, found {}; nothing read", sourceName, j.type_name());
    return false;
  }
  JsonReader r(j, std::string(sourceName));
  record.VisitFields(r);
  r.Finish();
  return true;
}

std::string JsonRecord::Indent(std::string_view compact) {
  static constexpr std::string_view kUnit = "    ";
  std::string out;
  out.reserve(compact.size() * 2);
  int level = 0;
  bool inString = false;
  int backslashes = 0;  // run of backslashes just before the current character
  auto newline = [&] {
    out += '\n';
    for (int i = 0; i < level; ++i) out += kUnit;
  };
  for (char c : compact) {
    bool structural = !inString;
    switch (c) {
      case '{':
      case '[':
        out += c;
        if (structural) { ++level; newline(); }
        break;
      case '}':
      case ']':
        // The level drops before the line break, so the bracket lines up with the line that opened
        // it.
        if (structural) { --level; newline(); }
        out += c;
        break;
      case ',':
        out += c;
        if (structural) newline();
        break;
      case ':':
        out += c;
        if (structural) out += ' ';
        break;
      case '"':
        out += c;
        // An odd run means the quote is escaped: \" stays inside the string, while \\" is an
        // escaped backslash followed by the closing quote.
        if (backslashes % 2 == 0) inString = !inString;
        break;
      default:
        out += c;
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return out;
}

}  // namespace engine
