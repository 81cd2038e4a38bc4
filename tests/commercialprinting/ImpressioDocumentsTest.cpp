// Printing of commercial documents through the report engine, on every engine: the format,
// printer, tray and language a user gets; the copies of an invoice; the delivery notes of an
// invoice; the files of a reprint; the print data (addressee lines, internal lines, "-" lines,
// global invoices) and the document variables and report functions, read back from PDF files;
// a document on the test print scheduler; series and numbers that reach the statements bound;
// the room left below article pictures, the special-tax legends and the translated descriptions.
#include "EmpresaImpressio.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "KD.Operacions.Vendes.ReimpressioDocuments.Dialeg.h"
#include "KD.Informes.CompresVendes.KDVEFX.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Finestres.Tractament.h"
#include "PlanificadorCups.h"
#include "RespostesMissatges.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.Correu.Enviament.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Util.TextCatalogue.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QTextCursor>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <cmath>


namespace {

// These checks call the rule functions directly and use no company, so they are plain TESTs that
// run once instead of once per engine. A failure here points at a rule; the same rule failing only
// in the printing tests further down points at how the document run applies it.
TEST(ReglesImpressioDocuments, FormatGroupsTitlesAndTexts)
{
    using namespace kdimpressio;
    // What follows the channel code, as in "C0P", "C2PS12" or "C3_PARK", leaves the group
    // unchanged. "C4" has no group of its own: CanalFormat turns it into "C0", whose group is
    // "VECP", and that is how a consumption ends up with KDVECP01 in the tests below.
    const struct {
        const char* Canal;
        const char* Grup;
    } grups[] = {{"C@", "VECP"}, {"C0", "VECP"}, {"C0P", "VECP"}, {"C1", "VECC"}, {"C2", "VECA"}, {"C2PS12", "VECA"},
                 {"C3", "VECF"}, {"C3_PARK", "VECF"}, {"C5", "OTFX"}, {"P0", "COCP"},
                 {"P1", "COCP"}, {"P2", "CORP"}, {"P3", "COEF"}, {"TK", ""}, {"C4", ""}};
    for (const auto& g : grups)
        EXPECT_EQ(GrupFormats(U(g.Canal)), U(g.Grup)) << g.Canal;
    // The default format is "KD", the group and "01", so COEF gives KDCOEF01. The user's settings
    // fall back to this name when they are empty or name a format that does not exist.
    EXPECT_EQ(FormatDefecte(U("COEF")), U("KDCOEF01"));
    EXPECT_EQ(CanalFormat(U("C3A"), false), U("C2"));
    // The second argument alone moves "C3" to the ticket channel; with false the same invoice
    // keeps "C3". The delivery notes inside an invoice, "C3A", take the format of ordinary
    // delivery notes, "C2".
    EXPECT_EQ(CanalFormat(U("C3"), true), U("TK"));
    EXPECT_EQ(CanalFormat(U("TK_MEMBRETE"), false), U("TK"));
    EXPECT_EQ(CanalFormat(U("C3"), false), U("C3"));
    EXPECT_EQ(CanalFormat(U("C4"), false), U("C0"));
    // The table list follows the side of the document: sales bring KDCLI and KDVEN, purchases
    // bring KDPRO instead, and tickets bring their own three tables. Only the two invoice and
    // receipt lists shown differ by KDFAC, which the "P2" list lacks.
    EXPECT_EQ(TaulesConstructor(U("C3")), U("KDINI,KDLIN,KDFAC,KDCLI,KDVEN,KDART,KDSEC"));
    EXPECT_EQ(TaulesConstructor(U("P2")), U("KDINI,KDLIN,KDPRO,KDART,KDSEC"));
    EXPECT_EQ(TaulesConstructor(U("TK_PARK")), U("KDINI,KDTPV,KDTPL,KDTIK,KDART,KDSEC"));
    EXPECT_TRUE(TaulesConstructor(U("C@")).isEmpty());
    // Language: 0 takes the printer's user language (printer 3 the first one's), outside 1..9 is 1.
    EXPECT_EQ(DonaIdiomaImpressio(0, 3, 4, 7), 4);
    // Printer 2 with language 0 answers 7, the last argument, while printers 1 and 3 look at the
    // third. A language stored as 0 is itself outside 1..9, so printer 1 with 0 answers 1, and a
    // language asked for explicitly (3) wins over both stored ones.
    EXPECT_EQ(DonaIdiomaImpressio(0, 2, 4, 7), 7);
    EXPECT_EQ(DonaIdiomaImpressio(12, 1, 4, 7), 1);
    EXPECT_EQ(DonaIdiomaImpressio(0, 1, 0, 7), 1);
    EXPECT_EQ(DonaIdiomaImpressio(3, 1, 4, 7), 3);
    // Series and number go in front of the extension, or at the end when the name has none. The
    // reprint tests rely on this to give each document of a range its own file.
    EXPECT_EQ(NomFitxerReimpressio(U("/tmp/fact.pdf"), U("A"), U("5")), U("/tmp/factA5.pdf"));
    EXPECT_EQ(NomFitxerReimpressio(U("/tmp/fact"), U("B"), U("12")), U("/tmp/factB12"));
    EXPECT_EQ(TextDescripcio(U("C0"), true), 39755);
    EXPECT_EQ(TextDescripcio(U("C3A"), false), 39752);
    EXPECT_EQ(TextDescripcio(U("P3"), false), 39753);
    EXPECT_EQ(TextDescripcio(U("XX"), false), 0);
    // A discount of 99 marks a line given away and counts as 100. Other discounts lose their
    // decimals without rounding: 50.7 gives 50, not 51.
    EXPECT_EQ(DtoLin(99.0), 100);
    EXPECT_EQ(DtoLin(50.7), 50);
    // Invoice titles by total and copy; the other kinds by channel.
    EXPECT_EQ(TextTitol(U("C3"), false, 10, 1), 32100);
    EXPECT_EQ(TextTitol(U("C3"), false, -10, 1), 32102);
    // The sign of the total and the copy choose the title together: the same -10 gives 32102 on
    // the first copy and 32103 on the second. A total of zero counts as an ordinary invoice, as
    // the supplier invoice below shows with 32101 for its second copy.
    EXPECT_EQ(TextTitol(U("C3"), false, -10, 2), 32103);
    EXPECT_EQ(TextTitol(U("P3"), false, 0, 2), 32101);
    EXPECT_EQ(TextTitol(U("C0"), true, 0, 1), 32106);
    EXPECT_EQ(TextTitol(U("C2PS4"), false, 0, 1), 32121);
    // Observation lines of at most 60 characters.
    const QString llarg = QString(130, u'x');
    EXPECT_EQ(LiniaObservacio(llarg, 2), QString(60, u'x'));
    EXPECT_EQ(LiniaObservacio(llarg, 3), QString(10, u'x'));
    EXPECT_EQ(LiniaObservacio(U("una\r\ndos"), 2), U("dos"));
    EXPECT_EQ(LiniaObservacio(U("una"), 0), QString());
    EXPECT_EQ(LiniaObservacio(U("una"), 2), QString());
    // VAT column: tariff 5 shows the discount, series "_" and exempt classes none.
    EXPECT_EQ(TitolColumnaIva(false, false, 5, U("A"), U("")), 32111);
    EXPECT_EQ(TitolColumnaIva(false, false, 1, U("_"), U("")), 0);
    EXPECT_EQ(TitolColumnaIva(false, false, 1, U("A"), U("E")), 0);
    EXPECT_EQ(TitolColumnaIva(true, false, 1, U("A"), U("D")), 32110);
    // The second flag wins over tariff 5: the same call with that flag false answered 32111 above.
    EXPECT_EQ(TitolColumnaIva(false, true, 5, U("A"), U("")), 32110);
}

// A format of our own that prints the variables and functions under test, one per line: texts
// as "NAME=value", amounts as "NAME=" with the amount beside it.
QString Item(const QString& formula, double left, double top, double width, bool numeric, int decimals = 2)
{
    // The layout text puts the formula between single quotes, so each quote inside it is doubled:
    // 'L=' + L_DESCRIP is written '''L='' + L_DESCRIP'. The values go in through chained arg
    // calls, so a formula must not contain a marker such as %2, which a later call would fill in.
    // Numeric items are right-aligned with the decimals given; texts carry no type at all.
    return QStringLiteral("        object tLLFormula\n          Formula = '%1'\n%2          Longitud = 80\n"
                          "          LeftCm = %3\n          TopCm = %4\n          HeightCm = 0.5\n          WidthCm = %5\n"
                          "        end\n")
        .arg(QString(formula).replace(u'\'', U("''")))
        .arg(numeric ? QStringLiteral("          TipoCampo = tLLtcpNumerico\n          Decimales = %1\n"
                                      "          Alineacion = tLLaDerecha\n").arg(decimals)
                     : QString())
        .arg(left, 0, 'f', 1)
        .arg(top, 0, 'f', 1)
        .arg(width, 0, 'f', 1);
}

// Builds a whole A4 layout as text: a page header with the variables under test and a detail band
// with the columns of one document line. The header takes 10 texts and 5 amounts at 0.5 cm each,
// 7.5 cm of its 8 cm; more than one further row needs a taller band.
QString FormatVariables()
{
    // These entries lack their opening quote, which the loop below adds: "EMP=' + P_EMPRESA"
    // becomes 'EMP=' + P_EMPRESA. The label before "=" is what the tests look for in the PDF text,
    // so it must stay unique at the start of a line.
    const char* textos[] = {"EMP=' + P_EMPRESA", "DOM=' + P_DOMICIL", "NIF=' + P_NIF",  "TIT=' + P_TITULO",
                            "IVAA=' + P_IVAA",   "OBS=' + P_OBSERVAC", "RECA=' + P_RECA", "ALB=' + ALBARAN",
                            "NIFEMP=' + P_NIFEMP", "TITIVA=' + P_TITIVA"};
    const char* imports[] = {"P_SUMAA", "P_SUMAB", "P_BASEA", "P_IMPIVAA", "P_TOTAL"};
    QString t = U("object tLLDocument\n  object tLLInforme\n    Papel.Tipo = tLLTP_DINA4\n"
                  "    SQL = 'SELECT * FROM KDLIN'\n    object tLLFondo\n    end\n    object tLLBandas\n"
                  "      object tLLBanda\n        HeightCm = 8\n        WidthCm = 19\n        TipoBanda = tLLTB_CabeceraPagina\n");
    double top = 0;
    for (const char* i : textos) {
        t += Item(U("'") + U(i), 0, top, 18, false);
        top += 0.5;
    }
    for (const char* i : imports) {
        // The name and the amount are two items, because the amount has to be a numeric formula to
        // get its decimals. That is why the tests expect a blank in "P_SUMAA= 41,00" and none in
        // "EMP=CLIENTE RECARGO".
        t += Item(U("'") + U(i) + U("='"), 0, top, 3, false);
        t += Item(U(i), 3, top, 3, true);
        top += 0.5;
    }
    // Closes the page header and opens a band without a TipoBanda, which prints once for each
    // document line. The order of its items is the order of the figures the tests read back:
    // quantity, price, amount, VAT rate, discount.
    t += U("      end\n      object tLLBanda\n        HeightCm = 0.5\n        WidthCm = 19\n");
    t += Item(U("'L=' + L_DESCRIP"), 0, 0, 6, false);
    t += Item(U("L_CANTIDAD"), 6, 0, 2.5, true);
    t += Item(U("L_P_UNIT"), 8.5, 0, 2.5, true);
    t += Item(U("L_IMPORTE"), 11, 0, 2.5, true);
    t += Item(U("L_IVA"), 13.5, 0, 1.5, true, 0);
    // The discount goes through the report function DtoLin, so the PDF shows the function as a
    // layout reaches it and not just the C++ call tested above.
    t += Item(U("DtoLin(L_DTO)"), 15, 0, 1.5, true, 0);
    t += U("      end\n    end\n  end\nend\n");
    return t;
}

// The line of a text that begins with parInici, its blanks reduced to one.
QString LiniaDe(const QString& t, const QString& parInici)
{
    // The first match wins, so asking for "L=" answers the first detail line of the document. The
    // blanks must be reduced because pdftotext pads the columns with as many as the layout needs.
    // When nothing matches the answer is empty, which fails against any expected text.
    for (const QString& l : t.split(u'\n'))
        if (l.trimmed().startsWith(parInici))
            return l.simplified();
    return {};
}

// Fixture of the printing tests. It fills a company with two customers, a supplier and an article,
// and offers two ways to test a document: APdf prints it for real and reads the text back, while
// Execucions stops each run at the hook and keeps the options it received.
class ImpressioDocuments : public EmpresaImpressio {
protected:
    void SetUp() override
    {
        EmpresaImpressio::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only, so it has
        // to be asked for here. Without the check the statements below would run without a company
        // prepared for them.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The expected figures of the tests come from these rates: VAT types 1, 2 and 3 are 21, 10
        // and 4 %, with surcharges of 5.2, 1.4 and 0.5 %. Prices start without VAT included; a
        // test that needs it otherwise changes it itself.
        Executa("UPDATE KDINI SET I_EMPRESA='QUORVA PRUEBAS SL', I_NIF='B12345678', I_DEC_MON=2, I_DEC_PREC=2, "
                "I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', "
                "I_IVA_INC3='N', I_FACT_TIC='', I_DEP_EMB='', I_DEP_TRA='', I_DEP_SUP='', I_COM_FAC='Gracias'");
        // The context keeps the KDINI values it has read, so this call must follow each UPDATE of
        // KDINI. The tests that change a company option repeat the same pair of steps before they
        // print.
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        // Customer 7 is the plain one: no surcharge, no withholding and no extra copies, so its
        // invoice is a single run. Its shipping name and address show up on delivery notes, and
        // its comment starting with "!" must not be printed.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO,"
                "C_COPIAS,C_SIS_FACT,C_COMENTAR,C_ALB_VAL,C_NOM_ENV,C_DOM_ENV,C_LOC_ENV,C_RET_IRPF) VALUES "
                "(7,'CLIENTE SIETE','CALLE MAYOR 1','MADRID','11111111H',1,'',0,0,0,0,'!NO IMPRIMIR','S',"
                "'ENVIO SIETE','PUERTO 3','',0)");
        // Customer 8 is the opposite of customer 7: surcharge class "R", a withholding of 15, two
        // extra copies and a comment that does print. Its invoices give the "21+5,2%" and "15%"
        // texts and the copies 1, 2 and 3.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO,C_COPIAS,C_SIS_FACT,"
                "C_RET_IRPF,C_COMENTAR) VALUES (8,'CLIENTE RECARGO',1,'R',0,0,2,0,15,'PAGA SIEMPRE')");
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_CL_IVA,P_RET_IRPF) VALUES (4,'PROVEEDOR CUATRO','',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('ART','Articulo')");
    }
    void TearDown() override
    {
        // The hook is static and outlives the test, and the functions placed in it hold references
        // to local variables. A test that leaves early through an ASSERT would otherwise leave the
        // next one calling into variables that are gone.
        tKDVECLImpressio::OnExecucioCopia = nullptr;
        EmpresaImpressio::TearDown();
    }
    void Linia(const char* canal, const char* serie, int numero, int linia, int client, const char* codi,
               const char* descripcio, const char* quantitat, const char* preu, int tipusIva, int dto = 0,
               int albara = 0, int proveidor = 0)
    {
        // An empty code and a zero customer or supplier are stored as NULL, as in a free text line
        // or a quotation without customer. A zero delivery note takes the document's own number,
        // so a test that needs lines without one has to set L_NUM_ALB to NULL afterwards.
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_DESCRIP,"
                "L_NUM_CLI,L_NUM_PRO,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM,L_FOR_PAGO) "
                "VALUES (:c,:s,:n,:a,:l,:f,0,:cod,:d,:cli,:pro,:q,:p,:dto,0,0,:t,0,0,'00000')",
                {{"c", canal}, {"s", serie}, {"n", numero}, {"a", albara != 0 ? albara : numero}, {"l", linia},
                 {"f", QDate(2026, 3, 2)}, {"cod", *codi ? QVariant(U(codi)) : QVariant()}, {"d", U(descripcio)}, {"cli", client ? QVariant(client) : QVariant()}, {"pro", proveidor ? QVariant(proveidor) : QVariant()},
                 {"q", U(quantitat).toDouble()}, {"p", U(preu).toDouble()}, {"dto", dto}, {"t", tipusIva}});
    }
    // Adds the invoice header only; the lines come from Linia. F_CANAL is a single letter, "C" for
    // sales and "P" for purchases, whereas the lines of the same invoice carry "C3" or "P3". The
    // total is stored as given and is not compared with the lines, which lets a test print a
    // negative invoice over positive lines.
    void Factura(const char* canal, const char* serie, int numero, int client, const char* total, int proveidor = 0)
    {
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NUM_PRO,F_NOM_CLPR,F_TOTAL) VALUES "
                "(:c,:s,:n,:f,:cli,:pro,:nom,:t)",
                {{"c", canal}, {"s", serie}, {"n", numero}, {"f", QDate(2026, 3, 2)}, {"cli", client ? QVariant(client) : QVariant()},
                 {"pro", proveidor ? QVariant(proveidor) : QVariant()}, {"nom", client == 8 ? U("CLIENTE RECARGO") : client ? U("CLIENTE SIETE") : U("PROVEEDOR CUATRO")},
                 {"t", U(total).toDouble()}});
    }
    // Changes one setting of user X and reads the user's row into the context again, without which
    // the next print would still use the old setting. The column name is put into the statement,
    // so it must be a literal of the test; the value is bound. An ASSERT that fails here ends this
    // helper and not the test that called it.
    void Usuari(const char* camp, const QVariant& valor)
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("UPDATE USUARIOS SET %1=:v WHERE U_CODIGO='X'").arg(U(camp)),
                                                   {{U("v"), valor}}));
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(U("X")));
    }
    // Stores a layout of user X. The group KD_FMT_VECF and the name MIA make the document name
    // KD_FMT_VECFMIA, which the user's setting U_FMTVECF selects as "FVECFMIA". A test therefore
    // needs both steps: this call and then Usuari with the "F" code.
    void FormatUsuari(const QString& grup, const QString& nom, const QString& text)
    {
        ASSERT_NE(context.ConnexioComuLlistats(), nullptr);
        ASSERT_TRUE(context.ConnexioComuLlistats()->ExecSQL(
            U("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_USUARIO, D_DOCUMENTO) VALUES (:g, :n, 'X', :d)"),
            {{U("g"), grup}, {U("n"), nom}, {U("d"), text}}));
    }
    // Prints a document to a PDF file and answers its text.
    QString APdf(tZ72Opcions o)
    {
        // Each print gets a new file, doc1.pdf, doc2.pdf and so on. The counter keeps the number
        // of the last one, which lets a test open that same file again, as the one that lists the
        // fonts does.
        const QString fitxer = dir.filePath(QStringLiteral("doc%1.pdf").arg(++pdfs));
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
        o.fPosaValorOpcio(U("{TipoExportacion}"), int(tLLTDIExportPDF));
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
        // To look at the pages: a folder where each file is kept.
        const QString guarda = qEnvironmentVariable("QUORVA_TEST_PDF_DIR");
        if (!guarda.isEmpty())
            QFile::copy(fitxer, guarda + QStringLiteral("/%1-%2.pdf").arg(Op(o, "canal")).arg(pdfs));
        // The -layout option keeps the columns of a printed row on one text line, which LiniaDe
        // depends on, and "-" sends the text to the standard output instead of a file.
        return PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), fitxer, U("-")});
    }
    // The three options that identify a document. The caller adds whatever else its case needs,
    // such as a forced tray or an export file name.
    static tZ72Opcions Document(const char* canal, const char* serie, int numero)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("canal"), U(canal));
        o.fPosaValorOpcio(U("serie"), U(serie));
        o.fPosaValorOpcio(U("numerodocumento"), numero);
        return o;
    }
    // The options each copy's run received, instead of printing.
    QList<tZ72Opcions> Execucions(tZ72Opcions o, tZ72DestiLlista desti = tZ72DestiLlistaImpressora,
                                  std::function<void(tZ72Opcions&)> despres = {})
    {
        QList<tZ72Opcions> r;
        // The hook takes the place of printing. The options are copied before despres may change
        // them, so the list holds what each run was given, while the changes made by despres act
        // on the runs that follow.
        tKDVECLImpressio::OnExecucioCopia = [&](tZ72DestiLlista&, tZ72Opcions& op) {
            r << op;
            if (despres)
                despres(op);
        };
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tKDVECLImpressio>(), desti, o);
        tKDVECLImpressio::OnExecucioCopia = nullptr;
        // The run works on this function's own copy of the options. Keeping that copy afterwards
        // lets a test see what the run left in the caller's options, such as an export file name
        // that must not have changed.
        ultimes = o;
        return r;
    }
    static QString Op(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(U(nom)).toString(); }

    QTemporaryDir dir;
    int pdfs = 0;
    tZ72Opcions ultimes;
};

