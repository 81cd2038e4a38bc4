// Point-of-sale printing through the report engine: which document and channel a print request
// finds, the destination switch, the layout choice, documents written to PDF and read back, and
// jobs that reach the test print scheduler (tickets, reprints, the letterhead, kitchen tickets), with
// a printer that does not exist reported by its name.
#include "EsperaEvents.h"
#include "PlanificadorCups.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VendaTPVProva.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.LlistesDef.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "VQ.Defs.Restaurant.h"
#include "Llistats.Motor.Document.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cups/cups.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// GoogleTest builds a new fixture object for each test, so the PDF counter, the temporary folder
// and the collected errors start fresh every time. The hooks set on global names and the values on
// glob outlive the object and have to be undone by hand.
class ImpressioTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it is
        // checked again here before anything uses the database or the context.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        // As at the program's start: reports see the company settings as variables.
        OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
        // Treball polls this queue to know when printing has ended, so it has to exist before a
        // test sends a job.
        CreaCuaImpressio(QCoreApplication::instance());
        InstallaImpressioTPV();
        // The hook holds a pointer to this fixture, so TearDown must clear it before the object
        // goes. Tests read the collected texts to check that a printer was named, or that nothing
        // failed.
        OnErrorImpressioTPV = [this](const QString& t) { errors << t; };
        // These are the values the tests look for: the company name on the printed pages, and T as
        // the series of a ticket that has none of its own.
        Executa("UPDATE KDINI SET I_EMPRESA='CASA QUORVA', I_PRN_HORA='S', I_SER_FACT='T'");
        // The UPDATE goes straight to the table, so the context has to reload its values. Every
        // later change of KDINI in these tests repeats this step.
        context.RefrescaValorsTaulaINI();
    }
    void TearDown() override
    {
        OnErrorImpressioTPV = nullptr;
        OnRegistraFuncionsAvaluador = nullptr;
        // The command line is shared through glob, so a /TPVPREVIEW left here would turn the next
        // test's printing into a preview.
        glob->ParametresLiniaComandes.clear();
        VendaTPVProva::TearDown();
    }
    void Usuari(const char* camp, const QString& valor)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text, while the
        // value is bound. The row changed is that of user X, and the next line loads it again into
        // the context.
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET %1=:v WHERE U_CODIGO='X'").arg(S(camp)),
                                                   {{S("v"), valor}}));
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(S("X")));
    }
    // An open document of table 5 with two lines; its open-document number.
    int DocumentObert(tTipusDocumentTPV tipus, const QString& serie = QString())
    {
        // The stored net total is 2 x 12.5 + 1 x 3 = 28. Printed documents show prices with VAT,
        // so the tests expect 33.89 for these same lines.
        tVQTPC_B_DadesDocumentAparcat d;
        d.Capcalera.V_MESA = 5;
        d.Capcalera.V_PERSONAS = 2;
        d.Capcalera.V_TIP_DOC = tipus;
        d.Capcalera.V_SER_FAC = serie;
        for (const auto& [codi, descripcio, quantitat, preu] :
             {std::tuple{"A1", "ENTRECOT", "2", "12.5"}, std::tuple{"A2", "VINO", "1", "3"}}) {
            tVQTPC_B_DadesTPL l;
            l.V_CODIGO = S(codi);
            l.V_DESCRIP = S(descripcio);
            l.V_TIPO_IVA = 1;
            l.V_CANTIDAD = Mn(quantitat);
            l.V_P_UNIT = Mn(preu);
            l.V_SECCION = 100;
            d.Linies.append(l);
        }
        // The document's number is read from the header after this call, which is what stores it;
        // callers use that number as {num_cap}.
        tVQTPC_B::GravaDocument(d, tipus, etOcupat, 0, tExplotacio{}, tAcumulats{}, S("A"), Money());
        // The total and the series are written directly after saving, so each test knows exactly
        // what the row holds. With no series given, an empty one is written.
        Executa(QStringLiteral("UPDATE KDTPV SET V_TOTAL=28, V_SER_FAC=:s WHERE V_NUM_CAP=%1").arg(d.Capcalera.V_NUM_CAP),
                {{S("s"), serie}});
        return d.Capcalera.V_NUM_CAP;
    }
    // What posting leaves of an open document: its number, and no lines.
    void Posteja(int numCap, int numDoc)
    {
        // The header row stays and is still found by its V_NUM_CAP. Only the lines go, so a print
        // of a posted document has to take them from another table.
        Executa(QStringLiteral("DELETE FROM KDTPL WHERE V_NUM_CAP=%1").arg(numCap));
        Executa(QStringLiteral("UPDATE KDTPV SET V_NUM_DOC=%1 WHERE V_NUM_CAP=%2").arg(numDoc).arg(numCap));
    }
    void Ticket(int numero, const char* codi, const char* descripcio, const char* preu)
    {
        // The line number is fixed at 1 and the quantity at 1, so this makes tickets of a single
        // line. The test that needs several lines or VAT rates inserts its rows itself. The price
        // is put into the SQL as a number and so needs a decimal point.
        Executa(QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,"
                               "T_SECCION,T_ACUMULAD) VALUES (%1,1,'2026-03-10',:c,:d,0,1,%2,100,'N')")
                    .arg(numero)
                    .arg(S(preu)),
                {{S("c"), S(codi)}, {S("d"), S(descripcio)}});
    }
    // Runs the print definition to a PDF and answers its text.
    QString APdf(tZ72Opcions o)
    {
        // The counter gives each call its own file, so a test can print several documents without
        // one replacing another.
        const QString fitxer = dir.filePath(QStringLiteral("doc%1.pdf").arg(++pdfs));
        QFile f(fitxer);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        // The options come by value, so this one is added to the copy. InvoicesPrintTheirCustomer
        // counts on that when it prints twice from the same options, before and after posting.
        o.fPosaValorOpcio(S("{NoMostrarMensajeNoHayDatos}"), S("S"));
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tVQTPVImpressio>(), desti, o, nullptr, &f);
        // Closing writes out what is still buffered; pdftotext runs as a separate program and
        // reads the file from disk.
        f.close();
        // To look at the pages: a folder where each file is kept.
        const QString guarda = qEnvironmentVariable("QUORVA_TEST_PDF_DIR");
        if (!guarda.isEmpty())
            QFile::copy(fitxer, guarda + QStringLiteral("/tpv-%1.pdf").arg(pdfs));
        // With -layout, pdftotext keeps the columns of a row on one text line, which the patterns
        // joining a description to its quantity and prices depend on. The final dash sends the
        // text to standard output.
        return PlanificadorCups::Eina(S("pdftotext"), {S("-layout"), fitxer, S("-")});
    }
    // Waits for the queue and answers the text of our new job on that printer.
    QString Treball(PlanificadorCups& cups, const QString& cua, const QStringList& abans, const QString& esperat)
    {
        // An empty queue is not enough, as its thread may still be working on the last job, so
        // both are waited for. A timeout is recorded as a failure but the text is still fetched.
        // The caller must take the list of earlier jobs before printing, or the new one could not
        // be told apart.
        EXPECT_TRUE(testsupport::Espera([] { return CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil(); }, 30000));
        return cups.TextNou(cua, abans, esperat);
    }
    // The folder and the PDFs in it are deleted along with the fixture.
    QTemporaryDir dir;
    int pdfs = 0;
    QStringList errors;
};

