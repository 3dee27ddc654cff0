// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renders a unit's eight modulation slots the way the slot host would by
// running each slot's own processBlock, sub-block by sub-block and slot by
// slot, but at a fraction of the cost:
// - what a slot takes from its record is worked out again only when the
//   record was written (its edit count moved); the rate and every knob that
//   reads no slot channel only when, besides, a macro channel at the read
//   position or the tempo moved since the slot's last block;
// - each sub-block runs the serial part of the slots' phasors (one phase per
//   group of four samples) side by side in vector registers (both sub-blocks
//   of a stretch in one run when no rate glides);
// - then each slot computes its phases, waveform, shaping and finish in one
//   pass, four or eight samples at a time, with no branch per sample on the
//   waveform;
// - a slot that smooths renders its shaped values into a row first; the
//   slides of up to eight slots then run side by side, one sample after the
//   other as the slide computes them, and each slot finishes its slid row.
// The values are the slots' own, bit for bit, except where a slot plays the
// bell or the S-curve, which the kernels approximate within 6e-7
// (ModSlotKernels.h), or follows a slot that does.
//
// The slots' knobs read the modulation block at one sample, as it stands when
// the slot's sub-block begins: a slot whose rate, phase, offset or smoothing
// reads a lower slot's channel needs that slot's output at the read position
// first, so a sub-block holding the read position is cut into runs of slots
// that do not read each other that way. The level is applied last, in slot
// order (in the sample-and-hold mode with the slide after it), so it never
// cuts a run.
//
// Audio thread; no allocation, no lock. The state is the slots' own
// (LfoSahEngine2): either renderer may follow the other.

#include "LfoSahEngine2.h"
#include "ModSlotKernels.h"

#include <array>
#include <memory>

class ModSlotRenderer
{
public:
    using ModBlock = juce::dsp::AudioBlock<float>;
    static constexpr int numSlots = LfoData::numSlots;
    using Engines = std::array<std::unique_ptr<LfoSahEngine2>, numSlots>;
    using SlotFlags = std::array<bool, numSlots>;

    ModSlotRenderer();

    // Fills channels 0 to channels - 1 of block over n samples (sub-blocks
    // of 32, then 64) as the slots' own processBlock would: slot j of the
    // records in snap when on[j], 0.0 otherwise.
    void render(ModBlock& block, int n, int channels, LfoData::SnapData& snap, const SlotFlags& on,
                Engines& engines) noexcept;

    // The slides of several renderers' stretches, run side by side: each
    // renderer adds its lanes, the slides run once, each takes its lanes back.
    // Only stretches of the same length and split share them.
    struct SharedSlides
    {
        zu::lfo::simd::SharedSlideLanes lanes;
        int count = 0;
        int n = 0;
        int split = 0;

        void clear() noexcept { count = 0; }
        void run() noexcept;
    };

    // render in steps, so that the slides of several renderers run together
    // (the block, the records and the engines must outlive the steps):
    // beginBlock does all of the block when it returns false; otherwise, while
    // hasStretch(), beginStretch renders the next stretch up to its slides
    // (adding them to shared, or running them itself when shared is null or
    // holds other stretches' lanes), and after shared has run, endStretch
    // finishes it.
    // The knobs that read slots read the slots' channels as the block holds
    // them before the slots play; with found, as found holds them when the
    // first stretch finishes instead (at the read position, the only sample
    // read before the slots write it). A block whose slots read no slot
    // before the first stretch's slides (rendersAhead) gives the same values
    // either way once found holds what the block would.
    bool beginBlock(ModBlock& block, int n, int channels, LfoData::SnapData& snap, const SlotFlags& on,
                    Engines& engines, const ModBlock* found = nullptr) noexcept;
    // Whether a block of n samples renders in stretches whose work before the
    // slides reads no slot's channel: every slot that is on prepared alike for
    // n, and no rate, phase, offset or smoothing reading a slot.
    static bool rendersAhead(int n, int channels, const LfoData::SnapData& snap, const SlotFlags& on,
                             const Engines& engines) noexcept;
    bool hasStretch() const noexcept { return nextStretch < blockLength; }
    void beginStretch(SharedSlides* shared) noexcept;
    void endStretch(const SharedSlides* shared) noexcept;
    // A sample-and-hold slot whose level reads a slot's output of the stretch
    // slides alone when it finishes, up to the knobs' read position (all the
    // later slots and renderers read of it); the rest of its slide waits.
    // With shared, endStretch leaves those rests to beginTails, which adds
    // them as endStretch's slides, and endTails, which finishes them, before
    // the next stretch begins (the renderer runs them itself otherwise).
    void beginTails(SharedSlides* shared) noexcept;
    void endTails(const SharedSlides* shared) noexcept;

private:
    using Knobs = zu::lfo::Knobs;
    // The channels a block brings beyond the slots' that the fixed values may
    // be kept over (with more, they are worked out every block).
    static constexpr int maxSourceChannels = 24;

