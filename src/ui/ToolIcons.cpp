#include "ui/ToolIcons.h"

QIcon ToolIcons::icon(ToolImage) {
    return {};
}
