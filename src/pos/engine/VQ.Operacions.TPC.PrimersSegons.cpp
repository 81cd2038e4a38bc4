// The point-of-sale document engine: first and second courses, and the waiters' zones.
#include "VQ.Operacions.TPC.h"

#include "VQ.Operacions.TPC.Intern.h"

using namespace VQTPCIntern;

// --- First and second courses, waiter zones --------------------------------------------------

int tVQTPC_Dades::LiniaSeparacioPrimersSegons() const
{
    // The separator between courses is the first row with neither code nor description; -1 means
    // there is none, or no grid.
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r)
        if (C(kColTPVCodi, r).isEmpty() && C(kColTPVDescripcio, r).isEmpty())
            return r;
    return -1;
}

bool tVQTPC_Dades::EsAnnex(int parRow) const
{
    // The blank separator is never an annex, so a dish's group cannot run across it.
    if (C(kColTPVCodi, parRow).isEmpty() && C(kColTPVDescripcio, parRow).isEmpty())
        return false;
    return EsLiniaObservacio(parRow) || EsLiniaSuplement(parRow) || EsLiniaComponentBarrejaoCombinat(parRow);
}

void tVQTPC_Dades::EsborraFila(int parRow)
{
    Reixa->EsborraFiles(parRow, parRow);
}

// Jumps between the two course blocks, creating the separator when there is none yet.
void tVQTPC_Dades::CanviarPosicioCursorPrimersSegons()
{
    if (EstatVolnikQuelm() != eQuelm || !Reixa)
        return;
    const int files = Reixa->GetRowCount();
    const bool teclat = fModus == moNormalExecucio;
    int s = -1;
    bool filaEntrada = false;
    for (int r = 0; r < files; ++r) {
        if (C(kColTPVCodi, r).isEmpty() && C(kColTPVDescripcio, r).isEmpty()) {
            // In normal execution a blank last row is where the next article is entered, so it
            // does not count as the separator.
            if (teclat && r == files - 1) {
                filaEntrada = true;
                break;
            }
            s = r;
            break;
        }
    }
    // With an entry row present, that row becomes the separator and the added one the new entry
    // row. Otherwise, in normal execution, two rows are added: with 4 rows, row 4 separates and
    // row 5 takes input.
    if (s < 0) {
        Reixa->SetRowCount(files + 1);
        Reixa->SetRow(files);
        if (teclat && !filaEntrada) {
            Reixa->SetRowCount(files + 2);
            Reixa->SetRow(files + 1);
        }
        PosaTitolPrimersSegons(Reixa->GetRow());
        Reixa->Repaint();
        return;
    }
    // From the first block the target is the last row; from the separator or below, it is the row
    // just above the separator. The loop then climbs from annexes to their dish.
    int objectiu = Reixa->GetRow() < s ? Reixa->GetRowCount() - 1 : (s == 0 ? s : s - 1);
    while (objectiu > 0 && objectiu != s
           && (EsLiniaObservacio(objectiu) || EsLiniaSuplement(objectiu) || EsLiniaComponentBarrejaoCombinat(objectiu)))
        --objectiu;
    Reixa->SetRow(objectiu);
}

