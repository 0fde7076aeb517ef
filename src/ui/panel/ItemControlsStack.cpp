/*
 * Builds one controls set per item type plus an empty page, stacks them and switches the visible
 * page by item type. controlsOf maps each type to its set, and returns the empty page after the
 * switch for any other value. showControls and shows go through controlsOf; showNone uses the
 * empty page. applyTexts hands the same texts and taken mnemonics to each of the four sets.
 */
#include "ui/panel/ItemControlsStack.h"

#include "ui/look/Mnemonic.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/TextItemControls.h"
#include "ui/panel/TimeItemControls.h"

#include <QLayout>

ItemControlsStack::ItemControlsStack(int frameWidth, QWidget* parent) : QStackedWidget(parent) {
    none_ = new QWidget(this);
    text_ = new TextItemControls(this);
    image_ = new PictureItemControls(ItemType::Image, this);
    animation_ = new PictureItemControls(ItemType::Animation, this);
    time_ = new TimeItemControls(this);
    const QMargins frame(frameWidth, frameWidth, frameWidth, frameWidth);
    for (QWidget* set : {none_, static_cast<QWidget*>(text_), static_cast<QWidget*>(image_),
                         static_cast<QWidget*>(animation_), static_cast<QWidget*>(time_)}) {
        // Each layout's margins lose the frame width, so places measured from the panel's outer
        // edge land inside the frame: a 10-pixel margin with a 1-pixel frame becomes 9. A set
        // without a layout is skipped.
        if (QLayout* layout = set->layout())
            layout->setContentsMargins(layout->contentsMargins() - frame);
        addWidget(set);
    }
    setCurrentWidget(none_);
}

QWidget* ItemControlsStack::controlsOf(ItemType type) const {
    switch (type) {
    case ItemType::Text:
        return text_;
    case ItemType::Image:
        return image_;
    case ItemType::Animation:
        return animation_;
    case ItemType::Time:
        return time_;
    }
    return none_;
}

void ItemControlsStack::showControls(ItemType type) {
    setCurrentWidget(controlsOf(type));
}

void ItemControlsStack::showNone() {
    setCurrentWidget(none_);
}

bool ItemControlsStack::shows(ItemType type) const {
    return currentWidget() == controlsOf(type);
}

void ItemControlsStack::applyTexts(const UiText& texts, const Mnemonic& taken) {
    text_->applyTexts(&texts, taken);
    image_->applyTexts(&texts, taken);
    animation_->applyTexts(&texts, taken);
    time_->applyTexts(&texts, taken);
}
