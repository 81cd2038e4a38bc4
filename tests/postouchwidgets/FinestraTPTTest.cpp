// The touch sale window on a real company: panels, layout, table, lines, park.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "PeersCobrament.h"
#include "PeersDispositius.h"
#include "VQ.Operacions.TPC.Caixa.h"
#include "Z72.Defs.DretsAcces.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPT.Geometria.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.TeclatVirtual.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Data.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "EsperaEvents.h"
#include "TestSupport.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Text.h"
#include "Z72.Controls.Idioma.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include "Z72.Finestres.Dlg.h"
#include <QScreen>
#include <QImage>
#include <QTimer>

using namespace empresaprova;

namespace {

class FinestraTPT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        glob->SetPrograma(QStringLiteral("QUORVA"));
        glob->SetPrograma2B(QStringLiteral("VQ"));
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Executa("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_MON=2, I_DEC_CANT=3, I_IVA1=21, I_IVA2=10, I_IVA3=4, "
                "I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_SER_FACT='A', I_FACT_TIC='G', I_N_CAP=0, "
                "I_EAN128='N', I_ART_BAR='N'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0)");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,OBSERVACIO) VALUES (100,'CARNES',1,'POCO HECHO')");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2)");
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',9,1,'A',0)");
        const char* articles[][4] = {{"A1", "ENTRECOT DE TERNERA", "100", "10"}, {"A3", "PAN", "100", "2"},
                                     {"A2", "VINO TINTO", "200", "5"}, {"A4", "AGUA", "200", "1"}};
        for (const auto& a : articles)
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                   "VALUES ('%1','%2',%3,1,%4,'')")
                        .arg(a[0], a[1], a[2], a[3]));
        Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,5,0,'')");
        TVQTPT::OnMissatge = [this](const QString& t, int, int) {
            fMissatges << t;
            return fResposta;
        };
    }
    void TearDown() override
    {
        fFinestra.reset();
        TVQTPT::OnMissatge = nullptr;
        TVQTPT::OnPassaACobrat = nullptr;
        TVQTPT::OnMostraTaulesTactil = nullptr;
        OblidaProgramaCalaix();
        tZ72CaixoEfectiu::Finalitza();
        tZ72Bascula::Finalitza();
        FinalitzaDispositius();
        TVQTPTA::MidaPantallaForcada = QSize();
        TVQTPTA::ModusTPT = moTactilExecucio;
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    TVQTPT& Obre(QSize mida, tModus modus = moTactilExecucio)
    {
        TVQTPTA::MidaPantallaForcada = mida;
        TVQTPTA::ModusTPT = modus;
        fFinestra = std::make_unique<TVQTPT>(nullptr, tZ72Opcions());
        fFinestra->ExecutaFormCreate();
        fFinestra->show();
        QApplication::processEvents();
        return *fFinestra;
    }
    void Captura(const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_CAPTURES_TPT");
        if (dir.isEmpty() || !fFinestra)
            return;
        // The panels at the full screen size, whatever the test platform's screen is.
        fFinestra->PanellCentral->resize(TVQTPTA::MidaPantallaForcada);
        fFinestra->PanellCentral->grab().save(QDir(dir).filePath(nom));
    }
    // Touches the paint box at the centre of cell k.
    static void Toca(tTPTPaintBox* pb, int fila, int columna)
    {
        tTPTDatosPanel& d = pb->Dades();
        int files = 0, columnes = 0;
        DonaFilesColumnesReals(pb->width(), pb->height(), pb->AlturaPeu(), d, files, columnes);
        const int x = pb->width() * columna / columnes + pb->width() / columnes / 2;
        const int y = pb->height() * fila / files + pb->height() / files / 2;
        QTest::mouseClick(pb, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    // Waiter 5 on the panel, the table typed on the keypad, OK.
    void ObreTaula(TVQTPT& f, int taula)
    {
        if (f.Dades->VenedorCambrerEscollit != 5)
            Toca(f.PanelVendedores, 1, 0);
        f.EditNumeroTaula->clear();
        for (QChar c : QString::number(taula))
            QTest::mouseClick(f.BotonsNumeros[c.digitValue()], Qt::LeftButton);
        QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    }
    QString EstatTaula(int taula)
    {
        const QVariant v = Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=%1").arg(taula));
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
    // The sections list's index of the section numbered parCodi (-1 when not shown).
    static int Seccio(const TVQTPT& f, int parCodi)
    {
        for (int i = 1; i < f.Llistes.SeccionsCodi.size(); ++i)
            if (f.Llistes.SeccionsCodi[i].trimmed() == QString::number(parCodi))
                return i;
        return -1;
    }
    // Touches the articles panel's cell showing entry parIndex of the article lists (past the
    // buttons that step a menu's sections, when they are shown).
    static void TocaEntrada(TVQTPT& f, int parIndex)
    {
        f.TocaArticle(parIndex - f.FPrimerArticleMostrat + f.BotonsMenuArticles());
    }
    std::unique_ptr<TVQTPT> fFinestra;
    QStringList fMissatges;
    int fResposta = 7;  // No
};

}  // namespace

TEST_P(FinestraTPT, WaiterOpensATableAddsLinesAndParks)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    EXPECT_EQ(f.Llistes.VenedorsCodi.mid(1, 2), (QStringList{"0", "5"}));
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    // The layout's defaults on this screen.
    EXPECT_EQ(f.PanelNumeros->geometry(), QRect(631, 408, 379, 196));
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    // Waiter 5 (second button), table 5 typed on the keypad, OK.
    Toca(f.PanelVendedores, 1, 0);
    EXPECT_EQ(f.Dades->VenedorCambrerEscollit, 5);
    QTest::mouseClick(f.BotonsNumeros[5], Qt::LeftButton);
    EXPECT_EQ(f.EditNumeroTaula->text(), "5");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_EQ(f.TexteEstatTaula->text(), TVQTPTA::T(51032));
    // First section's first article twice (one line of two), then the second section's first article.
    Toca(f.PanelArticulos, 0, 0);
    Toca(f.PanelArticulos, 0, 0);
    Toca(f.PanelSecciones, 0, 1);
    Toca(f.PanelArticulos, 0, 0);
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Quantitat, 0)), Money::fromInteger(2));
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 1), "A2");
    EXPECT_EQ(f.fPosicio, epTPTReixa);
    EXPECT_TRUE(f.BotoAceptar->isEnabled());
    EXPECT_EQ(f.BotoSalir->Tag2, tTPT_Esborrar);
    // A barcode typed by a scanner, and an unknown one.
    EXPECT_TRUE(f.EntraCodi("A3"));
    EXPECT_FALSE(f.EntraCodi("999999"));
    EXPECT_EQ(f.Reixa->rowCount(), 3);
    Captura("tpt-1024x768.png");
    // Remove one unit: the selected line goes.
    f.Reixa->setCurrentCell(2, 0);
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    // OK parks and frees the window for the next table.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 2);
    EXPECT_EQ(Valor("SELECT V_VEN_CAM FROM KDTPV WHERE V_MESA=5").toInt(), 5);
    // Back on the table: its lines come back.
    f.EditNumeroTaula->setText("5");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    EXPECT_EQ(f.Dades->fEstat(), eTPC_Carregat);
    // FIN on a ticket takes the whole total in cash: the sale is posted and the table freed.
    fMissatges.clear();
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    EXPECT_GT(Valor("SELECT COUNT(*) FROM KDCAJ").toInt(), 0);
    EXPECT_GT(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 0);
    int cap = 0;
    EXPECT_NE(tVQTPC_B::EstatTaulaSiOcupadaoCobrada(5, cap), etOcupat);
}

// The panels show at once with their captions; the pictures come in afterwards, each painted as
// it arrives, and a picture that cannot be read leaves its caption.
TEST_P(FinestraTPT, PanelsShowTheirCaptionsBeforeThePicturesComeIn)
{
    QImage foto(160, 120, QImage::Format_RGB32);
    foto.fill(QColor(200, 40, 40));
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "JPG");
    const QString sql = QStringLiteral("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) "
                                       "VALUES ('KDART',:C,'FOTO','.jpg','S',:F,:X)");
    const QDateTime ahir = QDateTime::currentDateTime().addDays(-1);
    Executa(sql, {{"C", "A1"}, {"F", ahir}, {"X", ComprimeixAnnex(jpeg)}});
    Executa(sql, {{"C", "A3"}, {"F", ahir}, {"X", ComprimeixAnnex("this is no picture")}});
    TVQTPTA::MidaPantallaForcada = QSize(1024, 768);
    fFinestra = std::make_unique<TVQTPT>(nullptr, tZ72Opcions());
    fFinestra->ExecutaFormCreate();
    TVQTPT& f = *fFinestra;
    const auto vermells = [&] {
        const QImage i = f.PanelArticulos->grab().toImage();
        int n = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) {
                const QColor c = i.pixelColor(x, y);
                n += std::abs(c.red() - 200) < 30 && std::abs(c.green() - 40) < 30 && std::abs(c.blue() - 40) < 30;
            }
        return n;
    };
    // Created: the lists are whole, and no picture is in before the event loop hands them over.
    const int a1 = int(f.Llistes.ArticlesCodi.indexOf("A1")), a3 = int(f.Llistes.ArticlesCodi.indexOf("A3"));
    ASSERT_GT(a1, 0);
    ASSERT_GT(a3, 0);
    EXPECT_EQ(f.Llistes.ImatgesPendents.size(), 2);
    EXPECT_FALSE(f.Llistes.TotesLesImatges());
    f.show();
    EXPECT_EQ(vermells(), 0);
    ASSERT_TRUE(testsupport::Espera([&] { return f.Llistes.TotesLesImatges(); }, 30000));
    EXPECT_GT(vermells(), 200);
    EXPECT_NE(f.Llistes.ArticlesNumIMG[a1], "0");
    EXPECT_EQ(f.Llistes.ArticlesNumIMG[a3], "0");
    // Opened again: the same pictures, read from their cache.
    fFinestra.reset();
    fFinestra = std::make_unique<TVQTPT>(nullptr, tZ72Opcions());
    fFinestra->ExecutaFormCreate();
    TVQTPT& g = *fFinestra;
    ASSERT_TRUE(testsupport::Espera([&] { return g.Llistes.TotesLesImatges(); }, 30000));
    EXPECT_EQ(g.Llistes.MiniaturesLlegides, 1);
    EXPECT_EQ(g.Llistes.MiniaturesFetes, 0);
}

