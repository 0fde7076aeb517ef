// The screen set-up window's shape: where its controls stand at the default font, that nothing is
// cut or overlaps at larger fonts in any language, its mirror image in Arabic, its place over the
// editor, its colours, and the status panes both windows share.
#include "ScreenDialogFixture.h"

#include "app/UiText.h"
#include "ui/screen/ScreenChoicePanel.h"
#include "ui/window/StatusLine.h"
#include "ui/window/StatusPane.h"
#include "ui/look/WindowLook.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using Field = ScreenChoicePanel::Field;

namespace {

// How far a control may stand from the classic window's place: Qt's controls are a few pixels
// taller, and "Read params" and "Send params" need 82 pixels where the classic window gave 80.
constexpr int kFewPixels = 6;

// The application's font size and direction for one test.
class AppLook {
public:
    explicit AppLook(int points, Qt::LayoutDirection direction = Qt::LeftToRight)
        : font_(QApplication::font()) {
        QFont font = font_;
        if (points > 0)
            font.setPointSize(points);
        QApplication::setFont(font);
        QApplication::setLayoutDirection(direction);
    }
    ~AppLook() {
        QApplication::setFont(font_);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    AppLook(const AppLook&) = delete;
    AppLook& operator=(const AppLook&) = delete;

private:
    QFont font_;
};

QRect inWindow(const QWidget* widget, const QWidget* window) {
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// The layouts take new captions and fonts when the events run.
void settle(QWidget* window) {
    QCoreApplication::processEvents();
    window->layout()->activate();
    QCoreApplication::processEvents();
}

QString shownCaption(const QString& text) {
    return QString(text).remove(u'&');
}

} // namespace

TEST(ScreenWindowLayout, AtTheDefaultFontControlsStandWhereTheClassicWindowHasThem) {
    ScreenDialogFixture f(englishIni());
    const ScreenParaDialog& d = *f.dialog;
    struct Place {
        std::string name;
        const QWidget* widget;
        // Left, top, right and bottom as the classic window gives them; right and bottom are the
        // first pixels outside.
        int left, top, right, bottom;
    };
    std::vector<Place> places = {
        {"saved set-ups", d.savedList(), 10, 10, 490, 290},
        {"access code", d.codeLabel(), 10, 300, 90, 320},
        {"code box", d.codeBox(), 100, 302, 150, 318},
    };
    for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field) {
        const int top = 20 + field * 30;
        places.push_back(
            {"label " + std::to_string(field), d.choices()->label(field), 510, top, 570, top + 20});
        places.push_back(
            {"list " + std::to_string(field), d.choices()->list(field), 580, top, 700, top + 20});
    }
    for (int b = 0; b < ScreenParaDialog::kButtonCount; ++b) {
        const int left = 160 + b * 90;
        places.push_back({"button " + std::to_string(b), d.button(static_cast<ScreenParaDialog::Button>(b)),
                          left, 300, left + 80, 320});
    }
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const QRect at = inWindow(p.widget, &d);
        EXPECT_NEAR(at.left(), p.left, kFewPixels);
        EXPECT_NEAR(at.right() + 1, p.right, kFewPixels);
        EXPECT_NEAR(at.top(), p.top, kFewPixels);
        // A row's control may be a few pixels taller than the classic one; it stays in its row.
        EXPECT_GE(at.bottom() + 1, p.bottom - kFewPixels);
        EXPECT_LE(at.bottom() + 1, std::max(p.bottom + kFewPixels, p.top + 30));
    }
    // The status panes fill the window's width in the classic shares; the classic widths count
    // the window's frame, which a client area lacks.
    EXPECT_NEAR(d.statusPane()->width(), ScreenParaDialog::kStatusPaneWidth, 8);
    EXPECT_NEAR(d.summaryPane()->width(), ScreenParaDialog::kSummaryPaneWidth, 8);
    EXPECT_EQ(inWindow(d.summaryPane(), &d).right() + 1 + 0, d.width());
}

