// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Units added to a real editor's unit column as the add menu adds them.

#include "MessagePump.h"
#include "ZuMirabox_CenterContent.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include "ZuUnits.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zutest
{
// The editor's unit column, once it has built its first layout.
inline ZuMirabox_CenterContent& unitColumn(ZumiraboxAudioProcessorEditor& editor)
{
    auto& content = *editor.getMainPanel()->centerContainer.getCenterContent();
    EXPECT_TRUE(pumpUntil([&] { return content.getNumAddSlots() > 0; }));
    return content;
}

// Adds unit index of kind through the editor's column (a unit of that id
// already there is deleted first) and waits until the column has coloured it
// inside the editor.
template <typename Panel> Panel& addToColumn(ZumiraboxAudioProcessorEditor& editor, int kind, int index)
{
    auto& content = unitColumn(editor);
    const int id = zu::units::unitIdOf(kind, index);
    content.deleteItem(id);
    content.addUnit(id, -1);
    Panel* added = nullptr;
    for (int i = 0; i < content.getNumUnitPanels(); ++i)
        if (auto* unit = content.getUnitPanel(i); unit != nullptr && unit->unitId == id)
            added = dynamic_cast<Panel*>(unit);
    if (added == nullptr)
        throw std::runtime_error("the column built no panel of that kind");
    EXPECT_TRUE(pumpUntil([&] { return !content.isTimerRunning(ZuMirabox_CenterContent::colourTimer); }));
    EXPECT_EQ(added->template findParentComponentOfClass<ZumiraboxAudioProcessorEditor>(), &editor);
    EXPECT_TRUE(added->isVisible());
    return *added;
}
} // namespace zutest
