// The import of lines into a document: the selection of rows and the header a row brings.
#include "KD.Operacions.Vendes.Importacio.h"

#include "KD.Operacions.Vendes.Importacio.Intern.h"

namespace kdvecl {

using namespace ImportacioIntern;

// --- Selection ----------------------------------------------------------------------------------

bool tKDSeleccioImport::Seleccionada(int parFila) const { return fFiles.at(parFila)[iiMarca] == u"*"; }

// Returns the half-open range {ini, fi} of rows that are selected together with parFila. Without
// parDocumentSencer a group is one row with an empty iiContinuacio plus the "S" rows after it in
// the same document. With continuations "", "S", "S", "" in one document, row 2 walks back to 0
// and forward to 3, giving {0, 3}.
std::pair<int, int> tKDSeleccioImport::Grup(int parFila, bool parDocumentSencer) const
{
    auto mateixDoc = [&](int a, int b) {
        return fFiles.at(a)[iiTipus] == fFiles.at(b)[iiTipus] && fFiles.at(a)[iiNumDoc] == fFiles.at(b)[iiNumDoc];
    };
    int ini = parFila;
    while (ini > 0) {
        // A row with an empty iiContinuacio heads its group, so the walk back ends on it. For the
        // whole document the test is skipped and just a change of iiTipus or iiNumDoc stops the
        // walk.
        if (!parDocumentSencer && fFiles.at(ini)[iiContinuacio].isEmpty())
            break;
        if (!mateixDoc(ini - 1, ini))
            break;
        --ini;
    }
    int fi = ini + 1;
    while (fi < fFiles.size() && mateixDoc(fi, ini) && (parDocumentSencer || fFiles.at(fi)[iiContinuacio] == u"S"))
        ++fi;
    return {ini, fi};
}

// Compares the row with the header fCap and asks the user about each difference; the first refusal
// ends the check with false. A row already marked, or a window other than tfi_InsertaDocuments,
// passes without questions.
bool tKDSeleccioImport::ComprovaCapcalera(int parFila)
{
    const tKDFilaImport& f = fFiles.at(parFila);
    if (Seleccionada(parFila) || fP.TipusFinestra != tfi_InsertaDocuments)
        return true;
    const QString canal = f[iiCanal];
    // With no OnPregunta handler every difference is accepted. The question's number depends on
    // whether the header is still empty.
    auto pregunta = [&] { return !OnPregunta || OnPregunta(fCap.Buit ? 40283 : 40282); };
    // A C0 row while the header has no party (Part 0) is not compared on discounts or payment
    // form.
    const bool pressupostSensePart = canal == u"C0" && fCap.Part == 0;
    // pregunta() stands last in each condition on purpose: it talks to the user, and the short
    // circuit keeps it silent when the values agree or the row is exempt.
    if ((Mon(f[iiDtoGen]) != fCap.DtoGen || Mon(f[iiDtoPP]) != fCap.DtoPP) && !pressupostSensePart && !pregunta())
        return false;
    if (f[iiForPago] != fCap.ForPago && canal != u"C@" && !pressupostSensePart && !pregunta())
        return false;
    const bool ambBanc = canal == u"C1" || canal == u"C2" || canal == u"P0" || canal == u"P1" || canal == u"P2";
    if (ambBanc && fCap.MultiMagatzemSenseColumna && Enter64(f[iiMagatzem]) != fCap.Magatzem && !pregunta())
        return false;
    if (ambBanc && Enter64(f[iiBanc]) != fCap.Banc && !pregunta())
        return false;
    if ((canal == u"C1" || canal == u"C2") && Enter64(f[iiVenedor]) != fCap.Venedor && !pregunta())
        return false;
    return true;
}

// Tests whether marking the row would bring more than three VAT bands into the document. If fCap
// already uses two, the marked rows add a third and this row a fourth, the count is 4:
// DarrerMissatge becomes 40280 and the answer is false.
bool tKDSeleccioImport::ComprovaBandesIva(int parFila)
{
    tKDFilaImport& f = fFiles[parFila];
    if (!TeCodi(f) && Mon(f[iiQuantitat]) == Money())
        return true;
    const QString marca = f[iiMarca];
    // The row is marked just for the count, so the loop treats it like the rows already chosen.
    // Its former mark must be put back before any return, or a mere check would select it.
    f[iiMarca] = L("*");
    // Works on a copy, so fCap.IvasEnUs does not change. NormalitzaTipusIva has to give an index
    // from 0 to 4, as the array has five places.
    std::array<bool, 5> us = fCap.IvasEnUs;
    for (const tKDFilaImport& r : fFiles)
        if (r[iiMarca] == u"*" && TeCodi(r))
            us[size_t(NormalitzaTipusIva(int(Enter64(r[iiTipusIva]))))] = true;
    f[iiMarca] = marca;
    if (std::count(us.begin(), us.end(), true) > 3) {
        DarrerMissatge = 40280;
        return false;
    }
    return true;
}

// Answers whether the row could be marked and leaves the marks as they were, though it may put the
// header questions to the user. The index test comes first because both checks use the row without
// testing it.
bool tKDSeleccioImport::PotSeleccionar(int parFila)
{
    DarrerMissatge = 0;
    return parFila >= 0 && parFila < fFiles.size() && ComprovaCapcalera(parFila) && ComprovaBandesIva(parFila);
}

// Flips the marks of the row's group, or of its whole document. The checks run just when the first
// row of the range is unmarked, so taking a selection away asks nothing. False means that no mark
// was changed.
bool tKDSeleccioImport::CanviaSeleccio(int parFila, bool parDocumentSencer)
{
    DarrerMissatge = 0;
    if (parFila < 0 || parFila >= fFiles.size())
        return false;
    const auto [ini, fi] = Grup(parFila, parDocumentSencer);
    if (!Seleccionada(ini) && (!ComprovaCapcalera(ini) || !ComprovaBandesIva(ini)))
        return false;
    for (int i = ini; i < fi; ++i) {
        tKDFilaImport& f = fFiles[i];
        // ara is the state the row is about to take, not the one it has.
        const bool ara = f[iiMarca] != u"*";
        f[iiMarca] = ara ? L("*") : QString();
        // Goods received above the order go back to the pending quantity when unselected.
        if (!ara && fP.Tipus == eAlbara && f[iiCanal] == u"P1" && Mon(f[iiQuantitat]) > Mon(f[iiPendent]))
            f[iiQuantitat] = f[iiPendent];
    }
    return true;
}

// Applies a quantity typed by the user: equal changes nothing, lower splits the group, higher is
// refused with 40276 except for P1 rows going into an eAlbara. Zero is refused with no message.
// parFila must be a valid row, since it is not tested here.
bool tKDSeleccioImport::ValidaQuantitat(int parFila, const QString& parText)
{
    DarrerMissatge = 0;
    tKDFilaImport& f = fFiles[parFila];
    const Money t = Mon(parText);
    const Money q = Mon(f[iiQuantitat]);
    if (t == Money())
        return false;
    if (t > q) {
        if (fP.Tipus == eAlbara && f[iiCanal] == u"P1") {
            f[iiQuantitat] = Txt(t);
            // CanviaSeleccio toggles, so it is called just for an unmarked row; on a marked one it
            // would remove the mark and reset the quantity written above.
            if (!Seleccionada(parFila))
                CanviaSeleccio(parFila, false);
            return true;
        }
        DarrerMissatge = 40276;
        return false;
    }
    if (t == q)
        return true;
    // Lowered: the group splits into an imported part (selected) and a remaining part.
    const int fi = Grup(parFila, false).second;
    const int dec = fP.DecimalsQuantitat;
    // Copies go in from the end of the group onwards, so rows parFila to fi-1 keep their indexes
    // during the loop and the copies keep the group's order. With rows 3 and 4 and fi 5, the
    // copies land at 5 and 6.
    int on = fi;
    for (int i = parFila; i < fi; ++i) {
        tKDFilaImport copia = fFiles.at(i);
        // The reference is taken anew on each pass because the insert at the end of the loop can
        // move the rows in memory.
        tKDFilaImport& src = fFiles[i];
        src[iiMarca] = L("*");
        copia[iiMarca].clear();
        if (TeCodi(src)) {
            const Money qi = Mon(src[iiQuantitat]);
            // The typed row takes t exactly and the following rows take their share t*qi/q. The
            // copy gets qi minus that share, so both parts always add up. Lowering 10 to 4 turns a
            // follower of 5 into 2, and its copy keeps 3.
            const Money nova = i == parFila ? t : ArrodoneixMoneda(dec, DivideixMoneda(MultiplicaMoneda(t, qi), q));
            src[iiQuantitat] = Txt(nova);
            copia[iiQuantitat] = Txt(qi - nova);
            if (fP.Caixes && i == parFila) {
                const Money c = TextAMonedaAmbPunt(src[iiAdic1].trimmed());
                const Money ci = ArrodoneixMoneda(dec, DivideixMoneda(MultiplicaMoneda(t, c), q));
                src[iiAdic1] = MonedaATextAmbPunt(ci);
                copia[iiAdic1] = MonedaATextAmbPunt(c - ci);
            }
        }
        // These two amounts are shared at two decimals, whatever the quantity's decimals are, on
        // rows without a code too. An amount of 10.00 with t 1 and q 3 gives 3.33 here and 6.67 in
        // the copy.
        if (q != Money())
            for (int id : {int(iiComissio), int(iiBenefici)}) {
                const Money v = Mon(src[size_t(id)]);
                const Money part = ArrodoneixMoneda(2, DivideixMoneda(MultiplicaMoneda(t, v), q));
                src[size_t(id)] = Txt(part);
                copia[size_t(id)] = Txt(v - part);
            }
        // Each half becomes a row of its own whose pending quantity equals its quantity, so a
        // later ValidaQuantitat or unselection starts from the split figures.
        src[iiPendent] = src[iiQuantitat];
        copia[iiPendent] = copia[iiQuantitat];
        fFiles.insert(on++, copia);
    }
    return true;
}

namespace {
bool DeQualsevolPart(const tKDFilaImport& f, const tKDCapcaleraImport& c) { return f[iiCanal] != u"C0" || c.Part != 0; }
bool AmbBanc(const QString& c) { return c == u"C1" || c == u"C2" || c == u"P0" || c == u"P1" || c == u"P2"; }
bool AmbVenedor(const QString& c) { return c == u"C1" || c == u"C2"; }
}  // namespace

// Carries values from a row to the header, the opposite way to AplicaCapcaleraALinia. The row's
// channel decides which fields it may bring. Returns true when at least one of six header values
// ended up different from the copy kept in abans.
bool AdoptaCapcaleraDeLinia(const tKDFilaImport& parFila, tKDCapcaleraImport& parCap, const tKDParametresImport& parP)
{
    if (parP.TipusFinestra != tfi_InsertaDocuments)
        return false;
    const QString canal = parFila[iiCanal];
    const tKDCapcaleraImport abans = parCap;
    if (DeQualsevolPart(parFila, parCap) && (Mon(parFila[iiDtoGen]) != parCap.DtoGen || Mon(parFila[iiDtoPP]) != parCap.DtoPP)) {
        parCap.DtoGen = Mon(parFila[iiDtoGen]);
        parCap.DtoPP = Mon(parFila[iiDtoPP]);
    }
    if (DeQualsevolPart(parFila, parCap) && canal != u"C@" && parFila[iiForPago] != parCap.ForPago)
        parCap.ForPago = parFila[iiForPago];
    if (AmbVenedor(canal))
        parCap.Venedor = int(Enter64(parFila[iiVenedor]));
    if (parCap.MultiMagatzemSenseColumna && AmbBanc(canal))
        parCap.Magatzem = int(Enter64(parFila[iiMagatzem]));
    if (AmbBanc(canal))
        parCap.Banc = int(Enter64(parFila[iiBanc]));
    return parCap.DtoGen != abans.DtoGen || parCap.DtoPP != abans.DtoPP || parCap.ForPago != abans.ForPago ||
           parCap.Venedor != abans.Venedor || parCap.Magatzem != abans.Magatzem || parCap.Banc != abans.Banc;
}

// Brings a row into line with the header and returns how deep the change went: 0 to 3, the highest
// level reached. Discounts or seller give 2, payment form or bank alone give 1.
int AplicaCapcaleraALinia(tKDFilaImport& parFila, const tKDCapcaleraImport& parCap, const tKDParametresImport& parP,
                          const QString& parData)
{
    const QString canal = parFila[iiCanal];
    int nivell = 0;
    if (DeQualsevolPart(parFila, parCap) && (Mon(parFila[iiDtoGen]) != parCap.DtoGen || Mon(parFila[iiDtoPP]) != parCap.DtoPP)) {
        parFila[iiDtoGen] = Txt(parCap.DtoGen);
        parFila[iiDtoPP] = Txt(parCap.DtoPP);
        nivell = 2;
    }
    if (parP.TipusFinestra == tfi_InsertaDocuments && DeQualsevolPart(parFila, parCap) && parFila[iiForPago] != parCap.ForPago) {
        parFila[iiForPago] = parCap.ForPago;
        nivell = std::max(nivell, 1);
    }
    if (AmbVenedor(canal) && Enter64(parFila[iiVenedor]) != parCap.Venedor) {
        parFila[iiVenedor] = QString::number(parCap.Venedor);
        nivell = 2;
    }
    // This step must follow the discounts and the seller, because it raises the level just when it
    // is already 2. A C1 row with another seller and another warehouse ends at 3; with another
    // warehouse alone the cell is rewritten and the level stays 0.
    if (parCap.MultiMagatzemSenseColumna && (canal == u"C1" || canal == u"C2" || canal == u"P2") &&
        Enter64(parFila[iiMagatzem]) != parCap.Magatzem) {
        parFila[iiMagatzem] = QString::number(parCap.Magatzem);
        if (nivell == 2)
            nivell = 3;
    }
    if (AmbBanc(canal) && Enter64(parFila[iiBanc]) != parCap.Banc) {
        parFila[iiBanc] = QString::number(parCap.Banc);
        nivell = std::max(nivell, 1);
    }
    // C2 and P2 rows keep their own date. A new date does not count in the returned level.
    if (!parData.isEmpty() && canal != u"C2" && canal != u"P2")
        parFila[iiData] = parData;
    return nivell;
}


}  // namespace kdvecl
