/*
 * Exercises how column layouts are stored, read back and edited. A layout belongs to a table and
 * the current user and comes in two kinds: the search one, with fields and an image flag, and the
 * global-edit one, with columns, widths, a fixed count and a condition. Both are kept as XML with
 * a version, and default values are left out, so whoever reads a layout has to supply them again.
 * TZ72FinestraCFGCol edits either kind, and what it saves is read back with the same functions.
 * Conditions have to be one single expression that the table accepts.
 */
#include "EmpresaProva.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <gtest/gtest.h>

#define S(x) QStringLiteral(x)

using namespace empresaprova;

namespace {

class ConfiguraColumnes : public EmpresaProva {};

TEST_P(ConfiguraColumnes, SearchLayoutIsKeptPerUser)
{
    context.SetLUsuari(S("X"));
    // The first field is given in lower case on purpose: it has to come back as S_NOMBRE.
    GravaConfiguracioBusca(S("KDSEC"), tZ72ConfiguracioBusca{{S("s_nombre"), S("S_FOR_PC")}, true});
    context.SetLUsuari(S("Y"));
    tZ72ConfiguracioBusca llegida;
    // User X has just saved a layout for this same table, so a false result here shows that the
    // user is part of the key.
    EXPECT_FALSE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
    GravaConfiguracioBusca(S("KDSEC"), tZ72ConfiguracioBusca{{S("S_FOR_PV1")}, false});

    context.SetLUsuari(S("X"));
    ASSERT_TRUE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
    EXPECT_EQ(llegida.Camps, QStringList({S("S_NOMBRE"), S("S_FOR_PC")}));
    EXPECT_TRUE(llegida.MostrarImatges);
    context.SetLUsuari(S("Y"));
    ASSERT_TRUE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
    EXPECT_EQ(llegida.Camps, QStringList({S("S_FOR_PV1")}));
    EXPECT_FALSE(llegida.MostrarImatges);

    // Nothing to store: an empty document, and the search falls back to its fixed columns.
    GravaConfiguracioBusca(S("KDSEC"), tZ72ConfiguracioBusca());
    EXPECT_FALSE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
    // The variable still held Y's earlier layout, so this also shows that a failed read empties
    // its output instead of leaving old fields in it.
    EXPECT_TRUE(llegida.EsBuida());
    // The other user's layout is untouched.
    context.SetLUsuari(S("X"));
    EXPECT_TRUE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
}

TEST_P(ConfiguraColumnes, GlobalEditLayoutRoundTripAndDefaultsLeftOut)
{
    context.SetLUsuari(S("X"));
    tZ72ConfiguracioEdGlo cfg;
    cfg.Columnes = {{S("S_NUMERO"), 80}, {S("S_NOMBRE"), 0}};
    cfg.ColumnesFixes = 1;
    // The date is typed as day/month/two-digit year and is read back as '2018-12-31', so the
    // stored text does not depend on the typed format. The number in the same condition is left as
    // it was.
    cfg.Condicio = S("S_NUMERO>1 AND S_FECHA_X='31/12/18'");
    GravaConfiguracioEdGlo(S("KDSEC"), cfg);
    tZ72ConfiguracioEdGlo llegida;
    ASSERT_TRUE(LlegeixConfiguracioEdGlo(S("KDSEC"), llegida));
    ASSERT_EQ(llegida.Columnes.size(), 2);
    EXPECT_EQ(llegida.Columnes.at(0).Camp, S("S_NUMERO"));
    EXPECT_EQ(llegida.Columnes.at(0).Ample, 80);
    EXPECT_EQ(llegida.Columnes.at(1).Ample, 0);
    EXPECT_EQ(llegida.ColumnesFixes, 1);
    EXPECT_EQ(llegida.Condicio, S("S_NUMERO>1 AND S_FECHA_X='2018-12-31'"));

    // All columns in their own order, the default fixed count and no condition: only the version.
    GravaConfiguracioEdGlo(S("KDSEC"), tZ72ConfiguracioEdGlo{{}, 2, S("  ")});
    std::unique_ptr<QDomDocument> doc;
    // Reads the stored document itself, because LlegeixConfiguracioEdGlo would not show whether
    // the defaults were written or left out.
    ASSERT_TRUE(LlegeixConfiguracioXML(4, S("EDGLO_COLS:KDSEC"), S("X"), &context, doc));
    const QDomElement arrel = doc->documentElement();
    EXPECT_EQ(arrel.tagName(), S("cfg_edglo"));
    EXPECT_EQ(arrel.childNodes().count(), 1);
    EXPECT_EQ(arrel.firstChildElement(S("version")).text(), S("72.A"));
    ASSERT_TRUE(LlegeixConfiguracioEdGlo(S("KDSEC"), llegida));
    EXPECT_TRUE(llegida.Columnes.isEmpty());
    // -1 means that no count was stored. A caller must then take the default for the table and not
    // use the number as it is.
    EXPECT_EQ(llegida.ColumnesFixes, -1);
    EXPECT_TRUE(llegida.Condicio.isEmpty());
}

TEST_P(ConfiguraColumnes, LaterVersionsAreIgnored)
{
    context.SetLUsuari(S("X"));
    for (const char* versio : {"72.B", "", "80"}) {
        QDomDocument doc;
        PreparaDocumentXML(doc);
        QDomElement arrel = doc.createElement(S("cfg_busca"));
        doc.appendChild(arrel);
        QDomElement v = doc.createElement(S("version"));
        v.appendChild(doc.createTextNode(QString::fromLatin1(versio)));
        arrel.appendChild(v);
        GravaConfiguracioXML(4, S("BUSCA_COLS:KDSEC"), S("X"), &context, doc);
        tZ72ConfiguracioBusca llegida;
        EXPECT_FALSE(LlegeixConfiguracioBusca(S("KDSEC"), llegida)) << versio;
    }
    // The version just accepted by the reader and an older one both pass.
    EXPECT_TRUE(VersioConfiguracioColumnesValida(S("72.A")));
    EXPECT_TRUE(VersioConfiguracioColumnesValida(S("71.Z")));
}

TEST_P(ConfiguraColumnes, StoredConditionsAreSingleExpressionsTheDatabaseAccepts)
{
    Executa(S("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (1, 'UNO')"));
    EXPECT_TRUE(CondicioColumnesValida(S("KDSEC"), S("S_NUMERO>0 AND S_NOMBRE LIKE 'U%'")));
    // Inside quotes a semicolon and two dashes are plain text and do not end the expression.
    EXPECT_TRUE(CondicioColumnesValida(S("KDSEC"), S("S_NOMBRE='a;b' OR S_NOMBRE='--'")));
    // Well formed as text, so this one can fail only against the fields of the table.
    EXPECT_FALSE(CondicioColumnesValida(S("KDSEC"), S("NO_EXISTE=1")));
    EXPECT_FALSE(CondicioColumnesValida(S("KDSEC"), S("1=1; DELETE FROM KDSEC")));
    EXPECT_FALSE(CondicioColumnesValida(S("KDSEC"), S("1=1 -- resto")));
    EXPECT_FALSE(CondicioColumnesValida(S("NOEXISTE"), S("1=1")));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDSEC")).toInt(), 1);
}

TEST_P(ConfiguraColumnes, DefaultFixedColumns)
{
    EXPECT_EQ(DonaNumCampsFixosPerDefecte(context.QuinaTaulaEs(S("KDSEC"))), 2);  // one key field
    // Indexes outside the table list, below or above it, give the default instead of failing.
    EXPECT_EQ(DonaNumCampsFixosPerDefecte(-1), 2);
    EXPECT_EQ(DonaNumCampsFixosPerDefecte(100000), 2);
    // A table with a longer key keeps it all fixed.
    for (size_t i = 0; i < context.Taules.size(); ++i) {
        int claus = 0;
        const auto& def = context.Taules[i].DefCamps;
        // A field slot may be null, so it is tested before its Constraints are read. Both kinds of
        // primary key count towards the length of the key.
        for (int c = 0; c < def.Count(); ++c)
            if (def.Items(c) && (def.Items(c)->Constraints == tcPrimarykey ||
                                 def.Items(c)->Constraints == tcPrimaryKeyGenerator))
                ++claus;
        // Three is the first key length above the default of 2, so it is the first that tells the
        // two rules apart. One such table is enough, and with none in the list this part checks
        // nothing.
        if (claus >= 3) {
            EXPECT_EQ(DonaNumCampsFixosPerDefecte(int(i)), claus) << context.Taules[i].Nom.toStdString();
            break;
        }
    }
}

TEST_P(ConfiguraColumnes, WindowInitialFieldsSaveOnlyTheVersion)
{
    context.SetLUsuari(S("X"));
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("KDSEC"));
    opcions.fPosaValorOpcio(S("tipusconfig"), S("edglo"));
    // One fixed column and the fields in reverse of the table's order: both differ from the
    // defaults, so the reset below has something to undo.
    opcions.fPosaValorOpcio(S("campsfixes"), 1);
    opcions.fPosaValorOpcio(S("camp1"), S("S_NOMBRE"));
    opcions.fPosaValorOpcio(S("camp2"), S("S_NUMERO"));
    std::unique_ptr<TZ72FinestraCFGCol> f(CreaFinestra<TZ72FinestraCFGCol>(0, opcions));
    EXPECT_EQ(f->TipusConfiguracio(), kConfigEdGlo);
    EXPECT_EQ(f->CampsVisibles(), QStringList({S("S_NOMBRE"), S("S_NUMERO")}));
    EXPECT_EQ(f->NumCampsFixes(), 1);
    // The table's fields in their order; this product opens S_FAMILIA to global edit.
    EXPECT_EQ(f->ReixaCampsDisponibles->Cells(0, 0), S("S_NUMERO"));
    EXPECT_EQ(f->ReixaCampsDisponibles->Cells(0, 1), S("S_NOMBRE"));
    EXPECT_EQ(f->ReixaCampsDisponibles->Cells(0, 2), S("S_FAMILIA"));

