// Where encode and render write, and what they leave behind.
#include "CliFixture.h"

#include "program/ProgramList.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using CliOutputTest = CliFixture;

// What an existing file is, without following a link.
mode_t typeOf(const QString& file) {
    struct stat s {};
    return ::lstat(QFile::encodeName(file).constData(), &s) == 0 ? (s.st_mode & S_IFMT) : 0;
}

// A character device of this machine's kind, as a node in `folder` so a fault here can never
// replace the machine's own /dev entry; empty when this process may not make one (not root,
// or a file system that ignores devices: the node then cannot be opened).
QString deviceNode(const QString& file, unsigned minor) {
    if (::mknod(QFile::encodeName(file).constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return {};
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY);
    if (fd < 0)
        return {};
    ::close(fd);
    return file;
}

} // namespace

// "-o -" puts the stream or the picture on stdout and the summary on stderr.
TEST_F(CliOutputTest, DashWritesToStandardOutput) {
    const auto encoded =
        dravikctl().run({QStringLiteral("encode"), program(), QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err.toStdString();
    const auto expected = encodeHere(program(), SendGeometry{.rgb = 1, .height = 12, .width = 60});
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.outBytes.begin(), encoded.outBytes.end()), expected);
    EXPECT_TRUE(encoded.err.contains(QStringLiteral("%1 bytes, ").arg(expected.size())))
        << encoded.err.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));

    const auto rendered = dravikctl().run(
        {QStringLiteral("render"), program(), QStringLiteral("--output=-"), QStringLiteral("--scale=1")});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    EXPECT_FALSE(QImage::fromData(rendered.outBytes, "PNG").isNull());
    EXPECT_TRUE(rendered.err.contains(QStringLiteral("2 records, "))) << rendered.err.toStdString();
}

// A FIFO or a device is written into and stays what it was; a rename would have put a plain file
// in its place (as root, even in /dev). A device that fails the write fails the command.
TEST_F(CliOutputTest, FifosAndDevicesAreWrittenIntoNotReplaced) {
    const auto expected = encodeHere(program(), SendGeometry{.rgb = 1, .height = 12, .width = 60});
    const QString fifo = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    // Holding both ends keeps the writer from waiting for a reader and this test from waiting for
    // a writer; the stream fits the pipe's buffer.
    const int ends = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0) << std::strerror(errno);
    const auto r = dravikctl().run({QStringLiteral("encode"), program(), QStringLiteral("-o"), fifo});
    QByteArray received;
    char chunk[4096];
    for (ssize_t n; (n = ::read(ends, chunk, sizeof chunk)) > 0;)
        received.append(chunk, n);
    ::close(ends);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()), expected);
    EXPECT_EQ(typeOf(fifo), S_IFIFO);

    struct Case {
        const char* name;
        unsigned minor; // of the memory devices: 3 null, 7 full
        int exitCode;
        const char* error;
    };
    for (const Case& c : {Case{"null", 3, 0, ""}, Case{"full", 7, 2, "No space left on device"}}) {
        SCOPED_TRACE(c.name);
        QString node = deviceNode(path(QLatin1String(c.name)), c.minor);
        // Only root could replace the machine's own node, so anyone else may use it.
        if (node.isEmpty() && ::geteuid() != 0)
            node = QStringLiteral("/dev/") + QLatin1String(c.name);
        if (node.isEmpty()) {
            ADD_FAILURE() << "no device node to write to";
            continue;
        }
        for (const char* command : {"encode", "render"}) {
            SCOPED_TRACE(command);
            const auto w = dravikctl().run({QLatin1String(command), program(), QStringLiteral("-o"), node});
            EXPECT_EQ(w.exitCode, c.exitCode) << w.err.toStdString();
            EXPECT_TRUE(w.err.contains(QLatin1String(c.error))) << w.err.toStdString();
            EXPECT_EQ(typeOf(node), S_IFCHR);
        }
    }

    const auto folder =
        dravikctl().run({QStringLiteral("encode"), program(), QStringLiteral("-o"), path({})});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_TRUE(folder.err.contains(QStringLiteral("cannot write it (it is a directory)")))
        << folder.err.toStdString();
}

// encode and render only read the home: a home of nothing but app.ini stays so.
TEST_F(CliOutputTest, EncodeAndRenderCreateNothingInTheHome) {
    const QString bare = path(QStringLiteral("bare"));
    ASSERT_TRUE(QDir().mkpath(bare));
    ASSERT_TRUE(QFile::copy(home() + QStringLiteral("/app.ini"), bare + QStringLiteral("/app.ini")));
    ProgramList list;
    list.createItem(ItemType::Image, picture(QStringLiteral("red.bmp"), qRgb(255, 0, 0)));
    list.createItem(ItemType::Time);
    const QString file = saveAs(QStringLiteral("clock.xml"), list);
    for (const QStringList& args :
         {QStringList{QStringLiteral("encode"), file, QStringLiteral("-o"), path(QStringLiteral("out.bin"))},
          QStringList{QStringLiteral("render"), file, QStringLiteral("-o"),
                      path(QStringLiteral("out.png"))}}) {
        SCOPED_TRACE(args.first().toStdString());
        const auto r = Dravikctl(bare).run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(QDir(bare).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("app.ini")});
    }
}
