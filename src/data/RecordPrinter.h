#pragma once
// The support tool behind --print-record: the stored record's JSON as it is on disk.
#include <cstdio>

class RecordPrinter {
 public:
  // Prints the record's JSON to out and returns 0; for a file that cannot be read, prints the
  // reason to err and returns 1. The file is only read, never moved or rewritten.
  static int Print(std::FILE* out, std::FILE* err);
};
