// Text sits within the sign's rows in every installed face and size: where the y offset's row
// keeps the ink inside, nothing moves; where a face's metrics would push it out, the ink is
// centred. The card and the preview agree.
#include "text/FontCache.h"
#include "text/FontFamilies.h"
#include "text/PreviewRenderer.h"
#include "text/StyledText.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Rows [top, bottom) holding a lit pixel; nothing for a black picture.
struct Span {
    int top = 0;
    int bottom = 0;
    int height() const { return bottom - top; }
};

std::optional<Span> litRows(const QImage& image) {
    std::optional<Span> span;
    for (int y = 0; y < image.height(); ++y) {
        if (samples::litColumns(image, y).empty())
            continue;
        if (!span)
            span = Span{y, y + 1};
        span->bottom = y + 1;
    }
    return span;
}

// Families fontconfig has for Chinese, Japanese or Korean.
QStringList cjkFamilies() {
    QStringList out;
    for (const char* lang : {"zh", "ja", "ko"}) {
        std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
        std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> langs(FcLangSetCreate(), &FcLangSetDestroy);
        FcLangSetAdd(langs.get(), reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddLangSet(pattern.get(), FC_LANG, langs.get());
        std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
            FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
        std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
            FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
                out << QString::fromUtf8(reinterpret_cast<const char*>(name));
        }
    }
    return sortedFamilies(out);
}

struct Face {
    QString family;
    QString text;
    int arabic = 0;
};

// The faces the package's fonts install, each with a sign's kind of text in its script.
std::vector<Face> faces() {
    const QString latin = QStringLiteral("Ég Open 9-17");
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645");
    std::vector<Face> out;
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans",
                               "DejaVu Serif", "DejaVu Sans Mono", "Noto Sans", "Noto Serif"})
        out.push_back({QLatin1String(family), latin, 0});
    for (const char* family : {"Noto Sans Arabic", "Noto Naskh Arabic"}) {
        out.push_back({QLatin1String(family), arabic, 1});
        out.push_back({QLatin1String(family), latin, 0});
    }
    for (const QString& family : cjkFamilies())
        out.push_back({family, QStringLiteral("\u4F60\u597D\u4E16\u754C Ag"), 0});
    return out;
}

class VerticalPlacementTest : public ::testing::Test {
protected:
    QImage card(const RichText& text, const TextAttributes& attributes, QSize screen) {
        const auto width = static_cast<int>(renderer.measureText(text, attributes, screen.width()));
        return renderer.renderText(text, attributes, screen, width)->toImage().copy(QRect(QPoint(), screen));
    }

    FontCache fonts;
    TextRenderer renderer{fonts};
    PreviewRenderer preview{fonts};
};

int litPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += static_cast<int>(samples::litColumns(image, y).size());
    return n;
}

TEST_F(VerticalPlacementTest, InkStaysWithinTheRowsInEveryFaceAndSize) {
    const QStringList installed = fontFamilies();
    constexpr int kTall = 64;
    int centred = 0;
    for (const Face& face : faces()) {
        if (!installed.contains(face.family)) {
            ADD_FAILURE() << face.family.toStdString() << " is not installed";
            continue;
        }
        for (int points = 9; points <= 16; ++points) {
            const RichText text = samples::text(face.text, samples::format(face.family, points * 20));
            TextAttributes attributes;
            attributes.arabic = face.arabic;
            // The ink with the cell tops on row 0, as the y offset puts them.
            const std::optional<TextStrip::Rows> ink = StyledText::inkRows(text, fonts, face.arabic != 0);
            ASSERT_TRUE(ink);
            const int height = ink->bottom - ink->top;
            // A screen of many rows shows all of the ink, where the offset puts it if it can.
            const QImage tall = card(text, attributes, QSize(320, kTall));
            const std::optional<Span> tallInk = litRows(tall);
            ASSERT_TRUE(tallInk);
            ASSERT_EQ(tallInk->height(), height);
            if (ink->top >= 0) {
                ASSERT_EQ(tallInk->top, ink->top);
            }
            for (const int rows : {12, 14, 16}) {
                SCOPED_TRACE(QStringLiteral("%1, %2 points, %3 rows")
                                 .arg(face.family)
                                 .arg(points)
                                 .arg(rows)
                                 .toStdString());
                const QSize screen(320, rows);
                const QImage shown = card(text, attributes, screen);
                EXPECT_EQ(preview.renderPreview(text, attributes, screen), shown);
                if (ink->top >= 0 && ink->bottom <= rows) {
                    // Already on the screen: the very pixels the offset's row gives.
                    EXPECT_EQ(shown, tall.copy(0, 0, 320, rows));
                    continue;
                }
                ++centred;
                // Moved whole, never redrawn otherwise: the ink centred, the odd row below.
                const int top = (rows - height) / 2;
                EXPECT_EQ(shown, samples::shifted(tall, top - tallInk->top).copy(0, 0, 320, rows));
                if (height <= rows) {
                    EXPECT_EQ(litPixels(shown), litPixels(tall)); // nothing cut
                    EXPECT_EQ(litRows(shown)->top, top);
                }
            }
        }
    }
    // The faces of the issue sat too low at these sizes.
    EXPECT_GT(centred, 0);
}

// The y offset still moves a centred text by its rows, so a person can lift it or lower it.
TEST_F(VerticalPlacementTest, TheOffsetMovesCentredInkRowByRow) {
    const RichText text = samples::text(QStringLiteral("\u0645\u0631\u062D\u0628\u0627"),
                                        samples::format(QStringLiteral("Noto Sans Arabic"), 240));
    TextAttributes attributes;
    attributes.arabic = 1;
    const QSize screen(64, 16);
    const std::optional<Span> centred = litRows(card(text, attributes, screen));
    ASSERT_TRUE(centred);
    for (const int shift : {-2, -1, 1, 2}) {
        attributes.yOffset = 9 + shift;
        const std::optional<Span> moved = litRows(card(text, attributes, screen));
        ASSERT_TRUE(moved) << shift;
        EXPECT_EQ(moved->top, std::max(0, centred->top + shift)) << shift;
        EXPECT_EQ(moved->bottom, std::min(16, centred->bottom + shift)) << shift;
    }
}

} // namespace
