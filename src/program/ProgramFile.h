#pragma once

#include <QString>

class ProgramList;

// The program file: an XML document with one "Program" element per item, in list order.
// The rich text of text items stays in its own files; only their names are stored here.

// Writes the whole list, replacing the file. False when it could not be written (the GUI stays
// silent about it).
bool saveProgram(const QString& path, const ProgramList& list);
// Appends the file's items to the list (normally empty), relabels the root and selects the last
// item, or the root when nothing was read. A missing file reads as an empty program; "Program"
// elements of an unknown type are skipped. The list's file folder becomes the file's folder.
// False when the file could not be read.
bool loadProgram(const QString& path, ProgramList& list);
// The file an image or animation item's stored path names. A relative path is taken from the
// program file's folder, as the working directory differs from run to run (cron, a desktop
// launcher); an absolute path, or any path when the folder is empty, stays as it is. The stored
// path itself is never rewritten.
QString resolveItemPath(const QString& programFolder, const QString& storedPath);
