// Two touch tills of a restaurant through a restart of their data server. This test's program is
// one till (the touch sale window); the other is this executable again in a child process, with a
// touch window of its own; both work on a server of the test's own, which the test stops and starts.
// Touches and keys go through the program's handler of failed steps, as in the program: a step that
// meets the closed connection asks once whether to connect again, with nothing before it, and after
// Sí is done without the waiter asking for it twice; a table the other till changed while its lock
// was free is never written over. A payment or a joining of tables whose link drops half-way
// (the other till holding the row the step writes last) stores nothing of it before Sí.
#include "EntradaPrograma.h"
#include "EstacioProva.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An article code read by the scanner: its characters and Return, to the window.
void Escaneja(TVQTPT& f, const QString& parCodi)
{
    for (QChar c : parCodi)
        testsupport::PremComElPrograma(&f, c.unicode(), QString(c));
    testsupport::PremComElPrograma(&f, Qt::Key_Return, QStringLiteral("\r"));
}

// A touch window of its own, on a 1024x768 screen, with waiter 3 chosen.
std::unique_ptr<TVQTPT> ObreTPT()
{
    TVQTPTA::MidaPantallaForcada = QSize(1024, 768);
    TVQTPTA::ModusTPT = moTactilExecucio;
    auto f = std::make_unique<TVQTPT>(nullptr, tZ72Opcions());
    f->ExecutaFormCreate();
    f->show();
    f->activateWindow();
    Processa();
    f->EscullVenedor(3);
    return f;
}

// The table typed and OK touched.
void TeclejaTaula(TVQTPT& f, int parTaula)
{
    if (f.fPosicio != epTPT_QUORVANumeroTaula)
        f.PosaTotEnBlancIEnfocaCapcalera();
    f.EditNumeroTaula->setText(QString::number(parTaula));
    testsupport::ClicaComElPrograma(f.BotoAceptar);
}

// The codes the grid shows, in order.
QString CodisReixa(TVQTPT& f)
{
    QStringList codis;
    for (int r = 0; r < f.Reixa->rowCount(); ++r)
        if (!f.Reixa->fGetCells(f.Cols.Codi, r).trimmed().isEmpty())
            codis << f.Reixa->fGetCells(f.Cols.Codi, r).trimmed();
    return codis.join(u',');
}

// The window's messages: kept, questions answered No, the rest Aceptar.
void RecullMissatges(QStringList& parMissatges)
{
    TVQTPT::OnMissatge = [&parMissatges](const QString& t, int, int botons) {
        parMissatges << t;
        return botons == (mbYes | mbNo) ? int(mrNo) : int(mrOk);
    };
}

}  // namespace

// The other till: user Y's touch window on the company the test made, doing what the parent asks,
// line by line: "TAULA n" opens a table (waiter 3), "ARTICLE code" scans an article into it, "OK"
// parks it. Every question to connect again is answered Sí; each answer gives the codes the grid
// shows, how many such questions were asked and the window's messages.
QUORVA_FILL(AltraCaixaTPT)
{
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(U("QUORVA"));
    estacio.glob->SetPrograma2B(U("VQ"));
    ASSERT_TRUE(estacio.Obre());
    SetLocalSeparators(u',', u'.');
    QStringList missatges;
    RecullMissatges(missatges);
    RespostesMissatges respostes({}, U("Aceptar"));
    int preguntes = 0;
    HooksSessio().PreguntaReconnecta = [&](const QString&) {
        ++preguntes;
        return true;
    };
    std::unique_ptr<TVQTPT> f = ObreTPT();
    testsupport::DiuAlPare(U("LLEST"));
    for (QString ordre = testsupport::LiniaDelPare(); !ordre.isEmpty() && ordre != u"FI";
         ordre = testsupport::LiniaDelPare()) {
        const QString arg = ordre.section(u' ', 1);
        if (ordre.startsWith(U("TAULA ")))
            TeclejaTaula(*f, arg.toInt());
        else if (ordre.startsWith(U("ARTICLE ")))
            Escaneja(*f, arg);
        else if (ordre == u"OK")
            testsupport::ClicaComElPrograma(f->BotoAceptar);
        missatges += respostes.Textos;
        testsupport::DiuAlPare(U("%1 P=%2 M=%3").arg(CodisReixa(*f)).arg(preguntes).arg(missatges.join(U(" / "))));
        preguntes = 0;
        missatges.clear();
        respostes.Textos.clear();
    }
    f.reset();
    TVQTPT::OnMissatge = nullptr;
    HooksSessio().PreguntaReconnecta = nullptr;
}

