#pragma once
#include "Z72.Core.Acces.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class tZ72DretsAcces;

// The restaurant's operation codes that other units refer to.
inline constexpr int OperacioConfiguracioEmpresa = 21000;
inline constexpr int OperacioOpcionsParametres = 50006;
inline constexpr int OperacioOpcionsParametresTPV = 50007;
inline constexpr int OperacioDistribucioTaules = 50008;
inline constexpr int OperacioEstatTaules = 50003;
inline constexpr int OperacioReserves = 50001;
inline constexpr int OperacioTPV = 50002;
inline constexpr int OperacioTancamentCaixa = 50000;
inline constexpr int OperacioAgrupacioFacturesSimplificades = 50009;
// The first fixed report of the point-of-sale report group (simplified invoices).
inline constexpr int OperacioInformeFacturesSimplificades = 50202;

// One operation of the restaurant in the rights tree, in declaration order: its code, the levels
// it admits (bit n for level n, as tZ72ConjuntAccessos), its default level and its parent (0 for
// a top node). Every one is usable only while a company is open.
struct tVQDeclaracioAcces {
    qint32 Codi = 0;
    quint8 AccessosPossibles = 0;
    tZ72Acces AccesDefecte = AcTotal;
    qint32 Pare = 0;
};
const QList<tVQDeclaracioAcces>& DeclaracionsAccesVQ();

// Declares the product's operations after the framework's: the commercial module's, the
// restaurant's own with their parents, and the postal-codes window. Safe to run again on a tree
// that already holds them (a new login on the same tree).
void VQDefineixDretsAcces(tZ72DretsAcces& parDrets);

// A level forced by the open company's settings: with tickets invoiced one by one ("I" in
// I_FACT_TIC) nothing groups simplified invoices. True with the level set.
bool VQDonaDretAccesDepenentEmpresa(qint32 parCodi, tZ72Acces& parAcces);
// The same rule for a given I_FACT_TIC value.
bool VQDretAccesSegonsFacturacioTiquets(const QString& parFacturaTiquets, qint32 parCodi, tZ72Acces& parAcces);

// Installs both as the rights model's product hooks.
void VQInstallaDretsAcces();
