#pragma once

#include "ui/CommandId.h"

#include <QWidget>

#include <map>

class QToolButton;
class UiText;

// The toolbar: flat 64 x 36 buttons with a 16 x 16 image above the caption, at fixed places:
// Text, Image, Animation, Time | Delete | Check time, Search screen, Send. A caption too wide for
// its button is shortened with an ellipsis and shown whole as a tooltip.
class CommandToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 64;
    static constexpr int kButtonHeight = 36;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kHeight = kButtonHeight + 4;

    explicit CommandToolBar(QWidget* parent = nullptr);

    void applyTexts(const UiText& texts);
    QToolButton* button(CommandId id) const;
    // The whole text of a button's caption, before any shortening.
    QString caption(CommandId id) const;

signals:
    void command(CommandId id);

private:
    void setCaption(QToolButton* button, const QString& text);

    std::map<CommandId, QToolButton*> buttons_;
    std::map<const QToolButton*, QString> captions_;
    std::map<const QToolButton*, QString> builtIn_;
};
