#pragma once
// The fixed customer lists as report definitions: the customer list, the customer card (asked from
// the report list, or for one customer from the customer window) and the customer labels.
#include "Z72.LlistesDef.h"

#define KD_DEFINICIO_LLISTA_CLIENTS(Classe)                                                                           \
    class Classe : public tZ72LISRDef {                                                                               \
    public:                                                                                                           \
        explicit Classe(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}                                           \
        QString NomClasse() const override { return QStringLiteral(#Classe); }                                        \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override                     \
        {                                                                                                             \
            return DefineixPreguntes(parThread, tZ72Opcions());                                                       \
        }                                                                                                             \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,                              \
                                                           const tZ72Opcions& parOpcionsConstants) override;          \
        void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora, \
                                         QIODevice* parStreamDesti, dal::Connection* parConnection,                  \
                                         QPainter* parCanvas) override;                                               \
        bool Previ(tLLComponent& parComponent) override;                                                              \
    };

// The customer list.
KD_DEFINICIO_LLISTA_CLIENTS(TKDCLLGF)
// The customer card.
KD_DEFINICIO_LLISTA_CLIENTS(TKDCLFXF)
// The customer labels.
KD_DEFINICIO_LLISTA_CLIENTS(TKDCLETF)

// The card as this product lists it; asks and prints exactly as TKDCLFXF.
class TVQCLFXF : public TKDCLFXF {
public:
    explicit TVQCLFXF(QObject* aOwner = nullptr) : TKDCLFXF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TVQCLFXF"); }
};

// Registers the fixed customer lists (by name, as the customers' report group lists them).
void RegistraLlistesClients();
// The card of one customer, from the customer window: no questions, the customer in a framed box.
tZ72Opcions OpcionsFitxaClient(const QString& parCodi, const QString& parDescripcio);
void MostraFitxaClient(const QString& parCodi, const QString& parDescripcio, bool parDirecte = false);
