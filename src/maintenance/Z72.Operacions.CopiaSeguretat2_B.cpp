/*
 * Writes backup archives, one zip for each entry of a work list built from the options, for
 * company databases and for the shared groups (texts, pictures, report designs, users). Executa
 * runs the steps in order: build the list and the delete mask, count rows for the progress total,
 * write the archives, and last, if asked, remove earlier copies. Rows pass from a database
 * snapshot through local staging files into a zip in a private folder, which is read back before
 * it takes its final name. The steps share member state: CancelarProces stops the run, and
 * ArxiusCreats keeps new files out of the deletion.
 */
#include "Z72.Operacions.CopiaSeguretat2_B.h"

#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <unistd.h>

namespace {

// Separates the fields of a work entry: year or group, company, an empty field, program. Lists
// from DonaCopiaLlistaEmpreses are split on it too, with year and company first.
const QChar kSep = QChar(1);
// The group names travel where a company entry has its year, so each function that takes
// parExerciciOGrup must compare it with these before treating it as a year.
const QString kGrupTextos = QStringLiteral("INCLUIR_TXT");
const QString kGrupImatges = QStringLiteral("INCLUIR_IMG");
const QString kGrupDocuments = QStringLiteral("INCLUIR_DOCIFR");
const QString kGrupUsuaris = QStringLiteral("INCLUIR_USU");

// Record kinds handed to Registra: one for an archive made, the other for an earlier archive
// deleted.
constexpr int kRegistreCopia = 4;
constexpr int kRegistreEsborrat = 13;

// Pads and never cuts: "7" to four places gives "0007", an empty text "0000", and "12345" stays
// whole.
QString Zeros(const QString& s, int n) { return s.trimmed().rightJustified(n, u'0'); }

// Empty for a code outside the table, which includes the empty program of the texts entry.
QString NomProducte(const QString& parCodi)
{
    for (const auto& [codi, nom] : DonaTaulaProgrames())
        if (codi == parCodi)
            return nom;
    return QString();
}

}  // namespace

QList<QPair<QString, QString>> DonaTaulaProgrames()
{
    return {{QStringLiteral("JX"), QStringLiteral("DRAVIK")}, {QStringLiteral("KD"), QStringLiteral("PADURE")},
            {QStringLiteral("YF"), QStringLiteral("MARPUL")}, {QStringLiteral("DQ"), QStringLiteral("WIMBLUX")},
            {QStringLiteral("WB"), QStringLiteral("ZELPORD")}, {QStringLiteral("QZ"), QStringLiteral("HOSKET")}};
}

tZ72CopiaSeguretat_B::tZ72CopiaSeguretat_B(tZ72DadesDeThread& parContext, const tZ72Opcions& parOpcions,
                                           bool parDesatesa)
    : fContext(parContext), fOpcions(parOpcions), fDesatesa(parDesatesa)
{
    // Only a starting value: CreaCopiaBD sets the kind again for each archive it makes.
    TipusCopiaSeguretat = EsS(QStringLiteral("{escomunicacions}")) ? tcsComunicacions : tcsCopiaSeguretat;
}

// A missing option and a null one both come out as empty text; where the difference matters,
// ConstrueixLlista asks ExisteixOpcio instead.
QString tZ72CopiaSeguretat_B::Opcio(const QString& parNom) const
{
    const QVariant v = fOpcions.fBuscaValorOpcio(parNom);
    return v.isValid() && !EsVariantNull(v) ? v.toString() : QString();
}

// Ends in a slash so that a file name can be appended directly. An empty option stays empty, since
// adding the slash would turn it into the root folder.
QString tZ72CopiaSeguretat_B::Carpeta() const
{
    QString carpeta = Opcio(QStringLiteral("subdirdestino")).trimmed();
    if (!carpeta.isEmpty() && !carpeta.endsWith(u'/'))
        carpeta += u'/';
    return carpeta;
}

// Program JX, year 2024, company 7, on 31 January 2024 at 09:30:00 gives
// "JX_2024_0007_20240131_093000". EsborraCopiesAnteriors cuts names at fixed positions and matches
// them with masks of this layout, so a change here must be made there and in ConstrueixLlista too.
// The texts name carries no program, as its entry has none.
QString tZ72CopiaSeguretat_B::NomBaseArxiu(const QString& parPrograma2, const QString& parExerciciOGrup,
                                           const QString& parEmpresa, const QDateTime& parMoment)
{
    QString base;
    if (parExerciciOGrup == kGrupTextos)
        base = QStringLiteral("Z72_TEXT_COR");
    else if (parExerciciOGrup == kGrupImatges)
        base = parPrograma2 + QStringLiteral("_IMAG_ANEX");
    else if (parExerciciOGrup == kGrupDocuments)
        base = parPrograma2 + QStringLiteral("_FMTDOCIFR");
    else if (parExerciciOGrup == kGrupUsuaris)
        base = parPrograma2 + QStringLiteral("_USU_ACCES");
    else
        base = parPrograma2 + u'_' + Zeros(parExerciciOGrup, 4) + u'_' + Zeros(parEmpresa, 4);
    return base + u'_' + parMoment.toString(QStringLiteral("yyyyMMdd")) + u'_'
           + parMoment.toString(QStringLiteral("HHmmss"));
}

