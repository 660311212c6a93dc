/*
 * Sorts the lines of a deck into cards with a state machine. walk_deck feeds the lines in file
 * order to Walker::take, which picks a handler by next_; the handler adds one WalkedCard and sets
 * next_ for the line after. Handlers convert a line through read, which also compares the card
 * code where one is given, and then test the keywords and numbers that steer the walk. A failure
 * at either step ends in refuse, which keeps the line as text and passes over the rest of the
 * problem. Counts and words from a span header stay in the Walker until the span's last card is
 * done.
 */
#include "named/deck_walk.hpp"

#include <algorithm>
#include <array>

#include "cards/fatal_error.hpp"
#include "cards/keywords.hpp"
#include "cards/line_source.hpp"

namespace deckgeom {
namespace {

// Limits of the tables the program reads into.
constexpr int kLinesInSet = 30;
// Holds for SPAN requests only: a count of 20 goes on to the bents, 21 passes over the rest of the
// problem. The point cards of a COOR request have no such limit here.
constexpr int kTLinesInSpan = 20;
constexpr int kSuperelevationRows = 10;

// END is not in the list because long_line tests for it first: it closes the set instead of adding
// a line.
constexpr std::array kLineTypes{kw::crd, kw::arc, kw::rlg, kw::par, kw::pia,
                                kw::pib, kw::cor, kw::stp, kw::ctp, kw::cos};
constexpr std::array kBentTypes{kw::skew, kw::psta, kw::parl, kw::prev, kw::same};
constexpr std::array kTLineKinds{kw::skew, kw::angl, kw::parl, kw::cons, kw::ptpt};

template <std::size_t N>
bool one_of(const Word& w, const std::array<Word, N>& words) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

std::string quoted(const Word& w) {
  std::string s = w.str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return "\"" + plain_characters(s) + "\"";
}

class TraceCatcher : public CardWatcher {
 public:
  void card_read(const CardTrace& card) override { trace = card; }
  CardTrace trace;
};

// What the next line is taken to be. after_end is never left; passing_over lasts until a line with
// "*" or "9" in column 1.
enum class Next {
  run_start,
  problem_start,
  continuation,
  location,
  curves,
  profile_stations,
  grades,
  crown,
  superelevation,
  line,
  line_set_end,
  span_header,
  back_bent,
  ahead_bent,
  tline,
  ptpt_continuation,
  point,
  passing_over,
  after_end,
};

class Walker {
 public:
  std::vector<WalkedCard> cards;

  void take(const std::string& line) {
    switch (next_) {
      case Next::after_end:
        return push_plain(WalkKind::after_end, line);
      case Next::passing_over:
        if (!line.empty() && line[0] == '*') return start_problem(line);
        if (!line.empty() && line[0] == '9') return end_run(line);
        return push_plain(WalkKind::as_punched, line);
      // A "9" card is not looked for here: as the first line of a deck it is read as a title card
      // and refused for want of the "*".
      case Next::run_start:
        return start_problem(line);
      case Next::problem_start:
        if (!line.empty() && line[0] == '9') return end_run(line);
        return start_problem(line);
      case Next::continuation:
        return continuation(line);
      case Next::location:
        return simple(line, CardKind::location, kw::one, Next::curves);
      case Next::curves:
        return simple(line, CardKind::horizontal_curves, kw::two, Next::profile_stations);
      case Next::profile_stations:
        return simple(line, CardKind::profile_stations, kw::three, Next::grades);
      case Next::grades:
        return simple(line, CardKind::profile_grades, kw::four, Next::crown);
      case Next::crown:
        return crown(line);
      case Next::superelevation:
        return superelevation(line);
      case Next::line:
        return long_line(line);
      case Next::line_set_end:
        return line_set_end(line);
      case Next::span_header:
        return span_header(line);
      case Next::back_bent:
        return bent(line, false);
      case Next::ahead_bent:
        return bent(line, true);
      case Next::tline:
        return tline(line);
      case Next::ptpt_continuation:
        return ptpt_continuation(line);
      case Next::point:
        return point(line);
    }
  }

