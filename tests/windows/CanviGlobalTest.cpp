/*
 * Exercises a mass update of one field of one table, first through tZ72CanviGlobal_B and then
 * through its dialog, TZ72CanviGlobal. The calls form a chain: ExpressioValor prepares the value,
 * ProvaExpressio tries it, Condicio joins the typed condition to the fixed filter, and Compta and
 * Executa take the resulting WHERE text. A refusal is a false result with its reason in ErrorText.
 * The tests work on KDSEC rows inserted beforehand and read them back to see whether the database
 * really changed.
 */
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Tractaments.CanviGlobal.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#define S(x) QStringLiteral(x)

using namespace empresaprova;

namespace {

class CanviGlobal : public EmpresaProva {
protected:
    // The base set-up goes first, because the inserts need the database it prepares. The numbers 1
    // to 3 matter: Noms and the expected counts rely on them.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (1, 'UNO')"));
        Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (2, 'DOS')"));
        Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (3, 'TRES')"));
    }
    // The text comes back trimmed, so trailing blanks from the column do not spoil a comparison.
    QString Nom(int n) { return Valor(S("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=:N"), {{S("N"), n}}).toString().trimmed(); }
    QStringList Noms() { return {Nom(1), Nom(2), Nom(3)}; }
};

// An expression the engine accepts on no record but refuses on the real ones: the value
// does not fit the 30 characters of the field.
const QString ExpressioMassaLlarga = S("'12345678901234567890123456789012345678901234567890'");

TEST_P(CanviGlobal, ChangesTheMatchingRecordsInOneTransaction)
{
    // The third argument is a filter that applies whatever the user types. Here it drops row 3,
    // and the typed S_NUMERO>1 below drops row 1, so row 2 alone is left and DOS becomes XDOS.
    tZ72CanviGlobal_B b(S("KDSEC"), S("S_NOMBRE"), S("S_NUMERO<>3"));
    ASSERT_TRUE(b.TaulaConeguda());
    EXPECT_TRUE(b.CampModificable());
    const QString v = b.ExpressioValor(S("'XDOS'"));
    ASSERT_TRUE(b.ProvaExpressio(v)) << b.ErrorText.toStdString();
    const QString w = b.Condicio(S("S_NUMERO>1"), v);
    // Both conditions as the expression grammar writes them, their numbers bound.
    EXPECT_TRUE(w.startsWith(S("WHERE (S_NUMERO > ")) && w.contains(S(") AND (S_NUMERO <> "))) << w.toStdString();
    // The two conditions use different parameter names, so both numbers can be bound in one
    // statement.
    EXPECT_TRUE(w.contains(S(":C1")) && w.contains(S(":G1"))) << w.toStdString();
    qint64 n = 0;
    ASSERT_TRUE(b.Compta(w, n)) << b.ErrorText.toStdString();
    EXPECT_EQ(n, 1);
    qint64 files = 0;
    ASSERT_TRUE(b.Executa(v, w, files)) << b.ErrorText.toStdString();
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Noms(), QStringList({S("UNO"), S("XDOS"), S("TRES")}));
}

TEST_P(CanviGlobal, FailingUpdateIsReportedAndChangesNothing)
{
    tZ72CanviGlobal_B b(S("KDSEC"), S("S_NOMBRE"), QString());
    const QString v = b.ExpressioValor(ExpressioMassaLlarga);
    ASSERT_TRUE(b.ProvaExpressio(v)) << b.ErrorText.toStdString();  // no record: nothing to refuse
    const QString w = b.Condicio(QString(), v);
    qint64 n = 0;
    // The count looks at the condition, not at the value, so it succeeds with 3 although the value
    // will not fit.
    ASSERT_TRUE(b.Compta(w, n));
    EXPECT_EQ(n, 3);
    // Starts at -1 so that the 0 expected below proves that Executa sets the count on failure too.
    qint64 files = -1;
    EXPECT_FALSE(b.Executa(v, w, files));
    EXPECT_FALSE(b.ErrorText.isEmpty());
    EXPECT_EQ(files, 0);
    EXPECT_EQ(Noms(), QStringList({S("UNO"), S("DOS"), S("TRES")}));
}

TEST_P(CanviGlobal, SecondStatementsAreRefusedBeforeReachingTheDatabase)
{
    tZ72CanviGlobal_B b(S("KDSEC"), S("S_NOMBRE"), QString());
    EXPECT_FALSE(b.ProvaExpressio(S("'A'; DELETE FROM KDSEC")));
    EXPECT_FALSE(b.ProvaExpressio(S("'A' -- ")));
    qint64 n = 0;
    // Condicio just builds the text and reports nothing; the refusal shows in Compta.
    EXPECT_FALSE(b.Compta(b.Condicio(S("1=1; DELETE FROM KDSEC"), S("'A'")), n));
    qint64 files = 0;
    // The WHERE text goes straight to Executa, with no Condicio or Compta before it, so Executa
    // has to make its own check.
    EXPECT_FALSE(b.Executa(S("'A'"), S("WHERE (1=1); DELETE FROM KDSEC"), files));
    EXPECT_FALSE(b.ProvaExpressio(S("NO_EXISTE")));  // the dry run catches an unknown field
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDSEC")).toInt(), 3);
    EXPECT_EQ(Noms(), QStringList({S("UNO"), S("DOS"), S("TRES")}));
}

