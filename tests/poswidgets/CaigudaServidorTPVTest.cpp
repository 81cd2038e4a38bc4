// Two tills of a restaurant through a restart of their data server. This test's program is one till
// (the keyboard sale window); the other is this executable again in a child process, with a sale
// window of its own; both work on a server of the test's own, which the test stops and starts. The
// keys go through the program's handler of failed steps, as in the program: a step that meets the
// closed connection asks once whether to connect again, and after Sí is done without asking for it
// twice; a table the other till changed while its lock was free is shown as stored, never written
// over.
#include "EstacioProva.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A key pressed as the person presses it: through the program's handler of failed steps, which
// offers to connect again and then gives the key again.
void Prem(QWidget* parWidget, int parTecla)
{
    QWidget* w = QApplication::focusWidget() && !parWidget ? QApplication::focusWidget() : parWidget;
    QKeyEvent e(QEvent::KeyPress, parTecla, Qt::NoModifier);
    NotificaProtegit(w, &e, [](QObject* r, QEvent* ev) { return qApp->notify(r, ev); });
    Processa();
}

// The key on whatever holds the focus.
void PremEnfocat(int parTecla)
{
    Prem(nullptr, parTecla);
}

// A table number typed into the sale window's table field and Return.
void TeclejaTaula(TVQTPV& f, const QString& parTaula)
{
    f.EditNumeroTaula->setFocus();
    f.EditNumeroTaula->setText(parTaula);
    Prem(f.EditNumeroTaula, Qt::Key_Return);
}

// The codes the grid shows, in order.
QString CodisReixa(TVQTPV& f)
{
    QStringList codis;
    for (int r = 0; r < f.Reixa->RowCount(); ++r)
        if (!f.Reixa->Cells(0, r).trimmed().isEmpty())
            codis << f.Reixa->Cells(0, r).trimmed();
    return codis.join(u',');
}

// A sale window of its own, on the screen.
std::unique_ptr<TVQTPV> ObreFinestra()
{
    auto f = std::make_unique<TVQTPV>(nullptr, OperacioTPV, tZ72Opcions());
    f->ExecutaFormCreate();
    f->resize(1024, 700);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    Processa();
    return f;
}

}  // namespace

// The other till: user Y's sale window on the company the test made, doing what the parent asks,
// line by line: "TAULA n" types a table number (taking a free table with waiter 3), "LINIA code"
// adds a line of one unit after the last one (from the bar, Home goes into the lines first),
// "FIN" presses End. Every question to connect again is answered Sí, every message Aceptar; each
// answer gives the codes the grid shows, how many questions were asked and the messages shown.
QUORVA_FILL(AltraCaixaTPV)
{
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(U("QUORVA"));
    estacio.glob->SetPrograma2B(U("VQ"));
    ASSERT_TRUE(estacio.Obre());
    estacio.Context().SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    SetLocalSeparators(u',', u'.');
    RespostesMissatges respostes({}, U("Aceptar"));
    int preguntes = 0;
    HooksSessio().PreguntaReconnecta = [&](const QString&) {
        ++preguntes;
        return true;
    };
    std::unique_ptr<TVQTPV> f = ObreFinestra();
    testsupport::DiuAlPare(U("LLEST"));
    for (QString ordre = testsupport::LiniaDelPare(); !ordre.isEmpty() && ordre != u"FI";
         ordre = testsupport::LiniaDelPare()) {
        const QString arg = ordre.section(u' ', 1);
        if (ordre.startsWith(U("TAULA "))) {
            // From whatever the screen shows, as Intro on the bar does.
            if (f->Posicio() != epNumeroTaula)
                f->PosaTotEnBlancIEnfocaCapcalera();
            TeclejaTaula(*f, arg);
            if (f->EditNumeroCambreroVenedor->hasFocus()) {
                f->ValidaCambrer(U("3"));
                f->PersonesEnter();
            }
        } else if (ordre.startsWith(U("LINIA "))) {
            if (f->Posicio() == epBotons)
                PremEnfocat(Qt::Key_Home);
            int fila = 0;
            while (fila < f->Reixa->RowCount() && !f->Reixa->Cells(0, fila).trimmed().isEmpty())
                ++fila;
            f->EscriuCella(0, fila, arg);
            f->EscriuCella(5, fila, U("1"));
            f->PosaPosicio(epReixaCodi);
        } else if (ordre == u"FIN") {
            f->Reixa->setFocus();
            PremEnfocat(Qt::Key_End);
        }
        testsupport::DiuAlPare(U("%1 P=%2 M=%3").arg(CodisReixa(*f)).arg(preguntes).arg(respostes.Textos.join(U(" / "))));
        preguntes = 0;
        respostes.Textos.clear();
    }
    f.reset();
    HooksSessio().PreguntaReconnecta = nullptr;
}

