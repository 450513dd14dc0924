/*
 * Parses the numbers typed into the option fields and builds, for each of the three modes, a panel
 * that asks how many variants to make and how wide a range to use. parseOption trims white space,
 * takes one optional sign and decimal digits, and reports blank text as no value without an error;
 * any other text that is not a whole number inside the given bounds is reported as bad. build
 * fills every panel's fields from the stored settings, using the per-mode defaults where a key is
 * missing. It then stacks the panels in one pile, of which only the first is shown.
 */
#include "s/image/gui/dialogs/tintery/OptionsPanel.h"

#include <initializer_list>
#include <string>

#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/map/IMappedData.h"
#include "s/str/Utf.h"

namespace s::image::gui::dialogs::tintery {

namespace {

constexpr std::int32_t TEXT_HOW_MANY = 1105000;
constexpr std::int32_t TEXT_UP_TO = 1106000;
constexpr std::int32_t TEXT_VARIANTS = 1107000;
constexpr std::int32_t TEXT_RANGE = 1108000;
constexpr std::int32_t TEXT_MAXIMUM = 1109000;
constexpr std::int32_t TEXT_LIMITED = 1110000;
constexpr std::int32_t FIELD_WIDTH = 32;
constexpr std::int32_t PANEL_GAP = 10;
constexpr std::int32_t PANEL_INSET = 10;
constexpr std::int32_t LIMITED_GAP = 10;

// Defaults of the first start, per mode index.
constexpr std::int32_t DEFAULT_COUNT = 10;
// Mode 0 starts on the whole range at 30 percent; modes 1 and 2 start on the limited range at 70
// percent.
constexpr std::int32_t DEFAULT_PERCENT[OptionsPanel::MODES] = {30, 70, 70};
constexpr bool DEFAULT_MAXIMUM[OptionsPanel::MODES] = {true, false, false};

// Only these ASCII white-space characters are trimmed, so any other space character left in the
// text makes it bad.
bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

std::u16string decimal(std::int32_t value) {
  return str::nativeToUtf16(std::to_string(value));
}

}  // namespace

// For example, " -5 " with bounds -10 and 10 gives -5 with no error, "-" or "1e3" give bad, and "
// " gives neither a value nor an error.
ParsedOption parseOption(std::u16string_view text, std::int32_t minimum, std::int32_t maximum) {
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  if (text.empty()) return {};
  bool negative = false;
  if (text.front() == u'+' || text.front() == u'-') {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return {std::nullopt, true};
  std::int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return {std::nullopt, true};
    value = value * 10 + (c - u'0');
    // Capping the value at 2^40 keeps a long run of digits from overflowing the 64-bit sum;
    // anything that large is already outside every 32-bit range and is reported bad.
    if (value > (std::int64_t{1} << 40)) return {std::nullopt, true};
  }
  if (negative) value = -value;
  // The bounds are checked before narrowing, so the cast below is exact.
  if (value < minimum || value > maximum) return {std::nullopt, true};
  return {static_cast<std::int32_t>(value), false};
}

OptionsPanel::OptionsPanel() = default;

void OptionsPanel::build(map::IMappedData& settings,
                         const std::function<std::u16string(std::u16string_view)>& sectionOf) {
  pile_->usePileLayout();
  pile_->setStretch(true, false);
  for (std::int32_t i = 0; i < MODES; ++i) {
    ModePanel& m = mode(i);
    const std::u16string section = sectionOf(settingsSection(i + 1));

    m.column->useColumnLayout();
    m.column->setVerticalGap(PANEL_GAP);
    m.column->setInsets(PANEL_INSET, PANEL_INSET, PANEL_INSET, PANEL_INSET);
    m.column->setStretch(true, false);

    m.countGroup->setTitleId(TEXT_HOW_MANY);
    m.countGroup->setFillParent(true, false);
    m.countRow->useRowLayout();
    m.countRow->alignLeft();
    m.countRow->alignMiddle();
    m.upTo->setTextId(TEXT_UP_TO);
    m.count->setFixedSize(FIELD_WIDTH, -1);
    // A stored count that is missing falls back to 10, which is shown as the text "10".
    m.count->setText(decimal(settings.getS32(section, u"NumOfSamples", DEFAULT_COUNT)), false);
    m.variants->setTextId(TEXT_VARIANTS);
    m.countRow->add(m.upTo.get());
    m.countRow->add(m.count.get());
    m.countRow->add(m.variants.get());
    m.countGroup->getBox()->add(m.countRow.get());
    m.column->add(m.countGroup.get());

    const bool maximum = settings.getBool(section, u"InMaximumRange", DEFAULT_MAXIMUM[i]);
    m.rangeGroup->setTitleId(TEXT_RANGE);
    m.rangeGroup->setFillParent(true, false);
    m.rangeGroup->getBox()->useColumnLayout();
    m.maximum->setTextId(TEXT_MAXIMUM);
    // The two radio buttons start with opposite states, so exactly one of them is checked for each
    // mode.
    m.maximum->setChecked(maximum, false);
    m.limited->setTextId(TEXT_LIMITED);
    m.limited->setChecked(!maximum, false);
    m.limitedRow->useRowLayout();
    m.limitedRow->alignMiddle();
    m.gap->setHorizontal();
    m.gap->setFixedWidth(LIMITED_GAP);
    m.plusMinus->setText(u"\u00B1 ");
    m.percent->setFixedSize(FIELD_WIDTH, -1);
    m.percent->setText(decimal(settings.getS32(section, u"Percent", DEFAULT_PERCENT[i])), false);
    m.percentSign->setText(u" %");
    m.limitedRow->add(m.limited.get());
    m.limitedRow->add(m.gap.get());
    m.limitedRow->add(m.plusMinus.get());
    m.limitedRow->add(m.percent.get());
    m.limitedRow->add(m.percentSign.get());
    m.rangeGroup->getBox()->add(m.maximum.get());
    m.rangeGroup->getBox()->add(m.limitedRow.get());
    m.column->add(m.rangeGroup.get());

    // The boxes let the skin's background show through.
    for (s::gui::IComponent* box : std::initializer_list<s::gui::IComponent*>{
             m.column.get(), m.countRow.get(), m.limitedRow.get(), m.maximum.get(),
             m.limited.get()}) {
      box->setTransparent(false);
    }
    pile_->add(m.column.get());
  }
  // Mode 0's panel is shown first, and the other two stay hidden in the pile.
  pile_->showOnly(0);
}

}  // namespace s::image::gui::dialogs::tintery