TEST_P(ImpressioTPV, OpenOrPostedDocumentGivesChannelAndSeries)
{
    const int ticket = DocumentObert(etdTPV_Ticket);
    const int ticketSerie = DocumentObert(etdTPV_Ticket, S("S"));
    const int albara = DocumentObert(etdTPV_Albara, S("X"));
    const int factura = DocumentObert(etdTPV_Factura, S("B"));
    const struct {
        const char* Nom;
        int NumCap;
        int Posteja;      // document number posting gave (0: still open)
        const char* FactTic;
        const char* Canal;
        const char* Serie;
        int Numero;
    } casos[] = {
        // A ticket is named by the tickets' series, or the one it was numbered in.
        {"open ticket", ticket, 0, "G", "TK_PARK", "T", 0},
        {"open delivery note, always series A", albara, 0, "G", "C2_PARK", "A", 0},
        {"open invoice", factura, 0, "G", "C3_PARK", "B", 0},
        {"open ticket, tickets invoiced one by one", ticket, 0, "I", "TK_PARK", "T", 0},
        {"posted ticket", ticket, 12, "G", "TK", "T", 12},
        {"posted ticket numbered in a series of its own", ticketSerie, 13, "G", "TK", "S", 13},
        {"posted ticket printed as its invoice", ticket, 12, "I", "C3", "T", 12},
        {"posted delivery note", albara, 3, "G", "C2", "A", 3},
        {"posted invoice", factura, 41, "G", "C3", "B", 41},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        // Zero leaves the document as it is. The same ticket is posted twice with number 12, which
        // only writes the same values again.
        if (c.Posteja != 0)
            Posteja(c.NumCap, c.Posteja);
        // The setting stays from one row to the next, so it is written and reloaded for each.
        Executa(QStringLiteral("UPDATE KDINI SET I_FACT_TIC='%1'").arg(S(c.FactTic)));
        context.RefrescaValorsTaulaINI();
        tZ72Opcions o;
        // The request starts from channel TK for every kind of document, so a result such as
        // C2_PARK or C3 can only come from the stored document.
        o.fPosaValorOpcio(S("canal"), S("TK"));
        o.fPosaValorOpcio(S("{num_cap}"), c.NumCap);
        ASSERT_TRUE(tVQTPVImpressio::PreparaOpcions(o));
        EXPECT_EQ(o.fBuscaValorOpcio(S("canal")).toString(), S(c.Canal));
        EXPECT_EQ(o.fBuscaValorOpcio(S("serie")).toString(), S(c.Serie));
        // An open document has no number yet and gives 0.
        EXPECT_EQ(o.fBuscaValorOpcio(S("numerodocumento")).toInt(), c.Numero);
        EXPECT_EQ(o.fBuscaValorOpcio(S("P_MESA")).toInt(), 5);
        EXPECT_EQ(o.fBuscaValorOpcio(S("P_PERSONAS")).toInt(), 2);
        // The expected flag is read from the case's name, so the word "ticket" in a name is part
        // of the test and a new or renamed row must respect it. The ticket printed as its invoice
        // still carries the flag, although its channel is C3.
        EXPECT_EQ(o.ExisteixOpcio(S("{EsTicket}")), QByteArray(c.Nom).contains("ticket"));
    }
    // An open document that no longer exists leaves the caller's options; an unknown type prints nothing.
    tZ72Opcions o;
    o.fPosaValorOpcio(S("canal"), S("C2"));
    // No document has this number, so channel C2 must come back untouched and the answer is still
    // true.
    o.fPosaValorOpcio(S("{num_cap}"), 999);
    ASSERT_TRUE(tVQTPVImpressio::PreparaOpcions(o));
    EXPECT_EQ(o.fBuscaValorOpcio(S("canal")).toString(), S("C2"));
    // The row exists here but its type is unknown, and that is what makes the answer false, unlike
    // the missing document above.
    Executa(QStringLiteral("UPDATE KDTPV SET V_TIP_DOC='Z' WHERE V_NUM_CAP=%1").arg(ticket));
    o.fPosaValorOpcio(S("{num_cap}"), ticket);
    EXPECT_FALSE(tVQTPVImpressio::PreparaOpcions(o));
    // The retail product prints no table or diners.
    glob->SetPrograma2B(S("PW"));
    // This invoice is stored with table 5, so a 0 shows that the product decides and not the data.
    o.fPosaValorOpcio(S("{num_cap}"), factura);
    ASSERT_TRUE(tVQTPVImpressio::PreparaOpcions(o));
    EXPECT_EQ(o.fBuscaValorOpcio(S("P_MESA")).toInt(), 0);
    // The product code lives on glob and this fixture's TearDown does not restore it, so the test
    // does.
    glob->SetPrograma2B(S("VQ"));
}

