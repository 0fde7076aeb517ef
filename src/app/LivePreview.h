#pragma once

#include "app/ItemPages.h"
#include "app/PageSource.h"
#include "richtext/RichText.h"
#include "richtext/RichTextReader.h"
#include "text/TextAttributes.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

class FontCache;
class TextRenderer;

// The text being edited as the card will show it, drawn in memory at every keystroke. The text
// goes through the rich-text writer and reader as the item's file will, the card's text code lays
// it out, and its pages are cut by the card's page writer only as they are looked at, so a long
// text costs no more than its layout; nothing touches the disk.
class LivePreview {
public:
    LivePreview();
    ~LivePreview();
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    // Lays out `text` for a screen of `screen` size and returns its first page as the card gets
    // it, in the colours the screen lights (black when it has none). Text in the automatic colour
    // is drawn in `autoColor` (red in the low byte).
    QImage drawText(const RichText& text, const TextAttributes& attributes, QSize screen,
                    std::uint32_t autoColor);
    // The screen's colour mode (0 red, 1 red and green, 2 full colour); full colour until set.
    void setColourMode(int rgb) { rgb_ = rgb; }
    // An all-black screen, for anything but a text item.
    static QImage black(QSize screen);

    // The text last drawn, as read back from its rich text: what the item's file will hold.
    const RichText& drawnText() const { return reader_.document(); }
    // The pages of the text last drawn, in the order the card gets them (last first for effect
    // 2); null when it has none. They stay valid after the next drawing.
    std::shared_ptr<PageSource> pages() const { return pages_; }
    // Why the text last drawn has no pages: Empty, TooLarge or NoScreen; None when it has.
    ItemPages::Problem problem() const { return problem_; }

private:
    RichTextReader reader_;
    std::shared_ptr<FontCache> fonts_;
    std::unique_ptr<TextRenderer> renderer_;
    std::shared_ptr<PageSource> pages_;
    ItemPages::Problem problem_ = ItemPages::Problem::Empty;
    int rgb_ = 2;
};
