#include "outputs/cards_at_fault.hpp"

#include "cards/card_formats.hpp"

namespace deckgeom {
namespace {

// More cards than a problem can hold that may still be at fault.
constexpr std::size_t kMaxCardsKept = 400;

}  // namespace

void CardsAtFault::card_read(const CardTrace& card) {
  if (card.format == nullptr) return;  // passed over after a problem error: never at fault
  switch (card.format->kind) {
    case CardKind::first_title:
      clear();
      break;
    case CardKind::span_header:
      // The cards of the span before can no longer be at fault.
      std::erase_if(cards_, [](const auto& kept) {
        const CardKind kind = kept.second.format->kind;
        return kind == CardKind::bent || kind == CardKind::tline || kind == CardKind::ptpt_continuation ||
               kind == CardKind::coordinate_point;
      });
      line_set_closed_ = true;
      break;
    case CardKind::long_line:
    case CardKind::line_set_end:
      if (line_set_closed_) {
        // A new set of lines replaces the old.
        std::erase_if(cards_, [](const auto& kept) {
          const CardKind kind = kept.second.format->kind;
          return kind == CardKind::long_line || kind == CardKind::line_set_end;
        });
        line_set_closed_ = false;
      }
      break;
    default:
      break;
  }
  cards_[card.line] = card;
  while (cards_.size() > kMaxCardsKept) cards_.erase(cards_.begin());
}

void CardsAtFault::clear() {
  cards_.clear();
  line_set_closed_ = false;
}

const CardTrace* CardsAtFault::at_line(long line) const {
  const auto card = cards_.find(line);
  return card == cards_.end() ? nullptr : &card->second;
}

}  // namespace deckgeom
