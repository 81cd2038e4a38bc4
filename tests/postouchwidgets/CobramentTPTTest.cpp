// The touch payment frame and the touch split bill on a real company with the simulated card
// terminal: a card charged on line 1 and refused on line 2 keeps the frame open (no cancel, line 1
// locked) and the retry charges only line 2; a posting that fails after the charge is told with
// the authorisations and the next accept posts once; the cover check, rounding and pending; the
// split saves both changed sides together or neither, and each side is collected in the frame; a
// document without lines is not collected.
#include "RestaurantTPT.h"
#include "KD.Defs.Funcions.h"
#include "PeersCobrament.h"
#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.Dividir.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.Data.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTest>

using namespace empresaprova;

namespace {

QByteArray RespostaTarja(char resultat, const QByteArray& autoritzacio)
{
    QByteArray r(256, ' ');
    auto posa = [&r](int posicio, const QByteArray& valor) { r.replace(posicio - 1, valor.size(), valor); };
    posa(9, "BAR CENTRAL");
    posa(29, "T0001");
    posa(39, "14122026");
    posa(47, "1503");
    r[50] = resultat;
    posa(62, autoritzacio);
    posa(72, "0000000077");
    posa(92, "0000001250");
    posa(102, "4242424242424242");
    posa(173, "O");
    return r;
}

class CobramentTPT : public RestaurantTPT {
protected:
    void SetUp() override
    {
        RestaurantTPT::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Articles({{"A1", "ENTRECOT DE TERNERA", "10"}, {"A2", "VINO TINTO", "5"}});
        // Table 5 takes tickets, table 7 invoices (the split works on invoices).
        Taules({5});
        Taules({7}, "F");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('TJ', 'TARJETA', 'S')");
        tZ72TarjaCredit::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
        TVQTPT::OnMissatge = [this](const QString& t, int, int) {
            fMissatges << t;
            return 1;
        };
        tVQTPC_Dades::OnImprimeixDocumentTPV = [this](const tZ72Opcions&) {
            ++fImpresos;
            return true;
        };
    }
    void TearDown() override
    {
        fFinestra.reset();
        TVQTPT::OnDivideixCompte = nullptr;
        tpt::tCobramentTPT::OnPassaACobrat = nullptr;
        tVQTPC_Dividir::OnAbansGravarCostat = nullptr;
        tVQTPC_Dades::OnImprimeixDocumentTPV = nullptr;
        tZ72TarjaCredit::Finalitza();
        tZ72TarjaFidelitzacio::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
        HooksCobrament() = tZ72HooksCobrament();
        SetTempsEsperaTarjaUrbana(0);
        RestaurantTPT::TearDown();
    }
    void Tarja(quint16 port)
    {
        dal::Connection& comu = context.ConnexioComu();
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_LTC_COD='MPAYTEF' WHERE U_CODIGO='X'")));
        ASSERT_TRUE(comu.Commit());
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
        ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTC_CFG"),
                                             QStringLiteral("LEC01,TER01,N,127.0.0.1,%1").arg(port)));
    }
    // Waiter 5, the table typed on the keypad, OK; then the articles touched by code.
    void ObreTaula(TVQTPT& f, int taula, const QStringList& articles)
    {
        if (f.Dades->VenedorCambrerEscollit != 5)
            f.EscullVenedor(5);
        f.EditNumeroTaula->clear();
        for (QChar c : QString::number(taula))
            QTest::mouseClick(f.BotonsNumeros[c.digitValue()], Qt::LeftButton);
        QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
        for (const QString& a : articles)
            f.TocaArticle(f.Llistes.ArticlesCodi.indexOf(a) - f.FPrimerArticleMostrat);
    }
    // A payment method touched on the panel (the euro entry for an empty code).
    static void TocaMitja(TVQTPT& f, const QString& codi)
    {
        f.TocaVenedor(f.Llistes.MedCobCodi.indexOf(codi, 1) - f.FPrimerMedCobMostrat);
    }
    static void Tecleja(TVQTPT& f, const QString& text)
    {
        for (QChar c : text) {
            if (c == u',')
                QTest::mouseClick(f.BotonsNumeros[10], Qt::LeftButton);
            else
                QTest::mouseClick(f.BotonsNumeros[c.digitValue()], Qt::LeftButton);
        }
    }
    static TVQFrameTPTCobrament* Frame(TVQTPT& f) { return qobject_cast<TVQFrameTPTCobrament*>(f.FrameActiu()); }
    int Caixa() { return Valor(QStringLiteral("SELECT COUNT(*) FROM KDCAJ")).toInt(); }

    QStringList fMissatges;
    int fImpresos = 0;
};

}  // namespace

