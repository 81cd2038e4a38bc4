// The supplier payments window on a company of each engine: bad header input is refused with its
// text and writes nothing; an invoice found by series and reception number is paid in part and
// saved; a refused paid amount leaves the grid as it was; receipts copied and pasted into another
// invoice continue its line numbers; both pages are grabbed to an image for a look. The
// accounting mark turns on a receipt and is saved; the payment term reads as words beside its
// code; F2 at the supplier code opens the supplier file on that supplier.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Informes.Pagaments.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "KD.Operacions.Pagaments.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScopeGuard>
#include <QSet>
#include <QTableWidget>
#include <QTest>

using empresaprova::EmpresaProva;
using namespace kdpamp;
using kdpamplinies::FormatPortapapersKDREC;

namespace {

class FinestraPagaments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_SALD_PEN,P_SER_FAC,P_SUBCTA) VALUES (4,'ACEITES DEL SUR',"
                "300,'A',40000004)");
        for (int n : {1, 2})
            Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_PRO,F_NOM_CLPR,F_NUM_FCO,"
                    "F_TOTAL,F_PEN_COBR,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_SBC_CLPR) VALUES ('P','A',:n,:d,"
                    ":d,4,'ACEITES DEL SUR',:fco,:t,:t,'0000000',0,0,0,40000004)",
                    {{"n", n}, {"d", QDate(2026, 2, 1)}, {"fco", QString("F-%1").arg(n)}, {"t", n == 1 ? 200 : 100}});
        for (int l : {1, 2})
            Rebut(1, l, 100);
        Rebut(2, 5, 100);
    }
    void Rebut(int numero, int linia, int import)
    {
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,"
                "R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES ('A',:n,:d,:l,4,'ACEITES DEL SUR',40000004,:fco,:d,"
                "'0000000',0,0,'','','0000',:v,0,:i,0,1,'X')",
                {{"n", numero}, {"d", QDate(2026, 2, 1)}, {"l", linia}, {"fco", QString("F-%1").arg(numero)},
                 {"v", QDate(2026, 4, linia)}, {"i", import}});
    }
    TKDPAMP* Obre()
    {
        auto* f = new TKDPAMP(nullptr, OperacioPagaments, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1100, 600);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }
    void Busca(TKDPAMP* f, const QString& serie, const QString& numero)
    {
        f->Serie->setText(serie);
        f->NumeroRecepcio->setFocus();
        f->NumeroRecepcio->setText(numero);
        QTest::keyClick(f->NumeroRecepcio, Qt::Key_Return);
        Processa();
    }
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
    QString Import(const char* sql) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql))); }
    int Rebuts() { return Valor("SELECT COUNT(*) FROM KDREC").toInt(); }
};

TEST_P(FinestraPagaments, BadHeaderInputIsRefusedWithItsText)
{
    std::unique_ptr<TKDPAMP> f(Obre());
    struct Cas {
        const char* codi;
        const char* serie;
        const char* numero;
        int text;
    };
    for (const Cas& c : {Cas{"", "V", "1", 41075}, Cas{"", "A", "9", 41065}, Cas{"4", "A", "1", 41067}}) {
        SCOPED_TRACE(c.text);
        RespostesMissatges respostes({"Aceptar"});
        f->Codi->setText(c.codi);
        Busca(f.get(), c.serie, c.numero);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().startsWith(DonaTextIdioma(c.text).left(20)))
            << respostes.Textos.first().toStdString();
        EXPECT_TRUE(f->Files().isEmpty());
        EXPECT_EQ(f->EstatPagaments(), tKDPAMPEstat::Buit);
        f->PosaTotEnBlanc();
    }
    EXPECT_EQ(Rebuts(), 3);
}