// While it lives, the system has no printer: the print system (CUPS) is out of reach.
struct SistemaSenseImpressores {
    // Pointing CUPS at a socket that does not exist makes every printer disappear, whatever the
    // machine has installed. Passing a null pointer in the destructor goes back to the default
    // server, which the print scheduler test needs.
    SistemaSenseImpressores() { cupsSetServer("/nonexistent/quorva-sense-impressores.sock"); }
    ~SistemaSenseImpressores() { cupsSetServer(nullptr); }
};

// With no printer on the system, an invoice sent to the printer is offered by its name; the PDF
// file chosen holds the invoice and the user is told where it is.
TEST_P(ImpressioDocuments, WithNoPrinterAnInvoiceIsOfferedAsAPdfFile)
{
    const SistemaSenseImpressores sense;
    // Checks that the hidden print system really leaves the list empty. If a printer were still
    // seen, the invoice would go to it instead of being offered as a file, so the test stops here.
    ASSERT_TRUE(ImpressoraPrograma().Printers().isEmpty());
    Linia("C3", "A", 5, 1, 7, "ART", "LINEA FACTURADA", "2", "10", 1);
    Factura("C", "A", 5, 7, "24.2");
    QStringList ofertes, avisos;
    const QString pdf = dir.filePath(U("factura A-5.pdf"));
    // Stands in for the question put to the user: it notes the document name offered and answers
    // "PDF" with a path. The list must end with exactly one name, so a second offer for the same
    // invoice would also fail.
    OnSenseImpressora = [&](const QString& document) {
        ofertes << document;
        return tZ72RespostaSenseImpressora{tZ72RespostaSenseImpressora::PDF, pdf};
    };
    SetInformationHandler([&](const QString& text, const QString&) { avisos << text; });
    tZ72Opcions o = Document("C3", "A", 5);
    EXPECT_TRUE(ImprimeixDocumentComercial(tZ72DestiLlistaImpressora, o));
    // Both handlers are global and refer to local variables of this test, so they are taken out as
    // soon as the print returns and before any check can end the test.
    OnSenseImpressora = nullptr;
    SetInformationHandler(nullptr);
    EXPECT_EQ(ofertes, QStringList{U("Factura A/5")});
    const QString text = PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), pdf, U("-")});
    EXPECT_TRUE(text.contains(U("LINEA FACTURADA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("CLIENTE SIETE"))) << text.toStdString();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(pdf)) << avisos.at(0).toStdString();
}

TEST_P(ImpressioDocuments, FormatPrinterTrayAndLanguageOfTheUser)
{
    Linia("C3", "A", 5, 1, 7, "ART", "LINEA", "1", "10", 1);
    Factura("C", "A", 5, 7, "12.1");
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), FormatVariables());
    // The first letter of the setting says where the format comes from: "MVECF02" is the master
    // KDVECF02 and "FVECFMIA" the user's KD_FMT_VECFMIA. In the last row the format does not
    // exist, and printer and tray fall back with it: 5 and 1 become 1 and 0. A forced tray of -1
    // keeps the user's tray 3, while 2 replaces it.
    const struct {
        const char* Nom;
        const char* Format;
        int Impressora;
        int Safata;
        QVariant Forcada;  // "BandejaForzado"; invalid: absent
        const char* FormatEsperat;
        int ImpressoraEsperada;
        int SafataEsperada;
    } casos[] = {
        {"empty setting: the default", "", 0, 0, {}, "KDVECF01", 1, 0},
        {"a master", "MVECF02", 2, 3, -1, "KDVECF02", 2, 3},
        {"a user format that exists", "FVECFMIA", 3, 3, 2, "KD_FMT_VECFMIA", 3, 2},
        {"a user format that does not", "FVECFOTRA", 5, 1, {}, "KDVECF01", 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Usuari("U_FMTVECF", U(c.Format));
        Usuari("U_FVECF_I", c.Impressora);
        Usuari("U_FVECF_B", c.Safata);
        tZ72Opcions o = Document("C3", "A", 5);
        // An absent option and one of -1 are different cases, so the option is left out altogether
        // when the row gives none.
        if (c.Forcada.isValid())
            o.fPosaValorOpcio(U("BandejaForzado"), c.Forcada);
        const QList<tZ72Opcions> r = Execucions(o);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(Op(r[0], "NombreDocumento"), U(c.FormatEsperat));
        EXPECT_EQ(r[0].fBuscaValorOpcio(U("{NumeroImpresoraDefUsu}")).toInt(), c.ImpressoraEsperada);
        EXPECT_EQ(r[0].fBuscaValorOpcio(U("{NumeroBandeja}")).toInt(), c.SafataEsperada);
        EXPECT_EQ(Op(r[0], "DescripcionDocumento"), U("Factura A/5"));
        EXPECT_EQ(Op(r[0], "{TablaDestinatarioCorrespondencia}"), U("KDCLI"));
    }
    // Language: 0 with printer 3 takes the first printer's language; 12 becomes 1.
    Usuari("U_FVECF_I", 3);
    Usuari("U_I_IDIOMA", 2);
    // The third printer has a language of its own here, 3. The expected answer is 2, the first
    // printer's, which shows that this setting is not the one read for printer 3.
    Usuari("U_I_IDIOMA_3", 3);
    EXPECT_EQ(Execucions(Document("C3", "A", 5))[0].fBuscaValorOpcio(U("{NumeroIdioma}")).toInt(), 2);
    Usuari("U_I_IDIOMA", 12);
    EXPECT_EQ(Execucions(Document("C3", "A", 5))[0].fBuscaValorOpcio(U("{NumeroIdioma}")).toInt(), 1);
    // A forced master format; the letterhead takes the ticket channel's (none here) with series A, 0.
    tZ72Opcions o = Document("C3", "A", 5);
    o.fPosaValorOpcio(U("FormatoForzado"), U("MVECF09"));
    EXPECT_EQ(Op(Execucions(o)[0], "NombreDocumento"), U("KDVECF09"));
    // The letterhead is asked for with series "Z" and number 9, and the run must replace both by
    // "A" and 0. Its format name stays empty because the ticket channel has no format group.
    const QList<tZ72Opcions> membrete = Execucions(Document("TK_MEMBRETE", "Z", 9));
    ASSERT_EQ(membrete.size(), 1);
    EXPECT_EQ(Op(membrete[0], "serie"), U("A"));
    EXPECT_EQ(membrete[0].fBuscaValorOpcio(U("numerodocumento")).toInt(), 0);
    EXPECT_TRUE(Op(membrete[0], "NombreDocumento").isEmpty());
}

TEST_P(ImpressioDocuments, CopiesOfInvoicesAndDeliveryNotes)
{
    // Customer 8 has C_COPIAS at 2, and the delivery note below belongs to the same customer. The
    // delivery note runs once, so the extra copies are shown to be a matter of invoices.
    Linia("C3", "A", 5, 1, 8, "ART", "LINEA", "1", "10", 1);
    Factura("C", "A", 5, 8, "12.1");
    Linia("C2", "A", 9, 1, 8, "ART", "ALBARAN", "1", "10", 1);
    auto copies = [](const QList<tZ72Opcions>& r) {
        QStringList c;
        for (const tZ72Opcions& o : r)
            c << o.fBuscaValorOpcio(U("num_copia_factura")).toString();
        return c.join(u',');
    };
    // C_COPIAS 2: three runs to the printer, one to a file.
    EXPECT_EQ(copies(Execucions(Document("C3", "A", 5))), U("1,2,3"));
    tZ72Opcions f = Document("C3", "A", 5);
    f.fPosaValorOpcio(U("{NombreFicheroExportacion}"), dir.filePath(U("x.pdf")));
    EXPECT_EQ(copies(Execucions(f, tZ72DestiLlistaExporta)), U("1"));
    // Two copies asked by hand on the first run of an invoice without extra copies: the dialog once.
    Executa("UPDATE KDCLI SET C_COPIAS=0 WHERE C_NUMERO=8");
    tZ72Opcions d = Document("C3", "A", 5);
    d.fPosaValorOpcio(U("{ImprimirConPrintDialog}"), U("S"));
    int run = 0;
    // The first run answers as the print dialog would, by leaving 2 in the copies option. Those
    // copies come on top of the run in which they were asked: 1 + 2 = 3 runs. Only the first may
    // carry the dialog option, or the user would be asked again for each copy.
    const QList<tZ72Opcions> r = Execucions(d, tZ72DestiLlistaImpressora, [&](tZ72Opcions& op) {
        if (++run == 1)
            op.fPosaValorOpcio(U("{copiasmanual}"), 2);
    });
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(Op(r[0], "{ImprimirConPrintDialog}"), U("S"));
    EXPECT_TRUE(Op(r[1], "{ImprimirConPrintDialog}").isEmpty());
    EXPECT_TRUE(Op(r[2], "{ImprimirConPrintDialog}").isEmpty());
    // A delivery note outside the point of sale runs once whatever is asked by hand.
    tZ72Opcions a = Document("C2", "A", 9);
    a.fPosaValorOpcio(U("{copiasmanual}"), 3);
    run = 0;
    // The 3 is present both before the run and after it, and still there is a single run. The
    // option stays in the run's options with its value, so the number of copies is not lost, only
    // not turned into more runs.
    const QList<tZ72Opcions> ra = Execucions(a, tZ72DestiLlistaImpressora, [&](tZ72Opcions& op) {
        op.fPosaValorOpcio(U("{copiasmanual}"), 3);
    });
    ASSERT_EQ(ra.size(), 1);
    EXPECT_EQ(ra[0].fBuscaValorOpcio(U("{copiasmanual}")).toInt(), 3);
    EXPECT_EQ(Op(ra[0], "NombreDocumento"), U("KDVECA01"));
}

TEST_P(ImpressioDocuments, DeliveryNotesOfAnInvoiceAndReprintFiles)
{
    Linia("C3", "A", 5, 1, 7, "ART", "LINEA", "1", "10", 1);
    Factura("C", "A", 5, 7, "12.1");
    Linia("C3", "A", 6, 1, 7, "ART", "UNO", "1", "10", 1, 0, 21);
    Linia("C3", "A", 6, 2, 7, "ART", "DOS", "1", "10", 1, 0, 22);
    Factura("C", "A", 6, 7, "24.2");
    // "C3FA" of an invoice whose lines carry no delivery note: one delivery-note run with 0, then the invoice.
    Executa("UPDATE KDLIN SET L_NUM_ALB=NULL WHERE L_NUM_DOC=5");
    // "C3FA" prints the delivery notes of the invoice and then the invoice itself. The first run
    // goes out as channel "C3A", which takes the format of "C2", hence KDVECA01 beside KDVECF01.
    QList<tZ72Opcions> r = Execucions(Document("C3FA", "A", 5));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(Op(r[0], "canal"), U("C3A"));
    EXPECT_EQ(r[0].fBuscaValorOpcio(U("{num_alb_dinsfac}")).toInt(), 0);
    EXPECT_EQ(Op(r[0], "NombreDocumento"), U("KDVECA01"));
    EXPECT_EQ(Op(r[1], "canal"), U("C3"));
    EXPECT_EQ(Op(r[1], "NombreDocumento"), U("KDVECF01"));
    // "C3A" alone prints the delivery notes without the invoice: one run for each number found in
    // the lines, 21 and then 22.
    r = Execucions(Document("C3A", "A", 6));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(Op(r[0], "DescripcionDocumento"), U("Albarán 21"));
    EXPECT_EQ(Op(r[1], "DescripcionDocumento"), U("Albarán 22"));
    // A reprint to a file: each document's file carries its series and number; the caller's name stays.
    const QString fitxer = dir.filePath(U("fact.pdf"));
    for (int n : {5, 6}) {
        tZ72Opcions o = Document("C3", "A", n);
        o.fPosaValorOpcio(U("{EsReimpressioDocument}"), U("S"));
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
        r = Execucions(o, tZ72DestiLlistaExporta);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(Op(r[0], "{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("factA%1.pdf").arg(n)));
        // The caller reuses one set of options for a whole range, so the name it passed has to
        // come back untouched. If factA5.pdf were left in it, invoice 6 would be written to
        // factA5A6.pdf.
        EXPECT_EQ(Op(ultimes, "{NombreFicheroExportacion}"), fitxer);
    }
}

TEST_P(ImpressioDocuments, VariablesAndLinesReadBackFromPdf)
{
    // The program's own texts: the VAT legends are printed from them.
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    // The text source is shared by the whole program. The guard takes it out again on every way
    // out of the test, including an ASSERT that returns early.
    const auto treu = qScopeGuard([] { SetTextSource(0, nullptr); });
    // The same layout is stored for invoices, delivery notes and quotations, so what differs
    // between the three PDFs comes from the print data and not from the format.
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), FormatVariables());
    FormatUsuari(U("KD_FMT_VECA"), U("MIA"), FormatVariables());
    FormatUsuari(U("KD_FMT_VECP"), U("MIA"), FormatVariables());
    Usuari("U_FMTVECF", U("FVECFMIA"));
    Usuari("U_FMTVECA", U("FVECAMIA"));
    Usuari("U_FMTVECP", U("FVECPMIA"));
    // An invoice at 21 % with an internal line and a "-" line; a free line.
    Linia("C3", "A", 5, 1, 8, "ART", "TORNILLO", "2", "10", 1);
    Linia("C3", "A", 5, 2, 8, "", "-NOTA INTERNA", "0", "0", 0);
    Linia("C3", "A", 5, 3, 8, "ART", "REGALO", "1", "5", 1, 99);
    Linia("C3", "A", 5, 4, 8, "ART", "MUESTRA-", "3", "7", 1);
    // The total of -30 does not match the lines, which add up to 41. It makes the title that of a
    // corrective invoice, and P_TOTAL must show this stored figure, so the total is read from the
    // invoice header and not worked out from the lines.
    Factura("C", "A", 5, 8, "-30");
    QString t = APdf(Document("C3", "A", 5));
    EXPECT_EQ(LiniaDe(t, U("EMP=")), U("EMP=CLIENTE RECARGO")) << t.toStdString();
    EXPECT_EQ(LiniaDe(t, U("TIT=")), U("TIT=FACTURA RECTIFICATIVA"));
    // The totals read every line (2 x 10, a free line, 3 x 7); class "R" with a withholding joins VAT and surcharge.
    EXPECT_EQ(LiniaDe(t, U("P_SUMAA=")), U("P_SUMAA= 41,00"));
    EXPECT_EQ(LiniaDe(t, U("IVAA=")), U("IVAA=21+5,2%"));
    EXPECT_EQ(LiniaDe(t, U("RECA=")), U("RECA=15%"));
    EXPECT_EQ(LiniaDe(t, U("OBS=")), U("OBS=PAGA SIEMPRE"));
    EXPECT_EQ(LiniaDe(t, U("NIFEMP=")), U("NIFEMP=B12345678"));
    EXPECT_EQ(LiniaDe(t, U("P_TOTAL=")), U("P_TOTAL= -30,00"));
    // The VAT legend of a customer with surcharge and withholding.
    EXPECT_EQ(LiniaDe(t, U("TITIVA=")), U("TITIVA=Operación sujeta a recargo de equivalencia y retención de IRPF"));
    // A description that starts with "-" is an internal line and stays off the invoice. The
    // delivery note further down has one as well, and there it must be printed.
    EXPECT_FALSE(t.contains(U("NOTA INTERNA"))) << t.toStdString();
    EXPECT_EQ(LiniaDe(t, U("L=TORNILLO")), U("L=TORNILLO 2,00 10,00 20,00 21 0"));
    // A line given away (discount 99): the invitation instead of price and amount, no discount.
    EXPECT_EQ(LiniaDe(t, U("L=REGALO")), U("L=REGALO 1,00 Invitación Invitación 21"));
    // A description that ends in "-" hides its quantity and price, printed as zero, but keeps its
    // amount: 3 x 7 = 21,00. The dash itself is not printed.
    EXPECT_EQ(LiniaDe(t, U("L=MUESTRA")), U("L=MUESTRA 0,00 0,00 21,00 21 0"));
    // A delivery note with the customer's shipping name; an internal line prints there.
    Linia("C2", "A", 9, 1, 7, "ART", "TUERCA", "1", "3", 3);
    Linia("C2", "A", 9, 2, 7, "", "-NOTA VISIBLE", "0", "0", 0);
    t = APdf(Document("C2", "A", 9));
    EXPECT_EQ(LiniaDe(t, U("EMP=")), U("EMP=ENVIO SIETE")) << t.toStdString();
    EXPECT_EQ(LiniaDe(t, U("DOM=")), U("DOM=PUERTO 3"));
    // Customer 7 does have a comment, but it starts with "!", so the observations come out empty.
    EXPECT_EQ(LiniaDe(t, U("OBS=")), U("OBS="));
    EXPECT_TRUE(t.contains(U("NOTA VISIBLE"))) << t.toStdString();
    // A customer of plain VAT: the legal legend, never the column's short caption.
    EXPECT_EQ(LiniaDe(t, U("TITIVA=")), U("TITIVA=IVA incluido en los importes según la normativa vigente"));
    // Only VAT type 3: band A from it, B empty.
    EXPECT_EQ(LiniaDe(t, U("IVAA=")), U("IVAA=4%"));
    // The single line is 1 x 3 at VAT type 3. Band A takes the first rate the document really uses
    // and not VAT type 1, so the sum of 3,00 stands there and band B stays at zero.
    EXPECT_EQ(LiniaDe(t, U("P_SUMAA=")), U("P_SUMAA= 3,00"));
    EXPECT_EQ(LiniaDe(t, U("P_SUMAB=")), U("P_SUMAB= 0,00"));
    // A quotation without customer: the "#" lines are the addressee.
    Linia("C0", "A", 3, 1, 0, "", "#SR. LIBRE", "0", "0", 0);
    Linia("C0", "A", 3, 2, 0, "", "#CALLE SIN NOMBRE", "0", "0", 0);
    Linia("C0", "A", 3, 3, 0, "", "#VALENCIA", "0", "0", 0);
    Linia("C0", "A", 3, 4, 0, "", "#22222222J", "0", "0", 0);
    Linia("C0", "A", 3, 5, 0, "ART", "PRESUPUESTADO", "1", "100", 1);
    t = APdf(Document("C0", "A", 3));
    EXPECT_EQ(LiniaDe(t, U("EMP=")), U("EMP=SR. LIBRE")) << t.toStdString();
    // The lines that start with "#" fill the addressee by position: name, address, town and tax
    // number. Their order in the document matters, and the fourth is what P_NIF shows.
    EXPECT_EQ(LiniaDe(t, U("DOM=")), U("DOM=CALLE SIN NOMBRE"));
    EXPECT_EQ(LiniaDe(t, U("NIF=")), U("NIF=22222222J"));
    EXPECT_EQ(LiniaDe(t, U("TIT=")), U("TIT=PRESUPUESTO"));
    EXPECT_FALSE(t.contains(U("VALENCIA 0"))) << t.toStdString();
    EXPECT_EQ(LiniaDe(t, U("L=PRESUPUESTADO")), U("L=PRESUPUESTADO 1,00 100,00 100,00 21 0"));
}

TEST_P(ImpressioDocuments, GlobalInvoiceFoldsEachDeliveryNotePerRate)
{
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), FormatVariables());
    Usuari("U_FMTVECF", U("FVECFMIA"));
    // Delivery note 7 has lines at 21 and 10 %, note 9 at 21 % only, so the three lines must come
    // out as three folded ones: note 7 twice, once per rate, and note 9 once.
    Linia("C3", "A", 8, 1, 7, "ART", "A21", "1", "100", 1, 0, 7);
    Linia("C3", "A", 8, 2, 7, "ART", "A10", "1", "50", 2, 0, 7);
    Linia("C3", "A", 8, 3, 7, "ART", "B21", "2", "10", 1, 0, 9);
    Factura("C", "A", 8, 7, "161.5");
    const QString t = APdf(Document("C3FG", "A", 8));
    // A folded line shows the delivery note and its date as its description and carries only the
    // amount of that rate. Quantity and price are zero because the articles behind it may have
    // different ones.
    EXPECT_EQ(LiniaDe(t, U("L=Albarán 7")), U("L=Albarán 7 02/03/26 0,00 0,00 100,00 21 0")) << t.toStdString();
    const QString s = t.simplified();
    // Positions in the blank-reduced text prove the order: note 7 at 21 %, its 10 % part, then
    // note 9. The "50,00 10" looked for is the amount and rate of the second folded line.
    const qsizetype a7 = s.indexOf(U("Albarán 7")), b10 = s.indexOf(U("50,00 10")), a9 = s.indexOf(U("Albarán 9"));
    EXPECT_TRUE(a7 >= 0 && b10 > a7 && a9 > b10) << t.toStdString();
    EXPECT_EQ(LiniaDe(t, U("L=Albarán 9")), U("L=Albarán 9 02/03/26 0,00 0,00 20,00 21 0"));
    EXPECT_FALSE(t.contains(U("A21"))) << t.toStdString();
}