namespace {

class CaigudaServidorTPT : public DuesCaixesProva {
protected:
    void SetUp() override
    {
        DuesCaixesProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Table 5's tariff is the zone's second: every article is priced on it, so a scanned one
        // is a line at once.
        Executa("UPDATE KDART SET A_P_VENTA2=A_P_VENTA1 WHERE A_P_VENTA2 IS NULL");
        RecullMissatges(missatges);
    }
    void TearDown() override
    {
        TVQTPT::OnMissatge = nullptr;
        f.reset();
        TVQTPTA::MidaPantallaForcada = QSize();
        DuesCaixesProva::TearDown();
    }
    void ObreAltraCaixa() { DuesCaixesProva::ObreAltraCaixa(U("AltraCaixaTPT")); }
    // Table 5 opened with waiter 3 and the articles scanned (parked when asked).
    void ObreTaula5(const QStringList& parArticles, bool parAparca)
    {
        TeclejaTaula(*f, 5);
        ASSERT_TRUE(f->HiHaDocument());
        for (const QString& a : parArticles)
            Escaneja(*f, a);
        ASSERT_EQ(CodisReixa(*f), parArticles.join(u','));
        if (parAparca) {
            testsupport::ClicaComElPrograma(f->BotoAceptar);
            ASSERT_FALSE(f->HiHaDocument());
        }
    }
    bool TeBloqueig() { return f->Dades->Bloqueig && f->Dades->Bloqueig->HiHaAlgunBloqueig(); }

    std::unique_ptr<TVQTPT> f;
    QStringList missatges;
};

}  // namespace

