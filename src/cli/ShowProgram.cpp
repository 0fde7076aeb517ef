#include "cli/ShowProgram.h"

#include "cli/CliHome.h"
#include "cli/NameSuggestion.h"
#include "encode/ItemFileCheck.h"
#include "richtext/RichTextWriter.h"
#include "text/FontFamilies.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

// Under a file, so it can never be a folder that holds something.
const QString ShowProgram::kDataFolder = QStringLiteral("/dev/null/show/");

namespace {

QString folded(const QString& name) {
    QString out;
    for (const QChar c : name) {
        if (!c.isSpace() && c != u'-' && c != u'_')
            out += c.toCaseFolded();
    }
    return out;
}

// Where a text holds something no sign should be sent: a control character other than a
// tab (and, in an argument, a line break), or text that was not UTF-8. Empty when clean.
QString controlIn(const QString& text, bool breaks) {
    for (const QChar c : text) {
        if (c == QChar::ReplacementCharacter)
            return QStringLiteral("it is not UTF-8 text");
        if (c == u'\0')
            return QStringLiteral("it holds a NUL character");
        const bool isBreak = c == u'\n' || c == u'\r';
        if (c.category() == QChar::Other_Control && c != u'\t' && !(breaks && isBreak))
            return QStringLiteral("it holds the control character U+%1")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    return {};
}

// One line of standard input per item; blank lines hold no item.
bool readLines(std::FILE* input, QStringList* lines, QString* error) {
    QByteArray bytes;
    char chunk[65536];
    while (input != nullptr && bytes.size() <= ShowProgram::kMaxInput) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, input);
        bytes.append(chunk, static_cast<qsizetype>(n));
        if (n < sizeof chunk)
            break;
    }
    if (input == nullptr || std::ferror(input)) {
        *error = QStringLiteral("cannot read standard input");
        return false;
    }
    if (bytes.size() > ShowProgram::kMaxInput) {
        *error = QStringLiteral("standard input holds more than %1 bytes").arg(ShowProgram::kMaxInput);
        return false;
    }
    qsizetype number = 0;
    for (const QByteArray& raw : bytes.split('\n')) {
        ++number;
        QByteArrayView view(raw);
        if (view.endsWith('\r'))
            view.chop(1);
        // Each line on its own, so that the line named is the one at fault.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = utf8(view);
        const QString problem =
            utf8.hasError() ? QStringLiteral("it is not UTF-8 text") : controlIn(line, false);
        if (!problem.isEmpty()) {
            *error = QStringLiteral("standard input, line %1: %2; nothing was sent").arg(number).arg(problem);
            return false;
        }
        if (!line.trimmed().isEmpty())
            *lines << line;
    }
    if (lines->isEmpty()) {
        *error = QStringLiteral("standard input holds no line to show");
        return false;
    }
    return true;
}

std::optional<int> chosen(const QString& option, const QString& typed, const QStringList& names,
                          const QStringList& english, int fallback, QString* error) {
    if (typed.isEmpty())
        return fallback;
    if (const auto n = ShowProgram::choose(typed, names, english))
        return n;
    QString text = QStringLiteral("--%1 %2: expected 0 to %3 or one of the names 'dravikctl help show' lists")
                       .arg(option, typed)
                       .arg(english.size() - 1);
    if (const QString near = NameSuggestion::closest(typed, english); !near.isEmpty())
        text += QStringLiteral("; did you mean '%1'?").arg(near);
    *error = text;
    return std::nullopt;
}

// The installed family the name means, as fontconfig spells it; the default face's name and
// fontconfig's generic names as they are, for the font matcher to resolve as in the editor.
std::optional<QString> installedFamily(const QString& face, const QString& configured, QString* error) {
    const QStringList resolved{AppSettings().font, configured, QStringLiteral("sans-serif"),
                               QStringLiteral("serif"), QStringLiteral("monospace")};
    for (const QString& name : resolved) {
        if (name.compare(face, Qt::CaseInsensitive) == 0)
            return name;
    }
    const QStringList families = fontFamilies();
    for (const QString& family : families) {
        if (family.compare(face, Qt::CaseInsensitive) == 0)
            return family;
    }
    QString text =
        QStringLiteral("--face %1: no such font is installed (fc-list : family lists them)").arg(face);
    if (const QString near = NameSuggestion::closest(face, families); !near.isEmpty())
        text += QStringLiteral("; did you mean '%1'?").arg(near);
    *error = text;
    return std::nullopt;
}

} // namespace

