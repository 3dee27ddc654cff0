// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuParamBase.h"
#include "ZuHostParameter.h"
#include "ZuUnitOps.h"

#include <cmath>

// The parameter state is built with a pointer to undoManager, so the member order in the header
// matters. smoothstepTable samples x*x*(3-2x) at 128 points over 0..1; for example, 0.5 gives
// 0.25*2 = 0.5.
ZuParamBase::ZuParamBase(juce::AudioProcessor& processor)
    : paramState(processor, &undoManager, "ZUMIRABOX", createParameterLayout()),
      smoothstepTable([](float x) { return x * x * (3.0f - 2.0f * x); }, 0.0f, 1.0f, 128)
{
    // Drops anything recorded while the parameter state was being built, so the first undo step is
    // a user's change.
    undoManager.clearUndoHistory();

    for (int k = 0; k < numKinds; ++k)
        kindNames[(size_t) k] = zu::units::nodeStem(k);

    // Four host parameter indices per kind, one for each unit. Kind 3 gives 33 for all four units,
    // and kind 4 gives 35 except for unit 1, which gets 37.
    static constexpr int snapTable[numKinds][4] = {
        {2, 5, 8, 11}, {13, 15, 17, 19}, {22, 25, 28, 31}, {33, 33, 33, 33}, {35, 37, 35, 35}};
    for (int k = 0; k < numKinds; ++k)
        for (int u = 0; u < 4; ++u)
            kindSnapParamIndex[k][u] = snapTable[k][u];

    // The 22 entries fill the std::array exactly. The first 14 are the distinct indices of
    // snapTable.
    unitParamIndexList = {2, 5, 8, 11, 13, 15, 17, 19, 22, 25, 28, 31, 35, 37, 1, 4, 7, 10, 21, 24, 27, 30};
    scaleParamIndexList = {67, 68, 69, 70, 71, 72, 73, 74, 75};

    // Unit ids run from 1 to numUnits. Each key is the unit's prefix followed by "snp".
    for (int id = 1; id <= numUnits; ++id)
        snapParamUnits[zu::units::unitPrefix(id) + "snp"] = id;

    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
    {
        // The dynamic_cast gives null for a parameter that is not a ZuHostParameter. The jassert
        // only catches this in debug builds, which is why followHostParameter and
        // getValueFromValueTree test for null.
        hostParams[(size_t) i] = dynamic_cast<ZuHostParameter*>(paramState.getParameter(paramProfile.getParamID(i)));
        jassert(hostParams[(size_t) i] != nullptr);
    }
}

ZuParamBase::~ZuParamBase() = default;

void ZuParamBase::timerCallback(int) {}

void ZuParamBase::initUnitParams(int, int) {}

juce::AudioProcessorValueTreeStateParameterAttributes
ZuParamBase::hostParameterAttributes(const ZuKern_ParamProfile& profile, int index)
{
    // A parameter is discrete only if the profile lists it as discrete. It is automatable unless
    // the profile lists it as non-automatable.
    return juce::AudioProcessorValueTreeStateParameterAttributes()
        .withDiscrete(profile.getDiscreteList().contains(index))
        .withAutomatable(!profile.getNonAutomatableList().contains(index))
        .withBoolean(false)
        .withLabel({})
        .withCategory(juce::AudioProcessorParameter::genericParameter)
        .withMeta(false)
        .withInverted(false);
}

// All numParams parameters go into one group, each built from its profile entry: ID, name, range
// and default.
juce::AudioProcessorValueTreeState::ParameterLayout ZuParamBase::createParameterLayout()
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup>("global", "Global", " | ");
    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
        group->addChild(std::make_unique<ZuHostParameter>(
            juce::ParameterID(paramProfile.getParamID(i), 1), paramProfile.getParamName(i), paramProfile.getValRange(i),
            paramProfile.getDefVal(i), hostParameterAttributes(paramProfile, i)));

    std::vector<std::unique_ptr<juce::AudioProcessorParameterGroup>> groups;
    groups.push_back(std::move(group));
    return {groups.begin(), groups.end()};
}

void ZuParamBase::makeMyParamState()
{
    // paramIds gets one empty entry per parameter first, so that set(i, id) below writes into an
    // existing slot.
    paramIds.clear();
    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
        paramIds.add({});

    juce::AudioProcessorValueTreeState::ParameterLayout discarded;
    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
    {
        const auto id = paramProfile.getParamID(i);
        discarded.add(std::make_unique<juce::AudioProcessorParameterGroup>("global", "Global", " | "));
        followHostParameter(i);
        paramIds.set(i, id);
        // Reports each default value through parameterChanged, so whatever it drives starts from
        // the defaults.
        parameterChanged(id, paramProfile.getDefVal(i));
    }
    paramState.state = juce::ValueTree("ZUMIRA8");
}

void ZuParamBase::followHostParameter(int index)
{
    if (auto* param = hostParams[(size_t) index])
        param->onValueChanged = [this, id = paramProfile.getParamID(index)](float plain)
        { parameterChanged(id, plain); };
}

