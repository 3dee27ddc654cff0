// SPDX-License-Identifier: GPL-3.0-or-later
// The host parameters' values as a host writes, reads and types them: what
// JUCE's value-tree parameter made of the same profile entry shows, except
// that a value that is no number changes nothing.
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Non-finite inputs that the tests below write to parameters and convert.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// JUCE's value-tree parameter as the layout made it before: the reference for
// everything a host sees.
std::unique_ptr<juce::AudioProcessorValueTreeState::Parameter> juceParameter(const ZuKern_ParamProfile& profile,
                                                                             int index)
{
    // Builds the reference parameter from the same profile entry, with version hint 1 and the same
    // attributes the host parameter uses, so any difference comes from the parameter class alone.
    return std::make_unique<juce::AudioProcessorValueTreeState::Parameter>(
        juce::ParameterID(profile.getParamID(index), 1), profile.getParamName(index), profile.getValRange(index),
        profile.getDefVal(index), ZuParamBase::hostParameterAttributes(profile, index));
}

// What a host can ask of a parameter at its current value.
void expectSameCurrentValue(juce::AudioProcessorParameter& ours, juce::AudioProcessorParameter& reference)
{
    // Compares both the normalised value and its display text.
    EXPECT_EQ(ours.getValue(), reference.getValue());
    EXPECT_EQ(ours.getCurrentValueAsText(), reference.getCurrentValueAsText());
}
} // namespace

// For every parameter, each property a host can query must match the JUCE reference, both at rest
// and after the same sequence of writes.
TEST(ParamValues, AHostSeesWhatJucesValueTreeParameterShowed)
{
    RecordingProcessor processor;
    const auto params = processor.getParameters();
    ASSERT_EQ(params.size(), ZuKern_ParamProfile::numParams);

    // The values cover both ends, thirds and sevenths that fall between steps, points just either
    // side of 0.5 that probe rounding when snapping to a step, and values outside 0 to 1.
    const float values[] = {0.0f,  1.0f,   0.5f,        1.0f / 7.0f, 3.0f / 16.0f, 1.0f / 3.0f, 0.123456f,
                            0.99f, 0.001f, 0.49999997f, 0.5000001f,  -0.25f,       1.5f,        -1.0e30f};
    // The texts cover in-range and out-of-range numbers, signs, exponents, hex, leading spaces,
    // trailing junk and text that is no number at all.
    const char* const texts[] = {"0",  "1",    "0.5",  "3",   "-1",  "16",       "7.4", "12",   "-12", "-2",
                                 "2",  "abc",  "",     " 2",  "1e3", "0.00001",  "+5",  "0.35", "1.",  "-0.0",
                                 "5x", "0x10", "1e-3", "100", "8",   "0.999999", "na",  "i"};

    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE(processor.paramProfile.getParamID(i));
        auto& ours = *params[i];
        // A fresh reference is made for each parameter; the unique_ptr keeps it alive while the
        // plain reference is used through the base class.
        const auto referenceOwner = juceParameter(processor.paramProfile, i);
        juce::AudioProcessorParameter& reference = *referenceOwner;

        EXPECT_EQ(ours.getVersionHint(), reference.getVersionHint());
        for (const int length : {0, 4, 8, 32, 100})
            EXPECT_EQ(ours.getName(length), reference.getName(length));
        EXPECT_EQ(ours.getLabel(), reference.getLabel());
        EXPECT_EQ(ours.getCategory(), reference.getCategory());
        EXPECT_EQ(ours.isDiscrete(), reference.isDiscrete());
        EXPECT_EQ(ours.isBoolean(), reference.isBoolean());
        EXPECT_EQ(ours.isAutomatable(), reference.isAutomatable());
        EXPECT_EQ(ours.isMetaParameter(), reference.isMetaParameter());
        EXPECT_EQ(ours.isOrientationInverted(), reference.isOrientationInverted());
        EXPECT_EQ(ours.getNumSteps(), reference.getNumSteps());
        EXPECT_EQ(ours.getDefaultValue(), reference.getDefaultValue());
        EXPECT_EQ(ours.getAllValueStrings(), reference.getAllValueStrings());
        expectSameCurrentValue(ours, reference);

        for (const float v : values)
        {
            // Formatting is compared before the write as well, at lengths 0, 3 and 1024.
            for (const int length : {0, 3, 1024})
                EXPECT_EQ(ours.getText(v, length), reference.getText(v, length)) << v << " " << length;
            // Both parameters receive the same writes in the same order, so their held values must
            // stay equal after each one.
            ours.setValueNotifyingHost(v);
            reference.setValueNotifyingHost(v);
            expectSameCurrentValue(ours, reference);
        }
        for (const char* text : texts)
            EXPECT_EQ(ours.getValueForText(text), reference.getValueForText(text)) << '"' << text << '"';
    }
}

