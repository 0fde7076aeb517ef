#pragma once

// The one-shot timers of the card commands, by their window-timer ids.
enum class CommandTimer : int {
    Handshake = 4050, // waits 500 ms for the handshake reply
    Reply = 4051,     // waits 500 ms for any other reply; restarted after each resend
    Pacing = 4052,    // paces blocks sent to address 255
    Status = 4053,    // clears a status text after 2 s
};

constexpr int kHandshakeTimeoutMs = 500;
constexpr int kReplyTimeoutMs = 500;
constexpr int kStatusShowMs = 2000;
