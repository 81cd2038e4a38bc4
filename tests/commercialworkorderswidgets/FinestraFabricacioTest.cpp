// The manufacturing-orders window on every engine. F2 at the button bar: with the report's right
// the order is printed to PDF and handed to correspondence addressed to its customer; without it
// the correspondence window opens; without the correspondence right F2 is off. F4 clicked with
// the mouse prints the order on screen, and with Ctrl held on that click opens the orders
// report's full dialog.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "KD.Operacions.Fabricacio.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Finestres.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using empresaprova::EmpresaProva;
using testsupport::Espera;

namespace {

class FinestraFabricacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (45,'PANADERIA SOL',0)");
        for (const char* codi : {"PAN", "BOLLO", "HARINA", "SAL"})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_ESCAND) VALUES (:c,:c,'S')", {{"c", L(codi)}});
        Ordre(123, 45, "PAN");
        Component(123, 1, "HARINA");
        Component(123, 2, "SAL");
        Ordre(124, 0, "BOLLO");
        Component(124, 1, "HARINA");
        fEnviament = DestinsLlista().EnviaCorrespondencia;
        fFinestra = OnMostraCorrespondencia();
    }
    void TearDown() override
    {
        DestinsLlista().EnviaCorrespondencia = fEnviament;
        OnMostraCorrespondencia() = fFinestra;
        EmpresaProva::TearDown();
    }
    void Ordre(int n, int client, const char* codi)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_FECH_ENT,"
                "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_E,L_P_UNIT,L_DTO,L_ST_STOCK,L_USUARIO) VALUES "
                "('OC','A',:n,1,:cli,:c,:c,10,:e,3,:e,0,0,0,0,'X')",
                {{"n", n}, {"cli", client ? QVariant(client) : QVariant(QMetaType::fromType<int>())}, {"c", L(codi)},
                 {"e", QDate(2026, 3, 20)}});
    }
    void Component(int n, int linia, const char* codi)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,"
                "L_FECH_DOC,L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES "
                "('OS','A',:n,:l,:c,:c,2,1,:d,0,3,0,1,0,'X')",
                {{"n", n}, {"l", linia}, {"c", L(codi)}, {"d", QDate(2026, 3, 1)}});
    }
    std::function<void(const tZ72EnviamentCorrespondencia&)> fEnviament;
    std::function<void()> fFinestra;
};

