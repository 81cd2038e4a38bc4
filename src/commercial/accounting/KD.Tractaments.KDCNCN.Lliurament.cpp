/*
 * Takes an accounting transfer from generation to delivery: it turns a destination value into a
 * folder and name, packs or unpacks the mailed archive, starts a complement program, or posts into
 * the accounting company. A run takes the company's lock, generates the file, keeps the documents
 * and dates it wrote, and marks those documents in a separate call once they are delivered. For a
 * posting, the company check supplies the fiscal-year dates from which the years to post into are
 * chosen, and the results of the receptions then decide which documents count as posted.
 */
#include "KD.Tractaments.KDCNCN.Lliurament.h"

#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"
#include "Z72.Core.Data.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

QString AmbBarra(const QString& parCarpeta)
{
    // An empty folder stays empty, since a slash added to it would turn it into the root folder.
    if (parCarpeta.isEmpty() || parCarpeta.endsWith(u'/'))
        return parCarpeta;
    return parCarpeta + u'/';
}

// The file-name part of a path written either way ("\" or "/").
QString NomDeRuta(const QString& parRuta)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole text: "C:\dades\a.txt"
    // gives "a.txt", and so does "a.txt". A path that ends in a slash gives an empty name.
    QString r = parRuta.trimmed();
    r.replace(u'\\', u'/');
    return r.mid(r.lastIndexOf(u'/') + 1);
}

QString CarpetaDeRuta(const QString& parRuta)
{
    QString r = parRuta.trimmed();
    r.replace(u'\\', u'/');
    // The final slash is kept so that folder and name can be joined directly. A bare file name
    // gives an empty folder.
    const qsizetype i = r.lastIndexOf(u'/');
    return i < 0 ? QString() : r.left(i + 1);
}

}  // namespace

tKDDestiCNT DonaDestiCNT(const QString& parValor, const QString& parArxiu, const QString& parSerie,
                         const QString& parEmpresaComptable, const QString& parArrel)
{
    tKDDestiCNT d;
    // The first four characters alone choose the case; what follows the code is a parameter, such
    // as a folder or a complement's code.
    const QString codi = parValor.left(4);
    if (codi == QLatin1String("9998")) {
        d.Tipus = tKDDestiCNT::Directe;
    } else if (codi == QLatin1String("9994") || codi == QLatin1String("9995") || codi == QLatin1String("9996")) {
        d.Tipus = tKDDestiCNT::Nuvol;
        // Skips the four-digit code and its separator: "9994;/nuvol" gives "/nuvol/".
        d.Carpeta = AmbBarra(parValor.mid(5).trimmed());
        d.Nom = NomDeRuta(parArxiu);
    } else if (codi == QLatin1String("9997") || (codi >= QLatin1String("9900") && codi < QLatin1String("9994"))) {
        // The codes 9994 to 9996 were taken by the branch above. The comparison is of text, which
        // for four digits sorts as the numbers do, so 9900 to 9993 are complements and 9997 is
        // not.
        const bool complement = codi != QLatin1String("9997");
        d.Tipus = complement ? tKDDestiCNT::Complement : tKDDestiCNT::Desada;
        d.Carpeta = CarpetaDeRuta(parArxiu);
        if (d.Carpeta.trimmed().isEmpty())
            d.Carpeta = parArrel;
        d.Nom = NomDeRuta(parArxiu);
        // "9900;XX" gives "XX".
        if (complement)
            d.CodiComplement = parValor.trimmed().right(2);
    } else if (codi == QLatin1String("9999")) {
        d.Tipus = tKDDestiCNT::Correu;
        d.Nom = NomDeRuta(parArxiu);
    } else {
        // Any other value is itself the folder, and the configured file name is not used: "E:/"
        // with series "A" and company "0012" gives "E:/KDCNTA0012.TXT".
        d.Tipus = tKDDestiCNT::Unitat;
        d.Carpeta = AmbBarra(parValor.trimmed());
        d.Nom = L("KDCNT") + parSerie.trimmed() + parEmpresaComptable.trimmed() + L(".TXT");
    }
    return d;
}

