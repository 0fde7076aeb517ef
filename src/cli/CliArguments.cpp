/*
 * Turns the dravikctl command line into CliArguments in two passes. The first pass walks the
 * arguments: it picks out the command, collects positional texts, records each option with its
 * value in order, and records show's items in the order they appear. The second pass checks each
 * recorded option against the command and stores it. Last come the rules on positional arguments
 * and on what each command requires. parse then adds the rules that span several options and the
 * environment defaults. Every failure returns at once with `error` set, and everything after "--"
 * is positional.
 */
#include "cli/CliArguments.h"

#include "cli/NameSuggestion.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// These commands take exactly one program file as their positional argument.
bool takesProgram(CliCommand c) {
    return c == CliCommand::Encode || c == CliCommand::Render || c == CliCommand::Send;
}

bool talksToCard(CliCommand c) {
    switch (c) {
    case CliCommand::Show:
    case CliCommand::Send:
    case CliCommand::CheckTime:
    case CliCommand::Initial:
    case CliCommand::SearchScreen:
    case CliCommand::GetPara:
    case CliCommand::SendPara:
        return true;
    default:
        return false;
    }
}

// Which command accepts which option; --home and --help go with every command.
bool accepts(CliCommand c, const QString& option) {
    // A false result here ends the parse with "<command> takes no option --<name>".
    if (option == u"output" || option == u"geometry")
        return c == CliCommand::Encode || c == CliCommand::Render || c == CliCommand::Show;
    if (option == u"scale")
        return c == CliCommand::Render || c == CliCommand::Show;
    if (option == u"device")
        return talksToCard(c);
    if (option == u"json" || option == u"quiet")
        return true;
    if (ParaOverrides::isOption(option))
        return c == CliCommand::SendPara;
    if (ShowOptions::isOption(option) || ShowOptions::isFlag(option))
        return c == CliCommand::Show;
    return false;
}

// Its value comes after "=" or from the next argument; flags are listed separately in isFlag.
bool takesValue(const QString& option) {
    return option == u"home" || option == u"output" || option == u"geometry" || option == u"scale" ||
           option == u"device" || ParaOverrides::isOption(option) || ShowOptions::isOption(option);
}

bool isFlag(const QString& option) {
    return option == u"json" || option == u"quiet" || ShowOptions::isFlag(option);
}

// Options whose value stands for the whole line (show's attributes go to every item): given
// twice, one of the two would be lost without a word.
bool takesOneValue(const QString& option) {
    // --image given twice adds two items and is allowed; --device or --output given twice is an
    // error.
    return takesValue(option) && !ShowOptions::addsItem(option);
}

// The line up to "--", where options stand.
QStringList optionsOf(const QStringList& args) {
    // Without "--" the whole list is used; for example, ["show", "--", "--json"] gives ["show"].
    const qsizetype end =
        args.contains(QStringLiteral("--")) ? args.indexOf(QStringLiteral("--")) : args.size();
    return args.first(end);
}

// Every option any command takes, for spelling help.
QStringList optionNames() {
    QStringList names{QStringLiteral("--home"),   QStringLiteral("--output"), QStringLiteral("--geometry"),
                      QStringLiteral("--scale"),  QStringLiteral("--help"),   QStringLiteral("--version"),
                      QStringLiteral("--device"), QStringLiteral("--json"),   QStringLiteral("--quiet")};
    for (const QString& name : ParaOverrides::names() + ShowOptions::names())
        names << QStringLiteral("--") + name;
    return names;
}

// When no close name is found, the error is returned unchanged.
QString withSuggestion(const QString& error, const QString& typed, const QStringList& names) {
    const QString near = NameSuggestion::closest(typed, names);
    return near.isEmpty() ? error : QStringLiteral("%1; did you mean '%2'?").arg(error, near);
}

QString unknownCommand(const QString& typed) {
    return withSuggestion(QStringLiteral("unknown command '%1'").arg(typed), typed, commandNames());
}

// The command the line names, so that an error can point to that command's help.
CliCommand commandIn(const QStringList& args) {
    // Stops at "--", so a text after it that happens to spell a command is not taken for one.
    for (const QString& arg : args) {
        if (arg == u"--")
            break;
        if (const CliCommand c = commandNamed(arg); c != CliCommand::None)
            return c;
    }
    return CliCommand::None;
}

CliArguments failed(CliArguments a, const QString& error) {
    a.error = error;
    return a;
}

} // namespace

