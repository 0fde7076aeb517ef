#pragma once

#include "app/StatusMessage.h"

#include <cstdint>

// How a card command ended. The numbers are those the status field has always held; the
// message shown for each is `messageFor(status)`.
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
    // Every block went out and was answered, but an answer the card still owed could have been
    // taken for a later block's: the card may lack part of the program.
    ProgramUnconfirmed = 17
};

// The status message each end status shows.
constexpr StatusMessage messageFor(CommandStatus status) {
    switch (status) {
    case CommandStatus::LinkFailed:
        return StatusMessage::LinkFailed;
    case CommandStatus::ParaRefused:
        return StatusMessage::NeedsCardAddress;
    case CommandStatus::NoReply:
        return StatusMessage::NoReply;
    case CommandStatus::ParaSent:
        return StatusMessage::ParametersSent;
    case CommandStatus::ParaRead:
        return StatusMessage::ParametersRead;
    case CommandStatus::TimeSet:
        return StatusMessage::ClockSet;
    case CommandStatus::ProgramSent:
        return StatusMessage::ProgramSent;
    case CommandStatus::Initialised:
        return StatusMessage::Initialised;
    case CommandStatus::ScreenFound:
        return StatusMessage::ScreenFound;
    case CommandStatus::ProgramTooLarge:
        return StatusMessage::ProgramTooLarge;
    case CommandStatus::ProgramUnconfirmed:
        return StatusMessage::ProgramUnconfirmed;
    case CommandStatus::SearchRefused:
        return StatusMessage::NeedsCardAddress;
    case CommandStatus::GeometryRefused:
        return StatusMessage::LinkFailed;
    case CommandStatus::None:
    case CommandStatus::Stopped:
        break;
    }
    return StatusMessage::LinkFailed; // never shown: None ends no command, Stopped shows nothing
}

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
