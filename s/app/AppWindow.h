/*
 * Declares the concrete window record behind IAppWindow. It holds a reference to the program base,
 * the window's name, the precomputed path of its View section and its own copy of the Defaults.
 */
#pragma once

#include <string>
#include <string_view>

#include "s/app/IAppWindow.h"

namespace s::app::win {

// The record of a top-level window, with the defaults of its stored values.
class AppWindow final : public IAppWindow {
 public:
  // The values readers get when the store holds none for the key.
  struct Defaults {
    std::int32_t width = 250;
    std::int32_t height = 250;
    bool keepOnTop = true;
    bool easyDrag = true;
    bool maximized = false;
    // A string_view, so defaults_ keeps only a view; the text it points to must outlive the
    // window, which the literal default does.
    std::u16string_view onMClick = u"Close";
  };

  AppWindow(IAppBase& base, std::u16string_view name, const Defaults& defaults);

  std::u16string_view getName() const override { return name_; }
  std::u16string section(std::u16string_view section) const override;
  IAppBase& getAppBase() override { return base_; }
  map::IMappedData& getSettings() override;
  std::int32_t getTitleId() const override;
  std::int32_t getVersionId() const override;

  std::optional<std::int32_t> getX() override;
  std::optional<std::int32_t> getY() override;
  std::int32_t getWidth() override;
  std::int32_t getHeight() override;
  bool isMaximized() override;
  void setPosition(std::int32_t x, std::int32_t y) override;
  void setSize(std::int32_t width, std::int32_t height) override;
  void setMaximized(bool on) override;
  void deletePlacement() override;
  bool isKeepOnTop() override;
  void setKeepOnTop(bool on) override;
  bool isEasyDrag() override;
  void setEasyDrag(bool on) override;
  std::u16string getOnMClick() override;
  void setOnMClick(std::u16string_view action) override;
  std::u16string getSkin() override;

 private:
  // Reads a key of the View section as a number, or nothing when it is unset or not a number.
  std::optional<std::int32_t> getOptional(std::u16string_view key);

  // A reference: the IAppBase must outlive this window.
  IAppBase& base_;
  std::u16string name_;
  // Must stay declared after name_, since the constructor derives it from name_.
  std::u16string view_;
  Defaults defaults_;
};

}  // namespace s::app::win
