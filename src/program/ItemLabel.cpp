/*
 * Builds the names that messages use for program items.
 */
#include "program/ItemLabel.h"

#include "program/ProgramItem.h"

QString ItemLabel::of(const ProgramItem& item, std::size_t index) {
    // The index counts from 0 but is shown from 1. The two-argument arg fills %2 and %3 in one
    // pass.
    return QStringLiteral("item %1 \"%2\" (%3)").arg(index + 1).arg(item.name, typeName(item.type()));
}

QString ItemLabel::typeName(ItemType type) {
    switch (type) {
    case ItemType::Text:
        return QStringLiteral("text");
    case ItemType::Image:
        return QStringLiteral("image");
    case ItemType::Animation:
        return QStringLiteral("animation");
    case ItemType::Time:
        return QStringLiteral("clock");
    }
    // A value outside the enum, such as one cast from an int, falls out of the switch and is shown
    // by its number.
    return QStringLiteral("type %1").arg(static_cast<int>(type));
}
