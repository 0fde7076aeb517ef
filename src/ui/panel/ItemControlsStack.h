#pragma once

#include "program/ItemType.h"

#include <QStackedWidget>

class Mnemonic;
class PictureItemControls;
class TextItemControls;
class TimeItemControls;
class UiText;

// The item panel's sets of controls, one per item type, of which the shown item's set is the only
// one visible; an empty set when no item is shown. The panel is as large as its largest set.
class ItemControlsStack : public QStackedWidget {
    Q_OBJECT
public:
    // The sets' places are measured from the outer edge of the panel, whose frame is `frameWidth`
    // wide around the stack.
    explicit ItemControlsStack(int frameWidth, QWidget* parent = nullptr);

    void showControls(ItemType type);
    // Shows no set; the values in the sets stay.
    void showNone();
    bool shows(ItemType type) const;
    QWidget* controlsOf(ItemType type) const;

    // Captions and names from `texts`, mnemonics after those `taken` in the window, in each set.
    void applyTexts(const UiText& texts, const Mnemonic& taken);

    TextItemControls* text() const { return text_; }
    PictureItemControls* image() const { return image_; }
    PictureItemControls* animation() const { return animation_; }
    TimeItemControls* time() const { return time_; }

private:
    QWidget* none_;
    TextItemControls* text_;
    PictureItemControls* image_;
    PictureItemControls* animation_;
    TimeItemControls* time_;
};
