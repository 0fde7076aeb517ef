// Several signs on one computer: listing their cards, choosing one with --device, and what
// --json tells a script.
#include "CliFixture.h"

#include "SimulatedCardConfig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Adds a two-card simulated setup to CliFixture, plus the state path of the second card, so tests
// can tell which card answered a command.
class CliDevicesTest : public CliFixture {
protected:
    // Two cards: serials A1 and B2, paths "simulated-card" and "simulated-card-2".
    Dravikctl twoCards() const {
        // Starting from the fixture's dravikctl keeps the shared state and log paths in place.
        Dravikctl d = dravikctl();
        d.card(QStringLiteral("CARDS"), QStringLiteral("2"));
        d.card(QStringLiteral("SERIALS"), QStringLiteral("A1,B2"));
        return d;
    }
    // The second card keeps its state at the first card's state path with "-2" appended.
    QString secondState() const { return cardState() + QStringLiteral("-2"); }
};

} // namespace

TEST_F(CliDevicesTest, ListsEveryCardAsLinesAndAsJson) {
    const auto lines = twoCards().run({QStringLiteral("list")});
    ASSERT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    // Fields are separated by two spaces, and no location is printed.
    EXPECT_EQ(lines.out, QStringLiteral("1  simulated-card  serial A1  interface 0\n"
                                        "2  simulated-card-2  serial B2  interface 0\n"));

    const auto json = twoCards().run({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray cards = QJsonDocument::fromJson(json.outBytes).object().value("cards").toArray();
    ASSERT_EQ(cards.size(), 2);
    const QJsonObject second = cards[1].toObject();
    EXPECT_EQ(second.value("number").toInt(), 2);
    EXPECT_EQ(second.value("path").toString(), QStringLiteral("simulated-card-2"));
    EXPECT_EQ(second.value("serial").toString(), QStringLiteral("B2"));
    // The simulated card has no location, so JSON gives null there, and its key reads "serial:B2".
    EXPECT_TRUE(second.value("location").isNull());
    EXPECT_EQ(second.value("key").toString(), QStringLiteral("serial:B2"));
}

TEST_F(CliDevicesTest, NoCardIsAFailureWithTheLikelyCauses) {
    Dravikctl d = dravikctl();
    // ABSENT makes the simulated setup report no card at all.
    d.card(QStringLiteral("ABSENT"), QStringLiteral("1"));
    const auto r = d.run({QStringLiteral("list")});
    EXPECT_EQ(r.exitCode, 1);
    // In text mode stdout stays empty; JSON mode still prints an empty cards array.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("no sign's card"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("plugdev"))) << r.err.toStdString();

    // --json is accepted before the command as well as after it.
    const auto json = d.run({QStringLiteral("--json"), QStringLiteral("list")});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(QJsonDocument::fromJson(json.outBytes).object().value("cards").toArray().isEmpty());
}

// The card named by its number, path or serial number is the one that answers; the other
// never sees a frame.
TEST_F(CliDevicesTest, DeviceChoosesTheCardByNumberPathOrSerial) {
    for (const char* device : {"2", "simulated-card-2", "B2", "serial:B2"}) {
        SCOPED_TRACE(device);
        // The log and the second card's state are removed before each attempt, so the checks see
        // only this run.
        QFile::remove(cardLog());
        QFile::remove(secondState());
        const auto r = twoCards().run(
            {QStringLiteral("--device"), QString::fromLatin1(device), QStringLiteral("check-time")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Only the second card's state file appears, the shared log holds exactly one frame with
        // command byte 0x02, and the first card's state stays absent.
        EXPECT_TRUE(loadSimulatedCardState(secondState().toStdString(), ParaBlock{}).has_value());
        EXPECT_TRUE(loggedFrames(0x02).size() == 1);
        EXPECT_FALSE(loadSimulatedCardState(cardState().toStdString(), ParaBlock{}).has_value());
    }
}

TEST_F(CliDevicesTest, SeveralCardsWithoutDeviceOrAnUnknownOneAreRefused) {
    // Without --device, two connected cards make get-para fail with exit status 2 and list the
    // cards on stderr.
    const auto several = twoCards().run({QStringLiteral("get-para")});
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_TRUE(several.err.contains(QStringLiteral("2 cards are connected"))) << several.err.toStdString();
    EXPECT_TRUE(several.err.contains(QStringLiteral("simulated-card-2  serial B2")))
        << several.err.toStdString();

    const auto unknown = twoCards().run({QStringLiteral("--device"), QStringLiteral("C3"),
                                         QStringLiteral("--json"), QStringLiteral("get-para")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("--device C3"))) << unknown.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(unknown.outBytes).object().value("status").toString(),
              QStringLiteral("card-not-found"));
    // No frame with command byte 0x04 may appear, because the refusal must come before anything is
    // sent.
    EXPECT_TRUE(loggedFrames(0x04).isEmpty()) << "a refused command reached a card";
}

TEST_F(CliDevicesTest, GetParaAsJsonGivesTheParametersByName) {
    Dravikctl d = twoCards();
    // Only WIDTH and RGB are overridden; height 16 and addr 1 are what the simulated card reports
    // without an override.
    d.card(QStringLiteral("WIDTH"), QStringLiteral("96"));
    d.card(QStringLiteral("RGB"), QStringLiteral("1"));
    const auto r = d.run({QStringLiteral("--device"), QStringLiteral("A1"), QStringLiteral("get-para"),
                          QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.outBytes).object();
    EXPECT_EQ(json.value("status").toString(), QStringLiteral("ok"));
    EXPECT_EQ(json.value("card").toObject().value("serial").toString(), QStringLiteral("A1"));
    const QJsonObject p = json.value("parameters").toObject();
    EXPECT_EQ(p.value("addr").toInt(), 1);
    EXPECT_EQ(p.value("height").toInt(), 16);
    EXPECT_EQ(p.value("width").toInt(), 96);
    EXPECT_EQ(p.value("rgb").toInt(), 1);
    EXPECT_EQ(p.value("labels").toObject().value("port").toString(), QStringLiteral("USB"));
}

// A failed send still prints its JSON, with the hints, and keeps its exit status.
TEST_F(CliDevicesTest, AFailedSendReportsItsStatusAsJson) {
    Dravikctl d = dravikctl();
    // SILENT leaves the card connected but unanswering, which matches the stderr text checked
    // below.
    d.card(QStringLiteral("SILENT"), QStringLiteral("1"));
    const auto r = d.run({QStringLiteral("send"), program(), QStringLiteral("--json")});
    EXPECT_EQ(r.exitCode, 1);
    const QJsonObject json = QJsonDocument::fromJson(r.outBytes).object();
    EXPECT_EQ(json.value("status").toString(), QStringLiteral("link-failed"));
    // bytes is null because nothing was delivered; hints is still filled in.
    EXPECT_TRUE(json.value("bytes").isNull());
    EXPECT_FALSE(json.value("hints").toArray().isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("connected but does not answer"))) << r.err.toStdString();
}
