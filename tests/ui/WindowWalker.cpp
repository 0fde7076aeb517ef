/*
 * Checks a shown window as a person meets it. walk visits a widget, then its visible, non-window
 * children depth first. It does not descend into controls that paint their own parts, and inside a
 * scroll area it enters only the content widget. misfits runs a per-type size check and a sibling
 * overlap check at each visited widget. lowContrast compares text and icon colours with what lies
 * behind them. shownTexts gathers captions, names, tooltips, headings, entries and menu texts.
 * Every finding is a sentence that names its widget through describe.
 */
#include "WindowWalker.h"

#include "ui/look/Mnemonic.h"
#include "ui/look/WindowLook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace {

// What Qt draws of a caption: without the mnemonic's marker.
QString shown(const QString& caption) {
    return Mnemonic::plain(caption);
}

// A multi-line caption needs room only for its longest line. For "Save\nas", the result is the
// larger of the two advances, not their sum.
int advance(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Complex controls draw their parts themselves: their children are not controls of the window.
bool drawsItsOwnParts(const QWidget* w) {
    // Spin boxes, combo boxes and every scroll area except a plain QScrollArea paint their inner
    // parts. walk therefore visits them but not their children, and misfits skips their overlap
    // check.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

std::vector<const QWidget*> shownChildren(const QWidget* parent) {
    std::vector<const QWidget*> out;
    // The content widget of a QScrollArea sits inside its viewport, not among the area's own
    // children. It is therefore taken directly, and the viewport and scroll bars are left out.
    if (const auto* area = qobject_cast<const QScrollArea*>(parent)) {
        if (area->widget() != nullptr && area->widget()->isVisible())
            out.push_back(area->widget());
        return out;
    }
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // Dialogs and menus are top-level windows, and hidden children are not drawn, so neither
        // kind is visited or compared for overlaps.
        if (w != nullptr && !w->isWindow() && w->isVisible())
            out.push_back(w);
    }
    return out;
}

void walk(const QWidget* from, const std::function<void(const QWidget*)>& visit) {
    // Each widget is visited before its children, so messages follow the widget tree from the
    // window down.
    visit(from);
    if (drawsItsOwnParts(from))
        return;
    for (const QWidget* child : shownChildren(from))
        walk(child, visit);
}

void checkText(const QWidget* w, const QString& text, const QRect& room, QStringList& out) {
    if (text.isEmpty())
        return;
    // Width and height are checked separately, so one text can give two messages.
    const int need = advance(w, text);
    if (need > room.width())
        out << QStringLiteral("%1 needs %2 pixels across, has %3")
                   .arg(WindowWalker::describe(w))
                   .arg(need)
                   .arg(room.width());
    // Lines are newlines plus one. With two newlines at a 16-pixel line height, the text needs 48
    // pixels and fails only in a room under 46.
    const int lines = static_cast<int>(text.count(u'\n')) + 1;
    const int tall = w->fontMetrics().height() * lines;
    // A pixel or two of the line's leading may go; more cuts the letters.
    if (tall - 2 > room.height())
        out << QStringLiteral("%1 needs %2 pixels down, has %3")
                   .arg(WindowWalker::describe(w))
                   .arg(tall)
                   .arg(room.height());
}

void checkLabel(const QLabel* label, QStringList& out) {
    // Skips labels without text and labels showing a picture. A picture is detected because its
    // pixmap's cache key differs from a null pixmap's.
    if (label->text().isEmpty() || label->pixmap().cacheKey() != QPixmap().cacheKey())
        return;
    QString text = label->text();
    // Rich text is measured as its plain text, so tags and entities add no width.
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // Margin and indent shrink the room on every side. A negative indent counts as none.
    const int margin = label->margin() + std::max(0, label->indent());
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // A wrapping label cannot run too wide, only too tall. heightForWidth gives the height its
    // text needs at the current width, with the same two-pixel slack as checkText.
    if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height() + 2)
            out << QStringLiteral("%1 wraps into %2 pixels down, has %3")
                       .arg(WindowWalker::describe(label))
                       .arg(label->heightForWidth(label->width()))
                       .arg(label->height());
        return;
    }
    checkText(label, shown(text), room, out);
}

