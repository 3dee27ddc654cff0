// SPDX-License-Identifier: GPL-3.0-or-later
#include "OctTpPanel.h"

#include "CenterPitchSeq_CtrlPanel1.h"
#include "PluginSettingState.h"
#include "ZuGlobalPanelParts.h"
#include "ZuStyleProps.h"

#include <cmath>

OctTpTargetPanel::OctTpTargetPanel(juce::AudioProcessorValueTreeState& state)
    : ZuUnitTargetPanel(state, "p0_gocttptar", 4, 0.85f, "Medium", true)
{
}

void OctTpTargetPanel::resized()
{
    // Buttons n = 1..4 go to column (n-1)%2 and row (n-1)/2. Each cell is half the width less 2
    // px, and the row height rounds up. Example with w=100 and h=82: cw=48, t=2, rest=78, r2=39,
    // bw=46, bh=37. Buttons 1..4 land at (3,4), (51,4), (3,43) and (51,43).
    const int w = getWidth(), h = getHeight();
    const int cw = (w - 4) / 2;
    // The top margin is 2.5 % of the height, clamped to 2..12 px.
    const int t = juce::jlimit(2, 12, (int) ((float) (h - 2) * 0.025f));
    const int rest = h - 2 - t;
    const int r2 = rest - rest / 2;
    const int bw = juce::jmax(cw - 2, 0), bh = juce::jmax(r2 - 2, 0);
    for (int n = 1; n <= 4; ++n)
        getButton(n).setBounds(3 + ((n - 1) % 2) * cw, t + 2 + ((n - 1) / 2) * r2, bw, bh);
}

// The value is judged at six decimals. 0.0199999809 becomes 19999.9809 after scaling, rounds to
// 20000 and is judged as 0.02. If the base snap leaves the judged value unchanged, the unrounded
// drag value is returned, so drags outside the window keep full precision. Any change by the base
// results in snapTarget.
double GlobalKnob::snapValue(double value, juce::Slider::DragMode mode)
{
    // A drag reaches its value through the parameter's single-precision
    // range (2 % arrives as 0.0199999809): the window is judged on the value
    // as far as that precision carries.
    const double judged = std::round(value * 1.0e6) / 1.0e6;
    return FxKnob::snapValue(judged, mode) == judged ? value : snapTarget;
}

// Gives both global knobs the same setup: caption font and centering, rotary drag without a text
// box, theme colours, and a snap window of -0.02..0.02 around 0.
void OctTpPanel::shapeGlobalKnob(juce::Component& owner, FxKnob& knob, juce::LookAndFeel& look,
                                 const juce::String& name, const juce::String& tooltip, juce::Colour background,
                                 juce::Colour thumb, double velocityOffset)
{
    owner.addAndMakeVisible(knob);
    zu::global::keepFocusAway(knob);
    knob.setName(name);
    knob.setTooltip(tooltip);
    knob.setLookAndFeel(&look);
    // Velocity-drag settings: sensitivity 1.0, threshold 1, the theme's offset. The key swap is
    // off, with Ctrl+Alt as the swap modifiers.
    knob.setVelocityModeParameters(
        1.0, 1, velocityOffset, false,
        (juce::ModifierKeys::Flags)(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    ZuStyle::set(knob, ZuStyle::iscenter, true);
    ZuStyle::set(knob, ZuStyle::fontface, "Medium");
    ZuStyle::set(knob, ZuStyle::fontsize, 1.5);
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    const float pi = juce::MathConstants<float>::pi;
    // The arc runs from 1.25π to 2.75π, a 270° sweep, and the rotation stops at the ends.
    knob.setRotaryParameters(1.25f * pi, 2.75f * pi, true);
    // A continuous 0..1 range is set before any attachment is made.
    knob.setRange(0.0, 1.0, 0.0);
    knob.setColour(juce::Slider::backgroundColourId, background);
    knob.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff303030));
    knob.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffc0c0c0));
    knob.setColour(juce::Slider::thumbColourId, thumb);
    // snapValue above sends any drag the base class snaps inside this window to snapTarget, 0.
    knob.snapOn = true;
    knob.snapTarget = 0.0;
    knob.snapLower = -0.02;
    knob.snapUpper = 0.02;
}

