#include "driver/deck_check.hpp"

#include <vector>

#include "cards/fatal_error.hpp"
#include "check/deck_rules.hpp"
#include "check/far_points.hpp"
#include "check/finding.hpp"
#include "driver/deck_source.hpp"
#include "driver/diagnostic.hpp"
#include "driver/problem_driver.hpp"
#include "driver/run_stamp.hpp"
#include "driver/setio.hpp"

namespace deckgeom {
namespace {

// Bytes of a report nobody reads.
class DiscardSink : public ByteSink {
 public:
  void write(std::string_view) override {}
};

// Keeps every card read and every problem that ended in an error.
class DeckWatcher : public CardWatcher, public RunObserver {
 public:
  void card_read(const CardTrace& card) override {
    if (card.format != nullptr) {
      cards.push_back(card);
      far.card_read(card);
    }
    last_line = card.line;
  }
  void row(const ResultRecord& rec) override { far.row(rec); }
  void problem_done(const Word& problem_no, const ProblemFailure* failure) override {
    if (failure == nullptr) return;
    Finding f;
    f.line = failure->card_line > 0 ? failure->card_line : last_line;
    f.column = failure->column > 0 ? failure->column : 1;
    f.severity = Severity::error;
    f.message = "problem " + problem_no.str() + ": error " + std::to_string(failure->error_no);
    if (!failure->cause.empty()) f.message += ": " + failure->cause;
    findings.push_back(std::move(f));
  }

  std::vector<CardTrace> cards;
  std::vector<Finding> findings;
  FarPoints far;
  long last_line = 0;
};

Finding fatal_finding(const FatalCardError& e) {
  const CardPlace& place = e.place();
  Finding f;
  f.line = place.line;
  f.column = place.first_column > 0 ? place.first_column : 1;
  f.severity = Severity::error;
  f.error_number = exit_code(e.status());
  f.message = place_message(e);
  if (f.message.empty()) f.message = e.what();
  return f;
}

}  // namespace

ExitStatus check_deck(Platform& platform, const std::string& card_file, Phases& phases) {
  std::unique_ptr<LineSource> source;
  NamedDeckSource named;  // a deck in named fields: its text and where each card stands in it
  try {
    source = open_deck(platform, card_file, &named);
  } catch (const FileError& e) {
    diagnose(platform.errors, ExitStatus::io_error, e.what());
    return ExitStatus::io_error;
  } catch (const FatalCardError& e) {
    diagnose(platform.errors, e.status(), e.what());
    return e.status();
  }
  if (!source) {
    // Told as a run tells it: the fixed line, then what the system said.
    const MissingCardFile missing(card_file);
    diagnose(platform.errors, missing.status(), missing.what());
    platform.errors.write("deckgeom: " + missing.explanation() + "\n");
    return missing.status();
  }
  CardReader cards(*source, platform.files.full_path(card_file));
  DeckWatcher watcher;
  cards.set_watcher(&watcher);
  DiscardSink nowhere;
  ReportWriter report(nowhere);
  const RunStamp stamp = make_run_stamp(platform.clock.local_now());
  std::vector<Finding> findings;
  // A card that does not convert stops a run; the check tells it and reads
  // on from the next problem, so that one check lists the whole deck. Every
  // round reads at least one card more, and the end of the deck ends it.
  for (bool resumed = false;; resumed = true) {
    try {
      if (resumed) {
        resume_deck(cards, report, stamp, phases, watcher);
      } else {
        run_deck(cards, report, stamp, phases, watcher);
      }
      break;
    } catch (const FatalCardError& e) {
      findings.push_back(fatal_finding(e));
      if (e.status() != ExitStatus::conversion) break;
    } catch (const FileError& e) {
      diagnose(platform.errors, ExitStatus::io_error, e.what());
      return ExitStatus::io_error;
    }
  }
  findings.insert(findings.end(), watcher.findings.begin(), watcher.findings.end());
  findings.insert(findings.end(), watcher.far.findings.begin(), watcher.far.findings.end());
  // The mis-punch rules judge how numbers are punched: the canonical cards
  // of a deck in named fields are punched by the program, and have nothing
  // for them to find.
  for (Finding& f : rule_findings(watcher.cards, !is_named_deck(card_file))) findings.push_back(std::move(f));
  sort_findings(findings);
  // One slip often shows in several rules of one card (the remarks moved,
  // and the skip flags with them); the first, nearest the slip, is told.
  std::vector<Finding> told;
  for (Finding& f : findings) {
    const bool card_told = !told.empty() && told.back().line == f.line && told.back().severity == Severity::warning;
    if (card_told && f.severity == Severity::warning) continue;
    told.push_back(std::move(f));
  }
  findings = std::move(told);
  // A finding of a deck in named fields is told at its card's table in the
  // TOML, where the designer reads and edits it.
  for (Finding& f : findings) {
    if (f.line < 1 || static_cast<std::size_t>(f.line) > named.card_places.size()) continue;
    const TomlPlace& place = named.card_places[static_cast<std::size_t>(f.line) - 1];
    f.line = place.line;
    f.column = static_cast<int>(place.column);
  }
  std::string out;
  for (const Finding& f : findings) out += finding_text(card_file, f) + "\n";
  platform.standard.write(out);
  return findings.empty() ? ExitStatus::normal : ExitStatus::findings;
}

}  // namespace deckgeom
