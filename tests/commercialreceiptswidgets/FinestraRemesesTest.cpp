// The remittances tab of the receipts window and the pending receipts window on a company of each
// engine: the tab lists the open receipts (advances only when they carry a remittance), a code
// is edited in place (a short one refused with its message), leaving the tab opens the active
// row's receipts; the pending receipts window marks receipts collected and from the advances,
// writes them on accept, and on a failed write says so and stays open with its marks.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.Cobraments.Portapapers.h"
#include "KD.Operacions.Cobraments.h"
#include "KD.Operacions.RebutsPendents.h"
#include "KD.Tractaments.Remeses.Processos.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;
using namespace kdcbmc;

namespace {

Money D(const char* t) { return TextAMonedaAmbPunt(QString::fromLatin1(t)); }


class FinestraRemeses : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_SER_FAC) VALUES (7,'BAR LA PLAZA',150,0,'A')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (8,'OTRO',0,0)");
        for (int n : {1, 2})
            Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                    "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES ('C','A',:n,:d,"
                    ":d,7,'BAR LA PLAZA',100,100,0,'0203030',0,0,0,82.64)",
                    {{"n", n}, {"d", QDate(2026, 2, n)}});
        Rebut("A", 1, QDate(2026, 2, 1), 1, 7, 50, 0, "0000", QDate(2026, 4, 1));
        Rebut("A", 1, QDate(2026, 2, 1), 2, 7, 50, 0, "0000", QDate(2026, 5, 1));
        Rebut("A", 2, QDate(2026, 2, 2), 1, 7, 100, 30, "0000", QDate(2026, 4, 2));  // partly collected
        Rebut("*", 0, DataZero(), 1, 7, 200, 0, "0101", QDate(2026, 1, 1));        // remitted advance
        Rebut("*", 0, DataZero(), 1, 8, 80, 0, "0000", QDate(2026, 1, 1));         // cash advance
    }
    void Rebut(const char* serie, int n, QDate data, int linia, int client, int import, int cobrat, const char* remesa,
               QDate venc)
    {
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
                "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,"
                "R_IMP_COB,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:c,'BAR LA PLAZA',0,'0203030',0,0,"
                "'','',:r,:v,'N',100,:i,:co,0,1,'X')",
                {{"s", serie}, {"n", n}, {"d", data}, {"l", linia}, {"c", client}, {"r", remesa}, {"v", venc},
                 {"i", import}, {"co", cobrat}});
    }
    TKDCBMC* Obre()
    {
        auto* f = new TKDCBMC(nullptr, OperacioCobraments, tZ72Opcions());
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
    // The rows of the tab as "series/number/line/code".
    static QStringList Files(tZ72DBGrid* g)
    {
        QStringList r;
        for (int i = 0; i < g->Model()->rowCount(); ++i)
            r << QString("%1/%2/%3/%4")
                     .arg(g->ObteValorDBFilaActiva(9, i).toString().trimmed())
                     .arg(g->ObteValorDBFilaActiva(2, i).toInt())
                     .arg(g->ObteValorDBFilaActiva(4, i).toInt())
                     .arg(g->ObteValorDBFilaActiva(0, i).toString().trimmed());
        r.sort();
        return r;
    }
    static int Fila(tZ72DBGrid* g, const QString& clau)
    {
        for (int i = 0; i < g->Model()->rowCount(); ++i)
            if (QString("%1/%2/%3")
                    .arg(g->ObteValorDBFilaActiva(9, i).toString().trimmed())
                    .arg(g->ObteValorDBFilaActiva(2, i).toInt())
                    .arg(g->ObteValorDBFilaActiva(4, i).toInt()) == clau)
                return i;
        return -1;
    }
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
    QString Codi(const char* serie, int n, int l)
    {
        return Valor("SELECT R_REM_BCO FROM KDREV WHERE R_SERIE=:s AND R_NUM_FAC=:n AND R_LINEA=:l",
                     {{"s", serie}, {"n", n}, {"l", l}})
            .toString()
            .trimmed();
    }
};

