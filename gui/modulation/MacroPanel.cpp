// SPDX-License-Identifier: GPL-3.0-or-later
#include "MacroPanel.h"
#include "ZuStyleProps.h"

namespace
{
// The theme slots the macro row reads, each looked up per skin through colorTheme->entry.
constexpr ThemeEntry backgroundEntry = ThemeEntry::panelBgColor;
constexpr ThemeEntry thumbEntry = ThemeEntry::paramUnitColor;
constexpr ThemeEntry labelTextEntry = ThemeEntry::ccUnitColor;
constexpr ThemeEntry macroEntry = ThemeEntry::macroColor;
constexpr ThemeEntry labelBgEntry = ThemeEntry::macroLabelBgColor;
constexpr ThemeEntry labelTextSkinEntry = ThemeEntry::macroLabelTextColor;
} // namespace

// k is zero-based, so k = 0 gives the handle name MACRO1. The colours taken here use skin 0 until
// colorMapping() applies the current skin.
MacroKnobUnit::MacroKnobUnit(int k)
    : macroIndex(k), handle("MACRO" + juce::String(k + 1), colorTheme->entry(macroEntry, 0))
{
    handle.showHighlight = true;
    handle.iconShape.setFill(juce::Colour(0xff101010));
    handle.highlightShape.setFill(handle.iconColor);
    addAndMakeVisible(handle);

    bgColor = colorTheme->entry(backgroundEntry, 0);

    addAndMakeVisible(knob);
    knob.setName(juce::String(k + 1));
    knob.setTooltip("Sets the knob value");
    knob.setLookAndFeel(&knobLook.get());
    // Sensitivity 1, threshold 1 and an offset from the theme; holding Ctrl+Alt swaps between
    // velocity and normal dragging.
    knob.setVelocityModeParameters(
        1.0, 1, colorTheme->dragValue(ThemeDrag::velocityOffset), true,
        (juce::ModifierKeys::Flags)(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    ZuStyle::set(knob, ZuStyle::fontface, "Medium");
    ZuStyle::set(knob, ZuStyle::fontsize, 1.5);
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    // 1.25π to 2.75π is a 270° sweep with its gap at the bottom, and stopping at the ends keeps a
    // drag from wrapping around.
    knob.setRotaryParameters(juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    knob.setRange(0.0, 1.0, 0.0);
    knob.setColour(juce::Slider::backgroundColourId, bgColor);
    knob.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff303030));
    knob.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffc0c0c0));
    knob.setColour(juce::Slider::thumbColourId, colorTheme->entry(thumbEntry, skinMode).brighter(0.5f));

    addAndMakeVisible(nameLabel);
    nameLabel.setLookAndFeel(&labelLook.get());
    nameLabel.setJustificationType(juce::Justification::centred);
    // One click starts editing, and losing focus keeps the typed text.
    nameLabel.setEditable(true, false, false);
    ZuStyle::set(nameLabel, ZuStyle::bgcolor, bgColor);
    nameLabel.setColour(juce::Label::backgroundColourId, bgColor);
    nameLabel.setColour(juce::Label::textColourId, colorTheme->entry(labelTextEntry, 0));
    nameLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    ZuStyle::set(nameLabel, ZuStyle::fontface, "Medium");
    ZuStyle::set(nameLabel, ZuStyle::fontsize, 0.89);
    nameLabel.setTooltip("Clicks to rename the knob name label");
    // Shown until setAttachment() binds the text to the tree.
    nameLabel.setText("Macro", juce::dontSendNotification);
}

// The attachment is released while the knob still exists, and both widgets drop their pointers to
// the shared looks.
MacroKnobUnit::~MacroKnobUnit()
{
    attachment.reset();
    knob.setLookAndFeel(nullptr);
    nameLabel.setLookAndFeel(nullptr);
}

// For k = 2 this binds the knob to p7_macro3 and the label to macrolabel3. A missing parameter
// leaves the knob unattached, but any previous attachment is still released.
void MacroKnobUnit::setAttachment(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree, int k)
{
    macroIndex = k;
    attachment.reset();
    const auto parameterId = "p7_macro" + juce::String(k + 1);
    if (state.getParameter(parameterId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterId, knob);

    const juce::Identifier nameId("macrolabel" + juce::String(k + 1));
    // Seeded with the default only when absent, so an existing name is never overwritten and the
    // label, once referring to the property, edits the tree.
    if (!guiTree.hasProperty(nameId))
        guiTree.setProperty(nameId, "Macro", nullptr);
    nameLabel.getTextValue().referTo(guiTree.getPropertyAsValue(nameId, nullptr));
}

// Unlike the constructor, the label here takes the macro-label background and text entries of the
// current skin.
void MacroKnobUnit::colorMapping()
{
    bgColor = colorTheme->entry(backgroundEntry, skinMode);
    handle.handleBgColor = bgColor;
    handle.repaint();
    knob.setColour(juce::Slider::backgroundColourId, bgColor);
    knob.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffcccccc));
    knob.setColour(juce::Slider::thumbColourId, colorTheme->entry(thumbEntry, skinMode).brighter(0.5f));
    const auto labelBg = colorTheme->entry(labelBgEntry, skinMode);
    ZuStyle::set(nameLabel, ZuStyle::bgcolor, labelBg);
    nameLabel.setColour(juce::Label::backgroundColourId, labelBg);
    nameLabel.setColour(juce::Label::textColourId, colorTheme->entry(labelTextSkinEntry, skinMode));
    nameLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    nameLabel.setColour(juce::Label::textWhenEditingColourId, juce::Colour(0xffdddddd));
    repaint();
}

