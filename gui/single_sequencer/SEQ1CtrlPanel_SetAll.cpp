// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1CtrlPanel_SetAll.h"

#include "DispShareData.h"
#include "ZuMirabox_SEQ1Panel.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include <cmath>

namespace
{
// Per value box: its range lo..hi and the value a double-click returns to.
struct BoxSpec
{
    double lo, hi, doubleClick;
};

// Note, octave, velocity, gate, probability, slur, on/off, relative note.
constexpr std::array<BoxSpec, SEQ1CtrlPanel_SetAll::numBoxes> boxSpecs{{{0.0, 12.0, 0.0},
                                                                        {0.0, 4.0, 2.0},
                                                                        {0.0, 127.0, 100.0},
                                                                        {0.0, 100.0, 50.0},
                                                                        {0.0, 100.0, 100.0},
                                                                        {0.0, 1.0, 0.0},
                                                                        {0.0, 1.0, 1.0},
                                                                        {-12.0, 12.0, 0.0}}};

// Menu indexes 0..6 share their number with the value box they show; index 7 ("All") shows none in
// targetChanged.
constexpr int numTargetItems = 8;
const char* const targetItems[numTargetItems] = {"Note", "Oct", "Velo", "Gate", "Prob", "Slur", "OnOff", "All"};

// n is 1-based, so box i is stored under "sq1_setall_val" + (i + 1), e.g. the relative note box 7
// under "sq1_setall_val8".
juce::Identifier valueKey(int n)
{
    return juce::Identifier("sq1_setall_val" + juce::String(n));
}

// Only positive values get a "+": 3 gives "+3 st", 0 gives "0 st", -3 gives "-3 st".
juce::String signedWhole(int v, const char* unit)
{
    return (v > 0 ? "+" : "") + juce::String(v) + unit;
}
} // namespace

// The box index picks the format; a non-finite value is shown as 0, and velocity, gate and
// probability show the whole number rounded down.
juce::String SEQ1CtrlPanel_SetAll::valueText(int box, double value)
{
    const double v = zu::finiteOr(value, 0.0);
    switch (box)
    {
    case 0:
    {
        ZuShared<DispShareData> tables;
        // Whatever range the box has, only 0..12 have names.
        const int k = zu::toIntSaturating(v);
        return k >= 0 && k < DispShareData::numNoteNames ? tables->noteNames[(size_t) k] : juce::String("-");
    }
    case 1:
        // The octave box shows its offset from 2: 0 gives "-2 oct", 2 gives "0 oct", 4 gives "+2
        // oct".
        return (v > 2.0 ? "+" : "") + juce::String(zu::toIntSaturating(std::floor(v - 2.0))) + " oct";
    case 5:
    case 6:
        // Slur and on/off show "Off" at 0 or below and "On" above it.
        return v <= 0.0 ? "Off" : "On";
    case 7:
        return signedWhole(zu::toIntSaturating(v), " st");
    default:
        return juce::String(zu::toIntSaturating(std::floor(v)));
    }
}

// Order matters: the menu is filled and set from the tree before relModeButtonClicked reads its
// index, and the boxes exist, hidden, before it picks one to show.
SEQ1CtrlPanel_SetAll::SEQ1CtrlPanel_SetAll(juce::ValueTree t) : tree(t)
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    panelColor = panelBg;
    addAndMakeVisible(arrows);

    for (auto* caption : {&targetCaption, &valueCaption})
    {
        addAndMakeVisible(caption);
        caption->setLookAndFeel(&labelLook.get());
        caption->setJustificationType(juce::Justification::centred);
        caption->setEditable(false);
        caption->setColour(juce::Label::backgroundColourId, panelBg);
        caption->setColour(juce::Label::textColourId, juce::Colour(0xff303030));
        ZuStyle::set(*caption, ZuStyle::fontsize, 0.83f);
        ZuStyle::set(*caption, ZuStyle::fontface, "Medium");
    }
    targetCaption.setText("Target", juce::dontSendNotification);
    valueCaption.setText("Value", juce::dontSendNotification);

    addAndMakeVisible(targetMenu);
    targetMenu.setName({});
    targetMenu.setLookAndFeel(&menuLook.get());
    ZuStyle::set(targetMenu, ZuStyle::fontsize, 0.55f);
    ZuStyle::set(targetMenu, ZuStyle::corner, 2.0f);
    ZuStyle::set(targetMenu, ZuStyle::bgcolor, panelBg);
    targetMenu.setColour(juce::ComboBox::backgroundColourId, panelBg);
    targetMenu.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff606060));
    targetMenu.setColour(juce::ComboBox::textColourId, juce::Colour(0xff303030));
    targetMenu.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xff505050));
    for (int i = 0; i < numTargetItems; ++i)
        targetMenu.addItem(targetItems[i], i + 1);
    showStoredTarget();
    targetMenu.onChange = [this] { targetChanged(); };

    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = valueBoxes[(size_t) i];
        addChildComponent(box);
        box.setName({});
        box.setTooltip({});
        zu::seq1::shapeNumberBox(box, boxLook.get(), 0, 0.7f);
        zu::seq1::setNumberBoxColours(box, panelBg, panelBg.brighter(0.05f), juce::Colour(0xff282828),
                                      themeColour(colorTheme->accentColor).withAlpha(0.4f), juce::Colour(0xff202020));
    }
    relModeButtonClicked();

    // Each box gets its range before showStoredValue sets the stored value, so that value is not
    // cut to the box's earlier range.
    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = valueBoxes[(size_t) i];
        const auto& spec = boxSpecs[(size_t) i];
        box.setRange(spec.lo, spec.hi, 1.0);
        box.setDoubleClickReturnValue(true, spec.doubleClick);
        // i is captured by value so each box formats with its own case of valueText.
        box.textFromValueFunction = [i](double v) { return valueText(i, v); };
        showStoredValue(i);
        box.updateText();
        // Every box shares one store timer; quick changes store once, storeDelayMs after the last.
        box.onValueChange = [this] { startTimer(storeTimer, storeDelayMs); };
        follower.follow(tree, valueKey(i + 1), [this, i] { showStoredValue(i); });
    }
    // A target written from anywhere updates the menu and then re-picks the shown box.
    follower.follow(tree, "sq1_setall_tar",
                    [this]
                    {
                        showStoredTarget();
                        relModeButtonClicked();
                    });
}