TEST_P(FinestraFabricacio, F2SendsThePrintedOrderToCorrespondenceOrOpensIt)
{
    struct Cas {
        const char* nom;
        int ordre;
        int senseDret;  // the operation the user may not use (0: none)
        bool f2;        // F2 enabled at the button bar
        int destinatari;  // the sending's recipient (-1: none); 0: nothing sent
        bool finestra;    // the correspondence window opened instead
    };
    const Cas casos[] = {
        {"every right: the order to its customer", 123, 0, true, 45, false},
        {"an order without customer: no recipient", 124, 0, true, -1, false},
        {"no right to the report: the window", 123, TKDFAGO::OperacioInformeFabricacio, true, 0, true},
        {"no right to correspondence: F2 off", 123, TKDFAGO::OperacioCorrespondencia, false, 0, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const int senseDret = c.senseDret;
        SetConsultaNivellAcces([senseDret](int codi) { return codi == senseDret ? AcNingun : AcTotal; });
        QList<tZ72EnviamentCorrespondencia> enviats;
        DestinsLlista().EnviaCorrespondencia = [&](const tZ72EnviamentCorrespondencia& m) { enviats << m; };
        int finestres = 0;
        OnMostraCorrespondencia() = [&] { ++finestres; };
        RespostesMissatges missatges;

        auto* f = detall::ConstrueixFinestra<TKDFAGO>(nullptr, TKDFAGO::OperacioFabricacio, tZ72Opcions());
        f->resize(1024, 600);
        f->show();
        f->ObraTaules();
        f->Codi->setText(QString::number(c.ordre));
        ASSERT_TRUE(f->CodiValida(f->Codi->text()));
        ASSERT_EQ(f->Estat(), etMostra);
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_EQ(f->BotoF2->isEnabled(), c.f2);
        if (c.f2)
            f->BotoF2->click();
        QApplication::processEvents();
        EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
        f->TancaTaules();
        delete f;

        EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
        EXPECT_EQ(finestres, c.finestra ? 1 : 0);
        ASSERT_EQ(enviats.size(), c.destinatari != 0 ? 1 : 0);
        if (enviats.isEmpty())
            continue;
        const tZ72EnviamentCorrespondencia& m = enviats.first();
        EXPECT_EQ(m.NumDestinatari, c.destinatari);
        if (c.destinatari > 0) {
            EXPECT_EQ(m.NumTaula, context.QuinaTaulaEs(L("KDCLI")));
        }
        EXPECT_TRUE(m.Assumpte.endsWith(QString::number(c.ordre))) << m.Assumpte.toStdString();
        ASSERT_EQ(m.Adjunts.size(), 1);
        ASSERT_EQ(m.Adjunts.first().Fitxers.size(), 1);
        const QString pdf = m.Adjunts.first().Fitxers.first().NomDisc;
        const QString text = testsupport::RunProgram(L("pdftotext"), {L("-layout"), pdf, L("-")});
        QFile::remove(pdf);
        // The order as the window prints it: its header and its components, no other order.
        EXPECT_TRUE(text.contains(QStringLiteral("Orden %1").arg(c.ordre))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("HARINA"))) << text.toStdString();
        EXPECT_EQ(text.contains(L("PANADERIA SOL")), c.destinatari > 0) << text.toStdString();
        EXPECT_FALSE(text.contains(c.ordre == 123 ? L("BOLLO") : L("PAN PAN"))) << text.toStdString();
    }
}

TEST_P(FinestraFabricacio, F4ClickedWithCtrlOpensTheFullDialog)
{
    struct Cas {
        const char* nom;
        Qt::KeyboardModifiers tecles;
        bool complet;
    };
    const Cas casos[] = {
        {"a plain click: the order on screen", Qt::NoModifier, false},
        {"Ctrl held on the click: every order", Qt::ControlModifier, true},
    };
    auto* f = detall::ConstrueixFinestra<TKDFAGO>(nullptr, TKDFAGO::OperacioFabricacio, tZ72Opcions());
    f->resize(1024, 600);
    f->show();
    f->ObraTaules();
    f->Codi->setText(L("123"));
    ASSERT_TRUE(f->CodiValida(f->Codi->text()));
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF4->isEnabled());
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QString titol;
        bool seleccio = false;
        EnObrir<TZ72LISRF> dialeg([&](TZ72LISRF* d) {
            titol = d->windowTitle();
            seleccio = d->findChild<QWidget*>(L("Seleccion")) != nullptr;
            d->BotoESC->click();
        });
        QTest::mouseClick(f->BotoF4, Qt::LeftButton, c.tecles);
        EXPECT_TRUE(dialeg.Fet());
        EXPECT_EQ(seleccio, c.complet);
        EXPECT_EQ(titol, c.complet ? L("Listado de órdenes de fabricación") : f->windowTitle());
        EXPECT_EQ(f->Estat(), etMostra);
    }
    f->TancaTaules();
    delete f;
}

// The window shown and active, so that keys reach it as a user's do.
TKDFAGO* ObreFinestra()
{
    auto* f = detall::ConstrueixFinestra<TKDFAGO>(nullptr, TKDFAGO::OperacioFabricacio, tZ72Opcions());
    f->resize(1024, 600);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    f->ObraTaules();
    return f;
}

// A key to whatever has the focus in the window, as the keyboard sends it.
void Tecla(TKDFAGO* f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : f, k, m);
    QApplication::processEvents();
}

