// The agenda reports' definitions on a company of each engine: the questions the task list asks on
// its own and from a record window, and the planning report reading the contacts window's user
// lists through the handles of its options.
#include "../reports/printing/PlanificadorCups.h"
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "KD.Informes.Contactes.Funcions.h"
#include "Z72.Controls.InfoImpreLlista.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "KD.Informes.Contactes.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

// Checks two agenda reports from their definitions to their printed text, on companies whose
// settings and tasks are written straight to the database. One case builds the task list's
// questions under different settings and inspects them, another renders the planning report with
// user lists passed as object handles, and the last sends the task list through the print queue
// and searches the scheduler's new jobs. The cases share the fixture's company and context, so a
// change to KDINI has to be followed by a refresh of the context before questions are built from
// it.
class InformesAgenda : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base set-up returns from that function alone, so
        // without this check the statements below would run on a company that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_CRM_TA2='Demostración', I_PRECLI='N'");
        context.RefrescaValorsTaulaINI();
    }
    // The question of that name.
    static const tZ72DialegDefObjecteFormulari* Pregunta(const tZ72LisrDefArrayObjecteFormulari& l, const char* nom)
    {
        // The result points into the caller's list: it lasts until that list is reassigned or
        // destroyed, and is null when no question has the name.
        for (const auto& q : l)
            if (q.Name == U(nom))
                return &q;
        return nullptr;
    }
};

TEST_P(InformesAgenda, TheTaskListAsksEverythingOnItsOwnAndOnlyTheRangeFromARecord)
{
    TKDCRLTF def;
    // On its own, without pre-customers: three addressee kinds, customers by default.
    tZ72LisrDefArrayObjecteFormulari l = def.DefineixPreguntes(&context, tZ72Opcions());
    const auto* tipus = Pregunta(l, "TipoDestinatario");
    ASSERT_NE(tipus, nullptr);
    EXPECT_EQ(tipus->Tipus, tZ72DialegDefTipusObjecteCombo);
    EXPECT_EQ(tipus->ValorsResultatRadiooCombo, U("P$V$C"));
    // Positions count from 0 in the values split at '$': P is 0, V is 1, C is 2. The customer
    // number's visibility formula tests the same index, so the two have to move together.
    EXPECT_EQ(tipus->ItemIndexPredefinitRadiooCombo, 2);
    ASSERT_NE(Pregunta(l, "NumeroCliente"), nullptr);
    EXPECT_EQ(Pregunta(l, "NumeroCliente")->FormulaVisible, U("TipoDestinatario.ItemIndex=2"));
    // A condition that cannot be true: without pre-customers the question stays in the list but is
    // hidden.
    EXPECT_EQ(Pregunta(l, "NumeroPreCliente")->FormulaVisible, U("(1=2)"));
    const auto* tasca = Pregunta(l, "Tarea");
    ASSERT_NE(tasca, nullptr);
    EXPECT_EQ(tasca->ValorsResultatRadiooCombo, U("%$D$V$T$C$O$2$R"));
    // The separators on both sides make the match a whole entry of the list, with the wording
    // taken from I_CRM_TA2.
    EXPECT_TRUE(tasca->TexteLabelSenseTag.contains(U("$2. Demostración$"))) << tasca->TexteLabelSenseTag.toStdString();
    // The default range is the whole of the year in I_EJERCIC: 2026 gives 01/01/26 to 31/12/26.
    EXPECT_EQ(Pregunta(l, "Fecha_Inicial")->ValorPredefinit.toString(), U("01/01/26"));
    EXPECT_EQ(Pregunta(l, "Fecha_Final")->ValorPredefinit.toString(), U("31/12/26"));
    EXPECT_EQ(Pregunta(l, "TareaPersonalizada_2")->ValorPredefinit.toString(), U("Demostración"));
    EXPECT_EQ(Pregunta(l, "Usuario_X")->Tipus, tZ72DialegDefTipusObjecteValorConstant);

    // With pre-customers: four kinds, customers the fourth.
    Executa("UPDATE KDINI SET I_PRECLI='S'");
    context.RefrescaValorsTaulaINI();
    // Reassigning the list leaves the pointers taken above dangling, so the questions are looked
    // up again from here on.
    l = def.DefineixPreguntes(&context, tZ72Opcions());
    // L goes in before C, which pushes the customer from index 2 to 3, in the default and in the
    // formula alike.
    EXPECT_EQ(Pregunta(l, "TipoDestinatario")->ValorsResultatRadiooCombo, U("P$V$L$C"));
    EXPECT_EQ(Pregunta(l, "TipoDestinatario")->ItemIndexPredefinitRadiooCombo, 3);
    EXPECT_EQ(Pregunta(l, "NumeroCliente")->FormulaVisible, U("TipoDestinatario.ItemIndex=3"));

    // From a supplier: the addressee and the page's filter are constants, nothing else is asked of it.
    l = def.DefineixPreguntes(&context, OpcionsLlistatContactesCRM(U("P"), 7, U("Proveedor 7\rACEITES"), U("X_TAREA='V'"), false));
    for (const char* nom : {"TipoDestinatario", "NumeroProveedor", "Expresion_Filtro"}) {
        const auto* q = Pregunta(l, nom);
        ASSERT_NE(q, nullptr) << nom;
        EXPECT_EQ(q->Tipus, tZ72DialegDefTipusObjecteValorConstant) << nom;
    }
    EXPECT_EQ(Pregunta(l, "NumeroProveedor")->ValorPredefinit.toString(), U("7"));
    EXPECT_EQ(Pregunta(l, "Expresion_Filtro")->ValorPredefinit.toString(), U("X_TAREA='V'"));
    // Absent from the list, unlike the hidden pre-customer number of the first call.
    EXPECT_EQ(Pregunta(l, "NumeroCliente"), nullptr);
    EXPECT_NE(Pregunta(l, "Fecha_Inicial"), nullptr);
    EXPECT_EQ(l.first().Tipus, tZ72DialegDefTipusObjecteRectangleAmbInfo);
    EXPECT_EQ(l.first().TexteLabelSenseTag, U("Proveedor 7\rACEITES"));
}

