// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterPitchSeqPanel.h"

#include "ZuEditorAccess.h"
#include "ZuMirabox_CenterPanelMain.h"
#include "ZuUnitKindColours.h"
#include "ZuUnitPanelSupport.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
int T(float v)
{
    // Truncates toward zero, as an int cast does.
    return (int) v;
}

juce::Rectangle<int> box(int x, int y, int w, int h)
{
    // Negative sizes are clamped to 0, so small areas give empty boxes rather than inverted ones.
    return {x, y, juce::jmax(0, w), juce::jmax(0, h)};
}

const juce::Colour toggleTextOff{0xff787878};
const juce::Colour toggleTextOn{0xff202020};
} // namespace

// The index is clamped to the pitch unit range in every member that takes it, so an out-of-range
// index builds the first or last pitch unit.
ZuMirabox_CenterPitchSeqPanel::ZuMirabox_CenterPitchSeqPanel(int index, juce::ValueTree gui, juce::ValueTree modTree,
                                                             juce::Colour colour, MirabelGlobalData& globalData,
                                                             ScaleData& scale, ChordData& chord, CtrPtchSqData&,
                                                             LfoData& lfoData)
    : ZuCenterUnitPanelBase(colour, true),
      ctrlPanel1(juce::jlimit(0, zu::units::unitsOfKind[zu::units::pitch] - 1, index), *this),
      ctrlPanel2(zu::units::pitch, juce::jlimit(0, zu::units::unitsOfKind[zu::units::pitch] - 1, index), gui),
      page1(*this, index, globalData), page2(*this, index, globalData),
      modPanel(modTree, lfoData, zu::units::pitch, index), guiTree(gui), unitModTree(modTree), scaleData(scale),
      chordData(chord)
{
    unitType = zu::units::pitch;
    unitIndex = juce::jlimit(0, zu::units::unitsOfKind[zu::units::pitch] - 1, index);
    // unitId is derived from the kind and the clamped index, so it matches the unitIndex used
    // everywhere below.
    unitId = zu::units::unitIdOf(zu::units::pitch, unitIndex);
    ZuStyle::set(powerButton, ZuStyle::uniti, unitIndex);

    panelColor = colorTheme->entry(ThemeEntry::unitBgColor, skinMode);
    // The unit colour is read from theme column 0; colorMapping may replace it with the colour
    // from the plugin settings.
    unitColor = colorTheme->entry(ThemeEntry::pitchUnitColor, 0);
    darkUnitColor = unitColor.darker(0.4f);
    headerColor = darkUnitColor;
    minimizedHeaderColor = colorTheme->single(ThemeSingle::pitchUnitDarkColor);
    // Names are 1-based: index 0 shows as P-SEQ 1.
    shortName = "P-SEQ " + juce::String(unitIndex + 1);
    longName = "Pitch Sequencer " + juce::String(unitIndex + 1);

    nameLabel.setText(shortName, juce::dontSendNotification);
    zu::unitpanel::bindHeaderLabel(*this, guiTree);

    pageTabs.setOutline(0);
    // With no tab bar, pages are switched only through stepPageButton; the false arguments below
    // keep the pages owned by this panel.
    pageTabs.setTabBarDepth(0);
    pageTabs.addTab("Step 1~16", juce::Colours::transparentBlack, &page1, false);
    pageTabs.addTab("Step 17~32", juce::Colours::transparentBlack, &page2, false);
    addAndMakeVisible(pageTabs);

    addAndMakeVisible(snapButton);
    snapButton.setVerFlag();
    addAndMakeVisible(ctrlPanel1);
    // ctrlPanel2 and modPanel start hidden; ctrlPageButtonClicked and resized decide when they
    // show.
    addChildComponent(ctrlPanel2);
    addChildComponent(modPanel);
    // Relative mode changes reach every step, and start or size changes reach both pages.
    ctrlPanel1.onRelativeModeChanged = [this](bool) { relModeButtonClicked(); };
    ctrlPanel1.onStepRangeChanged = [this] { stepStrtSizeChanged(); };

    setUpToggle(stepPageButton, "", "Switch the step page (1~16/17~32)", pageButtonLook.get());
    ZuStyle::set(stepPageButton, ZuStyle::fontsize, 1.4);
    for (auto* vgp : {&vgpButtonLeft, &vgpButtonRight})
        setUpToggle(*vgp, "V/G/P", "Shows the edit panel for velocity, gate and probability", vgpLook.get());
    // The two V/G/P buttons mirror each other; only the left one is bound to the value tree, so a
    // click on either is copied to the other quietly before the steps update.
    vgpButtonLeft.onClick = [this]
    {
        vgpButtonRight.setToggleState(vgpButtonLeft.getToggleState(), juce::dontSendNotification);
        vgpButtonClicked();
    };
    vgpButtonRight.onClick = [this]
    {
        vgpButtonLeft.setToggleState(vgpButtonRight.getToggleState(), juce::dontSendNotification);
        vgpButtonClicked();
    };

    addAndMakeVisible(ctrlPageButton);
    ctrlPageButton.setButtonText("R");
    ctrlPageButton.setLookAndFeel(&ctrlPageLook.get());
    ctrlPageButton.setTooltip("Switches between the two control pages (clock, range and mode / set all and randomize)");
    ctrlPageButton.setClickingTogglesState(true);
    ZuStyle::set(ctrlPageButton, ZuStyle::bgcolor, panelColor);
    ctrlPageButton.setColour(juce::TextButton::buttonOnColourId, unitColor);
    ctrlPageButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff3a3a3a));
    ctrlPageButton.setColour(juce::TextButton::textColourOffId, panelColor);
    ctrlPageButton.setColour(juce::TextButton::textColourOnId, panelColor);
    // The control page choice is kept per unit in the GUI tree, 1 meaning the second page, and
    // read back here without notification.
    const auto tabKey = juce::Identifier(zu::units::controlPageKey(zu::units::pitch, unitIndex));
    ctrlPageButton.setToggleState(guiTree.getProperty(tabKey, 0).toString().getIntValue() == 1,
                                  juce::dontSendNotification);
    ctrlPageButton.onClick = [this, tabKey]
    {
        ctrlPageButtonClicked();
        // Written after applying the page, with no undo manager.
        guiTree.setProperty(tabKey, ctrlPageButton.getToggleState() ? 1 : 0, nullptr);
    };

    // Applies the initial relative mode to all steps before any binding.
    relModeButtonClicked();
    addAndMakeVisible(background);
    // Sent to the back so the drawn background sits under every control.
    background.toBack();
}

