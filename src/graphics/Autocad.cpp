/*
 * Collects drawing entities in memory, writes them as a DXF file and hands that file to the
 * program set for it on the desktop. ApreAutocad comes first: it stores the application, its
 * document and its model space in the shared state that SolidDwg and DestinazioneDwg read. The
 * writers then append entities in the current colour, and ZoomExtents writes the file, opens it
 * and empties the model space. On Unix desktops other than macOS the program is found through
 * xdg-mime and its desktop entry, and the result records how far this got; elsewhere the system
 * opens the file.
 */
#include "graphics/Autocad.h"

#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/MessaggiLingua.h"
#include "common/Messaggi.h"
#include "graphics/Disegno.h"
#include "graphics/Dxf.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace brumak {

// Returns the stored entity and not the local one, because the caller sets the colour after the
// entity has been added.
EntitaCad& SpazioModelloCad::AddLine(const PuntoCad& inizio, const PuntoCad& fine) {
    EntitaCad e;
    e.tipo = EntitaCad::Linea;
    e.punti = {inizio, fine};
    return entita_.emplace_back(std::move(e));
}

EntitaCad& SpazioModelloCad::AddCircle(const PuntoCad& centro, double raggio) {
    EntitaCad e;
    e.tipo = EntitaCad::Cerchio;
    e.punti = {centro};
    e.raggio = raggio;
    return entita_.emplace_back(std::move(e));
}

// The angles are stored as given and reach ScrittoreDxf::Arco without conversion, so the caller
// must supply them in the unit that the writer takes.
EntitaCad& SpazioModelloCad::AddArc(const PuntoCad& centro, double raggio, double a1, double a2) {
    EntitaCad e;
    e.tipo = EntitaCad::Arco;
    e.punti = {centro};
    e.raggio = raggio;
    e.angoloIniziale = a1;
    e.angoloFinale = a2;
    return entita_.emplace_back(std::move(e));
}

// The vertices are a flat list x1, y1, x2, y2 and so on, without z. They go in vertici while punti
// is left alone, so a reader must look at tipo before using either.
EntitaCad& SpazioModelloCad::AddLightWeightPolyline(const std::vector<double>& vertici) {
    EntitaCad e;
    e.tipo = EntitaCad::PolilineaLeggera;
    e.vertici = vertici;
    return entita_.emplace_back(std::move(e));
}

EntitaCad& SpazioModelloCad::AddText(const QString& testo, const PuntoCad& inserimento, double altezza) {
    EntitaCad e;
    e.tipo = EntitaCad::Testo;
    e.punti = {inserimento};
    e.testo = testo;
    e.altezza = altezza;
    return entita_.emplace_back(std::move(e));
}

// The order of the corners is kept as far as the DXF writer, and Dxf reads all four without a
// check.
EntitaCad& SpazioModelloCad::AddSolid(const PuntoCad& p1, const PuntoCad& p2, const PuntoCad& p3,
                                      const PuntoCad& p4) {
    EntitaCad e;
    e.tipo = EntitaCad::Solido;
    e.punti = {p1, p2, p3, p4};
    return entita_.emplace_back(std::move(e));
}

// Writes the entities in the order in which they were added, between Apertura and Chiusura. Only x
// and y are passed on; the z of the points is not used. The entities are left as they are, so
// emptying the space is up to the caller.
QByteArray SpazioModelloCad::Dxf() const {
    ScrittoreDxf s;
    s.Apertura();
    for (const EntitaCad& e : entita_) {
        switch (e.tipo) {
        case EntitaCad::Linea:
            s.Linea(e.punti[0][0], e.punti[0][1], e.punti[1][0], e.punti[1][1], e.Color);
            break;
        case EntitaCad::Cerchio: s.Cerchio(e.punti[0][0], e.punti[0][1], e.raggio, e.Color); break;
        case EntitaCad::Arco:
            s.Arco(e.punti[0][0], e.punti[0][1], e.raggio, e.angoloIniziale, e.angoloFinale, e.Color);
            break;
        case EntitaCad::PolilineaLeggera: {
            // Turns the flat list into the 1-based arrays that the writer takes. Six values give n
            // = 3, and i = 2 reads positions 2 and 3. The integer division leaves out a last x
            // without its y.
            const int n = static_cast<int>(e.vertici.size() / 2);
            Vettore<double> x(1, n), y(1, n);
            for (int i = 1; i <= n; ++i) {
                x(i) = e.vertici[static_cast<std::size_t>(2 * (i - 1))];
                y(i) = e.vertici[static_cast<std::size_t>(2 * (i - 1) + 1)];
            }
            s.Polilinea(n, x, y, false, e.Color);
            break;
        }
        case EntitaCad::Testo: s.Testo(e.punti[0][0], e.punti[0][1], e.altezza, e.testo, e.Color); break;
        case EntitaCad::Solido: {
            double x[4], y[4];
            for (int k = 0; k < 4; ++k) {
                x[k] = e.punti[static_cast<std::size_t>(k)][0];
                y[k] = e.punti[static_cast<std::size_t>(k)][1];
            }
            s.Solido(x, y, e.Color);
            break;
        }
        }
    }
    s.Chiusura();
    return s.Dati();
}

