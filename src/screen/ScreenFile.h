#pragma once

#include "screen/ScreenParaEntry.h"

#include <QString>

#include <vector>

// The saved screen set-ups, "screenPara.xml": under the root `Records`, one empty `ScreenPara`
// element per entry carrying the nine texts as attributes.

// Appends the file's entries to `list` in document order. A missing or unreadable file adds
// nothing; a damaged one adds the entries that could be parsed; a missing attribute is empty.
void loadScreenFile(const QString& path, std::vector<ScreenParaEntry>& list);
// Replaces the file with all entries of `list`, through a temporary file. False when it could
// not be written; the old file then stays as it was.
// `reason` says why.
bool saveScreenFile(const QString& path, const std::vector<ScreenParaEntry>& list, QString* reason = nullptr);
