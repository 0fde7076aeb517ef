#pragma once

#include <QString>

// The version both programs show: the project's version in CMake, the one number the package and
// the manual pages carry too.
class AppVersion {
public:
    // "0.1.0"
    static QString number();
    // The editor's window title, "Dravik V" and the number; never translated.
    static QString windowTitle();
    // Help > About: "V", the number and the day the version was released.
    static QString aboutText();
};
