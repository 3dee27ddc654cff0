// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaleData.h"

namespace
{
// Index j is pitch class j, alternating white and black keys as on a keyboard.
// updateType1ScaleList reads keyNames[j] as pitch class j, and createParamMap numbers these names
// in this order, so idxKey1 + j is the key of pitch class j.
std::array<juce::String, ScaleData::numPitchClasses> makeKeyNames()
{
    return {"p8_scale_type1_wkey1", "p8_scale_type1_bkey1", "p8_scale_type1_wkey2", "p8_scale_type1_bkey2",
            "p8_scale_type1_wkey3", "p8_scale_type1_wkey4", "p8_scale_type1_bkey3", "p8_scale_type1_wkey5",
            "p8_scale_type1_bkey4", "p8_scale_type1_wkey6", "p8_scale_type1_bkey5", "p8_scale_type1_wkey7"};
}

std::array<juce::String, ScaleData::numPitchClasses> makeNoteNames()
{
    return {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
}

// Pitch class that "cmap" key k (1..12) writes: white keys first, then black.
constexpr int cmapPitchClass[ScaleData::numPitchClasses] = {0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10};
} // namespace

// Both the message-side table and all three hand-off buffers start as 0..11, so a copyTable before
// any publish still yields the identity mapping.
ScaleData::ScaleData() : keyNames(makeKeyNames()), noteNames(makeNoteNames())
{
    scaleTable = identityTable();
    buffers.fill(identityTable());
}

ScaleData::~ScaleData()
{
    // Stops a pending rebuild so its callback cannot fire on an object being destroyed.
    stopTimer(rebuildTimerId);
}

ScaleData::Table ScaleData::identityTable() noexcept
{
    Table t{};
    for (int j = 0; j < numPitchClasses; ++j)
        t[(size_t) j] = j;
    return t;
}

void ScaleData::createParamMap()
{
    paramMap.share(ZuKeyMap::once(
        [this](ZuKeyMap::Map& map)
        {
            // Numbering starts at 1 so that getParamIndex can use 0 for a name that is not in the
            // map.
            int i = 1;
            for (const char* key :
                 {"p8_scale_pwr", "p8_scale_type", "p8_scale_order", "p8_scale_root", "p8_scale_rootshift"})
                map[key] = i++;
            for (int k = 1; k <= numPitchClasses; ++k)
                map["p8_scale_type1_cmap" + juce::String(k)] = i++;
            for (int t = 1; t <= numTargets; ++t)
                map["p8_scaletar" + juce::String(t)] = i++;
            for (const auto& key : keyNames)
                map[key] = i++;
            // Checks that the five settings, twelve cmap keys, four targets and twelve key flags
            // add up to numParams (33).
            jassert(i == numParams + 1);
        }));
}

int ScaleData::getParamIndex(const juce::String& name) const
{
    const auto it = paramMap.find(name);
    return it == paramMap.end() ? 0 : it->second;
}

void ScaleData::setParamVal(const juce::String& name, float value)
{
    setParamValAt(getParamIndex(name), value);
}

void ScaleData::setParamValAt(int index, float v)
{
    // Key indices are handled before the finiteness check: any value, even NaN, only restarts the
    // 30 ms timer. Each key of a burst pushes the deadline back, so twelve writes end in one
    // rebuild.
    if (index >= idxKey1 && index <= numParams)
    {
        // The flag itself is read from the key tree by the rebuild.
        startTimer(rebuildTimerId, keyChangeDelayMs);
        return;
    }
    if (index < 1 || index > numParams || !std::isfinite(v))
        return;

    const int asInt = zu::toIntSaturating(v);
    switch (index)
    {
    case idxPwr:
        scalePower = zu::toFlag(v);
        break;
    // The type is accepted but stored nowhere.
    case idxType:
        break;
    case idxOrder:
        scaleOrder = zu::clampInt(asInt, 0, 1);
        break;
    case idxRoot:
        scaleRoot = zu::clampInt(asInt, 0, numPitchClasses - 1);
        break;
    case idxRootShift:
        rootShift = zu::toFlag(v);
        break;
    default:
        // Covers indices 6..21. For example, index 13 (cmap8) reads cmapPitchClass[7] = 1 and
        // writes type2Table[1]. The value 12 stores -1, as does anything below 0; 13 or more
        // clamps to 11.
        if (index < idxTarget1)
            type2Table[(size_t) cmapPitchClass[index - idxCmap1]] =
                asInt == 12 ? -1 : zu::clampInt(asInt, -1, numPitchClasses - 1);
        else
            scaleTargets[(size_t) (index - idxTarget1)] = zu::toFlag(v);
        break;
    }
}

void ScaleData::setKeyTree(juce::ValueTree tree)
{
    keyTree = tree;
}

void ScaleData::init()
{
    scalePower = true;
    for (auto& t : scaleTargets)
        t = true;
    scaleRoot = 0;
    rootShift = false;
    scaleOrder = 0;
    // Publishes 0..11 at once, so the engine does not keep playing the old scale during the 100 ms
    // before the rebuild.
    publishTable(identityTable());
    startTimer(rebuildTimerId, refreshDelayMs);
}

void ScaleData::type1KeyStatesChanged()
{
    startTimer(rebuildTimerId, refreshDelayMs);
}

void ScaleData::timerCallback(int timerID)
{
    if (timerID != rebuildTimerId)
        return;
    // Stopping the timer first makes it one-shot; the next key change starts it again.
    stopTimer(rebuildTimerId);
    updateType1ScaleList();
}

ScaleData::Table ScaleData::buildScaleTable(const std::array<bool, 12>& keys) noexcept
{
    bool any = false;
    for (const bool k : keys)
        any = any || k;
    if (!any)
        return identityTable();

    Table t{};
    for (int j = 0; j < numPitchClasses; ++j)
    {
        if (keys[(size_t) j])
        {
            t[(size_t) j] = j;
            continue;
        }
        // At each distance the upward neighbour is tried before the downward one, so ties go up.
        // With only C and E on, D (2) finds nothing at distance 1, then E upward at distance 2, so
        // t[2] = 4. Six steps reach every class, since an enabled key is never more than six
        // semitones away in one direction or the other.
        for (int d = 1; d <= 6; ++d)
        {
            const int up = j + d;
            if (keys[(size_t) pitchClass(up)])
            {
                // Past the top of the octave the note moves into the next one.
                t[(size_t) j] = up;
                break;
            }
            const int down = j - d;
            // A downward match may be negative. With only B on, C (0) gets -1, which is the B
            // below.
            if (keys[(size_t) pitchClass(down)])
            {
                t[(size_t) j] = down;
                break;
            }
        }
    }
    return t;
}

void ScaleData::updateType1ScaleList()
{
    // With no key tree set, nothing is published and the current table stays.
    if (!keyTree.isValid())
        return;
    std::array<bool, 12> keys{};
    for (size_t j = 0; j < keys.size(); ++j)
        keys[j] = isKeyOn(keyTree, keyNames[j]);
    publishTable(buildScaleTable(keys));
}

bool ScaleData::isKeyOn(const juce::ValueTree& tree, const juce::Identifier& key)
{
    return zu::readIntProperty(tree, key, 0) != 0;
}

void ScaleData::normaliseKeyFlags(juce::ValueTree& tree)
{
    // Only flags the tree already holds are rewritten; a missing one stays missing and still reads
    // as off.
    for (const auto& name : makeKeyNames())
    {
        const juce::Identifier key(name);
        if (tree.hasProperty(key))
            tree.setProperty(key, isKeyOn(tree, key) ? 1 : 0, nullptr);
    }
}

void ScaleData::publishTable(const Table& table)
{
    const juce::ScopedLock sl(tableLock);
    scaleTable = table;
    buffers[(size_t) backIndex] = table;
    // The filled back buffer goes to the middle with the fresh bit set, and the old middle (its
    // bit masked off) becomes the next back buffer. Starting from back 0, middle 1, front 2, a
    // publish leaves middle 0|fresh and back 1.
    backIndex = middleIndex.exchange(backIndex | freshBit, std::memory_order_acq_rel) & indexMask;
    publishCount.fetch_add(1, std::memory_order_relaxed);
    // The flag is raised last, so a reader that sees it finds the table already in the middle.
    scaleTableChanged = true;
}

bool ScaleData::copyTableIfChanged(Table& dest) noexcept
{
    // Lowered before the copy: a table published meanwhile raises it again.
    if (!scaleTableChanged.exchange(false))
        return false;
    copyTable(dest);
    return true;
}

void ScaleData::copyTable(Table& dest) noexcept
{
    // The reader swaps only when the middle is fresh, handing its old front back without the bit.
    // Continuing the example: front becomes 0 and middle becomes 2. With nothing new, it re-reads
    // its own front.
    if ((middleIndex.load(std::memory_order_acquire) & freshBit) != 0)
        frontIndex = middleIndex.exchange(frontIndex, std::memory_order_acq_rel) & indexMask;
    dest = buffers[(size_t) frontIndex];
}

ScaleData::Table ScaleData::getScaleTable() const
{
    // publishTable may run on a host thread that holds the message manager's lock, so reads take
    // tableLock too.
    const juce::ScopedLock sl(tableLock);
    return scaleTable;
}

int64_t ScaleData::mapPitch(int pitch, const Table& t) const noexcept
{
    const int64_t p = pitch;
    const int64_t r = scaleRoot.load();
    // Keeps the pitch's own octave and adds root and table entry. With root 2 and an identity
    // table, pitch 60 gives 60 - 0 + 2 + 0 = 62.
    if (rootShift)
        return p - pitchClass(pitch) + r + t[(size_t) pitchClass(pitch)];
    // Measures from the root instead, and pitches below the root clamp to it. With root 2, pitch
    // 61 gives q = 59, and 2 + 59 - 11 + t[11] = 61 with the identity table.
    const int64_t q = juce::jmax<int64_t>(0, p - r);
    return r + q - q % 12 + t[(size_t) (q % 12)];
}

juce::String ScaleData::getScaledDispNoteString(int pitch) const
{
    if (!scalePower)
        return noteNames[(size_t) pitchClass(pitch)];
    const auto t = getScaleTable();
    const int r = scaleRoot;
    const int v =
        rootShift ? r + t[(size_t) pitchClass(pitch)] : r + t[(size_t) pitchClass(pitchClass(pitch) - r + 36)];
    return noteNames[(size_t) pitchClass(v)];
}

void ScaleData::getActiveNoteListForScaleDisp(std::array<bool, 12>& out) const
{
    if (!scalePower)
    {
        out.fill(true);
        return;
    }
    out.fill(false);
    const auto t = getScaleTable();
    const int r = scaleRoot;
    // Marks each pitch class that some input class maps to, so classes moved away by the table
    // stay false.
    for (int k = 0; k < numPitchClasses; ++k)
        out[(size_t) pitchClass(r + t[(size_t) pitchClass(k - r + 36)])] = true;
}

int ScaleData::getScaledPitchValForDisp(int pitch) const
{
    if (!scalePower)
        return pitch;
    // mapPitch can leave the MIDI range (root shift, entries of 12 or more), hence the clamp.
    return (int) juce::jlimit<int64_t>(0, 127, mapPitch(pitch, getScaleTable()));
}
