/*
 * Turns a list of question records into a dialog and keeps the window's button bar in step with
 * the focused question. CarregaDefinicioPreguntes asks the descendant for its questions, adds the
 * constant options and a report-name question, and caches the result. ConstrueixFormulari builds
 * the controls from a definition, then restores saved answers and applies formulas.
 * RefrescaBotonsSegonsPosicio has fPreparaBotons fill a set of button settings from the current
 * focus and hands it to AplicaBotons; both return early while PanelPare is null.
 */
#include "Z72.FinestresDef.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.FinestresDef.Barra.h"
#include "Z72.FinestresDef.Formules.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QDateTime>
#include <QMetaType>
#include <algorithm>

namespace {

// Markers that may stand in CalculNomInforme beside a name. They do not count as a name
// themselves: CarregaDefinicioPreguntes strips them before deciding whether the default report
// name is needed.
const QString NoPautado = QStringLiteral("{NoPautado}");
const QString NoHintAPreview = QStringLiteral("{NoHintAPreview}");

// A child control of the window, by name without regard to case.
QWidget* BuscaControlFinestra(QWidget* finestra, const QString& nom)
{
    if (!finestra)
        return nullptr;
    // The search covers every level of children, so a button nested inside a bar panel is found
    // too.
    const auto fills = finestra->findChildren<QWidget*>();
    for (QWidget* w : fills)
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// The help context kept on a window or control as a dynamic property.
int DonaHelpContext(const QWidget* w)
{
    // A property that was never set reads as 0, the same answer as for a null widget.
    return w ? w->property("HelpContext").toInt() : 0;
}

}  // namespace

QWidget* FinestraBarraPreguntes(QWidget* parPanelPare)
{
    // The climb starts at the panel itself and stops at the nearest button window, so a dialog
    // embedded in a larger window uses its own bar. Without such an ancestor the top-level window
    // serves.
    for (QWidget* p = parPanelPare; p != nullptr; p = p->parentWidget())
        if (qobject_cast<TZ72FinestraAmbBotonsF*>(p) != nullptr)
            return p;
    return parPanelPare != nullptr ? parPanelPare->window() : nullptr;
}

QString tZ72DialegDefObjecteFormulari::DonaCaption() const
{
    if (Tag != 0)
        return Idioma().LlegeixText(Tag);
    return TexteLabelSenseTag;
}

QString DonaValorPredefinitExpandit(const QVariant& parValor)
{
    static const QString marcaDataTreball = QStringLiteral("\x01u\x01");
    const int tipus = parValor.metaType().id();
    if (tipus == QMetaType::QDateTime)
        return parValor.toDateTime().toString(QStringLiteral("dd/MM/yy"));
    if (tipus == QMetaType::QDate)
        return parValor.toDate().toString(QStringLiteral("dd/MM/yy"));
    if (!parValor.isValid() || EsVariantNull(parValor))
        return QString();
    const QString text = parValor.toString();
    // The marker is matched as the whole text, not inside a longer one, and is replaced by the
    // user's working date at the moment of the call.
    if (text.compare(marcaDataTreball, Qt::CaseInsensitive) == 0)
        return GLOB().DataUsuari().toString(QStringLiteral("dd/MM/yy"));
    return text;
}

tZ72DialegDEF::tZ72DialegDEF(QObject* aOwner) : QObject(aOwner) {}

tZ72DialegDEF::~tZ72DialegDEF() = default;

QString tZ72DialegDEF::NomClasse() const
{
    return QString::fromLatin1(metaObject()->className());
}

tZ72LisrDefArrayObjecteFormulari tZ72DialegDEF::DefineixPreguntes(tZ72DadesDeThread*)
{
    return {};
}

tZ72LisrDefArrayObjecteFormulari tZ72DialegDEF::DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                                  const tZ72Opcions& parOpcionsConstants)
{
    // An empty list here is a signal, not an error: CarregaDefinicioPreguntes then falls back to
    // the form without options.
    if (parOpcionsConstants.Count() > 0)
        return {};
    return DefineixPreguntes(parThread);
}

