/*
 * Prints the point of sale's tickets, delivery notes and invoices, and the kitchen tickets. For a
 * sale document the options are completed from the stored header, the channel then selects format
 * and printer, and the commercial print run does the rest, with Previ adding the point-of-sale
 * variables. A kitchen ticket instead builds a temporary table from its option text and prints
 * from that. Options carry the state between the steps, including "{Listado_No_Ha_Impreso}",
 * through which a failed run is told to the caller. InstallaImpressioTPV connects both printers to
 * the sale and kitchen code.
 */
#include "VQ.Impressio.TPV.h"

#include "KD.Operacions.Vendes.Impressio.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Covers an invalid variant, a Qt null and the program's own null, so the converters below give an
// empty text or zero for each of them.
bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }
QString Text(const QVariant& v) { return EsNul(v) ? QString() : v.toString(); }
int Enter(const QVariant& v)
{
    if (EsNul(v))
        return 0;
    // A Money value loses its decimals toward zero, so 12.75 gives 12; other types are converted
    // through their text.
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString().trimmed());
}
Money Moneda(const QVariant& v)
{
    if (EsNul(v))
        return {};
    // Money is returned as it is, which avoids a round trip through text or floating point; only a
    // double is converted numerically, the rest being parsed as text.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::Double)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaAmbPunt(v.toString().trimmed());
}

QString Opcio(const tZ72Opcions& o, const char* nom) { return Text(o.fBuscaValorOpcio(L(nom))); }

// May be null before the global object exists or has a main thread; ValorINI and ValorUSU turn
// that into an empty text, so callers need no check of their own.
tZ72DadesDeThread* ThreadPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

QString ValorINI(tZ72DadesDeThread* t, const char* camp)
{
    return t ? Text(t->ValorINI(L(camp))).trimmed() : QString();
}
QString ValorUSU(const QString& camp)
{
    tZ72DadesDeThread* t = ThreadPrincipal();
    return t ? Text(t->ValorUSU(camp)).trimmed() : QString();
}

// The name of the user's printer n (1..3 printers, 4..6 kitchen printers).
QString NomImpressoraUsuari(int n)
{
    switch (n) {
    case 2: return ValorUSU(L("U_I_NOMBRE_2"));
    case 3: return ValorUSU(L("U_I_NOMBRE_3"));
    case 4: return ValorUSU(L("U_I_ELA1"));
    case 5: return ValorUSU(L("U_I_ELA2"));
    case 6: return ValorUSU(L("U_I_ELA3"));
    // Number 1 lands here together with any number outside 2..6, so an unexpected number means the
    // first printer.
    default: return ValorUSU(L("U_I_NOMBRE"));
    }
}

void InformaError(const QString& parText)
{
    // A handler that is set takes the message over completely and nothing is posted to the main
    // window. With neither handler nor global object the message is dropped.
    if (OnErrorImpressioTPV) {
        OnErrorImpressioTPV(parText);
        return;
    }
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_MostraMissatge, parText, QStringLiteral("Punto de venta"));
}

// Whether a named printer is known to the system; an unknown one is reported by its name.
bool ComprovaImpressora(const QString& parNom, const QString& parDocument)
{
    if (parNom.isEmpty())
        return true;  // the system's default printer
    tZ72Printer p(&ImpressoraPrograma().Servei());
    if (p.BuscaPrinterIndexImpressora(parNom) >= 0)
        return true;
    InformaError(QStringLiteral("No se ha podido imprimir %1: la impresora \"%2\" no existe.").arg(parDocument, parNom));
    return false;
}

}  // namespace

// ---- tVQTPVImpressio ----

tVQTPVImpressio::tVQTPVImpressio(QObject* aOwner) : tKDVECLImpressio(aOwner) {}
tVQTPVImpressio::~tVQTPVImpressio() = default;

tZ72DestiLlista tVQTPVImpressio::DestiSegonsTPVPreview(tZ72DestiLlista parDesti)
{
    // Just the printer destination can be redirected; a caller that asked for another destination
    // keeps it.
    if (parDesti != tZ72DestiLlistaImpressora)
        return parDesti;
    // The global parameter list comes first; when it is empty the process arguments stand in,
    // without the program name. The match is on the whole parameter and case-sensitive, so
    // "/tpvpreview" does not count.
    QStringList parametres = ExisteixGLOB() ? GLOB().ParametresLiniaComandes : QStringList();
    if (parametres.isEmpty() && QCoreApplication::instance())
        parametres = QCoreApplication::arguments().mid(1);
    return parametres.contains(L("/TPVPREVIEW"), Qt::CaseSensitive) ? tZ72DestiLlistaPantalla : parDesti;
}

