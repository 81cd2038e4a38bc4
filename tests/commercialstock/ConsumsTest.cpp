// Consumption documents on every engine: the stored rows (long descriptions, serial numbers,
// numbers that move no stock), numbering, two documents sharing an account and number, closing,
// moving between an account's documents, and the stock the company database keeps for them.
#include "EmpresaProva.h"
#include "KD.Consums.EntradaRapida.h"
#include "KD.Consums.Valors.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

// Goes through a double, which is enough for the short amounts used with it; the test on decimals
// parses its values from text instead. The test on moving between documents hides this name with a
// local alias.
Money M(double v) { return Money::fromDouble(v); }

// Every test starts from the same company: 100 units of HARINA in section 0, a few customers and
// agent 0. The expected stocks below are therefore 100 minus the quantities of the lines that
// count.
class ConsumsBD : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here. Without this the inserts would run with no company prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // The section comes before the article that names it, as agent 0 comes before the
        // customers that name him.
        Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
        // These are the accounts the tests save under. Account 44 is left out on purpose, because
        // the test on missing masters needs a customer that does not exist.
        for (int c : {0, 5, 6, 7, 8, 9})
            Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (:n,'CLIENTE',0)"), {{U("n"), c}});
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('HARINA','HARINA','01A',0,100)"));
        // Decides which lines count for stock: the default line date, 10 March 2026, falls inside
        // the year, while 31 December 2025 falls before it and moves nothing.
        opcions.IniciExercici = QDate(2026, 1, 1);
        opcions.Usuari = U("X");
    }

    // Builds a line that moves stock unless the test changes it. An empty code makes it a text
    // line, and the fields not set here, such as the warehouse and the serial number parts, keep
    // the defaults of the struct.
    tKDLiniaConsum Linia(const char* codi, double quantitat, const char* descripcio = "HARINA")
    {
        tKDLiniaConsum l;
        l.Codi = U(codi);
        l.Descripcio = U(descripcio);
        l.Quantitat = M(quantitat);
        l.Cost = M(1.25);
        l.Data = QDate(2026, 3, 10);
        l.Seccio = U("0");
        return l;
    }
    // The number belongs to the account and two documents may share it; numDoc is the internal
    // number, which the rows carry in L_NUM_DOC and by which documents are read, replaced and
    // deleted.
    tKDDocumentConsum Document(qint64 compte, qint64 numero, qint64 numDoc, QList<tKDLiniaConsum> linies)
    {
        tKDDocumentConsum d;
        d.Compte = compte;
        d.Numero = numero;
        d.NumDoc = numDoc;
        d.Linies = linies;
        return d;
    }
    // Saving over an internal number that already has rows replaces them, unless the options ask
    // for a free number. The assertion only leaves this helper: after a failed save the test is
    // marked as failed but its next lines still run. With serie true the save also takes the
    // serial numbers of the lines out of KDNFA.
    void Grava(const tKDDocumentConsum& d, bool serie = false)
    {
        QString error;
        ASSERT_TRUE(GravaConsum(Empresa(), d, opcions, serie, &error)) << error.toStdString();
    }
    // Reads the stored figure of the article instead of adding up the rows, so it shows whether
    // the saves and deletes kept A_EXISTEN in step with them.
    double Existencies() { return Valor(U("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'")).value<Money>().toDouble(); }
    // Counts rows, not lines: a long description adds a continuation row, so the result can be
    // higher than the number of lines in the document.
    qint64 Files(qint64 numDoc)
    {
        return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}}).toLongLong();
    }

    // Tests change these options between two saves. Each test gets its own fixture object, so a
    // change never reaches another test, but it does last until the end of the same one.
    tKDOpcionsConsum opcions;
};

