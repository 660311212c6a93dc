#include "cards/card_formats.hpp"

#include <array>
#include <cctype>
#include <stdexcept>

namespace deckgeom {
namespace {

// The card code column of every card.
constexpr CardFieldGroup code(std::string_view meaning) { return {"code", meaning, 1}; }

// Every card kind in deck order; the layouts are the ones the phases read
// with, the headings those of the report echoes.
const std::array<CardFormat, 15>& formats() {
  // The rows must stand in the order of the CardKind enumerators, because card_format uses the
  // kind as the index. In each row the group counts must add up to the number of fields in the
  // notation, but a group need not match a repeat there. The first title card's "A1 A3 19A4" has
  // 21 fields, and its groups count 1 + 1 + 1 + 18: PROB. NO. takes the first of the 19 A4 items,
  // columns 5-8, and TITLE the other 18, columns 9-80.
  static const std::array<CardFormat, 15> table{{
      {CardKind::first_title,
       "first title card",
       "*",
       "A1 A3 19A4",
       {code("\"*\": a new problem begins"),
        {"PROGRAM", "program code, must be \"B02\""},
        {"PROB. NO.", "problem number, printed as punched"},
        {"TITLE", "title text; \"CONT\" in columns 77-80 calls for a continuation title card", 18}}},
      {CardKind::continuation_title,
       "continuation title card",
       "*",
       "A1 A3 19A4",
       {code("\"*\""),
        {"TITLE", "title text", 1},
        {"TITLE", "title text; \"CONT\" in columns 77-80 calls for another continuation title card", 19}}},
      {CardKind::location,
       "location card",
       "1",
       "A1 3F10.4 F3.0 F2.0 F4.2 F10.4",
       {code("\"1\""),
        {"BACK STA.", "first station of the alignment, ft"},
        {"AHEAD STA.", "last station of the alignment, ft"},
        {"REF. STA.", "station of the reference point, on the main segment, ft"},
        {"REF. ANGLE degrees", "direction of the radius through the reference point, degrees"},
        {"REF. ANGLE minutes", "minutes of the reference angle"},
        {"REF. ANGLE seconds", "seconds of the reference angle"},
        {"REF. DIST.", "main tangent only: distance of the reference point from the plan origin, ft (blank: 10000)"}}},
      {CardKind::horizontal_curves,
       "horizontal curve card",
       "2",
       "A1 2F2.0 F4.2 F10.4 2F2.0 F4.2 F10.4 2F2.0 F4.2",
       {code("\"2\""),
        {"CURVE NO. 1 degrees", "degree of curve of the back segment (per 100 ft of arc; 0: a tangent)"},
        {"CURVE NO. 1 minutes", "minutes of it"},
        {"CURVE NO. 1 seconds", "seconds of it"},
        {"P.C. STA.", "station of the P.C., where the main segment begins, ft"},
        {"CURVE NO. 2 degrees", "degree of curve of the main segment (0: a tangent)"},
        {"CURVE NO. 2 minutes", "minutes of it"},
        {"CURVE NO. 2 seconds", "seconds of it"},
        {"P.T. STA.", "station of the P.T., where the main segment ends, ft"},
        {"CURVE NO. 3 degrees", "degree of curve of the ahead segment (0: a tangent)"},
        {"CURVE NO. 3 minutes", "minutes of it"},
        {"CURVE NO. 3 seconds", "seconds of it"}}},
      {CardKind::profile_stations,
       "vertical curve card",
       "3",
       "A1 3F10.4",
       {code("\"3\""),
        {"PVI Z STA.", "station where the profile begins, ft"},
        {"PVI 1 STA.", "station of the first vertical intersection point, ft"},
        {"PVI 2 STA.", "station of the second vertical intersection point, ft"}}},
      {CardKind::profile_grades,
       "grade card",
       "4",
       "A1 F8.4 F9.6 F7.3 F9.6 F7.3 F9.6",
       {code("\"4\""),
        {"EL. PVI Z", "elevation where the profile begins, ft"},
        {"% GR. Z-1", "grade from PVI Z to PVI 1, percent, positive rising with station"},
        {"LVC 1", "length of vertical curve 1, centred on PVI 1, ft"},
        {"% GR. 1-2", "grade from PVI 1 to PVI 2, percent"},
        {"LVC 2", "length of vertical curve 2, centred on PVI 2, ft"},
        {"% GR. 2-3", "grade beyond PVI 2, percent"}}},
      {CardKind::crown_lanes,
       "crown and lane card",
       "5",
       "A1 A3 5F8.4 5F7.4",
       {code("\"5\""),
        {"CODE", "crown kind: \"LAN\" or \"LN2\" lanes, \"PAR\" parabolic, \"LVL\" level"},
        {"S.R.INS.", "lanes: first edge of lane 1, ft"},
        {"S.R. 1", "lanes: edge between lanes 1 and 2, ft; parabolic: half-width, ft"},
        {"INS.PIV.", "lanes: inside pivot offset, ft; parabolic: crown offset, ft"},
        {"S.R. 2", "lanes: edge between lanes 2 and 3, ft; parabolic: distance from the crown of the given drop, ft"},
        {"S.R. 3", "lanes: last edge of lane 3, ft; parabolic: drop at that distance, in"},
        {"S.R.OUTS.", "lanes: first edge of lane 4, ft"},
        {"S.R. 4", "lanes: edge between lanes 4 and 5, ft"},
        {"OUTS.PIV.", "lanes: outside pivot offset, ft"},
        {"S.R. 5", "lanes: edge between lanes 5 and 6, ft"},
        {"S.R. 6", "lanes: last edge of lane 6, ft"}}},
      {CardKind::superelevation,
       "superelevation card",
       "6",
       "A1 A4 A1 F10.4 6F6.4",
       {code("\"6\""),
        {"DESC.", "\"CONS\" constant slopes, \"STAR\" first row, blank a middle row, \"FINI\" last row"},
        {"", "one free character, echoed"},
        {"AT STATION", "station of the row, ft"},
        {"S.E.", "cross slope of lanes 1 to 6, in per ft", 6}}},
      {CardKind::long_line,
       "longitudinal line card",
       "7",
       "A1 I2 A3 I2 4F10.4 I1 A3 7A4",
       {code("\"7\""),
        {"NO.", "line number, 1, 2, 3, ... in the order of the set"},
        {"TYPE", "line type: CRD, ARC, RLG, PAR, PIA, PIB, COR, STP, CTP, COS, or END to close the set"},
        {"REF.", "reference line number (RLG, PAR, PIA, PIB)"},
        {"DR / X1", "offset DR from the survey line, ft, or X of the first point (COR)"},
        {"STA./ Y1", "station (STP, CTP, COS), ft, or Y of the first point (COR)"},
        {"TR / R / X2", "taper in percent (STP, CTP), radius (COS), ft, or X of the second point (COR)"},
        {"Y2", "Y of the second point (COR), ft"},
        {"SK.", "skip flag: greater than zero leaves the line out of the span output"},
        {"REMARKS", "remarks, first word (3 characters)"},
        {"REMARKS", "remarks, words 2 to 8", 7}}},
      {CardKind::line_set_end,
       "END card after 30 lines",
       "7",
       "A1 I2 A3",
       {code("any"), {"NO.", "any number"}, {"TYPE", "must be \"END\""}}},
      {CardKind::span_header,
       "span header card",
       "8",
       "A1 A4 1X A2 I3 1X A4 1X 14A4 A3",
       {code("\"8\""),
        {"", "\"SPAN\" a span follows, \"COOR\" coordinate points follow"},
        {"SPAN", "span identifier, printed in headings"},
        {"T-LINES", "number of T-line cards (SPAN) or point cards (COOR)"},
        {"", "\"LAST\" ends the problem after this span"},
        {"TITLE", "span title", 14},
        {"", "\"YES\": a new set of longitudinal lines follows this span"}}},
      {CardKind::bent,
       "bent card",
       "B",
       "A1 I1 A2 A4 F10.4 I8 F10.4 3A4 A2 30I1",
       {code("\"B\" back bent, \"A\" ahead bent"),
        {"C", "RLG rule: 0 places RLG lines radially from their reference line, greater than 0 as lines"},
        {"NO.", "bent number"},
        {"TYPE", "bent type: SKEW, PSTA, PARL, PREV, SAME"},
        {"STATION", "station where the bent crosses the survey line, ft"},
        {"SKEW ANGLE", "skew angle as the digits DDDMMSSs (5-30-15.5 is 530155)"},
        {"STA./NORM.", "second station (PSTA, PREV) or normal distance (PARL, PREV), ft"},
        {"REMARKS", "remarks, 12 characters", 3},
        {"REMARKS", "remarks, 2 more characters"},
        {"LONGITUDINAL LINE SKIPS", "skip flag of lines 1 to 30", 30}}},
      {CardKind::tline,
       "T-line card",
       "T",
       "A1 I2 A4 A4 A1 F10.4 I2 F8.4 A1 I2 I1 3A4 A2 30I1",
       {code("\"T\""),
        {"NO.", "T-line number, 1, 2, 3, ... in the order of the span"},
        {"LINE", "T-line kind: SKEW, ANGL, PARL, CONS, PTPT"},
        {"CODE", "second word: DIST, PROP, NORM, COOR, or anything (SKEW)"},
        {"B", "first bent letter, \"B\" or \"A\""},
        {"S/N/D/P/X",
         "station (SKEW), normal distance (PARL NORM), distance (DIST), proportion (PROP) or X (PTPT COOR)"},
        {"RL", "first longitudinal line"},
        {"A/S/D/P/Y",
         "angle as DDDMMSSs with four implied decimals (SKEW, ANGL), distance or proportion (PTPT), "
         "or Y (PTPT COOR)"},
        {"B", "second bent letter (PTPT)"},
        {"RL", "second longitudinal line (PTPT)"},
        {"C", "RLG rule, as on a bent card"},
        {"REMARKS", "remarks, 12 characters", 3},
        {"REMARKS", "remarks, 2 more characters"},
        {"LONGITUDINAL LINE SKIPS", "skip flag of lines 1 to 30", 30}}},
      {CardKind::ptpt_continuation,
       "PTPT continuation card",
       "any",
       "A1 I2 A4 A4 A1 F10.4 I2 F8.4",
       {{"code", "not checked"},
        {"NO.", "read, not used"},
        {"LINE", "read, not used"},
        {"CODE", "read, not used"},
        {"B", "read, not used"},
        {"X", "X of the second point, ft"},
        {"RL", "read, not used"},
        {"Y", "Y of the second point, ft"}}},
      {CardKind::coordinate_point,
       "coordinate point card",
       "C",
       "2A1 I2 A4 2F10.4 5A4",
       {code("\"C\""),
        {"", "read, not used"},
        {"NO.", "point number"},
        {"PT.", "point label"},
        {"X", "plan X of the point, ft"},
        {"Y", "plan Y of the point, ft"},
        {"REMARKS", "remarks, 20 characters", 5}}},
  }};
  return table;
}

}  // namespace

// Walks the layout from column 1, adding widths until the wanted field comes up. For field 3 of
// the span header card, "A1 A4 1X A2 I3", the fields before it end at columns 1, 5 and 8, with the
// blank column 6 between, so the result is 9-11.
CardFormat::Columns CardFormat::columns(std::size_t field) const {
  int column = 1;
  std::size_t seen = 0;
  for (const EditItem& item : layout.items()) {
    if (item.kind == EditKind::x) {
      // Skipped columns move the position but take no field number, so `seen` stays as it is.
      column += item.w;
    } else if (item.kind == EditKind::t) {
      // A T item sets the position outright instead of adding to it. Its number is already counted
      // from 1 as here, while the card reader, which counts from 0, takes one off.
      column = item.w;
    } else if (item.is_field()) {
      // The count goes up for every field passed, matching or not. The test comes before the width
      // is added, so `column` is still the field's first column, and the - 1 makes the last column
      // inclusive: a width of 10 from column 9 gives 9-18.
      if (seen++ == field) return {column, column + item.w - 1};
      column += item.w;
    }
  }
  // Reached when `field` is not below the number of fields in the layout.
  throw std::out_of_range("card field " + std::to_string(field) + " of the " + std::string(name));
}

// Finds the group whose run of fields holds `field`, with `first` as the number of the run's first
// field. On the superelevation card the groups begin at fields 0, 1, 2, 3 and 4, the last with six
// fields, so field 5 falls in S.E. as element 5 - 4 + 1 = 2. The reference returned points into
// `groups` and lives as long as this format.
const CardFieldGroup& CardFormat::group_of(std::size_t field, int* element) const {
  std::size_t first = 0;
  for (const CardFieldGroup& g : groups) {
    const std::size_t count = static_cast<std::size_t>(g.count);
    if (field < first + count) {
      // A group of one field reports 0, which lets field_name leave the number off. Callers that
      // need only the group pass null.
      if (element != nullptr) *element = g.count > 1 ? static_cast<int>(field - first) + 1 : 0;
      return g;
    }
    first += count;
  }
  throw std::out_of_range("card field " + std::to_string(field) + " of the " + std::string(name));
}

// Joins the group's name, the element number if the group repeats, and the card's name: field 5 of
// the superelevation card gives "S.E. 2 of a superelevation card". A field number past the last
// group throws from group_of.
std::string CardFormat::field_name(std::size_t field) const {
  int element = 0;
  const CardFieldGroup& g = group_of(field, &element);
  // Some groups have no heading, such as the last field of the span header card; their meaning
  // stands in, so the text does not begin with " of ".
  std::string text = g.heading.empty() ? std::string(g.meaning) : std::string(g.heading);
  if (element > 0) text += " " + std::to_string(element);
  return text + " of " + a_name();
}

std::string CardFormat::a_name() const {
  // front() on an empty view is undefined, so an empty name is given a blank, which takes "a".
  const char first = name.empty() ? ' ' : name.front();
  // Goes by the first letter, not the sound. The capital E is there for "END card after 30 lines";
  // a new name that begins with another capital vowel would need its letter added here.
  const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u' || first == 'E';
  return (vowel ? "an " : "a ") + std::string(name);
}

// The kind is used as an index with no range check, so it must be one of the enumerators.
const CardFormat& card_format(CardKind kind) { return formats()[static_cast<std::size_t>(kind)]; }

const CardFormat* card_format_of_code(char code) {
  // The ahead bent is punched on the bent card with "A" for its "B".
  if (code == 'A') code = 'B';
  for (const CardFormat& f : formats()) {
    // The first match in table order wins where two kinds share a code: '*' gives the first title
    // card, not the continuation, and '7' the longitudinal line card, not the END card. The size
    // test passes over the PTPT continuation card, whose code is the word "any"; without it an 'a'
    // would match that card.
    if (f.code.size() == 1 && f.code.front() == code) return &f;
  }
  return nullptr;
}

// The span is a view of the static table, so it stays valid after the call and its elements have
// the same addresses as those card_format returns.
std::span<const CardFormat> card_formats() { return formats(); }

namespace {

// The edit of a field group as the notation writes it: "F10.4", "30I1".
std::string group_edit(const EditItem& item, int count) {
  // A count of 1 is left out, as in the notation: "F10.4", not "1F10.4".
  std::string edit = count > 1 ? std::to_string(count) : "";
  edit += item.kind == EditKind::a ? "A" : item.kind == EditKind::i ? "I" : "F";
  edit += std::to_string(item.w);
  if (item.kind == EditKind::f) edit += "." + std::to_string(item.d);
  return edit;
}

std::string column_text(int first, int last) {
  // A field one column wide gives "49", not "49-49".
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// Table cells hold no "|".
std::string cell(std::string_view text) {
  // Markdown ends a cell at this character, so one inside a heading or meaning would split the row
  // into too many cells.
  std::string out;
  for (const char c : text) out += c == '|' ? '/' : c;
  return out;
}

}  // namespace

// Writes the introduction, then for each kind a heading, its layout and a table with one row per
// field group. `names` may be null, which leaves out the paragraph on TOML, the named form and the
// last column; if it is given, both of its functions must be set, since calling an empty
// std::function throws.
std::string card_formats_reference(const NamedFormNames* names) {
  std::string out =
      "# Card formats\n"
      "\n"
      "Generated by `deckgeom --card-formats` from the layouts the program reads with.\n"
      "\n"
      "Every card is one line of the card file, read in fixed columns counted from 1.\n"
      "Columns beyond the last field are not read; a short line reads as if padded\n"
      "with blanks. Edits: `Aw` w characters as punched; `Iw` an integer in w\n"
      "columns; `Fw.d` a number in w columns: blanks anywhere are ignored, a field\n"
      "of blanks reads 0, and a number punched without a decimal point has its last\n"
      "d digits taken as decimals (`12345` in an `F10.4` field reads 1.2345; punch\n"
      "the point to avoid surprises). A comma ends a numeric field early and moves\n"
      "every later field of the card left. A number that cannot be read stops the\n"
      "run (exit status 64).\n";
  if (names != nullptr) {
    out +=
        "\n"
        "A deck can also be written by field name, as TOML (`deckgeom --to-toml`,\n"
        "`deckgeom --to-cards`): each card is a `[[problem.card]]` table with its\n"
        "`kind` and its fields under the names in the last column; a blank field is\n"
        "left out.\n";
  }
  for (const CardFormat& format : card_formats()) {
    // Only the first letter is raised, so "grade card" becomes "Grade card" while "END card" and
    // "T-line card" stay as they are. The cast to unsigned char is needed because toupper is
    // undefined for a negative char. Names must not be empty here.
    out += "\n## " + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(format.name[0])))) +
           std::string(format.name.substr(1)) + " (`" + std::string(format.code) + "`)\n\n";
    out += "Layout `" + std::string(format.notation) + "`";
    if (names != nullptr) out += "; named form: `kind = \"" + names->kind(format.kind) + "\"`";
    out += "\n\n";
    // The header, the dashed line and the rows below must have the same number of cells, so a new
    // column has to be added in all three, for both forms.
    out += names != nullptr ? "| columns | edit | field | meaning | name |\n|---|---|---|---|---|\n"
                            : "| columns | edit | field | meaning |\n|---|---|---|---|\n";
    // Number of the current group's first field; it moves on by the group's count, not by one.
    std::size_t field = 0;
    for (const CardFieldGroup& g : format.groups) {
      // A group's row spans from the first column of its first field to the last column of its
      // last. The bent card's skips are fields 11 to 40, at columns 51 and 80, which gives
      // "51-80".
      const CardFormat::Columns first = format.columns(field);
      const CardFormat::Columns last = format.columns(field + static_cast<std::size_t>(g.count) - 1);
      // The edit of the group's first item (a group repeats one edit).
      std::size_t seen = 0;
      const EditItem* item = nullptr;
      for (const EditItem& it : format.layout.items()) {
        // The kind is tested first, so only fields raise `seen`; this is the same count as in
        // columns().
        if (it.is_field() && seen++ == field) {
          item = &it;
          break;
        }
      }
      // `item` is not null here: columns(field) above would have thrown if the layout had no such
      // field.
      out += "| " + column_text(first.first, last.last) + " | " + group_edit(*item, g.count) + " | " + cell(g.heading) +
             " | " + cell(g.meaning) + " |";
      if (names != nullptr) {
        // The name is asked for by the group's first field number, once for the whole group. An
        // empty answer prints as "-".
        const std::string name = names->field(format.kind, field);
        out += " " + (name.empty() ? std::string("-") : "`" + cell(name) + "`") + " |";
      }
      out += "\n";
      field += static_cast<std::size_t>(g.count);
    }
  }
  return out;
}

}  // namespace deckgeom
