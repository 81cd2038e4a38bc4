// The city-card dialogs, driven as the cashier would: typing the id, pressing the buttons and keys.
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.TarjaUrbanaForms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Acts on the next modal dialog once it shows; a dialog that never shows fails, and any dialog
// left open is closed so that the test always ends.
void QuanObri(std::function<void(QDialog*)> accio)
{
    // QuanObri returns before the dialog exists, and its caller then blocks inside that dialog,
    // whose event loop fires this timer. Counter and timer therefore live on the heap, and the
    // lambda copies the pointers and frees both on its final run.
    auto* intents = new int(0);
    auto* temporitzador = new QTimer;
    QObject::connect(temporitzador, &QTimer::timeout, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Only ticks without a modal dialog are counted: 1 to 199 return, and the 200th, after
        // about two seconds, goes on with d null.
        if (!d && ++*intents < 200)
            return;
        // Stopped before the action, because an action that processes events could otherwise let a
        // second tick in, which would use the deleted counter.
        temporitzador->stop();
        temporitzador->deleteLater();
        delete intents;
        if (!d) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        // The action must leave d alive, as its visibility is read next. A dialog the action has
        // closed keeps the answer it gave.
        accio(d);
        if (d->isVisible())
            d->reject();
    });
    temporitzador->start(10);
}

Money Euros(int e) { return Money::fromInteger(e); }

TEST(TarjaUrbanaForms, IdentificationDialogAnswersTheTypedId)
{
    QuanObri([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Tarjeta urbana 3");
        // The blanks around the id must be trimmed, while the # and the leading zeros stay.
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("EditDNI")), QStringLiteral("  #0012 "));
        d->findChild<QPushButton*>(QStringLiteral("BotoAcceptar"))->click();
    });
    EXPECT_EQ(IdentificaTarjaUrbana(QStringLiteral("Tarjeta urbana 3"), false), std::optional<QString>(QStringLiteral("#0012")));
    QuanObri([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(IdentificaTarjaUrbana(QStringLiteral("T"), false), std::nullopt);
}

TEST(TarjaUrbanaForms, BalanceDialogAnswers)
{
    tZ72Opcions amb;
    amb.fPosaValorOpcio(QStringLiteral("nif"), QStringLiteral("12345678Z"));
    amb.fPosaValorOpcio(QStringLiteral("nom"), QStringLiteral("ANA"));
    amb.fPosaValorOpcio(QStringLiteral("cognom1"), QStringLiteral(" PI "));
    amb.fPosaValorOpcio(QStringLiteral("cognom2"), QStringLiteral("SOL"));
    amb.fPosaValorOpcio(QStringLiteral("saldo"), QVariant::fromValue(Euros(15)));
    // The copy keeps the name fields, so the label check in the loop holds for both sets of
    // options.
    tZ72Opcions sense = amb;
    sense.fPosaValorOpcio(QStringLiteral("saldo"), QVariant::fromValue(Money()));
    const struct {
        const tZ72Opcions* opcions;
        std::function<void(QDialog*)> accio;
        int resposta;
    } casos[] = {
        {&amb, [](QDialog* d) { QTest::keyClick(d, Qt::Key_S); }, RespostaSi},
        {&amb, [](QDialog* d) { QTest::keyClick(d, Qt::Key_N); }, RespostaNo},
        {&amb, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, RespostaCancel},
        {&amb, [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("Boto_Cancelar"))->click(); }, RespostaCancel},
        // No balance: only OK or Cancel, and no Cancel button of its own.
        {&sense, [](QDialog* d) {
             // The button still exists and is found by name; it is only hidden.
             EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("Boto_Cancelar"))->isVisible());
             d->findChild<QPushButton*>(QStringLiteral("Boto_Si"))->click();
         }, RespostaOK},
        {&sense, [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("Boto_No"))->click(); }, RespostaCancel},
    };
    for (const auto& cas : casos) {
        // Armed before SaldoTarjaUrbana, which blocks until the dialog closes. Capturing cas by
        // reference works because the action runs within the same iteration.
        QuanObri([&cas](QDialog* d) {
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("dNom"))->text(), "ANA PI SOL");
            cas.accio(d);
        });
        EXPECT_EQ(SaldoTarjaUrbana(*cas.opcions), cas.resposta);
    }
}

}  // namespace
