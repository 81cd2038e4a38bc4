// The touch sale window's frames on a real company: the waiter key dialog (cards typed as keys,
// the growing pause), the customer frames (new customers from two workstations at once), the
// customer and article searches, reprint and pending documents.
#include "RestaurantTPT.h"
#include "../reports/printing/PlanificadorCups.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "KD.Mestres.Venedors.h"
#include "VQ.Operacions.ClauCambrer.h"
#include "VQ.Operacions.TPT.Accions.Frames.h"
#include "VQ.Operacions.TPT.Cerques.h"
#include "VQ.Operacions.TPT.Clients.h"
#include "VQ.Operacions.TPT.Reimpressio.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Taules.Execucio.h"
#include "KD.Calc.Schema.h"
#include "Z72.Controls.TeclatVirtual.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include "EsperaEvents.h"
#include "EstacioProva.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <iostream>
#include <string>

using namespace empresaprova;

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

class FramesTPT : public RestaurantTPT {
protected:
    void SetUp() override
    {
        RestaurantTPT::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Articles({{"A1", "ENTRECOT DE TERNERA", "10"}, {"A2", "O'HARA TINTO", "5"}, {"B1", "PAN", "2"}});
        Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (6,'LUIS',1)");
        Taules({5, 6, 7});
        TVQTPT::OnMissatge = [this](const QString& t, int, int) {
            fMissatges << t;
            return fResposta;
        };
        tVQClauCambrer::Reinicia();
    }
    void TearDown() override
    {
        fFinestra.reset();
        TVQTPTPSWF::OnMostrat = nullptr;
        TVQTPTPSWF::OnPausa = nullptr;
        TVQFrameTPTReimprimirTickets::OnReimprimeix = nullptr;
        OnRegistraFuncionsAvaluador = nullptr;
        tVQTPC_Dades::OnImprimeixDocumentTPV = nullptr;
        tVQElaboracio::OnImprimirElaboracio = nullptr;
        tZ72CaixoEfectiu::Finalitza();
        RestaurantTPT::TearDown();
    }
    // Opens table parTaula as waiter 5.
    void ObreTaula(TVQTPT& f, int parTaula)
    {
        f.EscullVenedor(5);
        f.EditNumeroTaula->setText(QString::number(parTaula));
        QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    }
    template <class T>
    T* Frame(TVQTPT& f)
    {
        return qobject_cast<T*>(f.FrameActiu());
    }
    QStringList fMissatges;
    int fResposta = 6;  // Yes
};

// --- Waiter key dialog --------------------------------------------------------------------------

