/*
 * Builds event entries and appends them to a text log. GravaRegistreEsdeveniments checks the kind,
 * puts together the dated header, the user line and the caller's lines, and hands them with the
 * path from FitxerRegistreEsdeveniments to AfegeixRegistreEsdeveniments. That method turns the
 * lines into one byte buffer, renames a full log, opens the file and writes through
 * EscriuTotRegistre. The user and the default product code come from the global object when it
 * exists; without it an event is still logged, with those parts blank.
 */
#include "Z72.Core.RegistreEsdeveniments.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The order is the numbering: kind n is the text at n - 1, so kind 34 is "###BORRADO EMPRESA: " at
// index 33. A new kind goes at the end, with NumTipusEsdeveniments raised to match, or the numbers
// callers pass would change meaning.
const char* const kCapcaleres[NumTipusEsdeveniments] = {
    "###DUPLICADO DATOS: ",
    "###RECUPERACIÓN DUPLICADO DATOS: ",
    "###BORRADO DUPLICADO DATOS: ",
    "###COPIA SEGURIDAD DATOS: ",
    "###COPIA SEGURIDAD IMÁGENES Y ANEXOS COMPARTIDOS: ",
    "###COPIA SEGURIDAD TEXTOS CORRESPONDENCIA: ",
    "###COPIA SEGURIDAD DISEÑO DE INFORMES: ",
    "###COPIA SEGURIDAD CONFIGURACIÓN DE TERMINALES: ",
    "###COPIA SEGURIDAD COMUNICACIONES: ",
    "###COPIA SEGURIDAD CONTABILIZACIÓN: ",
    "###RECUPERACIÓN COPIA SEGURIDAD DATOS: ",
    "###BORRADO COPIA SEGURIDAD DATOS: ",
    "###BORRADO COPIA SEGURIDAD DATOS (AL REALIZAR LA COPIA): ",
    "###RECUPERACIÓN COPIA SEGURIDAD IMÁGENES y ANEXOS COMPARTIDOS: ",
    "###BORRADO COPIA SEGURIDAD IMÁGENES Y ANEXOS COMPARTIDOS: ",
    "###BORRADO COPIA SEGURIDAD IMÁGENES Y ANEXOS COMPARTIDOS (AL REALIZAR LA COPIA): ",
    "###RECUPERACIÓN COPIA SEGURIDAD TEXTOS CORRESPONDENCIA: ",
    "###BORRADO COPIA SEGURIDAD TEXTOS CORRESPONDENCIA: ",
    "###BORRADO COPIA SEGURIDAD TEXTOS CORRESPONDENCIA (AL REALIZAR LA COPIA): ",
    "###RECUPERACIÓN COPIA SEGURIDAD DISEÑO DE INFORMES: ",
    "###BORRADO COPIA SEGURIDAD DISEÑO DE INFORMES: ",
    "###BORRADO COPIA SEGURIDAD DISEÑO DE INFORMES (AL REALIZAR LA COPIA): ",
    "###RECUPERACIÓN COPIA SEGURIDAD CONFIGURACIÓN DE TERMINALES: ",
    "###BORRADO COPIA SEGURIDAD CONFIGURACIÓN DE TERMINALES: ",
    "###BORRADO COPIA SEGURIDAD CONFIGURACIÓN DE TERMINALES (AL REALIZAR LA COPIA): ",
    "###RECUPERACIÓN COPIA SEGURIDAD COMUNICACIONES: ",
    "###BORRADO COPIA SEGURIDAD COMUNICACIONES: ",
    "###BORRADO COPIA SEGURIDAD COMUNICACIONES (AL REALIZAR LA COPIA): ",
    "###RECUPERACIÓN COPIA SEGURIDAD CONTABILIZACIÓN: ",
    "###BORRADO COPIA SEGURIDAD CONTABILIZACIÓN: ",
    "###BORRADO COPIA SEGURIDAD CONTABILIZACIÓN (AL REALIZAR LA COPIA): ",
    "###RECONSTRUCCIÓN FICHEROS EMPRESA: ",
    "###CAMBIO NÚMERO EMPRESA: ",
    "###BORRADO EMPRESA: ",
    "###CONSOLA SQL: ",
};

