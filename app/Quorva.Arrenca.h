#pragma once
#include <QString>
#include <QStringList>

class tZ72Aplicacio;
class tZ72GLOB;

// The program's start-up, shared by the executable and the tests that walk it as a user.

// The data folder (language catalogues, install files): next to the executable when it was
// installed with them, else the source tree it was built from.
QString DirDadesPrograma();
// The signing tool that ships with the program: "quorva-sign" beside the executable, else the
// one the build made (tests and journeys run from other folders).
QString EinaSignaturaPrograma();

// The day the program was built ("dd/MM/yy"), and the version made of it ("yy.M.d"), the one
// --version, the windows and the error reports show.
QString DataCompilacioPrograma();
QString VersioPrograma();

// The help file built with the program: next to the executable when installed with it, else the
// build's own.
QString FitxerAjudaConstruit();
// The help of this run: its data, its file in the year's revision folder, the viewer and F1.
void InicialitzaAjudaPrograma(tZ72GLOB& glob);

// --version and --help: the answer on stdout, and true when one of them was asked; an unknown "--"
// option: the usage on stderr, exit code 2, and true (nothing is started or created).
bool RespostaSenseFinestres(const QStringList& arguments, int& codiSortida);

// The whole run of the program after its global state and application object exist: install
// root, product identity, rights, data server, start-up with login, the main window's message
// loop and the closing steps. arguments are the command line without the program name. The
// process exit code.
int ExecutaPrograma(tZ72Aplicacio& app, tZ72GLOB& glob, QStringList arguments);
