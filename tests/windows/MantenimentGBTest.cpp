// The grid maintenance back end on the recipes table of a real company (KDESC: a recipe's code
// and its numbered lines), on every engine: key lists, movements between documents, loading a
// document into the header and the grid, and saving the lines all or nothing.
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.MantenimentG_B.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

using empresaprova::EmpresaProva;

namespace {

// Fields that order the recipes' lines. Those before the marked one identify the document, here
// E_COD_COM; E_LINEA, with its *, just sorts the lines inside it.
const QString kLlista = QStringLiteral("E_COD_COM;*E_LINEA");

// A recipe window's header and grid: the recipe code above, component, description and
// quantity in the lines.
struct Pantalla {
    // The list points at this object's own editor, so a Pantalla must not be copied. The grid has
    // no fixed link to the table: it asks the callback for each cell's field and type.
    Pantalla()
    {
        codi.setObjectName(QStringLiteral("Codi"));
        codi.CampTaula = QStringLiteral("E_COD_COM");
        llista = {&codi};
        reixa.SetColCount(3);
        reixa.OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
            static const char* const camps[] = {"E_COD_SIM", "E_DESCRIP", "E_CANT_SIM"};
            // A column outside the three keeps no field name; without the limits the array would
            // be read past its ends.
            if (col >= 0 && col < 3)
                p.CampTaula = QString::fromLatin1(camps[col]);
            // The quantity column is numeric, so its text is read with the local separators and
            // 2,5 is a valid amount.
            p.Tipus = col == 2 ? tNumeric : tCaracter;
            p.Editable = true;
        };
    }
    // Sizes the grid to the rows given before filling it, so lines left from an earlier load don't
    // stay at the bottom and get saved.
    void Files(const QList<QStringList>& parFiles)
    {
        reixa.SetRowCount(int(parFiles.size()));
        for (int f = 0; f < parFiles.size(); ++f)
            for (int c = 0; c < parFiles.at(f).size(); ++c)
                reixa.SetCells(c, f, parFiles.at(f).at(c));
    }
    // One text for each row, such as S1|Harina|2, so a whole grid can be compared at once and a
    // failure prints readable lines.
    QStringList Reixa() const
    {
        QStringList files;
        for (int f = 0; f < reixa.RowCount(); ++f)
            files.append(reixa.Cells(0, f) + u'|' + reixa.Cells(1, f) + u'|' + reixa.Cells(2, f));
        return files;
    }
    tZ72Edit codi;
    tZ72StringGrid reixa;
    tZ72LlistaObjectes llista;
};

// Splits a row whose description is longer than ten characters: the rest goes to a
// continuation record marked "~" in E_REF_PROV.
class BackEndDescripcions : public TZ72MantGridF_B {
public:
    using TZ72MantGridF_B::TZ72MantGridF_B;
    // Tells the back end that this table splits long texts, and in which fields the text and the
    // mark are. fCalDesdoblarPossibleDescripcioLlarga must give the same two names, or reading
    // would not join what saving had split.
    bool fHiHaDescripcioLlarga(QString& parCampDescripcio, QString& parCampMarca) override
    {
        parCampDescripcio = QStringLiteral("E_DESCRIP");
        parCampMarca = QStringLiteral("E_REF_PROV");
        return true;
    }
    // Keeps the first ten characters for the line's own record. The limit must match the split's:
    // a shorter cut would lose characters and a longer one would repeat them in the continuation.
    void fAPuntFerPost(const tZ72LlistaObjectes&, QVariantMap& parValors) override
    {
        parValors[QStringLiteral("E_DESCRIP")] = parValors.value(QStringLiteral("E_DESCRIP")).toString().left(10);
    }
    // The same cut for a row that is one of a list of rows, found by its index.
    void fAPuntFerPost3(const tZ72LlistaObjectes& l, tZ72FilesInsercio& parFiles, int parIndex) override
    {
        fAPuntFerPost(l, parFiles[parIndex]);
    }
    // Decides for each grid row. Descripcion larga 3 has 19 characters: Descripcio stays in the
    // line and n larga 3 goes to the continuation. A text of exactly ten characters fits and is
    // not split.
    bool fCalDesdoblarPossibleDescripcioLlarga(tZ72StringGrid* parGrid, int parRow, QString& parCampMarca,
                                               QString& parTextContinuacio, QString& parCampDescripcio) override
    {
        const QString text = parGrid->Cells(1, parRow);
        if (text.size() <= 10)
            return false;
        parCampMarca = QStringLiteral("E_REF_PROV");
        parCampDescripcio = QStringLiteral("E_DESCRIP");
        parTextContinuacio = text.mid(10);
        return true;
    }
};

