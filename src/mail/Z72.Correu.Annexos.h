#pragma once
// Files attached to dictionary records. They live in two tables of one layout: ANEXOS in the
// texts-and-attachments database (seen by every company) and KDANX in the open company. A file is
// stored as one zlib stream; one picture of a record may be its card picture ("S"), or the record
// carries a fixed colour ("C", the two colours as the name). Every operation reports its failures:
// a blob that does not inflate completely is an error, never a short file.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class tZ72DadesDeThread;
class tLLImagen;
class tLLInforme;
namespace dal {
class Connection;
class Query;
}

inline constexpr const char* kTaulaAnnexosComuns = "ANEXOS";
inline constexpr const char* kTaulaAnnexosEmpresa = "KDANX";

// A record's attachments changed: the active record window reloads its card picture. Posted as a
// Qt event of type QEvent::User + this number.
inline constexpr int WM_RefrescaImatgeFitxa = 0x6EE;

// The zlib stream of parDades (default compression level).
QByteArray ComprimeixAnnex(const QByteArray& parDades);
// Inflates a stored blob; false with the reason when it is not one complete zlib stream.
bool DescomprimeixAnnex(const QByteArray& parBlob, QByteArray& parDades, QString* parError = nullptr);

// A text made safe for a file name: "$" "$A", "*" "$B", "?" "$C", inverted "?" "$D", "/" "$E",
// "\" "$F", ">" "$G", "<" "$H", ":" "$I", "," "$J", ";" "$K", "+" "$L", blank "$N"; control
// characters, "|" and '"' as "$X" and two hexadecimal digits, and "." or ".." alone as "$P".
QString CodificaNomFitxer(const QString& parNom);
// Whether an extension (no dot, any case) is a picture that may be a card picture.
bool fEsImatge(const QString& parExtensio);
// Whether the desktop may open a file of this extension: documents and pictures, never programs.
bool fEsObrible(const QString& parExtensio);

// A fixed colour's text ("$%.8x" of the $00BBGGRR value) and back; a text that does not convert
// answers parDefecte.
QString TextColorFixe(const QColor& parColor);
QColor ColorFixeDeText(const QString& parText, const QColor& parDefecte);

// Whether parTaula is one of the two attachment tables.
bool EsTaulaAnnexos(const QString& parTaula);
// The connection of an attachment table (ANEXOS opens the texts-and-attachments database when
// needed); nullptr when it cannot be reached.
dal::Connection* ConnexioAnnexos(tZ72DadesDeThread& parContext, const QString& parTaulaAnnexos);

// A record's marked row as read by the lookup.
struct tZ72AnnexFitxa {
    int Resultat = 0;          // 1 company table, 2 shared table, 0 nothing usable
    bool HiHaAnnexes = false;  // the record has unmarked attachments
    bool EsColorFixe = false;
    QColor Fons, Text;         // invalid when no fixed colour was read
    QByteArray Dades;          // the inflated file of the card picture (read only when asked)
    QString Extensio;
    QDateTime Data;
    QString Error;             // a card picture that did not inflate
};
// mode 0: company table then shared table; 1: shared only; 2: company only. The search stops at the
// first marked row met; a fixed colour answers 0 with its colours. Without parAmbDades the file is
// not read and a card picture answers its table.
tZ72AnnexFitxa LlegeixAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                                 int parMode, bool parAmbDades);
// The same lookup on connections a caller holds (a worker thread's own): parEmpresa reaches KDANX,
// parComuns ANEXOS; either may be null (that table is then not looked at).
tZ72AnnexFitxa LlegeixAnnexFitxa(dal::Connection* parEmpresa, dal::Connection* parComuns, const QString& parTaula,
                                 const QString& parCodi, int parMode, bool parAmbDades);
