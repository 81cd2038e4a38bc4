// The warehouse reports and the customer sales list as their dialogs ask them on a company of each
// engine: the format the answers choose for each company configuration, the three shapes of the
// movements list, the article window's stock statistics (questions shown, default dates) and the
// customer window's sales list of this and earlier years, run by class to a PDF.
#include "EmpresaProva.h"
#include "KD.Informes.Magatzem.Funcions.h"
#include "KD.Informes.Magatzem.h"
#include "KD.Llistes.Clients.KDVEMC.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.FinestresDef.Formules.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.DataResposta.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

// Each test starts from a freshly seeded company with its optional features switched off and a
// fixed user date. A test usually builds a report dialog in a hidden panel, reads back the answers
// it proposes, compares the chosen format and dates, and may then print with those answers and
// search the text of the PDF. The company connection and the context are shared by the helpers, so
// options and document lines have to be written before the dialog that depends on them is built. A
// definition and its panel belong together: later changes to the controls are read through the
// definition that built them.
class InformesMagatzem : public EmpresaProva {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be checked before the company is used.
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        // The fixed user date keeps the defaults that follow it repeatable: the movements list of
        // one article is expected to end on 20 October 2026.
        glob->SetDataUsuari(QDateTime(QDate(2026, 10, 20), QTime(0, 0)));
        // All four options start at 'N', the plain company; tests that need another configuration
        // switch it on through Opcions.
        Executa("UPDATE KDINI SET I_EJERCIC='2026', I_MULTIALM='N', I_TALL_COL='N', I_NUM_FAB='N', I_TRAZABI='N'");
        context.RefrescaValorsTaulaINI();
        RegistraInformesMagatzem();
        CreaVenedorZero();
        // The two descriptions share no word, so finding TORNILLO or TUERCA in a printed list
        // tells which article's lines came out.
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('A1', 'TORNILLO')");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('B2', 'TUERCA')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (7, 'BAR SIETE')");
    }
    // The company is closed before databases are erased, and the base class cleans up last. The
    // loop runs after every test, although the sales list test is the one here that creates 2025
    // and 2024.
    void TearDown() override
    {
        if (context.ConnexioEmpresa().Connected())
            context.TancaBDEmpresa();
        for (const char* any : {"2025", "2024"})
            context.EsborraBDEmpresa("KD", any, "0001");
        EmpresaProva::TearDown();
    }
    // Writes all four flags at once, so a case never inherits an option from the case before it. A
    // dialog has to be built after this call to be checked against the new configuration.
    void Opcions(bool multi, bool talles, bool fabricacio, bool partides)
    {
        const auto sn = [](bool b) { return b ? U("S") : U("N"); };
        Executa("UPDATE KDINI SET I_MULTIALM=:m, I_TALL_COL=:t, I_NUM_FAB=:f, I_TRAZABI=:p",
                {{"m", sn(multi)}, {"t", sn(talles)}, {"f", sn(fabricacio)}, {"p", sn(partides)}});
        // The UPDATE changes just the table; the context has to take the values in again before a
        // dialog is built from them.
        context.RefrescaValorsTaulaINI();
    }
    // Adds one document line with series A, unit price 2 and no discount. The article code is also
    // stored as the description, so a list that prints either column shows the code. Customer and
    // warehouses stay empty QVariants unless the caller passes them.
    void Linia(dal::Connection& c, const char* canal, int doc, int linia, const char* codi, const QDate& data, int quantitat,
               int estat, const QVariant& client = QVariant(), const QVariant& magatzemS = QVariant(),
               const QVariant& magatzemE = QVariant())
    {
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_FECH_DOC,L_CANTIDAD,"
                              "L_P_UNIT,L_DTO,L_ST_STOCK,L_NUM_CLI,L_ALMACEN_S,L_ALMACEN_E) VALUES (:c,'A',:d,:l,:a,:a,:f,:q,2,0,:s,"
                              ":n,:ms,:me)",
                              {{"c", U(canal)}, {"d", doc}, {"l", linia}, {"a", U(codi)}, {"f", data}, {"q", quantitat}, {"s", estat},
                               {"n", client}, {"ms", magatzemS}, {"me", magatzemE}}))
            << c.LastError().message.toStdString();
        // Committed at once, so the line does not hang on a transaction left open; the sales list
        // test closes its connection right after this call.
        c.Commit();
    }
    // Leaves the controls in the panel, so the caller can go on changing them with FormatTriat or
    // checking them with Visible. The constants are what the calling window already knows; with an
    // empty set the dialog asks everything itself.
    template <class T>
    tZ72Opcions Respostes(T& def, const tZ72Opcions& constants, QWidget& panell)
    {
        panell.resize(800, 600);
        // The form comes first because the answers are then collected from the controls it places
        // in the panel.
        def.ConstrueixFormulari(&panell, constants);
        return def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
    }
    // The format the dialog chooses after setting radio items and prompt texts.
    template <class T>
    QString FormatTriat(T& def, QWidget& panell, const QList<std::pair<const char*, int>>& radios,
                        const QList<std::pair<const char*, const char*>>& textos)
    {
        // Controls are found by object name, which is the name of the question. The check is
        // EXPECT with a null test because ASSERT cannot be used in a function that returns a
        // value.
        for (const auto& [nom, index] : radios) {
            auto* r = panell.findChild<tZ72RadioGroup*>(U(nom));
            EXPECT_NE(r, nullptr) << nom;
            if (r != nullptr)
                r->SetItemIndex(index);
        }
        for (const auto& [nom, text] : textos) {
            auto* p = panell.findChild<tZ72Preg*>(U(nom));
            EXPECT_NE(p, nullptr) << nom;
            if (p != nullptr)
                p->SetTextSenseFormat(U(text));
        }
        // The formulas are applied after all the controls are set and before the answers are read,
        // so that NombreDocumento follows the new values. The definition list cached in def is the
        // one of the form already built, hence def must be the object that was given to Respostes
        // for this panel.
        AplicaFormules(def, &panell);
        return def.ConstrueixOpcionsDialeg(&panell, def.fCacheDefinicioFinestraActualArrayObjecteFormulari)
            .fBuscaValorOpcio(U("NombreDocumento"))
            .toString();
    }
    // The panel is never shown, so isVisible would be false for all its children; isHidden tells
    // whether the control itself was hidden. A question that does not exist counts as not visible.
    bool Visible(QWidget& panell, const char* nom)
    {
        QWidget* w = panell.findChild<QWidget*>(U(nom));
        return w != nullptr && !w->isHidden();
    }
    // Returns the text of the printed PDF, or "-" when nothing was printed. The options are taken
    // by value because the run reports back in them, and the caller's answers must stay as they
    // were for later checks.
    template <class T>
    QString ExecutaAPdf(tZ72Opcions opcions)
    {
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        // The counter gives every run its own file, mag1.pdf, mag2.pdf and so on, so a run without
        // output cannot be mistaken for the document of an earlier one.
        const QString pdf = dir.filePath(QStringLiteral("mag%1.pdf").arg(++n));
        {
            // The inner block closes the file before its size is read and before another process
            // opens it; otherwise buffered data could still be missing.
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<T>(), desti, opcions, nullptr, &f);
        }
        if (opcions.fBuscaValorOpcio(U("{Listado_No_Ha_Impreso}")).toString() == u"S" || QFileInfo(pdf).size() == 0)
            return U("-");
        // The tool pdftotext has to be installed. With -layout it keeps the columns in place, and
        // the final "-" sends the text to standard output.
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    // GoogleTest makes a new fixture object for each test, so the directory and its PDFs disappear
    // with it and the counter starts again at 0.
    QTemporaryDir dir;
    int n = 0;
};

