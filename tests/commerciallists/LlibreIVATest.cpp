// The VAT book of issued invoices printed from its built-in formats on a company of each engine: the
// three sections, the cash-basis collections, the summaries by period and series, and the totals
// read back from the PDF against the same figures computed by SQL; the book sent to a workbook, read
// back with openpyxl.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Informes.Fiscalitat.KDDVIV_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

const QDate kInici(2026, 1, 1), kFi(2026, 12, 31);

// One VAT band of an invoice.
struct Banda {
    double base = 0, tipus = 0, rec = 0, iva = 0;
};

class LlibreIVA : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        // The program's own texts, interface and reports.
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        Executa("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21, I_IVA_CAJA='N'");
        context.RefrescaValorsTaulaINI();
        // The rows a company made by the program has: agent, customer and supplier 0.
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (0, '')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_CL_IVA) VALUES (1, 'BAR UNO', 'BAR UNO SL', 'G')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NOM_FIS, C_CL_IVA) VALUES (2, 'CAFE DOS', '', 'G')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_NOM_FIS, P_CL_IVA) VALUES (7, 'SERVICIOS UE', 'SERVICIOS UE SA', 'V')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_NOM_FIS, P_CL_IVA) VALUES (8, 'VINOS FR', 'VINS DE FRANCE', 'C')");
        // 21 % and 10 % with a 5.2 % surcharge on the first band.
        Factura("C", "A", 1, QDate(2026, 2, 10), 1, 0, {100, 21, 5.2, 26.20}, {50, 10, 0, 5});
        // 121.00, of which 60.50 collected.
        Factura("C", "A", 2, QDate(2026, 8, 5), 2, 0, {100, 21, 0, 21});
        Factura("C", "B", 1, QDate(2026, 3, 1), 1, 0, {10, 21, 0, 2.10});
        // A sales invoice whose supplier column points at a reverse-charge supplier: it stays a sale.
        Factura("C", "A", 3, QDate(2026, 9, 1), 1, 7, {30, 21, 0, 6.30});
        // Purchases: a class "V" supplier's invoice of 15 March 2011 (18 %), a class "C" one.
        Factura("P", "A", 5, QDate(2026, 3, 15), 0, 7, {200, 21, 0, 42}, {}, QDate(2011, 3, 15));
        Factura("P", "A", 6, QDate(2026, 4, 1), 0, 8, {300, 21, 0, 0});
        // Out of the range and of series "_".
        Factura("C", "A", 9, QDate(2025, 12, 31), 1, 0, {999, 21, 0, 209.79});
        Factura("C", "_", 1, QDate(2026, 5, 5), 1, 0, {888, 21, 0, 186.48});
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,"
                "R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) "
                "VALUES ('A',2,:f,1,2,'CAFE DOS',0,'0100000',0,0,'ES9121000418450200051332','CAIXESBBXXX','',:v,'N',121,121,60.50,0,1,'')",
                {{"f", QDate(2026, 8, 5)}, {"v", QDate(2026, 9, 5)}});
    }
    void Factura(const char* canal, const char* serie, int numero, const QDate& data, int client, int prove, Banda b1,
                 Banda b2 = {}, QDate dataProveidor = {})
    {
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NUM_PRO,F_NOM_CLPR,F_NIF_CLPR,"
                "F_B_IMPO1,F_T_IVA1,F_T_RE1,F_IMP_IVA1,F_B_IMPO2,F_T_IVA2,F_T_RE2,F_IMP_IVA2,F_TOTAL,F_FOR_PAGO) VALUES "
                "(:c,:s,:n,:d,:dp,:cl,:pr,:nom,'B12345678',:b1,:t1,:r1,:i1,:b2,:t2,:r2,:i2,:tot,'0100000')",
                {{"c", U(canal)}, {"s", U(serie)}, {"n", numero}, {"d", data}, {"dp", dataProveidor.isValid() ? dataProveidor : data},
                 {"cl", client}, {"pr", prove}, {"nom", QStringLiteral("NOMBRE %1%2").arg(U(serie)).arg(numero)},
                 {"b1", b1.base}, {"t1", b1.tipus}, {"r1", b1.rec}, {"i1", b1.iva}, {"b2", b2.base}, {"t2", b2.tipus},
                 {"r2", b2.rec}, {"i2", b2.iva}, {"tot", b1.base + b1.iva + b2.base + b2.iva}});
    }
    static double D(const QVariant& v)
    {
        return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
    }
    // Base and quota of the book computed by SQL: sales, then reverse-charge purchases at the rate of
    // their supplier date, then intra-community acquisitions at their band-1 rate.
    std::pair<double, double> TotalsSQL()
    {
        const QVariantMap p{{"a", kInici}, {"b", kFi}};
        const QString rang = U(" AND F_FECH_FAC BETWEEN :a AND :b");
        const double base = D(Valor(U("SELECT SUM(F_B_IMPO1+F_B_IMPO2+F_B_IMPO3) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE<>'_'") + rang, p))
                            + D(Valor(U("SELECT SUM(F_B_IMPO1) FROM KDFAC JOIN KDPRO ON F_NUM_PRO=P_NUMERO WHERE F_CANAL='P' "
                                        "AND P_CL_IVA IN ('V','C')") + rang, p));
        const double quota =
            D(Valor(U("SELECT SUM(F_IMP_IVA1+F_IMP_IVA2+F_IMP_IVA3) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE<>'_'") + rang, p))
            + D(Valor(U("SELECT SUM(ROUND(F_B_IMPO1*(CASE WHEN F_FECH_FCO<'2010-07-01' THEN 16 WHEN F_FECH_FCO<'2012-09-01' THEN 18 "
                        "ELSE 21 END)/100,2)) FROM KDFAC JOIN KDPRO ON F_NUM_PRO=P_NUMERO WHERE F_CANAL='P' AND P_CL_IVA='V'") + rang, p))
            + D(Valor(U("SELECT SUM(ROUND(F_B_IMPO1*F_T_IVA1/100,2)) FROM KDFAC JOIN KDPRO ON F_NUM_PRO=P_NUMERO WHERE F_CANAL='P' "
                        "AND P_CL_IVA='C'") + rang, p));
        return {base, quota};
    }
    tResultat Imprimeix(const char* format, const tZ72Opcions& o)
    {
        auto doc = CarregaFormat(U(format), &context);
        if (!doc)
            return {};
        tResultat r = comprovacioformats::Imprimeix(*doc, Empresa(), o, [](tLLComponent& c) { return tKDDVIV_B::Previ(c); },
                                                    dir.path(), QStringLiteral("%1-%2").arg(U(format)).arg(++n));
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        return r;
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(LlibreIVA, TheBookOfEachAnswerSetPrintsItsSectionsAndTotals)
{
    const tZ72Opcions totes = Opcions({{"Serie", U("")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")},
                                       {"Modalidad", U("0")}, {"Sumar_Trimestres", U("0")}});
    tZ72Opcions trimestres = totes;
    trimestres.fPosaValorOpcio(U("Sumar_Trimestres"), U("1"));
    const tJocRespostes jocs[] = {
        {"every series, the three sections", U("KDDVIV01"), totes,
         {U("Facturas emitidas"), U("Inversi\u00f3n del sujeto pasivo"), U("Adquisiciones intracomunitarias"), U("BAR UNO SL"),
          U("NOMBRE A2"), U("NOMBRE A5"), U("NOMBRE A6"), U("Total serie A"), U("Total serie B")},
         {U("NOMBRE A9"), U("NOMBRE _1"), U("Cobro")}},
        {"by quarters", U("KDDVIV01"), trimestres,
         {U("Total IVA primer trimestre"), U("Total IVA tercer trimestre"), U("Totales por trimestres")},
         {}},
        {"series B only", U("KDDVIV01"),
         Opcions({{"Serie", U("B")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}}),
         {U("Serie B"), U("Total serie B")},
         {U("NOMBRE A2"), U("Total serie A")}},
        {"a series answer that tries to widen the statement is matched literally", U("KDDVIV01"),
         Opcions({{"Serie", U("x' OR '1'='1")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")}}),
         {},
         {U("NOMBRE A2"), U("NOMBRE A5")}},
    };
    for (const tJocRespostes& j : jocs) {
        SCOPED_TRACE(j.Nom);
        const tResultat r = Imprimeix(j.Format.toLatin1().constData(), j.Respostes);
        if (j.Surten.isEmpty()) {  // a selection of nothing: no page, or none of those rows
            for (const QString& t : j.NoSurten)
                EXPECT_FALSE(r.Text.contains(t)) << t.toStdString();
            continue;
        }
        ASSERT_TRUE(r.Imprimit);
        EXPECT_GE(r.Pagines, 1);
        EXPECT_TRUE(QFile::exists(r.Png)) << r.Png.toStdString();
        for (const QString& t : j.Surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : j.NoSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }

    // The general total equals the book's figures computed by SQL.
    const tResultat r = Imprimeix("KDDVIV01", totes);
    const QList<double> total = ImportsDeLinia(r.Text, U("Total general"));
    const auto [base, quota] = TotalsSQL();
    ASSERT_EQ(total.size(), 2) << r.Text.toStdString();
    EXPECT_NEAR(total[0], base, 0.001);
    EXPECT_NEAR(total[1], quota, 0.001);
    // The class "V" supplier of 15 March 2011 at 18 %; the intra-community acquisition's quota.
    EXPECT_EQ(ImportsDeLinia(r.Text, U("NOMBRE A5")), (QList<double>{200, 18, 36}));
    EXPECT_EQ(ImportsDeLinia(r.Text, U("NOMBRE A6")), (QList<double>{300, 21, 63}));
}

// Surcharges whose exact amount lies on a half cent, in invoices stored as the document window
// stores them (each band's VAT holding its surcharge): the book splits each surcharge off rounded
// once, as the accounting entries do, and its rows add up to the invoices' own amounts.
TEST_P(LlibreIVA, HalfCentSurchargesAddUpToTheInvoicesAndTheirEntries)
{
    // 1,461.07 at 1.4 % is 20.454980: 20.45, not 20.46; the stored VAT 166.57 is 146.12 + 20.45.
    Factura("C", "H", 1, QDate(2026, 4, 2), 1, 0, {1461.07, 10, 1.4, 166.57});
    // 107.98 at 5.2 % is 5.61496; 110.99 at 0.5 % is 0.55495 and 125.48 at 5.2 % is 6.52496.
    Factura("C", "H", 2, QDate(2026, 4, 3), 2, 0, {107.98, 21, 5.2, 28.30});
    Factura("C", "H", 3, QDate(2026, 4, 4), 1, 0, {110.99, 4, 0.5, 5.00}, {125.48, 21, 5.2, 32.88});
    const tResultat r = Imprimeix("KDDVIV01", Opcions({{"Serie", U("H")}, {"Fecha_Inicial", U("01/01/26")},
                                                       {"Fecha_Final", U("31/12/26")}, {"Sumar_Trimestres", U("0")}}));
    ASSERT_TRUE(r.Imprimit);
    // Each invoice's VAT row and the totals by rate: the VAT is the band's stored amount less its
    // surcharge, the surcharge rounded once.
    EXPECT_EQ(ImportsDeLinia(r.Text, U("02/04/26")), (QList<double>{1461.07, 10, 146.12})) << r.Text.toStdString();
    EXPECT_EQ(ImportsDeLinia(r.Text, U("03/04/26")), (QList<double>{107.98, 21, 22.69}));
    EXPECT_EQ(ImportsDeLinia(r.Text, U("R1,4")), (QList<double>{1.4, 1461.07, 1.4, 20.45}));
    EXPECT_EQ(ImportsDeLinia(r.Text, U("R5,2")), (QList<double>{5.2, 233.46, 5.2, 12.13}));
    EXPECT_EQ(ImportsDeLinia(r.Text, U("R0,5")), (QList<double>{0.5, 110.99, 0.5, 0.55}));
    // The book adds up to the invoices' own amounts.
    const double base = D(Valor(U("SELECT SUM(F_B_IMPO1+F_B_IMPO2+F_B_IMPO3) FROM KDFAC WHERE F_SERIE='H'")));
    const double quota = D(Valor(U("SELECT SUM(F_IMP_IVA1+F_IMP_IVA2+F_IMP_IVA3) FROM KDFAC WHERE F_SERIE='H'")));
    EXPECT_EQ(ImportsDeLinia(r.Text, U("Total general")), (QList<double>{base, quota}));
    EXPECT_NEAR(quota, 232.75, 0.001);
}

TEST_P(LlibreIVA, CashBasisAddsTheCollectedShare)
{
    Executa("UPDATE KDINI SET I_IVA_CAJA='S'");
    context.RefrescaValorsTaulaINI();
    EXPECT_TRUE(tKDDVIV_B::HayIvaCaja(U(""), &context));
    EXPECT_FALSE(tKDDVIV_B::HayIvaCaja(U("V"), &context));
    const tResultat r = Imprimeix("KDDVIV02", Opcions({{"Serie", U("A")}, {"Fecha_Inicial", U("01/01/26")},
                                                       {"Fecha_Final", U("31/12/26")}, {"Sumar_Trimestres", U("0")}}));
    ASSERT_TRUE(r.Imprimit);
    EXPECT_TRUE(r.Text.contains(U("Cobro"))) << r.Text.toStdString();
    EXPECT_TRUE(r.Text.contains(U("Total cobros"))) << r.Text.toStdString();
    EXPECT_EQ(ImportsDeLinia(r.Text, U("Total cobrado")), (QList<double>{50, 10.5})) << r.Text.toStdString();
    // The invoices' own total leaves the collection out.
    const double quotaA = D(Valor(U("SELECT SUM(F_IMP_IVA1+F_IMP_IVA2+F_IMP_IVA3) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' "
                                    "AND F_FECH_FAC BETWEEN :a AND :b"),
                                  {{"a", kInici}, {"b", kFi}}));
    const QList<double> total = ImportsDeLinia(r.Text, U("Total general"));
    ASSERT_EQ(total.size(), 2) << r.Text.toStdString();
    EXPECT_NEAR(total[1], quotaA + 36 + 63, 0.001);
}

TEST_P(LlibreIVA, BadDatesPrintNothing)
{
    for (const auto& [inici, fi] : {std::pair{"31/02/26", "31/12/26"}, std::pair{"01/06/26", "01/05/26"}}) {
        auto doc = CarregaFormat(U("KDDVIV01"), &context);
        ASSERT_TRUE(doc);
        const tResultat r = comprovacioformats::Imprimeix(
            *doc, Empresa(), Opcions({{"Serie", U("")}, {"Fecha_Inicial", U(inici)}, {"Fecha_Final", U(fi)}}),
            [](tLLComponent& c) { return tKDDVIV_B::Previ(c); }, dir.path(), QStringLiteral("mal%1").arg(++n));
        EXPECT_FALSE(r.Imprimit) << inici << " " << fi;
    }
}

// The book sent to a workbook with titles, as its preview's F4 sends it, read back with openpyxl:
// the columns' own titles on the first row, each series' rows under them with its total row, the
// general total, and the amounts as numbers.
TEST_P(LlibreIVA, TheBookToAWorkbookKeepsItsTitlesSeriesAndTotalsWithNumbersAsNumbers)
{
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("openpyxl")));
    auto doc = CarregaFormat(U("KDDVIV01"), &context);
    ASSERT_TRUE(doc);
    doc->Previ = [](tLLComponent& c) { return tKDDVIV_B::Previ(c); };
    const QString fitxer = dir.filePath(QStringLiteral("libro.xlsx"));
    tZ72Opcions o = Opcions({{"Serie", U("")}, {"Fecha_Inicial", U("01/01/26")}, {"Fecha_Final", U("31/12/26")},
                             {"Modalidad", U("0")}, {"Sumar_Trimestres", U("0")}});
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
    ASSERT_TRUE(doc->InicialitzaImprimir(&Empresa(), o, tLLTDIExportXLSTitols, static_cast<QIODevice*>(nullptr)));
    for (int p = doc->DonaSeguentPlanaaImprimir(), maxim = 100; !doc->EstaTotImpres() && p != -1 && maxim-- > 0;
         p = doc->DonaSeguentPlanaaImprimir())
        doc->ImprimirPlana(p, nullptr, nullptr);
    doc->FinalitzaImprimir();
    ASSERT_TRUE(QFile::exists(fitxer));
    const QString fulla = testsupport::RunProgram(testsupport::DebianPython(),
                                                  {QStringLiteral("-c"),
                                                   QStringLiteral("import openpyxl,sys\n"
                                                                  "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                                  "for r in s.iter_rows(values_only=True): print(repr(r))\n"),
                                                   fitxer});
    const QStringList files = fulla.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(files.isEmpty());
    // One row of titles, each the column's own (not the book's title above them).
    EXPECT_EQ(files.first(), U("('Factura', 'Fecha', 'Cliente', 'NIF', 'Base', '%', 'Cuota', 'L')"));
    // The sections, each series' head and total row, in the book's order.
    QStringList caps;
    for (const QString& f : files)
        if (f.endsWith(U(", None, None, None, None, None, None, None)")))
            caps << f.section(u'\'', 1, 1);
    EXPECT_EQ(caps, (QStringList{U("Facturas emitidas"), U("Serie A"), U("Total serie A"), U("Serie B"), U("Total serie B"),
                                 U("Inversi\u00f3n del sujeto pasivo"), U("Serie V"), U("Total inversi\u00f3n del sujeto pasivo"),
                                 U("Adquisiciones intracomunitarias"), U("Serie 0"),
                                 U("Total adquisiciones intracomunitarias")}))
        << fulla.toStdString();
    // An invoice's row: its number, date, party and amounts as numbers and a date, each under its title;
    // a series' total by rate under the same columns.
    EXPECT_TRUE(files.contains(U("(5, datetime.datetime(2026, 3, 15, 0, 0), 'NOMBRE A5', 'B12345678', 200, 18, 36, None)")))
        << fulla.toStdString();
    EXPECT_TRUE(files.contains(U("(None, None, 21, 'O', 10, 21, 2.1, None)"))) << fulla.toStdString();
    // The general total, as numbers, equals the book's figures computed by SQL.
    const auto [base, quota] = TotalsSQL();
    EXPECT_EQ(files.last(), U("('Total general', None, None, None, %1, None, %2, None)").arg(base).arg(quota)) << fulla.toStdString();
}

EMPRESA_PROVA_MOTORS(LlibreIVA);

}  // namespace
