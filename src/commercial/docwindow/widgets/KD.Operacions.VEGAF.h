#pragma once
#include "KD.Operacions.Vendes.Albarans.h"
#include "Z72.FinestresDef.Tractament.h"

// The treatment of sales delivery notes: by ranges (the lines picked by customer, delivery
// number and date take another customer, date or number, or pass to consumption documents when
// the new customer is 0) or merging every customer's notes into one. The work is
// kdvecl::tKDTractamentAlbarans; a refused answer sends the user back to its question with the
// message, and nothing is written.
class TKDVEGAF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDVEGAF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

    // The check of a typed document number (question "DocumentoInicial" or "DocumentoFinal") with
    // the other answers: 0 accepted, else the text of the refusal.
    static int ComprovaResposta(tZ72DadesDeThread& parThread, const QString& parPregunta,
                                const tZ72Opcions& parRespostes);
    // The answers of operation 0 as the back end takes them.
    static kdvecl::tKDCanviAlbarans CanviDeRespostes(const tZ72Opcions& parRespostes);
};

// Opens the treatment from the document window (operation 21056, help 34230) with its caption.
int MostraTractamentAlbarans(const QString& parCaption);
