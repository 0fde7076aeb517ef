#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

typedef struct _FcPattern FcPattern;

// A face chosen by fontconfig, and what must be synthesised because the family lacks it.
struct FontMatch {
    QByteArray file;
    QString family; // the face's family name, as the list of families spells it
    int index = 0;  // face within the file
    bool emboldened = false;
    bool slanted = false;
    bool scalable = true; // outlines: the same face serves every size
};

// Font matching through fontconfig's configuration (weight 400 or 700, roman or italic, pixel size).
class FontMatcher {
public:
    // The face of `family`, or of a family the configuration puts in its place (Liberation Sans for
    // Arial); nothing when the family is missing.
    static std::optional<FontMatch> matchFamily(const QString& family, bool bold, bool italic, int em);
    // The face fontconfig chooses for the sans-serif family.
    static std::optional<FontMatch> matchSansSerif(bool bold, bool italic, int em);

    // A pattern asking for `family` (none when empty) then sans-serif at the regular weight and
    // roman slant and the pixel size, with the configuration's substitutions done. The caller
    // destroys it.
    static FcPattern* request(const QByteArray& family, int em);
    // The face `pattern` names, drawn at the weight and slant asked for: what the face lacks is
    // synthesised, unless the configuration has already marked it.
    static std::optional<FontMatch> describe(const FcPattern* pattern, bool bold, bool italic);
};
