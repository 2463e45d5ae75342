#include "ProcessorFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <thread>

namespace ostinel::test
{
namespace
{
using SavedStateTest = ProcessorFixture;

const char* const propertyKeys[] = { "pattern", "slot", "slot0", "slot3", "slot7", "chain", "mutateIntent", "firstrun" };

juce::MemoryBlock saveState (OstinelProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

uint32_t readUint32 (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

void writeUint32 (juce::MemoryBlock& block, size_t offset, uint32_t value)
{
    const auto little = juce::ByteOrder::swapIfBigEndian (value);
    std::memcpy (static_cast<char*> (block.getData()) + offset, &little, 4);
}

// A state block as a host stores it, around XML text written by hand.
juce::MemoryBlock stateBlockOf (const juce::String& xml)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (xml.getNumBytesAsUTF8()));
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}

std::map<juce::String, float> parameterValues (OstinelProcessor& processor)
{
    std::map<juce::String, float> result;
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            result[withId->paramID] = processor.parameters.getRawParameterValue (withId->paramID)->load();
    return result;
}

TEST_F (SavedStateTest, FreshInstanceHoldsTheDefaultPatternAndTheFirstRunMark)
{
    EXPECT_EQ (processor->getPattern(),
               "// change Key or Scale and this whole line moves with it\n0 ~ 2 [4 2] ~ 2 4 ~");
    EXPECT_TRUE (static_cast<bool> (processor->stateProperties.getProperty ("firstrun")));
    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
    ASSERT_NE (processor->compileSnapshot().current, nullptr);
    EXPECT_FALSE (processor->compileSnapshot().current->isEmpty());
}

TEST_F (SavedStateTest, BlockHasTheBinaryXmlLayout)
{
    const auto block = saveState (*processor);
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (readUint32 (block, 0), 0x21324356u);
    EXPECT_EQ (readUint32 (block, 4), block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const juce::String xml (juce::CharPointer_UTF8 (static_cast<const char*> (block.getData()) + 8));
    EXPECT_TRUE (xml.startsWith ("<?xml"));
    EXPECT_FALSE (xml.containsChar ('\n'));
    const auto parsed = juce::parseXML (xml);
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->hasTagName ("STATE"));
    EXPECT_EQ (parsed->getNumChildElements(), 24);
}

TEST_F (SavedStateTest, RestoresExactlyInAnotherInstance)
{
    setParameter ("octave", 5.0f);
    setParameter ("gate", 0.8f);
    setParameter ("scale", 3.0f);
    setParameter ("tempo", 96.5f);
    setParameter ("audition", 1.0f);
    processor->setPattern ("c3 e3 g3");
    auto& state = processor->stateProperties;
    state.setProperty ("slot", 3, nullptr);
    state.setProperty ("slot0", "bd sn", nullptr);
    state.setProperty ("slot7", juce::String::fromUTF8 ("// caf\xc3\xa9\nx*4"), nullptr);
    state.setProperty ("chain", "1 2 4", nullptr);
    state.setProperty ("mutateIntent", 9, nullptr);

    const auto block = saveState (*processor);
    OstinelProcessor restored;
    restored.stateProperties.removeProperty ("firstrun", nullptr);
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (parameterValues (restored), parameterValues (*processor));
    for (auto* key : propertyKeys)
        EXPECT_EQ (restored.stateProperties.getProperty (key), state.getProperty (key)) << key;
    EXPECT_TRUE (saveState (restored) == block);
    ASSERT_NE (restored.compileSnapshot().current, nullptr);
    EXPECT_FALSE (restored.compileSnapshot().current->isEmpty());
}

TEST_F (SavedStateTest, EveryParameterReturnsToTheValueTheHostSaved)
{
    // A host may leave an on/off parameter anywhere between 0 and 1; it reads back what it saved.
    struct Case
    {
        const char* id;
        float saved, changed;
    };
    const Case cases[] = {
        { "driftvary", 0.37f, 0.9f }, { "driftvary", 0.0f, 0.37f }, { "audition", 0.62f, 1.0f },
        { "audition", 1.0f, 0.55f },  { "bypass", 0.2f, 0.0f },     { "bypass", 0.49f, 0.51f },
        { "swing", 0.25f, 0.75f },    { "octave", 0.625f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " saved at " + juce::String (c.saved));
        auto* parameter = processor->parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (c.saved);
        const auto saved = saveState (*processor);

        parameter->setValueNotifyingHost (c.changed);
        processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_EQ (parameter->getValue(), c.saved);
        EXPECT_EQ (ParameterValues::flag (processor->parameters.getRawParameterValue (c.id)), c.saved > 0.5f);

        OstinelProcessor other;
        other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_EQ (other.parameters.getParameter (c.id)->getValue(), c.saved);
    }
}

TEST_F (SavedStateTest, LoadedStateReplacesTheWholeTree)
{
    OstinelProcessor source;
    source.stateProperties.removeProperty ("firstrun", nullptr);
    source.stateProperties.removeProperty ("pattern", nullptr);
    const auto block = saveState (source);

    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_FALSE (processor->stateProperties.hasProperty ("firstrun"));
    EXPECT_FALSE (processor->stateProperties.hasProperty ("pattern"));
    ASSERT_NE (processor->compileSnapshot().current, nullptr);
    EXPECT_TRUE (processor->compileSnapshot().current->isEmpty());
}

TEST_F (SavedStateTest, InvalidBlocksChangeNothing)
{
    processor->setPattern ("c3 e3");
    setParameter ("octave", 6.0f);
    const auto before = saveState (*processor);
    const auto currentBefore = processor->compileSnapshot().current;

    const auto valid = saveState (*processor);
    auto wrongMagic = valid;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto zeroLength = valid;
    writeUint32 (zeroLength, 4, 0);
    auto topBitLength = valid;
    writeUint32 (topBitLength, 4, 0x80000010u);

    juce::MemoryBlock otherRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OTHER"), otherRoot);

    // Bytes that are not UTF-8 inside an attribute would send the framework's reader past the end.
    auto notUtf8 = valid;
    auto* const bytes = static_cast<char*> (notUtf8.getData());
    auto* const end = bytes + notUtf8.getSize();
    const std::string_view pattern = "c3 e3";
    auto* const patternAt = std::search (bytes, end, pattern.begin(), pattern.end());
    ASSERT_NE (patternAt, end);
    std::fill (patternAt, patternAt + pattern.size(), '\xff');

    // A length that ends the text inside a character leaves its first byte, from which the
    // framework's reader steps past the end.
    auto cutCharacter = stateBlockOf (juce::String::fromUTF8 ("<STATE pattern=\"x \xe2\x82\xac\"/>"));
    writeUint32 (cutCharacter, 4, static_cast<uint32_t> (std::string_view ("<STATE pattern=\"x \xe2").size()));

    // The reader steps over whatever ends a hexadecimal reference's digits, the text's end too.
    const auto referenceAtTheEnd = stateBlockOf ("<STATE pattern=\"x\">&#x41");

    // A processing instruction followed by text inside an element sends the framework's reader
    // round for ever.
    const auto instructionInside = stateBlockOf ("<STATE pattern=\"x\"><?x?>text</STATE>");

    juce::MemoryBlock garbledXml;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("STATE"), garbledXml);
    static_cast<char*> (garbledXml.getData())[8] = '#';

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "length with its top bit set", topBitLength },
        { "root other than STATE", otherRoot },
        { "XML that does not parse", garbledXml },
        { "text that is not UTF-8", notUtf8 },
        { "a length that cuts a character in two", cutCharacter },
        { "a hexadecimal reference at the end", referenceAtTheEnd },
        { "a processing instruction inside the state", instructionInside },
    };

    processor->setStateInformation (nullptr, 0);
    EXPECT_FALSE (processor->loadState (nullptr, 0));
    for (const auto& [name, block] : cases)
    {
        processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // The standalone's Load state says why nothing changed.
        EXPECT_FALSE (processor->loadState (block.getData(), static_cast<int> (block.getSize()))) << name;
    }

    EXPECT_TRUE (saveState (*processor) == before);
    EXPECT_EQ (processor->compileSnapshot().current, currentBefore);
    EXPECT_TRUE (processor->loadState (valid.getData(), static_cast<int> (valid.getSize())));
}

