// The main window as a person meets it: first start, status line, file commands, language, close.
#include "TreeNodes.h"
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "app/AppVersion.h"
#include "app/UiText.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"
#include "ui/look/Mnemonic.h"
#include "ui/preview/PagesWindow.h"
#include "ui/preview/PreviewArea.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/EditorCardSession.h"
#include "ui/window/MainMenu.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StatusLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

const QString kEnglish = QStringLiteral("[App]\nlanguage=3\n");

QString message(const MainWindow& w, StatusMessage m) {
    return w.texts().message(m);
}

// An English window in front, with the keyboard, and a new text item shown.
std::unique_ptr<MainWindow> activeWindowWithText(const WindowFolder& folder, ScriptedFileChooser& files) {
    auto w = folder.openWindow(files);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->action(Command::AddText)->trigger();
    return w;
}

} // namespace

TEST(MainWindow, FirstStartWithoutSettingsFile) {
    WindowFolder folder;
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);

    // The title and the About text carry the version CMake builds.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dravik V") + AppVersion::number());
    // Wider only by what the panel needs beyond its classic width, taller by the preview's band.
    EXPECT_EQ(w->width(), 755 + std::max(0, w->panelFrame()->minimumSizeHint().width() - 490));
    EXPECT_GT(w->height(), 433);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->settings().language, 1);
    EXPECT_TRUE(QFileInfo(folder.file("data")).isDir());
    EXPECT_TRUE(QFileInfo(folder.file("user")).isDir());
    // The root takes the language's word for the program list.
    const QString programList = w->texts().lookup(QStringLiteral("programList"));
    ASSERT_FALSE(programList.isEmpty());
    EXPECT_EQ(TreeNodes::label(TreeNodes::root(w->tree())), programList + QStringLiteral("(0)"));
    // The default 16 x 64 screen: a black picture.
    EXPECT_EQ(w->preview()->picture().size(), QSize(64, 16));
    EXPECT_EQ(w->preview()->picture().pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(w->statusLine()->connectionText(), QStringLiteral("\tUSB,0,16*64"));
    // Pane 0 names the program file shortly after the start.
    const QString expected = u'\t' + folder.file("user/Default.xml");
    EXPECT_TRUE(runEventsUntil([&] { return w->statusLine()->statusText() == expected; }))
        << w->statusLine()->statusText().toStdString();

    // The client area is painted in the window's own colour around the controls.
    const QImage client = w->clientArea()->grab().toImage();
    EXPECT_EQ(QColor(client.pixel(5, 300)), QColor(188, 197, 230));
}

