// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCLAF_TargetButtons.h"

#include "ZuIcons.h"
#include "ZuStyleProps.h"

using namespace ZuButtonParts;

namespace
{
constexpr auto centred = juce::Justification::centred;

// Each call returns a new path holding one rounded rectangle, so a fill and a stroke of the same
// shape can share it.
juce::Path roundedRect(juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle(r, corner);
    return p;
}
} // namespace

// Unit-target switch -------------------------------------------------------------------

void ZuCLAF_SwgTarButton::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    const auto c = coloursOf(button);
    // A toggled but disabled switch is drawn as off.
    const bool active = button.getToggleState() && button.isEnabled();
    const auto p = inset(button.getLocalBounds().toFloat(), 0.5f);
    g.setColour(juce::Colour(0xff202020));
    g.fillRect(p);

    // At 10 px or more, the margin is 5% of the height capped at 2 px: 30 px gives 1.5 and 60 px
    // gives 2. Shorter plates use 0.5.
    const bool tall = p.getHeight() >= 10.0f;
    const float m = tall ? juce::jmin(2.0f, 0.05f * p.getHeight()) : 0.5f;
    const auto q = roundedRect(inset(p, m), 1.0f);
    if (active)
    {
        // On, the inner plate is filled, darkened by 0.3 under the mouse. Off, only its outline is
        // stroked, at 60% alpha unless highlighted, with the same height rule for its width.
        g.setColour(highlighted ? c.on.darker(0.3f) : c.on);
        g.fillPath(q);
    }
    else
    {
        g.setColour(c.on.withAlpha(highlighted ? 1.0f : 0.6f));
        g.strokePath(q, juce::PathStrokeType(tall ? juce::jmin(1.0f, 0.05f * p.getHeight()) : 0.5f));
    }
}

void ZuCLAF_SwgTarButton::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled switch shows no text.
    if (!button.isEnabled())
        return;
    const auto c = coloursOf(button);
    const auto b = button.getLocalBounds().toFloat();
    // The text counts as on while toggled or held down. It is drawn inset by 5% of the height, in
    // SemiBold, with on text at 80% alpha.
    const bool on = button.getToggleState() || button.isDown();
    drawText(g, button.getButtonText(), "SemiBold", inset(b, 0.05f * b.getHeight()), 1.0f,
             on ? c.textOn.withAlpha(0.8f) : c.textOff.withAlpha(1.0f), centred);
}

// Piano key -------------------------------------------------------------------------------

juce::Rectangle<float> ZuCLAF_ScaleKeyButton::captionArea(juce::Rectangle<float> bounds)
{
    // The band is the inset width wide and as high as the smaller side, and sits at the bottom,
    // rounded to whole pixels. Bounds of 0,0,30,100 give r = 1,1,28,98 and s = 28, so the band is
    // {1, 71, 28, 28}.
    const auto r = inset(bounds, 1.0f);
    const float s = juce::jmin(r.getWidth(), r.getHeight());
    return {(float) juce::roundToInt(r.getX()), (float) juce::roundToInt(r.getY() + r.getHeight() - s),
            (float) juce::roundToInt(r.getWidth()), (float) juce::roundToInt(s)};
}

void ZuCLAF_ScaleKeyButton::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    const auto c = coloursOf(button);
    const auto b = button.getLocalBounds().toFloat();
    g.fillAll(ZuStyle::colour(button, ZuStyle::bgcolor, juce::Colour(0xff000000)));
    const auto key = roundedRect(inset(b, 1.0f), 1.0f);
    const bool enabled = button.isEnabled(), toggled = button.getToggleState();
    if (enabled)
    {
        // The key is filled at 80% alpha, then outlined in the on colour while highlighted. A
        // toggled key is then filled fully in the on colour, which covers the inner half of that
        // outline.
        g.setColour(c.button.withAlpha(0.8f));
        g.fillPath(key);
        g.setColour(highlighted ? c.on : c.button);
        g.strokePath(key, juce::PathStrokeType(1.0f));
        if (toggled)
        {
            g.setColour(c.on);
            g.fillPath(key);
        }
    }
    else
    {
        // A disabled key gets only a grey outline.
        g.setColour(juce::Colour(0xff303030));
        g.strokePath(key, juce::PathStrokeType(1.0f));
    }
    // Disabled, the caption is still drawn, but at zero alpha.
    const auto colour = (toggled ? c.textOn : c.textOff).withAlpha(enabled ? 1.0f : 0.0f);
    // The caption defaults to "-" and the size factor to 0.68 unless the style sets them.
    drawText(g, ZuStyle::text(button, ZuStyle::dispnote, "-"), "Medium", captionArea(b),
             ZuStyle::real(button, ZuStyle::fontsize, 0.68f), colour, centred);
}

