// The note a workstation with no printer gets at its start: how printing will go (the preview or a
// PDF file, and "/TPVPREVIEW"), said once per installation and never where the system lists a
// printer. The system's printers are the test servers' print scheduler, or none when it is out of
// reach.
#include "EmpresaProva.h"
#include "PlanificadorCups.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.LlistesDef.AvisImpressores.h"

#include <QBuffer>
#include <cups/cups.h>

namespace {

using empresaprova::EmpresaProva;

class AvisSenseImpressores : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        OnAvisSenseImpressores = [this](const QString& text) { avisos << text; };
    }
    void TearDown() override
    {
        OnAvisSenseImpressores = nullptr;
        cupsSetServer(nullptr);
        EmpresaProva::TearDown();
    }
    bool Avisa() { return AvisaSenseImpressoresSiCal(context, ServeiImpressoresSistema().Impressores()); }
    bool Anotat()
    {
        std::unique_ptr<QBuffer> b;
        return LlegeixConfiguracioStream(1, QStringLiteral("AVISO_SIN_IMPRESORA"), QString(), &context, b);
    }
    QStringList avisos;
};

}  // namespace

TEST_P(AvisSenseImpressores, WithNoPrinterTheNoteIsSaidOnceAndNeverAgain)
{
    // The print system out of reach: the system lists no printer.
    cupsSetServer("/nonexistent/quorva-sense-impressores.sock");
    ASSERT_TRUE(ServeiImpressoresSistema().Impressores().isEmpty());
    ASSERT_FALSE(Anotat());

    EXPECT_TRUE(Avisa());
    ASSERT_EQ(avisos.size(), 1);
    for (const char* part : {"ninguna impresora", "en pantalla", "PDF", "/TPVPREVIEW"})
        EXPECT_TRUE(avisos.at(0).contains(QString::fromUtf8(part))) << part << ": " << avisos.at(0).toStdString();
    EXPECT_FALSE(avisos.at(0).contains(QStringLiteral("%1")));
    EXPECT_TRUE(Anotat());

    // The next start, and the one after: nothing more.
    EXPECT_FALSE(Avisa());
    EXPECT_FALSE(Avisa());
    EXPECT_EQ(avisos.size(), 1);
}

TEST_P(AvisSenseImpressores, WithAPrinterNothingIsSaidNorKept)
{
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    ASSERT_FALSE(ServeiImpressoresSistema().Impressores().isEmpty());

    EXPECT_FALSE(Avisa());
    EXPECT_TRUE(avisos.isEmpty());
    // Not spent: the day the printers are gone, the note is still due.
    EXPECT_FALSE(Anotat());
    cupsSetServer("/nonexistent/quorva-sense-impressores.sock");
    EXPECT_TRUE(Avisa());
    EXPECT_EQ(avisos.size(), 1);
}

EMPRESA_PROVA_MOTORS(AvisSenseImpressores);
