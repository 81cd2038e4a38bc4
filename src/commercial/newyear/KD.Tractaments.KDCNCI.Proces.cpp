#include "KD.Tractaments.KDCNCI.Proces.h"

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

namespace {

constexpr int kFilesLotPrimer = 200;
constexpr int kFilesLotSegon = 100;
constexpr qint64 kMidaMemoMaxima = 500000000;

const QStringList kTaulesOpcionals = {QStringLiteral("KDREG"), QStringLiteral("KDCAJ"), QStringLiteral("KDTPL"),
                                      QStringLiteral("KDTIK")};

QString T(const char* s) { return QString::fromLatin1(s); }

// A language text, or its default when the catalogue lacks it.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

QDate DataDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return {};
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date();
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate();
    return v.toDate();
}

int AnyDe(const QVariant& v)
{
    const QDate d = DataDe(v);
    return d.isValid() ? d.year() : 0;
}

// The date value 0 of the stored dates (30 December 1899) and the value 1.0 (the day after).
const QDate kData0(1899, 12, 30);
const QDate kData1(1899, 12, 31);

// A date that is set: not null and not the date value 0.
bool DataPosada(const QVariant& v)
{
    const QDate d = DataDe(v);
    return d.isValid() && d != kData0;
}

// The same value twelve months later, keeping its kind (date, or date and time).
QVariant DotzeMesosDespres(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date().addMonths(12), dt.time());
    }
    const QDate d = DataDe(v);
    return d.isValid() ? QVariant(d.addMonths(12)) : v;
}

Money M(const QVariant& v) { return VariantAMoneda(v); }

qint64 Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    return v.toLongLong();
}

// "0" of a field's numeric kind.
QVariant Zero(const tZ72DefinicioCamp& c)
{
    if (c.Tipus == tMoneda || c.Decimals > 0)
        return QVariant::fromValue(Money());
    return QVariant(0);
}

QString Key6(qint64 n) { return QString::number(n).rightJustified(6, u' '); }

bool EsBuit(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }

void Falla(const QString& parQue, const dal::DbError& parError)
{
    throw Exception(parQue + QStringLiteral(": ") + parError.message);
}

}  // namespace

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
            Falla(parSQL, Q->LastError());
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
            Falla(Q->SQL(), Q->LastError());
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
            Falla(parSQL, Q->LastError());
    }
    void Afegeix(QVariantList parFila, qint64 parMemo = 0)
    {
        Files << std::move(parFila);
        MidaMemo += parMemo;
        if (Files.size() >= Maxim || MidaMemo >= kMidaMemoMaxima)
            Executa();
    }
    void Executa()
    {
        if (Files.isEmpty())
            return;
        if (Confirma && !C.StartTransaction())
            Falla(Q->SQL(), C.LastError());
        for (const QVariantList& f : std::as_const(Files)) {
            for (int i = 0; i < Parametres; ++i)
                Q->SetParam(QStringLiteral("V") + QString::number(i), f.value(i));
            if (!Q->Exec()) {
                const dal::DbError e = Q->LastError();
                if (Confirma)
                    C.Rollback();
                Falla(Q->SQL(), e);
            }
        }
        if (Confirma && !C.Commit())
            Falla(Q->SQL(), C.LastError());
        Files.clear();
        MidaMemo = 0;
    }
};