// A format whose detail prints what the company's options join to a line: its description, the
// supplier's reference, the batch date and the special tax.
QString FormatUnions()
{
    // Starts a layout with no page header at all, just the detail band, so each "L=" line in the
    // PDF is a document line with the columns that the company options may fill.
    QString t = U("object tLLDocument\n  object tLLInforme\n    Papel.Tipo = tLLTP_DINA4\n"
                  "    SQL = 'SELECT * FROM KDLIN'\n    object tLLFondo\n    end\n    object tLLBandas\n"
                  "      object tLLBanda\n        HeightCm = 0.5\n        WidthCm = 19\n");
    t += Item(U("'L=' + L_DESCRIP"), 0, 0, 7, false);
    t += Item(U("'R=' + L_REF_PROV"), 7, 0, 4, false);
    // The label is an item apart because the date beside it is a date formula and cannot be joined
    // to a text here. When nothing is joined, neither date nor tax prints and the line ends in
    // "F=", which is the ending most rows of the test expect.
    t += Item(U("'F='"), 11, 0, 0.6, false);
    t += QStringLiteral("        object tLLFormula\n          Formula = 'L_FECH_PAR'\n          TipoCampo = tLLtcpFecha\n"
                        "          Longitud = 10\n          LeftCm = 11.6\n          TopCm = 0\n          HeightCm = 0.5\n"
                        "          WidthCm = 2.4\n        end\n");
    t += Item(U("L_IMPU_ESP"), 14, 0, 3, true);
    t += U("      end\n    end\n  end\nend\n");
    return t;
}

