#include "cli/CardCommandLine.h"

#include "app/EditorInstance.h"
#include "cli/CliArguments.h"
#include "cli/CliCardSession.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/FailureHints.h"
#include "cli/ParameterLabels.h"
#include "cli/ProgramCompiler.h"
#include "cli/ProgressPrinter.h"
#include "cli/UnlitWarnings.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramList.h"

namespace {

QString withoutTabs(QString text) {
    while (text.startsWith(u'\t'))
        text.remove(0, 1);
    return text;
}

// The send compiled the program for the card's screen inside the session; the same compilation
// here tells which items that screen leaves dark.
void warnAboutUnlitItems(const ProgramList& program, const CliCardSession::Outcome& outcome,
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
        return;
    }
    ProgramEncoder encoder(settings.dataFolder);
    encoder.setTextColor(settings.color);
    if (encoder.encodeProgram(program, geometry).ok())
        UnlitWarnings::print(program, encoder.stream(), geometry);
}

} // namespace

int CardCommandLine::run(const CliArguments& args, CliHome& home) {
    AppSettings& settings = home.settings();
    ProgramList program;
    if (args.command == CliCommand::Send) {
        if (const int exit = ProgramCompiler::load(args.program, home, program); exit != kExitOk)
            return exit;
    }
    // The editor writes app.ini when it closes: what we wrote there would be lost.
    if (args.command == CliCommand::SearchScreen && EditorInstance::isHeld(settings.userFolder)) {
        printReason(home.texts().lookup(QStringLiteral("editorHoldsFolder")).arg(settings.userFolder));
        return kExitCardFailed;
    }
    QString error;
    ParaBlock para;
    if (args.command == CliCommand::SendPara && !args.para.apply(settings.screenPara, &para, &error)) {
        printReason(error);
        return kExitUsage;
    }

    CliCardSession session(settings, home.texts(), program);
    ProgressPrinter progress(stderr, ProgressPrinter::isTerminal(stderr),
                             home.message(StatusMessage::Sending));
    CliCardSession::Outcome outcome;
    switch (args.command) {
    case CliCommand::Send:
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

    const QString message = withoutTabs(outcome.message);
    if (!succeeded(outcome.status)) {
        printLine(stderr, message);
        const QStringList hints = FailureHints::explain(outcome, settings);
        for (qsizetype i = 0; i < hints.size(); ++i) {
            if (i == 0)
                printReason(hints[i]);
            else
                printLine(stderr, hints[i]);
        }
        return kExitCardFailed;
    }
    printLine(stdout, message);
    if (args.command == CliCommand::Send)
        warnAboutUnlitItems(program, outcome, settings);
    if (outcome.parameters) {
        const ScreenParaEntry labels = ParameterLabels::of(*outcome.parameters, settings.screenPara.port);
        for (const QString& line : ParameterLabels::lines(labels))
            printLine(stdout, line);
    }
    if (!outcome.settingsSaved) {
        printReason(QStringLiteral("%1: cannot write the screen found into it").arg(settings.iniPath));
        return kExitCardFailed;
    }
    return kExitOk;
}
