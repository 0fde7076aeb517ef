#include "cli/JsonReport.h"

#include "cli/CliOutput.h"
#include "cli/ParameterLabels.h"
#include "link/ParameterReply.h"

#include <QJsonDocument>

QString JsonReport::statusName(CommandStatus status) {
    if (succeeded(status))
        return QStringLiteral("ok");
    switch (status) {
    case CommandStatus::LinkFailed:
        return QStringLiteral("link-failed");
    case CommandStatus::NoReply:
        return QStringLiteral("no-reply");
    case CommandStatus::ParaRefused:
    case CommandStatus::SearchRefused:
        return QStringLiteral("needs-card-address");
    case CommandStatus::ProgramTooLarge:
        return QStringLiteral("too-large");
    case CommandStatus::GeometryRefused:
        return QStringLiteral("screen-refused");
    case CommandStatus::Stopped:
        return QStringLiteral("stopped");
    case CommandStatus::ProgramUnconfirmed:
        return QStringLiteral("unconfirmed");
    default:
        return QStringLiteral("failed");
    }
}

QJsonObject JsonReport::parameters(const ParameterReply& reply, std::uint8_t port) {
    const ScreenParaEntry labels = ParameterLabels::of(reply, port);
    QJsonObject named;
    for (int f = 0; f < ScreenParaEntry::kFieldCount; ++f)
        named.insert(QLatin1String(ScreenParaEntry::name(f)), labels.text(f));
    return {
        {QStringLiteral("addr"), reply.addr},     {QStringLiteral("height"), reply.height},
        {QStringLiteral("width"), reply.width},   {QStringLiteral("rgb"), reply.rgb},
        {QStringLiteral("oe"), reply.oe},         {QStringLiteral("data"), reply.polarity},
        {QStringLiteral("bright"), reply.bright}, {QStringLiteral("bat"), reply.bat},
        {QStringLiteral("labels"), named},
    };
}

void JsonReport::print(const QJsonObject& object) {
    printLine(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}
