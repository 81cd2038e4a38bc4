// The support SQL console on every engine: only a supervisor runs anything, a SELECT fills the
// grid, other statements run and are noted in the event log (their text only), failures show
// the server's message, and grid edits are written by the row's key.
#include "EmpresaProva.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Operacions.Suport.SQL.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

struct Esdeveniment {
    int Tipus = 0;
    QString Titol;
    QStringList Linies;
};

class SuportSQL : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context.SetEsSupervisorReal(true);
        Executa(QStringLiteral("CREATE TABLE PROVASQL (ID INTEGER NOT NULL, NOM VARCHAR(10), PRIMARY KEY (ID))"));
        Executa(QStringLiteral("INSERT INTO PROVASQL (ID, NOM) VALUES (1, 'Uno')"));
        Executa(QStringLiteral("INSERT INTO PROVASQL (ID, NOM) VALUES (2, 'Dos')"));
        OnAfegeixEsdeveniment = [this](int t, const QString& titol, const QStringList& linies) {
            esdeveniments.append({t, titol, linies});
        };
    }
    void TearDown() override
    {
        OnAfegeixEsdeveniment = nullptr;
        delete finestra.data();
        EmpresaProva::TearDown();
    }
    TZ72SuportSQL* Obre()
    {
        finestra = new TZ72SuportSQL(nullptr);
        return finestra;
    }
    // Runs a text on a tab and answers the messages it showed.
    QStringList Executa1(TZ72SuportSQL* f, const QString& text, int pestanya = 0)
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        f->PageControl->setCurrentIndex(pestanya);
        (pestanya == 0 ? f->TexteSQL1 : f->TexteSQL2)->setPlainText(text);
        if (pestanya == 0)
            f->SpeedButton1Click();
        else
            f->SpeedButton2Click();
        QCoreApplication::processEvents();
        return d.Textos;
    }
    QString Nom(int id) { return Valor(QStringLiteral("SELECT NOM FROM PROVASQL WHERE ID = %1").arg(id)).toString(); }
    // Every line the event log received.
    QString TextEsdeveniments() const
    {
        QStringList t;
        for (const auto& e : esdeveniments)
            t << e.Titol + e.Linies.join(QLatin1Char('\n'));
        return t.join(QLatin1Char('\n'));
    }

    using Dialegs = RespostesMissatges;
    QPointer<TZ72SuportSQL> finestra;
    QList<Esdeveniment> esdeveniments;
};

TEST_P(SuportSQL, NomesUnSupervisorLObre)
{
    // Not a supervisor: refused with a message, no window.
    context.SetEsSupervisorReal(false);
    glob->NomGrupAcces.clear();
    bool vista = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<TZ72SuportSQL*>(QApplication::activeModalWidget())) {
            vista = true;
            f->reject();
        }
    });
    vigia.start(5);
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        EXPECT_EQ(MostraSuportSQL(), 0);
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_FALSE(vista);

    // The supervisor gets the window.
    context.SetEsSupervisorReal(true);
    MostraSuportSQL();
    EXPECT_TRUE(vista);

    // Checked again at every run: a window left open runs nothing once the user is no longer one.
    TZ72SuportSQL* f = Obre();
    context.SetEsSupervisorReal(false);
    const QStringList missatges = Executa1(f, QStringLiteral("UPDATE PROVASQL SET NOM = 'X'"));
    EXPECT_EQ(missatges.size(), 1);
    EXPECT_EQ(Nom(1), QStringLiteral("Uno"));
    EXPECT_TRUE(esdeveniments.isEmpty());
}

TEST_P(SuportSQL, UnSelectAmbLiniesEnBlancIMinusculesOmpleLaReixa)
{
    TZ72SuportSQL* f = Obre();
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("DML SQL"));
    EXPECT_TRUE(f->Reixa1->isHidden());
    const QStringList missatges = Executa1(f, QStringLiteral("\r\n\n   select ID, NOM from PROVASQL order by ID;"));
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join('|').toStdString();
    EXPECT_FALSE(f->Reixa1->isHidden());
    QAbstractItemModel* m = f->Reixa1->model();
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString().toUpper(), QStringLiteral("NOM"));
    EXPECT_EQ(m->data(m->index(0, 0)).toInt(), 1);
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("Dos"));
    // The other tab is untouched.
    EXPECT_TRUE(f->Reixa2->isHidden());
}

