// Sales invoices typed through the document lines and stored through the document save, on the
// price levels without VAT (1), with VAT (2) and with the general discount inside the lines (5),
// for customers of every VAT class, with no discount, a general one, a prompt-payment one and
// both, with and without withholding, with an exempt article, a negative line, a credit note and
// everyday restaurant bills among them; each is written as Facturae through the print run, on
// embedded Firebird and MariaDB. Every file validates against the official schema, adds up by the
// format's own arithmetic (our reader recomputes every sum) and states the bases, rates, taxes,
// withholding and total of the invoice's stored footer; for some, those of its printed PDF too.
// Invoices whose taxes and discounts lie on half cents are also read back from the VAT book and
// the accounting transfer's entries.
#include "ComprovacioFormats.h"
#include "DocumentProva.h"
#include "EmpresaImpressio.h"
#include "FacturaeComuns.h"
#include "KD.Informes.Fiscalitat.KDDVIV_B.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.Gravar.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "PlanificadorCups.h"
#include "Z72.Controls.Idioma.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using facturaeprova::ErrorsEsquema;
using facturaeprova::LlegeixFacturae;
using facturaeprova::tImpostFacturae;
using facturaeprova::tLecturaFacturae;
using facturaeprova::XPath;
using namespace kdvecl;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
Money Mo(const char* s) { return TextAMonedaAmbPunt(U(s)); }

// An invoice as the document window holds it: the shown price and the stored one are two
// columns, as in the window.
class DocumentFactura : public DocumentProva {
public:
    DocumentFactura()
        : DocumentProva({{kdcCodi, "L_CODIGO"}, {kdcDescripcio, "L_DESCRIP"}, {kdcTipusIva, "L_TIPO_IVA"}, {kdcDto, "L_DTO"},
                         {kdcQuantitat, "L_CANTIDAD"}, {kdcPreu, "L_P_UNIT"}, {kdcImport, ""}, {kdcComissio, "L_IMP_COM"},
                         {kdcBenefici, "L_IMP_BEN"}, {kdcPreuAmbDescompte, ""}, {kdcPreuGuardat, "L_P_UNIT"}})
    {
    }
};

// A line as the user types it: article, quantity and, where given, its discount.
struct Linia {
    const char* Codi;
    const char* Quantitat;
    const char* Dto = nullptr;
};

// A percentage as a case gives it: a whole number, or a text with its decimals ("1.4").
struct Percentatge {
    Percentatge(int n) : Valor(Money::fromInteger(n)) {}
    Percentatge(const char* text) : Valor(Mo(text)) {}
    Money Valor;
};

struct Cas {
    QString Nom;
    int Nivell;
    QString Classe;
    Percentatge DtoGeneral, DtoProntoPago;
    bool Retencio;
    std::vector<Linia> Linies;
    bool Pdf = false;  // the printed invoice is compared too
    QString Serie = QStringLiteral("A");
    Percentatge TaxaRetencio = 15;
};

