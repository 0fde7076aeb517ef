// The preview band shows what the card lights for every kind of item, page by page, in the card's
// order, and says why when an item has nothing to show.
#include "GifWriter.h"

#include "app/AppSettings.h"
#include "app/LivePreview.h"
#include "encode/ItemTextAttributes.h"
#include "encode/ProgramEncoder.h"
#include "encode/StreamPages.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "richtext/RichTextWriter.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewDriver.h"
#include "ui/preview/PreviewPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Each colour in a band of columns: what lights depends on the screen's colours and, for
// pictures, on the card's filter of colours the screen lacks.
QImage colourBands(int width, int height, int shift) {
    const QRgb colours[] = {kRed, kGreen, kBlue, kWhite, qRgb(255, 0, 1), qRgb(255, 255, 0)};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 5 == 0 ? 0 : colours[((x + shift) / 7) % 6]);
    return image;
}

RichText colouredText(const QString& text) {
    RichText rich;
    const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF};
    for (int i = 0; i < text.size(); ++i) {
        CharFormat format;
        format.faceName = QStringLiteral("DejaVu Sans Mono");
        format.heightTwips = 240;
        format.color = colours[i % 5];
        rich.text.append(text[i]);
        rich.formats.push_back(format);
    }
    return rich;
}

class PreviewPages : public ::testing::Test {
protected:
    PreviewPages() {
        settings.dataFolder = dir.path() + u'/';
        settings.screenPara.yIndex = 2; // 16 rows
        settings.screenPara.xIndex = 1; // 64 columns
        program.setFileFolder(dir.path() + u'/');
        driver = std::make_unique<PreviewDriver>(
            band, [this] { return shown; }, [this] { return edited ? &live : nullptr; }, program, settings);
        band.resize(400, 160);
        band.show();
        band.picture()->setZoomChoice(1);
        band.picture()->setLedLook(false);
    }

    SendGeometry geometry() const {
        return {settings.screenPara.rgb, static_cast<std::uint8_t>(settings.screenPara.height()),
                static_cast<std::uint16_t>(settings.screenPara.width())};
    }

    // The LEDs the picture shows now, one pixel each, as grabbed from the screen.
    QImage shownLeds() {
        QTest::qWait(0);
        PreviewPicture* picture = band.picture();
        EXPECT_EQ(picture->zoom(), 1);
        const QImage grabbed = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return grabbed.copy(picture->pictureRect());
    }

    // Every page the card gets for `item`, compared with what the band shows for it.
    void expectCardPages(const ProgramItem& item, const std::string& what) {
        ProgramEncoder encoder(settings.dataFolder);
        encoder.setTextColor(settings.color);
        ASSERT_TRUE(
            encoder.encodeProgram(std::vector<ProgramItem>{item}, geometry(), program.fileFolder()).ok());
        const auto card = StreamPages::read(encoder.stream(), geometry());
        ASSERT_TRUE(card && card->records().size() == 1) << what;
        const int count = card->records().front().pageCount();
        ASSERT_GT(count, 0) << what;
        driver->updateNow();
        ASSERT_EQ(band.pages().pageCount(), count) << what;
        int lit = 0;
        for (int page = 0; page < count; ++page) {
            band.setPage(page);
            const QImage shown = shownLeds();
            ASSERT_EQ(shown.size(), QSize(geometry().width, geometry().height)) << what;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const std::uint8_t leds = card->lit(0, page, x, y);
                    const QRgb expected =
                        qRgb(leds & StreamPages::kRed ? 255 : 0, leds & StreamPages::kGreen ? 255 : 0,
                             leds & StreamPages::kBlue ? 255 : 0);
                    ASSERT_EQ(shown.pixel(x, y), expected)
                        << what << ", page " << page << " at " << x << "," << y;
                    lit += leds != 0;
                }
        }
        if (item.type() != ItemType::Time) {
            EXPECT_GT(lit, 0) << what << ": a fixture that lights nothing shows nothing";
        }
    }

    QTemporaryDir dir;
    AppSettings settings;
    ProgramList program;
    PreviewBand band;
    LivePreview live;
    std::optional<ProgramItem> shown;
    bool edited = false;
    std::unique_ptr<PreviewDriver> driver;
};

