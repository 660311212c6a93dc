// The progress of a run, for the designer watching a long one at the
// terminal: one line on standard error, rewritten in place, with the
// problems and spans done so far, the rate, and at the end which file is
// being finished. It is drawn at most four times a second (a run of many
// thousand spans pays a clock reading per span, no more) and cleared when
// the run ends, so that only what the run has to say stays on the screen.
// Shown only when standard error is a terminal and --quiet is not given.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "cards/console.hpp"
#include "driver/platform.hpp"
#include "outputs/output.hpp"

namespace deckgeom {

class ProgressMeter : public Output {
 public:
  // Shortest time between two drawings of the line, in seconds.
  static constexpr double draw_interval = 0.25;
  // Longest line drawn: a wider one would wrap, and a carriage return
  // would then rewrite only its last part.
  static constexpr std::size_t line_width = 79;

  // Draws on `terminal`; `clock` times the run from now.
  ProgressMeter(Console& terminal, Clock& clock);
  // Clears the line.
  ~ProgressMeter() override;
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  void span_done(const SpanDone&) override;
  void problem_done(const ProblemDone&) override;

  // What the run does now that the deck is read ("finishing --dxf
  // plan.dxf", "putting the files in place"): said at once, for finishing
  // a large file may take a while.
  void stage(const std::string& what);
  // Clears the line; the next event draws it again.
  void clear();

  // Standard error for the run's messages: the line is cleared before each,
  // so that a message never lands after the progress on one line.
  Console& messages() { return messages_; }

 private:
  class Messages : public Console {
   public:
    explicit Messages(ProgressMeter& meter) : meter_(meter) {}
    void write(std::string_view text) override;
    std::optional<std::string> read_line() override { return std::nullopt; }
    bool is_terminal() override { return meter_.terminal_.is_terminal(); }

   private:
    ProgressMeter& meter_;
  };

  void counted();  // a span or problem more: drawn when the interval has passed
  void draw(double now);
  std::string text(double now) const;
  void clear_locked();

  Console& terminal_;
  Clock& clock_;
  Messages messages_{*this};
  std::mutex drawing_;  // a message may come from another thread than the events
  double started_;
  double last_drawn_ = 0;
  bool drawn_once_ = false;
  std::size_t shown_ = 0;  // characters of the line now on the screen
  long problems_ = 0;
  long spans_ = 0;
  std::string stage_;  // what the run does once the deck is read
};

}  // namespace deckgeom
