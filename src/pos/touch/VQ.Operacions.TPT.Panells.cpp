#include "VQ.Operacions.TPT.Panells.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.Bascula.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Paths.h"
#include "Z72.Correu.Annexos.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

// --- Picture cache ---------------------------------------------------------------------------

QString DirectoriCacheImatges()
{
    return LocalPath(QStringLiteral("C:\\TOVRANE\\CACHE\\"));
}

bool UsaCacheImatges()
{
    return !QFileInfo::exists(LocalPath(QStringLiteral("C:\\TOVRANE\\Z72IMGTPV.XML")));
}

QString FitxerCacheImatge(const QString& parClau, const QString& parExtensio)
{
    return QDir(DirectoriCacheImatges()).filePath(QStringLiteral("Cache100x100.") + CodificaNomFitxer(parClau) +
                                                  QLatin1Char('.') + parExtensio);
}

namespace {

bool PreparaDirectoriCache()
{
    const QString dir = DirectoriCacheImatges();
    QDir d(dir);
    if (!d.exists() && !QDir().mkpath(dir))
        return false;
    // Thumbnails of the company's records are for this workstation's owner only.
    return QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QImage LlegeixImatge(const QByteArray& parDades)
{
    QImage img;
    img.loadFromData(parDades);
    return img;
}

}  // namespace

bool CreaMiniaturaImatge(const QByteArray& parDades, const QString& parFitxer)
{
    const QImage img = LlegeixImatge(parDades);
    if (img.isNull() || !PreparaDirectoriCache())
        return false;
    QImage petita = img;
    if (img.width() > 100 || img.height() > 100)
        petita = img.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString temporal = parFitxer + QStringLiteral(".tmp");
    if (!petita.convertToFormat(QImage::Format_RGB888).save(temporal, "JPG", 90))
        return false;
    QFile::remove(parFitxer);
    if (!QFile::rename(temporal, parFitxer)) {
        QFile::remove(temporal);
        return false;
    }
    QFile::setPermissions(parFitxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void EsborraCaches()
{
    QDir d(DirectoriCacheImatges());
    for (const QString& f : d.entryList({QStringLiteral("Cache100x100.*")}, QDir::Files))
        d.remove(f);
}

tTPTAnnexFitxa BuscaAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                               int parMode)
{
    // The attachment store reads (and inflates) the card picture; a damaged one counts as none.
    tTPTAnnexFitxa r;
    const tZ72AnnexFitxa a = LlegeixAnnexFitxa(parContext, parTaula.right(5), parCodi, parMode, true);
    r.Trobat = a.Resultat != 0;
    r.Dades = a.Dades;
    r.Data = a.Data;
    r.TeColors = a.EsColorFixe;
    r.Fons = a.Fons;
    r.Text = a.Text;
    return r;
}

namespace {

QString ReferenciaColors(const QColor& parFons, const QColor& parText)
{
    return TextDeColor(parFons) + TextDeColor(parText);
}

// Draws a picture scaled into the image, centred on the colour of its top-left pixel.
void DibuixaEscalada(QImage& parImatge, const QImage& parFont)
{
    double s = double(parImatge.height()) / parFont.height();
    if (parFont.width() * s > parImatge.width())
        s = double(parImatge.width()) / parFont.width();
    const int w = std::max(1, int(std::nearbyint(parFont.width() * s)) - 1);
    const int h = std::max(1, int(std::nearbyint(parFont.height() * s)) - 1);
    parImatge.fill(parFont.pixelColor(0, 0));
    QPainter p(&parImatge);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect((parImatge.width() - w) / 2, (parImatge.height() - h) / 2, w, h), parFont);
}

}  // namespace

QString CarregaImatgeABitmap(tZ72DadesDeThread& parContext, QImage& parImatge, const QSize& parMida,
                             const QString& parTaula, const QString& parCodi, bool parNoCache)
{
    QImage font;
    if (UsaCacheImatges() && !parNoCache) {
        for (const char* ext : {"jpg", "bmp"}) {
            const QString f = FitxerCacheImatge(parTaula + parCodi, QLatin1String(ext));
            if (QFileInfo::exists(f) && font.load(f))
                break;
            font = QImage();
        }
    }
    tTPTAnnexFitxa annex;
    if (font.isNull()) {
        const int mode = parNoCache ? 0 : (!parTaula.isEmpty() && parTaula[0].isDigit() ? 2 : 1);
        annex = BuscaAnnexFitxa(parContext, parTaula, parCodi, mode);
        if (annex.Trobat)
            font = LlegeixImatge(annex.Dades);
    }
    if (font.isNull())
        return annex.TeColors ? ReferenciaColors(annex.Fons, annex.Text) : QStringLiteral("0");
    if (font.width() < 6 || font.height() < 6)
        return ReferenciaColors(font.pixelColor(0, 0), font.pixelColor(font.width() - 1, font.height() - 1));
    parImatge = QImage(parMida.isValid() && !parMida.isEmpty() ? parMida : QSize(34, 34), QImage::Format_RGB32);
    DibuixaEscalada(parImatge, font);
    return QStringLiteral("1");
}

// --- Panel lists -----------------------------------------------------------------------------

QString ClauOrdenacioTPT(const QVariant& parValor, int parTipus, int parLongitud)
{
    const auto tipus = tZ72TipusDada(parTipus);
    if (tipus == tData || tipus == tDataHora) {
        const QDate d = parValor.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
    }
    if (tipus == tCaracter || tipus == tMemorandum)
        return parValor.toString().leftJustified(parLongitud, QLatin1Char(' '), true);
    // Numbers keep every digit: a number longer than its column still sorts after shorter ones.
    QString t = parValor.toString().trimmed();
    bool negatiu = t.startsWith(QLatin1Char('-'));
    if (negatiu)
        t = t.mid(1);
    const int punt = t.indexOf(QLatin1Char('.'));
    QString enter = punt >= 0 ? t.left(punt) : t;
    const QString decimals = punt >= 0 ? t.mid(punt + 1) : QString();
    enter = enter.rightJustified(std::max(parLongitud, 18), QLatin1Char('0'));
    return (negatiu ? QStringLiteral("-") : QString()) + enter + (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals);
}

namespace {

const tZ72DefinicioCamp* CampDiccionari(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCamp)
{
    for (const tZ72DefTaula& t : parContext.Taules)
        if (t.Nom == parTaula) {
            const int i = t.DefCamps.IndexOf(parCamp);
            return i >= 0 ? t.DefCamps.Items(i) : nullptr;
        }
    return nullptr;
}

// The order column of a panel: the one asked when the dictionary knows it, else the default.
QString ColumnaOrdre(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parDemanada,
                     const QString& parDefecte)
{
    const QString c = parDemanada.trimmed().toUpper();
    if (!c.isEmpty() && CampDiccionari(parContext, parTaula, c))
        return c;
    return parDefecte;
}

QString ClauDe(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCamp, const QVariant& v)
{
    const tZ72DefinicioCamp* camp = CampDiccionari(parContext, parTaula, parCamp);
    return ClauOrdenacioTPT(v, camp ? int(camp->Tipus) : int(tCaracter), camp ? camp->Longitud : 20);
}

QString AfegeixColumna(const QString& parColumnes, const QString& parColumna)
{
    return parColumnes.split(QLatin1Char(',')).contains(parColumna) ? parColumnes : parColumnes + QLatin1Char(',') + parColumna;
}

struct tSeccio {
    int Numero = 0;
    QString Nom, Clau;
    bool PesAutomatic = false;
    QStringList Observacions;
};

struct tArticle {
    QString Codi, Descripcio, Clau;
    QList<int> Seccions;
};

struct tCarregador {
    tZ72DadesDeThread& ctx;
    const tTPTParametresCarrega& par;
    tTPTLlistesPanells& ll;
    QString numEmpresa;