TEST_P(FramesTPT, WaiterCardsSelectTheWaiterOnlyWithTheRightKey)
{
    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 5, QStringLiteral("1234")));
    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 6, QStringLiteral("9")));
    TVQTPT& f = Obre();
    ASSERT_TRUE(f.CalMostrarFinestraPSW);
    EXPECT_LT(f.Dades->VenedorCambrerEscollit, 0);
    std::vector<int> pauses;
    TVQTPTPSWF::OnPausa = [&](int s) { pauses.push_back(s); };

    struct Cas {
        const char* teclejat;
        int resultat;
        int cambrer;
        int avisos;
    } casos[] = {
        {"#77$1234$", mrCancel, -1, 0},  // unknown number: dropped
        {"#5$99$", mrCancel, -1, 1},     // wrong key: not selected
        {"#6$1234$", mrCancel, -1, 1},   // another waiter's key
        {"#5$1234$", mrOk, 5, 0},        // right key: selected, dialog closed
    };
    for (const Cas& c : casos) {
        fMissatges.clear();
        TVQTPTPSWF::OnMostrat = [&](TVQTPTPSWF& d) {
            EXPECT_EQ(d.PanelVendedores->parentWidget(), &d);
            QTest::keyClicks(d.EditPSW, QString::fromLatin1(c.teclejat));
            if (d.isVisible())
                QTest::keyClick(d.EditPSW, Qt::Key_Escape);
        };
        EXPECT_EQ(TVQTPTPSWF::VQTPT_MostraFinestraPSW(&f), c.resultat) << c.teclejat;
        EXPECT_EQ(f.Dades->VenedorCambrerEscollit, c.cambrer) << c.teclejat;
        EXPECT_EQ(fMissatges.size(), c.avisos) << c.teclejat << fMissatges.join('|').toStdString();
        // The panel went back to the sale window.
        EXPECT_EQ(f.PanelVendedores->window(), &f);
        EXPECT_FALSE(f.MostrantFinestraPSW);
    }
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(f.Dades->pVenedorCambrerDocument, 5);

    // Wrong keys typed by hand for waiter 6: the pause grows from the third, and opening the
    // dialog again does not start the count over.
    for (int obertura = 0; obertura < 2; ++obertura) {
        TVQTPTPSWF::OnMostrat = [&](TVQTPTPSWF& d) {
            f.IndexVenedorActiu = int(f.Llistes.VenedorsCodi.indexOf("6", 1));
            for (int k = 0; k < 2; ++k) {
                QTest::keyClicks(d.EditPSW, "1");
                QTest::keyClick(d.EditPSW, Qt::Key_Return);
            }
            QTest::keyClick(d.EditPSW, Qt::Key_Escape);
        };
        EXPECT_EQ(TVQTPTPSWF::VQTPT_MostraFinestraPSW(&f), mrCancel);
    }
    // The card with another waiter's key counted one already.
    EXPECT_EQ(pauses, (std::vector<int>{9, 12, 15}));
    // The right key by hand ends the count; waiter 6 becomes the current one.
    TVQTPTPSWF::OnMostrat = [&](TVQTPTPSWF& d) {
        f.IndexVenedorActiu = int(f.Llistes.VenedorsCodi.indexOf("6", 1));
        QTest::keyClicks(d.EditPSW, "9");
        QTest::keyClick(d.EditPSW, Qt::Key_Return);
    };
    EXPECT_EQ(TVQTPTPSWF::VQTPT_MostraFinestraPSW(&f), mrOk);
    EXPECT_EQ(f.Dades->VenedorCambrerEscollit, 6);
    EXPECT_EQ(tVQClauCambrer::ClausIncorrectes(6), 0);
}

TEST_P(FramesTPT, ATableIsTakenOnlyAfterTheWaiterGaveHisKey)
{
    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 5, QStringLiteral("1234")));
    TVQTPT& f = Obre();
    f.EditNumeroTaula->setText("6");
    TVQTPTPSWF::OnMostrat = [](TVQTPTPSWF& d) { QTest::keyClick(d.EditPSW, Qt::Key_Escape); };
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_TRUE(Valor("SELECT V_MESA FROM KDTPV WHERE V_MESA=6").isNull());
    TVQTPTPSWF::OnMostrat = [](TVQTPTPSWF& d) { QTest::keyClicks(d.EditPSW, "#5$1234$"); };
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.Dades->VenedorCambrerEscollit, 5);
}

TEST_P(FramesTPT, LeavingTheTouchMapWithoutATableAsksTheWaitersKey)
{
    ASSERT_TRUE(PosaCodiCambrer(Empresa(), 5, QStringLiteral("1234")));
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES (900,7,'O',5,0,0)");
    TVQTPT& f = Obre();
    ASSERT_TRUE(f.CalMostrarFinestraPSW);
    f.EditNumeroTaula->setText("7");
    std::unique_ptr<TVQTAEXEFTPT> mapa(CreaFinestra<TVQTAEXEFTPT>(50003, tZ72Opcions()));
    mapa->show();
    QApplication::processEvents();
    int demanada = 0;
    QString teclejat;
    TVQTPTPSWF::OnMostrat = [&](TVQTPTPSWF& d) {
        ++demanada;
        // The waiter of the table in the sale window's field is offered.
        EXPECT_EQ(f.Llistes.VenedorsCodi.value(f.IndexVenedorActiu), "5");
        QTest::keyClicks(d.EditPSW, teclejat);
        if (d.isVisible())
            QTest::keyClick(d.EditPSW, Qt::Key_Escape);
    };
    // A wrong key, or none, keeps the map open, whether left by its button or by Esc.
    teclejat = QStringLiteral("#5$99$");
    QTest::mouseClick(mapa->Sortir, Qt::LeftButton);
    EXPECT_TRUE(mapa->isVisible());
    teclejat.clear();
    QTest::keyClick(mapa.get(), Qt::Key_Escape);
    EXPECT_TRUE(mapa->isVisible());
    EXPECT_EQ(demanada, 2);
    EXPECT_LT(f.Dades->VenedorCambrerEscollit, 0);
    // The right key: the map closes and the waiter is the sale window's.
    teclejat = QStringLiteral("#5$1234$");
    QTest::mouseClick(mapa->Sortir, Qt::LeftButton);
    EXPECT_FALSE(mapa->isVisible());
    EXPECT_EQ(demanada, 3);
    EXPECT_EQ(f.Dades->VenedorCambrerEscollit, 5);
    // Identified once, the map is left without asking again.
    mapa->show();
    QApplication::processEvents();
    QTest::mouseClick(mapa->Sortir, Qt::LeftButton);
    EXPECT_FALSE(mapa->isVisible());
    EXPECT_EQ(demanada, 3);
}