// Many pictures, each of its own colour, made while the waiter moves to another section, and a
// window closed before they are all in: no crash, and each button shows its own article's picture.
TEST_P(FinestraTPT, PicturesLandOnTheirOwnButtonsWhileTheSectionChangesOrTheWindowCloses)
{
    const auto color = [](int k) { return QColor(20 + (k % 4) * 75, 20 + (k / 4 % 4) * 75, 20 + (k / 16 % 3) * 100); };
    const auto codi = [](int k) { return QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0')); };
    const int n = 40;
    const QDateTime ahir = QDateTime::currentDateTime().addDays(-1);
    for (int k = 0; k < n; ++k) {
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                               "VALUES ('%1','COLOR %1',200,1,1,'')")
                    .arg(codi(k)));
        QImage foto(160, 120, QImage::Format_RGB32);
        foto.fill(color(k));
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        foto.save(&b, "JPG");
        Executa("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) "
                "VALUES ('KDART',:C,'FOTO','.jpg','S',:F,:X)",
                {{"C", codi(k)}, {"F", ahir}, {"X", ComprimeixAnnex(jpeg)}});
    }
    const auto proper = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
    };
    // Closed as soon as the first pictures are in, twice (the second time some come from the disk).
    for (int vegada = 0; vegada < 2; ++vegada) {
        TVQTPT& f = Obre(QSize(1024, 768));
        ASSERT_TRUE(testsupport::Espera([&] { return f.Llistes.ImatgesRebudes > 0; }, 30000));
        fFinestra.reset();
        QApplication::processEvents();
    }
    TVQTPT& f = Obre(QSize(1024, 768));
    // The second section shown while its pictures are still being made: they come in there too.
    Toca(f.PanelSecciones, 0, 1);
    Captura("tpt-pictures-arriving-1024x768.png");
    ASSERT_TRUE(testsupport::Espera([&] { return f.Llistes.TotesLesImatges(); }, 30000));
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(codi(k).toStdString());
        const int e = int(f.Llistes.ArticlesCodi.indexOf(codi(k)));
        ASSERT_GT(e, 0);
        const int ref = f.Llistes.ArticlesNumIMG[e].toInt();
        ASSERT_GE(ref, 1);
        const QImage& img = f.Llistes.ImatgesArticles.at(ref - 1);
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(proper(img.pixelColor(img.width() / 2, img.height() / 2), color(k)));
    }
    // On screen: the section's first coloured articles are painted in their colours.
    QApplication::processEvents();
    const QImage panell = f.PanelArticulos->grab().toImage();
    const auto pixels = [&](const QColor& c) {
        int m = 0;
        for (int y = 0; y < panell.height(); ++y)
            for (int x = 0; x < panell.width(); ++x)
                m += proper(panell.pixelColor(x, y), c);
        return m;
    };
    for (int k = 1; k <= 3; ++k)  // K00 is near black, like the captions
        EXPECT_GT(pixels(color(k)), 200) << codi(k).toStdString();
    Captura("tpt-pictures-1024x768.png");
}

TEST_P(FinestraTPT, BadTablesAndEmptyCompanies)
{
    TVQTPT& f = Obre(QSize(1280, 1024));
    // The keypad of the defaults lands at 788/544 on this screen.
    EXPECT_EQ(f.PanelNumeros->pos(), QPoint(788, 544));
    // A table missing from the floor plan: the waiter is asked, and Yes refuses it.
    f.EditNumeroTaula->setText("77");
    fResposta = 6;
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    fResposta = 7;
    EXPECT_FALSE(f.HiHaDocument());
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(fMissatges[0], TVQTPTA::T(55451).arg(77));
    // Third digit jumps to the persons field.
    f.EditNumeroTaula->clear();
    f.EditNumeroTaula->setFocus();
    for (int k : {1, 2, 3})
        QTest::mouseClick(f.BotonsNumeros[k], Qt::LeftButton);
    EXPECT_EQ(f.fPosicio, epTPT_QUORVAPersones);
    Captura("tpt-1280x1024.png");
    fFinestra.reset();
    // No article at all, as in a new company: the window tells so and stays open, and a table
    // is taken as in any other company.
    Executa("DELETE FROM KDART WHERE A_CODIGO<>'0'");
    Executa("DELETE FROM KDSEC WHERE S_NUMERO>=100");
    fMissatges.clear();
    TVQTPT& g = Obre(QSize(1024, 768));
    QApplication::processEvents();
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(55460)});
    EXPECT_TRUE(g.isVisible());
    fMissatges.clear();
    ObreTaula(g, 5);
    ASSERT_TRUE(g.HiHaDocument()) << fMissatges.join(u'|').toStdString();
    EXPECT_EQ(EstatTaula(5), "R");
    // Left without a line, it is free again.
    QTest::mouseClick(g.BotoSalir, Qt::LeftButton);
    EXPECT_FALSE(g.HiHaDocument());
    EXPECT_EQ(EstatTaula(5), "-");
}

TEST_P(FinestraTPT, HandheldPortraitAndLayoutOfTheUser)
{
    // A stored layout with a forced keypad and extra buttons for this user.
    tTPTDatosConfiguracion c;
    OmpleConfiguracioPerDefecte(moDispositiuMobilVerticalExecucio, c);
    c.DatosPanelProcesos().BotonesExtra = "EA";
    ASSERT_TRUE(c.GuardaConfiguracio(context.LUsuari(), moDispositiuMobilVerticalExecucio, 1024, 768));
    TVQTPT& f = Obre(QSize(600, 1024), moDispositiuMobilVerticalExecucio);
    ASSERT_EQ(f.BotonsExtraPanelProcessos.size(), 2);
    EXPECT_EQ(f.BotonsExtraPanelProcessos[0]->Tag, 55410);
    EXPECT_EQ(f.BotonsExtraPanelProcessos[0]->NumColor, 2);  // the printer is on
    EXPECT_EQ(f.BotonsExtraPanelProcessos[1]->Tag, 55406);
    EXPECT_FALSE(f.PanelDisplay->isVisible());
    EXPECT_EQ(f.PanelNumeros->width(), 600 * 1022 / 1024);
    Captura("tpt-600x1024.png");
    // The printer switch toggles its colour.
    QTest::mouseClick(f.BotonsExtraPanelProcessos[0], Qt::LeftButton);
    EXPECT_FALSE(f.Dades->ImpressoraTPVActivada);
    EXPECT_EQ(f.BotonsExtraPanelProcessos[0]->NumColor, 1);
}

TEST_P(FinestraTPT, ATableHeldOnAnotherTerminalIsRefusedNamingItsHolder)
{
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,6,0,'')");
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    ASSERT_TRUE(f.HiHaDocument());
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_FALSE(f.HiHaDocument());
    const QString id = QStringLiteral("cap=%1").arg(Valor("SELECT V_NUM_CAP FROM KDTPV WHERE V_MESA=5").toInt());
    // Another terminal (user MARTA) is at table 5: asked, naming her; No leaves the window empty.
    tZ72BDLock altre;
    ASSERT_TRUE(altre.Get_Lock(id, tZ72BD_Empresa, QStringLiteral("MARTA")));
    fMissatges.clear();
    ObreTaula(f, 5);
    EXPECT_FALSE(f.HiHaDocument());
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_TRUE(fMissatges[0].contains(QStringLiteral("MARTA"))) << fMissatges[0].toStdString();
    EXPECT_TRUE(f.Reixa->EstaReixaBuida());
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    // She leaves: the table opens here and this window holds it.
    altre.Release_Lock();
    fMissatges.clear();
    ObreTaula(f, 5);
    ASSERT_TRUE(f.HiHaDocument());
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    EXPECT_FALSE(altre.Get_Lock(id, tZ72BD_Empresa, QStringLiteral("MARTA")));
    // Parking gives it back.
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_FALSE(f.HiHaDocument());
    EXPECT_TRUE(altre.Get_Lock(id, tZ72BD_Empresa, QStringLiteral("MARTA")));
    altre.Release_Lock();
    // A new table is taken at once; left without a line it is free again, and so is its lock.
    ObreTaula(f, 6);
    ASSERT_TRUE(f.HiHaDocument());
    EXPECT_EQ(EstatTaula(6), "R");
    const QString id6 = QStringLiteral("cap=%1").arg(f.Dades->DocumentAparcat.Capcalera.V_NUM_CAP);
    EXPECT_FALSE(altre.Get_Lock(id6, tZ72BD_Empresa, QStringLiteral("MARTA")));
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(EstatTaula(6), "-");
    EXPECT_TRUE(altre.Get_Lock(id6, tZ72BD_Empresa, QStringLiteral("MARTA")));
    altre.Release_Lock();
}

TEST_P(FinestraTPT, ATableTypedOverADocumentTakesItOrJoinsIt)
{
    for (int t : {6, 7, 8})
        Executa(QStringLiteral("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,%1,0,'')").arg(t));
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_MESA,V_CLIENTE,V_VEN_CAM,V_TOTAL,V_NUM_DOC) VALUES "
            "(90,'T','R',8,0,5,0,0)");
    TVQTPT& f = Obre(QSize(1280, 1024));
    // Table 5 with a steak, parked; table 6 with a wine.
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ObreTaula(f, 6);
    Toca(f.PanelSecciones, 0, 1);
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);  // back to the buttons
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    const auto canviaA = [&](const QString& taula) {
        ASSERT_EQ(f.Boto2LinD->Tag, 51078);
        QTest::mouseClick(f.Boto2LinD, Qt::LeftButton);
        ASSERT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
        for (QChar c : taula)
            QTest::mouseClick(f.BotonsNumeros[c.digitValue()], Qt::LeftButton);
        QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    };
    // A reserved table refuses, and the field gets the shown table back.
    canviaA("8");
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(fMissatges[0], TVQTPTA::T(51079).arg(8));
    EXPECT_EQ(f.EditNumeroTaula->text(), "6");
    EXPECT_EQ(EstatTaula(6), "R");  // never parked: the wine is only on the screen
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    // The free table 7 takes the document, with its lines.
    canviaA("7");
    EXPECT_EQ(f.EditNumeroTaula->text(), "7");
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_EQ(EstatTaula(6), "-");
    EXPECT_EQ(EstatTaula(7), " ");
    Captura("tpt-moved-1280x1024.png");
    // The occupied table 5: asked; No keeps both.
    fMissatges.clear();
    canviaA("5");
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(fMissatges[0], TVQTPTA::T(51075).arg(5));
    EXPECT_EQ(f.EditNumeroTaula->text(), "7");
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    // Yes joins them: the window shows table 5 with both lines, and 7 is free.
    fResposta = 6;
    canviaA("5");
    fResposta = 7;
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.EditNumeroTaula->text(), "5");
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    EXPECT_EQ(EstatTaula(7), "-");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 2);
    Captura("tpt-joined-1280x1024.png");
    // Browsing the table's documents: there is no other one before or after it.
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    QTest::mouseClick(f.BotoAnteriorReg, Qt::LeftButton);
    EXPECT_TRUE(f.Dades->fNO_ExisteixDocumentAnterior);
    EXPECT_FALSE(f.BotoAnteriorReg->isEnabled());
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    // Left, then ANT on the table number alone brings its first document back.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_FALSE(f.HiHaDocument());
    f.EditNumeroTaula->setText("5");
    QTest::mouseClick(f.BotoAnteriorReg, Qt::LeftButton);
    ASSERT_TRUE(f.HiHaDocument());
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    // SALIR frees the table after asking: No keeps it, Yes deletes its document.
    fMissatges.clear();
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(51010)});
    EXPECT_TRUE(f.HiHaDocument());
    EXPECT_EQ(EstatTaula(5), " ");
    fResposta = 6;
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    fResposta = 7;
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(EstatTaula(5), "-");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 0);
}

