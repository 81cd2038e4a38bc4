/*
 * Back end that moves between documents stored as several records of one table and saves them from
 * the header editors and a grid. ObraTaules must run first, since it creates the table and the
 * transaction the other methods use. A move finds a key with a one-row query, reopens the table on
 * that key, then sorts the lines and copies them to the grid. A save goes the other way: editors
 * and cells become one value map per record, then the old lines are deleted and the maps inserted
 * in one transaction. The ";" separated field list passed around splits into the key and, from the
 * first marked field on, ordering only.
 */
#include "Z72.Finestres.MantenimentG_B.h"

#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace {

// Rolls back on leaving the scope whatever is still open of a transaction started here,
// exceptions included.
struct GuardaTransaccio {
    // Null when the transaction belongs to a caller; the guard then does nothing.
    dal::Transaction* t;
    ~GuardaTransaccio()
    {
        // After a commit the transaction is no longer active, so the normal path leaves here
        // without a rollback.
        if (t && t->Active())
            t->Rollback();
    }
};

// The stored value of the empty date "00/00/00" (day 1.0, 31 December 1899).
const QDate kDataBuida(1899, 12, 31);

// Only the exact zero text counts, spaces around it aside; the four-digit year form is accepted
// only when parAny4 is set. An empty text is not the empty date.
bool EsDataBuidaText(const QString& parText, bool parAny4)
{
    const QString t = parText.trimmed();
    return t == QLatin1String("00/00/00") || (parAny4 && t == QLatin1String("00/00/0000"));
}

// Drops the marks wherever they stand in the name, so "*C" and "C+" both give "C".
QString TreuMarques(const QString& parCamp)
{
    QString c = parCamp.trimmed();
    c.remove(u'*');
    c.remove(u'+');
    return c.trimmed();
}

// The field an editor writes, for the editors a document key can be typed in.
// A key field may be held by an edit, a question or a drop-down list (its stored code).
QString CampEditorClau(QObject* parEditor)
{
    if (auto* e = qobject_cast<tZ72Edit*>(parEditor))
        return e->CampTaula.trimmed();
    if (auto* p = qobject_cast<tZ72Preg*>(parEditor))
        return p->CampTaula().trimmed();
    if (auto* c = qobject_cast<tZ72ComboBox*>(parEditor))
        return c->CampTaula.trimmed();
    // Other editors give an empty name, which matches no key field, because the field lists are
    // built without empty names.
    return QString();
}

// Has to know the same editor classes as CampEditorClau: EsborraLiniesDocument finds the editor
// with that one and reads it with this one, so a class known only there would put an empty key
// value in the DELETE.
QString TextEditorClau(QObject* parEditor)
{
    if (auto* e = qobject_cast<tZ72Edit*>(parEditor))
        return e->TextSenseFormat();
    if (auto* p = qobject_cast<tZ72Preg*>(parEditor))
        return p->TextSenseFormat();
    if (auto* c = qobject_cast<tZ72ComboBox*>(parEditor))
        return c->ValorFitxer();
    return QString();
}

}  // namespace

TZ72MantGridF_B::TZ72MantGridF_B(QObject* aOwner) : tZ72MantMDI_B(aOwner)
{
    fIgnoraVOriginal = true;
    EsmantenimentReixa = true;
}

TZ72MantGridF_B::~TZ72MantGridF_B() = default;

void TZ72MantGridF_B::ObraTaules()
{
    // Not the base's opening: record-by-record reading rolls back whatever transaction is open
    // on the connection, which may be another window's unfinished work. The table starts on
    // the empty view; a movement restricts it to one document's lines.
    dal::Connection& connexio = Context().GetConnexioEmpresa();
    Taula = std::make_unique<tZ72Taula>(connexio, DefTaula());
    Taula->TableName = NomTaula;
    Taula->ModeRelecturaRegAReg(false);
    // The condition is never true, so opening brings no lines. It has to be set before Open, as
    // Moure does when it replaces it with a document's key.
    Taula->Q8CustomWhere = QStringLiteral("(1=2)");
    Taula->Q8CustomParams.clear();
    Taula->Open();
    dal::TransactionOptions opcions;
    opcions.wait = true;
    // A wait of zero or less is raised to 1.
    opcions.lockTimeout = std::max(1, SegonsEsperaBloqueig);
    fTransaccio = std::make_unique<dal::Transaction>(connexio, opcions);
}

void TZ72MantGridF_B::TancaTaules()
{
    // Pending work is undone and the transaction object destroyed before the base closes its
    // tables.
    if (fTransaccio && fTransaccio->Active())
        fTransaccio->Rollback();
    fTransaccio.reset();
    tZ72MantMDI_B::TancaTaules();
}

// Gives the transaction that the saves here join when it is already active. It exists only between
// ObraTaules and TancaTaules; outside that span the call throws.
dal::Transaction& TZ72MantGridF_B::Transaccio()
{
    if (!fTransaccio)
        throw Exception(QStringLiteral("Tablas no abiertas"));
    return *fTransaccio;
}

