#include "cli/EncodeCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/ProgramCompiler.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"

#include <QSaveFile>

int EncodeCommand::run(const CliArguments& args, CliHome& home) {
    ProgramEncoder encoder(home.settings().dataFolder);
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compile(args, home, encoder, &geometry); exit != kExitOk)
        return exit;
    const std::vector<std::uint8_t>& stream = encoder.stream();
    QSaveFile out(args.output);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(stream.data()), static_cast<qint64>(stream.size())) !=
            static_cast<qint64>(stream.size()) ||
        !out.commit()) {
        printReason(QStringLiteral("%1: cannot write it (%2)").arg(args.output, out.errorString()));
        return kExitUsage;
    }
    printLine(
        stdout,
        QStringLiteral("%1 bytes, %2 blocks").arg(stream.size()).arg(CardFrame::blockCount(stream.size())));
    return kExitOk;
}