QString NomArxiuZipCNT(const QString& parCarpeta, const QString& parPrograma2, const QString& parExercici,
                       const QString& parEmpresa, const QDateTime& parMoment)
{
    // The folder must bring its own final slash, as none is added. "/tmp/", "KD", "2024" and
    // "0001" give a name that starts "/tmp/KD_2024_0001_", followed by the moment down to the
    // second.
    return parCarpeta + parPrograma2 + u'_' + parExercici + u'_' + parEmpresa + u'_'
           + parMoment.toString(QStringLiteral("yyyyMMdd_hhmmss")) + L("_CNT.ZQ8");
}

bool CreaArxiuZipCNT(const QString& parFitxer, const QString& parArxiu, const QString& parClau, QString& parError)
{
    // Checked before anything is touched, so a refused password leaves an archive already at that
    // path in place.
    if (parClau.size() < MidaMinimaClauArxiuCNT) {
        parError = QStringLiteral("La contraseña del archivo debe tener al menos %1 caracteres.").arg(MidaMinimaClauArxiuCNT);
        return false;
    }
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        parError = f.errorString();
        return false;
    }
    // The whole file is in memory before the old archive is deleted, so an unreadable source does
    // not cost the old one.
    const QByteArray dades = f.readAll();
    f.close();
    QFile::remove(parArxiu);
    tZ72ArxiuCopiaEscriptura zip;
    // The common exit of the failing steps. The reason is copied before the writer is discarded,
    // and the writer is discarded before its file is removed.
    const auto falla = [&](const QString& e) {
        parError = e;
        zip.Descarta();
        QFile::remove(parArxiu);
        return false;
    };
    if (!zip.ObreAmbClau(parArxiu, parClau))
        return falla(zip.Error());
    if (!zip.AfegeixDades(QFileInfo(parFitxer).fileName(), dades))
        return falla(zip.Error());
    if (!zip.Tanca())
        return falla(zip.Error());
    // Works on the finished file, so it has to follow Tanca. A failure here also deletes the
    // archive, so none is left with its header unaltered.
    try {
        InvalidaCapcaleraFitxer(parArxiu);
    } catch (const Exception& e) {
        return falla(e.message());
    }
    return true;
}

bool ExtreuArxiuZipCNT(const QString& parArxiu, const QString& parClau, const QString& parCarpeta, QString& parFitxer,
                       QString& parError)
{
    tZ72ArxiuCopiaLectura zip;
    if (!zip.Obre(parArxiu, parClau)) {
        parError = zip.Error();
        return false;
    }
    // Stops here with a message about the missing password, before an entry is tried and reported
    // as damaged.
    if (zip.TeClauUsuari() && parClau.isEmpty()) {
        parError = QStringLiteral("El archivo está cifrado: falta su contraseña.");
        return false;
    }
    // The first entry with a fitting extension is taken and the rest are ignored. The comparison
    // is in upper case, so "a.txt" fits too.
    for (const QString& nom : zip.Entrades()) {
        const QString extensio = nom.right(4).toUpper();
        if (extensio != QLatin1String(".TXT") && extensio != QLatin1String(".TXD"))
            continue;
        // The name the archive gives, without any folder it may carry.
        const QString nomFitxer = QFileInfo(QString(nom).replace(u'\\', u'/')).fileName();
        // An entry such as "dir/.txt" passes the extension test but leaves just ".txt" as its
        // name, so it is passed over.
        if (nomFitxer.isEmpty() || nomFitxer.startsWith(u'.'))
            continue;
        parFitxer = AmbBarra(parCarpeta) + nomFitxer;
        if (!zip.Extreu(nom, parFitxer)) {
            // A wrong password reads as damaged data: said as what it most likely is.
            parError = QStringLiteral("No se puede leer el archivo %1: la contraseña no es la suya o está dañado (%2).")
                           .arg(nom, zip.Error());
            // Removes what a broken extraction may have written. parFitxer still holds the path,
            // so a caller must go by the return value.
            QFile::remove(parFitxer);
            return false;
        }
        return true;
    }
    parError = QStringLiteral("El archivo no contiene ningún archivo de traspaso.");
    return false;
}

