/*
 * Makes the text box in which a text item's rich text is edited, loaded and pasted. Each method
 * that changes the document for its own reasons runs inside quietly, which silences the
 * contentEdited signal the constructor hooks to contentsChanged, so only the user's edits are
 * reported. Loading, clearing and notices then empty the undo history. Pastes and drops pass
 * through a PasteFilter, built from faces_ and the typing format, and go in at the caret through
 * insertKept. The Ctrl+Shift+V action serves both the key handler and the context menu.
 */
#include "ui/panel/RichTextBox.h"

#include "richtext/PasteFilter.h"
#include "richtext/RichTextDocument.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <memory>

#include <utility>

namespace {

// Red is the low byte: 0x0000FF gives red 255, and 0xFF0000 gives blue 255.
QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

// The box is 100 pixels high, as its place in the panel has it, and takes any height more.
constexpr int kLeastHeight = 100;

// Runs `change` with the box's change reports off.
template <typename F> void quietly(bool& quiet, F&& change) {
    // Restores the earlier value rather than false, so nested quiet changes stay quiet until the
    // outermost one ends.
    const bool was = std::exchange(quiet, true);
    change();
    quiet = was;
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAccessibleName(tr("Text"));
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sign shows a tab as a space: Tab moves on to the next control, as everywhere else.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(kLeastHeight);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Highlight, QColor(60, 60, 160));
    p.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(p);
    // Starts the automatic colour at CharFormat's default until an owner sets its own.
    setAutoColor(CharFormat::kDefaultAutoColor);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!quiet_)
            emit contentEdited();
    });
    pastePlain_ = new QAction(tr("Paste as plain text"), this);
    pastePlain_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // Keeps the action's shortcut to the box; keyPressEvent handles the keys directly as well.
    pastePlain_->setShortcutContext(Qt::WidgetShortcut);
    connect(pastePlain_, &QAction::triggered, this, &RichTextBox::pastePlainText);
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    // Taken here rather than as a shortcut, so no window's shortcut can take it from the box.
    if (event->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_V)) {
        pastePlainText();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

QSize RichTextBox::sizeHint() const {
    // The rows of controls below decide the panel's width; the box spans whatever they take.
    return QSize(minimumSizeHint().width(), kLeastHeight);
}

void RichTextBox::setAutoColor(std::uint32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, colorOf(color));
    setPalette(p);
}

void RichTextBox::setRichText(const RichText& text) {
    quietly(quiet_, [&] {
        RichTextDocument::toDocument(text, *document());
        moveCursor(QTextCursor::End);
    });
    // Undo starts at the text as loaded: it never empties what was read.
    document()->clearUndoRedoStacks();
}

RichText RichTextBox::richText() const {
    return RichTextDocument::fromDocument(*document());
}

void RichTextBox::clearTo(const CharFormat& typing) {
    quietly(quiet_, [&] {
        setReadOnly(false);
        // Undoes a notice's read-only state before the box is emptied.
        clear();
        const QTextCharFormat format = RichTextDocument::toCharFormat(typing);
        // The default font and the empty first block's format both carry the typing format, so the
        // first character typed takes it.
        document()->setDefaultFont(format.font());
        QTextCursor cursor = textCursor();
        cursor.setBlockCharFormat(format);
        cursor.setCharFormat(format);
        setTextCursor(cursor);
        setCurrentCharFormat(format);
    });
    document()->clearUndoRedoStacks();
}

void RichTextBox::showNotice(const QString& notice) {
    quietly(quiet_, [&] {
        setPlainText(notice);
        setReadOnly(true);
    });
    document()->clearUndoRedoStacks();
}

void RichTextBox::applyFormat(const QTextCharFormat& change) {
    quietly(quiet_, [&] {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection()) {
            QTextCursor word = cursor;
            // With no selection, the word around the caret takes the change, as word processors
            // do; in the middle of blank space there is no word and only typing changes.
            word.select(QTextCursor::WordUnderCursor);
            if (word.hasSelection())
                word.mergeCharFormat(change);
            // An empty box's first block keeps the format the box types with at its start.
            if (document()->isEmpty())
                cursor.mergeBlockCharFormat(change);
        } else {
            cursor.mergeCharFormat(change);
        }
        // Typing at the caret takes the change in either case.
        mergeCurrentCharFormat(change);
    });
}

void RichTextBox::setTypingFormat(const CharFormat& format) {
    const QTextCharFormat qtFormat = RichTextDocument::toCharFormat(format);
    quietly(quiet_, [&] {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        if (document()->isEmpty())
            cursor.setBlockCharFormat(qtFormat);
        cursor.setCharFormat(qtFormat);
        setTextCursor(cursor);
    });
}

CharFormat RichTextBox::typingFormat() const {
    return RichTextDocument::fromCharFormat(currentCharFormat(), document()->defaultFont());
}

std::vector<CharFormat> RichTextBox::caretFormats() const {
    const QTextCursor cursor = textCursor();
    std::vector<CharFormat> formats;
    if (cursor.hasSelection())
        formats =
            RichTextDocument::formatsBetween(*document(), cursor.selectionStart(), cursor.selectionEnd());
    // formatsBetween may give none, as for a selection of only paragraph marks, so the caret's
    // format is used; the list is never empty.
    if (formats.empty())
        formats.push_back(typingFormat());
    return formats;
}

// A file dropped or pasted here is one for the program, not its name for the text.
bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    // Only the first URL is checked: a local file there rejects the whole drop or paste.
    if (source == nullptr || (source->hasUrls() && source->urls().constFirst().isLocalFile()))
        return false;
    return source->hasHtml() || source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    // The read-only check keeps pastes and drops out of a notice.
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    const PasteFilter filter(faces_, typingFormat());
    if (source->hasHtml()) {
        QTextDocument pasted;
        pasted.setHtml(source->html());
        // HTML is parsed into a scratch document first, so the filter sees Qt's formats and not
        // raw markup.
        insertKept(filter.filter(pasted));
    } else {
        insertKept(filter.filterPlain(source->text()));
    }
}

void RichTextBox::pastePlainText() {
    if (isReadOnly())
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* source = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (source == nullptr || !source->hasText())
        return;
    insertKept(PasteFilter(faces_, typingFormat()).filterPlain(source->text()));
}

void RichTextBox::insertKept(const RichText& kept) {
    QTextCursor cursor = textCursor();
    RichTextDocument::insert(kept, cursor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void RichTextBox::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* source = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    // Enabled afresh on each opening, from the clipboard and the read-only state at that moment.
    pastePlain_->setEnabled(!isReadOnly() && source != nullptr && source->hasText());
    // Right after Paste, where people look for it.
    const QList<QAction*> entries = menu->actions();
    QAction* before = nullptr;
    // Stops one short of the end so that entries[i + 1] exists; a Paste entry that is last, or
    // missing, leaves the action at the menu's end.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        if (entries[i]->objectName() == QStringLiteral("edit-paste"))
            before = entries[i + 1];
    }
    if (before != nullptr)
        menu->insertAction(before, pastePlain_);
    else
        menu->addAction(pastePlain_);
    // The menu is deleted after exec returns; pastePlain_ belongs to the box and stays.
    menu->exec(event->globalPos());
}
