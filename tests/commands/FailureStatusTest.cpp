#include "CommandFixture.h"

#include "commands/FailureHints.h"

#include <cerrno>

// How a command's end reaches the window: a success fades, a failure stays and names its likely
// cause, as far as the link and the card let it be known.
using FailureStatusTest = CommandFixture;

// The editor points to its own windows and commands, dravikctl to app.ini and its own commands.
TEST_F(FailureStatusTest, AFailedCommandStaysAndNamesTheCauseThatApplies) {
    host.iniPath = QStringLiteral("/home/me/.local/share/dravik/app.ini");
    const QString silent = u'\t' + texts.lookup(QStringLiteral("cardSilent"));
    struct Case {
        const char* name;
        std::function<void(SimulatedCardConfig&)> card;
        std::uint8_t port;
        std::uint8_t hostAddr;
        QString message;
        const char* cause;       // in the editor's details
        const char* commandLine; // in dravikctl's
        const char* otherCause;  // never in the editor's
    };
    const Case cases[] = {
        {"no card", [](auto& c) { c.present = false; }, 21, kCardAddress, message(5), "lsusb", "lsusb",
         "udevadm"},
        {"no access", [](auto& c) { c.openError = EACCES; }, 21, kCardAddress, message(5), "plugdev",
         "plugdev", "lsusb"},
        {"held", [](auto& c) { c.openError = EBUSY; }, 21, kCardAddress, message(5), "another program",
         "another program", "plugdev"},
        {"not USB", [](auto&) {}, 3, kCardAddress, message(5), "USB as the port in Screen settings",
         "port=21 in /home/me/.local", "app.ini"},
        {"opened, but silent", [](auto& c) { c.silent = true; }, 21, kCardAddress, silent,
         "in Screen settings choose the card's own address", "hostAddr in /home/me/.local", "8888:0006"},
        {"search through 255", [](auto&) {}, 21, 255, message(18), "host address in Screen settings",
         "hostAddr in /home/me/.local", "app.ini"},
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
        EXPECT_EQ(end.text, c.message);
        EXPECT_EQ(end.kind, StatusKind::Failed);
        const QString details = end.details.join(u'\n');
        EXPECT_TRUE(details.contains(QLatin1String(c.cause))) << details.toStdString();
        EXPECT_FALSE(details.contains(QLatin1String(c.otherCause))) << details.toStdString();
        EXPECT_TRUE(host.controlsEnabled);
        const QString ctl = FailureHints::explain(host.ends.back(), screen, host.iniPath, texts,
                                                  FailureHints::Audience::CommandLine)
                                .join(u'\n');
        EXPECT_TRUE(ctl.contains(QLatin1String(c.commandLine))) << ctl.toStdString();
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

// The screen window's exchange ends the same way, with the same causes.
TEST_F(FailureStatusTest, ThePanelsExchangeSaysWhyItFailed) {
    exchange.sendPara(lists);
    runFor(10);
    EXPECT_EQ(lastPanelStatus(), message(17));
    EXPECT_EQ(panel.statuses.back().kind, StatusKind::Done);

    SimulatedCardConfig held = cardWith(16, 64);
    held.openError = EBUSY;
    setCard(held);
    exchange.getPara();
    EXPECT_EQ(lastPanelStatus(), message(5));
    EXPECT_EQ(panel.statuses.back().kind, StatusKind::Failed);
    EXPECT_TRUE(panel.statuses.back().details.join(u' ').contains(QStringLiteral("another program")));
    EXPECT_TRUE(panel.controlsEnabled);
    EXPECT_EQ(panelTimers.nextDue(), -1);
}
