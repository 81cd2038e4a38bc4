#pragma once
// What the history pages of the customer, pre-customer and supplier windows share: the filter a
// user keeps for a page's grid, the document lines page of a sales party, and the buttons that move
// a page through the fiscal years. Each window gives its columns, its texts and its identifiers.
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QToolButton;
class QWidget;
class TZ72MANTRF;
class tZ72DadesDeThread;
class tZ72DBGrid;

namespace kdtercers {

// The filter of a history page's grid: the condition its user saved under the page's identifier
// (read once per user) or typed, whether it acts, and the grid's added condition made of it (one
// expression over the page's table, read by the grid-filter grammar; the grid's key fields link
// its rows to the table's).
class tKDFiltrePagina {
public:
    tKDFiltrePagina(const QString& parIdentificador, const QString& parTaula, const QStringList& parCampsClau = {});

    // Reads the saved filter when the user changed, and puts the condition on the grid when it
    // acts (none when it is refused).
    void PosaAGrid(tZ72DadesDeThread* parThread, tZ72DBGrid* parGrid);
    // The page's icon: shown while a filter exists, pressed while it acts on the grid.
    void MostraIcona(QToolButton* parIcona, const tZ72DBGrid* parGrid) const;
    // A typed condition becomes the page's filter, acting; false with the grammar's reason when it
    // is refused (nothing changes).
    bool Canvia(tZ72DadesDeThread* parThread, const QString& parCondicio, QString* parError = nullptr);
    // The icon's click: the filter stops acting when it acts, and acts again when it does not.
    void Commuta(const tZ72DBGrid* parGrid);
    // The filter dialog of the page, starting from its condition (parCodi and parAjuda the window's
    // operation and help, parColor its frames); true with the condition accepted in parCondicio.
    bool Demana(int parCodi, int parAjuda, const QString& parTitol, quint32 parColor, QString& parCondicio) const;

    const QString Identificador;
    const QString Taula;
    QString Condicio;
    bool Actiu = true;

private:
    QStringList fCampsClau;
    QString fUsuari;
    bool fLlegit = false;
};

// The columns of a sales party's lines grid (the customers' movements, the pre-customers' detail):
// the row's hidden values first, then the visible ones from Data on.
struct tKDColumnesLinies {
    int Canal, Serie, NumDoc, NumAlb, Linia, Dto, DtoGen, Quantitat, Preu;
    int Data, Lletra, Document, Codi, Descripcio, Magatzem, QuantitatV, PreuNet, Import;
    int Nombre;
    const char* const* Camps;  // the field of each column ("" for a computed one)
};

// The text ids of the grid's titles.
struct tKDTextsLinies {
    int Data, Lletra, Document, Codi, Descripcio, Magatzem, Quantitat, PreuNet, Import;
};

// A history page's top: its title label, the filter icon and the grid under them.
struct tKDPaginaHistoric {
    QLabel* Titol = nullptr;
    QToolButton* IconaFiltre = nullptr;
    tZ72DBGrid* Grid = nullptr;
};

// The top of a history page and its grid, read-only with a whole-row cursor and the server's
// search (F3): the title parAmpleTitol wide, the grid parAmple x parAlcada from y 40. parFiltre,
// the icon's click; parFila, a row selected; parObre, a double click.
tKDPaginaHistoric ConstrueixPaginaHistoric(QWidget* parPagina, const QString& parNomTitol, int parAmpleTitol,
                                           const QString& parNomIcona, const QString& parNomGrid, int parAmple, int parAlcada,
                                           const std::function<void()>& parFiltre, const std::function<void()>& parFila,
                                           const std::function<void()>& parObre);

// The lines grid of a sales party: one document line a row, with its kind's letter, its document,
// the article, the warehouse (blank for 0 without several warehouses) and the quantity, net price
// and amount as the document charged them with the party's tariff (parTarifa: false while there is
// none to compute with).
void PreparaGridLinies(tZ72DBGrid* parGrid, const tKDColumnesLinies& parColumnes, const tKDTextsLinies& parTextos,
                       const std::function<bool(int& parTarifa)>& parTarifa);

// The two-line buttons of a party window as it opens: the first three's letter and caption ("A"
// and "Copiar#Márgenes"), the second, third and fourth's clicks (a fourth without one keeps its
// own), the data page's last editor ("UltimEdit") and the year buttons parMarge pixels right of the
// fourth button.
struct tKDBotonsTercer {
    const char* LletraA;
    const char* TextA;
    const char* LletraB;
    const char* TextB;
    const char* LletraC;
    const char* TextC;
    std::function<void()> ClicB, ClicC, ClicD;
    int MargeAnys = 4;
};
void PreparaBotonsTercer(TZ72MANTRF& parFinestra, const tKDBotonsTercer& parBotons, QToolButton* parAnyAnterior,
                         QToolButton* parAnySeguent);

// The "-" and "+" buttons that move a history page one fiscal year back and forward, hidden until
// a page shows a year back.
void CreaBotonsAny(QWidget* parFinestra, QToolButton*& parAnterior, QToolButton*& parSeguent,
                   const std::function<void()>& parClicAnterior, const std::function<void()>& parClicSeguent);

}  // namespace kdtercers
