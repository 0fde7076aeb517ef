#include "program/ProgramList.h"
#include "RecordingObserver.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kMoment(QDate(2026, 12, 14), QTime(9, 37, 1, 250));

ProgramLabels spanishLabels() {
    ProgramLabels labels;
    labels.text = QStringLiteral("Texto");
    labels.image = QStringLiteral("Imagen");
    labels.animation = QStringLiteral("Animación");
    labels.time = QStringLiteral("Hora");
    labels.programList = QStringLiteral("Lista");
    return labels;
}

class ProgramListTest : public ::testing::Test {
protected:
    ProgramListTest() : list([] { return kMoment; }) {
        list.setLabels(spanishLabels());
        list.setObserver(&observer);
    }

    QStringList names() const {
        QStringList out;
        for (const ProgramItem& item : list) {
            out << item.name;
        }
        return out;
    }
    std::vector<TreeNode> nodes() const {
        std::vector<TreeNode> out;
        for (const ProgramItem& item : list) {
            out.push_back(item.node());
        }
        return out;
    }
    TreeNode node(std::size_t index) const { return list.items().at(index).node(); }
    QString id(std::size_t index) const { return QString::number(node(index).id); }
    // Three text items with distinct effects, so a move shows which item went where.
    void addThreeTexts() {
        for (int effect = 10; effect < 13; ++effect) {
            list.createItem(ItemType::Text).effect = effect;
        }
        observer.events.clear();
    }

    ProgramList list;
    RecordingObserver observer;
};

TEST_F(ProgramListTest, CreateItemAppendsNamesSelectsAndRelabels) {
    list.createItem(ItemType::Text);
    EXPECT_EQ(observer.events, QStringList({"insert " + id(0) + " at 0 Texto1 image 0 on", "select " + id(0),
                                            "root Lista(1)"}));

    list.createItem(ItemType::Image, QStringLiteral("/pics/a.bmp"));
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Time);
    list.createItem(ItemType::Text);
    EXPECT_EQ(names(), QStringList({"Texto1", "Imagen1", "Texto2", "Hora1", "Texto3"}));
    EXPECT_EQ(observer.events.at(observer.events.size() - 3), "insert " + id(4) + " at 4 Texto3 image 0 on");
    EXPECT_EQ(list.rootLabel(), QStringLiteral("Lista(5)"));
    EXPECT_EQ(list.itemCount(), 5);
    EXPECT_EQ(list.textCount(), 3);
    EXPECT_EQ(list.imageCount(), 1);
    EXPECT_EQ(list.animationCount(), 0);
    EXPECT_EQ(list.timeCount(), 1);
    EXPECT_NE(node(0), ProgramList::rootNode());
    EXPECT_NE(node(0), node(1));
}

TEST_F(ProgramListTest, NumberingFollowsTheCountAfterRemovals) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Text);
    const TreeNode first = node(0);
    observer.events.clear();

    list.removeItem(first);
    EXPECT_EQ(observer.events, QStringList({"remove " + QString::number(first.id), "root Lista(1)"}));
    EXPECT_EQ(names(), QStringList({"Texto2"}));
    EXPECT_EQ(list.textCount(), 1);

    list.createItem(ItemType::Text);
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto2"}));
    EXPECT_EQ(list.findByNode(first), list.end()) << "a removed node's handle must not come back";
}

