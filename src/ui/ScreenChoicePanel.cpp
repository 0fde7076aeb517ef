#include "ui/ScreenChoicePanel.h"

#include "app/UiText.h"
#include "link/ParameterReply.h"
#include "screen/ScreenPara.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <iterator>

namespace {

// Rows of label and list, in panel pixels: labels 60 wide, lists 120, one row every 30 pixels.
constexpr int kLabelLeft = 10;
constexpr int kListLeft = 80;
constexpr int kFirstTop = 20;
constexpr int kRowStep = 30;
constexpr int kRowHeight = 20;

// Key of each caption that follows the language; empty for the fixed ones.
constexpr const char* kTextKeys[] = {"port", "addr", "height", "width", "", "", "", "bright", "bat"};
// What a label says before the texts are first applied, and always for the fixed ones.
constexpr const char* kBuiltIn[] = {"Port", "Address", "Height",     "Width",  "RGB",
                                    "OE",   "Data",    "Brightness", "Battery"};

// The first entry whose label begins with the text, ignoring case, looking from the second entry
// on and at the first one last; -1 when none does. An empty text names nothing.
int findLabel(const QComboBox* list, const QString& text) {
    const int count = list->count();
    if (text.isEmpty() || count == 0)
        return -1;
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (list->itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// The index when the list has such an entry, else -1, so a value from a hand-edited settings file
// or a card's reply that no entry stands for leaves the list as it is.
int inList(const QComboBox* list, int index) {
    return index >= 0 && index < list->count() ? index : -1;
}

QStringList fixedEntries(int field) {
    switch (field) {
    case ScreenChoicePanel::Port:
        return ScreenPara::portLabels();
    case ScreenChoicePanel::Addr:
        return ScreenPara::addrLabels();
    case ScreenChoicePanel::Height:
        return ScreenPara::heightLabels();
    case ScreenChoicePanel::Rgb:
        return ScreenPara::rgbLabels();
    case ScreenChoicePanel::Oe:
        return ScreenPara::oeLabels();
    case ScreenChoicePanel::Data:
        return ScreenPara::dataLabels();
    case ScreenChoicePanel::Bright:
        return ScreenPara::brightLabels();
    case ScreenChoicePanel::Bat:
        return ScreenPara::batLabels();
    default:
        return {};
    }
}

} // namespace

ScreenChoicePanel::ScreenChoicePanel(QWidget* parent) : QWidget(parent) {
    const QString caption = QStringLiteral("Screen parameter");
    setGeometry(kFrameRect.left(), 0, kFrameRect.width(), kFrameRect.bottom() + 1);
    setAccessibleName(caption);
    auto* frame = new QGroupBox(this);
    frame->setGeometry(kFrameRect.translated(-kFrameRect.left(), 0));
    frame->setAccessibleName(caption);
    // The caption sits on the frame's top line, as group captions traditionally do, rather than
    // on a band of its own that the first row would overlap.
    auto* title = new QLabel(caption, this);
    title->setAutoFillBackground(true);
    title->setContentsMargins(2, 0, 2, 0);
    title->adjustSize();
    title->move(8, kFrameRect.top() - title->height() / 2);
    for (int field = 0; field < kFieldCount; ++field) {
        const int top = kFirstTop + field * kRowStep;
        auto* label = new QLabel(QString::fromLatin1(kBuiltIn[field]), this);
        label->setGeometry(kLabelLeft, top, kListLeft - 10 - kLabelLeft, kRowHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* list = new QComboBox(this);
        list->setGeometry(kListLeft, top, 120, kRowHeight);
        list->addItems(field == Width ? ScreenPara::widthLabels(ScreenPara().height()) : fixedEntries(field));
        list->setAccessibleName(label->text());
        label->setBuddy(list);
        labels_[field] = label;
        lists_[field] = list;
    }
    connect(lists_[Height], &QComboBox::currentIndexChanged, this, &ScreenChoicePanel::heightChosen);
}

void ScreenChoicePanel::applyTexts(const UiText& texts) {
    for (int field = 0; field < kFieldCount; ++field) {
        if (*kTextKeys[field] == '\0')
            continue;
        const QString caption = texts.lookup(QString::fromLatin1(kTextKeys[field]));
        labels_[field]->setText(caption);
        lists_[field]->setAccessibleName(caption);
    }
}

void ScreenChoicePanel::choose(int field, int index) {
    if (index < 0)
        return;
    choosing_ = true;
    lists_[field]->setCurrentIndex(index);
    choosing_ = false;
}

void ScreenChoicePanel::heightChosen() {
    if (choosing_)
        return;
    // A new height starts at four times its rows wide.
    rebuildWidths();
    choose(Width, 1);
}

int ScreenChoicePanel::heightValue() const {
    const int i = std::max(lists_[Height]->currentIndex(), 0);
    return ScreenPara::kHeights[std::min<std::size_t>(i, std::size(ScreenPara::kHeights) - 1)];
}

void ScreenChoicePanel::rebuildWidths() {
    QComboBox* widths = lists_[Width];
    const int position = std::max(widths->currentIndex(), 0);
    choosing_ = true;
    widths->clear();
    widths->addItems(ScreenPara::widthLabels(heightValue()));
    widths->setCurrentIndex(position);
    choosing_ = false;
}

void ScreenChoicePanel::chooseAll(const std::array<int, kFieldCount>& positions) {
    for (int field = 0; field < kFieldCount; ++field) {
        // The width's labels depend on the height chosen just before.
        if (field == Width)
            rebuildWidths();
        choose(field, inList(lists_[field], positions[field]));
    }
}

std::uint8_t ScreenChoicePanel::chosen(int field) const {
    return static_cast<std::uint8_t>(std::max(lists_[field]->currentIndex(), 0));
}

void ScreenChoicePanel::chooseFrom(const ScreenPara& s) {
    chooseAll({s.port, s.addr, s.yIndex, s.xIndex, s.rgb, s.oe, s.polarity, s.bright, s.bat});
}

void ScreenChoicePanel::takeInto(ScreenPara& screen) const {
    std::array<std::uint8_t*, kFieldCount> fields = {&screen.port,     &screen.addr,   &screen.yIndex,
                                                     &screen.xIndex,   &screen.rgb,    &screen.oe,
                                                     &screen.polarity, &screen.bright, &screen.bat};
    for (int field = 0; field < kFieldCount; ++field)
        *fields[field] = chosen(field);
}

ScreenParaEntry ScreenChoicePanel::entry() const {
    ScreenParaEntry e;
    for (int field = 0; field < kFieldCount; ++field)
        e.setText(field, lists_[field]->currentText());
    return e;
}

void ScreenChoicePanel::chooseEntry(const ScreenParaEntry& entry) {
    for (int field = 0; field < kFieldCount; ++field) {
        // A width is matched among the labels of the height just chosen.
        if (field == Width)
            rebuildWidths();
        choose(field, findLabel(lists_[field], entry.text(field)));
    }
}

ParaBlock ScreenChoicePanel::paraBlock(int maxBufferSize) const {
    const int height = heightValue();
    ParaBlock block;
    block.addr = chosen(Addr);
    block.height = static_cast<std::uint8_t>(height);
    block.width = static_cast<std::uint16_t>(height * (chosen(Width) + ScreenPara::kMinWidthFactor));
    block.rgb = chosen(Rgb);
    block.oe = chosen(Oe);
    block.polarity = chosen(Data);
    block.bright = chosen(Bright);
    block.bat = chosen(Bat);
    block.maxBuffer = static_cast<std::uint8_t>(maxBufferSize & 0xFF);
    return block;
}

void ScreenChoicePanel::showReply(const ParameterReply& reply) {
    // Only a geometry a card can have reaches the lists; the port is this computer's, not the card's.
    if (!reply.meaningful())
        return;
    chooseAll({-1, reply.addr, reply.heightIndex(), reply.widthIndex(), reply.rgb, reply.oe, reply.polarity,
               reply.bright, reply.bat});
}