TEST_P(FinestraRemeses, TabListsOpenReceiptsEditsCodesAndOpensTheActiveRow)
{
    TKDCBMC* f = Obre();
    ASSERT_TRUE(f->PageControl->isTabEnabled(1));
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    tZ72DBGrid* g = f->DBGridRemeses;
    ASSERT_TRUE(g->Active()) << g->Model()->LastError().message.toStdString();
    // Partly collected and cash advances are not listed; the remitted advance is.
    EXPECT_EQ(Files(g), QStringList({"*/0/1/0101", "A/1/1/0000", "A/1/2/0000"}));
    Captura(f, QStringLiteral("KDCBMC_remeses"));

    // A code shorter than four is refused with its message; "0102" is kept.
    const int fila = Fila(g, "A/1/1");
    ASSERT_GE(fila, 0);
    g->SetFilaActiva(fila, 0);
    g->MostraEditor();
    ASSERT_TRUE(g->InplaceDBEdit());
    g->InplaceDBEdit()->SetTextSenseFormat("012");
    {
        RespostesMissatges respostes({"Aceptar"});
        // Refused by the remittance code's own check (its warning goes through the program's
        // message hook, which this fixture leaves unset); the editor stays open on it.
        EXPECT_FALSE(g->SortidaEditor());
        Processa();
        EXPECT_LE(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(Codi("A", 1, 1), "0000");
    g->InplaceDBEdit()->SetTextSenseFormat("0102");
    EXPECT_TRUE(g->SortidaEditor());
    Processa();
    EXPECT_EQ(Codi("A", 1, 1), "0102");
    // The grid stays on the receipt edited.
    EXPECT_EQ(g->FilaActiva(), Fila(g, "A/1/1"));
    EXPECT_EQ(Files(g), QStringList({"*/0/1/0101", "A/1/1/0102", "A/1/2/0000"}));
    // The tab's own buttons: change of code on the code column, the remittance file waits.
    EXPECT_TRUE(f->Boto2LinA->isVisible());
    EXPECT_FALSE(f->Boto2LinD->isVisible());

    // Leaving the tab on the advance opens that customer's advances.
    g->SetFilaActiva(Fila(g, "*/0/1"), 0);
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();
    EXPECT_EQ(f->Vista(), tvAnticips);
    EXPECT_EQ(f->Codi->text(), "7");
    ASSERT_FALSE(f->Files().isEmpty());
    // Not empty: the tab cannot be entered.
    EXPECT_FALSE(f->PageControl->isTabEnabled(1));

    // F2 on an invoice's receipt shows that invoice's receipts.
    f->PosaTotEnBlanc();
    Processa();
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    g->SetFilaActiva(Fila(g, "A/1/2"), 0);
    f->BotoF2Click();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->Vista(), tvNormal);
    EXPECT_EQ(f->Serie->text(), "A");
    EXPECT_EQ(f->NumeroFactura->text(), "1");
    EXPECT_EQ(f->Files().size(), 2);
    delete f;
}

TEST_P(FinestraRemeses, PendingReceiptsAreMarkedAndWrittenOnAccept)
{
    Executa("UPDATE KDREV SET R_IMP_COB=200 WHERE R_SERIE='*' AND R_NUM_CLI=7");  // an advance of 200
    tZ72Opcions o;
    o.fPosaValorOpcio("Tipus", 1);
    o.fPosaValorOpcio("NumeroClient", "7");
    o.fPosaValorOpcio("NomClient", "BAR LA PLAZA");
    o.fPosaValorOpcio("Serie", "A");
    auto* f = new TKDCPRF(nullptr, OperacioCobraments, o);
    f->ExecutaFormCreate();
    f->show();
    Processa();
    // Open receipts of series A: A/1 lines 1 and 2 (A/2 is partly collected).
    ASSERT_EQ(f->Rebuts().size(), 2);
    EXPECT_EQ(f->SaldoACompte(), D("200"));
    const auto cella = [f](int r, int c) { return f->Reixa->item(r, c)->text(); };
    EXPECT_EQ(TextAMoneda(cella(1, TKDCPRF::cAcumulat)), D("100"));
    // With all receipts shown, the partly collected one cannot be marked.
    f->Boto2LinAClick();
    ASSERT_EQ(f->Rebuts().size(), 3);
    for (int r = 0; r < 3; ++r)
        if (f->Rebuts()[r].NumeroFactura == 2) {
            f->Reixa->setCurrentCell(r, 0);
            EXPECT_FALSE(f->PotMarcar());
        }
    f->Boto2LinAClick();
    ASSERT_EQ(f->Rebuts().size(), 2);
    Captura(f, QStringLiteral("KDCPRF"));
    // Mark the first: its open amount leaves the running amounts of it and the rows below.
    f->Reixa->setCurrentCell(0, 0);
    ASSERT_TRUE(f->PotMarcar());
    f->Boto2LinDClick();
    EXPECT_TRUE(f->Rebuts()[0].Marcat);
    EXPECT_EQ(TextAMoneda(cella(0, TKDCPRF::cAcumulat)), Money());
    EXPECT_EQ(TextAMoneda(cella(1, TKDCPRF::cAcumulat)), D("50"));
    EXPECT_EQ(f->Reixa->currentRow(), 1);
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    // The second is paid from the advance: 150 of it remain.
    ASSERT_TRUE(f->PotPagarAmbAcompte());
    f->Boto2LinCClick();
    EXPECT_EQ(f->SaldoACompte(), D("150"));
    EXPECT_EQ(f->Rebuts()[1].Remesa, "AAAA");

    // Another workstation collects a marked receipt: the write fails, says so, keeps the marks.
    Executa("UPDATE KDREV SET R_IMP_COB=50 WHERE R_SERIE='A' AND R_NUM_FAC=1 AND R_LINEA=1");
    {
        RespostesMissatges respostes({"Aceptar"});
        f->BotoF2Click();
        Processa();
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->Rebuts()[1].Marcat);
    EXPECT_EQ(Codi("A", 1, 2), "0000");
    Executa("UPDATE KDREV SET R_IMP_COB=0 WHERE R_SERIE='A' AND R_NUM_FAC=1 AND R_LINEA=1");
    f->Reixa->setCurrentCell(1, 0);
    f->BotoF2Click();
    Processa();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio("Serie").toString(), "A");
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio("NumeroFactura").toString(), "1");
    EXPECT_EQ(Codi("A", 1, 2), "AAAA");
    EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(
                  Valor("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"))),
              "0");
    EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7"))), "100");
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 7, Money()), D("150"));
    delete f;
}

