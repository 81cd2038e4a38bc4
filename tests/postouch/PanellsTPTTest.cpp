// The touch window's panel lists, picture cache and sale steps on a real company database.
#include "EmpresaProva.h"
#include "VQ.Operacions.TPT.Configuracio.RW.h"
#include "VQ.Operacions.TPT.Panells.h"
#include "VQ.Operacions.TPT.Venda.h"
#include "Z72.Core.Data.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdlib>
#include <numeric>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

using namespace empresaprova;

namespace {

QByteArray Jpeg(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return b;
}

class PanellsTPT : public EmpresaProva {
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
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (50,'OCULTA',0)");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,OBSERVACIO) VALUES (100,'CARNES',1,:O)",
                {{"O", QStringLiteral("POCO HECHO\r\nBascula_Lectura_Automatica = s\r\nAL PUNTO")}});
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (200,'BEBIDAS',2)");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,OBSERVACIO) VALUES (300,'NOTAS',3,:O)",
                {{"O", QStringLiteral("SIN SAL")}});
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,OBSERVACIO) VALUES (400,'PESO',4,:O)",
                {{"O", QStringLiteral("BASCULA_LECTURA_AUTOMATICA=S")}});
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',9,1,'A',0)");
        const char* articles[][4] = {{"A1", "ENTRECOT", "100", "10"}, {"A3", "PAN", "100", "2"},
                                     {"SUP", "+EXTRA QUESO", "100", "1"}, {"A2", "VINO", "200", "5"},
                                     {"X9", "INVISIBLE", "50", "1"}};
        for (const auto& a : articles)
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                   "VALUES ('%1','%2',%3,1,%4,'')")
                        .arg(a[0], a[1], a[2], a[3]));
        for (const auto& v : {std::pair{5, "ANA"}, std::pair{12, "ANA"}, std::pair{7, "BEA"}})
            Executa(QStringLiteral("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (%1,'%2',1)").arg(v.first).arg(v.second));
        Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE) VALUES ('TA','TARJETA')");
        Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE) VALUES ('PE','PENDIENTE')");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,5,0,'')");
    }
    void TearDown() override
    {
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    void Annex(const QString& taula, const QString& codi, const QString& aficha, const QVariant& nom,
               const QByteArray& dades, const QDateTime& data)
    {
        Executa("INSERT INTO KDANX (X_TABLA,X_CODIGO,X_NOMBRE,X_EXTENSION,X_AFICHA,X_FECHA,X_ANEXO) "
                "VALUES (:T,:C,:N,'.jpg',:A,:F,:X)",
                {{"T", taula}, {"C", codi}, {"N", nom}, {"A", aficha}, {"F", data},
                 {"X", dades.isEmpty() ? QByteArray() : ComprimeixAnnex(dades)}});
    }
    tTPTLlistesPanells Carrega(const QString& ordreVenedors = {})
    {
        tTPTParametresCarrega p;
        p.OrdreVenedors = ordreVenedors;
        tTPTLlistesPanells ll;
        CarregaDadesPanells(context, p, ll);
        return ll;
    }
    tTPTLlistesPanells Carrega(const tTPTParametresCarrega& p)
    {
        tTPTLlistesPanells ll;
        CarregaDadesPanells(context, p, ll);
        return ll;
    }
    // A card picture ("S") or colours ("C", the name holding them) in the shared attachments.
    void AnnexComu(const QString& codi, const QString& marca, const QString& nom, const QByteArray& dades)
    {
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        QString error;
        ASSERT_TRUE(InsereixAnnex(context.ConnexioTextesiAnnexes(), "ANEXOS", "KDART", codi,
                                  dades.isEmpty() ? QByteArray("-") : dades, QDateTime::currentDateTime().addDays(-1),
                                  marca, "jpg", nom, &error))
            << error.toStdString();
    }
    // An article of its own colour: colours at least 80 apart on some channel.
    static QColor ColorArticle(int k) { return QColor(20 + (k % 4) * 75, 20 + (k / 4 % 4) * 75, 20 + (k / 16 % 3) * 100); }
    static QString CodiDeColor(int k) { return QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0')); }
    // Articles K00... in section 200, each with a picture of its own colour; answers how many.
    int InsereixArticlesDeColors()
    {
        const int n = 48;
        const QDateTime ahir = QDateTime::currentDateTime().addDays(-1);
        for (int k = 0; k < n; ++k) {
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                   "VALUES ('%1','COLOR %1',200,1,1,'')")
                        .arg(CodiDeColor(k)));
            Annex("KDART", CodiDeColor(k), "S", "FOTO", Jpeg(160, 120, ColorArticle(k)), ahir);
        }
        return n;
    }
    // The picture a panel entry shows once every picture is in (null: its caption).
    static QImage Imatge(const tTPTLlistesPanells& ll, const QString& codi)
    {
        const QString ref = ll.ArticlesNumIMG.value(ll.ArticlesCodi.indexOf(codi));
        bool ok = false;
        const int n = ref.toInt(&ok);
        return ok && n >= 1 && n <= ll.ImatgesArticles.size() ? ll.ImatgesArticles[n - 1] : QImage();
    }
};

// Runs the event loop until the condition holds or the time is up: it waits for events, a timer
// waking it now and then to look at the time.
template <class F>
[[nodiscard]] bool EsperaQue(F cond, int ms = 30000)
{
    QDeadlineTimer limit(ms);
    QTimer despertador;
    despertador.start(100);
    while (!cond() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return cond();
}

bool Proper(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

}  // namespace

// A section's notes show as they were typed: accents, the euro sign and typographic quotes.
TEST_P(PanellsTPT, SectionNotesShowAsTyped)
{
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA,OBSERVACIO) VALUES (500,'POSTRES',5,:O)",
            {{"O", QStringLiteral("Café ñandú\r\n“Sin” azúcar, 2 €")}});
    const tTPTLlistesPanells ll = Carrega();
    const qsizetype n = ll.SeccionsCodi.indexOf("500");
    ASSERT_GT(n, 0);
    const int obs = ll.SeccionsPrimeraObservacio[n].toInt();
    EXPECT_EQ(ll.ArticlesDescripcio.mid(obs + 1, 2), (QStringList{"Café ñandú", "“Sin” azúcar, 2 €"}));
}

TEST_P(PanellsTPT, ListsHoldSectionsArticlesObservationsWaitersAndPayments)
{
    const tTPTLlistesPanells ll = Carrega();
    const QString m = kMarcaTPT;
    EXPECT_EQ(ll.SeccionsCodi, (QStringList{m, "100", "200", "300", "400", m}));
    EXPECT_EQ(ll.SeccionsPesAutomatic.mid(1, 4), (QStringList{"S", "N", "N", "S"}));
    // Carnes: articles, marker, heading, observations (the scale line is not one), supplement, marker.
    const int primer = ll.SeccionsPrimerArticle[1].toInt();
    const int obs = ll.SeccionsPrimeraObservacio[1].toInt();
    EXPECT_EQ(ll.ArticlesCodi.mid(primer, 3), (QStringList{"A1", "A3", m}));
    EXPECT_EQ(obs, primer + 3);
    EXPECT_EQ(ll.ArticlesDescripcio.mid(obs + 1, 3), (QStringList{"POCO HECHO", "AL PUNTO", "+EXTRA QUESO"}));
    EXPECT_EQ(ll.ArticlesCodi[obs + 3], "SUP");
    EXPECT_FALSE(ll.ArticlesCodi.contains("X9"));
    // Notas: only observations, no article.
    EXPECT_EQ(ll.ArticlesCodi[ll.SeccionsPrimerArticle[3].toInt()], m);
    // Waiters by number; payment methods after the cash entry, "PE" left out.
    EXPECT_EQ(ll.VenedorsCodi, (QStringList{m, "0", "5", "7", "12", m}));
    EXPECT_EQ(ll.MedCobCodi, (QStringList{m, "", "TA", m}));
    EXPECT_FALSE(ll.CalMostrarFinestraPSW);
    // Same name: ordered by number, also past two digits.
    Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (100,'ANA',1)");
    Executa("UPDATE KDVEN SET V_CLAVE=-1 WHERE V_NUMERO=0");
    const tTPTLlistesPanells ordenats = Carrega("V_NOMBRE");
    EXPECT_EQ(ordenats.VenedorsCodi, (QStringList{m, "5", "12", "100", "7", m}));
    const tTPTLlistesPanells perNumero = Carrega();
    EXPECT_EQ(perNumero.VenedorsCodi, (QStringList{m, "5", "7", "12", "100", m}));
    // An order column the dictionary does not know falls back to the number (and never reaches SQL).
    EXPECT_EQ(Carrega("V_NUMERO;DROP TABLE KDVEN").VenedorsCodi, perNumero.VenedorsCodi);
}

