#pragma once
// What the back ends of the customer, supplier and pre-customer windows do alike when a record is
// created, saved or deleted: the next free number of the file's range, the country name kept with
// its code, and a refused delete explained by the table that still names the party.
#include "KD.Tercers.Numeracio.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Vincles.h"

#include <QString>

#include <functional>

class tZ72Edit;
class tZ72Taula;

namespace kdtercers {

// Creates the record under the next free number of parNumeracio, written into the code editor
// parCodi before each attempt parAlta (the framework's creation): a number another workstation
// took meanwhile (a repeated key) gives the next one. False with parAlta's error when it failed
// otherwise, and with bdErr_ClaveMaximaSuperada on the code (the editor emptied) when no number
// is left.
bool AltaNumerada(dal::Connection& parConnexio, const tKDNumeracioTercer& parNumeracio, tZ72Edit* parCodi,
                  const std::function<bool()>& parAlta, QString& parCampError, tZ72BDError& parTipusError);

// Keeps the country's name in parCampPais of the record being saved when the objects saved hold
// the country code's editor ("PAIS"): the name of the code, 20 characters at most.
void PosaNomPais(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula, const QString& parCampPais);

}  // namespace kdtercers