TEST_F(ProgramListTest, NewItemsStartWithTheirTypesDefaults) {
    struct Case {
        ItemType type;
        int speed, stay, borderSpeed;
    };
    const Case cases[] = {
        {ItemType::Text, 1, 0, 2},
        {ItemType::Image, 1, 0, 3},
        {ItemType::Animation, 0, 6, 0},
        {ItemType::Time, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ProgramItem& item = list.createItem(c.type, QStringLiteral("/media/file"));
        SCOPED_TRACE(item.name.toStdString());
        EXPECT_EQ(item.type(), c.type);
        EXPECT_TRUE(item.check);
        EXPECT_EQ(item.effect, 0);
        EXPECT_EQ(item.speed, c.speed);
        EXPECT_EQ(item.stay, c.stay);
        EXPECT_EQ(item.border, 0);
        EXPECT_EQ(item.borderColor, 0);
        EXPECT_EQ(item.borderSpeed, c.borderSpeed);
        // Exactly one detail, the one of the item's type.
        EXPECT_EQ(item.textDetail() != nullptr, c.type == ItemType::Text);
        EXPECT_EQ(item.timeDetail() != nullptr, c.type == ItemType::Time);
        EXPECT_EQ(item.fileName() != nullptr, c.type == ItemType::Image || c.type == ItemType::Animation);
    }
    const ProgramItem& text = list.items().at(0);
    EXPECT_EQ(text.textDetail()->arabic, 0);
    EXPECT_EQ(text.textDetail()->align, 0);
    EXPECT_EQ(text.textDetail()->yOffset, 9);
    EXPECT_EQ(text.textDetail()->fileName, QStringLiteral("26121409370125.rtf"))
        << "source is ignored for text";
    EXPECT_EQ(*list.items().at(1).fileName(), QStringLiteral("/media/file"));
    EXPECT_EQ(list.items().at(3).timeDetail()->dateDelay, 0);
    EXPECT_EQ(list.items().at(3).timeDetail()->timeDelay, 0);
}

// Items made within one hundredth, or a name whose file is already in the data folder (an item
// removed from the list keeps its file), would otherwise share a file and overwrite each other.
TEST_F(ProgramListTest, NewTextFileNamesAreNeverTaken) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    list.setDataFolder(data.path());
    QFile taken(data.filePath(QStringLiteral("26121409370127.rtf")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ProgramItem loaded = ProgramItem::withDefaults(ItemType::Text);
    loaded.textDetail()->fileName = QStringLiteral("26121409370126.RTF");
    list.appendLoaded(std::move(loaded));

    for (int i = 0; i < 3; ++i)
        list.createItem(ItemType::Text);
    QStringList files;
    for (const ProgramItem& item : list)
        files << item.textDetail()->fileName;
    EXPECT_EQ(files, QStringList({"26121409370126.RTF", "26121409370125.rtf", "26121409370128.rtf",
                                  "26121409370129.rtf"}));
}

TEST(TextDetail, FileNameComesFromTheClockInHundredths) {
    const struct {
        QDateTime moment;
        const char* expected;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(9, 37, 1, 250)), "26121409370125.rtf"},
        {QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)), "26010203040500.rtf"},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0, 999)), "00010100000099.rtf"},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 10)), "99123123595901.rtf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextDetail::fileNameAt(c.moment), QString::fromLatin1(c.expected));
    }
}

TEST_F(ProgramListTest, RemovingTheRootNoNodeOrAStaleNodeChangesNothing) {
    list.createItem(ItemType::Text);
    const TreeNode gone = node(0);
    list.createItem(ItemType::Image);
    list.removeItem(gone);
    observer.events.clear();

    for (const TreeNode n : {ProgramList::rootNode(), TreeNode{}, gone}) {
        list.removeItem(n);
        list.setCheck(n, false);
        list.moveUp(n);
        list.moveDown(n);
    }
    EXPECT_TRUE(observer.events.isEmpty()) << observer.events.join('\n').toStdString();
    EXPECT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.imageCount(), 1);
    EXPECT_EQ(list.textCount(), 0);
    EXPECT_TRUE(list.items().at(0).check);
}

TEST_F(ProgramListTest, MoveExchangesItemsButNodesKeepTheirPlaces) {
    addThreeTexts();
    const std::vector<TreeNode> before = nodes();

    list.moveDown(before[0]);
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto1", "Texto3"}));
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(list.items().at(1).effect, 10) << "the moved item's values travel with it";
    EXPECT_EQ(list.items().at(0).effect, 11);
    EXPECT_EQ(observer.events, QStringList({"change " + id(0) + " Texto2 image 0 on",
                                            "change " + id(1) + " Texto1 image 0 on", "select " + id(1)}));

    observer.events.clear();
    list.setCheck(before[2], false);
    list.moveUp(before[2]);
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto3", "Texto1"}));
    EXPECT_FALSE(list.items().at(1).check);
    EXPECT_EQ(list.findByNode(before[1])->name, QStringLiteral("Texto3"));
    EXPECT_EQ(observer.events,
              QStringList({"check " + id(2) + " off", "change " + id(2) + " Texto1 image 0 on",
                           "change " + id(1) + " Texto3 image 0 off", "select " + id(1)}));
}

TEST_F(ProgramListTest, MovingPastEitherEndChangesNothingNotEvenTheSelection) {
    addThreeTexts();
    list.moveUp(node(0));
    list.moveDown(node(2));
    EXPECT_EQ(names(), QStringList({"Texto1", "Texto2", "Texto3"}));
    EXPECT_TRUE(observer.events.isEmpty()) << observer.events.join('\n').toStdString();
}