TEST_P(FinestraTPT, CellsTypedOnTheKeypadAreValidatedByTheSaleDocument)
{
    Executa("UPDATE KDINI SET I_CAMB_PRE='S'");
    context.RefrescaValorsTaulaINI();
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);  // one steak at 10
    ASSERT_EQ(f.fPosicio, epTPTReixa);
    const auto Tecles = [&](const QString& tecles) {
        for (QChar c : tecles) {
            tZ72BotoTPT* b = c == '-' ? f.BotonsNumeros[11] : c == ',' ? f.BotonsNumeros[10] : f.BotonsNumeros[c.digitValue()];
            QTest::mouseClick(b, Qt::LeftButton);
        }
    };
    const auto Nombre = [&](int col) { return f.Reixa->fGetCells(col, 0).trimmed().replace(',', '.').toDouble(); };
    const double preuArticle = Nombre(f.Cols.Preu);
    ASSERT_GT(preuArticle, 0);
    struct tCas {
        int tag;           // process button touched first (0: a digit opens the quantity)
        const char* tecles;
        bool acceptar;     // OK (else SALIR)
        double quantitat;
        double preu;       // 0: the article's
    };
    const tCas casos[] = {
        {51066, "3", true, 3, 0},       // quantity by its button
        {0, "2", true, 2, 0},           // a digit in the grid goes to the quantity
        {51065, "12,5", true, 2, 12.5},  // price
        {51065, "7", false, 2, 12.5},   // given up
        {51065, "-4", true, 2, 12.5},   // a negative price is refused, the cell stays open
    };
    for (const tCas& c : casos) {
        SCOPED_TRACE(c.tecles);
        if (c.tag) {
            tZ72Boto2LinTPT* b = c.tag == 51066 ? f.Boto2LinB : f.Boto2LinD;
            ASSERT_EQ(b->Tag, c.tag);
            ASSERT_TRUE(b->isEnabled());
            QTest::mouseClick(b, Qt::LeftButton);
            ASSERT_TRUE(f.EditorObert());
        }
        Tecles(QString::fromLatin1(c.tecles));
        QTest::mouseClick(c.acceptar ? f.BotoAceptar : f.BotoSalir, Qt::LeftButton);
        if (f.EditorObert()) {
            EXPECT_EQ(f.fPosicio, epTPTReixaPreu);
            QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        }
        EXPECT_FALSE(f.EditorObert());
        EXPECT_EQ(f.fPosicio, epTPTReixa);
        const double preu = c.preu ? c.preu : preuArticle;
        EXPECT_DOUBLE_EQ(Nombre(f.Cols.Quantitat), c.quantitat);
        EXPECT_DOUBLE_EQ(Nombre(f.Cols.Preu), preu);
        // The line's amount and the document's total follow.
        EXPECT_NEAR(Nombre(f.Cols.Import), c.quantitat * preu, 0.005);
        EXPECT_EQ(f.Dades->Acumulats.Total, TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0)));
    }
    Captura("tpt-cells-1024x768.png");
    // A working date outside the open fiscal year: no line goes in.
    context.SetDataUsuari(QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
    fMissatges.clear();
    Toca(f.PanelArticulos, 0, 0);
    EXPECT_EQ(f.Reixa->rowCount(), 1);
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(57100)});
}

TEST_P(FinestraTPT, ADiscountLineTakesAShareOfTheTotal)
{
    Executa("UPDATE KDINI SET I_PRG_DTOG='S'");
    context.RefrescaValorsTaulaINI();
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);  // one steak
    ASSERT_EQ(f.Reixa->rowCount(), 1);
    const Money total = f.Dades->Acumulats.Total;
    ASSERT_GT(total, Money());
    const auto Descompte = [&] {
        EXPECT_EQ(f.Boto2LinA->Tag, 51061);
        EXPECT_TRUE(f.Boto2LinA->isEnabled());
        QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
    };
    // Asked for, the line awaits its percentage in the price cell; SALIR gives it up.
    Descompte();
    ASSERT_EQ(f.Reixa->rowCount(), 2);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 1), "0");
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Quantitat, 1), "-1");
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.IVA, 1), f.Reixa->fGetCells(f.Cols.IVA, 0));
    EXPECT_EQ(f.fPosicio, epTPTReixaPreu);
    EXPECT_TRUE(f.EditorObert());
    EXPECT_EQ(f.Boto2LinA->Tag, 51071);
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_EQ(f.Reixa->rowCount(), 1);
    EXPECT_EQ(f.fPosicio, epTPTReixa);
    EXPECT_EQ(f.Dades->Acumulats.Total, total);
    struct tCas {
        const char* tecles;
        bool aplicat;
        int percentatge;  // applied
    };
    // Nothing, then 10 %, then 150 % taken as 100 % of what is left.
    const tCas casos[] = {{"0", false, 0}, {"10", true, 10}, {"150", true, 100}};
    Money esperat = total;
    for (const tCas& c : casos) {
        SCOPED_TRACE(c.tecles);
        if (!f.EditorObert())
            Descompte();
        const int fila = f.Reixa->rowCount() - 1;
        f.EditorCella->setText(QString::fromLatin1(c.tecles));
        ASSERT_EQ(f.Boto2LinA->Tag, 51071);
        QTest::mouseClick(f.Boto2LinA, Qt::LeftButton);
        EXPECT_EQ(f.EditorObert(), !c.aplicat);
        EXPECT_EQ(f.ActivarAplicarDescuento, !c.aplicat);
        if (!c.aplicat)
            continue;
        const Money import = ArrodoneixA2Decimals(DivideixMoneda(MultiplicaMoneda(esperat, Money::fromInteger(c.percentatge)),
                                                                 Money::fromInteger(100)));
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, fila)), import);
        EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Descripcio, fila).trimmed(), TVQTPTA::T(55457).arg(QString::number(c.percentatge) + '%'));
        esperat = esperat - import;
        EXPECT_EQ(f.Dades->Acumulats.Total, esperat);
        EXPECT_EQ(f.fPosicio, epTPTReixa);
    }
    EXPECT_TRUE(esperat.isZero());
    Captura("tpt-discount-1024x768.png");
    // A discount line goes at once with SALIR on it.
    f.Reixa->setCurrentCell(f.Reixa->rowCount() - 1, 0);
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_EQ(f.Reixa->rowCount(), 2);
}

TEST_P(FinestraTPT, AnUnpricedArticleOpensItsPriceOnEachLine)
{
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_UBICACIO) VALUES ('PL','PESCADO LONJA',100,1,'')");
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    for (int vegada = 1; vegada <= 2; ++vegada) {
        SCOPED_TRACE(vegada);
        ASSERT_TRUE(f.EntraCodi("PL"));
        EXPECT_EQ(f.Reixa->rowCount(), vegada);
        EXPECT_EQ(f.fPosicio, epTPTReixaPreu);
        ASSERT_TRUE(f.EditorObert());
        f.EditorCella->setText(QStringLiteral("18"));
        QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, vegada - 1)), Money::fromInteger(18));
        EXPECT_EQ(f.fPosicio, epTPTReixa);
    }
}

TEST_P(FinestraTPT, TheQuickCashPaymentGoesThroughTheCashMachineAndARetryPostsOnly)
{
    // A cash machine answering every charge as paid.
    testsupport::PeerPagament maquina(0, [](const QByteArray&) { return testsupport::AccioPeer{"#0#", true, false}; });
    {
        QFile cfg(root.file(QStringLiteral("Z72CASHLOGY.TXT")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QByteArray::number(maquina.Port()) + "\r\n");
    }
    tZ72CaixoEfectiu::Finalitza();
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    const Money total = f.Dades->Acumulats.Total;
    const auto Cobraments = [&] {
        int n = 0;
        for (const QByteArray& p : maquina.Peticions())
            n += p.startsWith("#C#");
        return n;
    };
    // The first posting fails after the machine took the money: the cashier is told, the table
    // stays and the collection is kept.
    int intents = 0;
    TVQTPT::OnPassaACobrat = [&](tVQTPC_Dades& m, int taula, int persones, const tVQTPC_Cobraments& c) {
        EXPECT_EQ(c.Cobrat1.Import, total);
        EXPECT_TRUE(c.Cobrat1.Moneda.isEmpty());
        if (++intents == 1)
            throw std::runtime_error("disco lleno");
        m.PassarDocumentACobrat(taula, persones, &c);
    };
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_EQ(Cobraments(), 1);
    EXPECT_EQ(intents, 1);
    EXPECT_TRUE(f.HiHaDocument());
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_TRUE(fMissatges[0].contains("disco lleno")) << fMissatges[0].toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCAJ").toInt(), 0);
    // FIN again posts without charging a second time.
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_EQ(Cobraments(), 1);
    EXPECT_EQ(intents, 2);
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_GT(Valor("SELECT COUNT(*) FROM KDCAJ").toInt(), 0);
    // The next table's payment is charged again.
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,6,0,'')");
    ObreTaula(f, 6);
    ASSERT_TRUE(f.HiHaDocument());
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_EQ(Cobraments(), 2);
    EXPECT_FALSE(f.HiHaDocument());
}

TEST_P(FinestraTPT, AMenuIsEnteredSectionBySection)
{
    // Menu MD: any number of drinks, then a main course.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MD','MENU DIA',100,1,15,'')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MD',1,200,'S','N')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MD',2,100,'N','N')");
    TVQTPT& f = Obre(QSize(1024, 768));
    const auto TocaCella = [&](int k) {
        tTPTDatosPanel& d = f.PanelArticulos->Dades();
        int files = 0, columnes = 0;
        DonaFilesColumnesReals(f.PanelArticulos->width(), f.PanelArticulos->height(), f.PanelArticulos->AlturaPeu(), d, files,
                               columnes);
        Toca(f.PanelArticulos, k / columnes, k % columnes);
    };
    const auto Seccio = [&](int codi) {
        for (int i = 1; i < f.Llistes.SeccionsCodi.size(); ++i)
            if (f.Llistes.SeccionsCodi[i].trimmed() == QString::number(codi))
                return i;
        return -1;
    };
    ObreTaula(f, 5);
    ASSERT_EQ(f.IndexSeccioActiu, Seccio(100));
    TocaCella(f.Llistes.ArticlesCodi.indexOf("MD") - f.FPrimerArticleMostrat);
    ASSERT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 0), "MD");
    // The drinks: the sections are closed meanwhile and the first button steps the menu on.
    EXPECT_EQ(f.IndexSeccioActiu, Seccio(200));
    EXPECT_FALSE(f.PanelSecciones->isEnabled());
    EXPECT_EQ(f.BotonsMenuArticles(), 1);
    const int primeraBeguda = f.Llistes.SeccionsPrimerArticle.value(Seccio(200)).toInt();
    EXPECT_EQ(f.FPrimerArticleMostrat, primeraBeguda);
    TocaCella(1);
    TocaCella(1);
    EXPECT_EQ(f.Reixa->rowCount(), 3);
    EXPECT_EQ(f.IndexSeccioActiu, Seccio(200));
    Captura("tpt-menu-1024x768.png");
    TocaCella(0);
    // The main course ends the menu; the panels are as before it.
    EXPECT_EQ(f.IndexSeccioActiu, Seccio(100));
    EXPECT_EQ(f.BotonsMenuArticles(), 0);
    TocaCella(f.Llistes.ArticlesCodi.indexOf("A1") - f.FPrimerArticleMostrat);
    EXPECT_EQ(f.Reixa->rowCount(), 4);
    EXPECT_TRUE(f.Dades->LiniesBarrejaATractar.isEmpty());
    EXPECT_TRUE(f.PanelSecciones->isEnabled());
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(f.Reixa->fGetCells(f.Cols.Descripcio, r).startsWith('*'));
        EXPECT_TRUE(f.Reixa->fGetCells(f.Cols.Preu, r).isEmpty());
    }
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 3), "A1");
    // Parked with the menu's lines.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 4);
}

