#pragma once

#include "Dravikctl.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A home folder of its own for every test (settings, data folder) and the program beside it.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QString home() const { return dir_.filePath(QStringLiteral("home")); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The fixture program: a text item, an unchecked one, a clock.
    QString program() const { return path(QStringLiteral("program.xml")); }
    QString cardState() const { return path(QStringLiteral("card.state")); }
    QString cardLog() const { return path(QStringLiteral("card.log")); }
    // The end status message n in English, as dravikctl prints it.
    static QString message(int n);
    // Lines of the card's log with the given command code.
    QStringList loggedFrames(std::uint8_t command) const;
    // A dravikctl on this home whose card keeps its state and log beside it.
    Dravikctl dravikctl() const;

private:
    QTemporaryDir dir_;
};