// Both passes save the same internal number, so the second replaces the rows of the first. The
// stock must give back the old 2 before taking the new 2: 98 + 2 - 2 = 98, not 96.
TEST_P(ConsumsBD, LongDescriptionTakesAContinuationRowAndLoadsWhole)
{
    const char* llarga = "HARINA DE TRIGO INTEGRAL PARA PAN DE MOLDE 1KG";  // 46 characters
    for (bool actiu : {true, false}) {
        SCOPED_TRACE(actiu ? "long descriptions on" : "off");
        opcions.DescripcioLlarga = actiu;
        Grava(Document(5, 1, 1, {Linia("HARINA", 2, llarga), Linia("", 0, "NOTA")}));
        // With the option on there are three rows: HARINA, its continuation and NOTA. With it off
        // the description is cut and only the two lines remain.
        ASSERT_EQ(Files(1), actiu ? 3 : 2);
        if (actiu) {
            // The mark "~" in the user column is what tells a continuation row from a real line.
            // Its quantity is zero, so the article's 2 units are not counted again.
            EXPECT_EQ(Valor(U("SELECT L_USUARIO FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=1 AND L_LINEA=2")).toString().trimmed(), U("~"));
            EXPECT_EQ(Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=1 AND L_LINEA=2")).value<Money>(), Money());
            // The first row holds 30 characters, "HARINA DE TRIGO INTEGRAL PARA " with its final
            // blank, and this one the other 16, "PAN DE MOLDE 1KG".
            EXPECT_EQ(Valor(U("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=1 AND L_LINEA=2")).toString().trimmed(),
                      U(llarga).mid(30));
        }
        const auto d = LlegeixConsum(Empresa(), 1);
        ASSERT_TRUE(d.has_value());
        // The continuation row is folded into the line above it, so two lines come back from three
        // rows.
        ASSERT_EQ(d->Linies.size(), 2);
        // The cut falls right after a blank. With the option on, the joined text must still have
        // that blank between PARA and PAN; with it off, only the first 29 visible characters are
        // left.
        EXPECT_EQ(d->Linies[0].Descripcio, actiu ? U(llarga) : U(llarga).left(30).trimmed());
        EXPECT_EQ(d->Linies[0].Quantitat, M(2));
        EXPECT_EQ(d->Linies[1].Descripcio, U("NOTA"));
        EXPECT_EQ(d->Usuari, U("X"));
        // Saved again the stock counts the line once.
        EXPECT_DOUBLE_EQ(Existencies(), 98);
    }
}

TEST_P(ConsumsBD, StockFollowsOnlyLinesThatMoveIt)
{
    // The expected stock also gives the expected flag further down: 97 means that the row counted,
    // 100 that it did not.
    struct Cas {
        const char* nom;
        qint64 numero;
        QDate data;
        double esperat;
    } casos[] = {
        {"positive number", 1, QDate(2026, 3, 10), 97},
        {"negative number moves nothing", -1, QDate(2026, 3, 10), 100},
        {"dated before the fiscal year", 2, QDate(2025, 12, 31), 100},
    };
    qint64 numDoc = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDLiniaConsum l = Linia("HARINA", 3);
        // The date that is compared with the start of the fiscal year is set on the line; the
        // document built here has none of its own.
        l.Data = c.data;
        Grava(Document(7, c.numero, ++numDoc, {l}));
        EXPECT_DOUBLE_EQ(Existencies(), c.esperat);
        // The flag stored in the row records whether its quantity was taken from the stock.
        EXPECT_EQ(Valor(U("SELECT L_ST_STOCK FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}}).toLongLong(),
                  c.esperat == 100 ? 0 : 1);
        QString error;
        ASSERT_TRUE(EsborraConsum(Empresa(), numDoc, &error)) << error.toStdString();
        // Deleting gives back only what the row took. In the two cases that moved nothing,
        // returning the 3 units regardless would leave 103.
        EXPECT_DOUBLE_EQ(Existencies(), 100);
    }
}

// The engine refusing the delete of the document's second row: the delete is told, in the
// engine's words, and the whole document and its stock stay as they were.
TEST_P(ConsumsBD, ADeleteTheEngineRefusesIsToldAndLeavesTheWholeDocument)
{
    // 100 - 3 - 4 = 93. The two different quantities make it possible to tell which row was lost
    // if the delete is only half undone.
    Grava(Document(5, 1, 1, {Linia("HARINA", 3), Linia("HARINA", 4)}));
    ASSERT_DOUBLE_EQ(Existencies(), 93);
    // Only row 2 is refused, so row 1 may already be gone when the engine complains; both remain
    // only if the delete is undone as a whole.
    RefusaEsborrar(U("KDLIN"), U("OLD.L_LINEA=2"), U("Linea protegida"));
    QString error;
    EXPECT_FALSE(EsborraConsum(Empresa(), 1, &error));
    // Looks for the text inside the message, because an engine may put its own words around it.
    EXPECT_TRUE(error.contains(U("Linea protegida"))) << error.toStdString();
    EXPECT_EQ(Files(1), 2);
    // If row 1 had been deleted and its units returned, the stock would read 96.
    EXPECT_DOUBLE_EQ(Existencies(), 93);
    const auto d = LlegeixConsum(Empresa(), 1);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Linies.size(), 2);
}

// A line of code "0" is a text line: stored without article, as a blank code is, in a company
// without an article "0", and it moves no stock.
TEST_P(ConsumsBD, ALineOfCodeZeroIsStoredWithoutArticle)
{
    // The rule checked here holds for a company without an article "0", so the test first makes
    // sure that this is such a company.
    ASSERT_EQ(Valor(U("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='0'")).toLongLong(), 0);
    // The quantity of 2 is there to show that it is stored and read back but not counted: the
    // stock ends at 100 - 1 = 99, not 97.
    tKDLiniaConsum text = Linia("0", 2, "PORTES");
    Grava(Document(5, 1, 1, {text, Linia("HARINA", 1)}));
    EXPECT_EQ(Files(1), 2);
    // The column must be NULL, not an empty text and not "0".
    EXPECT_TRUE(Valor(U("SELECT L_CODIGO FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=1 AND L_LINEA=1")).isNull());
    EXPECT_EQ(Valor(U("SELECT L_ST_STOCK FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=1 AND L_LINEA=1")).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(Existencies(), 99);
    const auto d = LlegeixConsum(Empresa(), 1);
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->Linies.size(), 2);
    EXPECT_EQ(d->Linies[0].Codi, QString());
    EXPECT_EQ(d->Linies[0].Descripcio, U("PORTES"));
    EXPECT_EQ(d->Linies[0].Quantitat, M(2));
}

// NumerosNouConsum returns two numbers of different scope: the document number follows the highest
// of its own account, the internal number follows the highest of all accounts.
TEST_P(ConsumsBD, NumberingPerAccountAndInternalNumbersOverAll)
{
    qint64 numero = 0, numDoc = 0;
    // The first document ever: 1 and 1, whether the number was typed or given.
    ASSERT_TRUE(NumerosNouConsum(Empresa(), 5, std::nullopt, numero, numDoc));
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(numDoc, 1);
    // A typed number is kept as given. The internal number is still 1 because the call before this
    // one only proposed numbers and stored nothing, so nothing was reserved.
    ASSERT_TRUE(NumerosNouConsum(Empresa(), 5, 40, numero, numDoc));
    EXPECT_EQ(numero, 40);
    EXPECT_EQ(numDoc, 1);

    // Leaves account 5 at number 3 with internal number 7, and account 9 at number -4 with
    // internal number 12, the highest of all.
    Grava(Document(5, 3, 7, {Linia("HARINA", 1)}));
    Grava(Document(9, -4, 12, {Linia("HARINA", 1)}));
    // Account 0's first document: number 1, internal number above every other account's.
    ASSERT_TRUE(NumerosNouConsum(Empresa(), 0, std::nullopt, numero, numDoc));
    // Account 0 is an account like the others, not a wildcard: the 3 of account 5 does not affect
    // its number. Only the internal number looks across accounts, 12 + 1 = 13.
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(numDoc, 13);
    ASSERT_TRUE(NumerosNouConsum(Empresa(), 5, std::nullopt, numero, numDoc));
    EXPECT_EQ(numero, 4);

    // The last number refuses, leaving the numbers as they were.
    Grava(Document(5, 999998, 14, {Linia("", 0, "X")}));
    // A starting value that no successful call would give here, so the checks below can tell
    // untouched numbers from numbers that were reset to 0.
    numero = numDoc = -7;
    EXPECT_FALSE(NumerosNouConsum(Empresa(), 5, std::nullopt, numero, numDoc));
    EXPECT_EQ(numero, -7);
    EXPECT_EQ(numDoc, -7);
}

// Both documents are number 8 of account 5, so only the internal number tells their rows apart. A
// replace or delete that went by account and number would reach the rows of the other one.
TEST_P(ConsumsBD, TwoDocumentsWithOneNumberStayApart)
{
    Grava(Document(5, 8, 1, {Linia("HARINA", 1), Linia("HARINA", 2)}));
    Grava(Document(5, 8, 2, {Linia("HARINA", 10)}));
    EXPECT_DOUBLE_EQ(Existencies(), 87);
    // Two documents match, with internal numbers 1 and 2, and the lower one is returned.
    EXPECT_EQ(BuscaConsum(Empresa(), 5, 8), std::optional<qint64>(1));

    // Replacing the first with one line leaves the second's rows whole.
    Grava(Document(5, 8, 1, {Linia("HARINA", 4)}));
    EXPECT_EQ(Files(1), 1);
    EXPECT_EQ(Files(2), 1);
    EXPECT_DOUBLE_EQ(Existencies(), 86);

    ASSERT_TRUE(EsborraConsum(Empresa(), 1));
    EXPECT_EQ(Files(1), 0);
    // Has to be fatal: the code below reads the first line of the second document by index.
    ASSERT_EQ(Files(2), 1);
    const auto segon = LlegeixConsum(Empresa(), 2);
    ASSERT_TRUE(segon.has_value());
    EXPECT_EQ(segon->Linies[0].Quantitat, M(10));
    // Only the 10 units of the second document are still out: 86 + 4 = 90.
    EXPECT_DOUBLE_EQ(Existencies(), 90);
}

// A serial number is stored in two parts, the first of at most 8 characters: "ABCDEFGH1234"
// becomes "ABCDEFGH" and "1234". A shorter one fits in the first part and comes back padded to 8,
// so "SN123" is read as "SN123" and three blanks.
TEST_P(ConsumsBD, SerialNumbersSplitOverTheLineVariablesAndLeaveTheSerialTable)
{
    struct Cas {
        const char* numero;
        const char* adic1;
        const char* adic2;
        const char* llegit;
    } casos[] = {{"ABCDEFGH1234", "ABCDEFGH", "1234", "ABCDEFGH1234"}, {"SN123", "SN123", "", "SN123   "}};
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('HARINA','ABCDEFGH1234')"));
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('HARINA','SN123')"));
    // A serial number that no line uses; it must still be in the table after the save.
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('HARINA','OTHER')"));
    QList<tKDLiniaConsum> linies;
    for (const Cas& c : casos) {
        tKDLiniaConsum l = Linia("HARINA", 1);
        DivideixNumeroSerie(U(c.numero), l.Adic1, l.Adic2);
        EXPECT_EQ(l.Adic1, U(c.adic1));
        EXPECT_EQ(l.Adic2, U(c.adic2));
        // The list becomes first, first, second, second, which is why the loop after loading reads
        // the lines at i * 2.
        linies << l << l;  // twice: removed once
    }
    Grava(Document(5, 1, 1, linies), true);
    const auto d = LlegeixConsum(Empresa(), 1);
    ASSERT_TRUE(d.has_value());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(UneixNumeroSerie(d->Linies[i * 2].Adic1, d->Linies[i * 2].Adic2), U(casos[i].llegit)) << i;
    // Three were inserted and two were used, so one is left. "SN123" has to be found in the table
    // even though its joined form carries blanks.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDNFA")).toLongLong(), 1);
}

TEST_P(ConsumsBD, CloseReopenAndMoveBetweenAnAccountsDocuments)
{
    Grava(Document(5, 1, 3, {Linia("HARINA", 1)}));
    Grava(Document(5, 2, 6, {Linia("HARINA", 1), Linia("HARINA", 1)}));
    // Internal number 4 lies between 3 and 6, the two documents of account 5. Moving forward from
    // 3 must step over it, since it belongs to account 8.
    Grava(Document(8, 1, 4, {Linia("HARINA", 1)}));
    // Closing goes by internal number and touches that document alone: document 3 of the same
    // account stays open.
    ASSERT_TRUE(TancaConsum(Empresa(), 6, true));
    EXPECT_TRUE(LlegeixConsum(Empresa(), 6)->Tancat);
    EXPECT_FALSE(LlegeixConsum(Empresa(), 3)->Tancat);
    ASSERT_TRUE(TancaConsum(Empresa(), 6, false));
    EXPECT_FALSE(LlegeixConsum(Empresa(), 6)->Tancat);

    using M = tKDMovimentConsum;
    EXPECT_EQ(MouConsum(Empresa(), 5, 0, M::Primer), std::optional<qint64>(3));
    EXPECT_EQ(MouConsum(Empresa(), 5, 0, M::Ultim), std::optional<qint64>(6));
    EXPECT_EQ(MouConsum(Empresa(), 5, 3, M::Seguent), std::optional<qint64>(6));
    EXPECT_EQ(MouConsum(Empresa(), 5, 6, M::Anterior), std::optional<qint64>(3));
    // There is no wrapping round: past the last document the answer is empty, as it is for account
    // 9, a customer that exists but has no documents.
    EXPECT_FALSE(MouConsum(Empresa(), 5, 6, M::Seguent).has_value());
    EXPECT_FALSE(MouConsum(Empresa(), 9, 0, M::Primer).has_value());
    EXPECT_FALSE(LlegeixConsum(Empresa(), 99).has_value());

    // A manufacturing order's description is found by its internal number, not by its L_NUM_ALB.
    Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_NUM_ALB,L_DESCRIP,L_ST_STOCK) "
              "VALUES ('OC','A',12,1,0,77,'PAN DE MOLDE',0)"));
    EXPECT_EQ(DescripcioOrdreFabricacio(Empresa(), 12), U("PAN DE MOLDE"));
    EXPECT_EQ(DescripcioOrdreFabricacio(Empresa(), 77), QString());
}

