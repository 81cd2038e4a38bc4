// The deletion journey: after the first start the user opens Procesos > Ventas, finds invoice 7 of
// customer 25 (made from delivery note 12), presses delete at its footer, confirms and answers No
// to deleting its delivery-note lines, so they go back to note 12 and the invoice goes; then, on
// the empty window's delivery notes, delete opens the range dialog, where notes 40 to 42 are
// deleted and the counter goes back to 39.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.VECL9.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Invoice 7 of customer 25 with a line of delivery note 12, note 12 itself, notes 40 to 42.
void InsereixDocuments()
{
    InsereixAlbaraGuardat();
    const QDate d = GLOB().DataUsuari().date();
    ExecutaEmpresa(S("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,"
                     "F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES "
                     "('C','A',7,:d,25,'BAR CENTRAL',12.1,12.1,0,'0100000',0,0,0,10)"),
                   {{S("d"), d}});
    auto linia = [&](const char* canal, int doc, int l, int alb) {
        ExecutaEmpresa(S("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                         "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,"
                         "L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES (:c,'A',:n,:l,:a,25,"
                         "0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',' ','','',1,0,5,2,0,0,1,'SUPER')"),
                       {{S("c"), S(canal)}, {S("n"), doc}, {S("l"), l}, {S("a"), alb}, {S("d"), d}});
    };
    linia("C3", 7, 1, 12);
    linia("C2", 12, 1, 12);
    for (int n = 40; n <= 42; ++n)
        linia("C2", n, 1, n);
    ExecutaEmpresa(S("UPDATE KDINI SET I_N_ALBAR=42"));
}

QVariant ValorEmpresa(const QString& sql)
{
    tKDOperacioBD op(&GLOB().ThreadPrincipal->ConnexioEmpresa());
    return op.PrimeraFila(sql).value(0);
}

TEST_F(Journey, DeletingTheLastInvoiceAndARangeOfDeliveryNotes)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString factura, buida, albarans;
    bool rang = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        InsereixDocuments();
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreVendes(main, sub);
        if (!f)
            return;
        // Invoice 7 of customer 25, series A, as a user types it.
        BuscaDocument(*f, eFactura, S("25"), S("A"), S("7"));
        factura = QString::number(int(f->Estat()));
        user.Picture(sub, S("invoice"));
        // Delete at its footer: Yes to deleting it, No to deleting its delivery-note lines.
        user.ExpectMessage(S("Si"));
        user.ExpectMessage(S("No"));
        QTest::mouseClick(f->BotoSUP, Qt::LeftButton);
        QCoreApplication::processEvents();
        buida = QString::number(int(f->Estat()));
        // The empty window's delivery notes: the range dialog.
        f->PageControl->setCurrentWidget(f->Pestanyes[eAlbara]);
        QCoreApplication::processEvents();
        user.Expect(S("KDVECL9"), [&](QWidget* w) {
            auto* d = qobject_cast<TKDVECL9*>(w);
            if (!d)
                return;
            rang = true;
            QTest::keyClicks(d->Numero, S("40"));
            QTest::keyClicks(d->NumAlbF, S("42"));
            user.Picture(d, S("range"));
            QTest::mouseClick(d->BotoINT, Qt::LeftButton);
        });
        QTest::mouseClick(f->BotoSUP, Qt::LeftButton);
        QCoreApplication::processEvents();
        albarans = ValorEmpresa(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC>=40")).toString() + u'/' +
                   ValorEmpresa(S("SELECT I_N_ALBAR FROM KDINI")).toString() + u'/' +
                   ValorEmpresa(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=12")).toString() +
                   u'/' + ValorEmpresa(S("SELECT COUNT(*) FROM KDFAC")).toString();
        user.Picture(sub, S("after"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(factura, QString::number(int(etMostra)));
    EXPECT_EQ(buida, QString::number(int(etBuit)));
    EXPECT_TRUE(rang);
    // Notes 40..42 gone, the counter back to 39, note 12 with its line back, no invoice left.
    EXPECT_EQ(albarans, S("0/39/2/0"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