std::optional<int> ShowProgram::choose(const QString& typed, const QStringList& names,
                                       const QStringList& englishNames) {
    bool isNumber = false;
    const int n = typed.trimmed().toInt(&isNumber);
    if (isNumber)
        return n >= 0 && n < englishNames.size() ? std::optional<int>(n) : std::nullopt;
    const QString wanted = folded(typed);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QStringList* list : {&names, &englishNames}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (folded(list->at(i)) == wanted)
                return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

bool ShowProgram::build(const ShowOptions& options, const CliHome& home, std::FILE* input, QString* error) {
    const UiText& texts = home.texts();
    UiText english(texts.folder());
    english.loadUiTexts(UiText::kEnglish);

    const auto effect = chosen(QStringLiteral("effect"), options.effect, texts.effectNames(),
                               english.effectNames(), 0, error);
    if (!effect)
        return false;
    const auto border = chosen(QStringLiteral("border"), options.border, texts.borderNames(),
                               english.borderNames(), 0, error);
    if (!border)
        return false;
    const auto borderColor = chosen(QStringLiteral("border-color"), options.borderColor,
                                    texts.borderColorNames(), english.borderColorNames(), 0, error);
    if (!borderColor)
        return false;
    effect_ = *effect;
    border_ = *border;
    borderColor_ = *borderColor;

    // The format the property panel gives typed text: the configured face, size and colour
    // unless the options say otherwise.
    const AppSettings& settings = home.settings();
    CharFormat format;
    format.faceName = settings.font;
    if (!options.face.isEmpty()) {
        const auto family = installedFamily(options.face, settings.font, error);
        if (!family)
            return false;
        format.faceName = *family;
    }
    format.heightTwips = options.points.value_or(settings.size + 9) * 20;
    format.color = options.color.value_or(settings.color);
    format.bold = options.bold;
    format.italic = options.italic;
    format.underline = options.underline;

    ProgramLabels labels;
    const auto label = [&texts](const char* key, const QString& builtIn) {
        const QString text = texts.lookup(QLatin1String(key));
        return text.isEmpty() ? builtIn : text;
    };
    labels.text = label("text", labels.text);
    labels.image = label("image", labels.image);
    labels.animation = label("animation", labels.animation);
    labels.time = label("time", labels.time);
    program_.setLabels(labels);

    using Kind = ShowOptions::Source::Kind;
    // Every text first: a line that cannot be sent, or more lines than a card holds, is refused
    // before anything is drawn.
    std::vector<QStringList> textLines;
    qsizetype textCount = 0;
    int argument = 0;
    for (const ShowOptions::Source& source : options.items) {
        if (source.kind == Kind::Text) {
            ++argument;
            if (const QString problem = controlIn(source.value, true); !problem.isEmpty()) {
                *error = QStringLiteral("text %1: %2").arg(argument).arg(problem);
                return false;
            }
            if (source.value.trimmed().isEmpty() && !options.allowEmpty) {
                *error = QStringLiteral("text %1 is empty: it would blank the sign (--allow-empty sends "
                                        "it all the same)")
                             .arg(argument);
                return false;
            }
            textLines.push_back({source.value});
        } else if (source.kind == Kind::StandardInput) {
            textLines.emplace_back();
            if (!readLines(input, &textLines.back(), error))
                return false;
        } else {
            continue;
        }
        textCount += textLines.back().size();
    }
    if (textCount > maxTexts_) {
        tooMany_ = true;
        *error = QStringLiteral("%1 texts to show, but a card holds at most %2 %3")
                     .arg(textCount)
                     .arg(maxTexts_)
                     .arg(maxTextsWhere_);
        return false;
    }
    texts_.setKeepWords(options.wrapWords);
    auto nextText = textLines.begin();
    for (const ShowOptions::Source& source : options.items) {
        switch (source.kind) {
        case Kind::Text:
        case Kind::StandardInput:
            for (const QString& line : *nextText)
                addText(line, options, format);
            ++nextText;
            break;
        case Kind::Image:
            applyAttributes(program_.createItem(ItemType::Image, QFileInfo(source.value).absoluteFilePath()),
                            options);
            break;
        case Kind::Animation:
            // The editor shows none of an animation's attributes: it keeps its defaults.
            program_.createItem(ItemType::Animation, QFileInfo(source.value).absoluteFilePath());
            break;
        case Kind::Clock:
            program_.createItem(ItemType::Time);
            break;
        }
    }
    // Texts are checked by the editor's own writer and reader; pictures must be readable.
    if (const QString problem = ItemFileCheck::firstPictureProblem(program_, &pictures_);
        !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return true;
}

void ShowProgram::addText(const QString& text, const ShowOptions& options, const CharFormat& format) {
    // Made as the editor makes a text, but numbered rather than named after the clock: tens of
    // thousands of lines must not each look for a free hundredth of a second.
    ProgramItem made = ProgramItem::withDefaults(ItemType::Text);
    made.name = program_.labels().text + QString::number(program_.textCount() + 1);
    made.textDetail()->fileName = QStringLiteral("show-%1.rtf").arg(program_.textCount() + 1);
    ProgramItem& item = program_.appendLoaded(std::move(made));
    TextDetail* detail = item.textDetail();
    detail->align = options.align.value_or(detail->align);
    detail->yOffset = options.yOffset.value_or(detail->yOffset);
    detail->arabic = options.rightToLeft ? 1 : 0;
    RichText rich;
    // A line break typed into the box is a paragraph mark.
    rich.text = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    rich.formats.assign(static_cast<std::size_t>(rich.text.size()), format);
    texts_.provide(kDataFolder + detail->fileName, RichTextWriter::toRtf(rich));
    applyAttributes(item, options);
}

void ShowProgram::applyAttributes(ProgramItem& item, const ShowOptions& options) const {
    item.effect = effect_;
    item.border = border_;
    item.borderColor = borderColor_;
    item.speed = options.speed.value_or(item.speed);
    item.stay = options.stay.value_or(item.stay);
    item.borderSpeed = options.borderSpeed.value_or(item.borderSpeed);
}
