/*
 * Restores backup archives: lists and deletes those of a folder, then loads a chosen one into its
 * databases. Executa takes the archives in turn; RecuperaArxiu settles keys and destination, then
 * hands a group of shared tables to RecuperaGrup or a company to RecuperaEmpresa, and both load
 * tables through tZ72CopiaSeguretatRecuperaTaula. A company is built and upgraded in a temporary
 * database, and Mou swaps it in after setting the old one aside. AcabaSubstitucionsInterrompudes
 * must finish a cut swap before that temporary database is replaced. The key found, the progress
 * count and CancelarProces are shared along the way.
 */
#include "Z72.Operacions.Recuperacio_B.h"
#include "Z72.Util.FitxerSencer.h"

#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <zip.h>

namespace {

// The first three have 11 characters and follow the two-letter module code, while the texts prefix
// has 13 and no module code. Each kind of name therefore takes 13 characters before the date.
const QString kImatges = QStringLiteral("_IMAG_ANEX_");
const QString kUsuaris = QStringLiteral("_USU_ACCES_");
const QString kDocuments = QStringLiteral("_FMTDOCIFR_");
const QString kTextos = QStringLiteral("Z72_TEXT_COR_");

// "12" with 4 gives "0012". A longer text is not cut, so callers that need an exact width check it
// themselves.
QString Zeros(const QString& s, int n) { return s.trimmed().rightJustified(n, u'0'); }

// An empty text passes. OmpleLlistaArxiusCopia relies on this for group archives, whose year and
// company stay empty.
bool NomesDigits(const QString& s)
{
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// A table or column name the restore may put in a statement: what the backup writes.
bool NomValid(const QString& parNom)
{
    // Names cannot go as statement parameters, so they are limited to characters that cannot end
    // or extend a statement. \A and \z anchor the whole text; "$" would also accept a line feed at
    // its end.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9_$]{1,63}\\z"));
    return re.match(parNom).hasMatch();
}

// A missing option and a null one both read as empty text.
QString Text(const tZ72Opcions& o, const QString& nom)
{
    const QVariant v = o.fBuscaValorOpcio(nom);
    return v.isValid() && !EsVariantNull(v) ? v.toString() : QString();
}

// Uncompressed bytes of the data entries of an archive.
qint64 MidaDades(const QString& parFitxer)
{
    // Gives the share of one archive in the progress total. It counts unpacked bytes because the
    // table loader reports its position in the unpacked file. An archive that does not open counts
    // as 0 and is reported later.
    int codi = 0;
    zip* z = zip_open(QFile::encodeName(parFitxer).constData(), ZIP_RDONLY, &codi);
    if (!z)
        return 0;
    qint64 total = 0;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // An entry counts when libzip says that both its name and its size are known; otherwise
        // those fields hold nothing usable.
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_NAME) && (st.valid & ZIP_STAT_SIZE)
            && QString::fromUtf8(st.name).endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
            total += qint64(st.size);
    }
    zip_discard(z);
    return total;
}

