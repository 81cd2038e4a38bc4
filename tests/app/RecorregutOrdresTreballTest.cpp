// The work-orders journey. After the first start a customer with tariff 1 and a credit limit of
// 50, two articles and a lot field on the lines are in the company; the user opens Procesos >
// Órdenes de trabajo, presses Enter on the empty number (a new order, number 1), types the article
// worked on and the customer, enters the lines (two hours of labour and a filter), saves, opens the
// large footer (a row per VAT band) and closes it again, advances the order up to delivered (the
// customer's risk takes its total, over the limit: the customer's information shows), types the
// lines' lot from button D, prints the order through the print dialog to a PDF file, and looks the
// order up again.
#include "Recorregut.h"

#include "AlbaraGuardat.h"
#include "FinestraDocument.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.OrdresTreball.h"
#include "KD.Operacions.VECL6.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.CampsExtra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}
QString Import(const QString& sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }

void Dades()
{
    // A workshop prices its work without VAT (a new company's sale prices include it).
    ExecutaEmpresa(QStringLiteral("UPDATE KDINI SET I_IVA_INC='N'"));
    GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_PERSONA,C_RIESGO,C_CRED_CON,C_IMPAGADO,C_TARIFA,"
                                  "C_SER_FAC) VALUES (12,'TALLERES SOL','ANA RUIZ',0,-50,0,'1','A')"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                  "('CALDERA','CALDERA DE GAS',1,900)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                  "('HORA','HORA DE TALLER',1,30)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES "
                                  "('FILTRO','FILTRO DE AIRE',1,12.5)"));
}

// The lines get a lot field, as the supervisor designs it in the company's options.
bool CampLot()
{
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    const int n = context.QuinaTaulaEs(QStringLiteral("KDLIN"));
    tZ72cExtraControls* model = n >= 0 ? context.Taules[size_t(n)].cExtraControls.get() : nullptr;
    if (!model)
        return false;
    const QByteArray layout = "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
                              "<defcampo><nombre>LOTE</nombre><tipo>A</tipo><longitud>12</longitud></defcampo>"
                              "</estructuraBD><hoja><nombre>Datos de la línea</nombre>"
                              "<editor><x>120</x><y>10</y><campo>LOTE</campo></editor></hoja></c_extra>";
    return ImportaCampsExtra(*model, layout, &context).Correcte();
}

QStringList Lots()
{
    QStringList r;
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT LOTE FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=1 ORDER BY L_LINEA"));
    if (q.Open())
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
    q.Close();
    GLOB().ThreadPrincipal->ConnexioEmpresa().Commit();
    return r;
}

void Escriu(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString TextPdf(const QString& parPdf)
{
    return testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), parPdf, QStringLiteral("-")});
}

