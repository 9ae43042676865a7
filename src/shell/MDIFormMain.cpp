/*
 * Builds the main window around the drawing widget and runs the program's commands from it: menus,
 * toolbars, status bar, result selector, model files and analyses. Lower layers reach the window
 * through two adapters, installed by the constructor and withdrawn by the destructor. Commands
 * change the shared state behind Stato() and the node and element lists, then refresh the panels
 * with StatusBarCarica and the picture with Ridisegna. AbilitaRisultati is the gate into and out
 * of results mode and refills the selector. ApriDocumento loads a model and puts name and folder
 * back when nothing new was loaded.
 */
#include "shell/MDIFormMain.h"

#include "common/Cartelle.h"
#include "common/Errori.h"
#include "common/FileRecord.h"
#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/ControlliModello.h"
#include "model/FileModello.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "nonlinear/AttesaSolutore.h"
#include "nonlinear/CarichiPushOver.h"
#include "nonlinear/FrmDrain.h"
#include "nonlinear/FrmFileRisultati.h"
#include "results/FrmGraph.h"
#include "results/FinestreScoperte.h"
#include "results/FrmPeek.h"
#include "results/FileRisultati.h"
#include "results/FrmEcho.h"
#include "results/FrmInviluppo.h"
#include "results/ListeFrequenze.h"
#include "results/ModoRisultati.h"
#include "results/PosizioneFinestra.h"
#include "results/TastiDialogo.h"
#include "shell/ComandiRisultati.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmAttributes.h"
#include "shell/FrmTools.h"
#include "shell/FrmProperty.h"
#include "shell/FrmGraphInp.h"
#include "shell/FrmCreate.h"
#include "shell/FrmGlobal.h"
#include "shell/GlobaleLogica.h"
#include "shell/FrmInfor.h"
#include "shell/FrmInformation.h"
#include "shell/FinestraAiuto.h"
#include "shell/FrmPlotta.h"
#include "shell/IconeToolbar.h"
#include "solver/Analisi.h"
#include "solver/Frequenze.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QScopedValueRollback>
#include <QMenuBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

namespace brumak {

namespace {
const QString TestaTitolo = QStringLiteral("Brumak 2D - File: ");
const QString DescrizioneModello = QStringLiteral("Brumak2D");
const QString EstensioneModello = QStringLiteral("bmk");

// The selector's up-down control: the down arrow goes to the next entry, the up arrow to the previous one.
class FrecceSelettore : public QSpinBox {
public:
    // Receives the signed step count from Qt; the box's own value is not changed, so the control
    // serves purely as a pair of arrows.
    std::function<void(int)> passo;
    void stepBy(int passi) override {
        if (passo) passo(passi);
    }

protected:
    // Both arrows stay enabled. The value rests at 0, which is also the default minimum of a spin
    // box, so the standard answer would grey out the down arrow for good.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// The width of the up-down control's arrows with its frame.
int LarghezzaFrecce(const QSpinBox& frecce) {
    // Asks the current style where it would put the up arrow in a trial box 100 wide, and keeps
    // just the arrow's width. At least 12 pixels are taken for the arrow, then the frame on both
    // sides and 2 more: an arrow of 16 with a frame of 2 gives 16 + 4 + 2 = 22.
    QStyleOptionSpinBox opzione;
    opzione.initFrom(&frecce);
    opzione.rect = QRect(0, 0, 100, frecce.sizeHint().height());
    opzione.frame = true;
    opzione.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    const QRect su = frecce.style()->subControlRect(QStyle::CC_SpinBox, &opzione, QStyle::SC_SpinBoxUp, &frecce);
    const int cornice = frecce.style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth, &opzione, &frecce);
    return std::max(su.width(), 12) + 2 * cornice + 2;
}

// The result-files window, modeless: -1 opens a file, 1 deletes files. The
// toolbar's "Results" stays pressed while it is open and goes back up after
// it unless a result file was opened.
void MostraFileRisultati(QWidget* genitore, int modo) {
    FrmDrain::ApriRisultati = modo;
    auto* f = new FrmFileRisultati(modo, CartellaLavoro() + QLatin1Char('/') + Stato().NomeModello, genitore);
    // The window deletes itself when closed, and its destroyed signal puts the button back up,
    // however the window was closed. By then ModoRisultati tells whether a file was opened: any
    // value but 0 leaves the button pressed.
    f->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &QObject::destroyed, genitore, [] {
        if (!Stato().ModoRisultati) Shell().ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Results"), 0);
    });
    f->show();
}

struct PulsanteDef {
    const char* chiave;  // nullptr: separator
    // Serves both as the action's text and as its tooltip.
    const char* suggerimento;
    // True for a button that stays pressed; costruisci makes it checkable.
    bool verifica;
};
} // namespace

// What the model reset, the undo and the picking ask of this window.
class MDIFormMain::FinestrePrincipali : public InterfacciaFinestreModello {
public:
    explicit FinestrePrincipali(MDIFormMain& f) : f_(f) {}
    void AbilitaRisultati(bool abilita) override { f_.AbilitaRisultati(abilita); }
    void RiempiComboLoadCases() override { f_.RiempiComboLoadCases(); }
    void AbilitaComboResults(bool abilitato) override { f_.comboResults_->setEnabled(abilitato); }
    void ZoomF3() override { f_.ZoomF3(); }
    void ModelloSostituito() override { f_.ModelloSostituito(); }
    // The qualified name reaches the free function; without it the method would call itself
    // without end.
    void ChiudiLegenda() override { brumak::ChiudiLegenda(); }
    void MostraLegenda() override { brumak::MostraLegenda(&f_); }
    // Item 3 of the View menu is Solid Elements, and its check mark is the setting itself. The
    // answer is false while the menu has not been built.
    bool ElementiPieniAttivo() const override {
        QAction* a = f_.Voce(QStringLiteral("mnuVisualizzaItem"), 3);
        return a && a->isChecked();
    }
    QString NomeFormStrumenti() const override {
        QWidget* w = FormStrumenti();
        return w ? w->objectName() : QString();
    }

private:
    MDIFormMain& f_;
};

// The lower layers read and set the toolbar buttons through this.
class MDIFormMain::ShellPrincipale : public InterfacciaShell {
public:
    explicit ShellPrincipale(MDIFormMain& f) : f_(f) {}
    // Gives 0 for an unknown key, for a button that cannot be checked and for one that is up, so a
    // caller cannot tell these cases apart.
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        QAction* a = f_.Pulsante(toolbar, chiave);
        return a && a->isCheckable() && a->isChecked() ? 1 : 0;
    }
    // setChecked does not emit triggered, so a button set from code changes its look and state
    // without running its click command. Unknown keys and buttons that cannot be checked are
    // passed over.
    void ImpostaPulsante(const QString& toolbar, const QString& chiave, int valore) override {
        if (QAction* a = f_.Pulsante(toolbar, chiave); a && a->isCheckable()) a->setChecked(valore != 0);
    }
    void AbilitaPulsante(const QString& toolbar, const QString& chiave, bool abilitato) override {
        // A key listed in pulsantiNonDisponibili_ stays disabled even when the caller asks to
        // enable it.
        if (QAction* a = f_.Pulsante(toolbar, chiave))
            a->setEnabled(abilitato && !f_.pulsantiNonDisponibili_.contains(chiave));
    }
    void Ridisegna() override { f_.Ridisegna(); }

private:
    MDIFormMain& f_;
};

// The order counts: the drawing widget comes before the menus and toolbars whose commands use it,
// and the adapters are installed once the buttons and menu items they look up exist.
MDIFormMain::MDIFormMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(TestaTitolo);
    plotta_ = new FrmPlotta(this);
    plotta_->AggiornaStatusBar = [this] { StatusBarCarica(); };
    plotta_->MostraCoordinate = [this](const QString& t) {
        // The panels are created further down, so a coordinate text that arrives before them finds
        // a null panel and is dropped.
        if (QLabel* p = Pannello(9)) p->setText(t);
    };
    setCentralWidget(plotta_);
    // A pick reaches the open tool window (the query window: once for the
    // node, once more for the element).
    plotta_->Interazione().AggiornaFinestraStrumenti = [this](bool nodo, bool elemento) {
        // FormStrumenti() gives the one tool window open at the moment. Each cast below yields
        // null when that window is of another class, or when none is open, so a pick reaches just
        // the window that can use it.
        if (auto* g = qobject_cast<FrmGraphInp*>(FormStrumenti())) {
            if (nodo) g->RicercaNodo();
            if (elemento) g->RicercaNodo();
        }
        // The attributes window: a Ctrl-pick shows what the picked object holds.
        if (auto* attributi = qobject_cast<FrmAttributes*>(FormStrumenti())) attributi->Attivata();
        if (FrmPeek* peek = FinestraPeek(); peek && nodo) peek->AggiornaPeek();
        if (FrmPeek* peek = FinestraPeek(); peek && elemento) peek->AggiornaPeek();
        // The external-solver options take a picked node as the control node,
        // the plastic listing a picked element as the element listed.
        if (auto* drain = qobject_cast<FrmDrain*>(FormStrumenti()); drain && nodo) drain->RicercaNodo();
        if (auto* echo = qobject_cast<FrmEcho*>(FormStrumenti()); echo && elemento) echo->AggiornaEcho();
    };
    CreaMenu();
    CreaToolbar();
    CreaStatusBar();
    resize(1100, 800);
    // At the top left corner, given before the window is shown (see Carica).
    InAltoASinistra(*this);
    shell_ = std::make_unique<ShellPrincipale>(*this);
    // The window keeps ownership of both adapters and hands out bare pointers, which is why the
    // destructor has to withdraw them before they are destroyed.
    InstallaShell(shell_.get());
    finestre_ = std::make_unique<FinestrePrincipali>(*this);
    InstallaFinestreModello(finestre_.get());
    // The frequency and spectral listings of the internal solver.
    InstallaAttesaSolutore([this](QProcess& processo) { return FrmInfor::AttendiProcesso(processo, this); });
    // The pushover pattern's load-shape dialog.
    MostraFormaCarichiPushOver() = [this] {
        FrmInfor forma(FrmInfor::PushOver, this);
        forma.exec();
    };
    // Any type other than AnalisiFrequenze is shown as the spectral listing, and A and q are used
    // for that one alone.
    MostraListaAnalisi() = [this](int tipo, const Vettore<double>& A, const Vettore<double>& q) {
        if (tipo == AnalisiFrequenze)
            FrmEcho::MostraLista(QString::fromLatin1(TitoloListaFrequenze), TestoListaFrequenze(), this);
        else
            FrmEcho::MostraLista(QString::fromLatin1(TitoloListaSpettrale), TestoListaRispostaSpettrale(A, q), this);
    };
}

