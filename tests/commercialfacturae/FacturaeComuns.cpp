#include "FacturaeComuns.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace facturaeprova {

namespace {
QVariant Mo(const char* t) { return QVariant::fromValue(TextAMonedaAmbPunt(U(t))); }

// The schemas, copied once into a folder of the test run.
QString Esquema()
{
    static QTemporaryDir dir;
    static QString cami;
    if (cami.isEmpty()) {
        const QString origen = qEnvironmentVariableIsSet("QUORVA_FACTURAE_SCHEMAS")
                                   ? qEnvironmentVariable("QUORVA_FACTURAE_SCHEMAS")
                                   : U("/work/shared/schemas");
        for (const char* f : {"Facturaev3_2.xsd", "xmldsig-core-schema.xsd"})
            QFile::copy(origen + u'/' + U(f), dir.path() + u'/' + U(f));
        cami = dir.path() + U("/Facturaev3_2.xsd");
    }
    return cami;
}
}  // namespace

tFacturaEDades DadesBase()
{
    tFacturaEDades d;
    d.Empresa = {{U("I_EMPRESA"), U("Quorva Hostelería SL")},
                 {U("I_NIF_IMP"), U("B12345678")},
                 {U("I_DOM_IMP"), U("Calle Mayor 1")},
                 {U("I_LOCALID"), U("46001 VALENCIA")}};
    d.Factura = {{U("F_SERIE"), U("A")},
                 {U("F_NUM_FAC"), 17},
                 {U("F_FECH_FAC"), QDate(2026, 3, 5)},
                 {U("F_NIF_CLPR"), U("")},
                 {U("F_NOM_CLPR"), U("")},
                 {U("F_DOM_CLPR"), U("")},
                 {U("F_LOC_CLPR"), U("")},
                 {U("F_B_IMPO1"), Mo("100")},
                 {U("F_IMP_IVA1"), Mo("21")},
                 {U("F_T_IVA1"), Mo("21")},
                 {U("F_T_RE1"), Mo("0")},
                 {U("F_T_IRPF"), Mo("0")},
                 {U("F_RET_IRPF"), Mo("0")},
                 {U("F_IMP_DPP"), Mo("0")},
                 {U("F_TOTAL"), Mo("121")}};
    d.Client = {{U("C_NIF"), U("B87654321")},
                {U("C_NOM_FIS"), U("")},
                {U("C_EMPRESA"), U("Restaurante Sol & Mar SL")},
                {U("C_DOMICIL"), U("Paseo del Prado 3")},
                {U("C_LOCALID"), U("28014 MADRID")},
                {U("C_CODPAIS"), U("E")},
                {U("C_E_MAIL"), U("compras@solymar.es")},
                {U("C_PERSONA"), U("Ana Ruiz")},
                {U("C_TARIFA"), 1},
                {U("C_CL_IVA"), U("G")}};
    d.Linies = {{{U("L_CANAL"), U("C3")},
                 {U("L_CODIGO"), U("ART1")},
                 {U("L_DESCRIP"), U("Menú del día")},
                 {U("L_CANTIDAD"), Mo("2")},
                 {U("L_P_UNIT"), Mo("50")},
                 {U("L_IMPORTE"), Mo("100")},
                 {U("L_VAL_CALC"), Mo("0")},
                 {U("L_DTO"), Mo("0")},
                 {U("L_DTO_GEN"), Mo("0")},
                 {U("L_DTO_PP"), Mo("0")},
                 {U("L_TIPO_IVA"), 1},
                 {U("L_NUM_ALB"), 0}}};
    d.Rebuts = {{{U("R_SERIE"), U("A")},
                 {U("R_NUM_FAC"), 17},
                 {U("R_FECH_FAC"), QDate(2026, 3, 5)},
                 {U("R_VEN_REC"), QDate(2026, 4, 5)},
                 {U("R_IMP_REC"), Mo("121")},
                 {U("R_REM_BCO"), U("")},
                 {U("R_IBAN_BCO"), U("ES9121000418450200051332")}}};
    d.NIvas = {Money::fromInteger(21), Money::fromInteger(10), Money::fromInteger(4), TextAMonedaAmbPunt(U("5.2")),
               TextAMonedaAmbPunt(U("1.4")), TextAMonedaAmbPunt(U("0.5")), Money()};
    d.Avui = QDate(2026, 12, 1);
    return d;
}

QString ErrorsEsquema(const QString& parFitxer)
{
    QProcess p;
    p.start(U("xmllint"), {U("--nonet"), U("--noout"), U("--schema"), Esquema(), parFitxer});
    if (!p.waitForFinished(60000))
        return U("xmllint no termina");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
}

