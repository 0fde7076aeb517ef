#pragma once

#include "app/ItemPages.h"
#include "encode/ProgramEncoder.h"
#include "encode/RichTextItemRenderer.h"
#include "encode/SendGeometry.h"

#include <QString>

#include <cstdint>

class ProgramItem;
struct RichText;

// Compiles one item at a time exactly as a send compiles it, with an encoder of its own, so the
// preview never draws anything the card would not light and never touches a stream being sent.
class PagesCompiler {
public:
    struct Folders {
        QString data;    // the text items' rich-text files
        QString program; // relative picture and animation paths start here
    };

    // `item` as if it were the only checked item. A text item draws `text` when given (the text
    // being edited, as read back from its rich text), else its file. Text in the automatic colour
    // is drawn in `textColor` (red in the low byte).
    ItemPages compile(const ProgramItem& item, const RichText* text, const Folders& folders,
                      const SendGeometry& geometry, std::uint32_t textColor);

private:
    RichTextItemRenderer texts_;
    ProgramEncoder encoder_{QString(), texts_};
};
