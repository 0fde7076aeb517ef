#include "link/HidLink.h"
#include "link/CardDevice.h"
#include "link/CardReplyTarget.h"
#include "link/HidLibrary.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct RecordingTarget : CardReplyTarget {
    std::vector<CardReply> replies;
    bool offMainThread = false;
    void cardReply(const CardReply& reply) override {
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        replies.push_back(reply);
    }
};

class HidLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulatedCardConfig config;
        config.para.addr = 1;
        config.para.height = 16;
        config.para.width = 64;
        card().reset(config);
    }
    static SimulatedCard& card() { return SimulatedCard::instance(); }
    static void send(HidLink& link, const CardFrame& frame) { link.write(frame.report()); }
    static bool waitClosed(HidLink& link) {
        return runEventsUntil([&] { return !link.isOpen(); });
    }
    // Waits without running the event loop, so nothing is delivered meanwhile.
    static bool waitQuietly(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Returns once the reader has handled everything read before: it hands a reply on after one
    // more read has found nothing else waiting, and then begins the next.
    static bool readerMovedOn() {
        const int reads = card().readCalls();
        return waitQuietly([&] { return card().readCalls() >= reads + 2; });
    }
    // Returns once the reader has taken one more reply from the card and handled it.
    static bool replyReadAndHandled(int repliesBefore) {
        return waitQuietly([&] { return card().repliesRead() > repliesBefore; }) && readerMovedOn();
    }
};

} // namespace

