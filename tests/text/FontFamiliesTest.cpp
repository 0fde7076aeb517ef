#include "text/FontFamilies.h"
#include "text/FontMatcher.h"

#include <gtest/gtest.h>

namespace {

TEST(FontFamilies, SortedWithoutRegardToCaseEachNameOnce) {
    struct Case {
        const char* name;
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {"case does not order",
         {"noto Sans", "DejaVu Serif", "Noto Mono", "dejaVu Sans"},
         {"dejaVu Sans", "DejaVu Serif", "Noto Mono", "noto Sans"}},
        {"a face listed once per style", {"B", "A", "B", "B", "A"}, {"A", "B"}},
        // Two spellings are two names; they stay side by side in a fixed order.
        {"spellings kept", {"arial", "Arial", "arial"}, {"Arial", "arial"}},
        {"nothing installed", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortedFamilies(c.in), c.out) << c.name;
}

// What a person can pick is a family the text renderer finds as itself, never a stand-in.
TEST(FontFamilies, EveryListedFamilyIsOneTheRendererMatches) {
    const QStringList families = fontFamilies();
    ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans Mono")));
    EXPECT_EQ(sortedFamilies(families), families);
    for (const QString& family : families)
        EXPECT_TRUE(FontMatcher::matchFamily(family, false, false, 16).has_value()) << family.toStdString();
}

} // namespace
