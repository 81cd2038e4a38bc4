/*
 * Asks the user for the filter condition of a grid, checks it against the grid's table and can
 * store it per user for later reading. MostraFiltreReixa packs its arguments as options;
 * DefineixPreguntes turns them into questions and sets fNomTaula, which both later checks use, so
 * it has to run before them. NotificacioCanviPregunta checks the condition when its answer changes
 * and ExecutaProces checks it again before storing it. LlegeixFiltreReixaUsuari reads a stored
 * condition back without the dialog.
 */
#include "KD.Operacions.FiltreReixa.h"

#include "KD.Operacions.MantenimentART.Operacions.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Text.h"

#include <QToolButton>
#include <QDomDocument>

namespace {

// Writing and reading must use the same scope, or a stored filter would not be found again.
constexpr quint8 AmbitComuUsuari = 2;
const QString kGuardar = QStringLiteral("Guardar");
const QString kIdentificador = QStringLiteral("Identificador");
const QString kUsuari = QStringLiteral("Usuario");

// The answer may come as a boolean or as text, so both are understood; "1", "true" in any case and
// whatever EsSi accepts count as checked.
bool EsMarcat(const QVariant& parValor)
{
    if (parValor.typeId() == QMetaType::Bool)
        return parValor.toBool();
    const QString t = parValor.toString().trimmed();
    return EsSi(t) || t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The thread given wins; without one the main thread of the global object is lent, still owned by
// it. The result is null when there is no global object either, so a caller that dereferences it
// has to test it first.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

}  // namespace

TKDSDBFIF::TKDSDBFIF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDSDBFIF"));
}

// With no options the table name stays empty and the title, the initial condition and the two
// constants are blank.
tZ72LisrDefArrayObjecteFormulari TKDSDBFIF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDSDBFIF::DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                             const tZ72Opcions& parOpcionsConstants)
{
    tZ72DadesDeThread* ctx = Context(parThread);
    // Cleared first, so that defining the questions again without a valid table number does not
    // leave the previous table in use.
    fNomTaula.clear();
    if (parOpcionsConstants.ExisteixOpcio(QStringLiteral("numero_tabla")) && ctx) {
        // The table travels as its index in the thread's Taules. With 5 tables, 0 to 4 give a
        // name, while 5, or the -1 sent when there is no thread, leave it empty.
        const int num = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("numero_tabla")).toInt();
        if (num >= 0 && size_t(num) < ctx->Taules.size())
            fNomTaula = ctx->Taules[size_t(num)].Nom;
    }

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("titulo")).toString();
    titol.Color = TColor(parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("color")).toUInt());

    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    marc.Tag = 11130;
    marc.LiniesDinsMarc = 2;

    tZ72DialegDefObjecteFormulari condicio;
    condicio.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    condicio.Name = QLatin1String(NomRespostaFiltreReixa);
    condicio.Tag = 11131;
    condicio.TipusEdit = tCaracter;
    condicio.TaulesCondicions = fNomTaula;
    condicio.ValorPredefinit = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("expresion_filtro")).toString();
    // The condition may be left empty, so a user can clear a filter typed earlier.
    condicio.AdmetBuit = true;
    condicio.TeValidacioEspecial = true;

    tZ72DialegDefObjecteFormulari guardar;
    guardar.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    guardar.Name = kGuardar;
    guardar.Tag = 11132;
    // The framework takes this field as the box's starting state: checked.
    guardar.CheckBoxValorPredefinitNoChecked = true;
    guardar.GuardarAConfiguracio = tZ72tc_Si_Comu_Usuari;

    // This and the user are constants, not things to type: they ride along with the answers so
    // that ExecutaProces can read them from its options and know where to store the condition.
    tZ72DialegDefObjecteFormulari identificador;
    identificador.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    identificador.Name = kIdentificador;
    identificador.ValorPredefinit = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("identificador")).toString();

    tZ72DialegDefObjecteFormulari usuari;
    usuari.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    usuari.Name = kUsuari;
    usuari.ValorPredefinit = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("usuario")).toString();

    return {titol, marc, condicio, guardar, identificador, usuari};
}

// The base class decides first and its refusal stands. After that only a change of the condition
// is examined, found by the control's name; other controls pass. On refusal parMessage's text is
// the reason given by the check.
bool TKDSDBFIF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                         tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    if (!parControl || parControl->objectName().compare(QLatin1String(NomRespostaFiltreReixa), Qt::CaseInsensitive) != 0)
        return true;
    const QString condicio = parRespostes.fBuscaValorOpcio(QLatin1String(NomRespostaFiltreReixa)).toString();
    QString motiu;
    if (ComprovaFiltreReixa(Context(parThread), fNomTaula, condicio, &motiu))
        return true;
    parMissatge = motiu;
    return false;
}