TEST_F(HidLinkTest, RepliesReachTheTargetOnTheMainThreadInOrder) {
    HidLink link;
    RecordingTarget target;
    const CardLink::Registration as(link, target);
    ASSERT_TRUE(link.open(as));
    send(link, CardFrame::handshake(1));
    send(link, CardFrame::bare(1, FrameCommand::GetPara));
    send(link, CardFrame::initial(1));
    ASSERT_TRUE(runEventsUntil([&] { return target.replies.size() == 3; }));
    EXPECT_EQ(target.replies[0].code(), 0x01);
    EXPECT_EQ(target.replies[1].code(), 0x05);
    EXPECT_EQ(target.replies[2].code(), 0x0B);
    EXPECT_EQ(target.replies[0].count, 64);
    EXPECT_FALSE(target.offMainThread);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

// A card that cannot be opened leaves the link closed, and the link tells why, so the user hears
// the cause that applies.
TEST_F(HidLinkTest, AFailedOpenLeavesTheLinkClosedAndSaysWhy) {
    struct Case {
        const char* name;
        bool present;
        bool initFails;
        int openError;
        CardOpenFailure reason;
    };
    const Case cases[] = {
        // First: the HID library starts once in a process, and this must be its first start.
        {"no HID library", true, true, 0, CardOpenFailure::Unknown},
        {"no card", false, false, 0, CardOpenFailure::NotFound},
        {"no access", true, false, EACCES, CardOpenFailure::NoAccess},
        {"held by another program", true, false, EBUSY, CardOpenFailure::Held},
        {"an error without a known cause", true, false, EIO, CardOpenFailure::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.initFails && HidLibrary::isStarted())
            continue; // an earlier test of this process started it: only a fresh process can tell
        SimulatedCardConfig config;
        config.present = c.present;
        config.initFails = c.initFails;
        config.openError = c.openError;
        card().reset(config);
        HidLink link;
        RecordingTarget target;
        const CardLink::Registration as(link, target);
        EXPECT_FALSE(link.open(as));
        EXPECT_FALSE(link.isOpen());
        EXPECT_EQ(link.openFailure(), c.reason);
        EXPECT_EQ(link.openError(), c.openError);
        EXPECT_EQ(card().openCount(), card().closeCount()) << "no handle left open";
        EXPECT_EQ(card().exitCount(), 0) << "the library stays up until the program ends";
    }
}

// hidapi's static data lives from its start to the program's end: opens, closes and listings on
// any thread never meet an hid_exit (the simulated hidapi ends the process if one runs while
// another thread is inside it).
TEST_F(HidLinkTest, TheHidLibraryStartsOnceAndNeverEndsWhileTheProgramRuns) {
    HidLink link;
    RecordingTarget target;
    const CardLink::Registration as(link, target);
    std::atomic<bool> done{false};
    std::atomic<int> listings{0};
    // The status line's card menu lists the cards on the main thread; here another thread does.
    std::thread lister([&] {
        while (!done.load()) {
            EXPECT_EQ(CardDevice::connected().size(), 1u);
            ++listings;
        }
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(link.open(as));
        send(link, CardFrame::handshake(1));
        link.requestClose();
        ASSERT_TRUE(waitClosed(link));
    }
    ASSERT_TRUE(waitQuietly([&] { return listings.load() > 0; }));
    done.store(true);
    lister.join();
    EXPECT_LE(card().initCount(), 1);
    EXPECT_EQ(card().exitCount(), 0);
    EXPECT_TRUE(HidLibrary::isStarted());
}

// Once more, from the library's side: a second start does nothing, an end ends it once, and a
// later start starts it anew. Only the program's end calls `end` for real.
TEST_F(HidLinkTest, TheHidLibraryStartsAndEndsOnce) {
    HidLibrary::end();
    card().reset();
    EXPECT_TRUE(HidLibrary::start());
    EXPECT_TRUE(HidLibrary::start());
    EXPECT_EQ(card().initCount(), 1);
    HidLibrary::end();
    HidLibrary::end();
    EXPECT_EQ(card().exitCount(), 1);
    EXPECT_FALSE(HidLibrary::isStarted());
    EXPECT_TRUE(HidLibrary::start());
    EXPECT_EQ(card().initCount(), 2);
}

TEST_F(HidLinkTest, LinkStaysBusyUntilTheReaderHasClosedIt) {
    HidLink link;
    RecordingTarget first, second;
    const CardLink::Registration asFirst(link, first), asSecond(link, second);
    ASSERT_TRUE(link.open(asFirst));
    link.requestClose();
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.open(asSecond));
    ASSERT_TRUE(waitClosed(link));
    EXPECT_EQ(card().openCount(), 2) << "one handle for the reader, one for the writer";
    EXPECT_EQ(card().closeCount(), 2);
    EXPECT_EQ(card().exitCount(), 0);
    EXPECT_FALSE(card().isOpen());
}

// Without its wake-up the link could never hand a reply to the main thread: the open fails and
// says why, and works once the system has room again.
TEST_F(HidLinkTest, AnOpenWithoutItsWakeUpFailsWithTheSystemsReason) {
    // A sanitizer opens files of its own the first time it checks a class: not while none can be.
    { HidLink first; }
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The lowest free descriptor: with the limit there, no file can be opened.
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit full = limit;
    full.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    auto link = std::make_unique<HidLink>();
    RecordingTarget target;
    auto as = std::make_unique<CardLink::Registration>(*link, target);
    const bool opened = link->open(*as);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(link->isOpen());
    EXPECT_EQ(link->openFailure(), CardOpenFailure::Setup);
    EXPECT_EQ(link->openError(), EMFILE);
    EXPECT_EQ(card().openCount(), 0) << "the card is not touched";

    ASSERT_TRUE(link->open(*as));
    send(*link, CardFrame::handshake(1));
    ASSERT_TRUE(runEventsUntil([&] { return target.replies.size() == 1; }));
    link->requestClose();
    EXPECT_TRUE(waitClosed(*link));
}

TEST_F(HidLinkTest, FramesHandedOverBeforeTheCloseRequestAreAllWrittenFirst) {
    HidLink link;
    RecordingTarget target;
    const CardLink::Registration as(link, target);
    ASSERT_TRUE(link.open(as));
    constexpr int kFrames = 300;
    const std::vector<std::uint8_t> stream(kFrames * 54, 0x5A);
    for (int i = 0; i < kFrames; ++i)
        send(link, CardFrame::block(1, stream, static_cast<std::uint16_t>(i), kFrames));
    link.requestClose();
    ASSERT_TRUE(waitClosed(link));
    const auto frames = card().received();
    ASSERT_EQ(frames.size(), std::size_t{kFrames});
    EXPECT_EQ(frames.back().bytes[4] | (frames.back().bytes[5] << 8), kFrames - 1);
    EXPECT_EQ(card().lastProgram(), stream);
}

TEST_F(HidLinkTest, FailedAndTimedOutReadsDeliverNothing) {
    for (const bool unplugged : {false, true}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "silent");
        SimulatedCardConfig config;
        config.para.addr = 1;
        config.silent = !unplugged;
        config.vanishAfterFrames = unplugged ? 1 : -1;
        card().reset(config);
        HidLink link;
        RecordingTarget target;
        const CardLink::Registration as(link, target);
        ASSERT_TRUE(link.open(as));
        send(link, CardFrame::handshake(1)); // an unplugged card takes this one and then vanishes
        send(link, CardFrame::initial(1));
        runEventsFor(80ms);
        EXPECT_TRUE(target.replies.empty() || (unplugged && target.replies.size() == 1));
        link.requestClose();
        EXPECT_TRUE(waitClosed(link));
    }
}