TEST_P(FinestraPagaments, AnInvoicePaidInPartIsSavedAndRefusedAmountsChangeNothing)
{
    std::unique_ptr<TKDPAMP> f(Obre());
    Busca(f.get(), "A", "1");
    ASSERT_EQ(f->Files().size(), 2);
    EXPECT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
    EXPECT_EQ(f->NomProveidor->text(), "ACEITES DEL SUR");
    Captura(f.get(), "KDPAMP_recibos");
    f->BotoINIClick();
    Processa();
    {
        // More than the receipt: refused, nothing split.
        RespostesMissatges respostes({"Aceptar"});
        f->VesACella(0, cPagat);
        EXPECT_FALSE(f->EscriuCella(0, cPagat, "150"));
        Processa();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(respostes.Textos.first(), DonaTextIdioma(41081));
        EXPECT_EQ(f->Files().size(), 2);
    }
    f->VesACella(0, cPagat);
    EXPECT_TRUE(f->EscriuCella(0, cPagat, "40"));
    Processa();
    ASSERT_EQ(f->Files().size(), 3);
    EXPECT_EQ(f->Files()[1][cLinia], "3");
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    Processa();
    EXPECT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
    EXPECT_EQ(Import("SELECT F_PEN_COBR FROM KDFAC WHERE F_NUM_FAC=1"), "160");
    EXPECT_EQ(Import("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=4"), "260");
    EXPECT_EQ(Rebuts(), 4);
    Captura(f.get(), "KDPAMP_pagado");
}

TEST_P(FinestraPagaments, CopiedReceiptsArePastedAfterTheHighestLine)
{
    std::unique_ptr<TKDPAMP> f(Obre());
    Busca(f.get(), "A", "1");
    ASSERT_EQ(f->Files().size(), 2);
    QTest::mouseClick(f->BotoINS, Qt::LeftButton);
    Processa();
    EXPECT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREC));
    f->BotoINTClick();
    Busca(f.get(), "A", "2");
    ASSERT_EQ(f->Files().size(), 1);
    f->BotoINIClick();
    Processa();
    f->VesACella(0, cLinia);
    Processa();
    ASSERT_EQ(f->CaptionBoto("BotoINS"), 19303);
    f->BotoINSClick();
    Processa();
    ASSERT_EQ(f->Files().size(), 3);
    QStringList linies;
    for (const tKDPAMPFila& r : f->Files())
        linies << r[cLinia];
    EXPECT_EQ(linies, QStringList({"6", "7", "5"}));
    // A clipboard under the format that is not a component, or whose lines do not read as
    // receipts, pastes nothing.
    auto* dades = new QMimeData;
    dades->setData(tZ72Clipboard::TipusMime(FormatPortapapersKDREC), "not a component");
    QApplication::clipboard()->setMimeData(dades);
    EXPECT_TRUE(LlegeixPagamentsPortapapers().isEmpty());
    tKDPAMPReixa hostil = {f->Files().first()};
    hostil[0][cLinia] = "1'; DELETE FROM KDREC; --";
    EscriuPagamentsPortapapers(hostil, {0});
    EXPECT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREC));
    EXPECT_TRUE(LlegeixPagamentsPortapapers().isEmpty());
}

