/*
 * Turns the answers of the update rules into dialogs and started installers.
 * ComprovaModulsNecessaris packs the missing modules into an options object, the dialog class
 * unpacks the same options into form rows, and OK leads to one installation per module.
 * ComprovaVersioInstalada fills an environment of data and callbacks from the global object and
 * the main thread's context, hands it to ComprovaVersioInstaladaBD and passes the verdict back.
 * The option names are the link between the dialog's writer and its reader, so both sides must
 * change together.
 */
#include "Z72.Operacions.ActualitzacioModuls.Funcions.h"

#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Splash.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QDir>

namespace {

int IdiomaInterficie()
{
    return Idioma().NumIdioma > 0 ? Idioma().NumIdioma : 1;
}

// The colour of the dialog's title row.
constexpr TColor kColorTitolModuls = 0x8B4500;

// The leading blank belongs to the message box title; window captions trim it off. The fixed name
// covers calls made before the global object exists.
QString TitolPrograma()
{
    return QStringLiteral(" Programa ") + (ExisteixGLOB() ? GLOB().Programa() : QStringLiteral("QUORVA"));
}

}  // namespace

tZ72FinestraActualitzacioModuls::tZ72FinestraActualitzacioModuls(QObject* aOwner) : tZ72TrarDef(aOwner) {}

// The inherited set-up runs first, so that it cannot overwrite the three buttons hidden
// afterwards.
void tZ72FinestraActualitzacioModuls::fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons)
{
    tZ72TrarDef::fPreparaBotons(parModificacionsAFerABotons);
    parModificacionsAFerABotons[tBotoF4].pVisible = false;
    parModificacionsAFerABotons[tBotoF3].pVisible = false;
    parModificacionsAFerABotons[tBotoF2].pVisible = false;
}

// Files reads these values back by the same names. Two modules give "#numerrors#" = 2 with
// "#error_0#" and "#error_1#"; the title and the code to install are added just for a single
// module, because one value cannot stand for several.
tZ72Opcions OpcionsDialegModuls(const QList<tZ72ModulNecessari>& parModuls)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("#numerrors#"), int(parModuls.size()));
    for (int i = 0; i < parModuls.size(); ++i)
        o.fPosaValorOpcio(QStringLiteral("#error_%1#").arg(i), parModuls.at(i).Linia);
    if (parModuls.size() == 1) {
        o.fPosaValorOpcio(QStringLiteral("#titol#"), parModuls.first().Descripcio);
        o.fPosaValorOpcio(QStringLiteral("#nommodulainstalar#"), parModuls.first().Codi);
    }
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TitolPrograma().trimmed());
    return o;
}

QStringList tZ72FinestraActualitzacioModuls::Files(const tZ72Opcions& parOpcions)
{
    const auto text = [&parOpcions](const QString& nom) {
        const QVariant v = parOpcions.fBuscaValorOpcio(nom);
        return v.isValid() ? v.toString() : QString();
    };
    QList<tZ72ModulNecessari> moduls;
    // A missing count reads as an empty text and so as 0, which leaves the module list empty. With
    // n equal to 1 the loop has added one entry, which is what makes the first() calls below
    // valid.
    const int n = text(QStringLiteral("#numerrors#")).toInt();
    for (int i = 0; i < n; ++i) {
        tZ72ModulNecessari m;
        m.Linia = text(QStringLiteral("#error_%1#").arg(i));
        moduls << m;
    }
    if (n == 1) {
        moduls.first().Codi = text(QStringLiteral("#nommodulainstalar#"));
        moduls.first().Descripcio = text(QStringLiteral("#titol#"));
    }
    return FilesDialegModuls(moduls, [](int id) { return Idioma().LlegeixText(id); });
}

tZ72LisrDefArrayObjecteFormulari tZ72FinestraActualitzacioModuls::DefineixPreguntes(tZ72DadesDeThread*,
                                                                                    const tZ72Opcions& parOpcionsConstants)
{
    const QStringList files = Files(parOpcionsConstants);
    tZ72LisrDefArrayObjecteFormulari r;
    for (int i = 0; i < files.size(); ++i) {
        tZ72DialegDefObjecteFormulari f;
        f.Tipus = i == 0 ? tZ72DialegDefTipusObjecteTitol : tZ72DialegDefTipusObjecteLabel;
        f.Name = QStringLiteral("Fila%1").arg(i);
        QString t = files.at(i);
        if (t.contains(QLatin1String("{b}"))) {
            // Bold parts ("{b}" to "{n}") and the module rows' indent, as the label shows them.
            const qsizetype sagnat = t.size() - QStringView(t).trimmed().size();
            // Escaping comes before the tags are put in, so a "<" in a module's text shows as a
            // character while the inserted "<b>" still works. The blanks are counted beforehand
            // because HTML would collapse them: a row with three leading blanks gets three
            // "&nbsp;".
            t = QStringLiteral("&nbsp;").repeated(sagnat) + t.trimmed().toHtmlEscaped();
            t.replace(QStringLiteral("{b}"), QStringLiteral("<b>")).replace(QStringLiteral("{n}"), QStringLiteral("</b>"));
        }
        f.TexteLabelSenseTag = t;
        if (i == 0)
            f.Color = kColorTitolModuls;
        r << f;
    }
    return r;
}

