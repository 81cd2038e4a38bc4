#include "KD.Operacions.Vendes.Importacio.h"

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

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kNomTaula = QStringLiteral("KDLIM");

Money Mon(const QString& t) { return TextAMoneda(t.trimmed()); }
QString Txt(Money m) { return MonedaAText(m); }
qint64 Enter64(const QString& t) { return t.trimmed().toLongLong(); }
bool TeCodi(const tKDFilaImport& f) { return !f[iiCodi].trimmed().isEmpty(); }

QString TextValor(const QVariant& v)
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
QString Import(const QVariant& v) { return v.isNull() ? Txt(Money()) : Txt(VariantAMoneda(v)); }

bool CanalDeDocumentAmbAlbara(const QString& c) { return c == u"C1" || c == u"C2" || c == u"P2"; }

// The standard KDLIN fields, as the dictionary defines them.
QList<const tZ72DefinicioCamp*> CampsKDLIN(tZ72DadesDeThread& ctx)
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
QStringList NomsCampsKDLIN(tZ72DadesDeThread& ctx)
{
    QStringList r;
    for (const tZ72DefinicioCamp* c : CampsKDLIN(ctx))
        r << c->NomCamp.toUpper();
    return r;
}

// The columns of a table as the server describes them, in table order (names upper-cased); empty
// when the table cannot be read.
QList<dal::FieldInfo> ColumnesServidor(dal::Connection& c, const QString& taula, dal::Transaction* t)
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

tZ72Engine MotorDe(const dal::Connection& c) { return c.engine() == dal::Engine::MySQL ? te_MySql : te_FireBird; }

// The user fields of the lines table as the server has them now: its columns beyond the standard
// ones, each with a plain name (the only ones that reach SQL).
QList<dal::FieldInfo> CampsUsuariKDLIN(tZ72DadesDeThread& ctx, dal::Transaction* t)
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
QStringList CampsUsuariGuardats(tZ72DadesDeThread& ctx, dal::Transaction* t)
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

// How many rows of the table of imported lines hold a value of a lines' user field: lines
// imported into a document not saved yet, whose values are given back to their origin. A change
// of that field's type or name waits until they are gone; -1 when they cannot be counted.
qint64 FilesAmbValorImportades(dal::Connection& c, const QString& parTaula, const QString& parCamp)
{
    if (parTaula.compare(L("KDLIN"), Qt::CaseInsensitive) != 0)
        return 0;
    bool hiEs = false;
    for (const dal::FieldInfo& f : ColumnesServidor(c, kNomTaula, nullptr))
        hiEs = hiEs || f.name == parCamp;
    const QString nom = CitaIdentificador(MotorDe(c), parCamp);
    if (!hiEs || nom.isEmpty())
        return 0;
    dal::Query q(c, L("SELECT COUNT(*) FROM ") + kNomTaula + L(" WHERE ") + nom + L(" IS NOT NULL"));
    if (!q.Open() || q.Eof())
        return -1;
    return q.Value(0).toLongLong();
}

[[maybe_unused]] const bool kCopiaRegistrada =
    (RegistraCopiaCampsUsuari({QStringLiteral("líneas importadas sin guardar"), FilesAmbValorImportades}), true);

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

}  // namespace

// --- Layout and small rules ----------------------------------------------------------------------

tVECL5ConfColumnesaReixa ConstrueixConfCol5(tVECLTipusFinestraInsert parTipus, tEstatCompraVenda parCostat,
                                            bool parCaixes, bool parMultiMagatzem)
{
    tVECL5ConfColumnesaReixa c;
    c.Posicio.fill(-1);
    QList<int> ordre;
    const bool venda = parCostat == eVenda;
    switch (parTipus) {
    case tfi_GenAutoComandesVenda:
        ordre << 9 << 10 << 11;
        if (parCaixes)
            ordre << 12;
        ordre << 13;
        if (parCaixes)
            ordre << 14;
        ordre << 16 << 19 << 24 << 15 << 36 << 17 << 56;
        break;
    case tfi_StockMinim: ordre << 9 << 10 << 15 << 16 << 17 << 19 << 24 << 56; break;
    case tfi_InsertaDocuments:
        ordre << 0 << 1 << 2;
        if (venda)
            ordre << 3;
        if (parMultiMagatzem)
            ordre << 4;
        if (venda)
            ordre << 5;
        ordre << 6 << 7 << 8 << 9 << 10;
        if (!venda)
            ordre << 15;
        ordre << 16 << 17;
        for (int i = 0; i < kdNumIdsImport; ++i)
            if (i != 56 && !ordre.contains(i))
                ordre << i;
        ordre << 56;
        break;
    }
    for (int i = 0; i < ordre.size(); ++i)
        c.Posicio[size_t(ordre.at(i))] = i;
    c.Columnes = int(ordre.size());
    return c;
}

QString NormalitzaNumDocImport(const QString& parNumDoc)
{
    if (parNumDoc.trimmed().isEmpty())
        return {};
    int i = 0;
    while (i < parNumDoc.size() && parNumDoc.at(i).isSpace())
        ++i;
    bool negatiu = false;
    if (i < parNumDoc.size() && (parNumDoc.at(i) == u'-' || parNumDoc.at(i) == u'+'))
        negatiu = parNumDoc.at(i++) == u'-';
    qint64 n = 0;
    while (i < parNumDoc.size() && parNumDoc.at(i).isDigit() && n < 100000000000LL)
        n = n * 10 + parNumDoc.at(i++).digitValue();
    return QString::number(negatiu ? -n : n);
}

QString SerieDocumentsAImportar(const QString& parSerie)
{
    const QString s = parSerie.trimmed();
    return s.isEmpty() || s == u"_" ? L("A") : s;
}

bool CoincideixPatroCerca(const QString& parPatro, const QString& parValor)
{
    const QString p = parPatro.toUpper();
    const QString v = parValor.toUpper();
    if (p.isEmpty())
        return false;
    if (!p.contains(u'*'))
        return v.startsWith(p);
    if (p == u"*")
        return false;
    if (p.endsWith(u'*') && !p.left(p.size() - 1).contains(u'*'))
        return v.startsWith(p.left(p.size() - 1));
    if (p.startsWith(u'*') && !p.mid(1).contains(u'*'))
        return v.contains(p.mid(1));
    return false;
}

QString ClauDocumentImport(const tKDFilaImport& parFila)
{
    const QString canal = parFila[iiCanal];
    const QString num = CanalDeDocumentAmbAlbara(canal) ? parFila[iiNumAlb] : parFila[iiNumDoc];
    return canal + QString::number(Enter64(num)).rightJustified(6, u'0');
}

// --- Listing ------------------------------------------------------------------------------------

