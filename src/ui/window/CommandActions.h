#pragma once

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QActionGroup;
class UiText;

// The editor's commands by name.
enum class Command {
    New,
    Open,
    Save,
    SaveAs,
    Exit,
    UpdateFirmware,
    Initial,
    CheckTime,
    SearchScreen,
    SendMenu, // the Tool menu's Send: every item counts, ticked or not
    Setting,
    ImageEditor,
    ViewHelp,
    UpdateSoftware,
    Version,
    AddText,
    AddImage,
    AddAnimation,
    AddTime,
    DeleteSelected,
    EditTags,
    MoveUp,
    MoveDown,
    Send, // the toolbar's Send: only ticked items count
    AllPages,
    // The Edit menu: the program's history and the items on the clipboard.
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Duplicate,
};

// One QAction per command, shown alike by the menu bar, the toolbar and the tree's menus, so a
// caption, shortcut or enabled state is set once. Whoever runs a command connects to its action.
class CommandActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kCommandCount = static_cast<int>(Command::Duplicate) + 1;
    static constexpr int kLanguageCount = 9; // 0 automatic, then the eight languages

    explicit CommandActions(QObject* parent = nullptr);

    QAction* action(Command command) const;
    // The Language submenu's entry of language 0 (automatic) .. 8; checkable, one at a time.
    QAction* language(int language) const;
    QActionGroup* languages() const { return languages_; }
    // The File menu's caption for the Language submenu, with its mnemonic.
    QString languageCaption() const { return languageCaption_; }

    // The language's captions with mnemonics (none inside a script that joins its letters); a text
    // missing from the language file keeps the built-in caption.
    void applyTexts(const UiText& texts);
    void checkLanguage(int language);
    bool isCardCommand(Command command) const;

signals:
    void languageChosen(int language);
    // A command was given, from a menu, the toolbar or a key; sent before the command runs.
    void commandStarted(Command command);

private:
    std::array<QAction*, kCommandCount> actions_{};
    std::array<QAction*, kLanguageCount> languageActions_{};
    QActionGroup* languages_ = nullptr;
    QString languageCaption_;
};
