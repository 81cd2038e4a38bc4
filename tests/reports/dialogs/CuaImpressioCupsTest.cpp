// The print queue sending its jobs to the test servers' print scheduler: two jobs on one worker reach the
// printer in order, a waiting job and the printing one are cancelled, the queue goes while a job with
// pictures and charts prints, and a job whose printer refuses jobs or is gone is told and logged, never lost
// in silence.
#include "../printing/PlanificadorCups.h"
#include "EmpresaProva.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Defs.RegistreEsdeveniments.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cups/ppd.h>

namespace {

using empresaprova::EmpresaProva;

const QString kCola = QStringLiteral("QuorvaCola");

class CuaImpressioCups : public EmpresaProva {
protected:
    PlanificadorCups cups;
    std::unique_ptr<tZ72Printer> impressora;

    void SetUp() override {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OBRE_PLANIFICADOR_CUPS(cups);
        for (int n = 1; n <= 3; ++n)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                                   "VALUES ('C','A',:N,:D,10,:NOM,2)"),
                    {{"N", n}, {"D", QDate(2026, 1, n)}, {"NOM", QStringLiteral("Cliente %1").arg(n)}});
        impressora = std::make_unique<tZ72Printer>();
        impressora->ActivaImpressora(kCola);
        ASSERT_EQ(impressora->NomImpressora(), kCola);
        cups.Buida(kCola);
    }

    // A document of one report, a page per invoice, named by its description; with graphics, each page also
    // has a picture and a bar chart of the invoice's amount read from the company.
    tLLDocument* Document(const QString& nom, bool grafics = false) {
        auto* doc = new tLLDocument;
        doc->ThreadZ72Ptr = &context;
        doc->Opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), nom);
        auto* inf = doc->Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT F_NUM_FAC, F_NOM_CLPR FROM KDFAC ORDER BY F_NUM_FAC");
        inf->Papel.Tipo = tLLTP_DINA4;
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 1;
        det->SaltarPagDespuesImprimir = true;
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QStringLiteral("'%1 ' + F_NOM_CLPR").arg(nom);
        f->WidthCm = 10;
        if (grafics) {
            det->HeightCm = 12;
            QImage foto(200, 100, QImage::Format_RGB32);
            foto.fill(Qt::darkGreen);
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            foto.save(&b, "PNG");
            auto* img = det->Crea<tLLImagen>();
            img->ImagenBinario = b.data();
            img->TopCm = 1;
            img->WidthCm = 4;
            img->HeightCm = 2;
            auto* g = det->Crea<tLLGrafico>();
            g->SQL = QStringLiteral("SELECT F_NOM_CLPR, F_B_IMPO1 FROM KDFAC WHERE F_NUM_FAC = [F_NUM_FAC]");
            g->TipoGrafico = tLLtg_Histograma;
            g->TopCm = 4;
            g->WidthCm = 8;
            g->HeightCm = 6;
        }
        return doc;
    }

    [[nodiscard]] bool Espera(tZ72CuaImpressio& cua) {
        QElapsedTimer t;
        t.start();
        while ((cua.Count() > 0 || cua.TeFil()) && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return cua.Count() == 0 && !cua.TeFil() && cups.Espera(kCola);
    }

    // The titles of the printer's jobs that the scheduler finished after the given job number, in order.
    QStringList TreballsAcabats(int desDe) {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kCola.toUtf8().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
        QList<std::pair<int, QString>> l;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id > desDe) l.append({jobs[i].id, QString::fromUtf8(jobs[i].title)});
        cupsFreeJobs(std::max(n, 0), jobs);
        std::sort(l.begin(), l.end());
        QStringList r;
        for (const auto& j : l) r.append(j.second.section(QStringLiteral(" - "), -1));
        return r;
    }
    int DarrerTreball() {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kCola.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        int m = 0;
        for (int i = 0; i < n; ++i) m = std::max(m, jobs[i].id);
        cupsFreeJobs(std::max(n, 0), jobs);
        return m;
    }
    QString Registre() {
        QFile log(FitxerRegistreEsdeveniments());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

TEST_P(CuaImpressioCups, TwoJobsOnOneWorkerReachThePrinterInOrder) {
    const int abans = DarrerTreball();
    tZ72CuaImpressio cua;
    cua.Imprimeix(Document(QStringLiteral("Uno")), *impressora);
    cua.Imprimeix(Document(QStringLiteral("Dos"), true), *impressora);
    EXPECT_TRUE(cua.TeFil());
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(TreballsAcabats(abans), (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
    // The printer's file holds the last job: a page per invoice, each with its picture and its chart, whose
    // label is the customer's name up to its first blank.
    const QString prn = cups.Fitxer(kCola, "prn");
    const QString text = PlanificadorCups::Eina(QStringLiteral("pdftotext"), {prn, QStringLiteral("-")}).simplified();
    for (const char* t : {"Dos Cliente 1", "Dos Cliente 2", "Dos Cliente 3"}) EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << text.toStdString();
    EXPECT_GE(text.count(QStringLiteral("Cliente")), 6) << text.toStdString();
    const QStringList imatges = PlanificadorCups::Eina(QStringLiteral("pdfimages"), {QStringLiteral("-list"), prn}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(imatges.size() - 2, 3);  // after the two heading lines, one picture a page
}

TEST_P(CuaImpressioCups, AWaitingJobAndThePrintingOneAreCancelled) {
    const int abans = DarrerTreball();
    tZ72CuaImpressio cua;
    cua.Imprimeix(Document(QStringLiteral("Uno")), *impressora);
    cua.Imprimeix(Document(QStringLiteral("Dos")), *impressora);
    const tZ72CuaImpressioInfos infos = cua.DonaLlistaAmbInfos();
    ASSERT_EQ(infos.size(), 2);
    cua.Anula({infos[1].ID});  // waiting: gone at once
    EXPECT_EQ(cua.Count(), 1);
    // "Uno" is cancelled while it prints: when its report has opened its data, in the printing thread.
    struct Restaura {
        ~Restaura() { OnDadesInformeObertes = nullptr; }
    } restaura;
    std::atomic<int> oberts = 0;
    OnDadesInformeObertes = [&](tLLAvaluador&, tZ72DadesDeThread*) {
        if (oberts++ == 0) cua.Anula({infos[0].ID});
    };
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(oberts, 1);  // "Dos" never began
    // The report stopped at its next page; the sheet already printed goes out, as a cancelled job's do.
    EXPECT_EQ(TreballsAcabats(abans), QStringList{QStringLiteral("Uno")});
    const QString prn = cups.Fitxer(kCola, "prn");
    EXPECT_TRUE(PlanificadorCups::Eina(QStringLiteral("pdfinfo"), {prn}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_EQ(PlanificadorCups::Eina(QStringLiteral("pdftotext"), {prn, QStringLiteral("-")}).simplified(), QStringLiteral("Uno Cliente 1"));
}

TEST_P(CuaImpressioCups, TheQueueGoneWhileAJobPrintsNeitherHangsNorPrintsTheWaitingOne) {
    const int abans = DarrerTreball();
    auto cua = std::make_unique<tZ72CuaImpressio>();
    struct Restaura {
        ~Restaura() { OnDadesInformeObertes = nullptr; }
    } restaura;
    std::atomic<bool> imprimeix = false;
    OnDadesInformeObertes = [&](tLLAvaluador&, tZ72DadesDeThread*) { imprimeix = true; };
    cua->Imprimeix(Document(QStringLiteral("Uno"), true), *impressora);
    cua->Imprimeix(Document(QStringLiteral("Dos"), true), *impressora);
    QElapsedTimer t;
    t.start();
    while (!imprimeix && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(imprimeix);
    cua.reset();  // the printing job is told to stop, the worker awaited while its calls are served
    EXPECT_LT(t.elapsed(), 30000);
    ASSERT_TRUE(cups.Espera(kCola) || DarrerTreball() == abans);
    const QStringList acabats = TreballsAcabats(abans);
    EXPECT_FALSE(acabats.contains(QStringLiteral("Dos")));
    EXPECT_LE(acabats.size(), 1);
}

TEST_P(CuaImpressioCups, AJobWhosePrinterRefusesJobsOrIsGoneIsTold) {
    const int abans = DarrerTreball();
    const QString servidor = cups.servidor;
    auto lp = [&](const QString& programa, QStringList args) {
        QProcess p;
        p.start(programa, QStringList{QStringLiteral("-h"), servidor} + args);
        p.waitForFinished(20000);
        return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
    };
    // The printer's description, to put it back as it was.
    QTemporaryDir dir;
    const QString ppd = dir.filePath(QStringLiteral("cola.ppd"));
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const char* f = cupsGetPPD2(CUPS_HTTP_DEFAULT, kCola.toUtf8().constData());
#pragma GCC diagnostic pop
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(f), ppd));
        QFile::remove(QString::fromUtf8(f));
    }
    struct Torna {
        std::function<void()> f;
        ~Torna() { f(); }
    } torna{[&] {
        lp(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kCola, QStringLiteral("-E"), QStringLiteral("-v"),
                                       QStringLiteral("file://") + cups.Fitxer(kCola, "prn"), QStringLiteral("-P"), ppd});
        lp(QStringLiteral("cupsaccept"), {kCola});
    }};
    const struct {
        const char* nom;
        const char* programa;
        QStringList args;
    } casos[] = {
        {"Rechazada", "cupsreject", {kCola}},
        {"Retirada", "lpadmin", {QStringLiteral("-x"), kCola}},
    };
    for (const auto& c : casos) {
        tZ72CuaImpressio cua;
        cua.Imprimeix(Document(QString::fromUtf8(c.nom)), *impressora);
        // Meanwhile the printer stops taking jobs; the worker cannot begin while this thread does not let it.
        ASSERT_EQ(lp(QString::fromUtf8(c.programa), c.args), QString()) << c.nom;
        cua.Imprimeix(Document(QStringLiteral("Bueno")), *impressora);  // the same printer: refused too
        QElapsedTimer t;
        t.start();
        while ((cua.Count() > 0 || cua.TeFil()) && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(cua.Count(), 0) << c.nom;
        EXPECT_TRUE(Registre().contains(QStringLiteral("No se ha podido imprimir \"%1\"").arg(QString::fromUtf8(c.nom))))
            << c.nom << Registre().right(400).toStdString();
        torna.f();
    }
    // Back as it was: a job prints again, and nothing else ever reached the printer.
    tZ72CuaImpressio cua;
    cua.Imprimeix(Document(QStringLiteral("Otra vez")), *impressora);
    ASSERT_TRUE(Espera(cua));
    EXPECT_EQ(TreballsAcabats(abans), QStringList{QStringLiteral("Otra vez")});
}

EMPRESA_PROVA_MOTORS(CuaImpressioCups);

}  // namespace
