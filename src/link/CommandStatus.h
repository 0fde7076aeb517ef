#pragma once

#include <cstdint>

// How a card command ended. The numbers are those the status field has always held; the
// message shown for each is status message `messageFor(status)`.
enum class CommandStatus : std::uint16_t {
    None = 0,
    LinkFailed = 2,      // port not USB, link busy, no card, or no handshake reply
    ParaRefused = 5,     // parameters cannot be read from address 255
    NoReply = 6,         // a frame after the handshake got no usable reply, resends included
    ParaSent = 7,
    ParaRead = 8,
    TimeSet = 9,
    ProgramSent = 10,
    Initialised = 11,
    ScreenFound = 12,
    ProgramTooLarge = 13,
    SearchRefused = 14,  // a search needs a reply, which address 255 never gives
    GeometryRefused = 15 // the card reported a screen no program can be encoded for
};

// The number of the status message each end status shows.
constexpr int messageFor(CommandStatus status) {
    switch (status) {
    case CommandStatus::LinkFailed: return 5;
    case CommandStatus::ParaRefused: return 18;
    case CommandStatus::NoReply: return 6;
    case CommandStatus::ParaSent: return 17;
    case CommandStatus::ParaRead: return 16;
    case CommandStatus::TimeSet: return 3;
    case CommandStatus::ProgramSent: return 4;
    case CommandStatus::Initialised: return 21;
    case CommandStatus::ScreenFound: return 24;
    case CommandStatus::ProgramTooLarge: return 22;
    case CommandStatus::SearchRefused: return 18;
    case CommandStatus::GeometryRefused: return 5;
    case CommandStatus::None: break;
    }
    return -1;
}

// Whether the status reports success.
constexpr bool succeeded(CommandStatus status) {
    switch (status) {
    case CommandStatus::ParaSent:
    case CommandStatus::ParaRead:
    case CommandStatus::TimeSet:
    case CommandStatus::ProgramSent:
    case CommandStatus::Initialised:
    case CommandStatus::ScreenFound: return true;
    default: return false;
    }
}