// A hand-edited or damaged state may name an attribute twice; the playing value and the next save
// must agree on which one counts, or the save would not give back what played.
TEST_F (SavedStateTest, AValueWrittenTwicePlaysAndSavesAsOne)
{
    const auto block = stateBlockOf ("<STATE pattern=\"x\"><PARAM id=\"velocity\" value=\"99\" value=\"20\"/>"
                                     "<PARAM id=\"swing\" value=\"nan\" value=\"0.25\"/></STATE>");

    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    const auto played = parameterValues (*processor);

    OstinelProcessor other;
    const auto saved = saveState (*processor);
    other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (parameterValues (other), played);
    EXPECT_EQ (played.at ("velocity"), 99.0f) << "the first value counts";
    EXPECT_EQ (played.at ("swing"), 0.0f) << "the first value is not a number, so the default";
}

// The framework ties a parameter to the last child with its ID, whatever that child's tag; only
// "PARAM" children count, so that what plays is what the next save holds and loads back.
TEST_F (SavedStateTest, ChildrenBesideTheParametersLoadSaveAndLoadAsTheyPlayed)
{
    struct Case
    {
        const char* name;
        const char* children;
        const char* id;
        float plays;
    };
    const Case cases[] = {
        { "another tag after a parameter", R"(<PARAM id="channel" value="2"/><X id="channel"/>)", "channel", 2.0f },
        { "another tag after an empty value", R"(<PARAM id="tempo" value=""/><k id="tempo"/>)", "tempo", 40.0f },
        { "another tag with a value of its own", R"(<PARAM id="sync" value="1"/><k id="sync" value="0"/>)", "sync", 1.0f },
        { "other tags on both sides", R"(<X id="scale" value="2"/><PARAM id="scale" value="3"/><Y id="scale"/>)", "scale", 3.0f },
        { "a parameter without an ID", R"(<PARAM value="5"/><PARAM id="octave" value="4"/>)", "octave", 4.0f },
        { "a parameter of an unknown ID", R"(<PARAM id="octave" value="6"/><PARAM id="octav" value="2"/>)", "octave", 6.0f },
        { "one ID twice", R"(<PARAM id="octave" value="2"/><PARAM id="octave" value="6"/>)", "octave", 6.0f },
        { "a parameter inside a parameter", R"(<PARAM id="gate" value="0.25"><PARAM id="gate" value="0.75"/></PARAM>)", "gate", 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart();
        const auto block = stateBlockOf (juce::String (R"(<STATE pattern="x">)") + c.children + "</STATE>");
        processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        const auto played = parameterValues (*processor);
        EXPECT_FLOAT_EQ (played.at (c.id), c.plays);

        const auto saved = saveState (*processor);
        OstinelProcessor other;
        other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_EQ (parameterValues (other), played);
        EXPECT_TRUE (saveState (other) == saved);
        EXPECT_EQ (other.getPattern(), "x");
    }
}

TEST_F (SavedStateTest, ValuesThatAreNotNumbersTakeTheirDefaults)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };
    const Case cases[] = {
        { "swing", "nan", 0.0f },  { "gate", "NaN", 0.5f },   { "tempo", "-nan", 120.0f },
        { "volume", "nan", -6.0f }, { "octave", "5", 5.0f },  { "drift", "inf", 1.0f },
        // Exponents the number reader would overflow on; leading zeros add nothing.
        { "velocity", "1e99999999999", 100.0f }, { "drumchannel", "2e-99999999999", 10.0f },
        { "humanise", "5E-0000000000001", 0.5f }, { "inversion", "1e+0000000000", 1.0f },
    };

    auto xml = processor->parameters.copyState().createXml();
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("pattern", "c3 e3");
    for (auto* child : xml->getChildIterator())
        for (const auto& c : cases)
            if (child->getStringAttribute ("id") == c.id)
                child->setAttribute ("value", c.text);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    setParameter ("swing", 0.7f);
    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (processor->getPattern(), "c3 e3");
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue (c.id)->load(), c.expected) << c.id << " " << c.text;
}

