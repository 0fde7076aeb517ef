#include "cli/CardCommandLine.h"

#include "app/EditorInstance.h"
#include "cli/CardChoice.h"
#include "cli/CardListing.h"
#include "cli/CliArguments.h"
#include "cli/CliCardSession.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/JsonReport.h"
#include "cli/ParameterLabels.h"
#include "cli/ProgramCompiler.h"
#include "cli/ProgressPrinter.h"
#include "cli/UnlitWarnings.h"
#include "commands/FailureHints.h"
#include "encode/DecodedPictures.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramList.h"

#include <QJsonArray>

#include <optional>

namespace {

QString withoutTabs(QString text) {
    while (text.startsWith(u'\t'))
        text.remove(0, 1);
    return text;
}

// The screen the send compiled for: the configured one for address 255, else the card's own.
std::optional<SendGeometry> sentGeometry(const CliCardSession::Outcome& outcome,
                                         const AppSettings& settings) {
    SendGeometry geometry;
    if (settings.screenPara.hostAddr == CardFrame::kBroadcastAddress) {
        geometry.rgb = settings.screenPara.rgb;
        geometry.height = static_cast<std::uint8_t>(settings.screenPara.height());
        geometry.width = static_cast<std::uint16_t>(settings.screenPara.width());
    } else if (const auto& h = outcome.handshake) {
        geometry.rgb = h->rgb;
        geometry.height = h->height;
        geometry.width = h->width;
    } else {
        return std::nullopt;
    }
    return geometry;
}

// The items that screen leaves dark, from the stream the send compiled.
QStringList unlitItems(const ProgramList& program, const std::vector<std::uint8_t>& stream,
                       const std::optional<SendGeometry>& geometry) {
    if (!geometry || stream.empty())
        return {};
    return UnlitWarnings::lines(program, stream, *geometry);
}

QJsonObject sendReport(const CliCardSession& session, const std::optional<SendGeometry>& geometry,
                       const QStringList& warnings) {
    QJsonObject report;
    const std::vector<std::uint8_t>& stream = session.stream();
    if (!stream.empty()) {
        report.insert(QStringLiteral("bytes"), static_cast<qint64>(stream.size()));
        report.insert(QStringLiteral("blocks"), static_cast<qint64>(CardFrame::blockCount(stream.size())));
    } else {
        report.insert(QStringLiteral("bytes"), QJsonValue());
        report.insert(QStringLiteral("blocks"), QJsonValue());
    }
    if (geometry)
        report.insert(QStringLiteral("screen"), QJsonObject{{QStringLiteral("height"), geometry->height},
                                                            {QStringLiteral("width"), geometry->width},
                                                            {QStringLiteral("rgb"), geometry->rgb}});
    else
        report.insert(QStringLiteral("screen"), QJsonValue());
    report.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(warnings));
    return report;
}

bool sends(CliCommand c) {
    return c == CliCommand::Send || c == CliCommand::Show;
}

} // namespace

