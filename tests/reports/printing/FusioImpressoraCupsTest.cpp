// A letter part merged over six rows printed on a printer of the test print scheduler with the page range
// 3-5: the job holds the three letters of rows 3 to 5 and nothing else.
#include "PlanificadorCups.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.Impressores.h"

#include "ServeiImpressoresProva.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Six letters, one a row: "Carta para cliente 1" ... "Carta para cliente 6".
struct Cartes {
    LocalConnection lc;
    tLLDocument doc;
    Cartes() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE T (N INTEGER, NOM VARCHAR(20))")).Exec();
        for (int i = 1; i <= 6; ++i) dal::Query(lc.Connection(), QStringLiteral("INSERT INTO T VALUES (%1, 'cliente %1')").arg(i)).Exec();
        auto* fusio = doc.Crea<tLLFusionRTF>();
        fusio->SQL = QStringLiteral("SELECT N, NOM FROM T ORDER BY N");
        fusio->Crea<tLLRTF>()->Texto =
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}\\pard\\fs24 Carta para "
            "{\\field{\\*\\fldinst MERGEFIELD \"0020NOM\"}{\\fldrslt x}}\\par}";
    }
    // Pages 3 to 5 to the printer; whether the run started.
    bool Imprimeix(tZ72Printer& p) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"), QStringLiteral("3-5"));
        o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Cartas"));
        if (!doc.InicialitzaImprimir(&lc.Connection(), o, tLLTDIImpressora, &p)) return false;
        int pagina = doc.DonaSeguentPlanaaImprimir();
        for (int maxim = 50; !doc.EstaTotImpres() && pagina != -1 && maxim > 0; --maxim) {
            doc.ImprimirPlana(pagina, nullptr, nullptr);
            pagina = doc.DonaSeguentPlanaaImprimir();
        }
        doc.FinalitzaImprimir();
        return true;
    }
};

// The printed job: three pages, the letters of rows 3, 4 and 5.
void ComprovaTreball(const QString& parTreball) {
    const QString info = PlanificadorCups::Eina(QStringLiteral("pdfinfo"), {parTreball});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
    const QStringList fulles = PlanificadorCups::Eina(QStringLiteral("pdftotext"), {parTreball, QStringLiteral("-")}).split(u'\f');
    ASSERT_GE(fulles.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fulles[i].simplified(), QStringLiteral("Carta para cliente %1").arg(i + 3)) << fulles[i].toStdString();
}

}  // namespace

TEST(FusioImpressora, PagesThreeToFiveOfALetterPartAreTheJob) {
    QTemporaryDir dir;
    ServeiImpressoresProva s;
    ImpressoraProva laser;
    laser.nom = QStringLiteral("Oficina");
    laser.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}};
    s.impressores = {laser};
    s.fitxerTreballs = dir.filePath(QStringLiteral("treball.pdf"));
    tZ72Printer p(&s);
    Cartes c;
    ASSERT_TRUE(c.Imprimeix(p));
    ComprovaTreball(s.fitxerTreballs);
}

TEST(FusioImpressoraCups, PagesThreeToFiveOfALetterPartReachThePrinter) {
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    const QString cola = QStringLiteral("QuorvaMono");
    tZ72Printer p;
    ASSERT_TRUE(p.Printers().contains(cola)) << p.Printers().join(u',').toStdString();
    p.ActivaImpressora(cola);
    cups.Buida(cola);
    Cartes c;
    ASSERT_TRUE(c.Imprimeix(p));
    ASSERT_TRUE(cups.Espera(cola));
    ComprovaTreball(cups.Fitxer(cola, "prn"));
}
