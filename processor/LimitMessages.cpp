/*
 * Turns the counts of what the player's fixed capacities cut, and what an import left out, into
 * one sentence for the user, or an empty string when nothing was cut.
 */
#include "processor/LimitMessages.h"

#include "language/CyclePlayer.h"

juce::String limitMessage (const quillmere::PlayLimits& limits)
{
    using quillmere::CyclePlayer;
    // Only the first nonzero count is told, checked in this order: events, then voices, then
    // queued messages.
    if (limits.eventsMade > 0)
        return "this pattern makes " + juce::String (limits.eventsMade) + " events in a cycle; the first "
               + juce::String (int (CyclePlayer::eventCapacity)) + " play";
    if (limits.notesWithoutVoice > 0)
        return "this pattern sounds more than " + juce::String (CyclePlayer::voiceCount)
               + " notes at once; the rest are left out";
    if (limits.messagesOverQueue > 0)
        return "this pattern sends more than " + juce::String (CyclePlayer::outputCapacity)
               + " messages in one audio block; the rest are left out";
    return {};
}

juce::String leftOutMessage (const Imported& imported)
{
    if (imported.leftOut <= 0)
        return {};
    // With leftOut 1 this reads "1 note past the first 2048 was left out".
    return juce::String (imported.leftOut) + (imported.leftOut == 1 ? " note" : " notes") + " past the first "
           + juce::String (mostImportedNotes) + (imported.leftOut == 1 ? " was" : " were") + " left out";
}