TEST_P(FinestraPagaments, TheRemittancesPageListsUnpaidReceiptsByCode)
{
    Executa("UPDATE KDREC SET R_REM_BCO='0102' WHERE R_NUM_FAC=2");
    Executa("UPDATE KDREC SET R_IMP_PAG=40 WHERE R_NUM_FAC=1 AND R_LINEA=2");
    std::unique_ptr<TKDPAMP> f(Obre());
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    tZ72DBGrid* g = f->DBGridRemeses;
    // The partly paid receipt is gone; 0000 sorts before 0102.
    ASSERT_EQ(g->Model()->rowCount(), 2);
    EXPECT_EQ(g->ObteValorDBFilaActiva(0, 0).toString().trimmed(), "0000");
    EXPECT_EQ(g->ObteValorDBFilaActiva(0, 1).toString().trimmed(), "0102");
    // The columns carry their own short titles, each read whole in its column beside its
    // margins and the sort mark (the first and the due date's carry one).
    QStringList titols;
    for (int c = 0; c < 9; ++c) {
        const QString t = g->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        titols << t;
        EXPECT_LE(g->fontMetrics().horizontalAdvance(t) + 20, g->Vista()->columnWidth(c)) << t.toStdString();
    }
    EXPECT_EQ(titols.join(u'|'), U("Remesa|Serie|Recepción|Fecha Fra.|Recibo|Vencimiento|Proveedor|Nombre|Importe"));
    Captura(f.get(), "KDPAMP_remesas");
    // A code typed in place: "AA" codes and short ones are refused, four digits written.
    for (const char* codi : {"AA12", "01A", "0103"}) {
        SCOPED_TRACE(codi);
        RespostesMissatges respostes({"Aceptar"});
        g->SetFilaActiva(0, 0);
        g->MostraEditor();
        ASSERT_NE(g->InplaceDBEdit(), nullptr);
        g->InplaceDBEdit()->SetTextSenseFormat(codi);
        const bool escrit = g->SortidaEditor();
        Processa();
        EXPECT_EQ(escrit, QString(codi) == "0103");
        if (!escrit) {
            EXPECT_FALSE(respostes.Textos.isEmpty());
            g->InplaceDBEdit()->SetTextSenseFormat("0000");
            g->SortidaEditor();
            Processa();
        }
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREC WHERE R_REM_BCO='0103'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREC WHERE R_REM_BCO LIKE 'AA%' OR R_REM_BCO='01A'").toInt(), 0);
    f->RefrescaRemeses();
    Processa();
    // F2 opens the selected row's invoice on the receipts page (0103 now sorts after 0102).
    ASSERT_EQ(g->ObteValorDBFilaActiva(0, 1).toString().trimmed(), "0103");
    g->SetFilaActiva(1, 0);
    Processa();
    f->BotoF2Click();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->NumeroRecepcio->text(), "1");
    EXPECT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
}

