#pragma once
#include "VQ.Operacions.TPT.Geometria.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

// --- Picture cache ---------------------------------------------------------------------------

// A record key as a file-name-safe text ("$" "$A", "*" "$B", ... blank "$N").
QString CodificaNomFitxer(const QString& parNom);
// The cache folder (the install root's CACHE folder).
QString DirectoriCacheImatges();
// False when the install root holds Z72IMGTPV.XML: pictures are then read from the attachments.
bool UsaCacheImatges();
// The thumbnail file of a record key with the extension "jpg" or "bmp".
QString FitxerCacheImatge(const QString& parClau, const QString& parExtensio);
// Writes a thumbnail of at most 100 x 100 pixels (never larger than the picture) as JPEG; the
// cache folder is created for its owner only. False when the picture cannot be read or written.
bool CreaMiniaturaImatge(const QByteArray& parDades, const QString& parFitxer);
// Deletes every thumbnail of the cache.
void EsborraCaches();

// A record's card attachment: its picture, or its two button colours.
struct tTPTAnnexFitxa {
    bool Trobat = false;
    QByteArray Dades;
    QDateTime Data;
    bool TeColors = false;
    QColor Fons, Text;
};
// mode 0: company attachments then common ones; 1: common only; 2: company only.
tTPTAnnexFitxa BuscaAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                               int parMode);

// Loads a record's picture scaled into an image of parMida and answers its picture reference:
// "1" a picture, "$back$caption" colours, "0" neither. parNoCache reads the attachments.
QString CarregaImatgeABitmap(tZ72DadesDeThread& parContext, QImage& parImatge, const QSize& parMida,
                             const QString& parTaula, const QString& parCodi, bool parNoCache);

// --- Panel lists -----------------------------------------------------------------------------

// What the paint-box panels show: the fifteen parallel lists (each opened and closed by the
// marker, every section's run of articles ended by one) and the pictures.
struct tTPTLlistesPanells {
    QStringList SeccionsCodi, SeccionsDescripcio, SeccionsNumIMG, SeccionsPrimerArticle, SeccionsPrimeraObservacio,
        SeccionsPesAutomatic;
    QStringList ArticlesCodi, ArticlesDescripcio, ArticlesNumIMG;
    QStringList VenedorsCodi, VenedorsDescripcio, VenedorsNumIMG;
    QStringList MedCobCodi, MedCobDescripcio, MedCobNumIMG;
    QList<QImage> ImatgesSeccions, ImatgesArticles, ImatgesVenedors, ImatgesMedCob;
    bool CalMostrarFinestraPSW = false;  // some waiter has a key
    int ThumbnailsRefets = 0;            // cache files rebuilt by the load
};

struct tTPTParametresCarrega {
    QSize MidaSeccions{60, 40}, MidaArticles{60, 40}, MidaVenedors{60, 40}, MidaMedCob{60, 40};
    QString OrdreArticles, OrdreSeccions, OrdreVenedors;  // the panels' presentation order columns
    bool EsborraCache = false;                            // rebuild every thumbnail
    std::function<void(int, int)> Progres;                // thumbnails: position, last position
    QString TextCapcaleraObservacions = QStringLiteral("Observaciones");
    QImage ImatgeEuro;                                    // the cash entry's picture
};

// Reads sections, articles, observations and supplements, waiters and payment methods of the
// company open on the context, brings the picture cache up to date and fills the lists.
void CarregaDadesPanells(tZ72DadesDeThread& parContext, const tTPTParametresCarrega& parParametres,
                         tTPTLlistesPanells& parLlistes);

// The sort key of a record for a panel's order: dates as yyyymmdd, texts padded with blanks to
// the column's length, numbers padded with zeros on the left (never cut).
QString ClauOrdenacioTPT(const QVariant& parValor, int parTipus, int parLongitud);
