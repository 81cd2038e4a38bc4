#pragma once
#include "VQ.Operacions.TPT.Geometria.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

class tZ72DadesDeThread;
class tZ72LectorFitxes;
namespace dal {
class Connection;
}

// --- Picture cache ---------------------------------------------------------------------------

// A record key as a file-name-safe text ("$" "$A", "*" "$B", ... blank "$N").
QString CodificaNomFitxer(const QString& parNom);
// The cache folder (the install root's CACHE folder).
QString DirectoriCacheImatges();
// False when the install root holds Z72IMGTPV.XML: pictures are then read from the attachments.
bool UsaCacheImatges();
// The thumbnail file of a record key with the extension "jpg" or "bmp".
QString FitxerCacheImatge(const QString& parClau, const QString& parExtensio);
// Writes a thumbnail of at most 100 x 100 pixels (never larger than the picture) as JPEG; a colour
// sample (under 6 pixels on a side) is kept whole as the ".bmp" beside it instead, so that its
// colours stay exact. The cache folder is created for its owner only. False when the picture cannot
// be read or written.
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

// The folder of the button pictures: each record's picture drawn at its panel's button size, kept
// as "<w>x<h>." + the escaped record key + ".png" with the attachment's stamp inside, so that a
// changed picture (another stamp) or another button size is drawn again.
QString DirectoriMiniaturesBoto();
QString FitxerMiniaturaBoto(const QString& parClau, const QSize& parMida);

// --- Panel pictures loaded after the lists -----------------------------------------------------

// The panel, and image list, a picture belongs to.
enum class tTPTPanellImatges { Seccions, Articles, Venedors, MedCob };

// One place a record's picture may come from: its card picture in the company's attachments or in
// the shared ones.
struct tTPTFontImatge {
    QString Clau;   // the cache's record key: "0001.KDARTA1" (company) or "KDARTA1" (shared)
    QString Taula;  // the record's table ("KDART")
    QString Codi;
    int Mode = 1;  // the attachment lookup's mode: 2 company attachments, 1 shared ones
    QDateTime Data;  // the attachment's stamp (X_FECHA)
};

// A button picture the panels wait for; its buttons paint their caption until it arrives.
struct tTPTImatgePendent {
    tTPTPanellImatges Panell = tTPTPanellImatges::Articles;
    int Index = 0;                 // its place in the panel's image list (the reference is Index + 1)
    QSize Mida;                    // the button's picture size
    QList<tTPTFontImatge> Fonts;   // tried in order
    QString Alternativa;           // the reference when none gives a picture: colours or "0"
};

// A pending picture made: the picture, or the reference its buttons take instead (colours of a
// colour sample, the alternative when nothing could be read).
struct tTPTImatgeFeta {
    int Pendent = -1;              // its index in the pending list
    QImage Imatge;                 // null when Referencia says what the buttons show
    QString Referencia;            // empty when the picture is there
    bool LlegidaDeDisc = false;    // read from the button pictures' cache
    bool Feta = false;             // drawn from a decoded picture
    bool MiniaturaRefeta = false;  // a 100 x 100 thumbnail was written on the way
};

// --- Panel lists -----------------------------------------------------------------------------

