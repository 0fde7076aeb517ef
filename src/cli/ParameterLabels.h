#pragma once

#include "screen/ScreenParaEntry.h"

#include <QStringList>

#include <cstdint>

struct ParameterReply;

// The card's parameters as the nine labels the screen parameter panel shows.
class ParameterLabels {
public:
    // `port` is the configured port (the card does not report it). A value past the end of its
    // list shows as its number.
    static ScreenParaEntry of(const ParameterReply& reply, std::uint8_t port);
    // One "name  label" line per field, in the order of the saved set-ups.
    static QStringList lines(const ScreenParaEntry& entry);
};
