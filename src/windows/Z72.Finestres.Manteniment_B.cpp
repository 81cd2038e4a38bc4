/*
 * Drives one table of a maintenance window: it opens the table, moves through its records,
 * searches it, and saves, creates, deletes and locks records. ObraTaules must run first, since the
 * other operations work through Taula and its cursor. Showing a record also stores its key and
 * field values as a snapshot, and Grava compares a fresh read with that snapshot to notice changes
 * by other users. Searches replace the table's where condition, and fFiltrat tells whether one is
 * on. An empty key list is the shared sign for "no current record".
 */
#include "Z72.Finestres.Manteniment_B.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QCryptographicHash>
#include <QDate>

namespace {

// Language texts of the save failures.
constexpr int kTextCanviatPerAltre = 40732;
constexpr int kTextEsborratPerAltre = 40733;
constexpr int kTextDataIncorrecta = 40731;
constexpr int kTextValorBuscaIncorrecte = 40734;

// Falls back to parDefecte when the language store has no text under that number, so the user
// never gets a blank message.
QString TextIdioma(int parNum, const QString& parDefecte)
{
    const QString text = Idioma().LlegeixText(parNum);
    return text.isEmpty() ? parDefecte : text;
}

bool EsArticles(const QString& parTaula)
{
    return parTaula.compare(QLatin1String("KDART"), Qt::CaseInsensitive) == 0;
}

// The search value of a text condition: upper case, "*" the user's wildcard, quotes doubled.
QString ValorLike(const QString& parValor)
{
    // The order counts only in that the quotes added here must not be processed again. Typing
    // o'b*n gives O'B%N and then O''B%N, ready to stand between single quotes.
    QString v = parValor.toUpper();
    v.replace(u'*', u'%');
    v.replace(QLatin1String("'"), QLatin1String("''"));
    return v;
}

// Compares by text form, so two variants of different types that print the same count as equal. A
// re-read that returns another numeric type is then not taken for a change.
bool ValorsTextIguals(const QVariant& a, const QVariant& b)
{
    return TextDeValorCamp(a) == TextDeValorCamp(b);
}

}  // namespace

void PosaValorsPerDefecteCamps(tZ72Taula& parTaula, const tZ72DefTaula& parDefTaula)
{
    for (int i = 0; i < parDefTaula.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = parDefTaula.DefCamps.Items(i);
        // Skips null entries, generated keys, which must not receive a default, and dictionary
        // fields that this table does not have.
        if (!camp || camp->Constraints == tcPrimaryKeyGenerator || parTaula.FieldIndex(camp->NomCamp) < 0)
            continue;
        // A default can be absent in three ways: an invalid variant, a Qt null, or what
        // EsVariantNull recognises. In each case the field is left as the append made it.
        const QVariant& valor = camp->ValorPerDefecte;
        if (valor.isValid() && !valor.isNull() && !EsVariantNull(valor))
            parTaula.SetFieldByName(camp->NomCamp, valor);
    }
}

tZ72MantMDI_B::tZ72MantMDI_B(QObject* aOwner) : tZ72FillaMDIF_B(aOwner) {}

tZ72MantMDI_B::~tZ72MantMDI_B()
{
    // The lock is given back explicitly while the members are still alive; DesbloquejaRegistre
    // swallows standard exceptions, so a failed release does not escape from the destructor.
    DesbloquejaRegistre();
}

tZ72DadesDeThread& tZ72MantMDI_B::Context() const
{
    return DadesDeThread ? *DadesDeThread : *GLOB().ThreadPrincipal;
}

// The pointer refers to an element inside the context's Taules, so use it at once rather than
// keeping it across changes to that container. Callers must accept null for a table that is not in
// the dictionary.
const tZ72DefTaula* tZ72MantMDI_B::DefTaula() const
{
    tZ72DadesDeThread& context = Context();
    const int i = context.QuinaTaulaEs(NomTaula);
    return i >= 0 ? &context.Taules.at(size_t(i)) : nullptr;
}

bool tZ72MantMDI_B::AnnexosActivats() const
{
    return ExisteixGLOB() && GLOB().ImatgesiAnexosActivat(&Context());
}

QString tZ72MantMDI_B::FiltrePerDefecte() const
{
    return EsArticles(NomTaula) ? QStringLiteral("A_CODIGO<>'0'") : QString();
}

