// The main window as a person meets it: first start, status line, file commands, language, close.
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "app/UiText.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"
#include "ui/CommandToolBar.h"
#include "ui/MainMenu.h"
#include "ui/MainWindow.h"
#include "ui/PreviewPicture.h"
#include "ui/ProgramTreePanel.h"
#include "ui/StatusLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kEnglish = QStringLiteral("[App]\nlanguage=3\n");

QString message(const MainWindow& w, StatusMessage m) {
    return w.texts().message(m);
}

} // namespace

TEST(MainWindow, FirstStartWithoutSettingsFile) {
    WindowFolder folder;
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dravik V1.11"));
    EXPECT_EQ(w->size(), QSize(755, 433));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->settings().language, 1);
    EXPECT_TRUE(QFileInfo(folder.file("data")).isDir());
    EXPECT_TRUE(QFileInfo(folder.file("user")).isDir());
    // The root takes the language's word for the program list.
    const QString programList = w->texts().lookup(QStringLiteral("programList"));
    ASSERT_FALSE(programList.isEmpty());
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0), programList + QStringLiteral("(0)"));
    // The default 16 x 64 screen: a black picture centred 50 pixels down.
    EXPECT_EQ(w->preview()->geometry(), QRect(345, 50, 64, 16));
    EXPECT_EQ(w->preview()->picture().pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(w->statusLine()->connectionText(), QStringLiteral("\tUSB,0,16*64"));
    // Pane 0 names the program file shortly after the start.
    const QString expected = u'\t' + folder.file("user/Default.xml");
    EXPECT_TRUE(runEventsUntil([&] { return w->statusLine()->statusText() == expected; }, 1000ms))
        << w->statusLine()->statusText().toStdString();

    // The client area is painted in the window's own colour around the controls.
    const QImage client = w->clientArea()->grab().toImage();
    EXPECT_EQ(QColor(client.pixel(5, 300)), QColor(188, 197, 230));
}

TEST(MainWindow, ControlsKeepTheirPlacesWhenTheWindowIsResized) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    // Escape and Return are not a way to close the editor.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    const QRect tree = w->tree()->geometry();
    const QRect panel = w->panelFrame()->geometry();
    const QRect preview = w->preview()->geometry();
    EXPECT_EQ(tree, QRect(10, 80, 220, 263));
    EXPECT_EQ(panel, QRect(240, 70, 490, 273));
    // Keys missing from the settings file read as 0: a 12 x 36 screen.
    EXPECT_EQ(preview, QRect(359, 50, 36, 12));
    w->resize(1000, 600);
    runEventsFor(50ms);
    EXPECT_EQ(w->tree()->geometry(), tree);
    EXPECT_EQ(w->panelFrame()->geometry(), panel);
    EXPECT_EQ(w->preview()->geometry(), preview);
}

TEST(MainWindow, ConnectionPaneNamesThePort) {
    struct Case {
        std::uint8_t port;
        const char* text;
    };
    for (const Case& c : {Case{0, "\tAUTO,1,16*64"}, Case{1, "\tCOM1,1,16*64"}, Case{20, "\tCOM20,1,16*64"},
                          Case{21, "\tUSB,1,16*64"}, Case{255, "\tUSB,1,16*64"}}) {
        ScreenPara screen;
        screen.port = c.port;
        screen.addr = 1;
        screen.yIndex = 2;
        screen.xIndex = 1;
        EXPECT_EQ(StatusLine::connectionInfo(screen), QString::fromLatin1(c.text)) << int(c.port);
    }
}

// A message stays 2 s after the last one, then the program file returns.
TEST(MainWindow, StatusMessageGivesWayToTheFileTwoSecondsAfterTheLast) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    StatusLine* status = w->statusLine();
    const QString path = u'\t' + w->settings().xmlFileName;
    ASSERT_TRUE(runEventsUntil([&] { return status->statusText() == path; }, 1000ms));

    w->showStatusMessage(QStringLiteral("\tfirst"));
    runEventsFor(1000ms);
    w->showStatusMessage(QStringLiteral("\tsecond"));
    runEventsFor(1500ms);
    EXPECT_EQ(status->statusText(), QStringLiteral("\tsecond")) << "the second message lost its full 2 s";
    EXPECT_TRUE(runEventsUntil([&] { return status->statusText() == path; }, 1500ms));

    // The version text goes the same way.
    w->runCommand(CommandId::Version);
    EXPECT_EQ(status->statusText(), QStringLiteral("\tV1.11 2016-1-12 16:08"));
    EXPECT_TRUE(status->statusTimerActive());
}

TEST(MainWindow, MessagesOfTheHelpMenuAndFirmware) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->runCommand(CommandId::UpdateSoftware);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::NoSoftwareUpdate));
    w->runCommand(CommandId::UpdateFirmware);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::NoFirmwareUpdate));
    w->runCommand(CommandId::ViewHelp); // no manual beside the program
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::HelpMissing));
}