QString Programa2BActual()
{
    // GLOB() is reached only after ExisteixGLOB(), so events can be logged while there is no
    // global object.
    return ExisteixGLOB() ? GLOB().Programa2B() : QString();
}

}  // namespace

bool EscriuTotRegistre(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the buffer. With 100 bytes left and 60 written, p moves on
        // 60 and the loop goes round for the other 40.
        p += w;
        n -= size_t(w);
    }
    return true;
}

QString CapcaleraEsdeveniment(int parTipus)
{
    // Guards the array index below, which is the kind less one.
    if (parTipus < 1 || parTipus > NumTipusEsdeveniments)
        return QString();
    return QString::fromUtf8(kCapcaleres[parTipus - 1]);
}

QString FitxerRegistreEsdeveniments(const QString& parPrograma2B)
{
    QString codi = parPrograma2B.trimmed();
    if (codi.isEmpty())
        codi = Programa2BActual().trimmed();
    // With no code given and no global object, the name is just "TEAN.TXT".
    return LocalPath(codi + QStringLiteral("TEAN.TXT"));
}

bool AfegeixRegistreEsdeveniments(const QString& parFitxer, const QStringList& parLinies)
{
    QByteArray dades;
    for (const QString& l : parLinies) {
        dades += l.toUtf8();
        dades += "\r\n";
    }
    const QByteArray nom = QFile::encodeName(parFitxer);
    // A full log becomes the previous one (".1", replacing the one before): the last two stay.
    struct stat st {};
    // The entry counts towards the limit of 4194304 bytes: a log of 4194000 bytes takes an entry
    // of 304 in place, while one of 305 causes the rename. A missing file makes stat fail and
    // skips this step.
    if (::stat(nom.constData(), &st) == 0 && st.st_size + dades.size() > MidaMaximaRegistreEsdeveniments)
        ::rename(nom.constData(), (nom + ".1").constData());
    // The log tells who did what: its owner's alone.
    const int fd = ::open(nom.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open counts only when the file is created, so an existing one is corrected
    // here: 0644 & 0077 leaves 0044, which is not zero, and the file becomes 0600.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0077) != 0)
        ::fchmod(fd, 0600);
    // One write for the whole entry: appends of other instances never land inside it.
    const bool ok = EscriuTotRegistre(fd, dades.constData(), size_t(dades.size()));
    ::close(fd);
    return ok;
}

void GravaRegistreEsdeveniments(int parTipus, const QStringList* parLinies, const QString& parPrograma2B)
{
    if (parTipus < 1 || parTipus > NumTipusEsdeveniments)
        return;
    QString usuari, nom;
    if (ExisteixGLOB()) {
        usuari = GLOB().LUsuari();
        nom = GLOB().NomUsuari();
    }
    // The clock is read once, so the date and the time below belong to the same moment even around
    // midnight.
    const QDateTime ara = QDateTime::currentDateTime();
    // The three empty strings become blank lines that set this entry apart from the one before.
    QStringList linies{QString(), QString(), QString(),
                       CapcaleraEsdeveniment(parTipus) + ara.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" - ")
                           + ara.toString(QStringLiteral("hh:mm:ss")),
                       QStringLiteral("Usuario: ") + usuari + QStringLiteral(" - ") + nom};
    if (parLinies)
        linies += *parLinies;
    AfegeixRegistreEsdeveniments(FitxerRegistreEsdeveniments(parPrograma2B), linies);
}

void GravaRegistreEsdeveniments(int parTipus, const QStringList& parLinies, const QString& parPrograma2B)
{
    GravaRegistreEsdeveniments(parTipus, &parLinies, parPrograma2B);
}
