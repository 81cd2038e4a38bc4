// The delete button of the document window: on an empty window it opens the range deletion of
// the side and kind; on a shown invoice it deletes it only as the last of its series, giving its
// lines back to their delivery notes when the user says so; in the grid it deletes the selected
// rows and nothing in the database.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL9.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

// The tests seed invoices and delivery note lines straight into the tables, open the sales window
// on them and press its delete button through BotoSUPClick. The window subclass turns messages and
// confirmations into recorded ids and queued answers, so no test waits for a user there. The
// fixture owns the window in f: a test fills the tables first, then shows the window, then
// compares the ids in Missatges with the rows left in the database. Settings, article and customer
// are written again before each test.
class FinestraEsborrar : public TKDVECL {
public:
    using TKDVECL::TKDVECL;
    void Avisa(int id, const QStringList&) override { Missatges << id; }
    // Each question takes the next answer from the front of Respostes. With the queue empty the
    // answer is No, so a question that a test did not foresee declines instead of going ahead.
    bool Confirma(int id, const QStringList&, tBotonsPregunta, int) override
    {
        Missatges << id;
        return Respostes.isEmpty() ? false : Respostes.takeFirst();
    }
    void ObreFitxaParticipant(int, int) override {}
    void ObreCercaArticle() override {}
    void AvisaError(const QString& e) override { Errors << e; }
    QList<int> Missatges;
    QList<bool> Respostes;
    QStringList Errors;
};

class EsborrarFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skipped or failed base SetUp leaves no company to write to, so the inserts below must
        // not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // The last delivery note number, 52, is the highest that the range deletion test creates.
        Executa(U("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2, I_IVA1=21, I_IVA2=10, I_DEC_MON=2, I_N_ALBAR=52"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                  "VALUES ('VINO','VINO TINTO','01A',1,5,40)"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,C_TARIFA,C_CL_IVA) "
                  "VALUES (25,'BAR CENTRAL',0,'0100000',0,0,0,'1','A')"));
        // The UPDATE above went straight to KDINI; the context has to read the table again before
        // a window uses the new values.
        context.RefrescaValorsTaulaINI();
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
    }
    void TearDown() override
    {
        // The windows go before the company they read from. f may be null here, which delete
        // accepts.
        delete f;
        delete KDVECLVendes;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Overwrites f without deleting the window it held, so a test that opens a second one must
    // delete the first itself.
    void Obre(tTipusDocument tipus)
    {
        f = detall::ConstrueixFinestra<FinestraEsborrar>(nullptr, OperacioVendes, tZ72Opcions());
        f->resize(1024, 768);
        f->show();
        QApplication::processEvents();
        f->SeleccionaTipus(tipus);
        QApplication::processEvents();
    }
    // Every line has quantity 1 and no discount, so preu is also its net amount. alb is the
    // delivery note the line came from, 0 for none.
    void Linia(const QString& canal, int doc, int linia, double preu, int alb = 0)
    {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                  "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES (:canal,'A',:doc,:linia,:alb,25,0,0,"
                  "'0100000',0,'2026-04-02','2026-04-02','VINO','VINO TINTO',' ',1,0,:preu,1,0,0,1,'X')"),
                {{U("canal"), canal}, {U("doc"), doc}, {U("linia"), linia}, {U("alb"), alb},
                 {U("preu"), QVariant::fromValue(Money::fromDouble(preu))}});
    }
    // Writes only the header, with fixed amounts whatever lines the test adds: base 60 and total
    // 72.6, which is 60 plus 21 %.
    void Factura(int numero)
    {
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,F_PEN_COBR,"
                  "F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES "
                  "('C','A',:n,'2026-04-02',25,'BAR CENTRAL',72.6,72.6,0,'0100000',0,0,0,60)"),
                {{U("n"), numero}});
    }
    void MostraFactura(int numero)
    {
        Obre(eFactura);
        f->Client->setText(U("25"));
        f->CSerie->setText(U("A"));
        f->Numero->setText(QString::number(numero));
        ASSERT_TRUE(f->CarregaDocument(U("C3"), QString::number(numero), 4, false, false, 25, U("A")));
        ASSERT_EQ(f->Estat(), etMostra);
        // The cursor has to be at the footer for the button to act on the whole invoice; in the
        // grid it acts on the selected rows.
        f->PosaPosicio(epPeu);
        QApplication::processEvents();
    }
    // The picture goes to the folder in QUORVA_TEST_GRABS, or to the test's own folder when that
    // is unset. The result of save is not checked, so a picture cannot fail a test.
    void Foto(QWidget* w, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL_esborrar_%1.png").arg(nom)));
    }
    int N(const char* sql) { return Valor(U(sql)).toInt(); }

    FinestraEsborrar* f = nullptr;
};

}  // namespace

