#include "app/AppVersion.h"
#include "cli/CardCommandLine.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHelp.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/EncodeCommand.h"
#include "cli/ListCommand.h"
#include "cli/OutputFile.h"
#include "cli/RenderCommand.h"
#include "cli/ShowCommand.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <unistd.h>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's note that it made up a runtime folder is no news to a script run from cron, and a
// script's stderr is for the command's own lines.
void quietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths:")))
        return;
    if (qtHandler)
        qtHandler(type, context, text);
}

int run(const CliArguments& args) {
    CliReport& report = CliReport::current();
    if (!args.ok()) {
        report.setStatus(QStringLiteral("usage"));
        printReason(QStringLiteral("%1 (see %2)").arg(args.error, args.helpCommand()));
        return kExitUsage;
    }
    if (args.version) {
        report.set(QStringLiteral("version"), AppVersion::number());
        if (!report.json())
            printLine(stdout, QStringLiteral("dravikctl ") + AppVersion::number());
        return kExitOk;
    }
    if (args.help || args.command == CliCommand::Help) {
        const CliCommand about = args.command == CliCommand::Help ? args.helpFor : args.command;
        const QString text = CliHelp::text(about);
        report.set(QStringLiteral("help"), text);
        if (!report.json())
            printLine(stdout, text.endsWith(u'\n') ? text.chopped(1) : text);
        return kExitOk;
    }

    // Bytes on a terminal are noise at best and control sequences at worst.
    if ((OutputFile::isStandardOutput(args.output) || OutputFile::isStandardOutput(args.show.render)) &&
        ::isatty(STDOUT_FILENO) == 1) {
        report.setStatus(QStringLiteral("usage"));
        printReason(
            QStringLiteral("-o -: standard output is a terminal; send it to a file or a pipe (see %1)")
                .arg(args.helpCommand()));
        return kExitUsage;
    }

    CliHome home;
    QString error;
    if (!home.load(args.home, &error)) {
        report.setStatus(home.settingsFailed() ? QStringLiteral("settings-error") : QStringLiteral("usage"));
        printReason(error);
        return home.settingsFailed() ? kExitCardFailed : kExitUsage;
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

} // namespace

int main(int argc, char** argv) {
    qtHandler = qInstallMessageHandler(quietRuntimeFolder);
    QCoreApplication app(argc, argv);
    // The image codec's own complaints would come on top of the one line that names the file.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const QStringList words = app.arguments().mid(1);
    const CliArguments args = CliArguments::parse(words, CliArguments::Environment::fromProcess());
    // Help and the version are reported as the help command; a line without a command as none.
    const CliCommand reported = args.ok() && (args.help || args.version) ? CliCommand::Help : args.command;
    CliReport::current().begin(args.version && args.ok() ? CliCommand::None : reported,
                               CliArguments::asksForJson(words), CliArguments::asksForQuiet(words));
    return CliReport::current().end(run(args));
}
