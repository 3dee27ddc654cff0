// SPDX-License-Identifier: GPL-3.0-or-later
// The empty JUCE instrument with as many host parameters as the plug-in has,
// so that the automation benchmark can show what JUCE's parameters and VST2
// wrapper cost under the same host calls, with nothing of ours behind them.

#include "BareProcessor.h"

namespace
{
class ParamsProcessor : public BareProcessor
{
public:
    ParamsProcessor()
    {
        for (int i = 0; i < 100; ++i)
            addParameter(new juce::AudioParameterFloat(juce::ParameterID("p" + juce::String(i), 1),
                                                       "Param " + juce::String(i), 0.0f, 1.0f, 0.0f));
    }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ParamsProcessor();
}