tKDCNCIRespostes tKDCNCIRespostes::DeOpcions(const tZ72Opcions& parOpcions)
{
    tKDCNCIRespostes r;
    const auto si = [&](const char* nom) {
        return parOpcions.fBuscaValorOpcio(QLatin1String(nom)).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    r.Mode = parOpcions.fBuscaValorOpcio(QStringLiteral("Modo_Traspaso")).toInt();
    r.TotsArticles = si("Traspasar_Articulos_Sin_Existencia");
    r.Existencies = si("Traspasar_Existencias_Almacen");
    r.Rebuts = si("Traspasar_Recibos_Pendientes");
    r.PressupostosDesDe = DataDe(parOpcions.fBuscaValorOpcio(QStringLiteral("Traspasar_Presupuestos_Desde_Fecha")));
    return r;
}

tKDCNCIProces::tKDCNCIProces(tZ72DadesDeThread& parContext, const tKDCNCIRespostes& parRespostes)
    : fContext(parContext), fRespostes(parRespostes)
{
    fExercici = fContext.Exercici().toInt();
    fNumEmpresa = fContext.NumEmpresa();
    fPrograma2 = fContext.Identitat().Programa2;
    if (!fRespostes.PressupostosDesDe.isValid())
        fRespostes.PressupostosDesDe = QDate(fExercici > 0 ? fExercici : QDate::currentDate().year(), 10, 1);
}

tKDCNCIProces::~tKDCNCIProces() = default;

tKDCNCIPendents tKDCNCIProces::ComprovaPendents(tZ72DadesDeThread& parContext)
{
    const auto compta = [&](const QString& sql) {
        dal::Query q(parContext.ConnexioEmpresa(), sql);
        if (!q.Open() || q.Eof())
            Falla(sql, q.LastError());
        const qint64 n = q.Value(0).toLongLong();
        q.Close();
        return n;
    };
    if (compta(QStringLiteral("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD<>'S'")) > 0)
        return tKDCNCIPendents::Tiquets;
    if (compta(QStringLiteral("SELECT COUNT(*) FROM KDCAJ WHERE (J_ACUMULAD<>'S') AND (J_TIPO_REG<>'S') AND "
                              "(J_TIPO_REG<>'M') AND (J_TIPO_REG<>'R')"))
        > 0)
        return tKDCNCIPendents::Caixa;
    return tKDCNCIPendents::Cap;
}

bool tKDCNCIProces::ExisteixExerciciSeguent(tZ72DadesDeThread& parContext, bool* parVerDatOk)
{
    if (parVerDatOk)
        *parVerDatOk = parContext.ValorINI(QStringLiteral("I_VERDAT")).toString() == QLatin1String("16.A00I");
    dal::Connection c;
    const QString seguent = QString::number(parContext.Exercici().toInt() + 1);
    parContext.ObraBDEmpresaDeterminada(parContext.Identitat().Programa2, seguent, parContext.NumEmpresa(), c);
    return c.Connected();
}

void tKDCNCIProces::Pas(const QString& parPas)
{
    if (OnPas)
        OnPas(parPas);
}

void tKDCNCIProces::AvancaProgres()
{
    if (fContadorMax <= 0)
        return;
    ++fContador;
    const int ant = fPorcentatge;
    fPorcentatge = int(std::min<qint64>(100, fContador * 100 / fContadorMax));
    if (OnProgres && (fPorcentatge != ant || fContador % 100 == 0))
        OnProgres(fPorcentatge);
}

const tZ72DefTaula& tKDCNCIProces::Taula(const QString& parNom) const
{
    const int i = fContext.QuinaTaulaEs(parNom);
    if (i < 0)
        throw Exception(QStringLiteral("Tabla %1 no definida").arg(parNom));
    return fContext.Taules[size_t(i)];
}

bool tKDCNCIProces::EsTaulaTraspassable(const QString& parTaula)
{
    static const QStringList noCopiades = {QStringLiteral("KDBLQ"), QStringLiteral("KDFAC"), QStringLiteral("KDCRC"),
                                           QStringLiteral("KDMOV"), QStringLiteral("KDCLG"), QStringLiteral("KDTIK")};
    return !noCopiades.contains(parTaula.toUpper());
}

QString tKDCNCIProces::SubconsultaArticlesInactius() const
{
    const QString data = fContext.DonaValorConstantCamp(fRespostes.PressupostosDesDe);
    return QStringLiteral("SELECT A_CODIGO FROM KDART LEFT JOIN KDLIN ON (A_CODIGO=L_CODIGO) AND (((L_ST_STOCK>=1) AND "
                          "(L_ST_STOCK<=4)) OR (L_CANAL='P0') OR (L_CANAL='C@') OR (L_CANAL='C4') OR (L_CANAL='C5') \r\n"
                          "OR ((L_CANAL='C0') AND (L_FECH_DOC>=")
           + data
           + QStringLiteral("))) LEFT JOIN KDESC AS A ON (A.E_COD_COM=A_CODIGO) LEFT JOIN KDESC AS B ON "
                            "(B.E_COD_SIM=A_CODIGO) LEFT JOIN KDMEZ ON (M_CODIGO=A_CODIGO) LEFT JOIN KDOTR ON "
                            "(A_CODIGO=T_ART_COD) AND ((T_AF_NUM IS NULL) OR (T_AF_NUM=0)) LEFT JOIN KDTPL ON "
                            "(A_CODIGO=V_CODIGO) WHERE ((A_EXISTEN=0) OR (A_EXISTEN IS NULL)) AND (L_CODIGO IS NULL) "
                            "AND (A.E_COD_COM IS NULL) AND (B.E_COD_SIM IS NULL) AND (M_CODIGO IS NULL) AND "
                            "(T_ART_COD IS NULL) AND (V_CODIGO IS NULL) ");
}

QString tKDCNCIProces::DonaFiltreTaula(const QString& parTaula) const
{
    const QString t = parTaula.toUpper();
    const QString y1 = QString::number(fExercici + 1);
    if (!fRespostes.TotsArticles) {
        const QString i = SubconsultaArticlesInactius();
        if (t == T("KDAPE"))
            return QStringLiteral("((Q_CODIGO IS NULL) OR (Q_CODIGO NOT IN (") + i + QStringLiteral(")))");
        if (t == T("KDBAR"))
            return QStringLiteral("B_CODIGO NOT IN (") + i + u')';
        if (t == T("KDDMM"))
            return QStringLiteral("K_CODIGO NOT IN (") + i + u')';
        if (t == T("KDPAR"))
            return QStringLiteral("(Z_EXISTEN<>0) AND (Z_CODIGO NOT IN (") + i + QStringLiteral("))");
        if (t == T("KDSMA"))
            return QStringLiteral("Y_CODIGO NOT IN (") + i + u')';
        if (t == T("KDART"))
            return QStringLiteral("A_CODIGO NOT IN (") + i + u')';
        if (t == T("KDPRM"))
            return QStringLiteral("((O_COD_ART IS NULL) OR (O_COD_ART NOT IN (") + i + QStringLiteral(")))");
        if (t == T("KDARA") || t == T("KDNFA"))
            return QStringLiteral("D_CODIGO NOT IN (") + i + u')';
        if (t == T("KDANX"))
            return QStringLiteral("(X_TABLA<>'KDART') OR (X_CODIGO NOT IN (") + i + QStringLiteral("))");
    } else if (t == T("KDPAR")) {
        return QStringLiteral("Z_EXISTEN<>0");
    }
    if (t == T("KDLNV"))
        return QStringLiteral("{YEAR(E_FECHA)}>=") + y1;
    if (t == T("KDOTR"))
        return QStringLiteral("((T_AF_NUM IS NULL) OR (T_AF_NUM=0)) AND (T_ESTADO<>'R')");
    if (t == T("KDCRM"))
        return QStringLiteral("(NOT((X_STATUS='R') AND ({YEAR(X_FECHA_F)}<") + y1 + QStringLiteral(")))");
    if (t == T("KDRME"))
        return QStringLiteral("{YEAR(R_FECHA)}>=") + y1;
    if (t == T("KDCAJ"))
        return QStringLiteral("J_TIPO_REG='S' AND J_ACUMULAD<>'S'");
    return {};
}

bool tKDCNCIProces::FerProcesPrimerTancament()
{
    fError.clear();
    fModeSegon = false;
    try {
        PrimerTancament();
        return true;
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    return false;
}

void tKDCNCIProces::PrimerTancament()
{
    const QString y1 = QString::number(fExercici + 1);
    dal::Connection& origen = fContext.ConnexioEmpresa();
    if (!origen.Connected() || fExercici <= 0)
        throw Exception(QStringLiteral("No hay ninguna empresa abierta"));
    if (OnTexte)
        OnTexte(Texte(29010, "Preparando el ejercicio ") + y1);

    // Counting pass: the rows the copy will read.
    fContadorMax = 0;
    bool opcionalsAbsents = false;
    for (const tZ72DefTaula& taula : fContext.Taules) {
        if (taula.TipusBaseDades != tZ72BD_Empresa || !EsTaulaTraspassable(taula.Nom))
            continue;
        QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + taula.Nom;
        if (taula.Nom == T("KDSMA"))
            sql += QStringLiteral(" JOIN KDART ON (A_CODIGO=Y_CODIGO) AND (A_UBICACIO<>'00000') AND (A_UBICACIO<>'00 00')");
        const QString filtre = DonaFiltreTaula(taula.Nom);
        if (!filtre.isEmpty())
            sql += QStringLiteral(" WHERE ") + filtre;
        dal::Query q(origen, sql);
        if (!q.Open() || q.Eof()) {
            if (kTaulesOpcionals.contains(taula.Nom)) {
                opcionalsAbsents = true;
                continue;
            }
            Falla(sql, q.LastError());
        }
        fContadorMax += q.Value(0).toLongLong();
        q.Close();
    }
    bool pressupostos = false;
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE (L_CANAL='C0') AND (L_FECH_DOC>=")
                            + fContext.DonaValorConstantCamp(fRespostes.PressupostosDesDe) + u')';
        dal::Query q(origen, sql);
        if (!q.Open() || q.Eof())
            Falla(sql, q.LastError());
        pressupostos = q.Value(0).toLongLong() > 0;
        q.Close();
    }

    // The database of Y+1, made under a name that is not yet a company's.
    auto nova = std::make_unique<dal::Connection>();
    tZ72BD_Driver* driver = fContext.DonaDriver();
    auto* firebird = dynamic_cast<tZ72BD_DriverFireBird*>(driver);
    auto* mysql = dynamic_cast<tZ72BD_DriverMySQL*>(driver);
    const QString disc = fContext.DiscEmpresesFireBird();
    if (firebird)
        fContext.CreaCarpeta(DonaCarpetaDadesFireBird(disc));
    const bool comencada =
        firebird ? firebird->Driver_ComencaBDEmpresa(fContext.IPServidor, fPrograma2, y1, fNumEmpresa, disc, *nova)
        : mysql  ? mysql->Driver_ComencaBDEmpresa(fContext.IPServidor, fPrograma2, y1, fNumEmpresa, disc, *nova)
                 : fContext.fCreaBDEmpresaSenseTaules(fPrograma2, y1, fNumEmpresa, *nova);
    if (!comencada) {
        const QString motiu = driver ? driver->DarrerError() : QString();
        throw Exception(Texte(29011, "No se ha podido crear la base de datos del ejercicio siguiente.")
                        + (motiu.isEmpty() ? QString() : QStringLiteral(" ") + motiu));
    }
    try {
        if (!nova->Connected() && !nova->Open())
            Falla(Texte(29011, "No se ha podido crear la base de datos del ejercicio siguiente."), nova->LastError());
        fContador = 0;
        fPorcentatge = 0;
        if (OnTexte)
            OnTexte(Texte(29012, "Copiando los datos al ejercicio ") + y1);
        for (const tZ72DefTaula& taula : fContext.Taules) {
            if (taula.TipusBaseDades != tZ72BD_Empresa)
                continue;
            if (!fContext.CreaTaula(*nova, taula, te_edEstructura))
                Falla(QStringLiteral("CREATE TABLE ") + taula.Nom, nova->LastError());
            if (!EsTaulaTraspassable(taula.Nom) || (opcionalsAbsents && kTaulesOpcionals.contains(taula.Nom)))
                continue;
            Pas(taula.Nom);
            QString condicio = DonaFiltreTaula(taula.Nom);
            if (taula.Nom == T("KDREC"))
                condicio = QStringLiteral("1=1 ORDER BY R_NUM_PRO,R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA");
            else if (taula.Nom == T("KDREV"))
                condicio = QStringLiteral("1=1 ORDER BY R_NUM_CLI,R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA");
            else if (taula.Nom == T("KDCRM")) {
                // Renumbered in the order of their old numbers, so that every run gives the same.
                ContadorsSucursalsCRM.fill(0);
                condicio += QStringLiteral(" ORDER BY X_NUMERO");
            }
            CopiaDadesTaula(taula, condicio, *nova, true);
            if (taula.Nom == T("KDINI"))
                ActualitzaKDININouExercici(*nova, !pressupostos);
        }
        if (OnTexte)
            OnTexte(Texte(29013, "Creando los procesos del ejercicio ") + y1);
        Pas(QStringLiteral("PROCESOS"));
        for (const tZ72DefTaula& taula : fContext.Taules) {
            if (taula.TipusBaseDades != tZ72BD_Empresa)
                continue;
            if (!fContext.CreaTaula(*nova, taula, te_edProcessos))
                Falla(QStringLiteral("Procesos de ") + taula.Nom, nova->LastError());
        }
        Pas(QStringLiteral("FINAL"));
        const bool completa = firebird ? firebird->Driver_CompletaBDEmpresa(*nova)
                              : mysql  ? mysql->Driver_CompletaBDEmpresa(*nova)
                                       : nova->Commit();
        if (!completa)
            throw Exception(driver ? driver->DarrerError() : nova->LastError().message);
        nova->Close();
    } catch (...) {
        // Nothing of Y+1 stays behind: the next run offers the first closing again.
        const bool abandonada = firebird ? firebird->Driver_AbandonaBDEmpresa(*nova)
                                : mysql  ? mysql->Driver_AbandonaBDEmpresa(*nova)
                                         : false;
        if (!abandonada) {
            nova->Close();
            fContext.EsborraBDEmpresa(fPrograma2, y1, fNumEmpresa);
        }
        throw;
    }
}

void tKDCNCIProces::CopiaDadesTaula(const tZ72DefTaula& parTaula, const QString& parCondicio, dal::Connection& parDesti,
                                    bool parConfirmaPerLot)
{
    const QString& nom = parTaula.Nom;
    const tZ72DefinicioCamps& camps = parTaula.DefCamps;
    QStringList noms;
    QList<int> posicions;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* c = camps.Items(i);
        if (!c || c->Constraints == tcPrimaryKeyGenerator)
            continue;
        noms << c->NomCamp;
        posicions << i;
    }
    const QString llista = noms.join(u',');
    QString sql;
    if (nom == T("KDLIN"))
        sql = QStringLiteral("SELECT ") + llista
              + QStringLiteral(",T_ESTADO, T_AF_NUM FROM KDLIN LEFT JOIN KDOTR ON (T_NUMERO=L_NUM_DOC) AND (L_CANAL='C5') ");
    else if (nom == T("KDSMA"))
        sql = QStringLiteral("SELECT ") + llista
              + QStringLiteral(" FROM KDSMA JOIN KDART ON (A_CODIGO=Y_CODIGO) AND (A_UBICACIO<>'00000') AND "
                               "(A_UBICACIO<>'00 00') ");
    else
        sql = QStringLiteral("SELECT ") + llista + QStringLiteral(" FROM ") + nom + u' ';
    if (!parCondicio.isEmpty())
        sql += QStringLiteral(" WHERE ") + parCondicio;

    QStringList parametres;
    for (int i = 0; i < noms.size(); ++i)
        parametres << QStringLiteral(":V") + QString::number(i);
    Lot lot(parDesti,
            QStringLiteral("INSERT INTO ") + nom + QStringLiteral(" (") + llista + QStringLiteral(") VALUES (")
                + parametres.join(u',') + u')',
            int(noms.size()), parConfirmaPerLot ? kFilesLotPrimer : kFilesLotSegon, parConfirmaPerLot);
    Font font(fContext.ConnexioEmpresa(), sql);

    if (nom == T("KDREC") || nom == T("KDREV")) {
        dal::Query q(fContext.ConnexioEmpresa(),
                     QStringLiteral("SELECT COUNT(A) FROM (SELECT 1 AS A FROM KDREC WHERE R_STATUS=0 UNION ALL SELECT 1 "
                                    "AS A FROM KDREV WHERE R_STATUS=0) AS RECIBOS"));
        if (!q.Open() || q.Eof())
            Falla(q.SQL(), q.LastError());
        fHiHaRebutsNoComptabilitzats = q.Value(0).toLongLong() > 0;
        q.Close();
        CopiaRebuts(parTaula, font, lot);
        lot.Executa();
        return;
    }
    const bool memos = nom == T("KDANX") || nom == T("KDCRM");
    for (; !font.Eof; font.Next()) {
        AvancaProgres();
        if (RegistreTaulaNoEsTraspassableDirecte(nom, font.Actual))
            continue;
        QVariantList valors;
        valors.reserve(noms.size());
        qint64 memo = 0;
        for (int k = 0; k < posicions.size(); ++k) {
            const tZ72DefinicioCamp& c = *camps.Items(posicions[k]);
            valors << TraspassaCamp(nom, font.Actual, k, c, posicions[k] >= camps.NumCampsNoExtra);
            if (memos && c.Tipus == tMemorandum)
                memo += 4 * qint64(valors.last().toString().size());
        }
        lot.Afegeix(std::move(valors), memo);
    }
    lot.Executa();
}

bool tKDCNCIProces::RegistreTaulaNoEsTraspassableDirecte(const QString& parTaula, const Fila& parFila) const
{
    if (parTaula != T("KDLIN"))
        return false;
    const QString canal = parFila.S(QStringLiteral("L_CANAL"));
    if (canal == T("C0"))
        return DataDe(parFila.V(QStringLiteral("L_FECH_DOC"))) < fRespostes.PressupostosDesDe;
    if (canal == T("P3") || canal == T("C3") || canal == T("MA"))
        return true;
    if (canal == T("C4"))
        return Enter(parFila.V(QStringLiteral("L_TIPO_IVA"))) == 1;
    if (canal == T("C5"))
        return Enter(parFila.V(QStringLiteral("T_AF_NUM"))) > 0 || parFila.S(QStringLiteral("T_ESTADO")) == T("R");
    if (canal == T("OC") || canal == T("OS"))
        return Enter(parFila.V(QStringLiteral("L_TIPO_IVA"))) == 9;
    return false;
}

QVariantList tKDCNCIProces::FilaCopiada(const CopiaFiles& parCopia, const Fila& parFila)
{
    // The source row in the order of the copied columns, then each column as the next year takes it.
    QVariantList font;
    font.reserve(parCopia.Camps.size());
    for (const QString& c : parCopia.Camps)
        font << parFila.V(c.toUpper());
    const Fila ordenada{&parCopia.Index, font};
    const tZ72DefTaula& t = *parCopia.Taula;
    QVariantList fila;
    fila.reserve(parCopia.Posicions.size());
    for (int i = 0; i < parCopia.Posicions.size(); ++i)
        fila << TraspassaCamp(parCopia.NomTaula, ordenada, i, *t.DefCamps.Items(parCopia.Posicions[i]),
                              parCopia.Posicions[i] >= t.DefCamps.NumCampsNoExtra);
    return fila;
}

QVariant tKDCNCIProces::TraspassaCamp(const QString& parTaula, const Fila& parFila, int parPosCamp,
                                      const tZ72DefinicioCamp& parCamp, bool parEsExtra)
{
    const QVariant font = parFila.Valors.value(parPosCamp);
    if (EsBuit(font)) {
        // A standard field stays empty; an extra field takes its default unless it may be empty.
        if (!parEsExtra || parCamp.Constraints == tcAdmetNull || EsBuit(parCamp.ValorPerDefecte))
            return QVariant();
        switch (parCamp.Tipus) {
        case tMoneda: return QVariant::fromValue(M(parCamp.ValorPerDefecte));
        case tNumeric:
        case tNumericPositiu:
        case tSubcompte:
            return parCamp.Decimals > 0 ? QVariant::fromValue(M(parCamp.ValorPerDefecte))
                                        : QVariant(Enter(parCamp.ValorPerDefecte));
        case tData: return DataDe(parCamp.ValorPerDefecte);
        default: return QVariant();
        }
    }
    QVariant valor = font;
    if (TraspassaCampEspecial(parTaula, parFila, parCamp.NomCamp, parCamp, valor))
        return valor;
    // Memo texts go as they are stored: no code-page conversion on the way.
    return font;
}

bool tKDCNCIProces::TraspassaCampEspecial(const QString& parTaula, const Fila& f, const QString& parCamp,
                                          const tZ72DefinicioCamp& parDef, QVariant& v)
{
    const bool stock = fRespostes.Existencies;
    const bool segon = fModeSegon;
    const QString& t = parTaula;
    const QString& c = parCamp;
    const auto zero = [&] {
        v = Zero(parDef);
        return true;
    };
    if (t == T("KDPAR")) {
        if (c == T("Z_EX_INICI")) {
            v = stock ? f.V(QStringLiteral("Z_EXISTEN")) : Zero(parDef);
            return true;
        }
        if (c == T("Z_EXISTEN") && !stock)
            return zero();
        return false;
    }
    if (t == T("KDSMA")) {
        if (c == T("Y_EX_INICI")) {
            v = stock ? f.V(QStringLiteral("Y_EXISTEN")) : Zero(parDef);
            return true;
        }
        if (c == T("Y_ENT_ANU") || c == T("Y_SAL_ANU"))
            return zero();
        if (c == T("Y_EXISTEN") && !stock)
            return zero();
        return false;
    }
    if (t == T("KDPRO")) {
        if (c == T("P_COMP_ANU"))
            return zero();
        if (c == T("P_SALD_PEN") && segon)
            return zero();
        return false;  // discounts travel as exact amounts already
    }
    if (t == T("KDPCL") || t == T("KDCLI")) {
        if (c == T("C_FINI_VAC") || c == T("C_FFIN_VAC")) {
            v = DotzeMesosDespres(v);
            return true;
        }
        if (c == T("C_FAC_ANUA") || c == T("C_BENEFI"))
            return zero();
        if ((c == T("C_RIESGO") || c == T("C_IMPAGADO")) && segon)
            return zero();
        return false;
    }
    if (t == T("KDART")) {
        const QString ubicacio = f.S(QStringLiteral("A_UBICACIO"));
        const bool control = ubicacio != T("00000") && ubicacio != T("00 00");
        if (c == T("A_EX_INICI")) {
            v = stock && control ? f.V(QStringLiteral("A_EXISTEN")) : Zero(parDef);
            return true;
        }
        if (c == T("A_CAJ_INI")) {
            v = stock && control ? QVariant(Enter(f.V(QStringLiteral("A_CAJ_EXI")))) : Zero(parDef);
            return true;
        }
        if ((c == T("A_EXISTEN") || c == T("A_CAJ_EXI")) && (!stock || !control))
            return zero();
        if (c == T("A_CAJ_ENT") || c == T("A_CAJ_SAL") || c == T("A_ENT_ANU") || c == T("A_SAL_ANU")
            || c == T("A_SAL_REG"))
            return zero();
        if (c == T("A_P_C_P_I")) {
            v = f.V(QStringLiteral("A_P_C_PROM"));
            return true;
        }
        if ((c.startsWith(T("A_ENT_M")) || c.startsWith(T("A_SAL_M"))) && c.size() == 9)
            return zero();
        return false;
    }
    if (t == T("KDOTR")) {
        if (c == T("T_FECH_DOC")) {
            v = QDate(fExercici + 1, 1, 1);
            return true;
        }
        return false;
    }
    if (t == T("KDLIN")) {
        const QString canal = f.S(QStringLiteral("L_CANAL"));
        if (c == T("L_FECH_DOC") && canal == T("C@")) {
            v = DotzeMesosDespres(v);
            return true;
        }
        if (c == T("L_ST_STOCK")) {
            const int any = AnyDe(f.V(QStringLiteral("L_FECH_DOC")));
            const qint64 tipus = Enter(f.V(QStringLiteral("L_TIPO_IVA")));
            const bool consumObert = canal == T("C4") && tipus != 1 && Enter(f.V(QStringLiteral("L_NUM_DOC"))) >= 0;
            if ((consumObert && any <= fExercici) || (canal == T("C5") && any <= fExercici)
                || (canal == T("OS") && Money::fromInteger(tipus) >= M(f.V(QStringLiteral("L_DTO_GEN"))))) {
                v = 0;
                return true;
            }
            if (consumObert && any > fExercici) {
                v = 1;
                return true;
            }
            return false;
        }
        if (c == T("L_LINEA") && segon) {
            v = Linia;
            return true;
        }
        return false;
    }
    if (t == T("KDREC") || t == T("KDREV")) {
        if (c == T("R_STATUS")) {
            if (f.S(QStringLiteral("R_SERIE")) == T("*")) {
                v = 0;
                return true;
            }
            if (segon)
                return false;
            const QDate abo = DataDe(f.V(QStringLiteral("R_FECH_ABO")));
            if (AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) == fExercici
                && AnyDe(f.V(QStringLiteral("R_VEN_REC"))) == fExercici + 1
                && (t == T("KDREC") || (abo.isValid() && abo.year() == fExercici && abo != kData1))
                && fContext.ValorINI(QStringLiteral("I_CNT_FECH")).toString() == T("D")) {
                v = 1;
                return true;
            }
            return false;
        }
        if (c == T("R_NUM_FAC")) {
            if (AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) == fExercici) {
                v = -std::abs(Enter(v));
                return true;
            }
            return false;
        }
        return false;
    }
    if (t == T("KDCRM") && c == T("X_NUMERO")) {
        const qint64 n = Enter(v);
        qint64 b = n / 1000000;
        if (b < 0 || b > 99)
            b = 0;
        ContadorsSucursalsCRM[size_t(b)] += 1;
        v = qint64(ContadorsSucursalsCRM[size_t(b)]) + b * 1000000;
        return true;
    }
    if (t == T("KDANX") && c == T("X_FECHA")) {
        v = DotzeMesosDespres(v);
        return true;
    }
    return false;
}

