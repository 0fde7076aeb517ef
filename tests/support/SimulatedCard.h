#pragma once

#include "link/CardFrame.h"
#include "link/CardTime.h"
#include "link/ParaBlock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What the simulated card does wrong, for one kind of reply.
struct SimulatedFault {
    enum class Action {
        Drop,   // the reply is never sent
        Garble, // every byte of the reply is changed (the code becomes one the host does not know)
        Twice,  // the reply is sent two times
        Late,   // the reply is sent after `lateMs` instead of at once
        Lose,   // the frame itself never reaches the card: not carried out, not answered
    };
    Action action = Action::Drop;
    std::uint8_t command = 0; // the command whose reply is affected
    int blockIndex = -1;      // for ProgramBlock: only this block; -1 for every block
    int occurrence = 0;       // only the n-th matching frame (1-based); 0 for every one
    int lateMs = 0;
};

struct SimulatedCardConfig {
    bool present = true;    // false: hid_open finds no card
    bool initFails = false; // hid_init fails
    int openError = 0;      // an errno: the card is listed, but opening it fails with this (EACCES, EBUSY)
    ParaBlock para{};       // the card's address and screen parameters (maxBuffer kept as sent)
    int replyDelayMs = 0;   // a slow card answers after this delay
    bool silent = false;    // a silent card reads every frame and answers none
    int vanishAfterFrames = -1; // after this many accepted frames reads and writes fail (unplugged)
    std::vector<SimulatedFault> faults;
    // Where the card keeps its parameters and clock (and, beside it, its last program) so they
    // outlive the process; read by reset, rewritten after every change. Empty: nothing is kept.
    std::string statePath;
    std::string logPath; // one line appended per received frame; empty: no log
    std::string serial;  // the USB serial number the card reports; empty: none
    // Two threads inside the hidapi functions on one handle at once end the process; only the
    // test of that check itself counts them instead.
    bool concurrentCallsFatal = true;
};

// One frame as the card received it.
struct ReceivedFrame {
    CardFrame::Bytes bytes{};
    std::chrono::steady_clock::time_point at;
    bool crcOk = false;
    bool accepted = false; // CRC good and addressed to this card (or to 255)
};

// A model of the sign's controller card behind the hidapi C API. Thread-safe. Like a hidraw
// device it may be opened more than once: each handle gets its own copy of every reply, and a
// handle's unread replies are gone when it is closed. Several cards may be on the bus, each with
// a path and a serial number of its own; the first is there unless told otherwise.
class SimulatedCard {
public:
    static constexpr unsigned short kVendorId = 0x8888;
    static constexpr unsigned short kProductId = 0x0006;
    static constexpr int kMaxCards = 8;

    // The first card; never destroyed, as the host's threads may outlive main.
    static SimulatedCard& instance() { return card(1); }
    // Card `number`, 1..kMaxCards, whether it is plugged in or not.
    static SimulatedCard& card(int number);
    // Cards 1..count are on the bus (1 until told otherwise); the others are not found. Their
    // configuration and state stay as they were.
    static void plug(int count);
    static int pluggedCount();

    int number() const { return number_; }
    // The device path hid_enumerate reports: "simulated-card", then "simulated-card-2" and so on.
    std::string path() const;
    std::string serial() const;

    void reset(const SimulatedCardConfig& config = {});
    SimulatedCardConfig config() const;

    // hidapi entry points (report = report number 0 + 64 frame bytes).
    bool init();
    // A new handle (never 0, never reused), or 0 when no card is found.
    int open(unsigned short vendorId, unsigned short productId);
    void close(int handle);
    void exit();
    int write(int handle, const unsigned char* report, std::size_t length);
    // Up to 64 bytes of the handle's next due reply; 0 after `timeoutMs` without one (negative:
    // wait for ever); -1 when the handle is closed, also by a close while waiting, or unplugged.
    int read(int handle, unsigned char* buffer, std::size_t length, int timeoutMs);
    bool present() const;          // hid_open would find the card
    bool isOpen(int handle) const; // the handle is open
    // A thread entered `fn` while another was inside hidapi on the same handle: reported, and
    // fatal unless the config says otherwise.
    void concurrentCall(const char* fn);

