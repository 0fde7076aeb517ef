// Mouse events go through the window, as a person's do, so right clicks also raise context menus.
#define QTEST_QPA_MOUSE_HANDLING

#include "PictureFileChooser.h"
#include "RecordingItemPanel.h"
#include "TreeNodes.h"

#include "app/UiText.h"
#include "program/ProgramDocument.h"
#include "ui/look/Mnemonic.h"
#include "ui/tree/ItemCommands.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/CommandActions.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

// Gives gtest a printer for QString, so a failed comparison shows the text in quotes rather than
// raw bytes.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The tree where the main window puts it, beside a line edit standing in for the property panel.
struct TreeBench {
    // `fill` runs on the document before the tree is made.
    explicit TreeBench(const std::function<void(ProgramDocument&)>& fill = {})
        : tree(((fill ? fill(document) : void()), document), panel, files, &host) {
        // Hands the tree the bench's command actions, so triggering them (Undo, or re-labelled
        // texts after applyTexts) reaches this tree.
        tree.useActions(actions);
        // The fixed sizes put the tree at the left and the editor beside it. The tree's 264 pixels
        // leave empty space below a few nodes, which the right-click-below case relies on.
        host.resize(740, 360);
        editor.setGeometry(240, 80, 200, 24);
        tree.setGeometry(10, 80, 221, 264);
        // Mouse events go through the window, so it must be shown and exposed before any click
        // lands.
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Focus starts in the editor, so the add tests can see whether focus moved to the tree or
        // stayed where it was.
        editor.setFocus();
    }

    ItemCommands& commands() { return tree.commands(); }
    ProgramList& list() { return document.items(); }
    QModelIndex root() const { return TreeNodes::root(&tree); }
    // Calls the same helper as node(); it is used where the index is always an item, never the
    // root.
    QModelIndex child(int index) const { return TreeNodes::node(&tree, index); }
    // Item index, or -1 for the root.
    QModelIndex node(int index) const { return TreeNodes::node(&tree, index); }

    // Names as the document holds them. Tests compare them with labels() to check that the tree
    // mirrors the document.
    QStringList names() const {
        QStringList result;
        for (const ProgramItem& item : document.items())
            result.append(item.name);
        return result;
    }
    QStringList labels() const { return TreeNodes::labels(&tree); }
    // Check states from the document; boxes() gives the same from the tree's drawn check boxes.
    std::vector<bool> checks() const {
        std::vector<bool> result;
        for (const ProgramItem& item : document.items())
            result.push_back(item.check);
        return result;
    }
    std::vector<bool> boxes() const { return TreeNodes::boxes(&tree); }
    const ProgramItem& item(int index) const { return document.item(index); }
    // For the root this is its counted label, such as "Program list(2)".
    QString selectedLabel() const { return TreeNodes::label(tree.selectedIndex()); }
    // Empty when the panel shows no item (shownRow() negative), as when the root is selected.
    QString shownName() const {
        const int shown = tree.shownRow();
        return shown < 0 ? QString() : document.item(shown).name;
    }

    // Clicks the centre of the node's row in the viewport; with window mouse handling, a right
    // click here also raises the context menu.
    void click(const QModelIndex& node, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(tree.viewport(), button, {}, tree.visualRect(node).center());
    }
    // The check box where the view's style draws it.
    void clickBox(const QModelIndex& node) {
        // Builds the same view-item option the view paints with, check indicator and text
        // included, so the style reports where the box sits inside the row.
        QStyleOptionViewItem option;
        option.initFrom(tree.viewport());
        option.rect = tree.visualRect(node);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = TreeNodes::label(node);
        // A click at the row's centre would only select; the box must be hit to toggle the check.
        const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
    }
    // Makes the node current first, because Space acts on the current node.
    void pressSpaceOn(const QModelIndex& node) {
        tree.setCurrentIndex(node);
        QTest::keyClick(&tree, Qt::Key_Space);
    }
    // Hides both context menus that a case may have left open at the end of each loop pass.
    void closeMenus() {
        tree.rootMenu()->hide();
        tree.itemMenu()->hide();
    }

    // Members are built in declaration order, so host, editor, document, panel, files and actions
    // exist before the tree that takes them; the tree, declared last, is destroyed first.
    QWidget host;
    QLineEdit editor{&host};
    ProgramDocument document;
    RecordingItemPanel panel;
    PictureFileChooser files;
    CommandActions actions;
    ProgramTreePanel tree;
};

