#pragma once

#include <QString>

class ProgramList;

// Reads the program file a command was given. The editor reads whatever it can of any file; a
// command refuses a file that is not a program, since a script that names the wrong file wants
// to hear it rather than send an empty sign.
class ProgramInput {
public:
    // Appends the file's items to `list`. False, with one line of reason naming the file, when it
    // is missing, a directory or another non-regular file, empty, too large, unreadable, not
    // well-formed XML or without a program root (an element "Records", or any root holding
    // "Program" elements).
    static bool load(const QString& path, ProgramList& list, QString* error);
};
