#pragma once

#include "richtext/CharFormat.h"

#include <QHash>
#include <QObject>

struct AppSettings;
class QColor;
class QTextCharFormat;
class TextItemControls;

// Between the text item's format controls and its rich-text box. Each control changes only its
// own property of the selected characters (or of the word at the caret and what is typed next),
// and the controls show the format there: B, I and U checked when every selected character has
// it, the face and size when all share one, the colour of the first. The face, size and colour
// picked last are the settings' and are chosen again at the next start.
class TextFormatter : public QObject {
    Q_OBJECT
public:
    // The settings and the controls must outlive the formatter. Selects the settings' last choice
    // in the controls and gives the box the default format.
    TextFormatter(AppSettings& settings, TextItemControls& controls, QObject* parent = nullptr);

    // A found screen starts over in red: the colour button shows the settings' colour and what is
    // typed next takes the format built from the settings, without bold, italic or underline.
    // The text already typed keeps its format.
    void applyDefault();

    // No bold, italic or underline; the face, size and colour of the settings (an empty face is
    // the one that stands in for it).
    CharFormat defaultFormat() const;
    // The format the six format controls describe now.
    CharFormat chosen() const;

    bool boldOn() const;
    bool italicOn() const;
    bool underlineOn() const;

    // The entry of the font list that shows `face`: the face itself, else the face the renderer
    // draws in its place; -1 when neither is listed.
    int fontEntry(const QString& face);

private:
    enum class Toggle { Bold, Italic, Underline };

    void preselect();
    void pickFace();
    void pickSize();
    void pickColor(const QColor& color);
    void toggle(Toggle which, bool on);
    void change(const QTextCharFormat& format);
    QString standIn(const QString& face) const;
    QStringList listedFaces() const;
    // The controls from the format at the caret or of the selection; nothing is applied.
    void showCaretFormat();

    AppSettings& settings_;
    TextItemControls& controls_;
    mutable QHash<QString, QString> standIns_; // face -> the family drawn for it
};
