/*
 * Reads, changes and searches the table TEXTOS, in which a row with an empty X_NOMBRE is a folder
 * and a row with a name is a text, both placed by five level columns. Paths are trimmed and padded
 * to those five levels before they become bound conditions, so reads and writes address rows
 * alike. Changes read the row's stored rights first and write in the same transaction. The search
 * works on top of the reads: it is set up once, keeps the folders still to visit and the matches
 * found so far, and moves forward one match per call, so its state must survive between calls.
 * Failed statements mostly leave their message in fDarrerError.
 */
#include "Z72.Operacions.Correspondencia_B.h"

#include "Z72.Core.DataStatements.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.TextPla.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Joins the levels of a search path and also opens it, so the root is this character alone and
// {"A","B"} is the character, A, the character, B.
const QChar kSep(0x0001);

// Levels count from 1 here, while the path lists count from 0: level 2 gives column X_CARPETA2
// and, below, parameter C2.
QString Col(int parNivell) { return QStringLiteral("X_CARPETA") + QString::number(parNivell); }
QString Par(int parNivell) { return QStringLiteral("C") + QString::number(parNivell); }

// All five levels equal to the path's (missing levels empty).
QString CondicioExacta(const tZ72CamiCarpeta& parCami, QVariantMap& parParams)
{
    // For {"A","B"} this binds C1=A, C2=B and C3 to C5 empty; the empty ones keep the rows of
    // subfolders out. The parameters are a result in their own right: the insertions call this
    // only to fill C1 to C5.
    QStringList c;
    for (int n = 1; n <= NivellsCarpetaTextos; ++n) {
        c << QStringLiteral("(%1=:%2)").arg(Col(n), Par(n));
        parParams.insert(Par(n), NivellCami(parCami, n));
    }
    return c.join(QStringLiteral(" AND "));
}

// The folder's own row and everything below it: only its non-empty levels compared.
QString CondicioSubarbre(const tZ72CamiCarpeta& parCami, QVariantMap& parParams)
{
    // Trailing empty levels have to go first: compared as empty, they would narrow the condition
    // to the folder itself and leave out what lies below it.
    const tZ72CamiCarpeta cami = NormalitzaCami(parCami);
    QStringList c;
    for (int n = 1; n <= cami.size(); ++n) {
        c << QStringLiteral("(%1=:%2)").arg(Col(n), Par(n));
        parParams.insert(Par(n), cami.at(n - 1));
    }
    // The root has no level to compare. The always-true condition keeps the SQL valid when a
    // caller adds its own AND after it.
    return c.isEmpty() ? QStringLiteral("(1=1)") : c.join(QStringLiteral(" AND "));
}

// Outer spaces are dropped from whatever is read, to match the trimming done on paths and names
// before they are compared or bound.
QString Text(const QVariant& parValor) { return parValor.toString().trimmed(); }

// Null becomes an empty array and binary data passes unchanged; a value the engine returns as
// another type goes through its text, in UTF-8.
QByteArray Bytes(const QVariant& parValor)
{
    if (parValor.isNull())
        return {};
    if (parValor.typeId() == QMetaType::QByteArray)
        return parValor.toByteArray();
    return parValor.toString().toUtf8();
}

// Reduces a code to R, V or U: " r " gives R, while an empty or unknown code gives U, the open one
// that lets any user change or delete the row.
QString NormalitzaAcces(const QString& parAcces)
{
    const QString a = parAcces.trimmed().toUpper();
    return (a == QLatin1String("R") || a == QLatin1String("V")) ? a : QStringLiteral("U");
}

}  // namespace

// Cuts the path to five levels, trims them and drops the empty ones at the end: {"A "," ","B",""}
// gives {"A","","B"}. An empty level in the middle stays, because a level's position decides its
// column.
tZ72CamiCarpeta NormalitzaCami(const tZ72CamiCarpeta& parCami)
{
    tZ72CamiCarpeta c;
    for (int i = 0; i < qMin<qsizetype>(parCami.size(), NivellsCarpetaTextos); ++i)
        c << parCami.at(i).trimmed();
    while (!c.isEmpty() && c.last().isEmpty())
        c.removeLast();
    return c;
}

// Takes a level counted from 1 and answers an empty string outside the path, so callers can run
// over all five levels of a shorter path without testing its size.
QString NivellCami(const tZ72CamiCarpeta& parCami, int parNivell)
{
    return parNivell >= 1 && parNivell <= parCami.size() ? parCami.at(parNivell - 1).trimmed() : QString();
}

tZ72CamiCarpeta tZ72Correspondencia_InfoTexte::Cami() const
{
    return NormalitzaCami({X_CARPETA1, X_CARPETA2, X_CARPETA3, X_CARPETA4, X_CARPETA5});
}

void tZ72Correspondencia_InfoTexte::PosaCami(const tZ72CamiCarpeta& parCami)
{
    // All five fields are written, so a shorter path also clears the levels left by a longer one.
    X_CARPETA1 = NivellCami(parCami, 1);
    X_CARPETA2 = NivellCami(parCami, 2);
    X_CARPETA3 = NivellCami(parCami, 3);
    X_CARPETA4 = NivellCami(parCami, 4);
    X_CARPETA5 = NivellCami(parCami, 5);
}

