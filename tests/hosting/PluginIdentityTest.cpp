/*
 * Checks what a host learns about the plug-in's identity at three levels: JUCE's scanned
 * description, the raw VST3 factory opened by hand through the module's exported functions, and
 * the loaded instance's buses and parameters. For the factory test, ModuleFactory opens the shared
 * library, enters the module and takes its factory. On destruction it releases the factory before
 * calling ModuleExit. The expected vendor, name, version, categories, class IDs, bus names and
 * parameter order are fixed here, so any change to the plug-in's identity must be made in these
 * tests too.
 */
#include "tests/hosting/HostedPlugin.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace ostinel::hosting;

namespace
{
using ClassId = std::array<unsigned char, 16>;

// Class IDs of the module: four big-endian words, the last two being the maker and plug-in codes.
ClassId classId (uint32_t first, uint32_t second)
{
    // Stores each word most significant byte first, word w at indices 4w to 4w+3; for example,
    // 0xABCDEF01 becomes the bytes AB CD EF 01.
    ClassId id{};
    const uint32_t words[] = {first, second, juce::ByteOrder::bigEndianInt ("Qlmr"),
                              juce::ByteOrder::bigEndianInt ("Ostn")};
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            id[w * 4 + b] = static_cast<unsigned char> (words[w] >> (24 - 8 * b));
    return id;
}

ClassId classIdOf (const Steinberg::TUID cid)
{
    ClassId id{};
    // A TUID is 16 chars, so copying 16 bytes takes the whole ID and makes it comparable with
    // classId's arrays.
    std::memcpy (id.data(), cid, id.size());
    return id;
}

// Opens the module as a VST3 host does: entry point, factory, exit point.
class ModuleFactory
{
public:
    ModuleFactory()
    {
        // Failing to open the library or to find either export leaves factory null and entered
        // false; the test's ASSERT then reports it and the destructor does nothing.
        if (! library.open (vst3Library().getFullPathName()))
            return;
        using EntryFunction = bool (*) (void*);
        using FactoryFunction = Steinberg::IPluginFactory* (*)();
        auto entry = reinterpret_cast<EntryFunction> (library.getFunction ("ModuleEntry"));
        auto getFactory = reinterpret_cast<FactoryFunction> (library.getFunction ("GetPluginFactory"));
        // ModuleEntry receives the opened library's native handle; if it returns false the module
        // counts as not entered, so ModuleExit is never called for it.
        if (entry == nullptr || getFactory == nullptr || ! entry (library.getNativeHandle()))
            return;
        entered = true;
        factory = getFactory();
    }

    ~ModuleFactory()
    {
        // The factory is released first, while the module is still entered; ModuleExit runs only
        // when ModuleEntry succeeded.
        if (factory != nullptr)
            factory->release();
        if (entered)
            if (auto exit = reinterpret_cast<bool (*)()> (library.getFunction ("ModuleExit")))
                exit();
    }

    Steinberg::IPluginFactory* factory = nullptr;

private:
    // As a member, the library is destroyed after the destructor body, so the module stays loaded
    // until both the release and ModuleExit have run.
    juce::DynamicLibrary library;
    bool entered = false;
};

std::string text (const char* chars, size_t size)
{
    // VST3 info fields are fixed-size char arrays that may be full with no terminator, so strnlen
    // stops at the array's size.
    return std::string (chars, strnlen (chars, size));
}
} // namespace

TEST (PluginIdentity, HostDescriptionNamesProductVendorCategoryAndVersion)
{
    const auto description = describePlugin();

    const std::pair<juce::String, juce::String> fields[] = {
        {description.name, "Ostinel"},
        {description.manufacturerName, "Quillmere Audio"},
        {description.category, "Instrument|Tools"},
        {description.version, "0.4.2"},
        {description.pluginFormatName, "VST3"},
    };
    for (const auto& [actual, expected] : fields)
        EXPECT_EQ (actual, expected);
    EXPECT_TRUE (description.isInstrument);
}