// Completes the options from the sale header named by "{num_cap}". It returns false for a header
// whose type is not A, T or F; with no such option, a non-numeric one or no header found, the
// options stay as the caller gave them and just the ticket step at the end applies. A query that
// cannot open throws.
bool tVQTPVImpressio::PreparaOpcions(tZ72Opcions& o)
{
    tZ72DadesDeThread* th = ThreadPrincipal();
    const QString numCap = Opcio(o, "{num_cap}").trimmed();
    bool numeric = false;
    const qint64 num = numCap.toLongLong(&numeric);
    if (th != nullptr && o.ExisteixOpcio(L("{num_cap}")) && numeric) {
        // The left join returns the header even when KDTPL has no lines for it. The joined
        // V_NUM_CAP is null in that case, and that null is what later tells a posted document from
        // a parked one. A header with several lines gives several rows, of which the first is
        // enough.
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT V_MESA,V_PERSONAS,V_HABITACI,V_CLI_HOT,V_TIP_DOC,V_SER_FAC,V_NUM_DOC,KDTPL.V_NUM_CAP\r\n"
                       "FROM KDTPV LEFT JOIN KDTPL ON KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP\r\n"
                       "WHERE (KDTPV.V_NUM_CAP=:NUMCAP)"));
        q.SetParam(L("NUMCAP"), num);
        if (!q.Open())
            throw Exception(q.LastError().message);
        if (!q.Eof()) {
            // Outside the restaurant product the options are still written, as 0 or empty, which
            // replaces whatever the caller had left in them.
            const bool restaurant = ExisteixGLOB() && GLOB().Programa2B() == u"VQ";
            o.fPosaValorOpcio(L("P_MESA"), restaurant ? Enter(q.Value(0)) : 0);
            o.fPosaValorOpcio(L("P_PERSONAS"), restaurant ? Enter(q.Value(1)) : 0);
            o.fPosaValorOpcio(L("HABITACION"), restaurant ? Text(q.Value(2)).trimmed() : QString());
            o.fPosaValorOpcio(L("CLIENTE_MARPUL"), restaurant ? Enter(q.Value(3)) : 0);
            const QString tipus = Text(q.Value(4)).trimmed();
            const bool ambLinies = !EsNul(q.Value(7));
            const int numDoc = Enter(q.Value(6));
            // A header that still has lines gets the parked channel and no number; one without
            // them gets the posted channel and its number. Type T thus gives "TK_PARK", or "TK"
            // plus numerodocumento.
            auto posa = [&](const char* posted, const char* oberta) {
                o.fPosaValorOpcio(L("canal"), L(ambLinies ? oberta : posted));
                if (!ambLinies)
                    o.fPosaValorOpcio(L("numerodocumento"), numDoc);
            };
            if (tipus == u"A") {
                posa("C2", "C2_PARK");
                o.fPosaValorOpcio(L("serie"), L("A"));
            } else if (tipus == u"T") {
                posa("TK", "TK_PARK");
                // A ticket is named by its series wherever it prints, as its payment print names it:
                // the one it was numbered in, or the tickets' own.
                const QString serie = Text(q.Value(5)).trimmed();
                // With I_FACT_TIC at "I" the configured series wins even when the header holds
                // one; otherwise it is just the fallback for an empty series.
                o.fPosaValorOpcio(L("serie"), serie.isEmpty() || ValorINI(th, "I_FACT_TIC") == u"I"
                                                  ? ValorINI(th, "I_SER_FACT")
                                                  : serie);
            } else if (tipus == u"F") {
                posa("C3", "C3_PARK");
                o.fPosaValorOpcio(L("serie"), Text(q.Value(5)).trimmed());
            } else {
                return false;
            }
        }
    }
    // Read again here because the channel may have been set above or may come straight from the
    // caller, as in a reprint.
    const QString canal = Opcio(o, "canal");
    if (canal.startsWith(L("TK"))) {
        // The mark is written before the channel can change: a "TK" turned into "C3" would no
        // longer be recognisable as a ticket by its channel. "TK_PARK" and "TK_MEMBRETE" get the
        // mark too but keep their channel.
        o.fPosaValorOpcio(L("{EsTicket}"), L("S"));
        if (canal == u"TK" && ValorINI(th, "I_FACT_TIC") == u"I")
            o.fPosaValorOpcio(L("canal"), L("C3"));  // the ticket was posted as its own invoice
    }
    return true;
}

