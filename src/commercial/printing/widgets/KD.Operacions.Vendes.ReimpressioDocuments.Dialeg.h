#pragma once
// The reprint, or export to files, of a range of sales delivery notes or invoices: the process
// dialog (series, first and last number with their customers, a condition for invoices) over the
// reprint loop of tKDProcessaImprimir.
#include "KD.Operacions.Vendes.ReimpressioDocuments.h"
#include "Z72.FinestresDef.Tractament.h"

class QWidget;

class TKDVEAFF : public tZ72TrarDef {
    Q_OBJECT
public:
    using tZ72TrarDef::DefineixPreguntes;
    explicit TKDVEAFF(QObject* aOwner = nullptr) : tZ72TrarDef(aOwner) {}
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

    // The check of one changed answer (by the question's name), as NotificacioCanviPregunta does
    // it: the customer's name beside a number, or the message id that refuses it (0: accepted).
    static int ComprovaResposta(tZ72DadesDeThread* parThread, const QString& parPregunta, const tZ72Opcions& parRespostes,
                                tZ72Opcions& parCanvis);
};

// Opens the reprint of delivery notes (parCanal "C2") or invoices ("C3") for a document window:
// the window's caption and the user's format, printer and tray of the channel's group.
int ObreReimpressioDocuments(QWidget* parPare, const QString& parCanal, const QString& parCaptionVentana);
