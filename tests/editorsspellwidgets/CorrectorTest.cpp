// The spelling service with real controls: the live state of the commands, controls joining and
// leaving, live marks in a memo and a rich-text editor, and the check dialog's commands typed on
// a text with two misspellings and a repeated word.
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Corrector.Configuracio.h"
#include "Z72.Corrector.Dialeg.h"
#include "Z72.Corrector.Servei.h"

#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The marked words of a document, in order.
QStringList Marcades(QTextDocument* parDoc)
{
    QStringList r;
    for (QTextBlock b = parDoc->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                r << b.text().mid(f.start, f.length);
    return r;
}

class Corrector : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DiccionariInstallat(1))
            GTEST_SKIP() << "hunspell-es is not installed";
        servei.OnFaltaDiccionari = [this](const QString& p) { faltes << p; };
    }
    TZ72CorrectorOrtografic servei;
    QStringList faltes;
};

}  // namespace

TEST_F(Corrector, CommandsAnswerTheLiveStateAlsoWithoutADictionary)
{
    QTemporaryDir buida;
    const QString carpeta = CarpetaDiccionarisOrtografics();
    PosaCarpetaDiccionarisOrtografics(buida.path());
    {
        TZ72CorrectorOrtografic sense;
        QStringList avisos;
        sense.OnFaltaDiccionari = [&avisos](const QString& p) { avisos << p; };
        EXPECT_EQ(sense.Ordre(-1), 1);
        EXPECT_EQ(sense.Ordre(-1), 0);
        EXPECT_EQ(sense.Ordre(1), 1);
        EXPECT_EQ(sense.MotorSiExisteix(), nullptr);
        // The missing package is named once.
        EXPECT_EQ(avisos, QStringList{QStringLiteral("hunspell-es")});
    }
    PosaCarpetaDiccionarisOrtografics(carpeta);
    // A check with the focus on a button does nothing and answers the state.
    QWidget finestra;
    auto* boto = new QPushButton(&finestra);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    boto->setFocus();
    EXPECT_EQ(servei.Ordre(-3), 0);
    EXPECT_EQ(servei.Ordre(1), 1);
    EXPECT_EQ(servei.Ordre(-3), 1);
    EXPECT_EQ(servei.Ordre(0), 0);
    EXPECT_TRUE(faltes.isEmpty());
}

TEST_F(Corrector, ControlsJoinLeaveAndAreMarkedWhileLiveCheckingIsOn)
{
    QWidget finestra;
    auto* memo = new tZ72Memo(&finestra);
    auto* rtf = new tZ72EditorRTF(&finestra);
    memo->setPlainText(QStringLiteral("El camarero sirbe la paella"));
    rtf->CarregaText(QStringLiteral("Una hensalada fresca"));
    servei.AfegeixControl(memo);
    servei.AfegeixControl(rtf);
    servei.AfegeixControl(memo);  // once only
    EXPECT_TRUE(servei.EsRegistrat(memo));
    EXPECT_FALSE(servei.EsMarcat(memo));
    EXPECT_TRUE(Marcades(memo->document()).isEmpty());
    servei.SetLiveSpellingActiu(true);
    EXPECT_TRUE(servei.EsMarcat(rtf));
    EXPECT_EQ(Marcades(memo->document()), QStringList{QStringLiteral("sirbe")});
    EXPECT_EQ(Marcades(rtf->document()), QStringList{QStringLiteral("hensalada")});
    // Typing marks the new word; a document loaded into the editor is marked too.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" con limon"));
    EXPECT_EQ(Marcades(memo->document()), (QStringList{QStringLiteral("sirbe"), QStringLiteral("limon")}));
    ASSERT_TRUE(rtf->CarregaRTF("{\\rtf1\\ansi Carta con herrores\\par}"));
    EXPECT_EQ(Marcades(rtf->document()), QStringList{QStringLiteral("herrores")});
    // Off: the marks go; an always-checked control keeps them.
    auto* sempre = new tZ72Memo(&finestra);
    sempre->setPlainText(QStringLiteral("otro herror"));
    servei.AfegeixControl(sempre, true);
    servei.SetLiveSpellingActiu(false);
    EXPECT_TRUE(Marcades(memo->document()).isEmpty());
    EXPECT_EQ(Marcades(sempre->document()), QStringList{QStringLiteral("herror")});
    // A freed memo leaves the service by itself.
    delete memo;
    EXPECT_FALSE(servei.EsRegistrat(memo));
    servei.TreuControl(rtf);
    EXPECT_FALSE(servei.EsRegistrat(rtf));
    servei.SetLiveSpellingActiu(true);
    EXPECT_FALSE(servei.EsMarcat(rtf));
}

