// Two touch tills of a restaurant through a restart of their data server. This test's program is
// one till (the touch sale window); the other is this executable again in a child process, with a
// touch window of its own; both work on a server of the test's own, which the test stops and starts.
// Touches and keys go through the program's handler of failed steps, as in the program: a step that
// meets the closed connection asks once whether to connect again, with nothing before it, and after
// Sí is done without the waiter asking for it twice; a table the other till changed while its lock
// was free is never written over.
#include "EstacioProva.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPT.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An input as the program gets it: through its handler of failed steps, which offers to connect
// again and then gives the input again.
void Lliura(QWidget* parWidget, QEvent& parEvent)
{
    NotificaProtegit(parWidget, &parEvent, [](QObject* r, QEvent* ev) { return qApp->notify(r, ev); });
}

// A touch on a button: pressed and let go on its centre.
void Toca(QWidget* parBoto)
{
    const QPointF centre = QRectF(parBoto->rect()).center();
    QMouseEvent prem(QEvent::MouseButtonPress, centre, parBoto->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    Lliura(parBoto, prem);
    QMouseEvent deixa(QEvent::MouseButtonRelease, centre, parBoto->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    Lliura(parBoto, deixa);
    Processa();
}

// An article code read by the scanner: its characters and Return, to the window.
void Escaneja(TVQTPT& f, const QString& parCodi)
{
    for (QChar c : parCodi) {
        QKeyEvent e(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        Lliura(&f, e);
    }
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Lliura(&f, intro);
    Processa();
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
    Toca(f.BotoAceptar);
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
            Toca(f->BotoAceptar);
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
            Toca(f->BotoAceptar);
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
         [this] { ASSERT_NO_FATAL_FAILURE(ObreTaula5({U("A1")}, false)); }, [this] { Toca(f->BotoAceptar); }, "",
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
    Toca(f->BotoAceptar);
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
