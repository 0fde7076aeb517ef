#include "richtext/PasteFilter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any HTML pasted into the text box, and its raw text pasted bare, keeps one format per
// character, sizes of the panel's list, and no picture or object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument pasted;
    pasted.setHtml(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CharFormat typing;
    typing.faceName = QStringLiteral("DejaVu Sans");
    const PasteFilter filter({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")}, typing);
    const RichText plain = filter.filterPlain(pasted.toRawText());
    if (plain.formats.size() != static_cast<std::size_t>(plain.text.size()))
        std::abort();
    const RichText kept = filter.filter(pasted);
    if (kept.formats.size() != static_cast<std::size_t>(kept.text.size()))
        std::abort();
    if (kept.text.contains(QChar::ObjectReplacementCharacter))
        std::abort();
    for (const CharFormat& f : kept.formats) {
        if (f.heightTwips < PasteFilter::kLeastPoints * 20 || f.heightTwips > PasteFilter::kMostPoints * 20)
            std::abort();
    }
    return 0;
}