TEST_P(ConsumsBD, ASaveThatFailsChangesNothingAndHostileTextIsOnlyAValue)
{
    // A description that tries to end the statement is stored as it is.
    const char* hostil = "A');DELETE FROM KDLIN;--";
    // The text has fewer than 30 characters, so it fits in one row and no cut can alter the
    // comparison.
    Grava(Document(5, 1, 1, {Linia("HARINA", 2, hostil)}));
    // Using value(0) gives an empty line if nothing was loaded, so the check fails cleanly instead
    // of reading past the end of the list.
    EXPECT_EQ(LlegeixConsum(Empresa(), 1)->Linies.value(0).Descripcio, U(hostil));
    // An unknown article fails the second line: the document stays as stored.
    tKDLiniaConsum dolenta = Linia("NOEXISTE", 5);
    QString error;
    // The first line is valid by itself, so a save that stopped half-way would show a quantity of
    // 9 and a stock of 91. The stored 2 and the 98 must remain instead.
    EXPECT_FALSE(GravaConsum(Empresa(), Document(5, 1, 1, {Linia("HARINA", 9), dolenta}), opcions, false, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(Files(1), 1);
    EXPECT_EQ(LlegeixConsum(Empresa(), 1)->Linies[0].Quantitat, M(2));
    EXPECT_DOUBLE_EQ(Existencies(), 98);
}

TEST_P(ConsumsBD, SavingClearsOnlyThisDocumentsPendingStock)
{
    // Pending movements of this document, of another document and of another user.
    for (auto [numDoc, usuari] : {std::pair{1, "X"}, {2, "X"}, {1, "Y"}})
        Executa(U("INSERT INTO KDMOV (O_CANAL,O_SERIE,O_NUM_DOC,O_USUARIO,O_CODIGO,O_FECH_DOC,O_ALMACEN_E,O_ALMACEN_S,"
                  "O_PARTIDA,O_ST_STOCK,O_CANTIDAD,O_CAJAS) VALUES ('C4','A',:n,:u,'HARINA',:f,0,0,'',1,1,0)"),
                {{U("n"), numDoc}, {U("u"), U(usuari)}, {U("f"), QDate(2026, 3, 10)}});
    // The save removes the rows of KDMOV that match both its internal number and the user in the
    // options, "X". Leaving out either condition would also remove one of the two rows that must
    // stay.
    Grava(Document(5, 1, 1, {Linia("HARINA", 2)}));
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C4' AND O_NUM_DOC=1 AND O_USUARIO='X'")).toLongLong(), 0);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C4' AND O_NUM_DOC=2")).toLongLong(), 1);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='C4' AND O_USUARIO='Y'")).toLongLong(), 1);
}

