// Two workstations on one company: both post invoices of one series at once (consecutive numbers,
// every line present), both park the same table (the second sees the first as holder and
// decides), and one bills a table while the other has it open (the other is told on acting).
#include "EstacioProva.h"
#include "KD.Calc.Schema.h"
#include "PlantillaEmpresa.h"
#include "VendaTPVProva.h"
#include "Z72.Util.Paths.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Exception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <string>

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

}  // namespace

// The second workstation: user Y opens the company the test made and does what it is asked.
QUORVA_FILL(PosWorkstation)
{
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(S("QUORVA"));
    estacio.glob->SetPrograma2B(S("VQ"));
    ASSERT_TRUE(estacio.Obre());
    tZ72DadesDeThread& context = estacio.Context();
    context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    SetLocalSeparators(u',', u'.');
    tVQTPC_B::LimitsComptabilitzacio = {2, 200, 20000};
    const QString accio = testsupport::ValorFill(S("ACCIO"));
    testsupport::DiuAlPare(S("LLEST"));
    testsupport::LiniaDelPare();
    tVQReixaMemoria reixa(14, 1);
    tVQTPC_Dades model;
    model.Reixa = &reixa;
    model.fModus = moNormalExecucio;
    model.ObraTaules();
    QString resposta = S("FET");
    try {
        if (accio.startsWith(S("FACTURES")) || accio.startsWith(S("TIQUETS"))) {
            const bool tiquets = accio.startsWith(S("TIQUETS"));
            const int n = accio.section(u' ', 1).toInt();
            QStringList numeros;
            for (int i = 0; i < n; ++i) {
                tVQTPC_B_DadesDocumentAparcat d;
                d.Capcalera.V_SER_FAC = S("A");
                for (int l = 0; l < 3; ++l) {
                    tVQTPC_B_DadesTPL t;
                    t.V_CODIGO = S("A1");
                    t.V_DESCRIP = S("ENTRECOT");
                    t.V_TIPO_IVA = 1;
                    t.V_CANTIDAD = Money::fromInteger(l + 1);
                    t.V_P_UNIT = Money::fromInteger(10);
                    t.V_SECCION = 100;
                    d.Linies << t;
                }
                if (tiquets)
                    tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etCobrat, 0, tExplotacio{}, tAcumulats{}, S("A"),
                                            Money());
                else
                    tVQTPC_B::GravaDocument(d, etdTPV_Factura, etFacturat, 0, tExplotacio{}, tAcumulats{}, S("A"),
                                            Money());
                numeros << QString::number(d.Capcalera.V_NUM_DOC);
            }
            resposta += u' ' + numeros.join(u',');
            // The tries made again after a pause or on a taken number, for the tests that expect none.
            if (tiquets)
                resposta += u' ' + QString::number(tVQTPC_B::ReintentsComptabilitzacio.load());
        } else if (accio == u"APARCA") {
            QStringList preguntes;
            model.OnPreguntaMissatge = [&](int id, const QStringList& a) {
                preguntes << QString::number(id) + u':' + a.join(u',');
                return false;
            };
            if (model.FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 11, -1, 0) != rcTPC_Carregat)
                resposta = S("NO_CARREGAT");
            bool continua = false;
            resposta = model.BloquejaPerDocumentAparcat(continua) ? S("PRES") : S("REFUSAT ") + preguntes.join(u';');
        } else if (accio == u"AFEGEIX") {
            // Table 11 opened here, a line of A3 added and parked, the table let go.
            bool continua = false;
            if (model.FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 11, -1, 0) != rcTPC_Carregat)
                resposta = S("NO_CARREGAT");
            else if (!model.BloquejaPerDocumentAparcat(continua) || continua)
                resposta = S("REFUSAT");
            else {
                int fila = 0;
                while (fila < reixa.GetRowCount() && !reixa.fGetCells(model.kColTPVCodi, fila).trimmed().isEmpty())
                    ++fila;
                if (reixa.GetRowCount() <= fila)
                    reixa.SetRowCount(fila + 1);
                reixa.SetRow(fila);
                QString codi = S("A3"), quantitat = S("1");
                reixa.SetCol(model.kColTPVCodi);
                model.MatriuFesValida(&reixa, model.kColTPVCodi, fila, codi, false);
                model.GestionaLiniesAddicionalsArticleEntrat();
                reixa.SetCol(model.kColTPVQuantitat);
                model.MatriuFesValida(&reixa, model.kColTPVQuantitat, fila, quantitat, false);
                model.PeuCalculaTotals();
                model.FerGravaDocument(etOcupat, 11, 2);
                model.DesBloquejaPerDocumentAparcat();
            }
        } else if (accio == u"FACTURA_TAULA") {
            if (model.FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, 11, -1, 0) != rcTPC_Carregat)
                resposta = S("NO_CARREGAT");
            else
                model.FerGravaDocument(etFacturat, 11, 1);
        }
    } catch (const Exception& e) {
        resposta = S("ERROR ") + QString::fromUtf8(e.what());
    }
    testsupport::DiuAlPare(resposta);
    testsupport::LiniaDelPare();
}

