#pragma once

#include <cstdint>

// The codes a top-level window tells its listeners (onEvent(window, code)).
namespace s::gui::events::window {

constexpr std::int32_t CLOSE_REQUESTED = 1;     // a listener may cancel the close
constexpr std::int32_t INVOKED = 2;             // the invoke arguments are stored
constexpr std::int32_t RIGHT_BUTTON_DOWN = 3;   //
constexpr std::int32_t RESIZED = 4;             // after the layout
constexpr std::int32_t LEFT_BUTTON_DOWN = 5;    // in the client area
constexpr std::int32_t ACTIVATED = 6;           //
constexpr std::int32_t DEACTIVATED = 7;         //
constexpr std::int32_t SIZING = 8;              // the proposed rectangle may be changed
constexpr std::int32_t MIDDLE_BUTTON_DOWN = 9;  //
constexpr std::int32_t POSITION_CHANGING = 10;  //
constexpr std::int32_t MOVED = 11;              //
constexpr std::int32_t KEY_DOWN = 12;           // the key code is stored
constexpr std::int32_t MOUSE_MOVED = 13;        //
constexpr std::int32_t WHEEL_TURNED = 14;       // the lines are stored
constexpr std::int32_t REFRESH = 15;            // a refresh request arrived
constexpr std::int32_t DOUBLE_CLICK = 16;       //
constexpr std::int32_t CAPTURE_ENDED = 17;      // the release point is stored
constexpr std::int32_t TRAY_RIGHT_CLICK = 18;   // before the tray menu opens
constexpr std::int32_t CONTEXT_MENU = 19;       // right click, before a context menu opens
constexpr std::int32_t TEXTS_CHANGED = 20;      // to the components after a language change
constexpr std::int32_t RESTORED = 21;           //
constexpr std::int32_t TRAY_LEFT_CLICK = 22;    //
constexpr std::int32_t HOT_KEY = 23;            // the hot key's id is stored
constexpr std::int32_t RIGHT_BUTTON_UP = 24;    //
constexpr std::int32_t LEFT_BUTTON_UP = 25;     //
constexpr std::int32_t TIMER = 26;              // the custom timer's id is stored
constexpr std::int32_t CLIPBOARD_CHANGED = 27;  //
constexpr std::int32_t SKIN_CHANGED = 28;       // to the components: paint with the new skin

constexpr std::int32_t FIRST = CLOSE_REQUESTED;
constexpr std::int32_t LAST = SKIN_CHANGED;

}  // namespace s::gui::events::window