TEST_P(PanellsTPT, PictureCacheFromAttachments)
{
    const QDateTime ara = QDateTime::currentDateTime().addSecs(-3600);
    Annex("KDART", "A1", "S", "FOTO", Jpeg(640, 480, QColor(200, 40, 40)), ara);
    Annex("KDART", "A2", "C", QStringLiteral("$000000FF|$00FFFFFF"), QByteArray(), ara);
    tTPTLlistesPanells ll = Carrega();
    EXPECT_EQ(ll.ThumbnailsRefets, 1);
    const QString clau = context.NumEmpresa() + QStringLiteral(".KDARTA1");
    const QString fitxer = FitxerCacheImatge(clau, "jpg");
    ASSERT_TRUE(QFileInfo::exists(fitxer)) << fitxer.toStdString();
    QImage miniatura(fitxer);
    EXPECT_LE(miniatura.width(), 100);
    EXPECT_LE(miniatura.height(), 100);
    EXPECT_EQ(QFileInfo(DirectoriCacheImatges()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                                  QFileDevice::WriteGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    if (!QStandardPaths::findExecutable("file").isEmpty()) {
        QProcess p;
        p.start("file", {"-b", fitxer});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_TRUE(p.readAllStandardOutput().contains("JPEG"));
    }
    // The article has picture 1; the wine its two colours.
    const int a1 = ll.ArticlesCodi.indexOf("A1");
    EXPECT_EQ(ll.ArticlesNumIMG[a1], "1");
    EXPECT_EQ(ll.ImatgesArticles.size(), 1);
    EXPECT_EQ(ll.ArticlesNumIMG[ll.ArticlesCodi.indexOf("A2")], "$000000FF$00FFFFFF");
    // Fresh cache: nothing rebuilt. An attachment newer than its file: rebuilt.
    EXPECT_EQ(Carrega().ThumbnailsRefets, 0);
    Executa("UPDATE KDANX SET X_FECHA=:F WHERE X_CODIGO='A1'", {{"F", QDateTime::currentDateTime().addSecs(3600)}});
    EXPECT_EQ(Carrega().ThumbnailsRefets, 1);
    // A cache switched off by the install root's marker file is neither written nor read.
    QFile marca(LocalPath("C:\\TOVRANE\\Z72IMGTPV.XML"));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    QFile::remove(fitxer);
    ll = Carrega();
    EXPECT_EQ(ll.ThumbnailsRefets, 0);
    EXPECT_FALSE(QFileInfo::exists(fitxer));
    EXPECT_EQ(ll.ArticlesNumIMG[ll.ArticlesCodi.indexOf("A1")], "1");  // read from the attachment
}

TEST_P(PanellsTPT, ButtonPicturesAreDrawnOnceThenReadFromTheirCache)
{
    const QDateTime ahir = QDateTime::currentDateTime().addDays(-1);
    Annex("KDART", "A1", "S", "FOTO", Jpeg(640, 480, QColor(200, 40, 40)), ahir);
    Annex("KDSEC", "100", "S", "FOTO", Jpeg(90, 120, QColor(40, 40, 200)), ahir);
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    p.MidaSeccions = QSize(60, 40);
    const tTPTLlistesPanells primera = Carrega(p);
    EXPECT_EQ(primera.ImatgesPendents.size(), 2);
    EXPECT_EQ(primera.MiniaturesFetes, 2);
    EXPECT_EQ(primera.MiniaturesLlegides, 0);
    EXPECT_EQ(primera.ThumbnailsRefets, 2);
    const QString clau = context.NumEmpresa() + QStringLiteral(".KDARTA1");
    const QString boto = FitxerMiniaturaBoto(clau, QSize(90, 60));
    ASSERT_TRUE(QFileInfo::exists(boto));
    // A PNG of the button's size that an outside reader takes, for its owner only, and nothing
    // else left in the folder.
    EXPECT_EQ(QFileInfo(boto).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                               QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QDir(DirectoriMiniaturesBoto()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    if (!QStandardPaths::findExecutable("file").isEmpty()) {
        QProcess f;
        f.start("file", {"-b", boto});
        ASSERT_TRUE(f.waitForFinished(20000));
        EXPECT_TRUE(f.readAllStandardOutput().contains("PNG image data, 90 x 60, 8-bit/color RGB"));
    }
    // The button shows what the panels always drew from the 100 x 100 thumbnail.
    QImage deLaMiniatura;
    ASSERT_EQ(CarregaImatgeABitmap(context, deLaMiniatura, QSize(90, 60), context.NumEmpresa() + ".KDART", "A1", false), "1");
    EXPECT_EQ(Imatge(primera, "A1"), deLaMiniatura);
    // Opened again: nothing is drawn, both come from the disk with the same pixels.
    const tTPTLlistesPanells segona = Carrega(p);
    EXPECT_EQ(segona.MiniaturesFetes, 0);
    EXPECT_EQ(segona.MiniaturesLlegides, 2);
    EXPECT_EQ(segona.ThumbnailsRefets, 0);
    EXPECT_EQ(segona.ImatgesArticles, primera.ImatgesArticles);
    EXPECT_EQ(segona.ImatgesSeccions, primera.ImatgesSeccions);
    // Bigger buttons: the article is drawn again at their size, from its 100 x 100 thumbnail.
    p.MidaArticles = QSize(120, 80);
    const tTPTLlistesPanells gran = Carrega(p);
    EXPECT_EQ(gran.MiniaturesFetes, 1);
    EXPECT_EQ(gran.MiniaturesLlegides, 1);
    EXPECT_EQ(gran.ThumbnailsRefets, 0);
    EXPECT_EQ(Imatge(gran, "A1").size(), QSize(120, 80));
    // Alt held at the opening: every thumbnail is made again.
    p.EsborraCache = true;
    const tTPTLlistesPanells refeta = Carrega(p);
    EXPECT_EQ(refeta.MiniaturesFetes, 2);
    EXPECT_EQ(refeta.ThumbnailsRefets, 2);
}

// A button picture cut short (a crash while it was written, or read while another worker writes
// it) is never shown as it is: the button is drawn again, whole, and its file made whole again.
TEST_P(PanellsTPT, AButtonPictureCutShortIsDrawnAgain)
{
    Annex("KDART", "A1", "S", "FOTO", Jpeg(640, 480, QColor(200, 40, 40)), QDateTime::currentDateTime().addDays(-1));
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    const tTPTLlistesPanells primera = Carrega(p);
    ASSERT_EQ(primera.MiniaturesFetes, 1);
    const QImage sencera = Imatge(primera, "A1");
    ASSERT_FALSE(sencera.isNull());
    const QString boto = FitxerMiniaturaBoto(context.NumEmpresa() + QStringLiteral(".KDARTA1"), p.MidaArticles);
    QFile f(boto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray png = f.readAll();
    f.close();
    const qsizetype ultimaPeca = png.size() - 12;  // the closing chunk
    const qsizetype idat = png.indexOf("IDAT"), text = png.indexOf("tEXt");
    ASSERT_GT(idat, 0);
    ASSERT_GT(text, idat);  // the stamp after the pixels
    for (const qsizetype tall : {qsizetype(0), qsizetype(8), idat + 4, idat + 40, text - 4, text + 6, ultimaPeca - 1}) {
        SCOPED_TRACE(tall);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(png.left(tall));
        f.close();
        const tTPTLlistesPanells ll = Carrega(p);
        EXPECT_EQ(ll.MiniaturesFetes, 1);
        EXPECT_EQ(Imatge(ll, "A1"), sencera);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), png);
        f.close();
    }
    EXPECT_EQ(Carrega(p).MiniaturesLlegides, 1);
}

// A 100 x 100 thumbnail cut short (a crash while it was written, or read while another worker or
// workstation writes it) is never drawn from: it is made again from the attachment, whole, and
// the preview reads the attachment meanwhile.
TEST_P(PanellsTPT, AThumbnailCutShortIsMadeAgain)
{
    Annex("KDART", "A1", "S", "FOTO", Jpeg(640, 480, QColor(200, 40, 40)), QDateTime::currentDateTime().addDays(-1));
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    const tTPTLlistesPanells primera = Carrega(p);
    ASSERT_EQ(primera.ThumbnailsRefets, 1);
    const QString clau = context.NumEmpresa() + QStringLiteral(".KDARTA1");
    const QString jpg = FitxerCacheImatge(clau, "jpg");
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sencera = f.readAll();
    f.close();
    ASSERT_TRUE(sencera.endsWith("\xFF\xD9"));
    QImage vista;
    ASSERT_EQ(CarregaImatgeABitmap(context, vista, p.MidaArticles, context.NumEmpresa() + ".KDART", "A1", false), "1");
    for (const qsizetype tall : {qsizetype(2), sencera.size() / 3, sencera.size() - 2}) {
        SCOPED_TRACE(tall);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sencera.left(tall));
        f.close();
        // The preview: drawn from the attachment, not from the grey rows of the part.
        QImage delPreview;
        ASSERT_EQ(CarregaImatgeABitmap(context, delPreview, p.MidaArticles, context.NumEmpresa() + ".KDART", "A1", false), "1");
        EXPECT_TRUE(Proper(delPreview.pixelColor(45, 55), QColor(200, 40, 40)));
        // The panels, their button picture gone: the thumbnail made again, the button as before.
        ASSERT_TRUE(QFile::remove(FitxerMiniaturaBoto(clau, p.MidaArticles)));
        const tTPTLlistesPanells ll = Carrega(p);
        EXPECT_EQ(ll.ThumbnailsRefets, 1);
        EXPECT_EQ(Imatge(ll, "A1"), Imatge(primera, "A1"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), sencera);
        f.close();
        QImage despres;
        ASSERT_EQ(CarregaImatgeABitmap(context, despres, p.MidaArticles, context.NumEmpresa() + ".KDART", "A1", false), "1");
        EXPECT_EQ(despres, vista);
    }
}

TEST_P(PanellsTPT, AChangedPictureIsDrawnAgain)
{
    Annex("KDART", "A1", "S", "FOTO", Jpeg(640, 480, QColor(200, 40, 40)), QDateTime::currentDateTime().addDays(-1));
    const QImage vermella = Imatge(Carrega(), "A1");
    ASSERT_FALSE(vermella.isNull());
    EXPECT_TRUE(Proper(vermella.pixelColor(vermella.width() / 2, vermella.height() / 2), QColor(200, 40, 40)));
    // A new picture, stamped later than its thumbnail was made.
    Executa("UPDATE KDANX SET X_ANEXO=:X, X_FECHA=:F WHERE X_TABLA='KDART' AND X_CODIGO='A1'",
            {{"X", ComprimeixAnnex(Jpeg(640, 480, QColor(40, 180, 40)))}, {"F", QDateTime::currentDateTime().addSecs(60)}});
    const tTPTLlistesPanells ll = Carrega();
    EXPECT_EQ(ll.MiniaturesFetes, 1);
    EXPECT_EQ(ll.MiniaturesLlegides, 0);
    EXPECT_EQ(ll.ThumbnailsRefets, 1);
    const QImage verda = Imatge(ll, "A1");
    ASSERT_FALSE(verda.isNull());
    EXPECT_TRUE(Proper(verda.pixelColor(verda.width() / 2, verda.height() / 2), QColor(40, 180, 40)));
    EXPECT_EQ(Carrega().MiniaturesFetes, 0);
}

// What a button shows when its picture is read: the picture, or else its caption or colours.
TEST_P(PanellsTPT, APictureThatCannotBeReadLeavesTheCaptionOrTheColours)
{
    const QDateTime ahir = QDateTime::currentDateTime().addDays(-1);
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (600,'COLORES',6)");
    Annex("KDSEC", "600", "C", QStringLiteral("$000000FF|$00FFFFFF"), QByteArray(), ahir);
    QImage mostra(3, 3, QImage::Format_RGB32);
    mostra.fill(Qt::white);
    mostra.setPixelColor(0, 0, QColor(0, 0, 255));
    QByteArray petita;
    QBuffer b(&petita);
    b.open(QIODevice::WriteOnly);
    mostra.save(&b, "PNG");
    const QByteArray bona = Jpeg(160, 120, QColor(200, 40, 40)), dolenta("this is no picture");
    struct tCas {
        const char* codi;
        int seccio;
        QByteArray empresa;  // the company's card picture (none when empty)
        const char* comuna;  // the shared attachments: "" nothing, "S" a good picture, "C" colours
        const char* ref;     // "P" a picture, else the reference
    };
    const tCas casos[] = {
        {"B1", 200, bona, "", "P"},
        {"B2", 200, dolenta, "", "0"},
        {"B3", 200, dolenta, "C", "$0000FF00$00000000"},
        {"B4", 200, dolenta, "S", "P"},
        {"B5", 200, petita, "", "$00FF0000$00FFFFFF"},
        {"B6", 600, dolenta, "", "$000000FF$00FFFFFF"},  // the section's colours
        {"B7", 600, QByteArray(), "", "$000000FF$00FFFFFF"},
    };
    for (const tCas& c : casos) {
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                               "VALUES ('%1','ARTICULO %1',%2,1,1,'')")
                    .arg(c.codi)
                    .arg(c.seccio));
        if (!c.empresa.isEmpty())
            Annex("KDART", c.codi, "S", "FOTO", c.empresa, ahir);
        if (QByteArray(c.comuna) == "S") {
            ASSERT_NO_FATAL_FAILURE(AnnexComu(c.codi, "S", "FOTO", bona));
        } else if (QByteArray(c.comuna) == "C") {
            ASSERT_NO_FATAL_FAILURE(AnnexComu(c.codi, "C", "$0000FF00|$00000000", {}));
        }
    }
    // The same outcome from a cold and from a warm cache, and cold again from the workers (their
    // lookups prepared once, on connections of their own).
    for (int vegada = 0; vegada < 3; ++vegada) {
        tTPTLlistesPanells ll;
        if (vegada < 2) {
            ll = Carrega();
        } else {
            tTPTParametresCarrega p;
            p.EsborraCache = true;
            CarregaLlistesPanells(context, p, ll);
            tTPTCarregadorImatges carregador(context, ll.ImatgesPendents, [&](const QList<tTPTImatgeFeta>& fetes) {
                for (const tTPTImatgeFeta& f : fetes)
                    AplicaImatgePanell(ll, f);
            }, 2);
            carregador.start();
            ASSERT_TRUE(EsperaQue([&] { return ll.TotesLesImatges(); }));
        }
        EXPECT_TRUE(ll.TotesLesImatges());
        for (const tCas& c : casos) {
            SCOPED_TRACE(std::string(c.codi) + (vegada == 0 ? " cold" : vegada == 1 ? " warm" : " workers"));
            const QString ref = ll.ArticlesNumIMG.value(ll.ArticlesCodi.indexOf(c.codi));
            if (QByteArray(c.ref) == "P") {
                const QImage img = Imatge(ll, c.codi);
                ASSERT_FALSE(img.isNull());
                EXPECT_TRUE(Proper(img.pixelColor(img.width() / 2, img.height() / 2), QColor(200, 40, 40)));
            } else {
                EXPECT_EQ(ref, QString::fromLatin1(c.ref));
            }
        }
    }
}

