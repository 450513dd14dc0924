#pragma once

#include <cstdint>

#include "s/base/IObject.h"
#include "s/col/_array/ArrayP.h"
#include "s/gui/events/IEventListener.h"
#include "s/gui/native/NativeWindow.h"
#include "s/thread/IPoolable.h"

namespace s::gui {

class IWindow;

// A node of the window tree: a native child window whose position and size
// its container decides. Sizes are signed 32-bit; coordinates are in the
// parent's client area, without the offset the parent adds (its insets).
class IComponent : public events::IEventListener, public base::IObject, public thread::IPoolable {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IComponent";

  virtual std::int32_t getX() const = 0;
  virtual void setX(std::int32_t x) = 0;
  virtual std::int32_t getY() const = 0;
  virtual void setY(std::int32_t y) = 0;
  // Screen position of the client origin; without a native window the offset
  // plus the position.
  virtual std::int32_t getScreenX() const = 0;
  virtual std::int32_t getScreenY() const = 0;
  // True when visible and the screen point lies inside (edges included).
  virtual bool containsScreenPoint(std::int32_t x, std::int32_t y) const = 0;
  virtual std::int32_t getWidth() const = 0;
  virtual void setWidth(std::int32_t width) = 0;
  virtual std::int32_t getHeight() const = 0;
  virtual void setHeight(std::int32_t height) = 0;
  // Size without the insets, never below 0.
  virtual std::int32_t getClientWidth() const = 0;
  virtual void setClientWidth(std::int32_t width) = 0;
  virtual std::int32_t getClientHeight() const = 0;
  virtual void setClientHeight(std::int32_t height) = 0;
  // While layout is suspended these only record the bounds; resuming applies
  // them with one native call.
  virtual void setLocation(std::int32_t x, std::int32_t y) = 0;
  virtual void setSize(std::int32_t width, std::int32_t height) = 0;
  virtual void setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) = 0;
  // The translation added to the position when the native window is placed.
  virtual void setOffset(std::int32_t dx, std::int32_t dy) = 0;
  virtual void addOffset(std::int32_t dx, std::int32_t dy) = 0;
  virtual std::int32_t getMinWidth() const = 0;
  virtual std::int32_t getMinHeight() const = 0;
  virtual std::int32_t getMinClientWidth() const = 0;
  virtual std::int32_t getMinClientHeight() const = 0;
  virtual std::int32_t getPreferredWidth() const = 0;
  virtual std::int32_t getPreferredHeight() const = 0;
  virtual std::int32_t getPreferredClientWidth() const = 0;
  virtual std::int32_t getPreferredClientHeight() const = 0;
  // Shown and backed by a native window.
  virtual bool isVisible() const = 0;
  // A hidden component moves to (-10000, 10000). With `relayout` the parent
  // lays out again (twice when this is a box).
  virtual void setVisible(bool show, bool relayout) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool on) = 0;
  virtual bool isEditable() const = 0;
  virtual void setEditable(bool on) = 0;
  virtual void centerInParent() = 0;
  virtual void centerHorizontally() = 0;
  virtual void centerVertically() = 0;
  // 0x00BBGGRR.
  virtual native::Color getBackgroundColor() const = 0;
  virtual bool isTransparent() const = 0;
  virtual void setTransparent(bool repaint) = 0;
  virtual void setBackgroundWhite(bool repaint) = 0;
  virtual void setBackgroundDefault(bool repaint) = 0;
  virtual void setBackgroundBlack(bool repaint) = 0;
  virtual void setBackgroundPale(bool repaint) = 0;
  virtual void setBackgroundColor(std::int32_t r, std::int32_t g, std::int32_t b, bool repaint) = 0;
  virtual IWindow* getWindow() const = 0;
  virtual IComponent* getParent() const = 0;
  // Attaches to `parent` (the native window is created as soon as the parent
  // has one); null detaches and destroys the native window.
  virtual void setParent(IComponent* parent) = 0;
  virtual void add(IComponent* child) = 0;
  virtual void insert(IComponent* child, std::int32_t index) = 0;
  virtual void remove(IComponent* child) = 0;
  virtual bool isContainer() const = 0;
  virtual void repaintRect(std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) = 0;
  virtual void repaint() = 0;
  // Width max(min width, min(width, preferred width)), height likewise; then
  // setSize and, for containers, doLayout.
  virtual void resizeWithin(std::int32_t width, std::int32_t height) = 0;
  virtual void invalidateLayout() = 0;
  virtual std::int32_t getChildCount() const = 0;
  virtual IComponent* getChild(std::int32_t index) const = 0;
  // The child list (not owning); null for components that are no containers.
  virtual const col::_array::ArrayP* getChildren() const = 0;
  virtual bool isLayoutSuspended() const = 0;
  virtual void suspendLayout() = 0;
  virtual void resumeLayout() = 0;

  // Whether the component takes the keyboard focus (Tab stops at it when it
  // is also visible and enabled).
  virtual bool isFocusable() const = 0;
  virtual void setFocusable(bool on) = 0;
  // Gives this component its window's keys; false when it has no native
  // window yet.
  virtual bool requestFocus() = 0;
  virtual bool hasFocus() const = 0;

  // The native window backing this component, or null while it has none.
  virtual native::INativeWindow* getNativeWindow() const = 0;
};

}  // namespace s::gui