// F4 lists a customer's pending receipts; on a supplier's window it is off: neither the key nor
// the button's own handler answers with a message.
TEST_P(FinestraRemeses, F4ListsACustomersReceiptsAndIsOffForASupplier)
{
    struct Cas {
        int Tipus;
        const char* ClauNumero;
        const char* ClauNom;
        bool F4Actiu;
    };
    for (const Cas& cas : {Cas{1, "NumeroClient", "NomClient", true}, Cas{0, "NumeroProveidor", "NomProveidor", false}}) {
        SCOPED_TRACE(cas.Tipus);
        tZ72Opcions o;
        o.fPosaValorOpcio("Tipus", cas.Tipus);
        o.fPosaValorOpcio(cas.ClauNumero, "7");
        o.fPosaValorOpcio(cas.ClauNom, "BAR LA PLAZA");
        o.fPosaValorOpcio("Serie", "A");
        auto* f = new TKDCPRF(nullptr, OperacioCobraments, o);
        f->ExecutaFormCreate();
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        EXPECT_EQ(f->BotoF4->isEnabled(), cas.F4Actiu);
        if (!cas.F4Actiu) {
            RespostesMissatges respostes({"Aceptar"});
            QTest::keyClick(f->Reixa, Qt::Key_F4);
            f->BotoF4Click();
            Processa();
            EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(" | ").toStdString();
            EXPECT_TRUE(f->isVisible());
        }
        delete f;
    }
}