// Turns a channel into a document type, then reads the user's format, tray and printer for that
// type. An unknown channel returns early with an empty format, which ExecutaDocumentSenseOpEnPro
// takes as nothing to print. The point-of-sale tests for C2 and C3 must stay ahead of the general
// ones, which would otherwise match first and give the commercial types.
void tVQTPVImpressio::KDVECIdentificaFormatLLista(const QString& parCanal, bool parDesdeTPV, QString& parTipusDocument,
                                                  QString& parNomFormat, int& parImpressora, int& parSafata)
{
    parTipusDocument.clear();
    parNomFormat.clear();
    parImpressora = 0;
    parSafata = 0;
    if (parCanal == u"TK" || parCanal == u"TK_PARK" || parCanal == u"TK_MEMBRETE")
        parTipusDocument = L("VETK");
    else if (parCanal.startsWith(L("C2")) && parDesdeTPV)
        parTipusDocument = L("VTCA");
    else if (parCanal.startsWith(L("C3")) && parDesdeTPV)
        parTipusDocument = L("VTCF");
    else if (parCanal == u"C@" || parCanal == u"C0")
        parTipusDocument = L("VECP");
    else if (parCanal == u"C1")
        parTipusDocument = L("VECC");
    else if (parCanal.startsWith(L("C2")))
        parTipusDocument = L("VECA");
    else if (parCanal.startsWith(L("C3")))
        parTipusDocument = L("VECF");
    else if (parCanal == u"C5")
        parTipusDocument = L("OTFX");
    else if (parCanal == u"P0" || parCanal == u"P1")
        parTipusDocument = L("COCP");
    else if (parCanal == u"P2")
        parTipusDocument = L("CORP");
    else if (parCanal == u"P3")
        parTipusDocument = L("COEF");
    else
        return;
    // The default is built from the type, so VETK gives KDVETK01. VTCA and VTCF are the exceptions
    // and share the default formats of VECA and VECF.
    QString defecte = L("KD") + parTipusDocument + L("01");
    if (parTipusDocument == u"VTCA")
        defecte = L("KDVECA01");
    else if (parTipusDocument == u"VTCF")
        defecte = L("KDVECF01");
    parNomFormat = ValorUSU(L("U_FMT") + parTipusDocument);
    if (parNomFormat.isEmpty())
        parNomFormat = defecte;
    // The setting names are composed the same way: for VETK the tray is read from U_FVETK_B and
    // the printer from U_FVETK_I.
    parSafata = TextAEnter(ValorUSU(L("U_F") + parTipusDocument + L("_B")));
    parImpressora = TextAEnter(ValorUSU(L("U_F") + parTipusDocument + L("_I")));
    // Here 0 stands for no usable choice; the callers turn it into the first printer.
    if (parImpressora < 0 || parImpressora > 3)
        parImpressora = 0;
}

void tVQTPVImpressio::KDVECIdentificaFormatLLista(tZ72DadesDeThread* parThread, const QString& parCanal,
                                                  bool parDesdeTPV, QString& parGrupFormats, QString& parNomFormat,
                                                  int& parNumImpre, int& parNumBandeja)
{
    Q_UNUSED(parThread);
    int impressora = 0;
    KDVECIdentificaFormatLLista(parCanal, parDesdeTPV, parGrupFormats, parNomFormat, impressora, parNumBandeja);
    // This overload reports a printer that can be used directly, so 0 becomes 1 while 2 and 3 pass
    // unchanged.
    parNumImpre = impressora >= 1 && impressora <= 3 ? impressora : 1;
}

