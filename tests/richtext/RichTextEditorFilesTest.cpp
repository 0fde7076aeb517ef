#include "RichTextTestSupport.h"
#include "richtext/RichTextReader.h"

namespace {

constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0xFF0000;

std::vector<FormatRun> read(const char* name) {
    return runsOf(RichTextReader::read(fixture(name)));
}

} // namespace

// Chinese WordPad: the face name and the text are GBK bytes of code page 936, two per character.
TEST(RichTextEditorFiles, WordPadWithCodePage936) {
    const QString song = QStringLiteral("宋体");
    const std::vector<FormatRun> expected{
        {QStringLiteral("你好"), format(song, 240, kAutomatic)},
        {QStringLiteral("Hi"), format(QStringLiteral("Calibri"), 320, kRed, {.bold = true})},
        {QStringLiteral("世界"), format(song, 240, kAutomatic)},
    };
    EXPECT_EQ(read("wordpad_936.rtf"), expected);
}

// A rich-edit control's stream: every paragraph ends in \par, the empty last one included,
// and text in Big5 and Shift-JIS fonts (whose trail bytes may be ASCII letters).
TEST(RichTextEditorFiles, RichEditControlStream) {
    const QString arial = QStringLiteral("Arial");
    const QString courier = QStringLiteral("Courier New");
    const QString mingLiu = QStringLiteral("新細明體");
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    const std::vector<FormatRun> expected{
        {QStringLiteral("Red "), format(arial, 240, kRed)},
        {QStringLiteral("Green"), format(arial, 240, kGreen, {.italic = true})},
        {QStringLiteral("\r"), format(arial, 240, kGreen)},
        {QStringLiteral("Blue"), format(courier, 180, kBlue, {.underline = true})},
        {QStringLiteral("\tx\u2028y\r"), format(courier, 180, kBlue)},
        {QStringLiteral("中文"), format(mingLiu, 200, kRed)},
        {QStringLiteral("日本語\r"), format(gothic, 200, kRed)},
    };
    EXPECT_EQ(read("richedit_stream.rtf"), expected);
}

// LibreOffice: styles, info and generator skipped, \uN with \ucN fallbacks of one and two
// bytes, a surrogate pair written once negative and once above 32767, list numbering skipped.
TEST(RichTextEditorFiles, LibreOfficeWriter) {
    const QString serif = QStringLiteral("Liberation Serif");
    const std::vector<FormatRun> expected{
        {QStringLiteral("Café "), format(serif, 240, kAutomatic)},
        {QStringLiteral("bold red"), format(serif, 320, 0x1E21C9, {.bold = true})},
        {QStringLiteral(" "), format(serif, 240, kAutomatic)},
        {QStringLiteral("你好"), format(QStringLiteral("Noto Sans CJK SC"), 240, kAutomatic)},
        {QStringLiteral("😀"), format(serif, 240, kBlue, {.italic = true})},
        {QStringLiteral("\r"), format(serif, 240, kAutomatic)},
        {QStringLiteral("end—’s"), format(serif, 240, kAutomatic, {.underline = true})},
    };
    EXPECT_EQ(read("libreoffice.rtf"), expected);
}

// TextEdit: a flat font table, \cf0 for the automatic colour and a backslash before a line
// end as the paragraph mark.
TEST(RichTextEditorFiles, MacTextEdit) {
    const QString helvetica = QStringLiteral("Helvetica");
    const std::vector<FormatRun> expected{
        {QStringLiteral("Hello "), format(helvetica, 240, kAutomatic)},
        {QStringLiteral("red\r"), format(helvetica, 240, 0x0702FB)},
        {QStringLiteral("你好"), format(QStringLiteral("PingFangSC-Regular"), 240, 0x0702FB)},
        {QStringLiteral("Big"), format(QStringLiteral("Helvetica-Bold"), 360, kAutomatic, {.bold = true})},
    };
    EXPECT_EQ(read("textedit.rtf"), expected);
}