// Gives the fields that identify a document: those before the first one marked "*" or "+". From
// "A;B;*C" it gives A and B, and C is left for the order of the lines. Everything after the mark
// is dropped, even an unmarked field.
void TZ72MantGridF_B::DescomposaLlistaCamps(const QString& parLlista, QStringList& parCamps) const
{
    parCamps.clear();
    const QStringList parts = parLlista.split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString c = part.trimmed();
        if (c.startsWith(u'*') || c.startsWith(u'+'))
            break;
        if (!c.isEmpty())
            parCamps.append(c);
    }
    // Only a blank list falls back to the table's first field. A list that starts with a marked
    // field gives an empty key.
    if (parCamps.isEmpty() && parLlista.trimmed().isEmpty() && Taula && Taula->FieldCount() > 0)
        parCamps.append(Taula->FieldName(0));
}

// Unlike DescomposaLlistaCamps it keeps the marked fields too: "A;B;*C" gives A, B, C, the order
// in which Moure sorts the lines.
QStringList TZ72MantGridF_B::CampsOrdre(const QString& parLlista) const
{
    QStringList ordre;
    for (const QString& part : parLlista.split(u';', Qt::SkipEmptyParts)) {
        const QString c = TreuMarques(part);
        if (!c.isEmpty())
            ordre.append(c);
    }
    return ordre;
}

// Hook called for each record about to be inserted by GravaReixa, continuations included; a
// derived class may change the values in the map.
void TZ72MantGridF_B::fAPuntFerPost(const tZ72LlistaObjectes&, QVariantMap&) {}

// Hook of GravaReixa3. It gets the whole list built so far and the index of the new record, so it
// can also look at or change earlier ones. It is not called for continuation records.
void TZ72MantGridF_B::fAPuntFerPost3(const tZ72LlistaObjectes&, tZ72FilesInsercio&, int) {}

// With false, Moure shows each record as its own row. A class with long descriptions returns true
// and names both the description field and the field holding the "~" mark.
bool TZ72MantGridF_B::fHiHaDescripcioLlarga(QString& parCampDescripcio, QString& parCampMarca)
{
    parCampDescripcio.clear();
    parCampMarca.clear();
    return false;
}

// With false, a grid row is saved as a single record. Returning true makes OmpleFilesInsercio add
// one continuation record with the text and fields given here.
bool TZ72MantGridF_B::fCalDesdoblarPossibleDescripcioLlarga(tZ72StringGrid*, int, QString& parCampMarca,
                                                            QString& parTextContinuacio, QString& parCampDescripcio)
{
    parCampMarca.clear();
    parTextContinuacio.clear();
    parCampDescripcio.clear();
    return false;
}

// Converts text by the type the table definition gives the field, not by the editor it came from.
// A field without a definition keeps its text untouched.
QVariant TZ72MantGridF_B::ValorPerCamp(const QString& parCamp, const QString& parText) const
{
    const tZ72DefinicioCamp* def = DefinicioCamp(DefTaula(), parCamp);
    if (!def)
        return parText;
    const QString t = parText.trimmed();
    switch (def->Tipus) {
    case tNumeric:
    case tNumericPositiu:
    case tMoneda:
    case tSubcompte: {
        QString v = t;
        // Thousands separators go before the conversion: with "." as separator "1.234" is read as
        // 1234.
        v.remove(DonaSeparadorMilers());
        // An empty number is stored as 0, never as null, whereas an empty date below becomes null.
        if (v.isEmpty())
            v = QStringLiteral("0");
        // Fields with decimals and money fields go through the money type; the rest become 64-bit
        // integers.
        if (def->Decimals > 0 || def->Tipus == tMoneda)
            return QVariant::fromValue(TextAMoneda(v));
        return QVariant(TextAEnter64(v));
    }
    case tData:
        if (t.isEmpty())
            return QVariant();
        return DataDeTextOAvui(t).date();
    case tDataHora:
        if (t.isEmpty())
            return QVariant();
        return DataDeTextOAvui(t);
    default:
        return parText;
    }
}

// Builds an equality condition from the edits that hold text and whose field is in the table;
// other editor classes are ignored. The condition stays empty when nothing is filled in.
// parParametres is added to, not cleared, so the caller empties it first.
void TZ72MantGridF_B::PreparaFiltrePrimerUltim(const tZ72LlistaObjectes& parLlistaObj, QString& parCondicio,
                                               QVariantMap& parParametres)
{
    parCondicio.clear();
    QStringList termes;
    for (QObject* o : parLlistaObj) {
        auto* e = qobject_cast<tZ72Edit*>(o);
        if (!e)
            continue;
        const QString camp = e->CampTaula.trimmed();
        const QString text = e->TextSenseFormat();
        if (camp.isEmpty() || text.trimmed().isEmpty() || !Taula || Taula->FieldIndex(camp) < 0)
            continue;
        // Numbered by the terms accepted so far, so skipped editors leave no gap: F1, F2 and so
        // on.
        const QString nom = QStringLiteral("F%1").arg(termes.size() + 1);
        QVariant valor;
        if (e->Tipus() == tData)
            valor = DataDeTextOAvui(text).date();
        else if (EsTipusDadaNumeric(e->Tipus()))
            valor = ValorPerCamp(camp, text);
        else
            valor = text;
        parParametres.insert(nom, valor);
        termes.append(QStringLiteral("(%1=:%2)").arg(camp, nom));
    }
    parCondicio = termes.join(QStringLiteral(" AND "));
}

