/*
 * Saves, reads, numbers, finds and deletes consumption documents, which have no header record: a
 * document is the set of KDLIN rows sharing channel, series and internal number, and account,
 * salesman and closed mark are repeated on its rows. A new document takes its numbers from
 * NumerosNouConsum, and GravaConsum then replaces its rows in one transaction through GravaUnCop.
 * If a row names a master that does not exist, that try is undone, the user is asked, and a second
 * try creates the missing records first. LlegeixConsum is the inverse of the insert, so the way a
 * column is written and the way it is read must change together.
 */
#include "KD.Consums.h"

#include "KD.Consums.Valors.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"

#include <QSet>
#include <algorithm>
#include <QVariant>

namespace {

// Reads the bytes as Latin-1, so it suits plain SQL and names; texts with accents here go through
// QStringLiteral.
QString L(const char* t) { return QString::fromLatin1(t); }

using consum::Diners;
using consum::Enter;
using consum::Falla;

// The columns of one stored row, in the order of the insert.
const char* const ColumnesFila[] = {"L_CANAL",    "L_SERIE",     "L_NUM_DOC",   "L_LINEA",   "L_NUM_ALB",
                                    "L_NUM_CLI",  "L_NUM_PRO",   "L_NUM_PCL",   "L_FECH_DOC", "L_CODIGO",
                                    "L_DESCRIP",  "L_CANTIDAD",  "L_P_UNIT",    "L_SECCION", "L_NUM_VEN",
                                    "L_TIPO_IVA", "L_ST_STOCK",  "L_USUARIO",   "L_ALMACEN_S", "L_ALMACEN_E",
                                    "L_DTO_GEN",  "L_ADIC1",     "L_ADIC2"};

// Each column name is also its parameter name (L_SERIE is bound as :L_SERIE), so a column added to
// ColumnesFila also needs its SetParam in GravaUnCop.
QString SentenciaInsercio()
{
    QStringList camps, params;
    for (const char* c : ColumnesFila) {
        camps << L(c);
        params << QLatin1Char(':') + L(c);
    }
    return L("INSERT INTO KDLIN (") + camps.join(QLatin1Char(',')) + L(") VALUES (") + params.join(QLatin1Char(',')) +
           L(")");
}

// The order by L_LINEA matters: a continuation row is joined to the row read just before it.
const QString SeleccioFiles = QStringLiteral(
    "SELECT L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_SECCION,"
    "L_NUM_VEN,L_TIPO_IVA,L_USUARIO,L_ALMACEN_S,L_DTO_GEN,L_ADIC1,L_ADIC2,L_ST_STOCK FROM KDLIN "
    "WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc) ORDER BY L_LINEA");

// Blanks are ignored, so " 0 " is a text line, while "00" still counts as an article code.
bool EsArticle(const QString& parCodi) { return !parCodi.trimmed().isEmpty() && parCodi.trimmed() != QLatin1String("0"); }

}  // namespace

namespace {

// One aggregate of the consumption rows (of one account when given), read by a statement of its
// own: the engines read a MIN or a MAX through an index only when it stands alone. No row: 0.
std::optional<qint64> AgregatConsums(dal::Connection& c, const QString& parAgregat, std::optional<qint64> parCompte,
                                     QString* parError)
{
    // parAgregat goes into the statement as it comes, so it must be a fixed expression from this
    // code, never typed text.
    dal::Query q(c, L("SELECT ") + parAgregat + L(" FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie)") +
                        (parCompte ? L(" AND (L_NUM_CLI=:pCompte)") : QString()));
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    if (parCompte)
        q.SetParam(QStringLiteral("pCompte"), *parCompte);
    if (!q.Open()) {
        Falla(parError, q.LastError().message);
        return std::nullopt;
    }
    // An aggregate over no rows gives null, which becomes 0; nullopt is kept for a failed read, so
    // callers can tell an empty table from an error.
    return q.Eof() || q.Value(0).isNull() ? 0 : Enter(q.Value(0));
}

// The highest internal number in absolute value: the highest and the lowest, each read alone.
std::optional<qint64> MaximNumDocConsum(dal::Connection& c, QString* parError)
{
    const auto maxim = AgregatConsums(c, L("MAX(L_NUM_DOC)"), std::nullopt, parError);
    // The second read is made only if the first worked, so testing minim alone covers a failure of
    // either.
    const auto minim = maxim ? AgregatConsums(c, L("MIN(L_NUM_DOC)"), std::nullopt, parError) : std::nullopt;
    if (!minim)
        return std::nullopt;
    // Signs are dropped so that a new number also clears the negative ones: with 40 as the highest
    // and -57 as the lowest the result is 57, and the next document gets 58.
    return std::max(qAbs(*maxim), qAbs(*minim));
}

}  // namespace