// Every caption, button, list entry and heading whole at 9, 11 and 14 points in the eight
// languages, before and after the access code swaps in the host address; nothing overlaps.
TEST(ScreenWindowLayout, NothingIsCutOrOverlapsAtAnyFontInAnyLanguage) {
    for (const int points : {9, 11, 14}) {
        for (int language = 1; language <= UiText::kLanguageCount; ++language) {
            SCOPED_TRACE(UiText::languageSection(language).toStdString() + " " + std::to_string(points) +
                         "pt");
            AppLook look(points);
            ScreenDialogFixture f(QStringLiteral("[App]\nlanguage=%1\n").arg(language));
            ScreenParaDialog& d = *f.dialog;
            for (const bool unlocked : {false, true}) {
                if (unlocked)
                    f.type(QStringLiteral("888"));
                settle(&d);
                SCOPED_TRACE(unlocked ? "unlocked" : "locked");
                std::vector<std::pair<QString, QRect>> taken;
                const auto take = [&](const QWidget* w, const QString& name) {
                    if (w->isVisibleTo(&d))
                        taken.emplace_back(name, inWindow(w, &d));
                };
                for (const QLabel* label : d.findChildren<QLabel*>()) {
                    if (!label->isVisibleTo(&d) || qobject_cast<const StatusPane*>(label) != nullptr)
                        continue;
                    const QString caption = shownCaption(label->text());
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(caption), label->contentsRect().width())
                        << caption.toStdString();
                    EXPECT_GE(label->height(), label->fontMetrics().height()) << caption.toStdString();
                    take(label, caption);
                }
                for (const QPushButton* button : d.findChildren<QPushButton*>()) {
                    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
                    take(button, button->text());
                }
                // A list is as wide as its widest entry.
                for (const QComboBox* list : d.findChildren<QComboBox*>()) {
                    EXPECT_GE(list->width(), list->sizeHint().width())
                        << list->accessibleName().toStdString();
                    take(list, list->accessibleName());
                }
                take(d.codeBox(), QStringLiteral("code box"));
                take(d.savedList(), QStringLiteral("saved set-ups"));
                const QHeaderView* headings = d.savedList()->horizontalHeader();
                for (int column = 0; column < headings->count(); ++column)
                    EXPECT_GE(headings->sectionSize(column), headings->sectionSizeHint(column)) << column;
                EXPECT_FALSE(d.savedList()->horizontalScrollBar()->isVisible());
                EXPECT_EQ(d.summaryPane()->text(), d.summaryText().trimmed());
                const QString title = d.choices()->title();
                EXPECT_LE(d.choices()->fontMetrics().horizontalAdvance(title), d.choices()->width());

                const QRect window = d.rect();
                for (std::size_t i = 0; i < taken.size(); ++i) {
                    EXPECT_TRUE(window.contains(taken[i].second)) << taken[i].first.toStdString();
                    for (std::size_t j = i + 1; j < taken.size(); ++j)
                        EXPECT_FALSE(taken[i].second.intersects(taken[j].second))
                            << taken[i].first.toStdString() << " and " << taken[j].first.toStdString();
                }
            }
        }
    }
}

TEST(ScreenWindowLayout, ArabicMirrorsTheWindow) {
    AppLook look(0, Qt::RightToLeft);
    ScreenDialogFixture f(QStringLiteral("[App]\nlanguage=4\n"));
    const ScreenParaDialog& d = *f.dialog;
    settle(f.dialog);
    const auto left = [&](const QWidget* w) { return inWindow(w, &d).left(); };
    EXPECT_LT(left(d.choices()), left(d.savedList())) << "the group stands at the left";
    for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field) {
        EXPECT_GT(left(d.choices()->label(field)), left(d.choices()->list(field)));
        // Captions keep to their leading side, which is now the right.
        EXPECT_TRUE(d.choices()->label(field)->alignment() & Qt::AlignTrailing);
    }
    EXPECT_GT(left(d.codeLabel()), left(d.codeBox()));
    EXPECT_GT(left(d.codeBox()), left(d.button(ScreenParaDialog::Add)));
    EXPECT_GT(left(d.button(ScreenParaDialog::Add)), left(d.button(ScreenParaDialog::SendPara)));
    EXPECT_GT(left(d.statusPane()), left(d.summaryPane()));
    // "R``" keeps its signs after the letter, read left to right; the mark that keeps them there
    // never reaches the saved rows.
    d.choices()->list(Field::Rgb)->setCurrentIndex(0);
    EXPECT_EQ(d.choices()->list(Field::Rgb)->currentText(), QStringLiteral("R``\u200E"));
    EXPECT_EQ(d.choices()->entry().rgb, QStringLiteral("R``"));
}

