#pragma once
// Shared routines of document lines: a sales line's profit and commission, the VAT type a new
// line takes from the party's VAT class, the last-operation date kept in a party's record and the
// dates of a party's pending lines.
#include "KD.Defs.Funcions.h"

#include <QDate>
#include <QString>

class tZ72DadesDeThread;
struct tZ72Opcions;
namespace dal {
class Connection;
}

// Profit ((net price - cost) x quantity) and the salesman's commission of a sales line.
// parArticle: A_P_VENTA1..3, A_P_COMPRA, A_P_C_PROM, A_UBICACIO, A_SECCION, A_MAR_PV3;
// parVenedor: V_TIP_COM and V_COM_MAR<group>.
void DonaCostIPreuArticle(Money& parBenefici, Money& parComissio, int parColumnaPreu, Money parDtoGeneral,
                          const QString& parSerie, const tKDPercentatgesIVA& parIvas, const QString& parCodiArticle,
                          Money parPreuUnitari, int parTipusIva, Money parDtoLinia, Money parQuantitat, int parSeccio,
                          const tZ72Opcions& parArticle, const tZ72Opcions& parVenedor, tZ72DadesDeThread* parThread);

// The VAT type a line takes from the party's VAT class (side "C" sales, "P" purchases); the text
// is left as given for a class without a rule, emptied for an empty article code.
void DonaIvaCorresponentClasse(const QString& parCostat, const QString& parClasseIva, const QString& parCodiArticle,
                               int parTipusIvaArticle, int parSeccio, QString& parTipusIva, tZ72DadesDeThread* parThread);

// Writes the date of the party's last invoice (this year, else the previous year's record when
// that company is open, else null) into C_ULT_VEN (side 1, customer) or P_ULT_COMP (side 0).
bool ActualitzaDataUltimaOperacio(int parCostat, int parNumero, tZ72DadesDeThread* parThread);

// Fixed extra conditions a caller may add to the pending-lines query: a fragment of the program,
// never typed text.
enum class tKDCondicioLiniesPendents { Cap, NomesAmbArticle, NomesSenseFactura };

// First and last dates of a party's lines with a stock status in [parEstatMinim, parEstatMaxim]:
// from 1 January of the fiscal year to parUltimaDefecte when it has none.
void DonaDatesLiniesPendents(int parNumero, tKDCondicioLiniesPendents parCondicio, int parEstatMinim, int parEstatMaxim,
                             const QString& parCostat, const QDate& parUltimaDefecte, QDate& parPrimera,
                             QDate& parUltima, tZ72DadesDeThread* parThread);
void DonaDatesLiniesPendentsConnexio(int parNumero, tKDCondicioLiniesPendents parCondicio, int parEstatMinim,
                                     int parEstatMaxim, const QString& parCostat, const QDate& parUltimaDefecte,
                                     QDate& parPrimera, QDate& parUltima, dal::Connection& parConnexio);

// A new line number: numbers go up to 999,999; past that the caller gets an Exception (never a
// wrap to line 1, which would repeat a key).
int LimitaNumeroLinia(qint64 parNumero);

// The default value of a free line variable (parQuina 0 variable 1, 1 variable 2, 2 the combined
// one) from the section formula of the article: evaluated on the article, its section and the
// party (and salesman), with the company settings as variables; cut to 8 characters (16 for the
// combined one). False when that variable is not free or the formula fails; an empty formula
// gives true and an empty text.
bool ObreArticleSeccioParticipant(int parQuina, bool parCompres, const QString& parCodiArticle,
                                  const QVariant& parNumeroPart, const QVariant& parNumeroVenedor, QString& parValor,
                                  tZ72DadesDeThread* parThread);
