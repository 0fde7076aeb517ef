/*
 * Builds the parts of the --json line that describe the card: a status word for a card command's
 * outcome, the parameters a card reported and the screen a program was compiled for. statusName()
 * maps every success to ok and splits link failures by their trouble and, when the card could not
 * be opened, by the reason it could not.
 */
#include "cli/JsonReport.h"

#include "cli/ParameterLabels.h"
#include "link/ParameterReply.h"

QString JsonReport::statusName(const CardOutcome& outcome) {
    if (succeeded(outcome.status))
        return QStringLiteral("ok");
    switch (outcome.status) {
    // Busy is checked before CannotOpen; an open failure of Setup or Unknown, or any other
    // trouble, falls through to link-failed.
    case CommandStatus::LinkFailed:
        // A script acts differently on a card to plug in, a permission to grant and a wait.
        if (outcome.trouble == LinkTrouble::Busy)
            return QStringLiteral("busy");
        if (outcome.trouble == LinkTrouble::CannotOpen) {
            switch (outcome.openFailure) {
            case CardOpenFailure::NotFound:
                return QStringLiteral("not-found");
            case CardOpenFailure::NoAccess:
                return QStringLiteral("no-access");
            // A card held by another program reads the same as a busy link.
            case CardOpenFailure::Held:
                return QStringLiteral("busy");
            case CardOpenFailure::Setup:
            case CardOpenFailure::Unknown:
                break;
            }
        }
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
    // ParameterLabels gives each field, the port included, as the editor's lists show it; every
    // field up to kFieldCount goes under labels by its ScreenParaEntry name.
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

QJsonObject JsonReport::screen(const SendGeometry& geometry) {
    return {{QStringLiteral("height"), geometry.height},
            {QStringLiteral("width"), geometry.width},
            {QStringLiteral("rgb"), geometry.rgb}};
}
