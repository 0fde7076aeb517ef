#pragma once

#include "encode/SendGeometry.h"
#include "screen/ScreenPara.h"

#include <QString>

#include <cstdint>

// What is kept between runs in "app.ini" (section "App"), and the folders beside it.
// The initial values are those of a first run, when there is no settings file.
struct AppSettings {
    QString exeFolder;     // ends with "/"
    QString iniPath;       // exeFolder + "app.ini"
    QString xmlFileName;   // the current program file; empty after New
    QString programFolder; // offered by the file dialogs; exeFolder + "user/" at start
    QString dataFolder;    // exeFolder + "data/": the text items' rich-text files
    QString screenParaPath;
    std::int32_t language = 1;      // 0 automatic, 1..8 a fixed language
    std::uint32_t color = 0x0000FF; // RGB with red in the low byte
    QString font = QStringLiteral("Arial");
    std::int32_t size = 3; // position in the size list: size + 9 points
    ScreenPara screenPara;
    SendGeometry sendGeometry; // the geometry of the send in progress; never stored
    // The code that unlocks the screen parameter panel: three decimal digits, only ever set by
    // editing the file.
    QString accessCode = QStringLiteral("888");

    // Builds the paths for `folder` (the executable's folder when empty), reads "app.ini", creates
    // the data and user folders when missing (unless told not to: the command line only reads
    // them) and picks the program file to open.
    void loadSettings(const QString& folder = QString(), bool createFolders = true);
    // Writes the sixteen keys into "app.ini", keeping whatever else the file holds.
    // False when the file could not be written, or exists but could not be read.
    bool saveSettings() const;
};