TEST_P(PanellsTPT, PicturesComeInFromTheirThreadAfterTheLists)
{
    const QDateTime ahir = QDateTime::currentDateTime().addDays(-1);
    Annex("KDART", "A1", "S", "FOTO", Jpeg(640, 480, QColor(200, 40, 40)), ahir);
    Annex("KDART", "A3", "S", "FOTO", QByteArray("this is no picture"), ahir);
    Annex("KDSEC", "200", "S", "FOTO", Jpeg(90, 120, QColor(40, 40, 200)), ahir);
    const tTPTLlistesPanells esperades = Carrega();
    // The lists come first, whole: the pictures are pending places whose buttons show their caption.
    tTPTParametresCarrega p;
    p.EsborraCache = true;
    tTPTLlistesPanells ll;
    CarregaLlistesPanells(context, p, ll);
    EXPECT_EQ(ll.ArticlesCodi, esperades.ArticlesCodi);
    EXPECT_EQ(ll.ImatgesPendents.size(), 3);
    EXPECT_FALSE(ll.TotesLesImatges());
    for (const QImage& i : ll.ImatgesArticles + ll.ImatgesSeccions) {
        EXPECT_TRUE(i.isNull());
    }
    // A thread of its own brings them in, handed over through this thread's event loop.
    int lliuraments = 0;
    tTPTCarregadorImatges carregador(context, ll.ImatgesPendents, [&](const QList<tTPTImatgeFeta>& fetes) {
        ++lliuraments;
        for (const tTPTImatgeFeta& f : fetes)
            AplicaImatgePanell(ll, f);
    });
    carregador.start();
    ASSERT_TRUE(EsperaQue([&] { return ll.TotesLesImatges(); }));
    EXPECT_GE(lliuraments, 1);
    EXPECT_EQ(ll.ArticlesNumIMG, esperades.ArticlesNumIMG);
    EXPECT_EQ(ll.SeccionsNumIMG, esperades.SeccionsNumIMG);
    EXPECT_EQ(ll.ArticlesNumIMG.value(ll.ArticlesCodi.indexOf("A3")), "0");
    EXPECT_EQ(Imatge(ll, "A1"), Imatge(esperades, "A1"));
    EXPECT_EQ(ll.ImatgesSeccions, esperades.ImatgesSeccions);
    EXPECT_EQ(ll.MiniaturesFetes, 2);
    EXPECT_EQ(ll.ThumbnailsRefets, 2);
}

