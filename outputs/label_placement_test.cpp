// Label placement on a crowded page: whatever the placer's index finds or
// misses, no label it places may overprint another label, and no label that
// was not required to stand over lines may touch a drawn line or point.
#include "outputs/label_placement.hpp"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace deckgeom {
namespace {

PageBox grown(const PageBox& b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

TEST(LabelPlacer, PlacedLabelsKeepClearOfEverythingDrawnBeforeThem) {
  const PageBox area{0.0, 50.0, 1200.0, 850.0};
  LabelPlacer placer(area);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-100.0, 1300.0), y(0.0, 900.0), step(-40.0, 40.0), unit(-1.0, 1.0),
      width(20.0, 90.0);
  std::vector<std::pair<PagePoint, PagePoint>> segments;
  std::vector<PageBox> boxes;
  // Long slanting lines across the page (and beyond it), short pieces of
  // curves, and points.
  for (int k = 0; k < 40; ++k) segments.push_back({{x(random), y(random)}, {x(random), y(random)}});
  for (int k = 0; k < 300; ++k) {
    const PagePoint a{x(random), y(random)};
    segments.push_back({a, {a.x + step(random), a.y + step(random)}});
  }
  for (int k = 0; k < 300; ++k) {
    const PagePoint c{x(random), y(random)};
    boxes.push_back({c.x - 4.0, c.y - 4.0, c.x + 4.0, c.y + 4.0});
  }
  for (const auto& [a, b] : segments) placer.add_segment(a, b);
  for (const PageBox& b : boxes) placer.add_box(b);

  std::vector<PageBox> labels;
  int placed = 0, leaders = 0;
  for (int k = 0; k < 600; ++k) {
    const PagePoint anchor{x(random), y(random)};
    const bool required = k % 5 == 0;
    const std::optional<LabelPlacement> at =
        placer.place(anchor, unit(random), unit(random), 5.0, width(random), 14.0, required);
    if (!at) continue;
    ++placed;
    SCOPED_TRACE("label " + std::to_string(k));
    ASSERT_TRUE(area.contains(at->box));
    for (const PageBox& other : labels) ASSERT_FALSE(other.overlaps(grown(at->box, 1.0)));
    if (!required) {
      for (const PageBox& b : boxes) ASSERT_FALSE(b.overlaps(at->box));
      for (const auto& [a, b] : segments) ASSERT_FALSE(segment_meets_box(a, b, at->box));
    }
    if (at->leader) {
      ++leaders;
      for (const PageBox& other : labels) ASSERT_FALSE(segment_meets_box(anchor, at->leader_end, other));
      segments.push_back({anchor, at->leader_end});  // later labels keep clear of it too
    }
    labels.push_back(at->box);
  }
  // The page is crowded but not full: most labels find room, some far off.
  EXPECT_GT(placed, 200);
  EXPECT_GT(leaders, 10);
  EXPECT_EQ(placer.placed().size(), labels.size());
}

}  // namespace
}  // namespace deckgeom
