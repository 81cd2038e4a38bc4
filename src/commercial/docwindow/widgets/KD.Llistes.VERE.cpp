/*
 * Asks the questions of the generation report, runs the generation of the open window and lets the
 * report read the result. MostraInformeGeneracio opens the dialog built from DefineixPreguntes;
 * ExecutaDocumentSenseOpEnPro then runs the generation before the base class produces the
 * document, and Previ prepares each report component. Both of these take the local connection of
 * the active generation window when there is one. The functions in the unnamed namespace are
 * callbacks for the report's evaluator and answer with a neutral value when they have no report to
 * work on.
 */
#include "KD.Llistes.VERE.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.VariablesDocument.h"
#include "KD.Operacions.VERE.h"
#include "KD.Operacions.Vendes.Generacio.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Util.Hooks.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The catalogue text counts as absent when it is empty or is just the number asked for; only then
// is the built-in text used.
QString Text(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? L(defecte) : t;
}

// Null when no generation window is active or it has no local connection, so callers must keep a
// connection of their own to fall back on.
dal::Connection* ConnexioLocal()
{
    TKDVEREF* f = TKDVEREF::FinestraActiva();
    LocalConnection* l = f ? f->BackEnd().ConnexioLocal() : nullptr;
    return l ? &l->Connection() : nullptr;
}

// The report a function answers in: one that belongs to a report document.
tLLInforme* Informe(void* const* parValues, int parHigh)
{
    tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    return informe != nullptr && informe->Document() != nullptr ? informe : nullptr;
}

tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool FnEsDepEspecial(void* const* parValues, int parHigh)
{
    tLLInforme* informe = Informe(parValues, parHigh);
    if (!informe || !informe->Avaluador)
        return false;
    // The functions without arguments take their data from the evaluator's current row; with no
    // open row they answer false or 0.
    const tKDFilaAvaluador fila(informe->Avaluador.get());
    if (!fila.Oberta())
        return false;
    return EsDepartamentEspecial(fila.Valor(L("L_SECCION")).toInt(), DonaTipusIvaLinia(fila.Valor(L("L_TIPO_IVA"))),
                                 Context());
}

// The result is cleared first, so every early return answers an empty text. The casts rely on the
// types given in Registra: text in slot 0 and a 32-bit integer in slot 1. Change the registration
// and the casts together.
void FnTIP_DOC(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    if (!Informe(parValues, parHigh) || parHigh < 2)
        return;
    const QString canal = *static_cast<const QString*>(parValues[0]);
    const qint32 numero = *static_cast<const qint32*>(parValues[1]);
    parResultat = kdvere::TipDoc(canal, numero, Context());
}

double FnDTOLIN(void* const* parValues, int parHigh)
{
    if (!Informe(parValues, parHigh) || parHigh < 1)
        return 0;
    return kdvere::DtoLin(*static_cast<const double*>(parValues[0]));
}

double FnIMPORTE_NETO(void* const* parValues, int parHigh)
{
    tLLInforme* informe = Informe(parValues, parHigh);
    if (!informe || !informe->Avaluador)
        return 0;
    const tKDFilaAvaluador fila(informe->Avaluador.get());
    if (!fila.Oberta())
        return 0;
    // The price column depends on the row: an L_CANAL starting with "C" takes the column derived
    // from C_TARIFA, and any other value takes column 2.
    const int columna = fila.Valor(L("L_CANAL")).toString().startsWith(u'C') ? DonaColumnaPreuCamp(fila.Valor(L("C_TARIFA"))) : 2;
    return DonaImportLiniaNet(fila, false, Context(), columna).toDouble();
}

void Registra(tLLAvaluador& a, tLLInforme* informe, const char* nom, std::vector<TQexDataType> arguments,
              TQexDataType resultat, const TQexCallback& funcio)
{
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(arguments);
    r.ResultType = resultat;
    r.Function = funcio;
    // A name the evaluator already knows is left alone, so preparing the same report again does
    // not add the function twice.
    if (a.Functions().IndexOf(r.Name) >= 0)
        return;
    a.AfegeixFuncio(r, static_cast<tLLComponent*>(informe));
}

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDVEREIF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 28534;
    titol.TexteLabelSenseTag = Text(28534, "Listado de Documentos a Generar");
    titol.Color = 358917;
    r << titol;
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    marc.LiniesDinsMarc = 1;
    r << marc;
    tZ72DialegDefObjecteFormulari detall;
    detall.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    detall.Name = L("Detalle");
    // The two choices are the catalogue's whole line (its caption and the rest after "|"); a tag
    // would give the caption alone and leave the group without choices.
    QString opcions = DonaTextIdioma(28535);
    if (opcions.trimmed().isEmpty() || opcions == u"28535")
        opcions = L("Detalle|Resumido");
    else if (const QString resta = DonaHintIdioma(28535); !resta.isEmpty())
        opcions += u'|' + resta;
    // With the built-in text this gives "Detalle$Detalle$Resumido": a leading part, then the two
    // choices. The results "0$1" follow the same order, so 0 is the detail and 1 the summary,
    // which both the report name below and Previ rely on.
    detall.TexteLabelSenseTag = L("Detalle$") + opcions.replace(u'|', u'$');
    detall.ValorsResultatRadiooCombo = L("0$1");
    detall.NumeroColumnes = 2;
    r << detall;
    tZ72DialegDefObjecteFormulari constant;
    constant.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    constant.Name = L("{PreviewBotonDefinirListaDesactivado}");
    constant.ValorPredefinit = L("S");
    r << constant;
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    nom.CalculNomInforme = L("Detalle.ItemIndex=0$KDVERE01#KDVERE02");
    r << nom;
    return r;
}

void TKDVEREIF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                            QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas)
{
    TKDVEREF* f = TKDVEREF::FinestraActiva();
    if (f) {
        // The process has to be chosen before the callback runs, and the callback fills
        // DarrerResultat. If the generation fails, no document is produced.
        f->ProcesVERE = kdvere::prInforme;
        f->fRutinaCallBack();
        if (!f->DarrerResultat.Ok)
            return;
    }
    dal::Connection* local = ConnexioLocal();
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(parDesti, parOpcions, parImpressora, parStreamDesti,
                                             local ? local : parConnection, parCanvas);
}

bool TKDVEREIF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    if (dal::Connection* local = ConnexioLocal())
        informe->ConnexioSQL = local;
    // Only "1", the summary, goes without the functions. A missing or empty answer is treated as
    // the detail, so the functions are there if that layout calls them.
    if (informe->Opcions.fBuscaValorOpcio(L("Detalle")).toString().trimmed() != u"1" && informe->Avaluador) {
        // Each callback fills the member that matches its result type: B for boolean, S for text
        // and R for double.
        TQexCallback b, s, r1, r2;
        b.B = FnEsDepEspecial;
        s.S = FnTIP_DOC;
        r1.R = FnDTOLIN;
        r2.R = FnIMPORTE_NETO;
        Registra(*informe->Avaluador, informe, "EsDepEspecial", {}, rdtBoolean, b);
        Registra(*informe->Avaluador, informe, "TIP_DOC", {rdtString, rdtInteger}, rdtString, s);
        Registra(*informe->Avaluador, informe, "DTOLIN", {rdtDouble}, rdtDouble, r1);
        Registra(*informe->Avaluador, informe, "IMPORTE_NETO", {}, rdtDouble, r2);
    }
    return true;
}

void MostraInformeGeneracio()
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(L("CaptionVentana"), Text(28534, "Listado de Documentos a Generar"));
    MostraLlistat(ClasseLlista<TKDVEREIF>(), 21056, 0, opcions);
}
