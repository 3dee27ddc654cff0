// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterSeqPanelBase.h"

#include "ZuUnitLayout.h"
#include "ZuConvert.h"
#include "ZuUnitKindColours.h"
#include "ZuUnitPanelSupport.h"
#include "ZuUnits.h"
#include "ZuStyleProps.h"

using zu::unitlayout::box;
using zu::unitlayout::T;

namespace
{
// Returns index clamped to 0 … (units of this kind − 1). For a kind with 4 units, index 7 becomes
// 3 and -1 becomes 0.
int clampedIndex(int kind, int index)
{
    return juce::jlimit(0, zu::units::unitsOfKind[(size_t) kind] - 1, index);
}
} // namespace

// Each initializer recomputes the clamped index because unitIndex is only set in the body, after
// the members have been built. The step light, the second page and the modulation panel therefore
// address the same unit as the panel itself.
ZuMirabox_CenterSeqPanelBase::ZuMirabox_CenterSeqPanelBase(const Kind& kind, int index, juce::ValueTree gui,
                                                           juce::ValueTree unitModTree, juce::Colour colour,
                                                           MirabelGlobalData& globalData, LfoData& lfoData)
    : ZuCenterUnitPanelCommon(colour, false), kindInfo(kind),
      ctrlPanel2(kind.kind, clampedIndex(kind.kind, index), gui),
      stepLed(kind.kind, clampedIndex(kind.kind, index), globalData),
      modPanel(unitModTree, lfoData, kind.kind, clampedIndex(kind.kind, index)), guiState(gui),
      controlPageKey(zu::units::controlPageKey(kind.kind, clampedIndex(kind.kind, index)))
{
    unitIndex = clampedIndex(kind.kind, index);
    unitType = kind.kind;
    // unitId is derived from the clamped kind and index. setAttachments later builds every host
    // parameter name from this id's prefix.
    unitId = zu::units::unitIdOf(unitType, unitIndex);
    if (kind.numberOnPowerButton)
        ZuStyle::set(powerButton, ZuStyle::uniti, unitIndex);

    unitColor = colorTheme->entry(kind.colourEntry, 0);
    minimizedHeaderColor = colorTheme->single(kind.deepHeaderSingle);
    // The header colour is the unit colour darkened. Both are read from the theme, so the
    // constructor fixes them for the panel's lifetime.
    headerColor = unitColor.darker(0.4f);
    nameLabel.setText(kind.shortName, juce::dontSendNotification);
    // The header name is bound to the GUI tree, so a name stored there replaces the short name set
    // just above.
    zu::unitpanel::bindHeaderLabel(*this, guiState);
}

juce::String ZuMirabox_CenterSeqPanelBase::numberedName(const char* stem, zu::units::UnitKind kind, int index)
{
    // Unit numbers shown to users are 1-based: stem "Seq" with index 0 gives "Seq1". An
    // out-of-range index gives the last unit's number.
    return stem + juce::String(clampedIndex(kind, index) + 1);
}

ZuMirabox_CenterSeqPanelBase::~ZuMirabox_CenterSeqPanelBase()
{
    // Removes the listener that setAttachment adds on the block page button's toggle value.
    stepPageButton.getToggleStateValue().removeListener(this);
    // Clears the look-and-feel pointers before the buttons and the shared looks are torn down.
    stepPageButton.setLookAndFeel(nullptr);
    ctrlPageButton.setLookAndFeel(nullptr);
}

