#pragma once
// Constants and small helpers the customer window's source files share.
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "KD.Tercers.Pagines.h"
#include "KD.Tercers.Saldos.h"
#include "Z72.Controls.Format.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QString>
#include <QToolButton>

namespace KDCLMFIntern {


// The customers' report list, opened by F4 with no customer shown.
inline constexpr int kOperacioLlistaClients = 21034;

inline constexpr int kAjudaClients = 1300;
// Columns of the movements grid: hidden values first, then the visible ones.
enum ColMoviment {
    cmCanal, cmSerie, cmNumDoc, cmNumAlb, cmLinia, cmDto, cmDtoGen, cmQuantitat, cmPreu, cmTipusIva, cmStStock,
    cmData, cmLletra, cmDocument, cmCodi, cmDescripcio, cmMagatzem, cmQuantitatV, cmPreuNet, cmImport, cmNombre
};
inline const char* const kCampsMoviments[] = {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_NUM_ALB", "L_LINEA", "L_DTO", "L_DTO_GEN",
                                       "L_CANTIDAD", "L_P_UNIT", "", "L_ST_STOCK", "L_FECH_DOC", "", "", "L_CODIGO",
                                       "L_DESCRIP", "ALMACEN", "L_CANTIDAD", "", ""};
// The texts of the balances page.
inline constexpr kdtercers::tKDTextsSaldos kTextsSaldos{.Mes = 32095, .Deure = 32096, .Haver = 32097, .Saldo = 32098,
                                                      .Total = 32100, .Obertura = 32099, .Subcompte = 32102};
inline const kdtercers::tKDColumnesLinies kColumnesMoviments{
    cmCanal, cmSerie, cmNumDoc,   cmNumAlb, cmLinia,     cmDto,   cmDtoGen, cmQuantitat, cmPreu,  cmData,
    cmLletra, cmDocument, cmCodi, cmDescripcio, cmMagatzem, cmQuantitatV, cmPreuNet, cmImport, cmNombre, kCampsMoviments};

inline tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// An amount as the program shows it: the decimals given, thousands separated.
inline QString FormataNumero(Money m, int decimals)
{
    QString r;
    FormataTextSegonsTipus(tMoneda, MonedaAText(ArrodoneixMoneda(decimals, m)), 0, r, true, true, decimals);
    return r.trimmed();
}

}  // namespace KDCLMFIntern
