#pragma once

class QString;
class QWidget;
class UiText;

// The question the editor asks when the program cannot simply be stored: where storing would
// lose what its file holds, or where a file could not be written. It only asks.
class StoreQuestion {
public:
    enum class Answer { SaveAs, Overwrite, Discard, Cancel };

    // Discard and Cancel always; Save as and Save (over the program's own file) when offered.
    // Cancel is the default, and closing the box answers it too.
    static Answer ask(QWidget* parent, const QString& text, const UiText& texts, bool offerSaveAs,
                      bool offerOverwrite);
};
