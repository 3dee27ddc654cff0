// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// One of the plug-in's host parameters. A host sees exactly what JUCE's
// value-tree parameter shows it (identifier, name, label, category, flags,
// steps, default, value texts and the reading of typed text); the value tree
// state follows it through its parameter listener.
//
// What differs is what a value that is no number does. JUCE's own parameter
// stores it, hands it back to the host and into every save. Here a value that
// is not finite, from setParameter or from text that reads as one ("nan",
// "inf", "1e309"), changes nothing, and converting such a value gives the
// value the parameter holds: JUCE passes the host's raw value on to every
// listener, and the editor's attachments show what that converts to. (JUCE
// clamps an infinity to 0..1 before any range sees it, so an attachment
// handed one shows that end of the range until the parameter next moves.)
class ZuHostParameter final : public juce::RangedAudioParameter
{
public:
    ZuHostParameter(const juce::ParameterID& parameterID, const juce::String& parameterName,
                    const juce::NormalisableRange<float>& valueRange, float defaultPlainValue,
                    const juce::AudioProcessorValueTreeStateParameterAttributes& attributes = {});

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    float getValue() const override;
    // A value that is not finite is ignored; others are clamped to 0..1 and
    // snapped to the range's interval.
    void setValue(float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    bool isDiscrete() const override { return discrete; }
    bool isBoolean() const override { return boolean; }
    juce::String getText(float normalisedValue, int maximumStringLength) const override;
    // Text that reads as a value that is not finite gives the current value.
    float getValueForText(const juce::String& text) const override;

    // Called with the new plain value whenever setValue changes it, on the
    // thread that set it and before any listener of the parameter hears of
    // the change: the editor's attachments, which JUCE tells first, then find
    // the models already following it. Calls from threads that set the
    // parameter at once may overlap; the last to end reports the value the
    // parameter holds. Set before the host can reach the parameter, never
    // changed afterwards.
    std::function<void(float plainValue)> onValueChanged;

private:
    // The range the parameter was made with, which does every conversion,
    // and the one it shows: the same but that a value that is not finite
    // snaps to the current plain value. The functions read only what never
    // changes after construction, so any thread may call them, and they
    // ignore the bounds JUCE hands them, which are the range's own.
    const juce::NormalisableRange<float> legalRange;
    juce::NormalisableRange<float> range;
    std::atomic<float> value; // plain
    const float defaultValue; // normalised, unsnapped, as JUCE's value-tree parameter gives it
    const bool discrete;
    const bool boolean;
    std::function<juce::String(float, int)> stringFromValue;
    std::function<float(const juce::String&)> valueFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZuHostParameter)
};
