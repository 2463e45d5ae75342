#include "processor/OstinelProcessor.h"

#include "mutation/Mutate.h"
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
    undoHistory.push ({currentSlot(), text});
}

// A step goes back in the slot it was recorded in, after a change of slot too: the text it gives
// back never lands in another slot over a text that nothing else holds.
void OstinelProcessor::undo()
{
    const juce::ScopedLock lock (messageLock);
    if (auto step = undoHistory.pop())
    {
        const auto slotsOwnText = enterSlot (step->slot);
        setPattern (step->text.value_or (slotsOwnText));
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
    parameter->setValue (parameter->convertTo0to1 (plainValue));
    parameterNews.tell (*parameter);
    parameter->endChangeGesture();
}

// The thirteen parameters and the text change in one step that a save sees before or after; the
// host hears of each parameter that moved afterwards, as the user's gesture.
void OstinelProcessor::applyPreset (const Preset& preset)
{
    const auto settings = plainSettings ({
        {"octave", static_cast<float> (preset.octave)},
        {"velocity", static_cast<float> (preset.velocity)},
        {"gate", preset.gate},
        {"swing", preset.swing},
        {"drift", preset.drift},
        {"driftvary", preset.driftVary ? 1.0f : 0.0f},
        {"cycle", static_cast<float> (preset.cycle)},
        {"scale", static_cast<float> (preset.scale)},
        {"root", static_cast<float> (preset.root)},
        {"snap", static_cast<float> (preset.snap)},
        {"voicing", static_cast<float> (preset.voicing)},
        {"inversion", static_cast<float> (preset.inversion)},
        {"humanise", preset.humanise},
    });
    changeInOneStep (settings, Telling::asGesture, [&] { holdPattern (preset.pattern); });
    // Compiled once the parameters' readers have the preset's values, so with the new key, and
    // the timer need not compile again.
    compileAndPublish (false);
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

    // The clip's settings and text change in one step, as a preset's do; the host hears of the
    // settings that moved afterwards, without a gesture.
    const auto settings = plainSettings ({
        {"cycle", static_cast<float> (imported.cycle)},
        {"velocity", static_cast<float> (imported.velocity)},
        {"gate", 1.0f},
    });
    changeInOneStep (settings, Telling::withoutGesture,
                     [&]
                     {
                         pushUndo (getPattern());
                         holdPattern (imported.text);
                         textVersion.fetch_add (1, std::memory_order_relaxed);
                     });
    compileAndPublish (false);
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
