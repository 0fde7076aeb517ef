// What dravikctl refuses rather than do silent damage, and the environment and quiet runs a
// script or cron job relies on.
#include "CliFixture.h"

#include <QDir>
#include <QFile>

#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

using CliStrictTest = CliFixture;

// One command line dravikctl must refuse: its arguments, what it reads on standard input, the exit
// code it must end with, and words its stderr must contain.
struct Refusal {
    const char* what;
    QStringList args;
    QByteArray input;
    // 2 for each text that is bad in itself, 1 for the case that holds too many texts for the
    // screen.
    int exitCode;
    const char* reason; // in stderr
};

} // namespace

TEST_F(CliStrictTest, InputThatWouldDoSilentDamageIsRefusedNamingIt) {
    const QString out = path(QStringLiteral("out.bin"));
    const QString o = QStringLiteral("-o");
    const QString show = QStringLiteral("show");
    QByteArray manyLines;
    for (int i = 0; i < 40'000; ++i)
        manyLines += "line " + QByteArray::number(i) + '\n';
    // Texts come either as arguments or, after "-", from standard input; for standard input the
    // reason also names the line.
    const Refusal refusals[] = {
        {"an empty text blanks the sign", {show, QString()}, {}, 2, "text 1 is empty"},
        {"a blank one too", {show, QStringLiteral("ok"), QStringLiteral("  ")}, {}, 2, "text 2 is empty"},
        {"a control character",
         {show, QStringLiteral("a\x01"
                               "b")},
         {},
         2,
         "text 1: it holds the control character U+0001"},
        {"input that is not UTF-8",
         {show, QStringLiteral("-")},
         "fine\n\xff\xfe\n",
         2,
         "standard input, line 2: it is not UTF-8 text"},
        {"a NUL",
         {show, QStringLiteral("-")},
         QByteArray("one\ntwo\nA\0B\n", 12),
         2,
         "standard input, line 3: it holds a NUL character"},
        {"an escape sequence",
         {show, QStringLiteral("-")},
         "\x1b[2J\n",
         2,
         "line 1: it holds the control character U+001B"},
        {"more lines than a card holds",
         {show, QStringLiteral("-"), QStringLiteral("--geometry"), QStringLiteral("16x96:1"), o, out},
         manyLines,
         1,
         "40000 texts to show, but a card holds at most 5301 on a 16 x 96 red-green screen"},
    };
    // Each case runs in its own process, and SCOPED_TRACE names the case in any failure.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // A fresh Dravikctl for each case, because setInput stays on the object and would
        // otherwise feed one case's input to the next.
        Dravikctl d = dravikctl();
        d.setInput(r.input);
        const auto result = d.run(r.args);
        EXPECT_EQ(result.exitCode, r.exitCode) << result.err.toStdString();
        // The check is contains rather than equals, so the reason may sit inside a longer message.
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.reason))) << result.err.toStdString();
        // A refusal counts only when the logged frames checked here stay empty.
        EXPECT_TRUE(loggedFrames(0x08).isEmpty()) << "nothing reached the card";
    }
    // A blank page on purpose.
    const auto blank = dravikctl().run({show, QStringLiteral("--allow-empty"), QString(), o, out});
    // --allow-empty turns the first refusal, an empty text, into a run that ends with 0.
    EXPECT_EQ(blank.exitCode, 0) << blank.err.toStdString();
}

// dravikctl does not guess what an unusable app.ini meant: messages in another language or host
// address 0 would fail later, or worse, reach another card.
TEST_F(CliStrictTest, AnUnusableSettingsFileIsAnErrorNamingFileAndLine) {
    // Every case replaces the file at this path; "a folder" puts a directory at this same path
    // instead.
    const QString ini = home() + QStringLiteral("/app.ini");
    struct Case {
        const char* what;
        // A function rather than plain bytes, because one case makes a directory and not a file.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder",
         [&] {
             // mkdir fails on a path that already exists, so any file there is removed first.
             QFile::remove(ini);
             QDir().mkdir(ini);
         },
         "app.ini: is a directory"},
        {"binary",
         [&] {
             writeFile(QStringLiteral("home/app.ini"), QByteArray("\x7f"
                                                                  "ELF\0\0\x01",
                                                                  7));
         },
         "app.ini: not a settings file (it is not text)"},
        {"no ini", [&] { writeFile(QStringLiteral("home/app.ini"), "<html>\n<body>\n"); },
         "app.ini:1: not a settings file"},
        {"a word for a number",
         [&] { writeFile(QStringLiteral("home/app.ini"), "[App]\nlanguage=3\nhostAddr=abc\n"); },
         "app.ini:3: hostAddr=abc: not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the case before left behind, a directory or a file, so each case starts
        // with no app.ini.
        QDir(ini).removeRecursively();
        QFile::remove(ini);
        c.make();
        // --json makes even a failed run print a status on stdout.
        const auto r = dravikctl().run({QStringLiteral("--json"), QStringLiteral("check-time")});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
        // The status names the settings as the cause of the failure.
        EXPECT_EQ(QJsonDocument::fromJson(r.outBytes).object().value("status").toString(),
                  QStringLiteral("settings-error"));
        EXPECT_TRUE(loggedFrames(0x00).isEmpty()) << "the card was not talked to";
    }
    // As a Windows editor saves it: a byte-order mark, CR LF line ends, a comment, quotes.
    QDir(ini).removeRecursively();
    // The last case left a file behind, and this write replaces it.
    writeFile(QStringLiteral("home/app.ini"),
              "\xEF\xBB\xBF; the sign\r\n[App]\r\nlanguage=3\r\nhostAddr=\"1\"\r\nport=21\r\n");
    // Only the exit code is checked: a file like this must be read without error.
    const auto windows = dravikctl().run({QStringLiteral("check-time")});
    EXPECT_EQ(windows.exitCode, 0) << windows.err.toStdString();
}

