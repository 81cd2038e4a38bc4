// The keyboard point of sale when the link to the data server drops half-way through a posting or
// a joining of tables: the other till, a program of its own, holds the row the step writes last,
// and the server ends this till's session while the step waits on it. The step goes to the
// program's question to connect again, with no client text before it: answered No, nothing of it
// is stored (it is one transaction) and the window offers it again; answered Sí, it is done once.
#include "EntradaPrograma.h"
#include "EstacioProva.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.TarjaCredit.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class CaigudaComptabilitzacioTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tZ72TarjaCredit::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
        ContestaReconnexions();
    }
    void TearDown() override
    {
        TVQTPVCobrament::Model = nullptr;
        delete f;
        f = nullptr;
        VendaTPVProva::TearDown();
    }
    // The sale window, on the screen.
    void ObreFinestra()
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 700);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
    }
    // A table taken on the sale window with waiter 3, a line of parUnitats units of parCodi, parked.
    void AparcaTaula(int parTaula, const char* parCodi, const char* parUnitats)
    {
        ASSERT_TRUE(f->ValidaTaula(QString::number(parTaula)));
        ASSERT_TRUE(f->ValidaCambrer(U("3")));
        f->PersonesEnter();
        ASSERT_TRUE(f->EscriuCella(0, 0, U(parCodi)));
        ASSERT_TRUE(f->EscriuCella(5, 0, U(parUnitats)));
        f->PosaPosicio(epReixaCodi);
        f->BotoFINClick();
        ASSERT_EQ(f->Posicio(), epBotons);
    }
    // The step's question asked once, with the program's words, and nothing else shown.
    void ComprovaPregunta(const RespostesMissatges& parRespostes, const QStringList& parAltres = {})
    {
        ComprovaUnaPregunta();
        EXPECT_EQ(parRespostes.Textos, parAltres) << parRespostes.Textos.join(U(" / ")).toStdString();
    }
    int N(const char* sql) { return LlegeixAPart(U(sql), 0).value(0).toInt(); }
    tVQTPC_Dades& m() { return *fDades; }

    TVQTPV* f = nullptr;
};

}  // namespace

// The payment window accepted while the other till holds the document's row: the collection is
// done, the posting meets the session ended half-way (the ticket's number and lines written, not
// yet its open document). No to connecting again: no ticket, no cash row, the table as parked,
// the window open. Accepted again and Sí: the ticket is posted once, the window closes as paid.
// The bill of an invoice table from the sale window likewise: No leaves no invoice and the table
// as parked; End again and Sí bills it once.
TEST_P(CaigudaComptabilitzacioTPV, APostingWhoseLinkDropsHalfWayIsStoredOnceAfterSiAndNotAtAllBefore)
{
    // The payment window on the document of table 11, a ticket of two A2 parked and held.
    NouModel(moNormalExecucio);
    m().pTaula = U("11");
    m().DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    ASSERT_TRUE(Entra(0, U("A2"), U("2")));
    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 11, 2);
    bool continua = false;
    ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(11));
    TVQTPVCobrament::Model = fDades.get();
    TVQTPVCobrament::Taula = 11;
    TVQTPVCobrament::Persones = 2;
    auto* d = CreaFinestra<TVQTPVCobrament>(OperacioCobramentTPV, tZ72Opcions());
    const std::unique_ptr<TVQTPVCobrament> esborra(d);
    d->show();
    Processa();
    d->ImportCobrat1->setText(MonedaAText(m().Acumulats.Total));
    ASSERT_TRUE(d->ValidaImport1());
    d->PosaPosicio(TVQTPVCobrament::epBotons);
    {
        RespostesMissatges respostes({}, U("Aceptar"));
        fRespostesReconnexio = {false};
        testsupport::ClicaComElPrograma(d->BotoFIN);
        EXPECT_EQ(FiRetencio(), "TALLADA");
        ComprovaPregunta(respostes);
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK"), 0);
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ"), 0);
        EXPECT_EQ(EstatTaula(11), "");
        EXPECT_EQ(LiniesTaula(11), "A2");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);
        // Accepted again: asked again, Sí, and posted once.
        fRespostesReconnexio = {true};
        testsupport::ClicaComElPrograma(d->BotoFIN);
        ComprovaPregunta(respostes);
    }
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(N("SELECT COUNT(DISTINCT T_NUMERO) FROM KDTIK"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK"), 1);
    const int caixa = N("SELECT COUNT(*) FROM KDCAJ");
    EXPECT_GT(caixa, 0);
    EXPECT_EQ(EstatTaula(11), "C");
    EXPECT_TRUE(m().Bloqueig->HiHaAlgunBloqueig());

    // The bill of table 7, an invoice table, from the sale window.
    ASSERT_NO_FATAL_FAILURE(ObreFinestra());
    ASSERT_NO_FATAL_FAILURE(AparcaTaula(7, "A2", "1"));
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(7));
    {
        RespostesMissatges respostes({}, U("Aceptar"));
        fRespostesReconnexio = {false};
        f->BotoINT->setFocus();
        testsupport::PremComElPrograma(f->BotoINT, Qt::Key_End);
        EXPECT_EQ(FiRetencio(), "TALLADA");
        ComprovaPregunta(respostes);
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);
        EXPECT_EQ(EstatTaula(7), "");
        fRespostesReconnexio = {true};
        testsupport::PremComElPrograma(QApplication::focusWidget() ? QApplication::focusWidget() : f->BotoINT,
                                       Qt::Key_End);
        ComprovaPregunta(respostes);
    }
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(EstatTaula(7), "F");
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ"), caixa);
}

