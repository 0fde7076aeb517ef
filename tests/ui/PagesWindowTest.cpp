// The all-pages window: every page whole, wrapped to the window's width, read from the right in
// Arabic; it opens over its parent and inside the screen, and closes from the keyboard.
#include "ui/preview/PagesWindow.h"
#include "app/AppSettings.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "ui/preview/PageGrid.h"

#include <QApplication>
#include <QFile>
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

} // namespace