// Withdraws what refers to this window before its members are destroyed. The three callbacks are
// cleared without a test; the adapters are removed only if they are still the installed ones, so a
// window that installed its own in the meantime keeps them.
MDIFormMain::~MDIFormMain() {
    InstallaAttesaSolutore(nullptr);
    MostraFormaCarichiPushOver() = nullptr;
    MostraListaAnalisi() = nullptr;
    if (&FinestreModello() == finestre_.get()) InstallaFinestreModello(nullptr);
    if (&Shell() == shell_.get()) InstallaShell(nullptr);
}

// ---------------------------------------------------------------- menus

QMenu* MDIFormMain::aggiungiMenu(const QString& nome, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(nome);
    // Registers the menu bar entry under its name, through which MenuBarra and AbilitaMenu find it
    // again.
    menuBarra_.insert(nome, m->menuAction());
    return m;
}

// Adds an item and registers it under the pair (nome, indice), by which Voce finds it later.
// Separators take an index as well, so in the File menu Print is 7, after the separator at 6. With
// a null azione nothing is connected, and the caller can connect the item itself, as is done for
// Solid Elements.
QAction* MDIFormMain::aggiungiVoce(QMenu* menu, const QString& nome, int indice, const QString& caption,
                                   const QKeySequence& tasto, bool disponibile, std::function<void()> azione) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(nome + QLatin1Char('_') + QString::number(indice));
    if (!tasto.isEmpty()) a->setShortcut(tasto);
    a->setEnabled(disponibile);
    if (azione) connect(a, &QAction::triggered, this, [azione] { azione(); });
    voci_.insert({nome, indice}, Voce_{a, disponibile});
    return a;
}

void MDIFormMain::aggiungiSeparatore(QMenu* menu, const QString& nome, int indice) {
    voci_.insert({nome, indice}, Voce_{menu->addSeparator(), true});
}

void MDIFormMain::CreaMenu() {
    // An empty sequence, which aggiungiVoce takes as "no shortcut".
    const QKeySequence nessuno;
    // Items whose windows or analyses are not part of the program yet stay
    // visible and disabled (disponibile false).

    QMenu* file = aggiungiMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    const QString f = QStringLiteral("mnuFileItem");
    aggiungiVoce(file, f, 0, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), true, [this] { FileNew(); });
    aggiungiVoce(file, f, 1, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_F12), true, [this] { FileOpen(); });
    aggiungiVoce(file, f, 2, QStringLiteral("&Save"), QKeySequence(Qt::SHIFT | Qt::Key_F12), true, [this] { FileSave(); });
    aggiungiVoce(file, f, 3, QStringLiteral("S&ave As..."), nessuno, true, [this] { FileSaveAs(); });
    aggiungiVoce(file, f, 4, QStringLiteral("Sa&ve Deform"), nessuno, true, [this] { FileSaveDeform(); });
    aggiungiVoce(file, f, 5, QStringLiteral("&Delete"), nessuno, true, [this] { FileDelete(); });
    aggiungiSeparatore(file, f, 6);
    aggiungiVoce(file, f, 7, QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), true,
                 [this] { FilePrint(); });
    aggiungiVoce(file, f, 8, QStringLiteral("Output File (&TXT)"), nessuno, true,
                 [] { MsgBox(QStringLiteral("Function not yet implemented"), vbOKOnly); });
    aggiungiSeparatore(file, f, 9);
    aggiungiVoce(file, f, 10, QStringLiteral("&Exit"), nessuno, true, [] { ChiudeProgramma(); });

    QMenu* vista = aggiungiMenu(QStringLiteral("mnuVisualizza"), QStringLiteral("&View"));
    const QString v = QStringLiteral("mnuVisualizzaItem");
    // F3 is only part of the caption: no shortcut is registered here, and the drawing has a key
    // code of its own for F3.
    aggiungiVoce(vista, v, 0, QStringLiteral("&Redra&w                   F3"), nessuno, true, [this] { ZoomF3(); });
    QMenu* sfondo = vista->addMenu(QStringLiteral("&BackColor"));
    // The submenu itself holds index 1 of the View menu, while its colours are registered under
    // BackColorItem with indices from 0.
    voci_.insert({v, 1}, Voce_{sfondo->menuAction(), true});
    const int colori[] = {7, 8, 0, -1};
    const char* nomiColori[] = {"Black", "Grey", "White", "Black and White"};
    for (int i = 0; i < 4; ++i) {
        // A copy for the lambda, since the array and the loop are gone by the time the item is
        // clicked.
        const int c = colori[i];
        aggiungiVoce(sfondo, QStringLiteral("BackColorItem"), i, QString::fromLatin1(nomiColori[i]), nessuno, true,
                     [this, c] {
                         Stato().ColoreSfondo = c;
                         Ridisegna();
                     });
    }
    aggiungiSeparatore(vista, v, 2);
    // No action is passed because the item is checkable: Qt flips the mark before it emits
    // triggered, so the redraw connected below already finds the new setting.
    QAction* pieni = aggiungiVoce(vista, v, 3, QStringLiteral("&Solid Elements"), nessuno, true, nullptr);
    pieni->setCheckable(true);
    connect(pieni, &QAction::triggered, this, [this] { Ridisegna(); });

    QMenu* sommario = aggiungiMenu(QStringLiteral("mnuSummary"), QStringLiteral("S&ummary"));
    aggiungiVoce(sommario, QStringLiteral("mnuSummaryItem"), 0, QStringLiteral("&Information"), nessuno, true,
                 [this] { MostraFinestraInPrimoPiano(new FrmInformation(this), this); });

    QMenu* globale = aggiungiMenu(QStringLiteral("mnuGlobal"), QStringLiteral("&Global"));
    const QString g = QStringLiteral("mnuGlobalItem");
    // The three items share one window class, and the index tells FrmGlobal which of them was
    // chosen.
    const char* vociGlobali[] = {"&Load Cases", "&Units", "&Groups"};
    for (int i = 0; i < 3; ++i)
        aggiungiVoce(globale, g, i, QString::fromLatin1(vociGlobali[i]), nessuno, true, [this, i] {
            // The open tool window puts its pick mode back before this one saves it.
            if (QWidget* w = FormStrumenti()) w->close();
            auto* finestra = new FrmGlobal(i, this);
            finestra->AggiornaStatusBar = [this] { StatusBarCarica(); };
            finestra->Ridisegna = [this] { Ridisegna(); };
            MostraFinestraInPrimoPiano(finestra, this);
        });
    QMenu* lingua = globale->addMenu(QStringLiteral("&Language"));
    lingua->menuAction()->setVisible(false);
    voci_.insert({g, 3}, Voce_{lingua->menuAction(), true});
    const char* codici[] = {"ITA", "ENG"};
    const char* nomiLingue[] = {"&Italiano", "&English"};
    for (int i = 0; i < 2; ++i) {
        const QString codice = QString::fromLatin1(codici[i]);
        aggiungiVoce(lingua, QStringLiteral("mnuLingua"), i, QString::fromLatin1(nomiLingue[i]), nessuno, true,
                     [this, codice] {
                         // The setting changes in memory first, because LeggeScriveLingua writes
                         // whatever Lingua() holds at that moment.
                         Lingua() = codice;
                         LeggeScriveLingua(QStringLiteral("S"));
                     });
    }

    QMenu* crea = aggiungiMenu(QStringLiteral("mnuCreate"), QStringLiteral("&Create"));
    const char* vociCrea[] = {"&Node", "&Element"};
    for (int i = 0; i < 2; ++i)
        aggiungiVoce(crea, QStringLiteral("mnuCreateItem"), i, QString::fromLatin1(vociCrea[i]), nessuno, true, [this, i] {
            // Caught inside the lambda because Qt does not support exceptions that leave a slot.
            try {
                if (QWidget* w = FormStrumenti()) w->close();
                auto* finestra = new FrmCreate(i, plotta_, this);
                finestra->AggiornaStatusBar = [this] { StatusBarCarica(); };
                MostraFinestraInPrimoPiano(finestra, this);
            } catch (const std::exception& e) {
                MsgBox(QStringLiteral("The Create window could not be opened: ") + QString::fromUtf8(e.what()),
                       vbCritical);
            } catch (...) {
                MsgBox(QStringLiteral("The Create window could not be opened."), vbCritical);
            }
        });

    QMenu* attributi = aggiungiMenu(QStringLiteral("mnuAttributes"), QStringLiteral("&Attributes"));
    QMenu* nodo = attributi->addMenu(QStringLiteral("&Node"));
    const QString n = QStringLiteral("mnuNodeItem");
    // The number given to MostraAttributi is the attribute type and not the item's position:
    // Translational Mass is item 4 of its menu but type 5, and Distributed Loads is item 4 of the
    // Beam menu but type 3.
    aggiungiVoce(nodo, n, 0, QStringLiteral("Restraint"), nessuno, true, [this] { MostraAttributi(0); });
    aggiungiSeparatore(nodo, n, 1);
    aggiungiVoce(nodo, n, 2, QStringLiteral("Force - Moment"), nessuno, true, [this] { MostraAttributi(1); });
    aggiungiSeparatore(nodo, n, 3);
    aggiungiVoce(nodo, n, 4, QStringLiteral("Translational Mass"), nessuno, true, [this] { MostraAttributi(5); });
    QMenu* trave = attributi->addMenu(QStringLiteral("&Beam"));
    const QString b = QStringLiteral("mnuBeamItem");
    aggiungiVoce(trave, b, 0, QStringLiteral("Property Type"), nessuno, true, [this] { MostraAttributi(2); });
    aggiungiSeparatore(trave, b, 1);
    aggiungiVoce(trave, b, 2, QStringLiteral("End Release"), nessuno, true, [this] { MostraAttributi(4); });
    aggiungiSeparatore(trave, b, 3);
    aggiungiVoce(trave, b, 4, QStringLiteral("Distributed Loads"), nessuno, true, [this] { MostraAttributi(3); });
    aggiungiSeparatore(trave, b, 5);
    aggiungiVoce(trave, b, 6, QStringLiteral("&Temperature"), nessuno, true, [this] { MostraAttributi(6); });

    QMenu* strumenti = aggiungiMenu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    const QString t = QStringLiteral("mnuToolsItem");
    aggiungiVoce(strumenti, t, 0, QStringLiteral("&Move"), nessuno, true, [this] { ToolsItem(0); });
    aggiungiVoce(strumenti, t, 1, QStringLiteral("Sub&divide"), nessuno, true, [this] { ToolsItem(1); });
    aggiungiVoce(strumenti, t, 2, QStringLiteral("&Copy"), nessuno, true, [this] { ToolsItem(2); });
    aggiungiVoce(strumenti, t, 3, QStringLiteral("&Reverse Beams"), nessuno, true, [this] { ToolsItem(3); });
    aggiungiSeparatore(strumenti, t, 4);
    aggiungiVoce(strumenti, t, 5, QStringLiteral("&Purge Mesh"), nessuno, true, [this] { ToolsItem(5); });
    aggiungiSeparatore(strumenti, t, 6);
    aggiungiVoce(strumenti, t, 7, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), true,
                 [this] { ToolsItem(7); });

    // Property is a command of the menu bar itself.
    QAction* proprieta = menuBar()->addAction(QStringLiteral("&Property"));
    proprieta->setObjectName(QStringLiteral("mnuProperty"));
    proprieta->setEnabled(false);
    // Entered by hand, as this entry does not come from aggiungiMenu. AbilitaMenu uses what
    // MenuBarra returns without a null test, so a missing entry would crash it.
    menuBarra_.insert(QStringLiteral("mnuProperty"), proprieta);
    connect(proprieta, &QAction::triggered, this, [this] { MostraProprieta(); });

    QMenu* risolvi = aggiungiMenu(QStringLiteral("mnuSolve"), QStringLiteral("&Solve"));
    const QString s = QStringLiteral("mnuSolveItem");
    // The number given to SolveItem is the item's position with the separators at 2 and 4 counted,
    // and SolveItem switches on the same numbers.
    aggiungiVoce(risolvi, s, 0, QStringLiteral("Linear &Static"), nessuno, true, [this] { SolveItem(0); });
    aggiungiVoce(risolvi, s, 1, QStringLiteral("Linear &Buckling"), nessuno, true, [this] { SolveItem(1); });
    aggiungiSeparatore(risolvi, s, 2);
    aggiungiVoce(risolvi, s, 3, QStringLiteral("Second &Order Static"), nessuno, true, [this] { SolveItem(3); });
    aggiungiSeparatore(risolvi, s, 4);
    aggiungiVoce(risolvi, s, 5, QStringLiteral("Natural &Frequency"), nessuno, true, [this] { SolveItem(5); });
    aggiungiVoce(risolvi, s, 6, QStringLiteral("Spectral Response"), nessuno, true, [this] { SolveItem(6); });
    aggiungiVoce(risolvi, s, 7, QStringLiteral("&Combine Spectral+Static"), nessuno, true,
                 [this] { CombinaSpettraleStatica(); });

    QMenu* drain = aggiungiMenu(QStringLiteral("mnuDrain"), QStringLiteral("&Drain Solver"));
    const QString d = QStringLiteral("mnuDrainItem");
    aggiungiVoce(drain, d, 0, QStringLiteral("Linear Static"), nessuno, true, [this] { DrainItem(0); });
    aggiungiVoce(drain, d, 1, QStringLiteral("Non Linear Static"), nessuno, true, [this] { DrainItem(1); });
    aggiungiVoce(drain, d, 2, QStringLiteral("PushOver"), nessuno, true, [this] { DrainItem(2); });
    aggiungiSeparatore(drain, d, 3);
    aggiungiVoce(drain, d, 4, QStringLiteral("Natural Frequency"), nessuno, false, nullptr);
    aggiungiVoce(drain, d, 5, QStringLiteral("Spectral Response"), nessuno, false, nullptr);
    aggiungiSeparatore(drain, d, 6);
    aggiungiVoce(drain, d, 7, QStringLiteral("Linear Dynamic"), nessuno, true, [this] { DrainItem(7); });
    aggiungiVoce(drain, d, 8, QStringLiteral("Non Linear Dynamic"), nessuno, true, [this] { DrainItem(8); });
    // Hides the separator at 3 and the two items without an action. The separator at 6 stays and
    // still divides PushOver from Linear Dynamic.
    for (int i : {3, 4, 5}) Voce(d, i)->setVisible(false);

    QMenu* risultati = aggiungiMenu(QStringLiteral("mnuResults"), QStringLiteral("&Results"));
    const QString r = QStringLiteral("mnuResultsItem");
    aggiungiVoce(risultati, r, 0, QStringLiteral("&Open Result File"), nessuno, true, [this] { MostraFileRisultati(this, -1); });
    aggiungiVoce(risultati, r, 1, QStringLiteral("&Delete Results Files"), nessuno, true, [this] { MostraFileRisultati(this, 1); });
    // Starts disabled. AbilitaRisultati enables it for linear static results with more than one
    // solution, and CombinaSpettraleStatica once a combination has been read.
    aggiungiVoce(risultati, r, 2, QStringLiteral("&Envelope"), nessuno, false, [this] { MostraInviluppo(); });

    QMenu* plot = aggiungiMenu(QStringLiteral("mnuPlot"), QStringLiteral("&Plot"));
    const QString p = QStringLiteral("mnuPlotItem");
    const char* voliPlot[] = {"&Print", "&Export DXF", "&Draw in Autocad"};
    for (int i = 0; i < 3; ++i)
        aggiungiVoce(plot, p, i, QString::fromLatin1(voliPlot[i]), nessuno, true, [this, i] { plotta_->mnufileitem(i); });

    QMenu* aiuto = aggiungiMenu(QStringLiteral("mnuAiuto"), QStringLiteral("&?"));
    const QString a = QStringLiteral("mnuAiutoItem");
    aggiungiVoce(aiuto, a, 0, QStringLiteral("&Help"), QKeySequence(Qt::Key_F1), true, [this] { Help(); });
    aggiungiVoce(aiuto, a, 1, QStringLiteral("&Example Files"), nessuno, true, [this] { HelpExampleFiles(); });
    aggiungiVoce(aiuto, a, 2, QStringLiteral("&About"), nessuno, true, [this] { FrmInfor::MostraInformazioni(this); });

    // The entries that need a model; File and Help are left out because they must work without
    // one. Each name has to be registered above, since AbilitaMenu looks them all up and uses the
    // result at once.
    menuModello_ = {QStringLiteral("mnuVisualizza"), QStringLiteral("mnuSummary"), QStringLiteral("mnuGlobal"),
                    QStringLiteral("mnuCreate"),     QStringLiteral("mnuAttributes"), QStringLiteral("mnuTools"),
                    QStringLiteral("mnuProperty"),   QStringLiteral("mnuSolve"),   QStringLiteral("mnuDrain"),
                    QStringLiteral("mnuResults"),    QStringLiteral("mnuPlot")};
}

