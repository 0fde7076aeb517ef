#pragma once

#include <QString>

class DecodedPictures;
class ProgramList;

// The files the checked items are drawn from. A send refuses a program whose checked item cannot
// be drawn, before the card is opened: the encoder would send that item as a blank record, and
// the sign would show a hole in its program that nobody hears of.
class ItemFileCheck {
public:
    // One line naming the first checked item whose rich-text, picture or animation file is
    // missing, unreadable, of an unknown format or too large to decode, and that file; empty when
    // every checked item can be drawn. Text files are looked for in `dataFolder`, pictures and
    // animations as the encoder finds them. What the check decodes goes into `decoded`, when
    // given, for the encoder that compiles the program next.
    static QString firstProblem(const ProgramList& program, const QString& dataFolder,
                                DecodedPictures* decoded = nullptr);
    // The same for the pictures and animations only, for texts that are not read from files.
    static QString firstPictureProblem(const ProgramList& program, DecodedPictures* decoded = nullptr);

private:
    static QString firstProblem(const ProgramList& program, const QString& dataFolder, bool texts,
                                DecodedPictures* decoded);
};
