#pragma once

#include <cstdint>

// Codes the toolkit passes to IEventListener::onEvent.
namespace s::gui::events {

constexpr std::int32_t LANGUAGE_CHANGED = 0;  // raised by the Localizer
constexpr std::int32_t FILES_DROPPED = 1;     // the paths are in the box's dropped-file list
constexpr std::int32_t WHEEL_TURNED = 2;      // the box's getWheelLines holds the lines
constexpr std::int32_t LAID_OUT = 3;          // the box finished doLayout
constexpr std::int32_t URL_RECEIVED = 3;      // a URL drop target to its box
constexpr std::int32_t MOVED = 4;             // setLocation, setSize or setBounds on a box
constexpr std::int32_t CLICKED = 6;           // left button pressed on a box
constexpr std::int32_t URL_DROPPED = 7;       // the box's getDroppedUrl holds the URL
constexpr std::int32_t REFRESH_TEXTS = 20;    // raised by a window after a language change

}  // namespace s::gui::events