// Null for a pair that was not registered. Separators and submenus entered in voci_ are found like
// ordinary items.
QAction* MDIFormMain::Voce(const QString& menu, int indice) const {
    auto it = voci_.constFind({menu, indice});
    return it == voci_.constEnd() ? nullptr : it->azione;
}

QAction* MDIFormMain::MenuBarra(const QString& nome) const { return menuBarra_.value(nome, nullptr); }

// ---------------------------------------------------------------- toolbars, selector, status bar

void MDIFormMain::CreaToolbar() {
    // Positions matter in this table, separators included, because other methods address the
    // buttons by number starting from 1. Save is 3, Results 18, the separator after it 19,
    // Deformata 20, Peek 22, Graphs 23 and PlList 26. An entry added or removed in the middle
    // shifts the ranges used in AbilitaMenu and AbilitaRisultati.
    static const PulsanteDef su[] = {
        {"New", "File New", false},
        {"Open", "Open", false},
        {"Save", "Save", false},
        {"Print", "Print", false},
        {"Undo", "Undo", false},
        {nullptr, nullptr, false},
        {"ZoomIn", "Zoom In Window F6", false},
        {"ZoomOut", "Zoom Out Window F7", false},
        {"Pan", "Pan F10", false},
        {"ZoomAll", "Zoom All F3", false},
        {nullptr, nullptr, false},
        {"Select", "Select", true},
        {"ClearSelect", "Clear Select", false},
        {nullptr, nullptr, false},
        {"ToggleNode", "Toggle Node Select", true},
        {"ToggleBeam", "Toggle Beam Select", true},
        {nullptr, nullptr, false},
        {"Results", "Results File", true},
        {nullptr, nullptr, false},
        {"Deformata", "Displacement Scale", false},
        {"MNV", "Result Setting", false},
        {"Peek", "Peek", false},
        {"Graphs", "Graphs", false},
        {"Hinges", "Plastic Hinges", true},
        {"TrussPl", "Truss plastic deformation", true},
        {"PlList", "Plastic Deformation Listing", true},
    };
    // The keys are the same seven names as in PulsantiVisualizzazione, through which the hinge
    // legend saves and restores these toggles, so a key renamed here must be renamed there too.
    static const PulsanteDef sx[] = {
        {"Nodi", "Toggle Nodes", true},
        {"Beam", "Toggle Beams", true},
        {"NdAttrib", "Toggle Node Attributes", true},
        {"ElAttrib", "Toggle Element Attributes", true},
        {"NdNumb", "Toggle Node Numbers", true},
        {"ElNumb", "Toggle Element Numbers", true},
        {"ElHide", "Toggle Hide Selected Elements", true},
    };
    // Buttons whose commands belong to windows and analyses not yet in the program.
    pulsantiNonDisponibili_ = {};

    // Fills two indexes at once: pulsanti_ keeps the toolbar's order with its separators for
    // lookup by position, and perChiave_ finds a button by toolbar and key. Separators have no key
    // and so appear in the first one alone.
    auto costruisci = [this](QToolBar* barra, const QString& nome, const PulsanteDef* defs, int n) {
        barra->setObjectName(nome);
        barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
        QVector<QAction*>& elenco = pulsanti_[nome];
        for (int i = 0; i < n; ++i) {
            if (!defs[i].chiave) {
                elenco.append(barra->addSeparator());
                continue;
            }
            const QString chiave = QString::fromLatin1(defs[i].chiave);
            // The key names the button for the code; the user sees its picture and caption.
            QAction* a = barra->addAction(IconaPulsante(chiave), QString::fromLatin1(defs[i].suggerimento));
            a->setObjectName(chiave);
            a->setToolTip(QString::fromLatin1(defs[i].suggerimento));
            a->setCheckable(defs[i].verifica);
            elenco.append(a);
            perChiave_.insert(qMakePair(nome, chiave), a);
        }
    };
    toolbarUp_ = new QToolBar(QStringLiteral("ToolbarUp"), this);
    costruisci(toolbarUp_, QStringLiteral("ToolbarUp"), su, int(std::size(su)));
    Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("ZoomIn"))->setWhatsThis(QStringLiteral("descri"));
    for (QAction* a : pulsanti_.value(QStringLiteral("ToolbarUp"))) {
        if (a->isSeparator()) continue;
        const QString chiave = a->objectName();
        // The result buttons wait for results mode.
        const bool risultato = pulsanti_.value(QStringLiteral("ToolbarUp")).indexOf(a) >= 19 - 1;
        // indexOf counts from 0, so 18 is the separator at position 19, and the buttons from
        // Deformata to PlList start disabled.
        if (pulsantiNonDisponibili_.contains(chiave) || risultato) a->setEnabled(false);
        // The signal is triggered and not toggled, so code that sets a button does not run its
        // command. For a checkable button the state has already flipped when the handler runs, and
        // ToolbarUpClick depends on that.
        connect(a, &QAction::triggered, this, [this, chiave] { ToolbarUpClick(chiave); });
    }
    addToolBar(Qt::TopToolBarArea, toolbarUp_);

    toolbarSx_ = new QToolBar(QStringLiteral("ToolbarSx"), this);
    costruisci(toolbarSx_, QStringLiteral("ToolbarSx"), sx, int(std::size(sx)));
    for (QAction* a : pulsanti_.value(QStringLiteral("ToolbarSx"))) {
        const QString chiave = a->objectName();
        connect(a, &QAction::triggered, this, [this, chiave] { ToolbarSxClick(chiave); });
    }
    addToolBar(Qt::TopToolBarArea, toolbarSx_);

    toolbar1_ = new QToolBar(QStringLiteral("Toolbar1"), this);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    comboResults_ = new QComboBox(toolbar1_);
    comboResults_->setObjectName(QStringLiteral("ComboResults"));
    comboResults_->setToolTip(QStringLiteral("Active load case or mode"));
    comboResults_->setMinimumContentsLength(24);
    // As wide as its longest entry, so a step and its time or load factor can be read.
    comboResults_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    toolbar1_->addWidget(comboResults_);
    // The up-down control beside the list, on the toolbar's layout: only its two arrows.
    auto* frecce = new FrecceSelettore;
    frecce->passo = [this](int passi) { UpDownResPasso(passi); };
    upDownRes_ = frecce;
    upDownRes_->setObjectName(QStringLiteral("UpDownRes"));
    upDownRes_->setFixedSize(LarghezzaFrecce(*upDownRes_), comboResults_->sizeHint().height());
    // Qt wants a widget inside a toolbar shown and hidden through the action that addWidget
    // returns, so the action is kept.
    azioneUpDownRes_ = toolbar1_->addWidget(upDownRes_);
    azioneUpDownRes_->setVisible(false);  // results by steps only
    // Qt counts entries from 0 and reports -1 when the list is emptied, while ComboResultsClick
    // counts from 1. The first entry therefore arrives as 1, and -1 is dropped.
    connect(comboResults_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) ComboResultsClick(i + 1);
    });
    txtLoadCase_ = new QLineEdit(toolbar1_);
    txtLoadCase_->setObjectName(QStringLiteral("txtLoadCase"));
    txtLoadCase_->setToolTip(QStringLiteral("Load case used in analysis"));
    txtLoadCase_->setReadOnly(true);
    azioneTxtLoadCase_ = toolbar1_->addWidget(txtLoadCase_);
    azioneTxtLoadCase_->setVisible(false);  // no analysis yet
    // A row of its own under the buttons, so the list, its arrows and the load
    // case are never pushed into the overflow of a narrow window.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolbar1_);
}