void tZ72MantMDI_B::ObraTaules()
{
    tZ72DadesDeThread& context = Context();
    const int i = context.QuinaTaulaEs(NomTaula);
    // A table missing from the dictionary has no connection of its own and is opened on the
    // company's.
    dal::Connection* connexio = i >= 0 ? context.QuinaConnexioEs(i) : nullptr;
    if (!connexio)
        connexio = &context.ConnexioEmpresa();
    // The shared texts-and-attachments database opens on first use, not at start.
    if (connexio == &context.ConnexioTextesiAnnexes() && !connexio->Connected()
        && !context.ObraBDTextesiAnnexes())
        throw Exception(QStringLiteral("No se puede abrir la base de datos de textos y anexos"));
    Taula = std::make_unique<tZ72Taula>(*connexio, DefTaula());
    Taula->TableName = NomTaula;
    Taula->CampsOrdre = CampsOrdre;
    Taula->ModeRelecturaRegAReg(true);
    // The where condition and the other settings are given before Open, so the first read already
    // honours them. The search flag and the snapshot are cleared because they belong to the
    // previous table object.
    Taula->Q8CustomWhere = FiltrePerDefecte();
    fFiltrat = false;
    fClauMostrada.clear();
    fRegistreMostrat.clear();
    Taula->Open();
}

void tZ72MantMDI_B::TancaTaules()
{
    // The lock goes first, while the table and its connection are still there.
    DesbloquejaRegistre();
    if (Taula)
        Taula->Close();
    Taula.reset();
    fFiltrat = false;
    fClauMostrada.clear();
    fRegistreMostrat.clear();
}

void tZ72MantMDI_B::TreuBusca()
{
    // Without a search nothing is re-read. Callers that need fresh rows in both cases, such as the
    // first and last moves, call Refresh themselves afterwards.
    if (!fFiltrat)
        return;
    fFiltrat = false;
    Taula->Q8CustomWhere = FiltrePerDefecte();
    Taula->Refresh();
}

// Gives the key values in KeyFields order, the order VesAClau expects. The list is empty when the
// table is missing, closed or without records, and callers test for that instead of for an error.
QVariantList tZ72MantMDI_B::ClauActual() const
{
    QVariantList clau;
    if (!Taula || !Taula->Active() || Taula->RecordCount() == 0)
        return clau;
    for (const QString& camp : Taula->KeyFields())
        clau.append(Taula->FieldByName(camp));
    return clau;
}

bool tZ72MantMDI_B::VesAClau(const QVariantList& parClau)
{
    if (parClau.isEmpty())
        return false;
    // Locate takes the key columns as one text separated by semicolons: columns A and B become
    // "A;B", matched with two values in the same order.
    return Taula->Locate(Taula->KeyFields().join(u';'), parClau);
}

void tZ72MantMDI_B::PrenRegistreMostrat()
{
    fClauMostrada = ClauActual();
    fRegistreMostrat.clear();
    if (fClauMostrada.isEmpty())
        return;
    // Values are stored by field position, and CanvisAltresUsuaris reads them back by the same
    // index, so both loops must walk the fields in the same order.
    for (int i = 0; i < Taula->FieldCount(); ++i)
        fRegistreMostrat.append(Taula->FieldByName(Taula->FieldName(i)));
}

// Updates only the named entries of the snapshot. The rest keep their old values, so a change
// another user made to a different field is still noticed at the next save.
void tZ72MantMDI_B::PrenCampsMostrats(const QStringList& parCamps)
{
    // Refresh would disturb a record being edited or inserted, so this acts only while browsing.
    if (!Taula || fClauMostrada.isEmpty() || Taula->State() != dsBrowse)
        return;
    Taula->Refresh();
    for (int i = 0; i < Taula->FieldCount() && i < fRegistreMostrat.size(); ++i)
        if (parCamps.contains(Taula->FieldName(i), Qt::CaseInsensitive))
            fRegistreMostrat[i] = Taula->FieldByName(Taula->FieldName(i));
}

QStringList tZ72MantMDI_B::CanvisAltresUsuaris(bool& parEsborrat)
{
    parEsborrat = false;
    QStringList canvis;
    // With no record shown there is nothing to compare, so neither a change nor a deletion is
    // reported.
    if (fClauMostrada.isEmpty())
        return canvis;
    Taula->Refresh();
    const QVariantList clau = ClauActual();
    // After the refresh the cursor may stand on another record or on none. A key that differs from
    // the one shown is taken as a deletion, and field comparison is skipped because it would
    // compare two different records.
    bool mateixa = clau.size() == fClauMostrada.size();
    for (int k = 0; mateixa && k < clau.size(); ++k)
        mateixa = ValorsTextIguals(clau.at(k), fClauMostrada.at(k));
    if (!mateixa) {
        parEsborrat = true;
        return canvis;
    }
    // Lists the names of the fields that differ: if only the third field went from 10 to 12 since
    // it was shown, the list holds just that name.
    for (int i = 0; i < Taula->FieldCount() && i < fRegistreMostrat.size(); ++i)
        if (!ValorsTextIguals(Taula->FieldByName(Taula->FieldName(i)), fRegistreMostrat.at(i)))
            canvis.append(Taula->FieldName(i));
    return canvis;
}

