// The new fiscal year process: its set-up, the questions asked before it runs, the tables it
// carries and the filter of each, and the next year's counters.
#include "KD.Tractaments.KDCNCI.Proces.h"

#include "KD.Tractaments.KDCNCI.Proces.Intern.h"

using namespace KDCNCIIntern;

// Reads each answer by the name the window gives it. The mode becomes 0, the first closing, when
// its value is not a number.
tKDCNCIRespostes tKDCNCIRespostes::DeOpcions(const tZ72Opcions& parOpcions)
{
    tKDCNCIRespostes r;
    // Compares as text, so a boolean true and the text "True" both count as yes, and anything else
    // counts as no.
    const auto si = [&](const char* nom) {
        return parOpcions.fBuscaValorOpcio(QLatin1String(nom)).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    r.Mode = parOpcions.fBuscaValorOpcio(QStringLiteral("Modo_Traspaso")).toInt();
    r.TotsArticles = si("Traspasar_Articulos_Sin_Existencia");
    r.Existencies = si("Traspasar_Existencias_Almacen");
    r.Rebuts = si("Traspasar_Recibos_Pendientes");
    // A date that comes out invalid is left so here; the constructor of tKDCNCIProces replaces it.
    r.PressupostosDesDe = DataDe(parOpcions.fBuscaValorOpcio(QStringLiteral("Traspasar_Presupuestos_Desde_Fecha")));
    return r;
}

// Keeps a reference to the context but its own copy of the answers, so the context must outlive
// the worker.
tKDCNCIProces::tKDCNCIProces(tZ72DadesDeThread& parContext, const tKDCNCIRespostes& parRespostes)
    : fContext(parContext), fRespostes(parRespostes)
{
    fExercici = fContext.Exercici().toInt();
    fNumEmpresa = fContext.NumEmpresa();
    fPrograma2 = fContext.Identitat().Programa2;
    // The article subquery puts this date into its SQL, so it must be valid. With 2024 open the
    // fallback is 1 October 2024; an open year that is not a positive number gives 1 October of
    // the current year.
    if (!fRespostes.PressupostosDesDe.isValid())
        fRespostes.PressupostosDesDe = QDate(fExercici > 0 ? fExercici : QDate::currentDate().year(), 10, 1);
}

tKDCNCIProces::~tKDCNCIProces() = default;

// Tickets are counted first, so when both tickets and cash rows are pending the answer is Tiquets.
tKDCNCIPendents tKDCNCIProces::ComprovaPendents(tZ72DadesDeThread& parContext)
{
    // COUNT(*) yields a row even for an empty table, so an empty result is treated as a failed
    // query and not as zero.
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
    // Rows of type S, M and R do not stop the closing. Those of type S not yet accumulated are the
    // ones DonaFiltreTaula selects for the next year.
    if (compta(QStringLiteral("SELECT COUNT(*) FROM KDCAJ WHERE (J_ACUMULAD<>'S') AND (J_TIPO_REG<>'S') AND "
                              "(J_TIPO_REG<>'M') AND (J_TIPO_REG<>'R')"))
        > 0)
        return tKDCNCIPendents::Caixa;
    return tKDCNCIPendents::Cap;
}

// Tests by trying to connect to the database of the open year plus one: with 2024 open it tries
// 2025. The version flag is written before the attempt, so it is valid even when the answer is
// false.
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

// Counts one more row and reports when the whole percentage changes, and also every 100 rows so
// that long runs keep calling back. With 5000 rows expected, row 49 gives 0 and row 50 gives 1.
// The cap at 100 covers runs that handle more rows than were counted beforehand, and a total of
// zero returns before the division.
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

// The reference points into the table list of the context, so it holds only while that list is
// unchanged. An unknown name raises instead of giving an index of -1.
const tZ72DefTaula& tKDCNCIProces::Taula(const QString& parNom) const
{
    const int i = fContext.QuinaTaulaEs(parNom);
    if (i < 0)
        throw Exception(QStringLiteral("Tabla %1 no definida").arg(parNom));
    return fContext.Taules[size_t(i)];
}

// KDCAJ is not on the list because part of it is carried, under the condition in DonaFiltreTaula.
bool tKDCNCIProces::EsTaulaTraspassable(const QString& parTaula)
{
    static const QStringList noCopiades = {QStringLiteral("KDBLQ"), QStringLiteral("KDFAC"), QStringLiteral("KDCRC"),
                                           QStringLiteral("KDMOV"), QStringLiteral("KDCLG"), QStringLiteral("KDTIK")};
    return !noCopiades.contains(parTaula.toUpper());
}

// Selects the articles with no stock that nothing else refers to. Each LEFT JOIN looks for one
// kind of use and the WHERE keeps the article only if every joined key is NULL, that is, if no use
// was found. The conditions on the lines must stay in the ON part, since in the WHERE they would
// discard the very articles without lines. With 1 October 2024 as the date, a C0 line of 15
// September does not keep an article, but one of 1 October does.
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

// When articles are left behind, the tables that hold article codes are filtered with the same
// subquery as KDART, so that they do not keep rows of an article that was not carried. A new table
// with an article code needs its own condition here.
QString tKDCNCIProces::DonaFiltreTaula(const QString& parTaula) const
{
    const QString t = parTaula.toUpper();
    const QString y1 = QString::number(fExercici + 1);
    if (!fRespostes.TotsArticles) {
        const QString i = SubconsultaArticlesInactius();
        // The NULL test is needed because NULL NOT IN (...) is not true in SQL, and rows without
        // an article would be lost. KDPRM does the same.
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
        // Only the rows that belong to KDART are tested against the article list; those of other
        // tables pass.
        if (t == T("KDANX"))
            return QStringLiteral("(X_TABLA<>'KDART') OR (X_CODIGO NOT IN (") + i + QStringLiteral("))");
    } else if (t == T("KDPAR")) {
        return QStringLiteral("Z_EXISTEN<>0");
    }
    if (t == T("KDLNV"))
        return QStringLiteral("{YEAR(E_FECHA)}>=") + y1;
    if (t == T("KDOTR"))
        return QStringLiteral("((T_AF_NUM IS NULL) OR (T_AF_NUM=0)) AND (T_ESTADO<>'R')");
    // Leaves out a row only if its status is R and its date falls before the new year: closing
    // 2024, an R row dated 2024 stays behind and one dated 2025 is carried.
    if (t == T("KDCRM"))
        return QStringLiteral("(NOT((X_STATUS='R') AND ({YEAR(X_FECHA_F)}<") + y1 + QStringLiteral(")))");
    if (t == T("KDRME"))
        return QStringLiteral("{YEAR(R_FECHA)}>=") + y1;
    if (t == T("KDCAJ"))
        return QStringLiteral("J_TIPO_REG='S' AND J_ACUMULAD<>'S'");
    return {};
}


// The UPDATE has no WHERE, so it touches every row of KDINI, and it changes nothing if the
// settings row has not been copied yet. It commits on the connection it is given, so a caller
// cannot undo it with a later rollback.
void tKDCNCIProces::ActualitzaKDININouExercici(dal::Connection& parConnexio, bool parInicialitzaComptadorPressupost)
{
    QString sql = QStringLiteral("UPDATE KDINI SET I_EJERCIC=:EJERCICIO");
    // Adds I_BLOQ_M1 to I_BLOQ_M12, so all twelve month flags start as N.
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(",I_BLOQ_M%1='N'").arg(m);
    sql += QStringLiteral(",I_N_MOVALM=0,I_N_TICKET=0,I_N_CAJA=0,I_N_CAP=0");
    // Without this flag the counter keeps the value copied from the closed year.
    if (parInicialitzaComptadorPressupost)
        sql += QStringLiteral(",I_N_PRESUP=0");
    if (!parConnexio.ExecSQL(sql, {{QStringLiteral("EJERCICIO"), fExercici + 1}}))
        Falla(sql, parConnexio.LastError());
    parConnexio.Commit();
}
