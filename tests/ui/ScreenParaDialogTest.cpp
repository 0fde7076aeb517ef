// The screen set-up window as an installer meets it: locked, unlocked, its lists, the saved
// set-ups and Apply.
#include "ScreenDialogFixture.h"

#include "EventLoopWaiter.h"
#include "app/UiText.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenPara.h"
#include "ui/look/Mnemonic.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/screen/ScreenChoicePanel.h"
#include "ui/window/StatusLine.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Field = ScreenChoicePanel::Field;

namespace {

// Every key of the set-up, none of them at its default.
const QString kOddScreen = QStringLiteral("port=3\naddr=5\nyIndex=0\nxIndex=21\nrgb=0\noe=1\npolarity=1\n"
                                          "bright=1\nbat=0\nhostAddr=9\n");

// A caption as the window shows it, without its mnemonic's mark.
QString shown(const QWidget* captioned) {
    // Any widget that is not a QLabel is cast to QAbstractButton without a check, so callers pass
    // only labels or buttons; either way the caption comes back without its mnemonic mark.
    if (const auto* label = qobject_cast<const QLabel*>(captioned))
        return Mnemonic::plain(label->text());
    return Mnemonic::plain(static_cast<const QAbstractButton*>(captioned)->text());
}

// Returns the character after the first '&', or a null QChar when there is no '&' or it ends the
// caption, so "&Width" gives 'W' and "Bat&" gives none.
QChar mnemonicOf(const QString& caption) {
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1] : QChar();
}

// Collects a combo box's entries in their list order, so whole lists can be compared with one
// expectation.
QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

// A fresh fixture per case starts locked; with no accessCode key the code is "888", and with
// accessCode=123 only "123" opens it.
TEST(ScreenParaDialog, OnlyTheExactAccessCodeUnlocks) {
    // Typing checks the box after every key, so texts that only extend the code are pasted whole.
    const struct {
        // Settings lines handed to englishIni, empty for its defaults.
        const char* ini;
        const char* text;
        // True when the text goes into the box in one step instead of key by key.
        bool pasted;
        // The expected outcome once the whole text is in.
        bool unlocks;
    } cases[] = {
        {"", "888 ", true, false},
        {"", " 888", true, false},
        {"", "8888", true, false},
        {"", "88", false, false},
        {"", "888", false, true},
        {"", "888", true, true},
        {"accessCode=123\n", "888", false, false},
        {"accessCode=123\n", "123", false, true},
    };
    // Each case builds its own fixture, so an unlock never carries over into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini) + (c.pasted ? "pasted '" : "typed '") + c.text + "'");
        ScreenDialogFixture f(englishIni(QString::fromLatin1(c.ini)));
        // Asserted first so every case begins from the locked window, and an unlocking case really
        // shows the change.
        ASSERT_TRUE(f.lockableDisabled());
        EXPECT_TRUE(f.dialog->codeBox()->isVisible());
        // Typing "8888" would already match after its third key and unlock, so the cases whose
        // prefix is the code are pasted.
        if (c.pasted)
            f.paste(QString::fromLatin1(c.text));
        else
            f.type(QString::fromLatin1(c.text));
        // Both fixture helpers are checked, so a case passes only when each of them agrees with
        // the expected unlock.
        EXPECT_EQ(f.dialog->isUnlocked(), c.unlocks);
        EXPECT_EQ(f.lockableEnabled(), c.unlocks);
        EXPECT_EQ(f.lockableDisabled(), !c.unlocks);
        // The unlock swaps the code for the host address.
        EXPECT_EQ(f.dialog->codeBox()->isVisible(), !c.unlocks);
        EXPECT_EQ(f.dialog->codeLabel()->isVisible(), !c.unlocks);
        EXPECT_EQ(f.dialog->hostAddrList()->isVisible(), c.unlocks);
        EXPECT_EQ(f.dialog->hostAddrLabel()->isVisible(), c.unlocks);
    }
}

