// Command lines dravikctl takes and those it refuses, run through the real program. None of
// them reaches the card: the card is absent, so a line that tried would fail with 1, not 2.
#include "CliFixture.h"

#include "app/AppVersion.h"

#include <QDir>
#include <QFile>

namespace {

// One command line with the exit status it must end with and a phrase its output must contain.
struct Line {
    QStringList args;
    int exitCode;
    const char* expected; // in stdout for 0, in stderr otherwise
};

} // namespace

TEST_F(CliFixture, CommandLinesGoodAndBad) {
    // p names an existing program file; the same path also serves as a second argument ("send p
    // p") and as text after "--".
    const QString p = program();
    const QString out = path(QStringLiteral("out.bin"));
    const QString o = QStringLiteral("-o");
    // missing.xml is never created, which gives the "no such program file" refusal.
    const QString missing = path(QStringLiteral("missing.xml"));
    // The rows fall into three groups: accepted lines (help and local encode or render), then
    // usage refusals with status 2, then refusals that name the nearest command or option and
    // point to that command's help. Each geometry part can be in range and still be refused. For
    // 255x2040:2, rows 255 and columns 2040 are each allowed, but 255 × 2040 = 520200 exceeds
    // 65535, and the message names that limit. Fused forms such as "-o" + out and "--output=" are
    // accepted like separate values.
    const Line lines[] = {
        {{QStringLiteral("--help")},
         0,
         "Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] COMMAND"},
        {{QStringLiteral("-h")}, 0, "check-time"},
        {{QStringLiteral("encode"), QStringLiteral("--help")}, 0, "--geometry ROWSxCOLS[:RGB]"},
        {{QStringLiteral("send-para"), QStringLiteral("--bogus"), QStringLiteral("--help")},
         0,
         "--bat VALUE"},
        {{QStringLiteral("help"), QStringLiteral("check-time")}, 0, "5 3 * * *"},
        {{QStringLiteral("encode"), p, o, out, QStringLiteral("--geometry"), QStringLiteral("12x36:0")},
         0,
         " blocks"},
        {{QStringLiteral("encode"), o, out, QStringLiteral("--"), p}, 0, " blocks"},
        {{QStringLiteral("render"), p, QStringLiteral("--output=") + path(QStringLiteral("p.png")),
          QStringLiteral("--scale"), QStringLiteral("2")},
         0,
         "2 records"},

        {{}, 2, "no command given"},
        {{QStringLiteral("frobnicate")}, 2, "unknown command 'frobnicate'"},
        {{QStringLiteral("help"), QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{QStringLiteral("encode"), p}, 2, "encode needs -o FILE"},
        {{QStringLiteral("encode"), o, out}, 2, "encode needs a program file"},
        {{QStringLiteral("encode"), p, o}, 2, "'-o' needs a value"},
        {{QStringLiteral("encode"), missing, o, out}, 2, "no such program file"},
        {{QStringLiteral("send"), QDir::tempPath()}, 2, "not a program file"},
        {{QStringLiteral("send"), p, p}, 2, "takes one program file"},
        {{QStringLiteral("encode"), p, o, out, QStringLiteral("--geometry"), QStringLiteral("16x64:3")},
         2,
         "--geometry"},
        {{QStringLiteral("encode"), p, o, out, QStringLiteral("--geometry"), QStringLiteral("0x64")},
         2,
         "--geometry"},
        {{QStringLiteral("encode"), p, o, out, QStringLiteral("--geometry"), QStringLiteral("16by64")},
         2,
         "--geometry"},
        {{QStringLiteral("encode"), p, o, out, QStringLiteral("--geometry"), QStringLiteral("255x2040:2")},
         2,
         "65535"},
        {{QStringLiteral("render"), p, o, out, QStringLiteral("--scale"), QStringLiteral("0")},
         2,
         "--scale 0"},
        {{QStringLiteral("check-time"), QStringLiteral("--geometry"), QStringLiteral("16x64")},
         2,
         "takes no option"},
        {{QStringLiteral("get-para"), QStringLiteral("now")}, 2, "takes no argument 'now'"},
        {{QStringLiteral("list"), QStringLiteral("all")}, 2, "list takes no argument 'all'"},
        {{QStringLiteral("encode"), p, QStringLiteral("-o") + out}, 0, " blocks"},
        {{QStringLiteral("encode"), p, o, QStringLiteral("-"), QStringLiteral("--json")},
         2,
         "--json prints on standard output: not with -o -"},
        // An option that stands for every item, given twice, would lose one of its values.
        {{QStringLiteral("show"), QStringLiteral("--color"), QStringLiteral("red"), QStringLiteral("Hi"),
          QStringLiteral("--color"), QStringLiteral("green"), QStringLiteral("Ho")},
         2,
         "--color is given twice; it takes one value, which every item gets"},
        {{QStringLiteral("--home"), home(), QStringLiteral("initial")}, 2, "--home is given twice"},
        {{QStringLiteral("show"), QStringLiteral("--effect"), QString(), QStringLiteral("Hi")},
         2,
         "--effect : expected"},
        {{QStringLiteral("show"), QStringLiteral("--scale"), QStringLiteral("4"), QStringLiteral("Hi")},
         2,
         "--scale is for --render"},
        {{QStringLiteral("show"), QStringLiteral("--wrap"), QStringLiteral("lines"), QStringLiteral("Hi")},
         2,
         "--wrap lines: expected words or fill"},
        {{QStringLiteral("show"), QStringLiteral("--face"), QStringLiteral("Sans-Serif"),
          QStringLiteral("Hi"), QStringLiteral("--render"), path(QStringLiteral("f.png"))},
         0,
         "1 record"},
        {{QStringLiteral("show"), QStringLiteral("--face"), QStringLiteral("Arial"), QStringLiteral("Hi"),
          QStringLiteral("--render"), path(QStringLiteral("f.png"))},
         0,
         "1 record"},
        {{QStringLiteral("list"), QStringLiteral("--device"), QStringLiteral("1")},
         2,
         "list takes no option --device"},
        {{QStringLiteral("--jsno"), QStringLiteral("list")}, 2, "did you mean '--json'?"},
        {{QStringLiteral("--device"), QStringLiteral(""), QStringLiteral("initial")},
         2,
         "--device needs a path"},
        {{QStringLiteral("initial"), QStringLiteral("-x")}, 2, "unknown option '-x'"},
        {{QStringLiteral("send-para"), QStringLiteral("--height"), QStringLiteral("13")}, 2, "12, 14 or 16"},
        {{QStringLiteral("send-para"), QStringLiteral("--width"), QStringLiteral("100")},
         2,
         "does not fit 12 rows"},
        {{QStringLiteral("send-para"), QStringLiteral("--height=16"), QStringLiteral("--width=400")},
         2,
         "48, 64, ... 384"},
        {{QStringLiteral("send-para"), QStringLiteral("--rgb"), QStringLiteral("RGBW")}, 2, "--rgb RGBW"},
        {{QStringLiteral("send-para"), QStringLiteral("--addr"), QStringLiteral("255")}, 2, "0..254"},

        // Mistakes are named, with the likely meaning and the help that explains the command.
        {{QStringLiteral("sned"), p},
         2,
         "unknown command 'sned'; did you mean 'send'? (see dravikctl --help)"},
        {{QStringLiteral("Encode"), p, o, out}, 2, "did you mean 'encode'?"},
        {{QStringLiteral("search")}, 2, "did you mean 'search-screen'?"},
        {{QStringLiteral("help"), QStringLiteral("chek-time")}, 2, "did you mean 'check-time'?"},
        {{QStringLiteral("render"), p, o, out, QStringLiteral("--scael"), QStringLiteral("2")},
         2,
         "unknown option '--scael'; did you mean '--scale'? (see dravikctl render --help)"},
        {{QStringLiteral("encode"), p, o, out, QStringLiteral("--geometry=16x64:3")},
         2,
         "--geometry 16x64:3: expected ROWSxCOLS or ROWSxCOLS:RGB, rows 1 to 255, columns 1 to 2040, RGB 0, "
         "1 "
         "or 2 (e.g. 16x96 or 16x96:0) (see dravikctl encode --help)"},
        {{QStringLiteral("-x"), QStringLiteral("initial")},
         2,
         "unknown option '-x' (see dravikctl initial --help)"},
        {{QStringLiteral("get-para"), QStringLiteral("now")}, 2, "(see dravikctl get-para --help)"},
        {{QStringLiteral("frobnicate")}, 2, "unknown command 'frobnicate' (see dravikctl --help)"},
        {{QStringLiteral("encode"), QDir::tempPath(), o, out}, 2, "is a directory, not a program file"},
        {{QStringLiteral("initial"), QStringLiteral("--version")}, 0, "dravikctl "},
    };
    // Each line runs in a new Dravikctl, so no setting or card option carries over from an earlier
    // line.
    for (const Line& line : lines) {
        // Tags every failure inside this iteration with the space-joined command line.
        SCOPED_TRACE(line.args.join(u' ').toStdString());
        Dravikctl d(home());
        // Every line gets the same absent card, so none can pass by reaching it.
        d.card(QStringLiteral("ABSENT"), QStringLiteral("1"));
        const auto r = d.run(line.args);
        EXPECT_EQ(r.exitCode, line.exitCode) << r.err.toStdString();
        const QString& text = line.exitCode == 0 ? r.out : r.err;
        EXPECT_TRUE(text.contains(QLatin1String(line.expected))) << text.toStdString();
        // A refusal must be exactly one stderr line, so the reason and the "(see ... --help)"
        // pointer have to share it.
        if (line.exitCode == 2) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << "one line of reason";
        }
    }
    // A --home folder that cannot be used, and the end of the message it must produce.
    struct Home {
        QString folder;
        const char* expected;
    };
    const QString file = path(QStringLiteral("out.bin"));
    // Opening for writing creates or empties out.bin as a regular file, whether or not the encode
    // rows left one.
    QFile(file).open(QIODevice::WriteOnly);
    for (const Home& h : {Home{path(QStringLiteral("nowhere")), "' does not exist"},
                          Home{file, "' is a file, not a folder"}}) {
        // Both bad homes are refused with status 2 before the command runs.
        const auto r = Dravikctl(h.folder).run({QStringLiteral("initial")});
        EXPECT_EQ(r.exitCode, 2);
        // %1 takes the folder and %2 the ending, e.g. "<folder>' does not exist", and the whole of
        // stderr must match exactly.
        EXPECT_EQ(r.err,
                  QStringLiteral("dravikctl: home folder '%1%2\n").arg(h.folder, QLatin1String(h.expected)));
    }
}

// Someone trying the program out types its name, or asks for its version.
TEST_F(CliFixture, BareNameShowsTheUsageAndVersionTheVersion) {
    // The table's empty line, with a home given, is refused with "no command given". A runner
    // built with home() already supplies --home, since adding another is "given twice". Here the
    // home is empty and there are no arguments, and the usage is printed with status 0.
    const auto bare = Dravikctl(QString()).run({});
    EXPECT_EQ(bare.exitCode, 0);
    EXPECT_TRUE(bare.out.startsWith(
        QStringLiteral("Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] COMMAND")))
        << bare.out.toStdString();
    EXPECT_TRUE(bare.err.isEmpty()) << bare.err.toStdString();

    const auto version = Dravikctl(QString()).run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The expected text is built from AppVersion::number, so the check follows the program's own
    // version.
    EXPECT_EQ(version.out, QStringLiteral("dravikctl %1\n").arg(AppVersion::number()));
}