// The views at the default size stand where they always stood, below a preview band that shows
// the default sign at four pixels per LED, mirrored in Arabic; a larger window gives its room to
// the tree and the panel, and some to the preview.
TEST(MainWindow, ViewsStandAtTheirPlacesMirrorAndGrowWithTheWindow) {
    const auto near = [](const QRect& a, const QRect& b) {
        const QMargins d(a.left() - b.left(), a.top() - b.top(), a.right() - b.right(),
                         a.bottom() - b.bottom());
        return std::abs(d.left()) <= 3 && std::abs(d.top()) <= 3 && std::abs(d.right()) <= 3 &&
               std::abs(d.bottom()) <= 3;
    };
    for (const int language : {3, 4}) {
        SCOPED_TRACE(language);
        WindowFolder folder(QStringLiteral("[App]\nlanguage=%1\n").arg(language));
        ScriptedFileChooser files;
        auto w = folder.openWindow(files);
        QWidget* client = w->clientArea();
        const auto inClient = [client](const QWidget* view) {
            return QRect(view->mapTo(client, QPoint(0, 0)), view->size());
        };
        // The panel's lists show their longest entries, so the panel may need more than its
        // classic 490 pixels: the window widens by as much, and the tree keeps its place.
        const int panelWidth = std::max(490, w->panelFrame()->minimumSizeHint().width());
        const int width = 755 + panelWidth - 490;
        ASSERT_EQ(w->width(), width);
        // The band under the toolbar, the tree and the panel below it, as high as ever.
        const QRect band = inClient(w->previewArea()->band());
        EXPECT_EQ(band.top(), 50);
        EXPECT_EQ(band.left(), client->width() - 1 - band.right()) << "centred across";
        EXPECT_GE(w->preview()->zoom(), 4) << "a 16 x 64 sign large";
        const QRect preview = inClient(w->preview());
        EXPECT_LE(std::abs(preview.center().x() - client->width() / 2), 1);
        const int rowTop = inClient(w->panelFrame()).top();
        EXPECT_GT(rowTop, band.bottom());
        EXPECT_LE(rowTop - band.bottom(), 10);
        const QRect expectedTree =
            language == 4 ? QRect(width - 230, rowTop + 10, 220, 263) : QRect(10, rowTop + 10, 220, 263);
        const QRect expectedPanel =
            language == 4 ? QRect(25, rowTop, panelWidth, 273) : QRect(240, rowTop, panelWidth, 273);
        // Escape and Return are not a way to close the editor.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QTest::keyClick(w.get(), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());

        const QRect tree = inClient(w->tree());
        const QRect panel = inClient(w->panelFrame());
        EXPECT_TRUE(near(tree, expectedTree))
            << tree.x() << "," << tree.y() << " " << tree.width() << "x" << tree.height();
        EXPECT_TRUE(near(panel, expectedPanel))
            << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height();
        // The toolbar along the top, 64 x 36 buttons from the leading edge.
        const QRect text = w->toolBar()->button(Command::AddText)->geometry();
        EXPECT_EQ(text.size(), QSize(64, 36));
        EXPECT_EQ(w->toolBar()->geometry(), QRect(0, 0, width, 40));
        const int leading = language == 4 ? width - text.right() - 1 : text.left();
        EXPECT_EQ(leading, 0);
        const QRect status = w->statusLine()->geometry();
        EXPECT_EQ(status.width(), width);
        EXPECT_EQ(status.bottom(), w->height() - 1);
        const int bars = w->menuBar()->height() + w->statusBar()->height();
        EXPECT_EQ(client->height() - 1 - panel.bottom(), std::max(0, 433 - bars - 343))
            << "below the row the band of the default size";

        w->resize(1100, 700);
        runEventsFor(50ms);
        const QRect wideTree = inClient(w->tree());
        const QRect widePanel = inClient(w->panelFrame());
        EXPECT_GT(wideTree.width(), tree.width());
        EXPECT_GT(widePanel.width(), panel.width() + 100);
        EXPECT_GT(wideTree.height(), tree.height() + 120);
        EXPECT_EQ(widePanel.bottom() - wideTree.bottom(), 0);
        EXPECT_GT(w->previewArea()->band()->height(), band.height());
        EXPECT_EQ(language == 4 ? wideTree.right() : wideTree.left(), language == 4 ? 1100 - 11 : 10);
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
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
    ASSERT_TRUE(runEventsUntil([&] { return status->statusText() == path; }));

    // However long the wait, the second message starts its 2 s anew. Waited for on the timer
    // itself, with a second between the two readings: a loaded machine cannot close that gap.
    w->showStatusMessage(QStringLiteral("\tfirst"));
    ASSERT_TRUE(runEventsUntil([&] { return status->statusTimerRemaining() < StatusLine::kStatusMs - 1000; }));
    ASSERT_EQ(status->statusText(), QStringLiteral("\tfirst"));
    w->showStatusMessage(QStringLiteral("\tsecond"));
    EXPECT_GT(status->statusTimerRemaining(), StatusLine::kStatusMs - 1000)
        << "the second message lost its full 2 s";
    // A precise timer: a coarse one may run up to 5 % past its time.
    EXPECT_LE(status->statusTimerRemaining(), StatusLine::kStatusMs);
    EXPECT_TRUE(runEventsUntil([&] { return status->statusText() == path; }));

    // The version text goes the same way.
    w->action(Command::Version)->trigger();
    EXPECT_TRUE(status->statusText().startsWith(QStringLiteral("\tV") + AppVersion::number() + u' '))
        << status->statusText().toStdString();
    EXPECT_TRUE(status->statusTimerActive());
}

TEST(MainWindow, MessagesOfTheHelpMenuAndFirmware) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::UpdateSoftware)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::NoSoftwareUpdate));
    w->action(Command::UpdateFirmware)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::NoFirmwareUpdate));
    w->action(Command::ViewHelp)->trigger(); // no manual beside the program
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::HelpMissing));
}

