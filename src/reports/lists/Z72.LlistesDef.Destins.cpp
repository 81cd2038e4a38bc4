/*
 * Keeps the one set of destination hooks that a report run consults before it opens a preview,
 * designer or mail window, and supplies the Spanish text shown when a hook is empty. The rights
 * test here decides who may change a report's format.
 */
#include "Z72.LlistesDef.Destins.h"

#include "Z72.LlistesDef.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

tZ72DestinsLlista& DestinsLlista()
{
    static tZ72DestinsLlista d;
    return d;
}

QString TexteDestiNoDisponible(int parDesti)
{
    switch (parDesti) {
    case tZ72DestiLlistaPantalla:
    case tZ72DestiLlistaPantallaConinuaUltimLlistat:
        return QStringLiteral("La vista previa de listados no está disponible todavía.");
    case tZ72DestiLlistaGenerador:
        return QStringLiteral("El generador de listados no está disponible todavía.");
    case tZ72DestiLlistaCorrespondencia:
        return QStringLiteral("El envío por correo no está disponible todavía.");
    default:
        return QStringLiteral("Este destino no está disponible todavía.");
    }
}

bool PotDefinirLlistat(const tZ72Opcions& parOpcions, bool parForcament)
{
    // The forced path looks at no option, so it also passes a run that switched the designer off.
    if (parForcament)
        return ExisteixGLOB() && GLOB().EsSupervisorReal();
    // Whatever non-empty value switches it off, even "N".
    if (!parOpcions.fBuscaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}")).toString().isEmpty())
        return false;
    const int llista = parOpcions.fBuscaValorOpcio(OpcioDretLlista).toInt();
    const int programables = parOpcions.fBuscaValorOpcio(OpcioDretLlistesProgramables).toInt();
    // A run that names no rights (one started outside the report-list window) offers no designer.
    return llista != 0 && programables != 0 && NivellAccesOperacio(programables) == AcTotal
           && NivellAccesOperacio(llista) == AcTotal;
}
