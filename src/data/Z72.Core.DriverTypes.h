#pragma once
#include <QFlags>

// Database engine of a thread context and of its driver.
enum tZ72Engine {
    te_FireBird = 0,
    te_MySql = 1,
};

// What a table script creates: the table itself (columns, primary key, key generator) and
// what hangs on it (foreign keys, indexes, stored procedures, triggers).
enum tZ72DriverElementDef {
    te_edEstructura = 0x1,
    te_edProcessos = 0x2,
};
using tZ72DriverElementDefs = QFlags<tZ72DriverElementDef>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72DriverElementDefs)

// Clauses of a single column definition: type and nullability, default, collation.
enum tZ72Driver1TipusDefCamp {
    te_tdc_TipusExcepteDefault = 0x1,
    te_tdc_Default = 0x2,
    te_tdc_Collate = 0x4,
};
using tZ72DriverTipusDefCamp = QFlags<tZ72Driver1TipusDefCamp>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72DriverTipusDefCamp)

// Outcome of a connection test: unreachable or failed, connected, login refused.
enum tZ72DriverResultatTestConnexio {
    te_rtc_No = 0,
    te_rtc_Si = 1,
    te_rtc_UsuariPswIncorrecte = 2,
};
