// End-to-end runs of the deck check (--check), the annotated listing
// (--listing) and the card format reference (--card-formats): a deck as
// given is silent, a single-column slip is flagged at its card, every
// finding is a FILE:LINE:COLUMN line, and the committed format reference is
// the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/process.hpp"

namespace deckgeom::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find('\n', at)) != std::string::npos; at = next + 1) {
    lines.push_back(text.substr(at, next - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(DeckCheck, EveryExampleDeckIsSilent) {
  for (const std::string& deck : example_decks()) {
    ScratchDir dir;
    dir.write(deck, read_file(examples_dir() / deck));
    const ProcessResult r = run_deckgeom(dir, {"--check", deck});
    EXPECT_EQ(r.status, 0) << deck;
    EXPECT_EQ(r.out + r.err, "") << deck;
    EXPECT_FALSE(dir.exists(deck.substr(0, deck.find('.')) + ".rpt"));
  }
}

struct SlipCase {
  std::string name;
  int line;     // card of sample.cards
  bool insert;  // a blank typed too many (else a character too few)
  int column;
  std::string first_finding;  // the first line --check prints
};

TEST(DeckCheck, SinglePunchSlipsAreFlaggedAtTheirCard) {
  // Slips of the sample deck that read as other numbers without a word from
  // a normal run.
  const SlipCase cases[] = {
      // A girder offset of -13.5 read as -13.0 and 0.0005 in the next field.
      {"OffsetRunsIntoTheNextField", 8, true, 12,
       "deck.cards:8:19: warning: columns 19-28 (STA./ Y1 of a longitudinal line card) hold \"5         \", not "
       "right-justified as this deck punches its numbers: a blank typed too many or too few moves every later field"},
      // A grade of 1.5 % moves a column left; the vertical curve lengths follow.
      {"GradeMovedLeft", 5, false, 14,
       "deck.cards:5:10: warning: columns 10-18 (% GR. Z-1 of a grade card) hold \"     1.5 \", not right-justified "
       "as this deck punches its numbers: a blank typed too many or too few moves every later field"},
      // A check point's X loses its last digit to Y, which reads 010012.
      {"CoordinateSplitAcrossFields", 21, true, 9,
       "deck.cards:21:19: warning: columns 19-28 (Y of a coordinate point card) hold \"0   10012.\": blanks inside a "
       "number are ignored, so it reads as one number"},
      // The skew angle of a bent moves right into the normal distance.
      {"SkewMovedRight", 14, true, 12,
       "deck.cards:14:19: warning: columns 19-26 (SKEW ANGLE of a bent card) hold \"0       \", not right-justified "
       "as this deck punches its numbers: a blank typed too many or too few moves every later field"},
  };
  const std::vector<std::string> sample = lines_of(read_file(examples_dir() / "sample.cards"));
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> deck = sample;
    std::string& card = deck[static_cast<std::size_t>(c.line - 1)];
    const std::size_t at = static_cast<std::size_t>(c.column - 1);
    if (c.insert) {
      card.insert(at, " ");
    } else {
      card.erase(at, 1);
    }
    ScratchDir dir;
    dir.write("deck.cards", joined(deck));
    const ProcessResult normal = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
    EXPECT_EQ(normal.status, 0);
    EXPECT_EQ(normal.err, "") << "the slip is silent in a normal run";
    const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines_of(r.out).at(0), c.first_finding);
  }
}

// The decks punched for the check by other hands' habits, in tests/decks.
std::filesystem::path other_decks_dir() { return examples_dir().parent_path() / "tests" / "decks"; }

std::vector<std::string> other_decks() {
  std::vector<std::string> decks;
  for (const auto& entry : std::filesystem::directory_iterator(other_decks_dir())) {
    if (entry.path().extension() == ".cards") decks.push_back(entry.path().filename().string());
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

std::vector<std::string> deck_lines(const std::string& deck) {
  const std::filesystem::path in_examples = examples_dir() / deck;
  return lines_of(read_file(std::filesystem::exists(in_examples) ? in_examples : other_decks_dir() / deck));
}

bool runs_clean(const ScratchDir& dir, const std::string& deck) {
  const ProcessResult r = run_deckgeom(dir, {"--yes", deck, "deck.rpt"});
  return r.status == 0 && r.err.empty() && dir.read("deck.rpt").find("ERROR") == std::string::npos;
}

TEST(DeckCheck, DecksOfOtherHandsRunCleanAndAreSilent) {
  const std::vector<std::string> decks = other_decks();
  ASSERT_GE(decks.size(), 3u);
  for (const std::string& deck : decks) {
    SCOPED_TRACE(deck);
    ScratchDir dir;
    dir.write(deck, read_file(other_decks_dir() / deck));
    EXPECT_TRUE(runs_clean(dir, deck));
    const ProcessResult r = run_deckgeom(dir, {"--check", deck});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
  }
}

TEST(DeckCheck, LegalHabitsAreNotBlamed) {
  // Cards of valid decks that keep a legal habit the rest of their deck does
  // not share; each deck as a whole is silent (above), and so is the card.
  struct Legal {
    std::string name;
    std::string deck;
    int line;
  };
  const Legal cases[] = {
      {"BlankCOfASameBentAmongPunchedOnes", "county-skew.cards", 22},
      {"ZeroPcBetweenTwoTangents", "office-d.cards", 52},
      {"UnusedPviPunchedZero", "office-d.cards", 53},
      {"StationToHundredthsAmongTenths", "farm-access.cards", 16},
      {"SkewOfASameBentLeftBlank", "river-curve.cards", 32},
      {"SkewOfAPrevBentLeftBlank", "farm-access.cards", 15},
      {"TLineAngleDigitsWithImpliedDecimals", "county-skew.cards", 18},
      {"TLineAngleAsAPointedReal", "river-curve.cards", 27},
      {"SkewOfThirtySeconds", "farm-access.cards", 14},
      {"CoordinateRemarksRightAfterY", "farm-access.cards", 40},
      {"SkipFlagInColumn49BeforeRemarks", "river-curve.cards", 20},
  };
  for (const Legal& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("deck.cards", joined(deck_lines(c.deck)));
    const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
    EXPECT_EQ(r.out.find("deck.cards:" + std::to_string(c.line) + ":"), std::string::npos) << r.out;
  }
  // The span rule reads the bents of its own span: a PARL back bent after
  // another problem's bents is measured from its own reference station.
  std::vector<std::string> deck = deck_lines("sample.cards");
  deck.pop_back();  // the "9" card
  std::vector<std::string> flared = deck_lines("flared-taper.cards");
  flared[15] = "B11 PARL   2990.00       0      10.0ABUT 1";
  deck.insert(deck.end(), flared.begin(), flared.end());
  ScratchDir dir;
  dir.write("deck.cards", joined(deck));
  EXPECT_TRUE(runs_clean(dir, "deck.cards"));
  const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(DeckCheck, MistakesOfEveryKindAreFlaggedAtTheirCardAndColumn) {
  // One keying error in a valid deck that a normal run computes without a
  // word; --check names the card and column, and no other card.
  struct Mistake {
    std::string name;
    std::string deck;
    int line;
    std::string card;     // the card as mistyped
    std::string finding;  // the one line --check prints
  };
  const Mistake cases[] = {
      {"SkewWithAZeroTooFew", "skewed-tangent.cards", 16, "B 1 SKEW   4025.00  300000          ABUT 1 CL BRG",
       "deck.cards:16:19: warning: SKEW ANGLE of a bent card: the angle 300000 has 6 digits, one digit short of "
       "another angle of its problem: a digit may be missing"},
      {"SkewOfAFewSeconds", "skewed-tangent.cards", 16, "B 1 SKEW   4025.00      30          ABUT 1 CL BRG",
       "deck.cards:16:19: warning: SKEW ANGLE of a bent card: the digits 30 read as DDDMMSSs give 0-00-03.0, a "
       "skew of a few seconds: are digits missing?"},
      // The angle 9000000 of the next card keeps the deck's form and is not blamed.
      {"TLineAngleOfTwoDigitsBlamesNoNeighbour", "skewed-tangent.cards", 19,
       "T 2SKEW        4068.30        30    MIDSPAN AT CL",
       "deck.cards:19:25: warning: A/S/D/P/Y of a T-line card: the digits 30 read as DDDMMSSs give 0-00-03.0, a "
       "skew of a few seconds: are digits missing?"},
      // Either bent may be the mistyped one: each is told, naming the other.
      {"ParlBentWithASignAdded", "skewed-tangent.cards", 17, "A 2 PARL   4025.00 3000000     -75.0CL PIER 1",
       "deck.cards:16:9: warning: STATION of a bent card: the back bent crosses the survey line at station 4025.00, "
       "not behind the ahead bent at line 17 (3938.40)\n"
       "deck.cards:17:27: warning: STA./NORM. of a bent card: the ahead bent crosses the survey line at station "
       "3938.40, not ahead of the back bent (4025.00)"},
      {"ProportionWithADigitReplaced", "flared-taper.cards", 18, "T 1CONSPROPB      1.25              QUARTER POINT",
       "deck.cards:18:13: warning: S/N/D/P/X of a T-line card: a proportion of 1.25 from the back bent is not "
       "within 0 to 1: it lies outside its span"},
      {"ProportionWithASignAdded", "flared-taper.cards", 19, "T 2CONSPROPB      -0.5              MIDSPAN",
       "deck.cards:19:13: warning: S/N/D/P/X of a T-line card: a proportion of -0.5 from the back bent is not "
       "within 0 to 1: it lies outside its span"},
      {"GradeWithALeadingZero", "flared-taper.cards", 31, "4  702.40     -1.8  250.0      06.    0.0",
       "deck.cards:31:26: warning: columns 26-34 (% GR. 1-2 of a grade card) hold \"      06.\": a leading zero, "
       "which no number is punched with"},
      {"CrownEdgeWithABarePoint", "sample.cards", 6, "5LAN   -200.     0.0     0.0     0.0    20.0",
       "deck.cards:6:5: warning: columns 5-12 (S.R.INS. of a crown and lane card) hold \"   -200.\": a decimal "
       "point at the end of the number, where no other number of this deck has one"},
      {"GradeWithASignInside", "sample.cards", 5, "4  812.50      1-5  300.0     -1.0    0.0",
       "deck.cards:5:10: warning: columns 10-18 (% GR. Z-1 of a grade card) hold \"      1-5\": a sign inside the "
       "number reads as an exponent"},
      {"CrossSlopeWithADigitReplaced", "sample.cards", 7, "6CONS             8.24   0.0 -0.24",
       "deck.cards:7:17: warning: S.E. 1 of a superelevation card: a cross slope of 8.24 in/ft (68.67 %) is "
       "steeper than any roadway's"},
      {"GirderOffsetInTheNextField", "sample.cards", 8, "7 1CRD                 -13.5                     GIRDER 1",
       "deck.cards:8:19: warning: STA./ Y1 of a longitudinal line card: holds -13.5, which a CRD line does not "
       "read: has a number moved into the wrong field?"},
      {"CurveDegreesInTheMinutesField", "three-span-curve.cards", 3, "2 0 0 0.0   2175.00   4 0.0   2520.00 0 0 0.0",
       "deck.cards:3:20: warning: CURVE NO. 2 degrees of a horizontal curve card: a curve of 4 minutes (radius "
       "85944 ft) is flatter than any curve is laid out: are its degrees in the minutes field?"},
      {"SkewTLineStationWithADigitReplaced", "sample.cards", 18, "T 3SKEW        1370.00         0    DIAPHRAGM",
       "deck.cards:18:13: warning: S/N/D/P/X of a T-line card: station 1370 lies outside its span (1210 to 1290) "
       "by more than 50 ft"},
      // The skip flags move with the remarks: line 2 is left out instead of line 1.
      {"TLineRemarksAndSkipsOneColumnLate", "skewed-tangent.cards", 20,
       "T 3ANGLPROPB       0.5 4 9000000     SQUARE TO G3  1000001",
       "deck.cards:20:38: warning: the remarks begin in column 38, where every other T-line card of this deck begins "
       "them in column 37: a blank typed too many has moved the card's fields"},
      // A blank typed before the angle moves its 0 into the second bent letter and the C digit 1 into the
      // remarks (the RLG girders are set off radially); the first column told is where the move shows first.
      {"TLineCDigitInTheRemarks", "flared-taper.cards", 26, "T 3SKEW        3180.00          0   1DIAPHRAGM",
       "deck.cards:26:33: warning: columns 33-33 (B of a T-line card) hold \"0\", where a bent letter (A or B) or a "
       "blank goes: has a number moved a column into them?"},
      {"PviStationTransposed", "skewed-tangent.cards", 4, "3   3900.00   4050.00   4028.00",
       "deck.cards:4:22: warning: PVI 2 STA. of a vertical curve card: station 4028 is not ahead of the station "
       "4050 before it: the PVI stations increase along the profile"},
      // Girders 9 ft apart: -3.5 for -4.5 breaks the spacing kept beyond its neighbours.
      {"GirderOffsetWithADigitReplaced", "sample.cards", 9, "7 2CRD        -3.5                               GIRDER 2",
       "deck.cards:9:9: warning: line 2 at -3.5 breaks the even spacing of the lines around it (line 1 at -13.5, "
       "line 3 at 4.5, 9 apart beyond them): -4.5 would keep it, one keystroke away"},
      // Line 2 keeps its place at -4.5; only line 3 is out of the order and put back by its sign.
      {"GirderOffsetWithASignAdded", "sample.cards", 10, "7 3CRD        -4.5                               GIRDER 3",
       "deck.cards:10:9: warning: line 3 at offset -4.5 breaks the order in which this deck numbers its lines (line 2 "
       "at -4.5, line 4 at 13.5); at 4.5 it would keep it: a minus sign dropped or added?"},
      // A character too few in the remarks moves the flags "1     11" of three other cards left.
      {"SkipFlagsMovedLeftWithTheRemarks", "office-a.cards", 28,
       "T 4SKEW       12100.00  101.5300   0X FAME       1     11",
       "deck.cards:28:51: warning: the skip flags are those of 3 other cards of these lines moved a column left: a "
       "blank typed too few in the remarks before them?"},
      // A blank too few among the flags: "1    11" skips lines 6 and 7 for 7 and 8.
      {"SkipFlagsWithABlankTooFewAmongThem", "office-a.cards", 28,
       "T 4SKEW       12100.00  101.5300   0X FRAME       1    11",
       "deck.cards:28:52: warning: the skip flags are those of 3 other cards of these lines with a blank typed too few "
       "at column 52: the flags after it skip other lines"},
      {"SkipFlagsMovedRightPastTheLastLine", "office-a.cards", 28,
       "T 4SKEW       12100.00  101.5300   0X F RAME       1     11",
       "deck.cards:28:59: warning: a skip flag for line 9, which the set of 8 lines does not have: have the flags "
       "moved a column with the remarks?"},
      {"CoordinateDigitGluedToTheRemarks", "office-a.cards", 43, "C  1DI1   -276.222   1870.575DECK DRAIN RT",
       "deck.cards:43:29: warning: column 29 holds \"5\" glued to the remarks right after the number in columns 19-28 "
       "(Y of a coordinate point card): its last digit may have moved into the remarks"},
      // Every other offset of the deck is whole feet punched "-22.0".
      {"OffsetWithADigitWhereTheDeckHasZeros", "three-span-curve.cards", 16,
       "7 2CRD       -18.5                               GIRDER A (CHORDED)",
       "deck.cards:16:9: warning: columns 9-18 (DR / X1 of a longitudinal line card) hold \"     -18.5\": a digit in "
       "decimal place 1, where the 6 other DR / X1 fields of this kind of card punch that place and leave it 0: a 0 "
       "mistyped?"},
      {"SpanNumberTransposed", "three-span-curve.cards", 23, "8SPAN 10  9      CEDAR RIVER - SPAN 1  ABUT 1 TO PIER 1",
       "deck.cards:23:7: warning: span 10 breaks the count of its problem's spans, where 01 would keep it: a digit "
       "mistyped?"},
      {"CoordinateInTheBentLetter", "office-b.cards", 60, "T 1PTPTCOOR9970.       -90.        12 IN WATER",
       "deck.cards:60:12: warning: columns 12-12 (B of a T-line card) hold \"9\", where a bent letter (A or B) or a "
       "blank goes: has a number moved a column into them?"},
      {"SkipFlagMovedIntoTheRemarks", "office-c.cards", 18,
       "710ARC           0                               1   PGL  REFERENCE ONLY",
       "deck.cards:18:50: warning: column 50 holds \"1\" at the start of the remarks after a blank flag column, and "
       "the remarks' words begin in column 54, where every other longitudinal line card of this deck begins them in "
       "column 53: the flag may have moved into the remarks"},
      // Every other T-line of the deck punches its C column (0 or 1).
      {"CDigitMovedIntoTheRemarks", "county-skew.cards", 19, "T 2PARLPROPB      0.25 3            1 QUARTER PT",
       "deck.cards:19:37: warning: column 37 holds \"1\" at the start of the remarks, and column 36 before it is "
       "blank, where every other T-line card of this deck punches it: the flag may have moved into the remarks"},
      {"PviStationWithASignAdded", "skewed-tangent.cards", 4, "3  -3900.00   4050.00   4280.00",
       "deck.cards:4:2: warning: PVI Z STA. of a vertical curve card: station -3900 is negative where the alignment "
       "runs from 3900 to 4400; 3900 would lie on or near it: a minus sign added?"},
      {"ElevationWithASignAdded", "flared-taper.cards", 31, "4 -702.40     -1.8  250.0      0.6    0.0",
       "deck.cards:31:2: warning: EL. PVI Z of a grade card: an elevation of -702.4 ft lies deeper below sea level "
       "than any road: a minus sign added?"},
      // A character too few before the P.T. 560. moves it a column left: the
      // point of "3." is left alone in the degrees of the ahead curve.
      {"PointLeftAloneInTheCurveDegrees", "office-e.cards", 76, "2                               560.3.",
       "deck.cards:76:38: warning: columns 38-39 (CURVE NO. 3 degrees of a horizontal curve card) hold \". \", a sign "
       "or a point without a digit: has a number moved a column?"},
      {"SignLeftAloneInAnUnreadField", "office-b.cards", 60, "T 1PTPTCOOR 970.       -90.        12 IN WATER",
       "deck.cards:60:23: warning: columns 23-24 (RL of a T-line card) hold \" -\", a sign or a point without a digit: "
       "has a number moved a column?"},
      {"LaneLeftBlankInOneRow", "office-d.cards", 9, "6        1300.00        0.25  0.25  0.25  0.25  0.25",
       "deck.cards:9:17: warning: S.E. 1 of a superelevation card: left blank, where every other row of the table "
       "gives this lane a slope"},
      // PVI 1 left blank under a vertical curve of 250 ft.
      {"VerticalCurveWithoutItsPvi", "flared-taper.cards", 30, "3   4800.00",
       "deck.cards:31:19: warning: LVC 1 of a grade card: a vertical curve of 250 ft at PVI 1 STA. of a vertical curve "
       "card, which is left blank (line 30)"},
      {"PointNumberWithASignAdded", "farm-access.cards", 38, "C -1CL      0.000010000.0000ON CENTERLINE",
       "deck.cards:38:3: warning: NO. of a coordinate point card: -1 is negative, where the program numbers cards 1, "
       "2, 3: a minus sign added?"},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> deck = deck_lines(c.deck);
    deck.at(static_cast<std::size_t>(c.line - 1)) = c.card;
    ScratchDir dir;
    dir.write("deck.cards", joined(deck));
    EXPECT_TRUE(runs_clean(dir, "deck.cards")) << "the mistake is silent in a normal run";
    const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.finding + "\n");
  }
}

TEST(DeckCheck, PointCardsOutOfTheirOrderAreTold) {
  // The farm deck's staking points 1 and 2 exchanged: the card that does not
  // follow the one before is told.
  std::vector<std::string> deck = deck_lines("farm-access.cards");
  ASSERT_EQ(deck.at(37).substr(0, 4), "C  1");
  std::swap(deck.at(37), deck.at(38));
  ScratchDir dir;
  dir.write("deck.cards", joined(deck));
  const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
  EXPECT_EQ(r.out, "deck.cards:39:3: warning: point 1 follows point 2: cards exchanged or punched twice?\n");
}

TEST(DeckCheck, APiaLineOffACorLineNamesItsCause) {
  // A PIA line lies at its DR plus its reference line's DR; the COR line 1
  // has its X1 (-1385.2526) there, so girder 1 lands some 1380 ft away and
  // the run stops at the back bent. The check says why, at the REF. field.
  std::vector<std::string> deck = deck_lines("skewed-tangent.cards");
  deck.at(7) = "7 2PIA 1       3.0                               GIRDER 1";
  ScratchDir dir;
  dir.write("deck.cards", joined(deck));
  const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
  EXPECT_EQ(lines_of(r.out).at(0),
            "deck.cards:8:7: warning: a PIA line is placed at its DR plus the DR of its reference line 1, a COR line "
            "whose field holds its X1: is another reference line meant?");
}

TEST(DeckCheck, ARepeatedProblemNumberIsAWarning) {
  std::vector<std::string> deck = deck_lines("sample.cards");
  deck.pop_back();  // the "9" card
  const std::vector<std::string> again = deck_lines("sample.cards");
  deck.insert(deck.end(), again.begin(), again.end());
  ScratchDir dir;
  dir.write("deck.cards", joined(deck));
  const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "deck.cards:23:5: warning: PROB. NO. of a first title card: problem number 0001 is also the "
            "number of the problem at line 1, and outputs named by problem number would collide\n");
}

TEST(DeckCheck, ErrorsOfTheRunAreFindingsAtTheirCard) {
  ScratchDir dir;
  // A problem error (a line referring to itself), then a number that does not
  // convert in the next problem, which stops the run.
  const std::vector<std::string> sample = lines_of(read_file(examples_dir() / "sample.cards"));
  std::vector<std::string> deck(sample.begin(), sample.end() - 1);  // without the "9" card
  deck[8] = "7 2PAR 2      -4.5                               GIRDER 2";
  deck.push_back("*B020002SECOND PROBLEM");
  deck.push_back("1   1000.00   15OO.00   1250.00 90 0 0.0");
  dir.write("deck.cards", joined(deck));
  const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 2u) << r.out;
  EXPECT_EQ(out[0].rfind("deck.cards:9:7: error: problem 0001: error 8: line card 2", 0), 0u) << out[0];
  EXPECT_EQ(out[1],
            "deck.cards:24:12: error 64: columns 12-21 (AHEAD STA. of a location card) hold "
            "\"   15OO.00\", which is not a number");
  EXPECT_FALSE(dir.exists("deck.rpt"));
}

TEST(FatalErrors, ANumberThatDoesNotConvertIsToldByItsCardAndColumns) {
  // One letter O punched for a zero, in a number field of each card kind of
  // the sample deck.
  struct Slip {
    int line;
    int column;
    std::string located;  // the second diagnostic line up to the field's text
  };
  const Slip slips[] = {
      {2, 33, "deck.cards:2:32: error 64: columns 32-34 (REF. ANGLE degrees of a location card) hold"},
      {3, 15, "deck.cards:3:10: error 64: columns 10-19 (P.C. STA. of a horizontal curve card) hold"},
      {4, 18, "deck.cards:4:12: error 64: columns 12-21 (PVI 1 STA. of a vertical curve card) hold"},
      {5, 24, "deck.cards:5:19: error 64: columns 19-25 (LVC 1 of a grade card) hold"},
      {6, 20, "deck.cards:6:13: error 64: columns 13-20 (S.R. 1 of a crown and lane card) hold"},
      {7, 26, "deck.cards:7:23: error 64: columns 23-28 (S.E. 2 of a superelevation card) hold"},
      {8, 2, "deck.cards:8:2: error 64: columns 2-3 (NO. of a longitudinal line card) hold"},
      {13, 11, "deck.cards:13:9: error 64: columns 9-11 (T-LINES of a span header card) hold"},
      {14, 26, "deck.cards:14:19: error 64: columns 19-26 (SKEW ANGLE of a bent card) hold"},
      {16, 22, "deck.cards:16:13: error 64: columns 13-22 (S/N/D/P/X of a T-line card) hold"},
      {20, 18, "deck.cards:20:9: error 64: columns 9-18 (X of a coordinate point card) hold"},
  };
  const std::vector<std::string> sample = lines_of(read_file(examples_dir() / "sample.cards"));
  for (const Slip& c : slips) {
    SCOPED_TRACE(c.located);
    std::vector<std::string> deck = sample;
    std::string& card = deck[static_cast<std::size_t>(c.line - 1)];
    card.resize(std::max(card.size(), static_cast<std::size_t>(c.column)), ' ');
    card[static_cast<std::size_t>(c.column - 1)] = 'O';
    ScratchDir dir;
    dir.write("deck.cards", joined(deck));
    const ProcessResult r = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
    EXPECT_EQ(r.status, 64);
    const std::vector<std::string> err = lines_of(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_EQ(err[1].substr(0, c.located.size()), c.located);
  }
}

// An edit of the sample deck: the card at `line` (from 1) replaced by
// `text`, or taken out when `text` is empty; `swap_with_next` exchanges it
// with the card after it instead.
struct DeckEdit {
  int line;
  std::string text;
  bool swap_with_next = false;
};

std::vector<std::string> edited(std::vector<std::string> deck, const DeckEdit& edit) {
  const std::size_t at = static_cast<std::size_t>(edit.line - 1);
  if (edit.swap_with_next) {
    std::swap(deck[at], deck[at + 1]);
  } else if (edit.text.empty()) {
    deck.erase(deck.begin() + static_cast<long>(at));
  } else {
    deck[at] = edit.text;
  }
  return deck;
}

TEST(FatalErrors, TheCardAtFaultTellsTheCause) {
  // Mistakes that leave a field that does not convert, told by what the
  // card shows: another card kind in column 1, a tab, a decimal comma.
  struct Case {
    std::string name;
    DeckEdit edit;
    std::string located;  // the second diagnostic line
  };
  const Case cases[] = {
      // Without "7 5END" the span header (now line 12) is read as line card 5.
      {"MissingEndCard",
       {12, ""},
       "deck.cards:12:1: error 64: the END card of the longitudinal lines is missing before line 12"},
      // Four T-lines announced, three punched: the coordinate request's header
      // is read as T-line card 4.
      {"TooManyTLinesAnnounced",
       {13, "8SPAN 01  4      MILL CREEK BRIDGE - SIMPLE SPAN"},
       "deck.cards:19:1: error 64: span 01 announces 4 T-lines; line 19 is a span header card (8)"},
      {"AlignmentCardsSwapped",
       {4, "", true},
       "deck.cards:4:1: error 64: line 4 holds a grade card (4) where the vertical curve card (3) is expected"},
      {"CrownAndSuperelevationSwapped",
       {6, "", true},
       "deck.cards:6:1: error 64: line 6 holds a superelevation card (6) where the crown and lane card (5) is "
       "expected"},
      {"AheadBentAndFirstTLineSwapped",
       {15, "", true},
       "deck.cards:15:1: error 64: line 15 holds a T-line card (T) where the ahead bent card (A) is expected"},
      // "1,5" for 1.5: % GR. Z-1 ends at the comma in column 17, LVC 1 reads
      // columns 18-24 ("5  300."), and % GR. 1-2 columns 25-33.
      {"DecimalComma",
       {5, "4  812.50      1,5  300.0     -1.0    0.0"},
       "deck.cards:5:17: error 64: column 17 holds a comma, which ends % GR. Z-1 of a grade card there and moves "
       "every later field; columns 25-33 (% GR. 1-2 of a grade card) then hold \"0     -1.\", which is not a number"},
      // A tab typed for the blanks of REF. (columns 7-8) before the offset.
      {"TabForBlanks",
       {8, "7 1CRD\t   -13.5                               GIRDER 1"},
       "deck.cards:8:7: error 64: column 7 holds a tab, where a card has blanks; columns 7-8 (REF. of a longitudinal "
       "line card) do not hold a number"},
  };
  const std::vector<std::string> sample = lines_of(read_file(examples_dir() / "sample.cards"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("deck.cards", joined(edited(sample, c.edit)));
    const ProcessResult r = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
    EXPECT_EQ(r.status, 64);
    const std::vector<std::string> err = lines_of(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_EQ(err[0], "deckgeom: error 64: input conversion error, unit 5, file " + dir.file("deck.cards"));
    EXPECT_EQ(err[1], c.located);
    // The check tells the same line.
    const ProcessResult check = run_deckgeom(dir, {"--check", "deck.cards"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(lines_of(check.out).at(0), c.located);
  }
}

TEST(DeckCheck, AFatalCardErrorEndsOnlyItsProblem) {
  // Two problems: the first stops on a card that does not convert, the
  // second (from line 23) refers line card 2 to itself. The check lists
  // both; a run still stops at the first.
  struct Case {
    std::string name;
    DeckEdit edit;  // of the first problem
    std::string fatal;
  };
  const Case cases[] = {
      // The check reads on from the next title card, line 23.
      {"PassesOverTheRestOfTheProblem",
       {13, "8SPAN 01  4      MILL CREEK BRIDGE - SIMPLE SPAN"},
       "deck.cards:19:1: error 64: span 01 announces 4 T-lines; line 19 is a span header card (8)"},
      // The card at fault is the second problem's title card itself.
      {"TheCardAtFaultBeginsTheNextProblem",
       {19, "8COOR 01  4 LAST MILL CREEK BRIDGE - CHECK POINTS"},
       "deck.cards:23:1: error 64: line 23 holds a first title card (*) where the point card 4 is expected"},
  };
  const std::vector<std::string> sample = lines_of(read_file(examples_dir() / "sample.cards"));
  std::vector<std::string> second = sample;
  second[0] = "*B020002SECOND PROBLEM";
  second[8] = "7 2PAR 2      -4.5                               GIRDER 2";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> deck = edited(sample, c.edit);
    deck.pop_back();  // the "9" card
    deck.insert(deck.end(), second.begin(), second.end());
    ScratchDir dir;
    dir.write("deck.cards", joined(deck));
    const ProcessResult check = run_deckgeom(dir, {"--check", "deck.cards"});
    EXPECT_EQ(check.status, 1);
    const std::vector<std::string> out = lines_of(check.out);
    ASSERT_EQ(out.size(), 2u) << check.out;
    EXPECT_EQ(out[0], c.fatal);
    EXPECT_EQ(out[1].rfind("deck.cards:31:7: error: problem 0002: error 8: line card 2", 0), 0u) << out[1];
    const ProcessResult run = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(lines_of(run.err).at(1), c.fatal);
  }
}

TEST(DeckCheck, AnEndCardAtFaultEndsTheCheck) {
  // Four points asked for, three punched: the "9" card (with text in the
  // columns of a point number) is read as point card 4. The cards after it
  // are not part of the run, and the check does not read them either.
  std::vector<std::string> deck = edited(lines_of(read_file(examples_dir() / "sample.cards")),
                                         {19, "8COOR 01  4 LAST MILL CREEK BRIDGE - CHECK POINTS"});
  deck.back() = "9 XY";
  deck.push_back("*B020002AFTER THE END");
  deck.push_back("1   1000.00   15OO.00   1250.00 90 0 0.0");
  ScratchDir dir;
  dir.write("deck.cards", joined(deck));
  const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "deck.cards:23:3: error 64: columns 3-4 (NO. of a coordinate point card) hold \"XY\", which is not "
            "a number\n");
}

TEST(DeckCheck, AProblemErrorPointsAtTheFirstColumnOfItsField) {
  // One field of the sample deck punched wrong; the problem error the run
  // reports is found at the field's first column.
  struct Case {
    std::string name;
    DeckEdit edit;
    std::string located;  // the finding up to its error number
  };
  const Case cases[] = {
      // P.C. STA. in columns 10-19, ahead of the P.T. station left 0.
      {"PcAfterPt", {3, "2        1300.00"}, "deck.cards:3:10: error: problem 0001: error "},
      // S.R.INS. in columns 5-12, where the inside lanes begin.
      {"InsideLanesReversed",
       {6, "5LAN    20.0     0.0     0.0     0.0    20.0"},
       "deck.cards:6:5: error: problem 0001: error "},
      // S.R. 2 in columns 29-36, left blank on a parabolic crown.
      {"ParabolicCrownWithoutItsDistance",
       {6, "5PAR   -20.0    20.0     0.0     0.0     2.0"},
       "deck.cards:6:29: error: problem 0001: error "},
      // DESC. in columns 2-5.
      {"UnknownSuperelevationWord",
       {7, "6CONX             0.24   0.0 -0.24"},
       "deck.cards:7:2: error: problem 0001: error "},
      // NO. in columns 2-3: line card 2 numbered 3.
      {"LineCardNumberedWrong",
       {9, "7 3CRD        -4.5                               GIRDER 2"},
       "deck.cards:9:2: error: problem 0001: error 8: "},
      // The span keyword in columns 2-5.
      {"UnknownSpanKeyword",
       {13, "8SPXN 01  3      MILL CREEK BRIDGE - SIMPLE SPAN"},
       "deck.cards:13:2: error: problem 0001: error "},
      // TYPE in columns 5-8.
      {"UnknownBentType",
       {14, "B 1 SKWE   1210.00       0          ABUT 1"},
       "deck.cards:14:5: error: problem 0001: error "},
      // LINE in columns 4-7.
      {"UnknownTLineKind",
       {16, "T 1PRLLNORMB      20.0              DIAPHRAGM"},
       "deck.cards:16:4: error: problem 0001: error "},
  };
  const std::vector<std::string> sample = lines_of(read_file(examples_dir() / "sample.cards"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("deck.cards", joined(edited(sample, c.edit)));
    const ProcessResult r = run_deckgeom(dir, {"--check", "deck.cards"});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> out = lines_of(r.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].rfind(c.located, 0), 0u) << r.out;
  }
}

TEST(FatalErrors, TheDeckEndsWhereACardIsExpected) {
  // The sample deck cut after its second T-line card, and after its second
  // line card: the diagnostic names the card that was due.
  struct Cut {
    std::string after;
    std::string line;
  };
  const std::string sample = read_file(examples_dir() / "sample.cards");
  const Cut cuts[] = {
      {"T 2CONSPROPB", "deck.cards:18: error 24: the deck ends where the T-line card 3 of span 01 is expected"},
      {"7 2CRD", "deck.cards:10: error 24: the deck ends where the longitudinal line card 3 is expected"},
      {"C  1P1", "deck.cards:21: error 24: the deck ends where the point card 2 is expected"}};
  for (const Cut& c : cuts) {
    ScratchDir dir;
    const std::size_t at = sample.find('\n', sample.find(c.after));
    dir.write("deck.cards", sample.substr(0, at + 1));
    const ProcessResult r = run_deckgeom(dir, {"deck.cards", "deck.rpt"});
    EXPECT_EQ(r.status, 24);
    EXPECT_EQ(lines_of(r.err).at(1), c.line);
  }
}

TEST(DeckCheck, FileStatusesAndUsage) {
  ScratchDir dir;
  const ProcessResult missing = run_deckgeom(dir, {"--check", "none.cards"});
  EXPECT_EQ(missing.status, 29);
  EXPECT_EQ(missing.err,
            "deckgeom: error 29: file not found, unit 5, file none.cards\n"
            "deckgeom: cannot open card file none.cards: No such file or directory\n");
  dir.write("empty.cards", "");
  const ProcessResult empty = run_deckgeom(dir, {"--check", "empty.cards"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "empty.cards:1:1: error 24: the card file is empty\n");
  EXPECT_EQ(run_deckgeom(dir, {"--check", "a.cards", "b.rpt"}).status, 2);
}

TEST(CardListing, EveryFieldWithTheValueTaken) {
  ScratchDir dir;
  dir.write("deck.cards", read_file(examples_dir() / "sample.cards"));
  const ProcessResult r = run_deckgeom(dir, {"--listing", "deck.lst", "deck.cards", "deck.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string listing = dir.read("deck.lst");
  EXPECT_NE(listing.find("     8 |7 1CRD       -13.5                               GIRDER 1\n"
                         "       |   longitudinal line card\n"
                         "       |   1       code                    \"7\"\n"
                         "       |   2-3     NO.                     1\n"
                         "       |   4-6     TYPE                    \"CRD\"\n"
                         "       |   7-8     REF.                    0\n"
                         "       |   9-18    DR / X1                 -13.5\n"
                         "       |   19-28   STA./ Y1                0\n"),
            std::string::npos)
      << listing;
  // Implied decimals applied: a grade punched without its point.
  EXPECT_NE(listing.find("       |   10-18   % GR. Z-1               1.5\n"), std::string::npos);
}

TEST(CardListing, ATextPunchedInWordsAndPartsIsShownWhole) {
  ScratchDir dir;
  dir.write("deck.cards", read_file(examples_dir() / "sample.cards"));
  ASSERT_EQ(run_deckgeom(dir, {"--listing", "deck.lst", "deck.cards", "deck.rpt"}).status, 0);
  const std::string listing = dir.read("deck.lst");
  struct Case {
    const char* name;
    const char* row;  // the one row of the text, whole
  } cases[] = {
      {"a line card's remarks, read in two parts (3 and 28 columns)",
       "       |   50-80   REMARKS                 \"GIRDER 1                       \"\n"},
      {"a T-line card's remarks, three words and two columns",
       "       |   37-50   REMARKS                 \"DIAPHRAGM     \"\n"},
      {"a bent card's remarks", "       |   37-50   REMARKS                 \"ABUT 1        \"\n"},
      {"a title of eighteen words",
       "       |   9-80    TITLE                   \"SAMPLE - ROUTE 12 OVER MILL CREEK, SINGLE 80 FT SPAN ON "
       "TANGENT         \"\n"},
  };
  for (const Case& c : cases) EXPECT_NE(listing.find(c.row), std::string::npos) << c.name << "\n" << listing;
  for (const char* piece : {"   50-52   ", "   53-80   ", "   37-48   ", "   49-50   "}) {
    EXPECT_EQ(listing.find(piece), std::string::npos) << "a piece of a text on a row of its own: " << piece;
  }
}

TEST(CardFormatReference, TheCommittedReferenceIsTheProgramsOwn) {
  ScratchDir dir;
  const ProcessResult r = run_deckgeom(dir, {"--card-formats"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, read_file(examples_dir().parent_path() / "docs" / "cards.md"))
      << "regenerate docs/cards.md with: build/deckgeom --card-formats > docs/cards.md";
}

}  // namespace
}  // namespace deckgeom::testing
