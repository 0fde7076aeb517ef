#include "PanelFixture.h"

#include "app/UiText.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/look/Mnemonic.h"
#include "ui/panel/TextItemControls.h"
#include "ui/look/WindowLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

// Every caption and list entry of the item panel, measured in the laid-out panel. (The toolbar
// and the screen window grow with their captions too; their own tests measure them.)
namespace {

// The caption as a label or button shows it: the mnemonic's mark is no character.
QString shownText(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out.append(caption[i]);
    }
    return out;
}

QRect placeIn(const QWidget* w, const QWidget* panel) {
    return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
}

// What of `w` is cut at its size, measured with its own font: empty when it shows all of it.
std::string cutOf(QWidget* w, const QWidget* fontList) {
    const QFontMetrics metrics = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = shownText(label->text());
        if (metrics.horizontalAdvance(text) > label->contentsRect().width())
            return "label \"" + text.toStdString() + "\"";
    } else if (auto* list = qobject_cast<QComboBox*>(w); list != nullptr && list != fontList) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        // The entry is drawn a pixel inside the edit field on either side.
        const int room =
            list->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                .width() -
            2;
        for (int i = 0; i < list->count(); ++i) {
            if (metrics.horizontalAdvance(list->itemText(i)) > room)
                return "entry \"" + list->itemText(i).toStdString() + "\" of " +
                       list->accessibleName().toStdString();
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w);
               button != nullptr && !button->text().isEmpty()) {
        if (button->width() < button->sizeHint().width())
            return "button \"" + button->text().toStdString() + "\"";
    }
    // The format toggles show an icon the size of the font; nothing else is lower than it needs.
    if (!qobject_cast<QToolButton*>(w) && w->height() < w->minimumSizeHint().height())
        return "height of " + w->accessibleName().toStdString();
    return {};
}

// The item panel in every language at the desktop's usual font sizes: no caption or list entry is
// cut, no two controls overlap, and in Arabic each caption stands right of its control.
class PanelFit : public PanelTest, public ::testing::WithParamInterface<int> {
protected:
    PanelFit() : font_(QApplication::font()) {
        QFont font = font_;
        font.setPointSize(GetParam());
        QApplication::setFont(font);
    }
    ~PanelFit() override { QApplication::setFont(font_); }

private:
    QFont font_;
};

TEST_P(PanelFit, NothingIsCutOrOverlappedInAnyLanguage) {
    auto panel = makePanel();
    const QWidget* fontList = panel->textControls()->fontList();
    for (int language = 1; language <= UiText::kLanguageCount; ++language) {
        UiText texts(folder.path());
        texts.loadUiTexts(language);
        panel->setLayoutDirection(WindowLook::directionOf(language));
        panel->applyTexts(texts);
        const std::string where = UiText::languageSection(language).toStdString() + " at " +
                                  std::to_string(GetParam()) + " pt, type ";
        for (const ItemType type : {ItemType::Text, ItemType::Image, ItemType::Animation, ItemType::Time}) {
            ProgramItem item = textItem(QStringLiteral("fit.rtf"));
            if (type != ItemType::Text)
                item = ProgramItem::withDefaults(type);
            panel->showPanel(item);
            QApplication::sendPostedEvents();
            // The tightest the window can make it.
            panel->resize(panel->minimumSizeHint());
            QApplication::sendPostedEvents();
            const std::string at = where + std::to_string(static_cast<int>(type)) + ": ";

            QList<QWidget*> shown;
            for (QWidget* w : panel->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) ||
                                     qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                     qobject_cast<QTextEdit*>(w);
                if (control && w->isVisibleTo(panel.get()) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                    !qobject_cast<QTextEdit*>(w->parentWidget()->parentWidget()))
                    shown.append(w);
            }
            for (QWidget* w : shown) {
                const std::string cut = cutOf(w, fontList);
                EXPECT_TRUE(cut.empty()) << at << cut;
                EXPECT_TRUE(panel->rect().contains(placeIn(w, panel.get())))
                    << at << w->accessibleName().toStdString() << " leaves the panel";
                auto* label = qobject_cast<QLabel*>(w);
                if (label != nullptr && label->buddy() != nullptr &&
                    qobject_cast<QComboBox*>(label->buddy()) && panel->layoutDirection() == Qt::RightToLeft) {
                    EXPECT_GT(placeIn(label, panel.get()).left(), placeIn(label->buddy(), panel.get()).left())
                        << at << "mirrored " << label->accessibleName().toStdString();
                }
            }
            for (int i = 0; i < shown.size(); ++i) {
                for (int j = i + 1; j < shown.size(); ++j) {
                    EXPECT_FALSE(placeIn(shown[i], panel.get()).intersects(placeIn(shown[j], panel.get())))
                        << at << shown[i]->accessibleName().toStdString() << " overlaps "
                        << shown[j]->accessibleName().toStdString();
                }
            }
            panel->hidePanel(item);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Points, PanelFit, ::testing::Values(9, 11, 14),
                         [](const auto& info) { return std::to_string(info.param) + "pt"; });

} // namespace