// "20240315" and "101530" give "15/03/24 10:15:30". The time is left out when it has not six
// characters.
QString DataResum(const tZ72Opcions& parResum)
{
    const QString data = Text(parResum, QStringLiteral("FechaCopia")).trimmed();
    const QString hora = Text(parResum, QStringLiteral("HoraCopia")).trimmed();
    QString text = QDate::fromString(data, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yy"));
    if (hora.size() == 6)
        text += u' ' + hora.left(2) + u':' + hora.mid(2, 2) + u':' + hora.mid(4, 2);
    return text;
}

// Pictures and document formats must carry this program's module code, while user tables are
// accepted under any two letters. Another module's picture archive therefore falls through to the
// damaged-archive message in RecuperaArxiu.
bool EsGrup(const QString& parNom, const QString& parModul)
{
    const QString nom = parNom.toUpper();
    return nom.left(13) == parModul + kImatges || nom.left(13) == kTextos || nom.mid(2, 11) == kUsuaris
           || nom.left(13) == parModul + kDocuments;
}


// The set-aside code of a company being replaced. Two letters of its own: on MySQL every longer
// code names the same database as the temporary one ("KDTMP" and any "KDxxx" are one schema).
const QString kCodiApartat = QStringLiteral("Q8");

// A company database that opens and holds the module's settings table: a database left empty
// by a move cut short is no company.
bool EmpresaUtilitzable(tZ72DadesDeThread& ctx, const QString& programa, const QString& exercici,
                        const QString& numero)
{
    // Opens the database on a connection of its own that closes at the return, so the check does
    // not stand in the way of a rename or a deletion that follows.
    dal::Connection c;
    try {
        if (!ctx.ObraBDEmpresaDeterminada(programa, exercici, numero, c) || !c.Connected())
            return false;
        // The count itself is not looked at: opening the query fails when the table is missing,
        // and that is the test.
        dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM ") + ctx.Identitat().Programa2 + QStringLiteral("INI"));
        const bool ok = q.Open();
        c.Commit();
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

// A database of that code, usable or not (an empty one a move cut short left included, and one
// another program holds and cannot share).
bool EmpresaExisteix(tZ72DadesDeThread& ctx, const QString& programa, const QString& exercici, const QString& numero)
{
    dal::Connection c;
    try {
        if (ctx.ObraBDEmpresaDeterminada(programa, exercici, numero, c) && c.Connected())
            return true;
        // A database that refuses the connection because it is in use still exists, and the driver
        // is asked for that case. Taking it for absent would skip the questions about replacing
        // it.
        return ctx.DonaDriver() && ctx.DonaDriver()->BDEmpresaEnUs();
    } catch (const std::exception&) {
        return false;
    }
}

// The connections to the company database of that code other than the one this counts with;
// -1 when they cannot be counted (the caller refuses then).
int AltresConnexions(tZ72DadesDeThread& ctx, const QString& programa, const QString& exercici, const QString& numero)
{
    dal::Connection c;
    int altres = -1;
    try {
        tZ72BD_Driver* driver = ctx.DonaDriver();
        if (driver && ctx.ObraBDEmpresaDeterminada(programa, exercici, numero, c) && c.Connected()) {
            // The count includes the connection c opened here, so it must be at least 1, and a
            // count of 3 means two others. A lower number or a driver error gives -1, which is not
            // zero and so also keeps the callers from going on.
            const int n = driver->Driver_DonaConnexionsActives(c, programa, ctx.IPServidor, exercici, numero,
                                                               ctx.DiscEmpresesFireBird());
            altres = n < 1 || !driver->DarrerError().isEmpty() ? -1 : n - 1;
        }
    } catch (const std::exception&) {
        altres = -1;
    }
    c.Close();
    return altres;
}

// On MySQL a move drops a company's triggers and makes them again in the new database; the mark
// of the second upgrade pass makes the next opening make them again, so a move cut short never
// leaves a company that works without them. Firebird moves files whole and needs no mark.
bool MarcaProcessosPendents(tZ72DadesDeThread& ctx, const QString& programa, const QString& exercici,
                            const QString& numero)
{
    dal::Connection c;
    try {
        if (!ctx.ObraBDEmpresaDeterminada(programa, exercici, numero, c) || !c.Connected())
            return false;
        // Firebird gives true without a write, since callers take false as a reason not to move
        // the database.
        if (c.engine() != dal::Engine::MySQL)
            return true;
        return c.ExecSQL(QStringLiteral("UPDATE ") + ctx.Identitat().Programa2 + QStringLiteral("INI SET I_VERPAS2='*'"))
               && c.Commit();
    } catch (const std::exception&) {
        return false;
    }
}


}  // namespace

// Turns the two-letter code of an archive name into the product name shown in the list. KD and YF
// serve several products, so the running product's code decides: KD with "VQ" gives QUORVA and
// with "PW" BLINTEX. A code not in the list comes back as given.
QString DonaNomProgramaCopia(const QString& parCodi, const QString& parCodiProducte, bool parUsuaris)
{
    const QString c = parCodi.toUpper();
    if (c == QLatin1String("JX"))
        return QStringLiteral("DRAVIK");
    if (c == QLatin1String("KD")) {
        // User tables are named PADURE whatever the product code says.
        if (parUsuaris)
            return QStringLiteral("PADURE");
        if (parCodiProducte == QLatin1String("VQ"))
            return QStringLiteral("QUORVA");
        if (parCodiProducte == QLatin1String("PW"))
            return QStringLiteral("BLINTEX");
        return QStringLiteral("PADURE");
    }
    if (c == QLatin1String("PW"))
        return QStringLiteral("BLINTEX");
    if (c == QLatin1String("VQ"))
        return QStringLiteral("QUORVA");
    if (c == QLatin1String("WB"))
        return QStringLiteral("ZELPORD");
    if (c == QLatin1String("QZ"))
        return QStringLiteral("HOSKET");
    if (c == QLatin1String("DQ"))
        return QStringLiteral("WIMBLUX");
    if (c == QLatin1String("YF"))
        return parCodiProducte == QLatin1String("QV") ? QStringLiteral("LUXTER") : QStringLiteral("MARPUL");
    return parCodi;
}

// The leading digit is the rank of the unit, so sorting the column as text sorts by size too. 1536
// bytes give "2   1 KB": rank 2, the number in four places, the unit.
QString FormataMidaFitxer(qint64 parBytes)
{
    static const char* const unitats[] = {" B", "KB", "MB", "GB"};
    int rang = 0;
    qint64 mida = parBytes;
    // Whole division drops the fraction. Exactly 1024 stays in its unit, so a number takes four
    // digits at most up to the last unit, where it can grow further.
    while (mida > 1024 && rang < 3) {
        mida /= 1024;
        ++rang;
    }
    return QString::number(rang + 1) + QString::number(mida).rightJustified(4, u' ') + u' '
           + QLatin1String(unitats[rang]);
}

// Looks at the first 13 characters alone. A name that matches no group counts as a company backup,
// so callers still have to check the rest of the name.
tZ72TipusCopiaSeguretat TipusArxiuCopia(const QString& parNomFitxer)
{
    const QString nom = parNomFitxer.toUpper();
    if (nom.left(13) == kTextos)
        return tcsCopiaSeguretat_Textos;
    const QString grup = nom.mid(2, 11);
    if (grup == kImatges)
        return tcsCopiaSeguretat_Imatges;
    if (grup == kUsuaris)
        return tcsCopiaSeguretat_Terminals;
    if (grup == kDocuments)
        return tcsCopiaSeguretat_Informes;
    return tcsCopiaSeguretat;
}

// Contents go up; year, date and time go down, so the newest backup of a company stands first
// among rows with equal contents. SeleccioTotesEmpreses picks by this order.
void OrdenaArxiusCopia(QList<tZ72ArxiuLlistat>& parFiles)
{
    std::stable_sort(parFiles.begin(), parFiles.end(), [](const tZ72ArxiuLlistat& a, const tZ72ArxiuLlistat& b) {
        if (a.Contingut != b.Contingut)
            return a.Contingut < b.Contingut;
        if (a.Exercici != b.Exercici)
            return a.Exercici > b.Exercici;
        if (a.Data != b.Data)
            return a.Data > b.Data;
        if (a.Hora != b.Hora)
            return a.Hora > b.Hora;
        return a.Programa < b.Programa;
    });
}

// Builds a row for each archive whose name follows the fixed layout and whose contents can be
// told, then sorts them. Files that do not qualify are left out without a message.
QList<tZ72ArxiuLlistat> OmpleLlistaArxiusCopia(const QString& parCarpeta, const tZ72DadesDeThread& parContext,
                                               bool parComunicacions, const QString& parTextTextos)
{
    QList<tZ72ArxiuLlistat> files;
    const QString producte = parContext.Identitat().Programa;
    const QString codiProducte = parContext.Identitat().Programa2B;
    const QString textTextos = parTextTextos.isEmpty() ? DonaTextIdioma(3380) : parTextTextos;
    QDir dir(parCarpeta);
    const QFileInfoList fitxers = dir.entryInfoList({QStringLiteral("*.zip"), QStringLiteral("*.ZIP")},
                                                    QDir::Files | QDir::Hidden, QDir::Name);
    QStringList vistos;
    for (const QFileInfo& fi : fitxers) {
        const QString nomFitxer = fi.fileName();
        // The two patterns can give the same file twice where names are matched without case, so a
        // name already seen is skipped.
        if (vistos.contains(nomFitxer, Qt::CaseInsensitive))
            continue;
        vistos << nomFitxer;
        const QString nom = nomFitxer.toUpper();
        const QString base = fi.completeBaseName();
        const tZ72TipusCopiaSeguretat tipus = TipusArxiuCopia(nom);
        QString exercici, empresa;
        if (tipus == tcsCopiaSeguretat) {
            // In "KD_2024_0012_20240315_101530" the year starts at 3, the company at 8, the date
            // at 13 and the time at 22, which makes 28 characters. Group names hold no year or
            // company, and both stay empty.
            exercici = nom.mid(3, 4);
            empresa = nom.mid(8, 4);
        }
        const QString textData = nom.mid(13, 8);
        const QString textHora = nom.mid(22, 6);
        const QDate data = QDate::fromString(textData, QStringLiteral("yyyyMMdd"));
        // Communications archives have nine characters more, where the branch number stands, so
        // the length also keeps the two kinds out of each other's list.
        if (base.size() != (parComunicacions ? 37 : 28) || !NomesDigits(exercici) || !NomesDigits(empresa)
            || !NomesDigits(textData) || !NomesDigits(textHora) || !data.isValid())
            continue;
        tZ72ArxiuLlistat fila;
        fila.Tipus = tipus;
        fila.Fitxer = nomFitxer;
        fila.Data = data;
        fila.Hora = QTime::fromString(textHora, QStringLiteral("HHmmss"));
        fila.Mida = FormataMidaFitxer(fi.size());
        fila.Programa = DonaNomProgramaCopia(nom.left(2), codiProducte, tipus == tcsCopiaSeguretat_Terminals);
        switch (tipus) {
        case tcsCopiaSeguretat_Textos:
            fila.Programa = textTextos;
            fila.Contingut = DonaTextIdioma(3379);
            break;
        case tcsCopiaSeguretat_Imatges: fila.Contingut = DonaTextIdioma(3371); break;
        case tcsCopiaSeguretat_Informes: fila.Contingut = DonaTextIdioma(3400); break;
        case tcsCopiaSeguretat_Terminals: fila.Contingut = DonaTextIdioma(3401); break;
        default: {
            // The company's name comes from the summary inside the archive, so this opens each
            // company archive of the folder.
            const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(fi.filePath()));
            const QString nomEmpresa = Text(resum, QStringLiteral("NombreEmpresa"));
            if (!nomEmpresa.isEmpty()) {
                fila.Contingut = empresa + u' ' + nomEmpresa.trimmed();
            } else {
                // Another installation's archive keeps its summary under that installation's
                // key: listed all the same, the restore asks for the key.
                tZ72ArxiuCopiaLectura arxiu;
                // Without a company name the row stays just when the archive opens and its
                // installation key is unknown. This continue belongs to the for loop and so leaves
                // the row out of the list.
                if (!arxiu.Obre(fi.filePath()) || !arxiu.ClauInstalacioDesconeguda())
                    continue;
                fila.Contingut = empresa + u' ' + DonaTextIdioma(kTextCopiaAltraInstalacio);
            }
            if (parComunicacions) {
                // The four digits at 29 are the branch: 0000 adds " CENTRAL " and 0003 adds "
                // SUCURSAL 3".
                const int sucursal = nom.mid(29, 4).toInt();
                fila.Contingut += sucursal == 0 ? QStringLiteral(" CENTRAL ")
                                                : QStringLiteral(" SUCURSAL ") + QString::number(sucursal);
            }
            fila.Exercici = exercici;
            break;
        }
        }
        // Texts are shared by all programs; other archives belong to the program whose name they
        // carry.
        fila.Propi = fila.Programa == producte || tipus == tcsCopiaSeguretat_Textos;
        files << fila;
    }
    OrdenaArxiusCopia(files);
    return files;
}

// Gives the row of the open company and year, else the first row, and -1 just for an empty list.
// The first match is the newest one when the list was sorted by OrdenaArxiusCopia.
int FilaPreseleccionada(const QList<tZ72ArxiuLlistat>& parFiles, const tZ72DadesDeThread& parContext,
                        const QString& parEmpresa, const QString& parExercici)
{
    if (parFiles.isEmpty())
        return -1;
    const QString modul = parContext.Identitat().Programa2;
    for (int i = 0; i < parFiles.size(); ++i) {
        const tZ72ArxiuLlistat& f = parFiles.at(i);
        // Contingut begins with the four-digit company number, as the list builder wrote it, so
        // "12" is padded to "0012" before the comparison.
        if (f.Fitxer.startsWith(modul, Qt::CaseInsensitive) && f.Contingut.left(4) == Zeros(parEmpresa, 4)
            && f.Exercici == Zeros(parExercici, 4) && f.Propi)
            return i;
    }
    return 0;
}

// Picks one archive per company for a restore of a whole year: the first of each run of rows with
// the same number. The list must be sorted, as equal numbers are recognised just when they are
// neighbours.
QList<int> SeleccioTotesEmpreses(const QList<tZ72ArxiuLlistat>& parFiles, const QString& parExercici)
{
    QList<int> seleccio;
    QString anterior;
    for (int i = 0; i < parFiles.size(); ++i) {
        const tZ72ArxiuLlistat& f = parFiles.at(i);
        if (!f.Propi || f.Tipus != tcsCopiaSeguretat || f.Exercici != Zeros(parExercici, 4))
            continue;
        const QString empresa = f.Contingut.left(4);
        if (empresa == anterior)
            continue;
        anterior = empresa;
        seleccio << i;
    }
    return seleccio;
}

// Deletes the archive and writes the deletion to the log through parRegistra when one is given.
// The last argument of that call is the module code, the first two letters of the file name.
bool EsborraArxiuCopia(const QString& parCarpeta, const tZ72ArxiuLlistat& parFila, bool parComunicacions,
                       const std::function<void(int, const QStringList&, const QString&)>& parRegistra)
{
    QString carpeta = parCarpeta;
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    const QString cami = carpeta + parFila.Fitxer;
    // Success is judged by whether the file is still there afterwards, so one that was already
    // missing counts as deleted and is logged too.
    QFile::remove(cami);
    if (QFileInfo::exists(cami))
        return false;
    if (parRegistra)
        parRegistra(parComunicacions ? kRegistreEsborratComunicacions : kRegistreEsborratCopia,
                    {QStringLiteral("Empresa: ") + parFila.Contingut.trimmed(),
                     QStringLiteral("Ejercicio: ") + (parFila.Exercici.isEmpty() ? QString() : Zeros(parFila.Exercici, 4)),
                     QStringLiteral("Fecha/Hora Origen: ") + parFila.Data.toString(QStringLiteral("dd/MM/yy")) + u' '
                         + parFila.Hora.toString(QStringLiteral("HH:mm:ss")),
                     QStringLiteral("Ruta Origen: ") + carpeta, QStringLiteral("Archivo Origen: ") + parFila.Fitxer},
                    parFila.Fitxer.left(2).toUpper());
    return true;
}

// The years are compared as text, which is right as long as both have the same width: "2022" comes
// before "2023". With parHistoric a later year counts as well, since any difference is enough.
bool ExerciciAnteriorARevisio(const QString& parExercici, const QString& parRevisio, bool parHistoric)
{
    if (parHistoric)
        return parExercici != parRevisio;
    return parExercici < parRevisio;
}

// ---- One table ---------------------------------------------------------------------------

tZ72DefTaula tZ72CopiaSeguretatRecuperaTaula::DefinicioTaula(const QString& parTaula,
                                                             const QList<tZ72ColumnaCopia>& parColumnes, bool parMySQL)
{
    // Turns the columns described in the archive into a table definition for the engine in use.
    // Lengths are adjusted to what that engine takes, and default values are turned from text into
    // the column's type.
    tZ72DefTaula t;
    t.Nom = parTaula;
    t.TipusBaseDades = tZ72BD_Empresa;
    for (const tZ72ColumnaCopia& c : parColumnes) {
        int longitud = c.Longitud;
        int decimals = c.Decimals;
        if (c.Tipus == tCaracter)
            longitud = qMax(1, longitud);
        else if (c.ParaulaTipus == QLatin1String("bigint"))
            longitud = 18;  // a big integer stays one: BIGINT on both engines
        else if (c.ParaulaTipus == QLatin1String("int"))
            longitud = 0;
        else if (c.ParaulaTipus == QLatin1String("numeric") && !parMySQL)
            longitud = qMin(longitud, 18);
        // No default means a null one, and a default that cannot be read as a date stays null as
        // well.
        QVariant defecte = VariantNull();
        if (!c.Defecte.isEmpty()) {
            switch (c.Tipus) {
            case tCaracter:
            case tMemorandum: defecte = c.Defecte; break;
            case tNumeric:
                // A default with decimals goes through Money: the number is multiplied by
                // Money::Scale and rounded to whole units, so that the binary error of the double
                // does not reach the stored value.
                if (decimals > 0)
                    defecte = QVariant::fromValue(Money::fromUnits(qint64(std::llround(c.Defecte.toDouble() * Money::Scale))));
                else
                    defecte = QVariant(c.Defecte.toLongLong());
                break;
            case tData: {
                const QDate d = QDate::fromString(c.Defecte, QStringLiteral("yyyyMMdd"));
                if (d.isValid())
                    defecte = d;
                break;
            }
            default: break;
            }
        }
        t.DefCamps.Add(c.Nom, c.Tipus, c.Restriccio, quint16(longitud), quint8(decimals), d_No, defecte);
    }
    // Taken after the loop, so each column of the archive counts as a regular one.
    t.DefCamps.NumCampsNoExtra = t.DefCamps.Count();
    return t;
}

// 10 columns would allow 6000 rows and are held to 400; 200 columns give 300 rows, and more than
// 60,000 still give 1. The 60,000 leaves a margin below the limit, and qMax avoids a division by
// zero for a table without columns.
int tZ72CopiaSeguretatRecuperaTaula::FilesPerSentencia(int parColumnes)
{
    // MySQL takes at most 65,535 placeholders in one statement.
    return qBound(1, 60000 / qMax(1, parColumnes), 400);
}

// Creates the table from its .DEF entry and then loads its .DAT entry. Connexio, NomTaula and
// Arxiu must be set before the call. A false return after the creation leaves the table in place,
// and RecuperaEmpresa then drops the whole temporary database.
bool tZ72CopiaSeguretatRecuperaTaula::Recupera(tZ72DadesDeThread& parContext)
{
    Error.clear();
    QByteArray def;
    if (!Arxiu->Llegeix(NomTaula + QStringLiteral(".DEF"), def)) {
        Error = Arxiu->Error();
        return false;
    }
    QList<tZ72ColumnaCopia> columnes;
    try {
        columnes = LlegeixEstructura(NomTaula, def);
    } catch (const Exception& e) {
        Error = e.message();
        return false;
    }
    // The table and column names come from the archive and are about to stand in SQL text, so they
    // are checked before the first statement is built.
    if (!NomValid(NomTaula)) {
        Error = QStringLiteral("Nombre de tabla no válido: ") + NomTaula;
        return false;
    }
    for (const tZ72ColumnaCopia& c : std::as_const(columnes))
        if (!NomValid(c.Nom)) {
            Error = QStringLiteral("Nombre de campo no válido: ") + NomTaula + u' ' + c.Nom;
            return false;
        }
    const tZ72DefTaula taula = DefinicioTaula(NomTaula, columnes, Connexio->engine() == dal::Engine::MySQL);
    if (!parContext.CreaTaula(*Connexio, taula, te_edEstructura)) {
        Error = QStringLiteral("No se ha podido crear la tabla ") + NomTaula + QStringLiteral(": ")
                + Connexio->DefaultTransaction().LastError().message;
        return false;
    }
    return RecuperaDades(columnes);
}

// Loads the rows into a table that already exists; RecuperaGrup calls this directly for its
// tables. Rows are read in order, sent in batches and counted in FilesInserides. On failure Error
// has the reason, and it is empty when the user cancelled.
bool tZ72CopiaSeguretatRecuperaTaula::RecuperaDades(const QList<tZ72ColumnaCopia>& parDefinicio)
{
    Error.clear();
    FilesInserides = 0;
    const bool mysql = Connexio->engine() == dal::Engine::MySQL;
    // Without the module letters "KDSIIA" leaves "SIIA", a parent table, and a longer name that
    // begins the same way is one of its children. Children refer to the parent's R_ID, which
    // changes when the parent is inserted again.
    const QString cua = NomTaula.mid(2).toUpper();
    const bool pareSII = cua == QLatin1String("SIIA") || cua == QLatin1String("SIIB");
    const bool fillSII = !pareSII && (cua.startsWith(QLatin1String("SIIA")) || cua.startsWith(QLatin1String("SIIB")));
    // The map holds the identifiers of one parent at a time. A parent's children must therefore be
    // loaded after it and before the next parent, which empties the map.
    if (pareSII && PtrLListaCorrespondenciesSII)
        PtrLListaCorrespondenciesSII->clear();
    if (!NomValid(NomTaula)) {
        Error = QStringLiteral("Nombre de tabla no válido: ") + NomTaula;
        return false;
    }
    const QString nomSQL = mysql ? dal::QuoteMySqlIdentifier(NomTaula) : NomTaula;

    // The table in the clear goes to this user's local staging, which a later run removes if
    // this one is killed.
    tZ72CarpetaPreparacio preparacio;
    if (!preparacio.Valida()) {
        Error = QStringLiteral("No se puede crear la carpeta temporal de ") + QDir::tempPath();
        return false;
    }
    // The name is fixed because the staging folder belongs to this call alone.
    const QString temporal = preparacio.Fitxer(QStringLiteral("Q8_TABLA.DAT"));
    if (!Arxiu->Extreu(NomTaula + QStringLiteral(".DAT"), temporal)) {
        Error = Arxiu->Error();
        return false;
    }
    QFile::setPermissions(temporal, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile dades(temporal);
    if (!dades.open(QIODevice::ReadOnly)) {
        Error = dades.errorString();
        return false;
    }

    // A load of its own runs in one transaction; inside a caller's (a group) it stays in that one.
    const bool propia = !Connexio->InTransaction();
    // Without an own transaction a failed load could leave part of the rows. When the caller has
    // one open, ending it is the caller's task.
    if (propia && !Connexio->StartTransaction()) {
        Error = Connexio->DefaultTransaction().LastError().message;
        return false;
    }
    try {
        // The destination's columns: a column it lacks is read and dropped.
        QStringList columnesDesti;
        {
            // The condition is false for each row, so this brings the column names and no data.
            dal::Query q(*Connexio, QStringLiteral("SELECT * FROM ") + nomSQL + QStringLiteral(" WHERE 1=0"));
            if (!q.Prepare())
                throw Exception(q.LastError().message);
            for (int i = 0; i < q.FieldCount(); ++i)
                columnesDesti << q.FieldName(i).toUpper();
        }
        QList<int> parametre;  // per field of the definition: its parameter index, or -1
        QStringList noms;
        int indexRID = -1;
        for (int i = 0; i < parDefinicio.size(); ++i) {
            const tZ72ColumnaCopia& c = parDefinicio.at(i);
            if (c.Nom == QLatin1String("R_ID"))
                indexRID = i;
            // A column is sent when the destination has it and the server does not generate it.
            // columnesDesti is in upper case and the comparison is exact, so the names of the
            // definition must be in upper case too.
            const bool posa = columnesDesti.contains(c.Nom) && c.Restriccio != tcPrimaryKeyGenerator
                              && !ColumnesGenerades.contains(c.Nom, Qt::CaseInsensitive);
            if (posa && !NomValid(c.Nom))
                throw Exception(QStringLiteral("Nombre de campo no válido: ") + c.Nom);
            parametre << (posa ? int(noms.size()) : -1);
            if (posa)
                noms << c.Nom;
        }
        // A parent table may have nothing to send but its generated key; its rows are still
        // inserted, empty, to obtain their new identifiers.
        if (noms.isEmpty() && !pareSII)
            throw Exception(QStringLiteral("Sin columnas en ") + NomTaula);
        QStringList nomsSQL;
        for (const QString& n : std::as_const(noms))
            nomsSQL << (mysql ? dal::QuoteMySqlIdentifier(n) : n);
        const int porCol = int(noms.size());
        // Parents of the SII tables go one at a time: their children need each new identifier.
        const int perSentencia = pareSII || !mysql ? 1 : FilesPerSentencia(porCol);
        // Builds the INSERT for a number of rows. Two columns and two rows give "(A,B)  VALUES
        // (:V1_1,:V2_1),(:V1_2,:V2_2)": column number first, then row number.
        const auto sentencia = [&](int files) {
            QStringList valors;
            for (int f = 0; f < files; ++f) {
                QStringList v;
                for (int c = 0; c < porCol; ++c)
                    v << QStringLiteral(":V%1_%2").arg(c + 1).arg(f + 1);
                valors << u'(' + v.join(u',') + u')';
            }
            QString sql = QStringLiteral("INSERT INTO ") + nomSQL + u' ';
            // Each engine has its own wording for a row with no listed column.
            if (porCol == 0)
                sql += mysql ? QStringLiteral("() VALUES ()") : QStringLiteral("DEFAULT VALUES");
            else
                sql += u'(' + nomsSQL.join(u',') + QStringLiteral(")  VALUES ") + valors.join(u',');
            // Firebird returns the new key with the insert itself, while on MySQL it is asked for
            // afterwards through darrerId.
            if (pareSII && !mysql)
                sql += QStringLiteral(" RETURNING R_ID");
            return sql;
        };
        // The statement of a whole batch is made only when a batch fills: most tables of a company
        // hold a few rows and go in one statement of their own size.
        std::unique_ptr<dal::Query> insercio;
        const auto sencera = [&]() -> dal::Query& {
            if (!insercio) {
                insercio = std::make_unique<dal::Query>(*Connexio, sentencia(perSentencia));
                if (!insercio->Prepare())
                    throw Exception(insercio->LastError().message);
            }
            return *insercio;
        };
        // LAST_INSERT_ID belongs to the connection, so it must be read on this one and before the
        // next insert.
        dal::Query darrerId(*Connexio, QStringLiteral("SELECT LAST_INSERT_ID()"));

        QList<QVariantList> pendents;
        // Values by position: the names stand row after row, column after column, in the text.
        const auto envia = [&](dal::Query& q, const QList<QVariantList>& files) {
            // Values are set by position, so a different number of parameters would put them under
            // the wrong columns.
            if (q.ParamNames().size() != files.size() * porCol)
                throw Exception(NomTaula + QStringLiteral(": parámetros inesperados"));
            qsizetype k = 0;
            for (const QVariantList& f : files)
                for (int c = 0; c < porCol; ++c)
                    if (!q.SetParamAt(k++, f.at(c)))
                        throw Exception(q.LastError().message);
            if (!q.Exec())
                throw Exception(NomTaula + QStringLiteral(": ") + q.LastError().message);
            FilesInserides += files.size();
        };
        // Sends the rows waiting and empties the list. A full batch reuses the prepared statement;
        // a smaller rest gets one of its own size, as the number of value groups is fixed in the
        // text.
        const auto buida = [&] {
            if (pendents.isEmpty())
                return;
            if (pendents.size() == perSentencia) {
                envia(sencera(), pendents);
            } else {
                dal::Query resta(*Connexio, sentencia(int(pendents.size())));
                envia(resta, pendents);
            }
            pendents.clear();
        };

        tZ72CopiaSeguretatLectorDades lector(dades);
        qint64 fila = 0;
        while (lector.IniciFila()) {
            ++fila;
            bool inserir = true;
            QString ridAntic;
            QVariantList valors;
            valors.reserve(porCol);
            for (int i = 0; i < parDefinicio.size(); ++i) {
                const tZ72ColumnaCopia& c = parDefinicio.at(i);
                QByteArray valor;
                bool nul = false;
                // Each field is read even when its column is dropped or the row is skipped,
                // because the reader goes through the file in order and the next field starts
                // where this one ends.
                lector.LlegeixCamp(valor, nul);
                if (i == indexRID && (pareSII || fillSII)) {
                    ridAntic = nul ? QString() : QString::fromLatin1(valor).trimmed();
                    if (fillSII) {
                        // The parent's old identifier is looked up in the map. A child row whose
                        // parent is not there is skipped, as it would point to a wrong record or
                        // to none; without a map the same happens to each row that reaches this
                        // test.
                        const auto it = PtrLListaCorrespondenciesSII ? PtrLListaCorrespondenciesSII->constFind(ridAntic)
                                                                     : tZ72MapaSII::const_iterator();
                        if (!PtrLListaCorrespondenciesSII || it == PtrLListaCorrespondenciesSII->cend()) {
                            inserir = false;
                        } else if (parametre.at(i) >= 0) {
                            // The new identifier takes the place of the old one at the same
                            // position, so the values keep the order of the column names.
                            valors << QVariant::fromValue(it.value());
                            continue;
                        }
                    }
                }
                if (parametre.at(i) < 0 || !inserir)
                    continue;
                if (c.Tipus == tNumeric && c.Decimals > 4 && !nul) {
                    // Beyond the four decimals of Money the number goes as its own text.
                    QString text = QString::fromLatin1(valor).trimmed();
                    valors << (text.isEmpty() ? QStringLiteral("0") : text);
                } else {
                    // The column type and the engine-neutral text of the file decide the value; a
                    // null field is passed on as such.
                    valors << tZ72CopiaSeguretatLectorDades::ConverteixCamp(c, NomTaula, valor, nul);
                }
            }
            lector.AcabaFila();
            if (inserir) {
                pendents << valors;
                if (pareSII) {
                    // A parent row goes alone. Its batch size was set to 1 above, so the shared
                    // statement has exactly one group of values.
                    dal::Query& insercio = sencera();
                    envia(insercio, pendents);
                    pendents.clear();
                    qint64 nou = 0;
                    if (mysql) {
                        // The new key is read at once, and the result is closed so that the
                        // statement can run again for the next row.
                        if (!darrerId.Open() || darrerId.Eof())
                            throw Exception(darrerId.LastError().message);
                        nou = darrerId.Value(0).toLongLong();
                        darrerId.Close();
                    } else {
                        nou = insercio.Value(0).toLongLong();
                        insercio.Close();
                    }
                    // From here on the children can turn ridAntic into the key the server has just
                    // given.
                    if (PtrLListaCorrespondenciesSII)
                        PtrLListaCorrespondenciesSII->insert(ridAntic, nou);
                } else if (pendents.size() == perSentencia) {
                    buida();
                }
            }
            // Progress is reported at each hundredth row and whenever no rows are waiting. A true
            // answer means cancel: the exception with an empty text rolls back through the usual
            // path and leaves Error empty.
            if (Progres && (fila % 100 == 0 || pendents.isEmpty()) && Progres(dades.pos()))
                throw Exception(QString());
        }
        buida();
        // Reports the full size once more, so that the table counts whole even if the last rows
        // fell between two reports.
        if (Progres && Progres(dades.size()))
            throw Exception(QString());
        // The settings table is marked so that the next opening makes the triggers again; the mark
        // is part of the same transaction as the rows.
        if (cua == QLatin1String("INI") && columnesDesti.contains(QStringLiteral("I_VERPAS2"))
            && !Connexio->ExecSQL(QStringLiteral("UPDATE ") + nomSQL + QStringLiteral(" SET I_VERPAS2='*'")))
            throw Exception(Connexio->DefaultTransaction().LastError().message);
        if (propia && !Connexio->Commit())
            throw Exception(Connexio->DefaultTransaction().LastError().message);
    } catch (const Exception& e) {
        Error = e.message();
        // Inside a caller's transaction nothing is undone here: the caller must roll back, as
        // RecuperaGrup does on an error.
        if (propia)
            Connexio->Rollback();
        return false;
    } catch (const std::exception& e) {
        Error = QString::fromLocal8Bit(e.what());
        if (propia)
            Connexio->Rollback();
        return false;
    }
    return true;
}

// ---- The engine --------------------------------------------------------------------------

tZ72Recuperacio_B::tZ72Recuperacio_B(tZ72DadesDeThread& parContext, const tZ72Opcions& parOpcions)
    : fContext(parContext), fOpcions(parOpcions)
{
    // The option decides the kind of run. For communications the archive goes into the active
    // company and not into the one its name tells.
    TipusCopiaSeguretat = Opcio(QStringLiteral("{escomunicacions}")).trimmed().toUpper() == QLatin1String("S")
                              ? tcsComunicacions
                              : tcsCopiaSeguretat;
    Remitent = Opcio(QStringLiteral("remitente")).trimmed();
}

QString tZ72Recuperacio_B::Opcio(const QString& parNom) const { return Text(fOpcions, parNom); }

// Gives the name used to classify an archive, which may differ from the file on disk. For the
// archive at index 1 the option "NOMOP1" is read.
QString tZ72Recuperacio_B::NomArxiu(const QString& parFitxer) const
{
    const QStringList arxius = Arxius();
    const qsizetype i = arxius.indexOf(parFitxer);
    if (i >= 0) {
        // A mailed archive is saved under a name of our own; its name as sent tells its kind.
        static const QRegularExpression nomCopia(QStringLiteral("\\A[A-Za-z0-9_]{1,40}\\.(ZIP|ZQ8|zip|zq8)\\z"));
        const QString original = Opcio(QStringLiteral("NOMOP") + QString::number(i)).trimmed();
        if (nomCopia.match(original).hasMatch())
            return original;
    }
    return QFileInfo(parFitxer).fileName();
}

// Reads OP0, OP1 and so on up to the first empty one, so a gap ends the list. The order counts, as
// NomArxiu finds the original name by the index here.
QStringList tZ72Recuperacio_B::Arxius() const
{
    QString ruta = Opcio(QStringLiteral("ruta"));
    if (!ruta.isEmpty() && !ruta.endsWith(u'/'))
        ruta += u'/';
    QStringList arxius;
    for (int i = 0;; ++i) {
        const QString nom = Opcio(QStringLiteral("OP") + QString::number(i)).trimmed();
        if (nom.isEmpty())
            break;
        // Relative names are taken from the folder in "ruta"; an absolute one, such as a saved
        // attachment, stays as it is.
        arxius << (QFileInfo(nom).isAbsolute() ? nom : ruta + nom);
    }
    return arxius;
}

// Prepares all archives, then restores them one by one. False means that the user cancelled; an
// archive that failed still gives true, so Recuperats tells how many really went in.
bool tZ72Recuperacio_B::Executa(tZ72RecuperacioEntorn& parEntorn)
{
    // What killed runs (a backup's or a restore's) left in the clear goes first.
    NetejaPreparacionsAbandonades();
    CancelarProces = false;
    TotalBytes = 0;
    BytesTractats = 0;
    EmpresaDesti.clear();
    ExerciciDesti.clear();
    if (parEntorn.PosaEmpresa)
        parEntorn.PosaEmpresa(DonaTextIdioma(kTextPreparantRecuperacio));
    if (parEntorn.PosaTaula)
        parEntorn.PosaTaula(QString());
    const QStringList arxius = Arxius();
    for (const QString& f : arxius) {
        // An archive whose first byte is zero has its header restored before anything reads it. A
        // failure is passed over here, and the archive is reported when its own turn comes.
        try {
            QFile capcalera(f);
            if (capcalera.open(QIODevice::ReadOnly) && capcalera.read(1) == QByteArray(1, '\0')) {
                capcalera.close();
                RecuperaCapcaleraZip(f);
            }
        } catch (const std::exception&) {
        }
        // The total must be known before the first table loads, or the progress would be measured
        // against a part of the work.
        TotalBytes += MidaDades(f);
    }
    Recuperats = 0;
    Resum.clear();
    for (const QString& f : arxius) {
        if (CancelarProces)
            break;
        // A failed archive does not stop the ones after it, while a cancel ends the loop.
        if (RecuperaArxiu(parEntorn, f))
            ++Recuperats;
    }
    return !CancelarProces;
}

// Opens the archive with the right user key and keeps that key in fClauArxiu for the later
// openings. False with parCancel unset means that the archive cannot be opened; with it set, that
// the user gave up or failed three times.
bool tZ72Recuperacio_B::ObreAmbClau(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer,
                                    const tZ72Opcions& parResum, tZ72ArxiuCopiaLectura& parArxiu, bool& parCancel)
{
    parCancel = false;
    fClauArxiu.clear();
    if (!parArxiu.Obre(parFitxer))
        return false;
    // There are two kinds of protection: entries encrypted with the user's key, and a key written
    // in the summary that is just compared.
    const bool aes = parArxiu.TeClauUsuari();
    const QString clauResum = Text(parResum, QStringLiteral("Clave")).trimmed();
    // The first .DEF entry serves to try a key on, because opening the archive does not yet prove
    // that its entries can be read.
    QString primera;
    for (const QString& e : parArxiu.Entrades())
        if (e.endsWith(QLatin1String(".DEF"), Qt::CaseInsensitive)) {
            primera = e;
            break;
        }
    if (!aes && clauResum.isEmpty())
        return true;
    // For an encrypted archive a second reader opens it with the key and reads that entry, so
    // parArxiu is not touched by wrong tries. An archive without a .DEF entry accepts a key that
    // opens it.
    const auto comprova = [&](const QString& clau) {
        if (!aes)
            return clau.trimmed() == clauResum;
        tZ72ArxiuCopiaLectura prova;
        QByteArray dades;
        return prova.Obre(parFitxer, clau) && (primera.isEmpty() || prova.Llegeix(primera, dades));
    };
    // Keys accepted for earlier archives are tried first, so a run over many archives with the
    // same key asks once.
    for (const QString& clau : std::as_const(ClausAcceptades))
        if (comprova(clau)) {
            fClauArxiu = clau;
            return parArxiu.Obre(parFitxer, clau);
        }
    for (int intent = 1; intent <= 3; ++intent) {
        QString clau;
        if (!parEntorn.PreguntaClau || !parEntorn.PreguntaClau(parResum, intent, clau)) {
            parCancel = true;
            return false;
        }
        if (comprova(clau)) {
            ClausAcceptades << clau;
            fClauArxiu = clau;
            return parArxiu.Obre(parFitxer, clau);
        }
        // The message comes after the first and second wrong key. After the third the run is
        // cancelled without another one.
        if (intent < 3 && parEntorn.MostraError)
            parEntorn.MostraError(kTextClauErronia, DonaTextIdioma(kTextClauErronia));
    }
    parCancel = true;
    return false;
}

// An archive under another installation's archive key: that key asked for (up to three times)
// and kept beside this installation's, so its summary and tables read. False, with the reason
// said, when it is not given; parCancel when the prompt was cancelled or answered wrong thrice.
bool tZ72Recuperacio_B::ClauInstalacioOrigen(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer,
                                             bool& parCancel)
{
    parCancel = false;
    tZ72ArxiuCopiaLectura arxiu;
    if (!arxiu.Obre(parFitxer) || !arxiu.ClauInstalacioDesconeguda())
        return true;  // a damaged archive is reported by the caller
    const QString text = DonaTextIdioma(kTextClauAltraInstalacio).arg(NomArxiu(parFitxer));
    // With no way to ask, this archive fails but the run is not cancelled, so archives of this
    // installation further on are still restored.
    if (!parEntorn.PreguntaClauInstalacio) {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextClauAltraInstalacio, text);
        return false;
    }
    for (int intent = 1; intent <= 3; ++intent) {
        QString clau;
        if (!parEntorn.PreguntaClauInstalacio(text, intent, clau)) {
            parCancel = true;
            return false;
        }
        // The reader itself tells whether the key fits, so a mistyped one is not saved.
        if (arxiu.UsaClauInstalacio(clau)) {
            // Not kept in the file: said, and this run restores with it all the same.
            QString error;
            if (!DesaClauArxiuAltraInstalacio(clau, error) && parEntorn.MostraError)
                parEntorn.MostraError(kTextClauInstalacioNoDesada, DonaTextIdioma(kTextClauInstalacioNoDesada).arg(error));
            return true;
        }
        if (intent < 3 && parEntorn.MostraError)
            parEntorn.MostraError(kTextClauInstalacioErronia, DonaTextIdioma(kTextClauInstalacioErronia));
    }
    parCancel = true;
    return false;
}

// Decides what an archive is and where it goes. The summary can be read just after the
// installation key is known, and the company or group loaders rely on the user key found here, so
// the order of the steps matters.
bool tZ72Recuperacio_B::RecuperaArxiu(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer)
{
    const QString nom = NomArxiu(parFitxer);
    bool cancel = false;
    if (!ClauInstalacioOrigen(parEntorn, parFitxer, cancel)) {
        if (cancel)
            CancelarProces = true;
        return false;
    }
    const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(parFitxer));
    const auto danyat = [&] {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextArxiuDanyat, DonaTextIdioma(kTextArxiuDanyat).arg(nom));
        return false;
    };
    // A summary without values means that the archive cannot be read as a backup, and nothing has
    // been changed yet.
    if (resum.Count() == 0)
        return danyat();
    tZ72ArxiuCopiaLectura arxiu;
    if (!ObreAmbClau(parEntorn, parFitxer, resum, arxiu, cancel)) {
        if (cancel) {
            CancelarProces = true;
            return false;
        }
        return danyat();
    }
    // It was opened to settle the key and nothing else. The loaders open the archive again with
    // fClauArxiu.
    arxiu.Tanca();
    const QString modul = fContext.Identitat().Programa2;
    if (EsGrup(nom, modul))
        return RecuperaGrup(parEntorn, parFitxer);
    if (TipusArxiuCopia(nom) != tcsCopiaSeguretat)
        return danyat();  // another program's group: not for this program
    const QString empresaArxiu = nom.mid(8, 4);
    QString desti;
    // Three rules for the destination: communications go to the active company, one of several
    // archives goes to the number in its own name, and a single archive lets the user choose, with
    // its own number proposed.
    if (TipusCopiaSeguretat == tcsComunicacions) {
        desti = Opcio(QStringLiteral("activo_numempresa"));
    } else if (!Opcio(QStringLiteral("OP1")).trimmed().isEmpty()) {
        desti = empresaArxiu;
    } else {
        desti = empresaArxiu;
        if (parEntorn.PreguntaEmpresaDesti && !parEntorn.PreguntaEmpresaDesti(desti)) {
            CancelarProces = true;
            return false;
        }
    }
    desti = Zeros(desti, 4);
    // Four digits exactly: "12" has become "0012" by now, and "12345" is refused because padding
    // does not shorten it.
    if (!NomesDigits(desti) || desti.size() != 4)
        return danyat();
    if (nom.endsWith(QLatin1String(".ZQ8"), Qt::CaseInsensitive)) {
        // A mailed archive replaces a company only when the user agrees, knowing who sent it.
        const QString nomEmpresa = Text(resum, QStringLiteral("NombreEmpresa")).trimmed();
        if (!parEntorn.ConfirmaCorreu || !parEntorn.ConfirmaCorreu(Remitent, desti + u' ' + nomEmpresa)) {
            CancelarProces = true;
            return false;
        }
    }
    return RecuperaEmpresa(parEntorn, parFitxer, desti);
}