TEST_F(PreviewPages, EveryItemShowsTheCardsPagesInEveryColourMode) {
    // A picture two screens and a bit wide, last page first; an animation of three frames, one
    // smaller than the screen; a text typed and one read from its file, each wider than a screen.
    ASSERT_TRUE(colourBands(150, 16, 0).save(dir.filePath(QStringLiteral("wide.bmp"))));
    GifWriter gif(QSize(48, 16));
    for (int k = 0; k < 3; ++k)
        gif.addFrame(colourBands(48, 16, 7 * k));
    ASSERT_TRUE(gif.save(dir.filePath(QStringLiteral("frames.gif"))));
    const RichText typed = colouredText(QStringLiteral("Preview"));
    QFile file(dir.filePath(QStringLiteral("stored.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RichTextWriter::toRtf(colouredText(QStringLiteral("Sign"))));
    file.close();

    struct Case {
        const char* name;
        std::function<ProgramItem()> make;
        bool typed;
    };
    const Case cases[] = {
        {"picture",
         [] {
             ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
             *item.fileName() = QStringLiteral("wide.bmp");
             item.effect = 2;
             return item;
         },
         false},
        {"animation",
         [] {
             ProgramItem item = ProgramItem::withDefaults(ItemType::Animation);
             *item.fileName() = QStringLiteral("frames.gif");
             return item;
         },
         false},
        {"typed text",
         [] {
             ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
             item.textDetail()->fileName = QStringLiteral("typed.rtf");
             item.effect = 2;
             return item;
         },
         true},
        // Centred and moving as one strip: the card pads it, so the preview does too.
        {"stored text",
         [] {
             ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
             item.textDetail()->fileName = QStringLiteral("stored.rtf");
             item.textDetail()->align = 1;
             item.effect = 1;
             return item;
         },
         false},
        {"clock", [] { return ProgramItem::withDefaults(ItemType::Time); }, false},
    };
    for (const int rgb : {0, 1, 2}) {
        settings.screenPara.rgb = static_cast<std::uint8_t>(rgb);
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + " on colour mode " + std::to_string(rgb);
            ProgramItem item = c.make();
            edited = c.typed;
            if (c.typed) {
                // The panel's text as the item's file will hold it, which the encoder reads.
                live.setColourMode(rgb);
                live.drawText(typed, textAttributesOf(item), QSize(64, 16), settings.color);
                QFile out(dir.filePath(item.textDetail()->fileName));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(RichTextWriter::toRtf(live.drawnText()));
            }
            shown = item;
            expectCardPages(item, what);
        }
    }
}

TEST_F(PreviewPages, WithNothingSelectedTheFirstCheckedItemShows) {
    ProgramItem unchecked = ProgramItem::withDefaults(ItemType::Time);
    unchecked.check = false;
    unchecked.name = QStringLiteral("Off");
    program.appendLoaded(unchecked);
    ProgramItem clock = ProgramItem::withDefaults(ItemType::Time);
    clock.name = QStringLiteral("Clock");
    program.appendLoaded(clock);
    driver->updateNow();
    EXPECT_EQ(band.pages().type(), ItemType::Time);
    EXPECT_EQ(band.pages().pageCount(), 1);
    // The clock's page is blank: the line says the sign draws it.
    EXPECT_TRUE(band.lineText().contains(QStringLiteral("Clock"))) << band.lineText().toStdString();
    EXPECT_TRUE(band.lineText().contains(QStringLiteral("clock here"))) << band.lineText().toStdString();
}

// The reason stands where the sign would, never a dark box; the page buttons turn pages in the
// order the card gets them.
TEST_F(PreviewPages, AMissingOrUnreadablePictureSaysWhyInTheSignsPlace) {
    QFile notPicture(dir.filePath(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("just words");
    notPicture.close();
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case c :
         {Case{"gone.bmp", "is missing"}, Case{"notes.bmp", "is not a picture"}, Case{"", "No file"}}) {
        ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
        *item.fileName() = QString::fromLatin1(c.file);
        shown = item;
        driver->updateNow();
        EXPECT_TRUE(band.shownReason().contains(QString::fromLatin1(c.says)))
            << band.shownReason().toStdString();
        EXPECT_TRUE(band.shownReason().contains(QString::fromLatin1(c.file))) << c.file;
        EXPECT_FALSE(band.nextButton()->isEnabled());
    }
    ASSERT_TRUE(colourBands(150, 16, 0).save(dir.filePath(QStringLiteral("gone.bmp"))));
    ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
    *item.fileName() = QStringLiteral("gone.bmp");
    shown = item;
    driver->updateNow();
    EXPECT_TRUE(band.shownReason().isEmpty()) << "once the file is there, its pages show";
    EXPECT_EQ(band.page(), 0);
    EXPECT_FALSE(band.previousButton()->isEnabled());
    QTest::mouseClick(band.nextButton(), Qt::LeftButton);
    QTest::mouseClick(band.nextButton(), Qt::LeftButton);
    EXPECT_EQ(band.page(), 2);
    EXPECT_FALSE(band.nextButton()->isEnabled());
    EXPECT_EQ(band.picture()->description(), QStringLiteral("16 x 64 LEDs, 1x, page 3 of 3"));
}

} // namespace