// Colours are taken at skin 0 here; colorMapping reapplies them for the current skinMode.
OctTpPanel::OctTpPanel(juce::AudioProcessorValueTreeState& state, MirabelGlobalData& global)
    : targetPanel(state), globalData(global)
{
    baseColor = colorTheme->entry(ThemeEntry::panelBgColor, 0);
    addAndMakeVisible(targetPanel);

    const auto thumb = colorTheme->entry(ThemeEntry::paramUnitColor, skinMode).brighter(0.5f);
    shapeGlobalKnob(*this, octKnob, knobLook.get(), "OCT", "Sets the global octave transposition +/-2oct", baseColor,
                    thumb, colorTheme->dragValue(ThemeDrag::velocityOffset));
    // A knob is bound only when its parameter exists; otherwise it stays an unattached control.
    if (state.getParameter("p0_goct") != nullptr)
        octAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, "p0_goct", octKnob);
    shapeGlobalKnob(*this, tpKnob, knobLook.get(), "TP", "Sets the transpose value +/-12st", baseColor, thumb,
                    colorTheme->dragValue(ThemeDrag::velocityOffset));
    if (state.getParameter("p0_gtp") != nullptr)
        tpAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, "p0_gtp", tpKnob);

    zu::global::addCaption(*this, targetsLabel, labelLook.get(), baseColor, "Targets", 1.1f);
    targetsLabel.setColour(juce::Label::textColourId, colorTheme->entry(ThemeEntry::ccUnitColor, 0));
    // "C0~C5" shows until updateMidiTpLabel finds the editor settings and writes the real range.
    zu::global::addCaption(*this, keyRangeLabel, labelLook.get(), baseColor, "C0~C5", 0.94f);
    keyRangeLabel.setColour(juce::Label::textColourId, colorTheme->entry(ThemeEntry::ccUnitColor, 0));

    addAndMakeVisible(keyButton);
    zu::global::keepFocusAway(keyButton);
    keyButton.setButtonText("key");
    keyButton.setLookAndFeel(&keyLook.get());
    keyButton.setClickingTogglesState(true);
    keyButton.setTooltip("Toggle the Midi transpose on/off");
    keyButton.setColour(juce::TextButton::buttonOnColourId, baseColor);
    keyButton.setColour(juce::TextButton::buttonColourId, baseColor);
    keyButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff303030));
    keyButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffe0e0e0));
    ZuStyle::set(keyButton, ZuStyle::svgname, "key");
    ZuStyle::set(keyButton, ZuStyle::scale, 1.0);
    // Host automation reaches the toggle as a click too, so the range label
    // follows every change of the parameter.
    keyButton.onClick = [this] { keyRangeLabel.setVisible(keyButton.getToggleState()); };
    // The attachment sets the toggle from "p0_miditp".
    if (state.getParameter("p0_miditp") != nullptr)
        keyAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, "p0_miditp", keyButton);

    // The poll keeps the knobs' enabled state in step with the global model's octTpOn flag.
    startTimer(octTpPollTimer, octTpPollMs);
    // Syncs the label with the toggle state already present, whether or not onClick has run.
    keyRangeLabel.setVisible(keyButton.getToggleState());
    // Returns without effect when no editor is reachable yet; parentHierarchyChanged repeats the
    // call.
    updateMidiTpLabel();
}

OctTpPanel::~OctTpPanel()
{
    // The poll is stopped first, so no tick runs while the panel is being torn down.
    stopTimer(octTpPollTimer);
    // The attachments are released while the controls they drive still exist.
    octAttachment.reset();
    tpAttachment.reset();
    keyAttachment.reset();
    // Each child is detached from the shared looks before the members go.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&octKnob, &tpKnob, &keyButton, &targetsLabel, &keyRangeLabel})
        c->setLookAndFeel(nullptr);
}

// A tick acts only when the knobs are out of step. The knobs are disabled while octTpOn is set and
// enabled while it is clear, so steady ticks make no setEnabled calls.
void OctTpPanel::timerCallback(int timerId)
{
    if (timerId != octTpPollTimer)
        return;
    const bool unitOwnsOctTp = globalData.octTpOn.load();
    if (octKnob.isEnabled() == unitOwnsOctTp)
    {
        octKnob.setEnabled(!unitOwnsOctTp);
        tpKnob.setEnabled(!unitOwnsOctTp);
    }
}

// Once the panel is parented, editorAccess can succeed, so the label gets another chance.
void OctTpPanel::parentHierarchyChanged()
{
    updateMidiTpLabel();
}

void OctTpPanel::updateMidiTpLabel()
{
    const auto access = zu::global::editorAccess(*this);
    if (!access)
        return;
    // The stored note is clamped to 0..maxMidiTpNote. The shown range spans two octaves, capped at
    // 127; a base of 60 gives noteText(60) " ~ " noteText(84).
    const int base = juce::jlimit(0, PluginSettingState::maxMidiTpNote, access->getSettings().midiTpNote.load());
    keyRangeLabel.setText(CenterPitchSeq_CtrlPanel1::noteText(base) + " ~ " +
                              CenterPitchSeq_CtrlPanel1::noteText(juce::jmin(base + 24, 127)),
                          juce::dontSendNotification);
}