    // Replaces the fields given in the options by those available for the table and puts the fixed
    // count back to 2.
    f->CampsInicials();
    EXPECT_EQ(f->NumCampsFixes(), 2);
    EXPECT_EQ(f->CampsVisibles().size(), f->ReixaCampsDisponibles->RowCount());
    f->show();
    QApplication::processEvents();
    // The picture is for looking at; the test does not depend on whether it could be saved.
    QDir().mkpath(S("/tmp/edglo"));
    f->grab().save(S("/tmp/edglo/configura-columnes.png"));
    f->BotoINTClick();
    EXPECT_EQ(f->result(), int(mrOk));
    tZ72ConfiguracioEdGlo llegida;
    ASSERT_TRUE(LlegeixConfiguracioEdGlo(S("KDSEC"), llegida));
    // The window now matches the defaults, so no column and no count are stored, although the
    // window listed its fields when it was accepted.
    EXPECT_TRUE(llegida.Columnes.isEmpty());
    EXPECT_EQ(llegida.ColumnesFixes, -1);
}

TEST_P(ConfiguraColumnes, F3OpensTheBuilderOnTheConditionOverOneRowOfTheTable)
{
    context.SetLUsuari(S("X"));
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("KDSEC"));
    opcions.fPosaValorOpcio(S("tipusconfig"), S("edglo"));
    std::unique_ptr<TZ72FinestraCFGCol> f(CreaFinestra<TZ72FinestraCFGCol>(0, opcions));
    f->Condicions->setText(S("S_NUMERO > 1"));
    tZ72Opcions vistes;
    bool consultaViva = false;
    int resposta = mrCancel;
    // Stands in for the modal builder. It captures locals by reference, so it must be removed
    // before the test ends.
    OnMostraConstructorExpressions = [&](int, tZ72Opcions& o) {
        // Taken before the expression is replaced below; that is why the check on it still finds
        // the original S_NUMERO > 1.
        vistes = o;
        // The query travels in the options as a handle and is looked at here, during the call.
        // Having fields shows that it is usable at that moment.
        auto* q = ObjecteDeHandle<dal::Query>(o.fBuscaValorOpcio(S("#querySQL#")));
        consultaViva = q != nullptr && q->FieldCount() > 0;
        // Written on a cancelled call too, so the first click proves that the window ignores the
        // new text unless the answer is mrOk.
        o.fPosaValorOpcio(S("#expresion#"), S("S_NUMERO > 1 AND S_FAMILIA = 2"));
        return resposta;
    };
    // Cancelled: the condition stays.
    f->BotoF3Click();
    EXPECT_EQ(f->Condicions->text(), S("S_NUMERO > 1"));
    resposta = mrOk;
    f->BotoF3Click();
    OnMostraConstructorExpressions = nullptr;
    EXPECT_EQ(vistes.fBuscaValorOpcio(S("#tablas#")).toString(), S("KDSEC"));
    EXPECT_EQ(vistes.fBuscaValorOpcio(S("#tiporesultado#")).toString(), S("B"));
    EXPECT_EQ(vistes.fBuscaValorOpcio(S("#expresion#")).toString(), S("S_NUMERO > 1"));
    EXPECT_TRUE(consultaViva);
    EXPECT_EQ(f->Condicions->text(), S("S_NUMERO > 1 AND S_FAMILIA = 2"));
    // The new condition is left fully selected.
    EXPECT_EQ(f->Condicions->selectedText(), f->Condicions->text());
}