namespace {

class DosTerminals : public VendaTPVProva {
protected:
    void TearDown() override
    {
        estacions.clear();
        VendaTPVProva::TearDown();
    }
    testsupport::ProcesFill* ObreEstacio(const QString& accio)
    {
        estacions.push_back(std::make_unique<testsupport::ProcesFill>(
            S("PosWorkstation"), testsupport::ValorsEstacio(context, GetParam(), root.path(), S("Y"), {{S("ACCIO"), accio}})));
        return estacions.back().get();
    }
    static QString Resposta(testsupport::ProcesFill* p) { return p->Resposta(90000); }
    // parTerminals workstations, each a program of its own, given parAccio, started together once
    // all are ready; the numbers they were told, all together (each must answer "FET n,n,...").
    QStringList CorrenAlhora(int parTerminals, const QString& parAccio)
    {
        std::vector<testsupport::ProcesFill*> terminals;
        for (int i = 0; i < parTerminals; ++i)
            terminals.push_back(ObreEstacio(parAccio));
        if (QString r; !testsupport::EsperenLlestos(terminals, r)) {
            ADD_FAILURE() << "a workstation is not ready: " << r.toStdString();
            return {};
        }
        QStringList tots;
        for (const QString& r : testsupport::EnviaATots(terminals, S("GO"))) {
            EXPECT_TRUE(r.startsWith(S("FET"))) << r.toStdString();
            tots += r.section(u' ', 1).split(u',', Qt::SkipEmptyParts);
        }
        return tots;
    }
    tVQTPC_Dades& m() { return *fDades; }
    int N(const QString& sql) { return Valor(sql).toInt(); }
    std::vector<std::unique_ptr<testsupport::ProcesFill>> estacions;
};

TEST_P(DosTerminals, InvoicesOfOneSeriesAtOnceTakeConsecutiveNumbers)
{
    const int n = 12;
    testsupport::ProcesFill* a = ObreEstacio(QStringLiteral("FACTURES %1").arg(n));
    testsupport::ProcesFill* b = ObreEstacio(QStringLiteral("FACTURES %1").arg(n));
    ASSERT_EQ(Resposta(a), S("LLEST"));
    ASSERT_EQ(Resposta(b), S("LLEST"));
    a->Envia(S("GO"));
    b->Envia(S("GO"));
    const QString ra = Resposta(a), rb = Resposta(b);
    ASSERT_TRUE(ra.startsWith(S("FET"))) << ra.toStdString();
    ASSERT_TRUE(rb.startsWith(S("FET"))) << rb.toStdString();
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDFAC WHERE F_SERIE='A'")), 2 * n);
    EXPECT_EQ(N(S("SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE F_SERIE='A'")), 2 * n);
    EXPECT_EQ(N(S("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C3'")), 2 * n);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")), 3 * 2 * n);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='F'")), 2 * n);
    // Every invoice has its three lines, 1 to 3.
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDFAC WHERE (SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE=F_SERIE "
                  "AND L_NUM_DOC=F_NUM_FAC AND L_LINEA BETWEEN 1 AND 3) <> 3")),
              0);
    // What each workstation was told is what is stored: no number twice.
    QStringList tots = ra.section(u' ', 1).split(u',') + rb.section(u' ', 1).split(u',');
    tots.removeDuplicates();
    EXPECT_EQ(tots.size(), 2 * n);
}

