#include "cli/ProgramCompiler.h"

#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/ProgramInput.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramList.h"

int ProgramCompiler::compile(const CliArguments& args, CliHome& home, ProgramEncoder& encoder,
                             SendGeometry* geometry) {
    ProgramList program;
    QString error;
    if (!ProgramInput::load(args.program, program, &error)) {
        printReason(error);
        return kExitUsage;
    }
    const ScreenPara& screen = home.settings().screenPara;
    SendGeometry g;
    if (args.geometry) {
        g = args.geometry->with(screen.rgb);
    } else {
        g.rgb = screen.rgb;
        g.height = static_cast<std::uint8_t>(screen.height());
        g.width = static_cast<std::uint16_t>(screen.width());
    }
    if (!g.isEncodable()) {
        printReason(QStringLiteral("a screen of %1 x %2 in colour mode %3 has pages of %4 bytes; the card "
                                   "takes at most %5")
                        .arg(g.height)
                        .arg(g.width)
                        .arg(g.rgb)
                        .arg(g.pageSize())
                        .arg(SendGeometry::kMaxPageSize));
        return kExitUsage;
    }
    *geometry = g;
    const EncodeResult result = encoder.encodeProgram(program, g);
    if (result.status == EncodeStatus::TooLarge) {
        printLine(stderr, home.message(StatusMessage::ProgramTooLarge));
        printReason(QStringLiteral("the program needs %1 bytes or more; the card holds %2")
                        .arg(result.size)
                        .arg(ProgramEncoder::kMaxStreamSize));
        return kExitCardFailed;
    }
    return kExitOk;
}
