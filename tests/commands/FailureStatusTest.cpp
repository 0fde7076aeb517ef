#include "CommandFixture.h"

#include <cerrno>

// How a command's end reaches the window: a success fades, a failure stays and names its likely
// cause, as far as the link and the card let it be known.
using FailureStatusTest = CommandFixture;

TEST_F(FailureStatusTest, AFailedCommandStaysAndNamesTheCauseThatApplies) {
    const QString ini = QStringLiteral("/home/me/.local/share/dravik/app.ini");
    commands.setSettingsPath(ini);
    struct Case {
        const char* name;
        std::function<void(SimulatedCardConfig&)> card;
        std::uint8_t port;
        std::uint8_t hostAddr;
        int message;
        const char* cause;      // in the details
        const char* otherCause; // never in them
    };
    const Case cases[] = {
        {"no card", [](auto& c) { c.present = false; }, 21, kCardAddress, 5, "lsusb", "udevadm"},
        {"no access", [](auto& c) { c.openError = EACCES; }, 21, kCardAddress, 5, "plugdev", "lsusb"},
        {"held", [](auto& c) { c.openError = EBUSY; }, 21, kCardAddress, 5, "another program", "plugdev"},
        {"not USB", [](auto&) {}, 3, kCardAddress, 5, "port=21 in /home/me/.local", "8888:0006"},
        {"no answer", [](auto& c) { c.silent = true; }, 21, kCardAddress, 5, "address 1", "8888:0006"},
        {"search through 255", [](auto&) {}, 21, 255, 18, "host address 255", "8888:0006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCardConfig config = cardWith(16, 64);
        c.card(config);
        setCard(config);
        screen.port = c.port;
        screen.hostAddr = c.hostAddr;
        host.statuses.clear();
        commands.searchScreen();
        runFor(5000);
        ASSERT_FALSE(host.statuses.empty());
        const auto& end = host.statuses.back();
        EXPECT_EQ(end.text, message(c.message));
        EXPECT_EQ(end.kind, StatusKind::Failed);
        const QString details = end.details.join(u'\n');
        EXPECT_TRUE(details.contains(QLatin1String(c.cause))) << details.toStdString();
        EXPECT_FALSE(details.contains(QLatin1String(c.otherCause))) << details.toStdString();
        EXPECT_TRUE(host.toolbarEnabled);
    }
    // A success says so and needs no causes.
    setCard(cardWith(16, 64));
    screen.port = 21;
    screen.hostAddr = kCardAddress;
    commands.checkTime();
    runFor(10);
    EXPECT_EQ(lastStatus(), message(3));
    EXPECT_EQ(host.statuses.back().kind, StatusKind::Done);
    EXPECT_TRUE(host.statuses.back().details.isEmpty());
}

// The screen window clears a success after 2 s; a failure, with its causes, outlasts any timer.
TEST_F(FailureStatusTest, ThePanelClearsASuccessButKeepsAFailure) {
    exchange.setSettingsPath(QStringLiteral("/home/me/app.ini"));
    exchange.sendPara();
    runFor(10);
    EXPECT_EQ(panel.statuses.back(), message(17));
    EXPECT_EQ(panel.notes.back().kind, StatusKind::Done);
    runFor(2000);
    EXPECT_EQ(panel.statuses.back(), QString()) << "a success fades";

    SimulatedCardConfig held = cardWith(16, 64);
    held.openError = EBUSY;
    setCard(held);
    exchange.getPara();
    EXPECT_EQ(panel.statuses.back(), message(5));
    EXPECT_EQ(panel.notes.back().kind, StatusKind::Failed);
    EXPECT_TRUE(panel.notes.back().details.join(u' ').contains(QStringLiteral("another program")));
    EXPECT_TRUE(panel.controlsEnabled);
    runFor(5000);
    EXPECT_EQ(panel.statuses.back(), message(5)) << "a failure stays";
    EXPECT_EQ(panelTimers.nextDue(), -1);
}