QStringList Codis(const TKDFAGO* f)
{
    QStringList r;
    for (const tKDFAGOFila& fila : f->Files())
        r << fila[fcCodi];
    return r;
}

// A stored order with batches: Backspace at the button bar leaves no row current on the grid and
// a click lands on the clicked row's batch cell; the line keys neither add nor remove components.
// Without batches Backspace goes to the phase date.
TEST_P(FinestraFabricacio, AStoredOrdersKeysAndMouseReachOnlyItsBatches)
{
    for (const bool partides : {true, false}) {
        SCOPED_TRACE(partides ? "batches" : "no batches");
        Executa(partides ? "UPDATE KDINI SET I_TRAZABI='S', I_VEN_CV12='N', I_VEN_CV1='N', I_VEN_CV2='T'"
                         : "UPDATE KDINI SET I_TRAZABI='N', I_VEN_CV12='N', I_VEN_CV1='N', I_VEN_CV2='N'");
        context.RefrescaValorsTaulaINI();
        RespostesMissatges missatges;
        TKDFAGO* f = ObreFinestra();
        f->Codi->setText(L("123"));
        ASSERT_TRUE(f->CodiValida(f->Codi->text()));
        ASSERT_EQ(f->Estat(), etMostra);
        const int partida = f->Store().ConfCol().Posicio[fcPartida];
        ASSERT_EQ(partida >= 0, partides);
        Tecla(f, Qt::Key_Backspace);
        EXPECT_EQ(f->Estat(), etModificant);
        if (!partides) {
            EXPECT_EQ(QApplication::focusWidget(), f->FechaFase);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), f->Reixa);
            EXPECT_EQ(f->Reixa->currentRow(), -1);
            QTest::mouseClick(f->Reixa->viewport(), Qt::LeftButton, {},
                              f->Reixa->visualRect(f->Reixa->model()->index(1, 0)).center());
            EXPECT_EQ(f->Reixa->currentRow(), 1);
            EXPECT_EQ(f->Reixa->currentColumn(), partida);
            // At the code column: no line is added or removed.
            const int codi = f->Store().ConfCol().Posicio[fcCodi];
            for (auto [tecla, mods] : {std::pair{Qt::Key_Insert, Qt::ControlModifier},
                                       std::pair{Qt::Key_Delete, Qt::ControlModifier},
                                       std::pair{Qt::Key_Down, Qt::NoModifier}}) {
                f->Reixa->setCurrentCell(1, codi);
                Tecla(f, tecla, mods);
                EXPECT_EQ(Codis(f), QStringList({"HARINA", "SAL"}));
                EXPECT_EQ(f->Reixa->rowCount(), 2);
            }
            f->RefrescaBotonsSegonsPosicio();
            EXPECT_FALSE(f->BotoF3->isEnabled());
        }
        EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
        f->TancaTaules();
        delete f;
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=123").toInt(), 2);
    }
}

