// End-to-end runs of --explain: one line on standard error, in plain words,
// for each problem that ends with an error, and nothing there without it.
#include <gtest/gtest.h>

#include <string>

#include "alignment/alignment_test_support.hpp"
#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

// Problem 0001 runs to its end: the roadway of stations 1000 to 2000
// (lines 2-6), one chord line, a span with bents at 1200 and 1300. Problem
// 0002 (line 12) repeats the roadway (lines 13-17); its second line card
// (line 19) names itself as its reference line.
std::string two_problem_deck() {
  const std::string roadway =
      deck({Card("1").at(2, "1000.").at(12, "2000.").at(22, "1500.").at(32, "90"), Card("2"), Card("3").at(2, "1000."),
            Card("4").at(2, "100.").at(10, "2."), Card("5").at(2, "LVL")});
  return deck({Card("*").at(2, "B020001").at(9, "GOOD SPAN")}) + roadway +
         deck({Card("7").at(2, " 1CRD"), Card("7").at(2, " 2END"), Card("8").at(2, "SPAN S1  0 LAST"),
               Card("B").at(5, "SKEW").at(9, "1200."), Card("A").at(5, "SKEW").at(9, "1300.")}) +
         deck({Card("*").at(2, "B020002").at(9, "SELF REFERENCE")}) + roadway +
         deck({Card("7").at(2, " 1CRD"), Card("7").at(2, " 2PAR 2").at(9, "10."), Card("7").at(2, " 3END"), Card("9")});
}

TEST(ExplainRun, OneLineOnStandardErrorForTheFailedProblemOnly) {
  ScratchDir dir;
  dir.write("bridge.cards", two_problem_deck());

  ProcessResult explained = run_deckgeom(dir, {"--explain", "bridge.cards", "bridge.rpt"});
  EXPECT_EQ(explained.status, 0);
  EXPECT_EQ(explained.out, "");
  EXPECT_EQ(explained.err,
            "bridge.cards:19: problem 0002: error 8: line card 2: the \"PAR\" line refers to itself (line 2)\n"
            "deckgeom: 1 of 2 problems ended with an error; see the report\n");
  // The report has the one error line, as without --explain.
  const std::string report = dir.read("bridge.rpt");
  const std::size_t error_at = report.find("ERROR");
  EXPECT_EQ(report.substr(error_at, 24), "ERROR  8 PROB. NO. 0002\r");
  EXPECT_EQ(report.find("ERROR", error_at + 1), std::string::npos);

  // Without --explain only the summary line.
  ProcessResult plain = run_deckgeom(dir, {"bridge.cards", "plain.rpt"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out + plain.err, "deckgeom: 1 of 2 problems ended with an error; see the report\n");
  EXPECT_NE(dir.read("plain.rpt").find("\n\nERROR  8 PROB. NO. 0002\r"), std::string::npos);
}

}  // namespace
}  // namespace deckgeom::testing