TEST(MainWindow, NewThenSaveAsksInTheProgramFolderAndACancelSavesNothing) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::AddTime)->trigger();
    w->action(Command::New)->trigger();
    EXPECT_EQ(w->program().itemCount(), 0);
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramCreated));
    EXPECT_TRUE(w->settings().xmlFileName.isEmpty());

    files.answers = {QString()};
    w->action(Command::Save)->trigger();
    ASSERT_EQ(files.calls, QStringList{QStringLiteral("save ") + folder.path()});
    EXPECT_NE(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramSaved))
        << "a cancelled dialog saved nothing";
    EXPECT_TRUE(w->settings().xmlFileName.isEmpty());

    const QString chosen = folder.file("user/mine.xml");
    files.answers = {chosen};
    w->action(Command::AddText)->trigger();
    w->action(Command::Save)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramSaved));
    EXPECT_EQ(w->settings().xmlFileName, chosen);
    EXPECT_EQ(w->settings().programFolder, folder.file("user/"));
    ProgramList reread;
    ASSERT_TRUE(loadProgram(chosen, reread));
    EXPECT_EQ(reread.itemCount(), 1);

    // With a name, Save writes without asking.
    w->action(Command::AddTime)->trigger();
    w->action(Command::Save)->trigger();
    EXPECT_EQ(files.calls.size(), 2);
    ProgramList again;
    ASSERT_TRUE(loadProgram(chosen, again));
    EXPECT_EQ(again.itemCount(), 2);
}

TEST(MainWindow, OpenAndSaveAsWithCancelledAndAcceptedDialogs) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::AddTime)->trigger();
    w->action(Command::AddTime)->trigger();
    const QString before = w->settings().xmlFileName;

    files.answers = {QString()};
    w->action(Command::Open)->trigger();
    EXPECT_EQ(w->program().itemCount(), 2) << "a cancelled Open changes nothing";
    EXPECT_EQ(w->settings().xmlFileName, before);

    files.answers = {QString()};
    w->action(Command::SaveAs)->trigger();
    EXPECT_FALSE(QFileInfo::exists(before));

    QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
    const QString other = folder.file("elsewhere/two.xml");
    files.answers = {other};
    w->action(Command::SaveAs)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramSavedAs));
    EXPECT_EQ(w->settings().xmlFileName, other);
    EXPECT_EQ(w->settings().programFolder, folder.file("elsewhere/"));

    w->action(Command::New)->trigger();
    files.answers = {other};
    w->action(Command::Open)->trigger();
    EXPECT_EQ(w->statusLine()->statusText(), message(*w, StatusMessage::ProgramOpened));
    EXPECT_EQ(w->program().itemCount(), 2);
    EXPECT_EQ(TreeNodes::count(w->tree()), 2);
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
        w->action(Command::Open)->trigger();
        w->action(Command::New)->trigger();
        w->action(Command::Exit)->trigger();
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
        w->action(Command::New)->trigger();
        w->settings().programFolder = folder.file("user/");
        w->action(Command::AddText)->trigger();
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
    w->action(Command::AddText)->trigger();
    EXPECT_EQ(w->mainMenu()->fileMenu()->title(), QStringLiteral("&File"));
    EXPECT_EQ(w->action(Command::AddText)->iconText(), QStringLiteral("Text"));
    EXPECT_TRUE(w->languageAction(3)->isChecked());

    w->languageAction(5)->trigger();
    UiText german(folder.path());
    german.loadUiTexts(5);
    EXPECT_EQ(w->settings().language, 5);
    EXPECT_EQ(w->mainMenu()->fileMenu()->title(), german.lookup(QStringLiteral("file")));
    EXPECT_EQ(w->action(Command::Save)->text(), german.lookup(QStringLiteral("save")));
    EXPECT_EQ(w->action(Command::Send)->iconText(), german.lookup(QStringLiteral("send")));
    EXPECT_EQ(TreeNodes::label(TreeNodes::root(w->tree())),
              german.lookup(QStringLiteral("programList")) + QStringLiteral("(1)"));
    int checked = 0;
    for (QAction* a : w->mainMenu()->languageMenu()->actions())
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w->languageAction(5)->isChecked());
    // The item already named keeps its name; the next one takes the new word.
    w->action(Command::AddText)->trigger();
    EXPECT_TRUE(w->program().items().back().name.startsWith(german.lookup(QStringLiteral("text"))));

    // Arabic mirrors the window at once: the tree moves to the right.
    w->languageAction(4)->trigger();
    runEventsFor(50ms);
    EXPECT_GT(w->tree()->x(), w->panelFrame()->x());
    w->languageAction(3)->trigger();
    runEventsFor(50ms);
    EXPECT_LT(w->tree()->x(), w->panelFrame()->x());
}