// The stock statistics' format for each company configuration and answer set, as the dialog picks it.
TEST_P(InformesMagatzem, StockStatisticsFormatPerCompanyConfiguration)
{
    // The integers are radio item indexes: datos 0 is lines and 1 totals, talla 0 is each and 1
    // grouped. The fields talla and magatzem are applied only when the case has sizes or several
    // warehouses.
    struct Cas {
        const char* nom;
        bool multi, talles, fabricacio, partides;
        const char* codi;
        int datos, talla;
        const char* magatzem;
        const char* format;
    };
    // The rows also fix which option wins. Manufacturing numbers give KDEAMA40 with or without
    // several warehouses, and sizes that are not grouped fall back to KDEAMA01, the format of the
    // plain company.
    const Cas casos[] = {
        {"plain, lines", false, false, false, false, "A1", 0, 0, "", "KDEAMA01"},
        {"plain, totals", false, false, false, false, "A1", 1, 0, "", "KDEAMA02"},
        {"plain, no article", false, false, false, false, "", 0, 0, "", "KDEAMA31"},
        {"plain, no article, totals", false, false, false, false, "", 1, 0, "", "KDEAMA04"},
        {"batches, lines", false, false, false, true, "A1", 0, 0, "", "KDEAMA30"},
        {"manufacturing numbers, lines", false, false, true, false, "A1", 0, 0, "", "KDEAMA40"},
        {"manufacturing numbers, no article", false, false, true, false, "", 0, 0, "", "KDEAMA41"},
        {"sizes and colours, grouped lines", false, true, false, false, "A1", 0, 1, "", "KDEAMA11"},
        {"sizes and colours, grouped totals", false, true, false, false, "A1", 1, 1, "", "KDEAMA12"},
        {"sizes and colours, each", false, true, false, false, "A1", 0, 0, "", "KDEAMA01"},
        {"warehouses, one warehouse asked", true, false, false, false, "A1", 0, 0, "2", "KDEAMA09"},
        {"warehouses, totals of one", true, false, false, false, "A1", 1, 0, "2", "KDEAMA10"},
        {"warehouses, all", true, false, false, false, "A1", 0, 0, "", "KDEAMA05"},
        {"warehouses, all, totals", true, false, false, false, "A1", 1, 0, "", "KDEAMA06"},
        {"warehouses and numbers, all", true, false, true, false, "A1", 0, 0, "", "KDEAMA40"},
        {"warehouses, sizes, grouped, one", true, true, false, false, "A1", 0, 1, "3", "KDEAMA19"},
        {"warehouses, sizes, grouped totals, one", true, true, false, false, "A1", 1, 1, "3", "KDEAMA20"},
        {"warehouses, sizes, grouped, all", true, true, false, false, "A1", 0, 1, "", "KDEAMA15"},
        {"warehouses, sizes, grouped totals, all", true, true, false, false, "A1", 1, 1, "", "KDEAMA16"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Opcions(c.multi, c.talles, c.fabricacio, c.partides);
        TKDEAMAF def;
        QWidget panell;
        // The article code enters as a constant, not as a typed answer; the cases with an empty
        // code stand for no article and get formats of their own, such as KDEAMA31 instead of
        // KDEAMA01.
        tZ72Opcions constants = OpcionsEstadisticaArticle(U(c.codi), U("TORNILLO"), U(""), false);
        Respostes(def, constants, panell);
        QList<std::pair<const char*, int>> radios = {{"Datos", c.datos}};
        // FormatTriat fails when a control it is told to set is missing, so the sizes radio and
        // the warehouse prompt are passed only in the configurations that ask them.
        if (c.talles)
            radios.append(std::pair<const char*, int>{"Tipo_Tallas_Colores", c.talla});
        QList<std::pair<const char*, const char*>> textos;
        if (c.multi)
            textos.append(std::pair<const char*, const char*>{"Numero_Almacen", c.magatzem});
        EXPECT_EQ(FormatTriat(def, panell, radios, textos), U(c.format));
        // Prompts shown by the company's options; with batches or numbers "Datos" stays on lines.
        EXPECT_EQ(Visible(panell, "Numero_Almacen"), c.multi);
        EXPECT_EQ(Visible(panell, "Partida"), c.partides && !c.talles);
        EXPECT_EQ(Visible(panell, "Numero_Fabricacion"), c.fabricacio && !c.talles);
        EXPECT_EQ(Visible(panell, "Tipo_Tallas_Colores"), c.talles);
        auto* dades = panell.findChild<tZ72RadioGroup*>(U("Datos"));
        ASSERT_NE(dades, nullptr);
        // Batches or manufacturing numbers lock the choice between lines and totals, which is why
        // no case in the table combines them with datos 1.
        EXPECT_EQ(dades->isEnabled(), !c.partides && !c.fabricacio);
    }
}

// From the article window: an article without lines in the status range gets the fiscal year; one
// with lines the first and last of its dates; the run prints that article's lines only.
TEST_P(InformesMagatzem, StockStatisticsOfAnArticleFromTheArticleWindow)
{
    {
        // This block runs before any line exists, so the dates can only come from the fiscal year
        // 2026 set in I_EJERCIC.
        TKDEAMAF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsEstadisticaArticle(U("B2"), U("TUERCA"), U(""), false), panell);
        EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Inicial"))), QDate(2026, 1, 1));
        EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Final"))), QDate(2026, 12, 31));
        EXPECT_EQ(o.fBuscaValorOpcio(U("{PreviewBotonDefinirListaDesactivado}")).toString(), U("S"));
        EXPECT_FALSE(Visible(panell, "Codigo_Articulo"));
        // Nothing in its range: the framework's no-data ending, no document.
        EXPECT_EQ(ExecutaAPdf<TKDEAMAF>(o), U("-"));
    }
    Linia(Empresa(), "C2", 10, 1, "A1", QDate(2026, 3, 5), 4, 1, 7);
    Linia(Empresa(), "P2", 11, 1, "A1", QDate(2026, 4, 9), 9, 1);
    // B2 is dated 1 February, before both lines of A1. If the date search ignored the article, the
    // first date expected below would be 1 February and not 5 March.
    Linia(Empresa(), "C2", 12, 1, "B2", QDate(2026, 2, 1), 1, 1, 7);
    // A line out of the status range the window asks (0 to 9) moves no date.
    Linia(Empresa(), "C0", 13, 1, "A1", QDate(2026, 1, 2), 1, 10, 7);
    TKDEAMAF def;
    QWidget panell;
    tZ72Opcions o = Respostes(def, OpcionsEstadisticaArticle(U("A1"), U("TORNILLO"), U(""), false), panell);
    EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Inicial"))), QDate(2026, 3, 5));
    EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Final"))), QDate(2026, 4, 9));
    EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDEAMA01"));
    const QString text = ExecutaAPdf<TKDEAMAF>(o);
    EXPECT_TRUE(text.contains(U("C2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("P2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("B2"))) << text.toStdString();
    // The window's operations filter narrows both the dates and the lines.
    TKDEAMAF filtrat;
    // A second panel is needed because the first still holds controls with the same names.
    QWidget panell2;
    o = Respostes(filtrat, OpcionsEstadisticaArticle(U("A1"), U("TORNILLO"), U("L_CANAL='P2'"), false), panell2);
    // With the filter only the P2 line of 9 April is left, so the first date moves from 5 March to
    // 9 April.
    EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Inicial"))), QDate(2026, 4, 9));
    const QString soloP2 = ExecutaAPdf<TKDEAMAF>(o);
    EXPECT_FALSE(soloP2.contains(U("C2 "))) << soloP2.toStdString();
    EXPECT_TRUE(soloP2.contains(U("P2"))) << soloP2.toStdString();
}

// The three shapes of the movements list: one article by date, the card of one movement, the full
// dialog with its format per order, type and warehouse.
TEST_P(InformesMagatzem, MovementsListShapesAndFormats)
{
    // Movements 3 and 8 differ in article and date, so each shape can be checked for what it
    // prints and for what it leaves out.
    Linia(Empresa(), "MA", 3, 1, "A1", QDate(2026, 5, 2), 6, 1);
    Linia(Empresa(), "MA", 8, 1, "B2", QDate(2026, 7, 1), 2, 1);
    // Shape 1: an article's movements by date.
    {
        tZ72Opcions c;
        c.fPosaValorOpcio(U("Codigo_Articulo"), U("A1"));
        c.fPosaValorOpcio(U("Tipo"), U("R"));
        c.fPosaValorOpcio(U("Titulo"), U("A1 TORNILLO"));
        TKDALLRF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, c, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDALLR07"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Orden")).toString(), U("PorFechas"));
        // The final date is the user's date and not that of the article's last movement, which is
        // 2 May.
        EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Final"))), QDate(2026, 10, 20));
        const QString text = ExecutaAPdf<TKDALLRF>(o);
        EXPECT_TRUE(text.contains(U("TORNILLO"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("TUERCA"))) << text.toStdString();
    }
    // Shape 2: the card of a movement, "R" or "T".
    for (const auto& [tipus, format] : {std::pair{"R", "KDALLR01"}, std::pair{"T", "KDALLR07"}}) {
        tZ72Opcions c;
        c.fPosaValorOpcio(U("Numero_Movimiento"), U("8"));
        c.fPosaValorOpcio(U("Fecha"), U("01/07/26"));
        c.fPosaValorOpcio(U("Tipo"), U(tipus));
        TKDALLRF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, c, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U(format));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Tipo_Lista_Ficha")).toString(), U("F"));
        // Only the "R" card is printed; for "T" the test stops at the chosen format and the card
        // marker.
        if (U(tipus) == u"R") {
            const QString text = ExecutaAPdf<TKDALLRF>(o);
            EXPECT_TRUE(text.contains(U("TUERCA"))) << text.toStdString();
            EXPECT_FALSE(text.contains(U("TORNILLO"))) << text.toStdString();
        }
    }
    // Shape 3: defaults from the movements; one warehouse: type and warehouse hidden, the order alone.
    {
        TKDALLRF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell);
        QString primer, darrer;
        QDate d1, d2;
        // The range covers both movements: the first number comes back as the text "3", and the
        // last date is 1 July, from movement 8.
        EXPECT_TRUE(tKDALLR_B::RangMoviments(&context, primer, darrer, d1, d2));
        EXPECT_EQ(primer, U("3"));
        EXPECT_EQ(d2, QDate(2026, 7, 1));
        // The answers as the list reads them.
        tZ72Opcions preparades = o;
        // PreparaOpcions works on a copy, because the untouched answers in o are printed further
        // down.
        QVariantMap parametres;
        ASSERT_TRUE(tKDALLR_B::PreparaOpcions(preparades, &context, parametres));
        EXPECT_EQ(preparades.fBuscaValorOpcio(U("Numero_Movimiento_Inicial")).toInt(), 3);
        EXPECT_EQ(preparades.fBuscaValorOpcio(U("Numero_Movimiento_Final")).toInt(), 8);
        EXPECT_FALSE(Visible(panell, "Tipo"));
        EXPECT_FALSE(Visible(panell, "Numero_Almacen"));
        for (const auto& [orden, format] : {std::pair{0, "KDALLR01"}, std::pair{1, "KDALLR02"}, std::pair{2, "KDALLR03"}})
            EXPECT_EQ(FormatTriat(def, panell, {{"Orden", orden}}, {}), U(format));
        // The answers in o were read before the loop moved the order radio, so this run prints
        // with the default order.
        const QString text = ExecutaAPdf<TKDALLRF>(o);
        EXPECT_TRUE(text.contains(U("TORNILLO")) && text.contains(U("TUERCA"))) << text.toStdString();
    }
    // Several warehouses: "R" by order, "T" of one warehouse by order, "T" of all KDALLR07.
    Opcions(true, false, false, false);
    // The form is built again because its questions depend on the warehouse option that has just
    // changed.
    TKDALLRF def;
    QWidget panell;
    Respostes(def, {}, panell);
    EXPECT_TRUE(Visible(panell, "Tipo"));
    struct Cas {
        int tipo, orden;
        const char* magatzem;
        const char* format;
    };
    // All cases share one panel, so each sets both radios and the warehouse, even to empty, to
    // clear what the previous case left. An empty warehouse turns "T" from KDALLR01 or KDALLR03
    // into KDALLR07, while "R" by the third order stays at KDALLR06 with warehouse 1 filled in.
    for (const Cas& c : {Cas{0, 0, "", "KDALLR04"}, Cas{0, 1, "", "KDALLR05"}, Cas{0, 2, "1", "KDALLR06"},
                         Cas{1, 0, "1", "KDALLR01"}, Cas{1, 1, "1", "KDALLR02"}, Cas{1, 2, "1", "KDALLR03"},
                         Cas{1, 0, "", "KDALLR07"}, Cas{1, 2, "", "KDALLR07"}})
        EXPECT_EQ(FormatTriat(def, panell, {{"Tipo", c.tipo}, {"Orden", c.orden}}, {{"Numero_Almacen", c.magatzem}}),
                  U(c.format))
            << c.tipo << " " << c.orden << " " << c.magatzem;
}

