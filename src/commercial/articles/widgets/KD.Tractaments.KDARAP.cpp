/*
 * Asks which price to update, with which formula and for which rows, and then runs the update.
 * DefineixPreguntes builds the form, where the choice in "Campo" decides which editors are shown.
 * NotificacioCanviPregunta checks each edited formula or condition and copies it into the hidden
 * answers "Valor" and "Condicio". ExecutaProces derives those two answers again from the editors
 * that belong to the choice, validates them, asks for confirmation and passes everything to
 * tKDARAPProces.
 */
#include "KD.Tractaments.KDARAP.h"

#include "KD.Defs.Funcions.h"
#include "KD.Tractaments.KDARAP.Proces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Hooks.h"

#include <QWidget>

namespace {

// Used both as the operation the window opens under and as the text number for the title of the
// confirmation box.
constexpr int kOperacioArticles = 21016;
constexpr int kAjuda = 1555;
constexpr TColor kColorTitol = 16512;

// The caller's thread data wins; without it the main thread's is used, and the result is null when
// there is no global object. Callers must allow for that null.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// A language text, or its default when the catalogue lacks it.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// Price names may carry keyboard accelerator marks, which would show as plain characters inside a
// sentence.
QString SenseAmpersands(QString t) { return t.remove(QLatin1Char('&')); }

// A null widget matches no name, and case is ignored.
bool EsNom(const QWidget* w, const char* nom)
{
    return w && w->objectName().compare(QLatin1String(nom), Qt::CaseInsensitive) == 0;
}

// The editors a "Campo" value reads its value and condition from.
bool UsaEditorsClient(int parCamp) { return parCamp > capPreusEspecialsProveidors; }

}  // namespace

TKDARAPF::TKDARAPF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDARAPF"));
}

