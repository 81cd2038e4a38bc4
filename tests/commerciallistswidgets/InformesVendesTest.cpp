// The sales report group and its definitions on a company of each engine: the group's reports, the
// questions' defaults and the format they choose, the answers the gross margin proposes, the reports
// asked from the customer window, and runs by class to a PDF as the report dialog starts them.
#include "EmpresaProva.h"
#include "KD.Informes.Vendes.h"
#include "KD.Informes.Vendes.Pendents_B.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.DataResposta.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

// The tests share three seeded invoices, and LiniesPendents adds document lines for the reports
// that read them. Most tests build a dialog, take the answers it proposes, print with them and
// look for marker texts in the PDF; others call the change notification directly with a bare
// widget, or run a report with handmade answers. The user date is fixed, so defaults that end on
// it can be told apart from those that end with the fiscal year. Options in KDINI have to be
// refreshed in the context before a dialog is built.
class InformesVendes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The seeding needs an open company, so it stops here if the base class failed or skipped
        // the engine.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        glob->SetDataUsuari(QDateTime(QDate(2026, 10, 20), QTime(0, 0)));
        // The rate matches the invoices seeded below: 21 percent of a base of 100 gives 21 of tax
        // and a total of 121.
        Executa("UPDATE KDINI SET I_EJERCIC='2026', I_IVA1=21");
        context.RefrescaValorsTaulaINI();
        RegistraInformesVendes();
        CreaVenedorZero();
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (1, 'ANA', 1)");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (1, 'BAR UNO')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (2, 'CAFE DOS')");
        // A/4 and B/1 belong to customer 1 and A/5 to customer 2, so both a filter by series and
        // one by customer leave something out. The latest dates, 1 July for series A and 2 May for
        // B, are the ones the gross margin test expects.
        for (const auto& [serie, numero, client, nom, data] :
             {std::tuple{"A", 4, 1, "BAR UNO", QDate(2026, 6, 30)}, std::tuple{"A", 5, 2, "CAFE DOS", QDate(2026, 7, 1)},
              std::tuple{"B", 1, 1, "BAR UNO", QDate(2026, 5, 2)}})
            Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_NUM_VEN,F_B_IMPO1,F_T_IVA1,"
                    "F_IMP_IVA1,F_TOTAL,F_IMP_BEN) VALUES ('C',:s,:n,:d,:c,:nom,1,100,21,21,121,30)",
                    {{"s", U(serie)}, {"n", numero}, {"d", data}, {"c", client}, {"nom", U(nom)}});
    }
    template <class T>
    tZ72Opcions Respostes(T& def, const tZ72Opcions& constants, QWidget& panell)
    {
        panell.resize(640, 480);
        // The controls must exist before the next line collects the answers from them, and they
        // stay in the panel for checks made afterwards.
        def.ConstrueixFormulari(&panell, constants);
        return def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
    }
    // Runs the definition by class to a PDF; the PDF's text, or "-" when nothing was printed.
    template <class T>
    QString ExecutaAPdf(tZ72Opcions opcions)
    {
        // The run has to end by itself when there is nothing to print, with no message waiting for
        // an answer.
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        const QString pdf = dir.filePath(QStringLiteral("vendes%1.pdf").arg(++n));
        {
            // The file is closed at the end of this block, so the size test and pdftotext see the
            // complete document.
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<T>(), desti, opcions, nullptr, &f);
        }
        // Two signs count as nothing printed: the mark the run leaves in the options, or a file
        // that stayed empty.
        if (opcions.fBuscaValorOpcio(U("{Listado_No_Ha_Impreso}")).toString() == u"S" || QFileInfo(pdf).size() == 0)
            return U("-");
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    // Lines of an invoice, an order, a delivery note and a quotation of customer 1.
    void LiniesPendents()
    {
        // The codes double as descriptions and as marker words, so the text of a PDF shows which
        // kind of document its lines came from.
        for (const char* codi : {"CAFE", "PEDIDO", "ALBARAN", "PRESUP"})
            Executa(U("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES (:c, :c)"), {{"c", U(codi)}});
        // Only the quotation, channel C0, gets stock status 0; the other three get 1. All lines
        // belong to customer 1 and salesman 1, and their dates run from 1 March to 30 June, which
        // the period test relies on.
        for (const auto& [canal, doc, codi, data] :
             {std::tuple{"C3", 4, "CAFE", QDate(2026, 6, 30)}, std::tuple{"C1", 8, "PEDIDO", QDate(2026, 3, 1)},
              std::tuple{"C2", 9, "ALBARAN", QDate(2026, 3, 2)}, std::tuple{"C0", 10, "PRESUP", QDate(2026, 3, 3)}})
            Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_NUM_CLI,L_NUM_VEN,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                        "L_P_UNIT,L_DTO,L_DTO_GEN,L_TIPO_IVA,L_ST_STOCK) VALUES (:c,'A',:d,1,:f,1,1,:cod,:cod,2,5,0,0,1,:st)"),
                      {{"c", U(canal)}, {"d", doc}, {"f", data}, {"cod", U(codi)}, {"st", U(canal) == u"C0" ? 0 : 1}});
    }
    QTemporaryDir dir;
    int n = 0;
};

