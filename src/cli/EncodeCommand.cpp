#include "cli/EncodeCommand.h"

#include "base/SafeFileWriter.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/ProgramCompiler.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"

int EncodeCommand::run(const CliArguments& args, CliHome& home) {
    ProgramEncoder encoder(home.settings().dataFolder);
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compile(args, home, encoder, &geometry); exit != kExitOk)
        return exit;
    const std::vector<std::uint8_t>& stream = encoder.stream();
    const QByteArray bytes(reinterpret_cast<const char*>(stream.data()),
                           static_cast<qsizetype>(stream.size()));
    if (QString reason; !SafeFileWriter::write(args.output, bytes, &reason)) {
        printReason(QStringLiteral("%1: cannot write it (%2)").arg(args.output, reason));
        return kExitUsage;
    }
    printLine(
        stdout,
        QStringLiteral("%1 bytes, %2 blocks").arg(stream.size()).arg(CardFrame::blockCount(stream.size())));
    return kExitOk;
}