// Five terminals, each a program of its own, post invoices of one series at once: under that
// contention every number a refused insert was tried on holds only its owner's rows, so each
// invoice stands once with its three lines, numbers 1 to 60 without gap or repeat.
TEST_P(DosTerminals, FiveTerminalsPostingInvoicesAtOnceNumberThemApart)
{
    constexpr int kTerminals = 5, n = 12, kTotal = kTerminals * n;
    QStringList tots = CorrenAlhora(kTerminals, QStringLiteral("FACTURES %1").arg(n));
    ASSERT_FALSE(HasFailure());
    // On a failure, the numbers that are not one invoice with its three lines.
    QStringList rares;
    {
        dal::Query q(Empresa(), S("SELECT L_NUM_DOC, COUNT(*), (SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C' AND "
                                  "F_SERIE='A' AND F_NUM_FAC=L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C3' GROUP BY L_NUM_DOC "
                                  "HAVING COUNT(*) <> 3 OR COUNT(DISTINCT L_LINEA) <> 3"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                rares << QStringLiteral("%1: %2 lines, %3 headers").arg(q.Value(0).toInt()).arg(q.Value(1).toInt())
                             .arg(q.Value(2).toInt());
    }
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDFAC WHERE F_SERIE='A'")), kTotal) << rares.join(S("; ")).toStdString();
    EXPECT_EQ(N(S("SELECT COUNT(DISTINCT F_NUM_FAC) FROM KDFAC WHERE F_SERIE='A'")), kTotal);
    EXPECT_EQ(N(S("SELECT MIN(F_NUM_FAC) FROM KDFAC WHERE F_SERIE='A'")), 1);
    EXPECT_EQ(N(S("SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE F_SERIE='A'")), kTotal);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")), 3 * kTotal) << rares.join(S("; ")).toStdString();
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDFAC WHERE (SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE=F_SERIE "
                  "AND L_NUM_DOC=F_NUM_FAC AND L_LINEA BETWEEN 1 AND 3) <> 3")),
              0);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='F'")), kTotal);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='F' AND V_NUM_DOC IN (SELECT V_NUM_DOC FROM KDTPV "
                  "WHERE V_ESTADO='F' GROUP BY V_NUM_DOC HAVING COUNT(*) > 1)")),
              0);
    // What each terminal was told is what is stored: no number twice.
    tots.removeDuplicates();
    EXPECT_EQ(tots.size(), kTotal);
}

