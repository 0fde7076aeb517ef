#pragma once

#include <QString>

// Where the programs find their read-only files and keep the user's files, chosen at run time.
//
// Portable: the executable's folder holds "language/"; everything lives beside the executable.
// Installed: the executable sits in <prefix>/bin and <prefix>/share/dravik holds "language/"
// and the manuals; the user's files live in $XDG_DATA_HOME/dravik (~/.local/share/dravik).
// A folder with neither counts as portable, as a copied executable always did.
struct AppFolders {
    QString exeFolder;   // the executable's folder (or the folder standing in for it), ends with "/"
    QString shareFolder; // "language/" and "manual/"; read only; ends with "/"
    QString userFolder;  // "app.ini", "screenPara.xml", "data/", "user/", the preview files; ends with "/"
    bool installed = false;

    // Everything in `folder`: a test's folder or dravikctl --home.
    static AppFolders portable(const QString& folder);
    // The layout of an executable in `exeFolder`. `xdgDataHome` and `home` are the values of
    // those variables; an empty or relative XDG_DATA_HOME means ~/.local/share.
    static AppFolders forExecutable(const QString& exeFolder, const QString& xdgDataHome,
                                    const QString& home);
    // The layout of the running program, from its executable and environment.
    static AppFolders current();
};