void tVQTPVImpressio::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions,
                                                  tZ72Printer* parImpressora, QIODevice* parStreamDesti,
                                                  dal::Connection* parConnection, QPainter* parCanvas)
{
    // The destination is a reference, so the caller also sees a switch to preview. It has to be
    // settled first because the printer check below applies to real printing alone.
    parDesti = DestiSegonsTPVPreview(parDesti);
    parOpcions.fPosaValorOpcio(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    if (!PreparaOpcions(parOpcions)) {
        parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        return;
    }
    const QString canal = Opcio(parOpcions, "canal");
    QString tipus, format;
    int impressora = 0, safata = 0;
    // The presence of "{DesdeTPV}" is what counts here, not its value. The channel is the one
    // PreparaOpcions left, so a ticket posted as an invoice takes the invoice format.
    KDVECIdentificaFormatLLista(canal, parOpcions.ExisteixOpcio(L("{DesdeTPV}")), tipus, format, impressora, safata);
    if (format.isEmpty()) {
        parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        return;
    }
    // A printer the system does not know is reported by its name before anything is prepared.
    if (parDesti == tZ72DestiLlistaImpressora && parImpressora == nullptr) {
        // The label follows the final channel: TK_MEMBRETE is tested before the general TK prefix
        // that would also match it, and whatever is neither ticket nor delivery note is called an
        // invoice.
        QString descripcio = canal == u"TK_MEMBRETE" ? L("Membrete de ticket")
                             : canal.startsWith(L("TK"))  ? L("Ticket")
                             : canal.startsWith(L("C2"))  ? L("Albarán")
                                                          : L("Factura");
        const int numDoc = Enter(parOpcions.fBuscaValorOpcio(L("numerodocumento")));
        const QString serie = Opcio(parOpcions, "serie").trimmed();
        // Parked documents and a number of 0 keep the bare label. Otherwise series A and number
        // 125 give "Ticket A/125", or "Ticket 125" without a series.
        if (numDoc != 0 && !canal.endsWith(L("_PARK")))
            descripcio += u' ' + (serie.isEmpty() ? QString() : serie + u'/') + QString::number(numDoc);
        // An unset printer choice falls back to the user's first printer. Its name may be empty,
        // which ComprovaImpressora accepts as the default printer.
        const QString nom = NomImpressoraUsuari(impressora >= 1 && impressora <= 3 ? impressora : 1);
        if (!ComprovaImpressora(nom, descripcio)) {
            parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            return;
        }
        // The print queue reports a job the printer refused by its description, which names the printer.
        if (!nom.isEmpty())
            parOpcions.fPosaValorOpcio(L("{DescripcionSufijo}"), QStringLiteral(" en la impresora ") + nom);
    }
    tKDVECLImpressio::ExecutaDocumentSenseOpEnPro(parDesti, parOpcions, parImpressora, parStreamDesti, parConnection,
                                                  parCanvas);
}

bool tVQTPVImpressio::Previ(tLLComponent& parComponent)
{
    // The document's lines, header and VAT come from the commercial print run, as every document's.
    tKDVECLImpressio::Previ(parComponent);
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    tLLDocument* doc = informe != nullptr ? informe->Document() : nullptr;
    // A component that is not a report, or a report without a document, needs none of these
    // variables, and that is not a failure.
    if (informe == nullptr || doc == nullptr)
        return true;
    tZ72DadesDeThread* th = doc->ThreadZ72Ptr != nullptr ? doc->ThreadZ72Ptr : ThreadPrincipal();
    tZ72Opcions& o = informe->Opcions;
    // The values only the point of sale supplies always exist; a caller that passes the time (the
    // reprint) gets none.
    if (!o.ExisteixOpcio(L("HORA_TICKET")))
        o.fPosaValorOpcio(L("HORA_TICKET"), ValorINI(th, "I_PRN_HORA") == u"S"
                                                ? QDateTime::currentDateTime().toString(L("dd/MM/yyyy HH:mm"))
                                                : QString());
    else
        o.fPosaValorOpcio(L("HORA_TICKET"), QString());
    // Amounts default to a number and the currency fields to a text, so a format can use them
    // whether or not the sale supplied a payment. Values already given by the caller are kept.
    for (const char* nom : {"COBRADO", "CAMBIO"})
        if (!o.ExisteixOpcio(L(nom)))
            o.fPosaValorOpcio(L(nom), 0.0);
    for (const char* nom : {"DIVISA", "NOMBRE_DIVISA"})
        if (!o.ExisteixOpcio(L(nom)))
            o.fPosaValorOpcio(L(nom), QString());
    // Published after the defaults above, so each variable has a value when the format is
    // evaluated. Amounts pass through Moneda because the option may hold Money, a double or text.
    if (informe->Avaluador) {
        tLLAvaluador& a = *informe->Avaluador;
        a.AfegeixVariable(L("HORA_TICKET"), Opcio(o, "HORA_TICKET"));
        a.AfegeixVariable(L("COBRADO"), Moneda(o.fBuscaValorOpcio(L("COBRADO"))).toDouble());
        a.AfegeixVariable(L("CAMBIO"), Moneda(o.fBuscaValorOpcio(L("CAMBIO"))).toDouble());
        a.AfegeixVariable(L("DIVISA"), Opcio(o, "DIVISA"));
        a.AfegeixVariable(L("NOMBRE_DIVISA"), Opcio(o, "NOMBRE_DIVISA"));
        a.AfegeixVariable(L("CANAL"), Opcio(o, "canal"));
        // A missing mark reads as empty and gives "N", so the format can compare against two
        // values.
        a.AfegeixVariable(L("ES_TICKET"), Opcio(o, "{EsTicket}") == u"S" ? L("S") : L("N"));
        a.AfegeixVariable(L("HABITACION"), Opcio(o, "HABITACION"));
    }
    return true;
}

// ---- tVQTPVImpressioTicketElaboracio ----

tVQTPVImpressioTicketElaboracio::tVQTPVImpressioTicketElaboracio(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tVQTPVImpressioTicketElaboracio::~tVQTPVImpressioTicketElaboracio() = default;

// Prints one kitchen ticket on the kitchen printer numbered 1 to 3. Having nothing to do, because
// the number is out of range or the user has no printer set for it, counts as success; false means
// that the printer is unknown or that the run reported not printing.
bool tVQTPVImpressioTicketElaboracio::ImprimirElaboracio(tZ72Opcions& parOpcions)
{
    const int n = Enter(parOpcions.fBuscaValorOpcio(L("NumeroElaboracion")));
    if (n < 1 || n > 3)
        return true;
    // Indexed by n - 1, so kitchen printer 2 reads U_I_ELA2 and U_FMTELA2 and falls back to
    // KDELA202 when no format is set.
    static const char* const defectes[] = {"KDELA101", "KDELA202", "KDELA301"};
    const QString impressora = ValorUSU(L("U_I_ELA") + QString::number(n));
    if (impressora.isEmpty())
        return true;
    QString format = ValorUSU(L("U_FMTELA") + QString::number(n));
    if (format.isEmpty())
        format = L(defectes[n - 1]);
    tZ72DestiLlista desti = tVQTPVImpressio::DestiSegonsTPVPreview(tZ72DestiLlistaImpressora);
    const QString descripcio = QStringLiteral("Ticket de cocina %1 (mesa %2)")
                                   .arg(n)
                                   .arg(Enter(parOpcions.fBuscaValorOpcio(L("NumeroMesa"))));
    // A preview needs no printer, so an unknown name does not stop it.
    if (desti == tZ72DestiLlistaImpressora && !ComprovaImpressora(impressora, descripcio))
        return false;
    // Kitchen printers follow the three ordinary ones in the numbering NomImpressoraUsuari uses: n
    // = 2 becomes 5, which is U_I_ELA2.
    parOpcions.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), 3 + n);
    parOpcions.fPosaValorOpcio(L("NombreDocumento"), format);
    parOpcions.fPosaValorOpcio(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    // The queue reports a refused job by this description, which names the printer.
    parOpcions.fPosaValorOpcio(L("DescripcionDocumento"), descripcio + QStringLiteral(" en la impresora ") + impressora);
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tVQTPVImpressioTicketElaboracio>(), desti, parOpcions);
    // The option is readable only after the run, since it is the run that marks it.
    if (Opcio(parOpcions, "{Listado_No_Ha_Impreso}") == u"S") {
        InformaError(QStringLiteral("No se ha podido imprimir el ticket de cocina en la impresora \"%1\".").arg(impressora));
        return false;
    }
    return true;
}