ZuMirabox_CenterPitchSeqPanel::~ZuMirabox_CenterPitchSeqPanel()
{
    // Removes the listeners setAttachment added on these two toggle values.
    stepPageButton.getToggleStateValue().removeListener(this);
    vgpButtonLeft.getToggleStateValue().removeListener(this);
    // The look-and-feel pointers are cleared before the look-and-feel objects are destroyed.
    for (auto* button : {&stepPageButton, &vgpButtonLeft, &vgpButtonRight, &ctrlPageButton})
        button->setLookAndFeel(nullptr);
    // The pages belong to this panel, not to the tab component.
    pageTabs.clearTabs();
}

// Shared setup for the toggle buttons: clicking flips the state, and colours follow the panel and
// unit colours.
void ZuMirabox_CenterPitchSeqPanel::setUpToggle(juce::TextButton& button, const juce::String& text,
                                                const juce::String& tooltip, juce::LookAndFeel& look)
{
    addAndMakeVisible(button);
    button.setButtonText(text);
    button.setLookAndFeel(&look);
    button.setClickingTogglesState(true);
    button.setTooltip(tooltip);
    ZuStyle::set(button, ZuStyle::fontsize, 1.25);
    ZuStyle::set(button, ZuStyle::bgcolor, panelColor);
    ZuStyle::set(button, ZuStyle::outlinecolor, juce::Colour(0x00505050));
    button.setColour(juce::TextButton::buttonOnColourId, unitColor.darker(0.1f));
    button.setColour(juce::TextButton::buttonColourId, panelColor);
    button.setColour(juce::TextButton::textColourOffId, toggleTextOff);
    button.setColour(juce::TextButton::textColourOnId, toggleTextOn);
}

