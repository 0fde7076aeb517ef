// The property panel, the preview and the all-pages window in the main window, driven through the
// tree and the commands as a person drives them, and a send checked against the simulated card.
#include "TreeNodes.h"
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"
#include "commands/EditorCommandMachine.h"
#include "encode/ProgramEncoder.h"
#include "encode/StreamPages.h"
#include "program/ProgramList.h"
#include "richtext/RichTextReader.h"
#include "ui/panel/ColorButton.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/preview/PagesWindow.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// English, a 16 x 64 screen and a card at address 1 over USB.
const QString kSetUp = QStringLiteral("[App]\nlanguage=3\nhostAddr=1\nport=21\nyIndex=2\nxIndex=1\nrgb=2\n");

struct Editor {
    explicit Editor(const QString& appIni = kSetUp) : folder(appIni), window(folder.openWindow(files)) {
        panel()->setMessageSink([this](const QString& m) { messages.append(m); });
    }

    ItemPropertyPanel* panel() const { return window->itemPanel(); }
    TextItemControls* text() const { return panel()->textControls(); }
    RichTextBox* box() const { return text()->box(); }
    ProgramTreePanel* tree() const { return window->tree(); }
    ProgramList& program() const { return window->program(); }
    const ProgramItem& item(int i) const { return program().items()[static_cast<std::size_t>(i)]; }
    QString dataFile(int i) const { return window->settings().dataFolder + item(i).textDetail()->fileName; }

    // Selects item i (or the root for -1) with the mouse.
    void click(int i) const { TreeNodes::click(tree(), i); }
    QString selectedName() const {
        const int row = tree()->selectedRow();
        return row < 0 ? QString() : item(row).name;
    }

    WindowFolder folder;
    ScriptedFileChooser files;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
};

QString fileText(const QString& path) {
    RichTextReader reader;
    return reader.load(path) ? reader.document().text : QStringLiteral("<no file>");
}

bool idle(const MainWindow& w) {
    return !w.commands().isRunning() && w.toolBar()->isEnabled();
}

SimulatedCardConfig cardAt1() {
    SimulatedCardConfig config;
    config.para.addr = 1;
    config.para.height = 16;
    config.para.width = 64;
    config.para.rgb = 2;
    return config;
}

TEST(PanelWindow, TheControlsSitInThePanelFrameEachWithAName) {
    Editor e;
    const QWidget* frame = e.window->panelFrame();
    const QWidget* client = e.window->clientArea();
    EXPECT_EQ(frame->mapTo(client, QPoint(0, 0)).x(), 240);
    e.window->action(Command::AddText)->trigger();
    // The window gives the panel at least the room its controls need, once it has laid them out.
    EXPECT_TRUE(runEventsUntil([&] { return frame->width() >= frame->minimumSizeHint().width(); }, 5s))
        << frame->width() << " < " << frame->minimumSizeHint().width();
    EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
    for (QWidget* w : e.panel()->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<RichTextBox*>(w);
        if (!control)
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        if (w->isVisibleTo(frame)) {
            EXPECT_TRUE(frame->rect().contains(QRect(w->mapTo(frame, QPoint(0, 0)), w->size())))
                << w->accessibleName().toStdString();
        }
    }
}

TEST(PanelWindow, ANewTextItemsTypedTextIsInItsFileOnceAnotherItemIsSelected) {
    Editor e;
    e.window->action(Command::AddText)->trigger();
    EXPECT_TRUE(e.box()->isVisible());
    EXPECT_TRUE(e.box()->richText().isEmpty());
    QTest::keyClicks(e.box(), QStringLiteral("Hi there"));
    EXPECT_FALSE(QFileInfo::exists(e.dataFile(0))) << "typing alone stores nothing";

    e.window->action(Command::AddTime)->trigger();
    EXPECT_FALSE(e.box()->isVisible());
    EXPECT_EQ(fileText(e.dataFile(0)), QStringLiteral("Hi there"));
    e.click(0);
    EXPECT_EQ(e.box()->richText().text, QStringLiteral("Hi there"));
}

// An edit reaches its item when another is selected, and is dropped with a deleted item; the
// deleted text item's file stays.
TEST(PanelWindow, EditsAreStoredOnSelectionChangeAndLostOnDelete) {
    Editor e;
    e.files.answers = {e.folder.file("a.bmp"), e.folder.file("b.bmp")};
    e.window->action(Command::AddImage)->trigger();
    e.window->action(Command::AddImage)->trigger();
    QComboBox* effect = e.panel()->imageControls()->lists()[0];
    e.click(0);
    effect->setCurrentIndex(4);
    e.click(1);
    EXPECT_EQ(e.item(0).effect, 4);
    effect->setCurrentIndex(9);
    e.window->action(Command::DeleteSelected)->trigger();
    ASSERT_EQ(e.program().itemCount(), 1);
    EXPECT_EQ(e.item(0).effect, 4);
    EXPECT_EQ(effect->currentIndex(), 4) << "the panel shows the remaining item";

    e.window->action(Command::AddText)->trigger();
    QTest::keyClicks(e.box(), QStringLiteral("first"));
    e.click(0);
    e.click(1);
    const QString file = e.dataFile(1);
    QTest::keyClicks(e.box(), QStringLiteral(" second"));
    e.window->action(Command::DeleteSelected)->trigger();
    EXPECT_EQ(fileText(file), QStringLiteral("first"));
}