bool CopiaInstaladorAmbProgres(int parText, const std::function<bool()>& parCopia)
{
    // Filled by reference from inside the operation and read once that call is back; it stays
    // false when the copy does not run.
    bool fet = false;
    ExecutaOperacioEnProces(TitolPrograma().trimmed(), parText, false, [&] { fet = parCopia(); });
    return fet;
}

bool ComprovaModulsNecessaris(int parFlags)
{
    const QList<tZ72ModulNecessari> falten = ModulsQueFalten(parFlags, EntornModulsActual(), IdiomaInterficie());
    if (falten.isEmpty())
        return true;
    const int resultat = MostraTractamentAmbOpcions(ClasseTractament<tZ72FinestraActualitzacioModuls>(),
                                                    OperacioActualitzacioModuls, 0, OpcionsDialegModuls(falten));
    // The row text is cut at its first dash: "12 - Extra A-B" gives the code "12" and the name
    // "Extra A-B", since later dashes stay in the name. The installer name comes from Codi, not
    // from the cut text.
    if (resultat == mrOk)
        for (const tZ72ModulNecessari& m : falten)
            ExecutaInstalacioModul(m.Linia.section(u'-', 0, 0).trimmed(), m.Linia.section(u'-', 1).trimmed(),
                                   QStringLiteral("INST") + m.Codi, IdiomaInterficie());
    // Also false after OK: the installations have just been asked for, so the caller's feature
    // cannot count on the modules yet.
    return false;
}

void ExecutaActualitzacioProgramaActual(int parMode)
{
    if (!ExisteixGLOB())
        return;
    ExecutaActualitzacioPrograma(parMode, GLOB().Programa(), Idioma().LlegeixText(1), GLOB().Programa2B(),
                                 GLOB().NomInstalador, IdiomaInterficie());
}

bool ComprovaVersioInstalada(bool* parInstalacioIniciada)
{
    // Cleared before the early returns below, so the caller reads a defined value on each path.
    if (parInstalacioIniciada)
        *parInstalacioIniciada = false;
    // A check that cannot be made does not keep the program from starting: no main context, no
    // common connection or no installer database all answer true.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return true;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    if (!ctx.ConnexioComu().Connected())
        return true;
    // Owned here and lent to the check below by reference, so it must live until that call
    // returns.
    std::unique_ptr<dal::Connection> instal = ctx.ObraBDInstalador();
    if (!instal || !instal->Connected())
        return true;
    tZ72EntornVersio e;
    e.DataPrograma = DataCompilacio(GLOB().DataCompilacioPrograma);
    e.Instalador = QDir(CarpetaInstaladors()).filePath(GLOB().NomInstalador);
    e.ClauPublica = LlegeixServeiActualitzacio().ClauPublica;
    // Every engine other than MySQL counts as Firebird here.
    e.EsFirebird = ctx.Engine != te_MySql;
    e.HostServidor = HostServidorDades(ctx.IPServidor);
    e.AmagaSplash = [] { TZ72FinestraSplash::MostraFinestra(false); };
    e.PreguntaActualitzar = [](bool parDescarrega) {
        const QString text = QStringLiteral("El programa DEBE actualizarse en este ordenador.")
                             + (parDescarrega ? QStringLiteral("\\xd")
                                                    + QStringLiteral("Pulse el botón {b}Aceptar{n} para descargar la "
                                                                     "actualización de Internet e instalarla. ")
                                              : QStringLiteral("\\xd\\xd")
                                                    + QStringLiteral("Pulse el botón {b}Aceptar{n} para realizar la "
                                                                     "actualización."));
        return MostraMissatge(text, mtWarning, mbOK | mbCancel, 0, TitolPrograma(), bdAceptar) == mrOk;
    };
    e.Avisa = [](const QString& text) { MostraMissatge(text, mtError, mbOK, 0, TitolPrograma(), bdAceptar); };
    e.ExecutaCopia = CopiaInstaladorAmbProgres;
    e.ActualitzaDesDeInternet = [] { ExecutaActualitzacioProgramaActual(kModeActualitzacioMostrada); };
    // Without a configured service there is nothing to ask: no periodic check.
    if (!LlegeixServeiActualitzacio().Adreca.isEmpty())
        e.ComprovacioPeriodica = [] {
        ExecutaActualitzacioPrograma(kModeActualitzacioQuieta, GLOB().Programa(), Idioma().LlegeixText(1),
                                     GLOB().Programa2B(), GLOB().NomInstalador, IdiomaInterficie());
    };
    const tZ72ResultatVersio r = ComprovaVersioInstaladaBD(*instal, e);
    if (parInstalacioIniciada)
        *parInstalacioIniciada = r.InstalacioIniciada;
    return r.Continua;
}
