// The customer displays (on screen and the pole display at the other end of a serial line), the card
// payment's reference text, the VAT-included price button, lines on the house and the print requests'
// options.
#include "../devices/PeersDispositius.h"
#include "TestSupport.h"
#include "VendaTPVProva.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.TPV.Dispositius.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

class VisorIReferencia : public VendaTPVProva {
protected:
    void TearDown() override
    {
        FinalitzaDispositius();
        VendaTPVProva::TearDown();
    }
    // The pole display "MVISOR 2X20" on COM1, the terminal at path.
    bool ObreVisor(const QString& path)
    {
        QProcess p;
        p.start(testsupport::DebianPython(), {testsupport::SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                              root.file(QStringLiteral("VQDSPNN.XLS"))});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return false;
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Ports/COM1"), path);
        ini.sync();
        InicialitzaTaulaPorts();
        ConfiguraDispositiu(tpvVisor, QStringLiteral("MVISOR 2X20"), QStringLiteral("COM1"), QStringLiteral("9600,N,8,1"),
                            &context, QStringLiteral("VQ"));
        return PortDispositiu(tpvVisor) != 0;
    }
    void Fila(int f, const char* codi, const char* descripcio, const char* import)
    {
        if (fReixa->GetRowCount() <= f)
            fReixa->SetRowCount(f + 1);
        fReixa->fSetCells(fDades->kColTPVCodi, f, QString::fromUtf8(codi));
        fReixa->fSetCells(fDades->kColTPVDescripcio, f, QString::fromUtf8(descripcio));
        fReixa->fSetCells(fDades->kColTPVImport, f, QString::fromUtf8(import));
    }
};

// The bytes the pole display gets for two lines: start (form feed), double width on, line 1, double
// width off (CR LF), line 2; each line 20 characters.
QByteArray Visor(const char* linia1, const char* linia2)
{
    return QByteArray("\x0c\x0b") + QByteArray(linia1).leftJustified(20, ' ', true) + "\r\n" +
           QByteArray(linia2).leftJustified(20, ' ', true);
}