TEST_F (SavedStateTest, LengthFieldBeyondTheBlockParsesWhatIsThere)
{
    processor->setPattern ("c3 e3");
    auto block = saveState (*processor);
    writeUint32 (block, 4, static_cast<uint32_t> (block.getSize() + 100));

    OstinelProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (restored.getPattern(), "c3 e3");
}

TEST_F (SavedStateTest, StandaloneStateWithoutAuditionLoadsWithAuditionOn)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    OstinelProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_FALSE (standalone.isMidiEffect());
    EXPECT_TRUE (processor->isMidiEffect());
    EXPECT_FLOAT_EQ (standalone.parameters.getRawParameterValue ("audition")->load(), 1.0f);

    auto xml = processor->parameters.copyState().createXml();
    ASSERT_NE (xml, nullptr);
    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == "audition")
        {
            xml->removeChildElement (child, true);
            break;
        }
    juce::MemoryBlock withoutAudition;
    juce::AudioProcessor::copyXmlToBinary (*xml, withoutAudition);

    setParameterOf (standalone, "audition", 0.0f);
    standalone.setStateInformation (withoutAudition.getData(), static_cast<int> (withoutAudition.getSize()));
    EXPECT_FLOAT_EQ (standalone.parameters.getRawParameterValue ("audition")->load(), 1.0f);

    processor->setStateInformation (withoutAudition.getData(), static_cast<int> (withoutAudition.getSize()));
    EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue ("audition")->load(), 0.0f);
}

