#include "s/gui/native/draw/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include <fontconfig/fontconfig.h>

#include "s/gui/native/TextLanguage.h"
#include "s/str/Utf.h"

namespace s::gui::native::draw {

namespace {

// Character height used for a height of 0.
constexpr double DEFAULT_PIXELS = 13.0;

// The first family fontconfig gives for a pattern ("sans-serif:lang=ja"),
// or empty.
std::string firstFamily(const char* pattern) {
  std::string family;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (wanted == nullptr) return family;
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    family = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  return family;
}

// Families made for one language's texts, for each CJK language: whichever
// family the system ranks first for Chinese characters draws them in its own
// forms whatever the language, so the family made for the language goes
// right after the system's first sans-serif family (which draws the Latin
// letters as in any other language).
struct CjkFamily {
  std::string_view language;
  const char* family;
};
constexpr CjkFamily CJK_FAMILIES[] = {
    {"ja", "Noto Sans CJK JP"},
    {"ko", "Noto Sans CJK KR"},
    {"zh-Hans", "Noto Sans CJK SC"},
    {"zh-Hant", "Noto Sans CJK TC"},
};

std::string dialogFamilies(const std::string& language) {
  static std::mutex lock;
  static std::map<std::string, std::string> known;
  std::lock_guard<std::mutex> hold(lock);
  auto found = known.find(language);
  if (found != known.end()) return found->second;
  std::string families = DIALOG_FAMILY;
  for (const CjkFamily& cjk : CJK_FAMILIES) {
    if (cjk.language != language) continue;
    const std::string first = firstFamily(DIALOG_FAMILY);
    if (!first.empty() && firstFamily(cjk.family) == cjk.family) {
      families = first + "," + cjk.family + "," + DIALOG_FAMILY;
    }
  }
  known.emplace(language, families);
  return families;
}

std::string familyOf(const std::u16string& faceName, const std::string& language) {
  if (faceName.empty() || str::utf16ToUtf8(faceName) == DIALOG_FACE) {
    return dialogFamilies(language);
  }
  return str::utf16ToUtf8(faceName);
}

}  // namespace

PangoFontDescription* describeFont(PangoContext* context, const win::FontValues& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description,
                                    familyOf(font.faceName, textLanguage()).c_str());
  const std::int32_t weight = font.weight == 0 ? win::FONT_WEIGHT_NORMAL : font.weight;
  pango_font_description_set_weight(description,
                                    static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
  pango_font_description_set_style(description,
                                   font.italic != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // A negative height is the character height; a positive one is the cell
  // (ascent plus descent), reached by scaling the face's own cell to it.
  double pixels = DEFAULT_PIXELS;
  if (font.height != 0) pixels = std::abs(static_cast<double>(font.height));
  pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
  if (font.height > 0) {
    PangoFont* loaded = pango_context_load_font(context, description);
    if (loaded != nullptr) {
      PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
      const int cell =
          pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
      if (cell > 0) {
        pixels = pixels * pixels * PANGO_SCALE / cell;
        pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
      }
      pango_font_metrics_unref(metrics);
      g_object_unref(loaded);
    }
  }
  return description;
}

PangoLayout* createLayout(cairo_t* cairo, std::u16string_view text, const win::FontValues& font) {
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  PangoContext* context = pango_layout_get_context(layout);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options,
                                   font.quality == 3 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // The window's texts run left to right: a right-to-left name such as an
  // Arabic language name keeps its own order inside, but the text as a whole
  // starts at the left, so "(Partial)" stays after the name.
  pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
  // Shaped in the interface language: shared characters take its forms.
  const std::string language = textLanguage();
  if (!language.empty()) {
    pango_context_set_language(context, pango_language_from_string(language.c_str()));
  }
  pango_layout_context_changed(layout);
  pango_layout_set_auto_dir(layout, FALSE);

  PangoFontDescription* description = describeFont(context, font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);

  const std::string utf8 = str::utf16ToUtf8(text);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  if (font.underline != 0 || font.strikeOut != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    if (font.underline != 0)
      pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strikeOut != 0) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  return layout;
}

PangoRectangle textBox(PangoLayout* layout) {
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  if (ink.width <= 0 || ink.height <= 0) return logical;
  const int left = std::min(ink.x, logical.x);
  const int top = std::min(ink.y, logical.y);
  const int right = std::max(ink.x + ink.width, logical.x + logical.width);
  const int bottom = std::max(ink.y + ink.height, logical.y + logical.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace s::gui::native::draw