// Returns exactly one value per key field, in key order. ConstrueixConsulta pairs values and
// fields by position, so a field without an edit gets a null value instead of being left out.
void TZ72MantGridF_B::CalculaClauDocumentAPantalla(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista,
                                                   QVariantList& parValors)
{
    QStringList camps;
    DescomposaLlistaCamps(parLlista, camps);
    parValors.clear();
    for (const QString& camp : camps) {
        QVariant valor;
        for (QObject* o : parLlistaObj) {
            auto* e = qobject_cast<tZ72Edit*>(o);
            if (!e || e->CampTaula.trimmed().compare(camp, Qt::CaseInsensitive) != 0)
                continue;
            const QString text = e->TextSenseFormat();
            if (e->Tipus() == tData)
                valor = DataDeTextOAvui(text).date();
            else if (e->Tipus() == tNumeric || e->Tipus() == tNumericPositiu) {
                QString v = text;
                v.remove(DonaSeparadorMilers());
                // The editor's own decimals, not the table definition, decide between integer and
                // money here.
                valor = e->LongitudDecimals == 0 ? QVariant(TextAEnter64(v)) : QVariant::fromValue(TextAMoneda(v));
            } else
                valor = text;
            break;
        }
        parValors.append(valor);
    }
}

void TZ72MantGridF_B::ConstrueixConsulta(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj,
                                         QString& parSQL, QVariantMap& parParametres, const QString& parLlista)
{
    QStringList camps;
    DescomposaLlistaCamps(parLlista, camps);
    // Field names are joined into the SQL text and cannot be bound as parameters, so each must
    // exist in the table before the statement is built.
    for (const QString& camp : camps)
        if (!Taula || Taula->FieldIndex(camp) < 0)
            throw Exception(QStringLiteral("Campo %1 inexistente en %2").arg(camp, NomTaula));
    // Going backwards the order is reversed, so the first row is the nearest earlier document, or
    // the last one of all.
    const bool descendent = parMoviment == t40MRM_Anterior || parMoviment == t40MRM_Ultim;
    QStringList ordre;
    for (const QString& camp : camps)
        ordre.append(descendent ? camp + QStringLiteral(" DESC ") : camp);

    parParametres.clear();
    QString condicio;
    switch (parMoviment) {
    case t40MRM_Primer:
    case t40MRM_Ultim:
        // First and last ignore what is typed in the header unless the flag asks for it; a search
        // always takes it into account.
        if (PrimerUltimTenirEnComptaCodi)
            PreparaFiltrePrimerUltim(parLlistaObj, condicio, parParametres);
        break;
    case t40MRM_IniciaBuscar:
        PreparaFiltrePrimerUltim(parLlistaObj, condicio, parParametres);
        break;
    default: {
        QVariantList valors;
        CalculaClauDocumentAPantalla(parLlistaObj, parLlista, valors);
        const QString comparacio = parMoviment == t40MRM_Anterior ? QStringLiteral("<") : QStringLiteral(">");
        QStringList grups;
        // A key of several fields is compared as a whole, one group per field: the earlier fields
        // equal and this one beyond. For key A, B at 5, 7 the next document needs A>5, or A=5 and
        // B>7. So 5, 8 and 6, 1 qualify and 5, 7 itself does not. Comparing each field on its own
        // would miss 6, 1.
        for (int i = 0; i < camps.size(); ++i) {
            parParametres.insert(QStringLiteral("K%1").arg(i + 1), valors.value(i));
            QStringList iguals;
            for (int j = 0; j < i; ++j)
                iguals.append(QStringLiteral("(%1=:K%2)").arg(camps.at(j)).arg(j + 1));
            QString grup = iguals.join(QStringLiteral(" AND "));
            if (!grup.isEmpty())
                grup += QStringLiteral(" AND ");
            grup += QStringLiteral("(%1%2:K%3)").arg(camps.at(i), comparacio).arg(i + 1);
            grups.append(QStringLiteral("(") + grup + QStringLiteral(")"));
        }
        condicio = grups.join(QStringLiteral(" OR \r\n"));
        break;
    }
    }
    // Only the key is selected, in the order of camps; Moure relies on that order when it binds
    // the values to read the lines.
    parSQL = QStringLiteral("SELECT ") + camps.join(u',') + QStringLiteral("  FROM ") + NomTaula;
    if (!condicio.isEmpty())
        parSQL += QStringLiteral(" WHERE ") + condicio;
    parSQL += QStringLiteral(" ORDER BY ") + ordre.join(u',');
}

