// The print queue on a company of every engine: jobs print in order on one worker with their own database
// context, a job queued later starts a new worker, waiting jobs are cancelled, the printing one is only
// flagged, the print dialog can refuse a job, and a job may print in the main thread. A queue that
// goes, or a program that quits, while the worker waits for the main thread ends at once.
#include "../printing/ServeiImpressoresProva.h"
#include "EmpresaProva.h"
#include "Llistats.Dialegs.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.RegistreEsdeveniments.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

using empresaprova::EmpresaProva;

// Ends the test program when what it guards has not finished in time: a deadlock fails the run
// instead of holding it.
class Vigilant {
public:
    explicit Vigilant(const char* parQue, int parSegons = 60)
        : fFil([this, parQue, parSegons] {
              std::unique_lock l(fM);
              if (!fC.wait_for(l, std::chrono::seconds(parSegons), [this] { return fFet; })) {
                  std::cerr << "deadlock: " << parQue << " did not end" << std::endl;
                  std::abort();
              }
          }) {}
    ~Vigilant() {
        {
            std::lock_guard l(fM);
            fFet = true;
        }
        fC.notify_all();
        fFil.join();
    }

private:
    std::mutex fM;
    std::condition_variable fC;
    bool fFet = false;
    std::thread fFil;
};

// Waits, letting no event through, until the queue's worker waits for the main thread.
bool EsperaQueElFilEspera(tZ72CuaImpressio& cua) {
    const QDeadlineTimer limit(60000);
    while (!cua.EsperaFilPrincipal()) {
        if (limit.hasExpired()) return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

class CuaImpressioEmpresa : public EmpresaProva {
protected:
    QTemporaryDir dir;
    ServeiImpressoresProva servei;
    std::unique_ptr<tZ72Printer> impressora;

    void SetUp() override {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int n = 1; n <= 3; ++n)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                                   "VALUES ('C','A',:N,:D,10,:NOM,2)"),
                    {{"N", n}, {"D", QDate(2026, 1, n)}, {"NOM", QStringLiteral("Cliente %1").arg(n)}});
        ImpressoraProva laser;
        laser.nom = QStringLiteral("Oficina");
        laser.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}};
        servei.impressores = {laser};
        servei.fitxerTreballs = dir.filePath(QStringLiteral("treball-%1.pdf"));
        impressora = std::make_unique<tZ72Printer>(&servei);
    }

    // A document of one report listing the invoices, named by its description.
    tLLDocument* Document(const QString& nom) {
        auto* doc = new tLLDocument;
        doc->ThreadZ72Ptr = &context;
        doc->Opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), nom);
        auto* inf = doc->Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT F_NUM_FAC, F_NOM_CLPR FROM KDFAC ORDER BY F_NUM_FAC");
        inf->Papel.Tipo = tLLTP_DINA4;
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 1;
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QStringLiteral("'%1 ' + F_NOM_CLPR").arg(nom);
        f->WidthCm = 10;
        return doc;
    }

    // Lets the worker through the main thread until the queue is empty and its worker gone.
    [[nodiscard]] bool Espera(tZ72CuaImpressio& cua) {
        QElapsedTimer t;
        t.start();
        while ((cua.Count() > 0 || cua.TeFil()) && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return cua.Count() == 0 && !cua.TeFil();
    }

    QString Text(int treball) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("treball-%1.pdf").arg(treball)), QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), QStringLiteral("fi")).simplified();
    }
};

TEST_P(CuaImpressioEmpresa, JobsPrintInOrderOnOneWorkerAndALaterJobStartsAnother) {
    tZ72CuaImpressio cua;
    cua.Imprimeix(Document(QStringLiteral("Uno")), *impressora);
    cua.Imprimeix(Document(QStringLiteral("Dos")), *impressora);
    EXPECT_TRUE(cua.TeFil());
    const tZ72CuaImpressioInfos infos = cua.DonaLlistaAmbInfos();
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos[0].NomLlista, QStringLiteral("Uno"));
    EXPECT_NE(infos[0].ID, infos[1].ID);
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(Text(1), QStringLiteral("Uno Cliente 1 Uno Cliente 2 Uno Cliente 3"));
    EXPECT_EQ(Text(2), QStringLiteral("Dos Cliente 1 Dos Cliente 2 Dos Cliente 3"));
    // The user's own connection was never used by the jobs: still open and free.
    EXPECT_TRUE(Empresa().Connected());
    cua.Imprimeix(Document(QStringLiteral("Tres")), *impressora);
    EXPECT_TRUE(cua.TeFil());
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(Text(3), QStringLiteral("Tres Cliente 1 Tres Cliente 2 Tres Cliente 3"));
}

