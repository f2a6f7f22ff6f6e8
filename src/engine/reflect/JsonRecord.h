#pragma once
// JSON text of plain records (types with a Fields member and no references): keys in declared
// field order, integers in decimal, floats in their shortest form, lists as arrays and nested
// records as objects.
//
//   std::string text = engine::JsonRecord::Write(record, true);
//   Record r;  // missing keys keep r's defaults
//   if (!engine::JsonRecord::Read(text, r)) ...  // malformed text; r is left as it was
//
// The pretty form is the compact text passed through Indent.
#include <string>
#include <string_view>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

class JsonRecord {
 public:
  template <class T> static std::string Write(const T& record, bool pretty = false) {
    T copy = record;  // Fields() takes its record by non-const reference
    detail::TypedRecordSlot<T> slot(copy);
    return WriteSlot(slot, pretty);
  }
  // False (and logged, naming sourceName) when the text is not a JSON object; the record is then
  // untouched. Fields of the wrong type and unknown keys are logged and skipped.
  template <class T> static bool Read(std::string_view text, T& record, std::string_view sourceName = "JSON record") {
    detail::TypedRecordSlot<T> slot(record);
    return ReadSlot(text, slot, sourceName);
  }

  // Indents compact JSON: a line break and the indent after every '{', '[' and ',', a line break
  // and the outer indent before every '}' and ']', a space after ':', none of it inside strings.
  // The indent unit is four spaces; an empty list or object keeps one indented blank line.
  static std::string Indent(std::string_view compact);

  static std::string WriteSlot(RecordSlot& record, bool pretty);
  static bool ReadSlot(std::string_view text, RecordSlot& record, std::string_view sourceName);
};

}  // namespace engine
