#pragma once

#include "richtext/CharFormat.h"

#include <QString>

#include <vector>

// One document of rich text: its characters as UTF-16 code units and the format of each.
// A paragraph mark between paragraphs is one character, a carriage return.
struct RichText {
    QString text;
    std::vector<CharFormat> formats; // one per code unit of `text`

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const RichText&) const = default;
};