void SEQ1CtrlPanel_SetAll::showStoredTarget()
{
    // The stored index is clamped to the menu, so 9 selects "All" and -1 selects "Note"; no
    // notification, so the tree is not written back.
    const int target = zu::toIntSaturating(zu::seq1::readDouble(tree, "sq1_setall_tar", 0.0));
    targetMenu.setSelectedItemIndex(zu::clampInt(target, 0, numTargetItems - 1), juce::dontSendNotification);
}

void SEQ1CtrlPanel_SetAll::showStoredValue(int box)
{
    // Clamped for show; the tree keeps what it holds until the box moves.
    const auto& spec = boxSpecs[(size_t) box];
    // e.g. a stored velocity of 200 shows as 127 while the tree keeps 200.
    valueBoxes[(size_t) box].setValue(
        juce::jlimit(spec.lo, spec.hi, zu::seq1::readDouble(tree, valueKey(box + 1), 0.0)), juce::dontSendNotification);
}

SEQ1CtrlPanel_SetAll::~SEQ1CtrlPanel_SetAll()
{
    // Stopped first so a pending store cannot run while the panel is destroyed.
    stopTimer(storeTimer);
    for (auto& box : valueBoxes)
        box.setLookAndFeel(nullptr);
    targetMenu.setLookAndFeel(nullptr);
    targetCaption.setLookAndFeel(nullptr);
    valueCaption.setLookAndFeel(nullptr);
}

// Empty when this page is not inside a ZuMirabox_SEQ1Panel; callers then treat relative mode as
// off or, in targetChanged, hide every box.
std::optional<bool> SEQ1CtrlPanel_SetAll::panelRelMode() const
{
    if (auto* panel = findParentComponentOfClass<ZuMirabox_SEQ1Panel>())
        return panel->getRelModeState();
    return std::nullopt;
}

// Hides all boxes, then shows only the one given when in range, so -1 leaves none visible.
void SEQ1CtrlPanel_SetAll::showOnly(int box)
{
    for (auto& b : valueBoxes)
        b.setVisible(false);
    if (box >= 0 && box < numBoxes)
        valueBoxes[(size_t) box].setVisible(true);
}

int SEQ1CtrlPanel_SetAll::getShownBox() const
{
    for (int i = 0; i < numBoxes; ++i)
        if (valueBoxes[(size_t) i].isVisible())
            return i;
    return -1;
}

// Writes the new index, then picks the box: 1..6 show the box of the same number, 7 none, and 0
// ("Note") the relative note box in relative mode, the note box outside it, and none without a
// parent panel.
void SEQ1CtrlPanel_SetAll::targetChanged()
{
    const int t = targetMenu.getSelectedItemIndex();
    tree.setProperty("sq1_setall_tar", t, nullptr);
    if (t > 6)
        showOnly(-1);
    else if (t >= 1)
        showOnly(t);
    else if (const auto rel = panelRelMode())
        showOnly(*rel ? relativeNoteBox : 0);
    else
        showOnly(-1);
}

