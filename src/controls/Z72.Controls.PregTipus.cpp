/*
 * Keeps a constant table with one row of input and lookup settings per prompt type, and answers
 * two questions from it: how a type is configured, and which lookup number goes with it. The
 * type's ordinal is the row index, so the enum and the table must change together and in the same
 * order. A lookup number comes either straight from the row or from a table name that a
 * caller-supplied function turns into a number. The short overload takes that function and the
 * current program from the global object, then hands over to the long overload, which does the
 * choosing.
 */
#include "Z72.Controls.PregTipus.h"

#include "Z72.Core.Glob.h"

#include <array>

namespace {

// One entry per type, in ordinal order: kind, max. length, Longitud, decimals, valid
// characters, upper case, unformatted, right-aligned, width, description panel, lookup code,
// lookup table.
constexpr std::array<tZ72PregConfiguracio, NumPregTipus> gConfiguracions{{
    {tNumericPositiu, 4, 4, 0, nullptr, -1, false, false, 140, -1, 0, nullptr},  // 0 tZ72PregAny
    {tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 120, -1, 0, nullptr},  // 1 tZ72PregMes
    {tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 120, -1, 0, nullptr},  // 2 tZ72PregMesAmb0
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10002, nullptr},  // 3 tZ72PregEmpresa
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10003, nullptr},  // 4 tZ72PregEmpresaDiferentaOberta
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10003, nullptr},  // 5 tZ72PregEmpresaDiferentaObertaMateixExercici
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10002, nullptr},  // 6 tZ72PregEmpresaSenseMostrarDescripcio
    {tCaracter, 4, 4, 0, "0123456789N", 1, false, false, 0, -1, 10005, nullptr},  // 7 tZ72PregEmpresaAmbNNNN
    {tCaracter, 4, 4, 0, "0123456789N", 1, false, false, 0, -1, 10035, nullptr},  // 8 tZ72PregEmpresaAmbNNNNiDiferentaOberta
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10009, nullptr},  // 9 tZ72PregEmpresaDRAVIK
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10199, nullptr},  // 10 tZ72PregEmpresaDRAVIKAnyActiu
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10199, nullptr},  // 11 tZ72PregEmpresaDRAVIKAnyActiuSenseMostrarDescripcio
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10033, nullptr},  // 12 tZ72PregEmpresaPADURE
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10200, nullptr},  // 13 tZ72PregEmpresaPADUREAnyActiu
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10200, nullptr},  // 14 tZ72PregEmpresaPADUREAnyActiuSenseMostrarDescripcio
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10198, nullptr},  // 15 tZ72PregEmpresaWIMBLUX
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10201, nullptr},  // 16 tZ72PregEmpresaWIMBLUXAnyActiu
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10201, nullptr},  // 17 tZ72PregEmpresaWIMBLUXAnyActiuSenseMostrarDescripcio
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10202, nullptr},  // 18 tZ72PregEmpresaMARPUL
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10069, nullptr},  // 19 tZ72PregEmpresaMARPULAnyActiu
    {tCaracter, 4, 4, 0, "0123456789", 1, false, false, 0, -1, 10069, nullptr},  // 20 tZ72PregEmpresaMARPULAnyActiuSenseMostrarDescripcio
    {tCaracter, 11, 11, -1, nullptr, 1, false, false, 0, -1, 10021, nullptr},  // 21 tZ72PregBIC
    {tCaracter, 40, 40, -1, nullptr, -1, false, false, 0, 0, 0, nullptr},  // 22 tZ72PregCPLocalitat
    {tCaracter, 30, 30, -1, nullptr, -1, false, false, 0, 0, 0, nullptr},  // 23 tZ72PregCPLocalitatMida30
    {tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTU", 1, false, false, 88, -1, 0, nullptr},  // 24 tZ72PregSeries
    {tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTUN", 1, false, false, 88, -1, 0, nullptr},  // 25 tZ72PregSeriesAmbN
    {tCaracter, 1, 1, -1, "ABCDEFGHIJKLMNOPQRSTU", 1, false, false, 88, -1, 0, nullptr},  // 26 tZ72PregSeriesAmbNSenseTOTES
    {tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTUV", 1, false, false, 88, -1, 0, nullptr},  // 27 tZ72PregSeriesAmbV
    {tCaracter, 1, 1, -1, " ABCDEFGHIJKLMNOPQRSTUNV", 1, false, false, 88, -1, 0, nullptr},  // 28 tZ72PregSeriesAmbVN
    {tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 88, -1, 0, nullptr},  // 29 tZ72PregPrefijoFacturas
    {tCaracter, 7, 7, -1, "0123456789", 1, false, false, 0, -1, 10029, nullptr},  // 30 tZ72PregFormaCobrament
    {tCaracter, 7, 7, -1, "0123456789", 1, false, false, 0, -1, 10030, nullptr},  // 31 tZ72PregFormaPagament
    {tCaracter, 10, -1, -1, nullptr, 1, false, false, 0, -1, 0, "USUARIOS"},  // 32 tZ72PregUSU
    {tCaracter, 8, 8, -1, nullptr, 1, false, false, 73, -1, 0, nullptr},  // 33 tZ72PregJXNumeroDocASS
    {tNumericPositiu, 3, 3, 0, nullptr, -1, false, false, 0, -1, 0, "JXGSC"},  // 34 tZ72PregJXGSC3
    {tNumeric, 8, -1, -1, nullptr, -1, true, false, 0, -1, 0, "JXSBC"},  // 35 tZ72PregJXGSCS
    {tNumericPositiu, 3, 3, 0, nullptr, -1, false, false, 0, -1, 0, "JXDEP"},  // 36 tZ72PregJXDEP
    {tCaracter, 3, 3, 0, "*0123456789", -1, false, true, 0, -1, 0, "JXDEP"},  // 37 tZ72PregJXDEPAmbAsteric
    {tSubcompte, 8, -1, -1, nullptr, -1, false, false, 0, -1, 10008, nullptr},  // 38 tZ72PregJXSBC
    {tSubcompte, 8, -1, -1, nullptr, -1, false, false, 0, -1, 10143, nullptr},  // 39 tZ72PregJXSBC_347
    {tSubcompte, 8, -1, -1, nullptr, -1, false, false, 0, -1, 10000, nullptr},  // 40 tZ72PregJXSBCBancs
    {tSubcompte, 8, -1, -1, nullptr, -1, false, false, 0, -1, 10001, nullptr},  // 41 tZ72PregJXSBCProveidorsAMR
    {tSubcompte, 8, -1, -1, nullptr, -1, false, false, 0, -1, 10008, nullptr},  // 42 tZ72PregJXSBCambInexistents
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 0, "KDPRO"},  // 43 tZ72PregKDPRO
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 10040, nullptr},  // 44 tZ72PregKDPROSense0
    {tNumericPositiu, 5, -1, -1, nullptr, -1, true, false, 0, -1, 0, nullptr},  // 45 tZ72PregKDPROAmbMissatgeF2
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, "KDVEN"},  // 46 tZ72PregKDVEN
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, nullptr},  // 47 tZ72PregKDVENAmbMissatgeF2
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 0, "KDPCL"},  // 48 tZ72PregKDPCL
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 0, "KDCLI"},  // 49 tZ72PregKDCLI
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 0, "KDCLI"},  // 50 tZ72PregKDCLIambOrdresFabricacio
    {tNumericPositiu, 3, -1, -1, nullptr, -1, false, false, 0, -1, 0, "KDSEC"},  // 51 tZ72PregKDSEC
    {tNumericPositiu, 3, -1, -1, nullptr, -1, false, false, 0, -1, 0, nullptr},  // 52 tZ72PregKDSECAmbMissatgeF2
    {tCaracter, 13, -1, -1, nullptr, 1, false, false, 0, -1, 0, "KDART"},  // 53 tZ72PregKDART
    {tCaracter, 13, -1, -1, nullptr, 1, false, false, 0, -1, 10036, nullptr},  // 54 tZ72PregKDARTdeSeccio
    {tCaracter, 13, -1, -1, nullptr, 1, false, false, 0, -1, 10037, nullptr},  // 55 tZ72PregKDARTdeDepartament
    {tCaracter, 13, -1, -1, nullptr, 1, false, false, 0, -1, 10051, nullptr},  // 56 tZ72PregKDPartidesArticle
    {tCaracter, 16, -1, -1, nullptr, 1, false, false, 0, -1, 10042, nullptr},  // 57 tZ72PregKDNumFabArticle
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10071, nullptr},  // 58 tZ72PregKDMCB
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10056, nullptr},  // 59 tZ72PregKDARTDesc
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10023, nullptr},  // 60 tZ72PregKDPRODesc
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10024, nullptr},  // 61 tZ72PregKDVENDesc
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10025, nullptr},  // 62 tZ72PregKDPCLDesc
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10026, nullptr},  // 63 tZ72PregKDCLIDesc
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10027, nullptr},  // 64 tZ72PregKDSECDesc
    {tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, 10028, nullptr},  // 65 tZ72PregKDDepartament
    {tCaracter, 30, -1, -1, nullptr, 1, false, false, 0, 0, 0, "KDPRM"},  // 66 tZ72PregKDPromocio
    {tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, 10049, nullptr},  // 67 tZ72PregKDIdioma
    {tNumeric, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, nullptr},  // 68 tZ72PregKDRutaEnvio
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, nullptr},  // 69 tZ72PregKDGrupoClientes
    {tCaracter, 1, 1, -1, " 0123456789", 1, false, false, 0, -1, 0, nullptr},  // 70 tZ72PregKDFase
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, nullptr},  // 71 tZ72PregKDMagatzem
    {tCaracter, 4, -1, -1, " 0123456789", -1, false, false, 0, 1, 10031, nullptr},  // 72 tZ72PregKDRemesesCobraments
    {tCaracter, 4, -1, -1, " 0123456789", -1, false, false, 0, 1, 10032, nullptr},  // 73 tZ72PregKDRemesesPagaments
    {tCaracter, 12, -1, -1, nullptr, 1, true, false, 0, -1, 0, "KDCVC"},  // 74 tZ72PregKDTerminalsPluvest
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10331, nullptr},  // 75 tZ72PregKDNifClient
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10052, nullptr},  // 76 tZ72PregDQPeriode
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10130, nullptr},  // 77 tZ72PregDQPeriodeAuto
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10093, nullptr},  // 78 tZ72PregDQPeriodeTrimestralMensual
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10094, nullptr},  // 79 tZ72PregDQPeriodeTrimestralAnual
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10095, nullptr},  // 80 tZ72PregDQPeriodeMensualAnual
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10096, nullptr},  // 81 tZ72PregDQPeriodeTrimestral
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10097, nullptr},  // 82 tZ72PregDQPeriodeMensual
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10098, nullptr},  // 83 tZ72PregDQPeriodeAnual
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10099, nullptr},  // 84 tZ72PregDQPeriode1P2P3P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10100, nullptr},  // 85 tZ72PregDQEmpresa
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10077, nullptr},  // 86 tZ72PregDQEmpresa111
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10078, nullptr},  // 87 tZ72PregDQEmpresa115
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10079, nullptr},  // 88 tZ72PregDQEmpresa123
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10080, nullptr},  // 89 tZ72PregDQEmpresa130
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10081, nullptr},  // 90 tZ72PregDQEmpresa131
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10082, nullptr},  // 91 tZ72PregDQEmpresa202
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10083, nullptr},  // 92 tZ72PregDQEmpresa303
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10084, nullptr},  // 93 tZ72PregDQEmpresa180
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10085, nullptr},  // 94 tZ72PregDQEmpresa184
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10086, nullptr},  // 95 tZ72PregDQEmpresa190
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10087, nullptr},  // 96 tZ72PregDQEmpresa193
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10088, nullptr},  // 97 tZ72PregDQEmpresa200
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10089, nullptr},  // 98 tZ72PregDQEmpresa340
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10090, nullptr},  // 99 tZ72PregDQEmpresa347
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10091, nullptr},  // 100 tZ72PregDQEmpresa349
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10092, nullptr},  // 101 tZ72PregDQEmpresa390
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10166, nullptr},  // 102 tZ72PregDQEmpresa111P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10167, nullptr},  // 103 tZ72PregDQEmpresa115P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10168, nullptr},  // 104 tZ72PregDQEmpresa123P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10169, nullptr},  // 105 tZ72PregDQEmpresa130P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10170, nullptr},  // 106 tZ72PregDQEmpresa131P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10171, nullptr},  // 107 tZ72PregDQEmpresa202P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10172, nullptr},  // 108 tZ72PregDQEmpresa303P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10173, nullptr},  // 109 tZ72PregDQEmpresa180P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10174, nullptr},  // 110 tZ72PregDQEmpresa184P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10175, nullptr},  // 111 tZ72PregDQEmpresa190P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10176, nullptr},  // 112 tZ72PregDQEmpresa193P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10177, nullptr},  // 113 tZ72PregDQEmpresa200P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10178, nullptr},  // 114 tZ72PregDQEmpresa340P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10179, nullptr},  // 115 tZ72PregDQEmpresa347P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10180, nullptr},  // 116 tZ72PregDQEmpresa349P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10181, nullptr},  // 117 tZ72PregDQEmpresa390P
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10182, nullptr},  // 118 tZ72PregDQEmpresa111T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10183, nullptr},  // 119 tZ72PregDQEmpresa115T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10184, nullptr},  // 120 tZ72PregDQEmpresa123T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10185, nullptr},  // 121 tZ72PregDQEmpresa130T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10186, nullptr},  // 122 tZ72PregDQEmpresa131T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10187, nullptr},  // 123 tZ72PregDQEmpresa202T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10188, nullptr},  // 124 tZ72PregDQEmpresa303T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10189, nullptr},  // 125 tZ72PregDQEmpresa180T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10190, nullptr},  // 126 tZ72PregDQEmpresa184T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10191, nullptr},  // 127 tZ72PregDQEmpresa190T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10192, nullptr},  // 128 tZ72PregDQEmpresa193T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10193, nullptr},  // 129 tZ72PregDQEmpresa200T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10194, nullptr},  // 130 tZ72PregDQEmpresa340T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10195, nullptr},  // 131 tZ72PregDQEmpresa347T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10196, nullptr},  // 132 tZ72PregDQEmpresa349T
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10197, nullptr},  // 133 tZ72PregDQEmpresa390T
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10101, nullptr},  // 134 tZ72PregDQEmpresaDesc
    {tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, 10120, nullptr},  // 135 tZ72PregDQDeclaracio180Modalitat
    {tCaracter, 3, -1, -1, nullptr, 1, false, false, 0, -1, 10207, nullptr},  // 136 tZ72PregDQDeclaracio184RendesClauSubclau
    {tCaracter, 3, -1, -1, nullptr, 1, false, false, 0, -1, 10210, nullptr},  // 137 tZ72PregDQDeclaracio184MembresClauSubclau
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10214, nullptr},  // 138 tZ72PregDQDeclaracio184ClauSituacioImmoble
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10211, nullptr},  // 139 tZ72PregDQDeclaracio184MembresTipusParticipacio
    {tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, 10139, nullptr},  // 140 tZ72PregDQDeclaracio190Modalitat_A_B01
    {tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, 10121, nullptr},  // 141 tZ72PregDQDeclaracio190Modalitat_B02
    {tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, 10122, nullptr},  // 142 tZ72PregDQDeclaracio193TipusPercepcio
    {tNumericPositiu, 1, 1, 0, nullptr, -1, false, false, 0, -1, 10123, nullptr},  // 143 tZ72PregDQDeclaracio180Situacio
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10103, nullptr},  // 144 tZ72PregDQDeclaracio180NifPerceptors
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10126, nullptr},  // 145 tZ72PregDQDeclaracio184NifPerceptors
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10104, nullptr},  // 146 tZ72PregDQDeclaracio190NifPerceptors
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10127, nullptr},  // 147 tZ72PregDQDeclaracio190NifPerceptorsPerceptors
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10128, nullptr},  // 148 tZ72PregDQDeclaracio190NifPerceptorsTreballadors
    {tCaracter, 9, 9, -1, nullptr, 1, false, false, 0, -1, 10105, nullptr},  // 149 tZ72PregDQDeclaracio193NifPerceptors
    {tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, 10153, nullptr},  // 150 tZ72PregDQDeclaracio340IdentificacioNIF
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10154, nullptr},  // 151 tZ72PregDQDeclaracio340ClauOperacioFE
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10155, nullptr},  // 152 tZ72PregDQDeclaracio340ClauOperacioFR
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10156, nullptr},  // 153 tZ72PregDQDeclaracio340ClauOperacioBI
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10157, nullptr},  // 154 tZ72PregDQDeclaracio340ClauOperacioOI
    {tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, 10158, nullptr},  // 155 tZ72PregDQDeclaracio340ClauSituacioImmobleFE
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10159, nullptr},  // 156 tZ72PregDQDeclaracio340ClauDeclarantOI
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10164, nullptr},  // 157 tZ72PregDQDeclaracio347Clau
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10165, nullptr},  // 158 tZ72PregDQDeclaracio347Situacio
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10151, nullptr},  // 159 tZ72PregDQDeclaracio349Clau
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10152, nullptr},  // 160 tZ72PregDQDeclaracio349Periodes
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10150, nullptr},  // 161 tZ72PregPaisUE
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10012, nullptr},  // 162 tZ72PregDQPaisISO
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10012, nullptr},  // 163 tZ72PregDQPaisISO_o_Blanc
    {tNumericPositiu, 3, 3, 0, nullptr, -1, false, false, 0, -1, 10102, nullptr},  // 164 tZ72PregDQModelAmbPercepcions
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10129, nullptr},  // 165 tZ72PregDQEmpresaAmbPercepcions
    {tNumericPositiu, 4, -1, -1, nullptr, -1, false, false, 0, -1, 10134, nullptr},  // 166 tZ72PregDQEmpresaAmbModuls
    {tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 0, -1, 10073, nullptr},  // 167 tZ72PregProvincies
    {tNumericPositiu, 2, 2, 0, nullptr, -1, false, false, 0, -1, 10215, nullptr},  // 168 tZ72PregProvinciesAmbNoResident
    {tCaracter, 5, 5, 0, nullptr, 1, false, false, 0, -1, 10020, nullptr},  // 169 tZ72PregAdmHisenda
    {tCaracter, 4, 4, 0, nullptr, 1, false, false, 0, -1, 10141, nullptr},  // 170 tZ72PregBancs
    {tCaracter, 5, 5, 0, nullptr, 1, false, false, 0, -1, 10244, nullptr},  // 171 tZ72PregMunicipis
    {tCaracter, 8, -1, -1, nullptr, 1, false, false, 0, -1, 10060, nullptr},  // 172 tZ72PregLQProgramadors
    {tCaracter, 8, -1, -1, nullptr, 1, false, false, 0, -1, 10061, nullptr},  // 173 tZ72PregLQOperadors
    {tCaracter, 4, -1, -1, nullptr, 1, false, false, 0, -1, 10057, nullptr},  // 174 tZ72PregLQProgrames
    {tCaracter, 4, -1, -1, nullptr, 1, false, false, 0, -1, 10070, nullptr},  // 175 tZ72PregLQProgramesTemps
    {tCaracter, 3, -1, -1, nullptr, 1, false, false, 0, -1, 10068, nullptr},  // 176 tZ72PregLQServeis
    {tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, 10058, nullptr},  // 177 tZ72PregLQOperacions
    {tCaracter, 6, -1, -1, nullptr, 1, false, false, 0, -1, 10062, nullptr},  // 178 tZ72PregLQTasques
    {tCaracter, 6, -1, -1, nullptr, 1, false, false, 0, -1, 10066, nullptr},  // 179 tZ72PregLQTasquesProgramadors
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10063, nullptr},  // 180 tZ72PregLQTipusSeguiment
    {tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, 10064, nullptr},  // 181 tZ72PregLQIncidencies
    {tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, 10065, nullptr},  // 182 tZ72PregLQMillores
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 10059, nullptr},  // 183 tZ72PregLQClientsQueSonDistribuidors
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 10067, nullptr},  // 184 tZ72PregLQVenedorsQueSonDistribuidors
    {tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, 10049, nullptr},  // 185 tZ72PregYFIdioma
    {tCaracter, 1, -1, -1, nullptr, 1, false, false, 0, -1, 10278, nullptr},  // 186 tZ72PregYFStatus
    {tNumericPositiu, 1, -1, -1, nullptr, -1, false, false, 0, -1, 10294, nullptr},  // 187 tZ72PregYFDepartaments
    {tCaracter, 30, -1, -1, nullptr, 1, false, false, 0, -1, 10218, nullptr},  // 188 tZ72PregYFPais_o_Blanc
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10233, nullptr},  // 189 tZ72PregYFTarifes
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 0, nullptr},  // 190 tZ72PregYFTARAmbMissatgeF2
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, "YFVEN"},  // 191 tZ72PregYFComissionistes
    {tNumericPositiu, 2, -1, -1, nullptr, -1, false, false, 0, -1, 0, nullptr},  // 192 tZ72PregYFCOMAmbMissatgeF2
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10223, nullptr},  // 193 tZ72PregYFComissionistesDesc
    {tCaracter, 20, -1, -1, nullptr, 1, false, false, 0, -1, 0, nullptr},  // 194 tZ72PregYFNacionalitat
    {tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, 10220, nullptr},  // 195 tZ72PregYFResidencies
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 0, "YFCLI"},  // 196 tZ72PregYFCLI
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10221, nullptr},  // 197 tZ72PregYFCLIDesc
    {tNumeric, 3, -1, -1, nullptr, -1, true, false, 0, -1, 0, "YFAGE"},  // 198 tZ72PregYFAGE
    {tNumeric, 3, -1, -1, nullptr, -1, true, false, 0, -1, 0, nullptr},  // 199 tZ72PregYFAGEAmbMissatgeF2
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10222, nullptr},  // 200 tZ72PregYFAGEDesc
    {tNumeric, 3, -1, -1, nullptr, -1, true, false, 0, -1, 0, "YFAGE"},  // 201 tZ72PregYFAGEAmb0
    {tNumeric, 5, -1, -1, nullptr, -1, true, false, 0, -1, 10234, nullptr},  // 202 tZ72PregYFAGECLI
    {tCaracter, 5, -1, -1, nullptr, 1, false, false, 0, -1, 10224, nullptr},  // 203 tZ72PregYFCategories
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10225, nullptr},  // 204 tZ72PregYFTipusHabitacions
    {tNumeric, 1, -1, -1, nullptr, -1, true, false, 0, -1, 10226, nullptr},  // 205 tZ72PregYFDepartamentPaquet
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10227, nullptr},  // 206 tZ72PregYFServeisAlimentaris
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10229, nullptr},  // 207 tZ72PregYFServeisExtraordinaris
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10230, nullptr},  // 208 tZ72PregYFCalendaris
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10228, nullptr},  // 209 tZ72PregYFPaquetsEstada
    {tCaracter, 4, -1, -1, nullptr, 1, false, false, 0, -1, 10235, nullptr},  // 210 tZ72PregYFHabitacionsOcupades
    {tNumeric, 6, -1, -1, nullptr, 1, true, false, 0, -1, 10280, nullptr},  // 211 tZ72PregYFRES
    {tCaracter, 2, -1, -1, nullptr, 1, false, false, 0, -1, 10281, nullptr},  // 212 tZ72PregYFMCB
    {tCaracter, 4, -1, -1, " 0123456789", -1, false, false, 0, 1, 10031, nullptr},  // 213 tZ72PregYFRemesesCobraments
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10251, nullptr},  // 214 tz72PregWBMutua
    {tCaracter, 2, 2, -1, nullptr, -1, false, false, 0, -1, 10255, nullptr},  // 215 tz72PregWBActivitatEconomica
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 0, "WBCON"},  // 216 tZ72PregWBConveni
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 0, "WBEMP"},  // 217 tZ72PregWBEmpresa
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10291, nullptr},  // 218 tZ72PregWBEmpresaDesc
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 0, "WBEMP"},  // 219 tZ72PregWBEmpresaSeleccioLlista
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 0, "WBEMP"},  // 220 tZ72PregWBEmpresaSeleccioGravacio
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10257, nullptr},  // 221 tZ72PregWBEmpresaEnAlta
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10307, nullptr},  // 222 tZ72PregWBEmpresaEnAltaSistemaRED
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10308, nullptr},  // 223 tZ72PregWBEmpresaEnAltaSistemaREDAgraria
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10326, nullptr},  // 224 tZ72PregWBEmpresaEnAltaSistemaREDNOAgraria
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10307, nullptr},  // 225 tZ72PregWBEmpresaEnAltaSistREDSelGravacio
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10317, nullptr},  // 226 tZ72PregWBEmpresaDunRegim
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10318, nullptr},  // 227 tZ72PregWBEmpresaSiltraEstatBases
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10319, nullptr},  // 228 tZ72PregWBEmpresaSiltraEstatEsborrany
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10320, nullptr},  // 229 tZ72PregWBEmpresaSiltraEstatLiquidacio
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10321, nullptr},  // 230 tZ72PregWBEmpresaSiltraPerCalculs
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10322, nullptr},  // 231 tZ72PregWBEmpresaSiltraAmbCCCBanc
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10295, nullptr},  // 232 tZ72PregWBEmpresaAgraria
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10296, nullptr},  // 233 tZ72PregWBEmpresaNOAgraria
    {tNumericPositiu, 3, 3, -1, nullptr, -1, false, false, 0, -1, 10304, nullptr},  // 234 tZ72PregWBEmpresaConstruccio
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 0, "WBTRA"},  // 235 tZ72PregWBTreballador
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10293, nullptr},  // 236 tZ72PregWBTreballadorDesc
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 10301, nullptr},  // 237 tZ72PregWBTreballadordEmpresa
    {tCaracter, 30, 30, -1, nullptr, 0, false, false, 0, 0, 10302, nullptr},  // 238 tZ72PregWBTreballadordEmpresaDesc
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 10297, nullptr},  // 239 tZ72PregWBTreballadorAgrari
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 10298, nullptr},  // 240 tZ72PregWBTreballadorNOAgrari
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 10306, nullptr},  // 241 tZ72PregWBTreballadorEspecialIT
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 10327, nullptr},  // 242 tZ72PregWBTreballadorEspecialJubilacio
    {tNumericPositiu, 5, 5, -1, nullptr, -1, true, false, 0, -1, 10316, nullptr},  // 243 tZ72PregWBTreballadorSiltraNoConsolidat
    {tNumericPositiu, 5, 5, -1, nullptr, -1, false, false, 0, -1, 0, "WBPER"},  // 244 tZ72PregWBPerceptor
    {tCaracter, 9, 9, -1, nullptr, 0, false, false, 0, -1, 10329, nullptr},  // 245 tZ72PregWBNIFTreballadorPerceptor
    {tCaracter, 3, 3, -1, nullptr, 1, false, false, 0, -1, 10252, nullptr},  // 246 tZ72PregWBNivellRetributiuDeConveni
    {tCaracter, 2, 2, -1, "0123456789AE", 1, false, false, 0, -1, 10256, nullptr},  // 247 tZ72PregWBNPeriode
    {tCaracter, 2, 2, -1, "0123456789", 1, false, false, 0, -1, 10299, nullptr},  // 248 tZ72PregWBNPeriode_Mesos
    {tCaracter, 2, 2, -1, "0123456789A", 1, false, false, 0, -1, 10292, nullptr},  // 249 tZ72PregWBNPeriode_1_12_A_AA
    {tCaracter, 2, 2, -1, "0123456789E", 1, false, false, 0, -1, 10300, nullptr},  // 250 tZ72PregWBNPeriode_1_12_E1_E6
    {tCaracter, 4, 4, -1, "0123456789FIPT", 1, false, false, 0, -1, 10333, nullptr},  // 251 tZ72PregWBContractesTreball
}};

