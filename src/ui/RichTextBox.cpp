#include "ui/RichTextBox.h"

#include "richtext/RichTextDocument.h"

#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

// The box is 100 pixels high, as its place in the panel has it, and takes any height more.
constexpr int kLeastHeight = 100;

// Runs `change` with the box's change reports off.
template <typename F> void quietly(bool& quiet, F&& change) {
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
    setAutoColor(CharFormat::kDefaultAutoColor);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!quiet_)
            emit contentEdited();
    });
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
}

RichText RichTextBox::richText() const {
    return RichTextDocument::fromDocument(*document());
}

void RichTextBox::clearTo(const CharFormat& typing) {
    quietly(quiet_, [&] {
        setReadOnly(false);
        clear();
        const QTextCharFormat format = RichTextDocument::toCharFormat(typing);
        document()->setDefaultFont(format.font());
        QTextCursor cursor = textCursor();
        cursor.setBlockCharFormat(format);
        cursor.setCharFormat(format);
        setTextCursor(cursor);
        setCurrentCharFormat(format);
    });
}

void RichTextBox::showNotice(const QString& notice) {
    quietly(quiet_, [&] {
        setPlainText(notice);
        setReadOnly(true);
    });
}

void RichTextBox::applyFormat(const CharFormat& format) {
    const QTextCharFormat qtFormat = RichTextDocument::toCharFormat(format);
    quietly(quiet_, [&] {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection()) {
            QTextCursor word = cursor;
            word.select(QTextCursor::WordUnderCursor);
            if (word.hasSelection())
                word.mergeCharFormat(qtFormat);
            // An empty box's first block keeps the format the box types with at its start.
            if (document()->isEmpty())
                cursor.setBlockCharFormat(qtFormat);
        } else {
            cursor.mergeCharFormat(qtFormat);
        }
        mergeCurrentCharFormat(qtFormat);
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
