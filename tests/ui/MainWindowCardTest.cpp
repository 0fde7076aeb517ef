// The main window as the host of the card commands, against the simulated card in this process.
#include "CardAtAddressOne.h"
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"
#include "SimulatedCardConfig.h"
#include "commands/EditorCommandMachine.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/MainMenu.h"
#include "ui/window/MainWindow.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/screen/ScreenParaDialog.h"
#include "ui/window/StatusLine.h"
#include "ui/window/StatusPane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

bool idle(const MainWindow& w) {
    return !w.commands().isRunning() && w.toolBar()->isEnabled();
}

// Block 3's first answer comes `ms` late; its resend is answered at once, and the send waits for
// the late answer too. So a send stays in the middle for seconds, however loaded the machine.
SimulatedCardConfig stallingAtBlock3(int ms) {
    SimulatedCardConfig config = cardAt1();
    config.faults.push_back({SimulatedFault::Action::Late, 0x08, 3, 1, ms});
    return config;
}

} // namespace

TEST(MainWindowCard, SendShowsProgressAndNamesAnItemThatLightsNothing) {
    SimulatedCard::instance().reset(cardAt1());
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);

    // Nothing to send: only the message.
    w->action(Command::Send)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), w->texts().message(StatusMessage::NothingToSend));
    EXPECT_EQ(SimulatedCard::instance().openCount(), 0);

    // A text item without any text compiles to a dark page.
    w->action(Command::AddText)->trigger();
    w->action(Command::Send)->trigger();
    EXPECT_FALSE(w->toolBar()->isEnabled()) << "the toolbar waits for the command's end";
    EXPECT_EQ(w->statusLine()->statusText(), w->texts().message(StatusMessage::Sending));
    ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 10s));
    EXPECT_EQ(w->commands().state().status, CommandStatus::ProgramSent);
    EXPECT_FALSE(SimulatedCard::instance().lastProgram().empty());
    const QProgressBar* progress = w->statusLine()->progressBar();
    EXPECT_EQ(progress->value(), progress->maximum());
    const QString status = w->statusLine()->statusText();
    EXPECT_TRUE(status.contains(w->texts().message(StatusMessage::ProgramSent).trimmed()));
    EXPECT_TRUE(status.contains(w->program().items().front().name)) << status.toStdString();

    // The next command starts with an empty bar: the last transfer's says nothing of it.
    w->action(Command::CheckTime)->trigger();
    EXPECT_EQ(progress->value(), 0);
    EXPECT_NE(progress->maximum(), progress->value());
    ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 10s));
}

// A send that fails halfway says how many blocks the sign got and that its old program may be
// gone; a card that opens and stays silent is not a card that is not there.
TEST(MainWindowCard, AFailedSendSaysHowFarItGot) {
    SimulatedCardConfig config = cardAt1();
    config.faults = parseSimulatedFaults("drop:block:3").value();
    SimulatedCard::instance().reset(config);
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    for (int i = 0; i < 3; ++i) // 8 blocks
        w->action(Command::AddTime)->trigger();
    w->action(Command::Send)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 10s));
    EXPECT_EQ(w->statusLine()->statusText(), w->texts().message(StatusMessage::NoReply));
    const QString causes = w->statusLine()->statusPane()->toolTip();
    EXPECT_TRUE(causes.contains(QStringLiteral("the sign got 3 of the 8 blocks"))) << causes.toStdString();
    EXPECT_TRUE(causes.contains(QStringLiteral("old program"))) << causes.toStdString();

    SimulatedCardConfig silent = cardAt1();
    silent.silent = true;
    SimulatedCard::instance().reset(silent);
    w->action(Command::CheckTime)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 10s));
    EXPECT_EQ(w->statusLine()->statusText(), u'\t' + w->texts().lookup(QStringLiteral("cardSilent")));
    EXPECT_TRUE(w->statusLine()->statusPane()->toolTip().contains(QStringLiteral("Detect")));
    EXPECT_FALSE(w->statusLine()->statusPane()->toolTip().contains(QStringLiteral("app.ini")));
}

