// The preview as the panel draws it: which controls redraw it, where a text lands on the screen,
// black for everything but a text item, and the text as its file will give it to the card.
#include "PanelFixture.h"

#include "app/LedLook.h"
#include "encode/ProgramEncoder.h"
#include "encode/StreamPages.h"
#include "ui/panel/ColorButton.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/preview/PreviewPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <set>

namespace {

const QString kMono = QStringLiteral("DejaVu Sans Mono");

std::set<int> litColumns(const QImage& image) {
    std::set<int> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                out.insert(x);
    return out;
}

std::set<int> range(int from, int to) {
    std::set<int> out;
    for (int x = from; x < to; ++x)
        out.insert(x);
    return out;
}

bool allBlack(const QImage& image) {
    return litColumns(image).empty();
}

using Preview = PanelTest;

// The controls that change what the picture shows redraw it at once; the others wait for the next
// redraw, and a change of format is no change of content.
TEST_F(Preview, AlignRedrawsAtOnceAndBorderDoesNot) {
    auto panel = makePanel();
    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(item);
    TextItemControls* text = panel->textControls();
    text->colorButton()->setPicker([](const QColor&, QWidget*) { return QColor(Qt::green); });
    struct Case {
        const char* name;
        std::function<void()> change;
        bool redraws;
    };
    const Case cases[] = {
        {"typing", [&] { QTest::keyClicks(text->box(), QStringLiteral("a")); }, true},
        {"align", [&] { QTest::keyClick(text->alignList(), Qt::Key_Down); }, true},
        {"y offset", [&] { QTest::keyClick(text->yOffsetList(), Qt::Key_Down); }, true},
        {"effect", [&] { QTest::keyClick(text->effectList(), Qt::Key_Down); }, true},
        {"Arabic", [&] { QTest::mouseClick(text->arabicBox(), Qt::LeftButton); }, true},
        {"border", [&] { QTest::keyClick(text->borderList(), Qt::Key_Down); }, false},
        {"border colour", [&] { QTest::keyClick(text->borderColorList(), Qt::Key_Down); }, false},
        {"border speed", [&] { QTest::keyClick(text->borderSpeedList(), Qt::Key_Down); }, false},
        {"speed", [&] { QTest::keyClick(text->speedList(), Qt::Key_Down); }, false},
        {"stay", [&] { QTest::keyClick(text->stayList(), Qt::Key_Down); }, false},
        {"size", [&] { QTest::keyClick(text->sizeList(), Qt::Key_Down); }, false},
        {"font", [&] { QTest::keyClick(text->fontList(), Qt::Key_Down); }, false},
        {"colour", [&] { QTest::mouseClick(text->colorButton(), Qt::LeftButton); }, false},
        {"bold", [&] { QTest::mouseClick(text->boldButton(), Qt::LeftButton); }, false},
    };
    for (const Case& c : cases) {
        QSignalSpy refreshed(panel.get(), &ItemPropertyPanel::previewRefreshed);
        c.change();
        EXPECT_EQ(refreshed.count(), c.redraws ? 1 : 0) << c.name;
    }
}

// 40 columns of text centred on a 64-column screen start at column 12, whatever the effect: the
// card pads a text that fits the screen, and the preview shows what the card lights.
TEST_F(Preview, FortyColumnsCentredOnSixtyFourAsTheCardPagesThem) {
    auto panel = makePanel();
    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(item);
    TextItemControls* text = panel->textControls();
    ASSERT_TRUE(pick(text->fontList(), kMono));
    ASSERT_TRUE(pick(text->sizeList(), QStringLiteral("12")));
    // Underlined, so every column of each character's advance is lit.
    QTest::mouseClick(text->underlineButton(), Qt::LeftButton);
    QTest::keyClicks(text->box(), QStringLiteral("MMMM"));
    ASSERT_EQ(panel->previewPicture().size(), QSize(64, 16));
    ASSERT_EQ(litColumns(panel->previewPicture()), range(0, 40)) << "four characters of 10 columns";

    struct Case {
        int effect;
        int align;
        int first;
    };
    for (const Case c : {Case{0, 1, 12}, Case{0, 2, 24}, Case{1, 1, 12}, Case{2, 2, 24}, Case{3, 1, 12}}) {
        text->effectList()->setCurrentIndex(c.effect);
        text->alignList()->setCurrentIndex(c.align);
        EXPECT_EQ(litColumns(panel->previewPicture()), range(c.first, c.first + 40))
            << "effect " << c.effect << " align " << c.align;
    }
}

TEST_F(Preview, EverythingButATextItemIsBlackAtTheScreensSize) {
    settings.screenPara.yIndex = 0;  // 12 rows
    settings.screenPara.xIndex = 21; // 288 columns
    auto panel = makePanel();
    ProgramItem text = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(text);
    QTest::keyClicks(panel->textControls()->box(), QStringLiteral("HHHH"));
    ASSERT_FALSE(allBlack(panel->previewPicture()));

    ProgramItem image = ProgramItem::withDefaults(ItemType::Image);
    ASSERT_TRUE(panel->commitPanel(text));
    panel->showPanel(image);
    panel->hidePanel(text);
    EXPECT_EQ(panel->previewPicture().size(), QSize(288, 12));
    EXPECT_TRUE(allBlack(panel->previewPicture()));

    // The root selected: nothing shown, still black.
    ASSERT_TRUE(panel->commitPanel(image));
    panel->hidePanel(image);
    EXPECT_EQ(panel->previewPicture().size(), QSize(288, 12));
    EXPECT_TRUE(allBlack(panel->previewPicture()));
}

// The preview shows the text as read back from its rich text; text without a colour of its own
// (from another editor) shows in the configured colour, in the box and in the picture.
TEST_F(Preview, ShowsTheTextAsItsFileGivesItInTheConfiguredAutomaticColour) {
    settings.color = 0x00FF00;
    writeTextFile(settings.dataFolder + QStringLiteral("auto.rtf"),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\f0\\fs24 MM\\par}");
    auto panel = makePanel();
    ProgramItem item = textItem(QStringLiteral("auto.rtf"));
    panel->showPanel(item);
    RichTextBox* box = panel->textControls()->box();
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::black));

    const QImage shown = panel->previewPicture();
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(0, 255, 0)}));

    EXPECT_EQ(panel->previewedText().text, QStringLiteral("MM"));
    EXPECT_TRUE(panel->previewedText().formats.front().autoColor);
}

