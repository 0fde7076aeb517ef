/*
 * Builds a warning box titled with the parent window's title and adds only the offered buttons. It
 * then maps the clicked button back to an Answer, and anything else gives Cancel.
 */
#include "ui/window/StoreQuestion.h"

#include "app/UiText.h"

#include <QMessageBox>
#include <QPushButton>

StoreQuestion::Answer StoreQuestion::ask(QWidget* parent, const QString& text, const UiText& texts,
                                         bool offerSaveAs, bool offerOverwrite) {
    QMessageBox box(QMessageBox::Warning, parent ? parent->window()->windowTitle() : QString(), text,
                    QMessageBox::NoButton, parent);
    // The caption comes from the language texts under "saveAs", or English when that text is
    // empty. For example, "Save &as..." becomes "Save as".
    QString saveAsCaption = texts.lookup(QStringLiteral("saveAs"));
    if (saveAsCaption.isEmpty())
        saveAsCaption = QStringLiteral("Save as");
    // The menu's caption, without its mnemonic and dots.
    saveAsCaption.remove(u'&').remove(QStringLiteral("..."));
    const QAbstractButton* saveAs =
        offerSaveAs ? box.addButton(saveAsCaption, QMessageBox::AcceptRole) : nullptr;
    const QAbstractButton* overwrite = offerOverwrite ? box.addButton(QMessageBox::Save) : nullptr;
    const QAbstractButton* discard = box.addButton(QMessageBox::Discard);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    const QAbstractButton* answer = box.clickedButton();
    // The nullptr checks stop a button that was not offered, and so is null, from matching a box
    // closed without a click.
    if (answer != nullptr && answer == saveAs)
        return Answer::SaveAs;
    if (answer != nullptr && answer == overwrite)
        return Answer::Overwrite;
    if (answer != nullptr && answer == discard)
        return Answer::Discard;
    return Answer::Cancel;
}