tKDPeticioCorreuCNT LlegeixPeticioCorreuCNT(const QString& parFitxer)
{
    tKDPeticioCorreuCNT p;
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    // Reads at most 2000 bytes, and a zero byte ends the text even when more follows.
    QByteArray bytes = f.read(2000);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    if (bytes.isEmpty())
        return p;
    // The added line end makes both searches below succeed. "Ver 1.0" with no line end of its own
    // then leaves nothing after the first line and counts as empty.
    const QString text = QString::fromLatin1(bytes) + L("\r\n");
    const QString primera = text.left(text.indexOf(u'\r'));
    const QString resta = text.mid(text.indexOf(u'\n') + 1).left(2000);
    if (resta.isEmpty())
        return p;
    p.Buida = false;
    p.Valida = primera == QLatin1String("Ver 1.0");
    // Fields count from 0, so this is the text between the first and second separators. With
    // another first line the request is neither empty nor valid, and the file name stays empty.
    if (p.Valida)
        p.FitxerAEnviar = resta.section(QChar(2), 1, 1).trimmed();
    return p;
}

tKDOrdreComplementCNT OrdreComplementCNT(const QString& parArrel, const QString& parCodi, const QStringList& parArgumentsPrograma,
                                         const QString& parUsuari, const QString& parFitxerClau, const QString& parFitxerCNT,
                                         const QString& parEmpresa, const QString& parFitxerPeticio, int parIdioma)
{
    tKDOrdreComplementCNT o;
    o.Programa = parArrel + L("JX") + parCodi + L("PRJ.EXE");
    // Passes on the server option of this program's own command line. Nine characters are compared
    // without regard to case and the tenth, the separator, is skipped: "/servidor=host1" gives
    // "/SERVIDOR=host1".
    for (const QString& a : parArgumentsPrograma)
        if (a.left(9).toUpper() == QLatin1String("/SERVIDOR"))
            o.Arguments << L("/SERVIDOR=") + a.mid(10).trimmed();
    // Each option is its own list entry, so a path with spaces stays one argument without quotes.
    o.Arguments << parUsuari << L("/PSWFICHERO:") + parFitxerClau << L("/Q8") << L("/FICHERO:") + parFitxerCNT
                << L("/EMP:") + parEmpresa << L("/FLAGEMAIL:") + parFitxerPeticio << L("/IDIOMA:") + QString::number(parIdioma);
    return o;
}

bool EscriuFitxerClauCNT(const QString& parFitxer, const QString& parClau)
{
    QFile f(parFitxer);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The permissions are narrowed while the file is still empty, before the password goes in.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray b = parClau.toUtf8();
    // Counts UTF-8 bytes, not characters: "ñ" is one character but two bytes.
    return f.write(b) == b.size();
}

int ExecutaComplementIEspera(const tKDOrdreComplementCNT& parOrdre, QString& parError)
{
    QProcess p;
    p.setProgram(parOrdre.Programa);
    p.setArguments(parOrdre.Arguments);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop bucle;
    // A failed start can be signalled inside start(), before the loop runs, when quit() has no
    // effect. Without this flag exec() would then wait for ever.
    bool acabat = false;
    QObject::connect(&p, &QProcess::finished, &bucle, [&] {
        acabat = true;
        bucle.quit();
    });
    // QProcess sends no finished signal when the start fails, so that case must end the wait here.
    // After a crash finished does come, so other errors are left to it.
    QObject::connect(&p, &QProcess::errorOccurred, &bucle, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            acabat = true;
            bucle.quit();
        }
    });
    p.start();
    // The program's windows keep answering while the complement works.
    if (!acabat)
        bucle.exec();
    if (p.error() == QProcess::FailedToStart) {
        parError = p.errorString();
        return -1;
    }
    // An exit code has meaning only after a normal exit; a crash therefore also gives -1, with its
    // own text.
    if (p.exitStatus() != QProcess::NormalExit) {
        parError = QStringLiteral("El complemento terminó de forma anormal.");
        return -1;
    }
    return p.exitCode();
}

