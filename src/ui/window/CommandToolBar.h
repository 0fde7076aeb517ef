#pragma once

#include <QWidget>

#include <map>

enum class Command;
class CommandActions;
class QToolButton;

// The toolbar: flat buttons with a 16 x 16 image above the caption, in one row from the leading
// edge: Text, Image, Animation, Time | Delete | Check time, Search screen, Send. A button is
// 64 x 36 at least and as wide as its caption needs, so no caption is ever cut.
class CommandToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 64;
    static constexpr int kButtonHeight = 36;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kMargin = 2;

    explicit CommandToolBar(const CommandActions& actions, QWidget* parent = nullptr);

    QToolButton* button(Command command) const;

private:
    std::map<Command, QToolButton*> buttons_;
};