    // A knob for a block: its value (a number), whether its sources count,
    // and for each source the channel it reads (-1: none) with its depth after
    // the depth curve.
    struct KnobSpec
    {
        float value = 0.0f;
        bool active = false;
        // A source among the slots' channels: the value moves within the block.
        bool readsSlots = false;
        std::array<int, 2> channel{-1, -1};
        std::array<float, 2> curve{};
    };

    enum KnobIndex
    {
        rateKnob,
        phaseKnob,
        offsetKnob,
        smoothingKnob,
        levelKnob,
        numKnobs
    };

    // What a slot takes from its record for a whole block. What every block
    // reads comes first, on the slot's own cache line; the knobs' sources
    // after it, read only when a value is worked out.
    struct alignas(64) Settings
    {
        bool runs = false; // on, and prepared
        // Whether the fixed values and the rate below hold for this block as
        // they are (the record, the channels they read and the tempo
        // unchanged since the slot's last block); beside runs, which a slot
        // that is off touches alone.
        bool kept = false;
        bool synced = false;
        bool bipolar = false;
        bool invert = false;
        bool squared = false;
        bool saturated = false;
        // Whether the rate's sources count (a synced slot with them runs freely).
        bool rateActive = false;
        // The knobs with a source among the slots' channels, one bit per
        // KnobIndex: their values move within the block.
        unsigned slotReaders = 0;
        int mode = 0;
        int waveform = 0;
        int clockType = 0;
        int division = 0; // the synced rate's stored division
        // The knobs' values for the block when they read no slot.
        Knobs fixed;
        // Channels below the slot's own whose values its rate, smoothing (and
        // outside the sample-and-hold mode phase and offset) read, one bit each.
        unsigned lowerSources = 0;
        // The rate set last when it reads no slot, and the tempo it was
        // worked out at.
        float rate = 0.0f;
        float rateTempo = 0.0f;
        std::array<KnobSpec, numKnobs> knobs{};
    };

    // What the slot computed last from values that seldom change: the depth
    // curve of each source's depth, the rate of a synced division and of a
    // free rate knob value.
    struct Cache
    {
        std::array<std::array<float, 2>, numKnobs> depth{};
        std::array<std::array<float, 2>, numKnobs> curve{};
        int division = -1;
        int clockType = -1;
        float bpm = -1.0f;
        float syncedRate = 0.0f;
        float freeKnob = -1.0f;
        float freeRate = 0.0f;
    };

    // The record and its edit count the settings were last worked out
    // from, and the block's channels then.
    struct SettingsSource
    {
        const LfoData::ModUnitData* record = nullptr;
        uint32_t edits = 0;
        int channels = -1;
        int blockChannels = -1;
    };

    // One slot in one sub-block.
    struct Plan
    {
        int n = 0; // samples rendered, 0: the slot does nothing
        Knobs knobs;
        bool slides = false;
        int lane = 0; // in the phase chains
    };

    void readSettings(LfoSahEngine2& engine, int j, const LfoData::ModUnitData& rec, int channels, int blockChannels,
                      bool sourcesKept) noexcept;
    // Whether the channels beyond the slots' at the read position are those
    // of the last block; remembers them.
    bool keepSources(int blockChannels) noexcept;
    // What the settings take from the record alone.
    void parseSettings(int j, const LfoData::ModUnitData& rec, int channels, int blockChannels) noexcept;