// For a mailed archive the log names the user's mail account, since the path on disk is just the
// temporary place of the attachment.
QStringList tZ72Recuperacio_B::LiniesOrigen(const QString& parFitxer) const
{
    const QFileInfo fi(parFitxer);
    if (NomArxiu(parFitxer).endsWith(QLatin1String(".ZQ8"), Qt::CaseInsensitive))
        return {QStringLiteral("Ruta Origen: E-MAIL"),
                QStringLiteral("E-mail Origen: ") + fContext.ValorUSU(QStringLiteral("U_POP3_U")).toString().trimmed()};
    return {QStringLiteral("Ruta Origen: ") + fi.absolutePath() + u'/', QStringLiteral("Archivo Origen: ") + fi.fileName()};
}

void tZ72Recuperacio_B::Registra(tZ72RecuperacioEntorn& parEntorn, int parTipus, const QStringList& parLinies)
{
    if (parEntorn.Registra)
        parEntorn.Registra(parTipus, parLinies, fContext.Identitat().Programa2);
}

// Looks for companies left under the set-aside code and brings each to an end: either the restored
// copy takes the place or the old company returns. Returns the messages for the user; parPendent
// becomes true when one could not be ended. An empty parNumEmpresa takes them all.
QStringList AcabaSubstitucionsInterrompudes(tZ72DadesDeThread& parContext, const QString& parExercici,
                                            const QString& parNumEmpresa, bool* parPendent)
{
    QStringList avisos;
    if (parPendent)
        *parPendent = false;
    const QString modul = parContext.Identitat().Programa2;
    const QString temporal = modul + QStringLiteral("TMP");
    QStringList apartades;
    try {
        // A company under this code is the trace of a swap that did not finish. Without one there
        // is nothing to do, and the call returns no messages.
        apartades = parContext.DonaLlistaEmpreses(kCodiApartat, QString());
    } catch (const std::exception&) {
        return avisos;
    }
    for (const QString& entrada : std::as_const(apartades)) {
        const QStringList parts = entrada.split(SeparadorLlistaDriver);
        const QString exercici = parts.value(0), numero = parts.value(1);
        // Compared as numbers, so "12" and "0012" are the same company.
        if (!parNumEmpresa.isEmpty()
            && (numero.toInt() != parNumEmpresa.trimmed().toInt() || exercici.toInt() != parExercici.trimmed().toInt()))
            continue;
        const auto pendent = [&](const QString& motiu) {
            if (parPendent)
                *parPendent = true;
            avisos << DonaTextIdioma(kTextSubstitucioPendent).arg(numero, exercici, motiu);
        };
        // The set-aside goes once a company is in its place; the user is told which end it was.
        const auto esborraApartat = [&](int text) {
            if (parContext.EsborraBDEmpresa(kCodiApartat, exercici, numero))
                avisos << DonaTextIdioma(text).arg(numero, exercici);
            else
                pendent(parContext.DarrerErrorDriver());
        };
        // An empty database a cut move left in the company's place is no company: it goes.
        const auto treuBuida = [&] {
            // True means that the place is free, either because nothing was there or because what
            // was there could be deleted. It is called just where the company in place has proved
            // unusable.
            if (!EmpresaExisteix(parContext, modul, exercici, numero) || parContext.EsborraBDEmpresa(modul, exercici, numero))
                return true;
            pendent(parContext.DarrerErrorDriver());
            return false;
        };
        // On MySQL a move drops a company's triggers before its tables go: the company left in
        // the place gets them again here, before anyone works in it (a failure is told and the
        // mark stays for its next opening).
        const auto refaProcessos = [&] {
            dal::Connection c;
            QString error;
            try {
                if (parContext.ObraBDEmpresaDeterminada(modul, exercici, numero, c) && c.Connected()) {
                    // Firebird has nothing to make again, so a database that opens is enough
                    // there.
                    if (c.engine() != dal::Engine::MySQL || parContext.RefaProcessosPendents(c))
                        return;
                    error = c.LastError().message;
                }
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            pendent(error.isEmpty() ? parContext.DarrerErrorDriver() : error);
        };
        // A usable company in its place means that the swap either ended or never took it away;
        // the state of the set-aside tells which. In both cases the set-aside is what goes.
        if (EmpresaUtilitzable(parContext, modul, exercici, numero)) {
            if (EmpresaUtilitzable(parContext, kCodiApartat, exercici, numero)) {
                // The swap had ended: the set-aside alone was left, and the temporary name a cut
                // move may have left empty.
                esborraApartat(kTextApartatSobrant);
                // Just an unusable temporary database is removed. One that opens as a whole
                // company is left alone here.
                if (EmpresaExisteix(parContext, temporal, exercici, numero)
                    && !EmpresaUtilitzable(parContext, temporal, exercici, numero))
                    parContext.EsborraBDEmpresa(temporal, exercici, numero);
            } else if (parContext.EsborraBDEmpresa(kCodiApartat, exercici, numero)) {
                // Stopped while the company was being set aside, before its tables had gone (MySQL
                // drops the triggers first): it never left its place, and the restored copy goes.
                parContext.EsborraBDEmpresa(temporal, exercici, numero);
                avisos << DonaTextIdioma(kTextSubstitucioDesfeta).arg(numero, exercici);
            } else {
                pendent(parContext.DarrerErrorDriver());
            }
            refaProcessos();
            continue;
        }
        // The restored copy takes the place when it is whole, else the set-aside goes back.
        if (!treuBuida())
            continue;
        // The steps depend on each other from left to right: the copy must be whole, be marked
        // while it still has the temporary name, be moved, and open in its new place. The old
        // company is deleted after all four.
        if (EmpresaUtilitzable(parContext, temporal, exercici, numero)
            && MarcaProcessosPendents(parContext, temporal, exercici, numero)
            && parContext.RenombraBDEmpresa(temporal, exercici, numero, modul, numero) == 0
            && EmpresaUtilitzable(parContext, modul, exercici, numero)) {
            esborraApartat(kTextSubstitucioAcabada);
            refaProcessos();
            continue;
        }
        // The failed attempt may have left an empty database under the company's name, and the
        // set-aside cannot be moved back onto it.
        if (!treuBuida())
            continue;
        // The old company returns, and the temporary copy is deleted after the move has succeeded,
        // so that one of the two remains at each moment.
        if (EmpresaUtilitzable(parContext, kCodiApartat, exercici, numero)
            && MarcaProcessosPendents(parContext, kCodiApartat, exercici, numero)
            && parContext.RenombraBDEmpresa(kCodiApartat, exercici, numero, modul, numero) == 0) {
            parContext.EsborraBDEmpresa(temporal, exercici, numero);
            avisos << DonaTextIdioma(kTextSubstitucioDesfeta).arg(numero, exercici);
            refaProcessos();
            continue;
        }
        // Neither could take the place. The set-aside stays under its code, and the next call
        // finds it and tries again.
        pendent(parContext.DarrerErrorDriver());
    }
    return avisos;
}

// Swaps the restored company in: the old one is renamed to the set-aside code, the temporary one
// takes its name, and the old one is deleted last. A failure between these steps puts the old
// company back where that is possible. No connection of this program may be open on either
// database.
bool tZ72Recuperacio_B::Mou(tZ72RecuperacioEntorn& parEntorn, const QString& parExercici, const QString& parDesti)
{
    const QString modul = fContext.Identitat().Programa2;
    const QString temporal = modul + QStringLiteral("TMP");
    // The destination goes aside first and is deleted only once the new one is in its place and
    // opens. A swap an earlier run left half done was ended before this restore began.
    const QString apartat = kCodiApartat;
    bool teAnterior = false;
    // MySQL: the tables set aside, but a session is still in the company's name, which the move
    // could not drop; the company is kept aside until that name is free.
    bool retinguda = false;
    for (;;) {
        // Nobody else may be working in the destination: their postings would go into the
        // company set aside and be lost with it.
        if (!retinguda && EmpresaExisteix(fContext, modul, parExercici, parDesti)) {
            // Other connections, or a count that failed, lead to a question. On retry the loop
            // starts again and counts afresh, since users may have left or come in the meantime.
            const int altres = AltresConnexions(fContext, modul, parExercici, parDesti);
            if (altres != 0) {
                const QString text = altres > 0 ? DonaTextIdioma(kTextEmpresaEnUs).arg(parDesti).arg(altres)
                                                : DonaTextIdioma(kTextDestiNoSubstituible).arg(parDesti);
                if (!parEntorn.PreguntaReintentar || !parEntorn.PreguntaReintentar(text))
                    return false;
                continue;
            }
            if (parEntorn.Falla && parEntorn.Falla(QStringLiteral("lliure")))
                return false;
            // A move cut short on MySQL leaves neither copy without its triggers.
            MarcaProcessosPendents(fContext, modul, parExercici, parDesti);
        }
        int r = 0;
        if (!retinguda) {
            // The set-aside name must be free for the rename. What could still be needed under it
            // has been dealt with by AcabaSubstitucionsInterrompudes, which RecuperaEmpresa calls
            // first.
            fContext.EsborraBDEmpresa(apartat, parExercici, parDesti);
            r = fContext.RenombraBDEmpresa(modul, parExercici, parDesti, apartat, parDesti);
            if (r == 3)  // there is no destination yet
                break;
            // The rename reported an error, but the set-aside opens as a company and the old name
            // no longer does: the tables have moved and just the emptied database is held.
            retinguda = r != 0 && EmpresaUtilitzable(fContext, apartat, parExercici, parDesti)
                        && !EmpresaUtilitzable(fContext, modul, parExercici, parDesti);
            // The company did not move, so it is still whole in its place and the whole turn can
            // be repeated.
            if (r != 0 && !retinguda) {
                if (!parEntorn.PreguntaReintentar
                    || !parEntorn.PreguntaReintentar(DonaTextIdioma(kTextDestiNoSubstituible).arg(parDesti)))
                    return false;
                continue;
            }
        }
        // A workstation that opened the company between the check above and the move is on it
        // still: on Firebird attached to the file now set aside (its postings would go there and
        // be lost with it), on MySQL in the company's old name.
        const int altres = AltresConnexions(fContext, retinguda ? modul : apartat, parExercici, parDesti);
        // Going on needs nobody connected and, when the old name was held, that name deleted. From
        // here on teAnterior says that there is a company to bring back if the rest fails.
        if (altres == 0 && (!retinguda || fContext.EsborraBDEmpresa(modul, parExercici, parDesti))) {
            teAnterior = true;
            break;
        }
        // Firebird: the company goes back to its name while the user is asked.
        if (!retinguda && fContext.RenombraBDEmpresa(apartat, parExercici, parDesti, modul, parDesti) != 0) {
            if (parEntorn.MostraError)
                parEntorn.MostraError(kTextMovimentInesperat, DonaTextIdioma(kTextMovimentInesperat).arg(parDesti).arg(-1)
                                                                  + u'\n' + fContext.DarrerErrorDriver());
            return false;
        }
        // Asked after the company is back under its name on Firebird. In the held case it stays
        // aside, and the next turn skips the rename and tries the name again.
        const QString text = altres > 0 ? DonaTextIdioma(kTextEmpresaEnUs).arg(parDesti).arg(altres)
                                        : DonaTextIdioma(kTextDestiNoSubstituible).arg(parDesti);
        if (!parEntorn.PreguntaReintentar || !parEntorn.PreguntaReintentar(text)) {
            if (retinguda) {
                // The restored copy goes: the next start gives the company set aside back to
                // its place once the name is free.
                fContext.EsborraBDEmpresa(temporal, parExercici, parDesti);
                if (parEntorn.MostraError)
                    parEntorn.MostraError(kTextEmpresaRetinguda, DonaTextIdioma(kTextEmpresaRetinguda).arg(parDesti));
            }
            return false;
        }
    }
    // A program stopped here leaves the set-aside and the whole restored copy: the next start
    // or restore puts the copy in place.
    if (parEntorn.Falla && teAnterior && parEntorn.Falla(QStringLiteral("apartada")))
        return false;
    const bool marcat = MarcaProcessosPendents(fContext, temporal, parExercici, parDesti);
    // 4 stands for a failure in which the company's name is free, so the old one can return. A
    // copy that could not be marked is not moved at all.
    int r = (parEntorn.Falla && parEntorn.Falla(QStringLiteral("mou"))) || !marcat
                ? 4
                : fContext.RenombraBDEmpresa(temporal, parExercici, parDesti, modul, parDesti);
    if (r == 0 && !EmpresaUtilitzable(fContext, modul, parExercici, parDesti)) {
        // In its place but not usable: it goes back to the temporary name and the set-aside
        // returns.
        r = fContext.RenombraBDEmpresa(modul, parExercici, parDesti, temporal, parDesti) == 0 ? 4 : -1;
    }
    if (r != 0) {
        // With -1 the unusable copy still occupies the name, so the set-aside cannot return and
        // stays under its own code.
        if (teAnterior && r != -1)
            fContext.RenombraBDEmpresa(apartat, parExercici, parDesti, modul, parDesti);
        if (parEntorn.MostraError) {
            if (r == 4)
                parEntorn.MostraError(kTextMovimentFallat, DonaTextIdioma(kTextMovimentFallat).arg(parDesti));
            else
                parEntorn.MostraError(kTextMovimentInesperat, DonaTextIdioma(kTextMovimentInesperat).arg(parDesti).arg(r)
                                                                  + u'\n' + fContext.DarrerErrorDriver());
        }
        return false;
    }
    // The new company already works, so a set-aside that cannot be deleted gives a message and the
    // restore still counts as done.
    if (teAnterior && !fContext.EsborraBDEmpresa(apartat, parExercici, parDesti) && parEntorn.MostraError)
        parEntorn.MostraError(kTextApartatNoEsborrat,
                              DonaTextIdioma(kTextApartatNoEsborrat).arg(parDesti, fContext.DarrerErrorDriver()));
    return true;
}

// Loads one company archive in three stages: tables into the temporary database, upgrade to the
// current version, swap through Mou. Until the swap a failure costs just the temporary database,
// and the existing company stays as it was.
bool tZ72Recuperacio_B::RecuperaEmpresa(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer,
                                        const QString& parDesti)
{
    const QString nom = NomArxiu(parFitxer);
    const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(parFitxer));
    const QString numOrigen = Text(resum, QStringLiteral("NumeroEmpresa")).trimmed();
    const QString nomOrigen = Text(resum, QStringLiteral("NombreEmpresa")).trimmed();
    // The year restored is the summary's, whatever the file is called.
    QString exercici = Text(resum, QStringLiteral("Ejercicio")).trimmed();
    // An old summary may have no year, and the four characters at position 3 of the file name
    // serve then.
    if (exercici.isEmpty())
        exercici = nom.mid(3, 4);
    exercici = Zeros(exercici, 4);
    const QString desti = Zeros(parDesti, 4);
    const QString programa = DonaNomProgramaCopia(nom.left(2), fContext.Identitat().Programa2B, false);
    if (parEntorn.PosaEmpresa)
        parEntorn.PosaEmpresa(DonaTextIdioma(kTextEmpresaRecuperant).arg(desti, programa, exercici));

    const QString modul = fContext.Identitat().Programa2;
    const QString temporal = modul + QStringLiteral("TMP");
    // These three are taken now because the active company may be closed before the swap, and the
    // log still has to name it.
    const QString empresaActiva = fContext.NumEmpresa();
    const QString nomActiva = fContext.NomEmpresa();
    const QString exerciciActiu = fContext.Exercici();
    // Another company than the open one is replaced only by a user with the right in it: the
    // caller's answer, else the right of restoring in that company (the installation's supervisor
    // has it everywhere; with neither, nobody else).
    const bool oberta = fContext.ConnexioEmpresa().Connected() && fContext.NumEmpresa().trimmed().toInt() == desti.toInt()
                        && fContext.Exercici().trimmed().toInt() == exercici.toInt();
    const auto potSubstituir = [&] {
        return parEntorn.PotSubstituir ? parEntorn.PotSubstituir(exercici, desti)
                                       : TeDretEnAltraEmpresa(fContext, exercici, desti, kOperacioRecuperaCopia);
    };
    // The right is checked before anything is created, so a refusal leaves no temporary database
    // behind. A destination that does not exist yet needs no such right here.
    if (!oberta && EmpresaExisteix(fContext, modul, exercici, desti) && !potSubstituir()) {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextSenseDretDesti, DonaTextIdioma(kTextSenseDretDesti).arg(desti, exercici));
        return false;
    }
    // A swap of this company an earlier run left half done is ended before its temporary copy
    // is replaced; one that cannot be ended stops this restore.
    bool pendent = false;
    for (const QString& avis : AcabaSubstitucionsInterrompudes(fContext, exercici, desti, &pendent))
        if (parEntorn.MostraError)
            parEntorn.MostraError(pendent ? kTextSubstitucioPendent : kTextSubstitucioAcabada, avis);
    if (pendent)
        return false;
    // Left over from a run that failed: without this the creation would meet an existing database.
    fContext.EsborraBDEmpresa(temporal, exercici, desti);
    auto connexio = std::make_unique<dal::Connection>();
    bool creada = false;
    try {
        creada = fContext.fCreaBDEmpresaSenseTaules(temporal, exercici, desti, *connexio);
        // Creating the database does not promise an open connection, and the table loader needs
        // one.
        if (creada && !connexio->Connected())
            creada = connexio->Open();
    } catch (const std::exception&) {
        creada = false;
    }
    if (!creada) {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextTemporalNoCreada, DonaTextIdioma(kTextTemporalNoCreada).arg(desti));
        return false;
    }
    // The connection goes first, since a database with a connection on it may refuse to be
    // deleted. It returns false so that callers can leave with it in one step.
    const auto descarta = [&] {
        connexio.reset();
        fContext.EsborraBDEmpresa(temporal, exercici, desti);
        return false;
    };

    tZ72ArxiuCopiaLectura arxiu;
    if (!arxiu.Obre(parFitxer, fClauArxiu)) {
        descarta();
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextArxiuDanyat, DonaTextIdioma(kTextArxiuDanyat).arg(nom));
        return false;
    }
    // One map for the whole archive: a parent table fills it and its children, loaded by later
    // turns of the loop, read it.
    tZ72MapaSII mapa;
    QString taulaFallada, errorTaula;
    for (const QString& entrada : arxiu.Entrades()) {
        if (!entrada.endsWith(QLatin1String(".DEF"), Qt::CaseInsensitive))
            continue;
        // "KDINI.DEF" gives table KDINI. Its rows are in "KDINI.DAT", which the loader finds from
        // the same name.
        const QString taula = entrada.chopped(4).toUpper();
        if (parEntorn.PosaTaula)
            parEntorn.PosaTaula(DonaTextIdioma(kTextTaulaRecuperant).arg(taula));
        tZ72CopiaSeguretatRecuperaTaula t;
        t.Connexio = connexio.get();
        t.NomTaula = taula;
        t.Arxiu = &arxiu;
        t.PtrLListaCorrespondenciesSII = &mapa;
        // The loader reports bytes from the start of its own table. Adding the bytes of the tables
        // before it gives the position in the whole run.
        const qint64 base = BytesTractats;
        t.Progres = [&](qint64 bytes) {
            BytesTractats = base + bytes;
            if (parEntorn.Progres && parEntorn.Progres(BytesTractats, TotalBytes))
                CancelarProces = true;
            return CancelarProces;
        };
        bool ok = !(parEntorn.Falla && parEntorn.Falla(QStringLiteral("taula:") + taula)) && t.Recupera(fContext);
        // Ends what the creation of the table may have left open before the next table starts.
        // Whether it went well is not decided here: on failure the whole database is dropped.
        connexio->Commit();
        if (!ok || CancelarProces) {
            taulaFallada = taula;
            errorTaula = t.Error;
            break;
        }
    }
    arxiu.Tanca();
    if (parEntorn.PosaTaula)
        parEntorn.PosaTaula(DonaTextIdioma(kTextTaulesAcabades));
    // Cancelling is tested before the table error, because a cancelled table also counts as failed
    // and would show the user an error for his own decision.
    if (CancelarProces)
        return descarta();
    if (!taulaFallada.isEmpty()) {
        descarta();
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextTaulaFallada,
                                  DonaTextIdioma(kTextTaulaFallada).arg(taulaFallada, desti) + u'\n' + errorTaula);
        return false;
    }
    // Upgraded while it is still the temporary database, on every engine: the destination is
    // touched only by a whole, current company.
    tZ72VerDades_ResultatTransformacio resultat = tZ72Transf_ErrorTransformacio;
    if (!(parEntorn.Falla && parEntorn.Falla(QStringLiteral("transforma"))))
        resultat = fContext.TransformaDadesAVersioActualSiCal(*connexio, fContext.IPServidor, exercici, desti, true);
    // Two results let the restore go on: nothing to upgrade, and upgraded. The starting value is
    // an error, so skipping the upgrade also ends here.
    if (resultat != tZ72Transf_OkNoCalTransformar && resultat != tZ72Transf_OkTransformades) {
        descarta();
        if (ExisteixGLOB())
            fContext.MostraMissatgesErrorTransformacio(resultat);
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextTaulaFallada, DonaTextIdioma(kTextTaulaFallada).arg(modul + QStringLiteral("INI"), desti));
        return false;
    }
    if (!connexio->Commit()) {
        // The text is copied first, because descarta destroys the connection it comes from.
        const QString error = connexio->LastError().message;
        descarta();
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextTaulaFallada, DonaTextIdioma(kTextTaulaFallada).arg(modul + QStringLiteral("INI"), desti)
                                                         + u'\n' + error);
        return false;
    }
    // The temporary database is about to be renamed, and this connection would hold it.
    connexio.reset();

    // Cancelling is switched off for the swap, whose steps must not be left halfway, and on again
    // whatever its result.
    if (parEntorn.PermetEsc)
        parEntorn.PermetEsc(false);
    // When the destination is the open company, this program's own connection would be counted as
    // another user and Mou would ask about it without end. The numbers are compared as integers,
    // so "12" matches "0012".
    if (fContext.ConnexioEmpresa().Connected() && fContext.NumEmpresa().trimmed().toInt() == desti.toInt()
        && fContext.Exercici().trimmed().toInt() == exercici.toInt())
        fContext.TancaBDEmpresa();
    const bool mogut = Mou(parEntorn, exercici, desti);
    if (parEntorn.PermetEsc)
        parEntorn.PermetEsc(true);
    if (!mogut) {
        // After a failed swap the copy may still be under the temporary name, for instance when
        // the user declined to retry.
        fContext.EsborraBDEmpresa(temporal, exercici, desti);
        return false;
    }
    EmpresaDesti = desti;
    ExerciciDesti = exercici;
    // All five values are put in by one arg call, so a company name that itself holds "%1" is not
    // filled in again.
    Resum << QStringLiteral("la empresa %1 %2 (ejercicio %3) en la empresa %4, ejercicio %5")
                 .arg(Zeros(numOrigen, 4), nomOrigen, exercici, desti, exercici)
                 .simplified();
    QStringList linies{QStringLiteral("Empresa Activa: ") + empresaActiva + u' ' + nomActiva.trimmed(),
                       QStringLiteral("Ejercicio Activo: ") + exerciciActiu,
                       QStringLiteral("Empresa Origen: ") + Zeros(numOrigen, 4) + u' ' + nomOrigen,
                       QStringLiteral("Ejercicio Origen: ") + exercici,
                       QStringLiteral("Fecha/Hora Origen: ") + DataResum(resum)};
    linies << LiniesOrigen(parFitxer);
    linies << QStringLiteral("Empresa Destino: ") + desti + u' ' + nomOrigen
           << QStringLiteral("Ejercicio Destino: ") + exercici;
    Registra(parEntorn, kRegistreRecuperacio, linies);
    return true;
}

