// Every word the windows show or give to screen readers is in the chosen language, and follows a
// change of language at once.
#include "ExampleViews.h"
#include "WindowWalker.h"

#include "app/UiText.h"
#include "text/FontFamilies.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/TextItemControls.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int kGerman = 5;
constexpr int kJapanese = 6;
constexpr int kSpanish = 8;

// The texts of each view in English, by view.
using TextsByView = std::map<QString, QSet<QString>>;

TextsByView englishTexts() {
    TextsByView out;
    ExampleFolder folder(UiText::kEnglish);
    auto window = folder.open();
    forEveryView(*window, [&](const QString& view, const QWidget& shown) {
        for (const auto& t : WindowWalker::shownTexts(&shown))
            out[view].insert(t.text);
    });
    return out;
}

// What may read the same as in English: the languages' own names, the program's name, the font
// faces, and the card's fixed labels (ports, colour modes, OE and driver chip entries, the battery
// entries the saved set-ups store as text).
bool properOrFixed(const QString& text) {
    static const QSet<QString> names = [] {
        QSet<QString> s{QStringLiteral("Dravik"),  QStringLiteral("English"),  QStringLiteral("Deutsch"),
                        QStringLiteral("Español"), QStringLiteral("简体中文"), QStringLiteral("繁體中文"),
                        QStringLiteral("العربية"), QStringLiteral("日本語"),   QStringLiteral("한국어")};
        for (const QString& face : fontFamilies())
            s.insert(face);
        return s;
    }();
    if (names.contains(text))
        return true;
    static const QRegularExpression fixed(QStringLiteral(
        R"((?<![A-Za-z])(Dravik|V\d+(\.\d+)*|AUTO|COM\d+|USB|R``|RG`|RGB|OE|Low|Hign|Hide|Show|LED)(?![A-Za-z])|#[0-9a-fA-F]{6})"));
    // The marks that keep a fixed label from mirroring are no words either.
    static const QRegularExpression marks(
        QStringLiteral(R"([\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}])"));
    QString rest = text;
    rest.remove(marks).remove(fixed);
    // Numbers, sizes such as "16*64" and symbols such as "<<" hold no words.
    return std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
}

// Words that German and Spanish spell as English does.
bool sameWordInLanguage(int language, const QString& text) {
    static const std::map<int, QSet<QString>> same = {
        {kGerman,
         {QStringLiteral("Text"), QStringLiteral("Animation"), QStringLiteral("System"),
          QStringLiteral("Port"), QStringLiteral("Laser"), QStringLiteral("Cyan")}},
        {kSpanish, {QStringLiteral("Color"), QStringLiteral("Color:")}},
    };
    const auto it = same.find(language);
    return it != same.end() && it->second.contains(text);
}

class WordsInLanguage : public ::testing::TestWithParam<int> {};

TEST_P(WordsInLanguage, NoWindowShowsAnEnglishText) {
    static const TextsByView english = englishTexts();
    ExampleFolder folder(GetParam());
    auto window = folder.open();
    int views = 0;
    forEveryView(*window, [&](const QString& view, const QWidget& shown) {
        ++views;
        const auto it = english.find(view);
        ASSERT_NE(it, english.end()) << view.toStdString();
        QStringList left;
        for (const auto& t : WindowWalker::shownTexts(&shown))
            if (it->second.contains(t.text) && !properOrFixed(t.text) &&
                !sameWordInLanguage(GetParam(), t.text))
                left << QStringLiteral("%1: '%2'").arg(t.where, t.text);
        left.removeDuplicates();
        EXPECT_TRUE(left.isEmpty()) << view.toStdString() << " still in English:\n  "
                                    << left.join(QStringLiteral("\n  ")).toStdString();
    });
    EXPECT_EQ(views, 6) << "four panels, the all-pages window and the screen window";
}

// Every language but English.
INSTANTIATE_TEST_SUITE_P(Seven, WordsInLanguage, ::testing::Values(1, 2, 4, 5, 6, 7, 8),
                         [](const auto& info) { return "Language" + std::to_string(info.param); });

TEST(WordsInLanguage, ALanguageChangeRenamesTheControlsAtOnce) {
    ExampleFolder folder(UiText::kEnglish);
    auto window = folder.open();
    UiText japanese(QStringLiteral(DRAVIK_SOURCE_DIR));
    japanese.loadUiTexts(kJapanese);
    auto* text = window->findChild<TextItemControls*>();
    auto* preview = window->findChild<PreviewPicture*>();
    auto* image = window->findChildren<PictureItemControls*>().value(0);
    ASSERT_TRUE(text != nullptr && preview != nullptr && image != nullptr);
    EXPECT_EQ(text->fontList()->accessibleName(), QStringLiteral("Font"));

    window->languageAction(kJapanese)->trigger();

    const auto is = [&japanese](const QString& key) { return japanese.lookup(key); };
    EXPECT_EQ(text->fontList()->accessibleName(), QStringLiteral("フォント"))
        << "the caption without its colon";
    EXPECT_EQ(text->borderColorList()->accessibleName(), is(QStringLiteral("borderColorList")));
    EXPECT_EQ(text->boldButton()->accessibleName(), is(QStringLiteral("bold")));
    EXPECT_EQ(text->boldButton()->toolTip(), is(QStringLiteral("bold")));
    EXPECT_EQ(text->arabicBox()->accessibleName(), is(QStringLiteral("rightToLeft")));
    EXPECT_EQ(image->modifyButton()->accessibleName(), QStringLiteral("参照")) << "Browse, without the dots";
    EXPECT_EQ(preview->accessibleName(), is(QStringLiteral("preview")));
    EXPECT_TRUE(preview->toolTip().contains(QStringLiteral("倍"))) << preview->toolTip().toStdString();
    EXPECT_EQ(treeOf(*window)->accessibleName(), is(QStringLiteral("programList")));
    EXPECT_EQ(window->findChild<ItemPropertyPanel*>()->accessibleName(),
              is(QStringLiteral("itemProperties")));
    EXPECT_EQ(window->languageAction(UiText::kAuto)->text(), is(QStringLiteral("languageAuto")));
}

} // namespace
