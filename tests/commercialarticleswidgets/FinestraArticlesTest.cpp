// The article window's back end over real company databases of each engine: the satellite tables each
// company option opens, the satellite grids saved only after the record, another user's change noticed
// before the sort key is written, deleting with every satellite row or none, and the new size dialog.
#include "RespostesMissatges.h"
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Tractaments.Articles.NovaTallaColor.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

// Exercises the article back end, tKDARMF_B, without its window: the tests build the few controls
// it needs and compare its work with what SQL finds in the database. A test sets the company
// options first, because ObraTaules chooses the tables by them, then calls BackEnd and moves to an
// article with Mou. After changing controls it calls Grava or Esborra and queries the tables. The
// last test drives the new size dialog on its own, passing data in and out through its options.
class FinestraArticles : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both sections go in ahead of A2, which names them. Section 3 also serves as the valid
        // section in the save tests, and A1 starts with no section at all.
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (3)");
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (7)");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_REF_PROV) VALUES ('A1','A1','UNO','REFA1')");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_SECA1,A_SECA2) VALUES ('A2','A2','DOS',3,7)");
        // The handler captures the fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        SetInformationHandler([this](const QString& text, const QString&) { informacions << text; });
        // The test user may do everything in the articles window.
        SetConsultaNivellAcces([](int) { return AcTotal; });
        tZ72DretsAcces& drets = DretsAccesPrograma();
        // Each code is first defined with the levels it can take, then raised to AcTotal.
        for (int preu : {33181, 33184}) {
            drets.DefineixAcces(preu, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, ConjuntDisponibilitat({aoOberta}));
            drets.ModificaAcces(preu, AcTotal);
        }
    }
    // Pending events run first, then the back end is destroyed while its company is still open.
    // GoogleTest calls this even after a skipped SetUp, when dades is still empty and reset does
    // nothing.
    void TearDown() override
    {
        Processa();
        dades.reset();
        SetInformationHandler(nullptr);
        SetConsultaNivellAcces(nullptr);
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Columns not named in the text keep their earlier values, so successive calls add up. Without
    // the refresh the context would go on using the old options.
    void Opcions(const QString& assignacions)
    {
        Executa("UPDATE KDINI SET " + assignacions);
        context.RefrescaValorsTaulaINI();
    }
    int Nombre(const QString& sql) { return Valor(sql).toInt(); }

    // A back end with a code editor and the grids the test asks for, bound to their columns.
    struct Editors {
        // Parent of the editors and of the grids BackEnd creates, so Qt deletes them with it. The
        // list and the other pointers here own nothing.
        QWidget pare;
        tZ72LlistaObjectes llista;
        tZ72Edit* codi = nullptr;
        tZ72Edit* seccio = nullptr;
        QHash<QString, tZ72StringGrid*> reixes;
    };
    // Each entry of reixes gives a grid's object name and the table field of each column. The
    // reference returned is good until the next BackEnd call or TearDown, since dades owns the
    // object.
    tKDARMF_B& BackEnd(Editors& e, const QList<std::pair<const char*, QStringList>>& reixes = {})
    {
        dades = std::make_unique<tKDARMF_B>();
        e.codi = new tZ72Edit(&e.pare);
        e.codi->setObjectName("Codi");
        e.codi->CampTaula = "A_CODIGO";
        e.codi->SetTipus(tCaracter);
        e.seccio = new tZ72Edit(&e.pare);
        e.seccio->setObjectName("Seccio");
        e.seccio->CampTaula = "A_SECCION";
        e.seccio->SetTipus(tNumeric);
        e.llista << e.codi << e.seccio;
        for (const auto& [nom, camps] : reixes) {
            auto* g = new tZ72StringGrid(&e.pare);
            g->setObjectName(QString::fromLatin1(nom));
            g->SetColCount(int(camps.size()));
            g->SetRowCount(1);
            // The field list is captured by value because the grid keeps this function after
            // BackEnd has returned. A column past the end of the list gets an empty field name.
            g->OnObtePropietatsCelda = [camps](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
                p.CampTaula = col < camps.size() ? camps.at(col) : QString();
                p.Visible = p.Enabled = p.Editable = true;
            };
            // Stored under the lower-case name, so ReixaBarems has to be looked up as
            // "reixabarems".
            e.reixes.insert(QString::fromLatin1(nom).toLower(), g);
            e.llista << g;
        }
        dades->ObraTaules();
        return *dades;
    }
    // The search takes its code from the Codi editor in the list, not from an argument. Calling it
    // again on the same article reads the record afresh, which the tests use after a refused save.
    static bool Mou(tKDARMF_B& b, Editors& e, const QString& codi)
    {
        e.codi->setText(codi);
        return b.Moure(t40MRM_BuscarCodi, e.llista);
    }

    std::unique_ptr<tKDARMF_B> dades;
    QStringList informacions;
};

