// Golden reports: every report under tests/golden must come out byte for
// byte the same from every build. Those of the example decks were checked
// once by hand against their geometry. That of the generated deck (a deck
// from tools/gendeck.py, stored beside it) is a snapshot of the program's own
// output, not checked by hand: it guards against any change. The run's date
// and time in the page headers are the only bytes that change from run to
// run; both are masked before comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

const std::filesystem::path source_dir = DECKGEOM_SOURCE_DIR;

struct GoldenCase {
  std::string deck;    // under the source tree
  std::string golden;  // under tests/golden
};

std::vector<GoldenCase> golden_cases() {
  std::vector<GoldenCase> cases;
  for (const auto& entry : std::filesystem::directory_iterator(source_dir / "tests" / "golden")) {
    if (entry.path().extension() != ".rpt") continue;
    const std::string stem = entry.path().stem().string();
    const std::filesystem::path example = source_dir / "examples" / (stem + ".cards");
    const std::filesystem::path generated = source_dir / "tests" / "golden" / (stem + ".cards");
    cases.push_back(
        {std::filesystem::exists(example) ? example.string() : generated.string(), entry.path().filename().string()});
  }
  std::sort(cases.begin(), cases.end(), [](const GoldenCase& a, const GoldenCase& b) { return a.golden < b.golden; });
  return cases;
}

TEST(GoldenReports, EveryReportMatchesItsGolden) {
  const std::vector<GoldenCase> cases = golden_cases();
  ASSERT_FALSE(cases.empty());
  for (const GoldenCase& c : cases) {
    ScratchDir dir;
    ProcessResult r = run_deckgeom(dir, {c.deck, "out.rpt"});
    ASSERT_EQ(r.status, 0) << c.deck << "\n" << r.err;
    const std::string got = mask_run_stamp(dir.read("out.rpt"));
    const std::string want = read_file(source_dir / "tests" / "golden" / c.golden);
    if (got == want) continue;
    // Point at the first differing line rather than dumping megabytes.
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    const std::size_t at = static_cast<std::size_t>(g - got.begin());
    const std::size_t line_no = static_cast<std::size_t>(std::count(got.begin(), g, '\n')) + 1;
    const std::size_t from = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
    const std::size_t want_from = want.rfind('\n', at) == std::string::npos ? 0 : want.rfind('\n', at) + 1;
    ADD_FAILURE() << c.golden << " differs at line " << line_no << "\n  got:  " << got.substr(from, 140)
                  << "\n  want: " << want.substr(want_from, 140);
    (void)w;
  }
}

}  // namespace
}  // namespace deckgeom::testing