// The expression Qt builds from the wildcard is anchored, so the whole name must match and not
// just a part of it; letter case is ignored, so ".zip" matches ".ZIP".
bool tZ72CopiaSeguretat_B::CoincideixMascara(const QString& parNom, const QString& parMascara)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(parMascara),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(parNom).hasMatch();
}

// Fills LlistaTreball and MascaraEsborrar. An unattended run copies one company named by its
// options; otherwise the type and the check boxes decide. csCopiaFeta here means only that the
// list was built, and it may be empty; any other code ends Executa before anything is written.
int tZ72CopiaSeguretat_B::ConstrueixLlista()
{
    LlistaTreball.clear();
    MascaraEsborrar.clear();
    const QString producte = fContext.Identitat().Programa;
    const QString modul = fContext.Identitat().Programa2;
    const QString codiProducte = fContext.Identitat().Programa2B;
    // The third field is left empty, so the program is the fourth: Executa reads positions 0, 1
    // and 3.
    const auto entrada = [](const QString& exercici, const QString& empresa, const QString& programa) {
        return exercici + kSep + empresa + kSep + QString() + kSep + programa;
    };
    // A program whose company list raises an exception counts as having no companies, so a copy
    // over several programs goes on with the others.
    const auto empreses = [this](const QString& programa, const QString& exercici) {
        QStringList llista;
        try {
            llista = fContext.DonaCopiaLlistaEmpreses(programa, exercici);
        } catch (const Exception&) {
        }
        return llista;
    };

    if (fDesatesa) {
        // Tests presence, not content: an option that is there but empty passes, and its number is
        // then read as 0.
        for (const char* nom : {"programa2_copia", "ejercicio_copia", "empresa_copia"})
            if (!fOpcions.ExisteixOpcio(QString::fromLatin1(nom)))
                return csFaltaOpcio;
        const QString programa = Opcio(QStringLiteral("programa2_copia")).trimmed();
        QString exercici = Opcio(QStringLiteral("ejercicio_copia")).trimmed();
        // "*" takes the year from the clock, so a scheduled command need not be edited each
        // January.
        if (exercici == QLatin1String("*"))
            exercici = QString::number(QDate::currentDate().year());
        const int any = exercici.toInt();
        const int empresa = Opcio(QStringLiteral("empresa_copia")).trimmed().toInt();
        QString trobada;
        // Year and company are compared as numbers, so "7" finds "0007". The entry found is kept
        // because its own spelling of both, not that of the options, goes into the work list.
        for (const QString& e : empreses(programa, QString())) {
            const QStringList camps = e.split(kSep);
            if (camps.size() >= 2 && camps.at(0).toInt() == any && camps.at(1).toInt() == empresa) {
                trobada = e;
                break;
            }
        }
        if (trobada.isEmpty())
            return csEmpresaNoExisteix;
        const QStringList camps = trobada.split(kSep);
        // A user working in that company and year: nothing is copied.
        dal::Query q(fContext.ConnexioComu(), QStringLiteral("SELECT * FROM USUARIOS"));
        if (q.Open()) {
            const int actiu = q.FieldIndex(QStringLiteral("U_A_ACTIVO"));
            const int uExercici = q.FieldIndex(QStringLiteral("U_U_EJERCICIO"));
            const int uEmpresa = q.FieldIndex(QStringLiteral("U_U_EMPRESA"));
            if (actiu >= 0 && uExercici >= 0 && uEmpresa >= 0)
                for (; !q.Eof(); q.Next())
                    if (!q.Value(actiu).toString().trimmed().isEmpty() && q.Value(uExercici).toInt() == any
                        && q.Value(uEmpresa).toInt() == empresa)
                        return csEmpresaEnUs;
        }
        q.Close();
        fContext.ConnexioComu().Commit();
        LlistaTreball << entrada(camps.at(0), camps.at(1), programa);
        // For example "JX_2024_0007_*.ZIP": the archives of this company and year, whatever their
        // date and time.
        MascaraEsborrar = programa + u'_' + Zeros(camps.at(0), 4) + u'_' + Zeros(camps.at(1), 4) + QStringLiteral("_*.ZIP");
        return csCopiaFeta;
    }

    // A missing type reads as 0. Type 0 is the current company, 1 every company of this module in
    // the year, 2 the current company number in every program, 3 every company of every program in
    // the year.
    const int tipus = Opcio(QStringLiteral("tipocopia")).trimmed().toInt();
    const QString exercici = fContext.Exercici();
    const QString empresa = fContext.NumEmpresa();
    // Only the data box sets a mask. Without it MascaraEsborrar stays empty and no earlier copy is
    // deleted, so archives of the groups are never removed by a later run.
    if (EsS(QStringLiteral("check_datos"))) {
        const QString any4 = Zeros(exercici, 4);
        switch (tipus) {
        case 0:
            LlistaTreball << entrada(exercici, empresa, modul);
            MascaraEsborrar = modul + u'_' + any4 + u'_' + Zeros(empresa, 4) + QStringLiteral("_*.ZIP");
            break;
        case 1:
            for (const QString& e : empreses(modul, exercici)) {
                const QStringList c = e.split(kSep);
                // Entries of another year are passed over even though the list was asked for by
                // year, so the work list agrees with the mask, which names one year. The size test
                // comes first because at(1) needs two fields.
                if (c.size() >= 2 && c.at(0).toInt() == exercici.toInt())
                    LlistaTreball << entrada(c.at(0), c.at(1), modul);
            }
            MascaraEsborrar = modul + u'_' + any4 + QStringLiteral("_????_*.ZIP");
            break;
        case 2:
        case 3:
            for (const auto& programa : DonaTaulaProgrames())
                for (const QString& e : empreses(programa.first, exercici)) {
                    const QStringList c = e.split(kSep);
                    if (c.size() >= 2 && c.at(0).toInt() == exercici.toInt()
                        && (tipus == 3 || c.at(1).toInt() == empresa.toInt()))
                        LlistaTreball << entrada(c.at(0), c.at(1), programa.first);
                }
            MascaraEsborrar = QStringLiteral("??_") + any4 + u'_'
                              + (tipus == 2 ? Zeros(empresa, 4) : QStringLiteral("????")) + QStringLiteral("_*.ZIP");
            break;
        default:
            // An unknown type ends the run as cancelled, but only when company data was asked for;
            // the boxes below treat it like types 2 and 3.
            return csCancelada;
        }
    }
    // Types 0 and 1 stay within the current program; the others spread the report designs and the
    // users over all programs.
    const bool nomesAquest = tipus == 0 || tipus == 1;
    const bool producteKD = producte == QLatin1String("QUORVA") || producte == QLatin1String("BLINTEX");
    if (EsS(QStringLiteral("check_textoscorrespondencia")))
        LlistaTreball << entrada(kGrupTextos, QString(), QString());
    // One archive for any type. The module goes with it because CondicioImatges picks the rows of
    // ANEXOS by that code and the archive name starts with it.
    if (EsS(QStringLiteral("check_imagenes")))
        LlistaTreball << entrada(kGrupImatges, QString(), modul);
    if (EsS(QStringLiteral("check_documentos")))
        for (const auto& programa : DonaTaulaProgrames())
            if (!nomesAquest || programa.first == codiProducte || (programa.first == QLatin1String("KD") && producteKD))
                LlistaTreball << entrada(kGrupDocuments, QString(), programa.first);
    // Users and access rights are kept per program, so each code listed here becomes an archive of
    // its own.
    if (EsS(QStringLiteral("check_terminales"))) {
        if (nomesAquest) {
            // Under either of the two products tested above, module KD is replaced by the
            // product's own code; any other module goes in as it is.
            LlistaTreball << entrada(kGrupUsuaris, QString(),
                                     modul == QLatin1String("KD") && producteKD ? codiProducte : modul);
        } else {
            for (const auto& programa : DonaTaulaProgrames()) {
                // For those same products KD stands for three entries. PW and VQ are not in
                // DonaTaulaProgrames, so the loop would not reach them by itself.
                if (programa.first != QLatin1String("KD"))
                    LlistaTreball << entrada(kGrupUsuaris, QString(), programa.first);
                else if (producteKD)
                    for (const char* codi : {"KD", "PW", "VQ"})
                        LlistaTreball << entrada(kGrupUsuaris, QString(), QString::fromLatin1(codi));
                else
                    LlistaTreball << entrada(kGrupUsuaris, QString(), programa.first);
            }
        }
    }
    return csCopiaFeta;
}

