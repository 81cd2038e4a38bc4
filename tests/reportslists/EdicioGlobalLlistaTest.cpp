// The global-edit list on every engine: F4 on the global-edit page of the postal-codes window (a table of the
// shared texts database) hands the grid's columns, condition and order to the list, which builds its columns
// from them: to a PDF the columns that fit the page, to a spreadsheet file every column of the grid.
#include "EmpresaProva.h"
#include "Llistats.Motor.Document.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Llistes.EdicioGlobal.h"
#include "Z72.LlistesDef.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}


class EdicioGlobalLlista : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        context.SetLUsuari(S("EDGLL"));
        // The texts database is shared: the codes 95xxx are ours alone.
        Textos(S("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '95%'"));
        for (const auto& [codi, poblacio] : {std::pair{"95001", "QWL ALFA"}, {"95002", "QWL BETA"}, {"95003", "QWL O'GAMMA"}})
            Textos(S("INSERT INTO CODPOST (C_CODPOSTA, C_POBLACIO) VALUES (:C, :P)"), {{S("C"), S(codi)}, {S("P"), S(poblacio)}});
        tZ72ConfiguracioEdGlo cfg;
        cfg.Columnes = {{S("C_POBLACIO"), 150}, {S("C_CODPOSTA"), 0}};
        cfg.ColumnesFixes = 1;
        cfg.Condicio = S("C_CODPOSTA LIKE '95%'");
        GravaConfiguracioEdGlo(S("CODPOST"), cfg, &context);
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        tZ72MantMDIF::OnMostraLlistaEdicioGlobal = nullptr;
        if (context.ConnexioTextesiAnnexes().Connected()) {
            context.ConnexioTextesiAnnexes().ExecSQL(S("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '95%'"));
            context.ConnexioTextesiAnnexes().Commit();
        }
        EmpresaProva::TearDown();
    }
    void Textos(const QString& sql, const QVariantMap& parametres = {})
    {
        dal::Connection& c = context.ConnexioTextesiAnnexes();
        ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
        c.Commit();
    }
    TZ72ManCodPostF* ObreEdGlo()
    {
        auto* f = new TZ72ManCodPostF(nullptr, OperacioCodisPostals, tZ72Opcions());
        finestra = f;
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        f->PageControl->setCurrentWidget(f->EdGlo);
        Processa();
        EXPECT_TRUE(f->EnEdicioGlobal());
        return f;
    }
    // Runs the list with the options to a file of the export kind and answers the file's path.
    QString Exporta(tZ72Opcions o, tLLTipusDestiImpressio tipus, const QString& nom)
    {
        const QString fitxer = dir.filePath(nom);
        QFile f(fitxer);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The report dialog names the document after the class; run directly, the name is given.
        o.fPosaValorOpcio(S("NombreDocumento"), S("Z72EGP01"));
        o.fPosaValorOpcio(S("{TipoExportacion}"), int(tipus));
        o.fPosaValorOpcio(S("{NoMostrarMensajeNoHayDatos}"), S("S"));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72EGPF>(), desti, o, nullptr, &f);
        f.close();
        return fitxer;
    }
    QTemporaryDir dir;
    QPointer<TZ72ManCodPostF> finestra;
};

