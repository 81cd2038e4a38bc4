#pragma once
#include "Z72.Util.Opcions.h"

#include <QString>

class tLLAvaluador;
class tZ72GLOB;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The restaurant product's module codes and the small questions the point of sale asks of
// the company.

// Sets the module codes ("KD" companies, "VQ" product), the company hooks (the restaurant's
// table definitions and the first rows of a new company) and the report engine's evaluator hook
// (PreparaAvaluadorZ72). Runs once at start-up.
void AssignaModulsPrograma(tZ72GLOB& parGlob);

// The evaluator of a report that belongs to a report document: every company setting and every
// field of the logged-in user the user may read become variables, and CANT_LETRAS is registered.
// Without a thread context only CANT_LETRAS.
void PreparaAvaluadorZ72(tLLAvaluador& parAvaluador, tZ72DadesDeThread* parThread);

// The hotel program the point of sale passes room charges to: its executable's path is the
// value Programa of group Hotel in "QUORVA.INI" of the install root; empty means none.
QString RutaProgramaHotel();
// Whether that executable exists.
bool ExisteixProgramaHotel();
// The hotel program's company number and data folder as stored by the point-of-sale settings
// dialog (company-wide settings row "IDDLG_VQTPCO"); both empty without stored answers.
void DonaDadesEmpresaHotel(tZ72DadesDeThread* parThread, const QString& parUsuari, QString& parNumero,
                           QString& parRuta);
// The name of waiter parNumero on the point of sale: V_NOM_TPV, or V_NOMBRE when that is empty;
// empty for an unknown waiter or a closed connection.
void DonaNomVenedorTPV(int parNumero, dal::Connection& parConnexio, QString& parNom);
// The first and last number and date of the documents the point of sale numbers in a series
// ("NUMEROINICIAL", "NUMEROFINAL", "DATAINICIAL", "DATAFINAL"; null when none). With tickets
// as invoices (I_FACT_TIC "I") the sales invoices of the series (blank: the ticket series
// I_SER_FACT); otherwise the tickets not yet grouped, or every ticket when all are grouped.
void DonaRangDocumentsSerie(tZ72DadesDeThread& parThread, const QString& parSerie, tZ72Opcions& parOpcions);
// Whether the invoice surcharge is entered by hand (I_REC_FACT "M", any case).
bool RecarrecFacturaEsManual(tZ72DadesDeThread& parThread);