// Table 6 open and table 5's number typed over it, to join them, while the other till holds table
// 5's row: the lines move in one transaction, which meets the session ended. No message of the
// joining and no client text: the question to connect again; after Sí nothing of the joining is
// stored, and Return again asks it and does it once (table 5 with both lines, table 6 free).
TEST_P(CaigudaComptabilitzacioTPV, AJoiningWhoseLinkDropsHalfWayStoresNothingAndIsDoneOnceGivenAgain)
{
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,6,0,'')");
    ASSERT_NO_FATAL_FAILURE(ObreFinestra());
    {
        RespostesMissatges respostes({}, U("Aceptar"));
        ASSERT_NO_FATAL_FAILURE(AparcaTaula(5, "A2", "2"));
        f->BotoINTClick();
        ASSERT_NO_FATAL_FAILURE(AparcaTaula(6, "A3", "3"));
        // Back in table 6's lines: held by this till.
        testsupport::PremComElPrograma(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Home);
        ASSERT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
    }
    ASSERT_EQ(LiniesTaula(5), "A2");
    ASSERT_EQ(LiniesTaula(6), "A3");
    ASSERT_TRUE(f->TeBloqueig());
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(5));
    const QString pregunta = U("La mesa 5 está ocupada. ¿Desea juntar las dos mesas?");
    {
        RespostesMissatges respostes({U("Si"), U("Si")}, U("Aceptar"));
        f->EditNumeroTaula->setFocus();
        f->EditNumeroTaula->setText(U("5"));
        testsupport::PremComElPrograma(f->EditNumeroTaula, Qt::Key_Return, U("\r"));
        EXPECT_EQ(FiRetencio(), "TALLADA");
        ComprovaPregunta(respostes, {pregunta});
        // Connected again, the window is as before the joining: table 6 held, 5 typed. The step
        // had taken table 5's lock (a write of its own), so it is not given again by itself:
        // Return again asks and joins.
        EXPECT_TRUE(f->TeBloqueig());
        EXPECT_EQ(LiniesTaula(6), "A3");
        testsupport::PremComElPrograma(f->EditNumeroTaula, Qt::Key_Return, U("\r"));
        EXPECT_TRUE(fPreguntes.isEmpty()) << fPreguntes.join(U(" / ")).toStdString();
        EXPECT_EQ(respostes.Textos, (QStringList{pregunta, pregunta})) << respostes.Textos.join(U(" / ")).toStdString();
    }
    QStringList lineas = LiniesTaula(5).split(u',');
    lineas.sort();
    EXPECT_EQ(lineas, (QStringList{U("A2"), U("A3")}));
    EXPECT_EQ(EstatTaula(6), "-");
    EXPECT_EQ(f->EditNumeroTaula->text(), "5");
    EXPECT_TRUE(f->TeBloqueig());
}

EMPRESA_PROVA_SERVIDORS(CaigudaComptabilitzacioTPV);
