// The all-pages window: every page whole, wrapped to the window's width, read from the right in
// Arabic; it opens over its parent and inside the screen, and closes from the keyboard.
#include "ui/preview/PagesWindow.h"
#include "app/AppSettings.h"
#include "app/LedLook.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "ui/preview/PageGrid.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.dataFolder = dir.path() + u'/';
        settings.screenPara.yIndex = 2; // 16 rows
        settings.screenPara.xIndex = 1; // 64 columns
        // Mono characters of 10 columns: six to a page, so 20 fill four pages.
        QFile file(dir.filePath(QStringLiteral("t.rtf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\f0\\fs24 " + QByteArray(20, 'M') + "}");
        item = ProgramItem::withDefaults(ItemType::Text);
        item.name = QStringLiteral("Four");
        item.textDetail()->fileName = QStringLiteral("t.rtf");
    }

    std::unique_ptr<PagesWindow> makeWindow(QWidget* parent = nullptr) {
        auto window = std::make_unique<PagesWindow>([this] { return std::optional<ProgramItem>(item); },
                                                    [] { return nullptr; }, program, settings, parent);
        window->show();
        QTest::qWait(0);
        return window;
    }

    // Pages that overlap, stick out of the grid or lie outside it.
    static QStringList badPlaces(const PageGrid& grid) {
        QStringList out;
        const int count = static_cast<int>(grid.pages().size());
        for (int i = 0; i < count; ++i) {
            if (!grid.rect().contains(grid.pageRect(i)))
                out << QStringLiteral("page %1 is cut").arg(i + 1);
            for (int j = i + 1; j < count; ++j)
                if (grid.pageRect(i).intersects(grid.pageRect(j)))
                    out << QStringLiteral("pages %1 and %2 overlap").arg(i + 1).arg(j + 1);
        }
        return out;
    }

    QTemporaryDir dir;
    AppSettings settings;
    ProgramList program;
    ProgramItem item;
};

TEST_F(PagesWindowTest, EveryPageWholeInRowsThatFollowTheWidth) {
    auto window = makeWindow();
    ASSERT_EQ(window->pages().pageCount, 4);
    ASSERT_EQ(window->grid()->pages().size(), 4u);
    // The same pages, in a grid the test sizes itself.
    PageGrid shown;
    shown.setPages(window->grid()->pages());
    PageGrid* grid = &shown;
    const QSize page = grid->pages().front().size();
    EXPECT_EQ(page, QSize(64, 16) * window->pages().scale);

    struct Case {
        int columns; // the window as wide as this many pages
        int rows;
    };
    for (const Case c : {Case{4, 1}, Case{3, 2}, Case{2, 2}, Case{1, 4}}) {
        const int width = 2 * PageGrid::kMargin + c.columns * page.width() + (c.columns - 1) * PageGrid::kGap;
        grid->resize(width, grid->heightForWidth(width));
        EXPECT_EQ(grid->columnsFor(grid->width()), c.columns);
        EXPECT_EQ(grid->pageRect(3).top(),
                  PageGrid::kMargin + (c.rows - 1) * (page.height() + PageGrid::kGap))
            << "the last page's row, " << c.columns << " across";
        const QStringList bad = badPlaces(*grid);
        EXPECT_TRUE(bad.isEmpty()) << c.columns
                                   << " across: " << bad.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(grid->heightForWidth(grid->width()),
                  2 * PageGrid::kMargin + c.rows * page.height() + (c.rows - 1) * PageGrid::kGap);
    }
    // Narrower than a page: the page stays whole and the window scrolls across it.
    EXPECT_GE(grid->minimumSizeHint().width(), page.width());

    // Read from the right in Arabic: the first page right of the second.
    grid->resize(grid->sizeHint());
    grid->setLayoutDirection(Qt::RightToLeft);
    EXPECT_GT(grid->pageRect(0).left(), grid->pageRect(1).left());
    EXPECT_TRUE(badPlaces(*grid).isEmpty());
    // The caption is Qt's own text, so any script is shaped and ordered.
    EXPECT_TRUE(window->captionText().startsWith(QStringLiteral("Four: ")));
}