// Builds the same condition twice, once in the filter language and once for the engine; only the
// date literals differ. Conditions are joined with AND, and editors without a search value, a
// field or a match in the table add nothing. It throws tZ72ErrorValorEditor, naming the field, for
// a bad date or subaccount.
void tZ72MantMDI_B::ConstrueixFiltre(const tZ72LlistaObjectes& parLlistaObj, QString& parFiltre,
                                     QString& parSQL) const
{
    parFiltre = EsArticles(NomTaula) ? QStringLiteral("(A_CODIGO<>'0')") : QString();
    parSQL = parFiltre;
    const tZ72DefTaula* def = DefTaula();
    // Appends to both texts in step. Testing parFiltre alone is enough, since the two are always
    // empty or filled together.
    auto afegeix = [&](const QString& condicio, const QString& sql) {
        if (!parFiltre.isEmpty()) {
            parFiltre += QStringLiteral(" AND ");
            parSQL += QStringLiteral(" AND ");
        }
        parFiltre += condicio;
        parSQL += sql;
    };
    for (QObject* o : parLlistaObj) {
        QString valor, camp;
        tZ72TipusDada tipus = tCaracter;
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            valor = e->vBusca;
            camp = e->CampTaula;
            tipus = e->Tipus();
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            valor = p->vBusca();
            camp = p->CampTaula();
            tipus = p->TipusEditor();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            camp = c->CampTaula.trimmed();
            // An index of -1 means the combo takes no part in the search.
            if (c->vBusca == -1 || camp.isEmpty() || Taula->FieldIndex(camp) < 0)
                continue;
            const tZ72DefinicioCamp* dc = DefinicioCamp(def, camp);
            // The search uses the item at that position in ItemsFitxer. An index out of range
            // gives an empty text, which a character field still compares and a numeric field
            // ignores.
            const QString v = c->vBusca >= 0 && c->vBusca < c->ItemsFitxer().size() ? c->ItemsFitxer().at(c->vBusca) : QString();
            if (dc && dc->Tipus == tCaracter) {
                const QString q = dal::QuoteString(v.toUpper());
                afegeix(QStringLiteral("(UPPER(%1) =%2)").arg(camp, q), QStringLiteral("(UPPER(%1) =%2)").arg(camp, q));
            } else if (dc && EsTipusDadaNumeric(dc->Tipus) && dc->Decimals == 0 && NomesDigits(v) && !v.isEmpty()) {
                afegeix(QStringLiteral("(%1=%2)").arg(camp, v), QStringLiteral("(%1=%2)").arg(camp, v));
            }
            continue;
        } else {
            continue;
        }
        camp = camp.trimmed();
        // Date-time and yes/no fields are not searchable through edits; a value in one is passed
        // over without an error.
        if (valor.trimmed().isEmpty() || camp.isEmpty() || tipus == tDataHora || tipus == tBoolea ||
            Taula->FieldIndex(camp) < 0)
            continue;
        switch (tipus) {
        case tCaracter:
        case tMemorandum:
        case tHora: {
            const QString v = ValorLike(valor);
            // Here %2 is the placeholder of arg, so the only percent sign added is the trailing
            // one. Typing ros gives LIKE 'ROS%', a match at the start, while *ros gives LIKE
            // '%ROS%', a match anywhere. Passing both values in one arg call keeps a percent sign
            // and digit in the typed text from being read as a placeholder.
            afegeix(QStringLiteral("(UPPER(%1) LIKE '%2%')").arg(camp, v), QStringLiteral("(UPPER(%1) LIKE '%2%')").arg(camp, v));
            break;
        }
        case tData: {
            // A search value that is not a date is refused, never read as today.
            QDate data;
            try {
                data = DataDeText(valor.trimmed());
            } catch (const Exception&) {
                data = QDate();
            }
            if (!data.isValid())
                throw tZ72ErrorValorEditor(TextIdioma(kTextDataIncorrecta, QStringLiteral("Fecha incorrecta")), camp);
            // 5 March 2024 becomes {d 2024-03-05} in the filter language and DATE '2024-03-05' for
            // the engine.
            const QString d = data.toString(QStringLiteral("yyyy-MM-dd"));
            afegeix(QStringLiteral("(%1={d %2})").arg(camp, d), QStringLiteral("(%1=DATE '%2')").arg(camp, d));
            break;
        }
        case tNumeric:
        case tNumericPositiu:
        case tMoneda: {
            QString v = valor;
            // Thousands separators are removed before parsing: with a point as separator, 1.234 is
            // read as 1234.
            v.remove(DonaSeparadorMilers());
            const QString n = MonedaATextAmbPunt(TextAMoneda(v.trimmed()));
            afegeix(QStringLiteral("(%1=%2)").arg(camp, n), QStringLiteral("(%1=%2)").arg(camp, n));
            break;
        }
        case tSubcompte: {
            // Only digits reach the engine: anything else typed is refused, never sent as SQL.
            const QString v = valor.trimmed();
            if (!NomesDigits(v))
                throw tZ72ErrorValorEditor(TextIdioma(kTextValorBuscaIncorrecte, QStringLiteral("Valor de búsqueda incorrecto")), camp);
            afegeix(QStringLiteral("(%1=%2)").arg(camp, v), QStringLiteral("(%1=%2)").arg(camp, v));
            break;
        }
        default:
            break;
        }
    }
}