TEST (PluginIdentity, FactoryHoldsTheAudioModuleAndItsController)
{
    ModuleFactory module;
    ASSERT_NE (module.factory, nullptr) << "GetPluginFactory in " << vst3Library().getFullPathName();

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (module.factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_EQ (text (factoryInfo.vendor, sizeof (factoryInfo.vendor)), "Quillmere Audio");

    // Queries the factory for IPluginFactory2, which getClassInfo2 needs for the category,
    // subcategories and version; the test stops if the interface is missing.
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2 (module.factory);
    ASSERT_TRUE (factory2);
    // Exactly two classes, with the audio module at index 0 and its controller at index 1, which
    // is the order the loop below expects.
    ASSERT_EQ (module.factory->countClasses(), 2);

    struct Expected
    {
        const char* category;
        ClassId id;
    };
    const Expected classes[] = {
        {kVstAudioEffectClass, classId (0xABCDEF01, 0x9182FAEB)},
        {kVstComponentControllerClass, classId (0xABCDEF01, 0x1234ABCD)},
    };
    for (Steinberg::int32 i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        EXPECT_EQ (text (info.category, sizeof (info.category)), classes[i].category) << "class " << i;
        EXPECT_EQ (classIdOf (info.cid), classes[i].id) << "class " << i;
        EXPECT_EQ (text (info.name, sizeof (info.name)), "Ostinel") << "class " << i;
        EXPECT_EQ (text (info.vendor, sizeof (info.vendor)), "Quillmere Audio") << "class " << i;
        EXPECT_EQ (text (info.version, sizeof (info.version)), "0.4.2") << "class " << i;
        EXPECT_EQ (text (info.subCategories, sizeof (info.subCategories)), "Instrument|Tools") << "class " << i;
    }
}

TEST (PluginIdentity, BusesAreOneStereoOutputAndSixteenChannelMidiInAndOut)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // No audio input bus and a single stereo output.
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());

    // Visiting the instance's extensions is how the test reaches the raw IComponent, so it can
    // read the event buses directly.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr());
        }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;
    plugin->getExtensions (finder);
    auto* component = finder.component;
    ASSERT_NE (component, nullptr);
    const std::pair<Steinberg::Vst::BusDirection, const char*> eventBuses[] = {
        {Steinberg::Vst::kInput, "MIDI Input"},
        {Steinberg::Vst::kOutput, "MIDI Output"},
    };
    for (const auto& [direction, name] : eventBuses)
    {
        ASSERT_EQ (component->getBusCount (Steinberg::Vst::kEvent, direction), 1) << name;
        Steinberg::Vst::BusInfo info;
        ASSERT_EQ (component->getBusInfo (Steinberg::Vst::kEvent, direction, 0, info), Steinberg::kResultOk);
        // VST3 stores the bus name as UTF-16; it is read up to its terminator and compared as a
        // juce::String.
        EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (
                       reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.name))),
                   name);
        // Each event bus must carry 16 channels.
        EXPECT_EQ (info.channelCount, 16) << name;
    }
}

TEST (PluginIdentity, HostSeesTheParametersInLayoutOrderWithOursAsItsBypass)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // Names in the order the host lists them; index 22, Bypass, is checked below as the host's
    // bypass.
    const char* const names[] = {
        "Octave",     "Velocity",  "Channel",      "Drum channel", "Groove",  "Gate",   "Swing",  "Drift",
        "Drift Vary", "Cycle",     "Tempo Source", "Evolve",       "Trigger", "Scale",  "Root",   "Snap",
        "Voicing",    "Inversion", "Humanise",     "Audition",     "Tone",    "Volume", "Bypass", "Tempo",
    };
    const auto& parameters = plugin->getParameters();
    // The host may list further parameters after these, so only the leading ones are compared by
    // name.
    ASSERT_GE (parameters.size(), static_cast<int> (std::size (names)));
    for (int i = 0; i < static_cast<int> (std::size (names)); ++i)
        EXPECT_EQ (parameters[i]->getName (100), names[i]) << "parameter " << i;

    // The wrapper's controller stand-ins for MIDI CC are not automatable; ours are all the host automates.
    int automatable = 0;
    for (auto* parameter : parameters)
        automatable += parameter->isAutomatable() ? 1 : 0;
    // The count over every parameter the host lists must equal the number of named ones.
    EXPECT_EQ (automatable, static_cast<int> (std::size (names)));

    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    // Pointer identity: the host's bypass must be the Bypass parameter at index 22, not a separate
    // one.
    EXPECT_EQ (hostBypass, parameters[22]);
}
