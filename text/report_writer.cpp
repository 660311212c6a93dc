#include "text/report_writer.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/fixed_point.hpp"

namespace deckgeom {

namespace {

// Writes the `width` characters of an Iw field of `value` to out: the digits
// right-aligned in place, or asterisks when they do not fit.
void put_integer(char* out, std::int64_t value, std::size_t width) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::size_t length = decimal_digits(magnitude) + (negative ? 1 : 0);
  if (length > width) {
    std::memset(out, '*', width);
    return;
  }
  char* first = write_digits(out + width, magnitude);
  if (negative) *--first = '-';
  std::memset(out, ' ', static_cast<std::size_t>(first - out));
}

// Writes the `width` characters of an Fw.d field of `value` to out.
void put_real(char* out, double value, std::size_t width, int decimals) {
  if (!std::isfinite(value) || decimals < 0) {
    std::memset(out, '*', width);
    return;
  }
  // The digits of the magnitude with its point ("2." with no decimals),
  // rounded exactly from the binary value; %.*f would round the same but
  // depends on the C locale's decimal point.
  char buf[fixed_point_room + 2];
  const char* first = buf;
  std::size_t n = 0;
  bool negative = false;  // a value that rounds to zero prints without a minus sign
  std::uint64_t scaled = 0;
  if (scaled_fixed_point(std::fabs(value), decimals, scaled)) {
    negative = value < 0.0 && scaled != 0;
    const auto d = static_cast<std::size_t>(decimals);
    // The common case: when it fits, written right-aligned in place.
    const std::size_t digits = decimal_digits(scaled);
    const std::size_t length = (digits > d ? digits - d : 1) + 1 + d + (negative ? 1 : 0);
    if (length <= width) {
      char* p = write_scaled_digits(out + width, scaled, d);
      if (negative) *--p = '-';
      std::memset(out, ' ', static_cast<std::size_t>(p - out));
      return;
    }
    char* const end = buf + sizeof buf;
    first = write_scaled_digits(end, scaled, d);
    n = static_cast<std::size_t>(end - first);
  } else {
    char* end = fixed_point_digits(buf, std::fabs(value), decimals);
    if (end == nullptr) {
      std::memset(out, '*', width);
      return;
    }
    if (decimals == 0) *end++ = '.';
    n = static_cast<std::size_t>(end - buf);
    if (value < 0.0) {
      for (const char* p = buf; p != end && !negative; ++p) negative = *p != '0' && *p != '.';
    }
  }
  if (n + negative > width && n >= 2 && first[0] == '0' && first[1] == '.') {
    // Below one in magnitude: the leading zero goes when the width has no room.
    ++first;
    --n;
  }
  if (n + negative > width) {
    std::memset(out, '*', width);
    return;
  }
  const std::size_t pad = width - n - negative;
  std::memset(out, ' ', pad);
  if (negative) out[pad] = '-';
  std::memcpy(out + pad + negative, first, n);
}

// Writes the field `item` (Aw, Iw or Fw.d) of `v` to out.
inline void put_field(char* out, const EditItem& item, const ReportValue& v) {
  const std::size_t w = static_cast<std::size_t>(item.w);
  switch (item.kind) {
    case EditKind::a: {
      // A word fills the field from the left when the field is narrower,
      // and stands at its right end when it is wider.
      Word word;
      if (const Word* p = std::get_if<Word>(&v)) word = *p;
      if (w <= 4) {
        std::memcpy(out, word.chars.data(), w);
      } else {
        std::memset(out, ' ', w - 4);
        std::memcpy(out + (w - 4), word.chars.data(), 4);
      }
      return;
    }
    case EditKind::i:
      if (const auto* n = std::get_if<std::int64_t>(&v)) put_integer(out, *n, w);
      else if (const auto* r = std::get_if<double>(&v)) {
        const ReportValue t = truncated_integer(*r);
        if (const auto* tn = std::get_if<std::int64_t>(&t)) put_integer(out, *tn, w);
        else std::memset(out, '*', w);
      } else std::memset(out, '*', w);
      return;
    case EditKind::f:
      if (const auto* r = std::get_if<double>(&v)) put_real(out, *r, w, item.d);
      else if (const auto* n = std::get_if<std::int64_t>(&v)) put_real(out, static_cast<double>(*n), w, item.d);
      else std::memset(out, '*', w);
      return;
    default:
      return;
  }
}

// Applies a layout to values, one line at a time: emit(text, open) receives
// each line, carriage-control character included, in a buffer reused for the
// next line.
template <class Emit>
void apply_layout(const EditLayout& layout, std::span<const ReportValue> values, std::string& line, Emit emit) {
  // `line` is kept all blanks between lines, so skipped columns need no work;
  // it has room for the layout's widest line, and every item knows its
  // column and the line's length after it.
  constexpr std::size_t usual_width = 256;
  const std::size_t room = std::max(usual_width, layout.widest_line());
  if (line.size() < room) line.resize(room, ' ');
  std::size_t length = 0;  // rightmost written column
  std::size_t next_value = 0;

  auto end_line = [&](bool open) {
    // Blanked again even when emit throws (a failed report write), so that
    // no stale column can reach a later line.
    struct Reblank {
      std::string& line;
      std::size_t& length;
      ~Reblank() {
        std::memset(line.data(), ' ', length);
        length = 0;
      }
    } reblank{line, length};
    emit(std::string_view(line.data(), length), open);
  };

  for (const EditItem& item : layout.items()) {
    char* const out = line.data() + item.at;
    if (item.is_field()) {
      if (next_value >= values.size()) break;  // no value left: the layout stops here
      put_field(out, item, values[next_value++]);
      length = item.line_length;
      continue;
    }
    switch (item.kind) {
      case EditKind::literal:
        std::memcpy(out, item.text.data(), item.text.size());
        length = item.line_length;
        break;
      case EditKind::slash:
        end_line(false);
        break;
      case EditKind::dollar:
        end_line(true);
        return;
      default:
        break;  // T and X: their columns are in the items after them
    }
  }
  end_line(false);
}

}  // namespace

