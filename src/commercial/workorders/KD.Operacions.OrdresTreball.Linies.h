#pragma once
// Typing and pricing the lines of a work order, without widgets: the validation of a cell when it
// is left (article, quantity, price, discount, VAT type), the tariff price of the customer (levels
// 0 to 5, VAT-including levels, price 3 as a margin discount), special prices, quantity scales and
// promotions, the price limits, the VAT key of a line by the customer's VAT class, the rule of at
// most three VAT types, the re-rating of every line when the customer changes, and the totals.
// The window hands over its lines and paints; it talks to the user through the hooks.
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Operacions.OrdresTreball.Funcions.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;
class tKDOTMF_B;

// The tariff price of an article for a customer: the price (missing: none for the level) and the
// discount (missing: the level gives none; unchanged: keep the line's).
struct tKDOTRPreuTarifa {
    Money Preu;
    bool PreuFalta = false;
    Money Descompte;
    bool DescompteFalta = false;
    bool DescompteCanvia = false;
};
tKDOTRPreuTarifa DonaPreuTarifaOrdreTreball(const QString& parTarifa, const tZ72Opcions& parArticle,
                                            const tZ72Opcions& parClient, int parTipusIva,
                                            const tKDPercentatgesIVA& parIvas, tZ72DadesDeThread* parThread);

// Free units of a promotion of parGratuites per step of parPas typed as parQuantitat: the quantity
// left on the line and the units pending as their own line.
void CalculaUnitatsPromocio(Money parQuantitat, Money parPas, Money parGratuites, Money& parQuantitatLinia,
                            Money& parPendent);

// The price limits of a typed price for the price decimals: true when within them, else the limit.
bool DinsLimitsPreu(int parDecimals, Money parPreu, Money& parLimit, int& parMissatge);

// The VAT key of a line for the customer's VAT class (sales): blank for a blank code.
QString DonaIvaCorresponentOrdreTreball(const QString& parClasseIva, const QString& parCodi, int parTipusArticle,
                                        int parSeccio, tZ72DadesDeThread* parThread);

// The line of a row for "KDOTMF Ver001": every property from its cell, empty for a column the
// layout does not place; the VAT of a line "0" that is the default of "0" travels as "IVA_DIC".
kdvecl::tKDLiniaPortaretalls LiniaPortaretallsOrdreTreball(const tKDOTRLinies& parLinies, int parFila,
                                                           const tKDOTRConfColumnesaReixa& parConf,
                                                           const QString& parIvaDefecteConcepte);

// One pasted line as a row, and whether it goes in ("S") or not ("N").
struct tKDOTRFilaEnganxada {
    tKDOTRLinies::tFila Fila{};
    bool Accepta = false;
};

// The last button the user pressed, as line entry reads it.
enum class tKDOTRBoto { Cap, Boto2LinC, Boto2LinD, F2, F3, FIN };

class tKDOTRMotorLinies {
public:
    tKDOTRMotorLinies(tZ72DadesDeThread& parContext, tKDOTMF_B& parStore, tKDOTRLinies& parLinies);

    // The order on screen.
    qint64 Client = 0;             // signed, as typed
    QDate Data;                    // the order date
    tKDPercentatgesIVA NIvas{};
    Money DescompteGEN, DescomptePP;
    QString SerieFacturacio = QStringLiteral("A");
    tKDOTRBoto BotoPolsat = tKDOTRBoto::Cap;
    // Values of the customer and of the last article looked up.
    tZ72Opcions CacheCLI_PCL_VEN;
    tZ72Opcions CacheART;
    // State of the last code validated (read when the row is left).
    QString DesplUltCodi;
    int DesplUltFila = -1;
    QString DesplPromoExp;
    bool HaDeGravar = false;
    bool fValidacioPerClose = true;
    // Lines a silent validation refused (re-rating, paste): "row: reason".
    QStringList LiniesRefusades;

    // Messages: language text id, default text, buttons (0 OK, 1 Yes/No); the answer (mrYes 6).
    std::function<int(int parId, const QString& parText, int parBotons)> OnMissatge;
    // The article search, when a typed code is not found.
    std::function<void(const QString& parText)> OnBuscaArticle;
    // A customer or article note ("!" in red).
    std::function<void(const QString& parNota)> OnObservacio;