tZ72LisrDefArrayObjecteFormulari TKDARAPF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// The options are not read, so both overloads give the same form.
tZ72LisrDefArrayObjecteFormulari TKDARAPF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72DadesDeThread* ctx = Context(parThread);
    // Without a context, special prices count as inactive and a default programme name is used, so
    // the form can still be built.
    const bool especials = ctx && PreusEspecialsActius(ctx);
    const QString programa = ctx ? ctx->Identitat().Programa : QStringLiteral("QUORVA");
    const QString valors = ValorsCampActualitzacioPreus(programa, especials);
    // One item per value offered, named after the rows that value updates.
    const QStringList totsItems =
        Texte(33216, "Todos los precios$Precio de compra$Precio de venta 1$Precio de venta 2$Precio de venta 3$"
                     "Precios especiales de proveedores$Precios especiales de clientes$"
                     "Precios especiales de grupos de clientes")
            .split(QLatin1Char('$'));
    const QStringList llistaValors = valors.split(QLatin1Char('$'));
    QStringList items;
    for (const QString& v : llistaValors)
        items << totsItems.value(v.toInt());

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Texte(33210, "Actualización de precios");
    titol.Color = kColorTitol;

    tZ72DialegDefObjecteFormulari camp;
    camp.Tipus = tZ72DialegDefTipusObjecteCombo;
    camp.Name = QStringLiteral("Campo");
    // The first piece is the caption and the rest are the items, all parted by the dollar sign, so
    // no item may contain one.
    camp.TexteLabelSenseTag = Texte(33211, "Precio a actualizar") + QLatin1Char('$') + items.join(QLatin1Char('$'));
    camp.ValorsResultatRadiooCombo = valors;
    camp.ItemIndexPredefinitRadiooCombo = 0;
    camp.TeValidacioEspecial = true;

    // These names can be used in a formula only while special prices are active; the default that
    // NotificacioCanviPregunta puts in the editors depends on the same test.
    const QString variables = especials ? QStringLiteral("PRECIO_ESPECIAL,N$DTO_ESPECIAL,N") : QString();
    // Supplier and customer editors differ only in name, tables and visibility, and their
    // visibility formulas never hold together, so one value editor shows at a time.
    auto formula = [&](const char* nom, const char* taules, const char* visible) {
        tZ72DialegDefObjecteFormulari f;
        f.Tipus = tZ72DialegDefTipusObjecteEditFormules;
        f.Name = QLatin1String(nom);
        f.TexteLabelSenseTag = Texte(33212, "Valor o fórmula");
        f.TaulesFormules = QLatin1String(taules);
        f.VariablesFormules = variables;
        f.FormulaVisible = QLatin1String(visible);
        f.AdmetBuit = true;
        f.Longitud = 200;
        f.LongitudMaxima = 200;
        f.TeValidacioEspecial = true;
        return f;
    };
    auto condicio = [&](const char* nom, const char* taules, const char* visible) {
        tZ72DialegDefObjecteFormulari c;
        c.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
        c.Name = QLatin1String(nom);
        c.TexteLabelSenseTag = Texte(33213, "Condiciones");
        c.TaulesCondicions = QLatin1String(taules);
        c.FormulaVisible = QLatin1String(visible);
        c.AdmetBuit = true;
        c.Longitud = 200;
        c.LongitudMaxima = 200;
        c.TeValidacioEspecial = true;
        return c;
    };
    // The visibility formulas look at the item's position, while UsaEditorsClient looks at its
    // value. They agree as long as the offered values run from 0 without gaps. At 0 this editor is
    // visible but disabled and the section is shown; at 3 the supplier value and condition show;
    // at 6 the customer pair does.
    tZ72DialegDefObjecteFormulari valorProveidor = formula("Valor_Proveedor", "KDART$KDSEC$KDPRO", "Campo.ItemIndex <= 5");
    valorProveidor.FormulaEnabled = QStringLiteral("Campo.ItemIndex <> 0");
    const tZ72DialegDefObjecteFormulari valorClient = formula("Valor_Cliente", "KDART$KDSEC$KDCLI", "Campo.ItemIndex > 5");
    const tZ72DialegDefObjecteFormulari condicioProveidor =
        condicio("Condiciones_Proveedor", "KDART$KDSEC$KDPRO", "Campo.ItemIndex > 0 and Campo.ItemIndex <= 5");
    const tZ72DialegDefObjecteFormulari condicioClient =
        condicio("Condiciones_Cliente", "KDART$KDSEC$KDCLI", "Campo.ItemIndex > 5");

    tZ72DialegDefObjecteFormulari seccio;
    seccio.Tipus = tZ72DialegDefTipusObjectePreg;
    seccio.Name = QStringLiteral("Seccion");
    seccio.TexteLabelSenseTag = Texte(33215, "Sección");
    seccio.TipusPreg = tZ72PregTipus(51);
    seccio.FormulaVisible = QStringLiteral("Campo.ItemIndex = 0");
    seccio.AdmetBuit = true;

    // The formula is never true, so these edits stay hidden and serve only to hold an answer.
    auto oculta = [](const char* nom) {
        tZ72DialegDefObjecteFormulari e;
        e.Tipus = tZ72DialegDefTipusObjecteEdit;
        e.Name = QLatin1String(nom);
        e.FormulaVisible = QStringLiteral("(1=2)");
        e.AdmetBuit = true;
        e.Longitud = 200;
        e.LongitudMaxima = 200;
        return e;
    };
    return {titol, camp, valorProveidor, valorClient, condicioProveidor, condicioClient, seccio, oculta("Valor"),
            oculta("Condicio")};
}