TEST_P(FinestraArticles, CompanyOptionsChooseTheSatelliteTables)
{
    struct Cas {
        const char* opcions;
        const char* taules;  // KDDMM KDBAR KDARA KDNFA KDPAR KDSMA as 1/0
    };
    // The order of the cases matters, because each starts from the options the previous one left.
    // The second sets just I_IDIOMAS and relies on the N values of the first; the third shows that
    // I_MULTILIN alone also opens KDDMM.
    const Cas casos[] = {
        {"I_IDIOMAS='N', I_MULTILIN='N', I_ART_BAR='N', I_COD_ADI='N', I_NUM_FAB='N', I_TRAZABI='N', I_MULTIALM='N'", "000000"},
        {"I_IDIOMAS='S'", "100000"},
        {"I_IDIOMAS='N', I_MULTILIN='S'", "100000"},
        {"I_MULTILIN='N', I_ART_BAR='S', I_TRAZABI='S'", "010010"},
        {"I_ART_BAR='N', I_TRAZABI='N', I_COD_ADI='S', I_NUM_FAB='S', I_MULTIALM='S'", "001101"},
        {"I_IDIOMAS='S', I_MULTILIN='S', I_ART_BAR='S', I_COD_ADI='S', I_NUM_FAB='S', I_TRAZABI='S', I_MULTIALM='S'", "111111"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.opcions);
        Opcions(c.opcions);
        tKDARMF_B b;
        b.ObraTaules();
        QString taules;
        // A table counts as open when its pointer is set. This order must match the digits in the
        // cases: "010010" means KDBAR and KDPAR.
        for (const auto* t : {&b.TaulaKDDMM, &b.TaulaKDBAR, &b.TaulaKDARA, &b.TaulaKDNFA, &b.TaulaKDPAR, &b.TaulaKDSMA})
            taules += *t ? u'1' : u'0';
        EXPECT_EQ(taules, QLatin1String(c.taules));
        b.TancaTaules();
    }
}