// Proposes the visible number and the internal one without reserving them: another session can be
// given the same pair until one of them saves. parNumero and parNumDoc are written only on
// success.
bool NumerosNouConsum(dal::Connection& parConnexio, qint64 parCompte, std::optional<qint64> parNumeroTeclejat,
                      qint64& parNumero, qint64& parNumDoc, QString* parError)
{
    const auto maxim = MaximNumDocConsum(parConnexio, parError);
    if (!maxim)
        return false;
    const qint64 numDoc = *maxim + 1;
    qint64 numero = 0;
    // A typed number is taken as it is, without looking whether the account already uses it;
    // otherwise an account whose highest is 12 gets 13, and one without documents gets 1.
    if (parNumeroTeclejat) {
        numero = *parNumeroTeclejat;
    } else {
        // The account's highest number, through the index on channel, series, account and number.
        const auto ultim = AgregatConsums(parConnexio, L("MAX(L_NUM_ALB)"), parCompte, parError);
        if (!ultim)
            return false;
        numero = *ultim + 1;
    }
    // The internal number must stay below the limit in both cases, the visible one only when it is
    // calculated here. The empty message tells this refusal from a database error, which brings
    // its own text.
    if (numDoc >= LimitNumeroConsum || (!parNumeroTeclejat && numero >= LimitNumeroConsum)) {
        Falla(parError, QString());
        return false;
    }
    parNumero = numero;
    parNumDoc = numDoc;
    return true;
}

