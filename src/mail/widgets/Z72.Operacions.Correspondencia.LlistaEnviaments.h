#pragma once
// The list of sendings of the correspondence window: its questions (all sendings, or the states
// ticked), the stored report "Z72CorrLlist" over SPOOLER on the correspondence database, and the
// report functions "Estado", "Dia_Hora" and "Asunto_Mostrado" that show a row's state, time and
// subject.
#include "Z72.LlistesDef.h"

class QIODevice;

class tZ72CorrespondenciaLlista : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72CorrespondenciaLlista(QObject* aOwner = nullptr);
    ~tZ72CorrespondenciaLlista() override;
    QString NomClasse() const override { return QStringLiteral("tZ72CorrespondenciaLlista"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    // The document reads the correspondence database; each report gets "Expresion_Seleccion" from
    // the answers and the two functions. Always true.
    bool Previ(tLLComponent& parComponent) override;
};

// Runs the list with the answers ("Seleccion", "Enviando", ...) to a PDF in parDesti, through the
// main context. False when nothing was written.
bool EscriuLlistaEnviaments(const tZ72Opcions& parRespostes, QIODevice& parDesti);