QAction* MDIFormMain::Pulsante(const QString& toolbar, const QString& chiave) const {
    return perChiave_.value(qMakePair(toolbar, chiave), nullptr);
}

// Positions start at 1 and include the separators: 18 on ToolbarUp is Results. Outside the list
// the answer is null.
QAction* MDIFormMain::Pulsante(const QString& toolbar, int indice) const {
    const QVector<QAction*> elenco = pulsanti_.value(toolbar);
    return indice >= 1 && indice <= elenco.size() ? elenco.at(indice - 1) : nullptr;
}

namespace {

// The widest texts status-bar panel `i` shows: counts of a large model, every
// unit name of its kind, the coordinates in their ten-character columns,
// every analysis state.
QStringList TestiPiuLarghi(int i) {
    if (i <= 3) {
        // Panels 1 to 3 are nodes, beams and trusses. The text repeats the form that
        // StatusBarCarica writes, with five digits as the largest count, and has to follow it if
        // that form changes.
        static const char* const nomi[] = {"NODES", "BEAMS", "TRUSSES"};
        return {QStringLiteral(" [88888] ") + QLatin1String(nomi[i - 1]) + QLatin1Char(' ')};
    }
    if (i <= 8) {
        // Panels 4 to 8 stand for the unit kinds 0 to 4 of DidascalieUnita(): panel 6 measures the
        // names in entry 2. The dash is what they show while there are no units.
        QStringList t = {QStringLiteral(" - ")};
        for (const char* u : DidascalieUnita().at(static_cast<std::size_t>(i - 4)))
            t << QLatin1Char(' ') + QLatin1String(u) + QLatin1Char(' ');
        return t;
    }
    if (i == 9) return {QStringLiteral(" X=-8.888E+88    Y=-8.888E+88 ")};
    QStringList t = {QStringLiteral("Input")};
    // The same nine analysis types that CopiaFileRisultati goes through.
    for (int tipo = 0; tipo <= 8; ++tipo) t << TestoStatoAnalisi(tipo);
    return t;
}

} // namespace