TEST_P(ImpressioDocuments, CompanyOptionsJoinDescriptionsReferencesBatchesAndTaxesToTheLines)
{
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), FormatUnions());
    Usuari("U_FMTVECF", U("FVECFMIA"));
    // The article has a reference of its own, REF-ART, and KDAPE holds another, REF-PROV-4, for
    // the same article and supplier. Both exist throughout the test; the supplier prices option
    // decides which of the two reaches the line.
    Executa("UPDATE KDART SET A_PROVEED=4, A_REF_PROV='REF-ART' WHERE A_CODIGO='ART'");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('ART',1,'PRIMERA')");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('ART',2,'SEGUNDA')");
    Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES ('ART','LOTE7',:f,0,0)",
            {{U("f"), QDate(2026, 1, 15)}});
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_PRO,Q_REF_PROV) VALUES ('ART',4,'REF-PROV-4')");
    Executa("UPDATE KDCLI SET C_IMPU_ESP='S' WHERE C_NUMERO=7");
    Linia("C3", "A", 5, 1, 7, "ART", "CORTA", "1", "10", 1);
    // A text line without article after the article line. With multi-line descriptions on, its
    // long text takes the place of "CORTA" on the first printed line, which keeps the article's
    // reference.
    Linia("C3", "A", 5, 2, 7, "", "DESCRIPCION LARGA DEL ARTICULO", "0", "0", 0);
    Linia("C3", "A", 5, 3, 7, "ART", "CON LOTE", "1", "10", 1);
    Factura("C", "A", 5, 7, "24.2");
    Executa("UPDATE KDLIN SET L_ADIC1='0.25', L_ADIC2='LOTE7' WHERE L_LINEA=3");
    const struct {
        const char* Nom;
        const char* Opcions;  // the company's settings
        const char* Linia1;   // the article line that opens the document
        const char* Linia3;   // the line with a batch and a tax in its variables
    } casos[] = {
        {"no option", "I_MULTILIN='N', I_VEN_CV12='', I_TRAZABI='N', I_PREC_ESP='N', I_S_CARNIC='N', I_VEN_CV1=''",
         "L=CORTA R=REF-ART F=", "L=CON LOTE R=REF-ART F="},
        {"multi-line descriptions", "I_MULTILIN='S', I_VEN_CV12='L'",
         "L=DESCRIPCION LARGA DEL ARTICULO R=REF-ART F=", "L=CON LOTE R=REF-ART F="},
        {"batches", "I_MULTILIN='N', I_VEN_CV12='', I_TRAZABI='S'", "L=CORTA R=REF-ART F=",
         "L=CON LOTE R=REF-ART F= 15/01/26"},
        {"supplier prices", "I_TRAZABI='N', I_PREC_ESP='S'", "L=CORTA R=REF-PROV-4 F=",
         "L=CON LOTE R=REF-PROV-4 F="},
        {"meat-sector tax", "I_PREC_ESP='N', I_S_CARNIC='S', I_VEN_CV1='R'", "L=CORTA R=REF-ART F=",
         "L=CON LOTE R=REF-ART F= 0,25"},
    };
    // Each row changes only the settings it names and switches off those of the row before it, so
    // the rows depend on their order. A row moved, removed or added in the middle can leave an
    // option on for those after it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Executa(U("UPDATE KDINI SET ") + U(c.Opcions));
        context.RefrescaValorsTaulaINI();
        const QString t = APdf(Document("C3", "A", 5));
        EXPECT_EQ(LiniaDe(t, U("L=")).toStdString(), c.Linia1) << t.toStdString();
        EXPECT_EQ(LiniaDe(t, U("L=CON LOTE")).toStdString(), c.Linia3) << t.toStdString();
    }
}

TEST_P(ImpressioDocuments, ALongDocumentPrintsEveryLineInOrderThroughATwoRowPipe)
{
    // The description item is the bare column, as the line style asks.
    FormatUsuari(U("KD_FMT_VECA"), U("MIA"), FormatVariables().replace(U("'''L='' + L_DESCRIP'"), U("'L_DESCRIP'")));
    Usuari("U_FMTVECA", U("FVECAMIA"));
    const int n = 70;  // more than one page
    // The descriptions bring their own "L=" because the item now prints the bare column. The
    // number has three digits, so that no description is the beginning of another: LINEA001 is not
    // found inside LINEA010. At 0.5 cm a line, 70 lines need 35 cm, more than the 29.7 cm of an A4
    // page.
    for (int l = 1; l <= n; ++l)
        Linia("C2", "A", 9, l, 7, "ART", QStringLiteral("L=LINEA%1").arg(l, 3, 10, QChar(u'0')).toUtf8().constData(), "1",
              "2", 1);
    // A line in bold and one underlined: their descriptions print with the forced style.
    Executa("UPDATE KDLIN SET L_ATTR='N' WHERE L_LINEA=2");
    const QString t = APdf(Document("C2", "A", 9));
    qsizetype anterior = -1;
    for (int l = 1; l <= n; ++l) {
        const qsizetype p = t.indexOf(QStringLiteral("L=LINEA%1").arg(l, 3, 10, QChar(u'0')));
        // Each description must be found further on than the one before it. That single comparison
        // catches a missing line, where the position is -1, as well as two lines that changed
        // places at a page break.
        ASSERT_GT(p, anterior) << l << t.toStdString();
        anterior = p;
    }
    // The total is in the page header, which prints before the lines, yet it must already count
    // all of them: 70 x 2 = 140.
    EXPECT_EQ(LiniaDe(t, U("P_SUMAA=")), U("P_SUMAA= 140,00"));
    // Lists the fonts of the last PDF through the file counter, so it has to come before the next
    // APdf call, which moves the counter on.
    const QString fonts = PlanificadorCups::Eina(U("pdffonts"), {dir.filePath(QStringLiteral("doc%1.pdf").arg(pdfs))});
    EXPECT_TRUE(fonts.contains(U("Bold"))) << fonts.toStdString();
    Executa("UPDATE KDLIN SET L_ATTR='' WHERE L_LINEA=2");
    // The same document printed again without the attribute must hold no bold font. This shows
    // that the bold came from the line and not from something else in the layout.
    APdf(Document("C2", "A", 9));
    const QString normal = PlanificadorCups::Eina(U("pdffonts"), {dir.filePath(QStringLiteral("doc%1.pdf").arg(pdfs))});
    EXPECT_FALSE(normal.contains(U("Bold"))) << normal.toStdString();
}