// Pins the identifiers the group publishes. Reports are compared as "class:tag:help context"
// strings in one ordered list, so a change in order fails the test just as a changed number does.
TEST_P(InformesVendes, TheGroupListsItsSevenReportsAndTheUserListsOfDVE)
{
    tKDVentasInformesDEFF grup;
    const tZ72PropietatsGrupLlistes p = grup.DefineixPropietatsGrupLlistes();
    EXPECT_EQ(p.NumTagMenu, 21086);
    EXPECT_EQ(p.NumTagCaption, 46600);
    EXPECT_EQ(p.NumTagProgramables, 46604);
    EXPECT_EQ(p.Color, 0x57A05);
    EXPECT_EQ(p.TagLlistaPredefinida, 46900);
    EXPECT_EQ(p.TagMantenimentAssociat, 21056);
    QStringList fixes;
    for (const tZ72DefLlistaFixa& f : grup.DefineixArrayLlistesFixes())
        fixes << QStringLiteral("%1:%2:%3").arg(f.Classe).arg(f.NumTag).arg(f.HelpContext);
    EXPECT_EQ(fixes, (QStringList{U("TKDVELPF:46650:5210"), U("TKDVELCF:46700:5220"), U("TKDVEAPF:46850:5250"), U("TKDEAVCF:46900:5260"),
                                  U("TKDDIVEF:46950:5270"), U("TKDDVBBF:47000:5280"), U("TKDDVCOF:47070:5290")}));
    const tZ72ArrayDefLlistesUsuari usuari = grup.DefineixArrayLlistesUsuari();
    // The size is asserted, not just expected, because the next lines index the first element.
    ASSERT_EQ(usuari.size(), 1);
    EXPECT_EQ(usuari[0].Classe, U("tKDLISRDefProgramablesUsuarioVentas"));
    EXPECT_EQ(usuari[0].GrupLlistes, U("DVE"));
    EXPECT_EQ(usuari[0].NumTag, 46601);
    const tZ72ArrayDefGraficsUsuari grafics = grup.DefineixArrayGraficsUsuari();
    ASSERT_EQ(grafics.size(), 1);
    EXPECT_EQ(grafics[0].NumTag, 46603);

    // A report still to come says so and prints nothing.
    const QString nd = U("TKDInformeVendesNoDisponibleF");
    // Holds the answer for the message box the run will open and records its text; it has to exist
    // before the run, or the box would find no prepared answer.
    RespostesMissatges respostes({U("Aceptar")});
    EXPECT_EQ(ExecutaAPdf<TKDInformeVendesNoDisponibleF>({}), U("-"));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos[0].contains(U("No disponible todav\u00eda"))) << respostes.Textos[0].toStdString();
}

