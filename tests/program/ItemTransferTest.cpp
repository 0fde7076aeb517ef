// Items on the clipboard come from anyone: they are read whole or not at all.
#include "program/ItemTransfer.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three items of three types, with rows that skip 2; the text carries rich text held only in
// memory and a name with characters XML must escape.
ItemTransfer threeItems() {
    ItemTransfer t;
    t.source = QStringLiteral("{editor one}");
    t.folder = QStringLiteral("/home/u/signs");
    t.rows = {0, 1, 3};
    ProgramItem text = ProgramItem::withDefaults(ItemType::Text);
    text.name = QStringLiteral("Grüße <1>");
    text.textDetail()->fileName = QStringLiteral("26010203040500.rtf");
    text.textDetail()->unstoredRtf = R"({\rtf1 Hello\par})";
    text.textDetail()->align = 2;
    ProgramItem picture = ProgramItem::withDefaults(ItemType::Image);
    picture.name = QStringLiteral("logo");
    *picture.fileName() = QStringLiteral("pictures/logo.bmp");
    ProgramItem clock = ProgramItem::withDefaults(ItemType::Time);
    clock.check = false;
    clock.timeDetail()->timeDelay = 5;
    t.items = {text, picture, clock};
    return t;
}

TEST(ItemTransfer, ReadsBackWhatItWrote) {
    const ItemTransfer sent = threeItems();
    const std::optional<ItemTransfer> got = ItemTransfer::decode(sent.encode());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->source, sent.source);
    EXPECT_EQ(got->folder, sent.folder);
    EXPECT_EQ(got->rows, sent.rows);
    // Items are compared through their stored form, by loading each set into a list and writing
    // its program bytes.
    ProgramList a;
    ProgramList b;
    for (const ProgramItem& item : sent.items)
        a.appendLoaded(item);
    for (const ProgramItem& item : got->items)
        b.appendLoaded(item);
    EXPECT_EQ(programBytes(b), programBytes(a));
    // The in-memory rich text is checked on its own, and it must not come back null.
    EXPECT_EQ(got->items[0].textDetail()->unstoredRtf, sent.items[0].textDetail()->unstoredRtf);
    EXPECT_TRUE(got->items[0].textDetail()->unstoredRtf.isNull() == false);
}

TEST(ItemTransfer, RefusesWhatIsNotWholeItemsOfKnownTypes) {
    const QByteArray good = threeItems().encode();
    // Every strict prefix of a good stream, down to the empty one, must be refused.
    for (qsizetype n = 0; n < good.size(); ++n)
        ASSERT_FALSE(ItemTransfer::decode(good.left(n))) << "cut after " << n << " bytes";
    EXPECT_FALSE(ItemTransfer::decode(good + '\0')) << "something after the items";

    // Builds a byte array by running the given writer on a QDataStream over it.
    const auto with = [](auto write) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The stream version is pinned so the hand-built byte layout does not follow the Qt in
        // use.
        out.setVersion(QDataStream::Qt_6_0);
        write(out);
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } bad[] = {
        {"another format", with([](QDataStream& o) { o << quint32(0x12345678) << quint32(1); })},
        {"a later version", with([](QDataStream& o) { o << quint32(0x44524954) << quint32(2); })},
        {"a count past any program", with([](QDataStream& o) {
             // Two empty strings and then a count of 0x7fffffff items, with no items after it.
             o << quint32(0x44524954) << quint32(1) << QString() << QString() << qint32(0x7fffffff);
         })},
        {"a negative count", with([](QDataStream& o) {
             o << quint32(0x44524954) << quint32(1) << QString() << QString() << qint32(-1);
         })},
        {"an unknown item type", with([](QDataStream& o) {
             // One item whose type number 9 is no known type, followed by a string.
             o << quint32(0x44524954) << quint32(1) << QString() << QString() << qint32(0) << qint32(1)
               << qint32(9) << QStringLiteral("from a later version");
         })},
        {"a string longer than the bytes",
         with([](QDataStream& o) { o << quint32(0x44524954) << quint32(1) << quint32(0x7ffffffe); })},
    };
    for (const auto& b : bad)
        EXPECT_FALSE(ItemTransfer::decode(b.bytes)) << b.name;
}

// Pasted into another program, the texts get files of their own and the pictures keep reaching
// theirs.
TEST(ItemTransfer, PastedItemsGetTheirOwnTextsAndKeepTheirPictures) {
    QTemporaryDir data;
    // Under this clock a new text would be named 26050607080910.rtf, so the empty file made below
    // takes that name and the paste has to move on to one more, 26050607080911.rtf.
    ProgramList target([] { return QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 100)); });
    target.setDataFolder(data.path());
    QFile taken(data.filePath(QStringLiteral("26050607080910.rtf")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    ItemTransfer t = threeItems();
    // A fourth item copies the picture but with an absolute path, which pasting keeps as it is.
    t.items.push_back(t.items[1]);
    *t.items.back().fileName() = QStringLiteral("/abs/run.bmp");
    const std::vector<ProgramItem> pasted = t.itemsFor(target);
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(pasted[0].textDetail()->fileName, QStringLiteral("26050607080911.rtf"))
        << "a name no file in the data folder has";
    EXPECT_EQ(pasted[0].textDetail()->unstoredRtf, t.items[0].textDetail()->unstoredRtf);
    EXPECT_EQ(pasted[0].name, t.items[0].name);
    EXPECT_EQ(*pasted[1].fileName(), QStringLiteral("/home/u/signs/pictures/logo.bmp"));
    EXPECT_EQ(*pasted[3].fileName(), QStringLiteral("/abs/run.bmp"));
    // A second itemsFor on the same target must not hand out the name the first call chose.
    EXPECT_NE(t.itemsFor(target)[0].textDetail()->fileName, pasted[0].textDetail()->fileName)
        << "pasted twice, two files";
}

} // namespace
