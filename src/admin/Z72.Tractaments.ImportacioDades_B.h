#pragma once
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// What the import asks: which table of the open company is filled, from which program,
// company and year, how (operation 0 keeps the rows present on both sides, 1 overwrites them)
// and which origin rows (a condition typed by the person, joined to the caller's fixed filter).
struct tZ72ImportacioDadesPeticio {
    QString ProgramaDesti;         // "PADURE": the program whose table is filled
    QString TaulaDesti;            // a table of the dictionary, e.g. KDCLI
    QString ProgramaOrigen;        // the origin program's name ("PADURE", "DRAVIK", "WIMBLUX")
    QString ExerciciOrigen;        // fiscal year of the origin company
    QString NumEmpresaOrigen;      // company number of the origin
    int Operacio = 0;              // 0 add missing rows; 1 overwrite present ones, then add
    QString Condicio;              // one expression over the origin table's columns; may be empty
    // For an origin program other than the destination's:
    QString TaulaOrigen;           // e.g. JXSBC
    QString CorrespondenciaCamps;  // "DEST|ORIG, DEST|ORIG, ..."
    QString CorrespondenciaClau;   // "DEST_KEY|ORIG_KEY"
    QString Filtre;                // condition always added, e.g. "(S_NUMERO>=43000000) AND (...)"

    // Reads the answers and options of the process dialog (names as the dialog gives them).
    static tZ72ImportacioDadesPeticio DeOpcions(const tZ72Opcions& parOpcions);
};

// The options a file window gives the import of its own table: the operation's caption text
// (parTagOperacio), the title's name of what is imported (parTitol, as shown), the title colour,
// and the table of the commercial module it fills from another company of the module. A window
// that also offers another program's rows adds "ProgramasDisponibles" and that program's options.
tZ72Opcions OpcionsImportacioTaula(int parTagOperacio, const QString& parTitol, int parColor, const QString& parTaulaDesti);

// How a run ended: 0 done and committed, 1 cancelled or failed and rolled back, 2 back to the
// dialog with a message (language text id) and the question to focus.
struct tZ72ImportacioDadesResultat {
    int Resultat = 2;
    int TextMissatge = 0;
    QString Detall;      // the engine's words when a statement failed
    QString Enfocar;     // question name
    qint64 Total = 0;    // rows counted to write
    qint64 Escrites = 0; // rows written
    int MestresCreats = 0;
};

// Copies the rows of one table of another company (of this module, or of a sister program of
// the maker such as the accounting program's sub-accounts) into the same kind of table of the
// open company, all in one transaction of the open company: master rows missing for the
// references of the copied rows are created first in that same transaction, so a failure or a
// cancel leaves nothing behind. Imports into one table are serialised between workstations
// (a lock row on Firebird, a named lock on MySQL), so generated keys never collide. Nothing here
// needs a window.
class tZ72ImportacioDades_B {
public:
    explicit tZ72ImportacioDades_B(tZ72DadesDeThread& parContext);

    // Language text ids of the messages (title text 100).
    static constexpr int TextSenseEmpresa = 886;
    static constexpr int TextSenseEmpresaWIMBLUX = 887;
    static constexpr int TextNoObreOrigen = 888;
    static constexpr int TextVersioDiferent = 889;
    static constexpr int TextResNoImportar = 890;
    static constexpr int TextCondicioNoValida = 93400;
    static constexpr int TextAltreLlocImportant = 93401;
    static constexpr int TextTaulaNoValida = 93402;

    // The module code of an origin program ("DRAVIK" JX, "PADURE" KD, "WIMBLUX" DQ); empty for others.
    static QString CodiModul(const QString& parPrograma);
    // The customer or supplier number a sub-account gives: its last five digits, plus 10000
    // when it begins with "41".
    static qint64 PosaClauDesDeSubcompte(const QString& parSubcompte);
    // Whether a condition is one expression: no ";", no comment, quotes closed and parentheses
    // never closing more than they opened.
    static bool CondicioAcceptable(const QString& parCondicio);

    // Runs the import.
    tZ72ImportacioDadesResultat Executa(const tZ72ImportacioDadesPeticio& parPeticio);

    // Progress in per cent after each batch; false cancels (result 1, rolled back).
    std::function<bool(int parPercentatge)> OnProgres;
    // Called at the named steps ("mestres" after the master rows, "lot" after each batch); false
    // stops the run as a failure (result 1, rolled back). Lets a test inject a failure.
    std::function<bool(const QString& parPas)> OnPas;
    // Called while waiting for another workstation's import into the same table; false gives up.
    std::function<bool()> OnEsperaBloqueig;
    // How long the lock is waited for before giving up (milliseconds).
    int EsperaBloqueigMs = 60000;
    // Rows per batch.
    static constexpr int FilesPerLot = 100;

private:
    tZ72DadesDeThread& fContext;
};