namespace {

// A master record a save creates: its statement and values.
struct tAltaMestre {
    QString SQL;
    // Keys are the parameter names of SQL without the colon.
    QVariantMap Valors;
};

// The masters the document names that do not exist: the account's salesman, the account, the
// sections and the articles of its lines (an article with its line's section). Their names for
// the user, and how each is created (minimal records).
QStringList MestresQueFalten(dal::Connection& c, const tKDDocumentConsum& d, QList<tAltaMestre>& parAltes)
{
    // The order of the list is the order of creation: salesman before the account that refers to
    // it, sections before the articles that carry them.
    QStringList falten;
    const auto falta = [&](const QString& existeix, const QVariantMap& p, const QString& nom, const QString& alta,
                           const QVariantMap& pAlta) {
        dal::Query q(c, existeix);
        for (auto i = p.begin(); i != p.end(); ++i)
            q.SetParam(i.key(), i.value());
        if (!q.Open() || !q.Eof())
            return;  // there, or unreadable: the save's own error tells then
        falten << nom;
        parAltes.append({alta, pAlta});
    };
    // A negative salesman means none: nothing is checked here, and the account is created with a
    // null one.
    if (d.Venedor >= 0)
        falta(L("SELECT V_NUMERO FROM KDVEN WHERE V_NUMERO=:n"), {{L("n"), d.Venedor}},
              QStringLiteral("Agente %1").arg(d.Venedor), L("INSERT INTO KDVEN (V_NUMERO) VALUES (:n)"),
              {{L("n"), d.Venedor}});
    falta(L("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=:n"), {{L("n"), d.Compte}}, QStringLiteral("Cliente %1").arg(d.Compte),
          L("INSERT INTO KDCLI (C_NUMERO,C_NUM_VEN) VALUES (:n,:v)"),
          {{L("n"), d.Compte}, {L("v"), d.Venedor >= 0 ? QVariant(d.Venedor) : QVariant()}});
    // A section or article repeated on several lines is looked up, named to the user and created
    // only once; a second insert would repeat its key.
    QSet<qint64> seccions;
    QSet<QString> articles;
    for (const tKDLiniaConsum& l : d.Linies) {
        const QString s = l.Seccio.trimmed();
        const QVariant seccio = s.isEmpty() ? QVariant() : QVariant(s.toLongLong());
        if (!s.isEmpty() && !seccions.contains(s.toLongLong())) {
            seccions.insert(s.toLongLong());
            falta(L("SELECT S_NUMERO FROM KDSEC WHERE S_NUMERO=:n"), {{L("n"), seccio}},
                  QStringLiteral("Sección %1").arg(s), L("INSERT INTO KDSEC (S_NUMERO) VALUES (:n)"), {{L("n"), seccio}});
        }
        const QString codi = l.Codi.trimmed();
        // The first line naming the article decides its section: if it appears under section 3 and
        // later under 5, it is created in 3.
        if (EsArticle(codi) && !articles.contains(codi)) {
            articles.insert(codi);
            falta(L("SELECT A_CODIGO FROM KDART WHERE A_CODIGO=:c"), {{L("c"), codi}}, QStringLiteral("Artículo %1").arg(codi),
                  L("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES (:c,:s)"), {{L("c"), codi}, {L("s"), seccio}});
        }
    }
    return falten;
}

// FaltenMestres is the only result that leads GravaConsum to a second try.
enum class tResultatGrava { Fet, Falla, Ocupat, FaltenMestres };

// One try of the save, creating parAltes first inside its transaction.
tResultatGrava GravaUnCop(dal::Connection& parConnexio, const tKDDocumentConsum& d, const tKDOpcionsConsum& o,
                          bool parNumerosSerie, const QList<tAltaMestre>& parAltes, QString* parError)
{
    dal::Transaction t(parConnexio);
    // The lambda below captures this by reference, so a later step can change what a failure
    // returns: it is Falla until fallaFila sets FaltenMestres.
    tResultatGrava resultat = tResultatGrava::Falla;
    const auto falla = [&](const dal::DbError& e) {
        t.Rollback();
        Falla(parError, e.message);
        return resultat;
    };
    if (!t.Start())
        return falla(t.LastError());
    // These go before the rows that refer to them and in the same transaction, so a save that
    // fails later leaves no new master behind.
    for (const tAltaMestre& a : parAltes) {
        dal::Query q(parConnexio, a.SQL, &t);
        for (auto i = a.Valors.begin(); i != a.Valors.end(); ++i)
            q.SetParam(i.key(), i.value());
        if (!q.Exec())
            return falla(q.LastError());
    }
    // For a save that must not overwrite: the delete further down would otherwise remove the rows
    // of whoever already holds this internal number.
    if (o.NomesNumeroLliure) {
        dal::Query ocupat(parConnexio,
                          L("SELECT COUNT(*) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc)"),
                          &t);
        ocupat.SetParam(QStringLiteral("pCanal"), CanalConsum);
        ocupat.SetParam(QStringLiteral("pSerie"), SerieConsum);
        ocupat.SetParam(QStringLiteral("pNumDoc"), d.NumDoc);
        if (!ocupat.Open())
            return falla(ocupat.LastError());
        if (!ocupat.Eof() && Enter(ocupat.Value(0)) > 0) {
            t.Rollback();
            // The message is left empty because the result itself carries the reason; GravaConsum
            // turns it into parNumeroOcupat.
            Falla(parError, QString());
            return tResultatGrava::Ocupat;
        }
        ocupat.Close();
    }
    // The lines' user-defined fields: what the stored rows hold, read before they go.
    const tKDDocumentCampsExtra docExtres{CanalConsum, SerieConsum, d.NumDoc, false};
    QList<tKDFilaCampsExtra> extres;
    if (o.CampsExtra != nullptr && HiHaCampsExtraLinies(*o.CampsExtra))
        extres = LlegeixCampsExtraLinies(*o.CampsExtra, t, docExtres);
    // Rows are replaced, not updated, so lines the user removed need no tracking. A document
    // without lines ends with no rows at all, and LlegeixConsum then finds nothing.
    dal::Query esb(parConnexio,
                   L("DELETE FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc)"), &t);
    esb.SetParam(QStringLiteral("pCanal"), CanalConsum);
    esb.SetParam(QStringLiteral("pSerie"), SerieConsum);
    esb.SetParam(QStringLiteral("pNumDoc"), d.NumDoc);
    if (!esb.Exec())
        return falla(esb.LastError());

    // One query serves all the rows, so every parameter is set for each of them, nulls included,
    // and no value is carried over from the previous row.
    dal::Query ins(parConnexio, SentenciaInsercio(), &t);
    int linia = 0;
    const auto insereix = [&](const tKDLiniaConsum& l, const QString& descripcio, bool continuacio) {
        // Stock moves only for a real article, in a document with a number of 0 or more, dated
        // within or after the fiscal year's start. With a start of 1 January, a line of 31
        // December is stored with 0; a line without date is not held back by this test.
        const bool mouStock = l.MouStock && d.Numero >= 0 && EsArticle(l.Codi) &&
                              !(o.IniciExercici.isValid() && l.Data.isValid() && l.Data < o.IniciExercici);
        ins.SetParam(L("L_CANAL"), CanalConsum);
        ins.SetParam(L("L_SERIE"), SerieConsum);
        ins.SetParam(L("L_NUM_DOC"), d.NumDoc);
        // Continuation rows use up numbers too: a long line followed by a short one is stored as
        // 1, 2 and 3.
        ins.SetParam(L("L_LINEA"), ++linia);
        ins.SetParam(L("L_NUM_ALB"), d.Numero);
        ins.SetParam(L("L_NUM_CLI"), d.Compte);
        ins.SetParam(L("L_NUM_PRO"), QVariant());
        ins.SetParam(L("L_NUM_PCL"), QVariant());
        ins.SetParam(L("L_FECH_DOC"), l.Data.isValid() ? QVariant(l.Data) : QVariant());
        // A text line (blank code or "0") names no article, as the other documents write it.
        ins.SetParam(L("L_CODIGO"), EsArticle(l.Codi) ? QVariant(l.Codi.trimmed()) : QVariant());
        ins.SetParam(L("L_DESCRIP"), descripcio);
        // The second piece of a description repeats the line's code but has zero quantity and
        // cost, so adding up the rows does not count the line twice.
        ins.SetParam(L("L_CANTIDAD"), QVariant::fromValue(continuacio ? Money() : l.Quantitat));
        ins.SetParam(L("L_P_UNIT"), QVariant::fromValue(continuacio ? Money() : l.Cost));
        ins.SetParam(L("L_SECCION"), l.Seccio.trimmed().isEmpty() ? QVariant() : QVariant(l.Seccio.trimmed().toLongLong()));
        ins.SetParam(L("L_NUM_VEN"), d.Venedor < 0 ? QVariant() : QVariant(d.Venedor));
        // L_TIPO_IVA holds the closed mark in these rows: 1 closed, 0 open.
        ins.SetParam(L("L_TIPO_IVA"), d.Tancat ? 1 : 0);
        ins.SetParam(L("L_ST_STOCK"), mouStock ? 1 : 0);
        // The "~" in place of the user is what LlegeixConsum looks for to join the row to the one
        // before it.
        ins.SetParam(L("L_USUARIO"), continuacio ? QStringLiteral("~") : o.Usuari.left(10));
        // The document's warehouse, when it has one, overrides the line's; without several
        // warehouses 0 is stored whatever the line says.
        ins.SetParam(L("L_ALMACEN_S"), o.MultiMagatzem ? d.Magatzem.value_or(l.Magatzem) : 0);
        ins.SetParam(L("L_ALMACEN_E"), QVariant());
        // L_DTO_GEN carries the phase, and only for account 0; for the other accounts zero is
        // stored.
        ins.SetParam(L("L_DTO_GEN"), QVariant::fromValue(d.Compte == 0 ? l.Fase : Money()));
        ins.SetParam(L("L_ADIC1"), l.Adic1.left(8));
        ins.SetParam(L("L_ADIC2"), l.Adic2.left(13));
        return ins.Exec();
    };
    // A row naming a master that does not exist.
    const auto fallaFila = [&](const dal::DbError& e) {
        // Only a broken foreign key counts as a missing master. The result has to be set before
        // falla is called, since falla returns its current value.
        if (TraduixErrorBDPost(e, parConnexio.engine(), L("KDLIN")).TipusError == bdErr_ClaveForaneaNoExistente)
            resultat = tResultatGrava::FaltenMestres;
        return falla(e);
    };
    for (const tKDLiniaConsum& l : d.Linies) {
        const QString desc = l.Descripcio;
        if (!insereix(l, desc.left(LongitudDescripcioConsum), false))
            return fallaFila(ins.LastError());
        // Without the long description option the text is cut at the first piece. With it, a
        // second row takes what follows, up to the same length again. That row names the same
        // masters as the first, already accepted, so its failure is treated as an ordinary one.
        if (o.DescripcioLlarga && desc.size() > LongitudDescripcioConsum &&
            !insereix(l, desc.mid(LongitudDescripcioConsum, LongitudDescripcioConsum), true))
            return falla(ins.LastError());
    }
    // Each serial number used by the lines is removed from KDNFA, within the transaction, so a
    // failed save leaves them there.
    if (parNumerosSerie) {
        dal::Query nfa(parConnexio, L("DELETE FROM KDNFA WHERE (D_CODIGO=:pCodi) AND (D_NUMFAB=:pNumero)"), &t);
        QSet<QString> fets;
        for (const tKDLiniaConsum& l : d.Linies) {
            // The trim is needed for the test below: two empty parts join into eight blanks, which
            // would not count as empty.
            const QString numero = UneixNumeroSerie(l.Adic1, l.Adic2).trimmed();
            // The control character between code and number keeps pairs apart: without it "A1"
            // with "23" and "A12" with "3" would give the same key, and the second would be
            // skipped.
            const QString clau = l.Codi.trimmed() + QChar(2) + numero;
            if (!EsArticle(l.Codi) || numero.isEmpty() || fets.contains(clau))
                continue;
            fets.insert(clau);
            nfa.SetParam(QStringLiteral("pCodi"), l.Codi.trimmed());
            nfa.SetParam(QStringLiteral("pNumero"), numero);
            if (!nfa.Exec())
                return falla(nfa.LastError());
        }
    }
    // Written back only now, once the new rows exist, from what was read before the delete.
    if (!extres.isEmpty()) {
        try {
            if (o.OnAbansCampsExtra)
                o.OnAbansCampsExtra();
            EscriuCampsExtraLinies(*o.CampsExtra, t, docExtres, extres);
        } catch (const Exception& e) {
            // These functions report failure by exception, so it is caught here to undo the whole
            // save and return like any other error.
            t.Rollback();
            Falla(parError, e.message());
            return tResultatGrava::Falla;
        }
    }
    // The document's own pending movements go with the save; other documents' stay.
    dal::Query mov(parConnexio,
                   L("DELETE FROM KDMOV WHERE (O_CANAL=:pCanal) AND (O_SERIE=:pSerie) AND (O_NUM_DOC=:pNumDoc) AND "
                     "(O_USUARIO=:pUsuari)"),
                   &t);
    mov.SetParam(QStringLiteral("pCanal"), CanalConsum);
    mov.SetParam(QStringLiteral("pSerie"), SerieConsum);
    mov.SetParam(QStringLiteral("pNumDoc"), d.NumDoc);
    mov.SetParam(QStringLiteral("pUsuari"), o.Usuari);
    if (!mov.Exec())
        return falla(mov.LastError());
    if (!t.Commit())
        return falla(t.LastError());
    return tResultatGrava::Fet;
}

}  // namespace

