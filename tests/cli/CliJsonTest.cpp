// The --json contract: one line on stdout for every end of every command, usage errors included,
// each with "command", "status" and the same keys on every end of its command.
#include "CliFixture.h"

#include "program/ProgramList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <map>

namespace {

class CliJsonTest : public CliFixture {
protected:
    // The fixture's home with `hostAddr` as the host address.
    void useHostAddress(int address) const {
        // Replaces the text hostAddr=1 in app.ini with the given address; the replace is textual,
        // so nothing changes if the ini does not hold exactly that. The file is read and closed
        // before writeFile rewrites it as home/app.ini in the test's folder, which is the same
        // path.
        QFile ini(home() + QStringLiteral("/app.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray text = ini.readAll();
        ini.close();
        text.replace("hostAddr=1", "hostAddr=" + QByteArray::number(address));
        writeFile(QStringLiteral("home/app.ini"), text);
    }
};

struct End {
    QStringList args;
    std::map<QString, QString> card; // DRAVIK_SIM_ variables
    int exitCode;
    const char* status;
    // Extra checks on the parsed object, empty for most ends; input is fed to standard input,
    // which only the show reading "-" uses.
    std::function<void(const QJsonObject&)> check = {};
    QByteArray input = {};
};

} // namespace

TEST_F(CliJsonTest, EveryEndOfEveryCommandIsOneLineWithTheKeysOfItsCommand) {
    const QString p = program();
    const QString out = path(QStringLiteral("out.bin"));
    ProgramList unchecked;
    unchecked.createItem(ItemType::Time).check = false;
    const QString nothing = saveAs(QStringLiteral("nothing.xml"), unchecked);
    // ABSENT makes the simulated card unfindable; two gives two cards with serials A1 and B2, so a
    // send without --device has no single card to take.
    const auto absent = std::map<QString, QString>{{QStringLiteral("ABSENT"), QStringLiteral("1")}};
    const auto two = std::map<QString, QString>{{QStringLiteral("CARDS"), QStringLiteral("2")},
                                                {QStringLiteral("SERIALS"), QStringLiteral("A1,B2")}};
    // isNull demands the key be present with a null value: a dropped key reads as undefined, not
    // null, and would also change the command's key set.
    const auto isNull = [](const char* key) {
        return [key](const QJsonObject& o) { EXPECT_TRUE(o.value(QLatin1String(key)).isNull()) << key; };
    };
    const auto listsCards = [](qsizetype n) {
        return [n](const QJsonObject& o) { EXPECT_EQ(o.value("cards").toArray().size(), n); };
    };
    const QString s = QStringLiteral("send");
    // With --device 9 and two cards the end still lists both cards found. The too-large show reads
    // 100,000 W characters from stdin and must report a byte count above 2,088,960 although it
    // fails. frobnicate has no command, so command is null.
    const End ends[] = {
        {{QStringLiteral("list")}, {}, 0, "ok", listsCards(1)},
        {{QStringLiteral("list")}, absent, 1, "not-found", listsCards(0)},
        {{QStringLiteral("list"), QStringLiteral("all")}, {}, 2, "usage"},

        {{s, p}, {}, 0, "ok", [](const QJsonObject& o) { EXPECT_GT(o.value("bytes").toInteger(), 0); }},
        {{s, path(QStringLiteral("missing.xml"))}, {}, 2, "bad-input", isNull("bytes")},
        {{s, nothing}, {}, 1, "nothing-to-send"},
        {{s, p}, absent, 1, "not-found"},
        {{s, p}, {{QStringLiteral("OPEN_ERROR"), QStringLiteral("13")}}, 1, "no-access"},
        {{s, p}, {{QStringLiteral("OPEN_ERROR"), QStringLiteral("16")}}, 1, "busy"},
        {{QStringLiteral("--device"), QStringLiteral("9"), s, p}, two, 1, "card-not-found", listsCards(2)},
        {{s, p}, two, 2, "several-cards", listsCards(2)},
        {{s}, {}, 2, "usage"},

        {{QStringLiteral("show"), QStringLiteral("Hi")}, {}, 0, "ok"},
        {{QStringLiteral("show"), QString()}, {}, 2, "bad-input"},
        // A text wider than the card holds: the size reached is known, and said.
        {{QStringLiteral("show"), QStringLiteral("-"), QStringLiteral("--geometry"),
          QStringLiteral("16x96:2"), QStringLiteral("-o"), out},
         {},
         1,
         "too-large",
         [](const QJsonObject& o) { EXPECT_GT(o.value("bytes").toInteger(), 2'088'960); },
         QByteArray(100'000, 'W')},

        {{QStringLiteral("get-para")},
         {},
         0,
         "ok",
         [](const QJsonObject& o) { EXPECT_EQ(o.value("parameters").toObject().value("addr").toInt(), 1); }},
        {{QStringLiteral("get-para")}, absent, 1, "not-found", isNull("parameters")},
        {{QStringLiteral("check-time")}, {}, 0, "ok"},
        {{QStringLiteral("check-time"), QStringLiteral("now")}, {}, 2, "usage"},
        {{QStringLiteral("initial")}, {}, 0, "ok"},
        {{QStringLiteral("send-para"), QStringLiteral("--height"), QStringLiteral("16")}, {}, 0, "ok"},
        {{QStringLiteral("search-screen")}, absent, 1, "not-found"},

        {{QStringLiteral("encode"), p, QStringLiteral("-o"), out}, {}, 0, "ok"},
        {{QStringLiteral("encode"), p}, {}, 2, "usage"},
        {{QStringLiteral("render"), p, QStringLiteral("-o"), path(QStringLiteral("p.png"))}, {}, 0, "ok"},
        {{QStringLiteral("render"), nothing, QStringLiteral("-o"), path(QStringLiteral("p.png"))},
         {},
         1,
         "nothing-to-send"},

        {{QStringLiteral("frobnicate")}, {}, 2, "usage", isNull("command")},
    };

    // Maps each command to the keys of its first end seen; every later end of it must have the
    // same keys. frobnicate's null command reads back as an empty string and forms a group of its
    // own.
    std::map<QString, QStringList> keysOfCommand;
    for (const End& end : ends) {
        // --json goes before the command, as a global option.
        const QStringList args = QStringList{QStringLiteral("--json")} + end.args;
        SCOPED_TRACE(args.join(u' ').toStdString());
        // A fresh dravikctl per end, so the card variables and input of one end do not carry into
        // the next.
        Dravikctl d = dravikctl();
        for (const auto& [name, value] : end.card)
            d.card(name, value);
        d.setInput(end.input);
        const auto r = d.run(args);
        EXPECT_EQ(r.exitCode, end.exitCode) << r.err.toStdString();
        // Exactly one newline on stdout at every end, and the whole output must parse as one JSON
        // object.
        ASSERT_EQ(r.out.count(u'\n'), 1) << r.out.toStdString();
        QJsonParseError error{};
        const QJsonObject json = QJsonDocument::fromJson(r.outBytes, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        EXPECT_EQ(json.value("status").toString(), QLatin1String(end.status)) << r.out.toStdString();
        EXPECT_TRUE(json.contains("command") && json.contains("message")) << r.out.toStdString();
        // Every failure must explain itself in message; on success message only has to be present.
        if (end.exitCode != 0) {
            EXPECT_FALSE(json.value("message").toString().isEmpty()) << r.out.toStdString();
        }
        if (end.check)
            end.check(json);
        QStringList& keys = keysOfCommand[json.value("command").toString()];
        if (keys.isEmpty())
            keys = json.keys();
        // QJsonObject gives its keys sorted, so equal lists mean the same key set.
        EXPECT_EQ(json.keys(), keys) << "the keys of a command never change with its end";
    }
}

// Address 255 reaches every card and none answers: the frames went out, and that is all.
TEST_F(CliJsonTest, AddressTwoFiftyFiveEndsSentWithoutConfirmation) {
    useHostAddress(255);
    const auto human = dravikctl().run({QStringLiteral("check-time")});
    // Exit 4 marks frames sent with no answer expected, apart from 0 and from failures with 1.
    EXPECT_EQ(human.exitCode, 4) << human.err.toStdString();
    EXPECT_TRUE(human.err.contains(QStringLiteral("sent without confirmation: address 255 does not answer")))
        << human.err.toStdString();

    const auto json = dravikctl().run({QStringLiteral("--json"), QStringLiteral("send"), program()});
    EXPECT_EQ(json.exitCode, 4) << json.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(json.outBytes).object().value("status").toString(),
              QStringLiteral("sent-without-confirmation"));

    // Reading needs an answer: refused before anything is sent.
    const auto para = dravikctl().run({QStringLiteral("--json"), QStringLiteral("get-para")});
    EXPECT_EQ(para.exitCode, 1);
    EXPECT_EQ(QJsonDocument::fromJson(para.outBytes).object().value("status").toString(),
              QStringLiteral("needs-card-address"));
}

// A result that never reached its reader is a failure, also when stdio held it until the end.
TEST_F(CliJsonTest, AWriteErrorOnStandardOutputFailsTheCommand) {
    // Human output, JSON, help and a binary stream on stdout all go through the same write check.
    const QStringList lines[] = {
        {QStringLiteral("get-para")},
        {QStringLiteral("--json"), QStringLiteral("list")},
        {QStringLiteral("--help")},
        {QStringLiteral("encode"), program(), QStringLiteral("-o"), QStringLiteral("-")},
    };
    for (const QStringList& args : lines) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        Dravikctl d = dravikctl();
        // /dev/full opens but fails every write with ENOSPC; each command must notice, even when
        // the failure only shows as buffered output is flushed, and end with exit 1 and the
        // system's message.
        d.setOutputFile(QStringLiteral("/dev/full"));
        const auto r = d.run(args);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("No space left on device"))) << r.err.toStdString();
    }
}

// Asking for JSON alone is asking what the program does, as the bare name is.
TEST_F(CliJsonTest, JsonAloneIsTheUsageAsJson) {
    // An empty QString in place of the fixture's home; --json alone must give exit 0 and one help
    // object whose text starts with the usage line.
    const auto r = Dravikctl(QString()).run({QStringLiteral("--json")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.outBytes).object();
    EXPECT_EQ(json.value("command").toString(), QStringLiteral("help"));
    EXPECT_EQ(json.value("status").toString(), QStringLiteral("ok"));
    EXPECT_TRUE(json.value("help").toString().startsWith(QStringLiteral("Usage: dravikctl")));
}
