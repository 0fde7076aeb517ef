// The property panel on its own: what it shows and stores, the format controls, "Modify" and a
// rich-text file that cannot be written.
#include "PanelFixture.h"

#include "app/UiText.h"
#include "richtext/RichTextWriter.h"
#include "ui/look/Mnemonic.h"
#include "ui/panel/ColorButton.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/panel/TimeItemControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

namespace {

// A fixed font face that differs from the saved default, so a change of face is visible in the
// stored formats.
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// The controls of the panel a person can see.
QList<QWidget*> visibleControls(const ItemPropertyPanel& panel) {
    // Collects the labels, lists, line edits, buttons and rich-text boxes that would be visible if
    // the panel were shown.
    QList<QWidget*> out;
    for (QWidget* w : panel.findChildren<QWidget*>()) {
        // isVisibleTo(&panel) ignores whether the panel itself is on screen and counts only the
        // controls the panel's own layout shows.
        if (w->isVisibleTo(&panel) &&
            (qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
             qobject_cast<QAbstractButton*>(w) || qobject_cast<RichTextBox*>(w)))
            out.append(w);
    }
    return out;
}

using PropertyPanel = PanelTest;

TEST_F(PropertyPanel, ANewTextItemStartsEmptyAndWhatIsTypedReachesItsFile) {
    // A text item with a file that does not exist yet must show an empty box, and the text
    // controls must be the visible set.
    auto panel = makePanel();
    RichTextBox* box = panel->textControls()->box();
    ProgramItem first = textItem(QStringLiteral("first.rtf"));
    ProgramItem second = textItem(QStringLiteral("second.rtf"));

    panel->showPanel(first);
    EXPECT_TRUE(box->richText().isEmpty());
    EXPECT_TRUE(panel->textControls()->isVisibleTo(panel.get()));
    QTest::keyClicks(box, QStringLiteral("Hello"));

    // The tree's order: store the shown item, then show the next.
    ASSERT_TRUE(panel->commitPanel(first));
    panel->showPanel(second);
    EXPECT_TRUE(box->richText().isEmpty()) << "the next item shows its own (missing) file";
    const RichText stored = fileText(QStringLiteral("first.rtf"));
    EXPECT_EQ(stored.text, QStringLiteral("Hello"));
    // One format per character of "Hello".
    ASSERT_EQ(stored.formats.size(), 5u);
    // Typed in the format the controls show: the saved face, size and colour.
    EXPECT_EQ(stored.formats[0].heightTwips, settings.size * 20 + 180);
    EXPECT_EQ(stored.formats[0].color, settings.color);
    EXPECT_FALSE(stored.formats[0].autoColor);

    ASSERT_TRUE(panel->commitPanel(second));
    panel->showPanel(first);
    EXPECT_EQ(box->richText().text, QStringLiteral("Hello"));
}

TEST_F(PropertyPanel, SizeTwelveWithNothingSelectedGoesToTheCaretWordAndIsChosenAtTheNextStart) {
    // Size position 0 is 9 points; position 3 is 12 points, which is 240 twips.
    settings.size = 0; // 9 points
    auto panel = makePanel();
    TextItemControls* text = panel->textControls();
    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(item);

    // A fresh box: the size applies to what is typed next.
    ASSERT_TRUE(pick(text->sizeList(), QStringLiteral("12")));
    // "12" was picked on an empty box, so the characters of "ab " are typed at 12 points.
    QTest::keyClicks(text->box(), QStringLiteral("ab "));
    // Back to 9 points between two words, then 12 with the caret in the second word.
    ASSERT_TRUE(pick(text->sizeList(), QStringLiteral("9")));
    QTest::keyClicks(text->box(), QStringLiteral("cd"));
    // Moving left puts the caret between "c" and "d"; with nothing selected, the face, colour and
    // size picked next apply to the word at the caret.
    QTest::keyClick(text->box(), Qt::Key_Left);
    ASSERT_TRUE(pick(text->fontList(), kMono));
    // The picker stands in for the colour dialog and answers green at once, so the click needs no
    // user input.
    text->colorButton()->setPicker([](const QColor&, QWidget*) { return QColor(0, 255, 0); });
    QTest::mouseClick(text->colorButton(), Qt::LeftButton);
    ASSERT_TRUE(pick(text->sizeList(), QStringLiteral("12")));

    // Characters 0 and 1 keep the 12 points they were typed at; characters 3 and 4 get face,
    // colour and 12 points from the caret word. The space at 2 is not checked.
    const RichText typed = text->box()->richText();
    ASSERT_EQ(typed.text, QStringLiteral("ab cd"));
    for (int i : {0, 1})
        EXPECT_EQ(typed.formats[i].heightTwips, 240) << i;
    for (int i : {3, 4}) {
        EXPECT_EQ(typed.formats[i].heightTwips, 240) << i;
        EXPECT_EQ(typed.formats[i].faceName, kMono) << i;
        EXPECT_EQ(typed.formats[i].color, 0x00FF00u) << i;
    }
    EXPECT_NE(typed.formats[0].faceName, kMono) << "the first word was not at the caret";

    // The last choice is kept and saved, and chosen again by the next start's panel.
    EXPECT_EQ(settings.size, 3);
    EXPECT_EQ(settings.font, kMono);
    EXPECT_EQ(settings.color, 0x00FF00u);
    ASSERT_TRUE(settings.saveSettings());
    panel.reset();
    // Settings are cleared and read back from the folder, so the new panel's choices can come only
    // from the saved file.
    settings = AppSettings();
    settings.loadSettings(folder.path());
    auto next = makePanel();
    EXPECT_EQ(next->textControls()->sizeList()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(next->textControls()->fontList()->currentText(), kMono);
    EXPECT_EQ(next->textControls()->colorButton()->color(), QColor(0, 255, 0));
}

TEST_F(PropertyPanel, EachToggleClickedTwiceEndsAsItWasAndShowsWhatItApplies) {
    settings.font = kMono;
    // Position 5 is 14 points, 280 twips; these values must stay unchanged while a toggle flips.
    settings.size = 5;         // 14 points
    settings.color = 0xFF0000; // blue
    auto panel = makePanel();
    TextItemControls* text = panel->textControls();
    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(item);
    QTest::keyClicks(text->box(), QStringLiteral("word"));

    struct Case {
        const char* name;
        QToolButton* button;
        std::function<bool(const ItemPropertyPanel&)> on;
        std::function<bool(const CharFormat&)> inFormat;
    };
    const Case cases[] = {
        {"bold", text->boldButton(), &ItemPropertyPanel::boldOn, [](const CharFormat& f) { return f.bold; }},
        {"italic", text->italicButton(), &ItemPropertyPanel::italicOn,
         [](const CharFormat& f) { return f.italic; }},
        {"underline", text->underlineButton(), &ItemPropertyPanel::underlineOn,
         [](const CharFormat& f) { return f.underline; }},
    };
    // Each button is clicked twice: the first click must turn the style on, the second off, and
    // every character must keep face, size and colour throughout.
    for (const Case& c : cases) {
        for (const bool expectOn : {true, false}) {
            QTest::mouseClick(c.button, Qt::LeftButton);
            EXPECT_EQ(c.on(*panel), expectOn) << c.name;
            // The button's checked state must follow the format of the word, not only the click.
            EXPECT_EQ(c.button->isChecked(), expectOn) << c.name << ": shows the word's format";
            const RichText now = text->box()->richText();
            for (std::size_t i = 0; i < now.formats.size(); ++i) {
                const CharFormat& f = now.formats[i];
                EXPECT_EQ(c.inFormat(f), expectOn) << c.name << " at " << i;
                EXPECT_EQ(f.faceName, kMono) << c.name;
                EXPECT_EQ(f.heightTwips, 280) << c.name;
                EXPECT_EQ(f.color, 0xFF0000u) << c.name;
            }
        }
    }
}

TEST_F(PropertyPanel, AnAnimationShowsOnlyItsPathAndKeepsItsStay) {
    auto panel = makePanel();
    ProgramItem animation = ProgramItem::withDefaults(ItemType::Animation);
    *animation.fileName() = QStringLiteral("/pictures/run.gif");
    ProgramItem image = ProgramItem::withDefaults(ItemType::Image);
    panel->showPanel(image);
    // The image's stay list is changed while the image is shown, to check that the change does not
    // reach the animation shown next.
    panel->imageControls()->lists()[2]->setCurrentIndex(1); // another stay, in the image's set
    panel->showPanel(animation);
    panel->hidePanel(image);

    PictureItemControls* controls = panel->animationControls();
    const QList<QWidget*> shown = visibleControls(*panel);
    // Only the animation controls are visible: the path box and Modify button are among the three.
    EXPECT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.contains(controls->pathBox()));
    EXPECT_TRUE(shown.contains(controls->modifyButton()));
    EXPECT_EQ(controls->pathBox()->text(), QStringLiteral("/pictures/run.gif"));
    // The path is read-only; only Modify can replace it.
    EXPECT_FALSE(controls->pathBox()->isEnabled());

    const ProgramItem before = animation;
    ASSERT_TRUE(panel->commitPanel(animation));
    // The commit gives the animation a stay of 6 and leaves its effect, speed and border as they
    // were, whatever the image's lists held.
    EXPECT_EQ(animation.stay, 6);
    EXPECT_EQ(animation.effect, before.effect);
    EXPECT_EQ(animation.speed, before.speed);
    EXPECT_EQ(animation.border, before.border);
}

// The shown values reach the item by a commit, each list at its position; a value no entry stands
// for comes back as it was.
TEST_F(PropertyPanel, ListsAreStoredOnlyByACommit) {
    auto panel = makePanel();
    ProgramItem image = ProgramItem::withDefaults(ItemType::Image);
    // 40 has no entry in the border colour list, so the list shows no selection (index −1) and the
    // commit must give 40 back unchanged.
    image.borderColor = 40; // written by another program
    panel->showPanel(image);
    const auto& lists = panel->imageControls()->lists();
    EXPECT_EQ(lists[4]->currentIndex(), -1);
    lists[0]->setCurrentIndex(7);
    lists[5]->setCurrentIndex(4);
    // Changing a list does not touch the item; only commitPanel copies the shown values.
    EXPECT_EQ(image.effect, 0) << "nothing is stored before the commit";
    ASSERT_TRUE(panel->commitPanel(image));
    EXPECT_EQ(image.effect, 7);
    EXPECT_EQ(image.borderSpeed, 4);
    EXPECT_EQ(image.borderColor, 40);

    ProgramItem clock = ProgramItem::withDefaults(ItemType::Time);
    panel->showPanel(clock);
    panel->hidePanel(image);
    // The stored number is the list position, not the shown text, so picking "4" gives 3 for the
    // date delay and 1 for the time delay.
    ASSERT_TRUE(pick(panel->timeControls()->dateDelayList(), QStringLiteral("4")));
    ASSERT_TRUE(pick(panel->timeControls()->timeDelayList(), QStringLiteral("4")));
    ASSERT_TRUE(panel->commitPanel(clock));
    EXPECT_EQ(clock.timeDetail()->dateDelay, 3);
    EXPECT_EQ(clock.timeDetail()->timeDelay, 1);

    ProgramItem text = textItem(QStringLiteral("t.rtf"));
    // The align value set before showing must come back after the commit, because the align list
    // was not changed.
    text.textDetail()->align = 2;
    panel->showPanel(text);
    panel->hidePanel(clock);
    panel->textControls()->arabicBox()->click();
    // "-9" is position 0 of the offset list, so 0 is stored.
    ASSERT_TRUE(pick(panel->textControls()->yOffsetList(), QStringLiteral("-9")));
    ASSERT_TRUE(panel->commitPanel(text));
    EXPECT_EQ(text.textDetail()->arabic, 1);
    EXPECT_EQ(text.textDetail()->yOffset, 0);
    EXPECT_EQ(text.textDetail()->align, 2);
}

TEST_F(PropertyPanel, ModifyTakesANewFileOnlyWhenOneIsChosenForTheSelectedItemsType) {
    struct Case {
        const char* name;
        ItemType shown;
        std::optional<ItemType> selected; // none: the root or no node
        QString answer;
        bool asks;
        bool changes;
    };
    const Case cases[] = {
        {"image, chosen", ItemType::Image, ItemType::Image, QStringLiteral("/new/one.bmp"), true, true},
        {"image, cancelled", ItemType::Image, ItemType::Image, QString(), true, false},
        {"animation, chosen", ItemType::Animation, ItemType::Animation, QStringLiteral("/new/run.gif"), true,
         true},
        {"root selected", ItemType::Image, std::nullopt, QStringLiteral("/new/one.bmp"), false, false},
        {"a clock selected", ItemType::Image, ItemType::Time, QStringLiteral("/new/one.bmp"), false, false},
    };
    for (const Case& c : cases) {
        // A new panel for each case, so the chooser's recorded calls and the signal spies start
        // empty.
        auto panel = makePanel();
        files.calls.clear();
        // An empty answer is how the chooser reports a cancelled dialog.
        files.answers = {c.answer};
        ProgramItem shown = ProgramItem::withDefaults(c.shown);
        *shown.fileName() = QStringLiteral("/old/file");
        ProgramItem other = ProgramItem::withDefaults(c.selected.value_or(ItemType::Time));
        // No selection gives a null pointer; a selection of the shown type is the shown item
        // itself; any other type is a separate item.
        const ProgramItem* selected = !c.selected ? nullptr : *c.selected == c.shown ? &shown : &other;
        panel->setSelectedItem([selected] { return selected; });
        QSignalSpy chosen(panel.get(), &ItemPropertyPanel::fileChosen);
        panel->showPanel(shown);
        PictureItemControls* controls =
            c.shown == ItemType::Image ? panel->imageControls() : panel->animationControls();
        // The spy is made after showPanel, so it counts only what the Modify click causes.
        QSignalSpy refreshed(panel.get(), &ItemPropertyPanel::previewRefreshed);

        QTest::mouseClick(controls->modifyButton(), Qt::LeftButton);
        EXPECT_EQ(files.calls.size(), c.asks ? 1 : 0) << c.name;
        const QString expected = c.changes ? c.answer : QStringLiteral("/old/file");
        ASSERT_EQ(chosen.count(), c.changes ? 1 : 0) << c.name;
        if (c.changes) {
            EXPECT_EQ(chosen.first().first().toString(), c.answer) << c.name;
        }
        EXPECT_EQ(controls->pathBox()->text(), expected) << c.name;
        // Choosing a file must not refresh the preview on its own; it is only reported through
        // fileChosen.
        EXPECT_EQ(refreshed.count(), 0) << c.name;
    }
}

TEST_F(PropertyPanel, ListsKeepTheirPositionsWhenTheLanguageChanges) {
    // The panel gets English texts first, so the later switch is a real change of names.
    auto panel = makePanel();
    UiText texts(folder.path());
    texts.loadUiTexts(UiText::kEnglish);
    panel->applyTexts(texts);
    QComboBox* effect = panel->textControls()->effectList();
    QComboBox* imageBorder = panel->imageControls()->lists()[3];
    // Positions are set before the switch; they must survive the lists being refilled with the new
    // language's names.
    effect->setCurrentIndex(5);
    imageBorder->setCurrentIndex(2);
    QSignalSpy refreshed(panel.get(), &ItemPropertyPanel::previewRefreshed);

    texts.loadUiTexts(5); // German
    panel->applyTexts(texts);
    EXPECT_EQ(effect->currentIndex(), 5);
    EXPECT_EQ(effect->currentText(), texts.effectNames()[5]);
    EXPECT_EQ(imageBorder->currentText(), texts.borderNames()[2]);
    const auto labels = panel->animationControls()->findChildren<QLabel*>();
    // The animation controls have exactly one label, the path's, whose text must follow the new
    // language.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(Mnemonic::plain(labels.front()->text()), texts.lookup(QStringLiteral("path")));
    EXPECT_EQ(Mnemonic::plain(panel->imageControls()->modifyButton()->text()),
              texts.lookup(QStringLiteral("modify")));
    // Refilling the lists keeps the positions, so no new choice is reported.
    EXPECT_EQ(refreshed.count(), 0) << "new names are no new choice";
}

// A rich-text file that cannot be written stops the commit: the user is told which file and why,
// nothing of the item is stored, and the text stays in the box.
TEST_F(PropertyPanel, ARichTextFileThatCannotBeWrittenStoresNothing) {
    struct Case {
        const char* name;
        std::function<void(const QString& dataFolder)> fail;
        std::function<void(const QString& dataFolder)> restore;
        QString reason; // what the system says
    };
    // Filled by the disk-full case before it lowers the limit, so its restore can put the old
    // limit back.
    rlimit oldLimit{};
    void (*oldHandler)(int) = nullptr;
    const Case cases[] = {
        {"read-only folder",
         [](const QString& d) { QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner); },
         [](const QString& d) {
             // Write permission back, so the retry and the later removal of the folder can work.
             QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         },
         qt_error_string(EACCES)},
        // Root writes into read-only folders, but not through a plain file.
        {"the folder is a file",
         [](const QString& d) {
             // The data folder's name ends with a separator, so chopped(1) is the folder's own
             // path; it is moved aside and a plain file takes its name.
             QDir().rename(d, d.chopped(1) + QStringLiteral(".away"));
             writeTextFile(d.chopped(1), "x");
         },
         [](const QString& d) {
             QFile::remove(d.chopped(1));
             QDir().rename(d.chopped(1) + QStringLiteral(".away"), d);
         },
         qt_error_string(ENOTDIR)},
        // A file size limit fails the write as a full disk does.
        {"disk full",
         [&](const QString&) {
             // The signal is ignored so that a write past the limit returns EFBIG instead of
             // killing the test process.
             oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &oldLimit);
             rlimit limit = oldLimit;
             // 16 bytes is too small for the rich-text file, so its write fails partway through.
             limit.rlim_cur = 16;
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [&](const QString&) {
             setrlimit(RLIMIT_FSIZE, &oldLimit);
             std::signal(SIGXFSZ, oldHandler);
         },
         qt_error_string(EFBIG)},
    };
    for (const Case& c : cases) {
        // Under root the permission bits do not stop the write, so this case would not fail.
        if (QByteArrayView(c.name) == "read-only folder" && geteuid() == 0)
            continue; // permission bits do not bind root
        auto panel = makePanel();
        messages.clear();
        // Each case gets its own file name, e.g. "disk-full.rtf", so a file left by one case
        // cannot satisfy another.
        const QString name = QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".rtf");
        ProgramItem item = textItem(name);
        panel->showPanel(item);
        QTest::keyClicks(panel->textControls()->box(), QStringLiteral("keep me"));
        // ">>" changes align to 2, giving a value that must not reach the item while the commit
        // fails.
        ASSERT_TRUE(pick(panel->textControls()->alignList(), QStringLiteral(">>")));

