#pragma once
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTimer;
class tZ72DBGrid;
class tZ72Edit;
class tZ72SpeedButton;
struct tZ72GridPropietatsCelda;
namespace dal {
class Connection;
}

// Modal results of the search window.
inline constexpr int BuscarResultatOK = 1;        // a row was accepted
inline constexpr int BuscarResultatCancelat = 2;  // cancelled (or OK on an empty list)
inline constexpr int BuscarResultatAlta = 6;      // F2: the caller opens a new record

// Messages the search window posts to itself (tZ72MissatgeEvent numbers).
inline constexpr int WM_BuscarRetornaFocus = 1801;     // the grid got the focus: give it back to the box
inline constexpr int WM_BuscarF3 = 1802;               // F3 after the current key
inline constexpr int WM_BuscarActivaReixa = 1877;      // open the grid after a table change
inline constexpr int WM_BuscarConsultaPendent = 1879;  // run the typed search of the focused box

// The generic lookup window: lists one table of the dictionary (or a special statement) in a
// server-mode grid with one typed-search box over each column. Typing in the box of a numeric
// code column moves to the first row at least the typed value; typing in any other box keeps
// only the rows that begin with the typed text (all typed values are bound, never pasted
// into SQL). It returns the key of the chosen row, a second column and the table.
//
// The caller's sequence: CreaFinestraBuscar; set Taules (and FiltresExterns, ConnexioEspecial,
// SQLEspecial, ... as needed); MostraFinestra; read ValorResultat...; Allibera.
class TZ72FinestraBuscar : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72FinestraBuscar(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72FinestraBuscar() override;

    tZ72DBGrid* DBGrid = nullptr;
    tZ72SpeedButton* BotoSpeedINT = nullptr;
    tZ72SpeedButton* BotoSpeedESC = nullptr;
    QTimer* TimerRefrescAutomatic = nullptr;

    // --- Set by the caller before MostraFinestra ---
    QStringList Taules;                               // tables offered; the first is the default
    QList<tZ72ConficioFiltreBusca> FiltresExterns;    // conditions imposed by the caller
    dal::Connection* ConnexioEspecial = nullptr;      // connection to query instead of the table's own
    QString SQLEspecial;                              // statement to list instead of the table
    bool RefrescAutomatic = false;                    // refresh every 3 seconds while shown
    bool MantenirFiltreSeccionsArticles = false;      // keep the caller's section conditions on KDART
    // Group search: empty, "F" (picking the group) or the chosen code. MostrarClientsDeVenedor
    // may be set by the caller to one seller code or several separated by commas.
    QString MostrarArticlesDeSeccio;
    QString MostrarClientsDeVenedor;
    QString MostrarPreClientsDeVenedor;

    // --- State ---
    QString TaulaActual;    // table being searched now
    QString CampActiuCerca; // field of the box that orders the grid

    bool MostrarF2() const;
    void SetMostrarF2(bool valor);
    bool MostrarEsborrarRegistre() const;
    void SetMostrarEsborrarRegistre(bool valor);

    // Shows the window modally: focuses the box of parCampOnBuscar (may be empty) holding
    // parValorABuscarPredefinit (may be empty), starting on parValorTaulaPredefinida (empty: the
    // first of Taules). Returns BuscarResultatOK, BuscarResultatCancelat or BuscarResultatAlta.
    // Throws std::runtime_error when Taules is empty or a table is not in the dictionary.
    int MostraFinestra(const QString& parCampOnBuscar, const QString& parValorABuscarPredefinit,
                       const QString& parValorTaulaPredefinida = QString());

    // --- Results (the grid's current row) ---
    QString ValorResultat();            // first column ("CODPOST": postcode, blank, town)
    QString ValorResultatColumna2();    // second column ("KDART": the third)
    QString ValorResultatColumnaWBCTR_C_LINEA();
    QString ValorResultatTaula() const { return TaulaActual; }

    // Keeps the window's height for the next search window and releases this one.
    void Allibera();

    // --- Columns and typed search (public for the lookup helpers and the tests) ---
    // Rebuilds columns, boxes and statement for TaulaActual.
    void PreparaTaula();
    // The search box of a field (see the focus rules); nullptr when none.
    tZ72Edit* DonaEditCamp(const QString& parCamp, bool parNoValue);
    // The search boxes in column order.
    QList<tZ72Edit*> EditsCerca() const;
    // The field of every grid column (shown columns, then the hidden filter columns).
    const QStringList& LlistaFieldNames() const { return fLListaFieldNames; }
    const QStringList& LlistaFieldNamesNoVisibles() const { return fLListaFieldNamesNovisiblesPerFiltresExterns; }
    int NumCampsFixes() const { return fNumCampsFixes; }
    // Runs the typed search of the box over column parNumColumna.
    void ExecutaConsultaLocal(int parNumColumna);
    // Whether typing in column c locates (moves the cursor) rather than filters.
    bool EsColumnaLocalitzacio(int c);
    // The grid's own statement for the table (without the typed search).
    QString SQLBase() const { return fSQLBase; }

    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint& MousePos, bool& Handled) override;

    // Button handlers.
    void BotoF2Click();
    void BotoF3Click();
    void BotoF4Click();
    // Deletes the postal code of the current row after asking; only with full right on postal codes.
    void Boto2LinAClick();
    // Whether the user has full right on postal codes (the delete button of their lookup).
    static bool PotEsborrarCodiPostal();
    static constexpr int DretCodisPostals = 9475;
    void BotoConfigClick();
    void BotoSpeedINTClick();
    void BotoSpeedESCClick();

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void PreparaColumnes();
    tZ72Edit* CreaEditColumna(const QString& parCamp, int parColumna, int x, int y, int amplada);
    void DBGridObtePropietatsDBCelda(tZ72GridPropietatsCelda& p, int c);
    void EditColumnaEnter(tZ72Edit* parEdit);
    void EditColumnaChange(tZ72Edit* parEdit);
    void AplicaFiltreCaixes();
    tZ72Edit* DonaEditAEnfocar();
    void ColocaBotons();
    void LlegeixConfiguracioBusca(QStringList& parColumnes, bool& parImatges);
    void EnfocaEdit(tZ72Edit* parEdit);
    // Puts the focus back on the search edit to focus after a table or layout change.
    void ReenfocaEdit();
    void TimerRefrescAutomaticTimer();

    QString fSQLBase;
    int fNumCampsFixes = 0;
    tZ72Edit* fUltimEditEnfocat = nullptr;
    QStringList fLListaFieldNames;
    QStringList fLListaFieldNamesNovisiblesPerFiltresExterns;
    QList<tZ72Edit*> fEdits;
    bool Processant = false;
    bool SemaforDinsEditChange = false;
    int fNumTaula = -1;
    bool fPrimeraVegada = true;
    bool fMostrarImatges = false;
    QString fCampAEnfocarAlRetornardeF4;
    dal::Connection* fConnexioEspecialTmp = nullptr;
    bool fMostrarF2 = false;
    bool fMostrarEsborrarRegistre = false;
    bool fEsperantConsulta = false;
};

// Builds a search window, with the height the last one was left at.
TZ72FinestraBuscar* CreaFinestraBuscar();
// Runs the search window on one table: the key of the row chosen, empty when none was.
QString BuscaValorTaula(const QString& parTaula);
// The remembered height (0 until a window was released).
int AlcadaFinestraBuscarRecordada();
