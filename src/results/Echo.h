#pragma once
// The logic of the listing viewer frmEcho: the text of a file as the viewer
// shows it, and the plastic-deformation listing of a nonlinear run (the
// element list of a type, the option captions, the grid of one element over
// the output steps). No widget here.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace brumak {

inline const char* RuoloLista = "LIST";
inline const char* TitoloListaPlastica = "Plastic Deformation Listing";

class LogicaEcho {
public:
    // An empty first line, then every line of the file after a CR LF; no
    // final line break. The bytes are Windows-1252.
    static QString TestoVisualizzato(const QByteArray& dati);

    // The element numbers whose property has type tipo (1 truss, 0 beam), in
    // element order; "-" alone when there is none. nElementi counts them.
    QStringList RiempieComboElementi(int tipo);
    // The three option captions of the truss or beam tab.
    static QStringList DidascalieOpzioni(bool truss);
    // Rows 0..nSoluzioni (row 0 the heads), columns 0..2 (truss) or 0..3
    // (beam) of element iElemento; iResultsCase is put back afterwards.
    std::vector<QStringList> GrigliaPlastica(int iElemento, bool truss) const;

    int opzione = 0; // 0 current, 1 accumulated positive, 2 accumulated negative
    int nElementi = 0;
};

} // namespace brumak
