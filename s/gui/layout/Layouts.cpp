/*
 * Lays out a container's children as a column, a row, wrapping rows or a pile, and returns the
 * minimum and preferred sizes it worked out. Each layout fixes the cross size first and then
 * measures the main axis. It shares any space above the minimum among children still below their
 * preferred size, and places the children by alignment offsets. Every layout opens a
 * PlacementFrame, so children apply their bounds and repaint together when the function returns.
 * The row layout keeps its working widths in ScratchWidths, a per-thread stack that nested rows
 * share.
 */
#include "s/gui/layout/Layouts.h"

#include <algorithm>
#include <vector>

namespace s::gui::layout {

namespace {

using std::int32_t;

// Suspends the children for the placement and resumes them afterwards (each
// applying its new bounds in one native call, then repainting), unless the
// container is itself suspended by a layout further up.
class PlacementFrame {
 public:
  // Whether the frame acts is decided once, at construction; the destructor reads the same flag,
  // so it resumes only what this frame suspended.
  explicit PlacementFrame(IComponent& container)
      : container_(container), active_(!container.isLayoutSuspended()) {
    if (!active_) return;
    for (int32_t i = 0; i < container_.getChildCount(); ++i)
      container_.getChild(i)->suspendLayout();
  }
  // Runs when the layout function returns, after every setLocation, so each child is resumed and
  // repainted with its final bounds.
  ~PlacementFrame() {
    if (!active_) return;
    for (int32_t i = 0; i < container_.getChildCount(); ++i) {
      IComponent* child = container_.getChild(i);
      child->resumeLayout();
      child->repaint();
    }
  }
  PlacementFrame(const PlacementFrame&) = delete;
  PlacementFrame& operator=(const PlacementFrame&) = delete;

 private:
  IComponent& container_;
  bool active_;
};

// Sum of extents along the axis with `gap` before every child whose
// predecessor has an extent of at least 1, without a trailing gap after an
// empty last child.
template <class Extent>
int32_t sumWithGaps(IComponent& c, int32_t gap, Extent extent) {
  // Example: extents 10, 0, 5 with gap 4 sum as 10, then 4 + 0, then no gap after the empty child
  // and 5, giving 19. Extents 10, 0 first give 14, and the last step takes the gap back, giving
  // 10.
  const int32_t n = c.getChildCount();
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0 && extent(c.getChild(i - 1)) >= 1) total += gap;
    total += extent(c.getChild(i));
  }
  if (n > 0 && total >= 1 && extent(c.getChild(n - 1)) < 1) total -= gap;
  return total;
}

// A preferred size below the minimum counts as the minimum.
int32_t preferredOrMinWidth(const IComponent* child) {
  return std::max(child->getMinWidth(), child->getPreferredWidth());
}
int32_t preferredOrMinHeight(const IComponent* child) {
  return std::max(child->getMinHeight(), child->getPreferredHeight());
}

// Callers pass this only when preferred exceeds minimum, so the divisor is positive. Example:
// extra 15, preferred 100, minimum 70 gives 0.5.
float growthFactor(int32_t extra, int32_t preferred, int32_t minimum) {
  return static_cast<float>(extra) / static_cast<float>(preferred - minimum);
}

// Truncates toward zero. A child 20 high with preferred 30 grows by 5 at k 0.5, and by 3 at k
// 0.33. Such truncation remainders are what the leftover passes hand out.
int32_t grown(int32_t preferred, int32_t current, float k) {
  return static_cast<int32_t>(static_cast<float>(preferred - current) * k);
}

