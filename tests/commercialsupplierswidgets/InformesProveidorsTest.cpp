// The purchases journal and the supplier operations list printed to PDF and read back with
// pdftotext on each engine: what each prints, and answers that cannot be written safely refused.
#include "EmpresaProva.h"
#include "KD.Informes.Compres.KDDICO.h"
#include "KD.Llistes.Proveidors.KDCOMP.h"
#include "KD.Llistes.Proveidors.KDCOMPF.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Dates.h"

#include <QProcess>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// Every answer is set as text, dates included; the dialog test at the end is the one that sets
// real date values.
tZ72Opcions Opcions(std::initializer_list<std::pair<const char*, const char*>> parValors)
{
    tZ72Opcions o;
    for (const auto& [nom, valor] : parValors)
        o.fPosaValorOpcio(U(nom), U(valor));
    return o;
}

// Prints a document to PDF and gives its text; a marker when nothing could be printed.
QString TextPdf(std::unique_ptr<tLLDocument> doc, dal::Connection& parConnexio)
{
    // A null document becomes a marker instead of a crash. Neither marker contains a text the
    // tests look for, so a refused answer passes the checks for absence, while a check for
    // presence fails with the marker in its message.
    if (!doc)
        return QStringLiteral("<sin formato>");
    // The directory and the PDF in it are removed when the function returns, so the text has to be
    // extracted before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(U("informe.pdf"));
    tZ72Opcions o;
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), pdf);
    if (!doc->InicialitzaImprimir(&parConnexio, o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return QStringLiteral("<no imprimido>");
    // The next page is asked for before each test of the end, so a number handed out once the
    // document reports itself fully printed is not printed; -1 also ends the loop.
    for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
        doc->ImprimirPlana(p, nullptr, nullptr);
    // Printing is closed before pdftotext opens the file, so that it reads a finished PDF.
    doc->FinalitzaImprimir();
    QProcess pr;
    // "-layout" keeps the columns as they stand on the page and the last "-" sends the text to
    // standard output. The arguments go as a list, so the temporary path needs no quoting.
    pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

// Gives the tests one small set of purchases: supplier 3 with invoices of 121, 242 and 60.50, and
// supplier 4 with one of 96.80. The expected totals and dates below depend on these rows, so a
// change in SetUp means recalculating them.
class InformesProveidors : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        // Departments 7 and 5 separate the two suppliers: the invoices of supplier 3 go to 7 and
        // that of supplier 4 to 5.
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (7, 'BEBIDAS')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (5, 'CAFETERIA')");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART1', 'Uno')");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART2', 'Dos')");
        Proveidor(3, "BODEGAS RUEDA");
        Proveidor(4, "CAFES DEL SUR");
        // Supplier 3: two invoices in series A (spring and autumn) and one in series B; supplier 4: one in A.
        Factura("A", 1, QDate(2026, 3, 10), 3, "RUE-0001", 100, 21, 7);
        // Dated in October so that a period ending on 30 June leaves it out.
        Factura("A", 2, QDate(2026, 10, 5), 3, "RUE-0002", 200, 42, 7);
        // Number 1 is used in series A as well, so the number alone does not identify an invoice.
        Factura("B", 1, QDate(2026, 6, 1), 3, "RUE-B001", 50, 10.5, 7);
        Factura("A", 3, QDate(2026, 4, 20), 4, "SUR-0001", 80, 16.8, 5);
        // Committed so that the rows can be read from any transaction the documents use.
        Empresa().Commit();
    }

    void Proveidor(int numero, const char* nom)
    {
        // Both suppliers get the same P_SER_FAC and P_SUBCTA; number and name are what tell them
        // apart.
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_SER_FAC, P_SUBCTA) VALUES (:n, :e, 'A', 40000001)",
                {{"n", numero}, {"e", U(nom)}});
    }

    // A purchase invoice with one line of department parSeccio for its base.
    void Factura(const char* serie, int numero, const QDate& data, int proveidor, const char* fco, double base, double iva,
                 int seccio)
    {
        // The header goes to channel 'P' and its line to 'P3'. The total is base plus VAT, for
        // example 100 + 21 = 121, and one date serves for both F_FECH_FAC and F_FECH_FCO.
        Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO, F_FECH_FCO, F_IMP_IVA, F_TOTAL) "
                "VALUES ('P', :s, :n, :d, :p, :fco, :d, :iva, :total)",
                {{"s", U(serie)}, {"n", numero}, {"d", data}, {"p", proveidor}, {"fco", U(fco)}, {"iva", iva},
                 {"total", base + iva}});
        // One unit at the price of the base without discount, so the line amounts to the invoice's
        // base. The description, such as "Compra RUE-0001", carries the supplier's invoice number,
        // which is how the operations list tests recognise a line.
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PRO, "
                "L_CANTIDAD, L_P_UNIT, L_DTO, L_SECCION, L_ST_STOCK) VALUES ('P3', :s, :n, 1, :d, 'ART1', :desc, :p, 1, :base, 0, :sec, 1)",
                {{"s", U(serie)}, {"n", numero}, {"d", data}, {"p", proveidor}, {"base", base}, {"sec", seccio},
                 {"desc", QStringLiteral("Compra ") + U(fco)}});
    }

    QString Diari(const char* format, const tZ72Opcions& respostes)
    {
        return TextPdf(tKDDICO_B::CreaDocument(&context, U(format), respostes), Empresa());
    }
    QString Operacions(const tZ72Opcions& respostes)
    {
        return TextPdf(tKDCOMP_B::CreaDocument(&context, respostes), Empresa());
    }
};

}  // namespace