TEST(ScreenWindowLayout, OpensCentredOverTheEditorAndWhollyOnItsScreen) {
    ScreenDialogFixture f(englishIni());
    const QRect free = f.window->screen()->availableGeometry();
    const struct {
        const char* where;
        QPoint editorAt;
    } cases[] = {
        {"where the editor opens", f.window->pos()},
        {"the editor near the bottom right", free.bottomRight() - QPoint(300, 150)},
        {"the editor near the top left", free.topLeft()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        f.dialog->close();
        f.window->move(c.editorAt);
        f.dialog->showFromMenu();
        settle(f.dialog);
        const QRect dialog = f.dialog->frameGeometry();
        EXPECT_TRUE(free.contains(dialog)) << "partly off screen";
        // Centred over the editor wherever the screen leaves room for it.
        const QRect editor = f.window->frameGeometry();
        QRect centred(QPoint(0, 0), dialog.size());
        centred.moveCenter(editor.center());
        if (free.contains(centred)) {
            EXPECT_NEAR(dialog.center().x(), editor.center().x(), 2);
            EXPECT_NEAR(dialog.center().y(), editor.center().y(), 2);
        }
    }
}

// The lavender on a light desktop, the desktop's own window colour on a dark one; captions keep
// a readable contrast on either.
TEST(ScreenWindowLayout, BackgroundFollowsTheDesktopsPalette) {
    const QPalette desktop = QApplication::palette();
    QPalette dark(QColor(230, 230, 230), QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    const struct {
        const char* name;
        QPalette palette;
        QColor background;
    } cases[] = {{"light", desktop, WindowLook::kLightBackground}, {"dark", dark, QColor(45, 45, 45)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setPalette(c.palette);
        {
            ScreenDialogFixture f(englishIni());
            settle(f.dialog);
            const QImage image = f.dialog->grab().toImage();
            // The margin below the buttons shows nothing but the background.
            const QRect button = inWindow(f.dialog->button(ScreenParaDialog::Add), f.dialog);
            EXPECT_EQ(QColor(image.pixel(4, button.bottom() + 4)), c.background);
            const QLabel* label = f.dialog->choices()->label(Field::Port);
            EXPECT_GE(WindowLook::contrast(label->palette().color(QPalette::WindowText), c.background), 4.5);
        }
        QApplication::setPalette(desktop);
    }
}

// Both windows' status panes: a long text cut at its end and read in full from the tooltip and by
// screen readers; a text that begins with a tab centred, others at the leading side.
TEST(StatusPane, ALongTextIsCutAtItsEndAndReadWhole) {
    ScreenDialogFixture f(englishIni());
    const QString longText = QStringLiteral("The card at address 0 does not answer; ").repeated(8);
    struct Window {
        const char* name;
        std::function<void(const QString&)> show;
        StatusPane* pane;
    };
    const Window windows[] = {
        {"editor", [&](const QString& t) { f.window->statusLine()->showStatusMessage(t); },
         f.window->statusLine()->statusPane()},
        {"screen set-up",
         [&](const QString& t) {
             f.dialog->showPanelStatus({t, StatusKind::Done, {}});
         },
         f.dialog->statusPane()},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        for (const QString& text :
             {u'\t' + longText, longText, QStringLiteral("\tReady"), QStringLiteral("Ready")}) {
            SCOPED_TRACE(text.left(10).toStdString());
            w.show(text);
            const QString whole = text.trimmed();
            EXPECT_EQ(w.pane->toolTip(), whole);
            EXPECT_EQ(w.pane->accessibleName(), whole) << "heard whole, as the tooltip shows it";
            const Qt::Alignment side = text.startsWith(u'\t') ? Qt::AlignHCenter : Qt::AlignLeading;
            EXPECT_EQ(w.pane->alignment() & Qt::AlignHorizontal_Mask, side);
            const QString shown = w.pane->text();
            if (whole.size() < 10) {
                EXPECT_EQ(shown, whole);
                continue;
            }
            ASSERT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
            EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << "cut anywhere but at the end";
            EXPECT_LE(w.pane->fontMetrics().horizontalAdvance(shown), w.pane->contentsRect().width());
        }
    }
    // A wider window gives the pane more room, and it shows more of the same text.
    f.dialog->showPanelStatus({longText, StatusKind::Done, {}});
    const qsizetype before = f.dialog->statusPane()->text().size();
    const int paneWidth = f.dialog->statusPane()->width();
    f.dialog->resize(f.dialog->width() + 200, f.dialog->height());
    settle(f.dialog);
    EXPECT_GT(f.dialog->statusPane()->width(), paneWidth + 50);
    EXPECT_GT(f.dialog->statusPane()->text().size(), before);
}

// The editor's panes at its own width stand as wide as the classic status line has them, and keep
// their shares on a wider window.
TEST(StatusPane, TheEditorsPanesShareItsStatusLineAsTheClassicOne) {
    StatusLine line;
    line.resize(755, line.sizeHint().height());
    line.show();
    QCoreApplication::processEvents();
    const QWidget* panes[] = {line.statusPane(), line.connectionPane(), line.progressBar()};
    for (int pane = 0; pane < 3; ++pane)
        EXPECT_NEAR(panes[pane]->width(), StatusLine::kPaneWidths[pane], 8) << pane;
    line.resize(1510, line.height());
    QCoreApplication::processEvents();
    for (int pane = 0; pane < 3; ++pane)
        EXPECT_NEAR(panes[pane]->width(), 2 * StatusLine::kPaneWidths[pane], 16) << pane;
}