TEST_P(FinestraArticles, SatelliteGridsAreSavedOnlyOnceTheRecordIsSaved)
{
    Opcions("I_ART_BAR='S', I_MULTIALM='S'");
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD) VALUES ('A1',1,5)");
    Editors e;
    tKDARMF_B& b = BackEnd(e, {{"ReixaBarems", {"B_PV", "B_CANTIDAD", "B_PRECIO"}}});
    ASSERT_TRUE(Mou(b, e, "A1"));
    tZ72StringGrid* barems = e.reixes.value("reixabarems");
    // The second row stays blank. The successful save further down has one too, and the count of 1
    // there shows that a blank row stores nothing.
    barems->SetRowCount(2);
    barems->SetCells(0, 0, "1");
    barems->SetCells(1, 0, "10");
    barems->SetCells(2, 0, "2");
    // Set by hand to stand for a user's edit. It must survive the refused save, so the scales are
    // still pending, and drop once they are stored.
    barems->UsuariHaModificat = true;
    // A section that does not exist: the record is not saved, nor are the scales.
    e.seccio->setText("555");
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(b.Grava(e.llista, tipus, camp));
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO='A1' AND B_CANTIDAD=5"), 1);
    EXPECT_TRUE(barems->UsuariHaModificat);
    // Moves to the article again after the refusal, then repeats the edit with a section that
    // exists.
    ASSERT_TRUE(Mou(b, e, "A1"));
    barems->SetRowCount(2);
    barems->SetCells(0, 0, "1");
    barems->SetCells(1, 0, "10");
    barems->UsuariHaModificat = true;
    e.seccio->setText("3");
    ASSERT_TRUE(b.Grava(e.llista, tipus, camp)) << b.MissatgeError.toStdString();
    EXPECT_EQ(Nombre("SELECT A_SECCION FROM KDART WHERE A_CODIGO='A1'"), 3);
    // One row in all, and its quantity is 10: the old scale of 5 was replaced, not joined by a
    // second one.
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO='A1'"), 1);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO='A1' AND B_CANTIDAD=10"), 1);
    EXPECT_FALSE(barems->UsuariHaModificat);

    // Stock per warehouse: row "0" holds what no other warehouse has.
    Executa("UPDATE KDART SET A_EXISTEN=10 WHERE A_CODIGO='A1'");
    Executa("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN) VALUES ('A1',1,3)");
    Executa("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN) VALUES ('A1',2,4)");
    ASSERT_TRUE(Mou(b, e, "A1"));
    // This grid is not in the editors' list; it is filled directly by CarregaReixaMultimagatzem.
    // Its four columns must match the four names in camps, which are indexed without a check.
    tZ72StringGrid magatzems;
    magatzems.SetColCount(4);
    magatzems.OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        static const char* const camps[] = {"Y_ALMACEN", "Y_ENT_ANU", "Y_SAL_ANU", "Y_EXISTEN"};
        p.CampTaula = QString::fromLatin1(camps[col]);
        p.Visible = true;
    };
    b.CarregaReixaMultimagatzem(&magatzems);
    ASSERT_EQ(magatzems.RowCount(), 3);
    EXPECT_EQ(magatzems.Cells(0, 0), "0");
    // 10 in the article less 3 and 4 in warehouses 1 and 2 leaves 3 for row "0".
    EXPECT_EQ(magatzems.Cells(3, 0), "3");
    EXPECT_EQ(magatzems.Cells(0, 2), "2");
}

TEST_P(FinestraArticles, AnotherUsersChangeIsNoticedBeforeTheSortKeyIsWritten)
{
    Opcions("I_TALL_COL='S'");
    Editors e;
    tKDARMF_B& b = BackEnd(e);
    ASSERT_TRUE(Mou(b, e, "A1"));
    // Written straight to the table after the back end has read the article, as another user would
    // do.
    Executa("UPDATE KDART SET A_DESCRIP='OTRO' WHERE A_CODIGO='A1'");
    e.seccio->setText("3");
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(b.Grava(e.llista, tipus, camp));
    EXPECT_EQ(tipus, bdErr_NingunRegistroActualizado);
    // A1 was created without a section, so a null proves that nothing of the refused save was
    // written.
    EXPECT_TRUE(Valor("SELECT A_SECCION FROM KDART WHERE A_CODIGO='A1'").isNull());
    // Shown again, the save goes through and writes the sort key.
    ASSERT_TRUE(Mou(b, e, "A1"));
    e.seccio->setText("3");
    ASSERT_TRUE(b.Grava(e.llista, tipus, camp)) << b.MissatgeError.toStdString();
    EXPECT_EQ(Nombre("SELECT A_SECCION FROM KDART WHERE A_CODIGO='A1'"), 3);
    // The other user's description survives, because the second save started from the record as
    // read again.
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A1'").toString().trimmed(), "OTRO");
}

