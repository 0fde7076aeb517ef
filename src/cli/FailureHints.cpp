/*
 * Turns a failed card command's outcome into lines for stderr that name likely causes and a next
 * step, quoting setting values and the path of app.ini so the user knows what to change. explain()
 * picks lines by status and, for a failed link, narrows them in order: a port setting below the
 * USB one, then a card that could not be opened, then a card that stayed silent at its address.
 * cannotOpen() gives the lead-in and causes for a card that could not be opened. A status without
 * a case gets no lines.
 */
#include "cli/FailureHints.h"

#include "app/AppSettings.h"

namespace {

// Port settings below this value count as not USB, which the hint tells the user to change.
constexpr std::uint8_t kUsbPort = 21;

} // namespace

QStringList FailureHints::cannotOpen() {
    return {
        QStringLiteral("the sign's controller card (USB 8888:0006) could not be opened. Likely causes:"),
        QStringLiteral(
            "  - it is not plugged in or not powered: 'lsusb | grep 8888:0006' lists it when it is;"),
        QStringLiteral(
            "  - no access to the device: the udev rule (installed by the package, or copied with 'sudo cp "
            "udev/70-dravik.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules') gives it "
            "to the user at the computer and to the group plugdev, after the sign was unplugged and "
            "plugged in again; from cron or SSH the user must be in the group: 'sudo adduser $USER "
            "plugdev', then log in again;"),
        QStringLiteral("  - another program holds the card (the Dravik editor, another dravikctl): close it "
                       "and try again."),
    };
}

namespace {

// Falls back to the bare number when the port lies beyond ScreenPara's label list, so an
// out-of-range setting still prints.
QString portLabel(std::uint8_t port) {
    const QStringList& labels = ScreenPara::portLabels();
    return port < labels.size() ? labels[port] : QString::number(port);
}

} // namespace

QStringList FailureHints::explain(const CliCardSession::Outcome& outcome, const AppSettings& settings) {
    const ScreenPara& screen = settings.screenPara;
    const QString& ini = settings.iniPath;
    switch (outcome.status) {
    case CommandStatus::LinkFailed:
        // Checked before openFailed, so a port setting that points away from USB is named instead
        // of the general causes of an open failure.
        if (screen.port < kUsbPort)
            return {QStringLiteral("the port setting is %1, but the card is reached over USB only: set "
                                   "port=%2 in %3")
                        .arg(portLabel(screen.port))
                        .arg(kUsbPort)
                        .arg(ini)};
        if (outcome.openFailed)
            return cannotOpen();
        // A card that was opened but stayed silent points at the address setting rather than at
        // the device.
        return {QStringLiteral("the card was opened but did not answer at address %1 (hostAddr in %2): set "
                               "hostAddr to the card's own address, or to 255 to reach every card without "
                               "replies")
                    .arg(screen.hostAddr)
                    .arg(ini)};
    case CommandStatus::GeometryRefused: {
        // The handshake may be absent; each value then prints as 0.
        const auto& h = outcome.handshake;
        return {QStringLiteral("the card reports a screen of %1 rows and %2 columns in colour mode %3, for "
                               "which no program can be compiled: check its screen parameters (get-para, "
                               "send-para)")
                    .arg(h ? h->height : 0)
                    .arg(h ? h->width : 0)
                    .arg(h ? h->rgb : 0)};
    }
    // Both refusals get the same hint: the command needs a reply, and host address 255 brings
    // none.
    case CommandStatus::SearchRefused:
    case CommandStatus::ParaRefused:
        return {QStringLiteral("frames to host address 255 reach every card but get no answer, and this "
                               "command needs one: set hostAddr in %1 to the card's own address")
                    .arg(ini)};
    case CommandStatus::NoReply:
        // A reply whose parameters describe an impossible screen counts as NoReply;
        // impossibleScreen carries it so the hint can show its height and width.
        if (const auto& p = outcome.impossibleScreen)
            return {
                QStringLiteral("its parameters describe a screen of %1 rows and %2 columns, which no sign "
                               "has (12, 14 or 16 rows, 3 to 24 times as many columns), so they count as "
                               "no reply and nothing was taken over: give it real parameters with "
                               "send-para")
                    .arg(p->height)
                    .arg(p->width)};
        return {QStringLiteral("the card answered the handshake, then fell silent (unplugged, or busy): "
                               "check the cable and try again")};
    case CommandStatus::ProgramUnconfirmed:
        return {
            QStringLiteral("the card answered every block, but not every sending of a block that had to be "
                           "sent again, and an answer that comes late cannot be told from a later "
                           "block's: send the program again (a loose cable or a busy hub makes this "
                           "likely)")};
    // Other statuses, successes included, add nothing beyond the status message.
    default:
        return {};
    }
}
