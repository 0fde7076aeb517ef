#include "ui/window/StatusPane.h"

#include <QAccessible>
#include <QEvent>

#include <algorithm>

StatusPane::StatusPane(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
}

void StatusPane::setStatusText(const QString& text, const QStringList& details) {
    full_ = text;
    details_ = details;
    setAlignment((text.startsWith(u'\t') ? Qt::AlignHCenter : Qt::AlignLeading) | Qt::AlignVCenter);
    const QString whole = text.trimmed();
    setToolTip(details.isEmpty() ? whole : whole + u'\n' + details.join(u'\n'));
    describe();
    // Qt does not announce a changed name itself; a message shown again is news again too.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    showFitted();
    if (keepsWhole_)
        updateGeometry();
}

void StatusPane::setLabel(const QString& label) {
    label_ = label;
    describe();
}

// Screen readers read a pane's name: it is the text itself; the description says what the pane
// is, or why a failure happened.
void StatusPane::describe() {
    const QString whole = full_.trimmed();
    setAccessibleName(whole.isEmpty() ? label_ : whole);
    setAccessibleDescription(details_.isEmpty() ? label_ : details_.join(u'\n'));
}

void StatusPane::setKeepsWhole(bool keepsWhole) {
    keepsWhole_ = keepsWhole;
    updateGeometry();
}

int StatusPane::indentWidth() const {
    // A framed label indents its text by half an "x" on either side.
    return fontMetrics().horizontalAdvance(u'x');
}

void StatusPane::showFitted() {
    const int room = contentsRect().width() - indentWidth();
    setText(fontMetrics().elidedText(full_.trimmed(), Qt::ElideRight, std::max(room, 0)));
}

int StatusPane::lineHeight() const {
    // An empty pane is as high as one holding a line.
    return std::max(QLabel::sizeHint().height(), fontMetrics().height() + 2 * frameWidth());
}

QSize StatusPane::sizeHint() const {
    return minimumSizeHint();
}

QSize StatusPane::minimumSizeHint() const {
    // The shown text is cut to the pane, so it must not decide the pane's width.
    if (!keepsWhole_)
        return {fontMetrics().horizontalAdvance(QStringLiteral("x…x")), lineHeight()};
    const int whole = fontMetrics().horizontalAdvance(full_.trimmed());
    return {whole + indentWidth() + 2 * frameWidth(), lineHeight()};
}

void StatusPane::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void StatusPane::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showFitted();
}