namespace {

// The connection an archive reads: its own, or the shared texts-and-attachments one.
struct ConnexioArxiu {
    // Set only when the connection was opened for this archive; it is then released with the
    // struct.
    std::unique_ptr<dal::Connection> Propia;
    // The one to use, and null when nothing could be opened. It points either into Propia or at
    // the connection the context keeps, so it must not be deleted, nor used after the struct is
    // gone when it is the former.
    dal::Connection* Connexio = nullptr;
};

// Does not throw when a database of a program or company fails to open: the caller learns of it
// from a null Connexio.
ConnexioArxiu ObreConnexio(tZ72DadesDeThread& parContext, const QString& parPrograma2, const QString& parExerciciOGrup,
                           const QString& parEmpresa)
{
    ConnexioArxiu c;
    // Texts and pictures live in one shared database that the context opens, whatever the program
    // or company.
    if (parExerciciOGrup == kGrupTextos || parExerciciOGrup == kGrupImatges) {
        if (parContext.ObraBDTextesiAnnexes() && parContext.ConnexioTextesiAnnexes().Connected())
            c.Connexio = &parContext.ConnexioTextesiAnnexes();
        return c;
    }
    c.Propia = std::make_unique<dal::Connection>();
    bool ok = false;
    try {
        if (parExerciciOGrup == kGrupDocuments || parExerciciOGrup == kGrupUsuaris)
            ok = parContext.ObraBDComuDeterminada(parPrograma2, *c.Propia);
        else
            ok = parContext.ObraBDEmpresaDeterminada(parPrograma2, parExerciciOGrup, parEmpresa, *c.Propia);
    } catch (const Exception&) {
        ok = false;
    }
    // After a failed opening Propia still holds an object, so callers must test Connexio and not
    // Propia.
    if (ok && c.Propia->Connected())
        c.Connexio = c.Propia.get();
    return c;
}

// An empty list means a company database, for which the callers ask DonaTaulesCopia for the
// tables.
QStringList TaulesGrup(const QString& parExerciciOGrup)
{
    if (parExerciciOGrup == kGrupTextos)
        return {QStringLiteral("TEXTOS")};
    if (parExerciciOGrup == kGrupImatges)
        return {QStringLiteral("ANEXOS")};
    if (parExerciciOGrup == kGrupDocuments)
        return {QStringLiteral("DOCUMENTOS")};
    if (parExerciciOGrup == kGrupUsuaris)
        return {QStringLiteral("ACCESOS"), QStringLiteral("USUARIOS")};
    return {};
}

qint64 Compta(dal::Connection& c, const QString& parTaula, const QString& parWhere)
{
    const bool mysql = c.engine() == dal::Engine::MySQL;
    // MySQL quotes names with backticks and the other engines with double quotes. The condition
    // goes into the statement as it is given.
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM ") + (mysql ? u'`' + parTaula + u'`' : u'"' + parTaula + u'"')
                        + (parWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parWhere));
    // Stays 0 when the query does not open, so a table that cannot be counted only makes the
    // progress total smaller.
    qint64 n = 0;
    if (q.Open() && !q.Eof())
        n = q.Value(0).toLongLong();
    q.Close();
    c.Commit();
    return n;
}

