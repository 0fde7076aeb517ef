#pragma once

#include <QStringList>

#include <cstdint>

struct ParameterReply;

// The current screen set-up. Each one-byte field is the position of its entry in the label list
// of the same name below; the labels are fixed, never translated.
struct ScreenPara {
    std::int32_t max_buffer_size = 64; // reaches the card as its low byte
    std::uint8_t hostAddr = 0;         // address frames go to; 255 reaches every card and gets no reply
    std::uint8_t port = 21;            // "USB"
    std::uint8_t addr = 0;             // the card's own address
    std::uint8_t yIndex = 2;           // 16 rows
    std::uint8_t xIndex = 1;           // 4 × height columns
    std::uint8_t rgb = 2;              // "RGB"
    std::uint8_t oe = 0;
    std::uint8_t polarity = 0; // driver chip, shown and stored as "Data"
    std::uint8_t bright = 0;
    std::uint8_t bat = 1; // "Show"

    static constexpr int kHeights[] = {12, 14, 16};
    static constexpr int kMinWidthFactor = 3;
    static constexpr int kWidthCount = 22; // widths 3 .. 24 times the height

    // Rows: 12, 14 or 16. An index past the table (a hand-edited settings file) reads as 16.
    int height() const;
    // Columns: (xIndex + 3) × height().
    int width() const;

    // Takes over the card's address, geometry and set-up from its reply (hostAddr, port and the
    // buffer size stay); false, changing nothing, when the geometry is one no card can have.
    bool takeReply(const ParameterReply& reply);

    static const QStringList& hostAddrLabels(); // "0" .. "255"
    static const QStringList& portLabels();     // "AUTO", "COM1" .. "COM20", "USB"
    static const QStringList& addrLabels();     // "0" .. "254"
    static const QStringList& heightLabels();   // "12", "14", "16"
    static QStringList widthLabels(int height); // 3 × height .. 24 × height
    static const QStringList& rgbLabels();
    static const QStringList& oeLabels();
    static const QStringList& dataLabels();
    static const QStringList& brightLabels();
    static const QStringList& batLabels();

    friend bool operator==(const ScreenPara&, const ScreenPara&) = default;
};
