#include "KD.Operacions.Vendes.FacturaE.Generador.h"

#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.Textos.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull(); }
QString T(const QVariantMap& m, const char* c)
{
    const QVariant v = m.value(L(c));
    if (EsNul(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<Money>())
        return MonedaATextAmbPunt(v.value<Money>());
    return v.toString();
}
QString Tt(const QVariantMap& m, const char* c) { return T(m, c).trimmed(); }
bool Hi(const QVariantMap& m, const char* c) { return m.contains(L(c)); }
Money M(const QVariantMap& m, const char* c)
{
    const QVariant v = m.value(L(c));
    if (EsNul(v))
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaAmbPunt(v.toString().trimmed());
}
int E(const QVariantMap& m, const char* c) { return int(M(m, c).units() / Money::Scale); }
QDate D(const QVariantMap& m, const char* c)
{
    const QVariant v = m.value(L(c));
    if (EsNul(v))
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : DataDeText(v.toString());
}

// a × b / divisor to the nearest 1/10,000, halves away from zero.
Money Producte(Money a, Money b, qint64 divisor)
{
    const __int128 p = __int128(a.units()) * b.units();
    const __int128 d = __int128(Money::Scale) * divisor;
    __int128 q = p / d, r = p % d;
    if (r < 0)
        r = -r;
    if (2 * r >= d)
        q += p < 0 ? -1 : 1;
    return Money::fromUnits(qint64(q));
}
Money Pct(Money base, Money taxa) { return PercentatgeArrodonit(base, taxa, 2); }
// a / b written with six decimals (to the nearest millionth, halves away from zero): a unit price
// finer than the amounts' four decimals.
QString Quocient6Dec(Money a, Money b)
{
    const __int128 n = __int128(a.units()) * 1000000, q0 = b.units();
    __int128 q = n / q0, r = n % q0;
    if (2 * (r < 0 ? -r : r) >= (q0 < 0 ? -q0 : q0))
        q += (n < 0) != (q0 < 0) ? -1 : 1;
    const bool negatiu = q < 0;
    const qint64 v = qint64(negatiu ? -q : q);
    return (negatiu ? QStringLiteral("-") : QString()) + QString::number(v / 1000000) + u'.' +
           QString::number(v % 1000000).rightJustified(6, u'0');
}
Money Enter(int n) { return Money::fromInteger(n); }

QString Prefix(const QString& s, int n) { return s.left(n).toUpper(); }

// An address group of a party or centre.
struct tAdreca {
    QString Adreca, CodiPostal, Poblacio, Provincia, Pais = QStringLiteral("ESP");
    bool Estranger = false;
    bool UnioEuropea = false;
};

// Postal code and town from "CCCCC TOWN"; the province from the postal code.
tAdreca AdrecaDe(const QString& parAdreca, const QString& parCodiIPoblacio)
{
    tAdreca a;
    a.Adreca = TextMax80(parAdreca);
    QString poblacio, codi;
    SeparaCodiPostal(parCodiIPoblacio, poblacio, codi);
    a.CodiPostal = codi.trimmed();
    a.Poblacio = TextMax50(poblacio);
    a.Provincia = TextMax20(DonaNomProvincia(TextAEnter(a.CodiPostal.left(2))));
    return a;
}

bool CodiPostalValid(const QString& c)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{5}$"));
    return re.match(c).hasMatch();
}

void OmpleAdrecaFacturaE(tAddressType& parAdreca, const tAdreca& a)
{
    parAdreca.Address->Text = a.Adreca;
    parAdreca.PostCode->Text = a.CodiPostal;
    parAdreca.Town->Text = a.Poblacio;
    parAdreca.Province->Text = a.Provincia;
    parAdreca.CountryCode->Text = a.Pais;
}

void OmpleAdrecaEstrangera(tOverseasAddressType& parAdreca, const tAdreca& a)
{
    parAdreca.Address->Text = a.Adreca;
    parAdreca.PostCodeAndTown->Text = TextMax50((a.CodiPostal + u' ' + a.Poblacio).trimmed());
    parAdreca.Province->Text = a.Provincia;
    parAdreca.CountryCode->Text = a.Pais;
}

struct tCentre {
    QString Rol, Codi, Descripcio, Nom;
    tAdreca Adreca;
    QString GLN;
};

void OmpleCentreAdministratiu(tAdministrativeCentreType& c, const tCentre& v, const QString& parEmail,
                              const QString& parPersona)
{
    c.CentreCode->Text = v.Codi.left(35);
    if (c.RoleTypeCode != nullptr && !v.Rol.trimmed().isEmpty())
        c.RoleTypeCode->Text = v.Rol;
    else
        tFENode::EsborraNode(c.RoleTypeCode);
    if (c.Name != nullptr && !v.Nom.trimmed().isEmpty())
        c.Name->Text = TextMax40(v.Nom);
    else
        tFENode::EsborraNode(c.Name);
    OmpleAdrecaFacturaE(*c.AddressInSpain, v.Adreca);
    tFENode* descripcio = c.CentreDescription != nullptr ? c.CentreDescription : c.CentreDescription2;
    if (descripcio != nullptr && !v.Descripcio.trimmed().isEmpty())
        descripcio->Text = TextMax2500(v.Descripcio);
    if (c.ContactDetails) {
        if (!v.GLN.trimmed().isEmpty()) {
            c.ContactDetails->ElectronicMail->Text = TextMax60(parEmail);
            c.ContactDetails->ContactPersons->Text = TextMax40(parPersona);
            c.PhysicalGLN->Text = TextMax14(v.GLN);
        } else {
            c.ContactDetails->Esborra();
            c.ContactDetails.reset();
            tFENode::EsborraNode(c.PhysicalGLN);
        }
    }
}

struct tPart {
    QString NIF, Nom;
    tAdreca Adreca;
    bool Comprador = false;
    QList<tCentre> Centres;  // in the centre slots' order
    QString Email, Persona;
};