// For JX it gives X_TABLA LIKE 'JX%'. The count and the export must both use it, or the progress
// total would not match the rows written.
QString CondicioImatges(const QString& parPrograma2)
{
    // The program code is one of the fixed codes (letters only), never outside text.
    QString codi = parPrograma2;
    // Leaves letters and digits only, so that neither a quote nor a LIKE wildcard can get into the
    // condition.
    codi.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return QStringLiteral("X_TABLA LIKE '") + codi + QStringLiteral("%'");
}

// The private folders ("Q8_" and six characters) that runs killed while writing an archive left
// in a destination. Another workstation's run may be writing into the same folder now: a folder
// is taken for abandoned only when nothing in it has changed for an hour.
void NetejaArxiusAbandonats(const QString& parCarpeta)
{
    // Must match the template given to QTemporaryDir in CreaCopiaBD, which replaces the six X; the
    // anchors keep longer names that merely contain it from being taken.
    static const QRegularExpression nom(QStringLiteral("\\AQ8_[A-Za-z0-9]{6}\\z"));
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-3600);
    const QDir desti(parCarpeta);
    for (const QFileInfo& d : desti.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Removal is recursive, so links and folders owned by another user are left alone whatever
        // their name.
        if (!nom.match(d.fileName()).hasMatch() || d.isSymLink() || d.ownerId() != ::geteuid())
            continue;
        // A folder's own time changes when entries come or go, not while a file inside it grows,
        // so the contents are looked at too: a folder two hours old with an archive written to ten
        // minutes ago is kept.
        bool recent = d.lastModified() > limit;
        for (const QFileInfo& f : QDir(d.filePath()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            recent = recent || f.lastModified() > limit;
        if (!recent)
            QDir(d.filePath()).removeRecursively();
    }
}

}  // namespace

// Feeds only the progress total. A database that does not open counts 0, and an exception keeps
// what was added up to then. The rows are counted before the snapshot is taken, so the number
// copied may differ a little.
qint64 tZ72CopiaSeguretat_B::CalculaRegistres(const QString& parPrograma2, const QString& parExerciciOGrup,
                                              const QString& parEmpresa)
{
    ConnexioArxiu c = ObreConnexio(fContext, parPrograma2, parExerciciOGrup, parEmpresa);
    if (!c.Connexio)
        return 0;
    qint64 total = 0;
    try {
        QStringList taules = TaulesGrup(parExerciciOGrup);
        if (taules.isEmpty())
            taules = DonaTaulesCopia(*c.Connexio);
        for (const QString& taula : taules)
            total += Compta(*c.Connexio, taula,
                            parExerciciOGrup == kGrupImatges ? CondicioImatges(parPrograma2) : QString());
    } catch (const Exception&) {
    }
    return total;
}

