/*
 * Stores the element groups, applies their check marks to the elements' Nascosto flags and moves
 * them to and from the model file. Members are 1-based positions in ListaElementi(), not
 * references to elements, so each deletion has to be followed by RinumeraGruppiDopoEliminazione().
 * Gruppi() may be null, and the functions that use it treat that as no groups.
 */
#include "model/GruppoElementi.h"

#include "common/FileRecord.h"
#include "model/Modello.h"
#include "model/Property.h"

namespace brumak {

void GruppoElementi::ElementiInclusiSvuota() { ElementiInclusi.Clear(); }

void GruppoElementi::NascondiGruppo() const {
    auto& elementi = ListaElementi();
    for (int k : ElementiInclusi)
        if (k >= 1 && k <= elementi.Count()) elementi.Item(k)->Nascosto = !Checked;
}

void GruppoElementi::FileLeggeScriveGruppo(const QString& Ist, FileDati& NFile) {
    FileInOut(Ist, NFile, Nome, Checked);
    // Writing sends this count; reading overwrites it with the one in the file before the loop
    // uses it.
    int n = ElementiInclusi.Count();
    FileInOut(Ist, NFile, n);
    if (Ist == QLatin1String("L")) {
        ElementiInclusi = Collezione<int>();
        for (int i = 1; i <= n; ++i) {
            int k = 0;
            FileInOut(Ist, NFile, k);
            ElementiInclusi.Add(k);
        }
        return;
    }
    for (int i = 1; i <= n; ++i) {
        int k = ElementiInclusi.Item(i);
        FileInOut(Ist, NFile, k);
    }
}

std::unique_ptr<CollezioneGruppi>& Gruppi() {
    static std::unique_ptr<CollezioneGruppi> gruppi;
    return gruppi;
}

void ApplicaGruppi() {
    const auto& gruppi = Gruppi();
    if (!gruppi || gruppi->Count() == 0) return;
    if (gruppi->Item(1)->Checked) {
        ListaElementi().Nascondi(false);
        return;
    }
    ListaElementi().Nascondi(true);
    // Later groups win: an element in group 2 (checked) and group 3 (unchecked) ends hidden.
    for (int g = 2; g <= gruppi->Count(); ++g) gruppi->Item(g)->NascondiGruppo();
}

void FileLeggeScriveGruppi(const QString& Ist, FileDati& NFile) {
    auto& gruppi = Gruppi();
    if (Ist == QLatin1String("L")) {
        // Groups came with version 2.3.
        gruppi.reset();
        if (!VersioneModelloAlmeno(QStringLiteral("2.3"))) return;
        int n = 0;
        FileInOut(Ist, NFile, n);
        if (n <= 0) return;
        // Filled aside and handed over only when complete, so a read that throws midway leaves
        // Gruppi() null instead of half filled.
        auto nuovi = std::make_unique<CollezioneGruppi>();
        for (int g = 1; g <= n; ++g) {
            auto gruppo = std::make_shared<GruppoElementi>();
            gruppo->FileLeggeScriveGruppo(Ist, NFile);
            nuovi->Add(gruppo);
        }
        gruppi = std::move(nuovi);
        return;
    }
    int n = gruppi ? gruppi->Count() : 0;
    FileInOut(Ist, NFile, n);
    for (int g = 1; g <= n; ++g) gruppi->Item(g)->FileLeggeScriveGruppo(Ist, NFile);
}

void RinumeraGruppiDopoEliminazione(int iEl) {
    const auto& gruppi = Gruppi();
    if (!gruppi) return;
    for (const auto& gruppo : *gruppi) {
        Collezione<int> membri;
        for (int k : gruppo->ElementiInclusi) {
            if (k == iEl) continue;
            // With iEl = 5, members 3, 5, 8 become 3, 7.
            membri.Add(k > iEl ? k - 1 : k);
        }
        gruppo->ElementiInclusi = std::move(membri);
    }
}

} // namespace brumak
