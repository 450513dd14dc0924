/*
 * Lays out each demo box off screen and reports where its children landed. Each DEMOS entry gives
 * a layout kind, an alignment, a gap and blocks. layOut builds a fresh tree under a headless
 * display and turns each block into a spacer with a minimum and a preferred size. It then runs the
 * box's layout once and reads back each spacer's native-window bounds. The tree goes away when
 * layOut returns, so only the copied rectangles are kept.
 */
#include "gallery/LayoutDemo.h"

#include <initializer_list>

#include "s/gui/IWindow.h"
#include "s/gui/layout/LayoutManagers.h"
#include "s/gui/native/headless/HeadlessWindow.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/Component.h"
#include "s/gui/win/Spacer.h"
#include "s/gui/win/Window.h"

namespace tintery::gallery {

namespace {

using s::gui::IWindow;
using s::gui::native::Rect;
using s::thread::obtainOwned;
using s::thread::Owned;
namespace win = s::gui::win;
namespace layout = s::gui::layout;

// The top of a demo tree: a window component whose native window is a
// headless one, so that the boxes below get native windows (pile and flow
// layouts only place visible children).
class DemoHost final : public s::thread::PooledObject<DemoHost, win::Window> {
 public:
  static constexpr s::base::ClassTagText CLASS_TAG = u"tintery_gallery_DemoHost";

  DemoHost() { clear(); }
  ~DemoHost() override { clear(); }
  void clear() override {
    Window::clear();
    nativeRoot = nullptr;
  }
  // The preferred sizes equal the current size, so the host always asks for exactly the size it
  // was given.
  std::int32_t getPreferredWidth() const override { return getWidth(); }
  std::int32_t getPreferredHeight() const override { return getHeight(); }
  std::int32_t getPreferredClientWidth() const override { return getWidth(); }
  std::int32_t getPreferredClientHeight() const override { return getHeight(); }
  // Returns the headless root set by layOut in place of a real native window.
  s::gui::native::INativeWindow* getNativeWindow() const override { return nativeRoot; }

