#pragma once
// The backup run without its window: the work list from the options, the row counts, the
// archives one by one (to a folder, to the CD writer's staging folder or for mail), the event
// log and the outcome as an exit code. The window gives it progress, cancel and messages
// through tZ72CopiaSeguretatEntorn.
#include "Z72.Defs.Tipus.h"
#include "Z72.Util.Opcions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

// Exit codes of the run (those of an unattended backup).
enum tZ72CodiSortidaCopia {
    csCopiaFeta = 0,
    csSenseDret = 1,        // the user does not hold the backup right (as a refused login)
    csFaltaOpcio = 4,       // an unattended option is missing
    csEmpresaNoExisteix = 5,
    csEmpresaEnUs = 6,      // a user works in that company and year: nothing copied
    csCancelada = 7,        // cancelled, or a write failed
    csReintentar = 8,       // an archive file could not be created
};

// Language texts of the run.
inline constexpr int kTextPreparant = 3308;
inline constexpr int kTextErrorEscriptura = 3309;
inline constexpr int kTextConfirmaCancelar = 3311;
inline constexpr int kTextNoEsPotCrear = 3313;
inline constexpr int kTextEmpresaNoOberta = 3314;
inline constexpr int kTextTemps = 3315;
inline constexpr int kTextTaula = 3316;
inline constexpr int kTextEmpresa = 3317;

struct tZ72CopiaSeguretatEntorn {
    // Rows written so far in the run; answers true when the user has cancelled.
    std::function<bool(qint64)> Progres;
    std::function<void(const QString&)> PosaArxiu;
    std::function<void(const QString&)> PosaTaula;
    // A message of the run (error kind, OK button): language text id and its formatted text.
    std::function<void(int, const QString&)> MostraError;
    // The event log (kind, lines, program code).
    std::function<void(int, const QStringList&, const QString&)> Registra;
    // Hands a mailed archive to the correspondence window (subject, file, attachment kind);
    // false when it was not handed over. Not set: mail cannot be sent from here yet.
    std::function<bool(const QString&, const QString&, int)> EnviaCorreu;
    // The CD writer's staging folder when parCarpeta is on the writer; empty otherwise.
    std::function<QString(const QString&)> CarpetaGravacio;
};

// The product names of the program codes a run may cover, in the order they are copied.
QList<QPair<QString, QString>> DonaTaulaProgrames();

class tZ72CopiaSeguretat_B {
public:
    tZ72CopiaSeguretat_B(tZ72DadesDeThread& parContext, const tZ72Opcions& parOpcions, bool parDesatesa);

    // The whole run; the exit code.
    int Executa(tZ72CopiaSeguretatEntorn& parEntorn);

    // Steps, public for the window and the tests.
    // Fills LlistaTreball and MascaraEsborrar; an exit code other than 0 ends the run.
    int ConstrueixLlista();
    qint64 CalculaRegistres(const QString& parPrograma2, const QString& parExerciciOGrup, const QString& parEmpresa);
    // Writes one archive; false when cancelled or failed (parReintentar: it could not be created).
    bool CreaCopiaBD(tZ72CopiaSeguretatEntorn& parEntorn, const QString& parPrograma2, const QString& parExerciciOGrup,
                     const QString& parEmpresa, bool& parReintentar);
    // Deletes the earlier copies of the mask in the destination folder, except those of this run.
    void EsborraCopiesAnteriors(tZ72CopiaSeguretatEntorn& parEntorn);

    QStringList LlistaTreball;
    QString MascaraEsborrar;
    qint64 TotalRegistres = 0;
    qint64 RegistresTractats = 0;
    bool CancelarProces = false;
    // Archives written by this run (full paths).
    QStringList ArxiusCreats;
    tZ72TipusCopiaSeguretat TipusCopiaSeguretat = tcsCopiaSeguretat;

    // The archive name without extension and folder (positions fixed).
    static QString NomBaseArxiu(const QString& parPrograma2, const QString& parExerciciOGrup, const QString& parEmpresa,
                                const QDateTime& parMoment);
    // Whether a file name matches a mask of "?" and "*".
    static bool CoincideixMascara(const QString& parNom, const QString& parMascara);

private:
    QString Opcio(const QString& parNom) const;
    bool EsS(const QString& parNom) const { return Opcio(parNom).trimmed().toUpper() == QLatin1String("S"); }
    QString Carpeta() const;

    tZ72DadesDeThread& fContext;
    tZ72Opcions fOpcions;
    bool fDesatesa = false;
};

// The dialog's choice checked before a run: 0 when it can run, else the text to show: 3330
// nothing checked, 3331 mail with more than one box, 3332 mail with a choice that gives more
// than one archive.
int ComprovaSeleccioCopia(int parTipusCopia, bool parDades, bool parImatges, bool parTextos, bool parDocuments,
                          bool parTerminals, bool parCorreu);
