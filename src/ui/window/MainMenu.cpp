/*
 * Builds the menu bar from the editor's shared command actions and retitles its menus for each
 * language. The constructor makes six menus, records each built-in title, and fills File, Edit,
 * Tool, System and Help with actions; View gets nothing here. `applyTexts` looks up each menu's
 * title, falls back to the built-in one when the text is empty, then marks mnemonics in two passes
 * with one shared `Mnemonic`.
 */
#include "ui/window/MainMenu.h"

#include "app/UiText.h"
#include "ui/look/Mnemonic.h"
#include "ui/window/CommandActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

MainMenu::MainMenu(const CommandActions& actions, QWidget* parent) : QMenuBar(parent), actions_(actions) {
    setAccessibleName(tr("Menu bar"));
    file_ = addMenu(QStringLiteral("File(&F)"));
    edit_ = addMenu(QStringLiteral("Edit(&E)"));
    view_ = addMenu(QStringLiteral("&View"));
    tool_ = addMenu(QStringLiteral("Tool(&T)"));
    system_ = addMenu(QStringLiteral("System(&S)"));
    help_ = addMenu(QStringLiteral("Help(&H)"));
    // The built-in titles serve both as the fallback caption and as the plain text passed to
    // `mark` with each caption.
    for (QMenu* m : {file_, edit_, view_, tool_, system_, help_})
        builtIn_.insert(m, m->title());

    const auto add = [&actions](QMenu* menu, std::initializer_list<Command> commands) {
        for (const Command c : commands)
            menu->addAction(actions.action(c));
    };
    add(file_, {Command::New, Command::Open});
    file_->addSeparator();
    add(file_, {Command::Save, Command::SaveAs});
    file_->addSeparator();
    // The Language submenu takes its title from the actions, not from the menu texts, and lists
    // every action of their language group.
    language_ = file_->addMenu(actions.languageCaption());
    language_->addActions(actions.languages()->actions());
    file_->addSeparator();
    add(file_, {Command::Exit});

    add(edit_, {Command::Undo, Command::Redo});
    edit_->addSeparator();
    add(edit_, {Command::Cut, Command::Copy, Command::Paste, Command::Duplicate, Command::DeleteSelected});

    // Detect is a toolbar command too: here it shows its shortcut.
    add(tool_, {Command::UpdateFirmware, Command::Initial, Command::CheckTime, Command::SearchScreen,
                Command::SendMenu});
    add(system_, {Command::Setting, Command::ImageEditor});
    add(help_, {Command::ViewHelp, Command::UpdateSoftware, Command::Version});
}

void MainMenu::applyTexts(const UiText& texts) {
    Mnemonic mnemonic;
    const std::pair<QMenu*, const char*> titles[] = {{file_, "file"}, {edit_, "editMenu"}, {view_, "view"},
                                                     {tool_, "tool"}, {system_, "system"}, {help_, "help"}};
    // The language file's own mnemonics first, then the free letters for the rest.
    QHash<QMenu*, QString> captions;
    for (const auto& [menu, key] : titles) {
        const QString text = texts.lookup(QString::fromLatin1(key));
        // A text missing from the language file keeps the built-in caption: an empty menu is unusable.
        captions[menu] = text.isEmpty() ? builtIn_.value(menu) : text;
    }
    // The first pass handles captions that already carry a mark, the second the rest; both go
    // through the same `Mnemonic`, so the order decides which captions reach it first.
    for (const bool own : {true, false}) {
        for (const auto& [menu, key] : titles) {
            QString& caption = captions[menu];
            // A caption in a script that joins letters never counts as given, so it always falls
            // to the second pass and loses its mark there.
            const bool given = Mnemonic::plain(caption) != caption && !Mnemonic::joinsLetters(caption);
            if (given != own)
                continue;
            // A mark inside a script that joins its letters would split the word.
            caption = Mnemonic::joinsLetters(caption)
                          ? Mnemonic::plain(caption)
                          : mnemonic.mark(caption, Mnemonic::plain(builtIn_.value(menu)));
        }
    }
    for (const auto& [menu, key] : titles)
        menu->setTitle(captions[menu]);
    // Refreshed here as well, since only the top-level titles come from `texts`.
    language_->setTitle(actions_.languageCaption());
    setAccessibleName(texts.lookup(QStringLiteral("menuBar")));
    update();
}
