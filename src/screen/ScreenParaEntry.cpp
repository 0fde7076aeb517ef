/*
 * Maps a field position both to its attribute name and to the matching QString member, through one
 * table of pointers-to-member, so name(), text() and setText() share a single order.
 */
#include "screen/ScreenParaEntry.h"

#include <array>

namespace {

struct Field {
    const char* name;
    QString ScreenParaEntry::*member;
};

// The entry order is the field position that name(), text() and setText() use, so reordering it
// renumbers the columns and the attributes.
constexpr std::array<Field, ScreenParaEntry::kFieldCount> kFields = {{
    {"port", &ScreenParaEntry::port},
    {"addr", &ScreenParaEntry::addr},
    {"height", &ScreenParaEntry::height},
    {"width", &ScreenParaEntry::width},
    {"rgb", &ScreenParaEntry::rgb},
    {"oe", &ScreenParaEntry::oe},
    {"data", &ScreenParaEntry::data},
    {"bright", &ScreenParaEntry::bright},
    {"bat", &ScreenParaEntry::bat},
}};

// Positions outside the range give an empty name, a null QString, or no change at all.
bool valid(int field) {
    return field >= 0 && field < ScreenParaEntry::kFieldCount;
}

} // namespace

const char* ScreenParaEntry::name(int field) {
    return valid(field) ? kFields[field].name : "";
}

QString ScreenParaEntry::text(int field) const {
    return valid(field) ? this->*kFields[field].member : QString();
}

void ScreenParaEntry::setText(int field, const QString& text) {
    if (valid(field))
        this->*kFields[field].member = text;
}
