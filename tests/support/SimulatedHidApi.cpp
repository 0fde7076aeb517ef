// The hidapi C API over the simulated card, for test programs and for preloading into the
// real programs in place of libhidapi-hidraw.
#include "SimulatedCard.h"

#include <hidapi.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

// The opaque device handed to callers: the simulated card it was opened on, the handle that card
// returned, whether hid_read should block, and a count of threads inside a function on this
// device, which InsideDevice and hid_close use to spot concurrent use.
struct hid_device_ {
    SimulatedCard* card = nullptr;
    int handle = 0; // the card's handle for this open
    bool nonblocking = false;
    std::atomic<int> callers{0}; // threads inside a hidapi function with this device now
};

namespace {

constexpr const wchar_t* kManufacturer = L"Dravik";
constexpr const wchar_t* kProduct = L"Simulated LED sign card";
// Returned by hid_error when the card is absent or the device no longer open; a null return means
// no error.
constexpr const wchar_t* kUnavailable = L"the simulated card is not available";

// Allocates with new[], so the copy belongs to the caller and is released with delete[], as
// hid_free_enumeration does for each string.
wchar_t* copyOf(const wchar_t* text) {
    auto* copy = new wchar_t[std::wcslen(text) + 1];
    std::wcscpy(copy, text);
    return copy;
}

// Copies at most maxlen - 1 wide characters and always terminates, so "Dravik" with maxlen 4 gives
// "Dra"; a null buffer or zero length returns -1 without writing.
int copyString(const wchar_t* text, wchar_t* out, size_t maxlen) {
    if (out == nullptr || maxlen == 0)
        return -1;
    std::wcsncpy(out, text, maxlen - 1);
    out[maxlen - 1] = L'\0';
    return 0;
}

// hidapi keeps per-device state (its last error text) that two threads on one device would
// free twice. Marks a thread inside a function on `dev` and reports a second one.
class InsideDevice {
public:
    // fetch_add returns the count before this thread entered, so any nonzero value means another
    // thread is already inside; the count is raised either way so the destructor always balances
    // it.
    InsideDevice(hid_device* dev, const char* fn) : dev_(dev) {
        if (dev_->callers.fetch_add(1) != 0)
            dev_->card->concurrentCall(fn);
    }
    ~InsideDevice() { dev_->callers.fetch_sub(1); }
    InsideDevice(const InsideDevice&) = delete;
    InsideDevice& operator=(const InsideDevice&) = delete;

private:
    hid_device* dev_;
};

// hidapi frees its static data in hid_exit: no other thread may be inside the library then.
std::atomic<int> threadsInLibrary{0};

// Counts threads inside any library function, on any device, so hid_exit can tell when one is
// still running.
class InsideLibrary {
public:
    InsideLibrary() { threadsInLibrary.fetch_add(1); }
    ~InsideLibrary() { threadsInLibrary.fetch_sub(1); }
    InsideLibrary(const InsideLibrary&) = delete;
    InsideLibrary& operator=(const InsideLibrary&) = delete;
};

} // namespace

extern "C" {

int HID_API_EXPORT hid_init(void) {
    InsideLibrary inside;
    return SimulatedCard::instance().init() ? 0 : -1;
}

// The card is shut down even when another thread is reported inside.
int HID_API_EXPORT hid_exit(void) {
    if (threadsInLibrary.load() != 0)
        SimulatedCard::instance().concurrentCall("hid_exit while another thread is inside hidapi");
    SimulatedCard::instance().exit();
    return 0;
}

// A zero vendor or product id matches anything; any other id must equal the card's. Cards are
// listed in plug order, absent ones skipped, and null is returned when none is present.
struct hid_device_info HID_API_EXPORT* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    InsideLibrary inLibrary;
    if ((vendor_id != 0 && vendor_id != SimulatedCard::kVendorId) ||
        (product_id != 0 && product_id != SimulatedCard::kProductId))
        return nullptr;
    hid_device_info* first = nullptr;
    // Points at the slot the next entry fills: first, then each entry's next field, which new with
    // {} leaves null, so the list ends properly.
    hid_device_info** next = &first;
    for (int n = 1; n <= SimulatedCard::pluggedCount(); ++n) {
        const SimulatedCard& card = SimulatedCard::card(n);
        if (!card.present())
            continue;
        auto* info = new hid_device_info{};
        const std::string path = card.path();
        info->path = new char[path.size() + 1];
        std::strcpy(info->path, path.c_str());
        info->vendor_id = SimulatedCard::kVendorId;
        info->product_id = SimulatedCard::kProductId;
        const std::string serial = card.serial();
        // Each byte of the serial becomes one wide character.
        info->serial_number = copyOf(std::wstring(serial.begin(), serial.end()).c_str());
        info->manufacturer_string = copyOf(kManufacturer);
        info->product_string = copyOf(kProduct);
        info->interface_number = 0;
        info->bus_type = HID_API_BUS_USB;
        *next = info;
        next = &info->next;
    }
    return first;
}