 private:
  Next next_ = Next::run_start;
  // Raised before the title card is read, so the first problem is 0 and a refused title card
  // already carries its own problem's number.
  int problem_ = -1;
  int row_ = 0;      // superelevation card, from 1
  int line_no_ = 0;  // longitudinal line card, from 1
  int count_ = 0;    // T-line or point cards of the span
  int at_ = 0;       // T-line or point card, from 1
  // The words of the latest span header, kept because end_of_span needs them only after the span's
  // other cards have been read.
  Word mode_, repeat_;
  Next span_cards_ = Next::tline;  // T-line cards, or point cards of a coordinate request

  void push_plain(WalkKind kind, const std::string& line) {
    WalkedCard c;
    c.kind = kind;
    c.problem = kind == WalkKind::after_end || kind == WalkKind::end_card ? -1 : problem_;
    c.text = line;
    if (kind == WalkKind::as_punched) c.reason = "passed over after the problem failed";
    cards.push_back(std::move(c));
  }

  void end_run(const std::string& line) {
    push_plain(WalkKind::end_card, line);
    next_ = Next::after_end;
  }

  // A card refused where `expected` stands: kept as punched, and the rest of
  // the problem passed over.
  void refuse(const std::string& line, CardKind expected, std::string reason, int field) {
    WalkedCard c;
    c.kind = WalkKind::as_punched;
    c.problem = problem_;
    c.text = line;
    c.reason = std::move(reason);
    c.expected = &card_format(expected);
    c.fault_field = field;
    cards.push_back(std::move(c));
    // No handler sets next_ after a refusal; doing so would undo this and read the following cards
    // as if the problem still stood.
    next_ = Next::passing_over;
  }

  // The card read with the format of `kind`; nullopt (and the card refused)
  // when a field does not convert or column 1 does not hold `code`.
  std::optional<CardValues> read(const std::string& line, CardKind kind, std::optional<Word> code,
                                 bool ahead_bent = false) {
    const CardFormat& format = card_format(kind);
    StringLineSource source(line + "\n");
    CardReader reader(source, "deck");
    TraceCatcher catcher;
    reader.set_watcher(&catcher);
    std::optional<CardValues> values;
    try {
      values = reader.read(format, EndOfCards::not_allowed);
    } catch (const FatalCardError& e) {
      // The error is matched to a field by its first column; -1 stays when no field of the format
      // starts there.
      int field = -1;
      for (std::size_t i = 0; i < static_cast<std::size_t>(format.layout.field_count()); ++i) {
        if (format.columns(i).first == e.place().first_column) field = static_cast<int>(i);
      }
      refuse(line, kind, place_message(e), field);
      // refuse builds a new record with the flag at false, so the bent's side has to be set on it
      // afterwards.
      cards.back().ahead_bent = ahead_bent;
      return std::nullopt;
    }
    // Compared only once all fields have converted, so a card with both a bad number and a wrong
    // code is reported for the number.
    if (code && values->word(0) != *code) {
      refuse(line, kind, "column 1 holds " + quoted(values->word(0)) + ", not " + quoted(*code), 0);
      cards.back().ahead_bent = ahead_bent;
      return std::nullopt;
    }
    // The card is stored before the caller has looked at its keywords; a caller that objects swaps
    // it through refuse_last.
    WalkedCard c;
    c.kind = WalkKind::card;
    c.format = &format;
    c.ahead_bent = ahead_bent;
    c.problem = problem_;
    c.text = line;
    c.values = values;
    c.trace = std::move(catcher.trace);
    cards.push_back(std::move(c));
    return values;
  }

  // Takes back the card just read and refuses it.
  void refuse_last(CardKind kind, std::string reason, int field) {
    // Copied, not referenced, since pop_back destroys the record that holds the text.
    const std::string line = cards.back().text;
    const bool ahead_bent = cards.back().ahead_bent;
    cards.pop_back();
    refuse(line, kind, std::move(reason), field);
    cards.back().ahead_bent = ahead_bent;
  }

  void simple(const std::string& line, CardKind kind, Word code, Next then) {
    if (read(line, kind, code)) next_ = then;
  }

