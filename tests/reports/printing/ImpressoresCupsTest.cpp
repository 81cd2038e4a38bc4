// The printer object on the system's printers, as a real print scheduler gives them: the scheduler of the
// test servers, whose printers write their jobs to files. Trays by position, paper formats and sizes, colour
// and the tolerant name match are checked on what the scheduler says and on the job each setting prints.
#include "PlanificadorCups.h"
#include "Z72.Defs.Impressores.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

namespace {

const QString kColor = QStringLiteral("QuorvaColor"), kMono = QStringLiteral("QuorvaMono");

class ImpressoresCups : public ::testing::Test {
protected:
    PlanificadorCups cups;
    void SetUp() override { OBRE_PLANIFICADOR_CUPS(cups); }

    // One sheet with a line of text on the printer's current settings; the options it reached the
    // printer with, and pdfinfo's report of the printed file.
    std::pair<QString, QString> Imprimeix(tZ72Printer& p, int fulles = 1) {
        const QString nom = p.NomImpressora();
        cups.Buida(nom);
        p.Title = QStringLiteral("quorva - prueba");
        if (!p.BeginDoc()) return {};
        for (int i = 0; i < fulles; ++i) {
            if (i > 0) p.NovaFulla();
            p.Canvas()->drawText(QPointF(400, 400), QStringLiteral("Hoja %1").arg(i + 1));
        }
        p.EndDoc();
        if (!cups.Espera(nom)) return {};
        return {cups.Opcions(nom), PlanificadorCups::Eina(QStringLiteral("pdfinfo"), {cups.Fitxer(nom, "prn")})};
    }
};

TEST_F(ImpressoresCups, TheSchedulersPrintersAreFoundByATolerantName) {
    tZ72Printer p;
    const QStringList l = p.Printers();
    ASSERT_TRUE(l.contains(kColor) && l.contains(kMono)) << l.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(p.NomImpressora(), kColor);  // the scheduler's default
    const struct {
        const char* nom;
        const char* trobada;  // "" none
    } casos[] = {
        {"QuorvaMono", "QuorvaMono"},
        {"QuorvaColo", "QuorvaColor"},               // the beginning of a name
        {"QuorvaMono (copia 1)", "QuorvaMono"},      // a name that begins with a printer's name
        {"QuorvaMonocromo", "QuorvaMono"},
        {"QuorvaMx", ""},                            // too few leading characters in common
        {"quorvamono", ""},                          // case counts
    };
    for (const auto& c : casos) {
        const int i = p.BuscaPrinterIndexImpressora(QString::fromUtf8(c.nom));
        EXPECT_EQ(i >= 0 ? l.at(i) : QString(), QString::fromUtf8(c.trobada)) << c.nom;
    }
    p.ActivaImpressora(QStringLiteral("QuorvaMono (copia 1)"));
    EXPECT_EQ(p.NomImpressora(), kMono);
    p.ActivaImpressora(QStringLiteral("Ninguna"));
    EXPECT_EQ(p.NomImpressora(), kColor);
}

TEST_F(ImpressoresCups, TraysArePickedByPositionAndReachTheJob) {
    tZ72Printer p;
    p.ActivaImpressora(kColor);
    const QList<std::pair<QString, int>> safates{{QStringLiteral("Upper"), 256}, {QStringLiteral("Lower"), 257}};
    EXPECT_EQ(p.GetPaperBins(), safates);
    EXPECT_EQ(p.GetPaperBinNumeroPosicio(), 1);  // the printer's default tray
    const struct {
        const char* impressora;
        int posicio;
        int posicioDespres;
        const char* opcio;  // in the job's options; "" none asked
    } casos[] = {
        {"QuorvaColor", 2, 2, "InputSlot=Lower"},
        {"QuorvaColor", 1, 1, "InputSlot=Upper"},
        {"QuorvaColor", 3, -1, ""},  // no such tray: none is asked, the printer uses its own
        {"QuorvaMono", 1, 1, "InputSlot=Main"},
    };
    for (const auto& c : casos) {
        p.ActivaImpressora(QString::fromUtf8(c.impressora));
        p.SelectPaperBin(c.posicio);
        EXPECT_EQ(p.GetPaperBinNumeroPosicio(), c.posicioDespres) << c.impressora << c.posicio;
        const auto [opcions, info] = Imprimeix(p);
        ASSERT_FALSE(info.isEmpty()) << c.impressora << c.posicio;
        const QStringList o = opcions.split(QLatin1Char(' '));
        if (*c.opcio != 0)
            EXPECT_TRUE(o.contains(QString::fromUtf8(c.opcio))) << opcions.toStdString();
        else
            EXPECT_TRUE(o.filter(QStringLiteral("InputSlot=")).isEmpty()) << opcions.toStdString();
    }
    p.ActivaImpressora(kMono);
    EXPECT_EQ(p.GetPaperBins(), (QList<std::pair<QString, int>>{{QStringLiteral("Main"), 256}}));
}

TEST_F(ImpressoresCups, PaperFormatsAndSizesArePrinted) {
    tZ72Printer p;
    p.ActivaImpressora(kColor);
    QList<int> numeros;
    for (const auto& f : p.GetPaperFormats()) numeros.append(f.second);
    for (int n : {9, 11, 1}) EXPECT_TRUE(numeros.contains(n)) << n;
    EXPECT_FALSE(p.GetPaperFormatTxt(11).isEmpty());
    EXPECT_EQ(p.GetPaperID(), 9);  // the printer's default paper
    const struct {
        const char* cas;
        int paper;  // 0: by size
        double alt, ample;
        bool apaisat;
        int paperDespres;
        const char* mida;  // pdfinfo's page size, points
    } casos[] = {
        {"A4", 9, 0, 0, false, 9, "595 x 842"},
        {"A5", 11, 0, 0, false, 11, "420 x 595"},
        {"Letter", 1, 0, 0, false, 1, "612 x 792"},
        {"A5 by its size", 0, 2100, 1480, false, 11, "420 x 595"},
        // No paper of that size: a form of that size is made, and the job takes it as its page size.
        {"10 x 15 cm", 0, 1500, 1000, false, 513, "283 x 425 pts"},
    };
    for (const auto& c : casos) {
        p.SetApaisada(false);
        if (c.paper != 0)
            p.SelectPaperFormat(c.paper);
        else
            p.BuscaPaperFormat(0, c.alt, c.ample, c.apaisat);
        EXPECT_EQ(p.ModeDispositiu()->dmPaperSize, c.paperDespres) << c.cas;
        const auto [opcions, info] = Imprimeix(p, 2);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << c.cas << info.toStdString();
        EXPECT_TRUE(info.contains(QString::fromUtf8(c.mida))) << c.cas << info.toStdString();
    }
    EXPECT_EQ(p.GetPaperFormatTxt(513), QStringLiteral("Zelvo 100 x 150 mm"));
    p.BuscaPaperFormat(0, 1500, 1000, false);  // asked again: the form is found, no other is made
    EXPECT_EQ(p.ModeDispositiu()->dmPaperSize, 513);
    EXPECT_EQ(p.Servei().Formularis(kColor), QStringList{QStringLiteral("Zelvo 100 x 150 mm")});
}

TEST_F(ImpressoresCups, ColourFollowsThePrinterAndTheSetting) {
    tZ72Printer p;
    p.ActivaImpressora(kColor);
    EXPECT_TRUE(p.SoportaColor());
    EXPECT_TRUE(p.EstaColorActivat());
    const struct {
        const char* impressora;
        bool activa;
        bool color;
        const char* opcio;
    } casos[] = {
        {"QuorvaColor", true, true, "print-color-mode=color"},
        {"QuorvaColor", false, false, "print-color-mode=monochrome"},
        {"QuorvaMono", true, false, "print-color-mode=monochrome"},  // a monochrome device never prints in colour
    };
    for (const auto& c : casos) {
        p.ActivaImpressora(QString::fromUtf8(c.impressora));
        p.ActivaColor(c.activa);
        EXPECT_EQ(p.EstaColorActivat(), c.color) << c.impressora << c.activa;
        EXPECT_EQ(p.SoportaColor(), p.NomImpressora() == kColor);
        const auto [opcions, info] = Imprimeix(p);
        ASSERT_FALSE(info.isEmpty());
        EXPECT_TRUE(opcions.split(QLatin1Char(' ')).contains(QString::fromUtf8(c.opcio))) << c.impressora << " " << opcions.toStdString();
    }
}

TEST_F(ImpressoresCups, TheJobIsAPdfWithItsCopiesAndAPrinterThatIsGoneRefusesIt) {
    tZ72Printer p;
    p.ActivaImpressora(kMono);
    p.SetCopies(3);
    const auto [opcions, info] = Imprimeix(p, 2);
    EXPECT_TRUE(opcions.startsWith(QStringLiteral("copies=3 "))) << opcions.toStdString();
    EXPECT_TRUE(PlanificadorCups::Eina(QStringLiteral("file"), {QStringLiteral("-b"), cups.Fitxer(kMono, "prn")}).startsWith(QStringLiteral("PDF document")));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();  // the printer makes the copies
    // A printer object left on a printer the scheduler no longer has: no job starts.
    tZ72Printer q;
    q.ActivaImpressora(kMono);
    q.ModeDispositiu();
    struct Retirada : tZ72ServeiImpressores {
        tZ72ServeiImpressores& s = ServeiImpressoresSistema();
        QStringList Impressores() const override { return s.Impressores() << QStringLiteral("QuorvaRetirada"); }
        int ImpressoraPerDefecte() const override { return int(Impressores().size()) - 1; }
        bool EsColor(const QString& i) const override { return s.EsColor(i); }
        QStringList NomsSafates(const QString& i) const override { return s.NomsSafates(i); }
        QList<int> NumerosSafates(const QString& i) const override { return s.NumerosSafates(i); }
        QList<tZ72PaperImpressora> Papers(const QString& i) const override { return s.Papers(i); }
        QStringList Formularis(const QString& i) const override { return s.Formularis(i); }
        bool AfegeixFormulari(const QString& i, const QString& n, int a, int l) override { return s.AfegeixFormulari(i, n, a, l); }
        std::optional<tZ72ModeDispositiu> ModePerDefecte(const QString& i) const override {
            return i == QStringLiteral("QuorvaRetirada") ? s.ModePerDefecte(QStringLiteral("QuorvaMono")) : s.ModePerDefecte(i);
        }
        std::unique_ptr<QPagedPaintDevice> IniciaTreball(const QString& i, const tZ72ModeDispositiu& m, const QString& t) override {
            return s.IniciaTreball(i, m, t);
        }
        void AvortaTreball(QPagedPaintDevice& t) override { s.AvortaTreball(t); }
    } retirada;
    tZ72Printer r(&retirada);
    EXPECT_EQ(r.NomImpressora(), QStringLiteral("QuorvaRetirada"));
    EXPECT_FALSE(r.BeginDoc());
    EXPECT_FALSE(r.Printing());
}

}  // namespace