bool tZ72DialegDEF::NotificacioCanviPregunta(QWidget*, tZ72DadesDeThread*, QString& parMissatge, tZ72Opcions& parCanvis,
                                             const tZ72Opcions&)
{
    // Both outputs are emptied so that nothing left from an earlier notification is taken for an
    // answer to this one.
    parMissatge.clear();
    parCanvis.Clear();
    return true;
}

QString tZ72DialegDEF::NomInformeDerivat() const
{
    const QString nom = NomClasse();
    // For "TKDVEGAF" (8 characters) this takes 6 characters from position 1, giving "KDVEGA01". A
    // name of two characters or fewer leaves just "01".
    return nom.mid(1, qMax(0, int(nom.size()) - 2)) + QStringLiteral("01");
}

QString tZ72DialegDEF::IdentificadorConfiguracio() const
{
    // Unlike the report name, the last letter stays: "TKDVEGAF" gives "IDDLG_KDVEGAF". A change of
    // NomClasse therefore also changes the key under which earlier answers were saved.
    return QStringLiteral("IDDLG_") + NomClasse().mid(1);
}

tZ72LisrDefArrayObjecteFormulari& tZ72DialegDEF::CarregaDefinicioPreguntes(const tZ72Opcions& parOpcionsConstants)
{
    auto& cache = fCacheDefinicioFinestraActualArrayObjecteFormulari;
    // The loaded list always ends up with a report-name question, so it is not empty even for a
    // dialog without questions and this block runs once. Options passed on later calls have no
    // effect while the cache is filled.
    if (cache.isEmpty()) {
        // The thread is null when the global object does not exist, so DefineixPreguntes must cope
        // with a null parThread.
        tZ72DadesDeThread* thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
        tZ72LisrDefArrayObjecteFormulari preguntes;
        // The form matching the call is tried first and the other one second, so a descendant may
        // override either of the two.
        if (parOpcionsConstants.Count() > 0) {
            preguntes = DefineixPreguntes(thread, parOpcionsConstants);
            if (preguntes.isEmpty())
                preguntes = DefineixPreguntes(thread);
        } else {
            preguntes = DefineixPreguntes(thread);
            if (preguntes.isEmpty())
                preguntes = DefineixPreguntes(thread, parOpcionsConstants);
        }

        for (const tZ72Opcio& opcio : parOpcionsConstants.fOpcions) {
            // An option named like a question is that question's starting value, given to it
            // by the definition: as a constant it would replace the user's answer.
            const bool esPregunta = std::any_of(preguntes.cbegin(), preguntes.cend(), [&](const auto& p) {
                // Constants are left out of the match because this same loop appends them to the
                // list being searched.
                return p.Tipus != tZ72DialegDefTipusObjecteValorConstant && !p.Name.isEmpty() &&
                       p.Name.compare(opcio.Clau, Qt::CaseInsensitive) == 0;
            });
            if (esPregunta)
                continue;
            tZ72DialegDefObjecteFormulari q;
            // The key has to match exactly. Written in another case it would become a constant,
            // and the check below rejects any other kind of question with that name.
            if (opcio.Clau == QLatin1String(NomPreguntaNomDocument)) {
                q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
                q.Name = QLatin1String(NomPreguntaNomDocument);
                q.CalculNomInforme = opcio.Valor.toString();
            } else {
                q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
                q.Name = opcio.Clau;
                q.ValorPredefinit = opcio.Valor;
            }
            preguntes.append(q);
        }

        bool teNomInforme = false;
        for (tZ72DialegDefObjecteFormulari& q : preguntes) {
            if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat) {
                if (teNomInforme)
                    throw Exception(QStringLiteral("No pueden haber dos tZ72DialegDefTipusObjecteCalculNomLlistat"));
                teNomInforme = true;
                // The name is forced whatever the definition wrote, so the report name is found
                // under one fixed key.
                q.Name = QLatin1String(NomPreguntaNomDocument);
            } else if (q.Name.compare(QLatin1String(NomPreguntaNomDocument), Qt::CaseInsensitive) == 0) {
                throw Exception(QStringLiteral("Identificador name=\"NombreDocumento\" incorrecto"));
            }
        }
        if (!teNomInforme) {
            tZ72DialegDefObjecteFormulari q;
            q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
            q.Name = QLatin1String(NomPreguntaNomDocument);
            preguntes.append(q);
        }
        // Stored after the checks: when one of them throws, the cache stays empty and the next
        // call loads again.
        cache = preguntes;
    }

    for (tZ72DialegDefObjecteFormulari& q : cache) {
        if (q.Tipus != tZ72DialegDefTipusObjecteCalculNomLlistat)
            continue;
        // This pass runs on every call and can be repeated without harm. For class "TKDVEGAF" a
        // rule "{NoPautado}" is empty once stripped and becomes "KDVEGA01{NoPautado}"; next time
        // "KDVEGA01" remains after stripping, so nothing is added again.
        QString regles = q.CalculNomInforme;
        regles.remove(NoPautado).remove(NoHintAPreview);
        if (regles.isEmpty())
            q.CalculNomInforme = NomInformeDerivat() + q.CalculNomInforme;
    }
    return cache;
}

