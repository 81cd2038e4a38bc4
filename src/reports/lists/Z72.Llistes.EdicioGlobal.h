#pragma once
// The global-edit list: prints or exports the rows of a maintenance window's global-edit grid. Its report
// ("Z72EGP01") has an empty page header and an empty detail band; the columns are built for each run from the
// grid's fields: a title and a rule in the header, a formula in the detail band, 1/16 inch per character.
#include "Z72.LlistesDef.h"

class tZ72EGPF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72EGPF(QObject* aOwner = nullptr);
    ~tZ72EGPF() override;
    QString NomClasse() const override { return QStringLiteral("tZ72EGPF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // A table the dictionary lacks produces nothing; a table of the common database is read on its connection.
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    // Builds the report's columns for the destination of the run.
    bool Previ(tLLComponent& parComponent) override;
};

// Centimetres per character of a column, and the gap between two columns.
inline constexpr double kCmPerCaracterEdicioGlobal = 0.15875;
inline constexpr double kCmSeparacioEdicioGlobal = 0.3175;