void OmpleParteFacturaE(tBusinessType& p, const tPart& v)
{
    tTaxIdentificationType& ti = *p.TaxIdentification;
    if (TipusPersonaDeNIF(v.NIF) == ptcFisica) {
        ti.SetPersonTypeCodeNodeValue(ptcFisica);
        QString nom, c1, c2;
        SeparaNomFacturaE(v.Nom, !v.Adreca.Estranger, nom, c1, c2);
        tIndividualType& ind = *p.Individual;
        ind.Name->Text = TextMax40(nom.isEmpty() ? v.Nom : nom);
        ind.FirstSurname->Text = TextMax40(c1);
        if (c2.isEmpty())
            tFENode::EsborraNode(ind.SecondSurname);
        else
            ind.SecondSurname->Text = TextMax40(c2);
    } else {
        p.LegalEntity->CorporateName->Text = TextMax80(v.Nom);
        if (!v.Comprador)
            tFENode::EsborraNode(p.LegalEntity->TradeName);
    }
    if (v.Adreca.Estranger)
        ti.SetResidenceTypeCodeNodeValue(v.Adreca.UnioEuropea ? rtcResidentUnioEuropea : rtcExtranger);
    ti.SetTaxIdentificationNumberNodeValue(v.NIF);
    tPersonaType* persona = p.Persona();
    if (persona->OverseasAddress)
        OmpleAdrecaEstrangera(*persona->OverseasAddress, v.Adreca);
    else
        OmpleAdrecaFacturaE(*persona->AddressInSpain, v.Adreca);
    if (p.AdministrativeCentres) {
        for (int i = 0; i < 4; ++i) {
            auto& c = p.AdministrativeCentres->AdministrativeCentre[size_t(i)];
            if (!c)
                continue;
            if (i < v.Centres.size() && !v.Centres[i].Codi.trimmed().isEmpty())
                OmpleCentreAdministratiu(*c, v.Centres[i], v.Email, v.Persona);
            else {
                // A centre without its data is left out rather than written blank.
                c->Esborra();
                c.reset();
            }
        }
        if (p.AdministrativeCentres->Node->Fills.empty()) {
            p.AdministrativeCentres->Esborra();
            p.AdministrativeCentres.reset();
        }
    }
}

bool EsClasseSubjecta(const QString& classe)
{
    const QString p = classe.left(1);
    return p == u"D" || p == u"G" || p == u"O" || p == u"R";
}

// One VAT band of the invoice: what its stored footer holds (a header column), and what the file
// states of it.
struct tBanda {
    int Tipus = 0;
    Money Base, Iva, Rec;    // stored base, VAT without the surcharge, surcharge
    Money TaxaIva, TaxaRec;  // the band's rates
    // The lines' amounts at the prices they were typed with, as the footer added them.
    Money Suma;
    // Those prices included VAT and the footer took it off the band's amount.
    bool IvaTret = false;
    // The net gross amount and discounts the file states; gross less discounts is the base.
    Money Brut, DtoGeneral, DtoPP;
    // The rate the file states: the band's when it was charged VAT (or its VAT rounds to
    // nothing for a liable customer), else 0.
    Money Taxa;
    // A band of special purchases carries only a VAT amount: the file states no tax line of it.
    bool Declarada() const { return Tipus != 4; }
};

// The amounts of one row of the line table as an invoice line of the file.
struct tImportsLinia {
    bool Linia = false;   // the row becomes an invoice line
    bool AlPeu = false;   // it has an article code: the footer added its amount
    int Tipus = 0;
    int Descompte = 0;    // the line's discount, 99 read as 100
    Money Quantitat, Preu, Cost, DtoLinia, DtoGeneral, Brut;
    // The footer's amount of the line, at the price it was typed with.
    Money ImportPeu;
    // The unit price as written, when the band's rounding moved the line's cost.
    QString PreuText;
};

class tGenerador {
public:
    tGenerador(tFacturaE& parDoc, const tFacturaEDades& parDades) : doc(parDoc), d(parDades) {}
    bool Executa(QString& parError);

private:
    tFacturaE& doc;
    const tFacturaEDades& d;
    QString error;

    bool Parts();
    bool Factura(tInvoiceType& f);
    void CalculaImports();
    void Linies(tInvoiceType& f);
    void OmpleLinia(tInvoiceLineType& l, const QVariantMap& r, const tImportsLinia& x, int& seq);
    bool Terminis(tInvoiceType& f);
    void OmpleCompte(tAccountType& c, const QString& iban, const QString& bicPropi);
    const tBanda* BandaDeTipus(int parTipus) const;

    // The header's rates (they replace those of the company where the header has them).
    tKDPercentatgesIVA taxes{};
    QList<tBanda> bandes;
    std::vector<tImportsLinia> imports;
    QString refNR, refNA, refNP, refNX;
    QDate dataNR, dataNA, dataNP, dataNX;
};

bool tGenerador::Executa(QString& parError)
{
    if (d.Empresa.isEmpty()) {
        parError = DonaTextIdioma(95902);
        return false;
    }
    if (d.Factura.isEmpty()) {
        parError = DonaTextIdioma(95900);
        return false;
    }
    if (d.Client.isEmpty()) {
        parError = DonaTextIdioma(95901);
        return false;
    }
    const QString cobro = Tt(d.Client, "COBRO");
    if (!cobro.isEmpty() && !EsPaymentMeansValid(cobro)) {
        parError = DonaTextIdioma(95904).replace(L("%1"), cobro);
        return false;
    }
    if (!Parts()) {
        parError = error;
        return false;
    }
    tInvoiceType& f = *doc.Invoices->Llista.front();
    if (!Factura(f)) {
        parError = error;
        return false;
    }
    // The batch: the file's only invoice.
    tBatchType& b = *doc.FileHeader->Batch;
    b.BatchIdentifier->Text = (doc.Parties->SellerParty->TaxIdentification->TaxIdentificationNumber->Text +
                               f.InvoiceHeader->InvoiceNumber->Text + f.InvoiceHeader->InvoiceSeriesCode->Text)
                                  .left(70);
    b.TotalInvoicesAmount->TotalAmount->Text = f.InvoiceTotals->InvoiceTotal->Text;
    b.TotalOutstandingAmount->TotalAmount->Text = f.InvoiceTotals->TotalOutstandingAmount->Text;
    b.TotalExecutableAmount->TotalAmount->Text = f.InvoiceTotals->TotalExecutableAmount->Text;
    b.InvoiceCurrencyCode->Text = L("EUR");
    return true;
}

