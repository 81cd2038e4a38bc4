#pragma once
#include "Z72.Finestres.h"

class QLabel;
class tZ72DadesDeThread;
class tZ72SpeedButton;

// Operation code (and caption text) of the program-information window.
inline constexpr int OperacioInformacionPrograma = 1350;

// The database server of a context's common connection as the information window shows it:
// "MY" or "FB", then a blank and the server's version, on Firebird " / UDF" and the version of
// the server-side function library when it is installed, on MySQL "-SSL" over an encrypted link.
// A server that refuses the queries gives only "MY" or "FB".
QString DonaVersioServidor(tZ72DadesDeThread& parContext);

// The program-information window: product name, program version, database server version and
// the maker's contact block with links to its support mailbox and web site.
class TZ72InformacionProgramaF : public TZ72FinestraF {
    Q_OBJECT
public:
    TZ72InformacionProgramaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* Programa = nullptr;
    QLabel* LVersion = nullptr;
    QLabel* Version = nullptr;
    QLabel* LVersionServidor = nullptr;
    QLabel* VersionServidor = nullptr;
    QLabel* Fabricant = nullptr;
    QLabel* EMail = nullptr;
    QLabel* Web = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;

    // Writes to the maker's support mailbox with the mail program, then closes with OK.
    void EMailClick();
    // Opens the maker's web site with the browser.
    void WebClick();

    void CarregaIdioma() override;

protected:
    void FormCreate() override;
};

// Shows the program-information window modally.
void MostraInformacionPrograma();
