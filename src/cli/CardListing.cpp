/*
 * Formats a connected card for dravikctl, either as a text line or as a JSON object. Fields the
 * system did not report are left out of the line and become null in the JSON; a negative interface
 * number counts as not reported.
 */
#include "cli/CardListing.h"

#include <QJsonValue>

QString CardListing::line(int number, const CardDevice& card) {
    QString text = QStringLiteral("%1  %2").arg(number).arg(card.path);
    if (!card.serial.isEmpty())
        text += QStringLiteral("  serial ") + card.serial;
    if (!card.location.isEmpty())
        text += QStringLiteral("  usb ") + card.location;
    if (card.interfaceNumber >= 0)
        text += QStringLiteral("  interface %1").arg(card.interfaceNumber);
    return text;
}

QJsonObject CardListing::json(int number, const CardDevice& card) {
    // An empty string becomes JSON null, so "not reported" is never shown as "".
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QJsonValue() : QJsonValue(s); };
    return {
        {QStringLiteral("number"), number},
        {QStringLiteral("path"), card.path},
        {QStringLiteral("serial"), orNull(card.serial)},
        {QStringLiteral("location"), orNull(card.location)},
        {QStringLiteral("interface"),
         card.interfaceNumber >= 0 ? QJsonValue(card.interfaceNumber) : QJsonValue()},
        {QStringLiteral("key"), card.key()},
    };
}