CenterPitchSeq_StepUnit& ZuMirabox_CenterPitchSeqPanel::getStep(int step)
{
    // An out-of-range step is clamped to the first or last one, then split into a page and a
    // position on that page by numStepsPerPage.
    const int s = juce::jlimit(0, zu::units::numSteps - 1, step);
    return getPage(s / CenterPitchSeq_PageUnit::numStepsPerPage).getStep(s % CenterPitchSeq_PageUnit::numStepsPerPage);
}

void ZuMirabox_CenterPitchSeqPanel::applyToSteps(const std::function<void(CenterPitchSeq_StepUnit&)>& fn)
{
    // Visits every step across both pages, in order.
    for (int s = 0; s < zu::units::numSteps; ++s)
        fn(getStep(s));
}

bool ZuMirabox_CenterPitchSeqPanel::isRelativeMode() const
{
    return ctrlPanel1.relModeButton.getToggleState();
}

//==============================================================================
void ZuMirabox_CenterPitchSeqPanel::paint(juce::Graphics& g)
{
    dDFocusPaint(g);
}

void ZuMirabox_CenterPitchSeqPanel::initialize()
{
    zu::unitpanel::initializeFrame(*this);
}

// Binds the power and snapshot controls to host parameters named by the unit prefix plus pwr and
// snp, then reapplies enable state, page visibility and snapshot from the bound values.
void ZuMirabox_CenterPitchSeqPanel::setAttachments(juce::AudioProcessorValueTreeState& state)
{
    const auto prefix = zu::units::unitPrefix(unitId);
    setPowerButtonAttach(state, prefix + "pwr");
    // Enables or disables the controls to match the bound power value.
    onoffButtonStateChange(powerButton.getToggleState());
    snapButton.setAttachment(unitId, state, prefix + "snp");
    ctrlPanel1.setAttachment(state);
    ctrlPageButtonClicked();
    stepPageButtonClicked();
    snapshotChanged();
}

void ZuMirabox_CenterPitchSeqPanel::setAttachment(juce::ValueTree tree, juce::String prefix)
{
    unitTree = tree;
    // Each step binds its own properties, by index, under the prefix.
    for (int k = 0; k < zu::units::numSteps; ++k)
        getStep(k).setAttachment(tree, prefix, k);
    // Page indices are set after the steps are bound.
    page1.setPageIndex(0);
    page2.setPageIndex(1);
    ctrlPanel1.setAttachment(tree, prefix);

    // The step page and V/G/P toggles are stored in the tree under prefix + page and prefix + vgp;
    // the listeners make later changes to those values call valueChanged.
    ZuParamAttacher::attachToButton(tree, juce::Identifier(prefix + "page"), false, stepPageButton);
    stepPageButton.getToggleStateValue().addListener(this);
    ZuParamAttacher::attachToButton(tree, juce::Identifier(prefix + "vgp"), false, vgpButtonLeft);
    vgpButtonLeft.getToggleStateValue().addListener(this);

    // The right V/G/P button has no binding and copies the left one.
    vgpButtonRight.setToggleState(vgpButtonLeft.getToggleState(), juce::dontSendNotification);
    // Everything is reapplied from the freshly bound values.
    ctrlPageButtonClicked();
    stepPageButtonClicked();
    vgpButtonClicked();
    relModeButtonClicked();
    stepStrtSizeChanged();
}

