#include "cli/RenderCommand.h"

#include "base/SafeFileWriter.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/LabelPainter.h"
#include "cli/LedPicture.h"
#include "cli/ProgramCompiler.h"
#include "encode/ProgramEncoder.h"
#include "encode/StreamPages.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

QString typeName(std::uint8_t type) {
    switch (type) {
    case 0:
        return QStringLiteral("text");
    case 1:
        return QStringLiteral("image");
    case 2:
        return QStringLiteral("animation");
    case 3:
        return QStringLiteral("time");
    default:
        return QStringLiteral("type %1").arg(type);
    }
}

QString pagesText(int count) {
    return count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count);
}

QString caption(std::size_t index, const StreamPages::Record& record) {
    QString text = QStringLiteral("#%1 %2, effect %3, %4")
                       .arg(index + 1)
                       .arg(typeName(record.type()))
                       .arg(record.effect())
                       .arg(pagesText(record.pageCount()));
    if (record.type() == 3)
        text += QStringLiteral(" (the sign draws its clock here)");
    else if (record.pageCount() == 0)
        text += QStringLiteral(" (nothing to show)");
    return text;
}

QString modeName(std::uint8_t rgb) {
    switch (rgb) {
    case 0:
        return QStringLiteral("red");
    case 1:
        return QStringLiteral("red-green");
    case 2:
        return QStringLiteral("RGB");
    default:
        return QStringLiteral("colour mode %1").arg(rgb);
    }
}

} // namespace

int RenderCommand::run(const CliArguments& args, CliHome& home) {
    ProgramEncoder encoder(home.settings().dataFolder);
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compile(args, home, encoder, &geometry); exit != kExitOk)
        return exit;
    QString error;
    const auto pages = StreamPages::read(encoder.stream(), geometry, &error);
    if (!pages) {
        printReason(QStringLiteral("the compiled stream does not read back: %1").arg(error));
        return kExitCardFailed;
    }

    LabelPainter painter;
    const auto& records = pages->records();
    const QString title = QStringLiteral("%1: %2 x %3 %4, %5 bytes, %6 record%7")
                              .arg(QFileInfo(args.program).fileName())
                              .arg(geometry.height)
                              .arg(geometry.width)
                              .arg(modeName(geometry.rgb))
                              .arg(encoder.stream().size())
                              .arg(records.size())
                              .arg(records.size() == 1 ? "" : "s");
    std::vector<QImage> captions;
    for (std::size_t i = 0; i < records.size(); ++i)
        captions.push_back(painter.draw(caption(i, records[i])));
    const LedPicture picture(*pages, args.scale, painter.draw(title), std::move(captions));

    const QSize size = picture.size();
    if (static_cast<long long>(size.width()) * size.height() > kMaxPixels) {
        printReason(QStringLiteral("the picture would be %1 x %2 pixels, more than the %3 drawn: choose a "
                                   "smaller --scale or fewer checked items")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kMaxPixels));
        return kExitUsage;
    }
    const QImage image = picture.draw();
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        printReason(QStringLiteral("%1: cannot draw the picture (not enough memory?)").arg(args.output));
        return kExitUsage;
    }
    if (QString reason; !SafeFileWriter::write(args.output, png, &reason)) {
        printReason(QStringLiteral("%1: cannot write it (%2)").arg(args.output, reason));
        return kExitUsage;
    }
    printLine(stdout, QStringLiteral("%1 record%2, %3, %4 x %5 pixels")
                          .arg(records.size())
                          .arg(records.size() == 1 ? "" : "s")
                          .arg(pagesText(pages->totalPages()))
                          .arg(size.width())
                          .arg(size.height()));
    return kExitOk;
}
