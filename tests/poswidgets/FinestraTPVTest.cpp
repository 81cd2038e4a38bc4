// The keyboard sale window on a restaurant company: a table taken, lines typed, parked with the
// document stored, loaded again and freed; tables that are taken refuse with their message; a
// table open on another terminal names who holds it; the pending list with its filters and the
// release of reserved tables; the reprint dialog's layouts; screenshots at two sizes.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPC.Descompte.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCOTIF.h"
#include "VQ.Operacions.TPVPendents.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.TextCatalogue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTableView>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

namespace {

class FinestraTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("UPDATE KDMES SET M_PERSONAS=4 WHERE M_TIPO_REG='M' AND M_NUMERO=5");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,8,0,'')");
        context.RefrescaValorsTaulaINI();
    }
    void TearDown() override
    {
        delete f;
        f = nullptr;
        TVQCOTIF::OnReimprimeix = nullptr;
        VendaTPVProva::TearDown();
    }
    TVQTPV* Obre(QSize mida = QSize(1024, 700))
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(mida);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        return f;
    }
    void Captura(QWidget* w, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        w->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
    QString Estat(int taula)
    {
        const QVariant v = Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=%1").arg(taula));
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
    int Linies(int taula)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP WHERE "
                                    "V.V_MESA=%1").arg(taula))
            .toInt();
    }
    TVQTPV* f = nullptr;
};

}  // namespace

TEST_P(FinestraTPV, ATableIsTakenLinesParkedLoadedAgainAndFreed)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    ASSERT_EQ(f->Posicio(), epNumeroTaula);
    EXPECT_EQ(f->TextBoto2Lin(2), tpvtext::Pendents);
    // The table is taken at once: its empty document is stored as reserved, with the map's persons.
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    EXPECT_EQ(Estat(5), "R");
    EXPECT_EQ(f->EditPersones->text(), "4");
    EXPECT_TRUE(f->TeBloqueig());
    // An unknown waiter is refused; waiter 3 goes on to the persons and the lines.
    EXPECT_FALSE(f->ValidaCambrer(QStringLiteral("77")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    EXPECT_EQ(f->Posicio(), epReixaCodi);
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
    ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
    ASSERT_TRUE(f->EscriuCella(5, 1, QStringLiteral("3")));
    EXPECT_FALSE(f->EscriuCella(0, 2, QStringLiteral("NOEXISTE")));
    const QString total = f->TextPeu(QStringLiteral("ImportTotal"));
    EXPECT_FALSE(total.isEmpty());
    EXPECT_EQ(f->Display->text(), total);
    Captura(f, QStringLiteral("tpv-lines"));

    // Park: stored as occupied with both lines, the lock released, the bar reached.
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    EXPECT_EQ(Estat(5), " ");
    EXPECT_EQ(Linies(5), 2);
    EXPECT_EQ(f->Posicio(), epBotons);
    EXPECT_FALSE(f->TeBloqueig());
    EXPECT_EQ(f->TextBoto2Lin(3), tpvtext::CanviTaula);

    // Blank, then the table again: its document comes back, locked to this terminal.
    f->BotoINTClick();
    EXPECT_TRUE(f->EditNumeroTaula->text().isEmpty());
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    EXPECT_EQ(f->Posicio(), epBotons);
    EXPECT_EQ(f->Reixa->Cells(0, 0), "A1");
    EXPECT_EQ(f->Reixa->Cells(0, 1), "A2");
    EXPECT_EQ(f->TextPeu(QStringLiteral("ImportTotal")), total);
    EXPECT_TRUE(f->TeBloqueig());
    EXPECT_EQ(f->TexteEstatTaula->text(), "OCUPADA");

    // Freeing the table asks first; answered Yes, its document is gone.
    respostes = std::make_unique<RespostesMissatges>(QStringList{QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    f->BotoSUPClick();
    EXPECT_EQ(respostes->Textos.size(), 1);
    // Going back to the table number of a new table without lines frees it again.
    EXPECT_EQ(Estat(5), "-");
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("8")));
    EXPECT_EQ(Estat(8), "R");
    EXPECT_EQ(f->Dades().fEstat(), eTPC_Alta);
    EXPECT_TRUE(f->Reixa->EstaReixaBuida());
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->EditNumeroCambreroVenedor->setFocus();
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), f->EditNumeroCambreroVenedor);
    f->EditNumeroTaula->setFocus();
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), f->EditNumeroTaula);
    EXPECT_EQ(Estat(8), "-");
}

// The price cell's VAT button says what the grid's prices are: table 7 makes an invoice at tariff
// 3, whose prices are net until the company says level 3 includes VAT; a ticket's always carry it.
TEST_P(FinestraTPV, ThePriceButtonSaysWhetherTheGridsPricesIncludeVat)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("7")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Factura);
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->PosaPosicio(epReixaPreu);
    EXPECT_EQ(f->TextBoto2Lin(2), tpvtext::PreusSenseIva);
    Executa("UPDATE KDINI SET I_IVA_INC3='S'");
    context.RefrescaValorsTaulaINI();
    f->PosaPosicio(epReixaPreu);
    EXPECT_EQ(f->TextBoto2Lin(2), tpvtext::PreusAmbIva);
    // Table 9's zone makes tickets: prices with VAT whatever the level.
    Executa("UPDATE KDINI SET I_IVA_INC3='N'");
    context.RefrescaValorsTaulaINI();
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    f->BotoINTClick();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("9")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Ticket);
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->PosaPosicio(epReixaPreu);
    EXPECT_EQ(f->TextBoto2Lin(2), tpvtext::PreusAmbIva);
}

