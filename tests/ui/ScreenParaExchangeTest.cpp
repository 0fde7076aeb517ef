// Get para and Send para from the screen set-up window, against the simulated card in this process.
#include "ScreenDialogFixture.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"
#include "commands/EditorCommandMachine.h"
#include "commands/ParameterExchange.h"
#include "link/HidLink.h"
#include "ui/screen/ScreenChoicePanel.h"
#include "ui/window/StatusLine.h"
#include "ui/window/StatusPane.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Field = ScreenChoicePanel::Field;

namespace {

// Settings for these tests: host address 1, USB port, height index 2, width index 1, rgb 2, bat 1,
// and a buffer size of 300.
const QString kCardAt1 = englishIni(QStringLiteral("hostAddr=1\nport=21\nyIndex=2\nxIndex=1\nrgb=2\nbat=1\n"
                                                   "max_buffer_size=300\n"));

// A simulated card answering at address 1, with the other fields left as the config gives them.
SimulatedCardConfig cardAt1() {
    SimulatedCardConfig config;
    config.para.addr = 1;
    return config;
}

// The status text the window uses for m in its current language.
QString message(const ScreenDialogFixture& f, StatusMessage m) {
    return f.window->texts().message(m);
}

// True once the dialog's exchange has stopped running, whatever its result.
bool exchangeOver(const ScreenDialogFixture& f) {
    return !f.dialog->exchange().isRunning();
}

} // namespace