TEST(ParamValues, AValueThatIsNoNumberChangesNoParameter)
{
    RecordingProcessor processor;
    processor.preparePlugin();
    // NaN of both signs and both infinities.
    const float written[] = {notANumber, -notANumber, infinity, -infinity};
    // Besides NaN and infinity spellings, "1e309" overflows a double and "-1e39" lies beyond the
    // largest float, so both parse to non-finite values.
    const char* const typed[] = {"nan", "-nan", "NaN", "inf", "-inf", "Infinity", "1e309", "-1e39"};

    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
    {
        SCOPED_TRACE(processor.paramProfile.getParamID(i));
        auto& parameter = *processor.paramState.getParameter(processor.paramIds[i]);
        // Three fifths into the range, where a step is snapped to: a switch
        // is on, every other parameter away from both ends.
        parameter.setValueNotifyingHost(0.6f);
        // The held value is kept in both forms: normalised, and in the parameter's own units as
        // the raw value store holds it.
        const float held = parameter.getValue();
        const float heldPlain = parameter.convertFrom0to1(held);
        const auto heldText = parameter.getCurrentValueAsText();
        // Clearing the record makes any call made during the non-finite writes show up in the
        // check at the end of the loop.
        processor.paramCalls.clear();

        for (const float v : written)
        {
            parameter.setValueNotifyingHost(v);
            EXPECT_EQ(parameter.getValue(), held) << v;
            // The raw value that the processor reads must also stay at the held plain value.
            EXPECT_EQ(processor.paramState.getRawParameterValue(processor.paramIds[i])->load(), heldPlain) << v;
        }
        for (const char* text : typed)
            EXPECT_EQ(parameter.getValueForText(text), held) << text;

        // JUCE hands the raw value to every listener of the parameter, the
        // editor's attachments among them: what they convert it to is the
        // value the parameter holds.
        EXPECT_EQ(parameter.convertFrom0to1(notANumber), heldPlain);
        // Converting NaN in either direction gives back the held value rather than a NaN.
        EXPECT_EQ(parameter.convertTo0to1(notANumber), held);
        EXPECT_EQ(parameter.getText(notANumber, 0), heldText);
        // Anything recorded while the non-finite values were written must itself be finite.
        for (const auto& [id, value] : processor.paramCalls)
            EXPECT_TRUE(std::isfinite(value)) << id;
    }
}

TEST(ParamValues, AProcessorValueThatIsNoNumberIsNeitherKeptNorAnnounced)
{
    RecordingProcessor processor;
    processor.preparePlugin();
    const int index = processor.paramProfile.getParamIndexFromString("p0_swing");
    // 0.25 is the baseline that the non-finite writes must not replace.
    processor.setValueToValueTree(index, 0.25f);
    processor.paramCalls.clear();

    // Counts the announcements the processor sends to its listeners, which include the host.
    struct Announcements : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++count; }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        int count = 0;
    } announcements;
    processor.addListener(&announcements);

    // NaN and both infinities are written straight through the processor, not through a parameter.
    for (const float v : {notANumber, infinity, -infinity})
        processor.setValueToValueTree(index, v);
    processor.removeListener(&announcements);

    float value = 0.0f;
    processor.getValueFromValueTree(value, index);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(announcements.count, 0) << "the host hears nothing";
    // No call reaches the record either, so nothing downstream sees the write.
    EXPECT_TRUE(processor.paramCalls.empty());
}

TEST(ParamValues, TheModelsFollowAChangeBeforeTheParametersListenersHearOfIt)
{
    // The editor's attachments are such listeners: what they start on the
    // message thread reads the models and the values by index.
    RecordingProcessor processor;
    processor.preparePlugin();
    const int index = processor.paramProfile.getParamIndexFromString("p8_scale_pwr");
    auto& parameter = *processor.paramState.getParameter(processor.paramIds[index]);

    // On each change, reads the value by index and notes how many calls were already recorded,
    // showing what a listener would find at that moment.
    struct Heard : juce::AudioProcessorParameter::Listener
    {
        Heard(RecordingProcessor& p, int i) : processor(p), index(i) {}
        void parameterValueChanged(int, float) override
        {
            float value = -1.0f;
            processor.getValueFromValueTree(value, index);
            values.push_back(value);
            // A count of 1 on the first change means the processor's call was already recorded
            // before this listener ran.
            calls.push_back(processor.paramCalls.size());
        }
        void parameterGestureChanged(int, bool) override {}
        RecordingProcessor& processor;
        const int index;
        std::vector<float> values;
        std::vector<size_t> calls;
    } heard(processor, index);
    parameter.addListener(&heard);
    // Clearing after the listener is added lets the counts start from 0.
    processor.paramCalls.clear();

    parameter.setValueNotifyingHost(0.0f);
    parameter.setValueNotifyingHost(1.0f);
    parameter.removeListener(&heard);

    // The listener reads 0 and then 1, the values just written, not older ones.
    EXPECT_EQ(heard.values, std::vector<float>({0.0f, 1.0f}));
    EXPECT_EQ(heard.calls, std::vector<size_t>({1, 2}));
    ASSERT_EQ(processor.paramCalls.size(), 2u);
    // The second recorded call carries the ID and the plain value 1.
    EXPECT_EQ(processor.paramCalls[1], std::make_pair(juce::String("p8_scale_pwr"), 1.0f));
}