// The accounting-mark button: offered on the line number of a receipt to a user who may change
// receipts, in the advances view only on a paid advance; a press turns the mark, stamps the
// user and puts the window in edit, and the save stores it.
TEST_P(FinestraPagaments, TheAccountingMarkTurnsOnTheLineNumberAndIsSaved)
{
    Executa("UPDATE KDREC SET R_USUARIO='X'");
    std::unique_ptr<TKDPAMP> f(Obre());
    Busca(f.get(), "A", "1");
    ASSERT_EQ(f->Files().size(), 2);
    auto* e = f->findChild<tZ72Boto2Lin*>(QStringLiteral("Boto2LinE"));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_FALSE(e->isEnabled());
    // Right of the fourth two-line button.
    EXPECT_GT(e->x(), f->Boto2LinD->x());
    EXPECT_EQ(e->y(), f->Boto2LinD->y());
    f->BotoINIClick();
    Processa();
    struct Cas {
        int fila, col;
        int caption;  // 0: disabled
    };
    // The third row is the blank one the grid offers for a new receipt.
    for (const Cas& c : {Cas{0, cLinia, 41009}, Cas{0, cImport, 0}, Cas{1, cPagat, 0}, Cas{2, cLinia, 0}}) {
        SCOPED_TRACE(testing::Message() << c.fila << "," << c.col);
        f->VesACella(c.fila, c.col);
        Processa();
        EXPECT_EQ(f->CaptionBoto("Boto2LinE"), c.caption);
        EXPECT_EQ(e->isEnabled(), c.caption != 0);
    }
    {
        // An access that only adds receipts does not reach the mark.
        SetConsultaNivellAcces([](int codi) { return codi == OperacioPagaments ? AcNomesAlta : AcTotal; });
        const auto obert = qScopeGuard([] { SetConsultaNivellAcces([](int) { return AcTotal; }); });
        f->VesACella(0, cLinia);
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_FALSE(e->isEnabled());
    }
    f->VesACella(0, cLinia);
    Processa();
    ASSERT_TRUE(e->isEnabled());
    EXPECT_EQ(e->Caption2Lin(), QStringLiteral("Desmarcar contabilizado"));
    QTest::mouseClick(e, Qt::LeftButton);
    Processa();
    EXPECT_EQ(f->Files()[0][cStatus], "0");
    EXPECT_EQ(f->Files()[1][cStatus], "1");
    EXPECT_EQ(f->Files()[0][cUsuari], GLOB().LUsuari());
    EXPECT_EQ(f->EstatPagaments(), tKDPAMPEstat::Modificant);
    EXPECT_EQ(f->CaptionBoto("Boto2LinE"), 41010);
    EXPECT_EQ(e->Caption2Lin(), QStringLiteral("Marcar contabilizado"));
    EXPECT_EQ(Valor("SELECT R_STATUS FROM KDREC WHERE R_NUM_FAC=1 AND R_LINEA=1").toInt(), 1);
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    Processa();
    EXPECT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
    EXPECT_EQ(Valor("SELECT R_STATUS FROM KDREC WHERE R_NUM_FAC=1 AND R_LINEA=1").toInt(), 0);
    EXPECT_EQ(Valor("SELECT R_STATUS FROM KDREC WHERE R_NUM_FAC=1 AND R_LINEA=2").toInt(), 1);
    EXPECT_EQ(Rebuts(), 3);
    // Pressed again it comes back.
    f->BotoINIClick();
    f->VesACella(0, cLinia);
    Processa();
    f->Boto2LinEClick();
    EXPECT_EQ(f->Files()[0][cStatus], "1");
    EXPECT_EQ(f->CaptionBoto("Boto2LinE"), 41009);

    // The advances view: a paid advance, an unpaid one and an amount applied from them.
    f->PosaTotEnBlanc();
    struct Anticip {
        int linia, import, pagat;
    };
    for (const Anticip& a : {Anticip{1, 50, 50}, Anticip{2, 30, 0}, Anticip{3, 0, 20}})
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,"
                "R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES ('*',0,:d,:l,4,'ACEITES DEL SUR',40000004,'',:d,"
                "'0000000',0,0,'','','0100',:d,0,:i,:p,0,'X')",
                {{"d", QDate(2026, 1, 10)}, {"l", a.linia}, {"i", a.import}, {"p", a.pagat}});
    f->CarregaAnticips(QStringLiteral("4"));
    Processa();
    ASSERT_EQ(f->Vista(), tKDPAMPTipusVista::tvAnticips);
    ASSERT_EQ(f->Files().size(), 3);
    f->BotoINIClick();
    Processa();
    for (const Cas& c : {Cas{0, cLinia, 41010}, Cas{1, cLinia, 0}, Cas{2, cLinia, 0}, Cas{0, cImport, 0}}) {
        SCOPED_TRACE(testing::Message() << "advances " << c.fila << "," << c.col);
        f->VesACella(c.fila, c.col);
        Processa();
        EXPECT_EQ(f->CaptionBoto("Boto2LinE"), c.caption);
    }
    f->VesACella(0, cLinia);
    Processa();
    f->Boto2LinEClick();
    EXPECT_EQ(f->Files()[0][cStatus], "1");
    // On the remittances page the button is not shown.
    f->PosaTotEnBlanc();
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(e->isVisible());
}

// The payment term's words beside its code, in the purchase wording, wherever the header is
// filled: a set of receipts found, the next set, an invoice without receipts; gone once cleared.
TEST_P(FinestraPagaments, ThePaymentTermReadsAsWordsBesideItsCode)
{
    Executa("UPDATE KDREC SET R_FOR_PAGO='0203030' WHERE R_NUM_FAC=1");
    Executa("UPDATE KDREC SET R_FOR_PAGO='0100000' WHERE R_NUM_FAC=2");
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_PRO,F_NOM_CLPR,F_NUM_FCO,"
            "F_TOTAL,F_PEN_COBR,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_SBC_CLPR) VALUES ('P','A',3,:d,"
            ":d,4,'ACEITES DEL SUR','F-3',90,90,'0503030',0,0,0,40000004)",
            {{"d", QDate(2026, 2, 1)}});
    const QString dies = DonaTextIdioma(330);
    std::unique_ptr<TKDPAMP> f(Obre());
    ASSERT_NE(f->DescripcioFPagam, nullptr);
    EXPECT_TRUE(f->DescripcioFPagam->isReadOnly());
    Busca(f.get(), "A", "1");
    ASSERT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
    EXPECT_EQ(f->FormaPagament->text(), "0203030");
    EXPECT_EQ(f->DescripcioFPagam->text(), "30/60 " + dies);
    f->BotoSEGUENTClick();
    Processa();
    ASSERT_EQ(f->NumeroRecepcio->text(), "2");
    // The purchase wording, not the sales one.
    EXPECT_EQ(f->DescripcioFPagam->text(), DonaTextIdioma(327));
    EXPECT_NE(f->DescripcioFPagam->text(), DonaTextIdioma(326));
    f->BotoINTClick();
    Processa();
    EXPECT_TRUE(f->DescripcioFPagam->text().isEmpty());
    Busca(f.get(), "A", "3");
    ASSERT_EQ(f->EstatPagaments(), tKDPAMPEstat::Alta);
    EXPECT_EQ(f->DescripcioFPagam->text(), "05 " + DonaTextIdioma(329) + " 30 " + dies);
    f->PosaTotEnBlanc();
    EXPECT_TRUE(f->DescripcioFPagam->text().isEmpty());
}