void tKDCNCIProces::ActualitzaKDININouExercici(dal::Connection& parConnexio, bool parInicialitzaComptadorPressupost)
{
    QString sql = QStringLiteral("UPDATE KDINI SET I_EJERCIC=:EJERCICIO");
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(",I_BLOQ_M%1='N'").arg(m);
    sql += QStringLiteral(",I_N_MOVALM=0,I_N_TICKET=0,I_N_CAJA=0,I_N_CAP=0");
    if (parInicialitzaComptadorPressupost)
        sql += QStringLiteral(",I_N_PRESUP=0");
    if (!parConnexio.ExecSQL(sql, {{QStringLiteral("EJERCICIO"), fExercici + 1}}))
        Falla(sql, parConnexio.LastError());
    parConnexio.Commit();
}

// ---- Receipts of the first closing ----

void tKDCNCIProces::EscriuRebut(const tZ72DefTaula& parTaula, const Fila& parFila, Lot& parLot)
{
    const tZ72DefinicioCamps& camps = parTaula.DefCamps;
    QVariantList valors;
    int k = 0;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* c = camps.Items(i);
        if (!c || c->Constraints == tcPrimaryKeyGenerator)
            continue;
        valors << TraspassaCamp(parTaula.Nom, parFila, k, *c, i >= camps.NumCampsNoExtra);
        ++k;
    }
    parLot.Afegeix(std::move(valors));
}

void tKDCNCIProces::CopiaRebuts(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot)
{
    while (!parFont.Eof) {
        if (parFont.Actual.S(QStringLiteral("R_SERIE")) == T("*"))
            GeneraSaldosInicials(parTaula, parFont, parLot);
        else if (fRespostes.Rebuts)
            SeleccionaRebutsPendents(parTaula, parFont, parLot);
        else {
            AvancaProgres();
            parFont.Next();
        }
    }
}