// Typing an occupied table's number over a loaded document joins the two, once the user agrees: the lines go
// to the other table's document, the first table is freed and the window shows the joined document.
TEST_P(FinestraTPV, TypingAnOccupiedTableJoinsBothDocumentsWhenAgreed)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    const auto aparca = [this](const char* taula, const char* article, const char* quantitat) {
        ASSERT_TRUE(f->ValidaTaula(QString::fromLatin1(taula)));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        ASSERT_TRUE(f->EscriuCella(0, 0, QString::fromLatin1(article)));
        ASSERT_TRUE(f->EscriuCella(5, 0, QString::fromLatin1(quantitat)));
        f->PosaPosicio(epReixaCodi);
        f->BotoFINClick();
        f->BotoINTClick();
    };
    aparca("5", "A1", "2");
    aparca("6", "A2", "3");
    ASSERT_EQ(Linies(5), 1);
    ASSERT_EQ(Linies(6), 1);
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("6")));
    // Answered No: nothing moves and the document keeps its table.
    respostes = std::make_unique<RespostesMissatges>(QStringList{QStringLiteral("No")}, QStringLiteral("Aceptar"));
    EXPECT_FALSE(f->ValidaTaula(QStringLiteral("5")));
    EXPECT_EQ(respostes->Textos.size(), 1);
    EXPECT_EQ(f->EditNumeroTaula->text(), "6");
    EXPECT_EQ(Linies(5), 1);
    EXPECT_EQ(Linies(6), 1);
    // Answered Yes: one document on table 5 with both lines, table 6 free, the joined document shown and held.
    respostes = std::make_unique<RespostesMissatges>(QStringList{QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    EXPECT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    EXPECT_EQ(Linies(5), 2);
    EXPECT_EQ(Estat(6), "-");
    EXPECT_EQ(f->EditNumeroTaula->text(), "5");
    QStringList codis{f->Reixa->Cells(0, 0), f->Reixa->Cells(0, 1)};
    codis.sort();
    EXPECT_EQ(codis, (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_TRUE(f->TeBloqueig());
}

// Collecting a table without a line is refused with a message before anything else: no payment
// window, no sale of 0,00; the table stays as it was. With a line the collection goes on (here to
// the message that collecting is not available, the posting hooks being unset).
TEST_P(FinestraTPV, ATableWithoutLinesIsNotCollected)
{
    const tHooksVendaTPV guardats = HooksVendaTPV();
    HooksVendaTPV().PassaACobrat = nullptr;
    const auto torna = qScopeGuard([&] { HooksVendaTPV() = guardats; });
    const struct {
        const char* nom;
        const char* codi;  // the line typed, if any
        const char* missatge;
    } casos[] = {
        {"no line", "", "La mesa 5 no tiene ninguna línea: no hay nada que cobrar."},
        {"a line", "A1", "No disponible todavía: el cobro de documentos"},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        Obre();
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        if (*cas.codi) {
            ASSERT_TRUE(f->EscriuCella(0, 0, QString::fromLatin1(cas.codi)));
        }
        EXPECT_FALSE(f->Cobra());
        EXPECT_EQ(respostes.Textos, QStringList{QString::fromUtf8(cas.missatge)});
        EXPECT_EQ(Estat(5), "R");
        delete f;
        f = nullptr;
    }
}

TEST_P(FinestraTPV, ATakenTableRefusesWithItsMessageAndChangesNothing)
{
    // Table 8 billed, table 9 paid: moving a document there is refused and names the table.
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(90,'F','F',8,0,3,10,5)");
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(91,'T','C',9,0,3,10,6)");
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    for (const char* taula : {"8", "9"}) {
        SCOPED_TRACE(taula);
        f->EditNumeroTaula->setText(QString::fromLatin1(taula));
        EXPECT_FALSE(f->ValidaTaula(QString::fromLatin1(taula)));
        EXPECT_EQ(f->EditNumeroTaula->text(), "5");
    }
    ASSERT_EQ(respostes.Textos.size(), 2);
    EXPECT_TRUE(respostes.Textos.at(0).contains(u'8'));
    EXPECT_TRUE(respostes.Textos.at(1).contains(u'9'));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5").toInt(), 1);
    // A free table: the document moves there with its lines.
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->EditNumeroTaula->setText(QStringLiteral("7"));
    EXPECT_TRUE(f->ValidaTaula(QStringLiteral("7")));
    EXPECT_EQ(Estat(5), "-");
    EXPECT_EQ(Estat(7), " ");
    EXPECT_EQ(Linies(7), 1);
    // A table number of letters is refused.
    EXPECT_FALSE(f->ValidaTaula(QStringLiteral("X1")));
}

TEST_P(FinestraTPV, ATableOutsideTheMapIsAskedAbout)
{
    Obre();
    struct Cas {
        const char* resposta;
        bool acceptada;
    } casos[] = {{"Si", false}, {"No", true}};  // Yes refuses the number
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.resposta);
        RespostesMissatges respostes({QString::fromLatin1(c.resposta)}, QStringLiteral("Aceptar"));
        f->PosaTotEnBlancIEnfocaCapcalera();
        EXPECT_EQ(f->ValidaTaula(QStringLiteral("99")), c.acceptada);
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(Estat(99), c.acceptada ? "R" : "-");
        EXPECT_EQ(f->EditNumeroTaula->text(), c.acceptada ? "99" : "");
    }
}

TEST_P(FinestraTPV, TheSecondTerminalIsToldWhoHoldsTheTable)
{
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(70,'T',' ',5,0,3,10,0)");
    Executa("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,V_P_UNIT,V_SECCION,"
            "V_IMP_COM,V_IMP_BEN) VALUES (70,1,'A1','ENTRECOT',1,0,1,10,100,0,0)");
    // The other terminal: user "MARTA" holds the document's lock.
    tZ72BDLock altre;
    ASSERT_TRUE(altre.Get_Lock(QStringLiteral("cap=70"), tZ72BD_Empresa, QStringLiteral("MARTA")));
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    EXPECT_FALSE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("MARTA"))) << respostes.Textos.first().toStdString();
    EXPECT_TRUE(f->Reixa->Cells(0, 0).isEmpty());
    EXPECT_EQ(Estat(5), " ");
    // Released there, the table opens here.
    altre.Release_Lock();
    EXPECT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    EXPECT_EQ(f->Reixa->Cells(0, 0), "A1");
    // The reserved-table release leaves a table whose lock another holds.
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(71,'T','R',6,0,3,0,0)");
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(72,'T','R',7,0,3,0,0)");
    ASSERT_TRUE(altre.Get_Lock(QStringLiteral("cap=72"), tZ72BD_Empresa, QStringLiteral("MARTA")));
    EXPECT_EQ(tVQTPC_DocumentsPendents::AlliberaTaulesReservadesSenseBloqueig(), 1);
    EXPECT_EQ(Estat(6), "-");
    EXPECT_EQ(Estat(7), "R");
    EXPECT_EQ(Estat(5), " ");  // occupied documents stay
}

