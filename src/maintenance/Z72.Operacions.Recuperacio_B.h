#pragma once
// Restoring backup archives without windows: the archive list of a folder (what each archive
// holds, which may be restored here, the newest per company, deletion) and the restore engine
// (password, destination, a company rebuilt in a temporary database that replaces the
// destination only once it is whole and upgraded, the shared groups reloaded in one
// transaction). The windows give it questions, progress and messages through
// tZ72RecuperacioEntorn.
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.Defs.Tipus.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

class tZ72DadesDeThread;
class tZ72ArxiuCopiaLectura;
namespace dal {
class Connection;
}

// Language texts of the restore.
inline constexpr int kTextTitolRecuperacioCopia = 3350;
inline constexpr int kTextEsborrarUna = 3361;
inline constexpr int kTextEsborrarVaries = 3362;
inline constexpr int kTextClauErronia = 3363;
inline constexpr int kTextTaulaRecuperant = 3372;
inline constexpr int kTextTaulesAcabades = 3368;
inline constexpr int kTextConfirmaCancelarRecuperacio = 3369;
inline constexpr int kTextEmpresaRecuperant = 3374;
inline constexpr int kTextPreparantRecuperacio = 3375;
inline constexpr int kTextDestiNoSubstituible = 3376;
inline constexpr int kTextMovimentFallat = 3377;
inline constexpr int kTextTemporalNoCreada = 3378;
inline constexpr int kTextGrupRecuperant = 3402;
// Texts of this program beyond the numbered ones.
inline constexpr int kTextArxiuDanyat = 92000;       // archive cannot be opened or read
inline constexpr int kTextTaulaFallada = 92001;      // a table failed: nothing replaced
inline constexpr int kTextEsborratFallat = 92002;    // an archive could not be deleted
inline constexpr int kTextGrupFallat = 92003;        // a group failed: nothing changed
inline constexpr int kTextMovimentInesperat = 92004; // the move answered something unforeseen
inline constexpr int kTextEmpresaEnUs = 92900;          // others are attached to the destination
inline constexpr int kTextClauAltraInstalacio = 92930;  // the archive is under another installation's key
inline constexpr int kTextClauInstalacioErronia = 92931; // the key typed is not that installation's
inline constexpr int kTextCopiaAltraInstalacio = 92932; // the list's content of such an archive
inline constexpr int kTextEtiquetaClauInstalacio = 92933; // the prompt's label
inline constexpr int kTextClauInstalacioNoDesada = 92934; // the key given could not be kept
inline constexpr int kTextApartatNoEsborrat = 92901;    // the set-aside company could not be deleted
inline constexpr int kTextSubstitucioAcabada = 92902;   // an interrupted swap was completed
inline constexpr int kTextSubstitucioDesfeta = 92903;   // an interrupted swap was undone
inline constexpr int kTextApartatSobrant = 92904;       // a finished swap's set-aside was deleted
inline constexpr int kTextSubstitucioPendent = 92905;   // an interrupted swap could not be ended
inline constexpr int kTextSenseDretDesti = 92906;       // no right in the destination company
inline constexpr int kTextEmpresaRetinguda = 92917;     // set aside, its name still held by another session

// The operation whose right restores archives.
inline constexpr int kOperacioRecuperaCopia = 1042;

// Event-log kinds.
inline constexpr int kRegistreRecuperacio = 11;
inline constexpr int kRegistreEsborratCopia = 12;
inline constexpr int kRegistreEsborratComunicacions = 27;

// A company swap that a stopped program left half done (the company set aside under code "Q8",
// the restored copy not yet in its place, or the set-aside not yet deleted) is ended: the
// restored copy put in place when it is whole, else the set-aside put back; a set-aside beside a
// company that opens is deleted. parNumEmpresa empty: every company. One line per company for
// the user; parPendent tells a company left as it was because neither could be done.
QStringList AcabaSubstitucionsInterrompudes(tZ72DadesDeThread& parContext, const QString& parExercici = QString(),
                                            const QString& parNumEmpresa = QString(), bool* parPendent = nullptr);