// What the paint-box panels show: the fifteen parallel lists (each opened and closed by the
// marker, every section's run of articles ended by one) and the pictures.
struct tTPTLlistesPanells {
    QStringList SeccionsCodi, SeccionsDescripcio, SeccionsNumIMG, SeccionsPrimerArticle, SeccionsPrimeraObservacio,
        SeccionsPesAutomatic;
    QStringList ArticlesCodi, ArticlesDescripcio, ArticlesNumIMG;
    QStringList VenedorsCodi, VenedorsDescripcio, VenedorsNumIMG;
    QStringList MedCobCodi, MedCobDescripcio, MedCobNumIMG;
    // A picture still pending is a null image: its buttons show their caption.
    QList<QImage> ImatgesSeccions, ImatgesArticles, ImatgesVenedors, ImatgesMedCob;
    bool CalMostrarFinestraPSW = false;  // some waiter has a key
    int ThumbnailsRefets = 0;            // 100 x 100 cache files rebuilt by the load
    // The pictures to load after the lists, sections first, and how many have come in.
    QList<tTPTImatgePendent> ImatgesPendents;
    int ImatgesRebudes = 0;
    int MiniaturesFetes = 0;      // button pictures drawn from a decoded picture
    int MiniaturesLlegides = 0;   // button pictures read from their cache
    // For each article entry, the section entry whose colours it takes when it has no picture nor
    // colours of its own (-1 for headings, observations and markers).
    QList<int> ArticlesSeccio;
    bool TotesLesImatges() const { return ImatgesRebudes >= ImatgesPendents.size(); }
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
// company open on the context, and each record's picture marks, and fills the lists. The records
// with a card picture get their reference and an empty place in their image list, and are listed
// in ImatgesPendents for FesImatgePanell; colours and "0" are known at once.
void CarregaLlistesPanells(tZ72DadesDeThread& parContext, const tTPTParametresCarrega& parParametres,
                           tTPTLlistesPanells& parLlistes);
// What every picture of one load shares, found once when it begins: whether the cache is on, its
// two folders, and the names of the files in them then. A name missing there is taken as a file
// missing without asking the system (which looks a missing name up in a large folder slowly, three
// times for a picture made afresh); a file made since by someone else is only made again.
struct tTPTEntornImatges {
    bool Cache = true;
    QString DirCache, DirBoto;       // each ending in "/"
    bool LlistatCache = false, LlistatBoto = false;  // the folder's names below are known
    QSet<QString> NomsCache, NomsBoto;
    // Whether the file may be there: false only when its folder's names are known without it.
    bool PotSerACache(const QString& parNom) const { return !LlistatCache || NomsCache.contains(parNom); }
    bool PotSerABoto(const QString& parNom) const { return !LlistatBoto || NomsBoto.contains(parNom); }
};
// The cache's state now, its folders listed when the cache is on.
tTPTEntornImatges EntornImatges();

// The connections a picture is read from when it must be made: the company's (KDANX) and the
// texts-and-attachments database's (ANEXOS); asked for only then, null when out of reach.
struct tTPTConnexionsAnnexos {
    std::function<dal::Connection*()> Empresa, Comuns;
    tZ72LectorFitxes* Lector = nullptr;  // when given, the lookups go through it (on the same connections)
    const tTPTEntornImatges* Entorn = nullptr;  // the load's; without one, the cache is asked for each picture
};
// Makes one pending picture: its button picture from the cache when it is there for the same stamp
// and size, else from the 100 x 100 thumbnail (rebuilt from the attachment when missing or older),
// drawn at the button's size and kept; with the cache off (Z72IMGTPV.XML) from the attachment.
// Runs on any thread: it touches no list and no widget.
tTPTImatgeFeta FesImatgePanell(const tTPTImatgePendent& parPendent, const tTPTConnexionsAnnexos& parConnexions);
// Puts a picture made into the lists: its image, or its reference on every entry that shows it.
void AplicaImatgePanell(tTPTLlistesPanells& parLlistes, const tTPTImatgeFeta& parFeta);
// The whole load on the caller's thread: the lists, then every pending picture.
void CarregaDadesPanells(tZ72DadesDeThread& parContext, const tTPTParametresCarrega& parParametres,
                         tTPTLlistesPanells& parLlistes);

// Loads the pending pictures of a load on worker threads of their own (one per core, at most
// kTPTFilsImatges; each with connections of its own opened from the context's parameters, only
// when a picture must be made from its attachment), and hands them, a batch at a time (at most
// every few milliseconds; a picture asked for through Avanca at once), to parRebuda on the thread
// that made it (through that thread's event loop), in whatever order they are made. It never
// touches the lists nor a widget; destroying it stops it, waits for its workers and drops what was
// not handed over yet.
constexpr int kTPTFilsImatges = 8;
class tTPTCarregadorImatges : public QThread {
public:
    // Made on the thread that owns parContext. parFils: the workers (0: one per core).
    tTPTCarregadorImatges(tZ72DadesDeThread& parContext, QList<tTPTImatgePendent> parPendents,
                          std::function<void(const QList<tTPTImatgeFeta>&)> parRebuda, int parFils = 0);
    ~tTPTCarregadorImatges() override;
    // The pictures of these places of a panel's image list (the buttons on screen) are made
    // before the others not begun yet; the last asked goes first. Any thread.
    void Avanca(tTPTPanellImatges parPanell, const QList<int>& parIndexos);
    int Fils() const { return fFils; }

protected:
    void run() override;

private:
    void Treballa();
    int Seguent(bool& parAvancada);
    void Lliura();
    QList<tTPTImatgePendent> fPendents;
    QStringList fParamsEmpresa, fParamsComuns;
    std::function<void(const QList<tTPTImatgeFeta>&)> fRebuda;
    int fFils = 1;
    tTPTEntornImatges fEntorn;  // found by the first worker before the others start
    QMutex fMutex;
    QList<tTPTImatgeFeta> fFetes;  // made and not yet handed over
    bool fLliuramentEnCua = false;  // a hand-over waits in the receiver's queue
    QElapsedTimer fDesDelLliurament;  // since the last hand-over
    // The order of the work: the places asked for first (a stack), then the list's order.
    QMutex fMutexCua;
    QList<int> fAvancades;
    std::vector<char> fPreses;  // per pending picture: begun
    int fSeguent = 0;
    QHash<int, int> fPerLloc[4];  // per panel: image index -> pending index
};

// The sort key of a record for a panel's order: dates as yyyymmdd, texts padded with blanks to
// the column's length, numbers padded with zeros on the left (never cut).
QString ClauOrdenacioTPT(const QVariant& parValor, int parTipus, int parLongitud);