TEST_P(CobramentTPT, ACardRefusedOnLineTwoKeepsTheFrameAndTheRetryPostsOnce)
{
    int crides = 0;
    testsupport::PeerPagament peer(256, [&crides](const QByteArray&) {
        ++crides;
        return testsupport::AccioPeer{crides == 2 ? RespostaTarja('D', "") : RespostaTarja('A', crides == 1 ? "AUT1" : "AUT3")};
    });
    Tarja(peer.Port());
    TVQTPT& f = Obre();
    ObreTaula(f, 5, {"A1", "A1"});
    ASSERT_TRUE(f.HiHaDocument());
    const Money total = f.Dades->Acumulats.Total;
    ASSERT_GT(total, Money::fromInteger(6));

    f.ObreCobrament();
    TVQFrameTPTCobrament* fr = Frame(f);
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat1);
    EXPECT_EQ(TextAMoneda(fr->TotalEuros->text()), total);
    EXPECT_TRUE(f.BotoSalir->isEnabled());
    // Line 1: six by card, short of the total, so line 2 is next; line 2 by card takes the rest.
    TocaMitja(f, QStringLiteral("TJ"));
    EXPECT_EQ(fr->LMonedaCobrat1->text(), "TJ");
    Tecleja(f, QStringLiteral("6"));
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat2);
    TocaMitja(f, QStringLiteral("TJ"));
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_TRUE(fr->EnfocatElPeu());
    EXPECT_EQ(TextAMoneda(fr->ImportCobrat2->text()), total - Money::fromInteger(6));
    EXPECT_EQ(TextAMoneda(fr->Canvi->text()), Money());

    int posts = 0;
    tVQTPC_Cobraments rebut;
    tpt::tCobramentTPT::OnPassaACobrat = [&](tVQTPC_Dades& m, int taula, int persones, const tVQTPC_Cobraments& c) {
        rebut = c;
        if (++posts == 1)
            throw Exception(QStringLiteral("disco lleno"));
        m.PassarDocumentACobrat(taula, persones, &c);
    };
    // Card 1 charged, card 2 refused: the frame stays, cannot be cancelled, line 1 is locked.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(crides, 2);
    EXPECT_EQ(Frame(f), fr);
    EXPECT_TRUE(fr->Calcul().Linies[0].JaCobrat);
    EXPECT_FALSE(fr->Calcul().Linies[1].JaCobrat);
    EXPECT_FALSE(f.BotoSalir->isEnabled());
    EXPECT_FALSE(fr->ImportCobrat1->isEnabled());
    EXPECT_EQ(posts, 0);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(Frame(f), fr);

    // The retry charges card 2 only; the posting fails: told, with both authorisations.
    fMissatges.clear();
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(crides, 3);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(Frame(f), fr);
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_TRUE(fMissatges[0].contains("disco lleno")) << fMissatges[0].toStdString();
    EXPECT_TRUE(fMissatges[0].contains("AUT1"));
    EXPECT_TRUE(fMissatges[0].contains("AUT3"));
    EXPECT_EQ(Caixa(), 0);

    // Accept again: posted without charging; the frame closes and the table's paid bill is shown at
    // the buttons, where SALIR frees the table.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(crides, 3);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(Frame(f), nullptr);
    ASSERT_TRUE(f.HiHaDocument());
    EXPECT_EQ(f.Dades->EstatDocument(), etCobrat);
    EXPECT_EQ(f.EditNumeroTaula->text(), "5");
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_GT(Caixa(), 0);
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5")).toInt(), 0);
    EXPECT_EQ(rebut.Cobrat1.Moneda, "TJ");
    EXPECT_EQ(rebut.Cobrat1.Import, Money::fromInteger(6));
    EXPECT_EQ(rebut.Cobrat1.Autoritzacio.trimmed(), "AUT1");
    EXPECT_EQ(rebut.Cobrat2.Autoritzacio.trimmed(), "AUT3");
    EXPECT_EQ(rebut.Cobrat1.Import + rebut.Cobrat2.Import, total);
}