void tKDCNCIProces::GeneraSaldosInicials(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot)
{
    const bool cobrament = parTaula.Nom == T("KDREV");
    const QString part = cobrament ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    const QString cobrat = cobrament ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    const QVariant numPart = parFont.V(part);

    // The two balance rows, built from the first entry.
    const auto fila = [&](int parLinia, const QString& parIban) {
        Fila f = parFont.Actual;
        if (cobrament) {
            f.Posa(QStringLiteral("R_IMPAGADO"), QStringLiteral("N"));
            f.Posa(QStringLiteral("R_FECH_ABO"), QVariant());
            f.Posa(QStringLiteral("R_FECH_RGO"), QVariant());
        } else {
            f.Posa(QStringLiteral("R_NUM_FCO"), QString());
            f.Posa(QStringLiteral("R_FECH_FCO"), QVariant());
        }
        f.Posa(QStringLiteral("R_LINEA"), parLinia);
        f.Posa(QStringLiteral("R_IBAN_BCO"), parIban);
        f.Posa(QStringLiteral("R_SERIE"), QStringLiteral("*"));
        f.Posa(QStringLiteral("R_NUM_FAC"), 0);
        f.Posa(QStringLiteral("R_FECH_FAC"), kData0);
        f.Posa(QStringLiteral("R_REM_BCO"), QStringLiteral("0000"));
        f.Posa(QStringLiteral("R_VEN_REC"), QDate(fExercici + 1, 1, 1));
        f.Posa(QStringLiteral("R_TOT_FAC"), QVariant::fromValue(Money()));
        f.Posa(QStringLiteral("R_IMP_REC"), QVariant::fromValue(Money()));
        f.Posa(cobrat, QVariant::fromValue(Money()));
        f.Posa(QStringLiteral("R_STATUS"), 0);
        f.Posa(QStringLiteral("R_USUARIO"), fContext.LUsuari());
        return f;
    };
    QList<Fila> buffer{fila(1, QStringLiteral("Saldo Inicial")), fila(2, Texte(29029, "Saldo Inicial (a favor)"))};
    int seguent = 3;
    Money total;
    Money traspassat;
    while (!parFont.Eof && parFont.Actual.S(QStringLiteral("R_SERIE")) == T("*") && parFont.V(part) == numPart) {
        AvancaProgres();
        const Fila& f = parFont.Actual;
        const Money rec = M(f.V(QStringLiteral("R_IMP_REC")));
        const Money cob = M(f.V(cobrat));
        const QString remesa = f.S(QStringLiteral("R_REM_BCO"));
        const QVariant risc = f.V(QStringLiteral("R_FECH_RGO"));
        bool individual = true;
        if (remesa.size() == 4 && remesa.startsWith(T("00")))
            individual = false;
        else if (!cobrament && cob == rec)
            individual = false;
        else if (cobrament && cob == rec && !(DataPosada(risc) && AnyDe(risc) >= fExercici + 1))
            individual = false;
        else if (rec.isZero() && !cob.isZero())
            individual = false;
        const Money import = !rec.isZero() ? rec : -cob;
        total += import;
        if (individual) {
            Fila n = f;
            n.Posa(QStringLiteral("R_LINEA"), seguent++);
            n.Posa(QStringLiteral("R_STATUS"), 0);
            buffer << n;
            traspassat += import;
        }
        parFont.Next();
    }
    if (total.isZero() && traspassat.isZero())
        return;
    const Money s = total - traspassat;
    const Money positiu = s > Money() ? s : Money();
    buffer[0].Posa(QStringLiteral("R_IMP_REC"), QVariant::fromValue(positiu));
    buffer[0].Posa(cobrat, QVariant::fromValue(positiu));
    if (s >= Money()) {
        buffer.removeAt(1);
    } else {
        buffer[1].Posa(QStringLiteral("R_IMP_REC"), QVariant::fromValue(Money()));
        buffer[1].Posa(cobrat, QVariant::fromValue(-s));
    }
    int linia = 1;
    for (Fila& f : buffer) {
        f.Posa(QStringLiteral("R_LINEA"), linia++);
        EscriuRebut(parTaula, f, parLot);
    }
}

void tKDCNCIProces::SeleccionaRebutsPendents(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot)
{
    const bool cobrament = parTaula.Nom == T("KDREV");
    const QString part = cobrament ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    const QString cobrat = cobrament ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    const auto clau = [&](const Fila& f) {
        return QVariantList{f.V(QStringLiteral("R_SERIE")), f.V(QStringLiteral("R_NUM_FAC")),
                            f.V(QStringLiteral("R_FECH_FAC")), f.V(part)};
    };
    const QVariantList grup = clau(parFont.Actual);
    const QDate dataTreball = fContext.DataUsuari().isValid() ? fContext.DataUsuari().date() : QDate::currentDate();
    const bool perDataDocument = fContext.ValorINI(QStringLiteral("I_CNT_FECH")).toString() == T("D");
    const auto enRisc = [&](const Fila& f) {
        const QVariant r = f.V(QStringLiteral("R_FECH_RGO"));
        return cobrament && DataPosada(r) && !(dataTreball > DataDe(r));
    };
    QList<Fila> patro;
    QString remesaPatro;
    const auto mateixDocument = [&](const Fila& a, const Fila& b) {
        return a.V(QStringLiteral("R_SERIE")) == b.V(QStringLiteral("R_SERIE"))
               && a.V(QStringLiteral("R_NUM_FAC")) == b.V(QStringLiteral("R_NUM_FAC"))
               && DataDe(a.V(QStringLiteral("R_FECH_FAC"))) == DataDe(b.V(QStringLiteral("R_FECH_FAC")));
    };
    while (!parFont.Eof && clau(parFont.Actual) == grup) {
        AvancaProgres();
        const Fila f = parFont.Actual;
        bool continua = false;
        if (cobrament && patro.size() == 1) {
            const Fila& h = patro[0];
            if (mateixDocument(f, h) && f.S(QStringLiteral("R_REM_BCO")) == remesaPatro
                && Enter(f.V(QStringLiteral("R_LINEA"))) == Enter(h.V(QStringLiteral("R_LINEA"))) + 1
                && DataDe(f.V(QStringLiteral("R_FECH_ABO"))) == DataDe(h.V(QStringLiteral("R_FECH_ABO")))
                && M(f.V(QStringLiteral("R_IMP_REC"))) == M(f.V(QStringLiteral("R_IMP_COB")))
                && M(f.V(QStringLiteral("R_IMP_COB"))) == -M(h.V(QStringLiteral("R_IMP_COB")))
                && AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) > fExercici - 3) {
                patro << f;
                continua = true;
            } else {
                patro.clear();
            }
        } else if (cobrament && patro.size() == 2) {
            if (mateixDocument(f, patro[0]) && f.S(QStringLiteral("R_REM_BCO")) == remesaPatro
                && M(f.V(QStringLiteral("R_IMP_COB"))).isZero()) {
                patro << f;
                for (const Fila& p : std::as_const(patro))
                    EscriuRebut(parTaula, p, parLot);
                patro.clear();
                continua = true;
            } else {
                patro.clear();
            }
        }
        if (!continua) {
            const QDate abo = DataDe(f.V(QStringLiteral("R_FECH_ABO")));
            if (M(f.V(cobrat)).isZero())
                EscriuRebut(parTaula, f, parLot);
            else if (fHiHaRebutsNoComptabilitzats && Enter(f.V(QStringLiteral("R_STATUS"))) == 1)
                EscriuRebut(parTaula, f, parLot);
            else if (cobrament && f.S(QStringLiteral("R_IMPAGADO")) == T("S")) {
                patro = {f};
                remesaPatro = f.S(QStringLiteral("R_REM_BCO"));
            } else if (AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) == fExercici
                       && AnyDe(f.V(QStringLiteral("R_VEN_REC"))) == fExercici + 1
                       && (!cobrament || (abo.isValid() && abo.year() == fExercici && abo != kData1))) {
                if (perDataDocument || enRisc(f))
                    EscriuRebut(parTaula, f, parLot);
            } else if (enRisc(f)) {
                EscriuRebut(parTaula, f, parLot);
            }
        }
        parFont.Next();
    }
}

// ---- Second closing ----