// The first step of a touch till after the server restarted meets the closed connection, whatever
// it is: one question in Spanish, nothing before it (no client text, no error), and after Sí the
// step is done once without the waiter asking for it again; the table shown is held again before
// anything goes on, so the other till is refused it. When the other till opened the table while its
// lock was free, added a line and parked it, this till's park finds it so: the waiter is told, the
// screen let go, and the other till's line stays; the table opened again shows both tills' lines.
TEST_P(CaigudaServidorTPT, TheFirstStepAfterARestartAsksOnceAndNeverWritesOverTheOtherTill)
{
    struct Cas {
        const char* nom;
        // What the till did before the restart; the step after it.
        std::function<void()> abans, pas;
        const char* estat;   // table 5's state afterwards ("-": no document)
        const char* linies;  // its stored lines
        const char* reixa;   // the codes the screen shows
        bool retinguda;      // the table still held by this till
    };
    const Cas casos[] = {
        {"a table number on an idle till", [] {}, [this] { TeclejaTaula(*f, 5); }, "R", "", "", true},
        {"OK parking a line scanned before",
         [this] { ASSERT_NO_FATAL_FAILURE(ObreTaula5({U("A1")}, false)); }, [this] { testsupport::ClicaComElPrograma(f->BotoAceptar); }, "",
         "A1", "", false},
        {"an article scanned into a parked table",
         [this] {
             ASSERT_NO_FATAL_FAILURE(ObreTaula5({U("A1")}, true));
             TeclejaTaula(*f, 5);
             ASSERT_TRUE(TeBloqueig());
         },
         [this] { Escaneja(*f, U("A3")); }, "", "A1", "A1,A3", true},
    };
    ASSERT_NO_FATAL_FAILURE(ObreAltraCaixa());
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        f = ObreTPT();
        ASSERT_NO_FATAL_FAILURE(cas.abans());
        ASSERT_NO_FATAL_FAILURE(Reinicia());
        preguntes.clear();
        missatges.clear();
        RespostesMissatges respostes({}, U("Aceptar"));
        cas.pas();
        EXPECT_EQ(preguntes.size(), 1) << preguntes.join(U(" / ")).toStdString();
        for (const QString& p : preguntes)
            EXPECT_TRUE(p.startsWith(U("La conexión con el servidor de datos está cerrada"))) << p.toStdString();
        EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
        EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
        EXPECT_EQ(EstatTaula(5).toStdString(), cas.estat);
        EXPECT_EQ(LiniesTaula(5).toStdString(), cas.linies);
        EXPECT_EQ(CodisReixa(*f).toStdString(), cas.reixa);
        EXPECT_EQ(TeBloqueig(), cas.retinguda);
        if (cas.retinguda) {
            // Held: the other till is refused the table, with this till's user named.
            const std::string r = Ordre(U("TAULA 5"));
            EXPECT_NE(r.find("bloqueado por el usuario X"), std::string::npos) << r;
        }
        f.reset();
    }

    // Table 5 held here with a line parked and one scanned since; the server restarts; the other
    // till acts first: it is asked once too, finds the table free, adds a line and parks it.
    Executa("DELETE FROM KDTPL");
    Executa("DELETE FROM KDTPV");
    f = ObreTPT();
    ASSERT_NO_FATAL_FAILURE(ObreTaula5({U("A1")}, true));
    TeclejaTaula(*f, 5);
    Escaneja(*f, U("A3"));
    ASSERT_EQ(CodisReixa(*f), U("A1,A3"));
    ASSERT_NO_FATAL_FAILURE(Reinicia());
    EXPECT_EQ(Ordre(U("TAULA 5")), "A1 P=1 M=");
    EXPECT_EQ(Ordre(U("ARTICLE A2")), "A1,A2 P=0 M=");
    EXPECT_EQ(Ordre(U("OK")), " P=0 M=");
    ASSERT_EQ(LiniesTaula(5).toStdString(), "A1,A2");
    // This till parks: asked once, Sí; the table taken back is found changed and let go.
    preguntes.clear();
    missatges.clear();
    testsupport::ClicaComElPrograma(f->BotoAceptar);
    EXPECT_EQ(preguntes.size(), 1) << preguntes.join(U(" / ")).toStdString();
    ASSERT_EQ(missatges.size(), 1) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(missatges[0].contains(U("la mesa 5 se ha abierto en otro terminal"))) << missatges[0].toStdString();
    EXPECT_EQ(LiniesTaula(5).toStdString(), "A1,A2");
    EXPECT_FALSE(f->HiHaDocument());
    EXPECT_FALSE(TeBloqueig());
    // Opened again, the table shows both tills' lines.
    missatges.clear();
    TeclejaTaula(*f, 5);
    EXPECT_EQ(CodisReixa(*f), U("A1,A2"));
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(TeBloqueig());
}

EMPRESA_PROVA_SERVIDORS(CaigudaServidorTPT);

namespace {

// A touch till whose link to the data server drops half-way through a posting or a joining of
// tables: the other till, a program of its own, holds the row of the table's document, which the
// step writes last, and the server ends this till's session while the step waits on it.
class CaigudaComptabilitzacioTPT : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDART SET A_P_VENTA2=A_P_VENTA1 WHERE A_P_VENTA2 IS NULL");
        // FIN collects a ticket through the payment frame, and the ticket is printed nowhere.
        Executa("UPDATE KDINI SET I_PRG_IMPC='S'");
        context.RefrescaValorsTaulaINI();
        tZ72TarjaCredit::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
        ContestaReconnexions();
        RecullMissatges(missatges);
    }
    void TearDown() override
    {
        TVQTPT::OnMissatge = nullptr;
        f.reset();
        TVQTPTA::MidaPantallaForcada = QSize();
        VendaTPVProva::TearDown();
    }
    int N(const char* sql) { return LlegeixAPart(U(sql), 0).value(0).toInt(); }
    TVQFrameTPTCobrament* Frame() { return qobject_cast<TVQFrameTPTCobrament*>(f->FrameActiu()); }

    std::unique_ptr<TVQTPT> f;
    QStringList missatges;
};

}  // namespace

