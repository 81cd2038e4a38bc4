/*
 * Registers the programmable lists' general definition and gives the report dialog its print-info
 * box factory.
 */
#include "Z72.Controls.InfoImpreLlista.h"

#include "Z72.LlistesDef.Programables.h"

void InstallaLlistesProgramables()
{
    RegistraClasseLlista(ClasseLlista<tZ72LISRDefProgramablesUsuari>());
    DestinsLlista().CreaInfoImpre = [](QWidget* parent) -> QWidget* { return new tZ72InfoImpreDialeg(parent); };
}
