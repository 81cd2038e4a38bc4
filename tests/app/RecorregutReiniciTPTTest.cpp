// A touch till on a data server of the journey's own, through a restart of the server. The waiter
// opens table 1 on the keypad, scans a line and parks it. The server goes away and comes back. Her
// first touch after it (table 1 on the keypad, OK) is asked once whether to connect again, Sí, and
// then done: the table shows its parked line and is held again; a line scanned then is parked with
// it. Table 2, opened with nothing on it, is refused at collection. No message shows the client's
// words.
#include "Recorregut.h"
#include "TPTProva.h"

#include "VQ.Operacions.TPT.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <functional>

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

// The restaurant on the server: a section with two articles, waiter 5, tables 1 and 2, and the user
// set as a touch point-of-sale user.
bool PreparaRestaurant()
{
    tZ72DadesDeThread& t = *GLOB().ThreadPrincipal;
    const QStringList sentencies = {
        "INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'CARNES',1)",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A1','ENTRECOT',100,1,18,'')",
        "INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('A2','VINO TINTO',100,1,12,'')",
        "INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,1,0,'')",
        "INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,2,0,'')",
    };
    for (const QString& s : sentencies)
        if (!Executa(s))
            return false;
    if (!t.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_TIPTPV='T' WHERE U_CODIGO=:U", {{"U", t.LUsuari()}})
        || !t.ConnexioComu().Commit()) {
        ADD_FAILURE() << t.ConnexioComu().LastError().toString().toStdString();
        return false;
    }
    return t.fOmpleValorsTaulaUSU(t.LUsuari());
}

// The codes the touch window's grid shows, in order.
QString CodisReixa(TVQTPT* f)
{
    QStringList codis;
    for (int r = 0; r < f->Reixa->rowCount(); ++r)
        if (!f->Reixa->fGetCells(f->Cols.Codi, r).trimmed().isEmpty())
            codis << f->Reixa->fGetCells(f->Cols.Codi, r).trimmed();
    return codis.join(u',');
}

