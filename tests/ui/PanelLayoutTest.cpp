// The item panel's layout at the usual font: where its controls stand, the order Tab takes through
// them, and the letters that reach them.
#include "PanelFixture.h"

#include "app/UiText.h"
#include "ui/panel/ColorButton.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/look/Mnemonic.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/panel/TimeItemControls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>

namespace {

// How far a control may stand from its place: the style's controls are a few pixels taller than
// the rows' 20, and a list fits its widest entry.
constexpr int kFew = 5;

// Takes exclusive right and bottom edges, as the layout table gives them. For example, edges(250,
// 90, 752, 190) has width 502 and height 100, so QRect::right() is 751; the failure messages add 1
// to print the table's form again.
QRect edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// Window client pixels: the panel's frame stands at 240, 70.
QRect placeOf(const QWidget* w, const QWidget* panel) {
    return QRect(w->mapTo(panel, QPoint(0, 0)) + QPoint(240, 70), w->size());
}

// Compares all four edges, each within kFew. Both rectangles use QRect's inclusive right and
// bottom, so the off-by-one cancels.
bool near(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= kFew && std::abs(a.top() - b.top()) <= kFew &&
           std::abs(a.right() - b.right()) <= kFew && std::abs(a.bottom() - b.bottom()) <= kFew;
}

// Returns the first label whose buddy is `control`, or null when no label names it.
QLabel* labelOf(const QWidget* control, const QWidget* panel) {
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->buddy() == control)
            return l;
    return nullptr;
}

// Only a text item gets a file name to load; for other types textDetail() gives null and the item
// keeps its defaults.
ProgramItem itemOf(ItemType type) {
    ProgramItem item = ProgramItem::withDefaults(type);
    if (TextDetail* detail = item.textDetail())
        detail->fileName = QStringLiteral("layout.rtf");
    return item;
}

