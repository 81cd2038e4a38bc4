#pragma once
#include "KD.Operacions.MantenimentART.Dades.h"
#include "KD.Operacions.MantenimentART.h"

#include <QStringList>

struct tZ72GridPropietatsCelda;

// The satellite grids of the article window's options page: each cell's properties, the
// in-place editors, cell and row checks with their messages, the state and focus position a
// selected cell gives, Enter and Backspace chaining from grid to grid, and saving a grid
// through the back end as soon as the focus leaves it.
class tKDPecaReixesOpcions : public tKDARMFPeca {
public:
    explicit tKDPecaReixesOpcions(TKDARMF& parFinestra);
    // Takes its handlers off the grids: the window hides (and its grids lose the focus) after
    // its pieces are gone.
    ~tKDPecaReixesOpcions() override;

    void ObraTaules() override;
    // Leaving the options page: the current row of each grid that checks its rows must pass.
    bool PotDeixarPagina(QWidget* parPagina) override;

    // --- Per grid (public for the tests) ---
    void ObtePropietatsCelda(tZ72StringGrid* parGrid, int parCol, int parRow, tZ72GridPropietatsCelda& p);
    bool ValidaCell(tZ72StringGrid* parGrid, int parCol, int parRow, QString& parText, bool parMostrarMissatges);
    bool ValidaLinea(tZ72StringGrid* parGrid, int parRow, bool parMostrarMissatges);
    // Validates the current row and saves the grid; false when the row or the save was refused.
    bool Surt(tZ72StringGrid* parGrid);
    void CellSelect(tZ72StringGrid* parGrid);
    // Enter on the grid: moves on when the last row is empty; true when it did.
    bool PolsatINTRO(tZ72StringGrid* parGrid);
    void PolsatRetroCol1Fila1(tZ72StringGrid* parGrid);
    // Whether a batch row holds stock (current or initial): its cells cannot change.
    bool PartidaTeExistencies(int parRow) const;
    // Checks a special-price number for its kind; the name found goes to parNom.
    bool ValidaNumeroPreuEspecial(const QString& parTipus, const QString& parNumero, QString& parNom) const;

private:
    // The article's supplier reference, as the window shows it.
    QString RefProvArticle() const;
    QList<tZ72StringGrid*> Editables() const;
    bool PotModificar() const;
    bool Activa(tKDOpcionsArticle const& o, tZ72StringGrid* g) const;
    void EnfocaReixa(tZ72StringGrid* parGrid, bool parFinal);
    void MissatgeError(int parText, bool parError);
    tKDOpcionsArticle fOpcions;
};
