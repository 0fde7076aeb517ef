/*
 * Builders for the item panels' grids: margins and grids sized from shared constants,
 * right-aligned labels with buddies, ChoiceList drop-downs, separators and number lists. select
 * and position let a list carry a value outside its entries: a dynamic property keeps it while no
 * entry is shown. refill swaps the entries and keeps the index while it still exists. Caption
 * helpers look up translations with an English fallback. They pick Alt letters through a Mnemonic
 * passed by reference, so each letter marked is taken for later captions.
 */
#include "ui/panel/PanelControls.h"

#include "app/UiText.h"
#include "ui/panel/ChoiceList.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Where a list keeps a value none of its entries stands for.
constexpr const char* kKeptValue = "keptValue";
constexpr int kInset = 10;

} // namespace

QMargins PanelControls::margins(int top, int frameWidth) {
    // The top margin is the given top less kTop and half of (kRowHeight - 20). Every margin then
    // loses the frame width, so with kInset 10 and a 1-pixel frame the sides are 9.
    const int rowTop = top - kTop - (kRowHeight - 20) / 2;
    return QMargins(kInset - frameWidth, rowTop - frameWidth, kInset - frameWidth, kInset - frameWidth);
}

QGridLayout* PanelControls::grid(const std::vector<int>& columnWidths) {
    auto* g = new QGridLayout;
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(kColumnGap);
    g->setVerticalSpacing(kRowGap);
    for (std::size_t i = 0; i < columnWidths.size(); ++i)
        g->setColumnMinimumWidth(static_cast<int>(i), columnWidths[i]);
    return g;
}

void PanelControls::controlRow(QGridLayout* grid, int row) {
    grid->setRowMinimumHeight(row, kRowHeight);
}

QLabel* PanelControls::label(QWidget* parent, QWidget* buddy) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    l->setAutoFillBackground(false);
    l->setBuddy(buddy);
    return l;
}

QComboBox* PanelControls::list(QWidget* parent, const QStringList& entries, const QString& name) {
    auto* c = new ChoiceList(parent);
    c->addItems(entries);
    c->setAccessibleName(name);
    return c;
}

QFrame* PanelControls::separator(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QStringList PanelControls::numbers(int from, int to) {
    QStringList out;
    for (int n = from; n <= to; ++n)
        out.append(QString::number(n));
    return out;
}

void PanelControls::select(QComboBox* list, int position) {
    const QSignalBlocker quiet(list);
    // A position outside the entries shows no entry and keeps the number: select(list of 3, 7)
    // gives index -1 and position 7. A listed position clears the property so an old kept value
    // cannot return. Blocked signals keep this from looking like a user's choice.
    const bool listed = position >= 0 && position < list->count();
    list->setCurrentIndex(listed ? position : -1);
    list->setProperty(kKeptValue, listed ? QVariant() : QVariant(position));
}

int PanelControls::position(const QComboBox* list) {
    if (list->currentIndex() >= 0)
        return list->currentIndex();
    const QVariant kept = list->property(kKeptValue);
    // No entry and nothing kept reads as 0.
    return kept.isValid() ? kept.toInt() : 0;
}

void PanelControls::refill(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker quiet(list);
    const int current = list->currentIndex();
    list->clear();
    list->addItems(entries);
    // An index past the new entries becomes -1, e.g. index 4 after refilling with 3 entries; the
    // kept property is left unchanged.
    list->setCurrentIndex(current < list->count() ? current : -1);
}

QString PanelControls::captionOf(const UiText* texts, const char* key, const QString& english) {
    // A null UiText or key, or an empty translation, falls back to the English caption.
    if (texts == nullptr || key == nullptr)
        return english;
    const QString text = texts->lookup(QString::fromLatin1(key));
    return text.isEmpty() ? english : text;
}

QString PanelControls::mark(const QString& caption, const QString& english, Mnemonic& mnemonic) {
    const QString marked = mnemonic.mark(caption, english);
    // The mark stands when a letter was found, or when Mnemonic::joinsLetters holds for the
    // caption.
    if (marked.contains(u'&') || Mnemonic::joinsLetters(caption))
        return marked;
    // Every letter of the caption is taken (two "Speed" labels and the menus'): a free letter in
    // brackets, as Chinese captions borrow theirs.
    static const QString spare = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    for (const QChar letter : spare) {
        if (mnemonic.mark(QString(letter)).contains(u'&')) {
            QString out = caption;
            // The bracket goes before a trailing half- or full-width colon: "Speed:" with a free
            // becomes "Speed(&A):".
            const qsizetype colon =
                out.endsWith(u':') || out.endsWith(QChar(0xFF1A)) ? out.size() - 1 : out.size();
            return out.insert(colon, QStringLiteral("(&") + letter.toUpper() + u')');
        }
    }
    // With no free letter or digit, the caption comes back as Mnemonic marked it, without an
    // ampersand.
    return marked;
}

void PanelControls::applyCaptions(const std::vector<Caption>& captions, const UiText* texts,
                                  Mnemonic& mnemonic) {
    for (const Caption& c : captions) {
        const QString caption = captionOf(texts, c.key, c.english);
        c.label->setText(mark(caption, c.english, mnemonic));
        // The label's name is the caption without marks; the named control also loses trailing
        // colons.
        c.label->setAccessibleName(Mnemonic::plain(caption));
        if (c.named != nullptr)
            c.named->setAccessibleName(nameOf(caption));
    }
}

QString PanelControls::nameOf(const QString& caption) {
    QString name = Mnemonic::plain(caption).trimmed();
    // The full-width colon of Chinese and Japanese captions too.
    while (name.endsWith(u':') || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    // Trimmed again because a space may stand before the colon: "Speed :" becomes "Speed".
    return name.trimmed();
}
