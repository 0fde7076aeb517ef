#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

// The palettes a window must read well under: the platform's light one and a dark desktop theme
// (white text, as most dark themes have).
inline QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 56), base(35, 35, 38), text(Qt::white), disabled(128, 128, 128);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, disabled);
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, Qt::black);
        p.setColor(group, QPalette::Light, QColor(80, 80, 84));
        p.setColor(group, QPalette::Midlight, QColor(66, 66, 70));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 42));
        p.setColor(group, QPalette::Dark, QColor(25, 25, 27));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

// Sets the application's palette (and font) for a scope, as a desktop theme does, and puts back
// what was there.
class ScopedLook {
public:
    ScopedLook(const QPalette& palette, const QFont& font)
        : palette_(QApplication::palette()), font_(QApplication::font()) {
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
    ~ScopedLook() {
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    QPalette palette_;
    QFont font_;
};
