#pragma once

class OstinelProcessor;
class PresetBrowser;

// Asks for a name and saves the current pattern and settings as a user preset. After a save that
// worked the browser lists the new preset and highlights it; a save that failed says why.
void showSavePresetDialog (OstinelProcessor&, PresetBrowser&);