// Without language files the captions stay readable: the built-in English words are kept.
TEST(MainWindow, MissingLanguageFolderKeepsBuiltInCaptions) {
    WindowFolder folder(kEnglish);
    QDir(folder.file("language")).removeRecursively();
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    EXPECT_EQ(w->mainMenu()->fileMenu()->title(), QStringLiteral("File(&F)"));
    EXPECT_EQ(w->action(Command::SearchScreen)->iconText(), QStringLiteral("Search screen"));
    EXPECT_EQ(TreeNodes::label(TreeNodes::root(w->tree())), QStringLiteral("Program list(0)"));
}

// A caption longer than its button widens the button; the next one moves along.
TEST(MainWindow, LongCaptionWidensItsButton) {
    WindowFolder folder(kEnglish);
    writeTextFile(folder.file("language/english.ini"),
                  "[English]\nsearchScreen=A very long caption for a small button\ntext=Text\n");
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    QToolButton* b = w->toolBar()->button(Command::SearchScreen);
    const QString caption = QStringLiteral("A very long caption for a small button");
    EXPECT_EQ(b->text(), caption);
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(caption));
    EXPECT_GE(w->toolBar()->button(Command::Send)->x(), b->geometry().right());
    EXPECT_EQ(b->accessibleName(), caption);
    EXPECT_EQ(w->toolBar()->button(Command::AddText)->text(), QStringLiteral("Text"));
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
        Command id;
        QKeySequence keys;
    };
    for (const Case& c : {Case{Command::New, QKeySequence(QStringLiteral("Ctrl+N"))},
                          Case{Command::Open, QKeySequence(QStringLiteral("Ctrl+O"))},
                          Case{Command::Save, QKeySequence(QStringLiteral("Ctrl+S"))},
                          Case{Command::SaveAs, QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
                          Case{Command::Exit, QKeySequence(QStringLiteral("Ctrl+Q"))},
                          Case{Command::ViewHelp, QKeySequence(QStringLiteral("F1"))},
                          Case{Command::SendMenu, QKeySequence(QStringLiteral("F5"))},
                          Case{Command::DeleteSelected, QKeySequence(QStringLiteral("Del"))},
                          Case{Command::EditTags, QKeySequence(QStringLiteral("F2"))},
                          Case{Command::AddText, QKeySequence(QStringLiteral("Ctrl+1"))}})
        EXPECT_EQ(w->action(c.id)->shortcut(), c.keys) << static_cast<int>(c.id);
}

