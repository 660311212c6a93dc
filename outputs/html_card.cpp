/*
 * Draws a card as preformatted text by giving each column an owning field and a fault state, then
 * writing runs of columns that share both. The ruler, the owners and the runs all use one width,
 * which keeps them lined up. The same list of shown fields supplies the hover titles and the rows
 * of the table, which follows only when the card has a format and fields.
 */
#include "outputs/html_card.hpp"

#include <algorithm>
#include <vector>

#include "cards/fatal_error.hpp"
#include "outputs/card_fields.hpp"
#include "outputs/svg_writer.hpp"

namespace deckgeom {
namespace {

// A card is shown over at least its 80 columns and at most this many (a
// runaway line is cut, and says so).
constexpr std::size_t kCardColumns = 80;
constexpr std::size_t kMaxShownColumns = 160;

std::string columns_text(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

std::string punched_card_html(const CardTrace& card, FaultColumns fault) {
  const std::string text = plain_characters(card.text);
  const std::size_t shown = std::min(std::max(text.size(), kCardColumns), kMaxShownColumns);
  const std::size_t last_fault = static_cast<std::size_t>(std::max(fault.last, fault.first));
  // A fault past the text widens the card, up to the limit: 72 characters with a fault at column
  // 95 show 95 columns.
  const std::size_t width = std::max(shown, std::min(last_fault, kMaxShownColumns));

  // The field each column belongs to (-1: none), from the trace; a text of
  // several words is one field.
  const std::vector<ShownField> fields = shown_fields(card);
  std::vector<int> owner(width, -1);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    for (int c = fields[k].first_column; c <= fields[k].last_column; ++c) {
      // Field columns count from 1 and owners from 0; columns outside the width are skipped, and
      // where fields overlap the later one wins.
      if (c >= 1 && static_cast<std::size_t>(c) <= width) owner[static_cast<std::size_t>(c) - 1] = static_cast<int>(k);
    }
  }
  const auto field_title = [&](std::size_t k) {
    const ShownField& f = fields[k];
    return columns_text(f.first_column, f.last_column) + ": " + f.title + " = " + f.value;
  };
  // Takes a column counted from 0, while the fault counts from 1.
  const auto at_fault = [&](std::size_t column) {
    return fault.first > 0 && column + 1 >= static_cast<std::size_t>(fault.first) && column + 1 <= last_fault;
  };

  std::string out = "<pre class=\"card\">";
  // The ruler: tens above units.
  std::string tens, units;
  for (std::size_t c = 1; c <= width; ++c) {
    // The tens digit stands only over each tenth column and drops hundreds, so column 120 shows 2.
    tens += c % 10 == 0 ? static_cast<char>('0' + c / 10 % 10) : ' ';
    units += static_cast<char>('0' + c % 10);
  }
  out += "<span class=\"ruler\">" + tens + "\n" + units + "</span>\n";
  // The card, a run of columns at a time: one field, or the columns between fields.
  for (std::size_t c = 0; c < width;) {
    // Starting one past c makes every pass advance. A field partly at fault splits into several
    // spans, each with the same title.
    std::size_t end = c + 1;
    while (end < width && owner[end] == owner[c] && at_fault(end) == at_fault(c)) ++end;
    // The test keeps substr from throwing past the end of the text; the resize then pads short or
    // empty runs with blanks to their full width.
    std::string chars = c < text.size() ? text.substr(c, std::min(end, text.size()) - c) : "";
    chars.resize(end - c, ' ');
    std::string cls;
    if (owner[c] >= 0) cls = owner[c] % 2 == 0 ? "fa" : "fb";
    if (at_fault(c)) cls += cls.empty() ? "fault" : " fault";
    if (cls.empty()) {
      out += xml_text(chars);
    } else {
      out += "<span class=\"" + cls + "\"";
      if (owner[c] >= 0) out += " title=\"" + xml_text(field_title(static_cast<std::size_t>(owner[c]))) + "\"";
      out += ">" + xml_text(chars) + "</span>";
    }
    c = end;
  }
  if (text.size() > kMaxShownColumns) out += "\n(the line goes on for " + std::to_string(text.size()) + " columns)";
  out += "</pre>\n";

  if (card.format == nullptr || card.fields.empty()) return out;
  out +=
      "<table class=\"fields\"><caption>" + xml_text(card.format->name) + ", line " + std::to_string(card.line) +
      ": the punched fields</caption><thead><tr><th>Columns</th><th>Field</th><th>Read as</th></tr></thead><tbody>\n";
  for (const ShownField& f : fields) {
    // Blank fields get no row, though their columns above are still shaded and titled.
    if (f.blank) continue;
    out += "<tr><td>" + std::to_string(f.first_column) +
           (f.first_column == f.last_column ? "" : "-" + std::to_string(f.last_column)) + "</td><td>" +
           xml_text(f.title) + "</td><td>" + xml_text(f.value) + "</td></tr>\n";
  }
  out += "</tbody></table>\n";
  return out;
}

}  // namespace deckgeom
