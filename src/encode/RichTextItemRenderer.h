#pragma once

#include "encode/TextItemRenderer.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/TextRenderer.h"

// The text engine of the card: reads a text item's rich-text file and lays it out and draws it
// with monochrome fonts, exactly as the preview does.
class RichTextItemRenderer : public TextItemRenderer {
public:
    RichTextItemRenderer() : renderer_(fonts_) {}

    void setAutoColor(std::uint32_t color) override { renderer_.setAutoColor(color); }
    // Text items draw `text` in place of their files until set back to null: the text being
    // edited, which must outlive its use here.
    void setTextInPlaceOfFiles(const RichText* text) { inPlaceOfFiles_ = text; }
    int measure(const ProgramItem& item, const QString& path, const SendGeometry& geometry) override;
    // The bitmap draws from the document measure() loaded and from the font cache here, so it
    // must be read before the next measure() and not outlive this object.
    std::unique_ptr<SourceBitmap> render(const ProgramItem& item, int measuredWidth,
                                         const SendGeometry& geometry) override;

private:
    const RichText& document() const { return inPlaceOfFiles_ ? *inPlaceOfFiles_ : reader_.document(); }

    RichTextReader reader_;
    const RichText* inPlaceOfFiles_ = nullptr;
    FontCache fonts_;
    TextRenderer renderer_;
};