// Makes one archive. Executa ignores the result and looks at two flags: parReintentar when the
// archive could not be started, CancelarProces when it was cancelled or failed later. True also
// covers an entry that was skipped because its database did not open.
bool tZ72CopiaSeguretat_B::CreaCopiaBD(tZ72CopiaSeguretatEntorn& parEntorn, const QString& parPrograma2,
                                       const QString& parExerciciOGrup, const QString& parEmpresa,
                                       bool& parReintentar)
{
    parReintentar = false;
    const QString nomPrograma = NomProducte(parPrograma2);
    QString lEmpresa;
    tZ72TipusCopiaSeguretat tipus = tcsCopiaSeguretat;
    if (parExerciciOGrup == kGrupImatges) {
        lEmpresa = DonaTextIdioma(3326);
        tipus = tcsCopiaSeguretat_Imatges;
    } else if (parExerciciOGrup == kGrupTextos) {
        lEmpresa = DonaTextIdioma(3327);
        tipus = tcsCopiaSeguretat_Textos;
    } else if (parExerciciOGrup == kGrupDocuments) {
        lEmpresa = DonaTextIdioma(3328);
        tipus = tcsCopiaSeguretat_Informes;
    } else if (parExerciciOGrup == kGrupUsuaris) {
        lEmpresa = DonaTextIdioma(3329);
        tipus = tcsCopiaSeguretat_Terminals;
    } else {
        lEmpresa = DonaTextIdioma(kTextEmpresa).arg(parEmpresa, nomPrograma, parExerciciOGrup);
    }
    TipusCopiaSeguretat = tipus;
    if (parEntorn.PosaArxiu)
        parEntorn.PosaArxiu(lEmpresa);

    const QDateTime moment = QDateTime::currentDateTime();
    // An archive to be mailed is written under the install root and not in the destination folder,
    // which may not even be given.
    const bool perCorreu = EsS(QStringLiteral("correoelectronico"));
    QString carpeta = perCorreu ? InstallRoot() : Carpeta();
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    // The caller may name another folder to write in; an empty answer keeps the destination.
    if (!perCorreu && parEntorn.CarpetaGravacio) {
        const QString staging = parEntorn.CarpetaGravacio(carpeta);
        if (!staging.isEmpty())
            carpeta = staging.endsWith(u'/') ? staging : staging + u'/';
    }

    ConnexioArxiu c = ObreConnexio(fContext, parPrograma2, parExerciciOGrup, parEmpresa);
    // Only a company database that does not open is reported; a group is passed over without a
    // message.
    if (!c.Connexio) {
        if (tipus == tcsCopiaSeguretat && parEntorn.MostraError)
            parEntorn.MostraError(kTextEmpresaNoOberta,
                                  DonaTextIdioma(kTextEmpresaNoOberta).arg(parEmpresa, parExerciciOGrup, nomPrograma));
        return true;  // skipped, the run goes on
    }

    // The mail extension also keeps such archives out of reach of the delete masks, which all end
    // in ".ZIP".
    const QString nomArxiu = NomBaseArxiu(parPrograma2, parExerciciOGrup, parEmpresa, moment)
                             + (perCorreu ? QStringLiteral(".ZQ8") : QStringLiteral(".ZIP"));
    const QString fitxer = carpeta + nomArxiu;

    // The archive is written in a private folder beside the destination and moved into place
    // only once it reads back whole: a failed run leaves nothing half written. The tables go
    // through a local staging folder of this user's, never through the destination (a share, a
    // removable disc), where a killed run would leave them in the clear.
    QTemporaryDir privada(carpeta + QStringLiteral("Q8_XXXXXX"));
    // Declared before the archive object, so it is destroyed after it: the staged files must exist
    // until Tanca has read them.
    tZ72CarpetaPreparacio preparacio;
    // Sets the retry flag and not CancelarProces, so Executa ends with csReintentar.
    if (!privada.isValid() || !preparacio.Valida()) {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextNoEsPotCrear, DonaTextIdioma(kTextNoEsPotCrear) + QStringLiteral("\n") + fitxer);
        parReintentar = true;
        return false;
    }
    QFile::setPermissions(privada.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Carries the final name already, and lies inside the target folder so that the later rename
    // stays on one file system, where it replaces the target in a single step.
    const QString provisional = privada.filePath(nomArxiu);
    // An empty password selects the installation's key. The same trimmed text must serve for the
    // reading back, or the check would fail on a good archive.
    const QString clau = Opcio(QStringLiteral("contraseña")).trimmed();
    tZ72ArxiuCopiaEscriptura arxiu;
    if (!arxiu.Obre(provisional, clau)) {
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextNoEsPotCrear, DonaTextIdioma(kTextNoEsPotCrear) + QStringLiteral("\n") + fitxer
                                                         + (arxiu.Error().isEmpty() ? QString() : u'\n' + arxiu.Error()));
        parReintentar = true;
        return false;
    }

    // Common exit for failures once the archive is open. Setting CancelarProces also stops the
    // entries still waiting in the list; the false it returns lets callers leave in one statement.
    const auto falla = [&](const QString& detall) {
        arxiu.Descarta();
        CancelarProces = true;
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextErrorEscriptura, DonaTextIdioma(kTextErrorEscriptura)
                                                            + (detall.isEmpty() ? QString() : u'\n' + detall));
        return false;
    };

    // Every table is read in one snapshot: an archive taken while the tills post holds each
    // document with its lines and the cash with its tickets.
    dal::TransactionOptions opcionsInstantania;
    opcionsInstantania.isolation = dal::Isolation::Snapshot;
    opcionsInstantania.readOnly = true;
    // Only prepared here; the snapshot begins at Start, after the definitions have been read.
    dal::Transaction instantania(*c.Connexio, opcionsInstantania);
    try {
        QStringList taules = TaulesGrup(parExerciciOGrup);
        if (taules.isEmpty())
            taules = DonaTaulesCopia(*c.Connexio);
        // The tables' definitions first, outside the snapshot (a MySQL session holds one
        // transaction at a time, and reading them commits).
        struct Definicio {
            QStringList tipus, noms;
            QByteArray def;
        };
        // Runs parallel to the table list: position i describes taules[i], so neither may be
        // reordered alone.
        std::vector<Definicio> definicions(size_t(taules.size()));
        for (qsizetype i = 0; i < taules.size(); ++i)
            CreaStreamEstructuraTaula(*c.Connexio, taules[i], definicions[size_t(i)].tipus, definicions[size_t(i)].noms,
                                      definicions[size_t(i)].def);
        if (!instantania.Start())
            return falla(instantania.LastError().message);
        int numero = 0;
        for (qsizetype i = 0; i < taules.size(); ++i) {
            const QString& taula = taules[i];
            if (CancelarProces)
                break;
            if (parEntorn.PosaTaula)
                parEntorn.PosaTaula(DonaTextIdioma(kTextTaula).arg(taula.toUpper()));
            const QStringList& tipusCamps = definicions[size_t(i)].tipus;
            const QStringList& nomsCamps = definicions[size_t(i)].noms;
            if (!arxiu.AfegeixDades(taula.toUpper() + QStringLiteral(".DEF"), definicions[size_t(i)].def))
                return falla(arxiu.Error());
            // Staged files are named by a counter, Q8_1.DAT, Q8_2.DAT and so on; the table name
            // appears only inside the archive.
            const QString fitxerDades = preparacio.Fitxer(QStringLiteral("Q8_%1.DAT").arg(++numero));
            QFile dades(fitxerDades);
            if (!dades.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return falla(dades.errorString());
            // Restricted while the file is still empty, before any row is written to it.
            dades.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            tZ72ExportaDades exporta;
            exporta.Connexio = c.Connexio;
            exporta.NomTaula = taula;
            if (parExerciciOGrup == kGrupImatges)
                exporta.Where = CondicioImatges(parPrograma2);
            exporta.StreamDesti = &dades;
            exporta.Transaccio = &instantania;
            exporta.LlistaCampsNom = nomsCamps;
            exporta.LlistaCampsTipus = tipusCamps;
            // The running count goes into the export and comes back after it, so progress
            // continues across tables: if the first ends at 300, the second starts from 300 and
            // not from 0.
            exporta.RegistresTractats = RegistresTractats;
            // True from Progres asks to cancel. The answer is the member flag, so the export also
            // stops when something else has set it.
            exporta.Cancelat = [&](qint64 n) {
                if (parEntorn.Progres && parEntorn.Progres(n))
                    CancelarProces = true;
                return CancelarProces;
            };
            const bool acabada = exporta.ExportaDadesTaula();
            RegistresTractats = exporta.RegistresTractats;
            // Buffered rows may meet a full disc only at the flush, so the error is checked after
            // it and before the file is added to the archive.
            if (!dades.flush() || dades.error() != QFileDevice::NoError)
                return falla(dades.errorString());
            dades.close();
            if (!acabada)
                break;
            // Read from the staging when the archive is closed; the staging goes with this run.
            if (!arxiu.AfegeixFitxer(taula.toUpper() + QStringLiteral(".DAT"), fitxerDades))
                return falla(arxiu.Error());
        }
        instantania.Commit();
        // A last call with the final count, which can still cancel the run.
        if (parEntorn.Progres && parEntorn.Progres(RegistresTractats))
            CancelarProces = true;
        // A cancellation drops the archive without an error message, unlike falla.
        if (CancelarProces) {
            arxiu.Descarta();
            return false;
        }
        // Stored in code page 1252, the one LlegeixTextResum decodes.
        QByteArray resum;
        TextACodi1252(TextResumCopia(c.Connexio, parEmpresa, parExerciciOGrup, parPrograma2, moment), resum);
        if (!arxiu.AfegeixDades(QStringLiteral("Resumen.Txt"), resum))
            return falla(arxiu.Error());
    } catch (const Exception& e) {
        return falla(e.message());
    }
    if (!arxiu.Tanca())
        return falla(arxiu.Error());

    // Read back whole before it replaces anything.
    {
        // Lives in its own block so that the archive is closed again before its header is altered
        // and the file renamed.
        tZ72ArxiuCopiaLectura lectura;
        if (!lectura.Obre(provisional, clau))
            return falla(lectura.Error());
        QByteArray contingut;
        // Llegeix decrypts the whole entry and checks its CRC, so one damaged entry is enough to
        // reject the archive.
        for (const QString& entrada : lectura.Entrades())
            if (!lectura.Llegeix(entrada, contingut))
                return falla(entrada + QStringLiteral(": ") + lectura.Error());
    }
    // Has to come after the reading back: tZ72ArxiuCopiaLectura restores the first byte of a
    // mailed archive when it opens one, which would undo the mark.
    if (perCorreu)
        InvalidaCapcaleraFitxer(provisional);
    // On the disc before it takes its name, and its name on the disc before any earlier copy goes.
    if (!SincronitzaFitxerICarpeta(provisional))
        return falla(QStringLiteral("fsync ") + provisional);
    // One rename over the earlier archive of the same name: at every moment the name holds the
    // earlier archive or the new one, whole, never neither.
    if (::rename(QFile::encodeName(provisional).constData(), QFile::encodeName(fitxer).constData()) != 0) {
        // Taken at once, since removing the file may change errno.
        const QString motiu = QString::fromLocal8Bit(strerror(errno));
        QFile::remove(provisional);
        CancelarProces = true;
        if (parEntorn.MostraError)
            parEntorn.MostraError(kTextNoEsPotCrear,
                                  DonaTextIdioma(kTextNoEsPotCrear) + QStringLiteral("\n") + fitxer + QStringLiteral(": ") + motiu);
        return false;
    }
    SincronitzaCarpetaDe(fitxer);
    // From here on EsborraCopiesAnteriors will spare this file even though it matches the mask.
    ArxiusCreats << fitxer;

    if (perCorreu) {
        // Text numbers by kind, from company data (0) to users (4): pictures, kind 1, take 3340.
        // The bound keeps the index inside the five. EnviaCorreu gets the kind counted from 1.
        static const int assumptes[] = {3320, 3340, 3341, 3342, 3343};
        const QString assumpte = DonaMarcaAssumpteCorreu(tipus) + DonaTextIdioma(assumptes[qBound(0, int(tipus), 4)]);
        const bool enviat = parEntorn.EnviaCorreu && parEntorn.EnviaCorreu(assumpte, fitxer, int(tipus) + 1);
        // An archive that was not sent is removed and ends the run. A caller without EnviaCorreu
        // counts as not sent and gets the message below; when sending itself fails, no message is
        // shown here.
        if (!enviat) {
            QFile::remove(fitxer);
            ArxiusCreats.removeAll(fitxer);
            CancelarProces = true;
            if (!parEntorn.EnviaCorreu && parEntorn.MostraError)
                parEntorn.MostraError(kTextErrorEscriptura,
                                      QStringLiteral("El envío de copias por correo electrónico no está disponible "
                                                     "todavía. Haga la copia en una carpeta."));
            return false;
        }
        return true;
    }

    if (parEntorn.Registra) {
        QStringList linies;
        if (tipus == tcsCopiaSeguretat) {
            QString nom;
            // The company name for the record is read from the summary inside the finished
            // archive.
            const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(fitxer, clau));
            nom = resum.fBuscaValorOpcio(QStringLiteral("NombreEmpresa")).toString();
            linies << QStringLiteral("Empresa: ") + Zeros(parEmpresa, 4) + u' ' + nom
                   << QStringLiteral("Ejercicio: ") + Zeros(parExerciciOGrup, 4)
                   << QStringLiteral("Ruta Destino: ") + carpeta << QStringLiteral("Archivo Destino: ") + nomArxiu;
        } else {
            // Indexed by the kind; the first is blank because company data, kind 0, takes the
            // branch above.
            static const char* const grups[] = {"", "Imagenes comunes", "Textos correspondencia", "Formato Documentos",
                                                "Usuarios y Accesos"};
            linies << QString::fromLatin1(grups[int(tipus)]);
        }
        parEntorn.Registra(kRegistreCopia, linies, parPrograma2);
    }
    return true;
}

