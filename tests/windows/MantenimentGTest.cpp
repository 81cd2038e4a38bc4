// The grid maintenance window on a small recipe window of the tests (a recipe's code in the
// header, its components in the grid), on every engine: movements by the bar buttons, saving
// when editing ends, a failed save, deleting a document, closing with unsaved lines, the
// stored height of the observations panel and the users' names of a column.
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.MantenimentG.h"
#include "Z72.Finestres.MantenimentG_B.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>

using empresaprova::EmpresaProva;

namespace {

// A recipe window: the code of the recipe and its lines (component, description, quantity).
class FinestraEscandall : public TZ72MantGridF {
public:
    FinestraEscandall(QWidget* owner, int codi, const tZ72Opcions& opcions) : TZ72MantGridF(owner, codi, opcions)
    {
        // The back end holds the table and the field that numbers the lines inside a recipe; the
        // third line added in the saving test comes out of the database with E_LINEA 3.
        auto* b = new TZ72MantGridF_B(this);
        b->NomTaula = QStringLiteral("KDESC");
        b->CampLINEA = QStringLiteral("E_LINEA");
        SetBackEnd(b);
        Codi->CampTaula = QStringLiteral("E_COD_COM");
        Reixa->SetColCount(3);
        Reixa->SetColTitles(0, QStringLiteral("Componente"));
        Reixa->SetColTitles(1, QStringLiteral("Descripción"));
        Reixa->SetColTitles(2, QStringLiteral("Cantidad"));
        Reixa->SetColWidths(0, 120);
        Reixa->SetColWidths(1, 360);
        Reixa->SetColWidths(2, 100);
        TitolFitxer->setText(QStringLiteral("Escandallos"));
    }
    void DonaCampCodi(QString& parCamps) override { parCamps = QStringLiteral("E_COD_COM;*E_LINEA"); }
    void CarregaLlistaObjectes() override
    {
        TZ72MantGridF::CarregaLlistaObjectes();
        // The base fills the list first; Codi is added only when it is absent, so it never ends up
        // there twice.
        if (!vLlistaObj.contains(Codi))
            vLlistaObj.append(Codi);
    }
    void ReixaObtePropietatsCelda(tZ72GridAbstracte* s, int col, int row, tZ72GridPropietatsCelda& p) override
    {
        static const char* const camps[] = {"E_COD_SIM", "E_DESCRIP", "E_CANT_SIM"};
        // The guard keeps the index inside the three names; for a column out of range CampTaula
        // stays as it came.
        if (col >= 0 && col < 3)
            p.CampTaula = QString::fromLatin1(camps[col]);
        p.Tipus = col == 2 ? tNumeric : tCaracter;
        p.Editable = true;
        // The base runs last, so it receives the field, type and editable flag already filled in.
        TZ72MantGridF::ReixaObtePropietatsCelda(s, col, row, p);
    }
    bool TeDretModificar() override { return true; }
    // Notes the question's id and answers with Resposta without opening a dialog, so a test runs
    // unattended and can check afterwards what was asked.
    int Pregunta(int parIdTexte, int, int) override
    {
        Preguntes.append(parIdTexte);
        return Resposta;
    }
    QList<int> Preguntes;
    int Resposta = 6;  // Yes
};

class MantenimentG : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base only returns from the base's own SetUp, so it has
        // to be checked here before the database is used; f then stays null.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The components must exist as articles before the lines refer to them: the engine rejects
        // an unknown code, which the failed-save test relies on with NOEXISTE.
        for (const char* codi : {"A1", "A2", "S1", "S2", "S3"})
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:C)"), {{QStringLiteral("C"), QString::fromLatin1(codi)}});
        // A1 gets two lines and A2 one, so the row count alone tells which document the grid
        // shows.
        Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('A1',1,'S1','Harina',2)"));
        Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('A1',2,'S2','Agua',1)"));
        Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('A2',1,'S3','Sal',3)"));
        f = Obre();
    }
    void TearDown() override
    {
        // f is null when SetUp returned early. The window closes its tables and is deleted before
        // the base takes down its own part.
        if (f) {
            f->TancaTaules();
            delete f;
        }
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    FinestraEscandall* Obre()
    {
        auto* finestra = detall::ConstrueixFinestra<FinestraEscandall>(nullptr, 0, tZ72Opcions());
        // The height matters to the observations test: at 600 the stored panel height of 120 fits,
        // at 420 it does not.
        finestra->resize(872, 600);
        finestra->show();
        QApplication::processEvents();
        finestra->ObraTaules();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(finestra->GetBackEnd()->Taula);
        return finestra;
    }
    // Reads the table itself, not the grid, so it shows what was really stored. Codes and
    // descriptions are trimmed of padding, giving rows such as "A1|1|S1|Harina"; the quantity is
    // left out.
    QStringList Linies()
    {
        QStringList files;
        dal::Query q(Empresa(), QStringLiteral("SELECT E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP FROM KDESC ORDER BY E_COD_COM,E_LINEA"));
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            files.append(QStringLiteral("%1|%2|%3|%4")
                             .arg(TextDeValorCamp(q.Value(0)).trimmed(), TextDeValorCamp(q.Value(1)),
                                  TextDeValorCamp(q.Value(2)).trimmed(), TextDeValorCamp(q.Value(3)).trimmed()));
        return files;
    }
    FinestraEscandall* f = nullptr;
};