// Saves the document whole or not at all. parNumeroOcupat, when given, is true only if the save
// was refused because the internal number already has rows.
bool GravaConsum(dal::Connection& parConnexio, const tKDDocumentConsum& d, const tKDOpcionsConsum& o,
                 bool parNumerosSerie, QString* parError, bool* parNumeroOcupat)
{
    if (parNumeroOcupat != nullptr)
        *parNumeroOcupat = false;
    QList<tAltaMestre> altes;
    // The list is still empty here, so the first try creates no masters.
    switch (GravaUnCop(parConnexio, d, o, parNumerosSerie, altes, parError)) {
    case tResultatGrava::Fet: return true;
    case tResultatGrava::Falla: return false;
    case tResultatGrava::Ocupat:
        if (parNumeroOcupat != nullptr)
            *parNumeroOcupat = true;
        return false;
    case tResultatGrava::FaltenMestres: break;
    }
    // Rows naming masters that do not exist: created only when the user agrees, then one more try.
    const QStringList falten = MestresQueFalten(parConnexio, d, altes);
    // Nothing to create was found, so a second try would fail the same way; parError keeps the
    // message of the first.
    if (falten.isEmpty())
        return false;
    // Without a callback nobody can agree, so it counts as a refusal. The database message is
    // replaced by the list of missing records, for example "Faltan fichas: Agente 7, Cliente 120".
    if (!o.OnConfirmaMestres || !o.OnConfirmaMestres(falten)) {
        Falla(parError, QStringLiteral("Faltan fichas: ") + falten.join(QStringLiteral(", ")));
        return false;
    }
    // There is no third try: if this one still lacks a master the save fails with the database's
    // message. The number is checked again too, as it may have been taken while the user was
    // answering.
    const tResultatGrava r = GravaUnCop(parConnexio, d, o, parNumerosSerie, altes, parError);
    if (r == tResultatGrava::Ocupat && parNumeroOcupat != nullptr)
        *parNumeroOcupat = true;
    return r == tResultatGrava::Fet;
}

