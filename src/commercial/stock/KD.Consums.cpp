#include "KD.Consums.h"

#include "Z72.Core.Data.h"

#include <QSet>
#include <QVariant>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

qint64 Enter(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    return v.toLongLong();
}

Money Diners(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return v.isNull() ? Money() : Money::fromInteger(v.toLongLong());
}

QVariant NullSiBuit(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }

void Falla(QString* parError, const QString& parMotiu)
{
    if (parError != nullptr)
        *parError = parMotiu;
}

// The columns of one stored row, in the order of the insert.
const char* const ColumnesFila[] = {"L_CANAL",    "L_SERIE",     "L_NUM_DOC",   "L_LINEA",   "L_NUM_ALB",
                                    "L_NUM_CLI",  "L_NUM_PRO",   "L_NUM_PCL",   "L_FECH_DOC", "L_CODIGO",
                                    "L_DESCRIP",  "L_CANTIDAD",  "L_P_UNIT",    "L_SECCION", "L_NUM_VEN",
                                    "L_TIPO_IVA", "L_ST_STOCK",  "L_USUARIO",   "L_ALMACEN_S", "L_ALMACEN_E",
                                    "L_DTO_GEN",  "L_ADIC1",     "L_ADIC2"};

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

const QString SeleccioFiles = QStringLiteral(
    "SELECT L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_SECCION,"
    "L_NUM_VEN,L_TIPO_IVA,L_USUARIO,L_ALMACEN_S,L_DTO_GEN,L_ADIC1,L_ADIC2 FROM KDLIN "
    "WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc) ORDER BY L_LINEA");

bool EsArticle(const QString& parCodi) { return !parCodi.trimmed().isEmpty() && parCodi.trimmed() != QLatin1String("0"); }

}  // namespace

bool NumerosNouConsum(dal::Connection& parConnexio, qint64 parCompte, std::optional<qint64> parNumeroTeclejat,
                      qint64& parNumero, qint64& parNumDoc, QString* parError)
{
    dal::Query q(parConnexio);
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    if (!parNumeroTeclejat) {
        q.SetSQL(L("SELECT COALESCE(MAX(ABS(L_NUM_DOC)), 0) AS NUMDOC, "
                   "(SELECT COALESCE(MAX(L_NUM_ALB), 0) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) "
                   "AND (L_NUM_CLI=:pCompte)) AS NUMALB FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie)"));
        q.SetParam(QStringLiteral("pCanal"), CanalConsum);
        q.SetParam(QStringLiteral("pSerie"), SerieConsum);
        q.SetParam(QStringLiteral("pCompte"), parCompte);
        if (!q.Open()) {
            Falla(parError, q.LastError().message);
            return false;
        }
        const qint64 numero = (q.Eof() ? 0 : Enter(q.Value(1))) + 1;
        const qint64 numDoc = (q.Eof() ? 0 : Enter(q.Value(0))) + 1;
        if (numero >= LimitNumeroConsum || numDoc >= LimitNumeroConsum) {
            Falla(parError, QString());
            return false;
        }
        parNumero = numero;
        parNumDoc = numDoc;
        return true;
    }
    q.SetSQL(L("SELECT COALESCE(MAX(ABS(L_NUM_DOC)), 0) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie)"));
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    if (!q.Open()) {
        Falla(parError, q.LastError().message);
        return false;
    }
    const qint64 numDoc = (q.Eof() ? 0 : Enter(q.Value(0))) + 1;
    if (numDoc >= LimitNumeroConsum) {
        Falla(parError, QString());
        return false;
    }
    parNumero = *parNumeroTeclejat;
    parNumDoc = numDoc;
    return true;
}

