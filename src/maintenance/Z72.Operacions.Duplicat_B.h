#pragma once
// Company duplicates on a Firebird server: the database server copies the open company's
// database into a backup file of the duplicates folder (".dup"), restores a duplicate over the
// company database it came from, and validates, repairs and sweeps a company database before a
// rebuild. No windows here: the dialogs give progress lines and show the outcome.
#include "Z72.Core.ServeisFirebird.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

// Language texts of the duplicate, restore and rebuild dialogs.
inline constexpr int kTextDisc = 573;
inline constexpr int kTextCapcaleraDuplicat = 3101;
inline constexpr int kTextDuplicant = 3103;
inline constexpr int kTextDuplicatFallat = 3104;
inline constexpr int kTextCarpetaNoCreada = 3105;
inline constexpr int kTextMemoDuplicat = 3106;
inline constexpr int kTextNomesFirebird = 3107;
inline constexpr int kTextTitolRecuperacio = 3151;
inline constexpr int kTextColumnaEmpresa = 3152;  // 3152..3157 the restore grid's column titles
inline constexpr int kTextBDEnUs = 3158;
inline constexpr int kTextRecuperant = 3159;
inline constexpr int kTextTotsExercicis = 3161;
inline constexpr int kTextRecuperacioFallada = 3162;
inline constexpr int kTextNoEsborrat = 3163;
inline constexpr int kTextConfirmaEsborrar = 3164;
inline constexpr int kTextMemoRecuperant = 3165;
inline constexpr int kTextSenseDretDuplicat = 92907;  // no right in the duplicate's company
inline constexpr int kTextRecuperacioDuplicatInterrompuda = 92916;  // a restore stopped before its copy was whole

inline constexpr int kTextCapcaleraReconstruccio = 3201;
inline constexpr int kTextValidant = 3203;
inline constexpr int kTextValidacioNoObre = 3204;
inline constexpr int kTextValidacioFallada = 3205;
inline constexpr int kTextMemoReconstruccio = 3206;
inline constexpr int kTextValidacioNoDisponible = 3207;

// The operation whose right restores and deletes a company's duplicates.
inline constexpr int kOperacioRecuperaDuplicat = 1031;

// Event-log kinds of duplicates and rebuilds.
inline constexpr int kRegistreDuplicat = 1;
inline constexpr int kRegistreRecuperacioDuplicat = 2;
inline constexpr int kRegistreEsborratDuplicat = 3;
inline constexpr int kRegistreReconstruccio = 32;

// A company name written as hexadecimal: each character's code as at least two upper-case
// digits (more for codes above 255).
QString HexNomEmpresa(const QString& parNom);
// "KD_2019_0001#<hex name>#yyyymmddhhmmss.dup".
QString NomFitxerDuplicat(const QString& parNomBD, const QString& parNomEmpresa, const QDateTime& parMoment);
// The size column's text: an order character (1 bytes, 2 KB, 3 MB, 4 GB), the whole part
// padded to four, a blank and the unit ("  " for bytes).
QString TextMidaDuplicat(qint64 parBytes);
// The table named by a verbose line of the server after the marker ("writing table", offset 14;
// "restoring data for table", offset 25); empty when the line has no marker.
QString TaulaLiniaServei(const QString& parLinia, const QString& parMarca, int parDesplacament);

// One entry of the duplicate list: "database" 1 "name" 1 "yyyymmddhhmmss" 2 "size".
struct tZ72Duplicat {
    QString Entrada;
    QString BaseDades;  // KD_2019_0001
    QString NomEmpresa;
    QString Segell;     // yyyymmddhhmmss
    qint64 Mida = 0;

    static tZ72Duplicat Llegeix(const QString& parEntrada);
    QString Programa2() const { return BaseDades.section(u'_', 0, 0); }
    QString Exercici() const { return BaseDades.mid(3, 4); }
    QString Empresa() const { return BaseDades.mid(8, 4); }
    QString Data() const;  // dd/MM/yy
    QString Hora() const;  // hh:mm:ss
    QString Patro() const;  // the file name's pattern: its database and time stamp
    // A company database name (module code, year and company in digits) and a whole time
    // stamp: a file of another shape in the folder is never restored over a database.
    bool Valid() const;
};

// What the rebuild's check of a company database found and what its repair did.
struct tZ72Reparacio {
    bool Danys = false;           // the read-only validation found damage
    bool Reparada = false;        // mended, and a second validation found it clean
    int Pagines = 0;              // damaged pages the validation reported (released by the mend)
    qint64 Registres = 0;         // rows fewer after the mend, over the tables counted both times
    bool RecompteComplet = true;  // the tables' records could be counted before the mend
    QString Copia;                // the copy taken before the mend (a duplicate's file name, or a
                                  // byte copy beside the database); empty when none was needed
    // "Se eliminaron N registros y M páginas dañadas ..." for the user.
    QString Resum() const;
};

// The duplicate work of one thread context (its company connection and common database).
class tZ72Duplicats {
public:
    using Linia = std::function<void(const QString&)>;

    explicit tZ72Duplicats(tZ72DadesDeThread& parContext) : fContext(parContext) {}

    // The duplicates folder of a disk letter as the server sees it.
    static QString Carpeta(const QString& parDisc);
    // Disk letters offered: "C" and the user's duplicates disk.
    QStringList Discs();

