#include "LookPalettes.h"
#include "WindowWalker.h"

#include "ui/panel/FormatIcons.h"
#include "ui/look/ToolIcons.h"
#include "ui/look/WindowLook.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ImageCase {
    ToolImage image;
    const char* name;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<ImageCase>& allImages() {
    static const std::vector<ImageCase> images = {
        {ToolImage::Text, "Text"},
        {ToolImage::Image, "Image"},
        {ToolImage::Animation, "Animation"},
        {ToolImage::Time, "Time"},
        {ToolImage::Delete, "Delete"},
        {ToolImage::CheckTime, "CheckTime"},
        {ToolImage::SearchScreen, "SearchScreen"},
        {ToolImage::Send, "Send"},
        {ToolImage::Spare, "Spare"},
    };
    return images;
}

QImage imageAt(ToolImage image, qreal devicePixelRatio) {
    return ToolIcons::icon(image)
        .pixmap(QSize(16, 16), devicePixelRatio)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Pixels whose colour, drawn over `background`, is far enough from it to be seen.
int visiblePixels(const QImage& image, const QColor& background) {
    QImage over(image.size(), QImage::Format_ARGB32);
    over.fill(background);
    QPainter(&over).drawImage(0, 0, image);
    int visible = 0;
    for (int y = 0; y < over.height(); ++y) {
        for (int x = 0; x < over.width(); ++x) {
            const QColor c = over.pixelColor(x, y);
            const int distance = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                                 qAbs(c.blue() - background.blue());
            if (distance >= 96)
                ++visible;
        }
    }
    return visible;
}

// Pixels by opacity: clear ones let the background through; partly clear ones are edges that fell
// between two pixels, and blur.
struct Opacity {
    int clear = 0;
    int partial = 0;
};

Opacity opacity(const QImage& image) {
    Opacity o;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            o.clear += alpha == 0 ? 1 : 0;
            o.partial += alpha != 0 && alpha != 255 ? 1 : 0;
        }
    return o;
}

class ToolIcon : public ::testing::TestWithParam<ImageCase> {};

// The toolbar is light grey-blue and the tree white: each image must show on both, in 16 pixels,
// and stay sharp there and on a high-dpi screen, where a scaled-up 16-pixel image would blur.
TEST_P(ToolIcon, ShowsSharplyOnToolbarAndTree) {
    const QImage normal = imageAt(GetParam().image, 1.0);
    ASSERT_EQ(normal.width(), 16);
    ASSERT_EQ(normal.height(), 16);
    EXPECT_GE(visiblePixels(normal, QColor(188, 197, 230)), 24) << "barely visible on the toolbar";
    EXPECT_GE(visiblePixels(normal, Qt::white), 24) << "barely visible in the tree";
    EXPECT_GT(opacity(normal).clear, 0) << "the background was painted";
    EXPECT_EQ(opacity(normal).partial, 0);

    const QImage doubled = imageAt(GetParam().image, 2.0);
    ASSERT_EQ(doubled.width(), 32) << "no image drawn for high-dpi screens";
    ASSERT_EQ(doubled.height(), 32);
    EXPECT_EQ(opacity(doubled).partial, 0);
}

INSTANTIATE_TEST_SUITE_P(Every, ToolIcon, ::testing::ValuesIn(allImages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Two slots showing one picture would leave a button or tree node that cannot be told apart.
TEST(ToolIcons, NoTwoImagesAreAlike) {
    const auto& images = allImages();
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_FALSE(imageAt(images[a].image, 1.0) == imageAt(images[b].image, 1.0))
                << images[a].name << " and " << images[b].name;
}

TEST(ToolIcons, ValueOutsideTheListGivesNoImage) {
    EXPECT_TRUE(ToolIcons::icon(static_cast<ToolImage>(9)).isNull());
    EXPECT_TRUE(ToolIcons::icon(static_cast<ToolImage>(-1)).isNull());
}

// Drawn icons take the palette's text colour when they are shown: the same icon, kept by a
// toolbar from before a change to a dark theme, reads on the toolbar and in the tree under both.
TEST(PaletteIcons, FollowThePaletteAndReadOnToolbarAndTree) {
    std::vector<std::pair<std::string, QIcon>> icons;
    for (const ImageCase& c : allImages())
        icons.emplace_back(c.name, ToolIcons::icon(c.image));
    icons.emplace_back("Bold", FormatIcons::icon(FormatIcons::Kind::Bold));
    icons.emplace_back("Italic", FormatIcons::icon(FormatIcons::Kind::Italic));
    icons.emplace_back("Underline", FormatIcons::icon(FormatIcons::Kind::Underline));

    std::vector<QImage> underLight;
    for (const QPalette& palette : {QApplication::style()->standardPalette(), darkPalette()}) {
        ScopedLook look(palette, QApplication::font());
        const QColor toolbar = WindowLook::background(palette);
        const QColor tree = palette.color(QPalette::Base);
        const bool dark = WindowLook::isDark(palette);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const QPixmap pixmap = icons[i].second.pixmap(QSize(16, 16), 1.0);
            EXPECT_TRUE(WindowWalker::iconReadable(pixmap, toolbar))
                << icons[i].first << (dark ? " dark" : " light");
            EXPECT_TRUE(WindowWalker::iconReadable(pixmap, tree))
                << icons[i].first << (dark ? " dark" : " light");
            if (!dark) {
                underLight.push_back(pixmap.toImage());
            } else {
                EXPECT_NE(pixmap.toImage(), underLight[i]) << icons[i].first << " kept its light look";
            }
        }
    }
}

} // namespace
