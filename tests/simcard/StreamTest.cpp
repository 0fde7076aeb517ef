#include "SimCardFixture.h"

#include <numeric>

namespace {

std::vector<std::uint8_t> streamOf(std::size_t size) {
    std::vector<std::uint8_t> s(size);
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<std::uint8_t>(i * 7 + 1); // never a run of zeros, so lost bytes show
    return s;
}

} // namespace

TEST_F(SimCardTest, ReassemblesStreamsOfEveryShape) {
    struct Case {
        std::size_t size;
        std::vector<int> order; // block indexes in sending order; empty: 0, 1, 2, ...
    };
    const Case cases[] = {
        {0, {}},                   // one frame, index 0 of count 0
        {54, {}},                  // one full block
        {108, {}},                 // two full blocks
        {109, {}},                 // a last block of one byte
        {300, {0, 5, 3, 1, 4, 2}}, // out of order after the first
        {120, {0, 1, 1, 2, 2}},    // resends change nothing
    };
    openCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes");
        const auto stream = streamOf(c.size);
        const auto count = static_cast<std::uint16_t>(CardFrame::blockCount(c.size));
        std::vector<int> order = c.order;
        if (order.empty()) {
            order.resize(std::max<std::size_t>(count, 1));
            std::iota(order.begin(), order.end(), 0);
        }
        for (const int index : order) {
            send(CardFrame::block(kAddress, stream, static_cast<std::uint16_t>(index), count));
            const auto ack = reply();
            ASSERT_TRUE(ack);
            EXPECT_EQ((*ack)[1], 0x09);
        }
        EXPECT_EQ(card().lastProgram(), stream);
    }
}

TEST_F(SimCardTest, OnlyACompleteStreamBecomesTheProgram) {
    openCard();
    const auto first = streamOf(100);
    send(CardFrame::block(kAddress, first, 0, 2));
    send(CardFrame::block(kAddress, first, 1, 2));
    ASSERT_EQ(card().lastProgram(), first);

    // A new stream begins at index 0; until it is whole the old program stays.
    const auto second = streamOf(170);
    send(CardFrame::block(kAddress, second, 0, 4));
    send(CardFrame::block(kAddress, second, 1, 4));
    send(CardFrame::block(kAddress, second, 3, 4));
    EXPECT_EQ(card().lastProgram(), first);

    // A block of another count belongs to another stream and cannot complete this one.
    const auto third = streamOf(250);
    send(CardFrame::block(kAddress, third, 2, 5));
    EXPECT_EQ(card().lastProgram(), first);
    send(CardFrame::block(kAddress, second, 2, 4));
    EXPECT_EQ(card().lastProgram(), first) << "blocks 0, 1, 3 went with the old stream";
}

TEST_F(SimCardTest, BroadcastBlocksAreStoredWithoutAcknowledgement) {
    openCard();
    const auto stream = streamOf(130);
    for (std::uint16_t i = 0; i < 3; ++i)
        send(CardFrame::block(CardFrame::kBroadcastAddress, stream, i, 3));
    EXPECT_FALSE(reply(100));
    EXPECT_EQ(card().lastProgram(), stream);
}
