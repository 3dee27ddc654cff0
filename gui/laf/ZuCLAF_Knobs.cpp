// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCLAF_Knobs.h"

#include "ZuKnobParts.h"

using namespace ZuKnobParts;

namespace
{
constexpr auto centred = juce::Justification::centred;
// These are the dark knob body colour and the fill and outline colours shared by the pointers.
const juce::Colour bodyColour(0xff101010), pointerColour(0xffeaeae1), pointerLine(0xff2d2d1f);

juce::Colour textColour(const juce::Slider& s)
{
    return s.findColour(juce::Slider::textBoxTextColourId);
}

// The two-arc track of the step knobs, stroked to sw.
juce::Path doubleTrack(float cx, float cy, float r, float sw)
{
    juce::Path arcs, out;
    // The two concentric arcs use the same angles, at 0.97 r and 0.78 r, and sit in one path, so
    // one stroke outline covers both.
    addArc(arcs, cx, cy, 0.97f * r, A0, A1);
    addArc(arcs, cx, cy, 0.78f * r, A0, A1);
    // The arcs become their stroke outline, so callers fill the result rather than stroke it. With
    // sw 2, each arc becomes a band 2 wide.
    juce::PathStrokeType(sw).createStrokedPath(out, arcs);
    return out;
}

// One arc along the whole travel at radius r, stroked to 1.
juce::Path singleTrack(float cx, float cy, float r)
{
    juce::Path arc, out;
    addArc(arc, cx, cy, r, A0, A1);
    // Same as doubleTrack, with one arc and a fixed width of 1.
    juce::PathStrokeType(1.0f).createStrokedPath(out, arc);
    return out;
}

void fillTriangle(juce::Graphics& g, const KnobPathHelper& paths, juce::Rectangle<float> box, bool keep,
                  juce::Colour colour)
{
    g.setColour(colour);
    g.fillPath(scaledInto(paths.trianglePath, box, keep));
}

// "-" and "+" (or "L" and "R" when pan) at the two ends of the travel.
void endLabels(ZuCLAF_BaseBase& laf, juce::Graphics& g, float x, float w, float h, juce::Colour colour, bool pan)
{
    // This insets the box by 5% of the width on each side, so w 100 gives p 5. The label row runs
    // from 73% to 90% of the height in whole pixels: h 60 gives top 43 and bottom 54, a row 11
    // high.
    const int p = (int) (0.05f * w);
    const int top = (int) (0.73f * h), bottom = (int) (0.9f * h);
    // jmax keeps the width and height at zero or above when the knob is very small.
    const juce::Rectangle<float> box(x + (float) p, (float) top, juce::jmax(w - 2.0f * (float) p, 0.0f),
                                     (float) juce::jmax(bottom - top, 0));
    // Pan letters are sized at 1.1 times the box height and signs at 1.5. In an 11-high box that
    // is about 12 and 16.5 before fitting shrinks them.
    const float factor = pan ? 1.1f : 1.5f;
    // Both labels share one box, and only the justification puts one at the left end and the other
    // at the right.
    laf.drawText(g, pan ? "L" : "-", "Bold", box, factor, colour, juce::Justification::centredLeft);
    laf.drawText(g, pan ? "R" : "+", "Bold", box, factor, colour, juce::Justification::centredRight);
}

void fillAndOutline(juce::Graphics& g, const juce::Path& p, juce::Colour fill, float line, juce::Colour lineColour)
{
    // The fill goes first and the outline after, so the outline is fully visible over the fill.
    g.setColour(fill);
    g.fillPath(p);
    g.setColour(lineColour);
    g.strokePath(p, juce::PathStrokeType(line));
}

juce::Path roundedPointer(float r, float px, float pw, float corner)
{
    juce::Path p;
    // This is a bar in units of r around the origin, from y -0.57 r to -0.04 r. px is its left
    // edge and pw its width as fractions of r, so px -0.115 with pw 0.23 centres a 0.23 r wide bar
    // on x 0.
    p.addRoundedRectangle(px * r, -0.57f * r, pw * r, 0.53f * r, corner);
    return p;
}

// The knob frame of the helper filled over the knob's bounds less 1 pixel.
void fillFrame(juce::Graphics& g, const KnobPathHelper& paths, const Geometry& k, juce::Colour colour, bool keep)
{
    g.setColour(colour);
    // The frame is inset one pixel on each side; jmax stops a knob under 2 pixels from getting a
    // negative size.
    g.fillPath(scaledInto(paths.getFramePath(),
                          {k.x + 1.0f, k.y + 1.0f, juce::jmax(k.w - 2.0f, 0.0f), juce::jmax(k.h - 2.0f, 0.0f)}, keep));
}

float valueAngle(float pos, float start, float end)
{
    // This maps the position linearly: pos 0 gives start and 1 gives end. With start -2 and end 2
    // radians, pos 0.25 gives -1.
    return start + pos * (end - start);
}
} // namespace