TEST_P(FinestraTPT, AFreeObservationIsTypedOnTheOnScreenKeyboard)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    // Observations and supplements of the steak's section; the first button is the free text.
    ASSERT_EQ(f.Boto2LinC->Tag, 51080);  // the short caption on a narrow monitor
    QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
    ASSERT_TRUE(f.fTPTMostrantObservacionsiSuplements);
    ASSERT_EQ(f.Llistes.ArticlesDescripcio.value(f.FPrimerArticleMostrat), TVQTPTA::T(55419));
    Toca(f.PanelArticulos, 0, 0);
    ASSERT_TRUE(f.EditorObert());
    EXPECT_EQ(f.fPosicio, epTPTReixaDescripcio);
    tZ72TeclatVirtualF* t = tZ72TeclatVirtualF::Instancia();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvTPVTactil);
    for (const char* tecla : {"SpeedButtonS", "SpeedButtonI", "SpeedButtonN", "SpeedButtonESPAI", "SpeedButtonA", "SpeedButtonJ",
                              "SpeedButtonO"}) {
        tZ72BotoTPT* b = t->Tecla(QString::fromLatin1(tecla));
        ASSERT_NE(b, nullptr) << tecla;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(f.EditorCella->text(), "SIN AJO");
    Captura("tpt-observation-1024x768.png");
    QTest::mouseClick(t->Tecla(QStringLiteral("SpeedButtonINTRO")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(f.EditorObert());
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvNo);
    ASSERT_EQ(f.Reixa->rowCount(), 2);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Descripcio, 1), "SIN AJO");
    EXPECT_TRUE(f.Reixa->fGetCells(f.Cols.Codi, 1).isEmpty());
    // A free text given up leaves no row.
    Toca(f.PanelArticulos, 0, 0);
    ASSERT_TRUE(f.EditorObert());
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_FALSE(f.EditorObert());
    EXPECT_EQ(f.Reixa->rowCount(), 2);
    // A free text goes right after the current row and counts no units.
    f.Reixa->setCurrentCell(0, f.Cols.Codi);
    Toca(f.PanelArticulos, 0, 0);
    ASSERT_TRUE(f.EditorObert());
    ASSERT_EQ(f.Reixa->rowCount(), 3);
    EXPECT_EQ(f.Reixa->currentRow(), 1);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Quantitat, 1), "0");
    f.EditorCella->setText("POCO SAL");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.EditorObert());
    ASSERT_EQ(f.Reixa->rowCount(), 3);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Descripcio, 1), "POCO SAL");
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Descripcio, 2), "SIN AJO");
    Captura("tpt-observations-1024x768.png");
    // Parked: the observations are stored under the steak.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_DESCRIP='SIN AJO'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_DESCRIP='POCO SAL'").toInt(), 1);
}

TEST_P(FinestraTPT, ObservationsShowTheSectionOfTheSelectedDish)
{
    // A section of observations only, for dishes whose own section has none.
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,OBSERVACIO) VALUES (300,'NOTAS',3,'PARA LLEVAR')");
    TVQTPT& f = Obre(QSize(1024, 768));
    ASSERT_GT(Seccio(f, 300), 0);
    ObreTaula(f, 5);
    TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("A1"));
    f.TocaSeccio(Seccio(f, 200) - f.FPrimeraSeccioMostrada);
    ASSERT_EQ(f.IndexSeccioActiu, Seccio(f, 200));
    TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("A2"));
    ASSERT_EQ(f.Reixa->rowCount(), 2);
    // An observation under the wine: it goes by the wine's dish.
    f.Reixa->setRowCount(3);
    f.Reixa->fSetCells(f.Cols.Descripcio, 2, "FRESCO");
    struct tCas {
        int fila;
        int seccio;  // shown while the observations are on
    };
    // The steak's section has observations; the wine's has none: the section of observations only.
    for (const tCas c : {tCas{0, 100}, tCas{1, 300}, tCas{2, 300}}) {
        SCOPED_TRACE(c.fila);
        f.Reixa->setCurrentCell(c.fila, f.Cols.Codi);
        ASSERT_EQ(f.Boto2LinC->Tag, 51080);
        QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
        ASSERT_TRUE(f.fTPTMostrantObservacionsiSuplements);
        EXPECT_EQ(f.IndexSeccioActiu, Seccio(f, c.seccio));
        EXPECT_EQ(f.FPrimerArticleMostrat, f.Llistes.SeccionsPrimeraObservacio.value(Seccio(f, c.seccio)).toInt());
        // Off: the section shown before comes back with its articles.
        ASSERT_EQ(f.Boto2LinC->Tag, 51081);
        QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
        EXPECT_FALSE(f.fTPTMostrantObservacionsiSuplements);
        EXPECT_EQ(f.IndexSeccioActiu, Seccio(f, 200));
        EXPECT_EQ(f.FPrimerArticleMostrat, f.Llistes.SeccionsPrimerArticle.value(Seccio(f, 200)).toInt());
    }
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

TEST_P(FinestraTPT, TheFreeObservationButtonRetypesTheSelectedObservation)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("A1"));
    // The section's observation under the steak.
    QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
    ASSERT_TRUE(f.fTPTMostrantObservacionsiSuplements);
    TocaEntrada(f, f.Llistes.ArticlesDescripcio.indexOf("POCO HECHO"));
    ASSERT_EQ(f.Reixa->rowCount(), 2);
    QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
    ASSERT_FALSE(f.fTPTMostrantObservacionsiSuplements);
    // On a dish the button types its price; on the observation, its text.
    f.TocaSeccio(Seccio(f, 200) - f.FPrimeraSeccioMostrada);
    f.Reixa->setCurrentCell(0, f.Cols.Codi);
    EXPECT_EQ(f.Boto2LinD->Tag, 51065);
    f.Reixa->setCurrentCell(1, f.Cols.Codi);
    ASSERT_EQ(f.Boto2LinD->Tag, 51068);
    ASSERT_TRUE(f.Boto2LinD->isEnabled());
    QTest::mouseClick(f.Boto2LinD, Qt::LeftButton);
    // The steak's observations are shown and the text is typed on the on-screen keyboard.
    EXPECT_TRUE(f.fTPTMostrantObservacionsiSuplements);
    EXPECT_EQ(f.IndexSeccioActiu, Seccio(f, 100));
    EXPECT_EQ(f.FPrimerArticleMostrat, f.Llistes.SeccionsPrimeraObservacio.value(Seccio(f, 100)).toInt());
    ASSERT_TRUE(f.EditorObert());
    EXPECT_EQ(f.fPosicio, epTPTReixaDescripcio);
    EXPECT_EQ(f.EditorCella->text(), "POCO HECHO");
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvTPVTactil);
    f.EditorCella->setText("MUY HECHO");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.EditorObert());
    EXPECT_EQ(tZ72TeclatVirtualF::UltimAspecteMostrat(), tvNo);
    ASSERT_EQ(f.Reixa->rowCount(), 2);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Descripcio, 1), "MUY HECHO");
    // Observations off: the drinks come back.
    QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
    EXPECT_EQ(f.IndexSeccioActiu, Seccio(f, 200));
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_DESCRIP='MUY HECHO'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 2);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

TEST_P(FinestraTPT, ADishRemovedFromAMenuTakesItsPriceOffWhenItsSectionAddsIt)
{
    // Two menus of drinks then a main course: MA adds the drink's price to the menu's, MN does not.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MA','MENU A',100,1,15,'')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MN','MENU N',100,1,15,'')");
    for (const char* menu : {"MA", "MN"}) {
        Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('%1',1,200,'S','%2')")
                    .arg(menu, menu == QLatin1String("MA") ? "S" : "N"));
        Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('%1',2,100,'N','N')")
                    .arg(menu));
    }
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    for (const bool acumula : {true, false}) {
        const QString menu = acumula ? "MA" : "MN";
        SCOPED_TRACE(menu.toStdString());
        f.SeleccionaSeccio("100");
        TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf(menu));
        ASSERT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 0), menu);
        const Money preuMenu = TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, 0));
        ASSERT_EQ(f.IndexSeccioActiu, Seccio(f, 200));
        // The wine, with VAT on a ticket: 5 + 21 %.
        TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("A2"));
        ASSERT_EQ(f.Reixa->rowCount(), 2);
        ASSERT_TRUE(f.Reixa->fGetCells(f.Cols.Descripcio, 1).startsWith('*'));
        const Money vi = Money::fromUnits(60500);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, 0)), acumula ? preuMenu + vi : preuMenu);
        // SALIR on the wine: the menu's price is its own again, and so is the total.
        f.Reixa->setCurrentCell(1, f.Cols.Codi);
        ASSERT_EQ(f.BotoSalir->Tag2, tTPT_Esborrar);
        QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        ASSERT_EQ(f.Reixa->rowCount(), 1);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, 0)), preuMenu);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0)), preuMenu);
        EXPECT_EQ(f.Dades->Acumulats.Total, preuMenu);
        // The menu itself goes with SALIR on it.
        f.Reixa->setCurrentCell(0, f.Cols.Codi);
        QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        EXPECT_TRUE(f.Reixa->EstaReixaBuida());
        EXPECT_TRUE(f.Dades->LiniesBarrejaATractar.isEmpty());
    }
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

TEST_P(FinestraTPT, ADishOfTwoUnitsLoweredUnitByUnitKeepsTheMenusOwnPrice)
{
    // A menu whose drinks add their price to the menu's.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MB','MENU B',100,1,15,'')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MB',1,200,'S','S')");
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    f.SeleccionaSeccio("100");
    TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("MB"));
    ASSERT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 0), "MB");
    const Money preuMenu = TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, 0));
    ASSERT_FALSE(preuMenu.isZero());
    // The wine, then typed up to two glasses: each adds its price to the menu's.
    TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("A2"));
    ASSERT_EQ(f.Reixa->rowCount(), 2);
    QString dues = QStringLiteral("2");
    f.Reixa->setCurrentCell(1, f.Cols.Quantitat);
    ASSERT_TRUE(f.Dades->MatriuFesValida(f.Dades->Reixa, f.Cols.Quantitat, 1, dues, true));
    const Money vi = Money::fromUnits(60500);
    const Money dosVins = vi + vi;
    ASSERT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, 0)), preuMenu + dosVins);
    // One glass less: the menu loses one glass and keeps its own price.
    struct tPas {
        int files;
        Money preu;
    };
    for (const tPas pas : {tPas{2, preuMenu + vi}, tPas{1, preuMenu}}) {
        SCOPED_TRACE(pas.files);
        f.Reixa->setCurrentCell(1, f.Cols.Codi);
        ASSERT_EQ(f.BotoSalir->Tag2, tTPT_Esborrar);
        QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        ASSERT_EQ(f.Reixa->rowCount(), pas.files);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Preu, 0)), pas.preu);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0)), pas.preu);
        EXPECT_EQ(f.Dades->Acumulats.Total, pas.preu);
    }
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

