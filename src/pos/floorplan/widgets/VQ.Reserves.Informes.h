#pragma once
// The reservation reports: the list of a day's bookings (layout "VQRELG") and the summary by dates
// (layout "VQREPC"), and their report group behind Informes > "Reservas".
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.h"

// The list of bookings: from the book (its day and service as constants) or from the report list
// (a date and a service, all services by default).
class TVQRELGF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TVQRELGF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TVQRELGF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection,
                                     QPainter* parCanvas) override;
};

// The summary of bookings and persons per date and service between two dates.
class TVQREPCF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TVQREPCF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TVQREPCF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
};

// The reservation report group.
class TVQRESInformesDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit TVQRESInformesDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
};

// The names of the two services (language text 50104, "Almuerzo|Cena").
QStringList NomsServeisReserves();
// The "Expresion_Servicio" condition of a service choice: 0 all, 1 lunch, 2 dinner.
QString ExpressioServeiReserves(const QString& parServei);

void RegistraInformesReserves();
// The reservation report group (its rights join the tree at start-up).
tZ72ClasseLlistDEFF ClasseInformesReserves();
// Informes > "Reservas": the report-list window on the reservation group.
void MostraInformesReserves();
// The book's day list (straight to the printer with parDirecta).
void MostraLlistaReservesDia(const QDate& parData, int parServei, bool parDirecta);