// Step knob ---------------------------------------------------------------------

void ZuCLAF_NormKnob::drawRotarySlider(juce::Graphics& g, int, int, int width, int, float sliderPos, float start,
                                       float end, juce::Slider& s)
{
    // Geometry comes from the slider's own bounds. Of the x, y, width and height arguments, only
    // width is used, and only for the stroke width.
    const Geometry k(s.getLocalBounds().toFloat());
    const float a = valueAngle(sliderPos, start, end);
    // The stroke is 5% of the width, at least 1: a 40-wide knob strokes at 2, a 12-wide one at 1.
    const float sw = juce::jmax(0.05f * (float) width, 1.0f);
    // The centre marker and end labels need the knob to be active as well as centred. The hover
    // frame is drawn only while active too.
    const bool active = isActive(s), iscenter = active && isCentre(s), hover = isHover(s);
    const auto text = textColour(s);

    // This knob rebuilds its track into the member on every paint, while the other knobs here
    // cache theirs behind a key.
    track = doubleTrack(k.cx, k.cy, k.r, sw);
    g.setColour(s.findColour(juce::Slider::textBoxBackgroundColourId));
    g.fillPath(track);

    if (active)
        drawModArcs(g, s, a, k.cx, k.cy, 0.9f * k.r, 0.76f * k.r, {sw, 0.35f, 0.15f});

    if (iscenter)
    {
        const float hm = 0.09f * k.t;
        // The marker box is 1.3 hm wide, spanning 0.65 hm on each side of k.cx, and starts at y 0.
        fillTriangle(g, *paths, {k.cx - 0.65f * hm, 0.0f, 1.3f * hm, hm}, false, text.withAlpha(0.8f));
    }

    // The dark body is drawn in every state, so an inactive knob still shows it over the track.
    const auto body = circle(k.cx, k.cy, 0.62f * k.r);
    g.setColour(bodyColour);
    g.fillPath(body);

    // The thumb, its pointer at the value and the name under the knob.
    const auto drawFace = [&]
    {
        const auto thumb = s.findColour(juce::Slider::thumbColourId);
        const auto inner = circle(k.cx, k.cy, 0.62f * 0.86f * k.r);
        g.setGradientFill(discGradient(inner, thumb.brighter(0.1f), thumb.darker(0.55f)));
        g.fillPath(inner);

        fillAndOutline(g, placed(roundedPointer(k.r, -0.115f, 0.23f, 1.0f), a, k.cx, k.cy),
                       s.findColour(juce::Slider::rotarySliderFillColourId), 0.8f, pointerLine);

        // q is the top of the name row, at 84% of the height cut to whole pixels: h 50 gives 42,
        // leaving a row 7 high after the 1-pixel bottom margin. The text height is the fontsize
        // style value times that row, 0.99 when unset.
        const float q = juce::jmin((float) (int) (0.84f * k.h), k.h);
        drawText(g, s.getName(), "SemiBold", {k.x, k.y + q, k.w, juce::jmax(k.h - q - 1.0f, 0.0f)},
                 ZuStyle::real(s, ZuStyle::fontsize, 0.99f), text.withAlpha(0.8f), centred);
    };
    // An active knob always draws the face, plus the frame on hover. An inactive one draws the
    // face only if shownTextAlpha is above 0 and its name is not "----", and never the frame.
    if (active)
    {
        drawFace();
        if (hover)
        {
            fillFrame(g, *paths, k, text.withAlpha(0.9f), false);
        }
    }
    else if (const float kept = shownTextAlpha(s); kept > 0.0f && s.getName() != "----")
    {
        // Switched off but readable: where it is set, faded.
        ScopedFade fade(g, kept);
        // fade lives to the end of this block, so the layer covers only drawFace's output and
        // closes before the end labels.
        drawFace();
    }

    // Only the exact name "Pan" gets "L" and "R" instead of "-" and "+".
    if (iscenter)
        endLabels(*this, g, k.x, k.w, k.h, text.withAlpha(0.8f), s.getName() == "Pan");
}

