/*
 * Reads and writes user-defined extra fields of document lines in KDLIN, handling them per group
 * of lines rather than per line. An invoice has one group for each delivery note number, any other
 * document a single group with number 0. Reading takes a group's values from its first line by
 * L_LINEA, and writing puts the same values on every line of the group. One path loads an editable
 * memory table, turns it into rows and saves them in its own transaction. The other reads and
 * writes rows directly inside a transaction of the caller. Both writes end in Escriu, and the
 * field list comes from the KDLIN extra-field design held by the thread context.
 */
#include "KD.Operacions.Vendes.CampsExtra.h"

#include "Z72.CampsExtra.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QSet>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The pointer still belongs to the entry in Taules, so callers must not delete it or keep it
// beyond that entry. It is null when KDLIN is not among the tables or has no extra-field design.
const tZ72cExtraControls* ModelLinies(tZ72DadesDeThread& parContext)
{
    const int n = parContext.QuinaTaulaEs(L("KDLIN"));
    if (n < 0 || n >= int(parContext.Taules.size()))
        return nullptr;
    return parContext.Taules[size_t(n)].cExtraControls.get();
}

// Selects the quoting style for CitaIdentificador. Every engine other than MySQL is treated as
// Firebird.
tZ72Engine MotorDe(dal::Connection& parConnexio)
{
    return parConnexio.engine() == dal::Engine::MySQL ? te_MySql : te_FireBird;
}

// Callers may pass a null parError when they only need the boolean result.
void Falla(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// A value the lines keep as it is when the row leaves it blank.
bool EnBlanc(const QVariant& parValor)
{
    if (!parValor.isValid() || parValor.isNull())
        return true;
    return parValor.userType() == QMetaType::QString && parValor.toString().trimmed().isEmpty();
}

// A number that is zero: a numeric extra column left blank reads back as 0.
bool EsZero(const QVariant& parValor)
{
    // Money is tested apart from the switch because the metatype id of a custom type is not a
    // compile-time constant and cannot be a case label.
    if (parValor.userType() == qMetaTypeId<Money>())
        return parValor.value<Money>().isZero();
    switch (parValor.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Short:
        return parValor.toDouble() == 0;
    // Other types, such as dates or booleans, count as holding a value whenever they are not
    // blank, so a false boolean is not taken for zero.
    default:
        return false;
    }
}

}  // namespace

tKDCampsExtraLinies::tKDCampsExtraLinies() = default;
tKDCampsExtraLinies::~tKDCampsExtraLinies() = default;

bool HiHaCampsExtraLinies(tZ72DadesDeThread& parContext)
{
    const tZ72cExtraControls* model = ModelLinies(parContext);
    return model && !model->EstructuraBD.empty();
}

