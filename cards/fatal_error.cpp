/*
 * Words the place of a fatal card error for a diagnostic, taking the first wording its fields
 * support: end of deck, known cause, then columns.
 */
#include "cards/fatal_error.hpp"

namespace deckgeom {

std::string plain_characters(std::string text) {
  for (char& c : text) {
    // A byte above 127 is caught either way: negative where char is signed, above '~' where it is
    // unsigned.
    if (c < ' ' || c > '~') c = '?';
  }
  return text;
}

std::string place_message(const FatalCardError& e) {
  const CardPlace& place = e.place();
  if (place.line <= 0) return {};
  if (e.status() == ExitStatus::end_of_file) {
    if (place.line == 1) return "the card file is empty";
    return "the deck ends where " + (place.what.empty() ? std::string("a card") : place.what) + " is expected";
  }
  if (!place.cause.empty()) return place.cause;
  if (place.first_column <= 0) return {};
  std::string text = "columns " + std::to_string(place.first_column) + "-" + std::to_string(place.last_column);
  if (!place.what.empty()) text += " (" + place.what + ")";
  return text + " hold \"" + plain_characters(place.field_text) + "\", which is not a number";
}

}  // namespace deckgeom
