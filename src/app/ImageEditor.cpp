/*
 * Chooses and starts an outside image editor. choose() prefers the user's setting, split into a
 * program and its arguments; otherwise it searches for the known editors in order and returns the
 * full path of the first one found. start() launches the chosen command detached.
 */
#include "app/ImageEditor.h"

#include <QProcess>
#include <QStandardPaths>

const QStringList& ImageEditor::knownEditors() {
    // Small, quick painters first; the large suites last, as they take long to start.
    static const QStringList editors = {
        QStringLiteral("pinta"),   QStringLiteral("kolourpaint"), QStringLiteral("drawing"),
        QStringLiteral("mtpaint"), QStringLiteral("gimp"),        QStringLiteral("krita"),
    };
    return editors;
}

std::optional<ImageEditor::Command> ImageEditor::choose(const QString& setting,
                                                        const QStringList& searchPaths) {
    if (!setting.trimmed().isEmpty()) {
        QStringList words = QProcess::splitCommand(setting);
        // An empty split falls through to the search, as a blank setting does.
        if (!words.isEmpty()) {
            const QString program = words.takeFirst();
            return Command{program, words};
        }
    }
    for (const QString& name : knownEditors()) {
        const QString found = QStandardPaths::findExecutable(name, searchPaths);
        if (!found.isEmpty())
            return Command{found, {}};
    }
    return std::nullopt;
}

bool ImageEditor::start(const Command& command) {
    return QProcess::startDetached(command.program, command.arguments);
}