QString tZ72MantMDI_B::FiltreBusca(const tZ72LlistaObjectes& parLlistaObj) const
{
    QString filtre, sql;
    ConstrueixFiltre(parLlistaObj, filtre, sql);
    return filtre;
}

bool tZ72MantMDI_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    dal::Connection& connexio = Taula->Connexio();
    // Remembers whether the caller already had a transaction open. Only one started by the reads
    // of this move is rolled back; the caller's is left alone.
    const bool teniaTransaccio = connexio.InTransaction();
    auto tancaTransaccio = [&] {
        if (!teniaTransaccio && connexio.InTransaction())
            connexio.Rollback();
    };
    switch (parMoviment) {
    case t40MRM_Primer:
        TreuBusca();
        Taula->Refresh();
        Taula->First();
        break;
    case t40MRM_Anterior:
        Taula->Prior();
        // Bof turns true when Prior is tried on the first record, so the result is false and the
        // editors go on showing what they had. Next and Eof do the same at the other end.
        if (Taula->Bof()) {
            tancaTransaccio();
            return false;
        }
        break;
    case t40MRM_Seguent:
        Taula->Next();
        if (Taula->Eof()) {
            tancaTransaccio();
            return false;
        }
        break;
    case t40MRM_Ultim:
        TreuBusca();
        Taula->Refresh();
        Taula->Last();
        break;
    case t40MRM_BuscarCodi: {
        // The code editor must come first in the list and be named CODI in any letter case;
        // anything else is a programming error and throws.
        auto* codi = parLlistaObj.isEmpty() ? nullptr : qobject_cast<tZ72Edit*>(parLlistaObj.first());
        if (!codi || codi->objectName().toUpper() != QLatin1String("CODI"))
            throw Exception(QStringLiteral("t40MRM_BuscarCodi sin CODIGO"));
        TreuBusca();
        Taula->Refresh();
        const QStringList clau = Taula->KeyFields();
        if (clau.isEmpty())
            return false;
        QVariant valor = codi->TextSenseFormat().toUpper();
        const tZ72DefinicioCamp* def = DefinicioCamp(DefTaula(), clau.first());
        // A numeric key is looked up by number, not by the typed text.
        if (def && EsTipusDadaNumeric(def->Tipus))
            valor = QVariant::fromValue(TextAMoneda(valor.toString()));
        if (!Taula->Locate(clau.first(), {valor})) {
            tancaTransaccio();
            return false;
        }
        break;
    }
    case t40MRM_IniciaBuscar: {
        QString filtre, sql;
        // The condition is built before any state changes, so a bad date or subaccount throws with
        // the current filter untouched.
        ConstrueixFiltre(parLlistaObj, filtre, sql);
        fFiltrat = true;
        Taula->Q8CustomWhere = sql;
        try {
            Taula->Refresh();
        } catch (...) {
            // A search the engine refuses leaves the table as it was before it.
            fFiltrat = false;
            Taula->Q8CustomWhere = FiltrePerDefecte();
            Taula->Refresh();
            throw;
        }
        // A search without hits ends in the empty-table test below and returns false with the
        // search still on; t40MRM_CancelaBuscar takes it off.
        Taula->First();
        break;
    }
    case t40MRM_CancelaBuscar: {
        // Both are read before the filter goes. The key lets the user stay on the same record in
        // the full table; after a search without hits there is no such record, so the filter is
        // removed but the result is false and the editors stay as they were.
        const bool buida = Taula->RecordCount() == 0;
        const QVariantList marca = ClauActual();
        TreuBusca();
        VesAClau(marca);
        if (buida) {
            tancaTransaccio();
            return false;
        }
        break;
    }
    case t40MRM_RegActual:
        Taula->Refresh();
        break;
    }
    if (Taula->RecordCount() == 0) {
        tancaTransaccio();
        return false;
    }
    tancaTransaccio();
    // Loading the editors also takes the snapshot that the next Grava compares with.
    CarregaEditorsDeCampsTaula(parLlistaObj);
    ActualitzaEditorsDeCampsTaula(parLlistaObj, false);
    return true;
}