void ZuMirabox_CenterSeqPanelBase::finishConstruction(CenterSeq_CtrlPanel1Base& page,
                                                      std::array<CenterSeq_StepUnitBase*, 32> steps)
{
    // These pointers must be set before anything below runs. stepPageButtonClicked, setStepRange
    // and onoffButtonStateChange all return early or skip their work while they are still null.
    ctrlPanel1Page = &page;
    stepUnits = steps;
    // A change to Start or Size on the first page redraws the in-window marks.
    page.onStepRangeChanged = [this] { stepStrtSizeChanged(); };

    addAndMakeVisible(stepLed);
    if (kindInfo.fullWidthLight)
        stepLed.setSegmentStyle(false);
    addAndMakeVisible(snapButton);
    snapButton.setVerFlag();

    // The CC and octave-transpose units stack their modulation panel under
    // the control pages.
    if (kindInfo.kind != zu::units::param)
        addChildComponent(modPanel);
    addAndMakeVisible(ctrlTabs);
    ctrlTabs.setOutline(0);
    ctrlTabs.setTabBarDepth(0);
    // The last argument false means the tabs never delete the pages. The pages stay owned by the
    // kind and by this panel.
    ctrlTabs.addTab("Ctrl1", juce::Colours::transparentBlack, &page, false);
    ctrlTabs.addTab("Ctrl2", juce::Colours::transparentBlack, &ctrlPanel2, false);

    addAndMakeVisible(stepPageButton);
    stepPageButton.setButtonText({});
    stepPageButton.setTooltip({});
    stepPageButton.setLookAndFeel(&pageButtonLook.get());
    stepPageButton.setClickingTogglesState(true);
    ZuStyle::set(stepPageButton, ZuStyle::fontsize, 1.4);
    ZuStyle::set(stepPageButton, ZuStyle::outlinecolor, juce::Colour(0x00505050));
    stepPageButton.onClick = [this] { stepPageButtonClicked(); };

    // Each step learns its own position 0..31, covering both block pages.
    for (int k = 0; k < zu::units::numSteps; ++k)
    {
        addAndMakeVisible(getStep(k));
        getStep(k).setStepIndex(k);
    }

    addAndMakeVisible(ctrlPageButton);
    ctrlPageButton.setButtonText("R");
    ctrlPageButton.setLookAndFeel(&ctrlPageButtonLook.get());
    ctrlPageButton.setTooltip("Switch the block page (1~4/5~8)");
    ctrlPageButton.setClickingTogglesState(true);
    // The control page is read from the GUI tree as text and then as an integer. Only 1 selects
    // "Ctrl2"; a missing property falls back to 0, which selects "Ctrl1".
    ctrlPageButton.setToggleState(guiState.getProperty(controlPageKey, 0).toString().getIntValue() == 1,
                                  juce::dontSendNotification);
    ctrlPageButton.onClick = [this]
    {
        ctrlPageButtonClicked();
        // The choice is written back after it has been applied, so the GUI tree always holds the
        // page that is on screen.
        guiState.setProperty(controlPageKey, ctrlPageButton.getToggleState() ? 1 : 0, nullptr);
    };
    // Shows the stored control page before any binding happens.
    applyCtrlPage();

    addAndMakeVisible(unitBg);
    // Sends the background behind every sibling added above.
    unitBg.toBack();
    colorMapping();
}

//==============================================================================
void ZuMirabox_CenterSeqPanelBase::setAttachments(juce::AudioProcessorValueTreeState& state)
{
    // All host parameter names share the unit prefix. The suffixes used here are "pwr" and "snp".
    const auto prefix = zu::units::unitPrefix(unitId);
    setPowerButtonAttach(state, prefix + "pwr");
    // Pushes the power button's current state through the enable logic once, so the children match
    // the bound value.
    onoffButtonStateChange(powerButton.getToggleState());
    bindPageHostControls(state);
    snapButton.setAttachment(unitId, state, prefix + "snp");
    afterHostBinding();
    snapshotChanged();
}

void ZuMirabox_CenterSeqPanelBase::setAttachment(juce::ValueTree unitData, juce::String prefix)
{
    getCtrlPanel1().setAttachment(unitData, prefix);
    for (int k = 0; k < zu::units::numSteps; ++k)
    {
        getStep(k).setAttachment(unitData, prefix, k);
        getStep(k).setSkinMode(skinMode);
    }
    // The listener is taken off while the block page button is rebound. It is added again
    // afterwards, and the explicit calls below then apply both pages once.
    stepPageButton.getToggleStateValue().removeListener(this);
    ZuParamAttacher::attachToButton(unitData, juce::Identifier(prefix + "page"), false, stepPageButton);
    stepPageButton.getToggleStateValue().addListener(this);
    ctrlPageButtonClicked();
    stepPageButtonClicked();
    afterTreeBinding();
    // Start and Size are read only after the first page is bound, so the window marks reflect the
    // unit's stored values.
    stepStrtSizeChanged();
}