tKDConsultaImport ConsultaImport(const tKDParametresImport& parP)
{
    tKDConsultaImport r;
    const bool venda = parP.Costat == eVenda;
    const bool ambNum = !parP.NumDoc.isEmpty();
    const QString crlf = L("\r\n");
    auto& p = r.Parametres;
    if (parP.TipusFinestra == tfi_InsertaDocuments) {
        QString canals;
        if (venda) {
            switch (parP.Tipus) {
            case ePressupost: canals = ambNum ? L("(L_CANAL='C0')") : L("(L_CANAL='C@')"); break;
            case eComanda: canals = L("(L_CANAL='C0')"); break;
            case eAlbara: canals = L("(L_CANAL='C1') OR (L_CANAL='C0')"); break;
            case eFactura: canals = L("(L_CANAL='C2') OR (L_CANAL='C1') OR (L_CANAL='C0')"); break;
            default: break;
            }
        } else {
            switch (parP.Tipus) {
            case ePressupost:
            case eComanda: canals = L("(L_CANAL='P0')"); break;
            case eAlbara: canals = L("(L_CANAL='P1') OR (L_CANAL='P0')"); break;
            case eFactura: canals = L("(L_CANAL='P2') OR (L_CANAL='P1') OR (L_CANAL='P0')"); break;
            default: break;
            }
        }
        // A template target has nothing to take lines from.
        if (canals.isEmpty())
            return r;
        QString sql = L("SELECT KDLIN.*, ");
        if (parP.PreusEspecials)
            sql += L("COALESCE(KDAPE.Q_REF_PROV,KDART.A_REF_PROV) AS REF_PROV_ESP, ") + crlf;
        sql += L("KDART.A_DESCRIP, KDART.A_REF_PROV FROM KDLIN ") + crlf + L("LEFT JOIN KDART ON (L_CODIGO=A_CODIGO) ") + crlf;
        if (parP.PreusEspecials)
            sql += L("LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) ") + crlf;
        sql += L("WHERE ((") + canals + L(") AND (L_SERIE=:pSerie) ");
        p.insert(L("pSerie"), SerieDocumentsAImportar(parP.Serie));
        if (ambNum) {
            const qint64 n = parP.NumDoc.toLongLong();
            if (venda)
                sql += L("AND ((((L_CANAL='C1') OR (L_CANAL='P2')) AND (L_NUM_ALB=:pNum1)) "
                         "OR ((L_CANAL<>'C1') AND (L_CANAL<>'P2') AND (L_NUM_DOC=:pNum2))) ");
            else
                sql += L("AND (((L_CANAL='P2') AND (L_NUM_ALB=:pNum1)) OR ((L_CANAL<>'P2') AND (L_NUM_DOC=:pNum2))) ");
            p.insert(L("pNum1"), n);
            p.insert(L("pNum2"), n);
        }
        if (venda) {
            sql += L("AND ((L_NUM_CLI=:pPart1) OR (L_NUM_PCL=:pPart2)) ");
            p.insert(L("pPart1"), parP.Part);
            p.insert(L("pPart2"), parP.Part);
        } else {
            sql += L("AND (L_NUM_PRO=:pPart1) ");
            p.insert(L("pPart1"), parP.Part);
        }
        sql += crlf + L(")");
        if (venda && ambNum && (parP.Tipus == eComanda || parP.Tipus == eAlbara || parP.Tipus == eFactura)) {
            sql += L(" OR ((L_CANAL='C0') AND (L_NUM_DOC=:pNum3) AND (L_NUM_CLI=0) AND (L_LINEA>0)) ");
            p.insert(L("pNum3"), parP.NumDoc.toLongLong());
        }
        sql += L(" ORDER BY L_CANAL DESC, L_SERIE, L_NUM_ALB,L_NUM_DOC, L_LINEA");
        r.SQL = sql;
        return r;
    }
    if (parP.TipusFinestra == tfi_StockMinim) {
        QString sql = L("SELECT A_CODIGO, A_DESCRIP, A_SECCION, A_TIPO_IVA, ");
        sql += parP.PreusEspecials ? L("COALESCE(KDAPE.Q_REF_PROV,A_REF_PROV) AS A_REF_PROV, ") : L("A_REF_PROV, ");
        sql += L("A_P_COMPRA, A_UBICACIO, ");
        if (parP.Caixes)
            sql += L("A_CAMPVAR2, ");
        sql += L("A_EXISTEN, A_ENT_PEND, A_SAL_PEND, A_STK_MAX, A_STK_MIN, A_STK_REP FROM KDART ") + crlf;
        if (parP.PreusEspecials)
            sql += L("LEFT JOIN KDAPE ON ((A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED)) ") + crlf;
        sql += L("WHERE (A_UBICACIO<>'00000') AND (A_UBICACIO<>'00 00') AND (A_PROVEED=:pPart) AND "
                 "(COALESCE(A_STK_MIN,0)>COALESCE(A_EXISTEN,0)+COALESCE(A_ENT_PEND,0)-COALESCE(A_SAL_PEND,0))") +
               crlf + L("ORDER BY A_CODIGO");
        p.insert(L("pPart"), parP.Part);
        r.SQL = sql;
        return r;
    }
    // The customer's sales history: delivery notes and invoices, one row per article and date.
    const QString filtre = L("WHERE (L_CODIGO<>'0') AND (L_CODIGO<>'') AND (L_CODIGO<>'CER') AND (L_CODIGO<>'IBEE') AND "
                             "(L_NUM_CLI=:pPart) AND ((L_CANAL='C2') OR (L_CANAL='C3')) ");
    p.insert(L("pPart"), parP.Part);
    QString sql;
    if (parP.Caixes) {
        sql = L("SELECT L_CODIGO,ULTIMAVENTA,A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV,A_CAMPVAR2,"
                "SUM(CANTIDAD) AS CANTIDAD, SUM(CAJAS) AS CAJAS") + crlf + L("FROM") + crlf + L("(") + crlf +
              L("SELECT L_CODIGO,L_CANTIDAD AS CANTIDAD,{STRING_TO_REAL(L_ADIC1)} AS CAJAS,L_FECH_DOC AS ULTIMAVENTA") + crlf +
              L("FROM KDLIN") + crlf + filtre + crlf + L(") PART1") + crlf + L("LEFT JOIN KDART ON (A_CODIGO=L_CODIGO)") + crlf +
              L("GROUP BY L_CODIGO,ULTIMAVENTA,A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV,A_CAMPVAR2") + crlf;
    } else {
        sql = L("SELECT L_CODIGO,ULTIMAVENTA, A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV, SUM(CANTIDAD) AS CANTIDAD ") +
              crlf + L("FROM") + crlf + L("(") + crlf +
              L("SELECT L_CODIGO,SUM(L_CANTIDAD) AS CANTIDAD,L_FECH_DOC AS ULTIMAVENTA") + crlf + L("FROM KDLIN") + crlf +
              filtre + crlf + L("GROUP BY L_CANAL,L_SERIE,L_NUM_DOC,L_CODIGO,L_FECH_DOC") + crlf + L(") PART1") + crlf +
              L("LEFT JOIN KDART ON (A_CODIGO=L_CODIGO)") + crlf +
              L("GROUP BY L_CODIGO,ULTIMAVENTA, A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_SECCION, A_REF_PROV ") + crlf;
    }
    sql += L("ORDER BY ULTIMAVENTA DESC,L_CODIGO DESC");
    r.SQL = sql;
    return r;
}

