#pragma once

#include <QString>

#include <vector>

// One sign's card on the bus, as the system reports it.
struct CardDevice {
    QString path;             // what the HID library opens, e.g. "/dev/hidraw3"
    QString serial;           // the USB serial number; empty when the card reports none
    QString location;         // the USB port path, e.g. "1-1.4"; empty when unknown
    int interfaceNumber = -1; // the USB interface; -1 when unknown

    // What names the card across unplugging and restarts: "serial:S" where it has a serial
    // number, else "usb:LOCATION", else "path:PATH".
    QString key() const;
    // Whether `key` (as key() gives it, or "path:PATH") names this card.
    bool matches(const QString& key) const;
    // "1-1.4" for "usb:1-1.4" and so on: the key without its kind, for showing.
    static QString shownKey(const QString& key);

    // Every card connected now (vendor 0x8888, product 0x0006), in the order of the bus.
    static std::vector<CardDevice> connected();
    // The USB port path and interface of a hidraw node, from sysfs; false when it has none.
    static bool usbLocationOf(const QString& path, QString* location, int* interfaceNumber);
};