// Captions with mnemonic markers stripped; an entry with no text gives an empty string, as in the
// item menu between Move down and Cut.
QStringList captions(const QMenu* menu) {
    QStringList result;
    for (const QAction* action : menu->actions())
        result.append(Mnemonic::plain(action->text()));
    return result;
}

// Root menu order: entry 0 adds a text, 1 an image, 2 an animation, 3 a time;
// MenuEntriesRunTheirCommands triggers them by these positions.
const QStringList kRootCaptions = {"Add text", "Add image", "Add animation", "Add time"};
// Item menu positions used elsewhere: 0 deletes, 1 renames, 2 moves up, 3 moves down.
const QStringList kItemCaptions = {"Delete selected", "Rename",   "Move up", "Move down", "", "Cut", "Copy",
                                   "Paste",           "Duplicate"};

TEST(ProgramTreePanel, ShowsTheListInOrderWithNamesAndChecks) {
    // As a program file is read.
    const auto load = [](ProgramDocument& document) {
        // Items go into a ProgramFileRead and the document takes them all at once, with an empty
        // path.
        ProgramFileRead read;
        for (const auto& [type, name, check] :
             {std::tuple{ItemType::Text, "Hello", true}, std::tuple{ItemType::Image, "Logo", false},
              std::tuple{ItemType::Time, "Clock", true}}) {
            ProgramItem item(type);
            item.name = QString::fromLatin1(name);
            item.check = check;
            read.items.push_back(std::move(item));
        }
        document.take(QString(), std::move(read));
    };
    // Runs once with the items in place before the tree is built and once with them taken
    // afterwards; the results must be the same.
    for (const bool loadedFirst : {false, true}) {
        SCOPED_TRACE(loadedFirst ? "read before the tree" : "read after the tree");
        TreeBench bench(loadedFirst ? std::function<void(ProgramDocument&)>(load) : nullptr);
        if (!loadedFirst) {
            // Before any item arrives, the root's label counts zero.
            EXPECT_EQ(TreeNodes::label(bench.root()), "Program list(0)");
            load(bench.document);
        }

        // The model has a single top-level row, the root, with the items as its children.
        EXPECT_EQ(bench.tree.model()->rowCount(), 1);
        EXPECT_TRUE(bench.tree.isExpanded(bench.root()));
        EXPECT_TRUE(TreeNodes::ticked(bench.root()));
        EXPECT_EQ(TreeNodes::label(bench.root()), "Program list(3)");
        EXPECT_EQ(bench.labels(), (QStringList{"Hello", "Logo", "Clock"}));
        EXPECT_EQ(bench.boxes(), (std::vector<bool>{true, false, true}));
        // After a load the last item is selected and shown, so the panel gets exactly one show
        // call.
        EXPECT_EQ(bench.selectedLabel(), "Clock");
        EXPECT_EQ(bench.panel.calls, QStringList{"show Clock"});
    }
}

