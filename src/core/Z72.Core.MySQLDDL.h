#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.DriverTypes.h"

#include <QString>
#include <QVariant>

// The script that creates a dictionary table on a MySQL/MariaDB server: the company-schema
// procedures the table carries (te_edProcessos), the table with its columns and primary key in
// InnoDB, utf8mb4 and the Spanish collation (te_edEstructura), then its foreign keys and the
// triggers it carries (te_edProcessos). Lines end in CRLF; procedures end in "END;" without a
// DELIMITER command, triggers are framed by "DELIMITER |" and "DELIMITER ;" (the data layer's
// script splitter takes both). Raises "Falta caso de tipo" for a Boolean field.
QString DonaDDLCrearTaulaMySQL(const tZ72DefTaula& parDefTaula, tZ72DriverElementDefs parElementsAIncloure);

// One column definition without its name: type, nullability and default (parInfo is not used).
// Memo fields are LONGBLOB, except "P_NOMBRES" which is LONGTEXT; a key generator field is
// AUTO_INCREMENT. Raises "Falta caso de tipo" for a Boolean field.
QString DonaCadenaDefincioCampMySQL(const QString& parNomCamp, tZ72TipusDada parTipus,
                                    tZ72Constraints parConstraints, quint16 parLongitud,
                                    quint8 parDecimals, const QVariant& parValorPerDefecte,
                                    tZ72DriverTipusDefCamp parInfo);

// The SQL literal of a value: dates as 'YYYY-MM-DD', texts quoted with quotes doubled (the
// layer's sessions take "\" as a plain character), money with a point, anything else as a whole
// number; a null value is NULL.
QString DonaValorConstantCampMySQL(const QVariant& parValor);

// The name of a foreign key of table nomTaula on the fields of campsPart (separated by ";"):
// DonaNomForeignKey of the table (no "_" after it).
QString DonaNomForeignKeyMySQL(const QString& nomTaula, const QString& campsPart);

// Whether a table definition is the company schema's carrier of stock objects: a company table
// that PortaObjectesStock accepts (MySQL checks the columns of a trigger when it is made).
bool PortaProcessosEmpresaMySQL(const tZ72DefTaula& parDefTaula);
// The stock procedures a company table carries ahead of its CREATE TABLE: MODIFKDLIN and
// MODIFPCP with KDSMA, MODIFKDFAC with KDFAC; empty for any other table.
QString DonaDDLProcedimentsEmpresaMySQL(const QString& nomTaula);
// The stock triggers a company table carries after its foreign keys: those of KDMOV, KDLIN and
// KDFAC with KDMOV, those of KDTIK with KDTIK; empty for any other table.
QString DonaDDLTriggersEmpresaMySQL(const QString& nomTaula);
