#pragma once

#include <QString>

// Labels made of Latin letters, digits and signs ("R``") read left to right in every language: a
// right-to-left window would move their trailing signs to the front. A left-to-right mark after
// such a text keeps it as it is; it is taken off again wherever the text is read back.
namespace FixedDirection {

inline constexpr char16_t kMark = u'\u200E';

inline QString shown(const QString& label) {
    // Only trailing signs move; a label ending in a letter or digit stays as it is.
    return label.isEmpty() || label.back().isLetterOrNumber() || label.back() == QChar(kMark)
               ? label
               : label + QChar(kMark);
}

inline QStringList shown(const QStringList& labels) {
    QStringList out;
    out.reserve(labels.size());
    for (const QString& label : labels)
        out << shown(label);
    return out;
}

inline QString plain(QString text) {
    return text.remove(QChar(kMark));
}

} // namespace FixedDirection