std::string edit_integer(std::int64_t value, int width) {
  std::string out(static_cast<std::size_t>(width), ' ');
  put_integer(out.data(), value, out.size());
  return out;
}

void edit_real_into(char* out, double value, int width, int decimals) {
  put_real(out, value, static_cast<std::size_t>(width), decimals);
}

std::string edit_real(double value, int width, int decimals) {
  std::string out(static_cast<std::size_t>(width), ' ');
  put_real(out.data(), value, out.size(), decimals);
  return out;
}

std::vector<LayoutLine> build_lines(const EditLayout& layout, std::span<const ReportValue> values) {
  std::vector<LayoutLine> lines;
  std::string line;
  apply_layout(layout, values, line, [&](std::string_view text, bool open) {
    lines.push_back(LayoutLine{std::string(text), open});
  });
  return lines;
}

// The lines waiting to be built and written behind the caller, in batches:
// the caller fills one batch while the writing thread empties the other.
class ReportWriter::Behind {
 public:
  explicit Behind(ReportWriter& writer) : writer_(writer), thread_([this] { run(); }) {}
  ~Behind() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void add(const EditLayout& layout, std::span<const ReportValue> values) {
    rethrow_failure();
    filling_.entries.push_back(Entry{&layout, filling_.values.size(), values.size(), 0, 0});
    filling_.values.insert(filling_.values.end(), values.begin(), values.end());
    if (filling_.entries.size() >= kBatchLines) hand_over();
  }
  void add_line(std::string_view line) {
    rethrow_failure();
    filling_.entries.push_back(Entry{nullptr, 0, 0, filling_.text.size(), line.size()});
    filling_.text.append(line);
    if (filling_.entries.size() >= kBatchLines) hand_over();
  }
  // Waits until every line given so far is written; throws the write error
  // the writing thread met, if the caller has not had it yet.
  void drain() {
    hand_over();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !full_ && !busy_; });
    }
    rethrow_failure();
  }

 private:
  // Lines per batch: enough that handing a batch over costs little, few
  // enough that a write error stops the run soon after it happens.
  static constexpr std::size_t kBatchLines = 256;

  struct Entry {
    const EditLayout* layout;  // null: a built line, in `text`
    std::size_t first_value, value_count;
    std::size_t first_char, char_count;
  };
  struct Batch {
    std::vector<Entry> entries;
    std::vector<ReportValue> values;
    std::string text;
    void clear() {
      entries.clear();
      values.clear();
      text.clear();
    }
  };

  void rethrow_failure() {
    if (!failed_.load(std::memory_order_acquire) || failure_told_) return;
    failure_told_ = true;
    std::rethrow_exception(failure_);
  }

  void hand_over() {
    if (filling_.entries.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !full_; });
    std::swap(filling_, waiting_);
    full_ = true;
    lock.unlock();
    changed_.notify_all();
    filling_.clear();
  }

  void run() {
    Batch working;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return full_ || stopping_; });
        if (!full_) return;
        std::swap(working, waiting_);
        full_ = false;
        busy_ = true;
      }
      changed_.notify_all();
      if (!failed_.load(std::memory_order_relaxed)) write_batch(working);
      working.clear();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = false;
      }
      changed_.notify_all();
    }
  }

  void write_batch(const Batch& batch) {
    try {
      for (const Entry& e : batch.entries) {
        if (e.layout == nullptr) {
          writer_.put_line(std::string_view(batch.text).substr(e.first_char, e.char_count));
        } else {
          writer_.build_and_put(*e.layout, std::span<const ReportValue>(batch.values).subspan(e.first_value,
                                                                                              e.value_count));
        }
      }
    } catch (...) {
      failure_ = std::current_exception();
      failed_.store(true, std::memory_order_release);
    }
  }

  // The caller's batch, and the state both threads share, each on cache
  // lines of their own.
  ReportWriter& writer_;
  alignas(64) Batch filling_;  // the caller's
  alignas(64) Batch waiting_;  // handed over, not yet taken by the writing thread
  std::mutex mutex_;
  std::condition_variable changed_;
  bool full_ = false;      // waiting_ holds a batch
  bool busy_ = false;      // the writing thread is writing a batch
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;  // set before failed_
  bool failure_told_ = false;   // the caller has had the failure
  std::thread thread_;          // last: started once the rest is ready
};

