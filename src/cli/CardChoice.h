#pragma once

#include "link/CardDevice.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which connected card a card command talks to: the one --device names (its path, serial
// number, USB location or number in `list`), or without it the only one connected.
class CardChoice {
public:
    enum class Outcome {
        Chosen,     // `card` is the one
        NoneSeen,   // no --device and no card connected: opening fails as it always did
        Several,    // no --device and more than one connected (exit 2)
        NotFound,   // --device names no connected card (exit 1)
        SameSerial, // --device is a serial number more than one connected card has (exit 2)
    };

    static CardChoice choose(const QString& device, const std::vector<CardDevice>& cards);

    Outcome outcome = Outcome::NoneSeen;
    std::optional<CardDevice> card;
    int number = 0; // the card's number in the list, from 1

    // The lines for stderr when the choice failed: what is wrong, then the cards connected.
    QStringList explain(const QString& device, const std::vector<CardDevice>& cards) const;
};