// A rate as the printed invoice shows it: "21", "5,2".
QString TaxaImpresa(Money taxa)
{
    QString t = QString::number(taxa.toDouble(), 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}
// An amount as the printed invoice shows it: "1.461,07", "-0,11".
QString ImportImpres(Money m)
{
    const qint64 centims = ArrodoneixA2Decimals(m).units() / 100;
    const qint64 absolut = centims < 0 ? -centims : centims;
    QString enters = QString::number(absolut / 100);
    for (qsizetype i = enters.size() - 3; i > 0; i -= 3)
        enters.insert(i, u'.');
    return (centims < 0 ? QStringLiteral("-") : QString()) + enters + u',' +
           QString::number(absolut % 100).rightJustified(2, u'0');
}

class FacturaeSumes : public EmpresaImpressio {
protected:
    void SetUp() override
    {
        EmpresaImpressio::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        Executa("UPDATE KDINI SET I_EMPRESA='CASA PEPE RESTAURANTE SL', I_NIF='B12345678', I_NIF_IMP='B12345678', "
                "I_DOMICIL='CALLE MAYOR 1', I_DOM_IMP='CALLE MAYOR 1', I_LOCALID='46001 VALENCIA', I_DEC_MON=2, "
                "I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', "
                "I_IVA_INC2='S', I_IVA_INC3='N', I_FACT_TIC='', I_DEP_EMB='', I_DEP_TRA='', I_DEP_SUP='', "
                "I_PRECLI='N', I_NPRECLI=0, I_MULTIALM='N', I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N', "
                "I_PREC_ESP='N', I_N_ALBAR=0");
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NOM_FIS,C_DOMICIL,C_LOCALID,C_NIF,C_TARIFA,C_CL_IVA,C_RIESGO,"
                "C_IMPAGADO,C_COPIAS,C_SIS_FACT,C_CODPAIS,C_RET_IRPF,C_NUM_VEN,C_FOR_PAGO,C_CRED_CON,C_DTO_GRAL) "
                "VALUES (7,'EVENTOS DEL TURIA SL','EVENTOS DEL TURIA SL','PASEO DEL PRADO 3','28014 MADRID',"
                "'B87654321','1','G',0,0,0,0,'E',0,0,'0000000',0,0)");
        // The restaurant's articles.
        Articles({{"REFRESCO", "REFRESCO DE NARANJA", 1, "1.82", "2.20"},
                  {"VINO", "VINO TINTO CRIANZA", 1, "12.40", "15.00"},
                  {"TABLA", "TABLA DE QUESOS", 1, "10", "12.10"},
                  {"MENU", "MENU DEL DIA", 2, "12.73", "14.00"},
                  {"CAFE", "CAFE CON LECHE", 2, "1.18", "1.30"},
                  {"ARROZ", "ARROZ A BANDA", 2, "15.45", "17.00"},
                  {"BANQUETE", "BANQUETE DE BODAS", 2, "100", "100"},
                  {"SELLO", "SELLO DE CORREOS", 0, "5", "5"}});
        b = std::make_unique<tKDVECL_B>(context);
        b->ObraTaules();
        g = std::make_unique<tKDGravaDocument>(context, *b);
    }
    void TearDown() override
    {
        g.reset();
        b.reset();
        ResetLocalSeparators();
        EmpresaImpressio::TearDown();
    }

    // Articles of price level 1 without VAT and level 2 with it (level 5 takes level 2 without VAT).
    struct Article {
        const char *Codi, *Descripcio;
        int Tipus;
        const char *Preu1, *Preu2;
    };
    void Articles(std::initializer_list<Article> articles)
    {
        for (const Article& a : articles)
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_SECCION,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,"
                    "A_P_VENTA3,A_UBICACIO,A_EXISTEN) VALUES (:c,:d,:t,0,0,:p1,:p2,0,'00000',1000)",
                    {{"c", U(a.Codi)}, {"d", U(a.Descripcio)}, {"t", a.Tipus}, {"p1", QVariant::fromValue(Mo(a.Preu1))},
                     {"p2", QVariant::fromValue(Mo(a.Preu2))}});
    }

    // The invoice typed line by line, its footer worked out and the document saved, as the window
    // does; false with the reason.
    bool GravaFactura(int numero, const Cas& c, QString& error)
    {
        Executa("UPDATE KDCLI SET C_TARIFA=:t, C_CL_IVA=:c, C_RET_IRPF=:r WHERE C_NUMERO=7",
                {{"t", QString::number(c.Nivell)}, {"c", c.Classe},
                 {"r", QVariant::fromValue(c.Retencio ? c.TaxaRetencio.Valor : Money())}});
        DocumentFactura d;
        tKDMotorLinies m(context, d);
        m.Doc.Costat = eVenda;
        m.Doc.Tipus = eFactura;
        m.Doc.Serie = c.Serie;
        m.Doc.NumeroPart = 7;
        m.Doc.Data = QDate(2026, 3, 10);
        m.Doc.Dto = c.DtoGeneral.Valor;
        m.Doc.PPago = c.DtoProntoPago.Valor;
        b->SincronitzaCLI_PCL_VEN_PRO(7, eVenda, QString(), m.Doc.Participant);
        OmpleTaulaIvas(&context, m.Doc.Ivas);
        m.Doc.Ivas[tpIRPF] = c.Retencio ? c.TaxaRetencio.Valor : Money();
        QStringList avisos;
        m.OnAvisa = [&](int text, const QStringList&) { avisos << QString::number(text); };
        m.OnConfirma = [](int) { return true; };
        m.OnError = [&](const QString& e) { avisos << e; };
        for (const Linia& l : c.Linies) {
            const int f = d.Files();
            d.InsereixFila(f);
            QString codi = U(l.Codi), quantitat = U(l.Quantitat);
            if (!m.MatriuFesValida(kdcCodi, f, codi, true, false)) {
                error = U("código ") + codi;
                return false;
            }
            d.PosaCella(kdcCodi, f, codi);
            if (!m.MatriuFesValida(kdcQuantitat, f, quantitat, true, false)) {
                error = U("cantidad ") + quantitat;
                return false;
            }
            d.PosaCella(kdcQuantitat, f, quantitat);
            int fila = f;
            m.ReixaExecutaAutoIncrementa(kdcPreu, fila);
            if (l.Dto != nullptr) {
                QString dto = U(l.Dto);
                if (!m.MatriuFesValida(kdcDto, fila, dto, true, false)) {
                    error = U("descuento ") + dto;
                    return false;
                }
            }
            m.ValidaLinia(fila);
        }
        m.PeuCalculaTotals(true);
        tKDDocumentGravar doc;
        doc.Costat = eVenda;
        doc.Tipus = eFactura;
        doc.Canal = U("C3");
        doc.Serie = c.Serie;
        doc.Numero = numero;
        doc.Part = 7;
        doc.Data = m.Doc.Data;
        doc.DataFCO = doc.Data;
        doc.ForPago = U("0000000");
        doc.Dto = m.Doc.Dto;
        doc.PPago = m.Doc.PPago;
        doc.DadesEmp = {U("EVENTOS DEL TURIA SL"), U("PASEO DEL PRADO 3"), U("28014 MADRID"), U("B87654321")};
        doc.Acumulats = m.Acumulats;
        doc.NIvas = m.Doc.Ivas;
        doc.Participant = m.Doc.Participant;
        doc.Usuari = U("X");
        d.Valors = {{U("L_CANAL"), U("C3")},
                    {U("SERIE"), c.Serie},
                    {U("L_NUM_DOC"), QString::number(numero)},
                    {U("CLI_PCL_PRO"), U("7")},
                    {U("L_FECH_DOC"), U("10/03/2026")},
                    {U("L_DTO_GEN"), MonedaAText(c.DtoGeneral.Valor)},
                    {U("L_DTO_PP"), MonedaAText(c.DtoProntoPago.Valor)},
                    {U("L_FOR_PAGO"), U("0000000")}};
        const tKDResultatGravar r = g->Grava(doc, d, d, d);
        if (!r.Gravat) {
            error = NomPasGravar(r.Pas) + U(": ") + r.Error;
            return false;
        }
        error = avisos.join(u',');
        return avisos.isEmpty();
    }
    bool Imprimeix(int numero, const QString& fitxer, tLLTipusDestiImpressio tipus, const QString& serie = U("A"))
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("canal"), U("C3"));
        o.fPosaValorOpcio(U("serie"), serie);
        o.fPosaValorOpcio(U("numerodocumento"), numero);
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
        o.fPosaValorOpcio(U("{TipoExportacion}"), int(tipus));
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        return ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    }
    // The stored footer of invoice parNumero, by upper-case column.
    QMap<QString, Money> Peu(const QString& serie, int numero)
    {
        QMap<QString, Money> r;
        dal::Query q(Empresa(), U("SELECT * FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:s AND F_NUM_FAC=:n"));
        q.SetParam(U("s"), serie);
        q.SetParam(U("n"), numero);
        EXPECT_TRUE(q.Open() && !q.Eof()) << numero;
        if (!q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                if (q.FieldName(i).toUpper().startsWith(U("F_")) && !q.IsNull(i))
                    r.insert(q.FieldName(i).toUpper(), VariantAMoneda(q.Value(i)));
        return r;
    }

    // Saves invoice parNumero and writes its Facturae file; the file adds up and states the
    // stored footer: one tax per band of the header, in its order, with its base, its VAT and
    // surcharge, its rate when it was charged VAT; the withholding; the total. Returns what the
    // file states (read into parLectura).
    void GravaIComprova(int numero, const Cas& c, tLecturaFacturae& parLectura, QString& parFitxer)
    {
        QString error;
        ASSERT_TRUE(GravaFactura(numero, c, error)) << error.toStdString();
        parFitxer = dir.filePath(QStringLiteral("factura %1.xml").arg(numero));
        ASSERT_TRUE(Imprimeix(numero, parFitxer, tLLTDIExportFacturae32, c.Serie));
        QFile f(parFitxer);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << parFitxer.toStdString();
        const QByteArray xml = f.readAll();
        parLectura = LlegeixFacturae(xml);
        const tLecturaFacturae& l = parLectura;
        EXPECT_TRUE(l.Errors.isEmpty()) << l.Errors.join(u'\n').toStdString() << "\n" << xml.toStdString();
        EXPECT_EQ(l.Linies, int(c.Linies.size()));
        // Each line at the price it was stored with (without VAT where the prices included it),
        // give or take the cents the band's rounding puts on one line.
        {
            dal::Query q(Empresa(), U("SELECT L_CANTIDAD, L_P_UNIT FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE=:s AND "
                                      "L_NUM_DOC=:n ORDER BY L_LINEA"));
            q.SetParam(U("s"), c.Serie);
            q.SetParam(U("n"), numero);
            ASSERT_TRUE(q.Open());
            for (int i = 0; !q.Eof() && i < l.PreusLinies.size(); q.Next(), ++i) {
                const Money quantitat = VariantAMoneda(q.Value(0)), preu = VariantAMoneda(q.Value(1));
                EXPECT_EQ(l.QuantitatsLinies[i], quantitat) << i;
                EXPECT_LE(std::abs(MultiplicaMoneda(quantitat, l.PreusLinies[i] - preu).units()), Mo("0.02").units())
                    << i << ": " << MonedaATextAmbPunt(l.PreusLinies[i]).toStdString() << " y "
                    << MonedaATextAmbPunt(preu).toStdString();
            }
        }
        const QMap<QString, Money> peu = Peu(c.Serie, numero);
        auto F = [&](const QString& camp, int) { return peu.value(camp); };
        Money bases, impostos;
        QList<int> bandes;
        for (int i = 1; i <= 3; ++i) {
            const QString k = QString::number(i);
            if (!F(U("F_B_IMPO") + k, numero).isZero() || !F(U("F_IMP_IVA") + k, numero).isZero())
                bandes << i;
            bases += F(U("F_B_IMPO") + k, numero);
            impostos += F(U("F_IMP_IVA") + k, numero);
        }
        ASSERT_EQ(l.Impostos.size(), bandes.size()) << xml.toStdString();
        for (int i = 0; i < bandes.size(); ++i) {
            SCOPED_TRACE(i);
            const QString k = QString::number(bandes[i]);
            const tImpostFacturae& t = l.Impostos[i];
            EXPECT_EQ(t.Base, F(U("F_B_IMPO") + k, numero));
            EXPECT_EQ(t.Quota + t.Recarrec, F(U("F_IMP_IVA") + k, numero));
            if (!t.Quota.isZero()) {
                EXPECT_EQ(t.Taxa, F(U("F_T_IVA") + k, numero));
            }
            EXPECT_EQ(t.AmbRecarrec, c.Classe == u"R");
            if (t.AmbRecarrec && !t.Recarrec.isZero()) {
                EXPECT_EQ(t.TaxaRecarrec, F(U("F_T_RE") + k, numero));
            }
        }
        EXPECT_EQ(l.AbansImpostos, bases);
        EXPECT_EQ(l.TotalImpostos, impostos);
        EXPECT_EQ(l.TotalRetinguts, F(U("F_RET_IRPF"), numero));
        ASSERT_EQ(l.Retinguts.size(), c.Retencio ? 1 : 0);
        if (c.Retencio) {
            EXPECT_EQ(l.Retinguts.front().Taxa, F(U("F_T_IRPF"), numero));
        }
        EXPECT_EQ(l.Total, F(U("F_TOTAL"), numero));
    }

    // The printed invoice shows the file's bands (base, rate, VAT, and the surcharge, which a
    // withholding prints beside the VAT), the withholding and the total.
    void ComprovaPdf(int numero, const Cas& c, const tLecturaFacturae& l)
    {
        const QString pdf = dir.filePath(QStringLiteral("factura %1.pdf").arg(numero));
        ASSERT_TRUE(Imprimeix(numero, pdf, tLLTDIExportPDF, c.Serie));
        const QString text = PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), pdf, U("-")});
        const QString pla = text.simplified();
        for (const tImpostFacturae& t : l.Impostos) {
            QString fila;
            if (t.Taxa.isZero())
                fila = ImportImpres(t.Base) + u' ' + ImportImpres(t.Quota);
            else if (t.AmbRecarrec && c.Retencio)
                fila = QStringLiteral("%1 %2+%3% %4")
                           .arg(ImportImpres(t.Base), TaxaImpresa(t.Taxa), TaxaImpresa(t.TaxaRecarrec),
                                ImportImpres(t.Quota + t.Recarrec));
            else
                fila = QStringLiteral("%1 %2% %3").arg(ImportImpres(t.Base), TaxaImpresa(t.Taxa), ImportImpres(t.Quota));
            if (t.AmbRecarrec && !c.Retencio)
                fila += QStringLiteral(" %1% %2").arg(TaxaImpresa(t.TaxaRecarrec), ImportImpres(t.Recarrec));
            EXPECT_TRUE(pla.contains(fila)) << fila.toStdString() << "\n" << text.toStdString();
        }
        if (!l.TotalRetinguts.isZero()) {
            EXPECT_TRUE(pla.contains(TaxaImpresa(c.TaxaRetencio.Valor) + QStringLiteral("% ") + ImportImpres(l.TotalRetinguts)))
                << text.toStdString();
        }
        EXPECT_TRUE(pla.contains(U("TOTAL ") + ImportImpres(l.Total))) << text.toStdString();
        EXPECT_TRUE(pla.contains(U("EVENTOS DEL TURIA SL"))) << text.toStdString();
    }

    static QString Nom(const QString& que, int nivell, const QString& classe, int dg, int pp, bool retencio)
    {
        return QStringLiteral("%1, nivel %2, clase %3, dto %4, pp %5%6")
            .arg(que)
            .arg(nivell)
            .arg(classe)
            .arg(dg)
            .arg(pp)
            .arg(retencio ? U(", retención") : QString());
    }
    // Each invoice saved, written, read and checked; their PDFs where asked; every file through
    // the schema in one run.
    void Comprova(const std::vector<Cas>& casos)
    {
        QStringList fitxers;
        int numero = 0;
        for (const Cas& c : casos) {
            SCOPED_TRACE(c.Nom.toStdString());
            tLecturaFacturae l;
            QString fitxer;
            ASSERT_NO_FATAL_FAILURE(GravaIComprova(++numero, c, l, fitxer));
            fitxers << fitxer;
            if (c.Pdf)
                ComprovaPdf(numero, c, l);
        }
        EXPECT_EQ(ErrorsEsquema(fitxers), QString());
    }

    std::unique_ptr<tKDVECL_B> b;
    std::unique_ptr<tKDGravaDocument> g;
    QTemporaryDir dir;
};

