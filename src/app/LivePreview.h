#pragma once

#include "richtext/RichText.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/PreviewRenderer.h"
#include "text/TextAttributes.h"

#include <QImage>
#include <QSize>

#include <cstdint>

// The preview of the text being edited, drawn in memory at every keystroke. The text goes through
// the rich-text writer and reader as the item's file will, then the card's text code draws it, so
// the picture is what the card lights from that file; nothing touches the disk.
class LivePreview {
public:
    LivePreview();
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    // The first screenful of `text` as the sign shows it: in the colours the screen lights, so
    // what stays dark on the sign is dark here. Text in the automatic colour is drawn in
    // `autoColor` (red in the low byte).
    QImage drawText(const RichText& text, const TextAttributes& attributes, QSize screen,
                    std::uint32_t autoColor);
    // The screen's colour mode (0 red, 1 red and green, 2 full colour); full colour until set.
    void setColourMode(int rgb) { rgb_ = rgb; }
    // An all-black screen, for anything but a text item.
    static QImage black(QSize screen);

    // The text last drawn, as read back from its rich text: what the item's file will hold.
    const RichText& drawnText() const { return reader_.document(); }

private:
    RichTextReader reader_;
    FontCache fonts_;
    PreviewRenderer renderer_;
    int rgb_ = 2;
};