TEST_P(CuaImpressioEmpresa, CancellingRemovesWaitingJobsAndFlagsThePrintingOne) {
    tZ72CuaImpressio cua;
    // The worker cannot start a job while this thread does not let it: the three stay queued.
    cua.Imprimeix(Document(QStringLiteral("Uno")), *impressora);
    cua.Imprimeix(Document(QStringLiteral("Dos")), *impressora);
    cua.Imprimeix(Document(QStringLiteral("Tres")), *impressora);
    const tZ72CuaImpressioInfos infos = cua.DonaLlistaAmbInfos();
    ASSERT_EQ(infos.size(), 3);
    cua.Anula({infos[1].ID, QStringLiteral("nada")});
    EXPECT_EQ(cua.Count(), 2);
    cua.Anula({infos[0].ID});  // the one printing (or about to): only flagged
    EXPECT_EQ(cua.Count(), 2);
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(servei.titols.size(), 2);  // "Dos" never reached the printer
    EXPECT_TRUE(servei.titols.last().endsWith(QStringLiteral(" - Tres")));
}

TEST_P(CuaImpressioEmpresa, ThePrintDialogSetsTheRangeOrRefusesTheJob) {
    tZ72CuaImpressio cua;
    struct Restaura {
        ~Restaura() { OnExecutaPrintDialogCua = nullptr; }
    } restaura;
    QList<std::pair<int, int>> obert;
    OnExecutaPrintDialogCua = [&](TZ72PrintDialog& d) {
        obert.append({d.FromPage, d.ToPage});
        d.PrintRange = TZ72PrintDialog::prPageNums;
        d.FromPage = 2;
        d.ToPage = 5;
        return false;
    };
    tLLDocument* doc = Document(QStringLiteral("Uno"));
    doc->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirConPrintDialog}"), QStringLiteral("S"));
    doc->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), QStringLiteral("4"));
    cua.Imprimeix(doc, *impressora);  // refused: freed, nothing queued
    EXPECT_EQ(cua.Count(), 0);
    EXPECT_FALSE(cua.TeFil());
    ASSERT_EQ(obert.size(), 1);
    EXPECT_EQ(obert[0], std::make_pair(0, 4));  // no dash: the start from the empty text

    // Accepted with pages 1 to 1: only the first page prints.
    OnExecutaPrintDialogCua = [&](TZ72PrintDialog& d) {
        d.PrintRange = TZ72PrintDialog::prPageNums;
        d.FromPage = 1;
        d.ToPage = 1;
        return true;
    };
    doc = Document(QStringLiteral("Dos"));
    doc->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirConPrintDialog}"), QStringLiteral("S"));
    cua.Imprimeix(doc, *impressora);
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(Text(1), QStringLiteral("Dos Cliente 1 Dos Cliente 2 Dos Cliente 3"));
}

TEST_P(CuaImpressioEmpresa, AJobMayPrintInTheMainThread) {
    tZ72CuaImpressio cua;
    for (const char* valor : {"S", "X"}) {
        tLLDocument* doc = Document(QString::fromLatin1(valor));
        doc->Opcions.fPosaValorOpcio(QStringLiteral("{No_Threaded}"), QString::fromLatin1(valor));
        cua.Imprimeix(doc, *impressora);  // prints before it returns
        EXPECT_FALSE(cua.TeFil());
        EXPECT_EQ(cua.Count(), 0);
    }
    EXPECT_EQ(Text(1), QStringLiteral("S Cliente 1 S Cliente 2 S Cliente 3"));
    EXPECT_EQ(Text(2), QStringLiteral("X Cliente 1 X Cliente 2 X Cliente 3"));
    EXPECT_TRUE(Empresa().Connected());  // "S" used the main context and left it open
}