QString ErrorsEsquema(const QStringList& parFitxers)
{
    if (parFitxers.isEmpty())
        return QString();
    QProcess p;
    p.start(U("xmllint"), QStringList{U("--nonet"), U("--noout"), U("--schema"), Esquema()} + parFitxers);
    if (!p.waitForFinished(300000))
        return U("xmllint no termina");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    // Only the messages of the files that fail.
    QStringList errors;
    for (const QString& l : QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
        if (!l.endsWith(U(" validates")))
            errors << l;
    return errors.isEmpty() ? U("xmllint: exit code %1").arg(p.exitCode()) : errors.join(u'\n');
}

namespace {

// The file as a tree of elements, names without prefix.
struct tNode {
    QString Nom, Text;
    std::vector<std::unique_ptr<tNode>> Fills;
    const tNode* Fill(const char* nom) const
    {
        for (const auto& f : Fills)
            if (f->Nom == QLatin1String(nom))
                return f.get();
        return nullptr;
    }
    QList<const tNode*> Tots(const char* nom) const
    {
        QList<const tNode*> r;
        for (const auto& f : Fills)
            if (f->Nom == QLatin1String(nom))
                r << f.get();
        return r;
    }
    // The node at a path of child names ("TaxableBase/TotalAmount"); null when one is missing.
    const tNode* Cami(const char* cami) const
    {
        const tNode* n = this;
        for (const QString& part : QString::fromLatin1(cami).split(u'/')) {
            n = n->Fill(part.toLatin1().constData());
            if (n == nullptr)
                return nullptr;
        }
        return n;
    }
};

std::unique_ptr<tNode> Arbre(const QByteArray& xml, QString& error)
{
    QXmlStreamReader r(xml);
    std::unique_ptr<tNode> arrel;
    std::vector<tNode*> pila;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto n = std::make_unique<tNode>();
            n->Nom = r.name().toString();
            tNode* p = n.get();
            if (pila.empty())
                arrel = std::move(n);
            else
                pila.back()->Fills.push_back(std::move(n));
            pila.push_back(p);
        } else if (r.isEndElement()) {
            pila.pop_back();
        } else if (r.isCharacters() && !pila.empty()) {
            pila.back()->Text += r.text();
        }
    }
    if (r.hasError())
        error = r.errorString();
    return arrel;
}

// Amounts in millionths: every amount of the format has at most six decimals.
constexpr qint64 kMilio = 1000000, kCentim = 10000;

bool Milionesimes(const QString& text, qint64& valor)
{
    const QString t = text.trimmed();
    static const QRegularExpression re(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]{1,6}))?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return false;
    QString decimals = m.captured(3);
    decimals = decimals.leftJustified(6, u'0');
    valor = m.captured(2).toLongLong() * kMilio + decimals.toLongLong();
    if (!m.captured(1).isEmpty())
        valor = -valor;
    return true;
}

// To the cent, halves away from zero.
qint64 ACentims(qint64 v)
{
    const qint64 a = (std::abs(v) + kCentim / 2) / kCentim * kCentim;
    return v < 0 ? -a : a;
}

// a × b, both in millionths, to the nearest millionth; with parPercentatge, b is a percentage.
qint64 Producte(qint64 a, qint64 b, bool parPercentatge = false)
{
    const __int128 d = __int128(kMilio) * (parPercentatge ? 100 : 1);
    const __int128 p = __int128(a) * b;
    __int128 q = p / d, r = p % d;
    if (2 * (r < 0 ? -r : r) >= d)
        q += p < 0 ? -1 : 1;
    return qint64(q);
}

QString Text6(qint64 v)
{
    const qint64 a = std::abs(v);
    return (v < 0 ? U("-") : QString()) + QString::number(a / kMilio) + u'.' +
           QString::number(a % kMilio).rightJustified(6, u'0');
}

Money AMoneda(qint64 v) { return Money::fromUnits(v / (kMilio / Money::Scale)); }

}  // namespace