// Scratch widths of the row layout: a per-thread stack, so that nested rows
// (a row box inside a row box, laid out from the outer one) each keep their
// own slice, and a layout allocates only when it needs more than any before.
class ScratchWidths {
 public:
  // Takes the next count slots above the current top; the vector only grows, so space from earlier
  // layouts is reused.
  explicit ScratchWidths(int32_t count) : base_(top_) {
    top_ += static_cast<std::size_t>(count);
    if (store_.size() < top_) store_.resize(top_);
  }
  // Restores the top this frame found; being scoped objects, frames unwind in reverse order of
  // creation.
  ~ScratchWidths() { top_ = base_; }
  ScratchWidths(const ScratchWidths&) = delete;
  ScratchWidths& operator=(const ScratchWidths&) = delete;

  // The store is indexed on each call rather than through a kept pointer, so growth of the vector
  // by a later frame does not matter here.
  int32_t& operator[](int32_t i) { return store_[base_ + static_cast<std::size_t>(i)]; }

 private:
  static thread_local std::vector<int32_t> store_;
  static thread_local std::size_t top_;
  std::size_t base_;
};

thread_local std::vector<int32_t> ScratchWidths::store_;
thread_local std::size_t ScratchWidths::top_ = 0;

}  // namespace

// Alignment 1 centres and 2 puts the child at the end; any other value, or no free space, gives 0.
// Example: 9 free pixels centred give 4.
int32_t alignmentOffset(int32_t free, int32_t alignment) {
  if (free < 1) return 0;
  if (alignment == 1) return free / 2;
  if (alignment == 2) return free;
  return 0;
}

LayoutSizes layoutColumn(IComponent& c, int32_t horizontalAlign, int32_t verticalAlign,
                         int32_t gap) {
  // Width comes first: every child is fitted to the larger of the client width and the widest
  // minimum, because the heights summed below are the ones the children take at that width.
  PlacementFrame frame(c);
  const int32_t n = c.getChildCount();
  LayoutSizes sizes;
  for (int32_t i = 0; i < n; ++i) {
    const IComponent* child = c.getChild(i);
    sizes.minWidth = std::max(sizes.minWidth, child->getMinWidth());
    sizes.preferredWidth = std::max(sizes.preferredWidth, preferredOrMinWidth(child));
  }
  const int32_t width = std::max(c.getClientWidth(), sizes.minWidth);
  for (int32_t i = 0; i < n; ++i)
    c.getChild(i)->resizeWithin(width, 0);

  // The minimum height here is what the children measure after the width pass, not their declared
  // minimum heights.
  sizes.minHeight = sumWithGaps(c, gap, [](const IComponent* k) { return k->getHeight(); });
  sizes.preferredHeight = sumWithGaps(c, gap, [](const IComponent* k) {
    return std::max(k->getHeight(), k->getPreferredHeight());
  });
  // A client area below the minimum counts as the minimum, so extra is never negative.
  const int32_t target = std::max(c.getClientHeight(), sizes.minHeight);
  int32_t extra = target - sizes.minHeight;

  if (extra >= 1 && sizes.minHeight < sizes.preferredHeight) {
    // Between minimum and preferred, each short child grows in proportion to its shortfall. extra
    // drops by the height the child actually took, which can differ from the request.
    if (target < sizes.preferredHeight) {
      const float k = growthFactor(extra, sizes.preferredHeight, sizes.minHeight);
      for (int32_t i = 0; i < n; ++i) {
        IComponent* child = c.getChild(i);
        const int32_t height = child->getHeight();
        const int32_t preferred = child->getPreferredHeight();
        if (height >= preferred) continue;
        child->resizeWithin(width, height + grown(preferred, height, k));
        extra -= child->getHeight() - height;
      }
      // Hand out what truncation left over. A pass in which no child can grow
      // any more ends the loop.
      bool progress = true;
      while (extra > 0 && progress) {
        progress = false;
        for (int32_t i = 0; i < n && extra > 0; ++i) {
          IComponent* child = c.getChild(i);
          const int32_t height = child->getHeight();
          const int32_t preferred = child->getPreferredHeight();
          if (height >= preferred) continue;
          child->resizeWithin(width, height + std::min(extra, preferred - height));
          const int32_t gain = child->getHeight() - height;
          extra -= gain;
          if (gain > 0) progress = true;
        }
      }
    } else {
      // With room for everyone, every child gets its preferred height, and whatever lies above the
      // preferred total is left for vertical alignment.
      for (int32_t i = 0; i < n; ++i) {
        IComponent* child = c.getChild(i);
        child->resizeWithin(width, child->getPreferredHeight());
      }
      extra = target - sizes.preferredHeight;
    }
  }

  // Stacking starts at the alignment offset of the leftover space, and a gap follows a child only
  // if it is at least 1 high, as in sumWithGaps.
  int32_t y = alignmentOffset(extra, verticalAlign);
  for (int32_t i = 0; i < n; ++i) {
    IComponent* child = c.getChild(i);
    if (i > 0 && c.getChild(i - 1)->getHeight() >= 1) y += gap;
    child->setLocation(alignmentOffset(width - child->getWidth(), horizontalAlign), y);
    y += child->getHeight();
  }
  return sizes;
}