bool tGenerador::Parts()
{
    const QVariantMap& c = d.Client;
    auto opc = [&](const char* col) { return T(c, col); };
    const bool rad = !opc("COMPRADOR_GLN").trimmed().isEmpty() && !opc("RECEPTOR_GLN").trimmed().isEmpty();
    doc.fPerUnCentreRadOzuv = rad;
    doc.fPerUnCentreAdministratiuComprador = !rad && !opc("COMPRADOR").trimmed().isEmpty();
    doc.fPerAdminPubliques = !rad && !opc("FISCAL").isEmpty() && !opc("RECEPTOR").isEmpty() && !opc("PAGADOR").isEmpty();
    const QString codCentre = opc("COD_CENTRO").trimmed();
    doc.fAmbUnCentreAdministratiu = !codCentre.isEmpty();
    doc.SetActive(true);

    const QString pais = Tt(c, "C_CODPAIS").toUpper();
    const bool estranger = !pais.isEmpty() && pais != u"E";
    const QString prefix = pais == u"E" ? L("ES") : QString();

    // Seller.
    tPart venedor;
    venedor.NIF = TextMax30Min3(prefix + T(d.Empresa, "I_NIF_IMP"));
    venedor.Nom = T(d.Empresa, "I_EMPRESA");
    venedor.Adreca = AdrecaDe(T(d.Empresa, "I_DOM_IMP"), T(d.Empresa, "I_LOCALID"));
    if (!CodiPostalValid(venedor.Adreca.CodiPostal)) {
        error = DonaTextIdioma(95903).replace(L("%1"), venedor.Adreca.CodiPostal);
        return false;
    }
    if (doc.fAmbUnCentreAdministratiu)
        venedor.Centres << tCentre{QString(), codCentre, QString(), venedor.Nom, venedor.Adreca, QString()};
    OmpleParteFacturaE(*doc.Parties->SellerParty, venedor);
    doc.fAmbUnCentreAdministratiu = false;

    // Buyer.
    tPart comprador;
    comprador.Comprador = true;
    const QString nifComprador = Tt(d.Factura, "F_NIF_CLPR").isEmpty() ? T(c, "C_NIF") : T(d.Factura, "F_NIF_CLPR");
    // An occasional party's tax id was typed on the invoice itself: a Spanish one that fails its
    // check never reaches a file.
    const bool ocasional = d.Factura.contains(L("F_NUM_CLI")) && d.Factura.value(L("F_NUM_CLI")).toInt() == 0;
    if (ocasional && !estranger) {
        QString nif = nifComprador.trimmed().toUpper();
        QString esperat;
        if (nif.isEmpty() || nif.startsWith(u'-') || !CalculaLletraNIF(nif, false, esperat)) {
            error = DonaTextIdioma(95907).replace(L("%1"), nifComprador.trimmed());
            return false;
        }
    }
    comprador.NIF = TextMax30Min3(prefix + nifComprador);
    comprador.Nom = !Tt(d.Factura, "F_NOM_CLPR").isEmpty() ? T(d.Factura, "F_NOM_CLPR")
                    : !Tt(c, "C_NOM_FIS").isEmpty()        ? T(c, "C_NOM_FIS")
                                                           : T(c, "C_EMPRESA");
    const QString domicili = Tt(d.Factura, "F_DOM_CLPR").isEmpty() ? T(c, "C_DOMICIL") : T(d.Factura, "F_DOM_CLPR");
    const QString localitat = Tt(d.Factura, "F_LOC_CLPR").isEmpty() ? T(c, "C_LOCALID") : T(d.Factura, "F_LOC_CLPR");
    if (estranger) {
        // Abroad: the town line as written and the country's alpha-3 code.
        tAdreca a;
        a.Adreca = TextMax80(domicili);
        a.Poblacio = TextMax50(localitat.trimmed());
        a.Estranger = true;
        a.Pais = CodiISO3DePais(pais);
        a.UnioEuropea = EsPaisUnioEuropea(pais);
        if (a.Pais.isEmpty()) {
            error = DonaTextIdioma(95905).replace(L("%1"), pais);
            return false;
        }
        comprador.Adreca = a;
    } else {
        comprador.Adreca = AdrecaDe(domicili, localitat);
        if (!CodiPostalValid(comprador.Adreca.CodiPostal)) {
            error = DonaTextIdioma(95903).replace(L("%1"), comprador.Adreca.CodiPostal);
            return false;
        }
    }
    // A centre's address group falls back to the buyer's where its own columns are blank.
    auto adrecaCentre = [&](const char* dom, const char* cp) {
        tAdreca a = comprador.Adreca;
        if (a.Estranger) {
            a = tAdreca();
            a.Adreca = comprador.Adreca.Adreca;
        }
        if (!Tt(c, dom).isEmpty())
            a.Adreca = TextMax80(T(c, dom));
        if (!Tt(c, cp).isEmpty()) {
            const tAdreca b = AdrecaDe(QString(), T(c, cp));
            a.CodiPostal = b.CodiPostal;
            a.Poblacio = b.Poblacio;
            a.Provincia = b.Provincia;
        }
        return a;
    };
    if (doc.fPerAdminPubliques) {
        const bool tots = !opc("FISCAL").trimmed().isEmpty() && !opc("RECEPTOR").trimmed().isEmpty() &&
                          !opc("PAGADOR").trimmed().isEmpty();
        if (tots) {
            comprador.Centres << tCentre{L("01"), opc("FISCAL"), L("Oficina Contable"), QString(),
                                         adrecaCentre("FISCAL_D", "FISCAL_P"), QString()}
                              << tCentre{L("02"), opc("RECEPTOR"), L("Órgano Gestor"), QString(),
                                         adrecaCentre("RECEPTOR_D", "RECEPTOR_P"), QString()}
                              << tCentre{L("03"), opc("PAGADOR"), L("Unidad Tramitadora"), QString(),
                                         adrecaCentre("PAGADOR_D", "PAGADOR_P"), QString()};
        } else {
            comprador.Centres << tCentre() << tCentre() << tCentre();
        }
    }
    if (doc.fPerUnCentreAdministratiuComprador) {
        const QString nomCompra = Tt(c, "COMPRA_N").isEmpty() ? comprador.Nom : TextMax80(T(c, "COMPRA_N"));
        comprador.Centres << tCentre{L("04"), opc("COMPRADOR"), nomCompra, QString(), adrecaCentre("COMPRA_D", "COMPRA_P"),
                                     QString()};
    }
    if (doc.fPerUnCentreRadOzuv) {
        comprador.Centres << tCentre{L("02"), opc("RECEPTOR"), QString(), QString(), comprador.Adreca, opc("RECEPTOR_GLN")}
                          << tCentre{L("04"), opc("COMPRADOR"), comprador.Nom, QString(), comprador.Adreca,
                                     opc("COMPRADOR_GLN")};
        comprador.Email = T(c, "C_E_MAIL");
        comprador.Persona = T(c, "C_PERSONA");
    }
    OmpleParteFacturaE(*doc.Parties->BuyerParty, comprador);
    return true;
}