TEST_P(ConsumsBD, ANewDocumentNeverReplacesRowsThatTookItsNumber)
{
    Grava(Document(6, 1, 3, {Linia("HARINA", 4)}));
    // With this option a save refuses an internal number that already has rows, where it would
    // otherwise replace them. Proposing a number reserves nothing, so another document can take it
    // before the save.
    opcions.NomesNumeroLliure = true;
    QString error;
    bool ocupat = false;
    EXPECT_FALSE(GravaConsum(Empresa(), Document(5, 1, 3, {Linia("HARINA", 1)}), opcions, false, &error, &ocupat));
    // The flag tells this refusal apart from other failures, so a caller can know that the number
    // was the problem.
    EXPECT_TRUE(ocupat);
    ASSERT_EQ(Files(3), 1);
    EXPECT_EQ(LlegeixConsum(Empresa(), 3)->Compte, 6);
    EXPECT_DOUBLE_EQ(Existencies(), 96);
    // A free number saves.
    ASSERT_TRUE(GravaConsum(Empresa(), Document(5, 1, 4, {Linia("HARINA", 1)}), opcions, false, &error, &ocupat));
    // The flag was left true by the refused save, so this also checks that a successful one sets
    // it back to false.
    EXPECT_FALSE(ocupat);
    EXPECT_DOUBLE_EQ(Existencies(), 95);
}

