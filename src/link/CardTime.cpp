/*
 * Turns a local date and time into the card's clock fields, renumbering the weekday so Sunday is
 * 0.
 */
#include "link/CardTime.h"

#include <QDateTime>

CardTime CardTime::fromDateTime(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    CardTime t;
    t.year = static_cast<std::uint16_t>(date.year());
    t.month = static_cast<std::uint8_t>(date.month());
    t.day = static_cast<std::uint8_t>(date.day());
    t.hour = static_cast<std::uint8_t>(time.hour());
    t.minute = static_cast<std::uint8_t>(time.minute());
    t.second = static_cast<std::uint8_t>(time.second());
    // Example: Sunday is 7 in Qt and 7 % 7 gives 0, while Monday stays 1.
    t.dayOfWeek = static_cast<std::uint8_t>(date.dayOfWeek() % 7); // Qt counts Monday 1 .. Sunday 7
    return t;
}

CardTime CardTime::now() {
    return fromDateTime(QDateTime::currentDateTime());
}