// Table 5 parked with a line and opened again; its payment frame's FIN posts the total in cash while
// the other till holds the document's row. The posting meets the session ended: one question to
// connect again in the program's words and nothing else shown. No: no ticket, no cash row, the
// table as parked and the frame still open. FIN again and Sí: the ticket is posted once and the
// window shows it paid. The bill of an invoice table, and its quick payment in cash, likewise.
TEST_P(CaigudaComptabilitzacioTPT, APaymentOrABillWhoseLinkDropsHalfWayIsPostedOnceAfterSiAndNotAtAllBefore)
{
    f = ObreTPT();
    TeclejaTaula(*f, 5);
    Escaneja(*f, U("A1"));
    testsupport::ClicaComElPrograma(f->BotoAceptar);
    ASSERT_EQ(LiniesTaula(5), U("A1"));
    TeclejaTaula(*f, 5);
    ASSERT_EQ(CodisReixa(*f), U("A1"));
    // The frame's first FIN proposes the total in cash and goes to its foot; the next one posts.
    f->ObreCobrament();
    ASSERT_TRUE(Frame());
    testsupport::ClicaComElPrograma(f->BotoFIN);
    ASSERT_TRUE(Frame()->EnfocatElPeu());
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(5));
    RespostesMissatges respostes({}, U("Aceptar"));
    fRespostesReconnexio = {false};
    testsupport::ClicaComElPrograma(f->BotoFIN);
    EXPECT_EQ(FiRetencio(), "TALLADA");
    ComprovaUnaPregunta();
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ"), 0);
    EXPECT_EQ(LiniesTaula(5), U("A1"));
    EXPECT_NE(EstatTaula(5), U("C"));
    EXPECT_TRUE(Frame());

    fRespostesReconnexio = {true};
    testsupport::ClicaComElPrograma(f->BotoFIN);
    ComprovaUnaPregunta();
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(N("SELECT COUNT(DISTINCT T_NUMERO) FROM KDTIK"), 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK"), 1);
    EXPECT_GT(N("SELECT COUNT(*) FROM KDCAJ"), 0);
    EXPECT_EQ(EstatTaula(5), U("C"));
    EXPECT_EQ(f->Dades->EstatDocument(), etCobrat);

    // The bill of table 7, an invoice table, likewise: FIN meets the session ended; No leaves no
    // invoice and the table as parked; FIN again and Sí bills it once.
    Executa("UPDATE KDART SET A_P_VENTA3=A_P_VENTA1 WHERE A_P_VENTA3 IS NULL");
    f->PosaTotEnBlancIEnfocaCapcalera();
    TeclejaTaula(*f, 7);
    Escaneja(*f, U("A1"));
    testsupport::ClicaComElPrograma(f->BotoAceptar);
    ASSERT_EQ(LiniesTaula(7), U("A1"));
    TeclejaTaula(*f, 7);
    ASSERT_EQ(CodisReixa(*f), U("A1"));
    f->Dades->ImpressoraTPVActivada = false;
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(7));
    fRespostesReconnexio = {false};
    testsupport::ClicaComElPrograma(f->BotoFIN);
    EXPECT_EQ(FiRetencio(), "TALLADA");
    ComprovaUnaPregunta();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 0);
    EXPECT_EQ(EstatTaula(7), U(""));
    fRespostesReconnexio = {true};
    testsupport::ClicaComElPrograma(f->BotoFIN);
    ComprovaUnaPregunta();
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    EXPECT_EQ(EstatTaula(7), U("F"));

    // The billed table's next FIN takes its total in cash at once, likewise: No leaves it billed,
    // with no cash row of it; FIN again and Sí posts the collection once.
    const int caixa = N("SELECT COUNT(*) FROM KDCAJ");
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(7));
    fRespostesReconnexio = {false};
    testsupport::ClicaComElPrograma(f->BotoFIN);
    EXPECT_EQ(FiRetencio(), "TALLADA");
    ComprovaUnaPregunta();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ"), caixa);
    EXPECT_EQ(EstatTaula(7), U("F"));
    fRespostesReconnexio = {true};
    testsupport::ClicaComElPrograma(f->BotoFIN);
    ComprovaUnaPregunta();
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
    EXPECT_GT(N("SELECT COUNT(*) FROM KDCAJ"), caixa);
    EXPECT_EQ(EstatTaula(7), U("C"));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
}

