/*
 * Declares the routines that describe the company tables to the dictionary, one call for one
 * table. Each takes the caller's list by reference and returns nothing, so the result is whatever
 * has been added to that list. The article and document routines neither clear the list nor read
 * it first, so a list must not be shared between two tables or filled twice. They keep no state of
 * their own, so the tables can be described in whatever order suits the caller.
 */
#pragma once
#include "Z72.Core.Dictionary.h"

// Column lists of the company tables, one routine per table, filling an empty list in column order.
void CampsKDBLQ(tZ72DefinicioCamps& c);
void CampsKDINI(tZ72DefinicioCamps& c);
void CampsKDACU(tZ72DefinicioCamps& c);
void CampsKDCNF(tZ72DefinicioCamps& c);
void CampsKDMCB(tZ72DefinicioCamps& c);
void CampsKDSEC(tZ72DefinicioCamps& c);
void CampsKDPRO(tZ72DefinicioCamps& c);
void CampsKDVEN(tZ72DefinicioCamps& c);
void CampsKDCLI(tZ72DefinicioCamps& c);
void CampsKDPCL(tZ72DefinicioCamps& c);
void CampsKDART(tZ72DefinicioCamps& c);
void CampsKDARA(tZ72DefinicioCamps& c);
void CampsKDNFA(tZ72DefinicioCamps& c);
void CampsKDAPE(tZ72DefinicioCamps& c);
void CampsKDBAR(tZ72DefinicioCamps& c);
void CampsKDDMM(tZ72DefinicioCamps& c);
void CampsKDPAR(tZ72DefinicioCamps& c);
void CampsKDSMA(tZ72DefinicioCamps& c);
void CampsKDPRM(tZ72DefinicioCamps& c);
void CampsKDESC(tZ72DefinicioCamps& c);
void CampsKDLIN(tZ72DefinicioCamps& c);
void CampsKDFAC(tZ72DefinicioCamps& c);
// KDREC and KDREV reuse many column names, so each needs its own list and a bare name does not
// tell which table is meant.
void CampsKDREC(tZ72DefinicioCamps& c);
void CampsKDREV(tZ72DefinicioCamps& c);
void CampsKDLNV(tZ72DefinicioCamps& c);
void CampsKDOTR(tZ72DefinicioCamps& c);
void CampsKDCRM(tZ72DefinicioCamps& c);
void CampsKDCRC(tZ72DefinicioCamps& c);
void CampsKDANX(tZ72DefinicioCamps& c);
void CampsKDCVC(tZ72DefinicioCamps& c);
void CampsKDCLG(tZ72DefinicioCamps& c);
void CampsKDMOV(tZ72DefinicioCamps& c);
void CampsKDMES(tZ72DefinicioCamps& c);
void CampsKDRME(tZ72DefinicioCamps& c);
void CampsKDTPV(tZ72DefinicioCamps& c);
void CampsKDTPL(tZ72DefinicioCamps& c);
void CampsKDTIK(tZ72DefinicioCamps& c);
void CampsKDCAJ(tZ72DefinicioCamps& c);
void CampsKDMEZ(tZ72DefinicioCamps& c);
void CampsKDREG(tZ72DefinicioCamps& c);
