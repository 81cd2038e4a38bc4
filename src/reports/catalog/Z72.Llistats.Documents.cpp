/*
 * Lists, reads, saves and deletes the report documents kept in the DOCUMENTOS table, where a row
 * is found by its group code (D_GRUPO) and name (D_NOMBRE). For the selection window, the
 * catalogue is turned into group codes, the rows of those groups are read, and
 * ConstrueixReixesLlistes merges them with the catalogue's own entries into three grids. Saving
 * and deleting one user document each run in a transaction that first reads the stored row, since
 * its access and owner decide whether the user may go on. The group codes built when saving must
 * keep the layout that the grids take apart by position.
 */
#include "Z72.Llistats.Documents.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.FinestresDef.LlistatsProgramables.h"

namespace {

constexpr int kMidaGrup = 15;  // D_GRUPO's length: a longer code cannot be stored, nor asked for

void PosaError(QString* parError, const QString& parText)
{
    if (parError != nullptr)
        *parError = parText;
}

// Lets a save tell a name already taken from other database failures, whichever of the two servers
// is in use.
bool EsClauRepetida(const dal::DbError& e)
{
    // Firebird: primary or unique key violated; MySQL: duplicate entry.
    return e.hasCode(335544665) || e.hasCode(335544349) || e.hasCode(1062);
}

// "(D_GRUPO=:G0) OR (D_GRUPO=:G1) ..." over the codes that fit the column.
QString CondicioGrups(const QStringList& parCodis, QStringList& parNoms, QStringList& parValors)
{
    QStringList termes;
    for (const QString& c : parCodis) {
        // Skipped codes take no number, so names and values stay in step. For example "A", "",
        // "A", "B" give G0="A" and G1="B". Both lists must come in empty, as the numbering starts
        // from their size.
        if (c.isEmpty() || c.size() > kMidaGrup || parValors.contains(c))
            continue;
        const QString nom = QStringLiteral("G%1").arg(parNoms.size());
        parNoms << nom;
        parValors << c;
        termes << QStringLiteral("(D_GRUPO=:") + nom + QStringLiteral(")");
    }
    // Empty when no code is left. Callers must test for that before building their SQL, because a
    // WHERE with nothing after it is not a valid statement.
    return termes.join(QLatin1String(" OR "));
}

// The row, among those after the master rows, after which a document of that group (and kind) goes: the last
// of the first consecutive run; -1 when the grid holds no row of it.
int PosicioInsercio(const QList<QStringList>& parFiles, const QString& parGrup, const QString& parTipus)
{
    // Column 2 holds the group and column 0 the kind; an empty parTipus accepts any kind. With
    // groups A, A, B, A a search for A gives 1, because the run ends at B and the last row is not
    // reached.
    int ultima = -1;
    for (int i = 0; i < parFiles.size(); ++i) {
        const bool es = parFiles.at(i).value(2) == parGrup && (parTipus.isEmpty() || parFiles.at(i).value(0) == parTipus);
        if (es)
            ultima = i;
        else if (ultima >= 0)
            break;
    }
    return ultima;
}

}  // namespace

QStringList CodisGrupCataleg(const tZ72CatalegLlistes& parCataleg, const tZ72ContextLlistes& parContext)
{
    // Codes keep the order in which they are first met, and a code shared by several lists appears
    // once.
    QStringList r;
    const auto afegeix = [&r](const QString& c) {
        if (!c.isEmpty() && !r.contains(c))
            r << c;
    };
    for (const tZ72DefLlistaFixa& f : parCataleg.Fixes)
        for (const QString& c : VariantsCodiGrup(CodiGrupLlistaFixa(f.Classe, parContext.Programa2), parContext.Programa2B))
            afegeix(c);
    // The letter after "_PROG_" is T for lists with RTF, L for the other lists and G for charts.
    // ConstrueixReixesLlistes reads that letter back to choose the grid and the kind.
    for (const tZ72DefLlistaUsuari& l : parCataleg.LlistesUsuari)
        afegeix(CodiGrupProgramable(parContext.Programa2, l.EsRTFenllocInforme ? u'T' : u'L', l.GrupLlistes));
    for (const tZ72DefGraficsUsuari& g : parCataleg.GraficsUsuari)
        afegeix(CodiGrupProgramable(parContext.Programa2, u'G', g.GrupGrafics));
    return r;
}