TEST_P(ConsumsBD, LineExtraFieldsAreWrittenInTheSavesOwnTransaction)
{
    // The order matters: the company is chosen first, then its settings are read, and then the
    // extra field definitions are loaded for its tables.
    context.EstableixEmpresaActual(U("2026"), U("0001"));
    context.RefrescaValorsTaulaINI();
    CarregaCampsExtraTaules(context);
    const int n = context.QuinaTaulaEs(U("KDLIN"));
    // Has to be fatal, because the value is used as an index into the table list just below.
    ASSERT_GE(n, 0);
    const QByteArray layout =
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
        "<defcampo><nombre>LOTEX</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>Datos</nombre><editor><x>120</x><y>10</y><campo>LOTEX</campo></editor>"
        "</hoja></c_extra>";
    // After the import KDLIN has a LOTEX column. The statements that name it, here and in the
    // lambda below, can only run from this point on.
    const tZ72ResultatCampsExtra r = ImportaCampsExtra(*context.Taules[size_t(n)].cExtraControls, layout, &context);
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    // Makes the save carry the extra field values over to the rows it writes. The options hold
    // only a pointer, so the context must live as long as they are used.
    opcions.CampsExtra = &context;
    const auto lotex = [&](const char* valor) {
        return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=1 AND LOTEX=:v"), {{U("v"), U(valor)}})
            .toLongLong();
    };

    Grava(Document(5, 1, 1, {Linia("HARINA", 2), Linia("HARINA", 1)}));
    Executa(U("UPDATE KDLIN SET LOTEX='AB-12' WHERE L_CANAL='C4' AND L_NUM_DOC=1"));
    // Written again with a line more: every row keeps the value, the new one too.
    Grava(Document(5, 1, 1, {Linia("HARINA", 2), Linia("HARINA", 1), Linia("HARINA", 3)}));
    // The save writes the rows again, so the values set by the update above survive only if they
    // are carried over. Two rows had the value and three have it afterwards; the stock is 100 - 2
    // - 1 - 3 = 94.
    EXPECT_EQ(lotex("AB-12"), 3);
    EXPECT_DOUBLE_EQ(Existencies(), 94);

    // A failure while the values are written leaves the rows, their values and the stock as they were.
    opcions.OnAbansCampsExtra = [] { throw Exception(U("fallo provocado")); };
    QString error;
    // The exception must not leave GravaConsum: it comes out as false, with its text in the error.
    // Without a full undo there would be 1 row and a stock of 91, instead of 3 rows and 94.
    EXPECT_FALSE(GravaConsum(Empresa(), Document(5, 1, 1, {Linia("HARINA", 9)}), opcions, false, &error));
    EXPECT_TRUE(error.contains(U("fallo provocado"))) << error.toStdString();
    EXPECT_EQ(Files(1), 3);
    EXPECT_EQ(lotex("AB-12"), 3);
    EXPECT_DOUBLE_EQ(Existencies(), 94);
    // The hook would make every later save fail, so it is removed before saving again.
    opcions.OnAbansCampsExtra = nullptr;
    Grava(Document(5, 1, 1, {Linia("HARINA", 9)}));
    EXPECT_EQ(lotex("AB-12"), 1);
    EXPECT_DOUBLE_EQ(Existencies(), 91);
}