// Menu bar, toolbar and the tree's menus show one action per command; a card command disables the
// whole toolbar, while the menus stay to answer.
TEST(MainWindow, MenusToolbarAndTreeMenusShareTheCommandsAndTheirState) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    QList<QAction*> inMenus = w->tree()->rootMenu()->actions() + w->tree()->itemMenu()->actions();
    for (QMenu* m : w->mainMenu()->findChildren<QMenu*>())
        inMenus += m->actions();
    for (QToolButton* b : w->toolBar()->findChildren<QToolButton*>()) {
        SCOPED_TRACE(b->text().toStdString());
        ASSERT_NE(b->defaultAction(), nullptr);
        // The toolbar's Send counts ticked items only; the Tool menu's Send stands for it there.
        if (b->defaultAction() == w->action(Command::Send))
            continue;
        EXPECT_TRUE(inMenus.contains(b->defaultAction()));
        EXPECT_FALSE(b->defaultAction()->shortcut().isEmpty());
    }
    EXPECT_EQ(w->toolBar()->button(Command::SearchScreen)->defaultAction(), w->action(Command::SearchScreen));
    EXPECT_TRUE(w->mainMenu()->toolMenu()->actions().contains(w->action(Command::SearchScreen)));
    EXPECT_EQ(w->tree()->rootMenu()->actions().first(), w->action(Command::AddText));
    EXPECT_EQ(w->toolBar()->button(Command::AddText)->defaultAction(), w->action(Command::AddText));

    const auto enabledCount = [&] {
        int enabled = 0;
        for (QAction* a : w->mainMenu()->toolMenu()->actions())
            enabled += a->isEnabled();
        for (QToolButton* b : w->toolBar()->findChildren<QToolButton*>())
            enabled += b->isEnabled();
        return enabled;
    };
    const int all = enabledCount();
    const int toolEntries = static_cast<int>(w->mainMenu()->toolMenu()->actions().size());
    // What a card command's start and end do to them.
    w->controller().card().jobStarted(CardJob::CheckTime);
    EXPECT_EQ(enabledCount(), toolEntries) << "the toolbar waits; the Tool menu answers with why";
    EXPECT_TRUE(w->action(Command::AddText)->isEnabled()) << "the tree's menus stay usable";
    CardOutcome end;
    end.job = CardJob::CheckTime;
    end.status = CommandStatus::TimeSet;
    w->controller().card().jobEnded(end);
    EXPECT_EQ(enabledCount(), all);
}

// Each menu's mnemonics reach one entry each; none splits a word of a script that joins letters.
TEST(MainWindow, MenuMnemonicsAreUniqueAndNoneInArabic) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    for (int language = 1; language <= 8; ++language) {
        SCOPED_TRACE(language);
        w->languageAction(language)->trigger();
        QList<QStringList> menus;
        QStringList bar;
        for (QAction* a : w->mainMenu()->actions())
            bar.append(a->text());
        menus.append(bar);
        QList<QMenu*> popups = w->mainMenu()->findChildren<QMenu*>();
        popups.removeAll(w->mainMenu()->languageMenu());
        popups += {w->tree()->rootMenu(), w->tree()->itemMenu()};
        for (QMenu* m : popups) {
            QStringList captions;
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    captions.append(a->text());
            menus.append(captions);
        }
        for (const QStringList& captions : menus) {
            QSet<QKeySequence> keys;
            for (const QString& caption : captions) {
                if (Mnemonic::joinsLetters(caption)) {
                    EXPECT_FALSE(caption.contains(u'&')) << caption.toStdString();
                    continue;
                }
                const QKeySequence key = QKeySequence::mnemonic(caption);
                EXPECT_FALSE(key.isEmpty()) << caption.toStdString();
                EXPECT_FALSE(keys.contains(key)) << caption.toStdString();
                keys.insert(key);
            }
        }
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// A program that cannot be written is named, never reported as saved, and never silently lost.
TEST(MainWindow, UnwritableProgramFileIsNamedAndKeepsTheWindowOpen) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::AddTime)->trigger();
    const QString own = w->settings().xmlFileName;
    const QString nowhere = folder.file("missing/folder/p.xml");
    files.answers = {nowhere};
    w->action(Command::SaveAs)->trigger();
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

