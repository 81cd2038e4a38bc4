#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The process that imports the rows of one table from another company (or from a sister program
// of the maker) into the open company. The caller opens it with MostraTractamentAmbOpcions and
// the options that name the destination table and the origins offered; the copy itself is
// tZ72ImportacioDades_B.
class TZ72IMDAF : public tZ72TrarDef {
    Q_OBJECT
public:
    using tZ72TrarDef::DefineixPreguntes;
    explicit TZ72IMDAF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

private:
    // The summary of a finished import has been shown: the next call closes the window.
    bool fResumMostrat = false;
};

// Opens the import of a file window (its operation code and help context) with the options of
// OpcionsImportacioTaula and the caption "Importar de otra empresa"; the modal result.
int MostraImportacioTaula(int parOperacio, int parAjuda, tZ72Opcions parOpcions);

// The options of the customer window's import: another company of the module, or the
// accounting program's sub-accounts 430xxxxx.
tZ72Opcions OpcionsImportacioClients();
// Opens the import with those options (operation 21014, help 1365); the modal result.
int MostraImportacioClients();