// A new order without finished article: its components are typed from an empty first row; Down
// past a typed last row opens another, Ctrl+Insert and Ctrl+Delete add and remove rows; F3 at the
// code column searches the articles from the typed text, and a code that matches none opens the
// same search.
TEST_P(FinestraFabricacio, ANewOrdersComponentsAreTypedWithLineKeysAndTheArticleSearch)
{
    RespostesMissatges missatges;
    TKDFAGO* f = ObreFinestra();
    ASSERT_TRUE(f->CodiValida(QString()));
    ASSERT_EQ(f->Estat(), etAlta);
    const int codi = f->Store().ConfCol().Posicio[fcCodi];
    f->Reixa->setFocus();
    ASSERT_TRUE(Espera([f] { return f->Reixa->rowCount() == 1; })) << f->Reixa->rowCount();
    ASSERT_TRUE(f->EscriuCella(0, fcCodi, L("HARINA")));
    f->Reixa->setCurrentCell(0, codi);
    Tecla(f, Qt::Key_Down);
    EXPECT_EQ(Codis(f), QStringList({"HARINA", ""}));
    EXPECT_EQ(f->Reixa->currentRow(), 1);
    // Down again past the empty last row stays.
    Tecla(f, Qt::Key_Down);
    EXPECT_EQ(f->Reixa->rowCount(), 2);
    f->Reixa->setCurrentCell(0, codi);
    Tecla(f, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Codis(f), QStringList({"", "HARINA", ""}));
    EXPECT_EQ(f->Reixa->currentRow(), 0);
    Tecla(f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Codis(f), QStringList({"HARINA", ""}));

    // F3 in the code cell being typed: the search starts from "SA" and the chosen article is
    // validated into the row.
    f->Reixa->setCurrentCell(1, codi);
    f->Reixa->editItem(f->Reixa->item(1, codi));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, L("SA"));
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->BotoF3->isEnabled());
    QString inici;
    bool trobat = false;
    EnObrir<TZ72FinestraBuscar> busca([&](TZ72FinestraBuscar* w) {
        trobat = Espera([w] { return w->ValorResultat().trimmed() == L("SAL"); });
        if (tZ72Edit* e = w->DonaEditCamp(L("A_CODIGO"), false))
            inici = e->text();
        w->BotoSpeedINTClick();
    });
    QTest::keyClick(editor, Qt::Key_F3);
    ASSERT_TRUE(Espera([&busca] { return busca.Fet(); }));
    EXPECT_TRUE(trobat);
    EXPECT_EQ(inici.trimmed(), L("SA"));
    EXPECT_TRUE(Espera([f] { return Codis(f) == QStringList({"HARINA", "SAL"}); }))
        << Codis(f).join(u'|').toStdString();
    EXPECT_EQ(f->Files()[1][fcDescripcio], L("SAL"));

    // A code that matches no article: the search opens; cancelled, the row keeps its old code.
    EnObrir<TZ72FinestraBuscar> cancel([](TZ72FinestraBuscar* w) { w->BotoSpeedESCClick(); });
    f->Reixa->item(1, codi)->setText(L("XYZ"));
    ASSERT_TRUE(Espera([&cancel] { return cancel.Fet(); }));
    EXPECT_EQ(Codis(f), QStringList({"HARINA", "SAL"}));
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
    f->TancaTaules();
    delete f;
}

// The header's customer and finished article: F3 searches them; a customer that does not exist, or
// an article without recipe, empties the field and opens the same search; the chosen value is taken
// as if typed.
TEST_P(FinestraFabricacio, TheHeadersCustomerAndArticleAreSearchedWithF3)
{
    RespostesMissatges missatges;
    TKDFAGO* f = ObreFinestra();
    ASSERT_TRUE(f->CodiValida(QString()));
    ASSERT_EQ(f->Estat(), etAlta);
    f->Cliente->setFocus();
    ASSERT_TRUE(Espera([f] { return f->Cliente->hasFocus(); }));
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_TRUE(f->BotoF3->isEnabled());
    // F3 at the customer: the search over the customers; the chosen one is validated.
    bool trobat = false;
    EnObrir<TZ72FinestraBuscar> client([&trobat](TZ72FinestraBuscar* w) {
        trobat = Espera([w] { return w->ValorResultat().trimmed() == L("45"); });
        w->BotoSpeedINTClick();
    });
    QTest::keyClick(f->Cliente, Qt::Key_F3);
    ASSERT_TRUE(Espera([&client] { return client.Fet(); }));
    EXPECT_TRUE(trobat);
    EXPECT_TRUE(Espera([f] { return f->Descripcio->text() == L("PANADERIA SOL"); }))
        << f->Descripcio->text().toStdString();
    EXPECT_EQ(f->Cliente->text(), L("45"));
    // A customer that does not exist: emptied, and the search opens (cancelled here).
    EnObrir<TZ72FinestraBuscar> noClient([](TZ72FinestraBuscar* w) { w->BotoSpeedESCClick(); });
    f->Cliente->setFocus();
    f->Cliente->setText(L("999"));
    QTest::keyClick(f->Cliente, Qt::Key_Return);
    ASSERT_TRUE(Espera([&noClient] { return noClient.Fet(); }));
    EXPECT_TRUE(f->Cliente->text().isEmpty());
    EXPECT_TRUE(f->Descripcio->text().isEmpty());
    // An article without recipe: emptied, and the article search opens; SAL chosen there (the last
    // article: a search that started again would land on another).
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_ESCAND) VALUES ('AGUA','AGUA','N')");
    trobat = false;
    EnObrir<TZ72FinestraBuscar> article([&trobat](TZ72FinestraBuscar* w) {
        if (tZ72Edit* e = w->DonaEditCamp(L("A_CODIGO"), false))
            e->setText(L("SAL"));
        trobat = Espera([w] { return w->ValorResultat().trimmed() == L("SAL"); });
        w->BotoSpeedINTClick();
    });
    f->CodigoArticulo->setFocus();
    f->CodigoArticulo->setText(L("AGUA"));
    QTest::keyClick(f->CodigoArticulo, Qt::Key_Return);
    ASSERT_TRUE(Espera([&article] { return article.Fet(); }));
    EXPECT_TRUE(trobat);
    EXPECT_TRUE(Espera([f] { return f->CodigoArticulo->text() == L("SAL"); }))
        << f->CodigoArticulo->text().toStdString();
    EXPECT_EQ(f->DescripcionArticulo->text(), L("SAL"));
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
    f->TancaTaules();
    delete f;
}