// F2 at the supplier code opens the supplier file, as its menu entry, on the supplier typed;
// elsewhere on the receipts page it carries no link.
TEST_P(FinestraPagaments, F2AtTheSupplierCodeOpensTheSupplierFileOnIt)
{
    // No message box is expected; one that opens is answered and fails the case, so it never waits.
    RespostesMissatges missatges({}, QStringLiteral("Aceptar"));
    QMdiArea area;
    area.resize(1200, 800);
    SetAreaMDI(&area);
    area.show();
    QList<int> operacions;
    tZ72SpeedButton::OnExecutaOperacioPrograma = [&operacions](int o) { operacions << o; };
    OnObteDefinicionsIconesBotonsPrograma = [] { return QList<tZ72DeficinioIcono>{{OperacioProveidors, 21031, 21}}; };
    const auto treu = qScopeGuard([&area] {
        tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr;
        OnObteDefinicionsIconesBotonsPrograma = nullptr;
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NetejaFinestresTancades();
        SetAreaMDI(nullptr);
    });
    std::unique_ptr<TKDPAMP> f(Obre());
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("4"));
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF2->isEnabled());
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), OperacioProveidors);
    EXPECT_EQ(f->CaptionBoto("BotoF2"), 41078);
    f->BotoF2->click();
    Processa();
    EXPECT_EQ(operacions, QList<int>{OperacioProveidors});
    ASSERT_NE(KDPRMF, nullptr);
    EXPECT_EQ(KDPRMF->Codi->text().trimmed(), "4");
    EXPECT_EQ(KDPRMF->Estat(), etMostra);
    // On a set shown, at the buttons, F2 is not the supplier file's (the supplier typed is cleared
    // first: a search by series and number refuses one).
    f->PosaTotEnBlanc();
    Busca(f.get(), "A", "1");
    ASSERT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
    EXPECT_NE(f->CaptionBoto("BotoF2"), 41078);
    EXPECT_EQ(missatges.Textos, QStringList());
}

