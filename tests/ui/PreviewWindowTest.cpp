// The preview in the main window: it follows the selection and the edits of the panel, and its
// zoom, LED look and height come back at the next start.
#include "TreeNodes.h"
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "app/AppSettings.h"
#include "base/IniFile.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/preview/PreviewActions.h"
#include "ui/preview/PreviewArea.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/MainMenu.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kEnglish = QStringLiteral("[App]\nlanguage=3\nyIndex=2\nxIndex=1\nrgb=2\n");

// A program file with a text item and a three-page picture item, the picture's columns numbered in
// red so that its pages differ.
void writeProgram(const WindowFolder& folder) {
    QImage picture(192, 16, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, (x + x / 64 * 5) % 16, qRgb(255, 0, 0));
    ASSERT_TRUE(picture.save(folder.file("user/wide.bmp")));
    ASSERT_TRUE(writeTextFile(folder.file("data/hi.rtf"),
                              "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hi}"));
    ProgramList program;
    ProgramItem& text = program.createItem(ItemType::Text);
    text.name = QStringLiteral("Hi");
    text.textDetail()->fileName = QStringLiteral("hi.rtf");
    ProgramItem& image = program.createItem(ItemType::Image, folder.file("user/wide.bmp"));
    image.name = QStringLiteral("Wide");
    ASSERT_TRUE(saveProgram(folder.file("user/Default.xml"), program));
}

// Selects item `item` (the root for -1) with the mouse and lets the window draw what follows.
void select(ProgramTreePanel* tree, int item) {
    TreeNodes::click(tree, item);
    QTest::qWait(1);
}

TEST(PreviewWindow, FollowsTheSelectionAndThePanelsEdits) {
    WindowFolder folder(kEnglish);
    QDir(folder.path()).mkpath(QStringLiteral("user"));
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    ASSERT_NO_FATAL_FAILURE(writeProgram(folder));
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    PreviewBand* band = w->previewArea()->band();

    // Nothing selected: the first checked item.
    select(w->tree(), -1);
    EXPECT_EQ(band->pages().type(), ItemType::Text);
    select(w->tree(), 1);
    ASSERT_EQ(band->pages().type(), ItemType::Image);
    ASSERT_EQ(band->pages().pageCount(), 3);
    const QImage first = band->picture()->picture();

    // Effect 2 in the panel: the card gets the last page first, and so does the preview.
    QComboBox* effect = w->itemPanel()->imageControls()->lists().front();
    ASSERT_NE(effect, nullptr);
    effect->setCurrentIndex(2);
    QTest::qWait(1);
    EXPECT_EQ(band->page(), 0);
    EXPECT_NE(band->picture()->picture(), first);
    EXPECT_EQ(band->picture()->picture(), band->pages().page(0));
    effect->setCurrentIndex(0);
    QTest::qWait(1);
    EXPECT_EQ(band->picture()->picture(), first);

    // A picture whose file went away says so in the sign's place.
    QFile::remove(folder.file("user/wide.bmp"));
    select(w->tree(), 0);
    select(w->tree(), 1);
    EXPECT_TRUE(band->shownReason().contains(QStringLiteral("wide.bmp")))
        << band->shownReason().toStdString();
}

TEST(PreviewWindow, ZoomLedLookAndHeightAreKeptForTheNextStart) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    int height = 0;
    {
        auto w = folder.openWindow(files);
        PreviewActions* actions = w->previewArea()->actions();
        // The View menu holds the preview's commands, the LED look and Fit chosen.
        const QList<QAction*> entries = w->mainMenu()->viewMenu()->actions();
        EXPECT_TRUE(entries.contains(actions->ledLook()));
        EXPECT_TRUE(entries.contains(actions->zoom(8)));
        EXPECT_TRUE(actions->ledLook()->isChecked());
        EXPECT_TRUE(actions->zoom(PreviewPicture::kFit)->isChecked());

        actions->zoom(3)->trigger();
        EXPECT_EQ(w->preview()->zoom(), 3);
        // Ctrl and the wheel: one step larger, ticked in the menu.
        const QPointF at(5, 5);
        QWheelEvent wheel(at, w->preview()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->preview(), &wheel);
        EXPECT_EQ(w->preview()->zoom(), 4);
        EXPECT_TRUE(actions->zoom(4)->isChecked());
        actions->ledLook()->trigger();
        EXPECT_FALSE(w->preview()->ledLook());

        // The band made taller by its handle, as a person drags it.
        QSplitter* splitter = w->previewSplitter();
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(0, 30));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 30));
        height = splitter->sizes().value(0);
        EXPECT_EQ(w->settings().previewHeight, height);
        EXPECT_TRUE(w->close());
    }
    IniFile ini;
    ASSERT_TRUE(ini.load(folder.file("app.ini")));
    EXPECT_EQ(ini.value(QStringLiteral("App"), QStringLiteral("previewZoom")), QStringLiteral("4"));
    EXPECT_EQ(ini.value(QStringLiteral("App"), QStringLiteral("ledLook")), QStringLiteral("0"));

    auto again = folder.openWindow(files);
    EXPECT_EQ(again->preview()->zoom(), 4);
    EXPECT_FALSE(again->preview()->ledLook());
    EXPECT_FALSE(again->previewArea()->actions()->ledLook()->isChecked());
    EXPECT_EQ(again->previewSplitter()->sizes().value(0), height);
}

} // namespace
