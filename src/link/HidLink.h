#pragma once

#include "link/CardFrame.h"
#include "link/CardLink.h"
#include "link/CardReply.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct hid_device_;
class CardReplyTarget;
class QSocketNotifier;

// The one USB link to the sign's card. A writer thread writes the 65-byte reports handed to it,
// in order; a reader thread polls the card and hands each reply to the target that opened the
// link, on the main thread. Only the main thread opens and only the reader closes. Create it on
// the main thread, which must run a Qt event loop.
//
// The card is opened twice, one handle for reading and one for writing: hidapi keeps per-device
// state (its error text) that two threads in one device would corrupt, and it cannot wake a read
// early, so one thread reading and writing on one handle would hold every report back for up to a
// whole read time-out. Like any hidraw device, each open gets its own copy of every reply; the
// writing handle's copies are never read. Reports go out one at a time on the writing handle, in
// the order handed over; the writer thread writes them, except that a report handed over by the
// reader thread while nothing else waits is written by the reader at once.
//
// Every report and every reply belongs to the open it was handed over or read in. Once a close is
// requested no report is taken any more, so nothing reaches the card after it or in a later open;
// a reply read in one open is never delivered once another has begun.
//
// A reply target may deal with a reply on the reader thread (CardReplyTarget::takeOnReaderThread),
// so a transfer sends its next frame without a round trip through the main thread's event loop.
class HidLink : public QObject, public CardLink {
    Q_OBJECT
public:
    static constexpr unsigned short kVendorId = 0x8888;
    static constexpr unsigned short kProductId = 0x0006;
    static constexpr int kReadTimeoutMs = 10;
    static constexpr int kRestAfterCloseMs = 100;
    static constexpr std::size_t kMaxBurst = 64; // replies read back to back before any is handed on

    explicit HidLink(QObject* parent = nullptr); // starts the writer, then the reader
    // Writes every report handed over, closes an open card and stops both threads. Waits for
    // the writes (a vanished card fails them at once) and at most one read time-out.
    ~HidLink() override;

    // The process's one link, made when first asked for and kept while someone holds it, so the
    // editor and its screen window share it: while one of them uses the card, the other finds the
    // link busy. Main thread only.
    static std::shared_ptr<HidLink> shared();

    // The card later opens use: a CardDevice key ("serial:...", "usb:...", "path:..."); empty
    // for the first card on the bus. A chosen card that is not connected is not replaced by
    // another, so a program never goes to the wrong sign. Main thread only.
    void chooseCard(const QString& key) { chosenCard_ = key; }
    const QString& chosenCard() const { return chosenCard_; }

    // Opens the card for the registered target, which then receives the replies. False when a
    // handle exists (busy, also while a requested close is pending) or the card cannot be opened.
    bool open(const Registration& as) override;
    CardOpenFailure openFailure() const override { return openFailure_; }
    int openError() const override { return openError_; }
    // True from a successful open until the reader has really closed the card.
    bool isOpen() const override;
    // Queues a copy of the report for the writer and returns at once with its sequence number;
    // 0, and nothing is written, while the link is closed or closing.
    std::uint64_t write(const CardFrame::Report& report) override;
    // Asks the reader to close the card once every report queued before this call is written.
    void requestClose() override;

protected:
    // Drops replies not yet delivered to `target` and hands it no more. Waits while the reader
    // is asking it to take a reply.
    void forget(CardReplyTarget& target) override;

private:
    struct QueuedReport {
        CardFrame::Report bytes{};
        std::uint64_t open = 0; // the open it was handed over in
    };
    struct PendingReply {
        CardReplyTarget* target = nullptr;
        CardReply reply;
        std::uint64_t open = 0; // the open it was read in
    };

    bool makeWakeUp();
    void writerLoop();
    void writeReport(const QueuedReport& report);
    void readerLoop();
    void readBurst(hid_device_* device, int count, CardFrame::Bytes& buffer, std::uint64_t open);
    void post(const CardReply& reply, std::uint64_t open);
    void closeDevice(hid_device_* device);
    void deliverReplies();
    void rest(int ms);

    std::atomic<hid_device_*> handle_{nullptr}; // the reader's handle; set while the link is open
    std::atomic<bool> closeRequested_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> opens_{0};         // the number of the current (or last) open
    std::atomic<std::uint64_t> writesStarted_{0}; // the writer counts a report before writing it
    std::uint64_t bursts_ = 0;                    // the reader's only
    std::vector<CardReply> burst_;                // the reader's only

    // Writer queue; `queued_` and `written_` count reports so a close can wait for the ones before it.
    std::mutex writeMutex_;
    std::condition_variable writeWake_;
    std::condition_variable writtenWake_;
    std::deque<QueuedReport> writeQueue_;
    bool takingReports_ = false; // from an open until its close is requested
    std::uint64_t queued_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t closeAfter_ = 0;
    bool directWriting_ = false; // the reader writes a report itself (write())

    // The writer's handle and the open it belongs to. Held while a report is written and while the
    // reader closes the handle, so the writer is never inside a handle that is being closed.
    std::mutex writeDeviceMutex_;
    hid_device_* writeHandle_ = nullptr;
    std::uint64_t writeOpen_ = 0;

    // The reader waits here while the link is closed; the destructor waits for the close.
    std::mutex readerMutex_;
    std::condition_variable readerWake_;
    std::condition_variable closedWake_;

    // The reply target and the replies on their way to the main thread, under one lock, so a
    // forgotten target is never handed a reply. An eventfd wakes the event loop.
    std::mutex replyMutex_;
    CardReplyTarget* replyTarget_ = nullptr;
    CardReplyTarget* asking_ = nullptr; // the target the reader asks to take a reply now
    std::condition_variable askedWake_;
    std::deque<PendingReply> replies_;
    bool wakePending_ = false;
    int wakeFd_ = -1;
    int wakeError_ = 0; // why the eventfd could not be made
    QSocketNotifier* wakeNotifier_ = nullptr;

    QString chosenCard_;
    CardOpenFailure openFailure_ = CardOpenFailure::Unknown; // the main thread's only
    int openError_ = 0;                                      // the main thread's only

    std::thread writer_;
    std::thread reader_;
};