namespace {

bool Perduda(const dal::Connection& parConnexio)
{
    // Either sign is enough: the connection reports itself closed, or its last error says the
    // server cannot be reached.
    return !parConnexio.Connected() || parConnexio.LastError().isUnreachable();
}

}  // namespace

// Workstations exclude each other only if they build the same id for the same record, so any
// change to this text breaks locking between different builds. Key values are trimmed and joined
// with a bar: KDART with key 12 gives KDART=12.
QString tZ72MantMDI_B::IdBloqueigRegistre(const QString& parTaula, const QVariantList& parClau)
{
    QStringList valors;
    for (const QVariant& v : parClau)
        valors.append(TextDeValorCamp(v).trimmed());
    const QString text = parTaula.trimmed().toUpper() + u'=' + valors.join(u'|');
    // KDART=123456789 is exactly 15 characters and stays readable. One digit more switches to "#"
    // plus 14 hexadecimal digits, again 15 characters.
    if (text.size() <= 15)
        return text;
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
    return u'#' + QString::fromLatin1(digest.left(14));
}

bool tZ72MantMDI_B::RegistreBloquejat() const
{
    // Compares with the record under the cursor now, so after a move this is false although the
    // lock may still be held.
    return fBloqueig && !fClauBloquejada.isEmpty() && fClauBloquejada == ClauActual();
}

void tZ72MantMDI_B::DesbloquejaRegistre()
{
    // The key is cleared first, so on every path out of here no record counts as locked.
    fClauBloquejada.clear();
    if (!fBloqueig)
        return;
    // Without the global state the connections are gone, and the lock with them.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal) {
        (void)fBloqueig.release();
        return;
    }
    try {
        fBloqueig->Release_Lock();
    } catch (const std::exception&) {
        // A lock lost with its connection is gone on the server already.
    }
    fBloqueig.reset();
}

bool tZ72MantMDI_B::BloquejaRegistre(QString& parTitular)
{
    return BloquejaClau(ClauActual(), parTitular);
}

bool tZ72MantMDI_B::BloquejaClau(const QVariantList& clau, QString& parTitular)
{
    parTitular.clear();
    // True here means "no reason to stop editing", not "lock held". RegistreBloquejat tells
    // whether a lock is really held.
    if (clau.isEmpty() || !Taula)
        return true;
    // Asking again for the record already locked keeps the lock instead of releasing and retaking
    // it.
    if (fBloqueig && fClauBloquejada == clau)
        return true;
    // At most one lock is held at a time. If the new one is refused, the old one is already gone.
    DesbloquejaRegistre();
    bool empresa = false;
    if (!TaulaEnConnexioPrincipal(empresa) || Perduda(Taula->Connexio()))
        return true;
    const tZ72TipusBaseDades tipus = empresa ? tZ72BD_Empresa : tZ72BD_ComuPrograma;
    const QString id = IdBloqueigRegistre(NomTaula, clau);
    auto bloqueig = std::make_unique<tZ72BDLock>();
    QString usuari = Context().LUsuari().trimmed().left(16);
    // An empty user code is replaced by a single control character, so the lock is never requested
    // with an empty holder.
    if (usuari.isEmpty())
        usuari = QString(QChar(1));
    try {
        if (bloqueig->Get_Lock(id, tipus, usuari)) {
            // Ownership moves to the member only on success; on the other paths the local object
            // is destroyed on return.
            fBloqueig = std::move(bloqueig);
            fClauBloquejada = clau;
            return true;
        }
    } catch (const std::exception&) {
        // The lock query failed: with the link gone the save says so; otherwise it is refused.
        if (Perduda(Taula->Connexio()))
            return true;
        return false;
    }
    if (Perduda(Taula->Connexio()))
        return true;
    // The holder is looked up only for company tables, so a refusal on a common table returns an
    // empty parTitular.
    if (empresa) {
        try {
            parTitular = bloqueig->Get_QuiBloqueja(id, tipus).trimmed();
        } catch (const std::exception&) {
            parTitular.clear();
        }
    }
    return false;
}

