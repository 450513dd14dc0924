/*
 * Checks a Font's starting values, and that clear and restoring an empty FontSetting both bring
 * those values back. It also checks that bold and weight agree, that only real changes move the
 * revision, and that store and restore carry every field through a FontSetting.
 */
#include <gtest/gtest.h>

#include "s/gui/win/Font.h"
#include "s/gui/win/FontSetting.h"

namespace {

using s::gui::native::rgb;
using s::gui::win::Font;
using s::gui::win::FontSetting;
using s::gui::win::FontValues;

TEST(Font, StartsWithTheDialogFontAndClearGoesBackToIt) {
  Font font;
  const FontValues& v = font.getValues();
  EXPECT_EQ(v.faceName, u"MS Shell Dlg 2");
  EXPECT_EQ(v.height, -13);
  EXPECT_EQ(v.width, 0);
  EXPECT_EQ(v.escapement, 0);
  EXPECT_EQ(v.orientation, 0);
  EXPECT_EQ(v.weight, 400);
  // One check covers the three style flags together.
  EXPECT_EQ(v.italic + v.underline + v.strikeOut, 0);
  EXPECT_EQ(v.charSet, 1);
  EXPECT_EQ(v.outPrecision, 1);
  EXPECT_EQ(v.clipPrecision, 2);
  EXPECT_EQ(v.quality, 5);
  EXPECT_EQ(v.pitchAndFamily, 2);
  EXPECT_EQ(v.textColor, 0u);
  EXPECT_EQ(v.backColor, rgb(238, 238, 238));
  EXPECT_EQ(v.backColor2, rgb(238, 238, 238));
  EXPECT_EQ(FontSetting().getClassTag(), FontSetting::CLASS_TAG);
  // A fresh FontSetting, seen through its FontValues part, holds the same values as a fresh Font.
  EXPECT_TRUE(static_cast<const FontValues&>(FontSetting()) == v);

  font.setFaceName(u"DejaVu Serif");
  font.setBold(true);
  font.setItalic(true);
  font.clear();
  // Comparing with a default-built FontValues shows that clear resets every field, not just the
  // three changed, and that FontValues{} holds the defaults checked above.
  EXPECT_TRUE(font.getValues() == FontValues{});
}

TEST(Font, BoldIsWeight700AndEveryChangeIsSeenOnce) {
  Font font;
  font.setBold(true);
  EXPECT_EQ(font.getWeight(), 700);
  EXPECT_TRUE(font.isBold());
  font.setBold(false);
  EXPECT_EQ(font.getWeight(), 400);
  font.setWeight(900);
  EXPECT_TRUE(font.isBold());

  // The revision tells a native layer to build the font again.
  const auto before = font.getRevision();
  // Setting a field to the value it already has is no change, so the revision must stay put.
  font.setHeight(font.getHeight());
  font.setFaceName(font.getFaceName());
  EXPECT_EQ(font.getRevision(), before);
  font.setUnderline(true);
  EXPECT_NE(font.getRevision(), before);
}

TEST(Font, SettingsStoreAndRestoreEveryField) {
  Font font;
  font.setFaceName(u"WenQuanYi Micro Hei");
  font.setHeight(-20);
  font.setWeight(600);
  font.setStrikeOut(true);
  font.setQuality(3);
  font.setTextColor(rgb(1, 2, 3));
  font.setBackColor2(rgb(4, 5, 6));
  FontSetting setting;
  font.store(setting);
  Font other;
  other.restore(setting);
  EXPECT_TRUE(other.getValues() == font.getValues());
  EXPECT_EQ(other.getFaceName(), u"WenQuanYi Micro Hei");
  EXPECT_EQ(other.getBackColor2(), rgb(4, 5, 6));
  // A cleared setting restores to the defaults, so restoring it resets a font rather than leaving
  // earlier fields in place.
  setting.clear();
  other.restore(setting);
  EXPECT_TRUE(other.getValues() == FontValues{});
}

}  // namespace
