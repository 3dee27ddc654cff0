// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCLAF_BaseBase.h"

#include "ZuFontData.h"
#include "ZuMirabox_ColorTheme.h"
#include "ZuStyleProps.h"

namespace
{
// Each getter loads its own typeface object once per process; the same file
// may therefore be loaded more than once (the number faces are separate
// objects from the Regular face). A slot's object is created on the first
// call (function-local statics give guarded one-time creation) and kept until
// the process ends.
template <int Slot> juce::Typeface::Ptr faceOnce(const char* data, int size)
{
    // Slot only makes each getter a distinct instantiation with its own static. The data and size
    // of the first call decide the face for good, so a second getter given an already used Slot
    // number would get that first file's face back. The size is cast to size_t.
    static const auto face = juce::Typeface::createSystemTypefaceFor(data, (size_t) size);
    return face;
}

juce::Typeface::Ptr getLightFont()
{
    return faceOnce<0>(ZuFontData::RedHatDisplayLight_ttf, ZuFontData::RedHatDisplayLight_ttfSize);
}

juce::Typeface::Ptr getRegFont()
{
    return faceOnce<1>(ZuFontData::RedHatDisplayRegular_ttf, ZuFontData::RedHatDisplayRegular_ttfSize);
}

juce::Typeface::Ptr getMedFont()
{
    return faceOnce<2>(ZuFontData::RedHatDisplayMedium_ttf, ZuFontData::RedHatDisplayMedium_ttfSize);
}

juce::Typeface::Ptr getSemiBoldFont()
{
    return faceOnce<3>(ZuFontData::RedHatDisplaySemiBold_ttf, ZuFontData::RedHatDisplaySemiBold_ttfSize);
}

juce::Typeface::Ptr getBoldFont()
{
    return faceOnce<4>(ZuFontData::RedHatDisplayBold_ttf, ZuFontData::RedHatDisplayBold_ttfSize);
}

juce::Typeface::Ptr getLogoFont()
{
    // Logo draws the SemiBold file, but as its own object under slot 5, not the one
    // getSemiBoldFont returns.
    return faceOnce<5>(ZuFontData::RedHatDisplaySemiBold_ttf, ZuFontData::RedHatDisplaySemiBold_ttfSize);
}

juce::Typeface::Ptr getNumbFont()
{
    return faceOnce<6>(ZuFontData::RedHatDisplayRegular_ttf, ZuFontData::RedHatDisplayRegular_ttfSize);
}

juce::Typeface::Ptr getNumbFont2()
{
    return faceOnce<7>(ZuFontData::RedHatDisplayRegular_ttf, ZuFontData::RedHatDisplayRegular_ttfSize);
}

juce::Typeface::Ptr getNumbFont3()
{
    return faceOnce<8>(ZuFontData::RedHatDisplayRegular_ttf, ZuFontData::RedHatDisplayRegular_ttfSize);
}

} // namespace

juce::Typeface::Ptr ZuCLAF_BaseBase::getTypefaceForFont(const juce::Font& font)
{
    // Only the font's typeface name decides the answer, so a font named "Numb2" gets the slot 7
    // object built from the Regular file.
    return typefaceFor(font.getTypefaceName());
}

juce::Typeface::Ptr ZuCLAF_BaseBase::typefaceFor(const juce::String& name)
{
    // Exact, case-sensitive names, tested in this order; anything else,
    // JUCE's default sans-serif name included, is Medium.
    if (name == "Thin" || name == "Light")
        return getLightFont();
    if (name == "Regular")
        return getRegFont();
    if (name == "Medium")
        return getMedFont();
    if (name == "SemiBold")
        return getSemiBoldFont();
    if (name == "Bold" || name == "Black")
        return getBoldFont();
    if (name == "Logo")
        return getLogoFont();
    if (name == "Numb")
        return getNumbFont();
    if (name == "Numb2")
        return getNumbFont2();
    if (name == "Numb3")
        return getNumbFont3();
    // Example: "medium" in lower case, or "Italic", falls through to here and gets the Medium
    // face.
    return getMedFont();
}

// The third parameter is unnamed and never read, so the font stays plain whatever flags a caller
// passes.
juce::Font ZuCLAF_BaseBase::faceFont(const juce::String& face, float height, int)
{
    // A font made from the typeface keeps it whatever the default
    // look-and-feel is; setting style flags on it would drop it again.
    return juce::Font(typefaceFor(face)).withHeight(height);
}

