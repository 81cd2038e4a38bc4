#pragma once
// The warehouse reports as report definitions: the warehouse movements list (asked in full, for one
// article by date, or as the card of one movement) and an article's stock statistics, both opened
// from the article window's detail page.
#include "Z72.LlistesDef.h"

// The warehouse movements list.
class TKDALLRF : public tZ72LISRDef {
public:
    explicit TKDALLRF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDALLRF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// An article's stock statistics.
class TKDEAMAF : public tZ72LISRDef {
public:
    explicit TKDEAMAF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDEAMAF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    bool Previ(tLLComponent& parComponent) override;
};

void RegistraInformesMagatzem();
// The options the article window passes: the movements list of its transfers, and the stock
// statistics of its movements (parFiltre: the page's operations filter).
tZ72Opcions OpcionsMovimentsArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre,
                                    bool parDirecte);
tZ72Opcions OpcionsEstadisticaArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre,
                                      bool parDirecte);
void MostraMovimentsArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre, bool parDirecte,
                            int parAjuda);
void MostraEstadisticaArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre,
                              bool parDirecte, int parAjuda);