// With a data folder that takes no file, whatever asked for the store stops: the selection stays
// and nothing is saved. Closing asks, naming the file; Cancel keeps the window; nothing typed is lost.
TEST(PanelWindow, ARichTextFileThatCannotBeWrittenStopsWhatAskedForIt) {
    Editor e;
    e.window->action(Command::AddTime)->trigger();
    e.window->action(Command::AddText)->trigger();
    QTest::keyClicks(e.box(), QStringLiteral("precious"));
    const QString textName = e.item(1).name;
    const QString data = e.window->settings().dataFolder.chopped(1);
    ASSERT_TRUE(QDir().rename(data, data + QStringLiteral(".away")));
    ASSERT_TRUE(writeTextFile(data, "a file where the folder was"));

    e.click(0);
    EXPECT_EQ(e.selectedName(), textName);
    e.window->action(Command::SaveAs)->trigger();
    EXPECT_TRUE(e.files.calls.isEmpty()) << "no dialog: the save stopped first";
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(e.window->close());
    EXPECT_TRUE(e.window->isVisible());
    EXPECT_TRUE(asked.contains(e.dataFile(1))) << asked.toStdString();
    ASSERT_EQ(e.messages.size(), 2);
    EXPECT_TRUE(e.messages.front().contains(e.dataFile(1))) << e.messages.front().toStdString();
    EXPECT_EQ(e.box()->richText().text, QStringLiteral("precious"));

    QFile::remove(data);
    ASSERT_TRUE(QDir().rename(data + QStringLiteral(".away"), data));
    EXPECT_TRUE(e.window->close());
    EXPECT_EQ(fileText(e.dataFile(1)), QStringLiteral("precious"));
}

// Keys typed into the box, the preview on the screen, and the card's first page after a send: the
// same pixels.
TEST(PanelWindow, WhatIsTypedShowsInThePreviewAsTheCardLightsIt) {
    SimulatedCard::instance().reset(cardAt1());
    Editor e;
    e.window->action(Command::AddText)->trigger();
    ASSERT_EQ(e.text()->alignList()->count(), 3);
    e.text()->alignList()->setCurrentIndex(1); // centred
    QTest::mouseClick(e.text()->boldButton(), Qt::LeftButton);
    QTest::keyClicks(e.box(), QStringLiteral("Hi 5"));
    const QImage shown = e.window->preview()->picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(64, 16));

    e.window->action(Command::Send)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return idle(*e.window); }, 10s));
    const auto pages = StreamPages::read(SimulatedCard::instance().lastProgram(), SendGeometry{2, 16, 64});
    ASSERT_TRUE(pages && !pages->records().empty());
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t expected = shown.pixel(x, y) == qRgb(255, 0, 0) ? StreamPages::kRed : 0;
            ASSERT_EQ(pages->lit(0, 0, x, y), expected) << x << "," << y;
            lit += expected != 0;
        }
    }
    EXPECT_GT(lit, 20) << "the text shows";
}

// The stream being sent is compiled once; typing and drawing the pages meanwhile change none of it.
TEST(PanelWindow, TypingDuringASendChangesNothingBeingSent) {
    SimulatedCardConfig config = cardAt1();
    config.replyDelayMs = 30;
    SimulatedCard::instance().reset(config);
    Editor e;
    e.window->action(Command::AddText)->trigger();
    QTest::keyClicks(e.box(), QStringLiteral("AAAA"));
    e.window->action(Command::Send)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return e.window->commands().state().blockIndex >= 1; }, 10s));
    e.window->openPagesWindow();
    QTest::keyClicks(e.box(), QStringLiteral("BBBB"));
    ASSERT_TRUE(runEventsUntil([&] { return idle(*e.window); }, 20s));
    EXPECT_TRUE(e.window->pagesWindow()->summary().contains(QStringLiteral("page")));

    ProgramEncoder committed(e.window->settings().dataFolder);
    ASSERT_TRUE(committed.encodeProgram(e.program(), SendGeometry{2, 16, 64}).ok());
    EXPECT_EQ(fileText(e.dataFile(0)), QStringLiteral("AAAA"));
    EXPECT_EQ(SimulatedCard::instance().lastProgram(), committed.stream());
}

