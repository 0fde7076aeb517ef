// How the editor's status line treats what went wrong: it stays until the person goes on, it
// says why, and a command that cannot run now says so.
#include "CardAtAddressOne.h"
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"
#include "commands/EditorCommandMachine.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/MainMenu.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StatusLine.h"
#include "ui/window/StatusPane.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

using namespace std::chrono_literals;

namespace {

QString message(const MainWindow& w, StatusMessage m) {
    return w.texts().message(m);
}

} // namespace

// A success gives way after its time; a failure outlasts it many times over and goes with the
// next command or a click in the window. Its causes are in the tooltip and heard.
TEST(StatusFailure, AFailureStaysUntilTheNextCommandOrAClickWhileASuccessFades) {
    SimulatedCardConfig held = cardAt1();
    held.openError = EBUSY;
    SimulatedCard::instance().reset(held);
    WindowFolder folder(kCardAt1);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    StatusLine* status = w->statusLine();
    StatusPane* pane = status->statusPane();
    status->setStatusMs(50); // the fade, shortened: a failure must outlast it ten times over
    const QString path = u'\t' + w->settings().xmlFileName;
    ASSERT_TRUE(runEventsUntil([&] { return status->statusText() == path; }));

    w->action(Command::Version)->trigger();
    EXPECT_NE(status->statusText(), path);
    EXPECT_TRUE(runEventsUntil([&] { return status->statusText() == path; })) << "a success fades";

    const QString failed = message(*w, StatusMessage::LinkFailed);
    const auto fail = [&] {
        w->action(Command::CheckTime)->trigger();
        ASSERT_TRUE(runEventsUntil([&] { return !w->commands().isRunning(); }));
        ASSERT_EQ(status->statusText(), failed);
    };
    fail();
    EXPECT_TRUE(pane->toolTip().startsWith(failed.trimmed())) << pane->toolTip().toStdString();
    EXPECT_TRUE(pane->toolTip().contains(QStringLiteral("another program holds the card")));
    EXPECT_FALSE(pane->toolTip().contains(QStringLiteral("lsusb"))) << "only the cause that applies";
    EXPECT_EQ(pane->accessibleName(), failed.trimmed());
    EXPECT_TRUE(pane->accessibleDescription().contains(QStringLiteral("another program holds the card")));
    runEventsFor(500ms);
    EXPECT_EQ(status->statusText(), failed) << "a timer took the failure away";
    EXPECT_TRUE(status->showsFailure());

    // The next command, though it shows nothing of its own.
    w->action(Command::AddText)->trigger();
    EXPECT_EQ(status->statusText(), path);

    // A click anywhere in the window.
    fail();
    QTest::mouseClick(w->preview(), Qt::LeftButton);
    EXPECT_EQ(status->statusText(), path);
    EXPECT_FALSE(status->showsFailure());
    EXPECT_EQ(pane->accessibleName(), path.trimmed());
}

// A card command asked for from the Tool menu while another runs is refused aloud; the running
// command goes on undisturbed, and a click brings its own text back. The command that runs is a
// send to every card (address 255): paced by its own timer, with no reply to wait for, it can
// take longer on a loaded machine but cannot fail.
TEST(StatusFailure, ACardCommandDuringAnotherSaysWhyItDoesNotRun) {
    SimulatedCard::instance().reset(cardAt1());
    WindowFolder folder(QStringLiteral("[App]\nlanguage=3\nhostAddr=255\nport=21\n"));
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    StatusLine* status = w->statusLine();
    const QString busy = u'\t' + w->texts().lookup(QStringLiteral("busy"));
    ASSERT_FALSE(busy.trimmed().isEmpty());
    for (int i = 0; i < 3; ++i) // 8 paced blocks
        w->action(Command::AddTime)->trigger();

    w->action(Command::Send)->trigger();
    ASSERT_TRUE(w->commands().isRunning());
    EXPECT_FALSE(w->toolBar()->isEnabled());
    for (const Command c : {Command::Initial, Command::SendMenu, Command::SearchScreen, Command::CheckTime,
                            Command::UpdateFirmware}) {
        SCOPED_TRACE(static_cast<int>(c));
        QAction* entry = w->action(c);
        ASSERT_TRUE(w->mainMenu()->toolMenu()->actions().contains(entry));
        EXPECT_TRUE(entry->isEnabled()) << "the Tool menu answers while a command runs";
        entry->trigger();
        EXPECT_EQ(status->statusText(), busy);
        EXPECT_TRUE(status->showsFailure());
        EXPECT_EQ(w->commands().state().job, CardJob::Send);
        EXPECT_FALSE(w->toolBar()->isEnabled());
    }
    // The click may let a pacing step run, but the send has blocks left after it.
    QTest::mouseClick(w->preview(), Qt::LeftButton);
    ASSERT_TRUE(w->commands().isRunning());
    EXPECT_EQ(status->statusText(), message(*w, StatusMessage::Sending));

    ASSERT_TRUE(runEventsUntil([&] { return !w->commands().isRunning(); }, 10s));
    EXPECT_EQ(w->commands().state().status, CommandStatus::ProgramSent);
    EXPECT_EQ(status->statusText(), message(*w, StatusMessage::ProgramSent));
    EXPECT_TRUE(w->toolBar()->isEnabled());
    EXPECT_EQ(SimulatedCard::instance().initialCount(), 0) << "the refused Initial never reached the card";
    EXPECT_FALSE(SimulatedCard::instance().clockSet()) << "nor the refused clock";
}