// A menu of two units: a dish of a section that adds its price puts on the menu what the
// re-pricing of the lines gives, and taking it away unit by unit takes off just that.
TEST_P(FinestraTPT, ADishOfAMenuOfTwoUnitsAddsAndTakesOffTheSame)
{
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MR','MENU R',100,1,15,'')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MU','MENU U',100,1,15,'')");
    // MR: a drink for the table (one, whatever the menus); MU: a drink per menu.
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MR',1,200,'S','S')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MU',1,200,'N','S')");
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    const Money vi = Money::fromUnits(60500);
    for (const char* codi : {"MR", "MU"}) {
        SCOPED_TRACE(codi);
        f.SeleccionaSeccio("100");
        TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf(QString::fromLatin1(codi)));
        ASSERT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 0), codi);
        QString dos = QStringLiteral("2");
        f.Reixa->setCurrentCell(0, f.Cols.Quantitat);
        ASSERT_TRUE(f.Dades->MatriuFesValida(f.Dades->Reixa, f.Cols.Quantitat, 0, dos, true));
        const Money menus = TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0));
        ASSERT_FALSE(menus.isZero());
        TocaEntrada(f, f.Llistes.ArticlesCodi.indexOf("A2"));
        ASSERT_EQ(f.Reixa->rowCount(), 2);
        const Money vins = MultiplicaMoneda(TextAMoneda(f.Reixa->fGetCells(f.Cols.Quantitat, 1)), vi);
        EXPECT_EQ(vins, QLatin1String(codi) == u"MR" ? vi : vi + vi);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0)), menus + vins);
        // What the re-pricing of every line gives is what was shown.
        f.Dades->Recalcular_Ives_PreusUnit_Imports_Linies();
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0)), menus + vins);
        // SALIR on the dish until it is gone: the two menus alone again.
        for (int i = 0; i < 3 && f.Reixa->rowCount() > 1; ++i) {
            f.Reixa->setCurrentCell(1, f.Cols.Codi);
            ASSERT_EQ(f.BotoSalir->Tag2, tTPT_Esborrar);
            QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        }
        ASSERT_EQ(f.Reixa->rowCount(), 1);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Import, 0)), menus);
        EXPECT_EQ(f.Dades->Acumulats.Total, menus);
        for (int i = 0; i < 3 && !f.Reixa->EstaReixaBuida(); ++i) {
            f.Reixa->setCurrentCell(0, f.Cols.Codi);
            QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        }
        ASSERT_TRUE(f.Reixa->EstaReixaBuida());
    }
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

TEST_P(FinestraTPT, TheRoomChargeMakesTheTableAHotelDeliveryNote)
{
    // Without a hotel program the button is not there.
    {
        TVQTPT& f = Obre(QSize(1024, 768));
        ObreTaula(f, 5);
        EXPECT_NE(f.Boto2LinB->Tag, 51064);
        QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        fFinestra.reset();
    }
    // A small script stands in for the hotel program: it answers room 105.
    const QString carpeta = root.file(QStringLiteral("hotel"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile script(carpeta + QStringLiteral("/hotelprog"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "for a in \"$@\"; do case \"$a\" in -f*) f=\"${a#-f}\";; esac; done\n"
                 "printf '<-HAB: 105\\r\\n' >> \"$f\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        QSettings ini(root.file(QStringLiteral("QUORVA.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Hotel/Programa"), script.fileName());
    }
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("DIALOGO"));
    doc.appendChild(arrel);
    QDomElement controls = doc.createElement(QStringLiteral("controles"));
    arrel.appendChild(controls);
    for (const auto& [nom, valor] : {std::pair{"NUMERO_EMPRESA", "7"}, std::pair{"RUTA_EMPRESA", "/datos/hotel"}}) {
        QDomElement e = doc.createElement(QStringLiteral("edit"));
        QDomElement n = doc.createElement(QStringLiteral("nombre"));
        n.appendChild(doc.createTextNode(QString::fromLatin1(nom)));
        QDomElement t = doc.createElement(QStringLiteral("text"));
        t.appendChild(doc.createTextNode(QString::fromLatin1(valor)));
        e.appendChild(n);
        e.appendChild(t);
        controls.appendChild(e);
    }
    GravaConfiguracioXML(3, QStringLiteral("IDDLG_VQTPCO"), QString(), &context, doc);
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    ASSERT_EQ(f.Boto2LinB->Tag, 51064);
    ASSERT_TRUE(f.Boto2LinB->isEnabled());
    QTest::mouseClick(f.Boto2LinB, Qt::LeftButton);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.Dades->DadesEmpresa.TipusOperacio, etdTPV_Albara);
    EXPECT_EQ(f.Dades->pHabitacio.trimmed(), "105");
    EXPECT_EQ(f.NomTipusDocument->text(), TVQTPTA::T(51006));
    EXPECT_EQ(Valor("SELECT V_TIP_DOC FROM KDTPV WHERE V_MESA=5").toString(), "A");
    EXPECT_EQ(Valor("SELECT V_HABITACI FROM KDTPV WHERE V_MESA=5").toString().trimmed(), "105");
    Captura("tpt-room-1024x768.png");
    // FIN: the delivery note is stored as paid and stays on the table.
    f.Dades->ImpressoraTPVActivada = false;
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.Dades->EstatDocument(), etCobrat);
    EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=5").toString(), "C");
    // SALIR frees the paid table without asking.
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(EstatTaula(5), "-");
}

TEST_P(FinestraTPT, PanelsAreReadBackIntoTheLayoutAndStoredAsMoved)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    // Read back as laid out: the record is unchanged but for the stacking the window made.
    tTPTDatosConfiguracion abans = f.DatosConfiguracion;
    f.OmpleDatosConfiguracionDePanellsFinestra();
    for (int k = 0; k <= tpDisplay; ++k) {
        SCOPED_TRACE(k);
        const tTPTDatosPanel& a = abans.Panells[k];
        const tTPTDatosPanel& b = f.DatosConfiguracion.Panells[k];
        if (!f.Panell(k)->isHidden()) {
            EXPECT_EQ(QRect(b.Left, b.Top, b.Width, b.Height), QRect(a.Left, a.Top, a.Width, a.Height));
        }
        EXPECT_GE(b.nFrontBack, 0);
        EXPECT_LE(b.nFrontBack, tpDisplay);
    }
    // The keypad moved and brought to the front: stored so and read again by the next window.
    f.PanelNumeros->setGeometry(40, 420, 380, 200);
    f.PanelNumeros->raise();
    f.OmpleDatosConfiguracionDePanellsFinestra();
    EXPECT_EQ(f.DatosConfiguracion.DatosPanelNumeros().nFrontBack, tpDisplay);
    ASSERT_TRUE(f.DatosConfiguracion.GuardaConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768));
    fFinestra.reset();
    TVQTPT& g = Obre(QSize(1024, 768));
    EXPECT_EQ(g.PanelNumeros->geometry(), QRect(40, 420, 380, 200));
    Captura("tpt-readback-1024x768.png");
}

TEST_P(FinestraTPT, TheLanguageButtonCyclesTheConfiguredLanguages)
{
    Executa("UPDATE KDINI SET I_IDIOMAS='S', I_IDIOMA1='', I_IDIOMA2='ENGLISH', I_IDIOMA3='', I_IDIOMA4='FRANÇAIS', "
            "I_IDIOMA5='', I_IDIOMA6=''");
    context.RefrescaValorsTaulaINI();
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    ASSERT_EQ(f.Boto2LinC->Tag, 51052);
    ASSERT_TRUE(f.Boto2LinC->isEnabled());
    struct tPas {
        int idioma;
        const char* caption;
    };
    const tPas passos[] = {{2, "ENGLISH"}, {4, "FRANÇAIS"}, {0, nullptr}, {2, "ENGLISH"}};
    for (const tPas& p : passos) {
        QTest::mouseClick(f.Boto2LinC, Qt::LeftButton);
        EXPECT_EQ(f.Dades->DadesEmpresa.Idioma, p.idioma);
        EXPECT_EQ(Valor("SELECT V_IDIOMA FROM KDTPV WHERE V_MESA=5").toInt(), p.idioma);
        // The button shows the language's name, or its own caption with none.
        EXPECT_EQ(f.Boto2LinC->Caption2Lin, p.caption ? QString::fromUtf8(p.caption) : TVQTPTA::T(51052));
    }
}

TEST_P(FinestraTPT, ACounterSaleIsATicketWithoutATable)
{
    Executa("UPDATE KDINI SET I_REC_FACT='M'");
    context.RefrescaValorsTaulaINI();
    TVQTPT& f = Obre(QSize(1024, 768));
    Toca(f.PanelVendedores, 1, 0);
    ASSERT_EQ(f.Boto2LinD->Tag, 55431);
    ASSERT_TRUE(f.Boto2LinD->isEnabled());
    QTest::mouseClick(f.Boto2LinD, Qt::LeftButton);
    ASSERT_TRUE(f.Dades->VendaMostrador);
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    // Two articles by touch and one by its barcode make the ticket.
    Toca(f.PanelArticulos, 0, 0);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    Toca(f.PanelArticulos, 0, 1);
    EXPECT_TRUE(f.EntraCodi("A2"));
    EXPECT_EQ(f.Reixa->rowCount(), 3);
    EXPECT_TRUE(f.EditNumeroTaula->text().isEmpty());
    // A counter sale with lines occupies no table: it is named a counter sale, never OCUPADA.
    EXPECT_EQ(f.TexteEstatTaula->text(), TVQTPTA::T(55503));
    EXPECT_FALSE(f.BotoAceptar->isEnabled());  // nothing to park
    Captura("tpt-counter-1024x768.png");
    // FIN takes it in cash: nothing stays open, and the window waits for the next one.
    f.Dades->ImpressoraTPVActivada = false;
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_TRUE(f.Dades->VendaMostrador);
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 0);
    EXPECT_GT(Valor("SELECT COUNT(*) FROM KDCAJ").toInt(), 0);
    // Switched off: back to the table number.
    ASSERT_EQ(f.Boto2LinD->Tag, 55432);
    QTest::mouseClick(f.Boto2LinD, Qt::LeftButton);
    EXPECT_FALSE(f.Dades->VendaMostrador);
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
}