void checkButton(const QAbstractButton* button, QStringList& out) {
    const QString text = shown(button->text());
    if (text.isEmpty())
        return;
    // Fills the option the button paints with, so the style returns the very rectangle it draws
    // the text in.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect room;
    if (qobject_cast<const QCheckBox*>(button))
        room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    else if (qobject_cast<const QRadioButton*>(button))
        room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        // Icon-only tool buttons show no text.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // Keeps two pixels off each side. With the text under the icon, the icon's height comes
        // off the top.
        room = button->rect().adjusted(2, 0, -2, 0);
        if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            room.setTop(room.top() + tool->iconSize().height());
    } else {
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A push button's icon plus a 4-pixel gap pushes the text right.
        if (!button->icon().isNull())
            room.setLeft(room.left() + button->iconSize().width() + 4);
    }
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
        room.setLeft(room.left() + 1); // the focus frame around the text
    checkText(button, text, room, out);
}

void checkCombo(const QComboBox* combo, QStringList& out) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    // The edit field is where the closed combo draws its current entry.
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int iconRoom = combo->iconSize().width() + 4;
    // A list of many long names (the font list) opens wider than it stands: closed, it must show
    // the chosen entry whole, open every one.
    const int openWidth = combo->view() != nullptr ? combo->view()->minimumWidth() : 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = combo->itemText(i);
        const int need = advance(combo, entry) + (combo->itemIcon(i).isNull() ? 0 : iconRoom);
        // An entry fails when it is wider than the field and is either the current one or wider
        // than the open list. With a 120-pixel field and a 300-pixel open list, a 200-pixel entry
        // fails only when current, while a 320-pixel one always fails.
        if (need > field.width() && (i == combo->currentIndex() || need > openWidth)) {
            out << QStringLiteral("%1 shows %2 pixels of entry '%3', which needs %4")
                       .arg(WindowWalker::describe(combo))
                       .arg(field.width())
                       .arg(entry)
                       .arg(need);
            return; // one entry says it: the list is too narrow
        }
    }
    // Allows the same two-pixel leading slack as checkText.
    if (combo->fontMetrics().height() - 2 > field.height())
        out << QStringLiteral("%1 is %2 pixels down for text %3 tall")
                   .arg(WindowWalker::describe(combo))
                   .arg(field.height())
                   .arg(combo->fontMetrics().height());
}

void checkGroupBox(const QGroupBox* box, QStringList& out) {
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect room =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style measures the title in the font it draws it with (a bold one in some styles): the
    // room it asks for where nothing limits it is what the title needs.
    option.rect.setWidth(QWIDGETSIZE_MAX / 4);
    option.direction = Qt::LeftToRight;
    const int need =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box).width();
    // Caps the room at the box's own width, in case the style's label rectangle runs past the
    // box's edge.
    const int has = std::min(room.width(), box->width());
    if (need > has)
        out << QStringLiteral("%1 title needs %2 pixels, has %3")
                   .arg(WindowWalker::describe(box))
                   .arg(need)
                   .arg(has);
}

void checkHeader(const QHeaderView* header, QStringList& out) {
    // Only horizontal headers with a model are measured; vertical ones are skipped.
    if (header->orientation() != Qt::Horizontal || header->model() == nullptr)
        return;
    // The header margin is added on both sides of the heading's text.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
        const int need = advance(header, text) + margin;
        if (need > header->sectionSize(i))
            out << QStringLiteral("%1 heading '%2' needs %3 pixels, has %4")
                       .arg(WindowWalker::describe(header), text)
                       .arg(need)
                       .arg(header->sectionSize(i));
    }
}

// A frame drawn around controls: what it holds whole is inside it, not over it.
bool framesTheOther(const QWidget* frame, const QWidget* other) {
    // QLabel and the scroll-area views derive from QFrame, but they are controls, not frames
    // around others.
    const bool isFrame = qobject_cast<const QGroupBox*>(frame) ||
                         (qobject_cast<const QFrame*>(frame) && !qobject_cast<const QLabel*>(frame) &&
                          !qobject_cast<const QAbstractScrollArea*>(frame));
    // Only whole containment excuses an overlap. A frame that covers part of a sibling is still
    // reported.
    return isFrame && frame->geometry().contains(other->geometry());
}