tZ72Correspondencia_B::tZ72Correspondencia_B(tZ72DadesDeThread* parContext) : fContext(parContext)
{
    if (fContext)
        fUsuari = fContext->LUsuari();
    // The global object, when it exists, decides both supervisor flags. Without it the thread's
    // context knows only the installation's supervisor, and that answer serves for both.
    if (ExisteixGLOB()) {
        fSupervisor = GLOB().EsSupervisor();
        fSupervisorReal = GLOB().EsSupervisorReal();
    } else if (fContext) {
        fSupervisorReal = fSupervisor = fContext->EsSupervisorReal();
    }
}

void tZ72Correspondencia_B::PosaUsuari(const QString& parUsuari, bool parSupervisor, bool parSupervisorReal)
{
    fUsuari = parUsuari;
    // The installation's supervisor counts as a supervisor too, whatever the second argument says.
    fSupervisor = parSupervisor || parSupervisorReal;
    fSupervisorReal = parSupervisorReal;
}

bool tZ72Correspondencia_B::ObraTaules()
{
    // The order matters: without a context nothing is called, and the correspondence database is
    // opened only once the texts' one has been.
    return fContext && fContext->ObraBDTextesiAnnexes() && fContext->ObraBDCorrespondencia();
}

// Needs a context, since fContext is used without a test; the methods of this class that read or
// write rows return early when it is null.
dal::Connection& tZ72Correspondencia_B::Connexio() const { return fContext->ConnexioTextesiAnnexes(); }

// An empty user switches off the private-text filter in LlegeixFilaTexte, which is how the
// installation's supervisor gets to read everyone's texts.
QString tZ72Correspondencia_B::UsuariLectura() const { return fSupervisorReal ? QString() : fUsuari; }

bool tZ72Correspondencia_B::Propietari(const QString& parPropietari) const
{
    return parPropietari.trimmed().compare(fUsuari.trimmed(), Qt::CaseInsensitive) == 0;
}

// The texts live in the installation's common database, shared by every company: another user's
// text is the installation supervisor's to change, never a company supervisor's.
bool tZ72Correspondencia_B::PotEditar(const QString& parAcces, const QString& parPropietari) const
{
    // The code is normalised first, so a row with an empty or unknown code is open to everyone; R
    // and V leave only the owner and the installation's supervisor.
    return fSupervisorReal || NormalitzaAcces(parAcces) == QLatin1String("U") || Propietari(parPropietari);
}

bool tZ72Correspondencia_B::PotEsborrar(const QString& parAcces, const QString& parPropietari) const
{
    const QString a = NormalitzaAcces(parAcces);
    return fSupervisorReal || a == QLatin1String("U") || (a == QLatin1String("R") && Propietari(parPropietari));
}

tZ72Correspondencia_RelacioTextes tZ72Correspondencia_B::DonaCarpetes(const QString& parUsuari) const
{
    // The lone "*" is the mark DonaCarpetesDeCarpeta takes for folders of every level instead of
    // the children of one.
    return DonaCarpetesDeCarpeta(parUsuari, {QStringLiteral("*")});
}

// X_ACCESO is compared as it stands, so the folder must carry a normalised code, as the rows of
// DonaCarpetesDeCarpeta do. With parUsuari empty, a private folder has to belong to the current
// user; with a name given, it has to belong to that user as well.
bool tZ72Correspondencia_B::MostraCarpeta(const tZ72Correspondencia_InfoTexte& parCarpeta, const QString& parUsuari) const
{
    // Another user's private folder is never shown, to supervisors neither.
    return !(parCarpeta.X_ACCESO == QLatin1String("V") &&
             (!Propietari(parCarpeta.X_USUARIO) ||
              (!parUsuari.isEmpty() && parCarpeta.X_USUARIO.compare(parUsuari.trimmed(), Qt::CaseInsensitive) != 0)));
}