namespace {

QString Cad(const QVariantMap& f, const char* c) { return f.value(L(c)).toString().trimmed(); }
QString Num(const QVariantMap& f, const char* c)
{
    const QVariant v = f.value(L(c));
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The description lines of an article (KDDMM), without trailing blanks, read once per code.
class tDescripcionsArticle {
public:
    explicit tDescripcionsArticle(tKDOperacioBD& parOp) : fOp(parOp) {}
    const QStringList& Linies(const QString& parCodi)
    {
        auto it = fCache.find(parCodi);
        if (it != fCache.end())
            return it.value();
        QStringList r;
        for (const QVariantMap& f :
             fOp.Files(L("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO=:pCodi ORDER BY K_LINEA"), {{L("pCodi"), parCodi}})) {
            QString t = f.value(L("K_DESCRIP")).toString();
            while (t.endsWith(u' '))
                t.chop(1);
            r << t;
        }
        return fCache.insert(parCodi, r).value();
    }
    // The texts as the document window writes them under an article: one per line, or two per
    // line under long descriptions (the first filled with blanks to 30 characters).
    QStringList Textos(const QString& parCodi, bool parLlarga)
    {
        const QStringList& l = Linies(parCodi);
        QStringList r;
        for (int i = 0; i < l.size(); i += parLlarga ? 2 : 1)
            r << (parLlarga && i + 1 < l.size() ? l.at(i).leftJustified(30, u' ', true) + l.at(i + 1) : l.at(i));
        return r;
    }

private:
    tKDOperacioBD& fOp;
    QHash<QString, QStringList> fCache;
};

QString ImportPunt(const QString& t) { return Txt(TextAMonedaAmbPunt(t.trimmed())); }

// The cells that the line's two free values fill under the side's options.
void OmpleCellesOpcions(const tKDParametresImport& p, tKDFilaImport& r)
{
    auto senseBlancs = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    const QString a1 = senseBlancs(r[iiAdic1]), a2 = senseBlancs(r[iiAdic2]);
    if (p.Opcions12 == topc12_NumFabricacio)
        r[iiNumFabricacio] = a1.leftJustified(8, u' ') + a2;
    else if (p.Opcions12 == topc12_Configurable)
        r[iiConfig12] = a1.leftJustified(8, u' ') + a2;
    switch (p.Opcions1) {
    case topc1_Configurable: r[iiConfig1] = a1; break;
    case topc1_Caixes: r[iiCaixesDemanar] = ImportPunt(a1); break;
    case topc1_SubCarnics:
    case topc1_BegudesEnsucrades: r[iiImpostEspecial] = ImportPunt(a1); break;
    case topc1_Multidivisa: r[iiImportDivisa] = ImportPunt(a1); break;
    default: break;
    }
    switch (p.Opcions2) {
    case topc2_Configurable: r[iiConfig2] = a2; break;
    case topc2_SubCarnics:
    case topc2_BegudesEnsucrades: r[iiImpostEspecial] = ImportPunt(a2); break;
    case topc2_Trazabilitat: r[iiPartida] = a2.trimmed(); break;
    case topc2_Multidivisa: r[iiCanviDivisa] = MonedaATextAmbPunt(TextAMonedaAmbPunt(a2.trimmed())); break;
    case topc2_PuntVerd: r[iiPuntVerd] = ImportPunt(a2); break;
    default: break;
    }
}

// The user fields of KDLIN (after its own ones), as the dictionary defines them.
QStringList CampsExtraKDLIN(tZ72DadesDeThread& ctx)
{
    QStringList r;
    if (ctx.Taules.size() <= size_t(NumTaulaKDLIN))
        return r;
    const tZ72DefinicioCamps& d = ctx.Taules.at(NumTaulaKDLIN).DefCamps;
    if (d.NumCampsNoExtra <= 0)
        return r;
    for (int i = d.NumCampsNoExtra; i < d.Count(); ++i)
        if (d.Items(i))
            r << d.Items(i)->NomCamp.toUpper();
    return r;
}

void OmpleDocuments(tZ72DadesDeThread& ctx, tKDOperacioBD& op, const tKDParametresImport& parP,
                    const QList<QVariantMap>& files, QList<tKDFilaImport>& out, QList<tKDExtrasImport>* extras)
{
    if (files.isEmpty())
        return;
    const QString primerCanal = Cad(files.first(), "L_CANAL");
    tDescripcionsArticle descripcions(op);
    const bool llarga = parP.Opcions12 == topc12_DescripcioLlarga;
    const QStringList campsExtra = extras ? CampsExtraKDLIN(ctx) : QStringList();
    QSet<QString> docsExtra;
    QStringList textosArticle;  // description lines of the last article row
    int senseCodi = 0;          // code-less rows since it
    const int primeraFila = int(out.size());
    for (const QVariantMap& f : files) {
        const QString canal = Cad(f, "L_CANAL");
        // Only the most advanced kind of document that matched.
        if (canal != primerCanal)
            break;
        const QString codi = Cad(f, "L_CODIGO");
        const QString desc = f.value(L("L_DESCRIP")).toString();
        // Levy lines are rebuilt by the target; a blank row just before one goes with it.
        const bool taxa = parP.ImpostEspecial && codi == u"CER";
        bool puntVerd = false;
        if (parP.PuntVerd && codi.isEmpty())
            for (const QString& t : parP.TextosPuntVerd)
                puntVerd = puntVerd || (!t.isEmpty() && desc.trimmed().startsWith(t));
        if (taxa || puntVerd) {
            if (!out.isEmpty() && out.last()[iiCodi].trimmed().isEmpty() && out.last()[iiDescripcio].trimmed().isEmpty() &&
                out.last()[iiCanal] == canal)
                out.removeLast();
            continue;
        }
        tKDFilaImport r;
        r[iiTipus] = canal == u"C2" || canal == u"P2" ? L("A") : (canal == u"C0" ? L("S") : L("P"));
        r[iiCodi] = codi;
        r[iiDescripcio] = desc.trimmed();
        r[iiNumMostrat] = canal == u"C1" || canal == u"P2" ? Num(f, "L_NUM_ALB") : Num(f, "L_NUM_DOC");
        r[iiData] = TextValor(f.value(L("L_FECH_DOC")));
        r[iiTipusIva] = Num(f, "L_TIPO_IVA");
        r[iiDto] = Import(f.value(L("L_DTO")));
        QString ref = f.contains(L("REF_PROV_ESP")) ? Cad(f, "REF_PROV_ESP") : Cad(f, "A_REF_PROV");
        r[iiRefProveidor] = !codi.isEmpty() && codi != u"0" ? ref : QString();
        if (canal != u"C@")
            r[iiDataEntrega] = TextValor(f.value(L("L_FECH_ENT")));
        const QString quant = codi.isEmpty() ? Txt(Money()) : Import(f.value(L("L_CANTIDAD")));
        r[iiQuantitat] = quant;
        r[iiQuantOrigen] = quant;
        r[iiPendent] = quant;
        Money preu = VariantAMoneda(f.value(L("L_P_UNIT")));
        r[iiPreuGuardat] = Txt(preu);
        if (parP.Costat == eVenda && parP.PreuAmbIva)
            preu = AfegeixIva(NormalitzaTipusIva(f.value(L("L_TIPO_IVA")).toInt()), parP.Ivas, &ctx, preu);
        r[iiPreu] = Txt(preu);
        r[iiSerie] = Cad(f, "L_SERIE");
        r[iiCanal] = canal;
        r[iiSeccio] = Num(f, "L_SECCION");
        r[iiComissio] = Import(f.value(L("L_IMP_COM")));
        r[iiBenefici] = Import(f.value(L("L_IMP_BEN")));
        r[iiDtoGen] = Import(f.value(L("L_DTO_GEN")));
        r[iiDtoPP] = Import(f.value(L("L_DTO_PP")));
        if (!f.value(L("L_ALMACEN_E")).isNull()) {
            r[iiMagatzem] = Num(f, "L_ALMACEN_E");
            r[iiMagatzemE] = r[iiMagatzem];
        } else {
            r[iiMagatzem] = Num(f, "L_ALMACEN_S");
            r[iiMagatzemS] = r[iiMagatzem];
        }
        r[iiVenedor] = Num(f, "L_NUM_VEN");
        r[iiForPago] = Cad(f, "L_FOR_PAGO");
        r[iiBanc] = Num(f, "L_REM_BCO");
        r[iiLinia] = Num(f, "L_LINEA");
        r[iiNumDoc] = Num(f, "L_NUM_DOC");
        r[iiNumAlb] = Num(f, "L_NUM_ALB");
        r[iiNumDoc2] = r[iiNumDoc];
        r[iiNumCli] = Num(f, "L_NUM_CLI");
        r[iiNumPcl] = Num(f, "L_NUM_PCL");
        r[iiNumPro] = Num(f, "L_NUM_PRO");
        for (const char* c : {"L_NUM_CLI", "L_NUM_PCL", "L_NUM_PRO"})
            if (!f.value(L(c)).isNull()) {
                r[iiPart] = Num(f, c);
                break;
            }
        r[iiAtributs] = f.value(L("L_ATTR")).toString();
        r[iiUsuari] = Cad(f, "L_USUARIO");
        r[iiStStock] = Num(f, "L_ST_STOCK");
        r[iiAdic1] = f.value(L("L_ADIC1")).toString();
        r[iiAdic2] = f.value(L("L_ADIC2")).toString();
        // A line written by "~" continues the description of the line above.
        r[iiContinuacio] = r[iiUsuari] == u"~" ? L("S") : QString();
        r[iiSubratllat] = Cad(f, "A_DESCRIP").contains(u'_') ? L("S") : QString();
        OmpleCellesOpcions(parP, r);
        // Description lines of an article, written under it by the document window, go with it.
        if (parP.Multilinia) {
            const bool primera = int(out.size()) == primeraFila;
            const bool altreDoc = !primera && (out.last()[iiCanal] != r[iiCanal] || out.last()[iiSerie] != r[iiSerie] ||
                                               out.last()[iiNumDoc] != r[iiNumDoc]);
            if (!codi.isEmpty()) {
                textosArticle = codi != u"0" ? descripcions.Textos(codi, llarga) : QStringList();
                senseCodi = 0;
            } else if (primera || altreDoc) {
                textosArticle.clear();
                senseCodi = 0;
            } else {
                ++senseCodi;
            }
        }
        out.append(r);
        if (parP.Multilinia && codi.isEmpty() && !textosArticle.isEmpty() && senseCodi == textosArticle.size()) {
            const int k = int(textosArticle.size());
            bool iguals = int(out.size()) - primeraFila > k;
            for (int i = 0; iguals && i < k; ++i) {
                QString d = out.at(out.size() - k + i)[iiDescripcio];
                while (d.endsWith(u' '))
                    d.chop(1);
                iguals = d.trimmed() == textosArticle.at(i).trimmed();
            }
            if (iguals)
                for (int i = 0; i < k; ++i)
                    out[out.size() - k + i][iiContinuacio] = L("S");
        }
        // The user-field values of each origin document, once.
        if (extras && !campsExtra.isEmpty()) {
            const QString clau = canal + u'/' + r[iiNumDoc];
            if (!docsExtra.contains(clau)) {
                docsExtra.insert(clau);
                tKDExtrasImport e;
                e.Canal = canal;
                e.NumDoc = Enter64(r[iiNumDoc]);
                e.NumAlb = Enter64(r[iiNumAlb]);
                for (const QString& c : campsExtra)
                    for (auto it = f.constBegin(); it != f.constEnd(); ++it)
                        if (it.key().toUpper() == c)
                            e.Valors.insert(c, it.value());
                extras->append(e);
            }
        }
    }
}

void OmpleStockMinim(tKDOperacioBD& op, const tKDParametresImport& parP, const QList<QVariantMap>& files,
                     QList<tKDFilaImport>& out)
{
    tDescripcionsArticle descripcions(op);
    for (const QVariantMap& f : files) {
        tKDFilaImport r;
        r[iiCodi] = Cad(f, "A_CODIGO");
        r[iiDescripcio] = Cad(f, "A_DESCRIP");
        r[iiRefProveidor] = Cad(f, "A_REF_PROV");
        r[iiQuantitat] = Txt(CalculaQuantitatAComprar(
            VariantAMoneda(f.value(L("A_STK_MAX"))), VariantAMoneda(f.value(L("A_STK_MIN"))),
            VariantAMoneda(f.value(L("A_STK_REP"))), VariantAMoneda(f.value(L("A_EXISTEN"))),
            VariantAMoneda(f.value(L("A_ENT_PEND"))), VariantAMoneda(f.value(L("A_SAL_PEND"))), Cad(f, "A_UBICACIO")));
        r[iiTipusIva] = Num(f, "A_TIPO_IVA");
        r[iiSeccio] = Num(f, "A_SECCION");
        if (f.contains(L("A_CAMPVAR2")))
            r[iiUnitatsCaixa] = Cad(f, "A_CAMPVAR2");
        out.append(r);
        // A multi-line article: its description lines follow as rows of its group.
        if (parP.Multilinia)
            for (const QString& t : descripcions.Linies(r[iiCodi])) {
                tKDFilaImport d;
                d[iiDescripcio] = t;
                d[iiContinuacio] = L("S");
                out.append(d);
            }
    }
}

void OmpleHistoric(tKDOperacioBD& op, const tKDParametresImport& parP, const QList<QVariantMap>& files,
                   QList<tKDFilaImport>& out)
{
    tDescripcionsArticle descripcions(op);
    QSet<QString> vistos;
    for (const tKDFilaImport& r : out)
        vistos.insert(r[iiCodi]);
    for (const QVariantMap& f : files) {
        const QString codi = Cad(f, "L_CODIGO");
        // The first, most recent, sale of an article wins (also across fiscal years).
        if (vistos.contains(codi))
            continue;
        vistos.insert(codi);
        tKDFilaImport r;
        r[iiCodi] = Cad(f, "A_CODIGO").isEmpty() ? codi : Cad(f, "A_CODIGO");
        r[iiDescripcio] = Cad(f, "A_DESCRIP");
        const QVariant d = f.value(L("ULTIMAVENTA"));
        r[iiUltimaVenda] = d.isNull() ? QString() : d.toDate().toString(L("dd/MM/yy"));
        if (parP.Caixes) {
            r[iiCaixesVenudes] = QString::number(VariantAMoneda(f.value(L("CAJAS"))).toDouble(), 'f', 0);
            r[iiUnitatsCaixa] = Cad(f, "A_CAMPVAR2");
        }
        r[iiQuantVenuda] = Import(f.value(L("CANTIDAD")));
        r[iiTipusIva] = Num(f, "A_TIPO_IVA");
        r[iiSeccio] = Num(f, "A_SECCION");
        r[iiRefProveidor] = Cad(f, "A_REF_PROV");
        out.append(r);
        if (parP.Multilinia)
            for (const QString& t : descripcions.Textos(r[iiCodi], parP.Opcions12 == topc12_DescripcioLlarga)) {
                tKDFilaImport d;
                d[iiDescripcio] = t;
                d[iiContinuacio] = L("S");
                out.append(d);
            }
    }
}

}  // namespace

void CarregaLiniesImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP, QList<tKDFilaImport>& parFiles)
{
    CarregaLiniesImport(parContext, parP, parFiles, nullptr);
}

void CarregaLiniesImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP, QList<tKDFilaImport>& parFiles,
                         QList<tKDExtrasImport>* parExtras)
{
    const tKDConsultaImport c = ConsultaImport(parP);
    if (c.SQL.isEmpty())
        return;
    // A series is one character: a longer text matches no document.
    if (parP.TipusFinestra == tfi_InsertaDocuments && SerieDocumentsAImportar(parP.Serie).size() > 1)
        return;
    const QString sql = AdaptaSQLaMySQL(AdaptaSQLaFnQ8(c.SQL, &parContext), &parContext);
    tKDOperacioBD op(&parContext.ConnexioEmpresa());
    const QList<QVariantMap> files = op.Files(sql, c.Parametres);
    switch (parP.TipusFinestra) {
    case tfi_InsertaDocuments: OmpleDocuments(parContext, op, parP, files, parFiles, parExtras); break;
    case tfi_StockMinim: OmpleStockMinim(op, parP, files, parFiles); break;
    case tfi_GenAutoComandesVenda: {
        OmpleHistoric(op, parP, files, parFiles);
        // The previous fiscal year's sales follow, when that company is open; an article sold
        // this year keeps this year's row.
        dal::Connection& anterior = parContext.ConnexioEmpresaAnterior();
        if (anterior.Connected()) {
            tKDOperacioBD opAnterior(&anterior);
            const QList<QVariantMap> filesAnterior = opAnterior.Files(sql, c.Parametres);
            OmpleHistoric(op, parP, filesAnterior, parFiles);
        }
        break;
    }
    }
}

bool CopiaValorsCampsAfegits(const QList<tKDFilaImport>& parFiles, const QList<tKDExtrasImport>& parOrigens,
                             const tKDParametresImport& parP, QList<tKDFilaCampsExtra>& parDesti)
{
    auto buit = [](const QVariant& v) {
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    };
    bool copiat = false;
    QSet<QString> fets;
    for (const tKDFilaImport& f : parFiles) {
        if (f[iiMarca] != u"*")
            continue;
        const QString canal = f[iiCanal];
        const qint64 num = Enter64(f[iiNumDoc]);
        if (fets.contains(canal + u'/' + QString::number(num)))
            continue;
        fets.insert(canal + u'/' + QString::number(num));
        const auto origen = std::find_if(parOrigens.begin(), parOrigens.end(),
                                         [&](const tKDExtrasImport& e) { return e.Canal == canal && e.NumDoc == num; });
        if (origen == parOrigens.end())
            continue;
        // The lines of a delivery note keep its number on an invoice (the supplier's on purchases).
        qint64 albara = 0;
        if (parP.Tipus == eFactura && (canal == u"C2" || canal == u"P2"))
            albara = canal == u"P2" ? origen->NumAlb : origen->NumDoc;
        auto desti = std::find_if(parDesti.begin(), parDesti.end(),
                                  [&](const tKDFilaCampsExtra& d) { return parP.Tipus != eFactura || d.NumAlb == albara; });
        if (desti == parDesti.end()) {
            parDesti.append(tKDFilaCampsExtra{albara, {}});
            desti = parDesti.end() - 1;
        }
        for (auto it = origen->Valors.cbegin(); it != origen->Valors.cend(); ++it)
            if (!buit(it.value()) && buit(desti->Valors.value(it.key()))) {
                desti->Valors.insert(it.key(), it.value());
                copiat = true;
            }
    }
    return copiat;
}

QMap<QString, Money> TotalsDocumentsImport(tZ72DadesDeThread& parContext, const tKDParametresImport& parP,
                                           const QList<tKDFilaImport>& parFiles, bool parNomesQueden)
{
    QMap<QString, Money> r;
    std::map<QString, tAcumulats> acumulats;
    const tZ72Opcions cap;
    for (const tKDFilaImport& f : parFiles) {
        const QString clau = ClauDocumentImport(f);
        const QString canal = f[iiCanal];
        r.insert(clau, Money());
        if (canal == u"C@" || canal == u"C0" || canal == u"P0")
            continue;
        auto it = acumulats.find(clau);
        if (it == acumulats.end()) {
            it = acumulats.emplace(clau, tAcumulats()).first;
            it->second.Inicialitza(true);
        }
        if ((parNomesQueden && f[iiMarca] == u"*") || !TeCodi(f))
            continue;
        const Money preu = Mon(f[iiPreu]), q = Mon(f[iiQuantitat]), dto = Mon(f[iiDto]), dtoGen = Mon(f[iiDtoGen]);
        const Money imp = CalculaImportLinia(parP.Tarifa, q, preu, dto, dtoGen);
        it->second.SumaParcial(parP.Costat, canal == u"C3" || canal == u"P3", parP.DesTiquet,
                               tKDEnumKDLIN_IVA(NormalitzaTipusIva(int(Enter64(f[iiTipusIva])))), dtoGen, Mon(f[iiDtoPP]),
                               preu, q, imp, Mon(f[iiBenefici]), Mon(f[iiComissio]), dto, parP.Ivas, cap, cap, false,
                               parP.Serie, parP.Tarifa, &parContext, true);
    }
    for (auto& [clau, a] : acumulats) {
        a.SumaAcumulats(parP.Ivas, parP.Costat, cap, cap, false, false, &parContext);
        r[clau] = a.Total;
    }
    return r;
}

// --- Selection ----------------------------------------------------------------------------------

bool tKDSeleccioImport::Seleccionada(int parFila) const { return fFiles.at(parFila)[iiMarca] == u"*"; }

std::pair<int, int> tKDSeleccioImport::Grup(int parFila, bool parDocumentSencer) const
{
    auto mateixDoc = [&](int a, int b) {
        return fFiles.at(a)[iiTipus] == fFiles.at(b)[iiTipus] && fFiles.at(a)[iiNumDoc] == fFiles.at(b)[iiNumDoc];
    };
    int ini = parFila;
    while (ini > 0) {
        if (!parDocumentSencer && fFiles.at(ini)[iiContinuacio].isEmpty())
            break;
        if (!mateixDoc(ini - 1, ini))
            break;
        --ini;
    }
    int fi = ini + 1;
    while (fi < fFiles.size() && mateixDoc(fi, ini) && (parDocumentSencer || fFiles.at(fi)[iiContinuacio] == u"S"))
        ++fi;
    return {ini, fi};
}

bool tKDSeleccioImport::ComprovaCapcalera(int parFila)
{
    const tKDFilaImport& f = fFiles.at(parFila);
    if (Seleccionada(parFila) || fP.TipusFinestra != tfi_InsertaDocuments)
        return true;
    const QString canal = f[iiCanal];
    auto pregunta = [&] { return !OnPregunta || OnPregunta(fCap.Buit ? 40283 : 40282); };
    const bool pressupostSensePart = canal == u"C0" && fCap.Part == 0;
    if ((Mon(f[iiDtoGen]) != fCap.DtoGen || Mon(f[iiDtoPP]) != fCap.DtoPP) && !pressupostSensePart && !pregunta())
        return false;
    if (f[iiForPago] != fCap.ForPago && canal != u"C@" && !pressupostSensePart && !pregunta())
        return false;
    const bool ambBanc = canal == u"C1" || canal == u"C2" || canal == u"P0" || canal == u"P1" || canal == u"P2";
    if (ambBanc && fCap.MultiMagatzemSenseColumna && Enter64(f[iiMagatzem]) != fCap.Magatzem && !pregunta())
        return false;
    if (ambBanc && Enter64(f[iiBanc]) != fCap.Banc && !pregunta())
        return false;
    if ((canal == u"C1" || canal == u"C2") && Enter64(f[iiVenedor]) != fCap.Venedor && !pregunta())
        return false;
    return true;
}

bool tKDSeleccioImport::ComprovaBandesIva(int parFila)
{
    tKDFilaImport& f = fFiles[parFila];
    if (!TeCodi(f) && Mon(f[iiQuantitat]) == Money())
        return true;
    const QString marca = f[iiMarca];
    f[iiMarca] = L("*");
    std::array<bool, 5> us = fCap.IvasEnUs;
    for (const tKDFilaImport& r : fFiles)
        if (r[iiMarca] == u"*" && TeCodi(r))
            us[size_t(NormalitzaTipusIva(int(Enter64(r[iiTipusIva]))))] = true;
    f[iiMarca] = marca;
    if (std::count(us.begin(), us.end(), true) > 3) {
        DarrerMissatge = 40280;
        return false;
    }
    return true;
}

bool tKDSeleccioImport::PotSeleccionar(int parFila)
{
    DarrerMissatge = 0;
    return parFila >= 0 && parFila < fFiles.size() && ComprovaCapcalera(parFila) && ComprovaBandesIva(parFila);
}

