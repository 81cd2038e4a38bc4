// The master-file report groups and their definitions on a company of each engine: the fixed reports
// each group lists, the format the answers choose, the cards asked from the master windows (nothing to
// answer, exactly that record), and runs by class to a PDF as the report dialog starts them.
#include "EmpresaProva.h"
#include "KD.Llistes.Mestres.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

// Each test goes through the same path. Respostes builds a report's question form on a panel and
// reads the answers back, and ExecutaAPdf hands them to the report class and returns the printed
// text. A test can therefore check the chosen options and the paper separately. The rows inserted
// in SetUp are the values the tests look for in that text, so changing a name, number or price
// here means changing the expectations too.
class LlistesMestresDefinicions : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the inserts below would run with no company ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        RegistraLlistesMestres();
        CreaVenedorZero();
        // Waiter 7 is the one whose card is printed. Waiter 8 is there to be absent from it.
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (7, 'LUCIA', 1)");
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (8, 'MARCOS', 2)");
        // The card of section 110 is expected to name section 100 as its department, so both
        // numbers matter.
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA) VALUES (100, 'COCINA', 1)");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA) VALUES (110, 'POSTRES', 3)");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND, A_P_COMPRA) VALUES ('FLAN', 'FLAN CASERO', 110, 'S', 0)");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND, A_P_COMPRA) VALUES ('HUEVO', 'HUEVO', 100, 'N', 0.2)");
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_ESCAND, A_P_COMPRA) VALUES ('TARTA', 'TARTA QUESO', 110, 'S', 0)");
        // FLAN takes 3 HUEVO at 0.2 each, with no loss, which gives the 0,60 looked for in its
        // card. TARTA is marked as having a breakdown but gets no lines.
        Executa("INSERT INTO KDESC (E_COD_COM, E_LINEA, E_COD_SIM, E_DESCRIP, E_CANT_SIM, E_MERMA, E_FASE) VALUES "
                "('FLAN', 1, 'HUEVO', 'HUEVO', 3, 0, 0)");
    }
    // Nobody types anything, so the options returned are the defaults the form proposes plus
    // whatever the constants impose. The form has to be laid on the panel first, because the
    // second call reads the answers from that same panel, and both steps must get the same
    // constants.
    template <class T>
    tZ72Opcions Respostes(T& def, const tZ72Opcions& constants, QWidget& panell)
    {
        panell.resize(640, 480);
        def.ConstrueixFormulari(&panell, constants);
        return def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
    }
    // Runs the definition by class to a PDF; the PDF's text, or "-" when nothing was printed.
    template <class T>
    QString ExecutaAPdf(tZ72Opcions opcions, bool parAvisaSenseDades = false)
    {
        // With this option set, an empty report does not stop on a message box. A test that wants
        // the message passes true and must have an answer waiting.
        if (!parAvisaSenseDades)
            opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        // The counter gives def1.pdf, def2.pdf and so on, so a second run in one test cannot read
        // the text of the first.
        const QString pdf = dir.filePath(QStringLiteral("def%1.pdf").arg(++n));
        {
            // The inner block closes the file before its size is taken and before pdftotext opens
            // it. Output still held in the QFile buffer would otherwise be missing from both.
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<T>(), desti, opcions, nullptr, &f);
        }
        // The marker is read back from the options handed to the run. An empty file counts as
        // nothing printed as well.
        if (opcions.fBuscaValorOpcio(U("{Listado_No_Ha_Impreso}")).toString() == u"S" || QFileInfo(pdf).size() == 0)
            return U("-");
        // The -layout switch keeps the columns apart with spaces, and the last argument sends the
        // text to standard output. Expectations that contain runs of blanks depend on this layout.
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    }
    // The order of the group is kept, so comparing with a list checks the order of the reports as
    // well as their names.
    static QStringList Classes(tZ72LlistDEFF& grup)
    {
        QStringList r;
        for (const tZ72DefLlistaFixa& f : grup.DefineixArrayLlistesFixes())
            r << f.Classe;
        return r;
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(LlistesMestresDefinicions, TheGroupsListTheirFixedReports)
{
    // The program decides whether some entries are the VQ or the KD class, so the expected names
    // follow it. TKDVNETF is listed under both.
    const bool vq = GLOB().Programa2B() == u"VQ";
    TKDMediosCobroListasDEFF mitjans;
    EXPECT_EQ(Classes(mitjans), QStringList{U("TKDMCLGF")});
    EXPECT_EQ(mitjans.DefineixPropietatsGrupLlistes().NumTagMenu, 21030);
    TKDVendedoresListasDEFF venedors;
    EXPECT_EQ(Classes(venedors), (QStringList{vq ? U("TVQVNLGF") : U("TKDVNLGF"), vq ? U("TVQVNFXF") : U("TKDVNFXF"), U("TKDVNETF")}));
    EXPECT_EQ(venedors.DefineixArrayLlistesUsuari().size(), 2);
    TKDEscandallosListasDEFF escandalls;
    EXPECT_EQ(Classes(escandalls), (QStringList{U("TKDESACF"), U("TKDESLCF"), U("TKDESFXF")}));
    // Sections list the special prices only when the company uses them.
    TKDSeccionesListasDEFF seccions;
    for (const auto& [actius, nombre] : {std::pair{"N", 3}, std::pair{"S", 4}}) {
        Executa("UPDATE KDINI SET I_PREC_ESP=:p", {{"p", U(actius)}});
        // The settings are held by the test's context and by the main thread's data. Both are
        // reloaded after the UPDATE, so neither still answers with the previous I_PREC_ESP.
        context.RefrescaValorsTaulaINI();
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        EXPECT_EQ(Classes(seccions).size(), nombre) << actius;
    }
    EXPECT_EQ(Classes(seccions).first(), vq ? U("TVQSELGF") : U("TKDSELGF"));
}

TEST_P(LlistesMestresDefinicions, TheAnswersChooseTheFormat)
{
    {
        TKDMCLGF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDMCLG01"));
    }
    {
        // The VQ class is used directly here, whatever the program, unlike in the group test.
        TVQVNLGF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("VQVNLG01"));
        EXPECT_TRUE(ExecutaAPdf<TVQVNLGF>(o).contains(U("LUCIA")));
    }
    {
        TKDSELGF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell);
        // The KD class proposes a VQ format, so the prefix of a format cannot be deduced from the
        // class name.
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("VQSELG01"));
        const QString text = ExecutaAPdf<TKDSELGF>(o);
        EXPECT_TRUE(text.contains(U("POSTRES"))) << text.toStdString();
    }
    // The cost-breakdown reports propose the first and last article with a breakdown.
    {
        TKDESACF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, {}, panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("Codigo_Primero")).toString().trimmed(), U("FLAN"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Codigo_Ultimo")).toString().trimmed(), U("TARTA"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDESAC01"));
        const QString text = ExecutaAPdf<TKDESACF>(o);
        EXPECT_TRUE(text.contains(U("FLAN CASERO"))) << text.toStdString();
    }
    // A range with nothing in it: the no-data message.
    {
        TKDVNETF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, {}, panell);
        o.fPosaValorOpcio(U("Orden"), 0);
        // Waiters 7 and 8 lie outside 50 to 60, so the range selects neither.
        o.fPosaValorOpcio(U("Numero_Primer_Vendedor"), 50);
        o.fPosaValorOpcio(U("Numero_Ultimo_Vendedor"), 60);
        // The object must exist before the run, since it supplies the button pressed and collects
        // the text of each message in Textos.
        RespostesMissatges respostes({U("Aceptar")});
        ExecutaAPdf<TKDVNETF>(o, true);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(respostes.Textos[0], Idioma().LlegeixText(124));
    }
    // A condition that is not one expression: a message, nothing printed.
    {
        TKDSEFXF def;
        QWidget panell;
        tZ72Opcions o = Respostes(def, {}, panell);
        o.fPosaValorOpcio(U("Expresion_Condiciones"), U("1=1); DELETE FROM KDSEC WHERE (1=1"));
        RespostesMissatges respostes({U("Aceptar")});
        // The no-data message is switched off in this call, so the single message counted below
        // comes from the condition.
        EXPECT_EQ(ExecutaAPdf<TKDSEFXF>(o), U("-"));
        ASSERT_EQ(respostes.Textos.size(), 1);
        // Both sections from SetUp are still there, so the DELETE inside the condition was not
        // executed.
        EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDSEC")).toInt(), 2);
    }
}