// Table 6 open and moved onto table 5, parked with a line, to join them, while the other till holds
// table 5's row: the lines move in one transaction, which meets the session ended. No message of the
// joining and no client text: the question to connect again; after Sí nothing of the joining is
// stored, and OK again asks it and joins once (table 5 with both lines, table 6 free).
TEST_P(CaigudaComptabilitzacioTPT, AJoiningWhoseLinkDropsHalfWayStoresNothingAndIsDoneOnceGivenAgain)
{
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,6,0,'')");
    f = ObreTPT();
    TeclejaTaula(*f, 5);
    Escaneja(*f, U("A1"));
    testsupport::ClicaComElPrograma(f->BotoAceptar);
    TeclejaTaula(*f, 6);
    Escaneja(*f, U("A3"));
    ASSERT_EQ(LiniesTaula(5), U("A1"));
    ASSERT_EQ(CodisReixa(*f), U("A3"));
    // The joining question answered Sí, every other message kept.
    QStringList juntar;
    TVQTPT::OnMissatge = [&](const QString& t, int, int botons) {
        (t.contains(U("juntar")) ? juntar : missatges) << t;
        return botons == (mbYes | mbNo) ? int(t.contains(U("juntar")) ? mrYes : mrNo) : int(mrOk);
    };
    ASSERT_NO_FATAL_FAILURE(ReteDocumentTaula(5));
    RespostesMissatges respostes({}, U("Aceptar"));
    f->PosaPosicio(epTPTBotons);
    testsupport::ClicaComElPrograma(f->Boto2LinD);
    f->EditNumeroTaula->clear();
    testsupport::ClicaComElPrograma(f->BotonsNumeros[5]);
    testsupport::ClicaComElPrograma(f->BotoAceptar);
    EXPECT_EQ(FiRetencio(), "TALLADA");
    ComprovaUnaPregunta();
    EXPECT_EQ(juntar.size(), 1);
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
    // Nothing of the joining stored: table 6 as shown, with its line, held by this till.
    EXPECT_EQ(LiniesTaula(5), U("A1"));
    EXPECT_EQ(LiniesTaula(6), U("A3"));
    EXPECT_EQ(CodisReixa(*f), U("A3"));
    EXPECT_TRUE(f->Dades->Bloqueig && f->Dades->Bloqueig->HiHaAlgunBloqueig());
    EXPECT_EQ(f->EditNumeroTaula->text(), U("5"));
    // The step had taken table 5's lock and stored table 6 (writes of their own), so it is not
    // given again by itself: OK again asks and joins.
    testsupport::ClicaComElPrograma(f->BotoAceptar);
    EXPECT_TRUE(fPreguntes.isEmpty()) << fPreguntes.join(U(" / ")).toStdString();
    EXPECT_EQ(juntar.size(), 2);
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(U(" / ")).toStdString();
    QStringList linies = LiniesTaula(5).split(u',');
    linies.sort();
    EXPECT_EQ(linies, (QStringList{U("A1"), U("A3")}));
    EXPECT_EQ(EstatTaula(6), U("-"));
    EXPECT_EQ(f->EditNumeroTaula->text(), U("5"));
}

EMPRESA_PROVA_SERVIDORS(CaigudaComptabilitzacioTPT);
