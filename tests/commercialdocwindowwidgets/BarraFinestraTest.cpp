// The document window's bar and control states on every engine: the buttons each position shows
// and enables, the header edits and kind tabs by state, End finding the last document of a
// party or of a series, the arrows stepping between documents, Home dropping a new document or
// giving back imported lines (a failure keeping them), and the limits of the advances used.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class FinestraBarra : public TKDVECL {
public:
    using TKDVECL::TKDVECL;
    void Avisa(int id, const QStringList& args) override
    {
        Missatges << id;
        Arguments << args;
    }
    bool Confirma(int id, const QStringList&, tBotonsPregunta, int) override
    {
        Missatges << id;
        return RespostaConfirma;
    }
    void ObreCobramentsFactura(const QString&, int, const QDate&, int) override {}
    void ObreFitxaParticipant(int, int) override {}
    void ObreCercaArticle() override {}
    qint64 ObreCercaParticipant(int) override { return 0; }
    void AvisaError(const QString& e) override { Errors << e; }
    int SegonsEsperaGravar() const override { return 1; }
    QList<int> Missatges;
    QStringList Arguments, Errors;
    bool RespostaConfirma = true;
};

class BarraFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2, I_IVA1=21, I_IVA2=10, I_DEC_MON=2"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                  "VALUES ('VINO','VINO TINTO','01A',1,5,40)"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        for (int c : {7, 8, 9})
            Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,"
                      "C_TARIFA,C_CL_IVA) VALUES (:n,:e,0,'0103001',0,0,0,'1','A')"),
                    {{U("n"), c}, {U("e"), c == 7 ? U("BAR SIETE") : U("BAR OCHO")}});
        context.RefrescaValorsTaulaINI();
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
    }
    void TearDown() override
    {
        delete f;
        delete KDVECLVendes;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Obre(tTipusDocument tipus, QSize mida = QSize(1024, 768))
    {
        f = detall::ConstrueixFinestra<FinestraBarra>(nullptr, OperacioVendes, tZ72Opcions());
        f->resize(mida);
        f->show();
        QApplication::processEvents();
        f->SeleccionaTipus(tipus);
        QApplication::processEvents();
    }
    void Linia(const QString& canal, int doc, int linia, int part, const QVariant& alb = {}, double q = 2)
    {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                  "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES (:canal,'A',:doc,:linia,:alb,:part,0,0,"
                  "'0103001',0,:data,:data,'VINO','VINO TINTO',' ',1,0,5,:q,0,0,0,'X')"),
                {{U("canal"), canal}, {U("doc"), doc}, {U("linia"), linia}, {U("alb"), alb}, {U("part"), part},
                 {U("data"), QDate::currentDate()}, {U("q"), q}});
    }
    void Factura(int numero, int part)
    {
        Linia(U("C3"), numero, 1, part);
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                  "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1,F_STATUS) VALUES "
                  "('C','A',:n,:d,:d,:p,'BAR',12.1,12.1,0,'0103001',0,0,0,10,1)"),
                {{U("n"), numero}, {U("d"), QDate::currentDate()}, {U("p"), part}});
    }
    // Enabled states of the bar, in string order, as letters: "1" enabled, "0" disabled.
    QString Actius()
    {
        QString s;
        for (QWidget* b : std::initializer_list<QWidget*>{f->Boto2LinA, f->Boto2LinB, f->Boto2LinC, f->Boto2LinD,
                                                           f->Boto2LinE, f->BotoF2, f->BotoF3, f->BotoF4,
                                                           f->BotoANTERIOR, f->BotoSEGUENT, f->BotoINS, f->BotoSUP,
                                                           f->BotoINI, f->BotoFIN, f->BotoINT, f->BotoESC})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    void Foto(const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        QApplication::processEvents();
        f->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL_barra_%1.png").arg(nom)));
    }
    bool PestanyaActiva(tTipusDocument t) { return f->PageControl->isTabEnabled(f->PageControl->indexOf(f->Pestanyes[size_t(t)])); }

    FinestraBarra* f = nullptr;
};