namespace {

// A status-bar panel: as wide as the widest text it will show when the
// window has room, narrower when it has not, so that narrow windows keep
// the panels apart; a text that does not fit is cut short with an ellipsis.
class PannelloStato : public QLabel {
public:
    PannelloStato(int larghezza, QWidget* genitore) : QLabel(genitore), larghezza_(larghezza) {}
    // The wish is the fixed width measured beforehand, not that of the present text, so the panels
    // do not shift each time a text changes.
    QSize sizeHint() const override { return {larghezza_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        // Just enough for the frame, the margin and one ellipsis, so that a long text cannot force
        // the window to stay wide.
        const int bordi = 2 * (frameWidth() + margin()) + 2;
        return {bordi + fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // This method replaces QLabel's painting altogether, so the frame has to be drawn here as
        // well as the text.
        drawFrame(&p);
        const QRect r = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
        p.drawText(r, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }

private:
    int larghezza_;
};

} // namespace

void MDIFormMain::CreaStatusBar() {
    for (int i = 1; i <= 10; ++i) {
        // Wide enough for whatever it will show: the window opens at least
        // as wide as the panels want (see Carica), so no text is cut then.
        QLabel misura;
        // The trial label has the same frame as the real panels, so its size hint already includes
        // the border around the text.
        misura.setFrameShape(QFrame::Panel);
        misura.setFrameShadow(QFrame::Sunken);
        int larghezza = 0;
        for (const QString& t : TestiPiuLarghi(i)) {
            misura.setText(t);
            larghezza = std::max(larghezza, misura.sizeHint().width());
        }
        auto* l = new PannelloStato(larghezza, this);
        l->setObjectName(QStringLiteral("Panel%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // Panel 9, the coordinates, is the one with a stretch factor and takes the width left
        // over.
        statusBar()->addWidget(l, i == 9 ? 1 : 0);
        pannelli_.append(l);
    }
}

QLabel* MDIFormMain::Pannello(int i) const { return i >= 1 && i <= pannelli_.size() ? pannelli_.at(i - 1) : nullptr; }

// Switches what needs a model. The positions 3 to 18 run from Save to Results, so New and Open
// stay usable without a model, and the result buttons further on are left to AbilitaRisultati.
void MDIFormMain::AbilitaMenu(bool abilitato) {
    for (const QString& nome : menuModello_) {
        QAction* a = MenuBarra(nome);
        a->setEnabled(abilitato);
    }
    const QVector<QAction*> su = pulsanti_.value(QStringLiteral("ToolbarUp"));
    for (int i = 3; i <= 18; ++i) {
        QAction* a = su.at(i - 1);
        if (a->isSeparator()) continue;
        a->setEnabled(abilitato && !pulsantiNonDisponibili_.contains(a->objectName()));
    }
    // The loop above has just set Undo, at position 5, along with the rest. It goes back to
    // disabled whatever abilitato says, and the shell's AbilitaPulsante can enable it later.
    Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Undo"))->setEnabled(false);

    // Adding a toolbar that the window already holds moves it, here from the top, where
    // CreaToolbar put it, to the left edge.
    addToolBar(Qt::LeftToolBarArea, toolbarSx_);
    for (QAction* a : pulsanti_.value(QStringLiteral("ToolbarSx"))) {
        a->setEnabled(abilitato);
        // Every display toggle goes down when a model is set up. For ElHide, pressed is the state
        // in which no elements are hidden.
        if (abilitato) a->setChecked(true);
    }
    comboResults_->setEnabled(abilitato);
}

// Counts beams and trusses afresh from the property of each element and stores the totals in the
// element list as well. BeamTot and TrussTot are therefore as recent as the last call, which is
// why commands that change the model end with it.
void MDIFormMain::StatusBarCarica() {
    try {
        Pannello(1)->setText(QStringLiteral(" [%1] NODES ").arg(ListaNodi().Count()));
        int travi = 0, tralicci = 0;
        for (int i = 1; i <= ListaElementi().Count(); ++i) {
            // An element whose property is missing is neither (the reader has said so).
            const auto p = ListaProperties().Item(ListaElementi()(i)->iProperty);
            // A property of tipo 0 counts as a beam and any other tipo as a truss; the conditional
            // selects which counter is raised.
            if (p) (p->tipo == 0 ? travi : tralicci)++;
        }
        ListaElementi().TrussTot = tralicci;
        ListaElementi().BeamTot = travi;
        Pannello(2)->setText(QStringLiteral(" [%1] BEAMS ").arg(travi));
        Pannello(3)->setText(QStringLiteral(" [%1] TRUSSES ").arg(tralicci));
        // Unit kind 1 goes to panel 4 and kind 5 to panel 8, matching the panels measured in
        // TestiPiuLarghi.
        for (int i = 1; i <= 5; ++i)
            Pannello(3 + i)->setText(NoUnits() ? QStringLiteral(" - ")
                                               : QLatin1Char(' ') + UnitaCorrenti()(i) + QLatin1Char(' '));
        AggiornaStatoAnalisi();
    } catch (...) {
        // The status bar is only information: a failure leaves it as it is.
    }
}

// Called after the model in memory was exchanged, because an open tool window may still show the
// former one. The create, attributes and global windows are told to bring themselves up to date,
// while the property and information windows are closed. With no tool window open, only the status
// bar changes.
void MDIFormMain::ModelloSostituito() {
    StatusBarCarica();
    QWidget* w = FormStrumenti();
    if (auto* crea = qobject_cast<FrmCreate*>(w)) crea->ModelloSostituito();
    else if (auto* attributi = qobject_cast<FrmAttributes*>(w)) attributi->ModelloSostituito();
    else if (auto* globale = qobject_cast<FrmGlobal*>(w)) globale->ModelloSostituito();
    else if (qobject_cast<FrmProperty*>(w) || qobject_cast<FrmInformation*>(w)) w->close();
}

void MDIFormMain::AggiornaStatoAnalisi() { Pannello(10)->setText(TestoPannelloAnalisi()); }

// The qualification is needed: without it the method would call itself.
int MDIFormMain::iResultsCase9(int iCombo) const { return brumak::iResultsCase9(iCombo); }

// k counts from 1. SelezionaVoce stands first in the condition so that the entry is taken over
// even while RiempiComboRisultati is filling the list; the redraw and the query window wait until
// the filling is over.
void MDIFormMain::ComboResultsClick(int k) {
    if (SelezionaVoce(k, comboResults_->count(), comboResults_->itemText(k - 1)) && !riempiendoRisultati_) {
        Ridisegna();
        if (FrmPeek* peek = FinestraPeek()) peek->AggiornaPeek();
    }
}

FrmPeek* MDIFormMain::FinestraPeek() const {
    QWidget* w = FormStrumenti();
    // Both the object name and the class must match, otherwise the answer is null, so callers can
    // use it as a test for an open query window.
    return w && w->objectName() == QStringLiteral("frmPeek") ? qobject_cast<FrmPeek*>(w) : nullptr;
}

void MDIFormMain::MostraPeek() {
    auto* peek = new FrmPeek(this);
    peek->RidisegnaModello = [this] { Ridisegna(); };
    peek->AggiornaDisegno = [this] { Ridisegna(); };
    // Peek opens clear of the buttons that open it and Result Setting, and
    // of the toolbars above the drawing where the screen has room.
    QList<QWidget*> inVista{toolbarUp_, toolbar1_};
    // widgetForAction can return null when the toolbar holds no widget for an action; such a
    // button is simply not kept in view.
    for (const char* chiave : {"MNV", "Peek"})
        if (QWidget* b = toolbarUp_->widgetForAction(Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave))))
            inVista << b;
    LasciaInVista(*peek, inVista);
    MostraFinestraInPrimoPiano(peek, this);
}

// Selects entry p, counted from 1, and runs its handler exactly once. With the signal left on,
// setCurrentIndex would run the handler when the entry changes but not when p is already the
// current one; blocking the signal and calling ComboResultsClick directly covers both cases. A p
// outside the list does nothing.
void MDIFormMain::SelezionaComboResults(int p) {
    if (p < 1 || p > comboResults_->count()) return;
    {
        QSignalBlocker blocco(comboResults_);
        comboResults_->setCurrentIndex(p - 1);
    }
    ComboResultsClick(p);
}

bool MDIFormMain::TxtLoadCaseVisibile() const { return azioneTxtLoadCase_->isVisible(); }

void MDIFormMain::MostraTxtLoadCase(bool mostra) { azioneTxtLoadCase_->setVisible(mostra); }

// Only the sign counts: a step of -10 from a page key moves one entry on, just like -1 from the
// down arrow. The signal is left on, so the change runs ComboResultsClick and redraws. At either
// end of the list nothing happens.
void MDIFormMain::UpDownResPasso(int passi) {
    const int i = comboResults_->currentIndex();
    if (passi < 0) {
        if (i < comboResults_->count() - 1) comboResults_->setCurrentIndex(i + 1);
    } else if (passi > 0) {
        if (i > 0) comboResults_->setCurrentIndex(i - 1);
    }
}

void MDIFormMain::RiempiComboLoadCases() {
    MostraTxtLoadCase(false);
    comboResults_->show();
    {
        // Emptying and refilling the list would announce index -1 and then 0. With the signal
        // blocked, no entry is taken over until the starting one is selected below.
        QSignalBlocker blocco(comboResults_);
        comboResults_->clear();
        comboResults_->addItems(VociLoadCases());
    }
    SelezionaComboResults(VoceLoadCaseIniziale(comboResults_->count()));
}

void MDIFormMain::RiempiComboRisultati() {
    StatoModello& s = Stato();
    // One redraw at the end, not one for every selection on the way.
    const QScopedValueRollback<bool> riempiendo(riempiendoRisultati_, true);
    s.iResultsCase = 1;
    comboResults_->show();
    azioneUpDownRes_->setVisible(false);
    switch (s.TipoAnalisi) {
    case AnalisiLineareStatica:
        RiempiComboLoadCases();
        if (!s.SolutoreInterno) {
            // Results of the external solver hold one load case: shown, and fixed.
            s.iResultsCase = s.iLoadCaseDrain;
            SelezionaComboResults(s.iLoadCaseDrain);
            comboResults_->setEnabled(false);
        }
        // For linear static results a result set is a load case, so the two numbers are kept
        // equal.
        s.iLoadCase = s.iResultsCase;
        break;
    case AnalisiSecondoOrdine: {
        RiempiComboLoadCases();
        // Second-order results belong to the single load case they were computed for, so that case
        // is selected and the list is then locked.
        s.iResultsCase = s.iLoadCase = s.iLoadCaseSecondoOrdine;
        SelezionaComboResults(s.iLoadCaseSecondoOrdine);
        comboResults_->setEnabled(false);
        // cambia is filled but not consulted here, since the text is set in any case; in the
        // default branch it decides whether the text box is touched at all.
        bool mostra = false, cambia = false;
        txtLoadCase_->setText(TestoLoadCaseRisultati(mostra, cambia));
        MostraTxtLoadCase(mostra);
        break;
    }
    case AnalisiCombinazioneSpettraleStatica:
        RiempiComboLoadCases();
        MostraTxtLoadCase(false);
        // Starts on the last entry, whose number equals the count because entries are numbered
        // from 1. An empty list gives 0, which SelezionaComboResults ignores.
        SelezionaComboResults(comboResults_->count());
        break;
    default: {
        // Modes, spectral entries, steps and increments.
        const QStringList voci = VociRisultati();
        // The comparison depends on the order of the analysis constants: the types from
        // AnalisiDinamicaLineare to AnalisiStaticaNonLineare get the up and down arrows.
        if (s.TipoAnalisi >= AnalisiDinamicaLineare && s.TipoAnalisi <= AnalisiStaticaNonLineare)
            azioneUpDownRes_->setVisible(true);
        bool mostra = false, cambia = false;
        const QString caso = TestoLoadCaseRisultati(mostra, cambia);
        if (cambia) {
            txtLoadCase_->setText(caso);
            MostraTxtLoadCase(mostra);
        }
        {
            QSignalBlocker blocco(comboResults_);
            comboResults_->clear();
            comboResults_->addItems(voci);
        }
        // Buckling keeps the load case it was computed for, whichever mode is selected; the other
        // types handled here take the number of the result set.
        s.iLoadCase = s.TipoAnalisi == AnalisiBuckling ? s.iLoadCaseBuckling : s.iResultsCase;
        SelezionaComboResults(1);
        comboResults_->setFocus();
        break;
    }
    }
    // Lowered by hand because the rollback object acts only when the method ends, which would
    // leave the flag up during the redraw. The rollback still covers an exception thrown before
    // this point.
    riempiendoRisultati_ = false;
    Ridisegna();
    // The query window follows the set the list now names.
    if (FrmPeek* peek = FinestraPeek()) peek->AggiornaPeek();
}

// Enters results mode (true) or leaves it (false). Entering enables the buttons that suit the
// analysis type and fills the selector with its result sets. Leaving closes the windows that show
// results, resets the result state, lists the load cases again and drops the selection. The solver
// commands also call it with false before a run, so that no earlier results stay on display.
void MDIFormMain::AbilitaRisultati(bool on) {
    StatoModello& s = Stato();
    // The separator and the result buttons of the analysis type.
    int ultimo = 22;
    // Positions on ToolbarUp: up to 22 come Deformata, MNV and Peek, 23 adds Graphs, and 26 adds
    // Hinges, TrussPl and PlList. The range follows TipoAnalisi on leaving too, so SolveItem and
    // DrainItem turn results off before they set a new type.
    if (s.TipoAnalisi == AnalisiDinamicaLineare) ultimo = 23;
    else if (s.TipoAnalisi >= AnalisiDinamicaNonLineare && s.TipoAnalisi <= AnalisiStaticaNonLineare) ultimo = 26;
    for (int i = 19; i <= ultimo; ++i) {
        QAction* a = Pulsante(QStringLiteral("ToolbarUp"), i);
        if (!a->isSeparator()) a->setEnabled(on && !pulsantiNonDisponibili_.contains(a->objectName()));
    }
    s.ModoRisultati = on ? -1 : 0;
    QAction* risultati = Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Results"));
    if (on) {
        risultati->setChecked(true);
        // A single solution leaves the Envelope item as it is, because there is nothing to compare
        // it with.
        if (s.TipoAnalisi == AnalisiLineareStatica && s.nSoluzioni > 1)
            Voce(QStringLiteral("mnuResultsItem"), 2)->setEnabled(true);
        RiempiComboRisultati();
        AggiornaStatoAnalisi();
        return;
    }
    Voce(QStringLiteral("mnuResultsItem"), 2)->setEnabled(false);
    risultati->setChecked(false);
    comboResults_->setEnabled(true);
    azioneUpDownRes_->setVisible(false);
    // The windows that show results close first, while the state still describes those results;
    // LasciaModoRisultatiStato comes after them.
    if (auto* g = qobject_cast<FrmGraphInp*>(FormStrumenti())) g->close();
    FrmGraph::Chiudi();
    ChiudiDialoghiRisultati();
    if (FrmPeek* peek = FinestraPeek()) peek->close();
    if (auto* echo = qobject_cast<FrmEcho*>(FormStrumenti())) echo->close(); // it reads the result arrays
    LasciaModoRisultatiStato();
    RiempiComboLoadCases();
    AnnullaSelezione();
}

void MDIFormMain::AnnullaSelezione() {
    Stato().CtrlPremuto = 0;
    Stato().ShiftPremuto = 0;
    // The marks only: every caller redraws the whole model next, so nothing
    // is drawn here (and nothing needs a drawing target yet).
    for (const auto& n : ListaNodi()) n->Selezionato = n->Evidenziato = false;
    for (const auto& e : ListaElementi()) e->Selezionato = e->Evidenziato = false;
}

// ---------------------------------------------------------------- Solve and Tools

void MDIFormMain::SolveItem(int indice) {
    try {
        StatoModello& s = Stato();
        s.SolutoreInterno = true;
        if (DatiModelloErrati()) return;
        AbilitaRisultati(false);
        FrmDrain::ApriRisultati = 0;
        // Failed until something clears the flag: whatever ends without doing so counts as a
        // failure, and the method then finishes with results mode off.
        s.AnalisiFallita = -1;
        switch (indice) {
        case 0:
            s.TipoAnalisi = AnalisiLineareStatica;
            EseguiAnalisi();
            break;
        case 1:
        case 3: {
            // Both start from the axial forces of the linear static results.
            s.TipoAnalisi = indice == 1 ? AnalisiBuckling : AnalisiSecondoOrdine;
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
            // Without the static results there are no axial forces to start from, so the command
            // ends here with results mode off.
            if (s.AnalisiFallita) {
                AbilitaRisultati(false);
                return;
            }
            // A reference into the state, so the default of 1 is stored there and is in place for
            // the options dialog and the run.
            int& caso = indice == 1 ? s.iLoadCaseBuckling : s.iLoadCaseSecondoOrdine;
            if (caso <= 0) caso = 1;
            ImpostaEdEseguiAnalisi();
            break;
        }
        case 5:
            s.TipoAnalisi = AnalisiFrequenze;
            ImpostaEdEseguiAnalisi();
            break;
        case 6:
            // On the modes of the natural-frequency results.
            s.TipoAnalisi = AnalisiSpettrale;
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("nfa")));
            // Set again after the read, so that the analysis goes to the internal solver whatever
            // the read left in the flag.
            s.SolutoreInterno = true;
            if (s.AnalisiFallita) {
                AbilitaRisultati(false);
                return;
            }
            ImpostaEdEseguiAnalisi();
            break;
        default: return; // the other analyses are not in the program yet
        }
        if (!s.AnalisiFallita) {
            // Results mode only with the result file written: it is what
            // Save Deform and the later analyses rely on.
            FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        }
        // Either way the selector is refilled, which redraws the model.
        AbilitaRisultati(!s.AnalisiFallita);
        StatusBarCarica();
    } catch (const std::exception& e) {
        // The exception may come after the run had cleared the flag, for example while the result
        // file is written, so the failure is recorded again before results mode is turned off.
        Stato().AnalisiFallita = -1;
        AbilitaRisultati(false);
        MsgBox(QString::fromUtf8(e.what()), vbCritical);
    }
}

// Prepares the state for the external solver and leaves the rest to the FrmDrain window. The ||
// stops at the first check that reports errors, so ControllaDatiDrain looks only at a model that
// DatiModelloErrati has accepted.
void MDIFormMain::DrainItem(int indice) {
    StatoModello& s = Stato();
    s.SolutoreInterno = false;
    if (DatiModelloErrati() || ControllaDatiDrain()) return;
    AbilitaRisultati(false);
    FrmDrain::ApriRisultati = 0;
    s.AnalisiFallita = -1;
    // The indices are the positions in the Drain menu, where 3 to 6 start nothing. Any index other
    // than 0, 1, 2 and 7 means non-linear dynamic, which is item 8.
    s.TipoAnalisi = indice == 0   ? AnalisiLineareStatica
                    : indice == 1 ? AnalisiStaticaNonLineare
                    : indice == 2 ? AnalisiPushOver
                    : indice == 7 ? AnalisiDinamicaLineare
                                  : AnalisiDinamicaNonLineare;
    auto* opzioni = new FrmDrain(this);
    // After a run the result-set list takes the focus.
    connect(opzioni, &QObject::destroyed, this, [this] {
        // The list is disabled for linear static results of the external solver, which hold one
        // load case; the focus then stays where it is.
        if (Stato().ModoRisultati && comboResults_->isEnabled()) comboResults_->setFocus();
    });
    MostraFinestraInPrimoPiano(opzioni, this);
}

void MDIFormMain::CombinaSpettraleStatica() {
    try {
        StatoModello& s = Stato();
        AbilitaRisultati(false);
        FrmDrain::ApriRisultati = 0;
        s.SolutoreInterno = true;
        if (!LeggiCombinazioneSpettraleStatica()) {
            AbilitaRisultati(false);
            return;
        }
        // Results mode comes with "Make Envelope"; after Cancel the results
        // stay in memory and Results > Envelope opens the dialog again.
        MostraInviluppo();
        // AbilitaRisultati(false) above has disabled the item, and after Cancel nothing else on
        // this path would enable it again.
        Voce(QStringLiteral("mnuResultsItem"), 2)->setEnabled(true);
    } catch (const std::exception& e) {
        Stato().AnalisiFallita = -1;
        AbilitaRisultati(false);
        MsgBox(QString::fromUtf8(e.what()), vbCritical);
    }
}

void MDIFormMain::MostraInviluppo() {
    FrmInviluppo dialogo(this);
    dialogo.exec();
    switch (dialogo.EsitoDialogo()) {
    case FrmInviluppo::Esito::Creato:
        // AbilitaRisultati enables Envelope only for linear static results with several solutions,
        // hence the separate line after it for the combination.
        AbilitaRisultati(true);
        // The combination's Envelope item stays usable in results mode.
        Voce(QStringLiteral("mnuResultsItem"), 2)->setEnabled(true);
        break;
    case FrmInviluppo::Esito::Eliminato:
        // Deleting the envelope changes the list of result sets, so the selector is refilled, but
        // only if results are on display; otherwise it shows the load cases.
        if (Stato().ModoRisultati) RiempiComboRisultati();
        break;
    case FrmInviluppo::Esito::Annullato: break;
    }
}

void MDIFormMain::ImpostaEdEseguiAnalisi() {
    // The plastic displays give way to the options of the internal analysis.
    FinestreModello().ChiudiLegenda();
    Shell().ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Hinges"), 0);
    Shell().ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("TrussPl"), 0);
    {
        // The inner block destroys the options dialog before the analysis begins. The dialog is
        // modal, so the flag tested afterwards already reflects what was chosen in it.
        FrmDrain opzioni(this);
        opzioni.exec();
    }
    if (Stato().AnalisiFallita == 0) EseguiAnalisi();
}

