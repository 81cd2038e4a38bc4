/*
 * Checks that a dialog defined by a list of questions stores its answers as XML documents and
 * shows them again when it is next built. Each question names the scope its answer is saved in, so
 * one dialog spreads over several documents, common or company-wide, with or without a user.
 * Building a form loads what is stored and GuardaConfiguracioSiCal writes it, so the tests fill
 * one dialog, save, and compare a second one. Other cases write the XML directly to try versions
 * and unknown questions, on each of the two database engines listed at the end.
 */
#include "EmpresaProva.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.FinestresDef.Configuracio.h"
#include "Z72.FinestresDef.h"

#include <QDomDocument>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using empresaprova::EmpresaProva;
using empresaprova::Motor;

namespace {

// A dialog with one question for each case of saving: the four scopes that store, a password that
// shares Nota's scope yet must not be written, and Libre, which is not to be saved.
class DefGuardada : public tZ72DialegDEF {
public:
    using tZ72DialegDEF::tZ72DialegDEF;
    // The documents are looked up as IDDLG_KDPROVAF: this name without its leading T, behind the
    // prefix IDDLG_. Changing it here means changing that identifier in the tests.
    QString NomClasse() const override { return QStringLiteral("TKDPROVAF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        auto q = [](tZ72DialegDefTipusObjecte tipus, const QString& nom, tZ72TipusConfiguracio ambit) {
            tZ72DialegDefObjecteFormulari r;
            r.Tipus = tipus;
            r.Name = nom;
            r.TexteLabelSenseTag = nom;
            r.GuardarAConfiguracio = ambit;
            return r;
        };
        auto combo = q(tZ72DialegDefTipusObjecteCombo, "Orden", tZ72tc_Si_Empresa_Usuari);
        // The first part is the label and the rest are the items, so Codigo is index 0. The answer
        // values run parallel to them: "C$$O" gives C for 0, an empty value for 1 and O for 2.
        combo.TexteLabelSenseTag = "Orden$Codigo$Nombre$Otro";
        combo.ValorsResultatRadiooCombo = "C$$O";
        auto radio = q(tZ72DialegDefTipusObjecteRadioGroup, "Modo", tZ72tc_Si_Comu);
        radio.TexteLabelSenseTag = "Modo$A$B$C";
        return {q(tZ72DialegDefTipusObjecteEdit, "Nota", tZ72tc_Si_Comu_Usuari),
                q(tZ72DialegDefTipusObjecteCheckBox, "Ver", tZ72tc_Si_Empresa),
                q(tZ72DialegDefTipusObjecteEdit, "PASSWORD", tZ72tc_Si_Comu_Usuari),
                combo,
                radio,
                q(tZ72DialegDefTipusObjecteEdit, "Libre", tZ72tc_No)};
    }
};

struct Dialeg {
    // Declared before def, so it is destroyed after it and the widgets outlive the dialog that
    // built them.
    std::unique_ptr<QWidget> panell = std::make_unique<QWidget>();
    DefGuardada def{nullptr};
    Dialeg()
    {
        panell->resize(506, 300);
        // Stored answers are loaded during this call; what a test wants to find in the form must
        // be saved before a Dialeg is created.
        def.ConstrueixFormulari(panell.get());
    }
    // Gives null when no widget has both this name and this type, and the tests use the result
    // unchecked, so the names must match DefineixPreguntes exactly.
    template <class T>
    T* C(const QString& nom) const
    {
        return panell->findChild<T*>(nom);
    }
    // The reference points into the dialog's own cache, so it shows the defaults as loaded and is
    // good only while the dialog lives.
    tZ72DialegDefObjecteFormulari& Q(const QString& nom)
    {
        for (auto& q : def.fCacheDefinicioFinestraActualArrayObjecteFormulari)
            if (q.Name == nom)
                return q;
        throw std::runtime_error("no question");
    }
};

// A failed read and an absent document both give an empty string. A check that some text is
// missing would pass on that too, so it needs a check on text that must be present beside it.
QString TextDocument(quint8 ambit, const QString& usuari)
{
    std::unique_ptr<QDomDocument> doc;
    if (!LlegeixConfiguracioXML(ambit, "IDDLG_KDPROVAF", usuari, nullptr, doc) || !doc)
        return QString();
    return doc->toString();
}

class FinestresDefConfiguracio : public EmpresaProva {};

}  // namespace

