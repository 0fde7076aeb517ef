/*
 * Lists the connected cards for the `list` command, numbering them from 1. A JSON entry for each
 * goes into the current report, and plain lines go to stdout only when the report is not JSON.
 * With no card, it marks the report not-found and prints the reason and the cannot-open hints to
 * stderr.
 */
#include "cli/ListCommand.h"

#include "app/UiText.h"
#include "cli/CardListing.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "commands/FailureHints.h"
#include "link/CardDevice.h"

#include <QJsonArray>

int ListCommand::run(const CliArguments&) {
    CliReport& report = CliReport::current();
    const std::vector<CardDevice> cards = CardDevice::connected();
    QJsonArray list;
    // Numbering starts at 1, so the same card has the same number in the JSON and in the plain
    // listing.
    for (std::size_t i = 0; i < cards.size(); ++i)
        list.append(CardListing::json(static_cast<int>(i) + 1, cards[i]));
    report.set(QStringLiteral("cards"), list);
    if (!report.json()) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            printLine(stdout, CardListing::line(static_cast<int>(i) + 1, cards[i]));
    }
    if (!cards.empty())
        return kExitOk;
    report.setStatus(QStringLiteral("not-found"));
    printReason(QStringLiteral("no sign's card (USB 8888:0006) is connected. Likely causes:"));
    // The hints after their first line each go to stderr as a listed line.
    for (const QString& line : listed(FailureHints::cannotOpen(UiText(QString())).mid(1)))
        printLine(stderr, line);
    return kExitCardFailed;
}
