// The totals footer of a document window, filled on an offscreen separator band and grabbed
// to an image for a look: a class-R customer with withholding, a five-type document that falls
// back to the totals, and the missing-label error.
#include "KD.Defs.PeuTotals.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// Amounts below a thousand: no thousands point to take away.
QString FormataImportPeu(Money m) { return FormataImport(false, m); }

// A band of 760 x 66 with columns Suma, Dto, Base, Iva, TotIva, Re, TotRe and the total.
struct Panell {
    tZ72Separa band;
    Panell()
    {
        band.resize(760, 66);
        band.SetSeparadors3D({"90", "180", "280", "330", "472", "517", "614"});
        const char* columnes[] = {"Suma", "Dto", "Base", "Iva", "TotIva", "Re", "TotRe"};
        const int xs[] = {5, 95, 185, 285, 380, 476, 520};
        const int amples[] = {80, 80, 90, 40, 90, 40, 90};
        for (int c = 0; c < 7; ++c)
            for (int f = 0; f < 3; ++f) {
                auto* l = new tZ72Label(&band);
                l->setObjectName(QString(columnes[c]) + QChar(u'A' + f));
                l->setGeometry(xs[c], 4 + f * 20, amples[c], 18);
                l->SetAutoSize(false);
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        auto* total = new tZ72Label(&band);
        total->setObjectName("importtotal");  // found whatever its case
        total->setGeometry(620, 24, 130, 18);
        total->SetAutoSize(false);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QString operator[](const char* nom) { return DonaControlPeu(nom, &band)->Caption(); }
    void Desa(const char* nom)
    {
        const QString carpeta = QDir::tempPath() + "/quorva-peu";
        QDir().mkpath(carpeta);
        band.grab().save(carpeta + "/" + nom + ".png");
    }
};

tKDPercentatgesIVA Ivas() { return {D("21"), D("10"), D("4"), D("5.2"), D("1.4"), D("0.5"), D("15")}; }

TEST(PeuTotals, ClassRCustomerWithWithholdingOnTheBigFooter)
{
    Panell p;
    tAcumulats a;
    a.Inicialitza(true);
    a.DesglosatIva[1] = {D("1000"), D("100"), Money(), D("900"), D("189"), D("46.8")};
    a.DesglosatIva[2] = {D("50"), Money(), Money(), D("50"), D("5"), Money()};
    a.Base = D("950");
    a.ImpIva = D("194");
    a.ImpRec = D("46.8");
    a.ImpIRPF = D("142.5");
    a.Total = a.Base + a.ImpIva + a.ImpRec - a.ImpIRPF;
    tZ72Opcions client;
    client.fPosaValorOpcio("C_CL_IVA", "R");
    client.fPosaValorOpcio("C_RET_IRPF", QVariant::fromValue(D("15")));
    MostraTotalsPerIva(&p.band, a, Ivas(), eVenda, client, true, tkdTotal);
    p.Desa("classe-r");
    const QString coma(DonaSeparadorDecimal());
    EXPECT_EQ(p["IvaA"], "21+5" + coma + "2");
    EXPECT_EQ(p["TotIvaA"], FormataImportPeu(D("235.8")));
    EXPECT_EQ(p["IvaB"], "10" + coma + "0%");
    EXPECT_EQ(p["ReA"], "15" + coma + "0%");
    EXPECT_EQ(p["TotReA"], FormataImportPeu(D("142.5")));
    EXPECT_EQ(p["SumaC"], "");
    EXPECT_EQ(p["ImportTotal"], FormataImportPeu(a.Total));
    EXPECT_TRUE(a.IVAaLineaPeuUsada[0] && a.IVAaLineaPeuUsada[1] && !a.IVAaLineaPeuUsada[2]);
    EXPECT_EQ(a.IVAaLineaPeuTipus[1], tkdlinIVA2);
    // The VAT-rate column moved to the fourth separator + 49 for such a customer.
    EXPECT_EQ(DonaControlPeu("IvaC", &p.band)->geometry().right() + 1, 330 + 49);
}

TEST(PeuTotals, FiveTypesFallBackToTheTotals)
{
    Panell p;
    tAcumulats a;
    a.Inicialitza(true);
    for (int t = 0; t < 5; ++t)
        a.DesglosatIva[size_t(t)] = {D("100"), Money(), Money(), t == 4 ? Money() : D("100"),
                                     t == 0 ? Money() : D("10"), Money()};
    a.Suma = D("500");
    a.Base = D("400");
    a.ImpIva = D("40");
    a.Total = D("440");
    MostraTotalsPerIva(&p.band, a, Ivas(), eVenda, tZ72Opcions(), true, tkdTotal);
    p.Desa("cinc-tipus");
    EXPECT_EQ(p["SumaA"], "");
    EXPECT_EQ(p["SumaC"], FormataImportPeu(D("500")));
    EXPECT_EQ(p["BaseC"], FormataImportPeu(D("400")));
    EXPECT_EQ(p["TotIvaC"], FormataImportPeu(D("40")));
    EXPECT_EQ(p["ImportTotal"], FormataImportPeu(D("440")));
    // Profit shown instead of the total: empty when zero.
    MostraTotalsPerIva(&p.band, a, Ivas(), eVenda, tZ72Opcions(), true, tkdBenefici);
    EXPECT_EQ(p["ImportTotal"], "");
}

TEST(PeuTotals, AMissingLabelIsNamed)
{
    tZ72Separa buit;
    tAcumulats a;
    a.Inicialitza(true);
    try {
        MostraTotalsPerIva(&buit, a, Ivas(), eVenda, tZ72Opcions(), true, tkdTotal);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Falta Control : SUMAA");
    }
}

}  // namespace