  s::gui::native::INativeWindow* nativeRoot = nullptr;
};

// The first four kinds use the box's built-in layouts; the Manager kinds attach a layout manager
// object held in DemoTree.
enum class Kind { Row, Column, Flow, Pile, FlowManager, ColumnManager, PileManager };

struct Block {
  std::int32_t minWidth, minHeight, preferredWidth, preferredHeight;
};

struct Demo {
  std::u16string_view caption;
  Kind kind;
  // 0 start, 1 centre, 2 end.
  std::int32_t horizontalAlign;
  // Uses the same encoding: 0 top, 1 middle, 2 bottom.
  std::int32_t verticalAlign;
  std::int32_t gap;
  std::initializer_list<Block> blocks;
};

constexpr std::initializer_list<Block> ROW_BLOCKS = {
    {16, 20, 30, 24}, {10, 30, 36, 56}, {14, 14, 14, 14}};
constexpr std::initializer_list<Block> COLUMN_BLOCKS = {
    {40, 12, 70, 12}, {20, 14, 96, 24}, {30, 10, 30, 10}};
constexpr std::initializer_list<Block> FLOW_BLOCKS = {
    {30, 16, 30, 16}, {44, 20, 44, 20}, {24, 16, 24, 16}, {36, 16, 36, 16},
    {20, 24, 20, 24}, {50, 16, 50, 16}, {28, 16, 28, 16}};
constexpr std::initializer_list<Block> PILE_BLOCKS = {
    {90, 70, 90, 70}, {60, 46, 60, 46}, {30, 22, 30, 22}};

// Each Manager entry reuses the blocks of its built-in counterpart, with zero alignment and zero
// gap.
const Demo DEMOS[] = {
    {u"row, middle", Kind::Row, 0, 1, 4, ROW_BLOCKS},
    {u"column, centre", Kind::Column, 1, 0, 4, COLUMN_BLOCKS},
    {u"flow", Kind::Flow, 0, 0, 4, FLOW_BLOCKS},
    {u"pile, centred", Kind::Pile, 1, 1, 0, PILE_BLOCKS},
    {u"FlowH", Kind::FlowManager, 0, 0, 0, FLOW_BLOCKS},
    {u"Vertical", Kind::ColumnManager, 0, 0, 0, COLUMN_BLOCKS},
    {u"Pile", Kind::PileManager, 0, 0, 0, PILE_BLOCKS},
};

// One demo's components; members go in the reverse order of their
// declaration, so the box lets go of its children before they go, and
// every component before the display that holds their windows.
struct DemoTree {
  // Declared first, so it is destroyed last, after every component whose window it holds.
  s::gui::native::headless::HeadlessDisplay display;
  Owned<DemoHost> host = obtainOwned<DemoHost>();
  Owned<layout::FlowH> flow = obtainOwned<layout::FlowH>();
  Owned<layout::Vertical> column = obtainOwned<layout::Vertical>();
  Owned<layout::Pile> pile = obtainOwned<layout::Pile>();
  std::vector<Owned<win::Spacer>> spacers;
  Owned<win::Box> box = obtainOwned<win::Box>();
};

void useKind(win::Box& box, DemoTree& tree, const Demo& demo) {
  switch (demo.kind) {
    case Kind::Row:
      box.useRowLayout();
      break;
    case Kind::Column:
      box.useColumnLayout();
      break;
    case Kind::Flow:
      box.useFlowLayout();
      break;
    case Kind::Pile:
      box.usePileLayout();
      break;
    case Kind::FlowManager:
      box.setLayoutManager(tree.flow.get());
      break;
    case Kind::ColumnManager:
      box.setLayoutManager(tree.column.get());
      break;
    case Kind::PileManager:
      box.setLayoutManager(tree.pile.get());
      break;
  }
  const std::int32_t h = demo.horizontalAlign, v = demo.verticalAlign;
  // Any value other than 0 or 1 selects right, or bottom on the next line.
  h == 0 ? box.alignLeft() : h == 1 ? box.alignCenter() : box.alignRight();
  v == 0 ? box.alignTop() : v == 1 ? box.alignMiddle() : box.alignBottom();
  box.setHorizontalGap(demo.gap);
  box.setVerticalGap(demo.gap);
}

LaidOutBox layOut(const Demo& demo, std::int32_t width, std::int32_t height) {
  DemoTree tree;
  LaidOutBox result{demo.caption, {}};
  // If any pooled object is missing, the caption comes back with no children.
  if (!tree.host || !tree.box || !tree.flow || !tree.column || !tree.pile) return result;
  // The headless root covers the whole demo area, starting at the origin.
  tree.host->nativeRoot = tree.display.createRoot({0, 0, width, height});
  tree.host->setSize(width, height);
  win::Box& box = *tree.box;
  box.setParent(tree.host.get());
  box.setSize(width, height);
  box.setInsets(DEMO_INSET, DEMO_INSET, DEMO_INSET, DEMO_INSET);
  useKind(box, tree, demo);
  for (const Block& block : demo.blocks) {
    tree.spacers.push_back(obtainOwned<win::Spacer>());
    win::Spacer* spacer = tree.spacers.back().get();
    // A failed spacer stops the demo before layout, so the result has no children.
    if (spacer == nullptr) return result;
    spacer->setMinSize(block.minWidth, block.minHeight);
    spacer->setPreferredSize(block.preferredWidth, block.preferredHeight);
    // A horizontal spacer takes no height in a column.
    if (demo.kind == Kind::Column) spacer->setVertical();
    box.add(spacer);
  }
  // A single layout pass; the bounds read below are whatever it produced.
  box.doLayout();
  for (const auto& spacer : tree.spacers) {
    const s::gui::native::INativeWindow* window = spacer->getNativeWindow();
    // Spacers the layout left without a native window are skipped, so children can hold fewer
    // rectangles than there are blocks.
    if (window != nullptr) result.children.push_back(window->getBounds());
  }
  return result;
}

}  // namespace

// Returns one LaidOutBox per DEMOS entry, in order, each laid out at the same width and height.
std::vector<LaidOutBox> layOutDemoBoxes(std::int32_t width, std::int32_t height) {
  std::vector<LaidOutBox> boxes;
  for (const Demo& demo : DEMOS)
    boxes.push_back(layOut(demo, width, height));
  return boxes;
}

}  // namespace tintery::gallery