// An article code read by the scanner: its characters and Return, delivered as the window system
// delivers them.
void Escaneja(TVQTPT* f, const QString& parCodi)
{
    for (QChar c : parCodi + u'\r') {
        const int tecla = c == u'\r' ? int(Qt::Key_Return) : int(c.unicode());
        QKeyEvent prem(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(f, &prem);
        QKeyEvent deixa(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(f, &deixa);
    }
    QCoreApplication::processEvents();
}

// A touch on a button where the step may meet the closed connection: delivered as the window
// system delivers it, through the program's handler of failed steps (which asks to connect again),
// without the test library's complaint about a release no control took.
void Toca(QWidget* parBoto)
{
    const QPointF centre = QRectF(parBoto->rect()).center();
    QMouseEvent prem(QEvent::MouseButtonPress, centre, parBoto->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(parBoto, &prem);
    QMouseEvent deixa(QEvent::MouseButtonRelease, centre, parBoto->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(parBoto, &deixa);
    QApplication::processEvents();
}

// A table typed on the keypad and OK touched.
void ObreTaula(TVQTPT* f, int parTaula)
{
    TeclejaTPT(f, QString::number(parTaula));
    Toca(f->BotoAceptar);
}

// What the journey uses of its fixture.
struct Cami {
    QString arrel;  // the install root
    QString fotos;  // the journey's pictures folder
    std::function<int(ScriptedUser&, int)> Start;
    std::function<void(const ScriptedUser&)> ExpectClean;
};

void TPTAmbReinici(const Cami& j, bool mysql)
{
    if (!ServidorDelRecorregut::Disponible(mysql)) {
        if (testsupport::UnderCI())
            FAIL() << "no database server binaries";
        GTEST_SKIP() << "no database server binaries";
    }
    ServidorDelRecorregut servidor(mysql);
    ASSERT_TRUE(servidor.Arrenca()) << servidor.Error().toStdString();
    ASSERT_NO_FATAL_FAILURE(servidor.EscriuIni(j.arrel));

    ScriptedUser user(j.fotos);
    AnswerFirstStart(user, kClau);
    QStringList vist;
    user.Expect(QStringLiteral("TVQTPT"), [&](QWidget* w) {
        auto* f = qobject_cast<TVQTPT*>(w);
        if (!f) {
            ADD_FAILURE() << "not the touch window";
            w->close();
            return;
        }
        // The waiter, then table 1 with a line scanned, parked.
        TocaBoto(f->PanelVendedores, 1);
        vist << QString::number(f->Dades->VenedorCambrerEscollit);
        ObreTaula(f, 1);
        Escaneja(f, QStringLiteral("A1"));
        vist << CodisReixa(f);
        user.Picture(f, QStringLiteral("table-1-open"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << QString::number(int(f->HiHaDocument()));

        // The server goes away and comes back: every session on it goes.
        EXPECT_TRUE(servidor.Reinicia()) << servidor.Error().toStdString();

        // Table 1 again: asked once, Sí; the table is opened with its parked line and held.
        user.ExpectMessage(QStringLiteral("Si"));
        ObreTaula(f, 1);
        WaitFor([f] { return f->HiHaDocument(); }, 30000);
        vist << CodisReixa(f) << QString::number(int(f->Dades->Bloqueig && f->Dades->Bloqueig->HiHaAlgunBloqueig()));
        user.Picture(f, QStringLiteral("table-1-after-the-restart"));
        Escaneja(f, QStringLiteral("A2"));
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPL")).toString();

        // Table 2, opened with nothing on it: FIN collects nothing and says so.
        ObreTaula(f, 2);
        vist << QString::number(int(f->HiHaDocument()));
        user.ExpectMessage(QStringLiteral("Aceptar"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QApplication::processEvents();
        user.Picture(f, QStringLiteral("empty-table-not-collected"));
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDTIK")).toString()
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDCAJ")).toString();
        // OK lets the empty table go; SALIR with no document leaves the window.
        QTest::mouseClick(f->BotoAceptar, Qt::LeftButton);
        QApplication::processEvents();
        vist << QString::number(int(f->HiHaDocument()));
        QTest::mouseClick(f->BotoSalir, Qt::LeftButton);
    });
    user.AtMainWindow([&](TZ72MainF& main) {
        WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 20000);
        if (!PreparaRestaurant()) {
            main.close();
            return;
        }
        EXPECT_TRUE(TriggerWhenEnabled(main, 50002));
        QApplication::processEvents();
        main.close();
    });
    EXPECT_EQ(j.Start(user, 900000), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_EQ(vist.join(u'|'), QStringLiteral("5|A1|0|A1|1|2|1|0|0|0"));
    EXPECT_EQ(user.Messages.filter(QStringLiteral("¿Desea volver a conectar")).size(), 1)
        << user.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(user.Messages.filter(QStringLiteral("La mesa 2 no tiene ninguna línea: no hay nada que cobrar.")).size(), 1)
        << user.Messages.join(QStringLiteral(" | ")).toStdString();
    for (const QString& m : user.Messages)
        EXPECT_FALSE(TextDelClient(m.section(QStringLiteral(": "), 1))) << m.toStdString();
    j.ExpectClean(user);
}

}  // namespace

TEST_F(Journey, ATouchTillOnTheFirebirdServerGoesThroughARestartOfTheServer)
{
    TPTAmbReinici({root.path(), Pictures(), [this](ScriptedUser& u, int limit) { return Start(u, {}, limit); },
                   [this](const ScriptedUser& u) { ExpectClean(u, u.Messages); }},
                  false);
}

TEST_F(Journey, ATouchTillOnTheMariaDBServerGoesThroughARestartOfTheServer)
{
    TPTAmbReinici({root.path(), Pictures(), [this](ScriptedUser& u, int limit) { return Start(u, {}, limit); },
                   [this](const ScriptedUser& u) { ExpectClean(u, u.Messages); }},
                  true);
}