TEST_P(FinestraTPV, ThePendingListShowsKindsFiltersByWaiterAndSums)
{
    Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (4,'LUIS')");
    const char* docs[] = {
        "(80,'T',' ',0,0,3,12.5,0)",  // counter sale, open
        "(81,'T','R',5,0,3,0,0)",     // reserved: no lines, no number
        "(82,'F','F',6,0,4,30,7)",    // billed invoice, numbered
        "(83,'T','C',7,0,3,99,8)",    // paid: not listed
    };
    for (const char* d : docs)
        Executa(QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,"
                               "V_NUM_DOC) VALUES ") + QString::fromLatin1(d));
    Executa("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_CODIGO,V_DESCRIP,V_TIPO_IVA,V_DTO,V_CANTIDAD,V_P_UNIT,V_SECCION,"
            "V_IMP_COM,V_IMP_BEN) VALUES (80,1,'A1','ENTRECOT',1,0,1,10,100,0,0)");
    QString titol;
    Money suma;
    const QList<tVQTPC_FilaPendent> tots = tVQTPC_DocumentsPendents::Carrega(false, 0, titol, suma);
    ASSERT_EQ(tots.size(), 3);
    EXPECT_EQ(tots.at(0).Taula, 0);
    EXPECT_EQ(tots.at(0).Tipus, u'O');
    EXPECT_EQ(tots.at(1).Tipus, u'R');
    EXPECT_EQ(tots.at(2).Tipus, u'F');
    EXPECT_EQ(suma, Mn("42.5"));
    const QList<tVQTPC_FilaPendent> luis = tVQTPC_DocumentsPendents::Carrega(true, 4, titol, suma);
    ASSERT_EQ(luis.size(), 1);
    EXPECT_EQ(luis.first().NumCap, 82);
    EXPECT_EQ(suma, Mn("30"));
    EXPECT_TRUE(titol.contains(QStringLiteral("4-LUIS"))) << titol.toStdString();

    // The window: the table 0 row shows an empty cell; OK returns the chosen document.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("VenedorCambrerActiu"), QString());
    auto* w = CreaFinestra<TVQTPV6F>(OperacioTPV, o);
    w->show();
    Processa();
    ASSERT_EQ(w->Files().size(), 3);
    EXPECT_TRUE(w->ReixaPendents->Cells(0, 0).isEmpty());
    Captura(w, QStringLiteral("tpv-pending"));
    w->ReixaPendents->SetRow(2);
    w->Accepta();
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(w->Opcions.fBuscaValorOpcio(QStringLiteral("NumCapRetorn")).toInt(), 82);
    delete w;

    // An empty list: OK cancels.
    Executa("DELETE FROM KDTPL");
    Executa("DELETE FROM KDTPV");
    auto* buida = CreaFinestra<TVQTPV6F>(OperacioTPV, o);
    buida->show();
    Processa();
    buida->Accepta();
    EXPECT_EQ(buida->result(), 0);
    delete buida;
}