TEST_P(ImpressioTPV, PreviewSwitchAndLayoutChoice)
{
    // The switch counts only when written exactly, in capitals and as a whole word. It diverts
    // only what was going to the printer: an export stays an export even with the switch present.
    const struct {
        QStringList Parametres;
        tZ72DestiLlista Desti, Esperat;
    } destins[] = {
        {{}, tZ72DestiLlistaImpressora, tZ72DestiLlistaImpressora},
        {{S("/TPVPREVIEW")}, tZ72DestiLlistaImpressora, tZ72DestiLlistaPantalla},
        {{S("/tpvpreview")}, tZ72DestiLlistaImpressora, tZ72DestiLlistaImpressora},
        {{S("/TPVPREVIEWX")}, tZ72DestiLlistaImpressora, tZ72DestiLlistaImpressora},
        {{S("/TPVPREVIEW")}, tZ72DestiLlistaExporta, tZ72DestiLlistaExporta},
    };
    for (const auto& d : destins) {
        glob->ParametresLiniaComandes = d.Parametres;
        EXPECT_EQ(tVQTPVImpressio::DestiSegonsTPVPreview(d.Desti), d.Esperat) << d.Parametres.join(u' ').toStdString();
    }
    // The last row above left /TPVPREVIEW set; it is replaced so that the rest runs without it.
    glob->ParametresLiniaComandes = {S("/X")};
    // Printing from the point of sale changes the type but not the default layout: C2 gives VTCA
    // there and VECA elsewhere, both with KDVECA01. Tickets have VETK either way, and the _PARK
    // and _MEMBRETE endings make no difference.
    const struct {
        const char* Canal;
        bool DesdeTPV;
        const char* Tipus;
        const char* Format;
    } formats[] = {
        {"TK", false, "VETK", "KDVETK01"},      {"TK_PARK", true, "VETK", "KDVETK01"},
        {"TK_MEMBRETE", true, "VETK", "KDVETK01"}, {"C2", true, "VTCA", "KDVECA01"},
        {"C3_PARK", true, "VTCF", "KDVECF01"},  {"C3", false, "VECF", "KDVECF01"},
        {"C2", false, "VECA", "KDVECA01"},      {"C1", false, "VECC", "KDVECC01"},
    };
    for (const auto& f : formats) {
        // The results come back through these variables, declared inside the loop so that no row
        // can pass on the values of the one before.
        QString tipus, format;
        int impressora = -1, safata = -1;
        tVQTPVImpressio::KDVECIdentificaFormatLLista(S(f.Canal), f.DesdeTPV, tipus, format, impressora, safata);
        EXPECT_EQ(tipus, S(f.Tipus)) << f.Canal;
        EXPECT_EQ(format, S(f.Format)) << f.Canal;
    }
    // The user's own ticket format and printer.
    Usuari("U_FMTVETK", S("KD_FMT_VETKMEU"));
    Usuari("U_FVETK_I", S("2"));
    QString tipus, format;
    // Starting from 0, the 2 checked below can only come from the user's U_FVETK_I.
    int impressora = 0, safata = 0;
    tVQTPVImpressio::KDVECIdentificaFormatLLista(S("TK"), true, tipus, format, impressora, safata);
    EXPECT_EQ(format, S("KD_FMT_VETKMEU"));
    EXPECT_EQ(impressora, 2);
}