TEST_P(CuaImpressioEmpresa, AQueueGoneWhileAJobWaitsFreesEverything) {
    auto cua = std::make_unique<tZ72CuaImpressio>();
    cua->Imprimeix(Document(QStringLiteral("Uno")), *impressora);
    cua->Imprimeix(Document(QStringLiteral("Dos")), *impressora);
    cua.reset();  // the worker is told to stop and awaited; the waiting job is freed unprinted
    QCoreApplication::processEvents();
    EXPECT_LE(servei.titols.size(), 1);
}

TEST_P(CuaImpressioEmpresa, AQueueGoneWhileItsWorkerWaitsForTheMainThreadEndsAtOnce) {
    auto cua = std::make_unique<tZ72CuaImpressio>();
    cua->Imprimeix(Document(QStringLiteral("Uno")), *impressora);
    cua->Imprimeix(Document(QStringLiteral("Dos")), *impressora);
    // The worker opened the company and asks the main thread to start the job, which never lets it.
    ASSERT_TRUE(EsperaQueElFilEspera(*cua));
    {
        Vigilant v("the queue's destruction");
        cua.reset();
    }
    QCoreApplication::processEvents();  // the cancelled call, had it stayed posted, would run here
    EXPECT_TRUE(servei.titols.isEmpty());
    // A new queue prints as before.
    tZ72CuaImpressio altra;
    altra.Imprimeix(Document(QStringLiteral("Tres")), *impressora);
    ASSERT_TRUE(Espera(altra));
    EXPECT_EQ(servei.titols.size(), 1);
}

TEST_P(CuaImpressioEmpresa, AJobThatCannotPrintIsToldAndJobNumbersAreNeverReused) {
    tZ72CuaImpressio cua;
    tLLDocument* doc = Document(QStringLiteral("Sin empresa"));
    tZ72DadesDeThread altre(context.Identitat());
    altre.CopiaIdentitat(context);
    altre.SetNumEmpresa(QStringLiteral("987"));  // no such company
    doc->ThreadZ72Ptr = &altre;
    cua.Imprimeix(doc, *impressora);
    cua.Imprimeix(Document(QStringLiteral("Bueno")), *impressora);
    // The first job may already have failed and left the list (its worker does not wait for the
    // listing); whatever is still listed keeps the number it was given.
    QStringList ids;
    for (const auto& info : cua.DonaLlistaAmbInfos())
        ids << info.ID;
    EXPECT_TRUE(ids == QStringList({QStringLiteral("1"), QStringLiteral("2")}) || ids == QStringList({QStringLiteral("2")}) ||
                ids.isEmpty())
        << ids.join(u',').toStdString();
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(servei.titols.size(), 1);  // only the good one reached the printer
    QFile log(FitxerRegistreEsdeveniments());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("No se ha podido imprimir \"Sin empresa\": no se ha podido abrir la empresa 0987")))
        << text.right(300).toStdString();
    cua.Imprimeix(Document(QStringLiteral("Otro")), *impressora);
    EXPECT_EQ(cua.DonaLlistaAmbInfos().value(0).ID, QStringLiteral("3"));
    ASSERT_TRUE(Espera(cua));
}

EMPRESA_PROVA_MOTORS(CuaImpressioEmpresa);

// The program quits (its application object, owner of the queue, goes) while the worker waits for
// the main thread: the program ends, in its own process so that a hang fails here.
TEST(CuaImpressioSortida, TheProgramQuitsWhileAJobWaitsForTheMainThread) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVA_CUA_IMPRESSIO_PEER), {});
    ASSERT_TRUE(p.waitForStarted(30000)) << p.errorString().toStdString();
    const bool acabat = p.waitForFinished(60000);
    if (!acabat) {
        p.kill();
        p.waitForFinished();
    }
    const QString sortida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(acabat) << "the program hung at exit";
    EXPECT_TRUE(sortida.contains(QStringLiteral("CUA:ESPERA"))) << sortida.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
