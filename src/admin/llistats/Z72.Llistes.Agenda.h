#pragma once
// The company notepad's report ("Z72AGE01"): one row per line of the notepad, from the lines the notepad
// window hands over ("NUMERO_LINEAS", then "LINEA n" from 1).
#include "Z72.LlistesDef.h"

#include <memory>

class LocalConnection;

class tZ72LlistaAgendaF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72LlistaAgendaF(QObject* aOwner = nullptr);
    ~tZ72LlistaAgendaF() override;
    QString NomClasse() const override { return QStringLiteral("tZ72LlistaAgendaF"); }
    // Fills the working table "TEMPORAL" (`LINEA`, 80 characters) and makes it the report's data.
    bool Previ(tLLComponent& parComponent) override;

    // The options of the report for a notepad text: the document's name, the designer button off, the
    // number of lines and each line.
    static tZ72Opcions OpcionsText(const QString& parText);
    // Runs the report to the printer with the given options.
    static void ImprimeixAgenda(tZ72Opcions parOpcions);

private:
    std::unique_ptr<LocalConnection> fLocal;
};
