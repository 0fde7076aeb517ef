#pragma once

#include "link/CardFrame.h"
#include "link/CardLink.h"
#include "link/CardReply.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

struct hid_device_;
class CardReplyTarget;
class QSocketNotifier;

// The one USB link to the sign's card. A writer thread writes the 65-byte reports handed to it,
// in order; a reader thread polls the card and hands each reply to the target that opened the
// link, on the main thread. Only the main thread opens, only the reader closes, only the writer
// writes. Create it on the main thread, which must run a Qt event loop.
class HidLink : public QObject, public CardLink {
    Q_OBJECT
public:
    static constexpr unsigned short kVendorId = 0x8888;
    static constexpr unsigned short kProductId = 0x0006;
    static constexpr int kReadTimeoutMs = 10;
    static constexpr int kRestAfterCloseMs = 100;

    explicit HidLink(QObject* parent = nullptr); // starts the writer, then the reader
    ~HidLink() override;                         // stops both threads and closes an open card

    // Opens the card for `target`, which then receives the replies. False when a handle exists
    // (busy, also while a requested close is pending) or the card cannot be opened.
    bool open(CardReplyTarget* target) override;
    // True from a successful open until the reader has really closed the card.
    bool isOpen() const override;
    // Queues a copy of the report for the writer and returns at once with its sequence number.
    std::uint64_t write(const CardFrame::Report& report) override;
    // Asks the reader to close the card once every report queued before this call is written.
    void requestClose() override;
    // Drops replies not yet delivered to `target`; call before a target goes away.
    void forget(CardReplyTarget* target);

private:
    struct PendingReply {
        CardReplyTarget* target = nullptr;
        CardReply reply;
    };

    void writerLoop();
    void readerLoop();
    void post(CardReplyTarget* target, const CardReply& reply);
    void closeDevice(hid_device_* device);
    void deliverReplies();
    bool restOrStop(int ms);

    std::atomic<hid_device_*> handle_{nullptr};
    std::atomic<bool> closeRequested_{false};
    std::atomic<CardReplyTarget*> replyTarget_{nullptr};
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> writesStarted_{0}; // the writer counts a report before writing it

    // Writer queue; `queued_` and `written_` count reports so a close can wait for the ones before it.
    std::mutex writeMutex_;
    std::condition_variable writeWake_;
    std::condition_variable writtenWake_;
    std::deque<CardFrame::Report> writeQueue_;
    std::uint64_t queued_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t closeAfter_ = 0;

    // Held while a report is written and while the card is closed, so the two never overlap.
    std::mutex deviceMutex_;

    // The reader waits here while the link is closed.
    std::mutex readerMutex_;
    std::condition_variable readerWake_;

    // Replies travel to the main thread through this queue; an eventfd wakes the event loop.
    std::mutex replyMutex_;
    std::deque<PendingReply> replies_;
    bool wakePending_ = false;
    int wakeFd_ = -1;
    QSocketNotifier* wakeNotifier_ = nullptr;

    std::thread writer_;
    std::thread reader_;
};
