#include "driver/live_temporaries.hpp"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace deckgeom {
namespace {

// A slot is free, being filled by one thread, or holds the name of a live
// temporary. Only lock-free atomics may be read from a signal handler.
enum SlotState : int { free_slot = 0, filling = 1, live = 2 };
static_assert(std::atomic<int>::is_always_lock_free);

struct Slot {
  std::atomic<int> state{free_slot};
  char name[live_temporary_name_size] = {};
};

Slot slots[live_temporaries_capacity];

}  // namespace

std::optional<std::size_t> enter_live_temporary(const std::string& name) noexcept {
  if (name.size() >= live_temporary_name_size) return std::nullopt;
  for (std::size_t k = 0; k < live_temporaries_capacity; ++k) {
    int expected = free_slot;
    if (!slots[k].state.compare_exchange_strong(expected, filling)) continue;
    std::memcpy(slots[k].name, name.c_str(), name.size() + 1);
    slots[k].state.store(live);
    return k;
  }
  return std::nullopt;
}

void leave_live_temporary(std::size_t slot) noexcept {
  if (slot < live_temporaries_capacity) slots[slot].state.store(free_slot);
}

void remove_live_temporaries() noexcept {
  for (Slot& slot : slots) {
    if (slot.state.load() == live) ::unlink(slot.name);
  }
}

std::size_t live_temporary_count() noexcept {
  std::size_t n = 0;
  for (const Slot& slot : slots) n += slot.state.load() != free_slot ? 1 : 0;
  return n;
}

}  // namespace deckgeom
