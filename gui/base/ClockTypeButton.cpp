// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockTypeButton.h"

#include "ZuCenterUnitPanelBase.h"
#include "ZuRadioRow.h"
#include "ZuStyleProps.h"

namespace
{
// One tooltip per button, in index order, so this list has to stay as long as numTypes and
// buttonTexts.
const char* const tooltips[] = {"The clock becomes normal notes", "The clock becomes triplet notes",
                                "The clock becomes dotted notes"};
}

// The buttons only show the choice; hiddenSlider holds the value that is attached and stored, and
// the two are kept in step both ways.
ClockTypeButton::ClockTypeButton(bool vertical) : verticalFlag(vertical)
{
    for (int i = 0; i < numTypes; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible(b);
        // JUCE radio groups work among sibling components, so turning one of these buttons on
        // turns the other two off.
        b.setRadioGroupId(1000);
        b.setLookAndFeel(&dirButtonLookAndFeel.get());
        b.setClickingTogglesState(true);
        ZuStyle::setReal(b, ZuStyle::fontsize, 1.0f);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
        b.setColour(juce::TextButton::buttonOnColourId, themeColour(colorTheme->selectorOnColor));
        b.setColour(juce::TextButton::buttonColourId, themeColour(colorTheme->selectorOffColor));
        b.setColour(juce::TextButton::textColourOffId, themeColour(colorTheme->selectorTextOffColor));
        b.setColour(juce::TextButton::textColourOnId, themeColour(colorTheme->buttonTextOnColor));
        b.setButtonText(buttonTexts[i]);
        ZuStyle::set(b, ZuStyle::index, i);
        // Capturing b by reference holds because buttons is a member array, which lives exactly as
        // long as this component.
        b.onClick = [this, &b] { buttonClicked(&b); };
        b.setTooltip(tooltips[i]);
    }
    zu::radiorow::connectEdges(buttons, verticalFlag);
    zu::radiorow::prepareHiddenSlider(hiddenSlider, "ClockType");
}

ClockTypeButton::~ClockTypeButton()
{
    // The timer is stopped and the listener removed before the slider and buttons they use are
    // destroyed.
    stopTimer(followTimer);
    hiddenSlider.getValueObject().removeListener(this);
    for (auto& b : buttons)
        b.setLookAndFeel(nullptr);
}

void ClockTypeButton::setAttachment(juce::ValueTree tree, juce::String prefix)
{
    // For a prefix "u1" the property is "u1clktyp".
    const juce::Identifier id(prefix + "clktyp");
    // The range 0 to 2 in steps of 1 gives one value per clock type, in button order.
    attacher->attachToSlider(tree, id, 0.0f, juce::NormalisableRange<double>(0.0, 2.0, 1.0, 1.0), hiddenSlider);
    // A stored value out of range is clamped: 5 lands on button 2 and -1 on button 0.
    // dontSendNotification keeps this first sync from running onClick and writing the value back.
    currentIndex = juce::jlimit(0, numTypes - 1, (int) hiddenSlider.getValue());
    buttons[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
    // The listener is added only after the first sync, so that sync does not start the follow
    // timer.
    hiddenSlider.getValueObject().addListener(this);
}

void ClockTypeButton::setValue(float value)
{
    // With sendNotification the button runs its onClick, so the choice reaches hiddenSlider
    // through buttonClicked just as a user click would.
    buttons[(size_t) juce::jlimit(0, numTypes - 1, (int) value)].setToggleState(true, juce::sendNotification);
}

void ClockTypeButton::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

void ClockTypeButton::valueChanged(juce::Value&)
{
    // Each change restarts the same timer, so a burst of changes leads to a single follow once
    // followDelayMs passes with no new change.
    startTimer(followTimer, followDelayMs);
}

void ClockTypeButton::sliderValueChanged(juce::Slider*)
{
    startTimer(followTimer, followDelayMs);
}

void ClockTypeButton::timerCallback(int)
{
    zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
    // The timer is stopped after the follow, so it acts as a one-shot.
    stopTimer(followTimer);
}

void ClockTypeButton::colorMapping()
{
    panelColor = themeColour(colorTheme->unitBgColor);
    auto unitColour = themeColour(colorTheme->pitchUnitColor);
    // A ZuCenterUnitPanelBase above this component lends its unitColor, which is used as the on
    // colour in the centre scheme. Without one, pitchUnitColor stays.
    if (const auto frameColour = enclosingUnitColour())
        unitColour = *frameColour;
    for (auto& b : buttons)
    {
        if (centerPanelFlag)
        {
            ZuStyle::setColour(b, ZuStyle::outlinecolor, juce::Colour(0xff707070));
            b.setColour(juce::TextButton::buttonOnColourId, unitColour);
            b.setColour(juce::TextButton::buttonColourId, panelColor);
            b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff959595));
        }
        else
        {
            ZuStyle::setColour(b, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
            b.setColour(juce::TextButton::buttonOnColourId, themeColour(colorTheme->selectorOnColor));
            b.setColour(juce::TextButton::buttonColourId, themeColour(colorTheme->selectorOffColor));
            b.setColour(juce::TextButton::textColourOffId, themeColour(colorTheme->selectorTextOffColor));
        }
        // The on text colour is the same in both schemes.
        b.setColour(juce::TextButton::textColourOnId, themeColour(colorTheme->buttonTextOnColor));
    }
    repaint();
}