void MDIFormMain::ToolsItem(int indice) {
    try {
        // Undo is handled first, because CancellaUndo below, which runs for the other tools,
        // discards the saved state that Undo needs.
        if (indice == 7) {
            EseguiUndo();
            return;
        }
        CancellaUndo();
        if (indice >= 0 && indice <= 3) {
            auto* strumenti = new FrmTools(indice, this);
            strumenti->AggiornaStatusBar = [this] { StatusBarCarica(); };
            MostraFinestraInPrimoPiano(strumenti, this);
        }
        if (indice == 5) PurgaMesh();
    } catch (...) {
        MsgBox(QStringLiteral("Errore in mnuToolsItem_Click"), vbOKOnly);
    }
}

void MDIFormMain::PurgaMesh() {
    // Saved before both purges, as they change the lists. Each purge fills a text of its own, and
    // the two are shown together in one message.
    SalvaUndo();
    QString nodi, elementi;
    ListaNodi().Purga(nodi);
    ListaElementi().Purga(elementi);
    MsgBox(nodi + QLatin1Char('\n') + elementi, vbInformation);
    StatusBarCarica();
    Ridisegna();
}

void MDIFormMain::ZoomF3() { plotta_->ZoomF3(); }

// Runs the command of a ToolbarUp button, chosen by its key. Select, ToggleNode and ToggleBeam
// have no branch: their pressed state is all there is to them, and other code can read it through
// ValorePulsante.
void MDIFormMain::ToolbarUpClick(const QString& chiave) {
    if (chiave == QStringLiteral("New")) {
        FileNew();
        StatusBarCarica();
    } else if (chiave == QStringLiteral("Open")) {
        FileOpen();
    } else if (chiave == QStringLiteral("Save")) {
        FileSave();
    } else if (chiave == QStringLiteral("Print")) {
        FilePrint();
    } else if (chiave == QStringLiteral("Undo")) {
        EseguiUndo();
    } else if (chiave == QStringLiteral("ZoomAll")) {
        ZoomF3();
    } else if (chiave == QStringLiteral("ZoomIn")) {
        plotta_->ZoomInWindow();
    } else if (chiave == QStringLiteral("ZoomOut")) {
        plotta_->ZoomOut();
    } else if (chiave == QStringLiteral("Pan")) {
        plotta_->Pan();
    } else if (chiave == QStringLiteral("Graphs")) {
        MostraFinestraInPrimoPiano(new FrmGraphInp(this), this);
    } else if (chiave == QStringLiteral("Peek")) {
        MostraPeek();
    } else if (chiave == QStringLiteral("PlList")) {
        // Always the plastic listing of the results shown (never the text
        // viewer), as the tool window: a picked element is the one listed.
        Pulsante(QStringLiteral("ToolbarUp"), chiave)->setChecked(true);
        // The button is checkable, so a second click has already popped it up; it was pressed
        // again above, and a listing that is open is brought forward instead of being created
        // twice.
        if (auto* aperta = qobject_cast<FrmEcho*>(FormStrumenti())) {
            aperta->raise();
            aperta->activateWindow();
        } else {
            MostraFinestraInPrimoPiano(new FrmEcho(QString(), QString(), this), this);
        }
    } else if (chiave == QStringLiteral("ClearSelect")) {
        AnnullaSelezione();
        Ridisegna();
    } else if (chiave == QStringLiteral("Results")) {
        QAction* risultati = Pulsante(QStringLiteral("ToolbarUp"), chiave);
        // The click has already flipped the button: pressed means the user asks for results, up
        // means results are to be left.
        if (risultati->isChecked()) {
            // Results are entered from a result file: the button opens one.
            if (!Stato().ModoRisultati) MostraFileRisultati(this, -1);
            return;
        }
        Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("TrussPl"))->setChecked(false);
        AbilitaRisultati(false);
        // Hinges has a legend window attached, which is closed before the button goes up. TrussPl
        // has none, so above it was enough to release the button.
        QAction* cerniere = Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Hinges"));
        if (cerniere->isChecked()) {
            brumak::ChiudiLegenda();
            cerniere->setChecked(false);
        }
        Ridisegna();
    } else if (chiave == QStringLiteral("Deformata")) {
        ApriScalaDeformata(this, [this] { Ridisegna(); });
    } else if (chiave == QStringLiteral("MNV")) {
        ApriDiagrammi(this, [this] { Ridisegna(); });
    } else if (chiave == QStringLiteral("Hinges") || chiave == QStringLiteral("TrussPl")) {
        // The two plastic displays share one routine: the first argument says which button it was,
        // the second its state after the click.
        PulsantePlastico(chiave == QStringLiteral("Hinges"), Pulsante(QStringLiteral("ToolbarUp"), chiave)->isChecked(),
                         this, [this] { Ridisegna(); });
    }
}

