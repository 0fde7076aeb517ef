#include "DesktopFixture.h"

#include "base/IniFile.h"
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

} // namespace