// The casts rely on the ranges parseGeometry enforces; the colour setting is the option's own when
// given, else the configured one.
SendGeometry GeometryOption::with(std::uint8_t configuredRgb) const {
    SendGeometry g;
    g.height = static_cast<std::uint8_t>(rows);
    g.width = static_cast<std::uint16_t>(columns);
    g.rgb = rgb.value_or(configuredRgb);
    return g;
}

std::optional<GeometryOption> CliArguments::parseGeometry(const QString& text) {
    // Rows are 1 to 3 digits, then x or X, then 1 to 4 column digits, then an optional ":" with
    // one digit. "16x96:0" gives rows 16, columns 96 and colour setting 0. "16x96:3" matches the
    // pattern but is refused below, and so is "0x96".
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})[xX](\\d{1,4})(?::(\\d))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int rows = m.captured(1).toInt();
    const int columns = m.captured(2).toInt();
    if (rows < 1 || rows > 255 || columns < 1 || columns > SendGeometry::kMaxWidth)
        return std::nullopt;
    GeometryOption g;
    g.rows = rows;
    g.columns = columns;
    if (m.hasCaptured(3)) {
        const int rgb = m.captured(3).toInt();
        if (rgb > 2)
            return std::nullopt;
        g.rgb = static_cast<std::uint8_t>(rgb);
    }
    return g;
}

QString CliArguments::helpCommand() const {
    if (command == CliCommand::None || command == CliCommand::Help)
        return QStringLiteral("dravikctl --help");
    return QStringLiteral("dravikctl %1 --help").arg(commandName(command));
}

CliArguments::Environment CliArguments::Environment::fromProcess() {
    // Only the device is trimmed; the home folder is taken as it is.
    return {qEnvironmentVariable("DRAVIK_HOME"), qEnvironmentVariable("DRAVIK_DEVICE").trimmed()};
}

// Looks at the raw arguments without parsing them, and only before "--".
bool CliArguments::asksForJson(const QStringList& args) {
    return optionsOf(args).contains(QStringLiteral("--json"));
}

bool CliArguments::asksForQuiet(const QStringList& args) {
    const QStringList options = optionsOf(args);
    return options.contains(QStringLiteral("--quiet")) || options.contains(QStringLiteral("-q"));
}

CliArguments CliArguments::parse(const QStringList& args, const Environment& environment) {
    CliArguments a = parseLine(args);
    // The one JSON line would be lost in the bytes, or the bytes spoilt by it.
    if (a.ok() && a.json && (a.output == u"-" || a.show.render == u"-"))
        a.error = QStringLiteral("--json prints on standard output: not with -o - or --render -");
    // The options win over the environment; the device only goes to a command that has a card.
    if (a.ok() && a.home.isEmpty())
        a.home = environment.home;
    // The environment's device is used only by a command that talks to a card and only when
    // nothing is being written offline, since checkShow rejects --device together with -o or
    // --render. So a DRAVIK_DEVICE setting does not break "show -o".
    if (a.ok() && a.device.isEmpty() && !environment.device.isEmpty() && talksToCard(a.command) &&
        a.output.isEmpty() && a.show.render.isEmpty())
        a.device = environment.device;
    // An error points to the help of the command the line names, even when it came before it.
    if (!a.ok() && a.command == CliCommand::None)
        a.command = commandIn(args);
    return a;
}

CliArguments CliArguments::checkShow(CliArguments a, std::vector<ShowOptions::Source> items) {
    a.show.items = std::move(items);
    if (a.show.items.empty())
        return failed(a, QStringLiteral("show needs a text, '-' for lines from standard input, --image, "
                                        "--animation or --clock"));
    // The count of '-' items, because standard input can be read only once.
    const auto standardInputs = std::count_if(a.show.items.begin(), a.show.items.end(), [](const auto& s) {
        return s.kind == ShowOptions::Source::Kind::StandardInput;
    });
    if (standardInputs > 1)
        return failed(a, QStringLiteral("show reads standard input once: give '-' only once"));
    // -o or --render means nothing goes to a card.
    const bool offline = !a.output.isEmpty() || !a.show.render.isEmpty();
    if (!a.output.isEmpty() && !a.show.render.isEmpty())
        return failed(a, QStringLiteral("show takes -o FILE or --render FILE.png, not both"));
    if (offline && !a.device.isEmpty())
        return failed(a, QStringLiteral("--device chooses the card to send to: not with -o or --render"));
    if (!offline && a.geometry)
        return failed(a,
                      QStringLiteral("--geometry is for -o and --render; a send uses the card's own screen"));
    // scaleGiven tells a --scale the user typed apart from the default value.
    if (a.show.render.isEmpty() && a.scaleGiven)
        return failed(a, QStringLiteral("--scale is for --render"));
    return a;
}

