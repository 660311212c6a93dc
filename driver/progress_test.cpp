/*
 * Feeds the meter events at set times and checks exactly what the terminal receives for each one,
 * including nothing at all. The clock moves only when a test sets it, so the drawing interval and
 * the rate can be tested without waiting.
 */
#include "driver/progress.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deckgeom {
namespace {

class ScreenConsole : public Console {
 public:
  void write(std::string_view text) override { screen.append(text); }
  std::optional<std::string> read_line() override { return std::nullopt; }
  bool is_terminal() override { return true; }
  std::string screen;
};

class StopClock : public Clock {
 public:
  std::tm local_now() override { return {}; }
  double steady_seconds() override { return now; }
  double now = 100.0;
};

// The meter only counts these events and does not look inside them, so empty ones will do.
const std::array<LongLine, kMaxLines> no_lines{};
const std::array<TLine, kAheadBentEntry> no_tlines{};
const SpanDone a_span{SpanLines{no_lines, no_tlines}};
const Word a_problem_no;
const ProblemDone a_problem{a_problem_no, nullptr};

// What the meter is told, at a time after it started.
struct Step {
  double at;            // seconds after the start
  char event;           // 's' a span, 'p' a problem, 'f' a stage, 'm' a message, 'c' the end
  std::string text;     // the stage or the message
  std::string written;  // what the terminal gets for it
};

TEST(ProgressMeter, DrawsAtMostFourTimesASecondAndClearsItsLine) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The CR takes no column, so clearing this line needs 28 blanks, not 29.
  const std::string first = "\rdeckgeom: 0 problems, 1 span";  // 29 characters
  // In the first case the drawing at 0.25 takes place because only a shorter wait is held back,
  // and it shows the events of 0.1 and 0.2 as well. The rate drops its fraction and counts from
  // the start: 4 spans in 4 seconds give 1. "ok" is 22 characters shorter than the stage before
  // it, hence 22 blanks. A message does not restart the interval, so the span at 0.2 still waits
  // on the drawing at 0.0. In the last case the text before the stage takes 31 of the 79 columns.
  const std::vector<Case> cases = {
      {"the first span at once, the next ones a quarter second apart",
       {{0.0, 's', "", first},
        {0.1, 's', "", ""},
        {0.2, 'p', "", ""},
        {0.25, 's', "", "\rdeckgeom: 1 problem, 3 spans"},
        {0.3, 's', "", ""},
        {0.3, 'c', "", "\r" + std::string(28, ' ') + "\r"}}},
      {"the rate once a second has passed",
       {{0.0, 's', "", first},
        {0.5, 's', "", "\rdeckgeom: 0 problems, 2 spans"},
        {1.0, 's', "", "\rdeckgeom: 0 problems, 3 spans, 3 spans/s"},
        {4.0, 's', "", "\rdeckgeom: 0 problems, 4 spans, 1 spans/s"}}},
      {"a stage is said at once, a shorter line blanks the rest of the longer",
       {{0.0, 's', "", first},
        {0.1, 'f', "finishing --dxf plan.dxf", "\rdeckgeom: 0 problems, 1 span; finishing --dxf plan.dxf"},
        {0.1, 'f', "ok", "\rdeckgeom: 0 problems, 1 span; ok" + std::string(22, ' ')}}},
      {"a message clears the line first, and the next event draws it again",
       {{0.0, 's', "", first},
        {0.1, 'm', "deckgeom: a line\n", "\r" + std::string(28, ' ') + "\rdeckgeom: a line\n"},
        {0.2, 's', "", ""},
        {0.3, 'p', "", "\rdeckgeom: 1 problem, 2 spans"},
        {0.4, 'c', "", "\r" + std::string(28, ' ') + "\r"},
        {0.5, 'c', "", ""},
        {0.5, 'm', "x\n", "x\n"}}},
      {"a line wider than the terminal's is cut",
       {{0.0, 'f', std::string(100, 'x'),
         "\rdeckgeom: 0 problems, 0 spans; " + std::string(ProgressMeter::line_width - 31, 'x')}}},
  };
  for (const Case& c : cases) {
    // Each case has a meter of its own, with counts from zero. Terminal and clock are declared
    // first so that they outlive the meter, whose destructor may still write.
    ScreenConsole terminal;
    StopClock clock;
    ProgressMeter meter(terminal, clock);
    for (const Step& step : c.steps) {
      // The meter was made with the clock at 100.0, so `at` is also the elapsed time that the rate
      // is worked out from.
      clock.now = 100.0 + step.at;
      // Emptied before each step, so that the comparison sees only what this step wrote.
      terminal.screen.clear();
      switch (step.event) {
        case 's':
          meter.span_done(a_span);
          break;
        case 'p':
          meter.problem_done(a_problem);
          break;
        case 'f':
          meter.stage(step.text);
          break;
        case 'm':
          meter.messages().write(step.text);
          break;
        default:
          meter.clear();
          break;
      }
      EXPECT_EQ(terminal.screen, step.written) << c.name << " at " << step.at;
    }
  }
}

TEST(ProgressMeter, TheLineIsClearedWhenTheMeterGoes) {
  ScreenConsole terminal;
  StopClock clock;
  {
    ProgressMeter meter(terminal, clock);
    meter.problem_done(a_problem);
    // Drops the drawing itself; what follows can only come from the destructor at the end of the
    // block.
    terminal.screen.clear();
  }
  EXPECT_EQ(terminal.screen, "\r" + std::string(28, ' ') + "\r");  // over "deckgeom: 1 problem, 0 spans"
}

}  // namespace
}  // namespace deckgeom
