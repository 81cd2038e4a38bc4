#pragma once
// Value helpers and the lines' table columns that the line import's source files share.

#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QSysInfo>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <map>
#include <signal.h>
#include <tuple>

namespace kdvecl::ImportacioIntern {

inline QString L(const char* s) { return QString::fromUtf8(s); }
inline const QString kNomTaula = QStringLiteral("KDLIM");

inline Money Mon(const QString& t) { return TextAMoneda(t.trimmed()); }
inline QString Txt(Money m) { return MonedaAText(m); }
inline qint64 Enter64(const QString& t) { return t.trimmed().toLongLong(); }
inline bool TeCodi(const tKDFilaImport& f) { return !f[iiCodi].trimmed().isEmpty(); }

inline QString TextValor(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(L("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(L("dd/MM/yyyy"));
    if (v.canConvert<Money>() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Int &&
        v.typeId() != QMetaType::LongLong)
        return Txt(VariantAMoneda(v));
    return v.toString().trimmed();
}
inline QString Import(const QVariant& v) { return v.isNull() ? Txt(Money()) : Txt(VariantAMoneda(v)); }

inline bool CanalDeDocumentAmbAlbara(const QString& c) { return c == u"C1" || c == u"C2" || c == u"P2"; }

// The standard KDLIN fields, as the dictionary defines them.
inline QList<const tZ72DefinicioCamp*> CampsKDLIN(tZ72DadesDeThread& ctx)
{
    QList<const tZ72DefinicioCamp*> r;
    if (ctx.Taules.size() <= size_t(NumTaulaKDLIN))
        return r;
    const tZ72DefinicioCamps& d = ctx.Taules.at(NumTaulaKDLIN).DefCamps;
    const int n = d.NumCampsNoExtra > 0 ? std::min(d.NumCampsNoExtra, d.Count()) : d.Count();
    for (int i = 0; i < n; ++i)
        if (d.Items(i))
            r.append(d.Items(i));
    return r;
}
inline QStringList NomsCampsKDLIN(tZ72DadesDeThread& ctx)
{
    QStringList r;
    for (const tZ72DefinicioCamp* c : CampsKDLIN(ctx))
        r << c->NomCamp.toUpper();
    return r;
}

// The columns of a table as the server describes them, in table order (names upper-cased); empty
// when the table cannot be read.
inline QList<dal::FieldInfo> ColumnesServidor(dal::Connection& c, const QString& taula, dal::Transaction* t)
{
    QList<dal::FieldInfo> r;
    dal::Query q(c, L("SELECT * FROM ") + taula + L(" WHERE 1=0"), t);
    if (!q.Prepare())
        return r;
    for (int i = 0; i < q.FieldCount(); ++i) {
        dal::FieldInfo f = q.Field(i);
        f.name = f.name.toUpper();
        r.append(f);
    }
    return r;
}

inline tZ72Engine MotorDe(const dal::Connection& c) { return c.engine() == dal::Engine::MySQL ? te_MySql : te_FireBird; }

// The user fields of the lines table as the server has them now: its columns beyond the standard
// ones, each with a plain name (the only ones that reach SQL).
inline QList<dal::FieldInfo> CampsUsuariKDLIN(tZ72DadesDeThread& ctx, dal::Transaction* t)
{
    QList<dal::FieldInfo> r;
    const QStringList estandard = NomsCampsKDLIN(ctx);
    if (estandard.isEmpty())
        return r;
    const QSet<QString> propis(estandard.cbegin(), estandard.cend());
    dal::Connection& c = ctx.ConnexioEmpresa();
    for (const dal::FieldInfo& f : ColumnesServidor(c, L("KDLIN"), t))
        if (!propis.contains(f.name) && f.name != u"IM_USUARIO" && f.name != u"IM_FINESTRA" && f.name != u"IM_BORRADO" &&
            !CitaIdentificador(MotorDe(c), f.name).isEmpty())
            r.append(f);
    return r;
}

// The user fields the table of imported lines keeps: those of KDLIN whose column in it has the
// same type, quoted for SQL. A field without its column (or of another type since a change) is
// left out, never converted.
inline QStringList CampsUsuariGuardats(tZ72DadesDeThread& ctx, dal::Transaction* t)
{
    dal::Connection& c = ctx.ConnexioEmpresa();
    QHash<QString, QString> tipus;
    for (const dal::FieldInfo& f : ColumnesServidor(c, kNomTaula, t))
        tipus.insert(f.name, f.sqlType);
    QStringList r;
    for (const dal::FieldInfo& f : CampsUsuariKDLIN(ctx, t))
        if (!f.sqlType.isEmpty() && tipus.value(f.name) == f.sqlType)
            r << CitaIdentificador(MotorDe(c), f.name);
    return r;
}

// MySQL: while it lives, a change of a table waits a few seconds at most for the transactions of
// other workstations that use it (the server's own wait is a day), then fails.
class EsperaMetadadesLimitada {
public:
    explicit EsperaMetadadesLimitada(dal::Connection& c) : fC(c)
    {
        if (c.engine() != dal::Engine::MySQL)
            return;
        dal::Query q(c, L("SELECT @@SESSION.lock_wait_timeout"));
        if (q.Open() && !q.Eof())
            fAnterior = q.Value(0).toLongLong();
        q.Close();
        if (fAnterior > 0)
            c.ExecSQL(L("SET SESSION lock_wait_timeout=10"));
    }
    ~EsperaMetadadesLimitada()
    {
        if (fAnterior > 0)
            fC.ExecSQL(L("SET SESSION lock_wait_timeout=") + QString::number(fAnterior));
    }
    EsperaMetadadesLimitada(const EsperaMetadadesLimitada&) = delete;
    EsperaMetadadesLimitada& operator=(const EsperaMetadadesLimitada&) = delete;

private:
    dal::Connection& fC;
    qint64 fAnterior = 0;
};

}  // namespace kdvecl::ImportacioIntern