// Every message opens the port anew: the bytes of the one before, still on their way to the far end
// when the port opens again, arrive whole.
TEST_P(VisorIReferencia, DisplayTextsOnScreenAndOnThePoleDisplay)
{
    testsupport::ParellPty pty(root.path());
    ASSERT_TRUE(pty.Preparat());
    ASSERT_TRUE(ObreVisor(pty.Local()));
    Executa("UPDATE KDINI SET I_DSP_1LIN='BIENVENIDOS', I_DSP_2LIN='BAR EL PUERTO'");
    context.RefrescaValorsTaulaINI();
    Fila(0, "A1", "ENTRECOT", "12,10");
    Fila(1, "", "", "");
    fDades->Acumulats.Total = Mn("1234.5");
    tVQDisplayMemoria display;
    fDades->Display = &display;
    const struct {
        const char* Nom;
        tTIpusMissatgeVisor Tipus;
        int Fila;
        const char* Canvi;
        QStringList Pantalla;  // line 1, its right part, line 2, its right part
        QByteArray Pal;
    } casos[] = {
        {"waiting text", tmMissatgeEspera, 0, "0", {"BIENVENIDOS", "", "BAR EL PUERTO", ""},
         Visor("BIENVENIDOS", "BAR EL PUERTO")},
        {"a line", tmLiniaArticle, 0, "0", {"ENTRECOT", "", "Importe", "12,10"}, Visor("ENTRECOT", "Importe        12,10")},
        {"a row without code blanks both", tmLiniaArticle, 1, "0", {"", "", "", ""}, Visor("", "")},
        {"the total", tmTotal, 0, "0", {"Total Importe", "", "", "1.234,50"}, Visor("Total Importe", "            1.234,50")},
        {"total and change", tmTotaliCanvi, 0, "15.5", {"Total Importe", "1.234,50", "Cambio", "15,50"},
         Visor("Total Importe1.234,5", "Cambio         15,50")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        fDades->PintarDisplay(c.Tipus, c.Fila, Mn(c.Canvi));
        EXPECT_EQ((QStringList{display.Linea1(), display.Linea1Dreta(), display.Linea2(), display.Linea2Dreta()}), c.Pantalla);
        EXPECT_EQ(pty.Llegeix(int(c.Pal.size()), 3000), c.Pal);
    }
    // The same message again: the screen already shows it, the pole display gets nothing.
    const int vegades = display.Vegades;
    fDades->PintarDisplay(tmTotaliCanvi, 0, Mn("15.5"));
    EXPECT_EQ(display.Vegades, vegades);
    EXPECT_TRUE(pty.LlegeixTot(300).isEmpty());
    // Without a screen display every message goes to the pole display.
    fDades->Display = nullptr;
    fDades->PintarDisplay(tmTotal, 0, Money());
    fDades->PintarDisplay(tmTotal, 0, Money());
    const QByteArray total = Visor("Total Importe", "            1.234,50");
    EXPECT_EQ(pty.Llegeix(int(total.size()) * 2, 3000), total + total);
    // The idle timer brings the waiting text back once the grid is empty.
    fDades->Display = &display;
    fDades->SerFEstat(eTPC_Alta);
    fDades->TimerDisplayTimer();
    EXPECT_EQ(display.Linea1(), QStringLiteral("Total Importe"));  // rows remain
    fReixa->SetRowCount(1);
    Fila(0, "", "", "");
    fDades->TimerDisplayTimer();
    EXPECT_EQ(display.Linea1(), QStringLiteral("BIENVENIDOS"));
    EXPECT_EQ(fDades->TimerDisplay->interval(), 5000);
    EXPECT_TRUE(fDades->TimerDisplay->isActive());
    fDades->Display = nullptr;
}

// The far end takes nothing while two messages are sent: every message opens the port again, and
// the bytes of the first still wait in the terminal when the second opens it. Both arrive whole.
TEST_P(VisorIReferencia, MessagesWaitingForASlowPoleDisplayAreKeptWhenThePortOpensAgain)
{
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(::grantpt(mestre), 0);
    ASSERT_EQ(::unlockpt(mestre), 0);
    const QString esclau = QString::fromLocal8Bit(::ptsname(mestre));
    // Held open meanwhile, as the program on the far side of a port pair holds it.
    const int obert = ::open(QFile::encodeName(esclau).constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(obert, 0);
    ASSERT_TRUE(ObreVisor(esclau));
    Executa("UPDATE KDINI SET I_DSP_1LIN='BIENVENIDOS', I_DSP_2LIN='BAR EL PUERTO'");
    context.RefrescaValorsTaulaINI();
    fDades->Acumulats.Total = Mn("1234.5");
    fDades->Display = nullptr;
    fDades->PintarDisplay(tmMissatgeEspera, 0, Money());
    fDades->PintarDisplay(tmTotal, 0, Money());
    const QByteArray esperat = Visor("BIENVENIDOS", "BAR EL PUERTO") + Visor("Total Importe", "            1.234,50");
    QByteArray rebut;
    pollfd p{mestre, POLLIN, 0};
    while (rebut.size() < esperat.size() && ::poll(&p, 1, 3000) > 0) {
        char buf[256];
        const ssize_t k = ::read(mestre, buf, sizeof buf);
        if (k <= 0)
            break;
        rebut.append(buf, int(k));
    }
    EXPECT_EQ(rebut, esperat);
    FinalitzaDispositius();
    ::close(obert);
    ::close(mestre);
}

TEST_P(VisorIReferencia, CardReferenceForecastsTheDocumentNumber)
{
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC) VALUES ('C', 'A', 41, '2026-03-02')");
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC) VALUES ('C', 'A', 7, '2026-03-01')");
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC) VALUES ('P', 'B', 90, '2026-03-01')");
    const struct {
        const char* Nom;
        tTipusDocumentTPV Tipus;
        const char* Serie;
        int Numero;
        int UltimTicket;
        const char* Esperat;
    } casos[] = {
        {"invoice with its number", etdTPV_Factura, "B", 7, 0, "B-7"},
        {"new invoice after 41", etdTPV_Factura, "A", 0, 0, "A-42"},
        {"new invoice in an empty series (purchases apart)", etdTPV_Factura, "B", 0, 0, "B-1"},
        {"a quote in the series is only a value", etdTPV_Factura, "'", 0, 0, "'-1"},
        {"ticket with its number", etdTPV_Ticket, "", 12, 0, "F.SIMP-12"},
        {"next ticket", etdTPV_Ticket, "", 0, 5, "F.SIMP-6"},
        {"next ticket wraps", etdTPV_Albara, "", 0, 999999, "F.SIMP-1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Executa(QStringLiteral("UPDATE KDINI SET I_N_TICKET=%1").arg(c.UltimTicket));
        fDades->DadesEmpresa.TipusOperacio = c.Tipus;
        fDades->DocumentAparcat.Capcalera.V_SER_FAC = QString::fromUtf8(c.Serie);
        fDades->DocumentAparcat.Capcalera.V_NUM_DOC = c.Numero;
        EXPECT_EQ(fDades->TexteReferenciaATarja(), QString::fromUtf8(c.Esperat));
    }
}