// Controls drawn side by side that take each other's room.
void checkOverlaps(const QWidget* parent, QStringList& out) {
    const auto children = shownChildren(parent);
    // Compares each pair once, so n children give n(n-1)/2 checks; four children give six.
    for (std::size_t a = 0; a < children.size(); ++a)
        for (std::size_t b = a + 1; b < children.size(); ++b) {
            const QRect both = children[a]->geometry() & children[b]->geometry();
            if (framesTheOther(children[a], children[b]) || framesTheOther(children[b], children[a]))
                continue;
            // Rectangles that merely touch share no pixels, so their intersection is empty and
            // nothing is reported.
            if (both.width() > 0 && both.height() > 0)
                out << QStringLiteral("%1 and %2 overlap by %3 x %4 pixels")
                           .arg(WindowWalker::describe(children[a]), WindowWalker::describe(children[b]))
                           .arg(both.width())
                           .arg(both.height());
        }
}

QPixmap iconOf(const QAbstractButton* button) {
    // Takes the pixmap in the mode and state the button draws: the disabled version when disabled,
    // the On version when checked.
    const QIcon::Mode mode = button->isEnabled() ? QIcon::Normal : QIcon::Disabled;
    return button->icon().pixmap(button->iconSize(), button->devicePixelRatioF(), mode,
                                 button->isChecked() ? QIcon::On : QIcon::Off);
}

} // namespace

// Takes the caption of a label, button or group box, falling back to the accessible name and then
// the object name. The class name goes in front and the mnemonic marker comes out. A QPushButton
// showing "&Save" gives "QPushButton 'Save'".
QString WindowWalker::describe(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        text = box->title();
    if (text.isEmpty())
        text = widget->accessibleName();
    if (text.isEmpty())
        text = widget->objectName();
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()), shown(text));
}

std::vector<WindowWalker::ShownText> WindowWalker::shownTexts(const QWidget* window) {
    std::vector<ShownText> out;
    // Trims and unmarks each text, drops empty ones, and tags the rest with the widget and the
    // kind of text.
    const auto add = [&out](const QWidget* w, const char* what, const QString& text) {
        const QString plain = shown(text).trimmed();
        if (!plain.isEmpty())
            out.push_back({QStringLiteral("%1 %2").arg(describe(w), QLatin1String(what)), plain});
    };
    add(window, "window title", window->windowTitle());
    walk(window, [&](const QWidget* w) {
        add(w, "accessible name", w->accessibleName());
        add(w, "accessible description", w->accessibleDescription());
        // A text box's tooltip shows what it holds, such as a picture's path.
        if (!qobject_cast<const QLineEdit*>(w))
            add(w, "tooltip", w->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            add(w, "text", label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(w, "text", button->text());
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            add(w, "title", box->title());
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(w, "entry", combo->itemText(i));
        // Covers every header inside an item view, in both orientations, whether shown or not.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            for (const QHeaderView* header : view->findChildren<QHeaderView*>())
                for (int i = 0; header->model() != nullptr && i < header->count(); ++i)
                    add(w, "heading", header->model()->headerData(i, header->orientation()).toString());
        }
        // Takes only the model's top-level rows, not the rows beneath them.
        if (const auto* tree = qobject_cast<const QTreeView*>(w); tree && tree->model())
            for (int i = 0; i < tree->model()->rowCount(); ++i)
                add(w, "top entry", tree->model()->index(i, 0).data().toString());
    });
    // Menus are top-level windows that walk does not enter, so they are found through findChildren
    // over the whole window. This reaches hidden menus as well.
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        add(menu, "menu title", menu->title());
        for (const QAction* action : menu->actions())
            add(menu, "menu entry", action->text());
    }
    return out;
}