bool tKDSeleccioImport::CanviaSeleccio(int parFila, bool parDocumentSencer)
{
    DarrerMissatge = 0;
    if (parFila < 0 || parFila >= fFiles.size())
        return false;
    const auto [ini, fi] = Grup(parFila, parDocumentSencer);
    if (!Seleccionada(ini) && (!ComprovaCapcalera(ini) || !ComprovaBandesIva(ini)))
        return false;
    for (int i = ini; i < fi; ++i) {
        tKDFilaImport& f = fFiles[i];
        const bool ara = f[iiMarca] != u"*";
        f[iiMarca] = ara ? L("*") : QString();
        // Goods received above the order go back to the pending quantity when unselected.
        if (!ara && fP.Tipus == eAlbara && f[iiCanal] == u"P1" && Mon(f[iiQuantitat]) > Mon(f[iiPendent]))
            f[iiQuantitat] = f[iiPendent];
    }
    return true;
}

bool tKDSeleccioImport::ValidaQuantitat(int parFila, const QString& parText)
{
    DarrerMissatge = 0;
    tKDFilaImport& f = fFiles[parFila];
    const Money t = Mon(parText);
    const Money q = Mon(f[iiQuantitat]);
    if (t == Money())
        return false;
    if (t > q) {
        if (fP.Tipus == eAlbara && f[iiCanal] == u"P1") {
            f[iiQuantitat] = Txt(t);
            if (!Seleccionada(parFila))
                CanviaSeleccio(parFila, false);
            return true;
        }
        DarrerMissatge = 40276;
        return false;
    }
    if (t == q)
        return true;
    // Lowered: the group splits into an imported part (selected) and a remaining part.
    const int fi = Grup(parFila, false).second;
    const int dec = fP.DecimalsQuantitat;
    int on = fi;
    for (int i = parFila; i < fi; ++i) {
        tKDFilaImport copia = fFiles.at(i);
        tKDFilaImport& src = fFiles[i];
        src[iiMarca] = L("*");
        copia[iiMarca].clear();
        if (TeCodi(src)) {
            const Money qi = Mon(src[iiQuantitat]);
            const Money nova = i == parFila ? t : ArrodoneixMoneda(dec, DivideixMoneda(MultiplicaMoneda(t, qi), q));
            src[iiQuantitat] = Txt(nova);
            copia[iiQuantitat] = Txt(qi - nova);
            if (fP.Caixes && i == parFila) {
                const Money c = TextAMonedaAmbPunt(src[iiAdic1].trimmed());
                const Money ci = ArrodoneixMoneda(dec, DivideixMoneda(MultiplicaMoneda(t, c), q));
                src[iiAdic1] = MonedaATextAmbPunt(ci);
                copia[iiAdic1] = MonedaATextAmbPunt(c - ci);
            }
        }
        if (q != Money())
            for (int id : {int(iiComissio), int(iiBenefici)}) {
                const Money v = Mon(src[size_t(id)]);
                const Money part = ArrodoneixMoneda(2, DivideixMoneda(MultiplicaMoneda(t, v), q));
                src[size_t(id)] = Txt(part);
                copia[size_t(id)] = Txt(v - part);
            }
        src[iiPendent] = src[iiQuantitat];
        copia[iiPendent] = copia[iiQuantitat];
        fFiles.insert(on++, copia);
    }
    return true;
}

namespace {
bool DeQualsevolPart(const tKDFilaImport& f, const tKDCapcaleraImport& c) { return f[iiCanal] != u"C0" || c.Part != 0; }
bool AmbBanc(const QString& c) { return c == u"C1" || c == u"C2" || c == u"P0" || c == u"P1" || c == u"P2"; }
bool AmbVenedor(const QString& c) { return c == u"C1" || c == u"C2"; }
}  // namespace

bool AdoptaCapcaleraDeLinia(const tKDFilaImport& parFila, tKDCapcaleraImport& parCap, const tKDParametresImport& parP)
{
    if (parP.TipusFinestra != tfi_InsertaDocuments)
        return false;
    const QString canal = parFila[iiCanal];
    const tKDCapcaleraImport abans = parCap;
    if (DeQualsevolPart(parFila, parCap) && (Mon(parFila[iiDtoGen]) != parCap.DtoGen || Mon(parFila[iiDtoPP]) != parCap.DtoPP)) {
        parCap.DtoGen = Mon(parFila[iiDtoGen]);
        parCap.DtoPP = Mon(parFila[iiDtoPP]);
    }
    if (DeQualsevolPart(parFila, parCap) && canal != u"C@" && parFila[iiForPago] != parCap.ForPago)
        parCap.ForPago = parFila[iiForPago];
    if (AmbVenedor(canal))
        parCap.Venedor = int(Enter64(parFila[iiVenedor]));
    if (parCap.MultiMagatzemSenseColumna && AmbBanc(canal))
        parCap.Magatzem = int(Enter64(parFila[iiMagatzem]));
    if (AmbBanc(canal))
        parCap.Banc = int(Enter64(parFila[iiBanc]));
    return parCap.DtoGen != abans.DtoGen || parCap.DtoPP != abans.DtoPP || parCap.ForPago != abans.ForPago ||
           parCap.Venedor != abans.Venedor || parCap.Magatzem != abans.Magatzem || parCap.Banc != abans.Banc;
}

int AplicaCapcaleraALinia(tKDFilaImport& parFila, const tKDCapcaleraImport& parCap, const tKDParametresImport& parP,
                          const QString& parData)
{
    const QString canal = parFila[iiCanal];
    int nivell = 0;
    if (DeQualsevolPart(parFila, parCap) && (Mon(parFila[iiDtoGen]) != parCap.DtoGen || Mon(parFila[iiDtoPP]) != parCap.DtoPP)) {
        parFila[iiDtoGen] = Txt(parCap.DtoGen);
        parFila[iiDtoPP] = Txt(parCap.DtoPP);
        nivell = 2;
    }
    if (parP.TipusFinestra == tfi_InsertaDocuments && DeQualsevolPart(parFila, parCap) && parFila[iiForPago] != parCap.ForPago) {
        parFila[iiForPago] = parCap.ForPago;
        nivell = std::max(nivell, 1);
    }
    if (AmbVenedor(canal) && Enter64(parFila[iiVenedor]) != parCap.Venedor) {
        parFila[iiVenedor] = QString::number(parCap.Venedor);
        nivell = 2;
    }
    if (parCap.MultiMagatzemSenseColumna && (canal == u"C1" || canal == u"C2" || canal == u"P2") &&
        Enter64(parFila[iiMagatzem]) != parCap.Magatzem) {
        parFila[iiMagatzem] = QString::number(parCap.Magatzem);
        if (nivell == 2)
            nivell = 3;
    }
    if (AmbBanc(canal) && Enter64(parFila[iiBanc]) != parCap.Banc) {
        parFila[iiBanc] = QString::number(parCap.Banc);
        nivell = std::max(nivell, 1);
    }
    if (!parData.isEmpty() && canal != u"C2" && canal != u"P2")
        parFila[iiData] = parData;
    return nivell;
}

// --- The company table of imported lines --------------------------------------------------------

tKDTaulaImportades::tKDTaulaImportades(tZ72DadesDeThread& parContext, QString parUsuari, QString parFinestra)
    : fContext(parContext), fUsuari(std::move(parUsuari)), fFinestra(std::move(parFinestra))
{
}

QString tKDTaulaImportades::NouIdFinestra()
{
    static QAtomicInt comptador;
    return QSysInfo::machineHostName().left(30) + u':' + QString::number(QCoreApplication::applicationPid()) + u':' +
           QString::number(comptador.fetchAndAddRelaxed(1) + 1);
}

QStringList tKDTaulaImportades::AsseguraTaula(tZ72DadesDeThread& parContext)
{
    dal::Connection& c = parContext.ConnexioEmpresa();
    bool existeix = false;
    {
        tKDOperacioBD op(&c);
        const QString sql = op.Motor() == dal::Engine::MySQL
                                ? L("SELECT COUNT(*) FROM information_schema.TABLES WHERE (TABLE_SCHEMA=DATABASE()) AND "
                                    "(TABLE_NAME=:t)")
                                : L("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:t");
        existeix = op.PrimeraFila(sql, {{L("t"), kNomTaula}}).value(0).toInt() > 0;
    }
    if (existeix)
        return AsseguraCampsUsuari(parContext);
    tZ72DefTaula d;
    d.Nom = kNomTaula;
    d.TipusBaseDades = tZ72BD_Empresa;
    d.DefCamps.Add(L("IM_USUARIO"), tCaracter, tcNormal, 40, 0, d_No);
    d.DefCamps.Add(L("IM_FINESTRA"), tCaracter, tcNormal, 60, 0, d_No);
    d.DefCamps.Add(L("IM_BORRADO"), tCaracter, tcNormal, 1, 0, d_No);
    for (const tZ72DefinicioCamp* camp : CampsKDLIN(parContext)) {
        tZ72DefinicioCamp* n = d.DefCamps.Add(camp->NomCamp, camp->Tipus, tcAdmetNull, camp->Longitud, camp->Decimals, d_No,
                                              VariantNull());
        Q_UNUSED(n);
    }
    if (!parContext.CreaTaula(c, d, te_edEstructura))
        throw Exception(L("No se ha podido crear la tabla de líneas importadas"));
    if (c.InTransaction())
        c.Commit();
    return AsseguraCampsUsuari(parContext);
}

