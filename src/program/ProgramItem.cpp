#include "program/ProgramItem.h"

ProgramItem::ProgramItem(ItemType type) : type_(type) {
    switch (type) {
    case ItemType::Text:
        detail_ = TextDetail{};
        break;
    case ItemType::Image:
    case ItemType::Animation:
        detail_ = QString();
        break;
    default: // anything else is played as a clock
        detail_ = TimeDetail{};
        break;
    }
}

ProgramItem ProgramItem::withDefaults(ItemType type) {
    ProgramItem item(type);
    item.check = true;
    switch (type) {
    case ItemType::Text:
        item.speed = 1;
        item.borderSpeed = 2;
        item.textDetail()->yOffset = 9;
        break;
    case ItemType::Image:
        item.speed = 1;
        item.borderSpeed = 3;
        break;
    case ItemType::Animation:
        // The panel offers no list for an animation's attributes; 6 is what the card expects.
        item.stay = 6;
        break;
    default:
        break;
    }
    return item;
}