void OctTpPanel::colorMapping()
{
    // Every theme lookup here uses skinMode, and the target panel follows the same skin.
    baseColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    targetPanel.setSkinMode(skinMode);
    for (auto* knob : {&octKnob, &tpKnob})
    {
        knob->setColour(juce::Slider::backgroundColourId, baseColor);
        knob->setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffcccccc));
        knob->setColour(juce::Slider::thumbColourId,
                        colorTheme->entry(ThemeEntry::paramUnitColor, skinMode).brighter(0.5f));
    }
    for (auto* label : {&targetsLabel, &keyRangeLabel})
        zu::global::recolourCaption(*label, baseColor, juce::Colour(0xffb0b0b0));
    keyButton.setColour(juce::TextButton::buttonOnColourId, baseColor);
    keyButton.setColour(juce::TextButton::buttonColourId, baseColor);
    keyButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff050505));
    keyButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffe0e0e0));
    repaint();
}

void OctTpPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Worked example for w=400, h=102. m=12 (20 clamped), W=376, H=100, kw=95, i=6, j=3, knobH=94.
    // This puts octKnob at (18,4,83,94).
    const int m = juce::jlimit(2, 12, (int) ((float) w * 0.05f));
    const int W = w - 2 * m, H = h - 2;

    // Two knob cells side by side.
    const int kw = juce::jmin((int) ((float) H * 0.95f), W);
    const int i = juce::jlimit(1, 8, (int) ((float) kw * 0.07f));
    const int j = juce::jlimit(2, 14, (int) ((float) H * 0.03f));
    const int knobH = juce::jmax(H - 2 * j, 0);
    octKnob.setBounds(m + i, 1 + j, juce::jmax(kw - 2 * i, 0), knobH);
    int left = W - kw;
    // The tp cell gets up to kw of what is left after the gap. In the example: left 281, gap 7, tw
    // 95. That puts tpKnob at x=120, width 83, and leaves 179 px for the right column.
    const int gap = juce::jmin((int) ((float) kw * 0.08f), juce::jmax(left, 0));
    left -= gap;
    const int tw = juce::jlimit(0, juce::jmax(left, 0), kw);
    left -= tw;
    tpKnob.setBounds(m + kw + gap + i, 1 + j, juce::jmax(tw - 2 * i, 0), knobH);

    // The right column: key switch and range on top, targets below.
    const int g2 = juce::jmin(juce::jlimit(2, 12, (int) ((float) left * 0.06f)), juce::jmax(left, 0));
    const int rw = juce::jmax(left - g2, 0);
    // In the example: g2=10, rw=169, cx=219, top=22, topH=20, inset=11, innerW=147. keyButton is
    // placed at (230,1,22,20) and keyRangeLabel at (256,1,121,20).
    const int cx = m + kw + gap + tw + g2;
    const int top = (int) ((float) H * 0.22f);
    const int topH = top - (int) ((float) top * 0.13f);
    const int inset = (int) ((float) rw * 0.07f);
    const int innerW = juce::jmax(rw - 2 * inset, 0);
    const int keyW = juce::jmin((int) ((float) topH * 1.1f), innerW);
    keyButton.setBounds(cx + inset, 1, keyW, topH);
    // The gap drops to 0 when the key button takes the whole inner width.
    const int labelGap = juce::jmin(4, innerW - keyW);
    keyRangeLabel.setBounds(cx + inset + keyW + labelGap, 1, juce::jmax(innerW - keyW - labelGap, 0), topH);

    const int g3 = juce::jlimit(1, 12, (int) ((float) rw * 0.05f));
    // In the example: g3=8, areaTop=31, areaH=70, mt=3, contentTop=34, contentH=64, cell=16,
    // labelW=179. That places targetsLabel at (220,34,179,15).
    const int areaTop = 1 + top + g3;
    const int areaH = juce::jmax(1 + H - areaTop, 0);
    const int mt = juce::jlimit(2, 12, (int) ((float) areaH * 0.05f));
    const int contentTop = areaTop + mt, contentH = juce::jmax(areaH - 2 * mt, 0);
    const int cell = (int) ((float) contentH * 0.25f);
    const int labelW = juce::jmax(w - 1 - (cx + 1), 0);
    targetsLabel.setBounds(cx + 1, contentTop, labelW, juce::jmax(cell - 1, 0));
    const int below = contentH - cell;
    const int g4 = (int) ((float) below * 0.05f);
    // In the example: below=48, g4=2, rest=46, sx=17, sy=0. That places targetPanel at
    // (237,52,145,46).
    const int rest = below - g4;
    const int sx = (int) ((float) labelW * 0.1f), sy = (int) ((float) rest * 0.02f);
    targetPanel.setBounds(cx + 1 + sx, contentTop + cell + g4 + sy, juce::jmax(labelW - 2 * sx, 0),
                          juce::jmax(rest - 2 * sy, 0));
}