TEST_P(InformesAgenda, ThePlanningReportReadsTheWindowsListsThroughHandles)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TIP_DEST, X_TAREA, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, "
            "X_ASUNTO) VALUES (1, 'ANA', '', 'V', 'P', :d, '1000', :d, '1100', 'VISITA DE ANA')",
            {{"d", QDate(2026, 3, 11)}});
    QTemporaryDir dir;
    // ASSERT macros return void and cannot be used in a lambda that returns a value, hence the
    // EXPECT followed by an early return of an empty result.
    const auto imprimeix = [&](const tZ72Opcions& o, const char* nom) {
        auto doc = CarregaFormat(U("KDCRMP01"), &context);
        EXPECT_TRUE(doc);
        if (!doc)
            return tResultat();
        return Imprimeix(*doc, Empresa(), o, [](tLLComponent& c) { return TKDCRMPF().Previ(c); }, dir.path(), U(nom));
    };
    // Codes and names pair by position: ANA with Ana, X with Supervisor. The lists are declared
    // outside the block so that they outlive the handles pointing at them.
    QStringList actius{U("ANA"), U("X")}, codis{U("ANA"), U("X")}, noms{U("Ana"), U("Supervisor")};
    tZ72Opcions o = Opcions({{"Periodo", 4}, {"Fecha_Inicial", U("11/03/2026")}, {"UsuariActiu", U("X")}, {"Mostrar", U("1")}});
    {
        // The handles must live through the printing below; the options carry just their values,
        // which remain in them after the block ends.
        const tZ72HandleObjecte a(&actius), c(&codis), n(&noms);
        o.fPosaValorOpcio(U("LlistaActiusUsuarisL"), a.Valor());
        o.fPosaValorOpcio(U("LlistaTotsUsuarisL"), c.Valor());
        o.fPosaValorOpcio(U("LlistaTotsUsuarisNom"), n.Valor());
        const tResultat r = imprimeix(o, "usuaris");
        ASSERT_TRUE(r.Imprimit) << r.ErrorsFormules.join(u'\n').toStdString();
        EXPECT_TRUE(r.Text.contains(U("ANA Ana"))) << r.Text.toStdString();
        EXPECT_TRUE(r.Text.contains(U("X Supervisor"))) << r.Text.toStdString();
        EXPECT_TRUE(r.Text.contains(U("1 VISITA DE ANA"))) << r.Text.toStdString();
    }
    // Handles no longer held name no list: no users to show, nothing printed. An integer that is
    // no handle is no list either.
    for (const QVariant& valor : {o.fBuscaValorOpcio(U("LlistaActiusUsuarisL")), QVariant(qint64(12345678))}) {
        // Both values were copied before the loop began, so the first pass puts the ended handle's
        // value back and the second replaces it with the plain integer. The other two options keep
        // their ended handles in both passes.
        o.fPosaValorOpcio(U("LlistaActiusUsuarisL"), valor);
        const tResultat r = imprimeix(o, "sense");
        EXPECT_FALSE(r.Text.contains(U("VISITA DE ANA"))) << r.Text.toStdString();
    }
}

