// Print requests of the sale document, the card payment's reference text, the customer displays and
// two line actions (the VAT-included price button and lines on the house).
#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Lletres.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Characters in one row of the customer display.
constexpr int kAmpladaVisor = 20;

// Blanks before an amount so that parEsquerra followed by it is parAmplada characters long.
QString AlineaDreta(const QString& parEsquerra, const QString& parImport, int parAmplada = kAmpladaVisor)
{
    // With "Importe" (7 characters) and an amount of 5, 8 blanks are added to fill the 20. When
    // the two are already too long the count stops at 0 and nothing is cut here.
    const int blancs = std::max(0, parAmplada - int(parEsquerra.size()) - int(parImport.size()));
    return RepeteixText(QStringLiteral(" "), blancs) + parImport;
}

QString Import2(Money parImport) { return FormataImport(true, parImport); }

}  // namespace

// Builds the option set handed to the print handler. The document's data comes from the header of
// DocumentAparcat, not from the grid, so that header must be up to date before printing.
tZ72Opcions tVQTPC_Dades::OpcionsImpressio(tTipusDocumentTPV parTipus, Money parImportCobrat, Money parImportCanvi,
                                           const QString& parDivisa, const QString& parNomDivisa)
{
    const tVQTPC_B_DadesTPV& cap = DocumentAparcat.Capcalera;
    tZ72Opcions o;
    // Anything that is neither ticket nor invoice falls to C2.
    const char* canal = parTipus == etdTPV_Ticket ? "TK" : parTipus == etdTPV_Factura ? "C3" : "C2";
    o.fPosaValorOpcio(L("canal"), L(canal));
    o.fPosaValorOpcio(L("serie"), cap.V_SER_FAC);
    o.fPosaValorOpcio(L("numerodocumento"), cap.V_NUM_DOC);
    o.fPosaValorOpcio(L("{num_cap}"), cap.V_NUM_CAP);
    if (parTipus != etdTPV_Ticket) {
        o.fPosaValorOpcio(L("P_MESA"), cap.V_MESA);
        o.fPosaValorOpcio(L("P_PERSONAS"), cap.V_PERSONAS);
    }
    if (parTipus == etdTPV_Albara)
        o.fPosaValorOpcio(L("HABITACION"), cap.V_HABITACI);
    o.fPosaValorOpcio(L("{DesdeTPV}"), L("S"));
    o.fPosaValorOpcio(L("tarifaForzada"), VQRetornaNumeroTarifa(parTipus == etdTPV_Ticket));
    // A document of type etdTPV_Albara carries no payment data, so the zero amounts and empty
    // texts ImprimirAlbara passes are not used.
    if (parTipus != etdTPV_Albara) {
        o.fPosaValorOpcio(L("COBRADO"), parImportCobrat.toDouble());
        o.fPosaValorOpcio(L("CAMBIO"), parImportCanvi.toDouble());
        o.fPosaValorOpcio(L("DIVISA"), parDivisa);
        o.fPosaValorOpcio(L("NOMBRE_DIVISA"), parNomDivisa);
    }
    if (IdiomesActius(Thread()))
        o.fPosaValorOpcio(L("{NumeroIdioma}"), cap.V_IDIOMA);
    return o;
}

namespace {
// OnImprimeixDocumentTPV is a static callback that may be unset; then nothing is printed and the
// result is false. Otherwise the result is the callback's own.
bool Imprimeix(bool parActivada, tZ72Opcions parOpcions)
{
    if (!parActivada || !tVQTPC_Dades::OnImprimeixDocumentTPV)
        return false;
    return tVQTPC_Dades::OnImprimeixDocumentTPV(parOpcions);
}
}  // namespace

// The printer flag is tested before the options are built, so a disabled printer costs no work.
// False can mean the printer is off, no callback is set or the callback reported failure.
bool tVQTPC_Dades::ImprimirTicket(Money parImportCobrat, Money parImportCanvi, const QString& parDivisa,
                                  const QString& parNomDivisa)
{
    if (!ImpressoraTPVActivada)
        return false;
    return Imprimeix(true, OpcionsImpressio(etdTPV_Ticket, parImportCobrat, parImportCanvi, parDivisa, parNomDivisa));
}