TEST_P(FinestraTPT, KeysStandForTheButtonsShowingTheirPicture)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    Toca(f.PanelArticulos, 0, 1);
    Toca(f.PanelArticulos, 0, 1);  // two breads on the second row
    ASSERT_EQ(f.fPosicio, epTPTReixa);
    ASSERT_EQ(f.Reixa->currentRow(), 1);
    struct tCas {
        Qt::Key tecla;
        tTPTPosicio posicio;
        int fila;
        int files;
        const char* quantitat;  // of row 1
    };
    const tCas casos[] = {
        {Qt::Key_Up, epTPTReixa, 0, 2, "2"},      // ANT shows "up"
        {Qt::Key_Down, epTPTReixa, 1, 2, "2"},    // SIG shows "down"
        {Qt::Key_Delete, epTPTReixa, 1, 2, "1"},  // SALIR shows "delete": one unit less
        {Qt::Key_Escape, epTPTReixa, 1, 2, "1"},  // SALIR does not show "cancel": nothing
        {Qt::Key_Home, epTPTBotons, 1, 2, "1"},   // INI shows "undo" in the grid
        {Qt::Key_Home, epTPTReixa, 1, 2, "1"},    // and "start" on the buttons
    };
    for (const tCas& c : casos) {
        SCOPED_TRACE(int(c.tecla));
        QTest::keyClick(&f, c.tecla);
        EXPECT_EQ(f.fPosicio, c.posicio);
        EXPECT_EQ(f.Reixa->currentRow(), c.fila);
        EXPECT_EQ(f.Reixa->rowCount(), c.files);
        EXPECT_EQ(TextAMoneda(f.Reixa->fGetCells(f.Cols.Quantitat, 1)), TextAMoneda(c.quantitat));
    }
}

// A table whose bill is paid is shown paid; freed, it serves the next guests: a new document,
// its own lines and its own payment, also after the Z closing.
TEST_P(FinestraTPT, APaidTableServesTheNextGuests)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    f.Dades->ImpressoraTPVActivada = false;  // no ticket printer here
    for (int vegada = 1; vegada <= 2; ++vegada) {
        ObreTaula(f, 5);
        ASSERT_TRUE(f.HiHaDocument()) << vegada << fMissatges.join('|').toStdString();
        ASSERT_EQ(f.Dades->fEstat(), eTPC_Alta) << vegada;
        Toca(f.PanelArticulos, 0, 0);
        fMissatges.clear();
        QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
        EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
        EXPECT_EQ(EstatTaula(5), "C") << vegada;
        EXPECT_GT(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 0);
        if (vegada == 1) {
            // The day is closed with the paid bill still on the table.
            tVQConfiguracioZ z;
            z.Impressio = tVQTPC_ZNoImprimir;
            z.Terminal = context.LUsuari();
            tVQTPC_Z::Executa(&context, z);
            EXPECT_GT(Valor("SELECT COUNT(*) FROM KDCAJ WHERE J_ACUMULAD='S'").toInt(), 0);
            EXPECT_EQ(EstatTaula(5), "C");
        }
        // Back on the table: its paid bill is shown, not refused, and not taken for changes.
        ObreTaula(f, 5);
        ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
        EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
        EXPECT_EQ(f.Dades->EstatDocument(), etCobrat);
        EXPECT_EQ(f.fPosicio, epTPTBotons);
        EXPECT_EQ(f.TexteEstatTaula->text(), TVQTPTA::T(51034));
        EXPECT_FALSE(f.PanelArticulos->isEnabled());
        EXPECT_FALSE(f.BotoFIN->isEnabled());
        tZ72BDLock altre;
        const QString id = QStringLiteral("cap=%1").arg(f.Dades->DocumentAparcat.Capcalera.V_NUM_CAP);
        EXPECT_TRUE(altre.Get_Lock(id, tZ72BD_Empresa, QStringLiteral("MARTA")));
        altre.Release_Lock();
        // SALIR frees it without asking.
        ASSERT_TRUE(f.BotoSalir->isEnabled());
        QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
        EXPECT_FALSE(f.HiHaDocument());
        EXPECT_EQ(EstatTaula(5), "-");
        EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    }
    EXPECT_GE(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 2);
    // Moving a shown document onto a paid table is refused with the paid table's message.
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    ASSERT_EQ(EstatTaula(5), "C");
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,6,0,'')");
    ObreTaula(f, 6);
    Toca(f.PanelArticulos, 0, 0);
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ObreTaula(f, 6);
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    fMissatges.clear();
    QTest::mouseClick(f.Boto2LinD, Qt::LeftButton);
    QTest::mouseClick(f.BotonsNumeros[5], Qt::LeftButton);
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(51098).arg(5)});
    EXPECT_EQ(f.EditNumeroTaula->text(), "6");
}

// With no floor plan any table number is a table; OK on a blank table field tells the waiter to
// type it. With a plan, OK on the blank field is the search: the touch map picks the table.
TEST_P(FinestraTPT, TablesWithAndWithoutAFloorPlan)
{
    Executa("DELETE FROM KDMES WHERE M_TIPO_REG='M'");
    TVQTPT& f = Obre(QSize(1024, 768));
    int mapes = 0;
    TVQTPT::OnMostraTaulesTactil = [&] {
        ++mapes;
        return 5;
    };
    ObreTaula(f, 42);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(EstatTaula(42), "R");
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    ASSERT_FALSE(f.HiHaDocument());
    EXPECT_EQ(EstatTaula(42), "-");
    // OK on a blank field: no map to show, the waiter is told.
    f.EditNumeroTaula->clear();
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(55463)});
    EXPECT_EQ(mapes, 0);
    EXPECT_FALSE(f.HiHaDocument());
    // A plan is drawn: OK and BUS on the blank field show the map, and the table picked opens.
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,5,0,'')");
    fMissatges.clear();
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(mapes, 1);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(f.EditNumeroTaula->text(), "5");
    EXPECT_EQ(f.fPosicio, epTPTBotons);
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    ASSERT_FALSE(f.HiHaDocument());
    ASSERT_TRUE(f.BotoBuscar->isEnabled());
    QTest::mouseClick(f.BotoBuscar, Qt::LeftButton);
    EXPECT_EQ(mapes, 2);
    EXPECT_TRUE(f.HiHaDocument());
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    // A number the plan lacks is asked about; No takes it.
    ObreTaula(f, 42);
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(55451).arg(42)});
    EXPECT_TRUE(f.HiHaDocument());
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    // The persons field with a blank table starts a ticket without a table.
    f.EditNumeroTaula->clear();
    Toca(f.PanelVendedores, 1, 0);
    ASSERT_EQ(f.Dades->VenedorCambrerEscollit, 5);
    f.EditPersones->setFocus();
    f.PosaPosicio(epTPT_QUORVAPersones);
    f.EditPersones->setText("2");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    ASSERT_TRUE(f.HiHaDocument());
    EXPECT_EQ(f.Dades->DadesEmpresa.TipusOperacio, etdTPV_Ticket);
    EXPECT_TRUE(f.Dades->pTaula.isEmpty());
    EXPECT_EQ(f.fPosicio, epTPTReixa);
    Toca(f.PanelArticulos, 0, 0);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 0), "A1");
    // BUS in the buttons position does nothing: it is off there.
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    ASSERT_EQ(f.fPosicio, epTPTBotons);
    EXPECT_FALSE(f.BotoBuscar->isEnabled());
    // Parked, the ticket waits without a table; FIN collects it and nothing is left.
    QTest::mouseClick(f.BotoINI, Qt::LeftButton);
    ASSERT_EQ(f.fPosicio, epTPTReixa);
    QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 0);
    EXPECT_GT(Valor("SELECT COUNT(*) FROM KDTIK").toInt(), 0);
}

// The extra buttons reach the devices: the drawer opens through the device layer's drawer
// program, the cash machine's back office and change processes reach the machine.
TEST_P(FinestraTPT, ExtraButtonsOpenTheDrawerAndTheCashMachine)
{
    testsupport::PeerPagament maquina(0, [](const QByteArray&) { return testsupport::AccioPeer{"#0#", true, false}; });
    {
        QFile cfg(root.file(QStringLiteral("Z72CASHLOGY.TXT")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QByteArray::number(maquina.Port()) + "\r\n");
    }
    tZ72CaixoEfectiu::Finalitza();
    const QString marca = root.file(QStringLiteral("calaix-obert"));
    {
        const QString script = root.file(QStringLiteral("calaix.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        QFile cfg(root.file(QStringLiteral("Z72EXECAJON.TXT")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(script.toUtf8());
    }
    OblidaProgramaCalaix();
    // The drawer goes with the right of the cash movements, declared as the program declares it.
    if (!DretsAccesPrograma().EstaDeclarat(51049))
        DretsAccesPrograma().DefineixAcces(51049, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, ConjuntDisponibilitat({aoOberta}));
    tTPTDatosConfiguracion c;
    OmpleConfiguracioPerDefecte(moTactilExecucio, c);
    c.DatosPanelProcesos().BotonesExtra = "AFGHI";
    ASSERT_TRUE(c.GuardaConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768));
    TVQTPT& f = Obre(QSize(1024, 768));
    ASSERT_EQ(f.BotonsExtraPanelProcessos.size(), 5);
    const auto boto = [&](int tag) -> tZ72Boto2LinTPT* {
        for (tZ72Boto2LinTPT* b : f.BotonsExtraPanelProcessos)
            if (b->Tag == tag)
                return b;
        return nullptr;
    };
    for (int tag : {55406, 55412, 55434, 55435, 55437})
        ASSERT_NE(boto(tag), nullptr) << tag;
    // Nothing started yet: the machine is only looked up.
    EXPECT_TRUE(maquina.Peticions().isEmpty());
    EXPECT_TRUE(boto(55406)->isEnabled());
    EXPECT_TRUE(boto(55412)->isEnabled());
    EXPECT_TRUE(boto(55434)->isEnabled());
    EXPECT_TRUE(boto(55435)->isEnabled());
    EXPECT_FALSE(boto(55437)->isEnabled());
    QTest::mouseClick(boto(55406), Qt::LeftButton);
    EXPECT_TRUE(testsupport::Espera([&] { return QFile::exists(marca); }, 5000));
    const auto comandes = [&] {
        QStringList r;
        for (const QByteArray& p : maquina.Peticions())
            r << QString::fromLatin1(p.left(3));
        return r;
    };
    QTest::mouseClick(boto(55412), Qt::LeftButton);
    QTest::mouseClick(boto(55434), Qt::LeftButton);
    QTest::mouseClick(boto(55435), Qt::LeftButton);
    EXPECT_EQ(comandes(), (QStringList{"#I#", "#G#", "#H#", "#A#"}));
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

// The extra buttons of the line: the tare buttons send the scale its tare and untare commands
// through the device layer (a simulated network scale of the model with tare commands), and the
// discount button opens the selected line's discount cell for editing.
TEST_P(FinestraTPT, TheTareButtonsReachTheScaleAndTheDiscountButtonOpensTheCell)
{
    // The workstation's scale is of the model that takes tare commands.
    {
        dal::Connection& comu = context.ConnexioComu();
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_BAS_COD=:c WHERE U_CODIGO=:u"),
                                 {{QStringLiteral("c"), QStringLiteral("MDIBAL CMD")}, {QStringLiteral("u"), context.LUsuari()}}))
            << comu.LastError().toString().toStdString();
        comu.Commit();
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(context.LUsuari()));
    }
    QProcess p;
    p.start(testsupport::DebianPython(), {testsupport::SourceDir() + QStringLiteral("/scripts/make-device-workbook"),
                                          root.file(QStringLiteral("VQDSPNN.XLS"))});
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    InicialitzaTaulaPorts();
    ConfiguraDispositiu(tpvBascula, QStringLiteral("MDIBAL CMD"), QString(), QString(), nullptr, QStringLiteral("VQ"));
    testsupport::PeerTCP bascula([](const QByteArray&) { return QByteArray("#OK#"); });
    tZ72Bascula* b = tZ72Bascula::InicialitzaAmb(nullptr, QStringLiteral("MDIBAL CMD"),
                                                 QStringLiteral("127.0.0.1:%1:1000").arg(bascula.Port()));
    ASSERT_TRUE(b->EstaConnectada());
    // Discounts by line are allowed, the grid shows their column, and the layout has the three buttons.
    Executa("UPDATE KDINI SET I_PRG_DTO='S'");
    context.RefrescaValorsTaulaINI();
    tTPTDatosConfiguracion c;
    OmpleConfiguracioPerDefecte(moTactilExecucio, c);
    c.DatosPanelProcesos().BotonesExtra = "IJK";
    c.DatosPanelDetalle().MostarDescompte = true;
    ASSERT_TRUE(c.GuardaConfiguracio(context.LUsuari(), moTactilExecucio, 1024, 768));
    TVQTPT& f = Obre(QSize(1024, 768));
    const auto boto = [&](int tag) -> tZ72Boto2LinTPT* {
        for (tZ72Boto2LinTPT* x : f.BotonsExtraPanelProcessos)
            if (x->Tag == tag)
                return x;
        return nullptr;
    };
    for (int tag : {55437, 55438, 55439})
        ASSERT_NE(boto(tag), nullptr) << tag;
    const auto comandes = [&] {
        QList<QByteArray> r = bascula.Rebut();
        r.removeAll("#I#");  // the greeting on connecting
        return r;
    };
    // Tare and untare, pressed in that order, reach the scale in that order.
    ASSERT_TRUE(boto(55438)->isEnabled());
    ASSERT_TRUE(boto(55439)->isEnabled());
    QTest::mouseClick(boto(55438), Qt::LeftButton);
    EXPECT_TRUE(testsupport::Espera([&] { return comandes().size() >= 1; }, 5000));
    QTest::mouseClick(boto(55439), Qt::LeftButton);
    EXPECT_TRUE(testsupport::Espera([&] { return comandes().size() >= 2; }, 5000));
    EXPECT_EQ(comandes(), (QList<QByteArray>{"#TF#", "#TR#"}));
    // The discount cell: off until a line with an article is selected in the grid.
    EXPECT_FALSE(boto(55437)->isEnabled());
    ObreTaula(f, 5);
    Toca(f.PanelArticulos, 0, 0);
    ASSERT_EQ(f.Reixa->rowCount(), 1);
    ASSERT_EQ(f.fPosicio, epTPTReixa);
    ASSERT_TRUE(boto(55437)->isEnabled());
    QTest::mouseClick(boto(55437), Qt::LeftButton);
    EXPECT_EQ(f.fPosicio, epTPTReixaDescompte);
    ASSERT_TRUE(f.EditorObert());
    EXPECT_EQ(f.EditorCella->property("columna").toInt(), f.Cols.DTO);
    EXPECT_EQ(f.EditorCella->property("fila").toInt(), 0);
    EXPECT_TRUE(f.EditorCella->isVisible());
    // 10 typed and accepted: the line takes 10 % off.
    const Money abans = f.Dades->Acumulats.Total;
    f.EditorCella->setText(QStringLiteral("10"));
    QTest::keyClick(f.EditorCella, Qt::Key_Return);
    EXPECT_FALSE(f.EditorObert());
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.DTO, 0).trimmed(), "10");
    EXPECT_EQ(f.Dades->Acumulats.Total, ArrodoneixA2Decimals(abans - DivideixMoneda(abans, Money::fromInteger(10))));
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join('|').toStdString();
}

