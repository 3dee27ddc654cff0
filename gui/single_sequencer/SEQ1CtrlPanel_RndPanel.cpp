// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1CtrlPanel_RndPanel.h"

#include "CenterCtrlPanel_DiceUnit.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include <cmath>

namespace
{
// A dice button's look at construction.
void styleDice(juce::TextButton& b, juce::LookAndFeel& look, juce::Colour panelBg)
{
    // Shared by each unit's dice and the page's "All" button; the label each one shows is set
    // afterwards through the labeltext style.
    b.setButtonText("dice");
    b.setLookAndFeel(&look);
    b.setTooltip({});
    ZuStyle::set(b, ZuStyle::fontsize, 1.0f);
    zu::seq1::setButtonColours(b, juce::Colour(0xffc0c0c0), panelBg, juce::Colour(0xff505050),
                               juce::Colour(0xffc0c0c0));
}
} // namespace

// Both a unit's dice and the "All" button end here; the button only serves as the start of the
// editor search.
void SEQ1CtrlPanel_DiceUnit::diceClicked(juce::Component& button)
{
    // The single sequencer has no randomise operation of the processor's.
    juce::ignoreUnused(button.findParentComponentOfClass<ZumiraboxAudioProcessorEditor>());
}

SEQ1CtrlPanel_DiceUnit::SEQ1CtrlPanel_DiceUnit()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    addAndMakeVisible(diceButton);
    styleDice(diceButton, diceLook.get(), panelBg);
    diceButton.onClick = [this] { diceClicked(diceButton); };

    addAndMakeVisible(rangeKnob);
    rangeKnob.setLookAndFeel(&rangeLook.get());
    rangeKnob.setName({});
    rangeKnob.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures angles clockwise from twelve o'clock, so 1.3π to 2.7π is a 1.4π (252 degree)
    // sweep centred on the top; true stops a drag at the ends.
    rangeKnob.setRotaryParameters(juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    rangeKnob.setRange(0.0, 1.0, 0.0);
    // A double-click returns the range to 1.0, the top of its 0..1 range.
    rangeKnob.setDoubleClickReturnValue(true, 1.0);
    rangeKnob.setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0x50ffffff));
    rangeKnob.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    ZuStyle::set(rangeKnob, ZuStyle::barflag, 1);
    ZuStyle::set(rangeKnob, ZuStyle::fontsize, 0.72f);
    ZuStyle::set(rangeKnob, ZuStyle::popupfontsize, 3.0f);
    rangeKnob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    rangeKnob.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffcccccc));
    rangeKnob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff000000));
    // With notification only on release a drag gives one change, and each change restarts the
    // timer, so the tree is written writeDelayMs after the last one.
    rangeKnob.setChangeNotificationOnlyOnRelease(true);
    rangeKnob.onValueChange = [this] { startTimer(writeTimer, writeDelayMs); };

    addAndMakeVisible(lockButton);
    lockButton.setButtonText("lock");
    lockButton.setLookAndFeel(&lockLook.get());
    lockButton.setClickingTogglesState(true);
    lockButton.setTooltip({});
    // Zero alpha, so the lock button shows no outline or focus ring.
    const juce::Colour clear(0x003f3f3f);
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, clear);
    ZuStyle::set(lockButton, ZuStyle::focuscolor, clear);
    zu::seq1::setButtonColours(lockButton, themeColour(colorTheme->pitchUnitColor),
                               themeColour(colorTheme->unitAreaBgColor), juce::Colour(0xff606060),
                               juce::Colour(0xff202020));
    ZuStyle::set(lockButton, ZuStyle::reducefactor, 0.11f);
    lockButton.onClick = [this] { lockButtonClicked(); };
}

// Stopped first so a pending range write cannot fire on a unit being destroyed.
SEQ1CtrlPanel_DiceUnit::~SEQ1CtrlPanel_DiceUnit()
{
    stopTimer(writeTimer);
    diceButton.setLookAndFeel(nullptr);
    rangeKnob.setLookAndFeel(nullptr);
    lockButton.setLookAndFeel(nullptr);
}