TEST_P(FinestraTPV, TheReprintDialogFollowsHowTicketsAreInvoiced)
{
    QList<QStringList> crides;
    TVQCOTIF::OnReimprimeix = [&crides](int primer, int ultim, bool valorat, const QString& serie) {
        crides.append({QString::number(primer), QString::number(ultim), valorat ? "S" : "N", serie});
    };
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    struct Cas {
        const char* factTic;
        bool individuals;
    } casos[] = {{"G", false}, {"C", false}, {"I", true}};  // older data's "C" reads as "G"
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.factTic);
        Executa(QStringLiteral("UPDATE KDINI SET I_FACT_TIC='%1', I_SER_FACT='A'").arg(QString::fromLatin1(c.factTic)));
        context.RefrescaValorsTaulaINI();
        auto* d = CreaFinestra<TVQCOTIF>(OperacioTPV, tZ72Opcions());
        d->show();
        Processa();
        EXPECT_EQ(d->IndividualsPerTiquet(), c.individuals);
        EXPECT_EQ(d->SerieTicket->isVisible(), c.individuals);
        EXPECT_EQ(d->Ultim->isVisible(), !c.individuals);
        d->Boto2LinAClick();
        EXPECT_FALSE(d->Valorat());
        d->Boto2LinAClick();
        EXPECT_TRUE(d->Valorat());
        if (c.individuals) {
            EXPECT_FALSE(d->SerieTicketValida(QStringLiteral("V")));
            EXPECT_TRUE(d->SerieTicketValida(QStringLiteral("B")));
            EXPECT_TRUE(d->SerieTicketValida(QStringLiteral("U")));
        }
        d->Primer->setText(QStringLiteral("12"));
        d->Ultim->setText(QStringLiteral("14"));
        d->BotoINTClick();
        EXPECT_EQ(d->result(), 1);
        ASSERT_FALSE(crides.isEmpty());
        EXPECT_EQ(crides.last(), c.individuals ? QStringList({"12", "12", "S", "U"}) : QStringList({"12", "14", "S", ""}));
        delete d;
    }
    EXPECT_EQ(respostes.Textos.size(), 1);  // the refused series
}

TEST_P(FinestraTPV, ScreensAtTwoSizes)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    for (QSize mida : {QSize(1024, 768), QSize(1280, 1024)}) {
        Obre(mida);
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
        ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A3")));
        Processa();
        EXPECT_GE(f->Reixa->geometry().bottom(), f->Reixa->geometry().top() + 80);
        EXPECT_LE(f->PeuReixa->geometry().bottom(), f->Boto2LinA->geometry().top());
        EXPECT_LE(f->Display->geometry().right(), mida.width());
        Captura(f, QStringLiteral("tpv-%1x%2").arg(mida.width()).arg(mida.height()));
        f->PosaTotEnBlanc();
        delete f;
        f = nullptr;
        Executa("DELETE FROM KDTPV");
    }
}

// With the program's texts the footer's VAT column is titled "IVA", whole: text 39583 is the VAT
// legend documents print, not a column's title.
TEST_P(FinestraTPV, TheFootersVatColumnIsTitledWithItsShortCaption)
{
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    const auto treu = qScopeGuard([] { SetTextSource(0, nullptr); });
    ASSERT_EQ(DonaTextIdioma(39583), QStringLiteral("IVA incluido en los importes según la normativa vigente"));
    Obre(QSize(1024, 768));
    auto* iva = f->PeuReixa->findChild<QLabel*>(QStringLiteral("LPeuIVA"));
    ASSERT_NE(iva, nullptr);
    EXPECT_EQ(iva->text(), QStringLiteral("IVA"));
    EXPECT_GE(iva->width(), iva->fontMetrics().horizontalAdvance(iva->text()));
    EXPECT_EQ(f->PeuReixa->findChild<QLabel*>(QStringLiteral("LPeuTotal"))->text(), QStringLiteral("TOTAL"));
}