// The grid's foot in each of its layouts shows the document's totals whatever the window holds:
// nothing, a table with lines, or a paid bill shown again.
TEST_P(FinestraTPT, TheGridFootShowsTheTotalsInEveryLayoutAndState)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    f.Dades->ImpressoraTPVActivada = false;  // no ticket printer here
    tTPTPeu& peu = *f.PeuReixa;
    const auto etiqueta = [&](const char* nom) { return peu.Etiqueta(QLatin1String(nom)); };
    const auto text = [&](const char* nom) { return etiqueta(nom)->text().trimmed(); };
    // One steak: 10,00 and its 21 % VAT, 2,10, on top; the grid shows it at 12,10 and the sums add
    // what the grid shows.
    const struct Estat {
        const char* Nom;
        const char* Suma;
        const char* Iva;
        const char* Total;
        bool Imports = true;  // whether the amounts are checked
    } buit{"empty", "", "", ""}, ambLinies{"with lines", "12,10", "2,10", "12,10"},
        // The paid bill shown again keeps neither its lines nor its total in the open document:
        // only its titles are checked.
        cobrat{"paid", "", "", "", false};
    const int taula = 5;
    for (const tVQTPC_EstilPeu estil : {epPeuNormal, epPeuGran, epPeuPlats}) {
        SCOPED_TRACE(int(estil));
        f.Dades->EstilPeu = estil;
        f.AdaptaPeuReixaSegonsEstilPeu();
        const auto comprova = [&](const Estat& e) {
            SCOPED_TRACE(e.Nom);
            EXPECT_TRUE(etiqueta("LPeuTotal")->isVisible());
            EXPECT_FALSE(text("LPeuTotal").isEmpty());
            if (estil == epPeuPlats) {
                // The dishes' layout: the courses on the left, the total split into units and cents.
                EXPECT_FALSE(etiqueta("LPeuSumes")->isVisible());
                EXPECT_FALSE(etiqueta("LPeuIVA")->isVisible());
                EXPECT_TRUE(etiqueta("ImportTotal")->isVisible());
                EXPECT_TRUE(etiqueta("ImportTotalDecimals")->isVisible());
                if (e.Imports) {
                    EXPECT_EQ(text("ImportTotal") + text("ImportTotalDecimals"), QString::fromLatin1(e.Total));
                }
            } else {
                for (const char* n : {"LPeuSumes", "LPeuIVA", "Suma", "TotIVA", "ImportTotal"})
                    EXPECT_TRUE(etiqueta(n)->isVisible()) << n;
                EXPECT_FALSE(text("LPeuSumes").isEmpty());
                EXPECT_FALSE(text("LPeuIVA").isEmpty());
                if (e.Imports) {
                    EXPECT_EQ(text("Suma"), QString::fromLatin1(e.Suma));
                    EXPECT_EQ(text("TotIVA"), QString::fromLatin1(e.Iva));
                    EXPECT_EQ(text("ImportTotal"), QString::fromLatin1(e.Total));
                }
            }
            // Each amount inside the foot, not run off its edge.
            for (const char* n : {"Suma", "TotIVA", "ImportTotal", "ImportTotalDecimals", "LPeuTotal"})
                if (etiqueta(n)->isVisible()) {
                    EXPECT_TRUE(peu.rect().contains(etiqueta(n)->geometry())) << n;
                }
        };
        ASSERT_FALSE(f.HiHaDocument());
        comprova(buit);
        ObreTaula(f, taula);
        ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
        Toca(f.PanelArticulos, 0, 0);
        ASSERT_EQ(f.Reixa->rowCount(), 1);
        comprova(ambLinies);
        Captura(QStringLiteral("tpt-foot-%1.png").arg(int(estil)));
        // Paid, the window is blank again; the paid bill shown again keeps its totals.
        QTest::mouseClick(f.BotoFIN, Qt::LeftButton);
        ASSERT_FALSE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
        ASSERT_EQ(EstatTaula(taula), "C");
        comprova(buit);
        ObreTaula(f, taula);
        ASSERT_TRUE(f.HiHaDocument());
        ASSERT_EQ(f.Dades->EstatDocument(), etCobrat);
        comprova(cobrat);
        QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
        ASSERT_FALSE(f.HiHaDocument());
        comprova(buit);
    }
}

TEST_P(FinestraTPT, TheCrossClearsTheTypedTableAndOnlyTheLabelledButtonCloses)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    ASSERT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    // Nothing typed: the cancel button says that it leaves.
    EXPECT_EQ(f.BotoSalir->Tag2, tTPT_Cancelar);
    EXPECT_FALSE(TVQTPTA::T(50129).isEmpty());
    EXPECT_EQ(f.BotoSalir->text(), TVQTPTA::T(50129));
    // A table typed on the keypad: the button is a bare cross, and the cross clears the field.
    QTest::mouseClick(f.BotonsNumeros[1], Qt::LeftButton);
    QTest::mouseClick(f.BotonsNumeros[2], Qt::LeftButton);
    EXPECT_EQ(f.EditNumeroTaula->text(), "12");
    EXPECT_TRUE(f.BotoSalir->text().isEmpty());
    Captura("tpt-cross-1024x768.png");
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_TRUE(f.EditNumeroTaula->text().isEmpty());
    EXPECT_TRUE(f.isVisible()) << "the cross closed the window";
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(f.BotoSalir->text(), TVQTPTA::T(50129));
    // Escape on a typed number clears it too.
    QTest::mouseClick(f.BotonsNumeros[7], Qt::LeftButton);
    QTest::keyClick(f.EditNumeroTaula, Qt::Key_Escape);
    EXPECT_TRUE(f.EditNumeroTaula->text().isEmpty());
    EXPECT_TRUE(f.isVisible());
    // An open table's buttons carry no caption.
    ObreTaula(f, 5);
    ASSERT_TRUE(f.HiHaDocument()) << fMissatges.join('|').toStdString();
    EXPECT_TRUE(f.BotoSalir->text().isEmpty());
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    ASSERT_FALSE(f.HiHaDocument());
    // With the fields empty the labelled button leaves the window.
    ASSERT_EQ(f.BotoSalir->text(), TVQTPTA::T(50129));
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
}

TEST_P(FinestraTPT, ProcessButtonCaptionsFitOrWrapAtBothScreenSizes)
{
    for (const QSize mida : {QSize(1024, 768), QSize(1366, 768)}) {
        TVQTPT& f = Obre(mida);
        QList<tZ72Boto2LinTPT*> botons = f.PanelProcesos->findChildren<tZ72Boto2LinTPT*>();
        ASSERT_FALSE(botons.isEmpty());
        for (tZ72Boto2LinTPT* b : botons) {
            if (!b->isVisible() || b->Caption2Lin.trimmed().isEmpty())
                continue;
            const tLiniesBoto2LinTPT l = b->LiniesCaption();
            QFont font = b->FontCaption();
            font.setPointSize(l.Mida);
            const QFontMetrics fm(font);
            const int ample = b->CaixaText().width() + (l.UnaLinia ? 2 : 0);
            const QString nom = b->Caption2Lin + " at " + QString::number(mida.width());
            // Nothing is cut with a full stop: every line fits whole.
            EXPECT_EQ(TextAmbPunt(fm, l.Linia1, ample), l.Linia1) << nom.toStdString();
            EXPECT_EQ(TextAmbPunt(fm, l.Linia2, ample), l.Linia2) << nom.toStdString();
            if (!b->Caption2Lin.contains('#') && !b->Caption2Lin.contains('$')) {
                EXPECT_EQ(QStringList({l.Linia1, l.Linia2}).join(' ').simplified(), b->Caption2Lin.simplified())
                    << nom.toStdString();
            }
        }
        fFinestra->PanellCentral->resize(mida);
        Captura(QStringLiteral("tpt-look-%1x%2.png").arg(mida.width()).arg(mida.height()));
        fFinestra.reset();
    }
}

