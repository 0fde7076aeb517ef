/*
 * Gives each CLI test a scratch directory (dir_) holding a copy of the fixture home tree and of
 * program.xml, plus helpers built on it. SetUp has to finish first, because home(), program() and
 * the helpers all point into that directory. dravikctl() starts the real program on that home,
 * with a simulated card whose state and log files sit beside it. Tests read those files back
 * through loggedFrames and bytesOf, and compare the program's output with encodeHere, which runs
 * the same encoder in this process.
 */
#include "CliFixture.h"

#include "app/UiText.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Copies files and folders recursively and creates the target folder first. Each failed copy is
// reported with its target path.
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

// Loads the English UI texts from the source tree and returns message n without its first
// character.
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
    // Formats the command as two lowercase hex digits, so 0x02 becomes "02" to match the log's hex
    // text.
    const QString code = QStringLiteral("%1").arg(command, 2, 16, QLatin1Char('0'));
    for (const QByteArray& line : log.readAll().split('\n')) {
        // "<ms> <128 hex digits> accepted": the command is the frame's second byte.
        const QString text = QString::fromLatin1(line);
        const QStringList fields = text.split(u' ');
        // Characters 2 and 3 of the hex field are the frame's second byte. Lines with fewer than
        // three fields, such as the empty piece after the final newline, are skipped.
        if (fields.size() >= 3 && fields[1].mid(2, 2) == code)
            out << text;
    }
    return out;
}

// Every run uses this test's home and the card state and log paths, so tests can inspect what the
// card received.
Dravikctl CliFixture::dravikctl() const {
    Dravikctl d(home());
    d.card(QStringLiteral("STATE"), cardState());
    d.card(QStringLiteral("LOG"), cardLog());
    return d;
}

// Creates any missing parent folders first, so names such as "home/data/hello.rtf" can be written.
QString CliFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return file;
}

QString CliFixture::picture(const QString& name, QRgb colour, QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(image.save(file, "BMP")) << file.toStdString();
    return file;
}

QString CliFixture::saveAs(const QString& name, const ProgramList& program) const {
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(saveProgram(file, program)) << file.toStdString();
    return file;
}

// Loading or encoding failures are recorded as non-fatal, and the stream is returned anyway, so
// the comparison that follows also fails.
std::vector<std::uint8_t> CliFixture::encodeHere(const QString& programFile,
                                                 const SendGeometry& geometry) const {
    ProgramList program;
    EXPECT_TRUE(loadProgram(programFile, program));
    ProgramEncoder encoder(home() + QStringLiteral("/data/"));
    EXPECT_TRUE(encoder.encodeProgram(program, geometry).ok());
    return encoder.stream();
}

// A file that cannot be opened is recorded as a failure and yields an empty vector.
std::vector<std::uint8_t> CliFixture::bytesOf(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
}