bool tVQTPC_Dades::ImprimirFactura(Money parImportCobrat, Money parImportCanvi, const QString& parDivisa,
                                   const QString& parNomDivisa)
{
    if (!ImpressoraTPVActivada)
        return false;
    return Imprimeix(true, OpcionsImpressio(etdTPV_Factura, parImportCobrat, parImportCanvi, parDivisa, parNomDivisa));
}

bool tVQTPC_Dades::ImprimirAlbara()
{
    if (!ImpressoraTPVActivada)
        return false;
    return Imprimeix(true, OpcionsImpressio(etdTPV_Albara, Money(), Money(), QString(), QString()));
}

// Uses the document's own number when it has one, otherwise works out the next one from the
// database. A failed query raises an Exception, so callers must be ready for it.
QString tVQTPC_Dades::TexteReferenciaATarja()
{
    const tVQTPC_B_DadesTPV& cap = DocumentAparcat.Capcalera;
    if (DadesEmpresa.TipusOperacio == etdTPV_Factura) {
        // The series in the document header goes first; the company's invoice series is used when
        // that is blank.
        const QString serie = cap.V_SER_FAC.trimmed().isEmpty() ? DadesEmpresa.SerieFactura.trimmed() : cap.V_SER_FAC.trimmed();
        if (cap.V_NUM_DOC != 0)
            return serie + u'-' + QString::number(cap.V_NUM_DOC);
        // The number the invoice will take; it is only taken for good when the document is posted.
        dal::Query q(tVQTPC_B::Connexio(),
                     L("SELECT F_NUM_FAC FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:SERIE ORDER BY F_NUM_FAC DESC"));
        q.SetParam(L("SERIE"), serie);
        if (!q.Open())
            throw Exception(q.LastError().message);
        // A series with no invoices yet starts at 1. Otherwise the descending order puts the
        // highest number in the first row, so 41 gives 42.
        if (q.Eof() || EsVariantNull(q.Value(0)))
            return serie + L("-1");
        return serie + u'-' + QString::number(q.Value(0).toLongLong() + 1);
    }
    if (cap.V_NUM_DOC != 0)
        return L("F.SIMP-") + QString::number(cap.V_NUM_DOC);
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT I_N_TICKET FROM KDINI"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    // No row or a null counts as 0, which makes the first ticket 1. From 999,998 the next is
    // 999,999, and from 999,999 it is 1 again.
    const qint64 ultim = q.Eof() || EsVariantNull(q.Value(0)) ? 0 : q.Value(0).toLongLong();
    // Ticket numbers wrap from 999,999 to 1.
    return L("F.SIMP-") + QString::number(ultim + 1 >= 1000000 || ultim + 1 < 1 ? 1 : ultim + 1);
}