// Finds a document and, with parCarrega, shows it in the header and, if given, the grid. Without
// parCarrega the five searching movements only tell whether a document exists and leave the table
// as it was. False means nothing was found or shown.
bool TZ72MantGridF_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj,
                            bool parCarrega, const QString& parLlista, tZ72StringGrid* parGrid)
{
    QStringList camps;
    DescomposaLlistaCamps(parLlista, camps);
    switch (parMoviment) {
    case t40MRM_Primer:
    case t40MRM_Anterior:
    case t40MRM_Seguent:
    case t40MRM_Ultim:
    case t40MRM_IniciaBuscar: {
        QString sql;
        QVariantMap parametres;
        ConstrueixConsulta(parMoviment, parLlistaObj, sql, parametres, parLlista);
        QVariantList clau;
        {
            dal::Query q(Taula->Connexio(), sql + QStringLiteral(" {LIMIT(1)}"));
            for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
                q.SetParam(it.key(), it.value());
            if (!q.Open())
                throw tZ72TaulaErrorBD(q.LastError());
            // The table has not been touched yet, so the document shown before is still loaded
            // when the search finds nothing.
            if (q.Eof())
                return false;
            clau = q.Row();
            q.Close();
        }
        if (!parCarrega)
            return true;
        // The document's lines by its key, the key's values bound.
        QStringList iguals;
        QVariantMap valors;
        for (int i = 0; i < camps.size(); ++i) {
            iguals.append(QStringLiteral("(%1 = :CLAUDOC%2)").arg(camps.at(i)).arg(i));
            valors.insert(QStringLiteral("CLAUDOC%1").arg(i), clau.value(i));
        }
        // The new condition and its parameters are set while the table is closed, and opening it
        // reads the lines of the document found.
        Taula->Close();
        Taula->Q8CustomWhere = iguals.join(QStringLiteral(" AND "));
        Taula->Q8CustomParams = valors;
        Taula->Open();
        break;
    }
    case t40MRM_RegActual:
        // Reads the same document again with the condition already set; if its lines have gone
        // meanwhile, the record count below is 0 and the result is false.
        Taula->Refresh();
        break;
    default:
        break;
    }
    if (!parCarrega || Taula->RecordCount() == 0)
        return false;
    // The header is taken from the first record; its fields are shared by the document's lines, so
    // one record is enough.
    Taula->First();
    if (!tZ72MantMDI_B::Moure(t40MRM_RegActual, parLlistaObj))
        return false;
    if (!parGrid)
        return true;

    // The lines in the document's order (the dataset keeps them in primary key order).
    const QStringList ordre = CampsOrdre(parLlista);
    // The primary key is kept next to the sort values, because after sorting it is the way back to
    // each record.
    const QStringList clauTaula = Taula->KeyFields();
    struct Linia {
        QVariantList ordre;
        QVariantList clau;
    };
    QList<Linia> linies;
    for (Taula->First(); !Taula->Eof(); Taula->Next()) {
        Linia l;
        for (const QString& c : ordre)
            l.ordre.append(Taula->FieldIndex(c) >= 0 ? Taula->FieldByName(c) : QVariant());
        for (const QString& c : clauTaula)
            l.clau.append(Taula->FieldByName(c));
        linies.append(l);
    }
    // Compares field by field and moves on when two values are equal or cannot be ordered. The
    // sort is stable, so lines that tie on every field keep the table's order.
    std::stable_sort(linies.begin(), linies.end(), [](const Linia& a, const Linia& b) {
        for (int i = 0; i < a.ordre.size() && i < b.ordre.size(); ++i) {
            const QPartialOrdering o = QVariant::compare(a.ordre.at(i), b.ordre.at(i));
            if (o == QPartialOrdering::Less)
                return true;
            if (o == QPartialOrdering::Greater)
                return false;
        }
        return false;
    });

    QString campDescripcio, campMarca;
    // Descriptions are joined only if the hook names both fields and the mark field is really in
    // the table; otherwise every record becomes a row.
    const bool llarga = fHiHaDescripcioLlarga(campDescripcio, campMarca) && !campDescripcio.isEmpty() &&
                        !campMarca.isEmpty() && Taula->FieldIndex(campMarca) >= 0;
    int colDescripcio = -1;
    parGrid->SetRowCount(0);
    parGrid->BeginUpdate();
    // The description column is looked up by its field name, since its position depends on the
    // window's grid.
    if (llarga)
        for (int c = 0; c < parGrid->ColCount(); ++c)
            if (parGrid->ObtePropietatsCelda(c, 0).CampTaula.compare(campDescripcio, Qt::CaseInsensitive) == 0) {
                colDescripcio = c;
                break;
            }
    for (const Linia& l : linies) {
        // LlegeixCelda reads the current record, so the table must be moved to this line first;
        // the sorted list no longer follows the table's order.
        if (!clauTaula.isEmpty())
            Taula->Locate(clauTaula.join(u';'), l.clau);
        // Saving splits a long text and marks the second part with "~"; here "Blue cot" followed
        // by a marked "ton" becomes one row with "Blue cotton". A marked record never gets a row
        // of its own, even with no row above it.
        if (llarga && TextDeValorCamp(Taula->FieldByName(campMarca)).trimmed() == QLatin1String("~")) {
            // A continuation record joins the description of the row before it.
            const int fila = parGrid->RowCount() - 1;
            if (colDescripcio >= 0 && fila >= 0)
                parGrid->SetCells(colDescripcio, fila,
                                  parGrid->Cells(colDescripcio, fila) + TextDeValorCamp(Taula->FieldByName(campDescripcio)));
            continue;
        }
        const int fila = parGrid->RowCount();
        parGrid->SetRowCount(fila + 1);
        for (int c = 0; c < parGrid->ColCount(); ++c)
            LlegeixCelda(parGrid, c, fila);
    }
    parGrid->EndUpdate();
    Taula->First();
    // Cleared last, after the cells are filled, so that loading does not count as the user's
    // editing.
    parGrid->UsuariHaModificat = false;
    return true;
}