    // A block in which no slot's rate, smoothing, phase or offset reads a
    // lower slot is rendered in stretches of two sub-blocks (32 + 64
    // samples, then 64 + 64). Within a stretch those knobs hold, the level
    // alone moves, and only with the lower slots' outputs. Then the
    // sub-blocks only decide phases, draws and held values, slot by slot, and
    // each slot renders its waveform and finish in one pass over the stretch.
    // (beginBlock, then the stretches in steps.)
    bool rendersWhole(int n, int channels, int capacity, bool alike) const noexcept;
    // The stretch of length samples (firstStretch: the block's first) up to
    // the slides that run before any slot finishes; then, from start, the rest.
    void renderStretchBeforeSlides(int length, int channels, LfoData::SnapData& snap, Engines& engines) noexcept;
    void finishStretch(ModBlock& block, int start, int length, int channels, LfoData::SnapData& snap,
                       Engines& engines) noexcept;
    // The slides of the slots in slots, which slide and whose input is known
    // before any slot finishes: their rows and lanes (slid side by side).
    void collectSlidesAhead(unsigned slots, Engines& engines) noexcept;
    // Slot j's shaped values over the stretch (before its slide) into its row.
    void renderShapedRow(int j) noexcept;
    // The level of each sub-block of the stretch of slot j.
    void wholeLevels(int j, float& levelBefore, float& level) const noexcept;
    // Slot j's held values of the stretch times the levels, into to.
    void heldRows(int j, float* to, float levelBefore, float level) noexcept;
    // After the first stretch every slot has played past the read position:
    // the knobs reading slots read their finished outputs from then on.
    void rereadSlotKnobs(Engines& engines, int channels) noexcept;
    // Slot j's sub-block of length samples from offset: its phase chain's
    // lane, then what it decides from its phases (draws, held values).
    void beginWholeSlot(LfoSahEngine2& engine, int j, int offset, int length, bool first, int lane) noexcept;
    // endGroup: the group of the chains where the sub-block ended when the
    // chains ran on past it (-1: where they ended).
    void decideWholeSlot(LfoSahEngine2& engine, int j, LfoData::ModUnitData& rec, int offset, int length,
                         int endGroup = -1) noexcept;
    // The waveform pass over the stretch of slot j (phases from the chains).
    void setWholePhases(zu::lfo::simd::SlotPass& pass, int j) const noexcept;
    // The phase (with the offset) of the last sample of the sub-block of
    // length samples just run for lane (before the lane is set again;
    // endGroup as for decideWholeSlot).
    float lastPhase(int lane, int length, int endGroup) const noexcept;
    // Whether slot j's values are one waveform over the stretch (which); if
    // not, its row holds them once every sub-block has been rendered.
    bool playsWholeWave(int j, int& wave) noexcept;
    // The probability mode's sub-blocks of slot j not rendered yet.
    void renderPlayedRows(int j) noexcept;
    void finishWhole(Engines& engines, int j, LfoData::ModUnitData& rec, float* out) noexcept;
    float modulationBefore(const KnobSpec& knob) const noexcept;
    template <typename T>
    void readKnob(int j, KnobIndex index, const ZuDataModelBase::MyParam<T>& param, float fallback,
                  int blockChannels) noexcept;
    float modulation(const KnobSpec& knob) const noexcept;
    float knobValue(const KnobSpec& knob) const noexcept;
    float knobValue(int j, KnobIndex index, float fixed) const noexcept;
    static bool readsSlots(const Settings& s, KnobIndex index) noexcept { return ((s.slotReaders >> index) & 1u) != 0; }
    float rateOf(LfoSahEngine2& engine, int j) noexcept;
    void renderRun(ModBlock& block, int from, int to, int offset, int length, bool first, LfoData::SnapData& snap,
                   Engines& engines) noexcept;
    void beginSlot(LfoSahEngine2& engine, int j, bool first, int length) noexcept;
    void runChains(int from, int to, Engines& engines) noexcept;
    // The next lane of the chains: a slot's phasor for a sub-block of n
    // samples (its glide stepped); returns the increment.
    float addChainLane(ZuSsePhasor<float>& phasor, int lane, int n) noexcept;
    // Runs lanes 0..count - 1 over n samples from group firstGroup, then
    // sets each lane's phasor to where its chain ended (with endGroup: where
    // it stood at that group, the end of a first sub-block run together
    // with the second).
    void runChainLanes(int count, int n, int firstGroup, int endGroup = -1) noexcept;
    // Whether the phasor of one of lanes 0..count - 1 is gliding to a new rate.
    bool anyLaneGlides(int count) const noexcept;
    // Slot j's later sub-block of a stretch whose chains ran over both: the
    // rest of what beginWholeSlot does; returns whether the slot drew in the
    // first (its phase may no longer be where its chain left it).
    bool continueWholeSlot(LfoSahEngine2& engine, int j, int length) noexcept;
    // The new waveform a probability draw plays from its draw on: count
    // samples of tail, from phase offset stepping by inc.
    void renderDrawnTail(int wave, float inc, float offset, float* tail, int count) noexcept;
    void renderBeforeSlide(LfoSahEngine2& engine, int j, LfoData::ModUnitData& rec) noexcept;
    // Slides run side by side: the lanes, the slot of each, how many.
    struct SlideSet
    {
        zu::lfo::simd::SlideLanes lanes;
        std::array<int, zu::lfo::simd::maxLanes> slots{};
        int count = 0;
    };
    // The slides of slots from..to - 1 in the sample-and-hold mode (held) or
    // in the others (over two sub-blocks, the second from split on).
    void runSlides(int from, int to, Engines& engines, bool held, int split = zu::lfo::simd::maxBlockSamples) noexcept;
    // Slot j's slide as the next lane of set, or its slide's state set to 0
    // when it does not slide.
    void addSlideLane(SlideSet& set, LfoSahEngine2& engine, int j) noexcept;
    // Adds set's lanes, of n samples split at split, to shared when they
    // can join its lanes; returns where (-1: set ran them itself).
    static int joinSlides(SlideSet& set, SharedSlides* shared, int n, int split) noexcept;
    // The lanes' last outputs from shared (from first on) into set.
    static void takeSharedStates(SlideSet& set, const SharedSlides* shared, int first) noexcept;
    // Sample-and-hold slot j's slide alone, its rest left to the tails
    // when it has one (out: its channel).
    void slideHeldAlone(Engines& engines, int j, float* out) noexcept;
    // The tails' slides have run: their values, last outputs and displays.
    void finishTails(Engines& engines) noexcept;
    // The held value the editor shows for sample-and-hold slot j whose last
    // output is last.
    float heldDisplay(int j, float last) const noexcept;
    // The lanes' last outputs into their slots' slides; the set is empty then.
    void storeSlideStates(SlideSet& set, Engines& engines) noexcept;
    void finishSlot(Engines& engines, int j, LfoData::ModUnitData& rec, float* out) noexcept;
    void setShaping(zu::lfo::simd::SlotPass& pass, int j) const noexcept;
    // The finish's bias and limits for slot j's polarity; returns the bias
    // (what the display adds back).
    float setPolarity(zu::lfo::simd::SlotPass& pass, int j) const noexcept;
    // The pass reads the phases of lane of the chains (the current sub-block).
    void setPhases(zu::lfo::simd::SlotPass& pass, int lane) const noexcept;

