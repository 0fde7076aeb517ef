#pragma once

#include "ui/window/FileChooser.h"

#include <QList>

// File dialogs answered by the test: each picture request records its type and returns `picture`
// (empty means the user cancelled).
class PictureFileChooser : public FileChooser {
public:
    QString openProgram(QWidget*) override { return {}; }
    QString saveProgram(QWidget*, const QString&) override { return {}; }
    QString openPicture(QWidget*, ItemType type) override {
        asked.append(type);
        return picture;
    }

    QString picture;
    QList<ItemType> asked;
};