// Many pictures, each of its own colour, made by several workers at once: each lands on its own
// article's button in whatever order they are handed over, with the same pixels as one thread
// making them in turn; and the buttons asked for come first.
TEST_P(PanellsTPT, PicturesMadeBySeveralWorkersLandOnTheirOwnButtons)
{
    const int n = InsereixArticlesDeColors();
    tTPTParametresCarrega p;
    p.EsborraCache = true;
    const tTPTLlistesPanells esperades = Carrega(p);
    ASSERT_EQ(esperades.MiniaturesFetes, n);
    tTPTLlistesPanells ll;
    CarregaLlistesPanells(context, p, ll);
    ASSERT_EQ(ll.ImatgesPendents.size(), n);
    QList<int> ordre;
    tTPTCarregadorImatges carregador(context, ll.ImatgesPendents, [&](const QList<tTPTImatgeFeta>& fetes) {
        for (const tTPTImatgeFeta& f : fetes)
            ordre << f.Pendent;
        // Each batch put in backwards, so that the places never come in their list's order.
        for (auto f = fetes.crbegin(); f != fetes.crend(); ++f)
            AplicaImatgePanell(ll, *f);
    }, 4);
    EXPECT_EQ(carregador.Fils(), 3);  // a worker for each 16 pictures, at most the 4 asked
    carregador.start();
    ASSERT_TRUE(EsperaQue([&] { return ll.TotesLesImatges(); }));
    ASSERT_EQ(ordre.size(), n);
    EXPECT_EQ(ll.MiniaturesFetes, n);
    EXPECT_EQ(ll.ArticlesNumIMG, esperades.ArticlesNumIMG);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(CodiDeColor(k).toStdString());
        const QImage img = Imatge(ll, CodiDeColor(k));
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(Proper(img.pixelColor(img.width() / 2, img.height() / 2), ColorArticle(k)));
        EXPECT_EQ(img, Imatge(esperades, CodiDeColor(k)));
    }
    // The buttons on screen first: with one worker the order is exact, the places asked for last
    // first (each call's own in its order), then the rest in their list's order.
    tTPTLlistesPanells un;
    CarregaLlistesPanells(context, p, un);
    const auto pendentDe = [&](const QString& codi) {
        const int index = un.ArticlesNumIMG.value(un.ArticlesCodi.indexOf(codi)).toInt() - 1;
        for (int k = 0; k < un.ImatgesPendents.size(); ++k)
            if (un.ImatgesPendents[k].Panell == tTPTPanellImatges::Articles && un.ImatgesPendents[k].Index == index)
                return std::pair{index, k};
        return std::pair{-1, -1};
    };
    const auto [i47, p47] = pendentDe(CodiDeColor(n - 1));
    const auto [i20, p20] = pendentDe(CodiDeColor(20));
    const auto [i30, p30] = pendentDe(CodiDeColor(30));
    ASSERT_GE(std::min({p47, p20, p30}), 1);
    QList<int> ordreUn;
    tTPTCarregadorImatges sol(context, un.ImatgesPendents, [&](const QList<tTPTImatgeFeta>& fetes) {
        for (const tTPTImatgeFeta& f : fetes) {
            ordreUn << f.Pendent;
            AplicaImatgePanell(un, f);
        }
    }, 1);
    sol.Avanca(tTPTPanellImatges::Articles, {i47});
    sol.Avanca(tTPTPanellImatges::Articles, {i30, i20});
    sol.start();
    ASSERT_TRUE(EsperaQue([&] { return un.TotesLesImatges(); }));
    ASSERT_EQ(ordreUn.size(), n);
    EXPECT_EQ(ordreUn.mid(0, 5), (QList<int>{p30, p20, p47, 0, 1}));
    EXPECT_EQ(ordreUn.count(p47), 1);
    EXPECT_EQ(Imatge(un, CodiDeColor(n - 1)), Imatge(esperades, CodiDeColor(n - 1)));
}