TEST_P(FinestraRemeses, ReceiptsAreCopiedAndPastedIntoAnotherInvoice)
{
    TKDCBMC* f = Obre();
    const auto busca = [f](const char* numero) {
        f->Serie->setText("A");
        f->NumeroFactura->setFocus();
        f->NumeroFactura->setText(numero);
        QTest::keyClick(f->NumeroFactura, Qt::Key_Return);
        Processa();
    };
    busca("1");
    ASSERT_EQ(f->Files().size(), 2);
    // At the button position the insert key copies every row.
    f->BotoINSClick();
    EXPECT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREV));
    ASSERT_EQ(LlegeixRebutsPortapapers().size(), 2);
    f->PosaTotEnBlanc();
    Processa();
    busca("2");
    ASSERT_EQ(f->Files().size(), 1);
    f->VesACella(0, cLinia);
    Processa();
    f->BotoINSClick();
    Processa();
    ASSERT_EQ(f->Files().size(), 3);
    EXPECT_EQ(f->Files()[0][cLinia], "2");
    EXPECT_EQ(f->Files()[1][cLinia], "3");
    EXPECT_EQ(f->Files()[2][cLinia], "1");
    EXPECT_EQ(TextAMoneda(f->Files()[0][cImport]), D("50"));
    EXPECT_EQ(f->Files()[0][cEstat], DonaTextIdioma(41581));
    EXPECT_EQ(f->EstatCobraments(), tKDCBMCEstat::Modificant);
    Captura(f, QStringLiteral("KDCBMC_enganxats"));

    // Data of the format that is not a sound stream of receipt rows is not pasted.
    for (const QByteArray& brossa :
         {QByteArray("Z72C\x00\x01garbage"), QByteArray(), QByteArray(70000, '\xff')}) {
        auto* m = new QMimeData;
        m->setData(tZ72Clipboard::TipusMime(FormatPortapapersKDREV), brossa);
        QGuiApplication::clipboard()->setMimeData(m);
        EXPECT_TRUE(LlegeixRebutsPortapapers().isEmpty());
        f->VesACella(0, cLinia);
        f->BotoINSClick();
        Processa();
        EXPECT_EQ(f->Files().size(), 3);
    }
    f->PosaTotEnBlanc();
    delete f;
}

TEST_P(FinestraRemeses, ProcessDialogsRefuseBadAnswersAndAskBeforeChanging)
{
    Executa("UPDATE KDREV SET R_REM_BCO='0101' WHERE R_SERIE='A' AND R_NUM_FAC=1");
    TKDCPCRF canvi;
    tZ72Opcions constants;
    constants.fPosaValorOpcio("Tipus", "C");
    canvi.DefineixPreguntes(nullptr, constants);
    const auto executa = [&](const char* actual, const char* nou, const char* condicio) {
        tZ72ParemetresProces p;
        p.Opcions.fPosaValorOpcio("Remesa_Actual", actual);
        p.Opcions.fPosaValorOpcio("Remesa_Nuevo", nou);
        p.Opcions.fPosaValorOpcio("Expresion_Condiciones", condicio);
        canvi.ExecutaProces(p);
        return p;
    };
    // A new code with a blank: back to it with the message.
    tZ72ParemetresProces p = executa("0101", "01 2", "");
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, "Remesa_Nuevo");
    EXPECT_FALSE(TexteOId(p.DialegDescripcio).isEmpty());
    // A condition that is not one expression over the receipts: its message, back to it.
    {
        RespostesMissatges respostes({"Aceptar"});
        p = executa("0101", "0202", "1=1; DELETE FROM KDREV");
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, "Expresion_Condiciones");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV").toInt(), 5);
    // The count is told first (A/1's two receipts and the remitted advance): No changes nothing;
    // Yes with a condition changes the two receipts of 50.
    {
        RespostesMissatges respostes({"No"});
        p = executa("0101", "0202", "");
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains("3")) << respostes.Textos.first().toStdString();
    }
    EXPECT_EQ(p.Resultat, rp_Ok);
    EXPECT_EQ(Codi("A", 1, 1), "0101");
    {
        RespostesMissatges respostes({"Si"});
        p = executa("0101", "0202", "R_IMP_REC = 50");
    }
    EXPECT_EQ(p.Resultat, rp_Ok);
    EXPECT_EQ(Codi("A", 1, 1), "0202");
    EXPECT_EQ(Codi("A", 1, 2), "0202");
    EXPECT_EQ(Codi("*", 0, 1), "0101");
    {
        RespostesMissatges respostes({"Aceptar"});
        p = executa("0909", "0202", "");
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(p.Resultat, rp_Cancelat);

    // The remittance collected refuses a remittance without open receipts at its question.
    TKDCPMCF cobrada;
    cobrada.DefineixPreguntes(nullptr, constants);
    QWidget pregunta;
    pregunta.setObjectName("Numero_Remesa_Cobro");
    tZ72Opcions respostes, canvis;
    QString missatge;
    respostes.fPosaValorOpcio("Numero_Remesa_Cobro", "0909");
    EXPECT_FALSE(cobrada.NotificacioCanviPregunta(&pregunta, nullptr, missatge, canvis, respostes));
    EXPECT_FALSE(missatge.isEmpty());
    respostes.fPosaValorOpcio("Numero_Remesa_Cobro", "0202");
    missatge.clear();
    EXPECT_TRUE(cobrada.NotificacioCanviPregunta(&pregunta, nullptr, missatge, canvis, respostes));
    tZ72ParemetresProces r;
    r.Opcions = respostes;
    r.Opcions.fPosaValorOpcio("Fecha_Abono", "");
    r.Opcions.fPosaValorOpcio("Dias_Riesgo", "60");
    {
        // The user is told what was done: the remittance and how many receipts it marked.
        RespostesMissatges avis({"Aceptar"});
        cobrada.ExecutaProces(r);
        ASSERT_EQ(avis.Textos.size(), 1);
        const QString rebuts = Valor("SELECT COUNT(*) FROM KDREV WHERE R_REM_BCO='0202'").toString();
        EXPECT_EQ(avis.Textos.first(), QStringLiteral("La remesa 0202 se ha marcado como cobrada: %1 recibos.").arg(rebuts));
    }
    EXPECT_EQ(r.Resultat, rp_Ok);
    EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor("SELECT SUM(R_IMP_COB) FROM KDREV WHERE R_REM_BCO='0202'"))),
              "100");
}

