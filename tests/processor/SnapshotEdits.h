// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PluginProcessor.h"

namespace zutest
{
// Every unit with edits in several snapshots, so that its snapshots differ
// and a document holds stored snapshots of every kind besides the live
// trees. False when a snapshot switch was not carried out in time.
[[nodiscard]] bool editEverySnapshot(ZumiraboxAudioProcessor& p, unsigned seed);
} // namespace zutest