    bool SincronitzaClient(qint64 parNumero);
    bool SincronitzaArticle(const QString& parCodi);
    QString TarifaClient() const;

    // Validates the value typed into a cell of a row; may change the value and the row's other
    // cells. False refuses the value (the cell keeps its text).
    bool ValidaCellaLinia(int parTipus, int parFila, QString& parValor, bool parInteractiu);
    // The tariff price of a row's article (with parEscriu: written with its discount).
    Money CalculaPreuTarifa(int parFila, bool parEscriu);
    // Quantity scales, promotions and units after a quantity change.
    void RecalculaPerQuantitat(int parFila, Money& parQuantitat);
    int ComptaTipusIvaUsats() const;
    bool PosaIvaArticle(int parFila, const QString& parCodi, bool parInteractiu);
    QString DonaIvaArticle(const QString& parCodi);
    // The customer changed: every line with an article is priced again for it.
    void CanviaClient(qint64 parNumero);
    // Recomputes a row's price after discount and amount with the customer's tariff.
    void RecalculaFila(int parFila);

    // The totals of the lines (the general discount is 0 for customers of levels 4 and 5).
    tAcumulats CalculaTotals() const;
    // The five VAT types in use (rows with a code and a non-zero amount).
    std::array<bool, 5> DonaTipusIvaUsats() const;

    // --- Pasting lines -------------------------------------------------------------------------
    // An empty code or "0" is accepted; any other code when the article exists.
    bool EsCodiEnganxable(const QString& parCodi);
    // Lines read from the clipboard as rows of this order: only what a cell may hold, the VAT of
    // the article (the copied one for "0", "IVA_DIC" the order's default), refused when the
    // article does not exist, the VAT type is not 0 to 4 or would be a fourth one of the order.
    QList<tKDOTRFilaEnganxada> FilesEnganxades(const QList<kdvecl::tKDLiniaPortaretalls>& parLinies);
    // Inserts the accepted rows before parFila, each priced by its own cells (amount, commission
    // and profit computed here); the row after the last one inserted.
    int Enganxa(const QList<tKDOTRFilaEnganxada>& parFiles, int parFila);

    // --- Completing a line -------------------------------------------------------------------
    // The green-dot line text of the two screen languages (the window reads them).
    QString TxtPuntVerd_Idioma1 = QStringLiteral("Punto verde: ");
    QString TxtPuntVerd_Idioma2;
    // The row is left moving forward from the cell of kind parTipus: a row whose article was just
    // typed gets its free-units line, its batches, its extra descriptions and its recipe's
    // components (parFila moves on to the last row added).
    void ExecutaAutoIncrementa(int parTipus, int& parFila);
    void InsereixLiniaRegal(int& parFila);
    void RepartirPerPartides(int& parFila);
    void AfegeixDescripcionsArticle(int& parFila);
    bool EsCompostAmbEscandall(const QString& parCodi);
    bool EsLiniaComponent(int parFila);
    // Adds the components of the recipe of row parFila for parQuantitat units; message 39861 or
    // 39862 when a component lacks stock or falls under its minimum (the lines stay).
    void DesplegaEscandall(const QString& parCodi, int& parFila, Money parQuantitat);
    void CalculaComissioBenefici(int parFila);
    // The levy and green-dot summary lines of each group of lines (finishing the order). They
    // carry the summary mark and are the only rows TreuLiniesTaxes removes; generating again
    // first removes the earlier ones.
    void GeneraLiniesTaxes();
    // Removes the summary lines (entering the grid); with parAfegeix an empty row is appended
    // after a removal when the last row is not empty. True when some row went.
    bool TreuLiniesTaxes(bool parAfegeix);

private:
    int Missatge(int parId, const QString& parText, int parBotons = 0);
    void AplicaPreuEspecial(int parFila, bool parEscriu, Money parDescompte, Money parPreu, Money& parPreuActual,
                            Money& parDescompteTreball);
    bool BuscaPreusEspecials(const QString& parCodi, Money& parPreu, Money& parDescompte);

    tZ72DadesDeThread& fContext;
    tKDOTMF_B& fStore;
    tKDOTRLinies& fLinies;
};
