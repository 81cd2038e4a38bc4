/*
 * Checks the answers a built dialog gives back as a list of options: the typed value of each kind
 * of question, the summary of conditions and the report name. The usual path is to list the
 * questions, let the Dialeg helper build real controls on an unshown panel, change those controls
 * and collect the answers with ConstrueixOpcionsDialeg. The question's name links question,
 * control and answer. Tests that take texts by tag first open a small catalogue written to a
 * temporary folder.
 */
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.FinestresDef.h"
#include "Z72.Util.Money.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A language catalogue with the texts these tests name.
void ObreIdiomaProva()
{
    // Static, so the folder with the catalogue lasts until the process ends; fet keeps the file
    // from being written again, while the library is reopened on every call.
    static QTemporaryDir dir;
    static bool fet = false;
    if (!fet) {
        QFile f(dir.filePath("VQLANG01.txt"));
        f.open(QIODevice::WriteOnly);
        f.write("55750\tArqueo de caja\n55751\tSecciones\n");
        f.close();
        fet = true;
    }
    Idioma().ObraLlibreria("VQ", false, 1, dir.path());
}

class DefOpcions : public tZ72DialegDEF {
public:
    using tZ72DialegDEF::tZ72DialegDEF;
    tZ72LisrDefArrayObjecteFormulari Preguntes;
    // The report name is derived from this: without the leading T and the final F, plus 01, it
    // gives the KDARQUE01 expected below.
    QString NomClasse() const override { return QStringLiteral("TKDARQUEF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override { return Preguntes; }
};

tZ72DialegDefObjecteFormulari Q(tZ72DialegDefTipusObjecte tipus, const QString& nom, const QString& caption = {})
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tipus;
    q.Name = nom;
    q.TexteLabelSenseTag = caption;
    return q;
}

struct Dialeg {
    // Members are destroyed in reverse order, so def goes before the panel it has built on, and
    // glob outlives both.
    tZ72GLOBInstancia glob;
    std::unique_ptr<QWidget> panell = std::make_unique<QWidget>();
    DefOpcions def{nullptr};
    explicit Dialeg(const tZ72LisrDefArrayObjecteFormulari& preguntes)
    {
        panell->resize(506, 300);
        def.Preguntes = preguntes;
        def.ConstrueixFormulari(panell.get());
    }
    template <class T>
    T* C(const QString& nom) const
    {
        // Yields null when no control has both the name and the type; the tests use the result
        // directly, so both must match.
        return panell->findChild<T*>(nom);
    }
    tZ72Opcions Respostes() const
    {
        return def.ConstrueixOpcionsDialeg(panell.get(), def.fCacheDefinicioFinestraActualArrayObjecteFormulari);
    }
};

tZ72DialegDefObjecteFormulari EditTipus(const QString& nom, tZ72TipusDada tipus, int decimals = 0)
{
    auto q = Q(tZ72DialegDefTipusObjecteEdit, nom, "Campo");
    q.TipusEdit = tipus;
    q.LongitudDecimals = decimals;
    return q;
}

}  // namespace

TEST(FinestresDefOpcions, TitleRadioAndReportNameOfTheClosingExample)
{
    ObreIdiomaProva();
    auto titol = Q(tZ72DialegDefTipusObjecteTitol, "");
    titol.Tag = 55750;
    auto radio = Q(tZ72DialegDefTipusObjecteRadioGroup, "ImprimirArqueig", "Imprimir$Detalle$Resumen$Nada");
    // Pairs by position with the options in the caption, whose first part is the label. Index 1 is
    // therefore Resumen in the summary and R in the answer.
    radio.ValorsResultatRadiooCombo = "D$R$N";
    radio.ItemIndexPredefinitRadiooCombo = 1;
    Dialeg d({titol, radio});
    const tZ72Opcions r = d.Respostes();
    // The five are Condiciones, the title's tag and text, the radio's value and the report name.
    // Condiciones comes first although it describes another answer.
    ASSERT_EQ(r.Count(), 5);
    EXPECT_EQ(r.fGetOpcio(0).Clau, "Condiciones");
    EXPECT_EQ(r.fBuscaValorOpcio("{TagDescripcionDocumento}").toInt(), 55750);
    EXPECT_EQ(r.fBuscaValorOpcio("DescripcionDocumento").toString(), "Arqueo de caja");
    EXPECT_EQ(r.fBuscaValorOpcio("ImprimirArqueig").toString(), "R");
    EXPECT_EQ(r.fBuscaValorOpcio("NombreDocumento").toString(), "KDARQUE01");
    EXPECT_EQ(r.fBuscaValorOpcio("Condiciones").toString(), "Imprimir:Resumen");
}