namespace {

class CaigudaServidorTPV : public DuesCaixesProva {
protected:
    void TearDown() override
    {
        f.reset();
        DuesCaixesProva::TearDown();
    }
    void ObreAltraCaixa() { DuesCaixesProva::ObreAltraCaixa(U("AltraCaixaTPV")); }
    // Table 5 taken on this till with waiter 3; the focus in the code cell of its first line.
    void PrenTaula5()
    {
        ASSERT_TRUE(f->ValidaTaula(U("5")));
        ASSERT_TRUE(f->ValidaCambrer(U("3")));
        f->PersonesEnter();
        Processa();
        ASSERT_TRUE(EsPosicioReixa(f->Posicio()));
    }
    std::unique_ptr<TVQTPV> f;
};

}  // namespace

// The first step of a till after the server restarted meets the closed connection: one question
// in Spanish, nothing before it (no client text, no error), and after Sí the step is done once
// without the person asking for it again, whatever it was; the lock of the table shown is held
// again before anything goes on, so the other till is refused it.
TEST_P(CaigudaServidorTPV, TheFirstStepAfterARestartAsksOnceAndIsDoneAfterSi)
{
    struct Cas {
        const char* nom;
        // What the till did before the restart; the step after it.
        std::function<void()> abans, pas;
        const char* estat;     // table 5's state afterwards ("-": no document)
        const char* linies;    // its stored lines
        const char* reixa;     // the codes the screen shows
        bool enLinies;         // the cursor in the lines afterwards
        bool retinguda;        // the table still held by this till
    };
    const Cas casos[] = {
        {"a table number typed on an idle till", [] {}, [this] { TeclejaTaula(*f, U("5")); }, "R", "", "", false, true},
        {"End with a line typed",
         [this] {
             ASSERT_NO_FATAL_FAILURE(PrenTaula5());
             ASSERT_TRUE(f->EscriuCella(0, 0, U("A1")));
             f->PosaPosicio(epReixaCodi);
             f->Reixa->setFocus();
         },
         [] { PremEnfocat(Qt::Key_End); }, "", "A1", "A1", false, false},
        {"Return after an article code typed into its cell",
         [this] {
             ASSERT_NO_FATAL_FAILURE(PrenTaula5());
             ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
             QTest::keyClicks(QApplication::focusWidget(), U("A2"));
         },
         [] { PremEnfocat(Qt::Key_Return); }, "R", "", "A2", true, true},
        {"Home on the bar of a parked table",
         [this] {
             ASSERT_NO_FATAL_FAILURE(PrenTaula5());
             ASSERT_TRUE(f->EscriuCella(0, 0, U("A1")));
             f->PosaPosicio(epReixaCodi);
             f->BotoFINClick();
             ASSERT_EQ(f->Posicio(), epBotons);
             f->BotoINT->setFocus();
         },
         [] { PremEnfocat(Qt::Key_Home); }, "", "A1", "A1", true, true},
    };
    ASSERT_NO_FATAL_FAILURE(ObreAltraCaixa());
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        f = ObreFinestra();
        ASSERT_NO_FATAL_FAILURE(cas.abans());
        ASSERT_NO_FATAL_FAILURE(Reinicia());
        preguntes.clear();
        RespostesMissatges respostes({}, U("Aceptar"));
        cas.pas();
        EXPECT_EQ(preguntes.size(), 1) << preguntes.join(U(" / ")).toStdString();
        for (const QString& p : preguntes)
            EXPECT_TRUE(p.startsWith(U("La conexión con el servidor de datos está cerrada"))) << p.toStdString();
        EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(U(" / ")).toStdString();
        EXPECT_EQ(EstatTaula(5).toStdString(), cas.estat);
        EXPECT_EQ(LiniesTaula(5).toStdString(), cas.linies);
        EXPECT_EQ(CodisReixa(*f).toStdString(), cas.reixa);
        EXPECT_EQ(EsPosicioReixa(f->Posicio()), cas.enLinies);
        EXPECT_EQ(f->TeBloqueig(), cas.retinguda);
        if (cas.retinguda) {
            // Held: the other till is refused the table, with this till's user named.
            const std::string r = Ordre(U("TAULA 5"));
            EXPECT_NE(r.find("La mesa 5 está abierta en otro terminal (usuario X)"), std::string::npos) << r;
        }
        f.reset();
    }
}

