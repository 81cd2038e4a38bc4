/*
 * Loads, checks and rewrites the KDAPE rows of one party, and looks up the articles and sections
 * they refer to. Loading turns database values into trimmed display texts and saving parses those
 * texts back, so both sides must agree that a blank stands for zero. The same condition selects
 * the rows for loading and for the delete that opens a save, so a save replaces just the rows a
 * load shows. Unknown codes are left for the engine's foreign keys to refuse; only then is the row
 * at fault looked for.
 */
#include "KD.Tractaments.KDARPE.Dades.h"

#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Comu.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>

namespace {

QString Condicio(const tKDPartPreusEspecials& p)
{
    // The column varies with the party but the parameter is PART in all three, so callers bind the
    // number without looking at the kind. The trailing space is needed: the loader appends "AND
    // ..." straight after it.
    switch (p.Part) {
    case tKDPartPreusEspecials::Grup: return QStringLiteral("Q_GRUPO =:PART ");
    case tKDPartPreusEspecials::Proveidor: return QStringLiteral("Q_NUM_PRO =:PART ");
    case tKDPartPreusEspecials::Client: break;
    }
    return QStringLiteral("Q_NUM_CLI =:PART ");
}

bool EsZeroOBuit(const QString& t)
{
    const QString s = t.trimmed();
    return s.isEmpty() || TextAMoneda(s).isZero();
}

QString TextEnter(const QVariant& v)
{
    // Null must stay an empty text, because toLongLong would turn it into 0.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

}  // namespace

bool tKDFilaPreuEspecial::EsBuida() const
{
    // A price or discount of zero counts as blank, but a key alone does not: a row with just "A"
    // typed is not empty, so it is checked and saved.
    return Clau.trimmed().isEmpty() && Codi.trimmed().isEmpty() && Descripcio.trimmed().isEmpty()
           && Referencia.trimmed().isEmpty() && EsZeroOBuit(Preu) && EsZeroOBuit(Dto);
}

tKDFilaPreuEspecial tKDFilaPreuEspecial::DeCells(const QStringList& c)
{
    // The cell order is that of Cells(). QStringList::value gives an empty text past the end, so a
    // short list leaves the last fields blank instead of failing.
    tKDFilaPreuEspecial f;
    f.Clau = c.value(0);
    f.Codi = c.value(1);
    f.Descripcio = c.value(2);
    f.Referencia = c.value(3);
    f.Preu = c.value(4);
    f.Dto = c.value(5);
    return f;
}

QList<tKDFilaPreuEspecial> CarregaPreusEspecialsPart(dal::Connection& parConnexio, const tKDPartPreusEspecials& parPart,
                                                     int parDecimals)
{
    const QString w = QStringLiteral("WHERE ") + Condicio(parPart);
    // Article rows first, in code order, then section rows in number order. Both halves are read
    // apart: the engines do not agree on the type of a union column that is text in one half
    // and a number in the other.
    QList<tKDFilaPreuEspecial> files;
    {
        // The left join keeps a price row even when KDART has no matching article; its description
        // is then blank.
        dal::Query q(parConnexio, QStringLiteral("SELECT Q_CODIGO, A_DESCRIP, Q_REF_PROV, Q_PRECIO, Q_DTO FROM KDAPE "
                                                 "LEFT JOIN KDART ON (KDAPE.Q_CODIGO = KDART.A_CODIGO) ")
                                      + w + QStringLiteral("AND Q_CODIGO IS NOT NULL ORDER BY Q_CODIGO"));
        q.SetParam(QStringLiteral("PART"), parPart.Numero);
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next()) {
            tKDFilaPreuEspecial f;
            f.Clau = QStringLiteral("A");
            f.Codi = q.Value(0).toString().trimmed();
            f.Descripcio = q.Value(1).toString().trimmed();
            f.Referencia = q.Value(2).toString().trimmed();
            // Rounding comes before the zero test, so with 2 decimals a stored 0.004 is shown as
            // blank and not as a zero amount.
            const Money preu = q.IsNull(3) ? Money() : ArrodoneixMoneda(parDecimals, VariantAMoneda(q.Value(3)));
            f.Preu = preu.isZero() ? QString() : MonedaAText(preu);
            const QString dto = TextEnter(q.Value(4));
            // A discount of 0 is shown blank; saving turns the blank back into 0.
            f.Dto = dto == QLatin1String("0") ? QString() : dto;
            files.append(f);
        }
    }
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT Q_SECCION, S_NOMBRE, Q_DTO FROM KDAPE "
                                                 "LEFT JOIN KDSEC ON (KDAPE.Q_SECCION = KDSEC.S_NUMERO) ")
                                      + w + QStringLiteral("AND Q_SECCION IS NOT NULL ORDER BY Q_SECCION"));
        q.SetParam(QStringLiteral("PART"), parPart.Numero);
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next()) {
            // Referencia and Preu stay empty for a section, matching the null price that saving
            // writes for it.
            tKDFilaPreuEspecial f;
            f.Clau = QStringLiteral("S");
            f.Codi = TextEnter(q.Value(0));
            f.Descripcio = q.Value(1).toString().trimmed();
            const QString dto = TextEnter(q.Value(2));
            f.Dto = dto == QLatin1String("0") ? QString() : dto;
            files.append(f);
        }
    }
    return files;
}