bool GravaConsum(dal::Connection& parConnexio, const tKDDocumentConsum& d, const tKDOpcionsConsum& o,
                 bool parNumerosSerie, QString* parError, bool* parNumeroOcupat)
{
    if (parNumeroOcupat != nullptr)
        *parNumeroOcupat = false;
    dal::Transaction t(parConnexio);
    const auto falla = [&](const dal::DbError& e) {
        t.Rollback();
        Falla(parError, e.message);
        return false;
    };
    if (!t.Start())
        return falla(t.LastError());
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
            if (parNumeroOcupat != nullptr)
                *parNumeroOcupat = true;
            Falla(parError, QString());
            return false;
        }
        ocupat.Close();
    }
    dal::Query esb(parConnexio,
                   L("DELETE FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc)"), &t);
    esb.SetParam(QStringLiteral("pCanal"), CanalConsum);
    esb.SetParam(QStringLiteral("pSerie"), SerieConsum);
    esb.SetParam(QStringLiteral("pNumDoc"), d.NumDoc);
    if (!esb.Exec())
        return falla(esb.LastError());

    dal::Query ins(parConnexio, SentenciaInsercio(), &t);
    int linia = 0;
    const auto insereix = [&](const tKDLiniaConsum& l, const QString& descripcio, bool continuacio) {
        const bool mouStock = d.Numero >= 0 && EsArticle(l.Codi) &&
                              !(o.IniciExercici.isValid() && l.Data.isValid() && l.Data < o.IniciExercici);
        ins.SetParam(L("L_CANAL"), CanalConsum);
        ins.SetParam(L("L_SERIE"), SerieConsum);
        ins.SetParam(L("L_NUM_DOC"), d.NumDoc);
        ins.SetParam(L("L_LINEA"), ++linia);
        ins.SetParam(L("L_NUM_ALB"), d.Numero);
        ins.SetParam(L("L_NUM_CLI"), d.Compte);
        ins.SetParam(L("L_NUM_PRO"), QVariant());
        ins.SetParam(L("L_NUM_PCL"), QVariant());
        ins.SetParam(L("L_FECH_DOC"), l.Data.isValid() ? QVariant(l.Data) : QVariant());
        ins.SetParam(L("L_CODIGO"), NullSiBuit(l.Codi));
        ins.SetParam(L("L_DESCRIP"), descripcio);
        ins.SetParam(L("L_CANTIDAD"), QVariant::fromValue(continuacio ? Money() : l.Quantitat));
        ins.SetParam(L("L_P_UNIT"), QVariant::fromValue(continuacio ? Money() : l.Cost));
        ins.SetParam(L("L_SECCION"), l.Seccio.trimmed().isEmpty() ? QVariant() : QVariant(l.Seccio.trimmed().toLongLong()));
        ins.SetParam(L("L_NUM_VEN"), d.Venedor < 0 ? QVariant() : QVariant(d.Venedor));
        ins.SetParam(L("L_TIPO_IVA"), d.Tancat ? 1 : 0);
        ins.SetParam(L("L_ST_STOCK"), mouStock ? 1 : 0);
        ins.SetParam(L("L_USUARIO"), continuacio ? QStringLiteral("~") : o.Usuari.left(10));
        ins.SetParam(L("L_ALMACEN_S"), o.MultiMagatzem ? l.Magatzem : 0);
        ins.SetParam(L("L_ALMACEN_E"), QVariant());
        ins.SetParam(L("L_DTO_GEN"), QVariant::fromValue(d.Compte == 0 ? l.Fase : Money()));
        ins.SetParam(L("L_ADIC1"), l.Adic1.left(8));
        ins.SetParam(L("L_ADIC2"), l.Adic2.left(13));
        return ins.Exec();
    };
    for (const tKDLiniaConsum& l : d.Linies) {
        const QString desc = l.Descripcio;
        if (!insereix(l, desc.left(LongitudDescripcioConsum), false))
            return falla(ins.LastError());
        if (o.DescripcioLlarga && desc.size() > LongitudDescripcioConsum &&
            !insereix(l, desc.mid(LongitudDescripcioConsum, LongitudDescripcioConsum), true))
            return falla(ins.LastError());
    }
    if (parNumerosSerie) {
        dal::Query nfa(parConnexio, L("DELETE FROM KDNFA WHERE (D_CODIGO=:pCodi) AND (D_NUMFAB=:pNumero)"), &t);
        QSet<QString> fets;
        for (const tKDLiniaConsum& l : d.Linies) {
            const QString numero = UneixNumeroSerie(l.Adic1, l.Adic2).trimmed();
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
    return true;
}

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
    d.Numero = Enter(q.Value(L("L_NUM_ALB")));
    d.Compte = Enter(q.Value(L("L_NUM_CLI")));
    d.Venedor = q.Value(L("L_NUM_VEN")).isNull() ? -1 : Enter(q.Value(L("L_NUM_VEN")));
    for (; !q.Eof(); q.Next()) {
        const QString usuari = q.Value(L("L_USUARIO")).toString().trimmed();
        const QString desc = q.Value(L("L_DESCRIP")).toString();
        if (Enter(q.Value(L("L_TIPO_IVA"))) == 1)
            d.Tancat = true;
        if (usuari == QLatin1String("~") && !d.Linies.isEmpty()) {
            tKDLiniaConsum& anterior = d.Linies.last();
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
        l.Adic1 = q.Value(L("L_ADIC1")).toString();
        l.Adic2 = q.Value(L("L_ADIC2")).toString().trimmed();
        // CHAR columns come back padded; the first variable keeps its padding only for a serial number.
        l.Adic1 = l.Adic1.trimmed().isEmpty() ? QString() : l.Adic1;
        if (l.Adic2.isEmpty())
            l.Adic1 = l.Adic1.trimmed();
        d.Linies << l;
    }
    return d;
}

std::optional<qint64> BuscaConsum(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumero)
{
    dal::Query q(parConnexio, L("SELECT MIN(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND "
                                "(L_NUM_CLI=:pCompte) AND (L_NUM_ALB=:pNumero)"));
    q.SetParam(QStringLiteral("pCanal"), CanalConsum);
    q.SetParam(QStringLiteral("pSerie"), SerieConsum);
    q.SetParam(QStringLiteral("pCompte"), parCompte);
    q.SetParam(QStringLiteral("pNumero"), parNumero);
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return std::nullopt;
    return Enter(q.Value(0));
}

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
    if (!condicio.isEmpty())
        q.SetParam(QStringLiteral("pNumDoc"), parNumDoc);
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return std::nullopt;
    return Enter(q.Value(0));
}