TEST(ProgramTreePanel, AddsWithOrWithoutAPictureAndFocusesTheNewNode) {
    struct Case {
        ItemType type;
        QString picture;
        QList<ItemType> asked;
        QString added; // empty: nothing is added
    };
    // An empty picture means the chooser was cancelled: Image and Animation ask for a file and add
    // nothing without one; Text and Time never ask.
    const Case cases[] = {
        {ItemType::Text, "", {}, "Text1"},
        {ItemType::Time, "", {}, "Time1"},
        {ItemType::Image, "", {ItemType::Image}, ""},
        {ItemType::Animation, "", {ItemType::Animation}, ""},
        {ItemType::Image, "/pictures/logo.bmp", {ItemType::Image}, "Image1"},
        {ItemType::Animation, "/pictures/run.gif", {ItemType::Animation}, "Animation1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.toStdString() + " " + std::to_string(static_cast<int>(c.type)));
        TreeBench bench;
        // The chooser's answer for this case; asked records each type it was asked for.
        bench.files.picture = c.picture;
        bench.commands().addItem(c.type);

        EXPECT_EQ(bench.files.asked, c.asked);
        // A cancelled add leaves the list and the tree empty, calls the panel not at all and
        // leaves focus in the editor.
        if (c.added.isEmpty()) {
            EXPECT_EQ(bench.list().itemCount(), 0);
            EXPECT_EQ(TreeNodes::count(&bench.tree), 0);
            EXPECT_TRUE(bench.panel.calls.isEmpty());
            EXPECT_EQ(bench.host.focusWidget(), &bench.editor);
            continue;
        }
        EXPECT_EQ(bench.labels(), QStringList{c.added});
        EXPECT_EQ(TreeNodes::label(bench.root()), "Program list(1)");
        EXPECT_EQ(bench.boxes(), std::vector<bool>{true});
        EXPECT_EQ(bench.selectedLabel(), c.added);
        EXPECT_EQ(bench.shownName(), c.added);
        EXPECT_EQ(bench.panel.calls, QStringList{"show " + c.added});
        // A new text is typed into at once; the rest is worked on from the tree.
        EXPECT_EQ(bench.panel.keyboard, c.type == ItemType::Text ? 1 : 0);
        if (c.type != ItemType::Text) {
            EXPECT_EQ(bench.host.focusWidget(), &bench.tree);
        }
        // Checked only when fileName() gives a pointer; for a picture item it must be the path the
        // chooser returned.
        if (const QString* file = bench.item(0).fileName()) {
            EXPECT_EQ(*file, c.picture);
        }
    }
}

TEST(ProgramTreePanel, AddingTwoTextsAndDeletingTheFirstNumbersTheNextOneAgain) {
    TreeBench bench;
    bench.commands().addItem(ItemType::Text);
    bench.commands().addItem(ItemType::Text);
    bench.click(bench.child(0));
    // Deletes Text1, the clicked node, leaving Text2 as the only item.
    bench.commands().deleteSelected();

    EXPECT_EQ(bench.names(), QStringList{"Text2"});
    EXPECT_EQ(bench.labels(), QStringList{"Text2"});
    EXPECT_EQ(TreeNodes::label(bench.root()), "Program list(1)");

    // The new text is named Text2 as well: names are not kept unique.
    bench.commands().addItem(ItemType::Text);
    EXPECT_EQ(bench.names(), (QStringList{"Text2", "Text2"}));
    EXPECT_EQ(bench.labels(), (QStringList{"Text2", "Text2"}));
    EXPECT_EQ(TreeNodes::label(bench.root()), "Program list(2)");
}

// The panel's edits of a deleted item are dropped; the neighbour (or the root) is shown unchanged.
// Undo brings the item back as it was stored.
TEST(ProgramTreePanel, DeleteDropsTheEditsAndSelectsANeighbour) {
    struct Case {
        int items;
        int selected; // -1: the root
        QStringList calls;
        QString selectedAfter;
        QStringList namesAfter;
    };
    // With two items, deleting the first hides it and shows Text2; deleting the second shows
    // Text1; deleting the only item ends at the root; with the root selected nothing is deleted.
    const Case cases[] = {
        {2, 0, {"hide Text1", "show Text2"}, "Text2", {"Text2"}},
        {2, 1, {"hide Text2", "show Text1"}, "Text1", {"Text1"}},
        {1, 0, {"hide Text1"}, "Program list(0)", {}},
        {2, -1, {}, "Program list(2)", {"Text1", "Text2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, deleting " << c.selected);
        TreeBench bench;
        for (int i = 0; i < c.items; ++i)
            bench.commands().addItem(ItemType::Text);
        bench.click(bench.node(c.selected));
        // An edit in the panel that is not yet stored; after the delete, no item may carry it.
        bench.panel.effect = 9;
        bench.panel.calls.clear();

        bench.commands().deleteSelected();

        EXPECT_EQ(bench.panel.calls, c.calls);
        EXPECT_EQ(bench.names(), c.namesAfter);
        EXPECT_EQ(bench.labels(), c.namesAfter);
        EXPECT_EQ(bench.selectedLabel(), c.selectedAfter);
        // The panel shows the selected node only when it is an item, not when the root ends up
        // selected.
        EXPECT_EQ(bench.shownName(), c.namesAfter.contains(c.selectedAfter) ? c.selectedAfter : QString());
        for (const ProgramItem& item : bench.list())
            EXPECT_EQ(item.effect, 0) << item.name.toStdString();
        // Undo is checked only where something was deleted.
        if (c.selected < 0)
            continue;

        // Undo restores the item as stored, with effect 0 rather than the panel's unsaved 9, and
        // selects and shows it again.
        bench.actions.action(Command::Undo)->trigger();
        EXPECT_EQ(bench.item(c.selected).effect, 0);
        EXPECT_EQ(bench.selectedLabel(), bench.item(c.selected).name);
        EXPECT_EQ(bench.shownName(), bench.item(c.selected).name);
        EXPECT_EQ(bench.panel.effect, 0) << "the panel shows the item brought back";
    }
}

TEST(ProgramTreePanel, MovesThatCannotHappenChangeNothing) {
    struct Case {
        const char* name;
        int selected; // -1: the root
        void (ItemCommands::*move)();
    };
    const Case cases[] = {
        {"up from the first", 0, &ItemCommands::moveUp},
        {"down from the last", 2, &ItemCommands::moveDown},
        {"up from the root", -1, &ItemCommands::moveUp},
        {"down from the root", -1, &ItemCommands::moveDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBench bench;
        for (const ItemType type : {ItemType::Text, ItemType::Time, ItemType::Text})
            bench.commands().addItem(type);
        bench.click(bench.node(c.selected));
        const QString selected = bench.selectedLabel();
        // The shown row before the move, which a refused move must leave unchanged.
        const int shown = bench.tree.shownRow();
        // An unsaved edit; a refused move must not store it, so no panel call at all is expected.
        bench.panel.effect = 4;
        bench.panel.calls.clear();

        (bench.commands().*c.move)();

        EXPECT_EQ(bench.names(), (QStringList{"Text1", "Time1", "Text2"}));
        EXPECT_EQ(bench.labels(), bench.names());
        EXPECT_EQ(bench.selectedLabel(), selected);
        EXPECT_EQ(bench.tree.shownRow(), shown);
        EXPECT_TRUE(bench.panel.calls.isEmpty());
    }
}

TEST(ProgramTreePanel, EditsTravelWithTheMovedItem) {
    struct Case {
        const char* name;
        int from;
        void (ItemCommands::*move)();
        int to;
        QStringList namesAfter;
    };
    const Case cases[] = {
        {"text down", 0, &ItemCommands::moveDown, 1, {"Time1", "Text1", "Text2"}},
        {"time up", 1, &ItemCommands::moveUp, 0, {"Time1", "Text1", "Text2"}},
        {"time down", 1, &ItemCommands::moveDown, 2, {"Text1", "Text2", "Time1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBench bench;
        for (const ItemType type : {ItemType::Text, ItemType::Time, ItemType::Text})
            bench.commands().addItem(type);
        for (ProgramItem& item : bench.list())
            item.effect = 1;
        // The panel matches the last added item, which is shown, so the click's commit stores 1
        // into it unchanged.
        bench.panel.effect = 1; // as the panel shows the last one
        bench.click(bench.child(c.from));
        const QString moved = bench.selectedLabel();
        // The edit to travel: for "time down", Time1 moves from row 1 to row 2 and row 2 alone
        // ends with effect 7.
        bench.panel.effect = 7; // the user's edit, not stored yet
        bench.panel.calls.clear();

        (bench.commands().*c.move)();

        EXPECT_EQ(bench.names(), c.namesAfter);
        EXPECT_EQ(bench.labels(), c.namesAfter);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bench.item(i).effect, i == c.to ? 7 : 1) << bench.item(i).name.toStdString();
        // The selection follows the moved item to its new row.
        EXPECT_EQ(bench.tree.selectedRow(), c.to);
        EXPECT_EQ(bench.shownName(), moved);
        // The panel already shows the moved item: it is stored, not shown again.
        EXPECT_EQ(bench.panel.calls, QStringList{"commit " + moved});
    }
}

// The old item is stored before the new one is shown; the old type's controls go last, and only
// when the type changes.
TEST(ProgramTreePanel, SelectingStoresTheShownItemShowsTheNewAndHidesTheOldType) {
    struct Case {
        int from; // -1: the root
        int to;
        QStringList calls;
    };
    // Items: Text1, Image1, Text2.
    const Case cases[] = {
        {0, 1, {"commit Text1", "show Image1", "hide Text1"}},
        {0, 2, {"commit Text1", "show Text2"}},
        {1, 0, {"commit Image1", "show Text1", "hide Image1"}},
        {0, -1, {"commit Text1", "hide Text1"}},
        {-1, 0, {"show Text1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        TreeBench bench;
        // Adding the image needs a chooser answer, or no image item would exist.
        bench.files.picture = "/pictures/logo.bmp";
        for (const ItemType type : {ItemType::Text, ItemType::Image, ItemType::Text})
            bench.commands().addItem(type);
        bench.click(bench.node(c.from));
        // The unsaved edit that the commit must store into the item being left.
        bench.panel.effect = 5;
        bench.panel.calls.clear();

        bench.click(bench.node(c.to));

        EXPECT_EQ(bench.panel.calls, c.calls);
        EXPECT_EQ(bench.selectedLabel(), TreeNodes::label(bench.node(c.to)));
        EXPECT_EQ(bench.shownName(), c.to < 0 ? QString() : TreeNodes::label(bench.node(c.to)));
        if (c.from >= 0) {
            // Only an item left behind has a store to check; leaving the root stores nothing.
            EXPECT_EQ(bench.item(c.from).effect, 5);
        }
    }
}

// A panel that cannot store (a rich-text file that cannot be written) keeps the selection where it
// is, whatever the user did to move it, and nothing else happens.
TEST(ProgramTreePanel, RefusedStoreKeepsTheSelection) {
    struct Case {
        const char* name;
        void (*act)(TreeBench&);
    };
    const Case cases[] = {
        {"click", [](TreeBench& b) { b.click(b.child(0)); }},
        {"check box", [](TreeBench& b) { b.clickBox(b.child(0)); }},
        {"root's check box", [](TreeBench& b) { b.clickBox(b.root()); }},
        {"right click", [](TreeBench& b) { b.click(b.child(0), Qt::RightButton); }},
        {"arrow key", [](TreeBench& b) { QTest::keyClick(&b.tree, Qt::Key_Up); }},
        {"add", [](TreeBench& b) { b.commands().addItem(ItemType::Time); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBench bench;
        bench.commands().addItem(ItemType::Text);
        bench.commands().addItem(ItemType::Text);
        // From here on every commit reports failure.
        bench.panel.failCommit = true;
        bench.panel.calls.clear();

        c.act(bench);

        // Text2, added last, stays selected, current and shown whatever the case tried; only the
        // failed commit reached the panel.
        EXPECT_EQ(bench.selectedLabel(), "Text2");
        EXPECT_EQ(bench.tree.currentIndex(), bench.child(1));
        EXPECT_EQ(bench.shownName(), "Text2");
        EXPECT_EQ(bench.panel.calls, QStringList{"commit Text2"});
        // No check box toggled, the root's included, so every item stays ticked as added.
        EXPECT_EQ(bench.checks(), std::vector<bool>(bench.list().items().size(), true));
        EXPECT_EQ(bench.boxes(), bench.checks());
        EXPECT_TRUE(TreeNodes::ticked(bench.root()));
        // A right click whose store fails opens no item menu.
        EXPECT_FALSE(bench.tree.itemMenu()->isVisible());
        bench.closeMenus();
    }
}

TEST(ProgramTreePanel, CommitSelectedStoresOnlyAnItem) {
    struct Case {
        int selected; // -1: the root
        bool fail;
        bool result;
        QStringList calls;
    };
    // The root has nothing to store and reports success even when commits would fail; an item
    // reports what its commit returned.
    const Case cases[] = {
        {-1, false, true, {}},
        {-1, true, true, {}},
        {0, false, true, {"commit Text1"}},
        {0, true, false, {"commit Text1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << (c.fail ? " failing" : ""));
        TreeBench bench;
        bench.commands().addItem(ItemType::Text);
        bench.click(bench.node(c.selected));
        bench.panel.effect = 3;
        bench.panel.failCommit = c.fail;
        bench.panel.calls.clear();

        EXPECT_EQ(bench.tree.commitSelected(), c.result);
        EXPECT_EQ(bench.panel.calls, c.calls);
        // The panel's 3 reaches the item only after a successful commit of a selected item.
        EXPECT_EQ(bench.item(0).effect, c.selected >= 0 && !c.fail ? 3 : 0);
    }
}

// A click on a box and Space on the current node do the same: the node is selected first, then
// an item's check follows its box; the root's box sets every item to the opposite of its own state.
TEST(ProgramTreePanel, CheckBoxesFollowClicksAndSpaceOnce) {
    enum class By { Mouse, Space };
    struct Step {
        int node; // -1: the root
        By by;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> checks;
        bool root;
    };
    // The root's box keeps its own state: ticking one item leaves an unticked root unticked.
    // Clicked while ticked, it sets both items false and itself unticked; clicked again while
    // unticked, it sets both true and itself ticked.
    const Case cases[] = {
        {"root clicked while ticked", {{-1, By::Mouse}}, {false, false}, false},
        {"Space on the root", {{-1, By::Space}}, {false, false}, false},
        {"item clicked", {{0, By::Mouse}}, {false, true}, true},
        {"Space on an item", {{0, By::Space}}, {false, true}, true},
        {"root unticked, one item ticked again", {{-1, By::Mouse}, {1, By::Mouse}}, {false, true}, false},
        {"root clicked while unticked",
         {{-1, By::Mouse}, {1, By::Mouse}, {-1, By::Mouse}},
         {true, true},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBench bench;
        bench.commands().addItem(ItemType::Text);
        bench.commands().addItem(ItemType::Time);
        // The root is selected first, so every case starts from the same selection.
        bench.click(bench.root());

        for (const Step& step : c.steps) {
            if (step.by == By::Mouse) {
                bench.clickBox(bench.node(step.node));
            } else {
                bench.pressSpaceOn(bench.node(step.node));
            }
            // Each box click or Space also selects its node before the check changes.
            EXPECT_EQ(bench.selectedLabel(), TreeNodes::label(bench.node(step.node)));
        }

        EXPECT_EQ(bench.checks(), c.checks);
        EXPECT_EQ(bench.boxes(), c.checks);
        EXPECT_EQ(TreeNodes::ticked(bench.root()), c.root);
        // The last step's node decides what the panel shows: an item's name, or nothing for the
        // root.
        const int last = c.steps.back().node;
        EXPECT_EQ(bench.shownName(), last < 0 ? QString() : bench.item(last).name);
    }
}

TEST(ProgramTreePanel, RightClickOrMenuKeyOpensTheNodesMenu) {
    enum class Menu { None, Root, Item };
    struct Case {
        const char* name;
        void (*act)(TreeBench&);
        Menu menu;
        QString selected;
    };
    const Case cases[] = {
        {"right click on the root", [](TreeBench& b) { b.click(b.root(), Qt::RightButton); }, Menu::Root,
         "Program list(2)"},
        {"right click on an item", [](TreeBench& b) { b.click(b.child(0), Qt::RightButton); }, Menu::Item,
         "Text1"},
        {"right click below the nodes",
         [](TreeBench& b) {
             // A point 30 pixels below the last node's row, where there is no node; nothing opens
             // and Time1, added last, stays selected.
             const QPoint below = b.tree.visualRect(b.child(1)).bottomLeft() + QPoint(40, 30);
             QTest::mouseClick(b.tree.viewport(), Qt::RightButton, {}, below);
         },
         Menu::None, "Time1"},
        {"Shift+F10 on an item",
         [](TreeBench& b) { QTest::keyClick(&b.tree, Qt::Key_F10, Qt::ShiftModifier); }, Menu::Item, "Time1"},
        {"menu key on the root",
         [](TreeBench& b) {
             b.click(b.root());
             // The menu key opens the menu of the current node, here the root just clicked.
             QTest::keyClick(&b.tree, Qt::Key_Menu);
         },
         Menu::Root, "Program list(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBench bench;
        bench.commands().addItem(ItemType::Text);
        bench.commands().addItem(ItemType::Time);

        c.act(bench);

        EXPECT_EQ(bench.tree.rootMenu()->isVisible(), c.menu == Menu::Root);
        EXPECT_EQ(bench.tree.itemMenu()->isVisible(), c.menu == Menu::Item);
        // The menus' entries are the same whether shown or not.
        EXPECT_EQ(captions(bench.tree.rootMenu()), kRootCaptions);
        EXPECT_EQ(captions(bench.tree.itemMenu()), kItemCaptions);
        EXPECT_EQ(bench.selectedLabel(), c.selected);
        bench.closeMenus();
    }
}

TEST(ProgramTreePanel, MenuEntriesRunTheirCommands) {
    struct Case {
        bool rootMenu;
        int entry;
        QStringList namesAfter;
    };
    // Items: Text1, Time1, Text2, with Time1 selected.
    const Case cases[] = {
        {true, 0, {"Text1", "Time1", "Text2", "Text3"}},
        {true, 1, {"Text1", "Time1", "Text2", "Image1"}},
        {true, 2, {"Text1", "Time1", "Text2", "Animation1"}},
        {true, 3, {"Text1", "Time1", "Text2", "Time2"}},
        {false, 0, {"Text1", "Text2"}},
        {false, 1, {"Text1", "Time1", "Text2"}},
        {false, 2, {"Time1", "Text1", "Text2"}},
        {false, 3, {"Text1", "Text2", "Time1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rootMenu ? "root menu " : "item menu ") << c.entry);
        TreeBench bench;
        // Root entry 1 adds an image, which needs a picture from the chooser.
        bench.files.picture = "/pictures/any";
        for (const ItemType type : {ItemType::Text, ItemType::Time, ItemType::Text})
            bench.commands().addItem(type);
        // Time1 is selected, so item entries act on it: delete removes it, move up puts it first,
        // move down puts it last.
        bench.click(bench.child(1));

        QMenu* menu = c.rootMenu ? bench.tree.rootMenu() : bench.tree.itemMenu();
        // Triggering the rename entry only opens the editor, so the names stay as they were.
        menu->actions().at(c.entry)->trigger();

        EXPECT_EQ(bench.names(), c.namesAfter);
        EXPECT_EQ(bench.labels(), c.namesAfter);
    }
}

// Rename by F2 or the item menu ("Rename") edits the name in place; Enter stores what the program accepts,
// Escape keeps the old name, an empty name is refused and the old one named.
TEST(ProgramTreePanel, RenameEditsTheSelectedNameInPlace) {
    struct Case {
        const char* name;
        bool byMenu;
        QString typed;
        Qt::Key end;
        QString stored;
        bool refused;
    };
    // Surrounding spaces are trimmed ("  Sale " is stored as "Sale"), and a name of spaces alone
    // is refused, keeping Time1.
    const Case cases[] = {
        {"F2, Enter", false, "Welcome", Qt::Key_Return, "Welcome", false},
        {"menu, keypad Enter", true, "  Sale ", Qt::Key_Enter, "Sale", false},
        {"F2, Escape", false, "Welcome", Qt::Key_Escape, "Time1", false},
        {"menu, empty", true, " ", Qt::Key_Return, "Time1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeBench bench;
        // The in-place editor takes focus only in an active window.
        bench.host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bench.host));
        bench.commands().addItem(ItemType::Text);
        bench.commands().addItem(ItemType::Time);
        // Records each refusal; the signal's first argument is the name that was kept.
        QSignalSpy refused(&bench.tree, &ProgramTreePanel::nameRefused);
        if (c.byMenu) {
            // Chosen as a person does: the menu closes before the editor opens and keeps the keyboard.
            bench.click(bench.child(1), Qt::RightButton);
            QMenu* menu = bench.tree.itemMenu();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            // Clicks the Rename entry by its geometry, so the menu closes the way it does for a
            // person.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
        } else
            QTest::keyClick(&bench.tree, Qt::Key_F2);

        // The name editor opens inside the tree with the focus, filled with the current name.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(bench.tree.isAncestorOf(editor));
        EXPECT_EQ(editor->text(), "Time1");
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.end);
        QCoreApplication::processEvents(); // Enter stores the name once the editor has seen the key

        EXPECT_EQ(bench.names(), (QStringList{"Text1", c.stored}));
        EXPECT_EQ(bench.labels(), bench.names());
        EXPECT_EQ(bench.selectedLabel(), c.stored);
        ASSERT_EQ(refused.count(), c.refused ? 1 : 0);
        if (c.refused) {
            // The first emission's first argument names the old item.
            EXPECT_EQ(refused.first().first().toString(), "Time1");
        }
    }
}

TEST(ProgramTreePanel, LanguageChangeRelabelsTheMenusAndTheRoot) {
    QTemporaryDir exeFolder;
    ASSERT_TRUE(QDir(exeFolder.path()).mkpath("language"));
    QFile ini(exeFolder.filePath("language/english.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The strings go in the english.ini of a temporary exe folder for UiText to read. Keys not
    // given here (Cut, Copy, Paste, Duplicate) keep their English captions, and the second item
    // entry takes its caption from editTags.
    ini.write("[English]\naddText=Neuer Text\naddImage=Neues Bild\naddAnimation=Neue Animation\n"
              "addTime=Neue Uhr\ndeleteSelected=Weg\neditTags=Marken\nmoveUp=Hoch\nmoveDown=Runter\n");
    ini.close();
    UiText texts(exeFolder.path());
    texts.loadUiTexts(UiText::kEnglish);

    TreeBench bench;
    bench.commands().addItem(ItemType::Text);
    bench.actions.applyTexts(texts);
    // The document's labels name the root and give the base for new time names.
    ProgramLabels labels;
    labels.programList = "Programm";
    labels.time = "Uhr";
    bench.document.setLabels(labels);

    EXPECT_EQ(TreeNodes::label(bench.root()), "Programm(1)");
    EXPECT_EQ(captions(bench.tree.rootMenu()),
              (QStringList{"Neuer Text", "Neues Bild", "Neue Animation", "Neue Uhr"}));
    EXPECT_EQ(captions(bench.tree.itemMenu()),
              (QStringList{"Weg", "Marken", "Hoch", "Runter", "", "Cut", "Copy", "Paste", "Duplicate"}));

    // Root entry 3 adds a time, named from labels.time as "Uhr1".
    bench.tree.rootMenu()->actions().at(3)->trigger();
    EXPECT_EQ(bench.labels(), (QStringList{"Text1", "Uhr1"}));
    EXPECT_EQ(TreeNodes::label(bench.root()), "Programm(2)");
}

// Screen readers and the end-to-end tests find the tree by name and read and tick nodes by label.
TEST(ProgramTreePanel, AnnouncesTheTreeAndItsNodesWithTheirBoxes) {
    TreeBench bench;
    bench.commands().addItem(ItemType::Text);
    bench.commands().addItem(ItemType::Time);
    // Unticks Time1, so its node is announced without "ticked".
    bench.clickBox(bench.child(1));

    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&bench.tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->text(QAccessible::Name), "Program list");
    QStringList announced;
    for (int i = 0; i < tree->childCount(); ++i) {
        const QAccessibleInterface* node = tree->child(i);
        // Only tree nodes are read; other children of the tree are skipped.
        if (node->role() != QAccessible::TreeItem)
            continue;
        const QAccessible::State state = node->state();
        // Each node is read as its name, with "(no box)" when it cannot be checked and "ticked"
        // when it is checked.
        announced.append(node->text(QAccessible::Name) + (state.checkable ? "" : " (no box)") +
                         (state.checked ? " ticked" : ""));
    }
    EXPECT_EQ(announced, (QStringList{"Program list(2) ticked", "Text1 ticked", "Time1"}));
}

// New and Open: the shown item's controls are hidden without storing, then the program goes.
TEST(ProgramTreePanel, ReplacingTheProgramHidesTheShownItemAndEndsAtTheRoot) {
    TreeBench bench;
    bench.files.picture = "/pictures/logo.bmp";
    bench.commands().addItem(ItemType::Text);
    bench.commands().addItem(ItemType::Image);
    bench.commands().addItem(ItemType::Text);
    bench.click(bench.child(1));
    bench.panel.calls.clear();

    // Hides the shown item's controls without storing them; reset() then empties the document.
    bench.tree.forgetShown();
    bench.document.reset();

    EXPECT_EQ(bench.panel.calls, QStringList{"hide Image1"});
    EXPECT_EQ(TreeNodes::count(&bench.tree), 0);
    EXPECT_EQ(TreeNodes::label(bench.root()), "Program list(0)");
    EXPECT_EQ(bench.selectedLabel(), "Program list(0)");
    // With the program gone the root is selected and the panel shows nothing.
    EXPECT_EQ(bench.tree.shownRow(), -1);

    bench.panel.calls.clear();
    // The next add shows the new item without a hide call for the item shown before, which was
    // already hidden.
    bench.commands().addItem(ItemType::Time);
    EXPECT_EQ(bench.panel.calls, QStringList{"show Time1"});
}

} // namespace
