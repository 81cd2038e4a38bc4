/*
 * Writes accumulated VAT totals into the labels of a footer band. Each run looks up and blanks the
 * labels, picks the layout by letter or the condensed one, and writes the non-zero amounts while
 * queuing their labels. When all are written, the queue is walked to drop the thousands points
 * where a label is short of room. The run also changes the totals it receives: they record which
 * VAT type each letter stands for.
 */
#include "KD.Defs.PeuTotals.h"

#include "KD.Defs.PeuFactura.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Exception.h"

namespace {

// A panel must hold a label for each of these names, whichever footer is shown: the lookup throws
// on the first one missing.
const char* const kNoms[] = {"SumaA", "SumaB", "SumaC", "DtoA", "DtoB", "DtoC", "BaseA", "BaseB",
                             "BaseC", "IvaA", "IvaB", "IvaC", "TotIvaA", "TotIvaB", "TotIvaC", "ReA",
                             "ReB", "ReC", "TotReA", "TotReB", "TotReC", "ImportTotal"};

Money Abs(Money m) { return m < Money() ? -m : m; }
QString Pct(Money m) { return FormataTaxaPeu(m); }

// Labels keyed by upper-case name, with the letter appended when one is given. A name that was not
// inserted yields a null pointer, which the callers use unchecked, so the names asked for must
// come from kNoms.
struct Peu {
    QHash<QString, tZ72Label*> l;
    tZ72Label* operator()(const QString& nom, QChar lletra = QChar()) const
    {
        return l.value((lletra.isNull() ? nom : nom + lletra).toUpper());
    }
};

void Import(tZ72Label* label, Money m) { label->SetCaption(FormataImport(false, m)); }

}  // namespace

// Searches nested children too and takes the first match. A null panel ends in the same exception
// as a missing label.
tZ72Label* DonaControlPeu(const QString& parNom, QWidget* parPanell)
{
    if (parPanell)
        for (tZ72Label* l : parPanell->findChildren<tZ72Label*>())
            if (l->objectName().compare(parNom, Qt::CaseInsensitive) == 0)
                return l;
    throw Exception(QStringLiteral("Falta Control : ") + parNom.toUpper());
}

void TreuPuntsDecimalsControl(tZ72Label* parControl, int parLimit)
{
    if (!parControl)
        return;
    // Positions are relative to the parent panel. With a separator at 100 and a limit of 20 the
    // line tested is 120: a label from 90 to 130 crosses it and loses its points, one starting at
    // 120 does not.
    bool treu = parControl->x() < parLimit;
    if (auto* panell = qobject_cast<tZ72Separa*>(parControl->parentWidget()); panell && !treu)
        for (const QString& s : panell->Separadors3D()) {
            int x = 0;
            if (panell->PosicioSeparador(s, x) && parControl->x() < x + parLimit &&
                parControl->x() + parControl->width() > x + parLimit) {
                treu = true;
                break;
            }
        }
    // Just the points go, so a text such as 1.234,50 becomes 1234,50.
    if (treu)
        parControl->SetCaption(parControl->Caption().remove(u'.'));
}