// The same lookup for many records on the connections a caller holds (a worker thread's own, asked
// for when first needed; null: that table is not looked at), each table's statement prepared once
// and run again for every record. Destroyed before its connections.
class tZ72LectorFitxes {
public:
    tZ72LectorFitxes(std::function<dal::Connection*()> parEmpresa, std::function<dal::Connection*()> parComuns);
    ~tZ72LectorFitxes();
    tZ72LectorFitxes(const tZ72LectorFitxes&) = delete;
    tZ72LectorFitxes& operator=(const tZ72LectorFitxes&) = delete;
    tZ72AnnexFitxa Llegeix(const QString& parTaula, const QString& parCodi, int parMode, bool parAmbDades);

private:
    dal::Query* Consulta(int parTaula, bool parAmbDades);
    std::function<dal::Connection*()> fConnexions[2];  // company, shared
    std::unique_ptr<dal::Query> fConsultes[2][2];      // per table: without and with the file
};
// The card picture of a record loaded into parImatge (when given): 1 found in the company table,
// 2 in the shared table, 0 none (also without a card picture when no picture is asked).
int BuscaAnnexFitxa(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi, QImage* parImatge,
                    bool& parHiHaAnnexes, QColor& parFons, QColor& parText, int parMode);
bool ObteImatgeFitxaAnnex(tZ72DadesDeThread& parContext, const QString& parTaula, const QString& parCodi,
                          QImage* parImatge, bool& parHiHaAnnexes);

// Adds one attachment (the file compressed). False with the reason on any failure; parDuplicat says
// whether the name exists already.
bool InsereixAnnex(dal::Connection& parConnexio, const QString& parTaulaAnnexos, const QString& parNomTaula,
                   const QString& parCodi, const QByteArray& parDades, const QDateTime& parData, const QString& parMarca,
                   const QString& parExtensio, const QString& parNom, QString* parError = nullptr,
                   bool* parDuplicat = nullptr);
// Writes the inflated file of an attachment into parDesti; nothing is written when the row is
// missing or its blob is damaged (false with the reason).
bool ExtreuAnnex(dal::Connection& parConnexio, const QString& parTaulaAnnexos, const QString& parNomTaula,
                 QIODevice& parDesti, const QString& parNom, const QString& parCodi, QString* parError = nullptr);
// Deletes the record's rows matching every condition given (empty texts and a null date: no condition).
bool EsborraFilesAnnex(dal::Connection& parConnexio, const QString& parTaulaAnnexos, const QString& parNomTaula,
                       const QString& parCodi, const QString& parNom, const QString& parExtensio,
                       const QString& parMarca, const QDateTime& parData, QString* parError = nullptr);
// Deletes from ANEXOS (shared) or KDANX: the fixed colour, the rows of that name, or every row of
// the record when the name is empty.
bool EsborraAnnexes(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                    bool parEsColorFixe, bool parEsCompartit, const QString& parNom, QString* parError = nullptr);
// Copies every attachment of the record, in both tables, to parDesti.
bool CopiaAnnexes(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                  const QString& parDesti, QString* parError = nullptr);
// Moves the company attachments to parDesti and copies the shared ones (another company may own
// the same code).
bool ReanomenaAnnexes(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                      const QString& parDesti, QString* parError = nullptr);

// Thumbnails: "Cache100x100." + escaped key + ".jpg" (a scaled picture) or ".bmp" (a tiny one) in
// the install root's CACHE folder.
QString DirectoriCacheAnnexos();
struct tZ72GeometriaMiniatura {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
// Where a picture of w0 x h0 is drawn in a box of W x H: scaled to the box's height, or to its width
// when that would enlarge it; what overflows is cut off, the rest filled with the top-left colour.
tZ72GeometriaMiniatura CalculaMiniatura(int parW, int parH, int parW0, int parH0);
// Writes the thumbnail of parImatge as parBase + ".jpg" or, for a picture under 6 x 6, its two first
// pixels as parBase + ".bmp", deleting the other one. False when it cannot be written.
bool CreaMiniaturaImatge(const QImage& parImatge, const QString& parBase, int parW, int parH);
// Deletes every thumbnail; and the thumbnails of one key (table name followed by the code).
void EsborraCACHES();
void EsborraCacheRegistre(const QString& parClau);

// The card-picture hook of report picture items bound to a table: the key is the table's first
// field, read from the report's current record.
bool ImatgeFitxaPerInforme(tZ72DadesDeThread* parContext, const QString& parTaula, tLLImagen& parItem,
                           tLLInforme& parInforme);
// The first field of a dictionary table (its record code); empty when the table is unknown.
QString CampCodiTaula(tZ72DadesDeThread& parContext, const QString& parTaula);