TEST_P(VisorIReferencia, VatButtonAndLinesOnTheHouse)
{
    // A ticket row of price 10 at 21 %: the button adds VAT each time it is pressed.
    ASSERT_TRUE(Entra(0, QStringLiteral("A1")));
    fReixa->fSetCells(fDades->kColTPVPreu, 0, QStringLiteral("10,00"));
    fReixa->SetRow(0);
    fDades->ClickBotoIVAInclos();
    const Money unCop = Mon(fDades->kColTPVPreu, 0);
    EXPECT_EQ(unCop, Mn("12.1"));
    fDades->ClickBotoIVAInclos();
    EXPECT_GT(Mon(fDades->kColTPVPreu, 0), unCop);
    EXPECT_LE(Mon(fDades->kColTPVPreu, 0) - Mn("14.641"), Mn("0.005"));
    EXPECT_EQ(fReixa->GetCol(), fDades->kColTPVCodi);
    ComprovaInvariants("VAT button");
    // On the house: discount 99 makes the line 0; undone, the amount comes back.
    const Money abans = Mon(fDades->kColTPVImport, 0);
    ASSERT_FALSE(abans.isZero());
    fDades->FerInvitacio(true, 0);
    EXPECT_EQ(Cel(fDades->kColTPVDTO, 0), QStringLiteral("99"));
    EXPECT_TRUE(Mon(fDades->kColTPVImport, 0).isZero());
    EXPECT_TRUE(fDades->Acumulats.Total.isZero());
    fDades->FerInvitacio(false, 0);
    EXPECT_EQ(Mon(fDades->kColTPVImport, 0), abans);
    ComprovaInvariants("on the house");
    // The retail product has no lines on the house.
    glob->SetPrograma(QStringLiteral("BLINTEX"));
    fDades->FerInvitacio(true, 0);
    EXPECT_TRUE(Cel(fDades->kColTPVDTO, 0).isEmpty());
    glob->SetPrograma(QStringLiteral("QUORVA"));
}

TEST_P(VisorIReferencia, PrintRequestsBuildTheirOptions)
{
    tVQTPC_B_DadesTPV& cap = fDades->DocumentAparcat.Capcalera;
    cap.V_NUM_CAP = 17;
    cap.V_SER_FAC = QStringLiteral("A");
    cap.V_NUM_DOC = 0;
    cap.V_MESA = 5;
    cap.V_PERSONAS = 3;
    cap.V_HABITACI = QStringLiteral("105");
    QList<tZ72Opcions> rebudes;
    tVQTPC_Dades::OnImprimeixDocumentTPV = [&rebudes](tZ72Opcions& o) { return rebudes << o, true; };
    EXPECT_TRUE(fDades->ImprimirTicket(Mn("20"), Mn("7.9"), QStringLiteral("EUR"), QStringLiteral("Euro")));
    EXPECT_TRUE(fDades->ImprimirFactura(Mn("20"), Mn("7.9"), QStringLiteral("EUR"), QStringLiteral("Euro")));
    EXPECT_TRUE(fDades->ImprimirAlbara());
    fDades->ImpressoraTPVActivada = false;
    EXPECT_FALSE(fDades->ImprimirTicket(Money(), Money(), QString(), QString()));
    tVQTPC_Dades::OnImprimeixDocumentTPV = nullptr;
    ASSERT_EQ(rebudes.size(), 3);
    const auto v = [&](int i, const char* nom) { return rebudes.at(i).fBuscaValorOpcio(QString::fromLatin1(nom)); };
    const auto te = [&](int i, const char* nom) { return rebudes.at(i).ExisteixOpcio(QString::fromLatin1(nom)); };
    EXPECT_EQ(v(0, "canal").toString(), QStringLiteral("TK"));
    EXPECT_EQ(v(1, "canal").toString(), QStringLiteral("C3"));
    EXPECT_EQ(v(2, "canal").toString(), QStringLiteral("C2"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v(i, "{num_cap}").toInt(), 17);
        EXPECT_EQ(v(i, "{DesdeTPV}").toString(), QStringLiteral("S"));
        EXPECT_EQ(v(i, "serie").toString(), QStringLiteral("A"));
        EXPECT_TRUE(te(i, "tarifaForzada"));
    }
    EXPECT_FALSE(te(0, "P_MESA"));
    EXPECT_EQ(v(1, "P_MESA").toInt(), 5);
    EXPECT_EQ(v(2, "P_PERSONAS").toInt(), 3);
    EXPECT_FALSE(te(1, "HABITACION"));
    EXPECT_EQ(v(2, "HABITACION").toString(), QStringLiteral("105"));
    EXPECT_DOUBLE_EQ(v(0, "CAMBIO").toDouble(), 7.9);
    EXPECT_EQ(v(1, "NOMBRE_DIVISA").toString(), QStringLiteral("Euro"));
    EXPECT_FALSE(te(2, "COBRADO"));
}

EMPRESA_PROVA_MOTORS(VisorIReferencia);

}  // namespace
