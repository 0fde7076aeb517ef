/*
 * Test scaffolding for opening the main window without real dialogs or the real program folder. A
 * file chooser answers each dialog from a queue and logs the call. A temporary folder is stocked
 * like the executable's. Two helpers write and read whole files.
 */
#include "WindowFixture.h"

#include "ui/window/MainWindow.h"

#include <QDir>
#include <QFile>

QString ScriptedFileChooser::next() {
    // Once the queue runs dry, every further dialog answers empty, as if cancelled.
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedFileChooser::openProgram(QWidget*) {
    calls.append(QStringLiteral("open"));
    return next();
}

QString ScriptedFileChooser::saveProgram(QWidget*, const QString& folder) {
    calls.append(QStringLiteral("save ") + folder);
    return next();
}

QString ScriptedFileChooser::openPicture(QWidget*, ItemType) {
    calls.append(QStringLiteral("picture"));
    return next();
}

WindowFolder::WindowFolder(const QString& appIni) {
    // Copies each .ini file of the source tree's language folder into the temporary folder's own
    // language folder.
    const QDir source(QStringLiteral(DRAVIK_SOURCE_DIR "/language"));
    QDir(dir_.path()).mkdir(QStringLiteral("language"));
    for (const QString& name : source.entryList({QStringLiteral("*.ini")}, QDir::Files))
        QFile::copy(source.filePath(name), file(QStringLiteral("language/") + name));
    if (!appIni.isEmpty())
        writeTextFile(file(QStringLiteral("app.ini")), appIni.toUtf8());
}

std::unique_ptr<MainWindow> WindowFolder::openWindow(ScriptedFileChooser& files) const {
    auto window = std::make_unique<MainWindow>(path(), &files);
    window->show();
    return window;
}

bool writeTextFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readTextFile(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
