#include "CliFixture.h"

#include "app/UiText.h"

#include <QDir>
#include <QFile>

namespace {

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
    }
}

} // namespace

void CliFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    copyTree(QStringLiteral(DRAVIK_FIXTURES_DIR "/cli/home"), home());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_FIXTURES_DIR "/cli/program.xml"), program()));
}

QString CliFixture::message(int n) {
    UiText texts(QStringLiteral(DRAVIK_SOURCE_DIR "/"));
    texts.loadUiTexts(UiText::kEnglish);
    return texts.message(n).mid(1);
}

QStringList CliFixture::loggedFrames(std::uint8_t command) const {
    QFile log(cardLog());
    QStringList out;
    if (!log.open(QIODevice::ReadOnly))
        return out;
    const QString code = QStringLiteral("%1").arg(command, 2, 16, QLatin1Char('0'));
    for (const QByteArray& line : log.readAll().split('\n')) {
        // "<ms> <128 hex digits> accepted": the command is the frame's second byte.
        const QString text = QString::fromLatin1(line);
        const QStringList fields = text.split(u' ');
        if (fields.size() >= 3 && fields[1].mid(2, 2) == code)
            out << text;
    }
    return out;
}

Dravikctl CliFixture::dravikctl() const {
    Dravikctl d(home());
    d.card(QStringLiteral("STATE"), cardState());
    d.card(QStringLiteral("LOG"), cardLog());
    return d;
}
