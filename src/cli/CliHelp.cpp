/*
 * Holds the help texts of dravikctl as raw string literals and hands out the one for a command as
 * a QString. The general text serves both the bare line and `help` without a command, while each
 * other command has its own text with its usage line, options and examples. The texts state exit
 * statuses, JSON keys, option ranges and defaults that other code produces or checks, so a change
 * to that behaviour needs the matching text changed here by hand; nothing ties the two together at
 * build time.
 */
#include "cli/CliHelp.h"

namespace {

// The text for CliCommand::None and CliCommand::Help. Its exit statuses 0 to 4 are the values of
// CliExit (kExitOk, kExitCardFailed, kExitUsage, kExitUnconfirmed, kExitUnanswered), and its usage
// line names the global options that CliArguments reads into home, device, json and quiet. The
// JSON section lists, per command, the keys the text promises on every end, including usage
// errors, so a key added to or dropped from the output must be added or dropped here as well. Its
// command list puts help last, unlike the table of command names.
const char* const kOverview =
    R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] COMMAND [ARGUMENTS]

Command-line companion of Dravik, the editor and loader of the USB LED message sign.

Commands:
  show TEXT... [OPTIONS]
                        put a message on the sign: each TEXT one text item ('-' reads
                        standard input, one item per line), with an effect, speed, colour...
  list                  list the connected signs' cards
  encode PROGRAM.xml -o FILE [--geometry ROWSxCOLS[:RGB]]
                        compile the checked items into the sign's byte stream
  render PROGRAM.xml -o FILE.png [--geometry ROWSxCOLS[:RGB]] [--scale N]
                        draw every page of the compiled program as the sign lights it
  send PROGRAM.xml      compile the program for the sign's screen and send it
  check-time            set the sign's clock from this computer's clock
  initial               send the Initial command
  search-screen         ask the sign for its screen set-up and keep it in app.ini
  get-para              read the sign's screen parameters
  send-para [OPTIONS]   write screen parameters into the sign
  help [COMMAND]        this text, or the help of one command

Options (each given once):
  --home DIR   the folder of app.ini, screenPara.xml, data/ and language/
               (default: $DRAVIK_HOME, else the folder of this program when it holds
               language/, else $XDG_DATA_HOME/dravik, that is ~/.local/share/dravik, as
               for the editor)
  --device CARD
               the card a card command talks to when several are connected: its device
               path, its USB serial number or USB location, or its number in 'list'
               (default: $DRAVIK_DEVICE). Without either the only card connected is used;
               with several the command refuses and lists them
  --json       print the end as one JSON object on one line of stdout (see JSON below)
  -q, --quiet  print nothing but errors and the data asked for: no progress, no status
               message, no summary, no warnings
  -h, --help   show help; 'dravikctl COMMAND --help' shows the help of COMMAND
  --version    show the version

PROGRAM.xml is a program file as the Dravik editor saves it (in its user/ folder); the
rich-text files of its text items are read from DIR/data/, and picture and animation paths
that are not absolute are taken from the program file's folder.

The card is reached over USB (vendor 8888, product 0006) with the port and host address of
DIR/app.ini (keys port and hostAddr). Messages are in the language chosen there. An app.ini
that cannot be read, is no ini file or holds a number key that is not a number is an error
naming the file and line (exit status 1): the editor's defaults would be a silent guess.

Exit status:
  0  the command succeeded (its status message is printed on stdout); warnings about
     checked items that light no LED go to stderr
  1  the card command, or the compilation, failed, or no item is checked (the status
     message and the likely causes are printed on stderr); --device names no connected
     card; list finds none; app.ini is unusable; stdout could not be written
  2  a usage error, or an input that cannot be used: a program file that is missing or
     no program, a checked item whose file is missing, unreadable, of an unknown format or
     too large, a text that cannot be shown, an output that cannot be written (one line on
     stderr); several cards are connected, or share the serial number --device gives, and
     nothing chooses one (they are listed)
  3  send and show only: every block went out, but the card did not confirm them all, so it
     may not hold the whole program; sending it again fixes that (the message is on stderr)
  4  sent without confirmation: host address 255 reaches every card and none answers, so
     nothing confirms that the sign took it (the frames all went out)

