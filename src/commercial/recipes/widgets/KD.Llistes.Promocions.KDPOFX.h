#pragma once
// The promotions list: the promotions of KDPRM printed through report "KDPOFX01", either the one
// shown in the promotions window or every promotion within a date range and a typed condition.
#include "Z72.LlistesDef.h"

class TKDPOFXF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDPOFXF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDPOFXF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // A typed condition the expression grammar refuses is refused on its question, with the reason.
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    // Turns the answers into the query's selection, condition and order and registers the report
    // functions O_CODIGO, DESCRIP_AMBITO and O_CONFIRMACION. A condition the grammar refuses stops the run.
    bool Previ(tLLComponent& parComponent) override;
};

// Operation code of the list's menu item.
inline constexpr int OperacioLlistaPromocions = 21037;

// The list's dialog from the menu.
void MostraLlistaPromocions();
