#pragma once
// The customer report group: the report-list window's catalogue behind "Listados > Clientes": the fixed
// reports (list, card, labels) once their definitions are registered, and the user-programmed lists, texts
// and charts of group "CLI".
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.Programables.h"

class TKDClientesListasDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit TKDClientesListasDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
};

// The definition of the customers' user-programmed lists: the plain one.
class tKDLISRDefProgramablesUsuarioCLI : public tZ72LISRDefProgramablesUsuari {
    Q_OBJECT
public:
    explicit tKDLISRDefProgramablesUsuarioCLI(QObject* aOwner = nullptr) : tZ72LISRDefProgramablesUsuari(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tKDLISRDefProgramablesUsuarioCLI"); }
};

// Operation code of the customer lists' menu item.
inline constexpr int OperacioLlistatsClients = 21034;

// Opens the report-list window on the customers; registers the group's definition class on first use.
void MostraLlistatsClients();
// The catalogue's class, for the rights set-up.
tZ72ClasseLlistDEFF ClasseLlistatsClients();