namespace {

QString TexteAmbAny(int parId, const char* parDefecte, const QString& parAny)
{
    // An empty text, or one that is just the number asked for, counts as missing and gives way to
    // the default.
    QString t = DonaTextIdioma(parId);
    if (t.isEmpty() || t == QString::number(parId))
        t = QString::fromUtf8(parDefecte);
    return t.replace(QLatin1String("%s"), parAny);
}

struct tFilaJXINI {
    bool Llegida = false;
    QDate Inici, Fi;
    QString VerDat, IvaCaixa, Tipus;
};

tFilaJXINI LlegeixJXINI(dal::Connection& parConnexio)
{
    tFilaJXINI f;
    dal::Query q(parConnexio, QStringLiteral("SELECT I_INI_EJER, I_FIN_EJER, I_VERDAT, I_IVACAJA, I_TP_EMP FROM JXINI"));
    if (!q.Open())
        throw Exception(q.LastError().toString());
    // An empty table is no error: Llegida stays false, the dates invalid and the texts empty.
    if (!q.Eof()) {
        f.Llegida = true;
        f.Inici = q.Value(0).toDate();
        f.Fi = q.Value(1).toDate();
        f.VerDat = q.Value(2).toString();
        f.IvaCaixa = q.Value(3).toString().trimmed();
        f.Tipus = q.Value(4).toString().trimmed();
    }
    q.Close();
    return f;
}

// The three tests of a settings row; empty when it fits.
QString ProvaJXINI(const tFilaJXINI& f, const QString& parIvaCaixa, const QString& parAny)
{
    // Compares the fifth to seventh characters as text: "1.0.002" gives "002" and is refused. A
    // row that was not read has an empty version, which sorts before "003", so it is refused here
    // as well.
    if (f.VerDat.mid(4, 3) < QLatin1String("003"))
        return TexteAmbAny(29528, "La versión de datos de la empresa de contabilidad del ejercicio %s es anterior a la necesaria.", parAny);
    if (f.IvaCaixa != parIvaCaixa)
        return TexteAmbAny(29526, "El régimen de IVA de caja de la empresa de contabilidad del ejercicio %s no coincide.", parAny);
    if (f.Tipus == QLatin1String("C"))
        return TexteAmbAny(29527, "La empresa de contabilidad del ejercicio %s es de tipo C.", parAny);
    return QString();
}

}  // namespace

bool PotComptabilitzarA(const tZ72DadesDeThread& parContext, const QString& parEmpresa)
{
    // Pads to the four digits of a company number: "12" becomes "0012". The test for empty below
    // uses the value before padding, which would otherwise read "0000".
    const QString empresa = parEmpresa.trimmed().rightJustified(4, u'0');
    return !parEmpresa.trimmed().isEmpty() && TeDretEnAltraEmpresa(parContext, parContext.Exercici(), empresa, OperacioTraspasCNT);
}

QString TextSenseDretComptabilitzar(const QString& parEmpresa)
{
    const QString t = DonaTextIdioma(29564);
    return (t.isEmpty() || t == QLatin1String("29564") ? QStringLiteral("No tiene derecho a contabilizar en la empresa de contabilidad %1.")
                                                       : t)
        .arg(parEmpresa.trimmed());
}

