#pragma once

#include <cstdint>

// How a card command ended. The numbers are those the status field has always held.
enum class CommandStatus : std::uint16_t {
    None = 0,
    LinkFailed = 2,  // port not USB, link busy, no card, or no handshake reply
    ParaRefused = 5, // parameters cannot be read from address 255
    NoReply = 6,     // a frame after the handshake got no usable reply, resends included
    ParaSent = 7,
    ParaRead = 8,
    TimeSet = 9,
    ProgramSent = 10,
    Initialised = 11,
    ScreenFound = 12,
    ProgramTooLarge = 13,
    SearchRefused = 14,   // a search needs a reply, which address 255 never gives
    GeometryRefused = 15, // the card reported a screen no program can be encoded for
    Stopped = 16,         // ended from outside (stop()): no end message is shown
    // Every block went out and was answered, but an answer came that no sending could have caused
    // (a repeat, or one later than a card ever takes): the count cannot be trusted, and the card
    // may lack part of the program.
    ProgramUnconfirmed = 17
};

// Whether the status reports success.
constexpr bool succeeded(CommandStatus status) {
    switch (status) {
    case CommandStatus::ParaSent:
    case CommandStatus::ParaRead:
    case CommandStatus::TimeSet:
    case CommandStatus::ProgramSent:
    case CommandStatus::Initialised:
    case CommandStatus::ScreenFound:
        return true;
    default:
        return false;
    }
}
