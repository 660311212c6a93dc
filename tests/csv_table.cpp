/*
 * Splits CSV bytes into records in one pass, gathering characters into a field, fields into a
 * record and records into the result.
 */
#include "tests/csv_table.hpp"

#include <gtest/gtest.h>

namespace deckgeom::testing {

std::vector<std::vector<std::string>> csv_records(const std::string& bytes) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '"') {
      for (++i; i < bytes.size(); ++i) {
        if (bytes[i] == '"') {
          // A doubled quote is one literal quote: "a""b" reads as a"b.
          if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += bytes[i];
        }
      }
    }
    // The quoted part may have used up the input, so the index is checked again before reading on.
    if (i >= bytes.size()) break;
    if (bytes[i] == ',') {
      record.push_back(field);
      field.clear();
      ++i;
    } else if (bytes.compare(i, 2, "\r\n") == 0) {
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      i += 2;
    } else {
      // A CR or LF alone lands here as field text.
      field += bytes[i++];
    }
  }
  EXPECT_TRUE(field.empty() && record.empty()) << "the last CSV record lacks its CRLF";
  return records;
}

}  // namespace deckgeom::testing
