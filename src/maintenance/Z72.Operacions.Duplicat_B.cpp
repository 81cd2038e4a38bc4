#include "Z72.Operacions.Duplicat_B.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Text.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.ServerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The suffix of a database still in the making: the start-up removes files left with it by a
// stopped process, so a restore killed half way leaves nothing behind for long.
const QString kEnCreacio = QStringLiteral(".CREANDO");
const QString kSegell = QStringLiteral("yyyyMMddhhmmss");

// A database file of ours is the owner's only. False when the mode could not be set.
bool FitxerPropi(const QString& parRuta)
{
    return QFile::setPermissions(parRuta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The server name of a connection for the file work (empty: this process's embedded engine).
QString ServidorFitxers(const dal::Connection& parConnexio)
{
    if (parConnexio.Param(QStringLiteral("Protocol")).trimmed().compare(QLatin1String("Local"), Qt::CaseInsensitive)
        == 0)
        return QString();
    return parConnexio.Param(QStringLiteral("Server")).trimmed();
}

}  // namespace

QString HexNomEmpresa(const QString& parNom)
{
    QString hex;
    for (const QChar c : parNom)
        hex += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return hex;
}

QString NomFitxerDuplicat(const QString& parNomBD, const QString& parNomEmpresa, const QDateTime& parMoment)
{
    return parNomBD + u'#' + HexNomEmpresa(parNomEmpresa) + u'#' + parMoment.toString(QStringLiteral("yyyyMMddhhmmss"))
           + QStringLiteral(".dup");
}

QString TextMidaDuplicat(qint64 parBytes)
{
    static const char* const kUnitats[] = {"  ", "KB", "MB", "GB"};
    int unitat = 0;
    while (parBytes > 1024 && unitat < 3) {
        parBytes /= 1024;
        ++unitat;
    }
    return QChar(char16_t(unitat + 1)) + QString::number(parBytes).rightJustified(4, u' ') + u' '
           + QLatin1String(kUnitats[unitat]);
}

QString TaulaLiniaServei(const QString& parLinia, const QString& parMarca, int parDesplacament)
{
    const qsizetype i = parLinia.indexOf(parMarca);
    if (i < 0)
        return QString();
    return parLinia.mid(i + parDesplacament).trimmed();
}

tZ72Duplicat tZ72Duplicat::Llegeix(const QString& parEntrada)
{
    tZ72Duplicat d;
    d.Entrada = parEntrada;
    const QString sep = QString(SeparadorLlistaDriver);
    d.BaseDades = parEntrada.section(sep, 0, 0);
    d.NomEmpresa = parEntrada.section(sep, 1, 1);
    const QString resta = parEntrada.section(sep, 2);
    d.Segell = resta.section(SeparadorMidaDuplicat, 0, 0);
    d.Mida = resta.section(SeparadorMidaDuplicat, 1, 1).toLongLong();
    return d;
}

QString tZ72Duplicat::Data() const
{
    return Segell.mid(6, 2) + u'/' + Segell.mid(4, 2) + u'/' + Segell.mid(2, 2);
}

QString tZ72Duplicat::Hora() const
{
    return Segell.mid(8, 2) + u':' + Segell.mid(10, 2) + u':' + Segell.mid(12, 2);
}

QString tZ72Duplicat::Patro() const
{
    return BaseDades + QStringLiteral("#*#") + Segell + QStringLiteral(".dup");
}

bool tZ72Duplicat::Valid() const
{
    static const QRegularExpression nom(QStringLiteral("^[A-Z0-9]{2}_[0-9]{4}_[0-9]{4}$"));
    static const QRegularExpression segell(QStringLiteral("^[0-9]{14}$"));
    return nom.match(BaseDades).hasMatch() && segell.match(Segell).hasMatch();
}

QString tZ72Duplicats::Carpeta(const QString& parDisc)
{
    return DonaCarpetaDuplicatsFireBird(parDisc);
}

QStringList tZ72Duplicats::Discs()
{
    QStringList discs{QStringLiteral("C")};
    const QString propi = fContext.DiscDuplicatsFireBird();
    if (!discs.contains(propi))
        discs << propi;
    return discs;
}

bool tZ72Duplicats::CreaCarpeta(const QString& parDisc)
{
    Error.clear();
    // Every level from the data folder down: the levels above it hold the company databases
    // and exist on any server that serves one.
    const QString dades = DonaCarpetaDadesFireBird(parDisc);
    const QString carpeta = Carpeta(parDisc);
    for (qsizetype i = dades.size() - 1; i >= 0 && i < carpeta.size(); i = carpeta.indexOf(u'\\', i + 1)) {
        const QString nivell = carpeta.left(i + 1);
        if (!fContext.CreaCarpeta(nivell)) {
            Error = nivell;
            return false;
        }
    }
    return true;
}

dal::FirebirdService tZ72Duplicats::Servei()
{
    dal::Connection& empresa = fContext.ConnexioEmpresa();
    return dal::FirebirdService::ForConnection(
        empresa.Param(QStringLiteral("Database")).isEmpty() ? fContext.ConnexioComu() : empresa);
}

bool tZ72Duplicats::Duplica(const QString& parDisc, const QDateTime& parMoment, const Linia& parLinia,
                            QString& parFitxer)
{
    Error.clear();
    dal::Connection& empresa = fContext.ConnexioEmpresa();
    const QString bd = empresa.Param(QStringLiteral("Database"));
    parFitxer = NomFitxerDuplicat(QFileInfo(bd).completeBaseName(), fContext.NomEmpresa().trimmed(), parMoment);
    dal::FirebirdService servei = dal::FirebirdService::ForConnection(empresa);
    const QString ruta = DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer);
    if (!servei.Backup(bd, ruta, parLinia)) {
        Error = servei.LastError().message;
        return false;
    }
    // It holds the whole company: the owner's only, as the databases are.
    if (IsLocalServer(ServidorFitxers(fContext.ConnexioComu())))
        FitxerPropi(ruta);
    return true;
}

QStringList tZ72Duplicats::Llista(const QString& parDisc)
{
    return fContext.DonaLlistaDuplicats(parDisc);
}

tZ72Duplicat tZ72Duplicats::UltimDuplicat(const QString& parPrograma2, const QString& parExercici,
                                          const QString& parNumEmpresa)
{
    const QString any = FormataExercici(parExercici.trimmed()), num = FormataNumEmpresa(parNumEmpresa.trimmed());
    const QString programa = parPrograma2.trimmed();
    tZ72Duplicat ultim;
    for (const QString& disc : Discs())
        for (const QString& entrada : Llista(disc)) {
            const tZ72Duplicat d = tZ72Duplicat::Llegeix(entrada);
            if (d.Valid() && d.Programa2() == programa && d.Exercici() == any && d.Empresa() == num
                && (!ultim.Valid() || d.Segell > ultim.Segell))
                ultim = d;
        }
    return ultim;
}

QString tZ72Duplicats::Fitxer(const tZ72Duplicat& parDuplicat, const QString& parDisc)
{
    const auto fitxers = ServerFiles::ForServer(ServidorFitxers(fContext.ConnexioComu()));
    QList<ServerFiles::File> trobats;
    if (!fitxers->List(Carpeta(parDisc), parDuplicat.Patro(), trobats) || trobats.isEmpty())
        return QString();
    return trobats.first().name;
}

void tZ72Duplicats::ParametresBD(dal::Connection& parConnexio, const QString& parRutaBD)
{
    parConnexio.Params() = fContext.ConnexioComu().Params();
    parConnexio.SetParam(QStringLiteral("Database"), parRutaBD);
}

int tZ72Duplicats::AltresConnexions(const QString& parRutaBD)
{
    dal::Connection c;
    ParametresBD(c, parRutaBD);
    if (!c.Open())
        return 0;
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                   "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"));
    const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : 0;
    q.Close();
    c.Close();
    return n;
}

