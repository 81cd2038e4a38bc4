#pragma once
#include "Z72.Core.Dictionary.h"

// Colour of the titles of most common tables (0x00BBGGRR: red 0, green 117, blue 234).
constexpr quint32 ColorTaulesComunes = 0xEA7500;

// The module code of one of the maker's product names ("QUORVA" -> "VQ"); empty when unknown.
QString DonaCodiProducte(const QString& nomPrograma);

// The framework's common tables of texts and attachments: INI, ANEXOS, CODPOST, TEXTOS.
void InicialitzaTaulesBDComuZ72(tZ72DefTaules& taules);
// The product's common tables: BLQ, USUARIOS, CORRESPGES, DOCUMENTOS, MACROS, CONFIG,
// CONFIGIMPORT, CFGDSP, ACCESOS (the last two of them only for the products that have them).
void InicialitzaTaulesBDComuPrograma(tZ72DefTaules& taules, const QString& programa);
// The correspondence tables: MFCFG, SPOOLER.
void InicialitzaTaulesCorrespondencia(tZ72DefTaules& taules);

// Widths of USUARIOS.U_CLAVE (a password hash) and of U_SMTP_C / U_POP3_C (encrypted mail
// passwords); the drivers widen older common databases to them.
constexpr int kAmpladaClauUsuari = 100;
constexpr int kAmpladaSecretUsuari = 250;

// The fields of USUARIOS for a two-letter product code; the table may carry user fields.
void DefineixCampsUsuaris(const QString& codiPrograma, tZ72DefinicioCamps& camps);