TEST_P(MantenimentG, ElsBotonsMouenEntreDocuments)
{
    ASSERT_EQ(f->Estat(), etBuit);
    f->BotoFINClick();  // with nothing shown: the last document
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Posicio(), poMRBotons);
    EXPECT_EQ(f->Codi->TextSenseFormat(), QStringLiteral("A2"));
    EXPECT_EQ(f->Reixa->RowCount(), 1);

    f->BotoANTERIORClick();
    EXPECT_EQ(f->Codi->TextSenseFormat(), QStringLiteral("A1"));
    // Cells takes the column first and then the row, both from zero: this is the description on
    // the second line of A1.
    EXPECT_EQ(f->Reixa->Cells(1, 1), QStringLiteral("Agua"));

    f->BotoINTClick();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(f->Reixa->RowCount(), 0);
    f->BotoINIClick();  // with nothing shown: the first document
    EXPECT_EQ(f->Codi->TextSenseFormat(), QStringLiteral("A1"));
}

TEST_P(MantenimentG, AcabarLEdicioGravaElDocument)
{
    f->BotoINIClick();
    f->ReixaEnter();
    EXPECT_EQ(f->Estat(), etModificant);
    f->Reixa->SetRowCount(3);
    f->Reixa->SetCells(0, 2, QStringLiteral("S3"));
    f->Reixa->SetCells(1, 2, QStringLiteral("Sal"));
    f->Reixa->SetCells(2, 2, QStringLiteral("1"));
    // The cells are filled by code and not typed, so the test itself raises the flag that marks
    // the user's changes.
    f->Reixa->UsuariHaModificat = true;
    f->BotoFINClick();  // while editing: saves
    EXPECT_EQ(f->fTipusError, bdErr_No);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->Reixa->UsuariHaModificat);
    // The added row follows the two that were there, and the line of A2, another document, is
    // untouched.
    EXPECT_EQ(Linies(), (QStringList{QStringLiteral("A1|1|S1|Harina"), QStringLiteral("A1|2|S2|Agua"),
                                      QStringLiteral("A1|3|S3|Sal"), QStringLiteral("A2|1|S3|Sal")}));
    EXPECT_TRUE(f->FormCloseQuery());
}

TEST_P(MantenimentG, UnaGravacioFallidaNoSemblaGravada)
{
    const QStringList abans = Linies();
    f->BotoINIClick();
    f->ReixaEnter();
    f->Reixa->SetCells(0, 1, QStringLiteral("NOEXISTE"));
    f->Reixa->UsuariHaModificat = true;
    EXPECT_FALSE(f->AcabaEdicioReixa());
    EXPECT_EQ(f->fTipusError, bdErr_ClaveForaneaNoExistente);
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_TRUE(f->Reixa->UsuariHaModificat);
    EXPECT_EQ(f->Reixa->Cells(0, 1), QStringLiteral("NOEXISTE"));
    // The whole table is compared, so a save that had removed or rewritten part of the lines
    // before failing would show here.
    EXPECT_EQ(Linies(), abans);

    // Closing asks; "No" discards the lines and closes.
    f->Resposta = 7;
    EXPECT_TRUE(f->FormCloseQuery());
    // The list holds every question since the window was built, so the failed save asked nothing
    // and closing asked once.
    EXPECT_EQ(f->Preguntes, QList<int>{1903});
}

