#pragma once
// The document-type dialog of the keyboard sale window: ticket, delivery note (only with a
// customer) or invoice of a series A to U, and the document's language. It changes the open
// document's kind, series and language only; prices are not converted here.
#include "VQ.Operacions.TPC.h"
#include "Z72.FinestresDef.Tractament.h"

#include <QStringList>

// The drop-down of document kinds for a document: item texts, answer values ("1" ticket, "2"
// delivery note, else the invoice series) and the item preselected.
struct tTipusDocumentTPVLlista {
    QStringList Items;
    QStringList Valors;
    int Seleccionat = 0;
};
tTipusDocumentTPVLlista LlistaTipusDocumentTPV(const tVQTPC_DadesEmp& parDades);
// Applies an answer of the drop-down ("1", "2" or a series letter) and a language to the party data.
void AplicaTipusDocumentTPV(tVQTPC_DadesEmp& parDades, const QString& parValor, int parIdioma);

class TVQTPV2F : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TVQTPV2F(QObject* aOwner = nullptr);

    // The document the dialog works on (set by the sale window before it opens the dialog).
    static inline tVQTPC_Dades* Model = nullptr;

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};
