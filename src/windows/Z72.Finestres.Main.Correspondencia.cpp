/*
 * Works out which record a message should go to, then starts that message or just shows the
 * window. The sender and the active window give a field name and a number; the module code and
 * that field give the table, and an empty table means no recipient. The window is reached through
 * three hooks, each tested before it is called, so the command shows nothing when none is set.
 */
#include "Z72.Finestres.Main.Correspondencia.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Util.Text.h"

#include <QAbstractButton>
#include <QAction>
#include <QRegularExpression>

namespace {

bool EsNumeric(tZ72TipusDada parTipus) { return parTipus == tNumeric || parTipus == tNumericPositiu || parTipus == tSubcompte; }

// A code edit holds a number: numeric kinds, or characters limited to the asterisk and digits.
bool CodiNumeric(const tZ72Edit& parEdit)
{
    if (EsNumeric(parEdit.Tipus()))
        return true;
    // A character edit without a list of valid characters could hold letters, so it does not count
    // as numeric.
    if (parEdit.Tipus() != tCaracter || parEdit.CaractersValids.isEmpty())
        return false;
    static const QRegularExpression nomesDigits(QStringLiteral("^[0-9*]+$"));
    return nomesDigits.match(parEdit.CaractersValids).hasMatch();
}

int Numero(const QString& parText)
{
    // "1.234*" gives 1234. Text that is still no integer, or one too large for int, gives 0.
    QString t = parText.trimmed();
    t.remove(u'.');
    t.remove(u'*');
    return t.toInt();
}

QString Taula(const QString& parPrograma2, const QString& parCamp, int parCodi, bool parPreclients,
              int parPrimerPreclient)
{
    const QString p = parPrograma2.trimmed().toUpper();
    const QString c = parCamp.trimmed().toUpper();
    if (p == QLatin1String("KD")) {
        if (c == QLatin1String("P_NUMERO"))
            return QStringLiteral("KDPRO");
        // With pre-customers kept and a first number of 9000, code 9000 goes to KDPCL and 8999 to
        // KDCLI. A first number of 0 turns the split off.
        if (c == QLatin1String("C_NUMERO"))
            return parPreclients && parPrimerPreclient > 0 && parCodi >= parPrimerPreclient ? QStringLiteral("KDPCL")
                                                                                            : QStringLiteral("KDCLI");
        if (c == QLatin1String("V_NUMERO"))
            return QStringLiteral("KDVEN");
        return {};
    }
    // This module has a single table, whatever the field.
    if (p == QLatin1String("JX"))
        return QStringLiteral("JXSBC");
    const auto per = [&c](std::initializer_list<std::pair<const char*, const char*>> parTaula) {
        for (const auto& [camp, taula] : parTaula)
            if (c == QLatin1String(camp))
                return QString::fromLatin1(taula);
        return QString();
    };
    if (p == QLatin1String("DQ"))
        return per({{"E_NUMERO", "DQEMP"}});
    if (p == QLatin1String("YF"))
        return per({{"V_NUMERO", "YFVEN"}, {"C_NUMERO", "YFCLI"}, {"A_NUMERO", "YFAGE"}});
    if (p == QLatin1String("WB"))
        return per({{"E_NUMERO", "WBEMP"}, {"T_NUMERO", "WBTRA"}, {"P_NUMERO", "WBPER"}});
    return {};
}

}  // namespace

tZ72DestiCorrespondencia DestiCorrespondencia(QObject* parSender, QWidget* parActiva, const QString& parPrograma2,
                                              bool parPreclients, int parPrimerPreclient)
{
    QString camp;
    int codi = 0;
    auto* manteniment = qobject_cast<tZ72MantMDIF*>(parActiva);
    auto* edit = qobject_cast<tZ72Edit*>(parSender);
    // A null sender counts as a command. The edit is ruled out first, so a typed edit answers for
    // itself and not for the window's code.
    const bool botoOMenu = !edit && (qobject_cast<QAbstractButton*>(parSender) || qobject_cast<QAction*>(parSender) ||
                                     parSender == nullptr);
    if (botoOMenu && manteniment && manteniment->Codi && CodiNumeric(*manteniment->Codi)) {
        // The code edit's own field names the table (a supplier's P_NUMERO); customers when it has none.
        camp = manteniment->Codi->CampTaula.trimmed().isEmpty() ? QStringLiteral("C_NUMERO") : manteniment->Codi->CampTaula;
        codi = Numero(manteniment->Codi->text());
        // A blank or zero code means no record is in view, so the field is dropped and the result
        // has no table.
        if (codi == 0)
            camp.clear();
    } else if (edit && EsNumeric(edit->Tipus()) && !edit->text().trimmed().isEmpty()) {
        camp = edit->CampTaula;
        codi = Numero(edit->text());
    }
    if (camp.isEmpty())
        return {};
    return {Taula(parPrograma2, camp, codi, parPreclients, parPrimerPreclient), codi};
}

tZ72DestiCorrespondencia DestiCorrespondencia(QObject* parSender, QWidget* parActiva)
{
    if (!ExisteixGLOB())
        return {};
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    return DestiCorrespondencia(parSender, parActiva, GLOB().Programa2(),
                                EsSi(ctx.ValorINI(QStringLiteral("I_PRECLI")).toString()),
                                ctx.ValorINI(QStringLiteral("I_NPRECLI")).toInt());
}

bool CorrespondenciaAmbDades() { return OnCorrespondenciaAmbDades() && OnCorrespondenciaAmbDades()(); }

void Correspondencia1Click(QObject* parSender, QWidget* parActiva)
{
    // The target is taken as plain values before anything else runs, so nothing after this line
    // uses the sender or the active window.
    const tZ72DestiCorrespondencia desti = DestiCorrespondencia(parSender, parActiva);
    NetejaFinestresTancades();
    if (desti.Taula.isEmpty() || CorrespondenciaAmbDades() || !OnEnviaCorrespondencia()) {
        if (OnMostraCorrespondencia())
            OnMostraCorrespondencia()();
        return;
    }
    OnEnviaCorrespondencia()(desti.Taula, desti.Codi);
}
