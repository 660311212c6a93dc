#include "driver/problem_driver.hpp"

#include <array>
#include <vector>

#include "cards/card_formats.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// First title card and continuation title card.
const CardFormat& first_title_card = card_format(CardKind::first_title);
const CardFormat& continuation_title_card = card_format(CardKind::continuation_title);
// Cards passed over after a problem error are read with the title card's
// layout, for their column 1 only, and not traced as title cards.
const EditLayout& skipped_card = first_title_card.layout;

const EditLayout page_header{R"("0" 9A1 34X "KESTREL DEPARTMENT OF TRANSPORTATION" 26X "PROB. NO. " A4 /)"
                             R"(" " 8A1 22X "DESIGN SERVICES DIVISION - BUREAU OF SPANS &" " DECK LAYOUT GROUP" /)"
                             R"(" " 40X "COMPUTED LAYOUT OF BRIDGE DECK GEOMETRIES" 4X /)"
                             R"(50X "REVISED:  JUNE 30, 2008")"};
const EditLayout title_echo{R"("0" 24X 18A4)"};
const EditLayout continuation_echo{R"("0" 24X A3 19A4)"};
const EditLayout error_line{R"("0ERROR" I3 " PROB. NO. " A4)"};

// What column 1 of a card passed over after a failed problem says: "*" a
// problem's first title card, "9" the end of the run. And the column 77-80
// word of a title card that calls for another title card.
enum class TitleMark { first_title, end_of_run, continuation };
constexpr std::array<KeywordRow<TitleMark>, 2> kColumnOneMarks{
    {{kw::star, TitleMark::first_title}, {kw::nine, TitleMark::end_of_run}}};
constexpr std::array<KeywordRow<TitleMark>, 1> kLastWordMarks{{{kw::cont, TitleMark::continuation}}};

bool calls_for_continuation(const Word& last_word) {
  return parse_keyword(last_word, kLastWordMarks).is(TitleMark::continuation);
}

class Driver {
 public:
  Driver(CardReader& cards, ReportWriter& report, const RunStamp& stamp, Phases& phases, RunObserver& observer)
      : cards_(cards), report_(report), stamp_(stamp), phases_(phases), observer_(observer) {}

  void run() {
    auto card = cards_.read(first_title_card, EndOfCards::not_allowed);
    take_first_title(*card);
    for (;;) {
      if (!run_problem()) return;
    }
  }

  void resume() {
    // A title card read where a card of the failed problem was due is the
    // next problem's own first card; an end card there ends the run.
    if (cards_.stopped_at('9')) return;
    if (cards_.read_again_if('*')) {
      take_first_title(*cards_.read(first_title_card, EndOfCards::not_allowed));
    } else if (!skip_to_next_problem()) {
      return;
    }
    for (;;) {
      if (!run_problem()) return;
    }
  }

 private:
  CardReader& cards_;
  ReportWriter& report_;
  const RunStamp& stamp_;
  Phases& phases_;
  RunObserver& observer_;
  TitleState title_;

  void take_first_title(const CardValues& card) {
    title_.card_code = card.word(0);
    title_.program_code = card.word(1);
    title_.problem_no = card.word(2);
    for (std::size_t k = 0; k < 18; ++k) title_.title_words[k] = card.word(3 + k);
  }

  void take_continuation(const CardValues& card) {
    title_.card_code = card.word(0);
    title_.title_words[0] = card.word(1);
    for (std::size_t k = 0; k < 19; ++k) title_.title_words[1 + k] = card.word(2 + k);
  }

  void write_page_header() {
    std::vector<ReportValue> values;
    for (char c : stamp_.date) values.emplace_back(Word::of_char(c));
    values.emplace_back(title_.problem_no);
    for (char c : stamp_.time) values.emplace_back(Word::of_char(c));
    report_.write(page_header, values);
  }

  void write_title(const EditLayout& layout, std::size_t words) {
    std::vector<ReportValue> values(title_.title_words.begin(), title_.title_words.begin() + static_cast<long>(words));
    report_.write(layout, values);
  }

  // Runs the problem whose first title card has just been read. Returns false
  // when the run ends after it.
  bool run_problem() {
    write_page_header();
    write_title(title_echo, 18);
    try {
      if (title_.card_code != kw::star) {
        throw ProblemError(ErrorNo::title_card,
                           "first title card: column 1 holds " + quoted(title_.card_code) + ", not \"*\"");
      }
      if (title_.program_code != kw::b02) {
        throw ProblemError(ErrorNo::title_card, "first title card: columns 2-4 hold " + quoted(title_.program_code) +
                                                    ", not the program code \"B02\"");
      }
      Word last_word = title_.title_words[17];
      while (calls_for_continuation(last_word)) {
        auto card = cards_.read(continuation_title_card, EndOfCards::not_allowed);
        take_continuation(*card);
        write_title(continuation_echo, 20);
        if (title_.card_code != kw::star) {
          throw ProblemError(ErrorNo::title_card, "continuation title card: column 1 holds " +
                                                      quoted(title_.card_code) +
                                                      ", not \"*\" (the title card before it ends in \"CONT\")");
        }
        last_word = title_.title_words[19];
      }
      ProblemContext problem{cards_, report_, title_, &observer_};
      phases_.alignment(problem);
      observer_.alignment_read(title_);
      phases_.span(problem);
    } catch (const ProblemError& error) {
      report_.write(error_line, {static_cast<std::int64_t>(error.error_no()), title_.problem_no});
      const long card_line = error.card_line() > 0 ? error.card_line() : cards_.line_number();
      const ProblemFailure failure{title_.problem_no, error.error_no(), card_line, error.cause(), error.column()};
      observer_.problem_done(title_.problem_no, &failure);
      return skip_to_next_problem();
    }
    observer_.problem_done(title_.problem_no, nullptr);
    auto next = cards_.read(first_title_card, EndOfCards::allowed);
    if (!next) return false;
    take_first_title(*next);
    return title_.card_code != kw::nine;
  }

  // Passes over cards up to the next "*" card; false when the run ends.
  bool skip_to_next_problem() {
    for (;;) {
      auto card = cards_.read(skipped_card, EndOfCards::allowed);
      if (!card) return false;
      take_first_title(*card);
      const Keyword<TitleMark> mark = parse_keyword(title_.card_code, kColumnOneMarks);
      if (mark.is(TitleMark::first_title)) return true;
      if (mark.is(TitleMark::end_of_run)) return false;
    }
  }
};

}  // namespace

void run_deck(CardReader& cards, ReportWriter& report, const RunStamp& stamp, Phases& phases, RunObserver& observer) {
  Driver(cards, report, stamp, phases, observer).run();
}

void resume_deck(CardReader& cards, ReportWriter& report, const RunStamp& stamp, Phases& phases,
                 RunObserver& observer) {
  Driver(cards, report, stamp, phases, observer).resume();
}

}  // namespace deckgeom