// propertyIndex must be set before this call because lockKey is built from it; an empty paramId
// falls back to "sq1_rndrng0", and labels "S" and "OO" hide the range knob for good.
void SEQ1CtrlPanel_DiceUnit::setLabelTextAndParamIdAndTree(juce::String label, juce::String paramId, juce::ValueTree t)
{
    tree = t;
    ZuStyle::set(diceButton, ZuStyle::labeltext, label);
    rangeKey = juce::Identifier(paramId.isNotEmpty() ? paramId : juce::String("sq1_rndrng0"));
    labelText = label;
    if (!hasRange())
        rangeKnob.setVisible(false);

    // The knob clamps what the tree holds to 0..1; a clamped or new value is
    // written back 50 ms later.
    rangeKnob.setValue(zu::seq1::readDouble(tree, rangeKey, 0.0), juce::sendNotificationAsync);
    // Shows the stored lock, then lockButtonClicked writes that state back, so after setup the
    // lock key holds 1 or 0.
    showStoredLock();
    lockButtonClicked();

    // The followers track later writes by anyone; the range one sets the knob without
    // notification, so an outside change is not written back.
    follower.follow(tree, lockKey(), [this] { showStoredLock(); });
    follower.follow(tree, rangeKey,
                    [this]
                    { rangeKnob.setValue(zu::seq1::readDouble(tree, rangeKey, 0.0), juce::dontSendNotification); });
}

// No notification, so showing a stored lock does not run lockButtonClicked and write it again.
void SEQ1CtrlPanel_DiceUnit::showStoredLock()
{
    const bool locked = zu::seq1::isLocked(tree, propertyIndex);
    lockButton.setToggleState(locked, juce::dontSendNotification);
    applyLock(locked);
}

// Locking disables the dice and hides the range knob; a unit without a range keeps its knob hidden
// either way.
void SEQ1CtrlPanel_DiceUnit::applyLock(bool locked)
{
    diceButton.setEnabled(!locked);
    if (hasRange())
        rangeKnob.setVisible(!locked);
}

// Unlike the range, the lock is written at once, as 1 or 0.
void SEQ1CtrlPanel_DiceUnit::lockButtonClicked()
{
    const bool locked = lockButton.getToggleState();
    applyLock(locked);
    tree.setProperty(lockKey(), locked ? 1 : 0, nullptr);
}

// Stopping the timer makes each write one-shot; it stores the knob's value at firing time, already
// within 0..1.
void SEQ1CtrlPanel_DiceUnit::timerCallback(int timerID)
{
    if (timerID != writeTimer)
        return;
    stopTimer(writeTimer);
    tree.setProperty(rangeKey, rangeKnob.getValue(), nullptr);
}

// Lock on top, dice in the middle, range knob below; e.g. 102 by 102 gives w 100, h 100, a 36,
// lock (1, 3, 100, 32), b 49, dice (1, 37, 100, 49), left 15, gap 1, drop 2 and range (1, 89, 100,
// 12).
void SEQ1CtrlPanel_DiceUnit::resized()
{
    const int w = juce::jmax(0, getWidth() - 2);
    const int h = juce::jmax(0, getHeight() - 2);
    const int a = zu::seq1::trunc(0.36f * (float) h);
    lockButton.setBounds(1, 3, w, juce::jmax(0, a - 4));
    const int b = zu::seq1::trunc(0.77f * (float) (h - a));
    diceButton.setBounds(1, 1 + a, w, b);
    int left = h - a - b;
    const int gap = juce::jmin(1, left);
    left -= gap;
    // gap and drop each take at most what is left, so a short unit gives the knob zero height,
    // never negative.
    const int drop = juce::jmin(2, left);
    rangeKnob.setBounds(1, 1 + a + b + gap + drop, w, left - drop);
}