// Without nodes there is nothing to show or hide. ElHide changes the elements first; for the other
// toggles the redraw is enough, since their pressed state is the setting.
void MDIFormMain::ToolbarSxClick(const QString& chiave) {
    if (ListaNodi().Count() == 0) return;
    if (chiave == QStringLiteral("ElHide")) NascondiSelezionati(Pulsante(QStringLiteral("ToolbarSx"), chiave));
    Ridisegna();
}

void MDIFormMain::NascondiSelezionati(QAction* pulsante) {
    // The button works the other way round from its caption: pressed means that all elements are
    // shown, up means that the selected ones are hidden. elementiNascosti_ records that this
    // method hid something, so pressing the button otherwise leaves the elements alone.
    if (pulsante->isChecked()) {
        if (elementiNascosti_) {
            elementiNascosti_ = false;
            ListaElementi().Nascondi(false);
        }
        return;
    }
    bool qualcuno = false;
    for (int i = 1; i <= ListaElementi().Count(); ++i) {
        Elemento& e = *ListaElementi()(i);
        // The hidden flag is copied from the selection for each element, and the selection is used
        // up in the process, so hidden elements do not remain selected for the next command.
        e.Nascosto = e.Selezionato;
        qualcuno = qualcuno || e.Selezionato;
        e.Selezionato = false;
    }
    if (qualcuno) {
        elementiNascosti_ = true;
    } else {
        MsgBox(QStringLiteral("No element selected"), vbExclamation);
        // With nothing selected nothing was hidden, so the button goes down again to agree with
        // the drawing.
        pulsante->setChecked(true);
    }
}

void MDIFormMain::Ridisegna() { plotta_->PlottaBrumak(); }

void MDIFormMain::MostraProprieta() {
    // The open tool window stores its edits before the dialog reads the properties.
    if (QWidget* w = FormStrumenti()) w->close();
    auto* dialogo = new FrmProperty(this);
    dialogo->Ridisegna = [this] { Ridisegna(); };
    dialogo->AggiornaStatusBar = [this] { StatusBarCarica(); };
    MostraFinestraInPrimoPiano(dialogo, this);
}

// tipo is the attribute number from the Attributes menu, 0 to 6. The callbacks let the window
// announce a new property to the drawing and, when it closes, hide the hover label and redraw the
// model.
void MDIFormMain::MostraAttributi(int tipo) {
    auto* finestra = new FrmAttributes(tipo, this);
    finestra->PropAggiunge = [this](int n) { plotta_->PropAggiunge(n); };
    finestra->AllaChiusura = [this] {
        plotta_->lblShiftClick()->hide();
        Ridisegna();
    };
    MostraFinestraInPrimoPiano(finestra, this);
}

// ---------------------------------------------------------------- language file

void MDIFormMain::LeggeScriveLingua(const QString& Ist) {
    const QString nome = QStringLiteral("Lingua.ini");
    if (Ist == QStringLiteral("S")) {
        FileDati f;
        // If the file cannot be opened for writing the method returns without a message, and the
        // choice holds for the running program only.
        if (!f.ApriScrittura(PercorsoDatiUtente(nome))) return;
        FileInOut(QStringLiteral("S"), f, Lingua());
        f.Chiudi();
        return;
    }
    const QString scegli = QStringLiteral("Choose the language from 'Global' menu");
    FileDati f;
    // An empty file is treated like a missing one: the user is asked to choose, and Lingua() keeps
    // the value it has.
    if (!f.ApriLettura(PercorsoDatiLettura(nome)) || f.FineFile()) {
        if (f.Aperto()) f.Chiudi();
        MsgBox(scegli, vbInformation);
        return;
    }
    try {
        // A record that cannot be read raises ErroreNumerato, which ends in the same request as a
        // missing file, so a damaged settings file does not stop the start-up.
        FileInOut(QStringLiteral("L"), f, Lingua());
    } catch (const ErroreNumerato&) {
        if (f.Aperto()) f.Chiudi();
        MsgBox(scegli, vbInformation);
        return;
    }
    f.Chiudi();
    // ENG and ITA are the codes recognised; any other text in the file brings the same request.
    if (Lingua() != QStringLiteral("ENG") && Lingua() != QStringLiteral("ITA")) MsgBox(scegli, vbInformation);
}

// ---------------------------------------------------------------- start-up and model

void MDIFormMain::Carica(const QStringList& argomenti) {
    InizializzaAmbiente();
    Stato().ColoreSfondo = 7;
    FormCaption = DescrizioneModello;
    // The flag stays 0 until PreparaDisegno has a model in place and a target to draw on.
    Stato().DisegnoPronto = 0;

    setWindowTitle(TestaTitolo);
    // 11000 x 8000 twips, wider when the status bar's panels need it, at the
    // top left corner where the constructor put it: moved now, once shown,
    // the window would be placed by its client area and its title bar could
    // go above the screen.
    resize(QSize(11000 / 15, 8000 / 15).expandedTo(QSize(statusBar()->sizeHint().width(), 0)));

    // Units are reset before a file is tried, so that nothing is left over to mix with those of
    // the file. Without a model, SenzaModello puts the default units in.
    NoUnits() = true;
    UnitaAzzera();

    QString nome;
    if (ApreFileLineaComando(argomenti, nome, *this)) {
        Stato().NomeModello = nome;
        plotta_->show();
        setWindowTitle(TestaTitolo + nome);
        PreparaDisegno(false);
    } else {
        Stato().NomeModello = nome;
        SenzaModello();
    }
    // Nodes and beams can both be picked from the start. The temporary adapter acts directly on
    // this window, whichever shell is installed, and setting the buttons runs no command.
    ShellPrincipale(*this).ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("ToggleNode"), 1);
    ShellPrincipale(*this).ImpostaPulsante(QStringLiteral("ToolbarUp"), QStringLiteral("ToggleBeam"), 1);
    StatusBarCarica();
}

// The state without a model: the drawing hidden, default units, and the toolbar reduced to New and
// Open beside the File and Help menus.
void MDIFormMain::SenzaModello() {
    plotta_->hide();
    UnitaDefault();
    AbilitaMenu(false);
}

void MDIFormMain::FileLeggeScrive(FileDati& file, const QString& Ist) {
    // No redraw while the collections are being replaced; the caller draws
    // the model that is in memory once the read is over.
    struct SenzaDisegno {
        // exchange stores 0 and keeps the earlier value, which the destructor puts back even when
        // the read ends in an exception.
        int prima = std::exchange(Stato().DisegnoPronto, 0);
        ~SenzaDisegno() { Stato().DisegnoPronto = prima; }
    } senzaDisegno;
    LeggeScriveModello(file, Ist);
}

void MDIFormMain::InizializzaModello() { brumak::InizializzaModello(); }

void MDIFormMain::ResetModello() { brumak::ResetModello(); }

// Brings the window into line with the model in memory, after New (true) or after a load (false).
// DisegnoPronto stays 0 while menus and selector are set up, so the selections made on the way are
// not drawn one by one, and goes to -1 just before the single drawing at the end.
void MDIFormMain::PreparaDisegno(bool nuovoModello) {
    Stato().DisegnoPronto = 0;
    // Cleared here: a model without nodes is not drawn at all below.
    plotta_->Disegno().Pulisci();
    plotta_->update();
    AbilitaMenu(true);
    if (nuovoModello) {
        ResetModello();
    } else {
        // Leaves with DisegnoPronto still 0; the picture of the previous model has already been
        // cleared above.
        if (ListaNodi().Count() == 0) return;
        RiempiComboLoadCases();
    }
    plotta_->Uscita = QStringLiteral("VIDEO");
    Stato().DisegnoPronto = -1;
    if (nuovoModello)
        Ridisegna();  // an empty model: the window is only cleared
    else
        ZoomF3();
    comboResults_->setEnabled(true);
}

void MDIFormMain::FileNew() {
    try {
        InizializzaModello();
        QString nome = NomeFrameDefault();
        Stato().NomeModello = nome;
        FileApreSalva(FileNuovo, DescrizioneModello, nome, EstensioneModello, CMDialog1, *this, FormCaption);
        CancellaFileModello();
        setWindowTitle(TestaTitolo + nome);
        // An empty length unit means that no units have been chosen yet; units already set are
        // kept for the new model.
        if (UnitaCorrenti()(UnitaLunghezza).isEmpty()) UnitaDefault();
        plotta_->show();
        PreparaDisegno(true);
        ModelloSostituito();
    } catch (...) {
    }
}

