#include "Z72.Operacions.Duplicat_B.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.ServerFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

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
    if (!servei.Backup(bd, DonaRutaBDFireBird(Carpeta(parDisc) + parFitxer), parLinia)) {
        Error = servei.LastError().message;
        return false;
    }
    return true;
}

int tZ72Duplicats::EsborraAnteriors(const QString& parDisc, const QString& parFitxerNou)
{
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

QStringList tZ72Duplicats::Llista(const QString& parDisc)
{
    return fContext.DonaLlistaDuplicats(parDisc);
}

QString tZ72Duplicats::Fitxer(const tZ72Duplicat& parDuplicat, const QString& parDisc)
{
    const auto fitxers = ServerFiles::ForServer(ServidorFitxers(fContext.ConnexioComu()));
    QList<ServerFiles::File> trobats;
    if (!fitxers->List(Carpeta(parDisc), parDuplicat.Patro(), trobats) || trobats.isEmpty())
        return QString();
    return trobats.first().name;
}

bool tZ72Duplicats::Recupera(dal::FirebirdService& parServei, const tZ72Duplicat& parDuplicat, const QString& parDisc,
                             const Linia& parLinia)
{
    Error.clear();
    EnUs = false;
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
    if (!parServei.Restore(DonaRutaBDFireBird(Carpeta(parDisc) + fitxer), desti, parLinia)) {
        Error = parServei.LastError().message;
        EnUs = Error.contains(QLatin1String("database might be in use"));
        return false;
    }
    return true;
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

bool tZ72Duplicats::ValidaIRepara(dal::FirebirdService& parServei, const QString& parBaseDades)
{
    Error.clear();
    NoObre = false;
    if (parServei.Repair(parBaseDades) && parServei.Sweep(parBaseDades))
        return true;
    Error = parServei.LastError().message;
    NoObre = Error.contains(QLatin1String("or create database"));
    return false;
}