// Five terminals post paid tickets at once: each takes its number from the ticket counter inside
// its transaction, so they queue on the counter's row; each ticket stands once with its three
// lines, numbers 1 to 60 without gap or repeat.
TEST_P(DosTerminals, FiveTerminalsPostingTicketsAtOnceNumberThemApart)
{
    constexpr int kTerminals = 5, n = 12, kTotal = kTerminals * n;
    QStringList tots = CorrenAlhora(kTerminals, QStringLiteral("TIQUETS %1").arg(n));
    ASSERT_FALSE(HasFailure());
    // On a failure, the numbers that are not one ticket with its three lines.
    QStringList rares;
    {
        dal::Query q(Empresa(), S("SELECT T_NUMERO, COUNT(*), COUNT(DISTINCT T_LINEA) FROM KDTIK GROUP BY T_NUMERO "
                                  "HAVING COUNT(*) <> 3 OR COUNT(DISTINCT T_LINEA) <> 3"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                rares << QStringLiteral("%1: %2 rows, %3 lines").arg(q.Value(0).toInt()).arg(q.Value(1).toInt())
                             .arg(q.Value(2).toInt());
    }
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTIK")), 3 * kTotal) << rares.join(S("; ")).toStdString();
    EXPECT_EQ(N(S("SELECT COUNT(DISTINCT T_NUMERO) FROM KDTIK")), kTotal);
    EXPECT_EQ(N(S("SELECT MIN(T_NUMERO) FROM KDTIK")), 1);
    EXPECT_EQ(N(S("SELECT MAX(T_NUMERO) FROM KDTIK")), kTotal);
    EXPECT_TRUE(rares.isEmpty()) << rares.join(S("; ")).toStdString();
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='C'")), kTotal);
    EXPECT_EQ(N(S("SELECT COUNT(DISTINCT V_NUM_CAP) FROM KDTPV")), N(S("SELECT COUNT(*) FROM KDTPV")));
    tots.removeDuplicates();
    EXPECT_EQ(tots.size(), kTotal);
}

// This workstation posts a paid ticket and keeps its transaction open; the other one, a process of
// its own, posts one too and waits on the ticket counter's row (seen running its update of KDINI
// on the server). Committed, the other takes the next number; rolled back, the number it left.
// Neither pauses nor tries another number, and no number is missing or twice.
TEST_P(DosTerminals, ATicketPostedWhileAnotherHoldsTheCounterWaitsForItsCommit)
{
    struct Cas {
        const char* nom;
        bool confirma;
        int numeroAltra;  // the other workstation's ticket number
        QList<int> numeros;  // the ticket numbers stored afterwards
        int files;           // and their rows (one line here, three there)
    } casos[] = {
        {"the first commits", true, 2, {1, 2}, 4},
        {"the first rolls back", false, 1, {1}, 3},
    };
    const QString espera = EsMySQL()
        ? S("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
            "COMMAND <> 'Sleep' AND INFO LIKE 'UPDATE KDINI%'")
        : S("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
            "CURRENT_CONNECTION AND MON$SQL_TEXT STARTING WITH 'UPDATE KDINI'");
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("DELETE FROM KDTIK");
        Executa("DELETE FROM KDTPV");
        Executa("UPDATE KDINI SET I_N_TICKET=0, I_N_CAP=0");
        testsupport::ProcesFill* altra = ObreEstacio(S("TIQUETS 1"));
        ASSERT_EQ(Resposta(altra), S("LLEST"));

        tVQTPC_B_DadesDocumentAparcat d;
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = S("A2");
        l.V_DESCRIP = S("VINO");
        l.V_TIPO_IVA = 1;
        l.V_CANTIDAD = Money::fromInteger(1);
        l.V_P_UNIT = Money::fromInteger(4);
        l.V_SECCION = 100;
        d.Linies << l;
        ASSERT_TRUE(Empresa().StartTransaction(tVQTPC_B::OpcionsTransaccio()));
        tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etCobrat, 0, tExplotacio{}, tAcumulats{}, S("A"), Money());
        EXPECT_EQ(d.Capcalera.V_NUM_DOC, 1);

        altra->Envia(S("GO"));
        dal::Connection vigia;
        vigia.Params() = Empresa().Params();
        ASSERT_TRUE(vigia.Open()) << vigia.LastError().message.toStdString();
        QDeadlineTimer limit(std::chrono::seconds(15));
        bool esperant = false;
        while (!esperant && !limit.hasExpired()) {
            {
                dal::Query q(vigia, espera);
                esperant = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
            }
            vigia.Commit();  // a new snapshot of the monitoring tables on Firebird
            if (!esperant)
                QThread::msleep(5);
        }
        EXPECT_TRUE(esperant) << "the other workstation never waited on the ticket counter";
        if (c.confirma) {
            ASSERT_TRUE(Empresa().Commit()) << Empresa().LastError().message.toStdString();
            tVQTPC_B::ConfirmatsComptadors();
        } else {
            Empresa().Rollback();
            tVQTPC_B::DescartaComptadors();
        }
        EXPECT_EQ(Resposta(altra), QStringLiteral("FET %1 0").arg(c.numeroAltra));
        QList<int> numeros;
        {
            dal::Query q(Empresa(), S("SELECT DISTINCT T_NUMERO FROM KDTIK ORDER BY T_NUMERO"));
            ASSERT_TRUE(q.Open());
            for (; !q.Eof(); q.Next())
                numeros << q.Value(0).toInt();
        }
        EXPECT_EQ(numeros, c.numeros);
        EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTIK")), c.files);
        EXPECT_EQ(N(S("SELECT I_N_TICKET FROM KDINI")), c.numeros.size());
        EXPECT_EQ(N(S("SELECT COUNT(DISTINCT V_NUM_CAP) FROM KDTPV")), c.numeros.size());
        altra->Envia(S("FI"));
    }
}

