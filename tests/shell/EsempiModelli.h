#pragma once
// The example models shipped in examples/ (the program's Tutorial folder),
// built in code through the model classes. The example test writes them
// with the program's own model-file writer and checks the shipped files
// against them; with BRUMAK_SCRIVI_ESEMPI set to a folder it writes them
// there instead (how the shipped files are made).

#include <QString>

#include <functional>
#include <vector>

namespace brumak::test {

struct EsempioModello {
    QString file;                    // name in examples/, with its extension
    std::function<void()> costruisci; // replaces the model in memory with the example
};

// Portal frame, continuous beam, truss, multi-storey frame.
const std::vector<EsempioModello>& EsempiModelli();

// Empties the model in memory (collections, groups, load cases, state).
void AzzeraModelloEsempi();

} // namespace brumak::test
