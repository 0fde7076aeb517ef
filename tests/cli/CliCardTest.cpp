// The card commands of the real dravikctl against the preloaded simulated card.
#include "CliFixture.h"

#include "SimulatedCardConfig.h"

#include "app/AppSettings.h"
#include "app/EditorInstance.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kMsgTimeSet = 3;
constexpr int kMsgProgramSent = 4;
constexpr int kMsgLinkFailed = 5;
constexpr int kMsgNoReply = 6;
constexpr int kMsgParaRead = 16;
constexpr int kMsgParaSent = 17;
constexpr int kMsgInitialised = 21;
constexpr int kMsgScreenFound = 24;
constexpr int kMsgProgramUnconfirmed = 25;
constexpr int kCardSilent = -1; // the card opened, but did not answer: a message of its own

class CliCardTest : public CliFixture {
protected:
    static void expectFailure(const Dravikctl::Result& r, int message, const QString& hint) {
        EXPECT_EQ(r.exitCode, 1);
        // Progress lines of a transfer may come first.
        EXPECT_TRUE(r.err.split(u'\n').contains(message_(message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(hint)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    static QString message_(int n) {
        return n == kCardSilent ? QStringLiteral("The sign's card is connected but does not answer")
                                : message(n);
    }
    AppSettings settingsOfHome() const {
        AppSettings s;
        s.loadSettings(home());
        return s;
    }
};

} // namespace

// The program compiled for the screen the card reports (16 x 96 RGB, not the configured
// 12 x 60) reaches the card whole, in acknowledged blocks with progress lines on stderr.
TEST_F(CliCardTest, SendLeavesTheProgramOnTheCard) {
    Dravikctl d = dravikctl();
    d.card(QStringLiteral("WIDTH"), QStringLiteral("96"));
    d.card(QStringLiteral("RGB"), QStringLiteral("2"));
    const auto r = d.run({QStringLiteral("send"), program()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, message(kMsgProgramSent) + u'\n');

    ProgramList list;
    ASSERT_TRUE(loadProgram(program(), list));
    ProgramEncoder encoder(home() + QStringLiteral("/data/"));
    ASSERT_TRUE(encoder.encodeProgram(list, SendGeometry{.rgb = 2, .height = 16, .width = 96}).ok());
    QFile kept(QString::fromStdString(simulatedProgramPath(cardState().toStdString())));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray bytes = kept.readAll();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), encoder.stream());

    const int blocks = static_cast<int>(CardFrame::blockCount(encoder.stream().size()));
    EXPECT_EQ(loggedFrames(0x00).size(), 1);
    const QStringList blockFrames = loggedFrames(0x08);
    EXPECT_EQ(blockFrames.size(), blocks);
    for (const QString& line : blockFrames)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" accepted"))) << line.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("100% (%1/%1 blocks)").arg(blocks))) << r.err.toStdString();
}