// Copies one field of the current record to a cell; false when the column has no field in the
// table, and the cell is left alone.
bool TZ72MantGridF_B::LlegeixCelda(tZ72StringGrid* parGrid, int parCol, int parRow)
{
    const tZ72GridPropietatsCelda p = parGrid->ObtePropietatsCelda(parCol, parRow);
    const QString camp = p.CampTaula.trimmed();
    if (camp.isEmpty() || Taula->FieldIndex(camp) < 0)
        return false;
    const QVariant valor = Taula->FieldByName(camp);
    QString text;
    // Turns the stored 31/12/1899 back into zeros, the reverse of EscriuCelda3. Columns that do
    // not accept the zero date show the real date.
    if (p.Tipus == tData && p.DataAcceptaDia0Mes0Any0 && valor.toDate() == kDataBuida)
        text = p.DataAmbAny4Digits ? QStringLiteral("00/00/0000") : QStringLiteral("00/00/00");
    else if (p.Tipus == tData && valor.typeId() == QMetaType::QDate)
        text = valor.toDate().toString(p.DataAmbAny4Digits ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
    else
        text = TextDeValorCamp(valor);
    parGrid->SetCells(parCol, parRow, text);
    return true;
}

bool TZ72MantGridF_B::EscriuCelda(tZ72StringGrid* parGrid, int parCol, int parRow)
{
    return EscriuCelda2(parGrid, parCol, *Taula, parRow);
}

// Fields missing from parTaula are skipped without notice, and the result is still true; false
// only means that the column has no field.
bool TZ72MantGridF_B::EscriuCelda2(tZ72StringGrid* parGrid, int parCol, tZ72Taula& parTaula, int parRow)
{
    QVariantMap valors;
    if (!EscriuCelda3(parGrid, parCol, valors, parRow))
        return false;
    for (auto it = valors.cbegin(); it != valors.cend(); ++it)
        if (parTaula.FieldIndex(it.key()) >= 0)
            parTaula.SetFieldByName(it.key(), it.value());
    return true;
}

// Puts a cell's converted value in parValors under the field name. It returns false only for a
// column without a field; an empty cell still gives a value.
bool TZ72MantGridF_B::EscriuCelda3(tZ72StringGrid* parGrid, int parCol, QVariantMap& parValors, int parRow)
{
    const tZ72GridPropietatsCelda p = parGrid->ObtePropietatsCelda(parCol, parRow);
    const QString camp = p.CampTaula.trimmed();
    if (camp.isEmpty())
        return false;
    const QString text = parGrid->Cells(parCol, parRow);
    const tZ72DefinicioCamp* def = DefinicioCamp(DefTaula(), camp);
    // The table definition's type wins over the grid's, which is used only for fields without a
    // definition.
    const tZ72TipusDada tipus = def ? def->Tipus : p.Tipus;
    QVariant valor;
    // Tested before the normal conversion, so that "00/00/00" is stored as the agreed empty date
    // and not read as an ordinary one.
    if ((tipus == tData || tipus == tDataHora) && p.DataAcceptaDia0Mes0Any0 && EsDataBuidaText(text, p.DataAmbAny4Digits))
        valor = kDataBuida;
    else if (tipus == tData)
        valor = DataDeTextOAvui(text.trimmed()).date();
    else if (tipus == tDataHora)
        valor = DataDeTextOAvui(text.trimmed());
    else
        valor = ValorPerCamp(camp, text);
    // Map keys are case sensitive, so names are put in upper case; that way a cell replaces the
    // header's value for the same field instead of adding a second entry.
    parValors.insert(camp.toUpper(), valor);
    return true;
}

bool TZ72MantGridF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    return AltaRegistre(parLlistaObj, false, parCampError, parTipusError);
}

// Lists the key fields that no editor holds. The deletion and the save both stop on a non-empty
// result before they open a transaction.
QStringList TZ72MantGridF_B::CampsClauSenseEditor(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista) const
{
    QStringList camps, falten;
    DescomposaLlistaCamps(parLlista, camps);
    for (const QString& camp : camps) {
        bool hiEs = false;
        for (QObject* o : parLlistaObj)
            if (CampEditorClau(o).compare(camp, Qt::CaseInsensitive) == 0) {
                hiEs = true;
                break;
            }
        if (!hiEs)
            falten.append(camp);
    }
    return falten;
}