// Rebuilds a document from its rows; nullopt means either no rows or a failed read.
std::optional<tKDDocumentConsum> LlegeixConsum(dal::Connection& parConnexio, qint64 parNumDoc)
{
    dal::Query q(parConnexio, SeleccioFiles);
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pNumDoc"), parNumDoc);
    if (!q.Open() || q.Eof())
        return std::nullopt;
    tKDDocumentConsum d;
    d.NumDoc = parNumDoc;
    // Number, account and salesman come from the first row alone, since the save writes the same
    // ones on all. A null salesman becomes -1, which the save turns back into null.
    d.Numero = Enter(q.Value(L("L_NUM_ALB")));
    d.Compte = Enter(q.Value(L("L_NUM_CLI")));
    d.Venedor = q.Value(L("L_NUM_VEN")).isNull() ? -1 : Enter(q.Value(L("L_NUM_VEN")));
    for (; !q.Eof(); q.Next()) {
        const QString usuari = q.Value(L("L_USUARIO")).toString().trimmed();
        const QString desc = q.Value(L("L_DESCRIP")).toString();
        // One closed row is enough to close the whole document.
        if (Enter(q.Value(L("L_TIPO_IVA"))) == 1)
            d.Tancat = true;
        // A continuation in the very first row has nothing to join, so it is kept as a line of its
        // own.
        if (usuari == QLatin1String("~") && !d.Linies.isEmpty()) {
            tKDLiniaConsum& anterior = d.Linies.last();
            // The first piece was trimmed when read, so it is padded back to full length before
            // joining; otherwise a blank falling just at the cut would be lost and two words would
            // run together.
            anterior.Descripcio = anterior.Descripcio.leftJustified(LongitudDescripcioConsum, u' ') + desc;
            anterior.Descripcio = anterior.Descripcio.trimmed();
            continue;
        }
        if (d.Usuari.isEmpty())
            d.Usuari = usuari;
        tKDLiniaConsum l;
        l.Codi = q.Value(L("L_CODIGO")).toString().trimmed();
        l.Descripcio = desc.trimmed();
        l.Quantitat = Diners(q.Value(L("L_CANTIDAD")));
        l.Cost = Diners(q.Value(L("L_P_UNIT")));
        l.Data = q.Value(L("L_FECH_DOC")).toDate();
        l.Seccio = q.Value(L("L_SECCION")).isNull() ? QString() : QString::number(Enter(q.Value(L("L_SECCION"))));
        l.Magatzem = int(Enter(q.Value(L("L_ALMACEN_S"))));
        l.Fase = Diners(q.Value(L("L_DTO_GEN")));
        // A stored article line that moves no stock keeps it so; text lines store none anyway.
        l.MouStock = !(EsArticle(l.Codi) && !q.Value(L("L_ST_STOCK")).isNull() && Enter(q.Value(L("L_ST_STOCK"))) == 0);
        l.Adic1 = q.Value(L("L_ADIC1")).toString();
        l.Adic2 = q.Value(L("L_ADIC2")).toString().trimmed();
        // CHAR columns come back padded; the first variable keeps its padding only for a serial number.
        l.Adic1 = l.Adic1.trimmed().isEmpty() ? QString() : l.Adic1;
        // With a second part the padding is significant: "LOT1    " and "123" belong together as
        // "LOT1    123". Without one the value is a plain variable and "LOT1    " becomes "LOT1".
        if (l.Adic2.isEmpty())
            l.Adic1 = l.Adic1.trimmed();
        d.Linies << l;
    }
    return d;
}

