// The spelling service with real controls: the live state of the commands, controls joining and
// leaving, live marks in a memo and a rich-text editor, and the check dialog's commands typed on
// a text with two misspellings and a repeated word.
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Corrector.Dialeg.h"
#include "Z72.Corrector.Servei.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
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