// Prints three reports exactly as their dialogs propose them, without touching a question.
TEST_P(InformesVendes, EachReportPrintsWithItsDefaultAnswers)
{
    struct Cas {
        const char* nom;
        // The definitions are unrelated types to the table, so each case wraps its own in
        // functions. The definition lives only during the call, while the panel belongs to the
        // loop and outlives it.
        std::function<tZ72Opcions(QWidget&)> respostes;
        std::function<QString(const tZ72Opcions&)> imprimeix;
        const char *format, *inicial, *final_, *surt;
    };
    const Cas casos[] = {
        {"sales diary", [&](QWidget& w) { TKDDIVEF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDDIVEF>(o); }, "KDDIVE01", "01/01/26", "20/10/26", "Cliente 1 BAR UNO"},
        {"gross margin", [&](QWidget& w) { TKDDVBBF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDDVBBF>(o); }, "KDDVBB01", "01/01/26", "31/12/26", "A/5"},
        {"commissions", [&](QWidget& w) { TKDDVCOF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDDVCOF>(o); }, "KDDVCO01", "01/01/26", "31/12/26", "Vendedor 1 ANA"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QWidget panell;
        const tZ72Opcions o = c.respostes(panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U(c.format));
        // All three propose series A, which is why invoice B/1 must be missing from the text
        // further down although its date is inside every period.
        EXPECT_EQ(o.fBuscaValorOpcio(U("Serie")).toString(), U("A"));
        EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Inicial"))).toString(U("dd/MM/yy")), U(c.inicial));
        // The sales diary stops at the user's date, 20 October, while the gross margin and the
        // commissions run to the end of the fiscal year.
        EXPECT_EQ(DataDeResposta(o.fBuscaValorOpcio(U("Fecha_Final"))).toString(U("dd/MM/yy")), U(c.final_));
        const QString text = c.imprimeix(o);
        EXPECT_TRUE(text.contains(U(c.surt))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("B/1"))) << text.toStdString();
    }
}

// Calls the change notification without building a form, so what is checked is just the proposal
// the definition makes for each answer.
TEST_P(InformesVendes, TheGrossMarginProposesTheSeriesAndItsLastDate)
{
    TKDDVBBF def;
    // A bare widget plays the changed control, since its object name tells the definition which
    // question changed. The current answers go in through r and the proposals come back in canvis.
    const auto canvi = [&](const char* control, const char* resposta, const char* valor) {
        tZ72Opcions r, canvis;
        r.fPosaValorOpcio(U(resposta), U(valor));
        QWidget c;
        c.setObjectName(U(control));
        QString m;
        def.NotificacioCanviPregunta(&c, &context, m, canvis, r);
        return canvis;
    };
    // Details "F" and "C" propose series A; the other three leave the series empty.
    for (const auto& [detall, serie] : {std::pair{"D", ""}, std::pair{"A", ""}, std::pair{"P", ""}, std::pair{"F", "A"}, std::pair{"C", "A"}})
        EXPECT_EQ(canvi("Detalle", "Detalle", detall).fBuscaValorOpcio(U("Serie")).toString(), U(serie)) << detall;
    // Series A gives 1 July, the date of A/5, and B gives 2 May. Series Z has no invoices and
    // falls back to the user's date, as does an empty series.
    for (const auto& [serie, data] : {std::pair{"A", "01/07/26"}, std::pair{"B", "02/05/26"}, std::pair{"Z", "20/10/26"}, std::pair{"", "20/10/26"}})
        EXPECT_EQ(canvi("Serie", "Serie", serie).fBuscaValorOpcio(U("Fecha_Final")).toString(), U(data)) << serie;
}