TEST_P(SuportSQL, UnUpdateSExecutaSenseReixaIQuedaAnotat)
{
    TZ72SuportSQL* f = Obre();
    Executa1(f, QStringLiteral("SELECT * FROM PROVASQL"), 1);
    EXPECT_FALSE(f->Reixa2->isHidden());
    esdeveniments.clear();
    const QString sentencia = QStringLiteral("UPDATE PROVASQL SET NOM = 'Canviat' WHERE ID = 2");
    const QStringList missatges = Executa1(f, sentencia, 1);
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join('|').toStdString();
    EXPECT_TRUE(f->Reixa2->isHidden());
    EXPECT_EQ(Nom(2), QStringLiteral("Canviat"));
    ASSERT_EQ(esdeveniments.size(), 1);
    EXPECT_EQ(esdeveniments.at(0).Tipus, TipusEsdevenimentConsolaSQL);
    // Noted with its typed texts masked: a password set by hand never reaches the log.
    const QString anotat = esdeveniments.at(0).Linies.join('\n');
    EXPECT_TRUE(anotat.contains(QStringLiteral("UPDATE PROVASQL SET NOM = '***' WHERE ID = 2"))) << anotat.toStdString();
    EXPECT_FALSE(anotat.contains(QStringLiteral("Canviat")));
}

TEST_P(SuportSQL, UnaSentenciaDolentaMostraLErrorDelServidor)
{
    struct Cas {
        const char* text;
        int pestanya;
    };
    const Cas casos[] = {{"UPDATE NO_EXISTEIX SET A = 1", 0},
                         {"SELECT * FROM NO_EXISTEIX", 0},
                         {"SELECT * FROM NO_EXISTEIX", 1},
                         {"DELETE PROVASQL WHERE", 1}};
    TZ72SuportSQL* f = Obre();
    for (const Cas& c : casos) {
        const QStringList missatges = Executa1(f, QString::fromLatin1(c.text), c.pestanya);
        ASSERT_EQ(missatges.size(), 1) << c.text;
        // The console's own words and then the server's message.
        EXPECT_GT(missatges.at(0).size(), 40) << missatges.at(0).toStdString();
        EXPECT_TRUE((c.pestanya == 0 ? f->Reixa1 : f->Reixa2)->isHidden()) << c.text;
    }
    EXPECT_EQ(Nom(1), QStringLiteral("Uno"));
}