bool tZ72MantMDI_B::TaulaEnConnexioPrincipal(bool& parEmpresa) const
{
    parEmpresa = false;
    if (!Taula || !ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    tZ72DadesDeThread& principal = *GLOB().ThreadPrincipal;
    // Connections are compared by address: a second connection to the same database does not count
    // as the main one.
    const dal::Connection* connexio = &Taula->Connexio();
    parEmpresa = connexio == &principal.ConnexioEmpresa();
    return parEmpresa || connexio == &principal.ConnexioComu();
}

// Runs in a fixed order: re-read and compare, store the editors, post, move attachments, take a
// new snapshot. Failures come back as false with the error kind, field and MissatgeError filled
// in, and the editors are not reloaded.
bool tZ72MantMDI_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    parTipusError = bdErr_No;
    parCampError.clear();
    MissatgeError.clear();
    ConnexioPerduda = false;
    const auto perduda = [this] {
        // Always returns false, so a failure path can set ConnexioPerduda and return in one
        // statement.
        ConnexioPerduda = Taula && Perduda(Taula->Connexio());
        return false;
    };
    // The permission is used up at once, so it covers this save only, even if the save fails.
    const bool sobreescriu = fSobreescriuCanvisAltres;
    fSobreescriuCanvisAltres = false;
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    // The old code is taken before saving, because the attachments are moved from it afterwards.
    const QString codiAntic = codi ? codi->vOriginal : QString();
    try {
        if (Taula->State() == dsBrowse) {
            // Another user may have changed or removed the record since it was shown: the
            // editors keep what was typed and the window lets the user choose.
            bool esborrat = false;
            const QStringList canvis = CanvisAltresUsuaris(esborrat);
            // The overwrite permission covers changed fields only; a deleted record is refused
            // even with it.
            if (esborrat || (!canvis.isEmpty() && !sobreescriu)) {
                parTipusError = bdErr_NingunRegistroActualizado;
                parCampError = canvis.join(u',');
                MissatgeError = esborrat
                                    ? TextIdioma(kTextEsborratPerAltre, QStringLiteral("Otro usuario ha borrado este registro."))
                                    : TextIdioma(kTextCanviatPerAltre, QStringLiteral("Otro usuario ha modificado este registro."));
                return false;
            }
        }
        // A table already in edit or insert state, as a grid may leave it, is posted directly and
        // without the comparison above.
        if (Taula->State() != dsEdit && Taula->State() != dsInsert)
            Taula->Edit();
        if (!EsmantenimentReixa)
            fActualitzaDeValorsEditorsACampsTaula(parLlistaObj);
        Taula->Post();
    } catch (const tZ72ErrorValorEditor& e) {
        // Undoes the half-filled record in the table; the typed values remain in the editors.
        Taula->Cancel();
        parTipusError = bdErr_Otro;
        parCampError = e.Camp;
        MissatgeError = e.message();
        return false;
    } catch (const tZ72TaulaExcepcio& e) {
        MissatgeError = e.message();
        switch (e.TipusError) {
        case bdErr_ClaveRepetida:
        case bdErr_ClaveForaneaNoExistente:
        case bdErr_CampoNotNULL:
            parTipusError = e.TipusError;
            parCampError = e.CampError;
            break;
        case bdErr_NingunRegistroActualizado: {
            // Changed or removed between the check above and the write: said as the check says it.
            parTipusError = e.TipusError;
            bool esborrat = false;
            QStringList canvis;
            try {
                canvis = CanvisAltresUsuaris(esborrat);
            } catch (const Exception&) {
                esborrat = false;
            }
            // The field is empty for a deletion, the table name when the re-read finds no
            // difference, and otherwise the changed fields separated by commas.
            parCampError = esborrat ? QString() : canvis.isEmpty() ? NomTaula : canvis.join(u',');
            MissatgeError = esborrat
                                ? TextIdioma(kTextEsborratPerAltre, QStringLiteral("Otro usuario ha borrado este registro."))
                                : TextIdioma(kTextCanviatPerAltre, QStringLiteral("Otro usuario ha modificado este registro."));
            break;
        }
        default:
            // Other kinds are returned as bdErr_No, so a caller must judge by the false result and
            // MissatgeError, not by the kind alone.
            parTipusError = bdErr_No;
            break;
        }
        return perduda();
    } catch (const Exception& e) {
        Taula->Cancel();
        parTipusError = bdErr_Otro;
        MissatgeError = e.message();
        return perduda();
    }
    // The attachments follow a changed code only once the record is saved under it.
    if (codi && AnnexosActivats() && OnMouAnnexos) {
        const QString codiNou = codi->TextSenseFormat().trimmed();
        // Changing code A1 to B7 calls the hook with A1 and B7. An empty old code or an unchanged
        // one calls nothing.
        if (!codiAntic.trimmed().isEmpty() && codiAntic.trimmed() != codiNou)
            OnMouAnnexos(NomTaula, codiAntic.trimmed(), codiNou);
    }
    ActualitzaEditorsDeCampsTaula(parLlistaObj, false);
    // Without a new snapshot, the next save would take the values just written for another user's
    // changes.
    PrenRegistreMostrat();
    return true;
}