// Deletes the files in the destination that match MascaraEsborrar and were not made by this run,
// and records each one. It must run after all archives are written, as ArxiusCreats is complete
// only then.
void tZ72CopiaSeguretat_B::EsborraCopiesAnteriors(tZ72CopiaSeguretatEntorn& parEntorn)
{
    if (MascaraEsborrar.isEmpty() || EsS(QStringLiteral("correoelectronico")))
        return;
    const QString carpeta = Carpeta();
    QDir dir(carpeta);
    const QStringList fitxers = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nom : fitxers) {
        if (!CoincideixMascara(nom, MascaraEsborrar))
            continue;
        const QString cami = dir.filePath(nom);
        // Both spellings are tried because QDir may tidy the path, while ArxiusCreats holds the
        // text joined by CreaCopiaBD.
        if (ArxiusCreats.contains(cami) || ArxiusCreats.contains(carpeta + nom))
            continue;
        // Cut at the places fixed by NomBaseArxiu: "JX_2024_0007_20240131_093000.ZIP" gives JX,
        // 2024 and 0007, then "31/01/24" and "09:30:00" further down.
        const QString programa = nom.mid(0, 2);
        const QString exercici = nom.mid(3, 4);
        const QString empresa = nom.mid(8, 4);
        // Must be read before the file is removed. No password is given; if the summary cannot be
        // read, the name is just left empty and the file is deleted all the same.
        const tZ72Opcions resum = LlegeixResum(LlegeixTextResum(cami));
        const QString nomEmpresa = resum.fBuscaValorOpcio(QStringLiteral("NombreEmpresa")).toString();
        const QString data = nom.mid(19, 2) + u'/' + nom.mid(17, 2) + u'/' + nom.mid(15, 2);
        const QString hora = nom.mid(22, 2) + u':' + nom.mid(24, 2) + u':' + nom.mid(26, 2);
        // A file that could not be removed is not recorded as deleted.
        if (!QFile::remove(cami))
            continue;
        if (parEntorn.Registra)
            parEntorn.Registra(kRegistreEsborrat,
                               {QStringLiteral("Empresa: ") + empresa + u' ' + nomEmpresa,
                                QStringLiteral("Ejercicio: ") + exercici,
                                QStringLiteral("Fecha/Hora Origen: ") + data + u' ' + hora,
                                QStringLiteral("Ruta Origen: ") + carpeta, QStringLiteral("Archivo Origen: ") + nom},
                               programa);
    }
}