// Rebuilds parValors from scratch, discarding what it held. After a false return it may be partly
// filled, with the field names already set, so the caller should rely on it only when the result
// is true.
bool CarregaCampsExtraLinies(tZ72DadesDeThread& parContext, const tKDDocumentCampsExtra& parDocument,
                             tKDCampsExtraLinies& parValors, QString* parError)
{
    const tZ72cExtraControls* model = ModelLinies(parContext);
    if (!model || model->EstructuraBD.empty()) {
        Falla(parError, L("Las líneas no tienen campos extra."));
        return false;
    }
    dal::Connection& c = parContext.ConnexioEmpresa();
    const tZ72Engine motor = MotorDe(c);
    tZ72DefTaula def;
    def.Nom = L("EXTRAS");
    def.DefCamps.Add(L("L_NUM_ALB"), tNumeric, tcNormal, 8, 0, d_No);
    QStringList columnes;
    parValors.Camps.clear();
    for (const tZ72cExtraEstructuraCamp& e : model->EstructuraBD) {
        // The name is checked before anything is appended, because Camps and columnes must grow in
        // step: the fill loop below pairs field i with query column i + 1.
        const QString nom = CitaIdentificador(motor, e.NomCamp);
        if (nom.isEmpty())
            continue;  // never reaches SQL
        tZ72TipusDada tipus = tZ72cExtraControls::TipusAtZ72TipusDada(e.Tipus);
        // A numeric field with decimals is stored as money: with Decimals 2 it becomes tMoneda,
        // with 0 it stays tNumeric.
        if (tipus == tNumeric && e.Decimals > 0)
            tipus = tMoneda;
        // A length below 1 is raised to 1 and negative decimals to 0 before the narrowing casts,
        // where a negative number would wrap to a large one.
        def.DefCamps.Add(e.NomCamp.toUpper(), tipus, tcNormal, quint16(qMax(1, e.Longitud)), quint8(qMax(0, e.Decimals)), d_No);
        parValors.Camps << e.NomCamp.toUpper();
        columnes << nom;
    }
    parValors.Connexio.reset();
    parValors.Taula = CreaTaulaTemporal(parValors.Connexio, def, false);
    if (!parValors.Taula) {
        Falla(parError, L("No se puede crear la tabla de valores."));
        return false;
    }
    // The order by L_LINEA matters: the first line met for each delivery note supplies the values
    // for its whole group.
    dal::Query q(c, L("SELECT L_NUM_ALB,%1 FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND "
                      "(L_NUM_DOC=:numdoc) ORDER BY L_LINEA")
                        .arg(columnes.join(u',')));
    q.SetParam(L("canal"), parDocument.Canal);
    q.SetParam(L("serie"), parDocument.Serie);
    q.SetParam(L("numdoc"), parDocument.NumDoc);
    if (!q.Open()) {
        Falla(parError, q.LastError().message);
        return false;
    }
    QSet<qint64> vistos;
    bool ok = true;
    for (; !q.Eof() && ok; q.Next()) {
        // A null number and 0 share key 0. For an invoice whose lines carry null, 12, 12 and 0,
        // the table gets two rows, 0 and 12.
        const qint64 albara = parDocument.Factura && !q.Value(0).isNull() ? q.Value(0).toLongLong() : 0;
        if (vistos.contains(albara))
            continue;
        vistos.insert(albara);
        MemoryTable& t = *parValors.Taula;
        ok = t.Append() && t.SetValue(L("L_NUM_ALB"), albara);
        for (int i = 0; ok && i < parValors.Camps.size(); ++i)
            if (!q.Value(i + 1).isNull())
                ok = t.SetValue(parValors.Camps.at(i), q.Value(i + 1));
        ok = ok && t.Post();
        if (!parDocument.Factura)
            break;  // one row for the whole document
    }
    q.Close();
    // The reading is closed and committed before ok is tested, so a failed fill ends it as well.
    c.Commit();
    if (!ok) {
        Falla(parError, parValors.Taula->LastError().message);
        return false;
    }
    // A document without lines still gets its row, so the dialog has something to edit.
    if (parValors.Taula->IsEmpty() && !(parValors.Taula->Append() && parValors.Taula->SetValue(L("L_NUM_ALB"), 0)
                                        && parValors.Taula->Post())) {
        Falla(parError, parValors.Taula->LastError().message);
        return false;
    }
    return true;
}