// Captions on the paint-box buttons in the window's own font: between words, the font shrunk
// before a word is cut.
TEST(CaptionsTPT, BreakBetweenWordsAndShrinkBeforeCuttingAWord)
{
    const QFont base = FontTPT(QStringLiteral("Tahoma"), 11, 0);
    const auto metrica = [&base](int mida) {
        QFont f = base;
        f.setPointSize(mida);
        return QFontMetrics(f);
    };
    const auto ample = [&](int mida, const QString& s) { return metrica(mida).horizontalAdvance(s); };
    const auto alt = [&](int mida) { return metrica(mida).height() + 1; };
    struct tCas {
        const char* caption;
        int amplada, alcada;  // the button's caption area
    };
    // The buttons of the 1024 x 768 and 1366 x 768 layouts are 60 pixels wide; wider ones too.
    const tCas casos[] = {{"BEBIDAS", 53, 70},          {"CARNES", 53, 70},        {"ENTRECOT", 53, 70},
                          {"VINO TINTO", 53, 70},       {"AGUA CON GAS", 53, 70},  {"CAFE CON LECHE", 200, 70},
                          {"ENTRECOT DE TERNERA", 83, 70}, {"PAN", 53, 70},       {"POSTRES", 53, 70}};
    for (const tCas& c : casos) {
        const QString caption = QString::fromUtf8(c.caption);
        const tTextAjustatTPT r = AjustaTextBotoTPT(caption, c.amplada, c.alcada, 11, ample, alt);
        EXPECT_FALSE(r.ParaulaTallada) << c.caption;
        EXPECT_GE(r.Mida, MidaMinimaTextTPT(11)) << c.caption;
        EXPECT_LE(r.Mida, 11) << c.caption;
        // Whole words only, in order, each line within the width, all lines within the height.
        EXPECT_EQ(r.Linies.join(' '), caption.simplified()) << c.caption;
        for (const QString& l : r.Linies) {
            EXPECT_LE(ample(r.Mida, l), c.amplada) << c.caption << " / " << l.toStdString();
            for (const QString& paraula : l.split(' '))
                EXPECT_TRUE(caption.split(' ').contains(paraula)) << c.caption << " cut at " << l.toStdString();
        }
        EXPECT_LE(int(r.Linies.size()) * alt(r.Mida), c.alcada) << c.caption;
        // The size is the largest that fits.
        if (r.Mida < 11) {
            bool tallada = false;
            const QStringList mes = PartirTextEnLinies(caption, c.amplada, [&](const QString& s) { return ample(r.Mida + 1, s); },
                                                       &tallada);
            EXPECT_TRUE(tallada || int(mes.size()) * alt(r.Mida + 1) > c.alcada) << c.caption;
        }
    }
    // A caption that fits is left at its size on one line.
    EXPECT_EQ(AjustaTextBotoTPT("CAFE CON LECHE", 400, 70, 11, ample, alt).Mida, 11);
    EXPECT_EQ(AjustaTextBotoTPT("CAFE CON LECHE", 400, 70, 11, ample, alt).Linies, QStringList{"CAFE CON LECHE"});
    // The longest word exactly as wide as the button stands alone and whole, at the full size.
    const int justa = ample(11, "MINERALIZADA");
    const tTextAjustatTPT sola = AjustaTextBotoTPT("AGUA MINERALIZADA", justa, 70, 11, ample, alt);
    EXPECT_EQ(sola.Mida, 11);
    EXPECT_EQ(sola.Linies, (QStringList{"AGUA", "MINERALIZADA"}));
    EXPECT_FALSE(sola.ParaulaTallada);
    // A word wider than the button even at the smallest size is cut there, as a last resort.
    const tTextAjustatTPT llarga = AjustaTextBotoTPT("ENTRECOTDETERNERAALABRASA", 53, 200, 11, ample, alt);
    EXPECT_TRUE(llarga.ParaulaTallada);
    EXPECT_EQ(llarga.Mida, MidaMinimaTextTPT(11));
    EXPECT_GE(llarga.Linies.size(), 2);
    EXPECT_EQ(llarga.Linies.join(QString()), "ENTRECOTDETERNERAALABRASA");
}


TEST(TeclesTPT, MinusAndDecimalKeys)
{
    SetLocalSeparators(u',', u'.');
    struct tCas {
        const char* abans;
        int cursor;
        const char* despres;
        int cursorDespres;
    };
    const tCas menys[] = {{"12", 2, "-12", 3}, {"-12", 3, "12", 2}, {"12-3", 4, "3", 1}, {"", 0, "-", 1}};
    QWidget form;
    auto* e = new QLineEdit(&form);
    form.show();
    e->setFocus();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    for (const tCas& c : menys) {
        e->setText(QString::fromLatin1(c.abans));
        e->setCursorPosition(c.cursor);
        TVQTPTA::RebClickBotoDeTPTTeclaMenys();
        EXPECT_EQ(e->text(), QString::fromLatin1(c.despres)) << c.abans;
        EXPECT_EQ(e->cursorPosition(), c.cursorDespres) << c.abans;
    }
    const QString sep = QString(DonaSeparadorDecimal());
    e->setText("12" + sep + "5");
    e->setCursorPosition(4);
    TVQTPTA::RebClickBotoDeTPTTeclaPunt();
    EXPECT_EQ(e->text(), "12" + sep + "5");  // nothing typed
    EXPECT_EQ(e->cursorPosition(), 3);       // just after the separator
    e->setText("12");
    e->setCursorPosition(2);
    TVQTPTA::RebClickBotoDeTPTTeclaPunt();
    EXPECT_EQ(e->text(), "12" + sep);
    ResetLocalSeparators();
}

// With the program's texts the footer's VAT column is titled "IVA", not the VAT legend (39583)
// that documents print.
TEST_P(FinestraTPT, TheFootersVatColumnIsTitledWithItsShortCaption)
{
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang")));
    const auto tanca = qScopeGuard([] { Idioma().TancaLlibreria(); });
    ASSERT_EQ(Idioma().LlegeixText(39583), QStringLiteral("IVA incluido en los importes según la normativa vigente"));
    TVQTPT& f = Obre(QSize(1024, 768));
    QLabel* iva = f.PeuReixa->Etiqueta(QStringLiteral("LPeuIVA"));
    ASSERT_NE(iva, nullptr);
    EXPECT_EQ(iva->text(), QStringLiteral("IVA"));
    EXPECT_GE(iva->width(), iva->fontMetrics().horizontalAdvance(iva->text()));
    EXPECT_EQ(f.PeuReixa->Etiqueta(QStringLiteral("LPeuSumes"))->text(), QStringLiteral("SUMAS"));
}

// A message box over the touch window paints its own face: the screen as it is shown, the box
// over the touch window, holds in the box's rectangle exactly the box's own picture, its face
// colour where the window under it has other colours (never the window through it, nor black).
TEST_P(FinestraTPT, AMessageBoxOverTheWindowPaintsItsBackground)
{
    TVQTPT& f = Obre(QSize(1024, 768));
    f.showFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    const QImage finestra = f.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint origenFinestra = f.geometry().topLeft();
    TVQTPT::OnMissatge = nullptr;
    QImage caixa, pantalla;
    QColor cara;
    QRect rect;
    QTimer espera;
    espera.setInterval(5);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || !caixa.isNull() || !QTest::qWaitForWindowExposed(d))
            return;
        d->repaint();
        caixa = d->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        pantalla = d->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32);
        cara = d->palette().color(QPalette::Window);
        rect = d->geometry();
        d->Aceptar->click();
    });
    espera.start();
    f.Missatge(QStringLiteral("La mesa 5 está facturada."), mtWarning, mbOK);
    espera.stop();
    ASSERT_FALSE(caixa.isNull()) << "the box was not shown";
    const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
    pantalla.save(QDir(dir).filePath(QStringLiteral("tpt-missatge.png")));
    EXPECT_EQ(QColor(caixa.pixel(5, 5)), cara);
    EXPECT_NE(cara, QColor(Qt::black));
    int diferents = 0, sobreLaFinestra = 0;
    for (int y = 0; y < caixa.height(); ++y)
        for (int x = 0; x < caixa.width(); ++x) {
            const QPoint p = rect.topLeft() + QPoint(x, y);
            if (!pantalla.rect().contains(p))
                continue;
            const QRgb vist = pantalla.pixel(p);
            diferents += vist != caixa.pixel(x, y) ? 1 : 0;
            // Where the box shows its bare face over a part of the window of another colour.
            const QPoint q = p - origenFinestra;
            if (QColor(caixa.pixel(x, y)) == cara && finestra.rect().contains(q) && QColor(finestra.pixel(q)) != cara) {
                ++sobreLaFinestra;
                EXPECT_EQ(QColor(vist), cara) << x << "," << y;
                if (QColor(vist) != cara)
                    return;
            }
        }
    EXPECT_EQ(diferents, 0);
    EXPECT_GT(sobreLaFinestra, 100) << "the box covers no part of the window of another colour";
}

EMPRESA_PROVA_MOTORS(FinestraTPT);

// The server ends this terminal's company session while a new table 6 (no line yet) is open on
// it, and another terminal opens table 6 meanwhile. Connecting again leaves the table to the other
// terminal: the person is told, the screen blanked, and the table's document, now the other's, is
// not deleted as an empty new table's would be.
class FinestraTPTServidors : public FinestraTPT {};
TEST_P(FinestraTPTServidors, ATableOpenedElsewhereWhileTheConnectionWasLostIsLeftToIt)
{
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,6,0,'')");
    TVQTPT& f = Obre(QSize(1024, 768));
    ObreTaula(f, 6);
    ASSERT_TRUE(f.HiHaDocument());
    ASSERT_EQ(EstatTaula(6), "R");
    const QString id = QStringLiteral("cap=%1").arg(f.Dades->DocumentAparcat.Capcalera.V_NUM_CAP);

    empresaprova::AltraEstacio altre(Empresa());
    ASSERT_NO_FATAL_FAILURE(altre.AcabaSessioEmpresa());
    ASSERT_TRUE(altre.PrenBloqueig(id));

    EXPECT_FALSE(Empresa().ExecSQL(EsMySQL() ? "SELECT 1" : "SELECT 1 FROM RDB$DATABASE"));
    fMissatges.clear();
    HooksSessio().PreguntaReconnecta = [](const QString&) { return true; };
    QString motiu;
    EXPECT_TRUE(OfereixReconnexioConnexioTancada(&motiu)) << motiu.toStdString();
    HooksSessio().PreguntaReconnecta = nullptr;

    ASSERT_EQ(fMissatges.size(), 1) << fMissatges.join('|').toStdString();
    EXPECT_TRUE(fMissatges[0].contains(QStringLiteral("la mesa 6 se ha abierto en otro terminal")))
        << fMissatges[0].toStdString();
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    EXPECT_EQ(EstatTaula(6), "R");
}
EMPRESA_PROVA_NOMES(FinestraTPTServidors, empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL);