void tZ72DialegDEF::ConstrueixFormulari(QWidget* parPanelPare, const tZ72Opcions& parOpcionsConstants)
{
    ConstrueixControlsPreguntes(*this, parPanelPare, true, parOpcionsConstants);
    CarregaConfiguracioSiCal();
    // Formulas come last because they must work on the restored answers, not on the default
    // values.
    AplicaFormules(*this, parPanelPare, nullptr);
}

void tZ72DialegDEF::RefrescaBotonsSegonsPosicio()
{
    tModificacionsAFerAControls modificacions;
    fPreparaBotons(modificacions);
    AplicaBotons(modificacions);
}

void tZ72DialegDEF::fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons)
{
    if (!PanelPare)
        return;
    QWidget* finestra = FinestraBarraPreguntes(PanelPare);
    QWidget* botoF3 = BuscaControlFinestra(finestra, QStringLiteral("botof3"));
    QWidget* botoINT = BuscaControlFinestra(finestra, QStringLiteral("botoint"));
    // Nothing is filled in when either button is missing. AplicaBotons needs the same two buttons,
    // so it then changes nothing either.
    if (!botoF3 || !botoINT)
        return;

    const tModificacions nou;
    // Every entry starts hidden, so a button without a posa call below, such as tBotoConfig, stays
    // hidden.
    for (tModificacions& m : parModificacionsAFerABotons.Items) {
        m = nou;
        m.pVisible = false;
        m.pEnabled = true;
        m.pTag = 0;
        m.pHelpContext = 0;
        m.pTipusImatge = tCap;
        m.pGlyph = nullptr;
        m.pEnllac = -1;
        m.pF3BuscarATaula = 0;
    }
    auto posa = [&](tControlsAModificar c, bool enabled, int imatge, int tag) {
        tModificacions& m = parModificacionsAFerABotons[c];
        m.pVisible = true;
        m.pEnabled = enabled;
        m.pTipusImatge = imatge;
        m.pTag = tag;
    };
    posa(tBotoF1, DonaHelpContext(finestra) != 0, tBoto_F1, 5002);
    posa(tBotoF2, false, tBoto_F2_EMailFax, 5047);
    posa(tBotoF3, false, tBoto_F3, 5005);
    posa(tBotoF4, false, tBoto_F4_Manteniment, 5051);
    posa(tBotoINS, false, tBoto_INS_Referencia, 19218);
    posa(tBotoSUP, false, tBoto_DEL, 19220);
    posa(tBotoINI, false, tBoto_INI_Rectificar, 5014);
    posa(tBotoFIN, true, tBoto_FIN_Final, 5018);
    posa(tBotoINT, true, tBoto_INT_Aceptar, 5022);
    posa(tBotoESC, true, tBoto_ESC_Salir, 5023);

    tModificacions& f3 = parModificacionsAFerABotons[tBotoF3];
    f3.pF3BuscarATaulaEnllacF2 = true;
    QWidget* actiu = QApplication::focusWidget();
    quint16 busca = 0;
    bool enabled = false;
    if (actiu && actiu == botoINT) {
        enabled = false;
    } else if (auto* edit = qobject_cast<tZ72Edit*>(actiu)) {
        tZ72Preg* preg = nullptr;
        // The edit may sit several levels inside a question control, so its parents are climbed
        // until the first tZ72Preg.
        for (QObject* p = edit->parent(); p && !preg; p = p->parent())
            preg = qobject_cast<tZ72Preg*>(p);
        // The edit must be that question's own editor; any other edit inside it goes on to the
        // tests below.
        if (preg && preg->Editor() == edit) {
            // A search code of 0 means the question has no lookup, and F3 stays disabled.
            busca = quint16(preg->RetornaMSG_BUSCAAssociat());
            enabled = busca != 0;
        } else if (qobject_cast<tZ72EditCondicions*>(edit)) {
            busca = 10006;
            enabled = true;
        } else if (qobject_cast<tZ72EditFormules*>(edit)) {
            busca = 10140;
            enabled = true;
        } else if (edit->TipusBoto() == TbVerificarIBAN) {
            busca = 10044;
            enabled = true;
        }
    }
    // Replaces the disabled state that posa gave F3. With the focus elsewhere, code 0 and disabled
    // are written.
    f3.pF3BuscarATaula = busca;
    f3.pEnabled = enabled;
}

