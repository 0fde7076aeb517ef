#include "link/HidLink.h"

#include "link/CardDevice.h"
#include "link/CardReplyTarget.h"
#include "link/HidLibrary.h"

#include <QSocketNotifier>

#include <hidapi.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// The path of the chosen card, or of the first on the bus, so both handles open the same one.
std::string cardPath(const QString& chosen) {
    for (const CardDevice& card : CardDevice::connected()) {
        if (chosen.isEmpty() || card.matches(chosen))
            return card.path.toLocal8Bit().toStdString();
    }
    return {};
}

} // namespace

HidLink::HidLink(QObject* parent) : QObject(parent) {
    // Without it no reply would ever reach the main thread; an open tries again and says why.
    makeWakeUp();
    writer_ = std::thread([this] { writerLoop(); });
    reader_ = std::thread([this] { readerLoop(); });
}

HidLink::~HidLink() {
    // The close goes the usual way, so it waits for every report handed over and never meets a
    // write; only then do the threads stop.
    requestClose();
    {
        std::unique_lock lock(readerMutex_);
        closedWake_.wait(lock, [this] { return handle_.load() == nullptr; });
    }
    stopping_.store(true);
    {
        std::lock_guard lock(writeMutex_);
        writeWake_.notify_all();
    }
    {
        std::lock_guard lock(readerMutex_);
        readerWake_.notify_all();
    }
    writer_.join();
    reader_.join();
    delete wakeNotifier_;
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

std::shared_ptr<HidLink> HidLink::shared() {
    static std::weak_ptr<HidLink> current;
    std::shared_ptr<HidLink> link = current.lock();
    if (!link) {
        link = std::make_shared<HidLink>();
        current = link;
    }
    return link;
}

bool HidLink::makeWakeUp() {
    if (wakeFd_ >= 0)
        return true;
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        wakeError_ = errno;
        return false;
    }
    wakeNotifier_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
    connect(wakeNotifier_, &QSocketNotifier::activated, this, &HidLink::deliverReplies);
    return true;
}

bool HidLink::open(const Registration& as) {
    if (handle_.load() != nullptr || as.target() == nullptr)
        return false;
    openFailure_ = CardOpenFailure::Unknown;
    openError_ = 0;
    if (!makeWakeUp()) {
        openFailure_ = CardOpenFailure::Setup;
        openError_ = wakeError_;
        return false;
    }
    if (!HidLibrary::start())
        return false;
    const std::string path = cardPath(chosenCard_);
    if (path.empty()) {
        openFailure_ = CardOpenFailure::NotFound;
        return false;
    }
    errno = 0;
    hid_device* reading = hid_open_path(path.c_str());
    hid_device* writing = reading == nullptr ? nullptr : hid_open_path(path.c_str());
    if (writing == nullptr) {
        // The node's open sets errno; the user is told what stands in the way.
        openError_ = errno;
        openFailure_ = cardOpenFailureOf(openError_);
        if (reading != nullptr)
            hid_close(reading);
        return false;
    }
    const std::uint64_t open = opens_.load() + 1;
    // The target, a cleared close request and the writer's handle must be in place before the
    // reader sees its handle; reports are taken from now on.
    closeRequested_.store(false);
    {
        std::lock_guard lock(replyMutex_);
        replyTarget_ = as.target();
    }
    {
        std::lock_guard lock(writeDeviceMutex_);
        writeHandle_ = writing;
        writeOpen_ = open;
    }
    {
        std::lock_guard lock(writeMutex_);
        takingReports_ = true;
    }
    {
        std::lock_guard lock(readerMutex_);
        opens_.store(open);
        handle_.store(reading);
    }
    readerWake_.notify_all();
    return true;
}

bool HidLink::isOpen() const {
    return handle_.load() != nullptr;
}

namespace {
// The link whose reader runs on this thread, if any.
thread_local const HidLink* readerOfThisThread = nullptr;
} // namespace

std::uint64_t HidLink::write(const CardFrame::Report& report) {
    QueuedReport queued{report, 0};
    std::uint64_t sequence = 0;
    bool direct = false;
    {
        std::lock_guard lock(writeMutex_);
        // Closed or closing: the report would reach the card after the close, or in a later open.
        if (!takingReports_)
            return 0;
        queued.open = opens_.load();
        // The reader hands a transfer's next frame over right after the answer to the last one.
        // With nothing else handed over and not yet written, it writes the frame itself rather
        // than wake the writer for it: the order and the one thread per handle stay as they are.
        direct = readerOfThisThread == this && written_ == queued_;
        sequence = ++queued_;
        if (direct)
            directWriting_ = true;
        else
            writeQueue_.push_back(queued);
    }
    if (!direct) {
        writeWake_.notify_one();
        return sequence;
    }
    writeReport(queued);
    {
        std::lock_guard lock(writeMutex_);
        ++written_;
        directWriting_ = false;
    }
    // A report handed over meanwhile waits for this one.
    writeWake_.notify_one();
    return sequence;
}

void HidLink::writeReport(const QueuedReport& report) {
    // A failed write is not reported: the command notices the missing reply.
    std::lock_guard device(writeDeviceMutex_);
    writesStarted_.fetch_add(1);
    if (writeHandle_ != nullptr && report.open == writeOpen_)
        hid_write(writeHandle_, report.bytes.data(), report.bytes.size());
}

