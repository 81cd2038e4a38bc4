/*
 * Carries out the shared behaviour of the party windows' data pages, working on the window and
 * editors handed in and keeping no state of its own. Fields may be filled from a bank code, from
 * the first margin or from the agent's record; the first two also turn a shown record into a
 * modified one, and do nothing while the window is empty. The rules themselves come from the party
 * rules and bank helpers, and messages go to the user from here.
 */
#include "KD.Tercers.Formulari.h"

#include "KD.Tercers.Regles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"

#include <QProcess>

namespace kdtercers {

void CompletaBICDeIBAN(TZ72MANTRF& f, tZ72Edit* iban, tZ72Edit* bic, tZ72Edit* entitat, tZ72Edit* localitat,
                       const QString& parIBANAlEntrar)
{
    if (!iban || !bic || f.Estat() == etBuit)
        return;
    // Spaces and case are ignored. A Spanish IBAN has 24 characters with the bank's code at
    // positions 4 to 7, so ES9121000418450200051332 gives bank 2100.
    const QString text = iban->text().trimmed().toUpper().remove(u' ');
    if (text.size() != 24 || !text.startsWith(QLatin1String("ES")))
        return;
    const QString banc = text.mid(4, 4);
    const QString actual = bic->text().trimmed().toUpper();
    // An empty BIC changes nothing, neither the fields nor the window's state.
    auto posa = [&](const QString& b) {
        if (b.isEmpty())
            return;
        bic->setText(b);
        if (entitat)
            entitat->setText(DonaNomBancDeBIC(b, true).left(20));
        // The town is written only when there was no BIC, so correcting an existing one keeps the
        // town already entered.
        if (localitat && actual.isEmpty())
            localitat->setText(DonaNomBancDeBIC(b, false).left(20));
        if (f.Estat() == etMostra)
            f.SetEstat(etModificant);
    };
    if (actual.isEmpty()) {
        posa(DonaBICDeBanc(banc));
    } else {
        QString b = actual;
        if (!ComprovaBICCompte(banc, b, false)) {
            posa(DonaBICDeBanc(banc));
        } else if (!parIBANAlEntrar.isEmpty() && parIBANAlEntrar.toUpper().remove(u' ') != text) {
            // The first 8 characters of a BIC name the bank and its place, the last three the
            // branch. With AAAAESMM shown and AAAAESMMXXX found, the new one is taken; when the
            // first 8 differ, the BIC on the page stays, since it already passed the check against
            // this account.
            const QString nou = DonaBICDeBanc(banc);
            if (nou.left(8) == actual.left(8) && nou != actual)
                posa(nou);
        }
    }
}

bool CopiaPrimerMarge(TZ72MANTRF& f, const QList<tZ72Edit*>& marges, QWidget* enfocat)
{
    if (marges.isEmpty() || enfocat != marges.first() || f.Estat() == etBuit)
        return false;
    // The value travels without its display format, and with a single margin nothing is copied but
    // the answer is still true.
    const QString valor = marges.first()->TextSenseFormat();
    for (int i = 1; i < marges.size(); ++i)
        marges.at(i)->SetTextSenseFormat(valor);
    if (f.Estat() == etMostra)
        f.SetEstat(etModificant);
    return true;
}

bool ValidaVacances(TZ72MANTRF& f, tZ72Edit* inici, tZ72Edit* fi)
{
    if (!inici || !fi || f.Estat() == etBuit)
        return true;
    // An empty editor becomes an invalid QDate, which the rule counts as not set.
    const QDate di = inici->text().trimmed().isEmpty() ? QDate() : inici->Date().date();
    const QDate df = fi->text().trimmed().isEmpty() ? QDate() : fi->Date().date();
    // The leading :: is needed: without it the name would find this namespace's own function
    // instead of the rule.
    const int text = ::ValidaVacances(di, df);
    if (text == 0)
        return true;
    MostraMissatge(TextIdiomaOReserva(text, text == TextVacancesOrdre
                                                ? QStringLiteral("La fecha final de vacaciones es anterior a la inicial.")
                                                : QStringLiteral("Faltan las fechas de inicio o de final de las vacaciones.")),
                   mtWarning, mbOK, f.TagDretAccesFinestra, f.windowTitle(), bdAceptar);
    f.PageControl->setCurrentWidget(f.Mant);
    // The start takes the focus when the order is wrong or the start is missing, the end only when
    // it alone is missing.
    if (text == TextVacancesOrdre || !di.isValid())
        inici->setFocus();
    else
        fi->setFocus();
    return false;
}

void AplicaDadesVenedor(const QString& parVenedor, tZ72Edit* serieEdit, tZ72Edit* rutaEdit, tZ72Edit* magatzemEdit,
                        bool& serieForcada, bool& rutaForcada, bool& magatzemForcat)
{
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (parVenedor.trimmed().isEmpty() || !t) {
        serieForcada = rutaForcada = magatzemForcat = false;
        return;
    }
    QVariantMap d;
    try {
        // A failed read leaves d empty, so the three marks below come out false and the fields
        // keep their values. Text that is no number asks for agent 0.
        d = DadesVenedor(t->ConnexioEmpresa(), parVenedor.trimmed().toInt());
    } catch (const Exception&) {
    }
    const QString serie = d.value(QStringLiteral("V_SER_FAC")).toString().trimmed();
    serieForcada = !serie.isEmpty();
    if (serieForcada && serieEdit->text().trimmed() != serie)
        serieEdit->setText(serie);
    const QVariant ruta = d.value(QStringLiteral("V_RUTA_ENV"));
    // Null and 0 both mean that the agent imposes no route; the warehouse below follows the same
    // rule.
    rutaForcada = !ruta.isNull() && ruta.toInt() != 0;
    if (rutaForcada && rutaEdit->TextSenseFormat().trimmed() != QString::number(ruta.toInt()))
        rutaEdit->SetTextSenseFormat(QString::number(ruta.toInt()));
    const QVariant magatzem = d.value(QStringLiteral("V_ALMACEN"));
    magatzemForcat = MultiMagatzemActiu(t) && !magatzem.isNull() && magatzem.toInt() != 0;
    if (magatzemForcat && magatzemEdit->TextSenseFormat().trimmed() != QString::number(magatzem.toInt()))
        magatzemEdit->SetTextSenseFormat(QString::number(magatzem.toInt()));
}

void ObreWeb(TZ72MANTRF& f, tZ72Edit* web)
{
    if (!web || web->text().trimmed().isEmpty())
        return;
    const QString adreca = AdrecaWebObrible(web->text());
    if (adreca.isEmpty()) {
        MostraMissatge(QStringLiteral("Solo se abren direcciones web http o https."), mtInformation, mbOK, f.TagDretAccesFinestra,
                       f.windowTitle(), bdAceptar);
        return;
    }
    // The desktop's opener, given the address as one argument (no shell).
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {adreca}))
        MostraMissatge(QStringLiteral("No se ha podido abrir la dirección web."), mtInformation, mbOK, f.TagDretAccesFinestra,
                       f.windowTitle(), bdAceptar);
}

}  // namespace kdtercers
