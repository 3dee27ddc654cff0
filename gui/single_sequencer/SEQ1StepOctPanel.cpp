// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1StepOctPanel.h"

#include "ZuRadioRow.h"
#include "ZuStyleProps.h"

namespace
{
// Index of the "0" button in the row "-2" .. "+2"; it is also the octave a snapshot load falls
// back to when a step's key is missing.
constexpr int noShiftIndex = 2;

// Converts with saturation, then clamps to the five button indices, so a stored 9 gives 4 and -1
// gives 0; this keeps every slider or snapshot value a valid button index.
int octaveIndex(double v) noexcept
{
    return zu::clampInt(zu::toIntSaturating(v), 0, OctButton::numButtons - 1);
}

// Suffixes for the four modulation properties, in the order of the mods array: source 1, depth 1,
// source 2, depth 2. Each is appended to a step key, for example "sq1_oct17" + "_moddep1".
const char* const modSuffixes[] = {"_modsrc1", "_moddep1", "_modsrc2", "_moddep2"};
} // namespace

OctButton::OctButton()
{
    zu::radiorow::prepareHiddenSlider(octSlider, "Octave");
    // The hidden slider carries the selected index. Listening to it lets a change from elsewhere
    // start the follow timer.
    octSlider.addListener(this);
    const std::array<const char*, numButtons> texts{"-2", "-1", "0", "+1", "+2"};
    // Clicks are routed to buttonClicked, which moves the slider at once.
    zu::radiorow::addRow(*this, octButtons, buttonLook.get(), texts, [this](juce::Button* b) { buttonClicked(b); });
    for (auto& b : octButtons)
        ZuStyle::set(b, ZuStyle::fontsize, 0.9f);
    // The construction colours are the skin's.
    zu::seq1::colourRadioRow(octButtons, *colorTheme, skinMode);
}

OctButton::~OctButton()
{
    // The timer is stopped before the listener and the looks go, so no pending follow runs on a
    // half-torn-down row.
    stopTimer(followTimer);
    octSlider.removeListener(this);
    for (auto& b : octButtons)
        b.setLookAndFeel(nullptr);
}

void OctButton::setValue(float v)
{
    // getButton clamps the index. The notification lets the toggle go through the click path, so
    // the slider moves as it would on a real click.
    getButton(zu::toIntSaturating(v)).setToggleState(true, juce::sendNotification);
}

void OctButton::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, curOctIndex, octSlider);
}

void OctButton::timerCallback(int timerID)
{
    // Only the follow timer is handled; any other ID is ignored.
    if (timerID != followTimer)
        return;
    // One-shot. Each slider change restarts the timer, so the buttons catch up only 100 ms after
    // the last change in a burst.
    stopTimer(followTimer);
    zu::radiorow::followSlider(octSlider, curOctIndex, octButtons);
}

void OctButton::resized()
{
    const int iw = getWidth() - 2;
    const int bw = juce::jmax(0, zu::seq1::trunc(0.19f * (float) iw));
    // Each button gets 19% of the inner width, and the row is centred, with 4 counting the four
    // 1-pixel gaps. For example, width 102 gives iw 100 and bw 19; x starts at 1, and the buttons
    // end at pixel 100.
    int x = 1 + zu::seq1::trunc(0.5f * (float) (iw - numButtons * bw - 4));
    for (auto& b : octButtons)
    {
        b.setBounds(x, 1, bw, juce::jmax(0, getHeight() - 2));
        x += bw + 1;
    }
}

void OctButton::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    zu::seq1::colourRadioRow(octButtons, *colorTheme, skinMode);
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1OctUnit::SEQ1OctUnit()
{
    addAndMakeVisible(octSelector);
    addAndMakeVisible(modKnobs);
    modKnobs.setBgColor(themeColour(colorTheme->panelBgColor));
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
}

void SEQ1OctUnit::getCurState(double& octave, std::array<double, 4>& mods)
{
    // The octave comes from the hidden slider, clamped, not from curOctIndex. A change still
    // waiting for the follow timer is therefore already saved.
    octave = octaveIndex(octSelector.getHiddenSlider().getValue());
    modKnobs.getModKnobState(mods);
}