// The panel in a window of its own, with the menu bar of the editor's window above it.
class PanelLayout : public PanelTest {
protected:
    // The panel and the menu bar are children of `window`, which deletes them. The texts are
    // applied before the window is shown, so the first layout already uses the English captions.
    PanelLayout() {
        panel = new ItemPropertyPanel(settings, files, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        menus = new QMenuBar(&window);
        // These menu letters f, t, s and h are the ones the mnemonic test keeps the panel's labels
        // away from.
        for (const char* menu : {"&File", "&Tools", "&System", "&Help"})
            menus->addMenu(QString::fromLatin1(menu));
        layout->setMenuBar(menus);
        layout->addWidget(panel);
        language(UiText::kEnglish);
        window.show();
    }

    // Loads the UI texts numbered `number` from the fixture folder and puts them on the panel's
    // captions, which can change their widths and letters.
    void language(int number) {
        UiText texts(folder.path());
        texts.loadUiTexts(number);
        panel->applyTexts(texts);
    }

    // Keeps the item in `shown`, so it lives on after the call. sendPostedEvents delivers what
    // showPanel posted, such as layout requests, so positions are read only after the layout has
    // run.
    void show(ItemType type) {
        shown = itemOf(type);
        panel->showPanel(shown);
        QApplication::sendPostedEvents();
    }

    QWidget window;
    QMenuBar* menus = nullptr;
    ItemPropertyPanel* panel = nullptr;
    // Only a starting value; show() replaces it.
    ProgramItem shown = ProgramItem::withDefaults(ItemType::Time);
};

// Names one control for failure messages. The getter runs after show(), so it reaches the controls
// of the type being shown, and `expected` is given in window client pixels.
struct Place {
    const char* name;
    std::function<QWidget*(ItemPropertyPanel&)> control;
    QRect expected;
};

// The border colour list needs 67 pixels for "Yellow" and "Purple" with its arrow, not 40: its
// column is wider, the columns right of it stand 31 pixels further right, and the rich-text box
// and the image's path row span the wider rows. The time captions take the room to the panel's
// left edge, since none is as short as 60 pixels; their text still ends at 440.
TEST_F(PanelLayout, ControlsStandWhereTheTableHasThemAtTheUsualFont) {
    // Wraps a getter on TextItemControls as a getter on the panel. It is generic, so each getter's
    // own pointer type converts to QWidget*.
    const auto text = [](auto get) {
        return [get](ItemPropertyPanel& p) -> QWidget* { return get(*p.textControls()); };
    };
    // The index follows the names used below: 0 effect, 1 speed, 2 stay, 3 border, 4 border
    // colour, 5 border speed.
    const auto image = [](int i) {
        return [i](ItemPropertyPanel& p) -> QWidget* { return p.imageControls()->lists()[i]; };
    };
    struct Set {
        ItemType type;
        std::vector<Place> places;
    };
    const Set sets[] = {
        {ItemType::Text,
         {
             {"text box", text([](TextItemControls& t) { return t.box(); }), edges(250, 90, 752, 190)},
             {"font list", text([](TextItemControls& t) { return t.fontList(); }), edges(320, 200, 480, 220)},
             {"bold", text([](TextItemControls& t) { return t.boldButton(); }), edges(490, 202, 506, 218)},
             {"italic", text([](TextItemControls& t) { return t.italicButton(); }),
              edges(516, 202, 532, 218)},
             {"underline", text([](TextItemControls& t) { return t.underlineButton(); }),
              edges(542, 202, 558, 218)},
             // As wide as its caption "Right to left" needs, beyond the 60 pixels "Arabic" had.
             {"right to left", text([](TextItemControls& t) { return t.arabicBox(); }),
              edges(568, 200, 664, 220)},
             {"size list", text([](TextItemControls& t) { return t.sizeList(); }), edges(320, 230, 360, 250)},
             {"colour button", text([](TextItemControls& t) { return t.colorButton(); }),
              edges(440, 230, 480, 250)},
             {"align list", text([](TextItemControls& t) { return t.alignList(); }),
              edges(564, 230, 631, 250)},
             {"y offset list", text([](TextItemControls& t) { return t.yOffsetList(); }),
              edges(711, 230, 752, 250)},
             {"effect list", text([](TextItemControls& t) { return t.effectList(); }),
              edges(320, 270, 480, 290)},
             {"speed list", text([](TextItemControls& t) { return t.speedList(); }),
              edges(564, 270, 631, 290)},
             {"stay list", text([](TextItemControls& t) { return t.stayList(); }), edges(711, 270, 752, 290)},
             {"border list", text([](TextItemControls& t) { return t.borderList(); }),
              edges(320, 310, 480, 330)},
             {"border colour list", text([](TextItemControls& t) { return t.borderColorList(); }),
              edges(564, 310, 631, 330)},
             {"border speed list", text([](TextItemControls& t) { return t.borderSpeedList(); }),
              edges(711, 310, 752, 330)},
         }},
        {ItemType::Image,
         {
             {"path box", [](ItemPropertyPanel& p) -> QWidget* { return p.imageControls()->pathBox(); },
              edges(320, 170, 659, 190)},
             {"Modify", [](ItemPropertyPanel& p) -> QWidget* { return p.imageControls()->modifyButton(); },
              edges(669, 170, 749, 190)},
             {"effect list", image(0), edges(320, 200, 480, 220)},
             {"speed list", image(1), edges(560, 200, 629, 220)},
             {"stay list", image(2), edges(709, 200, 749, 220)},
             {"border list", image(3), edges(320, 230, 480, 250)},
             {"border colour list", image(4), edges(560, 230, 629, 250)},
             {"border speed list", image(5), edges(709, 230, 749, 250)},
         }},
        {ItemType::Animation,
         {
             {"path box", [](ItemPropertyPanel& p) -> QWidget* { return p.animationControls()->pathBox(); },
              edges(320, 200, 630, 220)},
             {"Modify",
              [](ItemPropertyPanel& p) -> QWidget* { return p.animationControls()->modifyButton(); },
              edges(640, 200, 720, 220)},
         }},
        {ItemType::Time,
         {
             {"date list", [](ItemPropertyPanel& p) -> QWidget* { return p.timeControls()->dateDelayList(); },
              edges(450, 180, 570, 200)},
             {"time list", [](ItemPropertyPanel& p) -> QWidget* { return p.timeControls()->timeDelayList(); },
              edges(450, 210, 570, 230)},
         }},
    };
    // Each label ends 10 pixels before its control and spans the row.
    const QRect labels[] = {edges(250, 200, 310, 220), edges(250, 230, 310, 250), edges(370, 230, 430, 250),
                            edges(490, 230, 550, 250)};
    // Each type is shown in turn and every control is checked where it stands. A failure prints
    // the type's number and the control's exclusive edges.
    for (const Set& set : sets) {
        show(set.type);
        for (const Place& place : set.places) {
            QWidget* control = place.control(*panel);
            const QRect at = placeOf(control, panel);
            EXPECT_TRUE(near(at, place.expected))
                << static_cast<int>(set.type) << " " << place.name << " at " << at.left() << "," << at.top()
                << "," << at.right() + 1 << "," << at.bottom() + 1;
            // Only a combo box has its caption checked here. With the font list at 320 and its
            // label spanning 250 to 310, label.right() + 1 + 10 gives 320. The two centres must
            // also agree within 1 pixel.
            QLabel* label = qobject_cast<QComboBox*>(control) ? labelOf(control, panel) : nullptr;
            if (label != nullptr) {
                const QRect caption = placeOf(label, panel);
                EXPECT_NEAR(caption.right() + 1 + 10, at.left(), 1) << place.name;
                EXPECT_NEAR(caption.center().y(), at.center().y(), 1) << place.name;
                EXPECT_GE(caption.width(), 60) << place.name;
            }
        }
    }
    // The colour button's label is left out of the combo-only check above, so the four text labels
    // are checked here against `labels`, in the same order: font, size, colour, align.
    show(ItemType::Text);
    const QWidget* textLabels[] = {labelOf(panel->textControls()->fontList(), panel),
                                   labelOf(panel->textControls()->sizeList(), panel),
                                   labelOf(panel->textControls()->colorButton(), panel),
                                   labelOf(panel->textControls()->alignList(), panel)};
    for (std::size_t i = 0; i < std::size(labels); ++i)
        EXPECT_TRUE(near(placeOf(textLabels[i], panel), labels[i])) << i;
    // The frame is as high as its place; the rows keep their spacing whatever room is left.
    EXPECT_NEAR(panel->height(), 343 - 70, kFew);
}

// The box comes first, and it must pass Tab on to the next control rather than take it as text.
TEST_F(PanelLayout, TabGoesThroughTheTextControlsInReadingOrderBothWaysAndLeavesTheBox) {
    TextItemControls* t = panel->textControls();
    const QList<QWidget*> order = {t->box(),
                                   t->fontList(),
                                   t->boldButton(),
                                   t->italicButton(),
                                   t->underlineButton(),
                                   t->arabicBox(),
                                   t->sizeList(),
                                   t->colorButton(),
                                   t->alignList(),
                                   t->yOffsetList(),
                                   t->effectList(),
                                   t->speedList(),
                                   t->stayList(),
                                   t->borderList(),
                                   t->borderColorList(),
                                   t->borderSpeedList()};
    // Reads all the pointers before showing the item, so the text controls must already exist on a
    // new panel.
    show(ItemType::Text);
    // Focus and key clicks need an active window; the test stops if the window never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each pass runs once left to right and once right to left; reversing the layout must not
    // reverse the Tab order.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        window.setLayoutDirection(direction);
        t->box()->setFocus();
        // Typing "a" first lets the later check show that Tab moved focus instead of inserting a
        // tab.
        QTest::keyClicks(t->box(), QStringLiteral("a"));
        // Starts at 1 because focus is already on the box at index 0.
        for (int i = 1; i < order.size(); ++i) {
            // Sends each key to whatever widget holds focus, as a person's keystroke would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << direction << " forward to " << i;
        }
        EXPECT_EQ(t->box()->toPlainText(), QStringLiteral("a")) << "Tab typed nothing into the box";
        // Starts at size() - 2 because the forward pass leaves focus on the last control.
        for (int i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << direction << " back to " << i;
        }
        // Clears the box so that the second pass starts empty and the "a" check holds again.
        t->box()->clear();
    }
}

