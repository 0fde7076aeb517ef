#pragma once

#include "ui/look/ToolImage.h"

#include <QIcon>

// The nine 16 x 16 images of the toolbar and the tree, drawn from the project's SVG resources. Their
// dark lines take the palette's text colour and their white areas its base colour, whenever they
// are shown, so they stay readable under a dark desktop theme.
class ToolIcons {
public:
    static QIcon icon(ToolImage image);
};