// LFO knob -------------------------------------------------------------------------

juce::Font ZuCLAF_ModFlatKnob::getSliderPopupFont(juce::Slider&)
{
    // This is a fixed 10-pixel font with no face name of its own. When resolved through this
    // look-and-feel it falls through typefaceFor to Medium.
    return juce::Font(10.0f);
}

void ZuCLAF_ModFlatKnob::drawRotarySlider(juce::Graphics& g, int, int, int width, int, float sliderPos, float start,
                                          float end, juce::Slider& s)
{
    const Geometry k(s.getLocalBounds().toFloat());
    const float a = valueAngle(sliderPos, start, end);
    const float sw = juce::jmax(0.05f * (float) width, 1.0f);
    const bool active = isActive(s), iscenter = active && isCentre(s), hover = isHover(s);
    const auto text = textColour(s);
    const auto thumb = s.findColour(juce::Slider::thumbColourId);

    // The key holds geometry and stroke width, with the frame box and colour left empty. Any
    // change rebuilds all four cached paths; otherwise the previous paint's paths are reused.
    const ZuKnobCacheKey now{k.r, k.cx, k.cy, sw, {}, {}};
    if (now != key)
    {
        key = now;
        track = doubleTrack(k.cx, k.cy, k.r, sw);
        disc = circle(k.cx, k.cy, 0.57f * k.r);
        smallDisc = circle(k.cx, k.cy, 0.342f * k.r);
        // addRectangle appends, so the pointer is cleared first; otherwise each rebuild would add
        // another bar.
        pointer.clear();
        // This matches roundedPointer's bar with px -0.115 and pw 0.23, but with square corners.
        pointer.addRectangle(-0.115f * k.r, -0.57f * k.r, 0.23f * k.r, 0.53f * k.r);
    }

    g.setColour(s.findColour(juce::Slider::trackColourId));
    g.fillPath(track);

    if (active)
        drawModArcs(g, s, a, k.cx, k.cy, 0.9f * k.r, 0.76f * k.r, {sw, 0.25f, 0.25f});

    if (iscenter)
        fillTriangle(g, *paths, {k.cx - 0.14f * k.t, 0.0f, 0.28f * k.t, 0.09f * k.t}, false, text.withAlpha(0.8f));

    g.setColour(s.findColour(juce::Slider::rotarySliderOutlineColourId).withAlpha(0.28f));
    g.fillPath(disc);

    // The thumb, its pointer at the value and the name under the knob.
    const auto drawFace = [&]
    {
        g.setColour(thumb);
        g.fillPath(smallDisc);
        // Disc and pointer share the thumb colour, so the pointer merges into the small disc.
        g.fillPath(placed(pointer, a, k.cx, k.cy));

        // The name row starts at 80% of the height, and drawText3 uses a fixed 6.5-point height,
        // so the label does not grow with the knob.
        const float q = juce::jmin((float) (int) (0.8f * k.h), k.h);
        drawText3(g, s.getName(), "Medium", {k.x, k.y + q, k.w, juce::jmax(k.h - q - 1.0f, 0.0f)}, 6.5f,
                  text.withAlpha(0.8f), centred);
    };
    if (active)
    {
        drawFace();
        if (hover)
        {
            fillFrame(g, *paths, k, text.withAlpha(0.9f), false);
        }
    }
    else if (const float kept = shownTextAlpha(s); kept > 0.0f && s.getName() != "----")
    {
        // Switched off but readable: where it is set, faded.
        ScopedFade fade(g, kept);
        drawFace();
    }

    if (iscenter)
        endLabels(*this, g, k.x, k.w, k.h, text.withAlpha(0.8f), false);
}

