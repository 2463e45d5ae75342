#pragma once

#include "editor/NotationPanel.h"

#include <vector>

// The notation card's rows on words, chords, arpeggios, modifiers, definitions and function
// words, which the window adds after the grammar rows of the embedded resource.
const std::vector<NotationRow>& wordNotationRows();
