// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1StepValuePanels.h"

#include "CenterPanelNumBoxUnit.h"
#include "ZuStyleProps.h"

namespace
{
// Links a row kind name to its parameter-ID stem and, for numeric rows, the box maximum.
struct RowKind
{
    const char* kind;
    const char* stem;
    double maxValue; // 0 for the toggle rows
};

// The kind texts here are matched exactly; a kind not listed has no stem and no maximum.
constexpr RowKind rowKinds[] = {
    {"V", "sq1_vel", 127.0},  {"G", "sq1_gate", 100.0},   {"P", "sq1_prob", 100.0},
    {"slur", "sq1_slr", 0.0}, {"onoff", "sq1_spwr", 0.0},
};

// Linear search; returns nullptr for an unknown kind.
const RowKind* rowKindOf(const juce::String& kind)
{
    for (const auto& k : rowKinds)
        if (kind == k.kind)
            return &k;
    return nullptr;
}

int atLeastZero(int v) noexcept
{
    return juce::jmax(0, v);
}

// Width less the one-pixel gap before the slot, when there is a width.
int lessGap(int w) noexcept
{
    return w > 0 ? w - 1 : 0;
}
} // namespace

juce::String seq1IdStem(const juce::String& kind)
{
    const auto* k = rowKindOf(kind);
    // An unknown kind yields an empty stem, so its IDs are the bare step numbers.
    return k != nullptr ? juce::String(k->stem) : juce::String();
}

// ---------------------------------------------------------------------------

SEQ1NumBoxUnit::SEQ1NumBoxUnit()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    addAndMakeVisible(modKnobs);
    modKnobs.setBgColor(panelBg);
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));

    addAndMakeVisible(valueBox);
    // Name and tooltip start empty; setParamName later stores the kind as the name.
    valueBox.setName({});
    valueBox.setTooltip({});
    zu::seq1::shapeNumberBox(valueBox, boxLook.get(), 1, 0.9f);
    // Fixed construction colours. colorMapping replaces them with the theme's box colours.
    zu::seq1::setNumberBoxColours(valueBox, panelBg, panelBg.brighter(0.05f), juce::Colour(0xff282828),
                                  themeColour(colorTheme->accentColor).withAlpha(0.2f), juce::Colour(0xff202020));
}

SEQ1NumBoxUnit::~SEQ1NumBoxUnit()
{
    // The attachment is released first, while the box it drives still exists, then the box is
    // detached from its look.
    boxAttachment.reset();
    valueBox.setLookAndFeel(nullptr);
}

void SEQ1NumBoxUnit::setParamName(juce::String kind)
{
    valueBox.setName(kind);
    const auto* k = rowKindOf(kind);
    // Toggle rows and unknown kinds are only named; only rows with a positive maximum get the
    // maxval style and the rounded-down text.
    if (k == nullptr || k->maxValue <= 0.0)
        return;
    ZuStyle::set(valueBox, ZuStyle::maxval, k->maxValue);
    valueBox.textFromValueFunction = roundedDownText;
    // Refreshes the shown text at once with the new text function.
    valueBox.updateText();
}

void SEQ1NumBoxUnit::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    // Any earlier binding is dropped before rebinding, so rebinding to another ID never leaves two
    // attachments on the box.
    boxAttachment.reset();
    // JUCE asserts on a name the state lacks; such a box stays unbound.
    if (state.getParameter(id) != nullptr)
        boxAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id, valueBox);
    // The mod knobs are attached even when the box found no parameter.
    modKnobs.setAttachments(state, id);
}

void SEQ1NumBoxUnit::resized()
{
    const int w = atLeastZero(getWidth() - 4);
    const int h = atLeastZero(getHeight() - 2);
    // The knobs take a cell of min(w, 1.15·h) at the right, and the box fills the rest less a
    // 1-pixel gap. For example, 60×22 gives w 56, h 20 and c 23: the knobs sit at x 35 and the box
    // is 32 wide.
    const int c = juce::jmin(w, zu::seq1::trunc(1.15f * (float) h));
    modKnobs.setBounds(2 + w - c, 2, c, atLeastZero(h - 2));
    valueBox.setBounds(2, 1, lessGap(w - c), h);
}

void SEQ1NumBoxUnit::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    modKnobs.setBgColor(panelColor);
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
    ZuStyle::set(valueBox, ZuStyle::focuscolor, themeColour(colorTheme->boxFocusColor));
    zu::seq1::setNumberBoxColours(valueBox, panelColor, themeColour(colorTheme->boxBgColor),
                                  themeColour(colorTheme->boxTextColor),
                                  themeColour(colorTheme->accentColor).withAlpha(0.2f), juce::Colour(0xff202020));
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1StepNumBoxPanel::SEQ1StepNumBoxPanel(juce::String kind) : idStem(seq1IdStem(kind))
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
    {
        auto& unit = units[(size_t) k];
        addAndMakeVisible(unit);
        unit.setStepIndex(k);
        // Each unit gets its page-relative index 0..15 and the row kind.
        unit.setParamName(kind);
    }
}