// Picks out the two types whose lookup depends on the running program, for the first test in the
// long overload of RetornaMSG_BUSCAAssociat. Both rows, 38 and 42, carry lookup code 10008 and no
// table name, so the table alone would give the same answer in every program. A further type that
// needs the JXSBC table inside JX has to be added here, because changing its row would alter its
// lookup in the other programs too.
bool esSubcompteAmbNota(tZ72PregTipus tipus)
{
    // Being of kind tSubcompte is not enough to match. Rows 39, 40 and 41 are of that kind as
    // well, but they have lookups of their own (10143, 10000 and 10001) and keep them even when
    // the program is JX. Replacing this comparison with a test on the row's kind would send those
    // three to the full JXSBC table and lose their separate lookups.
    return tipus == tZ72PregJXSBC || tipus == tZ72PregJXSBCambInexistents;
}

}  // namespace

// Finds the row by direct indexing, with no search, so the cost is the same for each type. The
// result refers to an element of a constant array with static lifetime: callers may keep the
// reference, must not try to modify it, and have nothing to free. Since position is the only link
// between type and row, a row inserted in the middle shifts all the later ones. An excess row
// fails to compile, but a missing one does not: the array is then filled up at the end with
// default values. The number and name after each row are only labels and are not checked.
const tZ72PregConfiguracio& ConfiguracioPregTipus(tZ72PregTipus tipus)
{
    // Working on a signed int lets the next line test both ends of the range. An enum variable can
    // hold a number that matches no row, for instance after a cast from a stored integer, and a
    // negative one has to be caught before the conversion to size_t, where -1 would become a huge
    // index.
    const int n = int(tipus);
    // The bounds test is needed because operator[] on std::array does not check its index, and
    // reading outside the table is undefined behaviour. Values from 0 to NumPregTipus - 1 select
    // their own row: tZ72PregEmpresa is 3, so it gets four characters, digits only, and lookup
    // 10002. Other values, such as -1 or NumPregTipus itself, fall back to the tZ72PregJXSBC row:
    // kind tSubcompte, length 8, lookup 10008. The caller gets no sign that this happened, so a
    // prompt that unexpectedly behaves like a sub-account field points to a bad type value.
    return gConfiguracions[size_t(n >= 0 && n < NumPregTipus ? n : int(tZ72PregJXSBC))];
}

