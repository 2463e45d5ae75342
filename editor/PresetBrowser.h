#pragma once

#include "processor/Preset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The panel that lists the factory and user presets by category, narrows them by a search text
// and loads one with a click; it also carries Save, Show folder and Close.
class PresetBrowser : public juce::Component, public juce::ListBoxModel
{
public:
    PresetBrowser();

    // Lists the factory bank followed by these user presets.
    void refresh (const std::vector<Preset>& userPresets);
    void setCurrentName (const juce::String& name);
    void filter();
    // "1 preset" or "N presets", for the rows shown.
    juce::String countText() const;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    std::function<void (const Preset&)> onLoad;
    std::function<void()> onSave;
    std::function<void()> onShowFolder;
    std::function<void()> onClose;

    juce::StringArray categories;
    int selectedCategory = 0;
    std::vector<Preset> presets;
    std::vector<int> visible;
    juce::ListBox list{"presets", this};
    juce::OwnedArray<juce::TextButton> categoryButtons;
    juce::TextEditor search;
    juce::TextButton saveButton{"Save preset..."};
    juce::TextButton folderButton{"Show folder"};
    juce::TextButton closeButton{"Close"};
    juce::String currentName;

private:
    void selectCategory (int index);
    void escapeInSearch();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