TEST(MainWindowCard, SearchReplyMovesThePreviewAndRewritesTheConnection) {
    SimulatedCardConfig config = cardAt1();
    config.para.height = 12;
    config.para.width = 288;
    config.para.addr = 1;
    SimulatedCard::instance().reset(config);
    WindowFolder folder(kCardAt1 + QStringLiteral("color=#00FF00\n"));
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    ASSERT_EQ(w->settings().color, 0x00FF00u);

    w->action(Command::SearchScreen)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 10s));
    EXPECT_EQ(w->commands().state().status, CommandStatus::ScreenFound);
    EXPECT_EQ(w->preview()->picture().size(), QSize(288, 12));
    EXPECT_EQ(w->statusLine()->connectionText(), QStringLiteral("\tUSB,1,12*288"));
    EXPECT_EQ(w->settings().color, 0x0000FFu) << "a found screen starts in red";
}

TEST(MainWindowCard, ACardThatIsNotThereEndsWithItsMessageAndTheToolbarBack) {
    SimulatedCardConfig config = cardAt1();
    config.present = false;
    SimulatedCard::instance().reset(config);
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::CheckTime)->trigger();
    EXPECT_TRUE(runEventsUntil([&] { return idle(*w); }, 5s));
    EXPECT_EQ(w->statusLine()->statusText(), w->texts().message(StatusMessage::LinkFailed));
}

// Closing in the middle of a transfer ends it, closes the link and still writes everything.
TEST(MainWindowCard, CloseDuringATransferEndsItAndLosesNothing) {
    SimulatedCard::instance().reset(stallingAtBlock3(4000));
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    {
        auto w = folder.openWindow(files);
        for (int i = 0; i < 3; ++i)
            w->action(Command::AddTime)->trigger();
        w->action(Command::Send)->trigger();
        ASSERT_TRUE(runEventsUntil([&] { return w->commands().state().blockIndex >= 1; }, 10s));
        ASSERT_TRUE(w->commands().isRunning());
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(w->commands().isRunning());
        EXPECT_EQ(w->commands().state().status, CommandStatus::Stopped);
    }
    EXPECT_TRUE(runEventsUntil([] { return !SimulatedCard::instance().isOpen(); }, 5s));
    ProgramList reread;
    ASSERT_TRUE(loadProgram(folder.file("user/Default.xml"), reread));
    EXPECT_EQ(reread.itemCount(), 3);
}

// Two signs: the connection pane's menu chooses the second, its commands reach that card only,
// and the choice is kept for the next start, by serial number.
TEST(MainWindowCard, ConnectionPaneChoosesTheSecondCardAndKeepsIt) {
    SimulatedCardConfig first = cardAt1();
    first.serial = "A1";
    SimulatedCardConfig second = cardAt1();
    second.serial = "B2";
    SimulatedCard::card(1).reset(first);
    SimulatedCard::card(2).reset(second);
    SimulatedCard::plug(2);
    struct Unplug {
        ~Unplug() {
            SimulatedCard::plug(1);
            SimulatedCard::card(2).reset();
        }
    } unplug;

    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    {
        auto w = folder.openWindow(files);
        const QString before = w->statusLine()->connectionText();
        // A click on the pane opens the menu.
        QLabel* pane = w->statusLine()->connectionPane();
        QTest::mouseClick(pane, Qt::LeftButton);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr);
        popup->close();

        std::unique_ptr<QMenu> menu(w->statusLine()->cardMenu());
        ASSERT_NE(menu, nullptr) << "two cards and no menu to choose";
        QAction* secondCard = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->text().contains(QStringLiteral("simulated-card-2")))
                secondCard = a;
        }
        ASSERT_NE(secondCard, nullptr);
        secondCard->trigger();
        EXPECT_EQ(w->statusLine()->connectionText(), before + QStringLiteral(" @B2"));

        w->action(Command::CheckTime)->trigger();
        ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 10s));
        EXPECT_EQ(w->commands().state().status, CommandStatus::TimeSet);
        EXPECT_TRUE(SimulatedCard::card(2).clockSet().has_value());
        EXPECT_FALSE(SimulatedCard::card(1).clockSet().has_value());
        EXPECT_TRUE(w->close());
    }
    EXPECT_TRUE(readTextFile(folder.file("app.ini")).contains("cardDevice=serial:B2"));

    // The next start opens the same card and says so.
    SimulatedCard::card(2).reset(second);
    auto again = folder.openWindow(files);
    EXPECT_TRUE(again->statusLine()->connectionText().endsWith(QStringLiteral(" @B2")));
    again->action(Command::CheckTime)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return idle(*again); }, 10s));
    EXPECT_TRUE(SimulatedCard::card(2).clockSet().has_value());
    EXPECT_FALSE(SimulatedCard::card(1).clockSet().has_value());
}