// Goes from the number the user sees, which is per account, to the internal one. If several
// documents share it, the lowest internal number is returned.
std::optional<qint64> BuscaConsum(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumero)
{
    dal::Query q(parConnexio, L("SELECT MIN(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND "
                                "(L_NUM_CLI=:pCompte) AND (L_NUM_ALB=:pNumero)"));
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pCompte"), parCompte);
    q.SetParam(QStringLiteral("pNumero"), parNumero);
    // An aggregate gives a row even when nothing matches, so the null test is the one that detects
    // "not found".
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return std::nullopt;
    return Enter(q.Value(0));
}

// Moves by internal number within one account. With documents 4, 9 and 15 and standing on 9,
// Seguent gives 15 and Anterior 4; from 15, Seguent gives nullopt. Primer and Ultim ignore
// parNumDoc.
std::optional<qint64> MouConsum(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumDoc,
                                tKDMovimentConsum parMoviment)
{
    QString agregat = L("MIN"), condicio;
    switch (parMoviment) {
    case tKDMovimentConsum::Primer: break;
    case tKDMovimentConsum::Ultim: agregat = L("MAX"); break;
    case tKDMovimentConsum::Seguent: condicio = L(" AND (L_NUM_DOC>:pNumDoc)"); break;
    case tKDMovimentConsum::Anterior:
        agregat = L("MAX");
        condicio = L(" AND (L_NUM_DOC<:pNumDoc)");
        break;
    }
    dal::Query q(parConnexio, L("SELECT ") + agregat +
                                  L("(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND "
                                    "(L_NUM_CLI=:pCompte)") +
                                  condicio);
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pCompte"), parCompte);
    // The parameter is bound only when the condition that names it is in the statement.
    if (!condicio.isEmpty())
        q.SetParam(QStringLiteral("pNumDoc"), parNumDoc);
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return std::nullopt;
    return Enter(q.Value(0));
}