void SEQ1CtrlPanel_DiceUnit::colorMapping()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    const auto accent = themeColour(colorTheme->accentColor);
    ZuStyle::set(diceButton, ZuStyle::textcolor, themeColour(colorTheme->diceTextColor));
    zu::seq1::setButtonColours(diceButton, panelBg, panelBg, themeColour(colorTheme->iconFillColor), panelBg);

    ZuStyle::set(lockButton, ZuStyle::bgcolor, panelBg);
    ZuStyle::set(lockButton, ZuStyle::focuscolor, accent);
    zu::seq1::setButtonColours(lockButton, accent, panelBg, themeColour(colorTheme->iconFillColor),
                               juce::Colour(0xff202020));

    rangeKnob.setColour(juce::Slider::backgroundColourId, panelBg);
    rangeKnob.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(0xff050505));
    rangeKnob.setColour(juce::Slider::trackColourId, accent.brighter(0.3f).withAlpha(0.83f));
    // Set here rather than at construction; updateText makes the shown text use it at once.
    rangeKnob.textFromValueFunction = CenterCtrlPanel_DiceUnit::percentText;
    rangeKnob.updateText();
    // The value bubble lives in the editor, on the desktop outside one.
    rangeKnob.setPopupDisplayEnabled(true, false, findParentComponentOfClass<ZumiraboxAudioProcessorEditor>(), 2000);
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1CtrlPanel_RndPanel::SEQ1CtrlPanel_RndPanel(juce::ValueTree t) : tree(t)
{
    panelColor = themeColour(colorTheme->panelBgColor);
    static const char* const labels[] = {"N", "O", "V", "G", "P", "S", "OO"};
    // Each unit gets propertyIndex 1..7 before its setup call, which needs it for the lock key;
    // "S" and "OO" are the sixth and seventh labels, so those units have no range knob.
    for (int k = 1; k <= numUnits; ++k)
    {
        auto& unit = units[(size_t) (k - 1)];
        addAndMakeVisible(unit);
        unit.propertyIndex = k;
        unit.setLabelTextAndParamIdAndTree(labels[k - 1], "sq1_rndrng" + juce::String(k), tree);
    }
    addAndMakeVisible(allButton);
    styleDice(allButton, diceLook.get(), panelColor);
    ZuStyle::set(allButton, ZuStyle::labeltext, "All");
    // The "All" dice runs the same static handler as a unit's dice.
    allButton.onClick = [this] { SEQ1CtrlPanel_DiceUnit::diceClicked(allButton); };
}

SEQ1CtrlPanel_RndPanel::~SEQ1CtrlPanel_RndPanel()
{
    allButton.setLookAndFeel(nullptr);
}

// Eight equal columns, "All" then the seven units, 1 px apart with 3 px after "All"; e.g. W 400
// gives m 6, u 386, c 46.32, cw 46, x0 = 6 + 2 + 4 = 12, so units start at x 61 and step by 47.
void SEQ1CtrlPanel_RndPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int m = juce::jmax(2, zu::seq1::trunc(0.015f * (float) W));
    const int i = juce::jmax(0, W - 2 * m);
    const int t = juce::jmin(2, i);
    const int u = i - t;
    const float c = 0.12f * (float) u;
    const int cw = (int) c;
    const int x0 = m + t + zu::seq1::trunc(((float) (u - 7) - 8.0f * c) * 0.5f);
    // "All" is shorter than the units: for H 98 it sits at y 12 with height 96 - 2 × 17 = 62,
    // while each unit spans y 1 to 97.
    allButton.setBounds(x0, zu::seq1::trunc(0.125f * (float) H), cw,
                        juce::jmax(0, (H - 2) - 2 * zu::seq1::trunc(0.18f * (float) (H - 2))));
    int x = x0 + cw + 3;
    for (auto& unit : units)
    {
        unit.setBounds(x, 1, cw, juce::jmax(0, H - 2));
        x += cw + 1;
    }
}

void SEQ1CtrlPanel_RndPanel::colorMapping()
{
    // Updates the colour paint fills with and passes the skin mode to every unit.
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto& unit : units)
        unit.setSkinMode(skinMode);
    ZuStyle::set(allButton, ZuStyle::textcolor, themeColour(colorTheme->diceTextColor));
    zu::seq1::setButtonColours(allButton, juce::Colour(0xffc0c0c0), panelColor, themeColour(colorTheme->iconFillColor),
                               panelColor);
    repaint();
}
