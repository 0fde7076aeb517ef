#pragma once

#include <QIcon>

// The pictures of the bold, italic and underline toggles: a letter drawn in the style it switches,
// in the palette's text colour of the moment, at 16 x 16 and twice that for scaled desktops.
class FormatIcons {
public:
    enum class Kind { Bold, Italic, Underline };
    static QIcon icon(Kind kind);
};
