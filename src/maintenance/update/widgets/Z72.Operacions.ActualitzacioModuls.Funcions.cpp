#include "Z72.Operacions.ActualitzacioModuls.Funcions.h"

#include "Z72.Actualitzacio.Instalador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Splash.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions_B.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QDir>

namespace {

int IdiomaInterficie()
{
    return Idioma().NumIdioma > 0 ? Idioma().NumIdioma : 1;
}

QString TitolPrograma()
{
    return QStringLiteral(" Programa ") + (ExisteixGLOB() ? GLOB().Programa() : QStringLiteral("QUORVA"));
}

}  // namespace

tZ72FinestraActualitzacioModuls::tZ72FinestraActualitzacioModuls(int parFlags) : Flags(parFlags) {}

QStringList tZ72FinestraActualitzacioModuls::DefineixPreguntes() const
{
    return FilesDialegModuls(ModulsQueFalten(Flags, EntornModulsActual(), IdiomaInterficie()),
                             [](int id) { return Idioma().LlegeixText(id); });
}

bool tZ72FinestraActualitzacioModuls::Executa() const
{
    QStringList files = DefineixPreguntes();
    if (!files.isEmpty())
        files[0] = QStringLiteral("{b}") + files[0] + QStringLiteral("{n}");
    return MostraMissatge(files.join(QStringLiteral("\\xd")), mtConfirmation, mbOK | mbCancel,
                          OperacioActualitzacioModuls, TitolPrograma(), bdAceptar)
           == mrOk;
}

bool ComprovaModulsNecessaris(int parFlags)
{
    const QList<tZ72ModulNecessari> falten = ModulsQueFalten(parFlags, EntornModulsActual(), IdiomaInterficie());
    if (falten.isEmpty())
        return true;
    if (tZ72FinestraActualitzacioModuls(parFlags).Executa())
        for (const tZ72ModulNecessari& m : falten)
            ExecutaInstalacioModul(m.Linia.section(u'-', 0, 0).trimmed(), m.Linia.section(u'-', 1).trimmed(),
                                   QStringLiteral("INST") + m.Codi, IdiomaInterficie());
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
    if (parInstalacioIniciada)
        *parInstalacioIniciada = false;
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return true;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    if (!ctx.ConnexioComu().Connected())
        return true;
    std::unique_ptr<dal::Connection> instal = ctx.ObraBDInstalador();
    if (!instal || !instal->Connected())
        return true;
    tZ72EntornVersio e;
    e.DataPrograma = DataCompilacio(GLOB().DataCompilacioPrograma);
    e.Instalador = QDir(CarpetaInstaladors()).filePath(GLOB().NomInstalador);
    e.ClauPublica = LlegeixServeiActualitzacio().ClauPublica;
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