// Invoice 7 made from delivery notes 12 and 15, invoice 8 after it: 7 is refused (39209); once 8
// is gone, answering No to 39210 gives the lines back to notes 12 and 15 before 7 is deleted.
TEST_P(EsborrarFinestra, TheLastInvoiceGoesWithItsLinesGivenBack)
{
    for (int n : {7, 8})
        Factura(n);
    Linia(U("C3"), 7, 1, 40, 12);
    Linia(U("C3"), 7, 2, 20, 15);
    Linia(U("C3"), 8, 1, 10);
    // Note 12 still has a line of its own while note 15 has none, which covers both giving a line
    // back to an existing note and to an empty one.
    Linia(U("C2"), 12, 1, 5);
    MostraFactura(7);
    f->BotoSUPClick();
    EXPECT_EQ(f->Missatges, QList<int>{39209});
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 2);
    delete f;
    // Cleared so that TearDown does not delete the same window twice if the test stops before the
    // next one is opened.
    f = nullptr;
    Executa(U("DELETE FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=8"));
    Executa(U("DELETE FROM KDFAC WHERE F_NUM_FAC=8"));
    MostraFactura(7);
    ASSERT_GE(f->ColumnaSlot(kdcNumAlbara), 0);
    // Yes to deleting the invoice (39652), then No to 39210, in the order the questions come.
    f->Respostes = {true, false};
    f->BotoSUPClick();
    EXPECT_EQ(f->Missatges, (QList<int>{39652, 39210}));
    EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(U("|")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 0);
    EXPECT_EQ(N("SELECT MAX(L_LINEA) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=12"), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=15"), 1);
    // The risk started at 0 and rises by the returned lines with VAT: (40 + 20) × 1.21 = 72.6. The
    // line of 5 was inserted directly and never counted.
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=25"))), Money::fromDouble(72.6));
    EXPECT_EQ(f->Estat(), etBuit);
    Foto(f, U("buida"));
}

// Answering No to the confirmation keeps the invoice.
TEST_P(EsborrarFinestra, NoKeepsTheInvoice)
{
    Factura(7);
    Linia(U("C3"), 7, 1, 40);
    MostraFactura(7);
    f->Respostes = {false};
    f->BotoSUPClick();
    EXPECT_EQ(f->Missatges, QList<int>{39652});
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    // The document stays on screen, taken for change.
    EXPECT_NE(f->Estat(), etBuit);
}

// On an empty window the range dialog of delivery notes opens; notes 50 to 52 go, both series.
TEST_P(EsborrarFinestra, EmptyWindowOpensTheRangeDeletion)
{
    // Note 49 lies just below the range and must survive as the single line counted at the end.
    for (int n = 49; n <= 52; ++n)
        Linia(U("C2"), n, 1, 10);
    Obre(eAlbara);
    ASSERT_EQ(f->Estat(), etBuit);
    // The checks inside the callback count only if it ran; this flag proves that the dialog
    // opened.
    bool vist = false;
    EnObrir<TKDVECL9> pas([&](TKDVECL9* d) {
        vist = true;
        EXPECT_EQ(d->fCanal, U("C2"));
        EXPECT_FALSE(d->SerieFac->isVisible());
        EXPECT_TRUE(d->NumAlbF->isVisible());
        d->Numero->setText(U("50"));
        d->NumAlbF->setText(U("52"));
        Foto(d, U("rang"));
        d->BotoINTClick();
    });
    f->BotoSUPClick();
    EXPECT_TRUE(vist);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN"), 1);
    // The counter steps back from 52 to 49, the highest note left.
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 49);
}

// A first number that does not exist: message 40078, nothing deleted.
TEST_P(EsborrarFinestra, AMissingFirstNumberDeletesNothing)
{
    Linia(U("C2"), 50, 1, 10);
    Obre(eAlbara);
    QStringList textos;
    // The message box blocks inside BotoINTClick, so a timer has to answer it from the box's own
    // event loop. Ticks that find another kind of modal window do nothing.
    QTimer respon;
    respon.setInterval(5);
    QObject::connect(&respon, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget())) {
            textos << d->windowTitle();
            d->done(QDialog::Accepted);
        }
    });
    EnObrir<TKDVECL9> pas([&](TKDVECL9* d) {
        d->Numero->setText(U("60"));
        respon.start();
        d->BotoINTClick();
    });
    f->BotoSUPClick();
    EXPECT_EQ(textos.size(), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN"), 1);
}

// Parameterised tests run only once instantiated, here for the database engines.
EMPRESA_PROVA_MOTORS(EsborrarFinestra);