bool tKDCNCIProces::FerSegonTancament()
{
    fError.clear();
    fModeSegon = true;
    LlistaRisc_CLI.clear();
    LlistaRisc_PRO.clear();
    LlistaAlbaransVentaConflictes.clear();
    fContadorMax = 0;
    const QString y1 = QString::number(fExercici + 1);
    dal::Connection desti;
    try {
        if (!fContext.ConnexioEmpresa().Connected() || fExercici <= 0)
            throw Exception(QStringLiteral("No hay ninguna empresa abierta"));
        if (!fContext.ObraBDEmpresaDeterminada(fPrograma2, y1, fNumEmpresa, desti) || !desti.Connected())
            throw Exception(QStringLiteral("No se puede abrir el ejercicio %1").arg(y1));
        // One transaction: a failure leaves Y+1 as it was.
        if (!desti.StartTransaction())
            Falla(QStringLiteral("Ejercicio ") + y1, desti.LastError());
        SegonTancament(desti);
        Pas(QStringLiteral("CONFIRMAR"));
        if (!desti.Commit())
            Falla(QStringLiteral("Ejercicio ") + y1, desti.LastError());
        return true;
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    if (desti.Connected())
        desti.Rollback();
    LlistaAlbaransVentaConflictes.clear();
    return false;
}

void tKDCNCIProces::SegonTancament(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    if (fRespostes.Existencies) {
        Pas(QStringLiteral("EXISTENCIAS"));
        TraspassarExistenciesArticles(parDesti);
        if (MultiMagatzemActiu(&fContext))
            TraspassarExistenciesMagatzems(parDesti);
        else if (TracabilitatActiva(&fContext))
            TraspassarExistenciesPartides(parDesti);
    }
    Pas(QStringLiteral("MAESTROS"));
    const QString obertes = QStringLiteral("((L_CANAL='C2') \r\nOR (L_CANAL='P2') \r\nOR ((L_CANAL='C4') AND "
                                           "(L_TIPO_IVA=0) AND  ({YEAR(L_FECH_DOC)}<=")
                            + y + QStringLiteral(")))");
    const auto consulta = [&](const char* columna, const char* extra) {
        return QStringLiteral("SELECT DISTINCT ") + QLatin1String(columna) + QStringLiteral(" FROM KDLIN\r\nWHERE ")
               + obertes + QStringLiteral("\r\n") + QLatin1String(extra) + QStringLiteral("\r\nORDER BY ")
               + QLatin1String(columna);
    };
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDPRO"),
                             consulta("L_NUM_PRO", "AND (NOT(L_NUM_PRO IS NULL)) AND (L_NUM_PRO<>0)"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDSEC"), consulta("L_SECCION", "AND (NOT(L_SECCION IS NULL))"));
    SincronitzaArticles(parDesti,
                        consulta("L_CODIGO", "AND (NOT(L_CODIGO IS NULL)) AND (L_CODIGO<>'') AND (L_CODIGO<>'0')"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDVEN"), consulta("L_NUM_VEN", "AND (NOT(L_NUM_VEN IS NULL))"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDCLI"),
                             consulta("L_NUM_CLI", "AND (NOT(L_NUM_CLI IS NULL)) AND (L_NUM_CLI<>0)"));
    Pas(QStringLiteral("ALBARANES"));
    TraspassarAlbaransDeVenda(parDesti);
    TraspassarAlbaransDeCompra(parDesti);
    TraspassarConsumsOberts(parDesti);
    TraspassarOrdresDeTreball(parDesti);
    if (fRespostes.Rebuts) {
        Pas(QStringLiteral("RECIBOS"));
        TraspassarRebuts(parDesti, QStringLiteral("KDREC"));
        TraspassarRebuts(parDesti, QStringLiteral("KDREV"));
    }
    Pas(QStringLiteral("RIESGO"));
    if (!LlistaRisc_CLI.isEmpty())
        ActualitzarRisc(parDesti, QStringLiteral("KDCLI"), QStringLiteral("C_NUMERO"), QStringLiteral("C_RIESGO"),
                        LlistaRisc_CLI);
    if (!LlistaRisc_PRO.isEmpty())
        ActualitzarRisc(parDesti, QStringLiteral("KDPRO"), QStringLiteral("P_NUMERO"), QStringLiteral("P_SALD_PEN"),
                        LlistaRisc_PRO);
}

void tKDCNCIProces::TraspassarExistenciesArticles(dal::Connection& parDesti)
{
    struct Nou {
        Money Inici, Existencies, PCPI;
        qint64 CaixesInici = 0, Caixes = 0;
    };
    // Looked up by code ignoring case; a hash keeps the pass linear in the number of articles.
    QHash<QString, Nou> nous;
    {
        Font n(parDesti, QStringLiteral("SELECT A_CODIGO,A_EX_INICI,A_EXISTEN,A_CAJ_INI,A_CAJ_EXI,A_P_C_P_I FROM KDART "
                                        "ORDER BY A_CODIGO"));
        for (; !n.Eof; n.Next())
            nous.insert(n.Actual.S(QStringLiteral("A_CODIGO")).toUpper(),
                        {M(n.V(QStringLiteral("A_EX_INICI"))), M(n.V(QStringLiteral("A_EXISTEN"))),
                         M(n.V(QStringLiteral("A_P_C_P_I"))), Enter(n.V(QStringLiteral("A_CAJ_INI"))),
                         Enter(n.V(QStringLiteral("A_CAJ_EXI")))});
    }
    Lot lot(parDesti,
            QStringLiteral("UPDATE KDART SET A_EX_INICI=:V0,A_EXISTEN=:V1,A_CAJ_INI=:V2,A_CAJ_EXI=:V3,A_P_C_P_I=:V4 "
                           "WHERE A_CODIGO=:V5"),
            6, kFilesLotSegon, false);
    Font y(fContext.ConnexioEmpresa(),
           QStringLiteral("SELECT A_CODIGO,A_EXISTEN,A_CAJ_EXI,A_P_C_PROM FROM KDART ORDER BY A_CODIGO"));
    for (; !y.Eof; y.Next()) {
        const QString codi = y.Actual.S(QStringLiteral("A_CODIGO"));
        const auto it = nous.constFind(codi.toUpper());
        if (it == nous.cend())
            continue;
        const Money d = M(y.V(QStringLiteral("A_EXISTEN"))) - it->Inici;
        const qint64 b = Enter(y.V(QStringLiteral("A_CAJ_EXI"))) - it->CaixesInici;
        const Money pcp = M(y.V(QStringLiteral("A_P_C_PROM")));
        if (d.isZero() && b == 0 && pcp == it->PCPI)
            continue;
        lot.Afegeix({QVariant::fromValue(it->Inici + d), QVariant::fromValue(it->Existencies + d), it->CaixesInici + b,
                     it->Caixes + b, QVariant::fromValue(pcp), codi});
    }
    lot.Executa();
}

void tKDCNCIProces::TraspassarExistenciesMagatzems(dal::Connection& parDesti)
{
    const QString sql = QStringLiteral("SELECT A_CODIGO,COALESCE(Y_ALMACEN,0) AS Y_ALMACEN,Y_EX_INICI,Y_EXISTEN FROM "
                                       "KDART LEFT JOIN KDSMA ON A_CODIGO=Y_CODIGO ORDER BY A_CODIGO,Y_ALMACEN");
    QSet<QString> articles;
    QHash<QString, std::pair<Money, Money>> magatzems;
    const auto clau = [](const QString& codi, qint64 magatzem) { return codi.toUpper() + QChar(1) + QString::number(magatzem); };
    {
        Font n(parDesti, sql);
        for (; !n.Eof; n.Next()) {
            const QString codi = n.Actual.S(QStringLiteral("A_CODIGO"));
            articles.insert(codi.toUpper());
            const qint64 m = Enter(n.V(QStringLiteral("Y_ALMACEN")));
            if (m > 0)
                magatzems.insert(clau(codi, m), {M(n.V(QStringLiteral("Y_EX_INICI"))), M(n.V(QStringLiteral("Y_EXISTEN")))});
        }
    }
    Lot updates(parDesti,
                QStringLiteral("UPDATE KDSMA SET Y_EX_INICI=:V0,Y_EXISTEN=:V1 WHERE (Y_CODIGO=:V2) AND (Y_ALMACEN=:V3)"), 4,
                kFilesLotSegon, false);
    Lot inserts(parDesti,
                QStringLiteral("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES "
                               "(:V0,:V1,:V2,:V3,0,0)"),
                4, kFilesLotSegon, false);
    Font y(fContext.ConnexioEmpresa(), sql);
    for (; !y.Eof; y.Next()) {
        const QString codi = y.Actual.S(QStringLiteral("A_CODIGO"));
        const qint64 m = Enter(y.V(QStringLiteral("Y_ALMACEN")));
        if (m <= 0 || !articles.contains(codi.toUpper()))
            continue;
        const Money existencies = M(y.V(QStringLiteral("Y_EXISTEN")));
        const auto it = magatzems.constFind(clau(codi, m));
        if (it != magatzems.cend()) {
            const Money d = existencies - it->first;
            if (!d.isZero())
                updates.Afegeix({QVariant::fromValue(it->first + d), QVariant::fromValue(it->second + d), codi, m});
        } else if (!existencies.isZero()) {
            inserts.Afegeix({codi, m, QVariant::fromValue(existencies), QVariant::fromValue(existencies)});
        }
    }
    updates.Executa();
    inserts.Executa();
}

void tKDCNCIProces::TraspassarExistenciesPartides(dal::Connection& parDesti)
{
    struct Partida {
        QString Codi, Lot;
        Money Existencies;
        QVariant Data;
    };
    // The batches of Y by article, in the order read.
    std::map<QString, QList<Partida>> perArticle;
    {
        Font y(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN FROM KDPAR\r\nORDER BY Z_CODIGO,Z_PARTIDA"));
        for (; !y.Eof; y.Next()) {
            const QString codi = y.Actual.S(QStringLiteral("Z_CODIGO"));
            perArticle[codi.toUpper()].append({codi, y.Actual.S(QStringLiteral("Z_PARTIDA")),
                                               M(y.V(QStringLiteral("Z_EXISTEN"))), y.V(QStringLiteral("Z_FECHA"))});
        }
    }
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDPAR WHERE (Z_CODIGO=:V0) AND (Z_PARTIDA=:V1)"), 2, kFilesLotSegon,
                false);
    Lot actualitza(parDesti,
                   QStringLiteral("UPDATE KDPAR SET Z_EX_INICI=:V0,Z_EXISTEN=:V1 WHERE (Z_CODIGO=:V2) AND (Z_PARTIDA=:V3)"),
                   4, kFilesLotSegon, false);
    // A batch date travels as a date; a batch without one stays without one.
    Lot insereix(parDesti,
                 QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_EXISTEN,Z_EX_INICI,Z_FECHA) VALUES "
                                "(:V0,:V1,:V2,:V3,:V4)"),
                 5, kFilesLotSegon, false);
    QString anterior;
    bool hiHaAnterior = false;
    const auto tancaArticle = [&](const QString& article) {
        const auto it = perArticle.find(article.toUpper());
        if (it == perArticle.end())
            return;
        for (const Partida& p : std::as_const(it->second))
            if (!p.Existencies.isZero())
                insereix.Afegeix({article, p.Lot, QVariant::fromValue(p.Existencies), QVariant::fromValue(p.Existencies),
                                  EsBuit(p.Data) ? QVariant() : p.Data});
        perArticle.erase(it);
    };
    Font n(parDesti, QStringLiteral("SELECT A_CODIGO,COALESCE(Z_PARTIDA,'') AS Z_PARTIDA,Z_EX_INICI,Z_EXISTEN FROM KDART "
                                    "LEFT JOIN KDPAR ON A_CODIGO=Z_CODIGO\r\nORDER BY A_CODIGO,Z_PARTIDA"));
    for (; !n.Eof; n.Next()) {
        const QString codi = n.Actual.S(QStringLiteral("A_CODIGO"));
        if (hiHaAnterior && codi.compare(anterior, Qt::CaseInsensitive) != 0)
            tancaArticle(anterior);
        anterior = codi;
        hiHaAnterior = true;
        if (perArticle.empty())
            break;
        const QString lotNou = n.Actual.S(QStringLiteral("Z_PARTIDA"));
        const auto it = perArticle.find(codi.toUpper());
        if (it == perArticle.end())
            continue;
        QList<Partida>& llista = it->second;
        for (qsizetype i = 0; i < llista.size(); ++i) {
            if (llista[i].Lot != lotNou)
                continue;
            const Money inici = M(n.V(QStringLiteral("Z_EX_INICI")));
            const Money d = llista[i].Existencies - inici;
            llista.removeAt(i);
            if (!d.isZero()) {
                const Money existencies = M(n.V(QStringLiteral("Z_EXISTEN"))) + d;
                if (existencies.isZero())
                    esborra.Afegeix({codi, lotNou});
                else
                    actualitza.Afegeix({QVariant::fromValue(inici + d), QVariant::fromValue(existencies), codi, lotNou});
            }
            break;
        }
    }
    if (hiHaAnterior)
        tancaArticle(anterior);
    esborra.Executa();
    actualitza.Executa();
    insereix.Executa();
}

void tKDCNCIProces::SincronitzaCodisNumerics(dal::Connection& parDesti, const QString& parTaula,
                                             const QString& parConsulta)
{
    const tZ72DefTaula& taula = Taula(parTaula);
    const QString primer = taula.DefCamps.Items(0)->NomCamp;
    QSet<qint64> existents;
    {
        Font n(parDesti, QStringLiteral("SELECT ") + primer + QStringLiteral("\r\nFROM \r\n") + parTaula
                             + QStringLiteral("\r\nORDER BY ") + primer);
        for (; !n.Eof; n.Next())
            existents.insert(Enter(n.Actual.Valors.value(0)));
    }
    QList<qint64> falten;
    {
        Font y(fContext.ConnexioEmpresa(), parConsulta);
        for (; !y.Eof; y.Next()) {
            const qint64 codi = Enter(y.Actual.Valors.value(0));
            if (!existents.contains(codi)) {
                falten << codi;
                existents.insert(codi);
            }
        }
    }
    for (qint64 codi : std::as_const(falten)) {
        if (parTaula == T("KDCLI") || parTaula == T("KDPRO")) {
            CopiaDadesTaula(taula, u'(' + primer + u'=' + QString::number(codi) + u')', parDesti, false);
            continue;
        }
        // A new record with the code and the table's predefined values.
        tZ72Opcions valors;
        if (taula.OnCalculaCampsPerDefecte)
            valors = taula.OnCalculaCampsPerDefecte(QString::number(codi));
        QStringList camps{primer};
        QStringList params{QStringLiteral(":V0")};
        QVariantMap map{{QStringLiteral("V0"), codi}};
        for (int i = 0; i < valors.Count(); ++i) {
            const tZ72Opcio o = valors.fGetOpcio(i);
            if (o.Clau.compare(primer, Qt::CaseInsensitive) == 0 || taula.DefCamps.IndexOf(o.Clau) < 0 || EsBuit(o.Valor))
                continue;
            const QString p = QStringLiteral("V") + QString::number(camps.size());
            camps << o.Clau;
            params << u':' + p;
            map.insert(p, o.Valor);
        }
        const QString sql = QStringLiteral("INSERT INTO ") + parTaula + QStringLiteral(" (") + camps.join(u',')
                            + QStringLiteral(") VALUES (") + params.join(u',') + u')';
        if (!parDesti.ExecSQL(sql, map))
            Falla(sql, parDesti.LastError());
    }
}