// With several warehouses, the one in the header wins over those of the lines; without one in the
// header each line keeps its own. With a single warehouse both are ignored and the rows get 0.
TEST_P(ConsumsBD, TheHeadersWarehouseGoesToEveryLine)
{
    struct Cas {
        const char* nom;
        bool multi;
        std::optional<int> capcalera;
        int primera, segona;  // L_ALMACEN_S of the two rows
    };
    qint64 numDoc = 0;
    for (const Cas& c : std::initializer_list<Cas>{{"header warehouse", true, 3, 3, 3},
                                                    {"each line its own", true, std::nullopt, 0, 5},
                                                    {"one warehouse", false, 3, 0, 0}}) {
        SCOPED_TRACE(c.nom);
        opcions.MultiMagatzem = c.multi;
        tKDLiniaConsum a = Linia("HARINA", 1), b = Linia("HARINA", 2);
        // Only the second line names a warehouse. The first keeps the default, which is stored as
        // 0 in the second case.
        b.Magatzem = 5;
        ++numDoc;
        tKDDocumentConsum d = Document(5, numDoc, numDoc, {a, b});
        d.Magatzem = c.capcalera;
        Grava(d);
        const auto magatzem = [&](int linia) {
            return Valor(U("SELECT L_ALMACEN_S FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n AND L_LINEA=:l"),
                         {{U("n"), numDoc}, {U("l"), linia}})
                .toInt();
        };
        EXPECT_EQ(magatzem(1), c.primera);
        EXPECT_EQ(magatzem(2), c.segona);
    }
    // The warehouse's own stock follows the rows.
    EXPECT_EQ(consum::Diners(Valor(U("SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='HARINA' AND Y_ALMACEN=3"))),
              Money::fromInteger(-3));
}