// Unlocks by typing the default code, then checks that the host address is saved without Apply
// while the other lists are not.
TEST(ScreenParaDialog, TheHostAddressTakesEffectAtOnceAndTheUnlockOutlivesAClose) {
    ScreenDialogFixture f(englishIni());
    f.type(QStringLiteral("888"));
    ASSERT_TRUE(f.dialog->isUnlocked());
    // Index 255 is the last host address the test uses, and it must reach the settings at once.
    f.dialog->hostAddrList()->setCurrentIndex(255);
    EXPECT_EQ(f.window->settings().screenPara.hostAddr, 255) << "no Apply needed";

    // Port is moved to 7 without Apply; after the close and reopen it must be back at the
    // settings' 21.
    f.list(Field::Port)->setCurrentIndex(7);
    // Escape hides the dialog but leaves the editor window open.
    QTest::keyClick(f.dialog, Qt::Key_Escape);
    EXPECT_FALSE(f.dialog->isVisible());
    EXPECT_TRUE(f.window->isVisible());
    // Shown again: still unlocked, the lists back at the settings.
    f.window->action(Command::Setting)->trigger();
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_TRUE(f.dialog->isUnlocked());
    EXPECT_TRUE(f.lockableEnabled());
    EXPECT_EQ(f.list(Field::Port)->currentIndex(), 21) << "the settings' port, USB";
    EXPECT_EQ(f.dialog->hostAddrList()->currentIndex(), 255);
}

