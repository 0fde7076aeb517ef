// The installed bash completion of dravikctl, run by bash as a user's Tab runs it.
#include "PackageFixture.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

using Completion = PackageFixture;

// What the completion offers for a command line whose last word is being typed.
QStringList complete(const QString& script, const QString& line) {
    // A trailing space leaves an empty last word, so "dravikctl check-time " completes an empty
    // word at COMP_CWORD 2, while "dravikctl se" gives the words dravikctl and se and completes se
    // at COMP_CWORD 1.
    QStringList words = line.split(u' ');
    QString array;
    for (const QString& w : words)
        array += u'\'' + w + QStringLiteral("' ");
    // The script sources the completion file, sets COMP_WORDS and COMP_CWORD as bash does on Tab,
    // calls _dravikctl, and prints one COMPREPLY entry per line for the output to be read back.
    const QString program = QStringLiteral("source '%1'\n"
                                           "COMP_WORDS=(%2)\n"
                                           "COMP_CWORD=%3\n"
                                           "_dravikctl\n"
                                           "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                .arg(script, array)
                                .arg(words.size() - 1);
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), program});
    // Output is read whether or not bash ended within 20 seconds, so a hang shows up as a wrong or
    // empty completion list.
    bash.waitForFinished(20000);
    QStringList out = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Empty lines are dropped and the list is sorted, so the comparison ignores the order the
    // completion produced; the expected lists in kCases are written already sorted.
    out.sort();
    return out;
}

struct CompletionCase {
    const char* line;
    std::vector<const char*> offered;
};

// Each case pairs a command line with every word expected for its last word, and an empty list
// means nothing may be offered.
const CompletionCase kCases[] = {
    {"dravikctl se", {"search-screen", "send", "send-para"}},
    {"dravikctl --", {"--device", "--help", "--home", "--json", "--quiet", "--version"}},
    {"dravikctl --device 2 show --c", {"--clock", "--color"}},
    {"dravikctl show Hello --align ", {"center", "left", "right"}},
    {"dravikctl list --", {"--help", "--json", "--quiet"}},
    {"dravikctl --home /srv/sign ch", {"check-time"}},
    {"dravikctl help ren", {"render"}},
    {"dravikctl render menu.xml --", {"--geometry", "--help", "--json", "--output", "--quiet", "--scale"}},
    {"dravikctl send-para --rgb ", {"R", "RG", "RGB"}},
    {"dravikctl send-para --height 16 --b", {"--bat", "--bright"}},
    {"dravikctl check-time ", {}},
};

TEST_F(Completion, OffersTheCommandsOptionsAndValuesOfTheLineSoFar) {
    const QString script = unpacked(QStringLiteral("usr/share/bash-completion/completions/dravikctl"));
    for (const CompletionCase& c : kCases) {
        QStringList expected;
        for (const char* o : c.offered)
            expected << QString::fromLatin1(o);
        EXPECT_EQ(complete(script, QString::fromLatin1(c.line)), expected) << c.line;
    }
}

// The completion and the program list the same commands, so a new command is not forgotten.
TEST_F(Completion, KnowsEveryCommandTheHelpLists) {
    const Run help = run(unpacked(QStringLiteral("usr/bin/dravikctl")), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << help.text();
    const QString text = QString::fromUtf8(help.out);
    // Takes the text after "Commands:\n" up to the first blank line, the block that lists one
    // command per line.
    const QString commands =
        text.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList listed;
    // A command line starts with two spaces and a lowercase name; the multiline option lets ^
    // match at each line of the block.
    const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]*)"),
                                     QRegularExpression::MultilineOption);
    for (auto it = command.globalMatch(commands); it.hasNext();)
        listed << it.next().captured(1);
    listed.sort();
    // Requiring at least two names stops a changed help layout from yielding an empty or tiny list
    // that proves nothing.
    ASSERT_GE(listed.size(), 2) << text.toStdString();

    QStringList offered =
        complete(unpacked(QStringLiteral("usr/share/bash-completion/completions/dravikctl")),
                 QStringLiteral("dravikctl "));
    // Completing the first word also offers global options, so only the command names are
    // compared.
    offered.removeIf([](const QString& w) { return w.startsWith(u'-'); });
    EXPECT_EQ(offered, listed);
}

} // namespace