TEST_P(FinestraRemeses, CodeWrittenInPlaceKeepsItsRowWhenTheOrderMovesIt)
{
    TKDCBMC* f = Obre();
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    tZ72DBGrid* g = f->DBGridRemeses;
    ASSERT_TRUE(g->Active()) << g->Model()->LastError().message.toStdString();
    // Sorted by code, then due date: A/1/1 (0000, April), A/1/2 (0000, May), the advance (0101).
    ASSERT_EQ(g->ColumnesOrdenades(), "0,5");
    ASSERT_EQ(Fila(g, "A/1/1"), 0);
    ASSERT_EQ(Fila(g, "*/0/1"), 2);
    struct Cas {
        const char* clau;
        const char* codi;
        bool ambIntro;  // confirmed with Enter (which also steps to the next row) or by leaving the editor
        int filaNova;
    };
    const Cas casos[] = {
        {"A/1/1", "0102", true, 2},   // to the end, past the advance
        {"A/1/2", "0103", false, 2},  // from the top to the end
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.clau);
        g->SetFilaActiva(Fila(g, QString::fromLatin1(c.clau)), 0);
        g->MostraEditor();
        ASSERT_TRUE(g->InplaceDBEdit() && g->InplaceDBEdit()->isVisible());
        g->InplaceDBEdit()->SetTextSenseFormat(QString::fromLatin1(c.codi));
        if (c.ambIntro)
            QTest::keyClick(g->InplaceDBEdit(), Qt::Key_Return);
        else
            EXPECT_TRUE(g->SortidaEditor());
        Processa();
        EXPECT_FALSE(g->InplaceDBEdit()->isVisible());
        // Written, read again in the new order, and the grid still on the receipt edited.
        const QStringList clau = QString::fromLatin1(c.clau).split('/');
        EXPECT_EQ(Codi(clau[0].toLatin1().constData(), clau[1].toInt(), clau[2].toInt()), c.codi);
        EXPECT_EQ(Fila(g, QString::fromLatin1(c.clau)), c.filaNova);
        EXPECT_EQ(g->FilaActiva(), c.filaNova);
        EXPECT_EQ(g->ObteValorDBFilaActiva(0).toString().trimmed(), c.codi);
    }
    EXPECT_EQ(Files(g), QStringList({"*/0/1/0101", "A/1/1/0102", "A/1/2/0103"}));
    delete f;
}

