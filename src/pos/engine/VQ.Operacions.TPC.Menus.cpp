// The point-of-sale document engine: menus, mixes and combinations.
#include "VQ.Operacions.TPC.h"

#include "VQ.Operacions.TPC.Intern.h"

using namespace VQTPCIntern;

// --- Menus and combinations ------------------------------------------------------------------

void tVQTPC_Dades::CarregaBarregesiCombinats()
{
    // A mix in progress is dropped first, since its sections were read under the old lists.
    CancelaEstatBarreja();
    LlistaCodiCompostBarrejes.clear();
    LlistaCombinats.clear();
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT DISTINCT M_CODIGO FROM KDMEZ ORDER BY M_CODIGO"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next())
        LlistaCodiCompostBarrejes.append(Text(q.Value(0)).trimmed());
    q.SetSQL(L("SELECT DISTINCT E_COD_COM FROM KDESC\r\nLEFT JOIN KDART ON (E_COD_COM=A_CODIGO) WHERE "
               "A_UBICACIO='00000'\r\nORDER BY E_COD_COM"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next())
        LlistaCombinats.append(Text(q.Value(0)).trimmed());
    // Both lists are searched with std::binary_search, which needs QString's own order; the
    // database may collate codes differently, so ORDER BY is not enough.
    LlistaCodiCompostBarrejes.sort();
    LlistaCombinats.sort();
}

bool tVQTPC_Dades::IniciaBarreja(const QString& parCodiArticle)
{
    // Cleared before the lookup, so a code that is no mix also leaves no sections of the previous
    // one behind.
    LiniesBarrejaATractar.clear();
    // -1 stands before the first section: SeguentSeccioRepetitivaBarreja has to be called once to
    // reach section 0.
    LiniaBarrejaTractada = -1;
    const QString codi = parCodiArticle.trimmed();
    if (!std::binary_search(LlistaCodiCompostBarrejes.cbegin(), LlistaCodiCompostBarrejes.cend(), codi))
        return false;
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT * FROM KDMEZ WHERE M_CODIGO = :pCOMPOST ORDER BY M_CODIGO,M_LINEA"));
    q.SetParam(L("pCOMPOST"), codi);
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next()) {
        // Each section is packed as five characters: the number padded to three, the repeat flag,
        // the accumulate flag. Section 12 with S and N becomes " 12SN". An empty flag turns into a
        // space, so the flag read at position 4 never slides to position 3.
        const QString seccio = QString::number(Enter(q.Value(L("M_SECCION")))).rightJustified(3, u' ').left(3);
        const QString repetir = Text(q.Value(L("M_REPETIR"))).left(1).leftJustified(1, u' ');
        const QString acumula = Text(q.Value(L("M_ACU_PRE"))).left(1).leftJustified(1, u' ');
        LiniesBarrejaATractar.append(seccio + repetir + acumula);
    }
    return true;
}

bool tVQTPC_Dades::SeguentSeccioRepetitivaBarreja()
{
    // The index may step past the last section; the two flag readers check the range and answer
    // false there, and one step back returns to the last section.
    ++LiniaBarrejaTractada;
    return LiniaBarrejaTractada < LiniesBarrejaATractar.size();
}

bool tVQTPC_Dades::AnteriorSeccioRepetitivaBarreja()
{
    // Stops at section 0 and never goes back to the -1 start state.
    if (LiniaBarrejaTractada > 0) {
        --LiniaBarrejaTractada;
        return true;
    }
    return false;
}

void tVQTPC_Dades::CancelaEstatBarreja()
{
    LiniesBarrejaATractar.clear();
    LiniaBarrejaTractada = -1;
}

bool tVQTPC_Dades::EsSeccioBarrejaRepetitiva() const
{
    if (LiniaBarrejaTractada < 0 || LiniaBarrejaTractada >= LiniesBarrejaATractar.size())
        return false;
    return LiniesBarrejaATractar.at(LiniaBarrejaTractada).mid(3, 1).toUpper() == u"S";
}

bool tVQTPC_Dades::EsSeccioBarrejaAcumulaPreu() const
{
    if (LiniaBarrejaTractada < 0 || LiniaBarrejaTractada >= LiniesBarrejaATractar.size())
        return false;
    return LiniesBarrejaATractar.at(LiniaBarrejaTractada).mid(4, 1).toUpper() == u"S";
}

bool tVQTPC_Dades::IniciaCombinat(const QString& parCodiArticle) const
{
    // A plain membership test: unlike IniciaBarreja it opens no section state.
    return std::binary_search(LlistaCombinats.cbegin(), LlistaCombinats.cend(), parCodiArticle.trimmed());
}

