#pragma once

#include "richtext/CharFormat.h"

#include <QObject>

struct AppSettings;
class TextItemControls;

// The format the text item's controls give the rich-text box: the face, size and colour chosen in
// them and the bold, italic and underline toggles. The face, size and colour chosen last are the
// settings' and are chosen again at the next start.
class TextFormatter : public QObject {
    Q_OBJECT
public:
    // The settings and the controls must outlive the formatter. Selects the settings' last choice
    // in the controls and gives the box the default format.
    TextFormatter(AppSettings& settings, TextItemControls& controls, QObject* parent = nullptr);

    // The face, size, colour and the three toggles to the selection, or to the word at the caret
    // and what is typed next; the face, size and colour become the settings' last choice.
    void apply();
    // A found screen starts over in red: the colour button shows the settings' colour and what is
    // typed next takes the format built from the settings, without bold, italic or underline.
    // The text already typed keeps its format.
    void applyDefault();

    // No bold, italic or underline; the face, size and colour of the settings.
    CharFormat defaultFormat() const;
    // The format the six format controls describe now.
    CharFormat chosen() const;

    bool boldOn() const { return boldOn_; }
    bool italicOn() const { return italicOn_; }
    bool underlineOn() const { return underlineOn_; }

private:
    void preselect();
    void toggle(bool& flag);

    AppSettings& settings_;
    TextItemControls& controls_;
    bool boldOn_ = false;
    bool italicOn_ = false;
    bool underlineOn_ = false;
};