// Fixture with two recipes: A1 with two lines and A2 with one. A3 exists as an article without a
// recipe, free for tests that create one. The back end is not opened here, because some tests need
// their own class or a transaction started before the opening.
class MantenimentGB : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // The base SetUp may have skipped or failed, and its return doesn't stop this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Articles come before the lines because the database refuses a line whose component
        // doesn't exist.
        for (const char* codi : {"A1", "A2", "A3", "S1", "S2", "S3"})
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:C)"), {{QStringLiteral("C"), QString::fromLatin1(codi)}});
        Linia("A1", 1, "S1", "Harina", 2);
        Linia("A1", 2, "S2", "Agua", 1);
        Linia("A2", 1, "S3", "Sal", 3);
    }
    void TearDown() override
    {
        // A test that failed early, or a skipped one, has no back end. When there is one, it
        // closes and goes before the company it works on.
        if (backEnd)
            backEnd->TancaTaules();
        backEnd.reset();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Linia(const char* parCodi, int parLinia, const char* parSimple, const char* parDescripcio, int parQuantitat)
    {
        Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES (:C,:L,:S,:D,:Q)"),
                {{QStringLiteral("C"), QString::fromLatin1(parCodi)},
                 {QStringLiteral("L"), parLinia},
                 {QStringLiteral("S"), QString::fromLatin1(parSimple)},
                 {QStringLiteral("D"), QString::fromLatin1(parDescripcio)},
                 {QStringLiteral("Q"), parQuantitat}});
    }
    // Takes ownership of the object passed in and uses the plain class when there is none. The
    // table and line field are set before ObraTaules opens it.
    void Obre(TZ72MantGridF_B* parBackEnd = nullptr)
    {
        backEnd.reset(parBackEnd ? parBackEnd : new TZ72MantGridF_B);
        backEnd->NomTaula = QStringLiteral("KDESC");
        backEnd->CampLINEA = QStringLiteral("E_LINEA");
        backEnd->ObraTaules();
    }
    // Every stored line, as "code|line|component|description|quantity".
    QStringList Linies()
    {
        // Reads the table again on each call through its own query, past the back end and its
        // grid. The sixth value is E_REF_PROV, which holds the continuation mark, so a plain line
        // ends with an empty part, as in A1|1|S3|Levadura|1|.
        QStringList files;
        dal::Query q(Empresa(), QStringLiteral("SELECT E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_REF_PROV FROM KDESC "
                                               "ORDER BY E_COD_COM,E_LINEA"));
        // EXPECT and not ASSERT, because the function returns a value.
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next()) {
            QStringList camps;
            for (int i = 0; i < 6; ++i)
                camps.append(TextDeValorCamp(q.Value(i)).trimmed());
            files.append(camps.join(u'|'));
        }
        return files;
    }
    // Saves the screen as its document and leaves the field and type of an error in the fixture.
    // By default the document's old lines are deleted first.
    bool Grava(bool parEsborrar = true)
    {
        return backEnd->GravaReixa(p.llista, &p.reixa, campError, tipusError, parEsborrar, kLlista);
    }

    std::unique_ptr<TZ72MantGridF_B> backEnd;
    Pantalla p;
    QString campError;
    tZ72BDError tipusError = bdErr_No;
};