// Writes the components of a composite on the rows below the current one and leaves the cursor on
// the last row written. With no components, or when the lookup throws, the grid, cursor and totals
// stay untouched.
void tVQTPC_Dades::ExpandeixArticleAmbDescomposicio(const QString& parCodi, Money parQuantitat)
{
    const QString codi = parCodi.trimmed();
    int r = Reixa->GetRow();
    dal::Query q(tVQTPC_B::Connexio());
    try {
        if (!tVQTPC_B::RetornaLiniesKDESC(codi, &q))
            return;
    } catch (const std::exception&) {
        return;
    }
    for (; !q.Eof(); q.Next()) {
        // The first row that belongs to another composite ends the expansion.
        if (Text(q.Value(L("E_COD_COM"))).trimmed() != codi)
            break;
        ++r;
        const QString component = Text(q.Value(L("E_COD_SIM"))).trimmed();
        // A row already holding this component without a price is overwritten, so expanding the
        // same line again does not double its components; anything else is pushed down by a new
        // row.
        if (C(kColTPVCodi, r).trimmed() != component || !M(kColTPVPreu, r).isZero() || r >= Reixa->GetRowCount())
            Reixa->InsertaFila(r);
        const QString codiArticle = Text(q.Value(L("A_CODIGO"))).trimmed();
        QString descripcio = Text(q.Value(L("E_DESCRIP"))).trimmed();
        // Component descriptions carry one leading asterisk, not added twice when the stored text
        // already has it.
        if (!descripcio.trimmed().startsWith(u'*'))
            descripcio.prepend(u'*');
        S(kColTPVCodi, r, codiArticle);
        S(kColTPVDescripcio, r, descripcio);
        S(kColTPVUbicacio, r, Text(q.Value(L("A_UBICACIO"))).trimmed());
        S(kColTPVIVA, r, DonaIvaCorresponent(codiArticle));
        // The stored amount is per composite: 0.5 of a component for 3 composites gives 1.5.
        S(kColTPVQuantitat, r, MonedaAText(MultiplicaMoneda(VariantAMoneda(q.Value(L("E_CANT_SIM"))), parQuantitat)));
        S(kColTPVSeccio, r, QString::number(Enter(q.Value(L("A_SECCION")))));
        S(kColTPVImpCom, r, L("0"));
        S(kColTPVImpBen, r, QString::number(-Enter(q.Value(L("A_P_COMPRA")))));
        PosaImportLinea(Reixa, r);
        // Retail: the component's levy, unless a composite with its own levy already carries it.
        if (EstatVolnikQuelm() == eVolnik
            && (!EsComposicio(Text(q.Value(L("COMPOST_UBICACIO"))).trimmed())
                || VariantAMoneda(q.Value(L("COMPOST_P_DEFINI"))).isZero()))
            AplicaCanonDigitalSiCal(codiArticle, r);
    }
    // While fTotalsAjornats is nonzero, no totals are worked out here.
    if (fTotalsAjornats == 0)
        PeuCalculaTotals();
    Reixa->SetRow(r);
}

void tVQTPC_Dades::ActualitzaQuantitatCombinatoBarreja(int parRowCompost, Money parQuantitatAnterior,
                                                       Money parQuantitatNova)
{
    // The previous quantity is the divisor below, so zero cannot be scaled from.
    if (parQuantitatAnterior == parQuantitatNova || parQuantitatAnterior.isZero())
        return;
    if (!EsLiniaArticleCompostBarreja(parRowCompost) && !EsLiniaArticleCompostCombinat(parRowCompost))
        return;
    Reixa->BeginUpdate();
    // Components sit directly under their composite; the first row of another kind ends the group.
    for (int r = parRowCompost + 1; r < Reixa->GetRowCount() && EsLiniaComponentBarrejaoCombinat(r); ++r) {
        const Money q = M(kColTPVQuantitat, r);
        if (q.isZero())
            continue;
        // Keeps the proportion to the composite: a component at 3 goes to 3 * 5 / 2 = 7.5 when the
        // composite goes from 2 to 5.
        S(kColTPVQuantitat, r, MonedaAText(DivideixMoneda(MultiplicaMoneda(q, parQuantitatNova), parQuantitatAnterior)));
        // What an accumulating dish adds follows its quantity; the menu's unit price holds it per
        // unit already.
        if (!C(kColTPVPreuComponent, r).trimmed().isEmpty())
            S(kColTPVPreuComponent, r,
              MonedaAText(DivideixMoneda(MultiplicaMoneda(M(kColTPVPreuComponent, r), parQuantitatNova),
                                         parQuantitatAnterior)));
        PosaImportLinea(Reixa, r);
    }
    Reixa->EndUpdate();
}
