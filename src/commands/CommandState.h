#pragma once

#include "commands/CardJob.h"
#include "commands/CommandStatus.h"
#include "link/CardFrame.h"

#include <cstdint>

// The state of the running card command, and the end of the last one.
struct CommandState {
    CardJob job = CardJob::None;
    CardFrame::Report report{};       // the last frame built; a resend writes it again unchanged
    std::uint64_t reportSequence = 0; // the link's number of the report's first sending
    std::uint16_t resendsLeft = 0;    // two per command, granted by the handshake reply
    CommandStatus status = CommandStatus::None;
    std::uint16_t blockIndex = 0; // the block being sent; after the transfer, the blocks sent
    std::uint32_t blockCount = 0;
    std::uint16_t highestPage = 0; // highest 4096-byte page of the stream reached while pacing
    bool running = false;          // between a successful open and the end
};
