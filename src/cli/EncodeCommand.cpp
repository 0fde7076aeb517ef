/*
 * Compiles a program and writes its encoded byte stream to a file or to stdout. run() has
 * ProgramCompiler fill the encoder and stops on any exit it returns other than kExitOk;
 * writeStream() then writes the stream, records the output in the report and prints its size.
 */
#include "cli/EncodeCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/OutputFile.h"
#include "cli/ProgramCompiler.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramList.h"

int EncodeCommand::run(const CliArguments& args, CliHome& home) {
    ProgramList program;
    ProgramEncoder encoder(home.settings().dataFolder);
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compile(args, home, program, encoder, &geometry); exit != kExitOk)
        return exit;
    return writeStream(args.output, encoder);
}

int EncodeCommand::writeStream(const QString& output, const ProgramEncoder& encoder) {
    const std::vector<std::uint8_t>& stream = encoder.stream();
    const QByteArray bytes(reinterpret_cast<const char*>(stream.data()),
                           static_cast<qsizetype>(stream.size()));
    if (QString reason; !OutputFile::write(output, bytes, &reason)) {
        printReason(QStringLiteral("%1: cannot write it (%2)").arg(output, reason));
        // Standard output that cannot be written fails the command as for any other result.
        return OutputFile::isStandardOutput(output) ? kExitCardFailed : kExitUsage;
    }
    CliReport::current().set(QStringLiteral("output"), output);
    // With the stream on stdout the summary must not mix into it; --json says it all.
    if (CliReport::current().json())
        return kExitOk;
    // The block count comes from CardFrame::blockCount of the stream's size; the line goes to
    // stderr when the stream itself fills stdout.
    printNote(OutputFile::isStandardOutput(output) ? stderr : stdout,
              QStringLiteral("%1, %2").arg(
                  counted(static_cast<long long>(stream.size()), "byte"),
                  counted(static_cast<long long>(CardFrame::blockCount(stream.size())), "block")));
    return kExitOk;
}