CliArguments CliArguments::parseLine(const QStringList& args) {
    CliArguments a;
    // A bare dravikctl is someone finding out what it does; so is one that only asks for JSON.
    const auto onlyHow = [](const QString& arg) {
        return arg == u"--json" || arg == u"--quiet" || arg == u"-q";
    };
    // all_of is true for an empty list, so a bare dravikctl lands here too.
    if (std::all_of(args.begin(), args.end(), onlyHow)) {
        a.help = true;
        return a;
    }
    // Help and the version win over whatever else is wrong with the line; help shows the first
    // command named.
    const QStringList options = optionsOf(args);
    // Help is found anywhere before "--", even in front of the command, and shows the first
    // command named.
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
        a.help = true;
        a.command = commandIn(options);
        return a;
    }
    if (options.contains(QStringLiteral("--version"))) {
        a.version = true;
        return a;
    }
    QStringList positional;
    // Options and their values in order, checked once the command is known.
    QList<std::pair<QString, QString>> given;
    // show's items in the order of the line: its texts and the options that add an item.
    std::vector<ShowOptions::Source> items;
    bool onlyPositional = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" is a positional, standing for standard input; after "--" every argument is
        // positional.
        if (onlyPositional || arg == u"-" || !arg.startsWith(u'-')) {
            // The first positional must name the command; an unknown word fails at once with a
            // suggestion.
            if (a.command == CliCommand::None && positional.isEmpty()) {
                a.command = commandNamed(arg);
                if (a.command == CliCommand::None)
                    return failed(a, unknownCommand(arg));
            } else {
                positional << arg;
                using Kind = ShowOptions::Source::Kind;
                // A "-" after "--" is the literal text "-", not standard input.
                items.push_back({arg == u"-" && !onlyPositional ? Kind::StandardInput : Kind::Text, arg});
            }
            continue;
        }
        if (arg == u"--") {
            onlyPositional = true;
            continue;
        }
        if (arg == u"-q") {
            given.append({QStringLiteral("quiet"), QString()});
            continue;
        }
        // Anything starting with "-o" is output; otherwise the leading two characters are dropped.
        // A single-dash option other than -o is refused further down.
        QString name = arg.startsWith(u"-o") ? QStringLiteral("output") : arg.mid(2);
        QString value;
        bool hasValue = false;
        // -oFILE, as getopt reads it.
        if (arg.startsWith(u"-o") && arg.size() > 2) {
            value = arg.mid(2);
            hasValue = true;
        }
        // For example, "--device=/dev/hidraw3" gives the name "device" and the value
        // "/dev/hidraw3".
        if (const qsizetype eq = name.indexOf(u'='); arg.startsWith(u"--") && eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }
        // A flag given with a value, such as "--json=1", is an error.
        if (arg.startsWith(u"--") && isFlag(name)) {
            if (hasValue)
                return failed(a, QStringLiteral("option '--%1' takes no value").arg(name));
            given.append({name, QString()});
            // --clock adds a clock item at its place among the texts.
            if (name == u"clock")
                items.push_back({ShowOptions::Source::Kind::Clock, {}});
            continue;
        }
        if ((!arg.startsWith(u"--") && !arg.startsWith(u"-o")) || !takesValue(name)) {
            const QString typed = arg.section(u'=', 0, 0);
            return failed(
                a, withSuggestion(QStringLiteral("unknown option '%1'").arg(typed), typed, optionNames()));
        }
        // The next argument is taken even when it starts with "-", so "--device -q" makes "-q" the
        // device.
        if (!hasValue) {
            if (i + 1 >= args.size())
                return failed(a, QStringLiteral("option '%1' needs a value").arg(arg));
            value = args[++i];
        }
        given.append({name, value});
        // image makes an Image item; any other option that adds an item makes an Animation.
        if (ShowOptions::addsItem(name))
            items.push_back(
                {name == u"image" ? ShowOptions::Source::Kind::Image : ShowOptions::Source::Kind::Animation,
                 value});
    }

    // For example, ["--"] alone has no command and no options.
    if (a.command == CliCommand::None && given.isEmpty())
        return failed(a, QStringLiteral("no command given"));

    QStringList seen;
    for (const auto& [name, value] : given) {
        // Duplicates are checked before anything else, so --home given twice is refused too.
        if (takesOneValue(name)) {
            if (seen.contains(name))
                return failed(a, ShowOptions::isOption(name)
                                     ? QStringLiteral("--%1 is given twice; it takes one value, which every "
                                                      "item gets")
                                           .arg(name)
                                     : QStringLiteral("--%1 is given twice; it takes one value").arg(name));
            seen << name;
        }
        // --home needs no command, so it is handled before the command check.
        if (name == u"home") {
            a.home = value;
            continue;
        }
        if (a.command == CliCommand::None)
            return failed(a, QStringLiteral("no command given"));
        if (!accepts(a.command, name))
            return failed(a, QStringLiteral("%1 takes no option --%2").arg(commandName(a.command), name));
        if (name == u"device") {
            // The value is trimmed, so one made only of spaces is refused.
            if (value.trimmed().isEmpty())
                return failed(a,
                              QStringLiteral("--device needs a path, a serial number or a number from list"));
            a.device = value.trimmed();
        } else if (name == u"json") {
            a.json = true;
        } else if (name == u"quiet") {
            a.quiet = true;
        } else if (ShowOptions::isOption(name) || ShowOptions::isFlag(name)) {
            QString reason;
            // Item options are checked on a throwaway ShowOptions, so a.show keeps only the
            // settings that apply to the whole line.
            if (ShowOptions::addsItem(name)) {
                // Already in `items`, where it stands among the texts; only its value is checked.
                ShowOptions probe;
                if (!probe.set(name, value, &reason))
                    return failed(a, reason);
            } else if (!a.show.set(name, value, &reason)) {
                return failed(a, reason);
            }
        } else if (name == u"output") {
            if (value.isEmpty())
                return failed(a, QStringLiteral("-o needs a file name"));
            a.output = value;
        } else if (name == u"geometry") {
            a.geometry = parseGeometry(value);
            if (!a.geometry)
                return failed(a, QStringLiteral("--geometry %1: expected ROWSxCOLS or ROWSxCOLS:RGB, rows 1 "
                                                "to 255, columns 1 to 2040, RGB 0, 1 or 2 (e.g. 16x96 or "
                                                "16x96:0)")
                                     .arg(value));
        } else if (name == u"scale") {
            bool ok = false;
            a.scaleGiven = true;
            a.scale = value.toInt(&ok);
            if (!ok || a.scale < 1 || a.scale > kMaxScale)
                return failed(a, QStringLiteral("--scale %1: expected 1 to %2").arg(value).arg(kMaxScale));
        } else {
            // Only the send-para overrides are left at this point, because accepts let them
            // through for SendPara alone.
            QString reason;
            if (!a.para.set(name, value, &reason))
                return failed(a, reason);
        }
    }

    // Reached when the line held only --home.
    if (a.command == CliCommand::None)
        return failed(a, QStringLiteral("no command given"));
    if (a.command == CliCommand::Help) {
        if (positional.size() > 1)
            return failed(a, QStringLiteral("help takes at most one command"));
        if (!positional.isEmpty()) {
            a.helpFor = commandNamed(positional[0]);
            if (a.helpFor == CliCommand::None)
                return failed(a, unknownCommand(positional[0]));
        }
        return a;
    }
    const QString name = commandName(a.command);
    if (a.command == CliCommand::Show)
        return checkShow(a, std::move(items));
    // Encode, render and send take exactly one program file; the other commands take no positional
    // argument.
    if (takesProgram(a.command)) {
        if (positional.isEmpty())
            return failed(a, QStringLiteral("%1 needs a program file").arg(name));
        if (positional.size() > 1)
            return failed(a, QStringLiteral("%1 takes one program file, not '%2'").arg(name, positional[1]));
        a.program = positional[0];
    } else if (!positional.isEmpty()) {
        return failed(a, QStringLiteral("%1 takes no argument '%2'").arg(name, positional[0]));
    }
    // Encode and render write a file, so they need -o.
    if ((a.command == CliCommand::Encode || a.command == CliCommand::Render) && a.output.isEmpty())
        return failed(a, QStringLiteral("%1 needs -o FILE").arg(name));
    return a;
}
