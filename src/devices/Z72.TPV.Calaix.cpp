#include "Z72.TPV.Calaix.h"

#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Paths.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

namespace {

QString gPrograma;

void LlegeixProgramaCalaix()
{
    QFile fitxer(LocalPath(QStringLiteral("Z72EXECAJON.TXT")));
    if (!fitxer.exists() || !fitxer.open(QIODevice::ReadOnly)) {
        gPrograma = QStringLiteral("-");
        return;
    }
    // An empty file is read again at the next call.
    gPrograma = QString::fromLatin1(fitxer.read(1999)).trimmed();
}

}  // namespace

QString ProgramaCalaix() { return gPrograma; }
void OblidaProgramaCalaix() { gPrograma.clear(); }

void ObreCalaixCaixa()
{
    if (gPrograma.isEmpty())
        LlegeixProgramaCalaix();
    if (!gPrograma.isEmpty() && gPrograma != QLatin1String("-")) {
        // The program is started directly, without a shell: its name is never read as a command line.
        QString error;
        if (!QProcess::startDetached(gPrograma, {})) {
            error = QStringLiteral("No se puede ejecutar el programa del cajón ") + gPrograma;
            if (HooksDispositius().RegistraIncidencia)
                HooksDispositius().RegistraIncidencia(
                    {QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss ")) + error});
        }
    }
    EnviaEscapeDispositiu(tpvCajon, D_ACCESO);
    EnviaEscapeDispositiu(tpvCajon, D_INICIO);
    EnviaEscapeDispositiu(tpvCajon, D_EXPA_ON);
    EnviaEscapeDispositiu(tpvCajon, D_FINAL);
}
