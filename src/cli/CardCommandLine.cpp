#include "cli/CardCommandLine.h"

#include "cli/CliArguments.h"
#include "cli/CliCardSession.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/FailureHints.h"
#include "cli/ParameterLabels.h"
#include "cli/ProgramInput.h"
#include "cli/ProgressPrinter.h"
#include "program/ProgramList.h"

namespace {

QString withoutTabs(QString text) {
    while (text.startsWith(u'\t'))
        text.remove(0, 1);
    return text;
}

} // namespace

int CardCommandLine::run(const CliArguments& args, CliHome& home) {
    AppSettings& settings = home.settings();
    ProgramList program;
    QString error;
    if (args.command == CliCommand::Send && !ProgramInput::load(args.program, program, &error)) {
        printReason(error);
        return kExitUsage;
    }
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