// The footer shows a band's rate as the company's VAT types give it ("10,0%"), never the quotient
// of its rounded amounts: a wine of 1,35 carries 0,12 of VAT over a base of 1,23 (9,76 %) and its
// rate still says 10,0%. The tall footer has a row per band; the small one holds the document's
// totals, with the rate when one band makes them. One case per band, each on its own and all
// three together.
TEST_P(FinestraTPV, TheFooterShowsEachBandsRateFromTheVatTypes)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    // Table 5 takes the second prices.
    Executa("UPDATE KDART SET A_P_VENTA2=10 WHERE A_CODIGO='A1'");
    Executa("UPDATE KDART SET A_P_VENTA1=1.35, A_P_VENTA2=1.35, A_DTO_PV2=NULL WHERE A_CODIGO='A2'");
    Executa("UPDATE KDART SET A_P_VENTA1=0.35, A_P_VENTA2=0.35, A_DTO_PV2=NULL WHERE A_CODIGO='A3'");
    const QString coma = QString(DonaSeparadorDecimal());
    const QString r21 = "21" + coma + "0%", r10 = "10" + coma + "0%", r4 = "4" + coma + "0%";
    const struct Cas {
        const char* nom;
        QStringList codis;
        QStringList taxes;  // tall footer, rows C, B, A
        QString taxaPetit;  // small footer
    } casos[] = {
        {"21 %", {"A1"}, {r21, "", ""}, r21},
        {"10 %", {"A2"}, {r10, "", ""}, r10},
        {"4 %", {"A3"}, {r4, "", ""}, r4},
        {"every band", {"A3", "A1", "A2"}, {r21, r10, r4}, ""},
    };
    bool algunQuocientDiferent = false;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Obre(QSize(1024, 768));
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        for (int r = 0; r < c.codis.size(); ++r)
            ASSERT_TRUE(f->EscriuCella(0, r, c.codis[r]));
        Processa();
        // Small: the totals, whatever the bands.
        const Money total = TextAMoneda(f->TextPeu(QStringLiteral("ImportTotal")));
        EXPECT_EQ(TextAMoneda(f->TextPeu(QStringLiteral("BaseC"))) + TextAMoneda(f->TextPeu(QStringLiteral("TotIvaC"))),
                  total);
        EXPECT_EQ(TextAMoneda(f->TextPeu(QStringLiteral("SumaC"))), total);
        EXPECT_EQ(f->TextPeu(QStringLiteral("IvaC")), c.taxaPetit);
        if (c.codis.size() == 3)
            Captura(f, QStringLiteral("tpv-footer-small"));
        f->EstilPeu(epPeuGran);
        Processa();
        const char* files[] = {"C", "B", "A"};
        Money bases;
        for (int i = 0; i < 3; ++i) {
            const QString fila = QString::fromLatin1(files[i]);
            EXPECT_EQ(f->TextPeu(QStringLiteral("Iva") + fila), c.taxes[i]) << files[i];
            const Money base = TextAMoneda(f->TextPeu(QStringLiteral("Base") + fila));
            const Money iva = TextAMoneda(f->TextPeu(QStringLiteral("TotIva") + fila));
            bases += base + iva;
            if (!base.isZero() &&
                !c.taxes[i].startsWith(MonedaAText(ArrodoneixA2Decimals(DivideixMoneda(iva * 100, base))) + coma))
                algunQuocientDiferent = true;
            // No surcharge on this table: its rate stays blank.
            EXPECT_TRUE(f->TextPeu(QStringLiteral("Re") + fila).isEmpty()) << files[i];
        }
        EXPECT_EQ(bases, total);
        if (c.codis.size() == 3)
            for (const QSize mida : {QSize(800, 600), QSize(1024, 768), QSize(1366, 768)}) {
                f->setMinimumSize(f->minimumSize().boundedTo(mida));
                f->resize(mida);
                Processa();
                Captura(f, QStringLiteral("tpv-footer-rates-%1x%2").arg(mida.width()).arg(mida.height()));
            }
        f->PosaTotEnBlanc();
        delete f;
        f = nullptr;
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
    }
    // The cases reach the fault: some band's rounded amounts do not give its rate.
    EXPECT_TRUE(algunQuocientDiferent);
}

// From 800 pixels up the amount column shows its title and its amounts whole, the description giving
// up what it lacks, and every column keeps inside the grid; from 1024 up the description keeps its
// designed width.
TEST_P(FinestraTPV, TheAmountColumnShowsItsTitleAndAmountsWholeFrom800PixelsUp)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre(QSize(1024, 768));
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A3")));
    // A large amount: many units of an article.
    ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("999")));
    Processa();
    tZ72StringGrid* g = f->Reixa;
    for (const int amplada : {800, 900, 1024, 1366}) {
        SCOPED_TRACE(amplada);
        f->setMinimumWidth(std::min(f->minimumWidth(), amplada));
        f->resize(amplada, 700);
        Processa();
        ASSERT_EQ(f->width(), amplada);
        if (amplada == 800)
            Captura(f, QStringLiteral("tpv-amount-800"));
        const tZ72GridPropietatsCelda p = g->ObtePropietatsCelda(7, 0);
        EXPECT_GE(g->ColWidths(7), g->fontMetrics().horizontalAdvance(g->ColTitles(7)) + 8);
        const QFontMetrics fm(p.Font(g->font()));
        int amples = 0;
        for (int r = 0; r < g->RowCount(); ++r) {
            QString text;
            FormataTextSegonsTipus(p.Tipus, g->Cells(7, r), p.LongitudInt(), text, true, p.Formatat, p.DecimalsInt());
            amples = std::max(amples, fm.horizontalAdvance(text.trimmed()));
        }
        EXPECT_GT(amples, 0);
        EXPECT_GE(g->ColWidths(7), amples + 8);
        // The visible columns end inside the grid.
        int suma = 0;
        for (int c = 0; c < g->ColCount(); ++c)
            if (!g->Site()->isColumnHidden(c))
                suma += g->ColWidths(c);
        EXPECT_LE(suma, g->Site()->viewport()->width());
        if (amplada >= 1024) {
            EXPECT_EQ(g->ColWidths(1), 277);
        } else {
            EXPECT_GE(g->ColWidths(1), 120);
        }
    }
}