bool GrupTePreusEspecials(dal::Connection& parConnexio, int parGrup)
{
    return HiHaFila(parConnexio, QStringLiteral("SELECT Q_ID FROM KDAPE WHERE Q_GRUPO = :pGRUP"),
                    {{QStringLiteral("pGRUP"), parGrup}});
}

bool BuscaArticleSeccio(dal::Connection& parConnexio, const QString& parClau, const QString& parText, QString& parCodi,
                        QString& parDescripcio, QString& parReferencia)
{
    // The output parameters are written only when something is found, so after false the caller's
    // values are intact. A section leaves parReferencia alone even then.
    const QString text = parText.trimmed();
    if (text.isEmpty())
        return false;
    // Any key other than "S", a blank one included, is looked up as an article.
    if (parClau.trimmed().toUpper() == QLatin1String("S")) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 0 || n > 999)
            return false;
        dal::Query q(parConnexio, QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=:CODI {LIMIT(1)}"));
        q.SetParam(QStringLiteral("CODI"), n);
        if (!q.Open())
            throw Exception(q.LastError().message);
        if (q.Eof())
            return false;
        // The code is rebuilt from the number, so a typed "007" comes back as "7".
        parCodi = QString::number(n);
        parDescripcio = q.Value(0).toString().trimmed();
        return true;
    }
    dal::Query q(parConnexio, QStringLiteral("SELECT A_DESCRIP, A_REF_PROV, A_CODIGO FROM KDART LEFT JOIN KDARA ON "
                                             "(D_CODIGO=A_CODIGO) WHERE (A_CODIGO=:CODI) OR (A_REF_PROV=:CODI) OR "
                                             "(D_CODADI=:CODI) {LIMIT(1)}"));
    // One bound text serves the three comparisons. It is put in upper case, as saving does with
    // article codes, so "ab1" finds "AB1".
    q.SetParam(QStringLiteral("CODI"), text.toUpper().left(16));
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof())
        return false;
    parDescripcio = q.Value(0).toString().trimmed();
    parReferencia = q.Value(1).toString().trimmed();
    // The article's own code is returned whichever column matched, so a typed supplier reference
    // is replaced by the code that KDAPE stores.
    parCodi = q.Value(2).toString().trimmed();
    return true;
}

