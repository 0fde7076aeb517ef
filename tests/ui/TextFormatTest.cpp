// The text item's format controls against a text of mixed formats: each control changes only its
// own property of each selected character, and the controls show the format at the caret or of
// the selection. An unavailable face shows the face drawn in its place.
#include "PanelFixture.h"

#include "ui/panel/ColorButton.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"

#include <QAccessible>
#include <QComboBox>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <functional>

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kSerif = QStringLiteral("DejaVu Serif");
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0xFF0000;

CharFormat look(const QString& face, int twips, std::uint32_t color, bool bold, bool italic, bool underline) {
    CharFormat f;
    f.faceName = face;
    f.heightTwips = twips;
    f.color = color;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

// "Hello World sign": "World" bold, green and 14 points, "sign" italic, underlined, green and in
// another face; the rest plain, red, 10 points.
RichText mixedText() {
    const CharFormat plain = look(kSans, 200, kRed, false, false, false);
    const CharFormat world = look(kSans, 280, kGreen, true, false, false);
    const CharFormat sign = look(kMono, 200, kGreen, false, true, true);
    RichText t;
    auto add = [&](const char* s, const CharFormat& f) {
        t.text += QString::fromLatin1(s);
        t.formats.insert(t.formats.end(), std::strlen(s), f);
    };
    add("Hello ", plain);
    add("World", world);
    add(" ", plain);
    add("sign", sign);
    return t;
}

// From `from` to `to`; a caret at `from` when they are equal.
void select(RichTextBox* box, int from, int to) {
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// The family fontconfig itself puts in place of `face` (what fc-match answers).
QString fontconfigMatch(const QString& face) {
    FcPattern* pattern = FcPatternCreate();
    if (!face.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcChar8* family = nullptr;
    QString out;
    if (found != nullptr && FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch)
        out = QString::fromUtf8(reinterpret_cast<const char*>(family));
    if (found != nullptr)
        FcPatternDestroy(found);
    FcPatternDestroy(pattern);
    return out;
}

class TextFormat : public PanelTest {
protected:
    void SetUp() override {
        panel = makePanel();
        text = panel->textControls();
        panel->showPanel(item);
        text->box()->setRichText(mixedText());
    }

    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    std::unique_ptr<ItemPropertyPanel> panel;
    TextItemControls* text = nullptr;
};

// Each control on the whole mixed text: per character only the touched property differs.
TEST_F(TextFormat, EachControlChangesOnlyItsOwnPropertyOfEachSelectedCharacter) {
    struct Case {
        const char* name;
        std::function<void(TextItemControls&)> use;
        std::function<void(CharFormat&)> expect; // the character before, changed as expected
    };
    const Case cases[] = {
        {"face", [](TextItemControls& t) { ASSERT_TRUE(pick(t.fontList(), kSerif)); },
         [](CharFormat& f) { f.faceName = kSerif; }},
        {"size", [](TextItemControls& t) { ASSERT_TRUE(pick(t.sizeList(), QStringLiteral("12"))); },
         [](CharFormat& f) { f.heightTwips = 240; }},
        {"colour",
         [](TextItemControls& t) {
             t.colorButton()->setPicker([](const QColor&, QWidget*) { return QColor(0, 0, 255); });
             QTest::mouseClick(t.colorButton(), Qt::LeftButton);
         },
         [](CharFormat& f) { f.color = kBlue; }},
        // Not every character has it: all get it.
        {"bold", [](TextItemControls& t) { QTest::mouseClick(t.boldButton(), Qt::LeftButton); },
         [](CharFormat& f) { f.bold = true; }},
        {"italic", [](TextItemControls& t) { QTest::mouseClick(t.italicButton(), Qt::LeftButton); },
         [](CharFormat& f) { f.italic = true; }},
        {"underline", [](TextItemControls& t) { QTest::mouseClick(t.underlineButton(), Qt::LeftButton); },
         [](CharFormat& f) { f.underline = true; }},
    };
    for (const Case& c : cases) {
        text->box()->setRichText(mixedText());
        text->box()->selectAll();
        const RichText before = text->box()->richText();
        c.use(*text);
        const RichText after = text->box()->richText();
        ASSERT_EQ(after.text, before.text) << c.name;
        for (std::size_t i = 0; i < before.formats.size(); ++i) {
            CharFormat expected = before.formats[i];
            c.expect(expected);
            EXPECT_EQ(after.formats[i], expected)
                << c.name << " at " << i << " ('" << before.text.at(static_cast<qsizetype>(i)).toLatin1()
                << "')";
        }
    }
}

// The controls show the caret's format, or for a selection what all its characters share.
TEST_F(TextFormat, ControlsShowTheFormatAtTheCaretOrOfTheSelection) {
    struct Case {
        const char* name;
        int from;
        int to;
        bool bold;
        bool italic;
        bool underline;
        QColor color; // of the caret, or of the first selected character
        QString size; // empty: no entry, the selection mixes sizes
        QString face;
    };
    const QColor red(255, 0, 0), green(0, 255, 0);
    const Case cases[] = {
        {"caret in Hello", 3, 3, false, false, false, red, "10", kSans},
        {"caret in World", 8, 8, true, false, false, green, "14", kSans},
        {"caret in sign", 14, 14, false, true, true, green, "10", kMono},
        {"World selected", 6, 11, true, false, false, green, "14", kSans},
        {"sign selected backwards", 16, 12, false, true, true, green, "10", kMono},
        {"World and sign", 6, 16, false, false, false, green, "", ""},
        {"all", 0, 16, false, false, false, red, "", ""},
    };
    for (const Case& c : cases) {
        select(text->box(), c.from, c.to);
        EXPECT_EQ(text->boldButton()->isChecked(), c.bold) << c.name;
        EXPECT_EQ(text->italicButton()->isChecked(), c.italic) << c.name;
        EXPECT_EQ(text->underlineButton()->isChecked(), c.underline) << c.name;
        EXPECT_EQ(text->colorButton()->color(), c.color) << c.name;
        EXPECT_EQ(text->sizeList()->currentText(), c.size) << c.name;
        EXPECT_EQ(text->fontList()->currentText(), c.face) << c.name;
        // A screen reader hears the same state.
        QAccessibleInterface* bold = QAccessible::queryAccessibleInterface(text->boldButton());
        ASSERT_NE(bold, nullptr);
        EXPECT_TRUE(bold->state().checkable) << c.name;
        EXPECT_EQ(static_cast<bool>(bold->state().checked), c.bold) << c.name;
    }
}

// A toggle on a selection that has it everywhere takes it off, and only there.
TEST_F(TextFormat, ATogglePressedOnASelectionThatHasItTakesItOff) {
    select(text->box(), 6, 11);
    ASSERT_TRUE(text->boldButton()->isChecked());
    QTest::mouseClick(text->boldButton(), Qt::LeftButton);
    EXPECT_FALSE(text->boldButton()->isChecked());
    const RichText after = text->box()->richText();
    RichText expected = mixedText();
    for (int i = 6; i < 11; ++i)
        expected.formats[static_cast<std::size_t>(i)].bold = false;
    EXPECT_EQ(after.formats, expected.formats);
    EXPECT_FALSE(panel->boldOn());
}

// With nothing selected the change goes to the word at the caret and to what is typed next.
TEST_F(TextFormat, WithNothingSelectedWhatIsTypedNextTakesTheChange) {
    select(text->box(), 16, 16);
    QTest::mouseClick(text->boldButton(), Qt::LeftButton);
    QTest::keyClicks(text->box(), QStringLiteral("s"));
    const RichText after = text->box()->richText();
    ASSERT_EQ(after.text, QStringLiteral("Hello World signs"));
    CharFormat expected = mixedText().formats.back();
    expected.bold = true;
    EXPECT_EQ(after.formats.back(), expected) << "the typed letter: the word's format, bold";
    EXPECT_TRUE(after.formats[12].bold) << "the word at the caret";
    EXPECT_FALSE(after.formats[11].bold) << "the space before it kept its own";
    EXPECT_TRUE(text->boldButton()->isChecked());
}

// The controls follow the caret, but a new item types with the last choice, not with what the
// caret of the item shown before had.
TEST_F(TextFormat, ANewItemTypesWithTheLastChoiceNotThePreviousCaretsFormat) {
    settings.color = kRed;
    settings.size = 3;           // 12 points
    select(text->box(), 16, 16); // after "sign": green, italic, underlined
    ASSERT_TRUE(panel->commitPanel(item));
    ProgramItem next = textItem(QStringLiteral("next.rtf"));
    panel->showPanel(next);
    QTest::keyClicks(text->box(), QStringLiteral("x"));
    const CharFormat typed = text->box()->richText().formats.front();
    EXPECT_EQ(typed.color, kRed);
    EXPECT_EQ(typed.heightTwips, 240);
    EXPECT_FALSE(typed.italic || typed.underline || typed.bold);
    EXPECT_FALSE(text->italicButton()->isChecked());
    EXPECT_EQ(text->colorButton()->color(), QColor(255, 0, 0));
}

using Face = PanelTest;

// An empty face or one not installed shows the face fontconfig draws in its place, never a blank
// list or an arbitrary entry (an empty name once picked a symbol font). What is typed keeps the
// configured name, which the renderer draws in the same stand-in; an empty name is no face, so
// it takes the stand-in's.
TEST_F(Face, AFaceThatIsNotThereShowsTheOneDrawnInItsPlace) {
    struct Case {
        const char* name;
        QString configured;
    };
    const Case cases[] = {
        {"not installed", QStringLiteral("Dravik No Such Face")},
        {"a stand-in the configuration names", QStringLiteral("Arial")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        settings.font = c.configured;
        auto panel = makePanel();
        const QString expected = fontconfigMatch(c.configured);
        ASSERT_FALSE(expected.isEmpty()) << c.name;
        EXPECT_EQ(panel->textControls()->fontList()->currentText(), expected) << c.name;
        ProgramItem item = textItem(QStringLiteral("t.rtf"));
        panel->showPanel(item);
        QTest::keyClicks(panel->textControls()->box(), QStringLiteral("Hello"));
        const RichText typed = panel->textControls()->box()->richText();
        EXPECT_EQ(typed.formats.front().faceName, c.configured.isEmpty() ? expected : c.configured) << c.name;
        EXPECT_EQ(panel->textControls()->fontList()->currentText(), expected) << c.name << ", after typing";
    }
}

} // namespace