// Power off disables the step pages, the page and V/G/P toggles, the snapshot button and the mod
// panel; the control panels are not in this list.
void ZuMirabox_CenterPitchSeqPanel::onoffButtonStateChange(bool on)
{
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&stepPageButton, &vgpButtonLeft, &vgpButtonRight, &ctrlPageButton,
                                                 &pageTabs, &snapButton, &page1, &page2, &modPanel})
        c->setEnabled(on);
}

// Either bound toggle changing reapplies page visibility and V/G/P for all steps, and resyncs the
// right V/G/P button.
void ZuMirabox_CenterPitchSeqPanel::valueChanged(juce::Value&)
{
    ctrlPageButtonClicked();
    stepPageButtonClicked();
    vgpButtonClicked();
    vgpButtonRight.setToggleState(vgpButtonLeft.getToggleState(), juce::dontSendNotification);
}

void ZuMirabox_CenterPitchSeqPanel::stepPageButtonClicked()
{
    // A minimised panel hides the steps entirely.
    if (isMinimised())
    {
        pageTabs.setVisible(false);
        return;
    }
    pageTabs.setVisible(true);
    const int tab = stepPageButton.getToggleState() ? 1 : 0;
    // The toggle picks the tab: off shows the first page, on the second.
    pageTabs.setCurrentTabIndex(tab, true);
    auto& shown = getPage(tab);
    // The page is told about its size only after the first layout and once it has a width.
    if (laidOut && shown.getWidth() > 0)
        shown.panelExtendChanged();
}

void ZuMirabox_CenterPitchSeqPanel::ctrlPageButtonClicked()
{
    // Expanded panels show both control pages, one above the other, and ignore the page toggle.
    if (isExpanded())
    {
        ctrlPanel1.setVisible(true);
        ctrlPanel2.setVisible(true);
        return;
    }
    ctrlPanel1.setVisible(!ctrlPageButton.getToggleState());
    ctrlPanel2.setVisible(ctrlPageButton.getToggleState());
}

void ZuMirabox_CenterPitchSeqPanel::vgpButtonClicked()
{
    const bool on = vgpButtonLeft.getToggleState();
    // The state is read once and given to every step.
    applyToSteps([on](CenterPitchSeq_StepUnit& step) { step.vgpButtonClicked(on); });
}

void ZuMirabox_CenterPitchSeqPanel::relModeButtonClicked()
{
    const bool relative = isRelativeMode();
    applyToSteps([relative](CenterPitchSeq_StepUnit& step) { step.setRelMode(relative); });
    // The set-all target menu is refreshed too.
    ctrlPanel2.setAllPanel.tarMenuChanged();
}

void ZuMirabox_CenterPitchSeqPanel::stepStrtSizeChanged()
{
    // Non-finite values read 0 and others are clamped to plus or minus 1e6 before the int cast, so
    // the cast stays in range.
    const auto toInt = [](double v) { return std::isfinite(v) ? (int) juce::jlimit(-1.0e6, 1.0e6, v) : 0; };
    // The start box is 1-based: 5 gives a start of 4, and 0 or NaN gives 0. The count is at least
    // 1.
    const int start = juce::jmax(0, toInt(ctrlPanel1.strtBox.valueBox.getValue()) - 1);
    const int count = juce::jmax(1, toInt(ctrlPanel1.sizeBox.valueBox.getValue()));
    page1.setStepRange(start, count);
    page2.setStepRange(start, count);
}

void ZuMirabox_CenterPitchSeqPanel::snapshotChanged()
{
    // The snapshot index is kept within 0..7 whatever the hidden slider holds.
    currentSnapshot = juce::jlimit(0, 7, (int) snapButton.getHiddenSlider().getValue());
}

