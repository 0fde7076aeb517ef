#include "SimCardFixture.h"

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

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

TEST_F(SimCardTest, ShortReadTakesTheWholeReply) {
    openCard();
    send(CardFrame::handshake(kAddress));
    send(CardFrame::initial(kAddress));
    std::uint8_t head[2] = {};
    EXPECT_EQ(hid_read_timeout(device_, head, sizeof head, 100), 2);
    EXPECT_EQ(head[1], 0x01);
    std::uint8_t big[100] = {};
    EXPECT_EQ(hid_read_timeout(device_, big, sizeof big, 100), 64);
    EXPECT_EQ(big[1], 0x0B);
}

TEST_F(SimCardTest, ABlockedReadIsWokenByTheReplyToAWriteFromAnotherThread) {
    openCard();
    std::atomic<int> result{0};
    CardFrame::Bytes buffer{};
    std::thread reader([&] { result = hid_read_timeout(device_, buffer.data(), buffer.size(), -1); });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(result, 0) << "nothing to read yet";
    std::thread writer([&] { send(CardFrame::handshake(kAddress)); });
    writer.join();
    reader.join();
    EXPECT_EQ(result, 64);
    EXPECT_EQ(buffer[1], 0x01);
}

TEST_F(SimCardTest, CloseWakesAWaitingRead) {
    openCard();
    std::atomic<int> result{0};
    CardFrame::Bytes buffer{};
    hid_device* device = device_;
    std::thread reader([&] { result = hid_read_timeout(device, buffer.data(), buffer.size(), 10'000); });
    std::this_thread::sleep_for(50ms);
    const auto closed = std::chrono::steady_clock::now();
    hid_close(device_);
    device_ = nullptr;
    reader.join();
    EXPECT_EQ(result, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - closed, 5s) << "the read did not sit out its time-out";
}

TEST_F(SimCardTest, RepliesNotReadAreGoneAfterClose) {
    openCard();
    send(CardFrame::handshake(kAddress));
    hid_close(device_);
    device_ = hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, nullptr);
    ASSERT_NE(device_, nullptr);
    EXPECT_FALSE(reply(50));
}

TEST_F(SimCardTest, ConcurrentWriterAndReaderLoseNothing) {
    openCard();
    constexpr int kFrames = 500;
    std::vector<std::uint8_t> stream(kFrames * CardFrame::kBlockPayload);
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
        send(CardFrame::block(kAddress, stream, static_cast<std::uint16_t>(i), kFrames));
    reader.join();
    EXPECT_EQ(acks, kFrames);
    EXPECT_EQ(card().lastProgram(), stream);
}