TEST_P(ImpressioDocuments, DefaultLayoutsOfBothSidesPrint)
{
    // No user format is stored in this test, so each document is printed with the program's own
    // default layout. Purchase lines pass 0 as customer and 4 as supplier, and the invoice of the
    // supplier goes to KDFAC under "P".
    Linia("C0", "A", 3, 1, 7, "ART", "PRESUPUESTADO", "1", "100", 1);
    Linia("C1", "A", 4, 1, 7, "ART", "PEDIDO", "2", "10", 1);
    Linia("P1", "A", 4, 1, 0, "ART", "COMPRADO", "2", "10", 1, 0, 0, 4);
    Linia("P2", "A", 6, 1, 0, "ART", "RECIBIDO", "2", "10", 1, 0, 0, 4);
    Linia("P3", "A", 7, 1, 0, "ART", "FACTURADO", "2", "10", 1, 0, 0, 4);
    Factura("P", "A", 7, 0, "24.2", 4);
    Executa("UPDATE KDFAC SET F_NUM_FCO='FP-2026/77' WHERE F_CANAL='P'");
    Linia("C3", "A", 9, 1, 7, "ART", "VENDIDO", "2", "10", 1);
    Factura("C", "A", 9, 7, "24.2");
    // The address and tax number are written to the invoice header itself, and the sales invoice
    // must print them. They are the same as in the customer's card.
    Executa("UPDATE KDFAC SET F_DOM_CLPR='CALLE MAYOR 1', F_LOC_CLPR='MADRID', F_NIF_CLPR='11111111H' "
            "WHERE F_CANAL='C'");
    const struct {
        const char* Canal;
        int Numero;
        const char* Linia;
        const char* Part;
        const char* Titol;
    } casos[] = {
        {"C0", 3, "PRESUPUESTADO", "CLIENTE SIETE", "PRESUPUESTO"},
        {"C1", 4, "PEDIDO", "CLIENTE SIETE", "PEDIDO"},
        {"P1", 4, "COMPRADO", "PROVEEDOR CUATRO", "PEDIDO A PROVEEDOR"},
        {"P2", 6, "RECIBIDO", "PROVEEDOR CUATRO", "ALBARAN DE PROVEEDOR"},
        {"P3", 7, "FACTURADO", "PROVEEDOR CUATRO", "FACTURA DE PROVEEDOR"},
        {"C3", 9, "VENDIDO", "CLIENTE SIETE", "Factura A9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Canal);
        const QString t = APdf(Document(c.Canal, "A", c.Numero));
        EXPECT_TRUE(t.contains(U(c.Linia))) << t.toStdString();
        EXPECT_TRUE(t.contains(U(c.Part))) << t.toStdString();
        EXPECT_TRUE(t.contains(U(c.Titol))) << t.toStdString();
        EXPECT_TRUE(t.contains(U("QUORVA PRUEBAS SL"))) << t.toStdString();
        // The channel is a plain character pointer, so one side is wrapped in a QByteArray to
        // compare the texts and not the addresses.
        if (QByteArray(c.Canal) == "P3") {
            // The supplier's own number, and ours as the register line.
            EXPECT_TRUE(t.contains(U("Numero FP-2026/77"))) << t.toStdString();
            EXPECT_TRUE(t.contains(U("Registro A/7"))) << t.toStdString();
        }
        if (QByteArray(c.Canal) == "C3") {
            EXPECT_TRUE(t.contains(U("CALLE MAYOR 1"))) << t.toStdString();
            EXPECT_TRUE(t.contains(U("NIF 11111111H"))) << t.toStdString();
        }
    }
    // A supplier's invoice without its own number prints the register line alone.
    Executa("UPDATE KDFAC SET F_NUM_FCO=NULL WHERE F_CANAL='P'");
    const QString t = APdf(Document("P3", "A", 7));
    // With F_NUM_FCO at NULL the caption has to go as well as the number; an empty "Numero" left
    // on the page fails here.
    EXPECT_FALSE(t.contains(U("Numero"))) << t.toStdString();
    EXPECT_TRUE(t.contains(U("Registro A/7"))) << t.toStdString();
}

// A consumption prints with the quotation's layout, by its internal number: another document of
// the account with the same number is not on it, and the number shown is the one the user knows.
TEST_P(ImpressioDocuments, AConsumptionPrintsItsOwnLinesWithTheQuotationLayout)
{
    // Both consumptions belong to account 12, held as delivery note number, and differ in their
    // internal numbers 1 and 2. Selecting by the 12 would print the lines of both.
    Linia("C4", "A", 1, 1, 7, "ART", "CONSUMO PRIMERO", "1", "3", 0, 0, 12);
    Linia("C4", "A", 2, 1, 7, "ART", "CONSUMO SEGUNDO", "2", "5", 0, 0, 12);
    tZ72Opcions o = Document("C4", "A", 2);
    // The number shown to the user travels in an option of its own. The description must end in
    // 12, while the lines are still looked up by the internal number 2.
    o.fPosaValorOpcio(U("NumeroDocumentoaMostrar"), U("12"));
    const auto copies = Execucions(o);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Op(copies.first(), "NombreDocumento"), U("KDVECP01"));
    EXPECT_TRUE(Op(copies.first(), "DescripcionDocumento").endsWith(U(" 12"))) << Op(copies.first(), "DescripcionDocumento").toStdString();
    const QString t = APdf(Document("C4", "A", 2));
    EXPECT_TRUE(t.contains(U("CONSUMO SEGUNDO"))) << t.toStdString();
    EXPECT_FALSE(t.contains(U("CONSUMO PRIMERO"))) << t.toStdString();
    EXPECT_TRUE(t.contains(U("CLIENTE SIETE"))) << t.toStdString();
    EXPECT_TRUE(t.contains(U("12"))) << t.toStdString();
}

// A consumption prints as a consumption, at the cost it was recorded with: with sale prices that
// include VAT, 2 units at 1,00 print 1,00 and 2,00, no VAT added (not 1,21 and 2,42).
TEST_P(ImpressioDocuments, AConsumptionPrintsAsAConsumptionAtCost)
{
    Executa("UPDATE KDINI SET I_IVA_INC='S', I_IVA_INC2='S', I_IVA_INC3='S'");
    context.RefrescaValorsTaulaINI();
    // The line has VAT type 1, so any VAT added by mistake would be visible: 21 % on 1,00 and 2,00
    // gives the 1,21 and 2,42 that must not appear.
    Linia("C4", "A", 3, 1, 7, "ART", "HARINA", "2", "1", 1, 0, 14);
    const QString t = APdf(Document("C4", "A", 3));
    EXPECT_TRUE(t.contains(U("CONSUMO"))) << t.toStdString();
    // The word is cut before its last letters so that it is caught both with and without the
    // accent.
    EXPECT_FALSE(t.contains(U("ALBAR"))) << t.toStdString();
    EXPECT_TRUE(t.contains(U("2,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(U("1,21"))) << t.toStdString();
    EXPECT_FALSE(t.contains(U("2,42"))) << t.toStdString();
}

// Every heading of a document layout that stands over a column of right-aligned figures (the
// line columns, the totals per VAT band, the total) is right-aligned with them.
TEST(LayoutsDocuments, HeadingsOverFiguresAreRightAligned)
{
    // Works on the layouts built into the program, read straight from their archive, with no
    // database and no printing.
    const QByteArray arxiu = ArxiuMastersIntegrat();
    ASSERT_FALSE(arxiu.isEmpty());
    for (const char* nom : {"kdvecp01", "kdvecc01", "kdveca01", "kdvecf01", "kdvetk01", "kdcocp01", "kdcorp01",
                            "kdcoef01"}) {
        SCOPED_TRACE(nom);
        QByteArray text;
        ASSERT_TRUE(LlegeixEntradaArxiu(arxiu, U(nom) + U(".docifr"), text));
        tLLDocument doc;
        ASSERT_TRUE(LlegeixDocumentLlistat(doc, text, nullptr, true, nullptr));
        int xifres = 0;
        for (int i = 0; i < doc.NumInformes(); ++i) {
            const tLLInforme* inf = doc.Informe(i);
            // Labels and figures are gathered over all the bands of a report before they are
            // paired, because a heading usually stands in another band than the figures below it.
            QList<const tLLEtiqueta*> etiquetes;
            QList<const tLLFormula*> formules;
            for (int b = 0; b < inf->Bandas->Count(); ++b) {
                const tLLBanda* banda = inf->Bandas->fGetBanda(b);
                for (int k = 0; k < banda->ItemCount(); ++k) {
                    if (const auto* e = dynamic_cast<const tLLEtiqueta*>(banda->Item(k)))
                        etiquetes << e;
                    else if (const auto* f = dynamic_cast<const tLLFormula*>(banda->Item(k));
                             f && f->Alineacion == tLLaDerecha && f->TipoCampo == tLLtcpNumerico)
                        formules << f;
                }
            }
            for (const tLLFormula* f : formules)
                for (const tLLEtiqueta* e : etiquetes) {
                    // A label heads a column when both right edges agree within 0.05 cm and the
                    // label does not start left of the figure. For a figure from 8.5 to 11 cm, a
                    // label from 9 to 11 is a heading, while one from 6 to 11 is not, although it
                    // ends at the same place.
                    const double dreta = f->LeftCm + f->WidthCm, dretaEtiqueta = e->LeftCm + e->WidthCm;
                    // A label inside the figure's column that ends where it ends heads it.
                    if (std::abs(dreta - dretaEtiqueta) > 0.05 || e->LeftCm < f->LeftCm - 0.05)
                        continue;
                    ++xifres;
                    EXPECT_EQ(e->Alineacion, tLLaDerecha) << e->Textos.join(u' ').toStdString() << " over "
                                                          << f->Formula.toStdString();
                }
        }
        // Without this count a layout in which no pair was found would pass with nothing checked.
        EXPECT_GT(xifres, 0);
    }
}

TEST_P(ImpressioDocuments, SeriesAndNumbersReachTheStatementsBound)
{
    Linia("C3", "A", 5, 1, 7, "ART", "LINEA", "1", "10", 1);
    Factura("C", "A", 5, 7, "12.1");
    // A series that would end the statement's quotes is only a value: nothing matches, nothing fails.
    for (const char* serie : {"A' OR '1'='1", "A')) --"}) {
        SCOPED_TRACE(serie);
        QList<tZ72Opcions> r;
        EXPECT_NO_THROW(r = Execucions(Document("C3FA", serie, 5)));
        // "C3FA" gives two runs even when no line matches: one for delivery notes and one for the
        // invoice. The invoice run has no addressee table, because no invoice of that series was
        // found.
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[1].fBuscaValorOpcio(U("num_copia_factura")).toInt(), 1);
        EXPECT_FALSE(r[1].ExisteixOpcio(U("{TablaDestinatarioCorrespondencia}")));
        const QString t = APdf(Document("C3", serie, 5));
        // Invoice A/5 does exist with the text "LINEA". If the quote in the series ended the
        // value, the condition '1'='1' would match and that line would be printed.
        EXPECT_FALSE(t.contains(U("LINEA"))) << t.toStdString();
    }
    // Looks at the statement itself: the series must be missing from the SQL and present, quote
    // included, among its parameters.
    const tKDConsultaLinies c = ConsultaLiniesDocument(Document("C3", "A'", 5), U("SELECT * FROM KDTPVIMP"), &context);
    EXPECT_FALSE(c.SQL.contains(U("A'")));
    EXPECT_EQ(c.Parametres.value(U("KDSERIE")).toString(), U("A'"));
    EXPECT_TRUE(c.SQL.contains(U("(L_CANAL=:KDCANAL) AND (L_SERIE=:KDSERIE) AND (L_NUM_DOC=:KDNUMDOC)")))
        << c.SQL.toStdString();
    // A stored query with the three placeholders is kept.
    const tKDConsultaLinies p = ConsultaLiniesDocument(
        Document("C3A", "A", 5), U("SELECT [expresion_select] * FROM KDLIN WHERE L_CANAL=[expresion_canal] AND [expresion_where]"),
        &context);
    // For the delivery notes of an invoice the select placeholder becomes L_NUM_ALB AS L_NUM_DOC,
    // so a layout that prints the document number shows the delivery note's. The channel
    // placeholder becomes a parameter, like the other values.
    EXPECT_TRUE(p.SQL.startsWith(U("SELECT L_NUM_ALB AS L_NUM_DOC, * FROM KDLIN WHERE L_CANAL=:KDCANAL"))) << p.SQL.toStdString();
}

TEST_P(ImpressioDocuments, AnInvoiceReachesThePrintSchedulerAndAMissingPrinterPrintsNothing)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    const QString cua = U("QuorvaMono");
    // The queue is given to the user's first printer, and the quotation group is pointed at
    // printer 1. Both settings are needed for the document to reach this queue.
    Usuari("U_I_NOMBRE", cua);
    Usuari("U_FVECP_I", 1);
    Linia("C0", "A", 3, 1, 7, "ART", "IMPRESO EN CUPS", "1", "100", 1);
    // The jobs already in the queue are noted before printing, so that only the text of a new job
    // is searched afterwards.
    const QStringList abans = cups.Treballs(cua);
    tZ72Opcions o = Document("C0", "A", 3);
    ImprimeixDocumentComercial(tZ72DestiLlistaImpressora, o);
    // Printing goes on in another thread after the call returns. The test waits, 30 seconds at
    // most, until the queue is empty and its thread has ended; reading the job earlier could find
    // it unfinished.
    EXPECT_TRUE(testsupport::Espera([] { return CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil(); }, 30000));
    const QString text = cups.TextNou(cua, abans, U("IMPRESO EN CUPS"));
    EXPECT_TRUE(text.contains(U("IMPRESO EN CUPS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("CLIENTE SIETE"))) << text.toStdString();
}

TEST_P(ImpressioDocuments, ReprintRangeChecksAndDocuments)
{
    // Invoices 1 to 3 have totals of 10, 20 and 30, and only the third is for customer 8. This is
    // what tells the answers of the conditions below apart.
    for (int n : {1, 2, 3}) {
        Linia("C3", "A", n, 1, n == 3 ? 8 : 7, "ART", "LINEA", "1", QByteArray::number(n * 10).constData(), 1);
        Factura("C", "A", n, n == 3 ? 8 : 7, QByteArray::number(n * 10).constData());
    }
    Linia("C2", "A", 12, 1, 7, "ART", "ALBARAN A", "1", "3", 1);
    // Turns the documents found into one short text such as "A1,A2,A3". A refused condition
    // answers "refused" and an accepted range with no documents an empty text, so the two cannot
    // be confused.
    auto numeros = [&](const tKDProcessaImprimir& p, QString* error = nullptr) {
        QList<tKDDocumentReimpressio> d;
        QString e;
        const bool ok = kdreimpressio::Documents(&context, p, d, e);
        if (error)
            *error = e;
        QStringList r;
        for (const auto& x : d)
            r << x.Serie + QString::number(x.Numero);
        return ok ? r.join(u',') : U("refused");
    };
    tKDProcessaImprimir f;
    f.Canal = U("C3");
    f.Serie = U("A");
    f.DocumentoInicial = 1;
    f.DocumentoFinal = 3;
    EXPECT_EQ(numeros(f), U("A1,A2,A3"));  // a blank condition is 1=1
    // Fields of the invoice and of its customer are accepted; an article field, a second
    // statement, a comment mark or a nested SELECT is refused. The last row has as many opening as
    // closing brackets, so counting them is not enough: it closes a bracket it did not open.
    const struct {
        const char* Condicio;
        const char* Esperat;
    } condicions[] = {
        {"F_TOTAL > 15", "A2,A3"},
        {"C_EMPRESA = 'CLIENTE RECARGO'", "A3"},
        {"F_TOTAL > 0; DELETE FROM KDFAC", "refused"},
        {"F_TOTAL > 0 -- x", "refused"},
        {"F_TOTAL > 0 /* x */", "refused"},
        {"A_CODIGO = 'ART'", "refused"},
        {"F_TOTAL IN (SELECT F_TOTAL FROM KDFAC)", "refused"},
        {"F_TOTAL > 0) OR (1=1", "refused"},
    };
    for (const auto& c : condicions) {
        f.Expresion_Condiciones = U(c.Condicio);
        EXPECT_EQ(numeros(f), U(c.Esperat)) << c.Condicio;
    }
    // All three invoices must still be there, which shows that the condition with the DELETE was
    // turned down before it reached the database.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDFAC")).toInt(), 3);
    // Delivery notes: a typed -12 is number 12 of series "_", which prints nothing here.
    tKDProcessaImprimir a;
    a.Canal = U("C2");
    a.DocumentoInicial = -12;
    a.DocumentoFinal = -12;
    // Empty and not "refused": the range is valid, but at this point there is no delivery note 12
    // in series "_". The positive 12 finds A12, and once a "_" note is added the negative number
    // finds that one alone.
    EXPECT_EQ(numeros(a), QString());
    a.DocumentoInicial = a.DocumentoFinal = 12;
    EXPECT_EQ(numeros(a), U("A12"));
    Linia("C2", "_", 12, 1, 8, "ART", "ALBARAN SIN IVA", "1", "3", 1);
    a.DocumentoInicial = a.DocumentoFinal = -12;
    EXPECT_EQ(numeros(a), U("_12"));
    // The checks while answering.
    tZ72Opcions r, canvis;
    r.fPosaValorOpcio(U("Canal"), U("C2"));
    r.fPosaValorOpcio(U("DocumentoInicial"), U("-12"));
    // The answers go in through r, and the values to show in other fields come back in canvis. A
    // result of 0 accepts the answer; any other is the number of the message. Here -12 finds the
    // "_" note just added, which belongs to customer 8.
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("DocumentoInicial"), r, canvis), 0);
    EXPECT_EQ(canvis.fBuscaValorOpcio(U("ClienteInicial")).toString(), U("CLIENTE RECARGO"));
    r.fPosaValorOpcio(U("DocumentoInicial"), U("13"));
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("DocumentoInicial"), r, canvis), 40129);
    // A number that does not exist must also clear the name shown for the earlier answer, or the
    // dialog would keep the customer of another document beside it.
    EXPECT_TRUE(canvis.fBuscaValorOpcio(U("ClienteInicial")).toString().isEmpty());
    r = tZ72Opcions();
    r.fPosaValorOpcio(U("Canal"), U("C3"));
    r.fPosaValorOpcio(U("Serie"), U("A"));
    r.fPosaValorOpcio(U("DocumentoInicial"), U("3"));
    r.fPosaValorOpcio(U("DocumentoFinal"), U("2"));
    // The last number, 2, is below the first, 3, and is refused although invoice 2 exists.
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("DocumentoFinal"), r, canvis), 40130);
    r.fPosaValorOpcio(U("DocumentoFinal"), U("3"));
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("DocumentoFinal"), r, canvis), 0);
    EXPECT_EQ(canvis.fBuscaValorOpcio(U("ClienteFinal")).toString(), U("CLIENTE RECARGO"));
    r.fPosaValorOpcio(U("DocumentoFinal"), QString());
    // An empty last number is accepted, and the customer name beside it is cleared.
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("DocumentoFinal"), r, canvis), 0);
    EXPECT_TRUE(canvis.fBuscaValorOpcio(U("ClienteFinal")).toString().isEmpty());
    r.fPosaValorOpcio(U("Serie"), QString());
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("Serie"), r, canvis), 40131);
    // The dialog hands typed numbers over as amounts: they are read as the same numbers.
    r = tZ72Opcions();
    r.fPosaValorOpcio(U("Canal"), U("C2"));
    r.fPosaValorOpcio(U("DocumentoInicial"), QVariant::fromValue(Money::fromInteger(-12)));
    EXPECT_EQ(TKDVEAFF::ComprovaResposta(&context, U("DocumentoInicial"), r, canvis), 0);
    EXPECT_EQ(canvis.fBuscaValorOpcio(U("ClienteInicial")).toString(), U("CLIENTE RECARGO"));
}

