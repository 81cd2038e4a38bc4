/*
 * Decides what the five two-line buttons do and carries out the small database and text rules
 * behind some of those actions. AccioBoto2Lin hands the context to one function per button, and
 * each of these tests its rules from top to bottom, so the first match wins and moving a rule can
 * change the answer. These decisions depend on the context alone and touch no shared state. The
 * posted mark and the new customer work on the company connection and report failure through their
 * results, without showing anything.
 */
#include "KD.Operacions.Vendes.Accions.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

namespace kdvecl {

namespace {

bool Cobrament(tPosicio p) { return p == epImprCobr || p == epImprAnticips || p == epImprResteCobrAnticips; }

// Unlike the other buttons, A never answers Cap: whatever no rule claims, such as the footer of a
// sales quotation for an ordinary customer, toggles the stock view.
tKDAccio2Lin AccioA(const tKDContextAccio& c)
{
    const bool venda = c.Costat == eVenda;
    if (c.Posicio == epGridCodi && venda && c.Tipus == eComanda)
        return tKDAccio2Lin::ValidaLiniaComanda;
    if (Cobrament(c.Posicio))
        return tKDAccio2Lin::Anticips;
    if (c.Posicio == epPeu && venda && c.Tipus == ePressupost && (c.ParticipantOcasional || c.Preclient))
        return tKDAccio2Lin::CreaClient;
    if (c.Posicio == epPeu && venda && c.Tipus == eAlbara && c.Tracabilitat)
        return tKDAccio2Lin::RepartPartides;
    // Any state other than evBuit recalculates, whatever the kind, so the template rule below is
    // reached just from an empty window.
    if (c.Posicio == epIdentificaCliPro && c.Estat != evBuit)
        return tKDAccio2Lin::Recalcula;
    if (c.Posicio == epIdentificaCliPro && c.Tipus == ePlantilla)
        return tKDAccio2Lin::GeneraPlantilles;
    return tKDAccio2Lin::VistaStock;
}

tKDAccio2Lin AccioB(const tKDContextAccio& c)
{
    switch (c.Posicio) {
    case epIdentificaCliPro:
        // Channels C2 and C3: sales delivery notes and invoices.
        return c.Costat == eVenda && (c.Tipus == eAlbara || c.Tipus == eFactura) ? tKDAccio2Lin::Reimpressio
                                                                                  : tKDAccio2Lin::Cap;
    case epGridDte: return tKDAccio2Lin::DescompteNumerat;
    case epImprCobr: return tKDAccio2Lin::OmpleCobrament;
    case epImprAnticips: return tKDAccio2Lin::OmpleAnticips;
    case epImprResteCobrAnticips: return tKDAccio2Lin::OmpleResteCobrament;
    case epPeu: return tKDAccio2Lin::CampsExtra;
    default: return tKDAccio2Lin::Cap;
    }
}

tKDAccio2Lin AccioC(const tKDContextAccio& c)
{
    if (c.Posicio == epIdentificaCliPro)
        return tKDAccio2Lin::CanviTipus;
    // On a tall invoice footer this rule takes epPeu before MidaPeu can. The footer height is then
    // changed from epImprCobr or epContrapartida; once the footer is short, epPeu gives MidaPeu
    // again.
    if (c.Posicio == epGridIVA || (c.Posicio == epPeu && c.Tipus == eFactura && c.PeuGran))
        return tKDAccio2Lin::ModificaIvas;
    if (c.Posicio == epGridPreu)
        return tKDAccio2Lin::IvaPreu;
    if (c.Posicio == epImprCobr || c.Posicio == epContrapartida || c.Posicio == epPeu)
        return tKDAccio2Lin::MidaPeu;
    return tKDAccio2Lin::Cap;
}

tKDAccio2Lin AccioD(const tKDContextAccio& c)
{
    const bool venda = c.Costat == eVenda;
    if (c.Posicio == epGridDescripcio)
        return tKDAccio2Lin::AtributLinia;
    if (c.Posicio == epGridQuantitat)
        return tKDAccio2Lin::TallesColors;
    if (c.Posicio == epIdentificaCliPro)
        return venda ? tKDAccio2Lin::TractamentAlbarans : tKDAccio2Lin::Cap;
    // The range test relies on the order in which tPosicio declares its values: a position
    // inserted between epImprCobr and epContrapartida would get the adjustment panel on purchases
    // too.
    if (!venda && ((c.Posicio >= epImprCobr && c.Posicio <= epContrapartida) || c.Posicio == epPeu))
        return tKDAccio2Lin::AjustPeu;
    if (venda && c.Posicio == epPeu)
        return tKDAccio2Lin::QuePinta;
    if (c.Posicio == epGridCodi && c.Tipus == eComanda)
        return venda ? tKDAccio2Lin::ImportaComandes : tKDAccio2Lin::ImportaStockMinim;
    return tKDAccio2Lin::Cap;
}

tKDAccio2Lin AccioE(const tKDContextAccio& c)
{
    if (c.Posicio == epPeu && c.Tipus == eFactura)
        return tKDAccio2Lin::MarcaComptabilitzada;
    if (c.Posicio == epGridCodi)
        return tKDAccio2Lin::ImportaDocuments;
    if (c.Posicio == epGridDescripcio)
        return tKDAccio2Lin::EditorComentari;
    return tKDAccio2Lin::Cap;
}

}  // namespace

tKDAccio2Lin AccioBoto2Lin(char parBoto, const tKDContextAccio& parContext)
{
    switch (parBoto) {
    case 'A': return AccioA(parContext);
    case 'B': return AccioB(parContext);
    case 'C': return AccioC(parContext);
    case 'D': return AccioD(parContext);
    case 'E': return AccioE(parContext);
    default: return tKDAccio2Lin::Cap;
    }
}

// Independent of what AccioE answers: the follow-up also runs where E itself does nothing, for
// instance at the footer of a purchase order.
bool SeguimentBotoE(const tKDContextAccio& c)
{
    return !(c.Posicio == epPeu && c.Costat == eVenda && c.Tipus == eComanda);
}

bool CanviaProformaBotoE(const tKDContextAccio& c)
{
    return SeguimentBotoE(c) && (c.Posicio == epIdentificaCliPro || c.Posicio == epPeu) && c.Costat == eVenda &&
           c.Tipus == ePressupost;
}

// The state must be evBuit; once a document is loaded, E leaves the focus alone.
bool EnfocaClientBotoE(const tKDContextAccio& c)
{
    return c.Posicio == epIdentificaCliPro && c.Estat == evBuit && c.Costat == eVenda &&
           (c.Tipus == eAlbara || c.Tipus == eFactura);
}

std::pair<int, int> TextsProforma(bool parProforma)
{
    return parProforma ? std::pair{39741, 39794} : std::pair{39735, 39790};
}

// Blanks around the mark are ignored, so "S " counts as "S", but case matters: "s" is an unknown
// mark and clears the attribute.
QString SeguentAtributLinia(const QString& parAtribut)
{
    const QString a = parAtribut.trimmed();
    if (a.isEmpty())
        return QStringLiteral("S");
    if (a == u"S")
        return QStringLiteral("N");
    if (a == u"N")
        return QStringLiteral("X");
    return QString();
}

// On sales "3" asks parCampParticipant for "C_DTO_MAR3". Text that names no discount, "0"
// included, comes back exactly as typed, blanks and all, and so does any text when no reader is
// given.
QString DescompteNumerat(tEstatCompraVenda parCostat, const QString& parText,
                         const std::function<QString(const QString& parCamp)>& parCampParticipant)
{
    const QString t = parText.trimmed();
    // Only a single digit names a discount: "12" or "3,5" stay as typed.
    if (t.size() != 1 || t.at(0) < u'1' || t.at(0) > u'9' || !parCampParticipant)
        return parText;
    return parCampParticipant(QString::fromLatin1(parCostat == eVenda ? "C_DTO_MAR" : "P_DTO_MAR") + t);
}

// 0 becomes 1 and 1 becomes 0; a stored 2 counts as even and becomes 1.
int SeguentEstatComptabilitzada(int parEstat) { return (parEstat + 1) % 2; }

bool GravaEstatComptabilitzada(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie,
                               qint64 parNumero, int parEstat, QString& parError)
{
    dal::Connection& c = parContext.ConnexioEmpresa();
    if (!c.Connected()) {
        parError = QStringLiteral("No hay ninguna empresa abierta.");
        return false;
    }
    dal::Query q(c, QStringLiteral("UPDATE KDFAC SET F_STATUS=:status\n"
                                   "WHERE (F_CANAL=:canal) AND (F_SERIE=:serie) AND (F_NUM_FAC=:numfac)"));
    q.SetParam(QStringLiteral("status"), parEstat);
    q.SetParam(QStringLiteral("canal"), QString::fromLatin1(parCostat == eVenda ? "C" : "P"));
    q.SetParam(QStringLiteral("serie"), parSerie);
    q.SetParam(QStringLiteral("numfac"), parNumero);
    if (!q.Exec()) {
        parError = q.LastError().message;
        return false;
    }
    // An update that matches no row is not an SQL error, so the count is what reveals that the
    // invoice was deleted in the meantime.
    if (q.RowsAffected() < 1) {
        parError = QStringLiteral("La factura ya no existe.");
        return false;
    }
    return true;
}

tZ72Opcions OpcionsTallesColors(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parCodi,
                                const QString& parDescripcio, int parMagatzem)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), parCodi);
    o.fPosaValorOpcio(QStringLiteral("Descripcion_Articulo"), parDescripcio);
    o.fPosaValorOpcio(QStringLiteral("Almacen"), parMagatzem);
    o.fPosaValorOpcio(QStringLiteral("TipoDocumento"), int(parTipus));
    // The grid is told the side as a number: 2 for sales, 1 for purchases.
    o.fPosaValorOpcio(QStringLiteral("Operacion"), parCostat == eVenda ? 2 : 1);
    return o;
}