LayoutSizes layoutRow(IComponent& c, int32_t horizontalAlign, int32_t verticalAlign, int32_t gap) {
  // Same scheme as the column with the axes swapped, except that widths are worked out in scratch
  // slots and applied in one resize per child, together with the row height.
  PlacementFrame frame(c);
  const int32_t n = c.getChildCount();
  LayoutSizes sizes;
  sizes.minWidth = sumWithGaps(c, gap, [](const IComponent* k) { return k->getMinWidth(); });
  sizes.preferredWidth = sumWithGaps(c, gap, preferredOrMinWidth);
  for (int32_t i = 0; i < n; ++i) {
    const IComponent* child = c.getChild(i);
    sizes.minHeight = std::max(sizes.minHeight, child->getMinHeight());
    sizes.preferredHeight = std::max(sizes.preferredHeight, preferredOrMinHeight(child));
  }
  const int32_t target = std::max(c.getClientWidth(), sizes.minWidth);
  int32_t extra = target - sizes.minWidth;

  // Every child starts at its minimum width; the slice lives until the function returns.
  ScratchWidths widths(n);
  for (int32_t i = 0; i < n; ++i)
    widths[i] = c.getChild(i)->getMinWidth();
  if (extra >= 1 && sizes.minWidth < sizes.preferredWidth) {
    if (target < sizes.preferredWidth) {
      const float k = growthFactor(extra, sizes.preferredWidth, sizes.minWidth);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t preferred = c.getChild(i)->getPreferredWidth();
        if (widths[i] >= preferred) continue;
        // Unlike the column, the gain counts in full as computed, since nothing has been resized
        // yet.
        const int32_t gain = grown(preferred, widths[i], k);
        widths[i] += gain;
        extra -= gain;
      }
      while (extra > 0) {
        bool progress = false;
        for (int32_t i = 0; i < n && extra > 0; ++i) {
          const int32_t preferred = c.getChild(i)->getPreferredWidth();
          if (widths[i] >= preferred) continue;
          const int32_t gain = std::min(extra, preferred - widths[i]);
          widths[i] += gain;
          extra -= gain;
          progress = true;
        }
        if (!progress) break;
      }
    } else {
      for (int32_t i = 0; i < n; ++i)
        widths[i] = preferredOrMinWidth(c.getChild(i));
      extra = target - sizes.preferredWidth;
    }
  }

  // Each child gets the row height, or its own minimum if that is larger, and is then aligned
  // vertically within rowHeight.
  const int32_t rowHeight = std::max(c.getClientHeight(), sizes.minHeight);
  for (int32_t i = 0; i < n; ++i) {
    IComponent* child = c.getChild(i);
    child->resizeWithin(widths[i], std::max(rowHeight, child->getMinHeight()));
  }

  int32_t x = alignmentOffset(extra, horizontalAlign);
  for (int32_t i = 0; i < n; ++i) {
    IComponent* child = c.getChild(i);
    if (i > 0 && c.getChild(i - 1)->getWidth() >= 1) x += gap;
    child->setLocation(x, alignmentOffset(rowHeight - child->getHeight(), verticalAlign));
    x += child->getWidth();
  }
  return sizes;
}

