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
}

void StatusPane::showFitted() {
    // A framed label indents its text by half an "x" on either side.
    const int room = contentsRect().width() - fontMetrics().horizontalAdvance(u'x');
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
    return {fontMetrics().horizontalAdvance(QStringLiteral("x…x")), lineHeight()};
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
