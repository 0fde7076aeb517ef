#include "link/HidLink.h"

#include "link/CardReplyTarget.h"

#include <QSocketNotifier>

#include <hidapi.h>

#include <chrono>
#include <sys/eventfd.h>
#include <unistd.h>

HidLink::HidLink(QObject* parent) : QObject(parent) {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ >= 0) {
        wakeNotifier_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
        connect(wakeNotifier_, &QSocketNotifier::activated, this, &HidLink::deliverReplies);
    }
    writer_ = std::thread([this] { writerLoop(); });
    reader_ = std::thread([this] { readerLoop(); });
}

HidLink::~HidLink() {
    stopping_.store(true);
    {
        std::lock_guard lock(writeMutex_);
        writeWake_.notify_all();
        writtenWake_.notify_all();
    }
    {
        std::lock_guard lock(readerMutex_);
        readerWake_.notify_all();
    }
    writer_.join();
    reader_.join();
    if (hid_device* device = handle_.exchange(nullptr)) {
        hid_close(device);
        hid_exit();
    }
    delete wakeNotifier_;
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

bool HidLink::open(CardReplyTarget* target) {
    if (handle_.load() != nullptr)
        return false;
    if (hid_init() != 0)
        return false;
    hid_device* device = hid_open(kVendorId, kProductId, nullptr);
    if (device == nullptr) {
        hid_exit();
        return false;
    }
    // The target and a cleared close request must be visible before the handle is.
    closeRequested_.store(false);
    replyTarget_.store(target);
    {
        std::lock_guard lock(readerMutex_);
        handle_.store(device);
    }
    readerWake_.notify_all();
    return true;
}

bool HidLink::isOpen() const {
    return handle_.load() != nullptr;
}

std::uint64_t HidLink::write(const CardFrame::Report& report) {
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(writeMutex_);
        writeQueue_.push_back(report);
        sequence = ++queued_;
    }
    writeWake_.notify_one();
    return sequence;
}

void HidLink::requestClose() {
    if (handle_.load() == nullptr)
        return;
    {
        std::lock_guard lock(writeMutex_);
        closeAfter_ = queued_;
    }
    closeRequested_.store(true);
}

void HidLink::forget(CardReplyTarget* target) {
    replyTarget_.compare_exchange_strong(target, nullptr);
    std::lock_guard lock(replyMutex_);
    std::erase_if(replies_, [target](const PendingReply& p) { return p.target == target; });
}

void HidLink::writerLoop() {
    for (;;) {
        CardFrame::Report report;
        {
            std::unique_lock lock(writeMutex_);
            writeWake_.wait(lock, [this] { return stopping_.load() || !writeQueue_.empty(); });
            if (stopping_.load())
                return;
            report = writeQueue_.front();
            writeQueue_.pop_front();
        }
        {
            // A failed write is not reported: the command notices the missing reply.
            std::lock_guard device(deviceMutex_);
            writesStarted_.fetch_add(1);
            if (hid_device* h = handle_.load())
                hid_write(h, report.data(), report.size());
        }
        {
            std::lock_guard lock(writeMutex_);
            ++written_;
        }
        writtenWake_.notify_all();
    }
}

void HidLink::readerLoop() {
    CardFrame::Bytes buffer{};
    while (!stopping_.load()) {
        hid_device* device = nullptr;
        {
            std::unique_lock lock(readerMutex_);
            readerWake_.wait(lock, [this] { return stopping_.load() || handle_.load() != nullptr; });
            if (stopping_.load())
                return;
            device = handle_.load();
        }
        const int count = hid_read_timeout(device, buffer.data(), buffer.size(), kReadTimeoutMs);
        if (count > 0) {
            CardReply reply = CardReply::fromBytes(std::span(buffer).first(static_cast<std::size_t>(count)));
            reply.writesStarted = writesStarted_.load();
            post(replyTarget_.load(), reply);
        }
        if (closeRequested_.load()) {
            closeDevice(device);
            restOrStop(kRestAfterCloseMs);
        } else if (count < 0) {
            // A vanished card fails at once; do not spin while the command waits for its time-out.
            restOrStop(kReadTimeoutMs);
        }
    }
}

void HidLink::closeDevice(hid_device* device) {
    {
        // Every report handed over before the close request goes out first.
        std::unique_lock lock(writeMutex_);
        writtenWake_.wait(lock, [this] { return stopping_.load() || written_ >= closeAfter_; });
    }
    std::lock_guard lock(deviceMutex_);
    hid_close(device);
    hid_exit();
    closeRequested_.store(false);
    handle_.store(nullptr);
}

bool HidLink::restOrStop(int ms) {
    std::unique_lock lock(readerMutex_);
    return readerWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void HidLink::post(CardReplyTarget* target, const CardReply& reply) {
    if (target == nullptr)
        return;
    bool wake = false;
    {
        std::lock_guard lock(replyMutex_);
        replies_.push_back({target, reply});
        wake = !wakePending_;
        wakePending_ = true;
    }
    if (wake && wakeFd_ >= 0) {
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
        next.target->cardReply(next.reply);
    }
}