// The customer window's sales list of this year and of earlier years: the dialog's dates and the
// lines come from the year asked for.
TEST_P(InformesMagatzem, CustomerSalesListOfThisAndEarlierYears)
{
    Linia(Empresa(), "C2", 20, 1, "A1", QDate(2026, 6, 1), 5, 1, 7);
    for (const auto& [any, data, codi] : {std::tuple{"2025", QDate(2025, 3, 3), "B2"}, std::tuple{"2024", QDate(2024, 9, 9), "C3"}}) {
        dal::Connection c;
        CreaEmpresaAny(U(any), {U("KDINI"), U("KDSEC"), U("KDCLI"), U("KDPCL"), U("KDPRO"), U("KDART"), U("KDFAC"), U("KDLIN")}, c);
        // An ASSERT that fails inside the helper only leaves the helper, so the test checks here
        // before using the connection.
        ASSERT_FALSE(HasFatalFailure());
        // Each earlier database is marked with its own fiscal year before it gets its line.
        ASSERT_TRUE(c.ExecSQL("UPDATE KDINI SET I_EJERCIC=:a", {{"a", U(any)}}));
        c.Commit();
        Linia(c, "C2", 30, 1, codi, data, 3, 1, 7);
        c.Close();
    }
    // The earlier years did not exist when the company was first opened. Closing and opening 2026
    // again lets the context connect to the previous year, which the next check confirms.
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa("2026", "0001"));
    ASSERT_TRUE(context.ConnexioEmpresaAnterior().Connected());
    struct Cas {
        int anys;
        QDate primera;
        // Since each year holds a single line, the first date expected is that line's date: one
        // year back gives 3 March 2025 and article B2, and A1 of 2026 must not appear.
        const char* surt;
        const char* noSurt;
    };
    // Each year's line carries its own article code.
    for (const Cas& c : {Cas{0, QDate(2026, 6, 1), "A1", "B2"}, Cas{1, QDate(2025, 3, 3), "B2", "A1"},
                         Cas{2, QDate(2024, 9, 9), "C3", "A1"}}) {
        SCOPED_TRACE(c.anys);
        TKDVEMCF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsVendesClient(U("7"), U("BAR SIETE"), U(""), c.anys, false), panell);
        EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Inicial"))), c.primera);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NumeroAnysEnrrera")).toInt(), c.anys);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDVEMC01"));
        const QString text = ExecutaAPdf<TKDVEMCF>(o);
        EXPECT_TRUE(text.contains(U(c.surt))) << text.toStdString();
        EXPECT_FALSE(text.contains(U(c.noSurt))) << text.toStdString();
    }
}

}  // namespace

// TEST_P bodies run only when their fixture is instantiated with parameters, so without this line
// none of the tests above would run.
EMPRESA_PROVA_MOTORS(InformesMagatzem);