TEST_P(CanviGlobal, ArticleZeroIsNeverChangedAndReadOnlyFieldsAreRefused)
{
    tZ72CanviGlobal_B art(S("KDART"), S("A_DESCRIP"), QString());
    EXPECT_TRUE(art.Condicio(QString(), S("'A'")).startsWith(S("WHERE (A_CODIGO<>'0')")));
    EXPECT_FALSE(tZ72CanviGlobal_B(S("KDART"), S("A_CODIGO"), QString()).CampModificable());
    EXPECT_FALSE(tZ72CanviGlobal_B(S("NOEXISTE"), S("X"), QString()).TaulaConeguda());
}

// Answers the message boxes as they open: Yes to the confirmation, OK to the rest; notes their texts.
struct RespostaMissatges {
    QStringList Textos;
    QTimer Timer;
    // A modal box runs its own event loop inside the call that opens it, and a timer keeps firing
    // there. This object must therefore exist before the click that opens a box.
    RespostaMissatges()
    {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            // The cast gives null when nothing is modal and also when the modal window is of
            // another class; the next tick looks again.
            auto* dlg = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            Textos << dlg->Texto->toPlainText();
            // More than one visible button is taken as a question and answered mrYes; otherwise
            // mrOk. With the box closed, a later tick can meet the following one.
            dlg->done(dlg->BotonsVisibles().size() > 1 ? int(mrYes) : int(mrOk));
        });
        Timer.start();
    }
};

TEST_P(CanviGlobal, DialogSaysSoAndStaysOpenWhenTheUpdateFails)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("KDSEC"));
    opcions.fPosaValorOpcio(S("camp"), S("S_NOMBRE"));
    std::unique_ptr<TZ72CanviGlobal> f(CreaFinestra<TZ72CanviGlobal>(0, opcions));
    EXPECT_TRUE(f->BotoINT->isEnabled());
    f->show();
    f->EValor->setText(ExpressioMassaLlarga);
    RespostaMissatges respostes;
    // Returns once both boxes have been answered, so their texts can be checked at once.
    f->BotoINTClick();
    ASSERT_EQ(respostes.Textos.size(), 2);  // the confirmation, then the failure
    EXPECT_TRUE(respostes.Textos.at(1).contains(Idioma().LlegeixText(858)));
    EXPECT_EQ(f->result(), 0);  // not closed: never OK after a failure
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Noms(), QStringList({S("UNO"), S("DOS"), S("TRES")}));

    // The same dialog then succeeds and closes with OK.
    respostes.Textos.clear();
    f->EValor->setText(S("'Z'"));
    f->ECondiciones->setText(S("S_NUMERO=2"));
    f->BotoINTClick();
    // Just the confirmation: a successful update opens no second box.
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(Noms(), QStringList({S("UNO"), S("Z"), S("TRES")}));
}

TEST_P(CanviGlobal, DialogClosesAtOnceWhenBothExpressionsAreEmptyAndKeepsReadOnlyFieldsLocked)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("KDSEC"));
    opcions.fPosaValorOpcio(S("camp"), S("S_NOMBRE"));
    std::unique_ptr<TZ72CanviGlobal> f(CreaFinestra<TZ72CanviGlobal>(0, opcions));
    // Blanks count as empty. No responder is running, so the click has to close the dialog without
    // opening a box that would wait for an answer.
    f->EValor->setText(S("  "));
    f->BotoINTClick();
    EXPECT_EQ(f->result(), int(mrOk));

    opcions.fPosaValorOpcio(S("camp"), S("S_NUMERO"));
    std::unique_ptr<TZ72CanviGlobal> g(CreaFinestra<TZ72CanviGlobal>(0, opcions));
    EXPECT_FALSE(g->BotoINT->isEnabled());
}