//==============================================================================
bool ZuMirabox_CenterPitchSeqPanel::isChordTarget() const
{
    // A unit is a chord target only while chord power is on and its own flag is set; an index
    // outside the target list is not one.
    return chordData.chordPower && unitIndex >= 0 && unitIndex < (int) chordData.chordTargets.size() &&
           chordData.chordTargets[(size_t) unitIndex];
}

void ZuMirabox_CenterPitchSeqPanel::setNoteNames(CenterPitchSeq_StepUnit::NoteNames& names)
{
    page1.setDispNoteList(names);
    page2.setDispNoteList(names);
}

void ZuMirabox_CenterPitchSeqPanel::scaleParamChanged()
{
    // Chord targets keep their chord-based names; scale changes are ignored for them.
    if (isChordTarget())
        return;
    auto names = CenterPitchSeq_StepUnit::noteNamesFor(scaleData, chordData, unitIndex);
    setNoteNames(names);
}

void ZuMirabox_CenterPitchSeqPanel::chordParamChanged()
{
    // Applied to every pitch unit, target or not, so a unit's names follow the chord state as soon
    // as it changes.
    auto names = CenterPitchSeq_StepUnit::noteNamesFor(scaleData, chordData, unitIndex);
    setNoteNames(names);
}

void ZuMirabox_CenterPitchSeqPanel::getPresetFolderPath()
{
    zu::unitpanel::copyPresetFolder(*this);
}

juce::XmlElement ZuMirabox_CenterPitchSeqPanel::getXmlStateForSaveingPreset(const juce::String& name)
{
    return zu::unitpanel::unitPresetXml(*this, name);
}

//==============================================================================
void ZuMirabox_CenterPitchSeqPanel::resized()
{
    // The shared frame and menu button are placed before this panel's own parts.
    resizeGlobalStuff();
    placeMenuButton();
    background.setBounds(getLocalBounds());
    ctrlPageButton.setVisible(!isMinimised());
    // The separator paths are cleared here and rebuilt by the layout functions below.
    snapSeparatorPath.clear();
    ctrlSeparatorPath.clear();

    if (isMinimised())
    {
        // A minimised panel shows only its header: every control below it is hidden.
        for (juce::Component* c : std::initializer_list<juce::Component*>{&snapButton, &modPanel, &stepPageButton,
                                                                          &vgpButtonLeft, &vgpButtonRight})
            c->setVisible(false);
        ctrlPanel1.setVisible(false);
        ctrlPanel2.setVisible(false);
    }
    else
    {
        const bool expanded = isExpanded();
        const bool modShown = modButton.getToggleState();
        // ctrlPanel1 learns the mode before it is laid out.
        ctrlPanel1.expanded = expanded;
        modPanel.setVisible(modShown);
        if (modShown)
            modPanel.setBounds(modArea);
        snapButton.setVisible(true);
        for (auto* c : {&vgpButtonLeft, &vgpButtonRight, &ctrlPageButton})
            c->setVisible(!expanded);
        stepPageButton.setVisible(true);
        // Control panel visibility is decided after the buttons, then the step and control areas
        // are laid out.
        ctrlPageButtonClicked();
        layoutStepArea(contentArea, expanded);
        layoutControlArea(nameArea, expanded);
    }

    // Runs in both branches, so the tabs are hidden when minimised and the shown page is refreshed
    // otherwise.
    stepPageButtonClicked();
    updateDrawable();
    // From now on page changes pass the new size to the page.
    laidOut = true;
}