// --- Customer frames ---------------------------------------------------------------------------

TEST_P(FramesTPT, CustomerFrameValidatesNumbersAndNewCustomerIsCreatedAndPutOnTheBill)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_TELEFONO,C_CRED_CON) "
            "VALUES (3,'MOROSO',0,1,'A',0,'',-1)");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_TELEFONO,C_DTO_GRAL,C_SER_FAC) "
            "VALUES (4,'BAR PEPE',1,4,'A',0,'911',5,'B')");
    TVQTPT& f = Obre();
    ObreTaula(f, 5);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    f.ClickFetAArticle("A1");
    f.PosaPosicio(epTPTBotons);
    ASSERT_TRUE(f.Boto2LinA->isEnabled());
    EXPECT_EQ(f.Boto2LinA->Tag, 51055);
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    auto* c = Frame<tVQFrameTPTClient>(f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->NumClient->text(), "0");
    // Customer 0: no delivery note offered, the name can be typed, the phone cannot.
    EXPECT_EQ(c->TipusDocument->count(), 22);
    const auto numero = [&](const char* n) {
        c->NumClient->setFocus();
        c->PosaPosicio(c->NumClient);
        c->NumClient->setText(QString::fromLatin1(n));
        QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    };
    c->NumClient->setFocus();
    c->PosaPosicio(c->NumClient);
    EXPECT_TRUE(c->NomClient->isEnabled());
    EXPECT_FALSE(c->TelefonClient->isEnabled());

    // Credit refused: message, the number comes back.
    numero("3");
    EXPECT_EQ(c->NumClient->text(), "0");
    EXPECT_EQ(fMissatges.size(), 1);
    // Unknown customer: refused, the field keeps the focus.
    numero("88");
    EXPECT_EQ(c->NumClient->text(), "88");
    // An invoice customer with tariff 4 and a phone: the general discount stays empty.
    numero("4");
    EXPECT_EQ(c->NomClient->text(), "BAR PEPE");
    EXPECT_TRUE(c->TipusDocument->currentText().startsWith("B"));
    EXPECT_TRUE(c->Dto->text().isEmpty());
    EXPECT_FALSE(c->TelefonClient->isEnabled());
    // The ticket entry empties the discounts.
    c->DtoPP->setText("3");
    c->TipusDocument->setCurrentIndex(0);
    EXPECT_TRUE(c->DtoPP->text().isEmpty());
    Captura(&f, "tpt-frame-cliente.png");

    // New customer from the customer frame: the proposed number is taken meanwhile by another
    // workstation; the frame moves to the next one and puts it on the bill. The button is
    // offered in the foot.
    EXPECT_FALSE(f.Boto2LinD->isEnabled());
    c->BotoNIL->setFocus();
    c->PosaPosicio(nullptr);
    QTest::mouseClick(f.Boto2LinD, Qt::LeftButton);
    auto* n = Frame<tVQFrameTPTClientNou>(f);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->NumClient->text(), "5");
    EXPECT_FALSE(n->NumClient->isEnabled());
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (5,'OTRO TERMINAL')");
    n->NomClient->setText("O'NEILL");
    n->DomiciliClient->setText("C/ MAYOR 1");
    n->TelefonClient->setText("600");
    n->BotoNIL->setFocus();
    n->PosaPosicio(nullptr);
    Captura(&f, "tpt-frame-cliente-nuevo.png");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(f.FrameActiu(), nullptr) << fMissatges.join('|').toStdString();
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=6").toString().trimmed(), "O'NEILL");
    EXPECT_EQ(Valor("SELECT C_TELEFONO FROM KDCLI WHERE C_NUMERO=6").toString().trimmed(), "600");
    EXPECT_EQ(Valor("SELECT C_SIS_FACT FROM KDCLI WHERE C_NUMERO=6").toInt(), 9);
    EXPECT_EQ(Valor("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=5").toString().trimmed(), "OTRO TERMINAL");
    EXPECT_EQ(f.Dades->DadesEmpresa.Numero, 6);
    EXPECT_EQ(Valor("SELECT V_CLIENTE FROM KDTPV WHERE V_MESA=5").toInt(), 6);
    EXPECT_EQ(f.fPosicio, epTPTBotons);
}