TEST_F (SavedStateTest, HostThreadSavesAndLoadsWhileTheMessageThreadEdits)
{
    processor->setPattern ("c3 e3");
    const auto loaded = saveState (*processor);

    std::thread host ([&] {
        for (int i = 0; i < 300; ++i)
        {
            const auto saved = saveState (*processor);
            processor->setStateInformation (i % 2 == 0 ? loaded.getData() : saved.getData(),
                                            static_cast<int> (i % 2 == 0 ? loaded.getSize() : saved.getSize()));
        }
    });

    const char* const texts[] = { "bd sn", "0 2 4", "c3'maj e3", "[x x, hh*4]" };
    for (int i = 0; i < 300; ++i)
    {
        processor->setPattern (texts[i % 4]);
        quillmere::EventList out (64);
        processor->renderCycle (i, out);
        process();
    }
    host.join();

    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
    ASSERT_NE (processor->compileSnapshot().current, nullptr);
}

// Automation moves parameters on a host's threads whenever it likes; this thread's flag tells
// the host below its own automation from the processor's news.
thread_local bool automating = false;

void automate (juce::RangedAudioParameter& parameter, float normalised)
{
    const juce::ScopedValueSetter<bool> during (automating, true);
    parameter.setValueNotifyingHost (normalised);
}

// A host that, told of a parameter change, saves the state on another of its threads and waits
// for that save. A processor that notifies the host while holding the lock the save takes would
// deadlock; the wait gives up after a long time instead, so the test fails rather than hangs.
// It hears only what the processor tells it on the thread that armed it: once, or, armed to save
// every time, on each notification until a save fails to come, keeping every state it saved.
class HostThatSavesWhenNotified : public juce::AudioProcessorListener
{
public:
    ~HostThatSavesWhenNotified() override { finish(); }

