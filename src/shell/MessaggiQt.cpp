/*
 * Shows message and input boxes as modal Qt dialogs over the active window, taking VB-style flags
 * and giving back VB-style answers. A message box's style number is split into icon, button set
 * and default button, and the clicked Qt button is mapped back through the same table that built
 * the set. Both calls block until the dialog closes, and an empty title falls back to the
 * program's.
 */
#include "shell/MessaggiQt.h"

#include "results/TastiDialogo.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace brumak {

int MessaggiQt::MsgBox(const QString& testo, int stile, const QString& titolo) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titolo.isEmpty() ? QString::fromLatin1(TitoloProgramma) : titolo);
    box.setText(testo);
    switch (stile & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Pairs each Qt button with the code to return; list order matters, since the default button
    // and the closing fallback are picked by position.
    struct P { QMessageBox::StandardButton b; int r; };
    std::vector<P> pulsanti;
    switch (stile & 7) {
    case vbOKCancel: pulsanti = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        pulsanti = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        pulsanti = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: pulsanti = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: pulsanti = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: pulsanti = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons tutti;
    for (auto& p : pulsanti) tutti |= p.b;
    box.setStandardButtons(tutti);
    // With vbYesNo + vbDefaultButton2 the index is 1, so No is the default. An index past the
    // list, such as a third default on two buttons, sets none here.
    std::size_t predefinito = (stile & vbDefaultButton3) ? 2 : (stile & vbDefaultButton2) ? 1 : 0;
    if (predefinito < pulsanti.size()) box.setDefaultButton(pulsanti[predefinito].b);
    new InvioNonRipetuto(&box);
    box.exec();
    auto premuto = box.standardButton(box.clickedButton());
    for (auto& p : pulsanti)
        if (p.b == premuto) return p.r;
    // Closed with Esc or the title bar: Cancel where there is one, else the last button.
    for (auto& p : pulsanti)
        if (p.r == vbCancel) return vbCancel;
    // The list is never empty, as the default case supplies OK; a closed Yes/No box therefore
    // answers vbNo.
    return pulsanti.back().r;
}

std::optional<QString> MessaggiQt::InputBox(const QString& domanda, const QString& titolo,
                                            const QString& predefinito) {
    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(titolo.isEmpty() ? QString::fromLatin1(TitoloProgramma) : titolo);
    d.setLabelText(domanda);
    d.setInputMode(QInputDialog::TextInput);
    d.setTextValue(predefinito);
    new InvioNonRipetuto(&d);
    // Cancelling gives nullopt, which callers can tell apart from an empty text confirmed with OK.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    const QString t = d.textValue();
    return t;
}

} // namespace brumak