TEST(MainWindow, NewThenSaveAsksInTheProgramFolderAndACancelSavesNothing) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->runCommand(CommandId::AddTime);
    w->runCommand(CommandId::New);
    EXPECT_EQ(w->program().itemCount(), 0);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramCreated));
    EXPECT_TRUE(w->settings().xmlFileName.isEmpty());

    files.answers = {QString()};
    w->runCommand(CommandId::Save);
    ASSERT_EQ(files.calls, QStringList{QStringLiteral("save ") + folder.path()});
    EXPECT_NE(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramSaved))
        << "a cancelled dialog saved nothing";
    EXPECT_TRUE(w->settings().xmlFileName.isEmpty());

    const QString chosen = folder.file("user/mine.xml");
    files.answers = {chosen};
    w->runCommand(CommandId::AddText);
    w->runCommand(CommandId::Save);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramSaved));
    EXPECT_EQ(w->settings().xmlFileName, chosen);
    EXPECT_EQ(w->settings().programFolder, folder.file("user/"));
    ProgramList reread;
    ASSERT_TRUE(loadProgram(chosen, reread));
    EXPECT_EQ(reread.itemCount(), 1);

    // With a name, Save writes without asking.
    w->runCommand(CommandId::AddTime);
    w->runCommand(CommandId::Save);
    EXPECT_EQ(files.calls.size(), 2);
    ProgramList again;
    ASSERT_TRUE(loadProgram(chosen, again));
    EXPECT_EQ(again.itemCount(), 2);
}

TEST(MainWindow, OpenAndSaveAsWithCancelledAndAcceptedDialogs) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->runCommand(CommandId::AddTime);
    w->runCommand(CommandId::AddTime);
    const QString before = w->settings().xmlFileName;

    files.answers = {QString()};
    w->runCommand(CommandId::Open);
    EXPECT_EQ(w->program().itemCount(), 2) << "a cancelled Open changes nothing";
    EXPECT_EQ(w->settings().xmlFileName, before);

    files.answers = {QString()};
    w->runCommand(CommandId::SaveAs);
    EXPECT_FALSE(QFileInfo::exists(before));

    QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
    const QString other = folder.file("elsewhere/two.xml");
    files.answers = {other};
    w->runCommand(CommandId::SaveAs);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramSavedAs));
    EXPECT_EQ(w->settings().xmlFileName, other);
    EXPECT_EQ(w->settings().programFolder, folder.file("elsewhere/"));

    w->runCommand(CommandId::New);
    files.answers = {other};
    w->runCommand(CommandId::Open);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramOpened));
    EXPECT_EQ(w->program().itemCount(), 2);
    EXPECT_EQ(w->tree()->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(w->settings().xmlFileName, other);
}

// Open from another folder, New, close: the empty program lands beside the program as default.xml.
TEST(MainWindow, CloseAfterNewWritesDefaultXmlAndTheSettings) {
    WindowFolder folder(kEnglish);
    QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
    ProgramList two;
    two.createItem(ItemType::Time);
    ASSERT_TRUE(saveProgram(folder.file("elsewhere/two.xml"), two));
    ScriptedFileChooser files;
    {
        auto w = folder.openWindow(files);
        files.answers = {folder.file("elsewhere/two.xml")};
        w->runCommand(CommandId::Open);
        w->runCommand(CommandId::New);
        w->runCommand(CommandId::Exit);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_TRUE(QFileInfo::exists(folder.file("default.xml")));
    EXPECT_TRUE(QFileInfo::exists(folder.file("app.ini")));
    EXPECT_TRUE(QFileInfo::exists(folder.file("screenPara.xml")));
    ProgramList reread;
    ASSERT_TRUE(loadProgram(folder.file("elsewhere/two.xml"), reread));
    EXPECT_EQ(reread.itemCount(), 1) << "the opened file is left as it was";
}

TEST(MainWindow, CloseWithoutNameWritesIntoTheUserFolder) {
    WindowFolder folder(QStringLiteral("[App]\nlanguage=3\nxmlFileName=\n"));
    ScriptedFileChooser files;
    {
        auto w = folder.openWindow(files);
        w->runCommand(CommandId::New);
        w->settings().programFolder = folder.file("user/");
        w->runCommand(CommandId::AddText);
        EXPECT_TRUE(w->close());
    }
    ProgramList reread;
    ASSERT_TRUE(loadProgram(folder.file("user/default.xml"), reread));
    EXPECT_EQ(reread.itemCount(), 1);
}

TEST(MainWindow, LanguageChangeRelabelsMenusToolbarAndRoot) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->runCommand(CommandId::AddText);
    EXPECT_EQ(w->mainMenu()->fileMenu()->title(), QStringLiteral("&File"));
    EXPECT_EQ(w->toolBar()->caption(CommandId::AddText), QStringLiteral("Text"));
    EXPECT_TRUE(w->mainMenu()->action(languageCommand(3))->isChecked());

    w->runCommand(languageCommand(5));
    UiText german(folder.path());
    german.loadUiTexts(5);
    EXPECT_EQ(w->settings().language, 5);
    EXPECT_EQ(w->mainMenu()->fileMenu()->title(), german.lookup(QStringLiteral("file")));
    EXPECT_EQ(w->mainMenu()->action(CommandId::Save)->text(), german.lookup(QStringLiteral("save")));
    EXPECT_EQ(w->toolBar()->caption(CommandId::Send), german.lookup(QStringLiteral("send")));
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0),
              german.lookup(QStringLiteral("programList")) + QStringLiteral("(1)"));
    int checked = 0;
    for (QAction* a : w->mainMenu()->languageMenu()->actions())
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w->mainMenu()->action(languageCommand(5))->isChecked());
    // The item already named keeps its name; the next one takes the new word.
    w->runCommand(CommandId::AddText);
    EXPECT_TRUE(w->program().items().back().name.startsWith(german.lookup(QStringLiteral("text"))));
}

