#pragma once

#include "text/FontMatcher.h"

#include <QString>

#include <optional>
#include <vector>

typedef struct _FcFontSet FcFontSet;
typedef struct _FcCharSet FcCharSet;

// Every face fontconfig ranks for a family at one pixel size, best first: the family, the
// sans-serif families, then all the others. The first family in it that has a character is the
// one to draw that character with when a format's own face lacks it. Weight and slant play no
// part in the ranking, so one ranking serves every look of the family.
class FontRanking {
public:
    FontRanking(const QString& family, int em);
    ~FontRanking();
    FontRanking(const FontRanking&) = delete;
    FontRanking& operator=(const FontRanking&) = delete;

    int em() const { return em_; }
    int size() const;
    // Whether face i's character map holds `c`, as fontconfig read it.
    bool covers(int i, char32_t c) const;
    // The family face i belongs to.
    QString family(int i) const;
    // Of the faces from i on of face i's family that have `c`, the one with the slant asked for,
    // then the nearest weight; the ranking breaks ties.
    int closest(int i, char32_t c, bool bold, bool italic) const;
    // Face i itself at the weight and slant asked for, synthesising what it lacks.
    std::optional<FontMatch> face(int i, bool bold, bool italic) const;
    // Only outline faces: the ranking is the same at every size.
    bool isScalable() const { return scalable_; }

private:
    FcFontSet* fonts_ = nullptr;
    // Each face's character map, owned by fonts_: looked up for every character a face lacks.
    std::vector<const FcCharSet*> characters_;
    int em_;
    bool scalable_ = true;
};