// Track-bank switch ---------------------------------------------------------------------------

void ZuCLAF_ChainerTrkButton::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool)
{
    const auto c = coloursOf(button);
    g.fillAll(ZuStyle::colour(button, ZuStyle::bgcolor, juce::Colour(0xff202020)));
    const auto r = inset(button.getLocalBounds().toFloat(), 1.0f);
    // The left half is 48% of the inset width, and the right half is the smaller of the rest and
    // that. A width of 100 gives two 48 px halves with a 4 px gap, the right one starting at 52.
    const float a = juce::jmin(0.48f * r.getWidth(), r.getWidth()), w2 = juce::jmin(r.getWidth() - a, a);
    const juce::Rectangle<float> L(r.getX(), r.getY(), a, r.getHeight()),
        R(r.getX() + r.getWidth() - w2, r.getY(), w2, r.getHeight());
    juce::Path halves;
    halves.addRectangle(L);
    halves.addRectangle(R);
    g.setColour(c.button);
    // Both outlines are stroked before the alpha check, so they show in every state.
    g.strokePath(halves, juce::PathStrokeType(0.5f));
    const float alpha = shownTextAlpha(button);
    // When shownTextAlpha gives zero or less, only the outlines remain.
    if (alpha <= 0.0f)
        return;

    {
        // The inner braces end the fade before the hover frame, so that frame is drawn at full
        // strength.
        ScopedFade fade(g, alpha);
        const bool upper = button.getToggleState();
        g.setColour(c.on);
        // Toggled lights the right half ("Trk 5-8"), untoggled the left. The lit half's text uses
        // textOn and the other half's uses textOff.
        g.fillRect(upper ? R : L);
        drawText(g, "Trk 1-4", "Medium", L, 0.6f, upper ? c.textOff : c.textOn, centred);
        drawText(g, "Trk 5-8", "Medium", R, 0.6f, upper ? c.textOn : c.textOff, centred);
    }
    if (highlighted && button.isEnabled())
    {
        g.setColour(c.on);
        g.drawRect(r, 1.0f);
    }
}

// LFO option switch -----------------------------------------------------------------------------

void ZuCLAF_LfoButton::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool)
{
    const auto c = coloursOf(button);
    const bool enabled = button.isEnabled();
    // live excludes the unassigned text "----", but lit does not check the text. An unassigned
    // switch that is toggled and enabled is still filled.
    const bool live = enabled && button.getButtonText() != "----", lit = button.getToggleState() && enabled;
    g.fillAll(c.button);
    // Insetting the frame by half a pixel keeps the thin stroke inside the button bounds.
    const auto frame =
        roundedRect({0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f}, 1.8f);
    if (lit)
    {
        g.setColour(c.on);
        g.fillPath(frame);
    }
    g.setColour(ZuStyle::colour(button, ZuStyle::outlinecolor, juce::Colour(0xff808080))
                    .withMultipliedAlpha(live ? 1.0f : 0.5f));
    g.strokePath(frame, juce::PathStrokeType(0.5f));
    if (live && highlighted)
    {
        g.setColour(c.on);
        g.strokePath(frame, juce::PathStrokeType(1.0f));
    }
}