int ValidaFilaPreuEspecial(const QList<tKDFilaPreuEspecial>& parFiles, int parFila, int parTextRepeticio)
{
    // An index out of range and an empty row both pass, so a blank row can be left without a
    // message.
    if (parFila < 0 || parFila >= parFiles.size() || parFiles.at(parFila).EsBuida())
        return 0;
    const tKDFilaPreuEspecial& f = parFiles.at(parFila);
    const QString clau = f.Clau.trimmed().toUpper();
    if (clau.isEmpty())
        return TextClauNoValida;
    // Key and code must both match, so article "5" and section "5" can coexist, while "a01" and
    // "A01 " under key "A" are a repetition. Empty rows have no key and never match, since a blank
    // key was refused above.
    for (int i = 0; i < parFiles.size(); ++i)
        if (i != parFila && parFiles.at(i).Clau.trimmed().toUpper() == clau
            && parFiles.at(i).Codi.trimmed().compare(f.Codi.trimmed(), Qt::CaseInsensitive) == 0)
            return parTextRepeticio;
    return 0;
}

bool GravaPreusEspecialsPart(dal::Connection& parConnexio, const tKDPartPreusEspecials& parPart,
                             const QList<tKDFilaPreuEspecial>& parFiles, QString* parError, int* parTextFalta,
                             QString* parValorFalta)
{
    // Cleared first, so that a success or a failure of another kind leaves 0.
    if (parTextFalta)
        *parTextFalta = 0;
    // The list holds pointers into parFiles, which must stay unchanged until the function ends.
    QList<const tKDFilaPreuEspecial*> files;
    for (const tKDFilaPreuEspecial& f : parFiles)
        if (!f.EsBuida())
            files.append(&f);

    // The delete and all the inserts share this transaction. With no rows to insert, the save is
    // just the delete and its commit.
    dal::Transaction t(parConnexio);
    QString error;
    bool ok = parConnexio.ExecSQL(QStringLiteral("DELETE FROM KDAPE WHERE ") + Condicio(parPart),
                                  {{QStringLiteral("PART"), parPart.Numero}}, &t);
    if (!ok)
        error = parConnexio.LastError().message;
    // One prepared statement run per row, all inside the one transaction: a refused row leaves
    // the party's rows as they were.
    dal::Query ins(parConnexio, QStringLiteral("INSERT INTO KDAPE (Q_CODIGO, Q_SECCION, Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, "
                                               "Q_REF_PROV, Q_PRECIO, Q_DTO) VALUES (:pCODIGO, :pSECCION, :pNUMCLI, "
                                               ":pNUMPRO, :pGRUPO, :pREFPROV, :pPRECIO, :pDTO)"),
                   &t);
    if (ok && !files.isEmpty()) {
        ok = ins.Prepare();
        if (!ok)
            error = ins.LastError().message;
    }
    for (int i = 0; ok && i < files.size(); ++i) {
        const tKDFilaPreuEspecial& f = *files.at(i);
        const bool seccio = f.Clau.trimmed().toUpper() == QLatin1String("S");
        // Stays null for an article. A section text that is not a number is bound as -1, outside
        // the 0 to 999 that BuscaArticleSeccio accepts, so the row does not go in with both code
        // and section null.
        QVariant seccioValor;
        if (seccio) {
            bool okN = false;
            const int s = f.Codi.trimmed().toInt(&okN);
            seccioValor = okN ? QVariant(s) : QVariant(-1);
        }
        // Either the article code or the section is set, the other being null; the loader tells
        // the two kinds of row apart by which one is not null.
        ins.SetParam(QStringLiteral("pCODIGO"), seccio ? QVariant() : QVariant(f.Codi.trimmed().toUpper()));
        ins.SetParam(QStringLiteral("pSECCION"), seccioValor);
        // Only the column of the party's kind gets the number. The other two are null, so the row
        // is found again through Condicio for this party alone.
        ins.SetParam(QStringLiteral("pNUMCLI"),
                     parPart.Part == tKDPartPreusEspecials::Client ? QVariant(parPart.Numero) : QVariant());
        ins.SetParam(QStringLiteral("pNUMPRO"),
                     parPart.Part == tKDPartPreusEspecials::Proveidor ? QVariant(parPart.Numero) : QVariant());
        ins.SetParam(QStringLiteral("pGRUPO"),
                     parPart.Part == tKDPartPreusEspecials::Grup ? QVariant(parPart.Numero) : QVariant());
        ins.SetParam(QStringLiteral("pREFPROV"), f.Referencia.trimmed().left(16));
        ins.SetParam(QStringLiteral("pPRECIO"), seccio ? QVariant() : QVariant::fromValue(TextAMoneda(f.Preu.trimmed())));
        ins.SetParam(QStringLiteral("pDTO"), f.Dto.trimmed().isEmpty() ? 0 : f.Dto.trimmed().toInt());
        ok = ins.Exec();
        if (!ok)
            error = ins.LastError().message;
    }
    if (ok)
        ok = t.Commit();
    if (!ok) {
        // A failed commit has left no text yet, so the connection's message is fetched, and before
        // the rollback, which could replace it.
        if (error.isEmpty())
            error = parConnexio.LastError().message;
        t.Rollback();
        if (parError)
            *parError = error;
        // The engine's wording is the only sign of a foreign key failure. The lookups run after
        // the rollback because some engines refuse further queries inside a failed transaction.
        if (error.toUpper().contains(QLatin1String("FOREIGN")) && parTextFalta) {
            // The first row whose article or section is missing.
            for (const tKDFilaPreuEspecial* f : std::as_const(files)) {
                const bool seccio = f->Clau.trimmed().toUpper() == QLatin1String("S");
                const bool existeix =
                    seccio ? HiHaFila(parConnexio, QStringLiteral("SELECT S_NUMERO FROM KDSEC WHERE S_NUMERO=:parS"),
                                      {{QStringLiteral("parS"), f->Codi.trimmed().toInt()}})
                           : HiHaFila(parConnexio, QStringLiteral("SELECT A_CODIGO FROM KDART WHERE A_CODIGO=:parA"),
                                      {{QStringLiteral("parA"), f->Codi.trimmed().toUpper()}});
                if (!existeix) {
                    *parTextFalta = seccio ? TextSeccioNoExisteix : TextArticleNoExisteix;
                    if (parValorFalta)
                        *parValorFalta = f->Codi.trimmed();
                    break;
                }
            }
        }
    }
    return ok;
}

