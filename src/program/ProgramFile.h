#pragma once

#include "program/ProgramItem.h"

#include <QByteArray>
#include <QString>

#include <vector>

class ProgramList;

// The program file: an XML document with one "Program" element per item, in list order.
// The rich text of text items stays in its own files; only their names are stored here.

// Writes the whole list, replacing the file. False when it could not be written (the GUI stays
// silent about it).
bool saveProgram(const QString& path, const ProgramList& list, QString* reason = nullptr);
// The bytes saveProgram writes for the list.
QByteArray programBytes(const ProgramList& list);

// A program file read for the editor, or why it is not one.
struct ProgramFileRead {
    enum class Refusal { None, Missing, Unreadable, TooLarge, NotXml, NotProgram };
    Refusal refusal = Refusal::None;
    // The system's reason (Unreadable), the line of the fault (NotXml), the root's name (NotProgram).
    QString detail;
    std::vector<ProgramItem> items;
    // Elements under the root this version does not read (another element, an unknown item type):
    // writing the program back over the file would lose them.
    int unread = 0;
};
// Reads a whole program file without touching any list. A file that is not well-formed XML, or
// whose root is neither "Records" nor holds "Program" elements, is refused.
ProgramFileRead readProgramFile(const QString& path);
// The same for the bytes of a file already read.
ProgramFileRead readProgramBytes(QByteArrayView bytes);
// Appends the file's items to the list (normally empty). A missing file reads as an empty program; "Program"
// elements of an unknown type are skipped. The list's file folder becomes the file's folder.
// False when the file could not be read.
bool loadProgram(const QString& path, ProgramList& list);
// The file an image or animation item's stored path names. A relative path is taken from the
// program file's folder, as the working directory differs from run to run (cron, a desktop
// launcher); an absolute path, or any path when the folder is empty, stays as it is. The stored
// path itself is never rewritten.
QString resolveItemPath(const QString& programFolder, const QString& storedPath);
