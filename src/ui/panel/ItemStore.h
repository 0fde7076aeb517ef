#pragma once

#include "base/FileFailure.h"
#include "richtext/CharFormat.h"
#include "richtext/RichText.h"

#include <QString>

#include <optional>

struct AppSettings;
class ItemControlsStack;
class ProgramItem;
struct TextDetail;
class UiText;

// Moves an item's values between the item and the panel's controls, and a text item's rich text
// between its file in the data folder and the box. Only a text that differs from what its file
// holds is written; a file that could not be read is never written from the notice shown in its
// place. A text the item holds in memory (as Undo or Redo left it) comes before its file.
class ItemStore {
public:
    // The settings give the data folder; they and the controls must outlive the store.
    ItemStore(const AppSettings& settings, ItemControlsStack& controls);

    // Loads the item's values into its type's controls; a text item's box is emptied to take
    // `typing` first. A text whose file exists but cannot be read gives a message naming the file
    // and the reason, shown in the box in place of the text.
    std::optional<QString> show(const ProgramItem& item, const CharFormat& typing);
    // The shown text could not be read: the box holds a notice, not the item's text.
    bool textUnreadable() const { return textUnreadable_; }

    // Writes the rich text of a text item when it changed, then stores the controls. The item then
    // holds the text that was typed (none when nothing was), for the program's history. A file
    // that cannot be written stores nothing and gives the message to tell the user.
    std::optional<QString> commit(ProgramItem& item);
    // As commit, for a close that must go on: a file that cannot be written is added to
    // `failures` and the item's other values are stored all the same.
    void commitForClose(ProgramItem& item, FileFailures& failures);
    // The values of the item's type as the controls hold them now, into `item`; the rich text is
    // not written anywhere.
    void storeControls(ProgramItem& item) const;

    void applyTexts(const UiText& texts);

private:
    void showRichText(const TextDetail& detail, std::optional<QString>& unreadable);
    // Writes the shown text when it was edited; the file and the reason when that failed.
    std::optional<FileFailure> storeRichText(ProgramItem& item);

    const AppSettings& settings_;
    ItemControlsStack& controls_;
    QString saveFailedText_;
    QString unreadableText_;
    // The shown text as it was read (or last written): only a text that differs is written.
    RichText shownText_;
    bool textUnreadable_ = false;
};
