/*
 * Moves values between a ProgramItem and the controls stack, switching on the item type. For a
 * text item, show clears the box to the typing format and loads the rich text, preferring the
 * item's in-memory unstoredRtf over its data-folder file. It records the loaded text in shownText_
 * and whether the file was unreadable. commit and commitForClose both run storeRichText, which
 * compares the box with shownText_ and the file's bytes before writing, and then storeControls.
 * The two message templates come from a UiText built here until applyTexts replaces them.
 */
#include "ui/panel/ItemStore.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "base/SafeFileWriter.h"
#include "program/DataFileName.h"
#include "program/ProgramItem.h"
#include "richtext/RichTextReader.h"
#include "richtext/RichTextWriter.h"
#include "ui/panel/ItemControlsStack.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/panel/TimeItemControls.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A missing or unopenable file gives empty bytes, unequal to any non-empty held text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ItemStore::ItemStore(const AppSettings& settings, ItemControlsStack& controls)
    : settings_(settings), controls_(controls) {
    const UiText builtIn{QString()};
    saveFailedText_ = builtIn.lookup(QStringLiteral("textSaveFailed"));
    unreadableText_ = builtIn.lookup(QStringLiteral("textUnreadable"));
}

std::optional<QString> ItemStore::show(const ProgramItem& item, const CharFormat& typing) {
    std::optional<QString> unreadable;
    switch (item.type()) {
    case ItemType::Text: {
        RichTextBox* box = controls_.text()->box();
        // Clearing first means an item with no detail, no file or an empty text shows an empty box
        // set to the typing format.
        box->clearTo(typing);
        textUnreadable_ = false;
        if (const TextDetail* detail = item.textDetail())
            showRichText(*detail, unreadable);
        // The baseline is read back from the box, in the same form storeRichText later compares
        // against.
        shownText_ = box->richText();
        controls_.text()->showValues(item);
        break;
    }
    case ItemType::Image:
        controls_.image()->showValues(item);
        break;
    case ItemType::Animation:
        controls_.animation()->showValues(item);
        break;
    case ItemType::Time:
        controls_.time()->showValues(item);
        break;
    }
    return unreadable;
}

// A missing file is a new item's empty text; one that exists but cannot be read is named, and
// the box shows why instead of an empty text that would replace it.
void ItemStore::showRichText(const TextDetail& detail, std::optional<QString>& unreadable) {
    if (!detail.unstoredRtf.isNull()) {
        // When unstoredRtf is set the file is not read at all; an empty parse leaves the cleared
        // box.
        const RichText held = RichTextReader::read(detail.unstoredRtf);
        if (!held.isEmpty())
            controls_.text()->box()->setRichText(held);
        return;
    }
    const auto path = dataFilePath(settings_.dataFolder, detail.fileName);
    // No usable path or no file: an empty box and no message, as for a new item.
    if (!path || !QFileInfo::exists(*path))
        return;
    QString why;
    if (const std::optional<RichText> text = RichTextReader::readFile(*path, &why)) {
        if (!text->isEmpty())
            controls_.text()->box()->setRichText(*text);
        return;
    }
    textUnreadable_ = true;
    // The template gets the path as %1 and the reason as %2.
    unreadable = unreadableText_.arg(*path, why);
    controls_.text()->box()->showNotice(*unreadable);
}

std::optional<QString> ItemStore::commit(ProgramItem& item) {
    if (item.type() == ItemType::Text) {
        if (const auto failure = storeRichText(item))
            return saveFailedText_.arg(failure->path, failure->reason);
    }
    storeControls(item);
    return std::nullopt;
}

void ItemStore::commitForClose(ProgramItem& item, FileFailures& failures) {
    if (item.type() == ItemType::Text) {
        if (auto failure = storeRichText(item))
            failures.push_back(std::move(*failure));
    }
    storeControls(item);
}

std::optional<FileFailure> ItemStore::storeRichText(ProgramItem& item) {
    TextDetail* detail = item.textDetail();
    if (detail == nullptr)
        return std::nullopt;
    // What the file should hold when the box is unchanged: the text as Undo or Redo left it.
    const QByteArray held = std::exchange(detail->unstoredRtf, QByteArray());
    // An unreadable file is never overwritten from the notice in the box.
    if (textUnreadable_)
        return std::nullopt;
    // An unchanged text leaves its file alone: no write, no new time, no disk wait. A new item's
    // file is written the first time it is stored, so that Send finds it.
    RichText text = controls_.text()->box()->richText();
    const bool typed = text != shownText_;
    const auto path = dataFilePath(settings_.dataFolder, detail->fileName);
    // Untyped, with the file present: if nothing was held, or the file already has the held bytes,
    // no write is done. If the held bytes differ, the code goes on to restore them.
    if (!typed && path && QFileInfo::exists(*path) && (held.isNull() || fileBytes(*path) == held))
        return std::nullopt;
    // Typed text becomes new RTF. Otherwise the held bytes are written back, or, when none are
    // held (file missing), the box's text is converted.
    const QByteArray rtf = typed || held.isEmpty() ? RichTextWriter::toRtf(text) : held;
    QString reason;
    if (!path) {
        reason =
            QCoreApplication::translate("ItemStore", "\"%1\" is not a plain file name").arg(detail->fileName);
    } else if (SafeFileWriter::write(*path, rtf, &reason)) {
        // Only typed text goes back into unstoredRtf for the history; restored held bytes do not.
        if (typed)
            detail->unstoredRtf = rtf;
        // The written text becomes the baseline, so a second commit without typing writes nothing.
        shownText_ = std::move(text);
        return std::nullopt;
    }
    // Without a path the failure names the data folder joined to the raw file name.
    return FileFailure{path.value_or(settings_.dataFolder + detail->fileName), reason};
}

void ItemStore::storeControls(ProgramItem& item) const {
    switch (item.type()) {
    case ItemType::Text:
        controls_.text()->storeValues(item);
        break;
    case ItemType::Image:
        controls_.image()->storeValues(item);
        break;
    case ItemType::Animation: // its file is stored by "Modify" at once
        break;
    case ItemType::Time:
        controls_.time()->storeValues(item);
        break;
    }
}

void ItemStore::applyTexts(const UiText& texts) {
    saveFailedText_ = texts.lookup(QStringLiteral("textSaveFailed"));
    unreadableText_ = texts.lookup(QStringLiteral("textUnreadable"));
}
