/*
 * Builds a folder holding the given settings file and, when entries are given, a screen file,
 * opens the main window on it and triggers System > Setting so the screen dialog is showing. The
 * helpers then drive that dialog through QTest as a user would, or read its state. The screen file
 * is written before the window opens, so the window can load it.
 */
#include "ScreenDialogFixture.h"

#include "screen/ScreenFile.h"
#include "ui/screen/ScreenChoicePanel.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

ScreenDialogFixture::ScreenDialogFixture(const QString& appIni, const std::vector<ScreenParaEntry>& saved)
    : folder(appIni) {
    // An empty list writes no screenPara.xml at all, rather than an empty file.
    if (!saved.empty())
        saveScreenFile(folder.file("screenPara.xml"), saved);
    window = folder.openWindow(files);
    dialog = window->screenDialog();
    window->action(Command::Setting)->trigger();
}

void ScreenDialogFixture::type(const QString& text) const {
    QTest::keyClicks(dialog->codeBox(), text);
}

void ScreenDialogFixture::paste(const QString& text) const {
    QGuiApplication::clipboard()->setText(text);
    // The clipboard and Ctrl+V deliver the whole text as one edit, unlike the key-by-key clicks of
    // type().
    QTest::keyClick(dialog->codeBox(), Qt::Key_V, Qt::ControlModifier);
}

QComboBox* ScreenDialogFixture::list(int field) const {
    return dialog->choices()->list(field);
}

std::array<int, ScreenParaEntry::kFieldCount> ScreenDialogFixture::choices() const {
    std::array<int, ScreenParaEntry::kFieldCount> chosen{};
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field)
        chosen[field] = list(field)->currentIndex();
    return chosen;
}

void ScreenDialogFixture::click(ScreenParaDialog::Button button) const {
    QTest::mouseClick(dialog->button(button), Qt::LeftButton);
}

void ScreenDialogFixture::clickRow(int row) const {
    QTableWidget* table = dialog->savedList();
    // Item views take mouse input on their viewport, so the click goes there, at the centre of the
    // row's cell in column 4.
    const QRect cell = table->visualRect(table->model()->index(row, 4));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

namespace {

std::vector<QWidget*> lockable(const ScreenParaDialog& d) {
    // The saved list, the host address list, every field list and every dialog button.
    std::vector<QWidget*> widgets{d.savedList(), d.hostAddrList()};
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field)
        widgets.push_back(d.choices()->list(field));
    for (int b = 0; b < ScreenParaDialog::kButtonCount; ++b)
        widgets.push_back(d.button(static_cast<ScreenParaDialog::Button>(b)));
    return widgets;
}

} // namespace

bool ScreenDialogFixture::lockableEnabled() const {
    for (const QWidget* w : lockable(*dialog))
        if (!w->isEnabled())
            return false;
    return true;
}

bool ScreenDialogFixture::lockableDisabled() const {
    for (const QWidget* w : lockable(*dialog))
        if (w->isEnabled())
            return false;
    return true;
}

QString englishIni(const QString& keys) {
    return QStringLiteral("[App]\nlanguage=3\n") + keys;
}

// texts[i] becomes the text of field i.
ScreenParaEntry entryOf(const std::array<const char*, ScreenParaEntry::kFieldCount>& texts) {
    ScreenParaEntry entry;
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field)
        entry.setText(field, QString::fromUtf8(texts[field]));
    return entry;
}