// Two cards with one serial number: --device with it names both rather than pick one.
TEST_F(CliStrictTest, ASerialNumberTwoCardsShareChoosesNeither) {
    Dravikctl d = dravikctl();
    // These become DRAVIK_SIM_CARDS and DRAVIK_SIM_SERIALS for the simulated card: two cards, both
    // with serial A1.
    d.card(QStringLiteral("CARDS"), QStringLiteral("2"));
    d.card(QStringLiteral("SERIALS"), QStringLiteral("A1,A1"));
    const auto r = d.run({QStringLiteral("--device"), QStringLiteral("A1"), QStringLiteral("check-time")});
    // Both matches are listed by number, name and serial, so the user can choose one by number.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("1  simulated-card  serial A1"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2  simulated-card-2  serial A1"))) << r.err.toStdString();
    // Its number still chooses it.
    EXPECT_EQ(d.run({QStringLiteral("--device"), QStringLiteral("2"), QStringLiteral("check-time")}).exitCode,
              0);
}

// DRAVIK_HOME and DRAVIK_DEVICE stand in for --home and --device; the options win.
TEST_F(CliStrictTest, TheEnvironmentStandsInForHomeAndDevice) {
    // An empty home adds no --home, which leaves DRAVIK_HOME as the only way to reach the
    // settings.
    Dravikctl d{QString()};
    d.card(QStringLiteral("CARDS"), QStringLiteral("2"));
    d.card(QStringLiteral("SERIALS"), QStringLiteral("A1,B2"));
    // The constructor dropped any inherited DRAVIK_ variables, so only these two are set.
    d.setEnvironment(QStringLiteral("DRAVIK_HOME"), home());
    d.setEnvironment(QStringLiteral("DRAVIK_DEVICE"), QStringLiteral("B2"));
    const auto json = [](const Dravikctl::Result& r) { return QJsonDocument::fromJson(r.outBytes).object(); };

    const auto fromEnvironment = d.run({QStringLiteral("--json"), QStringLiteral("get-para")});
    EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err.toStdString();
    // B2 is the second card, so DRAVIK_DEVICE chose it over the first.
    EXPECT_EQ(json(fromEnvironment).value("card").toObject().value("serial").toString(),
              QStringLiteral("B2"));

    // --device A1 against DRAVIK_DEVICE=B2.
    const auto options = d.run({QStringLiteral("--json"), QStringLiteral("--device"), QStringLiteral("A1"),
                                QStringLiteral("get-para")});
    EXPECT_EQ(json(options).value("card").toObject().value("serial").toString(), QStringLiteral("A1"));

    // This folder does not exist, so only the --home option below can make the run succeed.
    d.setEnvironment(QStringLiteral("DRAVIK_HOME"), path(QStringLiteral("nowhere")));
    EXPECT_EQ(d.run({QStringLiteral("--home"), home(), QStringLiteral("get-para")}).exitCode, 0);
    // Without the option, the missing folder is used and the run is refused with 2.
    EXPECT_EQ(d.run({QStringLiteral("get-para")}).exitCode, 2);
}

// From cron: a success prints nothing at all, a failure its reason; Qt's note about a missing
// runtime folder is never among them.
TEST_F(CliStrictTest, QuietRunsPrintOnlyErrors) {
    Dravikctl d = dravikctl();
    // An empty value removes the variable, which is the case in which Qt's QStandardPaths warns on
    // stderr.
    d.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    const auto sent = d.run({QStringLiteral("--quiet"), QStringLiteral("send"), program()});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // Both streams must be empty, not only stderr.
    EXPECT_EQ(sent.out + sent.err, QString());
    EXPECT_EQ(d.run({QStringLiteral("-q"), QStringLiteral("search-screen")}).err, QString());

    // Makes the simulated card absent, so the search fails.
    d.card(QStringLiteral("ABSENT"), QStringLiteral("1"));
    const auto failed = d.run({QStringLiteral("-q"), QStringLiteral("search-screen")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.err.isEmpty());
    // The failure's stderr carries its reason but not that warning.
    EXPECT_FALSE(failed.err.contains(QStringLiteral("QStandardPaths"))) << failed.err.toStdString();
}
