// Placing the labels of a plan drawing so that none overprints another, a
// drawn line or a point: each label is tried at a few positions around the
// element it names, nearest first, and takes the first free one; a label
// that had to move far from its element gets a leader line back to it.
// Positions are page pixels, y running down the page.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace deckgeom {

struct PagePoint {
  double x = 0.0;
  double y = 0.0;
};

// An axis-aligned rectangle on the page.
struct PageBox {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  bool overlaps(const PageBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool contains(const PageBox& inner) const {
    return inner.left >= left && inner.right <= right && inner.top >= top && inner.bottom <= bottom;
  }
};

// The box a line of text takes, centred on `centre` (text-anchor middle,
// dy 0.35em): an upper estimate of DejaVu Sans, whose digits and capitals
// advance at most about 0.7 em (0.75 em bold), with the height of a line.
inline constexpr double kTextAdvance_em = 0.7;
inline constexpr double kBoldTextAdvance_em = 0.75;
inline constexpr double kTextHeight_em = 1.2;
PageBox text_box(PagePoint centre, std::string_view text, double font_px, bool bold = false);

// True when the segment from a to b passes through the box (or touches it).
bool segment_meets_box(PagePoint a, PagePoint b, const PageBox& box);

struct LabelPlacement {
  PagePoint centre;  // of the text
  PageBox box;
  bool leader = false;  // moved far from its element: draw a line from the anchor to `leader_end`
  PagePoint leader_end;
};

class LabelPlacer {
 public:
  // Labels are kept inside `area`.
  explicit LabelPlacer(PageBox area);

  // Something drawn that labels must keep clear of.
  void add_segment(PagePoint a, PagePoint b);
  void add_box(const PageBox& box);

  // Places a text of the given size for an element at `anchor`, first
  // `gap_px` from it in the direction (dx, dy) (any length; zero for no
  // preference), then turning round the anchor and moving outward. Returns
  // nothing when no position near enough is free of labels, lines and
  // points; with `required`, a position free of other labels but not of
  // lines is then taken before giving up. The placed label (and its leader)
  // become obstacles for the labels after it.
  std::optional<LabelPlacement> place(PagePoint anchor, double dx, double dy, double gap_px, double width_px,
                                      double height_px, bool required);

  const std::vector<PageBox>& placed() const { return labels_; }

 private:
  // The cells of the grid a box reaches, rows r0..r1 and columns c0..c1.
  struct CellRange {
    int r0 = 0, r1 = 0, c0 = 0, c1 = 0;
  };
  // One list per cell of the grid: the indexes of the things whose bounds
  // meet that cell, newest first, chained through one pool of entries so
  // that a page's thousands of cells need no storage of their own.
  struct CellLists {
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    struct Entry {
      std::size_t item;
      std::size_t next;  // the cell's next entry, or none
    };
    std::vector<std::size_t> first;  // per cell: its newest entry, or none
    std::vector<Entry> entries;
    void add(std::size_t cell, std::size_t item);
  };

  bool free_of_labels(const PageBox& box) const;
  bool free_of_drawing(const PageBox& box) const;
  bool leader_clear(PagePoint a, PagePoint b) const;
  void index_segment(std::size_t k);
  CellRange cells_of(const PageBox& box) const;
  void add_to_cells(CellLists& lists, const PageBox& bounds, std::size_t k);
  // True when `meets` holds for one of the things listed in the cells of `range`.
  template <class Meets>
  bool any_near(const CellLists& lists, const CellRange& range, Meets meets) const;

  PageBox area_;
  std::vector<std::pair<PagePoint, PagePoint>> segments_;
  std::vector<PageBox> boxes_;   // points and other fixed marks
  std::vector<PageBox> labels_;  // labels placed so far
  // A coarse grid over the page, for segments, boxes and labels: a label
  // tried at a place looks only at what lies near it.
  int columns_ = 1, rows_ = 1;
  CellLists segment_cells_, box_cells_, label_cells_;
};

}  // namespace deckgeom