TEST_P(ImpressioTPV, DocumentsWrittenToPdf)
{
    const int numCap = DocumentObert(etdTPV_Ticket);
    tZ72Opcions o;
    o.fPosaValorOpcio(S("canal"), S("TK"));
    o.fPosaValorOpcio(S("{num_cap}"), numCap);
    o.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
    // Both amounts are printed as handed over. The change is not worked out from the total: 30.00
    // would not even cover the 33.89 charged.
    o.fPosaValorOpcio(S("COBRADO"), 30.0);
    o.fPosaValorOpcio(S("CAMBIO"), 2.0);
    // The open ticket: its lines at their prices with VAT, the total charged with its VAT per rate,
    // the tendered amount and the time of printing. 2 x 12.50 and 1 x 3.00 at 21 %: 15.13 and 3.63
    // each, 33.89 in all, of which 28.01 base and 5.88 VAT.
    const QString obert = APdf(o);
    EXPECT_TRUE(obert.contains(S("CASA QUORVA"))) << obert.toStdString();
    // VAT is added to the unit price and rounded before multiplying: 12.5 x 1.21 = 15.125, rounded
    // to 15.13, and twice that is 30.26. Rounding only the line, 25 x 1.21, would give 30.25.
    EXPECT_TRUE(obert.contains(QRegularExpression(S("ENTRECOT\\s+2,00\\s+15,13\\s+30,26")))) << obert.toStdString();
    EXPECT_TRUE(obert.contains(QRegularExpression(S("VINO\\s+1,00\\s+3,63\\s+3,63")))) << obert.toStdString();
    EXPECT_TRUE(obert.contains(QRegularExpression(S("TOTAL\\s+33,89")))) << obert.toStdString();
    EXPECT_TRUE(obert.contains(S("IVA incluido"))) << obert.toStdString();
    // The base is worked back from the total with VAT: 33.89 / 1.21 = 28.01, and the remaining
    // 5.88 is the VAT. It is therefore one cent above the net 28.00 of the lines.
    EXPECT_TRUE(obert.contains(QRegularExpression(S("21%\\s+28,01\\s+5,88")))) << obert.toStdString();
    EXPECT_TRUE(obert.contains(QRegularExpression(S("Entregado\\s+30,00\\s+Cambio\\s+2,00")))) << obert.toStdString();
    EXPECT_TRUE(obert.contains(QRegularExpression(S("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d")))) << obert.toStdString();
    EXPECT_TRUE(obert.contains(S("Mesa 5"))) << obert.toStdString();
    // Posted tickets 3 and 4 reprinted as a range, not valued and without time.
    Ticket(3, "A1", "ENTRECOT", "12.5");
    Ticket(4, "A2", "VINO", "3");
    tZ72Opcions r;
    r.fPosaValorOpcio(S("canal"), S("TK"));
    // The range includes both ends, so tickets 3 and 4 must both appear. There is no {num_cap},
    // because posted tickets are found by number.
    r.fPosaValorOpcio(S("numerodocumento"), 3);
    r.fPosaValorOpcio(S("{numerodocumentofinintervalo}"), 4);
    r.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
    // An empty time is given on purpose: no hh:mm may then appear anywhere in the text, as checked
    // below.
    r.fPosaValorOpcio(S("HORA_TICKET"), QString());
    r.fPosaValorOpcio(S("{ticketSenseValorar}"), S("S"));
    const QString rang = APdf(r);
    EXPECT_TRUE(rang.contains(S("Ticket 3"))) << rang.toStdString();
    EXPECT_TRUE(rang.contains(S("Ticket 4"))) << rang.toStdString();
    EXPECT_TRUE(rang.contains(S("VINO"))) << rang.toStdString();
    EXPECT_FALSE(rang.contains(S("12,50"))) << rang.toStdString();
    EXPECT_FALSE(rang.contains(S("TOTAL"))) << rang.toStdString();
    EXPECT_FALSE(rang.contains(QRegularExpression(S("\\d\\d:\\d\\d")))) << rang.toStdString();
    // The letterhead alone needs no document.
    tZ72Opcions m;
    // Neither a number nor a {num_cap} is given, so the company name has to come from the settings
    // alone.
    m.fPosaValorOpcio(S("canal"), S("TK_MEMBRETE"));
    m.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
    const QString membrete = APdf(m);
    EXPECT_TRUE(membrete.contains(S("CASA QUORVA"))) << membrete.toStdString();
    EXPECT_FALSE(membrete.contains(S("Ticket"))) << membrete.toStdString();
}

