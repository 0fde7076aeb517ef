#pragma once

#include "Dravikctl.h"

#include "encode/SendGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class ProgramList;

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

    // Writes `bytes` to `name` in the test's folder (folders made as needed); returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // A BMP of `size` in one colour, at `name` in the test's folder; returns its path.
    QString picture(const QString& name, QRgb colour, QSize size = QSize(20, 12)) const;
    // Saves `program` as `name` in the test's folder; returns its path.
    QString saveAs(const QString& name, const ProgramList& program) const;
    // The stream the editor's encoder makes of a program file with this home's data folder.
    std::vector<std::uint8_t> encodeHere(const QString& programFile, const SendGeometry& geometry) const;
    static std::vector<std::uint8_t> bytesOf(const QString& file);

private:
    QTemporaryDir dir_;
};
