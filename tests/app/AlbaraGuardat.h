#pragma once
// A stored delivery note for the journeys of the sales window: delivery note 30 of series "A" for
// customer 25 (BAR CENTRAL), two lines of article VINO, and its finding from the window's header
// as a user types it.
#include "FinestraDocument.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace journey {

inline bool ExecutaEmpresa(const QString& parSql, const QVariantMap& parParametres = {})
{
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (!c.ExecSQL(parSql, parParametres)) {
        ADD_FAILURE() << parSql.toStdString() << ": " << c.LastError().toString().toStdString();
        return false;
    }
    c.Commit();
    return true;
}

// The article, the customer (with parComentari as its notes) and the delivery note's two lines.
inline void InsereixAlbaraGuardat(const QString& parComentari = QString())
{
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1) "
                                  "VALUES ('VINO','VINO TINTO','01A',1,5)"));
    ExecutaEmpresa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_COMENTAR) "
                                  "VALUES (25,'BAR CENTRAL',0,0,:n)"),
                   {{QStringLiteral("n"), parComentari}});
    for (int l = 1; l <= 2; ++l)
        ExecutaEmpresa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,"
                                      "L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,"
                                      "L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,"
                                      "L_USUARIO) VALUES ('C2','A',30,:l,30,25,0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',"
                                      "' ','','',1,0,5,:q,0,0,0,'SUPER')"),
                       {{QStringLiteral("l"), l}, {QStringLiteral("d"), GLOB().DataUsuari().date()},
                        {QStringLiteral("q"), l * 2}});
    ExecutaEmpresa(QStringLiteral("UPDATE KDINI SET I_N_ALBAR=30"));
}

// On the delivery notes' tab: customer, a blank series and the number typed as a user types them;
// Enter on the number finds it.
inline void BuscaAlbaraGuardat(TKDVECL& f)
{
    BuscaDocument(f, eAlbara, QStringLiteral("25"), QString(), QStringLiteral("30"));
}

}  // namespace journey