// An invoice printed from the point of sale shows who it is for: an open one its customer's row, a
// posted one the customer's data the invoice was written with.
TEST_P(ImpressioTPV, InvoicesPrintTheirCustomer)
{
    // Name, address and tax number all differ from those of the invoice inserted later, so the
    // printed text shows which row was used.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) "
            "VALUES (31,'BAR DEL PUERTO','MUELLE 4','CADIZ','B11111111',9,1,'A',0)");
    const int factura = DocumentObert(etdTPV_Factura, S("B"));
    Executa(QStringLiteral("UPDATE KDTPV SET V_CLIENTE=31 WHERE V_NUM_CAP=%1").arg(factura));
    tZ72Opcions o;
    o.fPosaValorOpcio(S("canal"), S("TK"));
    o.fPosaValorOpcio(S("{num_cap}"), factura);
    o.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
    const QString oberta = APdf(o);
    for (const char* t : {"BAR DEL PUERTO", "MUELLE 4", "CADIZ", "NIF B11111111", "ENTRECOT"})
        EXPECT_TRUE(oberta.contains(S(t))) << t << "\n" << oberta.toStdString();
    // Posted as invoice B41: the invoice's own copy of the customer, not the customer's row today.
    Posteja(factura, 41);
    // The town is the same in both rows, so it proves nothing and is left out of the checks after
    // posting.
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_DOM_CLPR,F_LOC_CLPR,"
            "F_NIF_CLPR,F_TOTAL) VALUES ('C','B',41,'2026-03-10',31,'PUERTO VIEJO SL','DARSENA 2','CADIZ','B22222222',28)");
    // Posting has emptied KDTPL, so the invoice's line is supplied here. The header above goes by
    // channel C and its lines by C3.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_DESCRIP,"
            "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,L_FOR_PAGO) VALUES "
            "('C3','B',41,0,1,'2026-03-10',0,'A1','ENTRECOT',31,2,12.5,0,0,0,1,0,0,'00000')");
    // The options are the same as for the open invoice; only the stored document has changed, and
    // that alone must switch the print to B41.
    const QString posteja = APdf(o);
    for (const char* t : {"PUERTO VIEJO SL", "DARSENA 2", "NIF B22222222", "Factura B41"})
        EXPECT_TRUE(posteja.contains(S(t))) << t << "\n" << posteja.toStdString();
    EXPECT_FALSE(posteja.contains(S("BAR DEL PUERTO"))) << posteja.toStdString();
    // A ticket is for nobody.
    const int ticket = DocumentObert(etdTPV_Ticket);
    // The ticket does have a customer in its row, so the missing name below is a decision of the
    // print and not a lack of data.
    Executa(QStringLiteral("UPDATE KDTPV SET V_CLIENTE=31 WHERE V_NUM_CAP=%1").arg(ticket));
    tZ72Opcions t;
    t.fPosaValorOpcio(S("canal"), S("TK"));
    t.fPosaValorOpcio(S("{num_cap}"), ticket);
    t.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
    const QString tiquet = APdf(t);
    EXPECT_FALSE(tiquet.contains(S("BAR DEL PUERTO"))) << tiquet.toStdString();
}