TEST_P(CobramentTPT, CoverCheckRoundingPendingAndDiscardedTyping)
{
    TVQTPT& f = Obre();
    ObreTaula(f, 5, {"A1"});
    const Money total = f.Dades->Acumulats.Total;
    f.ObreCobrament();
    TVQFrameTPTCobrament* fr = Frame(f);
    ASSERT_TRUE(fr);
    // "#" discards what is typed up to the next accept, which does nothing else.
    ASSERT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat1);
    ASSERT_TRUE(f.BotonsNumeros[1]->isEnabled());
    Tecleja(f, QStringLiteral("12"));
    {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, QStringLiteral("#"));
        QCoreApplication::sendEvent(fr->ImportCobrat1, &k);
    }
    Tecleja(f, QStringLiteral("99"));
    EXPECT_EQ(fr->ImportCobrat1->text(), "12");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(fr->fNoTenirEnComptaFinsRETURN);
    EXPECT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat1);
    // Five in cash, one on line 2: uncovered, refused with its warning and nothing posted.
    fr->ImportCobrat1->selectAll();
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    Tecleja(f, QStringLiteral("5"));
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat2);
    Tecleja(f, QStringLiteral("1"));
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_TRUE(fr->EnfocatElPeu());
    const Money falta = total - Money::fromInteger(6);
    EXPECT_EQ(TextAMoneda(fr->Canvi->text()), falta);
    EXPECT_EQ(fr->LCanvi->text(), TVQFrameTPTCobrament::Texte(56311));
    fMissatges.clear();
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(fMissatges[0], TVQFrameTPTCobrament::Texte(56323));
    EXPECT_EQ(Frame(f), fr);
    // Pending keeps showing what is owed; undo; rounding shows nothing owed.
    ASSERT_TRUE(f.Boto2LinB->isEnabled());
    QTest::mouseClick(f.Boto2LinB, Qt::LeftButton);
    EXPECT_EQ(TextAMoneda(fr->Canvi->text()), falta);
    EXPECT_FALSE(f.Boto2LinA->isEnabled());
    EXPECT_EQ(f.BotoINI->Tag2, tTPT_Deshacer);
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    EXPECT_FALSE(fr->Calcul().PolsatPendent);
    QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    EXPECT_EQ(TextAMoneda(fr->Canvi->text()), Money());
    Captura(f.PanellCentral, QStringLiteral("cobrament-tactil.png"));
    // Another bill of the same table (as a split leaves it) is what the window shows once this one is paid.
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_VEN_CAM,V_TOTAL,V_NUM_DOC,V_TIP_DOC) VALUES (900,5,'O',5,5,0,'T')");
    Executa("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,V_P_UNIT,V_SECCION) "
            "VALUES (900,1,'A2','VINO TINTO',1,0,1,5,100)");
    // FIN posts with the difference as rounding and prints the ticket.
    tVQTPC_Cobraments rebut;
    tpt::tCobramentTPT::OnPassaACobrat = [&](tVQTPC_Dades& m, int taula, int persones, const tVQTPC_Cobraments& c) {
        rebut = c;
        m.PassarDocumentACobrat(taula, persones, &c);
    };
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_EQ(Frame(f), nullptr);
    EXPECT_EQ(rebut.Arrodoniment, falta);
    EXPECT_TRUE(rebut.Pendent.isZero());
    EXPECT_EQ(fImpresos, 1);
    ASSERT_TRUE(f.HiHaDocument());
    EXPECT_EQ(f.Dades->DocumentAparcat.Capcalera.V_NUM_CAP, 900);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 0).trimmed(), "A2");
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5")).toInt(), 1);
    f.PosaTotEnBlancIEnfocaCapcalera();

    // Cancel closes a frame that charged nothing, and nothing is posted.
    ObreTaula(f, 7, {"A2"});
    f.ObreCobrament();
    ASSERT_TRUE(Frame(f));
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_EQ(Frame(f), nullptr);
    EXPECT_TRUE(f.HiHaDocument());
}

