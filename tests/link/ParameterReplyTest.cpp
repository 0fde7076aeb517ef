/*
 * Builds 64-byte card replies with a chosen reply code and geometry and checks that
 * ParameterReply::decode accepts only the codes 0x01, 0x05 and 0x0D among those tried, reads each
 * parameter from its fixed byte, and maps height and width to table indices, where -1 marks a size
 * outside the table.
 */
#include "link/ParameterReply.h"

#include <gtest/gtest.h>

namespace {
CardReply replyWith(std::uint8_t code, std::uint8_t height, std::uint16_t width) {
    CardReply r;
    r.count = 64;
    r.bytes[1] = code;
    r.bytes[4] = 3;
    r.bytes[5] = height;
    // The width is stored as a count of eights and a remainder, so 70 becomes bytes 8 and 6 and
    // 2047 becomes 255 and 7; bytes 4 and 8 to 12 are fixed, so every case expects the same addr,
    // rgb, oe, polarity, bright and bat.
    r.bytes[6] = static_cast<std::uint8_t>(width / 8);
    r.bytes[7] = static_cast<std::uint8_t>(width % 8);
    r.bytes[8] = 2;
    r.bytes[9] = 1;
    r.bytes[10] = 1;
    r.bytes[11] = 0;
    r.bytes[12] = 1;
    return r;
}
} // namespace

TEST(ParameterReply, ReadsTheParameterBytesOfTheThreeParameterReplies) {
    for (std::uint8_t code : {0x01, 0x05, 0x0D}) {
        const auto p = ParameterReply::decode(replyWith(code, 16, 64));
        ASSERT_TRUE(p.has_value()) << int(code);
        EXPECT_EQ(p->addr, 3);
        EXPECT_EQ(p->height, 16);
        EXPECT_EQ(p->width, 64);
        EXPECT_EQ(p->rgb, 2);
        EXPECT_EQ(p->oe, 1);
        EXPECT_EQ(p->polarity, 1);
        EXPECT_EQ(p->bright, 0);
        EXPECT_EQ(p->bat, 1);
    }
    for (std::uint8_t code : {0x00, 0x03, 0x07, 0x09, 0x0B, 0xFF})
        EXPECT_FALSE(ParameterReply::decode(replyWith(code, 16, 64)).has_value()) << int(code);
}

TEST(ParameterReply, OnlyRealGeometriesAreMeaningful) {
    const struct {
        std::uint8_t height;
        std::uint16_t width;
        int heightIndex, widthIndex;
    } cases[] = {
        {16, 64, 2, 1},   {14, 70, 1, 2},  {12, 36, 0, 0},      {12, 288, 0, 21},
        {16, 384, 2, 21}, {16, 32, 2, -1}, {16, 400, 2, -1},    {16, 65, 2, -1},
        {13, 39, -1, -1}, {0, 0, -1, -1},  {255, 2047, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.height) << "x" << c.width);
        const auto p = ParameterReply::decode(replyWith(0x0D, c.height, c.width));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->heightIndex(), c.heightIndex);
        EXPECT_EQ(p->widthIndex(), c.widthIndex);
        // A reply counts as meaningful exactly when its width has an index, so 16x32 is not
        // meaningful even though its height of 16 has index 2.
        EXPECT_EQ(p->meaningful(), c.widthIndex >= 0);
    }
}