TEST_F(ProgramListTest, ClearEmptiesEverythingAndNumberingRestarts) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Image);
    list.createItem(ItemType::Animation);
    list.createItem(ItemType::Time);
    const std::vector<TreeNode> old = nodes();
    observer.events.clear();

    list.clear();
    QStringList expected;
    for (const TreeNode n : old) {
        expected << "remove " + QString::number(n.id);
    }
    expected << "root Lista(0)";
    EXPECT_EQ(observer.events, expected);
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(list.itemCount() | list.textCount() | list.imageCount() | list.animationCount() |
                  list.timeCount(),
              0);

    list.createItem(ItemType::Time);
    EXPECT_EQ(names(), QStringList({"Hora1"}));
    for (const TreeNode n : old) {
        EXPECT_NE(node(0), n);
    }
}

TEST_F(ProgramListTest, SetAllChecksReachesEveryItemAndTheRoot) {
    addThreeTexts();
    list.setAllChecks(false);
    for (const ProgramItem& item : list) {
        EXPECT_FALSE(item.check);
    }
    EXPECT_EQ(observer.events,
              QStringList({"check " + id(0) + " off", "check " + id(1) + " off", "check " + id(2) + " off",
                           "check " + QString::number(ProgramList::rootNode().id) + " off"}));
    list.setCheck(node(1), true);
    EXPECT_TRUE(list.items().at(1).check);
    EXPECT_FALSE(list.items().at(0).check);
}

// Any text is a name, but the file is XML and the label one line; a name with nothing left is refused.
TEST_F(ProgramListTest, RenameStoresTheTidiedNameAndRefusesAnEmptyOne) {
    struct Case {
        QString typed;
        QString stored; // empty: refused, the old name stays
    };
    const Case cases[] = {
        {QStringLiteral("Opening hours"), QStringLiteral("Opening hours")},
        {QStringLiteral("  Sale  "), QStringLiteral("Sale")},
        {QStringLiteral("two\nlines\tand\u2028more"), QStringLiteral("two lines and more")},
        {QStringLiteral("bell\x07 \x1b[1m"), QStringLiteral("bell [1m")},
        {QStringLiteral("R&D <\"x\"> مرحبا 😀"), QStringLiteral("R&D <\"x\"> مرحبا 😀")},
        {QString(), QString()},
        {QStringLiteral(" \t\r\n\u00a0"), QString()},
        {QStringLiteral("\x01\x02"), QString()},
    };
    list.createItem(ItemType::Time);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = names().front();
        observer.events.clear();
        const bool renamed = list.renameItem(node(0), c.typed);
        EXPECT_EQ(renamed, !c.stored.isEmpty());
        EXPECT_EQ(names().front(), renamed ? c.stored : before);
        EXPECT_EQ(observer.events, renamed ? QStringList({"change " + id(0) + " " + c.stored + " image 3 on"})
                                           : QStringList());
    }
    EXPECT_FALSE(list.renameItem(ProgramList::rootNode(), QStringLiteral("x")));
    EXPECT_FALSE(list.renameItem(TreeNode{}, QStringLiteral("x")));
    EXPECT_EQ(list.rootLabel(), QStringLiteral("Lista(1)"));
}

TEST_F(ProgramListTest, NewLabelsRelabelTheRootButNotTheItems) {
    list.createItem(ItemType::Text);
    observer.events.clear();
    ProgramLabels english;
    list.setLabels(english);
    EXPECT_EQ(observer.events, QStringList({"root Program list(1)"}));
    EXPECT_EQ(names(), QStringList({"Texto1"}));
    list.createItem(ItemType::Text);
    EXPECT_EQ(names().last(), QStringLiteral("Text2"));
}

TEST_F(ProgramListTest, LoadedItemsKeepTheirNameAndCountButAreNotSelected) {
    list.createItem(ItemType::Animation);
    ProgramItem loaded(ItemType::Animation);
    loaded.name = QStringLiteral("intro");
    *loaded.fileName() = QStringLiteral("/a.gif");
    observer.events.clear();

    list.appendLoaded(loaded);
    EXPECT_EQ(observer.events, QStringList({"insert " + id(1) + " at 1 intro image 2 off", "root Lista(2)"}));
    EXPECT_EQ(list.animationCount(), 2);
    list.createItem(ItemType::Animation);
    EXPECT_EQ(names(), QStringList({"Animación1", "intro", "Animación3"}));
}

} // namespace
