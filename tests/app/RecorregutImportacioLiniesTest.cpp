// Lines of earlier documents as a user brings them in after the first start: Procesos > Ventas,
// a new invoice of customer 25 takes, with line button E on its first line, one unit of a
// delivery note's line of four (Insert on the row, the quantity typed) and the whole of another
// note; the invoice is stored and the notes show what is left. A new order of the same customer
// is made from its sales history with button D.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"

#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL5.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

// The company's options of every walk here: plain VAT and decimals, no boxes, stores, multiple
// lines or batches.
const char* const kOpcions = "UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_DEC_PREC=2, I_DEC_CANT=2, I_PREC_ESP='N', "
                             "I_CAN_CAJ='N', I_MULTIALM='N', I_MULTILIN='N', I_TRAZABI='N'";

QString Llegeix(const QString& sql)
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    dal::Query q(c, sql);
    QStringList r;
    if (q.Open())
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
    q.Close();
    c.Commit();
    return r.join(u'|');
}

// A text typed into the import grid's open editor, with Enter.
bool EscriuEditor(tZ72StringGrid* g, const QString& text)
{
    QCoreApplication::processEvents();
    if (!g->MostrantInplaceEdit())
        return false;
    g->InplaceEdit()->setText(text);
    QTest::keyClick(g->InplaceEdit(), Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return true;
}

// The next step: the line import window, where the user does alFinestra.
void ExpectImportacio(ScriptedUser& user, std::function<void(TKDVECL5F*)> alFinestra)
{
    user.Expect(QStringLiteral("KDVECL5F"), [alFinestra](QWidget* w) {
        auto* v = qobject_cast<TKDVECL5F*>(w);
        if (!v) {
            ADD_FAILURE() << "not the import window";
            return;
        }
        alFinestra(v);
    });
}

// A new document of the party (customer 25 unless told) on the tab of the kind, with the cursor
// on its first code cell.
bool DocumentNou(TKDVECL& f, tTipusDocument tipus, const QString& part = QStringLiteral("25"))
{
    if (!IniciaDocument(f, tipus, part))
        return false;
    f.Reixa->SetFocus();
    f.Reixa->Posiciona(f.ColumnaSlot(kdcCodi), 0);
    f.Reixa->EntraACellActual();
    f.PosaPosicio(epGridCodi);
    QCoreApplication::processEvents();
    return true;
}

// Procesos > Ventas over the stored delivery note and the company's options (dades stores what
// else the walk needs), the window active and a new document of customer 25 of the kind started
// with the cursor on its first code cell; nullptr, the failure reported and the program closed,
// when it was not.
TKDVECL* DocumentNouDeVendes(TZ72MainF& main, QMdiSubWindow*& sub, tTipusDocument tipus, const std::function<void()>& dades)
{
    InsereixAlbaraGuardat();
    ExecutaEmpresa(QString::fromLatin1(kOpcions));
    dades();
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    TKDVECL* f = ObreVendes(main, sub);
    if (!f)
        return nullptr;
    Activa(main, sub);
    if (!DocumentNou(*f, tipus)) {
        ADD_FAILURE() << "no new document of kind " << int(tipus) << ": " << int(f->Estat());
        main.close();
        return nullptr;
    }
    return f;
}

// End on the code column of the first line: the document is stored.
bool Guarda(TKDVECL& f)
{
    AlCodiDeLaPrimeraLinia(f);
    // End goes to the footer first (the amount collected), then stores.
    for (int i = 0; i < 3 && f.Estat() != etMostra; ++i)
        if (!Prem(f.BotoFIN))
            return false;
    return f.Estat() == etMostra;
}

QStringList Linies(TKDVECL& f)
{
    QStringList r;
    kdvecl::tKDLinies& l = f.LiniesReixa();
    for (int i = 0; i < l.Files(); ++i)
        if (!l.Cella(kdcCodi, i).trimmed().isEmpty())
            r << l.Cella(kdcCodi, i).trimmed() + u':' + MonedaAText(TextAMoneda(l.Cella(kdcQuantitat, i))) + u':' +
                     l.Cella(kdcNumAlbara, i).trimmed();
    return r;
}

TEST_F(Journey, AnInvoiceFromTwoDeliveryNotesWithAPartialQuantity)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList fets;
    QString llistat, dividit;
    // The invoice's import window: one unit of note 30's second line, then the whole of note 31.
    ExpectImportacio(user, [&](TKDVECL5F* v) {
        user.Picture(v, QStringLiteral("invoice_listed"));
        QStringList files;
        for (const kdvecl::tKDFilaImport& r : v->Files)
            files << r[kdvecl::iiNumMostrat] + u'/' + r[kdvecl::iiLinia];
        llistat = files.join(u' ');
        v->ReixaDoc->setFocus();
        v->ReixaDoc->SetRow(1);
        v->RefrescaBotonsSegonsPosicio();
        fets << (Prem(v->BotoINS) && EscriuEditor(v->ReixaDoc, QStringLiteral("1")) ? QStringLiteral("lowered")
                                                                                   : QStringLiteral("Insert disabled"));
        QStringList parts;
        for (const kdvecl::tKDFilaImport& r : v->Files)
            parts << r[kdvecl::iiMarca] + MonedaAText(TextAMoneda(r[kdvecl::iiQuantitat]));
        dividit = parts.join(u' ');
        v->ReixaDoc->SetRow(int(v->Files.size()) - 1);
        v->RefrescaBotonsSegonsPosicio();
        fets << (Prem(v->Boto2LinA) ? QStringLiteral("note 31") : QStringLiteral("select disabled"));
        user.Picture(v, QStringLiteral("invoice_selected"));
        fets << (Prem(v->BotoINT) ? QStringLiteral("imported") : QStringLiteral("confirm disabled"));
    });
    QStringList factura;
    bool facturaGuardada = false;
    QString restaAlbarans, pendents;
    user.AtMainWindow([&](TZ72MainF& main) {
        // An invoice from the delivery notes.
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = DocumentNouDeVendes(main, sub, eFactura, [] {
            ExecutaEmpresa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,"
                                          "L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,"
                                          "L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) "
                                          "VALUES ('C2','A',31,1,31,25,0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',' ','','',1,0,"
                                          "5,5,0,0,0,'SUPER')"),
                           {{QStringLiteral("d"), GLOB().DataUsuari().date()}});
            // The customer's terms are the notes' own: the invoice takes their lines without a question.
            ExecutaEmpresa(QStringLiteral("UPDATE KDCLI SET C_FOR_PAGO='0100000', C_NUM_VEN=0 WHERE C_NUMERO=25"));
        });
        if (!f)
            return;
        user.Picture(sub, QStringLiteral("invoice_empty"));
        fets << (Prem(f->Boto2LinE) ? QStringLiteral("E import") : QStringLiteral("E disabled"));
        factura = Linies(*f);
        user.Picture(sub, QStringLiteral("invoice_lines"));
        pendents = Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDLIM"));
        facturaGuardada = Guarda(*f);
        user.Picture(sub, QStringLiteral("invoice_saved"));
        restaAlbarans = Llegeix(QStringLiteral("SELECT L_NUM_DOC || '/' || L_LINEA || ':' || CAST(L_CANTIDAD AS INTEGER) "
                                               "FROM KDLIN WHERE L_CANAL='C2' ORDER BY L_NUM_DOC, L_LINEA"));
        pendents += u'/' + Llegeix(QStringLiteral("SELECT COUNT(*) FROM KDLIM"));

        sub->close();
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(llistat, QStringLiteral("30/1 30/2 31/1"));
    EXPECT_EQ(dividit, QStringLiteral("2 *1 3 5"));
    // What a step did inside the import window comes before the button that opened it.
    EXPECT_EQ(fets, (QStringList{QStringLiteral("lowered"), QStringLiteral("note 31"), QStringLiteral("imported"),
                                 QStringLiteral("E import")}));
    EXPECT_EQ(factura, (QStringList{QStringLiteral("VINO:1:30"), QStringLiteral("VINO:5:31")}));
    EXPECT_TRUE(facturaGuardada);
    // Note 30 keeps its first line and three of its second; note 31 is gone.
    EXPECT_EQ(restaAlbarans, QStringLiteral("30/1:2|30/2:3"));
    // The consumed lines were held until the invoice was stored.
    EXPECT_EQ(pendents, QStringLiteral("2/0"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

// A sales order from the customer's history: D on the code column of a new order of customer 25
// lists what the customer bought (the delivery note's article once); the user types 6 in its
// quantity, confirms, answers OK to the question, and the order stored has the line while the
// note keeps its own.
TEST_F(Journey, AnOrderFromTheCustomersHistory)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList fets;
    QString llistat;
    ExpectImportacio(user, [&](TKDVECL5F* v) {
        user.Picture(v, QStringLiteral("history_listed"));
        QStringList files;
        for (const kdvecl::tKDFilaImport& r : v->Files)
            files << r[kdvecl::iiCodi].trimmed();
        llistat = files.join(u' ');
        // A click on the quantity of the article's row opens it; 6 is typed.
        v->ReixaDoc->setFocus();
        v->ReixaDoc->SetRow(0);
        v->ReixaDoc->SetCol(v->ConfCol5.Posicio[kdvecl::iiQuantitat]);
        v->ReixaDoc->EntraACellActual();
        fets << (EscriuEditor(v->ReixaDoc, QStringLiteral("6")) ? QStringLiteral("typed 6") : QStringLiteral("no editor"));
        user.Picture(v, QStringLiteral("history_quantity"));
        fets << (Prem(v->BotoINT) ? QStringLiteral("confirmed") : QStringLiteral("confirm disabled"));
    });
    // The question before the order is built, answered with its OK button.
    user.ExpectMessage(QStringLiteral("Aceptar"));
    QStringList comanda;
    bool comandaGuardada = false;
    QString desades, albara, preu;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = DocumentNouDeVendes(main, sub, eComanda, [] {
            // The customer buys at the first tariff: the new line is priced from the article.
            ExecutaEmpresa(QStringLiteral("UPDATE KDCLI SET C_TARIFA='1' WHERE C_NUMERO=25"));
        });
        if (!f)
            return;
        user.Picture(sub, QStringLiteral("order_empty"));
        fets << (Prem(f->Boto2LinD) ? QStringLiteral("D history") : QStringLiteral("D disabled"));
        comanda = Linies(*f);
        preu = MonedaAText(TextAMoneda(f->LiniesReixa().Cella(kdcPreu, 0)));
        user.Picture(sub, QStringLiteral("order_lines"));
        comandaGuardada = Guarda(*f);
        user.Picture(sub, QStringLiteral("order_saved"));
        desades = Llegeix(QStringLiteral("SELECT TRIM(L_CODIGO) || ':' || CAST(L_CANTIDAD AS INTEGER) FROM KDLIN "
                                         "WHERE L_CANAL='C1' AND L_NUM_CLI=25 AND L_CODIGO<>'' ORDER BY L_LINEA"));
        albara = Llegeix(QStringLiteral("SELECT L_NUM_DOC || '/' || L_LINEA || ':' || CAST(L_CANTIDAD AS INTEGER) "
                                        "FROM KDLIN WHERE L_CANAL='C2' ORDER BY L_NUM_DOC, L_LINEA"));

        sub->close();
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(llistat, QStringLiteral("VINO"));
    EXPECT_EQ(fets, (QStringList{QStringLiteral("typed 6"), QStringLiteral("confirmed"), QStringLiteral("D history")}));
    EXPECT_EQ(comanda, QStringList{QStringLiteral("VINO:6:")});
    EXPECT_EQ(preu, QStringLiteral("5"));
    EXPECT_TRUE(comandaGuardada);
    EXPECT_EQ(desades, QStringLiteral("VINO:6"));
    // The history is only read.
    EXPECT_EQ(albara, QStringLiteral("30/1:2|30/2:4"));
    // The question before the order, under its own caption.
    EXPECT_EQ(user.Messages.filter(QStringLiteral("Generar pedido: Se generarán las líneas del pedido")).size(), 1)
        << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

// A purchase order from minimum stock: the supplier's file opens the purchases window; D on the
// code column of a new order of supplier 3 lists its two articles below their minimum (not the one
// above it); the user selects the wine with A and confirms; the order stored has the wine with the
// proposed quantity and the articles' stock is as it was.
TEST_F(Journey, APurchaseOrderFromMinimumStock)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList fets;
    QString llistat;
    ExpectImportacio(user, [&](TKDVECL5F* v) {
        QStringList files;
        int vi = -1;
        for (int i = 0; i < v->Files.size(); ++i) {
            const kdvecl::tKDFilaImport& r = v->Files[i];
            files << r[kdvecl::iiCodi].trimmed() + u':' + MonedaAText(TextAMoneda(r[kdvecl::iiQuantitat]));
            if (r[kdvecl::iiCodi].trimmed() == u"VINO")
                vi = i;
        }
        llistat = files.join(u' ');
        user.Picture(v, QStringLiteral("stock_listed"));
        v->ReixaDoc->setFocus();
        v->ReixaDoc->SetRow(std::max(vi, 0));
        v->RefrescaBotonsSegonsPosicio();
        fets << (Prem(v->Boto2LinA) ? QStringLiteral("wine") : QStringLiteral("select disabled"));
        user.Picture(v, QStringLiteral("stock_selected"));
        fets << (Prem(v->BotoINT) ? QStringLiteral("confirmed") : QStringLiteral("confirm disabled"));
    });
    QStringList comanda;
    bool comandaGuardada = false;
    QString desades, existencies;
    user.AtMainWindow([&](TZ72MainF& main) {
        for (const char* sql :
             {kOpcions,
              "INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_ACT_PCOS,P_SALD_PEN,P_FOR_PAGO) "
              "VALUES (3,'BODEGAS DEL SUR','S',0,'0103001')",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA,A_EXISTEN,A_PROVEED,"
              "A_STK_MIN,A_STK_MAX) VALUES ('VINO','VINO TINTO','01A',1,5,2,4,3,10,20)",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA,A_EXISTEN,A_PROVEED,"
              "A_STK_MIN,A_STK_MAX) VALUES ('CAVA','CAVA BRUT','01A',1,9,4,1,3,6,12)",
              "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA,A_EXISTEN,A_PROVEED,"
              "A_STK_MIN,A_STK_MAX) VALUES ('AGUA','AGUA MINERAL','01A',1,1,0.5,50,3,10,60)"})
            ExecutaEmpresa(QString::fromLatin1(sql));
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        // This product's menus have no purchases item: the supplier file's F2 opens the purchases
        // window through its entry point.
        QMdiSubWindow* sub = nullptr;
        TKDVECL* f = ObreCompres(main, sub, QStringLiteral("P1"));
        if (!f)
            return;
        Activa(main, sub);

        if (!DocumentNou(*f, eComanda, QStringLiteral("3"))) {
            ADD_FAILURE() << "no new purchase order: " << int(f->Estat());
            main.close();
            return;
        }
        user.Picture(sub, QStringLiteral("purchase_empty"));
        fets << (Prem(f->Boto2LinD) ? QStringLiteral("D stock") : QStringLiteral("D disabled"));
        comanda = Linies(*f);
        user.Picture(sub, QStringLiteral("purchase_lines"));
        comandaGuardada = Guarda(*f);
        user.Picture(sub, QStringLiteral("purchase_saved"));
        desades = Llegeix(QStringLiteral("SELECT TRIM(L_CODIGO) || ':' || CAST(L_CANTIDAD AS INTEGER) FROM KDLIN "
                                         "WHERE L_CANAL='P1' AND L_CODIGO<>'' ORDER BY L_LINEA"));
        existencies = Llegeix(QStringLiteral("SELECT TRIM(A_CODIGO) || ':' || CAST(A_EXISTEN AS INTEGER) FROM KDART "
                                             "WHERE A_CODIGO IN ('AGUA','CAVA','VINO') ORDER BY A_CODIGO"));
        sub->close();
        QCoreApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // Up to the maximum: 12 - 1 bottles of cava, 20 - 4 of wine; the water is above its minimum.
    EXPECT_EQ(llistat, QStringLiteral("CAVA:11 VINO:16"));
    EXPECT_EQ(fets, (QStringList{QStringLiteral("wine"), QStringLiteral("confirmed"), QStringLiteral("D stock")}));
    EXPECT_EQ(comanda, QStringList{QStringLiteral("VINO:16:")});
    EXPECT_TRUE(comandaGuardada);
    EXPECT_EQ(desades, QStringLiteral("VINO:16"));
    // A proposal is only a reading of the stock.
    EXPECT_EQ(existencies, QStringLiteral("AGUA:50|CAVA:1|VINO:4"));
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