JSON:
  With --json every run prints exactly one line on stdout, whatever the end, usage errors
  included. Every line has "command" (null when the line names none; "help" for help),
  "status" and "message" (the end's message or first reason, null when there is none), and
  the keys of its command, on every end, null where a value is not known:
    list                    "cards": [{"number", "path", "serial", "location",
                            "interface", "key"}]
    every card command      "card" (as in "cards"), "cards" (the cards connected),
                            "hints" (what to do about a failure)
    send, show              "bytes", "blocks", "screen" {"height", "width", "rgb"},
                            "warnings", "resentBlocks"
    encode, render, show    "bytes", "blocks", "screen", "warnings", "output"
    render, show            "records", "pages"
    get-para, search-screen "parameters"; search-screen also "settingsSaved"
    help, --version         "help", "version"
  The statuses and their exit status:
    0  ok
    1  not-found (no card), no-access, busy, link-failed, no-reply, needs-card-address,
       too-large, screen-refused, nothing-to-send, card-not-found (--device names none),
       editor-open, settings-error, settings-not-saved, stopped, failed
    2  usage, bad-input, several-cards
    3  unconfirmed
    4  sent-without-confirmation
)";

// Uses the delimiter `text` because the body holds `"$(command)"`, whose closing `)"` would end a
// plain R"( literal early and break the build. The items section says --image, --animation and
// --clock stand among the texts in the order given, which is the order CliArguments::checkShow
// keeps. The effect names and their count (numbers 0 to 27) and the speed, stay and border ranges
// are stated only here, so they must follow the editor's lists if those change. The examples show
// the global options before the command, as the usage line requires.
const char* const kShow =
    R"text(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] show TEXT... [OPTIONS]

Puts a message on the sign in one command. Each TEXT becomes one text item; '-' reads
standard input and makes one text item of every line that is not blank. --image, --animation
and --clock add items where they stand among the texts. The items are made exactly as the
editor makes them, so the sign shows what the editor would send for the same items; nothing
is written to DIR. Without -o or --render the program is sent as 'send' sends one.

Items:
  --image FILE.bmp      a picture item (BMP, or any picture the editor reads)
  --animation FILE.gif  an animation item
  --clock               a clock item: the sign shows its own date and time

Every text and picture item gets (each option given once; defaults: those of a new item in
the editor):
  --effect EFFECT       its number 0 to 27 or its name, in the configured language or in
                        English, case, spaces and '-' ignored: Immediate, Continuous scroll
                        left, Continuous scroll right, Move left, Move right, Move up, Move
                        down, Wipe left, Wipe right, Wipe up, Wipe down, Wipe up-left, Wipe
                        up-right, Wipe down-left, Wipe down-right, Open horizontally, Close
                        horizontally, Open vertically, Close vertically, Horizontal blinds,
                        Vertical blinds, Interlace horizontally, Interlace vertically, Snow,
                        Random dots, Flash, Laser, Random effect
  --speed N             1 to 6, as the editor's list (default 2)
  --stay N, --hold N    how long it stays, 1 to 6 (default 1)
  --border BORDER       0 to 3 or None, Static, Running, Flashing
  --border-color COLOR  0 to 6 or Red, Green, Yellow, Blue, Purple, Cyan, White
  --border-speed N      1 to 6