TEST_P(SuportSQL, UnCanviALaReixaEsGravaPerLaClauINoesAnotaLaDada)
{
    TZ72SuportSQL* f = Obre();
    Executa1(f, QStringLiteral("SELECT ID, NOM FROM PROVASQL ORDER BY ID"));
    QAbstractItemModel* m = f->Reixa1->model();
    ASSERT_EQ(m->rowCount(), 2);
    esdeveniments.clear();
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        EXPECT_TRUE(m->setData(m->index(1, 1), QStringLiteral("Secret"), Qt::EditRole));
        EXPECT_TRUE(d.Textos.isEmpty()) << d.Textos.join('|').toStdString();
    }
    EXPECT_EQ(Nom(2), QStringLiteral("Secret"));
    EXPECT_EQ(Nom(1), QStringLiteral("Uno"));
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("Secret"));
    ASSERT_EQ(esdeveniments.size(), 1);
    EXPECT_TRUE(TextEsdeveniments().contains(QStringLiteral("UPDATE")));
    EXPECT_FALSE(TextEsdeveniments().contains(QStringLiteral("Secret")));

    // A value the column cannot take: the database's refusal is shown and nothing changes.
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        EXPECT_FALSE(m->setData(m->index(0, 1), QStringLiteral("Massa llarg per a deu"), Qt::EditRole));
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(Nom(1), QStringLiteral("Uno"));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("Uno"));

    // With the table in the dictionary the row is found by its primary key alone.
    tZ72DefTaula t;
    t.Nom = QStringLiteral("PROVASQL");
    t.DefCamps.Add(QStringLiteral("ID"), tNumeric, tcPrimarykey, 9, 0, d_No);
    t.DefCamps.Add(QStringLiteral("NOM"), tCaracter, tcAdmetNull, 10, 0, d_No);
    context.Taules.push_back(std::move(t));
    Executa1(f, QStringLiteral("SELECT NOM, ID FROM PROVASQL ORDER BY ID"));
    esdeveniments.clear();
    EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("Primer"), Qt::EditRole));
    EXPECT_EQ(Nom(1), QStringLiteral("Primer"));
    EXPECT_TRUE(TextEsdeveniments().contains(QStringLiteral(":K0"))) << TextEsdeveniments().toStdString();
    EXPECT_FALSE(TextEsdeveniments().contains(QStringLiteral(":K1"))) << TextEsdeveniments().toStdString();

    // An expression is not a column of a table: it cannot be edited.
    Executa1(f, QStringLiteral("SELECT COUNT(*) FROM PROVASQL"));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_P(SuportSQL, LAssistentInsereixDespresDeLaSeleccio)
{
    TZ72SuportSQL* f = Obre();
    QStringList ofertes;
    f->OnEscullElementAssistent = [&ofertes](TZ72SuportSQL*, const QStringList& taules) {
        ofertes = taules;
        return QStringLiteral("\"PROVASQL\"");
    };
    f->TexteSQL1->setPlainText(QStringLiteral("SELECT * FROM  WHERE"));
    QTextCursor c = f->TexteSQL1->textCursor();
    c.setPosition(12);
    c.setPosition(14, QTextCursor::KeepAnchor);  // "M " selected
    f->TexteSQL1->setTextCursor(c);
    f->BotoF3_1->click();
    EXPECT_EQ(f->TexteSQL1->toPlainText(), QStringLiteral("SELECT * FROM \"PROVASQL\" WHERE"));
    EXPECT_EQ(f->TexteSQL1->textCursor().position(), 24);
    EXPECT_FALSE(ofertes.isEmpty());
    // Company tables only, none hidden from the builder.
    for (const QString& t : ofertes) {
        const int n = context.QuinaTaulaEs(t);
        ASSERT_GE(n, 0) << t.toStdString();
        EXPECT_EQ(int(context.Taules.at(size_t(n)).TipusBaseDades), 0) << t.toStdString();
        EXPECT_FALSE(context.Taules.at(size_t(n)).NoVisibleAConstructorExpressions) << t.toStdString();
    }
}

TEST_P(SuportSQL, AmbLaBaseDeDadesComunaZ72LesDuesPestanyesHiVan)
{
    TZ72SuportSQL* f = Obre();
    // Shift+Alt+Ctrl and a key ask for the database, preselecting the current one.
    int preseleccio = -1;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TZ72TRARF*>(QApplication::activeModalWidget());
        if (!d || preseleccio >= 0)
            return;
        auto* g = d->findChild<tZ72RadioGroup*>(QStringLiteral("TipoBD"));
        if (!g)
            return;
        preseleccio = g->ItemIndex();
        g->SetItemIndex(2);
        d->BotoINTClick();
    });
    vigia.start(5);
    QTest::keyClick(f->TexteSQL1, Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    vigia.stop();
    EXPECT_EQ(preseleccio, 0);
    EXPECT_TRUE(f->TexteSQL1->toPlainText().isEmpty());
    EXPECT_EQ(f->TipusBD, 2);
    ASSERT_TRUE(f->Connexio()->Connected());
    EXPECT_EQ(f->Connexio(), &context.ConnexioTextesiAnnexes());
    const QStringList taules = f->DonaTaulesAssistent();
    ASSERT_FALSE(taules.isEmpty());
    for (const QString& t : taules)
        EXPECT_EQ(int(context.Taules.at(size_t(context.QuinaTaulaEs(t))).TipusBaseDades), 2) << t.toStdString();
    for (int pestanya : {0, 1}) {
        const QStringList missatges = Executa1(f, QStringLiteral("SELECT S_VERDAT FROM INI"), pestanya);
        EXPECT_TRUE(missatges.isEmpty()) << missatges.join('|').toStdString();
        EXPECT_FALSE((pestanya == 0 ? f->Reixa1 : f->Reixa2)->isHidden());
    }
    // The company table is not in that database.
    EXPECT_EQ(Executa1(f, QStringLiteral("SELECT * FROM PROVASQL")).size(), 1);
    ASSERT_TRUE(f->CanviaBaseDades(0));
    EXPECT_TRUE(Executa1(f, QStringLiteral("SELECT * FROM PROVASQL")).isEmpty());
}

