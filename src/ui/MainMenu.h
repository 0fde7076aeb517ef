#pragma once

#include "ui/CommandId.h"

#include <QHash>
#include <QMenuBar>

#include <map>

class QAction;
class QMenu;
class UiText;

// The menu bar: File (with the Language submenu), Tool, System, Help. Every entry reports its
// command number through `command`.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent = nullptr);

    // Replaces the captions by the language's texts; an entry keeps its command.
    void applyTexts(const UiText& texts);
    // Moves the Language submenu's check mark to `language` (0 automatic, 1..8).
    void checkLanguage(int language);
    // The Tool menu's card commands, which wait while one runs, as the toolbar does.
    void setCardCommandsEnabled(bool enabled);

    QAction* action(CommandId id) const;
    QMenu* fileMenu() const { return file_; }
    QMenu* toolMenu() const { return tool_; }
    QMenu* systemMenu() const { return system_; }
    QMenu* helpMenu() const { return help_; }
    QMenu* languageMenu() const { return language_; }

signals:
    void command(CommandId id);

private:
    QAction* addEntry(QMenu* menu, CommandId id, const QString& caption);

    QMenu* file_;
    QMenu* language_;
    QMenu* tool_;
    QMenu* system_;
    QMenu* help_;
    std::map<CommandId, QAction*> actions_;
    QHash<const QAction*, QString> builtIn_;
};
