// The annotated listing of a deck: every card as read, followed by each of
// its fields with their columns, name and the value the program took
// (implied decimals applied), so that a designer sees at once that column 23
// was read as 0.0005.
#pragma once

#include "cards/card_trace.hpp"
#include "outputs/output.hpp"
#include "text/byte_sink.hpp"

namespace deckgeom {

class CardListing : public Output {
 public:
  explicit CardListing(ByteSink& sink) : sink_(sink) {}
  bool reads_cards() const override { return true; }
  void card_read(const CardTrace& card) override;
  void finish() override { sink_.finish(); }

 private:
  ByteSink& sink_;
  std::string text_;  // reused for each card
};

}  // namespace deckgeom