ReportWriter::ReportWriter(ByteSink& sink, WriteMode mode) : sink_(sink) {
  if (mode == WriteMode::behind) behind_ = std::make_unique<Behind>(*this);
}

ReportWriter::~ReportWriter() = default;

void ReportWriter::write(const EditLayout& layout, std::span<const ReportValue> values) {
  if (behind_) {
    behind_->add(layout, values);
  } else {
    build_and_put(layout, values);
  }
}

void ReportWriter::build_and_put(const EditLayout& layout, std::span<const ReportValue> values) {
  apply_layout(layout, values, line_, [&](std::string_view text, bool) { put_line(text); });
}

void ReportWriter::write_line(std::string_view line) {
  if (behind_) {
    behind_->add_line(line);
  } else {
    put_line(line);
  }
}

void ReportWriter::put_line(std::string_view line) {
  const char control = line.empty() ? ' ' : line[0];
  const std::string_view text = line.empty() ? line : line.substr(1);
  // The paper movement before the line: none for "+" (overprint), a form
  // feed for "1", one line end for blank (and anything else), two for "0".
  // The very first line of the report starts at the top without a line end.
  std::string_view movement = "";
  switch (control) {
    case '0':
      movement = any_line_ ? "\n\n" : "\n";
      break;
    case '1':
      movement = "\f";
      break;
    case '+':
      break;
    default:
      movement = any_line_ ? "\n" : "";
      break;
  }
  any_line_ = true;
  sink_.write_line(movement, text, "\r");
}

void ReportWriter::close() {
  if (closed_) return;
  closed_ = true;
  if (behind_) {
    // Every line first; the writing thread then ends, and the rest is
    // written here.
    std::unique_ptr<Behind> behind = std::move(behind_);
    behind->drain();
  }
  if (any_line_) sink_.write("\n");
  sink_.finish();
}

}  // namespace deckgeom