namespace {

// Writes the rows inside parT; parText tells the text fields (written even when blank).
void Escriu(dal::Connection& c, dal::Transaction& parT, const tKDDocumentCampsExtra& parDocument,
            const QStringList& parCamps, const QSet<QString>& parText, const QList<tKDFilaCampsExtra>& parFiles)
{
    const tZ72Engine motor = MotorDe(c);
    for (const tKDFilaCampsExtra& fila : parFiles) {
        QStringList assignacions;
        // These three parameters appear in every UPDATE. The others are added only together with
        // the text that names them, so nothing is bound that the statement lacks.
        QVariantMap parametres{{L("canal"), parDocument.Canal}, {L("serie"), parDocument.Serie},
                               {L("numdoc"), parDocument.NumDoc}};
        for (int i = 0; i < parCamps.size(); ++i) {
            const QString& camp = parCamps.at(i);
            const QVariant v = fila.Valors.value(camp);
            const bool text = parText.contains(camp);
            const QString nom = CitaIdentificador(motor, camp);
            // A blank number or date is skipped and the lines keep their old value, while a blank
            // text is written and clears it. A number that is 0 is not blank, so it is written.
            if (nom.isEmpty() || (EnBlanc(v) && !text))
                continue;
            // Numbering starts at campo1, which leaves campo0 free for the delivery note number in
            // the WHERE clause.
            const QString p = L("campo%1").arg(i + 1);
            assignacions << nom + L("=:") + p;
            parametres.insert(p, text && (!v.isValid() || v.isNull()) ? QVariant(QString()) : v);
        }
        // Without any assignment the SET clause would be empty and the statement invalid.
        if (assignacions.isEmpty())
            continue;  // nothing to write for these lines
        QString sql = L("UPDATE KDLIN\nSET ") + assignacions.join(u',')
                      + L("\nWHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND (L_NUM_DOC=:numdoc)");
        // Only an invoice narrows the update by delivery note. Otherwise NumAlb is ignored and all
        // lines of the document change. Key 0 must match both null and 0, as both were read into
        // that group.
        if (parDocument.Factura) {
            if (fila.NumAlb == 0) {
                sql += L(" AND ((L_NUM_ALB IS NULL) OR (L_NUM_ALB=0))");
            } else {
                sql += L(" AND (L_NUM_ALB=:campo0)");
                parametres.insert(L("campo0"), fila.NumAlb);
            }
        }
        dal::Query q(c, sql, &parT);
        for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
            q.SetParam(it.key(), it.value());
        // The exception also abandons the remaining rows. Rows already updated stay pending in
        // parT until its owner rolls back.
        if (!q.Exec())
            throw dal::DbError(q.LastError());
    }
}

}  // namespace

// Returns rows that EscriuCampsExtraLinies accepts as they are, keyed by upper-case field name. An
// empty list can mean no design, no usable field, no lines or a query that did not open; the
// caller cannot tell which.
QList<tKDFilaCampsExtra> LlegeixCampsExtraLinies(tZ72DadesDeThread& parContext, dal::Transaction& parT,
                                                 const tKDDocumentCampsExtra& parDocument)
{
    QList<tKDFilaCampsExtra> r;
    const tZ72cExtraControls* model = ModelLinies(parContext);
    if (!model)
        return r;
    dal::Connection& c = parContext.ConnexioEmpresa();
    const tZ72Engine motor = MotorDe(c);
    QStringList camps, columnes;
    for (const tZ72cExtraEstructuraCamp& e : model->EstructuraBD) {
        const QString nom = CitaIdentificador(motor, e.NomCamp);
        if (nom.isEmpty())
            continue;  // never reaches SQL
        camps << e.NomCamp.toUpper();
        columnes << nom;
    }
    if (camps.isEmpty())
        return r;
    // Runs inside parT, so it sees changes the caller has already made in that transaction.
    dal::Query q(c, L("SELECT L_NUM_ALB,%1 FROM KDLIN WHERE (L_CANAL=:canal) AND (L_SERIE=:serie) AND "
                      "(L_NUM_DOC=:numdoc) ORDER BY L_LINEA")
                        .arg(columnes.join(u',')),
                 &parT);
    q.SetParam(L("canal"), parDocument.Canal);
    q.SetParam(L("serie"), parDocument.Serie);
    q.SetParam(L("numdoc"), parDocument.NumDoc);
    // A design the lines table does not follow (a field without its column) reads nothing, and the
    // save goes on without the values rather than failing.
    if (!q.Open())
        return r;
    QSet<qint64> vistos;
    for (; !q.Eof(); q.Next()) {
        const qint64 albara = parDocument.Factura && !q.Value(0).isNull() ? q.Value(0).toLongLong() : 0;
        if (vistos.contains(albara))
            continue;
        vistos.insert(albara);
        tKDFilaCampsExtra f{albara, {}};
        for (int i = 0; i < camps.size(); ++i)
            f.Valors.insert(camps.at(i), q.Value(i + 1));
        r.append(f);
        if (!parDocument.Factura)
            break;  // one row for the whole document
    }
    q.Close();
    return r;
}