TEST_P(ImpressioTPV, KitchenTicketRows)
{
    tDadesComparacio d;
    // The second number comes back as L_O_PREP in the rows below, and the index returned ties the
    // two comments to this dish.
    int i = d.Afegeix(tDadesComparacio::CodificaArticle(1, 2, S("A1"), S("ENTRECOT")), Mn("2"));
    d.AfegeixComentari(i, S("POCO HECHO"));
    d.AfegeixComentari(i, S("SIN SAL"));
    d.Afegeix(tDadesComparacio::CodificaArticle(1, 1, S("C1"), S("*ENSALADA")), Mn("-1"));
    QString linies;
    // The Lineas option is one single text: in each entry, character 1 separates the description
    // from its quantity and character 2 ends the entry.
    for (int k = 0; k < d.Count(); ++k)
        linies += d.Strings.at(k) + QChar(1) + MonedaATextAmbPunt(d.DonaQuantitat(k)) + QChar(2);
    tZ72Opcions o;
    o.fPosaValorOpcio(S("Lineas"), linies);
    o.fPosaValorOpcio(S("NumeroAparcado"), 17);
    std::unique_ptr<LocalConnection> local;
    // Each comment becomes a row of its own after its dish, with quantity 0, an empty L_CODIGO and
    // the dish's code in L_CODIGO_O. That is how POCO HECHO stays linked to A1. The negative
    // quantity of C1 is kept.
    ASSERT_TRUE(tVQTPVImpressioTicketElaboracio::OmpleKDTEM(local, o, QDateTime(QDate(2026, 3, 10), QTime(13, 0))));
    // The table belongs to the local connection, so the pointer is good only while that lives.
    MemoryTable* t = local->Table(S("KDTEM"));
    ASSERT_NE(t, nullptr);
    QStringList files;
    for (bool ok = t->First(); ok && !t->Eof(); t->Next()) {
        files << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(t->Value(S("L_ID")).toInt())
                     .arg(t->Value(S("L_O_PREP")).toInt())
                     .arg(t->Value(S("L_CODIGO")).toString(), t->Value(S("L_CODIGO_O")).toString(),
                          t->Value(S("L_DESCRIP")).toString(), MonedaATextAmbPunt(t->Value(S("L_CANTIDAD")).value<Money>()))
                     .arg(t->Value(S("L_FECH_DOC")).toDate().toString(S("yyyyMMdd")))
                     .arg(t->Value(S("L_NUM_CAP")).canConvert<Money>() && t->Value(S("L_NUM_CAP")).metaType() == QMetaType::fromType<Money>()
                              ? MonedaATextAmbPunt(t->Value(S("L_NUM_CAP")).value<Money>())
                              : t->Value(S("L_NUM_CAP")).toString());
        // Four rows are expected; this ends the loop should the table never reach its end.
        if (files.size() > 10)
            break;
    }
    // All rows are compared as one text, so their order is checked too and a failure shows the
    // whole table.
    EXPECT_EQ(files.join(u'\n').toStdString(), (QStringList{S("1|2|A1|A1|ENTRECOT|2|20260310|17"), S("2|2||A1|POCO HECHO|0|20260310|17"),
                                  S("3|2||A1|SIN SAL|0|20260310|17"), S("4|1|C1||*ENSALADA|-1|20260310|17")}).join(u'\n').toStdString());
}

