/*
 * Renders a compiled program as a PNG for the `render` command. run() compiles the file named in
 * the arguments and hands it to draw(). draw() reads the stream back into records and pages, and
 * captions each record with its checked item and effect name. It then lays out the picture,
 * refuses one over the pixel limit, and writes it to the output path or stdout. A summary goes
 * into the report and, unless the report is JSON, a note to stdout or stderr.
 */
#include "cli/RenderCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/OutputFile.h"
#include "cli/ProgramCompiler.h"
#include "cli/ScreenLabel.h"
#include "encode/LedPicture.h"
#include "encode/ProgramEncoder.h"
#include "encode/RecordHeader.h"
#include "encode/StreamPages.h"
#include "program/ItemLabel.h"
#include "program/ProgramList.h"
#include "text/LabelPainter.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

QString pagesText(int count) {
    // With count 3 this reads "3 pages".
    return counted(count, "page");
}

// "#1 "greeting" text: Immediate, 3 pages": the record's number, its item, and the effect by the
// name the editor's list gives it.
QString caption(std::size_t index, const StreamPages::Record& record, const ProgramItem* item,
                const QStringList& effects) {
    // Record numbers in captions are 1-based.
    QString text = QStringLiteral("#%1").arg(index + 1);
    if (item)
        text += QStringLiteral(" \"%1\" %2").arg(item->name, ItemLabel::typeName(item->type()));
    // A clock record has no pages to describe, so the caption stops here.
    if (record.type() == static_cast<std::uint8_t>(ItemType::Time))
        return text + QStringLiteral(": the sign draws its clock here");
    // An effect number past the editor's list shows as "effect N".
    const QString effect = record.effect() < effects.size()
                               ? effects[record.effect()]
                               : QStringLiteral("effect %1").arg(record.effect());
    text += QStringLiteral(": %1, %2").arg(effect, pagesText(record.pageCount()));
    if (record.pageCount() == 0)
        text += QStringLiteral(" (nothing to show)");
    // The card draws the border over the pages as it plays them; the picture shows the pages.
    if (const std::uint8_t border = record.header[RecordHeader::kBorder]; border != 0)
        text += QStringLiteral(", border %1 (drawn by the card, not here)").arg(border);
    return text;
}

} // namespace

int RenderCommand::run(const CliArguments& args, CliHome& home) {
    ProgramList program;
    ProgramEncoder encoder(home.settings().dataFolder);
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compile(args, home, program, encoder, &geometry); exit != kExitOk)
        return exit;
    // The title uses the program file's name without its folders.
    return draw(args, home, program, encoder, geometry, QFileInfo(args.program).fileName(), args.output);
}

int RenderCommand::draw(const CliArguments& args, const CliHome& home, const ProgramList& program,
                        const ProgramEncoder& encoder, const SendGeometry& geometry, const QString& name,
                        const QString& output) {
    QString error;
    // The stream is decoded back, so the picture shows what the card would receive rather than the
    // program as written.
    const auto pages = StreamPages::read(encoder.stream(), geometry, &error);
    if (!pages) {
        printReason(QStringLiteral("the compiled stream does not read back: %1").arg(error));
        return kExitCardFailed;
    }

    LabelPainter painter;
    const auto& records = pages->records();
    const QString title = QStringLiteral("%1: %2, %3, %4")
                              .arg(name, ScreenLabel::of(geometry),
                                   counted(static_cast<long long>(encoder.stream().size()), "byte"),
                                   counted(static_cast<long long>(records.size()), "record"));
    // Record i is the i-th checked item.
    std::vector<const ProgramItem*> checked;
    // Pointers to the checked items, in program order; a record beyond them gets a caption without
    // an item.
    for (const ProgramItem& item : program.items()) {
        if (item.check)
            checked.push_back(&item);
    }
    const QStringList effects = home.texts().effectNames();
    std::vector<QImage> captions;
    for (std::size_t i = 0; i < records.size(); ++i)
        captions.push_back(
            painter.draw(caption(i, records[i], i < checked.size() ? checked[i] : nullptr, effects)));
    const LedPicture picture(*pages, args.scale, painter.draw(title), std::move(captions));

    const QSize size = picture.size();
    // Width times height is computed in long long so a huge picture cannot overflow an int before
    // the limit check.
    if (static_cast<long long>(size.width()) * size.height() > kMaxPixels) {
        // A larger scale multiplies the size, so a smaller scale is suggested only when the scale
        // is above 1.
        const QString remedy = args.scale > 1
                                   ? QStringLiteral("choose a smaller --scale or fewer checked items")
                                   : QStringLiteral("check fewer items");
        printReason(QStringLiteral("the picture would be %1 x %2 pixels, more than the %3 drawn: %4")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kMaxPixels)
                        .arg(remedy));
        return kExitUsage;
    }
    const QImage image = picture.draw();
    QByteArray png;
    QBuffer buffer(&png);
    // A null image, a buffer that will not open, or a failed PNG encode all lead to the same
    // message.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        printReason(QStringLiteral("%1: cannot draw the picture (not enough memory?)").arg(output));
        return kExitUsage;
    }
    // The output is written only after the PNG is complete in memory, so a failure to draw the
    // picture writes nothing to the output.
    if (QString reason; !OutputFile::write(output, png, &reason)) {
        printReason(QStringLiteral("%1: cannot write it (%2)").arg(output, reason));
        // Standard output that cannot be written fails the command as for any other result.
        return OutputFile::isStandardOutput(output) ? kExitCardFailed : kExitUsage;
    }
    CliReport& report = CliReport::current();
    report.set(QStringLiteral("output"), output);
    report.set(QStringLiteral("records"), static_cast<qint64>(records.size()));
    report.set(QStringLiteral("pages"), pages->totalPages());
    // In JSON mode the report carries the summary, so no note is printed.
    if (report.json())
        return kExitOk;
    // With the picture on stdout the summary must not mix into it.
    printNote(
        OutputFile::isStandardOutput(output) ? stderr : stdout,
        QStringLiteral("%1, %2, %3 x %4 pixels")
            .arg(counted(static_cast<long long>(records.size()), "record"), pagesText(pages->totalPages()))
            .arg(size.width())
            .arg(size.height()));
    return kExitOk;
}