void HidLink::requestClose() {
    if (handle_.load() == nullptr)
        return;
    {
        std::lock_guard lock(writeMutex_);
        takingReports_ = false;
        closeAfter_ = queued_;
    }
    closeRequested_.store(true);
    std::lock_guard lock(readerMutex_);
    readerWake_.notify_all();
}

void HidLink::forget(CardReplyTarget& target) {
    std::unique_lock lock(replyMutex_);
    if (replyTarget_ == &target)
        replyTarget_ = nullptr;
    askedWake_.wait(lock, [this, &target] { return asking_ != &target; });
    std::erase_if(replies_, [&target](const PendingReply& p) { return p.target == &target; });
}

void HidLink::writerLoop() {
    for (;;) {
        QueuedReport report;
        {
            std::unique_lock lock(writeMutex_);
            writeWake_.wait(lock,
                            [this] { return !directWriting_ && (stopping_.load() || !writeQueue_.empty()); });
            if (writeQueue_.empty())
                return;
            report = writeQueue_.front();
            writeQueue_.pop_front();
        }
        writeReport(report);
        {
            std::lock_guard lock(writeMutex_);
            ++written_;
        }
        writtenWake_.notify_all();
    }
}

void HidLink::readerLoop() {
    readerOfThisThread = this;
    CardFrame::Bytes buffer{};
    for (;;) {
        hid_device* device = nullptr;
        std::uint64_t open = 0;
        {
            std::unique_lock lock(readerMutex_);
            readerWake_.wait(lock, [this] { return stopping_.load() || handle_.load() != nullptr; });
            device = handle_.load();
            open = opens_.load();
        }
        // The link stops only once closed.
        if (device == nullptr)
            return;
        int count = hid_read_timeout(device, buffer.data(), buffer.size(), kReadTimeoutMs);
        if (count > 0)
            readBurst(device, count, buffer, open);
        if (closeRequested_.load()) {
            closeDevice(device);
            rest(kRestAfterCloseMs);
        } else if (count < 0) {
            // A vanished card fails at once; do not spin while the command waits for its time-out.
            rest(kReadTimeoutMs);
        }
    }
}

// Replies already waiting are all read before any is handed on: what a target writes in answer
// to one then comes after every one of them, so none of them can be taken for an answer to it.
void HidLink::readBurst(hid_device* device, int count, CardFrame::Bytes& buffer, std::uint64_t open) {
    ++bursts_;
    do {
        CardReply reply = CardReply::fromBytes(std::span(buffer).first(static_cast<std::size_t>(count)));
        // Stamped after the read returned: a report counted later was not begun before it.
        reply.writesStarted = writesStarted_.load();
        reply.burst = bursts_;
        burst_.push_back(reply);
    } while (burst_.size() < kMaxBurst &&
             (count = hid_read_timeout(device, buffer.data(), buffer.size(), 0)) > 0);
    for (const CardReply& reply : burst_)
        post(reply, open);
    burst_.clear();
}

void HidLink::closeDevice(hid_device* device) {
    {
        // Every report handed over before the close request goes out first.
        std::unique_lock lock(writeMutex_);
        writtenWake_.wait(lock, [this] { return written_ >= closeAfter_; });
    }
    {
        std::lock_guard lock(writeDeviceMutex_);
        hid_close(writeHandle_);
        writeHandle_ = nullptr;
    }
    hid_close(device);
    closeRequested_.store(false);
    {
        std::lock_guard lock(readerMutex_);
        handle_.store(nullptr);
    }
    closedWake_.notify_all();
}

// A close request (only possible while a handle exists) or the end of the link cuts a rest short.
void HidLink::rest(int ms) {
    std::unique_lock lock(readerMutex_);
    readerWake_.wait_for(lock, std::chrono::milliseconds(ms),
                         [this] { return stopping_.load() || closeRequested_.load(); });
}

void HidLink::post(const CardReply& reply, std::uint64_t open) {
    CardReplyTarget* target = nullptr;
    {
        // The target is read under the lock `forget` takes, so a forgotten one gets nothing.
        std::lock_guard lock(replyMutex_);
        target = replyTarget_;
        if (target == nullptr)
            return;
        asking_ = target;
    }
    // Asked without the lock: what it does may take a while (a write), and the main thread must
    // not wait for that to deliver replies. `forget` waits for it instead.
    const bool taken = target->takeOnReaderThread(reply);
    bool wake = false;
    {
        std::lock_guard lock(replyMutex_);
        asking_ = nullptr;
        if (!taken && replyTarget_ == target) {
            replies_.push_back({target, reply, open});
            wake = !wakePending_;
            wakePending_ = true;
        }
    }
    askedWake_.notify_all();
    if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    }
}

void HidLink::deliverReplies() {
    std::uint64_t counter = 0;
    [[maybe_unused]] const auto n = ::read(wakeFd_, &counter, sizeof counter);
    // One reply at a time, so a target that is forgotten while replies are delivered gets no more.
    for (;;) {
        PendingReply next;
        {
            std::lock_guard lock(replyMutex_);
            if (replies_.empty()) {
                wakePending_ = false;
                return;
            }
            next = replies_.front();
            replies_.pop_front();
        }
        // Read in an earlier open: it answers nothing of the one that runs now.
        if (next.open != opens_.load())
            continue;
        next.target->cardReply(next.reply);
    }
}
