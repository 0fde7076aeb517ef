#pragma once

// The one-shot timers of the card commands, by their window-timer ids.
enum class CommandTimer : int {
    Handshake = 4050, // waits 500 ms for the handshake reply
    Reply = 4051,     // waits 500 ms for any other reply; restarted after each resend
    Pacing = 4052,    // paces blocks sent to address 255
};

constexpr int kHandshakeTimeoutMs = 500;
constexpr int kReplyTimeoutMs = 500;
// The longest a card takes to answer a frame: an answer that has not come this long after its
// frame never comes. A block acknowledgement later than this could be counted for another block.
constexpr int kLongestAnswerMs = 5000;