void TKDSDBFIF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    // Success is assumed, and replaced below only when the condition is refused.
    parParametres.Resultat = rp_Ok;
    const QString condicio = parParametres.Opcions.fBuscaValorOpcio(QLatin1String(NomRespostaFiltreReixa)).toString();
    QString motiu;
    if (!ComprovaFiltreReixa(Context(parParametres.Thread), fNomTaula, condicio, &motiu)) {
        // A condition the grammar refuses never leaves the dialog, stored or not.
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = 11131;
        parParametres.DialegDescripcio = motiu.isEmpty() ? QStringLiteral("Condición no válida") : motiu;
        parParametres.ControlAEnfocar = QLatin1String(NomRespostaFiltreReixa);
        return;
    }
    // A blank user falls back to the current one here, before storing; GravaFiltreReixaUsuari
    // itself writes under whatever user it is given.
    QString usuari = parParametres.Opcions.fBuscaValorOpcio(kUsuari).toString().trimmed();
    if (usuari.isEmpty() && ExisteixGLOB())
        usuari = GLOB().LUsuari();
    const QString identificador = parParametres.Opcions.fBuscaValorOpcio(kIdentificador).toString();
    // Storing needs both a checked box and an identifier that is not blank. Without them the
    // condition still counts as accepted and serves for this time only.
    if (!identificador.trimmed().isEmpty() && EsMarcat(parParametres.Opcions.fBuscaValorOpcio(kGuardar)))
        GravaFiltreReixaUsuari(identificador, usuari, condicio, parParametres.Thread);
}

// Wraps the condition in a settings document under the name of the condition question, the same
// name LlegeixFiltreReixaUsuari looks for. The condition is not checked here: ExecutaProces does
// it beforehand, and any other caller should too.
void GravaFiltreReixaUsuari(const QString& parIdentificador, const QString& parUsuari, const QString& parCondicio,
                            tZ72DadesDeThread* parThread)
{
    std::unique_ptr<QDomDocument> xml;
    tZ72DialegDEF::CreaDefinicioConfiguracio(xml, QLatin1String(NomRespostaFiltreReixa), parCondicio);
    GravaConfiguracioXML(AmbitComuUsuari, parIdentificador, parUsuari, Context(parThread), *xml);
}

// True only when a stored condition was found and passes the check for parNomTaula. In every other
// case parCondicio keeps what the caller had. parMotiu is handed only to the check, so it stays
// untouched when nothing was stored.
bool LlegeixFiltreReixaUsuari(const QString& parIdentificador, const QString& parUsuari, const QString& parNomTaula,
                              QString& parCondicio, tZ72DadesDeThread* parThread, QString* parMotiu)
{
    std::unique_ptr<QDomDocument> xml;
    if (!LlegeixConfiguracioXML(AmbitComuUsuari, parIdentificador, parUsuari, Context(parThread), xml) || !xml)
        return false;
    // A settings document without content counts as nothing stored.
    if (xml->toString().trimmed().isEmpty())
        return false;
    QString condicio;
    tZ72DialegDEF::CarregaDefinicioConfiguracioControl(QLatin1String(NomRespostaFiltreReixa), condicio, *xml);
    // The settings table is shared: what comes back is checked as if it had just been typed.
    if (!ComprovaFiltreReixa(Context(parThread), parNomTaula, condicio, parMotiu))
        return false;
    parCondicio = condicio;
    return true;
}

// parCondicio goes in as the condition first shown and comes out as the one accepted. Any dialog
// result other than 1 returns false and leaves it as it was, so the caller can keep its present
// filter.
bool MostraFiltreReixa(int parCodi, int parAjuda, const QString& parTitol, TColor parColor,
                       const QString& parNomTaula, const QString& parIdentificador, const QString& parUsuari,
                       QString& parCondicio)
{
    tZ72DadesDeThread* ctx = Context(nullptr);
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("titulo"), parTitol);
    opcions.fPosaValorOpcio(QStringLiteral("color"), parColor);
    // The name is sent as an index, which DefineixPreguntes turns back into a name through the
    // thread's own list.
    opcions.fPosaValorOpcio(QStringLiteral("numero_tabla"), ctx ? ctx->QuinaTaulaEs(parNomTaula) : -1);
    opcions.fPosaValorOpcio(QStringLiteral("expresion_filtro"), parCondicio);
    opcions.fPosaValorOpcio(QStringLiteral("identificador"), parIdentificador);
    opcions.fPosaValorOpcio(QStringLiteral("usuario"), parUsuari);
    tZ72Opcions respostes;
    if (MostraTractamentAmbResposta(ClasseTractament<TKDSDBFIF>(), parCodi, parAjuda, respostes, opcions) != 1)
        return false;
    parCondicio = respostes.fBuscaValorOpcio(QStringLiteral("expresion_condiciones")).toString();
    return true;
}

// The button belongs to parPare, which deletes it with its other children. It only shows a checked
// or unchecked state; connecting it to the filter is left to the caller.
QToolButton* CreaIconaFiltreReixa(QWidget* parPare, const QString& parNom)
{
    auto* b = new QToolButton(parPare);
    b->setObjectName(parNom);
    b->setCheckable(true);
    b->setText(QStringLiteral("F"));
    b->setToolTip(QStringLiteral("Filtro"));
    // Starts hidden, so the caller has to show it once a filter makes sense for the grid.
    b->setVisible(false);
    return b;
}