// With keys 10, 20 and 30, deleting 20 gives 30, deleting 30 gives 20, and a lone record gives an
// empty neighbour.
bool tZ72MantMDI_B::ClauVeina(const QVariantList& parClau, QVariantList& parVeina)
{
    // The neighbour shown after a delete: the next record, else the one before.
    parVeina.clear();
    Taula->Next();
    if (Taula->Eof()) {
        // Next ran off the end, so the cursor is put back on the record before stepping to the
        // previous one.
        VesAClau(parClau);
        Taula->Prior();
        if (!Taula->Bof())
            parVeina = ClauActual();
    } else {
        parVeina = ClauActual();
    }
    // Moves the cursor back, since Esborra deletes whatever record it stands on.
    return VesAClau(parClau);
}

bool tZ72MantMDI_B::Esborra()
{
    const QVariantList abans = ClauActual();
    if (abans.isEmpty())
        return false;
    // Re-reads so that a record already removed is noticed: if the cursor lands on another key,
    // nothing is deleted.
    Taula->Refresh();
    const QVariantList despres = ClauActual();
    bool mateix = abans.size() == despres.size();
    for (int k = 0; mateix && k < abans.size(); ++k)
        mateix = ValorsTextIguals(abans.at(k), despres.at(k));
    if (!mateix)
        return false;
    QVariantList vei;
    if (!ClauVeina(abans, vei))
        return false;
    try {
        Taula->Delete();
    } catch (const tZ72TaulaErrorDataset&) {
        // Removed by another user between the re-read and the delete.
        Taula->Refresh();
        return false;
    }
    // The snapshot describes the deleted record, so it is dropped; a new one is taken when the
    // neighbour is loaded into editors.
    fClauMostrada.clear();
    fRegistreMostrat.clear();
    if (Taula->RecordCount() > 0 && !vei.isEmpty())
        VesAClau(vei);
    return true;
}

void tZ72MantMDI_B::fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    tZ72Taula& taula = parTaula ? *parTaula : *Taula;
    // DefTaula describes only the window's own table, so for any other table the definition passed
    // is null.
    GravaEditorsACamps(parLlistaObj, taula, parTaula ? nullptr : DefTaula(), fIgnoraVOriginal);
}

void tZ72MantMDI_B::fActualitzaDeValorsEditorsACampsTaula3(const tZ72LlistaObjectes& parLlistaObj, dal::Query& parQuery,
                                                           int parNumTaula)
{
    tZ72DadesDeThread& context = Context();
    // A table number out of range gives a null definition instead of an exception.
    const tZ72DefTaula* def =
        parNumTaula >= 0 && size_t(parNumTaula) < context.Taules.size() ? &context.Taules.at(size_t(parNumTaula)) : nullptr;
    GravaEditorsAParametres(parLlistaObj, parQuery, def, fIgnoraVOriginal);
}

void tZ72MantMDI_B::CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    tZ72Taula& taula = parTaula ? *parTaula : *Taula;
    CarregaEditorsDeCamps(parLlistaObj, taula, parTaula ? nullptr : DefTaula());
    // Only the window's own table feeds the snapshot; loading from another table must not replace
    // it.
    if (!parTaula)
        PrenRegistreMostrat();
}