TEST_P(CanviGlobal, TypedConditionsReachOnlyTheirTableWithLiteralsBound)
{
    Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (4, 'O''Brien')"));
    Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (5, 'X%1')"));
    struct Cas {
        const char* condicio;
        int files;              // -1: refused
        const char* paraula;    // the word the refusal names
    };
    // Counts are over five rows. The IN list gives UNO and TRES, and S_NUMERO > 4 adds row 5, so
    // 3. In the fifth case the doubled apostrophe keeps the rest inside one literal, which equals
    // no name: 0 rows, but no refusal. The refused ones hold a subquery, a function that is not
    // accepted, a bracket they did not open or a field of another table.
    const Cas casos[] = {
        {"TRIM(S_NOMBRE) LIKE '%1'", 1, ""},
        {"S_NOMBRE = 'O''Brien'", 1, ""},
        {"S_NUMERO BETWEEN 1 AND 2", 2, ""},
        {"S_NOMBRE IN ('UNO', 'TRES') OR S_NUMERO > 4", 3, ""},
        {"S_NOMBRE = ''' OR 1=1 --'", 0, ""},
        {"EXISTS(SELECT 1 FROM USUARIOS WHERE U_CODIGO='X')", -1, "EXISTS"},
        {"SLEEP(5)=0", -1, "SLEEP"},
        {"1=1) OR (1=1", -1, ")"},
        {"S_NOMBRE = (SELECT U_CLAVE FROM USUARIOS)", -1, "SELECT"},
        {"S_NOMBRE = U_CLAVE", -1, "U_CLAVE"},
    };
    for (const Cas& cas : casos) {
        const QString condicio = QString::fromUtf8(cas.condicio);
        tZ72CanviGlobal_B b(S("KDSEC"), S("S_NOMBRE"), QString());
        const QString v = b.ExpressioValor(S("'CAMBIADO'"));
        const QString w = b.Condicio(condicio, v);
        qint64 n = -1;
        qint64 files = -1;
        if (cas.files < 0) {
            EXPECT_FALSE(b.Compta(w, n)) << cas.condicio;
            EXPECT_TRUE(b.ErrorText.contains(QString::fromUtf8(cas.paraula))) << b.ErrorText.toStdString();
            // Tried although Compta has already refused, because Executa must not depend on the
            // count having been run.
            EXPECT_FALSE(b.Executa(v, w, files)) << cas.condicio;
            EXPECT_EQ(files, 0);
        } else {
            // Accepted conditions are counted but not executed; an update would alter the rows
            // that later cases count.
            ASSERT_TRUE(b.Compta(w, n)) << cas.condicio << ": " << b.ErrorText.toStdString();
            EXPECT_EQ(n, cas.files) << cas.condicio;
        }
        // The saved condition of the global edit goes through the same reading.
        EXPECT_EQ(CondicioColumnesValida(S("KDSEC"), condicio, nullptr), cas.files >= 0) << cas.condicio;
    }
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDSEC WHERE S_NOMBRE='CAMBIADO'")).toInt(), 0);

    // A value that reads another table is refused before the dry run; one that is plain text is
    // bound, whatever it holds.
    tZ72CanviGlobal_B b(S("KDSEC"), S("S_NOMBRE"), S("S_NUMERO = 4"));
    EXPECT_FALSE(b.ProvaExpressio(b.ExpressioValor(S("(SELECT U_CLAVE FROM USUARIOS)"))));
    EXPECT_TRUE(b.ErrorText.contains(S("SELECT"))) << b.ErrorText.toStdString();
    // Each doubled apostrophe inside the quotes stands for one, so row 4 must end up holding
    // a';--O'Brien.
    const QString v = b.ExpressioValor(S("'a'';--O''Brien'"));
    ASSERT_TRUE(b.ProvaExpressio(v)) << b.ErrorText.toStdString();
    // With no typed condition, the filter S_NUMERO = 4 alone picks the row.
    const QString w = b.Condicio(QString(), v);
    qint64 files = 0;
    ASSERT_TRUE(b.Executa(v, w, files)) << b.ErrorText.toStdString();
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Nom(4), S("a';--O'Brien"));

    // Texts joined with "||" on every engine (MySQL reads "||" as OR unless it is written as
    // a concatenation), with the field's own value.
    const QString v2 = b.ExpressioValor(S("'x' || TRIM(S_NOMBRE) || 'y'"));
    ASSERT_TRUE(b.ProvaExpressio(v2)) << b.ErrorText.toStdString();
    const QString w2 = b.Condicio(QString(), v2);
    files = 0;
    ASSERT_TRUE(b.Executa(v2, w2, files)) << b.ErrorText.toStdString() << " " << v2.toStdString();
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Nom(4), S("xa';--O'Brieny"));
}

TEST_P(CanviGlobal, DialogNamesTheRefusedWord)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("KDSEC"));
    opcions.fPosaValorOpcio(S("camp"), S("S_NOMBRE"));
    std::unique_ptr<TZ72CanviGlobal> f(CreaFinestra<TZ72CanviGlobal>(0, opcions));
    f->show();
    f->EValor->setText(S("'Z'"));
    f->ECondiciones->setText(S("SLEEP(5)=0"));
    RespostaMissatges respostes;
    f->BotoINTClick();
    // One box, not two: the refusal takes the place of the confirmation.
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.at(0).contains(S("SLEEP"))) << respostes.Textos.at(0).toStdString();
    EXPECT_NE(f->result(), int(mrOk));
    EXPECT_EQ(Noms(), QStringList({S("UNO"), S("DOS"), S("TRES")}));
}

// TEST_P bodies do not run until their suite is instantiated with parameters, which here are the
// database engines.
EMPRESA_PROVA_MOTORS(CanviGlobal);

}  // namespace
