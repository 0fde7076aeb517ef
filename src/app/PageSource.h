#pragma once

#include "encode/SendGeometry.h"

#include <QImage>

#include <cstdint>

// Where an item's pages come from: its record in a compiled stream, or a text laid out once and
// cut into pages only as they are looked at.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual const SendGeometry& geometry() const = 0;
    virtual int pageCount() const = 0;
    // Page `index` (in range) at one pixel per LED, each LED's colours at 255, the rest 0.
    virtual QImage page(int index) = 0;

    // A page of bit planes as the card stores it, drawn at one pixel per LED.
    static QImage decode(const std::uint8_t* page, const SendGeometry& geometry);
};
