// Fuzz target: arbitrary bytes as the characters of numeric card fields and as
// whole cards read against a few card layouts. Conversion either yields a
// value or refuses the field; it must never crash, overflow or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cards/card_reader.hpp"
#include "cards/edit_layout.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"

namespace {

using namespace deckgeom;

// Layouts shaped like the cards of a deck: words, integers, reals with and
// without implied decimals, skips and column moves.
const EditLayout layouts[] = {
    EditLayout("A1 3F10.4 F3.0 F2.0 F4.2 F10.4"),
    EditLayout("A4 I3 2X 10A4"),
    EditLayout("I5 F10.0 T20 F8.3 I2"),
    EditLayout("A1 T2 I1 F12.6 3X F12.6 I10"),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // First byte chooses the implied decimals and the layout; the rest is the text.
  const int implied_decimals = data[0] % 12;
  const std::size_t layout_index = (data[0] / 12) % std::size(layouts);
  const std::string_view field(reinterpret_cast<const char*>(data + 1), size - 1);

  (void)convert_integer_field(field);
  (void)convert_real_field(field, implied_decimals);

  StringLineSource source{std::string(field)};
  CardReader cards(source, "/fuzz/fields.cards");
  try {
    while (cards.read(layouts[layout_index], EndOfCards::allowed)) {
    }
  } catch (const FatalCardError&) {
    // A field that does not convert ends the run: a normal outcome.
  }
  return 0;
}
