#pragma once

#include <cerrno>

// Why the card could not be opened although the link was free.
enum class CardOpenFailure {
    Unknown,  // the HID library would not start, or the system gave no usable reason
    NotFound, // no card of ours on the bus (or not the one chosen)
    NoAccess, // the device is there but this user may not open it
    Held,     // the device is there but another program holds it
    Setup,    // the link could not set itself up (the system's reason in CardLink::openError())
};

// The reason an open of the device node failed with `error` (an errno value).
constexpr CardOpenFailure cardOpenFailureOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return CardOpenFailure::NoAccess;
    case EBUSY:
        return CardOpenFailure::Held;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return CardOpenFailure::NotFound;
    default:
        return CardOpenFailure::Unknown;
    }
}