// Enter walks a new order's header in its order: the options decide which fields are on the way
// (boxes, warehouses, batch), an article's description is passed over unless it holds a "_" to
// complete (then selected from it), the phase date is typed over whole, and Enter in the last
// field finishes the order.
TEST_P(FinestraFabricacio, EnterWalksTheHeaderToItsEndAndFinishesTheNewOrder)
{
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_ESCAND) VALUES ('TARTA','TARTA DE _','S')");
    for (const char* compost : {"PAN", "TARTA"})
        Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE,E_MERMA) "
                "VALUES (:c,1,'HARINA','HARINA',2,1,0)",
                {{"c", L(compost)}});
    struct Cas {
        const char* nom;
        const char* opcions;
        const char* article;
        const char* cami;  // the fields Enter reaches after the number, in order
        const char* descripcio;
    };
    const Cas casos[] = {
        {"no options", "I_CAN_CAJ='N', I_MULTIALM='N', I_TRAZABI='N'", "PAN",
         "Cliente CodigoArticulo Cantidad Fase FechaEntrega FechaFase RebajarExistencia", "PAN"},
        {"boxes and warehouses", "I_CAN_CAJ='S', I_MULTIALM='S', I_TRAZABI='N'", "PAN",
         "Cliente CodigoArticulo Cantidad Fase Cajas FechaEntrega FechaFase RebajarExistencia AlmacenE AlmacenS", "PAN"},
        {"batches", "I_CAN_CAJ='N', I_MULTIALM='N', I_TRAZABI='S', I_VEN_CV12='N', I_VEN_CV1='N', I_VEN_CV2='T'", "PAN",
         "Cliente CodigoArticulo Cantidad Fase FechaEntrega FechaFase RebajarExistencia Partida FechaPartida", "PAN"},
        {"a description to complete", "I_CAN_CAJ='N', I_MULTIALM='N', I_TRAZABI='N'", "TARTA",
         "Cliente CodigoArticulo DescripcionArticulo Cantidad Fase FechaEntrega FechaFase RebajarExistencia",
         "TARTA DE FRESA"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(QStringLiteral("UPDATE KDINI SET %1").arg(L(c.opcions)));
        context.RefrescaValorsTaulaINI();
        RespostesMissatges missatges;
        TKDFAGO* f = ObreFinestra();
        const QHash<QString, QString> escrit{{L("Cliente"), L("45")}, {L("CodigoArticulo"), L(c.article)},
                                             {L("Fase"), L("1")},     {L("Cajas"), L("2")},
                                             {L("DescripcionArticulo"), L("FRESA")}, {L("Partida"), L("L1")}};
        f->Codi->setFocus();
        Tecla(f, Qt::Key_Return);
        QStringList cami;
        QString seleccioDescripcio, seleccioData;
        while (f->Estat() == etAlta && cami.size() < 20) {
            QWidget* w = QApplication::focusWidget();
            if (!w || !f->isAncestorOf(w) || w == f->Reixa || f->Reixa->isAncestorOf(w))
                break;
            cami << w->objectName();
            QApplication::processEvents();
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (w == f->DescripcionArticulo)
                    seleccioDescripcio = e->selectedText();
                if (w == f->FechaFase)
                    seleccioData = e->selectedText() == e->text() ? L("all") : e->selectedText();
                if (escrit.contains(w->objectName()))
                    QTest::keyClicks(e, escrit.value(w->objectName()));
            }
            Tecla(f, Qt::Key_Return);
        }
        EXPECT_EQ(cami.join(u' '), L(c.cami));
        EXPECT_EQ(seleccioData, L("all"));
        if (QByteArray(c.article) == "TARTA") {
            EXPECT_EQ(seleccioDescripcio, L("_"));
        }
        // The last Enter finished the order.
        ASSERT_EQ(f->Estat(), etMostra) << missatges.Textos.join(u'|').toStdString();
        const QVariant numero = f->Codi->text().toLongLong();
        EXPECT_EQ(Valor("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=:n", {{"n", numero}}).toString().trimmed(),
                  L(c.descripcio));
        EXPECT_EQ(Valor("SELECT L_CODIGO FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=:n", {{"n", numero}}).toString().trimmed(),
                  L("HARINA"));
        EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
        f->TancaTaules();
        delete f;
    }
}