TEST_P(ImpressioDocuments, ReprintDialogOfInvoicesOpensOnTheDefaultSeries)
{
    InstallaDialegImpressioDocuments();
    QString serie;
    // The function runs when the window opens, so it has to be in place before the call that opens
    // the dialog, which does not return until the window closes.
    EnObrir<TZ72TRARF> obre([&](TZ72TRARF* w) {
        // Lets the pending events run first, so that the default series has been put in its box
        // before it is read.
        QApplication::processEvents();
        if (auto* p = w->findChild<tZ72Preg*>(U("Serie")))
            serie = p->Text().trimmed();
        else
            ADD_FAILURE() << "no series box";
        // Closes the window on both paths, with or without the series box; otherwise the modal
        // call would not return and the test would hang.
        w->BotoESCClick();
    });
    ObreReimpressioDocuments(nullptr, U("C3"), U("Facturas"));
    EXPECT_TRUE(obre.Fet());
    EXPECT_EQ(serie, U("A"));
}

// A page range chosen in the export dialog reaches a PDF only, not an e-invoice written instead.
TEST_P(ImpressioDocuments, AnExportPageRangeReachesOnlyAPdf)
{
    Linia("C3", "A", 5, 1, 7, "ART", "LINEA", "1", "10", 1);
    Factura("C", "A", 5, 7, "12.1");
    for (const tLLTipusDestiImpressio tipus : {tLLTDIExportPDF, tLLTDIExportFacturae32}) {
        SCOPED_TRACE(int(tipus));
        const QString fitxer = dir.filePath(tipus == tLLTDIExportPDF ? U("fra.pdf") : U("fra.xml"));
        // Takes the place of the export dialog and answers with a file, a type and the page range
        // 2-3. The range is given for both types, so its absence from the e-invoice's options is
        // the run's own doing.
        OnDemanaFitxerExportacio = [&](std::unique_ptr<QIODevice>& s, QString& nom, tLLTipusDestiImpressio& desti,
                                       QString& rang, const QList<tLLTipusDestiImpressio>&, bool) {
            s = std::make_unique<QFile>(fitxer);
            nom = fitxer;
            desti = tipus;
            rang = U("2-3");
            return true;
        };
        const QList<tZ72Opcions> r = Execucions(Document("C3", "A", 5), tZ72DestiLlistaExporta);
        // The function refers to variables of this turn of the loop, so it is removed before they
        // go out of scope.
        OnDemanaFitxerExportacio = nullptr;
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(Op(r[0], "{ImprimirRangoPaginas}"), tipus == tLLTDIExportPDF ? U("2-3") : QString());
        EXPECT_EQ(r[0].fBuscaValorOpcio(U("{TipoExportacion}")).toInt(), int(tipus));
    }
}

TEST_P(ImpressioDocuments, ReprintRangeToOneFilePerDocument)
{
    for (int n : {10, 11, 12}) {
        Linia("C3", "A", n, 1, 7, "ART", QStringLiteral("LINEA %1").arg(n).toUtf8().constData(), "1", "10", 1);
        Factura("C", "A", n, 7, "12.1");
    }
    tKDProcessaImprimir p;
    p.Canal = U("C3");
    p.Serie = U("A");
    p.DocumentoInicial = 10;
    p.DocumentoFinal = 12;
    p.Destino = tZ72DestiLlistaExporta;
    QList<tKDDocumentReimpressio> docs;
    QString error;
    ASSERT_TRUE(kdreimpressio::Documents(&context, p, docs, error)) << error.toStdString();
    ASSERT_EQ(docs.size(), 3);
    // The export file is asked once (here given), each document gets its own.
    tZ72Opcions o;
    const QString fitxer = dir.filePath(U("facturas.pdf"));
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(U("{TipoExportacion}"), int(tLLTDIExportPDF));
    QStringList textos;
    // The function is told of the progress and answers whether to go on. The result of the call is
    // the number of documents printed, 3 here.
    EXPECT_EQ(ReimprimeixDocuments(p, docs, o, [&](int, const QString& t) {
                  textos << t;
                  return true;
              }),
              3);
    EXPECT_EQ(textos.size(), 3);
    for (int n : {10, 11, 12}) {
        const QString f = dir.filePath(QStringLiteral("facturasA%1.pdf").arg(n));
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        const QString t = PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), f, U("-")});
        EXPECT_TRUE(t.contains(QStringLiteral("LINEA %1").arg(n))) << t.toStdString();
    }
    // The name given is only the pattern for facturasA10.pdf, facturasA11.pdf and facturasA12.pdf;
    // no file may be written under it.
    EXPECT_FALSE(QFile::exists(fitxer));
    // A customer invoiced globally prints as a global invoice; stopping the progress stops the range.
    Executa("UPDATE KDCLI SET C_SIS_FACT=3 WHERE C_NUMERO=7");
    ASSERT_TRUE(kdreimpressio::Documents(&context, p, docs, error));
    QList<tZ72Opcions> runs;
    tKDVECLImpressio::OnExecucioCopia = [&](tZ72DestiLlista&, tZ72Opcions& op) { runs << op; };
    tZ72Opcions o2;
    o2.fPosaValorOpcio(U("{NombreFicheroExportacion}"), fitxer);
    // The progress function answers false from 2 on, so two documents run and the third does not.
    // The count returned covers just those that ran.
    EXPECT_EQ(ReimprimeixDocuments(p, docs, o2, [](int i, const QString&) { return i < 2; }), 2);
    tKDVECLImpressio::OnExecucioCopia = nullptr;
    ASSERT_EQ(runs.size(), 2);
    // The channel stays "C3", and the global form is asked for through a separate option. The
    // customer's invoicing system decides it, not the caller of the reprint.
    EXPECT_EQ(Op(runs[0], "canal"), U("C3"));
    EXPECT_EQ(Op(runs[0], "{factura_global}"), U("S"));
    EXPECT_EQ(Op(runs[1], "numerodocumento"), U("11"));
}