TEST_F(Corrector, CheckDialogChangesDeletesTheRepetitionAddsAndUndoes)
{
    QWidget finestra;
    auto* memo = new tZ72Memo(&finestra);
    memo->setPlainText(QStringLiteral("El camarero sirbe la la paella con limon."));
    servei.AfegeixControl(memo);
    ASSERT_NE(servei.Motor(), nullptr);
    servei.Motor()->Configuracio.Opcions |= soRepeated;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    memo->setFocus();
    QStringList vistes;
    bool buidaSenseSuggeriments = false;
    EnObrir<TZ72FinestraCorrectorOrtografic> pas([&](TZ72FinestraCorrectorOrtografic* d) {
        vistes << d->Paraula();
        // "sirbe": the suggestion "sirve" chosen, changed with the letter of "&Cambiar".
        const QList<QListWidgetItem*> sirve = d->SuggestionsListBox->findItems(QStringLiteral("sirve"), Qt::MatchExactly);
        ASSERT_FALSE(sirve.isEmpty());
        d->SuggestionsListBox->setCurrentItem(sirve.first());
        QTest::keyClick(d, Qt::Key_C);
        // The repetition: only change (delete it) and ignore.
        vistes << d->Paraula();
        EXPECT_TRUE(d->Repetida());
        EXPECT_FALSE(d->AddButton->isEnabled());
        EXPECT_FALSE(d->ChangeAllButton->isEnabled());
        d->ChangeButton->click();
        vistes << d->Paraula();
        // Undo brings the repetition back and shows it again.
        d->BotoUndo->click();
        vistes << d->Paraula();
        d->ChangeButton->click();
        // "limon" added to the personal dictionary with "&Añadir".
        vistes << d->Paraula();
        QTest::keyClick(d, Qt::Key_A);
    });
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    EXPECT_EQ(servei.Ordre(-3), 1);
    EXPECT_TRUE(pas.Fet());
    EXPECT_EQ(vistes, (QStringList{QStringLiteral("sirbe"), QStringLiteral("la"), QStringLiteral("limon"), QStringLiteral("la"),
                                   QStringLiteral("limon")}));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("El camarero sirve la paella con limon."));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(respostes.Textos.first(), QStringLiteral("La revisión ortográfica ha terminado."));
    ASSERT_NE(servei.MotorSiExisteix(), nullptr);
    EXPECT_TRUE(servei.MotorSiExisteix()->Personal.EsAfegida(QStringLiteral("limon")));
    EXPECT_TRUE(servei.MotorSiExisteix()->Personal.Modificat);
    EXPECT_TRUE(Marcades(memo->document()).isEmpty());
    Q_UNUSED(buidaSenseSuggeriments);
}

TEST_F(Corrector, ChangeAllAutomaticCorrectionAndLeavingWithEsc)
{
    QWidget finestra;
    auto* memo = new tZ72Memo(&finestra);
    memo->setPlainText(QStringLiteral("limon y limon\notro limon; qwzxv al final zzkq"));
    servei.AfegeixControl(memo);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    memo->setFocus();
    QString senseSuggeriments;
    bool llistaActiva = true, canviActiu = true;
    EnObrir<TZ72FinestraCorrectorOrtografic> pas([&](TZ72FinestraCorrectorOrtografic* d) {
        const QList<QListWidgetItem*> limon = d->SuggestionsListBox->findItems(QStringLiteral("limón"), Qt::MatchExactly);
        ASSERT_FALSE(limon.isEmpty());
        d->SuggestionsListBox->setCurrentItem(limon.first());
        d->ChangeAllButton->click();
        // A word without suggestions: the list says so and change is off.
        senseSuggeriments = d->SuggestionsListBox->item(0)->text();
        llistaActiva = d->SuggestionsListBox->isEnabled();
        canviActiu = d->ChangeButton->isEnabled() || d->ChangeAllButton->isEnabled() || d->AutoCorrectButton->isEnabled();
        d->AddButton->click();
        d->BotoESC->click();
    });
    servei.Ordre(-3);
    EXPECT_TRUE(pas.Fet());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("limón y limón\notro limón; qwzxv al final zzkq"));
    EXPECT_EQ(senseSuggeriments, QStringLiteral("(sin sugerencias)"));
    EXPECT_FALSE(llistaActiva);
    EXPECT_FALSE(canviActiu);
    // Added during the check and then left with Esc: used now, not stored.
    EXPECT_TRUE(servei.MotorSiExisteix()->Personal.EsAfegida(QStringLiteral("qwzxv")));
    EXPECT_FALSE(servei.MotorSiExisteix()->Personal.Modificat);
}

