// The delivery-note treatment journey: after the first start the user opens Procesos > Ventas, on
// the delivery notes' tab stands on the customer and presses button D; the treatment opens, the
// user first moves note 31 to a new date (by ranges), then chooses the merge and confirms: notes
// 30 and 31 of customer 25 become note 30, its lines of the same article added together.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QVariant ValorEmpresa(const QString& sql)
{
    tKDOperacioBD op(&GLOB().ThreadPrincipal->ConnexioEmpresa());
    return op.PrimeraFila(sql).value(0);
}

// Types into the edit of a question (a question control or the edit inside it).
void Escriu(QWidget* parFinestra, const char* parNom, const QString& parText)
{
    QWidget* w = parFinestra->findChild<QWidget*>(S(parNom));
    if (!w) {
        ADD_FAILURE() << "no question " << parNom;
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e)
        e = w->findChild<QLineEdit*>();
    if (!e) {
        ADD_FAILURE() << "no edit in " << parNom;
        return;
    }
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, parText);
    QCoreApplication::processEvents();
}

TEST_F(Journey, TreatingAndMergingDeliveryNotesFromButtonD)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString data, fusio;
    int obertes = 0;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixAlbaraGuardat();
        // Note 31 of the same customer, a week earlier, one line of the same article.
        const QDate d = GLOB().DataUsuari().date().addDays(-7);
        ExecutaEmpresa(S("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                         "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,"
                         "L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES ('C2','A',31,1,31,25,"
                         "0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',' ','','',1,0,5,3,0,0,0,'SUPER')"),
                       {{S("d"), d}});
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        f->PageControl->setCurrentWidget(f->Pestanyes[eAlbara]);
        QCoreApplication::processEvents();
        f->Client->setFocus();
        QCoreApplication::processEvents();
        // By ranges: note 31 takes 1 March of this year.
        const QDate nova(d.year(), 3, 1);
        user.Expect(S("TZ72TRARF"), [&](QWidget* w) {
            ++obertes;
            Escriu(w, "ClienteInicial", S("25"));
            Escriu(w, "DocumentoInicial", S("31"));
            Escriu(w, "FechaFinal", nova.toString(S("dd/MM/yy")));
            user.Picture(w, S("ranges"));
            ScriptedUser::Click(w, S("BotoINT"));
        });
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        QCoreApplication::processEvents();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        data = ValorEmpresa(S("SELECT MIN(L_FECH_DOC) FROM KDLIN WHERE L_NUM_DOC=31")).toDate().toString(S("MM-dd"));
        // The merge.
        f->Client->setFocus();
        QCoreApplication::processEvents();
        user.Expect(S("TZ72TRARF"), [&](QWidget* w) {
            ++obertes;
            if (auto* op = w->findChild<tZ72RadioGroup*>(S("Operacion")); op && op->Buttons(1))
                QTest::mouseClick(op->Buttons(1), Qt::LeftButton);
            QCoreApplication::processEvents();
            user.Picture(w, S("merge"));
            ScriptedUser::Click(w, S("BotoINT"));
        });
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        QCoreApplication::processEvents();
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        fusio = ValorEmpresa(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=31")).toString() + u'/' +
                ValorEmpresa(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30")).toString() + u'/' +
                QString::number(VariantAMoneda(ValorEmpresa(
                    S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30"))).toDouble()) +
                u'/' +
                ValorEmpresa(S("SELECT MIN(L_FECH_DOC) FROM KDLIN WHERE L_NUM_DOC=30")).toDate().toString(S("MM-dd"));
        user.Picture(sub, S("after"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(obertes, 2);
    EXPECT_EQ(data, S("03-01"));
    // Note 31 gone into note 30: one line of 2 + 4 + 3 bottles, dated with the earlier date.
    EXPECT_EQ(fusio, S("0/1/9/03-01"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
