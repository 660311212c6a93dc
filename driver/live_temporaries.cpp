#include "driver/live_temporaries.hpp"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace deckgeom {

// One entered name: where it lies in its block, and whether it is live.
// Only lock-free atomics are read by the handler.
struct LiveTemporarySlot {
  std::atomic<bool> live{false};
  std::size_t offset = 0;  // of the name (NUL-ended) in its block's bytes
};

namespace {

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

// A block of names, filled in order. The handler reads `filled` slots;
// a slot is counted only once its name is written.
struct Block {
  static constexpr std::size_t slot_count = 128;
  static constexpr std::size_t byte_count = 32 * 1024;
  static_assert(byte_count >= live_temporary_name_size);

  LiveTemporarySlot slots[slot_count];
  char bytes[byte_count] = {};
  std::size_t bytes_used = 0;  // by the run only, under the lock
  std::atomic<std::size_t> filled{0};
  std::atomic<Block*> next{nullptr};
};

Block first_block;
Block* last_block = &first_block;  // under the lock
std::mutex entering;

}  // namespace

std::optional<LiveTemporarySlot*> enter_live_temporary(const std::string& name) noexcept {
  if (name.size() >= live_temporary_name_size) return std::nullopt;
  const std::lock_guard<std::mutex> lock(entering);
  Block* block = last_block;
  if (block->filled.load() == Block::slot_count || block->bytes_used + name.size() + 1 > Block::byte_count) {
    Block* fresh = new (std::nothrow) Block;
    if (fresh == nullptr) return std::nullopt;
    block->next.store(fresh);
    last_block = block = fresh;
  }
  const std::size_t k = block->filled.load();
  LiveTemporarySlot& slot = block->slots[k];
  slot.offset = block->bytes_used;
  std::memcpy(block->bytes + slot.offset, name.c_str(), name.size() + 1);
  block->bytes_used += name.size() + 1;
  slot.live.store(true);
  block->filled.store(k + 1);
  return &slot;
}

void leave_live_temporary(LiveTemporarySlot* slot) noexcept {
  if (slot != nullptr) slot->live.store(false);
}

void remove_live_temporaries() noexcept {
  for (Block* block = &first_block; block != nullptr; block = block->next.load()) {
    const std::size_t filled = block->filled.load();
    for (std::size_t k = 0; k < filled; ++k) {
      if (block->slots[k].live.load()) ::unlink(block->bytes + block->slots[k].offset);
    }
  }
}

std::size_t live_temporary_count() noexcept {
  std::size_t n = 0;
  for (Block* block = &first_block; block != nullptr; block = block->next.load()) {
    const std::size_t filled = block->filled.load();
    for (std::size_t k = 0; k < filled; ++k) n += block->slots[k].live.load() ? 1 : 0;
  }
  return n;
}

}  // namespace deckgeom
