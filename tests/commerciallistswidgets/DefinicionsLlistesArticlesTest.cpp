// The article report group and its definitions on a company of each engine: the fixed reports the
// company's options list, the format the dialog's answers name, the card asked from the article
// window and the special prices asked from the special-price window, run by class to a PDF.
#include "EmpresaProva.h"
#include "KD.Llistes.Articles.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.FinestresDef.Formules.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

// Report tests work in two halves: Respostes fills a definition's form and turns it into options,
// and ExecutaAPdf runs the same class with those options and gives back the printed text. Both
// take the definition class as a template parameter, so one pair serves each report here.
class DefinicionsLlistesArticles : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it has
        // to be checked here before the company's tables are touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        Executa("UPDATE KDINI SET I_COD_ADI='N', I_PREC_ESP='S', I_ART_BAR='S', I_IVA2=10");
        context.RefrescaValorsTaulaINI();
        RegistraLlistesArticles();
        // The descriptions share no words, so a search of the printed text tells which articles
        // came out.
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1) VALUES ('0', 'CERO', 1, 0)");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1) VALUES ('A1', 'AGUA MINERAL', 2, 1.5)");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_VENTA1) VALUES ('B2', 'TARTA DE QUESO', 1, 3.4)");
        // The two prices sit in different groups, 7 and 8, so a run for group 7 must print B2 and
        // leave A1 out.
        Executa("INSERT INTO KDAPE (Q_CODIGO, Q_GRUPO, Q_PRECIO, Q_DTO) VALUES ('B2', 7, 3, 0)");
        Executa("INSERT INTO KDAPE (Q_CODIGO, Q_GRUPO, Q_PRECIO, Q_DTO) VALUES ('A1', 8, 1, 0)");
    }
    // Answers a report's form without showing it. The constants go both to the form and to the
    // question definitions; the radios are set in the order given, and the options are read from
    // the panel once all are set. The caller owns the panel.
    template <class T>
    tZ72Opcions Respostes(T& def, const tZ72Opcions& constants, QWidget& panell,
                          std::initializer_list<std::pair<const char*, int>> radios = {})
    {
        panell.resize(640, 480);
        def.ConstrueixFormulari(&panell, constants);
        for (const auto& [nom, index] : radios) {
            auto* r = panell.findChild<tZ72RadioGroup*>(U(nom));
            if (r == nullptr) {
                // The function returns a value, so a fatal assertion cannot be used; the failure
                // is recorded and the remaining questions are still answered.
                ADD_FAILURE() << "no question " << nom;
                continue;
            }
            r->SetItemIndex(index);
            // Run after each answer with the changed control, so the next radio is set on a form
            // whose formulas have already been applied.
            AplicaFormules(def, &panell, r);
        }
        return def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
    }
    // Returns the PDF's text, "-" when nothing was printed, or an empty string when the output
    // file cannot be opened. The options are a copy, so what is set during a run does not reach
    // the caller's own.
    template <class T>
    QString ExecutaAPdf(tZ72Opcions opcions)
    {
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        // The counter gives each run in a test its own file: art1.pdf, then art2.pdf.
        const QString pdf = dir.filePath(QStringLiteral("art%1.pdf").arg(++n));
        {
            // The inner block closes the file, and so flushes it, before its size is read and
            // pdftotext opens it.
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<T>(), desti, opcions, nullptr, &f);
        }
        // Opening for writing creates the file even if no page follows, so an empty file counts as
        // not printed, as does the flag left in the options.
        if (opcions.fBuscaValorOpcio(U("{Listado_No_Ha_Impreso}")).toString() == u"S" || QFileInfo(pdf).size() == 0)
            return U("-");
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(DefinicionsLlistesArticles, TheGroupListsTheReportsTheCompanyUses)
{
    TKDArticulosListasDEFF grup;
    // Asks the same group object again on each call, which shows that a change of options reaches
    // a group already built.
    const auto classes = [&] {
        QStringList r;
        for (const tZ72DefLlistaFixa& f : grup.DefineixArrayLlistesFixes())
            r << f.Classe;
        return r;
    };
    // Additional codes off, special prices on: the special prices are the fourth.
    EXPECT_EQ(classes(), (QStringList{U("TKDARLGF"), U("TKDARFXF"), U("TKDARETF"), U("TKDARPEF"), U("TKDARBEF")}));
    // All three options flip: TKDARPEF and TKDARBEF drop out and TKDARADF comes in, so five
    // reports become four.
    Executa("UPDATE KDINI SET I_COD_ADI='S', I_PREC_ESP='N', I_ART_BAR='N'");
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(classes(), (QStringList{U("TKDARLGF"), U("TKDARFXF"), U("TKDARETF"), U("TKDARADF")}));
    // The access rights declare every one, whatever the options.
    auto drets = ClasseLlistatsArticlesDrets()();
    // Six is the union of the two lists above: the three reports common to both, plus TKDARPEF,
    // TKDARBEF and TKDARADF.
    EXPECT_EQ(drets->DefineixArrayLlistesFixes().size(), 6);
    const tZ72PropietatsGrupLlistes p = grup.DefineixPropietatsGrupLlistes();
    EXPECT_EQ(p.NumTagMenu, 21036);
    EXPECT_EQ(p.TagMantenimentAssociat, 21016);
    // Fatal, because the next line indexes the second element.
    ASSERT_EQ(grup.DefineixArrayLlistesUsuari().size(), 3);
    EXPECT_EQ(grup.DefineixArrayLlistesUsuari()[1].GrupLlistes, U("AR4"));
}

