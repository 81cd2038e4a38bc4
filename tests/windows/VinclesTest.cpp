// Binding of editors to table fields: load, reference values, store, activation, clearing.
// A small SQLite table stands for the record; every case runs through a real tZ72Taula.
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Vincles.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The three Edit kinds all create a tZ72Edit; they differ only in object name or echo mode, which
// is enough to change how the value is bound.
enum class Editor { Edit, EditCodi, EditClau, Check, Radio, Combo, Memo, Descripcio };

// One case of the binding matrix: an editor of a class on a field of a kind, with or without
// NULL allowed; the value stored, what the editor shows, what the user types, what is stored.
struct Cas {
    // Printed with a failing check, so the case can be told from the others in the same loop.
    const char* nom;
    Editor editor;
    tZ72TipusDada tipus;
    // Goes only into the dictionary entry. The SQL column is created without NOT NULL, so refusing
    // a NULL is up to the binding and not to the database.
    bool admetNull;
    const char* tipusSQL;
    QVariant guardat;      // value in the table (null QVariant: NULL)
    // For a radio group or a combo this is the item number as text, for a check box S or N.
    QString mostrat;       // text (or stored value of the selection) the editor shows
    // Uses the same form as mostrat: "2" in a radio group chooses the third item.
    QString entrat;        // what the user types / selects (stored value for lists)
    QVariant esperat;      // what the table holds after saving (null QVariant: NULL)
};

// Holds one connection, one dictionary entry and one open table, which PreparaTaula rebuilds for
// the value that a test needs.
class Vincles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the comma for decimals and the dot for thousands, so that "12,50" is read alike on
        // every machine. The setting outlives the fixture, hence the reset in TearDown.
        SetLocalSeparators(u',', u'.');
        connexio.Params() = QStringList{QStringLiteral("DriverID=SQLite")};
        ASSERT_TRUE(connexio.Open());
    }
    void TearDown() override { ResetLocalSeparators(); }

    // Table T (ID, VAL) with one row holding parValor, and its dictionary entry.
    void PreparaTaula(const char* parTipusSQL, tZ72TipusDada parTipus, bool parAdmetNull, const QVariant& parValor)
    {
        // The matrix prepares a table for each of its cases on the same connection, so the
        // previous one has to go first.
        connexio.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS T"));
        ASSERT_TRUE(connexio.ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, VAL %1)")
                                         .arg(QLatin1String(parTipusSQL))));
        // The value is bound as a parameter, which keeps its type and lets a null QVariant arrive
        // as NULL.
        ASSERT_TRUE(connexio.ExecSQL(QStringLiteral("INSERT INTO T (ID, VAL) VALUES (1, :V)"), {{QStringLiteral("V"), parValor}}));
        // Starts from an empty definition; otherwise the fields of the previous case would still
        // be in it.
        def = tZ72DefTaula();
        def.Nom = QStringLiteral("T");
        def.DefCamps.Add(QStringLiteral("ID"), tNumeric, tcPrimarykey, 9, 0, d_Total);
        def.DefCamps.Add(QStringLiteral("VAL"), parTipus, parAdmetNull ? tcAdmetNull : tcNormal, 12,
                         parTipus == tMoneda ? 2 : 0, d_Total);
        // The table is given the address of def, and the binding functions receive the same
        // address, so a rule or field that a test adds to def later is taken into account.
        taula = std::make_unique<tZ72Taula>(connexio, &def);
        taula->Open();
    }

    // Asks the database through a query of its own, so the answer is what was really saved and not
    // what is still in the record buffer of taula.
    QVariant ValorGuardat()
    {
        dal::Query q(connexio, QStringLiteral("SELECT VAL FROM T WHERE ID = 1"));
        EXPECT_TRUE(q.Open());
        return q.Value(0);
    }

    // The order of these members matters: they are destroyed from last to first, so the table goes
    // before the definition and the connection it was built on.
    dal::Connection connexio;
    tZ72DefTaula def;
    std::unique_ptr<tZ72Taula> taula;
};

