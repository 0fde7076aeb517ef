#include "DesktopFixture.h"

#include "EventLoopWaiter.h"

#include "base/IniFile.h"
#include "encode/StreamPages.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "richtext/RichTextReader.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

// Each test on a bare X server and under openbox.
class DesktopTest : public DesktopFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool underWindowManager() const override { return GetParam(); }
    static QString shotName(const char* what) {
        return QStringLiteral("desktop-%1%2.png")
            .arg(QString::fromLatin1(what), GetParam() ? QStringLiteral("-openbox") : QString());
    }
};

constexpr std::chrono::milliseconds kTransferLimit = 60s;

// Where two streams first differ, for the failure message.
std::string firstDifference(const QByteArray& a, const QByteArray& b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return "they first differ at byte " + std::to_string(i);
    }
    return "one is the start of the other";
}

// A new text item has no rich-text file until the item panel first stores its (empty) text.
void standInForNewText(const QString& file) {
    if (QFileInfo::exists(file))
        return;
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    out.write("{\\rtf1\\ansi }");
}

TEST_P(DesktopTest, SendsTheAddedTextItemAndSavesItOnClose) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    click(Tool::Text);
    click(Tool::Send);
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(cardProgram()); }, kTransferLimit))
        << "the card never held a complete program\n"
        << seen();
    screenshot(shotName("send"));
    closeEditor();
    ASSERT_EQ(editor().exitCode(), 0) << seen();

    ProgramList saved;
    ASSERT_TRUE(loadProgram(programFile(), saved)) << programFile().toStdString();
    ASSERT_EQ(saved.items().size(), 2u) << "the program file holds the opened item and the added one";
    EXPECT_EQ(saved.items()[0].name, QStringLiteral("Hello"));
    const ProgramItem& added = saved.items()[1];
    ASSERT_EQ(added.type(), ItemType::Text);
    EXPECT_TRUE(added.check);

    // The card's stream is what the command-line companion compiles from the saved program.
    ASSERT_NO_FATAL_FAILURE(standInForNewText(path(QStringLiteral("data/")) + added.textDetail()->fileName));
    const QByteArray expected =
        dravikctl({QStringLiteral("encode"), programFile(), QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray received = readAll(cardProgram());
    EXPECT_TRUE(received == expected) << "the card received " << received.size() << " bytes, dravikctl makes "
                                      << expected.size() << "; " << firstDifference(received, expected);

    IniFile settings;
    ASSERT_TRUE(settings.load(path(QStringLiteral("app.ini"))));
    EXPECT_EQ(settings.value(QStringLiteral("App"), QStringLiteral("xmlFileName")), programFile());
}

// A card slow to acknowledge keeps the transfer running while the window closes: the close must
// end it, not wait for it, and still write the program. Block 1's answer comes 4 s late, so the
// transfer waits there however slowly the close goes.
TEST_P(DesktopTest, ClosingDuringATransferEndsItAndSavesTheProgram) {
    ASSERT_NO_FATAL_FAILURE(startEditor({{QStringLiteral("FAULTS"), QStringLiteral("late:block:1@1=4000")}}));
    click(Tool::Text);
    click(Tool::Send);
    ASSERT_TRUE(waitFor([this] { return loggedFrames(kProgramBlock).size() >= 2; }, kTransferLimit))
        << "the transfer never began\n"
        << seen();
    screenshot(shotName("close-during-send"));
    closeEditor();
    ASSERT_EQ(editor().exitCode(), 0) << seen();
    ASSERT_FALSE(QFileInfo::exists(cardProgram()))
        << "the transfer ended before the window closed, so the close did not interrupt it\n"
        << seen();

    ProgramList saved;
    ASSERT_TRUE(loadProgram(programFile(), saved)) << programFile().toStdString();
    ASSERT_EQ(saved.items().size(), 2u) << "the added item was not saved on close";
    EXPECT_EQ(saved.items()[1].type(), ItemType::Text);
}

// Where the pure red of the typed text lies in the preview, the topmost red on the window; the
// text box below shows the same red in its letters. Empty when there is none.
QRect redArea(const QImage& image) {
    constexpr int kGapBelowPreview = 8; // rows without red that end the preview
    QRect area;
    int emptyRows = 0;
    for (int y = 0; y < image.height() && emptyRows < kGapBelowPreview; ++y) {
        bool red = false;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                area |= QRect(x, y, 1, 1);
                red = true;
            }
        emptyRows = red || area.isEmpty() ? 0 : emptyRows + 1;
    }
    return area;
}