TEST_P(DefinicionsLlistesArticles, TheDialogNamesTheFormatOfItsAnswers)
{
    struct Cas {
        int orden, datos;
        const char* format;
    };
    // The four rows fit 4 * orden + datos + 1: for example 1 and 3 give 8, and 3 and 2 give 15.
    // Each row takes a different value of both questions, so swapping them would show.
    for (const Cas& c : {Cas{0, 0, "KDARLG01"}, Cas{1, 3, "KDARLG08"}, Cas{2, 1, "KDARLG10"}, Cas{3, 2, "KDARLG15"}}) {
        // A new definition and panel for each case keep one case's answers out of the next.
        TKDARLGF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell, {{"Orden", c.orden}, {"Datos", c.datos}});
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U(c.format)) << c.orden << " " << c.datos;
    }
    {
        TKDARPEF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell, {{"Datos", 1}});
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDARPE14"));
    }
    // Without a format-name question the name comes from the class.
    TKDARFXF fitxa;
    TKDARBEF barems;
    // No form is built here: the leading T and the final F of the class name go and 01 is added,
    // so TKDARFXF gives KDARFX01.
    EXPECT_EQ(fitxa.NomInformeDerivat(), U("KDARFX01"));
    EXPECT_EQ(barems.NomInformeDerivat(), U("KDARBE01"));
}

TEST_P(DefinicionsLlistesArticles, TheCardFromTheArticleWindowAndTheGroupPricesFromTheirWindow)
{
    {
        TKDARFXF def;
        QWidget panell;
        // The window's single code becomes both ends of the range, so the card run covers A1
        // alone.
        const tZ72Opcions o = Respostes(def, OpcionsFitxaArticle(U("A1"), U("AGUA MINERAL")), panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Primer_Codigo_Articulo")).toString(), U("A1"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Ultimo_Codigo_Articulo")).toString(), U("A1"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("{PreviewBotonDefinirListaDesactivado}")).toString(), U("S"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDARFX01"));
        const QString text = ExecutaAPdf<TKDARFXF>(o);
        EXPECT_TRUE(text.contains(U("AGUA MINERAL"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("TARTA")));
        EXPECT_FALSE(text.contains(U("CERO")));
    }
    {
        TKDARPEF def;
        QWidget panell;
        // Datos is 1 here as in the dialog test, yet the format is KDARPE10 and not KDARPE14: the
        // other answers count too.
        const tZ72Opcions o = Respostes(def, OpcionsPreusEspecials(U("G"), U("7")), panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Datos")).toString(), U("1"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("OrdenGrupo")).toInt(), 0);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NumeroGrupo")).toString(), U("7"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDARPE10"));
        const QString text = ExecutaAPdf<TKDARPEF>(o);
        EXPECT_TRUE(text.contains(U("TARTA DE QUESO"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("AGUA")));
    }
    // A condition beyond one expression over the article: a message, nothing printed.
    {
        TKDARFXF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, {}, panell);
        // Set after the form has been read, so the check has to happen in the run itself. Wrapped
        // in one pair of brackets the text would become (1=1) OR (1=1), which is well formed and
        // true for every article, so balanced brackets in the result prove nothing.
        o.fPosaValorOpcio(U("Expresion_Condiciones"), U("1=1) OR (1=1"));
        // Must exist before the run, to answer the message and keep its text for the count below.
        RespostesMissatges respostes({U("Aceptar")});
        EXPECT_EQ(ExecutaAPdf<TKDARFXF>(o), U("-"));
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
}

// Parameterised tests run only once instantiated; this names the fixture whose tests are repeated
// for each engine.
EMPRESA_PROVA_MOTORS(DefinicionsLlistesArticles);

}  // namespace
