// Reading back the CSV table the program writes beside its report, in tests.
#pragma once

#include <string>
#include <vector>

namespace deckgeom::testing {

// The records of an RFC 4180 table: quoted fields may hold commas, quotes
// (doubled) and line ends; every record ends with CRLF (a last record
// without it fails the test).
std::vector<std::vector<std::string>> csv_records(const std::string& bytes);

}  // namespace deckgeom::testing