    void audioProcessorParameterChanged (juce::AudioProcessor* notifier, int, float) override
    {
        if (automating || std::this_thread::get_id() != armedOn.load() || ! armed.exchange (everyTime))
            return;
        finish();
        saved.reset();
        saver = std::thread ([this, notifier] {
            notifier->getStateInformation (lastSaved);
            saved.signal();
        });
        savedWhileNotified = saved.wait (deadlockMilliseconds);
        if (! savedWhileNotified)
        {
            armed = false;
            return;
        }
        finish();
        saves.push_back (lastSaved);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void arm (bool onEveryNotification = false)
    {
        finish();
        savedWhileNotified = false;
        saves.clear();
        saved.reset();
        everyTime = onEveryNotification;
        armedOn = std::this_thread::get_id();
        armed = true;
    }

    // The save, which a held lock may have kept waiting until now.
    void finish()
    {
        if (saver.joinable())
            saver.join();
    }

    static constexpr int deadlockMilliseconds = 10000;
    std::atomic<bool> armed { false };
    bool savedWhileNotified = false;
    // The states saved while notified, in order.
    std::vector<juce::MemoryBlock> saves;

private:
    bool everyTime = false;
    juce::MemoryBlock lastSaved;
    juce::WaitableEvent saved { true };
    std::thread saver;
    std::atomic<std::thread::id> armedOn { std::thread::id() };
};

TEST_F (SavedStateTest, HostThreadSavesWhileTheHostIsNotifiedOfALoadAPresetOrAClip)
{
    OstinelProcessor other;
    setParameterOf (other, "octave", 6.0f);
    setParameterOf (other, "cycle", 4.0f);
    const auto otherState = saveState (other);

    Preset preset;
    preset.pattern = "0 2 4";
    preset.octave = 1;
    const Imported imported { "c3 e3", 0, 64, {} };

    const std::pair<const char*, std::function<void()>> cases[] = {
        { "a state load", [&] { processor->setStateInformation (otherState.getData(), static_cast<int> (otherState.getSize())); } },
        { "a preset", [&] { processor->applyPreset (preset); } },
        { "an imported clip", [&] { processor->applyImported (imported); } },
    };

    HostThatSavesWhenNotified host;
    processor->addListener (&host);
    for (const auto& [name, action] : cases)
    {
        SCOPED_TRACE (name);
        host.arm();
        action();
        host.finish();
        EXPECT_FALSE (host.armed) << "the host was told of no parameter change";
        EXPECT_TRUE (host.savedWhileNotified) << "the save waited for the notification to end";
    }
    processor->removeListener (&host);
}

// Automation that lands at the moment the processor's state tree is swapped for a loaded one,
// as it may at any moment on a host's own thread.
class AutomationAtTheSwap : public juce::ValueTree::Listener
{
public:
    explicit AutomationAtTheSwap (juce::RangedAudioParameter& target) : parameter (target) {}

    void valueTreeRedirected (juce::ValueTree&) override { automate (parameter, 0.5f); }

private:
    juce::RangedAudioParameter& parameter;
};

TEST_F (SavedStateTest, HostThreadSavesWhenNotifiedOfALoadWhateverAutomationDoes)
{
    OstinelProcessor first, second;
    setParameterOf (first, "octave", 2.0f);
    setParameterOf (first, "swing", 0.25f);
    setParameterOf (second, "octave", 6.0f);
    setParameterOf (second, "swing", 0.75f);
    const juce::MemoryBlock states[] = { saveState (first), saveState (second) };

    // Swing, which both states hold, moves all the while, and also the moment the tree changes.
    // The host listens before its automation starts, as a host does.
    HostThatSavesWhenNotified host;
    processor->addListener (&host);
    auto& swing = *processor->parameters.getParameter ("swing");
    AutomationAtTheSwap atTheSwap { swing };
    processor->stateProperties.addListener (&atTheSwap);
    std::atomic<bool> done { false };
    std::thread automation ([&] {
        for (int i = 0; ! done.load(); ++i)
            automate (swing, i % 2 == 0 ? 0.4f : 0.6f);
    });

    for (int load = 0; load < 40; ++load)
    {
        host.arm();
        const auto& state = states[load % 2];
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        host.finish();
        EXPECT_FALSE (host.armed) << "load " << load << ": the host was told of no parameter change";
        if (! host.savedWhileNotified)
        {
            ADD_FAILURE() << "load " << load << ": the save waited for the notification to end";
            break;
        }
    }

    done = true;
    automation.join();
    processor->removeListener (&host);
    processor->stateProperties.removeListener (&atTheSwap);
}

// The pattern and the octave a saved state holds.
std::pair<juce::String, juce::String> patternAndOctave (const juce::MemoryBlock& block)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    if (xml == nullptr)
        return {};
    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == "octave")
            return { xml->getStringAttribute ("pattern"), child->getStringAttribute ("value") };
    return { xml->getStringAttribute ("pattern"), {} };
}

