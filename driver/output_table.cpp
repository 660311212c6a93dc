/*
 * Maps each command-line output option to a function that builds the output and, where it writes a
 * single file, opens that file. Requests point at rows of the table: output_paths turns them into
 * paths to check, and open_outputs calls each row's opener in request order. Openers create files
 * only through the OutputFiles they are handed, so the same rows work on disk or in memory.
 */
#include "driver/output_table.hpp"

#include "outputs/card_listing.hpp"
#include "outputs/csv_output.hpp"
#include "outputs/dxf_output.hpp"
#include "outputs/explain_output.hpp"
#include "outputs/html_output.hpp"
#include "outputs/pnezd_output.hpp"
#include "outputs/svg_output.hpp"

namespace deckgeom {
namespace {

OpenedOutput open_svg(const OutputOpening& opening, const std::string& folder) {
  opening.files.make_directory(folder);
  // The callback below outlives this call, so it captures the OutputFiles object itself by
  // reference, not the opening, and keeps its own copy of the folder name. The OutputFiles must
  // outlive the output.
  OutputFiles& files = opening.files;
  OpenedOutput opened;
  opened.output = std::make_unique<SvgOutput>(
      [&files, folder](const std::string& name) { return files.open_output(folder + "/" + name); }, opening.mode);
  return opened;
}

constexpr OutputRow kOutputs[] = {
    {"--csv", OptionValue::file, "every computed point as a CSV table (RFC 4180, header row)",
     [](const OutputOpening& o, const std::string& path) { return output_with_file<CsvOutput>(o.files, path); }},
    {"--pnezd", OptionValue::file, "every computed point as a P,N,E,Z,D point file for CAD and survey import",
     [](const OutputOpening& o, const std::string& path) { return output_with_file<PnezdOutput>(o.files, path); }},
    {"--landxml", OptionValue::file,
     "every computed point as a LandXML 1.2 CgPoint, each problem's alignment and profile",
     [](const OutputOpening& o, const std::string& path) {
       return output_with_file<LandXmlOutput>(o.files, path, o.written);
     }},
    {"--svg", OptionValue::folder, "a plan drawing of each span and coordinate request, one SVG file each", open_svg},
    {"--dxf", OptionValue::file, "the plan of the whole run as a CAD drawing (DXF R12), with elevations",
     [](const OutputOpening& o, const std::string& path) {
       OpenedOutput opened;
       // The file is opened before the spool, so a refused path throws before any spool is made.
       opened.file = o.files.open_output(path);
       opened.output = std::make_unique<DxfOutput>(*opened.file, o.mode, o.files.open_spool(path));
       return opened;
     }},
    {"--html", OptionValue::file, "the whole run as one self-contained web page: plans, point tables, profiles, errors",
     [](const OutputOpening& o, const std::string& path) {
       return output_with_file<HtmlOutput>(o.files, path,
                                           HtmlRunInfo{o.card_name, o.stamp.date, o.stamp.time, o.named});
     }},
    {"--listing", OptionValue::file, "every card as read, each field with its columns, name and the value taken",
     [](const OutputOpening& o, const std::string& path) { return output_with_file<CardListing>(o.files, path); }},
    {"--explain", OptionValue::none, "one line on standard error, in plain words, for each problem ending in an error",
     [](const OutputOpening& o, const std::string&) {
       // The file stays null because the text goes to the errors console, which the caller owns.
       return OpenedOutput{nullptr, std::make_unique<ExplainOutput>(o.errors, o.card_name)};
     }},
};

}  // namespace

// The rows have static storage, so pointers to them stay valid for the whole run.
std::span<const OutputRow> output_table() { return kOutputs; }

std::vector<OutputPath> output_paths(std::span<const OutputRequest> requests) {
  std::vector<OutputPath> paths;
  for (const OutputRequest& r : requests) {
    // The result can be shorter than the requests, so indexes need not match: --explain followed
    // by --csv run.csv gives one path, at index 0.
    if (r.row->value == OptionValue::none) continue;
    paths.push_back(
        OutputPath{r.row->flag, r.value, r.row->value == OptionValue::folder ? OutputKind::folder : OutputKind::file});
  }
  return paths;
}

std::vector<OpenedOutput> open_outputs(std::span<const OutputRequest> requests, const OutputOpening& opening) {
  std::vector<OpenedOutput> opened;
  opened.reserve(requests.size());
  // Each request must have its row set, as the default null is not checked. If an opener throws,
  // the outputs opened before it are destroyed with the vector.
  for (const OutputRequest& r : requests) opened.push_back(r.row->open(opening, r.value));
  return opened;
}

}  // namespace deckgeom