TEST_P(DosTerminals, SecondWorkstationSeesTheHolderAndATableBilledMeanwhile)
{
    // This workstation (user X) opens table 11's invoice and locks it.
    NouModel();
    m().pTaula = S("11");
    m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
    m().DadesEmpresa.SerieFactura = S("A");
    ASSERT_TRUE(Entra(0, S("A1"), S("2")));
    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 11, 2);
    bool continua = false;
    ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));
    testsupport::ProcesFill* a = ObreEstacio(S("APARCA"));
    ASSERT_EQ(Resposta(a), S("LLEST"));
    a->Envia(S("GO"));
    EXPECT_EQ(Resposta(a), S("REFUSAT 57106:X"));
    m().DesBloquejaPerDocumentAparcat();
    testsupport::ProcesFill* b = ObreEstacio(S("APARCA"));
    ASSERT_EQ(Resposta(b), S("LLEST"));
    b->Envia(S("GO"));
    EXPECT_EQ(Resposta(b), S("PRES"));

    // The other workstation bills the table while this one still shows it open: acting on it
    // here is refused with message 57127, and nothing is posted twice.
    testsupport::ProcesFill* c = ObreEstacio(S("FACTURA_TAULA"));
    ASSERT_EQ(Resposta(c), S("LLEST"));
    c->Envia(S("GO"));
    EXPECT_EQ(Resposta(c), S("FET"));
    fMissatges.clear();
    EXPECT_TRUE(m().EstatTaulaCanviatPerAltreTerminal(S("11")));
    EXPECT_EQ(fMissatges, QList<int>{57127});
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDFAC")), 1);
}

// The server ends this workstation's session while table 11 is open and locked here. Once the
// connection is open again (the lock taken again before anything else), the other workstation, a
// process of its own, is refused the table naming this user, and the line added here is stored.
TEST_P(DosTerminals, ALockHeldAcrossALostConnectionStillRefusesTheOtherWorkstation)
{
    NouModel();
    m().pTaula = S("11");
    m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
    m().DadesEmpresa.SerieFactura = S("A");
    ASSERT_TRUE(Entra(0, S("A1"), S("2")));
    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 11, 2);
    bool continua = false;
    ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));

    {
        empresaprova::AltraEstacio administrador(Empresa());
        ASSERT_NO_FATAL_FAILURE(administrador.AcabaSessioEmpresa());
    }
    EXPECT_FALSE(Empresa().ExecSQL(EsMySQL() ? S("SELECT 1") : S("SELECT 1 FROM RDB$DATABASE")));
    // Connected again as the program does after the person's Sí: the company opened anew, then
    // every lock this process lost taken again.
    context.TancaBDEmpresa();
    ASSERT_TRUE(context.ObraBDEmpresa(S("2026"), S("0001"))) << Empresa().LastError().message.toStdString();
    EXPECT_TRUE(tZ72BDLock::ReprenBloquejos().isEmpty());

    testsupport::ProcesFill* a = ObreEstacio(S("APARCA"));
    ASSERT_EQ(Resposta(a), S("LLEST"));
    a->Envia(S("GO"));
    EXPECT_EQ(Resposta(a), S("REFUSAT 57106:X"));

    ASSERT_TRUE(Entra(1, S("A2"), S("1")));
    m().PeuCalculaTotals();
    m().FerGravaDocument(etOcupat, 11, 2);
    EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP WHERE V.V_MESA=11")), 2);
    m().DesBloquejaPerDocumentAparcat();
}

EMPRESA_PROVA_SERVIDORS(DosTerminals);

// A server of the test's own that the test restarts, with the common database and the company on it.
class ReiniciServidor : public DosTerminals {};