bool tZ72Duplicats::Verifica(const QString& parDisc, const QString& parFitxer)
{
    Error.clear();
    const QString prova = DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer) + QStringLiteral(".PRUEBA");
    QFile::remove(prova);
    dal::FirebirdService servei = Servei();
    const bool ok = servei.Restore(DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer), prova);
    if (!ok)
        Error = servei.LastError().message;
    QFile::remove(prova);
    return ok;
}

int tZ72Duplicats::EsborraAnteriors(const QString& parDisc, const QString& parFitxerNou)
{
    // An older duplicate may be the only good copy left: it goes only once the new one reads
    // through whole.
    if (!Verifica(parDisc, parFitxerNou))
        return -1;
    int esborrats = 0;
    for (const QString& entrada : Llista(QStringLiteral("C"))) {
        const tZ72Duplicat d = tZ72Duplicat::Llegeix(entrada);
        if (d.BaseDades.left(12) != parFitxerNou.left(12))
            continue;
        const QString fitxer = Fitxer(d, parDisc);
        if (!fitxer.isEmpty() && fitxer != parFitxerNou && fContext.EsborraDUP(Carpeta(parDisc) + fitxer))
            ++esborrats;
    }
    return esborrats;
}

bool tZ72Duplicats::Recupera(dal::FirebirdService& parServei, const tZ72Duplicat& parDuplicat, const QString& parDisc,
                             const Linia& parLinia)
{
    Error.clear();
    EnUs = false;
    Desti.clear();
    Apartat.clear();
    if (!IsLocalServer(ServidorFitxers(fContext.ConnexioComu()))) {
        Error = QStringLiteral("Los duplicados solo se recuperan en un servidor de este equipo");
        return false;
    }
    if (!fContext.CreaCarpetaDades()) {
        Error = fContext.DonaDriver() ? fContext.DonaDriver()->DarrerError() : QString();
        return false;
    }
    const QString fitxer = parDuplicat.Valid() ? Fitxer(parDuplicat, parDisc) : QString();
    if (fitxer.isEmpty()) {
        Error = QStringLiteral("No se encuentra el duplicado ") + parDuplicat.Patro();
        return false;
    }
    const QString desti = DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(
        fContext.DiscEmpresesFireBird(), parDuplicat.Programa2(), parDuplicat.Exercici(), parDuplicat.Empresa()));
    const bool hiEra = QFileInfo::exists(desti);
    const auto enUs = [&] {
        if (!hiEra || AltresConnexions(desti) == 0)
            return false;
        EnUs = true;
        Error = QStringLiteral("database might be in use: ") + desti;
        return true;
    };
    // Refused before the long work when others work in the company, and again just before the
    // swap.
    if (enUs())
        return false;

    const QString nou = desti + kEnCreacio;
    QFile::remove(nou);
    const auto abandona = [&](const QString& motiu) {
        Error = motiu + QStringLiteral("\nLos datos de la empresa no se han modificado.");
        QFile::remove(nou);
        return false;
    };
    if (!parServei.Restore(DonaRutaBDFireBird(Carpeta(parDisc) + fitxer), nou, parLinia))
        return abandona(QStringLiteral("El duplicado no se ha podido recuperar entero: ")
                        + parServei.LastError().message);
    if (!FitxerPropi(nou))
        return abandona(QStringLiteral("No se pueden fijar los permisos de ") + nou);
    if (!parServei.Validate(nou))
        return abandona(QStringLiteral("La base de datos recuperada no pasa la validación: ")
                        + (parServei.LastError().isError() ? parServei.LastError().message
                                                           : QString::number(parServei.DamageErrors())
                                                                 + QStringLiteral(" errores")));
    {
        dal::Connection c;
        ParametresBD(c, nou);
        dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        if (!c.Open() || !q.Open() || q.Eof() || q.Value(0).toInt() <= 0)
            return abandona(QStringLiteral("La base de datos recuperada no se abre: ") + c.LastError().message);
        q.Close();
        c.Close();
    }
    if (enUs()) {
        QFile::remove(nou);
        return false;
    }

    // The swap: the old file gets a second name first, then the new one takes the company
    // file's name in one rename, so at every moment the company file is whole, old or new.
    const QString apartat = desti + u'.' + QDateTime::currentDateTime().toString(kSegell) + QStringLiteral(".ANTERIOR");
    if (hiEra) {
        QFile::remove(apartat);
        if (::link(QFile::encodeName(desti).constData(), QFile::encodeName(apartat).constData()) != 0)
            return abandona(QStringLiteral("No se puede apartar la base de datos actual: ")
                            + QString::fromLocal8Bit(strerror(errno)));
    }
    if (::rename(QFile::encodeName(nou).constData(), QFile::encodeName(desti).constData()) != 0) {
        const QString motiu = QString::fromLocal8Bit(strerror(errno));
        if (hiEra)
            QFile::remove(apartat);
        return abandona(QStringLiteral("No se puede poner en su sitio la base de datos recuperada: ") + motiu);
    }
    SincronitzaCarpetaDe(desti);
    Desti = desti;
    Apartat = hiEra ? apartat : QString();
    return true;
}