TEST_P(CobramentTPT, TheSplitSavesBothSidesOrNeitherAndCollectsEachSideInTheFrame)
{
    TVQTPT& f = Obre();
    ObreTaula(f, 7, {"A1", "A1", "A2"});
    ASSERT_TRUE(f.HiHaDocument());
    ASSERT_EQ(f.Dades->DadesEmpresa.TipusOperacio, etdTPV_Factura);
    const QString docs = QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=7");
    bool fet = false;
    TVQTPT::OnDivideixCompte = [&](tZ72Opcions& o) {
        auto* w = CreaFinestra<TVQTPDFTF>(0, o);
        std::unique_ptr<TVQTPDFTF> guard(w);
        w->show();
        QApplication::processEvents();
        tVQTPC_Dividir& d = w->DadesDiv();
        EXPECT_TRUE(d.CridadaDesdeTPVTactil);
        QStringList errors;
        d.OnError = [&](const QString& e) { errors << e; };
        // The split's own button pictures, from the program's resources.
        for (auto [b, imatge] : {std::pair{w->BotonsTPT[1].INT, tTPTDF_Aceptar}, {w->BotonsTPT[0].ESC, tTPTDF_Cancelar},
                                 {w->BotonsTPT[0].INI, tTPTDF_Inici}, {w->BotonsTPT[0].FIN, tTPTDF_Imprimir}}) {
            const QImage esperada = TVQTPDFTF::ImatgeBotoTPTDF(imatge).toImage();
            EXPECT_EQ(esperada.size(), QSize(80, 40));
            EXPECT_EQ(b->Glyph().toImage(), esperada);
        }
        // Esc leaves the window open.
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->result(), 0);
        // One unit of the first line to the right.
        d.Matriu[0].SetRow(0);
        d.MouArticle(tEsquerra);
        ASSERT_FALSE(d.CostatBuit(tDreta));
        const Money totalEsquerra = d.Total(tEsquerra), totalDreta = d.Total(tDreta);
        // Saving fails on the second side: neither is stored and both stay changed.
        tVQTPC_Dividir::OnAbansGravarCostat = [](tEsquerraDreta s) {
            if (s == tDreta)
                throw Exception(QStringLiteral("disco lleno"));
        };
        const int abans = Valor(docs).toInt();
        const QString linies = Valor(QStringLiteral("SELECT SUM(V_CANTIDAD) FROM KDTPL")).toString();
        QTest::mouseClick(w->BotonsTPT[1].INT, Qt::LeftButton);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(Valor(docs).toInt(), abans);
        EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(V_CANTIDAD) FROM KDTPL")).toString(), linies);
        EXPECT_TRUE(d.Modificat[0] && d.Modificat[1]);
        EXPECT_EQ(w->result(), 0);
        tVQTPC_Dividir::OnAbansGravarCostat = nullptr;

        // The left side collected in cash: both sides are saved first, the frame opens inside
        // the split with the sale window's payment methods and keypad lent to it.
        ASSERT_TRUE(w->BotonsTPT[0].A->isEnabled());
        QTest::mouseClick(w->BotonsTPT[0].A, Qt::LeftButton);
        TVQFrameTPTCobrament* fr = w->FrameCobrament();
        ASSERT_TRUE(fr);
        EXPECT_EQ(Valor(docs).toInt(), abans + 1);
        EXPECT_EQ(TextAMoneda(fr->TotalEuros->text()), totalEsquerra);
        EXPECT_EQ(f.PanelNumeros->window(), w);
        EXPECT_EQ(f.PanelVendedores->window(), w);
        // The detail panel holds the frame, over the left side.
        EXPECT_EQ(f.PanelDetalle->window(), w);
        EXPECT_TRUE(f.PanelDetalle->isAncestorOf(fr));
        EXPECT_TRUE(fr->isVisible());
        EXPECT_LT(f.PanelDetalle->geometry().right(), w->width() / 2 + 10);
        EXPECT_FALSE(w->BotonsTPT[0].FIN->isVisible());
        EXPECT_TRUE(w->BotonsTPT[0].ESC->isEnabled());
        EXPECT_FALSE(w->BotonsTPT[1].A->isEnabled());
        Captura(w, QStringLiteral("dividir-tactil-cobrant.png"));
        QTest::mouseClick(w->BotonsTPT[0].INT, Qt::LeftButton);
        EXPECT_TRUE(fr->EnfocatElPeu());
        QTest::mouseClick(w->BotonsTPT[0].INT, Qt::LeftButton);
        // Paid: the left side is empty, the right one still holds lines, the window stays.
        EXPECT_EQ(w->FrameCobrament(), nullptr);
        EXPECT_TRUE(d.CostatBuit(tEsquerra));
        EXPECT_EQ(f.PanelNumeros->window(), &f);
        EXPECT_EQ(f.PanelDetalle->window(), &f);
        EXPECT_EQ(f.PanelDetalleCentratge->parentWidget(), f.PanelDetalle);
        EXPECT_EQ(w->result(), 0);
        EXPECT_TRUE(w->isVisible());
        // The right side: collected, then the window closes with OK.
        QTest::mouseClick(w->BotonsTPT[1].A, Qt::LeftButton);
        ASSERT_TRUE(w->FrameCobrament());
        EXPECT_EQ(TextAMoneda(w->FrameCobrament()->TotalEuros->text()), totalDreta);
        QTest::mouseClick(w->BotonsTPT[1].INT, Qt::LeftButton);
        QTest::mouseClick(w->BotonsTPT[1].INT, Qt::LeftButton);
        EXPECT_EQ(w->result(), 1);
        fet = true;
    };
    // The bottom buttons' position shows the split.
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    ASSERT_TRUE(f.Boto2LinB->isEnabled());
    ASSERT_EQ(f.Boto2LinB->Tag, 51083);
    QTest::mouseClick(f.Boto2LinB, Qt::LeftButton);
    EXPECT_TRUE(fet);
    // Both bills paid: two cash payments, no open bill left on the table.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=7 AND V_ESTADO<>'C'")).toInt(), 0);
    EXPECT_GE(Caixa(), 2);
    EXPECT_FALSE(f.HiHaDocument());
}

