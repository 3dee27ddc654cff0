// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuHostParameter.h"

#include <cmath>

// Host parameter changes arrive on any thread, the audio thread included.
static_assert(std::atomic<float>::is_always_lock_free);

namespace
{
// The decimals JUCE's float parameter shows a value with: none for a whole
// interval, as many as a fractional interval has, seven without an interval.
int decimalPlacesFor(const juce::NormalisableRange<float>& range)
{
    int places = 7;
    if (range.interval != 0.0f)
    {
        if (juce::approximatelyEqual(std::abs(range.interval - std::floor(range.interval)), 0.0f))
            return 0;

        auto digits = std::abs(juce::roundToInt(range.interval * std::pow(10.0, places)));
        while (digits % 10 == 0 && places > 0)
        {
            --places;
            digits /= 10;
        }
    }
    return places;
}
} // namespace

ZuHostParameter::ZuHostParameter(const juce::ParameterID& parameterID, const juce::String& parameterName,
                                 const juce::NormalisableRange<float>& valueRange, float defaultPlainValue,
                                 const juce::AudioProcessorValueTreeStateParameterAttributes& attributes)
    : RangedAudioParameter(parameterID, parameterName,
                           attributes.getAudioParameterFloatAttributes().getAudioProcessorParameterWithIDAttributes()),
      legalRange(valueRange),
      range(
          valueRange.start, valueRange.end,
          [this](float, float, float proportion) { return legalRange.convertFrom0to1(proportion); },
          [this](float, float, float v) { return legalRange.convertTo0to1(v); },
          [this](float, float, float v) { return std::isfinite(v) ? legalRange.snapToLegalValue(v) : value.load(); }),
      value(defaultPlainValue), defaultValue(valueRange.convertTo0to1(defaultPlainValue)),
      discrete(attributes.getDiscrete()), boolean(attributes.getBoolean()),
      stringFromValue(attributes.getAudioParameterFloatAttributes().getStringFromValueFunction()),
      valueFromString(attributes.getAudioParameterFloatAttributes().getValueFromStringFunction())
{
    jassert(std::isfinite(defaultPlainValue));

    // Hosts count the steps by the interval; controls bound to the
    // parameter read it and the skew.
    range.interval = valueRange.interval;
    range.skew = valueRange.skew;
    range.symmetricSkew = valueRange.symmetricSkew;

    if (stringFromValue == nullptr)
        stringFromValue = [places = decimalPlacesFor(valueRange)](float v, int length)
        {
            const juce::String text(v, places);
            return length > 0 ? text.substring(0, length) : text;
        };

    if (valueFromString == nullptr)
        valueFromString = [](const juce::String& text) { return text.getFloatValue(); };
}

float ZuHostParameter::getValue() const
{
    return convertTo0to1(value.load());
}

void ZuHostParameter::setValue(float newValue)
{
    if (!std::isfinite(newValue))
        return;
    const float plain = convertFrom0to1(newValue);
    if (value.exchange(plain) == plain || onValueChanged == nullptr)
        return;

    // Another thread may set the parameter while this one reports, and its
    // report may end first: report until what was reported is what the
    // parameter holds, so that the last report to end carries the value the
    // parameter keeps. No lock: this runs on the audio thread too. Reported
    // as the value tree state reads it back, through the normalised value.
    for (float reported = plain;;)
    {
        onValueChanged(convertFrom0to1(convertTo0to1(reported)));
        const float now = value.load();
        if (now == reported)
            break;
        reported = now;
    }
}

juce::String ZuHostParameter::getText(float normalisedValue, int maximumStringLength) const
{
    return stringFromValue(convertFrom0to1(normalisedValue), maximumStringLength);
}

float ZuHostParameter::getValueForText(const juce::String& text) const
{
    const float plain = valueFromString(text);
    return std::isfinite(plain) ? convertTo0to1(plain) : getValue();
}