// Decides in a fixed order: the JX exception for the two sub-account types, then the table name in
// the row, then the row's fixed code. The exception has to come first, since those rows hold 10008
// and would otherwise return it inside JX as well. The program name is compared exactly, so "jx"
// or an empty string does not trigger it. When a table name must be resolved and parQuinaTaulaEs
// is empty, the result is -1; the test matters because calling an empty std::function throws
// std::bad_function_call. The function is called at most once, before returning, and is not
// stored.
int RetornaMSG_BUSCAAssociat(tZ72PregTipus tipus, const QString& parPrograma2,
                             const std::function<int(const QString&)>& parQuinaTaulaEs)
{
    // The sub-account lookup is the accounting module's own table when running inside it.
    if (esSubcompteAmbNota(tipus) && parPrograma2 == QLatin1String("JX"))
        return parQuinaTaulaEs ? parQuinaTaulaEs(QStringLiteral("JXSBC")) : -1;
    // From here on the program no longer matters and the row decides. The two sub-account types
    // also arrive here when the program is not JX, and then end up with 10008. The row is bound by
    // reference, so nothing is copied, and an out-of-range type has already been replaced by the
    // fallback row, which means the fields below can be read without another check.
    const tZ72PregConfiguracio& c = ConfiguracioPregTipus(tipus);
    // A table name takes priority over the code. The rows that have one hold 0 as their code, so
    // skipping this test would return 0 for them instead of a table number. tZ72PregJXDEP, for
    // example, has "JXDEP" and 0: the name is converted to a QString and passed to
    // parQuinaTaulaEs, and whatever number that gives is returned unchanged. A null pointer means
    // the row has no table. The names are plain ASCII, so the Latin-1 conversion keeps them
    // exactly as written.
    if (c.TaulaBusca)
        return parQuinaTaulaEs ? parQuinaTaulaEs(QString::fromLatin1(c.TaulaBusca)) : -1;
    // Reached by rows without a table name, and needs neither the program nor the function, so it
    // also works with an empty parQuinaTaulaEs. tZ72PregBIC gives 10021. Rows with neither a code
    // nor a table, such as tZ72PregMes, give 0, which is a different result from the -1 used when
    // a table name could not be resolved; callers should keep the two apart. The number does not
    // identify the type either, because rows can share it: tZ72PregKDIdioma and tZ72PregYFIdioma
    // both give 10049.
    return c.CodiBusca;
}

