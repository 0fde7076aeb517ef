/*
 * Writes zero-padded fields, so 237 ms becomes hundredths 23 and moments inside one hundredth
 * share a name.
 */
#include "program/TextDetail.h"

#include <QDateTime>

QString TextDetail::fileNameAt(const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QString::asprintf("%02d%02d%02d%02d%02d%02d%02d.rtf", d.year() - 2000, d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec() / 10);
}