Every text item gets:
  --align WHERE         left, center or right
  --y-offset N          -9 to 9 (default 0)
  --rtl                 right to left (Arabic, Hebrew)
  --face FAMILY         an installed font family, the editor's default face (Arial), or
                        sans-serif, serif or monospace (default: the editor's last choice)
  --size POINTS         9 to 16 points, as the editor's list (default: its last choice)
  --color COLOR         red, green, yellow, blue, purple, cyan, white or #RRGGBB
                        (default: the editor's last choice)
  --bold, --italic, --underline
  --wrap words|fill     how a text is cut into screen-wide pages: between words, cutting
                        only a word wider than the screen (words, the default), or every page
                        filled with whole characters, as the editor lays out its texts (fill)
  --allow-empty         send an empty TEXT as a blank page; without it an empty TEXT is
                        refused, so that an empty "$(command)" never blanks the sign

Texts are UTF-8. A text or line of standard input that is not, or holds a NUL or another
control character (tabs aside), is refused, naming it; so is more text than a card can hold,
saying how many texts fit.

Instead of sending:
  -o FILE, -oFILE       write the stream, as 'encode' does
  --render FILE.png     draw the pages, as 'render' does (with --scale N)
  --geometry ROWSxCOLS[:RGB]
                        the screen to compile for with -o or --render (default: app.ini's)

Examples:
  dravikctl show "Back at 3"
  dravikctl --device 2 show --effect "move left" --speed 4 --color green "Back at 3"
  echo "Queue: $(wc -l < queue.txt)" | dravikctl show - --clock
  dravikctl show --render preview.png --size 12 --bold "Open"
)text";

// The sample output shows a card without a serial number, because the serial, location and
// interface columns appear only where the system reports them; with --json these become null
// rather than being left out.
const char* const kList = R"(Usage: dravikctl [--json] [--quiet] list

Lists every connected sign's card (USB vendor 8888, product 0006), one a line: its number
(for --device), its device path, and its USB serial number, USB location and interface where
the system reports them. With --json: {"cards": [{"number", "path", "serial", "location",
"interface", "key"}]}, null for what is not reported.

With no card connected it says so, with the likely causes, on stderr and exits with 1 (with
--json the status "not-found" and "cards": []). Example:
  dravikctl list
  1  /dev/hidraw3  serial 0001A  usb 1-1.4  interface 0
  2  /dev/hidraw5  usb 1-1.3  interface 0
)";

// The page limit can be traced as RGB + 1 planes of ROWS × ceil(COLS / 8) bytes: 16x96:0 gives 1 ×
// 16 × 12 = 192 bytes, 255x2040:0 gives 1 × 255 × 255 = 65,025 and fits, while 255x2040:2 gives 3
// × 65,025 = 195,075 and is over 65,535. The row, column and mode ranges are the same ones
// CliArguments::parseGeometry states. The byte and block line goes to stderr when -o is '-', so
// that stdout carries only the stream.
const char* const kEncode =
    R"(Usage: dravikctl [--home DIR] [--json] [--quiet] encode PROGRAM.xml -o FILE [--geometry ROWSxCOLS[:RGB]]

Compiles the checked items of PROGRAM.xml into the byte stream the sign's card stores, exactly
as 'send' would, and writes it to FILE. Text items read their rich-text files from DIR/data/.
Prints '<S> bytes, <B> blocks', B being the number of 54-byte blocks a transfer takes (on
stderr when the stream goes to stdout).

  -o FILE, -oFILE, --output FILE
                             where the stream goes: a file (replaced whole, through a
                             temporary file, keeping the mode it had), '-' for stdout (not
                             a terminal), or an existing device or FIFO (written into)
  --geometry ROWSxCOLS[:RGB] the screen to compile for. ROWS is 1 to 255 and COLS 1 to 2040,
                             in decimal, with 'x' or 'X' between them; RGB is the colour
                             mode: 0 red only, 1 red and green, 2 red, green and blue. One
                             screen page, RGB + 1 planes of ROWS x (COLS / 8 rounded up)
                             bytes, must stay within 65,535 bytes. Examples: 16x96, 16x96:0.
                             Default: the screen of DIR/app.ini (its height, width and rgb);
                             without :RGB its colour mode.

A program with no checked item prints the nothing-to-send message and exits with 1, as does
one larger than the card holds (2,088,960 bytes) with the too-large message. Example:
  dravikctl encode user/shop.xml -o shop.bin --geometry 16x96:0
)";

