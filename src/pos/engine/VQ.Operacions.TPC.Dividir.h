#pragma once
// The split bill: a table's billed document on the left, a second bill of the same table on the
// right, and articles moved between them unit by unit. Each side is an invoice in the billed
// state; saving a side posts it. Whatever is saved is saved for both changed sides together, in
// one transaction, so units moved from one bill to the other are never lost or counted twice.
//
// The engine keeps each side's lines in a grid of logical columns (kDiv*); the windows show
// them (the right grid mirrored, see ColumnaReixa) and call the operations below. Widget free:
// the payment window and the messages come through the On* callbacks.
#include "KD.Defs.Funcions.Vecl0.h"
#include "VQ.Operacions.TPC.Reixa.h"
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Util.Money.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>

class tVQTPC_Dades;

enum tEsquerraDreta { tEsquerra = 0, tDreta = 1 };
inline tEsquerraDreta AltreCostat(tEsquerraDreta parCostat)
{
    return parCostat == tEsquerra ? tDreta : tEsquerra;
}

// The header values of a side, in the order of the look-up's columns.
enum tCampTPV {
    VNUMCAP, VTIPDOC, VSERFAC, VNUMDOC, VMESA, VCLIENTE, VNOMBRE, VDOMICILI, VLOCALID, VNIF, VDTOGRAL, VDTOPP,
    VREMBCO, VFORPAGO, VVENCAM, VPERSONAS, VIDIOMA, VTOTAL, VHABITACI, VCLIHOT, CTARIFA, CCLIVA, CRETIRPF,
    CALMACEN, VALMACEN,
};
inline constexpr int kNumCampsTPV = 25;

// Logical columns of a side's grid.
enum {
    kDivCodi, kDivDescripcio, kDivQuantitat, kDivPreu, kDivMoure, kDivUbicacio, kDivIva, kDivDto, kDivImport,
    kDivComissio, kDivBenefici, kDivSeccio, kDivNumColumnes,
};

// What each button of a side shows (outside payment mode).
struct tVQDividirBotons {
    bool CobrarEnabled = false;  // pay
    bool NouVisible = false;     // new right-hand bill
    bool NouEnabled = false;
    bool FinEnabled = false;     // print the invoice
    bool IntVisible = false;     // accept
    bool AmuntEnabled = false;   // scroll up
    bool AvallEnabled = false;   // scroll down
};

class tVQTPC_Dividir {
public:
    explicit tVQTPC_Dividir(tVQTPC_Dades* parDadesD = nullptr);
    ~tVQTPC_Dividir();

    // --- Data --------------------------------------------------------------------------------
    // The sale window's document model: saves, prints and pays through it; not owned.
    tVQTPC_Dades* DadesD = nullptr;
    std::array<tVQReixaMemoria, 2> Matriu{tVQReixaMemoria(kDivNumColumnes, 1), tVQReixaMemoria(kDivNumColumnes, 1)};
    std::array<bool, 2> Modificat{};
    std::array<tEstatDocumentTPV, 2> EstatTaula{etFacturat, etFacturat};
    std::array<QString, 2> Tarifa;
    std::array<tAcumulats, 2> Acumulats{};
    std::array<Money, 2> BeneficiFactura{}, ComissioFactura{};
    std::array<tExplotacio, 2> Explotacio{};
    // Row of the blank line between first and second course; -1 when the side has none.
    std::array<int, 2> Separador1o2{-1, -1};
    std::array<int, 2> FilesVisibles{20, 20};
    std::array<int, 2> FilaSuperior{};
    std::array<std::array<QVariant, kNumCampsTPV>, 2> ValorTPV{};
    std::array<bool, 2> Bloquejat{};
    std::array<bool, 2> EstaCobrant{};
    std::array<tVQDividirBotons, 2> Botons{};
    int Resultat = 0;  // 1: accepted (the window closes), 0: stay open
    // The touch window drives the same engine; it sets this and pays a side in its own frame.
    bool CridadaDesdeTPVTactil = false;
    // The user may collect (access to collections); the window sets it.
    bool PotCobrar = true;

    // --- What the window answers ------------------------------------------------------------
    // Runs the payment window on the model (which then holds the side's saved document) and
    // answers its result (1 or 13 paid, other values not).
    std::function<int(tEsquerraDreta)> OnCobraCostat;
    // A side changed (lines, header, total, lock or buttons): the window repaints it.
    std::function<void(tEsquerraDreta)> OnRefrescaCostat;
    // A side's grid should take the focus.
    std::function<void(tEsquerraDreta)> OnEnfocaCostat;
    // A failure the user must read (saving, loading).
    std::function<void(const QString&)> OnError;
    // Called inside the saving transaction before each side is stored; what it raises rolls
    // the whole save back as any other failure would.
    static inline std::function<void(tEsquerraDreta)> OnAbansGravarCostat;

    // --- Sides -------------------------------------------------------------------------------
    // The model's open document becomes the left side's document.
    void Inicialitza(tEsquerraDreta parCostat);
    // Loads the side by its VNUMCAP; false when that document does not exist.
    bool CarregaDeFitxer(tEsquerraDreta parCostat);
    void PosaTotEnBlanc(tEsquerraDreta parCostat);
    bool CostatBuit(tEsquerraDreta parCostat) const;
    int NumCap(tEsquerraDreta parCostat) const { return ValorTPV[size_t(parCostat)][VNUMCAP].toInt(); }
    int NumDoc(tEsquerraDreta parCostat) const { return ValorTPV[size_t(parCostat)][VNUMDOC].toInt(); }
    Money Total(tEsquerraDreta parCostat) const { return Acumulats[size_t(parCostat)].Total; }
    // The total's integer part (with thousands separators and the decimal separator) and decimals.
    void TextTotal(tEsquerraDreta parCostat, QString& parEnter, QString& parDecimals) const;
    // "A-12" for a billed side with an invoice number, else empty.
    QString TextDocument(tEsquerraDreta parCostat) const;