TEST_P(BarraFinestra, EmptyWindowAndNumberPositions)
{
    Obre(eFactura);
    ASSERT_EQ(f->Estat(), etBuit);
    f->Client->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->VECLPosicio, epIdentificaCliPro);
    EXPECT_EQ(f->CadenaBotonsActual.left(5), U("VJBca"));
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    EXPECT_EQ(DonaTag(f->Boto2LinA), 39684);
    EXPECT_TRUE(f->CSerie->isEnabled());
    Foto(U("vacia_cliente"));
    // At the number of an empty sales invoice only Home and End are enabled.
    f->Numero->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->VECLPosicio, epNumero);
    EXPECT_EQ(f->CadenaBotonsActual, U("vjbcg_wdxzy_pVBac"));
    EXPECT_EQ(Actius(), U("0000000000001100"));
    Foto(U("vacia_numero"));
}

TEST_P(BarraFinestra, ANewDocumentLocksTheTabsAndIsDroppedWithoutLines)
{
    Obre(eAlbara);
    f->Client->setFocus();
    f->Client->setText(U("7"));
    f->Numero->setFocus();
    QTest::keyClick(f->Numero, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etAlta);
    for (tTipusDocument t : {ePlantilla, ePressupost, eComanda, eFactura})
        EXPECT_FALSE(PestanyaActiva(t));
    EXPECT_TRUE(PestanyaActiva(eAlbara));
    EXPECT_FALSE(f->CSerie->isEnabled());
    Foto(U("albaran_nuevo"));
    // Home drops the new document without lines silently.
    f->BotoINIClick();
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>());
    EXPECT_EQ(f->Estat(), etBuit);
    for (tTipusDocument t : {ePlantilla, ePressupost, eComanda, eAlbara, eFactura})
        EXPECT_TRUE(PestanyaActiva(t));
    EXPECT_TRUE(f->CSerie->isEnabled());
}

TEST_P(BarraFinestra, EndFindsTheLastOrderOfTheCustomerAndTheArrowsStep)
{
    // Customer 7's orders: internal 20 and 21 shown as 900 and 500; customer 8's 22.
    Linia(U("C1"), 20, 1, 7, 900);
    Linia(U("C1"), 21, 1, 7, 500);
    Linia(U("C1"), 22, 1, 8, 999);
    Obre(eComanda);
    f->Client->setFocus();
    f->Client->setText(U("7"));
    f->Numero->setFocus();
    QApplication::processEvents();
    f->BotoFINClick();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etMostra) << f->Missatges.size();
    EXPECT_EQ(f->Numero->text(), U("900"));
    EXPECT_TRUE(f->MostrarDocumentsDunSolCLIPCLPRO);
    EXPECT_FALSE(f->BotoSEGUENT->isEnabled());
    EXPECT_TRUE(f->BotoANTERIOR->isEnabled());
    Foto(U("pedido_fin"));
    // Back within the customer's orders by the shown number, then no further.
    f->BotoANTERIORClick();
    QApplication::processEvents();
    EXPECT_EQ(f->Numero->text(), U("500"));
    EXPECT_TRUE(f->BotoSEGUENT->isEnabled());
    f->BotoANTERIORClick();
    QApplication::processEvents();
    EXPECT_EQ(f->Numero->text(), U("500"));
    EXPECT_FALSE(f->BotoANTERIOR->isEnabled());
    // A customer without orders: the message, the focus back to the party.
    f->BotoINTClick();
    f->Client->setText(U("8"));
    Executa(U("DELETE FROM KDLIN WHERE L_NUM_CLI=8"));
    f->Numero->setFocus();
    QApplication::processEvents();
    f->BotoFINClick();
    EXPECT_EQ(f->Missatges.value(f->Missatges.size() - 1), 39626);
    EXPECT_EQ(f->Estat(), etBuit);
}