TEST_P(InformesAgenda, TheTaskListReachesThePrinterThroughThePrintQueue)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    InstallaLlistesProgramables();
    CreaCuaImpressio(QCoreApplication::instance());
    Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'ACEITES DEL SUR')");
    // The current milliseconds in the subject tell this run's job from those of other runs on the
    // same printer.
    Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TIP_DEST, X_NUM_PRO, X_TAREA, X_STATUS, X_FECHA_I, X_HORA_I, "
            "X_FECHA_F, X_HORA_F, X_ASUNTO) VALUES (1, 'X', 'P', 7, 'V', 'P', :d, '0930', :d, '1000', :a)",
            {{"d", QDate(2026, 3, 2)}, {"a", U("VISITA ACEITES %1").arg(QDateTime::currentMSecsSinceEpoch())}});
    // Read back so that the search uses the text as the table holds it, trimmed; a failed query or
    // a missing row gives an empty string.
    const QString asumpte = [this] {
        dal::Query q(Empresa(), QStringLiteral("SELECT X_ASUNTO FROM KDCRM WHERE X_NUMERO=1"));
        return q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QString();
    }();
    // Any string contains the empty one: an empty subject would skip the printing loop and satisfy
    // the check after it.
    ASSERT_FALSE(asumpte.isEmpty());
    // The answers a supplier's contacts page hands over, as the dialog leaves them.
    tZ72Opcions o = OpcionsLlistatContactesCRM(U("P"), 7, U("Proveedor 7\rACEITES"), QString(), false);
    for (const auto& [nom, valor] : ConstantsInformeCRM(&context))
        o.fPosaValorOpcio(nom, valor);
    o.fPosaValorOpcio(U("TipoDestinatario"), U("P"));
    o.fPosaValorOpcio(U("NumeroProveedor"), U("7"));
    o.fPosaValorOpcio(U("Fecha_Inicial"), U("01/03/26"));
    o.fPosaValorOpcio(U("Fecha_Final"), U("31/03/26"));
    o.fPosaValorOpcio(U("Tarea"), U("%"));
    o.fPosaValorOpcio(U("Estado"), U("%"));
    o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), U("KDCRLT01"));
    o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));

    // The scheduler's printers are shared with other test programs running at the same time: the
    // task is looked for among the jobs that arrived since, and a job of ours that never came makes
    // the run print again.
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    const QString cua = QStringLiteral("QuorvaColor");
    tZ72Printer impressora;
    impressora.ActivaImpressora(cua);
    // The jobs are read from this same queue below, so a printer that was not selected has to stop
    // the test here.
    ASSERT_EQ(impressora.NomImpressora(), cua);
    QString imprès;
    for (int intent = 0; intent < 3 && !imprès.contains(asumpte); ++intent) {
        // Taken anew for each attempt, before printing, so that jobs already there are not
        // searched.
        const QStringList abans = cups.Treballs(cua);
        // A fresh copy keeps anything one run may change in the options from reaching the next
        // attempt.
        tZ72Opcions oi = o;
        tZ72DestiLlista desti = tZ72DestiLlistaImpressora;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TKDCRLTF>(), desti, oi, &impressora);
        // An empty queue is not enough, as its thread may still be at work on the last document;
        // both must be over within 30 seconds or the test ends.
        ASSERT_TRUE(testsupport::Espera([] { return CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil(); }, 30000));
        imprès = cups.TextNou(cua, abans, asumpte);
    }
    EXPECT_TRUE(imprès.contains(asumpte)) << imprès.toStdString();
    // The task's row holds just the number 7, so this name can only have come from the supplier's
    // record.
    EXPECT_TRUE(imprès.contains(U("ACEITES DEL SUR"))) << imprès.toStdString();
}

}  // namespace

// TEST_P cases run once per parameter their fixture is instantiated with; this line supplies the
// engines.
EMPRESA_PROVA_MOTORS(InformesAgenda);
