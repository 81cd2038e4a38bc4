/*
 * Asks for the partial quantity of a split and carries the split out. DefineixPreguntes keeps the
 * type, maximum and order number of the window in members and repeats them as constants in the
 * form; NotificacioCanviPregunta checks the quantity as it changes, and ExecutaProces checks it
 * again before anything is written. For an order the work is done by tKDFAGODesdoblament and its
 * result is turned into a process result and a message; for a component line the run ends once the
 * quantity is accepted.
 */
#include "KD.Operacions.Fabricacio.DesdoblarOrdres.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Fabricacio.DesdoblarOrdres_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

}  // namespace

// The dialog answers a quantity with decimals as Money, which a QVariant does not turn into text.
Money QuantitatOpcio(const tZ72Opcions& parOpcions, const QString& parNom)
{
    const QVariant v = parOpcions.fBuscaValorOpcio(parNom);
    // Money is taken as it is; anything else goes through its text, so the same function reads the
    // dialog's answers and the window's options.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return TextAMoneda(v.toString().trimmed());
}

namespace {

tZ72DadesDeThread* Context(tZ72DadesDeThread* t)
{
    return t != nullptr ? t : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Keeps the questions open with the focus on the quantity. With parText 0 the message fields are
// left alone, so the refusal shows no text.
void Refusa(tZ72ParemetresProces& p, int parText)
{
    p.Resultat = rp_ContinuaPreguntes;
    p.ControlAEnfocar = L("CantidadParcial");
    if (parText) {
        p.DialegTitol = 37600;
        p.DialegDescripcio = parText;
        p.DialegBotons = 0;
    }
}

}  // namespace

TKDFAGO2F::TKDFAGO2F(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(L("KDFAGO2F")); }

tZ72LisrDefArrayObjecteFormulari TKDFAGO2F::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDFAGO2F::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    // Anything but "1" counts as an order. The three members serve NotificacioCanviPregunta, and
    // ExecutaProces falls back on them when the answers lack a value.
    fTipus = Opcio(o, "TipoDesdoblado") == u"1" ? 1 : 0;
    fMaxim = Opcio(o, "CantidadMaxima");
    fNumero = Opcio(o, "NumeroOrdenFabricacion");
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = fTipus == 0 ? 37601 : 37602;
    titol.Color = 0x800080;
    tZ72DialegDefObjecteFormulari parcial;
    parcial.Tipus = tZ72DialegDefTipusObjecteEdit;
    parcial.Name = L("CantidadParcial");
    parcial.Tag = 37603;
    parcial.TipusEdit = tNumericPositiu;
    parcial.Longitud = 11;
    parcial.LongitudDecimals = DonaDecimalsQuantitat(Context(parThread));
    parcial.TeValidacioEspecial = true;
    tZ72LisrDefArrayObjecteFormulari r{titol, parcial};
    // The run receives the answers and these values of the window's.
    for (const char* nom : {"NumeroOrdenFabricacion", "TipoDesdoblado", "CantidadMaxima"}) {
        // An option the window did not pass gets no constant, so the run sees it as absent and not
        // as an empty value.
        if (!o.ExisteixOpcio(L(nom)))
            continue;
        tZ72DialegDefObjecteFormulari k;
        k.Tipus = tZ72DialegDefTipusObjecteValorConstant;
        k.Name = L(nom);
        k.ValorPredefinit = o.fBuscaValorOpcio(L(nom));
        r << k;
    }
    return r;
}

bool TKDFAGO2F::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                         tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class decides first and its refusal stands. After that only "CantidadParcial" has a
    // check of its own here.
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    if (parControl == nullptr || parControl->objectName().compare(L("CantidadParcial"), Qt::CaseInsensitive) != 0)
        return true;
    const Money p = QuantitatOpcio(parRespostes, L("CantidadParcial"));
    const Money m = TextAMoneda(fMaxim);
    // The part must be above 0, and for an order also below the maximum: of 10, a part of 4 passes
    // and 10 itself does not, since nothing would remain.
    if (p > Money() && (fTipus == 1 || p < m))
        return true;
    parMissatge = TextIdiomaOReserva(37610, QStringLiteral("La cantidad parcial no es válida."));
    return false;
}

void TKDFAGO2F::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    const tZ72Opcions& o = parParametres.Opcions;
    // The window's options as the questions were made, when the answers do not carry them.
    const auto opcio = [&o](const char* nom, const QString& constant) {
        const QString v = Opcio(o, nom);
        return v.isEmpty() ? constant : v;
    };
    const int tipus = opcio("TipoDesdoblado", QString::number(fTipus)) == u"1" ? 1 : 0;
    const Money p = QuantitatOpcio(o, L("CantidadParcial"));
    const Money m = TextAMoneda(opcio("CantidadMaxima", fMaxim));
    // Nothing is written until this accepts. Both refusals go back to the questions and differ
    // only in whether a message is shown.
    switch (ValidaQuantitatParcial(tipus, p, m)) {
    case tKDValidacioDesdoblament::RefusaSenseMissatge: Refusa(parParametres, 0); return;
    case tKDValidacioDesdoblament::Refusa: Refusa(parParametres, 37610); return;
    case tKDValidacioDesdoblament::Accepta: break;
    }
    // Set before the split is tried; each failing case below replaces it.
    parParametres.Resultat = rp_Ok;
    if (tipus == 1)
        return;
    tZ72DadesDeThread* ctx = Context(parParametres.Thread);
    // Without thread data there is no company connection to split on, so the run ends as
    // cancelled.
    if (ctx == nullptr) {
        parParametres.Resultat = rp_Cancelat;
        return;
    }
    tKDFAGODesdoblament d(ctx->ConnexioEmpresa(), DonaDecimalsQuantitat(ctx));
    switch (d.Desdobla(TextAEnter64(opcio("NumeroOrdenFabricacion", fNumero)), p)) {
    case tKDResultatDesdoblament::Fet:
        // The number of the new order goes back to the caller through the options.
        parParametres.Opcions.fPosaValorOpcio(L("NumeroOrdenFabricacionNueva"), d.NumeroNou);
        return;
    case tKDResultatDesdoblament::NoExisteix:
        // Never a silent success: the order was not found, nothing was split.
        parParametres.Resultat = rp_Cancelat;
        parParametres.DialegTitol = 37600;
        parParametres.DialegDescripcio = QStringLiteral("No se ha desdoblado la orden: no existe la orden ")
                                         + opcio("NumeroOrdenFabricacion", fNumero) + u'.';
        return;
    // The split can still refuse a quantity that passed the first check. The dialog then stays
    // open for another one, whereas the other failures cancel the run.
    case tKDResultatDesdoblament::QuantitatNoValida: Refusa(parParametres, 37610); return;
    case tKDResultatDesdoblament::SenseNumero:
        parParametres.Resultat = rp_Cancelat;
        parParametres.DialegTitol = 37600;
        parParametres.DialegDescripcio = 37611;
        return;
    case tKDResultatDesdoblament::Error:
        parParametres.Resultat = rp_Cancelat;
        parParametres.DialegTitol = 37600;
        parParametres.DialegDescripcio = QStringLiteral("No se ha desdoblado la orden: ") + d.MissatgeError;
        return;
    }
}
