/*
 * Tests ProgramList, the ordered list of program items, with a fixed clock and Spanish labels so
 * that names and text file names come out exactly. Each item is named from its type's label plus
 * the count of that type after it is added, and gets a key that no later item reuses. Text items
 * get a file name from the clock that never matches a name already held by an item or a file in
 * the data folder. The fixture reads the list back through its range-for iteration, so each check
 * sees the order the list itself keeps.
 */
#include "program/ProgramList.h"
#include "program/ItemName.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every text file name in these tests starts from this moment: 2026-12-14 09:37:01.250 gives 26 12
// 14 09 37 01 and 25 hundredths, so "26121409370125.rtf".
const QDateTime kMoment(QDate(2026, 12, 14), QTime(9, 37, 1, 250));

// These labels differ from the defaults, so a test can tell names made before setLabels from names
// made after it.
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
    // The clock lambda replaces the real time, so every text file name created here is derived
    // from kMoment.
    ProgramListTest() : list([] { return kMoment; }) { list.setLabels(spanishLabels()); }

    QStringList names() const {
        QStringList out;
        for (const ProgramItem& item : list) {
            out << item.name;
        }
        return out;
    }
    std::vector<ItemKey> keys() const {
        std::vector<ItemKey> out;
        for (const ProgramItem& item : list) {
            out.push_back(item.key());
        }
        return out;
    }
    // Key of the item at a row, used to follow an item across moves and removals.
    ItemKey key(std::size_t index) const { return list.items().at(index).key(); }
    // Three text items with distinct effects, so a move shows which item went where.
    void addThreeTexts() {
        // Effects 10, 11 and 12 land on Texto1, Texto2 and Texto3 in that order.
        for (int effect = 10; effect < 13; ++effect) {
            list.createItem(ItemType::Text).effect = effect;
        }
    }

    ProgramList list;
};

TEST_F(ProgramListTest, CreateItemAppendsAndNamesByTypeCount) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Image, QStringLiteral("/pics/a.bmp"));
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Time);
    list.createItem(ItemType::Text);
    // Each name counts only its own type, so the third text is Texto3 even though it is the fifth
    // item.
    EXPECT_EQ(names(), QStringList({"Texto1", "Imagen1", "Texto2", "Hora1", "Texto3"}));
    EXPECT_EQ(list.rootLabel(), QStringLiteral("Lista(5)"));
    EXPECT_EQ(list.itemCount(), 5);
    EXPECT_EQ(list.textCount(), 3);
    EXPECT_EQ(list.imageCount(), 1);
    EXPECT_EQ(list.animationCount(), 0);
    EXPECT_EQ(list.timeCount(), 1);
    EXPECT_FALSE(key(0).isNull());
    EXPECT_NE(key(0), key(1));
}

TEST_F(ProgramListTest, NumberingFollowsTheCountAfterRemovals) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Text);
    const ItemKey first = key(0);

    // Removing Texto1 leaves Texto2 with its name, because existing names are not renumbered.
    list.takeItem(0);
    EXPECT_EQ(names(), QStringList({"Texto2"}));
    EXPECT_EQ(list.rootLabel(), QStringLiteral("Lista(1)"));
    EXPECT_EQ(list.textCount(), 1);

    // The new text is named from the text count after it is added, 1 + 1 = 2, so two items share
    // the name Texto2.
    list.createItem(ItemType::Text);
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto2"}));
    EXPECT_EQ(list.rowOf(first), -1) << "a removed item's key must not come back";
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
        // Image and animation keep the source as their file name, while a text item takes its file
        // name from the clock instead.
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
    // The loaded item holds the next hundredth in upper case, and the file on disk holds the one
    // after it, so the test meets both kinds of taken name in turn.
    ProgramItem loaded = ProgramItem::withDefaults(ItemType::Text);
    loaded.textDetail()->fileName = QStringLiteral("26121409370126.RTF");
    list.appendLoaded(std::move(loaded));

    // Expected trace: the first item takes ...25. The second would also start at ...25, steps past
    // ...26 (held by the loaded item despite the different case) and ...27 (on disk), and lands on
    // ...28. The third then gets ...29.
    for (int i = 0; i < 3; ++i)
        list.createItem(ItemType::Text);
    QStringList files;
    for (const ProgramItem& item : list)
        files << item.textDetail()->fileName;
    EXPECT_EQ(files, QStringList({"26121409370126.RTF", "26121409370125.rtf", "26121409370128.rtf",
                                  "26121409370129.rtf"}));
}

