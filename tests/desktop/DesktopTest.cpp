#include "DesktopFixture.h"

#include "EventLoopWaiter.h"

#include "base/IniFile.h"
#include "encode/StreamPages.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

using DesktopTest = DesktopFixture;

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

TEST_F(DesktopTest, SendsTheAddedTextItemAndSavesItOnClose) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    click(Tool::Text);
    click(Tool::Send);
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(cardProgram()); }, kTransferLimit))
        << "the card never held a complete program\n"
        << seen();
    screenshot(QStringLiteral("desktop-send.png"));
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
// end it, not wait for it, and still write the program.
TEST_F(DesktopTest, ClosingDuringATransferEndsItAndSavesTheProgram) {
    ASSERT_NO_FATAL_FAILURE(startEditor({{QStringLiteral("DELAY_MS"), QStringLiteral("300")}}));
    click(Tool::Text);
    click(Tool::Send);
    ASSERT_TRUE(waitFor([this] { return loggedFrames(kProgramBlock).size() >= 2; }, kTransferLimit))
        << "the transfer never began\n"
        << seen();
    screenshot(QStringLiteral("desktop-close-during-send.png"));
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

// Keys typed into the text box show in the preview on the screen, pixel for pixel as the card
// lights the item's first page once it is sent.
TEST_F(DesktopTest, TypedTextShowsInThePreviewAsTheCardLightsIt) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    click(Tool::Text);
    clickClient(QPoint(485, 140)); // into the rich-text box
    type(QStringLiteral("Hi 5"));
    // The preview, centred 50 pixels down, one pixel per LED.
    const QRect previewArea((755 - kColumns) / 2, 50, kColumns, kRows);
    QImage shown;
    const auto lit = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(0, 0, 0);
        return count;
    };
    // The last key's picture: the one that stays while nothing more is typed.
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage before = grabClient(previewArea);
            runEventsFor(300ms);
            shown = grabClient(previewArea);
            return !shown.isNull() && lit(shown) > 20 && shown == before;
        },
        kTransferLimit))
        << "the preview never showed the typed text\n"
        << seen();
    screenshot(QStringLiteral("desktop-typed-preview.png"));

    click(Tool::Send);
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(cardProgram()); }, kTransferLimit))
        << "the card never held a complete program\n"
        << seen();
    const QByteArray bytes = readAll(cardProgram());
    const std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    const auto pages = StreamPages::read(stream, SendGeometry{1, kRows, kColumns});
    ASSERT_TRUE(pages && pages->records().size() == 2) << seen();
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            // The new text is red on the card's red and green planes.
            const std::uint8_t expected = shown.pixel(x, y) == qRgb(255, 0, 0) ? StreamPages::kRed : 0;
            ASSERT_EQ(pages->lit(1, 0, x, y), expected) << "column " << x << ", row " << y;
        }
    }
    closeEditor();
}

} // namespace
