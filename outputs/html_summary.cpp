/*
 * Gathers counts and a ready-made HTML list while the page is written, then renders both as the
 * closing section. The page reports each span and failure as it occurs and each problem when it
 * closes, so html() is right only after the last problem has closed.
 */
#include "outputs/html_summary.hpp"

namespace deckgeom {
namespace {

std::string plural(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void HtmlSummary::span_written(bool coordinate_request, long points) {
  if (coordinate_request) {
    ++coordinate_requests_;
  } else {
    ++spans_;
  }
  points_ += points;
}

// The label and links arrive as finished HTML and are not escaped again.
void HtmlSummary::problem_closed(const HtmlOpenProblem& p) {
  contents_ += "<li><a href=\"#" + p.anchor + "\">" + p.label + "</a>";
  // Tested first because such a problem has an error number as well, but its message is in the
  // block of the stopped run.
  if (p.stopped_run) {
    contents_ += " &#8212; <a href=\"#run-stopped\">error " + std::to_string(p.error_no) + ", the run stopped</a>";
  } else if (p.error_no != 0) {
    contents_ += " &#8212; <a href=\"#" + p.anchor + "-error\">error " + std::to_string(p.error_no) + "</a>";
  }
  if (!p.links.empty()) contents_ += "<br>" + p.links;
  contents_ += "</li>\n";
  ++problems_;
}

std::string HtmlSummary::html(HtmlRunEnd end) const {
  std::string out = "<section id=\"summary\">\n<h2>Summary</h2>\n<table class=\"counts\"><tbody>\n";
  const auto count = [&](const char* name, long value, const char* id) {
    out += "<tr><th>" + std::string(name) + "</th><td class=\"n\" id=\"count-" + id + "\">" + std::to_string(value) +
           "</td></tr>\n";
  };
  count("Problems", problems_, "problems");
  count("Spans", spans_, "spans");
  count("Coordinate requests", coordinate_requests_, "coordinate-requests");
  count("Points computed", points_, "points");
  count("Problems that ended in an error", failed_, "failed");
  out += "</tbody></table>\n";
  if (failed_ == 0 && !end.stopped) {
    out += "<p>Every problem ran to its end.</p>\n";
  } else {
    out += "<p>";
    // A problem that was running at the stop is in failed_ too, but is told in the next sentence:
    // 3 failed with one stopped gives 2 here, and 1 gives 0 and no sentence.
    const int error_lines = failed_ - (end.stopped_problem ? 1 : 0);
    if (error_lines > 0)
      out += plural(error_lines, "problem", "problems") + " ended with an error line in the report. ";
    if (end.stopped) {
      out += "The run <a href=\"#run-stopped\">stopped</a> at a card it could not read";
      out += end.stopped_problem ? ", ending the problem it was running." : ".";
    }
    out += "</p>\n";
  }
  out += "<nav class=\"toc\">\n<h2>Contents</h2>\n";
  if (contents_.empty()) {
    out += "<p>No problem was run.</p>\n";
  } else {
    out += "<ol>\n" + contents_ + "</ol>\n";
  }
  out += "</nav>\n</section>\n";
  return out;
}

}  // namespace deckgeom
