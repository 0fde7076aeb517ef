/*
 * Tests how XmlDocument turns bytes into text and back. Files with a byte order mark, a declared
 * encoding, an HTML meta charset or UTF-16 without a mark load and then save to the same bytes,
 * while a document built in memory is written as UTF-8 without a mark. Loading a file that is
 * missing, a folder or over kMaxFileSize empties the document and logs file_error. A save that
 * fails leaves the old file in place and no temporary file behind.
 */
#include "program/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes each UTF-16 code unit as two bytes, high byte first when bigEndian is set, and adds no
// byte order mark.
QByteArray utf16(QStringView text, bool bigEndian) {
    QByteArray bytes;
    for (QChar c : text) {
        // For example, U+20AC gives high 0x20 and low 0xAC, written 20 AC big-endian and AC 20
        // little-endian.
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Text of the element reached by following `path` down from the root.
QString textAt(XmlDocument& doc, const std::vector<const char*>& path) {
    // Enters every element on the path except the last, so childText reads the last one found as
    // the current child.
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A missing step returns a marker naming that step, which fails the comparison with a
        // readable message.
        if (!doc.findNextChild(QString::fromLatin1(path[i])))
            return QStringLiteral("<missing %1>").arg(QString::fromLatin1(path[i]));
        if (i + 1 < path.size())
            doc.enterChild();
    }
    return doc.childText();
}

} // namespace

// A file is read through its mark or declared encoding, and saved again in the same bytes.
TEST(XmlEncoding, FilesReadAndSaveInTheirOwnEncoding) {
    // The euro sign and the CJK character are outside Latin-1, so a wrong encoding would show in
    // both the text read and the bytes saved.
    const QString body = QStringLiteral("<r>\r\n<v>é€你</v>\r\n</r>\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<const char*> path;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + body.toUtf8(), {"v"}, QStringLiteral("é€你")},
        {"UTF-16LE mark", "\xFF\xFE" + utf16(body, false), {"v"}, QStringLiteral("é€你")},
        {"UTF-16BE mark", "\xFE\xFF" + utf16(body, true), {"v"}, QStringLiteral("é€你")},
        {"GB2312 declared",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><r><v>\xC4\xE3\xBA\xC3</v></r>\r\n",
         {"v"},
         QStringLiteral("你好")},
        {"windows-1252 declared",
         "<?xml version='1.0' encoding='windows-1252'?>\n<r><v>\x80\xE9</v></r>",
         {"v"},
         QStringLiteral("€é")},
        {"HTML meta charset",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head>"
         "<body><p>\xC4\xE3\xBA\xC3</p></body></html>",
         {"body", "p"},
         QStringLiteral("你好")},
        {"UTF-16 without mark",
         utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><v>é</v></r>"), false),
         {"v"},
         QStringLiteral("é")},
    };
    const QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString in = dir.filePath(QStringLiteral("in.xml"));
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        ASSERT_TRUE(writeFile(in, c.bytes));
        XmlDocument doc;
        ASSERT_TRUE(doc.loadFile(in)) << c.name;
        ASSERT_TRUE(doc.saveFile(out)) << c.name;
        // Saving must give back the exact input bytes, including the mark or declaration and the
        // line ends.
        EXPECT_EQ(readFile(out), c.bytes) << c.name;
        EXPECT_EQ(textAt(doc, c.path), c.text) << c.name;
    }
}

// A document built in memory declares UTF-8 and is written without a mark, whatever it holds.
TEST(XmlEncoding, BuiltDocumentIsUtf8WithoutMark) {
    XmlDocument doc;
    doc.setText(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    doc.appendRoot(QStringLiteral("r"));
    // U+1F600 is a surrogate pair in the QString and comes out as one four-byte UTF-8 sequence.
    doc.appendChild(QStringLiteral("v"), QStringLiteral("你\U0001F600"));
    EXPECT_EQ(doc.toBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\r\n"
                                        "<v>\xE4\xBD\xA0\xF0\x9F\x98\x80</v>\r\n</r>\r\n"));
}

TEST(XmlEncoding, UnreadableFilesLeaveTheDocumentEmpty) {
    const QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize pushes the file one byte past kMaxFileSize, so its size alone is over the limit
        // while it still holds valid markup.
        ASSERT_TRUE(f.resize(XmlDocument::kMaxFileSize + 1));
        f.write("<r><a/></r>");
    }
    // A missing file, the folder itself and the oversized file each fail to load.
    for (const QString& path : {dir.filePath(QStringLiteral("missing.xml")), dir.path(), big}) {
        XmlDocument doc;
        // Old text is set first, so the test can see that a failed load clears it rather than
        // keeping it.
        doc.setText(QStringLiteral("<old><a/></old>"));
        EXPECT_FALSE(doc.loadFile(path)) << path.toStdString();
        EXPECT_TRUE(doc.text().isEmpty());
        EXPECT_FALSE(doc.findNextChild(QStringLiteral("a")));
        ASSERT_FALSE(doc.resultLog().empty());
        EXPECT_EQ(doc.resultLog().back().kind, QStringLiteral("file_error"));
    }
}

// A save that cannot complete returns false and leaves the old file as it was, with no
// temporary file beside it.
TEST(XmlEncoding, FailedSaveKeepsTheOldFile) {
    XmlDocument small;
    small.setText(QStringLiteral("<?xml version=\"1.0\"?>"));
    small.appendRoot(QStringLiteral("r"));
    XmlDocument large;
    large.setText(QStringLiteral("<?xml version=\"1.0\"?>"));
    large.appendRoot(QStringLiteral("r"));
    // Two hundred children make the large document longer than the 256-byte file size limit used
    // below.
    for (int i = 0; i < 200; ++i)
        large.appendChild(QStringLiteral("item"), QString::number(i));

    struct Case {
        const char* name;
        std::function<void(const QString& dir)> fail;
        std::function<void(const QString& dir)> restore;
    };
    rlimit oldLimit{};
    void (*oldHandler)(int) = nullptr;
    const Case cases[] = {
        {"read-only folder",
         [](const QString& d) { QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner); },
         [](const QString& d) {
             QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
        // A file size limit fails the write as a full disk does, also for root.
        {"disk full",
         [&](const QString&) {
             // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending
             // the process.
             oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &oldLimit);
             rlimit limit = oldLimit;
             limit.rlim_cur = 256;
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [&](const QString&) {
             setrlimit(RLIMIT_FSIZE, &oldLimit);
             std::signal(SIGXFSZ, oldHandler);
         }},
    };
    for (const Case& c : cases) {
        if (QByteArrayView(c.name) == "read-only folder" && geteuid() == 0)
            continue; // permission bits do not bind root
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screenPara.xml"));
        // The small save must succeed first, so that there is an old file to protect.
        ASSERT_TRUE(small.saveFile(path));
        const QByteArray old = readFile(path);
        c.fail(dir.path());
        const bool saved = large.saveFile(path);
        // Restoring right after the save puts the permissions, the limit and the handler back
        // before any expectation can stop the loop.
        c.restore(dir.path());
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(large.resultLog().back().kind, QStringLiteral("file_error")) << c.name;
        EXPECT_EQ(readFile(path), old) << c.name;
        // Only the original file may remain; a leftover file, hidden or not, would show up in this
        // list.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("screenPara.xml")})
            << c.name;
    }
}
