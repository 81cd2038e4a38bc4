#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <QDate>
#include <functional>

// The ticket grouping window: limit date, series, invoice date and whether to print the grouped
// tickets; the checks that refuse a date (fiscal year, locked month, the VAT changes) and the run
// of tVQFATIProces under the operation-in-progress window.
class TVQFATIF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TVQFATIF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;

    // The limit date proposed for the dialog: the date of the last ticket when it is already
    // grouped, else the working date (31 December of the fiscal year when that is later).
    static QDate DataLimitProposada(tZ72DadesDeThread& parThread);
    static QDate DataPerDefecte(tZ72DadesDeThread& parThread);

    // The reprint of tickets parPrimer to parUltim, valued and without series; the point of
    // sale's reprint by default.
    static inline std::function<void(int parPrimer, int parUltim)> OnImprimeixTiquets;
};

// Opens the process from the main menu (Procesos, operation 50009, help 7300).
int MostraAgrupacioFacturesSimplificades();
