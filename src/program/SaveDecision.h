#pragma once

class ProgramDocument;
class QString;

// What happens to the program before it is closed or replaced by another (New, Open, the end of
// the session): it is stored without asking, unless storing it could lose what its file holds
// and the program does not.
class SaveDecision {
public:
    enum class Step {
        Nothing,   // the file already holds the program
        Store,     // write it without asking
        AskUnread, // the file holds elements this version does not read
        AskChanged // someone else changed the file since it was read
    };

    // `target` is where the program goes: its own file, or the default file for one without.
    static Step beforeReplacing(const ProgramDocument& document, const QString& target);
    // The Save command, to the program's own file.
    static Step beforeSaving(const ProgramDocument& document);
};
