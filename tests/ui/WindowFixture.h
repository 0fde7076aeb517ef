#pragma once

#include "ui/window/FileChooser.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>

class MainWindow;

// File dialogs answered from a script: each call takes the next answer ("" = cancelled).
class ScriptedFileChooser : public FileChooser {
public:
    std::deque<QString> answers;
    QStringList calls; // "open", "save <folder>", "picture"
    QString openProgram(QWidget* parent) override;
    QString saveProgram(QWidget* parent, const QString& folder) override;
    QString openPicture(QWidget* parent, ItemType type) override;

private:
    QString next();
};

// A folder that stands for the executable's: the language files and, when given, an "app.ini".
class WindowFolder {
public:
    explicit WindowFolder(const QString& appIni = {});
    QString path() const { return dir_.path() + u'/'; }
    QString file(const QString& name) const { return path() + name; }
    // A new window on this folder, shown, with the dialogs of `files`.
    std::unique_ptr<MainWindow> openWindow(ScriptedFileChooser& files) const;

private:
    QTemporaryDir dir_;
};

bool writeTextFile(const QString& path, const QByteArray& bytes);
QByteArray readTextFile(const QString& path);
