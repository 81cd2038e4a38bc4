/*
 * Asks for a range of sales delivery notes or invoices and reprints or exports it.
 * ObreReimpressioDocuments gathers the channel's format, printer and tray and opens the dialog,
 * whose questions DefineixPreguntes builds in one of two shapes. While the user types,
 * NotificacioCanviPregunta passes each changed answer to ComprovaResposta, which fills in customer
 * names or refuses the value. ExecutaProces then checks that nothing required is empty, loads the
 * documents and runs the reprint loop. The "Canal" answer ties these steps together: "C3" means
 * invoices, and an empty one is read as "C2".
 */
#include "KD.Operacions.Vendes.ReimpressioDocuments.Dialeg.h"

#include "KD.Operacions.Vendes.Impressio.h"
#include "KD.Informes.CompresVendes.KDVEFX.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Text.h"

#include <QWidget>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// An answer as text; the dialog hands number answers over as amounts, read as whole numbers.
QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    // A missing answer and a null one both become empty text, so callers need to test only
    // isEmpty.
    if (v.isNull() || EsVariantNull(v))
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return QString::number(v.value<Money>().units() / Money::Scale);
    return v.toString().trimmed();
}
using Pregunta = tZ72DialegDefObjecteFormulari;
constexpr TColor ColorVendes = 358917;

// A question that carries a fixed value instead of asking for one. "Canal" travels this way, and
// ComprovaResposta and ExecutaProces read it back among the answers.
Pregunta Constant(const char* nom, const QVariant& valor)
{
    Pregunta q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}

// Either option is enough to choose invoices. The first two characters of the group are the
// program prefix and are skipped: "VQVECF" gives "VECF".
bool EsFactures(const tZ72Opcions& o) { return Opcio(o, "GrupoFormatos").mid(2, 4) == u"VECF" || Opcio(o, "Canal") == u"C3"; }

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDVEAFF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    const bool factures = EsFactures(c);
    tZ72LisrDefArrayObjecteFormulari r;
    Pregunta titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = factures ? 40124 : 40121;
    titol.TexteLabelSenseTag = factures ? Tx(40124, "Reimprimir facturas") : Tx(40121, "Reimprimir albaranes");
    titol.Color = ColorVendes;
    r << titol;
    Pregunta marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    // Must match the questions added below: series, two numbers, two customer names and the
    // condition make 6; without series and condition 4 remain. Adding or removing a question means
    // changing this count too.
    marc.LiniesDinsMarc = factures ? 6 : 4;
    r << marc;
    if (factures) {
        Pregunta serie;
        serie.Tipus = tZ72DialegDefTipusObjectePreg;
        serie.Name = L("Serie");
        serie.Tag = 40125;
        serie.TexteLabelSenseTag = Tx(40125, "Serie");
        serie.TipusPreg = tZ72PregTipus(26);
        serie.Longitud = 1;
        serie.AdmetBuit = true;
        serie.TeValidacioEspecial = true;
        serie.HelpContext = 34202;
        // The box opens with the default series.
        serie.TipusInicialitzacioPreg = tZ72iValorActual;
        serie.ValorPredefinit = L("A");
        r << serie;
    }
    // Delivery notes admit negative numbers down to -99999, which still fits the six characters;
    // invoices start at 0. An empty number is admitted while the user moves through the dialog,
    // and ExecutaProces refuses it at the end.
    auto numero = [&](const char* nom, int tag, const char* text, int ajuda) {
        Pregunta q;
        q.Tipus = tZ72DialegDefTipusObjecteEdit;
        q.Name = L(nom);
        q.Tag = tag;
        q.TexteLabelSenseTag = Tx(tag, text);
        q.TipusEdit = tNumeric;
        q.Longitud = 6;
        q.Minim = factures ? 0 : -99999;
        q.Maxim = 999999;
        q.AdmetBuit = true;
        q.TeValidacioEspecial = true;
        q.HelpContext = ajuda;
        r << q;
    };
    // The line that shows the customer of the number before it. ComprovaResposta writes to it by
    // name, so the names here and there must agree.
    auto client = [&](const char* nom) {
        Pregunta q;
        q.Tipus = tZ72DialegDefTipusObjecteDescripcio;
        q.Name = L(nom);
        q.Longitud = 40;
        r << q;
    };
    numero("DocumentoInicial", factures ? 40126 : 40122, factures ? "Desde factura" : "Desde albarán", 34203);
    client("ClienteInicial");
    numero("DocumentoFinal", factures ? 40127 : 40123, factures ? "Hasta factura" : "Hasta albarán", 34204);
    client("ClienteFinal");
    if (factures) {
        Pregunta condicio;
        condicio.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
        condicio.Name = L("Expresion_Condiciones");
        condicio.Tag = 40128;
        condicio.TexteLabelSenseTag = Tx(40128, "Condiciones");
        condicio.TaulesCondicions = L("KDCLI$KDFAC");
        condicio.TipusEdit = tCaracter;
        condicio.AdmetBuit = true;
        condicio.TeValidacioEspecial = true;
        condicio.HelpContext = 34205;
        r << condicio;
    }
    r << Constant("Canal", factures ? L("C3") : L("C2"));
    if (factures)
        r << Constant("{MostrarF4enTratamiento}", L("S"));
    // Not asked: the values the dialog was opened with are carried along unchanged.
    for (const char* nom : {"NombreFormato", "NumeroImpresora", "NumeroBandeja"})
        r << Constant(nom, c.fBuscaValorOpcio(L(nom)));
    return r;
}