// From 800 pixels up every footer caption and amount keeps inside the footer and left of the
// total's caption and amount; none of them overlaps another.
TEST_P(FinestraTPV, TheFooterLaysOutWithoutOverlapFrom800PixelsUp)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre(QSize(1024, 768));
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A2")));
    ASSERT_TRUE(f->EscriuCella(0, 2, QStringLiteral("A3")));
    for (const auto& [amplada, estil] : {std::pair{800, epPeuNormal}, {900, epPeuNormal}, {1024, epPeuNormal},
                                         {1366, epPeuNormal}, {800, epPeuGran}, {1366, epPeuGran}}) {
        SCOPED_TRACE(amplada);
        SCOPED_TRACE(int(estil));
        f->EstilPeu(estil);
        // On a smaller screen the main window bounds the window's minimum to the screen.
        f->setMinimumWidth(std::min(f->minimumWidth(), amplada));
        f->resize(amplada, 700);
        Processa();
        QWidget* peu = f->PeuReixa;
        ASSERT_EQ(f->width(), amplada);
        // Each label's text as drawn: right-aligned in its box.
        auto text = [](QLabel* l) {
            const int w = l->fontMetrics().horizontalAdvance(l->text());
            return QRect(l->geometry().right() + 1 - w, l->y(), w, l->height());
        };
        QList<QLabel*> etiquetes;
        for (QLabel* l : peu->findChildren<QLabel*>())
            if (l->isVisibleTo(peu) && !l->text().isEmpty())
                etiquetes << l;
        ASSERT_GE(etiquetes.size(), 8);
        for (QLabel* l : etiquetes) {
            EXPECT_GE(text(l).left(), 0) << l->objectName().toStdString();
            EXPECT_LE(text(l).right(), peu->width()) << l->objectName().toStdString();
            for (QLabel* m : etiquetes) {
                if (l != m) {
                    EXPECT_FALSE(text(l).intersects(text(m)))
                        << l->objectName().toStdString() << " " << m->objectName().toStdString();
                }
            }
        }
    }
}

// Drawing the lines reads nothing from the database: with the company's connection gone the grid
// still paints (a lost connection never raises its dialog from inside a paint, nor leaves a grid
// half drawn). Whether a line's description may be typed (its article has none of its own) is read
// right after the paint and the grid drawn again.
TEST_P(FinestraTPV, DrawingTheLinesReadsNothingFromTheDatabase)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Executa("UPDATE KDART SET A_DESCRIP='' WHERE A_CODIGO='A2'");
    Obre();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A2")));
    ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A1")));
    ASSERT_TRUE(f->EscriuCella(0, 2, QStringLiteral("A3")));
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    f->BotoINTClick();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_EQ(f->Reixa->Cells(0, 0), "A2");

    dal::Connection& connexio = context.GetConnexioEmpresa();
    connexio.Close();
    bool pintada = false;
    EXPECT_NO_THROW({
        f->Reixa->grab();
        pintada = true;
    });
    EXPECT_TRUE(pintada);
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(" | ").toStdString();
    ASSERT_TRUE(connexio.Open());

    // After the paint: A2 has no description of its own, so its line's may be typed; A1's may not.
    Processa();
    EXPECT_TRUE(f->Reixa->ObtePropietatsCelda(1, 0).Editable);
    EXPECT_FALSE(f->Reixa->ObtePropietatsCelda(1, 1).Editable);
    EXPECT_FALSE(f->Reixa->ObtePropietatsCelda(1, 2).Editable);
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(" | ").toStdString();
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    EXPECT_EQ(Linies(5), 3);
}

INSTANTIATE_TEST_SUITE_P(Motors, FinestraTPV, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);

// The lock cases on the Firebird server as well.
class FinestraTPVServidor : public FinestraTPV {};
TEST_P(FinestraTPVServidor, TheSecondTerminalIsToldWhoHoldsTheTable)
{
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(70,'T',' ',5,0,3,10,0)");
    tZ72BDLock altre;
    ASSERT_TRUE(altre.Get_Lock(QStringLiteral("cap=70"), tZ72BD_Empresa, QStringLiteral("MARTA")));
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    EXPECT_FALSE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("MARTA")));
    altre.Release_Lock();
    EXPECT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    EXPECT_TRUE(f->TeBloqueig());
}
INSTANTIATE_TEST_SUITE_P(Servidor, FinestraTPVServidor, ::testing::Values(empresaprova::Motor::FirebirdServidor),
                         empresaprova::NomMotor);

// The server ends this terminal's company session while table 5 is open on it, and another
// terminal opens table 5 meanwhile. Connecting again does not give this screen the table back:
// the person is told, the screen is blanked and the other terminal's document is left as it is.
class FinestraTPVServidors : public FinestraTPV {};
TEST_P(FinestraTPVServidors, ATableOpenedElsewhereWhileTheConnectionWasLostIsNotWrittenOver)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    f->BotoINTClick();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->TeBloqueig());
    const QString id = QStringLiteral("cap=%1").arg(Valor("SELECT V_NUM_CAP FROM KDTPV WHERE V_MESA=5").toInt());

    empresaprova::AltraEstacio altre(Empresa());
    ASSERT_NO_FATAL_FAILURE(altre.AcabaSessioEmpresa());
    ASSERT_TRUE(altre.PrenBloqueig(id));

    EXPECT_FALSE(Empresa().ExecSQL(EsMySQL() ? "SELECT 1" : "SELECT 1 FROM RDB$DATABASE"));
    HooksSessio().PreguntaReconnecta = [](const QString&) { return true; };
    QString motiu;
    EXPECT_TRUE(OfereixReconnexioConnexioTancada(&motiu)) << motiu.toStdString();
    HooksSessio().PreguntaReconnecta = nullptr;

    ASSERT_EQ(respostes->Textos.size(), 1);
    EXPECT_TRUE(respostes->Textos.first().contains(QStringLiteral("la mesa 5 se ha abierto en otro terminal")))
        << respostes->Textos.first().toStdString();
    EXPECT_FALSE(f->TeBloqueig());
    EXPECT_EQ(f->Posicio(), epNumeroTaula);
    EXPECT_TRUE(f->EditNumeroTaula->text().isEmpty());
    EXPECT_TRUE(f->Reixa->EstaReixaBuida());
    EXPECT_EQ(Linies(5), 1);
    EXPECT_EQ(Estat(5), " ");
}
EMPRESA_PROVA_NOMES(FinestraTPVServidors, empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL);

