/*
 * Gives a diagnostic its fixed form, the exit status number before the message: "deckgeom: error
 * 74: ..." for status 74.
 */
#include "driver/diagnostic.hpp"

namespace deckgeom {

std::string error_text(ExitStatus status, std::string_view message) {
  std::string text = "error " + std::to_string(exit_code(status)) + ": ";
  text += message;
  return text;
}

void diagnose(Console& errors, ExitStatus status, std::string_view message) {
  errors.write("deckgeom: " + error_text(status, message) + "\n");
}

}  // namespace deckgeom