// One row per kind of question: what the control holds and the answer it gives.
TEST(FinestresDefOpcions, TypedAnswerPerKind)
{
    auto combo = Q(tZ72DialegDefTipusObjecteCombo, "Orden", "Orden$Codigo$Nombre");
    combo.ValorsResultatRadiooCombo = "C$N";
    auto comboBuit = Q(tZ72DialegDefTipusObjecteCombo, "Buit", "Vacio");
    auto check = Q(tZ72DialegDefTipusObjecteCheckBox, "Ver", "Ver");
    check.ValorsResultatChecked_NoChecked = "S$N";
    // Despite the name, true starts the box ticked: nothing below touches Ver, and it answers S,
    // the first of the pair.
    check.CheckBoxValorPredefinitNoChecked = true;
    auto checkDef = Q(tZ72DialegDefTipusObjecteCheckBox, "Ver2", "Ver2");
    auto cond = Q(tZ72DialegDefTipusObjecteEditCondicions, "Cond", "Condicion");
    auto constant = Q(tZ72DialegDefTipusObjecteValorConstant, "Fijo");
    constant.ValorPredefinit = 42;
    auto doc = Q(tZ72DialegDefTipusObjectePreg, "Doc", "Documento");
    doc.TipusPreg = tZ72PregJXNumeroDocASS;
    Dialeg d({EditTipus("Import", tMoneda, 2), EditTipus("Factor", tNumeric, 5), EditTipus("Data", tData),
              EditTipus("DataMal", tData), EditTipus("Buida", tData), EditTipus("Text", tCaracter), combo, comboBuit,
              check, checkDef, cond, constant, doc});
    d.C<tZ72Edit>("Import")->setText("1.234,56");
    d.C<tZ72Edit>("Factor")->setText("2,12345");
    d.C<tZ72Edit>("Data")->setText("31/01/26");
    d.C<tZ72Edit>("DataMal")->setText("31/02/26");
    d.C<tZ72Edit>("Text")->setText("hola");
    d.C<tZ72ComboBox>("Orden")->setCurrentIndex(1);
    // With no entry selected the answer is -1 and its .text companion is blank.
    d.C<tZ72ComboBox>("Buit")->setCurrentIndex(-1);
    // Quoted dates in a condition go from day/month/year to ISO order in the answer, so this one
    // reads '2026-03-05'.
    d.C<tZ72Edit>("Cond")->setText("FECHA>'05/03/26'");
    // Splits into Doc_E -, Doc_S A and Doc_N 123; the whole answer pads the number to six places,
    // with three spaces before 123.
    d.C<tZ72Preg>("Doc")->SetText("-A123");

    const tZ72Opcions r = d.Respostes();
    // The dot groups thousands and the comma marks decimals, so the amount is 1234.56, or 12345600
    // units of a ten-thousandth.
    EXPECT_EQ(r.fBuscaValorOpcio("Import").value<Money>(), Money::fromUnits(12345600));
    EXPECT_DOUBLE_EQ(r.fBuscaValorOpcio("Factor").toDouble(), 2.12345);
    EXPECT_EQ(r.fBuscaValorOpcio("Data").toDateTime(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    // An invalid date is refused (null), never taken as the current moment.
    EXPECT_TRUE(EsVariantNull(r.fBuscaValorOpcio("DataMal")));
    EXPECT_TRUE(EsVariantNull(r.fBuscaValorOpcio("Buida")));
    EXPECT_EQ(r.fBuscaValorOpcio("Text").toString(), "hola");
    EXPECT_EQ(r.fBuscaValorOpcio("Orden").toString(), "N");
    EXPECT_EQ(r.fBuscaValorOpcio("Orden.text").toString(), "Nombre");
    EXPECT_EQ(r.fBuscaValorOpcio("Buit").toString(), "-1");
    EXPECT_EQ(r.fBuscaValorOpcio("Buit.text").toString(), "");
    EXPECT_EQ(r.fBuscaValorOpcio("Ver").toString(), "S");
    EXPECT_EQ(r.fBuscaValorOpcio("Ver2").toString(), "false");
    EXPECT_EQ(r.fBuscaValorOpcio("Cond").toString(), "FECHA>'2026-03-05'");
    EXPECT_EQ(r.fBuscaValorOpcio("Fijo").toInt(), 42);
    EXPECT_EQ(r.fBuscaValorOpcio("Doc").toString(), "-A   123");
    EXPECT_EQ(r.fBuscaValorOpcio("Doc_E").toString(), "-");
    EXPECT_EQ(r.fBuscaValorOpcio("Doc_S").toString(), "A");
    EXPECT_EQ(r.fBuscaValorOpcio("Doc_N").toInt(), 123);
    EXPECT_TRUE(r.ExisteixOpcio("Doc.TextoDescripcion"));
}

// A window opened with an option named like one of its questions (the previous answer handed
// in by the caller) gives back what the user typed; the other options stay constants.
TEST(FinestresDefOpcions, TypedAnswerWinsOverAnOptionOfTheSameName)
{
    tZ72GLOBInstancia glob;
    QWidget panell;
    panell.resize(506, 300);
    DefOpcions def(nullptr);
    def.Preguntes = {EditTipus("Nombre", tCaracter)};
    tZ72Opcions constants;
    // Differs from the question's name in case only, and still has to give way to the typed text.
    constants.fPosaValorOpcio("NOMBRE", "Anterior");
    constants.fPosaValorOpcio("Otro", 7);
    def.ConstrueixFormulari(&panell, constants);
    panell.findChild<tZ72Edit*>("Nombre")->setText("Nuevo");

    // The constants are not passed again here, yet Otro must still answer 7, so the definition
    // keeps those given to ConstrueixFormulari.
    const tZ72Opcions r = def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes());
    EXPECT_EQ(r.fBuscaValorOpcio("Nombre").toString(), "Nuevo");
    EXPECT_EQ(r.fBuscaValorOpcio("Otro").toInt(), 7);
}

TEST(FinestresDefOpcions, ReportNameTokensBecomeFlags)
{
    auto nom = Q(tZ72DialegDefTipusObjecteCalculNomLlistat, "NombreDocumento");
    nom.CalculNomInforme = "'LIS01'";
    // The result is set by hand, so no panel is needed. Both tokens are cut from the name;
    // {NoPautado} shows up as {Pautado} with D, and {HintAPreview} must be absent.
    nom.fValorResultatCalculInforme = "LIS01{NoPautado}{SinPreview}";
    tZ72GLOBInstancia glob;
    const tZ72Opcions r = tZ72DialegDEF::ConstrueixOpcionsDialeg(nullptr, {nom}, "TKDX");
    EXPECT_EQ(r.fBuscaValorOpcio("NombreDocumento").toString(), "LIS01");
    EXPECT_EQ(r.fBuscaValorOpcio("{Pautado}").toString(), "D");
    EXPECT_FALSE(r.ExisteixOpcio("{HintAPreview}"));
}

TEST(FinestresDefOpcions, ConditionsSummaryJoinsSideBySideBoxesAndSkipsPasswords)
{
    ObreIdiomaProva();
    auto texte = Q(tZ72DialegDefTipusObjecteLabel, "Lin");
    texte.Tag = 55751;
    auto b1 = Q(tZ72DialegDefTipusObjecteCheckBox, "B1", "&Uno");
    b1.CoordenadaX = 126;
    b1.CheckBoxValorPredefinitNoChecked = true;
    auto b2 = Q(tZ72DialegDefTipusObjecteCheckBox, "B2", "Dos");
    b2.CoordenadaX = 200;
    b2.CheckBoxValorPredefinitNoChecked = true;
    auto b3 = Q(tZ72DialegDefTipusObjecteCheckBox, "B3", "Tres");
    b3.CoordenadaX = 300;
    auto edit = Q(tZ72DialegDefTipusObjecteEdit, "Nom", "Nombre");
    auto clau = Q(tZ72DialegDefTipusObjecteEdit, "Password", "Clave");
    auto amagat = Q(tZ72DialegDefTipusObjecteEdit, "Amagat", "Oculto");
    amagat.NoMostrarACondiciones = true;
    Dialeg d({texte, b1, b2, b3, edit, clau, amagat});
    d.C<tZ72Edit>("Nom")->setText("Ana");
    d.C<tZ72Edit>("Password")->setText("secreta");
    d.C<tZ72Edit>("Amagat")->setText("x");
    QString s;
    // The label heads the row and the ticked boxes beside it are joined with a dash; the & is
    // dropped and the unticked Tres left out. Password and Amagat hold text too, so their absence
    // is not due to being empty.
    ComposaCondicions(d.panell.get(), d.def.fCacheDefinicioFinestraActualArrayObjecteFormulari, s);
    EXPECT_EQ(s, "Secciones:Uno-Dos; Nombre:Ana");
}
