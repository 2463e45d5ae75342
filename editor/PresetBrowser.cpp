/*
 * Builds the preset panel: refresh merges the factory bank with the given user presets, derives
 * the categories and one button for each, and filter narrows the merged list into `visible`, a
 * list of indices into `presets` that the ListBox model methods read row by row. The search box,
 * the category buttons and refresh all end in filter, so `visible` is rebuilt after every change
 * before the list repaints. A row click hands a copy of the preset to onLoad and marks it current
 * by name; the buttons and Escape only forward to the owner's callbacks.
 */
#include "editor/PresetBrowser.h"

#include "editor/MonospacedFont.h"
#include "editor/Palette.h"
#include "processor/PresetStore.h"

namespace
{
// Runs the callback only when one is set, so an unassigned onSave, onShowFolder or onClose leaves
// its button or key doing nothing.
void call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

PresetBrowser::PresetBrowser()
{
    list.setRowHeight (30);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    search.setTextToShowWhenEmpty ("Search", Palette::muted);
    search.setFont (juce::Font (14.0f));
    search.setIndents (10, 6);
    search.onTextChange = [this] { filter(); };
    search.onEscapeKey = [this] { escapeInSearch(); };
    addAndMakeVisible (search);

    saveButton.onClick = [this] { call (onSave); };
    folderButton.onClick = [this] { call (onShowFolder); };
    closeButton.onClick = [this] { call (onClose); };
    addAndMakeVisible (saveButton);
    addAndMakeVisible (folderButton);
    addAndMakeVisible (closeButton);

    setWantsKeyboardFocus (true);
    // An empty user list still shows the factory bank and builds the "All" button, so the panel
    // has rows before any user presets arrive.
    refresh ({});
}

void PresetBrowser::refresh (const std::vector<Preset>& userPresets)
{
    // Factory presets come first, then user ones; `visible` stores indices into this vector, so it
    // must be rebuilt by filter whenever this vector changes.
    presets = factoryPresets();
    presets.insert (presets.end(), userPresets.begin(), userPresets.end());

    // "All" is always index 0, which filter takes as matching every category; the rest follow in
    // order of first appearance, each once.
    categories.clear();
    categories.add ("All");
    for (const auto& preset : presets)
        if (! categories.contains (preset.category))
            categories.add (preset.category);

    // Clearing the owned array deletes the old buttons; each new lambda captures its index i,
    // which matches the category built beside it.
    categoryButtons.clear();
    for (int i = 0; i < categories.size(); ++i)
    {
        auto* button = categoryButtons.add (new juce::TextButton (categories[i]));
        button->setClickingTogglesState (false);
        button->onClick = [this, i] { selectCategory (i); };
        addAndMakeVisible (button);
    }

    // A category that vanished with the new user list, say index 3 when only 3 remain, falls back
    // to "All" before filter indexes categories with it.
    if (selectedCategory >= categories.size())
        selectedCategory = 0;
    filter();
    // The new buttons have no bounds until resized lays them out.
    resized();
}

void PresetBrowser::setCurrentName (const juce::String& name)
{
    currentName = name;
    repaint();
    list.repaint();
}

void PresetBrowser::selectCategory (int index)
{
    selectedCategory = index;
    for (int i = 0; i < categoryButtons.size(); ++i)
        categoryButtons[i]->setToggleState (i == index, juce::dontSendNotification);
    filter();
}

void PresetBrowser::filter()
{
    // Matching is a case-insensitive substring of the name, the pattern text or the category; a
    // search of only spaces trims to empty and matches every preset.
    const auto query = search.getText().trim().toLowerCase();
    const auto& category = categories[selectedCategory];

    visible.clear();
    for (int i = 0; i < (int)presets.size(); ++i)
    {
        const auto& preset = presets[(size_t)i];
        const bool inCategory = selectedCategory == 0 || preset.category == category;
        const bool found = query.isEmpty() || preset.name.toLowerCase().contains (query) ||
                           preset.pattern.toLowerCase().contains (query) ||
                           preset.category.toLowerCase().contains (query);
        if (inCategory && found)
            visible.push_back (i);
    }

    // The toggles are set here too because refresh reaches filter without passing through
    // selectCategory; dontSendNotification keeps this from firing any callback.
    for (int i = 0; i < categoryButtons.size(); ++i)
        categoryButtons[i]->setToggleState (i == selectedCategory, juce::dontSendNotification);
    list.updateContent();
    list.repaint();
    // Repainting the panel redraws the count in its header.
    repaint();
}

// The first Escape clears the search, the next one closes the browser.
void PresetBrowser::escapeInSearch()
{
    if (search.getText().isEmpty())
    {
        call (onClose);
        return;
    }
    search.clear();
    filter();
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Only a bare Escape closes; with Shift, Ctrl or Alt, or any other key, returning false lets
    // the key travel on.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || modifiers.isShiftDown() || modifiers.isCtrlDown() ||
        modifiers.isAltDown())
        return false;
    call (onClose);
    return true;
}