// The panels changed or the window closed while the pictures are being made: the loader stops,
// hands nothing over once destroyed, leaves only whole files in the cache, and the next load (at
// another button size) gets every picture right.
TEST_P(PanellsTPT, ALoaderStoppedMidwayHandsNothingMoreAndTheNextLoadIsRight)
{
    const int n = InsereixArticlesDeColors();
    tTPTParametresCarrega p;
    p.EsborraCache = true;
    p.MidaArticles = QSize(60, 40);
    tTPTLlistesPanells ll;
    CarregaLlistesPanells(context, p, ll);
    bool destruit = false;
    int rebudes = 0, tard = 0;
    auto carregador = std::make_unique<tTPTCarregadorImatges>(context, ll.ImatgesPendents,
                                                              [&](const QList<tTPTImatgeFeta>& fetes) {
                                                                  (destruit ? tard : rebudes) += int(fetes.size());
                                                                  for (const tTPTImatgeFeta& f : fetes)
                                                                      AplicaImatgePanell(ll, f);
                                                              }, 4);
    carregador->start();
    ASSERT_TRUE(EsperaQue([&] { return rebudes > 0; }));
    carregador.reset();
    destruit = true;
    // Whatever was still queued for the event loop went with it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(tard, 0);
    EXPECT_TRUE(QDir(DirectoriMiniaturesBoto()).entryList({"*.tmp"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(DirectoriCacheImatges()).entryList({"*.tmp"}, QDir::Files).isEmpty());
    // The panels again, with bigger buttons: the thumbnails made are reused, the rest made.
    p.EsborraCache = false;
    p.MidaArticles = QSize(90, 60);
    tTPTLlistesPanells nova;
    CarregaLlistesPanells(context, p, nova);
    tTPTCarregadorImatges segon(context, nova.ImatgesPendents, [&](const QList<tTPTImatgeFeta>& fetes) {
        for (const tTPTImatgeFeta& f : fetes)
            AplicaImatgePanell(nova, f);
    }, 4);
    segon.start();
    ASSERT_TRUE(EsperaQue([&] { return nova.TotesLesImatges(); }));
    EXPECT_LT(nova.ThumbnailsRefets, n);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(CodiDeColor(k).toStdString());
        const QImage img = Imatge(nova, CodiDeColor(k));
        ASSERT_EQ(img.size(), QSize(90, 60));
        EXPECT_TRUE(Proper(img.pixelColor(45, 30), ColorArticle(k)));
    }
    // And the small buttons read back whole from what the stopped loader wrote.
    p.MidaArticles = QSize(60, 40);
    const tTPTLlistesPanells petita = Carrega(p);
    EXPECT_EQ(petita.MiniaturesLlegides + petita.MiniaturesFetes, n);
    EXPECT_GT(petita.MiniaturesLlegides, 0);
    for (int k = 0; k < n; ++k)
        EXPECT_TRUE(Proper(Imatge(petita, CodiDeColor(k)).pixelColor(30, 20), ColorArticle(k))) << k;
}

TEST_P(PanellsTPT, CacheFileNamesAreEscaped)
{
    EXPECT_EQ(CodificaNomFitxer("KDART../a b:c"), "KDART..$Ea$Nb$Ic");
    EXPECT_EQ(CodificaNomFitxer("$*?\\<>,;+"), "$A$B$C$F$H$G$J$K$L");
    EXPECT_FALSE(QFileInfo(FitxerCacheImatge("KDART../../x", "jpg")).fileName().contains('/'));
    // A tiny picture is a colour sample: its corners give the colours.
    QImage mostra(3, 3, QImage::Format_RGB32);
    mostra.fill(Qt::white);
    mostra.setPixelColor(0, 0, QColor(0, 0, 255));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    mostra.save(&b, "PNG");
    Annex("KDSEC", "100", "S", "M", png, QDateTime::currentDateTime());
    QImage img;
    EXPECT_EQ(CarregaImatgeABitmap(context, img, QSize(40, 40), "KDSEC", "100", true), "$00FF0000$00FFFFFF");
    EXPECT_EQ(CarregaImatgeABitmap(context, img, QSize(40, 40), "KDSEC", "999", true), "0");
}

TEST_P(PanellsTPT, TableLinesParkAndSecondWorkstation)
{
    tVQReixaMemoria reixa(14, 1);
    tVQPeuMemoria peu(QStringList{"ImportTotal", "ImportTotalDecimals", "Suma", "TotIVA", "LPeuDto", "Dto"});
    tVQTPC_Dades m;
    QList<int> missatges;
    m.Reixa = &reixa;
    m.PeuReixa = &peu;
    m.fModus = moTactilExecucio;
    m.OnMostraMissatge = [&](int id, const QStringList&) { missatges << id; };
    m.OnSonaAvis = [] {};
    m.ObraTaules();
    EXPECT_EQ(tpt::ObreTaula(m, 99, 5), tpt::tResultatTaula::NoExisteix);
    EXPECT_EQ(m.fEstat(), eTPC_Buit);
    ASSERT_EQ(tpt::ObreTaula(m, 5, 5), tpt::tResultatTaula::Nova);
    EXPECT_EQ(m.fEstat(), eTPC_Alta);
    ASSERT_TRUE(tpt::AfegeixArticle(m, "A1"));
    ASSERT_TRUE(tpt::AfegeixArticle(m, "A2", "3"));
    EXPECT_FALSE(tpt::AfegeixArticle(m, "NOEXISTE"));  // unknown barcode: refused, grid unchanged
    EXPECT_EQ(reixa.GetRowCount(), 2);
    EXPECT_EQ(reixa.fGetCells(m.kColTPVCodi, 1), "A2");
    EXPECT_EQ(TextAMoneda(reixa.fGetCells(m.kColTPVQuantitat, 1)), Money::fromInteger(3));
    tpt::TreuUnitat(m, 1);
    EXPECT_EQ(TextAMoneda(reixa.fGetCells(m.kColTPVQuantitat, 1)), Money::fromInteger(2));
    const Money total = m.Acumulats.Total;
    EXPECT_GT(total, Money());
    const int num = tpt::Aparca(m);
    ASSERT_GT(num, 0);
    int cap = 0;
    EXPECT_EQ(tVQTPC_B::EstatTaulaSiOcupadaoCobrada(5, cap), etOcupat);
    EXPECT_EQ(cap, num);
    // Another workstation opens the same table: it gets the parked document.
    tVQReixaMemoria reixa2(14, 1);
    tVQPeuMemoria peu2(QStringList{"ImportTotal", "ImportTotalDecimals", "Suma", "TotIVA", "LPeuDto", "Dto"});
    tVQTPC_Dades m2;
    m2.Reixa = &reixa2;
    m2.PeuReixa = &peu2;
    m2.fModus = moTactilExecucio;
    m2.OnMostraMissatge = [](int, const QStringList&) {};
    QStringList preguntes;
    bool continuar = true;
    m2.OnPreguntaMissatge = [&](int id, const QStringList& args) {
        preguntes << QString::number(id) + ':' + args.join(',');
        return continuar;
    };
    m2.ObraTaules();
    // While the first one is at the table, the second is asked, naming the holder: No leaves it empty,
    // Yes goes on without the lock.
    continuar = false;
    EXPECT_EQ(tpt::ObreTaula(m2, 5, 7), tpt::tResultatTaula::Bloquejada);
    EXPECT_EQ(preguntes, QStringList{"57106:" + context.LUsuari()});
    EXPECT_EQ(m2.fEstat(), eTPC_Buit);
    EXPECT_EQ(reixa2.GetRowCount(), 1);
    continuar = true;
    bool altre = false;
    EXPECT_EQ(tpt::ObreTaula(m2, 5, 7, 0, &altre), tpt::tResultatTaula::Carregada);
    EXPECT_TRUE(altre);
    // The first one leaves: the table opens with its lock, without asking.
    tpt::Deixa(m);
    preguntes.clear();
    ASSERT_EQ(tpt::ObreTaula(m2, 5, 7, 0, &altre), tpt::tResultatTaula::Carregada);
    EXPECT_FALSE(altre);
    EXPECT_TRUE(preguntes.isEmpty());
    EXPECT_EQ(m2.fEstat(), eTPC_Carregat);
    EXPECT_EQ(reixa2.GetRowCount(), 2);
    EXPECT_EQ(m2.Acumulats.Total, total);
    EXPECT_EQ(m2.pVenedorCambrerDocument, 5);
    // The second one adds a line and parks the same document.
    ASSERT_TRUE(tpt::AfegeixArticle(m2, "A3"));
    EXPECT_EQ(m2.fEstat(), eTPC_Rectificat);
    EXPECT_EQ(tpt::Aparca(m2), num);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=:N", {{"N", num}}).toInt(), 3);
}

// Two sale documents on their own grids, as two workstations have them.
struct tTerminal {
    tVQReixaMemoria reixa{14, 1};
    tVQPeuMemoria peu{QStringList{"ImportTotal", "ImportTotalDecimals", "Suma", "TotIVA", "LPeuDto", "Dto"}};
    tVQTPC_Dades m;
    QList<int> preguntes;
    bool resposta = false;
    tTerminal()
    {
        m.Reixa = &reixa;
        m.PeuReixa = &peu;
        m.fModus = moTactilExecucio;
        m.OnMostraMissatge = [](int, const QStringList&) {};
        m.OnPreguntaMissatge = [this](int id, const QStringList&) {
            preguntes << id;
            return resposta;
        };
        m.OnSonaAvis = [] {};
        m.ObraTaules();
    }
};

TEST_P(PanellsTPT, TablesAreGivenBackMovedAndJoined)
{
    for (int t : {6, 7, 8})
        Executa(QStringLiteral("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,%1,0,'')").arg(t));
    const auto estat = [](int taula) {
        int cap = 0;
        return tVQTPC_B::EstatTaulaSiOcupadaoCobrada(taula, cap);
    };
    tTerminal a, b;
    // A new table is taken at once for every terminal; left without a line it is free again.
    ASSERT_EQ(tpt::ObreTaula(a.m, 5, 5), tpt::tResultatTaula::Nova);
    EXPECT_EQ(estat(5), etReserva);
    EXPECT_GT(a.m.DocumentAparcat.Capcalera.V_NUM_CAP, 0);
    tpt::Deixa(a.m);
    EXPECT_EQ(estat(5), etLliure);
    // Table 5 with two lines, moved to the free table 6.
    ASSERT_EQ(tpt::ObreTaula(a.m, 5, 5), tpt::tResultatTaula::Nova);
    ASSERT_TRUE(tpt::AfegeixArticle(a.m, "A1"));
    ASSERT_TRUE(tpt::AfegeixArticle(a.m, "A2"));
    tpt::MouATaula(a.m, 6, 2);
    EXPECT_EQ(estat(5), etLliure);
    EXPECT_EQ(estat(6), etOcupat);
    EXPECT_EQ(a.m.pTaula, "6");
    tpt::Deixa(a.m);
    // Table 7 on the other terminal, one line, parked and left.
    ASSERT_EQ(tpt::ObreTaula(b.m, 7, 5), tpt::tResultatTaula::Nova);
    ASSERT_TRUE(tpt::AfegeixArticle(b.m, "A3"));
    tpt::Aparca(b.m);
    int capDesti = 0;
    ASSERT_EQ(tVQTPC_B::EstatTaulaSiOcupadaoCobrada(7, capDesti), etOcupat);
    // Table 6 joined into 7 while the other terminal is still at 7: asked (No), nothing moves.
    ASSERT_EQ(tpt::ObreTaula(a.m, 6, 5), tpt::tResultatTaula::Carregada);
    EXPECT_FALSE(tpt::JuntaAmbTaula(a.m, 7, capDesti, 2));
    EXPECT_EQ(a.preguntes, QList<int>{57107});
    EXPECT_EQ(estat(6), etOcupat);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=:N", {{"N", capDesti}}).toInt(), 1);
    // The other terminal leaves 7: the join goes through, 6 is free and 7 holds the three lines.
    tpt::Deixa(b.m);
    ASSERT_TRUE(tpt::JuntaAmbTaula(a.m, 7, capDesti, 2));
    tpt::Deixa(a.m);
    EXPECT_EQ(estat(6), etLliure);
    EXPECT_EQ(estat(7), etOcupat);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=:N", {{"N", capDesti}}).toInt(), 3);
    // Browsing: the only document of 7 is the first and the last; nothing before it.
    ASSERT_EQ(tpt::ObreTaula(a.m, 7, 5), tpt::tResultatTaula::Carregada);
    EXPECT_EQ(tpt::NavegaTaula(a.m, tTPCF_Anterior, 7, capDesti), tpt::tResultatTaula::NoExisteix);
    EXPECT_EQ(a.m.DocumentAparcat.Capcalera.V_NUM_CAP, capDesti);
    tpt::Deixa(a.m);
    a.m.PosaTotEnBlanc();
    EXPECT_EQ(tpt::NavegaTaula(a.m, tTPCF_Primer, 7, 0), tpt::tResultatTaula::Carregada);
    EXPECT_EQ(a.reixa.GetRowCount(), 3);
    // Held here: the other terminal's browse is asked and, answered No, gets nothing.
    EXPECT_EQ(tpt::NavegaTaula(b.m, tTPCF_Ultim, 7, 0), tpt::tResultatTaula::Bloquejada);
    EXPECT_EQ(b.preguntes, QList<int>{57106});
    EXPECT_EQ(b.m.fEstat(), eTPC_Buit);
}

TEST_P(PanellsTPT, ATouchedArticleRaisesItsPlainLine)
{
    tTerminal t;
    ASSERT_EQ(tpt::ObreTaula(t.m, 5, 5), tpt::tResultatTaula::Nova);
    const auto quantitats = [&] {
        QStringList q;
        for (int r = 0; r < t.reixa.GetRowCount(); ++r)
            q << t.reixa.fGetCells(t.m.kColTPVCodi, r).trimmed() + ':' +
                     MonedaAText(TextAMoneda(t.reixa.fGetCells(t.m.kColTPVQuantitat, r)));
        return q.join(' ');
    };
    struct tPas {
        const char* codi;
        bool invitar;  // the line just touched goes on the house
        const char* grid;
    };
    const tPas passos[] = {
        {"A1", false, "A1:1"},
        {"A1", false, "A1:2"},                          // a plain line takes the unit
        {"SUP", false, "A1:2 SUP:1"},                   // a supplement below it
        {"A1", false, "A1:2 SUP:1 A1:1"},               // so the steak goes on a line of its own
        {"A1", false, "A1:2 SUP:1 A1:2"},
        {"A3", true, "A1:2 SUP:1 A1:2 A3:1"},           // bread on the house
        {"A3", false, "A1:2 SUP:1 A1:2 A3:1 A3:1"},     // is never raised
    };
    for (const tPas& p : passos) {
        SCOPED_TRACE(p.grid);
        int fila = -1;
        ASSERT_TRUE(tpt::AfegeixArticle(t.m, p.codi, QString(), &fila));
        EXPECT_EQ(t.reixa.fGetCells(t.m.kColTPVCodi, fila).trimmed(), QString::fromLatin1(p.codi));
        if (p.invitar)
            t.m.FerInvitacio(true, fila);
        EXPECT_EQ(quantitats(), QString::fromLatin1(p.grid));
    }
}

TEST_P(PanellsTPT, LinesGoByCourseBlocksAndUnpricedOrWeighedArticlesTakeALineEach)
{
    // PL has no price for the table's tariff: it is typed on each line.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_UBICACIO) VALUES ('PL','PESCADO LONJA',100,1,'')");
    tTerminal t;
    t.m.TeBascula = true;
    ASSERT_EQ(tpt::ObreTaula(t.m, 5, 5), tpt::tResultatTaula::Nova);
    tVQReixaTPV& g = t.reixa;
    // The grid as "code:quantity", "(observation)" and "|" for the course separator.
    const auto graella = [&] {
        QStringList q;
        for (int r = 0; r < g.GetRowCount(); ++r) {
            const QString codi = g.fGetCells(t.m.kColTPVCodi, r).trimmed();
            const QString desc = g.fGetCells(t.m.kColTPVDescripcio, r).trimmed();
            if (codi.isEmpty())
                q << (desc.isEmpty() ? QStringLiteral("|") : '(' + desc + ')');
            else
                q << codi + ':' + MonedaAText(TextAMoneda(g.fGetCells(t.m.kColTPVQuantitat, r)));
        }
        return q.join(' ');
    };
    struct tPas {
        char accio;  // T touch, S separator, O observation below the row, Q quantity typed, R remove a unit,
                     // U one unit to a line of its own
        const char* codi;
        int fila;     // the waiter's row (-1: not in the grid)
        bool pes;     // the active section weighs automatically
        const char* grid;
        const char* avisos = "";  // N new line, P price to type, W weigh
    };
    const tPas passos[] = {
        {'T', "A1", -1, false, "A1:1", "N"},
        {'T', "A1", 0, false, "A1:2"},
        {'S', "", 0, false, "A1:2 |"},
        // Outside the grid the second courses are searched: a new line there.
        {'T', "A1", -1, false, "A1:2 | A1:1", "N"},
        // In the grid, the block of the waiter's row.
        {'T', "A1", 0, false, "A1:3 | A1:1"},
        {'T', "A1", 2, false, "A1:3 | A1:2"},
        {'T', "A3", 0, false, "A1:3 A3:1 | A1:2", "N"},
        {'O', "SIN SAL", 1, false, "A1:3 A3:1 (SIN SAL) | A1:2"},
        // A new line goes below the waiter's line and its observation.
        {'T', "A2", 1, false, "A1:3 A3:1 (SIN SAL) A2:1 | A1:2", "N"},
        // No price: a line each, its price to type.
        {'T', "PL", -1, false, "A1:3 A3:1 (SIN SAL) A2:1 | A1:2 PL:1", "NP"},
        {'T', "PL", -1, false, "A1:3 A3:1 (SIN SAL) A2:1 | A1:2 PL:1 PL:1", "NP"},
        // A section that weighs: a line each, weighed.
        {'T', "A1", -1, true, "A1:3 A3:1 (SIN SAL) A2:1 | A1:2 PL:1 PL:1 A1:1", "NW"},
        {'R', "", 0, false, "A1:2 A3:1 (SIN SAL) A2:1 | A1:2 PL:1 PL:1 A1:1"},
        // Less than a unit left: the line goes with its observation.
        {'Q', "0,5", 1, false, "A1:2 A3:0,5 (SIN SAL) A2:1 | A1:2 PL:1 PL:1 A1:1"},
        {'R', "", 1, false, "A1:2 A2:1 | A1:2 PL:1 PL:1 A1:1"},
        // The empty separator goes only when confirmed.
        {'R', "", 2, false, "A1:2 A2:1 | A1:2 PL:1 PL:1 A1:1"},
        {'R', "Y", 2, false, "A1:2 A2:1 A1:2 PL:1 PL:1 A1:1"},
        // One unit to a line of its own, right below; a single unit stays.
        {'U', "", 0, false, "A1:1 A1:1 A2:1 A1:2 PL:1 PL:1 A1:1"},
        {'U', "", 0, false, "A1:1 A1:1 A2:1 A1:2 PL:1 PL:1 A1:1"},
    };
    for (const tPas& p : passos) {
        SCOPED_TRACE(std::string(1, p.accio) + " " + p.codi + " -> " + p.grid);
        const QString codi = QString::fromLatin1(p.codi);
        switch (p.accio) {
        case 'T': {
            tpt::tEntradaArticle e;
            e.FilaActual = p.fila;
            e.PesAutomatic = p.pes;
            int fila = -1;
            ASSERT_TRUE(tpt::AfegeixArticle(t.m, codi, QString(), &fila, &e));
            EXPECT_EQ(g.fGetCells(t.m.kColTPVCodi, fila).trimmed(), codi);
            QString avisos;
            if (e.LiniaNova)
                avisos += 'N';
            if (e.PreuAEntrar)
                avisos += 'P';
            if (e.DemanaPes)
                avisos += 'W';
            EXPECT_EQ(avisos, QString::fromLatin1(p.avisos));
            break;
        }
        case 'S': g.SetRowCount(g.GetRowCount() + 1); break;
        case 'O':
            g.InsertaFila(p.fila + 1);
            g.fSetCells(t.m.kColTPVDescripcio, p.fila + 1, codi);
            break;
        case 'Q': g.fSetCells(t.m.kColTPVQuantitat, p.fila, codi); break;
        case 'U': tpt::SeparaUnitat(t.m, p.fila); break;
        case 'R': {
            int preguntes = 0;
            const bool treta = tpt::TreuUnitat(t.m, p.fila, [&] {
                ++preguntes;
                return codi == u"Y";
            });
            // Refused only when the separator's question is answered No.
            EXPECT_EQ(treta, codi == u"Y" || preguntes == 0);
            break;
        }
        default: FAIL();
        }
        EXPECT_EQ(graella(), QString::fromLatin1(p.grid));
    }
    // The totals follow the lines left (the unpriced ones count nothing yet).
    EXPECT_GT(t.m.Acumulats.Total, Money());
}

TEST_P(PanellsTPT, AMenuStepsThroughItsSections)
{
    // Menu MD at 15: a first course from the meats, any number of drinks (their price added to the
    // menu's), then a dessert from the hidden section.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES ('MD','MENU DIA',100,1,15,'')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MD',1,100,'N','N')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MD',2,200,'S','S')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MD',3,50,'N','N')");
    tTerminal t;
    ASSERT_EQ(tpt::ObreTaula(t.m, 5, 5), tpt::tResultatTaula::Nova);
    const auto cella = [&](int col, int fila) { return t.reixa.fGetCells(col, fila).trimmed(); };
    ASSERT_TRUE(tpt::AfegeixArticle(t.m, "MD"));
    EXPECT_EQ(tpt::SeccioMenuActiva(t.m), "100");
    const Money preuMenu = TextAMoneda(cella(t.m.kColTPVPreu, 0));
    EXPECT_GT(preuMenu, Money());
    ASSERT_TRUE(tpt::AfegeixArticle(t.m, "A1"));  // the first course: the menu moves on
    EXPECT_EQ(tpt::SeccioMenuActiva(t.m), "200");
    // A section that does not add to the menu's price prices its dish at nothing; the menu's own
    // price is unchanged.
    EXPECT_TRUE(TextAMoneda(cella(t.m.kColTPVPreuComponent, 1)).isZero());
    EXPECT_EQ(TextAMoneda(cella(t.m.kColTPVPreu, 0)), preuMenu);
    ASSERT_TRUE(tpt::AfegeixArticle(t.m, "A2"));  // a repetitive section stays
    ASSERT_TRUE(tpt::AfegeixArticle(t.m, "A2"));
    EXPECT_EQ(tpt::SeccioMenuActiva(t.m), "200");
    ASSERT_TRUE(tpt::SeguentSeccioMenu(t.m));
    EXPECT_EQ(tpt::SeccioMenuActiva(t.m), "50");
    ASSERT_TRUE(tpt::AnteriorSeccioMenu(t.m));
    EXPECT_EQ(tpt::SeccioMenuActiva(t.m), "200");
    ASSERT_TRUE(tpt::SeguentSeccioMenu(t.m));
    ASSERT_TRUE(tpt::AfegeixArticle(t.m, "X9"));  // the last section: the menu is done
    EXPECT_TRUE(tpt::SeccioMenuActiva(t.m).isEmpty());
    EXPECT_FALSE(tpt::SeguentSeccioMenu(t.m));
    ASSERT_EQ(t.reixa.GetRowCount(), 5);
    // The dishes: "*" descriptions under the menu, no price of their own; the drinks' 5 each went
    // onto the menu's price.
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(t.reixa.fGetCells(t.m.kColTPVDescripcio, r).startsWith('*'));
        EXPECT_EQ(cella(t.m.kColTPVCodiCompost, r), "MD");
        EXPECT_TRUE(cella(t.m.kColTPVPreu, r).isEmpty());
        EXPECT_TRUE(t.m.EsLiniaComponentBarrejaoCombinat(r));
    }
    const Money begudes = TextAMoneda(cella(t.m.kColTPVPreuComponent, 2)) + TextAMoneda(cella(t.m.kColTPVPreuComponent, 3));
    EXPECT_GT(begudes, Money());
    EXPECT_EQ(TextAMoneda(cella(t.m.kColTPVPreu, 0)), preuMenu + begudes);
    EXPECT_EQ(t.m.Acumulats.Total, TextAMoneda(cella(t.m.kColTPVImport, 0)));
    // Parked and read back on another terminal: the same lines and total.
    tpt::Aparca(t.m);
    tpt::Deixa(t.m);
    tTerminal u;
    ASSERT_EQ(tpt::ObreTaula(u.m, 5, 5), tpt::tResultatTaula::Carregada);
    EXPECT_EQ(u.reixa.GetRowCount(), 5);
    EXPECT_EQ(u.m.Acumulats.Total, t.m.Acumulats.Total);
}

