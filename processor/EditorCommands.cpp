#include "processor/OstinelProcessor.h"

#include "mutation/Mutate.h"
#include "processor/ParameterWrites.h"
#include "processor/PresetStore.h"
#include "vocabulary/Vocabulary.h"

namespace
{
constexpr int intentCount = 16;
constexpr size_t grooveCheckEvents = 1024;
// Below this swing the groove is effectively off, and there is nothing to report.
constexpr double grooveOffSwing = 0.02;
} // namespace

int OstinelProcessor::mutateIntent() const
{
    const juce::ScopedLock lock (messageLock);
    return juce::jlimit (0, intentCount - 1, static_cast<int> (stateProperties.getProperty ("mutateIntent", 0)));
}

void OstinelProcessor::setMutateIntent (int intent)
{
    const juce::ScopedLock lock (messageLock);
    stateProperties.setProperty ("mutateIntent", intent, nullptr);
}

bool OstinelProcessor::mutate (int intent)
{
    const juce::ScopedLock lock (messageLock);
    const auto text = getPattern();
    const auto options = ostinel::Vocabulary::instance().mutateOptions (currentReading());
    const auto seed = static_cast<uint32_t> (random.nextInt());
    const auto candidate = juce::String::fromUTF8 (
        quillmere::mutate (text.toStdString(), seed, juce::jlimit (0, intentCount - 1, intent), options).c_str());

    if (candidate == text)
        return false;

    pushUndo (text);
    setPattern (candidate);
    textVersion.fetch_add (1, std::memory_order_relaxed);
    return true;
}

void OstinelProcessor::pushUndo (const juce::String& text)
{
    const juce::ScopedLock lock (messageLock);
    undoHistory.push (text);
}

void OstinelProcessor::undo()
{
    const juce::ScopedLock lock (messageLock);
    if (const auto text = undoHistory.pop())
    {
        setPattern (*text);
        textVersion.fetch_add (1, std::memory_order_relaxed);
    }
}

bool OstinelProcessor::canUndo() const
{
    const juce::ScopedLock lock (messageLock);
    return ! undoHistory.isEmpty();
}

void OstinelProcessor::setPlainParameterValue (const char* id, float plainValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}

// The parameters are set without the lock, which setPattern takes: a host told of them may save
// the state on another thread and wait for it.
void OstinelProcessor::applyPreset (const Preset& preset)
{
    setPlainParameterValue ("octave", static_cast<float> (preset.octave));
    setPlainParameterValue ("velocity", static_cast<float> (preset.velocity));
    setPlainParameterValue ("gate", preset.gate);
    setPlainParameterValue ("swing", preset.swing);
    setPlainParameterValue ("drift", preset.drift);
    setPlainParameterValue ("driftvary", preset.driftVary ? 1.0f : 0.0f);
    setPlainParameterValue ("cycle", static_cast<float> (preset.cycle));
    setPlainParameterValue ("scale", static_cast<float> (preset.scale));
    setPlainParameterValue ("root", static_cast<float> (preset.root));
    setPlainParameterValue ("snap", static_cast<float> (preset.snap));
    setPlainParameterValue ("voicing", static_cast<float> (preset.voicing));
    setPlainParameterValue ("inversion", static_cast<float> (preset.inversion));
    setPlainParameterValue ("humanise", preset.humanise);
    // Compiled with the new key, so the timer need not compile again.
    setPattern (preset.pattern);
}

Preset OstinelProcessor::currentAsPreset (const juce::String& name) const
{
    Preset preset;
    preset.category = "User";
    preset.name = name;
    preset.pattern = getPattern();
    preset.octave = ParameterValues::integer (values.octave);
    preset.velocity = ParameterValues::integer (values.velocity);
    preset.gate = ParameterValues::plain (values.gate);
    preset.swing = ParameterValues::plain (values.swing);
    preset.drift = ParameterValues::plain (values.drift);
    preset.cycle = ParameterValues::integer (values.cycle);
    preset.scale = ParameterValues::integer (values.scale);
    preset.root = ParameterValues::integer (values.root);
    preset.snap = ParameterValues::integer (values.snap);
    preset.voicing = ParameterValues::integer (values.voicing);
    preset.inversion = ParameterValues::integer (values.inversion);
    preset.humanise = ParameterValues::plain (values.humanise);
    preset.driftVary = ParameterValues::flag (values.driftvary);
    preset.user = true;
    return preset;
}

void OstinelProcessor::reloadUserPresets()
{
    auto loaded = loadUserPresets();
    const juce::ScopedLock lock (messageLock);
    presets = std::move (loaded);
}

std::vector<Preset> OstinelProcessor::userPresets() const
{
    const juce::ScopedLock lock (messageLock);
    return presets;
}

void OstinelProcessor::applyImported (const Imported& imported)
{
    if (imported.text.trim().isEmpty())
        return;

    // Set before the lock is taken, as a host told of them may save the state and wait for it.
    setPlainValueNotifyingHost (parameters, "cycle", static_cast<float> (imported.cycle));
    setPlainValueNotifyingHost (parameters, "velocity", static_cast<float> (imported.velocity));
    setPlainValueNotifyingHost (parameters, "gate", 1.0f);

    const juce::ScopedLock lock (messageLock);
    pushUndo (getPattern());
    setPattern (imported.text);
    textVersion.fetch_add (1, std::memory_order_relaxed);
}

FeelSnapshot OstinelProcessor::feelSnapshot() const
{
    return {ParameterValues::plain (values.swing),    ParameterValues::plain (values.drift),
            ParameterValues::plain (values.gate),     ParameterValues::flag (values.driftvary),
            ParameterValues::plain (values.humanise), ParameterValues::integer (values.groove)};
}

bool OstinelProcessor::grooveAffectsCycle() const
{
    const double swing = ParameterValues::plain (values.swing);
    if (swing <= grooveOffSwing)
        return true;

    const auto cycle = player.cycle.load();
    quillmere::EventList straight (grooveCheckEvents);
    renderCycle (cycle, straight);
    auto grooved = straight;
    grooved.applyGroove (cycle, currentGroove(), swing, 0.0, false);

    if (straight.count != grooved.count)
        return true;
    for (size_t i = 0; i < straight.count; ++i)
        if (std::abs (straight[i].start - grooved[i].start) > 1e-9 ||
            std::abs (straight[i].level - grooved[i].level) > 1e-9)
            return true;
    return false;
}