// On a red-green and on a red sign the panel's preview is the card's first page: blue lights
// nothing, yellow only the colours the screen has.
TEST_F(Preview, ShowsOnlyTheColoursTheScreenHasAsTheCardsFirstPage) {
    // Blue, then yellow (the file's colour table is red, green, blue).
    writeTextFile(settings.dataFolder + QStringLiteral("blue.rtf"),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans Mono;}}{\\colortbl;\\red0\\green0\\blue255;"
                  "\\red255\\green255\\blue0;}\\f0\\fs24\\cf1 MM\\cf2 MM\\par}");
    for (const int rgb : {1, 0}) {
        settings.screenPara.rgb = static_cast<std::uint8_t>(rgb);
        auto panel = makePanel();
        ProgramItem item = textItem(QStringLiteral("blue.rtf"));
        item.effect = 0;
        panel->showPanel(item);
        const QImage shown = panel->previewPicture();

        ProgramEncoder encoder(settings.dataFolder);
        const SendGeometry geometry{static_cast<std::uint8_t>(rgb), 16, 64};
        ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{item}, geometry).ok());
        const auto pages = StreamPages::read(encoder.stream(), geometry);
        ASSERT_TRUE(pages.has_value());
        ASSERT_EQ(shown.size(), QSize(64, 16));
        std::set<QRgb> colours;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t leds = pages->lit(0, 0, x, y);
                const QRgb expected =
                    qRgb(leds & StreamPages::kRed ? 255 : 0, leds & StreamPages::kGreen ? 255 : 0,
                         leds & StreamPages::kBlue ? 255 : 0);
                ASSERT_EQ(shown.pixel(x, y), expected) << "rgb " << rgb << " at " << x << "," << y;
                colours.insert(expected);
            }
        }
        const QRgb yellowShown = rgb == 1 ? qRgb(255, 255, 0) : qRgb(255, 0, 0);
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), yellowShown})) << "rgb " << rgb;
    }
}