void MacroKnobUnit::paint(juce::Graphics& g)
{
    g.fillAll(bgColor);
}

// For 82 × 102: W = 80 and H = 100, so the knob is (2, 1, 78, 75). The remaining 25 px give a 5 px
// gap and a 20 px row, holding the label at (1, 81, 54, 20) and the handle at (57, 81, 23, 20).
void MacroKnobUnit::resized()
{
    const int W = juce::jmax(0, getWidth() - 2), H = juce::jmax(0, getHeight() - 2);
    const int kh = juce::jmin(H, (int) (0.75 * H));
    knob.setBounds(2, 1, juce::jmax(0, W - 2), kh);
    const int r = H - kh;
    const int g = juce::jmin(r, juce::jmax(2, (int) (0.2 * r)));
    const int r2 = r - g;
    const int hw = juce::jmin(W, (int) (1.2 * r2));
    const int y2 = 1 + kh + g;
    handle.setBounds(1 + W - hw, y2, hw - juce::jmin(hw, 1), r2);
    nameLabel.setBounds(1, y2, W - hw - juce::jmin(W - hw, 2), r2);
}

// Units 0 to 7 map to parameters p7_macro1 to p7_macro8.
MacroPanel::MacroPanel(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree)
{
    bgColor = colorTheme->entry(backgroundEntry, skinMode);
    for (int k = 0; k < 8; ++k)
    {
        units[(size_t) k] = std::make_unique<MacroKnobUnit>(k);
        addAndMakeVisible(*units[(size_t) k]);
        units[(size_t) k]->setAttachment(state, guiTree, k);
    }
}

// Hands the current skin number to each unit.
void MacroPanel::colorMapping()
{
    bgColor = colorTheme->entry(backgroundEntry, skinMode);
    for (auto& unit : units)
        unit->setSkinMode(skinMode);
    repaint();
}

void MacroPanel::paint(juce::Graphics& g)
{
    g.fillAll(bgColor);
}

// Each unit is 11.5% of the inner width with 1.1% gaps, and the block is centred. For width 402: c
// = 396, e = 45, f = 4 and x0 = 7, so the eight units span 7 to 395.
void MacroPanel::resized()
{
    const int W = juce::jmax(0, getWidth() - 2), H = juce::jmax(0, getHeight() - 2);
    const int c = juce::jmax(0, W - 4);
    const int e = (int) (0.115 * c), f = (int) (0.011 * c);
    const int x0 = (int) ((c - 8 * e - 7 * f) * 0.5) + 3;
    for (int k = 0; k < 8; ++k)
        units[(size_t) k]->setBounds(x0 + k * (e + f), 3, e, juce::jmax(0, H - 4));
}

// Only the state and the tree are used; the other arguments are not kept.
ModPanelMain::ModPanelMain(juce::AudioProcessorValueTreeState& state, juce::ValueTree tree, MirabelGlobalData&,
                           LfoData&, MyDocumentWindow&, juce::Value, juce::Value)
    : macroPanel(state, tree), guiTree(tree)
{
    panelColor = colorTheme->entry(backgroundEntry, skinMode);
    addAndMakeVisible(macroPanel);
}

void ModPanelMain::colorMapping()
{
    panelColor = colorTheme->entry(backgroundEntry, skinMode);
    macroPanel.setSkinMode(skinMode);
    repaint();
}

// The vertical margin is 3% of the height, held to 1..8 px, and 15% of the width is left on each
// side. For 502 × 200 the macro row sits at (76, 6, 350, 188).
void ModPanelMain::resized()
{
    const int c = juce::jlimit(1, 8, (int) (0.03 * getHeight()));
    const int W = juce::jmax(0, getWidth() - 2);
    const int d = (int) (0.15 * W);
    macroPanel.setBounds(d + 1, c, juce::jmax(0, W - 2 * d), juce::jmax(0, getHeight() - 2 * c));
}
