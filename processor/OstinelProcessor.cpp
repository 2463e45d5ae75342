#include "processor/OstinelProcessor.h"

#include "processor/ParameterChildren.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/PresetStore.h"
#include "processor/SavedParameterValues.h"
#include "vocabulary/JsonNumbers.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

#include <cmath>
#include <cstdlib>

namespace
{
const char* const defaultPattern = "// change Key or Scale and this whole line moves with it\n"
                                   "0 ~ 2 [4 2] ~ 2 4 ~";

const juce::Identifier stateType ("STATE");

// Room for the MIDI of several seconds of blocks, for a sending thread that falls behind.
constexpr size_t outgoingMessages = 4096;

// The framework's tree keeps an attribute written twice as two properties, reads the first and
// saves the last; only the first is kept, so that what plays is what the next save holds.
void keepFirstOfEachProperty (juce::ValueTree tree)
{
    juce::NamedValueSet first;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! first.contains (name))
            first.set (name, tree.getProperty (name));

    if (first.size() != tree.getNumProperties())
    {
        tree.removeAllProperties (nullptr);
        for (const auto& property : first)
            tree.setProperty (property.name, property.value, nullptr);
    }

    for (auto child : tree)
        keepFirstOfEachProperty (child);
}

// The framework's XML reader runs past the end of text that is not UTF-8, or that ends inside a
// hexadecimal character reference, and loops for ever on a processing instruction followed by text
// inside an element; no saved state of ours holds any of them (its references are decimal), only
// the declaration at its start. The text checked is the one the framework reads: as long as
// the block's header says, within the block, so a header that cuts a character in two is caught.
// Characters are read as that reader reads them.
bool isSafeForTheXmlReader (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return false;
    const auto* text = static_cast<const char*> (data) + 8;
    const auto length = juce::jmin (sizeInBytes - 8, static_cast<int> (juce::ByteOrder::littleEndianInt (text - 4)));
    if (length <= 0 || ! juce::CharPointer_UTF8::isValidString (text, length))
        return false;

    const auto decoded = juce::String::fromUTF8 (text, length);
    bool onlyBlanksSoFar = true;
    bool beforeWasFirst = false; // the character before was the first that is not a blank
    juce::juce_wchar before = 0;
    for (auto reader = decoded.getCharPointer();;)
    {
        const auto c = reader.getAndAdvance();
        if (c == 0)
            return true;
        if (before == '<' && c == '?' && ! beforeWasFirst)
            return false;
        // The reader steps over whatever stops a reference's hexadecimal digits, even the end.
        if (c == '&' && reader[0] == '#' && (reader[1] == 'x' || reader[1] == 'X'))
        {
            auto digit = reader + 2;
            while (juce::CharacterFunctions::getHexDigitValue (*digit) >= 0)
                ++digit;
            if (*digit != ';')
                return false;
        }

        const bool blank = juce::CharacterFunctions::isWhitespace (c);
        beforeWasFirst = onlyBlanksSoFar && ! blank;
        onlyBlanksSoFar = onlyBlanksSoFar && blank;
        before = c;
    }
}

// A value that is not a number, or one the reader cannot take safely, would reach every reader.
bool isUnreadableValue (const juce::var& value)
{
    return ostinel::hasExponentTooLongForTheReader (value.toString()) || std::isnan (static_cast<double> (value));
}

// The tree a saved state block holds, as the loader takes it; an invalid tree when the block
// holds no state of ours.
juce::ValueTree savedStateTree (const void* data, int sizeInBytes)
{
    if (! isSafeForTheXmlReader (data, sizeInBytes))
        return {};
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return {};

    auto saved = juce::ValueTree::fromXml (*xml);
    keepFirstOfEachProperty (saved);
    // Such a parameter takes its default.
    for (auto child : saved)
        if (child.hasProperty ("value") && isUnreadableValue (child.getProperty ("value")))
            child.removeProperty ("value", nullptr);
    return saved;
}
} // namespace

OstinelProcessor::OstinelProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, stateType, createLayout()),
      stateProperties (stateType),
      values (parameters),
      parameterNews (getParameters().size())
{
    if (std::getenv ("OSTINEL_TRACE_EVOLVE") != nullptr)
        setPlainValueNotifyingHost (parameters, "evolve", 1.0f);

    std::fill (std::begin (sentNote), std::end (sentNote), -1);
    std::fill (std::begin (sentChannel), std::end (sentChannel), 0);

    if (wrapperType == wrapperType_Standalone)
    {
        setPlainValueNotifyingHost (parameters, "audition", 1.0f);
        outgoing = std::make_unique<MidiHandOver> (outgoingMessages);
    }

    if (! stateProperties.hasProperty ("pattern"))
    {
        stateProperties.setProperty ("pattern", defaultPattern, nullptr);
        stateProperties.setProperty ("firstrun", true, nullptr);
    }

    compileAndPublish (true);
    presets = loadUserPresets();
    startTimer (25);
}

OstinelProcessor::~OstinelProcessor()
{
    stopTimer();
    player.collectRetired();
    if (clipFolder != juce::File())
        clipFolder.deleteRecursively();
}

juce::AudioProcessorValueTreeState::ParameterLayout OstinelProcessor::createLayout()
{
    const auto& vocabulary = ostinel::Vocabulary::instance();
    return makeParameterLayout (
        { vocabulary.grooveNames(), vocabulary.scaleNames(), ostinel::voicingNames(), AuditionSynth::toneNames() });
}

bool OstinelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono()
           || output == juce::AudioChannelSet::disabled();
}