// Every price level, class, discount and withholding: a drink at 21 % and two dishes at 10 %.
TEST_P(FacturaeSumes, EveryLevelClassDiscountAndWithholdingAddsUpAndStatesTheFooter)
{
    std::vector<Cas> casos;
    const std::vector<Linia> linies = {{"REFRESCO", "3"}, {"MENU", "2"}, {"CAFE", "3"}};
    const std::pair<int, int> descomptes[] = {{0, 0}, {5, 0}, {0, 2}, {5, 2}};
    int n = 0;
    for (int nivell : {1, 2, 5})
        for (const char* classe : {"D", "G", "O", "R", "A", "E"})
            for (const auto& [dg, pp] : descomptes)
                for (bool retencio : {false, true})
                    casos.push_back({Nom(U("tabla"), nivell, U(classe), dg, pp, retencio), nivell, U(classe), dg, pp,
                                     retencio, linies, ++n % 23 == 1});
    Comprova(casos);
}

// An exempt article beside taxed ones, a dish given back (a negative line), a credit note, and
// everyday restaurant bills on price level 2: two to four lines at 10 % and 21 %, at most one
// discount.
TEST_P(FacturaeSumes, ExemptArticlesNegativeLinesAndEverydayBillsAddUpAndStateTheFooter)
{
    std::vector<Cas> casos;
    int n = 0;
    for (int nivell : {1, 2, 5}) {
        for (const char* classe : {"O", "A", "R"}) {
            const int dg = ++n % 2 == 0 ? 5 : 0, pp = n % 2 == 0 ? 2 : 0;
            casos.push_back({Nom(U("exento"), nivell, U(classe), dg, pp, false), nivell, U(classe), dg, pp, false,
                             {{"TABLA", "1"}, {"SELLO", "1"}, {"MENU", "3"}}, classe == QLatin1String("A")});
            const bool retencio = n % 3 == 0;
            casos.push_back({Nom(U("devolución"), nivell, U(classe), 5, 0, retencio), nivell, U(classe), 5, 0, retencio,
                             {{"MENU", "4"}, {"VINO", "1"}, {"CAFE", "-2"}}, nivell == 2});
        }
        casos.push_back({Nom(U("abono"), nivell, U("O"), 5, 2, false), nivell, U("O"), 5, 2, false,
                         {{"MENU", "-2"}, {"REFRESCO", "-3"}}, nivell == 5});
    }
    const char* carta[] = {"MENU", "VINO", "CAFE", "REFRESCO", "ARROZ", "TABLA"};
    const char* quantitats[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12", "15"};
    const std::pair<int, int> unDescompte[] = {{0, 0}, {0, 0}, {10, 0}, {0, 2}, {5, 0}};
    for (int i = 0; i < 20; ++i) {
        std::vector<Linia> l;
        for (int k = 0; k < 2 + i % 3; ++k)
            l.push_back({carta[(i * 5 + k * 7) % 6], quantitats[(i * 7 + k * 5 + i * k) % 12]});
        const auto [dg, pp] = unDescompte[i % 5];
        const QString classe = i % 7 == 3 ? U("R") : i % 7 == 5 ? U("A") : U("O");
        casos.push_back({Nom(QStringLiteral("cuenta %1").arg(i + 1), 2, classe, dg, pp, false), 2, classe, dg, pp, false,
                         l, i % 10 == 4});
    }
    Comprova(casos);
}

// The invoices users met: each file adds up and states what the invoice and its PDF state.
TEST_P(FacturaeSumes, TheInvoicesUsersMetAddUpAndAgreeWithTheirPdf)
{
    struct Esperat {
        const char* Expressio;
        const char* Valor;
    };
    const struct {
        Cas Factura;
        std::vector<Esperat> Valors;
    } casos[] = {
        // Level 2: 3 × 2.20 with VAT at 21 %: base 6.60 / 1.21 = 5.45, VAT 1.14, and the base takes
        // the cent that makes 6.60; the line's price carries it.
        {{U("3 x 2,20 con IVA"), 2, U("O"), 0, 0, false, {{"REFRESCO", "3"}}},
         {{"string(//InvoiceTotals/TotalGrossAmount)", "5.46"},
          {"string(//InvoiceTotals/TotalGrossAmountBeforeTaxes)", "5.46"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxableBase/TotalAmount)", "5.46"},
          {"string(//Invoice/TaxesOutputs/Tax/TaxAmount/TotalAmount)", "1.14"},
          {"string(//InvoiceLine/UnitPriceWithoutTax)", "1.820000"},
          {"string(//InvoiceLine/TotalCost)", "5.460000"},
          {"string(//InvoiceTotals/InvoiceTotal)", "6.60"}}},
        // Level 2: 100.00 at 10 % less 5 % and 2 %: 93.10 with VAT, base 84.64; without VAT the
        // gross is 90.91, the prompt payment 1.90 / 1.10 = 1.73 and the general discount the rest.
        {{U("100 con IVA, 5 % y 2 %"), 2, U("O"), 5, 2, false, {{"BANQUETE", "1"}}},
         {{"string(//InvoiceTotals/TotalGrossAmount)", "90.91"},
          {"string(//InvoiceTotals/GeneralDiscounts/Discount[1]/DiscountAmount)", "4.540000"},
          {"string(//InvoiceTotals/GeneralDiscounts/Discount[2]/DiscountAmount)", "1.730000"},
          {"string(//InvoiceTotals/TotalGeneralDiscounts)", "6.27"},
          {"string(//InvoiceTotals/TotalGrossAmountBeforeTaxes)", "84.64"},
          {"string(//InvoiceTotals/InvoiceTotal)", "93.10"}}},
        {{U("100 con IVA, 2 %"), 2, U("O"), 0, 2, false, {{"BANQUETE", "1"}}},
         {{"string(//InvoiceTotals/GeneralDiscounts/Discount/DiscountReason)", "Descuento Pronto Pago"},
          {"string(//InvoiceTotals/GeneralDiscounts/Discount/DiscountAmount)", "1.820000"},
          {"string(//InvoiceTotals/TotalGeneralDiscounts)", "1.82"},
          {"string(//InvoiceTotals/TotalGrossAmountBeforeTaxes)", "89.09"},
          {"string(//InvoiceTotals/InvoiceTotal)", "98.00"}}},
        // Class A with an exempt article: each band at its own rate.
        {{U("clase A con un artículo exento"), 1, U("A"), 0, 0, false, {{"SELLO", "1"}, {"TABLA", "1"}}},
         {{"count(//Invoice/TaxesOutputs/Tax)", "2"},
          {"string(//Invoice/TaxesOutputs/Tax[1]/TaxRate)", "21.00"},
          {"string(//Invoice/TaxesOutputs/Tax[1]/TaxAmount/TotalAmount)", "2.10"},
          {"string(//Invoice/TaxesOutputs/Tax[2]/TaxRate)", "0.00"},
          {"string(//Invoice/TaxesOutputs/Tax[2]/TaxableBase/TotalAmount)", "5.00"},
          {"string(//InvoiceTotals/TotalTaxOutputs)", "2.10"},
          {"string(//InvoiceLine[1]/TaxesOutputs/Tax/TaxRate)", "0.00"},
          {"string(//InvoiceLine[2]/TaxesOutputs/Tax/TaxRate)", "21.00"},
          {"string(//AdditionalData/InvoiceAdditionalInformation)", "exento"},
          {"string(//InvoiceTotals/InvoiceTotal)", "17.10"}}},
        // Level 5 with a general discount: each line states it.
        {{U("nivel 5 con descuento general"), 5, U("O"), 10, 0, false, {{"MENU", "2"}}},
         {{"string(//InvoiceLine/TotalCost)", "25.460000"},
          {"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountReason)", "Descuento General"},
          {"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountRate)", "10.0000"},
          {"string(//InvoiceLine/DiscountsAndRebates/Discount/DiscountAmount)", "2.550000"},
          {"string(//InvoiceLine/GrossAmount)", "22.910000"},
          {"count(//InvoiceTotals/GeneralDiscounts)", "0"},
          {"string(//InvoiceTotals/TotalGrossAmount)", "22.91"}}},
    };
    QStringList fitxers;
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Factura.Nom.toStdString());
        tLecturaFacturae l;
        QString fitxer;
        ASSERT_NO_FATAL_FAILURE(GravaIComprova(++numero, c.Factura, l, fitxer));
        fitxers << fitxer;
        for (const Esperat& e : c.Valors)
            EXPECT_EQ(XPath(fitxer, U(e.Expressio)), U(e.Valor)) << e.Expressio;
        ComprovaPdf(numero, c.Factura, l);
    }
    EXPECT_EQ(ErrorsEsquema(fitxers), QString());
}