TEST_P(PanellsTPT, LayoutStoredPerUserAndMode)
{
    tTPTDatosConfiguracion c;
    c.LlegeixConfiguracio(context.LUsuari(), moTactilExecucio, 1280, 1024);
    EXPECT_EQ(c.DatosPanelNumeros().Left, 788);  // nothing stored: defaults rescaled
    c.DatosPanelArticulos().Filas = 4;
    c.DatosPanelSecciones().FontName = QStringLiteral("Ñandú 漢");
    ASSERT_TRUE(c.GuardaConfiguracio(context.LUsuari(), moTactilExecucio, 1280, 1024));
    tTPTDatosConfiguracion r;
    r.LlegeixConfiguracio(context.LUsuari(), moTactilExecucio, 1280, 1024);
    EXPECT_TRUE(r == c);
    EXPECT_EQ(r.DatosPanelSecciones().FontName, QStringLiteral("Ñandú 漢"));
    // Another family of the same user is untouched.
    tTPTDatosConfiguracion h;
    h.LlegeixConfiguracio(context.LUsuari(), moDispositiuMobilHoritzontalExecucio, 1024, 768);
    EXPECT_EQ(h.DatosPanelArticulos().Filas, 0);
    EXPECT_EQ(h.DatosPanelNumeros().Columnas, 6);
    // A write that stores nothing says so.
    EXPECT_FALSE(c.GuardaConfiguracio(QStringLiteral("NOEXISTE"), moTactilExecucio, 1280, 1024));
}