// Rebuilds the temporary table KDTEM from the "Lineas" option: one row per dish, followed by as
// many rows as its comment needs. It returns false as soon as the table cannot be created or a row
// cannot be posted, leaving the rows already written.
bool tVQTPVImpressioTicketElaboracio::OmpleKDTEM(std::unique_ptr<LocalConnection>& parLocal, const tZ72Opcions& o,
                                                 const QDateTime& parDataUsuari)
{
    tZ72DefTaula def;
    def.Nom = L("KDTEM");
    def.DefCamps.Add(L("L_ID"), tNumeric, tcNormal, 12, 0, d_Total);
    def.DefCamps.Add(L("L_O_PREP"), tNumeric, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("L_CODIGO"), tCaracter, tcNormal, 13, 0, d_Total);
    def.DefCamps.Add(L("L_CODIGO_O"), tCaracter, tcNormal, 13, 0, d_Total);
    def.DefCamps.Add(L("L_DESCRIP"), tCaracter, tcNormal, 30, 0, d_Total);
    def.DefCamps.Add(L("L_CANTIDAD"), tMoneda, tcNormal, 15, 4, d_Total);
    def.DefCamps.Add(L("L_FECH_DOC"), tData, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("L_NUM_CAP"), tNumeric, tcNormal, 15, 4, d_Total);
    // The previous local connection goes first, so a second run cannot meet the KDTEM of an
    // earlier ticket.
    parLocal.reset();
    MemoryTable* t = CreaTaulaTemporal(parLocal, def, false);
    if (t == nullptr)
        return false;
    const int numCap = Enter(o.fBuscaValorOpcio(L("NumeroAparcado")));
    int id = 0;
    // The counter is captured by reference and grows with each row, so L_ID records the order of
    // entry and keeps comment rows right behind their dish.
    auto fila = [&](int plat, const QString& codi, const QString& codiO, const QString& descripcio, Money quantitat) {
        t->Append();
        t->SetValue(L("L_ID"), ++id);
        t->SetValue(L("L_O_PREP"), plat);
        t->SetValue(L("L_CODIGO"), codi);
        t->SetValue(L("L_CODIGO_O"), codiO);
        t->SetValue(L("L_DESCRIP"), descripcio);
        t->SetValue(L("L_CANTIDAD"), QVariant::fromValue(quantitat));
        t->SetValue(L("L_FECH_DOC"), parDataUsuari.date());
        t->SetValue(L("L_NUM_CAP"), numCap);
        return t->Post();
    };
    // Character 2 separates entries and character 1 separates a key from its quantity. A key,
    // character 1 and "2" make one entry with quantity 2. Empty entries are skipped, so a trailing
    // separator adds no row.
    const QStringList entrades = Opcio(o, "Lineas").split(QChar(2), Qt::SkipEmptyParts);
    for (const QString& entrada : entrades) {
        const qsizetype sep = entrada.indexOf(QChar(1));
        const QString clau = sep < 0 ? entrada : entrada.left(sep);
        // An entry without the separator is taken whole as the key, with quantity zero.
        const Money quantitat = sep < 0 ? Money() : TextAMonedaAmbPunt(entrada.mid(sep + 1));
        const int plat = tDadesComparacio::fDonaPrimersSegons(clau);
        const QString codi = tDadesComparacio::fDonaCodi(clau).trimmed();
        const QString descripcio = tDadesComparacio::fDonaDescripcio(clau).trimmed();
        // A description starting with an asterisk leaves L_CODIGO_O empty on the dish row and on
        // its comment rows, while L_CODIGO on the dish row still holds the code.
        const QString codiO = descripcio.startsWith(u'*') ? QString() : codi;
        if (!fila(plat, codi, codiO, descripcio, quantitat))
            return false;
        const QString comentaris = tDadesComparacio::fDonaComentaris(clau);
        // The step of 30 is the width of L_DESCRIP, so no text is cut: 70 characters give rows of
        // 30, 30 and 10, and an empty comment gives none. These rows have no L_CODIGO and a zero
        // quantity but share the dish's L_O_PREP and L_CODIGO_O.
        for (qsizetype p = 0; p < comentaris.size(); p += 30)
            if (!fila(plat, QString(), codiO, comentaris.mid(p, 30).trimmed(), Money()))
                return false;
    }
    return true;
}

