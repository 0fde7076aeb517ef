/*
 * Lists the sign cards the HID library finds, fills in their USB port from sysfs, and gives each a
 * key that prefers the serial, then the port, then the node path.
 */
#include "link/CardDevice.h"

#include "link/HidLibrary.h"
#include "link/HidLink.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <hidapi.h>

QString CardDevice::key() const {
    if (!serial.isEmpty())
        return QStringLiteral("serial:") + serial;
    if (!location.isEmpty())
        return QStringLiteral("usb:") + location;
    return QStringLiteral("path:") + path;
}

bool CardDevice::matches(const QString& key) const {
    if (key.isEmpty())
        return false;
    // A path key compares only the path, so it still names a card whose key() would now be a
    // serial or port key.
    if (key.startsWith(u"path:"))
        return key.mid(5) == path;
    return key == this->key();
}

QString CardDevice::shownKey(const QString& key) {
    const qsizetype colon = key.indexOf(u':');
    return colon < 0 ? key : key.mid(colon + 1);
}

std::vector<CardDevice> CardDevice::connected() {
    std::vector<CardDevice> cards;
    // Listing may run on any thread; the library must be up before, and stays up until the end.
    if (!HidLibrary::start())
        return cards;
    hid_device_info* found = hid_enumerate(HidLink::kVendorId, HidLink::kProductId);
    for (const hid_device_info* info = found; info != nullptr; info = info->next) {
        // Entries without a path are left out, since the path is what an open uses.
        if (info->path == nullptr)
            continue;
        CardDevice card;
        card.path = QString::fromLocal8Bit(info->path);
        if (info->serial_number != nullptr)
            card.serial = QString::fromWCharArray(info->serial_number).trimmed();
        card.interfaceNumber = info->interface_number;
        int interfaceNumber = -1;
        // The interface from sysfs only fills in when the library reported none (-1).
        if (usbLocationOf(card.path, &card.location, &interfaceNumber) && card.interfaceNumber < 0)
            card.interfaceNumber = interfaceNumber;
        cards.push_back(card);
    }
    hid_free_enumeration(found);
    return cards;
}

bool CardDevice::usbLocationOf(const QString& path, QString* location, int* interfaceNumber) {
    if (!path.startsWith(u"/dev/hidraw"))
        return false;
    // The node's device is the HID device under the USB interface "1-1.4:1.0", under its port "1-1.4".
    const QString device =
        QFileInfo(QStringLiteral("/sys/class/hidraw/%1/device").arg(path.mid(5))).canonicalFilePath();
    static const QRegularExpression usbInterface(QStringLiteral("/(\\d+-[\\d.]+):\\d+\\.(\\d+)/"));
    QRegularExpressionMatch match;
    // The last match is kept: the deepest interface on the device's path.
    for (QRegularExpressionMatchIterator it = usbInterface.globalMatch(device); it.hasNext();)
        match = it.next();
    if (!match.hasMatch())
        return false;
    *location = match.captured(1);
    *interfaceNumber = match.captured(2).toInt();
    return true;
}
