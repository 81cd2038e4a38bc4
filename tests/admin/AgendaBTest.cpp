// The company notepad's data half on every engine: the text is read and written in the
// company settings row, the program's copy of the settings follows at once, and a notepad of
// a single "." makes the company read-only for everyone but the supervisor.
#include "EmpresaProva.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.Agenda_B.h"
#include "Z72.Util.Exception.h"

using empresaprova::EmpresaProva;

TEST(AgendaB, NomesEsMostraEnObrirAmbTextQueNoSiguiUnPunt)
{
    struct Cas {
        const char* text;
        bool mostra;
    };
    const Cas casos[] = {{"", false}, {"   ", false}, {".", false}, {" . \n", false},
                         {"Llamar al gestor", true}, {"..", true}, {"\n.\nx", true}};
    for (const Cas& c : casos)
        EXPECT_EQ(CalMostrarAgendaEnObrirEmpresa(QString::fromUtf8(c.text)), c.mostra) << c.text;
}

TEST(AgendaB, LInformeTeUnaFilaPerLiniaIUnaLiniaBuidaEsUnaFilaBuida)
{
    const tZ72Opcions o = OpcionsInformeAgenda(QStringLiteral("Primera\n\nTercera"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString(), QStringLiteral("Z72AGE01"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}")).toString(), QStringLiteral("S"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NUMERO_LINEAS")).toInt(), 3);
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("LINEA 1")).toString(), QStringLiteral("Primera"));
    EXPECT_TRUE(o.ExisteixOpcio(QStringLiteral("LINEA 2")));
    EXPECT_TRUE(o.fBuscaValorOpcio(QStringLiteral("LINEA 2")).toString().isEmpty());
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("LINEA 3")).toString(), QStringLiteral("Tercera"));
    EXPECT_EQ(OpcionsInformeAgenda(QString()).fBuscaValorOpcio(QStringLiteral("NUMERO_LINEAS")).toInt(), 0);
}

class AgendaBD : public EmpresaProva {};

TEST_P(AgendaBD, GravaILlegeixElTextDeLEmpresa)
{
    const QString text = QStringLiteral("Llamar al gestor el lunes.\nRevisar el stock de vino: 12 cajas, ñ y ç");
    {
        TZ72Agenda_B agenda;
        agenda.GravaDades(text);
        EXPECT_EQ(AgendaDeLaCopiaINI(context), text) << AgendaDeLaCopiaINI(context).toStdString();
    }
    TZ72Agenda_B altra;
    EXPECT_EQ(altra.CarregaDades(), text) << altra.CarregaDades().toStdString();
    altra.GravaDades(QString());
    EXPECT_TRUE(altra.CarregaDades().isEmpty());
}

// The notepad keeps what the user typed on every engine, the euro sign and typographic quotes
// included, through the data layer's one memo path; saved again from what it shows, it stays.
TEST_P(AgendaBD, ElTextTornaComEsVaEscriureAmbEuroIPometes)
{
    QString llarg;
    for (int i = 0; llarg.size() < 32 * 1024; ++i)
        llarg += QStringLiteral("Línea %1: café ñandú, 12,50 €, “así” ‘dice’ — fin\r\n").arg(i);
    const QString textos[] = {
        QStringLiteral("Café ñandú"),
        QStringLiteral("€ 12,50"),
        QStringLiteral("“typographic” ‘quotes’"),
        QStringLiteral("Ça, Ñ, ü, « » — … • ™ Š Ž œ Ÿ"),
        QStringLiteral("plain ASCII"),
        llarg,
    };
    for (const QString& text : textos) {
        SCOPED_TRACE(text.left(40).toStdString());
        TZ72Agenda_B(nullptr).GravaDades(text);
        for (int vegada = 0; vegada < 3; ++vegada) {
            const QString llegida = TZ72Agenda_B(nullptr).CarregaDades();
            EXPECT_EQ(llegida, text) << "read " << vegada;
            EXPECT_EQ(AgendaDeLaCopiaINI(context), text) << "read " << vegada;
            TZ72Agenda_B(nullptr).GravaDades(llegida);
        }
    }
}

// A character the engine's memo encoding cannot hold (Firebird's code page 1252 has no "Ω") is
// refused with the notepad left as it was; MariaDB keeps it.
TEST_P(AgendaBD, UnCaracterQueLaBaseNoPotGuardarEsRebutjaSenseCanviarRes)
{
    TZ72Agenda_B agenda;
    agenda.GravaDades(QStringLiteral("Nota"));
    const QString text = QStringLiteral("Ω 10 €");
    if (EsMySQL()) {
        agenda.GravaDades(text);
        EXPECT_EQ(agenda.CarregaDades(), text);
        return;
    }
    EXPECT_THROW(agenda.GravaDades(text), Exception);
    EXPECT_EQ(agenda.CarregaDades(), QStringLiteral("Nota"));
}

TEST_P(AgendaBD, UnPuntDeixaLEmpresaNomesDeLecturaExceptePelSupervisor)
{
    constexpr qint32 kOperacio = 99001;
    tZ72DretsAcces drets;
    auto nivell = [&](bool supervisor) {
        drets.DefineixAcces(kOperacio, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal,
                            ConjuntDisponibilitat({aoOberta}));
        drets.ModificaAcces(kOperacio, AcTotal);
        context.SetEsSupervisorReal(supervisor);
        drets.AjustaConfiguracioCarregada();
        return drets.QuinAccesHiHa(kOperacio, false);
    };
    TZ72Agenda_B agenda;
    agenda.GravaDades(QStringLiteral("Nota"));
    EXPECT_EQ(nivell(false), AcTotal);
    agenda.GravaDades(QStringLiteral("."));
    EXPECT_EQ(nivell(false), AcLectura);
    EXPECT_EQ(nivell(true), AcTotal);
    context.SetEsSupervisorReal(false);
}

EMPRESA_PROVA_MOTORS(AgendaBD);
