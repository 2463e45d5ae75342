/*
 * Returns the first of the given special locations that is a directory, trying them in order, and
 * falls back to the home folder when none is.
 */
#include "editor/FolderToSaveIn.h"

juce::File firstFolderThatExists (std::initializer_list<juce::File::SpecialLocationType> folders)
{
    for (const auto location : folders)
        if (const auto folder = juce::File::getSpecialLocation (location); folder.isDirectory())
            return folder;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