// Macro knob -----------------------------------------------------------------------

void ZuCLAF_MacroKnob::drawRotarySlider(juce::Graphics& g, int, int, int width, int, float sliderPos, float start,
                                        float end, juce::Slider& s)
{
    const Geometry k(s.getLocalBounds().toFloat());
    const float a = valueAngle(sliderPos, start, end);
    // Unlike the step knobs, the centre marker here does not wait for active, so an inactive
    // centred macro knob still shows it.
    const bool active = isActive(s), iscenter = isCentre(s), hover = isHover(s);
    const auto text = textColour(s);

    // The stroke width in the key is fixed at 1, matching singleTrack, so only geometry triggers a
    // rebuild.
    const ZuKnobCacheKey now{k.r, k.cx, k.cy, 1.0f, {}, {}};
    if (now != key)
    {
        key = now;
        track = singleTrack(k.cx, k.cy, k.r);
    }
    // An inactive macro knob shows its track at half opacity.
    g.setColour(s.findColour(juce::Slider::rotarySliderOutlineColourId).withAlpha(active ? 1.0f : 0.5f));
    g.fillPath(track);

    // The marker's top is capped at half a pixel and its height reduced by that half, never below
    // 0. If 0.09 k.t is 3, the box runs from 0.5 to 3.
    if (iscenter)
        fillTriangle(
            g, *paths,
            {k.cx - 0.1f * k.t, juce::jmin(0.5f, 0.09f * k.t), 0.2f * k.t, juce::jmax(0.09f * k.t - 0.5f, 0.0f)}, false,
            text.withAlpha(0.8f));

    if (active)
        drawModArcs(g, s, a, k.cx, k.cy, 0.9f * k.r, 0.76f * k.r,
                    {juce::jmax(0.043f * (float) width, 1.0f), 0.25f, 0.25f});

    g.setColour(bodyColour);
    g.fillPath(circle(k.cx, k.cy, 0.62f * k.r));

    // An inactive macro knob stops after the dark body: no inner disc, pointer, hover frame or
    // number.
    if (!active)
        return;

    // The inner disc uses a fixed grey gradient, not the slider's thumb colour.
    const juce::Colour grey(0xff757575);
    const auto inner = circle(k.cx, k.cy, 0.62f * 0.86f * k.r);
    g.setGradientFill(discGradient(inner, grey.brighter(0.1f), grey.darker(0.55f)));
    g.fillPath(inner);

    fillAndOutline(g, placed(roundedPointer(k.r, -0.12f, 0.24f, 2.0f), a, k.cx, k.cy), pointerColour, 1.0f,
                   pointerLine);

    if (hover)
    {
        fillFrame(g, *paths, k, text.withAlpha(0.6f), true);
    }

    // The number row spans 82% to 97% of the height in whole pixels: h 40 gives 32 and 38, a row 6
    // high.
    const int top = (int) (0.82f * k.h), bottom = (int) (0.97f * k.h);
    g.setColour(text);
    g.fillPath(
        scaledInto(paths->numberPathForName(s.getName()), {k.x, (float) top, k.w, (float) (bottom - top)}, true));
}

// Modulatable knob main slider -----------------------------------------------------