void tKDCNCIProces::SincronitzaArticles(dal::Connection& parDesti, const QString& parConsulta)
{
    QSet<QString> existents;
    {
        Font n(parDesti, QStringLiteral("SELECT A_CODIGO FROM KDART"));
        for (; !n.Eof; n.Next())
            existents.insert(n.Actual.Valors.value(0).toString().toUpper());
    }
    QStringList falten;
    {
        Font y(fContext.ConnexioEmpresa(), parConsulta);
        for (; !y.Eof; y.Next()) {
            const QString codi = y.Actual.Valors.value(0).toString();
            if (!existents.contains(codi.toUpper())) {
                falten << codi;
                existents.insert(codi.toUpper());
            }
        }
    }
    for (const QString& codi : std::as_const(falten))
        CopiaDadesTaula(Taula(QStringLiteral("KDART")), QStringLiteral("A_CODIGO=") + CometesSQL(codi), parDesti, false);
}

Money tKDCNCIProces::TotalLinies(const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex, bool parVenda)
{
    if (parLinies.isEmpty())
        return {};
    // The VAT rates of the year, read once per run.
    if (!fIvesLlegits) {
        OmpleTaulaIvas(&fContext, fIves);
        fIvesLlegits = true;
    }
    const tKDPercentatgesIVA& ivas = fIves;
    tAcumulats acumulats;
    acumulats.Inicialitza(true);
    Fila primera{&parIndex, parLinies.first()};
    tZ72Opcions client;
    tZ72Opcions proveidor;
    for (const char* c : {"C_NUMERO", "C_SER_FAC", "C_CL_IVA", "C_TARIFA"})
        client.fPosaValorOpcio(QLatin1String(c), primera.V(QLatin1String(c)));
    for (const char* c : {"P_NUMERO", "P_CL_IVA"})
        proveidor.fPosaValorOpcio(QLatin1String(c), primera.V(QLatin1String(c)));
    const int tarifa = parVenda ? int(Enter(primera.V(QStringLiteral("C_TARIFA")))) : -1;
    const QString serie = primera.S(QStringLiteral("L_SERIE"));
    for (const QVariantList& valors : parLinies) {
        const Fila f{&parIndex, valors};
        const int tipus = NormalitzaTipusIva(int(Enter(f.V(QStringLiteral("L_TIPO_IVA")))));
        Money preu = M(f.V(QStringLiteral("L_P_UNIT")));
        if (parVenda && PreuAmbIvaSegonsNivell(tarifa, &fContext))
            preu = AfegeixIvaEmpresa(tipus, &fContext, preu);
        const Money quantitat = M(f.V(QStringLiteral("L_CANTIDAD")));
        const Money dtoGen = M(f.V(QStringLiteral("L_DTO_GEN")));
        const Money dto = M(f.V(QStringLiteral("L_DTO")));
        const Money import = CalculaImportLinia(tarifa, quantitat, preu, dto, dtoGen);
        acumulats.SumaParcial(parVenda ? eVenda : eCompra, false, false, tKDEnumKDLIN_IVA(tipus), dtoGen,
                              M(f.V(QStringLiteral("L_DTO_PP"))), preu, quantitat, import,
                              M(f.V(QStringLiteral("L_IMP_BEN"))), M(f.V(QStringLiteral("L_IMP_COM"))), dto, ivas, client,
                              proveidor, false, client.fBuscaValorOpcio(QStringLiteral("C_SER_FAC")).toString(), tarifa,
                              &fContext, true);
    }
    acumulats.SumaAcumulats(ivas, parVenda ? eVenda : eCompra, client, proveidor, false, serie == T("_"), &fContext);
    return acumulats.Total;
}

namespace {

// The lines of one document as read, in order.
struct Document {
    QList<QVariantList> Linies;
    bool Facturat = false;
};

}  // namespace

void tKDCNCIProces::TraspassarAlbaransDeVenda(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    using Clau = std::pair<QString, qint64>;
    // Y's delivery notes dated up to Y.
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT KDLIN.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA,0 AS P_NUMERO,'O' AS P_CL_IVA FROM KDLIN "
                              "LEFT JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) \r\nWHERE (L_CANAL='C2') \r\nAND "
                              "({YEAR(L_FECH_DOC)}<=")
                   + y + QStringLiteral(") \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[{f.Actual.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))}].Linies << f.Actual.Valors;
    }
    // The copies Y+1 holds, and whether Y+1 invoiced them.
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    {
        Font f(parDesti, QStringLiteral("SELECT B.*,A.L_CANAL AS FACTURADO,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA,0 AS P_NUMERO,"
                                        "'O' AS P_CL_IVA FROM KDLIN AS B LEFT JOIN (SELECT DISTINCT L_CANAL,L_SERIE,L_NUM_ALB "
                                        "FROM KDLIN WHERE (L_CANAL='C3')) AS A ON (A.L_SERIE=B.L_SERIE) AND "
                                        "(A.L_NUM_ALB=B.L_NUM_ALB) LEFT JOIN KDCLI ON (C_NUMERO=B.L_NUM_CLI) \r\nWHERE "
                                        "(B.L_CANAL='C2') AND ({YEAR(B.L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA"));
        indexN = f.Index;
        for (; !f.Eof; f.Next()) {
            Document& d = docsN[{f.Actual.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))}];
            d.Linies << f.Actual.Valors;
            if (!EsBuit(f.V(QStringLiteral("FACTURADO"))))
                d.Facturat = true;
        }
    }
    // Numbers Y+1 uses: its own delivery notes, and those invoiced by invoice lines dated up to Y.
    std::map<Clau, QString> usats;
    {
        Font f(parDesti, QStringLiteral("SELECT * FROM (\r\nSELECT DISTINCT L_CANAL,L_SERIE,L_NUM_DOC FROM KDLIN WHERE "
                                        "(L_CANAL='C2') AND ({YEAR(L_FECH_DOC)}>")
                             + y
                             + QStringLiteral(") \r\nUNION ALL\r\nSELECT DISTINCT L_CANAL,'A' AS L_SERIE,L_NUM_ALB AS "
                                              "L_NUM_DOC FROM KDLIN WHERE (L_CANAL='C3') AND ({YEAR(L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\n) AS ALBARANS \r\nORDER BY L_SERIE,L_NUM_DOC"));
        for (; !f.Eof; f.Next())
            usats.emplace(Clau{f.Actual.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))},
                          f.Actual.S(QStringLiteral("L_CANAL")));
    }

    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL=:V0) AND (L_SERIE=:V1) AND (L_NUM_DOC=:V2)"), 3,
                kFilesLotSegon, false);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    QSet<QString> facturats;
    const auto copiaDocument = [&](const Clau& k, const Document& d) {
        const QString clau = Key6(k.second);
        if (LlistaAlbaransVentaConflictes.contains(clau) || facturats.contains(clau))
            return;
        const auto u = usats.find(k);
        if (u != usats.end()) {
            if (u->second == T("C2"))
                LlistaAlbaransVentaConflictes << clau;
            else
                facturats.insert(clau);
            return;
        }
        Linia = 0;
        for (const QVariantList& valors : d.Linies) {
            ++Linia;
            copia.Afegeix(FilaCopiada(copiaLin, Fila{&indexY, valors}));
        }
        const Money total = TotalLinies(d.Linies, indexY, true);
        const qint64 client = Enter(Fila{&indexY, d.Linies.first()}.V(QStringLiteral("C_NUMERO")));
        if (client > 0 && !total.isZero())
            AcumulaRiscClient(int(client), total);
    };
    for (const auto& [k, d] : docsN) {
        if (d.Facturat)
            continue;  // invoiced in Y+1: it stays as it is there
        esborra.Afegeix({QStringLiteral("C2"), k.first, k.second});
        const qint64 client = Enter(Fila{&indexN, d.Linies.first()}.V(QStringLiteral("C_NUMERO")));
        const Money total = TotalLinies(d.Linies, indexN, true);
        if (client > 0 && !total.isZero())
            AcumulaRiscClient(int(client), -total);
    }
    esborra.Executa();
    for (const auto& [k, d] : docsY) {
        const auto n = docsN.find(k);
        if (n != docsN.end() && n->second.Facturat)
            continue;
        copiaDocument(k, d);
    }
    copia.Executa();
}

int tKDCNCIProces::NouNumeroDocument(dal::Connection& parDesti, const QString& parCanal,
                                     const std::function<bool(int)>& parInsereix)
{
    for (int intent = 0; intent < IntentsNouNumeroDocument; ++intent) {
        dal::Query q(parDesti, QStringLiteral("SELECT COALESCE(MAX(L_NUM_DOC)+1,1) FROM KDLIN WHERE L_CANAL=:LCANAL"));
        q.SetParam(QStringLiteral("LCANAL"), parCanal);
        if (!q.Open() || q.Eof())
            Falla(q.SQL(), q.LastError());
        const int numero = int(Enter(q.Value(0)));
        q.Close();
        if (parInsereix(numero))
            return numero;
    }
    throw Exception(QStringLiteral("No se ha podido dar número a un documento %1 tras %2 intentos")
                        .arg(parCanal)
                        .arg(IntentsNouNumeroDocument));
}

int tKDCNCIProces::InsereixAmbNumeroNou(dal::Connection& parDesti, const QString& parCanal, dal::Query& parInsert,
                                        QVariantList& parFila, int parPosNumero, const QString& parSQL)
{
    return NouNumeroDocument(parDesti, parCanal, [&](int parNumero) {
        parFila[parPosNumero] = parNumero;
        for (int i = 0; i < parFila.size(); ++i)
            parInsert.SetParam(QStringLiteral("V") + QString::number(i), parFila[i]);
        if (parInsert.Exec())
            return true;
        // Another station took the number: try the next one; anything else ends the closing.
        const dal::DbError e = parInsert.LastError();
        if (e.isLockConflict() || e.engineCode == 1062 || e.hasCode(335544665) || e.hasCode(335544349))
            return false;
        Falla(parSQL, e);
        return false;
    });
}