// Runs a statement in the shared transaction, which it neither starts nor ends; the caller decides
// on commit or rollback. A parameter that cannot be bound fails at once, without retries.
bool TZ72MantGridF_B::ExecutaAmbReintents(const QString& parSQL, const QVariantMap& parParametres, dal::DbError& parError)
{
    dal::Query q(Taula->Connexio(), parSQL, fTransaccio.get());
    for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
        if (!q.SetParam(it.key(), it.value())) {
            parError = q.LastError();
            return false;
        }
    for (int intent = 0;; ++intent) {
        if (q.Exec())
            return true;
        parError = q.LastError();
        // A row locked by another workstation is waited for a few times, never for ever. A
        // MySQL deadlock has already rolled the transaction back: no retry there.
        const bool bloqueig = parError.isLockConflict() && parError.engineCode != 1213;
        // The first attempt is not counted as a retry: with ReintentsBloqueig at 3 the statement
        // runs up to four times. Other errors return at once.
        if (!bloqueig || intent >= ReintentsBloqueig)
            return false;
        // Waits between 150 and 240 ms in steps of 10. The random part keeps two workstations from
        // retrying in step. The calling thread is blocked meanwhile.
        QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10));
    }
}

// Deletes the lines whose key matches the header editors. A key field without an editor adds no
// term and so widens the condition, which is why callers check CampsClauSenseEditor first.
bool TZ72MantGridF_B::EsborraLiniesDocument(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista,
                                            dal::DbError& parError)
{
    QStringList camps;
    DescomposaLlistaCamps(parLlista, camps);
    QStringList termes;
    QVariantMap parametres;
    for (const QString& camp : camps) {
        if (Taula->FieldIndex(camp) < 0)
            throw Exception(QStringLiteral("Campo %1 inexistente en %2").arg(camp, NomTaula));
        for (QObject* o : parLlistaObj) {
            if (CampEditorClau(o).compare(camp, Qt::CaseInsensitive) != 0)
                continue;
            const QString nom = QStringLiteral("p%1").arg(termes.size() + 1);
            const QString text = TextEditorClau(o);
            const tZ72DefinicioCamp* def = DefinicioCamp(DefTaula(), camp);
            parametres.insert(nom, def && def->Tipus == tData ? QVariant(DataDeTextOAvui(text).date()) : ValorPerCamp(camp, text));
            termes.append(QStringLiteral("(%1=:%2)").arg(camp, nom));
        }
    }
    // With no condition the statement would empty the whole table, so nothing is run and the
    // result counts as good.
    if (termes.isEmpty())
        return true;
    return ExecutaAmbReintents(QStringLiteral("DELETE FROM ") + NomTaula + QStringLiteral(" WHERE ") +
                                   termes.join(QStringLiteral(" AND ")),
                               parametres, parError);
}

// Deletes the document in a transaction of its own, or inside the caller's if one is active. In
// the second case a failure is only reported, and the caller has to roll back. The last parameter
// has no effect here.
bool TZ72MantGridF_B::EsborraoRenombra(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista, bool)
{
    MissatgeErrorGrava.clear();
    const QStringList falten = CampsClauSenseEditor(parLlistaObj, parLlista);
    if (!falten.isEmpty()) {
        MissatgeErrorGrava = QStringLiteral("Sin editor para el campo clave %1").arg(falten.join(u','));
        return false;
    }
    const bool propia = !fTransaccio->Active();
    if (propia && !fTransaccio->Start()) {
        MissatgeErrorGrava = fTransaccio->LastError().message;
        return false;
    }
    const GuardaTransaccio guarda{propia ? fTransaccio.get() : nullptr};
    dal::DbError error;
    if (!EsborraLiniesDocument(parLlistaObj, parLlista, error)) {
        MissatgeErrorGrava = error.message;
        if (propia)
            fTransaccio->Rollback();
        return false;
    }
    if (propia && !fTransaccio->Commit()) {
        MissatgeErrorGrava = fTransaccio->LastError().message;
        fTransaccio->Rollback();
        return false;
    }
    return true;
}

// Only a repeated key, a missing foreign key and a missing required value keep their kind; any
// other error becomes bdErr_Otro. The field is passed on in every case.
void TZ72MantGridF_B::ClassificaError(const dal::DbError& parError, tZ72BDError& parTipus, QString& parCamp) const
{
    const tZ72TaulaExcepcio e = TraduixErrorBDPost(parError, Taula->Connexio().engine(), NomTaula);
    switch (e.TipusError) {
    case bdErr_ClaveRepetida:
    case bdErr_ClaveForaneaNoExistente:
    case bdErr_CampoNotNULL:
        parTipus = e.TipusError;
        parCamp = e.CampError;
        break;
    default:
        parTipus = bdErr_Otro;
        parCamp = e.CampError;
        break;
    }
}

// Adds the header values the table has a field for, replacing entries already in the map. Only
// texts are converted; values an editor already gives in another type are kept as they are.
void TZ72MantGridF_B::ValorsCapcalera(const tZ72LlistaObjectes& parLlistaObj, QVariantMap& parValors) const
{
    QStringList noms;
    QVariantList valors;
    DonaValorsEditors(parLlistaObj, noms, valors);
    for (int i = 0; i < noms.size(); ++i) {
        const QString camp = noms.at(i).trimmed().toUpper();
        if (Taula->FieldIndex(camp) < 0)
            continue;
        const QVariant& v = valors.at(i);
        parValors.insert(camp, v.typeId() == QMetaType::QString ? ValorPerCamp(camp, v.toString()) : v);
    }
}

