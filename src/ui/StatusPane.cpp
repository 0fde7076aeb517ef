#include "ui/StatusPane.h"

#include <QEvent>

#include <algorithm>

StatusPane::StatusPane(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
}

void StatusPane::setStatusText(const QString& text) {
    full_ = text;
    const QString whole = text.trimmed();
    setAlignment((text.startsWith(u'\t') ? Qt::AlignHCenter : Qt::AlignLeading) | Qt::AlignVCenter);
    setToolTip(whole);
    setAccessibleDescription(whole);
    showFitted();
    if (keepsWhole_)
        updateGeometry();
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
