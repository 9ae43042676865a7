#pragma once
// What the tests of the keyboard's way through a window call its controls,
// and the lists of stops they compare.
#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace brumak::test {

// A control as the test names it: its object name, else its kind and text.
inline QString Nome(const QWidget* w) {
    if (!w) return QStringLiteral("(nothing)");
    if (!w->objectName().isEmpty()) return w->objectName();
    QString testo;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) testo = b->text();
    return (QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + testo).trimmed();
}

// "a | b | c" as a list.
inline QStringList Lista(const char* testo) { return QString::fromLatin1(testo).split(QStringLiteral(" | ")); }

// The stops of Shift+Tab from the control Tab's stops end on: those of Tab
// backwards, to the same control.
inline QStringList AllIndietro(const QStringList& avanti) {
    QStringList r;
    for (qsizetype i = avanti.size() - 2; i >= 0; --i) r << avanti.at(i);
    r << avanti.last();
    return r;
}

} // namespace brumak::test
