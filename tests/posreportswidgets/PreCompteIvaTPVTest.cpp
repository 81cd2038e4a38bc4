// The pre-bill of an open table with lines at two VAT rates, for each kind of document a table
// can hold (ticket, delivery note, invoice): printed through the pre-bill's report definition to a
// PDF and read back, every base, rate, VAT amount and the total equal what the sale engine holds
// for the document; and each layout passes the shared format check with the same document.
#include "ComprovacioFormats.h"
#include "KD.Defs.Funcions.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Informes.TPVFXF_B.h"
#include "VendaTPVProva.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace comprovacioformats;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
double D(const Money& m) { return m.toDouble(); }

class PreCompteIvaTPV : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        RegistraInformesTPV();
        // As at the program's start: reports see the company settings as variables.
        OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
        Executa("UPDATE KDINI SET I_EMPRESA='CASA QUORVA'");
        context.RefrescaValorsTaulaINI();
    }
    void TearDown() override
    {
        OnRegistraFuncionsAvaluador = nullptr;
        VendaTPVProva::TearDown();
    }
    // Table 11 (the counter customer's tariff 1) as a document of that kind: two entrecots at
    // 21 %, a bottle of wine at 10 % and bread at 4 %, parked as the window parks it.
    void ObreTaula(tTipusDocumentTPV parTipus)
    {
        NouModel();
        tVQTPC_Dades& m = *fDades;
        m.pTaula = S("11");
        m.DadesEmpresa.TipusOperacio = parTipus;
        m.DadesEmpresa.SerieFactura = parTipus == etdTPV_Factura ? S("A") : QString();
        m.DocumentAparcat.Capcalera.V_SER_FAC = m.DadesEmpresa.SerieFactura;
        ASSERT_TRUE(Entra(0, S("A1"), S("2")));
        ASSERT_TRUE(Entra(1, S("A2"), S("3")));
        ASSERT_TRUE(Entra(2, S("A3"), S("1")));
        m.PeuCalculaTotals();
        m.SerFEstat(eTPC_Alta);
        m.FerGravaDocument(etOcupat, 11, 2);
        ComprovaInvariants("parked");
    }
    // The pre-bill of the open document, as F4 of the keyboard window prints it without a format
    // chosen; the PDF's text.
    QString PreCompte(tTipusDocumentTPV parTipus)
    {
        tVQDocumentPreCompte d;
        d.Tipus = parTipus;
        d.NumCap = fDades->DocumentAparcat.Capcalera.V_NUM_CAP;
        d.Client = 0;
        d.SerieFactura = fDades->DadesEmpresa.SerieFactura;
        d.NomDocument = parTipus == etdTPV_Ticket ? S("Ticket") : parTipus == etdTPV_Albara ? S("Albarán") : S("Factura");
        tZ72Opcions o = OpcionsDocumentAparcat(&context, d);
        const QString fitxer = dir.filePath(QStringLiteral("precompte%1.pdf").arg(++n));
        {
            QFile f(fitxer);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            tZ72LISRDef::ExecutaDocument(ClasseLlista<TVQTPVFXF>(), desti, o, nullptr, &f);
        }
        QProcess p;
        p.start(S("pdftotext"), {S("-layout"), fitxer, S("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QTemporaryDir dir;
    int n = 0;
};

// The figures of a line of the text that begins (after blanks) with the marker; empty when none.
QList<double> FiguresDeLiniaQueComenca(const QString& parText, const QString& parMarca)
{
    for (const QString& linia : parText.split(u'\n'))
        if (linia.trimmed().startsWith(parMarca))
            return ImportsDeLinia(linia, parMarca);
    return {};
}

// Whether a line of the text shows the rate ("21%") and exactly those figures, in that order.
bool HiHaLinia(const QString& parText, const QString& parTaxa, const QList<double>& parFigures)
{
    const QRegularExpression taxa(QStringLiteral("(^|\\s)") + parTaxa + QStringLiteral("%(\\s|$)"));
    for (const QString& linia : parText.split(u'\n'))
        if (linia.contains(taxa) && ImportsDeLinia(linia, QString()) == parFigures)
            return true;
    return false;
}

TEST_P(PreCompteIvaTPV, EachKindShowsTheBaseRateAndVatOfEachBandAndTheTotalCharged)
{
    // Net prices of level 1: entrecot 10,00 at 21 %, wine 5,00 at 10 %, bread 2,00 at 4 %.
    const struct {
        const char* Nom;
        tTipusDocumentTPV Tipus;
        const char* Format;
        const char* Canal;
        // Worked by hand: the base and VAT of each rate and the total.
        double Base21, Iva21, Base10, Iva10, Base4, Iva4, Total;
    } casos[] = {
        // Prices with VAT: 2 x 12,10 = 24,20 (base 20,00), 3 x 5,50 = 16,50 (base 15,00),
        // 2,08 (base 2,00); 42,78 charged.
        {"ticket", etdTPV_Ticket, "KDVETK01", "TK_PARK", 20.00, 4.20, 15.00, 1.50, 2.00, 0.08, 42.78},
        // Net prices and the VAT of each band on top: 20,00 + 4,20, 15,00 + 1,50, 2,00 + 0,08.
        {"delivery note", etdTPV_Albara, "KDVECA01", "C2_PARK", 20.00, 4.20, 15.00, 1.50, 2.00, 0.08, 42.78},
        {"invoice", etdTPV_Factura, "KDVECF01", "C3_PARK", 20.00, 4.20, 15.00, 1.50, 2.00, 0.08, 42.78},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        ObreTaula(c.Tipus);
        if (HasFatalFailure())
            return;
        // What the document holds: the engine's bands and total, and the parked header's total.
        const tAcumulats& a = fDades->Acumulats;
        EXPECT_NEAR(D(a.Total), c.Total, 0.001);
        EXPECT_NEAR(D(VariantAMoneda(Valor(QStringLiteral("SELECT V_TOTAL FROM KDTPV WHERE V_NUM_CAP=%1")
                                               .arg(fDades->DocumentAparcat.Capcalera.V_NUM_CAP)))),
                    c.Total, 0.001);
        struct Banda {
            int Tipus;
            const char* Taxa;
            double Base, Iva;
        };
        const Banda bandes[] = {{1, "21", c.Base21, c.Iva21}, {2, "10", c.Base10, c.Iva10}, {3, "4", c.Base4, c.Iva4}};
        for (const Banda& b : bandes) {
            EXPECT_NEAR(D(a.DesglosatIva[size_t(b.Tipus)].Base), b.Base, 0.001) << b.Taxa;
            EXPECT_NEAR(D(a.DesglosatIva[size_t(b.Tipus)].ImpIva), b.Iva, 0.001) << b.Taxa;
        }

        // The pre-bill on paper: every band's base, rate and VAT, and the total.
        const QString text = PreCompte(c.Tipus);
        EXPECT_TRUE(text.contains(S("ENTRECOT"))) << text.toStdString();
        for (const Banda& b : bandes) {
            // The rate, then the band's base and VAT (an invoice or delivery note also shows the
            // band's sum before the base: no discount here, so the base again).
            const QList<double> figures = c.Tipus == etdTPV_Ticket ? QList<double>{b.Base, b.Iva}
                                                                  : QList<double>{b.Base, b.Base, b.Iva};
            EXPECT_TRUE(HiHaLinia(text, S(b.Taxa), figures)) << b.Taxa << "\n" << text.toStdString();
        }
        const QList<double> total = FiguresDeLiniaQueComenca(text, S("TOTAL"));
        ASSERT_FALSE(total.isEmpty()) << text.toStdString();
        EXPECT_NEAR(total.last(), c.Total, 0.001) << text.toStdString();

        // The layout passes the shared format check on the same open document, run outside the
        // print definition's own run.
        auto format = CarregaFormat(S(c.Format), &context);
        if (!format)
            continue;  // the check has said why
        TVQTPVFXF def;
        tZ72Opcions o = Opcions({{"canal", S(c.Canal)},
                                 {"{num_cap}", fDades->DocumentAparcat.Capcalera.V_NUM_CAP},
                                 {"{DesdeTPV}", S("S")},
                                 {"numerodocumento", 1}});
        // As the pre-bill hands them: a ticket has no series, the others the document's.
        if (c.Tipus == etdTPV_Ticket)
            o.fPosaValorOpcio(S("{EsTicket}"), S("S"));
        else
            o.fPosaValorOpcio(S("serie"), c.Tipus == etdTPV_Albara ? S("A") : fDades->DadesEmpresa.SerieFactura);
        const tResultat r = Imprimeix(*format, Empresa(), o, [&def](tLLComponent& k) { return def.Previ(k); }, dir.path(),
                                      QStringLiteral("%1-%2").arg(S(c.Format)).arg(++n));
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        ASSERT_TRUE(r.Imprimit);
        EXPECT_EQ(r.Pagines, 1);
        const QList<double> totalFormat = FiguresDeLiniaQueComenca(r.Text, S("TOTAL"));
        ASSERT_FALSE(totalFormat.isEmpty()) << r.Text.toStdString();
        EXPECT_NEAR(totalFormat.last(), c.Total, 0.001) << r.Text.toStdString();
    }
}

EMPRESA_PROVA_MOTORS(PreCompteIvaTPV);

}  // namespace
