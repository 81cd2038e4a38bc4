/*
 * Works out what a pre-bill prints before the open document is posted: captions, format group,
 * printer and the number it would get. OpcionsDocumentAparcat drives it. The document type gives
 * the channel, the channel gives the format group, printer and tray, and the company's counters or
 * the last invoice of a series give the number. Counters are only read here, so the number is a
 * forecast that another terminal may take first. FormatForcatPreCompte works apart from that path
 * and turns the format chosen afterwards into a stored report name.
 */
#include "VQ.Informes.TPVFXF_B.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Impressio.TPV.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }

// Null and invalid values become 0, so a counter that was never filled leads to number 1.
qint64 Enter(const QVariant& v) { return v.isNull() || !v.isValid() ? 0 : v.toLongLong(); }
QString Text(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed(); }

// The company row's counters and invoicing settings, read fresh: another terminal may have posted.
struct tComptadorsEmpresa {
    // These defaults stand when KDINI has no row: counters at 0 and tickets not invoiced one by
    // one.
    qint64 Tiquet = 0, Albara = 0;
    bool FacturaCadaTiquet = false;
    QString SerieTiquets;
};

tComptadorsEmpresa LlegeixComptadors(dal::Connection& c)
{
    dal::Query q(c, L("SELECT I_N_TICKET,I_N_ALBAR,I_FACT_TIC,I_SER_FACT FROM KDINI"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    tComptadorsEmpresa r;
    if (!q.Eof()) {
        r.Tiquet = Enter(q.Value(0));
        r.Albara = Enter(q.Value(1));
        // Only the letter I, in either case and with blanks trimmed, turns on one invoice per
        // ticket; an empty or different value leaves it off.
        r.FacturaCadaTiquet = Text(q.Value(2)).toUpper() == u"I";
        r.SerieTiquets = Text(q.Value(3));
    }
    return r;
}

// A series without invoices gives 0 through COALESCE, so its first number becomes 1. Only channel
// C counts.
qint64 UltimaFactura(dal::Connection& c, const QString& parSerie)
{
    dal::Query q(c, L("SELECT COALESCE(MAX(F_NUM_FAC),0) FROM KDFAC WHERE F_CANAL=:pCANAL AND F_SERIE=:pSERIE"));
    q.SetParam(L("pCANAL"), L("C"));
    q.SetParam(L("pSERIE"), parSerie);
    if (!q.Open())
        throw Exception(q.LastError().message);
    return q.Eof() ? 0 : Enter(q.Value(0));
}

}  // namespace

QString CanalPreCompte(tTipusDocumentTPV parTipus)
{
    // Delivery notes and invoices use the channels of posted documents, without the _PARK ending;
    // a ticket and any other type fall to the open ticket's channel.
    switch (parTipus) {
    case etdTPV_Albara: return L("C2");
    case etdTPV_Factura: return L("C3");
    default: return L("TK_PARK");
    }
}

int SeguentNumeroDocumentTPV(qint64 parUltim)
{
    // The sum is made in 64 bits and narrowed only after the range check. 41 gives 42, 999999
    // gives 1, and a negative counter such as -5 also gives 1.
    const qint64 n = parUltim + 1;
    return n >= 1000000 || n < 1 ? 1 : int(n);
}

tZ72Opcions OpcionsDocumentAparcat(tZ72DadesDeThread* parThread, const tVQDocumentPreCompte& d)
{
    if (parThread == nullptr)
        throw Exception(L("No hay empresa abierta."));
    tZ72Opcions o;
    const QString canal = CanalPreCompte(d.Tipus);
    QString grup, format;
    int impressora = 0, safata = 0;
    // Asks for the point of sale's own formats (true) and fills the four variables that follow the
    // flag. A group such as VETK is then stored as KDVETK.
    tVQTPVImpressio::KDVECIdentificaFormatLLista(canal, true, grup, format, impressora, safata);
    o.fPosaValorOpcio(L("GrupoFormatos"), L("KD") + grup);
    // Zero means no printer or tray of the user's own. The option is then left out, not stored as
    // 0.
    if (impressora != 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata != 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    // The customer's language counts only when the company works with languages; otherwise the
    // option is absent.
    if (d.IdiomaClient > 0 && IdiomesActius(parThread))
        o.fPosaValorOpcio(L("{NumeroIdioma}"), d.IdiomaClient);

    const bool tiquet = d.Tipus == etdTPV_Ticket;
    if (tiquet) {
        // Without the global object the label is the salesman's, as it is for programs other than
        // QUORVA.
        const bool restaurant = ExisteixGLOB() && GLOB().Programa() == u"QUORVA";
        o.fPosaValorOpcio(L("DescripcioNumero"), (restaurant ? Tx(56601, "Camarero") : Tx(56602, "Vendedor")) + u' '
                                                     + d.Cambrer.trimmed());
        o.fPosaValorOpcio(L("DescripcioConcepte"), QString());
    } else {
        o.fPosaValorOpcio(L("DescripcioNumero"), Tx(56603, "Cliente") + u' ' + QString::number(d.Client));
        o.fPosaValorOpcio(L("DescripcioConcepte"), d.NomClient.trimmed());
    }
    o.fPosaValorOpcio(L("NumCap"), d.NumCap);

    dal::Connection& cx = parThread->ConnexioEmpresa();
    const tComptadorsEmpresa comptadors = LlegeixComptadors(cx);
    const QString nom = d.NomDocument.trimmed();
    // A ticket with its own counter shows no number in its title. When each ticket is invoiced it
    // skips this branch and the delivery note's, and is numbered as an invoice.
    if (tiquet && !comptadors.FacturaCadaTiquet) {
        o.fPosaValorOpcio(L("numerodocumento"), SeguentNumeroDocumentTPV(comptadors.Tiquet));
        o.fPosaValorOpcio(L("Titol"), nom);
    } else if (d.Tipus == etdTPV_Albara) {
        const int numero = SeguentNumeroDocumentTPV(comptadors.Albara);
        o.fPosaValorOpcio(L("numerodocumento"), numero);
        o.fPosaValorOpcio(L("Titol"), nom + L("   ") + QString::number(numero));
    } else {
        // An invoice takes the party's series; a ticket invoiced on its own is posted under the
        // company's ticket series, so that is the series whose last invoice counts.
        const QString serie = tiquet ? comptadors.SerieTiquets : d.SerieFactura.trimmed();
        // With series A and last invoice 120, the number is 121 and the title ends in "A/121".
        const int numero = SeguentNumeroDocumentTPV(UltimaFactura(cx, serie));
        o.fPosaValorOpcio(L("numerodocumento"), numero);
        o.fPosaValorOpcio(L("Titol"), nom + L("   ") + serie + u'/' + QString::number(numero));
        o.fPosaValorOpcio(L("serie"), serie);
    }
    o.fPosaValorOpcio(L("Color"), qint64(d.Color));
    o.fPosaValorOpcio(L("Tipus"), int(d.Tipus));
    o.fPosaValorOpcio(L("CaptionVentana"), d.Caption);
    return o;
}

QString FormatForcatPreCompte(const QString& parFormato)
{
    // With KD as the module code, "FTK01" becomes "KD_FMT_TK01". The F must be upper case; other
    // answers, including those starting with M, pass through trimmed but otherwise unchanged.
    const QString f = parFormato.trimmed();
    if (f.startsWith(u'F'))
        return (ExisteixGLOB() ? GLOB().Programa2() : L("KD")) + L("_FMT_") + f.mid(1);
    return f;
}
