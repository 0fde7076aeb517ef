#pragma once

#include "link/CardDevice.h"

#include <QJsonObject>
#include <QString>

// How dravikctl names a connected card: its number in the list (from 1), its path, and the
// serial number, USB location and interface where the system reports them.
class CardListing {
public:
    // "2  /dev/hidraw3  serial A1B2  usb 1-1.4  interface 0"
    static QString line(int number, const CardDevice& card);
    // {"number", "path", "serial", "location", "interface", "key"}; null for what is not reported.
    static QJsonObject json(int number, const CardDevice& card);
};