TEST_P(ImpressioDocuments, PrintDialogTitleAndFormatAnswer)
{
    // Delivery notes show the bare number and invoices the series with it. When there is a number
    // meant for the user it replaces the internal one, so order 1000007 is shown as 7.
    EXPECT_EQ(kdvefx::TextNumeroDocument(U("C2"), U("A"), QString(), U("125")), U("125"));
    EXPECT_EQ(kdvefx::TextNumeroDocument(U("C3FA"), U("A"), QString(), U("125")), U("A/125"));
    EXPECT_EQ(kdvefx::TextNumeroDocument(U("C1"), U("A"), U("7"), U("1000007")), U("7"));
    EXPECT_EQ(kdvefx::FormatForcat(U("FVECFMIA"), U("KD")), U("FVECFMIA"));
    // A master code is turned into the name of the user's modified copy. When no such copy exists
    // the run falls back to the master, as the check on KDVECP01 below shows for a quotation.
    EXPECT_EQ(kdvefx::FormatForcat(U("MVECF02"), U("KD")), U("KD_FMT_VECF02"));
    // The dialog's run prints the shown document with the chosen format; no printer: tray -1.
    Linia("C0", "A", 3, 1, 7, "ART", "DEL DIALOGO", "1", "100", 1);
    tZ72Opcions o;
    o.fPosaValorOpcio(U("Canal"), U("C0"));
    o.fPosaValorOpcio(U("Serie"), U("A"));
    o.fPosaValorOpcio(U("NumeroDocumento"), U("3"));
    o.fPosaValorOpcio(U("Formato"), U("MVECP01"));
    QList<tZ72Opcions> runs;
    tKDVECLImpressio::OnExecucioCopia = [&](tZ72DestiLlista&, tZ72Opcions& op) { runs << op; };
    TKDVEFXF def;
    tZ72DestiLlista d = tZ72DestiLlistaPantalla;
    def.ExecutaDocumentSenseOpEnPro(d, o, nullptr, nullptr, nullptr, nullptr);
    tKDVECLImpressio::OnExecucioCopia = nullptr;
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(Op(runs[0], "NombreDocumento"), U("KDVECP01"));  // no modified copy: the master
    // The options name no printer, so the forced tray is -1, the value that leaves the user's own
    // tray in force, as the table of trays above shows.
    EXPECT_EQ(runs[0].fBuscaValorOpcio(U("BandejaForzado")).toInt(), -1);
    EXPECT_EQ(Op(runs[0], "DescripcionDocumento"), U("Presupuesto 3"));
}

// A format group without formats: the dialog still shows its format question, and the run says why
// it cannot print instead of running without a format.
TEST_P(ImpressioDocuments, PrintDialogOfAGroupWithoutFormatsSaysSoAndPrintsNothing)
{
    tZ72Opcions c;
    c.fPosaValorOpcio(U("GrupoFormatos"), U("KDZZZZ"));
    c.fPosaValorOpcio(U("canal"), U("C2"));
    c.fPosaValorOpcio(U("NumeroDocumento"), U("5"));
    TKDVEFXF def;
    const tZ72LisrDefArrayObjecteFormulari q = def.DefineixPreguntes(&context, c);
    const bool teFormat = std::any_of(q.begin(), q.end(), [](const tZ72DialegDefObjecteFormulari& p) {
        return p.Name == u"Formato" && p.Tipus == tZ72DialegDefTipusObjecteCombo;
    });
    EXPECT_TRUE(teFormat);
    tZ72Opcions o = c;
    o.fPosaValorOpcio(U("Formato"), U(""));
    QList<tZ72Opcions> runs;
    tKDVECLImpressio::OnExecucioCopia = [&](tZ72DestiLlista&, tZ72Opcions& op) { runs << op; };
    // Answers the message that the run shows and keeps its text. It must exist before the run,
    // which would otherwise wait for a user.
    RespostesMissatges respostes({U("Aceptar")});
    tZ72DestiLlista d = tZ72DestiLlistaPantalla;
    def.ExecutaDocumentSenseOpEnPro(d, o, nullptr, nullptr, nullptr, nullptr);
    tKDVECLImpressio::OnExecucioCopia = nullptr;
    const QStringList missatges = respostes.Textos;
    EXPECT_TRUE(runs.isEmpty());
    // The run marks the options it was given, so that the caller can tell that nothing was
    // printed. That is why o is passed as a variable and read again here.
    EXPECT_EQ(Op(o, "{Listado_No_Ha_Impreso}"), U("S"));
    ASSERT_EQ(missatges.size(), 1);
    EXPECT_TRUE(missatges[0].contains(U("KDZZZZ"))) << missatges[0].toStdString();
}

// A group whose masters have no description in the text catalogue lists nothing, yet the program
// holds its master: the dialog offers that master, and the run prints it. The empty format
// question answers its bare position "0", which names no format: the run says so and prints nothing.
TEST_P(ImpressioDocuments, PrintDialogOffersTheGroupsMasterWhenTheListIsEmpty)
{
    // Finds a question of the dialog by its type. For combos the name must be "Formato" as well,
    // since the dialog may hold others. If there is none it answers an empty definition, whose
    // texts then fail the comparison instead of the test crashing.
    const auto pregunta = [](const tZ72LisrDefArrayObjecteFormulari& q, tZ72DialegDefTipusObjecte tipus) {
        const auto it = std::find_if(q.begin(), q.end(), [tipus](const tZ72DialegDefObjecteFormulari& p) {
            return p.Tipus == tipus && (tipus != tZ72DialegDefTipusObjecteCombo || p.Name == u"Formato");
        });
        return it == q.end() ? tZ72DialegDefObjecteFormulari() : *it;
    };
    // The formula links the position chosen in the format question to a report: position 0 gives
    // KDVECF01, followed by the marks of the options. With no master there is no position to link,
    // and the marks are all that remains.
    const struct {
        const char* grup;
        const char* valors;     // the format question's answers
        const char* formula;    // the report name of the first answer
    } casos[] = {
        {"KDVECF", "MVECF01", "(Formato.ItemIndex=0)$KDVECF01{NoRectificable}{NoMembrete}{NoPautado}"},
        {"KDVECA", "MVECA01", "(Formato.ItemIndex=0)$KDVECA01{NoRectificable}{NoMembrete}{NoPautado}"},
        {"KDZZZZ", "", "{NoRectificable}{NoPautado}"},  // no master either
    };
    for (const auto& cas : casos) {
        tZ72Opcions c;
        c.fPosaValorOpcio(U("GrupoFormatos"), U(cas.grup));
        c.fPosaValorOpcio(U("canal"), U("C3"));
        TKDVEFXF def;
        const tZ72LisrDefArrayObjecteFormulari q = def.DefineixPreguntes(&context, c);
        EXPECT_EQ(pregunta(q, tZ72DialegDefTipusObjecteCombo).ValorsResultatRadiooCombo, U(cas.valors)) << cas.grup;
        EXPECT_EQ(pregunta(q, tZ72DialegDefTipusObjecteCalculNomLlistat).CalculNomInforme, U(cas.formula)) << cas.grup;
    }
    // The user's own master of the group comes first when the program holds it.
    EXPECT_EQ(kdvefx::MastersDelGrup(U("KDVECF"), U("mvecf01")), QStringList{U("MVECF01")});
    // A user's master that the program does not hold, here 77, is left out instead of being
    // offered, and the list falls back to the masters that exist.
    EXPECT_EQ(kdvefx::MastersDelGrup(U("KDVECF"), U("MVECF77")), QStringList{U("MVECF01")});
    EXPECT_TRUE(kdvefx::MastersDelGrup(U("KD"), QString()).isEmpty());
    // A format code needs more than its letter: "M" and "F" alone are refused, as are bare
    // positions such as "0" and "2". Upper or lower case makes no difference.
    for (const char* codi : {"", "0", "M", "F", "2"})
        EXPECT_FALSE(kdvefx::EsCodiFormat(U(codi))) << codi;
    for (const char* codi : {"MVECF01", "FVECFMIA", "mvecf01"})
        EXPECT_TRUE(kdvefx::EsCodiFormat(U(codi))) << codi;

    // The invoice printed with the offered master; then the bare position of an empty question.
    Linia("C3", "A", 9, 1, 7, "ART", "FACTURA DEL DIALOGO", "1", "100", 1);
    Factura("C", "A", 9, 7, "121");
    QList<tZ72Opcions> runs;
    tKDVECLImpressio::OnExecucioCopia = [&](tZ72DestiLlista&, tZ72Opcions& op) { runs << op; };
    TKDVEFXF def;
    tZ72DestiLlista d = tZ72DestiLlistaPantalla;
    tZ72Opcions o;
    o.fPosaValorOpcio(U("GrupoFormatos"), U("KDVECF"));
    o.fPosaValorOpcio(U("Canal"), U("C3"));
    o.fPosaValorOpcio(U("Serie"), U("A"));
    o.fPosaValorOpcio(U("NumeroDocumento"), U("9"));
    o.fPosaValorOpcio(U("Formato"), U("MVECF01"));
    def.ExecutaDocumentSenseOpEnPro(d, o, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(Op(runs[0], "NombreDocumento"), U("KDVECF01"));
    // Empties the list while the hook stays in place, so that the check after the second run
    // speaks of that run alone.
    runs.clear();
    tZ72Opcions buit = o;
    buit.fPosaValorOpcio(U("Formato"), U("0"));
    RespostesMissatges respostes({U("Aceptar")});
    def.ExecutaDocumentSenseOpEnPro(d, buit, nullptr, nullptr, nullptr, nullptr);
    tKDVECLImpressio::OnExecucioCopia = nullptr;
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(Op(buit, "{Listado_No_Ha_Impreso}"), U("S"));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos[0].contains(U("KDVECF"))) << respostes.Textos[0].toStdString();
}

// A serial mailing to sales invoices: each message carries its own invoice as a PDF, named and
// subjected with the invoice's series and number; an invoice that prints nothing is skipped.
TEST_P(ImpressioDocuments, InvoiceMailingAttachesEachInvoice)
{
    ASSERT_TRUE(context.ObraBDCorrespondencia());
    // The mail queue lives in a database of its own, with its own connection and commit, so it is
    // emptied here and not through the company's statements.
    context.ConnexioCorrespondencia().ExecSQL(U("DELETE FROM SPOOLER"));
    context.ConnexioCorrespondencia().Commit();
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), FormatVariables());
    Usuari("U_FMTVECF", U("FVECFMIA"));
    Executa("UPDATE KDCLI SET C_E_MAIL='siete@x.test' WHERE C_NUMERO=7");
    Linia("C3", "A", 5, 1, 7, "ART", "FACTURA CINCO", "1", "10", 1);
    Factura("C", "A", 5, 7, "12.1");
    Linia("C3", "A", 6, 1, 7, "ART", "FACTURA SEIS", "2", "10", 1);
    Factura("C", "A", 6, 7, "24.2");

    const tZ72OrigenSerie origen = DonaOrigenSerie(2);
    tZ72ParametresEnviament p;
    p.AmbConsulta = true;
    p.Consulta.Connexio = &Empresa();
    // The messages are compared by position, so the query fixes their order by invoice number.
    p.Consulta.SQL = DonaSQLSerie(origen.Origen, DonaSeleccioSerie(false, teEMail, sdTots, U("C_E_MAIL"), U("C_DOMICIL")),
                                  QString()) + U(" ORDER BY KDFAC.F_NUM_FAC");
    p.Camps = DonaCampsDestinatari(origen.TaulaCamps);
    p.TipusDestinatari = 2;
    p.Assumpte = U("Su factura");
    tZ72DocumentRTF doc;
    QTextCursor(doc.Cos()).insertText(U("Adjuntamos la factura."));
    p.Missatge = doc.EscriuRTF();
    // The invoice's place as the window puts it: the first attachment, its file still to come.
    p.Adjunts << tZ72Adjunt{U("Factura"), false, {tZ72FitxerAdjunt{QString(), true, U("Factura.PDF")}}};
    tZ72CallbacksEnviament cb;
    // Called once per recipient with the row of the query. It prints that row's invoice and
    // answers a suffix such as "A-5", which is added to the subject and put before the extension
    // of the attachment: "Factura.PDF" becomes "Factura A-5.PDF".
    cb.DocumentDestinatari = [](int, const QVariantMap& fila, QString& sufix) {
        return ImprimeixFacturaCorrespondencia(fila, sufix);
    };
    const tZ72ResultatEnviament r = CreaEnviamentSpooler(context, p, cb);
    ASSERT_EQ(r.Codi, kEnviamentFet) << r.Error.toStdString();
    ASSERT_EQ(r.Files.size(), 2);
    const struct {
        const char* Assumpte;
        const char* Fitxer;
        const char* Linia;
        const char* Altra;
    } esperats[] = {{"Su factura A-5", "Factura A-5.PDF", "L=FACTURA CINCO", "FACTURA SEIS"},
                    {"Su factura A-6", "Factura A-6.PDF", "L=FACTURA SEIS", "FACTURA CINCO"}};
    for (int i = 0; i < 2; ++i) {
        const tZ72FilaSpooler& f = r.Files[i];
        EXPECT_EQ(f.S_ASUNTO, U(esperats[i].Assumpte));
        EXPECT_EQ(f.S_DADDR, U("siete@x.test"));
        tZ72LlistaAdjunts adjunts;
        QByteArray rtf;
        // Unpacks the stored message into its body and its attachments, so the PDF read below is
        // the one that would be sent and not the file that was printed.
        ASSERT_TRUE(DecodificaZIPEnvio(f.S_MENSAJE, &adjunts, rtf));
        ASSERT_EQ(adjunts.Count(), 1);
        const tZ72Adjunt a = adjunts.GetAdjunt(0);
        ASSERT_EQ(a.FitxersAdjunts.size(), 1);
        EXPECT_EQ(a.FitxersAdjunts[0].NomOutlook, U(esperats[i].Fitxer));
        const QString t = PlanificadorCups::Eina(U("pdftotext"), {U("-layout"), a.FitxersAdjunts[0].NomDisc, U("-")});
        EXPECT_TRUE(LiniaDe(t, U(esperats[i].Linia)).startsWith(U(esperats[i].Linia))) << t.toStdString();
        // Each PDF must hold its own invoice and not the other's. A file reused between recipients
        // would keep the right name and subject and be caught only here.
        EXPECT_FALSE(t.contains(U(esperats[i].Altra))) << t.toStdString();
    }
    // The temporary PDFs went with the rows.
    EXPECT_EQ(QDir(CarpetaTemporalPrivada()).entryList({U("*.tmp")}, QDir::Files).size(), 0);

    // An invoice without lines prints nothing: that recipient gets no row, the others do.
    Factura("C", "A", 4, 7, "0");
    const tZ72ResultatEnviament r2 = CreaEnviamentSpooler(context, p, cb);
    ASSERT_EQ(r2.Codi, kEnviamentFet) << r2.Error.toStdString();
    // Invoice 4 sorts first and has no lines. Two rows starting with A-5 show that leaving it out
    // neither ends the mailing nor shifts an invoice to another recipient's message.
    ASSERT_EQ(r2.Files.size(), 2);
    EXPECT_EQ(r2.Files[0].S_ASUNTO, U("Su factura A-5"));
}

