#pragma once

#include <QIcon>

// The program's own icon, an LED sign, for its windows.
class AppIcon {
public:
    // Drawn from the SVG at the sizes desktops ask for, so no icon engine plugin is needed.
    static QIcon icon();
};
