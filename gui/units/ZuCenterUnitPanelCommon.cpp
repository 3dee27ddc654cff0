// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCenterUnitPanelCommon.h"

#include "ZuConvert.h"
#include "ZuUnitKindColours.h"
#include "ZuUnitPanelSupport.h"

// The panel paints nothing but the drop-focus highlight.
void ZuCenterUnitPanelCommon::paint(juce::Graphics& g)
{
    dDFocusPaint(g);
}

void ZuCenterUnitPanelCommon::initialize()
{
    zu::unitpanel::initializeFrame(*this);
}

void ZuCenterUnitPanelCommon::getPresetFolderPath()
{
    zu::unitpanel::copyPresetFolder(*this);
}

juce::XmlElement ZuCenterUnitPanelCommon::getXmlStateForSaveingPreset(const juce::String& name)
{
    return zu::unitpanel::unitPresetXml(*this, name);
}

// The hidden slider's value is converted to int with saturation and then clamped, so 9.0 gives 7
// and -1 gives 0.
int ZuCenterUnitPanelCommon::getCurSnapIndex()
{
    return juce::jlimit(0, 7, zu::toIntSaturating(snapButton.getHiddenSlider().getValue()));
}

void ZuCenterUnitPanelCommon::snapshotChanged()
{
    currentSnapshot = getCurSnapIndex();
}

// When the settings hold no colour for this kind, unitColor, the header shades and the mod panel
// keep their earlier values. The panel colour and the background fill are updated in every case.
void ZuCenterUnitPanelCommon::takeUnitColours(SeqUnitModPanelMain& modPanel, ThemeEntry backgroundEntry)
{
    if (const auto colour = settingsColourOfKind(*this, unitType))
    {
        unitColor = *colour;
        minimizedHeaderColor = unitColor.darker(0.6f);
        modPanel.setSkinMode(skinMode, unitColor);
        headerColor = unitColor.darker(0.4f);
    }
    panelColor = colorTheme->entry(ThemeEntry::unitBgColor, skinMode);
    unitBg.setBackgroundColour(colorTheme->entry(backgroundEntry, skinMode));
    unitBg.repaint();
}

// Colours the snapshot selector with the panel colour, the skin's outline and label text colours,
// and the unit colour, at a factor of 1.05.
void ZuCenterUnitPanelCommon::colourSnapshotColumn()
{
    snapButton.setColor(panelColor, colorTheme->entry(ThemeEntry::unitBoxOutlineColor, skinMode), unitColor, panelColor,
                        panelColor, colorTheme->entry(ThemeEntry::unitLabelTextColor, skinMode), 1.05f);
}