juce::AudioProcessorParameter* OstinelProcessor::getBypassParameter() const
{
    return parameters.getParameter ("bypass");
}

void OstinelProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const juce::ScopedLock lock (messageLock);
    auto state = parameters.copyState();
    state.copyPropertiesFrom (stateProperties, nullptr);
    writeOwnParameterValues (parameters, state);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void OstinelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes);
}

bool OstinelProcessor::loadState (const void* data, int sizeInBytes)
{
    const auto saved = savedStateTree (data, sizeInBytes);
    if (! saved.isValid())
        return false;
    applyState (saved);
    return true;
}

void OstinelProcessor::applyState (const juce::ValueTree& saved)
{
    bool hasAudition = false;
    for (const auto child : saved)
        hasAudition = hasAudition || child.getProperty ("id").toString() == "audition";
    keepOnlyParameterChildren (parameters, saved);

    auto loaded = savedParameterValues (parameters, saved);
    if (! hasAudition && wrapperType == wrapperType_Standalone)
        for (auto& [parameter, value] : loaded)
            if (parameter->getParameterID() == "audition")
                value = 1.0f;

    // The whole state changes in one step, so that a save sees it before the load or after it,
    // and an open editor reads the loaded text together with its version. The parameters' tree
    // is not replaced: the framework, connecting its parameters to a new tree, tells the host of
    // every value that automation moved meanwhile, and a host that saves on another thread while
    // it handles the news would wait for this one for ever.
    changeInOneStep (loaded, Telling::withoutGesture,
                     [&]
                     {
                         // Emptied first, so that the properties keep the order they were saved in.
                         stateProperties.removeAllProperties (nullptr);
                         stateProperties.copyPropertiesFrom (saved, nullptr);
                         // Evolve stays akin to the loaded text, and an evolution scheduled for the
                         // text it replaced is not committed over it, nor taken by the player.
                         evolveAnchor.set ({});
                         dropEvolution();
                         // An open editor takes the loaded text instead of handing its own back over it.
                         textVersion.fetch_add (1, std::memory_order_relaxed);
                     });

    // Compiled once the parameters' readers have their values, with the key the state holds.
    compileAndPublishLoaded();
}

OstinelProcessor::ParameterSettings OstinelProcessor::plainSettings (
    std::initializer_list<std::pair<const char*, float>> plainValues) const
{
    ParameterSettings settings;
    for (const auto& [id, plainValue] : plainValues)
        if (auto* parameter = parameters.getParameter (id))
            settings.emplace_back (parameter, parameter->convertTo0to1 (plainValue));
    return settings;
}

void OstinelProcessor::changeInOneStep (const ParameterSettings& settings, Telling telling,
                                        const std::function<void()>& alsoUnderLock)
{
    std::vector<juce::RangedAudioParameter*> moved;
    {
        const juce::ScopedLock lock (messageLock);
        for (const auto& [parameter, value] : settings)
        {
            const auto before = parameter->getValue();
            parameter->setValue (value);
            // A value that reads back as it was (a float's round trip through its range) moved nothing.
            if (parameter->getValue() != before)
                moved.push_back (parameter);
        }
        alsoUnderLock();
    }

    for (auto* parameter : moved)
    {
        if (telling == Telling::asGesture)
            parameter->beginChangeGesture();
        parameterNews.tell (*parameter);
        if (telling == Telling::asGesture)
            parameter->endChangeGesture();
    }
}

void OstinelProcessor::resetToDefaultState()
{
    // Built as a saved state so that the loader's own rules apply: every parameter at its
    // default, the default pattern, and nothing else the user had.
    juce::ValueTree state (stateType);
    state.setProperty ("pattern", defaultPattern, nullptr);
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            // Left out, audition takes the standalone's own default.
            if (ranged->getParameterID() == "audition" && wrapperType == wrapperType_Standalone)
                continue;
            juce::ValueTree entry ("PARAM");
            entry.setProperty ("id", ranged->getParameterID(), nullptr);
            entry.setProperty ("value", ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
            state.appendChild (entry, nullptr);
        }

    juce::MemoryBlock block;
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, block);
    setStateInformation (block.getData(), (int) block.getSize());
}

juce::RangedAudioParameter* OstinelProcessor::parameter (const juce::String& id) const
{
    return parameters.getParameter (id);
}

bool OstinelProcessor::takeFirstRunMark()
{
    const juce::ScopedLock lock (messageLock);
    if (! static_cast<bool> (stateProperties.getProperty ("firstrun", false)))
        return false;
    stateProperties.removeProperty ("firstrun", nullptr);
    return true;
}

PlayState OstinelProcessor::playState() const noexcept
{
    return { player.cycle.load (std::memory_order_relaxed), player.phase.load (std::memory_order_relaxed),
             player.sounding.load (std::memory_order_relaxed) };
}

float OstinelProcessor::auditionPeak() const noexcept
{
    return auditionSynth.peak.load (std::memory_order_relaxed);
}

ostinel::Reading OstinelProcessor::currentReading() const
{
    return { ParameterValues::integer (values.scale),  ParameterValues::integer (values.root),
             ParameterValues::integer (values.octave), ParameterValues::integer (values.snap),
             ParameterValues::integer (values.voicing), ParameterValues::integer (values.inversion) };
}

juce::String OstinelProcessor::getPattern() const
{
    const juce::ScopedLock lock (messageLock);
    return stateProperties.getProperty ("pattern").toString();
}

quillmere::GrooveTemplate OstinelProcessor::currentGroove() const
{
    return ostinel::Vocabulary::instance().groove (ParameterValues::integer (values.groove));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OstinelProcessor();
}