void ZuMirabox_CenterSeqPanelBase::refreshStepTexts()
{
    // The updates are queued, not run now. Repeated calls before the message loop runs collapse
    // into one update per step.
    for (int k = 0; k < zu::units::numSteps; ++k)
        getStep(k).triggerAsyncUpdate();
}

void ZuMirabox_CenterSeqPanelBase::targetParamChanged()
{
    refreshStepTexts();
}

// The only Value listened to is the block page button's toggle state. Any change to it, including
// one made through the data tree, refreshes both pages.
void ZuMirabox_CenterSeqPanelBase::valueChanged(juce::Value&)
{
    ctrlPageButtonClicked();
    stepPageButtonClicked();
}

void ZuMirabox_CenterSeqPanelBase::stepPageButtonClicked()
{
    // Does nothing until finishConstruction has supplied the steps.
    if (stepUnits[0] == nullptr)
        return;
    const bool power = powerButton.getToggleState();
    const bool page = stepPageButton.getToggleState();
    if (isMinimised())
    {
        for (int k = 0; k < zu::units::numSteps; ++k)
            getStep(k).setVisible(false);
        return;
    }
    // Steps k and k + 16 share a position. The block page button picks which of the two is
    // visible, and a step is enabled only when it is visible and the unit is powered.
    for (int k = 0; k < 16; ++k)
    {
        getStep(k).setVisible(!page);
        getStep(k).setEnabled(power && !page);
        getStep(k + 16).setVisible(page);
        getStep(k + 16).setEnabled(power && page);
    }
    // The light is told which half of the 32 steps is on screen (0 or 1).
    stepLed.setCurPageIndex(page ? 1 : 0);
}

void ZuMirabox_CenterSeqPanelBase::applyCtrlPage()
{
    // shown is the tab index: 1 while "R" is on, 0 otherwise. 1 − shown is therefore the other
    // page.
    const int shown = ctrlPageButton.getToggleState() ? 1 : 0;
    ctrlTabs.setCurrentTabIndex(shown, false);
    // The tabs take the page not shown out of the panel; it stays in as a
    // hidden child, so that its widgets find their unit and editor.
    if (auto* hidden = ctrlTabs.getTabContentComponent(1 - shown))
    {
        ctrlTabs.addChildComponent(hidden);
        hidden->setVisible(false);
        // The hidden page gets the tab's current bounds, so it is already laid out when it is
        // switched in.
        hidden->setBounds(ctrlTabs.getLocalBounds());
    }
}

void ZuMirabox_CenterSeqPanelBase::ctrlPageButtonClicked()
{
    applyCtrlPage();
}

void ZuMirabox_CenterSeqPanelBase::stepStrtSizeChanged()
{
    if (ctrlPanel1Page == nullptr)
        return;
    // A stored value far outside 1..32 (foreign state) counts as its bound.
    const int start = juce::jlimit(1, 32, getCtrlPanel1().getStartValue()) - 1;
    const int size = juce::jlimit(0, 32, getCtrlPanel1().getSizeValue());
    setStepRange(start, size);
}

void ZuMirabox_CenterSeqPanelBase::setStepRange(int start, int size)
{
    if (stepUnits[0] == nullptr)
        return;
    constexpr int n = zu::units::numSteps;
    std::array<bool, n> inWindow{};
    // Wraps any start into 0..31, negatives included: -1 gives 31, and 33 gives 1.
    const int first = ((start % n) + n) % n;
    // The window wraps around the end. Start 30 with size 4 marks steps 30, 31, 0 and 1. Size 0
    // marks none, so every step dims.
    for (int k = 0; k < juce::jlimit(0, n, size); ++k)
        inWindow[(size_t) ((first + k) % n)] = true;
    for (int k = 0; k < n; ++k)
        getStep(k).setStepRngState(inWindow[(size_t) k]);
}

