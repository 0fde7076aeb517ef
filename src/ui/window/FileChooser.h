#pragma once

#include "program/ItemType.h"

#include <QString>

class QWidget;

// The file dialogs of the editor; tests put their own answers in. Each returns the chosen path,
// or an empty string when the dialog was cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing program file.
    virtual QString openProgram(QWidget* parent) = 0;
    // A program file to write, offered as "default.xml" in `folder`; asks before replacing one.
    virtual QString saveProgram(QWidget* parent, const QString& folder) = 0;
    // An existing BMP (Image) or GIF (Animation) for a new item.
    virtual QString openPicture(QWidget* parent, ItemType type) = 0;
};