// ---- opening the file

bool ApritoreCad::Disponibile() const {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Checks just the tool that looks up the program. Whether a program is set for DXF files, and
    // can be started, comes out later in Apri.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty();
#else
    return true;
#endif
}

QString ApritoreCad::Programma(const QString& percorso) const {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // MatchExtension decides by the file name alone, so the content, which is plain text in a DXF
    // file, has no influence on the type.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(percorso, QMimeDatabase::MatchExtension);
    QStringList nomi = {tipo.name()};
    // The association may have been registered under another name of the same type, so the aliases
    // are asked for after the main name.
    nomi << tipo.aliases();
    for (const QString& nome : nomi) {
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), nome});
        // A bound for a tool that hangs, far above what it takes.
        if (!p.waitForFinished(30000)) {
            // Also reached when the tool could not be started. A killed process gets a second to
            // end before p is destroyed, and then the next name is tried.
            p.kill();
            p.waitForFinished(1000);
            continue;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) continue;
        // A run that ends well may still print nothing when no default is set for this name, so an
        // empty answer moves on to the next one.
        const QString programma = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (!programma.isEmpty()) return programma;
    }
    return {};
#else
    Q_UNUSED(percorso);
    return QStringLiteral("default");
#endif
}

namespace {

// The folders of desktop entries, most important first.
QStringList CartelleApplicazioni() {
    // The user's folder comes before the system ones because FileVoce stops at the first match: a
    // user's entry thus hides a system entry with the same id. A variable that is set but empty
    // counts as unset.
    QString casa = qEnvironmentVariable("XDG_DATA_HOME");
    if (casa.isEmpty()) casa = QDir::homePath() + QStringLiteral("/.local/share");
    QString sistema = qEnvironmentVariable("XDG_DATA_DIRS");
    if (sistema.isEmpty()) sistema = QStringLiteral("/usr/local/share:/usr/share");
    QStringList cartelle;
    for (const QString& c : QStringList{casa} + sistema.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        cartelle << QDir(c).filePath(QStringLiteral("applications"));
    return cartelle;
}

// The file of the desktop entry `id`: "a-b.desktop" may also be "a/b.desktop"
// under a folder of entries.
QString FileVoce(const QString& id) {
    // An id is a file name and not a path, so one with a slash is refused before it is joined to a
    // folder.
    if (id.contains(QLatin1Char('/')) || !id.endsWith(QStringLiteral(".desktop"))) return {};
    for (const QString& cartella : CartelleApplicazioni()) {
        const QDir dir(cartella);
        if (QFileInfo(dir.filePath(id)).isFile()) return dir.filePath(id);
        // Without a dash the id cannot stand for a file in a subfolder, and the slower walk
        // through the tree is spared.
        if (!id.contains(QLatin1Char('-'))) continue;
        for (QDirIterator it(cartella, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            // The path is turned into an id, not the reverse, since a dash in the id may be a
            // separator or a real dash: both x/y-z.desktop and x-y/z.desktop give x-y-z.desktop.
            if (dir.relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-')) == id) return file;
        }
    }
    return {};
}

// The value of `chiave` in the [Desktop Entry] group, its string escapes
// (\s \n \t \r \\) undone; empty when absent.
QString ValoreVoce(const QString& file, const QString& chiave) {
    // A file that cannot be opened gives the same empty result as a missing key. The first
    // matching line ends the search, even if its value is empty.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Other groups, such as those of the entry's actions, can have their own Name and Exec; the
    // flag keeps these from being taken for the main ones.
    bool gruppo = false;
    while (!f.atEnd()) {
        const QString riga = QString::fromUtf8(f.readLine()).trimmed();
        if (riga.startsWith(QLatin1Char('['))) {
            gruppo = riga == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // The first equals sign ends the key, and later ones belong to the value: in Exec=app
        // --x=1 the value is app --x=1.
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (!gruppo || uguale < 0 || riga.left(uguale).trimmed() != chiave) continue;
        const QString v = riga.mid(uguale + 1).trimmed();
        QString valore;
        for (qsizetype i = 0; i < v.size(); ++i) {
            // A backslash at the very end has nothing to escape and is kept. In the choice below,
            // the last branch yields the character itself, which undoes a doubled backslash and
            // strips the backslash from an unknown escape.
            if (v[i] != QLatin1Char('\\') || i + 1 == v.size()) {
                valore += v[i];
                continue;
            }
            const QChar c = v[++i];
            valore += c == QLatin1Char('s')   ? QChar(u' ')
                      : c == QLatin1Char('n') ? QChar(u'\n')
                      : c == QLatin1Char('t') ? QChar(u'\t')
                      : c == QLatin1Char('r') ? QChar(u'\r')
                                              : c;
        }
        return valore;
    }
    return {};
}

} // namespace

// Finds the entry's name in the user's language by trying keys from the most specific to the plain
// Name. The first variable that is not empty decides the locale, so LC_ALL overrides LC_MESSAGES,
// and that overrides LANG.
QString NomeVoce(const QString& fileVoce) {
    QString locale;
    for (const char* variabile : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variabile);
        if (!locale.isEmpty()) break;
    }
    // lang_COUNTRY.ENCODING@MODIFIER, the encoding left out.
    QString modificatore;
    // The modifier has to be taken off before the encoding: it follows the dot, so cutting at the
    // dot first would lose it.
    if (const qsizetype chiocciola = locale.indexOf(QLatin1Char('@')); chiocciola >= 0) {
        modificatore = locale.mid(chiocciola);
        locale.truncate(chiocciola);
    }
    if (const qsizetype punto = locale.indexOf(QLatin1Char('.')); punto >= 0) locale.truncate(punto);
    const QString lingua = locale.section(QLatin1Char('_'), 0, 0);
    QStringList chiavi;
    // C and POSIX name no language and go straight to the plain Name; C.UTF-8 does too, its
    // encoding being gone by now. For it_IT.UTF-8@euro the keys tried are it_IT@euro, it_IT,
    // it@euro and it.
    if (!lingua.isEmpty() && locale != QLatin1String("C") && locale != QLatin1String("POSIX")) {
        if (locale != lingua) {
            if (!modificatore.isEmpty()) chiavi << locale + modificatore;
            chiavi << locale;
        }
        if (!modificatore.isEmpty()) chiavi << lingua + modificatore;
        chiavi << lingua;
    }
    for (const QString& c : chiavi) {
        const QString nome = ValoreVoce(fileVoce, QStringLiteral("Name[") + c + QLatin1Char(']'));
        if (!nome.isEmpty()) return nome;
    }
    return ValoreVoce(fileVoce, QStringLiteral("Name"));
}

// Splits an Exec value into the program and its arguments, expanding the field codes on the way.
// There is no result for an unclosed quote, a backslash that ends the text inside quotes, a single
// percent sign at the end, or a line that yields no argument. Otherwise the list has at least one
// element, on which Apri relies. With the path /t/d.dxf, the text app -o "a b" %f gives app, -o, a
// b and /t/d.dxf.
std::optional<QStringList> ArgomentiExec(const QString& exec, const QString& percorso, const QString& nome,
                                         const QString& voce) {
    QStringList argomenti;
    QString argomento;
    bool inArgomento = false;   // something, even "", was read for it
    bool soloCodici = true;     // made of field codes alone
    bool conFile = false;
    auto chiudi = [&] {
        // An argument that was only a field code expanding to nothing goes.
        if (inArgomento && !(soloCodici && argomento.isEmpty())) argomenti << argomento;
        argomento.clear();
        inArgomento = false;
        soloCodici = true;
    };
    bool virgolette = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Inside quotes blanks do not split, a backslash takes the next character as it stands,
        // and %% is the one code undone. A quoted %f therefore stays as two characters and does
        // not count as the file.
        if (virgolette) {
            if (c == QLatin1Char('"')) {
                virgolette = false;
            } else if (c == QLatin1Char('\\')) {
                if (i + 1 == exec.size()) return std::nullopt;
                argomento += exec[++i];
            } else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%')) {
                argomento += exec[++i];
            } else {
                argomento += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            chiudi();
        } else if (c == QLatin1Char('"')) {
            // Opening a quote already makes the argument exist, so "" yields an empty one. It does
            // not start a new argument: a"b c"d gives the single argument ab cd.
            virgolette = inArgomento = true;
            soloCodici = false;
        } else if (c == QLatin1Char('%')) {
            if (i + 1 == exec.size()) return std::nullopt;
            const QChar codice = exec[++i];
            // soloCodici is left as it was, which decides what becomes of an empty expansion: %i
            // by itself disappears, while --x=%i leaves --x= in the list.
            inArgomento = true;
            if (codice == QLatin1Char('%')) {
                argomento += codice;
                soloCodici = false;
            } else if (QStringLiteral("fFuU").contains(codice)) {
                // The path is put in whole: it is never read as Exec text.
                argomento += percorso;
                // Set for all four file codes, which receive the same single path here; it
                // prevents the path from being appended again at the end.
                conFile = true;
            } else if (codice == QLatin1Char('c')) {
                // A name with blanks stays within one argument, because blanks split the Exec text
                // and not what is put in for a code.
                argomento += nome;
            } else if (codice == QLatin1Char('k')) {
                argomento += voce;
            }
            // Other codes (the icon, deprecated ones) are dropped.
        } else {
            argomento += c;
            inArgomento = true;
            soloCodici = false;
        }
    }
    if (virgolette) return std::nullopt;
    chiudi();
    if (argomenti.isEmpty()) return std::nullopt;
    // An entry that asks for no file is still given the one to open.
    if (!conFile) argomenti << percorso;
    return argomenti;
}

// On the xdg branch each step fills a field of the result and returns at the first failure,
// leaving the later fields unset. MessaggioDisegnoNonAperto depends on this to tell the causes
// apart, so a new step needs its place in both functions.
AperturaCad ApritoreCad::Apri(const QString& percorso) {
    AperturaCad esito;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The program set for DXF files is started itself: xdg-open, started
    // detached, reports nothing, and may type the file by its contents
    // (plain text) and open nothing. Its arguments go as a list, never
    // through a shell.
    esito.voce = Programma(percorso);
    if (esito.voce.isEmpty()) return esito;
    esito.fileVoce = FileVoce(esito.voce);
    if (esito.fileVoce.isEmpty()) return esito;
    // Two layers of escaping lie on this value. ValoreVoce undoes the one common to all strings of
    // the entry, and ArgomentiExec then handles quotes and field codes; the order cannot be
    // swapped.
    esito.exec = ValoreVoce(esito.fileVoce, QStringLiteral("Exec"));
    const auto argomenti = ArgomentiExec(esito.exec, percorso, NomeVoce(esito.fileVoce), esito.fileVoce);
    if (!argomenti) return esito;
    QStringList resto = *argomenti;
    // ArgomentiExec never returns an empty list, so there is an element to take. Until here
    // programma is empty, which the message reads as an Exec line without a program.
    esito.programma = resto.takeFirst();
    // The entry's Path is the working directory; when it is absent, the program inherits the
    // current one. Success means that the process was started, not that it could read the drawing.
    esito.aperta = QProcess::startDetached(esito.programma, resto, ValoreVoce(esito.fileVoce, QStringLiteral("Path")));
#else
    esito.aperta = QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
#endif
    return esito;
}

QString ApritoreCad::Cartella() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

namespace {
ApritoreCad apritoreDesktop;
// Kept non-null, since Apritore dereferences it without a check.
ApritoreCad* apritore = &apritoreDesktop;
StatoAutocad statoAutocad;

const QString ClasseAutocad17 = QStringLiteral("AutoCAD.Application.17");
const QString ClasseAutocad = QStringLiteral("AutoCAD.Application");
} // namespace

ApritoreCad& Apritore() { return *apritore; }
// Passing null puts the built-in opener back. An installed one is not owned here, so it must
// outlive its use or be replaced before it is destroyed.
void InstallaApritoreCad(ApritoreCad* a) { apritore = a ? a : &apritoreDesktop; }

StatoAutocad& Autocad() { return statoAutocad; }
// The whole state is replaced at once, so that the document, model space and text go together with
// the application from which they were taken.
void AzzeraAutocad() { statoAutocad = StatoAutocad{}; }

namespace {
bool Italiano() { return Lingua() == QLatin1String("ITA"); }
} // namespace

QString MessaggioAutocadNonDisponibile() {
    if (Italiano())
        return QStringLiteral("Impossibile aprire Autocad.") + QStringLiteral("\r\n") +
               QStringLiteral("Controllare che la versione di Autocad non sia LT");
    return QStringLiteral("Could not open AutoCAD.") + QStringLiteral("\r\n") +
           QStringLiteral("Check that the version of AutoCAD is not LT");
}

// Tests the fields in the order in which Apri fills them, so the first empty one names the step
// that failed; with all of them filled, it was the start itself. The values go into a single arg
// call, which substitutes them together: a percent sign in the Exec text is not taken for a place
// marker.
QString MessaggioDisegnoNonAperto(const AperturaCad& esito, const QString& percorso) {
    const bool it = Italiano();
    QString perche;
    if (esito.voce.isEmpty())
        perche = it ? QStringLiteral("Impossibile aprire il disegno: nessun programma apre i file DXF.")
                    : QStringLiteral("Could not open the drawing: no program is set to open DXF files.");
    else if (esito.fileVoce.isEmpty())
        perche = (it ? QStringLiteral("Impossibile aprire il disegno: la voce del desktop %1 per i file DXF non "
                                      "è stata trovata.")
                     : QStringLiteral("Could not open the drawing: the desktop entry %1 set for DXF files was not "
                                      "found."))
                     .arg(esito.voce);
    else if (esito.programma.isEmpty())
        perche = (it ? QStringLiteral("Impossibile aprire il disegno: la riga Exec della voce del desktop %1 (%2) "
                                      "non indica un programma: \"%3\".")
                     : QStringLiteral("Could not open the drawing: the Exec line of the desktop entry %1 (%2) names "
                                      "no program to start: \"%3\"."))
                     .arg(esito.voce, QDir::toNativeSeparators(esito.fileVoce), esito.exec);
    else
        perche = (it ? QStringLiteral("Impossibile avviare il programma %1 della voce del desktop %2 per i file DXF.")
                     : QStringLiteral("Could not start the program %1 of the desktop entry %2 set for DXF files."))
                     .arg(esito.programma, esito.voce);
    return perche + QStringLiteral("\r\n") +
           (it ? QStringLiteral("Il disegno si trova nel file ") : QStringLiteral("The drawing is in the file ")) +
           QDir::toNativeSeparators(percorso);
}

QString MessaggioDisegnoNonScritto(const QString& percorso) {
    return (Italiano() ? QStringLiteral("Scrittura incompleta del file ")
                       : QStringLiteral("The drawing could not be written whole to the file ")) +
           QDir::toNativeSeparators(percorso);
}

ApplicazioneCad::ApplicazioneCad(const QString& classe) : classe_(classe) {}

// Ends a drawing: the entities gathered so far are written to DisegnoCad.dxf, in place of the
// previous drawing, and the file is opened. The model space is emptied even if writing or opening
// fails, so after a failed write the drawing has to be produced again.
void ApplicazioneCad::ZoomExtents() {
    SpazioModelloCad& spazio = *documento_.ModelSpace();
    const QString cartella = Apritore().Cartella();
    const QString percorso = QDir(cartella).filePath(QStringLiteral("DisegnoCad.dxf"));
    bool scritto = QDir().mkpath(cartella);
    if (scritto) {
        QSaveFile f(percorso);
        const QByteArray dati = spazio.Dxf();
        // The conditions run in order and stop at the first failure. After a short write the
        // confirmation is not reached, and QSaveFile discards its temporary data, leaving an
        // earlier drawing on disk intact.
        scritto = f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size() && ConfermaSalvataggio(f);
    }
    AperturaCad esito;
    if (scritto) {
        fileScritto_ = percorso;
        esito = Apritore().Apri(percorso);
    }
    // The drawing now lives in the file: the next one starts empty.
    spazio.Svuota();
    // This pointer refers to an entity of the space just emptied, so it has to be cleared along
    // with it.
    statoAutocad.TestoAutocad = nullptr;
    if (!scritto)
        MsgBox(MessaggioDisegnoNonScritto(percorso), vbCritical);
    else if (!esito.aperta)
        MsgBox(MessaggioDisegnoNonAperto(esito, percorso), vbExclamation);
}

// Accepts just the two class names above; on failure oggetto is left untouched. An application
// already connected is handed back whichever of the two names is asked for, and without testing
// the opener again.
bool OttieneOggettoCom(const QString& progId, std::shared_ptr<ApplicazioneCad>& oggetto) {
    if (progId != ClasseAutocad17 && progId != ClasseAutocad) return false;
    // The running instance: the application of an earlier connection.
    if (statoAutocad.AppAutocad) {
        oggetto = statoAutocad.AppAutocad;
        return true;
    }
    if (!Apritore().Disponibile()) return false;
    oggetto = std::make_shared<ApplicazioneCad>(progId);
    return true;
}

void AttivaFinestra(const QString& /*titolo*/) {}

// Tries the class with the version number before the general one. The shared state changes only
// after a connection, so a failed call leaves it as it was. From the moment ModelSpaceAutocad is
// set, DestinazioneDwg returns a destination.
bool ApreAutocad() {
    std::shared_ptr<ApplicazioneCad> app;
    if (!OttieneOggettoCom(ClasseAutocad17, app) && !OttieneOggettoCom(ClasseAutocad, app)) {
        MsgBox(MessaggioAutocadNonDisponibile(), vbCritical);
        return false;
    }
    statoAutocad.AppAutocad = app;
    app->Visible = true;
    statoAutocad.DocAutocad = app->ActiveDocument();
    statoAutocad.ModelSpaceAutocad = statoAutocad.DocAutocad->ModelSpace();
    AttivaFinestra(app->Caption());
    return true;
}

// ---- writers

PuntoCad PuntoDwg(double x, double y) { return {x, y, 0.0}; }

// The sign of the scale turns y over but not the origin, which is divided by the absolute value.
// With scale -2 and origin 10, y = -6 becomes 3 + 5 = 8. The scale must not be zero.
double YTrasformata(double y) {
    const double s = StatoDisegno().ScalaYCorrente;
    return y / s + StatoDisegno().YOrigine / std::abs(s);
}

// Transforms y alone and passes x through. SolidDwg uses it, while the other writers take their
// coordinates as they are through PuntoDwg or VerticiDwg.
PuntoCad PuntoDwgTrasformato(double x, double y) { return {x, YTrasformata(y), 0.0}; }

// Lays the 1-based arrays out as x1, y1, x2, y2: point 2 goes to positions 2 and 3. With n zero or
// negative the list is empty and the arrays are not read.
std::vector<double> VerticiDwg(const Vettore<double>& x, const Vettore<double>& y, int n) {
    std::vector<double> v(static_cast<std::size_t>(std::max(n, 0)) * 2);
    for (int i = 1; i <= n; ++i) {
        v[static_cast<std::size_t>(2 * (i - 1))] = x(i);
        v[static_cast<std::size_t>(2 * (i - 1) + 1)] = y(i);
    }
    return v;
}

// The colour is copied at the time of drawing, so a later change of the current colour does not
// affect entities already added.
static void Colora(EntitaCad& e) { e.Color = StatoDisegno().ColoreCorrente; }

void LineaDwg(double x1, double y1, double x2, double y2, SpazioModelloCad& c) {
    Colora(c.AddLine(PuntoDwg(x1, y1), PuntoDwg(x2, y2)));
}

void CerchioDwg(double x, double y, double r, SpazioModelloCad& c) { Colora(c.AddCircle(PuntoDwg(x, y), r)); }

void ArcoDwg(double x, double y, double r, double a1, double a2, SpazioModelloCad& c) {
    Colora(c.AddArc(PuntoDwg(x, y), r, a1, a2));
}

void PolilineaDwg(int n, const Vettore<double>& x, const Vettore<double>& y, SpazioModelloCad& c) {
    Colora(c.AddLightWeightPolyline(VerticiDwg(x, y, n)));
}

// Closes the outline by repeating the first point at the end: three points give four vertices, the
// last equal to the first.
void PolilineaChiusaDwg(int n, const Vettore<double>& x, const Vettore<double>& y, SpazioModelloCad& c) {
    // Without points there is no x(1) to repeat, so the case goes to the open polyline, which adds
    // one with no vertices.
    if (n < 1) {
        PolilineaDwg(n, x, y, c);
        return;
    }
    Vettore<double> xc(1, n + 1), yc(1, n + 1);
    for (int i = 1; i <= n; ++i) {
        xc(i) = x(i);
        yc(i) = y(i);
    }
    xc(n + 1) = x(1);
    yc(n + 1) = y(1);
    Colora(c.AddLightWeightPolyline(VerticiDwg(xc, yc, n + 1)));
}

void TestoDwg(double x, double y, double h, const QString& testo, SpazioModelloCad& c) {
    EntitaCad& e = c.AddText(testo, PuntoDwg(x, y), h);
    // Keeps the last text within reach of callers that want to change it further. The next text
    // replaces the pointer and ZoomExtents clears it.
    statoAutocad.TestoAutocad = &e;
    Colora(e);
}

// Draws in the connected model space rather than in one passed by the caller. A count other than 4
// shows the message and drawing goes on; from there the bounds of the arrays matter and n does
// not.
void SolidDwg(int n, const Vettore<double>& x, const Vettore<double>& y) {
    if (n != 4) MsgBox(QStringLiteral("Errore in Sub SolidDwg - I punti devono essere 4"), vbOKOnly);
    SpazioModelloCad* c = statoAutocad.ModelSpaceAutocad;
    // The number and text are those Visual Basic gives for an object variable that was never set.
    if (!c) throw ErroreNumerato(91, QStringLiteral("Object variable or With block variable not set"));
    PuntoCad p[4];
    for (int k = 0; k < 4; ++k) {
        // Arrays of fewer than four points repeat their last one.
        const int i = std::min(x.LBound() + k, std::min(x.UBound(), y.UBound()));
        // Arrays 1..3 are read at 1, 2, 3 and 3, which makes a triangle. The shorter of the two
        // arrays sets the limit.
        p[k] = PuntoDwgTrasformato(x(i), y(i));
    }
    Colora(c->AddSolid(p[0], p[1], p[2], p[3]));
}

namespace {
// Passes the calls of the general drawing interface on to the writers above. It holds no model
// space of its own but looks it up at each call, so one object serves for successive connections.
// The lookup does not test for null: a caller must not go on using the destination after
// AzzeraAutocad.
class DestinazioneSpazioModello : public DestinazioneDisegno {
public:
    SpazioModelloCad& s() { return *statoAutocad.ModelSpaceAutocad; }
    void Linea(double x1, double y1, double x2, double y2) override { LineaDwg(x1, y1, x2, y2, s()); }
    void Polilinea(int n, const Vettore<double>& x, const Vettore<double>& y) override { PolilineaDwg(n, x, y, s()); }
    void PolilineaChiusa(int n, const Vettore<double>& x, const Vettore<double>& y) override {
        PolilineaChiusaDwg(n, x, y, s());
    }
    void Cerchio(double x, double y, double r) override { CerchioDwg(x, y, r, s()); }
    void Arco(double x, double y, double r, double a1, double a2) override { ArcoDwg(x, y, r, a1, a2, s()); }
    void Testo(double x, double y, double h, const QString& testo) override { TestoDwg(x, y, h, testo, s()); }
    void Solido(int n, const Vettore<double>& x, const Vettore<double>& y) override { SolidDwg(n, x, y); }
};
} // namespace

// Null while no model space is connected, so the result has to be tested. That test holds for the
// moment of the call; the object itself lives until the program ends and is not to be deleted.
DestinazioneDisegno* DestinazioneDwg() {
    static DestinazioneSpazioModello d;
    return statoAutocad.ModelSpaceAutocad ? &d : nullptr;
}

} // namespace brumak