// Runs the open dialog in cartella with nomeProposto filled in. On success the name, caption,
// drawing and tool window pass to the new model. In every other outcome the values saved at the
// top are put back, because the working folder has to be changed before the dialog opens.
void MDIFormMain::ApriDocumento(const QString& cartella, const QString& nomeProposto) {
    // What the window shows now, to come back to when nothing new is loaded.
    const QString nomePrima = Stato().NomeModello;
    const QString cartellaPrima = CartellaLavoro();
    const QString titoloPrima = windowTitle();
    const QString correntePrima = QDir::currentPath();
    // isVisibleTo tells whether the drawing would be visible with the window shown, so it also
    // answers correctly while the window itself is hidden. Here it stands for "a model was open".
    const bool modelloMostrato = plotta_->isVisibleTo(this);

    CartellaLavoro() = cartella;
    QString nome = nomeProposto;
    const EsitoFile esito = FileApreSalva(FileApri, DescrizioneModello, nome, EstensioneModello, CMDialog1, *this,
                                          FormCaption, cartella);
    // Handles the events still waiting, such as the repaint of the area the dialog covered, before
    // the model is drawn.
    QCoreApplication::processEvents();
    if (esito == EsitoFile::Fatto) {
        Stato().NomeModello = nome;
        setWindowTitle(TestaTitolo + nome);
        plotta_->show();
        PreparaDisegno(false);
        ModelloSostituito();
        return;
    }
    // Cancelled, or the file could not be read (the reader has said why and
    // put the model open before back): the name, folder and caption stay
    // those of the model in memory, so that a later Save writes that model
    // to its own file and never over the one that failed.
    Stato().NomeModello = nomePrima;
    CartellaLavoro() = cartellaPrima;
    // A file dialog can change the current folder of the whole process, on which relative paths
    // depend.
    QDir::setCurrent(correntePrima);
    setWindowTitle(titoloPrima);
    if (esito == EsitoFile::Annullato) return;
    // With no model open before, the window returns to its empty state. In results mode the
    // drawing is left alone, because PreparaDisegno would fill the selector with load cases in
    // place of the result sets.
    if (!modelloMostrato) {
        SenzaModello();
    } else if (!Stato().ModoRisultati) {
        // The model may have come back from its copy: list and drawing anew.
        PreparaDisegno(false);
    }
    ModelloSostituito();
}

void MDIFormMain::FileOpen() {
    // The command runs from a Qt slot, which no exception may leave, so it ends here at the
    // latest.
    try {
        ApriDocumento(CartellaLavoro(), Stato().NomeModello);
    } catch (...) {
    }
}

void MDIFormMain::HelpExampleFiles() {
    try {
        // The dialog opens in the examples with no name.
        ApriDocumento(QDir(CartellaProgramma()).filePath(QStringLiteral("Tutorial")), QString());
    } catch (...) {
    }
}

void MDIFormMain::FileSave() {
    try {
        QString nome = Stato().NomeModello;
        const QString cartellaPrima = CartellaLavoro();
        const EsitoFile esito =
            FileApreSalva(FileSalva, DescrizioneModello, nome, EstensioneModello, CMDialog1, *this, FormCaption);
        // The state takes the name only once the file is written, and a failed write puts the
        // working folder back. After Cancel neither is touched. The caption is taken from the
        // state and so agrees with it in all three cases.
        if (esito == EsitoFile::Fatto) {
            Stato().NomeModello = nome;
        } else if (esito == EsitoFile::Fallito) {
            CartellaLavoro() = cartellaPrima;
        }
        setWindowTitle(TestaTitolo + Stato().NomeModello);
    } catch (...) {
    }
}

// Saves under a name chosen in the dialog, which then becomes the model's name, and sorts out the
// result files. With copia true they are copied to the new name; with false, result files found
// under the new name are only removed. FileSaveAs and FileSaveDeform both come through here and
// differ in that argument.
EsitoFile MDIFormMain::SalvaConNome(const QString& descrizione, const QString& estensione, bool copia) {
    // Taken before the dialog, which may change the working folder, because CopiaFileRisultati has
    // to know where the old result files lie.
    const QString vecchioPercorso = QDir(CartellaLavoro()).filePath(Stato().NomeModello);
    const QString cartellaPrima = CartellaLavoro();
    const QString correntePrima = QDir::currentPath();
    QString nome = Stato().NomeModello;
    // A model called Frame1 is proposed as Frame1-Def, so the deformed copy does not suggest the
    // name of the original.
    if (Stato().SalvaDeformata) nome += QStringLiteral("-Def");
    const EsitoFile esito =
        FileApreSalva(FileSalvaConNome, descrizione, nome, estensione, CMDialog1, *this, FormCaption);
    if (esito != EsitoFile::Fatto) {
        // Nothing was saved: the model keeps its name and folder, and its result files stay as they are.
        CartellaLavoro() = cartellaPrima;
        QDir::setCurrent(correntePrima);
        setWindowTitle(TestaTitolo + Stato().NomeModello);
        return esito;
    }
    Stato().NomeModello = nome;
    setWindowTitle(TestaTitolo + nome);
    CopiaFileRisultati(vecchioPercorso, nome, copia);
    return esito;
}

// Clears away result files that an earlier model left under the new name, as they do not describe
// the model just saved, and then copies the old ones if asked. The removal must come first, since
// QFile::copy does not overwrite an existing file.
void MDIFormMain::CopiaFileRisultati(const QString& vecchioPercorso, const QString& nuovoNome, bool copia) {
    const QString nuovoPercorso = QDir(CartellaLavoro()).filePath(nuovoNome);
    // For a save onto the same path the loop would delete the model's own results before it could
    // copy them, so nothing is done.
    if (QDir::cleanPath(nuovoPercorso) == QDir::cleanPath(vecchioPercorso)) return;
    for (int tipo = 0; tipo <= 8; ++tipo) {
        const QString est = EstensioneTipoAnalisi(tipo);
        if (QFileInfo::exists(nuovoPercorso + est)) QFile::remove(nuovoPercorso + est);
        if (copia && QFileInfo::exists(vecchioPercorso + est)) QFile::copy(vecchioPercorso + est, nuovoPercorso + est);
    }
}

void MDIFormMain::FileSaveAs() {
    try {
        SalvaConNome(DescrizioneModello, EstensioneModello, false);
    } catch (...) {
    }
}

void MDIFormMain::FileSaveDeform() {
    try {
        StatoModello& s = Stato();
        if (!s.ModoRisultati) {
            MsgBox(QStringLiteral("Deve essere visibile la deformata"), vbCritical);
            return;
        }
        // With 3 solutions the cases 1 to 3 are displaced shapes, while case 4 is an envelope and
        // has no single shape to save.
        if (s.iResultsCase > s.nSoluzioni) {
            MsgBox(QStringLiteral("Non possibile per inviluppo"), vbOKOnly);
            return;
        }
        // The write leaves every node at its deformed position; when the
        // file was not written the model goes back where it was, so that it
        // is never saved deformed under its own name.
        QVector<QPointF> posizioni;
        // Stored in the order of ListaNodi. The restore below walks the same list in the same
        // order, so position i belongs to the same node.
        for (const auto& n : ListaNodi()) posizioni.append(QPointF(n->x, n->y));
        EsitoFile esito;
        {
            // Keeps SalvaDeformata raised for the length of the save alone; the destructor lowers
            // it even if the save throws. SalvaConNome reads it for the -Def suffix.
            struct Deformata {
                Deformata() { Stato().SalvaDeformata = -1; }
                ~Deformata() { Stato().SalvaDeformata = 0; }
            } deformata;
            esito = SalvaConNome(DescrizioneModello, EstensioneModello, true);
        }
        if (esito == EsitoFile::Annullato) return;
        if (esito == EsitoFile::Fallito) {
            int i = 0;
            for (const auto& n : ListaNodi()) {
                n->x = posizioni.at(i).x();
                n->y = posizioni.at(i).y();
                ++i;
            }
            return;
        }
        // The nodes now hold the displaced coordinates, so results mode ends before the redraw and
        // the model is shown as it was saved.
        AbilitaRisultati(false);
        StatusBarCarica();
        Ridisegna();
    } catch (...) {
    }
}

// Deletes the files in the working folder whose names begin with the model's name followed by ".",
// "-ech." or "-eng."; the model in memory is not touched. For Frame1 that takes in Frame1.bmk and
// Frame1-ech.txt, while Frame10.bmk and Frame1-Def.bmk stay. With confermato true the question is
// skipped.
void MDIFormMain::CancellaFileModello(bool confermato) {
    const QString nome = Stato().NomeModello;
    // Without a name there is nothing of the model's to delete.
    if (nome.isEmpty()) return;
    const QStringList prefissi = {nome + QStringLiteral("."), nome + QStringLiteral("-ech."),
                                  nome + QStringLiteral("-eng.")};
    if (!confermato) {
        const QString domanda = QStringLiteral("Delete files ") + nome + QStringLiteral(".*; ") + nome +
                                QStringLiteral("-ech.*; ") + nome + QStringLiteral("-eng.*  ?");
        // The second button, No, is the default, so pressing Enter by habit deletes nothing.
        if (MsgBox(domanda, vbYesNo + vbDefaultButton2) != vbYes) return;
    }
    // The names are compared literally: a model name never acts as a wildcard.
    const QDir cartella(CartellaLavoro());
    const QFileInfoList files = cartella.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : files) {
        const QString n = fi.fileName();
        for (const QString& p : prefissi)
            if (n.startsWith(p)) {
                QFile::remove(fi.absoluteFilePath());
                break;
            }
    }
}

void MDIFormMain::FileDelete() {
    try {
        CancellaFileModello(false);
    } catch (...) {
    }
}

void MDIFormMain::FilePrint() { plotta_->mnufileitem(0); }

void MDIFormMain::Help() { MostraAiuto(this); }

void MDIFormMain::closeEvent(QCloseEvent* evento) {
    // The flag goes up before ChiudeProgramma, which may close this window again and so come back
    // here; the second time the event is accepted without starting the shutdown over.
    if (!chiusura_) {
        chiusura_ = true;
        ChiudeProgramma();
    }
    evento->accept();
}

} // namespace brumak