TEST_F (SavedStateTest, HostThreadSavesRacingLoadsSeeEachStateWhole)
{
    OstinelProcessor first, second;
    first.setPattern ("c3 e3");
    setParameterOf (first, "octave", 2.0f);
    second.setPattern ("0 2 4");
    setParameterOf (second, "octave", 6.0f);
    const juce::MemoryBlock states[] = { saveState (first), saveState (second) };
    const std::map<juce::String, juce::String> octaveOf { patternAndOctave (states[0]), patternAndOctave (states[1]) };
    ASSERT_EQ (octaveOf.size(), 2u);
    processor->setStateInformation (states[0].getData(), static_cast<int> (states[0].getSize()));

    std::atomic<bool> done { false };
    int saves = 0, mixed = 0;
    std::thread host ([&] {
        for (; ! done.load(); ++saves)
        {
            const auto [pattern, octave] = patternAndOctave (saveState (*processor));
            const auto known = octaveOf.find (pattern);
            mixed += known == octaveOf.end() || known->second != octave ? 1 : 0;
        }
    });
    for (int load = 0; load < 200; ++load)
    {
        const auto& state = states[load % 2];
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
    done = true;
    host.join();

    EXPECT_EQ (mixed, 0) << "of " << saves << " saves, one state's text with the other's octave";
}

// Two presets, each followed by a clip, applied in turn: the first preset's text and settings,
// then the first clip's text with its cycle, velocity and full gate over the rest of that preset,
// and so on. Every step leaves a text of its own and settings that differ from the step's before.
std::vector<std::pair<const char*, std::function<void (OstinelProcessor&)>>> presetsAndClips()
{
    Preset first;
    first.pattern = "0 2 4";
    first.octave = 2;
    first.velocity = 90;
    first.gate = 0.3f;
    first.swing = 0.1f;
    first.drift = 0.2f;
    first.driftVary = true;
    first.cycle = 1;
    first.scale = 2;
    first.root = 3;
    first.snap = 1;
    first.voicing = 1;
    first.inversion = 1;
    first.humanise = 0.1f;

    Preset second;
    second.pattern = "c3 e3 g3";
    second.octave = 5;
    second.velocity = 70;
    second.gate = 0.7f;
    second.swing = 0.4f;
    second.drift = 0.0f;
    second.driftVary = false;
    second.cycle = 3;
    second.scale = 4;
    second.root = 9;
    second.snap = 0;
    second.voicing = 2;
    second.inversion = -1;
    second.humanise = 0.3f;

    const Imported firstClip { "x ~ x x", 0, 40, {} };
    const Imported secondClip { "c4 ~ d4", 4, 120, {} };

    return {
        { "the first preset", [first] (OstinelProcessor& p) { p.applyPreset (first); } },
        { "the first clip", [firstClip] (OstinelProcessor& p) { p.applyImported (firstClip); } },
        { "the second preset", [second] (OstinelProcessor& p) { p.applyPreset (second); } },
        { "the second clip", [secondClip] (OstinelProcessor& p) { p.applyImported (secondClip); } },
    };
}

// What a save holds after each of the steps, by the text the step leaves: the steps applied once
// in turn, each saved when it is done. Each step sets every setting that the step before it set,
// so the same step gives the same state on every later round.
std::map<juce::String, juce::MemoryBlock> wholeStatesOf (
    OstinelProcessor& processor, const std::vector<std::pair<const char*, std::function<void (OstinelProcessor&)>>>& steps)
{
    std::map<juce::String, juce::MemoryBlock> whole;
    for (const auto& [name, step] : steps)
    {
        step (processor);
        whole[processor.getPattern()] = saveState (processor);
    }
    return whole;
}

// The text a saved state holds and the settings of a preset or a clip, for a failure's message.
juce::String describe (const juce::MemoryBlock& block)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    if (xml == nullptr)
        return "no state";
    auto said = "\"" + xml->getStringAttribute ("pattern") + "\"";
    for (auto* child : xml->getChildIterator())
        for (auto* id : { "octave", "cycle", "velocity", "gate" })
            if (child->getStringAttribute ("id") == id)
                said << " " << id << " " << child->getStringAttribute ("value");
    return said;
}