    // Holding a reply in flight: the next read that takes a reply keeps it, without returning,
    // until releaseReply().
    void holdNextReply();
    bool waitUntilReplyHeld(std::chrono::milliseconds timeout); // false: no read took one in time
    void releaseReply();

    // Observations for tests.
    std::vector<ReceivedFrame> received() const;   // every frame written, in order
    std::vector<std::uint8_t> lastProgram() const; // the last stream completely received
    std::optional<CardTime> clockSet() const;      // the last clock the card was given
    ParaBlock para() const;                        // the parameters now in force
    int openCount() const;                         // hid_open calls that succeeded (handles opened)
    int closeCount() const;                        // hid_close calls
    int initCount() const;                         // hid_init calls
    int exitCount() const;                         // hid_exit calls
    bool isOpen() const;                           // some handle is open
    int initialCount() const;                      // Initial commands accepted
    int readCalls() const;                         // reads begun, on any handle
    int repliesRead() const;                       // replies handed out by reads
    int concurrentCalls() const; // times two threads were inside hidapi on one handle at once
    void clearObservations();

    // For a link on a manual clock, which keeps time itself: takes the handle's next queued reply,
    // due or not, with the ms after its frame at which it falls due. None when no reply waits.
    struct QueuedReply {
        CardFrame::Bytes bytes{};
        int delayMs = 0;
    };
    std::optional<QueuedReply> takeQueuedReply(int handle);

private:
    explicit SimulatedCard(int number) : number_(number) {}
    using Clock = std::chrono::steady_clock;
    struct PendingReply {
        CardFrame::Bytes bytes{};
        Clock::time_point due;
        int delayMs = 0; // due this long after its frame
    };
    // The program stream being reassembled from ProgramBlock frames.
    struct Stream {
        int count = -1; // block count of the stream; -1 before the first block
        std::vector<std::uint8_t> bytes;
        std::vector<bool> seen;
        int seenCount = 0;
        std::size_t lastPayload = 0;
    };

    struct Handle {
        std::deque<PendingReply> replies; // ordered by due time
    };

    int writeLocked(int handle, const unsigned char* report, std::size_t length);
    void handleFrameLocked(const ReceivedFrame& frame);
    void storeBlockLocked(const CardFrame::Bytes& frame);
    void queueReplyLocked(std::uint8_t command, int blockIndex, CardFrame::Bytes reply);
    bool lostOnTheWayLocked(const CardFrame::Bytes& frame); // a Lose fault takes the frame
    CardFrame::Bytes parameterReply(std::uint8_t code) const;
    CardFrame::Bytes ackReply(std::uint8_t code) const;
    void persistStateLocked() const;
    void persistProgramLocked() const;

    const int number_;
    mutable std::mutex mutex_;
    std::condition_variable replyReady_;
    SimulatedCardConfig config_{};
    ParaBlock para_{};
    std::map<int, Handle> handles_; // the open handles
    int lastHandle_ = 0;
    std::vector<ReceivedFrame> received_;
    std::vector<int> faultHits_; // matching frames seen, per fault
    Stream stream_;
    std::vector<std::uint8_t> lastProgram_;
    std::optional<CardTime> clock_;
    int acceptedFrames_ = 0;
    int openCount_ = 0, closeCount_ = 0, initCount_ = 0, exitCount_ = 0, initialCount_ = 0;
    int readCalls_ = 0, repliesRead_ = 0, concurrentCalls_ = 0;
    bool vanished_ = false;
    bool holdArmed_ = false; // the next reply taken by a read is held
    bool holding_ = false;   // a read holds one now
    std::condition_variable holdChanged_;
};
