#pragma once
// The dry-run report of the generation window: every run of the report first runs the generation
// into the window's local table "KDLIN", then prints it through "KDVERE01" (detail, with the report
// functions EsDepEspecial, TIP_DOC, DTOLIN and IMPORTE_NETO) or "KDVERE02" (summary).
#include "Z72.LlistesDef.h"

class TKDVEREIF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDVEREIF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDVEREIF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    // Runs the open generation window's dry run, then produces the document from its local table.
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    // The report reads the local table; the detail layout gets the four report functions.
    bool Previ(tLLComponent& parComponent) override;
};

// The report dialog of the open generation window (operation 21056).
void MostraInformeGeneracio();