    // --- Moving ------------------------------------------------------------------------------
    // Moves the side's current row (with its attached rows) to the other side.
    void MouArticle(tEsquerraDreta parCostat);
    bool EsMovible(tEsquerraDreta parCostat, int parFila) const;

    // --- Saving, paging, paying, printing ------------------------------------------------------
    // Saves every modified side in one transaction and leaves side parAlModel's document loaded in
    // the model. False (after OnError) when it failed: nothing stored, both sides still modified.
    bool GravaModificats(tEsquerraDreta parAlModel);
    bool BAnteriorAparcatClick(tEsquerraDreta parCostat);
    bool BSeguentAparcatClick(tEsquerraDreta parCostat);
    void BDocAnteriorClick(tEsquerraDreta parCostat) { BAnteriorAparcatClick(parCostat); }
    void BDocSeguentClick(tEsquerraDreta parCostat) { BSeguentAparcatClick(parCostat); }
    // Pays the side: saved, then the payment window; a side really posted as paid is blanked.
    void Boto2LinAClick(tEsquerraDreta parCostat);
    // Right side: saved, then a new empty right-hand bill.
    void Boto2LinBClick(tEsquerraDreta parCostat);
    // Saves the side and prints it as an invoice.
    void BotoFINClick(tEsquerraDreta parCostat);
    // Accept: saves what is modified; Resultat 1 when that went through.
    void BotoINTClick(tEsquerraDreta parCostat);
    void BotoESCClick(tEsquerraDreta parCostat);
    // The window closes: whatever is modified is saved.
    void TancaFinestraTPVMecanic();

    // --- Display state ------------------------------------------------------------------------
    void RefrescaBloqueigMatriu(tEsquerraDreta parCostat);
    void RefrescaMarques(tEsquerraDreta parCostat);
    void RefrescaEstatBotons(tEsquerraDreta parCostat);
    void BScrollAnteriorClick(tEsquerraDreta parCostat);
    void BScrollSeguentClick(tEsquerraDreta parCostat);
    // The grid column that shows logical column parLogica on the side (the right grid is mirrored).
    static int ColumnaReixa(tEsquerraDreta parCostat, int parLogica);
    static int ColumnaLogica(tEsquerraDreta parCostat, int parColumnaReixa);
    static int ColumnaAltreCostat(tEsquerraDreta parCostat, int parColumnaReixa);

    // --- Row kinds ----------------------------------------------------------------------------
    bool EsSeparador1o2(tEsquerraDreta parCostat, int parFila) const;
    bool EsObservacio(tEsquerraDreta parCostat, int parFila) const;
    bool EsSuplement(tEsquerraDreta parCostat, int parFila) const;
    bool EsComponentBarrejaoCombinat(tEsquerraDreta parCostat, int parFila) const;
    bool EsPrimer(tEsquerraDreta parCostat, int parFila) const { return !EsSegon(parCostat, parFila); }
    bool EsSegon(tEsquerraDreta parCostat, int parFila) const;

    // Recomputes the side's totals, section groups, profit and commission.
    void CalculaTotalsCostat(tEsquerraDreta parCostat);

private:
    QString C(tEsquerraDreta s, int col, int row) const { return Matriu[size_t(s)].fGetCells(col, row); }
    void S(tEsquerraDreta s, int col, int row, const QString& t) { Matriu[size_t(s)].fSetCells(col, row, t); }
    Money Q(tEsquerraDreta s, int row) const;
    int Files(tEsquerraDreta s) const { return Matriu[size_t(s)].GetRowCount(); }
    bool EsAnnex(tEsquerraDreta s, int row) const;
    bool EsBuida(tEsquerraDreta s, int row) const;
    bool FilesIguals(tEsquerraDreta s, int rs, tEsquerraDreta d, int rd) const;
    int BuscaGrupIgual(tEsquerraDreta s, int row, int annexos, tEsquerraDreta d) const;
    int Separador(tEsquerraDreta s) const;
    void InsereixFila(tEsquerraDreta s, int row);
    void EsborraFiles(tEsquerraDreta s, int first, int last);
    bool PreusAmbIva(tEsquerraDreta s) const;
    void CalculaImportFila(tEsquerraDreta s, int row);
    void CalculaBeneficiiComissioFila(tEsquerraDreta s, int row);
    void CalculaBeneficisCostat(tEsquerraDreta s);
    bool ObreCapcaleraILinies(int parNumCap, tVQTPC_B_DadesTPV& parCap, QList<tVQTPC_B_DadesTPL>& parLinies,
                              std::array<QVariant, kNumCampsTPV>& parValors);
    // Builds the side's stored record; false when it has no row to store.
    bool DocumentCostat(tEsquerraDreta s, tVQTPC_B_DadesDocumentAparcat& parDoc);
    void GravaCostat(tEsquerraDreta s);
    bool Pagina(tEsquerraDreta s, bool parSeguent);
    bool DocumentCobrat(int parNumCap) const;
    void Refresca(tEsquerraDreta s);
    void Error(const QString& parText);
};
