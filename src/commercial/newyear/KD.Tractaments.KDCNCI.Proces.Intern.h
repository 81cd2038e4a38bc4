#pragma once
// Constants, value helpers and the row, source, copy and batch types the new fiscal year's source files share.

#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace KDCNCIIntern {

inline constexpr int kFilesLotPrimer = 200;
inline constexpr int kFilesLotSegon = 100;
inline constexpr qint64 kMidaMemoMaxima = 500000000;

inline const QStringList kTaulesOpcionals = {QStringLiteral("KDREG"), QStringLiteral("KDCAJ"), QStringLiteral("KDTPL"),
                                      QStringLiteral("KDTIK")};

inline QString T(const char* s) { return QString::fromLatin1(s); }

// A language text, or its default when the catalogue lacks it.
inline QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

inline QDate DataDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return {};
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date();
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate();
    return v.toDate();
}

inline int AnyDe(const QVariant& v)
{
    const QDate d = DataDe(v);
    return d.isValid() ? d.year() : 0;
}

// The date value 0 of the stored dates (30 December 1899) and the value 1.0 (the day after).
inline const QDate kData0(1899, 12, 30);
inline const QDate kData1(1899, 12, 31);

// A date that is set: not null and not the date value 0.
inline bool DataPosada(const QVariant& v)
{
    const QDate d = DataDe(v);
    return d.isValid() && d != kData0;
}

// The same value twelve months later, keeping its kind (date, or date and time).
inline QVariant DotzeMesosDespres(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date().addMonths(12), dt.time());
    }
    const QDate d = DataDe(v);
    return d.isValid() ? QVariant(d.addMonths(12)) : v;
}

inline Money M(const QVariant& v) { return VariantAMoneda(v); }

inline qint64 Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    return v.toLongLong();
}

// "0" of a field's numeric kind.
inline QVariant Zero(const tZ72DefinicioCamp& c)
{
    if (c.Tipus == tMoneda || c.Decimals > 0)
        return QVariant::fromValue(Money());
    return QVariant(0);
}

inline QString Key6(qint64 n) { return QString::number(n).rightJustified(6, u' '); }

inline bool EsBuit(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }

inline void Falla(const QString& parQue, const dal::DbError& parError)
{
    throw Exception(parQue + QStringLiteral(": ") + parError.message);
}

}  // namespace KDCNCIIntern

// One row of a table as its source query returns it, read by column name.
struct tKDCNCIProces::Fila {
    const QHash<QString, int>* Index = nullptr;
    QVariantList Valors;

    QVariant V(const QString& nom) const
    {
        const auto it = Index->constFind(nom);
        return it == Index->cend() ? QVariant() : Valors.value(*it);
    }
    QString S(const QString& nom) const { return V(nom).toString(); }
    void Posa(const QString& nom, const QVariant& valor)
    {
        const auto it = Index->constFind(nom);
        if (it != Index->cend())
            Valors[*it] = valor;
    }
};

// A forward-only source query and its current row.
struct tKDCNCIProces::Font {
    std::unique_ptr<dal::Query> Q;
    QHash<QString, int> Index;
    Fila Actual;
    bool Eof = true;

    Font(dal::Connection& parConnexio, const QString& parSQL)
    {
        Q = std::make_unique<dal::Query>(parConnexio, parSQL);
        if (!Q->Open())
            KDCNCIIntern::Falla(parSQL, Q->LastError());
        for (int i = 0; i < Q->FieldCount(); ++i)
            Index.insert(Q->FieldName(i).toUpper(), i);
        Actual.Index = &Index;
        Llegeix();
    }
    void Llegeix()
    {
        Eof = Q->Eof();
        Actual.Valors = Eof ? QVariantList() : Q->Row();
    }
    void Next()
    {
        if (!Q->Next() && !Q->Eof())
            KDCNCIIntern::Falla(Q->SQL(), Q->LastError());
        Llegeix();
    }
    QVariant V(const QString& nom) const { return Actual.V(nom); }
};

// An insert statement run for a batch of rows at a time. With parConfirma each batch commits
// on its own (the first closing); without it the rows join the connection's open transaction.
// The columns a carry-over step writes to a table of the next year: every column but the
// generated key (and, when the rows come from a query, only those the query read), their
// positions in the table's definition and the insert with one parameter per column.
struct tKDCNCIProces::CopiaFiles {
    const tZ72DefTaula* Taula = nullptr;
    QString NomTaula;
    QStringList Camps;
    QList<int> Posicions;
    QHash<QString, int> Index;  // column name in capitals -> position in Camps
    QString Insert;

    CopiaFiles(const tZ72DefTaula& parTaula, const QString& parNom, const QHash<QString, int>* parLlegits = nullptr)
        : Taula(&parTaula), NomTaula(parNom)
    {
        QStringList params;
        for (int i = 0; i < parTaula.DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp* c = parTaula.DefCamps.Items(i);
            if (!c || c->Constraints == tcPrimaryKeyGenerator || (parLlegits && !parLlegits->contains(c->NomCamp.toUpper())))
                continue;
            Index.insert(c->NomCamp.toUpper(), int(Camps.size()));
            params << QStringLiteral(":V") + QString::number(Camps.size());
            Camps << c->NomCamp;
            Posicions << i;
        }
        Insert = QStringLiteral("INSERT INTO ") + parNom + QStringLiteral(" (") + Camps.join(u',') +
                 QStringLiteral(") VALUES (") + params.join(u',') + u')';
    }
};

struct tKDCNCIProces::Lot {
    dal::Connection& C;
    std::unique_ptr<dal::Query> Q;
    int Parametres = 0;
    int Maxim = 0;
    bool Confirma = false;
    QList<QVariantList> Files;
    qint64 MidaMemo = 0;

    Lot(dal::Connection& parConnexio, const QString& parSQL, int parParametres, int parMaxim, bool parConfirma)
        : C(parConnexio), Parametres(parParametres), Maxim(parMaxim), Confirma(parConfirma)
    {
        Q = std::make_unique<dal::Query>(parConnexio, parSQL);
        if (!Q->Prepare())
            KDCNCIIntern::Falla(parSQL, Q->LastError());
    }
    void Afegeix(QVariantList parFila, qint64 parMemo = 0)
    {
        Files << std::move(parFila);
        MidaMemo += parMemo;
        if (Files.size() >= Maxim || MidaMemo >= KDCNCIIntern::kMidaMemoMaxima)
            Executa();
    }
    void Executa()
    {
        if (Files.isEmpty())
            return;
        if (Confirma && !C.StartTransaction())
            KDCNCIIntern::Falla(Q->SQL(), C.LastError());
        for (const QVariantList& f : std::as_const(Files)) {
            for (int i = 0; i < Parametres; ++i)
                Q->SetParam(QStringLiteral("V") + QString::number(i), f.value(i));
            if (!Q->Exec()) {
                const dal::DbError e = Q->LastError();
                if (Confirma)
                    C.Rollback();
                KDCNCIIntern::Falla(Q->SQL(), e);
            }
        }
        if (Confirma && !C.Commit())
            KDCNCIIntern::Falla(Q->SQL(), C.LastError());
        Files.clear();
        MidaMemo = 0;
    }
};
