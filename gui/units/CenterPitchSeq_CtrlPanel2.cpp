// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPitchSeq_CtrlPanel2.h"
#include "ZuStyleProps.h"

CenterPitchSeq_CtrlPanel2::CenterPitchSeq_CtrlPanel2(zu::units::UnitKind unitType, int unitInstance,
                                                     juce::ValueTree guiTree)
    : instance(unitInstance), setAllPanel(unitType, unitInstance, guiTree), rndPanel(unitType, unitInstance, guiTree)
{
    addAndMakeVisible(separator);
    // The separator takes no clicks and is sent to the back, so it is drawn behind the panels and
    // never blocks them.
    separator.setInterceptsMouseClicks(false, false);
    separator.toBack();
    // skinIndex is still 0 here; setSkinMode updates this colour later.
    baseColor = colorTheme->entry(ThemeEntry::unitBgColor, skinIndex);
    addAndMakeVisible(setAllPanel);
    addAndMakeVisible(rndPanel);

    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };
    const char* texts[] = {"SetAll", "Randomize"};
    juce::Label* captions[] = {&setAllCaption, &randomizeCaption};
    // Both captions are styled alike. Only the "SetAll" caption is given bounds in resized().
    for (size_t i = 0; i < 2; ++i)
    {
        auto& caption = *captions[i];
        addAndMakeVisible(caption);
        caption.setLookAndFeel(&labelLook.get());
        ZuStyle::set(caption, ZuStyle::bgcolor, entry(ThemeEntry::unitAreaBgColor));
        ZuStyle::set(caption, ZuStyle::fontsize, 0.95);
        caption.setColour(juce::Label::backgroundColourId, entry(ThemeEntry::unitAreaBgColor));
        caption.setColour(juce::Label::textColourId, entry(ThemeEntry::unitLabelTextColor));
        caption.setJustificationType(juce::Justification::centred);
        caption.setText(texts[i], juce::dontSendNotification);
    }
}

CenterPitchSeq_CtrlPanel2::~CenterPitchSeq_CtrlPanel2()
{
    setAllCaption.setLookAndFeel(nullptr);
    randomizeCaption.setLookAndFeel(nullptr);
}

void CenterPitchSeq_CtrlPanel2::setSkinMode(int skin, juce::Colour unitColour)
{
    skinIndex = skin;
    baseColor = colorTheme->entry(ThemeEntry::unitBgColor, skinIndex);
    rndPanel.setSkinMode(skin);
    // Only the set-all panel receives the unit colour; the randomise row takes just the skin.
    setAllPanel.setSkinMode(skin, unitColour);
    for (auto* caption : {&setAllCaption, &randomizeCaption})
    {
        caption->setColour(juce::Label::backgroundColourId, baseColor);
        ZuStyle::set(*caption, ZuStyle::bgcolor, baseColor);
    }
    // The separator is recoloured for the new skin.
    updateDrawable();
    repaint();
}

void CenterPitchSeq_CtrlPanel2::setAttachment(juce::AudioProcessorValueTreeState&, juce::String, bool) {}

void CenterPitchSeq_CtrlPanel2::updateDrawable()
{
    // The path stays empty until the first resized(), so nothing is drawn before then.
    if (separatorPath.isEmpty())
        return;
    separator.setFill(colorTheme->entry(ThemeEntry::ctrlIconColor, skinIndex));
    separator.setPath(separatorPath);
}

void CenterPitchSeq_CtrlPanel2::resized()
{
    const int w = getWidth(), h = getHeight();
    auto area = getLocalBounds().reduced(juce::jmax(2, (int) (0.03 * w)), juce::jmax(2, (int) (0.04 * h)));
    auto top = area.removeFromTop((int) (0.5 * area.getHeight()));
    // The gap is 6% of the lower half's height, at least 2 px, and never more than the top half's
    // height.
    const int g = juce::jmax(2, (int) (0.06 * area.getHeight()));
    const int gap = juce::jmin(g, top.getHeight());

    // The line is drawn half a g above the top half's bottom edge, which puts it in the middle of
    // the gap removed below. For example, a bottom edge of 100 with g=6 gives y=97, inside the
    // 94..100 gap.
    const float y = (float) (top.getBottom() - (int) (0.5 * g));
    separatorPath.clear();
    // The line runs across the full component width, not the padded area, and is 0.5 px thick.
    separatorPath.addLineSegment(juce::Line<float>(0.0f, y, (float) w, y), 0.5f);
    updateDrawable();

    top.removeFromBottom(gap);
    // The caption takes the top 32% of the set-all half, and the panel gets the rest.
    setAllCaption.setBounds(top.removeFromTop((int) (0.32 * top.getHeight())).reduced(1));
    setAllPanel.setBounds(top);
    rndPanel.setBounds(area.withTrimmedBottom(1));
}
