#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <functional>

// The accounting transfer process: its questions, and the run that writes the transfer file
// under the company's transfer lock and delivers it to a folder, a drive, a cloud folder, an
// archive in the correspondence window or an accounting complement, or posts it into an
// accounting company the user may post into. The documents written are marked transferred only
// once the file has been delivered (a mail: once it is put in the queue), and the run says what it did.
class TKDCNCNF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDCNCNF(QObject* aOwner = nullptr);

    // Tests answer the folder question: the file proposed in, the file chosen out (empty: none).
    static inline std::function<QString(const QString& parProposta)> OnTriaFitxer;

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Opens the process from the main menu (operation 21065, help 4700).
int MostraTraspasComptabilitat();