bool tVQTPVImpressioTicketElaboracio::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    tLLDocument* doc = informe != nullptr ? informe->Document() : nullptr;
    if (informe == nullptr || doc == nullptr)
        return true;
    const tZ72Opcions& o = informe->Opcions;
    // The table must be filled before the report is pointed at it. An invalid user date is
    // replaced by the current one, so L_FECH_DOC is never blank for that reason.
    if (!OmpleKDTEM(fLocal, o, doc->DataUsuari.isValid() ? doc->DataUsuari : QDateTime::currentDateTime()))
        return false;
    // The report keeps a bare pointer into fLocal, so the table has to stay alive while the report
    // reads it; filling KDTEM again replaces that connection.
    informe->ConnexioSQL = &fLocal->Connection();
    if (informe->Avaluador) {
        tLLAvaluador& a = *informe->Avaluador;
        // Enter turns an option that was not supplied into 0, so the format finds a number in
        // these variables either way.
        a.AfegeixVariable(L("NUM_CAMARERO"), qint32(Enter(o.fBuscaValorOpcio(L("NumeroCamarero")))));
        a.AfegeixVariable(L("NOM_CAMARERO"), Opcio(o, "NombreCamarero"));
        a.AfegeixVariable(L("NUM_PERSONAS"), qint32(Enter(o.fBuscaValorOpcio(L("NumeroPersonas")))));
        a.AfegeixVariable(L("NUM_MESA"), qint32(Enter(o.fBuscaValorOpcio(L("NumeroMesa")))));
        a.AfegeixVariable(L("MESA_CAMBIO"), qint32(Enter(o.fBuscaValorOpcio(L("NumeroMesaCambio")))));
    }
    return true;
}

