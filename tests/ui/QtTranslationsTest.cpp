#include "ui/look/QtTranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

// Qt's own buttons follow the editor's language and go back to English with it.
TEST(QtTranslations, QtsOwnButtonsFollowTheLanguage) {
    QtTranslations translations;
    struct Case {
        int language;
        const char* cancel;
    };
    for (const Case& c :
         {Case{5, "Abbrechen"}, Case{8, "Cancelar"}, Case{6, "キャンセル"}, Case{3, "Cancel"}}) {
        translations.use(c.language);
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QString::fromUtf8(c.cancel))
            << c.language;
    }
}