// A stored order with batches taken up again: Enter from the phase date goes to the batch, and
// from the batch date to the first component whose batch is still to be typed, its cell open.
TEST_P(FinestraFabricacio, EnterFromTheBatchDateOfAStoredOrderOpensTheFirstComponentWithoutBatch)
{
    Executa("UPDATE KDINI SET I_TRAZABI='S', I_VEN_CV12='N', I_VEN_CV1='N', I_VEN_CV2='T'");
    context.RefrescaValorsTaulaINI();
    Executa("UPDATE KDLIN SET L_ADIC2='H1' WHERE L_CANAL='OS' AND L_NUM_DOC=123 AND L_CODIGO='HARINA'");
    RespostesMissatges missatges;
    TKDFAGO* f = ObreFinestra();
    f->Codi->setText(L("123"));
    ASSERT_TRUE(f->CodiValida(f->Codi->text()));
    ASSERT_EQ(f->Estat(), etMostra);
    f->BotoINIClick();
    ASSERT_EQ(f->Estat(), etModificant);
    QStringList cami;
    for (int i = 0; i < 5 && QApplication::focusWidget() && QApplication::focusWidget() != f->Reixa &&
                    !f->Reixa->isAncestorOf(QApplication::focusWidget());
         ++i) {
        cami << QApplication::focusWidget()->objectName();
        Tecla(f, Qt::Key_Return);
    }
    EXPECT_EQ(cami.join(u' '), L("Fase FechaEntrega FechaFase Partida FechaPartida"));
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_EQ(f->Reixa->currentRow(), 1);
    EXPECT_EQ(f->Reixa->currentColumn(), f->Store().ConfCol().Posicio[fcPartida]);
    EXPECT_TRUE(f->Reixa->isAncestorOf(QApplication::focusWidget())) << "the batch cell is not open";
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
    f->TancaTaules();
    delete f;
}

EMPRESA_PROVA_MOTORS(FinestraFabricacio);

}  // namespace