// Takes what each editor holds now as its original value, so later comparisons start from the
// saved document. Drop-down lists and radio groups keep the selected index, not the stored code.
void TZ72MantGridF_B::PrenValorsLlegitsCapcalera(const tZ72LlistaObjectes& parLlistaObj)
{
    for (QObject* o : parLlistaObj) {
        if (auto* e = qobject_cast<tZ72Edit*>(o))
            e->vOriginal = e->TextSenseFormat();
        else if (auto* p = qobject_cast<tZ72Preg*>(o))
            p->SetvOriginal(p->TextSenseFormat());
        else if (auto* c = qobject_cast<tZ72CheckBox*>(o))
            c->vOriginal = c->Checked();
        else if (auto* r = qobject_cast<tZ72RadioGroup*>(o))
            r->vOriginal = r->ItemIndex();
        else if (auto* cb = qobject_cast<tZ72ComboBox*>(o))
            cb->vOriginal = cb->currentIndex();
        else if (auto* m = qobject_cast<tZ72Memo*>(o))
            m->VOriginal = m->toPlainText();
        else if (auto* m = qobject_cast<tZ72MemoEx*>(o))
            m->VOriginal = m->PlainText();
    }
}

// Builds the records to insert without writing to the database, so a conversion error leaves it
// untouched. parComplet chooses how a continuation record is made, parAmbHook3 which hook prepares
// the main one.
void TZ72MantGridF_B::OmpleFilesInsercio(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, bool parComplet,
                                         bool parAmbHook3, tZ72FilesInsercio& parFiles)
{
    parFiles.clear();
    QVariantMap capcalera;
    ValorsCapcalera(parLlistaObj, capcalera);
    const QString campLinia = CampLINEA.trimmed().toUpper();
    const bool teNumAlb = Taula->FieldIndex(QStringLiteral("L_NUM_ALB")) >= 0;
    for (int fila = 0; fila < parGrid->RowCount(); ++fila) {
        QVariantMap valors = capcalera;
        // Lines are numbered by the records built, not by grid rows. If the first row has a
        // continuation, they take 1 and 2 and the second row gets 3. The numbers start again at 1
        // on every save.
        if (!campLinia.isEmpty())
            valors.insert(campLinia, qint64(parFiles.size() + 1));
        // Cells come after the header and the line number, so a column with the same field wins
        // over both. Fixed columns are not saved.
        for (int c = parGrid->FixedCols(); c < parGrid->ColCount(); ++c)
            EscriuCelda3(parGrid, c, valors, fila);
        // Only fields of the table reach the insert.
        for (auto it = valors.begin(); it != valors.end();)
            it = Taula->FieldIndex(it.key()) < 0 ? valors.erase(it) : std::next(it);
        QVariantMap principal = valors;
        if (parAmbHook3) {
            // Appended before the hook, which works on the list itself; the record is read back
            // afterwards to pick up its changes.
            parFiles.append(valors);
            fAPuntFerPost3(parLlistaObj, parFiles, int(parFiles.size()) - 1);
            principal = parFiles.last();
        } else {
            fAPuntFerPost(parLlistaObj, principal);
            parFiles.append(principal);
        }
        QString campMarca, textContinuacio, campDescripcio;
        if (!fCalDesdoblarPossibleDescripcioLlarga(parGrid, fila, campMarca, textContinuacio, campDescripcio))
            continue;
        // A complete continuation starts from the record as the hook left it; the other kind
        // starts from the values before the hook.
        QVariantMap continuacio = parComplet ? principal : valors;
        if (!campLinia.isEmpty())
            continuacio.insert(campLinia, qint64(parFiles.size() + 1));
        if (!parComplet) {
            // A continuation carries no quantity, price, discount, tax kind, article or section.
            static const char* const kZero[] = {"L_TIPO_IVA", "L_DTO", "L_P_UNIT", "L_CANTIDAD",
                                                "L_IMP_COM", "L_IMP_BEN", "L_SECCION"};
            for (const char* camp : kZero)
                if (Taula->FieldIndex(QLatin1String(camp)) >= 0)
                    continuacio.insert(QLatin1String(camp), ValorPerCamp(QLatin1String(camp), QStringLiteral("0")));
            if (Taula->FieldIndex(QStringLiteral("L_CODIGO")) >= 0)
                continuacio.insert(QStringLiteral("L_CODIGO"), QVariant());
        } else {
            fAPuntFerPost(parLlistaObj, continuacio);
        }
        // Text and mark are set after the hook and the zeroed fields, so neither can overwrite
        // them. Moure needs the "~" to join the text again.
        continuacio.insert(campDescripcio.toUpper(), textContinuacio);
        continuacio.insert(campMarca.toUpper(), QStringLiteral("~"));
        // The hook may have set this number on the main record; both records of a row must carry
        // the same one.
        if (teNumAlb && principal.contains(QStringLiteral("L_NUM_ALB")) &&
            !principal.value(QStringLiteral("L_NUM_ALB")).isNull())
            continuacio.insert(QStringLiteral("L_NUM_ALB"), principal.value(QStringLiteral("L_NUM_ALB")));
        parFiles.append(continuacio);
    }
}

