#pragma once

#include <QByteArray>
#include <QString>

// dravikctl's reading of app.ini is strict where the editor's is forgiving: a script that runs
// with the wrong language or host address because app.ini was unreadable, garbage or held a
// typo would do its damage silently. The editor keeps starting on such a file.
class SettingsFileCheck {
public:
    // What is wrong with the settings file at `path`, as one line naming the file and, where it
    // is about one line, the line ("app.ini:4: hostAddr=abc: not a number"); empty when it is
    // usable or missing (a missing file means the first start's values).
    static QString problem(const QString& path);
    // The same for its bytes, already read.
    static QString problemIn(const QString& path, const QByteArray& bytes);
};