// One card and nothing chosen: nothing to choose between, so no menu.
TEST(MainWindowCard, OneCardOpensNoMenu) {
    SimulatedCard::instance().reset(cardAt1());
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    EXPECT_EQ(w->statusLine()->cardMenu(), nullptr);
}

// A picture that is missing or not a picture stops Send, from the toolbar and the Tool menu, before
// the card is opened; the message names the item and its file, as dravikctl's does.
TEST(MainWindowCard, SendRefusesAnItemWhosePictureCannotBeDrawnNamingIt) {
    struct Case {
        const char* file;
        const char* bytes; // null: no such file
        const char* why;
    };
    for (const Case& c :
         {Case{"gone.bmp", nullptr, "no such file"}, Case{"notes.bmp", "shopping list", "not a picture"}}) {
        SimulatedCard::instance().reset(cardAt1());
        WindowFolder folder(kCardAt1);
        const QString picture = folder.file(QString::fromLatin1(c.file));
        if (c.bytes) {
            ASSERT_TRUE(writeTextFile(picture, c.bytes));
        }
        ScriptedFileChooser files;
        files.answers.push_back(picture);
        auto w = folder.openWindow(files);
        w->action(Command::AddImage)->trigger();
        ASSERT_EQ(w->program().itemCount(), 1) << c.file;
        for (const Command send : {Command::Send, Command::SendMenu}) {
            w->action(send)->trigger();
            const QString status = w->statusLine()->statusText();
            EXPECT_TRUE(status.contains(QStringLiteral("\"%1\"").arg(w->program().items().front().name)))
                << status.toStdString();
            EXPECT_TRUE(status.contains(picture + QStringLiteral(": ") + QLatin1String(c.why)))
                << status.toStdString();
            EXPECT_EQ(SimulatedCard::instance().openCount(), 0) << c.file;
            EXPECT_TRUE(idle(*w));
        }
    }
}

// A slow send reads the host address for every block: the host address and the rest of the
// screen window wait for its end. The Tool menu's Send fired meanwhile (a shortcut) is refused
// with a message and leaves the send and its report of items that light nothing alone.
TEST(MainWindowCard, DuringASendTheHostAddressWaitsAndTheToolMenuIsRefused) {
    SimulatedCard::instance().reset(stallingAtBlock3(2500));
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    ScreenParaDialog* screen = w->screenDialog();
    screen->showFromMenu();
    screen->codeBox()->setText(w->settings().accessCode);
    ASSERT_TRUE(screen->hostAddrList()->isEnabled());
    const auto toolEntriesEnabled = [&] {
        int enabled = 0;
        for (const QAction* entry : w->mainMenu()->toolMenu()->actions())
            enabled += entry->isEnabled();
        return enabled;
    };
    const int toolEntries = static_cast<int>(w->mainMenu()->toolMenu()->actions().size());
    ASSERT_EQ(toolEntriesEnabled(), toolEntries);

    w->action(Command::AddText)->trigger(); // no text: a dark page, named at the end
    for (int i = 0; i < 3; ++i)
        w->action(Command::AddTime)->trigger();
    w->action(Command::Send)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return w->commands().state().blockIndex >= 1; }, 10s));
    EXPECT_FALSE(screen->hostAddrList()->isEnabled());
    EXPECT_FALSE(screen->button(ScreenParaDialog::Apply)->isEnabled());
    EXPECT_EQ(toolEntriesEnabled(), toolEntries) << "the Tool menu answers, and says why it cannot run";
    QTest::keyClick(screen->hostAddrList(), Qt::Key_Down);
    w->action(Command::SendMenu)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), u'\t' + w->texts().lookup(QStringLiteral("busy")));
    EXPECT_EQ(w->settings().screenPara.hostAddr, 1);

    ASSERT_TRUE(runEventsUntil([&] { return idle(*w); }, 20s));
    EXPECT_EQ(w->commands().state().status, CommandStatus::ProgramSent);
    const QString status = w->statusLine()->statusText();
    EXPECT_TRUE(status.contains(w->program().items().front().name)) << status.toStdString();
    EXPECT_TRUE(screen->hostAddrList()->isEnabled());
    EXPECT_EQ(toolEntriesEnabled(), toolEntries);
}