namespace {

// Runs one statement in a transaction of its own. parSQL must contain :pCanal, :pSerie and
// :pNumDoc, and parAltres supplies the values of its other parameters. How many rows were touched
// is not looked at.
bool ExecutaSobreDocument(dal::Connection& parConnexio, const QString& parSQL, qint64 parNumDoc,
                          const QVariantMap& parAltres, QString* parError)
{
    dal::Transaction t(parConnexio);
    dal::Query q(parConnexio, parSQL, &t);
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pNumDoc"), parNumDoc);
    for (auto i = parAltres.begin(); i != parAltres.end(); ++i)
        q.SetParam(i.key(), i.value());
    if (!t.Start() || !q.Exec() || !t.Commit()) {
        // The statement's message goes first as the more precise one; if it has none, the failure
        // was in starting or committing. Both are read before the rollback.
        Falla(parError, !q.LastError().message.isEmpty() ? q.LastError().message : t.LastError().message);
        t.Rollback();
        return false;
    }
    return true;
}

}  // namespace

// Removes only the document's KDLIN rows; unlike a save, it leaves KDMOV and KDNFA as they are.
bool EsborraConsum(dal::Connection& parConnexio, qint64 parNumDoc, QString* parError)
{
    return ExecutaSobreDocument(
        parConnexio, L("DELETE FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc)"),
        parNumDoc, {}, parError);
}

