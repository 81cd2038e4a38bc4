// A report reads its query's rows into the engine's own table: the recognition rules read the row
// printed from it, so a ticket list's waiter and a sales report's customer get their keys as the
// report runs.
#include "KD.Calc.Schema.h"
#include "KD.Defs.HintAPreview.h"
#include "KD.Defs.ImportsLinia.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.HintAPreview.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.HintAPreview.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// Two rows with two fields each must give four keys in print order: the agent and the customer of
// the first row, then those of the second. An expected entry is a table number, a colon and the
// key.
TEST(ReconeixementInforme, ARunningReportsRowsGiveTheKeys)
{
    LocalConnection lc;
    dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE KDTEM (J_VENDEDOR INTEGER, L_CANAL VARCHAR(2), L_NUM_CLI INTEGER)")).Exec();
    dal::Query(lc.Connection(), QStringLiteral("INSERT INTO KDTEM VALUES (7, 'C2', 12)")).Exec();
    dal::Query(lc.Connection(), QStringLiteral("INSERT INTO KDTEM VALUES (9, 'C2', 30)")).Exec();
    tZ72DefTaules taules;
    DefineixTaulesEmpresa(taules, nullptr);
    // q and t stay in this scope so that whatever KDFontsHintAPreview puts in them lives until
    // VQReconeixHintAPreview has returned. An expression that the first check refuses leaves at
    // once, before any source is built.
    FuncioHintAPreviewText = [&taules](const QString& parExpressio, const QVariant& parValor, tLLAvaluador& parAvaluador, QVariant& parClau,
                                       qint32& parTaula) {
        QString n = parExpressio;
        if (!tZ72HintAPreview::EsExpressioHintAPreview({}, n))
            return false;
        std::unique_ptr<tKDFila> q, t;
        tKDHintAPreviewFonts fo = KDFontsHintAPreview(parAvaluador, q, t);
        fo.Taules = &taules;
        return VQReconeixHintAPreview(n.toUpper(), parValor, fo, parTaula, parClau);
    };
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT J_VENDEDOR, L_CANAL, L_NUM_CLI FROM KDTEM ORDER BY J_VENDEDOR");
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    // The fields start at 0 and 4 cm and are 4 cm wide, so they sit side by side without
    // overlapping.
    for (int i = 0; i < 2; ++i) {
        auto* f = det->Crea<tLLFormula>();
        f->Formula = QString::fromLatin1(i == 0 ? "J_VENDEDOR" : "L_NUM_CLI");
        f->TipoCampo = tLLtcpCaracter;
        f->LeftCm = i * 4;
        f->WidthCm = 4;
    }
    ASSERT_TRUE(doc.InicialitzaImprimir(&lc.Connection(), tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr)));
    QImage imatge(800, 1130, QImage::Format_RGB32);
    {
        // The painter ends with this block, before the keys are read and while its image still
        // exists.
        QPainter p(&imatge);
        doc.ImprimirPlana(1, &p, nullptr);
    }
    // The loop below dereferences the list, so a missing one has to stop the test here.
    ASSERT_TRUE(doc.cLlistaCamps);
    QStringList claus;
    for (int i = 0; i < doc.cLlistaCamps->Count(); ++i)
        claus << QString::number(doc.cLlistaCamps->Taula[i]) + u':' + doc.cLlistaCamps->Clau[i];
    // The numbers are looked up in the same definitions the callback uses, so the test writes none
    // of its own.
    const QString ven = QString::number(KDHintNumTaula(&taules, QStringLiteral("KDVEN")));
    const QString cli = QString::number(KDHintNumTaula(&taules, QStringLiteral("KDCLI")));
    EXPECT_EQ(claus, QStringList({ven + QStringLiteral(":7"), cli + QStringLiteral(":12"), ven + QStringLiteral(":9"), cli + QStringLiteral(":30")}))
        << claus.join(u' ').toStdString();
    doc.FinalitzaImprimir();
    // The callback holds a reference to taules, a local of this test, so the global is emptied
    // before that local goes.
    FuncioHintAPreviewText = nullptr;
}