// The server ends this terminal's session while lines are typed on table 5. End is pressed: the
// park fails on the closed connection, the person is asked and answers Sí, and the park is done
// then, without pressing End again: the table is stored occupied with its line once.
TEST_P(FinestraTPVServidors, EndPressedWhileTheConnectionWasLostParksOnceAfterConnectingAgain)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->PosaPosicio(epReixaCodi);
    ASSERT_EQ(Estat(5), "R");

    empresaprova::AltraEstacio altre(Empresa());
    ASSERT_NO_FATAL_FAILURE(altre.AcabaSessioEmpresa());
    QStringList preguntes;
    HooksSessio().PreguntaReconnecta = [&](const QString& text) {
        preguntes << text;
        return true;
    };
    QWidget* enfocat = QApplication::focusWidget() ? QApplication::focusWidget() : f;
    QKeyEvent fi(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    NotificaProtegit(enfocat, &fi, [](QObject* r, QEvent* e) { return qApp->notify(r, e); });
    HooksSessio().PreguntaReconnecta = nullptr;

    EXPECT_EQ(preguntes.size(), 1);
    EXPECT_TRUE(respostes->Textos.isEmpty()) << respostes->Textos.join(u'|').toStdString();
    EXPECT_EQ(Estat(5), " ");
    EXPECT_EQ(Linies(5), 1);
    EXPECT_EQ(f->Posicio(), epBotons);
    EXPECT_FALSE(f->TeBloqueig());
}


TEST_P(FinestraTPV, TheLanguageButtonCyclesTheCompanysLanguagesAndStoresThem)
{
    Executa("UPDATE KDINI SET I_IDIOMAS='S', I_IDIOMA1='INGLES', I_IDIOMA3='FRANCES'");
    context.RefrescaValorsTaulaINI();
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    // Table 9 takes tickets.
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("9")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    ASSERT_EQ(f->Posicio(), epBotons);
    ASSERT_EQ(f->TextBoto2Lin(1), tpvtext::Idioma);
    // 0, then each language the company names in order, then none again; each one stored.
    QStringList vist;
    for (int i = 0; i < 3; ++i) {
        f->ClickBoto2Lin(1);
        vist << QString::number(f->Dades().DadesEmpresa.Idioma) + ':' +
                    Valor("SELECT V_IDIOMA FROM KDTPV WHERE V_MESA=9").toString().trimmed() + ':' +
                    QString::number(f->TexteEstatTaula->text().contains(QStringLiteral("FRANCES")));
    }
    EXPECT_EQ(vist, (QStringList{"1:1:0", "3:3:1", "0:0:0"}));
    EXPECT_TRUE(respostes->Textos.isEmpty()) << respostes->Textos.join(u'|').toStdString();
}