// A format whose page header prints the expressions given, one a line, and whose detail band
// (0.5 cm) prints each line's description; parImatge adds the article's card picture, 2 cm high.
QString FormatCapcalera(const QStringList& expressions, bool parImatge = false)
{
    // The header is 3 cm high and each expression takes 0.5 cm, so at most six fit.
    QString t = U("object tLLDocument\n  object tLLInforme\n    Papel.Tipo = tLLTP_DINA4\n"
                  "    SQL = 'SELECT * FROM KDLIN'\n    object tLLFondo\n    end\n    object tLLBandas\n"
                  "      object tLLBanda\n        HeightCm = 3\n        WidthCm = 19\n        TipoBanda = tLLTB_CabeceraPagina\n");
    double top = 0;
    for (const QString& e : expressions) {
        t += Item(e, 0, top, 18, false);
        top += 0.5;
    }
    t += U("      end\n      object tLLBanda\n        HeightCm = 0.5\n        WidthCm = 19\n");
    t += Item(U("'L=' + L_DESCRIP"), 0, 0, 8, false);
    // The picture is 2 cm high in a band of 0.5 cm, so it reaches beyond its own line over the
    // ones that follow. The picture test depends on this difference.
    if (parImatge)
        t += U("        object tLLImagen\n          TablaFichero = 'KDART'\n          LeftCm = 10\n          TopCm = 0\n"
               "          HeightCm = 2\n          WidthCm = 2\n        end\n");
    t += U("      end\n    end\n  end\nend\n");
    return t;
}

TEST_P(ImpressioDocuments, SpecialTaxLegendsFollowTheTaxesTheCustomerAndTheSide)
{
    // One line shows both report functions at once, each as its own name or "-". Invoices and
    // purchase invoices share the layout, so the purchase row differs by its channel and not by
    // its format.
    const QString f = FormatCapcalera({U("'LEY=' + IIF(EsCER, 'CER', '-') + '/' + IIF(EsIBEE, 'IBEE', '-')")});
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), f);
    FormatUsuari(U("KD_FMT_COEF"), U("MIA"), f);
    Usuari("U_FMTVECF", U("FVECFMIA"));
    Usuari("U_FMTCOEF", U("FCOEFMIA"));
    Linia("C3", "A", 5, 1, 7, "ART", "VENDIDO", "1", "10", 1);
    Factura("C", "A", 5, 7, "12.1");
    Linia("P3", "A", 7, 1, 0, "ART", "COMPRADO", "2", "10", 1, 0, 0, 4);
    Factura("P", "A", 7, 0, "24.2", 4);
    // The rows set all three values each time, so unlike the company options table above they do
    // not depend on their order. A legend needs its company option and a customer who pays special
    // taxes, and it must be a sales document.
    const struct {
        const char* Nom;
        const char* Carnic;   // I_S_CARNIC
        const char* Sucre;    // I_AZUCAR
        const char* Client;   // C_IMPU_ESP of customer 7
        const char* Canal;
        int Numero;
        const char* Llegenda;
    } casos[] = {
        {"both taxes, customer pays", "S", "S", "S", "C3", 5, "LEY=CER/IBEE"},
        {"meat-sector tax only", "S", "N", "S", "C3", 5, "LEY=CER/-"},
        {"sugared-drinks tax only", "N", "S", "S", "C3", 5, "LEY=-/IBEE"},
        {"customer without special taxes", "S", "S", "N", "C3", 5, "LEY=-/-"},
        {"neither tax", "N", "N", "S", "C3", 5, "LEY=-/-"},
        {"purchases never", "S", "S", "S", "P3", 7, "LEY=-/-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Executa(U("UPDATE KDINI SET I_S_CARNIC=:c, I_AZUCAR=:s"), {{U("c"), U(c.Carnic)}, {U("s"), U(c.Sucre)}});
        Executa(U("UPDATE KDCLI SET C_IMPU_ESP=:e WHERE C_NUMERO=7"), {{U("e"), U(c.Client)}});
        context.RefrescaValorsTaulaINI();
        const QString t = APdf(Document(c.Canal, "A", c.Numero));
        EXPECT_EQ(LiniaDe(t, U("LEY=")).toStdString(), c.Llegenda) << t.toStdString();
    }
}

TEST_P(ImpressioDocuments, AnArticlePictureGetsRoomBeforeTheNextLineWithAPicture)
{
    // The article's card picture from the attachments, as the program installs it.
    tKDVECLImpressio::OnArticleAmbImatgeFitxa = [](tZ72DadesDeThread& ctx, const QString& codi) {
        // This hook answers whether an article has a card picture, which decides the room left on
        // the page; the one below supplies the picture itself. Both read the same attachments, so
        // the room and the drawing agree.
        bool annexes = false;
        return ObteImatgeFitxaAnnex(ctx, U("KDART"), codi, nullptr, annexes);
    };
    OnImatgeVariable = [](tZ72DadesDeThread* ctx, const QString& taula, tLLImagen& item, tLLInforme& informe) {
        return ImatgeFitxaPerInforme(ctx, taula, item, informe);
    };
    QImage imatge(20, 20, QImage::Format_RGB32);
    imatge.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    imatge.save(&b, "PNG");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('FOTO','Con foto')");
    QString error;
    ASSERT_TRUE(InsereixAnnex(Empresa(), U("KDANX"), U("KDART"), U("FOTO"), png, QDateTime::currentDateTime(), U("S"),
                              U("png"), U("foto"), &error))
        << error.toStdString();
    FormatUsuari(U("KD_FMT_VECA"), U("MIA"), FormatCapcalera({U("'DOC'")}, true));
    Usuari("U_FMTVECA", U("FVECAMIA"));
    // Two lines with a picture, one without; a 2 cm picture over 0.5 cm lines.
    Linia("C2", "A", 9, 1, 7, "FOTO", "PRIMERA FOTO", "1", "3", 1);
    Linia("C2", "A", 9, 2, 7, "FOTO", "SEGUNDA FOTO", "1", "3", 1);
    Linia("C2", "A", 9, 3, 7, "ART", "SIN FOTO", "1", "3", 1);
    Linia("C2", "A", 9, 4, 7, "FOTO", "TERCERA FOTO", "1", "3", 1);
    // A row added to make room prints its "L=" with no description and is written here as "_". The
    // result shows the lines and the gaps between them in the order in which they were printed.
    auto buides = [](const QString& t) {
        QStringList ordre;
        for (const QString& l : t.split(u'\n')) {
            const QString s = l.simplified();
            if (s == u"L=")
                ordre << U("_");
            else if (s.startsWith(U("L=")))
                ordre << s.mid(2);
        }
        return ordre.join(u'|');
    };
    // The picture of a line covers the bands after it: the next line with a picture of its own
    // comes after room enough (2 cm in bands of 0.5); a line without a picture does not wait,
    // and the line with a picture after it waits only for the height still covered.
    const QString t = APdf(Document("C2", "A", 9));
    // The 2 cm picture in bands of 0.5 cm asks for 2 / 0.5 = 4 rows before the second picture.
    // After that one, the line without a picture already uses one of its four rows, so three empty
    // ones are enough before the third.
    EXPECT_EQ(buides(t).toStdString(), "PRIMERA FOTO|_|_|_|_|SEGUNDA FOTO|SIN FOTO|_|_|_|TERCERA FOTO") << t.toStdString();
    // Without a card picture no room is left.
    Executa("DELETE FROM KDANX");
    const QString sense = APdf(Document("C2", "A", 9));
    EXPECT_EQ(buides(sense).toStdString(), "PRIMERA FOTO|SEGUNDA FOTO|SIN FOTO|TERCERA FOTO") << sense.toStdString();
    // TearDown clears only the run hook, so these two have to be taken out here to keep them from
    // acting in later tests.
    tKDVECLImpressio::OnArticleAmbImatgeFitxa = nullptr;
    OnImatgeVariable = nullptr;
}

TEST_P(ImpressioDocuments, TranslatedDescriptionsJoinInTheRestaurantAndCommercialPrograms)
{
    FormatUsuari(U("KD_FMT_VECF"), U("MIA"), FormatCapcalera({U("'DOC'")}));
    Usuari("U_FMTVECF", U("FVECFMIA"));
    // K_LINEA does the work of the language here: row 1 is the text for language 1 and row 2 for
    // language 2. There is no row 3, so a customer with language 3 gets the line's own text.
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('ART',1,'TORNILLO')");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('ART',2,'SCREW')");
    Linia("C3", "A", 5, 1, 7, "ART", "PROPIA", "1", "10", 1);
    Linia("C3", "A", 5, 2, 7, "", "SIN ARTICULO", "0", "0", 0);
    Factura("C", "A", 5, 7, "12.1");
    const struct {
        const char* Nom;
        const char* Programa;  // product code: "VQ" the restaurant program, "KD" the commercial one
        const char* Idiomes;   // I_IDIOMAS
        int Idioma;            // the customer's language
        const char* Linia;
    } casos[] = {
        {"restaurant, English", "VQ", "S", 2, "L=SCREW"},
        {"restaurant, first language", "VQ", "S", 1, "L=TORNILLO"},
        {"commercial, English", "KD", "S", 2, "L=SCREW"},
        {"languages off", "VQ", "N", 2, "L=PROPIA"},
        {"language without a text", "VQ", "S", 3, "L=PROPIA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        // The program code is global to the process and not part of the company, so it is put back
        // to "VQ" after the loop; the tests that follow would otherwise run as the commercial
        // program.
        glob->SetPrograma2B(U(c.Programa));
        Executa(U("UPDATE KDINI SET I_IDIOMAS=:i"), {{U("i"), U(c.Idiomes)}});
        Executa(U("UPDATE KDCLI SET C_IDIOMA=:i WHERE C_NUMERO=7"), {{U("i"), c.Idioma}});
        context.RefrescaValorsTaulaINI();
        tZ72Opcions o = Document("C3", "A", 5);
        o.fPosaValorOpcio(U("{NumeroIdioma}"), -1);  // the customer's language
        const QString t = APdf(o);
        EXPECT_EQ(LiniaDe(t, U("L=")).toStdString(), c.Linia) << t.toStdString();
        // A line without article keeps its own text.
        EXPECT_EQ(LiniaDe(t, U("L=SIN")), U("L=SIN ARTICULO")) << t.toStdString();
    }
    glob->SetPrograma2B(U("VQ"));
}

}  // namespace

// Gives the TEST_P tests of the fixture the engines they run on. The two plain TESTs of this file
// do not depend on it.
EMPRESA_PROVA_MOTORS(ImpressioDocuments);