bool tGenerador::Factura(tInvoiceType& f)
{
    const QVariantMap& fac = d.Factura;
    const QVariantMap& cli = d.Client;
    const QString classe = Tt(cli, "C_CL_IVA");
    const QString serie = Tt(fac, "F_SERIE");
    const Money tIrpf = M(fac, "F_T_IRPF");

    f.InvoiceHeader->InvoiceNumber->Text = TextMax20(QString::number(E(fac, "F_NUM_FAC")));
    f.InvoiceHeader->InvoiceSeriesCode->Text = TextMax20(serie);
    f.InvoiceHeader->InvoiceDocumentType->Text = L("FC");
    f.InvoiceHeader->InvoiceClass->Text = L("OO");
    f.InvoiceIssueData->IssueDate->Text = DataFacturaE(D(fac, "F_FECH_FAC"));

    CalculaImports();
    const Money retencio = M(fac, "F_RET_IRPF");

    // Taxes withheld, on what the footer withholds on: the bases of types 1 and 2 (and of type 0
    // for class V), or base and VAT of types 1 to 3 for class A.
    if (!tIrpf.isZero()) {
        tTaxType& t = *f.TaxesWithheld->Llista.front();
        t.TaxTypeCode->Text = TaxTypeCodeToStr(3);
        t.TaxRate->Text = ImportAText2Dec(tIrpf);
        Money b;
        for (const tBanda& x : bandes) {
            if (classe == u"A" ? x.Tipus >= 1 && x.Tipus <= 3 : x.Tipus == 1 || x.Tipus == 2 || (classe == u"V" && x.Tipus == 0))
                b += classe == u"A" ? x.Base + x.Iva : x.Base;
        }
        // Nothing withheld (a series without withholding): nothing withheld on.
        if (retencio.isZero() && !Pct(b, tIrpf).isZero())
            b = Money();
        t.TaxableBase->TotalAmount->Text = ImportAText2Dec(b);
        t.TaxAmount->TotalAmount->Text = ImportAText2Dec(retencio);
    } else {
        f.TaxesWithheld->Esborra();
    }

    // Tag scan: trade name, note, period and exempt content.
    f.TaxesOutputs->Del_Tax();
    QString nomComercial, nota, periode;
    bool exempt = false;
    for (const QVariantMap& r : d.Linies) {
        const QString desc = T(r, "L_DESCRIP");
        const QString p = Prefix(desc, 3);
        if (nomComercial.trimmed().isEmpty() && p == u"NN:")
            nomComercial = desc.mid(3, 60);
        if (p == u"NC:")
            nota = desc.mid(3, 60);
        if (p == u"NI:")
            periode = desc.mid(3, 20);
        exempt = exempt || classe == u"E" || (E(r, "L_TIPO_IVA") == 0 && !Tt(r, "L_CODIGO").isEmpty());
        if (exempt)
            break;
    }
    tBusinessType& buyer = *doc.Parties->BuyerParty;
    if (buyer.LegalEntity && buyer.LegalEntity->TradeName) {
        if (!nomComercial.trimmed().isEmpty())
            buyer.LegalEntity->TradeName->Text = TextMax40(nomComercial.trimmed());
        else
            tFENode::EsborraNode(buyer.LegalEntity->TradeName);
    }
    auto taxaZero = [&](Money b) {
        tTaxOutputType* t = f.TaxesOutputs->Add_Tax();
        t->TaxTypeCode->Text = TaxTypeCodeToStr(0);
        t->TaxRate->Text = ImportAText2Dec(Money());
        t->TaxableBase->TotalAmount->Text = ImportAText2Dec(b);
        t->TaxAmount->TotalAmount->Text = ImportAText2Dec(Money());
    };
    if (exempt) {
        if (!nota.isEmpty()) {
            f.AdditionalData->InvoiceAdditionalInformation->Text = TextMax2500(nota);
        } else {
            f.AdditionalData->InvoiceAdditionalInformation->Text = TextMax2500(L("exento"));
        }
    } else if (!nota.trimmed().isEmpty()) {
        f.AdditionalData->InvoiceAdditionalInformation->Text = TextMax2500(nota);
    } else {
        f.AdditionalData->Esborra();
    }
    if (!periode.trimmed().isEmpty()) {
        const QString p = periode.trimmed();
        auto data = [&](const QString& t) {
            const QDate x = DataDeText(t.trimmed());
            return x.isValid() ? x : d.Avui;
        };
        f.InvoiceIssueData->InvoicingPeriod->StartDate->Text = DataFacturaE(data(p.mid(0, 8)));
        f.InvoiceIssueData->InvoicingPeriod->EndDate->Text = DataFacturaE(data(p.mid(9, 8)));
    } else {
        f.InvoiceIssueData->InvoicingPeriod->Esborra();
    }

    // Taxes per band, in the header's order: each band with its stored base and VAT at the rate
    // it was charged (0 when it was charged none), so that the bases add up to the amount before
    // taxes and the taxes to what the invoice charged.
    Money brut, abansImpostos, impostos, dtoGeneral, dtoPP;
    for (const tBanda& x : bandes) {
        if (!x.Declarada())
            continue;
        tTaxOutputType* t = f.TaxesOutputs->Add_Tax();
        t->TaxTypeCode->Text = TaxTypeCodeToStr(0);
        t->TaxRate->Text = ImportAText2Dec(x.Taxa);
        t->TaxableBase->TotalAmount->Text = ImportAText2Dec(x.Base);
        t->TaxAmount->TotalAmount->Text = ImportAText2Dec(x.Iva);
        if (classe == u"R")
            t->AfegeixRecarrec(ImportAText2Dec(x.TaxaRec), ImportAText2Dec(x.Rec));
        brut += x.Brut;
        dtoGeneral += x.DtoGeneral;
        dtoPP += x.DtoPP;
        abansImpostos += x.Base;
        impostos += x.Iva + x.Rec;
    }
    // The file always states a tax: an invoice without bands states its base at rate 0.
    if (f.TaxesOutputs->Count() == 0)
        taxaZero(M(fac, "F_B_IMPO1") + M(fac, "F_B_IMPO2") + M(fac, "F_B_IMPO3"));

    // Totals: the lines' gross, the general discounts of the bands, the bases, the taxes and the
    // stored total.
    const QVariantMap primera = d.Linies.isEmpty() ? QVariantMap() : d.Linies.front();
    tInvoiceTotalsType& tot = *f.InvoiceTotals;
    tot.TotalGrossAmount->Text = ImportAText2Dec(brut);
    tot.TotalTaxesWithheld->Text = ImportAText2Dec(retencio);
    tot.TotalTaxOutputs->Text = ImportAText2Dec(impostos);
    if (!(dtoGeneral + dtoPP).isZero()) {
        tot.GeneralDiscounts->Del_Discount();
        auto descompte = [&](Money import, const char* motiu, Money taxa) {
            if (import.isZero())
                return;
            tDiscountType* x = tot.GeneralDiscounts->Add_Discount();
            x->DiscountReason->Text = TextMax2500(L(motiu));
            x->DiscountRate->Text = ImportAText4Dec(taxa != Money::fromUnits(999000) ? taxa : Enter(100));
            x->DiscountAmount->Text = ImportAText6Dec(import);
        };
        descompte(dtoGeneral, "Descuento General", M(primera, "L_DTO_GEN"));
        descompte(dtoPP, "Descuento Pronto Pago", M(primera, "L_DTO_PP"));
        tot.TotalGeneralDiscounts->Text = ImportAText2Dec(dtoGeneral + dtoPP);
    } else {
        tot.GeneralDiscounts->Esborra();
        tFENode::EsborraNode(tot.TotalGeneralDiscounts);
    }
    tot.TotalGrossAmountBeforeTaxes->Text = ImportAText2Dec(abansImpostos);
    tot.InvoiceTotal->Text = ImportAText2Dec(M(fac, "F_TOTAL"));
    tot.TotalOutstandingAmount->Text = ImportAText2Dec(M(fac, "F_TOTAL"));
    tot.TotalExecutableAmount->Text = ImportAText2Dec(M(fac, "F_TOTAL"));

    Linies(f);
    if (!Terminis(f))
        return false;

    // Legal literal.
    QString orden;
    if (Hi(cli, "OBSERVACIO") && BuscaValorDeLinia(T(cli, "OBSERVACIO"), L("ORDEN"), orden) && orden.trimmed() == u"878")
        f.LegalLiterals->LegalReference->Text = TextMax250(L(
            "El proveedor de los bienes o servicios de la factura declara que los mismos no tienen relación con la "
            "financiación de actividades ilegales, ni son contrarios a las decisiones de los tribunales en los términos "
            "previstos en el Acuerdo CDGAE 15-09-2017"));
    else
        f.LegalLiterals->Esborra();
    return true;
}