void tKDCNCIProces::TraspassarAlbaransDeCompra(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    // A purchase delivery note: series, supplier, the supplier's note number, year.
    using Clau = std::tuple<QString, qint64, qint64, int>;
    const auto clau = [](const Fila& f) {
        return Clau{f.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_PRO"))),
                    Enter(f.V(QStringLiteral("L_NUM_ALB"))), AnyDe(f.V(QStringLiteral("L_FECH_DOC")))};
    };
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT KDLIN.*,0 AS C_NUMERO,'A' AS C_SER_FAC,3 AS C_CL_IVA,1 AS C_TARIFA,P_NUMERO,P_CL_IVA "
                              "FROM KDLIN LEFT JOIN KDPRO ON (P_NUMERO=L_NUM_PRO) \r\nWHERE (L_CANAL='P2') \r\nORDER BY "
                              "L_CANAL,L_SERIE,L_NUM_PRO,L_NUM_ALB,L_FECH_DOC,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    std::map<Clau, QList<std::pair<QString, qint64>>> numerosN;
    {
        Font f(parDesti, QStringLiteral("SELECT B.*,A.L_CANAL AS FACTURADO,0 AS C_NUMERO,'A' AS C_SER_FAC,'O' AS C_CL_IVA,1 "
                                        "AS C_TARIFA,P_NUMERO,P_CL_IVA FROM KDLIN AS B \r\nLEFT JOIN KDLIN AS A ON "
                                        "(A.L_CANAL='P3') AND (A.L_SERIE=B.L_SERIE) AND (A.L_NUM_PRO=B.L_NUM_PRO) AND "
                                        "(A.L_NUM_ALB=B.L_NUM_ALB) AND (A.L_FECH_DOC=B.L_FECH_DOC) \r\nLEFT JOIN KDPRO ON "
                                        "(P_NUMERO=B.L_NUM_PRO) \r\nWHERE (B.L_CANAL='P2') AND ({YEAR(B.L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\nORDER BY L_CANAL,L_SERIE,L_NUM_PRO,L_NUM_ALB,L_FECH_DOC,L_LINEA "));
        indexN = f.Index;
        for (; !f.Eof; f.Next()) {
            const Clau k = clau(f.Actual);
            Document& d = docsN[k];
            d.Linies << f.Actual.Valors;
            if (!EsBuit(f.V(QStringLiteral("FACTURADO"))))
                d.Facturat = true;
            const QString serie = f.Actual.S(QStringLiteral("L_SERIE"));
            const std::pair<QString, qint64> num{serie.isEmpty() ? QStringLiteral("A") : serie.left(1),
                                                 Enter(f.V(QStringLiteral("L_NUM_DOC")))};
            if (!numerosN[k].contains(num))
                numerosN[k] << num;
        }
    }
    QSet<QString> facturades;
    {
        Font f(parDesti, QStringLiteral("SELECT DISTINCT 'A' AS L_SERIE,L_NUM_PRO,L_NUM_ALB FROM KDLIN WHERE (L_CANAL='P3') "
                                        "AND ({YEAR(L_FECH_DOC)}<=")
                             + y + QStringLiteral(") \r\nORDER BY L_SERIE,L_NUM_PRO,L_NUM_ALB"));
        for (; !f.Eof; f.Next())
            facturades.insert(f.Actual.S(QStringLiteral("L_SERIE")).leftJustified(1, u' ')
                              + Key6(Enter(f.V(QStringLiteral("L_NUM_PRO")))) + Key6(Enter(f.V(QStringLiteral("L_NUM_ALB")))));
    }
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    dal::Query primera(parDesti, copiaLin.Insert);
    const int posNumDoc = int(copiaLin.Camps.indexOf(QStringLiteral("L_NUM_DOC")));
    QList<std::pair<QString, qint64>> esborrar;

    for (const auto& [k, d] : docsN) {
        if (d.Facturat)
            continue;
        esborrar << numerosN[k];
        const qint64 proveidor = Enter(Fila{&indexN, d.Linies.first()}.V(QStringLiteral("L_NUM_PRO")));
        const Money total = TotalLinies(d.Linies, indexN, false);
        if (proveidor > 0 && !total.isZero())
            AcumulaRiscProveidor(int(proveidor), -total);
    }
    for (const auto& [k, d] : docsY) {
        const auto n = docsN.find(k);
        if (n != docsN.end() && n->second.Facturat)
            continue;
        const Fila cap{&indexY, d.Linies.first()};
        const QString clauFacturada = cap.S(QStringLiteral("L_SERIE")).leftJustified(1, u' ').left(1)
                                      + Key6(Enter(cap.V(QStringLiteral("L_NUM_PRO"))))
                                      + Key6(Enter(cap.V(QStringLiteral("L_NUM_ALB"))));
        if (facturades.contains(clauFacturada))
            continue;
        Linia = 0;
        QList<QVariantList> files;
        for (const QVariantList& valors : d.Linies) {
            ++Linia;
            files << FilaCopiada(copiaLin, Fila{&indexY, valors});
        }
        // The first line alone under a new number; the rest in the batch with the same number.
        copia.Executa();
        const int numero = InsereixAmbNumeroNou(parDesti, QStringLiteral("P2"), primera, files[0], posNumDoc, copiaLin.Insert);
        for (int i = 1; i < files.size(); ++i) {
            files[i][posNumDoc] = numero;
            copia.Afegeix(files[i]);
        }
        const qint64 proveidor = Enter(cap.V(QStringLiteral("L_NUM_PRO")));
        const Money total = TotalLinies(d.Linies, indexY, false);
        if (proveidor > 0 && !total.isZero())
            AcumulaRiscProveidor(int(proveidor), total);
    }
    copia.Executa();
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL='P2') AND (L_SERIE=:V0) AND (L_NUM_DOC=:V1)"), 2,
                kFilesLotSegon, false);
    for (const auto& [serie, numero] : std::as_const(esborrar))
        esborra.Afegeix({serie, numero});
    esborra.Executa();
}

void tKDCNCIProces::TraspassarConsumsOberts(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    // A consumption document: series, customer and its document number.
    using Clau = std::tuple<QString, qint64, qint64>;
    const auto clau = [](const Fila& f) {
        return Clau{f.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_CLI"))),
                    Enter(f.V(QStringLiteral("L_NUM_ALB")))};
    };
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT B.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN AS B LEFT JOIN KDCLI ON "
                              "(C_NUMERO=L_NUM_CLI) \r\nWHERE (L_CANAL='C4') AND (L_TIPO_IVA=0) AND   ({YEAR(L_FECH_DOC)}<=")
                   + y + QStringLiteral(") ORDER BY L_CANAL,L_SERIE,L_NUM_CLI,L_NUM_ALB,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    {
        Font f(parDesti, QStringLiteral("SELECT B.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN AS B LEFT JOIN KDCLI ON "
                                        "(C_NUMERO=B.L_NUM_CLI) \r\nWHERE (B.L_CANAL='C4') \r\nORDER BY "
                                        "L_CANAL,L_SERIE,L_NUM_CLI,L_NUM_ALB,L_LINEA "));
        indexN = f.Index;
        for (; !f.Eof; f.Next()) {
            Document& d = docsN[clau(f.Actual)];
            d.Linies << f.Actual.Valors;
            // Closed in Y+1: it stays as it is there.
            if (Enter(f.V(QStringLiteral("L_TIPO_IVA"))) == 1)
                d.Facturat = true;
        }
    }
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    dal::Query primera(parDesti, copiaLin.Insert);
    const int posNumDoc = int(copiaLin.Camps.indexOf(QStringLiteral("L_NUM_DOC")));
    QList<std::pair<QString, qint64>> esborrar;
    // The lines of one document through the field rules, renumbered from 1.
    const auto files = [&](const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex,
                           QList<QVariantList>& parFiles) {
        for (const QVariantList& valors : parLinies) {
            ++Linia;
            parFiles << FilaCopiada(copiaLin, Fila{&parIndex, valors});
        }
    };
    for (const auto& [k, d] : docsY) {
        const auto n = docsN.find(k);
        if (n != docsN.end() && n->second.Facturat)
            continue;
        Linia = 0;
        QList<QVariantList> noves;
        files(d.Linies, indexY, noves);
        if (n != docsN.end()) {
            // Lines added in Y+1 survive as further lines of the new document; the old one goes.
            QList<QVariantList> afegides;
            for (const QVariantList& valors : n->second.Linies) {
                const Fila f{&indexN, valors};
                const qint64 numero = Enter(f.V(QStringLiteral("L_NUM_DOC")));
                const QString serie = f.S(QStringLiteral("L_SERIE"));
                const std::pair<QString, qint64> vell{serie.isEmpty() ? QStringLiteral("A") : serie.left(1), numero};
                if (!esborrar.contains(vell))
                    esborrar << vell;
                if (Enter(f.V(QStringLiteral("L_ST_STOCK"))) == 1 || AnyDe(f.V(QStringLiteral("L_FECH_DOC"))) > fExercici)
                    afegides << valors;
            }
            files(afegides, indexN, noves);
        }
        copia.Executa();
        const int numero = InsereixAmbNumeroNou(parDesti, QStringLiteral("C4"), primera, noves[0], posNumDoc, copiaLin.Insert);
        for (int i = 1; i < noves.size(); ++i) {
            noves[i][posNumDoc] = numero;
            copia.Afegeix(noves[i]);
        }
    }
    copia.Executa();
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL='C4') AND (L_SERIE=:V0) AND (L_NUM_DOC=:V1)"), 2,
                kFilesLotSegon, false);
    for (const auto& [serie, numero] : std::as_const(esborrar))
        esborra.Afegeix({serie, numero});
    esborra.Executa();
}