// Turns the parameter's normalised value back into a plain value. An index outside 0..numParams-1,
// or a null parameter, leaves value as it was.
void ZuParamBase::getValueFromValueTree(float& value, int index)
{
    // The parameter itself, not the value tree state's copy, which follows it
    // only once its listeners hear of a change.
    if (index >= 0 && index < ZuKern_ParamProfile::numParams)
        if (auto* param = hostParams[(size_t) index])
            value = param->convertFrom0to1(param->getValue());
}

void ZuParamBase::setValueToValueTree(int index, float plainValue)
{
    // The host hears every value set here as automation: one that is no
    // number changes nothing and is never announced.
    if (!std::isfinite(plainValue))
        return;
    // The plain value is normalised with the parameter's own range before the host is told.
    if (auto* param = paramState.getParameter(paramIds[index]))
        param->setValueNotifyingHost(param->convertTo0to1(plainValue));
}

void ZuParamBase::getRawValueFromValueTree(float& value, int index)
{
    if (auto* param = paramState.getParameter(paramIds[index]))
    {
        // Reads the state's stored value as text and parses it as a float. That plain number is
        // then normalised, so value ends in 0..1.
        const auto plain = paramState.getParameterAsValue(paramIds[index]).getValue().toString().getFloatValue();
        value = param->convertTo0to1(plain);
    }
}

// Gives the parameter's normalised default, or 0 when no parameter has that ID.
float ZuParamBase::getParamInitialValue(int index)
{
    if (auto* param = paramState.getParameter(paramIds[index]))
        return param->getDefaultValue();
    return 0.0f;
}

void ZuParamBase::setUiStateToValueTree(juce::String name, int value)
{
    // Writes with no undo manager, so UI state never becomes an undo step.
    paramState.state.setProperty(name, value, nullptr);
}

void ZuParamBase::initializeAllParamValues()
{
    // The lock is held across all three steps, in order: host defaults, then each unit's own
    // setup, then the tree defaults.
    const juce::ScopedLock sl(resetLock);

    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
        setValueToValueTree(i, paramProfile.getDefVal(i));

    for (int id = 1; id <= numUnits; ++id)
        initUnitParams(zu::units::kindOf(id), zu::units::indexOf(id));

    zu::unitops::resetParamTreeDefaults(paramTree);
}

void ZuParamBase::syncValueTreeNotifyListeners(const juce::ValueTree& source, juce::ValueTree& destination)
{
    zu::unitops::syncTrees(source, destination);
}

void ZuParamBase::initModUnit(juce::ValueTree& unitModTree, int kindIndex, int unitIndex)
{
    zu::unitops::initModUnit(unitModTree, kindIndex, unitIndex);
}

void ZuParamBase::updateSeqSnapVt(int kindIndex, int unitIndex, int snapshot)
{
    zu::unitops::updateSeqSnapVt(paramTree, snapTree, kindIndex, unitIndex, snapshot);
}

void ZuParamBase::loadSeqSnapVt(int kindIndex, int unitIndex, int snapshot)
{
    zu::unitops::loadSeqSnapVt(paramTree, snapTree, kindIndex, unitIndex, snapshot);
}

void ZuParamBase::copyPasteVtBtwSeqUnits(int, int, juce::ValueTree& source, juce::ValueTree& destination,
                                         juce::String prefix)
{
    zu::unitops::copyPasteVtBtwSeqUnits(source, destination, prefix);
}

// Example: "1.2.3" gives 1 + 0.2 + 3*10^-2 = 1.23. "1.12" gives 1 + 12*10^-3 = 1.012, since the
// last token is scaled by its length plus one.
double ZuParamBase::getVersionFromString(const juce::String& version)
{
    juce::StringArray tokens;
    tokens.addTokens(version, ".", "\"");

    // Text that is no number reads as 0, and anything non-finite as well: a
    // damaged version must read as "too old", never as a huge or NaN version.
    auto value = [](const juce::String& token)
    {
        const double v = token.getDoubleValue();
        return std::isfinite(v) ? v : 0.0;
    };
    auto fraction = [&](const juce::String& token)
    { return value(token) * std::pow(10.0, -(double) (std::max(token.length(), 1) + 1)); };

    double result = 1.0;
    if (tokens.size() == 3)
        result = value(tokens[0]) + value(tokens[1]) * 0.1 + fraction(tokens[2]);
    else if (tokens.size() == 2)
        result = value(tokens[0]) + fraction(tokens[1]);

    return std::isfinite(result) ? result : 0.0;
}

void ZuParamBase::setNewTransaction()
{
    // Starts a new transaction, so the changes that follow undo together as one step.
    undoManager.beginNewTransaction();
}

bool ZuParamBase::isUndoReady()
{
    return undoManager.canUndo();
}

bool ZuParamBase::isRedoReady()
{
    return undoManager.canRedo();
}

void ZuParamBase::undo()
{
    // Asking first makes undo with an empty history do nothing.
    if (undoManager.canUndo())
        undoManager.undo();
}

void ZuParamBase::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}