// The options dialog: the option boxes and what OK keeps, the word pages' add and delete rules,
// the focus on OK, cancel, and a change of language put in use.
TEST_F(Corrector, OptionsDialogPagesAddDeleteAndLanguage)
{
    tZ72MotorOrtografic* motor = servei.Motor();
    ASSERT_NE(motor, nullptr);
    motor->Configuracio.Opcions = soLiveSpelling | soUpcase | soUser2;
    motor->Personal.Afegeix(QStringLiteral("zumo"));
    motor->Personal.AfegeixCorreccio(QStringLiteral("qeu"), QStringLiteral("que"));
    motor->Personal.Exclou(QStringLiteral("tapa"));
    motor->Personal.Afegeix(QStringLiteral("Alioli"));
    motor->Personal.Modificat = false;
    {
        TZ72FinestraCorrectorOrtograficConfiguracio d(servei, *motor, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(d.CheckIgnoraMaius->isChecked());
        EXPECT_FALSE(d.CheckIgnoraPalNumeros->isChecked());
        EXPECT_EQ(d.LlenguaTriada(), 1);
        // The added words sorted without regard to case.
        ASSERT_EQ(d.LVPalAnadidas->rowCount(), 2);
        EXPECT_EQ(d.LVPalAnadidas->item(0, 0)->text(), QStringLiteral("Alioli"));
        EXPECT_EQ(d.LVPalAnadidas->item(1, 0)->text(), QStringLiteral("zumo"));
        // Added words: add only while the edit has the focus and the word is in no list.
        d.Pagecontrol->setCurrentIndex(1);
        d.EditPalAnadidas->setFocus();
        struct Cas {
            const char* Text;
            bool Activat;
        } casos[] = {{"", false}, {"  ", false}, {"qeu", false}, {"tapa", false}, {"zumo", false}, {" bravas ", true}};
        for (const Cas& c : casos) {
            d.EditPalAnadidas->setText(QString::fromUtf8(c.Text));
            EXPECT_EQ(d.BotoPalAnadidasAnadir->isEnabled(), c.Activat) << c.Text;
        }
        QTest::keyClick(d.EditPalAnadidas, Qt::Key_Return);
        EXPECT_TRUE(motor->Personal.EsAfegida(QStringLiteral("bravas")));
        EXPECT_TRUE(d.EditPalAnadidas->text().isEmpty());
        ASSERT_EQ(d.LVPalAnadidas->rowCount(), 3);
        EXPECT_EQ(d.LVPalAnadidas->item(1, 0)->text(), QStringLiteral("bravas"));
        // Deleting the row of an added word.
        d.LVPalAnadidas->setFocus();
        d.LVPalAnadidas->setCurrentCell(2, 0);
        ASSERT_TRUE(d.BotoPalAnadidasBorrar->isEnabled());
        d.BotoPalAnadidasBorrar->click();
        EXPECT_FALSE(motor->Personal.EsAfegida(QStringLiteral("zumo")));
        EXPECT_EQ(d.LVPalAnadidas->rowCount(), 2);
        // Automatic corrections: both texts, the word in no list.
        d.Pagecontrol->setCurrentIndex(2);
        d.EditAutoCorreccionReemplazar->setFocus();
        d.EditAutoCorreccionReemplazar->setText(QStringLiteral("bravas"));
        d.EditAutoCorreccionCon->setText(QStringLiteral("patatas"));
        EXPECT_FALSE(d.BotoAutoCorreccionAnadir->isEnabled());
        d.EditAutoCorreccionReemplazar->setText(QStringLiteral("ke"));
        EXPECT_TRUE(d.BotoAutoCorreccionAnadir->isEnabled());
        d.BotoAutoCorreccionAnadir->click();
        EXPECT_EQ(motor->Personal.Correccio(QStringLiteral("ke")), QStringLiteral("patatas"));
        EXPECT_EQ(d.LVAutoCorreccion->rowCount(), 2);
        // Excluded words: deleting one leaves the added words as they were.
        d.Pagecontrol->setCurrentIndex(3);
        d.LVPalExcluidas->setFocus();
        d.LVPalExcluidas->setCurrentCell(0, 0);
        ASSERT_TRUE(d.BotoPalExcluidasBorrar->isEnabled());
        d.BotoPalExcluidasBorrar->click();
        EXPECT_FALSE(motor->Personal.EsExclosa(QStringLiteral("tapa")));
        EXPECT_EQ(d.LVPalExcluidas->rowCount(), 1);  // one empty row stays
        EXPECT_TRUE(motor->Personal.EsAfegida(QStringLiteral("bravas")));
        // With the focus on OK every add and delete button is off, and "Inicio" is on.
        d.EditPalExcluidas->setFocus();
        d.EditPalExcluidas->setText(QStringLiteral("caña"));
        EXPECT_TRUE(d.BotoPalExcluidasAnadir->isEnabled());
        d.BotoINT->setFocus();
        EXPECT_FALSE(d.BotoPalExcluidasAnadir->isEnabled());
        EXPECT_TRUE(d.BotoINI->isEnabled());
        d.BotoINI->click();
        EXPECT_EQ(d.focusWidget(), d.EditPalExcluidas);
        // OK: the kept bits and the ticked boxes.
        d.CheckIgnoraMaius->setChecked(false);
        d.CheckIgnoraPalNumeros->setChecked(true);
        d.EditIgnoraLineasCaracteres->setText(QStringLiteral(" >| "));
        d.BotoINT->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(motor->Configuracio.Opcions, soLiveSpelling | soUser2 | soNumbers);
    EXPECT_EQ(motor->Configuracio.CaractersCita, QStringLiteral(">|"));
    EXPECT_EQ(motor->Configuracio.Principals, QStringList{FitxerDiccionari(1)});

    // Cancel: the shown dictionary's changes stay in use but are not stored.
    {
        TZ72FinestraCorrectorOrtograficConfiguracio d(servei, *motor, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        d.Pagecontrol->setCurrentIndex(1);
        d.EditPalAnadidas->setFocus();
        d.EditPalAnadidas->setText(QStringLiteral("croqueta"));
        d.BotoPalAnadidasAnadir->click();
        d.BotoESC->click();
    }
    EXPECT_TRUE(motor->Personal.EsAfegida(QStringLiteral("croqueta")));
    EXPECT_FALSE(motor->Personal.Modificat);

    // Another language through the service: its own lists, and in use after OK.
    if (!DiccionariInstallat(3))
        return;
    EnObrir<TZ72FinestraCorrectorOrtograficConfiguracio> pas([](TZ72FinestraCorrectorOrtograficConfiguracio* d) {
        d->ComboIdiomas->setCurrentIndex(d->ComboIdiomas->findData(3));
        EXPECT_EQ(d->LVPalAnadidas->rowCount(), 1);
        EXPECT_TRUE(d->LVPalAnadidas->item(0, 0)->text().isEmpty());
        d->Pagecontrol->setCurrentIndex(1);
        d->EditPalAnadidas->setFocus();
        d->EditPalAnadidas->setText(QStringLiteral("paella"));
        d->BotoPalAnadidasAnadir->click();
        d->BotoINT->click();
    });
    EXPECT_TRUE(servei.MostraOpcions(nullptr));
    EXPECT_TRUE(pas.Fet());
    EXPECT_EQ(motor->Llengua(), 3);
    EXPECT_TRUE(motor->Personal.EsAfegida(QStringLiteral("paella")));
    EXPECT_FALSE(motor->Personal.EsAfegida(QStringLiteral("bravas")));
    EXPECT_TRUE(motor->Correcta(QStringLiteral("paella")));
    EXPECT_FALSE(motor->Correcta(QStringLiteral("camarero")));
}

// The check dialog's options button: the options open and the check goes on at the word shown,
// with the new rules.
TEST_F(Corrector, TheCheckDialogOpensTheOptions)
{
    QWidget finestra;
    auto* memo = new tZ72Memo(&finestra);
    memo->setPlainText(QStringLiteral("La TAPZ y la zumx de hoy"));
    servei.AfegeixControl(memo);
    ASSERT_NE(servei.Motor(), nullptr);
    servei.Motor()->Configuracio.Opcions &= ~soUpcase;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    memo->setFocus();
    QStringList vistes;
    EnObrir<TZ72FinestraCorrectorOrtograficConfiguracio> opcions([](TZ72FinestraCorrectorOrtograficConfiguracio* d) {
        d->CheckIgnoraMaius->setChecked(true);
        d->BotoINT->click();
    });
    EnObrir<TZ72FinestraCorrectorOrtografic> pas([&](TZ72FinestraCorrectorOrtografic* d) {
        vistes << d->Paraula();
        EXPECT_TRUE(d->BotoOpcions->isEnabled());
        QTest::keyClick(d, Qt::Key_P);
        vistes << d->Paraula();
        d->BotoESC->click();
    });
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    servei.Ordre(-3);
    EXPECT_TRUE(pas.Fet());
    EXPECT_TRUE(opcions.Fet());
    EXPECT_EQ(vistes, (QStringList{QStringLiteral("TAPZ"), QStringLiteral("zumx")}));
    EXPECT_TRUE(respostes.Textos.isEmpty());
    EXPECT_TRUE(servei.MotorSiExisteix()->Configuracio.Opcions & soUpcase);
}

namespace {

// How many clearly red pixels a widget shows.
int PixelsVermells(QWidget* w)
{
    const QImage im = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            n += c.red() > 180 && c.green() < 110 && c.blue() < 110;
        }
    return n;
}

}  // namespace

// A one-line typed edit: marked by a painted line while live checking is on, checked with the
// dialog on its text, the corrected text written back.
TEST_F(Corrector, AOneLineEditIsMarkedAndChecked)
{
    QWidget finestra;
    auto* edit = new tZ72Edit(&finestra);
    edit->resize(300, 26);
    edit->setText(QStringLiteral("Pedir vino al probedor"));
    servei.AfegeixControl(edit);
    finestra.resize(320, 40);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    EXPECT_FALSE(servei.EsMarcat(edit));
    EXPECT_EQ(PixelsVermells(edit), 0);
    servei.Ordre(1);
    EXPECT_TRUE(servei.EsMarcat(edit));
    const QList<tZ72ParaulaErronia> errors = servei.ErrorsLinia(edit);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().Paraula, QStringLiteral("probedor"));
    EXPECT_GT(PixelsVermells(edit), 10);
    servei.Ordre(0);
    EXPECT_FALSE(servei.EsMarcat(edit));
    EXPECT_EQ(PixelsVermells(edit), 0);

    edit->setFocus();
    QString vista;
    EnObrir<TZ72FinestraCorrectorOrtografic> pas([&](TZ72FinestraCorrectorOrtografic* d) {
        vista = d->Paraula();
        const QList<QListWidgetItem*> s = d->SuggestionsListBox->findItems(QStringLiteral("proveedor"), Qt::MatchExactly);
        ASSERT_FALSE(s.isEmpty());
        d->SuggestionsListBox->setCurrentItem(s.first());
        d->ChangeButton->click();
    });
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    EXPECT_EQ(servei.Ordre(-3), 1);
    EXPECT_TRUE(pas.Fet());
    EXPECT_EQ(vista, QStringLiteral("probedor"));
    EXPECT_EQ(edit->text(), QStringLiteral("Pedir vino al proveedor"));
    EXPECT_EQ(PixelsVermells(edit), 0);
}

// The line box of the check dialog: the word where it stands, or alone.
TEST(LiniaCorrector, TheWordIsMarkedWhereItStandsOrShownAlone)
{
    const auto text = [](const QString& html) {
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText();
    };
    const QString llarga = QStringLiteral("sirbe ") + QString(200, u'x') + QStringLiteral(" sirbe");
    struct Cas {
        QString Linia;
        int Posicio;
        QString Mostrat;
    } casos[] = {
        {QStringLiteral("El camarero sirbe   "), 12, QStringLiteral("El camarero sirbe")},
        {QStringLiteral("El camarero sirbe"), 13, QStringLiteral("El camarero sirbe")},  // one earlier
        {QStringLiteral("sirbe y <b>"), 30, QStringLiteral("sirbe y <b>")},            // found once
        {QStringLiteral("sirbe o sirbe"), 30, QStringLiteral("sirbe")},                  // twice, not at its place
        {llarga, 0, QStringLiteral("sirbe")},                                            // too long
        {QStringLiteral("a\002sirbe\003 b"), 2, QStringLiteral("asirbe b")},
    };
    for (const Cas& c : casos) {
        const QString html = TZ72FinestraCorrectorOrtografic::LiniaMarcada(c.Linia, c.Posicio, QStringLiteral("sirbe"));
        EXPECT_EQ(text(html), c.Mostrat) << c.Linia.left(30).toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold\">sirbe</span>"))) << html.toStdString();
    }
}
