#pragma once
// The definition of user-programmed lists, texts and charts (their questions come from the condition the user
// stored in the list's format) and the properties dialog that creates, copies and renames them.
#include "Z72.FinestresDef.LlistatsProgramables.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.LlistesDef.h"

class tZ72LISRDefProgramablesUsuari : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72LISRDefProgramablesUsuari(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tZ72LISRDefProgramablesUsuari"); }

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // Turns the answers into "Expresion_Preguntas" and the options the condition asks for.
    bool Previ(tLLComponent& parComponent) override;

    bool BuscaPreguntaCondicions(tZ72DadesDeThread* parThread, const QString& parCondicions, int parNumPregunta,
                                 tZ72LISRDefProgramablesUsuari_TipusPregunta& parTipusPregunta, QString& parTaula,
                                 QString& parCamp, int& parPosIni, int& parPosFi);
};

// The properties dialog of a user list or chart (operation 1705). Options in: "color", "tipo", "grupo",
// "nombre_listado_original", "es_nuevo", "es_master", "TaulesCondic", "ExpCondic", "acceso_original".
// Answers: "Nombre", "Acceso", "PreguntaCondic".
class tZ72DefDialegProgramablesUsuari : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72DefDialegProgramablesUsuari(QObject* aOwner = nullptr) : tZ72TrarDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tZ72DefDialegProgramablesUsuari"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

private:
    tZ72Opcions fOpcionsEntrada;
};

// Operation code of the properties dialog.
inline constexpr int OperacioPropietatsProgramables = 1705;
