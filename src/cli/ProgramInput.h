#pragma once

#include <QString>

class ProgramList;

// Reads the program file a command was given.
class ProgramInput {
public:
    // Appends the file's items to `list`. False, with a one-line reason, when the file is missing
    // or cannot be read; a readable file yields whatever items it holds, as in the editor.
    static bool load(const QString& path, ProgramList& list, QString* error);
};