TEST_P(FinestraPagaments, F2AtTheButtonBarSendsTheReceiptsShownByCorrespondence)
{
    std::unique_ptr<TKDPAMP> f(Obre());
    QList<std::pair<tKDImpressioXecs, tKDModeImpressioXecs>> execucions;
    f->OnImprimeixXecs = [&execucions](const tKDImpressioXecs& x, tKDModeImpressioXecs m) { execucions.append({x, m}); };
    // An empty window has nothing to send: it stands at the supplier code, where F2 is the
    // supplier file's.
    f->BotoINT->setFocus();
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_EQ(f->CaptionBoto("BotoF2"), 41078);
    EXPECT_TRUE(execucions.isEmpty());

    Busca(f.get(), "A", "1");
    ASSERT_EQ(f->EstatPagaments(), tKDPAMPEstat::Mostra);
    f->BotoINT->setFocus();
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF2->isEnabled());
    QTest::mouseClick(f->BotoF2, Qt::LeftButton);
    Processa();
    f->BotoF4Click();
    ASSERT_EQ(execucions.size(), 2);
    EXPECT_EQ(execucions[0].second, tKDModeImpressioXecs::Correspondencia);
    EXPECT_EQ(execucions[1].second, tKDModeImpressioXecs::Dialeg);
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
    const tKDImpressioXecs& x = execucions[0].first;
    EXPECT_EQ(x.Serie, "A");
    EXPECT_EQ(x.NumeroRecepcio, "1");
    EXPECT_EQ(x.Proveidor.trimmed(), "4");

    // What the report window receives: the supplier as the mail's recipient, the window's caption,
    // no printer of the user's.
    struct Cas {
        const char* opcio;
        const char* valor;  // nullptr: the option is absent
    };
    const Cas casos[] = {
        {"{CorrespondenciaDirecta}", "S"},
        {"CaptionVentana", "Pagos"},
        {"{TablaDestinatarioCorrespondencia}", "KDPRO"},
        {"{NumeroDestinatarioCorrespondencia}", "4"},
        {"Serie", "A"},
        {"NumeroRecepcion", "1"},
        {"EntregasACuenta", ""},
        {"{NumeroImpresoraDefUsu}", nullptr},
        {"{NumeroBandeja}", nullptr},
        {"{ImpresionDirecta}", nullptr},
    };
    const tZ72Opcions o = OpcionsImpressioXecs(x, tKDModeImpressioXecs::Correspondencia, QStringLiteral("Pagos"));
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.opcio);
        EXPECT_EQ(o.ExisteixOpcio(QString::fromUtf8(c.opcio)), c.valor != nullptr);
        if (c.valor) {
            EXPECT_EQ(o.fBuscaValorOpcio(QString::fromUtf8(c.opcio)).toString().trimmed(), QString::fromUtf8(c.valor));
        }
    }
}

// A supplier number nobody has opens the search of suppliers, as F3 at the code does; the one
// chosen comes with its name and its payment terms, those a payment without an invoice is saved
// with.
TEST_P(FinestraPagaments, AnUnknownSupplierOpensTheSearchAndTheOneChosenBringsItsTerms)
{
    Executa("UPDATE KDPRO SET P_FOR_PAGO='0203030', P_DIAPAGOA=5, P_DIAPAGOB=20 WHERE P_NUMERO=4");
    std::unique_ptr<TKDPAMP> f(Obre());
    QStringList taules;
    EnObrir<TZ72FinestraBuscar> tria([&taules](TZ72FinestraBuscar* w) {
        taules = w->Taules;
        EXPECT_TRUE(testsupport::Espera([w] { return w->ValorResultat().trimmed() == QStringLiteral("4"); }, 5000));
        w->BotoSpeedINTClick();
    });
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("77"));
    QTest::keyClick(f->Codi, Qt::Key_Return);
    ASSERT_TRUE(testsupport::Espera([&tria] { return tria.Fet(); }, 5000));
    Processa();
    EXPECT_EQ(taules, QStringList{QStringLiteral("KDPRO")});
    EXPECT_EQ(f->Codi->text().trimmed(), QStringLiteral("4"));
    EXPECT_EQ(f->NomProveidor->text().trimmed(), QStringLiteral("ACEITES DEL SUR"));
    EXPECT_EQ(f->FormaPagament->text().trimmed(), QStringLiteral("0203030"));
    EXPECT_EQ(f->focusWidget(), f->NumeroFactura);
    // F3 at the code offers the same search; leaving it without a choice changes nothing.
    f->Codi->setFocus();
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF3->isEnabled());
    EnObrir<TZ72FinestraBuscar> cancela([](TZ72FinestraBuscar* w) { w->BotoSpeedESCClick(); });
    f->BotoF3->click();
    ASSERT_TRUE(testsupport::Espera([&cancela] { return cancela.Fet(); }, 5000));
    Processa();
    EXPECT_EQ(f->Codi->text().trimmed(), QStringLiteral("4"));
}

