// Line buttons C, D and E of the document window: the rates of the document, the treatment of
// delivery notes and the comment editor.
#include "KD.Operacions.VECL3.h"
#include "KD.Operacions.VEGAF.h"
#include "KD.Operacions.Vendes.Eines.h"
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>

// Rates travel in one option set: the dialog gets them in `o` and its answers are read back from
// the same keys. Closing it with anything but mrOk returns before IvasDocument is touched.
void TKDVECL::ObreCanviTipus()
{
    const bool venda = EstatCompraVenda == eVenda;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Estat"), fEstat == etBuit ? 0 : 1);
    o.fPosaValorOpcio(QStringLiteral("EstatCompraVenda"), venda ? 1 : 0);
    const QString ret = venda ? QStringLiteral("C_RET_IRPF") : QStringLiteral("P_RET_IRPF");
    o.fPosaValorOpcio(ret, fParticipant.fBuscaValorOpcio(ret));
    // The order of these keys is the index order of IvasDocument: tpIva1 is element 0, tpRE1
    // element 3, tpIRPF element 6. Both loops rely on it, so moving a key would put one rate in
    // another's place.
    const char* claus[] = {"tpIva1", "tpIva2", "tpIva3", "tpRE1", "tpRE2", "tpRE3", "tpIRPF"};
    for (int i = 0; i < 7; ++i)
        o.fPosaValorOpcio(QString::fromLatin1(claus[i]), QVariant::fromValue(IvasDocument[size_t(i)]));
    o.fPosaValorOpcio(QStringLiteral("Color"), qint64(ColorSegonsEsCompraOVenda()));
    o.fPosaValorOpcio(QStringLiteral("Serie"), CSerie->text().trimmed());
    o.fPosaValorOpcio(QStringLiteral("Factura"), Numero->text());
    if (MostraFinestraModalAmbOpcions<TKDVECL3>(0, o) != mrOk)
        return;
    for (int i = 0; i < 7; ++i) {
        const QVariant v = o.fBuscaValorOpcio(QString::fromLatin1(claus[i]));
        // A key that comes back without a valid value leaves its rate as it was.
        if (v.isValid())
            IvasDocument[size_t(i)] = VariantAMoneda(v);
    }
    // The document is worked out again with its new rates; an empty window keeps them for the next.
    if (fEstat != etBuit) {
        SincronitzaMotorLinies();
        PeuCalculaTotalsDeReixa();
        HaDeGravar = true;
    }
}

// Lets the user edit, as one text, the block of comment rows around parFila. BlocComentari finds
// the block from the codes and descriptions, and PlaComentari turns the edited text into row
// insertions, deletions and new descriptions.
void TKDVECL::ObreEditorComentari(int parFila)
{
    const int colCodi = ColumnaSlot(kdcCodi), colDesc = ColumnaSlot(kdcDescripcio);
    if (colCodi < 0 || colDesc < 0 || parFila < 0 || parFila >= Reixa->RowCount())
        return;
    QStringList codis, descripcions;
    for (int f = 0; f < Reixa->RowCount(); ++f) {
        codis << Reixa->Cells(colCodi, f);
        descripcions << Reixa->Cells(colDesc, f);
    }
    QString actiu = descripcions.value(parFila);
    int cursor = 0, seleccio = 0;
    // While the description cell is being edited, its text is still in the in-place editor, so the
    // text, cursor and selection come from there instead of the grid.
    if (Reixa->MostrantInplaceEdit() && Reixa->Row() == parFila && Reixa->Col() == colDesc) {
        actiu = Reixa->ValorInplaceEdit();
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            cursor = e->cursorPosition();
            seleccio = int(e->selectedText().size());
        }
    }
    // The editor is hidden after the cursor has been read: once closed, it would no longer be the
    // focus widget.
    Reixa->AmagaEditor(true);
    const kdvecl::tKDBlocComentari bloc = kdvecl::BlocComentari(codis, descripcions, parFila, actiu, cursor);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Llarga"), OpcionsEspecials12 == topc12_DescripcioLlarga);
    o.fPosaValorOpcio(QStringLiteral("Caption"), windowTitle());
    auto* d = CreaFinestra<tKDVECLEdicioComentaris>(0, o);
    d->Texte->setPlainText(bloc.Linies.join(QLatin1Char('\n')));
    d->PosCursor = bloc.PosCursor;
    d->Seleccio = seleccio;
    d->LiniaMemo = bloc.LiniaMemo;
    const int resultat = d->exec();
    const QString text = d->Texte->toPlainText();
    d->deleteLater();
    if (resultat == mrOk) {
        const kdvecl::tKDPlaComentari p = kdvecl::PlaComentari(bloc, text, Reixa->RowCount());
        Reixa->BeginUpdate();
        // New rows go in one below the other: with PosicioInsercio 5 and Inserir 2, at 5 and then
        // 6. The grid's handler is called by hand for each.
        for (int i = 0; i < p.Inserir; ++i) {
            Reixa->InsertaFila(p.PosicioInsercio + i);
            if (Reixa->OnUsuariInsertaFila)
                Reixa->OnUsuariInsertaFila(Reixa, p.PosicioInsercio + i);
        }
        if (p.Esborrar > 0)
            Reixa->EsborraFiles(bloc.Baix - p.Esborrar + 1, bloc.Baix);
        // Only rows without an article code take the text.
        for (int i = 0; i < p.Descripcions.size(); ++i)
            if (Reixa->Cells(colCodi, bloc.Dalt + i).trimmed().isEmpty())
                Reixa->SetCells(colDesc, bloc.Dalt + i, p.Descripcions.at(i));
        // FilaActual counts from zero, so one more than it is the row count that makes it the last
        // row.
        if (p.AfegeixFilaFinal)
            Reixa->SetRowCount(p.FilaActual + 1);
        Reixa->EndUpdate();
        if (!Reixa->Posiciona(colCodi, p.FilaActual)) {
            Reixa->SetRow(p.FilaActual);
            Reixa->SetCol(colCodi);
        }
        Reixa->UsuariHaModificat = true;
        HaDeGravar = true;
    }
    QApplication::processEvents();
}

void TKDVECL::ObreTractamentAlbarans()
{
    // Reached from the party of the header, before a document is shown: nothing on screen to read again.
    MostraTractamentAlbarans(windowTitle());
}