tKDComprovacioEmpresaCNT ComprovaEmpresaComptabilitat(tZ72DadesDeThread& parContext, const QString& parEmpresa)
{
    // Ok starts false and is set just before the last return, so each earlier return is a refusal
    // with its message.
    tKDComprovacioEmpresaCNT r;
    const QString empresa = parEmpresa.trimmed();
    if (empresa.isEmpty()) {
        const QString t = DonaTextIdioma(29523);
        r.Missatge = t.isEmpty() || t == QLatin1String("29523") ? QStringLiteral("Indique la empresa de contabilidad.") : t;
        return r;
    }
    if (!PotComptabilitzarA(parContext, empresa)) {
        r.Missatge = TextSenseDretComptabilitzar(empresa);
        return r;
    }
    const QString any = parContext.Exercici();
    const int y = any.toInt();
    const QString anterior = QString::number(y - 1);
    const QString ivaCaixa = parContext.ValorINI(L("I_IVA_CAJA")).toString().trimmed();
    dal::Connection actual;
    if (!parContext.ObraBDEmpresaDeterminada(L("JX"), any, empresa, actual)) {
        // The working year did not open. The previous year is looked at only to choose the
        // message: one that starts on a day other than 1 January gets the text for split years.
        dal::Connection previ;
        bool partit = false;
        if (parContext.ObraBDEmpresaDeterminada(L("JX"), anterior, empresa, previ)) {
            const tFilaJXINI f = LlegeixJXINI(previ);
            partit = f.Llegida && f.Inici != QDate(y - 1, 1, 1);
        }
        r.Missatge = partit ? TexteAmbAny(29524, "No se puede abrir la empresa de contabilidad del ejercicio %s.", any)
                            : TexteAmbAny(29521, "No se puede abrir la empresa de contabilidad del ejercicio %s.", any);
        return r;
    }
    const tFilaJXINI f = LlegeixJXINI(actual);
    actual.Close();
    if (const QString e = ProvaJXINI(f, ivaCaixa, any); !e.isEmpty()) {
        r.Missatge = e;
        return r;
    }
    // A working year that starts on 1 July, say, is split. The previous year must then open, pass
    // the same tests and be split itself, because entries may fall in either.
    r.PartitActual = f.Inici != QDate(y, 1, 1);
    if (r.PartitActual) {
        dal::Connection previ;
        if (!parContext.ObraBDEmpresaDeterminada(L("JX"), anterior, empresa, previ)) {
            r.Missatge = TexteAmbAny(29531, "No se puede abrir la empresa de contabilidad del ejercicio %s.", anterior);
            // Marks the one refusal that the caller may put to the user as a question; Ok remains
            // false.
            r.PreguntaContinuar = true;
            return r;
        }
        const tFilaJXINI p = LlegeixJXINI(previ);
        if (const QString e = ProvaJXINI(p, ivaCaixa, anterior); !e.isEmpty()) {
            r.Missatge = e;
            return r;
        }
        if (p.Inici == QDate(y - 1, 1, 1)) {
            r.Missatge = TexteAmbAny(29525, "El ejercicio %s de la empresa de contabilidad no es partido.", anterior);
            return r;
        }
        // Set together with the two dates, which AnysRecepcioCNT needs to share a posting between
        // the years.
        r.PartitAnterior = true;
        r.IniciAnterior = p.Inici;
        r.FiAnterior = p.Fi;
    }
    r.Ok = true;
    return r;
}

tKDRecepcioCNT RepFitxerCNT(tZ72DadesDeThread& parContext, const QString& parFitxer, const QString& parAny, const QString& parEmpresa,
                            const std::function<bool(int)>& parCancel)
{
    tKDRecepcioCNT r;
    // The back end that writes asks the right itself, whatever the window checked before.
    if (!PotComptabilitzarA(parContext, parEmpresa)) {
        r.SenseDret = true;
        r.Resultat.Missatge = TextSenseDretComptabilitzar(parEmpresa);
        return r;
    }
    dal::Connection jx;
    // Returns without a message; Oberta and SenseDret both false tell the caller that the database
    // did not open.
    if (!parContext.ObraBDEmpresaDeterminada(L("JX"), parAny, parEmpresa.trimmed(), jx))
        return r;
    r.Oberta = true;
    const QDateTime data = parContext.DataUsuari();
    TZ72CNCNF receptor(jx, data.isValid() ? data.date() : QDate::currentDate(), parContext.LUsuari());
    // A failure becomes a result with Ok false, so the connection is still closed and the caller
    // needs no handler of its own for it.
    try {
        r.Resultat = receptor.ProcessaFitxer(parContext.Exercici(), parFitxer, parCancel);
    } catch (const std::exception& e) {
        r.Resultat.Ok = false;
        r.Resultat.Missatge = QString::fromStdString(e.what());
    }
    jx.Close();
    return r;
}

QStringList AnysRecepcioCNT(const tKDComprovacioEmpresaCNT& parComprovacio, const QString& parAny, const QDate& parPrimera,
                            const QDate& parUltima)
{
    // Without a split year, or without both dates of the previous one, everything goes into the
    // working year.
    if (!parComprovacio.PartitActual || !parComprovacio.IniciAnterior.isValid() || !parComprovacio.FiAnterior.isValid())
        return {parAny};
    QStringList anys;
    // With "2024" and a previous year from 1 July 2023 to 30 June 2024, entries from 10 June to 20
    // July 2024 give "2023" and "2024". Entries all in July give just "2024", and entries all
    // before 1 July 2023 give an empty list.
    if (parPrimera.isValid() && parPrimera >= parComprovacio.IniciAnterior && parPrimera <= parComprovacio.FiAnterior)
        anys << QString::number(parAny.toInt() - 1);
    if (parUltima.isValid() && parUltima > parComprovacio.FiAnterior)
        anys << parAny;
    return anys;
}