int CardCommandLine::run(const CliArguments& args, CliHome& home, const GivenProgram* given) {
    AppSettings& settings = home.settings();
    ProgramList loaded;
    DecodedPictures decoded;
    if (args.command == CliCommand::Send && !given) {
        if (const int exit = ProgramCompiler::load(args.program, home, loaded, decoded); exit != kExitOk)
            return exit;
    }
    const ProgramList& program = given ? *given->program : loaded;
    // The editor writes app.ini when it closes: what we wrote there would be lost.
    if (args.command == CliCommand::SearchScreen && EditorInstance::isHeld(settings.userFolder)) {
        const QString message =
            home.texts().lookup(QStringLiteral("editorHoldsFolder")).arg(settings.userFolder);
        printReason(message);
        if (args.json)
            JsonReport::print({{QStringLiteral("command"), commandName(args.command)},
                               {QStringLiteral("status"), QStringLiteral("editor-open")},
                               {QStringLiteral("message"), message}});
        return kExitCardFailed;
    }
    QString error;
    ParaBlock para;
    if (args.command == CliCommand::SendPara && !args.para.apply(settings.screenPara, &para, &error)) {
        printReason(error);
        return kExitUsage;
    }

    QJsonObject report{{QStringLiteral("command"), commandName(args.command)}};
    const std::vector<CardDevice> cards = CardDevice::connected();
    const CardChoice choice = CardChoice::choose(args.device, cards);
    if (choice.outcome == CardChoice::Outcome::Several || choice.outcome == CardChoice::Outcome::NotFound) {
        const QStringList lines = choice.explain(args.device, cards);
        printReason(lines.first());
        for (const QString& line : lines.mid(1))
            printLine(stderr, line);
        if (choice.outcome == CardChoice::Outcome::Several)
            return kExitUsage;
        if (args.json) {
            report.insert(QStringLiteral("status"), QStringLiteral("card-not-found"));
            report.insert(QStringLiteral("message"), lines.first());
            JsonReport::print(report);
        }
        return kExitCardFailed;
    }
    if (choice.card)
        report.insert(QStringLiteral("card"), CardListing::json(choice.number, *choice.card));

    CliCardSession session(settings, home.texts(), program, given ? given->texts : nullptr,
                           given ? given->dataFolder : QString());
    if (choice.card)
        session.chooseCard(QStringLiteral("path:") + choice.card->path);
    session.usePictures(given ? given->pictures : &decoded);
    ProgressPrinter progress(stderr, ProgressPrinter::isTerminal(stderr),
                             home.message(StatusMessage::Sending));
    CliCardSession::Outcome outcome;
    switch (args.command) {
    case CliCommand::Send:
    case CliCommand::Show:
        session.setProgress(&progress);
        outcome = session.send();
        break;
    case CliCommand::CheckTime:
        outcome = session.checkTime();
        break;
    case CliCommand::Initial:
        outcome = session.initial();
        break;
    case CliCommand::SearchScreen:
        outcome = session.searchScreen();
        break;
    case CliCommand::GetPara:
        outcome = session.getPara();
        break;
    case CliCommand::SendPara:
        outcome = session.sendPara(para);
        break;
    default:
        return kExitUsage;
    }
    // A bar left without its line end would run into the message.
    progress.finish();

    const QString message = withoutTabs(outcome.message);
    const bool ok = succeeded(outcome.status);
    report.insert(QStringLiteral("status"), JsonReport::statusName(outcome.status));
    report.insert(QStringLiteral("message"), message);
    QStringList warnings;
    if (sends(args.command)) {
        const auto geometry = sentGeometry(outcome, settings);
        if (ok)
            warnings = unlitItems(program, session.stream(), geometry);
        const QJsonObject sent = sendReport(session, geometry, warnings);
        for (auto it = sent.begin(); it != sent.end(); ++it)
            report.insert(it.key(), it.value());
    }
    if (outcome.parameters)
        report.insert(QStringLiteral("parameters"),
                      JsonReport::parameters(*outcome.parameters, settings.screenPara.port));

    if (!ok) {
        printLine(stderr, message);
        const FailureFacts facts{outcome.status, outcome.openFailed, outcome.handshake,
                                 outcome.impossibleScreen, outcome.openFailure};
        QStringList hints = FailureHints::explain(facts, settings.screenPara, settings.iniPath, home.texts());
        if (hints.size() > 1)
            hints = hints.mid(0, 1) + listed(hints.mid(1));
        for (qsizetype i = 0; i < hints.size(); ++i) {
            if (i == 0)
                printReason(hints[i]);
            else
                printLine(stderr, hints[i]);
        }
        if (args.json) {
            report.insert(QStringLiteral("hints"), QJsonArray::fromStringList(hints));
            JsonReport::print(report);
        }
        return outcome.status == CommandStatus::ProgramUnconfirmed ? kExitUnconfirmed : kExitCardFailed;
    }
    if (!args.json)
        printLine(stdout, message);
    for (const QString& warning : warnings)
        printReason(QStringLiteral("warning: ") + warning);
    if (outcome.parameters && !args.json) {
        const ScreenParaEntry labels = ParameterLabels::of(*outcome.parameters, settings.screenPara.port);
        for (const QString& line : ParameterLabels::lines(labels))
            printLine(stdout, line);
    }
    if (args.command == CliCommand::SearchScreen)
        report.insert(QStringLiteral("settingsSaved"), outcome.settingsSaved);
    if (args.json)
        JsonReport::print(report);
    if (!outcome.settingsSaved) {
        printReason(QStringLiteral("%1: cannot write the screen found into it").arg(settings.iniPath));
        return kExitCardFailed;
    }
    return kExitOk;
}