namespace {

// One row of a flow layout: children [begin, end) and the width they leave.
struct FlowRow {
  int32_t begin = 0;
  int32_t end = 0;
  int32_t freeWidth = 0;
};

// Only visible children that already have width are separated by gaps.
bool takesGap(const IComponent* child) {
  return child->isVisible() && child->getWidth() >= 1;
}

// The row that starts at child `begin` in a row of `width`.
FlowRow nextFlowRow(IComponent& c, int32_t begin, int32_t width, int32_t gap) {
  // Fills the row greedily while a child's width, plus a gap where due, fits into what is left. A
  // child that does not fit ends the row unless it is the row's first child, so every row holds at
  // least one child. Example: width 100, gap 5, widths 40, 40, 30 leave 60, then 15, then -20, so
  // the row ends after two children with 15 free.
  FlowRow row{begin, begin, width};
  bool holdsGapTaker = false;
  const int32_t n = c.getChildCount();
  for (; row.end < n; ++row.end) {
    const IComponent* child = c.getChild(row.end);
    const bool takes = takesGap(child);
    const int32_t before = (holdsGapTaker && takes) ? gap : 0;
    const int32_t left = row.freeWidth - before - child->getWidth();
    if (left < 0 && row.end > row.begin) break;
    row.freeWidth = left;
    holdsGapTaker = holdsGapTaker || takes;
  }
  return row;
}

// Height of a row is its tallest child's current height; an empty range gives 0.
int32_t tallest(IComponent& c, const FlowRow& row) {
  int32_t height = 0;
  for (int32_t i = row.begin; i < row.end; ++i)
    height = std::max(height, c.getChild(i)->getHeight());
  return height;
}

}  // namespace

LayoutSizes layoutFlow(IComponent& c, int32_t horizontalAlign, int32_t verticalAlign,
                       int32_t horizontalGap, int32_t verticalGap) {
  PlacementFrame frame(c);
  const int32_t n = c.getChildCount();
  LayoutSizes sizes;
  bool anyGapTaker = false;
  // The minimum width is the widest single minimum. The preferred width puts all children on one
  // line, with gaps between visible children that have a minimum width.
  for (int32_t i = 0; i < n; ++i) {
    const IComponent* child = c.getChild(i);
    sizes.minWidth = std::max(sizes.minWidth, child->getMinWidth());
    const bool takes = child->isVisible() && child->getMinWidth() >= 1;
    if (takes && anyGapTaker) sizes.preferredWidth += horizontalGap;
    anyGapTaker = anyGapTaker || takes;
    sizes.preferredWidth += preferredOrMinWidth(child);
  }
  const int32_t width = std::max(c.getClientWidth(), sizes.minWidth);
  for (int32_t i = 0; i < n; ++i)
    c.getChild(i)->resizeWithin(width, 0);

  // Each pass rebuilds rows from the previous row's end. A default FlowRow starts at child 0, and
  // every row takes at least one child, so the loop ends.
  for (FlowRow row; row.end < n;) {
    row = nextFlowRow(c, row.end, width, horizontalGap);
    int32_t rowMin = 0;
    int32_t rowPreferred = 0;
    for (int32_t i = row.begin; i < row.end; ++i) {
      const IComponent* child = c.getChild(i);
      rowMin = std::max(rowMin, child->getHeight());
      rowPreferred =
          std::max(rowPreferred, std::max(child->getHeight(), child->getPreferredHeight()));
    }
    // The vertical gap goes only between rows, not before the first.
    const int32_t between = row.begin > 0 ? verticalGap : 0;
    sizes.minHeight += between + rowMin;
    sizes.preferredHeight += between + rowPreferred;
  }

  int32_t extra = std::max(c.getClientHeight(), sizes.minHeight) - sizes.minHeight;
  // Spare height is shared by the same factor as in the column, but extra drops only by how much
  // each row's tallest child grew, since that sets the row's height.
  if (extra > 0 && sizes.minHeight < sizes.preferredHeight) {
    const float k = growthFactor(extra, sizes.preferredHeight, sizes.minHeight);
    for (FlowRow row; row.end < n;) {
      row = nextFlowRow(c, row.end, width, horizontalGap);
      const int32_t before = tallest(c, row);
      for (int32_t i = row.begin; i < row.end; ++i) {
        IComponent* child = c.getChild(i);
        const int32_t height = child->getHeight();
        const int32_t preferred = child->getPreferredHeight();
        if (height < preferred) {
          child->resizeWithin(child->getWidth(), height + grown(preferred, height, k));
        }
      }
      extra -= tallest(c, row) - before;
    }
  }

  // Each row is aligned on its own free width, and the next row starts below the tallest child
  // plus the vertical gap.
  int32_t y = alignmentOffset(extra, verticalAlign);
  for (FlowRow row; row.end < n;) {
    row = nextFlowRow(c, row.end, width, horizontalGap);
    int32_t x = alignmentOffset(row.freeWidth, horizontalAlign);
    bool holdsGapTaker = false;
    for (int32_t i = row.begin; i < row.end; ++i) {
      IComponent* child = c.getChild(i);
      const bool takes = takesGap(child);
      if (holdsGapTaker && takes) x += horizontalGap;
      holdsGapTaker = holdsGapTaker || takes;
      child->setLocation(x, y);
      x += child->getWidth();
    }
    y += tallest(c, row) + verticalGap;
  }
  return sizes;
}

