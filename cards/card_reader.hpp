// Reading cards: one line of the card file read against a card layout, each
// field converted by the fixed-column rules of our decks (blanks ignored in
// numeric fields, implied decimals, the comma that ends a numeric field).
// A field that does not convert, or the end of the card file where a card is
// required, is a FatalCardError.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cards/card_formats.hpp"
#include "cards/card_trace.hpp"
#include "cards/edit_layout.hpp"
#include "cards/fatal_error.hpp"
#include "cards/line_source.hpp"
#include "cards/word.hpp"

namespace deckgeom {

// The values of one card, in the order of the layout's field items.
class CardValues {
 public:
  using Value = std::variant<Word, std::int32_t, double>;

  Word word(std::size_t i) const { return std::get<Word>(values_.at(i)); }
  std::int32_t integer(std::size_t i) const { return std::get<std::int32_t>(values_.at(i)); }
  double real(std::size_t i) const { return std::get<double>(values_.at(i)); }
  std::size_t size() const { return values_.size(); }

  std::vector<Value> values_;
};

enum class EndOfCards { not_allowed, allowed };

// Conversion of one numeric field's characters (the comma already cut off).
// Return nullopt when the characters break the rules.
std::optional<std::int32_t> convert_integer_field(std::string_view field);
std::optional<double> convert_real_field(std::string_view field, int implied_decimals);

class CardReader {
 public:
  // `display_path` names the card file in fatal diagnostics (its full path).
  CardReader(LineSource& source, std::string display_path) : source_(source), display_path_(std::move(display_path)) {}

  // Reads the next card. Returns nullopt only at the end of the card file with
  // EndOfCards::allowed; every other failure throws FatalCardError.
  std::optional<CardValues> read(const EditLayout& layout, EndOfCards end);
  // The same for a card of a known format: a field that does not convert is
  // told by its columns and name, and the watcher (if any) sees the card.
  std::optional<CardValues> read(const CardFormat& format, EndOfCards end);

  // Says why a card of another kind stands where the expected card belongs,
  // given the line of that card and the kind its column 1 names:
  // "span 01 announces 4 T-lines; line 19 is a span header card (8)".
  using MisplacedCause = std::function<std::string(long line, const CardFormat& found, char code)>;

  // What the deck is expected to hold next ("the T-line card 4 of span 02"),
  // for the diagnostic when the deck ends instead, and for the one when a
  // field does not convert because column 1 holds another kind's code: then
  // `misplaced` tells the cause, or when none is given "line 4 holds a grade
  // card (4) where <what> is expected". Cleared by every read.
  void expect(std::string what, MisplacedCause misplaced = {}) {
    expected_ = std::move(what);
    misplaced_ = std::move(misplaced);
  }
  // Told of every card read with a known format; none when null.
  void set_watcher(CardWatcher* watcher) { watcher_ = watcher; }

  // Line number (from 1) of the card read last; 0 before the first read.
  long line_number() const { return line_number_; }

  // After a FatalCardError for a field that did not convert: whether
  // column 1 of the card at fault holds `code` (false after any other read).
  bool stopped_at(char code) const { return failed_ && !line_.empty() && line_.front() == code; }
  // When stopped_at(code): the next read takes the card at fault once more,
  // as the card it is (a problem's first title card read where a T-line
  // card was due begins that problem), and true. False, and nothing
  // changes, otherwise.
  bool read_again_if(char code);

 private:
  std::optional<CardValues> read_card(const EditLayout& layout, const CardFormat* format, EndOfCards end);

  // A numeric field of the card being read that does not convert.
  struct FieldFault {
    std::size_t field = 0;  // of the layout's fields, from 0
    int first_column = 0;   // as read, from 1
    int last_column = 0;
    std::string_view text;  // up to a comma
    bool comma = false;     // a comma ended it
    int comma_column = 0;   // the first comma that ended an earlier field, from 1; 0: none
    std::size_t comma_field = 0;
  };
  // Tells in `place` the cause the card shows beyond the field, if any: a
  // card of another kind, a tab, a comma that moved the field.
  void tell_cause(CardPlace& place, const CardFormat* format, const FieldFault& fault, const std::string& expected,
                  const MisplacedCause& misplaced) const;

  LineSource& source_;
  std::string display_path_;
  std::string line_;
  long line_number_ = 0;
  std::string expected_;
  MisplacedCause misplaced_;
  bool failed_ = false;      // the card read last has a field that did not convert
  bool read_again_ = false;  // the next read takes the card read last again
  CardWatcher* watcher_ = nullptr;
  // The trace of the card being read, kept from card to card so that its
  // strings keep their room: a long deck (or a long run of lines passed
  // over) is traced without an allocation per card.
  CardTrace trace_;
};

}  // namespace deckgeom