TEST_P(BarraFinestra, EndFindsTheLastInvoiceOfTheSeriesOrOfTheCustomer)
{
    Factura(10, 7);
    Factura(11, 8);
    Factura(12, 7);
    Executa(U("DELETE FROM KDFAC WHERE F_NUM_FAC=12"));  // lines without a header row are no invoice
    Obre(eFactura);
    // No party: the series' last invoice and its customer.
    f->CSerie->setText(U("A"));
    f->Numero->setFocus();
    QApplication::processEvents();
    f->BotoFINClick();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Numero->text(), U("11"));
    EXPECT_EQ(f->Client->text().trimmed(), U("8"));
    EXPECT_FALSE(f->MostrarDocumentsDunSolCLIPCLPRO);
    // The footer of a shown invoice: Home rectifies, End prints, Delete for the last of the series.
    ASSERT_EQ(f->VECLPosicio, epPeu);
    EXPECT_EQ(f->CadenaBotonsActual.mid(13, 2), U("JH"));
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    Foto(U("factura_pie"));
    {
        // End at the footer opens the document print dialog; leaving it prints nothing.
        QString dialeg;
        EnObrir<QWidget> pas([&](QWidget* w) {
            dialeg = QString::fromLatin1(w->metaObject()->className());
            QTimer::singleShot(0, w, [w] { w->close(); });
        });
        f->BotoFINClick();
        // The print questions' dialog (the framework's dialog form without the report catalogue).
        EXPECT_TRUE(dialeg == U("TZ72LISRF") || dialeg == U("TZ72DLGF")) << dialeg.toStdString();
    }
    // Customer 7 typed, no number: its last invoice.
    f->BotoINTClick();
    f->Client->setText(U("7"));
    f->Numero->setFocus();
    QApplication::processEvents();
    f->CSerie->setText(U("A"));
    f->BotoFINClick();
    QApplication::processEvents();
    EXPECT_EQ(f->Numero->text(), U("10"));
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    // A customer without invoices.
    f->BotoINTClick();
    f->Client->setText(U("9"));
    f->Numero->setFocus();
    QApplication::processEvents();
    f->CSerie->setText(U("A"));
    f->BotoFINClick();
    EXPECT_EQ(f->Missatges.value(f->Missatges.size() - 1), 39611);
}

TEST_P(BarraFinestra, DroppingChangesGivesImportedLinesBackOrKeepsThem)
{
    // Quotation 5 of customer 7 shown; delivery note 30 gave it its line 2 whole.
    Linia(U("C0"), 5, 1, 7);
    Linia(U("C2"), 30, 1, 7);
    Linia(U("C2"), 30, 2, 7, {}, 6);
    QVariantMap linia;
    {
        dal::Query q(Empresa(), U("SELECT * FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30 AND L_LINEA=2"));
        ASSERT_TRUE(q.Open());
        for (int i = 0; i < q.FieldCount(); ++i)
            linia.insert(q.FieldName(i).toUpper(), q.Value(i));
    }
    Executa(U("DELETE FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30 AND L_LINEA=2"));
    Obre(ePressupost);
    f->Client->setText(U("7"));
    f->Numero->setFocus();
    f->Numero->setText(U("5"));
    QApplication::processEvents();
    ASSERT_TRUE(f->CarregaDocument(U("C0"), U("5"), 4, false, false, 7, U("A")));
    ASSERT_EQ(f->Estat(), etMostra);
    f->LiniesImportades.Afegeix(linia, true);
    // The server fails: the user is told, nothing changes and the line stays pending.
    f->LiniesImportades.OnPas = [](const QString&) { throw Exception(U("sin conexión")); };
    f->Client->setFocus();
    QApplication::processEvents();
    f->PosaPosicio(epIdentificaCliPro);
    EXPECT_FALSE(f->AbandonaDocument(false));
    ASSERT_EQ(f->Errors.size(), 1);
    EXPECT_TRUE(f->Errors.first().contains(U("sin conexión")));
    EXPECT_FALSE(f->LiniesImportades.Buida());
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30")).toInt(), 1);
    // Tried again: the line is back in its delivery note and the quotation shown as stored.
    f->LiniesImportades.OnPas = nullptr;
    EXPECT_TRUE(f->AbandonaDocument(false));
    EXPECT_TRUE(f->LiniesImportades.Buida());
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30")).toInt(), 2);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->VECLPosicio, epPeu);
}

TEST_P(BarraFinestra, AdvancesUsedStayWithinTheirLimit)
{
    Obre(eFactura);
    f->ImportAnticipsMax = Money::fromInteger(50);
    struct Cas {
        const char* valor;
        bool valid;
    };
    for (const Cas& c : {Cas{"0", true}, Cas{"50", true}, Cas{"25,5", true}, Cas{"-1", false}, Cas{"50,01", false}}) {
        QString v = U(c.valor);
        EXPECT_EQ(f->ImprAnticipsValida(v, false), c.valid) << c.valor;
    }
}

EMPRESA_PROVA_MOTORS(BarraFinestra);

}  // namespace