// Works on texts alone and needs no database, so it is a plain TEST on a back end that was never
// opened.
TEST(MantenimentGBLlista, SeparaClauIOrdre)
{
    struct Cas {
        const char* llista;
        QStringList clau;
        QStringList ordre;
    };
    // A * or + ends the document key, and the order goes on to the last field without the marks.
    // In the fourth case E_NUMALB has no mark but comes after one, so it stays out of the key, and
    // E_FECHA appears twice in the order. With no mark at all, every field belongs to the key.
    const Cas casos[] = {
        {"L_CANAL;L_SERIE;L_NUM_DOC;*L_LINEA", {"L_CANAL", "L_SERIE", "L_NUM_DOC"}, {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_LINEA"}},
        {"E_COD_COM;*E_LINEA", {"E_COD_COM"}, {"E_COD_COM", "E_LINEA"}},
        {"R_NUM_PRO;R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA", {"R_NUM_PRO", "R_SERIE", "R_NUM_FAC", "R_FECH_FAC"},
         {"R_NUM_PRO", "R_SERIE", "R_NUM_FAC", "R_FECH_FAC", "R_LINEA"}},
        {"E_FECHA;*E_FECHA;E_NUMALB;E_RUTA;E_LINEA", {"E_FECHA"}, {"E_FECHA", "E_FECHA", "E_NUMALB", "E_RUTA", "E_LINEA"}},
        {"L_NUM_DOC", {"L_NUM_DOC"}, {"L_NUM_DOC"}},
    };
    TZ72MantGridF_B b;
    for (const Cas& cas : casos) {
        QStringList clau;
        b.DescomposaLlistaCamps(QString::fromLatin1(cas.llista), clau);
        EXPECT_EQ(clau, cas.clau) << cas.llista;
        EXPECT_EQ(b.CampsOrdre(QString::fromLatin1(cas.llista)), cas.ordre) << cas.llista;
    }
}

// Compares the SQL text itself: the values go in as parameters K1, K2 and so on, and the direction
// decides both the comparison and the sort.
TEST_P(MantenimentGB, ConsultaDelSeguentCompararClausAmbValorsLligats)
{
    Obre();
    p.codi.setText(QStringLiteral("A1"));
    QString sql;
    QVariantMap parametres;
    // E_LINEA is marked in the list, so the query selects just the code and looks for one greater
    // than A1. The lines of A1 itself can't turn up as the next document.
    backEnd->ConstrueixConsulta(t40MRM_Seguent, p.llista, sql, parametres, kLlista);
    EXPECT_EQ(sql, QStringLiteral("SELECT E_COD_COM  FROM KDESC WHERE ((E_COD_COM>:K1)) ORDER BY E_COD_COM"));
    EXPECT_EQ(parametres.value(QStringLiteral("K1")).toString(), QStringLiteral("A1"));

    // Without the mark both fields are key, and going back needs two cases: a smaller code, or the
    // same code with a smaller line. K1 is used in both, and both fields sort downwards so that
    // the nearest record comes first.
    backEnd->ConstrueixConsulta(t40MRM_Anterior, p.llista, sql, parametres, QStringLiteral("E_COD_COM;E_LINEA"));
    EXPECT_EQ(sql, QStringLiteral("SELECT E_COD_COM,E_LINEA  FROM KDESC WHERE ((E_COD_COM<:K1)) OR \r\n"
                                  "((E_COD_COM=:K1) AND (E_LINEA<:K2)) ORDER BY E_COD_COM DESC ,E_LINEA DESC "));
}

// Goes forwards and backwards over A1 and A2, past both ends. Each successful move must fill the
// header and the grid together, and each refused one must leave both alone.
TEST_P(MantenimentGB, MouEntreDocumentsICarregaLaReixa)
{
    Obre();
    ASSERT_TRUE(backEnd->Moure(t40MRM_Primer, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.codi.TextSenseFormat(), QStringLiteral("A1"));
    EXPECT_EQ(p.Reixa(), (QStringList{QStringLiteral("S1|Harina|2"), QStringLiteral("S2|Agua|1")}));
    // Filling the grid goes through its cells too, but must not count as the user's work, or a
    // window would take a document just read for a changed one.
    EXPECT_FALSE(p.reixa.UsuariHaModificat);

    ASSERT_TRUE(backEnd->Moure(t40MRM_Seguent, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.codi.TextSenseFormat(), QStringLiteral("A2"));
    EXPECT_EQ(p.Reixa(), QStringList{QStringLiteral("S3|Sal|3")});

    // Past the last document nothing moves.
    EXPECT_FALSE(backEnd->Moure(t40MRM_Seguent, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.codi.TextSenseFormat(), QStringLiteral("A2"));
    EXPECT_EQ(p.Reixa(), QStringList{QStringLiteral("S3|Sal|3")});

    ASSERT_TRUE(backEnd->Moure(t40MRM_Anterior, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.codi.TextSenseFormat(), QStringLiteral("A1"));
    EXPECT_FALSE(backEnd->Moure(t40MRM_Anterior, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.codi.TextSenseFormat(), QStringLiteral("A1"));
    EXPECT_EQ(p.reixa.RowCount(), 2);

    // The code is cleared first, so the move to the last document can't depend on what the header
    // holds.
    p.codi.setText(QString());
    ASSERT_TRUE(backEnd->Moure(t40MRM_Ultim, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.codi.TextSenseFormat(), QStringLiteral("A2"));

    // The typed code finds its document.
    p.codi.setText(QStringLiteral("A1"));
    ASSERT_TRUE(backEnd->Moure(t40MRM_IniciaBuscar, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.reixa.RowCount(), 2);
}

// Codes with quotes must be compared as whole texts, both when nothing has that code and when one
// really does.
TEST_P(MantenimentGB, UnCodiAmbCometesEsBuscaLiteralment)
{
    Obre();
    // None of these is a stored code. Read as SQL the first would match the lines of A1, so
    // finding nothing shows that the text was taken as a value.
    for (const char* text : {"A1' OR 1=1 --", "O'Neil", "A1'"}) {
        p.codi.setText(QString::fromLatin1(text));
        EXPECT_FALSE(backEnd->Moure(t40MRM_IniciaBuscar, p.llista, true, kLlista, &p.reixa)) << text;
    }
    // The article has to exist before its recipe line. Quotes in the code and in the description
    // must both come back unchanged.
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES (:C)"), {{QStringLiteral("C"), QStringLiteral("A'3")}});
    Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES (:C,1,'S1',:D,1)"),
            {{QStringLiteral("C"), QStringLiteral("A'3")}, {QStringLiteral("D"), QStringLiteral("Con 'comillas'")}});
    p.codi.setText(QStringLiteral("A'3"));
    ASSERT_TRUE(backEnd->Moure(t40MRM_IniciaBuscar, p.llista, true, kLlista, &p.reixa));
    EXPECT_EQ(p.Reixa(), QStringList{QStringLiteral("S1|Con 'comillas'|1")});
}

// Saving replaces all of the document's lines with the grid's rows, numbered from 1 in grid order,
// and must leave A2 as it was.
TEST_P(MantenimentGB, GravarSubstitueixNomesLesLiniesDelDocument)
{
    Obre();
    ASSERT_TRUE(backEnd->Moure(t40MRM_Primer, p.llista, true, kLlista, &p.reixa));
    // Three rows take the place of two. The comma in 2,5 is the local decimal separator, and the
    // empty quantity of Agua is stored as 0.
    p.Files({{"S3", "Levadura", "1"}, {"S1", "Harina", "2,5"}, {"S2", "Agua", ""}});
    ASSERT_TRUE(Grava()) << backEnd->MissatgeErrorGrava.toStdString();
    EXPECT_EQ(tipusError, bdErr_No);
    EXPECT_EQ(Linies(), (QStringList{QStringLiteral("A1|1|S3|Levadura|1|"), QStringLiteral("A1|2|S1|Harina|2,5|"),
                                      QStringLiteral("A1|3|S2|Agua|0|"), QStringLiteral("A2|1|S3|Sal|3|")}));
    // Outside a transaction of the caller the save opens and commits its own; one left open here
    // would hold later work on the same connection.
    EXPECT_FALSE(Empresa().InTransaction());

    // One empty row saves an empty document.
    p.Files({{"", "", ""}});
    ASSERT_TRUE(Grava());
    EXPECT_EQ(Linies(), QStringList{QStringLiteral("A2|1|S3|Sal|3|")});
}

// Deleting and inserting have to be one transaction: without it this failure would leave A1 with
// the two new lines and without its old ones.
TEST_P(MantenimentGB, UnaFallaAMitjanDesfaTotIDeixaLesLiniesComEren)
{
    Obre();
    // Taken before the attempt, so that the comparison covers the lines of both documents and not
    // just a count.
    const QStringList abans = Linies();
    ASSERT_TRUE(backEnd->Moure(t40MRM_Primer, p.llista, true, kLlista, &p.reixa));
    // The third line refers to a component that does not exist: the database refuses it after
    // the old lines were deleted and two new ones inserted.
    p.Files({{"S3", "Uno", "1"}, {"S2", "Dos", "1"}, {"NOEXISTE", "Tres", "1"}, {"S1", "Cuatro", "1"}});
    EXPECT_FALSE(Grava());
    EXPECT_EQ(tipusError, bdErr_ClaveForaneaNoExistente);
    EXPECT_FALSE(backEnd->MissatgeErrorGrava.isEmpty());
    // The rollback must also end the transaction, or the next save would run inside one that
    // nobody commits.
    EXPECT_FALSE(backEnd->Transaccio().Active());
    EXPECT_EQ(Linies(), abans);

    // The same back end saves correctly afterwards.
    p.Files({{"S3", "Uno", "1"}});
    ASSERT_TRUE(Grava()) << backEnd->MissatgeErrorGrava.toStdString();
    EXPECT_EQ(Linies().first(), QStringLiteral("A1|1|S3|Uno|1|"));
}

// Another connection holds a line that the save must delete. The save has to give up after its
// retries, undo its work and return, not wait for ever.
TEST_P(MantenimentGB, UnBloqueigDUnAltreLlocFallaDespresDePocsReintents)
{
    Obre();
    const QStringList abans = Linies();
    ASSERT_TRUE(backEnd->Moure(t40MRM_Primer, p.llista, true, kLlista, &p.reixa));

    dal::Connection altre;
    altre.Params() = Empresa().Params();
    ASSERT_TRUE(altre.Open()) << altre.LastError().message.toStdString();
    {
        dal::Transaction bloqueig(altre);
        ASSERT_TRUE(altre.ExecSQL(QStringLiteral("UPDATE KDESC SET E_DESCRIP='Bloqueada' WHERE E_COD_COM='A1' AND E_LINEA=2"),
                                  {}, &bloqueig))
            << altre.LastError().message.toStdString();

        // Must be set before saving; a low count of retries keeps the test short.
        backEnd->ReintentsBloqueig = 1;
        p.Files({{"S3", "Nueva", "1"}});
        EXPECT_FALSE(Grava());
        EXPECT_EQ(tipusError, bdErr_Otro);
        EXPECT_FALSE(backEnd->Transaccio().Active());
        // Frees the row before the lines are read again, so that the read doesn't meet the lock.
        // It also undoes Bloqueada, which is why the lines must equal those from before.
        bloqueig.Rollback();
    }
    EXPECT_EQ(Linies(), abans);
    altre.Close();
}

// With no editor for E_COD_COM there is no value to limit the delete to one document, so both the
// save and the delete must refuse before touching a line.
TEST_P(MantenimentGB, SenseEditorPerAUnCampClauNoEsGravaNiEsborraRes)
{
    Obre();
    const QStringList abans = Linies();
    p.Files({{"S3", "Nueva", "1"}});
    tZ72LlistaObjectes senseCodi;
    EXPECT_FALSE(backEnd->GravaReixa(senseCodi, &p.reixa, campError, tipusError, true, kLlista));
    EXPECT_EQ(tipusError, bdErr_Otro);
    // The error names the key field that has no editor.
    EXPECT_EQ(campError, QStringLiteral("E_COD_COM"));
    EXPECT_FALSE(backEnd->EsborraoRenombra(senseCodi, kLlista, false));
    EXPECT_EQ(Linies(), abans);
}

// The typed code is enough to choose the document; no move or load has to come first. The
// condition on E_COD_COM takes both lines of A1 and leaves the one of A2.
TEST_P(MantenimentGB, EsborrarElDocumentNoToquaElsAltres)
{
    Obre();
    p.codi.setText(QStringLiteral("A1"));
    ASSERT_TRUE(backEnd->EsborraoRenombra(p.llista, kLlista, false)) << backEnd->MissatgeErrorGrava.toStdString();
    EXPECT_EQ(Linies(), QStringList{QStringLiteral("A2|1|S3|Sal|3|")});
}

// When the caller has already started a transaction, the save joins it: a success leaves the
// commit to the caller, and the old lines are not deleted even when that is asked for.
TEST_P(MantenimentGB, DinsUnaTransaccioDelQueCridaNoEsborraNiConfirma)
{
    Obre();
    const QStringList abans = Linies();
    // A new document inside the caller's transaction stays uncommitted.
    ASSERT_TRUE(backEnd->Transaccio().Start());
    // A3 has no lines, so the insert has nothing to collide with although no delete takes place.
    p.codi.setText(QStringLiteral("A3"));
    p.Files({{"S3", "Extra", "1"}});
    ASSERT_TRUE(Grava(true)) << backEnd->MissatgeErrorGrava.toStdString();
    // Still active after a successful save, so the rollback that follows can take the new line
    // away.
    EXPECT_TRUE(backEnd->Transaccio().Active());
    ASSERT_TRUE(backEnd->Transaccio().Rollback());
    EXPECT_EQ(Linies(), abans);

    // The deletion asked for does not happen there: line 1 of A1 is still stored.
    ASSERT_TRUE(backEnd->Transaccio().Start());
    p.codi.setText(QStringLiteral("A1"));
    EXPECT_FALSE(Grava(true));
    EXPECT_EQ(tipusError, bdErr_ClaveRepetida);
    EXPECT_FALSE(backEnd->Transaccio().Active());
    EXPECT_EQ(Linies(), abans);
}

TEST_P(MantenimentGB, ObrirNoDesfaLaTransaccioOberta)
{
    // Another window's unfinished work on the same connection survives the opening and the
    // movements of a grid window.
    ASSERT_TRUE(Empresa().StartTransaction());
    ASSERT_TRUE(Empresa().ExecSQL(QStringLiteral("UPDATE KDART SET A_DESCRIP='Pendiente' WHERE A_CODIGO='S1'")));
    Obre();
    ASSERT_TRUE(backEnd->Moure(t40MRM_Primer, p.llista, true, kLlista, &p.reixa));
    EXPECT_TRUE(Empresa().InTransaction());
    // Had the opening or the move rolled the work back, the description read below would not be
    // Pendiente.
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(Valor(QStringLiteral("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='S1'")).toString().trimmed(),
              QStringLiteral("Pendiente"));
}

// Ten grid rows, two of them with long descriptions, become twelve records and then ten rows
// again.
TEST_P(MantenimentGB, DescripcionsLlarguesEsGravenEnLiniesDeContinuacio)
{
    // The back end takes ownership of the object, so the test doesn't delete it.
    Obre(new BackEndDescripcions);
    p.codi.setText(QStringLiteral("A3"));
    QList<QStringList> files;
    for (int i = 1; i <= 10; ++i)
        files.append({QStringLiteral("S1"), i == 3 || i == 7 ? QStringLiteral("Descripcion larga %1").arg(i)
                                                             : QStringLiteral("Linea %1").arg(i),
                      QString::number(i)});
    p.Files(files);
    // A3 has no lines yet, so no delete is asked for.
    ASSERT_TRUE(backEnd->GravaReixa(p.llista, &p.reixa, campError, tipusError, false, kLlista))
        << backEnd->MissatgeErrorGrava.toStdString();
    const QStringList linies = Linies().filter(QStringLiteral("A3|"));
    ASSERT_EQ(linies.size(), 12);
    EXPECT_EQ(linies.at(2), QStringLiteral("A3|3|S1|Descripcio|3|"));
    // The continuation repeats the component and quantity of its line, and the ~ tells it from a
    // real line with the same values.
    EXPECT_EQ(linies.at(3), QStringLiteral("A3|4|S1|n larga 3|3|~"));
    EXPECT_EQ(linies.at(4), QStringLiteral("A3|5|S1|Linea 4|4|"));
    EXPECT_EQ(linies.at(11), QStringLiteral("A3|12|S1|Linea 10|10|"));

    // Reading joins them again.
    Pantalla altra;
    altra.codi.setText(QStringLiteral("A3"));
    ASSERT_TRUE(backEnd->Moure(t40MRM_IniciaBuscar, altra.llista, true, kLlista, &altra.reixa));
    ASSERT_EQ(altra.reixa.RowCount(), 10);
    // Rows count from 0 here, so rows 2 and 6 are the third and seventh; their texts must be whole
    // again and without a row of their own for the continuations.
    EXPECT_EQ(altra.reixa.Cells(1, 2), QStringLiteral("Descripcion larga 3"));
    EXPECT_EQ(altra.reixa.Cells(1, 6), QStringLiteral("Descripcion larga 7"));
}

TEST_P(MantenimentGB, GravaReixa3BuidaLaQuantitatDeLesContinuacions)
{
    Obre(new BackEndDescripcions);
    p.codi.setText(QStringLiteral("A3"));
    p.Files({{"S1", "Descripcion larga", "5"}});
    ASSERT_TRUE(backEnd->GravaReixa3(p.llista, &p.reixa, campError, tipusError, false, kLlista))
        << backEnd->MissatgeErrorGrava.toStdString();
    // The recipe table has no L_ fields: the continuation is a copy of the line's values.
    EXPECT_EQ(Linies().filter(QStringLiteral("A3|")),
              (QStringList{QStringLiteral("A3|1|S1|Descripcio|5|"), QStringLiteral("A3|2|S1|n larga|5|~")}));
}

// Comes after the tests and inside the same unnamed namespace as the fixture, whose name is not
// visible outside this source.
EMPRESA_PROVA_MOTORS(MantenimentGB);

}  // namespace