// From the supplier window: every invoice of that supplier, of every series and date, only his.
TEST_P(InformesProveidors, TheJournalFromTheSupplierFileListsAllItsInvoices)
{
    // The minus sign still means supplier 3. No period or series is answered, so the October
    // invoice and the one of series B have to appear too.
    const QString text = Diari("KDDICO11", Opcions({{"{PreviewDirecto}", "S"}, {"NumeroProveedor", "-3"}}));
    for (const char* fco : {"RUE-0001", "RUE-0002", "RUE-B001"})
        EXPECT_TRUE(text.contains(U(fco))) << fco << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(U("SUR-0001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("BODEGAS RUEDA")));
    // Either decimal separator is accepted. Had the invoice of supplier 4 slipped in, the sum
    // would be 520.30.
    EXPECT_TRUE(text.contains(U("423,50")) || text.contains(U("423.50"))) << text.toStdString();  // 121 + 242 + 60.50
}

// The journal's answers as a table: each row names what must and must not be printed.
TEST_P(InformesProveidors, TheJournalsAnswersChooseTheInvoices)
{
    // In the first row the June limit drops RUE-0002 and the series drops RUE-B001. With totals
    // only, the supplier's name stays and the invoice numbers go. The department is typed as " 7 "
    // to check that blanks around the number are accepted.
    const struct {
        const char* nom;
        const char* format;
        tZ72Opcions respostes;
        QStringList hi, no;
    } casos[] = {
        {"series A, spring", "KDDICO01",
         Opcions({{"Serie", "A"}, {"Fecha_Inicial", "01/01/26"}, {"Fecha_Final", "30/06/26"}, {"Solo_Totales", "false"}}),
         {U("RUE-0001"), U("SUR-0001"), U("CAFES DEL SUR")}, {U("RUE-0002"), U("RUE-B001")}},
        {"one supplier typed with a sign, every series", "KDDICO01",
         Opcions({{"Fecha_Inicial", "01/01/26"}, {"Fecha_Final", "31/12/26"}, {"NumeroProveedor", "-4"}}),
         {U("SUR-0001")}, {U("RUE-0001"), U("RUE-B001")}},
        {"totals only", "KDDICO01",
         Opcions({{"Serie", "A"}, {"Fecha_Inicial", "01/01/26"}, {"Fecha_Final", "31/12/26"}, {"Solo_Totales", "true"}}),
         {U("BODEGAS RUEDA"), U("Total compras")}, {U("RUE-0001"), U("SUR-0001")}},
        {"by department", "KDDICO02",
         Opcions({{"Fecha_Inicial", "01/01/26"}, {"Fecha_Final", "31/12/26"}, {"Departamento", " 7 "}}),
         {U("7  BEBIDAS"), U("RUE-0001"), U("RUE-B001")}, {U("SUR-0001")}},
    };
    for (const auto& c : casos) {
        // Runs of blanks count as one: the department's title is its number, two blanks and its name.
        const QString text = Diari(c.format, c.respostes).simplified();
        // The expected text is reduced like the page: "7  BEBIDAS" is looked for as "7 BEBIDAS".
        for (const QString& s : c.hi)
            EXPECT_TRUE(text.contains(s.simplified())) << c.nom << ": " << s.toStdString() << "\n" << text.toStdString();
        // These texts are compared as written, so one with two blanks in a row could never match
        // the reduced page and its check would prove nothing.
        for (const QString& s : c.no)
            EXPECT_FALSE(text.contains(s)) << c.nom << ": " << s.toStdString() << "\n" << text.toStdString();
    }
}

// Answers that cannot be written into the condition as what they claim to be print nothing.
TEST_P(InformesProveidors, TheJournalRefusesAnswersThatAreNotWhatTheyClaim)
{
    // A valid period, so that a refusal comes from the answer added to it. The Fecha_Final case
    // sets the same name again, and the later value is the one that has to be judged.
    const std::initializer_list<std::pair<const char*, const char*>> base = {{"Fecha_Inicial", "01/01/26"},
                                                                             {"Fecha_Final", "31/12/26"}};
    // Each value is close to an acceptable one: a number followed by more condition, a number in
    // quotes, a series containing quotes, and 31 February, which has the form of a date but does
    // not exist.
    const struct {
        const char* nom;
        const char* valor;
    } casos[] = {{"Departamento", "7) OR (1=1"}, {"Departamento", "'7'"}, {"NumeroProveedor", "3 OR 1=1"},
                 {"Serie", "A' OR 'x'='x"}, {"Fecha_Final", "31/02/26"}};
    for (const auto& c : casos) {
        tZ72Opcions o = Opcions(base);
        o.fPosaValorOpcio(U(c.nom), U(c.valor));
        QString condicio;
        bool dr = false, totsP = false, totsD = false;
        EXPECT_FALSE(tKDDICO_B::Condicio(o, condicio, dr, totsP, totsD)) << c.nom << "=" << c.valor;
        // The refusal is checked again through the whole document. Departamento is the one name
        // here starting with 'D' and goes to the format by department; "RUE-" is common to all the
        // invoices of supplier 3.
        EXPECT_FALSE(Diari(c.nom[0] == 'D' ? "KDDICO02" : "KDDICO01", o).contains(U("RUE-"))) << c.nom << "=" << c.valor;
    }
    // The department is written as the number it is, unquoted.
    tZ72Opcions o = Opcions(base);
    // The sign of a department is kept, unlike that of a supplier, where -3 stands for 3.
    o.fPosaValorOpcio(U("Departamento"), U("-7"));
    QString condicio;
    // The last two flags start at the opposite of what is expected, so the checks pass only if the
    // call writes both.
    bool dr = false, totsP = false, totsD = true;
    ASSERT_TRUE(tKDDICO_B::Condicio(o, condicio, dr, totsP, totsD));
    EXPECT_TRUE(condicio.endsWith(U(" AND (DEPARTAMENTO=-7)"))) << condicio.toStdString();
    EXPECT_TRUE(totsP);
    EXPECT_FALSE(totsD);
}

// First and last purchase-invoice dates: by series and supplier; none leaves the caller's dates.
TEST_P(InformesProveidors, PurchaseInvoiceDatesBySeriesAndSupplier)
{
    // Series A spans both suppliers, from 10 March to 5 October; adding supplier 4 narrows it to
    // its single invoice, so first and last are both 20 April. Series C has no invoices and gives
    // back the dates passed in.
    const struct {
        const char *serie, *proveidor;
        QDate primera, ultima;
    } casos[] = {{"A", "", QDate(2026, 3, 10), QDate(2026, 10, 5)},
                 {"A", "4", QDate(2026, 4, 20), QDate(2026, 4, 20)},
                 {"B", "", QDate(2026, 6, 1), QDate(2026, 6, 1)},
                 {"", "-3", QDate(2026, 3, 10), QDate(2026, 10, 5)},
                 {"C", "", QDate(2000, 1, 1), QDate(2000, 1, 2)}};
    for (const auto& c : casos) {
        // Set again on each pass, to two different days that match no invoice, so that untouched
        // or swapped results show up.
        QDate primera(2000, 1, 1), ultima(2000, 1, 2);
        DonaDatesFacturesCompra(U(c.serie), U(c.proveidor), &context, primera, ultima);
        EXPECT_EQ(primera, c.primera) << c.serie << "/" << c.proveidor;
        EXPECT_EQ(ultima, c.ultima) << c.serie << "/" << c.proveidor;
    }
}

// The operations list: the supplier's lines of the period, under the page's filter, whose
// literals the engine writes (a quote stays a quote).
TEST_P(InformesProveidors, TheOperationsListPrintsTheSuppliersLinesUnderTheFilter)
{
    // A line in channel 'P1' that no invoice has. Its quantity of 4 and L_ST_STOCK of 0 set it
    // apart from the invoice lines, which have 1 in both, and its date falls inside the invoices'
    // period. The doubled quote is stored as a single one.
    Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PRO, L_CANTIDAD, "
            "L_P_UNIT, L_DTO, L_ST_STOCK) VALUES ('P1', 'A', 9, 1, :d, 'ART2', 'Pedido de O''Neil', 3, 4, 2.5, 0, 0)",
            {{"d", QDate(2026, 7, 1)}});
    Empresa().Commit();
    tZ72Opcions c = Opcions({{"Numero_Proveedor", "3"}, {"Valor_Stock_Inicial", "0"}, {"Valor_Stock_Final", "2"}});
    // No period is answered here, so the call has to supply it: the first and last invoice dates
    // of supplier 3, as text in day/month/year.
    const tZ72Opcions respostes = tKDCOMP_B::RespostesDesDeFinestra(&context, c);
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Inicial")).toString(), U("10/03/26"));
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Final")).toString(), U("05/10/26"));
    QString text = Operacions(respostes);
    for (const char* s : {"Compra RUE-0001", "Compra RUE-0002", "Compra RUE-B001", "Pedido de O'Neil"})
        EXPECT_TRUE(text.contains(U(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(U("SUR-0001")));

    // L_CANTIDAD>1 keeps the line of 4 units and drops those of 1. The period's first day counts:
    // RUE-B001 is dated exactly 1 June and has to be printed.
    const struct {
        const char* nom;
        const char* filtre;
        const char* desde;
        QStringList hi, no;
    } casos[] = {
        {"a text with a quote", "L_DESCRIP='Pedido de O''Neil'", "01/01/26", {U("Pedido de O'Neil")}, {U("Compra RUE-0001")}},
        {"a number", "L_CANTIDAD>1", "01/01/26", {U("Pedido de O'Neil")}, {U("Compra RUE-0002")}},
        {"the period", "", "01/06/26", {U("Compra RUE-B001"), U("Compra RUE-0002")}, {U("Compra RUE-0001")}},
    };
    for (const auto& k : casos) {
        // A fresh copy for each case, so that one case's filter and date do not reach the next.
        tZ72Opcions o = respostes;
        o.fPosaValorOpcio(U("Expresion_Filtro"), U(k.filtre));
        o.fPosaValorOpcio(U("Fecha_Inicial"), U(k.desde));
        text = Operacions(o);
        for (const QString& s : k.hi)
            EXPECT_TRUE(text.contains(s)) << k.nom << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : k.no)
            EXPECT_FALSE(text.contains(s)) << k.nom << ": " << s.toStdString() << "\n" << text.toStdString();
    }
    // A filter the grammar refuses, or a supplier that is no number, prints nothing.
    for (auto [nom, valor] : {std::pair{"Expresion_Filtro", "L_CANTIDAD>1) OR (1=1"}, std::pair{"Numero_Proveedor", "3 OR 1=1"}}) {
        tZ72Opcions o = respostes;
        o.fPosaValorOpcio(U(nom), U(valor));
        tZ72Opcions condicions;
        EXPECT_FALSE(tKDCOMP_B::Condicions(&context, o, condicions)) << nom;
        // "Compra" starts the description of every invoice line, so its absence shows that none
        // was printed.
        EXPECT_FALSE(Operacions(o).contains(U("Compra"))) << nom;
    }
    // Totals only: the total without the lines.
    tZ72Opcions o = respostes;
    o.fPosaValorOpcio(U("Solo_Totales"), U("true"));
    text = Operacions(o);
    EXPECT_TRUE(text.contains(U("Total operaciones"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("Compra RUE-0001"))) << text.toStdString();
}

// GoogleTest joins parameterised tests with their engines when the run starts, so the test below
// this line takes part as well.
EMPRESA_PROVA_MOTORS(InformesProveidors);

// The operations list's dialog as the supplier window opens it, answered as it comes (its date
// fields answer dates, not text): its answers name the supplier and print his lines, not only
// their total.
TEST_P(InformesProveidors, TheOperationsListsDialogAsItOpensPrintsTheSuppliersLines)
{
    TKDCOMPF definicio;
    const tZ72LisrDefArrayObjecteFormulari preguntes =
        definicio.DefineixPreguntes(&context, OpcionsOperacionsProveidor(3, U("BODEGAS RUEDA"), QString(), 0, false));
    tZ72Opcions respostes;
    // Stands in for a user who accepts the dialog unchanged. Constants and plain fields answer
    // their default. A check box answers one part of a text split at '$': the first if its flag is
    // true, otherwise the second, so "true$false" with the flag false gives "false". Other kinds
    // of object get no answer.
    for (const tZ72DialegDefObjecteFormulari& q : preguntes) {
        // Has to come before the general case for edit fields, which would answer the date as
        // text. An empty QTime with a valid date gives midnight.
        if (q.Tipus == tZ72DialegDefTipusObjecteEdit && q.TipusEdit == tData)
            respostes.fPosaValorOpcio(q.Name, QDateTime(DataDeText(q.ValorPredefinit.toString()), QTime()));
        else if (q.Tipus == tZ72DialegDefTipusObjecteValorConstant || q.Tipus == tZ72DialegDefTipusObjecteEdit)
            respostes.fPosaValorOpcio(q.Name, q.ValorPredefinit);
        else if (q.Tipus == tZ72DialegDefTipusObjecteCheckBox)
            respostes.fPosaValorOpcio(q.Name, q.ValorsResultatChecked_NoChecked.section(u'$', q.CheckBoxValorPredefinitNoChecked ? 0 : 1,
                                                                                        q.CheckBoxValorPredefinitNoChecked ? 0 : 1));
    }
    // Were this "true", the list would print the total without the supplier's lines.
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Solo_Totales")).toString(), U("false"));
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Inicial")).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(respostes.fBuscaValorOpcio(U("Fecha_Final")).toDate(), QDate(2026, 10, 5));
    tZ72Opcions condicions;
    QString error;
    // Here the conditions are built from date values, where the previous test gave text; both
    // forms have to be accepted.
    EXPECT_TRUE(tKDCOMP_B::Condicions(&context, respostes, condicions, &error)) << error.toStdString();
    const QString text = Operacions(respostes);
    for (const char* s : {"Compra RUE-0001", "Compra RUE-0002", "Compra RUE-B001"})
        EXPECT_TRUE(text.contains(U(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(U("SUR-0001"))) << text.toStdString();
}