// The product name of a program code as the archive list shows it (parUsuaris: the users and
// access-rights archive); parCodiProducte is the running product's code.
QString DonaNomProgramaCopia(const QString& parCodi, const QString& parCodiProducte, bool parUsuaris);
// The size column's text: a rank character ("1" bytes .. "4" GB), the integer part right-aligned
// in four characters, a blank and the unit (" B", "KB", "MB", "GB").
QString FormataMidaFitxer(qint64 parBytes);
// The kind of an archive by its file name.
tZ72TipusCopiaSeguretat TipusArxiuCopia(const QString& parNomFitxer);

// One row of the archive list.
struct tZ72ArxiuLlistat {
    QString Programa;   // column 0
    QString Contingut;  // column 1
    QString Exercici;   // column 2 (company data only)
    QDate Data;
    QTime Hora;
    QString Mida;       // with its rank character
    QString Fitxer;     // file name without folder
    tZ72TipusCopiaSeguretat Tipus = tcsCopiaSeguretat;
    // Whether it may be deleted or restored here.
    bool Propi = false;
};

// Reads a folder's archives as the list shows them, in its sort order (company, then newest
// year, date and time, then program). parComunicacions: communications mode.
QList<tZ72ArxiuLlistat> OmpleLlistaArxiusCopia(const QString& parCarpeta, const tZ72DadesDeThread& parContext,
                                               bool parComunicacions, const QString& parTextTextos = QString());
// The sort of the list (also after a row is deleted).
void OrdenaArxiusCopia(QList<tZ72ArxiuLlistat>& parFiles);
// The row the list preselects: this program's archive of the active company and year; else 0
// (-1 without rows).
int FilaPreseleccionada(const QList<tZ72ArxiuLlistat>& parFiles, const tZ72DadesDeThread& parContext,
                        const QString& parEmpresa, const QString& parExercici);
// All companies: the newest archive of each company of the fiscal year, among this program's.
QList<int> SeleccioTotesEmpreses(const QList<tZ72ArxiuLlistat>& parFiles, const QString& parExercici);
// Deletes one archive and logs it; false (nothing logged) when the file is still there.
bool EsborraArxiuCopia(const QString& parCarpeta, const tZ72ArxiuLlistat& parFila, bool parComunicacions,
                       const std::function<void(int, const QStringList&, const QString&)>& parRegistra);
// Whether the year check hands a chosen archive to the main window instead of restoring it:
// any year but the revision's in a historic edition, a year before it otherwise.
bool ExerciciAnteriorARevisio(const QString& parExercici, const QString& parRevisio, bool parHistoric);

struct tZ72RecuperacioEntorn {
    // The backup password (the summary as options, the attempt 1..3); false: cancelled.
    std::function<bool(const tZ72Opcions&, int, QString&)> PreguntaClau;
    // The archive key of the installation that made an archive, which this one does not hold
    // (the text 92930 to show, the attempt 1..3); false: cancelled. Unset (an unattended restore):
    // such an archive is reported with that text and not restored.
    std::function<bool(const QString&, int, QString&)> PreguntaClauInstalacio;
    // The destination company, preset with the archive's; false: cancelled.
    std::function<bool(QString&)> PreguntaEmpresaDesti;
    // A mailed archive replaces a company only when this answers yes (sender, company).
    std::function<bool(const QString&, const QString&)> ConfirmaCorreu;
    // A message (language text id, formatted text).
    std::function<void(int, const QString&)> MostraError;
    // A text (3376, or 92900 while other workstations have the destination open) with Retry and
    // Cancel: true retries.
    std::function<bool(const QString&)> PreguntaReintentar;
    std::function<void(const QString&)> PosaEmpresa;
    std::function<void(const QString&)> PosaTaula;
    // Bytes of data read so far and in all; answers true when the user has cancelled.
    std::function<bool(qint64, qint64)> Progres;
    // The event log (kind, lines, program code).
    std::function<void(int, const QStringList&, const QString&)> Registra;
    // Esc allowed or not.
    std::function<void(bool)> PermetEsc;
    // Whether the user may replace that company (year, number), another than the open one that
    // exists: his right in it. Empty: the right of restoring in that company as the global state
    // answers it (TeDretEnAltraEmpresa; without its hook, the installation's supervisor alone).
    std::function<bool(const QString&, const QString&)> PotSubstituir;
    // Test hook: a named step ("taula:<name>", "transforma", "mou", "grup:<name>") fails when it
    // answers true; "apartada" is asked once the destination is set aside, before the restored
    // copy takes its place.
    std::function<bool(const QString&)> Falla;
};