const tBanda* tGenerador::BandaDeTipus(int parTipus) const
{
    for (const tBanda& b : bandes)
        if (b.Tipus == parTipus)
            return &b;
    return nullptr;
}

// A row of the line table that becomes an invoice line: not a reference or note row, and with an
// article code or a description.
bool EsLiniaFactura(const QVariantMap& r)
{
    const QString desc = T(r, "L_DESCRIP");
    const QString p = Prefix(desc, 3);
    for (const char* etiqueta : {"NP:", "NX:", "NR:", "NC:", "NA:", "NN:"})
        if (p == QLatin1String(etiqueta))
            return false;
    return !Tt(r, "L_CODIGO").isEmpty() || !desc.trimmed().isEmpty();
}

// The amounts of the file from the invoice's stored footer and its lines. The footer adds the
// lines into up to three VAT bands (header columns, types in the order 1, 2, 3, 4, 0), takes the
// general and prompt-payment discounts per band, and, where prices include VAT, takes the VAT off
// each band's VAT-included amount. The file states each band's stored base and VAT; its gross and
// discounts are those base plus the discounts, net of VAT; the lines of a band add up to the
// band's gross, the line with the largest amount taking what the band's rounding leaves.
void tGenerador::CalculaImports()
{
    const QVariantMap& fac = d.Factura;
    const QVariantMap& cli = d.Client;
    const QString classe = Tt(cli, "C_CL_IVA");
    const QString serie = Tt(fac, "F_SERIE");
    const int tarifa = E(cli, "C_TARIFA");
    const QVariantMap primera = d.Linies.isEmpty() ? QVariantMap() : d.Linies.front();
    const Money dto = M(primera, "L_DTO_GEN"), pp = M(primera, "L_DTO_PP");
    // On price level 5 the general discount is inside the lines' amounts, not in the bands.
    const bool dtoBandes = !dto.isZero() && tarifa != 5;

    // The lines' amounts as the footer added them.
    imports.assign(size_t(d.Linies.size()), tImportsLinia());
    Money suma[5];
    bool usat[5] = {false, false, false, false, false};
    for (qsizetype i = 0; i < d.Linies.size(); ++i) {
        const QVariantMap& r = d.Linies[i];
        tImportsLinia& x = imports[size_t(i)];
        x.Linia = EsLiniaFactura(r);
        x.AlPeu = !Tt(r, "L_CODIGO").isEmpty();
        x.Tipus = NormalitzaTipusIva(E(r, "L_TIPO_IVA"));
        const Money prova = d.QuantitatsPerFormula ? M(r, "L_VAL_CALC") : M(r, "L_CANTIDAD");
        if (prova.isZero() && !M(r, "L_IMPORTE").isZero()) {
            x.Quantitat = Enter(1);
            x.Preu = M(r, "L_IMPORTE");
        } else {
            x.Quantitat = M(r, "L_CANTIDAD");
            x.Preu = M(r, "L_P_UNIT");
            x.Descompte = AjustaDescompte(E(r, "L_DTO"));
        }
        x.ImportPeu = CalculaImportLinia(tarifa, x.Quantitat, x.Preu, Enter(x.Descompte), M(r, "L_DTO_GEN"));
        if (x.AlPeu && !x.ImportPeu.isZero()) {
            usat[x.Tipus] = true;
            suma[x.Tipus] = ArrodoneixA2Decimals(suma[x.Tipus] + x.ImportPeu);
        }
    }

    // The bands of the header: the types used take its columns 1, 2 and 3 in the order 1, 2, 3,
    // 4, 0, with their rates.
    taxes = d.NIvas;
    bandes.clear();
    int columna = 1;
    for (int t : {1, 2, 3, 4, 0}) {
        if (!usat[t] || columna > 3)
            continue;
        const QByteArray n = QByteArray::number(columna++);
        tBanda b;
        b.Tipus = t;
        b.Suma = suma[t];
        b.Base = M(fac, ("F_B_IMPO" + n).constData());
        const Money tIva = M(fac, ("F_T_IVA" + n).constData()), tRe = M(fac, ("F_T_RE" + n).constData());
        if (t >= 1 && t <= 3) {
            if (!tIva.isZero())
                taxes[size_t(t - 1)] = tIva;
            if (!tRe.isZero())
                taxes[size_t(t + 2)] = tRe;
        }
        b.TaxaIva = DonaIvaDeTaula(t, taxes);
        b.TaxaRec = DonaRecarrecDeTaula(t, taxes);
        b.Rec = !tRe.isZero() && serie != u"_" ? Pct(b.Base, tRe) : Money();
        b.Iva = M(fac, ("F_IMP_IVA" + n).constData()) - b.Rec;
        b.IvaTret = d.PreusAmbIva && t >= 1 && t <= 3 && !b.Iva.isZero();
        b.Taxa = !b.Iva.isZero() || (EsClasseSubjecta(classe) && Pct(b.Base, b.TaxaIva).isZero()) ? b.TaxaIva : Money();
        // The band's discounts in the prices' terms: what separates its gross from its base
        // (and from its VAT, where the prices included it).
        const Money dtoPreus = b.Suma - b.Base - (b.IvaTret ? b.Iva : Money());
        if (dtoPreus.isZero() || (!dtoBandes && pp.isZero())) {
            b.Brut = b.Base;
        } else {
            b.Brut = b.IvaTret ? TreuIva(t, 2, taxes, b.Suma) : b.Suma;
            const Money dtoNet = b.Brut - b.Base;
            if (dtoBandes && !pp.isZero()) {
                const Money dtoPPPreus = dtoPreus - Pct(b.Suma, dto);
                b.DtoPP = b.IvaTret ? TreuIva(t, 2, taxes, dtoPPPreus) : dtoPPPreus;
                b.DtoGeneral = dtoNet - b.DtoPP;
            } else if (dtoBandes) {
                b.DtoGeneral = dtoNet;
            } else {
                b.DtoPP = dtoNet;
            }
        }
        bandes << b;
    }

    // The lines' amounts net of VAT: a line of a band whose VAT was taken off states its price
    // without it. Its discounts: its own, and on price level 5 the general one.
    for (qsizetype i = 0; i < d.Linies.size(); ++i) {
        tImportsLinia& x = imports[size_t(i)];
        const tBanda* b = BandaDeTipus(x.Tipus);
        if (b != nullptr ? b->IvaTret : d.PreusAmbIva)
            x.Preu = TreuIva(x.Tipus, 4, taxes, x.Preu);
        x.Cost = ArrodoneixA2Decimals(Producte(x.Quantitat, x.Preu, 1));
        const Money net = CalculaImportLinia(0, x.Quantitat, x.Preu, Enter(x.Descompte), Money());
        x.Brut = CalculaImportLinia(tarifa, x.Quantitat, x.Preu, Enter(x.Descompte), M(d.Linies[i], "L_DTO_GEN"));
        x.DtoLinia = x.Cost - net;
        x.DtoGeneral = net - x.Brut;
    }

    // Each band's lines add up to its gross: the largest line takes what is left.
    for (const tBanda& b : bandes) {
        if (!b.Declarada())
            continue;
        Money s;
        tImportsLinia* major = nullptr;
        for (tImportsLinia& x : imports) {
            if (!x.Linia || !x.AlPeu || x.Tipus != b.Tipus)
                continue;
            s += x.Brut;
            if (!x.Quantitat.isZero() && (major == nullptr || std::abs(x.Brut.units()) > std::abs(major->Brut.units())))
                major = &x;
        }
        const Money resta = b.Brut - s;
        if (resta.isZero() || major == nullptr)
            continue;
        major->Brut += resta;
        major->Cost += resta;
        major->PreuText = Quocient6Dec(major->Cost, major->Quantitat);
    }
}

