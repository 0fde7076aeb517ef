#pragma once

#include <QHash>
#include <QMenuBar>

class CommandActions;
class QMenu;
class UiText;

// The menu bar: File (with the Language submenu), Edit, View, Tool, System, Help, made of the editor's
// command actions; the View menu is filled by the preview.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(const CommandActions& actions, QWidget* parent = nullptr);

    // The menus' own titles; the entries take theirs from their actions.
    void applyTexts(const UiText& texts);

    QMenu* fileMenu() const { return file_; }
    QMenu* editMenu() const { return edit_; }
    QMenu* viewMenu() const { return view_; }
    QMenu* toolMenu() const { return tool_; }
    QMenu* systemMenu() const { return system_; }
    QMenu* helpMenu() const { return help_; }
    QMenu* languageMenu() const { return language_; }

private:
    const CommandActions& actions_;
    QMenu* file_;
    QMenu* language_;
    QMenu* edit_;
    QMenu* view_;
    QMenu* tool_;
    QMenu* system_;
    QMenu* help_;
    QHash<const QMenu*, QString> builtIn_;
};