TEST_P(LlistesMestresDefinicions, CardsFromTheMasterWindowsAskNothingAndPrintThatRecord)
{
    {
        TVQVNFXF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsFitxaVenedor(U("7"), U("LUCIA")), panell);
        // The single code given by the master window becomes both ends of the range, 7 to 7.
        EXPECT_EQ(o.fBuscaValorOpcio(U("Numero_Primer_Vendedor")).toString(), U("7"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Numero_Ultimo_Vendedor")).toString(), U("7"));
        EXPECT_EQ(o.fBuscaValorOpcio(U("{PreviewBotonDefinirListaDesactivado}")).toString(), U("S"));
        // Only the ending is compared, which accepts either program prefix.
        EXPECT_TRUE(o.fBuscaValorOpcio(U("NombreDocumento")).toString().endsWith(U("VNFX01")));
        const QString text = ExecutaAPdf<TVQVNFXF>(o);
        EXPECT_TRUE(text.contains(U("LUCIA"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("MARCOS")));
    }
    {
        TKDSEFXF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsFitxaSeccio(U("110"), U("POSTRES")), panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDSEFX01"));
        const QString text = ExecutaAPdf<TKDSEFXF>(o);
        EXPECT_TRUE(text.contains(U("POSTRES"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("COCINA")));  // its department, section 100
        // The blanks must match the -layout output exactly. A total of 2 would mean that section
        // 100 had been given a card of its own.
        EXPECT_FALSE(text.contains(U("Fichas impresas                  2")));
    }
    // Type 0 is the detail by articles and type 1 the detail by sections. Only the first is
    // printed, as the second is checked by its options alone.
    for (const auto& [tipus, format] : {std::pair{0, "KDESFA01"}, std::pair{1, "KDESFA02"}}) {
        TKDESFXF def;
        QWidget panell;
        const tZ72Opcions o = Respostes(def, OpcionsFitxaEscandall(U("FLAN"), U("FLAN CASERO"), tipus), panell);
        EXPECT_EQ(o.fBuscaValorOpcio(U("NombreDocumento")).toString(), U(format));
        EXPECT_EQ(o.fBuscaValorOpcio(U("Detalle")).toString(), tipus == 0 ? U("ARTICULOS") : U("SECCIONES"));
        if (tipus == 0) {
            const QString text = ExecutaAPdf<TKDESFXF>(o);
            EXPECT_TRUE(text.contains(U("HUEVO"))) << text.toStdString();
            EXPECT_TRUE(text.contains(U("0,60"))) << text.toStdString();  // 3 eggs at 0.20
        }
    }
}

EMPRESA_PROVA_MOTORS(LlistesMestresDefinicions);

}  // namespace
