#include "ui/screen/AccessCodeBox.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

AccessCodeBox::AccessCodeBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(kLength);
    setEchoMode(QLineEdit::Password);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Asterisks, as the sign's tools have always shown the code; the style's dots are twice as wide.
    setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

QSize AccessCodeBox::minimumSizeHint() const {
    // The whole code and the caret, inside the frame and its text margins.
    const QChar dot(
        static_cast<char16_t>(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this)));
    const QMargins margins = textMargins();
    const int text =
        fontMetrics().horizontalAdvance(QString(kLength + 1, dot)) + margins.left() + margins.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize room = style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                 QSize(text + 4, QLineEdit::sizeHint().height()), this);
    return {room.width(), QLineEdit::minimumSizeHint().height()};
}

QSize AccessCodeBox::sizeHint() const {
    return {std::max(kPreferredWidth, minimumSizeHint().width()), QLineEdit::sizeHint().height()};
}
