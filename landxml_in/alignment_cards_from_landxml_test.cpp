// Alignment cards from small LandXML 1.2 files written by hand: the pieces
// the cards cannot hold are refused with their message and no cards, and a
// piece that fits gives the cards worked out by hand.
#include "landxml_in/alignment_cards_from_landxml.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace deckgeom {
namespace {

// A LandXML document holding one alignment "Ramp" with the given CoordGeom
// elements, extra alignment children (a StaEquation) and ProfAlign points.
std::string landxml(const std::string& geometry, const std::string& extra, const std::string& profile,
                    const std::string& unit = "USSurveyFoot") {
  const bool metric = unit == "meter";
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
         "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
         "  <Units>\n    <" +
         (metric ? "Metric" : "Imperial") + " linearUnit=\"" + unit + "\" areaUnit=\"" +
         (metric ? "squareMeter" : "squareFoot") + "\" volumeUnit=\"" + (metric ? "cubicMeter" : "cubicFeet") +
         "\" angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"/>\n"
         "  </Units>\n"
         "  <Alignments name=\"job\">\n"
         "    <Alignment name=\"Ramp\" staStart=\"1000\" length=\"1000\">\n"
         "      <CoordGeom>\n" +
         geometry + "      </CoordGeom>\n" + extra +
         "      <Profile name=\"Ramp\">\n        <ProfAlign name=\"grade\">\n" + profile +
         "        </ProfAlign>\n      </Profile>\n"
         "    </Alignment>\n"
         "  </Alignments>\n"
         "</LandXML>\n";
}

// A straight grade over stations 0 to 5000.
const std::string kFlatProfile =
    "          <PVI>0 100</PVI>\n"
    "          <PVI>5000 100</PVI>\n";

// A tangent due east along northing 0, stations 1000 to 1500.
const std::string kLineEast =
    "        <Line staStart=\"1000\" length=\"500\"><Start>0 0</Start><End>0 500</End></Line>\n";

struct RefusalCase {
  const char* name;
  std::string xml;
  double from, to;
  const char* message;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheElementAndItsStationsAndWritesNoCards) {
  const RefusalCase& c = GetParam();
  LandxmlCardOptions options;
  options.from_sta = c.from;
  options.to_sta = c.to;
  const LandxmlCards cards = alignment_cards_from_landxml(c.xml, options);
  EXPECT_EQ(cards.refusal, c.message);
  EXPECT_EQ(cards.cards, "");
  EXPECT_TRUE(cards.messages.empty());
}

// Four clockwise quarter circles in a row, alternately of radius 1000 and
// 500, each tangent to the next: north from the origin round centre (E 1000,
// N 0) to (E 1000, N 1000), round (1000, 500) to (1500, 500), round (500,
// 500) to (500, -500), round (500, 0) back to the origin. Quarter arcs of
// 1570.796327 and 785.398163 ft.
const std::string kFourCurves =
    "        <Curve rot=\"cw\" staStart=\"0\" length=\"1570.796327\" radius=\"1000\">"
    "<Start>0 0</Start><Center>0 1000</Center><End>1000 1000</End></Curve>\n"
    "        <Curve rot=\"cw\" staStart=\"1570.796327\" length=\"785.398163\" radius=\"500\">"
    "<Start>1000 1000</Start><Center>500 1000</Center><End>500 1500</End></Curve>\n"
    "        <Curve rot=\"cw\" staStart=\"2356.194490\" length=\"1570.796327\" radius=\"1000\">"
    "<Start>500 1500</Start><Center>500 500</Center><End>-500 500</End></Curve>\n"
    "        <Curve rot=\"cw\" staStart=\"3926.990817\" length=\"785.398163\" radius=\"500\">"
    "<Start>-500 500</Start><Center>0 500</Center><End>0 0</End></Curve>\n";

INSTANTIATE_TEST_SUITE_P(
    Pieces, Refusal,
    ::testing::Values(
        RefusalCase{"Spiral",
                    landxml("        <Line staStart=\"1000\" length=\"200\"><Start>0 0</Start><End>0 200</End></Line>\n"
                            "        <Spiral staStart=\"1200\" length=\"100\" radiusStart=\"INF\" radiusEnd=\"1000\" "
                            "rot=\"cw\" spiType=\"clothoid\"><Start>0 200</Start><PI>0 266.67</PI>"
                            "<End>-1.67 299.98</End></Spiral>\n",
                            "", kFlatProfile),
                    1000.0, 1300.0,
                    "Spiral at stations 1200.0000 to 1300.0000 lies within the range 1000.0000 to 1300.0000: the "
                    "cards hold tangents and circular curves, no spiral"},
        RefusalCase{"StationEquation",
                    landxml(kLineEast, "      <StaEquation staInternal=\"1250\" staBack=\"1250\" staAhead=\"1300\"/>\n",
                            kFlatProfile),
                    1000.0, 1500.0,
                    "StaEquation at station 1250.0000 (back 1250.0000, ahead 1300.0000) lies within the range "
                    "1000.0000 to 1500.0000: the cards' stations run on without an equation"},
        RefusalCase{"FourCurves", landxml(kFourCurves, "", kFlatProfile), 100.0, 4600.0,
                    "4 elements within the range 100.0000 to 4600.0000 (Curve at stations 0.0000 to 1570.7963, "
                    "Curve at stations 1570.7963 to 2356.1945, Curve at stations 2356.1945 to 3926.9908, Curve at "
                    "stations 3926.9908 to 4712.3890): the cards hold three, a back segment, a main segment and an "
                    "ahead segment"},
        RefusalCase{"UnsymmetricalVerticalCurve",
                    landxml(kLineEast, "",
                            "          <PVI>1000 100</PVI>\n"
                            "          <UnsymParaCurve lengthIn=\"100\" lengthOut=\"200\">1250 102.5</UnsymParaCurve>\n"
                            "          <PVI>1500 100</PVI>\n"),
                    1000.0, 1500.0,
                    "UnsymParaCurve at PVI station 1250.0000 (lengthIn 100.0000, lengthOut 200.0000) reaches into "
                    "the range 1000.0000 to 1500.0000: the cards hold symmetric parabolic vertical curves only"},
        RefusalCase{"GapBetweenElements",
                    landxml("        <Line staStart=\"1000\" length=\"200\"><Start>0 0</Start><End>0 200</End></Line>\n"
                            "        <Line staStart=\"1200\" length=\"200\"><Start>0 200.05</Start>"
                            "<End>0 400.05</End></Line>\n",
                            "", kFlatProfile),
                    1000.0, 1400.0,
                    "gap of 0.0500 ft between the end of Line at stations 1000.0000 to 1200.0000 and the start of "
                    "Line at stations 1200.0000 to 1400.0000: beyond the 0.0010 ft allowed at a joint"},
        // Due east, then 10 ft north in 200 ft east: atan(0.05) = 2-51-44.66.
        RefusalCase{"NonTangentJoint",
                    landxml("        <Line staStart=\"1000\" length=\"200\"><Start>0 0</Start><End>0 200</End></Line>\n"
                            "        <Line staStart=\"1200\" length=\"200.249844\"><Start>0 200</Start>"
                            "<End>10 400</End></Line>\n",
                            "", kFlatProfile),
                    1000.0, 1400.0,
                    "Line and Line meet at station 1200.0000 with a change of direction of 2-51-44.66: not "
                    "tangent, beyond the 0-00-01.00 allowed at a joint"},
        // The first quarter circle of kFourCurves run the other way round.
        RefusalCase{"CounterclockwiseCurve",
                    landxml("        <Curve rot=\"ccw\" staStart=\"1000\" length=\"1570.796327\" radius=\"1000\">"
                            "<Start>1000 1000</Start><Center>0 1000</Center><End>0 0</End></Curve>\n",
                            "", kFlatProfile),
                    1000.0, 1500.0,
                    "Curve at stations 1000.0000 to 2570.7963 turns counterclockwise (left): the cards' curves all "
                    "turn clockwise (right)"},
        RefusalCase{"ThreeVerticalCurves",
                    landxml(kLineEast, "",
                            "          <PVI>1000 100</PVI>\n"
                            "          <ParaCurve length=\"100\">1100 101</ParaCurve>\n"
                            "          <ParaCurve length=\"100\">1250 100</ParaCurve>\n"
                            "          <ParaCurve length=\"100\">1400 101</ParaCurve>\n"
                            "          <PVI>1500 100</PVI>\n"),
                    1000.0, 1500.0,
                    "3 vertical curves reach into the range 1000.0000 to 1500.0000 (ParaCurve at PVI station "
                    "1100.0000, ParaCurve at PVI station 1250.0000, ParaCurve at PVI station 1400.0000): the cards "
                    "hold two"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The sample bridge's roadway: a tangent due east along northing 10000,
// stations 1000 to 1500, and a +1.5 % grade into a 300 ft vertical curve at
// PVI 1300 (elevation 812.5 + 4.5) going out at -1.0 % (815.0 at 1500).
TEST(AlignmentCards, TangentAndCrestCurveGiveTheCardsWorkedByHand) {
  const std::string xml = landxml(
      "        <Line staStart=\"1000\" length=\"500\"><Start>10000 -250</Start><End>10000 250</End></Line>\n", "",
      "          <PVI>1000 812.5</PVI>\n"
      "          <ParaCurve length=\"300\">1300 817</ParaCurve>\n"
      "          <PVI>1500 815</PVI>\n");
  LandxmlCardOptions options;
  options.from_sta = 1000.0;
  options.to_sta = 1500.0;
  const LandxmlCards cards = alignment_cards_from_landxml(xml, options);
  ASSERT_EQ(cards.refusal, "");
  // Travel east: the radius through the reference point points north (90
  // degrees); the origin 10000 ft south of the tangent is the default
  // pseudo-centre, so the cards' X-Y are the file's easting and northing.
  EXPECT_EQ(cards.cards,
            "1    1000.0    1500.0    1250.0 90 0 0.0\n"
            "2\n"
            "3    1000.0    1300.0\n"
            "4   812.5      1.5  300.0     -1.0\n");
  const std::vector<std::string>& m = cards.messages;
  EXPECT_NE(std::find(m.begin(), m.end(), "the reference station is the middle of the range"), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(),
                      "plan frame: the cards' X-Y has its origin at the main tangent's pseudo-centre, X east and Y "
                      "north; the file's easting = X + 0.0000, northing = Y + 0.0000 (exact at the reference point)"),
            m.end());
}

// A curve of radius 1432.394488 (4 degrees of curve) with tangents beyond
// it, in metres: every length is divided by 0.3048. Centre at the origin;
// the curve runs clockwise from due north of the centre (travel east) through
// 0.1 rad; the back tangent 100 ft long ends at the P.C., the ahead tangent
// begins at the P.T. The stations given are in metres too.
TEST(AlignmentCards, MetresAreConvertedAndTheFrameIsStated) {
  const double r = 1432.394488 * 0.3048;
  const double len = 0.1 * r;
  char geometry[2048];
  std::snprintf(geometry, sizeof geometry,
                "        <Line staStart=\"0\" length=\"30.48\"><Start>%.9f -30.48</Start><End>%.9f 0</End></Line>\n"
                "        <Curve rot=\"cw\" staStart=\"30.48\" length=\"%.9f\" radius=\"%.9f\"><Start>%.9f 0</Start>"
                "<Center>0 0</Center><End>%.9f %.9f</End></Curve>\n",
                r, r, len, r, r, r * std::cos(0.1), r * std::sin(0.1));
  const std::string xml = landxml(geometry, "",
                                  "          <PVI>0 30.48</PVI>\n"
                                  "          <PVI>300 33.48</PVI>\n",
                                  "meter");
  LandxmlCardOptions options;
  options.from_sta = 0.0;
  options.to_sta = 30.48 + len;
  options.ref_sta = 30.48;
  const LandxmlCards cards = alignment_cards_from_landxml(xml, options);
  ASSERT_EQ(cards.refusal, "");
  // 0.1 rad of a 4 degree curve is 143.2394488 ft of arc; the reference
  // station is the P.C., on the joint: the curve is the main segment.
  EXPECT_EQ(cards.cards,
            "1       0.0  243.2394     100.0 90 0 0.0\n"
            "2 0 0 0.0     100.0 4 0 0.0  243.2394\n"
            "3       0.0\n"
            "4   100.0      1.0\n");
  const std::vector<std::string>& m = cards.messages;
  EXPECT_NE(std::find(m.begin(), m.end(),
                      "lengths in meter converted to feet at 0.3048 m to the foot, the stations given with them"),
            m.end());
  EXPECT_NE(std::find(m.begin(), m.end(),
                      "plan frame: the cards' X-Y has its origin at the main curve's centre, X east and Y north; the "
                      "file's easting = X + 0.0000, northing = Y + 0.0000 (exact at the reference point)"),
            m.end());
}

TEST(AlignmentCards, ARangeBeyondTheLastTangentCarriesItOn) {
  LandxmlCardOptions options;
  options.from_sta = 1000.0;
  options.to_sta = 1600.0;
  options.ref_sta = 1250.0;
  const LandxmlCards cards = alignment_cards_from_landxml(landxml(kLineEast, "", kFlatProfile), options);
  ASSERT_EQ(cards.refusal, "");
  const std::vector<std::string>& m = cards.messages;
  EXPECT_NE(std::find(m.begin(), m.end(),
                      "the range ends at 1600.0000, beyond the alignment's last element Line at stations 1000.0000 "
                      "to 1500.0000: that tangent is carried on to 1600.0000"),
            m.end());
  // The origin lies on the tangent: no pseudo-centre there; the default
  // one lies 10000 ft south of the reference point (E 250, N 0).
  EXPECT_NE(std::find(m.begin(), m.end(),
                      "plan frame: the cards' X-Y has its origin at the main tangent's pseudo-centre, X east and Y "
                      "north; the file's easting = X + 250.0000, northing = Y - 10000.0000 (exact at the reference "
                      "point)"),
            m.end());
}

}  // namespace
}  // namespace deckgeom
