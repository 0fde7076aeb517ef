// The examples of README, the manual page and the help run as written against the simulated
// card: an option renamed or a value no longer taken shows up here, not on a user's machine.
#include "CliFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using CliDocsTest = CliFixture;

QString sourceText(const char* file) {
    QFile f(QStringLiteral(DRAVIK_SOURCE_DIR "/") + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return QString::fromUtf8(f.readAll());
}

// The words of a shell command line: blanks split, quotes group, a pipe or comment ends it.
QStringList shellWords(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (const QChar c : line) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            inWord = true;
        } else if (c == u'|' || c == u'#') {
            break;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

// dravikctl's part of each example line, from the word after the program's name.
QStringList examplesIn(const QStringList& lines) {
    static const QRegularExpression call(QStringLiteral("(?:^|[ /|$*])dravikctl (.*)$"));
    QStringList out;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = call.match(line);
        // The synopsis is no example.
        if (m.hasMatch() && !line.contains(QStringLiteral("[--home DIR]")) &&
            !line.startsWith(QStringLiteral("dravikctl:")))
            out << m.captured(1);
    }
    return out;
}

QStringList readmeExamples() {
    const QString text = sourceText("README.md");
    const QString section = text.section(QStringLiteral("## Using dravikctl"), 1)
                                .section(QStringLiteral("### Without a sign"), 0, 0);
    QStringList code;
    for (const QString& line : section.split(u'\n')) {
        if (line.startsWith(QStringLiteral("    ")))
            code << line.trimmed();
    }
    return examplesIn(code);
}

QStringList manualExamples() {
    QStringList code;
    for (QString line : sourceText("dist/man/dravikctl.1").split(u'\n')) {
        line.replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
        if (line.startsWith(QStringLiteral(".B ")) || line.startsWith(QStringLiteral("ExecStart=")))
            code << line.mid(line.indexOf(u' ') + 1);
    }
    return examplesIn(code);
}

QStringList helpExamples() {
    QStringList code;
    for (const QString& command :
         {QStringLiteral("show"), QStringLiteral("list"), QStringLiteral("encode"), QStringLiteral("render"),
          QStringLiteral("send"), QStringLiteral("check-time"), QStringLiteral("get-para"),
          QStringLiteral("send-para")}) {
        const auto help = Dravikctl(QString()).run({QStringLiteral("help"), command});
        for (const QString& line : help.out.split(u'\n')) {
            if (line.startsWith(QStringLiteral("  dravikctl ")) ||
                line.contains(QStringLiteral("* * dravikctl ")) ||
                line.contains(QStringLiteral("| dravikctl ")))
                code << line.trimmed();
        }
    }
    return examplesIn(code);
}

} // namespace

TEST_F(CliDocsTest, TheExamplesOfReadmeManualAndHelpRunAsWritten) {
    const QStringList readme = readmeExamples();
    const QStringList manual = manualExamples();
    const QStringList help = helpExamples();
    // Each source has examples: a change of layout that hid them would hide their faults.
    ASSERT_GE(readme.size(), 10) << readme.join(u'\n').toStdString();
    ASSERT_GE(manual.size(), 4) << manual.join(u'\n').toStdString();
    ASSERT_GE(help.size(), 6) << help.join(u'\n').toStdString();

    for (const QString& example : readme + manual + help) {
        SCOPED_TRACE(example.toStdString());
        // The files an example names exist here: programs are the fixture's, folders this home.
        QStringList args;
        const QStringList words = shellWords(example);
        for (qsizetype i = 0; i < words.size(); ++i) {
            QString word = words[i];
            if (i > 0 && words[i - 1] == u"--home")
                word = home();
            else if (word.endsWith(QStringLiteral(".xml"))) {
                word = path(QFileInfo(word).fileName());
                QFile::remove(word);
                EXPECT_TRUE(QFile::copy(program(), word));
            } else if (word.endsWith(QStringLiteral(".png")) || word.endsWith(QStringLiteral(".bin")))
                word = path(QFileInfo(word).fileName());
            args << word;
        }
        Dravikctl d{QString()};
        d.setEnvironment(QStringLiteral("DRAVIK_HOME"), home());
        d.card(QStringLiteral("CARDS"),
               example.contains(QStringLiteral("--device 2")) ? QStringLiteral("2") : QStringLiteral("1"));
        d.card(QStringLiteral("SERIALS"), QStringLiteral("0001A,B2"));
        d.setInput("CPU 41.0C\nQueue: 12\n");
        const auto r = d.run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("(see dravikctl"))) << r.err.toStdString();
    }
}
