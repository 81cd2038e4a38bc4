// Structure changes of the extra fields: the field-name and size rules, the change list worked out
// from an old and a new list, and, on a company of each engine, a design stored for the customers
// table: columns added, renamed and resized with their values, a refused design or import that
// leaves model, table and stored layout as they were, and the model loaded again at opening.
#include "EmpresaProva.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

tZ72cExtraEstructuraCamp Camp(const char* nom, char tipus, int longitud, int decimals = 0, const char* predefinit = "")
{
    return {QString::fromUtf8(nom), QChar(tipus), longitud, decimals, QString::fromUtf8(predefinit)};
}

TEST(ValidaCampsExtra, NamesAndSizes)
{
    const struct {
        tZ72cExtraEstructura llista;
        bool valida;
    } casos[] = {
        {{Camp("NOTA", 'A', 255)}, true},
        {{Camp("NOTA", 'A', 256)}, false},
        {{Camp("IMPORTE", 'N', 15)}, true},
        {{Camp("IMPORTE", 'N', 16)}, false},
        {{Camp("IMPORTE", 'N', 4, 2)}, true},
        {{Camp("IMPORTE", 'N', 3, 2)}, false},
        {{Camp("ALTA", 'F', 0), Camp("DETALLE", 'M', 0)}, true},
        // One rule for every name, compared as the engines compare identifiers.
        {{Camp("NOTA", 'A', 5), Camp("Nota", 'A', 5)}, false},
        {{Camp("", 'A', 5)}, false},
        {{Camp("1NOTA", 'A', 5)}, false},
        {{Camp("123", 'A', 5)}, false},
        {{Camp("SELECT", 'A', 5)}, false},
        {{Camp("MI NOTA", 'A', 5)}, false},
        {{Camp("MI-NOTA", 'A', 5)}, false},
        {{Camp("AÑO", 'A', 5)}, false},
        {{Camp("X\"; DROP TABLE KDCLI; --", 'A', 5)}, false},
        {{Camp("nota_2", 'A', 5)}, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaEstructuraCampsExtra(c.llista, nullptr).isEmpty(), c.valida)
            << c.llista.front().NomCamp.toStdString() << " " << ValidaEstructuraCampsExtra(c.llista, nullptr).toStdString();
}

TEST(CanviCampsExtra, ColumnsArePairedByNameThenByPlace)
{
    const tZ72cExtraEstructura antiga = {Camp("A", 'A', 10), Camp("B", 'N', 5), Camp("C", 'A', 20)};
    // The third field renamed and made longer: the same column, so its values stay.
    auto canvi = CanviEstructuraCampsExtra("KDCLI", antiga, {Camp("A", 'A', 10), Camp("B", 'N', 5), Camp("D", 'A', 30)});
    ASSERT_EQ(canvi.Camps.size(), 3u);
    EXPECT_EQ(canvi.Camps[2].Antic_NomCamp, "C");
    EXPECT_EQ(canvi.Camps[2].NomCamp, "D");
    EXPECT_EQ(canvi.Camps[2].Longitud, 30);
    // Another type at that place is a new column; the old one is dropped.
    canvi = CanviEstructuraCampsExtra("KDCLI", antiga, {Camp("A", 'A', 10), Camp("B", 'N', 5), Camp("D", 'N', 5)});
    ASSERT_EQ(canvi.Camps.size(), 4u);
    EXPECT_TRUE(canvi.Camps[2].Antic_NomCamp.isEmpty());
    EXPECT_EQ(canvi.Camps[3].Antic_NomCamp, "C");
    EXPECT_TRUE(canvi.Camps[3].NomCamp.isEmpty());
    // A field kept under its name is never taken over by the field now at its place.
    canvi = CanviEstructuraCampsExtra("KDCLI", antiga, {Camp("X", 'A', 10), Camp("A", 'A', 10)});
    ASSERT_EQ(canvi.Camps.size(), 4u);
    EXPECT_TRUE(canvi.Camps[0].Antic_NomCamp.isEmpty());
    EXPECT_EQ(canvi.Camps[1].Antic_NomCamp, "A");
    // Nothing before, two now: two new columns.
    canvi = CanviEstructuraCampsExtra("KDCLI", {}, {Camp("A", 'A', 10), Camp("B", 'F', 0)});
    ASSERT_EQ(canvi.Camps.size(), 2u);
    EXPECT_TRUE(canvi.Camps[0].Antic_NomCamp.isEmpty() && canvi.Camps[1].Antic_NomCamp.isEmpty());
}

class EstructuraCampsExtra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA, C_SER_FAC, C_SUBCTA) VALUES (1, 'Uno', 1, 'A', '43000001')");
        CarregaCampsExtraTaules(context);
        ASSERT_NE(Model(), nullptr);
    }

    tZ72DefTaula& Taula() { return context.Taules[size_t(context.QuinaTaulaEs("KDCLI"))]; }
    tZ72cExtraControls* Model() { return Taula().cExtraControls.get(); }

    // A design of the customers table: its fields and one editor per field on the first tab.
    std::unique_ptr<tZ72cExtraControls> Disseny(const tZ72cExtraEstructura& camps)
    {
        auto d = std::make_unique<tZ72cExtraControls>(nullptr, "KDCLI", 3, 0, 0, nullptr, &context);
        d->CopiaDe(*Model());
        d->EstructuraBD = camps;
        for (tZ72cExtraControl* c : d->Pestanyes()[0]->Items())
            delete c;
        int y = 10;
        for (const auto& c : camps) {
            auto* e = new tZ72cExtraControlEdit(d->Pestanyes()[0]);
            e->Camp = c.NomCamp;
            e->x = 150;
            e->y = y += 30;
        }
        return d;
    }

    tZ72ResultatCampsExtra Grava(const tZ72cExtraEstructura& camps)
    {
        auto d = Disseny(camps);
        return GravaEstructuraCampsExtra(*Model(), *d, 3, &context);
    }

    // The table's columns after its own fields, as the server has them.
    QStringList ColumnesExtra()
    {
        QStringList noms;
        dal::Query q(context.ConnexioEmpresa(), "SELECT * FROM KDCLI {LIMIT(1)}");
        EXPECT_TRUE(q.Prepare());
        for (int i = Taula().DefCamps.NumCampsNoExtra; i < q.FieldCount(); ++i)
            noms << q.FieldName(i).trimmed().toUpper();
        return noms;
    }

    QByteArray DocumentDesat()
    {
        std::unique_ptr<QDomDocument> doc;
        if (!LlegeixConfiguracioXML(3, "CEXTRA_KDCLI", QString(), &context, doc))
            return QByteArray();
        return doc->toByteArray();
    }
};