// Keys typed into the text box show in the preview on the screen, pixel for pixel as the card
// lights the item's first page once it is sent, each LED a square of whole pixels (the LED look
// off).
TEST_P(DesktopTest, TypedTextShowsInThePreviewAsTheCardLightsIt) {
    ASSERT_NO_FATAL_FAILURE(addSettings("ledLook=0\n"));
    ASSERT_NO_FATAL_FAILURE(startEditor());
    click(Tool::Text); // a new text takes the keyboard in its box
    type(QStringLiteral("Hi 5"));
    QImage shown;
    // The last key's picture: the one that stays while nothing more is typed.
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage before = grabWindow();
            runEventsFor(300ms);
            shown = grabWindow();
            return !shown.isNull() && redArea(shown).width() > 10 && shown == before;
        },
        kTransferLimit))
        << "the preview never showed the typed text\n"
        << seen();
    screenshot(shotName("typed-preview"));

    click(Tool::Send);
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(cardProgram()); }, kTransferLimit))
        << "the card never held a complete program\n"
        << seen();
    const QByteArray bytes = readAll(cardProgram());
    const std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    const auto pages = StreamPages::read(stream, SendGeometry{1, kRows, kColumns});
    ASSERT_TRUE(pages && pages->records().size() == 2) << seen();
    QRect litLeds;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            if (pages->lit(1, 0, x, y) != 0)
                litLeds |= QRect(x, y, 1, 1);
    ASSERT_FALSE(litLeds.isEmpty()) << seen();

    // The zoom and the picture's corner follow from where the lit LEDs landed.
    const QRect red = redArea(shown);
    const int zoom = red.width() / litLeds.width();
    ASSERT_GE(zoom, 1);
    ASSERT_EQ(red.size(), litLeds.size() * zoom) << "every LED a square of " << zoom << " pixels";
    const QPoint corner = red.topLeft() - litLeds.topLeft() * zoom;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const QRect square(corner + QPoint(x, y) * zoom, QSize(zoom, zoom));
            ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(square))
                << "column " << x << ", row " << y;
            // The new text is red on the card's red and green planes; the square is one colour.
            const std::uint8_t expected = pages->lit(1, 0, x, y);
            for (const QPoint p : {square.topLeft(), square.bottomRight()})
                ASSERT_EQ(shown.pixel(p), expected == StreamPages::kRed ? qRgb(255, 0, 0) : qRgb(0, 0, 0))
                    << "column " << x << ", row " << y << " at zoom " << zoom;
        }
    }
    closeEditor();
}

// Where `colour` lies in the image; empty when nowhere.
QRect areaOf(const QImage& image, QRgb colour) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

// A picture item chosen in the tree shows its first page in the preview, large, in the LED look.
TEST_P(DesktopTest, APictureItemShowsItsFirstPageLarge) {
    // A yellow picture as wide as two screens; yellow is nowhere else in the window.
    QImage picture(2 * kColumns, kRows, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    const QString file = path(QStringLiteral("yellow.bmp"));
    ASSERT_TRUE(picture.save(file));
    ProgramList program;
    ASSERT_TRUE(loadProgram(programFile(), program));
    ProgramItem& image = program.createItem(ItemType::Image, file);
    image.name = QStringLiteral("Yellow");
    ASSERT_TRUE(saveProgram(programFile(), program));
    ASSERT_NO_FATAL_FAILURE(startEditor());

    // The tree takes the keyboard where it has no item; End selects the last item.
    const QImage start = grabWindow();
    ASSERT_FALSE(start.isNull());
    int treeBottom = -1;
    for (int y = start.height() - 1; y > 0 && treeBottom < 0; --y)
        if (start.pixel(120, y) == qRgb(255, 255, 255))
            treeBottom = y;
    ASSERT_GT(treeBottom, 0) << "no tree at column 120";
    clickWindow(QPoint(120, treeBottom - 5));
    press(QStringLiteral("End"));

    QRect yellow;
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage shot = grabWindow();
            yellow = shot.isNull() ? QRect() : areaOf(shot, qRgb(255, 255, 0));
            return yellow.width() > kColumns;
        },
        kTransferLimit))
        << "the picture never showed\n"
        << seen();
    screenshot(shotName("picture-preview"));
    // 64 x 16 LEDs, each a dot a little smaller than its cell of whole pixels.
    const int zoom = (yellow.width() + kColumns - 1) / kColumns;
    EXPECT_GE(zoom, 4) << yellow.width() << " x " << yellow.height() << " pixels of yellow";
    EXPECT_EQ((yellow.height() + kRows - 1) / kRows, zoom);
    EXPECT_LT(yellow.width(), kColumns * zoom) << "the dots have a gap";
    closeEditor();
}

// Ctrl+1 puts the keyboard in the new text's box, so what is typed next is its text; a new clock
// gives it back to the tree, where Delete and then Ctrl+Z bring the text item back with its text.
TEST_P(DesktopTest, ANewTextTakesTheKeyboardAndUndoBringsADeletedItemBack) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    // Without a window manager nothing gives the window the keyboard: a click on the tree's item does.
    clickWindow(QPoint(110, 209));
    press(QStringLiteral("ctrl+1"));
    type(QStringLiteral("Hi there"));
    press(QStringLiteral("ctrl+4"));
    press(QStringLiteral("Up"));
    press(QStringLiteral("Delete"));
    press(QStringLiteral("ctrl+z"));
    screenshot(shotName("undo-delete"));
    closeEditor();
    ASSERT_EQ(editor().exitCode(), 0) << seen();

    ProgramList saved;
    ASSERT_TRUE(loadProgram(programFile(), saved)) << programFile().toStdString();
    ASSERT_EQ(saved.items().size(), 3u) << "the deleted item is back";
    const TextDetail* text = saved.items()[1].textDetail();
    ASSERT_NE(text, nullptr);
    QString why;
    const std::optional<RichText> typed =
        RichTextReader::readFile(path(QStringLiteral("data/")) + text->fileName, &why);
    ASSERT_TRUE(typed.has_value()) << why.toStdString();
    EXPECT_EQ(typed->text.trimmed(), QStringLiteral("Hi there"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "Bare"; });

} // namespace