// Visible children are laid on top of each other. Each is fitted to the shared width and grown
// toward its preferred height, but no taller than the target. Hidden children are neither measured
// nor moved.
LayoutSizes layoutPile(IComponent& c, int32_t horizontalAlign, int32_t verticalAlign) {
  PlacementFrame frame(c);
  const int32_t n = c.getChildCount();
  LayoutSizes sizes;
  for (int32_t i = 0; i < n; ++i) {
    const IComponent* child = c.getChild(i);
    if (!child->isVisible()) continue;
    sizes.minWidth = std::max(sizes.minWidth, child->getMinWidth());
    sizes.preferredWidth = std::max(sizes.preferredWidth, preferredOrMinWidth(child));
  }
  const int32_t width = std::max(c.getClientWidth(), sizes.minWidth);
  for (int32_t i = 0; i < n; ++i) {
    IComponent* child = c.getChild(i);
    if (child->isVisible()) child->resizeWithin(width, 0);
  }
  for (int32_t i = 0; i < n; ++i) {
    const IComponent* child = c.getChild(i);
    if (!child->isVisible()) continue;
    sizes.minHeight = std::max(sizes.minHeight, child->getMinHeight());
    sizes.preferredHeight = std::max(sizes.preferredHeight, preferredOrMinHeight(child));
  }
  const int32_t target = std::max(c.getClientHeight(), sizes.minHeight);
  for (int32_t i = 0; i < n; ++i) {
    IComponent* child = c.getChild(i);
    if (!child->isVisible()) continue;
    const int32_t preferred = child->getPreferredHeight();
    if (child->getHeight() < preferred) {
      // Example: target 50, preferred 80 and current height 30 ask for 50, so a child never grows
      // beyond the pile's height.
      child->resizeWithin(child->getWidth(), std::min(preferred, target));
    }
    child->setLocation(alignmentOffset(width - child->getWidth(), horizontalAlign),
                       alignmentOffset(target - child->getHeight(), verticalAlign));
  }
  return sizes;
}

}  // namespace s::gui::layout