// Closes or reopens by marking all the rows at once, leaving the lines' other columns alone.
bool TancaConsum(dal::Connection& parConnexio, qint64 parNumDoc, bool parTancat, QString* parError)
{
    return ExecutaSobreDocument(parConnexio,
                                L("UPDATE KDLIN SET L_TIPO_IVA=:pTancat WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) "
                                  "AND (L_NUM_DOC=:pNumDoc)"),
                                parNumDoc, {{QStringLiteral("pTancat"), parTancat ? 1 : 0}}, parError);
}

// Gives the description of the first row of an account 0 document in channel "OC", not in the
// consumption channel; empty if there is none or the read fails.
QString DescripcioOrdreFabricacio(dal::Connection& parConnexio, qint64 parNumDoc)
{
    dal::Query q(parConnexio, L("SELECT L_DESCRIP FROM KDLIN WHERE (L_NUM_CLI=0) AND (L_CANAL=:pCanal) AND "
                                "(L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc) ORDER BY L_LINEA"));
    q.SetParam(QStringLiteral("pCanal"), QStringLiteral("OC"));
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pNumDoc"), parNumDoc);
    if (!q.Open() || q.Eof())
        return QString();
    return q.Value(0).toString().trimmed();
}

// "ABCDEFGH12" becomes "ABCDEFGH" and "12"; a number of eight characters or fewer leaves the
// second part empty.
void DivideixNumeroSerie(const QString& parNumero, QString& parAdic1, QString& parAdic2)
{
    parAdic1 = parNumero.left(8);
    parAdic2 = parNumero.mid(8, 8);
}

// The first part is padded to eight so that the second starts at the same position where
// DivideixNumeroSerie cut: "AB" and "12" give "AB", six blanks and "12".
QString UneixNumeroSerie(const QString& parAdic1, const QString& parAdic2)
{
    return parAdic1.left(8).leftJustified(8, u' ') + parAdic2;
}

// The lock name depends only on the internal number, so whoever locks the same document gets the
// same text: 15 gives "C4A=15".
QString IdBloqueigConsum(qint64 parNumDoc) { return QStringLiteral("C4A=") + QString::number(parNumDoc); }

// Multiplies the cost by the factor that the section's formula gives for this article and account:
// 12.50 with a factor of 1.2 becomes 15.00. Without a formula or a code the cost comes back
// unchanged.
Money CostAmbFactorSeccio(dal::Connection& parConnexio, const QString& parCodi, qint64 parCompte, Money parCost,
                          const QString& parFormula)
{
    if (parFormula.trimmed().isEmpty() || parCodi.trimmed().isEmpty())
        return parCost;
    // The factor alone (over a price of 1): a formula that fails hands the 1 back.
    const Money factor = CalculaPreuFormula(0, parCodi.trimmed(), QString::number(parCompte), QStringLiteral("1"), false,
                                            parFormula, &parConnexio);
    // A zero factor would wipe out the cost, so it is taken as no factor at all.
    if (factor.isZero())
        return parCost;
    return MultiplicaMoneda(parCost, factor);
}