void tKDCNCIProces::TraspassarOrdresDeTreball(dal::Connection& parDesti)
{
    const QString y = QString::number(fExercici);
    const QString sql = QStringLiteral("UPDATE KDLIN SET L_ST_STOCK=1 WHERE (L_CANAL='C5') AND ({YEAR(L_FECH_DOC)}=")
                        + QString::number(fExercici + 1)
                        + QStringLiteral(") AND (L_NUM_DOC IN (SELECT T_NUMERO FROM KDOTR WHERE (T_ESTADO<>'A') AND "
                                         "(NOT((T_ESTADO='M') AND (T_AF_NUM>0)))))");
    if (!parDesti.ExecSQL(sql))
        Falla(sql, parDesti.LastError());
    const tZ72DefTaula& kdlin = Taula(QStringLiteral("KDLIN"));
    using Clau = std::pair<QString, qint64>;
    const auto clau = [](const Fila& f) {
        return Clau{f.S(QStringLiteral("L_SERIE")), Enter(f.V(QStringLiteral("L_NUM_DOC")))};
    };
    // Work-order lines keep their numbers; only orders Y+1 already holds are refreshed.
    QHash<QString, int> indexY;
    std::map<Clau, Document> docsY;
    {
        Font f(fContext.ConnexioEmpresa(),
               QStringLiteral("SELECT KDLIN.*,KDOTR.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN JOIN KDOTR ON "
                              "(T_NUMERO=L_NUM_DOC) \r\nJOIN KDCLI ON (C_NUMERO=L_NUM_CLI) \r\nWHERE  ((L_CANAL='C5') AND "
                              "((T_AF_NUM IS NULL) OR (T_AF_NUM=0))) \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA "));
        indexY = f.Index;
        for (; !f.Eof; f.Next())
            docsY[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    QHash<QString, int> indexN;
    std::map<Clau, Document> docsN;
    {
        Font f(parDesti, QStringLiteral("SELECT KDLIN.*,KDOTR.*,C_NUMERO,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN LEFT JOIN "
                                        "KDOTR ON (T_NUMERO=L_NUM_DOC) JOIN KDCLI ON (C_NUMERO=L_NUM_CLI) \r\nWHERE  "
                                        "(L_CANAL='C5') \r\nORDER BY L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA "));
        indexN = f.Index;
        for (; !f.Eof; f.Next())
            docsN[clau(f.Actual)].Linies << f.Actual.Valors;
    }
    const CopiaFiles copiaLin(kdlin, QStringLiteral("KDLIN"), &indexY);
    Lot esborra(parDesti, QStringLiteral("DELETE FROM KDLIN WHERE (L_CANAL='C5') AND (L_SERIE=:V0) AND (L_NUM_DOC=:V1)"), 2,
                kFilesLotSegon, false);
    Lot copia(parDesti, copiaLin.Insert, int(copiaLin.Camps.size()), kFilesLotSegon, false);
    const auto escriu = [&](const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex) {
        for (const QVariantList& valors : parLinies) {
            ++Linia;
            copia.Afegeix(FilaCopiada(copiaLin, Fila{&parIndex, valors}));
        }
    };
    for (const auto& [k, n] : docsN) {
        AvancaProgres();
        const Fila capN{&indexN, n.Linies.first()};
        if (EsBuit(capN.V(QStringLiteral("T_NUMERO"))) || Enter(capN.V(QStringLiteral("T_AF_NUM"))) > 0)
            continue;
        const auto y = docsY.find(k);
        if (y == docsY.end())
            continue;
        const Fila capY{&indexY, y->second.Linies.first()};
        if (Enter(capY.V(QStringLiteral("T_CLI_NUM"))) != Enter(capN.V(QStringLiteral("T_CLI_NUM")))
            || capY.S(QStringLiteral("T_ART_COD")).trimmed() != capN.S(QStringLiteral("T_ART_COD")).trimmed())
            continue;
        const QString estatY = capY.S(QStringLiteral("T_ESTADO"));
        // A state of Y behind that of Y+1: the order stays as Y+1 has it.
        if (estatY < capN.S(QStringLiteral("T_ESTADO")))
            continue;
        esborra.Afegeix({k.first, k.second});
        const qint64 client = Enter(capN.V(QStringLiteral("C_NUMERO")));
        if (estatY == T("M") && client > 0) {
            AcumulaRiscClient(int(client), -TotalLinies(n.Linies, indexN, true));
            AcumulaRiscClient(int(client), TotalLinies(y->second.Linies, indexY, true));
        }
        esborra.Executa();
        Linia = 0;
        escriu(y->second.Linies, indexY);
        // Lines the order got in Y+1 follow those of Y.
        QList<QVariantList> noves;
        for (const QVariantList& valors : n.Linies)
            if (AnyDe(Fila{&indexN, valors}.V(QStringLiteral("L_FECH_DOC"))) > fExercici)
                noves << valors;
        escriu(noves, indexN);
    }
    esborra.Executa();
    copia.Executa();
}

void tKDCNCIProces::TraspassarRebuts(dal::Connection& parDesti, const QString& parTaula)
{
    const bool cobrament = parTaula == T("KDREV");
    const QString pendents = cobrament ? QStringLiteral("(R_IMP_COB=0) AND (R_STATUS<>0) AND (R_SERIE<>'*') ")
                                       : QStringLiteral("(R_IMP_PAG=0) AND (R_STATUS<>0) AND (R_SERIE<>'*') ");
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDCLI"),
                             QStringLiteral("SELECT DISTINCT R_NUM_CLI FROM KDREV\r\nWHERE (R_IMP_COB=0) AND (R_STATUS<>0) "
                                            "AND (R_SERIE<>'*') \r\nORDER BY R_NUM_CLI"));
    SincronitzaCodisNumerics(parDesti, QStringLiteral("KDPRO"),
                             QStringLiteral("SELECT DISTINCT R_NUM_PRO FROM KDREC\r\nWHERE (R_IMP_PAG=0) AND (R_STATUS<>0) "
                                            "AND (R_SERIE<>'*') \r\nORDER BY R_NUM_PRO"));
    // What Y+1 holds, by the key each receipt has in Y (the number of an invoice of Y is negated
    // there); every receipt counts, so a second run adds nothing.
    const QString part = cobrament ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    QSet<QString> existents;
    const auto clau = [&](const Fila& f, bool parDeY1) {
        qint64 n = Enter(f.V(QStringLiteral("R_NUM_FAC")));
        const int any = AnyDe(f.V(QStringLiteral("R_FECH_FAC")));
        if (parDeY1 && any == fExercici)
            n = std::abs(n);
        return f.S(QStringLiteral("R_SERIE")) + QChar(1) + QString::number(n) + QChar(1)
               + DataDe(f.V(QStringLiteral("R_FECH_FAC"))).toString(Qt::ISODate) + QChar(1)
               + QString::number(Enter(f.V(QStringLiteral("R_LINEA")))) + QChar(1)
               + QString::number(Enter(f.V(part)));
    };
    {
        Font n(parDesti, QStringLiteral("SELECT R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,") + part + QStringLiteral(" FROM ")
                             + parTaula + QStringLiteral(" WHERE R_SERIE<>'*'"));
        for (; !n.Eof; n.Next())
            existents.insert(clau(n.Actual, true));
    }
    const tZ72DefTaula& taula = Taula(parTaula);
    const CopiaFiles copiaRec(taula, parTaula);
    Lot lot(parDesti, copiaRec.Insert, int(copiaRec.Camps.size()), kFilesLotSegon, false);
    Font y(fContext.ConnexioEmpresa(), QStringLiteral("SELECT ") + copiaRec.Camps.join(u',') + QStringLiteral(" FROM ") + parTaula
                                           + QStringLiteral(" WHERE ") + pendents
                                           + QStringLiteral("ORDER BY R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA"));
    for (; !y.Eof; y.Next()) {
        if (existents.contains(clau(y.Actual, false)))
            continue;
        const Money rec = M(y.V(QStringLiteral("R_IMP_REC")));
        if (cobrament) {
            if (!rec.isZero() && (DataPosada(y.V(QStringLiteral("R_FECH_RGO"))) || M(y.V(QStringLiteral("R_IMP_COB"))).isZero()))
                AcumulaRiscClient(int(Enter(y.V(QStringLiteral("R_NUM_CLI")))), rec);
        } else if (M(y.V(QStringLiteral("R_IMP_PAG"))).isZero()) {
            AcumulaRiscProveidor(int(Enter(y.V(QStringLiteral("R_NUM_PRO")))), rec);
        }
        lot.Afegeix(FilaCopiada(copiaRec, y.Actual));
    }
    lot.Executa();
}

void tKDCNCIProces::AcumulaRiscClient(int parClient, Money parImport) { LlistaRisc_CLI[parClient] += parImport; }

void tKDCNCIProces::AcumulaRiscProveidor(int parProveidor, Money parImport)
{
    LlistaRisc_PRO[parProveidor] += parImport;
}

void tKDCNCIProces::ActualitzarRisc(dal::Connection& parDesti, const QString& parTaula, const QString& parCampNumero,
                                    const QString& parCampRisc, const QHash<int, Money>& parRisc)
{
    Lot lot(parDesti,
            QStringLiteral("UPDATE ") + parTaula + QStringLiteral(" SET ") + parCampRisc + u'=' + parCampRisc
                + QStringLiteral("+:V0 WHERE ") + parCampNumero + QStringLiteral("=:V1"),
            2, kFilesLotSegon, false);
    QList<int> claus = parRisc.keys();
    std::sort(claus.begin(), claus.end());
    for (int numero : std::as_const(claus))
        lot.Afegeix({QVariant::fromValue(parRisc.value(numero)), numero});
    lot.Executa();
}

// ---- The repair of 2016 ----

bool tKDCNCIProces::FerProcesArreglarDatesPagaments2016()
{
    fError.clear();
    RebutsEsborrats2016.clear();
    if (fExercici != 2016)
        return true;
    dal::Connection& c = fContext.ConnexioEmpresa();
    try {
        qint64 n = 0;
        {
            dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM KDREC WHERE (R_SERIE<>'*') AND (R_FECH_FAC<R_FECH_FCO)"));
            if (!q.Open() || q.Eof())
                Falla(q.SQL(), q.LastError());
            n = q.Value(0).toLongLong();
            q.Close();
        }
        if (n == 0)
            return true;
        fContadorMax = n;
        fContador = 0;
        if (OnTexte)
            OnTexte(Texte(29012, "Copiando los datos al ejercicio ") + QString::number(fExercici + 1));
        if (!c.StartTransaction())
            Falla(QStringLiteral("KDREC"), c.LastError());
        QStringList esborrats;
        try {
            Font f(c, QStringLiteral("SELECT DISTINCT A.R_SERIE,A.R_NUM_FAC,A.R_NUM_PRO,A.R_FECH_FAC FROM \r\nKDREC AS A JOIN "
                                     "KDREC AS B ON (B.R_SERIE=A.R_SERIE) AND (B.R_NUM_FAC=A.R_NUM_FAC) AND \r\n"
                                     "(B.R_NUM_PRO=A.R_NUM_PRO) AND (B.R_FECH_FAC=A.R_FECH_FCO) \r\nWHERE "
                                     "(A.R_FECH_FAC<A.R_FECH_FCO) AND (A.R_SERIE<>'*')"));
            QList<QVariantList> claus;
            for (; !f.Eof; f.Next()) {
                AvancaProgres();
                claus << f.Actual.Valors;
            }
            Lot esborra(c, QStringLiteral("DELETE FROM KDREC WHERE R_SERIE=:V0 AND R_NUM_FAC=:V1 AND R_NUM_PRO=:V2 AND "
                                          "R_FECH_FAC=:V3"),
                        4, 200, false);
            for (const QVariantList& k : std::as_const(claus)) {
                esborrats << QStringLiteral("KDREC %1/%2 proveedor %3 fecha %4")
                                 .arg(k.value(0).toString(), k.value(1).toString(), k.value(2).toString(),
                                      DataDe(k.value(3)).toString(Qt::ISODate));
                esborra.Afegeix(k);
            }
            esborra.Executa();
            // The two dates exchanged, one receipt at a time.
            for (;;) {
                dal::Query q(c, QStringLiteral("SELECT R_SERIE,R_NUM_FAC,R_NUM_PRO,R_FECH_FAC,R_LINEA,R_FECH_FCO FROM KDREC "
                                               "WHERE (R_SERIE>='A') AND (R_SERIE<='U') AND (R_FECH_FAC<R_FECH_FCO) {LIMIT(1)}"));
                if (!q.Open())
                    Falla(q.SQL(), q.LastError());
                if (q.Eof())
                    break;
                const QVariantList r = q.Row();
                q.Close();
                const QString sql = QStringLiteral("UPDATE KDREC SET R_FECH_FAC=:FCO, R_FECH_FCO=:FAC WHERE R_SERIE=:S AND "
                                                   "R_NUM_FAC=:N AND R_NUM_PRO=:P AND R_FECH_FAC=:FAC AND R_LINEA=:L");
                if (!c.ExecSQL(sql, {{QStringLiteral("FCO"), r.value(5)},
                                     {QStringLiteral("FAC"), r.value(3)},
                                     {QStringLiteral("S"), r.value(0)},
                                     {QStringLiteral("N"), r.value(1)},
                                     {QStringLiteral("P"), r.value(2)},
                                     {QStringLiteral("L"), r.value(4)}}))
                    Falla(sql, c.LastError());
                if (c.RowsAffected() == 0)
                    throw Exception(QStringLiteral("KDREC: receipt not updated"));
                AvancaProgres();
            }
            Pas(QStringLiteral("REPARACION2016"));
            if (!c.Commit())
                Falla(QStringLiteral("KDREC"), c.LastError());
        } catch (...) {
            c.Rollback();
            throw;
        }
        RebutsEsborrats2016 = esborrats;
        return true;
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    return false;
}
