#pragma once

#include "ui/window/FileChooser.h"

class UiText;

// The file dialogs as Qt draws them, their filters named in the editor's language.
class QtFileChooser : public FileChooser {
public:
    // `texts` must outlive the chooser; a language change shows in the next dialog.
    explicit QtFileChooser(const UiText& texts) : texts_(texts) {}

    QString openProgram(QWidget* parent) override;
    QString saveProgram(QWidget* parent, const QString& folder) override;
    QString openPicture(QWidget* parent, ItemType type) override;

private:
    // "Program file(*.xml *.XML)": the words translated, the patterns as Qt reads them.
    QString filter(const char* key, const char* patterns) const;

    const UiText& texts_;
};
