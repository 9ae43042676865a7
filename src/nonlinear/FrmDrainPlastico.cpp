// The plastic display role of the analysis-options window: the frame of
// three options shown when "Hinges" or "TrussPl" opens the window. The logic
// is in nonlinear/OpzioniPlastiche.h.
#include "nonlinear/FrmDrain.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace brumak {

namespace {
constexpr int LarghezzaFrameHinges = 4455, AltezzaFrameHinges = 2035; // twips
} // namespace

void FrmDrain::CreaFrameHinges() {
    frameHinges_ = new QWidget(pagine_);
    frameHinges_->setObjectName(QStringLiteral("FrameHinges"));
    auto* g = new QGridLayout(frameHinges_);
    for (int i = 0; i < 3; ++i) {
        optHinges_[i] = new QRadioButton(frameHinges_);
        optHinges_[i]->setObjectName(QStringLiteral("optHinges_%1").arg(i));
        g->addWidget(optHinges_[i], i, 0, 1, 3);
        connect(optHinges_[i], &QRadioButton::clicked, this, [this, i] { plastiche_.Scegli(i); });
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), frameHinges_);
    ok->setObjectName(QStringLiteral("cmdOKHinges"));
    auto* annulla = new QPushButton(QStringLiteral("&Cancel"), frameHinges_);
    annulla->setObjectName(QStringLiteral("cmdCancHinges"));
    g->setColumnStretch(0, 1);
    g->addWidget(ok, 3, 1);
    g->addWidget(annulla, 3, 2);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The legend (or the redraw) comes after this window has gone.
        accept();
        plastiche_.Ok();
    });
    connect(annulla, &QPushButton::clicked, this, [this] {
        plastiche_.Annulla();
        reject();
    });
    pagine_->addWidget(frameHinges_);
}

void FrmDrain::ImpostaOpzioniPlastiche(bool cerniere) {
    plastiche_.Imposta(cerniere);
    setWindowTitle(plastiche_.caption);
    for (int i = 0; i < 3; ++i) optHinges_[i]->setText(plastiche_.opzioni[static_cast<std::size_t>(i)]);
    optHinges_[plastiche_.scelta]->setChecked(true);
    DimensionaPerPagina(frameHinges_, LarghezzaFrameHinges + 140, AltezzaFrameHinges + 330);
}

} // namespace brumak