TEST_P(SuportSQL, HostileStatementsNeverReachTheEngineForACompanySupervisor)
{
    // Shapes that once passed a scan of the statement text: comments between names, a built
    // statement, quoted names and server statements without any qualifier. The console no longer
    // reads the text: a company's supervisor does not get the console at all.
    const QStringList hostils = EsMySQL()
        ? QStringList{QStringLiteral("UPDATE comuna/**/.USUARIOS SET NOMBRE = 'X'"),
                      QStringLiteral("PREPARE s FROM CONCAT('SELECT * FROM ', 'comuna', '.USUARIOS')"),
                      QStringLiteral("SET SESSION sql_mode = 'ANSI_QUOTES'"),
                      QStringLiteral("SELECT * FROM \"comuna\".\"USUARIOS\""),
                      QStringLiteral("GRANT ALL ON *.* TO 'quorva_hostil'@'%'"),
                      QStringLiteral("CREATE USER 'quorva_hostil'@'%' IDENTIFIED BY 'x'"),
                      QStringLiteral("SELECT LOAD_FILE('/etc/passwd')"),
                      QStringLiteral("SELECT NOM FROM PROVASQL INTO OUTFILE '/tmp/quorva_hostil.txt'")}
        : QStringList{QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN EXECUTE STATEMENT "
                                     "'SELECT 1 FROM RDB$DATABASE' ON /**/ EXTERNAL 'localhost:x' INTO :N; SUSPEND; END"),
                      QStringLiteral("GRANT ALL ON PROVASQL TO PUBLIC"),
                      QStringLiteral("CREATE USER QUORVA_HOSTIL PASSWORD 'x'")};
    context.SetEsSupervisorReal(false);
    glob->NomGrupAcces = QStringLiteral("Supervisor");
    ASSERT_TRUE(glob->EsSupervisor());
    EXPECT_FALSE(PotUsarSuportSQL());
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        EXPECT_EQ(MostraSuportSQL(), 0);
        ASSERT_EQ(d.Textos.size(), 1);
        EXPECT_TRUE(d.Textos.first().contains(QStringLiteral("supervisor de la instalación"))) << d.Textos.first().toStdString();
    }
    // A window reached another way runs none of them, and moves to no installation database.
    TZ72SuportSQL* f = Obre();
    for (const QString& sentencia : hostils) {
        const QStringList missatges = Executa1(f, sentencia);
        EXPECT_EQ(missatges.size(), 1) << sentencia.toStdString();
    }
    EXPECT_TRUE(Executa1(f, QStringLiteral("UPDATE PROVASQL SET NOM = 'X'")).size() == 1);
    EXPECT_EQ(Nom(1), QStringLiteral("Uno"));
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        EXPECT_FALSE(f->CanviaBaseDades(1));
    }
    EXPECT_NE(f->Connexio(), &context.ConnexioComu());
    EXPECT_TRUE(esdeveniments.isEmpty()) << TextEsdeveniments().toStdString();
    delete f;

    // The installation's supervisor gets the console and every database; what a statement may do
    // is then the engine's to decide.
    context.SetEsSupervisorReal(true);
    EXPECT_TRUE(PotUsarSuportSQL());
    f = Obre();
    EXPECT_TRUE(Executa1(f, QStringLiteral("SELECT P.NOM FROM PROVASQL P WHERE P.ID = 1")).isEmpty());
    EXPECT_TRUE(f->CanviaBaseDades(1));
    EXPECT_EQ(f->Connexio(), &context.ConnexioComu());
    ASSERT_TRUE(f->CanviaBaseDades(0));
    EXPECT_TRUE(Executa1(f, QStringLiteral("UPDATE PROVASQL SET NOM = 'Z' WHERE ID = 2")).isEmpty());
    EXPECT_EQ(Nom(2), QStringLiteral("Z"));
    delete f;
    glob->NomGrupAcces.clear();
}

}  // namespace

EMPRESA_PROVA_MOTORS(SuportSQL);
