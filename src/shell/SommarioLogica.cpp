#include "shell/SommarioLogica.h"

#include "common/FileRecord.h"

namespace brumak {

TestiSommario LeggeSommario(const Collezione<QString>& sommario) {
    TestiSommario t;
    // The model file gives line breaks back as CR LF; a text box wants LF.
    auto testo = [&](int i) {
        QString s = sommario.Item(i);
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return s;
    };
    if (sommario.Count() >= 1) t.titolo = testo(1);
    if (sommario.Count() >= 2) t.commenti = testo(2);
    return t;
}

bool ScriveSommario(const TestiSommario& testi, Collezione<QString>& sommario) {
    QString titolo, commenti;
    if (!ControllaVirgolette(testi.titolo, titolo)) return false;
    if (!ControllaVirgolette(testi.commenti, commenti)) return false;
    sommario = Collezione<QString>{titolo, commenti};
    return true;
}

} // namespace brumak