// A name is two digits each of year, month, day, hour, minute, second and hundredth, then ".rtf".
// Hundredths are milliseconds divided by ten and cut, so 999 ms gives 99 and 6 ms gives 00, and
// only the last two digits of the year are kept.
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

// Keys travel with their items; a move out of range changes nothing.
TEST_F(ProgramListTest, MoveCarriesTheItemWithItsValuesAndKey) {
    addThreeTexts();
    const std::vector<ItemKey> before = keys();

    // Moving 0 to 2 takes Texto1 out and puts it at the end: [T1,T2,T3] becomes [T2,T3,T1], and
    // effect 10 goes with it.
    list.moveItem(0, 2);
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto3", "Texto1"}));
    EXPECT_EQ(list.items().at(2).effect, 10);
    EXPECT_EQ(list.rowOf(before[0]), 2);
    // From [T2,T3,T1], moving row 2 to row 1 gives [T2,T1,T3].
    list.moveItem(2, 1);
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto1", "Texto3"}));
    EXPECT_EQ(list.rowOf(before[0]), 1);

    // With three items, row 3 is one past the end, so (0,3) and (3,0) are both out of range; (1,1)
    // is a move onto itself.
    for (const auto& [from, to] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{1, 1}})
        list.moveItem(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    EXPECT_EQ(names(), QStringList({"Texto2", "Texto1", "Texto3"}));
}

TEST_F(ProgramListTest, ClearEmptiesEverythingAndNumberingRestarts) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Image);
    list.createItem(ItemType::Animation);
    list.createItem(ItemType::Time);
    const std::vector<ItemKey> old = keys();

    list.clear();
    EXPECT_EQ(list.rootLabel(), QStringLiteral("Lista(0)"));
    EXPECT_EQ(list.begin(), list.end());
    // The OR of the five counts is zero only when every one of them is zero.
    EXPECT_EQ(list.itemCount() | list.textCount() | list.imageCount() | list.animationCount() |
                  list.timeCount(),
              0);

    // After clear the time count starts again, so the new clock is Hora1, yet its key still
    // differs from every key handed out before.
    list.createItem(ItemType::Time);
    EXPECT_EQ(names(), QStringList({"Hora1"}));
    for (const ItemKey k : old) {
        EXPECT_NE(key(0), k);
    }
}

// Any text is a name, but the file is XML and the label one line; a name with nothing left is refused.
TEST(ItemName, TidyKeepsOneLineOfTextAndLeavesNothingForBlanks) {
    struct Case {
        QString typed;
        QString stored; // empty: refused, the old name stays
    };
    // Line breaks, tabs and U+2028 each become one space, and control characters such as \x07 and
    // \x1b are dropped. XML special characters, Arabic and emoji pass unchanged. Input made only
    // of whitespace (the no-break space included) or control characters leaves an empty result.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(ItemName::tidy(c.typed), c.stored);
    }
}

// Default ProgramLabels supply "Program list" and "Text". setLabels renames only the root, so
// Texto1 keeps its name while the next text is Text2.
TEST_F(ProgramListTest, NewLabelsRelabelTheRootButNotTheItems) {
    list.createItem(ItemType::Text);
    ProgramLabels english;
    list.setLabels(english);
    EXPECT_EQ(list.rootLabel(), QStringLiteral("Program list(1)"));
    EXPECT_EQ(names(), QStringList({"Texto1"}));
    list.createItem(ItemType::Text);
    EXPECT_EQ(names().last(), QStringLiteral("Text2"));
}

TEST_F(ProgramListTest, LoadedItemsKeepTheirNameAndCount) {
    list.createItem(ItemType::Animation);
    // This item is built directly rather than through withDefaults, so its check is off, and the
    // list keeps it that way when appending it.
    ProgramItem loaded(ItemType::Animation);
    loaded.name = QStringLiteral("intro");
    *loaded.fileName() = QStringLiteral("/a.gif");

    // appendLoaded keeps the given name and still counts the item, so the animation count becomes
    // 2 and the next created animation is Animación3, not Animación2.
    list.appendLoaded(loaded);
    EXPECT_EQ(names(), QStringList({"Animación1", "intro"}));
    EXPECT_FALSE(list.items().at(1).check);
    EXPECT_EQ(list.animationCount(), 2);
    list.createItem(ItemType::Animation);
    EXPECT_EQ(names(), QStringList({"Animación1", "intro", "Animación3"}));
}

} // namespace