// Numbering must run without gaps from 0: with TC0, TC1 and TC3 present, the loop stops at the
// missing TC2 and returns two pairs.
QList<std::pair<QString, QString>> RespostesTallesColors(const tZ72Opcions& parOpcions)
{
    QList<std::pair<QString, QString>> r;
    for (int n = 0; parOpcions.ExisteixOpcio(QStringLiteral("TC") + QString::number(n)); ++n)
        r.append({parOpcions.fBuscaValorOpcio(QStringLiteral("TC") + QString::number(n)).toString(),
                  parOpcions.fBuscaValorOpcio(QStringLiteral("ST") + QString::number(n)).toString()});
    return r;
}

// Cap means success; any other result names the step that failed. potFerPas is asked before the
// copy and before the commit, and a refusal is handled like a failure of that step, with a
// rollback.
tKDPasConversio CreaClientOcasional(const tKDDadesPreclient& d, int& parClient,
                                    const std::function<bool(tKDPasConversio)>& potFerPas)
{
    // Set before anything can fail, so that each early return leaves -1.
    parClient = -1;
    tZ72DadesDeThread* thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!thread || !thread->ConnexioEmpresa().Connected())
        return tKDPasConversio::Transaccio;
    dal::Connection& c = thread->ConnexioEmpresa();
    thread->RefrescaValorsTaulaINI();
    dal::TransactionOptions opcions;
    // A lock held by another user then fails at once instead of holding up the window.
    opcions.wait = false;
    if (!c.StartTransaction(opcions))
        return tKDPasConversio::Transaccio;
    int numero = -1;
    // The tests short-circuit: when potFerPas refuses, the copy is not attempted. A negative
    // number from the copy means that no customer was stored.
    if ((potFerPas && !potFerPas(tKDPasConversio::NumeroClient)) ||
        (numero = CopiaPreclientAClient(d.nom, d.domicili, d.localitat, d.nif, d.descompteGeneral, d.descomptePP,
                                        d.venedor, d.magatzem, d.bancRemesa, d.formaPagament, d.divisa)) < 0) {
        c.Rollback();
        return tKDPasConversio::NumeroClient;
    }
    if ((potFerPas && !potFerPas(tKDPasConversio::Transaccio)) || !c.Commit()) {
        c.Rollback();
        return tKDPasConversio::Transaccio;
    }
    // The caller gets the number after the commit, so it never holds one that was rolled back.
    parClient = numero;
    return tKDPasConversio::Cap;
}

}  // namespace kdvecl