  void start_problem(const std::string& line) {
    ++problem_;
    const auto v = read(line, CardKind::first_title, std::nullopt);
    if (!v) return;  // not reached: a title card is all words
    if (v->word(0) != kw::star) {
      return refuse_last(CardKind::first_title, "column 1 holds " + quoted(v->word(0)) + ", not \"*\"", 0);
    }
    if (v->word(1) != kw::b02) {
      return refuse_last(CardKind::first_title, "columns 2-4 hold " + quoted(v->word(1)) + ", not \"B02\"", 1);
    }
    next_ = v->word(20) == kw::cont ? Next::continuation : Next::location;
  }

  void continuation(const std::string& line) {
    const auto v = read(line, CardKind::continuation_title, kw::star);
    if (v) next_ = v->word(20) == kw::cont ? Next::continuation : Next::location;
  }

  void crown(const std::string& line) {
    const auto v = read(line, CardKind::crown_lanes, kw::five);
    if (!v) return;
    // Any word but LVL and PAR, a blank one included, counts as lanes; the word is not checked
    // further.
    const bool lanes = v->word(1) != kw::lvl && v->word(1) != kw::par;
    row_ = 1;
    line_no_ = 1;
    next_ = lanes ? Next::superelevation : Next::line;
  }

  void superelevation(const std::string& line) {
    const auto v = read(line, CardKind::superelevation, kw::six);
    if (!v) return;
    const Word desc = v->word(1);
    if (row_ == 1) {
      if (desc == kw::cons) {
        next_ = Next::line;
      } else if (desc == kw::star_word) {
        row_ = 2;
      } else {
        refuse_last(CardKind::superelevation,
                    "the first superelevation card holds " + quoted(desc) + ", not \"CONS\" or \"STAR\"", 1);
      }
      return;
    }
    // A blank is accepted on cards 2 to 9 and calls for another card. With row_ at 10 only FINI
    // passes, so STAR is followed by one to nine more cards.
    if (desc == kw::blank && row_ < kSuperelevationRows) {
      ++row_;
    } else if (desc == kw::fini) {
      next_ = Next::line;
    } else {
      refuse_last(CardKind::superelevation,
                  "superelevation card " + std::to_string(row_) + " holds " + quoted(desc) +
                      (row_ < kSuperelevationRows ? ", not a blank or \"FINI\"" : ", not \"FINI\""),
                  1);
    }
  }

  void long_line(const std::string& line) {
    const auto v = read(line, CardKind::long_line, kw::seven);
    if (!v) return;
    // The number is tested before the type, so the END card must be numbered too: after 12 lines
    // it has to carry 13.
    if (v->integer(1) != line_no_) {
      return refuse_last(CardKind::long_line,
                         "the card is numbered " + std::to_string(v->integer(1)) + ", but line card " +
                             std::to_string(line_no_) + " comes next",
                         1);
    }
    const Word type = v->word(2);
    if (type == kw::end) {
      if (line_no_ == 1) return refuse_last(CardKind::long_line, "the set ends before its first line", 2);
      next_ = Next::span_header;
      return;
    }
    if (!one_of(type, kLineTypes)) {
      return refuse_last(
          CardKind::long_line,
          "the line type " + quoted(type) + " is none of CRD, ARC, RLG, PAR, PIA, PIB, COR, STP, CTP, COS, END", 2);
    }
    // Card 30 leaves line_no_ at 30 and hands the next card to line_set_end, which reads it with
    // another format and does not test its number.
    if (line_no_ < kLinesInSet) {
      ++line_no_;
    } else {
      next_ = Next::line_set_end;
    }
  }

  void line_set_end(const std::string& line) {
    const auto v = read(line, CardKind::line_set_end, std::nullopt);
    if (!v) return;
    if (v->word(2) != kw::end) {
      return refuse_last(CardKind::line_set_end,
                         "the card after line card 30 has the type " + quoted(v->word(2)) + ", not \"END\"", 2);
    }
    next_ = Next::span_header;
  }

