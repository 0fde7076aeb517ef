// One editor per user folder: a second start reaches the first through its socket, a lock left by
// an editor that is gone is taken over, and another folder has an editor of its own.
#include "app/EditorInstance.h"
#include "EventLoopWaiter.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

using namespace std::chrono_literals;

namespace {

using Claim = EditorInstance::Claim;

TEST(EditorInstance, ASecondStartRaisesTheFirstAndAnotherFolderHasItsOwn) {
    QTemporaryDir runtime;
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    EditorInstance first(folder.path(), runtime.path());
    ASSERT_EQ(first.claim(), Claim::First);
    EXPECT_TRUE(EditorInstance::isHeld(folder.path(), runtime.path()));
    EXPECT_FALSE(EditorInstance::isHeld(otherFolder.path(), runtime.path()));
    int raised = 0;
    QObject::connect(&first, &EditorInstance::raiseRequested, [&raised] { ++raised; });

    // The second start runs beside this thread, whose event loop lets the first answer. The
    // folder is named another way: it is the same folder all the same.
    auto second = std::async(std::launch::async, [&] {
        EditorInstance again(folder.path() + QStringLiteral("/./"), runtime.path());
        return again.claim();
    });
    ASSERT_TRUE(runEventsUntil([&] { return second.wait_for(0s) == std::future_status::ready; }, 30s));
    EXPECT_EQ(second.get(), Claim::OtherRaised);
    EXPECT_EQ(raised, 1);

    EditorInstance other(otherFolder.path(), runtime.path());
    EXPECT_EQ(other.claim(), Claim::First);
}

// A crash leaves the lock file, naming a process that has ended, and the socket file behind.
TEST(EditorInstance, WhatACrashedEditorLeftNeverBlocksAStart) {
    QTemporaryDir runtime;
    QTemporaryDir folder;
    const QString base = EditorInstance::basePath(folder.path(), runtime.path());

    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    QByteArray contents;
    {
        QLockFile lock(base + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(base + QStringLiteral(".lock"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
    }
    QList<QByteArray> lines = contents.split('\n');
    lines[0] = QByteArray::number(endedPid);
    QFile leftLock(base + QStringLiteral(".lock"));
    ASSERT_TRUE(leftLock.open(QIODevice::WriteOnly));
    leftLock.write(lines.join('\n'));
    leftLock.close();
    QFile leftSocket(base + QStringLiteral(".socket"));
    ASSERT_TRUE(leftSocket.open(QIODevice::WriteOnly));
    leftSocket.close();

    EXPECT_FALSE(EditorInstance::isHeld(folder.path(), runtime.path()));
    EditorInstance editor(folder.path(), runtime.path());
    ASSERT_EQ(editor.claim(1000), Claim::First);
    EXPECT_TRUE(EditorInstance::isHeld(folder.path(), runtime.path()));

    // The socket is this editor's now: a second start reaches it.
    auto second = std::async(std::launch::async, [&] {
        EditorInstance again(folder.path(), runtime.path());
        return again.claim();
    });
    ASSERT_TRUE(runEventsUntil([&] { return second.wait_for(0s) == std::future_status::ready; }, 30s));
    EXPECT_EQ(second.get(), Claim::OtherRaised);
}

} // namespace
