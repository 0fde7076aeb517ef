/*
 * Turns typed text into a one-line item name, character by character, then trims the result.
 */
#include "program/ItemName.h"

QString ItemName::tidy(const QString& typed) {
    QString name;
    name.reserve(typed.size());
    for (const QChar c : typed) {
        const QChar::Category category = c.category();
        // Control characters that count as space, such as tab or newline, become a space so words
        // stay apart.
        if (category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
            (category == QChar::Other_Control && c.isSpace()))
            name.append(u' ');
        else if (category != QChar::Other_Control)
            name.append(c);
    }
    return name.trimmed();
}
