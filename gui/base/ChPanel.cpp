// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChPanel.h"

#include "ZuStyleProps.h"

#include "ZuConvert.h"

ChPanel::ChPanel()
{
    addAndMakeVisible(label);
    // The label keeps only a pointer to this shared look and feel, and the destructor clears that
    // pointer again.
    label.setLookAndFeel(&labelLookAndFeel.get());
    label.setText("CH", juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false);
    label.setColour(juce::Label::backgroundColourId, themeColour(colorTheme->panelBgColor));
    label.setColour(juce::Label::textColourId, juce::Colour(0xff303030));
    // setCaptionBeside later lowers this caption size to 0.7.
    ZuStyle::setReal(label, ZuStyle::fontsize, 0.96f);
    ZuStyle::set(label, ZuStyle::fontface, "Medium");

    addAndMakeVisible(numberBox);
    numberBox.setName({});
    numberBox.setLookAndFeel(&numberBoxLookAndFeel.get());
    numberBox.setTooltip("Sets the output midi channel");
    // The cursor matches the drag style set below, where a horizontal or a vertical drag both
    // change the channel.
    numberBox.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    ZuStyle::setReal(numberBox, ZuStyle::fontsize, 0.73f);
    numberBox.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    // With no text box the slider keeps no editor of its own. The read-only flag and the 20 by 20
    // size only count if a text box style is set later.
    numberBox.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    // These are only the starting colours: colorMapping and setCenterPanelFlag each set all five
    // slider colours again, and whichever runs last wins.
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    numberBox.setColour(juce::Slider::backgroundColourId, panelBg);
    numberBox.setColour(juce::Slider::textBoxBackgroundColourId, panelBg.brighter(0.05f));
    numberBox.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xff282828));
    numberBox.setColour(juce::Slider::trackColourId, themeColour(colorTheme->accentColor).withAlpha(0.4f));
    numberBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff202020));
}

ChPanel::~ChPanel()
{
    // The attachment listens to numberBox, so it is dropped before the slider and before the
    // look-and-feel pointers are cleared.
    attachment.reset();
    label.setLookAndFeel(nullptr);
    numberBox.setLookAndFeel(nullptr);
}

juce::String ChPanel::channelText(double value)
{
    // A damaged value (NaN counts as 0) must not reach an undefined cast.
    const int channel = zu::toIntSaturating(value);
    // For example, 0.0 gives "M", 3.0 gives "3" and 16.0 gives "16".
    return channel == 0 ? juce::String("M") : juce::String(channel);
}

void ChPanel::setTextFromValue()
{
    // The lambda captures nothing and only forwards to the static channelText. updateText is
    // needed because the value itself did not change, so the slider would otherwise keep its old
    // text.
    numberBox.textFromValueFunction = [](double v) { return channelText(v); };
    numberBox.updateText();
}

void ChPanel::setAttachment(juce::ValueTree tree, juce::String propertyID)
{
    // The range 0 to 16 in steps of 1 gives 17 values: 0 for "M" and one for each channel 1 to 16.
    attacher->attachToSlider(tree, juce::Identifier(propertyID), 0.0f,
                             juce::NormalisableRange<double>(0.0, 16.0, 1.0, 1.0), numberBox);
    // This runs after attaching, so the text already shows the value the tree holds.
    setTextFromValue();
}

void ChPanel::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String parameterID)
{
    // The old attachment lets go of numberBox first, so calling this again rebinds the slider and
    // at most one attachment drives it. Here the slider's range comes from the parameter, not from
    // the 0 to 16 range of the tree overload.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterID, numberBox);
    setTextFromValue();
}

void ChPanel::setCenterPanelFlag()
{
    centerPanelFlag = true;
    const auto areaBg = themeColour(colorTheme->unitAreaBgColor);
    label.setColour(juce::Label::backgroundColourId, areaBg);
    label.setColour(juce::Label::textColourId, themeColour(colorTheme->unitLabelTextColor));
    numberBox.setColour(juce::Slider::backgroundColourId, areaBg);
    numberBox.setColour(juce::Slider::textBoxBackgroundColourId, areaBg);
    numberBox.setColour(juce::Slider::textBoxTextColourId, themeColour(colorTheme->unitBoxTextColor));
    numberBox.setColour(juce::Slider::trackColourId, themeColour(colorTheme->accentColor).withAlpha(0.2f));
    numberBox.setColour(juce::Slider::textBoxOutlineColourId, themeColour(colorTheme->unitBoxOutlineColor));
}

void ChPanel::setCaptionBeside()
{
    captionBeside = true;
    // As large as the captions beside it in such a row.
    ZuStyle::setReal(label, ZuStyle::fontsize, 0.7f);
    ZuStyle::setReal(numberBox, ZuStyle::reducefactor, 0.2f);
    // Laying out again at once makes the side-by-side layout take effect without waiting for a
    // size change.
    resized();
}

// This overwrites every colour that the constructor or setCenterPanelFlag set, so calling it after
// setCenterPanelFlag drops the centre colours.
void ChPanel::colorMapping()
{
    panelColor = themeColour(colorTheme->unitBgColor);
    label.setColour(juce::Label::backgroundColourId, panelColor);
    label.setColour(juce::Label::textColourId, themeColour(colorTheme->labelTextColor));
    ZuStyle::setColour(numberBox, ZuStyle::focuscolor, themeColour(colorTheme->boxFocusColor));
    numberBox.setColour(juce::Slider::backgroundColourId, panelColor);
    numberBox.setColour(juce::Slider::textBoxBackgroundColourId, themeColour(colorTheme->unitBoxBgColor));
    numberBox.setColour(juce::Slider::textBoxTextColourId, themeColour(colorTheme->boxTextColor));
    numberBox.setColour(juce::Slider::trackColourId, themeColour(colorTheme->accentColor).withAlpha(0.2f));
    numberBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff585858));
    repaint();
}

void ChPanel::resized()
{
    if (captionBeside)
    {
        // Stacked, a row of 11 pixels would leave the value 3 pixels.
        const int W = getWidth(), H = getHeight();
        // For example, with W = 60 and H = 11, lw = 24 and g = 2, so the number box gets x 26 and
        // width 34. When W is 1, lw = 0 and g = 1, and the box shrinks to width 0 instead of
        // spilling out.
        const int lw = juce::jmin((int) (0.4f * (float) W), W);
        const int g = juce::jmin(2, W - lw);
        label.setBounds(0, 0, lw, H);
        numberBox.setBounds(lw + g, 0, juce::jmax(0, W - lw - g), H);
        return;
    }
    // Stacked, there is a 2 pixel margin on the left and right and 1 pixel on the top and bottom.
    // For a 40 by 30 panel: w = 36, h = 28, lh = 12, so the label is at (2, 1, 36, 12). Then g = 2
    // and mx = 3, so the box is at (5, 15, 30, 14).
    const int x = 2, y = 1;
    const int w = juce::jmax(0, getWidth() - 4), h = juce::jmax(0, getHeight() - 2);
    const int lh = juce::jmin((int) (0.45f * (float) h), h);
    label.setBounds(x, y, w, lh);
    const int g = juce::jmin(2, h - lh);
    const int mx = (int) (0.1f * (float) w);
    numberBox.setBounds(x + mx, y + lh + g, juce::jmax(0, w - 2 * mx), juce::jmax(0, h - lh - g));
}