TEST_P(FinestraArticles, DeleteTakesEverySatelliteRowOrNone)
{
    Opcions("I_IDIOMAS='S'");
    // The customer exists before the special price that names it.
    Executa("INSERT INTO KDCLI (C_NUMERO) VALUES (4)");
    // One row for A1 in each of seven satellite tables, one description for A2 that must outlive
    // A1, and a document line that blocks the first delete.
    for (const char* sql : {"INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A1',1,'One')",
                            "INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('A1',4,2)",
                            "INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD) VALUES ('A1',1,5)",
                            "INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES ('A1','X1')",
                            "INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('A1','F1')",
                            "INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA) VALUES ('A1','L1')",
                            "INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN) VALUES ('A1',1)",
                            "INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A2',2,'Two')",
                            "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO) VALUES ('C2','A',1,1,'A1')"})
        Executa(sql);
    // Adds the seven counts into one number, so 7 means all rows are there and 0 means none is
    // left. KDINI merely supplies a row to select from.
    const QString satellits = "SELECT (SELECT COUNT(*) FROM KDDMM WHERE K_CODIGO='A1')+(SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='A1')"
                              "+(SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO='A1')+(SELECT COUNT(*) FROM KDARA WHERE D_CODIGO='A1')"
                              "+(SELECT COUNT(*) FROM KDNFA WHERE D_CODIGO='A1')+(SELECT COUNT(*) FROM KDPAR WHERE Z_CODIGO='A1')"
                              "+(SELECT COUNT(*) FROM KDSMA WHERE Y_CODIGO='A1') FROM KDINI";
    Editors e;
    tKDARMF_B& b = BackEnd(e);
    ASSERT_TRUE(Mou(b, e, "A1"));
    // A document line still uses the article: the engine refuses, nothing goes.
    EXPECT_THROW(b.Esborra(), Exception);
    // The refused delete must not leave its transaction open, or the queries and the second
    // attempt would run inside it.
    EXPECT_FALSE(Empresa().InTransaction());
    EXPECT_EQ(Nombre(satellits), 7);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='A1'"), 1);
    EXPECT_EQ(b.CodiActual(), "A1");

    Executa("DELETE FROM KDLIN");
    ASSERT_TRUE(Mou(b, e, "A1"));
    ASSERT_TRUE(b.Esborra());
    EXPECT_EQ(Nombre(satellits), 0);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='A1'"), 0);
    // The article now current is A2, with its descriptions; the last one leaves none.
    EXPECT_EQ(b.CodiActual(), "A2");
    EXPECT_EQ(b.DescMultiliniesIdiomes, QStringList({"", "Two"}));
    // A2 is the last article, so no current one remains and the descriptions must be emptied too.
    ASSERT_TRUE(b.Esborra());
    EXPECT_TRUE(b.DescMultiliniesIdiomes.isEmpty());
}

TEST_P(FinestraArticles, NewSizeDialogRefusesBlanksAndPresentSizes)
{
    tZ72Opcions o;
    o.fPosaValorOpcio("Codi", "CAMI");
    o.fPosaValorOpcio("Descripcio", "CAMISA");
    // Tells the dialog how many TallaN options to expect; here they are Talla0 and Talla1.
    o.fPosaValorOpcio("NombreTalles", 2);
    o.fPosaValorOpcio("Talla0", "S");
    o.fPosaValorOpcio("Talla1", "M");
    o.fPosaValorOpcio("NovaTalla", "");
    auto* d = new TKDTCCRT(nullptr, OperacioArticles, o);
    d->ExecutaFormCreate();
    d->show();
    Processa();
    EXPECT_EQ(d->Presents, QStringList({"S", "M"}));
    EXPECT_TRUE(d->Numero->text().endsWith("  CAMI"));
    EXPECT_EQ(d->Concepte->text(), "CAMISA");
    // An empty size, one with a space inside and one already present. The dialog must stay open
    // after each, so the same window takes the next attempt.
    for (const char* mal : {"", "X L", "M"}) {
        d->TallaArt()->setText(QString::fromLatin1(mal));
        d->BotoINTClick();
        EXPECT_TRUE(d->isVisible()) << mal;
    }
    d->TallaArt()->setText("XL");
    d->BotoINTClick();
    EXPECT_EQ(d->result(), int(mrOk));
    // The accepted size comes back in the same option that went in empty.
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio("NovaTalla").toString(), "XL");
    // The dialog has no parent and the fixture does not track it, so the test deletes it.
    delete d;
}

}  // namespace

EMPRESA_PROVA_MOTORS(FinestraArticles);
