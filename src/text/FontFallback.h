#pragma once

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class FontCache;
class FontFace;
class FontRanking;

// Which face draws each character of one format. The format's own face draws what its character
// map has. A character it lacks comes from the first family fontconfig ranks for the format's
// family that has it, at the same em: that family's face for the format's weight and slant when
// it has the character, else the family's closest face that has it, with bold or italic
// synthesised. So a Chinese text in a face missing here, or Latin letters in an Arabic face, show
// real glyphs, not boxes. Characters no face has, and controls and format characters that draw
// nothing, stay with the own face.
class FontFallback {
public:
    FontFallback(FontCache& fonts, FontFace& own, const QString& family, bool bold, bool italic);
    ~FontFallback();
    FontFallback(const FontFallback&) = delete;
    FontFallback& operator=(const FontFallback&) = delete;

    FontFace& faceFor(char32_t c);

private:
    // The faces tried for one ranked face, opened when first needed (null: unusable).
    struct Candidate {
        bool familyTried = false;
        bool rankedTried = false;
        FontFace* family = nullptr;
        FontFace* ranked = nullptr;
    };

    FontFace* search(char32_t c);
    FontFace* familyFace(int i);
    FontFace* rankedFace(int i);

    FontCache& fonts_;
    FontFace& own_;
    QString family_;
    bool bold_;
    bool italic_;
    std::shared_ptr<FontRanking> ranking_; // asked for at the first missing character
    std::vector<Candidate> candidates_;
    std::unordered_map<char32_t, FontFace*> faces_;
};
