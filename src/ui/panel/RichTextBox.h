#pragma once

#include "richtext/RichText.h"

#include <QTextEdit>

#include <cstdint>
#include <vector>

class QAction;

// The box the text of a text item is typed into: every character in its own face, size and
// colour on black, as the sign shows it. Text in the automatic colour has no colour of its own
// and shows in the configured text colour, as on the card.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The colour of text in the automatic colour (red in the low byte).
    void setAutoColor(std::uint32_t color);

    // Replaces the content; the caret goes to the end. No change is reported.
    void setRichText(const RichText& text);
    RichText richText() const;
    // Empties the box and lets it be typed into; what is typed next takes `typing`. No change is
    // reported.
    void clearTo(const CharFormat& typing);
    // Shows `notice` in place of a text that could not be read; the box is read-only until the
    // next clearTo. No change is reported.
    void showNotice(const QString& notice);

    // The properties `change` sets go to the selection, or with none to the word at the caret and
    // to what is typed next there; every other property of each character stays. Formats are not
    // content: no change is reported.
    void applyFormat(const QTextCharFormat& change);
    // What is typed next at the caret takes the format; the text already there keeps its own. A
    // selection is let go, since the format would otherwise go to the selected text.
    void setTypingFormat(const CharFormat& format);

    // What is typed next at the caret.
    CharFormat typingFormat() const;
    // The formats of the selected characters, one per run; with no selection (or only paragraph
    // marks selected) the format at the caret.
    std::vector<CharFormat> caretFormats() const;

    // The faces pasted text may keep; any other takes the typing face.
    void setFaces(const QStringList& faces) { faces_ = faces; }
    // Pastes the clipboard's text without its formats, in the typing format (Ctrl+Shift+V).
    void pastePlainText();
    QAction* pastePlainAction() const { return pastePlain_; }

signals:
    // Characters were typed, deleted, pasted or undone; not sent for format changes or loads.
    void contentEdited();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    // Pasted and dropped rich text keeps only what the sign can show.
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void insertKept(const RichText& kept);

    bool quiet_ = false;
    QStringList faces_;
    QAction* pastePlain_;
};
