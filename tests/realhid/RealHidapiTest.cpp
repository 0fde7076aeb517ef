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
    const CardLink::Registration as(link, target);
    EXPECT_FALSE(link.open(as));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.openFailure(), CardOpenFailure::NotFound);
    link.requestClose(); // nothing to close: must not wedge the link
    EXPECT_FALSE(link.open(as));
    EXPECT_FALSE(link.isOpen());
}