// Moves one unit of the dish under the cursor, with its annexes, to the other block: first it is
// added there, then taken from here.
void tVQTPC_Dades::CanviarPlatPrimersSegons()
{
    if (!Reixa)
        return;
    const int cursor = Reixa->GetRow();
    int s = LiniaSeparacioPrimersSegons();
    // Remembered because a separator created just now has an empty block after it, with nothing to
    // match.
    const bool ambSeparador = s >= 0;
    if (!ambSeparador) {
        s = Reixa->GetRowCount();
        Reixa->SetRowCount(s + 1);
    }
    if (cursor == s || cursor < 0 || cursor >= Reixa->GetRowCount())
        return;
    const bool cap2 = cursor < s;  // from the first block to the second
    // The dish comes first, followed by its notes, supplements and components, up to the next dish
    // or the separator.
    QList<int> files{cursor};
    for (int r = cursor + 1; r < Reixa->GetRowCount() && r != s && EsAnnex(r); ++r)
        files.append(r);
    auto iguals = [this](int a, int b) {
        return C(kColTPVCodi, a) == C(kColTPVCodi, b) && C(kColTPVDescripcio, a) == C(kColTPVDescripcio, b)
               && C(kColTPVPreu, a) == C(kColTPVPreu, b);
    };
    // Looks for the same dish with the same annexes in the same order, so the unit can join that
    // line instead of making a new one.
    int coincident = -1;
    if (ambSeparador) {
        const int des = cap2 ? s + 1 : 0, fins = cap2 ? Reixa->GetRowCount() - 1 : s - 1;
        for (int c = des; c <= fins && coincident < 0; ++c) {
            if (EsAnnex(c) || !iguals(c, cursor))
                continue;
            bool ok = true;
            int k = 1;
            for (; k < files.size(); ++k)
                if (c + k > fins || !EsAnnex(c + k) || !iguals(c + k, files.at(k))) {
                    ok = false;
                    break;
                }
            // A candidate with further annexes is a different dish: one with sauce does not match
            // one with sauce and a note.
            if (ok && c + k <= fins && EsAnnex(c + k))
                ok = false;
            if (ok)
                coincident = c;
        }
    }
    const Money Q = M(kColTPVQuantitat, cursor);
    const bool mesDeU = Q > Money::fromInteger(1);
    // Cells are copied before any insertion, because rows inserted above shift the source indexes.
    QList<QStringList> copies;
    QList<Money> passos;
    for (int i = 0; i < files.size(); ++i) {
        QStringList cel;
        for (int c = 0; c <= kColTPVUltim; ++c)
            cel.append(C(c, files.at(i)));
        copies.append(cel);
        // An annex moves by its share per unit of the dish: 2 of it on 4 dishes moves 0.5. A dish
        // quantity of zero gives 0 instead of a division by zero.
        passos.append(i == 0 ? Money::fromInteger(1)
                             : (Q.isZero() ? Money() : DivideixMoneda(M(kColTPVQuantitat, files.at(i)), Q)));
    }
    // The cursor is put on the line while its quantity is validated and then restored; a refused
    // value leaves the old quantity.
    auto validaQuantitat = [this](int fila, const QString& valor) {
        QString v = valor;
        const int abans = Reixa->GetRow();
        Reixa->SetRow(fila);
        if (MatriuFesValida(Reixa, kColTPVQuantitat, fila, v, false))
            S(kColTPVQuantitat, fila, v);
        Reixa->SetRow(abans);
    };
    // Into the other block.
    int desplacament = 0;  // rows inserted above the source rows
    if (coincident >= 0) {
        validaQuantitat(coincident, MonedaAText(M(kColTPVQuantitat, coincident) + Money::fromInteger(1)));
    } else {
        // Towards the second block rows are appended. Towards the first they go in before the
        // separator and push the source down, so with 2 inserted, source row 6 is found at 8.
        int on = cap2 ? Reixa->GetRowCount() : s;
        for (int i = 0; i < files.size(); ++i) {
            Reixa->InsertaFila(on);
            for (int c = 0; c <= kColTPVUltim; ++c)
                if (c != kColTPVQuantitat)
                    S(c, on, copies.at(i).at(c));
            if (!copies.at(i).at(kColTPVCodi).trimmed().isEmpty())
                validaQuantitat(on, MonedaAText(passos.at(i)));
            ++on;
            if (!cap2)
                ++desplacament;
        }
    }
    // Out of this block, bottom-up so that deletions keep the indexes above.
    bool esborrada = false;
    for (int i = files.size() - 1; i >= 0; --i) {
        const int fila = files.at(i) + desplacament;
        const bool observacio = C(kColTPVCodi, fila).trimmed().isEmpty();
        // With more than one unit the dish stays here, and so do its notes.
        if (mesDeU && observacio)
            continue;
        const Money q = M(kColTPVQuantitat, fila);
        // Negative quantities also move towards zero: -3 becomes -2.
        Money nova = q >= Money() ? q - passos.at(i) : q + passos.at(i);
        // Less than one whole unit left counts as none: 1.5 minus 1 leaves 0.5, so the row is
        // deleted.
        if (nova.units() > -Money::Scale && nova.units() < Money::Scale)
            nova = Money();
        if (nova.isZero() || observacio) {
            EsborraFila(fila);
            esborrada = true;
        } else {
            validaQuantitat(fila, MonedaAText(nova));
        }
    }
    int r = qMin(cursor + desplacament, Reixa->GetRowCount() - 1);
    if (esborrada && r > 0)
        --r;
    while (r > 0 && EsAnnex(r))
        --r;
    // When the first block has emptied, the separator is left as row 0 and has no use; the next
    // check does the same for an emptied second block.
    if (cap2 && Reixa->GetRowCount() > 1 && Reixa->EstaFilaBuida(0))
        EsborraFila(0);
    if (!cap2 && Reixa->GetRowCount() > 1 && Reixa->EstaFilaBuida(Reixa->GetRowCount() - 1))
        EsborraFila(Reixa->GetRowCount() - 1);
    Reixa->SetRow(qMax(0, r));
    PosaTitolPrimersSegons(Reixa->GetRow());
    PeuCalculaTotals();
    PeuPosaTotals();
}

void tVQTPC_Dades::VQTPVGuardaZonaASessioVenedorZona(int parVenedor, int parZona)
{
    // The space ends the seller number, so seller 1 does not match the entry "12 3". Each seller
    // keeps one entry, replaced when the zone changes.
    const QString clau = QString::number(parVenedor) + u' ';
    const QString entrada = clau + QString::number(parZona);
    for (QString& e : VQLlistaSessioVenedorZona)
        if (e.startsWith(clau)) {
            e = entrada;
            return;
        }
    VQLlistaSessioVenedorZona.append(entrada);
    VQLlistaSessioVenedorZona.sort();
}

int tVQTPC_Dades::VQTPVLlegeixZonaDeSessioVenedorZona(int nVenedor)
{
    const QString clau = QString::number(nVenedor) + u' ';
    for (const QString& e : VQLlistaSessioVenedorZona)
        if (e.startsWith(clau))
            return TextAEnter(e.mid(clau.size()));
    return 0;
}

int tVQTPC_Dades::VQTPVDonaZonaActiva(const QString& parNumeroTaula, const QString& parNumeroCambrer)
{
    // A table decides alone: if it is not found the zone is 0, and the waiter's stored zone is not
    // tried.
    if (!parNumeroTaula.trimmed().isEmpty())
        return SincronitzaKDMES_M(TextAEnter(parNumeroTaula), L("M")) ? Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA")))
                                                                       : 0;
    if (!parNumeroCambrer.trimmed().isEmpty())
        return VQTPVLlegeixZonaDeSessioVenedorZona(TextAEnter(parNumeroCambrer));
    return 0;
}