TEST_F(Journey, AWorkOrderIsRecordedPricedAdvancedAndPrintedFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString pdf = root.file(QStringLiteral("orden1.pdf"));
    QStringList vist;
    QString estat, risc, linies, total, numero;
    QStringList peu, informacio, lots;
    user.AtMainWindow([&](TZ72MainF& main) {
        Dades();
        EXPECT_TRUE(CampLot());
        QMdiSubWindow* sub = OpenByOperation(main, TKDOTMF::OperacioOrdresTreball);
        auto* f = sub ? qobject_cast<TKDOTMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the work-orders window did not open";
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDOTMF"));
        user.Picture(sub, QStringLiteral("empty"));
        // Enter on the empty number: a new order with the next number.
        Escriu(f->Codi, QString());
        numero = f->Codi->text();
        Escriu(f->Article, QStringLiteral("CALDERA"));
        f->NSerieArt->setText(QStringLiteral("SN-4471"));
        f->Desc_Treball->setPlainText(QStringLiteral("No enciende: revisar piloto y cambiar filtro"));
        Escriu(f->Client, QStringLiteral("12"));
        vist << f->Empresa->text();
        // The lines: the code first, then the quantity, as the grid takes them.
        f->EntraLinies();
        EXPECT_TRUE(f->EscriuCella(0, otcCodi, QStringLiteral("HORA")));
        EXPECT_TRUE(f->EscriuCella(0, otcQuantitat, QStringLiteral("2")));
        EXPECT_TRUE(f->EscriuCella(1, otcCodi, QStringLiteral("FILTRO")));
        user.Picture(sub, QStringLiteral("lines"));
        vist << f->ImportTotal->text().trimmed();
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << QString::number(int(f->Estat()));
        user.Picture(sub, QStringLiteral("saved"));
        // The large footer: a row per VAT band; then the compact one again.
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        QCoreApplication::processEvents();
        const auto etiqueta = [f](const char* nom) {
            auto* l = f->PeuGridLIN->findChild<QLabel*>(QString::fromLatin1(nom));
            return l && l->isVisible() ? l->text().trimmed() : QStringLiteral("-");
        };
        peu << etiqueta("SumaA") << etiqueta("BaseA") << etiqueta("TotIvaA") << etiqueta("SumaB");
        user.Picture(sub, QStringLiteral("large-footer"));
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        QCoreApplication::processEvents();
        peu << etiqueta("SumaA") << etiqueta("BaseC");
        // Noted -> in progress -> finished -> delivered: the risk goes over the limit of 50.
        user.Expect(QStringLiteral("KDVECL6"), [&user, &informacio](QWidget* w) {
            auto* d = qobject_cast<TKDVECL6*>(w);
            if (!d)
                return;
            user.Picture(d, QStringLiteral("customer-information"));
            informacio << d->Titol->text() << d->CreditoConcedido->Caption().trimmed() << d->Riesgo->Caption().trimmed();
            ScriptedUser::Click(w, QStringLiteral("Aceptar"));
        });
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(f->Boto2LinA->isEnabled());
            QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        estat = Valor(QStringLiteral("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=1")).toString();
        risc = Import(QStringLiteral("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=12"));
        linies = Valor(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=1")).toString();
        user.Picture(sub, QStringLiteral("delivered"));
        // Button D: the lines' lot, typed once for every line of the order.
        user.Expect(QStringLiteral("Z72MantaF"), [&user](QWidget* w) {
            user.Picture(w, QStringLiteral("line-fields"));
            auto* lot = w->findChild<tZ72Edit*>(QStringLiteral("CAMPO_EXTRA_LOTE"));
            if (!lot) {
                ADD_FAILURE() << "no LOTE field in the line dialog";
                w->close();
                return;
            }
            lot->setFocus();
            QTest::keyClicks(lot, QStringLiteral("L-2026-07"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        EXPECT_TRUE(f->Boto2LinD->isEnabled());
        QTest::mouseClick(f->Boto2LinD, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 15000);
        lots = Lots();
        user.Picture(sub, QStringLiteral("line-fields-saved"));
        // F4: the print dialog, exported to a PDF file.
        user.Expect(QStringLiteral("TZ72LISRF"), [&user, &vist, pdf](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            user.Picture(d, QStringLiteral("print-dialog"));
            vist << QStringLiteral("dialog");
            ExpectExportacio(user, QStringLiteral("export-file"), pdf);
            EnfocaINT(d);
            d->BotoF4->click();
            if (WaitFor([pdf] { return QFile::exists(pdf); }, 15000))
                vist << QStringLiteral("pdf");
            QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
        });
        QTest::mouseClick(f->BotoF4, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 40000);
        // Confirm, then the order again by its number.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        QCoreApplication::processEvents();
        Escriu(f->Codi, QStringLiteral("1"));
        total = f->ImportTotal->text().trimmed();
        vist << QString::number(f->Linies().Files());
        user.Picture(sub, QStringLiteral("found-again"));
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // 2 x 30 + 12.5 = 72.5, plus 21 % VAT: 87.73.
    EXPECT_EQ(numero, "1");
    EXPECT_EQ(vist, QStringList({"TALLERES SOL", "87,73", QString::number(int(etMostra)), "dialog", "pdf", "2"}))
        << user.Messages.join(u'\n').toStdString();
    // Hours and filter share VAT type 1: row A holds them, row B nothing; compact, row C the base.
    EXPECT_EQ(peu, QStringList({"72,50", "72,50", "15,23", "", "-", "72,50"}));
    EXPECT_EQ(informacio, QStringList({QStringLiteral("Información del Cliente"), "-50,00", "87,73"}));
    EXPECT_EQ(lots, QStringList({"L-2026-07", "L-2026-07"}));
    EXPECT_EQ(estat, "M");
    EXPECT_EQ(risc, "87.73");
    EXPECT_EQ(linies, "2");
    EXPECT_EQ(total, "87,73");
    const QString text = TextPdf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("HORA DE TALLER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Orden de trabajo 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SN-4471"))) << text.toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
