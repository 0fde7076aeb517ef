#pragma once

#include "program/ItemType.h"

#include <QString>

#include <cstddef>

class ProgramItem;

// How messages name a program item: by its place in the program, as the editor's list shows it,
// its name and its kind.
class ItemLabel {
public:
    // `item 2 "logo" (image)` for the item at `index` (from 0).
    static QString of(const ProgramItem& item, std::size_t index);
    // "text", "image", "animation" or "clock".
    static QString typeName(ItemType type);
};
