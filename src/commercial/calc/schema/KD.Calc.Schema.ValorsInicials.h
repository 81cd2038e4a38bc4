#pragma once
#include "Z72.Core.Dictionary.h"

namespace dal {
class Connection;
}

// The product's new-company hook (tZ72GLOB::OnInicialitzaTaulesEmpresa): gives the settings row
// of a just-created company database its starting values for the fiscal year and writes the
// records numbered 0 of agents, customers, sections and articles, so that documents can refer to
// them from the start. Runs on the creating thread's company connection, in its default
// transaction; false when a statement fails (the caller then abandons the new database).
bool InicialitzaTaulesEmpresaKD(tZ72DefTaules& parTaules, dal::Connection& parConnexio, int parExercici);