// ---- Reprint and letterhead ----

void ReimprimeixTiquets(int parPrimer, int parUltim, bool parValorat, const QString& parSerie)
{
    // No "{num_cap}" is given, so PreparaOpcions reads no header and the channel, series and
    // numbers set here are what prints. For a single ticket both ends of the range are the same
    // number.
    tZ72Opcions o;
    o.fPosaValorOpcio(L("canal"), L("TK"));
    // A range with no series given is of the tickets' own series, which names them.
    o.fPosaValorOpcio(L("serie"), parSerie.trimmed().isEmpty() ? ValorINI(ThreadPrincipal(), "I_SER_FACT") : parSerie);
    o.fPosaValorOpcio(L("numerodocumento"), parPrimer);
    o.fPosaValorOpcio(L("{numerodocumentofinintervalo}"), parUltim);
    o.fPosaValorOpcio(L("{DesdeTPV}"), L("S"));
    // The option is present though empty, and its presence is what keeps Previ from stamping the
    // current time on an old ticket.
    o.fPosaValorOpcio(L("HORA_TICKET"), QString());
    if (!parValorat)
        o.fPosaValorOpcio(L("{ticketSenseValorar}"), L("S"));
    tZ72DestiLlista desti = tZ72DestiLlistaImpressora;
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tVQTPVImpressio>(), desti, o);
}

void ImprimeixMembreteTiquet()
{
    tZ72Opcions o;
    // This channel takes the same format and printer settings as a ticket, but it is not exactly
    // "TK", so PreparaOpcions never turns it into an invoice.
    o.fPosaValorOpcio(L("canal"), L("TK_MEMBRETE"));
    o.fPosaValorOpcio(L("{DesdeTPV}"), L("S"));
    tZ72DestiLlista desti = tZ72DestiLlistaImpressora;
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tVQTPVImpressio>(), desti, o);
}

// Registers the two print classes and sets the hooks through which the sale and the kitchen code
// print. It has to run before either of them calls its hook.
void InstallaImpressioTPV()
{
    RegistraClasseLlista(ClasseLlista<tVQTPVImpressio>());
    RegistraClasseLlista(ClasseLlista<tVQTPVImpressioTicketElaboracio>());
    tVQTPC_Dades::OnImprimeixDocumentTPV = [](tZ72Opcions& o) {
        tZ72DestiLlista desti = tZ72DestiLlistaImpressora;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tVQTPVImpressio>(), desti, o);
        // Success is the absence of the mark: an option never written reads as empty and counts as
        // printed.
        return Opcio(o, "{Listado_No_Ha_Impreso}") != u"S";
    };
    tVQElaboracio::OnImprimirElaboracio = [](tZ72Opcions& o) {
        return tVQTPVImpressioTicketElaboracio::ImprimirElaboracio(o);
    };
}
