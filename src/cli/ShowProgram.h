#pragma once

#include "cli/ShowOptions.h"
#include "encode/DecodedPictures.h"
#include "encode/RichTextItemRenderer.h"
#include "program/ProgramList.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <limits>
#include <optional>

class CliHome;

// The program of `show`, made in memory as the editor makes it: items with the editor's
// defaults, each text's rich text written by the editor's writer and read back by its reader
// when the encoder draws it. Nothing is written to the user's folder.
class ShowProgram {
public:
    // The folder the texts' documents are filed under; nothing is ever read from it.
    static const QString kDataFolder;
    // The most a script can pipe in: far more than the card holds.
    static constexpr qint64 kMaxInput = 4 << 20;

    // Builds the items of `options`; false with one line of reason (a bad name, an unreadable
    // picture, nothing on standard input). `input` is read for the item "-".
    bool build(const ShowOptions& options, const CliHome& home, std::FILE* input, QString* error);

    // The most text items build() takes, and where ("on a 16 x 96 screen"), for the refusal.
    void limitTexts(qsizetype most, const QString& where) {
        maxTexts_ = most;
        maxTextsWhere_ = where;
    }
    // Whether build() refused more texts than a card holds.
    bool refusedTooMany() const { return tooMany_; }

    ProgramList& program() { return program_; }
    const ProgramList& program() const { return program_; }
    // The texts' rich text, held for the encoder.
    RichTextItemRenderer& texts() { return texts_; }
    // The pictures decoded to check them, held for the encoder.
    DecodedPictures& pictures() { return pictures_; }

    // Position 0..count-1 of `typed` among `names` (the configured language's, then English),
    // or its number; nothing when it is neither. Case, spaces, '-' and '_' do not count.
    static std::optional<int> choose(const QString& typed, const QStringList& names,
                                     const QStringList& englishNames);

private:
    void addText(const QString& text, const ShowOptions& options, const CharFormat& format);
    void applyAttributes(ProgramItem& item, const ShowOptions& options) const;

    ProgramList program_;
    int effect_ = 0;
    int border_ = 0;
    int borderColor_ = 0;
    RichTextItemRenderer texts_;
    DecodedPictures pictures_;
    qsizetype maxTexts_ = std::numeric_limits<qsizetype>::max();
    QString maxTextsWhere_;
    bool tooMany_ = false;
};
