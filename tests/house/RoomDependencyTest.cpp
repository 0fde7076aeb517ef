// The source folders depend one way only, so a newcomer can find any behaviour from the folder
// names and the windows can take only what they need.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Each folder and every folder whose headers it may include.
const QMap<QString, QSet<QString>>& allowed() {
    static const QMap<QString, QSet<QString>> rooms = [] {
        QMap<QString, QSet<QString>> r;
        r["base"] = {};
        r["program"] = {"base"};
        r["richtext"] = {"base"};
        r["text"] = {"richtext", "base"};
        r["encode"] = {"text", "richtext", "program", "base"};
        r["link"] = {"base"};
        r["screen"] = {"link", "program", "base"};
        r["app"] = {"screen", "encode", "text", "richtext", "program", "link", "base"};
        r["commands"] = r["app"] + QSet<QString>{"app"};
        r["ui"] = r["commands"] + QSet<QString>{"commands"};
        r["cli"] = r["commands"] + QSet<QString>{"commands"};
        return r;
    }();
    return rooms;
}

} // namespace

TEST(RoomDependency, EveryIncludeGoesToAnAllowedRoom) {
    const QDir src(QStringLiteral(DRAVIK_SOURCE_DIR "/src"));
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z]+)/[^"]+")"),
                                     QRegularExpression::MultilineOption);
    int files = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString room = src.relativeFilePath(path).section(u'/', 0, 0);
        ASSERT_TRUE(allowed().contains(room))
            << "a folder of its own needs its place in the table: " << room.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString to = m.next().captured(1);
            EXPECT_TRUE(to == room || allowed()[room].contains(to))
                << src.relativeFilePath(path).toStdString() << " includes " << to.toStdString();
        }
        ++files;
    }
    EXPECT_GT(files, 0) << "no sources under " << src.path().toStdString();
}

// The table itself has no cycle: no folder may reach one that reaches it back.
TEST(RoomDependency, TheAllowedUsesHaveNoCycle) {
    for (auto a = allowed().cbegin(); a != allowed().cend(); ++a)
        for (const QString& b : a.value())
            EXPECT_FALSE(allowed().value(b).contains(a.key()))
                << a.key().toStdString() << " <-> " << b.toStdString();
}
