/*
 * Holds the top bar above the processor's editor and keeps its own size at the editor's size plus
 * the bar's height. It listens to the editor: when the editor resizes itself, the content resizes
 * to fit it. When the content is resized, it lays the editor out below the bar with listening
 * paused, so the two sizes do not feed back into each other.
 */
#include "standalone/Content.h"

#include "editor/OstinelEditor.h"

Content::Content (juce::StandalonePluginHolder& holderToUse, juce::ResizableWindow* windowToUse)
    : holder (holderToUse), window (windowToUse), topBar (holderToUse)
{
    // May give null; then only the bar is shown.
    editor.reset (holder.processor->createEditorIfNeeded());
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (topBar);
    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        editor->addComponentListener (this);
    }
    fitToEditor();
}

Content::~Content()
{
    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        // The processor hears of the deletion before the editor is destroyed, so it can let go of
        // its pointer.
        holder.processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
    // The look and feel is detached before the lookAndFeel member is destroyed.
    setLookAndFeel (nullptr);
}

void Content::saveState()
{
    if (auto* ostinel = dynamic_cast<OstinelEditor*> (editor.get()))
        ostinel->handOverTyping();
    holder.savePluginState();
}

void Content::fitToEditor()
{
    if (editor != nullptr)
        setSize (editor->getWidth(), editor->getHeight() + TopBar::height);
}

void Content::resized()
{
    // A content shorter than the bar gives the bar all the height and the editor none.
    const auto barHeight = juce::jmin (getHeight(), TopBar::height);
    topBar.setBounds (0, 0, getWidth(), barHeight);
    if (editor == nullptr)
        return;

    // The editor's own resize must not bounce back into this component's size.
    editor->removeComponentListener (this);
    editor->setBounds (0, barHeight, getWidth(), getHeight() - barHeight);
    editor->addComponentListener (this);
}

void Content::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        fitToEditor();
}