TEST_P(ConfiguraColumnes, WindowSearchLayoutKeepsFixedRowsAndSavesTheRest)
{
    context.SetLUsuari(S("X"));
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("KDSEC"));
    // The two fields that follow are the fixed ones. They show in the window but are not part of
    // what gets saved.
    opcions.fPosaValorOpcio(S("campsfixes"), 2);
    opcions.fPosaValorOpcio(S("camp1"), S("S_NUMERO"));
    opcions.fPosaValorOpcio(S("camp2"), S("S_NOMBRE"));
    std::unique_ptr<TZ72FinestraCFGCol> f(CreaFinestra<TZ72FinestraCFGCol>(0, opcions));
    // No tipusconfig was given, and the window takes the search layout.
    EXPECT_EQ(f->TipusConfiguracio(), kConfigBusca);
    // Add S_FOR_PC (available row 3, after S_FAMILIA) at the end.
    f->ReixaCampsDisponibles->SetRow(3);
    // The argument is the row to insert at; the row count is one past the last row, so the field
    // goes to the end.
    f->AfegeixCampsSeleccionats(f->ReixaCampsVisibles->RowCount());
    EXPECT_EQ(f->CampsVisibles(), QStringList({S("S_NUMERO"), S("S_NOMBRE"), S("S_FOR_PC")}));
    // Fixed rows can be neither moved nor deleted.
    f->MouFilaVisible(0, 2);
    EXPECT_EQ(f->CampsVisibles().at(0), S("S_NUMERO"));
    f->ReixaCampsVisibles->SetRow(0);
    f->EsborraCampsSeleccionats();
    EXPECT_EQ(f->CampsVisibles().size(), 3);
    f->BotoINTClick();
    tZ72ConfiguracioBusca llegida;
    ASSERT_TRUE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
    EXPECT_EQ(llegida.Camps, QStringList({S("S_FOR_PC")}));

    // Only the fixed ones: an empty document.
    std::unique_ptr<TZ72FinestraCFGCol> g(CreaFinestra<TZ72FinestraCFGCol>(0, opcions));
    g->BotoINTClick();
    // The earlier layout with S_FOR_PC is gone: saving the fixed fields alone overwrites it with
    // an empty one.
    EXPECT_FALSE(LlegeixConfiguracioBusca(S("KDSEC"), llegida));
}

