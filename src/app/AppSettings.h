#pragma once

#include "app/AppFolders.h"
#include "encode/SendGeometry.h"
#include "screen/ScreenPara.h"

#include <QString>

#include <cstdint>

// What is kept between runs in "app.ini" (section "App"), and the folders of the user's files.
// The initial values are those of a first run, when there is no settings file.
struct AppSettings {
    // The executable's folder, or the folder given to loadSettings in its place; ends with "/".
    // Only the layout is derived from it: files are found in the two folders below.
    QString exeFolder;
    // Read-only files: "language/" and the manuals. The executable's folder when portable,
    // <prefix>/share/dravik/ when installed.
    QString shareFolder;
    // The user's files: "app.ini", "screenPara.xml", "data/", "user/", "test.rtf", "test.bmp".
    // The executable's folder when portable, $XDG_DATA_HOME/dravik/ when installed.
    QString userFolder;
    QString iniPath;       // userFolder + "app.ini"
    QString xmlFileName;   // the current program file; empty after New
    QString programFolder; // offered by the file dialogs; userFolder + "user/" at start
    QString dataFolder;    // userFolder + "data/": the text items' rich-text files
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
    // The image editor's command line (program and arguments); empty: look for a known one. Only
    // ever set by editing the file.
    QString imageEditor;
    // The card the editor opens when several are connected, as CardDevice::key() names it
    // ("serial:...", else "usb:..." or "path:..."); empty for the first on the bus.
    QString cardDevice;
    // The preview: its zoom (0 fits the band, 1..8 pixels per LED), whether LEDs are drawn as
    // dots, and the band's height in pixels (0: as tall as the sign at four pixels per LED).
    // Written once they differ from these.
    std::int32_t previewZoom = 0;
    bool ledLook = true;
    std::int32_t previewHeight = 0;

    // Builds the paths for `folder` (everything in it), or for the running program's layout when
    // empty; reads "app.ini", creates the user's folder and its data and user folders when missing
    // (unless told not to: the command line only reads them) and picks the program file to open.
    void loadSettings(const QString& folder = QString(), bool createFolders = true);
    // The same for the folders of a layout already chosen.
    void loadSettings(const AppFolders& folders, bool createFolders = true);
    // Writes the sixteen keys, and "cardDevice" once a card was chosen, into "app.ini", keeping
    // whatever else the file holds; makes the user's folder first if it is missing.
    // False when the file could not be written, or exists but could not be read; `reason` says why.
    bool saveSettings(QString* reason = nullptr) const;
};