// The --scale range 1 to 32 and the default 4 are CliArguments::kMaxScale and kDefaultScale; a
// change to either constant must be repeated here. The -o rules are those of encode, '-' included.
const char* const kRender =
    R"(Usage: dravikctl [--home DIR] [--json] [--quiet] render PROGRAM.xml -o FILE.png [--geometry ROWSxCOLS[:RGB]] [--scale N]

Compiles PROGRAM.xml as 'encode' does, reads the stream back record by record and draws
every page as the sign would light it: round LED dots on black, unlit LEDs faintly, in the
colours the screen has (red only, red and green, or RGB). Records stand one under the other,
each under a caption with its number, the item's name and type, its effect and page count;
the pages of a record stand side by side, wrapped into rows. Borders are not drawn: the
card draws them over the pages as it plays them; the caption names a record's border.

  -o FILE.png             the picture (PNG), written as encode writes its FILE ('-' for stdout)
  --geometry ROWSxCOLS[:RGB]
                          as for encode
  --scale N               pixels per LED, 1 to 32 (default 4)

Example:
  dravikctl render user/shop.xml -o shop.png --scale 6
)";

// Exit status 3 is kExitUnconfirmed and 4 is kExitUnanswered. The JSON paragraph states that
// "bytes" holds the reached size when the stream was too large, which is what
// CliCardSession::tooLargeSize reports, and that "bytes" and "blocks" are null when nothing was
// compiled, matching an empty stream().
const char* const kSend = R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] send PROGRAM.xml

Sends the program as the editor's toolbar Send does: needs at least one checked item and
every checked item's file readable (both checked before the card is opened), opens the card,
makes the handshake at the host address of DIR/app.ini, compiles the checked items for the
screen the card reports and sends the stream block by block, each acknowledged, with up to
two resends. With host address 255 no card answers: the configured screen is used and the
blocks are paced (a full program then takes about half an hour).

A block that had to be sent again waits until each of its sendings is answered, at most 5 s
after its last one; if an answer is still missing then, the send goes on, but ends with exit
status 3: the card may not hold the whole program, and sending it again fixes that.

Progress goes to stderr: a bar redrawn in place on a terminal, a line at every tenth of the
way otherwise.

With host address 255 every card takes the frames and none answers: the send ends with exit
status 4 ("sent-without-confirmation"), since nothing confirms that the sign holds it.

With --json, one line on stdout whatever the end (see 'dravikctl --help'): {"command":
"send", "status", "message": the status message, "card", "cards", "bytes" and "blocks" of
the stream (null when none was compiled; "bytes" is the size reached when too large),
"screen": {"height", "width", "rgb"} compiled for, "warnings": items that light no LED,
"resentBlocks", "hints": what to do about a failure}. Example:
  dravikctl send /srv/signs/menu.xml
)";

// The cron example pairs --quiet with check-time so that a successful run prints nothing and only
// a failure produces output.
const char* const kCheckTime = R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] check-time

Sets the sign's clock from this computer's local clock. Run it from cron to keep the sign
on time, e.g. every night at 3:05 (--quiet: cron mails only a failure):
  5 3 * * * dravikctl --quiet check-time
)";

// The shortest text, since initial takes no options beyond the global ones.
const char* const kInitial = R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] initial

Sends the card's Initial command.
)";

// The red default text colour and "settingsSaved" describe CliCardSession::screenFound, which sets
// the colour to kRed only when the reply is taken over and records whether saveSettings succeeded.
// A reply that takeReply refuses leaves settingsSaved at its default of true. The editor-open
// refusal and its status are reported elsewhere, so they must be kept in step with that check.
const char* const kSearchScreen =
    R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] search-screen

