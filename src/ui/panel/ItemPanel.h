#pragma once

class ProgramItem;
class UiText;

// The controls that edit the selected item. The program tree calls them as the selection moves;
// the window calls them before it saves, sends or closes.
class ItemPanel {
public:
    virtual ~ItemPanel() = default;
    // Loads the item's values into its type's controls and shows them.
    virtual void showPanel(const ProgramItem& item) = 0;
    // Stores the controls into the item. False when that failed (a rich-text file that cannot be
    // written, already reported to the user): whatever asked for it must not go on.
    virtual bool commitPanel(ProgramItem& item) = 0;
    // The keyboard goes where the shown item is typed into (a text item's box); elsewhere it stays.
    virtual void takeKeyboard() {}
    // Hides the controls of the item's type.
    virtual void hidePanel(const ProgramItem& item) = 0;
    // New language: labels and list entries, each list keeping its position.
    virtual void applyTexts(const UiText& texts) = 0;
};