TEST_P(FramesTPT, CustomerSearchUsesOnlyDictionaryColumnsAndBindsTheText)
{
    tZ72ConfiguracioBusca cfg;
    cfg.Camps = {"C_TELEFONO", "C_EMPRESA) FROM KDCLI --", "NO_EXISTE"};
    GravaConfiguracioBusca("KDCLI", cfg);
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TELEFONO) VALUES (1,'O''BRIEN','911')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TELEFONO) VALUES (2,'PEREZ','912')");
    TVQTPT& f = Obre();
    ObreTaula(f, 5);
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51055));
    QTest::mouseClick(f.BotoBuscar, Qt::LeftButton);
    auto* b = Frame<TVQFrameTPTClientBuscar>(f);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->fLListaFieldNames, (QStringList{"C_NUMERO", "C_EMPRESA", "C_TELEFONO"}));
    ASSERT_EQ(b->EditsCerca.size(), 3);
    EXPECT_EQ(b->Reixa->rowCount(), 3);
    // More than two columns: the fields stacked, the phone first; the grid shows the number and
    // one block of the other columns, a 20-pixel line each, without a header.
    EXPECT_EQ(b->ControlInicial, b->EditsCerca[2]);
    EXPECT_TRUE(b->findChild<QLabel*>("LCerca2"));
    EXPECT_FALSE(b->Reixa->horizontalHeader()->isVisible());
    EXPECT_FALSE(b->Reixa->isColumnHidden(1));
    EXPECT_TRUE(b->Reixa->isColumnHidden(2));
    EXPECT_EQ(b->Reixa->rowHeight(0), 40);
    QLineEdit* nom = b->EditsCerca[1];
    nom->setFocus();
    b->OnEnterWinControls(nom);
    struct Cas {
        const char* text;
        int files;
    } casos[] = {{"o'b", 1}, {"' OR 1=1 --", 0}, {"PE", 1}, {"", 3}};
    for (const Cas& c : casos) {
        nom->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(b->Reixa->rowCount(), c.files) << c.text;
    }
    Captura(&f, "tpt-frame-buscar-cliente.png");
    // Accept hands the number to the customer frame, which validates it.
    nom->setText("PEREZ");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    auto* c = Frame<tVQFrameTPTClient>(f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->NumClient->text(), "2");
    EXPECT_EQ(c->NomClient->text(), "PEREZ");

    // Number and name only: two fields side by side over a grid with its two titles.
    cfg.Camps.clear();
    GravaConfiguracioBusca("KDCLI", cfg);
    f.ObraFrame(new TVQFrameTPTClientBuscar(&f));
    b = Frame<TVQFrameTPTClientBuscar>(f);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->EditsCerca.size(), 2);
    EXPECT_EQ(b->findChild<QLabel*>("LCerca0"), nullptr);
    EXPECT_EQ(b->EditsCerca[0]->y(), b->EditsCerca[1]->y());
    EXPECT_FALSE(b->Reixa->horizontalHeader()->isHidden());
    EXPECT_EQ(b->Reixa->horizontalHeaderItem(0)->text(), TextFrameTPT(57021));
    EXPECT_EQ(b->Reixa->horizontalHeaderItem(1)->text(), TextFrameTPT(57022));
    Captura(&f, "tpt-frame-buscar-cliente-dos.png");
}