// chosen holds the nine lists' indices in field order: port, addr, height, width, rgb, oe,
// polarity, bright, bat. kOddScreen's port=3, addr=5, yIndex=0, xIndex=21, rgb=0, oe=1,
// polarity=1, bright=1, bat=0 give {3, 5, 0, 21, 0, 1, 1, 1, 0}. The summary's leading tab centres
// it in its pane, and height index 0 with width index 21 reads "12*288".
TEST(ScreenParaDialog, ShowingChoosesTheSettingsAndSummarisesThem) {
    const struct {
        QString keys;
        std::array<int, 9> chosen;
        int hostAddr;
        const char* summary;
    } cases[] = {
        // No settings file at all: the defaults.
        {QString(), {21, 0, 2, 1, 2, 0, 0, 0, 1}, 0, "\tUSB,0,16*64,RGB,Low,595,0,Show"},
        {kOddScreen, {3, 5, 0, 21, 0, 1, 1, 1, 0}, 9, "\tCOM3,5,12*288,R``,Hign,5026,1,Hide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        // An empty keys string passes an empty QString, so the fixture writes no settings file.
        ScreenDialogFixture f(c.keys.isEmpty() ? QString() : englishIni(c.keys));
        EXPECT_EQ(f.choices(), c.chosen);
        EXPECT_EQ(f.dialog->hostAddrList()->currentIndex(), c.hostAddr);
        EXPECT_EQ(f.dialog->summaryText(), QString::fromUtf8(c.summary));
        // The width list is always built from the settings' height, here 16 for the defaults and
        // 12 for kOddScreen.
        EXPECT_EQ(entries(f.list(Field::Width)),
                  ScreenPara::widthLabels(f.window->settings().screenPara.height()));
    }
}

// The settings start at height index 2 and width index 9; unlocking is needed because the lists
// are locked until then.
TEST(ScreenParaDialog, ChoosingAHeightRebuildsTheWidthsAtFourTimesIt) {
    ScreenDialogFixture f(englishIni(QStringLiteral("port=21\nyIndex=2\nxIndex=9\n")));
    f.type(QStringLiteral("888"));
    const struct {
        int heightIndex;
        const char* first;
        const char* last;
        const char* chosen;
    } cases[] = {{1, "42", "336", "56"}, {0, "36", "288", "48"}, {2, "48", "384", "64"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        f.list(Field::Height)->setCurrentIndex(c.heightIndex);
        const QStringList widths = entries(f.list(Field::Width));
        // A fixed 22 entries for every height.
        ASSERT_EQ(widths.size(), 22);
        EXPECT_EQ(widths.front(), QString::fromLatin1(c.first));
        EXPECT_EQ(widths.back(), QString::fromLatin1(c.last));
        EXPECT_EQ(f.list(Field::Width)->currentText(), QString::fromLatin1(c.chosen));
        EXPECT_EQ(f.list(Field::Width)->currentIndex(), 1);
    }
    // xIndex is still 9 in the settings, because the lists alone changed.
    EXPECT_EQ(f.window->settings().screenPara.xIndex, 9) << "nothing is taken over before Apply";
}

// Starts with no settings file, so every list is at its default when the rows are added.
TEST(ScreenParaDialog, AddAppendsTheListsAndMarksTheNewRowEditReplacesTheMarkedOne) {
    ScreenDialogFixture f{QString()};
    f.type(QStringLiteral("888"));
    QTableWidget* saved = f.dialog->savedList();
    // Without a marked row Edit and Delete do nothing.
    f.click(ScreenParaDialog::Edit);
    f.click(ScreenParaDialog::Delete);
    EXPECT_EQ(saved->rowCount(), 0);

    // Two Adds of the same lists give two equal rows, so duplicates are kept.
    f.click(ScreenParaDialog::Add);
    f.click(ScreenParaDialog::Add);
    // The nine texts follow the column order of the saved list, one per field.
    const ScreenParaEntry defaults = entryOf({"USB", "0", "16", "64", "RGB", "Low", "595", "0", "Show"});
    EXPECT_EQ(f.dialog->entries(), (std::vector<ScreenParaEntry>{defaults, defaults}));
    // The mark moves to the newest row, and the selection follows it off row 0.
    EXPECT_EQ(saved->currentRow(), 1);
    EXPECT_TRUE(saved->item(1, 0)->isSelected());
    EXPECT_FALSE(saved->item(0, 0)->isSelected());

    // Address index 3 shows as "3", and bat index 0 as "Hide" where the default is "Show".
    f.list(Field::Addr)->setCurrentIndex(3);
    f.list(Field::Bat)->setCurrentIndex(0);
    // Edit rewrites only the marked row 1, leaving row 0 at the defaults.
    f.click(ScreenParaDialog::Edit);
    const ScreenParaEntry edited = entryOf({"USB", "3", "16", "64", "RGB", "Low", "595", "0", "Hide"});
    EXPECT_EQ(f.dialog->entries(), (std::vector<ScreenParaEntry>{defaults, edited}));
    // The rows are what the main window's close writes to the screen file.
    EXPECT_TRUE(f.window->close());
    std::vector<ScreenParaEntry> written;
    // Reading the file back must give exactly the rows the dialog holds.
    loadScreenFile(f.folder.file("screenPara.xml"), written);
    EXPECT_EQ(written, f.dialog->entries());
}

TEST(ScreenParaDialog, ClickingASavedRowChoosesTheEntriesItsTextsBegin) {
    const ScreenParaEntry rows[] = {
        entryOf({"USB", "0", "16", "64", "RGB", "Low", "595", "0", "Show"}),
        entryOf({"COM3", "12", "12", "288", "R``", "Hign", "5026", "1", "Hide"}),
        // Case does not matter; the search starts at the second entry ("r") and comes to the first
        // last ("59"); a text that begins no label, or none at all, leaves its list alone.
        entryOf({"com1", "", "14", "70", "r", "none", "59", "", "s"}),
    };
    // The settings are kOddScreen, and the three rows are saved set-ups that the dialog lists.
    ScreenDialogFixture f(englishIni(kOddScreen), {rows[0], rows[1], rows[2]});
    f.type(QStringLiteral("888"));
    ASSERT_EQ(f.dialog->savedList()->rowCount(), 3);
    // Row 1 gives port 3, addr 12, height 12 (index 0) and width 288 (index 21). For row 2, "com1"
    // picks 1, "14" picks 1 and "70" picks index 2 of 42, 56 and 70. Its empty addr and polarity
    // and its "none" keep row 1's 12, 1 and 1, so clicking the rows in order matters.
    const std::array<int, 9> expected[] = {
        {21, 0, 2, 1, 2, 0, 0, 0, 1},
        {3, 12, 0, 21, 0, 1, 1, 1, 0},
        {1, 12, 1, 2, 1, 1, 0, 1, 1},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Clicking a row both marks it and loads its texts into the lists.
        f.clickRow(row);
        EXPECT_EQ(f.dialog->savedList()->currentRow(), row);
        EXPECT_EQ(f.choices(), expected[row]);
    }
    // Clicking the marked row again takes back what was changed in the lists.
    f.list(Field::Port)->setCurrentIndex(0);
    f.clickRow(2);
    EXPECT_EQ(f.choices(), expected[2]);
    // The settings' port is still kOddScreen's 3.
    EXPECT_EQ(f.window->settings().screenPara.port, 3) << "loading a row is no Apply";
}

// Deleting the marked row removes it from the saved list and moves the mark to the row now in its
// place.
TEST(ScreenParaDialog, DeleteKeepsTheMarkInPlaceAndLoadsTheRowUnderIt) {
    const ScreenParaEntry a = entryOf({"COM1", "1", "12", "36", "R``", "Low", "595", "0", "Hide"});
    const ScreenParaEntry b = entryOf({"COM2", "2", "14", "42", "RG`", "Hign", "5026", "1", "Show"});
    const ScreenParaEntry c = entryOf({"COM3", "3", "16", "48", "RGB", "Low", "595", "1", "Hide"});
    const struct {
        std::vector<ScreenParaEntry> rows;
        int marked;
        std::vector<ScreenParaEntry> left;
        // The mark after Delete, and the nine list indices expected then.
        int markAfter; // -1: nothing left to mark, the lists stay as they were
        std::array<int, 9> chosen;
    } cases[] = {
        {{a}, 0, {}, -1, {3, 5, 0, 21, 0, 1, 1, 1, 0}},
        {{a, b, c}, 1, {a, c}, 1, {3, 3, 2, 0, 2, 0, 0, 1, 0}},
        {{a, b, c}, 2, {a, b}, 1, {2, 2, 1, 0, 1, 1, 1, 1, 1}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.marked);
        ScreenDialogFixture f(englishIni(kOddScreen), t.rows);
        f.type(QStringLiteral("888"));
        f.clickRow(t.marked);
        // The lists differ from every row, so a load shows.
        f.window->action(Command::Setting)->trigger();
        f.click(ScreenParaDialog::Delete);
        EXPECT_EQ(f.dialog->entries(), t.left);
        EXPECT_EQ(f.dialog->savedList()->currentRow(), t.markAfter);
        if (t.markAfter >= 0) {
            EXPECT_TRUE(f.dialog->savedList()->item(t.markAfter, 0)->isSelected());
        }
        EXPECT_EQ(f.choices(), t.chosen);
    }
}

// Starts with no settings file, changes four lists, and checks that Apply carries them into the
// settings, the preview and the settings file.
TEST(ScreenParaDialog, ApplyTakesTheListsOverAndMovesThePreview) {
    ScreenDialogFixture f{QString()};
    f.type(QStringLiteral("888"));
    // Kept before Apply so it can be compared with the text shown after it.
    const QString connection = f.window->statusLine()->connectionText();
    f.list(Field::Port)->setCurrentIndex(4);
    // Height index 0 with width index 21 is a 12 by 288 screen.
    f.list(Field::Height)->setCurrentIndex(0);
    f.list(Field::Width)->setCurrentIndex(21);
    f.list(Field::Oe)->setCurrentIndex(1);
    EXPECT_EQ(f.dialog->summaryText(), QStringLiteral("\tUSB,0,16*64,RGB,Low,595,0,Show"))
        << "the summary tells the settings, not the lists";
    // Only Apply copies the lists into the settings; every check before it sees the defaults.
    f.click(ScreenParaDialog::Apply);

    const ScreenPara& screen = f.window->settings().screenPara;
    EXPECT_EQ(screen.port, 4);
    EXPECT_EQ(screen.yIndex, 0);
    EXPECT_EQ(screen.xIndex, 21);
    EXPECT_EQ(screen.oe, 1);
    // The preview picture is width by height, so 288 by 12.
    EXPECT_EQ(f.window->preview()->picture().size(), QSize(288, 12));
    EXPECT_EQ(f.dialog->summaryText(), QStringLiteral("\tCOM4,0,12*288,RGB,Hign,595,0,Show"));
    EXPECT_EQ(f.window->statusLine()->connectionText(), connection)
        << "the connection pane is left as it was";
    // Taken over for good: the settings file gets it when the editor closes.
    EXPECT_TRUE(f.window->close());
    // A fresh AppSettings loaded from the folder must equal what Apply took over.
    AppSettings reread;
    reread.loadSettings(f.folder.path());
    EXPECT_EQ(reread.screenPara, screen);
}

// The shown text is drawn again at the new size, not left black.
TEST(ScreenParaDialog, ApplyRedrawsTheShownTextAtTheNewSize) {
    // Adds a text item reading "HI" before the size is changed, so there is something to draw.
    ScreenDialogFixture f{englishIni()};
    f.window->action(Command::AddText)->trigger();
    QTest::keyClicks(f.window->itemPanel()->textControls()->box(), QStringLiteral("HI"));
    f.type(QStringLiteral("888"));
    f.list(Field::Height)->setCurrentIndex(0);
    f.list(Field::Width)->setCurrentIndex(21);
    f.click(ScreenParaDialog::Apply);
    // True once any pixel of the preview has a colour other than black; the mask drops the alpha
    // byte.
    const auto lit = [&] {
        const QImage picture = f.window->preview()->picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0)
                    return true;
        return false;
    };
    // Polled through the event loop for up to two seconds, since the redraw after Apply need not
    // be finished when the click returns.
    EXPECT_TRUE(runEventsUntil(lit, 2s)) << "the preview of the shown text stayed black after Apply";
    EXPECT_EQ(f.window->preview()->picture().size(), QSize(288, 12));
}

// Each caption is compared with the window's own texts, so the test holds in any language the
// settings choose.
TEST(ScreenParaDialog, CaptionsComeFromTheTextsEachTimeTheWindowIsShown) {
    ScreenDialogFixture f(englishIni());
    const UiText& texts = f.window->texts();
    const ScreenParaDialog& d = *f.dialog;
    EXPECT_EQ(d.windowTitle(), texts.message(StatusMessage::ScreenParameters).trimmed());
    EXPECT_EQ(shown(d.button(ScreenParaDialog::GetPara)), texts.lookup(QStringLiteral("getPara")));
    EXPECT_EQ(shown(d.choices()->label(Field::Bright)), texts.lookup(QStringLiteral("bright")));
    // Five headings come from the texts, while RGB, OE and Data are the same in every language.
    const QStringList headings = {texts.lookup(QStringLiteral("port")),
                                  texts.lookup(QStringLiteral("addr")),
                                  texts.lookup(QStringLiteral("height")),
                                  texts.lookup(QStringLiteral("width")),
                                  QStringLiteral("RGB"),
                                  QStringLiteral("OE"),
                                  QStringLiteral("Data"),
                                  texts.lookup(QStringLiteral("bright")),
                                  texts.lookup(QStringLiteral("bat"))};
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(d.savedList()->horizontalHeaderItem(column)->text(), headings[column]);

    // A language chosen meanwhile shows at the next opening, not before.
    const QString englishAdd = shown(d.button(ScreenParaDialog::Add));
    // texts refers to the window's texts, so once language 5 is chosen its lookup already gives
    // the new caption while the open dialog still shows the old one.
    f.window->languageAction(5)->trigger();
    const QString germanAdd = texts.lookup(QStringLiteral("add"));
    ASSERT_NE(germanAdd, englishAdd);
    EXPECT_EQ(shown(d.button(ScreenParaDialog::Add)), englishAdd);
    // Showing the window again is what puts the new captions on it.
    f.window->action(Command::Setting)->trigger();
    EXPECT_EQ(shown(d.button(ScreenParaDialog::Add)), germanAdd);
    EXPECT_EQ(shown(d.codeLabel()), texts.lookup(QStringLiteral("pass")));
}

TEST(ScreenParaDialog, WithoutLanguageFilesTheCaptionsAreTheKeys) {
    // Language 3 is chosen, and after its folder is removed the reload finds no texts.
    ScreenDialogFixture f(QStringLiteral("[App]\nlanguage=3\n"));
    ASSERT_TRUE(QDir(f.folder.file("language")).removeRecursively());
    // Triggering the language again makes the window reload its texts from the folder that is now
    // gone.
    f.window->languageAction(3)->trigger();
    f.window->action(Command::Setting)->trigger();
    const ScreenParaDialog& d = *f.dialog;
    // No message text exists, so the title is left empty.
    EXPECT_EQ(d.windowTitle(), QString());
    EXPECT_EQ(shown(d.choices()->label(Field::Addr)), QStringLiteral("addr"));
    EXPECT_EQ(shown(d.choices()->label(Field::Rgb)), QStringLiteral("RGB"));
    EXPECT_EQ(shown(d.hostAddrLabel()), QStringLiteral("hostAddr"));
    EXPECT_EQ(shown(d.button(ScreenParaDialog::Delete)), QStringLiteral("del"));
    EXPECT_EQ(d.savedList()->horizontalHeaderItem(8)->text(), QStringLiteral("bat"));
}

// Screen readers and keyboard users find every control by the caption beside it, and reach it
// with the caption's letter (none in Arabic, whose letters join).
TEST(ScreenParaDialog, EveryControlIsNamedAfterItsCaptionAndTheCodeIsHidden) {
    // Builds a fresh window for every language from 1 to kLanguageCount.
    for (int language = 1; language <= UiText::kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        ScreenDialogFixture f(QStringLiteral("[App]\nlanguage=%1\n").arg(language));
        const ScreenParaDialog& d = *f.dialog;
        // Pairs each caption with its control: the access code, the host address and one pair per
        // field; the host address pair is checked while it is still hidden.
        std::vector<std::pair<const QLabel*, const QWidget*>> captions = {
            {d.codeLabel(), d.codeBox()}, {d.hostAddrLabel(), d.hostAddrList()}};
        for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field)
            captions.emplace_back(d.choices()->label(field), d.choices()->list(field));
        // Lower-case mnemonic letters already used in this window, so that two captions can never
        // share one.
        QSet<QChar> letters;
        for (const auto& [label, control] : captions) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_FALSE(label->text().isEmpty());
            EXPECT_EQ(label->buddy(), control);
            EXPECT_EQ(control->accessibleName(), Mnemonic::plain(label->text()));
            const QChar letter = mnemonicOf(label->text());
            // A caption has no letter exactly when its script joins letters.
            EXPECT_EQ(letter.isNull(), Mnemonic::joinsLetters(label->text()));
            if (!letter.isNull()) {
                EXPECT_FALSE(letters.contains(letter.toLower())) << "the letter is taken twice";
                letters.insert(letter.toLower());
            }
        }
        EXPECT_FALSE(d.savedList()->accessibleName().isEmpty());
        for (int b = 0; b < ScreenParaDialog::kButtonCount; ++b)
            EXPECT_FALSE(d.button(static_cast<ScreenParaDialog::Button>(b))->text().isEmpty());
        // An access code, typed unseen; never called a password.
        EXPECT_EQ(d.codeBox()->echoMode(), QLineEdit::Password);
        // The code box takes at most six characters.
        EXPECT_EQ(d.codeBox()->maxLength(), 6);
        EXPECT_FALSE(d.codeLabel()->text().contains(QStringLiteral("password"), Qt::CaseInsensitive));
    }
}

