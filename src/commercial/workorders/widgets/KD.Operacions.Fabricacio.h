#pragma once
#include "KD.Operacions.Fabricacio_B.h"
#include "Z72.Finestres.FillaMDI.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TZ72SgridPegarF;

// "Gestión de Órdenes de Fabricación": the finished article to make with its quantity, phase,
// dates, batch and warehouses, the components exploded from its recipe, their batches, and the
// finishing that sets the components' stock states and saves. The live pending stock of both
// channels follows every change. The window paints; the rules are the store's.
class TKDFAGO : public tZ72FillaMDIF {
    Q_OBJECT
public:
    TKDFAGO(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDFAGO() override;

    static constexpr int OperacioFabricacio = 21052;
    // The orders report's right: printing the order, and F2 sending it to correspondence.
    static constexpr int OperacioInformeFabricacio = 44250;
    static constexpr int OperacioCorrespondencia = 1044;

    // Opens the window on one order (other windows, the go-to of a report).
    static void KDMostraOrdreFabricacio(qint64 parNumero);

    QLineEdit* Codi = nullptr;
    QLineEdit* Cliente = nullptr;
    QLineEdit* Descripcio = nullptr;
    QLineEdit* CodigoArticulo = nullptr;
    QLineEdit* DescripcionArticulo = nullptr;
    QLineEdit* Cantidad = nullptr;
    QLineEdit* Cajas = nullptr;
    QLineEdit* FechaEntrega = nullptr;
    QLineEdit* Fase = nullptr;
    QLineEdit* FechaFase = nullptr;
    QCheckBox* RebajarExistencia = nullptr;
    QLineEdit* AlmacenE = nullptr;
    QLineEdit* AlmacenS = nullptr;
    QLineEdit* Partida = nullptr;
    QLineEdit* FechaPartida = nullptr;
    QTableWidget* Reixa = nullptr;
    QLabel* NomUsuari = nullptr;
    QLabel* TSumaQ = nullptr;
    QLabel* TSumaI = nullptr;

    // Header validations; false keeps the focus in the field.
    bool CodiValida(const QString& parText);
    bool ClienteValida(const QString& parText);
    bool CodigoArticuloValida(const QString& parText);
    bool CantidadValida(const QString& parText);
    bool FaseValida(const QString& parText);
    bool PartidaValida(const QString& parText);
    bool CajasValida(const QString& parText);
    // A grid cell typed (a column kind), validated as the grid does; false when refused.
    bool EscriuCella(int parFila, tKDFAGOColumna parTipus, const QString& parText);

    void Boto2LinAClick();
    // At the grid's code column of an order whose components are typed: the article search,
    // starting from the cell's text; the chosen article is validated as if typed.
    void BotoF3Click();
    // At the button bar: the order's report to correspondence, or with no right to the report
    // the correspondence window.
    void BotoF2Click();
    // Prints the order on screen; with Ctrl, or with the window empty, the report's full dialog.
    void BotoF4Click(bool parDialegComplet = false);
    void BotoINSClick();
    void BotoINIClick();
    void BotoFINClick();
    void BotoSUPClick();
    void BotoANTERIORClick();
    void BotoSEGUENTClick();
    // Abandons the changes, asking first when something was typed; false when the user says no.
    bool AbandonaEdicio();
    bool MouOrdre(tKDFAGOMoviment parMoviment);
    // The orders report on the order shown (parOpcions added to the window's own).
    void ImprimeixOrdre(const tZ72Opcions& parOpcions);
    // Copies the grid's rows (the selected ones, or all of them) to the clipboard.
    void CopiaLiniesAlClipboard(bool parTotes);
    // Pastes component lines before the current row; the preview shows when some are refused.
    void EnganxaLiniesDelClipboard();
    // Shows the paste preview; true when the user accepts it (tests answer it).
    std::function<bool(TZ72SgridPegarF* parDialeg)> OnMostraDialegEnganxar;

    tKDFAGO_B& Store() { return *fStore; }
    const tKDFAGOFiles& Files() const { return fFiles; }
    tKDFAGOCapcalera Capcalera() const;
    int FaseActual() const { return vFaseActual; }

    void ObraTaules() override;
    void PosaTotEnBlanc() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    bool FormCloseQuery() override;
    // The grid's line keys (Ctrl+Insert, Ctrl+Delete, Down on the last row) and Backspace at the
    // button bar, before the framework's keys.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    enum Posicio { poCodi, poCapcalera, poReixa, poBotons };
    void ConfiguraSegonsOpcions();
    void PosaCapcalera(const tKDFAGOCapcalera& parCap);
    void PintaReixa();
    void CalculaSumes();
    void ActualitzaEstocsPendents();
    void AplicaEstatEditors();
    void PosaPosicio(Posicio parPosicio);
    bool PotModificar() const;
    bool PotEnganxar() const;
    void DesdoblaLinia(int parFila, Money parParcial, Money parMaxim);
    bool Grava();
    // Rows are added and removed by the user only in a new order without finished article.
    bool ReixaPotCreixer() const;
    // A stored order with batches: only the batches of its components are typed.
    bool NomesPartides() const;
    int ColumnaReixa(tKDFAGOColumna parTipus) const;
    void InsereixFilaBuida(int parFila);
    void BuscaArticleReixa(int parFila, const QString& parText);
    // The customer or finished-article field where F3 searches, when the focus is there.
    QLineEdit* CampCercaCapcalera() const;
    void BuscaCapcalera(QLineEdit* parCamp);
    void ObreCercaCapcalera(QLineEdit* parCamp);
    void CellaCanviada(int parFila, int parColumna);
    bool SempreValid(const QString&) { return true; }
    // The next header field Enter reaches from parCamp: shown, enabled, in the header's order.
    QWidget* SeguentCapcalera(QWidget* parCamp) const;
    // Enter at the end of the header (phase date, reduce-stock box, exit warehouse).
    void FinalCapcalera(QWidget* parDes);
    // Out of the header: finishing the order, or the first component whose batch is to be typed.
    void SurtDeCapcalera(bool parAutomatisme);
    // The first row with an article (and, asked, without a batch); -1 when none.
    int PrimeraFila(bool parSensePartida) const;
    int Missatge(int parId, const QString& parDefecte, int parBotons = 0);

    QWidget* fPagina = nullptr;
    std::unique_ptr<tKDFAGO_B> fStore;
    tKDFAGOFiles fFiles;
    Posicio fPosicio = poCodi;
    int vFaseActual = -1;
    QString vUnitatsCaixa;
    bool fAutomatismePartidesiQuantitats = false;
    bool fHiHaAnterior = false, fHiHaSeguent = false;
    bool fPintant = false;
    bool fModificat = false;
    int fVenedor = 0, fSeccio = 0;  // hidden fields of the finished-article row
    Money fPreuUnitari;
    Qt::KeyboardModifiers fModificadorsClicF4;  // of the mouse click on F4 under way
};

// The open manufacturing-orders window, null when closed.
extern TKDFAGO* KDFAGO;

// Opens the manufacturing-orders window inside the main window, or brings the open one forward.
void MostraFabricacio();