// Takes the text fields from the design, as there is no memory table here. It neither commits nor
// rolls back: a database error reaches the caller as Exception, and ending parT is the caller's
// task.
void EscriuCampsExtraLinies(tZ72DadesDeThread& parContext, dal::Transaction& parT,
                            const tKDDocumentCampsExtra& parDocument, const QList<tKDFilaCampsExtra>& parFiles)
{
    const tZ72cExtraControls* model = ModelLinies(parContext);
    if (!model || parFiles.isEmpty())
        return;
    QStringList camps;
    QSet<QString> text;
    for (const tZ72cExtraEstructuraCamp& e : model->EstructuraBD) {
        camps << e.NomCamp.toUpper();
        if (tZ72cExtraControls::TipusAtZ72TipusDada(e.Tipus) == tCaracter)
            text.insert(e.NomCamp.toUpper());
    }
    try {
        Escriu(parContext.ConnexioEmpresa(), parT, parDocument, camps, text, parFiles);
    } catch (const dal::DbError& e) {
        throw Exception(e.message);
    }
}

// Walks the table with its own cursor, so the current row is lost: a caller showing the table must
// reposition it afterwards.
QList<tKDFilaCampsExtra> FilesCampsExtraLinies(const tKDCampsExtraLinies& parValors)
{
    QList<tKDFilaCampsExtra> files;
    MemoryTable* t = parValors.Taula;
    if (!t)
        return files;
    for (bool hiHa = t->First(); hiHa && !t->Eof(); t->Next()) {
        tKDFilaCampsExtra f;
        f.NumAlb = t->Value(0).isNull() ? 0 : t->Value(0).toLongLong();
        for (const QString& camp : parValors.Camps)
            if (t->FieldIndex(camp) >= 0)
                f.Valors.insert(camp, t->Value(camp));
        files.append(f);
    }
    return files;
}

bool HiHaValorsCampsExtra(const QList<tKDFilaCampsExtra>& parFiles)
{
    for (const tKDFilaCampsExtra& f : parFiles)
        for (auto it = f.Valors.cbegin(); it != f.Valors.cend(); ++it)
            if (!EnBlanc(it.value()) && !EsZero(it.value()))
                return true;
    return false;
}

// Saves all rows or none, in a transaction of its own. With no table loaded there is nothing to
// save, and that counts as success.
bool GravaCampsExtraLinies(tZ72DadesDeThread& parContext, const tKDDocumentCampsExtra& parDocument,
                           const tKDCampsExtraLinies& parValors, QString* parError)
{
    MemoryTable* t = parValors.Taula;
    if (!t)
        return true;
    // The table's rows, and which of its fields are text.
    QSet<QString> text;
    for (const QString& camp : parValors.Camps) {
        const int k = t->FieldIndex(camp);
        // Text is recognised by the table's column type. This decides which blanks Escriu writes
        // and which it skips.
        if (k >= 0 && (t->Field(k).type == dal::FieldType::VarChar || t->Field(k).type == dal::FieldType::Char))
            text.insert(camp);
    }
    const QList<tKDFilaCampsExtra> files = FilesCampsExtraLinies(parValors);
    dal::Connection& c = parContext.ConnexioEmpresa();
    dal::Transaction tr(c);
    if (!tr.Start()) {
        Falla(parError, tr.LastError().message);
        return false;
    }
    try {
        QStringList camps;
        for (const QString& camp : parValors.Camps)
            if (t->FieldIndex(camp) >= 0)
                camps << camp;
        Escriu(c, tr, parDocument, camps, text, files);
    } catch (const dal::DbError& e) {
        Falla(parError, e.message);
        tr.Rollback();
        return false;
    }
    if (!tr.Commit()) {
        Falla(parError, tr.LastError().message);
        tr.Rollback();
        return false;
    }
    return true;
}