std::optional<juce::Colour> ClockTypeButton::enclosingUnitColour() const
{
    if (auto* frame = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        return frame->unitColor;
    return std::nullopt;
}

void ClockTypeButton::setCenterPanelFlag()
{
    centerPanelFlag = true;
    for (auto& b : buttons)
    {
        ZuStyle::setColour(b, ZuStyle::outlinecolor, juce::Colour(0xff454545));
        b.setColour(juce::TextButton::buttonOnColourId, themeColour(colorTheme->pitchUnitColor));
        b.setColour(juce::TextButton::buttonColourId, themeColour(colorTheme->unitAreaBgColor));
        b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff909090));
        b.setColour(juce::TextButton::textColourOnId, themeColour(colorTheme->buttonTextOnColor));
    }
}

// The colours are reversed from the usual scheme: off text is drawn in c, and on text in the area
// background. A later colorMapping sets these again.
void ClockTypeButton::setBaseColor(const juce::Colour& c)
{
    baseColor = c;
    for (auto& b : buttons)
    {
        ZuStyle::setColour(b, ZuStyle::outlinecolor, c.darker(0.5f));
        b.setColour(juce::TextButton::buttonOnColourId, c);
        b.setColour(juce::TextButton::buttonColourId, themeColour(colorTheme->unitAreaBgColor));
        b.setColour(juce::TextButton::textColourOffId, c);
        b.setColour(juce::TextButton::textColourOnId, themeColour(colorTheme->unitAreaBgColor));
    }
}

// Only the off fill and the on text follow c; the other colours stay as they were.
void ClockTypeButton::setBgColor(juce::Colour c)
{
    panelColor = c;
    for (auto& b : buttons)
    {
        b.setColour(juce::TextButton::buttonColourId, c);
        b.setColour(juce::TextButton::textColourOnId, c);
    }
    repaint();
}

void ClockTypeButton::resized()
{
    const int w = juce::jmax(0, getWidth() - 2), h = juce::jmax(0, getHeight() - 2);
    if (!verticalFlag)
    {
        // For example, a width of 102 gives w = 100 and bw = 31. Then firstX = 1 + (int) 1.5 = 2,
        // so the buttons sit at x 2, 34 and 66 with 1 pixel between them.
        const int bw = (int) (0.315f * (float) w);
        const int firstX = 1 + (int) ((float) (w - 3 * bw - 4) * 0.5f);
        for (int i = 0; i < numTypes; ++i)
            buttons[(size_t) i].setBounds(firstX + i * (bw + 1), 1, bw, h);
    }
    else
    {
        // For example, a height of 62 gives h = 60 and bh = 19. Then firstY = 2, so the buttons
        // sit at y 2, 21 and 40, touching with no gap.
        const int bh = (int) (0.33f * (float) h);
        const int firstY = 1 + (int) ((float) (h - 3 * bh) * 0.5f);
        for (int i = 0; i < numTypes; ++i)
            buttons[(size_t) i].setBounds(1, firstY + i * bh, w, bh);
    }
}