// Touches no control: names to show or clear go into canvis, and the result tells whether the
// answer stands. Besides 0 and the message ids it can return -1, for a condition that could not be
// read, whose text the caller has to fetch itself.
int TKDVEAFF::ComprovaResposta(tZ72DadesDeThread* th, const QString& nom, const tZ72Opcions& o, tZ72Opcions& canvis)
{
    const QString canal = Opcio(o, "Canal").isEmpty() ? L("C2") : Opcio(o, "Canal");
    if (nom.compare(L("Serie"), Qt::CaseInsensitive) == 0)
        return Opcio(o, "Serie").isEmpty() ? 40131 : 0;
    if (nom.compare(L("Expresion_Condiciones"), Qt::CaseInsensitive) == 0) {
        QString sql, error;
        QVariantMap p;
        return kdreimpressio::LlegeixCondicio(th, Opcio(o, "Expresion_Condiciones"), sql, p, error) ? 0 : -1;
    }
    const bool inicial = nom.compare(L("DocumentoInicial"), Qt::CaseInsensitive) == 0;
    if (!inicial && nom.compare(L("DocumentoFinal"), Qt::CaseInsensitive) != 0)
        return 0;
    const QString clientNom = inicial ? L("ClienteInicial") : L("ClienteFinal");
    const QString text = Opcio(o, inicial ? "DocumentoInicial" : "DocumentoFinal");
    // An emptied number is accepted, but the name beside it is cleared so that the customer of the
    // previous number does not stay on screen.
    if (text.isEmpty()) {
        canvis.fPosaValorOpcio(clientNom, QString());
        return 0;
    }
    QString client;
    if (!kdreimpressio::ClientDocument(th, canal, Opcio(o, "Serie"), TextAEnter(text), client)) {
        canvis.fPosaValorOpcio(clientNom, QString());
        return 40129;
    }
    // The order is checked once both ends are filled, whichever was changed: 120 to 115 is refused
    // from either box. Equal ends pass, so 120 to 120 is a valid range.
    const QString a = Opcio(o, "DocumentoInicial"), b = Opcio(o, "DocumentoFinal");
    if (!a.isEmpty() && !b.isEmpty() && TextAEnter(b) < TextAEnter(a)) {
        canvis.fPosaValorOpcio(clientNom, QString());
        return 40130;
    }
    canvis.fPosaValorOpcio(clientNom, client);
    return 0;
}

bool TKDVEAFF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class decides first, and its refusal stands with whatever message it set.
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    if (parControl == nullptr)
        return true;
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    const int id = ComprovaResposta(th, parControl->objectName(), parRespostes, parCanvis);
    if (id == 0)
        return true;
    if (id == -1) {
        // ComprovaResposta gives back only -1, so the condition is read a second time to obtain
        // the error text.
        QString sql, error;
        QVariantMap p;
        kdreimpressio::LlegeixCondicio(th, Opcio(parRespostes, "Expresion_Condiciones"), sql, p, error);
        parMissatge = error;
    } else {
        parMissatge = Tx(id, id == 40129 ? "No existe ese documento." : id == 40130 ? "El documento final es anterior al inicial."
                                                                                   : "Falta la serie.");
    }
    return false;
}