namespace {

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
        Falla(parError, !q.LastError().message.isEmpty() ? q.LastError().message : t.LastError().message);
        t.Rollback();
        return false;
    }
    return true;
}

}  // namespace

bool EsborraConsum(dal::Connection& parConnexio, qint64 parNumDoc, QString* parError)
{
    return ExecutaSobreDocument(
        parConnexio, L("DELETE FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNumDoc)"),
        parNumDoc, {}, parError);
}

bool TancaConsum(dal::Connection& parConnexio, qint64 parNumDoc, bool parTancat, QString* parError)
{
    return ExecutaSobreDocument(parConnexio,
                                L("UPDATE KDLIN SET L_TIPO_IVA=:pTancat WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) "
                                  "AND (L_NUM_DOC=:pNumDoc)"),
                                parNumDoc, {{QStringLiteral("pTancat"), parTancat ? 1 : 0}}, parError);
}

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

void DivideixNumeroSerie(const QString& parNumero, QString& parAdic1, QString& parAdic2)
{
    parAdic1 = parNumero.left(8);
    parAdic2 = parNumero.mid(8, 8);
}

QString UneixNumeroSerie(const QString& parAdic1, const QString& parAdic2)
{
    return parAdic1.left(8).leftJustified(8, u' ') + parAdic2;
}

QString IdBloqueigConsum(qint64 parNumDoc) { return QStringLiteral("C4A=") + QString::number(parNumDoc); }