tLecturaFacturae LlegeixFacturae(const QByteArray& parXml)
{
    tLecturaFacturae l;
    QString errorXml;
    const std::unique_ptr<tNode> arrel = Arbre(parXml, errorXml);
    auto falla = [&](const QString& e) { l.Errors << e; };
    if (!arrel || !errorXml.isEmpty()) {
        falla(U("XML: ") + errorXml);
        return l;
    }
    const tNode* factura = arrel->Cami("Invoices/Invoice");
    if (factura == nullptr) {
        falla(U("sin factura"));
        return l;
    }
    // An amount of a node; a missing node is 0 and, when parObligat, a fault.
    auto valor = [&](const tNode* base, const char* cami, bool parObligat = true) -> qint64 {
        const tNode* n = base != nullptr ? base->Cami(cami) : nullptr;
        qint64 v = 0;
        if (n == nullptr) {
            if (parObligat)
                falla(U("falta ") + U(cami));
            return 0;
        }
        if (!Milionesimes(n->Text, v))
            falla(U("%1 no es un importe: «%2»").arg(U(cami), n->Text));
        return v;
    };
    auto igual = [&](const QString& que, qint64 declarat, qint64 calculat) {
        if (declarat != calculat)
            falla(U("%1: %2 y no %3").arg(que, Text6(declarat), Text6(calculat)));
    };
    // A product to less than a cent.
    auto producte = [&](const QString& que, qint64 declarat, qint64 calculat) {
        if (std::abs(declarat - calculat) >= kCentim)
            falla(U("%1: %2 y no %3").arg(que, Text6(declarat), Text6(calculat)));
    };
    auto impostos = [&](const tNode* pare, const QString& que, QList<tImpostFacturae>* parLlista) {
        if (pare == nullptr)
            return;
        int i = 0;
        for (const tNode* t : pare->Tots("Tax")) {
            ++i;
            const QString nom = QStringLiteral("%1 %2").arg(que).arg(i);
            const qint64 taxa = valor(t, "TaxRate"), base = valor(t, "TaxableBase/TotalAmount"),
                         quota = valor(t, "TaxAmount/TotalAmount");
            producte(nom + U(" TaxAmount = TaxableBase × TaxRate"), quota, Producte(base, taxa, true));
            tImpostFacturae x;
            x.Taxa = AMoneda(taxa);
            x.Base = AMoneda(base);
            x.Quota = AMoneda(quota);
            if (t->Fill("EquivalenceSurcharge") != nullptr) {
                const qint64 tr = valor(t, "EquivalenceSurcharge"), rec = valor(t, "EquivalenceSurchargeAmount/TotalAmount");
                producte(nom + U(" EquivalenceSurchargeAmount = TaxableBase × EquivalenceSurcharge"), rec,
                         Producte(base, tr, true));
                x.AmbRecarrec = true;
                x.TaxaRecarrec = AMoneda(tr);
                x.Recarrec = AMoneda(rec);
            }
            if (parLlista != nullptr)
                parLlista->append(x);
        }
    };

    // Lines.
    qint64 sumaBruts = 0;
    // The lines with an amount (a line of nothing has no band to take its rate from).
    QSet<int> ambImport;
    QList<const tNode*> linies = factura->Fill("Items") != nullptr ? factura->Fill("Items")->Tots("InvoiceLine")
                                                                    : QList<const tNode*>();
    l.Linies = int(linies.size());
    int n = 0;
    for (const tNode* x : linies) {
        const QString nom = QStringLiteral("línea %1").arg(++n);
        ambImport.insert(n);
        const qint64 q = valor(x, "Quantity"), preu = valor(x, "UnitPriceWithoutTax"), cost = valor(x, "TotalCost"),
                     brut = valor(x, "GrossAmount");
        producte(nom + U(" TotalCost = Quantity × UnitPriceWithoutTax"), cost, Producte(q, preu));
        l.QuantitatsLinies << AMoneda(q);
        l.PreusLinies << AMoneda(preu);
        qint64 dtes = 0, carrecs = 0;
        if (const tNode* d = x->Fill("DiscountsAndRebates"))
            for (const tNode* e : d->Tots("Discount"))
                dtes += valor(e, "DiscountAmount");
        if (const tNode* c = x->Fill("Charges"))
            for (const tNode* e : c->Tots("Charge"))
                carrecs += valor(e, "ChargeAmount");
        igual(nom + U(" GrossAmount = TotalCost − DiscountAmount + ChargeAmount"), brut, cost - dtes + carrecs);
        sumaBruts += brut;
        const tNode* imp = x->Fill("TaxesOutputs");
        if (imp == nullptr || imp->Tots("Tax").isEmpty())
            falla(nom + U(" sin impuestos"));
        else
            l.TaxesLinies << AMoneda(valor(imp->Tots("Tax").front(), "TaxRate"));
        if (brut == 0)
            ambImport.remove(n);
        impostos(imp, nom + U(" impuesto"), nullptr);
        impostos(x->Fill("TaxesWithheld"), nom + U(" retención"), nullptr);
    }

    // Totals.
    const tNode* tot = factura->Fill("InvoiceTotals");
    if (tot == nullptr) {
        falla(U("falta InvoiceTotals"));
        return l;
    }
    const qint64 brut = valor(tot, "TotalGrossAmount");
    igual(U("TotalGrossAmount = Σ GrossAmount"), brut, ACentims(sumaBruts));
    auto generals = [&](const char* llista, const char* element, const char* import, const char* total,
                        const char* nom) {
        qint64 s = 0;
        bool hi = false;
        if (const tNode* g = tot->Fill(llista))
            for (const tNode* e : g->Tots(element)) {
                s += valor(e, import);
                hi = true;
            }
        const qint64 t = valor(tot, total, hi);
        igual(U(nom), t, ACentims(s));
        return t;
    };
    const qint64 dtes = generals("GeneralDiscounts", "Discount", "DiscountAmount", "TotalGeneralDiscounts",
                                 "TotalGeneralDiscounts = Σ DiscountAmount");
    const qint64 carrecs = generals("GeneralSurcharges", "Charge", "ChargeAmount", "TotalGeneralSurcharges",
                                    "TotalGeneralSurcharges = Σ ChargeAmount");
    const qint64 abans = valor(tot, "TotalGrossAmountBeforeTaxes");
    igual(U("TotalGrossAmountBeforeTaxes = TotalGrossAmount − TotalGeneralDiscounts + TotalGeneralSurcharges"), abans,
          brut - dtes + carrecs);

    impostos(factura->Fill("TaxesOutputs"), U("impuesto"), &l.Impostos);
    qint64 bases = 0, quotes = 0;
    for (const tImpostFacturae& x : l.Impostos) {
        bases += x.Base.units() * 100;
        quotes += (x.Quota + x.Recarrec).units() * 100;
    }
    if (l.Impostos.isEmpty())
        falla(U("sin impuestos repercutidos"));
    igual(U("Σ TaxableBase = TotalGrossAmountBeforeTaxes"), bases, abans);
    const qint64 totalImpostos = valor(tot, "TotalTaxOutputs");
    igual(U("TotalTaxOutputs = Σ TaxAmount + EquivalenceSurchargeAmount"), totalImpostos, quotes);
    impostos(factura->Fill("TaxesWithheld"), U("retención"), &l.Retinguts);
    qint64 retinguts = 0;
    for (const tImpostFacturae& x : l.Retinguts)
        retinguts += x.Quota.units() * 100;
    const qint64 totalRetinguts = valor(tot, "TotalTaxesWithheld");
    igual(U("TotalTaxesWithheld = Σ TaxAmount retenido"), totalRetinguts, retinguts);
    const qint64 total = valor(tot, "InvoiceTotal");
    igual(U("InvoiceTotal = TotalGrossAmountBeforeTaxes + TotalTaxOutputs − TotalTaxesWithheld"), total,
          abans + totalImpostos - totalRetinguts);
    const qint64 pendent = valor(tot, "TotalOutstandingAmount"), executable = valor(tot, "TotalExecutableAmount");
    igual(U("TotalOutstandingAmount = InvoiceTotal"), pendent, total);
    igual(U("TotalExecutableAmount = TotalOutstandingAmount"), executable, pendent);
    // Each line's rate is a rate the invoice is taxed at.
    QList<Money> taxes;
    for (const tImpostFacturae& x : l.Impostos)
        taxes << x.Taxa;
    for (int i = 0; i < l.TaxesLinies.size(); ++i)
        if (ambImport.contains(i + 1) && !taxes.contains(l.TaxesLinies[i]))
            falla(QStringLiteral("línea %1: tipo %2 que la factura no tiene").arg(i + 1).arg(MonedaATextAmbPunt(l.TaxesLinies[i])));
    // The batch repeats the totals; the instalments share what is to be paid.
    const tNode* lot = arrel->Cami("FileHeader/Batch");
    igual(U("TotalInvoicesAmount"), valor(lot, "TotalInvoicesAmount/TotalAmount"), total);
    igual(U("Batch TotalOutstandingAmount"), valor(lot, "TotalOutstandingAmount/TotalAmount"), pendent);
    igual(U("Batch TotalExecutableAmount"), valor(lot, "TotalExecutableAmount/TotalAmount"), executable);
    if (const tNode* pagaments = factura->Fill("PaymentDetails")) {
        qint64 s = 0;
        for (const tNode* t : pagaments->Tots("Installment"))
            s += valor(t, "InstallmentAmount");
        igual(U("Σ InstallmentAmount = TotalExecutableAmount"), s, executable);
    }
    l.Brut = AMoneda(brut);
    l.Descomptes = AMoneda(dtes);
    l.Carrecs = AMoneda(carrecs);
    l.AbansImpostos = AMoneda(abans);
    l.TotalImpostos = AMoneda(totalImpostos);
    l.TotalRetinguts = AMoneda(totalRetinguts);
    l.Total = AMoneda(total);
    l.Pendent = AMoneda(pendent);
    l.Executable = AMoneda(executable);
    return l;
}

QString XPath(const QString& parFitxer, const QString& parExpressio)
{
    QProcess p;
    p.start(U("xmllint"), {U("--nonet"), U("--xpath"), parExpressio, parFitxer});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace facturaeprova