bool FilaPortapapersValida(const tKDFilaPreuEspecial& f)
{
    if (f.EsBuida())
        return true;
    const QString clau = f.Clau.trimmed().toUpper();
    static const QRegularExpression seccio(QStringLiteral("^\\d{1,3}$"));
    // An optional minus, up to 15 digits or dots, then optionally a comma with up to 4 decimals:
    // "1.234,50" passes, "12,34567" does not. Every part is optional, so a blank price passes too.
    static const QRegularExpression preu(QStringLiteral("^-?[0-9.]{0,15}(,[0-9]{0,4})?$"));
    static const QRegularExpression dto(QStringLiteral("^\\d{0,2}$"));
    if (clau == QLatin1String("S")) {
        if (!seccio.match(f.Codi.trimmed()).hasMatch())
            return false;
    } else if (clau == QLatin1String("A")) {
        const QString c = f.Codi.trimmed();
        if (c.isEmpty() || c.size() > 13)
            return false;
    } else {
        // Reached also when the key is blank but another cell is filled, since a wholly empty row
        // has already passed.
        return false;
    }
    // Tabs and line breaks are refused in the free texts; the price and discount are held to their
    // patterns below.
    for (QChar ch : f.Codi + f.Referencia + f.Descripcio)
        if (ch.category() == QChar::Other_Control)
            return false;
    return f.Referencia.trimmed().size() <= 16 && f.Descripcio.size() <= 60 && preu.match(f.Preu.trimmed()).hasMatch()
           && dto.match(f.Dto.trimmed()).hasMatch();
}