// Returning false refuses the change, with the reason in parMissatge. The answers are read-only
// here; whatever must change in other controls goes into parCanvis.
bool TKDARAPF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    tZ72DadesDeThread* ctx = Context(parThread);
    const int camp = parRespostes.fBuscaValorOpcio(QStringLiteral("Campo")).toInt();
    if (EsNom(parControl, "Campo")) {
        // Both value editors are emptied first, so a formula written for the former choice cannot
        // carry over to the new one. The special price default then fills the one editor in use:
        // choosing suppliers leaves PRECIO_ESPECIAL in "Valor_Proveedor" and "Valor", and
        // "Valor_Cliente" empty.
        parCanvis.fPosaValorOpcio(QStringLiteral("Valor_Cliente"), QString());
        parCanvis.fPosaValorOpcio(QStringLiteral("Valor_Proveedor"), QString());
        parCanvis.fPosaValorOpcio(QStringLiteral("Valor"), QString());
        if (ctx && PreusEspecialsActius(ctx)) {
            if (camp > capPreusEspecialsProveidors) {
                parCanvis.fPosaValorOpcio(QStringLiteral("Valor_Cliente"), QStringLiteral("PRECIO_ESPECIAL"));
                parCanvis.fPosaValorOpcio(QStringLiteral("Valor"), QStringLiteral("PRECIO_ESPECIAL"));
            } else if (camp == capPreusEspecialsProveidors) {
                parCanvis.fPosaValorOpcio(QStringLiteral("Valor_Proveedor"), QStringLiteral("PRECIO_ESPECIAL"));
                parCanvis.fPosaValorOpcio(QStringLiteral("Valor"), QStringLiteral("PRECIO_ESPECIAL"));
            }
        }
        // The condition of the other editor no longer applies.
        const QString cond = parRespostes
                                 .fBuscaValorOpcio(UsaEditorsClient(camp) ? QStringLiteral("Condiciones_Cliente")
                                                                          : QStringLiteral("Condiciones_Proveedor"))
                                 .toString();
        // The condition texts themselves are kept in their editors; only the working copy changes.
        // Updating all prices takes no condition, so it is emptied.
        parCanvis.fPosaValorOpcio(QStringLiteral("Condicio"), camp == capTotsPreus ? QString() : cond);
        return true;
    }
    const bool esValor = EsNom(parControl, "Valor_Proveedor") || EsNom(parControl, "Valor_Cliente");
    const bool esCondicio = EsNom(parControl, "Condiciones_Proveedor") || EsNom(parControl, "Condiciones_Cliente");
    // Other controls, such as the section, have nothing to check or copy.
    if (!esValor && !esCondicio)
        return true;
    const QString text = parRespostes.fBuscaValorOpcio(parControl->objectName()).toString();
    QString motiu;
    // Kind 0 checks a value formula and kind 1 a condition, both against the chosen price, since
    // what is valid depends on it.
    if (!ValidaFormulaCondicio(ctx, esValor ? 0 : 1, camp, text, &motiu)) {
        parMissatge = motiu;
        return false;
    }
    // Reached only with a valid text, so a refused one leaves the working copy as it was.
    parCanvis.fPosaValorOpcio(esValor ? QStringLiteral("Valor") : QStringLiteral("Condicio"), text);
    return true;
}

// Each name is wrapped in {b} and {n} markers, which the caller must turn into formatting or
// remove. The choice of all prices lists the purchase price and the three sale prices, not the
// special ones. Any value without a case of its own reads as customer groups.
QString TexteConfirmacioActualitzacioPreus(int parCamp)
{
    auto b = [](const QString& t) { return QStringLiteral("{b}") + t + QStringLiteral("{n}"); };
    switch (parCamp) {
    case capTotsPreus:
        return b(SenseAmpersands(Texte(33220, "Precio de compra"))) + QStringLiteral(", ") +
               b(SenseAmpersands(Texte(33221, "Precio de venta 1"))) + QStringLiteral(", ") +
               b(SenseAmpersands(Texte(33222, "Precio de venta 2"))) + QStringLiteral(", ") +
               b(SenseAmpersands(Texte(33223, "Precio de venta 3")));
    case capPreuCompra: return b(SenseAmpersands(Texte(33220, "Precio de compra")));
    case capPreuVenda1: return b(SenseAmpersands(Texte(33221, "Precio de venta 1")));
    case capPreuVenda2: return b(SenseAmpersands(Texte(33222, "Precio de venta 2")));
    case capPreuVenda3: return b(SenseAmpersands(Texte(33223, "Precio de venta 3")));
    case capPreusEspecialsProveidors:
        return b(Texte(33218, "Precios especiales de %1").arg(Texte(33224, "proveedores")));
    case capPreusEspecialsClients:
        return b(Texte(33218, "Precios especiales de %1").arg(Texte(33225, "clientes")));
    default:
        return b(Texte(33218, "Precios especiales de %1").arg(Texte(33226, "grupos de clientes")));
    }
}

