// The touch sale window on a real company: panels, layout, table, lines, park.
#include "EmpresaProva.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.TeclatVirtual.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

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
            return 7;  // No
        };
    }
    void TearDown() override
    {
        fFinestra.reset();
        TVQTPT::OnMissatge = nullptr;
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
    std::unique_ptr<TVQTPT> fFinestra;
    QStringList fMissatges;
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
    // First section's first article twice, then the second section's first article.
    Toca(f.PanelArticulos, 0, 0);
    Toca(f.PanelArticulos, 0, 0);
    Toca(f.PanelSecciones, 0, 1);
    Toca(f.PanelArticulos, 0, 0);
    EXPECT_EQ(f.Reixa->rowCount(), 3);
    EXPECT_EQ(f.Reixa->fGetCells(f.Cols.Codi, 2), "A2");
    EXPECT_EQ(f.fPosicio, epTPTReixa);
    EXPECT_TRUE(f.BotoAceptar->isEnabled());
    EXPECT_EQ(f.BotoSalir->Tag2, tTPT_Esborrar);
    // A barcode typed by a scanner, and an unknown one.
    EXPECT_TRUE(f.EntraCodi("A3"));
    EXPECT_FALSE(f.EntraCodi("999999"));
    EXPECT_EQ(f.Reixa->rowCount(), 4);
    Captura("tpt-1024x768.png");
    // Remove one unit: the selected line goes.
    f.Reixa->setCurrentCell(3, 0);
    QTest::mouseClick(f.BotoSalir, Qt::LeftButton);
    EXPECT_EQ(f.Reixa->rowCount(), 3);
    // OK parks and frees the window for the next table.
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument());
    EXPECT_EQ(f.fPosicio, epTPT_QUORVANumeroTaula);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 3);
    EXPECT_EQ(Valor("SELECT V_VEN_CAM FROM KDTPV WHERE V_MESA=5").toInt(), 5);
    // Back on the table: its lines come back.
    f.EditNumeroTaula->setText("5");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_EQ(f.Reixa->rowCount(), 3);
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

TEST_P(FinestraTPT, BadTablesAndEmptyCompanies)
{
    TVQTPT& f = Obre(QSize(1280, 1024));
    // The keypad of the defaults lands at 788/544 on this screen.
    EXPECT_EQ(f.PanelNumeros->pos(), QPoint(788, 544));
    f.EditNumeroTaula->setText("77");
    QTest::mouseClick(f.BotoAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.HiHaDocument());
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(fMissatges[0], TVQTPTA::T(55451));
    // Third digit jumps to the persons field.
    f.EditNumeroTaula->clear();
    f.EditNumeroTaula->setFocus();
    for (int k : {1, 2, 3})
        QTest::mouseClick(f.BotonsNumeros[k], Qt::LeftButton);
    EXPECT_EQ(f.fPosicio, epTPT_QUORVAPersones);
    Captura("tpt-1280x1024.png");
    fFinestra.reset();
    // No article at all: the window tells and closes.
    Executa("DELETE FROM KDART WHERE A_CODIGO<>'0'");
    Executa("DELETE FROM KDSEC WHERE S_NUMERO>=100");
    fMissatges.clear();
    TVQTPT& g = Obre(QSize(1024, 768));
    QApplication::processEvents();
    EXPECT_EQ(fMissatges, QStringList{TVQTPTA::T(55460)});
    EXPECT_EQ(g.result(), int(QDialog::Rejected));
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

EMPRESA_PROVA_MOTORS(FinestraTPT);