void ZuMirabox_CenterSeqPanelBase::onoffButtonStateChange(bool on)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{&ctrlTabs, &ctrlPanel2, &stepPageButton,
                                                                      &ctrlPageButton, &snapButton, &modPanel})
        c->setEnabled(on);
    if (ctrlPanel1Page != nullptr)
        ctrlPanel1Page->setEnabled(on);
    // The guard skips the steps before finishConstruction.
    for (int k = 0; k < zu::units::numSteps && stepUnits[0] != nullptr; ++k)
        getStep(k).setEnabled(on);
    // Only kinds whose light follows power have it greyed out when the unit is off.
    if (kindInfo.lightFollowsPower)
        stepLed.setEnabled(on);
    // Re-applies the block page, so the hidden half stays disabled whatever power just did.
    stepPageButtonClicked();
}

//==============================================================================
void ZuMirabox_CenterSeqPanelBase::resized()
{
    resizeGlobalStuff();
    placeMenuButton();
    unitBg.setBounds(getLocalBounds());
    const bool minimised = isMinimised();
    // "R" is hidden when minimised. The other controls are handled per branch below.
    ctrlPageButton.setVisible(!minimised);

    if (minimised)
    {
        for (juce::Component* c : std::initializer_list<juce::Component*>{&stepLed, &ctrlTabs, &snapButton, &modPanel})
            c->setVisible(false);
        // While minimised this hides all 32 steps.
        stepPageButtonClicked();
        updateDrawable();
        return;
    }

    const bool modShown = modButton.getToggleState();
    modPanel.setVisible(modShown);
    if (modShown)
        modPanel.setBounds(modArea);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&stepLed, &ctrlTabs, &snapButton})
        c->setVisible(true);

    // Step area: a top margin, the light strip, the steps and the bottom
    // strip with the block page button.
    auto S = contentArea;
    // The top margin is 5 % of the height, kept within 2..8 px and never more than the height. A
    // height of 300 gives 15, which is capped to 8.
    S.removeFromTop(juce::jmin(S.getHeight(), juce::jlimit(2, 8, T((float) S.getHeight() * 0.05f))));
    S.removeFromLeft(juce::jmin(2, S.getWidth()));
    const int W = S.getWidth();
    const int b = juce::jmin(S.getHeight(), juce::jmax(2, T((float) S.getHeight() * 0.025f)));
    const auto lightStrip = S.removeFromTop(b);
    const int c = juce::jmin(S.getHeight(), juce::jmax(4, T((float) S.getHeight() * 0.128f)));
    auto L = S.removeFromBottom(c);
    L.removeFromBottom(juce::jmin(c, juce::jlimit(2, 8, T((float) c * 0.2f))));
    // The divider above the block page strip is drawn only when the modulation panel is not
    // covering that area.
    if (!modShown)
        nameDividerPath.addRectangle((float) L.getX(), (float) L.getY(), (float) W, 1.0f);
    // The strip loses 9 % of the full step-area width on each side (here and two lines below),
    // then a further 10 % of what remains on the right.
    L.removeFromLeft(juce::jmin(W, T((float) W * 0.09f)));
    // Inset 2 px on each side, never below an empty width.
    const int inner = juce::jmax(0, L.getWidth() - 4);
    L = L.withX(L.getX() + juce::jmin(2, L.getWidth())).withWidth(inner);
    L.removeFromRight(juce::jmin(T((float) W * 0.09f), L.getWidth()));
    L.removeFromRight(juce::jmin(L.getWidth(), juce::jmax(2, T((float) L.getWidth() * 0.1f))));
    L.removeFromTop(juce::jmin(2, L.getHeight()));
    stepPageButton.setBounds(L);

    S.removeFromTop(juce::jmin(1, S.getHeight()));
    S.removeFromBottom(juce::jmin(1, S.getHeight()));
    const float Wf = (float) juce::jmax(W - 4, 0);
    // Each step is 6.24 % of the width, so 16 steps fill 99.84 % of it. x0 centres the row: with
    // Wf 500 the row is 499.2 wide, leaving 0.4 on each side before the 2 px offsets.
    const int sw = T(0.0624f * Wf);
    const int x0 = T((float) S.getX() + 2.0f) + T((Wf - 16.0f * 0.0624f * Wf) * 0.5f) + 2;
    const int stepH = T((float) juce::jmax(S.getHeight() - 2, 0));
    for (int k = 0; k < 16; ++k)
    {
        // Both block pages use the same cells; only visibility differs.
        getStep(k).setBounds(box(x0 + k * sw, S.getY() + 1, sw, stepH));
        getStep(k + 16).setBounds(box(x0 + k * sw, S.getY() + 1, sw, stepH));
    }
    // The light spans exactly the 16 visible cells, on the strip above them.
    stepLed.setBounds(box(x0, lightStrip.getY(), 16 * sw, b));

    // Control area: the pages, the snapshot column and "R" under it.
    auto K = nameArea;
    ctrlTabs.setTabBarDepth(0);
    const int right = K.getRight();
    // The right column takes 11 % of the control area's width. The snapshot button gets the top 85
    // % of its height, and "R" gets the rest below it, minus 4 px.
    const int i = juce::jmin(K.getWidth(), T((float) K.getWidth() * 0.11f));
    K.removeFromRight(i);
    const int j = juce::jmin(K.getHeight(), T((float) K.getHeight() * 0.85f));
    snapButton.setBounds(box(right - i, K.getY() + juce::jmin(2, j), i - juce::jmin(2, i), j - juce::jmin(2, j)));
    ctrlSeparator.clear();
    ctrlSeparator.addRectangle((float) (K.getX() + K.getWidth() - 2), (float) (K.getY() + 1), 1.0f,
                               (float) juce::jmax(0, K.getHeight() - 2));
    ctrlPageButton.setBounds(box(right - i, K.getY() + j + 2, i - juce::jmin(2, i), K.getHeight() - j - 4));
    K.removeFromRight(juce::jmin(2, K.getWidth()));
    ctrlTabs.setBounds(box(K.getX() + 1, K.getY() + 1, K.getWidth() - 2, K.getHeight() - 2));
    // Must follow setBounds on the tabs, so the hidden page is resized to the new tab area.
    applyCtrlPage();

    // Re-applies step visibility, which the minimised branch may have changed.
    stepPageButtonClicked();
    updateDrawable();
}