// Alt and a label's letter reach its control, in every language but those whose letters join;
// the menu bar's letters stay the menus'.
TEST_F(PanelLayout, EveryLabelsLetterReachesItsControlAndLeavesTheMenusTheirs) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A label's letter also presses a button it names: the colour dialog is answered "cancel".
    panel->textControls()->colorButton()->setPicker([](const QColor&, QWidget*) { return QColor(); });
    const QString menuLetters = QStringLiteral("ftsh");
    // Runs through each listed language in turn. Every language changes the captions and therefore
    // the letters.
    for (const int number : {UiText::kEnglish, 5, 6, 4}) {
        language(number);
        for (const ItemType type : {ItemType::Text, ItemType::Image, ItemType::Animation, ItemType::Time}) {
            show(type);
            // `taken` starts empty for each item type, so letters must be unique among one type's
            // visible labels only.
            QString taken;
            for (QLabel* label : panel->findChildren<QLabel*>()) {
                // Hidden labels belong to other item types and have no letter to test here.
                if (!label->isVisibleTo(panel))
                    continue;
                const QString caption = label->text();
                const qsizetype at = caption.indexOf(u'&');
                // A caption in a script whose letters join must carry no '&' at all.
                if (Mnemonic::joinsLetters(caption)) {
                    EXPECT_LT(at, 0) << caption.toStdString();
                    continue;
                }
                // Any other caption must carry a letter; without one the test stops for this
                // language.
                ASSERT_GE(at, 0) << number << " " << caption.toStdString();
                // Lower-cases the letter so it matches menuLetters and the letters already taken.
                const QChar letter = caption[at + 1].toLower();
                EXPECT_FALSE(menuLetters.contains(letter)) << caption.toStdString();
                EXPECT_FALSE(taken.contains(letter)) << caption.toStdString();
                taken.append(letter);
                // Qt::Key values for A to Z equal the uppercase character codes. The key goes to
                // the window, so the shortcut is resolved the way a real Alt press would be.
                QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(letter.toUpper().unicode()),
                                Qt::AltModifier);
                // The letter must move focus to the label's buddy, even when that buddy is the
                // colour button, whose dialog the picker above answers at once.
                EXPECT_EQ(QApplication::focusWidget(), label->buddy())
                    << number << " " << caption.toStdString();
            }
        }
    }
}

} // namespace
