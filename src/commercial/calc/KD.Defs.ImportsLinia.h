#pragma once
#include "Z72.Util.Money.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class tZ72DadesDeThread;
namespace dal {
class Connection;
class Query;
}

// How a document line is valued everywhere: quantity times price less the line discount (its
// whole part; 99 means 100), in tariff 5 less the general discount too, rounded to cents.

// The current row of a dataset, read by field name; the operations never move it.
class tKDFila {
public:
    virtual ~tKDFila() = default;
    virtual bool Oberta() const = 0;
    // Null for a null value or a column the row does not have.
    virtual QVariant Valor(const QString& camp) const = 0;
    // Whether the row has that column at all.
    virtual bool TeCamp(const QString& camp) const = 0;
};

// The current row of an open query.
class tKDFilaQuery : public tKDFila {
public:
    explicit tKDFilaQuery(const dal::Query* query) : fQuery(query) {}
    bool Oberta() const override;
    QVariant Valor(const QString& camp) const override;
    bool TeCamp(const QString& camp) const override;

private:
    const dal::Query* fQuery;
};

// A row given as names and values (upper-case names).
class tKDFilaValors : public tKDFila {
public:
    explicit tKDFilaValors(QVariantMap valors) : fValors(std::move(valors)) {}
    bool Oberta() const override { return true; }
    QVariant Valor(const QString& camp) const override { return fValors.value(camp.toUpper()); }
    bool TeCamp(const QString& camp) const override { return fValors.contains(camp.toUpper()); }

private:
    QVariantMap fValors;
};

// The withholding values of a work order: only these two are written here.
struct tKDValorsRetencio {
    Money PercentatgeRetencio;
    Money ImportRetencio;
};

// 99 % counts as 100 %.
int AjustaDescompte(int descompte);
// The whole part of a stored or typed discount percentage (12.75 acts as 12).
int PartEnteraDescompte(Money descompte);

Money CalculaImportLinia(int tarifa, Money quantitat, Money preu, Money descompte, Money descompteGeneral);
Money CalculaPreuAmbDescompte(int tarifa, tZ72DadesDeThread* thread, Money preu, Money descompte,
                              Money descompteGeneral);
// Value of a recipe component: cut, not rounded, at the fourth decimal, then rounded to the
// price decimals.
Money CalculaImportComponent(int merma, tZ72DadesDeThread* thread, Money quantitat, Money preu);

// Values of the current KDLIN row (price column: 1 purchase price, 2..4 sale prices 1..3, 5..6
// tariffs 4 and 5). Nothing open, no thread: 0.
Money DonaImportLinia(const tKDFila& fila, bool nomesUnitat, tZ72DadesDeThread* thread, int columnaPreu);
Money DonaImportLiniaNet(const tKDFila& fila, bool nomesUnitat, tZ72DadesDeThread* thread, int columnaPreu);
Money DonaImportLiniaEspecial(const tKDFila& fila, bool nomesUnitat, tZ72DadesDeThread* thread, int columnaPreu);
// Commission base of a line joined with its article: kind 1 gross, 2 net, 3 margin over cost.
Money CalculaImportComissio(int tipus, const tKDFila& fila, tZ72DadesDeThread* thread);
// The invoice's amount of the disbursements department (column "F_IMP_DEP" + department).
Money DonaImportSuplitsFactura(const tKDFila& factura, tZ72DadesDeThread* thread);

Money CalculaImportDescomptes(int tipusIva, tZ72DadesDeThread* thread, Money import, Money descompteGeneral,
                              Money descomptePP);
// VAT of a base: none for the ticket series "_", type 0 and type 4 (whose amount is already tax).
Money CalculaImportIvaLinia(int tipusIva, const QString& serie, tZ72DadesDeThread* thread, Money base);
Money CalculaImportRecarrecLinia(int tipusIva, const QString& classeIva, const QString& serie, Money base,
                                 tZ72DadesDeThread* thread, const QString& costat);
bool AplicaRecarrec(const QString& classeIva, const QString& costat);
Money CalculaImportRetencioLinia(const QString& classeIva, const QString& serie, Money base, Money baseExtra,
                                 Money percentatge);
// The customer's withholding percentage (0 when there is no such customer).
void DonaRetencioClient(tKDValorsRetencio& valors, const QString& numClient, dal::Connection* connexio);
// The invoice's withholding amount; without the invoice, the customer's percentage.
void DonaRetencioFactura(tKDValorsRetencio& valors, const QString& serie, const QString& numFactura,
                         dal::Connection* connexio, const QString& numClient);