// Puts a button strip under the step pages and fills the rest with the page tabs. At a height of
// 400 collapsed, the top margin is 8, the strip is 50 px and t is 42, so the buttons are 40 px
// tall below a 2 px offset.
void ZuMirabox_CenterPitchSeqPanel::layoutStepArea(juce::Rectangle<int> area, bool expanded)
{
    const int h0 = area.getHeight();
    area.removeFromTop(juce::jlimit(2, 8, T((float) h0 * (expanded ? 0.025f : 0.04f))));
    area.removeFromLeft(juce::jmin(2, area.getWidth()));
    if (expanded)
        area.removeFromBottom(juce::jlimit(1, 10, T((float) area.getHeight() * 0.015f)));

    const int h = area.getHeight();
    const int s = juce::jmin(h, juce::jmax(4, T((float) h * (expanded ? 0.06f : 0.128f))));
    const int t = s - juce::jlimit(2, 8, T((float) s * (expanded ? 0.1f : 0.2f)));
    const auto strip = area.removeFromBottom(s);
    // The divider above the strip is drawn only while the mod panel is hidden.
    if (!modButton.getToggleState())
        nameDividerPath.addRectangle((float) strip.getX(), (float) strip.getY(), (float) strip.getWidth(), 0.5f);

    // The side slots take 9% of the width each and hold the V/G/P buttons with a 12% inset; the
    // page button fills the middle less 10%.
    const int a = T((float) area.getWidth() * 0.09f);
    const int inset = T((float) a * 0.12f);
    const int leftOffset = juce::jmin(t, 2);
    const int otherOffset = expanded ? juce::jlimit(1, 4, T((float) t * 0.1f)) : leftOffset;
    const int rightSlotX = strip.getRight() - 2 - a;
    const int middleX = strip.getX() + a + 2;
    const int middle = rightSlotX - middleX;

    vgpButtonLeft.setBounds(box(strip.getX() + inset, strip.getY() + leftOffset, a - 2 * inset, t - leftOffset));
    vgpButtonRight.setBounds(box(rightSlotX + inset, strip.getY() + otherOffset, a - 2 * inset, t - otherOffset));
    stepPageButton.setBounds(
        box(middleX, strip.getY() + otherOffset, middle - juce::jmax(2, T((float) middle * 0.1f)), t - otherOffset));

    area.removeFromTop(juce::jmin(1, area.getHeight()));
    area.removeFromBottom(juce::jmin(1, area.getHeight()));
    // Tabs sit 1 px inside the remaining area on every side.
    pageTabs.setBounds(box(area.getX() + 1, area.getY() + 1, area.getWidth() - 2, area.getHeight() - 2));
}

// Keeps a right-hand column of 11% of the width for the snapshot button; the control panels take
// the rest.
void ZuMirabox_CenterPitchSeqPanel::layoutControlArea(juce::Rectangle<int> area, bool expanded)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const int column = juce::jmin(w, T((float) w * 0.11f));
    const int columnX = x + w - column;
    snapSeparatorPath.addRectangle((float) (columnX - 2), (float) (y + 1), 0.5f, (float) juce::jmax(0, h - 2));
    const int restW = w - column;

    if (!expanded)
    {
        // Collapsed, the snapshot button takes the top 85% of the column and the page button the
        // rest; at a height of 100 that is 83 px and 9 px. Both control panels share the same
        // bounds, since only one is shown.
        const int snapH = T((float) h * 0.85f);
        snapButton.setBounds(box(columnX, y + 2, column - 2, snapH - 2));
        ctrlPageButton.setBounds(box(columnX, y + snapH + 2, column - 2, (h - 4) - (snapH + 2)));
        ctrlPanel1.setBounds(box(x + 1, y + 1, restW - 2 - 2, h - 2));
        ctrlPanel2.setBounds(ctrlPanel1.getBounds());
        return;
    }

    // Expanded, the snapshot button is centred with 18% margins, and the first control panel takes
    // just over half the height, a little less when the mod panel is shown, above a separator and
    // the second panel.
    const int v = T((float) h * 0.18f);
    snapButton.setBounds(box(columnX, y + v, column - 2, h - 2 * v));
    const float f = modButton.getToggleState() ? 0.52f : 0.535f;
    const int ch = T((float) (h - 2) * f);
    ctrlPanel1.setBounds(box(x + 2, y + 1, restW - 4, ch));
    ctrlSeparatorPath.addRectangle((float) (x + 2), (float) (y + 1 + ch), (float) juce::jmax(0, restW - 4), 0.5f);
    // The second panel's top stays inside the area even when ch fills it.
    const int top = juce::jmin(y + 1 + ch + 2, y + h - 1);
    ctrlPanel2.setBounds(box(x + 2, top, restW - 4, (y + h - 1) - top));
}