void ZuCLAF_Knob::drawRotarySlider(juce::Graphics& g, int, int, int width, int, float sliderPos, float start, float end,
                                   juce::Slider& s)
{
    const auto b = s.getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // The knob counts as landscape when wider than tall. The shorter side, less a 2-pixel margin
    // on each side, becomes m.
    const bool landscape = h < w;
    const float m = landscape ? juce::jmax(h - 4.0f, 0.0f) : juce::jmax(w - 4.0f, 0.0f);
    // r is half of m less 7%, so m 100 gives r 46.5. The jmin keeps the cut from exceeding m.
    const float r = (m - juce::jmin(0.07f * m, m)) / 2.0f;
    // cx is the horizontal middle inside the margins. The circle's top sits 2 pixels below y when
    // landscape, and 2 pixels plus 4% of the height below 0 when portrait.
    const float cx = x + 2.0f + juce::jmax(w - 4.0f, 0.0f) / 2.0f;
    const float cy = landscape ? y + 2.0f + r : 0.04f * h + 2.0f + r;
    // t is the inner width less 0.36 r, never negative: w 60 and r 26 give 56 − 9.36 = 46.64.
    const float t = juce::jmax(juce::jmax(w - 4.0f, 0.0f) - 0.36f * r, 0.0f);
    const float a = valueAngle(sliderPos, start, end);
    const bool active = isActive(s), iscenter = isCentre(s), hover = isHover(s);
    const auto text = textColour(s);
    const auto thumb = s.findColour(juce::Slider::thumbColourId);
    const juce::Rectangle<float> frameBox(x + 1.0f, y + 1.0f, juce::jmax(w - 2.0f, 0.0f), juce::jmax(h - 2.0f, 0.0f));

    // The key includes the frame box and the thumb colour because frame and gradient are cached
    // from them, so a colour change alone rebuilds the paths.
    const ZuKnobCacheKey now{r, cx, cy, 1.0f, frameBox, thumb};
    if (now != key)
    {
        key = now;
        track = singleTrack(cx, cy, r);
        frame = scaledInto(paths->getFramePath(), frameBox, true);
        body = circle(cx, cy, 0.62f * r);
        innerDisc = circle(cx, cy, 0.62f * 0.88f * r);
        gradient = discGradient(innerDisc, thumb.brighter(0.15f), thumb.darker(0.55f));
    }

    g.setColour(s.findColour(juce::Slider::rotarySliderOutlineColourId).withAlpha(active ? 1.0f : 0.5f));
    g.fillPath(track);

    // The marker sits centred over the middle of the travel, as on the other
    // knobs.
    if (iscenter)
        fillTriangle(g, *paths,
                     {cx - 0.05f * t, juce::jmin(0.12f * t, 1.0f), 0.1f * t, juce::jmax(0.12f * t - 1.0f, 0.0f)}, false,
                     text);

    if (active)
        drawModArcs(g, s, a, cx, cy, 0.9f * r, 0.76f * r, {juce::jmax(0.043f * (float) width, 1.0f), 0.25f, 0.25f});

    // When active, the body takes the thumbbgcolor style property, with a dark default. When
    // inactive, it takes the background colour darkened by 0.7.
    g.setColour(active ? ZuStyle::colour(s, ZuStyle::thumbbgcolor, juce::Colour(0xff2d2d1f))
                       : s.findColour(juce::Slider::backgroundColourId).darker(0.7f));
    g.fillPath(body);

    if (active)
    {
        g.setGradientFill(gradient);
        g.fillPath(innerDisc);
        fillAndOutline(g, placed(roundedPointer(r, -0.12f, 0.24f, 1.0f), a, cx, cy), pointerColour, 0.5f, pointerLine);
        if (hover)
        {
            g.setColour(text.withAlpha(0.6f));
            // The cached frame is filled here, not stroked as on the flat knob.
            g.fillPath(frame);
        }
        // The number row spans 79% to 98% of the height and is fitted with keep false, unlike the
        // macro knob.
        const int top = (int) (0.79f * h), bottom = (int) (0.98f * h);
        g.setColour(text);
        g.fillPath(
            scaledInto(paths->numberPathForName(s.getName()), {x, (float) top, w, (float) (bottom - top)}, false));
    }

    if (iscenter)
        endLabels(*this, g, x, w, h, text.withAlpha(0.8f), false);
}

// Flat knob --------------------------------------------------------------------------

