/*
 * Looks up the save file's name in the settings asset and prints its record text or the read
 * error.
 */
#include "data/RecordPrinter.h"

#include "data/BinaryDataManager.h"
#include "data/DataStatusGame.h"

#include "engine/core/Log.h"

int RecordPrinter::Print(std::FILE* out, std::FILE* err) {
  // Comes first because LoadAsset logs when the asset is missing.
  engine::Log::SetEcho(false);  // out carries the record alone
  std::string fileName = DataStatusGame::LoadAsset()->dataFileName;
  auto read = VXO::BinaryData::BinaryDataManager::ReadRecordText(fileName);
  if (!read.ok()) {
    std::fprintf(err, "%s: %s\n", VXO::BinaryData::BinaryDataManager::PathFile(fileName).c_str(), read.error.c_str());
    return 1;
  }
  std::fprintf(out, "%s\n", read.text->c_str());
  return 0;
}
