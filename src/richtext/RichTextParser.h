#pragma once

#include "richtext/RichText.h"
#include "richtext/RichTextBuilder.h"
#include "richtext/RichTextFontTable.h"
#include "richtext/RichTextLexer.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

// Reads the characters and their formats out of RTF bytes. Groups are kept on an explicit
// stack, so any nesting depth is safe; whatever cannot be understood is passed over.
class RichTextParser {
public:
    // Deeper groups share the state of the group at this depth; no editor nests this far.
    static constexpr std::size_t kMaxDepth = 1 << 18;

    static RichText parse(QByteArrayView rtf);

private:
    enum class Destination : std::uint8_t { Text, Skip, FontTable, ColorTable };
    // What a group changes; restored when the group closes.
    struct Group {
        std::int32_t font = -1; // -1: the default font
        std::int32_t halfPoints = 24;
        std::int32_t color = 0;       // index into the colour table; 0 is the automatic colour
        std::int32_t unicodeSkip = 1; // \ucN
        bool bold = false;
        bool italic = false;
        bool underline = false;
        Destination destination = Destination::Text;
    };

    explicit RichTextParser(QByteArrayView rtf) : lexer_(rtf) {}
    RichText run();

    void openGroup();
    void closeGroup();
    void controlWord(const RichTextLexer::Token& token);
    void controlSymbol(char symbol);
    void text(QByteArrayView bytes);
    void hexByte(std::uint8_t byte);
    void unit(char16_t unit);
    void paragraph();
    void commitColor();

    const CharFormat& format();
    const RichTextFontTable::Font* font(std::int32_t number) const;
    int documentCodePage() const { return documentCodePage_ > 0 ? documentCodePage_ : 1252; }
    int textCodePage() const;

    RichTextLexer lexer_;
    RichTextBuilder out_;
    RichTextFontTable fonts_;
    std::vector<std::optional<std::uint32_t>> colors_;
    std::uint32_t red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    std::vector<Group> stack_;
    Group group_;
    std::size_t overflow_ = 0; // groups opened beyond kMaxDepth
    std::int32_t skip_ = 0;    // fallback characters still to pass over after \uN
    std::int32_t defaultFont_ = -1;
    int documentCodePage_ = 0;
    bool done_ = false;

    CharFormat format_;
    bool formatStale_ = true;
};
