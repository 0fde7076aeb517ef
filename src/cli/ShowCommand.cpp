#include "cli/ShowCommand.h"

#include "cli/CardCommandLine.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/EncodeCommand.h"
#include "cli/ProgramCompiler.h"
#include "cli/RenderCommand.h"
#include "cli/ShowProgram.h"
#include "encode/ProgramEncoder.h"

#include <cstdio>

int ShowCommand::run(const CliArguments& args, CliHome& home) {
    ShowProgram show;
    QString error;
    if (!show.build(args.show, home, stdin, &error)) {
        printReason(error);
        return kExitUsage;
    }
    if (args.output.isEmpty() && args.show.render.isEmpty()) {
        const CardCommandLine::GivenProgram given{&show.program(), &show.texts(), ShowProgram::kDataFolder,
                                                  &show.pictures()};
        return CardCommandLine::run(args, home, &given);
    }
    ProgramEncoder encoder(ShowProgram::kDataFolder, show.texts());
    encoder.usePictures(&show.pictures());
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compileLoaded(args, home, show.program(), encoder, &geometry);
        exit != kExitOk)
        return exit;
    if (!args.output.isEmpty())
        return EncodeCommand::writeStream(args.output, encoder);
    return RenderCommand::draw(args, home, show.program(), encoder, geometry, QStringLiteral("show"),
                               args.show.render);
}