// A save that holds some step's text with the settings that step leaves.
bool isWhole (const std::map<juce::String, juce::MemoryBlock>& whole, const juce::MemoryBlock& save)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (save.getData(), static_cast<int> (save.getSize()));
    const auto known = xml == nullptr ? whole.end() : whole.find (xml->getStringAttribute ("pattern"));
    return known != whole.end() && known->second == save;
}

TEST_F (SavedStateTest, HostThreadSavesWhilePresetsAndClipsAreAppliedSeesEachWhole)
{
    const auto steps = presetsAndClips();
    const auto whole = wholeStatesOf (*processor, steps);
    ASSERT_EQ (whole.size(), steps.size());

    std::atomic<bool> done { false };
    int saves = 0, mixed = 0;
    juce::String firstMixed;
    std::thread host ([&] {
        for (; ! done.load(); ++saves)
        {
            const auto save = saveState (*processor);
            if (! isWhole (whole, save) && mixed++ == 0)
                firstMixed = describe (save);
        }
    });
    for (int round = 0; round < 150; ++round)
        for (const auto& [name, step] : steps)
            step (*processor);
    done = true;
    host.join();

    EXPECT_EQ (mixed, 0) << "of " << saves << " saves, the first mixed: " << firstMixed;
}

TEST_F (SavedStateTest, HostThreadSavesWhenToldOfAPresetOrAClipSeesItWhole)
{
    const auto steps = presetsAndClips();
    const auto whole = wholeStatesOf (*processor, steps);
    ASSERT_EQ (whole.size(), steps.size());

    HostThatSavesWhenNotified host;
    processor->addListener (&host);
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, step] : steps)
        {
            SCOPED_TRACE (name);
            host.arm (true);
            step (*processor);
            host.finish();
            host.armed = false;
            ASSERT_TRUE (host.savedWhileNotified) << "the save waited for the notification to end";
            EXPECT_FALSE (host.saves.empty()) << "the host was told of no parameter change";
            for (size_t i = 0; i < host.saves.size(); ++i)
                EXPECT_TRUE (isWhole (whole, host.saves[i]))
                    << "save " << i + 1 << " of " << host.saves.size() << ": " << describe (host.saves[i]);
        }
    processor->removeListener (&host);
}

// The framework's timer writes moved parameter values into the parameters' tree on the message
// thread, under a lock of its own; a load on a host's thread must never write into that tree.
TEST_F (SavedStateTest, HostThreadLoadsWhileTheFrameworkWritesMovedValues)
{
    OstinelProcessor first, second;
    setParameterOf (first, "swing", 0.25f);
    setParameterOf (second, "swing", 0.75f);
    const juce::MemoryBlock states[] = { saveState (first), saveState (second) };

    std::atomic<bool> done { false };
    std::thread host ([&] {
        for (int load = 0; ! done.load(); ++load)
            processor->setStateInformation (states[load % 2].getData(), static_cast<int> (states[load % 2].getSize()));
    });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    done = true;
    host.join();

    const auto last = saveState (*processor);
    EXPECT_TRUE (last == states[0] || last == states[1]);
}

// A host that keeps the last value it heard of each parameter, by index (NaN until it hears of
// one). Told of the watched parameter once on the thread that armed it, it lets another thread
// take its step, waits until that step has set the parameter and stands ready to tell of it, and
// then, still being told, loads a state on its own thread: a change that comes after the other
// thread's and is told while the other waits for its turn.
class HostThatLoadsWhenNotified : public juce::AudioProcessorListener
{
public:
    HostThatLoadsWhenNotified (juce::AudioProcessor& processorToWatch, const juce::String& watchedId)
        : processor (processorToWatch), values (static_cast<size_t> (processor.getParameters().size()), notHeard)
    {
        for (auto* parameter : processor.getParameters())
            if (dynamic_cast<juce::AudioProcessorParameterWithID&> (*parameter).paramID == watchedId)
                watched = parameter;
        processor.addListener (this);
    }
    ~HostThatLoadsWhenNotified() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        values[static_cast<size_t> (index)] = value;
        if (index != watched->getParameterIndex() || std::this_thread::get_id() != armedOn || ! armed.exchange (false))
            return;

