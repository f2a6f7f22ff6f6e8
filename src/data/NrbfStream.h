#pragma once
// The binary serialisation stream that wraps the save file's JSON text: a root object of one
// class with a single string member. Little-endian; strings are length-prefixed UTF-8 with a
// 7-bit variable-length byte count.
//
// Writing produces exactly five records: serialization header, binary library, class with
// members and types, object string, message end.
//
// Reading accepts what a standard writer of the format produces for such a root, whatever the
// library and class names: the header, then in any order binary libraries and the root as a class
// with members (with or without types, user or system class), its member's value given inline as
// an object string, as a reference to an object string that follows, or as null, up to the
// message end. Bytes after the message end are ignored. Nothing outside the given bytes is ever
// read; anything else is refused with a reason a person can read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VXO::BinaryData {

class NrbfStream {
 public:
  struct ReadResult {
    std::optional<std::string> text;  // the string member's value when the stream was accepted
    std::string error;                // why it was refused, otherwise empty
    bool ok() const { return text.has_value(); }
  };

  static std::string WriteStringObject(std::string_view libraryName, std::string_view className,
                                       std::string_view memberName, std::string_view value);
  static ReadResult ReadStringObject(std::string_view bytes);

  // The longest length prefix the format allows: five bytes of seven bits, non-negative int32.
  static constexpr int kMaxVarintBytes = 5;
};

}  // namespace VXO::BinaryData