TEST_P(EstructuraCampsExtra, DesignsAlterTheTableAndKeepValues)
{
    // The customers' observations are the table's first user column.
    ASSERT_EQ(Model()->EstructuraBD.size(), 1u);
    EXPECT_EQ(Model()->EstructuraBD.front(), Camp("OBSERVACIO", 'M', 1));
    Executa("UPDATE KDCLI SET OBSERVACIO='Cliente antiguo' WHERE C_NUMERO=1");
    auto r = Grava({Camp("OBSERVACIO", 'M', 1), Camp("NOTA", 'A', 10, 0, "x"), Camp("IMPORTE", 'N', 9, 2)});
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    EXPECT_TRUE(r.HaCanviatEstructura);
    EXPECT_TRUE(r.HaCanviatPredefinits);
    EXPECT_EQ(ColumnesExtra(), QStringList({"OBSERVACIO", "NOTA", "IMPORTE"}));
    EXPECT_EQ(Model()->EstructuraBD.size(), 3u);
    EXPECT_TRUE(DocumentDesat().contains("<nombre>IMPORTE</nombre>"));
    Executa("UPDATE KDCLI SET NOTA='abcdefghij', IMPORTE=12.5 WHERE C_NUMERO=1");

    // Renamed and made longer at once: the same column with its values.
    r = Grava({Camp("OBSERVACIO", 'M', 1), Camp("OBSERV", 'A', 30, 0, "x"), Camp("IMPORTE", 'N', 9, 2)});
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    EXPECT_EQ(ColumnesExtra(), QStringList({"OBSERVACIO", "OBSERV", "IMPORTE"}));
    EXPECT_EQ(Valor("SELECT OBSERV FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), "abcdefghij");
    EXPECT_EQ(Valor("SELECT CAST(IMPORTE * 100 AS INTEGER) FROM KDCLI WHERE C_NUMERO=1").toInt(), 1250);
    const tZ72DefinicioCamp* def = Taula().DefCamps.Find("OBSERV");
    EXPECT_EQ(def->Longitud, 30);

    // Moved up one place: a structure change, the values stay with their columns.
    r = Grava({Camp("OBSERVACIO", 'M', 1), Camp("IMPORTE", 'N', 9, 2), Camp("OBSERV", 'A', 30, 0, "x")});
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    EXPECT_TRUE(r.HaCanviatEstructura);
    EXPECT_EQ(ColumnesExtra(), QStringList({"OBSERVACIO", "IMPORTE", "OBSERV"}));
    EXPECT_EQ(Valor("SELECT OBSERV FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), "abcdefghij");

    // Only a default changes: no structure change, the table is not altered.
    r = Grava({Camp("OBSERVACIO", 'M', 1), Camp("IMPORTE", 'N', 9, 2, "1"), Camp("OBSERV", 'A', 30, 0, "x")});
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    EXPECT_FALSE(r.HaCanviatEstructura);
    EXPECT_TRUE(r.HaCanviatPredefinits);
    EXPECT_EQ(Model()->EstructuraBD[1].Predefinit, "1");

    // Made too short for a stored value: the engine's refusal leaves all as it was.
    const QByteArray document = DocumentDesat();
    r = Grava({Camp("OBSERVACIO", 'M', 1), Camp("IMPORTE", 'N', 9, 2, "1"), Camp("OBSERV", 'A', 4, 0, "x")});
    EXPECT_FALSE(r.Correcte());
    EXPECT_EQ(Valor("SELECT OBSERV FROM KDCLI WHERE C_NUMERO=1").toString().trimmed(), "abcdefghij");
    EXPECT_EQ(Model()->EstructuraBD.back().Longitud, 30);
    EXPECT_EQ(DocumentDesat(), document);

    // Dropped; the observations kept their text through every change.
    r = Grava({Camp("OBSERVACIO", 'M', 1), Camp("IMPORTE", 'N', 9, 2, "1")});
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    EXPECT_EQ(ColumnesExtra(), QStringList({"OBSERVACIO", "IMPORTE"}));
    EXPECT_EQ(Valor("SELECT OBSERVACIO FROM KDCLI WHERE C_NUMERO=1").toString(), "Cliente antiguo");
}

TEST_P(EstructuraCampsExtra, RefusedDesignsAndImportsChangeNothing)
{
    ASSERT_TRUE(Grava({Camp("NOTA", 'A', 10)}).Correcte());
    const QByteArray document = DocumentDesat();
    const QStringList columnes = ColumnesExtra();
    const struct {
        const char* cas;
        tZ72cExtraEstructura camps;
    } dissenys[] = {
        {"duplicate without case", {Camp("NOTA", 'A', 10), Camp("nota", 'A', 5)}},
        {"empty name", {Camp("", 'A', 10)}},
        {"reserved word", {Camp("NOTA", 'A', 10), Camp("ORDER", 'A', 5)}},
        {"quote in the name", {Camp("NOTA\" VARCHAR(1)); DROP TABLE KDCLI; --", 'A', 10)}},
        {"own field of the table", {Camp("C_EMPRESA", 'A', 10)}},
        {"too long a number", {Camp("NOTA", 'A', 10), Camp("IMPORTE", 'N', 16)}},
    };
    for (const auto& d : dissenys) {
        const auto r = Grava(d.camps);
        EXPECT_TRUE(r.Invalid) << d.cas;
        EXPECT_TRUE(r.Error.startsWith(TextDissenyIncorrecte())) << d.cas;
        EXPECT_EQ(ColumnesExtra(), columnes) << d.cas;
        EXPECT_EQ(DocumentDesat(), document) << d.cas;
        ASSERT_EQ(Model()->EstructuraBD.size(), 1u) << d.cas;
        EXPECT_EQ(Model()->EstructuraBD.front().NomCamp, "NOTA") << d.cas;
    }

    // Imports: a file that holds no layout, and a layout with an invalid field list.
    const QByteArray fitxers[] = {
        "<?xml version=\"1.0\"?><cfg_edglo><VERSION>72.A</VERSION></cfg_edglo>",
        "ni siquiera xml",
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>2X</nombre>"
        "<tipo>A</tipo><longitud>5</longitud></defcampo></estructuraBD></c_extra>",
    };
    for (const QByteArray& f : fitxers) {
        const auto r = ImportaCampsExtra(*Model(), f, &context);
        EXPECT_TRUE(r.Invalid) << f.constData();
        EXPECT_EQ(ColumnesExtra(), columnes);
        EXPECT_EQ(DocumentDesat(), document);
        EXPECT_EQ(Model()->EstructuraBD.front().NomCamp, "NOTA");
    }
    EXPECT_EQ(ImportaCampsExtra(*Model(), fitxers[0], &context).Error, TextImportacioIncorrecta());

    // A good import is applied, stored and shown.
    const auto r = ImportaCampsExtra(*Model(),
                                     "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
                                     "<defcampo><nombre>NOTA</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
                                     "<defcampo><nombre>ZONA</nombre><tipo>A</tipo><longitud>2</longitud></defcampo>"
                                     "</estructuraBD><hoja><nombre>Zona</nombre><editor><x>150</x><y>30</y>"
                                     "<campo>ZONA</campo></editor></hoja></c_extra>",
                                     &context);
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    EXPECT_EQ(ColumnesExtra(), QStringList({"NOTA", "ZONA"}));
    EXPECT_EQ(Model()->Pestanyes().front()->Texte, "Zona");
    EXPECT_TRUE(DocumentDesat().contains("ZONA"));
}

TEST_P(EstructuraCampsExtra, CompanyOpeningLoadsTheStoredLayout)
{
    ASSERT_TRUE(Grava({Camp("NOTA", 'A', 10), Camp("IMPORTE", 'N', 9, 2)}).Correcte());
    // The stored document says 8 characters for a column the server holds as 10.
    auto d = Disseny({Camp("NOTA", 'A', 8), Camp("IMPORTE", 'N', 9, 2)});
    QDomDocument doc;
    ASSERT_TRUE(d->GravaADocXML(doc));
    GravaConfiguracioXML(3, "CEXTRA_KDCLI", QString(), &context, doc);

    context.InicialitzaDefinicioTaules(QString(), false);
    for (tZ72DefTaula& t : context.Taules)
        t.DefCamps.VerificadaEstructuraCampsExtra = false;
    CarregaCampsExtraTaules(context);
    ASSERT_NE(Model(), nullptr);
    ASSERT_EQ(Model()->EstructuraBD.size(), 2u);
    EXPECT_EQ(Model()->Pestanyes().size(), 3);
    EXPECT_EQ(Model()->Pestanyes()[0]->Items().size(), 2);
    const int i = Taula().DefCamps.IndexOf("NOTA");
    ASSERT_GE(i, 0);
    EXPECT_EQ(Taula().DefCamps.Items(i)->Longitud, 8) << "the layout's length, not the server's";

    // The document lines: one tab of 500 by 300.
    const int lin = context.QuinaTaulaEs("KDLIN");
    ASSERT_GE(lin, 0);
    const auto& linies = context.Taules[size_t(lin)].cExtraControls;
    ASSERT_NE(linies, nullptr);
    EXPECT_EQ(linies->Pestanyes().size(), 1);
    EXPECT_EQ(linies->Amplada, 500);
    EXPECT_EQ(linies->Alcada, 300);
}

EMPRESA_PROVA_MOTORS(EstructuraCampsExtra);

}  // namespace