// Common path of both saves: check the key, convert, delete the old lines, insert the new ones,
// commit. parArray selects the hook, the kind of continuation record and what happens to a
// caller's transaction on failure. On false, parTipusError and MissatgeErrorGrava hold the reason.
bool TZ72MantGridF_B::GravaComu(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                                tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista, bool parArray)
{
    parCampError.clear();
    parTipusError = bdErr_No;
    ReconcileError = bdErr_No;
    MissatgeErrorGrava.clear();

    // Without an editor for every key field the deletion would reach other documents' lines
    // and the new lines would lack part of their key: nothing is written.
    const QStringList falten = CampsClauSenseEditor(parLlistaObj, parLlista);
    if (!falten.isEmpty()) {
        parTipusError = bdErr_Otro;
        parCampError = falten.first();
        MissatgeErrorGrava = QStringLiteral("Sin editor para el campo clave %1").arg(falten.join(u','));
        return false;
    }

    // Every value is converted before anything is written.
    tZ72FilesInsercio files;
    // A grid with no rows, or with its one empty row, gives no records; with parEsborrarAbans the
    // save then only deletes the document's lines.
    const bool buida = parGrid->RowCount() == 0 || (parGrid->RowCount() == 1 && parGrid->EstaFilaBuida(0));
    try {
        if (!buida)
            OmpleFilesInsercio(parLlistaObj, parGrid, !parArray, parArray, files);
    } catch (const Exception& e) {
        parTipusError = bdErr_Otro;
        MissatgeErrorGrava = e.message();
        return false;
    }

    // True when no transaction was active, so this call starts, commits and rolls back its own.
    const bool propia = !fTransaccio->Active();
    if (propia && !fTransaccio->Start()) {
        parTipusError = bdErr_Otro;
        MissatgeErrorGrava = fTransaccio->LastError().message;
        return false;
    }
    auto falla = [&](const dal::DbError& error) {
        ClassificaError(error, parTipusError, parCampError);
        ReconcileError = parTipusError;
        MissatgeErrorGrava = error.message;
        // The whole save goes back, the deletion of the old lines included.
        if (propia || !parArray)
            fTransaccio->Rollback();
        return false;
    };

    // Nothing started here outlives an exception either.
    const GuardaTransaccio guarda{propia ? fTransaccio.get() : nullptr};

    dal::DbError error;
    // The old lines are deleted only in a transaction started here. Inside a caller's transaction
    // parEsborrarAbans has no effect and the new lines are just added.
    if (propia && parEsborrarAbans && !EsborraLiniesDocument(parLlistaObj, parLlista, error))
        return falla(error);

    // Records with the same fields share one statement text. The map keeps its keys sorted, so
    // equal sets of fields give the same joined name; a row with an extra field gets its own
    // INSERT.
    QHash<QString, QString> sqlPerCamps;
    for (const QVariantMap& valors : files) {
        const QStringList camps = valors.keys();
        QString& sql = sqlPerCamps[camps.join(u',')];
        if (sql.isEmpty()) {
            QStringList parametres;
            for (const QString& c : camps)
                parametres.append(u':' + c);
            sql = QStringLiteral("INSERT INTO ") + NomTaula + QStringLiteral("\r\n(") + camps.join(u',') +
                  QStringLiteral(")\r\nVALUES (") + parametres.join(u',') + QStringLiteral(")\r\n");
        }
        QVariantMap parametres;
        // Each parameter is named after its column. Values that count as null are bound as a plain
        // null.
        for (auto it = valors.cbegin(); it != valors.cend(); ++it)
            parametres.insert(it.key(), EsVariantNull(it.value()) ? QVariant() : it.value());
        if (!ExecutaAmbReintents(sql, parametres, error))
            return falla(error);
    }

    if (propia && !fTransaccio->Commit()) {
        // The error is copied before the rollback, which could replace the connection's last
        // error.
        const dal::DbError errorCommit = fTransaccio->LastError();
        fTransaccio->Rollback();
        parTipusError = bdErr_Otro;
        MissatgeErrorGrava = errorCommit.message;
        return false;
    }
    // Only a saved document stops counting as modified.
    PrenValorsLlegitsCapcalera(parLlistaObj);
    return true;
}

// Each record goes through fAPuntFerPost, and a continuation is a full copy of its main record.
bool TZ72MantGridF_B::GravaReixa(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                                 tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista)
{
    return GravaComu(parLlistaObj, parGrid, parCampError, parTipusError, parEsborrarAbans, parLlista, false);
}

// Records go through fAPuntFerPost3 with the list built so far, and a continuation has its amounts
// set to zero and its article to null.
bool TZ72MantGridF_B::GravaReixa3(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                                  tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista)
{
    return GravaComu(parLlistaObj, parGrid, parCampError, parTipusError, parEsborrarAbans, parLlista, true);
}
