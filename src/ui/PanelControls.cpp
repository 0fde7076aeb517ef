/*
 * Builds the item panel's labels, lists and separators at fixed window coordinates, and reads and
 * writes lists by position. A list keeps a value that none of its entries covers as a dynamic
 * property, so select followed by position returns that value unchanged. select and refill block
 * signals, so changes made in code send no index-changed reports. applyCaptions looks up the text
 * for each label and key pair and leaves a label as it is when its text is missing.
 */
#include "ui/PanelControls.h"

#include "app/UiText.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Where a list keeps a value none of its entries stands for.
constexpr const char* kKeptValue = "keptValue";

} // namespace

QRect PanelControls::place(int left, int top, int right, int bottom) {
    // Window edges become panel-relative: (250, 200, 310, 220) gives x 10, y 130, 60 wide and 20
    // high.
    return QRect(left - kLeft, top - kTop, right - left, bottom - top);
}

QLabel* PanelControls::label(QWidget* parent, QRect place, const QString& text) {
    auto* l = new QLabel(parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(false);
    setCaption(l, text);
    return l;
}

void PanelControls::setCaption(QLabel* label, const QString& text) {
    // The text is cut to the label's current width, so the geometry must be set before the
    // caption, as label() does.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    // An empty tooltip shows nothing when the whole text fits.
    label->setToolTip(shown == text ? QString() : text);
    // The accessible name always gets the full text, cut or not.
    label->setAccessibleName(text);
}

QComboBox* PanelControls::list(QWidget* parent, QRect place, const QStringList& entries,
                               const QString& name) {
    auto* c = new QComboBox(parent);
    c->setGeometry(place);
    c->setEditable(false);
    c->addItems(entries);
    c->setAccessibleName(name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QFrame* PanelControls::separator(QWidget* parent, QRect place) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    // A sunken line needs two rows to show its shadow.
    f->setGeometry(place.x(), place.y(), place.width(), 2);
    return f;
}

QStringList PanelControls::numbers(int from, int to) {
    QStringList out;
    for (int n = from; n <= to; ++n)
        out.append(QString::number(n));
    return out;
}

void PanelControls::select(QComboBox* list, int position) {
    const QSignalBlocker quiet(list);
    // With 6 entries, position 7 leaves no selection and keeps 7; position 3 selects entry 3 and
    // drops any kept value.
    const bool listed = position >= 0 && position < list->count();
    list->setCurrentIndex(listed ? position : -1);
    list->setProperty(kKeptValue, listed ? QVariant() : QVariant(position));
}

int PanelControls::position(const QComboBox* list) {
    if (list->currentIndex() >= 0)
        return list->currentIndex();
    const QVariant kept = list->property(kKeptValue);
    // No selection and nothing kept reads as 0.
    return kept.isValid() ? kept.toInt() : 0;
}

void PanelControls::refill(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker quiet(list);
    const int current = list->currentIndex();
    list->clear();
    list->addItems(entries);
    // An index beyond the new list clears the selection. A kept value is a property, so it
    // survives clear().
    list->setCurrentIndex(current < list->count() ? current : -1);
}

void PanelControls::applyCaptions(const std::vector<Caption>& captions, const UiText& texts) {
    for (const Caption& c : captions) {
        // A null key marks a caption fixed in code.
        if (c.key == nullptr)
            continue;
        const QString text = texts.lookup(QString::fromLatin1(c.key));
        if (!text.isEmpty())
            setCaption(c.label, text);
    }
}