// The SII identifier map: old parent R_ID text -> the identifier the server gave the row.
using tZ72MapaSII = QHash<QString, qint64>;

// One table of an archive loaded into a destination connection.
class tZ72CopiaSeguretatRecuperaTaula {
public:
    dal::Connection* Connexio = nullptr;
    QString NomTaula;
    tZ72ArxiuCopiaLectura* Arxiu = nullptr;
    tZ72MapaSII* PtrLListaCorrespondenciesSII = nullptr;
    // Progress: bytes read of this entry; true cancels.
    std::function<bool(qint64)> Progres;
    // Columns never inserted (generated keys of a group's dictionary table).
    QStringList ColumnesGenerades;
    // Rows inserted by the last load.
    qint64 FilesInserides = 0;
    QString Error;

    // Structure entry, table creation (parContext's driver) and data.
    bool Recupera(tZ72DadesDeThread& parContext);
    // Data only, into an existing table, with the archive's structure.
    bool RecuperaDades(const QList<tZ72ColumnaCopia>& parDefinicio);

    // The table definition a structure entry creates.
    static tZ72DefTaula DefinicioTaula(const QString& parTaula, const QList<tZ72ColumnaCopia>& parColumnes,
                                       bool parMySQL);
    // Rows per statement: 400, fewer when a row has so many values that the statement would pass
    // the server's limit on parameters.
    static int FilesPerSentencia(int parColumnes);
};

class tZ72Recuperacio_B {
public:
    tZ72Recuperacio_B(tZ72DadesDeThread& parContext, const tZ72Opcions& parOpcions);

    // Every archive of the options; false when cancelled (a cancelled prompt included).
    bool Executa(tZ72RecuperacioEntorn& parEntorn);

    // One archive (full path): password, kind, destination and restore. False: it was not
    // restored (CancelarProces tells a cancel).
    bool ClauInstalacioOrigen(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer, bool& parCancel);
    bool RecuperaArxiu(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer);
    bool RecuperaEmpresa(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer, const QString& parDesti);
    bool RecuperaGrup(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer);

    // The archive paths of the options ("ruta" + "OP0", "OP1", ... up to the first missing one).
    QStringList Arxius() const;
    // The name that tells an archive's kind: its file name, or for a mailed one saved under a
    // name of ours the name it was sent with (option "NOMOP" n, when it is an archive's name).
    QString NomArxiu(const QString& parFitxer) const;
    // Archives restored by the last run.
    int Recuperats = 0;

    tZ72TipusCopiaSeguretat TipusCopiaSeguretat = tcsCopiaSeguretat;
    bool CancelarProces = false;
    // The company restored last and the fiscal year of its summary.
    QString EmpresaDesti;
    QString ExerciciDesti;
    // What each company restored was and where it went ("la empresa 1 BAR ... (ejercicio 2026) en la
    // empresa 2, ejercicio 2026"), for the closing message.
    QStringList Resum;
    qint64 TotalBytes = 0;
    qint64 BytesTractats = 0;
    // Passwords accepted in this run.
    QStringList ClausAcceptades;
    // Sender of a mailed archive (option "remitente"), named in the confirmation.
    QString Remitent;

private:
    QString Opcio(const QString& parNom) const;
    // Opens the archive with its password (asked when no accepted one opens it); false:
    // cancelled or cannot be opened (parCancel tells which).
    bool ObreAmbClau(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer, const tZ72Opcions& parResum,
                     tZ72ArxiuCopiaLectura& parArxiu, bool& parCancel);
    bool Mou(tZ72RecuperacioEntorn& parEntorn, const QString& parExercici, const QString& parDesti);
    void Registra(tZ72RecuperacioEntorn& parEntorn, int parTipus, const QStringList& parLinies);
    QStringList LiniesOrigen(const QString& parFitxer) const;

    tZ72DadesDeThread& fContext;
    tZ72Opcions fOpcions;
    QString fClauArxiu;
};
