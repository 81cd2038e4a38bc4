#pragma once
// The VAT books' per-report state: the sorted VAT entries of the current period and of the current
// series or book section, for invoice lines and for cash-basis collection lines, published to the
// formats through 24 report functions. A copy of everything as it stood before the last batch of
// records lets a group footer printed after the next record was read show the group it closes.
#include "Llistats.Motor.Document.h"
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class tLLInforme;

using tZ72ArrayOfString = QStringList;
using tArrayOfCurrency = QList<Money>;

// Five parallel arrays, one VAT entry per index.
struct tKDDCIVAcumulatsIVA {
    tZ72ArrayOfString ArrayTipusIVAs;
    tZ72ArrayOfString ArrayLetras;
    tArrayOfCurrency ArrayIVAs;
    tArrayOfCurrency ArrayBases;
    tArrayOfCurrency ArrayQuotes;
    int Count() const { return int(ArrayTipusIVAs.size()); }
};

// Section kind of a VAT line: issued invoices, intra-community acquisitions, reverse-charge purchases.
enum tKDDVIVLista { lNormal = 0, lIntra = 1, lAutoISP = 2 };

// a / b to the nearest integer, halves to even (b > 0).
qint64 DivideixMeitatsAParells(__int128 a, __int128 b);
// A product of an amount and a rate divided by 100, rounded once to two decimals (halves away
// from zero), as the invoice's surcharge and the accounting entries take it: rounding to four
// decimals first would turn 20.45498 into 20.46.
Money ArrodoneixBaseXTipus(Money parBase, Money parTipus);

class tTKDDVariables : public tLLVariables {
public:
    tTKDDVariables() = default;

    int Parte = -1;
    QString Serie;
    QString Periode;
    tKDDCIVAcumulatsIVA Llista;        // period list (invoice lines)
    tKDDCIVAcumulatsIVA LlistaTotals;  // totals list (section, or series in section 1)
    tKDDCIVAcumulatsIVA ICLlista;      // cash-basis period list
    tKDDCIVAcumulatsIVA ICLlistaTotals;  // cash-basis totals list

    // Registers the 24 report functions on the report's evaluator, the report as their reference.
    static void AfegeixFuncions(tLLInforme& parInforme);
    void EsborraIvasPeriode();
    void EsborraIvasSerie();
    // Index of the entry (letter, kind, rate) of a list, created in its sorted place when absent.
    static int AfegeixElementOrdenadament(QString parTipusIva, const QString& parLetra, Money parIva,
                                          tKDDCIVAcumulatsIVA& parLlista);
    static void AssignarClauIvaVendes(QString& parOutTipFac, tKDDVIVLista parTipusLlista, const QString& parClauIVACli,
                                      Money parIVA, const QString& parRec);
    static void AssignarClauIvaCompres(QString& parOutTipFac, double outIVA, const QString& parClau, Money parBase,
                                       Money parQuota);
    void AcumulaIva(int parParte, const QString& parSerie, const QString& parPeriode, const QString& parTipusIva,
                    const QString& parTipusReq, const QString& parLetra, Money parIva, Money parReq, Money parBase,
                    Money parQuota);
    void AcumulaIvaCaixa(int parParte, const QString& parSerie, const QString& parPeriode, const QString& parTipusIva,
                         const QString& parTipusReq, const QString& parLetra, Money parIva, Money parReq, Money parBase,
                         Money parQuota);
    void ValorsActualsAAnteriors();
    void RecuperaUltimsValors();
    static void Buida(tKDDCIVAcumulatsIVA& parLlista);

protected:
    int CopiaParte = -1;
    QString CopiaSerie;
    tKDDCIVAcumulatsIVA CopiaAnteriorPeriode, CopiaAnteriorTotals, ICCopiaAnteriorPeriode, ICCopiaAnteriorTotals;

private:
    // Both accumulators start new lists on a change of section, series (section 1) or period.
    void ResetALArribada(int parParte, const QString& parSerie, const QString& parPeriode);
};