  void span_header(const std::string& line) {
    const auto v = read(line, CardKind::span_header, kw::eight);
    if (!v) return;
    const Word key = v->word(1);
    if (key != kw::span && key != kw::coor) {
      return refuse_last(CardKind::span_header, "the keyword " + quoted(key) + " is neither \"SPAN\" nor \"COOR\"", 1);
    }
    count_ = v->integer(3);
    mode_ = v->word(4);
    repeat_ = v->word(19);
    at_ = 1;
    span_cards_ = key == kw::coor ? Next::point : Next::tline;
    if (key == kw::coor) {
      // A count of zero or less leaves no point card to wait for, so the walk passes over the rest
      // of the problem, though the header itself stays a read card.
      next_ = count_ > 0 ? Next::point : Next::passing_over;
    } else {
      // Zero and negative counts go on as well: bent judges them after both bent cards have been
      // read.
      next_ = count_ > kTLinesInSpan ? Next::passing_over : Next::back_bent;
    }
  }

  void bent(const std::string& line, bool ahead) {
    const auto v = read(line, CardKind::bent, ahead ? kw::a : kw::b, ahead);
    if (!v) return;
    if (!one_of(v->word(3), kBentTypes)) {
      return refuse_last(
          CardKind::bent,
          "the bent type " + quoted(v->word(3)) + " is none of \"SKEW\", \"PSTA\", \"PARL\", \"PREV\", \"SAME\"", 3);
    }
    if (!ahead) {
      // With both bents read the count decides: negative passes over the rest of the problem, zero
      // ends the span without a T-line.
      next_ = Next::ahead_bent;
    } else if (count_ < 0) {
      next_ = Next::passing_over;
    } else if (count_ == 0) {
      end_of_span();
    } else {
      next_ = Next::tline;
    }
  }

  void tline(const std::string& line) {
    const auto v = read(line, CardKind::tline, kw::t);
    if (!v) return;
    if (v->integer(1) != at_) {
      return refuse_last(CardKind::tline,
                         "the card is numbered " + std::to_string(v->integer(1)) + ", but T-line " +
                             std::to_string(at_) + " comes next",
                         1);
    }
    const Word kind = v->word(2);
    if (!one_of(kind, kTLineKinds)) {
      return refuse_last(
          CardKind::tline,
          "the LINE word " + quoted(kind) + " is none of \"SKEW\", \"ANGL\", \"PARL\", \"CONS\", \"PTPT\"", 2);
    }
    // at_ stays put here, because the second point belongs to the same T-line; ptpt_continuation
    // moves it on.
    if (kind == kw::ptpt && v->word(3) == kw::coor) {
      next_ = Next::ptpt_continuation;
      return;
    }
    next_card_of_span();
  }

  void ptpt_continuation(const std::string& line) {
    if (read(line, CardKind::ptpt_continuation, std::nullopt)) next_card_of_span();
  }

  void point(const std::string& line) {
    if (read(line, CardKind::coordinate_point, kw::c)) next_card_of_span();
  }

  // After a T-line (and its second point) or a point card: the next of the
  // span's cards, or the end of the span.
  void next_card_of_span() {
    // With a count of 3, at_ goes from 1 to 2 to 3 after the first two cards, and the third ends
    // the span.
    if (at_ < count_) {
      ++at_;
      next_ = span_cards_;
    } else {
      end_of_span();
    }
  }

  void end_of_span() {
    // LAST is tested first, so it ends the problem even when the header also says YES.
    if (mode_ == kw::last) {
      next_ = Next::problem_start;
    } else if (repeat_ == kw::yes) {
      // The new set is numbered from 1 again; the crown and superelevation cards are not read a
      // second time.
      line_no_ = 1;
      next_ = Next::line;
    } else {
      next_ = Next::span_header;
    }
  }
};

}  // namespace

std::vector<WalkedCard> walk_deck(const std::string& text) {
  Walker walker;
  StringLineSource source(text);
  std::string line;
  while (source.next_line(line)) walker.take(line);
  // A deck that stops in the middle of a problem adds no record for the cards still expected; the
  // walk just ends with the last line.
  return std::move(walker.cards);
}

}  // namespace deckgeom
