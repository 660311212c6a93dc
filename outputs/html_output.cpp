/*
 * Turns the events of a run into one HTML page, sent to a byte sink in pieces. A problem's
 * alignment, first span or end opens its section, rows gather in the collector, and write_span()
 * turns them into drawings and a table when the span ends or is cut short. problem_done() adds any
 * failure and closes the section. A stopped run is only noted when it happens; finish() writes it,
 * closes what is open and puts the summary and script last. The writers share the buffer text_, so
 * it must be written out before another assigns to it.
 */
#include "outputs/html_output.hpp"

#include "outputs/xml_characters.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "cards/card_formats.hpp"
#include "outputs/explain_output.hpp"
#include "outputs/html_alignment.hpp"
#include "outputs/html_card.hpp"
#include "outputs/line_remarks.hpp"
#include "outputs/plan_path.hpp"
#include "outputs/printed_values.hpp"
#include "outputs/profile_strip.hpp"
#include "outputs/svg_writer.hpp"

namespace deckgeom {
namespace {

// The most cards of one problem kept for showing the card at fault; past it
// the earliest go (a problem of thousands of coordinate cards, say).

// The page's own style. Class names stay clear of the plan drawing's
// (survey, tick, pcpt, long, bent, tline, point, scale, title, station,
// incomplete), whose style sheet the page holds too.
const char* const kPageStyle =
    "body{font:14px/1.45 'DejaVu Sans',Helvetica,Arial,sans-serif;color:#1a202c;margin:0 auto;"
    "max-width:1500px;padding:0 18px 40px}"
    "h1{font-size:24px;margin:18px 0 4px}h2{font-size:20px;margin:0 0 6px}h3{font-size:17px;margin:0 0 8px}"
    "header.page{border-bottom:3px solid #2b6cb0;padding-bottom:8px;margin-bottom:16px}"
    ".meta{color:#4a5568;margin:2px 0}"
    "section.problem{border-top:2px solid #a0aec0;padding-top:12px;margin-top:24px}"
    "section.span{margin:20px 0;padding-top:6px;border-top:1px dashed #cbd5e0}"
    ".span-body{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}"
    ".drawings{flex:1 1 620px;min-width:0}.drawings figure{margin:0}"
    ".pts-wrap{flex:1 1 auto;overflow-x:auto;min-width:0;max-width:100%}"
    "figure svg{display:block;width:100%;height:auto;border:1px solid #cbd5e0}"
    "figure.profile{margin:12px 0 0}"
    "figcaption{font-size:12px;color:#4a5568}"
    "table{border-collapse:collapse}"
    "table.pts,table.al,table.fields,table.counts{font-size:12px;margin:6px 0}"
    "table.pts th,table.pts td,table.al th,table.al td,table.fields th,table.fields td,table.counts th,"
    "table.counts td{padding:2px 7px;border-bottom:1px solid #e2e8f0;text-align:left}"
    "table.pts thead th{position:sticky;top:0;background:#edf2f7}"
    "caption{text-align:left;font-weight:bold;padding:4px 0}"
    "td.n{text-align:right;font-family:'DejaVu Sans Mono',monospace}table.pts td{white-space:nowrap}"
    "tr.line-head th{background:#ebf8ff;border-top:1px solid #90cdf4}"
    "tr.hl td{background:#fefcbf}"
    "circle.hl{fill:#e53e3e;stroke:#1a202c;stroke-width:2px;r:6px}"
    ".mark-incomplete{color:#c53030;font-weight:bold}"
    "div.failure{border-left:5px solid #c53030;background:#fff5f5;padding:8px 12px;margin:14px 0}"
    "pre.explain{white-space:pre-wrap;font-weight:bold;margin:4px 0}"
    "pre.card{font-family:'DejaVu Sans Mono',monospace;font-size:13px;background:#fffff0;border:1px solid #d69e2e;"
    "padding:6px;overflow-x:auto}"
    "pre.card .ruler{color:#a0aec0}"
    "pre.card .fa{background:#bee3f8}pre.card .fb{background:#c6f6d5}"
    "pre.card .fault{outline:2px solid #c53030;background:#fed7d7}"
    "nav.toc ol{margin:2px 0}"
    "#summary{border:1px solid #cbd5e0;background:#f7fafc;padding:10px 14px;margin:16px 0}"
    "@media print{body{max-width:none;padding:0}a{color:inherit;text-decoration:none}"
    ".to-summary{display:none}section.span{break-before:page;border-top:none}"
    ".span-body{display:block}table.pts thead th{position:static}"
    "figure svg{border:none}}";

// Marks a table row's point in the span's drawings, and a drawn point's row,
// while the pointer is over it (or it has the keyboard focus); moves the
// summary, written at the end of the page, to its top.
const char* const kPageScript =
    "(function(){"
    "var s=document.getElementById('summary'),h=document.getElementById('top');"
    "if(s&&h){h.parentNode.insertBefore(s,h.nextSibling);"
    "var w=document.getElementById('summary-where');if(w){w.textContent='below';}"
    // A link to a place in the page lands there still, the summary moved.
    "var t=location.hash?document.getElementById(decodeURIComponent(location.hash.slice(1))):null;"
    "if(t){t.scrollIntoView();}}"
    "function sel(e){var p=e.getAttribute('data-point');"
    "if(p!==null){return '[data-point=\"'+CSS.escape(p)+'\"]';}"
    "return '[data-line=\"'+CSS.escape(e.getAttribute('data-line'))+'\"][data-on=\"'+"
    "CSS.escape(e.getAttribute('data-on'))+'\"]';}"
    "document.querySelectorAll('section.span').forEach(function(sec){"
    "function mark(e,on){var q=sel(e);sec.querySelectorAll('circle'+q+',tr'+q).forEach(function(m){"
    "m.classList.toggle('hl',on);});}"
    "sec.querySelectorAll('tr[data-on],tr[data-point],circle[data-on],circle[data-point]').forEach(function(e){"
    "e.addEventListener('mouseenter',function(){mark(e,true);});"
    "e.addEventListener('mouseleave',function(){mark(e,false);});"
    "e.addEventListener('focus',function(){mark(e,true);});"
    "e.addEventListener('blur',function(){mark(e,false);});"
    "});});})();";

// The plan drawing's style sheet, taken from a drawing of nothing so that
// the page and its drawings cannot disagree.
std::string drawing_style() {
  const std::string svg = draw_span_svg(SpanDrawing{}, "");
  const std::size_t open = svg.find("<style>");
  const std::size_t close = svg.find("</style>");
  // Without a well-formed pair of tags the page simply gets no drawing rules; the find results
  // must be tested before the arithmetic below.
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  // The 7 is the length of the opening tag, so only the rules between the tags are returned.
  return svg.substr(open + 7, close - open - 7);
}

// The plan drawing as an element of the page: without its XML declaration
// and its style sheet (the page holds it once), its ids made the page's own
// by the span's anchor.
std::string inline_drawing(std::string svg, const std::string& anchor) {
  // Erases through the first line break. Were there none, npos + 1 would wrap to 0 and nothing
  // would be erased.
  if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
  const std::size_t open = svg.find("<style>");
  const std::size_t close = svg.find("</style>");
  // The 8 is the length of the closing tag, which goes too.
  if (open != std::string::npos && close != std::string::npos && close > open) svg.erase(open, close + 8 - open);
  std::string out;
  out.reserve(svg.size() + 64);
  // The leading blank keeps the search from matching an attribute whose name merely ends in id,
  // such as data-id.
  const std::string id = " id=\"";
  std::size_t from = 0;
  for (std::size_t at = svg.find(id); at != std::string::npos; at = svg.find(id, from)) {
    // Copies up to and including the opening quote, so the prefix lands inside the value: with
    // anchor p1-s2, an id of "a" becomes "p1-s2-a". The search then resumes after the quote, and
    // two spans' drawings can use the same ids on one page.
    out.append(svg, from, at + id.size() - from);
    out += anchor + "-";
    from = at + id.size();
  }
  out.append(svg, from);
  return out;
}

// Joins the words with nothing between them and trims only the whole, so blanks at the edge of an
// inner word stay in the text.
std::string words_text(const Word* words, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += words[k].str();
  return trim(text);
}

// The data-on key of a table row. The script pairs a row with the circles of its section that
// carry the same data-line and data-on, so the drawings must spell it alike. The letter keeps the
// two kinds apart: bent 3 gives B3, tline_no 3 gives T3.
std::string on_name(const ResultRecord& p) {
  return p.kind == RowKind::bent ? "B" + trim(p.bent_no.str()) : "T" + std::to_string(p.tline_no);
}

// A table cell of a printed number; a value the report prints as
// asterisks shows them.
void number_cell(std::string& out, const std::string& printed) {
  // The empty string is the sign for asterisks, so this cell cannot be used to show a blank. Other
  // strings go in unescaped and must hold nothing but a printed number.
  if (printed.empty()) {
    out += "<td class=\"n\" title=\"printed as asterisks\">****</td>";
  } else {
    out += "<td class=\"n\">" + printed + "</td>";
  }
}

// A station as the report prints it ("21+40.0000"), its plain feet, as the
// CSV writes them, in the tooltip.
void station_cell(std::string& out, double station_ft, const std::string& feet) {
  // The text in feet decides for both forms: when it is empty the station is not formatted at all.
  if (feet.empty()) {
    number_cell(out, feet);
    return;
  }
  out += "<td class=\"n\" title=\"" + feet + " ft\">" + xml_text(station_as_printed(station_ft)) + "</td>";
}

// Labels and remarks go through here because number_cell() does not escape what it is given.
void text_cell(std::string& out, const std::string& text) { out += "<td>" + xml_text(text) + "</td>"; }

}  // namespace

// The sink is held by reference and must outlive this object. The run information is moved into
// run_, so the body reads it from there and not from the parameter.
HtmlOutput::HtmlOutput(ByteSink& sink, HtmlRunInfo run) : sink_(sink), run_(std::move(run)) {
  const std::string deck = xml_text(run_.card_file);
  text_ =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>deckgeom: " +
      deck + "</title>\n<style>\n";
  text_ += kPageStyle;
  text_ += "\n";
  // The drawing's and the profile's rules follow the page's own, so they win where two rules are
  // equally specific.
  text_ += drawing_style();
  text_ += "\n";
  text_ += profile_strip_style();
  // The script looks up the ids top and summary-where: it puts the summary after the first and
  // changes the text of the second to "below". Without script the text written here stays true, as
  // finish() writes the summary last.
  text_ += "\n</style>\n</head>\n<body>\n<header class=\"page\" id=\"top\">\n<h1>Bridge deck geometry: " + deck +
           "</h1>\n<p class=\"meta\">Run " + xml_text(run_.run_date) + " " + xml_text(run_.run_time) +
           " by deckgeom " DECKGEOM_VERSION
           "</p>\n<p class=\"to-summary\">The <a href=\"#summary\">summary and "
           "contents</a> (problems, spans, points, errors) are <span id=\"summary-where\">at the end of the page"
           "</span>.</p>\n</header>\n<main>\n";
  write(text_);
}

void HtmlOutput::write(const std::string& html) { sink_.write(html); }

// Does nothing while a problem is open, so several events may call it and the first one sets the
// title. With an alignment read first, the empty title span_begins() passes later has no effect.
void HtmlOutput::open_problem(const Word& problem_no, const std::string& title) {
  if (problem_) return;
  begun_problem_.reset();
  HtmlOpenProblem& p = problem_.emplace();
  // Anchors count the sections opened, not the problem numbers, so two problems with the same
  // number still get different anchors, such as p1 and p2.
  p.anchor = "p" + std::to_string(++problems_opened_);
  // The label is escaped here, once; the heading and the table of contents both use it as it
  // stands.
  p.label = "Problem " + xml_text(trim(problem_no.str()));
  if (!title.empty()) p.label += " &#8212; " + xml_text(title);
  write("<section class=\"problem\" id=\"" + p.anchor + "\">\n<h2>" + p.label + "</h2>\n");
}

// The summary copies the problem's error, label and links into the contents here, so they must be
// set before this call. With no problem open it does nothing.
void HtmlOutput::close_problem() {
  if (!problem_) return;
  summary_.problem_closed(*problem_);
  problem_.reset();
  write("</section>\n");
}

void HtmlOutput::alignment_read(const AlignmentRead& event) {
  collector_.alignment_read(event);
  const TitleState& title = event.title;
  // The section must be open before the alignment is written. The problem before must have been
  // closed by problem_done(), or this alignment would land in its section.
  open_problem(title.problem_no, title.title_text());
  write("<div class=\"alignment\">\n<h3>Alignment</h3>\n" + alignment_html(event.model) + "</div>\n");
}

void HtmlOutput::span_begins(const SpanHeading& heading) {
  open_problem(heading.problem_no, "");
  // A collector still open means the last span never got its span_done(). Its points are written
  // as incomplete, with no error number, before begin() starts the new span.
  if (collector_.is_open()) write_span(true, 0);
  collector_.begin(heading);
}

void HtmlOutput::row(const RowEvent& event) { collector_.add(event); }

void HtmlOutput::span_done(const SpanDone&) {
  if (collector_.is_open()) write_span(false, 0);
}

// Needs an open problem, since it dereferences problem_; span_begins() sees to that before it
// starts the collector. An error_no of 0 means the span was cut short without a known error, and
// the sentence naming the error is left out.
void HtmlOutput::write_span(bool incomplete, int error_no) {
  SpanDrawing d = collector_.take();
  // Both marks are set before the drawing is made, because draw_span_svg() is handed the whole of
  // d.
  d.incomplete = incomplete;
  d.error_no = error_no;
  HtmlOpenProblem& problem = *problem_;
  // Spans and coordinate requests share one counter: the second of either kind in the third
  // problem section gets p3-s2. The table and the drawing's ids are built from this anchor.
  const std::string anchor = problem.anchor + "-s" + std::to_string(++problem.spans);
  const bool coordinates = d.heading.coordinate_request;
  // Only the first two characters of the word are taken as the identifier.
  const std::string span_id = xml_text(trim(std::string_view(d.heading.span_id.chars.data(), 2)));
  std::string label = std::string(coordinates ? "Coordinate request " : "Span ") + span_id;
  const std::string title = words_text(d.heading.span_title.data(), d.heading.span_title.size());
  if (!title.empty()) label += " &#8212; " + xml_text(title);
  if (!problem.links.empty()) problem.links += " &#183; ";
  problem.links += "<a href=\"#" + anchor + "\">" + (coordinates ? "Coordinates " : "Span ") + span_id + "</a>";
  // An incomplete span counts too, with the points it reached.
  summary_.span_written(coordinates, static_cast<long>(d.points.size()));

  text_ = "<section class=\"span\" id=\"" + anchor + "\">\n<h3>" + label + "</h3>\n";
  if (incomplete) {
    text_ += "<p class=\"mark-incomplete\">INCOMPLETE";
    if (error_no != 0) text_ += " &#8212; the problem ended with error " + std::to_string(error_no);
    text_ += ": these are the points computed before it.</p>\n";
  }
  // The drawings on the left (the plan, the profile under it), the table beside them.
  text_ += "<div class=\"span-body\">\n<div class=\"drawings\">\n<figure class=\"plan\">\n";
  text_ += inline_drawing(draw_span_svg(d, d.heading.problem_no.str()), anchor);
  text_ +=
      "<figcaption>Plan, north up, to scale. Hover over a point or a row to find the other.</figcaption>\n"
      "</figure>\n";
  // The profile is drawn along longitudinal lines, so coordinate requests have none. An empty
  // drawing leaves out the whole figure, caption included.
  if (!coordinates) {
    const std::string profile = draw_profile_svg(d.points);
    if (!profile.empty()) {
      text_ += "<figure class=\"profile\">\n" + profile +
               "<figcaption>Profile: finished elevation of each longitudinal line against station.</figcaption>\n"
               "</figure>\n";
    }
  }
  text_ += "</div>\n<div class=\"pts-wrap\">\n";
  // The drawings must be sent before the table is begun: write_points_table() assigns to text_ and
  // would discard them.
  write(text_);
  text_.clear();
  write_points_table(d, anchor);
  // The table writer leaves text_ empty on each of its ways out, so these closing tags are the
  // only thing sent by the write below.
  text_ += "</div>\n</div>\n";
  text_ += "</section>\n";
  write(text_);
}

// Writes one of three forms: a bare caption when there are no points, a flat list for a coordinate
// request, or rows grouped by line for a span. Each ends with text_ written out and cleared, which
// write_span() relies on.
void HtmlOutput::write_points_table(const SpanDrawing& d, const std::string& anchor) {
  std::string& out = text_;
  out = "<table class=\"pts\" id=\"" + anchor + "-table\" data-problem=\"" +
        xml_text(trim(d.heading.problem_no.str())) + "\" data-span=\"" +
        xml_text(trim(std::string_view(d.heading.span_id.chars.data(), 2))) + "\">\n";
  if (d.points.empty()) {
    out += "<caption>No points computed</caption>\n</table>\n";
    write(out);
    out.clear();
    return;
  }
  if (d.heading.coordinate_request) {
    out +=
        "<caption>Coordinate points</caption>\n<thead><tr><th>Point</th><th>Label</th><th>Station</th>"
        "<th>Elevation</th><th title=\"outside the cross-section\">Out</th><th>DT TO ML</th><th>X</th><th>Y</th>"
        "<th>Remarks</th></tr></thead>\n<tbody>\n";
    // Coordinate points stay in the order they were collected; only the rows of a span are sorted.
    for (const ResultRecord& p : d.points) {
      const PrintedPoint v = printed_point(p);
      // A coordinate row is keyed by its point number alone, which the script tests before
      // data-line and data-on. The tabindex lets the row take keyboard focus, so the script's
      // focus handler can mark its point.
      out += "<tr class=\"cp\" tabindex=\"0\" data-point=\"" + std::to_string(p.point_no) + "\">";
      text_cell(out, transverse_line_name(p));
      text_cell(out, trim_right(p.type));
      station_cell(out, p.station_ft, v.station_ft);
      number_cell(out, v.elevation_ft);
      out += "<td>" + v.outside_section + "</td>";
      number_cell(out, v.offset_ft);
      number_cell(out, v.x_ft);
      number_cell(out, v.y_ft);
      text_cell(out, trim_right(p.remarks));
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
    write(out);
    out.clear();
    return;
  }
  out +=
      "<caption>Points by longitudinal line, in order along the line</caption>\n<thead><tr><th>On</th>"
      "<th>Station</th><th>Elevation</th><th title=\"outside the cross-section\">Out</th><th>DT TO ML</th>"
      "<th>DT TO BT</th><th>DT TO PP</th><th>Angle, &#176;</th><th>X</th><th>Y</th><th>Type</th>"
      "<th>Remarks</th></tr></thead>\n";
  // The map puts the lines in ascending order of number. It holds pointers into d.points, which
  // must not change while they are in use.
  std::map<int, std::vector<const ResultRecord*>> by_line;
  for (const ResultRecord& p : d.points) by_line[p.line_no].push_back(&p);
  for (auto& [line_no, points] : by_line) {
    // A stable sort keeps points with equal keys in the order they were collected, so the table
    // does not vary between equal runs.
    std::stable_sort(points.begin(), points.end(), [](const ResultRecord* a, const ResultRecord* b) {
      return along_line_key(*a) < along_line_key(*b);
    });
    std::string remarks;
    if (d.lines_known && line_no >= 1 && line_no <= kMaxLines) {
      const LongLine& line = d.lines[static_cast<std::size_t>(line_no - 1)];
      remarks = line_remarks_text(line);
    }
    // A line is in the map only because a point was added to it, so front() exists.
    const std::string type = trim(points.front()->line_type.str());
    // Each line has its own table body. The colspan of 12 equals the number of column headings, so
    // a new column means changing the headings, the cells and this number together.
    out += "<tbody data-line=\"" + std::to_string(line_no) + "\" data-line-type=\"" + xml_text(type) +
           "\">\n<tr class=\"line-head\"><th colspan=\"12\">Line " + std::to_string(line_no) +
           (type.empty() ? "" : " &#183; " + xml_text(type)) + (remarks.empty() ? "" : " &#183; " + xml_text(remarks)) +
           "</th></tr>\n";
    for (const ResultRecord* p : points) {
      const PrintedPoint v = printed_point(*p);
      // One on_name() can occur under several lines, so a row needs data-line as well to match the
      // right point.
      out +=
          "<tr tabindex=\"0\" data-line=\"" + std::to_string(line_no) + "\" data-on=\"" + xml_text(on_name(*p)) + "\">";
      text_cell(out, transverse_line_name(*p));
      station_cell(out, p->station_ft, v.station_ft);
      number_cell(out, v.elevation_ft);
      out += "<td>" + v.outside_section + "</td>";
      number_cell(out, v.offset_ft);
      number_cell(out, v.dist_back_ft);
      number_cell(out, v.dist_prev_ft);
      number_cell(out, v.angle_deg);
      number_cell(out, v.x_ft);
      number_cell(out, v.y_ft);
      text_cell(out, trim_right(p->type));
      text_cell(out, trim_right(p->remarks));
      out += "</tr>\n";
    }
    out += "</tbody>\n";
    // A span of many lines is written a line at a time.
    write(out);
    out.clear();
  }
  out += "</table>\n";
  write(out);
  out.clear();
}

void HtmlOutput::problem_done(const ProblemDone& event) {
  const Word& problem_no = event.problem_no;
  const ProblemFailure* failure = event.failure;
  // A problem that failed before its alignment was read has only its title card to name it.
  open_problem(problem_no, begun_problem_ ? plain_characters(begun_problem_->title) : std::string());
  // The open span comes before the failure block, so the reader sees the points reached and then
  // the error that ended them.
  if (collector_.is_open()) write_span(true, failure != nullptr ? failure->error_no : 0);
  if (failure != nullptr) {
    summary_.problem_failed();
    // Must be set before close_problem(): a number other than 0 makes the contents link to the
    // block that write_failure() writes.
    problem_->error_no = failure->error_no;
    write_failure(problem_no, *failure);
  }
  close_problem();
  // Cleared only now, because write_failure() looks up the card at fault among them.
  cards_.clear();
}

// Needs an open problem for its anchor. The explain line is written in any case; the punched card
// and the named deck's lines follow only when they can be found.
void HtmlOutput::write_failure(const Word& problem_no, const ProblemFailure& failure) {
  std::string line = explain_line(run_.card_file, problem_no, failure);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  text_ = "<div class=\"failure\" id=\"" + problem_->anchor + "-error\">\n<h3>Error " +
          std::to_string(failure.error_no) + "</h3>\n<pre class=\"explain\">" + xml_text(line) + "</pre>\n";
  if (const CardTrace* card = cards_.at_line(failure.card_line)) {
    text_ += "<p>The card at fault, line " + std::to_string(failure.card_line) +
             " of the card file, as punched (hover over a field for its name and value):</p>\n" +
             punched_card_html(*card);
  }
  if (run_.named) {
    const std::string lines = run_.named->lines_of_card(failure.card_line);
    if (!lines.empty()) {
      text_ += "<p>As written in " + xml_text(run_.card_file) + ", from line " +
               std::to_string(run_.named->first_line_of_card(failure.card_line)) + ":</p>\n<pre class=\"toml\">";
      // Each line escaped on its own: the line breaks are the text's own.
      for (std::size_t from = 0; from < lines.size();) {
        // For "a\nb\n" the passes write "a" and "b", then from is 4, the size, and the loop ends
        // with no blank line added. A last line without a break gets one.
        const std::size_t end = lines.find('\n', from);
        const std::size_t stop = end == std::string::npos ? lines.size() : end;
        text_ += xml_text(std::string_view(lines).substr(from, stop - from)) + "\n";
        from = stop + 1;
      }
      text_ += "</pre>\n";
    }
  }
  text_ += "</div>\n";
  write(text_);
}

void HtmlOutput::card_read(const CardTrace& card) {
  if (card.format != nullptr && card.format->kind == CardKind::first_title) {
    // A problem begins; the page opens its section at its first event, or
    // at the end of a run stopped before any.
    Word problem_no;
    // The problem number is in columns 5 to 8, indexes 4 to 7. A card of 6 characters fills only
    // the first two and leaves the others as Word set them.
    for (std::size_t k = 0; k < 4 && 4 + k < card.text.size(); ++k) problem_no.chars[k] = card.text[4 + k];
    // The title starts at index 8, so a card of 8 characters or fewer has an empty one.
    begun_problem_ = BegunProblem{problem_no, card.text.size() > 8 ? trim(card.text.substr(8)) : std::string()};
  }
  cards_.card_read(card);
}

void HtmlOutput::run_stopped(const RunStopped& event) {
  // A file that could not be written is no card at fault: the page says nothing of it.
  if (!event.card) return;
  // Only kept here. finish() writes it after any span still open, so the page follows the order in
  // which things happened.
  stop_message_ = event.card->message;
  stop_place_ = event.card->place;
  stop_error_no_ = event.error_no;
}

// Needs stop_message_ to hold a value, which finish() tests. The id run-stopped is the target of
// the summary's links.
void HtmlOutput::write_stop() {
  // The diagnostic's lines, each as a line of its own.
  text_ = "<div class=\"failure\" id=\"run-stopped\">\n<h3>The run stopped</h3>\n<pre class=\"explain\">";
  std::string_view message = *stop_message_;
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  // Breaks go between lines only: "a\nb" gives a, a break, b. An empty message passes once and
  // adds nothing.
  for (std::size_t from = 0;;) {
    const std::size_t end = message.find('\n', from);
    append_xml_text(text_, message.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from),
                    XmlText::escaped);
    if (end == std::string_view::npos) break;
    text_ += '\n';
    from = end + 1;
  }
  text_ += "</pre>\n";
  // A card that was kept is shown whole with the faulty columns marked. Otherwise the field alone
  // is shown, and with no column above 0 the message stands by itself.
  if (const CardTrace* card = cards_.at_line(stop_place_.line)) {
    text_ += "<p>The card, line " + std::to_string(stop_place_.line) + " of the card file, as punched:</p>\n" +
             punched_card_html(*card, {stop_place_.first_column, stop_place_.last_column});
  } else if (stop_place_.first_column > 0) {
    // The card was not read to its end: its field as punched.
    text_ += "<p>Line " + std::to_string(stop_place_.line) + ", columns " + std::to_string(stop_place_.first_column) +
             "-" + std::to_string(stop_place_.last_column) + " (" + xml_text(stop_place_.what) + ") hold:</p>\n" +
             "<pre class=\"card\"><span class=\"fault\">" + xml_text(plain_characters(stop_place_.field_text)) +
             "</span></pre>\n";
  }
  text_ += "</div>\n";
  write(text_);
}

void HtmlOutput::finish() {
  // A second call must not write the end of the page again.
  if (finished_) return;
  finished_ = true;
  if (collector_.is_open()) write_span(true, 0);
  if (stop_message_ && !problem_ && begun_problem_) {
    open_problem(begun_problem_->problem_no, plain_characters(begun_problem_->title));
  }
  if (stop_message_ && problem_) {
    // The problem being run when the run stopped ended in that error.
    summary_.problem_failed();
    problem_->error_no = stop_error_no_;
    // Makes the contents link to the run-stopped block, since no error block is written for this
    // problem here.
    problem_->stopped_run = true;
  }
  // Comes before close_problem(), so the block falls inside the section of the problem that was
  // running, if there was one.
  if (stop_message_) write_stop();
  // Read now because close_problem() empties problem_.
  const bool stopped_problem = problem_ && problem_->stopped_run;
  close_problem();
  write("</main>\n");
  // The summary follows close_problem(), which adds the last problem to the counts and the
  // contents.
  write(summary_.html(HtmlRunEnd{stop_message_.has_value(), stopped_problem}));
  text_ = "<script>";
  // The script looks up its elements as soon as it runs, so it has to come after them in the page.
  text_ += kPageScript;
  text_ += "</script>\n</body>\n</html>\n";
  write(text_);
  sink_.finish();
}

}  // namespace deckgeom