    ScurveShared scurve;
    std::array<Settings, numSlots> settings{};
    std::array<Cache, numSlots> caches{};
    std::array<SettingsSource, numSlots> sources{};
    std::array<Plan, numSlots> plans{};
    SlotFlags slotOn{};
    // The channels beyond the slots' at the read position as the last block
    // rendered found them (their bits), and how many there were.
    std::array<uint32_t, maxSourceChannels> lastSources{};
    int lastSourceCount = -1;
    // The block being rendered: where the knobs read, the transport.
    ModBlock whole;
    int readPos = 0;
    float bpm = 120.0f;
    double ppq = 0.0;
    zu::lfo::simd::PhaseChains chains;
    // The phasor of each lane of the chains.
    std::array<ZuSsePhasor<float>*, zu::lfo::simd::maxLanes> lanePhasors{};
    // The slides run side by side, and the slots of a stretch slid before
    // any slot finishes (one bit a slot).
    SlideSet slides;
    unsigned slidAhead = 0;
    // The block rendered in steps: where its next stretch starts, its
    // length, and where the stretch begun put its lanes among the shared
    // slides (-1: it ran them itself).
    ModBlock* stepBlock = nullptr;
    LfoData::SnapData* stepSnap = nullptr;
    Engines* stepEngines = nullptr;
    int stepChannels = 0;
    int nextStretch = 0;
    int blockLength = 0;
    int stretchLength = 0;
    int sharedFirst = -1;
    const ModBlock* foundBlock = nullptr;
    // The rests of the slides of slots that slid alone: the lanes, from
    // sample tailStart of their rows, and each one's channel.
    SlideSet tails;
    int tailStart = 0;
    int tailsFirst = -1;
    std::array<float*, numSlots> tailOut{};
    alignas(16) float phaseRow[zu::lfo::simd::rowLength]{};
    alignas(16) float valueRows[numSlots][zu::lfo::simd::rowLength]{};
    alignas(16) float spareRow[zu::lfo::simd::rowLength]{};

    // The stretch being rendered: whether it is the block's first, where its
    // second sub-block begins (its length when it has none), the sub-blocks'
    // increments of each slot, the slots' channels at the read position
    // before the block, and the random value each held slot's display took last.
    bool firstStretch = true;
    int secondStart = 0;
    std::array<std::array<float, numSlots>, 2> increments{};
    std::array<float, numSlots> before{};
    std::array<float, numSlots> heldJitter{};
    // Per sub-block and slot: whether its values are in the row already, and
    // which waveform the probability mode played.
    std::array<std::array<bool, numSlots>, 2> rowFilled{};
    std::array<std::array<int, numSlots>, 2> played{};
    // Per sub-block and slot: the held value of a sample-and-hold slot that
    // neither drew nor glided there (its row is not filled then).
    std::array<std::array<float, numSlots>, 2> heldValues{};
};
