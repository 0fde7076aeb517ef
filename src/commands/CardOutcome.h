#pragma once

#include "commands/CardJob.h"
#include "commands/CommandStatus.h"
#include "link/CardOpenFailure.h"
#include "link/ParameterReply.h"

#include <optional>

// Why a command ended with LinkFailed: the card was never talked to.
enum class LinkTrouble {
    None,
    PortNotUsb,  // the port setting is not USB; nothing was opened
    Busy,        // another command holds the link (or its close is still on its way)
    CannotOpen,  // the link was free, but the card would not open: `openFailure` says why
    NoHandshake, // the card opened, but did not answer the handshake
};

// How a card command ended, and what it found out on its way: the facts the windows and dravikctl
// put into words.
struct CardOutcome {
    CardJob job = CardJob::None;
    CommandStatus status = CommandStatus::None;
    LinkTrouble trouble = LinkTrouble::None;
    CardOpenFailure openFailure = CardOpenFailure::Unknown; // with CannotOpen
    int openError = 0;                                      // the system's error number behind it, or 0
    std::optional<ParameterReply> handshake;                // what the card reported in its handshake
    std::optional<ParameterReply> impossibleScreen;         // parameters no card can have, if it sent such
    std::optional<ParameterReply> parameters;               // read (GetPara) or taken over (SearchScreen)
    // A send: its blocks, how many the card answered, how many went out more than once.
    int blockCount = 0;
    int blocksConfirmed = 0;
    int resentBlocks = 0;
};