QList<tZ72DocumentCNT> DocumentsComptabilitzats(const QList<tZ72DocumentCNT>& parDocuments,
                                                const QList<tZ72ResultatComptabilitzacio>& parRecepcions)
{
    // The numbers are joined over all receptions and a failure outweighs a posting: with 1 and 2
    // posted in one year and 2 failed in the other, only the documents of entry 1 are returned.
    QSet<int> posats, fallits;
    for (const tZ72ResultatComptabilitzacio& r : parRecepcions) {
        posats.unite(r.NumerosComptabilitzats);
        fallits.unite(r.NumerosFallits);
    }
    QList<tZ72DocumentCNT> d;
    for (const tZ72DocumentCNT& doc : parDocuments)
        if (posats.contains(doc.Assentament) && !fallits.contains(doc.Assentament))
            d << doc;
    return d;
}

bool MarcaTraspassatsDiferit(tZ72DadesDeThread& parContext, const QString& parEmpresa, const QString& parExercici,
                             const QList<tZ72DocumentCNT>& parDocuments, QString& parError)
{
    // The marks go through the connection open now, so with another company or year open they
    // would land on the wrong documents.
    if (parContext.NumEmpresa() != parEmpresa || parContext.Exercici() != parExercici || !parContext.ConnexioEmpresa().Connected()) {
        parError = QStringLiteral("No se han marcado como traspasados los documentos del correo enviado: la empresa %1 del "
                                  "ejercicio %2 ya no está abierta; quedan pendientes de traspasar.")
                       .arg(parEmpresa, parExercici);
        return false;
    }
    try {
        ::MarcaTraspassats(parContext.ConnexioEmpresa(), parDocuments);
    } catch (const Exception& e) {
        parError = e.message();
        return false;
    }
    return true;
}

tKDTraspasComptabilitat::tKDTraspasComptabilitat(tZ72DadesDeThread& parContext) : fContext(parContext) {}

bool tKDTraspasComptabilitat::Bloqueja()
{
    // The lock belongs to a member, so it outlasts this call and can cover the generation and the
    // marks that follow.
    if (fBloqueig.Get_Lock(L(IdBloqueigTraspasCNT), tZ72BD_Empresa, fContext.LUsuari()))
        return true;
    QString qui;
    // The holder's name serves the message only. If it cannot be read, or the lock was released
    // meanwhile, "?" is shown and the result is still false.
    try {
        qui = fBloqueig.Get_QuiBloqueja(L(IdBloqueigTraspasCNT), tZ72BD_Empresa).trimmed();
    } catch (const Exception&) {
    }
    const QString t = DonaTextIdioma(29529);
    Error = (t.isEmpty() || t == QLatin1String("29529") ? QStringLiteral("Ya hay un traspaso a contabilidad en curso (%1).") : t)
                .arg(qui.isEmpty() ? QStringLiteral("?") : qui);
    return false;
}

bool tKDTraspasComptabilitat::Genera(const tZ72OpcionsCNT& parOpcions)
{
    tZ72CNCN0F g(fContext.ConnexioEmpresa(), parOpcions);
    g.OnProgres = OnProgres;
    const bool ok = g.GeneraComptabilitzacio();
    // Copied only when the generation returns; if it throws, these fields keep the values they had
    // before.
    Documents = g.DocumentsEscrits;
    DataPrimerAssentament = g.DataPrimerAssentament;
    DataUltimAssentament = g.DataUltimAssentament;
    Linies = g.LiniesEscrites;
    return ok;
}

void tKDTraspasComptabilitat::MarcaTraspassats()
{
    ::MarcaTraspassats(fContext.ConnexioEmpresa(), Documents);
    // Reached only when the marking did not throw, so after a failure the list is still there for
    // another try, and after a success a second call has no documents to mark.
    Documents.clear();
}
