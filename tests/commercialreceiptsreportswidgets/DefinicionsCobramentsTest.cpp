// The receipt report definitions on a company of each engine: their questions and the format the
// answers choose, how a changed answer sets or refuses others, the receipts report group, and a run by
// class to a PDF file as the report dialog starts it.
#include "EmpresaProva.h"
#include "KD.Informes.Cobraments.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

// A test inserts rows, lets Respostes collect the answers a definition gives for a set of
// constants, changes some of them if needed, and passes them to ExecutaAPdf, which returns the
// printed text. Only the options travel from the first step to the second, because the report is
// run by class and not through the def object that produced the answers.
class DefinicionsCobraments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip inside the base SetUp only leaves that function, so it has to
        // be checked here before anything uses the company.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        ASSERT_TRUE(InstallaArxiuMasters());
        // The user date is pinned so that answers derived from it do not change with the day of
        // the run. The receipts inserted below are all invoiced before 10 March 2026 and fall due
        // after it.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        RegistraInformesCobraments();
    }
    // Inserts one KDREV row that is not unpaid (R_IMPAGADO 'N') and has nothing collected. The
    // customer name is always written as 'CLIENTE', so a real name found in a printed report did
    // not come from the receipt row.
    void Rebut(const char* serie, int factura, int linia, int client, double import, const char* remesa, const QDate& v)
    {
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
                "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_NUM_VEN,"
                "R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:c,'CLIENTE',0,'0100000',0,0,'ES9121000418450200051332','',:rem,:v,'N',0,:i,0,0,1,'')",
                {{"s", U(serie)}, {"n", factura}, {"d", QDate(2026, 3, 1)}, {"l", linia}, {"c", client}, {"rem", U(remesa)},
                 {"v", v}, {"i", import}});
    }
    // The answers the dialog gives with its defaults, and the format they choose.
    template <class T>
    tZ72Opcions Respostes(T& def, const tZ72Opcions& constants, QWidget& panell)
    {
        // The panel is not shown here, so it gets its size by hand before the controls are built
        // on it.
        panell.resize(640, 480);
        // The form must be built first, since ConstrueixOpcionsDialeg is then handed the same
        // panel to turn its answers into options. The constants go both to the form and to the
        // loading of the question definitions.
        def.ConstrueixFormulari(&panell, constants);
        return def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
    }
    template <class T>
    QString ExecutaAPdf(tZ72Opcions opcions)
    {
        // The options arrive by value, so this addition stays out of the caller's answers.
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        // The counter keeps the files of one test apart: def1.pdf, def2.pdf and so on. GoogleTest
        // builds a new fixture for each test, so both the counter and the directory start afresh.
        const QString pdf = dir.filePath(QStringLiteral("def%1.pdf").arg(++n));
        QFile f(pdf);
        // A file that cannot be opened gives an empty text. That would satisfy a check that
        // something is absent, which is why the tests pair such checks with one for text that must
        // be present.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<T>(), desti, opcions, nullptr, &f);
        // Closing flushes the buffered bytes; pdftotext is another process and could otherwise
        // read a truncated file.
        f.close();
        QProcess pr;
        // The final "-" sends the text to standard output, where it is read back. If the tool
        // cannot be started the text is empty and the checks for present text fail.
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(DefinicionsCobraments, ReceiptPrintingFromTheReceiptsWindowAndTheGroup)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR UNO')");
    Rebut("A", 12, 1, 1, 10, "0001", QDate(2026, 3, 31));
    Rebut("A", 12, 2, 1, 15, "0001", QDate(2026, 4, 30));
    Rebut("A", 13, 1, 1, 20, "0001", QDate(2026, 3, 31));
    // Advances are rows of series "*" with invoice 0, numbered by line. The second one, of 200, is
    // printed as T-0/2.
    for (int l : {1, 2, 3})
        Rebut("*", 0, l, 1, 100 * l, "", QDate(2026, 3, 31));

    // From the group: a remittance, negatives ticked and not grouped by default.
    {
        TKDCBIRF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCBIR01"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Negativos")).toString(), U("1"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Agrupar_Cliente")).toString(), U("0"));
        tZ72Opcions r = o;
        // The three receipts of series A carry remittance 0001, so both invoices must appear; the
        // advances have an empty remittance.
        r.fPosaValorOpcio(U("Numero_Remesa"), U("0001"));
        const QString text = ExecutaAPdf<TKDCBIRF>(r);
        EXPECT_TRUE(text.contains(U("A-12/1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("A-13/1")));
    }
    // From the receipts window: the receipts of invoice A 12.
    {
        tZ72Opcions c;
        c.fPosaValorOpcio(U("Serie"), U("A"));
        c.fPosaValorOpcio(U("NumeroFactura"), U("12"));
        c.fPosaValorOpcio(U("Cliente"), U("1"));
        c.fPosaValorOpcio(U("NombreCliente"), U("BAR UNO"));
        c.fPosaValorOpcio(U("IdiomaCliente"), U("0"));
        TKDCBIRF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, c, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Formato")).toString(), U("MCBIR01"));
        const QString text = ExecutaAPdf<TKDCBIRF>(o);
        EXPECT_TRUE(text.contains(U("A-12/1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("A-12/2")));
        // Invoice 13 has the same customer, remittance and series as invoice 12, so only the
        // invoice number can keep it out.
        EXPECT_FALSE(text.contains(U("A-13/1")));
    }
    // The customer's three advances: 1 to 3 offered, the last preselected.
    {
        tZ72Opcions c;
        c.fPosaValorOpcio(U("Serie"), QString());
        c.fPosaValorOpcio(U("EntregasACuenta"), U("3"));
        c.fPosaValorOpcio(U("Cliente"), U("1"));
        c.fPosaValorOpcio(U("NombreCliente"), U("BAR UNO"));
        TKDCBIRF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, c, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Anticipo")).toString(), U("3"));
        // Choosing 2 instead of the preselected 3 shows that the printed advance follows the
        // answer and not the default.
        o.fPosaValorOpcio(U("Anticipo"), U("2"));
        const QString text = ExecutaAPdf<TKDCBIRF>(o);
        EXPECT_TRUE(text.contains(U("T-0/2"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("T-0/3")));
    }
}

TEST_P(DefinicionsCobraments, PendingReceiptsOfOneCustomerFromItsPendingReceiptsWindow)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR UNO')");
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (2, 'CAFE DOS')");
    Rebut("A", 12, 1, 1, 10, "0001", QDate(2026, 3, 31));
    Rebut("A", 13, 1, 2, 20, "0001", QDate(2026, 3, 31));
    tZ72Opcions c;
    // The customer is passed here as NumeroClient and NomClient, while the receipt printing above
    // is given Cliente and NombreCliente.
    c.fPosaValorOpcio(U("NumeroClient"), U("1"));
    c.fPosaValorOpcio(U("NomClient"), U("BAR UNO"));
    TKDCBPCF def;
    QWidget panell;
    const tZ72Opcions o = Respostes(def, c, panell);
    EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCBPC03"));
    const QString text = ExecutaAPdf<TKDCBPCF>(o);
    EXPECT_TRUE(text.contains(U("A-12/1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("A-13/1")));
}

TEST_P(DefinicionsCobraments, ChangedAnswersSetOrRefuseOthers)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_IDIOMA) VALUES (3, 'BAR TRES', 2)");
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (4, 'BAR CUATRO')");
    // Invoice A 7 belongs to customer 3; the invoice checks further down rely on that owner.
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,"
            "F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',7,:d,:d,3,'BAR TRES',10,0,0,'0100000',0,0,0,0)",
            {{"d", QDate(2026, 3, 2)}});
    Rebut("B", 5, 1, 3, 10, "0001", QDate(2026, 3, 31));
    Rebut("B", 9, 1, 3, 10, "0001", QDate(2026, 5, 31));
    QWidget control;
    // Reports one changed question to a definition. The result says whether the change is
    // accepted, missatge receives the reason for a refusal, and canvis receives the other answers
    // to set.
    auto cambia = [&](tZ72LISRDef& def, const char* nom, tZ72Opcions r, QString& missatge, tZ72Opcions& canvis) {
        // The definition learns which question changed from the control's object name, so one
        // widget can stand for all of them.
        control.setObjectName(U(nom));
        // Both outputs are emptied before each call, so a message or a change left by an earlier
        // call cannot satisfy a later check.
        missatge.clear();
        canvis = tZ72Opcions();
        return def.NotificacioCanviPregunta(&control, &context, missatge, canvis, r);
    };
    QString m;
    tZ72Opcions cv, r;
    // Pending receipts by invoices: a cleared series is refused; series B gives its invoice range.
    TKDCBPCF pc;
    r.fPosaValorOpcio(U("Tipo"), U("0"));
    r.fPosaValorOpcio(U("Serie"), QString());
    EXPECT_FALSE(cambia(pc, "Serie", r, m, cv));
    EXPECT_FALSE(m.isEmpty());
    r.fPosaValorOpcio(U("Serie"), U("B"));
    EXPECT_TRUE(cambia(pc, "Serie", r, m, cv));
    // Series B has receipts of invoices 5 and 9, so the range runs from the lowest to the highest
    // number.
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Factura_Inicial")).toString(), U("5"));
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Factura_Final")).toString(), U("9"));
    // Switching to one customer fills the due dates of the pending receipts; "all" leaves them.
    r.fPosaValorOpcio(U("Tipo"), U("2"));
    EXPECT_TRUE(cambia(pc, "Tipo", r, m, cv));
    // The dates are the earliest and latest due dates of customer 3's two receipts, as dd/mm/yy
    // text.
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Fecha_Inicial")).toString(), U("31/03/26"));
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Fecha_Final")).toString(), U("31/05/26"));
    r.fPosaValorOpcio(U("Tipo"), U("3"));
    EXPECT_TRUE(cambia(pc, "Tipo", r, m, cv));
    // The key itself must be missing: an answer set to empty would be a change, whereas no key
    // leaves the date as it was.
    EXPECT_FALSE(cv.ExisteixOpcio(U("Fecha_Inicial")));

    // The typed receipt: the customer's name and language, an unknown customer, another's invoice.
    TKDCBIFF iff;
    tZ72Opcions t;
    t.fPosaValorOpcio(U("Numero_Cliente"), U("3"));
    EXPECT_TRUE(cambia(iff, "Numero_Cliente", t, m, cv));
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Empresa")).toString(), U("BAR TRES"));
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Numero_Idioma")).toInt(), 2);
    t.fPosaValorOpcio(U("Numero_Cliente"), U("99"));
    EXPECT_FALSE(cambia(iff, "Numero_Cliente", t, m, cv));
    // Besides the refusal, the name is blanked so that BAR TRES does not stay beside number 99.
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Empresa")).toString(), QString());
    t.fPosaValorOpcio(U("Serie"), QString());
    EXPECT_FALSE(cambia(iff, "Serie", t, m, cv));
    EXPECT_FALSE(m.isEmpty());
    t.fPosaValorOpcio(U("Serie"), U("A"));
    // The series is accepted although the customer answer is still the unknown 99, so this change
    // does not check the customer again.
    EXPECT_TRUE(cambia(iff, "Serie", t, m, cv));
    t.fPosaValorOpcio(U("Numero_Factura"), U("7"));
    t.fPosaValorOpcio(U("Numero_Cliente"), U("4"));
    // Invoice A 7 exists but is customer 3's, so customer 4 is refused and customer 3 is accepted
    // below.
    EXPECT_FALSE(cambia(iff, "Numero_Factura", t, m, cv));
    EXPECT_FALSE(m.isEmpty());
    t.fPosaValorOpcio(U("Numero_Cliente"), U("3"));
    EXPECT_TRUE(cambia(iff, "Numero_Factura", t, m, cv));
    t.fPosaValorOpcio(U("Numero_Factura"), U("8"));
    t.fPosaValorOpcio(U("Numero_Cliente"), U("4"));
    // No invoice A 8 exists, so there is no other owner to conflict with and the number is
    // accepted for customer 4.
    EXPECT_TRUE(cambia(iff, "Numero_Factura", t, m, cv));

    // Collection listing: advances clear the series.
    TKDCBLCF lc;
    tZ72Opcions l;
    l.fPosaValorOpcio(U("Tipo"), U("1"));
    EXPECT_TRUE(cambia(lc, "Tipo", l, m, cv));
    // Existence is checked as well as the value, to tell a series deliberately cleared from one
    // not touched.
    EXPECT_TRUE(cv.ExisteixOpcio(U("Serie")));
    EXPECT_EQ(cv.fBuscaValorOpcio(U("Serie")).toString(), QString());
}

TEST_P(DefinicionsCobraments, TheGroupAndTheCustomerWindowsReports)
{
    TKDCobrosInformesDEFF grup;
    const tZ72PropietatsGrupLlistes p = grup.DefineixPropietatsGrupLlistes();
    EXPECT_EQ(p.NumTagMenu, 21089);
    EXPECT_EQ(p.TagMantenimentAssociat, 21060);
    QStringList classes;
    for (const tZ72DefLlistaFixa& f : grup.DefineixArrayLlistesFixes()) {
        classes << f.Classe;
        // Each report is listed by class name, so a name that the registration in SetUp does not
        // cover would fail to resolve here.
        EXPECT_FALSE(BuscaClasseLlista(f.Classe).EsBuida()) << f.Classe.toStdString();
    }
    EXPECT_EQ(classes.first(), U("TKDCBPCF"));
    EXPECT_TRUE(classes.contains(U("TKDCBIRF")));
    EXPECT_TRUE(classes.contains(U("TKDCBRIF")));
    EXPECT_TRUE(classes.contains(U("TKDCBMSF")));
    // A mail merge of business-to-business mandates: each recipient on the B2B form, no condition.
    TKDCBMSFB2B b2b;
    tZ72Opcions merge;
    merge.fPosaValorOpcio(U("Expresion_Condiciones"), U("C_NUMERO > 5"));
    b2b.PreparaOpcionsPerEnvioSerie(1, merge, nullptr);
    EXPECT_EQ(merge.fBuscaValorOpcio(U("Tipo")).toString(), U("1"));
    EXPECT_EQ(merge.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCBMS02"));
    // The condition given by the caller, C_NUMERO > 5, must not survive into the options of a
    // single recipient.
    EXPECT_EQ(merge.fBuscaValorOpcio(U("Expresion_Condiciones")).toString(), QString());
    EXPECT_EQ(classes.last(), U("TKDCBLCF"));

    // The customer window's risk and unpaid reports: the customer's own formats, its data only.
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR UNO')");
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (2, 'CAFE DOS')");
    Rebut("A", 40, 1, 1, 100, "0000", QDate(2026, 3, 31));
    Rebut("A", 41, 1, 2, 60, "0000", QDate(2026, 3, 31));
    // Rebut writes receipts as not unpaid, so invoice 40 is marked afterwards for the unpaid
    // report at the end of this test.
    Executa("UPDATE KDREV SET R_IMPAGADO = 'S' WHERE R_NUM_FAC = 40");
    tZ72Opcions c;
    c.fPosaValorOpcio(U("CridatDesdeMantenimentCLI"), U("S"));
    c.fPosaValorOpcio(U("NumeroCliente"), U("1"));
    c.fPosaValorOpcio(U("TituloDocumento"), U("Riesgo"));
    TKDCBRIF ri;
    QWidget panell;
    tZ72Opcions o = Respostes(ri, c, panell);
    EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCBRI12"));
    QString text = ExecutaAPdf<TKDCBRIF>(o);
    EXPECT_TRUE(text.contains(U("A-40")) || text.contains(U("40"))) << text.toStdString();
    // The constants carry only the customer number and the receipt says 'CLIENTE', so this name
    // has to be looked up from the customer.
    EXPECT_TRUE(text.contains(U("BAR UNO"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("CAFE DOS")));

    // The supplier file's risk panel: the supplier's format and data, no questions.
    Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'HARINAS DEL SUR')");
    tZ72Opcions cp;
    cp.fPosaValorOpcio(U("CridatDesdeMantenimentPRO"), U("S"));
    cp.fPosaValorOpcio(U("NumeroProveedor"), 7);
    cp.fPosaValorOpcio(U("TituloDocumento"), U("Riesgo"));
    TKDCBRIF rp;
    QWidget panellP;
    o = Respostes(rp, cp, panellP);
    // The same class chose KDCBRI12 when called from the customer window; the calling flag decides
    // between the two formats.
    EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDPARI12"));
    EXPECT_EQ(o.fBuscaValorOpcio(U("Numero_Proveedor")).toString(), U("7"));

    tZ72Opcions ci;
    ci.fPosaValorOpcio(U("CridatDesdeMantenimentCLI"), U("S"));
    // This report is given the customer as Numero_Cliente, whereas the risk report above is given
    // NumeroCliente.
    ci.fPosaValorOpcio(U("Numero_Cliente"), U("1"));
    ci.fPosaValorOpcio(U("Serie"), QString());
    ci.fPosaValorOpcio(U("Modalidad"), 0);
    TKDCBIMF im;
    QWidget panell2;
    o = Respostes(im, ci, panell2);
    EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDCBIM02"));
    text = ExecutaAPdf<TKDCBIMF>(o);
    EXPECT_TRUE(text.contains(U("A-40/1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("A-41/1")));
}

}  // namespace

// TEST_P only defines the test bodies; this instantiation supplies the engines they run on.
EMPRESA_PROVA_MOTORS(DefinicionsCobraments);
