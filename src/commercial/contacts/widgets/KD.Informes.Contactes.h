#pragma once
// The agenda's printed reports as report definitions, and the functions that open them: the task
// list (asking everything, or for the addressee of a record window) and the sheet of one task.
#include "Z72.LlistesDef.h"

#include <QDate>
#include <QStringList>

// The task list: the tasks of one addressee kind over a range of start dates.
class TKDCRLTF : public tZ72LISRDef {
public:
    explicit TKDCRLTF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDCRLTF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // Answers that cannot be used are told in a message and nothing prints.
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The sheet of one task: its data, addressee and detail.
class TKDCRFXF : public tZ72LISRDef {
public:
    explicit TKDCRFXF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDCRFXF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The planning report: the contacts window's planner drawn page by page, or written to a workbook.
class TKDCRMPF : public tZ72LISRDef {
public:
    explicit TKDCRMPF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDCRMPF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // Reads the window's user lists through the handles of its options.
    bool Previ(tLLComponent& parComponent) override;
};

// The options of the task list of one addressee as a record window passes them: kind letter ("P"
// supplier, "V" sales agent, "L" pre-customer, "C" customer), number, the caption of the
// information rectangle, the page's grid filter (one condition over KDCRM, may be empty).
tZ72Opcions OpcionsLlistatContactesCRM(const QString& parTipus, qint64 parNumero, const QString& parTitol,
                                       const QString& parFiltre, bool parDirecte);

// Opens the task list asking everything (addressee kind and number, dates, kind, status); the
// contacts window's list button. parFiltre is its grid filter, if any.
void MostraLlistatContactesCRM(const QString& parFiltre = QString());
// Opens the task list of one addressee (a supplier's or pre-customer's contacts page): only the
// dates, kind and status are asked; parDirecte prints at once with the defaults.
void MostraLlistatContactesDestinatariCRM(const QString& parTipus, qint64 parNumero, const QString& parTitol,
                                          const QString& parFiltre = QString(), bool parDirecte = false);
// Opens the sheet of one task (the contacts window's maintenance page): its number, addressee
// kind letter (empty for none) and subject; parDirecte prints at once without the dialog.
void MostraFitxaContacteCRM(qint64 parNumero, const QString& parTipus, const QString& parAsumpte, bool parDirecte = false);
// Opens the planning report of the contacts window's planner: parPeriode 1 the user's day, 2 the
// week, 3 the month, 4 the day of several users side by side. parUsuariActiu is the user whose
// tasks periods 1 to 3 print and parTitolUsuari its caption; parActius the users shown side by
// side, parCodis and parNoms every user's code and name (the window's lists); parFiltreTasques one
// letter per hidden task kind. The lists reach the report as handles valid while it runs.
void MostraPlanificacioCRM(int parPeriode, const QDate& parData, const QString& parUsuariActiu, const QString& parTitolUsuari,
                           const QStringList& parActius, const QStringList& parCodis, const QStringList& parNoms,
                           const QString& parFiltreTasques);