void MostraTotalsPerIva(tZ72Separa* parPanell, tAcumulats& a, const tKDPercentatgesIVA& ivas,
                        tEstatCompraVenda parEstat, const tZ72Opcions& parValorsPart, bool parPeuGran,
                        int parTotalMostrat, tZ72DadesDeThread* parThread)
{
    Peu peu;
    for (const char* nom : kNoms) {
        tZ72Label* l = DonaControlPeu(QLatin1String(nom), parPanell);
        l->SetCaption(QString());
        peu.l.insert(QString::fromLatin1(nom).toUpper(), l);
    }
    const bool ambRetencio = parEstat == eVenda && ClientAmbRetencio(parValorsPart);
    // The VAT-rate column, right-aligned at the fourth separator.
    int x4 = 0;
    if (parPanell->Separadors3D().size() > 3 && parPanell->PosicioSeparador(parPanell->Separadors3D().at(3), x4)) {
        const int dreta = x4 + (ambRetencio ? 49 : 43);
        for (const char* nom : {"IvaC", "IvaB", "IvaA"}) {
            tZ72Label* l = peu(QLatin1String(nom));
            l->move(dreta - l->width(), l->y());
        }
    }
    const bool suplits = ValorOpcioEnter(parThread, QStringLiteral("I_DEP_SUP")) != 0;
    // Clears the marks of an earlier run. The types beside them are not reset, so a letter's type
    // has meaning only while its mark is true.
    a.IVAaLineaPeuUsada = {false, false, false};
    // Order in which types take letters, with type 0 last: gross amounts in types 0 and 2 give A
    // to type 2 and B to type 0.
    static const int kOrdre[] = {1, 2, 3, 4, 0};
    int ambBrut = 0;
    // Counts with the same test that the loop below uses to skip a type, which is what keeps the
    // letters within A to C in the big footer.
    for (const tAcumulatIva& b : a.DesglosatIva)
        if (!b.Suma.isZero())
            ++ambBrut;
    QList<QPair<tZ72Label*, int>> imports;  // amount labels and their limit
    // Writes the amount now and leaves the removal of points to the end. The limit is read at the
    // call, so a rate caption is set before the amount beside it.
    auto posa = [&](tZ72Label* l, Money m, int limit = 0) {
        Import(l, m);
        imports.append({l, limit});
    };
    auto limitTaxa = [&](tZ72Label* taxa) { return taxa->width(); };
    if (parPeuGran && ambBrut <= 3) {
        int lletra = 0;
        for (const int t : kOrdre) {
            const tAcumulatIva& b = a.DesglosatIva[size_t(t)];
            if (b.Suma.isZero())
                continue;
            const QChar L = QChar(u'A' + lletra);
            a.IVAaLineaPeuUsada[size_t(lletra)] = true;
            a.IVAaLineaPeuTipus[size_t(lletra)] = tKDEnumKDLIN_IVA(t);
            ++lletra;
            posa(peu("Suma", L), b.Suma);
            // Both discounts are added as absolute values: -5 and -3 show as 8.
            if (!b.TotDto.isZero() || !b.TotPP.isZero())
                posa(peu("Dto", L), Abs(b.TotDto) + Abs(b.TotPP));
            // Type 4 shows no base, nor does type 3 while the I_DEP_SUP option is on; the small
            // footer leaves the same types out of its sum.
            if (t != 4 && !(t == 3 && suplits))
                posa(peu("Base", L), b.Base);
            const Money taxaIva = DonaIvaDeTaula(t, ivas), taxaRe = DonaRecarrecDeTaula(t, ivas);
            // Here the surcharge is folded into the VAT amount, 21.00 and 5.20 showing as 26.20,
            // which leaves the Re labels free for the IRPF written after the loop.
            if (ambRetencio) {
                if (!b.ImpIva.isZero() && !b.ImpRec.isZero()) {
                    if (t != 4)
                        peu("Iva", L)->SetCaption(FormataPercentatgeUnDecimal(taxaIva, false) + u'+' +
                                                  FormataPercentatgeUnDecimal(taxaRe, false));
                    posa(peu("TotIva", L), b.ImpIva + b.ImpRec, limitTaxa(peu("Iva", L)));
                } else if (!b.ImpRec.isZero()) {
                    peu("Iva", L)->SetCaption(Pct(taxaIva));
                    posa(peu("TotIva", L), b.ImpRec, limitTaxa(peu("Iva", L)));
                } else if (!b.ImpIva.isZero()) {
                    if (t != 4)
                        peu("Iva", L)->SetCaption(Pct(taxaIva));
                    posa(peu("TotIva", L), b.ImpIva, limitTaxa(peu("Iva", L)));
                }
            } else {
                if (!b.ImpIva.isZero()) {
                    if (t != 4)
                        peu("Iva", L)->SetCaption(Pct(taxaIva));
                    posa(peu("TotIva", L), b.ImpIva, limitTaxa(peu("Iva", L)));
                }
                if (!b.ImpRec.isZero()) {
                    peu("Re", L)->SetCaption(Pct(taxaRe));
                    posa(peu("TotRe", L), b.ImpRec, limitTaxa(peu("Re", L)));
                }
            }
        }
        if (!a.ImpIRPF.isZero()) {
            peu("ReA")->SetCaption(Pct(ivas[tpIRPF]));
            posa(peu("TotReA"), a.ImpIRPF, limitTaxa(peu("ReA")));
        }
    } else {
        // Small footer; also the big one's fallback when more than three types have a gross.
        if (!a.Suma.isZero())
            posa(peu("SumaC"), a.Suma);
        if (!(Abs(a.TotDto) + Abs(a.TotPP)).isZero())
            posa(peu("DtoC"), Abs(a.TotDto) + Abs(a.TotPP));
        if (!a.Base.isZero()) {
            Money base;
            int lletra = 0;
            // The first three types with a gross are recorded, but the base adds up all that
            // qualify. With gross in types 1 to 4, the letters record 4, 3 and 2, while type 1
            // still counts in the base.
            for (const int t : {0, 4, 3, 2, 1}) {
                const tAcumulatIva& b = a.DesglosatIva[size_t(t)];
                if (b.Suma.isZero())
                    continue;
                if (lletra < 3) {
                    a.IVAaLineaPeuUsada[size_t(lletra)] = true;
                    a.IVAaLineaPeuTipus[size_t(lletra)] = tKDEnumKDLIN_IVA(t);
                    ++lletra;
                }
                if (t != 4 && !(t == 3 && suplits))
                    base += b.Base;
            }
            posa(peu("BaseC"), base);
        }
        if (ambRetencio) {
            if (!(a.ImpIva + a.ImpRec).isZero())
                posa(peu("TotIvaC"), a.ImpIva + a.ImpRec, limitTaxa(peu("IvaC")));
        } else {
            if (!a.ImpIva.isZero())
                posa(peu("TotIvaC"), a.ImpIva, limitTaxa(peu("IvaC")));
            if (!a.ImpRec.isZero())
                posa(peu("TotReC"), a.ImpRec, limitTaxa(peu("ReC")));
        }
        if (!a.ImpIRPF.isZero()) {
            peu("ReC")->SetCaption(Pct(ivas[tpIRPF]));
            posa(peu("TotReC"), a.ImpIRPF, limitTaxa(peu("ReC")));
        }
    }
    // Any value other than commission or profit shows the document total. A zero leaves the label
    // blank, as cleared at the start.
    const Money total = parTotalMostrat == tkdComissio ? a.Comisio : parTotalMostrat == tkdBenefici ? a.Benefici : a.Total;
    if (!total.isZero())
        posa(peu("ImportTotal"), total);
    for (const auto& [l, limit] : imports)
        TreuPuntsDecimalsControl(l, limit);
}