QStringList WindowWalker::misfits(const QWidget* window) {
    QStringList out;
    walk(window, [&](const QWidget* w) {
        // Runs at most one of the four type checks, tried in this order, for each widget.
        if (const auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(label, out);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            checkButton(button, out);
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            checkCombo(combo, out);
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            checkGroupBox(box, out);
        // Header views are item views themselves, so a header is also visited by walk. Visible
        // headers are measured here through their view.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            for (const QHeaderView* header : view->findChildren<QHeaderView*>())
                if (header->isVisible())
                    checkHeader(header, out);
        if (!drawsItsOwnParts(w))
            checkOverlaps(w, out);
    });
    return out;
}

QColor WindowWalker::backgroundBehind(const QWidget* widget) {
    // Climbs from the widget through its parents until one paints its own background or is a
    // window, and returns that widget's background-role colour.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return widget->palette().color(QPalette::Window);
}

// Counts only pixels at least half opaque. The icon passes if a fifth of them reach kMinContrast:
// with 100 opaque pixels, 20 readable pass and 19 fail. A fully transparent icon always fails.
bool WindowWalker::iconReadable(const QPixmap& icon, const QColor& background) {
    // Converting to ARGB32 gives every pixel an alpha value, whatever the source format.
    const QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    int readable = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            ++opaque;
            readable += WindowLook::contrast(c, background) >= kMinContrast;
        }
    // The lines that give the picture its shape: a good part of it, not a lone pixel.
    return opaque > 0 && readable * 5 >= opaque;
}

QStringList WindowWalker::lowContrast(const QWidget* window) {
    QStringList out;
    const auto report = [&](const QWidget* w, const QString& what, double ratio) {
        out << QStringLiteral("%1 %2 at %3 : 1").arg(describe(w), what).arg(ratio, 0, 'f', 2);
    };
    walk(window, [&](const QWidget* w) {
        if (!w->isEnabled())
            return; // disabled controls may be dimmed
        if (const auto* label = qobject_cast<const QLabel*>(w);
            label != nullptr && !label->text().isEmpty()) {
            // A label's text uses its foreground role, compared with the nearest filled background
            // behind it.
            const QColor text = label->palette().color(label->foregroundRole());
            const double ratio = WindowLook::contrast(text, backgroundBehind(label));
            if (ratio < kMinContrast)
                report(label, QStringLiteral("text"), ratio);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const auto* tool = qobject_cast<const QToolButton*>(button);
            // A raised button is drawn on its own face; a flat one on what is behind it.
            const QColor face = tool != nullptr && tool->autoRaise() && !tool->isChecked()
                                    ? backgroundBehind(button->parentWidget())
                                    : button->palette().color(QPalette::Button);
            if (!button->text().isEmpty()) {
                // Check boxes and radio buttons draw their text beside the box, on what lies
                // behind them. Other buttons draw ButtonText on their face.
                const QPalette::ColorRole role =
                    qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)
                        ? QPalette::WindowText
                        : QPalette::ButtonText;
                const QColor behind = role == QPalette::WindowText ? backgroundBehind(button) : face;
                const double ratio = WindowLook::contrast(button->palette().color(role), behind);
                if (ratio < kMinContrast)
                    report(button, QStringLiteral("text"), ratio);
            }
            // The icon is checked against the same face the text would sit on.
            if (!button->icon().isNull() && !iconReadable(iconOf(button), face))
                out << QStringLiteral("%1 icon hardly shows on %2").arg(describe(button), face.name());
        }
        if (const auto* tree = qobject_cast<const QTreeView*>(w); tree && tree->model()) {
            const QColor base = tree->palette().color(QPalette::Base);
            const QAbstractItemModel* model = tree->model();
            // Collects top-level rows and their direct children; deeper levels are not checked.
            std::vector<QModelIndex> nodes;
            for (int i = 0; i < model->rowCount(); ++i) {
                const QModelIndex top = model->index(i, 0);
                nodes.push_back(top);
                for (int j = 0; j < model->rowCount(top); ++j)
                    nodes.push_back(model->index(j, 0, top));
            }
            for (const QModelIndex& node : nodes) {
                const QIcon icon = node.data(Qt::DecorationRole).value<QIcon>();
                if (!icon.isNull() &&
                    !iconReadable(icon.pixmap(tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16)),
                                  base))
                    out << QStringLiteral("%1 item '%2' icon hardly shows on %3")
                               .arg(describe(tree), node.data().toString(), base.name());
            }
        }
    });
    return out;
}