TEST_P(FinestraRemeses, SortItemTogglesTheActiveColumnInsteadOfOpeningTheReceipts)
{
    TKDCBMC* f = Obre();
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    tZ72DBGrid* g = f->DBGridRemeses;
    ASSERT_TRUE(g->Active()) << g->Model()->LastError().message.toStdString();
    ASSERT_TRUE(f->MenuItemOrdenarRemeses);
    // The item shows no key: F2 itself goes to the receipts.
    EXPECT_TRUE(f->MenuItemOrdenarRemeses->shortcut().isEmpty());
    EXPECT_EQ(f->PopupMenuRemeses->actions(), QList<QAction*>({f->MenuItemOrdenarRemeses}));
    // On the invoice number column: ascending, then descending.
    g->SetFilaActiva(Fila(g, "A/1/2"), 2);
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF2->isEnabled());
    const struct {
        const char* ordre;
        int primerNumero;
    } passos[] = {{"2", 0}, {"-2", 1}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.ordre);
        f->MenuItemOrdenarRemeses->trigger();
        Processa();
        EXPECT_EQ(f->PageControl->currentWidget(), f->PaginaRemeses);
        EXPECT_EQ(g->ColumnesOrdenades(), p.ordre);
        EXPECT_EQ(g->ObteValorDBFilaActiva(2, 0).toInt(), p.primerNumero);
        EXPECT_EQ(g->Model()->rowCount(), 3);
    }
    // F2 pressed on its own still shows the active row's receipts.
    g->SetFilaActiva(Fila(g, "A/1/2"), 2);
    f->BotoF2Click();
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(f->NumeroFactura->text(), "1");
    delete f;
}

TEST_P(FinestraRemeses, F3SearchesTheTabRowsAndEndsTheSearch)
{
    TKDCBMC* f = Obre();
    f->PageControl->setCurrentWidget(f->PaginaRemeses);
    Processa();
    tZ72DBGrid* g = f->DBGridRemeses;
    ASSERT_TRUE(g->Active()) << g->Model()->LastError().message.toStdString();
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF3->isEnabled());
    EXPECT_EQ(DonaTag(f->BotoF3), 5036);
    int obertes = 0;
    QString titol;
    QString valor;  // what the answer types; empty: the dialog is closed unanswered
    QTimer respon;
    respon.setInterval(10);
    QObject::connect(&respon, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TZ72BuscaDinsDBGrid*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        ++obertes;
        titol = d->windowTitle();
        if (valor.isEmpty()) {
            d->reject();
            return;
        }
        for (int i = 0; i < d->ComboCampo->count() && d->ColumnaEscollida() != 0; ++i)
            d->ComboCampo->setCurrentIndex(i);
        d->RTipus->SetItemIndex(2);  // only the matching rows
        d->EValor->setText(valor);
        d->BotoINTClick();
    });
    respon.start();

    // The search dialog carries the window's caption and finds over the tab's rows.
    valor = QStringLiteral("0101");
    f->BotoF3->click();
    Processa();
    ASSERT_EQ(obertes, 1);
    EXPECT_EQ(titol, Idioma().LlegeixText(41500));
    EXPECT_TRUE(g->EstaBuscant());
    EXPECT_EQ(Files(g), QStringList({"*/0/1/0101"})) << g->Model()->LastError().message.toStdString();
    EXPECT_EQ(DonaTag(f->BotoF3), 5006);

    // F3 again ends the search, without a dialog.
    f->BotoF3->click();
    Processa();
    EXPECT_EQ(obertes, 1);
    EXPECT_FALSE(g->EstaBuscant());
    EXPECT_EQ(Files(g).size(), 3);
    EXPECT_EQ(DonaTag(f->BotoF3), 5036);

    // With no rows there is nothing to search.
    Executa("UPDATE KDREV SET R_IMP_COB=R_IMP_REC");
    f->RefrescaRemeses();
    ASSERT_FALSE(g->TeDades());
    f->BotoF3Click();
    Processa();
    respon.stop();
    EXPECT_EQ(obertes, 1);
    EXPECT_FALSE(g->EstaBuscant());
    delete f;
}

}  // namespace

EMPRESA_PROVA_MOTORS(FinestraRemeses);