void TKDVEAFF::ExecutaProces(tZ72ParemetresProces& p)
{
    tKDProcessaImprimir proces;
    proces.Canal = Opcio(p.Opcions, "Canal").isEmpty() ? L("C2") : Opcio(p.Opcions, "Canal");
    proces.Serie = Opcio(p.Opcions, "Serie");
    proces.Expresion_Condiciones = Opcio(p.Opcions, "Expresion_Condiciones");
    const bool factures = proces.Canal == u"C3";
    // Catches the answers the user never filled in: the first empty one gets the focus and the
    // dialog stays open. Delivery notes have no series question, so requiring "Serie" there would
    // block them for good.
    for (const char* nom : {"Serie", "DocumentoInicial", "DocumentoFinal"}) {
        if (!factures && QByteArray(nom) == "Serie")
            continue;
        if (Opcio(p.Opcions, nom).isEmpty()) {
            p.Resultat = rp_ContinuaPreguntes;
            p.ControlAEnfocar = L(nom);
            return;
        }
    }
    proces.DocumentoInicial = TextAEnter(Opcio(p.Opcions, "DocumentoInicial"));
    proces.DocumentoFinal = TextAEnter(Opcio(p.Opcions, "DocumentoFinal"));
    // The F4 key sends the same range to export instead of the printer.
    proces.Destino = Opcio(p.Opcions, "{PulsadoF4EnTratamiento}") == u"S" ? tZ72DestiLlistaExporta : tZ72DestiLlistaImpressora;
    tZ72DadesDeThread* th = p.Thread != nullptr ? p.Thread : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    QList<tKDDocumentReimpressio> documents;
    QString error;
    // The documents are loaded before the operation starts, so a failure returns to the questions
    // with its text and the focus on the condition, and nothing has been printed yet.
    if (!kdreimpressio::Documents(th, proces, documents, error)) {
        p.Resultat = rp_ContinuaPreguntes;
        p.DialegTitol = 100;
        p.DialegDescripcio = error;
        p.ControlAEnfocar = L("Expresion_Condiciones");
        return;
    }
    InstallaImpressioDocuments();
    InstallaDialegImpressioDocuments();
    tZ72Opcions opcions;
    // The lambda holds references to the local proces, documents and opcions, so it must have
    // finished before this method returns.
    ExecutaOperacioEnProces(factures ? 40124 : 40121, factures ? 40124 : 40121, true,
                            [&] { ReimprimeixDocuments(proces, documents, opcions); });
    p.Resultat = rp_Ok;
}

int ObreReimpressioDocuments(QWidget* parPare, const QString& parCanal, const QString& parCaptionVentana)
{
    Q_UNUSED(parPare);
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    tKDVECLImpressio def;
    QString grup, format;
    int impressora = 0, safata = 0;
    // The format group is looked up with the channel exactly as received, while the "Canal" option
    // below turns anything other than "C3" into "C2".
    def.KDVECIdentificaFormatLLista(th, parCanal, false, grup, format, impressora, safata);
    tZ72Opcions o;
    const QString programa = ExisteixGLOB() ? GLOB().Programa2B() : L("VQ");
    // The prefix has to be two characters long, since EsFactures skips exactly two before
    // comparing the group.
    o.fPosaValorOpcio(L("GrupoFormatos"), programa + grup);
    o.fPosaValorOpcio(L("Canal"), parCanal == u"C3" ? L("C3") : L("C2"));
    o.fPosaValorOpcio(L("NombreFormato"), format);
    o.fPosaValorOpcio(L("NumeroImpresora"), impressora);
    o.fPosaValorOpcio(L("NumeroBandeja"), safata);
    o.fPosaValorOpcio(L("CaptionVentana"), parCaptionVentana);
    return MostraTractamentAmbOpcions(ClasseTractament<TKDVEAFF>(), 21056, 34200, o);
}