TEST_P(ConfiguraColumnes, WindowRefusesMissingOrUnknownTable)
{
    // The failure comes as an exception while the window is being created, so there is no window
    // to delete.
    EXPECT_THROW(CreaFinestra<TZ72FinestraCFGCol>(0, tZ72Opcions()), std::exception);
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(S("taula"), S("NOEXISTE"));
    EXPECT_THROW(CreaFinestra<TZ72FinestraCFGCol>(0, opcions), std::exception);
}

EMPRESA_PROVA_MOTORS(ConfiguraColumnes);

// Works on text alone, with no database, so it is a plain TEST outside the engine suite.
TEST(ExpressioSQLUnica, RefusesSecondStatementsAndComments)
{
    struct Cas {
        const char* text;
        bool unica;
    };
    // Semicolons and comment marks count outside quotes, single or double, so 'a;b' passes and
    // 1=1; does not. An open quote is refused. A backslash before a quote is read differently by
    // different engines: in the last but one case the literal either closes early and leaves a
    // quote open, or closes later and leaves the semicolon outside, and both readings lead to a
    // refusal. The CHR call passes because no separator is written in the text.
    const Cas casos[] = {
        {"A_CODIGO<>'0'", true},
        {"S_NOMBRE='a;b'", true},
        {"S_NOMBRE='O''Neil'", true},
        {"S_NOMBRE=\"x;y\"", true},
        {"S_NOMBRE='a' ; DELETE FROM KDSEC", false},
        {"1=1;", false},
        {"1=1 -- comentario", false},
        {"1=1 /* x */", false},
        {"1=1 # x", false},
        {"S_NOMBRE='sin cerrar", false},
        {"S_NOMBRE='a\\'", false},
        {"S_NOMBRE='\\'' ; DELETE FROM KDSEC", false},
        {"S_NOMBRE=CHR(59)", true},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(EsExpressioSQLUnica(QString::fromLatin1(c.text)), c.unica) << c.text;
}

}  // namespace