// The series that invoices point-of-sale tickets shows its prices with VAT on every price level:
// the file states them without it, as on a level whose prices include VAT.
TEST_P(FacturaeSumes, AnInvoiceOfTheTicketSeriesStatesItsPricesWithoutVat)
{
    Executa("UPDATE KDINI SET I_FACT_TIC='I', I_SER_FACT='T', I_IVA_INC2='N'");
    context.RefrescaValorsTaulaINI();
    Executa("UPDATE KDCLI SET C_SER_FAC='T' WHERE C_NUMERO=7");
    Cas c{U("serie de tiques"), 1, U("O"), 0, 0, false, {{"REFRESCO", "3"}, {"MENU", "2"}}, true, U("T")};
    tLecturaFacturae l;
    QString fitxer;
    ASSERT_NO_FATAL_FAILURE(GravaIComprova(1, c, l, fitxer));
    ComprovaPdf(1, c, l);
    // 3 × 2.20 with VAT is 6.60: 5.45 and 1.14, the base taking the cent; the prices without VAT.
    EXPECT_EQ(XPath(fitxer, U("string(//InvoiceLine[1]/UnitPriceWithoutTax)")), U("1.820000"));
    EXPECT_EQ(XPath(fitxer, U("string(//InvoiceLine[2]/UnitPriceWithoutTax)")), U("12.727300"));
    EXPECT_EQ(XPath(fitxer, U("string(//InvoiceTotals/InvoiceTotal)")), U("34.60"));
    EXPECT_EQ(ErrorsEsquema(QStringList{fitxer}), QString());
}

