// Feeds arbitrary bytes to the save file's reader: the stream, then the record's JSON. Beyond not
// crashing, a record that reads must write back to text that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/JsonTool.h"
#include "data/LocalData.h"
#include "data/NrbfStream.h"
#include "engine/core/Log.h"

using VXO::BinaryData::JsonTool;
using VXO::BinaryData::NrbfStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = NrbfStream::ReadStringObject(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.ok()) {
    if (read.error.empty()) std::abort();  // every refusal carries a reason
    return 0;
  }
  LocalData record;
  std::string reason;
  if (!JsonTool::TryDeserializeObject(*read.text, record, reason, "fuzz")) {
    if (reason.empty()) std::abort();
    return 0;
  }
  std::string text = JsonTool::SerializeObject(record);
  auto again = NrbfStream::ReadStringObject(NrbfStream::WriteStringObject("L", "C", "St", text));
  if (!again.ok() || *again.text != text) std::abort();
  LocalData second;
  if (!JsonTool::TryDeserializeObject(text, second, reason, "fuzz") || JsonTool::SerializeObject(second) != text)
    std::abort();
  engine::Log::Clear();
  return 0;
}