TEST_P(CobramentTPT, ALoyaltyCardPaysItsBalanceOnOneLineOnly)
{
    const QByteArray guio = R"({
        "GET /botiga/api/v1/targeta/0012": [200, {"saldo": "1500", "nif": "12345678Z"}],
        "GET /botiga/api/v1/client/12345678Z": [200, {"nom": "ANA", "cognom1": "PI", "cognom2": "SOL", "targeta": {"saldo": "1500"}}],
        "GET /botiga/api/v1/client/X401": [401, {}],
        "POST /botiga/api/v1/venda/targeta/0012": [200, {}]
    })";
    testsupport::ServeiTarjaUrbana servei(root.path(), guio);
    ASSERT_GT(servei.Port(), 0) << "openssl or python3 missing";
    {
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("TarjaUrbana/URL03"), QStringLiteral("https://127.0.0.1:%1/botiga/api/v1").arg(servei.Port()));
        ini.setValue(QStringLiteral("TarjaUrbana/ClauAplicacio"), QStringLiteral("APPKEY0123456789APPKEY0123456789"));
        ini.setValue(QStringLiteral("TarjaUrbana/FitxerCA"), servei.Ca());
    }
    dal::Connection& comu = context.ConnexioComu();
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_LTF_COD='mtu03' WHERE U_CODIGO='X'")));
    ASSERT_TRUE(comu.Commit());
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTF_CFG"), QStringLiteral("BOTIGA-KEY-77")));
    SetTempsEsperaTarjaUrbana(5000);
    Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('FI', 'FIDELIDAD', 'F')");
    QStringList ids, avisos;
    int saldos = 0;
    HooksCobrament().IdentificaTarjaUrbana = [&ids](const QString&, bool) -> std::optional<QString> {
        if (ids.isEmpty())
            return std::nullopt;
        return ids.takeFirst();
    };
    HooksCobrament().SaldoTarjaUrbana = [&saldos](const tZ72Opcions&) {
        ++saldos;
        return RespostaSi;
    };
    HooksCobrament().Missatge = [&avisos](const QString& t, int, int, const QString&) {
        avisos << t;
        return RespostaOK;
    };

    TVQTPT& f = Obre();
    ObreTaula(f, 5, {"A1", "A1"});
    const Money total = f.Dades->Acumulats.Total;
    ASSERT_GT(total, Money::fromInteger(15));
    f.ObreCobrament();
    TVQFrameTPTCobrament* fr = Frame(f);
    ASSERT_TRUE(fr);
    // A card the service refuses: the line stays empty in euros, the service told the cashier.
    ids = {QStringLiteral("x401")};
    TocaMitja(f, QStringLiteral("FI"));
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_TRUE(fr->LMonedaCobrat1->text().isEmpty());
    EXPECT_TRUE(fr->ImportCobrat1->text().isEmpty());
    EXPECT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat1);
    // A card with 15,00: line 1 takes the balance and, short of the total, line 2 is next.
    ids = {QStringLiteral("#0012")};
    TocaMitja(f, QStringLiteral("FI"));
    EXPECT_EQ(saldos, 1);
    EXPECT_EQ(fr->LMonedaCobrat1->text(), "FI");
    EXPECT_EQ(TextAMoneda(fr->ImportCobrat1->text()), Money::fromInteger(15));
    ASSERT_EQ(fr->fUltimSenderPosicio, fr->ImportCobrat2);
    // A second loyalty line is not taken: no balance asked, line 2 stays in euros.
    TocaMitja(f, QStringLiteral("FI"));
    EXPECT_EQ(saldos, 1);
    EXPECT_TRUE(fr->LMonedaCobrat2->text().isEmpty());
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_TRUE(fr->EnfocatElPeu());
    EXPECT_EQ(TextAMoneda(fr->ImportCobrat2->text()), total - Money::fromInteger(15));

    // Accept: the balance is spent on the service, the rest taken in cash, both posted.
    tVQTPC_Cobraments rebut;
    tpt::tCobramentTPT::OnPassaACobrat = [&](tVQTPC_Dades& m, int taula, int persones, const tVQTPC_Cobraments& c) {
        rebut = c;
        m.PassarDocumentACobrat(taula, persones, &c);
    };
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(Frame(f), nullptr) << avisos.join(u'|').toStdString();
    EXPECT_EQ(rebut.Cobrat1.Moneda, "FI");
    EXPECT_EQ(rebut.Cobrat1.Import, Money::fromInteger(15));
    EXPECT_TRUE(rebut.Cobrat2.Moneda.isEmpty());
    EXPECT_EQ(rebut.Cobrat2.Import, total - Money::fromInteger(15));
    QJsonObject venda;
    for (const QJsonObject& p : servei.Peticions())
        if (p.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/venda/targeta/0012")))
            venda = p.value(QStringLiteral("form")).toObject();
    ASSERT_FALSE(venda.isEmpty());
    EXPECT_EQ(venda.value(QStringLiteral("evs_pagats")).toArray().first().toString(), "1500");
    EXPECT_EQ(venda.value(QStringLiteral("import")).toArray().first().toString(), CentimsText(total));
}