void tGenerador::Linies(tInvoiceType& f)
{
    f.Items->Del_InvoiceLine();
    refNR.clear(), refNA.clear(), refNP.clear(), refNX.clear();
    dataNR = dataNA = dataNP = dataNX = QDate();
    const QDate dataFactura = D(d.Factura, "F_FECH_FAC");
    int seq = 0;
    for (qsizetype i = 0; i < d.Linies.size(); ++i) {
        const QVariantMap& r = d.Linies[i];
        if (E(r, "L_NUM_ALB") != 0)
            doc.fIncorporarNumAlbaraiData = true;
        const QString desc = T(r, "L_DESCRIP");
        const QString p = Prefix(desc, 3);
        if (p == u"NP:") {
            doc.fIncorporarNumComandaiData = true;
            LlegeixReferenciaData(desc, dataFactura, refNP, dataNP);
        } else if (p == u"NX:") {
            doc.fIncorporarNumExpedientiData = true;
            LlegeixReferenciaData(desc, dataFactura, refNX, dataNX);
        } else if (p == u"NR:") {
            doc.fIncorporarNumReferenciaiData = true;
            LlegeixReferenciaData(desc, dataFactura, refNR, dataNR);
        } else if (p == u"NA:") {
            doc.fIncorporarCodiAssignacioiDataiNumeroLinia = true;
            LlegeixReferenciaData(desc, dataFactura, refNA, dataNA);
            seq = 0;
        } else if (imports[size_t(i)].Linia) {
            OmpleLinia(*f.Items->Add_InvoiceLine(), r, imports[size_t(i)], seq);
        }
    }
}