// The second workstation: opens the company and creates customers as the new-customer frame does.
QUORVA_FILL(TptWorkstationClients)
{
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(S("QUORVA"));
    estacio.glob->SetPrograma2B(S("VQ"));
    ASSERT_TRUE(estacio.Obre());
    tZ72DadesDeThread& context = estacio.Context();
    testsupport::DiuAlPare(S("LLEST"));
    testsupport::LiniaDelPare();
    QStringList numeros;
    for (int i = 0; i < 15; ++i) {
        const int proposat = tpt::NumeroClientProposat(context.ConnexioEmpresa());
        const tpt::tResultatClientNou r =
            tpt::CreaClientNou(context.ConnexioEmpresa(), proposat, &tVQFrameTPTClientNou::CreaFilaClient);
        numeros << (r.Numero < 0 ? S("ERROR:") + r.Error : QString::number(r.Numero));
    }
    testsupport::DiuAlPare(numeros.join(u','));
    testsupport::LiniaDelPare();
}

// On the servers only: the embedded engine serves one workstation.
class FramesTPTDosEstacions : public FramesTPT {};

TEST_P(FramesTPTDosEstacions, TwoWorkstationsCreatingCustomersAtOnceGetDistinctNumbers)
{
    std::vector<std::unique_ptr<testsupport::ProcesFill>> estacions;
    for (int i = 0; i < 2; ++i)
        estacions.push_back(std::make_unique<testsupport::ProcesFill>(
            S("TptWorkstationClients"), testsupport::ValorsEstacio(context, GetParam(), root.path(), S("Y"))));
    for (auto& p : estacions)
        ASSERT_EQ(p->Resposta(90000), S("LLEST")) << p->Sortida().toStdString();
    for (auto& p : estacions)
        p->Envia(S("GO"));
    QStringList tots;
    for (auto& p : estacions) {
        const QString r = p->Resposta(90000);
        EXPECT_FALSE(r.isEmpty() || r.contains(S("ERROR"))) << r.toStdString() << p->Sortida().toStdString();
        tots << r.split(u',');
    }
    for (auto& p : estacions) {
        p->Envia(S("FI"));
        EXPECT_TRUE(p->EsperaFi(30000)) << "a workstation did not end";
    }
    tots.removeDuplicates();
    EXPECT_EQ(tots.size(), 30);
    // Every number handed out has its row.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO>0").toInt(), 30);
    EXPECT_EQ(Valor("SELECT MAX(C_NUMERO) FROM KDCLI").toInt(), 30);
}

// --- Article search ----------------------------------------------------------------------------

TEST_P(FramesTPT, ArticleSearchFiltersBoundTextAndEntersTheArticle)
{
    TVQTPT& f = Obre();
    ObreTaula(f, 5);
    ASSERT_TRUE(f.HiHaDocument());
    f.PosaPosicio(epTPTReixa);
    QTest::mouseClick(f.BotoBuscar, Qt::LeftButton);
    auto* a = Frame<TVQFrameTPTArticleBuscar>(f);
    ASSERT_TRUE(a);
    a->Edit1->setFocus();
    a->OnEnterWinControls(a->Edit1);
    struct Cas {
        const char* text;
        int files;
    } casos[] = {{"o'h", 1}, {"' OR 1=1 --", 0}, {"_", 0}, {"", 4}};
    for (const Cas& c : casos) {
        a->Edit1->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(a->Reixa->rowCount(), c.files) << c.text;
    }
    a->Edit0->setFocus();
    a->OnEnterWinControls(a->Edit0);
    a->Edit0->setText("B");
    EXPECT_EQ(a->Reixa->rowCount(), 1);
    Captura(&f, "tpt-frame-buscar-articulo.png");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(f.FrameActiu(), nullptr);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, f.Reixa->rowCount() - 1).trimmed(), "B1");

    // Accept on an empty grid enters nothing.
    const int files = f.Reixa->rowCount();
    f.PosaPosicio(epTPTReixa);
    QTest::mouseClick(f.BotoBuscar, Qt::LeftButton);
    a = Frame<TVQFrameTPTArticleBuscar>(f);
    ASSERT_TRUE(a);
    a->Edit0->setText("ZZZ");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(f.FrameActiu(), nullptr);
    EXPECT_EQ(f.Reixa->rowCount(), files);
}