// The customer comes in as a constant, and that alone moves both reports from their 01 format to
// the 11 format.
TEST_P(InformesVendes, TheCustomerWindowReportsAskNothingAndPrintThatCustomer)
{
    {
        TKDDIVEF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsDiariVendesClient(U("2"), U("CAFE DOS")), panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDDIVE11"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("{PreviewBotonDefinirListaDesactivado}")).toString(), U("S"));
        const QString text = ExecutaAPdf<TKDDIVEF>(o);
        EXPECT_TRUE(text.contains(U("Diario de ventas CAFE DOS"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("A/5"))) << text.toStdString();
        // A/4 is in the same series and year as A/5, so its absence shows that the customer filter
        // works.
        EXPECT_FALSE(text.contains(U("A/4"))) << text.toStdString();
    }
    {
        TKDDVBBF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsMargeBrutClient(U("1"), U("BAR UNO")), panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDDVBB11"));
        const QString text = ExecutaAPdf<TKDDVBBF>(o);
        EXPECT_TRUE(text.contains(U("Margen bruto BAR UNO"))) << text.toStdString();
        // Both series of customer 1 are printed here, unlike the dialog's default, which keeps to
        // series A.
        EXPECT_TRUE(text.contains(U("A/4")) && text.contains(U("B/1"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("A/5"))) << text.toStdString();
    }
}

TEST_P(InformesVendes, TheStatisticsAndPendingReportsPrintWithTheirDefaultAnswers)
{
    // The lines must be in place before the dialogs are built and the reports run, as SetUp seeds
    // invoices without lines.
    LiniesPendents();
    struct Cas {
        const char* nom;
        std::function<tZ72Opcions(QWidget&)> respostes;
        std::function<QString(const tZ72Opcions&)> imprimeix;
        const char *format, *surt, *noSurt;
    };
    // Each row names a word that must appear and one that must not, taken from another kind of
    // document: the pending order lines, for example, show PEDIDO but not ALBARAN.
    const Cas casos[] = {
        {"statistics", [&](QWidget& w) { TKDEAVCF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDEAVCF>(o); }, "KDEAVC03", "CAFE", "PEDIDO"},
        {"pending quotation lines", [&](QWidget& w) { TKDVELPF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDVELPF>(o); }, "KDVELP01", "PRESUP", "CAFE"},
        {"pending order lines", [&](QWidget& w) { TKDVELCF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDVELCF>(o); }, "KDVELC02", "PEDIDO", "ALBARAN"},
        {"pending delivery notes", [&](QWidget& w) { TKDVEAPF d; return Respostes(d, {}, w); },
         [&](const tZ72Opcions& o) { return ExecutaAPdf<TKDVEAPF>(o); }, "KDVEAP09", "ALBARAN", "PEDIDO"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QWidget panell;
        const tZ72Opcions o = c.respostes(panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U(c.format));
        const QString text = c.imprimeix(o);
        EXPECT_TRUE(text.contains(U(c.surt))) << text.toStdString();
        EXPECT_FALSE(text.contains(U(c.noSurt))) << text.toStdString();
    }
    QWidget panell;
    TKDEAVCF estadistiques;
    const tZ72Opcions o = Respostes(estadistiques, {}, panell);
    // Dates are parsed and written again as dd/MM/yy, so the comparison does not depend on how the
    // answer is stored.
    const auto data = [](const tZ72Opcions& r, const char* nom) { return DataDeResposta(r.fBuscaValorOpcio(U(nom))).toString(U("dd/MM/yy")); };
    EXPECT_EQ(data(o, "Fecha_Inicial"), U("01/01/26"));
    EXPECT_EQ(data(o, "Fecha_Final"), U("20/10/26"));
    TKDVEAPF albarans;
    QWidget panell2;
    // The delivery notes have a single limit date instead of a period, and it defaults to the
    // user's date.
    EXPECT_EQ(data(Respostes(albarans, {}, panell2), "Fecha_Limite"), U("20/10/26"));
}

// The answers are made by hand, with just the bad date in them, because the check under test
// belongs to the run and not to the form.
TEST_P(InformesVendes, AnUnreadableDateIsSaidInTheDialogAndNothingPrints)
{
    LiniesPendents();
    const auto comprovacio = [](std::initializer_list<std::pair<const char*, QString>> l) {
        tZ72Opcions o;
        for (const auto& [k, v] : l)
            o.fPosaValorOpcio(U(k), v);
        return o;
    };
    struct Cas {
        // The bad values cover a day that the month does not have, 31/02/26, a day beyond any
        // month, 40/01/26, and plain text. Each report names its own date in the message.
        std::function<QString()> imprimeix;
        const char* missatge;
    } casos[] = {
        {[&] { return ExecutaAPdf<TKDEAVCF>(comprovacio({{"Fecha_Inicial", U("31/02/26")}})); }, "La fecha inicial no es una fecha v\u00e1lida."},
        {[&] { return ExecutaAPdf<TKDVELPF>(comprovacio({{"Fecha_Final", U("mañana")}})); }, "La fecha final no es una fecha v\u00e1lida."},
        {[&] { return ExecutaAPdf<TKDVELCF>(comprovacio({{"Fecha_Entrega", U("40/01/26")}})); }, "La fecha de entrega no es una fecha v\u00e1lida."},
        {[&] { return ExecutaAPdf<TKDVEAPF>(comprovacio({{"Fecha_Limite", U("xx")}})); }, "La fecha l\u00edmite no es una fecha v\u00e1lida."},
    };
    for (const Cas& c : casos) {
        // A new recorder for each case starts with an empty list, so the size check below proves
        // that this run showed exactly one message.
        RespostesMissatges respostes({U("Aceptar")});
        EXPECT_EQ(c.imprimeix(), U("-"));
        ASSERT_EQ(respostes.Textos.size(), 1) << c.missatge;
        EXPECT_TRUE(respostes.Textos[0].contains(U(c.missatge))) << respostes.Textos[0].toStdString();
    }
}

TEST_P(InformesVendes, PreCustomerChoicesFollowTheCompanyOption)
{
    for (const bool actius : {false, true}) {
        SCOPED_TRACE(actius);
        // The option is written in both rounds, so neither depends on the value the company was
        // created with.
        Executa(actius ? "UPDATE KDINI SET I_PRECLI='S'" : "UPDATE KDINI SET I_PRECLI='N'");
        context.RefrescaValorsTaulaINI();
        TKDVELPF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Con_Preclientes")).toString(), actius ? U("S") : U("N"));
        // Quotations are the default kind: with pre-customers they order by the three-way question.
        auto* amb = panell.findChild<QWidget*>(U("Orden_Con_Preclientes"));
        auto* sense = panell.findChild<QWidget*>(U("Orden_Sin_Preclientes"));
        auto* pcl = panell.findChild<QWidget*>(U("Numero_Precliente"));
        ASSERT_TRUE(amb != nullptr && sense != nullptr && pcl != nullptr);
        // isVisibleTo is asked because the panel is never shown; it tells whether the question
        // would appear if the panel did. The two order questions exclude each other.
        EXPECT_EQ(amb->isVisibleTo(&panell), actius);
        EXPECT_EQ(sense->isVisibleTo(&panell), !actius);
        // The customer order is the default in both rounds, as the next check shows, and the
        // pre-customer number stays hidden with it even when the option is on.
        EXPECT_FALSE(pcl->isVisibleTo(&panell));
        EXPECT_EQ(tKDVELP_B::Orden(o), U("CLI"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDVELP01"));
    }
}

// Checks the period proposed when the customer changes, taken from document lines and not from
// invoices.
TEST_P(InformesVendes, ChoosingACustomerMovesTheStatisticsPeriod)
{
    LiniesPendents();
    TKDEAVCF def;
    const auto canvi = [&](const char* control, const char* valor) {
        tZ72Opcions r, canvis;
        r.fPosaValorOpcio(U(control), U(valor));
        // No dialog is built here, so the user's date has to be supplied among the answers for the
        // fallback period.
        r.fPosaValorOpcio(U("Fecha_Usuario"), U("20/10/26"));
        QWidget c;
        c.setObjectName(U(control));
        QString m;
        def.NotificacioCanviPregunta(&c, &context, m, canvis, r);
        return canvis.fBuscaValorOpcio(U("Fecha_Inicial")).toString() + u'-' + canvis.fBuscaValorOpcio(U("Fecha_Final")).toString();
    };
    // The period starts with the order of 1 March and ends with the invoice line of 30 June, so
    // lines of different document kinds count.
    EXPECT_EQ(canvi("Numero_Cliente", "1"), U("01/03/26-30/06/26"));
    // Customer 2 has invoice A/5 but no lines, so the period goes back to 1 January up to the
    // user's date, as it does for an empty customer.
    EXPECT_EQ(canvi("Numero_Cliente", "2"), U("01/01/26-20/10/26"));
    EXPECT_EQ(canvi("Numero_Cliente", ""), U("01/01/26-20/10/26"));
    // Salesman 1 is on the same lines as customer 1, yet choosing a salesman does not narrow the
    // period.
    EXPECT_EQ(canvi("Numero_Vendedor", "1"), U("01/01/26-20/10/26"));
}

EMPRESA_PROVA_MOTORS(InformesVendes);

}  // namespace