// Keeps the target and re-picks the box for the panel's current relative mode; with target 0
// relative mode shows box 7, otherwise box 0, and a missing panel counts as off.
void SEQ1CtrlPanel_SetAll::relModeButtonClicked()
{
    const int t = targetMenu.getSelectedItemIndex();
    const int s = juce::jlimit(0, 6, t);
    showOnly(t <= 0 && panelRelMode().value_or(false) ? relativeNoteBox : s);
}

// Stores the shown target's value: target 2 ("Velo") writes box 2 under "sq1_setall_val3"; target
// 0 writes box 7 under "sq1_setall_val8" in relative mode, else box 0 under "sq1_setall_val1".
void SEQ1CtrlPanel_SetAll::timerCallback(int timerID)
{
    if (timerID != storeTimer)
        return;
    stopTimer(storeTimer);
    const int t = targetMenu.getSelectedItemIndex();
    const int s = juce::jlimit(0, 6, t);
    double v = valueBoxes[(size_t) s].getValue();
    // Nothing is stored unless the page sits inside the editor.
    if (findParentComponentOfClass<ZumiraboxAudioProcessorEditor>() == nullptr)
        return;
    int n = s + 1;
    if (t <= 0)
    {
        if (panelRelMode().value_or(false))
        {
            v = valueBoxes[relativeNoteBox].getValue();
            n = relativeNoteBox + 1;
        }
        else
            n = 1;
    }
    // The value passes through float before it is stored as a double.
    tree.setProperty(valueKey(n), (double) (float) v, nullptr);
}

// Target column on the left, value column after it, arrows at the right edge; e.g. 200 by 100
// gives mx 10, my 20, w 180, h 60, a 66 with arrows at (124, 20, 66, 60), gap 13 and r 101 for
// both columns.
void SEQ1CtrlPanel_SetAll::resized()
{
    const int W = getWidth(), H = getHeight();
    const int mx = juce::jmax(2, zu::seq1::trunc(0.05f * (float) W));
    const int my = juce::jmax(2, zu::seq1::trunc(0.2f * (float) H));
    const int w = juce::jmax(0, W - 2 * mx), h = juce::jmax(0, H - 2 * my);
    const int a = juce::jmin(w, zu::seq1::trunc(1.1f * (float) h));
    arrows.setBounds(mx + w - a, my, a, h);
    const int gap = juce::jmin(w - a, juce::jmax(2, zu::seq1::trunc(0.2f * (float) a)));
    const int r = w - a - gap;
    const int rw = juce::jmax(0, r - 2), rh = juce::jmax(0, h - 2);
    const int x = mx + 1, y = my + 1;
    const int p = zu::seq1::trunc(0.45f * (float) rw);
    const int q = zu::seq1::trunc(0.49f * (float) rh);
    targetCaption.setBounds(x, y + 1, p, juce::jmax(0, q - 2));
    targetMenu.setBounds(x, y + q, p, rh - q);
    // The value column takes 86% of the space right of the target column, right aligned; all boxes
    // share these bounds, so showOnly decides which is seen.
    const int v = zu::seq1::trunc(0.86f * (float) (rw - p));
    const int vx = x + rw - v;
    valueCaption.setBounds(vx, y + 1, v, juce::jmax(0, q - 2));
    for (auto& box : valueBoxes)
        box.setBounds(vx, y + q, v, rh - q);
}

// Replaces the construction colours with the theme's combo, box and label colours and passes the
// skin mode to the arrows.
void SEQ1CtrlPanel_SetAll::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    arrows.setSkinMode(skinMode);
    ZuStyle::set(targetMenu, ZuStyle::bgcolor, panelColor);
    targetMenu.setColour(juce::ComboBox::backgroundColourId, panelColor);
    targetMenu.setColour(juce::ComboBox::outlineColourId, themeColour(colorTheme->comboOutlineColor));
    targetMenu.setColour(juce::ComboBox::textColourId, themeColour(colorTheme->comboTextColor));
    targetMenu.setColour(juce::ComboBox::arrowColourId, themeColour(colorTheme->comboTextColor).withAlpha(0.6f));
    for (auto& box : valueBoxes)
    {
        ZuStyle::set(box, ZuStyle::focuscolor, themeColour(colorTheme->boxFocusColor));
        zu::seq1::setNumberBoxColours(box, panelColor, themeColour(colorTheme->boxBgColor),
                                      themeColour(colorTheme->boxTextColor),
                                      themeColour(colorTheme->accentColor).withAlpha(0.2f), juce::Colour(0xff202020));
    }
    for (auto* caption : {&targetCaption, &valueCaption})
    {
        caption->setColour(juce::Label::backgroundColourId, panelColor);
        caption->setColour(juce::Label::textColourId, themeColour(colorTheme->labelTextColor));
    }
    repaint();
}
