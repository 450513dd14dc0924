#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace s::map {
class IMappedData;
}

namespace s::app {

class IAppBase;

// The record of one top-level window: its name, its own section of the
// settings store, and the stored values that belong to the window frame
// (placement, keep on top, easy drag, middle-click action).
class IAppWindow {
 public:
  // Keys of the window's "View" section.
  static constexpr std::u16string_view VIEW_SECTION = u"View";
  static constexpr std::u16string_view KEY_X = u"X";
  static constexpr std::u16string_view KEY_Y = u"Y";
  static constexpr std::u16string_view KEY_WIDTH = u"Width";
  static constexpr std::u16string_view KEY_HEIGHT = u"Height";
  static constexpr std::u16string_view KEY_MAXIMIZED = u"Maximized";
  static constexpr std::u16string_view KEY_KEEP_ON_TOP = u"KeepOnTop";
  static constexpr std::u16string_view KEY_EASY_DRAG = u"EasyDrag";
  static constexpr std::u16string_view KEY_ON_MCLICK = u"OnMClick";

  virtual ~IAppWindow() = default;

  virtual std::u16string_view getName() const = 0;
  // The window's own section for `section`: the window's name, "\" and the
  // section ("View" becomes "MainWindow\View"); the name alone for an empty
  // section.
  virtual std::u16string section(std::u16string_view section) const = 0;
  virtual IAppBase& getAppBase() = 0;
  virtual map::IMappedData& getSettings() = 0;

  // The title: text getTitleId(), " v" and text getVersionId().
  virtual std::int32_t getTitleId() const = 0;
  virtual std::int32_t getVersionId() const = 0;

  // Stored placement: no position means the window manager places it.
  virtual std::optional<std::int32_t> getX() = 0;
  virtual std::optional<std::int32_t> getY() = 0;
  virtual std::int32_t getWidth() = 0;
  virtual std::int32_t getHeight() = 0;
  virtual bool isMaximized() = 0;
  virtual void setPosition(std::int32_t x, std::int32_t y) = 0;
  virtual void setSize(std::int32_t width, std::int32_t height) = 0;
  virtual void setMaximized(bool on) = 0;
  // Forgets the stored position and size (X, Y, Width and Height).
  virtual void deletePlacement() = 0;

  virtual bool isKeepOnTop() = 0;
  virtual void setKeepOnTop(bool on) = 0;
  virtual bool isEasyDrag() = 0;
  virtual void setEasyDrag(bool on) = 0;
  // "Close", "Iconize" or "DoNothing"; any other stored text reads as
  // "DoNothing".
  virtual std::u16string getOnMClick() = 0;
  virtual void setOnMClick(std::u16string_view action) = 0;
  // The window's own skin, stored only when it differs from the
  // program's; empty when none.
  virtual std::u16string getSkin() = 0;
};

}  // namespace s::app
