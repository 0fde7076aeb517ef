#include "cli/ProgramInput.h"

#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QFile>
#include <QFileInfo>

bool ProgramInput::load(const QString& path, ProgramList& list, QString* error) {
    const QFileInfo info(path);
    // The editor reads a missing file as an empty program; a command given one wants to hear it.
    if (!info.exists()) {
        *error = QStringLiteral("%1: no such program file").arg(path);
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("%1: not a program file").arg(path);
        return false;
    }
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read it (%2)").arg(path, file.errorString());
        return false;
    }
    if (!loadProgram(path, list)) {
        *error = QStringLiteral("%1: cannot read it").arg(path);
        return false;
    }
    return true;
}
