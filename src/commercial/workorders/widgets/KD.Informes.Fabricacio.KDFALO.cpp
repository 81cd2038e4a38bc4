/*
 * Builds the question form of the manufacturing-orders listing and prepares the report that comes
 * out of it. DefineixPreguntes returns an ordered list of form objects: texts and constants when
 * "CridatDesdeManteniments" is "S", otherwise the selection group, the ranges that depend on it,
 * the phase, the modality and the rule for the report name. Formulas refer to the groups by name
 * and index, so the names, captions and values have to stay in step. Previ later receives the
 * report component and passes it to PreparaInformeFabricacio.
 */
#include "KD.Informes.Fabricacio.KDFALO.h"

#include "KD.Informes.Fabricacio_B.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

#include <QDate>

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
QString Tx(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

constexpr TColor ColorPurpura = 0x800080;

tZ72DadesDeThread* Thread(tZ72DadesDeThread* t)
{
    // Falls back on the main thread's data when the caller gives none. The result is still null
    // when there is no GLOB, so DefineixPreguntes tests it before each use.
    return t != nullptr ? t : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// A fixed value under the name a question would have, so "Seleccion" or "Modalidad" can be given
// without asking for it.
tZ72DialegDefObjecteFormulari Constant(const char* nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDFALOF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDFALOF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& o)
{
    tZ72DadesDeThread* th = Thread(parThread);
    // The text comes back untrimmed; the places that compare it or turn it into a number trim it
    // themselves.
    const auto opcio = [&o](const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); };
    tZ72LisrDefArrayObjecteFormulari r;
    if (opcio("CridatDesdeManteniments").trimmed() == u"S") {
        // The order on screen, nothing asked.
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.Color = ColorPurpura;
        info.TexteLabelSenseTag = Tx(44260, "Cliente") + u' ' + opcio("Cliente") + u'\r' + opcio("NombreEmpresa");
        r << info;
        tZ72DialegDefObjecteFormulari titol;
        titol.Tipus = tZ72DialegDefTipusObjecteTitol;
        titol.Color = ColorPurpura;
        titol.TexteLabelSenseTag = Tx(44261, "Orden de fabricación") + u' ' + opcio("NumeroOrdenFabricacion");
        r << titol;
        // Selection 0 is by number and modality 1 is the orders with their components, the same
        // values the radio groups further down answer. This branch gives the initial number and no
        // "Numero_Final".
        r << Constant("Seleccion", 0);
        r << Constant("Numero_Inicial", opcio("NumeroOrdenFabricacion").trimmed());
        r << Constant("Modalidad", 1);
        tZ72DialegDefObjecteFormulari nom;
        nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
        nom.CalculNomInforme = L("KDFALO02");
        r << nom;
        // Sent to correspondence: addressed to the order's customer, when it has one.
        const qint64 client = opcio("Cliente").trimmed().toLongLong();
        if (o.ExisteixOpcio(L("{CorrespondenciaDirecta}")) && client > 0) {
            r << Constant("{TablaDestinatarioCorrespondencia}", L("KDCLI"));
            r << Constant("{NumeroDestinatarioCorrespondencia}", client);
        }
        return r;
    }
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Tx(44250, "Listado de órdenes de fabricación");
    titol.Color = ColorPurpura;
    r << titol;

    tZ72DialegDefObjecteFormulari seleccio;
    seleccio.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    seleccio.Name = L("Seleccion");
    seleccio.TexteLabelSenseTag = Tx(44251, "Selección$Por número$Por fecha de entrega$Por fase");
    // The values run parallel to the captions after the first one, which is the title of the
    // group: "Por número" answers 0, "Por fecha de entrega" 1 and "Por fase" 2. The visibility
    // formulas below count on this order.
    seleccio.ValorsResultatRadiooCombo = L("0$1$2");
    seleccio.NumeroColumnes = 3;
    r << seleccio;

    // Without thread data there is no company connection, and both number fields start at 1
    // instead of the first and last stored numbers.
    dal::Connection* c = th != nullptr ? &th->ConnexioEmpresa() : nullptr;
    tZ72DialegDefObjecteFormulari inici;
    inici.Tipus = tZ72DialegDefTipusObjecteEdit;
    inici.Name = L("Numero_Inicial");
    inici.TexteLabelSenseTag = Tx(44252, "Desde número");
    inici.TipusEdit = tNumericPositiu;
    inici.Longitud = 6;
    inici.FormulaVisible = L("(Seleccion.ItemIndex=0)");
    inici.NoMostrarACondiciones = true;
    inici.ValorPredefinit = c ? DonaPrimerNumeroFabricacio(*c) : 1;
    r << inici;
    // Copied so that both ends of the range share type, length and visibility formula. What
    // differs is set again, including NoMostrarACondiciones, which stays true on the initial field
    // alone.
    tZ72DialegDefObjecteFormulari fi = inici;
    fi.Name = L("Numero_Final");
    fi.TexteLabelSenseTag = Tx(44253, "Hasta número");
    fi.CoordenadaX = 436;
    fi.JuntAmbObjecteAnterior = true;
    fi.NoMostrarACondiciones = false;
    fi.ValorPredefinit = c ? DonaUltimNumeroFabricacio(*c) : 1;
    r << fi;

    // A missing or non-numeric I_EJERCIC gives 0, and the current year takes its place. With 2023
    // the initial date reads 01/01/23.
    int exercici = th != nullptr ? th->ValorINI(L("I_EJERCIC")).toInt() : 0;
    if (exercici <= 0)
        exercici = QDate::currentDate().year();
    tZ72DialegDefObjecteFormulari dataInici;
    dataInici.Tipus = tZ72DialegDefTipusObjecteEdit;
    dataInici.Name = L("Fecha_Inicial");
    dataInici.TexteLabelSenseTag = Tx(44254, "Desde fecha de entrega");
    dataInici.TipusEdit = tData;
    dataInici.Longitud = 8;
    dataInici.FormulaVisible = L("(Seleccion.ItemIndex=1)");
    dataInici.NoMostrarACondiciones = true;
    dataInici.ValorPredefinit = QDate(exercici, 1, 1).toString(L("dd/MM/yy"));
    r << dataInici;
    tZ72DialegDefObjecteFormulari dataFi = dataInici;
    dataFi.Name = L("Fecha_Final");
    dataFi.TexteLabelSenseTag = Tx(44255, "Hasta fecha de entrega");
    dataFi.CoordenadaX = 403;
    dataFi.JuntAmbObjecteAnterior = true;
    dataFi.NoMostrarACondiciones = false;
    // The range ends at the user's working date, or today when there is no thread or that date is
    // not valid.
    const QDateTime treball = th != nullptr ? th->DataUsuari() : QDateTime();
    dataFi.ValorPredefinit = (treball.isValid() ? treball.date() : QDate::currentDate()).toString(L("dd/MM/yy"));
    r << dataFi;

    tZ72DialegDefObjecteFormulari fase;
    fase.Tipus = tZ72DialegDefTipusObjectePreg;
    fase.Name = L("Fase");
    fase.TexteLabelSenseTag = Tx(44256, "Fase");
    fase.TipusPreg = tZ72PregKDFase;
    fase.TipusInicialitzacioPreg = tZ72iTodos;
    fase.AdmetBuit = true;
    fase.FormulaVisible = L("(Seleccion.ItemIndex=2)");
    r << fase;

    tZ72DialegDefObjecteFormulari modalitat;
    modalitat.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    modalitat.Name = L("Modalidad");
    modalitat.TexteLabelSenseTag = Tx(44257, "Modalidad$Relación de órdenes$Órdenes con sus componentes");
    modalitat.ValorsResultatRadiooCombo = L("0$1");
    modalitat.NumeroColumnes = 2;
    // The modality can be chosen by number (0) and by delivery date (1); by phase (2) the group is
    // disabled.
    modalitat.FormulaEnabled = L("(Seleccion.ItemIndex<>2)");
    r << modalitat;

    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    // Here the report name follows from a rule, because selection and modality are still open; the
    // branch above can fix "KDFALO02" since it has settled both.
    nom.CalculNomInforme = ReglaNomInformeFabricacio();
    r << nom;
    return r;
}

bool TKDFALOF::Previ(tLLComponent& parComponent)
{
    // A component that is not a tLLInforme is passed over and still answers true; only a report is
    // prepared.
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    PreparaInformeFabricacio(*informe);
    return true;
}

void RegistraInformeFabricacio() { RegistraClasseLlista(ClasseLlista<TKDFALOF>()); }
