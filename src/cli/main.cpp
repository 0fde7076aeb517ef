#include "app/AppVersion.h"
#include "cli/CardCommandLine.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHelp.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/EncodeCommand.h"
#include "cli/ListCommand.h"
#include "cli/RenderCommand.h"
#include "cli/ShowCommand.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The image codec's own complaints would come on top of the one line that names the file.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const CliArguments args = CliArguments::parse(app.arguments().mid(1));
    if (!args.ok()) {
        printReason(QStringLiteral("%1 (see %2)").arg(args.error, args.helpCommand()));
        return kExitUsage;
    }
    if (args.version) {
        printLine(stdout, QStringLiteral("dravikctl ") + AppVersion::number());
        return kExitOk;
    }
    if (args.help || args.command == CliCommand::Help) {
        const CliCommand about = args.command == CliCommand::Help ? args.helpFor : args.command;
        std::fputs(CliHelp::text(about).toUtf8().constData(), stdout);
        return kExitOk;
    }

    CliHome home;
    QString error;
    if (!home.load(args.home, &error)) {
        printReason(error);
        return kExitUsage;
    }
    switch (args.command) {
    case CliCommand::Show:
        return ShowCommand::run(args, home);
    case CliCommand::List:
        return ListCommand::run(args);
    case CliCommand::Encode:
        return EncodeCommand::run(args, home);
    case CliCommand::Render:
        return RenderCommand::run(args, home);
    default:
        return CardCommandLine::run(args, home);
    }
}