ZuCLAF_FlatKnob::ZuCLAF_FlatKnob()
{
    // The numbers 1 to numNumbers are outlined once, in a 100-by-100 box, so paint only rescales
    // them. Index i holds the text i + 1.
    for (int i = 0; i < KnobPathHelper::numNumbers; ++i)
        createTextPath(numberPaths[(size_t) i], juce::String(i + 1), "Medium", {0.0f, 0.0f, 100.0f, 100.0f}, 0.95f,
                       centred);
}

void ZuCLAF_FlatKnob::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float start, float end, juce::Slider& s)
{
    // Unlike the other knobs here, geometry comes from the x, y, width and height arguments, not
    // the slider's bounds.
    const Geometry k(juce::Rectangle<int>(x, y, width, height).toFloat());
    const float a = valueAngle(sliderPos, start, end);
    // The stroke is 4% of the width, at least 1.
    const float sw = juce::jmax(0.04f * (float) width, 1.0f);
    const bool active = isActive(s), iscenter = active && isCentre(s), hover = isHover(s);
    const auto text = textColour(s);
    const auto background = s.findColour(juce::Slider::backgroundColourId);
    const juce::Rectangle<float> frameBox(k.x + 1.0f, k.y + 1.0f, juce::jmax(k.w - 2.0f, 0.0f),
                                          juce::jmax(k.h - 2.0f, 0.0f));

    const ZuKnobCacheKey now{k.r, k.cx, k.cy, sw, frameBox, {}};
    if (now != key)
    {
        key = now;
        track = doubleTrack(k.cx, k.cy, k.r, sw);
        disc = circle(k.cx, k.cy, 0.57f * k.r);
        frame = scaledInto(ownPaths.getFramePath(), frameBox, true);
    }

    // This knob fills its whole background before anything else; the other knobs here never fill
    // theirs.
    g.fillAll(background);
    g.setColour(background.brighter(0.2f));
    g.fillPath(track);

    if (active)
        drawModArcs(g, s, a, k.cx, k.cy, 0.9f * k.r, 0.76f * k.r, {sw, 0.25f, 0.25f});

    // The marker box is k.t wide, centred on k.cx at y 0, and uses this knob's own path helper.
    if (iscenter)
        fillTriangle(g, ownPaths, {k.cx - k.t / 2.0f, 0.0f, k.t, 0.09f * k.t}, true, text);

    g.setColour(s.findColour(juce::Slider::rotarySliderOutlineColourId).withAlpha(0.28f));
    g.fillPath(disc);

    if (active)
    {
        // The bar is turned to the value first, then the hub disc is added unturned, so both fill
        // at once in the thumb colour brightened by 0.1.
        juce::Path pointer;
        pointer.addRectangle(-0.1f * k.r, -0.57f * k.r, 0.2f * k.r, 0.53f * k.r);
        pointer = placed(pointer, a, k.cx, k.cy);
        pointer.addPath(circle(k.cx, k.cy, 0.3135f * k.r));
        g.setColour(s.findColour(juce::Slider::thumbColourId).brighter(0.1f));
        g.fillPath(pointer);

        const float q = juce::jmin((float) (int) (0.81f * k.h), k.h);
        // The name chooses the number: its integer value clamped to 1..numNumbers. A name without
        // digits gives 0 and shows "1", and a value above numNumbers shows the last.
        const int n = juce::jlimit(1, KnobPathHelper::numNumbers, s.getName().getIntValue());
        g.setColour(text);
        g.fillPath(
            scaledInto(numberPaths[(size_t) n - 1], {k.x, k.y + q, k.w, juce::jmax(k.h - q - 1.0f, 0.0f)}, true));
    }

    if (iscenter)
        endLabels(*this, g, k.x, k.w, k.h, text.withAlpha(0.8f), false);

    // The hover frame is drawn last, as a 1-pixel outline over the number and labels.
    if (active && hover)
    {
        g.setColour(text.withAlpha(0.6f));
        g.strokePath(frame, juce::PathStrokeType(1.0f));
    }
}

// Single-sequencer knob -------------------------------------------------------------