bool LlegeixDocumentsGrups(dal::Connection& parConnexio, const QStringList& parCodis,
                           const tZ72ContextLlistes& parContext, QList<tZ72DocumentLlistat>& parDocuments,
                           QString* parError)
{
    parDocuments.clear();
    QStringList noms, valors;
    const QString grups = CondicioGrups(parCodis, noms, valors);
    // With no usable code there is nothing to ask the server: the result is an empty list and
    // success.
    if (grups.isEmpty())
        return true;
    // The parentheses around the groups matter: AND binds tighter than OR, so without them the
    // access condition added below would restrict just the last group. That condition tests for
    // NULL separately because NULL<>'V' is not true in SQL, and rows without an access would be
    // lost.
    QString sql = QStringLiteral("SELECT D_GRUPO,D_NOMBRE,D_ACCESO,D_USUARIO FROM DOCUMENTOS WHERE (") + grups + u')';
    // Another user's private documents never leave the server for a user who is not supervisor.
    if (!parContext.EsSupervisor)
        sql += QStringLiteral(" AND ((D_ACCESO IS NULL) OR (D_ACCESO<>'V') OR (D_USUARIO=:USUARIO))");
    sql += QStringLiteral(" ORDER BY D_GRUPO,D_NOMBRE");
    dal::Query q(parConnexio, sql);
    for (int i = 0; i < noms.size(); ++i)
        q.SetParam(noms.at(i), valors.at(i));
    // The parameter exists in the text only under this same condition, so both tests must change
    // together.
    if (!parContext.EsSupervisor)
        q.SetParam(QStringLiteral("USUARIO"), parContext.Usuari);
    if (!q.Open()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    for (; !q.Eof(); q.Next())
        parDocuments.append({q.Value(0).toString().trimmed(), q.Value(1).toString().trimmed(),
                             q.Value(2).toString().trimmed(), q.Value(3).toString().trimmed()});
    // A failure while fetching also ends the loop, so it is checked here. The rows already read
    // are dropped, lest a partial list pass for the whole one.
    if (q.LastError().isError()) {
        PosaError(parError, q.LastError().message);
        parDocuments.clear();
        return false;
    }
    return true;
}

// Builds the grids in two passes: first the catalogue's entries, then the stored documents, each
// placed beneath the entries of its group. The order matters, because a document finds its place
// through the rows already there.
tZ72ReixesLlistes ConstrueixReixesLlistes(const tZ72CatalegLlistes& parCataleg,
                                          const QList<tZ72DocumentLlistat>& parDocuments,
                                          const tZ72ContextLlistes& parContext)
{
    tZ72ReixesLlistes r;
    QStringList codisFixes;
    for (int i = 0; i < parCataleg.Fixes.size(); ++i) {
        const tZ72DefLlistaFixa& f = parCataleg.Fixes.at(i);
        r.Fixes.append({TextLlistaFixa(i, parCataleg.CaptionsFixes.value(i)),
                        f.TeFormat == QLatin1String("U") ? QStringLiteral("U") : QString()});
        // Kept parallel to r.Fixes: the same index gives a list's row and its group code when the
        // documents are matched below.
        codisFixes << CodiGrupLlistaFixa(f.Classe, parContext.Programa2);
    }
    for (int i = 0; i < parCataleg.LlistesUsuari.size(); ++i) {
        const tZ72DefLlistaUsuari& l = parCataleg.LlistesUsuari.at(i);
        // The columns are kind ("0" list, "1" list with RTF, "2" chart), text, group, "1" for a
        // catalogue entry, and access. Stored documents leave the fourth column empty.
        r.LProg.append({l.EsRTFenllocInforme ? QStringLiteral("1") : QStringLiteral("0"),
                        parCataleg.CaptionsLlistesUsuari.value(i), l.GrupLlistes, QStringLiteral("1"), QString()});
    }
    for (int i = 0; i < parCataleg.GraficsUsuari.size(); ++i)
        r.GProg.append({QStringLiteral("2"), parCataleg.CaptionsGraficsUsuari.value(i),
                        parCataleg.GraficsUsuari.at(i).GrupGrafics, QStringLiteral("1"), QString()});

    // The chart prefix also begins with the list prefix, so it must be tested first; otherwise
    // charts would be looked for among the lists as kind "0". The fixed positions 8 and 9 used
    // below assume a Programa2 of two characters: 2 plus the 6 of "_PROG_" make 8.
    const QString prefixGrafic = parContext.Programa2 + QStringLiteral("_PROG_G");
    const QString prefixLlista = parContext.Programa2 + QStringLiteral("_PROG_");
    for (const tZ72DocumentLlistat& d : parDocuments) {
        // The same privacy rule as in the query of LlegeixDocumentsGrups, applied here to whatever
        // rows are handed in.
        if (!parContext.EsSupervisor && d.Acces == QLatin1String("V") && d.Usuari != parContext.Usuari)
            continue;
        // A small "r" marks a read-only document of somebody else, while the owner keeps seeing
        // "R". PotModificarDocumentUsuari tells the two apart by case, so the letter must not be
        // normalised on the way.
        const QString acces =
            d.Acces == QLatin1String("R") && d.Usuari != parContext.Usuari ? QStringLiteral("r") : d.Acces;
        if (d.Grup.left(9) == prefixGrafic) {
            const QString grup = d.Grup.mid(9, 10);
            // The position is searched again for each document, so the run grows and documents
            // keep their incoming order: with one entry at row 0, the first goes to row 1 and the
            // second to row 2. A document whose group has no entry in the grid is left out.
            const int p = PosicioInsercio(r.GProg, grup, QString());
            if (p >= 0)
                r.GProg.insert(p + 1, {QStringLiteral("2"), d.Nom, grup, QString(), acces});
        } else if (d.Grup.left(8) == prefixLlista) {
            // With Programa2 "XX", the code "XX_PROG_TVEN" gives kind "1" and group "VEN". Kind
            // and group must both match, as the same group may exist with and without RTF.
            const QString tipus = d.Grup.mid(8, 1) == QLatin1String("T") ? QStringLiteral("1") : QStringLiteral("0");
            const QString grup = d.Grup.mid(9);
            const int p = PosicioInsercio(r.LProg, grup, tipus);
            if (p >= 0)
                r.LProg.insert(p + 1, {tipus, d.Nom, grup, QString(), acces});
        } else {
            for (int i = 0; i < codisFixes.size(); ++i) {
                const QString& c = codisFixes.at(i);
                // The first two characters are the program's and are left out of this comparison,
                // so a document saved under another program prefix can still belong to the list.
                if (c.mid(2) != d.Grup.mid(2))
                    continue;
                // A list code that begins with Programa2B needs the whole code to be equal; for
                // other codes the match from the third character on is enough. A code refused here
                // does not end the search, so a later list may still take the document.
                if (c.left(2) != parContext.Programa2B || c == d.Grup) {
                    // "U" comes from the catalogue and has precedence; "*" says that at least one
                    // stored document exists for the list.
                    if (r.Fixes[i][1] != QLatin1String("U"))
                        r.Fixes[i][1] = QStringLiteral("*");
                    break;
                }
            }
        }
    }
    return r;
}

// Decides in order: a supervisor may change everything, a document with access "U" or none may be
// changed by anyone, and the rest only by their owner. A document with access "V" or "R" and no
// stored owner is therefore left to the supervisor.
bool PotModificarDocumentUsuari(const QString& parAcces, const QString& parPropietari,
                                const tZ72ContextLlistes& parContext)
{
    if (parContext.EsSupervisor)
        return true;
    if (parAcces.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0 || parAcces.isEmpty())
        return true;
    return !parPropietari.isEmpty() && parPropietari == parContext.Usuari && parAcces != QLatin1String("r");
}

tZ72ResultatDocument EsborraFormatsLlistaFixa(dal::Connection& parConnexio, const QStringList& parCodis, QString* parError)
{
    QStringList noms, valors;
    const QString grups = CondicioGrups(parCodis, noms, valors);
    // Stops here when no code is usable; nothing is deleted and the result is still rdOk.
    if (grups.isEmpty())
        return rdOk;
    dal::Query q(parConnexio, QStringLiteral("DELETE FROM DOCUMENTOS WHERE ") + grups);
    for (int i = 0; i < noms.size(); ++i)
        q.SetParam(noms.at(i), valors.at(i));
    if (!q.Exec()) {
        PosaError(parError, q.LastError().message);
        return rdErrorBD;
    }
    return rdOk;
}

tZ72ResultatDocument EsborraDocumentUsuari(dal::Connection& parConnexio, const QString& parGrup, const QString& parNom,
                                           const tZ72ContextLlistes& parContext, QString* parError)
{
    // The reading of the owner and the deletion share this transaction, so the row is checked and
    // removed as one unit of work.
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        PosaError(parError, t.LastError().message);
        return rdErrorBD;
    }
    dal::Query llegeix(parConnexio, QStringLiteral("SELECT D_ACCESO,D_USUARIO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND "
                                                   "(D_NOMBRE=:NOMBRE)"),
                       &t);
    llegeix.SetParam(QStringLiteral("GRUPO"), parGrup);
    llegeix.SetParam(QStringLiteral("NOMBRE"), parNom);
    if (!llegeix.Open()) {
        PosaError(parError, llegeix.LastError().message);
        return rdErrorBD;
    }
    if (llegeix.Eof())
        return rdOk;  // already gone
    if (!PotModificarDocumentUsuari(llegeix.Value(0).toString().trimmed(), llegeix.Value(1).toString().trimmed(),
                                    parContext)) {
        PosaError(parError, QStringLiteral("El listado es de otro usuario"));
        return rdNoPermes;
    }
    llegeix.Close();
    dal::Query q(parConnexio, QStringLiteral("DELETE FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"), &t);
    q.SetParam(QStringLiteral("GRUPO"), parGrup);
    q.SetParam(QStringLiteral("NOMBRE"), parNom);
    // The commit is tried only if the deletion worked, so the message comes from the statement
    // when that failed and from the transaction otherwise.
    if (!q.Exec() || !t.Commit()) {
        PosaError(parError, q.LastError().isError() ? q.LastError().message : t.LastError().message);
        t.Rollback();
        return rdErrorBD;
    }
    return rdOk;
}