void TKDARAPF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72Opcions respostes = parParametres.Opcions;
    const int camp = respostes.fBuscaValorOpcio(QStringLiteral("Campo")).toInt();
    // The working value and condition are those of the editors the choice shows.
    const bool client = UsaEditorsClient(camp);
    // Taken from the visible editor and not from the hidden "Valor", so the run does not depend on
    // the last change notification. For all prices it is empty, even if the disabled editor holds
    // text.
    const QString valor =
        camp == capTotsPreus
            ? QString()
            : respostes.fBuscaValorOpcio(client ? QStringLiteral("Valor_Cliente") : QStringLiteral("Valor_Proveedor")).toString();
    const QString condicio = camp == capTotsPreus ? QString()
                                                  : respostes
                                                        .fBuscaValorOpcio(client ? QStringLiteral("Condiciones_Cliente")
                                                                                 : QStringLiteral("Condiciones_Proveedor"))
                                                        .toString();
    respostes.fPosaValorOpcio(QStringLiteral("Valor"), valor);
    respostes.fPosaValorOpcio(QStringLiteral("Condicio"), condicio);

    // Set in advance so that every return below, after an error or after success, goes back to the
    // questions; only a refused confirmation replaces it.
    parParametres.Resultat = rp_ContinuaPreguntes;
    parParametres.ControlAEnfocar = QStringLiteral("Campo");
    tZ72DadesDeThread* ctx = Context(parParametres.Thread);
    // The value is checked before the condition and the first failure ends the run. Focus goes to
    // the editor at fault: a bad condition for customer prices leads to "Condiciones_Cliente". All
    // prices have neither text, so the loop ends at once.
    for (int tipus : {0, 1}) {
        if (camp == capTotsPreus)
            break;
        QString motiu;
        if (!ValidaFormulaCondicio(ctx, tipus, camp, tipus == 0 ? valor : condicio, &motiu)) {
            parParametres.DialegTitol = 33210;
            parParametres.DialegDescripcio = motiu;
            parParametres.ControlAEnfocar = client ? (tipus == 0 ? QStringLiteral("Valor_Cliente")
                                                                 : QStringLiteral("Condiciones_Cliente"))
                                                   : (tipus == 0 ? QStringLiteral("Valor_Proveedor")
                                                                 : QStringLiteral("Condiciones_Proveedor"));
            return;
        }
    }

    // The markers are removed to leave plain text; for the purchase price it reads "Se van a
    // actualizar: Precio de compra. ¿Desea continuar?".
    const QString pregunta = Texte(33217, "Se van a actualizar: %1. ¿Desea continuar?")
                                 .arg(TexteConfirmacioActualitzacioPreus(camp))
                                 .remove(QStringLiteral("{b}"))
                                 .remove(QStringLiteral("{n}"));
    const int r = MostraMissatge(pregunta, mtConfirmation, mbYes | mbNo, 0, Texte(kOperacioArticles, "Artículos"), bdNo);
    // No is the default button, and any answer but yes cancels before the process object exists,
    // so no price has been touched.
    if (r != mrYes) {
        parParametres.Resultat = rp_Cancelat;
        return;
    }

    tKDARAPProces proces(ctx, respostes);
    tKDResultatPreus resultat;
    // The lambda writes to local variables by reference and the result is read straight
    // afterwards, so this call must not return before the run has ended.
    ExecutaOperacioEnProces(33210, 109, false, [&] { resultat = proces.Executa(); });
    // The window stays on the questions with the reason shown, and the answers can be corrected
    // and run again.
    if (!resultat.Ok) {
        parParametres.DialegTitol = 33210;
        parParametres.DialegDescripcio =
            QStringLiteral("No se ha actualizado ningún precio. ") + resultat.Error;
        return;
    }
    parParametres.DialegTitol = 33210;
    parParametres.DialegDescripcio = QStringLiteral("Precios actualizados (%1 registros).").arg(resultat.Files);
}

int MostraActualitzacioPreus()
{
    return MostraTractamentAmbAjuda(ClasseTractament<TKDARAPF>(), kOperacioArticles, kAjuda);
}