// A letter reaches its list as Alt with the letter does on a desktop.
TEST(ScreenParaDialog, ACaptionsLetterMovesTheFocusToItsList) {
    ScreenDialogFixture f(englishIni());
    f.type(QStringLiteral("888"));
    // Alt shortcuts reach only the active window, so the test waits until the dialog is active.
    f.dialog->activateWindow();
    ASSERT_TRUE(runEventsUntil([&] { return f.dialog->isActiveWindow(); }, 1s));
    // Width and Bat are the two fields whose letters the test presses.
    for (const int field : {Field::Width, Field::Bat}) {
        const QChar letter = mnemonicOf(f.dialog->choices()->label(field)->text());
        ASSERT_FALSE(letter.isNull());
        // The letter is sent as a lower-case Latin-1 key with Alt held.
        QTest::keyClick(f.dialog, letter.toLower().toLatin1(), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), f.list(field)) << letter.toLatin1();
    }
}

// Tab walks the unlocked window as it reads: the saved set-ups, the lists top to bottom, the host
// address, the buttons left to right; Shift+Tab walks back.
TEST(ScreenParaDialog, TabFollowsTheReadingOrder) {
    ScreenDialogFixture f(englishIni());
    f.type(QStringLiteral("888"));
    f.dialog->activateWindow();
    ASSERT_TRUE(runEventsUntil([&] { return f.dialog->isActiveWindow(); }, 1s));
    // The expected order: the saved list, the nine lists in field order, the host address list,
    // then each button by its index.
    std::vector<QWidget*> order{f.dialog->savedList()};
    for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field)
        order.push_back(f.list(field));
    order.push_back(f.dialog->hostAddrList());
    for (int b = 0; b < ScreenParaDialog::kButtonCount; ++b)
        order.push_back(f.dialog->button(static_cast<ScreenParaDialog::Button>(b)));

    order.front()->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Each Tab goes to whichever widget holds the focus now, so every step starts where the
        // one before it ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "forward step " << i;
    }
    // Walks back from the last widget to the first, one Shift+Tab per step.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i - 1]) << "backward step " << i;
    }
}

