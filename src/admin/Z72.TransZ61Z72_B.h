#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The converter of the previous product generation: an outside program of the maker, not part
// of this system, started from the path configured in the installation ("programa" of the
// section [conversor] of SERVICIOS.INI), waited for, and its result file read. Its command line
// carries the data server's password because that is the converter's fixed interface: the
// program is therefore started only from the configured absolute path, straight (no shell),
// and its command line is never written to any log. Nothing here needs a window.

// What the company conversion's command line is made of.
struct tZ72ConversioZ61Parametres {
    QString FitxerResultat;     // the result file the converter writes
    QString IPServidor;         // server, char 1, user, char 1, stored password
    bool MySQL = false;
    QString DiscEmpreses;       // Firebird company-data drive letter
    int Idioma = 1;             // interface language number (2: Catalan)
    int Esquerra = -1, Dalt = -1, Ample = -1, Alt = -1;  // window placement, -1 left out
    QStringList ArgumentsPrograma;  // the program's own command line (for "/SSL")
    QStringList Extra;          // further arguments of the caller, as they are
};

// The company conversion's arguments, one per part; empty parts are left out.
QStringList ArgumentsConversioEmpresaZ61(const tZ72ConversioZ61Parametres& parParametres);
// The report conversion's arguments ("-transifr" + ifr, "-f" + docifr).
QStringList ArgumentsConversioFormatZ61(const QString& parIfr, const QString& parDocIfr);

// The company a result file names: true with the fiscal year and the number as plain decimal
// texts ("2019", "3") when its first line is "EJERCICIO=" + year and its second "EMPRESA=" +
// number, both not blank.
bool LlegeixResultatConversioZ61(const QStringList& parLinies, QString& parExercici, QString& parNumEmpresa);

// The installation's settings file holding the converter's path.
QString FitxerConfiguracioConversor();
// The configured converter; empty when none.
QString ProgramaConversorZ61();

// How starting the converter went.
enum tZ72ResultatConversor { rcAcabat = 0, rcSenseConfigurar, rcNoExisteix, rcNoIniciat };

// Starts the converter with the arguments and waits for it, calling parEspera (which keeps the
// windows painted) until it has ended. The arguments are never logged.
tZ72ResultatConversor ExecutaProgramaIEspera(const QString& parFitxer, const QStringList& parParametres,
                                             const std::function<void()>& parEspera = {});