TEST_P(ConsumsBD, MissingMastersAreCreatedOnlyWhenTheUserAgrees)
{
    // The code NUEVO comes twice, here with section 7 and again in the third line with section 0.
    // The article is created once and takes section 7, from its first line.
    tKDLiniaConsum nou = Linia("NUEVO", 2, "ARTICULO NUEVO");
    nou.Seccio = U("7");
    tKDDocumentConsum d = Document(44, 1, 1, {Linia("HARINA", 3), nou, Linia("NUEVO", 1, "OTRA VEZ")});
    d.Venedor = 3;
    const auto hiEs = [&](const char* sql) { return Valor(U(sql)).toLongLong(); };
    // Adds up the four masters and the rows of the document. Counts are never negative, so a total
    // of 0 proves that none of the five was written.
    const auto res = [&] {
        return hiEs("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='NUEVO'") + hiEs("SELECT COUNT(*) FROM KDSEC WHERE S_NUMERO=7") +
               hiEs("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=44") + hiEs("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=3") +
               Files(1);
    };
    QString error;
    // Nobody to ask, or a refusal: nothing written, the masters named.
    EXPECT_FALSE(GravaConsum(Empresa(), d, opcions, false, &error));
    EXPECT_TRUE(error.contains(U("Artículo NUEVO"))) << error.toStdString();
    QStringList preguntats;
    opcions.OnConfirmaMestres = [&](const QStringList& falten) {
        preguntats = falten;
        return false;
    };
    EXPECT_FALSE(GravaConsum(Empresa(), d, opcions, false, &error));
    // Each missing master is named once, although NUEVO is on two lines, and the existing HARINA
    // and section 0 are not named. The agent comes before the customer that refers to him, and the
    // section before the article in it.
    EXPECT_EQ(preguntats, (QStringList{U("Agente 3"), U("Cliente 44"), U("Sección 7"), U("Artículo NUEVO")}));
    EXPECT_EQ(res(), 0);
    EXPECT_DOUBLE_EQ(Existencies(), 100);

    // Agreed: created once each, the existing ones left as they are, the document saved.
    opcions.OnConfirmaMestres = [](const QStringList&) { return true; };
    ASSERT_TRUE(GravaConsum(Empresa(), d, opcions, false, &error)) << error.toStdString();
    EXPECT_EQ(Files(1), 3);
    EXPECT_EQ(hiEs("SELECT A_SECCION FROM KDART WHERE A_CODIGO='NUEVO'"), 7);
    // The customer that is created takes the agent of the document.
    EXPECT_EQ(hiEs("SELECT C_NUM_VEN FROM KDCLI WHERE C_NUMERO=44"), 3);
    EXPECT_EQ(hiEs("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=3"), 1);
    EXPECT_EQ(Valor(U("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='HARINA'")).toString().trimmed(), U("HARINA"));
    EXPECT_DOUBLE_EQ(Existencies(), 97);
    // Saved again nothing is missing and nobody is asked.
    preguntats.clear();
    opcions.OnConfirmaMestres = [&](const QStringList& falten) {
        preguntats = falten;
        return true;
    };
    ASSERT_TRUE(GravaConsum(Empresa(), d, opcions, false, &error)) << error.toStdString();
    EXPECT_TRUE(preguntats.isEmpty());
}