bool LlegeixFormatDocument(dal::Connection& parConnexio, const QString& parGrup, const QString& parNom,
                           QByteArray& parFormat, QString* parError)
{
    parFormat.clear();
    dal::Query q(parConnexio,
                 QStringLiteral("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
    q.SetParam(QStringLiteral("GRUPO"), parGrup);
    q.SetParam(QStringLiteral("NOMBRE"), parNom);
    if (!q.Open()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    if (q.Eof()) {
        PosaError(parError, QStringLiteral("No existe el documento"));
        return false;
    }
    // The column may arrive as bytes or as text. Latin-1 maps each character up to 255 to the byte
    // of the same value, which undoes the fromLatin1 used when saving: byte 233 is stored as "é"
    // and comes back as 233.
    const QVariant v = q.Value(0);
    parFormat = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
    return true;
}

// Saves in four stages: checks that need no database, reading the source format, putting the new
// condition into it, and writing the row. The source is looked up by NomOriginal and the result
// written under Nom, which is how a document is renamed.
tZ72ResultatDocument GravaDocumentUsuari(dal::Connection& parConnexio, const tZ72PropietatsDocumentUsuari& parPropietats,
                                         const tZ72ContextLlistes& parContext, const tZ72LectorMaster& parMaster,
                                         QString* parError)
{
    const tZ72PropietatsDocumentUsuari& p = parPropietats;
    const QString nom = p.Nom.trimmed();
    if (nom.isEmpty())
        return rdNomBuit;
    // The word is refused anywhere in the name and in any case, so "Mi Master 2" is turned down
    // too.
    if (nom.toUpper().contains(QLatin1String("MASTER")))
        return rdNomMaster;
    if (const QString prohibida = PrimeraPreguntaUsuariProhibida(p.Condicio); !prohibida.isEmpty()) {
        // parError receives the name of the offending question here, not a sentence, so the caller
        // has to word the message.
        PosaError(parError, prohibida);
        return rdPreguntaProhibida;
    }
    const QString grup = CodiGrupProgramable(parContext.Programa2, p.Tipus, p.Grup);

    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        PosaError(parError, t.LastError().message);
        return rdErrorBD;
    }
    // Common way out for database errors. A repeated key gets its own result, so that renaming to,
    // or creating, a name already used in the group can be told to the user as such.
    const auto falla = [&](const dal::DbError& e) {
        PosaError(parError, e.message);
        t.Rollback();
        return EsClauRepetida(e) ? rdNomRepetit : rdErrorBD;
    };

    // The source: the selected stored row, or the master format of the group.
    QByteArray format;
    bool origenExisteix = false;
    QString accesGuardat, propietariGuardat;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT D_ACCESO,D_USUARIO,D_DOCUMENTO FROM DOCUMENTOS WHERE "
                                                 "(D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"),
                     &t);
        q.SetParam(QStringLiteral("GRUPO"), grup);
        q.SetParam(QStringLiteral("NOMBRE"), p.NomOriginal);
        if (!q.Open())
            return falla(q.LastError());
        origenExisteix = !q.Eof();
        if (origenExisteix) {
            // Changing the access is judged apart from changing the document: for a row with "U"
            // owned by another user, anyone may save a new condition, but turning it into "V" is
            // refused. A difference in case alone does not count as a change.
            accesGuardat = q.Value(0).toString().trimmed();
            propietariGuardat = q.Value(1).toString().trimmed();
            // Only the owner or the installation's supervisor changes who may see or change a document.
            if (!p.EsNou && !p.EsMaster && p.Acces.trimmed().compare(accesGuardat, Qt::CaseInsensitive) != 0
                && !parContext.EsSupervisor && propietariGuardat != parContext.Usuari) {
                t.Rollback();
                PosaError(parError, QStringLiteral("Sólo el propietario del listado puede cambiar su acceso"));
                return rdNoPermes;
            }
            // This also covers a master whose stored copy exists, since that row will be
            // overwritten below. With EsNou the source row stays untouched, so the right to change
            // it is not asked.
            if (!p.EsNou && !PotModificarDocumentUsuari(q.Value(0).toString().trimmed(), q.Value(1).toString().trimmed(),
                                                        parContext)) {
                t.Rollback();
                PosaError(parError, QStringLiteral("El listado es de otro usuario"));
                return rdNoPermes;
            }
            if (!p.EsMaster) {
                const QVariant v = q.Value(2);
                format = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
            }
        }
    }
    // The selected document is no longer stored, for instance because it was deleted or renamed
    // since the list was shown, so there is no format to start from.
    if (!p.EsMaster && !origenExisteix) {
        t.Rollback();
        return rdOrigenInexistent;
    }
    // parMaster may be an empty function, hence the test before the call. It is asked for the full
    // group code and fills format.
    if (p.EsMaster && (!parMaster || !parMaster(grup, format))) {
        t.Rollback();
        PosaError(parError, QStringLiteral("No se encuentra el formato maestro ") + grup);
        return rdFormatIllegible;
    }
    // The format takes the new condition; one that cannot be read is never replaced by an empty one.
    QByteArray nouFormat;
    {
        tLLDocument doc;
        tLLErrorLectura error;
        if (!LlegeixDocumentLlistat(doc, format, nullptr, true, nullptr, &error)) {
            t.Rollback();
            PosaError(parError, error.Text());
            return rdFormatIllegible;
        }
        // Only the condition is replaced; the rest of the document goes back as it was read from
        // the source.
        doc.CondicionFiltroUsuario = p.Condicio;
        nouFormat = GravaDocumentLlistat(doc);
    }

    // A new document, or the master's first stored copy, is a new row; otherwise the selected row changes and
    // keeps its owner (an empty stored owner stays empty).
    bool actualitzat = false;
    if (!p.EsNou && origenExisteix) {
        dal::Query q(parConnexio, QStringLiteral("UPDATE DOCUMENTOS SET D_NOMBRE=:NOU,D_ACCESO=:ACCESO,D_USUARIO=:USUARIO,"
                                                 "D_DOCUMENTO=:DOCUMENTO WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"),
                     &t);
        q.SetParam(QStringLiteral("NOU"), nom);
        q.SetParam(QStringLiteral("ACCESO"), p.Acces);
        q.SetParam(QStringLiteral("USUARIO"), propietariGuardat);
        q.SetParam(QStringLiteral("DOCUMENTO"), QString::fromLatin1(nouFormat));
        q.SetParam(QStringLiteral("GRUPO"), grup);
        q.SetParam(QStringLiteral("NOMBRE"), p.NomOriginal);
        if (!q.Exec())
            return falla(q.LastError());
        // If no row was changed, the save goes on to the insert below instead of ending without
        // having stored anything.
        actualitzat = q.RowsAffected() > 0;
    }
    if (!actualitzat) {
        dal::Query q(parConnexio, QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO,D_NOMBRE,D_ACCESO,D_USUARIO,D_DOCUMENTO) "
                                                 "VALUES (:GRUPO,:NOMBRE,:ACCESO,:USUARIO,:DOCUMENTO)"),
                     &t);
        q.SetParam(QStringLiteral("GRUPO"), grup);
        q.SetParam(QStringLiteral("NOMBRE"), nom);
        q.SetParam(QStringLiteral("ACCESO"), p.Acces);
        // A new row belongs to the user who saves it, even when its format was copied from
        // somebody else's document.
        q.SetParam(QStringLiteral("USUARIO"), parContext.Usuari);
        q.SetParam(QStringLiteral("DOCUMENTO"), QString::fromLatin1(nouFormat));
        if (!q.Exec())
            return falla(q.LastError());
    }
    // Nothing is kept until this succeeds; a failed commit is reported in the same way as a failed
    // statement.
    if (!t.Commit())
        return falla(t.LastError());
    return rdOk;
}
