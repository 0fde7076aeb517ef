#include "ui/screen/ScreenChoicePanel.h"

#include "app/UiText.h"
#include "link/ParameterReply.h"
#include "screen/ScreenPara.h"
#include "ui/look/FixedDirection.h"
#include "ui/look/Mnemonic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <iterator>

namespace {

// Labels 60 pixels wide, lists 120, ten pixels in from the frame and apart. A list is a few
// pixels taller than the 20 its row has on the classic desktop, so the gap between rows narrows
// to keep them 30 pixels apart.
constexpr int kLabelWidth = 60;
constexpr int kListWidth = 120;
constexpr int kColumnGap = 10;
constexpr int kInset = 10;
constexpr int kRowGap = 5;
constexpr int kRowHeight = 30 - kRowGap;

// Key of each caption that follows the language; empty for the fixed ones.
constexpr const char* kTextKeys[] = {"port", "addr", "height", "width", "", "", "data", "bright", "bat"};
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
        if (FixedDirection::plain(list->itemText(i)).startsWith(text, Qt::CaseInsensitive))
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

ScreenChoicePanel::ScreenChoicePanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Screen parameter"), parent) {
    setAccessibleName(title());
    auto* grid = new QGridLayout(this);
    // The frame's own margins come on top of the layout's.
    const QMargins frame = contentsMargins();
    grid->setContentsMargins(std::max(kInset - frame.left(), 0), 0, std::max(kInset - frame.right(), 0), 0);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(kRowGap);
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnMinimumWidth(1, kListWidth);
    grid->setColumnStretch(1, 1);
    for (int field = 0; field < kFieldCount; ++field) {
        auto* label = new QLabel(QString::fromLatin1(kBuiltIn[field]), this);
        label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        auto* list = new QComboBox(this);
        list->addItems(FixedDirection::shown(field == Width ? ScreenPara::widthLabels(ScreenPara().height())
                                                            : fixedEntries(field)));
        // Wide enough for the widest entry, whichever is chosen.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setAccessibleName(label->text());
        label->setBuddy(list);
        grid->setRowMinimumHeight(field, kRowHeight);
        grid->addWidget(label, field, 0);
        grid->addWidget(list, field, 1);
        labels_[field] = label;
        lists_[field] = list;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(lists_[Height], &QComboBox::currentIndexChanged, this, &ScreenChoicePanel::heightChosen);
}

QStringList ScreenChoicePanel::entries(int field) {
    return field == Width ? ScreenPara::widthLabels(ScreenPara::kHeights[std::size(ScreenPara::kHeights) - 1])
                          : fixedEntries(field);
}

void ScreenChoicePanel::applyTexts(const UiText& texts, Mnemonic& mnemonic) {
    setTitle(texts.lookup(QStringLiteral("screenParameter")));
    setAccessibleName(title());
    for (int field = 0; field < kFieldCount; ++field) {
        const QString english = QString::fromLatin1(kBuiltIn[field]);
        const QString caption =
            *kTextKeys[field] == '\0' ? english : texts.lookup(QString::fromLatin1(kTextKeys[field]));
        labels_[field]->setText(mnemonic.mark(caption, english));
        lists_[field]->setAccessibleName(Mnemonic::plain(labels_[field]->text()));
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
    widths->addItems(FixedDirection::shown(ScreenPara::widthLabels(heightValue())));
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
        e.setText(field, FixedDirection::plain(lists_[field]->currentText()));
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