// Runs the whole copy and returns its outcome. Counters, the cancel flag and the list of new files
// are reset first, so one object can run more than once.
int tZ72CopiaSeguretat_B::Executa(tZ72CopiaSeguretatEntorn& parEntorn)
{
    RegistresTractats = 0;
    TotalRegistres = 0;
    CancelarProces = false;
    ArxiusCreats.clear();
    // What killed runs left: their local staging, and their unfinished archives in the destination.
    NetejaPreparacionsAbandonades();
    // Mailed archives are not written in the destination, so there is nothing of theirs to tidy
    // there.
    if (!EsS(QStringLiteral("correoelectronico")))
        NetejaArxiusAbandonats(Carpeta());
    if (parEntorn.PosaArxiu)
        parEntorn.PosaArxiu(DonaTextIdioma(kTextPreparant));
    if (parEntorn.PosaTaula)
        parEntorn.PosaTaula(QString());
    const int codi = ConstrueixLlista();
    if (codi != csCopiaFeta)
        return codi;
    // Without a password the archives need the installation's key, which only its supervisor
    // makes (and is shown): an unattended run never makes it, and writes nothing without it.
    if (fDesatesa && Opcio(QStringLiteral("contraseña")).trimmed().isEmpty()) {
        QString error;
        // Asked before counting or writing, so the run stops here with the reason given by the
        // key's reader.
        if (ClauArxiuInstalacio(&error).isEmpty()) {
            if (parEntorn.MostraError)
                parEntorn.MostraError(kTextNoEsPotCrear, QStringLiteral("/COPIA: ") + error);
            return csFaltaOpcio;
        }
    }
    // The whole list is counted before the first archive, so that progress is measured against a
    // fixed total.
    for (const QString& e : std::as_const(LlistaTreball)) {
        const QStringList c = e.split(kSep);
        TotalRegistres += CalculaRegistres(c.value(3), c.value(0), c.value(1));
    }
    bool reintentar = false;
    for (const QString& e : std::as_const(LlistaTreball)) {
        // Either flag stops the remaining entries; archives already finished keep their place.
        if (CancelarProces || reintentar)
            break;
        const QStringList c = e.split(kSep);
        CreaCopiaBD(parEntorn, c.value(3), c.value(0), c.value(1), reintentar);
    }
    // Tested before the retry flag, so a cancelled run answers csCancelada. Both returns come
    // before the deletion, which leaves the earlier copies untouched.
    if (CancelarProces)
        return csCancelada;
    if (reintentar)
        return csReintentar;
    // Earlier copies go only once every new archive is complete and read back.
    if (EsS(QStringLiteral("borrar")))
        EsborraCopiesAnteriors(parEntorn);
    return csCopiaFeta;
}

// Checks the boxes before a run: 0 when the choice can be carried out, else the number of the text
// that explains why not.
int ComprovaSeleccioCopia(int parTipusCopia, bool parDades, bool parImatges, bool parTextos, bool parDocuments,
                          bool parTerminals, bool parCorreu)
{
    // Each box counts as 1, so the sum tells none, one or several.
    const int marcades = int(parDades) + int(parImatges) + int(parTextos) + int(parDocuments) + int(parTerminals);
    if (marcades == 0)
        return 3330;
    if (!parCorreu)
        return 0;
    if (marcades > 1)
        return 3331;
    // By mail the one box ticked must also suit the type. Type 1 refuses company data, which makes
    // an archive per company; type 2 with report designs gives 3332, as ConstrueixLlista adds one
    // per program, while type 2 with texts gives 0. An unknown type is refused.
    bool unic = false;
    switch (parTipusCopia) {
    case 0: unic = true; break;
    case 1: unic = !parDades; break;
    case 2: unic = parImatges || parTextos; break;
    case 3: unic = parTextos; break;
    default: break;
    }
    return unic ? 0 : 3332;
}