void tZ72MantMDI_B::ActualitzaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, bool parNouRegistre)
{
    // Editors are active when the user may modify records, or when the record is new and the user
    // may create them.
    ActualitzaEditorsDeCamps(parLlistaObj, *Taula, DefTaula(), PotModificar(false) || (parNouRegistre && PotModificar(true)));
}

bool tZ72MantMDI_B::AltaRegistre(const tZ72LlistaObjectes& parLlistaObj, bool parNou, QString& parCampError,
                                 tZ72BDError& parTipusError)
{
    parCampError.clear();
    parTipusError = bdErr_No;
    MissatgeError.clear();
    const bool navegant = Taula->State() == dsBrowse;
    // The key is saved before Append moves the cursor, so a failed creation can return to the
    // record that was shown.
    const QVariantList marca = navegant ? ClauActual() : QVariantList();
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    const QString codiAntic = codi ? codi->vOriginal : QString();
    const tZ72DefTaula* def = DefTaula();
    // Each failure after the append goes through here, so the table does not stay in insert state.
    auto tornaAlRegistre = [&] {
        Taula->Cancel();
        if (navegant && !marca.isEmpty())
            VesAClau(marca);
    };

    // A table already inserting keeps its pending record, without a second append or new field
    // defaults.
    if (Taula->State() != dsInsert) {
        Taula->Append();
        if (def)
            PosaValorsPerDefecteCamps(*Taula, *def);
    }
    const bool ignoraAbans = fIgnoraVOriginal;
    // A copy's editors mostly hold unchanged values, which a normal store would leave out; the new
    // row needs them all. The previous setting is restored on success and in both catch blocks.
    fIgnoraVOriginal = true;
    try {
        ActualitzaEditorsDeCampsTaula(parLlistaObj, true);
        if (parNou && codi && def) {
            const tZ72Opcions valors =
                CalculaValorsPerDefecteiPredefinits(*def, codi->TextSenseFormat(), &Taula->Connexio(), true);
            // Fields without an editor start with the defaults too.
            OmpleValorsPerDefecteDataSet(*Taula, valors);
            AplicaValorsAEditors(parLlistaObj, valors, *Taula, def);
        }
        // The editors are stored after the defaults, so a field with an editor ends with the
        // editor's value.
        fActualitzaDeValorsEditorsACampsTaula(parLlistaObj);
    } catch (const tZ72ErrorValorEditor& e) {
        fIgnoraVOriginal = ignoraAbans;
        tornaAlRegistre();
        parTipusError = bdErr_Otro;
        parCampError = e.Camp;
        MissatgeError = e.message();
        return false;
    } catch (...) {
        fIgnoraVOriginal = ignoraAbans;
        tornaAlRegistre();
        throw;
    }
    fIgnoraVOriginal = ignoraAbans;

    try {
        Taula->Post();
    } catch (const tZ72TaulaExcepcio& e) {
        tornaAlRegistre();
        MissatgeError = e.message();
        if (e.TipusError == bdErr_ClaveRepetida || e.TipusError == bdErr_CampoNotNULL) {
            parTipusError = e.TipusError;
            parCampError = e.CampError;
            return false;
        }
        if (e.TipusError == bdErr_ClaveForaneaNoExistente) {
            // The user corrects the reference; the value typed stays in its editor.
            parTipusError = e.TipusError;
            parCampError = e.CampError;
            // When the error names no field, the message is searched for the column name of each
            // editor in list order, and the first one found is reported. It stays empty when none
            // appears.
            if (parCampError.isEmpty())
                for (QObject* o : parLlistaObj) {
                    const QString camp = DonaCampTaulaControl(o);
                    if (!camp.isEmpty() && e.message().contains(camp, Qt::CaseInsensitive)) {
                        parCampError = camp;
                        break;
                    }
                }
            return false;
        }
        throw;
    } catch (...) {
        tornaAlRegistre();
        throw;
    }
    // A copy takes the attachments of the record it was made from, once it exists.
    if (!parNou && codi && AnnexosActivats() && OnCopiaAnnexos) {
        const QString codiNou = codi->TextSenseFormat().trimmed();
        if (!codiAntic.trimmed().isEmpty() && codiAntic.trimmed() != codiNou)
            OnCopiaAnnexos(NomTaula, codiAntic.trimmed(), codiNou);
    }
    // From here on the new record is the one shown, and the next Grava compares with it.
    PrenRegistreMostrat();
    return true;
}
