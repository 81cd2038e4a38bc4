// The delete button of the document window: the range deletion on an empty window, the shown
// document at a header field or the footer, the selected rows in the grid.
#include "KD.Operacions.VECL9.h"
#include "KD.Operacions.Vendes.h"

#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <set>

void TKDVECL::BotoSUPClick()
{
    if (fEstat == etBuit) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("EstatCompraVenda"), int(EstatCompraVenda));
        o.fPosaValorOpcio(QStringLiteral("TipusDocument"), int(TipusDocument));
        MostraFinestraModalAmbOpcions<TKDVECL9>(0, o);
        return;
    }
    if (EsPosicioReixa()) {
        // Only the rows the user selected; the database follows when the document is saved.
        if (Reixa->NumFilesSeleccionades() == 0)
            return;
        TZ72MantGridF::BotoSUPClick();
        ActualitzaStock();
        PeuCalculaTotalsDeReixa();
        HaDeGravar = true;
        return;
    }
    EsborraDocumentMostrat();
}

void TKDVECL::EsborraDocumentMostrat()
{
    tZ72DadesDeThread* ctx = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!ctx || !ctx->ConnexioEmpresa().Connected() || fEstat == etAlta)
        return;
    if (!IniciaModificacioDocument())
        return;
    QApplication::beep();
    const bool venda = EstatCompraVenda == eVenda;
    const bool factura = TipusDocument == eFactura;
    const QString serie = SerieActual();
    auto allibera = [&] {
        if (venda)
            DesbloquejaClient();
        else
            DesbloquejaProveidor();
    };
    // Only the last invoice of a series: another deleted below it would leave a gap.
    auto noEsUltima = [&] {
        if (!factura || DonaUltimNumeroSerie(serie) == NumeroActual())
            return false;
        allibera();
        Avisa(39209);
        PosaPosicio(VECLPosicio);
        return true;
    };
    if (noEsUltima())
        return;
    if (!Confirma(39652)) {
        allibera();
        return;
    }
    if (noEsUltima())
        return;
    int numero = NumeroActual();
    if (CanalActual() == u"C1" && !NumeroInternComandaVenda.trimmed().isEmpty())
        numero = NumeroInternComandaVenda.trimmed().toInt();
    else if (CanalActual() == u"P2" && !NumeroInternAlbaraCompra.trimmed().isEmpty())
        numero = NumeroInternAlbaraCompra.trimmed().toInt();
    // An invoice made from delivery notes may give their lines back to them.
    bool retorna = false;
    if (factura && ColumnaSlot(kdcNumAlbara) >= 0) {
        std::set<int> albarans;
        for (int f = 0; f < Reixa->RowCount(); ++f) {
            const int alb = Reixa->Cells(ColumnaSlot(kdcNumAlbara), f).trimmed().toInt();
            if (alb != 0)
                albarans.insert(alb);
        }
        if (!albarans.empty())
            retorna = !Confirma(39210);
    }
    kdvecl::tKDEsborraDocuments e(*ctx);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const kdvecl::tKDResultatEsborrat r = retorna ? e.EsborraFacturaRetornantLinies(CanalActual(), serie, numero)
                                                  : e.Executa(CanalActual(), serie, numero, numero);
    QApplication::restoreOverrideCursor();
    if (!r.Complet()) {
        allibera();
        AvisaError(TKDVECL9::TextAturada(r));
        PosaPosicio(VECLPosicio);
        return;
    }
    allibera();
    AlliberaStockPendent();
    PosaTotEnBlanc();
    TornaAlCodi();
}
