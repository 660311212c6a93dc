// --svg: a plan drawing of each span and each coordinate request, one SVG
// file each, north up and to scale.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cards/report_writer.hpp"
#include "driver/run_observer.hpp"

namespace deckgeom {

class SvgOutput : public RunObserver {
 public:
  // Opens the file of one drawing by its file name (no folder).
  using OpenFile = std::function<std::unique_ptr<ByteSink>(const std::string& file_name)>;
  explicit SvgOutput(OpenFile open_file);
  // Writes a drawing still open (a run stopped by a fatal card error).
  void finish();

 private:
  OpenFile open_file_;
};

}  // namespace deckgeom