TEST_F(PagesWindowTest, OpensOverItsParentInsideTheScreen) {
    QWidget parent;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    parent.setGeometry(screen.left() + 20, screen.top() + 30, 300, 200);
    parent.show();
    auto window = makeWindow(&parent);
    const QRect placed = window->frameGeometry();
    EXPECT_TRUE(screen.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << " x " << placed.height();
    if (placed.width() <= screen.width() / 2) {
        EXPECT_LE((placed.center() - parent.frameGeometry().center()).manhattanLength(), 4);
    }
}

TEST_F(PagesWindowTest, ClosesWithEscapeAndTheCloseKey) {
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        auto window = makeWindow();
        window->activateWindow();
        QTest::keySequence(window.get(), keys);
        EXPECT_FALSE(window->isVisible()) << keys.toString().toStdString();
    }
}

// The pages stand in the middle of the room the window gives them, across and down, whichever
// way the window reads.
TEST_F(PagesWindowTest, ThePagesStandCentredInTheirArea) {
    auto window = makeWindow();
    PageGrid grid;
    grid.setPages(window->grid()->pages());
    const int count = static_cast<int>(grid.pages().size());
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        grid.setLayoutDirection(direction);
        // Two pages across and room to spare in both directions.
        const int width = grid.widthFor(2) + 37;
        grid.resize(width, grid.heightForWidth(width) + 50);
        QRect block;
        for (int i = 0; i < count; ++i)
            block |= grid.pageRect(i);
        EXPECT_LE(std::abs(block.left() - (grid.width() - 1 - block.right())), 1)
            << block.left() << " left of the pages, " << grid.width() - 1 - block.right() << " right";
        EXPECT_LE(std::abs(block.top() - (grid.height() - 1 - block.bottom())), 1)
            << block.top() << " above the pages, " << grid.height() - 1 - block.bottom() << " below";
    }
}

TEST_F(PagesWindowTest, AMissingPictureSaysWhyAndNoPageIsDrawn) {
    item = ProgramItem::withDefaults(ItemType::Image);
    item.name = QStringLiteral("Photo");
    *item.fileName() = dir.filePath(QStringLiteral("photo.bmp"));
    auto window = makeWindow();
    EXPECT_TRUE(window->grid()->pages().empty());
    EXPECT_TRUE(window->summary().contains(QStringLiteral("photo.bmp")));
    EXPECT_TRUE(window->summary().contains(QStringLiteral("missing"))) << window->summary().toStdString();
}

// The pages in the preview's look: round dots on the board, or plain squares of the LEDs' colours.
TEST_F(PagesWindowTest, ThePagesFollowTheLedLook) {
    auto window = makeWindow();
    const int scale = window->pages().scale;
    ASSERT_GE(scale, 4);
    const auto litCorner = [&] {
        // The corner pixel of every LED cell of the first page: dark between dots, lit as squares.
        const QImage page = window->grid()->pages().front();
        for (int y = 0; y < page.height(); y += scale)
            for (int x = 0; x < page.width(); x += scale)
                if ((page.pixel(x, y) & 0xFFFFFF) != 0 && page.pixel(x, y) != LedLook::kUnlit)
                    return true;
        return false;
    };
    EXPECT_FALSE(litCorner());
    window->setLedLook(false);
    QTest::qWait(0);
    EXPECT_TRUE(litCorner());
}

// In Arabic the item's line stands at the same edge as the summary above it, also when it begins
// with a name in Latin letters.
TEST_F(PagesWindowTest, TheItemLineStandsUnderTheSummaryRightToLeft) {
    auto window = makeWindow();
    window->setLayoutDirection(Qt::RightToLeft);
    window->resize(700, window->height());
    QTest::qWait(0);
    const auto inkRight = [](QWidget* label) {
        const QImage image = label->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, 0);
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background)
                    return label->mapTo(label->window(), QPoint(x, 0)).x();
        return -1;
    };
    QList<QLabel*> labels = window->findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 2);
    const int summary = inkRight(labels[0]);
    const int caption = inkRight(labels[1]);
    ASSERT_GT(summary, 0);
    // Within a character: the last letters of the two lines differ in their side bearings.
    EXPECT_LE(std::abs(summary - caption), 8)
        << "summary ends at " << summary << ", item line at " << caption;
}

} // namespace
