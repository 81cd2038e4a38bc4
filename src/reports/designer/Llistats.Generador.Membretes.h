#pragma once
// The company's letterheads and e-mail footer: five small report documents kept in memo columns
// of the company settings table, edited in the designer's letterhead modes. A company that has not
// saved its own starts from the master shipped in the program's report archive.
#include "Llistats.Generador.h"

#include <QByteArray>
#include <QString>
#include <functional>

class tZ72DadesDeThread;

// One kind: its menu item, its settings column, its master document and the designer's mode.
struct tLLMembreteEmpresa {
    int Tag = 0;
    QString Camp;
    QString Master;
    tLLEditantMembrete Mode = tLLem_No;
    // The fax, letter and footer kinds offer the mail queue's fields to their expressions.
    bool AmbSpooler = false;
};

// The kind of a menu item (1027 lists, 1029 texts, 1036 fax, 1037 letters, 1038 e-mail footer);
// false for any other code. The lists' master is the "WB" one for that module.
bool DadesMembreteEmpresa(int parTag, const QString& parPrograma2, tLLMembreteEmpresa& parMembrete);

// The document text to edit: the company's own from the settings cache, else the master through
// parMaster (empty when there is none).
QByteArray LlegeixMembreteEmpresa(const tZ72DadesDeThread& parContext, const tLLMembreteEmpresa& parMembrete,
                                  const std::function<QByteArray(const QString&)>& parMaster);

// Writes the document text into the kind's column of the company's settings row and reloads the
// cache. False with the reason when it could not be stored (the setting then stays as it was).
bool GravaMembreteEmpresa(tZ72DadesDeThread& parContext, const tLLMembreteEmpresa& parMembrete,
                          const QByteArray& parText, QString& parError);

// The mail queue's table added at the end of the context's dictionary while a letter, fax or
// footer is designed, and taken out again when this goes, however the designer ended.
class tLLDefinicioSpoolerTemporal {
public:
    explicit tLLDefinicioSpoolerTemporal(tZ72DadesDeThread& parContext);
    ~tLLDefinicioSpoolerTemporal();
    tLLDefinicioSpoolerTemporal(const tLLDefinicioSpoolerTemporal&) = delete;
    tLLDefinicioSpoolerTemporal& operator=(const tLLDefinicioSpoolerTemporal&) = delete;

private:
    tZ72DadesDeThread& fContext;
    size_t fIndex = 0;
};