QStringList tKDTaulaImportades::AsseguraCampsUsuari(tZ72DadesDeThread& parContext)
{
    QStringList fallits;
    dal::Connection& c = parContext.ConnexioEmpresa();
    // A change of a table would end (MySQL) or mix with (Firebird) an open transaction.
    if (!c.Connected() || c.InTransaction())
        return fallits;
    QHash<QString, QString> tipus;
    for (const dal::FieldInfo& f : ColumnesServidor(c, kNomTaula, nullptr))
        tipus.insert(f.name, f.sqlType);
    if (tipus.isEmpty())
        return fallits;
    QList<dal::FieldInfo> canvis;
    for (const dal::FieldInfo& f : CampsUsuariKDLIN(parContext, nullptr))
        if (!tipus.contains(f.name) || tipus.value(f.name) != f.sqlType)
            canvis.append(f);
    if (canvis.isEmpty())
        return fallits;
    EsperaMetadadesLimitada espera(c);
    const QString alter = L("ALTER TABLE ") + kNomTaula + u' ';
    for (const dal::FieldInfo& f : canvis) {
        const QString nom = CitaIdentificador(MotorDe(c), f.name);
        // Values of lines not saved yet are never dropped with their column (the field's change
        // is refused while they are there; a column changed before that waits for them).
        if (tipus.contains(f.name) && FilesAmbValorImportades(c, L("KDLIN"), f.name) != 0) {
            fallits << f.name + L(": ") + QStringLiteral("tiene valores en líneas importadas sin guardar");
            continue;
        }
        // Nullable and without a default: a line recorded before the column came has no value
        // in it, and its give-back leaves the line's own default.
        bool ok = !tipus.contains(f.name) || c.ExecSQL(alter + L("DROP ") + nom);
        ok = ok && c.ExecSQL(alter + L("ADD ") + nom + u' ' + f.sqlType);
        if (!ok)
            fallits << f.name + L(": ") + c.LastError().message;
    }
    if (c.InTransaction())
        c.Commit();
    return fallits;
}

void tKDTaulaImportades::Registra(dal::Transaction& parT, const QList<LiniaOrigen>& parLinies)
{
    if (parLinies.isEmpty())
        return;
    using Clau = std::tuple<QString, QString, qint64, qint64>;
    auto clau = [](const LiniaOrigen& l) { return Clau(l.Canal, l.Serie, l.NumDoc, l.Linia); };
    // What this window recorded before, read once instead of looked for line by line.
    std::map<Clau, bool> fetes;
    {
        tKDOperacioBD op(nullptr, &parT);
        for (const QVariantMap& f :
             op.Files(L("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, IM_BORRADO FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND "
                        "(IM_FINESTRA=:pFin)"),
                      {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}}))
            fetes[Clau(f.value(L("L_CANAL")).toString().trimmed(), f.value(L("L_SERIE")).toString().trimmed(),
                       f.value(L("L_NUM_DOC")).toLongLong(), f.value(L("L_LINEA")).toLongLong())] =
                f.value(L("IM_BORRADO")).toString().trimmed() == u"S";
    }
    // The standard fields, and the user fields the table has a column for.
    const QStringList camps = NomsCampsKDLIN(fContext) + CampsUsuariGuardats(fContext, &parT);
    QStringList origen;
    for (const QString& c : camps)
        origen << L("KDLIN.") + c;
    const QString clauKDLIN = L("(L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND (L_NUM_DOC=:pL_NUM_DOC) AND (L_LINEA=:pL_LINEA)");
    dal::Connection& c = fContext.ConnexioEmpresa();
    std::optional<dal::Query> insereix, marca;
    auto posaClau = [](dal::Query& q, const LiniaOrigen& l) {
        q.SetParam(L("pL_CANAL"), l.Canal);
        q.SetParam(L("pL_SERIE"), l.Serie);
        q.SetParam(L("pL_NUM_DOC"), l.NumDoc);
        q.SetParam(L("pL_LINEA"), l.Linia);
    };
    auto executa = [](dal::Query& q) {
        if (!q.Exec())
            throw dal::DbError(q.LastError());
    };
    for (const LiniaOrigen& l : parLinies) {
        auto it = fetes.find(clau(l));
        if (it == fetes.end()) {
            if (!insereix) {
                insereix.emplace(c,
                                 L("INSERT INTO KDLIM (IM_USUARIO,IM_FINESTRA,IM_BORRADO,") + camps.join(u',') +
                                     L(") SELECT CAST(:pUsu AS VARCHAR(40)),CAST(:pFin AS VARCHAR(60)),CAST(:pBorrado AS "
                                       "CHAR(1)),") +
                                     origen.join(u',') + L(" FROM KDLIN WHERE ") + clauKDLIN,
                                 &parT);
                insereix->SetParam(L("pUsu"), fUsuari);
                insereix->SetParam(L("pFin"), fFinestra);
            }
            insereix->SetParam(L("pBorrado"), l.Esborrada ? L("S") : L("N"));
            posaClau(*insereix, l);
            executa(*insereix);
            fetes[clau(l)] = l.Esborrada;
        } else if (l.Esborrada && !it->second) {
            if (!marca) {
                marca.emplace(c,
                              L("UPDATE KDLIM SET IM_BORRADO='S' WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin) AND ") +
                                  clauKDLIN,
                              &parT);
                marca->SetParam(L("pUsu"), fUsuari);
                marca->SetParam(L("pFin"), fFinestra);
            }
            posaClau(*marca, l);
            executa(*marca);
            it->second = true;
        }
    }
}

void tKDTaulaImportades::Buida(dal::Transaction& parT)
{
    tKDOperacioBD op(nullptr, &parT);
    op.Executa(L("DELETE FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin)"),
               {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}});
}

int tKDTaulaImportades::Nombre()
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    return op.PrimeraFila(L("SELECT COUNT(*) FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin)"),
                          {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}})
        .value(0)
        .toInt();
}

QList<tKDTaulaImportades::Document> tKDTaulaImportades::Documents()
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    QList<Document> r;
    for (const QVariantMap& f :
         op.Files(L("SELECT DISTINCT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin) "
                    "ORDER BY L_CANAL, L_SERIE, L_NUM_DOC"),
                  {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}}))
        r.append({f.value(L("L_CANAL")).toString().trimmed(), f.value(L("L_SERIE")).toString().trimmed(),
                  f.value(L("L_NUM_DOC")).toLongLong()});
    return r;
}

