#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.DriverTypes.h"

#include <QString>
#include <QVariant>

// The script that creates a dictionary table on Firebird: the table with its primary key and
// key generator (te_edEstructura), and its foreign keys, indexes and company-schema objects
// (te_edProcessos). Lines end in CRLF; "SET TERM" switches the terminator for the triggers.
// On a company table the processes can run again over an existing database: foreign keys and
// indexes already there are skipped, procedures and triggers are replaced in place.
// Raises "Falta caso de tipo" for a field kind Firebird has no column type for.
QString DonaDDLCrearTaulaFireBird(const tZ72DefTaula& parDefTaula, tZ72DriverElementDefs parElementsAIncloure);

// One column definition without its name, limited to the clauses in parInfo; with exactly
// te_tdc_Default it is only the default clause (with its leading blank) or empty.
QString DonaCadenaDefincioCampFireBird(const QString& parNomCamp, tZ72TipusDada parTipus,
                                       tZ72Constraints parConstraints, quint16 parLongitud,
                                       quint8 parDecimals, const QVariant& parValorPerDefecte,
                                       tZ72DriverTipusDefCamp parInfo);

// The SQL literal of a value: dates as 'MM/DD/YYYY', texts quoted with quotes doubled, money
// with a point, anything else as a whole number; a null value is NULL.
QString DonaValorConstantCampFireBird(const QVariant& parValor);

// The Firebird name of a foreign key of table nomTaula on the fields of campsPart (separated by
// ";"): DonaNomForeignKey of the table and "_", within the 31 characters of an identifier.
QString DonaNomForeignKeyFireBird(const QString& nomTaula, const QString& campsPart);

// Procedures and triggers that the company schema keeps with some tables of module KD (KDLIN,
// KDFAC, KDSMA, KDMOV, KDTIK), each in its own "SET TERM" block and written CREATE OR ALTER;
// appended to their te_edProcessos script. Empty for any other table.
QString DonaDDLProcessosEmpresaFireBird(const QString& nomTaula);

// Whether a table definition carries those objects: KDLIN and KDFAC holding every column their
// previous-year procedures return, and the carriers of the stock objects (PortaObjectesStock).
bool PortaProcessosEmpresaFireBird(const tZ72DefTaula& parDefTaula);