// While table 5's lock was free (the server restarted, or this till had parked it), the other till
// opened it, added a line and parked it. When this till takes the lock back it finds the table
// changed: it says so and shows it as stored, with the other till's line; nothing of its own screen
// is written over it.
TEST_P(CaigudaServidorTPV, ATableTheOtherTillChangedMeanwhileIsShownAsStoredAndNeverWrittenOver)
{
    struct Cas {
        const char* nom;
        bool reinici;  // the server restarts while this till holds the table, typing a line
    };
    const Cas casos[] = {{"across a restart of the server", true}, {"after this till parked it", false}};
    ASSERT_NO_FATAL_FAILURE(ObreAltraCaixa());
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        f = ObreFinestra();
        ASSERT_NO_FATAL_FAILURE(PrenTaula5());
        ASSERT_TRUE(f->EscriuCella(0, 0, U("A1")));
        f->PosaPosicio(epReixaCodi);
        f->BotoFINClick();
        ASSERT_EQ(LiniesTaula(5).toStdString(), "A1");
        if (cas.reinici) {
            // Back into the lines (the lock taken again) and a line typed.
            f->BotoINT->setFocus();
            PremEnfocat(Qt::Key_Home);
            ASSERT_TRUE(f->TeBloqueig());
            ASSERT_TRUE(f->EscriuCella(0, 1, U("A3")));
            f->PosaPosicio(epReixaCodi);
            ASSERT_NO_FATAL_FAILURE(Reinicia());
        }
        // The other till acts first: it meets the closed connection too, connects again, and finds
        // the table free.
        EXPECT_EQ(Ordre(U("TAULA 5")), cas.reinici ? "A1 P=1 M=" : "A1 P=0 M=");
        EXPECT_EQ(Ordre(U("LINIA A2")), "A1,A2 P=0 M=");
        EXPECT_EQ(Ordre(U("FIN")), "A1,A2 P=0 M=");
        ASSERT_EQ(LiniesTaula(5).toStdString(), "A1,A2");

        preguntes.clear();
        RespostesMissatges respostes({}, U("Aceptar"));
        if (cas.reinici) {
            f->Reixa->setFocus();
            PremEnfocat(Qt::Key_End);
        } else {
            f->BotoINT->setFocus();
            PremEnfocat(Qt::Key_Home);
        }
        EXPECT_EQ(preguntes.size(), cas.reinici ? 1 : 0);
        ASSERT_EQ(respostes.Textos.size(), 1) << respostes.Textos.join(U(" / ")).toStdString();
        EXPECT_EQ(respostes.Textos.first().toStdString(),
                  "La mesa 5 se ha modificado en otro terminal mientras tanto: se muestra lo que hay guardado ahora. "
                  "Lo que no estaba guardado en esta pantalla no se ha guardado.");
        EXPECT_EQ(LiniesTaula(5).toStdString(), "A1,A2");
        EXPECT_EQ(CodisReixa(*f).toStdString(), "A1,A2");
        EXPECT_EQ(f->Posicio(), epBotons);
        // Shown as stored, the table is this till's again: End from the lines parks it as it is.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->BotoINT->setFocus();
        PremEnfocat(Qt::Key_Home);
        ASSERT_TRUE(EsPosicioReixa(f->Posicio()));
        f->Reixa->setFocus();
        PremEnfocat(Qt::Key_End);
        EXPECT_EQ(LiniesTaula(5).toStdString(), "A1,A2");
        f.reset();
    }
}

EMPRESA_PROVA_SERVIDORS(CaigudaServidorTPV);
