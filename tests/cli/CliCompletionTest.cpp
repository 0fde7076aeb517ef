// The bash completion of this source tree, run by bash as a user's Tab runs it: the values it
// offers, and lines where bash split --opt=value into three words.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the completion offers for a command line whose last word is being typed.
QStringList complete(const QStringList& words) {
    QString array;
    for (const QString& w : words)
        array += u'\'' + w + QStringLiteral("' ");
    const QString program = QStringLiteral("source '" DRAVIK_SOURCE_DIR "/dist/bash-completion/dravikctl'\n"
                                           "COMP_WORDS=(%1)\n"
                                           "COMP_CWORD=%2\n"
                                           "_dravikctl\n"
                                           "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                .arg(array)
                                .arg(words.size() - 1);
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), program});
    bash.waitForFinished(20000);
    QStringList out = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    out.sort();
    return out;
}

struct Case {
    QStringList words;
    QStringList offered;
};

} // namespace

TEST(CliCompletion, OffersValuesAlsoAfterAnOptionJoinedToItsValue) {
    const Case cases[] = {
        {{"dravikctl", "--home", "=", "/srv/sign", "ch"}, {"check-time"}},
        {{"dravikctl", "--home", "=", "/srv", "show", "--all"}, {"--allow-empty"}},
        {{"dravikctl", "show", "--effect", "=", "wipe-up"}, {"wipe-up", "wipe-up-left", "wipe-up-right"}},
        {{"dravikctl", "show", "--effect", "mo"}, {"move-down", "move-left", "move-right", "move-up"}},
        {{"dravikctl", "show", "--wrap", ""}, {"fill", "words"}},
        {{"dravikctl", "show", "--face", "sans-"}, {"sans-serif"}},
        {{"dravikctl", "encode", "x.xml", "-"},
         {"--geometry", "--help", "--json", "--output", "--quiet", "-o"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.words), c.offered) << c.words.join(u' ').toStdString();
}

// A face's name holds spaces: it is offered as one word.
TEST(CliCompletion, OffersInstalledFacesAsOneWordEach) {
    const QStringList offered = complete({"dravikctl", "show", "--face", "DejaVu"});
    EXPECT_TRUE(offered.contains(QStringLiteral("DejaVu\\ Sans"))) << offered.join(u',').toStdString();
}