TEST_P(ConsumsBD, CostsAndQuantitiesKeepTheirDecimals)
{
    // Every kind of value the engines return for an amount: decimals kept, null is 0.
    struct Cas {
        // Amounts are counted in ten-thousandths, so 1.2345 is 12345 units and the integer 7 is
        // 70000.
        const char* nom;
        QVariant valor;
        qint64 unitats;
    };
    for (const Cas& c : std::initializer_list<Cas>{{"fixed point", QVariant::fromValue(Money::fromUnits(12345)), 12345},
                                                    {"double", QVariant(1.2345), 12345},
                                                    {"negative double", QVariant(-0.5), -5000},
                                                    {"integer", QVariant(qint64(7)), 70000},
                                                    {"text", QVariant(U("2.5")), 25000},
                                                    {"null", QVariant(), 0}}) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(consum::Diners(c.valor).units(), c.unitats);
    }
    // A cost of four decimals and a quantity of three go to the rows and back whole.
    tKDLiniaConsum l = Linia("HARINA", 0);
    // Parsed from text with a decimal point, so no double takes part and the comparison after
    // loading is exact.
    l.Quantitat = TextAMonedaAmbPunt(U("2.125"));
    l.Cost = TextAMonedaAmbPunt(U("1.2345"));
    Grava(Document(5, 1, 1, {l}));
    const auto d = LlegeixConsum(Empresa(), 1);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Linies.value(0).Cost, TextAMonedaAmbPunt(U("1.2345")));
    EXPECT_EQ(d->Linies.value(0).Quantitat, TextAMonedaAmbPunt(U("2.125")));
    // The quick entry proposes the article's average cost with its decimals.
    Executa(U("UPDATE KDART SET A_P_C_PROM=3.4567 WHERE A_CODIGO='HARINA'"));
    const auto a = LlegeixArticleRapida(Empresa(), U("HARINA"));
    ASSERT_TRUE(a.has_value());
    // A cost rounded to cents would come back as 3.46.
    EXPECT_EQ(a->CostMig, TextAMonedaAmbPunt(U("3.4567")));
}

}  // namespace

// Tests written with TEST_P run only through an instantiation; this one repeats the whole suite
// for the engines.
EMPRESA_PROVA_MOTORS(ConsumsBD);