        toldOnce.signal();
        const auto giveUp = juce::Time::getMillisecondCounter() + patienceMilliseconds;
        while (watched->getValue() == value && juce::Time::getMillisecondCounter() < giveUp)
            std::this_thread::yield();
        // Time for the other thread to read what it will tell and to wait for its turn.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        processor.setStateInformation (toLoad.getData(), static_cast<int> (toLoad.getSize()));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void arm (const juce::MemoryBlock& stateToLoad)
    {
        toLoad = stateToLoad;
        toldOnce.reset();
        armedOn = std::this_thread::get_id();
        armed = true;
    }

    // The IDs of the parameters whose last value heard is not the value they hold.
    juce::String heardOtherThanHeld() const
    {
        juce::StringArray stale;
        for (auto* parameter : processor.getParameters())
        {
            const auto heard = values[static_cast<size_t> (parameter->getParameterIndex())];
            if (! std::isnan (heard) && heard != parameter->getValue())
                stale.add (dynamic_cast<juce::AudioProcessorParameterWithID&> (*parameter).paramID);
        }
        return stale.joinIntoString (", ");
    }

    static constexpr int patienceMilliseconds = 10000;
    juce::WaitableEvent toldOnce { true };

private:
    static constexpr float notHeard = std::numeric_limits<float>::quiet_NaN();

    juce::AudioProcessor& processor;
    juce::AudioProcessorParameter* watched = nullptr;
    std::vector<float> values;
    juce::MemoryBlock toLoad;
    std::atomic<bool> armed { false };
    std::atomic<std::thread::id> armedOn { std::thread::id() };
};

// A saved state with that text and velocity.
juce::MemoryBlock stateWithVelocity (const char* text, float velocity)
{
    OstinelProcessor source;
    source.setPattern (text);
    ProcessorFixture::setParameterOf (source, "velocity", velocity);
    return saveState (source);
}

TEST_F (SavedStateTest, HostThreadLoadsWhileALoadOrAClipWaitsToTellTheHostHearsLastTheValueHeld)
{
    const auto hostFirst = stateWithVelocity ("c3 e3", 30.0f);
    const auto hostSecond = stateWithVelocity ("0 2 4", 110.0f);
    const auto messageLoad = stateWithVelocity ("x ~ x", 70.0f);
    const Imported clip { "c4 ~ d4", 3, 64, {} };

    const std::pair<const char*, std::function<void (OstinelProcessor&)>> cases[] = {
        { "a load",
          [&] (OstinelProcessor& p) {
              p.setStateInformation (messageLoad.getData(), static_cast<int> (messageLoad.getSize()));
          } },
        { "a clip", [&] (OstinelProcessor& p) { p.applyImported (clip); } },
    };

    // The host loads on its thread; told of the velocity, it lets the message thread take its step,
    // and loads again before that step tells of the velocity it set.
    for (const auto& [name, step] : cases)
    {
        SCOPED_TRACE (name);
        restart();
        HostThatLoadsWhenNotified host (*processor, "velocity");
        std::thread hostThread ([&] {
            host.arm (hostSecond);
            processor->setStateInformation (hostFirst.getData(), static_cast<int> (hostFirst.getSize()));
        });
        const bool told = host.toldOnce.wait (HostThatLoadsWhenNotified::patienceMilliseconds);
        step (*processor);
        hostThread.join();

        ASSERT_TRUE (told) << "the host was not told of the velocity";
        EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue ("velocity")->load(), 110.0f)
            << "the host's second load came last";
        EXPECT_EQ (host.heardOtherThanHeld(), juce::String()) << "the host last heard another value of these";
    }
}

TEST_F (SavedStateTest, OutputBusLayoutsThatAreSupported)
{
    using Set = juce::AudioChannelSet;
    const std::pair<Set, bool> cases[] = {
        { Set::stereo(), true }, { Set::mono(), true }, { Set::disabled(), true }, { Set::create5point1(), false },
    };

    for (const auto& [set, supported] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), supported) << set.getDescription();
    }
}
} // namespace
} // namespace ostinel::test