TEST_P(MantenimentG, CancellarUnDocumentNouBuitNoPregunta)
{
    f->SetEstat(etAlta);
    f->Reixa->SetRowCount(1);
    // During a new document this button cancels and leaves the window empty; it does not go to the
    // first document as it does with nothing shown.
    f->BotoINIClick();
    EXPECT_TRUE(f->Preguntes.isEmpty());
    EXPECT_EQ(f->Estat(), etBuit);
}

TEST_P(MantenimentG, SuprimirEsborraNomesElDocumentMostrat)
{
    f->BotoINIClick();
    f->Resposta = 1;  // OK
    f->BotoSUPClick();
    EXPECT_EQ(f->Preguntes, QList<int>{1902});
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(Linies(), QStringList{QStringLiteral("A2|1|S3|Sal")});
}

TEST_P(MantenimentG, LAlcadaDeLesObservacionsEsGuardaPerUsuariIFinestra)
{
    // The height is stored when the tables close and applied when they open, so each step of this
    // test closes and reopens them.
    f->TancaTaules();
    f->PanelOBSERVACIO->show();
    f->ObraTaules();
    EXPECT_EQ(f->PanelOBSERVACIO->height(), FinestraEscandall::AlcadaObservacionsDefecte);
    f->PanelOBSERVACIO->resize(f->PanelOBSERVACIO->width(), 120);
    f->TancaTaules();
    EXPECT_EQ(f->AlcadaObservacionsGuardada(), 120);
    // The test window declares no class of its own to the meta-object system.
    EXPECT_EQ(f->IdentificadorObservacions(), QStringLiteral("IDMOBS_TZ72MANTGRIDF"));
    f->ObraTaules();
    EXPECT_EQ(f->PanelOBSERVACIO->height(), 120);
    // A window too low for the stored height falls back to the minimum.
    f->TancaTaules();
    f->resize(872, 420);
    f->ObraTaules();
    EXPECT_EQ(f->PanelOBSERVACIO->height(), FinestraEscandall::AlcadaMinimaObservacions);

    f->resize(872, 600);
    f->BotoINIClick();
    QDir().mkpath(QStringLiteral("/tmp/mantg"));
    // The engine's number in the name keeps one engine's picture from overwriting another's.
    f->grab().save(QStringLiteral("/tmp/mantg/finestra-%1.png").arg(int(GetParam())));
}

TEST_P(MantenimentG, NomsDUsuarisDUnaColumna)
{
    // The user's name, the code when there is none; codes stored padded in CHAR columns match.
    tZ72CacheUsuaris cache;
    tZ72FillaMDIF_B::CarregaCacheUsuaris(cache);
    // The expected name comes from the same cache, so the test holds whether or not user X has a
    // name.
    const QString nomX = cache.NomOCodi(QStringLiteral("X"));
    f->Reixa->SetRowCount(3);
    f->Reixa->SetCells(0, 0, QStringLiteral("X"));
    f->Reixa->SetCells(0, 1, QStringLiteral("ZZ"));
    f->Reixa->SetCells(0, 2, QStringLiteral("X"));
    f->SetPosicio(poMRPeu1);
    QString noms;
    f->CalculaNomUsuaris(0, noms);
    // Rows X, ZZ, X give two entries: the repeated user is listed once, in order of first
    // appearance, and ZZ, without a name, shows its code.
    EXPECT_EQ(noms, nomX + QStringLiteral(",ZZ"));
    f->SetPosicio(poMRCodi);
    f->CalculaNomUsuaris(0, noms);
    // noms still held the previous result, so this also checks that the call empties it when the
    // position is on the code.
    EXPECT_TRUE(noms.isEmpty());
}

EMPRESA_PROVA_MOTORS(MantenimentG);

}  // namespace