// The general discount of a ticket: the button works on the empty last row below the lines; with no
// amount typed the row's discount cell asks for a percentage of the total, with an amount typed that
// amount is the discount. Either becomes a line coded "0" of quantity -1 that lowers the total and
// is parked with the others; a percentage of 0 makes none.
TEST_P(FinestraTPV, TheGeneralDiscountTakesAPercentageOfTheTotalOrATypedAmount)
{
    Executa("UPDATE KDINI SET I_PRG_DTOG='S'");
    context.RefrescaValorsTaulaINI();
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("9")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    ASSERT_EQ(f->Dades().DadesEmpresa.TipusOperacio, etdTPV_Ticket);
    const auto editorA = [&](int fila, int col) {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->Reixa->SetRow(fila);
        f->Reixa->SetCol(col);
        if (!f->Reixa->MostrantInplaceEdit())
            f->Reixa->EntraACellActual();
        else
            f->Reixa->EnfocaEditor();
        f->PosaPosicio(epReixaCodi);
        Processa();
    };
    // On row 0 of an empty grid the button does nothing.
    editorA(0, 0);
    EXPECT_EQ(f->TextBoto2Lin(0), tpvtext::DescompteGeneral);
    f->ClickBoto2Lin(0);
    EXPECT_FALSE(f->PreguntantDescompteGeneral());
    EXPECT_TRUE(f->Reixa->EstaReixaBuida());

    // Bands 2 and 3, no band 1.
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A2")));
    ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("4")));
    ASSERT_TRUE(f->EscriuCella(0, 1, QStringLiteral("A3")));
    ASSERT_TRUE(f->EscriuCella(5, 1, QStringLiteral("3")));
    ASSERT_EQ(f->Reixa->RowCount(), 3);
    const Money total = f->Dades().Acumulats.Total;
    ASSERT_FALSE(total.isZero());
    const Money deu = ArrodoneixA2Decimals(DivideixMoneda(MultiplicaMoneda(total, Money::fromInteger(10)),
                                                          Money::fromInteger(100)));

    // No amount: the discount cell of the empty last row asks; 10 makes the line.
    editorA(2, 0);
    f->ClickBoto2Lin(0);
    Processa();
    EXPECT_TRUE(f->PreguntantDescompteGeneral());
    EXPECT_EQ(f->Reixa->Row(), 2);
    EXPECT_EQ(f->Reixa->Col(), 4);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Processa();
    EXPECT_FALSE(f->PreguntantDescompteGeneral());
    EXPECT_EQ(f->Reixa->Cells(0, 2), "0");
    EXPECT_TRUE(f->Reixa->Cells(1, 2).startsWith(QStringLiteral("Descuento 10"))) << f->Reixa->Cells(1, 2).toStdString();
    EXPECT_EQ(f->Reixa->Cells(3, 2), "3");
    EXPECT_TRUE(f->Reixa->Cells(4, 2).trimmed().isEmpty());
    EXPECT_EQ(f->Reixa->Cells(5, 2), "-1");
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(6, 2)), deu);
    EXPECT_EQ(f->Dades().Acumulats.Total, total - deu);
    // The cursor waits in the code cell of a new empty row.
    EXPECT_EQ(f->Reixa->RowCount(), 4);
    EXPECT_EQ(f->Reixa->Row(), 3);
    EXPECT_EQ(f->Reixa->Col(), 0);
    EXPECT_EQ(f->Posicio(), epReixaCodi);

    // An amount typed in the code cell is the discount itself.
    editorA(3, 0);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    const QString dosCinquanta = QStringLiteral("2") + DonaSeparadorDecimal() + QStringLiteral("50");
    const Money import = Money::fromUnits(25000);
    QTest::keyClicks(QApplication::focusWidget(), dosCinquanta);
    ASSERT_EQ(f->Reixa->ValorInplaceEdit(), dosCinquanta);
    ASSERT_EQ(f->TextBoto2Lin(0), tpvtext::DescompteGeneral);
    f->ClickBoto2Lin(0);
    Processa();
    EXPECT_FALSE(f->PreguntantDescompteGeneral());
    EXPECT_EQ(f->Reixa->Cells(0, 3), "0");
    EXPECT_EQ(f->Reixa->Cells(3, 3), "3");
    EXPECT_EQ(f->Reixa->Cells(5, 3), "-1");
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(6, 3)), import);
    EXPECT_EQ(f->Dades().Acumulats.Total, total - deu - import);
    EXPECT_EQ(f->Reixa->RowCount(), 5);
    EXPECT_EQ(f->Reixa->Row(), 4);

    // A percentage of 0 makes no line and the row stays empty for the next code.
    editorA(4, 0);
    f->ClickBoto2Lin(0);
    Processa();
    ASSERT_TRUE(f->PreguntantDescompteGeneral());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Processa();
    EXPECT_FALSE(f->PreguntantDescompteGeneral());
    EXPECT_TRUE(f->Reixa->EstaFilaBuida(4));
    EXPECT_EQ(f->Reixa->Row(), 4);
    EXPECT_EQ(f->Reixa->Col(), 0);
    EXPECT_EQ(f->Dades().Acumulats.Total, total - deu - import);

    // Parked, both discount lines are stored with the articles.
    f->PosaPosicio(epReixaCodi);
    f->BotoFINClick();
    EXPECT_EQ(Linies(9), 4);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP WHERE V.V_MESA=9 AND "
                    "L.V_CODIGO='0' AND L.V_CANTIDAD=-1").toInt(), 2);
    EXPECT_TRUE(respostes->Textos.isEmpty()) << respostes->Textos.join(u'|').toStdString();
}

// The VAT band of a general-discount line: band 1 when any row above has it, else the last band
// given above it; rows without a band do not count.
TEST_P(FinestraTPV, TheGeneralDiscountLineTakesBandOneOrTheLastBandAbove)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), QStringLiteral("Aceptar"));
    Obre();
    const struct {
        QStringList bandes;
        QString esperada;
    } casos[] = {
        {{"2", "3"}, "3"}, {{"3", "1", "2"}, "1"}, {{"2", "1"}, "1"}, {{"2", "", "0"}, "2"}, {{"", "0"}, ""}, {{}, ""},
    };
    tVQTPC_Dades& m = f->Dades();
    for (const auto& c : casos) {
        f->Reixa->SetRowCount(int(c.bandes.size()) + 1);
        for (int r = 0; r <= int(c.bandes.size()); ++r)
            f->Reixa->SetCells(m.kColTPVIVA, r, r < c.bandes.size() ? c.bandes[r] : QString());
        EXPECT_EQ(tpcdto::TipusIvaDescompteGeneral(m, int(c.bandes.size())), c.esperada) << c.bandes.join(u',').toStdString();
    }
}
