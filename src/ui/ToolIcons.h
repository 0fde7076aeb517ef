#pragma once

#include "ui/ToolImage.h"

#include <QIcon>

// The nine 16 x 16 images of the toolbar and the tree, drawn from the project's SVG resources.
class ToolIcons {
public:
    static QIcon icon(ToolImage image);
};
