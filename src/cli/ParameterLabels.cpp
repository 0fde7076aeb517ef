/*
 * Turns the card's parameter reply into the text labels of the screen parameter panel. Numeric
 * fields become plain numbers, and indexed fields are looked up in the ScreenPara label lists.
 * lines() prints one field per line with the name padded to a column.
 */
#include "cli/ParameterLabels.h"

#include "link/ParameterReply.h"
#include "screen/ScreenPara.h"

namespace {

QString label(const QStringList& labels, int index) {
    // An index past its list, such as 7 in a three-label list, shows as "7" instead of failing.
    return index >= 0 && index < labels.size() ? labels[index] : QString::number(index);
}

} // namespace

ScreenParaEntry ParameterLabels::of(const ParameterReply& reply, std::uint8_t port) {
    ScreenParaEntry e;
    e.port = label(ScreenPara::portLabels(), port);
    e.addr = QString::number(reply.addr);
    e.height = QString::number(reply.height);
    e.width = QString::number(reply.width);
    e.rgb = label(ScreenPara::rgbLabels(), reply.rgb);
    e.oe = label(ScreenPara::oeLabels(), reply.oe);
    e.data = label(ScreenPara::dataLabels(), reply.polarity);
    e.bright = label(ScreenPara::brightLabels(), reply.bright);
    e.bat = label(ScreenPara::batLabels(), reply.bat);
    return e;
}

QStringList ParameterLabels::lines(const ScreenParaEntry& entry) {
    QStringList out;
    for (int f = 0; f < ScreenParaEntry::kFieldCount; ++f)
        out << QStringLiteral("%1 %2").arg(QLatin1String(ScreenParaEntry::name(f)), -6).arg(entry.text(f));
    return out;
}
