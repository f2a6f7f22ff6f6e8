/*
 * Stores an encoded default record in the fixture's folder and checks what RecordPrinter::Print
 * writes and returns, first for the whole stream, then for its first 100 bytes.
 */
#include "data/RecordPrinter.h"

#include <gtest/gtest.h>

#include "DefaultRecord.h"
#include "StorageFolder.h"
#include "data/BinaryDataManager.h"

namespace {
// Rewinding first makes each call return everything written so far, wherever the last write or
// read stopped.
std::string Contents(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(char(c));
  return s;
}
}  // namespace

using RecordPrinterTest = StorageFolder;

TEST_F(RecordPrinterTest, PrintsTheStoredJsonOrTheReasonAndLeavesTheFile) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::string stored = VXO::BinaryData::BinaryDataManager::Encode(
      VXO::BinaryData::BinaryDataManager::StringData(std::string(kDefaultRecordJson)));
  WriteFile("data.vxo", stored);
  EXPECT_EQ(RecordPrinter::Print(out, err), 0);
  EXPECT_EQ(Contents(out), std::string(kDefaultRecordJson) + "\n");

  // The cut falls inside the class name, after its length of 43 bytes.
  WriteFile("data.vxo", stored.substr(0, 100));
  EXPECT_EQ(RecordPrinter::Print(out, err), 1);
  EXPECT_NE(Contents(err).find("data.vxo: the class name claims 43 bytes"), std::string::npos) << Contents(err);
  EXPECT_EQ(Files(), std::vector<std::string>{"data.vxo"});
  std::fclose(out);
  std::fclose(err);
}