void tGenerador::OmpleLinia(tInvoiceLineType& l, const QVariantMap& r, const tImportsLinia& x, int& seq)
{
    auto ref = [](tFENode* n, const QString& t) {
        if (n != nullptr)
            n->Text = TextMax20(t);
    };
    auto data = [](tFENode* n, const QDate& x) {
        if (n != nullptr)
            n->Text = DataFacturaE(x);
    };
    ref(l.IssuerTransactionReference, refNR);
    data(l.IssuerTransactionDate, dataNR);
    ref(l.ReceiverContractReference, refNA);
    data(l.ReceiverContractDate, dataNA);
    ref(l.ReceiverTransactionReference, refNP);
    data(l.ReceiverTransactionDate, dataNP);
    ref(l.FileReference, refNX);
    data(l.FileDate, dataNX);
    if (l.SequenceNumber != nullptr)
        l.SequenceNumber->Text = ImportAText3Dec(Enter(++seq));
    if (l.DeliveryNotesReferences) {
        tDeliveryNoteType& a = *l.DeliveryNotesReferences->Llista.front();
        a.DeliveryNoteNumber->Text = TextMax30Min3(T(r, "L_NUM_ALB")).trimmed().left(30);
        const QDate dataAlb = D(r, "L_FECH_DOC");
        if (dataAlb.isValid())
            a.DeliveryNoteDate->Text = DataFacturaE(dataAlb);
        else
            tFENode::EsborraNode(a.DeliveryNoteDate);
    }
    // The print run's line table keeps descriptions blank-padded to the column's width.
    QString desc = T(r, "L_DESCRIP");
    while (!desc.isEmpty() && desc.back().isSpace())
        desc.chop(1);
    l.ItemDescription->Text = desc.trimmed().isEmpty() ? L(" ") : TextMax2500(desc);
    l.Quantity->Text = ImportAText3Dec(x.Quantitat);
    l.UnitPriceWithoutTax->Text = x.PreuText.isEmpty() ? ImportAText6Dec(x.Preu) : x.PreuText;
    l.TotalCost->Text = ImportAText6Dec(x.Cost);
    // The line's discounts: its own, and on price level 5 the general one, each with its rate;
    // the cost less them is the gross amount.
    if (x.Descompte != 0 || !x.DtoGeneral.isZero()) {
        l.DiscountsAndRebates->Del_Discount();
        if (x.Descompte != 0) {
            tDiscountType& y = *l.DiscountsAndRebates->Add_Discount();
            y.DiscountReason->Text = TextMax2500(L("Descuento de línea"));
            y.DiscountRate->Text = ImportAText4Dec(Enter(x.Descompte));
            y.DiscountAmount->Text = ImportAText6Dec(x.DtoLinia);
        }
        if (!x.DtoGeneral.isZero()) {
            const Money taxa = M(r, "L_DTO_GEN");
            tDiscountType& y = *l.DiscountsAndRebates->Add_Discount();
            y.DiscountReason->Text = TextMax2500(L("Descuento General"));
            y.DiscountRate->Text = ImportAText4Dec(taxa != Money::fromUnits(999000) ? taxa : Enter(100));
            y.DiscountAmount->Text = ImportAText6Dec(x.DtoGeneral);
        }
    } else {
        l.DiscountsAndRebates->Esborra();
    }
    l.GrossAmount->Text = ImportAText6Dec(x.Brut);

    // The line's tax: the rate its band is taxed at (a type without a band: the type's rate for a
    // liable customer, else 0); its surcharge for class R.
    const QString classe = Tt(d.Client, "C_CL_IVA");
    const tBanda* b = BandaDeTipus(x.Tipus);
    const Money taxa = b != nullptr ? b->Taxa
                       : EsClasseSubjecta(classe) && x.Tipus >= 1 && x.Tipus <= 3 ? DonaIvaDeTaula(x.Tipus, taxes)
                                                                                   : Money();
    l.TaxesOutputs->Del_Tax();
    tTaxOutputType* t = l.TaxesOutputs->Add_Tax();
    t->TaxTypeCode->Text = TaxTypeCodeToStr(0);
    t->TaxRate->Text = ImportAText2Dec(taxa);
    t->TaxableBase->TotalAmount->Text = ImportAText2Dec(x.Brut);
    t->TaxAmount->TotalAmount->Text = ImportAText2Dec(Pct(x.Brut, taxa));
    if (classe == u"R" && !taxa.isZero()) {
        const Money re = DonaRecarrecDeTaula(x.Tipus, taxes);
        t->AfegeixRecarrec(ImportAText2Dec(re), ImportAText2Dec(Pct(x.Brut, re)));
    }
    const Money tIrpf = M(d.Factura, "F_T_IRPF");
    if (!tIrpf.isZero()) {
        tTaxType& w = *l.TaxesWithheld->Llista.front();
        w.TaxTypeCode->Text = TaxTypeCodeToStr(3);
        w.TaxRate->Text = ImportAText2Dec(tIrpf);
        const bool amb = x.Tipus != 0 && x.Tipus != 3;
        w.TaxableBase->TotalAmount->Text = ImportAText2Dec(amb ? x.Brut : Money());
        w.TaxAmount->TotalAmount->Text = ImportAText2Dec(amb ? Pct(x.Brut, tIrpf) : Money());
    } else {
        l.TaxesWithheld->Esborra();
    }
}