EMPRESA_PROVA_MOTORS(PanellsTPT);

namespace {

// A picture with detail in every block (gradients, stripes, a disc), so that a JPEG of it is far
// from flat and any other scaling or colour conversion shows in its pixels.
QImage Foto(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(255 * x / std::max(1, w - 1), (x / 3 + y / 2) % 2 ? 230 : 20, 255 * y / std::max(1, h - 1)));
    QPainter p(&img);
    p.setBrush(QColor(250, 200, 30));
    p.drawEllipse(QPoint(w / 2, h / 2), w / 4, h / 4);
    return img;
}

QByteArray Codifica(const QImage& img, const char* format, bool progressiu = false)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setQuality(85);
    w.setProgressiveScanWrite(progressiu);
    return w.write(img) ? b : QByteArray();
}

// The picture as the image reader reads it at its size within 100 x 100 (smoothly).
QImage LlegidaPerMiniatura(const QByteArray& dades)
{
    QBuffer b;
    b.setData(dades);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    const QSize mida = r.size();
    if (mida.width() > 100 || mida.height() > 100) {
        r.setScaledSize(mida.scaled(100, 100, Qt::KeepAspectRatio));
        r.setQuality(100);
    }
    return r.read();
}

// The thumbnail as the image reader and writer made it: the picture read at its size within
// 100 x 100, kept as a JPEG of quality 90 and read back.
QImage MiniaturaDelLector(const QByteArray& dades)
{
    QByteArray jpg;
    QBuffer desti(&jpg);
    desti.open(QIODevice::WriteOnly);
    LlegidaPerMiniatura(dades).convertToFormat(QImage::Format_RGB888).save(&desti, "JPG", 90);
    QImage llegida;
    llegida.loadFromData(jpg, "JPG");
    return llegida;
}