void SEQ1OctUnit::setCurState(double octave, std::array<double, 4>& mods)
{
    // Goes through setValue, so the value is clamped and the slider follows as on a click.
    octSelector.setValue((float) octave);
    modKnobs.setStates(mods);
}

void SEQ1OctUnit::resized()
{
    // The margin is 1.3% of the width, kept within 2..8. The knobs take the lower 52% of the inner
    // height and the selector the rest: height 52 gives h 50 and c 26, so the selector is 24 high
    // at y 1 and the knobs start at y 25.
    const int mg = juce::jlimit(2, 8, zu::seq1::trunc(0.013f * (float) getWidth()));
    const int iw = getWidth() - 2 * mg;
    const int h = juce::jmax(0, getHeight() - 2);
    const int c = juce::jmin(h, zu::seq1::trunc(0.52f * (float) h));
    modKnobs.setBounds(mg + 2, 1 + h - c, juce::jmax(0, iw - 4), c);
    octSelector.setBounds(mg, 1, juce::jmax(0, iw > 0 ? iw - 1 : 0), h - c);
}

void SEQ1OctUnit::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    modKnobs.setBgColor(panelColor);
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
    octSelector.setSkinMode(skinMode);
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1StepOctPanel::SEQ1StepOctPanel()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto& unit : units)
        addAndMakeVisible(unit);
}

void SEQ1StepOctPanel::setAttachment(juce::AudioProcessorValueTreeState&, juce::ValueTree t, int p)
{
    // Only the tree and page are kept; the state is unused because the octaves live in snapshots.
    tree = t;
    page = p;
}

void SEQ1StepOctPanel::updateSnapState(int snapshot)
{
    auto node = zu::seq1::snapshotNode(tree, snapshot);
    // An out-of-range snapshot or missing snapshot children writes nothing.
    if (!node.isValid())
        return;
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
    {
        // The key uses the 1-based step of this page; page 1, unit 0 gives "sq1_oct17".
        const auto key = "sq1_oct" + juce::String(zu::seq1::stepNumber(page, k));
        double octave = noShiftIndex;
        std::array<double, 4> mods{};
        units[(size_t) k].getCurState(octave, mods);
        // Written without an undo manager, so snapshot saves are not undoable.
        node.setProperty(key, octave, nullptr);
        for (size_t m = 0; m < mods.size(); ++m)
            node.setProperty(key + modSuffixes[m], mods[m], nullptr);
    }
}

void SEQ1StepOctPanel::snapshotChanged(int snapshot)
{
    const auto node = zu::seq1::snapshotNode(tree, snapshot);
    if (!node.isValid())
        return;
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
    {
        const auto key = "sq1_oct" + juce::String(zu::seq1::stepNumber(page, k));
        // A missing or non-finite value loads as no shift.
        const double octave = zu::seq1::readDouble(node, key, noShiftIndex);
        std::array<double, 4> mods{};
        for (size_t m = 0; m < mods.size(); ++m)
            mods[m] = zu::seq1::readDouble(node, key + modSuffixes[m], 0.0);
        auto& unit = units[(size_t) k];
        // Loaded through the button with notification, so the hidden slider takes the new index.
        // octaveIndex clamps a stored value outside 0..4.
        unit.octSelector.getButton(octaveIndex(octave)).setToggleState(true, juce::sendNotification);
        unit.modKnobs.setStates(mods);
    }
}

void SEQ1StepOctPanel::snapshotChanged(int from, int to)
{
    // The current row is saved before the new snapshot is loaded. The other order would overwrite
    // the edits with the loaded values before they are stored.
    updateSnapState(from);
    snapshotChanged(to);
}

void SEQ1StepOctPanel::resized()
{
    zu::seq1::placeStepRow(*this, units);
}

void SEQ1StepOctPanel::colorMapping()
{
    // The row fills between its units: with the skin's colour, not the one
    // it was built with.
    panelColor = themeColour(colorTheme->panelBgColor);
    // Units take the skin mode, and their own colorMapping refreshes their colours.
    for (auto& unit : units)
        unit.setSkinMode(skinMode);
    repaint();
}
