#pragma once
#include "KD.Operacions.MantenimentART.Dades.h"
#include "Z72.Finestres.MantenimentR_B.h"

#include <QStringList>
#include <memory>

class tZ72StringGrid;
class tZ72DBGrid;
class tZ72MemoEx;

// The data half of the article window: owns KDART and, by the company's options, the satellite
// tables of an article; keeps the size/colour sort key and the average cost in step with what
// the user types; loads and saves the window's satellite grids; computes prices from the
// section's formulas; prepares the stock summary and the operations grids; deletes an article
// with its satellite rows and creates one blank or as a copy of the one shown.
//
// The window's editors and grids reach it as one list, found by object name in lower case
// ("codi", "p_compra", "ubicacio", "memomultilinia", "pagecontrol", "reixainformativa",
// "reixaidiomes", "reixapreusespecials", ...); an absent one is skipped. Every satellite save
// runs in one transaction and keeps the stored rows when it fails.
class tKDARMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDARMF_B(QObject* aOwner = nullptr);
    ~tKDARMF_B() override;

    // The KDDMM descriptions of the current article: entry i holds line i+1.
    QStringList DescMultiliniesIdiomes;
    // The satellite tables, each absent while its option is off (made by ObraTaules).
    std::unique_ptr<tZ72Taula> TaulaKDDMM, TaulaKDBAR, TaulaKDARA, TaulaKDNFA, TaulaKDPAR, TaulaKDSMA;
    // The company options read by the last ObraTaules.
    tKDOpcionsArticle Opcions;
    // The reason the last satellite save or price store failed (empty when none).
    QString ErrorSatellits;

    void ObraTaules() override;
    void TancaTaules() override;
    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj) override;
    // Saves the article; only once it is saved, its modified satellite grids (a failing grid
    // keeps its rows and its modified mark, and its reason is in ErrorSatellits).
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    // Besides the editors: the sort key A_OTALLCOL from the code, and the average cost from a
    // typed purchase price (see MantePreuCostMitja). Called by the framework's save and create
    // once the record is being written (after its check for other users' changes).
    void fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula = nullptr) override;
    // Deletes the article and every satellite row in one transaction: refused (false, or the
    // engine's error raised for the window to explain) it leaves them all.
    bool Esborra() override;
    // A blank article, or by reference a copy of the one shown with its descriptions and its
    // recipe; the copies run in the same transaction as the new row and a failure creates
    // nothing (false, the reason in MissatgeError).
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parEsAltaPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;

    // What deleting the article would lose; true when anything.
    bool AvisarSiEsborrarArticle(const QString& parArticle, bool& parPreusEsp, bool& parBarems, bool& parPartides,
                                 bool& parCodisAdd, bool& parMultimagatzem, bool& parExistencia);

    // --- Satellite grids ---
    void CarregaPestanyaOpcions(tZ72StringGrid* parReixaPreusEspecials, tZ72StringGrid* parReixaBarems,
                                tZ72StringGrid* parReixaCodisAddicionals, tZ72StringGrid* parReixaSeccionsAddicionals,
                                tZ72StringGrid* parReixaNumerosFabricacio, tZ72StringGrid* parReixaPartides,
                                tZ72StringGrid* parReixaMultimagatzem);
    bool GravaPreusEspecials(tZ72StringGrid* parGrid);
    bool GravaBarems(tZ72StringGrid* parGrid);
    bool GravaCodisAddicionals(tZ72StringGrid* parGrid);
    bool GravaNumerosFabricacio(tZ72StringGrid* parGrid);
    bool GravaPartides(tZ72StringGrid* parGrid);
    bool GravaSeccionsAddicionals(tZ72StringGrid* parGrid);
    bool GravaReixaIdiomes(tZ72StringGrid* parGrid, const QString& parArticle);
    void ObraTransaccioKDDMM();
    void TancaTransaccioKDDMM(bool parAnularCanvis);
    bool GravaMemoMultilinia(tZ72MemoEx* parMemo, const QString& parArticle);

    void CarregaDescMultiliniesIdiomes(const QString& parArticle);
    void CarregaCeldaReixaIdiomes(tZ72StringGrid* parGrid, int parCol, int parRow);
    void CarregaCeldaReixaInformativa(tZ72StringGrid* parGrid, int parCol, const QString& parArticle, int parRow);
    void CarregaReixaTaula(tZ72StringGrid* parGrid, tKDSatellit parSatellit);
    void CarregaReixaPreusEspecials(tZ72StringGrid* parGrid);
    void CarregaReixaSeccionsAddicionals(tZ72StringGrid* parGrid);
    void CarregaReixaMultimagatzem(tZ72StringGrid* parGrid);

    // --- Prices and stock ---
    // The prices of the section's formulas (see CalculaPreusFormules); false with the reason in
    // ErrorSatellits when a formula fails or the store fails. The record shown is re-read after
    // a store.
    bool CalculaPreusSegonsFormulesCalcul(bool parGravar, const QVariantMap& parCacheART, bool& parPreuCompra,
                                          bool& parPreuVenta1, bool& parPreuVenta2, bool& parPreuVenta3,
                                          Money& parResultatPC, Money& parResultatPV1, Money& parResultatPV2,
                                          Money& parResultatPV3);
    // Fills the summary grid (previous year at column 1, current year at column 4) and the six
    // totals.
    void CarregaPanellResum(tZ72StringGrid* parGrid, Money& parTotalEntAA, Money& parTotalSortAA, Money& parTotalSaldoAA,
                            Money& parTotalEntN, Money& parTotalSortN, Money& parTotalSaldoN, bool parGlobal);
    // Points the operations or the transfers grid at the article in the year shown; false with
    // the reason in ErrorSatellits when that year's database cannot be opened (the grids stay
    // closed).
    bool PreparaReixaOperacions(tZ72DBGrid* parGridO, tZ72DBGrid* parGridT, bool parTraspassos, const QString& parFiltre);
    bool HiHaAnyMesAnt() const { return fAnys->HiHaAnyMesAnt(); }
    int NumAnysEnreraOperacions() const { return fAnys->NumAnysEnreraOperacions(); }
    void SetNumAnysEnreraOperacions(int parValor) { fAnys->SetNumAnysEnreraOperacions(parValor); }
    tKDAnysOperacions& AnysOperacions() { return *fAnys; }

    // The code of the current record (empty when none).
    QString CodiActual() const;

private:
    bool GravaReixaTaula(tZ72StringGrid* parGrid, tKDSatellit parSatellit);
    void CarregaReixaInformativa(tZ72StringGrid* parGrid, const QString& parArticle);
    // The sort key kept in A_OTALLCOL for a code.
    QString ClauOrdenacio(const QString& parCodi) const;
    std::unique_ptr<tKDAnysOperacions> fAnys;
};