// A screen reader hears the status of the screen window: the pane is named by the text it shows,
// and described by its causes when it failed.
TEST(ScreenParaExchange, TheStatusIsHeardWholeWithItsCauses) {
    SimulatedCardConfig config = cardAt1();
    // A 30 ms reply delay keeps the exchange running long enough to hear the reading message.
    config.replyDelayMs = 30;
    SimulatedCard::instance().reset(config);
    ScreenDialogFixture f(kCardAt1);
    f.type(QStringLiteral("888"));
    StatusPane* pane = f.dialog->statusPane();
    // The interface a screen reader would query for the dialog's status pane.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(pane);
    ASSERT_NE(heard, nullptr);

    f.click(ScreenParaDialog::GetPara);
    // Checked straight after the click, before any events run.
    EXPECT_EQ(heard->text(QAccessible::Name), message(f, StatusMessage::ReadingParameters).trimmed());
    ASSERT_TRUE(runEventsUntil([&] { return exchangeOver(f); }, 5s));
    EXPECT_EQ(heard->text(QAccessible::Name), message(f, StatusMessage::ParametersRead).trimmed());
    EXPECT_EQ(heard->text(QAccessible::Description), pane->accessibleDescription());
    EXPECT_FALSE(heard->text(QAccessible::Description).isEmpty()) << "what the pane is";

    // A failure is heard with its cause.
    SimulatedCardConfig absent = cardAt1();
    absent.present = false;
    SimulatedCard::instance().reset(absent);
    // Once the link has closed, the next exchange finds it free.
    ASSERT_TRUE(runEventsUntil([] { return !HidLink::shared()->isOpen(); }, 5s));
    f.click(ScreenParaDialog::GetPara);
    // The link failure is already heard right after the click, with no events run.
    EXPECT_EQ(heard->text(QAccessible::Name), message(f, StatusMessage::LinkFailed).trimmed());
    EXPECT_TRUE(heard->text(QAccessible::Description).contains(QStringLiteral("lsusb")))
        << heard->text(QAccessible::Description).toStdString();
    // 2.5 s is longer than the two seconds after which a successful result is cleared, so the
    // failure must still be there.
    runEventsFor(2500ms);
    EXPECT_EQ(f.dialog->statusText(), message(f, StatusMessage::LinkFailed)) << "a failure stays";
    // A plain click on the saved list's viewport is enough to clear it.
    QTest::mouseClick(f.dialog->savedList()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(f.dialog->statusText().isEmpty()) << "a click in the window clears it";
}

TEST(ScreenParaExchange, GetParaFillsTheListsFromTheCard) {
    SimulatedCardConfig config = cardAt1();
    // Height 14 and width 70 are meant to become indices 1 and 2 of the lists, and bat 0 to become
    // "Hide".
    config.para = ParaBlock{
        .addr = 1, .height = 14, .width = 70, .rgb = 1, .oe = 1, .polarity = 1, .bright = 1, .bat = 0};
    config.replyDelayMs = 30;
    SimulatedCard::instance().reset(config);
    ScreenDialogFixture f(kCardAt1);
    f.type(QStringLiteral("888"));
    // Kept so the settings can be shown unchanged after the read.
    const ScreenPara before = f.window->settings().screenPara;

    f.click(ScreenParaDialog::GetPara);
    EXPECT_EQ(f.dialog->statusText(), message(f, StatusMessage::ReadingParameters));
    EXPECT_TRUE(f.lockableDisabled()) << "nothing can be changed or started while the card is asked";
    ASSERT_TRUE(runEventsUntil([&] { return exchangeOver(f); }, 5s));

    EXPECT_EQ(f.dialog->statusText(), message(f, StatusMessage::ParametersRead));
    EXPECT_TRUE(f.lockableEnabled());
    // Port stays at the settings' 21, since the block carries none; addr 1, height 14 (index 1)
    // and width 70 (index 2 of 42, 56 and 70) come from the card.
    EXPECT_EQ(f.choices(), (std::array<int, 9>{21, 1, 1, 2, 1, 1, 1, 1, 0}));
    EXPECT_EQ(f.list(Field::Width)->currentText(), QStringLiteral("70"));
    EXPECT_EQ(f.window->settings().screenPara, before) << "the card's values wait for Apply";
    // The card ends up closed once the exchange is over.
    EXPECT_TRUE(runEventsUntil([] { return !SimulatedCard::instance().isOpen(); }, 5s));
}

TEST(ScreenParaExchange, SendParaWritesTheBlockTheListsShow) {
    SimulatedCard::instance().reset(cardAt1());
    ScreenDialogFixture f(kCardAt1);
    f.type(QStringLiteral("888"));
    // Addr 7, height index 0 (12) and width index 0 (36, three times 12), with rgb 0 and the rest
    // as listed.
    const std::array<int, 9> chosen = {21, 7, 0, 0, 0, 1, 1, 1, 0};
    // Every list is set directly, so nothing from the settings or a saved row is sent.
    for (int field = 0; field < 9; ++field)
        f.list(field)->setCurrentIndex(chosen[field]);

    f.click(ScreenParaDialog::SendPara);
    EXPECT_EQ(f.dialog->statusText(), message(f, StatusMessage::SendingParameters));
    ASSERT_TRUE(runEventsUntil([&] { return exchangeOver(f); }, 5s));

    EXPECT_EQ(f.dialog->statusText(), message(f, StatusMessage::ParametersSent));
    EXPECT_TRUE(f.lockableEnabled());
    const ParaBlock sent = SimulatedCard::instance().para();
    EXPECT_EQ(sent.addr, 7);
    EXPECT_EQ(sent.height, 12);
    EXPECT_EQ(sent.width, 36);
    EXPECT_EQ(sent.rgb, 0);
    EXPECT_EQ(sent.oe, 1);
    EXPECT_EQ(sent.polarity, 1);
    EXPECT_EQ(sent.bright, 1);
    EXPECT_EQ(sent.bat, 0);
    // Only the low byte of max_buffer_size is sent: 300 & 0xFF is 44.
    EXPECT_EQ(sent.maxBuffer, 300 & 0xFF);
    // kCardAt1 sets no addr, so the settings keep 0 while the card now holds 7.
    EXPECT_EQ(f.window->settings().screenPara.addr, 0) << "sending is no Apply";
    // The status pane is emptied two seconds after the end, unless another exchange begins.
    EXPECT_TRUE(f.dialog->statusFades());
    EXPECT_TRUE(runEventsUntil([&] { return f.dialog->statusText().isEmpty(); }, 5s));
    // A second Send, then a Get at once: the clear left pending by the Send's end must not wipe
    // the Get's reading message.
    f.click(ScreenParaDialog::SendPara);
    ASSERT_TRUE(runEventsUntil([&] { return exchangeOver(f); }, 5s));
    f.click(ScreenParaDialog::GetPara);
    EXPECT_FALSE(f.dialog->statusFades()) << "the last end would clear this exchange's message";
    EXPECT_EQ(f.dialog->statusText(), message(f, StatusMessage::ReadingParameters));
    ASSERT_TRUE(runEventsUntil([&] { return exchangeOver(f); }, 5s));
}

TEST(ScreenParaExchange, ACardThatDoesNotAnswerEndsWithItsMessageAndUnlockedControls) {
    // Each case pairs a faulty card with the button that starts the exchange and the status
    // expected at its end.
    const struct {
        const char* what;
        SimulatedCardConfig config;
        ScreenParaDialog::Button button;
        StatusMessage message; // or, for a card that opened and stayed silent, its own text
    } cases[] = {
        {"silent",
         [] {
             auto c = cardAt1();
             c.silent = true;
             return c;
         }(),
         ScreenParaDialog::GetPara, StatusMessage::LinkFailed},
        {"absent",
         [] {
             auto c = cardAt1();
             c.present = false;
             return c;
         }(),
         ScreenParaDialog::SendPara, StatusMessage::LinkFailed},
        {"handshake only",
         [] {
             auto c = cardAt1();
             // The card's faults list gets one Drop entry, for the case named "handshake only".
             c.faults.push_back({SimulatedFault::Action::Drop, 0x06, -1, 0, 0});
             return c;
         }(),
         ScreenParaDialog::SendPara, StatusMessage::NoReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedCard::instance().reset(c.config);
        ScreenDialogFixture f(kCardAt1);
        f.type(QStringLiteral("888"));
        f.click(c.button);
        ASSERT_TRUE(runEventsUntil([&] { return exchangeOver(f); }, 5s));
        // A silent card ends with its own text, a tab and the cardSilent lookup, so its message
        // field is not used.
        const bool silent = c.config.silent;
        EXPECT_EQ(f.dialog->statusText(), silent
                                              ? u'\t' + f.window->texts().lookup(QStringLiteral("cardSilent"))
                                              : message(f, c.message));
        // Whatever the failure, the lockable controls are enabled again once the exchange ends.
        EXPECT_TRUE(f.lockableEnabled());
        // Each case ends only after the simulated card has closed.
        EXPECT_TRUE(runEventsUntil([] { return !SimulatedCard::instance().isOpen(); }, 5s));
    }
}

// The window, or the editor, is closed while the card is still being asked: the exchange ends,
// the link closes and the main window's next command finds it free.
TEST(ScreenParaExchange, ClosingTheWindowDuringAnExchangeEndsIt) {
    const struct {
        const char* how;
        // The way the case closes the window; hidden is whether the dialog should be hidden
        // afterwards.
        void (*close)(ScreenDialogFixture&);
        bool hidden;
    } cases[] = {
        {"Escape", [](ScreenDialogFixture& f) { QTest::keyClick(f.dialog, Qt::Key_Escape); }, true},
        {"title bar", [](ScreenDialogFixture& f) { f.dialog->close(); }, true},
        {"editor closed", [](ScreenDialogFixture& f) { f.window->close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SimulatedCardConfig config = cardAt1();
        // A 300 ms reply delay keeps the Get para running when the close comes.
        config.replyDelayMs = 300;
        SimulatedCard::instance().reset(config);
        ScreenDialogFixture f(kCardAt1);
        f.type(QStringLiteral("888"));
        f.click(ScreenParaDialog::GetPara);
        ASSERT_TRUE(f.dialog->exchange().isRunning());
        // Closing must stop the exchange at once: it is checked without running any events.
        c.close(f);
        EXPECT_EQ(f.dialog->isVisible(), !c.hidden);
        EXPECT_FALSE(f.dialog->exchange().isRunning());
        // The ending is Stopped, not a failure or a completed read.
        EXPECT_EQ(f.dialog->exchange().state().status, CommandStatus::Stopped);
        EXPECT_TRUE(f.lockableEnabled());

        // The link must close, so that the editor's CheckTime can open it.
        ASSERT_TRUE(runEventsUntil([] { return !HidLink::shared()->isOpen(); }, 5s));
        f.window->action(Command::CheckTime)->trigger();
        ASSERT_TRUE(runEventsUntil([&] { return !f.window->commands().isRunning(); }, 5s));
        // The editor's own command then ends with TimeSet, and the card has a clock value, so the
        // link was free.
        EXPECT_EQ(f.window->commands().state().status, CommandStatus::TimeSet);
        EXPECT_TRUE(SimulatedCard::instance().clockSet().has_value());
    }
}