bool tZ72Duplicats::ConfirmaRecuperacio()
{
    if (Apartat.isEmpty())
        return true;
    const bool ok = QFile::remove(Apartat);
    if (ok)
        Apartat.clear();
    return ok;
}

bool tZ72Duplicats::DesfesRecuperacio()
{
    if (Desti.isEmpty())
        return false;
    bool ok;
    if (Apartat.isEmpty())
        ok = QFile::remove(Desti);
    else
        ok = ::rename(QFile::encodeName(Apartat).constData(), QFile::encodeName(Desti).constData()) == 0;
    if (ok) {
        SincronitzaCarpetaDe(Desti);
        Apartat.clear();
    }
    return ok;
}

bool tZ72Duplicats::Esborra(const tZ72Duplicat& parDuplicat, const QString& parDisc)
{
    Error.clear();
    const QString fitxer = Fitxer(parDuplicat, parDisc);
    if (fitxer.isEmpty() || !fContext.EsborraDUP(Carpeta(parDisc) + fitxer)) {
        Error = fContext.DonaDriver() ? fContext.DonaDriver()->DarrerError() : QString();
        return false;
    }
    return true;
}

QString tZ72Duplicats::CopiaFitxer(const QString& parRutaBD, const QDateTime& parMoment)
{
    const QString copia = parRutaBD + u'.' + parMoment.toString(kSegell) + QStringLiteral(".COPIA");
    const QString enCurs = copia + kEnCreacio;
    QFile::remove(enCurs);
    QFile origen(parRutaBD);
    QFile desti(enCurs);
    if (!origen.open(QIODevice::ReadOnly) || !desti.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Error = QStringLiteral("No se puede copiar ") + parRutaBD;
        return QString();
    }
    FitxerPropi(enCurs);
    bool ok = true;
    QByteArray bloc;
    while (ok && !(bloc = origen.read(1 << 20)).isEmpty())
        ok = desti.write(bloc) == bloc.size();
    ok = ok && origen.error() == QFileDevice::NoError && desti.flush() && ::fsync(desti.handle()) == 0;
    desti.close();
    if (!ok || !QFile::rename(enCurs, copia)) {
        QFile::remove(enCurs);
        Error = QStringLiteral("No se puede copiar ") + parRutaBD;
        return QString();
    }
    SincronitzaCarpetaDe(copia);
    return copia;
}

