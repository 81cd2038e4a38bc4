// The maintenance back end on the customers table of a real company, on every engine: moves,
// searches, save, delete, creation, other users' changes, predefined values.
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <memory>

using empresaprova::EmpresaProva;

namespace {

// The customer window's editors, as a window would lay them out.
struct Editors {
    // The list holds pointers to this object's own editors, so an Editors must stay where it was
    // built; a copy's list would still point at the first one's editors.
    Editors()
    {
        codi.setObjectName(QStringLiteral("Codi"));
        codi.SetTipus(tNumeric);
        codi.CampTaula = QStringLiteral("C_NUMERO");
        empresa.setObjectName(QStringLiteral("Empresa"));
        empresa.CampTaula = QStringLiteral("C_EMPRESA");
        venedor.setObjectName(QStringLiteral("Venedor"));
        venedor.SetTipus(tNumeric);
        venedor.CampTaula = QStringLiteral("C_NUM_VEN");
        vacances.setObjectName(QStringLiteral("Vacances"));
        vacances.SetTipus(tData);
        vacances.CampTaula = QStringLiteral("C_FINI_VAC");
        // Codi goes first because the lookup by code takes the code from the head of the list and
        // throws when another editor stands there.
        llista = {&codi, &empresa, &venedor, &vacances};
    }
    tZ72Edit codi, empresa, venedor, vacances;
    tZ72LlistaObjectes llista;
};

// Fixture with four known customers in KDCLI and a back end already open on them. Tests act
// through backEnd and its editors, then read the table with separate queries, so what they check
// is what was stored and not what the editors show.
class MantenimentB : public EmpresaProva {
protected:
    // The separators are fixed first so that typed numbers and their texts don't depend on the
    // machine's settings. TearDown puts them back.
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp ends that function but not this one, so
        // without this test the lines below would run with no company open.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Position of the table in context.Taules, used to create records and to read its
        // definition; a negative value means the table is not there.
        numTaula = context.QuinaTaulaEs(QStringLiteral("KDCLI"));
        ASSERT_GE(numTaula, 0);
        // Tests count records and expect code 1 to be the first and 4 the last, so customers
        // already in the company have to go.
        Executa(QStringLiteral("DELETE FROM KDCLI"));
        CreaVenedorZero();
        // The names serve the tests: by code ALFA comes before ABXC, by name after it, so a move
        // in the wrong order shows. ABXC answers the wildcard search and O'NEIL carries the quote.
        // The first pair stays written out because the element type is deduced from it.
        for (const auto& [codi, nom] : {std::pair{1, "ALFA"}, {2, "ABXC"}, {3, "O'NEIL"}, {4, "ZETA"}}) {
            ASSERT_TRUE(CreaRegistrePerDefecte(numTaula, QString::number(codi)));
            // The name is bound as a parameter, so the quote in O'NEIL needs no doubling here.
            Executa(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = :N WHERE C_NUMERO = :C"),
                    {{QStringLiteral("N"), QString::fromUtf8(nom)}, {QStringLiteral("C"), codi}});
        }
        // The table name has to be set before ObraTaules, and the rows exist by then, so the back
        // end starts with the four customers.
        backEnd.NomTaula = QStringLiteral("KDCLI");
        backEnd.ObraTaules();
    }
    // Googletest calls this even when SetUp failed or skipped, so each step must also work with
    // nothing opened. Both users of the database, the back end and the second connection, let go
    // of it before the base class takes the company down.
    void TearDown() override
    {
        backEnd.TancaTaules();
        altre.reset();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }

    // A second workstation on the same company database.
    dal::Connection& Altre()
    {
        // Opened at the first call and kept for the rest of the test, so tests that need no second
        // user don't pay for a connection. A failed opening is reported with EXPECT, since ASSERT
        // can't be used in a function that returns a value.
        if (!altre) {
            altre = std::make_unique<dal::Connection>();
            altre->Params() = Empresa().Params();
            EXPECT_TRUE(altre->Open()) << altre->LastError().message.toStdString();
        }
        return *altre;
    }