// Without language files the captions stay readable: the built-in English words are kept.
TEST(MainWindow, MissingLanguageFolderKeepsBuiltInCaptions) {
    WindowFolder folder(kEnglish);
    QDir(folder.file("language")).removeRecursively();
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    EXPECT_EQ(w->mainMenu()->fileMenu()->title(), QStringLiteral("File(&F)"));
    EXPECT_EQ(w->toolBar()->caption(CommandId::SearchScreen), QStringLiteral("Search screen"));
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0), QStringLiteral("Program list(0)"));
}

TEST(MainWindow, LongCaptionIsShortenedAndShownWholeAsTooltip) {
    WindowFolder folder(kEnglish);
    writeTextFile(folder.file("language/english.ini"),
                  "[English]\nsearchScreen=A very long caption for a small button\ntext=Text\n");
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    QToolButton* b = w->toolBar()->button(CommandId::SearchScreen);
    EXPECT_EQ(b->toolTip(), QStringLiteral("A very long caption for a small button"));
    EXPECT_TRUE(b->text().endsWith(QChar(0x2026))) << b->text().toStdString();
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), CommandToolBar::kButtonWidth);
    EXPECT_EQ(b->accessibleName(), b->toolTip());
    EXPECT_EQ(w->toolBar()->button(CommandId::AddText)->text(), QStringLiteral("Text"));
}

TEST(MainWindow, EveryMenuEntryAndButtonHasANameAndTheShortcutsExist) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    for (QToolButton* b : w->toolBar()->findChildren<QToolButton*>()) {
        EXPECT_FALSE(b->accessibleName().isEmpty());
        EXPECT_NE(b->focusPolicy(), Qt::NoFocus);
    }
    for (QMenu* m : w->mainMenu()->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            EXPECT_TRUE(a->isSeparator() || !a->text().isEmpty());
    struct Case {
        CommandId id;
        QKeySequence keys;
    };
    for (const Case& c : {Case{CommandId::New, QKeySequence(QStringLiteral("Ctrl+N"))},
                          Case{CommandId::Open, QKeySequence(QStringLiteral("Ctrl+O"))},
                          Case{CommandId::Save, QKeySequence(QStringLiteral("Ctrl+S"))},
                          Case{CommandId::SaveAs, QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
                          Case{CommandId::Exit, QKeySequence(QStringLiteral("Ctrl+Q"))},
                          Case{CommandId::ViewHelp, QKeySequence(QStringLiteral("F1"))}})
        EXPECT_EQ(w->mainMenu()->action(c.id)->shortcut(), c.keys) << static_cast<int>(c.id);
}

// A program that cannot be written is named, never reported as saved, and never silently lost.
TEST(MainWindow, UnwritableProgramFileIsNamedAndKeepsTheWindowOpen) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->runCommand(CommandId::AddTime);
    const QString own = w->settings().xmlFileName;
    const QString nowhere = folder.file("missing/folder/p.xml");
    files.answers = {nowhere};
    w->runCommand(CommandId::SaveAs);
    EXPECT_TRUE(w->statusLine()->statusText().startsWith(
        u'\t' + w->texts().lookup(QStringLiteral("saveFailed")).arg(nowhere)))
        << w->statusLine()->statusText().toStdString();
    EXPECT_EQ(w->settings().xmlFileName, own) << "a failed Save as keeps the program's file";

    // Root writes into read-only folders, but not through a plain file.
    const QString user = folder.file("user");
    ASSERT_TRUE(QDir().rename(user, user + QStringLiteral(".away")));
    ASSERT_TRUE(writeTextFile(user, "x"));
    // Closing names it; Cancel keeps the window and the program, Discard gives them up.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Discard}) {
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            box->button(answer)->click();
        });
        const bool closed = w->close();
        EXPECT_EQ(closed, answer == QMessageBox::Discard);
        EXPECT_TRUE(asked.contains(own)) << asked.toStdString();
    }
    EXPECT_EQ(w->program().itemCount(), 1);
}