//==============================================================================
void ZuMirabox_CenterPitchSeqPanel::updateDrawable()
{
    // Fills the six background paths with shades of the unit colour.
    const auto U = unitColor;
    if (isMinimised())
    {
        // Minimised, a single rounded rectangle is drawn and the other paths are empty.
        juce::Path whole;
        whole.addRoundedRectangle(getLocalBounds().toFloat(), 2.0f);
        std::array<juce::Path, UnitBg::numPaths> paths{whole, {}, {}, {}, {}, {}};
        background.setColors({U.darker(0.4f), U.darker(1.35f), U.darker(0.4f), U.darker(1.35f), U.darker(1.35f),
                              U.darker(1.35f).brighter(0.1f)});
        background.setPathList(paths);
        return;
    }
    std::array<juce::Path, UnitBg::numPaths> paths{outlinePath,       nameDividerPath,   stripPath,
                                                   snapSeparatorPath, ctrlSeparatorPath, outlineStrokePath};
    background.setColors(
        {panelColor, U.darker(1.35f), U.darker(0.4f), U.darker(1.35f), U.darker(1.35f), U.darker(1.35f).darker(0.1f)});
    background.setPathList(paths);
}

void ZuMirabox_CenterPitchSeqPanel::colorMapping()
{
    // A colour from the plugin settings, if any, replaces the unit colour and the shades derived
    // from it; otherwise the current ones stay.
    if (const auto colour = settingsColourOfKind(*this, zu::units::pitch))
    {
        unitColor = *colour;
        minimizedHeaderColor = unitColor.darker(0.6f);
        modPanel.setSkinMode(skinMode, unitColor);
        darkUnitColor = unitColor.darker(0.4f);
    }
    // The header always takes the dark shade, whichever source it came from.
    headerColor = darkUnitColor;
    panelColor = colorTheme->entry(ThemeEntry::unitBgColor, skinMode);
    background.setBackgroundColour(colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode));
    background.repaint();

    snapButton.setColor(panelColor, colorTheme->entry(ThemeEntry::unitBoxOutlineColor, skinMode), unitColor, panelColor,
                        panelColor, colorTheme->entry(ThemeEntry::unitLabelTextColor, skinMode), 1.05f);
    for (auto* page : {&page1, &page2})
        page->setSkinMode(skinMode);
    ctrlPanel1.setSkinMode(skinMode);
    ctrlPanel2.setSkinMode(skinMode, unitColor);
    modPanel.setSkinMode(skinMode, unitColor);

    for (auto* button : {&ctrlPageButton, &vgpButtonLeft, &vgpButtonRight})
    {
        ZuStyle::set(*button, ZuStyle::bgcolor, panelColor);
        button->setColour(juce::TextButton::buttonOnColourId, unitColor);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff606060));
        button->setColour(juce::TextButton::textColourOffId, panelColor);
        button->setColour(juce::TextButton::textColourOnId, panelColor);
    }
    ZuStyle::set(stepPageButton, ZuStyle::bgcolor, panelColor);
    stepPageButton.setColour(juce::TextButton::buttonOnColourId, unitColor);
    stepPageButton.setColour(juce::TextButton::buttonColourId, panelColor.darker(0.15f));
    stepPageButton.setColour(juce::TextButton::textColourOffId, panelColor.brighter(0.4f));
    stepPageButton.setColour(juce::TextButton::textColourOnId, panelColor);

    // Shared header colours are applied before the background paths are recoloured.
    colorMappingGlobalStuff();
    updateDrawable();
    repaint();
}
