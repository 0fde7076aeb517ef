#include "encode/ItemTextAttributes.h"

#include "program/ProgramItem.h"

TextAttributes textAttributesOf(const ProgramItem& item) {
    TextAttributes out;
    out.effect = item.effect;
    if (const TextDetail* detail = item.textDetail()) {
        out.arabic = detail->arabic;
        out.align = detail->align;
        out.yOffset = detail->yOffset;
    }
    return out;
}
