#include "link/CardCrc.h"
#include "link/CardFrame.h"

#include <gtest/gtest.h>

TEST(CardFrame, HandshakeForAddressZeroEndsWithKnownCrc) {
    const auto f = CardFrame::handshake(0);
    EXPECT_EQ(f.bytes()[62], 0x00);
    EXPECT_EQ(f.bytes()[63], 0x97);
}