// On a desktop whose theme fades the selection of inactive windows, the marked row still shows
// white on the selection colour while another window has the focus; other rows stay white.
TEST(ScreenParaDialog, TheMarkedRowKeepsItsColoursWithoutTheFocus) {
    const QPalette desktop = QApplication::palette();
    QPalette faded = desktop;
    // Makes inactive selections grey with black text, the fading that the dialog must override.
    faded.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
    faded.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(faded);
    // Restores the desktop palette when the test ends, even when an ASSERT returns early.
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{desktop};

    ScreenDialogFixture f(englishIni());
    f.type(QStringLiteral("888"));
    // Two Adds give two rows, with row 1 marked.
    f.click(ScreenParaDialog::Add);
    f.click(ScreenParaDialog::Add);
    // Handing the focus to the editor makes the dialog inactive, and the wait confirms it before
    // the grab.
    f.window->activateWindow();
    ASSERT_TRUE(runEventsUntil([&] { return !f.dialog->isActiveWindow(); }, 1s));
    QTableWidget* saved = f.dialog->savedList();
    const QImage rows = saved->viewport()->grab().toImage();
    // Samples one line across the middle of the row's first cell, leaving out its edge pixels.
    const auto colours = [&](int row) {
        const QRect cell = saved->visualRect(saved->model()->index(row, 0));
        QSet<QRgb> seen;
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            seen.insert(rows.pixel(x, cell.center().y()));
        return seen;
    };
    // The selection colour must be the active one from the desktop palette, not the faded grey.
    const QRgb highlight = desktop.color(QPalette::Active, QPalette::Highlight).rgb();
    const QSet<QRgb> marked = colours(1);
    EXPECT_TRUE(marked.contains(highlight));
    EXPECT_FALSE(marked.contains(QColor(200, 200, 200).rgb()));
    // White text on it: nothing darker than the selection colour, some pixels almost white.
    int darkest = 255;
    int lightest = 0;
    for (const QRgb c : marked) {
        darkest = std::min(darkest, qGray(c));
        lightest = std::max(lightest, qGray(c));
    }
    EXPECT_GE(darkest, qGray(highlight));
    EXPECT_GT(lightest, 240);
    // The unmarked row 0 has a white background and none of the selection colour.
    EXPECT_TRUE(colours(0).contains(QColor(Qt::white).rgb()));
    EXPECT_FALSE(colours(0).contains(highlight));
}
