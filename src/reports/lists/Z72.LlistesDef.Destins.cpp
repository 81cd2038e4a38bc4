#include "Z72.LlistesDef.Destins.h"

#include "Z72.LlistesDef.h"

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
