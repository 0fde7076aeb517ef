#pragma once

#include "ui/FileChooser.h"

// The file dialogs as Qt draws them.
class QtFileChooser : public FileChooser {
public:
    QString openProgram(QWidget* parent) override;
    QString saveProgram(QWidget* parent, const QString& folder) override;
    QString openPicture(QWidget* parent, ItemType type) override;
};