// A valued range of posted tickets: each ticket with its own lines at their prices with VAT, its
// own total and VAT per rate; the simplified invoice says VAT is included.
TEST_P(ImpressioTPV, ARangeOfTicketsTotalsEachTicketOnItsOwn)
{
    // Ticket 3 mixes VAT types 1 and 2, which print as 21 % and 10 %, while ticket 4 has only the
    // first. A total or a rate carried over from one ticket to the next would therefore show.
    for (const auto& [numero, linia, descripcio, tipus, preu] :
         {std::tuple{3, 1, "ENTRECOT", 1, "12.5"}, std::tuple{3, 2, "AGUA", 2, "2"}, std::tuple{4, 1, "VINO", 1, "3"}})
        Executa(QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
                               "T_P_UNIT,T_SECCION,T_ACUMULAD) VALUES (%1,%2,'2026-03-10','A1',:d,%3,0,1,%4,100,'N')")
                    .arg(numero)
                    .arg(linia)
                    .arg(tipus)
                    .arg(S(preu)),
                {{S("d"), S(descripcio)}});
    tZ72Opcions r;
    r.fPosaValorOpcio(S("canal"), S("TK"));
    r.fPosaValorOpcio(S("numerodocumento"), 3);
    r.fPosaValorOpcio(S("{numerodocumentofinintervalo}"), 4);
    r.fPosaValorOpcio(S("{DesdeTPV}"), S("S"));
    r.fPosaValorOpcio(S("HORA_TICKET"), QString());
    // Runs of spaces and line breaks become single spaces, so the checks below can use plain text
    // instead of patterns.
    const QString t = APdf(r).simplified();
    // Ticket 3: 15.13 (21 %) and 2.20 (10 %), 17.33; ticket 4: 3.63.
    const qsizetype t3 = t.indexOf(S("Ticket 3")), t4 = t.indexOf(S("Ticket 4"));
    // The text is cut at these positions, so both tickets must be found, in order, before going
    // on.
    ASSERT_TRUE(t3 >= 0 && t4 > t3) << t.toStdString();
    const QString primer = t.mid(t3, t4 - t3), segon = t.mid(t4);
    // The heading may be printed above the ticket's number and so fall before the cut.
    EXPECT_TRUE(primer.contains(S("Factura simplificada")) || t.left(t3).contains(S("Factura simplificada"))) << t.toStdString();
    EXPECT_TRUE(primer.contains(S("ENTRECOT 1,00 15,13 15,13"))) << t.toStdString();
    EXPECT_TRUE(primer.contains(S("AGUA 1,00 2,20 2,20"))) << t.toStdString();
    EXPECT_TRUE(primer.contains(S("TOTAL 17,33"))) << t.toStdString();
    EXPECT_TRUE(primer.contains(S("IVA incluido"))) << t.toStdString();
    // The base comes from the price with VAT: 15.13 / 1.21 = 12.50, leaving 2.63. At 10 % it is
    // 2.20 / 1.10 = 2.00, leaving 0.20.
    EXPECT_TRUE(primer.contains(S("21% 12,50 2,63"))) << t.toStdString();
    EXPECT_TRUE(primer.contains(S("10% 2,00 0,20"))) << t.toStdString();
    EXPECT_TRUE(segon.contains(S("TOTAL 3,63"))) << t.toStdString();
    EXPECT_TRUE(segon.contains(S("21% 3,00 0,63"))) << t.toStdString();
    EXPECT_FALSE(segon.contains(S("10%"))) << t.toStdString();
}