// Composes two rows, each with a left and a right part, and sends them to Display when there is
// one and then to the tpvVisor device. parFila matters just for tmLiniaArticle and parCanvi just
// for tmTotaliCanvi.
void tVQTPC_Dades::PintarDisplay(tTIpusMissatgeVisor parTipusMiss, int parFila, Money parCanvi)
{
    QString l1, r1, l2, r2;
    const QString textImport = TextIdiomaOReserva(57103, L("Importe"));
    const QString textTotal = TextIdiomaOReserva(57104, L("Total"));
    switch (parTipusMiss) {
    // All four texts stay empty, which blanks both rows.
    case tmBuit:
        break;
    case tmMissatgeEspera:
        l1 = ValorOpcio(Thread(), L("I_DSP_1LIN")).trimmed();
        l2 = ValorOpcio(Thread(), L("I_DSP_2LIN")).trimmed();
        break;
    case tmLiniaArticle: {
        const QString descripcio = C(kColTPVDescripcio, parFila);
        const Money import = M(kColTPVImport, parFila);
        // A row without an article code, or with neither description nor amount, leaves the texts
        // empty, so the display is blanked rather than keeping the previous article.
        if ((!descripcio.trimmed().isEmpty() || !import.isZero()) && !C(kColTPVCodi, parFila).trimmed().isEmpty()) {
            l1 = descripcio;
            l2 = textImport;
            r2 = AlineaDreta(l2, Import2(import));
        }
        break;
    }
    case tmTotal:
        l1 = textTotal + u' ' + textImport;
        // With no left text, the amount is padded to the full 20 characters and ends at the right
        // edge.
        r2 = AlineaDreta(QString(), Import2(Acumulats.Total));
        break;
    case tmTotaliCanvi:
        l1 = textTotal + u' ' + textImport;
        r1 = AlineaDreta(l1, Import2(Acumulats.Total));
        l2 = TextIdiomaOReserva(57105, L("Cambio"));
        r2 = AlineaDreta(l2, Import2(parCanvi));
        break;
    }
    if (Display) {
        // Texts are compared trimmed because r1 and r2 carry alignment blanks. When nothing has
        // changed the return also skips the device, which avoids rewriting it on each timer tick.
        if (Display->Linea1().trimmed() == l1.trimmed() && Display->Linea1Dreta().trimmed() == r1.trimmed() &&
            Display->Linea2().trimmed() == l2.trimmed() && Display->Linea2Dreta().trimmed() == r2.trimmed())
            return;
        // Display takes left and right as separate texts, so the padding is dropped here; the
        // device rows below join them and need it.
        Display->Mostra(l1, r1.trimmed(), l2, r2.trimmed());
    }
    EnviaEscapeDispositiu(tpvVisor, D_ACCESO);
    EnviaEscapeDispositiu(tpvVisor, D_INICIO);
    EnviaEscapeDispositiu(tpvVisor, D_EXPA_ON);
    // Each row is brought to exactly 20 characters: short text is filled with blanks, which
    // overwrite what was there, and a long description is cut. The expanded mode is switched on
    // for the first row and off before the second.
    EnviaTexteDispositiu(tpvVisor, OmpleDreta(l1 + r1, kAmpladaVisor).left(kAmpladaVisor));
    EnviaEscapeDispositiu(tpvVisor, D_EXPA_OFF);
    EnviaTexteDispositiu(tpvVisor, OmpleDreta(l2 + r2, kAmpladaVisor).left(kAmpladaVisor));
    EnviaEscapeDispositiu(tpvVisor, D_FINAL);
}

// Shows the waiting message when the state is eTPC_Buit, or eTPC_Alta with no grid or an empty
// one, so it does not cover a sale that already has lines.
void tVQTPC_Dades::TimerDisplayTimer()
{
    if (fEstat() == eTPC_Buit || (fEstat() == eTPC_Alta && (Reixa == nullptr || Reixa->EstaReixaBuida())))
        PintarDisplay(tmMissatgeEspera, 0, Money());
}

void tVQTPC_Dades::ClickBotoIVAInclos()
{
    if (Reixa == nullptr)
        return;
    tZ72DadesDeThread* th = Thread();
    const int fila = Reixa->GetRow();
    const int tipus = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, fila)));
    const Money preu = M(kColTPVPreu, fila);
    // VAT is taken out when the document is not a ticket and its tariff level holds prices without
    // VAT; in the other cases it is added. The starting point is the price now in the grid, so a
    // second click works on the result of the first.
    const bool treu = !EsTiquet() && !PreuAmbIvaSegonsNivell(NivellTarifaTPV(TextAEnter(VQRetornaNumeroTarifa(false))), th);
    const Money nou = treu ? TreuIvaEmpresa(tipus, DonaDecimalsPreu(th), th, preu) : AfegeixIvaEmpresa(tipus, th, preu);
    S(kColTPVPreu, fila, MonedaAText(nou));
    // Order matters: the line amount is worked out from the new price, then the totals from the
    // line amounts, and last the totals are shown.
    PosaImportLinea(Reixa, fila);
    PeuCalculaTotals();
    PeuPosaTotals();
    Reixa->SetCol(kColTPVCodi);
}

void tVQTPC_Dades::FerInvitacio(bool parSiNo, int parARow)
{
    // The line can be changed in state eQuelm alone, and a call in another state is ignored
    // without a message.
    if (EstatVolnikQuelm() != eQuelm || Reixa == nullptr)
        return;
    // A line on the house is marked by a discount of 99. Undoing it empties the discount, so one
    // the line had before is not restored.
    S(kColTPVDTO, parARow, parSiNo ? L("99") : QString());
    PosaImportLinea(Reixa, parARow);
    // Comes after the line amount is recalculated, so the customer sees the new amount.
    PintarDisplay(tmLiniaArticle, parARow, Money());
    PeuCalculaTotals();
    PeuPosaTotals();
}
