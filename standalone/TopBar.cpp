/*
 * Draws a one-line status with a coloured dot and two buttons on the right, and owns the state
 * dialogs. A 100 ms timer rebuilds the status from the MIDI status string, the audio device's
 * state and the processor's audition and bypass flags. It repaints only when the status differs
 * from what was shown, and an Options choice is acted on only if the bar still exists.
 */
#include "standalone/TopBar.h"

#include "editor/DialogLook.h"
#include "editor/Palette.h"
#include "editor/StatusStrings.h"
#include "processor/OstinelProcessor.h"

namespace
{
// Often enough that the line follows the Audition toggle as it is clicked.
constexpr int refreshMilliseconds = 100;
} // namespace

TopBar::TopBar (juce::StandalonePluginHolder& holderToUse) : stateFiles (holderToUse, *this), holder (holderToUse)
{
    addAndMakeVisible (audioSettingsButton);
    addAndMakeVisible (optionsButton);
    audioSettingsButton.onClick = [this] { showAudioSettings(); };
    optionsButton.onClick = [this] { showOptionsMenu(); };
    shown = currentStatus();
    startTimer (refreshMilliseconds);
}

juce::String TopBar::statusText (const Status& status)
{
    const auto port = status.midiOutput.isNotEmpty();
    // For example, "Port A" with the device open, bypass off and audition on gives "MIDI out: Port
    // A.  Point a synth at it, or use the built-in one."
    auto text = "MIDI out: " + (port ? status.midiOutput : juce::String ("no port")) + ".  ";
    // With no audio device the processor gets no blocks: no notes, for the port or the synth.
    if (! status.audioDeviceOpen)
        return text + "Nothing plays without an audio device: choose one in Audio settings."
               + (status.auditionOn ? "" : "  Audition is off.");
    // Bypass lets only what comes in through: the pattern reaches neither the port nor the synth.
    if (status.bypassOn)
        return text + "Bypass is on, so the pattern is silent.";
    // This case is reached only after the device and bypass cases, which outrank it. With no port,
    // audition off means nothing sounds at all.
    if (! status.auditionOn)
        return text + (port ? "Point a synth at it; Audition is off, so the built-in one is silent."
                            : "Audition is off, so nothing sounds.");
    return text + (port ? "Point a synth at it, or use the built-in one." : "The built-in synth still sounds.");
}

juce::Colour TopBar::statusDotColour (const Status& status)
{
    // The dot is violet whenever a MIDI output is named, whatever the audio, bypass and audition
    // say.
    return status.midiOutput.isEmpty() ? Palette::muted : Palette::violet;
}

TopBar::Status TopBar::currentStatus() const
{
    const auto* processor = dynamic_cast<const OstinelProcessor*> (holder.processor.get());
    // Another processor type has no audition or bypass flags, so both stay false.
    if (processor == nullptr)
        return { midiOutputStatus(), audioDeviceOpen() };
    return { midiOutputStatus(), audioDeviceOpen(), ParameterValues::flag (processor->values.audition),
             ParameterValues::flag (processor->values.bypass) };
}

void TopBar::refreshStatus()
{
    auto now = currentStatus();
    // Comparing all four fields keeps the timer from repainting an unchanged bar ten times a
    // second.
    if (now == shown)
        return;
    shown = std::move (now);
    repaint();
}

void TopBar::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    g.setColour (Palette::line);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    g.setColour (statusDotColour (shown));
    // The dot is 6 pixels wide at x 22 and centred vertically: at height 44 its top is 44/2 - 3 =
    // 19.
    g.fillEllipse (22.0f, (float) (getHeight() / 2 - 3), 6.0f, 6.0f);

    g.setColour (Palette::muted);
    g.setFont (13.0f);
    // The text starts at 36, past the dot, and ends 22 pixels short of the right edge; jmax keeps
    // the width from going negative on a narrow bar.
    g.drawText (statusText (shown), juce::Rectangle<int> (36, 0, juce::jmax (getWidth() - 58, 0), getHeight()),
                juce::Justification::centredLeft, true);
}

void TopBar::resized()
{
    // Each removeFromRight is capped at what is left, so a narrow bar squeezes the audio button
    // first. At width 600, Options spans 494–578 and Audio settings spans 362–486.
    auto inner = juce::Rectangle<int> (22, 8, juce::jmax (getWidth() - 44, 0), juce::jmax (getHeight() - 16, 0));
    optionsButton.setBounds (inner.removeFromRight (juce::jmin (84, inner.getWidth())));
    inner.removeFromRight (juce::jmin (8, inner.getWidth()));
    audioSettingsButton.setBounds (inner.removeFromRight (juce::jmin (124, inner.getWidth())));
}

void TopBar::showAudioSettings()
{
    openWithLook (getLookAndFeel(), [this] { holder.showAudioSettingsDialog(); });
}

void TopBar::showOptionsMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem (saveState, "Save state...");
    menu.addItem (loadState, "Load state...");
    menu.addSeparator();
    menu.addItem (resetState, "Reset to default state");
    // The menu's callback may come after the bar is deleted; the safe pointer makes it a no-op
    // then.
    juce::Component::SafePointer<TopBar> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&optionsButton),
                        [safeThis] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleOptionsResult (result);
                        });
}

void TopBar::handleOptionsResult (int itemId)
{
    switch (itemId)
    {
        // A dismissed menu returns 0, which matches no item and does nothing.
        case saveState:
            stateFiles.askToSave();
            break;
        case loadState:
            stateFiles.askToLoad();
            break;
        case resetState:
            // An empty state block would be ignored; the user asked for the defaults back.
            if (auto* processor = dynamic_cast<OstinelProcessor*> (holder.processor.get()))
                processor->resetToDefaultState();
            break;
        default:
            break;
    }
}