void ZuCLAF_BaseBase::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                 const juce::Rectangle<float>& body)
{
    // This one-pixel box at the tip makes the area below always contain the point the bubble's
    // arrow must reach.
    const juce::Rectangle<float> tipRect(tip.x, tip.y, 1.0f, 1.0f);
    // With an empty body the maximum area is the tip box alone; otherwise it is the smallest box
    // covering both body and tip.
    const auto maximumArea = body.isEmpty() ? tipRect : body.getUnion(tipRect);

    juce::Path p;
    // Corner size 1 and arrow base width 4, in addBubble's order of corner size, then arrow base
    // width.
    p.addBubble(body, maximumArea, tip, 1.0f, 4.0f);

    // The translucent fill comes first and the 0.5-pixel outline after it, so the outline stays on
    // top.
    g.setColour(juce::Colour(0xff303030).withAlpha(0.6f));
    g.fillPath(p);
    g.setColour(juce::Colour(0xffcccccc));
    g.strokePath(p, juce::PathStrokeType(0.5f));
}

void ZuCLAF_BaseBase::drawLasso(juce::Graphics& g, juce::Component& lasso)
{
    // The whole lasso is filled, then outlined one pixel wide inside its local bounds, in the
    // colour the lasso component resolves for lassoOutlineColourId.
    g.fillAll(juce::Colours::yellowgreen);
    g.setColour(lasso.findColour(lassoOutlineColourId));
    g.drawRect(lasso.getLocalBounds(), 1);
}

juce::GlyphArrangement ZuCLAF_BaseBase::fitText(const juce::String& text, const juce::Font& font,
                                                juce::Rectangle<float> area, juce::Justification justification,
                                                float minimumScale)
{
    juce::GlyphArrangement glyphs;
    // Maximum lines is 1. The text is squeezed horizontally no further than minimumScale, and
    // beyond that addFittedText truncates it.
    glyphs.addFittedText(font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1,
                         minimumScale);
    return glyphs;
}

void ZuCLAF_BaseBase::drawText(juce::Graphics& g, const juce::String& text, const juce::String& face,
                               juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                               juce::Justification justification)
{
    // The font height follows the box: factor 0.8 on a 20-pixel-high area gives a 16-pixel font,
    // before any squeezing.
    const auto font = faceFont(face, heightFactor * area.getHeight());
    g.setColour(colour);
    fitText(text, font, area, justification, minScaleWide).draw(g);
}

void ZuCLAF_BaseBase::drawText2(juce::Graphics& g, const juce::String& text, const juce::String& face,
                                juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                                juce::Justification justification)
{
    const auto font = faceFont(face, heightFactor * area.getHeight());
    g.setColour(colour);
    fitText(text, font, area, justification, minScaleNarrow).draw(g);
}

void ZuCLAF_BaseBase::drawText3(juce::Graphics& g, const juce::String& text, const juce::String& face,
                                juce::Rectangle<float> area, float pointHeight, juce::Colour colour,
                                juce::Justification justification)
{
    // withPointHeight sets the size afresh, so the 2 passed to faceFont has no effect on the
    // result, and the text size does not follow the area.
    const auto font = faceFont(face, 2.0f).withPointHeight(pointHeight);
    g.setColour(colour);
    fitText(text, font, area, justification, minScaleNarrow).draw(g);
}

void ZuCLAF_BaseBase::createTextPath(juce::Path& out, const juce::String& text, const juce::String& face,
                                     juce::Rectangle<float> area, float heightFactor, juce::Justification justification)
{
    // It uses the same fitting and 0.5 minimum scale as drawText, so the outline of a string
    // matches what drawText would draw for the same inputs.
    const auto font = faceFont(face, heightFactor * area.getHeight(), juce::Font::bold);
    juce::Path glyphs;
    fitText(text, font, area, justification, minScaleWide).createPath(glyphs);
    // addPath appends, so out keeps whatever it already held. Two calls stack two sets of outlines
    // in it.
    out.addPath(glyphs);
}

float ZuCLAF_BaseBase::shownTextAlpha(const juce::Component& c)
{
    if (c.isEnabled())
        return 1.0f;
    // A disabled control shows text only when its showdisabled style integer is positive. A value
    // of 0, a negative value or an unset property (default 0) gives 0, hiding it.
    return ZuStyle::integer(c, ZuStyle::showdisabled, 0) > 0 ? ZuMirabox_ColorTheme::disabledAlpha : 0.0f;
}

ZuCLAF_BaseBase::ScopedFade::ScopedFade(juce::Graphics& graphics, float alpha) : g(graphics), layered(alpha < 1.0f)
{
    // An alpha of 1 or more opens no layer, and any value below 1, 0 included, opens one. The
    // destructor tests the same flag, so begin and end stay paired.
    if (layered)
        g.beginTransparencyLayer(alpha);
}

ZuCLAF_BaseBase::ScopedFade::~ScopedFade()
{
    if (layered)
        g.endTransparencyLayer();
}