TEST_F(HidLinkTest, RepliesInQuickSuccessionKeepTheirOwnBytes) {
    HidLink link;
    RecordingTarget target;
    const CardLink::Registration as(link, target);
    ASSERT_TRUE(link.open(as));
    const std::uint8_t heights[] = {12, 14, 16, 12, 14, 16};
    std::vector<std::uint64_t> asked; // the sequence number of each GetPara
    for (std::uint8_t h : heights) {
        send(link, CardFrame::parameters(1, FrameCommand::SendPara,
                                         ParaBlock{.addr = 1, .height = h, .width = 96}));
        asked.push_back(link.write(CardFrame::bare(1, FrameCommand::GetPara).report()));
    }
    ASSERT_TRUE(runEventsUntil([&] { return target.replies.size() == 12; }));
    std::vector<std::uint8_t> reported;
    for (const auto& r : target.replies)
        if (r.code() == 0x05) {
            // A reply's stamp covers the report it answers.
            if (reported.size() < asked.size()) {
                EXPECT_GE(r.writesStarted, asked[reported.size()]);
            }
            reported.push_back(r.bytes[5]);
        }
    EXPECT_EQ(reported, std::vector<std::uint8_t>(std::begin(heights), std::end(heights)));
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

TEST_F(HidLinkTest, AnOpenDuringTheRestAfterACloseSucceedsAndRepliesGoToTheNewTarget) {
    HidLink link;
    RecordingTarget mainWindow, panel;
    const CardLink::Registration asMainWindow(link, mainWindow), asPanel(link, panel);
    ASSERT_TRUE(link.open(asMainWindow));
    send(link, CardFrame::handshake(1));
    ASSERT_TRUE(runEventsUntil([&] { return mainWindow.replies.size() == 1; }));
    link.requestClose();
    ASSERT_TRUE(waitClosed(link));
    // At once: the reader is still resting after the close.
    ASSERT_TRUE(link.open(asPanel));
    send(link, CardFrame::bare(1, FrameCommand::GetPara));
    ASSERT_TRUE(runEventsUntil([&] { return panel.replies.size() == 1; }));
    EXPECT_EQ(panel.replies[0].code(), 0x05);
    EXPECT_EQ(mainWindow.replies.size(), 1u);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

// A target may go away while its reply is still being read or already waits for the main
// thread; once forgotten it must never be called.
TEST_F(HidLinkTest, AForgottenTargetIsNeverCalled) {
    for (const bool inFlight : {true, false}) {
        SCOPED_TRACE(inFlight ? "reply still being read" : "reply waiting for the main thread");
        HidLink link;
        auto target = std::make_unique<RecordingTarget>();
        auto as = std::make_unique<CardLink::Registration>(link, *target);
        ASSERT_TRUE(link.open(*as));
        if (inFlight)
            card().holdNextReply();
        const int repliesBefore = card().repliesRead();
        send(link, CardFrame::handshake(1));
        if (inFlight)
            ASSERT_TRUE(card().waitUntilReplyHeld(5s));
        else
            ASSERT_TRUE(replyReadAndHandled(repliesBefore));
        as.reset();     // the registration ends
        target.reset(); // a delivery would now touch freed memory
        card().releaseReply();
        ASSERT_TRUE(readerMovedOn());
        runEventsFor(20ms);
        link.requestClose();
        EXPECT_TRUE(waitClosed(link));
    }
}

// A target may deal with replies on the reader thread; those it takes never reach the main
// thread. Replies already waiting are all read, and stamped, before any is handed on, so what the
// target writes in answer to the first comes after the second too.
TEST_F(HidLinkTest, RepliesTakenOnTheReaderThreadAreNotQueuedAndWaitingOnesAreReadFirst) {
    struct TakingTarget : RecordingTarget {
        HidLink* link = nullptr;
        std::mutex mutex;
        std::vector<CardReply> taken;
        std::vector<std::uint64_t> written;
        bool takenOnMainThread = false;
        bool takeOnReaderThread(const CardReply& reply) override {
            if (reply.code() != 0x09)
                return false;
            std::lock_guard lock(mutex);
            takenOnMainThread |= QThread::currentThread() == QCoreApplication::instance()->thread();
            taken.push_back(reply);
            written.push_back(link->write(CardFrame::initial(1).report()));
            return true;
        }
        std::size_t takenCount() {
            std::lock_guard lock(mutex);
            return taken.size();
        }
    };
    SimulatedCardConfig config;
    config.para.addr = 1;
    config.faults.push_back({SimulatedFault::Action::Twice, 0x08, -1, 0, 0});
    card().reset(config);
    HidLink link;
    TakingTarget target;
    target.link = &link;
    const CardLink::Registration as(link, target);
    ASSERT_TRUE(link.open(as));
    const std::vector<std::uint8_t> stream(54, 0x11);
    send(link, CardFrame::block(1, stream, 0, 1));
    ASSERT_TRUE(runEventsUntil([&] { return target.takenCount() == 2 && target.replies.size() == 2; }));
    EXPECT_FALSE(target.takenOnMainThread);
    std::lock_guard lock(target.mutex);
    // Both answers of the back-to-back pair were read before the first Initial was begun.
    EXPECT_LT(target.taken[1].writesStarted, target.written[0]);
    EXPECT_EQ(target.replies[0].code(), 0x0B);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

// A report belongs to the open it was handed over in. One handed over after the close was
// requested (a transfer's next block, written by the reader while the close waits for the
// writer) never reaches the card, not in this open and not in the next.
TEST_F(HidLinkTest, AReportHandedOverAfterTheCloseRequestIsNeverWritten) {
    struct LateWriter : RecordingTarget {
        HidLink* link = nullptr;
        std::mutex mutex;
        std::condition_variable wake;
        bool asked = false;
        bool closeRequested = false;
        std::uint64_t sequence = 99;
        bool takeOnReaderThread(const CardReply& reply) override {
            if (reply.code() != 0x01)
                return false;
            std::unique_lock lock(mutex);
            asked = true;
            wake.notify_all();
            wake.wait(lock, [this] { return closeRequested; });
            sequence = link->write(CardFrame::initial(1).report());
            return true;
        }
    };
    HidLink link;
    LateWriter late;
    late.link = &link;
    RecordingTarget next;
    const CardLink::Registration asLate(link, late), asNext(link, next);
    ASSERT_TRUE(link.open(asLate));
    send(link, CardFrame::handshake(1));
    {
        std::unique_lock lock(late.mutex);
        ASSERT_TRUE(late.wake.wait_for(lock, 5s, [&] { return late.asked; }));
    }
    link.requestClose();
    {
        std::lock_guard lock(late.mutex);
        late.closeRequested = true;
    }
    late.wake.notify_all();
    ASSERT_TRUE(waitClosed(link));
    EXPECT_EQ(late.sequence, 0u);
    ASSERT_TRUE(link.open(asNext));
    send(link, CardFrame::bare(1, FrameCommand::GetPara));
    ASSERT_TRUE(runEventsUntil([&] { return next.replies.size() == 1; }));
    runEventsFor(20ms);
    EXPECT_EQ(next.replies[0].code(), 0x05);
    EXPECT_EQ(card().initialCount(), 0) << "the late Initial reached the card";
    std::vector<std::uint8_t> commands;
    for (const auto& f : card().received())
        commands.push_back(f.bytes[1]);
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x00, 0x04}));
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

// A reply read in one open that has not reached the main thread when the next open begins is
// no answer to anything of the new open, even for the same target.
TEST_F(HidLinkTest, AReplyOfAnEarlierOpenNeverReachesALaterOne) {
    HidLink link;
    RecordingTarget target;
    const CardLink::Registration as(link, target);
    ASSERT_TRUE(link.open(as));
    const int before = card().repliesRead();
    send(link, CardFrame::handshake(1));
    ASSERT_TRUE(replyReadAndHandled(before));
    link.requestClose();
    ASSERT_TRUE(waitQuietly([&] { return !link.isOpen(); }));
    ASSERT_TRUE(link.open(as));
    send(link, CardFrame::bare(1, FrameCommand::GetPara));
    ASSERT_TRUE(runEventsUntil([&] { return !target.replies.empty(); }));
    runEventsFor(20ms);
    ASSERT_EQ(target.replies.size(), 1u);
    EXPECT_EQ(target.replies[0].code(), 0x05);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

// The writer counts a report before it writes it and the reader stamps a reply after reading
// it, so a reply can be matched to the reports it may answer.
TEST_F(HidLinkTest, AReplyIsStampedWithTheReportsBegunBeforeItWasRead) {
    HidLink link;
    RecordingTarget target;
    const CardLink::Registration as(link, target);
    ASSERT_TRUE(link.open(as));
    const std::uint64_t first = link.write(CardFrame::handshake(1).report());
    ASSERT_TRUE(replyReadAndHandled(0));
    // The first reply is read; the second report begins before it reaches the main thread.
    const std::uint64_t second = link.write(CardFrame::bare(1, FrameCommand::GetPara).report());
    ASSERT_TRUE(waitQuietly([] { return card().received().size() == 2; }));
    ASSERT_TRUE(runEventsUntil([&] { return target.replies.size() == 2; }));
    EXPECT_GE(target.replies[0].writesStarted, first);
    EXPECT_LT(target.replies[0].writesStarted, second);
    EXPECT_GE(target.replies[1].writesStarted, second);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

// Closing a window or ending dravikctl destroys the link during a command: what was handed over
// still reaches the card, and the card is closed, also when it is silent or unplugged.
TEST_F(HidLinkTest, DestroyingTheLinkWritesEverythingHandedOverThenClosesTheCard) {
    struct Case {
        const char* name;
        bool silent;
        int vanishAfter;
        bool closeRequested;
        std::size_t framesReceived;
    };
    constexpr int kBlocks = 200;
    const Case cases[] = {
        {"answering", false, -1, false, kBlocks + 1},
        {"silent, close already requested", true, -1, true, kBlocks + 1},
        {"unplugged after the first frame", false, 1, false, 1},
    };
    const std::vector<std::uint8_t> stream(kBlocks * 54, 0x3C);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCardConfig config;
        config.para.addr = 1;
        config.silent = c.silent;
        config.vanishAfterFrames = c.vanishAfter;
        card().reset(config);
        {
            HidLink link;
            RecordingTarget target;
            CardLink::Registration as(link, target);
            ASSERT_TRUE(link.open(as));
            for (int i = 0; i < kBlocks; ++i)
                send(link, CardFrame::block(1, stream, static_cast<std::uint16_t>(i), kBlocks));
            send(link, CardFrame::time(CardFrame::kBroadcastAddress, CardTime{}));
            if (c.closeRequested)
                link.requestClose();
            as.end();
        }
        const auto frames = card().received();
        ASSERT_EQ(frames.size(), c.framesReceived);
        if (c.vanishAfter < 0) {
            EXPECT_EQ(frames.back().bytes[0], CardFrame::kBroadcastAddress);
            EXPECT_EQ(card().lastProgram(), stream);
        }
        EXPECT_FALSE(card().isOpen());
        EXPECT_EQ(card().closeCount(), 2);
        EXPECT_EQ(card().exitCount(), 0);
    }
}