// Amounts that are an amount times a percentage whose exact value lies on, or just under, a half
// cent: surcharges (1,461.07 at 1.4 % is 20.454980), VAT, a withholding, a general and a
// prompt-payment discount, a line's own discount and level 5's general one, on credit notes too.
// Each is rounded once, half away from zero, so the stored footer, the Facturae file, the printed
// invoice, the VAT book and the accounting entries state the same cents.
TEST_P(FacturaeSumes, HalfCentAmountsAgreeInTheFooterTheFileThePdfTheVatBookAndTheEntries)
{
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(U("data/lang")), U("VQ"), 1));
    Executa("UPDATE KDINI SET I_DEC_CANT=3, I_EJERCIC=2026, I_SCVENT0=70000000, I_SCVENT1=70000000, "
            "I_SCVEIVA=47700000, I_SCVEIRPF=47300000, I_CNT_NDEP='N', I_CNT_PREF='', I_IVA_CAJA='N'");
    context.RefrescaValorsTaulaINI();
    Executa("UPDATE KDCLI SET C_SUBCTA=43000007 WHERE C_NUMERO=7");
    Articles({{"CATERING", "CATERING DE EMPRESA", 2, "1461.07", "1607.18"},
              {"COPA", "COPA DE CAVA", 1, "107.98", "130.66"},
              {"ACEITE", "ACEITE DE OLIVA", 3, "110.99", "115.43"},
              {"SALA", "ALQUILER DE SALA", 1, "1001.27", "1211.54"},
              {"TAPA", "TAPA DEL DIA", 1, "11.07", "13.39"},
              {"PAELLA", "PAELLA VALENCIANA", 1, "10.36", "12.54"},
              {"JAMON", "JAMON AL CORTE", 1, "18.20", "22.02"},
              {"CHUPITO", "CHUPITO", 1, "0.50", "0.61"}});
    // A band of the footer as the invoice must store it: base, VAT and surcharge.
    struct Banda {
        const char *Base, *Iva, *Recarrec;
    };
    const QString h = U("H");
    const struct {
        Cas Factura;
        std::vector<Banda> Bandes;  // in the header's columns
        const char *Retencio, *Total;
    } casos[] = {
        // 20.454980: not 20.4550 and then 20.46.
        {{U("recargo del 1,4 %"), 1, U("R"), 0, 0, false, {{"CATERING", "1"}}, true, h},
         {{"1461.07", "146.11", "20.45"}}, "0", "1627.63"},
        // 5.61496 and 0.55495.
        {{U("recargos del 5,2 % y del 0,5 %"), 1, U("R"), 0, 0, false, {{"COPA", "1"}, {"ACEITE", "1"}}, true, h},
         {{"107.98", "22.68", "5.61"}, {"110.99", "4.44", "0.55"}}, "0", "252.25"},
        {{U("abono con recargo del 1,4 %"), 1, U("R"), 0, 0, false, {{"CATERING", "-1"}}, true, h},
         {{"-1461.07", "-146.11", "-20.45"}}, "0", "-1627.63"},
        // 185.23495 withheld.
        {{U("retención del 18,5 %"), 1, U("O"), 0, 0, true, {{"SALA", "1"}}, true, h, "18.5"},
         {{"1001.27", "210.27", "0"}}, "185.23", "1026.31"},
        // 0.15498 off 11.07, as a general discount and as a prompt-payment one.
        {{U("descuento general del 1,4 %"), 1, U("O"), "1.4", 0, false, {{"TAPA", "1"}}, true, h},
         {{"10.92", "2.29", "0"}}, "0", "13.21"},
        {{U("abono con pronto pago del 1,4 %"), 1, U("O"), 0, "1.4", false, {{"TAPA", "-1"}}, true, h},
         {{"-10.92", "-2.29", "0"}}, "0", "-13.21"},
        // 0.692 kg at 18.20 less 10 % is 11.33496; level 5's 1.4 % leaves 10.21496 of 10.36.
        {{U("descuento de línea del 10 %"), 1, U("O"), 0, 0, false, {{"JAMON", "0,692", "10"}}, true, h},
         {{"11.33", "2.38", "0"}}, "0", "13.71"},
        {{U("nivel 5 con descuento general del 1,4 %"), 5, U("O"), "1.4", 0, false, {{"PAELLA", "1"}}, true, h},
         {{"10.21", "2.14", "0"}}, "0", "12.35"},
        // VAT on an exact half cent: away from zero.
        {{U("abono con IVA en medio céntimo"), 1, U("O"), 0, 0, false, {{"CHUPITO", "-1"}}, true, h},
         {{"-0.50", "-0.11", "0"}}, "0", "-0.61"},
    };
    // What the VAT book prints of each invoice (its bands' base and VAT, their surcharges) and what
    // the transfer posts (account, key, amount, side), in the order they are written.
    QMap<int, QStringList> llibreEsperat, assentamentsEsperats;
    const auto Text = [](const QMap<int, QStringList>& m) {
        QString t;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            t += QString::number(it.key()) + U(": ") + it.value().join(U("; ")) + u'\n';
        return t;
    };
    Money bases, quotes;
    QStringList fitxers;
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Factura.Nom.toStdString());
        tLecturaFacturae l;
        QString fitxer;
        ASSERT_NO_FATAL_FAILURE(GravaIComprova(++numero, c.Factura, l, fitxer));
        fitxers << fitxer;
        const auto assentament = [](Money import) { return MonedaATextAmbPunt(import).replace(u'.', u','); };
        assentamentsEsperats[numero] << U("43000007| |") + assentament(Mo(c.Total)) + U("|D");
        for (const Banda& b : c.Bandes) {
            llibreEsperat[numero] << ImportImpres(Mo(b.Base)) + u' ' + ImportImpres(Mo(b.Iva));
            assentamentsEsperats[numero] << U("70000000| |") + assentament(Mo(b.Base)) + U("|H")
                                         << U("47700000|O|") + assentament(Mo(b.Iva)) + U("|H");
            if (!Mo(b.Recarrec).isZero()) {
                llibreEsperat[numero] << U("R ") + ImportImpres(Mo(b.Recarrec));
                assentamentsEsperats[numero] << U("47700000|R|") + assentament(Mo(b.Recarrec)) + U("|H");
            }
            bases += Mo(b.Base);
            quotes += Mo(b.Iva) + Mo(b.Recarrec);
        }
        if (!Mo(c.Retencio).isZero())
            assentamentsEsperats[numero] << U("47300000| |") + assentament(Mo(c.Retencio)) + U("|D");
        // The stored footer and the file's taxes, compared as texts.
        const auto S = [](Money m) { return MonedaATextAmbPunt(m); };
        const QMap<QString, Money> peu = Peu(h, numero);
        ASSERT_EQ(l.Impostos.size(), c.Bandes.size());
        for (size_t i = 0; i < c.Bandes.size(); ++i) {
            const QString k = QString::number(i + 1);
            const Banda& b = c.Bandes[i];
            EXPECT_EQ(S(peu.value(U("F_B_IMPO") + k)), S(Mo(b.Base))) << k.toStdString();
            EXPECT_EQ(S(peu.value(U("F_IMP_IVA") + k)), S(Mo(b.Iva) + Mo(b.Recarrec))) << k.toStdString();
            EXPECT_EQ(S(l.Impostos[qsizetype(i)].Quota), S(Mo(b.Iva))) << k.toStdString();
            EXPECT_EQ(S(l.Impostos[qsizetype(i)].Recarrec), S(Mo(b.Recarrec))) << k.toStdString();
        }
        EXPECT_EQ(S(peu.value(U("F_RET_IRPF"))), S(Mo(c.Retencio)));
        EXPECT_EQ(S(peu.value(U("F_TOTAL"))), S(Mo(c.Total)));
        // The printed invoice shows the same bands.
        ComprovaPdf(numero, c.Factura, l);
    }
    EXPECT_EQ(ErrorsEsquema(fitxers), QString());

    // The VAT book of the series.
    auto format = comprovacioformats::CarregaFormat(U("KDDVIV01"), &context);
    ASSERT_TRUE(format);
    const comprovacioformats::tResultat r = comprovacioformats::Imprimeix(
        *format, Empresa(),
        comprovacioformats::Opcions({{"Serie", h}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")},
                                     {"Sumar_Trimestres", U("0")}}),
        [](tLLComponent& c) { return tKDDVIV_B::Previ(c); }, dir.path(), U("llibre"));
    ASSERT_TRUE(r.Imprimit);
    // An invoice's row begins with its number and date; the rows under it, up to the next one,
    // are its other bands and its surcharges (marked "R").
    QMap<int, QStringList> llibre;
    int factura = 0;
    for (const QString& linia : r.Text.split(u'\n')) {
        const QStringList p = linia.simplified().split(u' ', Qt::SkipEmptyParts);
        if (p.isEmpty())
            continue;
        if (p.first().startsWith(U("Total"))) {
            factura = 0;
        } else if (p.size() > 2 && p.at(1) == U("10/03/26")) {
            factura = p.first().toInt();
            llibre[factura] << p.at(p.size() - 3) + u' ' + p.last();
        } else if (factura != 0 && p.last() == U("R") && p.size() == 3) {
            llibre[factura] << U("R ") + p.at(1);
        } else if (factura != 0 && p.size() == 3) {
            llibre[factura] << p.first() + u' ' + p.last();
        }
    }
    EXPECT_EQ(Text(llibre), Text(llibreEsperat)) << r.Text.toStdString();
    EXPECT_EQ(comprovacioformats::ImportsDeLinia(r.Text, U("Total general")),
              (QList<double>{bases.toDouble(), quotes.toDouble()}))
        << r.Text.toStdString();

    // The transfer's entries.
    tZ72OpcionsCNT o;
    o.Fitxer = dir.filePath(U("KDCNTA0001.TXT"));
    o.FacturesVendes = true;
    o.Serie = h;
    o.DataComptabilitzacio = QDate(2026, 3, 31);
    o.Exercici = 2026;
    o.Usuari = U("X");
    tZ72CNCN0F g(Empresa(), o);
    ASSERT_TRUE(g.GeneraComptabilitzacio());
    QFile f(o.Fitxer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QMap<int, QStringList> assentaments;
    for (const QByteArray& linia : f.readAll().split('\n')) {
        const QString t = QString::fromLatin1(linia);
        const auto camp = [&](int p, int w) { return t.mid(p - 1, w).trimmed(); };
        if (t.size() < 70 || !camp(2, 8).startsWith(h))
            continue;
        assentaments[camp(3, 7).toInt()] << QStringList{camp(62, 8), camp(43, 1).isEmpty() ? U(" ") : camp(43, 1),
                                                        camp(49, 13), camp(70, 1)}
                                                .join(u'|');
    }
    EXPECT_EQ(Text(assentaments), Text(assentamentsEsperats));
}

EMPRESA_PROVA_NOMES(FacturaeSumes, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL);

}  // namespace
