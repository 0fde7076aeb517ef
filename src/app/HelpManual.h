#pragma once

#include <QString>

// The user manual that Help > View help opens: HTML in "manual/" of the read-only files.
class HelpManual {
public:
    // "manual/zh_CN/index.html" for both Chinese languages, and for the automatic language on a
    // Chinese system; "manual/en/index.html" for every other language.
    static QString fileFor(int language);
};
