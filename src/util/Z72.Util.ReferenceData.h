#pragma once
#include "Z72.Util.Opcions.h"

#include <QString>

class CompanySettings;

// Pick lists and single values of public reference data. Every list entry holds fields
// separated by the character with code 1 (usually code, #1, description).

// --- Lists read from the spreadsheets of the install root ------------------------------------
// Nothing is shown on failure: a missing, locked or unreadable file gives the entries read
// before the error (usually none).
tZ72ArrayOfString CarregaLlistaXLS(const QString& fileName);
tZ72ArrayOfString CarregaLlistaADH();
tZ72ArrayOfString CarregaLlistaCNAE();
tZ72ArrayOfString CarregaLlistaProvincies();
tZ72ArrayOfString CarregaLlistaCodisRM();
QString DonaDescripcioADH(const QString& code);
tZ72ArrayOfString CarregaEpigrafsIAE(const QString& group);
tZ72ArrayOfString CarregaFilaXLS(const QString& fileName, const QString& code);
tZ72ArrayOfString CarregaLlistaEAT();
tZ72ArrayOfString CarregaLlistaMunicipis();

// --- Built-in lists and lookups --------------------------------------------------------------
tZ72ArrayOfString DonaGrupsIAE();
// 256 entries, one per country row: column value (0 code, 1 name, 2 ISO alpha-2, 3 EU VAT
// prefix, 4 ISO numeric), #1, the padded name. Rows without a value in columns 3 and 4 stay
// as empty entries in their places.
tZ72ArrayOfString DonaLlistaPaisos(int column);
tZ72ArrayOfString DonaLlistaPaisosTipus(int column);
QString DonaISO2DeCodiPais(const QString& countryCode);
QString DonaNomPaisDeISO2(const QString& iso2);
QString DonaPrefixIVADeISO2(const QString& iso2);

// --- Templates -------------------------------------------------------------------------------
// Payroll report templates of the archive WBLRM.ZIP; raises Exception when the archive cannot
// be read.
tZ72ArrayOfString DonaLlistaModelsWBTRCR();

// --- Small helpers ---------------------------------------------------------------------------
QString DonaIdiomaDocument(int idioma, const CompanySettings& settings);
int DonaPrimerNumeroClient(const CompanySettings& settings);
bool EsNumeroClientAutomatic(int number, const CompanySettings& settings);
QString DonaSigne(const QString& text);
int DonaDigitsDeText(const QString& text);
