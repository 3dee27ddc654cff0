// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterCcRackPanel.h"

#include "ZuConvert.h"
#include "ZuUnitKindColours.h"
#include "ZuUnitLayout.h"
#include "ZuUnitPanelSupport.h"
#include "ZuUnits.h"
#include "ZuStyleProps.h"

using zu::unitlayout::box;
using zu::unitlayout::T;

namespace
{
// Keeps an out-of-range index inside the valid rack indices. For example, -1 gives 0, and a
// too-large index gives the last rack.
int rackIndexOf(int index)
{
    return juce::jlimit(0, zu::units::unitsOfKind[zu::units::ccRack] - 1, index);
}
} // namespace

ZuMirabox_CenterCcRackPanel::ZuMirabox_CenterCcRackPanel(int index, juce::ValueTree gui, juce::ValueTree unitModTree,
                                                         juce::Colour colour, LfoData& lfoData)
    : ZuCenterUnitPanelCommon(colour, false), modPanel(unitModTree, lfoData, zu::units::ccRack, rackIndexOf(index)),
      guiState(gui)
{
    // The knobs are created first because their constructors receive this panel.
    for (auto& knob : knobs)
        knob = std::make_unique<CenterCcRack_StepUnit>(*this);

    // This is the same clamped index given to modPanel, so the header name, the unit id and the
    // modulation panel all refer to one rack.
    unitIndex = rackIndexOf(index);
    unitType = zu::units::ccRack;
    unitId = zu::units::unitIdOf(unitType, unitIndex);
    ZuStyle::set(powerButton, ZuStyle::uniti, unitIndex);
    panelColor = colorTheme->entry(ThemeEntry::unitAreaBgColor, 0);

    unitColor = colorTheme->entry(ThemeEntry::ccRackUnitColor, 0);
    minimizedHeaderColor = colorTheme->single(ThemeSingle::ccRackUnitDarkColor);
    headerColor = unitColor.darker(0.4f);
    nameLabel.setText("CC-Rack " + juce::String(unitIndex + 1), juce::dontSendNotification);
    zu::unitpanel::bindHeaderLabel(*this, guiState);

    addAndMakeVisible(snapButton);
    snapButton.setVerFlag();
    addChildComponent(modPanel);
    modPanel.setSeqTypeIndex(3);
    for (int k = 0; k < numKnobs; ++k)
    {
        addAndMakeVisible(getKnob(k));
        getKnob(k).setStepIndex(k);
    }
    // colorMapping replaces the skin-0 colours set above with settings and current-skin colours
    // when they are available.
    colorMapping();
    addAndMakeVisible(unitBg);
    // The background is added last and sent to the back so it sits behind the knobs and the
    // snapshot column.
    unitBg.toBack();
}

ZuMirabox_CenterCcRackPanel::~ZuMirabox_CenterCcRackPanel()
{
    stopTimer(copyTimer);
}

// The callback only stops the copy timer, so each start of that timer fires at most once.
void ZuMirabox_CenterCcRackPanel::timerCallback(int timerId)
{
    if (timerId == copyTimer)
        stopTimer(copyTimer);
}

void ZuMirabox_CenterCcRackPanel::setAttachments(juce::AudioProcessorValueTreeState& state)
{
    const auto prefix = zu::units::unitPrefix(unitId);
    setPowerButtonAttach(state, prefix + "pwr");
    // Applies the bound power state at once, so the knobs, snapshot selector and mod panel are
    // enabled to match before any toggle happens.
    onoffButtonStateChange(powerButton.getToggleState());
    snapButton.setAttachment(unitId, state, prefix + "snp");
    for (int k = 0; k < numKnobs; ++k)
    {
        getKnob(k).setAttachment(state, guiState, unitIndex, k);
        getKnob(k).setSkinMode(skinMode);
    }
    // Runs after the snapshot attachment so currentSnapshot reflects the host's value.
    snapshotChanged();
}

void ZuMirabox_CenterCcRackPanel::setAttachment(juce::ValueTree unitData, juce::String prefix)
{
    for (int k = 0; k < numKnobs; ++k)
    {
        getKnob(k).setAttachment(guiState, unitData, prefix, unitIndex, k);
        getKnob(k).setSkinMode(skinMode);
    }
    snapshotChanged();
}

void ZuMirabox_CenterCcRackPanel::onoffButtonStateChange(bool on)
{
    for (auto& knob : knobs)
        knob->setEnabled(on);
    snapButton.setEnabled(on);
    modPanel.setEnabled(on);
}

// When minimised, the panel hides the knobs, the snapshot column and the mod panel, repaints the
// background and skips the layout.
void ZuMirabox_CenterCcRackPanel::resized()
{
    resizeGlobalStuff();
    placeMenuButton();
    unitBg.setBounds(getLocalBounds());
    const bool minimised = minimizeButton.getToggleState();
    for (auto& knob : knobs)
        knob->setVisible(!minimised);
    snapButton.setVisible(!minimised);

    if (minimised)
    {
        modPanel.setVisible(false);
        updateDrawable();
        return;
    }
    const bool modShown = modButton.getToggleState();
    modPanel.setVisible(modShown);
    if (modShown)
        modPanel.setBounds(modArea);

    // The knobs, centred as a row in the step area.
    auto S = contentArea;
    S.removeFromTop(juce::jmin(S.getHeight(), juce::jlimit(2, 8, T((float) S.getHeight() * 0.05f))));
    const int w = S.getWidth(), h = S.getHeight();
    // Each knob takes 11% of the step width minus 4, and the gap is 7% of the width, limited to
    // 1..12. The centring formula assumes eight knobs with seven gaps.
    const float kwf = (float) juce::jmax(w - 4, 0) * 0.11f;
    const int kw = T(kwf);
    const float gf = (float) juce::jlimit(1, 12, T((float) w * 0.07f));
    const int step = kw + T(gf);
    const int x0 = T(((float) w - 8.0f * kwf - 7.0f * gf) * 0.5f) + T((float) S.getX() + 2.0f) + 2;
    for (int i = 0; i < numKnobs; ++i)
        getKnob(i).setBounds(box(x0 + i * step, S.getY() + 1, kw - 4, juce::jmax(h - 2, 0)));

    // The snapshot column at the right of the control area; the rest of it
    // stays empty.
    const auto K = nameArea;
    // The snapshot column takes 11% of the control area's width at the right. A 1 px separator
    // line is drawn 2 px to the left of it.
    const int a = juce::jmin(K.getWidth(), T((float) K.getWidth() * 0.11f));
    const int kw2 = K.getWidth() - a;
    snapButton.setBounds(box(K.getX() + kw2, K.getY() + 2, a - juce::jmin(2, a), K.getHeight() - 4));
    snapSeparator.clear();
    snapSeparator.addRectangle((float) (K.getX() + kw2 - 2), (float) (K.getY() + 1), 1.0f,
                               (float) juce::jmax(0, K.getHeight() - 2));
    updateDrawable();
}

void ZuMirabox_CenterCcRackPanel::updateDrawable()
{
    zu::unitpanel::paintUnitBackground(unitBg, *this, panelColor, snapSeparator);
}

// takeUnitColours may already recolour the mod panel, but the second call uses the final unitColor
// whether or not the settings provided one.
void ZuMirabox_CenterCcRackPanel::colorMapping()
{
    takeUnitColours(modPanel, ThemeEntry::unitBgColor);
    modPanel.setSkinMode(skinMode, unitColor);
    colourSnapshotColumn();
    for (auto& knob : knobs)
        knob->setSkinMode(skinMode);
    colorMappingGlobalStuff();
    updateDrawable();
    repaint();
}