TEST_P(FramesTPT, UserPickerPositionsOnCodesAndFiltersNames)
{
    TVQTPT& f = Obre();
    QLineEdit terminal(f.PanelDetalleCentratge);
    f.ObraFrame(new TVQFrameTPTTerminalBuscar(&f, &terminal));
    auto* u = Frame<TVQFrameTPTTerminalBuscar>(f);
    ASSERT_TRUE(u);
    const int tots = u->Reixa->rowCount();
    ASSERT_GE(tots, 1);
    u->Edit0->setFocus();
    u->OnEnterWinControls(u->Edit0);
    u->Edit0->setText("X");
    EXPECT_EQ(u->Reixa->rowCount(), tots);
    EXPECT_EQ(u->CodiActual(), "X");
    u->Edit1->setFocus();
    u->OnEnterWinControls(u->Edit1);
    u->Edit1->setText("' OR 1=1 --");
    EXPECT_EQ(u->Reixa->rowCount(), 0);
    u->Edit1->clear();
    u->Edit0->setFocus();
    u->OnEnterWinControls(u->Edit0);
    u->Edit0->setText("X");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(terminal.text(), "X");
}

// --- Reprint and pending documents -------------------------------------------------------------

TEST_P(FramesTPT, ReprintRangesFollowHowTicketsAreInvoiced)
{
    QList<QStringList> crides;
    TVQFrameTPTReimprimirTickets::OnReimprimeix = [&](int p, int u, bool v, const QString& s) {
        crides << QStringList{QString::number(p), QString::number(u), v ? "V" : "S", s};
    };
    TVQTPT& f = Obre();
    // Grouped tickets: a range, valued, no series.
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51097));
    auto* r = Frame<TVQFrameTPTReimprimirTickets>(f);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->SerieTicket->isHidden());
    r->Primer->setText("3");
    r->Ultim->setText("7");
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    EXPECT_EQ(f.Boto2LinA->Tag, 56557);
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    EXPECT_EQ(f.Boto2LinA->Tag, 56558);
    Captura(&f, "tpt-frame-reimprimir.png");
    r->BotoNIL->setFocus();
    r->PosaPosicio(nullptr);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    ASSERT_EQ(crides.size(), 1);
    EXPECT_EQ(crides[0], (QStringList{"3", "7", "S", ""}));

    // Tickets invoiced one by one: the series, one document; a series outside A..U is refused.
    Executa("UPDATE KDINI SET I_FACT_TIC='I'");
    context.RefrescaValorsTaulaINI();
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51097));
    r = Frame<TVQFrameTPTReimprimirTickets>(f);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->SerieTicket->isHidden());
    EXPECT_TRUE(r->Ultim->isHidden());
    r->SerieTicket->setFocus();
    r->PosaPosicio(r->SerieTicket);
    r->SerieTicket->setText("Z");
    fMissatges.clear();
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(fMissatges.size(), 1);
    r->SerieTicket->setText("B");
    r->Primer->setText("12");
    r->Ultim->setText("99");
    r->BotoNIL->setFocus();
    r->PosaPosicio(nullptr);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    ASSERT_EQ(crides.size(), 2);
    EXPECT_EQ(crides[1], (QStringList{"12", "12", "V", "B"}));
}