// Frees exactly what hid_enumerate allocated, walking the list until its null end.
void HID_API_EXPORT hid_free_enumeration(struct hid_device_info* devs) {
    while (devs != nullptr) {
        hid_device_info* next = devs->next;
        delete[] devs->path;
        delete[] devs->serial_number;
        delete[] devs->manufacturer_string;
        delete[] devs->product_string;
        delete devs;
        devs = next;
    }
}

// The ids go to the card's own open, which may refuse them; a card that refuses is skipped and the
// next one tried.
HID_API_EXPORT hid_device* hid_open(unsigned short vendor_id, unsigned short product_id,
                                    const wchar_t* serial_number) {
    InsideLibrary inLibrary;
    // The first card found, or the first with that serial number.
    for (int n = 1; n <= SimulatedCard::pluggedCount(); ++n) {
        SimulatedCard& card = SimulatedCard::card(n);
        // A card without a serial number opens for any, as the model always did.
        if (const std::string serial = card.serial(); serial_number != nullptr && !serial.empty()) {
            if (std::wstring(serial.begin(), serial.end()) != serial_number)
                continue;
        }
        if (const int handle = card.open(vendor_id, product_id); handle != 0) {
            auto* dev = new hid_device;
            dev->card = &card;
            dev->handle = handle;
            return dev;
        }
    }
    return nullptr;
}

// Only the first card with a matching path is tried; if its open fails, null is returned without
// looking further.
HID_API_EXPORT hid_device* hid_open_path(const char* path) {
    InsideLibrary inLibrary;
    if (path == nullptr)
        return nullptr;
    for (int n = 1; n <= SimulatedCard::pluggedCount(); ++n) {
        SimulatedCard& card = SimulatedCard::card(n);
        if (card.path() != path)
            continue;
        const int handle = card.open(SimulatedCard::kVendorId, SimulatedCard::kProductId);
        if (handle == 0)
            return nullptr;
        auto* dev = new hid_device;
        dev->card = &card;
        dev->handle = handle;
        return dev;
    }
    return nullptr;
}

int HID_API_EXPORT hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    if (dev == nullptr)
        return -1;
    InsideLibrary inLibrary;
    InsideDevice inside(dev, "hid_write");
    return dev->card->write(dev->handle, data, length);
}

int HID_API_EXPORT hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
    if (dev == nullptr)
        return -1;
    InsideLibrary inLibrary;
    InsideDevice inside(dev, "hid_read_timeout");
    return dev->card->read(dev->handle, data, length, milliseconds);
}

// A nonblocking device reads with a zero timeout; otherwise -1 asks the card to wait for a report.
int HID_API_EXPORT hid_read(hid_device* dev, unsigned char* data, size_t length) {
    if (dev == nullptr)
        return -1;
    InsideLibrary inLibrary;
    InsideDevice inside(dev, "hid_read");
    return dev->card->read(dev->handle, data, length, dev->nonblocking ? 0 : -1);
}

int HID_API_EXPORT hid_set_nonblocking(hid_device* dev, int nonblock) {
    if (dev == nullptr)
        return -1;
    InsideDevice inside(dev, "hid_set_nonblocking");
    dev->nonblocking = nonblock != 0;
    return 0;
}

int HID_API_EXPORT hid_send_feature_report(hid_device*, const unsigned char*, size_t) {
    return -1; // the card has no feature reports
}

int HID_API_EXPORT hid_get_feature_report(hid_device*, unsigned char*, size_t) {
    return -1;
}

void HID_API_EXPORT hid_close(hid_device* dev) {
    if (dev == nullptr)
        return;
    InsideLibrary inLibrary;
    // The caller count is raised as for any other function, so a thread still inside is reported
    // here and a later entry is reported too.
    const bool alone = dev->callers.fetch_add(1) == 0;
    if (!alone)
        dev->card->concurrentCall("hid_close");
    dev->card->close(dev->handle);
    // A device another thread is still inside is left to it rather than freed under it.
    if (alone)
        delete dev;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    if (dev == nullptr)
        return -1;
    InsideDevice inside(dev, "hid_get_manufacturer_string");
    return copyString(kManufacturer, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    if (dev == nullptr)
        return -1;
    InsideDevice inside(dev, "hid_get_product_string");
    return copyString(kProduct, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    if (dev == nullptr)
        return -1;
    InsideDevice inside(dev, "hid_get_serial_number_string");
    const std::string serial = dev->card->serial();
    return copyString(std::wstring(serial.begin(), serial.end()).c_str(), string, maxlen);
}

// Without a device the instance card's presence decides; with one, the device must still be open
// on a present card to report no error.
HID_API_EXPORT const wchar_t* hid_error(hid_device* dev) {
    if (dev == nullptr)
        return SimulatedCard::instance().present() ? nullptr : kUnavailable;
    InsideDevice inside(dev, "hid_error");
    return dev->card->isOpen(dev->handle) && dev->card->present() ? nullptr : kUnavailable;
}

} // extern "C"
