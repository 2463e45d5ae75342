#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which of the key, scale, snap and chord settings a pattern text makes use of.
struct ReadoutFlags
{
    bool usesKeyNote = false;
    bool usesDegrees = false;
    bool usesNoteNames = false;
    bool usesChordSuffix = false;
    bool playsChords = false;
};

// Scans the words of the text that sound (not comments, not function or modifier
// arguments) and sets every flag but playsChords. definedNames are the text's own names.
ReadoutFlags scanReadout (std::string_view text, const std::vector<std::string>& definedNames);