bool tZ72Duplicats::ValidaIRepara(dal::FirebirdService& parServei, const QString& parBaseDades,
                                  const QString& parNomEmpresa, const QDateTime& parMoment)
{
    Error.clear();
    NoObre = false;
    NoSupervisor = false;
    Reparacio = tZ72Reparacio();
    QMap<QString, qint64> abans;
    const auto falla = [&](const QString& motiu) {
        Error = motiu;
        NoObre = Error.contains(QLatin1String("or create database"));
        return false;
    };
    // First read only: a sound database is never touched by the mend.
    if (!parServei.Validate(parBaseDades)) {
        if (parServei.LastError().isError())
            return falla(parServei.LastError().message);
        Reparacio.Danys = true;
        Reparacio.Pagines = parServei.DamageErrors(QStringLiteral("page"));
    }
    if (Reparacio.Danys) {
        if (!fContext.EsSupervisorReal()) {
            NoSupervisor = true;
            return falla(QStringLiteral("La base de datos tiene daños (%1 errores). Solo el supervisor de la "
                                        "instalación puede repararla; no se ha modificado nada.")
                             .arg(parServei.DamageErrors()));
        }
        // Counted on the data pages: SQL cannot read a table past a damaged record.
        Reparacio.RecompteComplet = parServei.RecordCounts(parBaseDades, abans) && !abans.isEmpty();

        // The copy before the mend: a duplicate that passes over what it can, else the file
        // itself byte for byte. Without a copy nothing is mended.
        const QDateTime moment = parMoment.isValid() ? parMoment : QDateTime::currentDateTime();
        const QString disc = fContext.DiscDuplicatsFireBird();
        const QString dup = NomFitxerDuplicat(QFileInfo(parBaseDades).completeBaseName(), parNomEmpresa.trimmed(), moment);
        const QString rutaDup = DonaRutaBDFireBird(Carpeta(disc) + dup);
        if (CreaCarpeta(disc) && parServei.Backup(parBaseDades, rutaDup, {}, true) && Verifica(disc, dup)) {
            FitxerPropi(rutaDup);
            Reparacio.Copia = rutaDup;
        } else {
            QFile::remove(rutaDup);
            if (!IsLocalServer(ServidorFitxers(fContext.ConnexioComu())))
                return falla(QStringLiteral("No se ha podido hacer una copia antes de reparar; no se ha modificado nada."));
            Reparacio.Copia = CopiaFitxer(parBaseDades, moment);
            if (Reparacio.Copia.isEmpty())
                return falla(Error + QStringLiteral("; no se ha modificado nada."));
        }

        // From here on every failure names the copy: it is the user's way back.
        const QString onEsLaCopia = QStringLiteral(" La copia anterior está en ") + Reparacio.Copia;
        if (!parServei.Repair(parBaseDades))
            return falla(QStringLiteral("No se ha podido reparar la base de datos: ") + parServei.LastError().message +
                         u'.' + onEsLaCopia);
        if (!parServei.Validate(parBaseDades))
            return falla(QStringLiteral("La base de datos no se ha podido reparar del todo.") + onEsLaCopia);
        Reparacio.Reparada = true;
    }
    if (!parServei.Sweep(parBaseDades))
        return falla(parServei.LastError().message +
                     (Reparacio.Copia.isEmpty() ? QString() : QStringLiteral(". La copia anterior está en ") + Reparacio.Copia));
    if (Reparacio.Reparada) {
        // What the mend released is gone from the pages once swept.
        QMap<QString, qint64> despres;
        parServei.RecordCounts(parBaseDades, despres);
        for (auto i = abans.cbegin(); i != abans.cend(); ++i)
            if (despres.contains(i.key()))
                Reparacio.Registres += qMax<qint64>(0, i.value() - despres.value(i.key()));
    }
    return true;
}

QString tZ72Reparacio::Resum() const
{
    if (!Danys)
        return QStringLiteral("La base de datos no tiene daños.");
    QString t = QStringLiteral("La base de datos tenía %1 páginas dañadas").arg(Pagines);
    if (Reparada)
        t += QStringLiteral("; al repararla se han eliminado %1%2 registros y %3 páginas")
                 .arg(RecompteComplet ? QString() : QStringLiteral("al menos "))
                 .arg(Registres)
                 .arg(Pagines);
    t += u'.';
    if (!Copia.isEmpty())
        t += QStringLiteral(" Copia anterior a la reparación: ") + Copia;
    return t;
}