// A 4 x 3 sign: red, green, blue, white and dark LEDs in a pattern no shift or mirror keeps.
QImage smallSign() {
    const QRgb colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000};
    QImage image(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, colours[(x * 3 + y * 2) % 5]);
    return image;
}

// Every LED a square of whole pixels, the zoom fixed or the largest that fits, centred in the
// area: in plain squares each square is the LED's colour; in the LED look a round dot on the dark
// board with a gap to its neighbours, unlit ones faintly grey.
TEST(PreviewZoom, WholePixelsPerLedAtOneFourAndFitWithAndWithoutTheLedLook) {
    const QImage sign = smallSign();
    struct Case {
        int choice; // 0: Fit
        QSize area;
        int zoom;
    };
    const Case cases[] = {
        {1, {40, 30}, 1},
        {4, {40, 30}, 4},
        {PreviewPicture::kFit, {4, 3}, 1},   // the first room: one pixel each
        {PreviewPicture::kFit, {3, 2}, 1},   // less room than LEDs: never less than one
        {PreviewPicture::kFit, {23, 11}, 3}, // the height allows three, the width five
        {PreviewPicture::kFit, {45, 40}, 8}, // never more than eight
    };
    for (const bool dots : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "choice " << c.choice << " in " << c.area.width() << " x "
                                            << c.area.height() << (dots ? " with dots" : ""));
            PreviewPicture preview;
            preview.setPicture(sign);
            preview.setLedLook(dots);
            preview.setZoomChoice(c.choice);
            preview.resize(c.area.expandedTo(preview.minimumSizeHint()));
            ASSERT_EQ(preview.zoom(), c.zoom);
            const QImage shown = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect at = preview.pictureRect();
            ASSERT_EQ(at.size(), sign.size() * c.zoom);
            EXPECT_LE(std::abs(at.left() - (shown.width() - at.right() - 1)), 1) << "centred across";
            EXPECT_LE(std::abs(at.top() - (shown.height() - at.bottom() - 1)), 1) << "centred down";
            const std::vector<bool> dot = LedLook::dotMask(c.zoom);
            for (int y = 0; y < at.height(); ++y) {
                for (int x = 0; x < at.width(); ++x) {
                    const QRgb led = sign.pixel(x / c.zoom, y / c.zoom);
                    const bool inDot =
                        !dots || dot[static_cast<std::size_t>((y % c.zoom) * c.zoom + x % c.zoom)];
                    const QRgb expected = !inDot                      ? LedLook::kBoard
                                          : led == 0xFF000000 && dots ? LedLook::kUnlit
                                                                      : led;
                    ASSERT_EQ(shown.pixel(at.topLeft() + QPoint(x, y)), expected) << x << "," << y;
                }
            }
            if (dots && c.zoom == 8) {
                // Round: the corners of a cell stay dark, its middle lit.
                EXPECT_FALSE(dot[0]);
                EXPECT_TRUE(dot[static_cast<std::size_t>(3 * 8 + 3)]);
            }
            EXPECT_EQ(preview.toolTip(), QStringLiteral("3 x 4 LEDs, %1x").arg(c.zoom));
            EXPECT_EQ(preview.accessibleDescription(), preview.toolTip());
        }
    }
}

// Ctrl and the wheel ask for one zoom step a notch; the wheel alone is left to the scroll area.
TEST(PreviewZoom, CtrlAndTheWheelStepTheZoom) {
    PreviewPicture preview;
    preview.setPicture(smallSign());
    QSignalSpy stepped(&preview, &PreviewPicture::zoomStepped);
    const QPointF at(2, 2);
    QWheelEvent up(at, at, {}, {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&preview, &up);
    QWheelEvent plain(at, at, {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&preview, &plain);
    EXPECT_FALSE(plain.isAccepted());
    // A touchpad's small turns add up to a notch.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent fine(at, at, {}, {0, -30}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&preview, &fine);
    }
    ASSERT_EQ(stepped.count(), 2);
    EXPECT_EQ(stepped[0][0].toInt(), 1);
    EXPECT_EQ(stepped[1][0].toInt(), -1);
}

} // namespace
