#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The outside image editor of System > Image editor: the command of the setting "imageEditor",
// else the first well-known editor on the PATH.
class ImageEditor {
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    // Looked for in this order when the setting names none.
    static const QStringList& knownEditors();

    // The setting's command split into words at spaces, double quotes keeping a word with spaces
    // whole, and never run through a shell; else the first known editor found in `searchPaths` (the PATH when
    // empty). Nothing when the setting is blank and no known editor is installed.
    static std::optional<Command> choose(const QString& setting, const QStringList& searchPaths = {});
    // Starts the command on its own, unwatched; false when it could not be started.
    static bool start(const Command& command);
};