    // Asks the database and not the back end, so it also shows what another connection stored.
    // Callers trim the text before comparing it.
    QVariant NomClient(int codi)
    {
        return Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO = :C"), {{QStringLiteral("C"), codi}});
    }
    // Gives 0 for a deleted or never created code, which is how tests prove that a record is gone
    // or that a failed creation left nothing.
    int NombreClients(int codi)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO = :C"), {{QStringLiteral("C"), codi}}).toInt();
    }
    // Types the code as a user would and looks it up. The result is false when no customer has it,
    // so tests that need the record wrap the call in ASSERT_TRUE.
    bool VesA(Editors& e, int codi)
    {
        e.codi.setText(QString::number(codi));
        return backEnd.Moure(t40MRM_BuscarCodi, e.llista);
    }

    // Stays at -1 until SetUp finds the table.
    int numTaula = -1;
    TZ72MANTRF_B backEnd;
    // Null until a test calls Altre().
    std::unique_ptr<dal::Connection> altre;
};

}  // namespace

// Walks the codes 1, 2, 4, past the end, 3 and 2, then tries a missing code. After each refusal
// the same record must still be on show and serve as the starting point of the next move.
TEST_P(MantenimentB, MouPelsRegistres)
{
    Editors e;
    ASSERT_TRUE(backEnd.Moure(t40MRM_Primer, e.llista));
    EXPECT_EQ(e.codi.text(), QStringLiteral("1"));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ALFA"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_Seguent, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ABXC"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_Ultim, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ZETA"));
    // Past the end: false, and the editors keep the last record.
    EXPECT_FALSE(backEnd.Moure(t40MRM_Seguent, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ZETA"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_Anterior, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("O'NEIL"));
    ASSERT_TRUE(VesA(e, 2));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ABXC"));
    // Code 77 doesn't exist. The name stays that of customer 2 and so does the position, which is
    // why the next move further down lands on 3.
    EXPECT_FALSE(VesA(e, 77));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ABXC"));
    // A record another user adds is seen by the next move.
    ASSERT_TRUE(Altre().ExecSQL(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = 'NUEVO' WHERE C_NUMERO = 3")));
    ASSERT_TRUE(backEnd.Moure(t40MRM_Seguent, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("NUEVO"));
    // Code lookup needs the code editor first in the list.
    EXPECT_THROW(backEnd.Moure(t40MRM_BuscarCodi, {&e.empresa, &e.codi}), Exception);
}

// Follows a search from the text in vBusca to the SQL condition and to the records it leaves, then
// checks that cancelling gives all the customers back.
TEST_P(MantenimentB, BuscaAmbComodinsICometes)
{
    Editors e;
    ASSERT_TRUE(backEnd.Moure(t40MRM_Primer, e.llista));
    PosaLlistaObjEnBlanc(e.llista);
    e.empresa.vBusca = QStringLiteral("ab*c");
    // The text goes to upper case, * becomes % and a closing % is added, so ab*c turns into AB%C%.
    // ABXC fits it; ALFA has no B after its A and doesn't.
    EXPECT_EQ(backEnd.FiltreBusca(e.llista), QStringLiteral("(UPPER(C_EMPRESA) LIKE 'AB%C%')"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_IniciaBuscar, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ABXC"));
    EXPECT_FALSE(backEnd.Moure(t40MRM_Seguent, e.llista));  // moves stay inside the search

    e.empresa.vBusca = QStringLiteral("o'neil");
    // The condition carries the text inside the SQL, so the quote must be doubled; a single one
    // would end the literal after the O.
    EXPECT_EQ(backEnd.FiltreBusca(e.llista), QStringLiteral("(UPPER(C_EMPRESA) LIKE 'O''NEIL%')"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_IniciaBuscar, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("O'NEIL"));
    // Cancelling lifts the condition but keeps the found record on show. The next move then goes
    // from customer 3 to 4, which the search had shut out.
    ASSERT_TRUE(backEnd.Moure(t40MRM_CancelaBuscar, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("O'NEIL"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_Seguent, e.llista));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("ZETA"));

    // A date that is not a date is refused, never searched as today.
    e.empresa.vBusca.clear();
    // Laid out like a date, but February has no day 31, so the value has to be checked as a date
    // and not just by its form.
    e.vacances.vBusca = QStringLiteral("31/02/26");
    EXPECT_THROW(backEnd.Moure(t40MRM_IniciaBuscar, e.llista), tZ72ErrorValorEditor);
    // A sub-account search takes digits only: anything else is refused, never sent as SQL.
    tZ72Edit subcompte;
    subcompte.SetTipus(tSubcompte);
    subcompte.CampTaula = QStringLiteral("C_SUBCTA");
    e.vacances.vBusca.clear();
    subcompte.vBusca = QStringLiteral("1 OR 1=1");
    EXPECT_THROW(backEnd.Moure(t40MRM_IniciaBuscar, {&subcompte}), tZ72ErrorValorEditor);
    // New customers take sub-accounts 4300000n from their numbers: this one has no customer.
    subcompte.vBusca = QStringLiteral("43009999");
    // Eight digits pass the check and go into the condition as a number, without quotes.
    EXPECT_EQ(backEnd.FiltreBusca({&subcompte}), QStringLiteral("(C_SUBCTA=43009999)"));
    EXPECT_FALSE(backEnd.Moure(t40MRM_IniciaBuscar, {&subcompte}));
    // Coming from a search that found nothing, the cancel may have no record to show and answer
    // false; the move to the first one then stands in for it. Either way the count below must be
    // 4, which proves that the condition is gone.
    ASSERT_TRUE(backEnd.Moure(t40MRM_CancelaBuscar, e.llista) || backEnd.Moure(t40MRM_Primer, e.llista));
    EXPECT_EQ(backEnd.Taula->RecordCount(), 4);
}

// Saves one changed field, then tries a value that can't be stored, and looks at the error
// outputs, the stored record and the editors' changed state each time.
TEST_P(MantenimentB, GravaINoEscriuEditorsSenseCanvis)
{
    Editors e;
    ASSERT_TRUE(VesA(e, 1));
    e.empresa.setText(QStringLiteral("ALFA NUEVA"));
    // Both outputs start with wrong values on purpose: a save that succeeds must set them to
    // bdErr_No and to an empty field name, not just leave them alone.
    tZ72BDError tipus = bdErr_Otro;
    QString camp = QStringLiteral("x");
    ASSERT_TRUE(backEnd.Grava(e.llista, tipus, camp)) << backEnd.MissatgeError.toStdString();
    EXPECT_EQ(tipus, bdErr_No);
    EXPECT_TRUE(camp.isEmpty());
    EXPECT_EQ(NomClient(1).toString().trimmed(), QStringLiteral("ALFA NUEVA"));
    // After a save the new text becomes the reference for changes, so the same edit does not count
    // as pending any more.
    EXPECT_TRUE(EditorSenseCanvis(&e.empresa));

    // An invalid date is refused with its field, and the record keeps its value.
    e.vacances.setText(QStringLiteral("31/02/26"));
    EXPECT_FALSE(backEnd.Grava(e.llista, tipus, camp));
    EXPECT_EQ(tipus, bdErr_Otro);
    EXPECT_EQ(camp, QStringLiteral("C_FINI_VAC"));
    EXPECT_FALSE(backEnd.MissatgeError.isEmpty());
    // The field was empty from the start, so null here proves that neither the refused text nor
    // some replacement date was written.
    EXPECT_TRUE(Valor(QStringLiteral("SELECT C_FINI_VAC FROM KDCLI WHERE C_NUMERO = 1")).isNull());
}

// Two users change the same field of customer 2. The save must notice that the stored name is not
// the one it read, refuse, and keep both versions until the user decides.
TEST_P(MantenimentB, CanviatPerUnAltreUsuariNoPerdElQueSHaEscrit)
{
    Editors e;
    ASSERT_TRUE(VesA(e, 2));
    // Has to come after the record was read into the editors and before the save; in another order
    // there would be no conflict.
    ASSERT_TRUE(Altre().ExecSQL(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = 'DEL OTRO' WHERE C_NUMERO = 2")));
    e.empresa.setText(QStringLiteral("MIO"));
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(backEnd.Grava(e.llista, tipus, camp));
    EXPECT_EQ(tipus, bdErr_NingunRegistroActualizado);
    // The conflict is reported with its field, so a window can point at the name the other user
    // changed.
    EXPECT_EQ(camp, QStringLiteral("C_EMPRESA"));
    EXPECT_EQ(e.empresa.text(), QStringLiteral("MIO"));  // the user's edit is kept
    EXPECT_EQ(NomClient(2).toString().trimmed(), QStringLiteral("DEL OTRO"));
    // The user chose to keep his version.
    backEnd.fSobreescriuCanvisAltres = true;
    ASSERT_TRUE(backEnd.Grava(e.llista, tipus, camp)) << backEnd.MissatgeError.toStdString();
    EXPECT_EQ(NomClient(2).toString().trimmed(), QStringLiteral("MIO"));
}

// The record vanishes between reading and saving. The save must fail instead of inserting customer
// 2 again, and the typed name must stay in its editor.
TEST_P(MantenimentB, EsborratPerUnAltreUsuariNoEsTornaACrear)
{
    Editors e;
    ASSERT_TRUE(VesA(e, 2));
    ASSERT_TRUE(Altre().ExecSQL(QStringLiteral("DELETE FROM KDCLI WHERE C_NUMERO = 2")));
    e.empresa.setText(QStringLiteral("MIO"));
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(backEnd.Grava(e.llista, tipus, camp));
    EXPECT_EQ(tipus, bdErr_NingunRegistroActualizado);
    EXPECT_EQ(e.empresa.text(), QStringLiteral("MIO"));
    EXPECT_EQ(NombreClients(2), 0);
    // Saving again never writes into the neighbour the table moved to.
    EXPECT_FALSE(backEnd.Grava(e.llista, tipus, camp));
    EXPECT_EQ(NombreClients(2), 0);
    EXPECT_EQ(NomClient(1).toString().trimmed(), QStringLiteral("ALFA"));
    EXPECT_EQ(NomClient(3).toString().trimmed(), QStringLiteral("O'NEIL"));
}

// Esborra works on the back end's current record and takes no editors, so each delete is followed
// by a move to t40MRM_RegActual to show the neighbour. The codes left are 1, 2, 3, then 1, 3, then
// 3, then none.
TEST_P(MantenimentB, EsborraIMostraElVei)
{
    Editors e;
    ASSERT_TRUE(VesA(e, 4));
    ASSERT_TRUE(backEnd.Esborra());
    EXPECT_EQ(NombreClients(4), 0);
    ASSERT_TRUE(backEnd.Moure(t40MRM_RegActual, e.llista));
    EXPECT_EQ(e.codi.text(), QStringLiteral("3"));  // the last one goes to the one before
    ASSERT_TRUE(VesA(e, 2));
    ASSERT_TRUE(backEnd.Esborra());
    ASSERT_TRUE(backEnd.Moure(t40MRM_RegActual, e.llista));
    EXPECT_EQ(e.codi.text(), QStringLiteral("3"));  // others go to the next one

    // Removed by another user: nothing is deleted and the delete reports it.
    ASSERT_TRUE(VesA(e, 1));
    ASSERT_TRUE(Altre().ExecSQL(QStringLiteral("DELETE FROM KDCLI WHERE C_NUMERO = 1")));
    EXPECT_FALSE(backEnd.Esborra());
    // Customer 3 is next to the vanished 1, so this count proves that the failed delete didn't
    // take the neighbour instead.
    EXPECT_EQ(NombreClients(3), 1);
    ASSERT_TRUE(VesA(e, 3));
    ASSERT_TRUE(backEnd.Esborra());
    EXPECT_EQ(backEnd.Taula->RecordCount(), 0);
    // With the table empty even the move to the first record answers false.
    EXPECT_FALSE(backEnd.Moure(t40MRM_Primer, e.llista));
}

// Tries a creation with a broken reference, corrects it in the same editors, and repeats it to hit
// the duplicate key.
TEST_P(MantenimentB, AltaAmbReferenciaQueNoExisteniBuidaElCamp)
{
    Editors e;
    ASSERT_TRUE(VesA(e, 1));
    PosaLlistaObjEnBlanc(e.llista);
    e.codi.setText(QStringLiteral("10"));
    e.empresa.setText(QStringLiteral("NUEVA"));
    e.venedor.setText(QStringLiteral("99"));  // no seller 99
    tZ72BDError tipus = bdErr_No;
    QString camp;
    // Alta hands back the field before the error type, the other way round from Grava.
    EXPECT_FALSE(backEnd.Alta(e.llista, true, camp, tipus));
    EXPECT_EQ(tipus, bdErr_ClaveForaneaNoExistente);
    // Compared in upper case so that the case in which the field name comes back doesn't matter.
    EXPECT_EQ(camp.toUpper(), QStringLiteral("C_NUM_VEN"));
    EXPECT_EQ(e.venedor.text(), QStringLiteral("99"));  // left for the user to correct
    EXPECT_EQ(NombreClients(10), 0);
    // The failed insert must be cancelled too; a table left in insert state would carry the
    // half-made record into the next operation.
    EXPECT_EQ(backEnd.Taula->State(), dsBrowse);

    e.venedor.clear();
    ASSERT_TRUE(backEnd.Alta(e.llista, true, camp, tipus)) << backEnd.MissatgeError.toStdString();
    EXPECT_EQ(NomClient(10).toString().trimmed(), QStringLiteral("NUEVA"));
    // The same code again: duplicate key.
    EXPECT_FALSE(backEnd.Alta(e.llista, true, camp, tipus));
    EXPECT_EQ(tipus, bdErr_ClaveRepetida);
}

// CreaRegistreAmbCodi treats a broken reference differently from Alta: it creates the record with
// that field null and says which fields it emptied.
TEST_P(MantenimentB, CreaRegistreAmbCodiAnullaLaReferenciaTrencada)
{
    tZ72Opcions valors =
        CalculaValorsPerDefecteiPredefinits(context.Taules.at(size_t(numTaula)), QStringLiteral("20"), &Empresa(), true);
    // The computed defaults are the base, and these two values are set over them. Seller 99
    // doesn't exist, while the name must reach the record untouched.
    valors.fPosaValorOpcio(QStringLiteral("C_EMPRESA"), QStringLiteral("CON VENDEDOR"));
    valors.fPosaValorOpcio(QStringLiteral("C_NUM_VEN"), 99);
    QStringList buidats;
    ASSERT_TRUE(CreaRegistreAmbCodi(numTaula, QStringLiteral("20"), valors, nullptr, &buidats));
    EXPECT_EQ(buidats, QStringList{QStringLiteral("C_NUM_VEN")});
    EXPECT_TRUE(Valor(QStringLiteral("SELECT C_NUM_VEN FROM KDCLI WHERE C_NUMERO = 20")).isNull());
    EXPECT_EQ(NomClient(20).toString().trimmed(), QStringLiteral("CON VENDEDOR"));
    // An existing code answers false at once.
    EXPECT_FALSE(CreaRegistreAmbCodi(numTaula, QStringLiteral("20"), valors));
    // Customer 1 comes from SetUp, so creation with default values refuses an existing code as
    // well.
    EXPECT_FALSE(CreaRegistrePerDefecte(numTaula, QStringLiteral("1")));
}

// A customer's code changes from 1 to a taken one and then to a free one. The callback for the
// attached files must stay silent for the first and run once for the second.
TEST_P(MantenimentB, CanviDeCodiMouAnnexosNomesDespresDeGravar)
{
    Editors e;
    QStringList moviments;
    backEnd.OnMouAnnexos = [&](const QString&, const QString& antic, const QString& nou) {
        // Called once the record exists under its new code.
        moviments << antic + QStringLiteral(">") + nou + QStringLiteral(":") + QString::number(NombreClients(nou.toInt()));
    };
    // The setting is changed with direct SQL, so the context has to refresh its values before the
    // save. The table name goes in with arg because SQL can't bind a name as a parameter.
    Executa(QStringLiteral("UPDATE %1 SET I_IMAGENES = 'S'").arg(context.NomTaulaINI()));
    context.RefrescaValorsTaulaINI();
    ASSERT_TRUE(VesA(e, 1));
    e.codi.setText(QStringLiteral("2"));  // duplicate: the post fails
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(backEnd.Grava(e.llista, tipus, camp));
    EXPECT_EQ(tipus, bdErr_ClaveRepetida);
    EXPECT_TRUE(moviments.isEmpty());
    EXPECT_EQ(e.codi.text(), QStringLiteral("2"));
    // Retries from the same editors. The old code given to the callback must be 1, the stored one,
    // and not the 2 of the failed attempt.
    e.codi.setText(QStringLiteral("30"));
    ASSERT_TRUE(backEnd.Grava(e.llista, tipus, camp)) << backEnd.MissatgeError.toStdString();
    EXPECT_EQ(moviments, QStringList{QStringLiteral("1>30:1")});
    EXPECT_EQ(NombreClients(1), 0);
}

// Stores the current customer's values as the defaults for new ones, looks at the raw document,
// reads it back through the loader and deletes it.
TEST_P(MantenimentB, ValorsPredefinitsEsGravenIEsborren)
{
    Editors e;
    ASSERT_TRUE(VesA(e, 3));
    backEnd.GravaValorsPredefinits();
    const tZ72DefTaula& def = context.Taules.at(size_t(numTaula));
    std::unique_ptr<QBuffer> stream;
    ASSERT_TRUE(LlegeixConfiguracioStream(3, QStringLiteral("VPREDEF_KDCLI"), QString(), nullptr, stream));
    const QByteArray document = stream->data();
    EXPECT_TRUE(document.contains("<VPREDEF_KDCLI>"));
    EXPECT_TRUE(document.contains("<NOMBRE>C_EMPRESA</NOMBRE>"));
    // XML allows an apostrophe in text either as it is or as an entity, so both forms are
    // accepted; the loader below must give back O'NEIL from either.
    EXPECT_TRUE(document.contains("<VALOR>O'NEIL</VALOR>") || document.contains("<VALOR>O&apos;NEIL</VALOR>"));
    EXPECT_FALSE(document.contains("<NOMBRE>C_FINI_VAC</NOMBRE>"));  // empty: left out
    const tZ72Opcions llegits = CarregaConfiguracioValorsPerDefecte(def, QString());
    EXPECT_EQ(llegits.fBuscaValorOpcio(QStringLiteral("C_EMPRESA")).toString(), QStringLiteral("O'NEIL"));
    backEnd.EsborraValorsPredefinits();
    // The same read that succeeded above must now answer false, so the document itself is gone.
    EXPECT_FALSE(LlegeixConfiguracioStream(3, QStringLiteral("VPREDEF_KDCLI"), QString(), nullptr, stream));
}

// Runs the suite once per engine. Googletest pairs instantiations with tests when it registers
// them all, so the tests below this line are included too.
EMPRESA_PROVA_MOTORS(MantenimentB);

// The same load and create as with plain editors, but with a tZ72Preg as the seller's field, which
// the back end must accept in the list and treat as an editor.
TEST_P(MantenimentB, PreguntaDeCampEsCarregaIEsGravaINoEsBuidaSiLaReferenciaFalta)
{
    Editors e;
    tZ72Preg venedor;
    venedor.SetTipus(tZ72PregKDVEN);
    venedor.SetCampTaula(QStringLiteral("C_NUM_VEN"));
    const tZ72LlistaObjectes llista{&e.codi, &e.empresa, &venedor};
    EXPECT_TRUE(CalAfegirALlistaObjectes(&venedor));
    Executa(QStringLiteral("UPDATE KDCLI SET C_NUM_VEN = NULL WHERE C_NUMERO = 1"));
    e.codi.setText(QStringLiteral("1"));
    ASSERT_TRUE(backEnd.Moure(t40MRM_BuscarCodi, llista));
    EXPECT_TRUE(venedor.TextSenseFormat().trimmed().isEmpty());
    // Loading a null seller must not look like something the user typed, or the next save would
    // take it for a change.
    EXPECT_TRUE(EditorSenseCanvis(&venedor));

    // Creating with a seller that does not exist: reported with its field, the prompt keeps it.
    e.codi.setText(QStringLiteral("11"));
    venedor.SetTextSenseFormat(QStringLiteral("98"));
    tZ72BDError tipus = bdErr_No;
    QString camp;
    EXPECT_FALSE(backEnd.Alta(llista, true, camp, tipus));
    EXPECT_EQ(tipus, bdErr_ClaveForaneaNoExistente);
    EXPECT_EQ(camp.toUpper(), QStringLiteral("C_NUM_VEN"));
    EXPECT_EQ(venedor.TextSenseFormat().trimmed(), QStringLiteral("98"));
    EXPECT_EQ(NombreClients(11), 0);
}

// Article 0 is a record that the back end must hide in moves and in searches, so the test makes
// sure that it exists next to A1.
TEST_P(MantenimentB, ArticleZeroNoEsMostraMai)
{
    const int numArticles = context.QuinaTaulaEs(QStringLiteral("KDART"));
    ASSERT_GE(numArticles, 0);
    // The company may already bring article 0; creating it twice would fail on its key.
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO = '0'")).toInt() == 0) {
        ASSERT_TRUE(CreaRegistrePerDefecte(numArticles, QStringLiteral("0")));
    }
    ASSERT_TRUE(CreaRegistrePerDefecte(numArticles, QStringLiteral("A1")));
    TZ72MANTRF_B articles;
    articles.NomTaula = QStringLiteral("KDART");
    articles.ObraTaules();
    tZ72Edit codi, descripcio;
    codi.setObjectName(QStringLiteral("codi"));
    codi.CampTaula = QStringLiteral("A_CODIGO");
    descripcio.CampTaula = QStringLiteral("A_DESCRIP");
    const tZ72LlistaObjectes llista{&codi, &descripcio};
    // Code 0 sorts before A1, so getting A1 as the first record proves that 0 was skipped and not
    // just absent.
    ASSERT_TRUE(articles.Moure(t40MRM_Primer, llista));
    EXPECT_EQ(codi.text(), QStringLiteral("A1"));
    descripcio.vBusca = QStringLiteral("*");
    // The exclusion is joined to the search with AND. The lone * gives the first % and the usual
    // closing one the second.
    EXPECT_EQ(articles.FiltreBusca(llista), QStringLiteral("(A_CODIGO<>'0') AND (UPPER(A_DESCRIP) LIKE '%%')"));
    // The new article has no description: the search finds nothing, and cancelling it says so.
    EXPECT_FALSE(articles.Moure(t40MRM_IniciaBuscar, llista));
    EXPECT_FALSE(articles.Moure(t40MRM_CancelaBuscar, llista));
    ASSERT_TRUE(articles.Moure(t40MRM_Primer, llista));
    EXPECT_EQ(codi.text(), QStringLiteral("A1"));
    // Going back from A1 must not reach article 0 either.
    EXPECT_FALSE(articles.Moure(t40MRM_Anterior, llista));
    // TearDown closes the fixture's back end, not this local one, so it closes its own tables
    // before the company goes away.
    articles.TancaTaules();
}