Asks the card for its screen set-up and takes it over as the editor does: the card address,
height, width, colour mode, OE, data, brightness and battery settings are written to
DIR/app.ini (the default text colour becomes red), then printed as for get-para. Needs a host
address other than 255. Refused while the editor is open on DIR, which would overwrite app.ini
when it closes (exit status 1; with --json the status "editor-open"). With --json:
{"command", "status", "message", "card", "parameters" as for get-para, "settingsSaved":
whether app.ini was written}.
)";

// The nine labels in the plain output include port, which the JSON "parameters" numbers leave out;
// only "labels" carries it. The jq example depends on the key path parameters.width staying as
// stated.
const char* const kGetPara = R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] get-para

Reads the screen parameters the card holds and prints the nine labels of the screen
parameter panel, one 'name label' line each: port, addr, height, width, rgb, oe, data, bright,
bat. Nothing is changed in DIR. Needs a host address other than 255.

With --json: {"command": "get-para", "status", "message", "card", "parameters": {"addr",
"height", "width", "rgb", "oe", "data", "bright", "bat" as numbers (send-para's options),
"labels": the same and "port" as the panel shows them}}. Example:
  dravikctl --json get-para | jq .parameters.width
)";

// The --width rule keeps the ratio of the configured screen: with app.ini at 16x96 (6 times the
// height), --height 12 alone gives a width of 12 × 6 = 72. Since the frame goes to app.ini's host
// address, --addr changes the card's address but not the configuration that later commands use to
// reach it.
const char* const kSendPara =
    R"(Usage: dravikctl [--home DIR] [--device CARD] [--json] [--quiet] send-para [OPTIONS]

Writes screen parameters into the card: those of DIR/app.ini, each replaced by its option.
The frame goes to the host address of app.ini, so --addr gives the card a new address (set
hostAddr to it afterwards). app.ini itself is not changed.

  --addr N          the card's address, 0..254
  --height ROWS     12, 14 or 16
  --width COLS      3 to 24 times the height; without it a new height keeps the
                    configured width's multiple of the height
  --rgb MODE        0 or R (red), 1 or RG (red-green), 2 or RGB
  --oe VALUE        0 or Low, 1 or High
  --data VALUE      0 or 595, 1 or 5026 (the driver chip)
  --bright VALUE    0 or 1
  --bat VALUE       0 or Hide, 1 or Show (battery display)

Example:
  dravikctl send-para --height 16 --width 96 --rgb R
)";

} // namespace

// Builds a new QString from the UTF-8 literal on every call; the command's own text is chosen by
// the switch, and anything it does not return falls through to the general text.
QString CliHelp::text(CliCommand command) {
    switch (command) {
    case CliCommand::Show:
        return QString::fromUtf8(kShow);
    case CliCommand::List:
        return QString::fromUtf8(kList);
    case CliCommand::Encode:
        return QString::fromUtf8(kEncode);
    case CliCommand::Render:
        return QString::fromUtf8(kRender);
    case CliCommand::Send:
        return QString::fromUtf8(kSend);
    case CliCommand::CheckTime:
        return QString::fromUtf8(kCheckTime);
    case CliCommand::Initial:
        return QString::fromUtf8(kInitial);
    case CliCommand::SearchScreen:
        return QString::fromUtf8(kSearchScreen);
    case CliCommand::GetPara:
        return QString::fromUtf8(kGetPara);
    case CliCommand::SendPara:
        return QString::fromUtf8(kSendPara);
    // Help and None show the general text, so `dravikctl help`, `dravikctl --help` and a bare line
    // all print the same thing. The switch has no default label, so an enumerator added later
    // without a case here also ends at the general text.
    case CliCommand::Help:
    case CliCommand::None:
        break;
    }
    // Reached by Help, None and any command without its own text.
    return QString::fromUtf8(kOverview);
}
