#pragma once

#include "program/ItemKey.h"
#include "program/ItemType.h"
#include "program/TextDetail.h"
#include "program/TimeDetail.h"

#include <QString>

#include <cstdint>
#include <variant>

// One item of a program. The numeric attributes are positions in the lists the property panel
// offers; they go to the card unchanged, one byte each. The type is fixed at construction and
// decides which single detail the item owns.
class ProgramItem {
public:
    // Unchecked, every attribute 0 and an empty detail of the type (the state before a file is read).
    explicit ProgramItem(ItemType type = ItemType::Text);
    // A new item as the editor creates it: checked, with the type's starting attributes.
    // The text file name and the image or animation path are left for the caller.
    static ProgramItem withDefaults(ItemType type);

    ItemType type() const { return type_; }
    // Which item this is while it is in a list; set by the list, never stored.
    ItemKey key() const { return key_; }

    // The detail of the item's type; null for items of other types.
    TextDetail* textDetail() { return std::get_if<TextDetail>(&detail_); }
    const TextDetail* textDetail() const { return std::get_if<TextDetail>(&detail_); }
    // Full path of the BMP (image) or GIF (animation) file.
    QString* fileName() { return std::get_if<QString>(&detail_); }
    const QString* fileName() const { return std::get_if<QString>(&detail_); }
    TimeDetail* timeDetail() { return std::get_if<TimeDetail>(&detail_); }
    const TimeDetail* timeDetail() const { return std::get_if<TimeDetail>(&detail_); }

    bool check = false;
    std::int32_t effect = 0;      // 0..27
    std::int32_t speed = 0;       // 0..5
    std::int32_t stay = 0;        // 0..5; animations keep 6
    std::int32_t border = 0;      // 0..3
    std::int32_t borderColor = 0; // 0..6
    std::int32_t borderSpeed = 0; // 0..5
    QString name;

private:
    friend class ProgramList;

    ItemType type_;
    ItemKey key_;
    std::variant<TextDetail, QString, TimeDetail> detail_;
};