// Convenience form for callers that have only the type: it collects the program name and the table
// resolver from the global object and leaves the decision to the three-argument overload, so the
// rules stay in one place. Its answer therefore depends on global state as well as on the type.
// tZ72PregJXSBC gives 10008 in most programs but the number of table JXSBC when Programa2 is "JX",
// so a result should not be kept across a change of program.
int RetornaMSG_BUSCAAssociat(tZ72PregTipus tipus)
{
    // The existence test comes before the call to GLOB(), so that the global object is not
    // requested when there is none. In that case an empty program name and an empty function are
    // passed on. Types with a fixed code still get it, the two sub-account types get 10008 because
    // an empty name is not "JX", and types that name a table, such as tZ72PregKDCLI, get -1. The
    // three arguments select the other overload, so this is not a recursive call.
    if (!ExisteixGLOB())
        return RetornaMSG_BUSCAAssociat(tipus, QString(), {});
    // Taken by reference so that the program name and the thread context below are both read from
    // the one shared object and not from a copy. It is fetched only after the check above has
    // passed, and that order must be kept if more global values are needed here.
    tZ72GLOB& g = GLOB();
    // Borrows the raw pointer; ThreadPrincipal keeps ownership, so it must not be deleted here and
    // has to stay alive until this function returns. It can be null even though the global object
    // exists, and the lambda below deals with that case. The context is read from ThreadPrincipal
    // whichever thread makes the call, so a caller on another thread does not get table numbers
    // from a context of its own.
    tZ72DadesDeThread* context = g.ThreadPrincipal.get();
    // The lambda captures only the pointer, by value, and is wrapped in a temporary std::function
    // that lives until the end of this statement. That is long enough, because the other overload
    // calls it before returning and does not keep it. Programa2() is evaluated on each call, even
    // for types whose answer does not depend on it, whereas the table lookup runs only if the type
    // turns out to need a table name.
    return RetornaMSG_BUSCAAssociat(tipus, g.Programa2(), [context](const QString& taula) {
        // The null check has to sit inside the lambda: a std::function built from a lambda is
        // never empty, so the test on parQuinaTaulaEs in the other overload passes even when there
        // is no context. Returning -1 here gives the same result as having no function at all, so
        // callers see one value for both situations. With a context, tZ72PregWBConveni leads to
        // QuinaTaulaEs("WBCON") and its number is returned as it comes. Types with a fixed code
        // never get this far, so a missing context does not affect them.
        return context ? context->QuinaTaulaEs(taula) : -1;
    });
}
