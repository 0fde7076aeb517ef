/*
 * Tests how reads on the simulated card behave: timeouts, short buffers, blocking reads woken from
 * another thread, copies of replies per handle, overlapping calls on one handle, and replies lost
 * on close. Each test opens the card through the fixture and checks results both through hidapi
 * calls and through the card's own counters.
 */
#include "SimCardFixture.h"

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

// With nothing queued, each read must return 0 and wait at least the time asked; a timeout of 0 is
// the lower edge.
TEST_F(SimCardTest, ReadTimesOutAfterTheTimeAsked) {
    openCard();
    CardFrame::Bytes buffer{};
    for (const int ms : {0, 80}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(hid_read_timeout(device_, buffer.data(), buffer.size(), ms), 0);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(ms));
        EXPECT_LT(waited, std::chrono::milliseconds(ms) + 2s) << "a generous bound for loaded machines";
    }
}

// Two frames queue two replies; a 2-byte read takes the whole first reply and drops its other 62
// bytes, so the next read gets the second reply (0x0B), never the rest of the first.
TEST_F(SimCardTest, ShortReadTakesTheWholeReply) {
    openCard();
    send(CardFrame::handshake(kAddress));
    send(CardFrame::initial(kAddress));
    std::uint8_t head[2] = {};
    EXPECT_EQ(hid_read_timeout(device_, head, sizeof head, 100), 2);
    EXPECT_EQ(head[1], 0x01);
    std::uint8_t big[100] = {};
    // A buffer bigger than a reply still gets exactly 64 bytes.
    EXPECT_EQ(hid_read_timeout(device_, big, sizeof big, 100), 64);
    EXPECT_EQ(big[1], 0x0B);
}

// A timeout of -1 blocks until a reply arrives, so the reader may only be woken by the write made
// after it is waiting.
TEST_F(SimCardTest, ABlockedReadIsWokenByTheReplyToAWriteFromAnotherThread) {
    openCard();
    hid_device* writer = openAnother();
    std::atomic<int> result{0};
    CardFrame::Bytes buffer{};
    const int readsBefore = card().readCalls();
    // The test waits on readCalls rising so the write can only come once the read is already
    // inside the card.
    std::thread reader([&] { result = hid_read_timeout(device_, buffer.data(), buffer.size(), -1); });
    // The read waits on the card before the reply that wakes it exists.
    while (card().readCalls() == readsBefore)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(result, 0) << "nothing to read yet";
    // The write goes through its own handle on its own thread; the reply it causes must reach the
    // reader blocked on device_.
    std::thread([&] { write(writer, CardFrame::handshake(kAddress)); }).join();
    reader.join();
    EXPECT_EQ(result, 64);
    EXPECT_EQ(buffer[1], 0x01);
}

// As with hidraw, every handle gets its own copy of each reply, and closing one handle takes
// only its own unread replies.
TEST_F(SimCardTest, EachHandleGetsEveryReply) {
    openCard();
    hid_device* other = openAnother();
    write(other, CardFrame::handshake(kAddress));
    write(other, CardFrame::initial(kAddress));
    CardFrame::Bytes buffer{};
    ASSERT_EQ(hid_read_timeout(other, buffer.data(), buffer.size(), 300), 64);
    EXPECT_EQ(buffer[1], 0x01);
    hid_close(other);
    // other is already closed here, so it is dropped from others_ to keep TearDown from closing it
    // a second time.
    others_.clear();
    EXPECT_TRUE(card().isOpen());
    // device_ still holds both replies, so closing other took only other's copies.
    EXPECT_EQ(replyCodes(), (std::vector<int>{0x01, 0x0B}));
    EXPECT_EQ(card().openCount(), 2);
    EXPECT_EQ(card().closeCount(), 1);
}

// hidapi keeps per-device state that two threads inside one device corrupt; the card catches it.
TEST_F(SimCardTest, TwoThreadsInsideOneHandleAreCaught) {
    auto config = cardConfig();
    config.concurrentCallsFatal = false;
    // concurrentCallsFatal is off so an overlap is only counted, and the test can read the count
    // afterwards.
    openCard(config);
    hid_device* writer = openAnother();
    // A read blocks on device_ for up to 5 s while a handshake goes through writeThrough; the
    // handshake's reply ends the read, so the write always overlaps a call in progress.
    const auto blockedRead = [&](hid_device* writeThrough) {
        const int readsBefore = card().readCalls();
        CardFrame::Bytes buffer{};
        std::thread reader([&] { hid_read_timeout(device_, buffer.data(), buffer.size(), 5000); });
        while (card().readCalls() == readsBefore)
            std::this_thread::sleep_for(1ms);
        write(writeThrough, CardFrame::handshake(kAddress)); // its reply ends the read
        reader.join();
    };
    blockedRead(writer);
    EXPECT_EQ(card().concurrentCalls(), 0) << "a write on another handle is allowed";
    // Writing through device_ itself while its read is blocked puts two threads inside one handle.
    blockedRead(device_);
    EXPECT_EQ(card().concurrentCalls(), 1);
    send(CardFrame::initial(kAddress));
    EXPECT_EQ(card().concurrentCalls(), 1) << "one thread after another is allowed";
}

TEST_F(SimCardTest, RepliesNotReadAreGoneAfterClose) {
    openCard();
    send(CardFrame::handshake(kAddress));
    hid_close(device_);
    device_ = hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, nullptr);
    ASSERT_NE(device_, nullptr);
    EXPECT_FALSE(reply(50));
}

// 500 blocks go out on one handle while another thread counts block acknowledgements (0x09) on
// device_; the reader stops at 500 or after 1 s of silence.
TEST_F(SimCardTest, AWriterAndAReaderOnTheirOwnHandlesLoseNothing) {
    openCard();
    hid_device* writer = openAnother();
    constexpr int kFrames = 500;
    std::vector<std::uint8_t> stream(kFrames * CardFrame::kBlockPayload);
    // Stream bytes are the index modulo 256, so a block lost or put in the wrong place changes the
    // program.
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<std::uint8_t>(i);
    std::atomic<int> acks{0};
    std::thread reader([&] {
        CardFrame::Bytes buffer{};
        while (acks < kFrames) {
            const int n = hid_read_timeout(device_, buffer.data(), buffer.size(), 1000);
            if (n <= 0)
                return;
            if (buffer[1] == 0x09)
                ++acks;
        }
    });
    for (int i = 0; i < kFrames; ++i)
        write(writer, CardFrame::block(kAddress, stream, static_cast<std::uint16_t>(i), kFrames));
    reader.join();
    EXPECT_EQ(acks, kFrames);
    EXPECT_EQ(card().lastProgram(), stream);
}