bool tKDTaulaImportades::Retorna(bool parRegeneraTaxes, bool parPagaImpost, QString& parError)
{
    parError.clear();
    const QStringList camps = NomsCampsKDLIN(fContext);
    QList<Document> docs;
    try {
        docs = Documents();
    } catch (const Exception& e) {
        parError = e.message();
        return false;
    }
    if (docs.isEmpty())
        return true;
    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = 10;
    dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
    const QVariantMap p{{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}};
    try {
        if (!t.Start())
            throw Exception(t.LastError().message);
        tKDOperacioBD op(nullptr, &t);
        if (OnPas)
            OnPas(L("INSERT"));
        op.Executa(L("INSERT INTO KDLIN (") + camps.join(u',') + L(") SELECT ") + camps.join(u',') +
                       L(" FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin) AND (IM_BORRADO='S')"),
                   p);
        // Their user-field values, document by document; a field recorded without a value (its
        // column came later) keeps the default the line just took.
        const QStringList usuari = CampsUsuariGuardats(fContext, &t);
        if (!usuari.isEmpty()) {
            const QString m = L("FROM KDLIM M WHERE (M.IM_USUARIO=:pUsu) AND (M.IM_FINESTRA=:pFin) AND (M.IM_BORRADO='S') AND "
                                "(M.L_CANAL=KDLIN.L_CANAL) AND (M.L_SERIE=KDLIN.L_SERIE) AND "
                                "(M.L_NUM_DOC=KDLIN.L_NUM_DOC) AND (M.L_LINEA=KDLIN.L_LINEA)");
            QStringList sets;
            for (const QString& c : usuari)
                sets << c + L("=COALESCE((SELECT M.") + c + u' ' + m + L("),KDLIN.") + c + u')';
            const QString sql = L("UPDATE KDLIN SET ") + sets.join(u',') +
                                L(" WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNum) AND "
                                  "EXISTS (SELECT M.IM_USUARIO ") + m + u')';
            for (const Document& d : docs) {
                if (OnPas)
                    OnPas(L("EXTRAS"));
                QVariantMap pd = p;
                pd.insert(L("pCanal"), d.Canal);
                pd.insert(L("pSerie"), d.Serie);
                pd.insert(L("pNum"), d.Numero);
                op.Executa(sql, pd);
            }
        }
        if (OnPas)
            OnPas(L("UPDATE"));
        // The lowered lines get back what they had before the import.
        const QString m = L("FROM KDLIM M WHERE (M.IM_USUARIO=:%1) AND (M.IM_FINESTRA=:%2) AND (M.IM_BORRADO='N') AND "
                            "(M.L_CANAL=KDLIN.L_CANAL) AND (M.L_SERIE=KDLIN.L_SERIE) AND (M.L_NUM_DOC=KDLIN.L_NUM_DOC) AND "
                            "(M.L_LINEA=KDLIN.L_LINEA)");
        QVariantMap pu;
        QStringList sets;
        int k = 0;
        for (const char* c : {"L_CANTIDAD", "L_IMP_COM", "L_IMP_BEN", "L_ADIC1"}) {
            const QString a = L("u") + QString::number(k), b = L("f") + QString::number(k);
            ++k;
            sets << L(c) + L("=(SELECT M.") + L(c) + u' ' + m.arg(a, b) + u')';
            pu.insert(a, fUsuari);
            pu.insert(b, fFinestra);
        }
        pu.insert(L("uw"), fUsuari);
        pu.insert(L("fw"), fFinestra);
        op.Executa(L("UPDATE KDLIN SET ") + sets.join(u',') + L(" WHERE EXISTS (SELECT M.IM_USUARIO ") + m.arg(L("uw"), L("fw")) +
                       u')',
                   pu);
        if (parRegeneraTaxes)
            for (const Document& d : docs) {
                if (OnPas)
                    OnPas(L("TAXES"));
                tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(fContext, d.Canal, d.Serie, int(d.Numero),
                                                                    parPagaImpost, &t);
            }
        op.Executa(L("DELETE FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin)"), p);
        if (!t.Commit())
            throw Exception(t.LastError().message);
    } catch (const std::exception& e) {
        if (t.Active())
            t.Rollback();
        const auto* ex = dynamic_cast<const Exception*>(&e);
        parError = ex ? ex->message() : QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

QList<tKDTaulaImportades::Document> tKDTaulaImportades::RetornaOrfes(tZ72DadesDeThread& parContext,
                                                                     const QString& parUsuari, QString& parError)
{
    parError.clear();
    QList<Document> r;
    const QString host = QSysInfo::machineHostName().left(30) + u':';
    QStringList finestres;
    {
        tKDOperacioBD op(&parContext.ConnexioEmpresa());
        for (const QVariantMap& f : op.Files(L("SELECT DISTINCT IM_FINESTRA FROM KDLIM WHERE (IM_USUARIO=:pUsu)"),
                                             {{L("pUsu"), parUsuari}}))
            finestres << f.value(L("IM_FINESTRA")).toString().trimmed();
    }
    for (const QString& fin : finestres) {
        if (!fin.startsWith(host))
            continue;
        const qint64 pid = fin.mid(host.size()).section(u':', 0, 0).toLongLong();
        // A window of a process still running on this workstation keeps its lines.
        if (pid <= 0 || pid == QCoreApplication::applicationPid() || ::kill(pid_t(pid), 0) == 0)
            continue;
        tKDTaulaImportades t(parContext, parUsuari, fin);
        const QList<Document> docs = t.Documents();
        QString error;
        if (!t.Retorna(true, false, error)) {
            parError = error;
            continue;
        }
        for (const Document& d : docs)
            if (!r.contains(d))
                r.append(d);
    }
    return r;
}

// --- Import of document lines -------------------------------------------------------------------

bool tKDImportaLinies::ConservaLiniaOrigen(const QList<tKDFilaImport>& parFiles, int parFila) const
{
    const tKDFilaImport& f = parFiles.at(parFila);
    const QString canal = f[iiCanal];
    if (canal == u"C@" || (canal == u"C0" && Enter64(f[iiPart]) == 0))
        return true;
    if ((fP.Costat == eCompra && fP.Tipus == ePressupost) || fP.Part == 0)
        return true;
    if (canal == u"C0" && fP.Tipus == ePressupost)
        return true;
    if (fP.Tipus == eAlbara && !TeCodi(f)) {
        // The heading comments of a partly imported delivery note stay in it.
        bool capcalera = true, algunaNoSeleccionada = false;
        for (int i = 0; i < parFiles.size(); ++i) {
            const tKDFilaImport& g = parFiles.at(i);
            if (g[iiCanal] != canal || g[iiSerie] != f[iiSerie] || g[iiNumDoc] != f[iiNumDoc])
                continue;
            if (i < parFila && TeCodi(g))
                capcalera = false;
            if (g[iiMarca] != u"*")
                algunaNoSeleccionada = true;
        }
        if (capcalera && algunaNoSeleccionada)
            return true;
    }
    return false;
}

void tKDImportaLinies::FusionaPartsNoSeleccionades(QList<tKDFilaImport>& parFiles)
{
    for (int i = 0; i < parFiles.size(); ++i) {
        tKDFilaImport& f = parFiles[i];
        if (f[iiMarca] == u"*")
            continue;
        for (int j = i + 1; j < parFiles.size();) {
            const tKDFilaImport& g = parFiles.at(j);
            if (g[iiCanal] == f[iiCanal] && g[iiSerie] == f[iiSerie] && g[iiNumDoc] == f[iiNumDoc] &&
                g[iiLinia] == f[iiLinia] && g[iiMarca] != u"*") {
                if (TeCodi(f))
                    for (int id : {int(iiQuantitat), int(iiComissio), int(iiBenefici)})
                        f[size_t(id)] = Txt(Mon(f[size_t(id)]) + Mon(g[size_t(id)]));
                parFiles.removeAt(j);
                continue;
            }
            ++j;
        }
    }
}

void tKDImportaLinies::CopiaFila(const tKDFilaImport& r, tKDLinies& d, int f) const
{
    d.PosaCella(kdcCodi, f, r[iiCodi]);
    d.PosaCella(kdcDescripcio, f, r[iiDescripcio]);
    d.PosaCella(kdcAtributs, f, r[iiAtributs]);
    d.PosaCella(kdcRefProveidor, f, TeCodi(r) && r[iiCodi].trimmed() != u"0" ? r[iiRefProveidor] : QString());
    d.PosaCella(kdcTipusIva, f, r[iiTipusIva]);
    d.PosaCella(kdcCaixes, f, r[iiAdic1].trimmed());
    d.PosaCella(kdcQuantitat, f, r[iiQuantitat]);
    d.PosaCella(kdcDto, f, r[iiDto]);
    d.PosaCella(kdcPreu, f, r[iiPreu]);
    d.PosaCella(kdcSeccio, f, r[iiSeccio]);
    d.PosaCella(kdcDataLinia, f, r[iiData]);
    d.PosaCella(kdcComissio, f, r[iiComissio]);
    d.PosaCella(kdcBenefici, f, r[iiBenefici]);
    d.PosaCella(kdcMagatzem, f, r[iiMagatzem]);
    d.PosaCella(kdcNumFabricacio, f, r[iiNumFabricacio]);
    d.PosaCella(kdcImpostEspecial, f, r[iiImpostEspecial]);
    d.PosaCella(kdcLot, f, r[iiPartida]);
    // The batch's date, as the batch file keeps it.
    QString dataLot;
    if (!r[iiPartida].trimmed().isEmpty() && TeCodi(r)) {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        dataLot = TextValor(op.PrimeraFila(L("SELECT Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"),
                                           {{L("codigo"), r[iiCodi].trimmed()}, {L("partida"), r[iiPartida].trimmed()}})
                                .value(0));
    }
    d.PosaCella(kdcDataLot, f, dataLot);
    if (fP.Opcions1 == topc1_Configurable)
        d.PosaCella(kdcVariable1, f, r[iiConfig1]);
    if (fP.Opcions2 == topc2_Configurable)
        d.PosaCella(kdcVariable2, f, r[iiConfig2]);
    d.PosaCella(kdcImportVariable1, f, r[iiImportDivisa]);
    d.PosaCella(kdcValorVariable2, f, r[iiCanviDivisa]);
    d.PosaCella(kdcImportVariable2, f, r[iiPuntVerd]);
    QString num;
    switch (fP.Tipus) {
    case ePressupost:
    case eAlbara: num = fP.NumeroDesti; break;
    case eComanda: num = L("0"); break;
    case eFactura:
        // An invoice made of delivery notes keeps each line's delivery-note number (the
        // supplier's own number on purchases).
        if (r[iiCanal] == u"C2" || r[iiCanal] == u"P2")
            num = r[iiCanal] == u"P2" ? r[iiNumAlb] : r[iiNumDoc];
        break;
    default: break;
    }
    d.PosaCella(kdcNumAlbara, f, num);
    if (TeCodi(r)) {
        const Money imp = CalculaImportLinia(fP.Tarifa, Mon(r[iiQuantitat]), Mon(r[iiPreu]), Mon(r[iiDto]), fP.DtoGenDesti);
        d.PosaCella(kdcImport, f, Txt(imp));
    }
    d.PosaCella(kdcPreuGuardat, f, r[iiPreu]);
}

tKDResultatImport tKDImportaLinies::Importa(QList<tKDFilaImport>& parFiles, tKDLinies& parDesti)
{
    return Importa(parFiles, parDesti, nullptr);
}

tKDResultatImport tKDImportaLinies::Importa(QList<tKDFilaImport>& parFiles, tKDLinies& parDesti, tKDCapcaleraImport* parCap)
{
    tKDResultatImport res;
    FusionaPartsNoSeleccionades(parFiles);
    // The outstanding amount of the origin documents before and after (what stays in them).
    Money riscInicial, riscFinal;
    for (const Money& m : TotalsDocumentsImport(fContext, fP, parFiles, false))
        riscInicial += m;
    for (const Money& m : TotalsDocumentsImport(fContext, fP, parFiles, true))
        riscFinal += m;

    // What each origin line gives and keeps, in grid order.
    struct Origen {
        QString Canal, Serie;
        qint64 Num = 0, Linia = 0;
        Money Importat, Resta, RestaCom, RestaBen, RestaCaixes;
        bool AlgunSeleccionat = false;
        bool TeCodi = false;
        Money Original;
    };
    std::vector<Origen> origens;
    std::map<std::tuple<QString, QString, qint64, qint64>, size_t> index;
    for (int i = 0; i < parFiles.size(); ++i) {
        const tKDFilaImport& f = parFiles.at(i);
        if (ConservaLiniaOrigen(parFiles, i) || f[iiLinia].isEmpty())
            continue;
        const auto clau = std::make_tuple(f[iiCanal], f[iiSerie], Enter64(f[iiNumDoc]), Enter64(f[iiLinia]));
        auto it = index.find(clau);
        if (it == index.end()) {
            Origen o;
            o.Canal = f[iiCanal];
            o.Serie = f[iiSerie];
            o.Num = Enter64(f[iiNumDoc]);
            o.Linia = Enter64(f[iiLinia]);
            o.TeCodi = TeCodi(f);
            o.Original = Mon(f[iiQuantOrigen]);
            it = index.emplace(clau, origens.size()).first;
            origens.push_back(o);
        }
        Origen& o = origens[it->second];
        if (f[iiMarca] == u"*") {
            o.Importat += Mon(f[iiQuantitat]);
            o.AlgunSeleccionat = true;
        } else {
            o.Resta += Mon(f[iiQuantitat]);
            o.RestaCom += Mon(f[iiComissio]);
            o.RestaBen += Mon(f[iiBenefici]);
            o.RestaCaixes += TextAMonedaAmbPunt(f[iiAdic1].trimmed());
        }
    }
    // A document that keeps nothing loses its heading comment too; one that keeps lines keeps it.
    std::map<std::tuple<QString, QString, qint64>, bool> quedaAlgo;
    for (const Origen& o : origens)
        if (!o.AlgunSeleccionat || o.Resta != Money())
            quedaAlgo[{o.Canal, o.Serie, o.Num}] = true;
    for (int i = 0; i < parFiles.size(); ++i) {
        const tKDFilaImport& f = parFiles.at(i);
        if (f[iiMarca] != u"*")
            quedaAlgo[{f[iiCanal], f[iiSerie], Enter64(f[iiNumDoc])}] = true;
    }
    std::vector<const Origen*> esborra, redueix;
    for (const Origen& o : origens) {
        if (!o.AlgunSeleccionat)
            continue;
        if (o.Resta == Money() && (o.TeCodi || !quedaAlgo[{o.Canal, o.Serie, o.Num}]))
            esborra.push_back(&o);
        else if (o.Resta == Money() && !o.TeCodi)
            continue;  // a comment of a document that keeps lines stays
        else if (o.Importat != Money() || o.TeCodi)
            redueix.push_back(&o);
    }

    const bool caixes = fP.Caixes;
    for (int intent = 0;; ++intent) {
        dal::TransactionOptions opcions;
        opcions.wait = true;
        opcions.lockTimeout = std::max(1, SegonsEsperaBloqueig);
        dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
        res.Lots = 0;
        try {
            if (!t.Start())
                throw dal::DbError(t.LastError());
            tKDOperacioBD op(nullptr, &t);
            // The consumed lines as they stand, recorded before they change.
            QList<tKDTaulaImportades::LiniaOrigen> registre;
            for (const Origen* o : esborra)
                registre.append({o->Canal, o->Serie, o->Num, o->Linia, true});
            for (const Origen* o : redueix)
                registre.append({o->Canal, o->Serie, o->Num, o->Linia, false});
            fTaula.Registra(t, registre);
            auto comprova = [&](qint64 esperades, qint64 fetes) {
                if (fetes != esperades)
                    throw Exception(L("Otro puesto ha cambiado o borrado una línea de origen; vuelva a listar los documentos."));
            };
            // Deleted lines, up to 100 per statement; each still as it was listed.
            for (size_t i = 0, lot = 1; i < esborra.size(); i += MidaLot, ++lot) {
                if (OnLot)
                    OnLot(L("DELETE"), int(lot));
                QStringList cond;
                QVariantMap p;
                const size_t fi = std::min(esborra.size(), i + MidaLot);
                for (size_t k = i; k < fi; ++k) {
                    const QString n = QString::number(k - i);
                    cond << L("((L_CANAL=:c%1) AND (L_SERIE=:s%1) AND (L_NUM_DOC=:n%1) AND (L_LINEA=:l%1) AND (L_CANTIDAD=:q%1))").arg(n);
                    p.insert(L("c") + n, esborra[k]->Canal);
                    p.insert(L("s") + n, esborra[k]->Serie);
                    p.insert(L("n") + n, esborra[k]->Num);
                    p.insert(L("l") + n, esborra[k]->Linia);
                    p.insert(L("q") + n, QVariant::fromValue(esborra[k]->Original));
                }
                dal::DbError e;
                if (!op.Intenta(L("DELETE FROM KDLIN WHERE ") + cond.join(L(" OR ")), p, e))
                    throw e;
                comprova(qint64(fi - i), op.FilesAfectades());
                ++res.Lots;
            }
            // Lowered lines, up to 100 per batch, on one prepared statement.
            const QString sqlUpdate = L("UPDATE KDLIN SET ") + (caixes ? L("L_ADIC1=:pL_ADIC1, ") : QString()) +
                                      L("L_CANTIDAD=:pL_CANTIDAD, L_IMP_COM=:pL_IMP_COM, L_IMP_BEN=:pL_IMP_BEN WHERE "
                                        "(L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND (L_NUM_DOC=:pL_NUM_DOC) AND "
                                        "(L_LINEA=:pL_LINEA) AND (L_CANTIDAD=:pOriginal)");
            dal::Query upd(fContext.ConnexioEmpresa(), sqlUpdate, &t);
            for (size_t i = 0, lot = 1; i < redueix.size(); i += MidaLot, ++lot) {
                if (OnLot)
                    OnLot(L("UPDATE"), int(lot));
                const size_t fi = std::min(redueix.size(), i + MidaLot);
                for (size_t k = i; k < fi; ++k) {
                    const Origen& o = *redueix[k];
                    if (caixes)
                        upd.SetParam(L("pL_ADIC1"), MonedaATextAmbPunt(o.RestaCaixes));
                    upd.SetParam(L("pL_CANTIDAD"), QVariant::fromValue(o.Resta));
                    upd.SetParam(L("pL_IMP_COM"), QVariant::fromValue(o.RestaCom));
                    upd.SetParam(L("pL_IMP_BEN"), QVariant::fromValue(o.RestaBen));
                    upd.SetParam(L("pL_CANAL"), o.Canal);
                    upd.SetParam(L("pL_SERIE"), o.Serie);
                    upd.SetParam(L("pL_NUM_DOC"), o.Num);
                    upd.SetParam(L("pL_LINEA"), o.Linia);
                    upd.SetParam(L("pOriginal"), QVariant::fromValue(o.Original));
                    if (!upd.Exec())
                        throw dal::DbError(upd.LastError());
                    comprova(1, upd.RowsAffected());
                }
                ++res.Lots;
            }
            // The origin documents that lost lines get their levy lines again.
            if (RegeneraTaxes) {
                QList<std::tuple<QString, QString, qint64>> docs;
                for (const Origen& o : origens)
                    if (o.AlgunSeleccionat && !docs.contains(std::make_tuple(o.Canal, o.Serie, o.Num)))
                        docs.append(std::make_tuple(o.Canal, o.Serie, o.Num));
                for (const auto& [c, s, n] : docs)
                    tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(fContext, c, s, int(n), *RegeneraTaxes, &t);
            }
            if (!t.Commit())
                throw dal::DbError(t.LastError());
        } catch (const dal::DbError& e) {
            if (t.Active())
                t.Rollback();
            if (e.isLockConflict() && intent < Reintents) {
                QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10));
                continue;
            }
            res.Error = e.isLockConflict()
                            ? L("Otro puesto tiene bloqueada una línea de origen; no se ha importado nada. Inténtelo más tarde.")
                            : e.message;
            return res;
        } catch (const std::exception& e) {
            if (t.Active())
                t.Rollback();
            const auto* ex = dynamic_cast<const Exception*>(&e);
            res.Error = ex ? ex->message() : QString::fromUtf8(e.what());
            return res;
        }
        break;
    }
    res.Esborrades = int(esborra.size());
    res.Reduides = int(redueix.size());

    // Committed: the selected rows become lines of the target.
    if (parDesti.Files() == 0)
        parDesti.InsereixFila(0);
    int desti = parDesti.Files() - 1;
    const bool llarga = fP.Opcions12 == topc12_DescripcioLlarga;
    tKDParametresImport p = fP;
    // A sales quotation opened on a number keeps the profit and commission its lines bring.
    const bool recalculaBenCom = !(fP.Costat == eVenda && fP.Tipus == ePressupost && !fP.NumDoc.isEmpty());
    for (tKDFilaImport& f : parFiles) {
        if (f[iiMarca] != u"*")
            continue;
        int nivell = 0;
        if (parCap) {
            // An empty target takes the first origin's conditions; every row takes the target's.
            if (parCap->Buit) {
                res.CapcaleraCanviada = AdoptaCapcaleraDeLinia(f, *parCap, fP) || res.CapcaleraCanviada;
                parCap->Buit = false;
            }
            nivell = AplicaCapcaleraALinia(f, *parCap, fP);
            p.DtoGenDesti = parCap->DtoGen;
        }
        // A continuation under long descriptions lengthens the line above.
        if (llarga && f[iiUsuari] == u"~" && !res.LiniesDesti.isEmpty()) {
            const int anterior = res.LiniesDesti.last();
            parDesti.PosaCella(kdcDescripcio, anterior,
                               parDesti.Cella(kdcDescripcio, anterior).leftJustified(30, u' ', true) + f[iiDescripcio]);
            continue;
        }
        tKDImportaLinies(fContext, fTaula, p).CopiaFila(f, parDesti, desti);
        res.LiniesDesti << desti;
        // The row's discounts or salesman changed: its profit and commission no longer hold.
        if (nivell >= 2 && recalculaBenCom && TeCodi(f))
            res.RecalculaBeneficiComissio << desti;
        ++res.Copiades;
        parDesti.InsereixFila(++desti);
    }
    res.CanviRisc = riscFinal - riscInicial;
    res.Fet = true;
    return res;
}

}  // namespace kdvecl