void ZuCLAF_Seq1Knob::drawRotarySlider(juce::Graphics& g, int, int, int width, int, float sliderPos, float start,
                                       float end, juce::Slider& s)
{
    const Geometry k(s.getLocalBounds().toFloat());
    const float a = valueAngle(sliderPos, start, end);
    const bool active = isActive(s), iscenter = isCentre(s), hover = isHover(s);
    const auto text = textColour(s);
    const auto thumb = s.findColour(juce::Slider::thumbColourId);
    // trackStart and trackEnd are in units of pi, so 0.5 gives pi/2 radians.
    const double lo = trackStart * juce::MathConstants<double>::pi, hi = trackEnd * juce::MathConstants<double>::pi;

    // The track is built on every paint, not cached.
    juce::Path arc, track;
    addArc(arc, k.cx, k.cy, k.r, (float) lo, (float) hi);
    arc.closeSubPath();
    juce::PathStrokeType(1.0f).createStrokedPath(track, arc);
    g.setColour(s.findColour(juce::Slider::rotarySliderOutlineColourId));
    g.fillPath(track);

    // As on the macro knob, the marker shows whether or not the knob is active.
    if (iscenter)
        fillTriangle(g, *paths, {k.cx - k.t / 2.0f, 0.0f, k.t, 0.09f * k.t}, true, text.withAlpha(0.8f));

    if (active)
    {
        // Each of the two slots pairs a depth property with a track colour. Slot 0 draws at 0.88
        // and slot 1 at 0.74 of k.r.
        static const ZuStyle::RealProperty* depth[] = {&ZuStyle::mod1, &ZuStyle::mod2};
        static const ZuStyle::ColourProperty* colour[] = {&ZuStyle::mod1trkcolor, &ZuStyle::mod2trkcolor};
        const float S = juce::jmax(0.043f * (float) width, 1.0f);
        for (int slot = 0; slot < 2; ++slot)
        {
            // A depth of exactly 0, the default when unset, skips that slot.
            const double d = ZuStyle::realDouble(s, *depth[slot], 0.0);
            if (d == 0.0)
                continue;
            // The arc runs from a by 1.6 pi times the depth, clamped to the track. With a = 0 and
            // depth 0.25, q is 0.4 pi, about 1.257, before clamping; a negative depth runs
            // backwards.
            const double q = juce::jlimit(lo, hi, (double) a + 1.6 * juce::MathConstants<double>::pi * d);
            juce::Path modArc;
            addArc(modArc, k.cx, k.cy, (slot == 0 ? 0.88f : 0.74f) * k.r, a, (float) q);
            g.setColour(ZuStyle::colour(s, *colour[slot], juce::Colour(0xff202020)));
            fillStroked(g, modArc, S);
        }
    }

    const auto body = circle(k.cx, k.cy, 0.62f * k.r);
    g.setColour(active ? ZuStyle::colour(s, ZuStyle::thumbbgcolor, juce::Colour(0xff2d2d1f))
                       : s.findColour(juce::Slider::backgroundColourId).darker(0.7f));
    g.fillPath(body);

    // An inactive sequencer knob stops after the body.
    if (!active)
        return;

    const auto inner = circle(k.cx, k.cy, 0.62f * 0.86f * k.r);
    g.setGradientFill(discGradient(inner, thumb.brighter(0.15f), thumb.darker(0.55f)));
    g.fillPath(inner);

    juce::Path pointer;
    pointer.addRectangle(-0.115f * k.r, -0.57f * k.r, 0.23f * k.r, 0.53f * k.r);
    // The corners are rounded by 2 through createPathWithRoundedCorners; the proportions match
    // roundedPointer's -0.115 and 0.23.
    fillAndOutline(g, placed(pointer.createPathWithRoundedCorners(2.0f), a, k.cx, k.cy), pointerColour, 1.0f,
                   pointerLine);

    if (hover)
    {
        // The hover frame comes after the pointer, so it lies on top, filled at 60% with keep set.
        fillFrame(g, *paths, k, text.withAlpha(0.6f), true);
    }
}