tZ72Correspondencia_RelacioTextes tZ72Correspondencia_B::DonaCarpetesDeCarpeta(const QString& parUsuari,
                                                                              const tZ72CamiCarpeta& parCami,
                                                                              bool parAmagades) const
{
    tZ72Correspondencia_RelacioTextes r;
    if (!fContext)
        return r;
    QString sql = QStringLiteral(
        "SELECT X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,X_ACCESO,X_USUARIO FROM TEXTOS WHERE (X_NOMBRE='')");
    QVariantMap params;
    // "*" alone asks for every folder; otherwise the children of the given folder.
    if (!(parCami.size() == 1 && parCami.first() == QLatin1String("*"))) {
        // A child fills exactly one level more than its parent: for {"A"}, level 1 equals A, level
        // 2 is not empty and levels 3 to 5 are. For the root, level 1 is filled and the rest are
        // empty.
        const tZ72CamiCarpeta cami = NormalitzaCami(parCami);
        for (int n = 1; n <= cami.size(); ++n) {
            sql += QStringLiteral(" AND (%1=:%2)").arg(Col(n), Par(n));
            params.insert(Par(n), cami.at(n - 1));
        }
        const int k = int(cami.size()) + 1;
        // A folder on the fifth level has no column left for children, so the answer is empty
        // without a read.
        if (k > NivellsCarpetaTextos)
            return r;
        sql += QStringLiteral(" AND (%1<>'')").arg(Col(k));
        for (int n = k + 1; n <= NivellsCarpetaTextos; ++n)
            sql += QStringLiteral(" AND (%1='')").arg(Col(n));
    }
    sql += QStringLiteral(" ORDER BY X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5");
    dal::Query q(Connexio(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        fDarrerError = q.LastError().message;
        return r;
    }
    for (; !q.Eof(); q.Next()) {
        tZ72Correspondencia_InfoTexte i;
        i.X_CARPETA1 = Text(q.Value(0));
        i.X_CARPETA2 = Text(q.Value(1));
        i.X_CARPETA3 = Text(q.Value(2));
        i.X_CARPETA4 = Text(q.Value(3));
        i.X_CARPETA5 = Text(q.Value(4));
        i.X_ACCESO = NormalitzaAcces(Text(q.Value(5)));
        i.X_USUARIO = Text(q.Value(6));
        // With parAmagades the hidden folders stay in the answer; the search needs them to
        // recognise the parents of the folders it may show.
        if (!parAmagades && !MostraCarpeta(i, parUsuari))
            continue;
        if (i.Cami().isEmpty())
            continue;  // a stray row standing for the root
        r.push_back(i);
    }
    return r;
}

namespace {

// A text row of a read that starts at column parPrimera (name, access, owner, date and, when
// asked, content); false for another user's private text the user may not see.
bool LlegeixFilaTexte(dal::Query& q, int parPrimera, const QString& parUsuari, bool parAmbContingut,
                  tZ72Correspondencia_InfoTexte& i)
{
    // parPrimera is 0 when the read begins with the name and the number of levels when the five
    // level columns come first. The path is not set here: the caller does that.
    i.X_NOMBRE = Text(q.Value(parPrimera));
    i.X_ACCESO = NormalitzaAcces(Text(q.Value(parPrimera + 1)));
    i.X_USUARIO = Text(q.Value(parPrimera + 2));
    const QVariant f = q.Value(parPrimera + 3);
    // The date may arrive as a date or as a date with time; only the day is kept.
    i.X_FECHA = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
    // An empty parUsuari lets every row through. The test comes before the content is copied, so a
    // refused row costs no more than its first columns.
    if (!parUsuari.isEmpty() && i.X_ACCESO == QLatin1String("V") &&
        i.X_USUARIO.compare(parUsuari.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (parAmbContingut)
        i.X_TEXTO = Bytes(q.Value(parPrimera + 4));
    return true;
}

}  // namespace

tZ72Correspondencia_RelacioTextes tZ72Correspondencia_B::DonaTextosDeCarpeta(const QString& parUsuari,
                                                                            const tZ72CamiCarpeta& parCami,
                                                                            bool parAmbContingut) const
{
    // Only the texts directly in the folder are returned, not those of its subfolders. A failed
    // read gives an empty list and its message in fDarrerError, which is how a caller can tell it
    // from an empty folder.
    tZ72Correspondencia_RelacioTextes r;
    if (!fContext)
        return r;
    QVariantMap params;
    const QString sql = QStringLiteral("SELECT X_NOMBRE,X_ACCESO,X_USUARIO,X_FECHA") +
                        (parAmbContingut ? QStringLiteral(",X_TEXTO") : QString()) +
                        QStringLiteral(" FROM TEXTOS WHERE (X_NOMBRE<>'') AND ") + CondicioExacta(parCami, params) +
                        QStringLiteral(" ORDER BY X_NOMBRE");
    dal::Query q(Connexio(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        fDarrerError = q.LastError().message;
        return r;
    }
    for (; !q.Eof(); q.Next()) {
        tZ72Correspondencia_InfoTexte i;
        i.PosaCami(parCami);
        if (LlegeixFilaTexte(q, 0, parUsuari, parAmbContingut, i))
            r.push_back(i);
    }
    return r;
}

std::vector<tZ72Correspondencia_RelacioTextes> tZ72Correspondencia_B::DonaTextosDeCarpetes(
    const QString& parUsuari, const QList<tZ72CamiCarpeta>& parCamins, bool parAmbContingut) const
{
    // Answer i belongs to folder i of parCamins, and the size is fixed here, so a folder without
    // texts or one whose read failed keeps an empty list in its place.
    std::vector<tZ72Correspondencia_RelacioTextes> r(parCamins.size());
    if (!fContext || parCamins.isEmpty())
        return r;
    // The rows of any of the folders, each folder's condition DonaTextosDeCarpeta's with its own
    // parameters; always kCarpetesPerLectura folders (the last one repeated), so that every read
    // is the same statement. A row goes to the folder whose levels it holds as they are spelled;
    // a row the engine matched to a folder spelled otherwise (the engine's comparison ignoring
    // case or accents) makes that batch read folder by folder instead.
    static const QString on = [] {
        // Built once, as the text depends only on constants. Each folder gives one group, the
        // first being ((X_CARPETA1=:K0_1) AND ... AND (X_CARPETA5=:K0_5)), and the groups are
        // joined with OR.
        QString o;
        for (int k = 0; k < kCarpetesPerLectura; ++k) {
            QStringList c;
            for (int n = 1; n <= NivellsCarpetaTextos; ++n)
                c << QStringLiteral("(%1=:K%2_%3)").arg(Col(n)).arg(k).arg(n);
            o += (k ? QStringLiteral(" OR ") : QString()) + QLatin1Char('(') + c.join(QStringLiteral(" AND ")) +
                 QLatin1Char(')');
        }
        return o;
    }();
    const QString sql = QStringLiteral("SELECT X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,X_NOMBRE,X_ACCESO,"
                                       "X_USUARIO,X_FECHA") +
                        (parAmbContingut ? QStringLiteral(",X_TEXTO") : QString()) +
                        QStringLiteral(" FROM TEXTOS WHERE (X_NOMBRE<>'') AND (") + on + QStringLiteral(")");
    // The same parameter names as in the condition, laid out flat: level m of folder k sits at
    // k*5+m-1, so K2_3 is at index 12. The order has to agree with the loop that binds them.
    static const std::vector<QString> noms = [] {
        std::vector<QString> n;
        for (int k = 0; k < kCarpetesPerLectura; ++k)
            for (int m = 1; m <= NivellsCarpetaTextos; ++m)
                n.push_back(QStringLiteral("K%1_%2").arg(k).arg(m));
        return n;
    }();
    // Every level is closed by the separator, empty ones included, so {"A","B"} and {"AB"} cannot
    // give the same key. Both the requested paths and the rows read go through it, each with its
    // own way of fetching a level.
    const auto clau = [](const auto& parNivell) {
        QString c;
        for (int m = 1; m <= NivellsCarpetaTextos; ++m)
            c += parNivell(m) + QChar(0x0001);
        return c;
    };
    for (qsizetype inici = 0; inici < parCamins.size(); inici += kCarpetesPerLectura) {
        const qsizetype n = qMin<qsizetype>(kCarpetesPerLectura, parCamins.size() - inici);
        QHash<QString, qsizetype> carpetes;
        for (qsizetype k = 0; k < n; ++k)
            carpetes.insert(clau([&](int m) { return NivellCami(parCamins.at(inici + k), m); }), k);
        bool unaAUna = false;
        {
            // The inner block ends this query before the folder-by-folder reads further down open
            // their own on the same connection.
            dal::Query q(Connexio(), sql);
            for (int k = 0; k < kCarpetesPerLectura; ++k) {
                // With 3 folders in the batch, slots 0 to 2 take their own and every later slot
                // takes folder 2 again. A repeated group under OR brings no row twice.
                const tZ72CamiCarpeta& cami = parCamins.at(inici + qMin<qsizetype>(k, n - 1));
                for (int m = 1; m <= NivellsCarpetaTextos; ++m)
                    q.SetParam(noms[k * NivellsCarpetaTextos + m - 1], NivellCami(cami, m));
            }
            if (!q.Open()) {
                // The folders of this batch stay empty and the next batch is still read, so a
                // partial answer is possible.
                fDarrerError = q.LastError().message;
                continue;
            }
            for (; !q.Eof(); q.Next()) {
                const auto k = carpetes.constFind(clau([&](int m) { return Text(q.Value(m - 1)); }));
                if (k == carpetes.cend()) {
                    // Rows already handed out for this batch do no harm: the folder-by-folder read
                    // replaces the lists of all its folders.
                    unaAUna = true;
                    break;
                }
                tZ72Correspondencia_InfoTexte i;
                i.PosaCami(parCamins.at(inici + *k));
                if (LlegeixFilaTexte(q, NivellsCarpetaTextos, parUsuari, parAmbContingut, i))
                    r[inici + *k].push_back(std::move(i));
            }
        }
        if (unaAUna)
            for (qsizetype k = 0; k < n; ++k)
                r[inici + k] = DonaTextosDeCarpeta(parUsuari, parCamins.at(inici + k), parAmbContingut);
    }
    return r;
}

QByteArray tZ72Correspondencia_B::DonaContingutTexte(const QString& parNomTexte, const tZ72CamiCarpeta& parCami) const
{
    if (!fContext)
        return {};
    QVariantMap params;
    const QString sql =
        QStringLiteral("SELECT X_TEXTO FROM TEXTOS WHERE (X_NOMBRE=:NOM) AND ") + CondicioExacta(parCami, params);
    params.insert(QStringLiteral("NOM"), parNomTexte.trimmed());
    dal::Query q(Connexio(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.SetParam(it.key(), it.value());
    // A missing text, an empty one and a failed read all give an empty array, and fDarrerError is
    // left untouched.
    if (!q.Open() || q.Eof())
        return {};
    return Bytes(q.Value(0));
}

bool tZ72Correspondencia_B::GravaContingutTexte(const QString& parNomTexte, const tZ72CamiCarpeta& parCami,
                                               const QByteArray& parContingut, tZ72ResultatTextos* parResultat)
{
    // Every exit goes through here, so the returned bool and the optional result cannot disagree.
    const auto acaba = [&](tZ72ResultatTextos r) {
        if (parResultat)
            *parResultat = r;
        return r == rtt_Ok;
    };
    if (!fContext || parNomTexte.trimmed().isEmpty())
        return acaba(rtt_NoExisteix);
    QVariantMap params;
    const QString cond = QStringLiteral("(X_NOMBRE=:NOM) AND ") + CondicioExacta(parCami, params);
    params.insert(QStringLiteral("NOM"), parNomTexte.trimmed());
    // The reading of the rights and the update share this transaction and the same condition, so
    // both address the same row.
    dal::Transaction tr(Connexio());
    dal::Query q(Connexio(), QStringLiteral("SELECT X_ACCESO,X_USUARIO FROM TEXTOS WHERE ") + cond, &tr);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open() || q.Eof()) {
        fDarrerError = q.LastError().message;
        return acaba(q.LastError().isError() ? rtt_Error : rtt_NoExisteix);  // gone: the caller says so
    }
    // The rights of the row as stored now: another user may have changed its access meanwhile.
    const bool pot = PotEditar(Text(q.Value(0)), Text(q.Value(1)));
    q.Close();
    if (!pot)
        return acaba(rtt_SenseDrets);
    // The content is added only now, because the same map served the SELECT, whose text has no
    // :TEXTO.
    params.insert(QStringLiteral("TEXTO"), parContingut);
    if (!Connexio().ExecSQL(QStringLiteral("UPDATE TEXTOS SET X_TEXTO=:TEXTO WHERE ") + cond, params, &tr)) {
        fDarrerError = Connexio().LastError().message;
        return acaba(rtt_Error);
    }
    if (!tr.Commit()) {
        fDarrerError = tr.LastError().message;
        return acaba(rtt_Error);
    }
    return acaba(rtt_Ok);
}

// Checks the request, reads the stored row and its rights, gathers one or two statements with
// their parameters, and runs them in order, all in one transaction that is committed only at the
// end. parOp is also an output: its Usuari leaves with the owner worked out here.
tZ72ResultatTextos tZ72Correspondencia_B::ExecutaOperacio(tZ72OperacioTextos& parOp)
{
    if (!fContext)
        return rtt_Error;
    const QString op = parOp.Operacio.trimmed().toLower();
    const bool alta = op == QLatin1String("alta"), edicio = op == QLatin1String("edicion"),
               baixa = op == QLatin1String("baja");
    if (!alta && !edicio && !baixa)
        return rtt_Error;
    const QString nom = parOp.Nom.trimmed();
    const QString acces = NormalitzaAcces(parOp.Acces);
    // For a text this is the folder that holds it. For a new folder it is the parent; for a folder
    // being changed or deleted it is the folder itself, own name included.
    const tZ72CamiCarpeta cami = NormalitzaCami(parOp.Cami);
    // A deletion does not use the new name: a text is found by NomAnterior and a folder by its
    // path.
    if (!baixa) {
        if (nom.isEmpty())
            return rtt_NomBuit;
        if (nom.size() > (parOp.Carpeta ? LlargadaNomCarpetaTextos : LlargadaNomTexte))
            return rtt_NomMassaLlarg;
    }
    dal::Connection& c = Connexio();
    dal::Transaction tr(c);
    // The row the operation works on (texts and folders being changed or deleted).
    QString accesActual, propietari;
    if (!alta) {
        if (parOp.Carpeta && cami.isEmpty())
            return rtt_Ok;  // the root is no row: nothing to change or delete
        QVariantMap p;
        const QString cond = CondicioExacta(cami, p) + QStringLiteral(" AND (X_NOMBRE=:NOM)");
        // The empty name picks the folder's own row. A text is looked up under its former name,
        // since the new one is not stored yet.
        p.insert(QStringLiteral("NOM"), parOp.Carpeta ? QString() : parOp.NomAnterior.trimmed());
        dal::Query q(c, QStringLiteral("SELECT X_ACCESO,X_USUARIO FROM TEXTOS WHERE ") + cond, &tr);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return rtt_Error;
        }
        if (q.Eof())
            return rtt_NoExisteix;
        accesActual = NormalitzaAcces(Text(q.Value(0)));
        propietari = Text(q.Value(1));
        // The rights come from the stored row, not from the request. A folder's change asks for
        // the deletion right, as any deletion does, since a rename touches every row below it;
        // only the editing of a text asks for the lesser one.
        const bool pot = parOp.Carpeta || baixa ? PotEsborrar(accesActual, propietari) : PotEditar(accesActual, propietari);
        if (!pot)
            return rtt_SenseDrets;
    }
    // Whoever creates a row or changes its access code becomes its owner. If the installation's
    // supervisor only renames ANA's R text, it stays ANA's; if he also turns it into V, it becomes
    // his. A row stored without owner keeps the user given in the request.
    if (alta || acces != NormalitzaAcces(parOp.AccesAnterior))
        parOp.Usuari = fUsuari;
    else if (!propietari.isEmpty())
        parOp.Usuari = propietari;

    QStringList sentencies;
    QList<QVariantMap> parametres;
    if (!parOp.Carpeta) {
        QVariantMap p;
        if (alta) {
            // Called for C1 to C5 alone; the condition it returns has no place in an INSERT.
            CondicioExacta(cami, p);
            p.insert(QStringLiteral("NOM"), nom);
            p.insert(QStringLiteral("ACC"), acces);
            p.insert(QStringLiteral("USU"), parOp.Usuari.trimmed());
            p.insert(QStringLiteral("FEC"), parOp.Data.isValid() ? QVariant(parOp.Data) : QVariant());
            sentencies << QStringLiteral("INSERT INTO TEXTOS (X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,"
                                         "X_NOMBRE,X_ACCESO,X_USUARIO,X_FECHA) VALUES (:C1,:C2,:C3,:C4,:C5,:NOM,:ACC,"
                                         ":USU,:FEC)");
        } else if (edicio) {
            const QString cond = CondicioExacta(cami, p);
            p.insert(QStringLiteral("NOM"), nom);
            // The former name finds the row while NOM carries the new one, so a rename and a
            // change of code or date fit in one statement.
            p.insert(QStringLiteral("ANT"), parOp.NomAnterior.trimmed());
            p.insert(QStringLiteral("ACC"), acces);
            p.insert(QStringLiteral("USU"), parOp.Usuari.trimmed());
            p.insert(QStringLiteral("FEC"), parOp.Data.isValid() ? QVariant(parOp.Data) : QVariant());
            sentencies << QStringLiteral("UPDATE TEXTOS SET X_NOMBRE=:NOM,X_ACCESO=:ACC,X_USUARIO=:USU,X_FECHA=:FEC "
                                         "WHERE ") +
                              cond + QStringLiteral(" AND (X_NOMBRE=:ANT)");
        } else {
            const QString cond = CondicioExacta(cami, p);
            p.insert(QStringLiteral("ANT"), parOp.NomAnterior.trimmed());
            sentencies << QStringLiteral("DELETE FROM TEXTOS WHERE ") + cond + QStringLiteral(" AND (X_NOMBRE=:ANT)");
        }
        parametres << p;
    } else if (alta) {
        // A new folder needs the level after its parent's, so a parent on level 5 is refused,
        // although it can still hold texts.
        if (cami.size() >= NivellsCarpetaTextos)
            return rtt_MassaNivells;
        QVariantMap p;
        // The new name is added to a copy of the parent's path, which gives the complete levels of
        // the new row.
        CondicioExacta(tZ72CamiCarpeta(cami) << nom, p);
        p.insert(QStringLiteral("ACC"), acces);
        p.insert(QStringLiteral("USU"), parOp.Usuari.trimmed());
        sentencies << QStringLiteral("INSERT INTO TEXTOS (X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,"
                                     "X_NOMBRE,X_ACCESO,X_USUARIO) VALUES (:C1,:C2,:C3,:C4,:C5,'',:ACC,:USU)");
        parametres << p;
    } else if (edicio) {
        // The folder's level takes the new name on every row below it; each row keeps its own
        // access code and owner. Only the folder's own row takes the answered code and owner.
        const int k = int(cami.size());
        tZ72CamiCarpeta nou = cami;
        nou[k - 1] = nom;
        // The comparison is case-sensitive, so changing only the case of a name is also a rename.
        // The rename must run before the next statement, which finds the folder's row by its new
        // path: with {"A","B"} renamed to C, level 2 changes under A/B and then row {"A","C"}
        // takes the code and owner.
        if (nom != cami.last()) {
            QVariantMap p;
            const QString cond = CondicioSubarbre(cami, p);
            p.insert(QStringLiteral("NOU"), nom);
            sentencies << QStringLiteral("UPDATE TEXTOS SET %1=:NOU WHERE ").arg(Col(k)) + cond;
            parametres << p;
        }
        QVariantMap p;
        const QString cond = CondicioExacta(nou, p);
        p.insert(QStringLiteral("ACC"), acces);
        p.insert(QStringLiteral("USU"), parOp.Usuari.trimmed());
        sentencies << QStringLiteral("UPDATE TEXTOS SET X_ACCESO=:ACC,X_USUARIO=:USU WHERE ") + cond +
                          QStringLiteral(" AND (X_NOMBRE='')");
        parametres << p;
    } else {
        // Rows the user does not see are never deleted unseen, nor other users' reserved texts and
        // folders, which only their owners (and the installation's supervisor) delete: the deletion
        // is refused.
        QVariantMap p;
        const QString cond = CondicioSubarbre(cami, p);
        p.insert(QStringLiteral("USU"), fUsuari.trimmed().toUpper());
        QString sql = QStringLiteral("SELECT SUM(CASE WHEN X_ACCESO='V' THEN 1 ELSE 0 END), "
                                     "SUM(CASE WHEN X_ACCESO='R' THEN 1 ELSE 0 END) FROM TEXTOS WHERE ")
                      + cond + QStringLiteral(" AND (UPPER(X_USUARIO)<>:USU)");
        // UsuariLectura lets this supervisor read other users' private texts, but their private
        // folders are hidden from him too, so only folder rows are counted for him.
        if (fSupervisorReal)
            sql += QStringLiteral(" AND (X_NOMBRE='')");
        dal::Query q(c, sql, &tr);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open() || q.Eof()) {
            fDarrerError = q.LastError().message;
            return rtt_Error;
        }
        // When no row of another user lies below, SUM gives null, which converts to 0 and lets the
        // deletion go on.
        if (q.Value(0).toLongLong() > 0)
            return rtt_ContingutOcult;
        if (!fSupervisorReal && q.Value(1).toLongLong() > 0)
            return rtt_ContingutReservat;
        q.Close();
        // The DELETE takes the same condition and map but has no :USU, so that parameter is
        // removed before the map is reused.
        p.remove(QStringLiteral("USU"));
        sentencies << QStringLiteral("DELETE FROM TEXTOS WHERE ") + cond;
        parametres << p;
    }
    // The two lists run in parallel, statement i with map i. A failure rolls everything back, so a
    // folder is not left renamed with its old code.
    for (int i = 0; i < sentencies.size(); ++i) {
        if (!c.ExecSQL(sentencies.at(i), parametres.at(i), &tr)) {
            fDarrerError = c.LastError().message;
            tr.Rollback();
            return baixa ? rtt_Error : rtt_Duplicat;
        }
        // No row touched means the text went away or was renamed after it was read above, and the
        // caller is told so instead of being answered rtt_Ok.
        if (edicio && !parOp.Carpeta && c.RowsAffected() == 0) {
            tr.Rollback();
            return rtt_NoExisteix;
        }
    }
    if (!tr.Commit()) {
        fDarrerError = tr.LastError().message;
        return baixa ? rtt_Error : rtt_Duplicat;
    }
    return rtt_Ok;
}

// The root gives the separator alone and {"A","B"} gives it before each level. The path is
// normalised first, so equal folders give equal strings, which the search relies on for its sets
// and maps.
QString CamiCercaTextos(const tZ72CamiCarpeta& parCami)
{
    return QString(kSep) + NormalitzaCami(parCami).join(kSep);
}

// Undoes CamiCercaTextos. The root's lone separator leaves an empty string, whose split is one
// empty level that normalising removes.
tZ72CamiCarpeta CamiDeCercaTextos(const QString& parCamiCerca)
{
    QString s = parCamiCerca;
    if (s.startsWith(kSep))
        s.remove(0, 1);
    return NormalitzaCami(s.split(kSep));
}

tZ72CercaTextos::tZ72CercaTextos(const tZ72Correspondencia_B& parBackEnd) : fB(parBackEnd) {}

tZ72CercaTextos::~tZ72CercaTextos() = default;

void tZ72CercaTextos::Inicia(const tZ72CamiCarpeta& parCarpetaInicial, const QString& parValor,
                             bool parIncloureSubdirs, bool parBuscaDinsRTF)
{
    // Everything left from an earlier search, its matches included, is dropped before the new
    // values are set.
    Acaba();
    fValor = parValor.trimmed();
    fPatro = PatroValor(fValor);
    fSubdirs = parIncloureSubdirs;
    fDinsRTF = parBuscaDinsRTF;
    fCancelada = false;
    // The folders are read once, in one statement, and put in the search's order: each folder
    // before its subfolders, the children of a folder in name order. A folder's children are the
    // folder rows one level below it, their levels spelled as its own (a row below an empty level
    // is nobody's child); where a row stands below no folder row so spelled (its parent gone, or
    // spelled otherwise, which the engine may take for the same), or two rows are spelled alike,
    // each folder's children are read when it is reached instead.
    const QString inici = CamiCercaTextos(parCarpetaInicial);
    fPendents = {inici};
    // fArbre says that fPendents already holds every folder to visit, so Explora need not look for
    // children. Without subfolders that is true at once, with the initial folder alone.
    fArbre = !fSubdirs;
    if (fSubdirs) {
        // Hidden folders are asked for too: without their rows a visible folder below one would
        // look like an orphan and force the slower way. They are left out of the children further
        // down, which also keeps what lies below them out of reach.
        const tZ72Correspondencia_RelacioTextes files = fB.DonaCarpetesDeCarpeta(QString(), {QStringLiteral("*")}, true);
        QSet<QString> totes;
        bool orfes = false;
        for (const tZ72Correspondencia_InfoTexte& f : files) {
            const QString cami = CamiCercaTextos(f.Cami());
            // Tested before the insertion, so a second row with the same path raises the flag.
            orfes = orfes || totes.contains(cami);
            totes.insert(cami);
        }
        QHash<QString, QStringList> fills;
        for (const tZ72Correspondencia_InfoTexte& f : files) {
            const tZ72CamiCarpeta cami = f.Cami();
            if (cami.contains(QString()))
                continue;
            const QString pare = CamiCercaTextos(cami.mid(0, cami.size() - 1));
            // First-level folders are exempt, because their parent is the root and the root has no
            // row.
            orfes = orfes || (cami.size() > 1 && !totes.contains(pare));
            if (fB.MostraCarpeta(f, QString()))
                fills[pare] << CamiCercaTextos(cami);
        }
        if (!orfes) {
            fArbre = true;
            fPendents.clear();
            // Adds the folder, then each child with its own descendants: A, A/B, A/B/C, D. Taking
            // the children out of the map spends them once, and the five levels bound the
            // recursion. Starting at the initial folder leaves the rest of the tree out.
            const std::function<void(const QString&)> afegeix = [&](const QString& parCarpeta) {
                fPendents << parCarpeta;
                QStringList f = fills.take(parCarpeta);
                f.sort();
                for (const QString& fill : std::as_const(f))
                    afegeix(fill);
            };
            afegeix(inici);
        }
    }
    // The first folder's texts are read by the first step, with the statement it prepares.
    fPerExplorar = true;
}

void tZ72CercaTextos::Acaba()
{
    // fIdx at -1 stands before the first match, so Anterior has nothing to give after this. The
    // searched value and the document are kept.
    fActiva = false;
    fPendents.clear();
    fArxius.clear();
    fContinguts.clear();
    fLlegides.clear();
    fPerExplorar = false;
    fArbre = false;
    fCoincidents.clear();
    fPosArxiu = 0;
    fIdx = -1;
}

// Loads the texts of the first pending folder, which is the current one, and starts again at its
// first name; Seguent removes a finished folder before calling it.
void tZ72CercaTextos::Explora()
{
    fArxius.clear();
    fContinguts.clear();
    fPosArxiu = 0;
    if (fPendents.isEmpty())
        return;
    if (!fArbre) {
        // Children in name order, right after the current folder: depth first.
        const tZ72CamiCarpeta cami = CamiDeCercaTextos(fPendents.first());
        QStringList fills;
        for (const tZ72Correspondencia_InfoTexte& f : fB.DonaCarpetesDeCarpeta(QString(), cami))
            fills << CamiCercaTextos(f.Cami());
        fills.sort();
        // Inserting at 1+i keeps the sorted order and puts the children ahead of the folder's
        // siblings, while position 0 stays with the current folder.
        for (int i = 0; i < fills.size(); ++i)
            fPendents.insert(1 + i, fills.at(i));
    }
    // The texts of this folder and of the next ones are read together (with their contents for a
    // content search), one statement for every kCarpetesPerLectura folders.
    if (!fLlegides.contains(fPendents.first())) {
        const QStringList lot = fPendents.mid(0, tZ72Correspondencia_B::kCarpetesPerLectura);
        QList<tZ72CamiCarpeta> camins;
        for (const QString& c : lot)
            camins << CamiDeCercaTextos(c);
        std::vector<tZ72Correspondencia_RelacioTextes> textos = fB.DonaTextosDeCarpetes(fB.UsuariLectura(), camins, fDinsRTF);
        for (qsizetype i = 0; i < lot.size(); ++i)
            fLlegides.insert(lot.at(i), std::move(textos[i]));
    }
    // Taking the entry out releases it after the loop, so contents stay in memory only for the
    // current folder and those read ahead.
    for (const tZ72Correspondencia_InfoTexte& t : fLlegides.take(fPendents.first())) {
        fArxius << t.X_NOMBRE.trimmed();
        if (fDinsRTF)
            fContinguts.insert(t.X_NOMBRE.trimmed(), t.X_TEXTO);
    }
    // The joint read gives no order of names, so it is set here and matches within a folder come
    // out by name.
    fArxius.sort();
}

// Only the asterisk is special: "fact*2.0" becomes fact.*2\.0, so the dot is a plain dot. The
// pattern may match anywhere in the text, in any case, and the asterisk also spans line breaks.
QRegularExpression tZ72CercaTextos::PatroValor(const QString& parValor)
{
    QStringList trossos = parValor.split(u'*');
    for (QString& t : trossos)
        t = QRegularExpression::escape(t);
    return QRegularExpression(trossos.join(QStringLiteral(".*")),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// For a single test: the pattern is built on each call, whereas a search builds its own once in
// Inicia.
bool tZ72CercaTextos::ContéValor(const QString& parText, const QString& parValor)
{
    return parValor.isEmpty() || PatroValor(parValor).match(parText).hasMatch();
}

bool tZ72CercaTextos::Coincideix(const tZ72CamiCarpeta& parCami, const QString& parNom) const
{
    // The extension does not count: "carta.rtf" is compared as "carta". A dot in first place is no
    // extension, so such a name stays whole. An empty value is contained in every name and so
    // matches every text.
    const int punt = parNom.lastIndexOf(u'.');
    const QString base = punt > 0 ? parNom.left(punt) : parNom;
    if (base.contains(fValor, Qt::CaseInsensitive))
        return true;
    if (!fDinsRTF)
        return false;
    // fContinguts is keyed by name alone, which is enough because it holds just the current
    // folder. A text not found there is read on its own.
    const auto llegit = fContinguts.constFind(parNom);
    const QByteArray rtf = llegit != fContinguts.cend() ? *llegit : fB.DonaContingutTexte(parNom, parCami);
    if (rtf.isEmpty())
        return false;
    // The body's text in one pass over the bytes; read into a document only where that pass cannot
    // tell what the document would hold (a table in the body).
    switch (TextPlaRTF(rtf, fText)) {
    case ttpNoLlegible:
        return false;  // a text that cannot be read counts as no match
    case ttpText:
        // fText was filled by the pass over the bytes, and fPatro is the pattern prepared in
        // Inicia.
        return fValor.isEmpty() || fPatro.match(fText).hasMatch();
    case ttpCalLector:
        break;
    }
    // One document for the whole search, each text read into it over the one before.
    if (!fDocument)
        fDocument = std::make_unique<tZ72DocumentRTF>();
    if (!fDocument->LlegeixRTFEnSerie(rtf))
        return false;  // any failure counts as no match
    return fValor.isEmpty() || fPatro.match(fDocument->EscriuText()).hasMatch();
}

QString tZ72CercaTextos::Seguent(const std::function<bool(const QString&)>& parProgres)
{
    // After steps back, the known matches are given again before searching on. With three found
    // and fIdx back at 0, the next two calls return the second and third, and the one after
    // resumes the search.
    if (fIdx + 1 < fCoincidents.size())
        return fCoincidents.at(++fIdx);
    fActiva = true;
    // Every batch of folders gone through runs the same read: prepared once for this step.
    dal::StatementReuse reutilitza(fB.Connexio());
    // Done here and not in Inicia so that the first read also falls under the statement reuse
    // opened just above.
    if (fPerExplorar) {
        fPerExplorar = false;
        Explora();
    }
    while (!fPendents.isEmpty()) {
        const tZ72CamiCarpeta cami = CamiDeCercaTextos(fPendents.first());
        while (fPosArxiu < fArxius.size()) {
            // The position advances before the test, so after a match the next call goes on with
            // the following text of the same folder.
            const QString nom = fArxius.at(fPosArxiu++);
            if (Coincideix(cami, nom)) {
                QString m = fPendents.first();
                // The root's path already ends in the separator; adding another would put an empty
                // level in front of the name.
                if (!m.endsWith(kSep))
                    m += kSep;
                fCoincidents << m + nom;
                fIdx = int(fCoincidents.size()) - 1;
                return fCoincidents.last();
            }
        }
        fPendents.removeFirst();
        if (fPendents.isEmpty())
            break;
        // Asked before each folder after the first, with its path joined by slashes. An answer of
        // false ends the search and drops its matches; fCancelada then tells this empty result
        // from that of a search that ran out.
        if (parProgres && !parProgres(CamiDeCercaTextos(fPendents.first()).join(u'/'))) {
            Acaba();
            fCancelada = true;
            return {};
        }
        Explora();
    }
    // When the folders run out the matches and fIdx stay as they are, so Anterior still works from
    // the last one.
    return {};
}

QString tZ72CercaTextos::Anterior()
{
    // At the first match, or with none, the answer is empty and fIdx does not move, so Seguent
    // goes on from the same place.
    if (fIdx <= 0)
        return {};
    return fCoincidents.at(--fIdx);
}