void tGenerador::OmpleCompte(tAccountType& c, const QString& iban, const QString& bicPropi)
{
    const QString banc = DonaEntitatDeIBAN(iban);
    c.IBAN->Text = TextMax34Min5(iban);
    c.BankCode->Text = TextMax60(banc);
    c.BranchCode->Text = TextMax60(DonaCompteDeIBAN(iban).mid(4, 4));
    const QString bic = !bicPropi.trimmed().isEmpty() ? bicPropi.trimmed() : DonaBICDeBanc(banc);
    c.BIC->Text = OmpleDreta(bic.left(11), 11, L(" "));
}

bool tGenerador::Terminis(tInvoiceType& f)
{
    const QVariantMap& fac = d.Factura;
    f.PaymentDetails->Del_Installment();
    // The invoice's receipts of its own year, in due-date order.
    QList<QVariantMap> rebuts;
    const int any = D(fac, "F_FECH_FAC").year();
    for (const QVariantMap& r : d.Rebuts)
        if (Tt(r, "R_SERIE") == Tt(fac, "F_SERIE") && E(r, "R_NUM_FAC") == E(fac, "F_NUM_FAC") &&
            D(r, "R_FECH_FAC").year() == any)
            rebuts << r;
    std::stable_sort(rebuts.begin(), rebuts.end(),
                     [](const QVariantMap& a, const QVariantMap& b) { return D(a, "R_VEN_REC") < D(b, "R_VEN_REC"); });
    const QString codi = Tt(d.Client, "COBRO");
    for (const QVariantMap& r : rebuts) {
        tInstallmentType& t = *f.PaymentDetails->Add_Installment();
        t.InstallmentDueDate->Text = DataFacturaE(D(r, "R_VEN_REC"));
        t.InstallmentAmount->Text = ImportAText2Dec(M(r, "R_IMP_REC"));
        if (codi == u"04")
            OmpleCompte(*t.AccountToBeCredited, Tt(d.Empresa, "IBAN"), T(d.Empresa, "BIC"));
        else
            t.AccountToBeCredited->Esborra();
        if (codi == u"01" || (codi.isEmpty() && T(r, "R_REM_BCO").left(2) == u"00")) {
            t.PaymentMeans->Text = PaymentMeansToStr(0);
            t.AccountToBeDebited->Esborra();
        } else {
            t.PaymentMeans->Text = codi.isEmpty() ? PaymentMeansToStr(1) : codi;
            OmpleCompte(*t.AccountToBeDebited, Tt(r, "R_IBAN_BCO"), QString());
        }
    }
    if (f.PaymentDetails->Count() == 0)
        f.PaymentDetails->Esborra();
    return true;
}

}  // namespace

tPersonTypeCode TipusPersonaDeNIF(const QString& parNIF)
{
    // NIEs (X, Y, Z) and NIFs of people begin with a digit; legal entities with another letter.
    auto persona = [](QChar c) { return c.isDigit() || c == u'X' || c == u'Y' || c == u'Z'; };
    auto majuscula = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const QString n = parNIF.trimmed();
    if (n.isEmpty())
        return ptcJuridica;
    if (persona(n[0]))
        return ptcFisica;
    // With the Spanish prefix, the same rule on what follows it.
    if (n.size() >= 3 && n.startsWith(u"ES") && majuscula(n[0]) && majuscula(n[1]) && persona(n[2]))
        return ptcFisica;
    return ptcJuridica;
}

void SeparaNomFacturaE(const QString& parNom, bool parEspanya, QString& parNomPila, QString& parCognom1,
                       QString& parCognom2)
{
    parNomPila = parNom;
    parCognom1.clear();
    parCognom2.clear();
    QString nom, cognoms;
    const qsizetype coma = parNom.indexOf(u',');
    if (coma >= 0) {
        nom = parNom.mid(coma + 1, 100).trimmed();
        cognoms = parNom.left(coma).trimmed();
    } else {
        const QString t = parNom.trimmed();
        const qsizetype blanc = t.indexOf(u' ');
        if (blanc >= 0) {
            nom = t.left(blanc).trimmed();
            cognoms = t.mid(blanc + 1, 100).trimmed();
        } else {
            nom = t;
        }
    }
    if (!nom.isEmpty())
        parNomPila = nom;
    if (!cognoms.isEmpty()) {
        parCognom1 = cognoms;
        const qsizetype blanc = cognoms.indexOf(u' ');
        if (parEspanya && blanc >= 0) {
            parCognom1 = cognoms.left(blanc).trimmed();
            parCognom2 = cognoms.mid(blanc + 1).trimmed();
        }
    }
}

Money ImportNetLiniaFacturaE(int parTarifa, int parDescompteGeneral, int parDescompteLinia, Money parImport)
{
    const int dto = AjustaDescompte(parDescompteLinia);
    if (dto == 100)
        return Money();
    const Money cent = Money::fromInteger(100);
    Money r = PercentatgeArrodonit(parImport, cent - Money::fromInteger(dto), 2);
    if (parTarifa == 5)
        r = PercentatgeArrodonit(r, cent - Money::fromInteger(parDescompteGeneral), 2);
    return r;
}

void LlegeixReferenciaData(const QString& parText, const QDate& parDataFactura, QString& parReferencia, QDate& parData)
{
    const QString t = parText.mid(3);
    const qsizetype blanc = t.indexOf(u' ');
    parReferencia = blanc < 0 ? t : t.left(blanc);
    const QString data = blanc < 0 ? QString() : t.mid(blanc + 1, 8);
    parData = parDataFactura;
    if (data.size() == 8) {
        const QDate x = QDate::fromString(data, QStringLiteral("dd/MM/yy"));
        if (x.isValid())
            parData = x.year() < 1950 ? x.addYears(100) : x;
    }
}

bool OmpleDocumentFacturaE(tFacturaE& parDoc, const tFacturaEDades& parDades, QString& parError)
{
    tGenerador g(parDoc, parDades);
    try {
        return g.Executa(parError);
    } catch (const std::exception& e) {
        parError = QString::fromUtf8(e.what());
        return false;
    }
}

QByteArray GeneraXMLFacturaE(const tFacturaEDades& parDades, QString& parError)
{
    tFacturaE doc(QStringLiteral("3.2"));
    if (!OmpleDocumentFacturaE(doc, parDades, parError))
        return {};
    return doc.XML();
}