TEST_P(ImpressioTPV, JobsReachTheSchedulerAndAMissingPrinterIsNamed)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    const QString cua = S("QuorvaMono");
    Usuari("U_I_NOMBRE", cua);
    // With printer 1 chosen, tickets go to the one named in U_I_NOMBRE; the end of this test
    // changes that name to one that does not exist.
    Usuari("U_FVETK_I", S("1"));
    Executa("UPDATE KDINI SET I_PRN_HORA='N'");
    context.RefrescaValorsTaulaINI();

    // The open ticket printed from the sale document.
    const int numCap = DocumentObert(etdTPV_Ticket);
    NouModel();
    // The sale document is read back from the database, so the print starts from what was stored.
    ASSERT_TRUE(tVQTPC_B::CarregaDocumentSegonsID(numCap, fDades->DocumentAparcat));
    // The jobs already there are listed before each print, so that Treball can recognise the new
    // one.
    QStringList abans = cups.Treballs(cua);
    EXPECT_TRUE(fDades->ImprimirTicket(Mn("30"), Mn("2"), S("EUR"), S("Euro")));
    QString text = Treball(cups, cua, abans, S("ENTRECOT"));
    EXPECT_TRUE(text.contains(S("VINO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("33,89"))) << text.toStdString();

    // A reprint of a range, not valued.
    Ticket(8, "A1", "CHULETON", "20");
    Ticket(9, "A2", "CERVEZA", "2");
    abans = cups.Treballs(cua);
    ReimprimeixTiquets(8, 9, false, QString());
    text = Treball(cups, cua, abans, S("CHULETON"));
    EXPECT_TRUE(text.contains(S("CERVEZA"))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("20,00"))) << text.toStdString();

    // The letterhead.
    Executa("UPDATE KDINI SET I_EMPRESA='MEMBRETE DE PRUEBA'");
    context.RefrescaValorsTaulaINI();
    abans = cups.Treballs(cua);
    ImprimeixMembreteTiquet();
    text = Treball(cups, cua, abans, S("MEMBRETE DE PRUEBA"));
    EXPECT_TRUE(text.contains(S("MEMBRETE DE PRUEBA"))) << text.toStdString();

    // A kitchen ticket of a document parked on another table, on the user's kitchen printer 1.
    const QString cuina = S("QuorvaColor");
    // The kitchen has a queue of its own, so its job cannot be mistaken for one of the tickets
    // above.
    Usuari("U_I_ELA1", cuina);
    fReixa->SetRowCount(2);
    fReixa->fSetCells(fDades->kColTPVCodi, 0, S("A1"));
    fReixa->fSetCells(fDades->kColTPVDescripcio, 0, S("ENTRECOT"));
    fReixa->fSetCells(fDades->kColTPVQuantitat, 0, S("3"));
    fReixa->fSetCells(fDades->kColTPVSeccio, 0, S("100"));
    tVQElaboracio e;
    e.CalculaElaboracions(*fDades);
    // The table is changed after the calculation: the stored document is at table 5 and the one in
    // memory now at 7. The kitchen ticket has to name both, "Mesa 5" and "Cambio a mesa 7".
    fDades->DocumentAparcat.Capcalera.V_MESA = 7;
    abans = cups.Treballs(cuina);
    // The answer lists the printers that could not be used, so an empty list means that the ticket
    // went out.
    EXPECT_TRUE(e.ImprimeixResultatCalculsElaboracions(*fDades).isEmpty());
    text = Treball(cups, cuina, abans, S("Cambio a mesa 7"));
    EXPECT_TRUE(text.contains(S("Cambio a mesa 7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Mesa 5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("ENTRECOT"))) << text.toStdString();
    // Nothing may have failed so far; the count of two errors further down relies on it.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // A printer the system does not know: reported by name, nothing printed, the document unchanged.
    const QString abansDocument = Estat(numCap);
    Usuari("U_I_ELA1", S("COCINA FANTASMA"));
    tVQElaboracio e2;
    e2.CalculaElaboracions(*fDades);
    EXPECT_EQ(e2.ImprimeixResultatCalculsElaboracions(*fDades), QStringList{S("COCINA FANTASMA")});
    Usuari("U_I_NOMBRE", S("TICKETS FANTASMA"));
    EXPECT_FALSE(fDades->ImprimirTicket(Money(), Money(), QString(), QString()));
    // One error for each failed print, in the order they were made: the kitchen's first and then
    // the ticket's.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(0).contains(S("\"COCINA FANTASMA\""))) << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).contains(S("\"TICKETS FANTASMA\""))) << errors.at(1).toStdString();
    EXPECT_EQ(Estat(numCap), abansDocument);
}

// While it lives, the system has no printer: the print system (CUPS) is out of reach.
struct SistemaSenseImpressores {
    SistemaSenseImpressores() { cupsSetServer("/nonexistent/quorva-sense-impressores.sock"); }
    // As a destructor, it gives back the default server even when a failed ASSERT leaves the test
    // early.
    ~SistemaSenseImpressores() { cupsSetServer(nullptr); }
};

// With no printer on the system, the bill is offered as the preview or a PDF file, by its name: the
// PDF chosen is written whole and the user told where; a declined offer prints nothing and says so.
TEST_P(ImpressioTPV, WithNoPrinterTheBillIsOfferedAsAPdfFile)
{
    const SistemaSenseImpressores sense;
    ASSERT_TRUE(ImpressoraPrograma().Printers().isEmpty());
    const int numCap = DocumentObert(etdTPV_Ticket);
    NouModel();
    ASSERT_TRUE(tVQTPC_B::CarregaDocumentSegonsID(numCap, fDades->DocumentAparcat));
    QStringList ofertes, avisos;
    const QString pdf = dir.filePath(S("cuenta mesa 5.pdf"));
    // The offer's hook captures this variable by reference, so assigning to it later changes the
    // answer to the next offer.
    tZ72RespostaSenseImpressora resposta{tZ72RespostaSenseImpressora::PDF, pdf};
    OnSenseImpressora = [&](const QString& document) {
        ofertes << document;
        return resposta;
    };
    SetInformationHandler([&](const QString& text, const QString&) { avisos << text; });
    EXPECT_TRUE(fDades->ImprimirTicket(Mn("30"), Mn("2"), S("EUR"), S("Euro")));
    ASSERT_EQ(ofertes.size(), 1);
    EXPECT_TRUE(ofertes.at(0).startsWith(S("Ticket"))) << ofertes.at(0).toStdString();
    // Reading the text back shows that the file is a complete PDF with the same amounts as a
    // normal print, not merely that it exists.
    const QString text = PlanificadorCups::Eina(S("pdftotext"), {S("-layout"), pdf, S("-")});
    EXPECT_TRUE(text.contains(QRegularExpression(S("ENTRECOT\\s+2,00\\s+15,13\\s+30,26")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(S("TOTAL\\s+33,89")))) << text.toStdString();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(pdf)) << avisos.at(0).toStdString();

    // Declined: no file, nothing reported as printed.
    QFile::remove(pdf);
    // A default answer stands for a declined offer.
    resposta = {};
    EXPECT_FALSE(fDades->ImprimirTicket(Mn("30"), Mn("2"), S("EUR"), S("Euro")));
    EXPECT_EQ(ofertes.size(), 2);
    EXPECT_FALSE(QFile::exists(pdf));
    // Both hooks refer to local variables of this test, so they are cleared before those go out of
    // scope.
    OnSenseImpressora = nullptr;
    SetInformationHandler(nullptr);
}

EMPRESA_PROVA_MOTORS(ImpressioTPV);

}  // namespace