// How far apart two pictures of one size are: the largest difference on a channel and the mean.
std::pair<int, double> Distancia(const QImage& parA, const QImage& parB)
{
    const QImage a = parA.convertToFormat(QImage::Format_RGB32), b = parB.convertToFormat(QImage::Format_RGB32);
    int pitjor = 0;
    qint64 suma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) {
                pitjor = std::max(pitjor, d);
                suma += d;
            }
        }
    return {pitjor, double(suma) / (3.0 * std::max(1, a.width() * a.height()))};
}

}  // namespace

// The thumbnail written for a picture is the one the image reader and writer make, at the same size
// and with the same look, whatever the picture's size and kind (JPEG scaled by libjpeg by eighths or
// further, progressive, grey, another format).
TEST(MiniaturaImatge, IsTheImageReadersThumbnail)
{
    struct Cas {
        int w, h;
        const char* format;
        bool progressiu = false;
        bool gris = false;
    };
    const Cas casos[] = {{160, 120, "JPG"},  {640, 480, "JPG"},        {90, 120, "JPG"},
                         {1000, 50, "JPG"},  {301, 300, "JPG"},        {800, 600, "JPG", true},
                         {333, 200, "JPG", false, true},               {400, 300, "PNG"},
                         {100, 100, "JPG"},  {101, 7, "JPG"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.format << (c.progressiu ? " progressive" : "")
                                        << (c.gris ? " grey" : ""));
        QImage foto = Foto(c.w, c.h);
        if (c.gris)
            foto = foto.convertToFormat(QImage::Format_Grayscale8);
        const QByteArray dades = Codifica(foto, c.format, c.progressiu);
        ASSERT_FALSE(dades.isEmpty());
        const QString fitxer = dir.filePath(QStringLiteral("Cache100x100.%1x%2.jpg").arg(c.w).arg(c.h));
        ASSERT_TRUE(CreaMiniaturaImatge(dades, fitxer));
        QImage feta(fitxer);
        ASSERT_FALSE(feta.isNull());
        const QImage esperada = MiniaturaDelLector(dades);
        ASSERT_EQ(feta.size(), esperada.size());
        feta = feta.convertToFormat(QImage::Format_RGB32);
        const QImage ref = esperada.convertToFormat(QImage::Format_RGB32);
        int pitjor = 0;
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                const QRgb a = feta.pixel(x, y), b = ref.pixel(x, y);
                pitjor = std::max({pitjor, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(pitjor, 2);
    }
    // A JPEG cut short reads to its end in grey, as the reader reads it; one damaged after its
    // start marker is no picture at all.
    const QByteArray sencera = Codifica(Foto(640, 480), "JPG");
    const QString tallada = dir.filePath("Cache100x100.tallada.jpg");
    ASSERT_TRUE(CreaMiniaturaImatge(sencera.left(sencera.size() / 2), tallada));
    EXPECT_EQ(QImage(tallada).size(), MiniaturaDelLector(sencera.left(sencera.size() / 2)).size());
    EXPECT_FALSE(CreaMiniaturaImatge(QByteArray("\xFF\xD8\xFF\xE0 not a picture", 22), dir.filePath("Cache100x100.x.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Cache100x100.x.jpg")));
}

// A button drawn as its thumbnail is made looks as the one drawn later from the thumbnail's file
// (at another opening, its button picture gone): the same size, and no further apart than the
// thumbnail's own JPEG encoding puts the thumbnail from the picture, on a picture full of detail.
TEST_P(PanellsTPT, AButtonDrawnWithItsThumbnailLooksAsOneDrawnFromIt)
{
    const QByteArray foto = Codifica(Foto(640, 480), "JPG");
    Annex("KDART", "A1", "S", "FOTO", foto, QDateTime::currentDateTime().addDays(-1));
    tTPTParametresCarrega p;
    p.MidaArticles = QSize(90, 60);
    const tTPTLlistesPanells primera = Carrega(p);
    ASSERT_EQ(primera.ThumbnailsRefets, 1);
    const QImage feta = Imatge(primera, "A1");
    QImage deLaMiniatura;
    ASSERT_EQ(CarregaImatgeABitmap(context, deLaMiniatura, p.MidaArticles, context.NumEmpresa() + ".KDART", "A1", false), "1");
    deLaMiniatura = deLaMiniatura.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(feta.size(), deLaMiniatura.size());
    const auto [pitjorJpeg, mitjanaJpeg] = Distancia(LlegidaPerMiniatura(foto), MiniaturaDelLector(foto));
    const auto [pitjor, mitjana] = Distancia(feta, deLaMiniatura);
    EXPECT_GT(pitjor, 0);  // the picture is not flat: its thumbnail is not read back exactly
    EXPECT_LE(pitjor, pitjorJpeg);
    EXPECT_LE(mitjana, mitjanaJpeg);
    // Its button picture gone, it is drawn from the thumbnail's file, as CarregaImatgeABitmap draws it.
    ASSERT_TRUE(QFile::remove(FitxerMiniaturaBoto(context.NumEmpresa() + QStringLiteral(".KDARTA1"), p.MidaArticles)));
    const tTPTLlistesPanells segona = Carrega(p);
    EXPECT_EQ(segona.MiniaturesFetes, 1);
    EXPECT_EQ(segona.ThumbnailsRefets, 0);
    EXPECT_EQ(Imatge(segona, "A1").convertToFormat(QImage::Format_RGB32), deLaMiniatura);
}
