#pragma once

#include <QString>

// One saved screen set-up: the label of each chosen entry as shown, not its index;
// height and width are pixel counts as text.
struct ScreenParaEntry {
    static constexpr int kFieldCount = 9;

    QString port;
    QString addr;
    QString height;
    QString width;
    QString rgb;
    QString oe;
    QString data;
    QString bright;
    QString bat;

    // The fields by position in the order above, which is the order of the list's columns and of
    // the screen file's attributes; name() gives that attribute name. Positions outside 0..8 are ignored.
    static const char* name(int field);
    QString text(int field) const;
    void setText(int field, const QString& text);

    friend bool operator==(const ScreenParaEntry&, const ScreenParaEntry&) = default;
};