TEST_P(EdicioGlobalLlista, F4ListsTheGridsRowsInItsOrderWithItsCondition)
{
    TZ72ManCodPostF* f = ObreEdGlo();
    // Descending by the town, as the grid shows it.
    f->DBGrid->SetColumnesOrdenades(S("-0"));
    Processa();
    tZ72Opcions rebudes;
    int codi = 0;
    tZ72MantMDIF::OnMostraLlistaEdicioGlobal = [&](int parCodi, int, const tZ72Opcions& o) {
        codi = parCodi;
        rebudes = o;
    };
    f->BotoF4Click();
    EXPECT_EQ(codi, OperacioCodisPostals);
    const auto opcio = [&rebudes](const char* nom) { return rebudes.fBuscaValorOpcio(S(nom)).toString(); };
    EXPECT_EQ(opcio("Expresion_Tabla"), S("CODPOST"));
    EXPECT_EQ(opcio("Expresion_ListaCampos"), S("C_POBLACIO,C_CODPOSTA"));
    EXPECT_EQ(opcio("Expresion_ListaCamposEXPORT"), S("C_POBLACIO,C_CODPOSTA"));
    EXPECT_EQ(opcio("Expresion_Orden"), S("C_POBLACIO DESC"));
    // The saved condition's literal travels as a parameter, never inside the statement.
    EXPECT_FALSE(opcio("Expresion_CondicionWhere").contains(S("95%"))) << opcio("Expresion_CondicionWhere").toStdString();
    EXPECT_EQ(rebudes.fBuscaValorOpcio(S("Parametros_CondicionWhere")).toMap().values(), QVariantList{S("95%")});
    EXPECT_EQ(opcio("TextoCondicion"), S("C_CODPOSTA LIKE ´95%´"));

    // To a PDF: a title over each column, the rows in the grid's order, nothing of other rows.
    const QString pdf = Exporta(rebudes, tLLTDIExportPDF, S("edglo.pdf"));
    const QString text = testsupport::RunProgram(S("pdftotext"), {S("-layout"), pdf, S("-")});
    const qsizetype gamma = text.indexOf(S("QWL O'GAMMA")), beta = text.indexOf(S("QWL BETA")),
                    alfa = text.indexOf(S("QWL ALFA"));
    ASSERT_GE(gamma, 0) << text.toStdString();
    EXPECT_LT(gamma, beta);
    EXPECT_LT(beta, alfa);
    EXPECT_TRUE(text.contains(S("95002"))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("96001"))) << text.toStdString();

    // A second run of the same definition adds its columns once.
    EXPECT_EQ(testsupport::RunProgram(S("pdftotext"), {S("-layout"), Exporta(rebudes, tLLTDIExportPDF, S("edglo2.pdf")), S("-")})
                  .count(S("QWL BETA")),
              1);
}

// A paginated list stops adding columns at the page's right margin; an export to a data file takes every column.
TEST_P(EdicioGlobalLlista, ColumnsStopAtTheMarginOnPaperButAllGoToAFile)
{
    RespostesMissatges Missatges;
    tZ72Opcions o;
    // The town six times: too wide for an A4 page together.
    o.fPosaValorOpcio(S("Expresion_Tabla"), S("CODPOST"));
    o.fPosaValorOpcio(S("Expresion_ListaCampos"), S("C_CODPOSTA,C_POBLACIO,C_POBLACIO,C_POBLACIO,C_POBLACIO,C_POBLACIO,C_POBLACIO"));
    o.fPosaValorOpcio(S("Expresion_ListaCamposEXPORT"), S("C_CODPOSTA,C_POBLACIO,C_POBLACIO,C_POBLACIO,C_POBLACIO,C_POBLACIO,C_POBLACIO"));
    o.fPosaValorOpcio(S("Expresion_CondicionWhere"), S("C_CODPOSTA = '95002'"));
    o.fPosaValorOpcio(S("Expresion_Orden"), S("C_CODPOSTA"));
    const QString pdf = testsupport::RunProgram(S("pdftotext"), {S("-layout"), Exporta(o, tLLTDIExportPDF, S("ample.pdf")), S("-")});
    const qsizetype enPaper = pdf.count(S("QWL BETA"));
    EXPECT_GE(enPaper, 2) << pdf.toStdString() << Missatges.Textos.join(u'|').toStdString();
    EXPECT_LT(enPaper, 6) << pdf.toStdString();
    QFile csv(Exporta(o, tLLTDIExportCSV, S("ample.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString dades = QString::fromUtf8(csv.readAll());
    EXPECT_EQ(dades.count(S("QWL BETA")), 6) << dades.toStdString();
    // A table the dictionary does not have produces nothing.
    o.fPosaValorOpcio(S("Expresion_Tabla"), S("NO_EXISTE"));
    QFile buit(Exporta(o, tLLTDIExportPDF, S("buit.pdf")));
    EXPECT_EQ(buit.size(), 0);
}

}  // namespace

EMPRESA_PROVA_MOTORS(EdicioGlobalLlista);
