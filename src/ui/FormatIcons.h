#pragma once

#include <QIcon>

// The pictures of the bold, italic and underline toggles: a black letter drawn in the style it
// switches, at 16 x 16 and twice that for scaled desktops.
class FormatIcons {
public:
    enum class Kind { Bold, Italic, Underline };
    static QIcon icon(Kind kind);
};