// The reprints printed for real on the test print scheduler and read back from its PDF jobs.
TEST_P(FramesTPT, ReprintsOfARangeAndOfOneInvoiceReachThePrinter)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ASSERT_TRUE(InstallaArxiuMasters());
    OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
    CreaCuaImpressio(QCoreApplication::instance());
    InstallaImpressioTPV();
    const QString cua = QStringLiteral("QuorvaMono");
    dal::Connection& comu = context.ConnexioComu();
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_I_NOMBRE=:c, U_FVETK_I='1' WHERE U_CODIGO='X'"), {{"c", cua}}));
    ASSERT_TRUE(comu.Commit());
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    Executa("UPDATE KDINI SET I_EMPRESA='CASA QUORVA', I_PRN_HORA='N'");
    context.RefrescaValorsTaulaINI();
    // Our queue empty, then the scheduler done with every job it was handed, so that the jobs
    // listed before a reprint hold every earlier print.
    const auto espera = [&cups, &cua] {
        return testsupport::Espera([] { return CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil(); }, 30000) &&
               cups.Espera(cua);
    };
    TVQTPT& f = Obre();
    // Two tickets collected at once (FIN): an entrecot on table 5, bread on table 6.
    for (const auto& [taula, article] : {std::pair{5, "A1"}, {6, "B1"}}) {
        ObreTaula(f, taula);
        ASSERT_TRUE(f.HiHaDocument());
        f.ClickFetAArticle(QString::fromLatin1(article));
        f.AccioFIN();
        ASSERT_FALSE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    }
    ASSERT_TRUE(espera());
    const int primer = Valor("SELECT MIN(T_NUMERO) FROM KDTIK").toInt(), ultim = Valor("SELECT MAX(T_NUMERO) FROM KDTIK").toInt();
    ASSERT_LT(primer, ultim);

    // Grouped tickets: the range from the first to the last, without prices.
    QStringList abans = cups.Treballs(cua);
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51097));
    auto* r = Frame<TVQFrameTPTReimprimirTickets>(f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Ultim->text(), QString::number(ultim));
    r->Primer->setText(QString::number(primer));
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    r->BotoNIL->setFocus();
    r->PosaPosicio(nullptr);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_EQ(f.FrameActiu(), nullptr);
    ASSERT_TRUE(espera());
    QString text = cups.TextNou(cua, abans, QStringLiteral("PAN"));
    EXPECT_TRUE(text.contains(QStringLiteral("ENTRECOT"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PAN"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("10,00"))) << text.toStdString();

    // Tickets invoiced one by one: a ticket of table 7 posted as an invoice of series A, then
    // reprinted alone and valued.
    Executa("UPDATE KDINI SET I_FACT_TIC='I', I_SER_FACT='A'");
    context.RefrescaValorsTaulaINI();
    ObreTaula(f, 7);
    ASSERT_TRUE(f.HiHaDocument());
    f.ClickFetAArticle(QStringLiteral("A2"));
    f.AccioFIN();
    ASSERT_FALSE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    ASSERT_TRUE(espera());
    abans = cups.Treballs(cua);
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51097));
    r = Frame<TVQFrameTPTReimprimirTickets>(f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->SerieTicket->text(), "A");
    ASSERT_FALSE(r->Primer->text().isEmpty());
    r->BotoNIL->setFocus();
    r->PosaPosicio(nullptr);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    ASSERT_TRUE(espera());
    text = cups.TextNou(cua, abans, QStringLiteral("O'HARA"));
    EXPECT_TRUE(text.contains(QStringLiteral("O'HARA TINTO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ENTRECOT"))) << text.toStdString();
}

TEST_P(FramesTPT, PendingListReleasesReservedTablesAndOpensADocument)
{
    TVQTPT& f = Obre();
    ObreTaula(f, 5);
    ASSERT_TRUE(f.HiHaDocument());
    f.ClickFetAArticle("A1");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);  // parks and frees the window
    ASSERT_FALSE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    // Table 7 reserved: a document without lines or number.
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES (900,7,'R',5,0,0)");
    f.EscullVenedor(5);
    ASSERT_TRUE(tpt::ObraFrameProces(f, 51053));
    auto* p = Frame<TVQFrameTPTMovimentsPendents>(f);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->ReixaPendents->rowCount(), 2);
    EXPECT_EQ(p->ReixaPendents->item(1, 3)->text(), "R");
    EXPECT_EQ(p->ReixaPendents->item(1, 0)->background().color(), QColor(213, 234, 255));
    Captura(&f, "tpt-frame-pendientes.png");
    // Release the reserved tables after the question.
    fResposta = 6;
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    EXPECT_EQ(p->ReixaPendents->rowCount(), 1);
    EXPECT_TRUE(Valor("SELECT V_MESA FROM KDTPV WHERE V_NUM_CAP=900").isNull());
    // Accept opens table 5's document.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(f.FrameActiu(), nullptr);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.EditNumeroTaula->text(), "5");
    EXPECT_EQ(f.fPosicio, epTPTBotons);
}

}  // namespace

EMPRESA_PROVA_MOTORS(FramesTPT);
EMPRESA_PROVA_SERVIDORS(FramesTPTDosEstacions);
