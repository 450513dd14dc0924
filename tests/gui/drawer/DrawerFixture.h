#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "gui/draw/DrawFixture.h"
#include "s/gui/drawer/DrawRect.h"
#include "s/gui/native/draw/MemDC.h"
#include "s/gui/win/Font.h"
#include "s/thread/Pool.h"

namespace tintery::test {

using s::gui::drawer::DrawRect;
using s::gui::native::Color;
using s::gui::native::rgb;
using s::gui::win::MemDC;

// How many pixels of the rectangle have exactly the colour.
inline int countColor(MemDC& dc, const DrawRect& rect, Color color) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      count += colorAt(dc, x, y) == color;
  return count;
}

// How many pixels of the whole area differ from the background.
inline int countInk(MemDC& dc, Color background) {
  return dc.getWidth() * dc.getHeight() -
         countColor(dc, {0, 0, dc.getWidth(), dc.getHeight()}, background);
}

// The smallest rectangle holding every pixel that is not the background
// (empty when there is none).
inline DrawRect inkBounds(MemDC& dc, Color background) {
  DrawRect box{dc.getWidth(), dc.getHeight(), 0, 0};
  for (int y = 0; y < dc.getHeight(); ++y) {
    for (int x = 0; x < dc.getWidth(); ++x) {
      if (colorAt(dc, x, y) == background) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box.isEmpty() ? DrawRect{} : box;
}

// A font in a given text colour that draws without smoothing, so that every
// pixel of its text is either the background or the text colour.
inline s::thread::Owned<s::gui::win::Font> crispFont(Color textColor) {
  auto font = s::thread::obtainOwned<s::gui::win::Font>();
  font->setQuality(3);
  font->setTextColor(textColor);
  return font;
}

}  // namespace tintery::test
