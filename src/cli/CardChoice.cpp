/*
 * Picks the connected card a card command uses and explains a failed pick. choose tries these in
 * order: no --device with exactly one card; a serial number shared by several cards, which is
 * refused; an exact match on path, serial number, USB location or key; and last a list number from
 * 1. explain turns a failed outcome into a headline followed by the cards, numbered from 1 in the
 * order of `cards`. Both functions must be given the same card list for those numbers to agree.
 */
#include "cli/CardChoice.h"

#include "app/UiText.h"
#include "cli/CardListing.h"
#include "cli/CliOutput.h"
#include "commands/FailureHints.h"

#include <algorithm>

CardChoice CardChoice::choose(const QString& device, const std::vector<CardDevice>& cards) {
    CardChoice choice;
    // Fills the shared `choice` and returns a copy of it; the number is the index plus one, so
    // index 2 becomes card 3.
    const auto pick = [&choice, &cards](std::size_t i) {
        choice.outcome = Outcome::Chosen;
        choice.card = cards[i];
        choice.number = static_cast<int>(i) + 1;
        return choice;
    };
    // Without --device, only a lone card is chosen; no cards gives NoneSeen and two or more give
    // Several.
    if (device.isEmpty()) {
        if (cards.size() == 1)
            return pick(0);
        choice.outcome = cards.empty() ? Outcome::NoneSeen : Outcome::Several;
        return choice;
    }
    // A serial number two cards share names neither: picking the first would be a guess.
    const auto sameSerial = std::count_if(cards.begin(), cards.end(),
                                          [&device](const CardDevice& c) { return c.serial == device; });
    // This runs before the match loop, which would otherwise take the first card with that serial
    // number.
    if (sameSerial > 1) {
        choice.outcome = Outcome::SameSerial;
        return choice;
    }
    // A path or serial number that happens to be a number still means that card.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardDevice& c = cards[i];
        if (device == c.path || (!c.serial.isEmpty() && device == c.serial) ||
            (!c.location.isEmpty() && device == c.location) || device == c.key())
            return pick(i);
    }
    // A number is tried only after no field matched, so a device text "2" that equals some card's
    // serial number picks that card rather than card 2. Only 1 to cards.size() is accepted: with 3
    // cards, "0" or "4" ends as NotFound.
    bool isNumber = false;
    const int n = device.toInt(&isNumber);
    if (isNumber && n >= 1 && static_cast<std::size_t>(n) <= cards.size())
        return pick(static_cast<std::size_t>(n - 1));
    choice.outcome = Outcome::NotFound;
    return choice;
}

QStringList CardChoice::explain(const QString& device, const std::vector<CardDevice>& cards) const {
    QStringList lines;
    // Each failing outcome adds one headline, so a failed choice always yields at least one line.
    if (outcome == Outcome::Several)
        lines << QStringLiteral("%1 cards are connected; choose one with --device PATH, SERIAL or the "
                                "number 'dravikctl list' gives it:")
                     .arg(cards.size());
    else if (outcome == Outcome::NotFound && cards.empty())
        return QStringList{QStringLiteral("--device %1: no sign's card (USB 8888:0006) is connected. Likely "
                                          "causes:")
                               .arg(device)} +
               listed(FailureHints::cannotOpen(UiText(QString())).mid(1));
    else if (outcome == Outcome::SameSerial)
        lines << QStringLiteral(
                     "--device %1: more than one connected card has that serial number; choose one "
                     "with --device PATH or the number 'dravikctl list' gives it:")
                     .arg(device);
    else if (outcome == Outcome::NotFound)
        lines << QStringLiteral("--device %1: no connected card has that path, serial number, USB "
                                "location or number; connected:")
                     .arg(device);
    // For SameSerial only the cards carrying that serial number are listed; every other outcome
    // lists all cards.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (outcome != Outcome::SameSerial || cards[i].serial == device)
            lines << QStringLiteral("  ") + CardListing::line(static_cast<int>(i) + 1, cards[i]);
    }
    return lines;
}