// Block 2's first sending is lost on the way; its resend gets there, but the first sending is
// never answered, and an answer coming after it could not be told from a later block's.
// A card that answers more often than it was sent to leaves the count of its answers in doubt.
TEST_F(CliCardTest, ASendTheCardMayNotHoldWholeEndsWithItsOwnExitStatus) {
    Dravikctl d = dravikctl();
    d.card(QStringLiteral("FAULTS"), QStringLiteral("twice:block:1@1"));
    const auto r = d.run({QStringLiteral("send"), program()});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.split(u'\n').contains(message(kMsgProgramUnconfirmed))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("send the program again"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

// A late answer and a lost frame: every block got there and was answered. The end line and the
// JSON say how many blocks went out more than once. The late answer comes 1.5 s after the resend
// is due, so a slow reply timer still resends first.
TEST_F(CliCardTest, ASendWithResentBlocksSaysHowMany) {
    Dravikctl d = dravikctl();
    d.card(QStringLiteral("FAULTS"), QStringLiteral("late:block:1@1=2000,lose:block:2@1"));
    const auto r = d.run({QStringLiteral("send"), program()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, message(kMsgProgramSent) + QStringLiteral(" (2 blocks sent again)\n"));
    const auto json = d.run({QStringLiteral("send"), program(), QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(json.outBytes).object().value("resentBlocks").toInt(-1), 2);
}

TEST_F(CliCardTest, CheckTimeAndInitialReachTheCard) {
    const auto time = dravikctl().run({QStringLiteral("check-time")});
    ASSERT_EQ(time.exitCode, 0) << time.err.toStdString();
    EXPECT_EQ(time.out, message(kMsgTimeSet) + u'\n');
    const auto state = loadSimulatedCardState(cardState().toStdString(), ParaBlock{});
    ASSERT_TRUE(state && state->clock);
    EXPECT_EQ(state->clock->year, QDate::currentDate().year());

    const auto initial = dravikctl().run({QStringLiteral("initial")});
    ASSERT_EQ(initial.exitCode, 0) << initial.err.toStdString();
    EXPECT_EQ(initial.out, message(kMsgInitialised) + u'\n');
    EXPECT_EQ(loggedFrames(0x0A).size(), 1);
}

TEST_F(CliCardTest, SearchScreenKeepsTheCardsScreenInTheSettings) {
    Dravikctl d = dravikctl();
    d.card(QStringLiteral("ADDR"), QStringLiteral("1"));
    d.card(QStringLiteral("HEIGHT"), QStringLiteral("14"));
    d.card(QStringLiteral("WIDTH"), QStringLiteral("112"));
    d.card(QStringLiteral("RGB"), QStringLiteral("2"));
    d.card(QStringLiteral("OE"), QStringLiteral("1"));
    d.card(QStringLiteral("BAT"), QStringLiteral("0"));
    const auto r = d.run({QStringLiteral("search-screen")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(message(kMsgScreenFound) + u'\n')) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nwidth  112\n"))) << r.out.toStdString();

    const AppSettings s = settingsOfHome();
    EXPECT_EQ(s.screenPara.yIndex, 1);
    EXPECT_EQ(s.screenPara.xIndex, 112 / 14 - 3);
    EXPECT_EQ(s.screenPara.rgb, 2);
    EXPECT_EQ(s.screenPara.oe, 1);
    EXPECT_EQ(s.screenPara.bat, 0);
    EXPECT_EQ(s.screenPara.hostAddr, 1);
    EXPECT_EQ(s.color, 0x0000FFu);
}

// The editor writes app.ini when it closes, so the command that writes it refuses while an editor
// holds the folder; reading commands run, and once the editor is gone the search runs again.
TEST_F(CliCardTest, SearchScreenWaitsForTheEditorOfItsFolder) {
    const auto settingsFile = [this] {
        QFile ini(home() + QStringLiteral("/app.ini"));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    };
    const QByteArray before = settingsFile();
    Dravikctl d = dravikctl();
    d.card(QStringLiteral("ADDR"), QStringLiteral("1"));
    {
        // The children look in the same runtime folder as this process.
        EditorInstance editor(home());
        ASSERT_EQ(editor.claim(), EditorInstance::Claim::First);
        const auto refused = d.run({QStringLiteral("search-screen")});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("The editor is open on %1").arg(home())))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        EXPECT_TRUE(loggedFrames(0x00).isEmpty()) << "the card was asked nothing";
        EXPECT_EQ(settingsFile(), before);
        const auto read = d.run({QStringLiteral("get-para")});
        EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    }
    const auto found = d.run({QStringLiteral("search-screen")});
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_NE(settingsFile(), before);
}

// What one process writes into the card, the next one reads back; the settings stay as they were.
TEST_F(CliCardTest, SendParaThenGetParaRoundTrip) {
    QFile ini(home() + QStringLiteral("/app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();

    const auto sent = dravikctl().run(
        {QStringLiteral("send-para"), QStringLiteral("--height"), QStringLiteral("16"),
         QStringLiteral("--width=128"), QStringLiteral("--rgb"), QStringLiteral("RG"), QStringLiteral("--oe"),
         QStringLiteral("High"), QStringLiteral("--data"), QStringLiteral("5026"), QStringLiteral("--bright"),
         QStringLiteral("1"), QStringLiteral("--bat"), QStringLiteral("hide")});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out, message(kMsgParaSent) + u'\n');

    const auto read = dravikctl().run({QStringLiteral("get-para")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, message(kMsgParaRead) + QStringLiteral("\n"
                                                               "port   USB\n"
                                                               "addr   1\n"
                                                               "height 16\n"
                                                               "width  128\n"
                                                               "rgb    RG`\n"
                                                               "oe     Hign\n"
                                                               "data   5026\n"
                                                               "bright 1\n"
                                                               "bat    Hide\n"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
}

// Failures: the status message first, then on stderr what is likely wrong and what to do.
TEST_F(CliCardTest, CardFailuresSayWhatHappenedAndWhatToDo) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> card;
        QStringList args;
        int message;
        const char* hint;
        const char* contradiction = nullptr; // words that would contradict the message
    };
    const Case cases[] = {
        {"no card", {{"ABSENT", "1"}}, {QStringLiteral("check-time")}, kMsgLinkFailed, "not plugged in"},
        {"silent card",
         {{"SILENT", "1"}},
         {QStringLiteral("get-para")},
         kCardSilent,
         "did not answer at address 1"},
        {"silent after the handshake",
         {{"FAULTS", "drop:time"}},
         {QStringLiteral("check-time")},
         kMsgNoReply,
         "fell silent"},
        {"vanishing mid-transfer",
         {{"VANISH_AFTER", "4"}},
         {QStringLiteral("send"), QStringLiteral("PROGRAM")},
         kMsgNoReply,
         "fell silent"},
        {"another address", {{"ADDR", "7"}}, {QStringLiteral("initial")}, kCardSilent, "hostAddr"},
        {"a screen no sign has",
         {{"HEIGHT", "13"}},
         {QStringLiteral("get-para")},
         kMsgNoReply,
         "13 rows",
         "answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dravikctl d(home()); // no state: every card starts afresh
        for (const auto& [name, value] : c.card)
            d.card(QLatin1String(name), QLatin1String(value));
        QStringList args = c.args;
        args.replaceInStrings(QStringLiteral("PROGRAM"), program());
        const auto r = d.run(args);
        expectFailure(r, c.message, QLatin1String(c.hint));
        if (c.contradiction) {
            EXPECT_FALSE(r.err.contains(QLatin1String(c.contradiction))) << r.err.toStdString();
        }
    }
    // A card that cannot be opened: the cause the system points to, and no other.
    const struct {
        const char* variable;
        const char* value;
        const char* cause;
        const char* otherCause;
    } unopened[] = {
        {"ABSENT", "1", "lsusb", "udevadm"},
        {"OPEN_ERROR", "13", "plugdev", "lsusb"},           // EACCES
        {"OPEN_ERROR", "16", "another program", "plugdev"}, // EBUSY
    };
    for (const auto& c : unopened) {
        SCOPED_TRACE(c.cause);
        Dravikctl d(home());
        d.card(QLatin1String(c.variable), QLatin1String(c.value));
        const auto r = d.run({QStringLiteral("search-screen")});
        expectFailure(r, kMsgLinkFailed, QStringLiteral("8888:0006"));
        EXPECT_TRUE(r.err.contains(QLatin1String(c.cause))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QLatin1String(c.otherCause))) << r.err.toStdString();
    }
}

TEST_F(CliCardTest, APortOtherThanUsbIsNamed) {
    AppSettings s = settingsOfHome();
    s.screenPara.port = 3;
    ASSERT_TRUE(s.saveSettings());
    const auto r = dravikctl().run({QStringLiteral("initial")});
    expectFailure(r, kMsgLinkFailed, QStringLiteral("COM3"));
    EXPECT_TRUE(loggedFrames(0x00).isEmpty());
}

// No card answers address 255: the command ends once the clock is handed over, saying that
// nothing confirms it, and the frame still reaches the card although the program ends at once.
TEST_F(CliCardTest, ClockSentToEveryCardNeedsNoReply) {
    AppSettings s = settingsOfHome();
    s.screenPara.hostAddr = 255;
    ASSERT_TRUE(s.saveSettings());
    const auto r = dravikctl().run({QStringLiteral("check-time")});
    ASSERT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_EQ(r.out, message(kMsgTimeSet) + u'\n');
    EXPECT_EQ(r.err, QStringLiteral("dravikctl: sent without confirmation: address 255 does not answer\n"));
    const auto state = loadSimulatedCardState(cardState().toStdString(), ParaBlock{});
    ASSERT_TRUE(state && state->clock);
    EXPECT_EQ(loggedFrames(0x02).size(), 1);
}
