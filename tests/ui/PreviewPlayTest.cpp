// Play in the preview band: the checked items in order on a manual clock, the controls that start
// and stop it, and the controls' places in a right-to-left window.
#include "app/AppSettings.h"
#include "app/LivePreview.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewDriver.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/preview/PreviewPlayer.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A picture of `columns` columns on the 64-column screen, its columns numbered in red so that
// every page differs.
QString writePicture(const QTemporaryDir& dir, const QString& name, int columns) {
    QImage image(columns, 16, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    for (int x = 0; x < columns; ++x)
        image.setPixel(x, (x + x / 64 * 5) % 16, qRgb(255, 0, 0));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

class PreviewPlay : public ::testing::Test {
protected:
    PreviewPlay() {
        settings.dataFolder = dir.path() + u'/';
        settings.screenPara.yIndex = 2; // 16 x 64
        settings.screenPara.xIndex = 1;
        driver = std::make_unique<PreviewDriver>(
            band, [this] { return shown; }, [] { return nullptr; }, program, settings);
        driver->player().setClock([this] { return now; });
        band.resize(400, 160);
        band.show();
    }

    ProgramItem& addPicture(const QString& name, int columns, int effect, int speed, int stay) {
        ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
        *item.fileName() = writePicture(dir, name + QStringLiteral(".bmp"), columns);
        item.name = name;
        item.effect = effect;
        item.speed = speed;
        item.stay = stay;
        return program.appendLoaded(item);
    }

    QTemporaryDir dir;
    AppSettings settings;
    ProgramList program;
    PreviewBand band;
    std::optional<ProgramItem> shown;
    long long now = 0;
    std::unique_ptr<PreviewDriver> driver;
};

// Immediate, continuous scroll left, continuous scroll right, an unchecked item between them: the
// band names each item and page as the clock reaches it, and starts over after the last.
TEST_F(PreviewPlay, TheCheckedItemsInOrderEachForItsTime) {
    addPicture(QStringLiteral("First"), 128, 0, 0, 0);
    addPicture(QStringLiteral("Skipped"), 64, 0, 0, 0).check = false;
    addPicture(QStringLiteral("Second"), 100, 1, 1, 1);
    addPicture(QStringLiteral("Third"), 128, 2, 2, 2);
    std::vector<QString> names;
    std::vector<long long> times;
    QObject::connect(&driver->player(), &PreviewPlayer::frameShown, [&](const QImage&, int item, int page) {
        const QString name =
            driver->playedItems()[static_cast<std::size_t>(item)].name + u' ' + QString::number(page);
        if (names.empty() || names.back() != name) {
            names.push_back(name);
            times.push_back(now);
        }
    });
    driver->play();
    ASSERT_TRUE(band.isPlaying());
    ASSERT_EQ(driver->playedItems().size(), 3u);
    // Every 10 ms of the manual clock, over one round and into the next.
    for (now = 0; now <= 11000; now += 10)
        driver->player().tick();

    const std::vector<QString> expectedNames = {QStringLiteral("First 0"), QStringLiteral("First 1"),
                                                QStringLiteral("Second 1"), QStringLiteral("Third 1"),
                                                QStringLiteral("First 0")};
    const std::vector<long long> expectedTimes = {0, 1000, 2000, 5500, 10500};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(times, expectedTimes);
    EXPECT_TRUE(band.lineText().contains(QStringLiteral("First"))) << band.lineText().toStdString();

    // A change to what is shown takes the band back from the play.
    driver->edited();
    QTest::qWait(1);
    EXPECT_FALSE(band.isPlaying());
    EXPECT_FALSE(driver->player().isPlaying());
    EXPECT_TRUE(band.lineText().contains(QStringLiteral("page 1 of 2"))) << band.lineText().toStdString();
}

// The button and Space start and stop the play; while it plays the page buttons rest.
TEST_F(PreviewPlay, TheButtonAndSpaceStartAndStopIt) {
    addPicture(QStringLiteral("Wide"), 200, 0, 0, 0);
    driver->updateNow();
    ASSERT_EQ(band.pages().pageCount(), 4);
    ASSERT_TRUE(band.nextButton()->isEnabled());
    const QString play = band.playButton()->text();

    QTest::mouseClick(band.playButton(), Qt::LeftButton);
    EXPECT_TRUE(driver->player().isPlaying());
    EXPECT_NE(band.playButton()->text(), play);
    EXPECT_FALSE(band.nextButton()->isEnabled());
    QTest::mouseClick(band.playButton(), Qt::LeftButton);
    EXPECT_FALSE(driver->player().isPlaying());
    EXPECT_EQ(band.playButton()->text(), play);

    band.picture()->setFocus();
    QTest::keyClick(band.picture(), Qt::Key_Space);
    EXPECT_TRUE(driver->player().isPlaying());
    QTest::keyClick(band.picture(), Qt::Key_Space);
    EXPECT_FALSE(driver->player().isPlaying());
    EXPECT_TRUE(band.nextButton()->isEnabled());
}

// In a right-to-left window the page before stands on the right, its arrow points right, and the
// arrow keys turn pages the way the buttons point.
TEST_F(PreviewPlay, RightToLeftMirrorsThePlayControls) {
    addPicture(QStringLiteral("Wide"), 200, 0, 0, 0);
    driver->updateNow();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        band.setLayoutDirection(direction);
        QTest::qWait(0);
        const int play = band.playButton()->geometry().center().x();
        const int previous = band.previousButton()->geometry().center().x();
        const int next = band.nextButton()->geometry().center().x();
        EXPECT_EQ(rtl, play > previous) << "Play on the side reading starts from";
        EXPECT_EQ(rtl, previous > next);
        EXPECT_EQ(band.previousButton()->arrowType(), rtl ? Qt::RightArrow : Qt::LeftArrow);
        EXPECT_EQ(band.nextButton()->arrowType(), rtl ? Qt::LeftArrow : Qt::RightArrow);

        band.setPage(1);
        band.picture()->setFocus();
        QTest::keyClick(band.picture(), rtl ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_EQ(band.page(), 2) << "the key that points as Next points turns forward";
        QTest::keyClick(band.picture(), rtl ? Qt::Key_Right : Qt::Key_Left);
        QTest::keyClick(band.picture(), rtl ? Qt::Key_Right : Qt::Key_Left);
        EXPECT_EQ(band.page(), 0);
    }
}

} // namespace