void ZuMirabox_CenterSeqPanelBase::updateDrawable()
{
    // The background is painted with the separator path built in resized, so this must run after a
    // layout to show it in the right place.
    zu::unitpanel::paintUnitBackground(unitBg, *this, panelColor, ctrlSeparator);
}

void ZuMirabox_CenterSeqPanelBase::colorMapping()
{
    takeUnitColours(modPanel, kindInfo.backgroundEntry);
    stepLed.setSkinMode(skinMode);
    getCtrlPanel1().setSkinMode(skinMode);
    ctrlPanel2.setSkinMode(skinMode, unitColor);
    modPanel.setSkinMode(skinMode, unitColor);
    for (int k = 0; k < zu::units::numSteps; ++k)
        getStep(k).setSkinMode(skinMode);
    colourSnapshotColumn();
    ZuStyle::set(stepPageButton, ZuStyle::bgcolor, panelColor);
    stepPageButton.setColour(juce::TextButton::buttonOnColourId, unitColor);
    stepPageButton.setColour(juce::TextButton::buttonColourId, panelColor.darker(0.15f));
    stepPageButton.setColour(juce::TextButton::textColourOffId, panelColor.brighter(0.4f));
    stepPageButton.setColour(juce::TextButton::textColourOnId, panelColor);
    ZuStyle::set(ctrlPageButton, ZuStyle::bgcolor, panelColor);
    ctrlPageButton.setColour(juce::TextButton::buttonOnColourId, unitColor);
    ctrlPageButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff606060));
    ctrlPageButton.setColour(juce::TextButton::textColourOffId, panelColor);
    ctrlPageButton.setColour(juce::TextButton::textColourOnId, panelColor);
    // Since finishConstruction ends here, the modulation panel becomes a hidden child of this
    // panel for every kind, including the parameter kind, whenever it has another parent or none.
    if (modPanel.getParentComponent() != this)
        addChildComponent(modPanel);

    colorMappingGlobalStuff();
    // Repaints the background with the new panel colour after the shared colour mapping.
    updateDrawable();
    repaint();
}
