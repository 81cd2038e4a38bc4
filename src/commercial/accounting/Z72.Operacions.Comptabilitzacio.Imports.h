#pragma once
// The amounts of one invoice as its accounting entry needs them: sales or purchases by
// department with their sub-accounts, the three VAT bands with their surcharge, the VAT key
// letter of a line, the SII mark and a few small tests. They read the invoice row of the
// selection (header columns F_..., customer C_... or supplier P_..., and the column SII) and the
// company settings row, both as name/value maps with upper-case names.
#include "Z72.Util.Money.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>

// Values of a row, read the same way whatever the engine returned (null reads as 0 or empty).
Money ValorMoneda(const QVariantMap& parFila, const QString& parCamp);
qint64 ValorEnter(const QVariantMap& parFila, const QString& parCamp);
QString ValorText(const QVariantMap& parFila, const QString& parCamp);
QDate ValorData(const QVariantMap& parFila, const QString& parCamp);

// amount × percentage / 100, to two decimals (halves away from zero).
Money PercentatgeA2Decimals(Money parImport, Money parPercentatge);

// Ten departments (index 0..8 departments 1..9, index 9 department 0), each with its sub-account
// (-1 for an unused entry after compaction), amount and concept.
struct tZ72Departaments {
    std::array<qint64, 10> Subcompte{};
    std::array<Money, 10> Import{};
    std::array<QString, 10> Concepte;
};
using tZ72TaulaSubcomptes = std::array<qint64, 11>;

// parCostat 0 sales, 1 purchases. parDtoPP gives the early-payment discount percentage of the
// invoice's first line (none: the invoice has no line); asked only when F_IMP_DPP is not 0.
tZ72Departaments CalculaDepartaments(int parCostat, const QVariantMap& parFila, const QVariantMap& parIni,
                                     const tZ72TaulaSubcomptes& parCompres, const tZ72TaulaSubcomptes& parVendes,
                                     const std::function<std::optional<Money>()>& parDtoPP);

struct tZ72BandaIva {
    Money Base, TipusIva, ImportIva, TipusRE, ImportRE;
};
using tZ72BandesIva = std::array<tZ72BandaIva, 3>;
tZ72BandesIva CalculaBandesIva(const QVariantMap& parFila);

// The key letter and rate of a VAT line. parCostat "V" sales, "C" purchases.
struct tZ72ClauIva {
    QString Clau = QStringLiteral(" ");
    Money Taxa;
};
tZ72ClauIva DonaClauIva(const QString& parCostat, const QVariantMap& parFila, Money parBase, Money parImportIva,
                        Money parTipusIva);
QString DonaMarcaSII(const QVariantMap& parFila);
// Cash terms with nothing pending.
bool EsFacturaAlComptat(const QVariantMap& parFila);
// The rental part (sub-accounts 752xxxxx) and the rest of a department table; true with rental.
bool SeparaLloguers(const tZ72Departaments& parDepartaments, Money& parLloguer, Money& parAltres);
