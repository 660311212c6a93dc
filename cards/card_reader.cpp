#include "cards/card_reader.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "cards/fatal_error.hpp"
#include "cards/printable.hpp"

namespace deckgeom {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

std::string without_blanks(std::string_view field) {
  std::string s;
  s.reserve(field.size());
  for (char c : field) {
    if (c != ' ') s += c;
  }
  return s;
}

// Whether decimal text as convert_real_field builds it ([sign] digits "."
// digits, then "e" and a signed exponent or nothing), not zero, stands for a
// magnitude below 1: the power of ten of its first significant digit,
// counted from the point and moved by the exponent, is negative.
bool below_one(std::string_view number) {
  const std::size_t exponent_at = std::min(number.find('e'), number.size());
  const std::size_t point = number.find('.');
  const std::size_t lead = number.substr(0, exponent_at).find_first_of("123456789");
  if (lead == std::string_view::npos) return true;  // zero
  long long power = lead < point ? static_cast<long long>(point - lead) - 1 : -static_cast<long long>(lead - point);
  if (exponent_at < number.size()) {
    // Held at a trillion: beyond any text's length the exponent alone
    // decides, and the sum cannot overflow.
    constexpr long long kExponentCap = 1'000'000'000'000;
    std::size_t k = exponent_at + 1;
    const bool negative = number[k] == '-';
    if (is_sign(number[k])) ++k;
    long long exponent = 0;
    for (; k < number.size(); ++k) exponent = std::min(exponent * 10 + (number[k] - '0'), kExponentCap);
    power += negative ? -exponent : exponent;
  }
  return power < 0;
}

}  // namespace