    // The picture reference of a record: colours, a company picture, a common picture or "0".
    QString Referencia(const QString& taula, const QString& codi, const QSize& mida, QList<QImage>& imatges)
    {
        if (codi.trimmed().isEmpty())
            return QStringLiteral("0");
        QImage img;
        const QString ref = CarregaImatgeABitmap(ctx, img, mida, numEmpresa + QLatin1Char('.') + taula, codi, false);
        QString r = ref;
        if (ref == QLatin1String("0"))
            r = CarregaImatgeABitmap(ctx, img, mida, taula, codi, false);
        if (r == QLatin1String("1")) {
            imatges << img;
            return QString::number(imatges.size());
        }
        return r;
    }
};

void RefaCache(tZ72DadesDeThread& ctx, const tTPTParametresCarrega& par, tTPTLlistesPanells& ll,
               const QString& numEmpresa)
{
    if (!UsaCacheImatges())
        return;
    if (par.EsborraCache)
        EsborraCaches();
    struct tPendent {
        QString Clau, Taula, Codi;
        int Mode;
    };
    QList<tPendent> pendents;
    const auto recull = [&](dal::Connection& c, const QString& nomTaula, const QString& prefix, int mode) {
        if (!c.Connected())
            return;
        dal::Query q(c, QStringLiteral("SELECT X_TABLA,X_CODIGO,X_FECHA FROM ") + nomTaula +
                            QStringLiteral(" WHERE X_AFICHA='S' AND X_TABLA IN ('KDART','KDSEC','KDVEN','KDMCB')"));
        if (!q.Open())
            return;
        for (; !q.Eof(); q.Next()) {
            const QString taula = q.Value(0).toString().trimmed();
            const QString codi = q.Value(1).toString().trimmed();
            const QString clau = prefix + taula + codi;
            const QFileInfo f(FitxerCacheImatge(clau, QStringLiteral("jpg")));
            const QDateTime data = q.Value(2).toDateTime();
            if (!f.exists() || (data.isValid() && f.lastModified() < data))
                pendents << tPendent{clau, prefix + taula, codi, mode};
        }
    };
    if (EmpresaConnectada(&ctx))
        recull(ctx.ConnexioEmpresa(), QStringLiteral("KDANX"), numEmpresa + QLatin1Char('.'), 2);
    recull(ctx.ConnexioTextesiAnnexes(), QStringLiteral("ANEXOS"), QString(), 1);
    for (int k = 0; k < pendents.size(); ++k) {
        if (par.Progres)
            par.Progres(k, int(pendents.size()) - 1);
        const tTPTAnnexFitxa a = BuscaAnnexFitxa(ctx, pendents[k].Taula, pendents[k].Codi, pendents[k].Mode);
        if (a.Trobat && CreaMiniaturaImatge(a.Dades, FitxerCacheImatge(pendents[k].Clau, QStringLiteral("jpg"))))
            ++ll.ThumbnailsRefets;
        if (k % 50 == 49)
            QCoreApplication::processEvents();
    }
}

void AfegeixMarca(tTPTLlistesPanells& ll)
{
    for (QStringList* l : {&ll.SeccionsCodi, &ll.SeccionsDescripcio, &ll.SeccionsNumIMG, &ll.SeccionsPrimerArticle,
                           &ll.SeccionsPrimeraObservacio, &ll.SeccionsPesAutomatic, &ll.ArticlesCodi,
                           &ll.ArticlesDescripcio, &ll.ArticlesNumIMG, &ll.VenedorsCodi, &ll.VenedorsDescripcio,
                           &ll.VenedorsNumIMG, &ll.MedCobCodi, &ll.MedCobDescripcio, &ll.MedCobNumIMG})
        *l << kMarcaTPT;
}

}  // namespace

void CarregaDadesPanells(tZ72DadesDeThread& parContext, const tTPTParametresCarrega& parParametres,
                         tTPTLlistesPanells& parLlistes)
{
    parLlistes = tTPTLlistesPanells();
    tTPTLlistesPanells& ll = parLlistes;
    const QString numEmpresa = parContext.NumEmpresa();
    dal::Connection& c = parContext.ConnexioEmpresa();
    RefaCache(parContext, parParametres, ll, numEmpresa);
    AfegeixMarca(ll);
    tCarregador carrega{parContext, parParametres, ll, numEmpresa};

    // Sections of 100 and above.
    const QString ordreSec = ColumnaOrdre(parContext, QStringLiteral("KDSEC"), parParametres.OrdreSeccions,
                                          QStringLiteral("S_NUMERO"));
    const bool ambObs = CampDiccionari(parContext, QStringLiteral("KDSEC"), QStringLiteral("OBSERVACIO")) != nullptr;
    QString colsSec = QStringLiteral("S_NUMERO,S_NOMBRE,S_CLAVE");
    if (ambObs)
        colsSec += QStringLiteral(",OBSERVACIO");
    colsSec = AfegeixColumna(colsSec, ordreSec);
    QList<tSeccio> seccions;
    {
        dal::Query q(c, QStringLiteral("SELECT ") + colsSec + QStringLiteral("\r\nFROM KDSEC ORDER BY S_NUMERO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                if (q.Value(QStringLiteral("S_CLAVE")).toInt() == -1)
                    continue;
                tSeccio s;
                s.Numero = q.Value(QStringLiteral("S_NUMERO")).toInt();
                if (s.Numero < 100)
                    continue;
                s.Nom = q.Value(QStringLiteral("S_NOMBRE")).toString().trimmed();
                s.Clau = ClauDe(parContext, QStringLiteral("KDSEC"), ordreSec, q.Value(ordreSec));
                if (ambObs) {
                    const QStringList linies =
                        dal::MemoText(q.Value(QStringLiteral("OBSERVACIO"))).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
                    for (const QString& l : linies) {
                        if (tpcbascula::EsLiniaLecturaAutomatica(l))
                            s.PesAutomatic = true;
                        else if (!l.trimmed().isEmpty())
                            s.Observacions << l.left(30);
                    }
                }
                seccions << s;
            }
    }
    std::stable_sort(seccions.begin(), seccions.end(), [](const tSeccio& a, const tSeccio& b) {
        return a.Clau != b.Clau ? a.Clau < b.Clau : a.Numero < b.Numero;
    });
    QSet<int> mostrades;
    for (const tSeccio& s : seccions)
        mostrades.insert(s.Numero);

    // Articles of the shown sections.
    const bool addicionals = SeccionsAddicionalsActives(&parContext);
    const QString ordreArt = ColumnaOrdre(parContext, QStringLiteral("KDART"), parParametres.OrdreArticles,
                                          QStringLiteral("A_CODIGO"));
    QList<tArticle> articles;
    {
        const QString cols = AfegeixColumna(
            QStringLiteral("A_CODIGO,A_DESCRIP,A_DESCRIP2,A_SECCION,A_SECA1,A_SECA2,A_SECA3,A_SECA4,A_SECA5,A_CLAVE"), ordreArt);
        dal::Query q(c, QStringLiteral("SELECT ") + cols + QStringLiteral("\r\nFROM KDART ORDER BY A_CODIGO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                if (q.Value(QStringLiteral("A_CLAVE")).toInt() == -1)
                    continue;
                tArticle a;
                a.Codi = q.Value(QStringLiteral("A_CODIGO")).toString().trimmed();
                a.Descripcio = q.Value(QStringLiteral("A_DESCRIP2")).toString().trimmed();
                if (a.Descripcio.isEmpty())
                    a.Descripcio = q.Value(QStringLiteral("A_DESCRIP")).toString().trimmed();
                if (a.Descripcio.isEmpty())
                    a.Descripcio = a.Codi;
                const int seccio = q.Value(QStringLiteral("A_SECCION")).toInt();
                if (mostrades.contains(seccio))
                    a.Seccions << seccio;
                if (addicionals)
                    for (int k = 1; k <= 5; ++k) {
                        const int s = q.Value(QStringLiteral("A_SECA%1").arg(k)).toInt();
                        if (s > 0 && s != seccio && !a.Seccions.contains(s) && mostrades.contains(s))
                            a.Seccions << s;
                    }
                if (a.Seccions.isEmpty())
                    continue;
                a.Clau = ClauDe(parContext, QStringLiteral("KDART"), ordreArt, q.Value(ordreArt));
                articles << a;
            }
    }

    // One block per section: articles, marker, heading, observations, supplements, marker.
    for (int n = 0; n < seccions.size(); ++n) {
        if (n % 50 == 49)
            QCoreApplication::processEvents();
        const tSeccio& s = seccions[n];
        const QString refSeccio = carrega.Referencia(QStringLiteral("KDSEC"), QString::number(s.Numero),
                                                     parParametres.MidaSeccions, ll.ImatgesSeccions);
        ll.SeccionsCodi << QString::number(s.Numero);
        ll.SeccionsDescripcio << s.Nom;
        ll.SeccionsNumIMG << refSeccio;
        ll.SeccionsPrimerArticle << QString::number(ll.ArticlesCodi.size());
        QList<tArticle> plats, suplements;
        for (const tArticle& a : articles)
            if (a.Seccions.contains(s.Numero))
                (a.Descripcio.startsWith(QLatin1Char('+')) ? suplements : plats) << a;
        const auto ordena = [](QList<tArticle>& l) {
            std::stable_sort(l.begin(), l.end(), [](const tArticle& a, const tArticle& b) {
                return a.Clau != b.Clau ? a.Clau < b.Clau : a.Codi < b.Codi;
            });
        };
        ordena(plats);
        ordena(suplements);
        const auto afegeix = [&](const tArticle& a) {
            QString ref = carrega.Referencia(QStringLiteral("KDART"), a.Codi, parParametres.MidaArticles, ll.ImatgesArticles);
            if (ref == QLatin1String("0") && refSeccio.startsWith(QLatin1Char('$')))
                ref = refSeccio;
            ll.ArticlesCodi << a.Codi;
            ll.ArticlesDescripcio << a.Descripcio;
            ll.ArticlesNumIMG << ref;
        };
        for (const tArticle& a : plats)
            afegeix(a);
        ll.ArticlesCodi << kMarcaTPT;
        ll.ArticlesDescripcio << kMarcaTPT;
        ll.ArticlesNumIMG << kMarcaTPT;
        ll.SeccionsPrimeraObservacio << QString::number(ll.ArticlesCodi.size());
        ll.SeccionsPesAutomatic << (s.PesAutomatic ? QStringLiteral("S") : QStringLiteral("N"));
        ll.ArticlesCodi << QString();
        ll.ArticlesDescripcio << parParametres.TextCapcaleraObservacions;
        ll.ArticlesNumIMG << QStringLiteral("0");
        for (const QString& o : s.Observacions) {
            ll.ArticlesCodi << QString();
            ll.ArticlesDescripcio << o.trimmed();
            ll.ArticlesNumIMG << QStringLiteral("0");
        }
        for (const tArticle& a : suplements)
            afegeix(a);
        ll.ArticlesCodi << kMarcaTPT;
        ll.ArticlesDescripcio << kMarcaTPT;
        ll.ArticlesNumIMG << kMarcaTPT;
    }

    // Waiters, sorted by their key and then by number.
    const QString ordreVen = ColumnaOrdre(parContext, QStringLiteral("KDVEN"), parParametres.OrdreVenedors,
                                          QStringLiteral("V_NUMERO"));
    struct tVenedor {
        QString Clau, Descripcio, Ref;
        int Numero;
    };
    QList<tVenedor> venedors;
    {
        const QString cols = AfegeixColumna(QStringLiteral("V_NUMERO,V_NOMBRE,V_NOM_TPV,V_PSW_TPV,V_CLAVE"), ordreVen);
        dal::Query q(c, QStringLiteral("SELECT ") + cols + QStringLiteral("\r\nFROM KDVEN ORDER BY V_NUMERO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                if (q.Value(QStringLiteral("V_CLAVE")).toInt() == -1)
                    continue;
                tVenedor v;
                v.Numero = q.Value(QStringLiteral("V_NUMERO")).toInt();
                v.Descripcio = q.Value(QStringLiteral("V_NOM_TPV")).toString().trimmed();
                if (v.Descripcio.isEmpty())
                    v.Descripcio = q.Value(QStringLiteral("V_NOMBRE")).toString().trimmed();
                v.Clau = ClauDe(parContext, QStringLiteral("KDVEN"), ordreVen, q.Value(ordreVen));
                if (!q.Value(QStringLiteral("V_PSW_TPV")).toString().trimmed().isEmpty())
                    ll.CalMostrarFinestraPSW = true;
                v.Ref = carrega.Referencia(QStringLiteral("KDVEN"), QString::number(v.Numero), parParametres.MidaVenedors,
                                           ll.ImatgesVenedors);
                venedors << v;
            }
    }
    std::stable_sort(venedors.begin(), venedors.end(), [](const tVenedor& a, const tVenedor& b) {
        return a.Clau != b.Clau ? a.Clau < b.Clau : a.Numero < b.Numero;
    });
    for (const tVenedor& v : venedors) {
        ll.VenedorsCodi << QString::number(v.Numero);
        ll.VenedorsDescripcio << v.Descripcio;
        ll.VenedorsNumIMG << v.Ref;
    }

    // Payment methods: the cash entry first.
    ll.MedCobCodi << QString();
    ll.MedCobDescripcio << QStringLiteral("€uro");
    if (!parParametres.ImatgeEuro.isNull()) {
        ll.ImatgesMedCob << parParametres.ImatgeEuro.scaled(parParametres.MidaMedCob, Qt::KeepAspectRatio);
        ll.MedCobNumIMG << QString::number(ll.ImatgesMedCob.size());
    } else {
        ll.MedCobNumIMG << QStringLiteral("0");
    }
    {
        dal::Query q(c, QStringLiteral("SELECT M_CODIGO,M_NOMBRE,M_CLAVE\r\nFROM KDMCB ORDER BY M_CODIGO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                const QString codi = q.Value(0).toString().trimmed();
                if (q.Value(2).toInt() == -1 || codi == QLatin1String("PE") || codi == QLatin1String("RR"))
                    continue;
                ll.MedCobCodi << codi;
                ll.MedCobDescripcio << q.Value(1).toString().trimmed();
                ll.MedCobNumIMG << carrega.Referencia(QStringLiteral("KDMCB"), codi, parParametres.MidaMedCob, ll.ImatgesMedCob);
            }
    }
    AfegeixMarca(ll);
    // The section lists end with their marker too; the per-section indexes already point inside.
}