void SEQ1StepNumBoxPanel::setAttachment(juce::AudioProcessorValueTreeState& state, int page)
{
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
        units[(size_t) k].setAttachment(state, idStem + juce::String(zu::seq1::stepNumber(page, k)));
}

void SEQ1StepNumBoxPanel::resized()
{
    zu::seq1::placeStepRow(*this, units);
}

void SEQ1StepNumBoxPanel::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto& unit : units)
        unit.setSkinMode(skinMode);
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1StepVgpPanel::SEQ1StepVgpPanel()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto* row : {&velocityRow, &gateRow, &probabilityRow})
        addAndMakeVisible(row);
}

void SEQ1StepVgpPanel::setAttachment(juce::AudioProcessorValueTreeState& state, int page)
{
    // All three rows bind to the same page.
    for (auto* row : {&velocityRow, &gateRow, &probabilityRow})
        row->setAttachment(state, page);
}

void SEQ1StepVgpPanel::resized()
{
    const int h = getHeight() - 2;
    const int c = atLeastZero(zu::seq1::trunc(0.32f * (float) h));
    // Each row is 32% of the inner height, and the three rows with their two 1-pixel gaps are
    // centred. For example, height 102 gives c 32 and y 2, with rows at 2, 35 and 68 ending at
    // pixel 100.
    const int y = 1 + zu::seq1::trunc(0.5f * (float) (h - 3 * c - 2));
    velocityRow.setBounds(0, y, getWidth(), c);
    gateRow.setBounds(0, y + c + 1, getWidth(), c);
    probabilityRow.setBounds(0, y + 2 * c + 2, getWidth(), c);
}

void SEQ1StepVgpPanel::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto* row : {&velocityRow, &gateRow, &probabilityRow})
        row->setSkinMode(skinMode);
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1ButtonUnit::SEQ1ButtonUnit()
{
    addAndMakeVisible(modKnobs);
    modKnobs.setBgColor(themeColour(colorTheme->panelBgColor));
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));

    addAndMakeVisible(stepButton);
    stepButton.setLookAndFeel(&buttonLook.get());
    // Clicking flips the toggle, and the attachment forwards the new state.
    stepButton.setClickingTogglesState(true);
    ZuStyle::set(stepButton, ZuStyle::fontsize, 0.9f);
    // At construction the text-on colour is the theme's buttonTextOnColor; colorMapping passes a
    // fixed dark grey instead.
    paintButton(themeColour(colorTheme->buttonTextOnColor));
}

SEQ1ButtonUnit::~SEQ1ButtonUnit()
{
    buttonAttachment.reset();
    stepButton.setLookAndFeel(nullptr);
}

void SEQ1ButtonUnit::paintButton(juce::Colour textOn)
{
    ZuStyle::set(stepButton, ZuStyle::bgcolor, themeColour(colorTheme->panelBgColor));
    ZuStyle::set(stepButton, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
    zu::seq1::setButtonColours(stepButton, themeColour(colorTheme->selectorOnColor),
                               themeColour(colorTheme->selectorOffColor),
                               themeColour(colorTheme->stepButtonTextOffColor), textOn);
}

void SEQ1ButtonUnit::setButtonText(juce::String text)
{
    stepButton.setButtonText(text);
    // The text also becomes the button's groupId.
    stepButton.groupId = text;
}

void SEQ1ButtonUnit::setButtonOnOff(bool on)
{
    // The notification lets listeners and the attachment see a change made from code.
    stepButton.setToggleState(on, juce::sendNotification);
}

void SEQ1ButtonUnit::resized()
{
    const int w = atLeastZero(getWidth() - 4);
    const int h = atLeastZero(getHeight() - 2);
    // Same split as the number box but with factor 1.3, and the knobs are full height: 60×22 gives
    // c 26, the knobs at x 32 and the button 29 wide.
    const int c = juce::jmin(w, zu::seq1::trunc(1.3f * (float) h));
    modKnobs.setBounds(2 + w - c, 1, c, h);
    stepButton.setBounds(2, 1, lessGap(w - c), h);
}

void SEQ1ButtonUnit::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    modKnobs.setSkinMode(skinMode);
    modKnobs.setBgColor(panelColor);
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
    paintButton(juce::Colour(0xff303030));
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1StepButtonPanel::SEQ1StepButtonPanel(juce::String kind) : idStem(seq1IdStem(kind))
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
    {
        auto& unit = units[(size_t) k];
        addAndMakeVisible(unit);
        unit.setStepIndex(k);
        // The button shows the kind text.
        unit.setButtonText(kind);
    }
}

void SEQ1StepButtonPanel::setAttachment(juce::AudioProcessorValueTreeState& state, juce::ValueTree t, int p)
{
    // Tree and page are kept, and each unit binds stem + step number as the number rows do.
    tree = t;
    page = p;
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
        units[(size_t) k].setAttachment(state, idStem + juce::String(zu::seq1::stepNumber(page, k)));
}

void SEQ1StepButtonPanel::resized()
{
    zu::seq1::placeStepRow(*this, units);
}

void SEQ1StepButtonPanel::colorMapping()
{
    // The panel fill and each unit follow the skin; the units recolour themselves.
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto& unit : units)
        unit.setSkinMode(skinMode);
    repaint();
}