// The caller owns the editor, which has no parent. Only the edits use the field type; the other
// classes are bound to VAL whatever the type is.
std::unique_ptr<QObject> CreaEditor(Editor parEditor, tZ72TipusDada parTipus)
{
    switch (parEditor) {
    case Editor::Edit:
    case Editor::EditCodi:
    case Editor::EditClau: {
        auto e = std::make_unique<tZ72Edit>();
        // Type and decimals are set before any value is loaded, and the 2 agrees with the decimals
        // that PreparaTaula gives to money.
        e->SetTipus(parTipus);
        if (parTipus == tMoneda)
            e->LongitudDecimals = 2;
        e->CampTaula = QStringLiteral("VAL");
        // The object name alone makes this the code editor. Another test uses "codi" in small
        // letters, so the case of the name makes no difference.
        if (parEditor == Editor::EditCodi)
            e->setObjectName(QStringLiteral("Codi"));
        // The password echo is the only difference from a plain edit, so it is what makes the
        // binding transform the value on its way in and out.
        if (parEditor == Editor::EditClau)
            e->setEchoMode(QLineEdit::Password);
        return e;
    }
    case Editor::Check: {
        auto c = std::make_unique<tZ72CheckBox>();
        c->CampTaula = QStringLiteral("VAL");
        return c;
    }
    case Editor::Radio: {
        auto r = std::make_unique<tZ72RadioGroup>();
        r->SetItems({QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")});
        r->SetItemsFitxer({QStringLiteral("A"), QStringLiteral("B")});  // fewer values than items
        r->CampTaula = QStringLiteral("VAL");
        return r;
    }
    case Editor::Combo: {
        auto c = std::make_unique<tZ72ComboBox>();
        c->SetItems({QStringLiteral("Uno"), QStringLiteral("Dos")});
        c->SetItemsFitxer({QStringLiteral("X"), QStringLiteral("Y")});
        c->CampTaula = QStringLiteral("VAL");
        return c;
    }
    case Editor::Memo: {
        auto m = std::make_unique<tZ72Memo>();
        m->SetCampTaula(QStringLiteral("VAL"));
        return m;
    }
    case Editor::Descripcio: {
        auto d = std::make_unique<tZ72Descripcio>();
        d->CampTaula = QStringLiteral("VAL");
        return d;
    }
    }
    // Each listed kind has returned by now; this answers only a value outside the enumeration.
    return nullptr;
}

// What an editor shows: its text, or the stored value of its state for check boxes and lists.
QString Mostrat(QObject* o)
{
    // Tries the known classes in turn. A cast that does not fit gives null and the next is tried,
    // so an unknown object ends with an empty text.
    if (auto* e = qobject_cast<tZ72Edit*>(o))
        return e->text();
    if (auto* c = qobject_cast<tZ72CheckBox*>(o))
        return c->Checked() ? QStringLiteral("S") : QStringLiteral("N");
    // For lists this is the position of the item, not the stored value: "B" in the radio group
    // above reads as "1".
    if (auto* r = qobject_cast<tZ72RadioGroup*>(o))
        return QString::number(r->ItemIndex());
    if (auto* c = qobject_cast<tZ72ComboBox*>(o))
        return QString::number(c->currentIndex());
    if (auto* m = qobject_cast<tZ72Memo*>(o))
        return m->toPlainText();
    if (auto* d = qobject_cast<tZ72Descripcio*>(o))
        return d->Caption();
    return QString();
}

// Changes the editor through its setters, without key events. A check box is ticked only by "S",
// and lists take an item number. A description has no branch, so it is left as it is.
void Entra(QObject* o, const QString& valor)
{
    if (auto* e = qobject_cast<tZ72Edit*>(o))
        e->setText(valor);
    else if (auto* c = qobject_cast<tZ72CheckBox*>(o))
        c->SetChecked(valor == QLatin1String("S"));
    else if (auto* r = qobject_cast<tZ72RadioGroup*>(o))
        r->SetItemIndex(valor.toInt());
    else if (auto* c = qobject_cast<tZ72ComboBox*>(o))
        c->setCurrentIndex(valor.toInt());
    else if (auto* m = qobject_cast<tZ72Memo*>(o))
        m->setPlainText(valor);
}

// Both sides of a comparison go through the same conversion, so a value that the database returns
// in another QVariant type still compares equal to the expected one.
QString TextValor(const QVariant& v)
{
    return TextDeValorCamp(v);
}

}  // namespace

TEST_F(Vincles, MatriuEditorsPerTipusDeCamp)
{
    // A QVariant without a value: it is stored as NULL, and as an expected result it selects the
    // check for NULL.
    const QVariant nul;
    // Money counts in ten-thousandths, so 12,50 is fromUnits(125000). In the lists the stored
    // value and the item number are different things: "B" shows as item 1 and choosing item 0
    // stores "A", while "Z" is no known value and shows as -1. An emptied editor stores NULL where
    // the field admits it.
    const Cas casos[] = {
        // Money on a NOT NULL field: 0 shows empty; typed amount stored exactly.
        {"moneda_no_nul_zero", Editor::Edit, tMoneda, false, "NUMERIC(15,2)", QVariant::fromValue(Money()), "", "12,50",
         QVariant::fromValue(Money::fromUnits(125000))},
        // The same on a field that admits NULL: 0 shows "0"; emptied, it stores NULL.
        {"moneda_nul_zero", Editor::Edit, tMoneda, true, "NUMERIC(15,2)", QVariant::fromValue(Money()), "0,00", "", nul},
        {"moneda_nul_nul", Editor::Edit, tMoneda, true, "NUMERIC(15,2)", nul, "", "3", QVariant::fromValue(Money::fromInteger(3))},
        // The code editor shows the zero of a numeric key.
        {"codi_zero", Editor::EditCodi, tNumeric, false, "INTEGER", QVariant(0), "0", "7", QVariant(7)},
        {"numeric_no_nul", Editor::Edit, tNumeric, false, "INTEGER", QVariant(42), "42", "43", QVariant(43)},
        // Times stored as hhmm show as hh:mm and go back without the colon.
        {"hora", Editor::Edit, tHora, false, "CHAR(4)", QStringLiteral("0930"), "09:30", "10:45", QStringLiteral("1045")},
        {"text", Editor::Edit, tCaracter, false, "VARCHAR(20)", QStringLiteral("Hola"), "Hola", "Adios", QStringLiteral("Adios")},
        {"text_nul_buit", Editor::Edit, tCaracter, true, "VARCHAR(20)", QStringLiteral("Hola"), "Hola", "", nul},
        // A password is kept transformed and shown in clear only inside the (masked) edit.
        {"clau", Editor::EditClau, tCaracter, false, "VARCHAR(20)", TransformaClau(QStringLiteral("secreto")), "secreto",
         "nueva", TransformaClau(QStringLiteral("nueva"))},
        {"data_nul", Editor::Edit, tData, true, "DATE", QDate(2026, 3, 15), "15/03/26", "", nul},
        {"data", Editor::Edit, tData, false, "DATE", QDate(2026, 3, 15), "15/03/26", "01/04/26", QDate(2026, 4, 1)},
        {"check", Editor::Check, tCaracter, false, "CHAR(1)", QStringLiteral("S"), "S", "N", QStringLiteral("N")},
        {"radio", Editor::Radio, tCaracter, false, "CHAR(1)", QStringLiteral("B"), "1", "0", QStringLiteral("A")},
        // An item past the end of the stored values stores an empty text.
        {"radio_fora", Editor::Radio, tCaracter, false, "CHAR(1)", QStringLiteral("A"), "0", "2", QString()},
        {"radio_desconegut", Editor::Radio, tCaracter, false, "CHAR(1)", QStringLiteral("Z"), "-1", "1", QStringLiteral("B")},
        {"combo", Editor::Combo, tCaracter, false, "CHAR(1)", QStringLiteral("Y"), "1", "0", QStringLiteral("X")},
        {"memo", Editor::Memo, tMemorandum, false, "TEXT", QStringLiteral("linea1\nlinea2"), "linea1\nlinea2", "otra",
         QStringLiteral("otra")},
        // A description only shows.
        {"descripcio", Editor::Descripcio, tCaracter, false, "VARCHAR(20)", QStringLiteral("Nombre"), "Nombre", "",
         QStringLiteral("Nombre")},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        PreparaTaula(cas.tipusSQL, cas.tipus, cas.admetNull, cas.guardat);
        std::unique_ptr<QObject> editor = CreaEditor(cas.editor, cas.tipus);
        // The list holds plain pointers; the editor stays owned by the unique_ptr and lives until
        // the end of the round.
        const tZ72LlistaObjectes llista{editor.get()};
        CarregaEditorsDeCamps(llista, *taula, &def);
        // Comes after the load, with true for a user who may write. Once both have run the editor
        // must count as unchanged, which the store step relies on.
        ActualitzaEditorsDeCamps(llista, *taula, &def, true);
        EXPECT_EQ(Mostrat(editor.get()), cas.mostrat);
        EXPECT_TRUE(EditorSenseCanvis(editor.get()));

        // Unchanged: nothing is written (a marker put in the buffer stays).
        taula->Edit();
        // NULL serves as the marker. With false as last argument the store skips an unchanged
        // editor, so the NULL is still there afterwards; a write would have put the shown value
        // back.
        taula->SetFieldByName(QStringLiteral("VAL"), QVariant());
        GravaEditorsACamps(llista, *taula, &def, false);
        EXPECT_TRUE(taula->FieldByName(QStringLiteral("VAL")).isNull() || cas.editor == Editor::Descripcio);
        // Throws the marker away, so the second half starts again from the saved record.
        taula->Cancel();

        // Changed: the new value is stored.
        if (cas.editor != Editor::Descripcio)
            Entra(editor.get(), cas.entrat);
        taula->Edit();
        GravaEditorsACamps(llista, *taula, &def, false);
        // Until this call the new value is only in the record buffer, where the query of
        // ValorGuardat would not see it.
        taula->Post();
        // NULL is tested by itself, because a comparison of texts is no sure way to tell it from
        // an empty text.
        if (cas.esperat.isNull())
            EXPECT_TRUE(ValorGuardat().isNull()) << TextValor(ValorGuardat()).toStdString();
        else
            EXPECT_EQ(TextValor(ValorGuardat()), TextValor(cas.esperat));
    }
}

TEST_F(Vincles, IgnoraVOriginalEscriuEditorsSenseCanvis)
{
    PreparaTaula("VARCHAR(20)", tCaracter, false, QStringLiteral("Hola"));
    tZ72Edit edit;
    edit.CampTaula = QStringLiteral("VAL");
    const tZ72LlistaObjectes llista{&edit};
    CarregaEditorsDeCamps(llista, *taula, &def);
    ActualitzaEditorsDeCamps(llista, *taula, &def, true);
    taula->Edit();
    // The marker shows who wrote last: true as last argument writes the editor even though it has
    // not changed, so "marca" gives way to the loaded "Hola". With false it would have stayed, as
    // in the matrix.
    taula->SetFieldByName(QStringLiteral("VAL"), QStringLiteral("marca"));
    GravaEditorsACamps(llista, *taula, &def, true);
    EXPECT_EQ(taula->FieldByName(QStringLiteral("VAL")).toString(), QStringLiteral("Hola"));
    taula->Cancel();
}

TEST_F(Vincles, DataIncorrectaEsRebutjadaIMaiEsAvui)
{
    PreparaTaula("DATE", tData, false, QDate(2026, 3, 15));
    tZ72Edit edit;
    edit.SetTipus(tData);
    edit.CampTaula = QStringLiteral("VAL");
    const tZ72LlistaObjectes llista{&edit};
    CarregaEditorsDeCamps(llista, *taula, &def);
    ActualitzaEditorsDeCamps(llista, *taula, &def, true);
    // A day that does not exist, a date that is wrong in all its parts, and no date at all. The
    // empty text is refused because this field does not admit NULL; where NULL is admitted, the
    // matrix stores it.
    for (const QString& text : {QStringLiteral("31/02/26"), QStringLiteral("99/99/99"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        edit.setText(text);
        taula->Edit();
        try {
            GravaEditorsACamps(llista, *taula, &def, false);
            // Reached only when the store did not throw.
            ADD_FAILURE() << "an invalid date was accepted";
        } catch (const tZ72ErrorValorEditor& e) {
            // The exception carries the name of the field and a message.
            EXPECT_EQ(e.Camp, QStringLiteral("VAL"));
            EXPECT_FALSE(e.message().isEmpty());
        }
        // Leaves the edit state after the refusal, so the next text starts from a record that has
        // not been touched.
        taula->Cancel();
    }
    // None of the three attempts may have changed the row, neither to today's date nor to NULL.
    EXPECT_EQ(ValorGuardat().toDate(), QDate(2026, 3, 15));
}

TEST_F(Vincles, CampQueNoEsDeLaTaulaNoEsCarregaNiEsGrava)
{
    PreparaTaula("VARCHAR(20)", tCaracter, false, QStringLiteral("Hola"));
    tZ72Edit edit;
    edit.CampTaula = QStringLiteral("NO_HI_ES");
    // The text is set before the load, so finding it again proves that the load passed this editor
    // by.
    edit.setText(QStringLiteral("intacte"));
    const tZ72LlistaObjectes llista{&edit};
    CarregaEditorsDeCamps(llista, *taula, &def);
    EXPECT_EQ(edit.text(), QStringLiteral("intacte"));
    taula->Edit();
    // Even when every editor is to be written, one whose field is not in the table is skipped
    // without an error, and the row keeps its value.
    EXPECT_NO_THROW(GravaEditorsACamps(llista, *taula, &def, true));
    taula->Post();
    EXPECT_EQ(ValorGuardat().toString(), QStringLiteral("Hola"));
}

TEST_F(Vincles, UsuariNomesLecturaVeuEditorsDesactivats)
{
    PreparaTaula("CHAR(1)", tCaracter, false, QStringLiteral("B"));
    tZ72Edit edit, codi;
    edit.CampTaula = QStringLiteral("VAL");
    codi.CampTaula = QStringLiteral("ID");
    codi.setObjectName(QStringLiteral("codi"));
    tZ72RadioGroup radio;
    radio.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    radio.SetItemsFitxer({QStringLiteral("A"), QStringLiteral("B")});
    radio.CampTaula = QStringLiteral("VAL");
    tZ72CheckBox check;
    check.CampTaula = QStringLiteral("VAL");
    // Three editors share the field VAL and one shows the key, so a single refresh shows how each
    // kind reacts.
    const tZ72LlistaObjectes llista{&codi, &edit, &radio, &check};
    CarregaEditorsDeCamps(llista, *taula, &def);
    // "B" is the second stored value, hence item 1. Checked before the refresh, because that
    // clears the choice.
    EXPECT_EQ(radio.ItemIndex(), 1);
    // The false stands for a user who may only read.
    ActualitzaEditorsDeCamps(llista, *taula, &def, false);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_FALSE(radio.isEnabled());
    EXPECT_FALSE(check.isEnabled());
    // Turning the group off also takes away its choice, just as an inactive edit loses its text.
    EXPECT_EQ(radio.ItemIndex(), -1);
    EXPECT_TRUE(codi.isEnabled());  // the code editor is never disabled here
    EXPECT_EQ(codi.text(), QStringLiteral("1"));
}

TEST_F(Vincles, ReglaDelCampIEventDeLEditorDecideixenSiEsActiu)
{
    PreparaTaula("VARCHAR(20)", tCaracter, false, QStringLiteral("Hola"));
    QStringList nomsVistos;
    // Item 1 is VAL, since ID was added first. The rule refuses whatever it is asked and keeps the
    // field names it was handed.
    def.DefCamps.Items(1)->FnActiva = [&](const QString&, bool, QString&, const QStringList& noms, const QVariantList&) {
        nomsVistos = noms;
        return false;
    };
    tZ72Edit edit, altre;
    edit.CampTaula = QStringLiteral("VAL");
    altre.CampTaula = QStringLiteral("VAL");
    altre.setObjectName(QStringLiteral("EditAltre"));
    QString nomComponent;
    // The editor's own event receives the component name and answers true, against the false of
    // the field's rule.
    PosaOnActiva(&altre, [&](const QString& nom, tZ72Taula&) {
        nomComponent = nom;
        return true;
    });
    const tZ72LlistaObjectes llista{&edit, &altre};
    CarregaEditorsDeCamps(llista, *taula, &def);
    ActualitzaEditorsDeCamps(llista, *taula, &def, true);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_TRUE(edit.text().isEmpty());  // an inactive edit is emptied
    EXPECT_TRUE(altre.isEnabled());      // its own event wins over the field's rule
    EXPECT_EQ(nomComponent, QStringLiteral("EditAltre"));
    // The rule is given one name for each editor of the list, so VAL appears twice, although the
    // second editor decides for itself.
    EXPECT_EQ(nomsVistos, (QStringList{QStringLiteral("VAL"), QStringLiteral("VAL")}));
}

TEST_F(Vincles, AplicaValorsPerDefecte)
{
    PreparaTaula("NUMERIC(15,2)", tMoneda, true, QVariant());
    tZ72Edit moneda, text;
    moneda.SetTipus(tMoneda);
    moneda.CampTaula = QStringLiteral("VAL");
    text.CampTaula = QStringLiteral("TXT");
    // TXT is added to the dictionary only, not to the SQL table. That is enough here, because the
    // default values go to the editors and nothing is saved.
    def.DefCamps.Add(QStringLiteral("TXT"), tCaracter, tcNormal, 20, 0, d_Total);
    const tZ72LlistaObjectes llista{&moneda, &text};
    tZ72Opcions valors;
    // The key is in small letters and must still reach the editor of VAL.
    valors.fPosaValorOpcio(QStringLiteral("val"), kValorNul);
    valors.fPosaValorOpcio(QStringLiteral("TXT"), kValorNul);
    // Without a text to begin with, the empty money editor expected below would prove nothing.
    moneda.setText(QStringLiteral("5"));
    AplicaValorsAEditors(llista, valors, *taula, &def);
    EXPECT_TRUE(moneda.text().isEmpty());
    EXPECT_TRUE(moneda.vOriginal.isEmpty());
    EXPECT_EQ(text.text(), kValorNul);  // shown literally in a text editor
}

TEST_F(Vincles, PosaLlistaObjEnBlancBuidaTot)
{
    tZ72Edit edit;
    edit.CampTaula = QStringLiteral("A");
    // Everything is first given a value different from the blank one, so that each check below
    // sees a real change.
    edit.setText(QStringLiteral("x"));
    edit.vOriginal = QStringLiteral("x");
    edit.vBusca = QStringLiteral("x");
    // Clearing also has to enable the editor again, whatever turned it off before.
    edit.setEnabled(false);
    tZ72ComboBox combo;
    combo.SetItems({QStringLiteral("a")});
    combo.setCurrentIndex(0);
    // 0 is a real item here; -1 is the value for none, both for the selection and for the search.
    combo.vBusca = 0;
    tZ72CheckBox check;
    check.SetChecked(true);
    tZ72Descripcio desc;
    desc.SetCaption(QStringLiteral("nom"));
    PosaLlistaObjEnBlanc({&edit, &combo, &check, &desc});
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.vOriginal.isEmpty());
    EXPECT_TRUE(edit.vBusca.isEmpty());
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.vBusca, -1);
    EXPECT_FALSE(check.Checked());
    EXPECT_TRUE(desc.Caption().isEmpty());
}

// A new record takes every editor's value (as the window's save does); a list with nothing chosen yet
// holds none: the number field keeps its default, and the insert never sends an empty text as a
// number.
TEST_F(Vincles, AListWithNothingChosenLeavesTheFieldItsOwnValue)
{
    PreparaTaula("INTEGER", tNumeric, false, QVariant(0));
    std::unique_ptr<QObject> editor = CreaEditor(Editor::Combo, tNumeric);
    // The cast needs no check, since CreaEditor has just been asked for a combo.
    auto* combo = static_cast<tZ72ComboBox*>(editor.get());
    const tZ72LlistaObjectes llista{editor.get()};
    combo->setCurrentIndex(-1);
    taula->Edit();
    // The last argument asks for every editor to be written, yet a combo without a choice must
    // leave the stored 0 alone.
    GravaEditorsACamps(llista, *taula, &def, true);
    taula->Post();
    EXPECT_EQ(TextValor(ValorGuardat()), QStringLiteral("0"));
    // The combo starts with the stored values X and Y, which are no numbers. With 5 and 7 in their
    // place, item 1 stores 7, which shows that a real choice is still written.
    combo->SetItemsFitxer({QStringLiteral("5"), QStringLiteral("7")});
    combo->setCurrentIndex(1);
    taula->Edit();
    GravaEditorsACamps(llista, *taula, &def, true);
    taula->Post();
    EXPECT_EQ(TextValor(ValorGuardat()), QStringLiteral("7"));
}