std::optional<std::int32_t> convert_integer_field(std::string_view field) {
  const std::string s = without_blanks(field);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && is_sign(s[pos])) negative = s[pos++] == '-';
  std::int64_t value = 0;
  for (; pos < s.size(); ++pos) {
    if (!is_digit(s[pos])) return std::nullopt;
    value = value * 10 + (s[pos] - '0');
    // Beyond the 32-bit range ends the run like any other bad field.
    if (value > std::int64_t{2147483648}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> convert_real_field(std::string_view field, int implied_decimals) {
  const std::string s = without_blanks(field);
  if (s.empty()) return 0.0;
  std::size_t pos = 0;
  std::string number;  // rebuilt as plain decimal text: [sign] digits "." digits ["e" exponent]
  if (is_sign(s[pos])) number += s[pos++];
  std::string digits;
  bool point = false;
  std::size_t digits_after_point = 0;
  for (; pos < s.size(); ++pos) {
    char c = s[pos];
    if (is_digit(c)) {
      digits += c;
      if (point) ++digits_after_point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Optional exponent: E or D (either case) and a signed integer, or a sign
  // straight after the mantissa.
  std::string exponent;
  if (pos < s.size()) {
    char c = s[pos];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++pos;
      if (pos < s.size() && is_sign(s[pos])) exponent += s[pos++];
    } else if (is_sign(c)) {
      exponent += s[pos++];
    } else {
      return std::nullopt;
    }
    std::size_t exponent_digits = 0;
    for (; pos < s.size() && is_digit(s[pos]); ++pos, ++exponent_digits) exponent += s[pos];
    if (exponent_digits == 0 || pos != s.size()) return std::nullopt;
    if (digits.empty()) return std::nullopt;
  }
  if (digits.empty()) return 0.0;  // a sign or a point alone reads zero

  if (point) {
    // The point stands as written; the implied decimals are ignored.
    const std::size_t whole = digits.size() - digits_after_point;
    number += digits.substr(0, whole);
    number += '.';
    number += digits.substr(whole);
  } else if (static_cast<std::size_t>(implied_decimals) >= digits.size()) {
    number += "0.";
    number.append(static_cast<std::size_t>(implied_decimals) - digits.size(), '0');
    number += digits;
  } else {
    const std::size_t whole = digits.size() - static_cast<std::size_t>(implied_decimals);
    number += digits.substr(0, whole);
    number += '.';
    number += digits.substr(whole);
  }
  if (!exponent.empty()) {
    number += 'e';
    number += exponent;
  }
  // from_chars reads the text the same in every locale and rounds it
  // correctly, so 12345 with four implied decimals is exactly the double
  // nearest 1.2345. It takes no plus sign.
  const char* first = number.data();
  const char* const last = number.data() + number.size();
  if (*first == '+') ++first;
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (end != last) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too small for a double the value reads as a zero of its sign; too
    // large it has no usable value.
    if (!below_one(number)) return std::nullopt;
    return number[0] == '-' ? -0.0 : 0.0;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::optional<CardValues> CardReader::read(const EditLayout& layout, EndOfCards end) {
  return read_card(layout, nullptr, end);
}

std::optional<CardValues> CardReader::read(const CardFormat& format, EndOfCards end) {
  return read_card(format.layout, &format, end);
}

bool CardReader::read_again_if(char code) {
  if (!stopped_at(code)) return false;
  read_again_ = true;
  return true;
}

void CardReader::tell_cause(CardPlace& place, const CardFormat* format, const FieldFault& fault,
                            const std::string& expected, const MisplacedCause& misplaced) const {
  const auto field_name = [&](std::size_t field) {
    return format != nullptr ? format->field_name(field) : "field " + std::to_string(field + 1);
  };
  const auto columns = [](int first, int last) {
    return "columns " + std::to_string(first) + "-" + std::to_string(last);
  };
  // The cause at one column of the card.
  const auto at_column = [&](std::size_t at, std::string what, std::string cause) {
    place.first_column = static_cast<int>(at) + 1;
    place.last_column = place.first_column;
    place.field_text = line_.substr(at, 1);
    place.what = std::move(what);
    place.cause = std::move(cause);
  };
  // A card of another kind where one was expected: the deck lacks a card,
  // has one too many, or two of its cards are swapped. Said only where the
  // phase reading the card has told what it expects.
  if (format != nullptr && !expected.empty() && !line_.empty() && format->code.size() == 1 &&
      line_.front() != format->code.front()) {
    if (const CardFormat* found = card_format_of_code(line_.front()); found != nullptr && found != format) {
      at_column(0, format->field_name(0),
                misplaced ? misplaced(line_number_, *found, line_.front())
                          : "line " + std::to_string(line_number_) + " holds " + found->a_name() + " (" +
                                line_.front() + ") where " + expected + " is expected");
      return;
    }
  }
  // A tab up to the field's end: a card's columns are counted one per
  // character, and an editor that shows the tab as blanks shows the fields
  // where they are not.
  const std::size_t tab = line_.find('\t');
  if (tab != std::string::npos && tab < static_cast<std::size_t>(fault.last_column)) {
    at_column(tab, field_name(fault.field),
              "column " + std::to_string(tab + 1) + " holds a tab, where a card has blanks; " +
                  columns(fault.first_column, fault.last_column) + " (" + field_name(fault.field) +
                  ") do not hold a number");
    return;
  }
  // A comma ends its numeric field and the next field starts right after
  // it: a decimal comma moves every later field, and the field that then
  // fails to convert is not where the mistake is.
  if (fault.comma_column > 0 && !fault.comma) {
    at_column(static_cast<std::size_t>(fault.comma_column - 1), field_name(fault.comma_field),
              "column " + std::to_string(fault.comma_column) + " holds a comma, which ends " +
                  field_name(fault.comma_field) + " there and moves every later field; " +
                  columns(fault.first_column, fault.last_column) + " (" + field_name(fault.field) + ") then hold \"" +
                  plain_characters(std::string(fault.text)) + "\", which is not a number");
  }
}

std::optional<CardValues> CardReader::read_card(const EditLayout& layout, const CardFormat* format, EndOfCards end) {
  std::string expected = std::move(expected_);
  expected_.clear();
  const MisplacedCause misplaced = std::move(misplaced_);
  misplaced_ = nullptr;
  failed_ = false;
  if (read_again_) {
    read_again_ = false;  // the card read last, at its own line
  } else {
    if (!source_.next_line(line_)) {
      if (end == EndOfCards::allowed) return std::nullopt;
      if (expected.empty() && format != nullptr) expected = "a " + std::string(format->name);
      throw FatalCardError(ExitStatus::end_of_file,
                           "end-of-file during read, unit " + std::to_string(card_unit) + ", file " + display_path_,
                           CardPlace{line_number_ + 1, 0, 0, {}, expected});
    }
    ++line_number_;
  }
  CardValues card;
  card.values_.reserve(static_cast<std::size_t>(layout.field_count()));
  CardTrace& trace = trace_;
  std::size_t traced = 0;  // fields of `trace` filled for this card
  const bool tracing = watcher_ != nullptr;
  std::size_t column = 0;  // 0-based position of the next item
  // Columns past the end of the line read as blanks.
  auto field_text = [&](int width) {
    std::string_view rest;
    if (column < line_.size()) rest = std::string_view(line_).substr(column);
    return rest.substr(0, std::min(rest.size(), static_cast<std::size_t>(width)));
  };
  auto trace_field = [&](std::string_view text, int width, bool comma) {
    if (!tracing) return;
    if (traced == trace.fields.size()) trace.fields.emplace_back();
    FieldTrace& field = trace.fields[traced++];
    field.first_column = static_cast<int>(column) + 1;
    field.last_column = static_cast<int>(column) + width;
    field.text.assign(text);
    field.text.resize(static_cast<std::size_t>(comma ? text.size() : static_cast<std::size_t>(width)), ' ');
    field.comma = comma;
  };
  std::size_t field_no = 0;
  int comma_column = 0;  // the first comma that ended a numeric field, from 1; 0: none
  std::size_t comma_field = 0;
  for (const EditItem& item : layout.items()) {
    switch (item.kind) {
      case EditKind::a: {
        std::string_view text = field_text(item.w);
        Word w;
        // A control byte in a title, a remark or a keyword (a form feed, a
        // carriage return, an escape sequence) would start a printer page or
        // reach a terminal from the report: it is kept as "?".
        for (std::size_t k = 0; k < text.size() && k < 4; ++k) w.chars[k] = printable_byte(text[k]);
        card.values_.emplace_back(w);
        trace_field(text, item.w, false);
        column += static_cast<std::size_t>(item.w);
        ++field_no;
        break;
      }
      case EditKind::i:
      case EditKind::f: {
        std::string_view text = field_text(item.w);
        std::size_t width = static_cast<std::size_t>(item.w);
        bool comma = false;
        // A comma ends the field; the next item starts right after it.
        if (std::size_t at = text.find(','); at != std::string_view::npos) {
          text = text.substr(0, at);
          width = at + 1;
          comma = true;
        }
        bool ok = false;
        if (item.kind == EditKind::i) {
          if (auto v = convert_integer_field(text)) {
            card.values_.emplace_back(*v);
            ok = true;
          }
        } else if (auto v = convert_real_field(text, item.d)) {
          card.values_.emplace_back(*v);
          ok = true;
        }
        if (!ok) {
          failed_ = true;
          CardPlace place{line_number_, static_cast<int>(column) + 1, static_cast<int>(column + width),
                          std::string(text), format != nullptr ? format->field_name(field_no) : std::string()};
          const FieldFault fault{field_no, place.first_column, place.last_column, text,
                                 comma,    comma_column,       comma_field};
          tell_cause(place, format, fault, expected, misplaced);
          throw FatalCardError(ExitStatus::conversion,
                               "input conversion error, unit " + std::to_string(card_unit) + ", file " + display_path_,
                               std::move(place));
        }
        if (comma && comma_column == 0) {
          comma_column = static_cast<int>(column + width);
          comma_field = field_no;
        }
        trace_field(text, static_cast<int>(width), comma);
        column += width;
        ++field_no;
        break;
      }
      case EditKind::x:
        column += static_cast<std::size_t>(item.w);
        break;
      case EditKind::t:
        column = static_cast<std::size_t>(item.w > 0 ? item.w - 1 : 0);
        break;
      case EditKind::literal:
      case EditKind::slash:
      case EditKind::dollar:
        break;  // not used in card layouts
    }
  }
  if (tracing) {
    trace.fields.resize(traced);
    trace.line = line_number_;
    trace.text.assign(line_);
    trace.format = format;
    watcher_->card_read(trace);
  }
  return card;
}

}  // namespace deckgeom
