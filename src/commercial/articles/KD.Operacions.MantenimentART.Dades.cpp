/*
 * Loads and stores the data that hangs from an article, works out its formula prices and stock
 * figures, and builds the queries of its operations, including the databases of earlier years.
 * Lists are saved by replacement: the old rows are deleted and the new ones inserted. Several
 * writers wrap this in TransaccioArticle, which joins a transaction already open; the paragraph,
 * delete and copy functions leave the transaction to their caller. Writers answer false with a
 * reason in the optional parError, while loaders return an empty list. Table definitions of the
 * main thread decide which column names may enter the SQL text.
 */
#include "KD.Operacions.MantenimentART.Dades.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QSet>

namespace {

// Language texts of the operations grid's party column.
constexpr int kTextSenseClient = 33082;
constexpr int kTextTraspas = 33164;

// Trims the right side and keeps leading blanks: "  ab  " becomes "  ab". It serves for
// description lines, where an indent is content, and for the formulas of a section.
QString SenseBlancsFinals(const QString& parText)
{
    qsizetype n = parText.size();
    while (n > 0 && parText.at(n - 1).isSpace())
        --n;
    return parText.left(n);
}

// Callers that do not want the reason pass null, so the writers can report errors without testing
// the pointer themselves.
void PosaError(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// Null before the global object exists; the helpers built on it then report that there is no
// definition.
tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// The pointer is borrowed from the main thread's table list, so it must not be kept beyond a
// change of that list. Null means no main thread or an unknown table.
const tZ72DefTaula* DefinicioTaula(const QString& parTaula)
{
    tZ72DadesDeThread* thread = Principal();
    if (!thread)
        return nullptr;
    const int i = thread->QuinaTaulaEs(parTaula);
    return i >= 0 ? &thread->Taules.at(size_t(i)) : nullptr;
}

// Ignores case, because row keys may come in either case. A null definition gives null, which lets
// callers chain this with DefinicioTaula without a test between them.
const tZ72DefinicioCamp* DefinicioCampTaula(const tZ72DefTaula* parDef, const QString& parCamp)
{
    if (!parDef)
        return nullptr;
    for (int i = 0; i < parDef->DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c = parDef->DefCamps.Items(i);
        if (c && c->NomCamp.compare(parCamp, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

// A value typed in a grid cell as the column's type wants it bound (blank -> null).
QVariant ValorPerCamp(const tZ72DefinicioCamp* parCamp, const QVariant& parValor)
{
    // Values that are not text already have a type and pass through untouched; the conversions
    // below are for what a user typed.
    if (parValor.typeId() != QMetaType::QString)
        return parValor;
    const QString text = parValor.toString();
    if (!parCamp)
        return text;
    if (EsTipusDadaNumeric(parCamp->Tipus)) {
        if (text.trimmed().isEmpty())
            return QVariant();
        QString t = text;
        // Thousands separators go before parsing: with "." as separator, "1.250" is read as 1250.
        // A column without decimals is bound as a 64-bit integer, and the conversion cuts the
        // fraction, so 12.9 goes in as 12.
        t.remove(DonaSeparadorMilers());
        const Money m = TextAMoneda(t.trimmed());
        if (parCamp->Decimals == 0)
            return QVariant::fromValue(qint64(m.toDouble()));
        return QVariant::fromValue(m);
    }
    if (parCamp->Tipus == tData) {
        if (text.trimmed().isEmpty())
            return QVariant();
        // A text that DataDeText rejects with an Exception is bound as null, just as a blank one
        // is.
        try {
            return DataDeText(text.trimmed());
        } catch (const Exception&) {
            return QVariant();
        }
    }
    // Other column types keep the text exactly as typed, blanks included; the change from blank to
    // null applies to numbers and dates.
    return text;
}

QString Missatge(const dal::DbError& parError)
{
    return parError.message;
}

// Runs a statement on the connection's default transaction; false with the engine's reason.
bool Executa(dal::Connection& parConnexio, const QString& parSQL, const QVariantMap& parParams, QString* parError)
{
    if (parConnexio.ExecSQL(parSQL, parParams))
        return true;
    PosaError(parError, Missatge(parConnexio.LastError()));
    return false;
}

// One transaction of the connection's default transaction: rolled back unless committed.
class TransaccioArticle {
public:
    explicit TransaccioArticle(dal::Connection& parConnexio) : fConnexio(parConnexio)
    {
        // A transaction is started only when none is open. Otherwise this object joins the
        // caller's, and neither its Commit nor its destructor ends it, so a save can be part of a
        // larger one.
        fPropia = !fConnexio.InTransaction();
        if (fPropia)
            fConnexio.StartTransaction();
    }
    // Covers the early returns of the writers: leaving before Commit undoes a transaction started
    // here, including a DELETE that had already run.
    ~TransaccioArticle()
    {
        if (fPropia && !fAcabada)
            fConnexio.Rollback();
    }
    bool Commit(QString* parError)
    {
        // Marked finished before the attempt, because a failed commit is rolled back right here
        // and the destructor must not do it a second time. In a joined transaction this returns
        // true without committing; the rows last only if the caller commits.
        fAcabada = true;
        if (!fPropia || fConnexio.Commit())
            return true;
        // The reason is copied before Rollback uses the same connection, which could replace the
        // last error.
        PosaError(parError, Missatge(fConnexio.LastError()));
        fConnexio.Rollback();
        return false;
    }

private:
    dal::Connection& fConnexio;
    bool fPropia = false;
    bool fAcabada = false;
};

// Gives the column that orders the rows when they are loaded, so a grid shows them in the same
// sequence each time.
QString CampSatellitClau(tKDSatellit s)
{
    switch (s) {
    case tKDSatellit::Barems: return QStringLiteral("B_ID");
    case tKDSatellit::CodisAddicionals: return QStringLiteral("D_CODADI");
    case tKDSatellit::NumerosFabricacio: return QStringLiteral("D_NUMFAB");
    case tKDSatellit::Partides: return QStringLiteral("Z_PARTIDA");
    }
    return {};
}

// Null and invalid values become an empty text, and money goes through MonedaAText so that it
// reads like the other amounts instead of relying on the variant's own conversion.
QString Text(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.canConvert<Money>() && v.typeId() == qMetaTypeId<Money>())
        return MonedaAText(v.value<Money>());
    return v.toString();
}

}  // namespace

// Takes a snapshot of the company's switches. The copy does not follow later changes of the
// settings, so it has to be read again after one.
tKDOpcionsArticle tKDOpcionsArticle::Llegeix(tZ72DadesDeThread* parThread)
{
    tKDOpcionsArticle o;
    o.Idiomes = IdiomesActius(parThread);
    o.Multilinia = MultiliniaActiu(parThread);
    o.Barems = BaremsActius(parThread);
    o.CodisAddicionals = CodisAddicionalsActius(parThread);
    o.NumerosFabricacio = NumerosFabricacioActius(parThread);
    o.Partides = TracabilitatActiva(parThread);
    o.MultiMagatzem = MultiMagatzemActiu(parThread);
    o.PreusEspecials = PreusEspecialsActius(parThread);
    o.SeccionsAddicionals = SeccionsAddicionalsActives(parThread);
    o.TallesColors = TallesColorsActius(parThread);
    return o;
}

// The names from this function are pasted into SQL text, so they must go on coming from this fixed
// list and not from input.
QString TaulaSatellit(tKDSatellit parSatellit)
{
    switch (parSatellit) {
    case tKDSatellit::Barems: return QStringLiteral("KDBAR");
    case tKDSatellit::CodisAddicionals: return QStringLiteral("KDARA");
    case tKDSatellit::NumerosFabricacio: return QStringLiteral("KDNFA");
    case tKDSatellit::Partides: return QStringLiteral("KDPAR");
    }
    return {};
}

// Must stay in step with TaulaSatellit: the pair forms the WHERE of the load and of the delete.
// KDARA and KDNFA both use D_CODIGO, so the column alone does not tell the table.
QString CampArticleSatellit(tKDSatellit parSatellit)
{
    switch (parSatellit) {
    case tKDSatellit::Barems: return QStringLiteral("B_CODIGO");
    case tKDSatellit::CodisAddicionals: return QStringLiteral("D_CODIGO");
    case tKDSatellit::NumerosFabricacio: return QStringLiteral("D_CODIGO");
    case tKDSatellit::Partides: return QStringLiteral("Z_CODIGO");
    }
    return {};
}

// Returns the rows as maps from column name to value. An empty list stands both for an article
// without rows and for a query that did not open.
QList<tKDFilaSatellit> CarregaFilesSatellit(dal::Connection& parConnexio, tKDSatellit parSatellit, const QString& parCodi)
{
    QList<tKDFilaSatellit> files;
    dal::Query q(parConnexio, QStringLiteral("SELECT * FROM %1 WHERE %2=:par0 ORDER BY %3")
                                   .arg(TaulaSatellit(parSatellit), CampArticleSatellit(parSatellit), CampSatellitClau(parSatellit)));
    q.SetParam(QStringLiteral("par0"), parCodi);
    if (!q.Open())
        return files;
    while (!q.Eof()) {
        tKDFilaSatellit fila;
        // Keys are put in upper case, the form in which GravaFilesSatellit compares them with its
        // column names.
        for (int i = 0; i < q.FieldCount(); ++i)
            fila.insert(q.FieldName(i).toUpper(), q.Value(i));
        files.append(fila);
        q.Next();
    }
    q.Close();
    return files;
}

// Replaces the article's whole set of rows with parFiles, so a row missing from the list is
// deleted and an empty list clears the table for that article. The checks run before the
// transaction, the stock of batches is read before the delete, and the commit comes last.
bool GravaFilesSatellit(dal::Connection& parConnexio, tKDSatellit parSatellit, const QString& parCodi,
                        const QList<tKDFilaSatellit>& parFiles, QString* parError)
{
    const QString taula = TaulaSatellit(parSatellit);
    const QString campArticle = CampArticleSatellit(parSatellit);
    // Column names are pasted into the INSERT while values travel as parameters, hence the check
    // against the definition. Without a definition, a row that has columns is refused.
    const tZ72DefTaula* def = DefinicioTaula(taula);
    // Only the table's own columns reach the statement.
    for (const tKDFilaSatellit& fila : parFiles)
        for (auto it = fila.cbegin(); it != fila.cend(); ++it)
            if (!def || !DefinicioCampTaula(def, it.key())) {
                PosaError(parError, QStringLiteral("%1 no tiene la columna %2").arg(taula, it.key()));
                return false;
            }
    TransaccioArticle transaccio(parConnexio);
    // Stock already posted to a batch stays as the database holds it.
    QHash<QString, std::pair<QVariant, QVariant>> existenciesPartides;
    // This has to run before the DELETE, which would take the figures with it. Batches are matched
    // by trimmed upper-case code, so a stored "l-7  " and a typed "L-7" are the same batch.
    if (parSatellit == tKDSatellit::Partides) {
        dal::Query q(parConnexio, QStringLiteral("SELECT Z_PARTIDA, Z_EXISTEN, Z_EX_INICI FROM KDPAR WHERE Z_CODIGO=:par0"));
        q.SetParam(QStringLiteral("par0"), parCodi);
        if (!q.Open()) {
            PosaError(parError, Missatge(q.LastError()));
            return false;
        }
        while (!q.Eof()) {
            existenciesPartides.insert(q.Value(0).toString().trimmed().toUpper(), {q.Value(1), q.Value(2)});
            q.Next();
        }
        q.Close();
    }
    // From here on the old rows are gone inside the transaction, and a return before Commit brings
    // them back if the transaction was started here.
    if (!Executa(parConnexio, QStringLiteral("DELETE FROM %1 WHERE %2=:par0").arg(taula, campArticle),
                 {{QStringLiteral("par0"), parCodi}}, parError))
        return false;
    // B_ID is kept out of the INSERT, so a rewritten row does not carry its old B_ID back. Nothing
    // should hold on to a B_ID across a save.
    const QString clauGenerada = parSatellit == tKDSatellit::Barems ? QStringLiteral("B_ID") : QString();
    for (const tKDFilaSatellit& fila : parFiles) {
        // The article code always comes from parCodi as :C0. The same column inside the row is
        // skipped below, which lets rows loaded from one article be stored under another.
        QStringList columnes{campArticle}, valors{QStringLiteral(":C0")};
        QVariantMap params{{QStringLiteral("C0"), parCodi}};
        int n = 1;
        // Copying under upper-case keys makes the comparisons below exact and merges keys that
        // differ just in case; the last one read wins.
        QVariantMap valorsFila;
        for (auto it = fila.cbegin(); it != fila.cend(); ++it)
            valorsFila.insert(it.key().toUpper(), it.value());
        if (parSatellit == tKDSatellit::Partides) {
            const auto e = existenciesPartides.constFind(valorsFila.value(QStringLiteral("Z_PARTIDA")).toString().trimmed().toUpper());
            // A batch the database already knew gets its stored stock back over whatever the row
            // says. A new batch keeps the figures of the row.
            if (e != existenciesPartides.cend()) {
                valorsFila.insert(QStringLiteral("Z_EXISTEN"), e->first);
                valorsFila.insert(QStringLiteral("Z_EX_INICI"), e->second);
            }
        }
        for (auto it = valorsFila.cbegin(); it != valorsFila.cend(); ++it) {
            if (it.key() == campArticle || it.key() == clauGenerada)
                continue;
            // Columns and parameters grow together from C1. A row of additional codes holding just
            // D_CODADI gives INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES (:C0,:C1).
            const QString p = QStringLiteral("C%1").arg(n++);
            columnes.append(it.key());
            valors.append(QLatin1Char(':') + p);
            params.insert(p, ValorPerCamp(DefinicioCampTaula(def, it.key()), it.value()));
        }
        if (!Executa(parConnexio,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(taula, columnes.join(u','), valors.join(u',')),
                     params, parError))
            return false;
    }
    return transaccio.Commit(parError);
}

// The table has no type column; the type is worked out from which of the three numbers is null. As
// with the other loaders, a failed query gives an empty list.
QList<tKDPreuEspecial> CarregaPreusEspecials(dal::Connection& parConnexio, const QString& parCodi,
                                             const QString& parRefProvArticle)
{
    QList<tKDPreuEspecial> files;
    // The code below reads the columns by position: 2 to 4 are the numbers, 5 to 7 the reference,
    // price and discount, 8 to 10 the names. A change in this list must be carried there.
    dal::Query q(parConnexio,
                 QStringLiteral("SELECT Q_CODIGO, Q_SECCION, Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_REF_PROV, Q_PRECIO, Q_DTO, "
                                "C_EMPRESA, P_EMPRESA, S_NOMBRE FROM KDAPE LEFT JOIN KDCLI ON KDAPE.Q_NUM_CLI=KDCLI.C_NUMERO "
                                "LEFT JOIN KDPRO ON KDAPE.Q_NUM_PRO=KDPRO.P_NUMERO LEFT JOIN KDSEC ON "
                                "KDAPE.Q_GRUPO=KDSEC.S_NUMERO WHERE Q_CODIGO=:pCODIGO ORDER BY Q_NUM_PRO, Q_GRUPO, Q_NUM_CLI "));
    q.SetParam(QStringLiteral("pCODIGO"), parCodi);
    if (!q.Open())
        return files;
    while (!q.Eof()) {
        tKDPreuEspecial f;
        const bool senseProv = q.IsNull(3), senseGrup = q.IsNull(4), senseClient = q.IsNull(2);
        // The order of the tests matters. A row with Q_NUM_PRO=12 and the other two null fails
        // here and becomes "P" with number 12; a row with all three null is taken as "C" with an
        // empty number; what is left is "G".
        if (senseProv && senseGrup) {
            f.Tipus = QStringLiteral("C");
            f.Numero = Text(q.Value(2));
            f.Nom = Text(q.Value(8)).trimmed();
            f.RefProv = parRefProvArticle;
        } else if (senseClient && senseGrup) {
            f.Tipus = QStringLiteral("P");
            f.Numero = Text(q.Value(3));
            f.Nom = Text(q.Value(9)).trimmed();
            // Just the supplier rows have a reference of their own. Client and group rows show the
            // article's, which GravaPreusEspecials does not write back.
            f.RefProv = Text(q.Value(5)).trimmed();
        } else {
            f.Tipus = QStringLiteral("G");
            f.Numero = Text(q.Value(4));
            f.Nom = Text(q.Value(10)).trimmed();
            f.RefProv = parRefProvArticle;
        }
        f.Preu = Text(q.Value(6));
        f.Dto = Text(q.Value(7));
        files.append(f);
        q.Next();
    }
    q.Close();
    return files;
}

bool GravaPreusEspecials(dal::Connection& parConnexio, const QString& parCodi, const QList<tKDPreuEspecial>& parFiles,
                         QString* parError)
{
    // The types are checked for the whole list before anything is deleted, so a bad row leaves the
    // stored prices untouched.
    for (const tKDPreuEspecial& f : parFiles) {
        const QString t = f.Tipus.trimmed().toUpper();
        if (t != QLatin1String("C") && t != QLatin1String("P") && t != QLatin1String("G")) {
            PosaError(parError, QStringLiteral("Tipo de precio especial incorrecto: \"%1\"").arg(f.Tipus));
            return false;
        }
    }
    TransaccioArticle transaccio(parConnexio);
    if (!Executa(parConnexio, QStringLiteral("DELETE FROM KDAPE WHERE Q_CODIGO=:pCODIGO"), {{QStringLiteral("pCODIGO"), parCodi}},
                 parError))
        return false;
    // One prepared statement for every row.
    dal::Query ins(parConnexio, QStringLiteral("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_REF_PROV, Q_PRECIO, Q_DTO) "
                                               "VALUES (:pCODIGO, :pNUMCLI, :pNUMPRO, :pGRUPO, :pREFPROV, :pPRECIO, :pDTO)"));
    for (const tKDPreuEspecial& f : parFiles) {
        const QString t = f.Tipus.trimmed().toUpper();
        // Party numbers and the discount are taken as whole numbers, the price as money.
        const QVariant numero = QVariant::fromValue(qint64(TextAEnter(f.Numero)));
        // The statement is reused, so the numbers of the row before must go first. Otherwise a
        // supplier row after a client row would carry both numbers, and CarregaPreusEspecials
        // would read it as "G".
        ins.ClearParams();
        ins.SetParam(QStringLiteral("pCODIGO"), parCodi);
        if (t == QLatin1String("C"))
            ins.SetParam(QStringLiteral("pNUMCLI"), numero);
        else if (t == QLatin1String("P")) {
            ins.SetParam(QStringLiteral("pNUMPRO"), numero);
            ins.SetParam(QStringLiteral("pREFPROV"), f.RefProv);
        } else
            ins.SetParam(QStringLiteral("pGRUPO"), numero);
        ins.SetParam(QStringLiteral("pPRECIO"), QVariant::fromValue(TextAMoneda(f.Preu)));
        ins.SetParam(QStringLiteral("pDTO"), TextAEnter(f.Dto));
        if (!ins.Exec()) {
            PosaError(parError, Missatge(ins.LastError()));
            return false;
        }
    }
    return transaccio.Commit(parError);
}

// Stores up to five sections packed to the left: {"3", "", "8"} puts 3 in A_SECA1, 8 in A_SECA2
// and null in the other three. Further sections are ignored.
bool GravaSeccionsAddicionals(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parSeccions,
                              QString* parError)
{
    QVariantMap params{{QStringLiteral("par0"), parCodi}};
    int slot = 1;
    for (const QString& s : parSeccions) {
        if (slot > 5)
            break;
        if (s.trimmed().isEmpty())
            continue;
        params.insert(QStringLiteral("S%1").arg(slot++), TextAEnter(s));
    }
    // Carries on from the slot where the first loop stopped. The free slots must be bound to null,
    // both because the UPDATE names all five and to clear sections removed by the user.
    for (; slot <= 5; ++slot)
        params.insert(QStringLiteral("S%1").arg(slot), QVariant());
    TransaccioArticle transaccio(parConnexio);
    if (!Executa(parConnexio,
                 QStringLiteral("UPDATE KDART SET A_SECA1=:S1, A_SECA2=:S2, A_SECA3=:S3, A_SECA4=:S4, A_SECA5=:S5 WHERE A_CODIGO=:par0"),
                 params, parError))
        return false;
    return transaccio.Commit(parError);
}

QStringList CarregaDescripcions(dal::Connection& parConnexio, const QString& parCodi)
{
    QStringList llista;
    dal::Query q(parConnexio, QStringLiteral("SELECT K_LINEA, K_DESCRIP FROM KDDMM WHERE K_CODIGO=:par0 ORDER BY K_LINEA"));
    q.SetParam(QStringLiteral("par0"), parCodi);
    if (!q.Open())
        return llista;
    while (!q.Eof()) {
        const int n = q.Value(0).toInt();
        // Line numbers below 1 have no place in the list and are left out.
        if (n >= 1) {
            while (llista.size() < n)
                llista.append(QString());
            llista[n - 1] = SenseBlancsFinals(q.Value(1).toString());
        }
        q.Next();
    }
    q.Close();
    return llista;
}

bool GravaDescripcionsIdiomes(dal::Connection& parConnexio, const QString& parCodi, const QStringList& parTextos,
                              QString* parError)
{
    TransaccioArticle transaccio(parConnexio);
    if (!Executa(parConnexio, QStringLiteral("DELETE FROM KDDMM WHERE K_CODIGO=:par0"), {{QStringLiteral("par0"), parCodi}}, parError))
        return false;
    for (int r = 0; r < parTextos.size(); ++r) {
        if (parTextos.at(r).trimmed().isEmpty())
            continue;
        if (!Executa(parConnexio, QStringLiteral("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) VALUES (:C, :L, :D)"),
                     {{QStringLiteral("C"), parCodi}, {QStringLiteral("L"), r + 1}, {QStringLiteral("D"), parTextos.at(r)}},
                     parError))
            return false;
    }
    return transaccio.Commit(parError);
}

// The length comes from the main thread's definition of KDDMM, whatever thread is passed, and is
// 30 when the definition is missing or gives no length.
int LongitudDescripcioLinia(tZ72DadesDeThread*)
{
    const tZ72DefinicioCamp* c = DefinicioCampTaula(DefinicioTaula(QStringLiteral("KDDMM")), QStringLiteral("K_DESCRIP"));
    return c && c->Longitud > 0 ? c->Longitud : 30;
}

// Stores one paragraph per line of KDDMM. It opens no transaction, so when an INSERT fails after
// the DELETE, it is the caller's transaction that has to undo both.
bool GravaParagrafsMultilinia(dal::Connection& parConnexio, const QString& parCodi, QStringList parParagrafs,
                              QString* parError)
{
    // The list is a copy, so it can be shortened here. Blank paragraphs at the end are dropped,
    // while those in the middle are stored to keep the spacing.
    while (!parParagrafs.isEmpty() && parParagrafs.last().trimmed().isEmpty())
        parParagrafs.removeLast();
    const int maxim = LongitudDescripcioLinia(nullptr);
    // Lengths are checked before the DELETE, so a paragraph that does not fit leaves the old text
    // in place. One of exactly the maximum length is accepted.
    for (int p = 0; p < parParagrafs.size(); ++p)
        if (parParagrafs.at(p).size() > maxim) {
            PosaError(parError, QStringLiteral("El párrafo %1 de la descripción tiene %2 caracteres; caben %3")
                                    .arg(p + 1)
                                    .arg(parParagrafs.at(p).size())
                                    .arg(maxim));
            return false;
        }
    if (!Executa(parConnexio, QStringLiteral("DELETE FROM KDDMM WHERE K_CODIGO=:par0"), {{QStringLiteral("par0"), parCodi}}, parError))
        return false;
    dal::Query ins(parConnexio, QStringLiteral("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) VALUES (:pCODIGO, :pLINEA, :pDESCRIP)"));
    for (int p = 0; p < parParagrafs.size(); ++p) {
        // All three parameters are set again on each pass, so the statement can be reused without
        // clearing them.
        ins.SetParam(QStringLiteral("pCODIGO"), parCodi);
        ins.SetParam(QStringLiteral("pLINEA"), p + 1);
        ins.SetParam(QStringLiteral("pDESCRIP"), parParagrafs.at(p));
        if (!ins.Exec()) {
            PosaError(parError, Missatge(ins.LastError()));
            return false;
        }
    }
    return true;
}

// Clears the dependent tables whatever the company's options are, so rows kept from an option now
// switched off go too. It does not touch KDART and stops at the first failure; the caller provides
// the transaction.
bool EsborraSatellitsArticle(dal::Connection& parConnexio, const QString& parCodi, QString* parError)
{
    static const char* const sentencies[] = {
        "DELETE FROM KDDMM WHERE K_CODIGO=:par0", "DELETE FROM KDAPE WHERE Q_CODIGO=:par0",
        "DELETE FROM KDBAR WHERE B_CODIGO=:par0", "DELETE FROM KDARA WHERE D_CODIGO=:par0",
        "DELETE FROM KDNFA WHERE D_CODIGO=:par0", "DELETE FROM KDPAR WHERE Z_CODIGO=:par0",
        "DELETE FROM KDSMA WHERE Y_CODIGO=:par0",
    };
    for (const char* s : sentencies)
        if (!Executa(parConnexio, QString::fromLatin1(s), {{QStringLiteral("par0"), parCodi}}, parError))
            return false;
    return true;
}

// Tells what would be lost with the article, by means of a single query. If the query fails or the
// article does not exist, the result comes back as constructed.
tKDAvisEsborrar AvisosEsborrarArticle(dal::Connection& parConnexio, const tKDOpcionsArticle& o, const QString& parArticle)
{
    tKDAvisEsborrar a;
    // An option that is off still contributes a constant 0, so the columns keep positions 0 to 4
    // and the two stock columns stay at 5 and 6. For the warehouses, rows with zero stock do not
    // count.
    const QStringList columnes{
        o.PreusEspecials ? QStringLiteral("(SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO=:par0) AS PRECIOS_ESP") : QStringLiteral("0 AS PRECIOS_ESP"),
        o.Barems ? QStringLiteral("(SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO=:par0) AS BAREMOS") : QStringLiteral("0 AS BAREMOS"),
        o.Partides ? QStringLiteral("(SELECT COUNT(*) FROM KDPAR WHERE Z_CODIGO=:par0) AS PARTIDAS") : QStringLiteral("0 AS PARTIDAS"),
        o.CodisAddicionals ? QStringLiteral("(SELECT COUNT(*) FROM KDARA WHERE D_CODIGO=:par0) AS CODIGOS_ADD") : QStringLiteral("0 AS CODIGOS_ADD"),
        o.MultiMagatzem ? QStringLiteral("(SELECT COUNT(*) FROM KDSMA WHERE (Y_CODIGO=:par0) AND (Y_EXISTEN<>0)) AS MULTIALMACEN")
                        : QStringLiteral("0 AS MULTIALMACEN"),
    };
    dal::Query q(parConnexio, QStringLiteral("SELECT ") + columnes.join(u',') +
                                  QStringLiteral(", A_EXISTEN, A_CAJ_EXI FROM KDART WHERE A_CODIGO=:par0"));
    q.SetParam(QStringLiteral("par0"), parArticle);
    if (!q.Open() || q.Eof())
        return a;
    a.PreusEsp = q.Value(0).toLongLong() != 0;
    a.Barems = q.Value(1).toLongLong() != 0;
    a.Partides = q.Value(2).toLongLong() != 0;
    a.CodisAdd = q.Value(3).toLongLong() != 0;
    a.Multimagatzem = q.Value(4).toLongLong() != 0;
    // Tests for not zero rather than above zero, so negative stock also raises the warning.
    a.Existencia = !VariantAMoneda(q.Value(5)).isZero() || !VariantAMoneda(q.Value(6)).isZero();
    q.Close();
    return a;
}

namespace {

// The new code as a value of a select list: Firebird wants its type told.
QString NouEnSelect(dal::Connection& parConnexio)
{
    return parConnexio.engine() == dal::Engine::Firebird ? QStringLiteral("CAST(:NOU AS VARCHAR(13))") : QStringLiteral(":NOU");
}

}  // namespace

// Copies the description lines and, for a composite article, its components. The rows are copied
// inside the database by INSERT ... SELECT. No transaction is opened here, and the KDART row of
// parNou must exist before the call, because the last step is an UPDATE of it.
bool CopiaDadesArticle(dal::Connection& parConnexio, const tKDOpcionsArticle& parOpcions, const QString& parOrigen,
                       const QString& parNou, QString* parError)
{
    const QVariantMap codis{{QStringLiteral("NOU"), parNou}, {QStringLiteral("ORIGEN"), parOrigen}};
    if (parOpcions.Descripcions()
        && !Executa(parConnexio,
                    QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) SELECT ") + NouEnSelect(parConnexio) +
                        QStringLiteral(",B.K_LINEA,B.K_DESCRIP FROM KDDMM B WHERE B.K_CODIGO=:ORIGEN"),
                    codis, parError))
        return false;
    dal::Query q(parConnexio, QStringLiteral("SELECT A_ESCAND FROM KDART WHERE A_CODIGO=:CODIGO"));
    q.SetParam(QStringLiteral("CODIGO"), parOrigen);
    if (!q.Open()) {
        PosaError(parError, Missatge(q.LastError()));
        return false;
    }
    // The components are copied when the source is marked "S"; for any other value, or a source
    // not found, the work ends here with success.
    const bool compost = !q.Eof() && q.Value(0).toString().trimmed() == QLatin1String("S");
    q.Close();
    if (!compost)
        return true;
    if (!Executa(parConnexio,
                 QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_REF_PROV,E_CANT_SIM,E_MERMA,E_FASE) "
                                "SELECT ") + NouEnSelect(parConnexio) +
                     QStringLiteral(",B.E_LINEA,B.E_COD_SIM,B.E_DESCRIP,B.E_REF_PROV,B.E_CANT_SIM,"
                                "B.E_MERMA,B.E_FASE FROM KDESC B WHERE B.E_COD_COM=:ORIGEN"),
                 codis, parError))
        return false;
    // The new article is marked as composite after its components are in place, so a failed copy
    // returns before the mark is set.
    return Executa(parConnexio, QStringLiteral("UPDATE KDART SET A_ESCAND='S' WHERE A_CODIGO=:NOU"), {{QStringLiteral("NOU"), parNou}},
                   parError);
}

// True when the average cost must survive a new purchase price: there is a cost, there is stock,
// and the location is neither of the two special texts. A cost of 4 with 10 in stock at "A1" is
// kept; with stock 0 it is not. The location is compared as it comes, without trimming.
bool MantePreuCostMitja(Money parCostMitja, Money parExistencies, const QString& parUbicacio)
{
    const QString u = parUbicacio;
    return !parCostMitja.isZero() && !parExistencies.isZero() && u != QLatin1String("00000") && u != QLatin1String("00 00");
}

// --- Price formulas ------------------------------------------------------------------------------

namespace {

// The value of a formula as money rounded to the price decimals; false with the reason.
bool AvaluaFormulaPreu(tLLAvaluador& parAv, const QString& parFormula, int parDecimals, Money& parPreu, QString& parMotiu)
{
    try {
        // The number returned by Compila identifies the expression for Avalua and Resultat.
        const int n = parAv.Compila(parFormula);
        parAv.Avalua(n);
        const QVariant r = parAv.Resultat(n);
        // Numeric results are accepted; a formula that gives a text or a logical value is refused
        // with a reason instead of being converted to some price.
        switch (r.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Float:
            parPreu = ArrodoneixMoneda(parDecimals, Money::fromDouble(r.toDouble()));
            return true;
        default:
            parMotiu = QStringLiteral("no da un número");
            return false;
        }
    } catch (const Exception& e) {
        parMotiu = e.message();
    } catch (const std::exception& e) {
        parMotiu = QString::fromLocal8Bit(e.what());
    }
    return false;
}

}  // namespace

// The flags of parPreus go in as requests and come out as what was calculated. With an empty
// parCache the stored article is used; otherwise the typed values replace the stored ones. Having
// no section or no formula is a success with the flags off. With parGravar the requested prices
// are also written to KDART.
bool CalculaPreusFormules(tZ72DadesDeThread* parThread, const QString& parCodi, const QVariantMap& parCache,
                          bool parGravar, tKDPreusFormula& parPreus, QString* parError)
{
    // The requests are copied before the flags are cleared, so the early returns below leave no
    // flag set.
    const bool demanaPC = parPreus.PC, demanaPV1 = parPreus.PV1, demanaPV2 = parPreus.PV2, demanaPV3 = parPreus.PV3;
    parPreus.PC = parPreus.PV1 = parPreus.PV2 = parPreus.PV3 = false;
    if (!EmpresaConnectada(parThread)) {
        PosaError(parError, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    dal::Connection& connexio = parThread->ConnexioEmpresa();
    const tZ72DefTaula* def = DefinicioTaula(QStringLiteral("KDART"));
    QString columnes;
    QVariantMap cache;
    // The keys become aliases in the SELECT, so a name that is not a column of KDART is refused
    // before it can reach the SQL.
    for (auto it = parCache.cbegin(); it != parCache.cend(); ++it) {
        if (!DefinicioCampTaula(def, it.key())) {
            PosaError(parError, QStringLiteral("KDART no tiene la columna %1").arg(it.key()));
            return false;
        }
        cache.insert(it.key().toUpper(), it.value());
    }
    if (cache.isEmpty()) {
        columnes = QStringLiteral("KDART.*");
    } else {
        QStringList llista;
        // Columns found in the cache are left out here and added below as literals, so a name does
        // not appear twice in the row. Memo columns are skipped, while A_CODIGO is kept from the
        // table.
        for (int i = 0; def && i < def->DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp* c = def->DefCamps.Items(i);
            if (c && c->Tipus != tMemorandum && (!cache.contains(c->NomCamp.toUpper()) || c->NomCamp == QLatin1String("A_CODIGO")))
                llista.append(c->NomCamp);
        }
        if (!llista.contains(QStringLiteral("A_CODIGO")))
            llista.append(QStringLiteral("A_CODIGO"));
        columnes = llista.join(u',');
        // The typed values stand in for the stored ones under the same names.
        for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
            // The code is not replaced by a literal; the typed one goes in as the parameter that
            // selects the row.
            if (it.key() == QLatin1String("A_CODIGO"))
                continue;
            const tZ72DefinicioCamp* c = DefinicioCampTaula(def, it.key());
            const QVariant v = ValorPerCamp(c, it.value());
            QString literal;
            // Typed values become SQL literals, with amounts written with a decimal point whatever
            // the user's format is. A whole-number column typed as 3 adds ",3 AS" and its name to
            // the list.
            if (!v.isValid() || v.isNull())
                literal = QStringLiteral("NULL");
            else if (v.typeId() == qMetaTypeId<Money>())
                literal = MonedaATextAmbPunt(v.value<Money>());
            else if (v.typeId() == QMetaType::LongLong)
                literal = QString::number(v.toLongLong());
            else
                literal = parThread->DonaValorConstantCamp(v);
            columnes += QStringLiteral(",") + literal + QStringLiteral(" AS ") + it.key();
        }
    }
    // A transaction of its own: statements that commit the default transaction meanwhile (a
    // settings memo read on first use) must not close the row the evaluator reads.
    dal::Transaction lectura(connexio, dal::TransactionOptions{dal::Isolation::ReadCommittedRecordVersion, true, 0, true});
    // The section and supplier are joined by parameter, not through the article's stored columns,
    // so formulas of a section just typed can be tried before saving. A missing supplier still
    // leaves a row, but a missing section gives none. The reading transaction is declared first
    // and so outlives this query.
    dal::Query fila(connexio, QStringLiteral("SELECT KDSEC.*,KDPRO.*,") + columnes +
                                  QStringLiteral(" FROM KDART JOIN KDSEC ON (S_NUMERO=:par0) LEFT JOIN KDPRO ON (P_NUMERO=:par1) "
                                                 "WHERE (A_CODIGO=:par2)"),
                    connexio.engine() == dal::Engine::Firebird ? &lectura : nullptr);
    QVariant seccio, proveidor, codi = parCodi;
    if (cache.isEmpty()) {
        dal::Query a(connexio, QStringLiteral("SELECT A_SECCION, A_PROVEED FROM KDART WHERE A_CODIGO=:C"));
        a.SetParam(QStringLiteral("C"), parCodi);
        if (!a.Open()) {
            PosaError(parError, Missatge(a.LastError()));
            return false;
        }
        if (a.Eof())
            return true;  // an article not stored yet: no formula
        seccio = a.Value(0);
        proveidor = a.Value(1);
        a.Close();
    } else {
        // With typed values the section is taken from the cache alone. If A_SECCION is absent or
        // blank there, no formula runs, even when the stored article has a section.
        const QString s = cache.value(QStringLiteral("A_SECCION")).toString();
        const QString p = cache.value(QStringLiteral("A_PROVEED")).toString();
        if (!s.trimmed().isEmpty())
            seccio = TextAEnter(s);
        if (!p.trimmed().isEmpty())
            proveidor = TextAEnter(p);
        if (cache.contains(QStringLiteral("A_CODIGO")))
            codi = cache.value(QStringLiteral("A_CODIGO")).toString();
    }
    if (seccio.isNull() || !seccio.isValid())
        return true;  // no section, no formula
    // The evaluator is ready before the row is read: reading the settings may commit the default
    // transaction, which would close the row's cursor.
    tLLAvaluador av;
    TFunctionRecord iva;
    RegistraFuncioIVA(iva);
    av.AfegeixFuncio(iva, nullptr);
    AfegeixVariablesINIAvaluador(av, parThread);
    fila.SetParam(QStringLiteral("par0"), seccio);
    fila.SetParam(QStringLiteral("par1"), proveidor);
    fila.SetParam(QStringLiteral("par2"), codi);
    if (!fila.Open()) {
        PosaError(parError, Missatge(fila.LastError()));
        return false;
    }
    // No row means that the section or the article does not exist, which counts as having no
    // formula.
    if (fila.Eof())
        return true;
    auto columna = [&](const char* nom) { return fila.Value(QLatin1String(nom)); };
    const QString numSeccio = Text(columna("S_NUMERO"));
    // The four arrays below share one index: 0 is the purchase price and 1 to 3 the sale prices.
    // That order is also the order of calculation.
    const QString formules[4] = {SenseBlancsFinals(columna("S_FOR_PC").toString()), SenseBlancsFinals(columna("S_FOR_PV1").toString()),
                                 SenseBlancsFinals(columna("S_FOR_PV2").toString()), SenseBlancsFinals(columna("S_FOR_PV3").toString())};
    const char* const campsPreu[4] = {"A_P_COMPRA", "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3"};
    const char* const campsSeccio[4] = {"S_FOR_PC", "S_FOR_PV1", "S_FOR_PV2", "S_FOR_PV3"};
    const char* const variables[3] = {"AVALUADOR_FOR_PC", "AVALUADOR_FOR_PV1", "AVALUADOR_FOR_PV2"};
    const bool demanats[4] = {demanaPC, demanaPV1, demanaPV2, demanaPV3};
    bool* flags[4] = {&parPreus.PC, &parPreus.PV1, &parPreus.PV2, &parPreus.PV3};
    Money* resultats[4] = {&parPreus.ResultatPC, &parPreus.ResultatPV1, &parPreus.ResultatPV2, &parPreus.ResultatPV3};
    const int decimals = DonaDecimalsPreu(parThread);

    // The evaluator holds a pointer to this local query so that formulas can name its columns. It
    // is detached on both ways out of the loop.
    av.SetQuerySQL(&fila);
    Money preus[4];
    // All four prices are worked out even if just one is requested, because later formulas may
    // build on earlier prices. A formula that fails therefore stops the call even when its own
    // price was not asked for.
    for (int k = 0; k < 4; ++k) {
        QString formula = formules[k];
        if (!formula.trimmed().isEmpty()) {
            // Names of prices already worked out are swapped for variables, so the formula sees
            // the new value and not the stored one. If the purchase price has come out at 10,
            // "A_P_COMPRA*2" becomes "AVALUADOR_FOR_PC*2" and gives 20. A price's own column and
            // later ones still come from the row.
            for (int j = 0; j < k; ++j)
                formula = ReemplacaTot(formula, QLatin1String(campsPreu[j]), QLatin1String(variables[j]), true);
            QString motiu;
            if (!AvaluaFormulaPreu(av, formula, decimals, preus[k], motiu)) {
                av.SetQuerySQL(nullptr);
                parPreus.PC = parPreus.PV1 = parPreus.PV2 = parPreus.PV3 = false;
                // The message quotes the formula as stored in the section, not the text with the
                // variables, so the user can recognise it.
                PosaError(parError, QStringLiteral("La fórmula %1 de la sección %2 (\"%3\") no se puede calcular: %4")
                                        .arg(QLatin1String(campsSeccio[k]), numSeccio, formules[k], motiu));
                return false;
            }
        } else if (cache.contains(QLatin1String(campsPreu[k]))) {
            // Without a formula the price still matters, because later formulas may refer to it:
            // the typed value is taken if there is one, otherwise the stored one.
            preus[k] = VariantAMoneda(ValorPerCamp(DefinicioCampTaula(def, QLatin1String(campsPreu[k])),
                                                   cache.value(QLatin1String(campsPreu[k]))));
        } else {
            preus[k] = VariantAMoneda(columna(campsPreu[k]));
        }
        *flags[k] = demanats[k] && !formules[k].trimmed().isEmpty();
        // The last price needs no variable, since no formula comes after it.
        if (k < 3)
            av.AfegeixVariable(QLatin1String(variables[k]), preus[k].toDouble());
        // Results that were not requested, or have no formula, keep the value the caller gave
        // them.
        if (*flags[k])
            *resultats[k] = preus[k];
    }
    av.SetQuerySQL(nullptr);
    fila.Close();
    // At least one flag is on past this point, so the UPDATE below has something to assign.
    if (!parGravar || !(parPreus.PC || parPreus.PV1 || parPreus.PV2 || parPreus.PV3))
        return true;

    TransaccioArticle transaccio(connexio);
    // Cost, stock and location are read inside the same transaction as the UPDATE that depends on
    // them.
    dal::Query actual(connexio, QStringLiteral("SELECT A_P_COMPRA, A_P_C_PROM, A_EXISTEN, A_UBICACIO FROM KDART WHERE A_CODIGO=:C"));
    actual.SetParam(QStringLiteral("C"), codi);
    if (!actual.Open() || actual.Eof()) {
        // Both cases end the save, but a database error gives the engine's reason and a missing
        // row says that the article does not exist.
        PosaError(parError, actual.LastError().isError() ? Missatge(actual.LastError())
                                                         : QStringLiteral("El artículo %1 no existe").arg(codi.toString()));
        return false;
    }
    QStringList assignacions;
    QVariantMap params{{QStringLiteral("C"), codi}};
    if (parPreus.PC) {
        // The average cost follows the new purchase price unless MantePreuCostMitja says to keep
        // it. A stored purchase price of null also leaves it alone. Both columns share the
        // parameter :PC.
        if (!actual.IsNull(0)
            && !MantePreuCostMitja(VariantAMoneda(actual.Value(1)), VariantAMoneda(actual.Value(2)), actual.Value(3).toString()))
            assignacions.append(QStringLiteral("A_P_C_PROM=:PC"));
        assignacions.append(QStringLiteral("A_P_COMPRA=:PC"));
        params.insert(QStringLiteral("PC"), QVariant::fromValue(parPreus.ResultatPC));
    }
    actual.Close();
    // Starts at 1 because the purchase price was handled above; the parameters are therefore P1 to
    // P3.
    for (int k = 1; k < 4; ++k)
        if (*flags[k]) {
            assignacions.append(QStringLiteral("%1=:P%2").arg(QLatin1String(campsPreu[k])).arg(k));
            params.insert(QStringLiteral("P%1").arg(k), QVariant::fromValue(*resultats[k]));
        }
    if (!Executa(connexio, QStringLiteral("UPDATE KDART SET %1 WHERE A_CODIGO=:C").arg(assignacions.join(u',')), params, parError))
        return false;
    return transaccio.Commit(parError);
}

// --- Stock summary and operations -------------------------------------------------------------------

const QStringList& CampsStockArticle()
{
    // Built once, on first use: index 0 is the opening stock, 1 to 12 the entries as A_ENT_M01 to
    // A_ENT_M12, 13 to 24 the outputs, and 25 to 28 the last four columns.
    static const QStringList camps = [] {
        QStringList c{QStringLiteral("A_EX_INICI")};
        for (int m = 1; m <= 12; ++m)
            c.append(QStringLiteral("A_ENT_M%1").arg(m, 2, 10, QLatin1Char('0')));
        for (int m = 1; m <= 12; ++m)
            c.append(QStringLiteral("A_SAL_M%1").arg(m, 2, 10, QLatin1Char('0')));
        c << QStringLiteral("A_SAL_REG") << QStringLiteral("A_ENT_ANU") << QStringLiteral("A_SAL_ANU") << QStringLiteral("A_EXISTEN");
        return c;
    }();
    return camps;
}

QString EscapaLike(const QString& parText)
{
    QString t = parText;
    // The escape sign is doubled first; done later, it would also double the signs added for the
    // wildcards. "50%_A!" becomes "50!%!_A!!". The query that uses the result must declare ESCAPE
    // '!'.
    t.replace(QLatin1String("!"), QLatin1String("!!"));
    t.replace(QLatin1String("%"), QLatin1String("!%"));
    t.replace(QLatin1String("_"), QLatin1String("!_"));
    return t;
}

// Variants share the text before the first blank: "T10_A 38" gives the pattern "T10!_A %". The
// blank before the wildcard keeps out codes that merely start alike, such as "T10_AB".
QString PatroVariantsArticle(const QString& parCodi)
{
    const qsizetype blanc = parCodi.indexOf(u' ');
    const QString base = blanc >= 0 ? parCodi.left(blanc) : parCodi;
    return EscapaLike(base) + QStringLiteral(" %");
}

// Gives the figures of one article or, with parGlobal, the sums over the variants of its base
// code, the base itself left out. Without a connection or a row, the initial values come back.
tKDValorsStock ValorsStockArticle(dal::Connection& parConnexio, const QString& parCodi, bool parGlobal)
{
    tKDValorsStock valors{};
    if (!parConnexio.Connected())
        return valors;
    QStringList columnes;
    for (const QString& c : CampsStockArticle())
        columnes.append(parGlobal ? QStringLiteral("SUM(%1) AS %1").arg(c) : c);
    // "!" escapes the wildcards: a backslash would mean different things to the two engines.
    const QString escape = QStringLiteral(" ESCAPE '!'");
    dal::Query q(parConnexio, QStringLiteral("SELECT ") + columnes.join(u',') + QStringLiteral(" FROM KDART WHERE ") +
                                  (parGlobal ? QStringLiteral("A_CODIGO LIKE :par0") + escape + QStringLiteral(" AND A_CODIGO<>:par1")
                                             : QStringLiteral("A_CODIGO=:par0")));
    q.SetParam(QStringLiteral("par0"), parGlobal ? PatroVariantsArticle(parCodi) : parCodi);
    if (parGlobal) {
        // Firebird pads a CHAR code with blanks: the base alone would match "base %".
        const qsizetype blanc = parCodi.indexOf(u' ');
        q.SetParam(QStringLiteral("par1"), blanc >= 0 ? parCodi.left(blanc) : parCodi);
    }
    if (!q.Open() || q.Eof())
        return valors;
    // Reads by position, so the size of the result must not exceed the number of columns in
    // CampsStockArticle.
    for (int i = 0; i < int(valors.size()); ++i)
        valors[size_t(i)] = VariantAMoneda(q.Value(i));
    q.Close();
    return valors;
}

namespace {

// Returns the ORDER BY shared by both lists, newest document first, and fills in the article code
// and the channel 'MA' as literals written by the thread for its engine.
QString SQLBaseOperacions(tZ72DadesDeThread* parThread, const QString& parCodi, QString& parCodiLiteral, QString& parMA)
{
    parCodiLiteral = parThread->DonaValorConstantCamp(parCodi);
    parMA = parThread->DonaValorConstantCamp(QStringLiteral("MA"));
    return QStringLiteral("ORDER BY L_CODIGO,L_FECH_DOC DESC,L_ST_STOCK,L_CANAL,L_NUM_ALB,L_NUM_DOC,L_LINEA");
}

}  // namespace

// Lists the 'MA' lines that have a source warehouse. SQLOperacionsArticle excludes precisely
// these, so the two conditions must change together or a line would show in both lists or in
// neither.
QString SQLTraspassosArticle(tZ72DadesDeThread* parThread, const QString& parCodi)
{
    QString codi, ma;
    const QString ordre = SQLBaseOperacions(parThread, parCodi, codi, ma);
    return QStringLiteral("SELECT L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_ALMACEN_S,L_ALMACEN_E,L_CANTIDAD,L_NUM_ALB FROM KDLIN "
                          "WHERE (L_CODIGO=") + codi + QStringLiteral(") AND (L_CANAL=") + ma +
           QStringLiteral(") AND (NOT (L_ALMACEN_S IS NULL)) ") + ordre;
}

QString SQLOperacionsArticle(tZ72DadesDeThread* parThread, const QString& parCodi)
{
    QString codi, ma;
    const QString ordre = SQLBaseOperacions(parThread, parCodi, codi, ma);
    // The two engines name the conditional function differently: IF in MySQL, IIF in Firebird.
    const QString si = parThread->Engine == te_MySql ? QStringLiteral("IF") : QStringLiteral("IIF");
    QStringList canals;
    // Lines of these channels count as outputs; lines of other channels go to the ENTRADA column.
    // A new output channel has to be added here, or it would show as stock coming in.
    for (const char* c : {"C@", "C0", "C1", "C2", "C3", "C4", "C5", "OS"})
        canals.append(QStringLiteral("(L_CANAL='%1')").arg(QLatin1String(c)));
    const QString sortida = canals.join(QStringLiteral(" OR "));
    // The destination warehouse is preferred and the source is used when there is none. Without
    // the warehouse option the column is a constant 0, so the shape of the result does not change.
    const QString magatzem = MultiMagatzemActiu(parThread) ? QStringLiteral("COALESCE(L_ALMACEN_E,L_ALMACEN_S)") : QStringLiteral("0");
    // A language without these texts gives their numbers: the names then stand in Spanish.
    const auto text = [](int id, const char* reserva) {
        const QString t = DonaTextIdioma(id).trimmed();
        return t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(reserva) : t;
    };
    // The texts go into the SQL as literals, so the thread has to quote them; an apostrophe in a
    // translation would otherwise end the literal early.
    const QString senseClient = parThread->DonaValorConstantCamp(text(kTextSenseClient, "Venta sin cliente"));
    const QString traspas = parThread->DonaValorConstantCamp(text(kTextTraspas, "Traspaso entre almacenes"));
    const int decimalsQuantitat = DonaDecimalsQuantitat(parThread);
    // Number and name look for the party in the same order, KDPCL, KDCLI, KDPRO, and must stay in
    // step. KDFAC is joined by the first letter of the channel, so "C1" looks for "C". For 'OS'
    // the output grows by L_DTO per cent: 10 with an L_DTO of 5 gives 10.5, rounded to the
    // quantity decimals.
    return QStringLiteral("SELECT L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,F_NUM_FCO,L_NUM_CLI,L_NUM_PCL,L_NUM_PRO,") + magatzem +
           QStringLiteral(" AS ALMACEN, COALESCE(L_NUM_PCL,L_NUM_CLI,L_NUM_PRO) AS NUMERO_CLPR, ") + si +
           QStringLiteral("(((L_CANAL='C4') OR (L_CANAL='OC') OR (L_CANAL='OS')) AND ((L_NUM_CLI=0) OR (L_NUM_CLI IS NULL)),") +
           senseClient + QStringLiteral(",") + si + QStringLiteral("(L_CANAL='MA',") + traspas +
           QStringLiteral(",COALESCE(A.C_EMPRESA,B.C_EMPRESA,P_EMPRESA))) AS NOMBRE_CLPR, "
                          "L_NUM_ALB,L_DTO,L_DTO_GEN,L_CANTIDAD,L_TIPO_IVA, ") +
           si + QStringLiteral("(") + sortida + QStringLiteral(",0,L_CANTIDAD) AS ENTRADA, ") + si + QStringLiteral("(") + sortida +
           QStringLiteral(",") + si + QStringLiteral("(L_CANAL='OS',ROUND(L_CANTIDAD*(1+(L_DTO/100)),") +
           QString::number(decimalsQuantitat) +
           QStringLiteral("),L_CANTIDAD),0) AS SALIDA, L_P_UNIT FROM KDLIN "
                          "LEFT JOIN KDFAC ON (F_SERIE=L_SERIE) AND (F_CANAL=LEFT(L_CANAL,1)) AND (F_NUM_FAC=L_NUM_DOC) "
                          "LEFT JOIN KDPCL A ON A.C_NUMERO=L_NUM_PCL LEFT JOIN KDCLI B ON B.C_NUMERO=L_NUM_CLI "
                          "LEFT JOIN KDPRO ON P_NUMERO=L_NUM_PRO WHERE (L_CODIGO=") +
           codi + QStringLiteral(") AND ((L_CANAL<>") + ma + QStringLiteral(") OR (L_ALMACEN_S IS NULL)) ") + ordre;
}

// --- Years of the operations ----------------------------------------------------------------------

tKDAnysOperacions::tKDAnysOperacions(tZ72DadesDeThread* parThread)
    : fThread(parThread), fConnexio_ANT(std::make_unique<dal::Connection>()),
      fConnexio_MESANT(std::make_unique<dal::Connection>())
{
}

tKDAnysOperacions::~tKDAnysOperacions() = default;

// Starts again at the current year for another article. It finds out whether the previous year's
// database is open and whether the article has lines in it; a failed count is treated as no lines.
// A null thread is accepted here.
void tKDAnysOperacions::InicialitzaDadesAnyAnterior(const QString& parCodiArticle)
{
    fHiHaAnyAnt = fThread && fThread->ConnexioEmpresaAnterior().Connected();
    fHiHaAnyMesAnt = false;
    fHiHaOperacionsAnyAnt = false;
    if (fHiHaAnyAnt) {
        dal::Query q(fThread->ConnexioEmpresaAnterior(), QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CODIGO=:par0"));
        q.SetParam(QStringLiteral("par0"), parCodiArticle);
        if (q.Open() && !q.Eof())
            fHiHaOperacionsAnyAnt = q.Value(0).toLongLong() > 0;
        q.Close();
    }
    fNumAnysEnreraOperacions = 0;
}

void tKDAnysOperacions::SetNumAnysEnreraOperacions(int parValor)
{
    if (parValor == fNumAnysEnreraOperacions)
        return;
    // Moving towards the present, as from 2 to 1, proves that an older year exists: the one just
    // left. Moving back sets the flag to false, and ConnexioAnyMostrat then looks for that year.
    fHiHaAnyMesAnt = parValor < fNumAnysEnreraOperacions;
    fNumAnysEnreraOperacions = parValor;
}

// Takes the year being shown and tries to open the one before it; the flag records whether that
// worked. The company number is padded to four digits, so "7" becomes "0007".
void tKDAnysOperacions::ComprovaAnyMesAnterior(int parAny, const QString& parEmpresa)
{
    fHiHaAnyMesAnt = false;
    // The connection is reused for the next year tried, so the database of the last check has to
    // be closed first.
    if (fConnexio_MESANT->Connected())
        fConnexio_MESANT->Close();
    fThread->ObraBDEmpresaDeterminada(fThread->Identitat().Programa2, QString::number(parAny - 1),
                                      parEmpresa.rightJustified(4, u'0'), *fConnexio_MESANT);
    fHiHaAnyMesAnt = fConnexio_MESANT->Connected();
}

// Gives the connection for the year chosen with SetNumAnysEnreraOperacions. The pointer is
// borrowed: the current and previous years belong to the thread, older ones to this object. Null,
// with the reason in parError, means that the older database could not be opened.
dal::Connection* tKDAnysOperacions::ConnexioAnyMostrat(QString* parError)
{
    const int n = fNumAnysEnreraOperacions;
    // Without a previous-year database, the current company is shown whatever number of years was
    // asked for.
    if (n == 0 || !fThread->ConnexioEmpresaAnterior().Connected())
        return &fThread->ConnexioEmpresa();
    const int any = fThread->Exercici().toInt();
    // Looks one year beyond the one shown: in exercise Y with n = 2 the year shown is Y-2 and the
    // check tries Y-3. It is skipped when the flag is already true.
    if (!fHiHaAnyMesAnt)
        ComprovaAnyMesAnterior(any - n, fThread->NumEmpresa());
    if (n == 1)
        return &fThread->ConnexioEmpresaAnterior();
    // From two years back the same connection object is reopened on each call, so queries on a
    // pointer returned earlier must be finished by then.
    if (fConnexio_ANT->Connected())
        fConnexio_ANT->Close();
    if (!fThread->ObraBDEmpresaDeterminada(fThread->Identitat().Programa2, QString::number(any - n),
                                           fThread->NumEmpresa().rightJustified(4, u'0'), *fConnexio_ANT)
        || !fConnexio_ANT->Connected()) {
        PosaError(parError, QStringLiteral("No existe la base de datos del ejercicio %1").arg(any - n));
        return nullptr;
    }
    return fConnexio_ANT.get();
}