void ZuCLAF_LfoButton::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (!button.isEnabled())
        return;
    const auto c = coloursOf(button);
    const auto t = button.getButtonText();
    g.setColour(button.getToggleState() && t != "----" ? c.textOn : c.textOff);
    const auto b = button.getLocalBounds().toFloat();
    // The vertical inset is 20% of the height truncated to whole pixels: 24 px gives 4, leaving a
    // 16 px area at full width.
    const float d = (float) (int) (0.2f * b.getHeight());
    const juce::Rectangle<float> a(b.getX(), b.getY() + d, juce::jmax(b.getWidth(), 0.0f),
                                   juce::jmax(b.getHeight() - 2.0f * d, 0.0f));
    if (t == "Bi")
    {
        g.setFont(faceFont("Medium", a.getHeight(), juce::Font::bold).withPointHeight(1.1f * a.getHeight()));
        // "+/-" is drawn on one line, in bold at 1.1 times the area height, and may be squeezed to
        // 30% width to fit.
        g.drawFittedText("+/-", a.toNearestInt(), centred, 1, 0.3f);
        return;
    }
    juce::Path icon;
    auto area = a;
    // A text not listed leaves the icon empty, so nothing is drawn. "SC" also shrinks the area by
    // 6% of its width and swaps its icon with the toggle state.
    if (t == "Sync")
        icon = ZU_ICON(svgMetronome);
    else if (t == "Phi")
        icon = ZU_ICON(svgPhi);
    else if (t == "Exp")
        icon = ZU_ICON(svgExp);
    else if (t == "Sat")
        icon = ZU_ICON(svgSat);
    else if (t == "SC")
    {
        area = inset(a, 0.06f * a.getWidth());
        icon = button.getToggleState() ? ZU_ICON(svgSc2) : ZU_ICON(svgSc);
    }
    if (!icon.isEmpty() && !area.isEmpty())
        g.fillPath(fitted(icon, area));
}

// LFO waveform switch ---------------------------------------------------------------------------

ZuCLAF_WaveformButton::ZuCLAF_WaveformButton() = default;

int ZuCLAF_WaveformButton::waveIndex(const juce::String& text) const
{
    // indexOf gives -1 for an unknown text, which jmax turns into 0. So "Rnd" maps to 7 and any
    // unlisted text maps to the sine at 0.
    return juce::jmax(0, waveNames.indexOf(text));
}

void ZuCLAF_WaveformButton::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    const auto c = coloursOf(button);
    const int w = button.getWidth(), h = button.getHeight();
    g.fillAll(c.button);
    // The stroke width is stored before the size check, so the text pass always has one. It is 6%
    // of height minus one, at least 1, so 51 px gives 3.
    strokeWidth = juce::jmax(0.06f * (float) (h - 1), 1.0f);
    // A button with no inner size gets only the plain fill.
    if (w - 1 <= 0 || h - 1 <= 0)
        return;
    const auto frame = connectedFrame(button, 1.5f);
    const bool enabled = button.isEnabled();
    if (enabled && button.getToggleState())
    {
        g.setColour(c.on);
        g.fillPath(frame);
    }
    // The outline is at 0.38 alpha while enabled and half that while disabled.
    g.setColour(c.on.withAlpha(enabled ? 0.38f : 0.19f));
    g.strokePath(frame, juce::PathStrokeType(0.5f));
    if (enabled && highlighted)
    {
        g.setColour(c.on);
        g.strokePath(frame, juce::PathStrokeType(1.0f));
    }
}

void ZuCLAF_WaveformButton::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (!button.isEnabled())
        return;
    const auto c = coloursOf(button);
    const auto b = button.getLocalBounds().toFloat();
    // The same truncated 20% inset as the LFO switch is used, but here on all four sides.
    const float d = (float) (int) (0.2f * b.getHeight());
    const juce::Rectangle<float> area(b.getX() + d, b.getY() + d, juce::jmax(b.getWidth() - 2.0f * d, 0.0f),
                                      juce::jmax(b.getHeight() - 2.0f * d, 0.0f));
    if (button.getToggleState())
        g.setColour(c.textOn);
    else
        g.setColour(button.isMouseOver(false) ? c.textOff.brighter(0.7f) : c.textOff);
    if (area.isEmpty())
        return;
    // The wave is stroked, not filled, with the width the background pass worked out.
    g.strokePath(fitted(waves->getWavePath(waveIndex(button.getButtonText())), area),
                 juce::PathStrokeType(strokeWidth));
}