// Replaces the contents of shared tables: texts, pictures, report formats or user tables. They
// cannot be prepared aside and swapped like a company, so all rows are deleted and loaded within
// one transaction on the live database.
bool tZ72Recuperacio_B::RecuperaGrup(tZ72RecuperacioEntorn& parEntorn, const QString& parFitxer)
{
    const QString nom = NomArxiu(parFitxer).toUpper();
    const QString modul = fContext.Identitat().Programa2;
    const tZ72TipusCopiaSeguretat tipus = TipusArxiuCopia(nom);
    if (parEntorn.PosaEmpresa)
        parEntorn.PosaEmpresa(DonaTextIdioma(kTextGrupRecuperant));
    std::unique_ptr<dal::Connection> propia;
    dal::Connection* connexio = nullptr;
    try {
        // User tables live in the common database of the module named in the archive, which gets a
        // connection of its own. Reports and texts use the connections the program keeps, which
        // stay open afterwards.
        if (tipus == tcsCopiaSeguretat_Terminals) {
            propia = std::make_unique<dal::Connection>();
            if (fContext.ObraBDComuDeterminada(nom.left(2), *propia) && propia->Connected())
                connexio = propia.get();
        } else if (tipus == tcsCopiaSeguretat_Informes) {
            if (!fContext.ConnexioComuLlistats())
                fContext.ObraBDComu();
            connexio = fContext.ConnexioComuLlistats();
        } else if (fContext.ObraBDTextesiAnnexes() && fContext.ConnexioTextesiAnnexes().Connected()) {
            connexio = &fContext.ConnexioTextesiAnnexes();
        }
    } catch (const std::exception&) {
        connexio = nullptr;
    }
    const auto falla = [&](const QString& detall) {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextGrupFallat, DonaTextIdioma(kTextGrupFallat).arg(nom) + u'\n' + detall);
        return false;
    };
    // An exception above also ends here, with no detail to show.
    if (!connexio || !connexio->Connected())
        return falla(QString());
    tZ72ArxiuCopiaLectura arxiu;
    if (!arxiu.Obre(parFitxer, fClauArxiu))
        return falla(arxiu.Error());
    const bool mysql = connexio->engine() == dal::Engine::MySQL;
    // The whole group or nothing: one transaction, rolled back when a table fails.
    if (!connexio->StartTransaction())
        return falla(connexio->DefaultTransaction().LastError().message);
    QString error;
    // The group's tables: a table another one refers to is loaded first and emptied last, so
    // that neither a reference nor a cascade deletion meets a table half done.
    QStringList taules;
    for (const QString& entrada : arxiu.Entrades())
        if (entrada.endsWith(QLatin1String(".DEF"), Qt::CaseInsensitive))
            taules << entrada.chopped(4).toUpper();
    // True when taula has a foreign key to altra according to the dictionary. A table the
    // dictionary does not know refers to nothing here and is refused just below.
    const auto referencia = [&](const QString& taula, const QString& altra) {
        const int i = fContext.QuinaTaulaEs(taula);
        if (i < 0)
            return false;
        for (const tZ72ForeignKey& fk : DescomponForeignKeys(fContext.Taules[size_t(i)].ForeignKeys))
            if (fk.DonaTaulaReferenciada().compare(altra, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    std::stable_sort(taules.begin(), taules.end(),
                     [&](const QString& a, const QString& b) { return referencia(b, a) && !referencia(a, b); });
    // Checked for all tables before the first deletion. The dictionary index is used further on
    // without another test, so an unknown table must stop the work here.
    for (const QString& taula : std::as_const(taules))
        if (fContext.QuinaTaulaEs(taula) < 0 || !NomValid(taula))
            error = QStringLiteral("Tabla desconocida: ") + taula;
    // The list runs backwards, so tables that refer to others are emptied before those they refer
    // to. The first error ends this loop and also keeps the loading loop from starting.
    for (auto it = taules.crbegin(); error.isEmpty() && it != taules.crend(); ++it) {
        const QString nomSQL = mysql ? dal::QuoteMySqlIdentifier(*it) : *it;
        bool esborrat = false;
        // The picture table is shared by several modules, and X_TABLA begins with the module code:
        // for KD the pattern is "KD%", and the other modules' rows stay.
        if (tipus == tcsCopiaSeguretat_Imatges)
            esborrat = connexio->ExecSQL(QStringLiteral("DELETE FROM ") + nomSQL + QStringLiteral(" WHERE X_TABLA LIKE :M"),
                                         {{QStringLiteral("M"), modul + u'%'}});
        else
            esborrat = connexio->ExecSQL(QStringLiteral("DELETE FROM ") + nomSQL);
        if (!esborrat)
            error = connexio->DefaultTransaction().LastError().message;
    }
    for (const QString& taula : std::as_const(taules)) {
        if (!error.isEmpty())
            break;
        if (parEntorn.PosaTaula)
            parEntorn.PosaTaula(DonaTextIdioma(kTextTaulaRecuperant).arg(taula));
        const int index = fContext.QuinaTaulaEs(taula);
        QByteArray def;
        QList<tZ72ColumnaCopia> columnes;
        if (!arxiu.Llegeix(taula + QStringLiteral(".DEF"), def)) {
            error = arxiu.Error();
            break;
        }
        try {
            columnes = LlegeixEstructura(taula, def);
        } catch (const Exception& e) {
            error = e.message();
            break;
        }
        tZ72CopiaSeguretatRecuperaTaula t;
        t.Connexio = connexio;
        t.NomTaula = taula;
        t.Arxiu = &arxiu;
        const tZ72DefinicioCamps& camps = fContext.Taules[size_t(index)].DefCamps;
        // The dictionary decides which keys the server gives; the archive's columns follow it.
        for (tZ72ColumnaCopia& c : columnes) {
            const int i = camps.IndexOf(c.Nom);
            // A column the dictionary lacks is left as the archive describes it, and the loader
            // drops it if the table does not have it either.
            if (i >= 0 && camps.Items(i)) {
                // A key the dictionary has the server generate is not sent. In the opposite case
                // the archive's mark is lowered to a plain key, because RecuperaDades would
                // otherwise leave the column out and lose its values.
                if (camps.Items(i)->Constraints == tcPrimaryKeyGenerator)
                    t.ColumnesGenerades << c.Nom;
                else if (c.Restriccio == tcPrimaryKeyGenerator)
                    c.Restriccio = tcPrimarykey;
            }
        }
        const qint64 base = BytesTractats;
        t.Progres = [&](qint64 bytes) {
            BytesTractats = base + bytes;
            if (parEntorn.Progres && parEntorn.Progres(BytesTractats, TotalBytes))
                CancelarProces = true;
            return CancelarProces;
        };
        // The transaction opened above is still active, so RecuperaDades neither commits nor rolls
        // back on its own.
        if ((parEntorn.Falla && parEntorn.Falla(QStringLiteral("grup:") + taula)) || !t.RecuperaDades(columnes)
            || CancelarProces) {
            // A cancelled load leaves no text, and the table's name fills in for it: an empty
            // error would let the work go on to the commit.
            error = t.Error.isEmpty() ? taula : t.Error;
            break;
        }
    }
    arxiu.Tanca();
    // The rollback brings back the rows deleted at the start. A cancel ends without a message,
    // while a failure shows its reason.
    if (!error.isEmpty() || CancelarProces) {
        connexio->Rollback();
        if (CancelarProces)
            return false;
        return falla(error);
    }
    if (!connexio->Commit())
        return falla(connexio->DefaultTransaction().LastError().message);
    const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(parFitxer));
    QStringList linies{QStringLiteral("Fecha/Hora Origen: ") + DataResum(resum)};
    linies << LiniesOrigen(parFitxer);
    // The log number follows the type, held within 0 to 4 so that the index stays inside the
    // table: type 0 gives 11 and type 4 gives 23.
    static const int tipusRegistre[] = {11, 14, 17, 20, 23};
    Registra(parEntorn, tipusRegistre[qBound(0, int(tipus), 4)], linies);
    return true;
}
