#include "app/UiText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <gtest/gtest.h>

#include <set>
#include <utility>

// Captions of fixed-width controls, in the application font, against the room the control gives
// them. A caption that does not fit is elided on screen, so every one that may be must be listed.
namespace {

// Flat toolbar buttons are 64 pixels wide; the caption is drawn inside the button's frame.
int toolbarRoom() {
    return 64 - 2 * QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

const QStringList kToolbarKeys = {"text",   "image",     "animation",    "time",
                                  "delete", "checktime", "searchScreen", "send"};
// Labels of the item panel, 60 pixels wide. The screen parameter window's captions are measured in
// the laid-out window itself.
const QStringList kNarrowLabelKeys = {"font",  "size", "color",  "align", "yOffset",   "effect",
                                      "speed", "stay", "border", "path",  "dateDelay", "timeDelay"};

// Captions that keep their meaning only at full length: the window elides them and shows the whole
// text as a tooltip. Each entry is the language file's section and the key.
const std::set<std::pair<QString, QString>> kElidedByDesign = {
    {"German", "dateDelay"},  // "Datum halten:" and "Uhrzeit halten:": how long each is held, and
    {"German", "timeDelay"},  // the cut still shows which is which
    {"Spanish", "dateDelay"}, // "Pausa fecha:" and "Pausa hora:", likewise
    {"Spanish", "timeDelay"},
};

class CaptionFit : public ::testing::TestWithParam<int> {
protected:
    void expectFits(const QStringList& keys, int room) const {
        UiText texts(QStringLiteral(DRAVIK_SOURCE_DIR));
        texts.loadUiTexts(GetParam());
        const QString language = UiText::languageSection(GetParam());
        const QFontMetrics metrics(QApplication::font());
        for (const QString& key : keys) {
            if (kElidedByDesign.count({language, key}) != 0)
                continue;
            // Buttons hide a mnemonic's ampersand; labels here have none.
            const QString caption = texts.lookup(key).remove(u'&');
            // The window's own test: whether eliding to the room would cut anything.
            EXPECT_TRUE(metrics.elidedText(caption, Qt::ElideRight, room) == caption)
                << key.toStdString() << " \"" << caption.toStdString() << "\" is "
                << metrics.horizontalAdvance(caption) << " pixels wide, room " << room;
        }
    }
};

TEST_P(CaptionFit, ToolbarCaptionsFitTheirButtons) {
    expectFits(kToolbarKeys, toolbarRoom());
}

TEST_P(CaptionFit, PanelLabelsFitTheirWidth) {
    expectFits(kNarrowLabelKeys, 60);
}

INSTANTIATE_TEST_SUITE_P(Shipped, CaptionFit, ::testing::Range(1, UiText::kLanguageCount + 1),
                         [](const auto& info) { return UiText::languageSection(info.param).toStdString(); });

} // namespace