// The text already typed keeps its format, also in its file; only what is typed next starts over.
TEST(PanelWindow, AFoundScreenStartsWhatIsTypedNextInRedAndRedrawsThePreviewAtItsSize) {
    SimulatedCardConfig config = cardAt1();
    config.para.height = 12;
    config.para.width = 288;
    SimulatedCard::instance().reset(config);
    Editor e(kSetUp + QStringLiteral("color=#00FF00\nsize=1\n"));
    e.window->action(Command::AddText)->trigger();
    QTest::mouseClick(e.text()->boldButton(), Qt::LeftButton);
    QTest::keyClicks(e.box(), QStringLiteral("ab"));
    // The caret inside the word, where a format change would reach the whole word.
    QTest::keyClick(e.box(), Qt::Key_Left);
    const RichText typed = e.box()->richText();
    ASSERT_TRUE(typed.formats[0].bold);
    ASSERT_EQ(typed.formats[0].color, 0x00FF00u);

    e.window->action(Command::SearchScreen)->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return idle(*e.window); }, 10s));
    EXPECT_EQ(e.text()->colorButton()->color(), QColor(255, 0, 0));
    EXPECT_EQ(e.box()->richText().text, typed.text);
    EXPECT_TRUE(e.box()->richText().formats == typed.formats) << "the typed text keeps its format";
    // What is typed next at the caret takes the settings' format: red, 10 points, not bold.
    QTest::keyClicks(e.box(), QStringLiteral("c"));
    const RichText now = e.box()->richText();
    ASSERT_EQ(now.text, QStringLiteral("acb"));
    EXPECT_EQ(now.formats[1].color, 0x0000FFu);
    EXPECT_EQ(now.formats[1].heightTwips, 200);
    EXPECT_FALSE(now.formats[1].bold);
    const QImage shown = e.window->preview()->picture();
    ASSERT_EQ(shown.size(), QSize(288, 12));
    bool red = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red = red || shown.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red) << "the text is drawn again for the new screen";

    e.click(-1);
    RichTextReader stored;
    ASSERT_TRUE(stored.load(e.dataFile(0)));
    ASSERT_EQ(stored.document().text, QStringLiteral("acb"));
    EXPECT_TRUE(stored.document().formats[0].bold && stored.document().formats[2].bold);
    EXPECT_EQ(stored.document().formats[2].color, 0x00FF00u);
}

// Every file under `folder` with its size and time: what a keystroke must leave alone.
QStringList filesWithTimes(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out << QStringLiteral("%1 %2 %3")
                   .arg(info.filePath())
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

// The preview and the all-pages window draw the text being typed from memory.
TEST(PanelWindow, TypingAHundredCharactersChangesNoFileInTheUsersFolder) {
    Editor e;
    e.window->action(Command::AddText)->trigger();
    QTest::keyClicks(e.box(), QStringLiteral("x"));
    e.window->openPagesWindow();
    const QStringList before = filesWithTimes(e.window->settings().userFolder);
    const QString hundred =
        QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(3).left(100);
    QTest::keyClicks(e.box(), hundred);
    ASSERT_TRUE(runEventsUntil([&] { return e.window->pagesWindow()->pages().pageCount > 1; }, 5s));
    EXPECT_EQ(filesWithTimes(e.window->settings().userFolder), before);
    EXPECT_EQ(e.window->itemPanel()->previewedText().text, QStringLiteral("x") + hundred);
}

TEST(PanelWindow, AllPagesFollowTheEditsAndStoreNothing) {
    Editor e;
    e.window->action(Command::AddText)->trigger();
    QTest::keyClicks(e.box(), QStringLiteral("one"));
    QTest::mouseDClick(e.window->preview(), Qt::LeftButton);
    PagesWindow* pages = e.window->pagesWindow();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->pages().pageCount, 1);

    // A text four screens long, scrolled continuously: the card's pages follow the strip.
    QTest::keyClicks(e.box(), QStringLiteral(" two three four five six seven eight nine ten"));
    e.text()->effectList()->setCurrentIndex(1);
    ASSERT_TRUE(runEventsUntil([&] { return pages->pages().pageCount > 2; }, 5s));
    EXPECT_FALSE(pages->pages().each.empty());
    EXPECT_FALSE(QFileInfo::exists(e.dataFile(0)));
    EXPECT_EQ(e.item(0).effect, 0);

    // The tree's item menu opens the same window; with the root selected it shows nothing.
    pages->close();
    e.tree()->itemMenu()->actions().last()->trigger();
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(e.window->allPagesAction(), e.tree()->itemMenu()->actions().last());
    e.click(-1);
    ASSERT_TRUE(runEventsUntil([&] { return pages->pages().each.empty(); }, 5s));
    EXPECT_EQ(pages->summary(), QStringLiteral("No item is shown."));
}

} // namespace