// Collecting a table or a ticket without lines is refused with a message before anything else:
// no payment frame, no sale of 0,00, the document stays as it was. With a line the same button
// opens the payment frame.
TEST_P(CobramentTPT, ATableOrATicketWithoutLinesIsNotCollected)
{
    // FIN collects a ticket through the payment frame.
    Executa("UPDATE KDINI SET I_PRG_IMPC='S'");
    context.RefrescaValorsTaulaINI();
    struct Cas {
        const char* nom;
        int taula;             // 0: a ticket without a table
        QStringList articles;  // touched before collecting
        bool pagament;         // the payment button (else FIN)
        const char* missatge;  // what the waiter is told ("" none: the frame opens)
    };
    const Cas casos[] = {
        {"table 5 without lines, FIN", 5, {}, false, "La mesa 5 no tiene ninguna línea: no hay nada que cobrar."},
        {"a ticket without lines, the payment button", 0, {}, true,
         "El documento no tiene ninguna línea: no hay nada que cobrar."},
        {"table 5 with a line, FIN", 5, {QStringLiteral("A1")}, false, ""},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Executa("DELETE FROM KDTPV");
        TVQTPT& f = Obre();
        if (cas.taula) {
            ObreTaula(f, cas.taula, cas.articles);
        } else {
            // The table left blank: OK on the persons field starts a ticket without a table.
            f.EscullVenedor(5);
            f.EditNumeroTaula->clear();
            f.EditPersones->setFocus();
            f.PosaPosicio(epTPT_QUORVAPersones);
            QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
        }
        ASSERT_TRUE(f.HiHaDocument());
        f.PosaPosicio(epTPTBotons);
        tZ72BotoTPT* boto = cas.pagament ? static_cast<tZ72BotoTPT*>(f.Boto2LinD) : f.BotoFIN;
        if (cas.pagament) {
            ASSERT_EQ(boto->Tag, 51096);
        }
        ASSERT_TRUE(boto->isEnabled());
        fMissatges.clear();
        QTest::mouseClick(boto, Qt::LeftButton);
        QApplication::processEvents();
        if (*cas.missatge) {
            EXPECT_EQ(fMissatges, QStringList{QString::fromUtf8(cas.missatge)});
            EXPECT_EQ(Frame(f), nullptr);
            EXPECT_TRUE(f.HiHaDocument());
        } else {
            EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join(u'|').toStdString();
            EXPECT_NE(Frame(f), nullptr);
        }
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDTIK")).toInt(), 0);
        EXPECT_EQ(Caixa(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='C'")).toInt(), 0);
        fFinestra.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Motors, CobramentTPT, ::testing::Values(Motor::FirebirdIncrustat), NomMotor);