// At 9 to 14 points and in every language the toolbar shows each caption whole, its buttons side
// by side inside the window, which grows where they need more room; the tree and the panel keep
// apart.
TEST(MainWindow, ToolbarCaptionsFitAtEveryFontSizeAndLanguage) {
    const QFont original = QApplication::font();
    for (const int points : {9, 11, 14}) {
        QFont font = original;
        font.setPointSize(points);
        QApplication::setFont(font);
        for (int language = 1; language <= 8; ++language) {
            SCOPED_TRACE(testing::Message() << points << " pt, language " << language);
            WindowFolder folder(QStringLiteral("[App]\nlanguage=%1\n").arg(language));
            ScriptedFileChooser files;
            auto w = folder.openWindow(files);
            QList<QToolButton*> buttons = w->toolBar()->findChildren<QToolButton*>();
            std::sort(buttons.begin(), buttons.end(),
                      [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                const QToolButton* b = buttons[i];
                EXPECT_EQ(b->text(), b->defaultAction()->iconText());
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                    << b->text().toStdString();
                EXPECT_GE(b->height(), b->fontMetrics().height() + b->iconSize().height());
                if (i > 0) {
                    EXPECT_GT(b->x(), buttons[i - 1]->geometry().right());
                }
            }
            const QRect row = w->toolBar()->childrenRect();
            EXPECT_LE(std::max(row.right(), 0), w->clientArea()->width());
            EXPECT_FALSE(w->tree()->geometry().intersects(w->panelFrame()->geometry()));
        }
    }
    QApplication::setFont(original);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Delete and Alt+arrows act on the selected item only while the tree has the keyboard: in the
// rich-text box Delete stays the box's own key. Ctrl+1 adds a text wherever the keyboard is.
TEST(MainWindow, TreeKeysActOnlyWhileTheTreeHasTheKeyboard) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->action(Command::AddTime)->trigger();
    w->action(Command::AddText)->trigger();
    auto* box = w->panelFrame()->findChild<QTextEdit*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(w->program().itemCount(), 2);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("b"));

    w->tree()->setFocus();
    QTest::keyClick(w->tree(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(w->program().items().front().type(), ItemType::Text);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    ASSERT_EQ(w->program().itemCount(), 1);
    EXPECT_EQ(w->program().items().front().type(), ItemType::Time);
    QTest::keyClick(w->tree(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(w->program().itemCount(), 2);
}

// A renamed item is a change like any other: the all-pages window follows it and Save writes it;
// an empty name is refused on the status line.
TEST(MainWindow, RenamedItemIsShownAndSavedUnderItsNewName) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindowWithText(folder, files);
    w->action(Command::Save)->trigger();
    ASSERT_FALSE(w->document().isModified());
    w->openPagesWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto rename = [&](const QString& typed) {
        w->action(Command::EditTags)->trigger();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // Enter stores the name once the editor has seen the key
    };

    rename(QStringLiteral("Opening hours"));
    EXPECT_EQ(w->program().items().front().name, QStringLiteral("Opening hours"));
    EXPECT_EQ(TreeNodes::label(TreeNodes::node(w->tree(), 0)), QStringLiteral("Opening hours"));
    EXPECT_TRUE(w->document().isModified());
    EXPECT_TRUE(runEventsUntil(
        [&] { return w->pagesWindow()->windowTitle().endsWith(QStringLiteral("Opening hours")); }, 2000ms))
        << w->pagesWindow()->windowTitle().toStdString();

    rename(QStringLiteral(" "));
    EXPECT_EQ(w->program().items().front().name, QStringLiteral("Opening hours"));
    EXPECT_EQ(w->statusLine()->statusText(),
              u'\t' + w->texts().lookup(QStringLiteral("nameEmpty")).arg(QStringLiteral("Opening hours")));

    w->action(Command::Save)->trigger();
    EXPECT_FALSE(w->document().isModified());
    const ProgramFileRead read = readProgramFile(w->settings().xmlFileName);
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items.front().name, QStringLiteral("Opening hours"));
}

// Tab reads the window as a person does: the tree, then the text, then the panel's controls, and
// Shift+Tab walks back.
TEST(MainWindow, TabGoesFromTheTreeToTheTextAndBack) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindowWithText(folder, files);
    auto* box = w->panelFrame()->findChild<QTextEdit*>();
    ASSERT_NE(box, nullptr);
    w->tree()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box)
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->accessibleName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), box) << "Tab leaves the text";
    EXPECT_TRUE(w->panelFrame()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w->tree());
}