void tZ72DialegDEF::AplicaBotons(const tModificacionsAFerAControls& parModificacionsAFerABotons)
{
    if (!PanelPare)
        return;
    QWidget* finestra = FinestraBarraPreguntes(PanelPare);
    if (!finestra)
        return;
    struct Entrada {
        const char* nom;
        tControlsAModificar control;
    };
    static const Entrada entrades[] = {
        {"boto2lina", tBoto2LinA}, {"boto2linb", tBoto2LinB}, {"botof1", tBotoF1},   {"botof2", tBotoF2},
        {"botof3", tBotoF3},       {"botof4", tBotoF4},       {"botoins", tBotoINS}, {"botosup", tBotoSUP},
        {"botoini", tBotoINI},     {"botofin", tBotoFIN},     {"botoint", tBotoINT}, {"botoesc", tBotoESC},
    };
    // All buttons are gathered before any is touched: if one of the table is missing the method
    // returns with the bar unchanged. The configuration button is optional.
    QList<QPair<QWidget*, tControlsAModificar>> trobats;
    if (QWidget* config = BuscaControlFinestra(finestra, QStringLiteral("botoconfig")))
        trobats.append({config, tBotoConfig});
    for (const Entrada& e : entrades) {
        QWidget* w = BuscaControlFinestra(finestra, QLatin1String(e.nom));
        if (!w)
            return;
        trobats.append({w, e.control});
    }
    // A run button turned off with the focus on it would hand the focus on to the next control (a grid
    // or another button, where the bar's actions mean something else): the window takes it first.
    for (const auto& [w, c] : trobats)
        if (c == tBotoINT && w->hasFocus() &&
            (!parModificacionsAFerABotons[c].pEnabled || !parModificacionsAFerABotons[c].pVisible))
            finestra->setFocus(Qt::OtherFocusReason);
    for (const auto& [w, c] : trobats) {
        TZ72FinestraAmbBotonsF::fExecuta1PropietatSetPosicio(w, parModificacionsAFerABotons[c]);
        // F3 runs the lookup of the focused question (a prompt's search, the expression builder
        // of a condition); the chosen value is written into that question.
        auto* speed = qobject_cast<tZ72SpeedButton*>(w);
        // The handler is set just once, so later refreshes keep it, as well as one installed
        // elsewhere. It captures nothing and does not depend on the lifetime of this object.
        if (c == tBotoF3 && speed && !speed->OnDemanaCerca)
            speed->OnDemanaCerca = [](int parCodi, int parF2) {
                return ExecutaBuscaF3(parCodi, parF2) == BuscaF3Triat ? 1 : 0;
            };
    }
}
