#include "KD.Informes.Fiscalitat.KDDVIV_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.FormatsImpressio.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Textos.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QString Empresa(tZ72DadesDeThread* th, const char* camp)
{
    if (th == nullptr)
        return {};
    try {
        return th->ValorINI(L(camp)).toString().trimmed();
    } catch (...) {
        return {};
    }
}

Money Diners(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.typeId() == QMetaType::QString)
        return TextAMoneda(v.toString());
    return Money::fromDouble(v.toDouble());
}

QDate Data(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QString Text(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }

// The department amount of a setting: the column "F_IMP_DEP" + the setting's value, 0 when blank.
Money ImportDepartament(const QVariantMap& fila, const QString& valor)
{
    if (valor.trimmed().isEmpty())
        return {};
    return Diners(fila.value(L("F_IMP_DEP") + valor.trimmed()));
}

Money ImportEspecial(const QVariantMap& fila, const tKDDVIVEmpresa& e, Money tipusBanda)
{
    if (e.EmbalatgeTransport) {
        Money r;
        if (TextAEnter(e.DepEmb) != 0)
            r += ImportDepartament(fila, e.DepEmb);
        if (TextAEnter(e.DepTra) != 0)
            r += ImportDepartament(fila, e.DepTra);
        return r;
    }
    if (e.SuplidsIrpf && !e.DepSup.trimmed().isEmpty() && tipusBanda.isZero())
        return ImportDepartament(fila, e.DepSup);
    return {};
}

QString TextTipus(Money m) { return MonedaAText(m); }

QString TextInformeOReserva(int idioma, int id, const char* reserva)
{
    QString t;
    if (ExisteixGLOB())
        t = idioma >= 1 && idioma <= 3 ? IdiomaLlistats(idioma).LlegeixText(id) : Idioma().LlegeixText(id);
    return t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(reserva) : t;
}

void FnTituloTotalIVAPeriodo(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || !i->Avaluador)
        return;
    tKDFilaAvaluador f(i->Avaluador.get());
    r = tKDDVIV_B::TituloTotalIVAPeriodo(f.TeCamp(L("Periodo")) ? f.Valor(L("Periodo")).toString() : QString(), i->NumeroIdioma);
}