TEST_P(FinestresDefConfiguracio, AnswersRoundTripInEveryScope)
{
    {
        // The inner block destroys the first dialog, so the values read further down can come only
        // from storage.
        Dialeg d;
        d.C<tZ72Edit>("Nota")->setText("hola");
        d.C<tZ72CheckBox>("Ver")->SetChecked(true);
        d.C<tZ72Edit>("PASSWORD")->setText("secreta");
        d.C<tZ72ComboBox>("Orden")->setCurrentIndex(1);  // an empty answer value: saved by index
        d.C<tZ72RadioGroup>("Modo")->SetItemIndex(2);
        d.C<tZ72Edit>("Libre")->setText("no");
        d.def.GuardaConfiguracioSiCal();
    }
    const QString user = GLOB().LUsuari();
    // With an empty user the per-user rows could not be told from those without one, and the
    // counts below would mean nothing.
    ASSERT_FALSE(user.isEmpty());
    // The per-user common answers under the user, the company ones without a user.
    const QString comuUsuari = TextDocument(tZ72tc_Si_Comu_Usuari, user);
    EXPECT_TRUE(comuUsuari.contains("<nombre>Nota</nombre>"));
    EXPECT_FALSE(comuUsuari.contains("secreta"));
    EXPECT_FALSE(comuUsuari.contains("PASSWORD"));
    EXPECT_TRUE(TextDocument(tZ72tc_Si_Empresa, "").contains("<check>S</check>"));
    EXPECT_TRUE(TextDocument(tZ72tc_Si_Empresa_Usuari, user).contains("<itemindex>1</itemindex>"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCNF WHERE C_IDENT = :i AND (C_USUARIO = '' OR C_USUARIO IS NULL)",
                    {{"i", "IDDLG_KDPROVAF"}})
                  .toInt(),
              1);
    // Nota and Orden are both saved under the user but in different scopes; one row is expected
    // from this query, not two.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCNF WHERE C_IDENT = :i AND C_USUARIO = :u",
                    {{"i", "IDDLG_KDPROVAF"}, {"u", user}})
                  .toInt(),
              1);

    Dialeg d;
    EXPECT_EQ(d.C<tZ72Edit>("Nota")->text(), "hola");
    EXPECT_EQ(d.Q("Nota").ValorPredefinit.toString(), "hola");
    EXPECT_TRUE(d.C<tZ72CheckBox>("Ver")->Checked());
    // Despite its name, this flag is true after a checked answer has been loaded.
    EXPECT_TRUE(d.Q("Ver").CheckBoxValorPredefinitNoChecked);
    EXPECT_EQ(d.C<tZ72Edit>("PASSWORD")->text(), "");
    EXPECT_EQ(d.C<tZ72ComboBox>("Orden")->currentIndex(), 1);
    EXPECT_EQ(d.C<tZ72RadioGroup>("Modo")->ItemIndex(), 2);
    EXPECT_EQ(d.Q("Modo").ItemIndexPredefinitRadiooCombo, 2);
    EXPECT_EQ(d.C<tZ72Edit>("Libre")->text(), "");
}

TEST_P(FinestresDefConfiguracio, VersionCaseAndRenamedQuestionsAreHonoured)
{
    struct Cas {
        const char* versio;
        const char* check;
        bool marcat;
    };
    // Versions 72.A and 40.B are accepted, 72.B and 80.A are not. The last case has an accepted
    // version but a lower-case "s", which does not mark the box.
    const Cas casos[] = {{"80.A", "S", false}, {"72.B", "S", false}, {"72.A", "S", true}, {"40.B", "S", true}, {"72.A", "s", false}};
    for (const Cas& cas : casos) {
        SCOPED_TRACE(std::string(cas.versio) + " " + cas.check);
        QDomDocument doc;
        doc.setContent(QStringLiteral("<dlgcfg><version>%1</version><controles>"
                                      "<edit><nombre>Antiguo</nombre><text>x</text></edit>"
                                      "<combobox><nombre>Orden</nombre><itemindex>0</itemindex>"
                                      "<itemvalor>O</itemvalor></combobox>"
                                      "<checkbox><nombre>Ver</nombre><check>%2</check></checkbox>"
                                      "</controles></dlgcfg>")
                           .arg(QLatin1String(cas.versio), QLatin1String(cas.check)));
        // The same document goes to two scopes because Ver reads the company one and Orden the
        // company one for the user. Both must be in place before the dialog is built.
        GravaConfiguracioXML(tZ72tc_Si_Empresa, "IDDLG_KDPROVAF", "", nullptr, doc);
        GravaConfiguracioXML(tZ72tc_Si_Empresa_Usuari, "IDDLG_KDPROVAF", GLOB().LUsuari(), nullptr, doc);
        Dialeg d;
        EXPECT_EQ(d.C<tZ72CheckBox>("Ver")->Checked(), cas.marcat);
        // "itemvalor" wins over "itemindex"; the renamed question is skipped silently.
        if (cas.marcat || QByteArray(cas.check) == "s") {
            // The value O stands third in "C$$O", hence index 2, although the document's itemindex
            // says 0. The lower-case case is included since its document is read all the same.
            EXPECT_EQ(d.C<tZ72ComboBox>("Orden")->currentIndex(), 2);
        }
    }
}

TEST(FinestresDefConfiguracioDocument, SingleNamedValues)
{
    std::unique_ptr<QDomDocument> doc;
    // The document starts as a null pointer and is created along the way; the second call adds to
    // it.
    tZ72DialegDEF::CreaDefinicioConfiguracio(doc, "EmpresaHotel", "0003");
    tZ72DialegDEF::CreaDefinicioConfiguracio(doc, "Ruta", "/srv/hotel");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(DocumentConfiguracioValid(*doc));
    QString v;
    tZ72DialegDEF::CarregaDefinicioConfiguracioControl("Ruta", v, *doc);
    EXPECT_EQ(v, "/srv/hotel");
    // The name is matched by case, and v still holds the earlier path, so this also shows that a
    // miss empties it.
    tZ72DialegDEF::CarregaDefinicioConfiguracioControl("ruta", v, *doc);
    EXPECT_EQ(v, "");
}

INSTANTIATE_TEST_SUITE_P(Motors, FinestresDefConfiguracio,
                         ::testing::Values(Motor::FirebirdIncrustat, Motor::MySQL), empresaprova::NomMotor);