void PresetBrowser::resized()
{
    // Outside in: a 24 px strip for the titles that paint draws, a 34 px bottom row laid right to
    // left (Close, Show folder, Save), a 150 px column of category buttons, then the search box
    // above the list.
    auto area = getLocalBounds().reduced (14, 8);
    area.removeFromTop (24);

    auto buttons = area.removeFromBottom (34).reduced (0, 4);
    closeButton.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (8);
    folderButton.setBounds (buttons.removeFromRight (110));
    buttons.removeFromRight (8);
    saveButton.setBounds (buttons.removeFromRight (120));
    area.removeFromBottom (6);

    auto column = area.removeFromLeft (150);
    for (auto* button : categoryButtons)
        button->setBounds (column.removeFromTop (30).reduced (0, 2));

    area.removeFromLeft (12);
    search.setBounds (area.removeFromTop (32));
    area.removeFromTop (6);
    list.setBounds (area);
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.setColour (Palette::panel);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    // The same 14 x 8 inset as resized, so both titles sit in its 24 px top strip.
    const juce::Rectangle<int> header (14, 8, juce::jmax (0, getWidth() - 28), juce::jmax (0, getHeight() - 16));
    g.setColour (Palette::muted);
    g.setFont (juce::Font (12.0f));
    g.drawText ("PRESETS", header, juce::Justification::topLeft, true);
    g.drawText (countText(), header, juce::Justification::topRight, true);
}

juce::String PresetBrowser::countText() const
{
    return juce::String (visible.size()) + (visible.size() == 1 ? " preset" : " presets");
}

int PresetBrowser::getNumRows()
{
    return (int)visible.size();
}

void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // A row outside `visible` draws nothing.
    if (row < 0 || row >= (int)visible.size())
        return;
    const auto& preset = presets[(size_t)visible[(size_t)row]];
    const auto rowH = juce::jmax (0, height - 4);

    // The highlight goes by name, so two presets sharing a name both show as current.
    const bool current = preset.name == currentName;
    if (current)
    {
        g.setColour (Palette::amber.withAlpha ((juce::uint8)46));
        g.fillRoundedRectangle (6.0f, 2.0f, (float)juce::jmax (0, width - 12), (float)rowH, 6.0f);
    }

    g.setColour (current ? Palette::ink : Palette::ink.withAlpha ((juce::uint8)230));
    g.setFont (juce::Font (14.0f));
    g.drawText (preset.name, 16, 2, 180, rowH, juce::Justification::centredLeft, true);

    g.setColour (Palette::muted);
    g.setFont (monospacedFont (12.0f));
    // Line breaks become two spaces so a multi-line pattern reads on one row; the width leaves 76
    // px at the right for the "user" tag.
    g.drawText (preset.pattern.replace ("\n", "  "), 202, 2, juce::jmax (0, width - 278), rowH,
                juce::Justification::centredLeft, true);

    if (preset.user)
    {
        g.setColour (Palette::violet);
        g.setFont (juce::Font (11.0f));
        g.drawText ("user", 6, 2, juce::jmax (0, width - 20), rowH, juce::Justification::centredRight, true);
    }
}

void PresetBrowser::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= (int)visible.size())
        return;
    // A copy: loading may refresh the list it came from.
    const auto preset = presets[(size_t)visible[(size_t)row]];
    // The name is set before onLoad so the highlight holds even if onLoad refreshes the list.
    currentName = preset.name;
    if (onLoad)
        onLoad (preset);
    list.repaint();
}