void CreaPipe(tKDDVIVVariables& v)
{
    tZ72DefTaula def;
    def.Nom = L("JXTEM");
    auto& c = def.DefCamps;
    c.Add(L("ID"), tNumeric, tcPrimarykey, 12, 0, d_Lectura);
    c.Add(L("F_CANAL"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(L("F_SERIE"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(L("Parte"), tNumeric, tcNormal, 1, 0, d_Lectura);
    c.Add(L("Periodo"), tCaracter, tcNormal, 2, 0, d_Lectura);
    c.Add(L("F_NUM_FAC"), tNumeric, tcNormal, 12, 0, d_Lectura);
    c.Add(L("Pago"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(L("F_FECH_FAC"), tData, tcNormal, 8, 0, d_Lectura);
    c.Add(L("F_NUM_CLI"), tNumeric, tcNormal, 8, 0, d_Lectura);
    c.Add(L("C_NUMERO"), tNumeric, tcNormal, 8, 0, d_Lectura);
    c.Add(L("C_EMPRESA"), tCaracter, tcNormal, 40, 0, d_Lectura);
    c.Add(L("C_NIF"), tCaracter, tcNormal, 14, 0, d_Lectura);
    if (v.HayIvaCaja) {
        c.Add(L("Iban"), tCaracter, tcNormal, 34, 0, d_Lectura);
        c.Add(L("LineaCobroIvaCaja"), tCaracter, tcNormal, 1, 0, d_Lectura);
    }
    c.Add(L("Base"), tMoneda, tcNormal, 13, 2, d_Lectura);
    c.Add(L("Letra"), tCaracter, tcNormal, 1, 0, d_Lectura);
    c.Add(L("Iva"), tNumericPositiu, tcNormal, 5, 2, d_Lectura);
    c.Add(L("Cuota"), tMoneda, tcNormal, 13, 2, d_Lectura);
    if (v.Connexio)
        if (MemoryTable* t = v.Connexio->Table(def.Nom))
            v.Connexio->FreeTable(t);
    v.Pipe = CreaTaulaTemporal(v.Connexio, def, false);
}

void EscriuFila(tKDDVIVVariables& v, const tKDDVIVFila& f)
{
    MemoryTable& p = *v.Pipe;
    p.Append();
    p.SetValue(L("F_CANAL"), L("C"));
    p.SetValue(L("F_SERIE"), f.Serie);
    p.SetValue(L("Parte"), f.Parte);
    p.SetValue(L("Periodo"), f.Periodo);
    p.SetValue(L("F_NUM_FAC"), f.AmbDocument ? f.NumFac : 0);
    p.SetValue(L("Pago"), f.AmbDocument ? f.Pago : QString());
    if (f.AmbDocument && f.Data.isValid())
        p.SetValue(L("F_FECH_FAC"), f.Data);
    p.SetValue(L("F_NUM_CLI"), f.AmbDocument ? f.Client : 0);
    p.SetValue(L("C_NUMERO"), f.AmbDocument ? f.Client : 0);
    p.SetValue(L("C_EMPRESA"), f.AmbDocument ? f.Nom.left(40) : QString());
    p.SetValue(L("C_NIF"), f.AmbDocument ? f.Nif.left(14) : QString());
    if (v.HayIvaCaja) {
        p.SetValue(L("Iban"), f.AmbDocument ? f.Iban.left(34) : QString());
        p.SetValue(L("LineaCobroIvaCaja"), f.Cobrament ? L("S") : L("N"));
    }
    p.SetValue(L("Base"), QVariant::fromValue(f.Base));
    p.SetValue(L("Letra"), f.Letra);
    p.SetValue(L("Iva"), QVariant::fromValue(f.Iva));
    p.SetValue(L("Cuota"), QVariant::fromValue(f.Cuota));
    p.Post();
}

// Reads the report's statement, adapted as the engine adapts it, into the variables' rows.
void LlegeixFiles(tLLInforme& inf, tKDDVIVVariables& v)
{
    v.Files.clear();
    v.Seguent = 0;
    tZ72DadesDeThread* th = ThreadDe(inf);
    dal::Connection* cx = inf.ConnexioSQL;
    if (cx == nullptr && th != nullptr && th->ConnexioEmpresa().Connected())
        cx = &th->ConnexioEmpresa();
    if (cx == nullptr || inf.SQL.trimmed().isEmpty())
        return;
    try {
        QString sql = AdaptaSQLSegonsOpcions(inf.SQL, inf.Opcions);
        sql = AdaptaSQLaFnQ8(sql, inf.ThreadZ72Ptr);
        sql = AdaptaSQLaMySQL(sql, inf.ThreadZ72Ptr);
        dal::Query q(*cx, sql);
        if (!q.Open()) {
            inf.RegistraErrorFormula(inf, q.LastError().message);
            return;
        }
        QStringList noms;
        for (int c = 0; c < q.FieldCount(); ++c)
            noms << q.Field(c).name.toUpper();
        for (; !q.Eof(); q.Next()) {
            QVariantMap f;
            for (int c = 0; c < noms.size(); ++c)
                f.insert(noms[c], q.Value(c));
            v.Files.append(f);
        }
        q.Close();
    } catch (const std::exception& e) {
        inf.RegistraErrorFormula(inf, QString::fromStdString(e.what()));
        v.Files.clear();
    }
}

// Loads query rows until one gives pipe rows (or the rows run out); the pipe on the first new row.
void CarregaSeguentFactura(tKDDVIVVariables& v)
{
    while (v.Seguent < v.Files.size()) {
        const QList<tKDDVIVFila> files =
            tKDDVIV_B::FilesDeFactura(v.Files.at(v.Seguent++), v.Empresa, v.SumarTrimestres, v.HayIvaCaja);
        if (files.isEmpty())
            continue;
        int primera = -1;
        for (const tKDDVIVFila& f : files) {
            EscriuFila(v, f);
            if (primera < 0)
                primera = v.Pipe->RecNo();
            tKDDVIV_B::Acumula(v, f);
        }
        v.Pipe->GotoRecNo(primera);
        return;
    }
}

}  // namespace

tKDDVIVEmpresa tKDDVIVEmpresa::DeLEmpresa(tZ72DadesDeThread* th)
{
    tKDDVIVEmpresa e;
    if (th == nullptr)
        return e;
    e.Banda3Especial = EsTipusIvaDepartamentEspecial(3, th);
    e.TipusIva3 = DonaPercentatgeIva(2, th);
    e.TipusRe3 = DonaPercentatgeIva(5, th);
    e.EmbalatgeTransport = EmbalatgeTransportActiu(th);
    e.SuplidsIrpf = SuplidsAmbIrpf(th);
    e.DepEmb = Empresa(th, "I_DEP_EMB");
    e.DepTra = Empresa(th, "I_DEP_TRA");
    e.DepSup = Empresa(th, "I_DEP_SUP");
    return e;
}

bool tKDDVIV_B::HayIvaCaja(const QString& parSerie, tZ72DadesDeThread* th)
{
    if (parSerie.trimmed() == u"V")
        return false;
    int any = TextAEnter(Empresa(th, "I_EJERCIC"));
    if (any > 0 && any < 100)
        any += 2000;
    return any >= 2014 && Empresa(th, "I_IVA_CAJA").toUpper() == u"S";
}

QDate tKDDVIV_B::DataFinalPredefinida()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

QDate tKDDVIV_B::DataInicialPredefinida(tZ72DadesDeThread* th)
{
    int any = TextAEnter(Empresa(th, "I_EJERCIC"));
    if (any > 0 && any < 100)
        any += 2000;
    return QDate(any > 0 ? any : DataFinalPredefinida().year(), 1, 1);
}

QDate tKDDVIV_B::DataFinalProposada(const QString& parSerie, tZ72DadesDeThread* th)
{
    const QString s = parSerie.trimmed();
    if (s.isEmpty() || s == u"V" || th == nullptr)
        return DataFinalPredefinida();
    const QDate d = DonaDataFacturaExtrem(s, 4, th);
    return d.isValid() ? d : DataFinalPredefinida();
}

bool tKDDVIV_B::Dates(const tZ72Opcions& o, tZ72DadesDeThread* th, QDate& parInicial, QDate& parFinal, QString* parMissatge)
{
    const auto llegeix = [&](const char* nom, const QDate& predefinida, QDate& d, const char* error) {
        const QVariant v = o.fBuscaValorOpcio(L(nom));
        const bool buida = !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
        d = buida ? predefinida : DataDeResposta(v);
        if (!d.isValid() && parMissatge != nullptr)
            *parMissatge = QString::fromUtf8(error);
        return d.isValid();
    };
    if (!llegeix("Fecha_Inicial", DataInicialPredefinida(th), parInicial, "La fecha inicial no es una fecha válida.")
        || !llegeix("Fecha_Final", DataFinalPredefinida(), parFinal, "La fecha final no es una fecha válida."))
        return false;
    if (parInicial > parFinal) {
        if (parMissatge != nullptr)
            *parMissatge = QString::fromUtf8("La fecha inicial es posterior a la fecha final.");
        return false;
    }
    return true;
}

QString tKDDVIV_B::SQL(const QString& parSerie, const QDate& parInicial, const QDate& parFinal, const QString& G,
                       bool parHayIvaCaja)
{
    const QString serie = parSerie.trimmed();
    const QString S = serie.isEmpty() ? L("(KDFAC.F_SERIE <> '_') ") : L("(KDFAC.F_SERIE = ") + CometesSQL(serie) + L(") ");
    const QString D = L("((KDFAC.F_FECH_FAC>=") + DataSQL(true, parInicial) + L(") AND  (KDFAC.F_FECH_FAC<=")
                      + DataSQL(true, parFinal) + L(")) ");
    const QString SD = S + L("AND ") + D;
    const QString D1 = DataSQL(true, QDate(2010, 7, 1)), D2 = DataSQL(true, QDate(2012, 9, 1));
    const QString tipus = L("{fn IIF(F_FECH_FCO<") + D1 + L(",16.00,{fn IIF(F_FECH_FCO<") + D2 + L(",18.00,") + G + L(")})}");
    const QString deps = L("F_IMP_DEP0,F_IMP_DEP1,F_IMP_DEP2,F_IMP_DEP3,F_IMP_DEP4,F_IMP_DEP5,F_IMP_DEP6,F_IMP_DEP7,F_IMP_DEP8,F_IMP_DEP9");
    const QString bandes = L("F_B_IMPO1, F_T_IVA1, F_T_RE1, F_IMP_IVA1, F_B_IMPO2, F_T_IVA2, F_T_RE2, F_IMP_IVA2, F_B_IMPO3, F_T_IVA3, "
                             "F_T_RE3, F_IMP_IVA3, ")
                           + deps;
    const QString comuns = L("F_SERIE, F_NUM_FAC, COBRO, DATA, F_NUM_CLI, F_NOM_CLPR, F_NIF_CLPR, ") + bandes + L(",R_IBAN_BCO, R_IMP_COB, ");
    QString r = L("SELECT PARTE, ") + comuns + L("C_CL_IVA, C_NOM_FIS FROM (SELECT 1 AS PARTE, ") + comuns
                + L("Q.C_CL_IVA, Q.C_NOM_FIS FROM ( SELECT F_SERIE, F_NUM_FAC, '' AS COBRO, F_FECH_FAC AS DATA, F_NUM_CLI, "
                    "F_NOM_CLPR, F_NIF_CLPR, ")
                + bandes
                + L(",'' AS R_IBAN_BCO, 0 AS R_IMP_COB, KDCLI.C_CL_IVA, KDCLI.C_NOM_FIS FROM KDFAC LEFT JOIN KDCLI ON "
                    "(KDFAC.F_NUM_CLI = KDCLI.C_NUMERO) WHERE (KDFAC.F_CANAL = 'C') AND ")
                + SD;
    if (parHayIvaCaja)
        r += L("UNION ALL SELECT F_SERIE, F_NUM_FAC, 'C' AS COBRO, R_VEN_REC AS DATA, F_NUM_CLI, F_NOM_CLPR, F_NIF_CLPR, ") + bandes
             + L(",KDREV.R_IBAN_BCO, KDREV.R_IMP_COB, '' AS C_CL_IVA, C_NOM_FIS FROM KDFAC INNER JOIN KDREV ON ((KDFAC.F_SERIE = "
                 "KDREV.R_SERIE) AND (KDFAC.F_NUM_FAC = KDREV.R_NUM_FAC) AND (KDREV.R_IMP_COB > 0)) LEFT JOIN KDCLI ON "
                 "(KDFAC.F_NUM_CLI = KDCLI.C_NUMERO) WHERE (KDFAC.F_CANAL = 'C') AND (KDFAC.F_SERIE <> '_') AND ")
             + SD;
    // Sections 2 and 3 read purchase invoices only.
    r += L(") AS Q UNION ALL SELECT 2 AS PARTE, 'V' AS F_SERIE, F_NUM_FAC, '' AS COBRO, F_FECH_FAC AS DATA, F_NUM_CLI, F_NOM_CLPR, "
           "F_NIF_CLPR, F_B_IMPO1, ")
         + tipus + L(" AS F_T_IVA1, F_T_RE1, ROUND(F_B_IMPO1*") + tipus
         + L("/100,2) AS F_IMP_IVA1, F_B_IMPO2, F_T_IVA2, F_T_RE2, F_IMP_IVA2, F_B_IMPO3, F_T_IVA3, F_T_RE3, F_IMP_IVA3, ") + deps
         + L(",'' AS R_IBAN_BCO, 0 AS R_IMP_COB, 'V' AS C_CL_IVA, P_NOM_FIS AS C_NOM_FIS FROM KDFAC LEFT JOIN KDPRO ON "
             "(KDFAC.F_NUM_PRO = KDPRO.P_NUMERO) WHERE (KDFAC.F_CANAL = 'P') AND (P_CL_IVA = 'V') AND ")
         + SD
         + L("UNION ALL SELECT 3 AS PARTE, '0' AS F_SERIE, F_NUM_FAC, '' AS COBRO, F_FECH_FAC AS DATA, F_NUM_CLI, F_NOM_CLPR, "
             "F_NIF_CLPR, ")
         + bandes
         + L(",'' AS R_IBAN_BCO, 0 AS R_IMP_COB, 'C' AS C_CL_IVA, P_NOM_FIS AS C_NOM_FIS FROM KDFAC LEFT JOIN KDPRO ON "
             "(KDFAC.F_NUM_PRO = KDPRO.P_NUMERO) WHERE (KDFAC.F_CANAL = 'P') AND (P_CL_IVA = 'C') AND ")
         + SD + L(") AS Q2 ORDER BY PARTE, F_SERIE, DATA, F_NUM_FAC");
    return r;
}

QList<tKDDVIVFila> tKDDVIV_B::FilesDeFactura(const QVariantMap& q, const tKDDVIVEmpresa& e, bool parSumarTrimestres,
                                             bool parHayIvaCaja)
{
    QList<tKDDVIVFila> r;
    const QDate data = Data(q.value(L("DATA")));
    const int parte = int(TextAEnter(Text(q.value(L("PARTE")))));
    const QString serie = Text(q.value(L("F_SERIE")));
    const bool cobrament = Text(q.value(L("COBRO"))) == u"C";
    const qint64 client = q.value(L("F_NUM_CLI")).toLongLong();
    const QString clauIva = Text(q.value(L("C_CL_IVA")));
    const QString nom = client != 0 ? TriaTextNoBuit(Text(q.value(L("F_NOM_CLPR"))), Text(q.value(L("C_NOM_FIS"))))
                                    : Text(q.value(L("F_NOM_CLPR")));
    const tKDDVIVLista llista = serie == u"V" ? lAutoISP : serie == u"0" ? lIntra : lNormal;
    const QString periode =
        parSumarTrimestres && data.isValid() ? QString::number((data.month() - 1) / 3 + 1) + u'T' : QString();

    bool primeraFila = true, dadesEscrites = false, especialTrobada = false;
    // The collected share of a collection row, in percent to four decimals; an invoice whose bases
    // and VAT add up to nothing has nothing to share.
    Money part;
    if (cobrament) {
        Money total;
        for (int b = 1; b <= 3; ++b)
            total += Diners(q.value(QStringLiteral("F_B_IMPO%1").arg(b))) + Diners(q.value(QStringLiteral("F_IMP_IVA%1").arg(b)));
        if (!total.isZero()) {
            __int128 a = __int128(Diners(q.value(L("R_IMP_COB"))).units()) * 100 * Money::Scale, b = total.units();
            if (b < 0) {
                a = -a;
                b = -b;
            }
            part = Money::fromUnits(DivideixMeitatsAParells(a, b));
        }
    }

    const auto afegeix = [&](Money base, Money tipus, Money quota, const QString& marca, const QString& tipusText,
                             bool especial) {
        if (especial && clauIva == u"C")
            tipus = Money();
        if (especial && e.SuplidsIrpf) {
            base = Money();
            tipus = Money();
        }
        if (especial && !primeraFila)
            return;
        tKDDVIVFila f;
        f.Serie = serie;
        f.Parte = parte;
        f.Periodo = periode;
        f.AmbDocument = !dadesEscrites;
        f.NumFac = q.value(L("F_NUM_FAC")).toLongLong();
        f.Pago = cobrament ? L("C") : QString();
        f.Data = data;
        f.Client = client;
        f.Nom = nom;
        f.Nif = Text(q.value(L("F_NIF_CLPR")));
        f.Iban = Text(q.value(L("R_IBAN_BCO")));
        f.Cobrament = cobrament;
        tTKDDVariables::AssignarClauIvaVendes(f.LletraAcum, llista, clauIva, tipus, marca);
        f.Base = marca.isEmpty() ? base : Money();
        f.Letra = marca.isEmpty() ? QString() : f.LletraAcum;
        f.Iva = tipus;
        f.Cuota = quota;
        f.Tipus = tipusText;
        f.Marca = marca;
        f.BaseAcum = base;
        r << f;
        dadesEscrites = true;
    };

    for (int b = 1; b <= 3; ++b) {
        const Money B = Diners(q.value(QStringLiteral("F_B_IMPO%1").arg(b)));
        const Money T = Diners(q.value(QStringLiteral("F_T_IVA%1").arg(b)));
        const Money R = Diners(q.value(QStringLiteral("F_T_RE%1").arg(b)));
        const Money V = Diners(q.value(QStringLiteral("F_IMP_IVA%1").arg(b)));
        if (b > 1 && B.isZero())
            continue;
        // The special-departments band, found once per query row.
        bool especial = false;
        if (!especialTrobada && e.Banda3Especial && (T == e.TipusIva3 || R == e.TipusRe3) && B == ImportEspecial(q, e, T)) {
            especial = true;
            especialTrobada = true;
        }
        if (!cobrament) {
            // The invoice's own amounts: its band's VAT holds the surcharge, which is split off as
            // the invoice and the accounting entries split it, so that the book adds up to them.
            const Money recarrec = R.isZero() ? Money() : ArrodoneixBaseXTipus(B, R);
            const Money quota = b == 1 && llista == lIntra ? ArrodoneixBaseXTipus(B, T) : V - recarrec;
            afegeix(B, T, quota, QString(), TextTipus(T), especial);
            if (b == 1)
                primeraFila = false;
            if (!R.isZero() && (b > 1 || !B.isZero()))
                afegeix(B, R, recarrec, L("R"), L("R") + TextTipus(R), especial);
        } else {
            const Money base = ArrodoneixBaseXTipus(B, part);
            const Money quota = R.isZero() ? ArrodoneixBaseXTipus(V, part) : ArrodoneixBaseXTipus(base, T);
            afegeix(base, T, quota, QString(), TextTipus(T), especial);
            if (b == 1)
                primeraFila = false;
            if (!R.isZero() && (b > 1 || !B.isZero()))
                afegeix(base, R, ArrodoneixBaseXTipus(base, R), L("R"), L("R") + TextTipus(R), especial);
        }
    }
    Q_UNUSED(parHayIvaCaja);
    return r;
}

void tKDDVIV_B::Acumula(tTKDDVariables& v, const tKDDVIVFila& f)
{
    if (f.Cobrament)
        v.AcumulaIvaCaixa(f.Parte, f.Serie, f.Periodo, f.Tipus, f.Marca, f.LletraAcum, f.Iva, Money(), f.BaseAcum, f.Cuota);
    else
        v.AcumulaIva(f.Parte, f.Serie, f.Periodo, f.Tipus, f.Marca, f.LletraAcum, f.Iva, Money(), f.BaseAcum, f.Cuota);
}

QString tKDDVIV_B::TituloTotalIVAPeriodo(const QString& parPeriodo, int parIdioma)
{
    static const char* const kTrimestres[] = {"", "primer trimestre", "segundo trimestre", "tercer trimestre", "cuarto trimestre"};
    const int n = int(TextAEnter(parPeriodo));
    if (parPeriodo.size() >= 2 && parPeriodo.at(1) == u'T')
        return TextInformeOReserva(parIdioma, 25700, "Total IVA") + u' '
               + TextInformeOReserva(parIdioma, 43261 + n, n >= 1 && n <= 4 ? kTrimestres[n] : "");
    return TextInformeOReserva(parIdioma, 25706, "Total IVA") + u' ' + TextInformeOReserva(parIdioma, 43249 + n, "del periodo");
}

bool tKDDVIV_B::Previ(tLLComponent& parComponent)
{
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    if (i == nullptr)
        return true;
    tZ72DadesDeThread* th = ThreadDe(*i);
    tZ72Opcions& o = i->Opcions;
    QDate inicial, final_;
    if (!Dates(o, th, inicial, final_))
        return false;
    const QString serie = o.fBuscaValorOpcio(L("Serie")).toString().trimmed();
    // The answers as the formats print them, missing ones with their defaults.
    o.fPosaValorOpcio(L("Serie"), serie);
    o.fPosaValorOpcio(L("Fecha_Inicial"), inicial.toString(QStringLiteral("dd/MM/yy")));
    o.fPosaValorOpcio(L("Fecha_Final"), final_.toString(QStringLiteral("dd/MM/yy")));
    o.fPosaValorOpcio(L("Sumar_Trimestres"), o.fBuscaValorOpcio(L("Sumar_Trimestres")).toString().trimmed() == u"1" ? L("1") : L("0"));
    if (o.fBuscaValorOpcio(L("Modalidad")).toString().trimmed().isEmpty())
        o.fPosaValorOpcio(L("Modalidad"), L("0"));
    auto vars = std::make_unique<tKDDVIVVariables>();
    tKDDVIVVariables* v = vars.get();
    v->HayIvaCaja = o.ExisteixOpcio(L("HayIvaCaja")) ? o.fBuscaValorOpcio(L("HayIvaCaja")).toBool() : HayIvaCaja(serie, th);
    o.fPosaValorOpcio(L("HayIvaCaja"), v->HayIvaCaja);
    v->SumarTrimestres = o.fBuscaValorOpcio(L("Sumar_Trimestres")).toString().trimmed() == u"1";
    v->Empresa = tKDDVIVEmpresa::DeLEmpresa(th);
    i->Variables = std::move(vars);
    const QString general = MonedaATextAmbPunt(th != nullptr ? DonaPercentatgeIva(0, th) : Money());
    o.fPosaValorOpcio(L("SQL"), SQL(serie, inicial, final_, general.isEmpty() ? L("0") : general, v->HayIvaCaja));
    // The loader reads every row itself: the engine's own query only shows that the data open.
    o.fPosaValorOpcio(L("{ConsultaPIPESoloApertura}"), L("S"));
    i->OnCarregaRegistresaTaulaPIPE = &tKDDVIV_B::CarregaRegistres;
    if (i->Avaluador) {
        tTKDDVariables::AfegeixFuncions(*i);
        if (i->Avaluador->Functions().IndexOf(L("TituloTotalIVAPeriodo")) < 0) {
            TFunctionRecord r;
            tLLAvaluador::FunctionRecordPredefinit(r);
            r.Name = L("TituloTotalIVAPeriodo");
            r.ResultType = rdtString;
            r.Function.S = FnTituloTotalIVAPeriodo;
            i->Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(i));
        }
    }
    return true;
}

void tKDDVIV_B::CarregaRegistres(tLLInforme& parInforme, MemoryTable*& parTaulaPIPE, tLLSalta parMoviment)
{
    auto* v = dynamic_cast<tKDDVIVVariables*>(parInforme.Variables.get());
    if (v == nullptr)
        return;
    if (parMoviment == tLLS_TornaUltimAcceditPerPintarPeuGrup || parMoviment == tLLS_TornaUltimAcceditContinua) {
        v->RecuperaUltimsValors();
        parTaulaPIPE = v->Pipe;
        return;
    }
    try {
        if (parMoviment == tLLS_Primer || v->Pipe == nullptr) {
            CreaPipe(*v);
            LlegeixFiles(parInforme, *v);
        }
    } catch (const std::exception& e) {
        parInforme.RegistraErrorFormula(parInforme, QString::fromStdString(e.what()));
        v->Pipe = nullptr;
    }
    parTaulaPIPE = v->Pipe;
    if (v->Pipe == nullptr)
        return;
    v->ValorsActualsAAnteriors();
    CarregaSeguentFactura(*v);
}
