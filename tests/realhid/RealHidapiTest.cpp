#include "link/CardReplyTarget.h"
#include "link/HidLink.h"

#include <gtest/gtest.h>

namespace {
struct NullTarget : CardReplyTarget {
    void cardReply(const CardReply&) override {}
};
} // namespace

// Linked against the real hidapi: with no sign on the bus the open fails cleanly.
TEST(RealHidapi, OpenWithoutACardFailsAndLeavesTheLinkClosed) {
    HidLink link;
    NullTarget target;
    EXPECT_FALSE(link.open(&target));
    EXPECT_FALSE(link.isOpen());
    link.requestClose(); // nothing to close: must not wedge the link
    EXPECT_FALSE(link.open(&target));
    EXPECT_FALSE(link.isOpen());
}
