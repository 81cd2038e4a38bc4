#pragma once
#include "Z72.Core.Dictionary.h"

#include <QString>

class tZ72DadesDeThread;

// The company database of the commercial module: 40 tables, always the first 40 entries of a
// thread's dictionary, in this order.
inline constexpr int NumTaulesEmpresa = 40;

// Positions of the company tables in every thread's dictionary; the declaration order never changes.
inline constexpr int NumTaulaKDINI = 1;
inline constexpr int NumTaulaKDACU = 2;
inline constexpr int NumTaulaKDCNF = 3;
inline constexpr int NumTaulaKDMCB = 4;
inline constexpr int NumTaulaKDSEC = 5;
inline constexpr int NumTaulaKDPRO = 6;
inline constexpr int NumTaulaKDVEN = 7;
inline constexpr int NumTaulaKDCLI = 8;
inline constexpr int NumTaulaKDPCL = 9;
inline constexpr int NumTaulaKDART = 10;
inline constexpr int NumTaulaKDARA = 11;
inline constexpr int NumTaulaKDNFA = 12;
inline constexpr int NumTaulaKDAPE = 13;
inline constexpr int NumTaulaKDBAR = 14;
inline constexpr int NumTaulaKDDMM = 15;
inline constexpr int NumTaulaKDPAR = 16;
inline constexpr int NumTaulaKDSMA = 17;
inline constexpr int NumTaulaKDPRM = 18;
inline constexpr int NumTaulaKDESC = 19;
inline constexpr int NumTaulaKDLIN = 20;
inline constexpr int NumTaulaKDFAC = 21;
inline constexpr int NumTaulaKDREC = 22;
inline constexpr int NumTaulaKDREV = 23;
inline constexpr int NumTaulaKDLNV = 24;
inline constexpr int NumTaulaKDOTR = 25;
inline constexpr int NumTaulaKDCRM = 26;
inline constexpr int NumTaulaKDCRC = 27;
inline constexpr int NumTaulaKDANX = 28;
inline constexpr int NumTaulaKDCVC = 29;
inline constexpr int NumTaulaKDCLG = 30;
inline constexpr int NumTaulaKDMOV = 31;
inline constexpr int NumTaulaKDMES = 32;
inline constexpr int NumTaulaKDRME = 33;
inline constexpr int NumTaulaKDTPV = 34;
inline constexpr int NumTaulaKDTPL = 35;
inline constexpr int NumTaulaKDTIK = 36;
inline constexpr int NumTaulaKDCAJ = 37;
inline constexpr int NumTaulaKDMEZ = 38;
inline constexpr int NumTaulaKDREG = 39;

// Empties taules and fills it with the company tables in their fixed order, every field with its
// kind, length, key rule, global-edit access and default. The side tables that depend on a
// company option are offered to the expression builder only when the option is on in the
// context's open company; without a context or an open company they stay hidden.
void DefineixTaulesEmpresa(tZ72DefTaules& taules, tZ72DadesDeThread* context);

// The restaurant product's company-table hook: the common declaration, then the product's own
// maintenance code for reservations and its access to the section fields.
void DefineixTaulesEmpresaVQ(tZ72DefTaules& taules, const QString& programa, tZ72DadesDeThread* context);
