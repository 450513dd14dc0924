#include "gallery/GalleryWindow.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gallery/ControlsPanel.h"
#include "gallery/Gallery.h"
#include "s/gui/IDecoration.h"
#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/IButton.h"
#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/ICombo.h"
#include "s/gui/drawer/ICounter.h"
#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/IListHeader.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/drawer/IScrollBar.h"
#include "s/gui/drawer/ISkin.h"
#include "s/gui/drawer/ISlider.h"
#include "s/gui/drawer/IStatusBar.h"
#include "s/gui/drawer/IText.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/StatusBar.h"
#include "s/gui/win/Window.h"
#include "s/thread/Pool.h"

namespace tintery::gallery {

namespace {

namespace win = s::gui::win;
using s::gui::native::Color;
using s::gui::native::Rect;
using s::thread::obtainOwned;
using s::thread::Owned;

// Where the window goes on the screen.
constexpr std::int32_t WINDOW_X = 40;
constexpr std::int32_t WINDOW_Y = 40;
// Room between the skinned frame and the content, for grabbing the frame.
constexpr std::int32_t CONTENT_INSET = 6;
constexpr std::int32_t SWATCH_WIDTH = 28;
constexpr std::int32_t SWATCH_HEIGHT = 18;
constexpr std::int32_t SWATCH_GAP = 4;

// Paints the gallery picture as a box's decoration.
class GalleryPicture final : public s::thread::PooledObject<GalleryPicture>,
                             public s::gui::IDecoration {
 public:
  static constexpr s::base::ClassTagText CLASS_TAG = u"tintery_gallery_GalleryPicture";

  GalleryPicture() { clear(); }
  void clear() override { gallery = nullptr; }
  void decorate(s::gui::IDrawContext& dc, const Rect&) override {
    if (gallery != nullptr) gallery->paint(dc);
  }

  Gallery* gallery = nullptr;
};

// Every colour of the theme's drawers, each once, in the skin's order.
std::vector<Color> themeColours(s::gui::drawer::ISkin& skin) {
  const s::gui::drawer::IDrawer* drawers[] = {
      skin.getWindow(),  skin.getButton(),     skin.getText(),    skin.getCheckBox(),
      skin.getSlider(),  skin.getListHeader(), skin.getListBox(), skin.getStatusBar(),
      skin.getMenu(),    skin.getGroupBox(),   skin.getCombo(),   skin.getScrollBar(),
      skin.getCounter(), skin.getRadioButton()};
  std::vector<Color> colours;
  for (const s::gui::drawer::IDrawer* drawer : drawers) {
    if (drawer == nullptr) continue;
    for (std::int32_t slot = 0; slot < drawer->getColorCount(); ++slot) {
      const Color colour = drawer->getColor(slot);
      if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
        colours.push_back(colour);
      }
    }
  }
  return colours;
}

// The window's components; members go in the reverse order of their
// declaration: the boxes leave before the window that holds them.
struct GalleryTree {
  Owned<win::Window> window = obtainOwned<win::Window>();
  Owned<GalleryPicture> painter = obtainOwned<GalleryPicture>();
  Owned<win::Box> picture = obtainOwned<win::Box>();
  Owned<win::Box> strip = obtainOwned<win::Box>();
  std::vector<Owned<win::Box>> swatches;
  std::unique_ptr<ControlsPanel> controls = std::make_unique<ControlsPanel>();
};

void addPicture(GalleryTree& tree, Gallery& gallery, s::gui::drawer::ISkin& skin);

void build(GalleryTree& tree, Gallery& gallery, s::gui::drawer::ISkin& skin,
           std::u16string_view title, bool controlsOnly) {
  win::Window& window = *tree.window;
  window.setTitle(title);
  window.setFrameDrawer(skin.getWindow());
  window.setSkin(&skin);
  window.setEasyDrag(true);
  window.setKeepMinimumSize(true, true);
  window.getContent()->setInsets(CONTENT_INSET, CONTENT_INSET, CONTENT_INSET, CONTENT_INSET);
  window.getContent()->setVerticalGap(CONTENT_INSET);

  if (!controlsOnly) addPicture(tree, gallery, skin);
  window.add(&tree.controls->box());
  window.setStatusBar(&tree.controls->statusBar());
}

void addPicture(GalleryTree& tree, Gallery& gallery, s::gui::drawer::ISkin& skin) {
  win::Window& window = *tree.window;
  tree.painter->gallery = &gallery;
  tree.picture->setDecorator(tree.painter.get(), false);
  tree.picture->setFixedWidth(gallery.size().width, false);
  tree.picture->setFixedHeight(gallery.size().height, false);
  window.add(tree.picture.get());

  // The swatches wrap onto more rows as the window narrows: the strip is a
  // flow layout whose height follows what its children need.
  tree.strip->useFlowLayout();
  tree.strip->setHorizontalGap(SWATCH_GAP);
  tree.strip->setVerticalGap(SWATCH_GAP);
  for (const Color colour : themeColours(skin)) {
    tree.swatches.push_back(obtainOwned<win::Box>());
    win::Box& swatch = *tree.swatches.back();
    swatch.setFixedWidth(SWATCH_WIDTH, false);
    swatch.setFixedHeight(SWATCH_HEIGHT, false);
    swatch.setBackgroundColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, false);
    tree.strip->add(&swatch);
  }
  // The skin's background shows between the swatches (no repaint: not
  // shown yet).
  tree.strip->setTransparent(false);
  window.add(tree.strip.get());
}

}  // namespace

int runWindow(s::gui::native::INativeToolkit& toolkit, Gallery& gallery,
              s::gui::drawer::ISkin& skin, std::u16string_view title, bool controlsOnly,
              std::string_view open, std::ostream& err) {
  GalleryTree tree;
  if (!tree.window || !tree.painter || !tree.picture || !tree.strip) {
    err << "tintery-gallery: out of memory\n";
    return 1;
  }
  if (!tree.window->create(toolkit)) {
    const char* display = std::getenv("DISPLAY");
    err << "tintery-gallery: cannot open the X display"
        << (display != nullptr && *display != '\0' ? std::string(" \"") + display + "\""
                                                   : std::string(" (DISPLAY is not set)"))
        << "; --screenshot FILE.png paints the gallery without one\n";
    return 1;
  }
  win::Window& window = *tree.window;
  // The tree is built and shown on the window's thread, which owns every
  // native window in it; this thread only waits.
  window.getNativeWindow()->handle()->call([&](s::gui::native::INativeWindow&) {
    build(tree, gallery, skin, title, controlsOnly);
    window.setBounds(WINDOW_X, WINDOW_Y, window.getPreferredWidth(), window.getPreferredHeight());
    window.setVisible(true, false);
  });
  // Opened after the window has shown, from the thread's queue: the menu
  // and the list run their own loop there until they close.
  ControlsPanel& controls = *tree.controls;
  if (open == "menu") window.getUiThread()->post([&controls] { controls.openMenu(); });
  if (open == "combo") window.getUiThread()->post([&controls] { controls.openCombo(); });
  if (open == "message") {
    window.showMessage(s::gui::IWindow::MESSAGE_WARNING, u"Tintery",
                       u"The output folder is inaccessible or write-protected.\r\n"
                       u"\"/media/kim/Fotos/Urlaub 2026\"");
  }
  window.waitUntilClosed();
  // The controls let go of their native windows on the window's thread.
  window.getNativeWindow()->handle()->call([&](s::gui::native::INativeWindow&) {
    window.setStatusBar(nullptr);
    tree.controls.reset();
  });
  return 0;
}

}  // namespace tintery::gallery