    // Creates the duplicates folder of the disk; false with the folder that failed in Error.
    bool CreaCarpeta(const QString& parDisc);
    // Duplicates the open company into the disk's folder at that moment; the file name in
    // parFitxer. Every verbose line goes to parLinia.
    bool Duplica(const QString& parDisc, const QDateTime& parMoment, const Linia& parLinia, QString& parFitxer);
    // Reads a duplicate through: a trial restore into a scratch database that is dropped
    // afterwards. False with the reason in Error when the engine cannot restore it whole.
    bool Verifica(const QString& parDisc, const QString& parFitxer);
    // Deletes the company's other duplicates of the same database name on the disk, once the
    // new one has passed Verifica; -1 (nothing deleted, the reason in Error) when it has not.
    int EsborraAnteriors(const QString& parDisc, const QString& parFitxerNou);
    // The duplicates of a disk, as list entries.
    QStringList Llista(const QString& parDisc);
    // Whether the user may restore and delete a duplicate: those of the company open here (whose
    // window was opened with the right), another company's with the right of restoring duplicates
    // in that company (TeDretEnAltraEmpresa: the installation's supervisor has it everywhere).
    bool PotActuar(const tZ72Duplicat& parDuplicat);
    // The entries of a disk the user may act on (PotActuar), each company asked once.
    QStringList LlistaPermesa(const QString& parDisc);
    // The newest duplicate of a company (module code, year and number as typed) on any of the disks
    // offered; an entry that is not Valid() when there is none.
    tZ72Duplicat UltimDuplicat(const QString& parPrograma2, const QString& parExercici, const QString& parNumEmpresa);
    // The file of a list entry on the disk; empty when it is gone.
    QString Fitxer(const tZ72Duplicat& parDuplicat, const QString& parDisc);
    // The server and login of the company connection (of the common one when no company is
    // open); taken before the company is closed.
    dal::FirebirdService Servei();
    // Restores a duplicate beside its company database and puts it in place only when whole: the
    // engine restores into a new file of the same folder, any damage line of its output failing
    // it; the new file is made the owner's only, validated and opened; then it takes the company
    // file's name, the old file kept under a set-aside name (Apartat) until ConfirmaRecuperacio.
    // On any failure the company file is untouched and Error says why; EnUs tells that others
    // are attached to the company database (the company must be closed here), SenseDret that the
    // user may not act on that company's duplicates (PotActuar).
    bool Recupera(dal::FirebirdService& parServei, const tZ72Duplicat& parDuplicat, const QString& parDisc,
                  const Linia& parLinia);
    // Ends what restores a stopped program left beside the company files of the data folder
    // (parBaseDades, a company file's local path: that company only): a set-aside that is only
    // a second name of the company file goes and the whole restored copy takes the company's
    // place (else it goes); a set-aside of a swap that was done goes when the restored company
    // opens, else takes the company file's name back; a restored copy alone (the restore stopped
    // before it was whole; at a start, one untouched for ten minutes) goes. One line per company
    // for the user; parPendent tells one that could be neither finished nor undone. Firebird on
    // this computer only; empty elsewhere.
    QStringList AcabaRecuperacionsInterrompudes(const QString& parBaseDades = QString(), bool* parPendent = nullptr);
    // The restored company opened: the set-aside old file is deleted.
    bool ConfirmaRecuperacio();
    // The restored company did not open: the old file takes its name back.
    bool DesfesRecuperacio();
    // Deletes a duplicate's file; refused (SenseDret) when the user may not act on it.
    bool Esborra(const tZ72Duplicat& parDuplicat, const QString& parDisc);
    // Checks a company database (closed) read-only; only when it finds damage, and only for the
    // installation's supervisor, takes a copy (a duplicate that passes over damaged pages, else
    // a byte copy of the file) and then mends, counting the rows lost; then sweeps. False when
    // the check could not run, damage was found but not mended, or no copy could be taken (then
    // nothing is mended). NoObre tells a database that did not open; what was found in Reparacio.
    bool ValidaIRepara(dal::FirebirdService& parServei, const QString& parBaseDades,
                       const QString& parNomEmpresa = QString(), const QDateTime& parMoment = QDateTime());

    QString Error;
    bool EnUs = false;
    bool SenseDret = false;
    // The failure said the database could not be opened ("or create database").
    bool NoObre = false;
    // Damage was found and the user is not the installation's supervisor: nothing was mended.
    bool NoSupervisor = false;
    tZ72Reparacio Reparacio;
    // The local paths of the company file restored and of its set-aside old file.
    QString Desti;
    QString Apartat;
    // What the last Recupera found an earlier restore of the company had left, and did with it.
    QStringList Avisos;
    // Test hook: a named step of Recupera's swap ("apartada": the old file has its second name;
    // "posada": the restored file has the company's) stops the restore there when it answers
    // true, leaving what a program stopped at that step leaves.
    std::function<bool(const QString&)> Atura;

private:
    // Other attachments to a database file than this call's own; -1 when another program's engine
    // holds it and cannot share it (in use); 0 when it cannot be opened otherwise (a damaged file).
    int AltresConnexions(const QString& parRutaBD);
    // Whether a database file opens and holds tables; the engine's reason in parMotiu when not.
    bool ObreBD(const QString& parRutaBD, QString* parMotiu = nullptr);
    // A byte copy of a closed database beside it; the copy's local path, empty on failure.
    QString CopiaFitxer(const QString& parRutaBD, const QDateTime& parMoment);
    // A connection to another database file on the common connection's server and login.
    void ParametresBD(dal::Connection& parConnexio, const QString& parRutaBD);

    tZ72DadesDeThread& fContext;
};