// Tab walks the window's own fields and never takes the focus into another window of the main
// window (which would come to the front).
TEST_P(FinestraPagaments, TabKeepsTheFocusAmongTheWindowsOwnFields)
{
    RespostesMissatges missatges({}, QStringLiteral("Aceptar"));
    QMdiArea area;
    area.resize(1280, 800);
    SetAreaMDI(&area);
    area.show();
    const auto treu = qScopeGuard([&area] {
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NetejaFinestresTancades();
        SetAreaMDI(nullptr);
    });
    auto* proveidors = new TKDPRMF(nullptr, OperacioProveidors, tZ72Opcions());
    proveidors->ExecutaFormCreate();
    area.addSubWindow(proveidors)->show();
    auto* f = new TKDPAMP(nullptr, OperacioPagaments, tZ72Opcions());
    f->ExecutaFormCreate();
    QMdiSubWindow* sub = area.addSubWindow(f);
    sub->resize(1100, 600);
    sub->show();
    for (QWidget* w : {static_cast<QWidget*>(proveidors), static_cast<QWidget*>(f)}) {
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(w, &obra);
    }
    area.setActiveSubWindow(sub);
    f->Codi->setFocus();
    Processa();
    ASSERT_EQ(area.activeSubWindow(), sub);
    QSet<QWidget*> vistos;
    for (int i = 0; i < 30; ++i) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(f->isAncestorOf(w)) << i << " " << w->objectName().toStdString();
        vistos.insert(w);
        QTest::keyClick(w, Qt::Key_Tab);
        Processa();
        EXPECT_EQ(area.activeSubWindow(), sub) << i;
    }
    EXPECT_GT(vistos.size(), 1);
    EXPECT_EQ(missatges.Textos, QStringList());
}

}  // namespace

// Enter in the grid writes the cell typed and moves on to the next cell that can be typed in,
// past the read-only ones and on to the next row; a proposed value is typed over, a refused one
// keeps the cursor in its cell. A new advance typed so keeps every value.
TEST_P(FinestraPagaments, EnterInTheAdvancesGridMovesOnAndKeepsWhatWasTyped)
{
    std::unique_ptr<TKDPAMP> f(Obre());
    RespostesMissatges respostes({"Aceptar"});
    Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,"
            "R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,"
            "R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES ('*',0,:d,1,4,'ACEITES DEL SUR',40000004,'',:d,"
            "'0000000',0,0,'','','0100',:d,0,50,50,0,'X')",
            {{"d", QDate(2026, 1, 10)}});
    f->CarregaAnticips(QStringLiteral("4"));
    Processa();
    ASSERT_EQ(f->Vista(), tKDPAMPTipusVista::tvAnticips);
    f->BotoINIClick();
    Processa();
    f->VesACella(1, cVenciment);
    Processa();
    struct Pas {
        const char* teclejat;
        int fila, col;  // where the cursor is after Enter
    };
    const Pas passos[] = {{"150326", 1, cRemesa},
                          {"12", 1, cRemesa},  // refused: four digits
                          {"0100", 1, cIban},
                          {"", 1, cImport},  // the BIC is not typed in this view
                          {"75", 2, cLinia}};
    for (const Pas& p : passos) {
        SCOPED_TRACE(p.teclejat);
        for (QChar ch : QString::fromLatin1(p.teclejat))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Processa();
        if (QApplication::activeWindow() == nullptr) {
            // The message closed: the window comes back to the front, as the window manager brings it.
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        }
        ASSERT_TRUE(f->Reixa->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f->Reixa);
        EXPECT_EQ(f->Reixa->currentRow(), p.fila);
        EXPECT_EQ(f->Reixa->currentColumn(), p.col);
    }
    EXPECT_EQ(respostes.Textos.size(), 1) << respostes.Textos.join(u'|').toStdString();
    ASSERT_GE(f->Files().size(), 2);
    EXPECT_EQ(f->Files()[1][cVenciment], "15/03/26");
    EXPECT_EQ(f->Files()[1][cRemesa], "0100");
    EXPECT_EQ(TextAMoneda(f->Files()[1][cImport]), Money::fromInteger(75));
}

EMPRESA_PROVA_MOTORS(FinestraPagaments);