// The server restarts while table 11 is open and locked here: every session on it goes, and with
// them the lock. This workstation's next step meets the closed connection, whatever it is (a line
// typed, the lock checked, a park); the person answers Sí to connecting again, which takes the
// table back before anything else; the other workstation, a process of its own, is then refused
// the table naming this user, and the step, done again, stores the lines. When the other
// workstation opened the table while its lock was free, added a line and parked it, the table
// taken back is found changed: it is let go, the window is told, nothing is written over the
// other workstation's line and the step is not done again.
TEST_P(ReiniciServidor, ATableOpenWhenTheServerRestartsIsTakenBackBeforeTheNextStep)
{
    if (!ServidorPropiDisponible()) {
        if (testsupport::UnderCI())
            FAIL() << "no database server binaries";
        GTEST_SKIP() << "no database server binaries";
    }
    ASSERT_NO_FATAL_FAILURE(PassaAServidorPropi());
    enum tPas { Linia, Comprova, Aparca };
    struct Cas {
        const char* nom;
        tPas pas;
        bool altraAfegeix;  // the other workstation adds a line while the lock is free
        QStringList linies;  // the table's stored lines afterwards
    };
    const Cas casos[] = {
        {"a line typed, then parked", Linia, false, {S("A1"), S("A2")}},
        {"the lock checked first, then parked", Comprova, false, {S("A1")}},
        {"parked at once", Aparca, false, {S("A1")}},
        {"the other workstation added a line meanwhile", Aparca, true, {S("A1"), S("A3")}},
    };
    const auto intenta = [](const std::function<bool()>& pas) {
        try {
            return pas();
        } catch (const std::exception&) {
            return false;
        }
    };
    const auto aparca = [&] {
        m().PeuCalculaTotals();
        m().FerGravaDocument(etOcupat, 11, 2);
        return true;
    };
    qint64 reinici = 0;
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        NouModel();
        QStringList perduts;
        m().OnBloqueigPerdut = [&](const QString& id) { perduts << id; };
        m().pTaula = S("11");
        m().DadesEmpresa.TipusOperacio = etdTPV_Factura;
        m().DadesEmpresa.SerieFactura = S("A");
        ASSERT_TRUE(Entra(0, S("A1"), S("2")));
        ASSERT_TRUE(aparca());
        bool continua = false;
        ASSERT_TRUE(m().BloquejaPerDocumentAparcat(continua));
        const QString id = m().Bloqueig->LockedID();

        QElapsedTimer rellotge;
        rellotge.start();
        ASSERT_TRUE(ReiniciaServidorPropi()) << ErrorServidorPropi().toStdString();
        reinici = rellotge.elapsed();
        if (cas.altraAfegeix) {
            testsupport::ProcesFill* a = ObreEstacio(S("AFEGEIX"));
            ASSERT_EQ(Resposta(a), S("LLEST"));
            a->Envia(S("GO"));
            ASSERT_EQ(Resposta(a), S("FET"));
        }

        bool entrada = false;
        switch (cas.pas) {
        case Linia:
            entrada = intenta([&] { return Entra(1, S("A2"), S("1")); });
            ASSERT_FALSE(entrada && intenta(aparca));
            break;
        case Comprova:
            // Not known to be gone: it is taken again on connecting again.
            EXPECT_TRUE(m().Bloqueig->HiHaAlgunBloqueig());
            ASSERT_FALSE(intenta(aparca));
            break;
        case Aparca:
            ASSERT_FALSE(intenta(aparca));
            break;
        }
        ASSERT_TRUE(ConnexioSessioTancada());
        HooksSessio() = tZ72HooksSessio();
        QStringList preguntes;
        HooksSessio().PreguntaReconnecta = [&](const QString& text) {
            preguntes << text;
            return true;
        };
        QString motiu;
        bool repetible = false;
        EXPECT_TRUE(OfereixReconnexioConnexioTancada(&motiu, &repetible)) << motiu.toStdString();
        HooksSessio() = tZ72HooksSessio();
        EXPECT_EQ(preguntes.size(), 1);
        EXPECT_EQ(repetible, !cas.altraAfegeix);
        EXPECT_EQ(m().Bloqueig->HiHaAlgunBloqueig(), !cas.altraAfegeix);
        EXPECT_EQ(perduts, cas.altraAfegeix ? QStringList{id} : QStringList());

        testsupport::ProcesFill* b = ObreEstacio(S("APARCA"));
        ASSERT_EQ(Resposta(b), S("LLEST"));
        b->Envia(S("GO"));
        EXPECT_EQ(Resposta(b), cas.altraAfegeix ? S("PRES") : S("REFUSAT 57106:X"));
        if (!cas.altraAfegeix) {
            if (cas.pas == Linia && !entrada) {
                ASSERT_TRUE(Entra(1, S("A2"), S("1")));
            }
            ASSERT_TRUE(intenta(aparca));
        }
        QStringList linies;
        {
            dal::Query q(Empresa(), S("SELECT L.V_CODIGO FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP WHERE "
                                      "V.V_MESA=11 ORDER BY L.V_LINEA"));
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            for (; !q.Eof(); q.Next())
                linies << q.Value(0).toString().trimmed();
        }
        EXPECT_EQ(linies, cas.linies);
        EXPECT_EQ(N(S("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=11")), 1);
        m().DesBloquejaPerDocumentAparcat();
        estacions.clear();
    }
    std::cout << "server of the test's own: first start " << fArrencadaServidorPropi << " ms, with the company on it "
              << fPreparacioServidorPropi << " ms, restart " << reinici << " ms\n";
}

EMPRESA_PROVA_SERVIDORS(ReiniciServidor);

}  // namespace