        c.fail(settings.dataFolder);
        const bool stored = panel->commitPanel(item);
        // Restoring right after the commit, before any assertion, means an early return still
        // leaves the folder writable and the limit reset.
        c.restore(settings.dataFolder);

        EXPECT_FALSE(stored) << c.name;
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages.front().contains(settings.dataFolder + name))
            << c.name << ": " << messages.front().toStdString();
        // The system's reason must appear exactly once in the message.
        EXPECT_EQ(messages.front().count(c.reason), 1) << c.name << ": " << messages.front().toStdString();
        // Nothing of the item is stored when its text cannot be written: align stays at 0.
        EXPECT_EQ(item.textDetail()->align, 0) << c.name;
        EXPECT_EQ(panel->textControls()->box()->richText().text, QStringLiteral("keep me")) << c.name;
        // Once the folder takes it again, the same edits are stored.
        EXPECT_TRUE(panel->commitPanel(item)) << c.name;
        EXPECT_EQ(item.textDetail()->align, 2) << c.name;
        EXPECT_EQ(fileText(name).text, QStringLiteral("keep me")) << c.name;
    }
}

// The name "../outside.rtf" points one level above the data folder, at a file written there
// beforehand.
TEST_F(PropertyPanel, ANameFromElsewhereThatLeavesTheDataFolderIsNeitherReadNorWritten) {
    writeTextFile(folder.file("outside.rtf"),
                  RichTextWriter::toRtf(RichText{QStringLiteral("x"), {CharFormat()}}));
    auto panel = makePanel();
    ProgramItem item = textItem(QStringLiteral("../outside.rtf"));
    panel->showPanel(item);
    // The outside file is not read: the box starts empty although the file holds "x".
    EXPECT_TRUE(panel->textControls()->box()->richText().isEmpty());
    QTest::keyClicks(panel->textControls()->box(), QStringLiteral("y"));
    // The commit refuses the name, reports it once, and the outside file keeps its original bytes.
    EXPECT_FALSE(panel->commitPanel(item));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("../outside.rtf")))
        << messages.front().toStdString();
    EXPECT_EQ(readTextFile(folder.file("outside.rtf")),
              RichTextWriter::toRtf(RichText{QStringLiteral("x"), {CharFormat()}}));
}

} // namespace
