/*
 * Loads, saves and deletes work orders: one header row in KDOTR and its lines in KDLIN under
 * channel "C5". Loading finds a number, fills the header, derives state, series and tax rates from
 * it, and then reads the lines with the column layout set in the constructor. Saving writes
 * header, customer risk, lines, extra fields and held stock in one transaction, using the rates
 * and the read-only mark left by the last load. Customer risk travels as a text snapshot that
 * holds the amount to add when the order's earlier effect must be undone. The customer and article
 * lookups double as caches.
 */
#include "KD.Operacions.OrdresTreball_B.h"

#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// Both kinds of null become an empty text, so a numeric conversion after it gives 0 and an
// emptiness test covers a missing value.
QString Text(const QVariant& v) { return (v.isNull() || EsVariantNull(v)) ? QString() : v.toString(); }
// A blank text is stored as NULL, not as an empty string; any other text loses the spaces at both
// ends.
QVariant NulSiBuit(const QString& t) { return t.trimmed().isEmpty() ? VariantNull() : QVariant(t.trimmed()); }
QVariant DataONul(const QDate& d) { return d.isValid() ? QVariant(d) : VariantNull(); }

QVariant V(Money m) { return QVariant::fromValue(m); }

// Right-trimmed text.
QString TreuDreta(const QString& t)
{
    // Spaces at the left are kept, because in descriptions they can be indentation; only the end
    // is cut.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

// Every statement on KDLIN here, the extra fields and the held stock movements use this channel;
// with another value in one of them, the lines of an order would no longer be found together.
const QString kCanal = QStringLiteral("C5");

}  // namespace

// Joins document type, series and number: "F", "A" and 123 give "FA123", and a number 0 is left
// out. Without a type the whole text is empty, whatever the series and number hold.
// DesprésDeCarregar reads the type and the series back by their position in this text.
QString tKDOTRCapcalera::SNUM_FAC() const
{
    if (AF.trimmed().isEmpty())
        return {};
    return AF.trimmed() + AFSerie.trimmed() + (AFNumero ? QString::number(AFNumero) : QString());
}

// The customer takes exactly 10 characters, padded or cut, and the amount follows.
// ImportAcumulatRisc, Grava and Esborra cut the text at that same position, so the width must
// change in all of them at once.
QString PreparaAcumulatRisc(const QString& parClient, bool parNova, tKDOTREstatus parEstat, Money parTotal)
{
    // The sign is turned here: a delivered order of 100 gives -100, which can later be added as it
    // is to take the order out of the risk. A new order, or one in another state, has added
    // nothing and gives 0.
    const Money import = (parNova || parEstat != etOTRLliurada) ? Money() : Money() - parTotal;
    return parClient.trimmed().leftJustified(10, u' ', true) + MonedaAText(import);
}

// Counterpart of PreparaAcumulatRisc: skips the 10 characters of the customer and reads the amount
// with its sign.
Money ImportAcumulatRisc(const QString& parAcumRisc) { return TextAMoneda(parAcumRisc.mid(10, 30).trimmed()); }

// The layout is set at once because Moure and Grava both depend on it to know which columns the
// lines have.
tKDOTMF_B::tKDOTMF_B(tZ72DadesDeThread& parContext) : fContext(parContext) { ConfiguraLinies(); }

void tKDOTMF_B::ConfiguraLinies()
{
    TKDOpcionsEspecials12 o12;
    TKDOpcionsEspecials1 o1;
    TKDOpcionsEspecials2 o2;
    DonaOpcionsEspecialsOrdreTreball(&fContext, o12, o1, o2);
    SetConfCol(o12, o1, o2);
}

// The three options and the layout computed from them are replaced together. Grava reads both, the
// layout for the columns and the options for where a levy is stored, so they must not drift apart.
void tKDOTMF_B::SetConfCol(TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1, TKDOpcionsEspecials2 par2)
{
    fOpcionsEspecials12 = par12;
    fOpcionsEspecials1 = par1;
    fOpcionsEspecials2 = par2;
    ConfiguraColumnesOrdreTreball(par12, par1, par2, fConfCol, &fContext);
}

// Prepares the state for an order that is not loaded. Clearing the read-only mark matters: one
// left by the previous order would make Grava refuse an existing order. The column layout is kept,
// since it belongs to the company options and not to an order.
void tKDOTMF_B::PosaTotEnBlanc()
{
    DescompteGEN = Money();
    DescomptePP = Money();
    MagatzemOTR = 0;
    EstatOrdreDisc.clear();
    SNUM_FAC.clear();
    EstatusOrdre = etOTRAnotada;
    CodiMissatge = 0;
    NomesLectura = false;
    UsuariLinies.clear();
    LFechDoc = QDate();
    ValorsCampsAfegits.clear();
    HiHaContingutCampsAfegits = false;
}

// --- Extra fields of the lines and the customer's credit ------------------------------------------------

bool tKDOTMF_B::TeCampsExtraLinies() const { return HiHaCampsExtraLinies(fContext); }

// The key under which extra fields are read and written; channel and series are the ones Grava
// gives to the lines in KDLIN.
tKDDocumentCampsExtra tKDOTMF_B::DocumentCampsExtra(qint64 parNumero) const
{
    return tKDDocumentCampsExtra{kCanal, L("A"), parNumero, false};
}

// Compares the customer's risk with the size of the credit, ignoring its sign. With a credit of
// 500 or -500, a risk of 600 gives true and a risk of 500 gives false, as the limit itself is
// still allowed. No customer, an unknown one or a credit of 0 gives false.
bool tKDOTMF_B::CreditSuperat(qint64 parClient)
{
    const qint64 numero = qAbs(parClient);
    if (numero == 0)
        return false;
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QVariantList f =
        op.PrimeraFila(L("SELECT C_CRED_CON, C_RIESGO FROM KDCLI WHERE C_NUMERO = :n"), {{L("n"), numero}});
    op.Confirma();
    if (f.size() < 2)
        return false;
    const Money credit = VariantAMoneda(f.at(0));
    const Money limit = credit < Money() ? -credit : credit;
    // A credit of exactly -1 means exceeded whatever the risk is. It has to be tested before the
    // comparison below, which would take it for a limit of 1.
    if (credit == Money::fromInteger(-1))
        return true;
    return !limit.isZero() && limit < VariantAMoneda(f.at(1));
}

// --- Moving and loading -------------------------------------------------------------------------------

qint64 tKDOTMF_B::NumeroProposat()
{
    // The number is only a proposal and nothing reserves it: another station may get the same one,
    // which Grava solves when it inserts. With no orders MAX is null, reads as 0, and the proposal
    // is 1.
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QVariantList f = op.PrimeraFila(L("SELECT MAX(T_NUMERO) FROM KDOTR"));
    return (f.isEmpty() ? 0 : Text(f.at(0)).toLongLong()) + 1;
}

bool tKDOTMF_B::Existeix(qint64 parNumero)
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    return !op.PrimeraFila(L("SELECT T_NUMERO FROM KDOTR WHERE T_NUMERO=:n"), {{L("n"), parNumero}}).isEmpty();
}

// Works in two steps: finds the target number and then loads that order. When there is no such
// order it returns false before touching parCap or parLinies, so what is on screen stays.
// parNumero is the current number for previous and next, the wanted one for a direct move, and is
// ignored for first and last.
bool tKDOTMF_B::Moure(tKDOTRMoviment parMoviment, qint64 parNumero, tKDOTRCapcalera& parCap, tKDOTRLinies& parLinies)
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    QString sql;
    switch (parMoviment) {
    case tKDOTRMoviment::Primer: sql = L("SELECT MIN(T_NUMERO) FROM KDOTR"); break;
    case tKDOTRMoviment::Anterior: sql = L("SELECT MAX(T_NUMERO) FROM KDOTR WHERE T_NUMERO<:n"); break;
    case tKDOTRMoviment::Seguent: sql = L("SELECT MIN(T_NUMERO) FROM KDOTR WHERE T_NUMERO>:n"); break;
    case tKDOTRMoviment::Ultim: sql = L("SELECT MAX(T_NUMERO) FROM KDOTR"); break;
    case tKDOTRMoviment::PerNumero: sql = L("SELECT T_NUMERO FROM KDOTR WHERE T_NUMERO=:n"); break;
    }
    QVariantMap par;
    // The first and last queries have no parameter, so it is bound just for those that name it.
    if (sql.contains(L(":n")))
        par.insert(L("n"), parNumero);
    const QVariantList num = op.PrimeraFila(sql, par);
    // MIN and MAX return a row even when nothing matches, with a null in it; testing for an empty
    // list alone would go on with order 0.
    if (num.isEmpty() || Text(num.at(0)).isEmpty())
        return false;
    const qint64 numero = Text(num.at(0)).toLongLong();
    const QList<QVariantMap> files = op.Files(L("SELECT * FROM KDOTR WHERE T_NUMERO=:n"), {{L("n"), numero}});
    if (files.isEmpty())
        return false;
    op.Confirma();
    CodiMissatge = 0;
    NomesLectura = false;
    CarregaCapcalera(files.first(), parCap);
    // Must follow the header load, because state, series and rates are all derived from parCap.
    DesprésDeCarregar(parCap);

    parLinies.Buida();
    const tKDOTRCarrega c = CarregaLiniesOrdreTreball(parLinies, fOpcionsEspecials12, fOpcionsEspecials1,
                                                     fOpcionsEspecials2, fContext.ConnexioEmpresa(), numero, fConfCol,
                                                     &fContext);
    // A message code from the line load means the rows in the grid are not the whole order. The
    // mark makes Grava refuse it, as saving would replace the stored lines with the incomplete
    // set.
    if (c.CodiMissatge) {
        CodiMissatge = c.CodiMissatge;
        NomesLectura = true;
    }
    LFechDoc = c.UltimaData;
    UsuariLinies = NomUsuari(c.UltimUsuari);
    // Values typed for the order shown before must go, or the next save would write them to this
    // one. Afterwards just the flag tells whether this order has stored values; the values
    // themselves are not kept.
    ValorsCampsAfegits.clear();
    HiHaContingutCampsAfegits = false;
    if (TeCampsExtraLinies()) {
        tKDOperacioBD extres(&fContext.ConnexioEmpresa());
        HiHaContingutCampsAfegits =
            HiHaValorsCampsExtra(LlegeixCampsExtraLinies(fContext, extres.Transaccio(), DocumentCampsExtra(numero)));
        extres.Confirma();
    }
    return true;
}

void tKDOTMF_B::CarregaCapcalera(const QVariantMap& f, tKDOTRCapcalera& c)
{
    auto t = [&](const char* camp) { return TreuDreta(Text(f.value(L(camp)))); };
    // Starts from an empty header so that no field of the previous order survives.
    c = tKDOTRCapcalera();
    c.Numero = Text(f.value(L("T_NUMERO"))).toLongLong();
    c.ArticleCodi = t("T_ART_COD");
    c.ArticleDescripcio = t("T_ART_DESC");
    c.ArticleSerie = t("T_ART_SER");
    c.Estat = t("T_ESTADO");
    c.Data = f.value(L("T_FECH_DOC")).toDate();
    c.Pressupost = t("T_IND_PRE") == QLatin1String("S");
    c.DataFi = f.value(L("T_FECH_ENT")).toDate();
    // Number and sign are stored apart: 123 with "-" becomes customer -123. Grava splits them
    // again with the absolute value in T_CLI_NUM and the sign in T_CLI_SGN.
    const qint64 client = Text(f.value(L("T_CLI_NUM"))).toLongLong();
    c.Client = t("T_CLI_SGN") == QLatin1String("-") ? -client : client;
    c.Empresa = t("T_CLI_EMP");
    c.Persona = t("T_CLI_PER");
    c.Domicili = t("T_CLI_DOM");
    c.Localitat = t("T_CLI_LOC");
    c.NIF = t("T_CLI_NIF");
    c.Telefons = t("T_CLI_TEL");
    c.DescompteGeneral = VariantAMoneda(f.value(L("T_DTO_GEN")));
    c.DescomptePP = VariantAMoneda(f.value(L("T_DTO_PP")));
    c.Magatzem = Text(f.value(L("T_ALMACEN"))).toInt();
    c.AF = t("T_AF");
    c.AFSerie = t("T_AF_SERIE");
    c.AFNumero = Text(f.value(L("T_AF_NUM"))).toLongLong();
    c.Comentari = t("T_COMENTAR");
    c.ClauSeleccio = Text(f.value(L("T_CLAVE"))).toInt();
    c.Observacions = Text(f.value(L("T_OBSERVAC")));
}

// Derives the working state from a loaded header. The order of steps counts: the state and
// SNUM_FAC are inputs of the rates, and the customer values are an input of the series.
void tKDOTMF_B::DesprésDeCarregar(tKDOTRCapcalera& parCap)
{
    DescompteGEN = parCap.DescompteGeneral;
    DescomptePP = parCap.DescomptePP;
    MagatzemOTR = parCap.Magatzem;
    EstatOrdreDisc = parCap.Estat;
    EstatusOrdre = DonaEstatusOrdreTreball(parCap.Estat);
    SNUM_FAC = parCap.SNUM_FAC();
    SincronitzaCLI_PCL_VEN_PRO(parCap.Client, fMatCLI);
    // The second character is the series when the type has one letter, so "F_123" is an invoice of
    // series "_". A negative customer leads to the same series without asking the customer or the
    // salesman.
    if (SNUM_FAC.mid(1, 1) == QLatin1String("_") || parCap.Client < 0) {
        SerieFacturacio = QStringLiteral("_");
    } else {
        DonaSerieFacturaClientVenedor(fMatCLI, SerieFacturacio);
        // An order without customer does not stay in series "_"; it falls back to "A".
        if (parCap.Client == 0 && SerieFacturacio == QLatin1String("_"))
            SerieFacturacio = QStringLiteral("A");
    }
    DonaPercentatgesIvaOrdreTreball(&fContext, PercentIvas, EstatusOrdre, SNUM_FAC, parCap.Data);
    tKDValorsRetencio r;
    const QString client = QString::number(qAbs(parCap.Client));
    // A closed order with an invoice takes the withholding of that invoice, so later changes to
    // the customer do not alter it. In any other case the customer's present withholding applies.
    if (EstatusOrdre == etOTRTancada && SNUM_FAC.startsWith(u'F'))
        DonaRetencioFactura(r, parCap.AFSerie, QString::number(parCap.AFNumero), &fContext.ConnexioEmpresa(), client);
    else
        DonaRetencioClient(r, client, &fContext.ConnexioEmpresa());
    // The withholding shares the array with the VAT rates, so it is set after the call that
    // receives the whole array.
    PercentIvas[tpIRPF] = r.PercentatgeRetencio;
}

// Looks the name up in the common database, not the company's. An unknown user, a blank name or a
// failed query returns the code itself, so the window has something to show.
QString tKDOTMF_B::NomUsuari(const QString& parCodi)
{
    if (parCodi.trimmed().isEmpty())
        return parCodi;
    dal::Query q(fContext.ConnexioComu(), L("SELECT U_NOMBRE FROM USUARIOS WHERE (U_CODIGO = :codi)"));
    q.SetParam(L("codi"), parCodi.trimmed());
    QString nom;
    if (q.Open() && !q.Eof())
        nom = TreuDreta(Text(q.Value(0)));
    q.Close();
    return nom.isEmpty() ? parCodi : nom;
}

// --- Customer and article values -------------------------------------------------------------------------

bool tKDOTMF_B::SincronitzaCLI_PCL_VEN_PRO(qint64 parNumero, tZ72Opcions& parResposta)
{
    // Customer 123 and -123 share one record, so the sign is dropped before the lookup.
    const qint64 numero = qAbs(parNumero);
    const QVariant actual = parResposta.fBuscaValorOpcio(L("C_NUMERO"));
    // When parResposta already holds this customer no query is made, so changes stored meanwhile
    // are not seen. A caller that needs fresh values has to pass cleared options.
    if (!Text(actual).isEmpty() && Text(actual).toLongLong() == numero) {
        fMatCLI = parResposta;
        return true;
    }
    fContext.RefrescaValorsTaulaINI();
    // Pre-customers live in their own table, read here with the same column names, so the callers
    // need not know which of the two answered. The left joins keep a customer that has no salesman
    // or currency.
    const QString taula = EsNumeroPreclient(int(numero), &fContext) ? L("KDPCL") : L("KDCLI");
    const QString sql =
        L("SELECT C_NUMERO,C_EMPRESA,C_PERSONA,C_DOMICIL,C_LOCALID,C_TELEFONO,C_NIF,C_CODPAIS,C_COMENTAR,C_SIS_FACT,C_SER_FAC,"
          "C_RET_IRPF,C_CRED_CON,C_RIESGO,C_DTO_GRAL,C_DTO_PP,C_TARIFA,C_CL_IVA,C_REM_BCO,C_FOR_PAGO,C_NUM_VEN,C_DIVISA,"
          "C_ALMACEN,C_DIAPAGOA,C_DIAPAGOB,C_SUBCTA,C_ULT_VEN,C_DTO_MAR1,C_DTO_MAR2,C_DTO_MAR3,C_DTO_MAR4,C_DTO_MAR5,"
          "C_DTO_MAR6,C_DTO_MAR7,C_DTO_MAR8,C_DTO_MAR9,C_IDIOMA,C_GRUPO,C_IMPU_ESP,V_SER_FAC,V_ALMACEN,V_TIP_COM,"
          "V_COM_MAR1,V_COM_MAR2,V_COM_MAR3,V_COM_MAR4,V_COM_MAR5,V_COM_MAR6,V_COM_MAR7,V_COM_MAR8,V_COM_MAR9,"
          "M_NOMBRE,M_CAMBIO FROM ") +
        taula + L(" LEFT JOIN KDVEN ON C_NUM_VEN=V_NUMERO LEFT JOIN KDMCB ON C_DIVISA=M_CODIGO WHERE C_NUMERO=:n");
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QList<QVariantMap> files = op.Files(sql, {{L("n"), numero}});
    op.Confirma();
    parResposta.Clear();
    // Only these columns are right-trimmed; the rest keep the type the database gave, so amounts
    // are not turned into text.
    static const QStringList textos = {L("C_EMPRESA"), L("C_PERSONA"), L("C_DOMICIL"), L("C_LOCALID"), L("C_TELEFONO"),
                                       L("C_NIF"),     L("C_COMENTAR"), L("C_SER_FAC"), L("C_REM_BCO"),  L("C_FOR_PAGO"),
                                       L("C_DIVISA"),  L("V_SER_FAC"), L("M_NOMBRE")};
    if (!files.isEmpty())
        for (auto it = files.first().cbegin(); it != files.first().cend(); ++it)
            parResposta.fPosaValorOpcio(it.key(), textos.contains(it.key()) ? QVariant(TreuDreta(Text(it.value()))) : it.value());
    // Done also when nothing was found: the empty C_NUMERO is what tells Grava that the customer
    // does not exist.
    fMatCLI = parResposta;
    return !files.isEmpty();
}

bool tKDOTMF_B::SincronitzaART(const QString& parCodi, tZ72Opcions& parResposta)
{
    // Same caching as for customers: the article already held is not read again. The comparison
    // works because the code is stored trimmed further down.
    const QVariant actual = parResposta.fBuscaValorOpcio(L("A_CODIGO"));
    if (!Text(actual).isEmpty() && TreuDreta(Text(actual)) == parCodi.trimmed())
        return true;
    const bool especials = PreusEspecialsActius(&fContext);
    QString sql = L("SELECT A_CODIGO,A_DESCRIP,A_SECCION,A_PROVEED,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3,A_DTO_PV2,"
                    "A_MAR_PV3,A_TIPO_IVA,A_UBICACIO,A_SAL_PEND,A_ENT_PEND,A_EXISTEN,A_STK_MIN,A_P_DEFINI,A_ESCAND,A_SECA1,"
                    "A_SECA2,A_SECA3,A_SECA4,A_SECA5,A_COMENTAR,S_FOCCAN,S_FORCAN,S_FOCPUNIT,S_FORPUNIT,A_P_C_PROM,A_CAMPVAR2");
    // With special prices active, the supplier reference comes from KDAPE for the article's own
    // supplier, and from the article when KDAPE has none. The alias keeps one column name for both
    // cases, so readers of A_REF_PROV see no difference.
    sql += especials ? L(",COALESCE(KDAPE.Q_REF_PROV,A_REF_PROV) AS A_REF_PROV") : L(",A_REF_PROV");
    sql += L(" FROM KDART LEFT JOIN KDSEC ON A_SECCION=S_NUMERO ");
    if (especials)
        sql += L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) ");
    sql += L("WHERE (A_CODIGO=:codigo)");
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QList<QVariantMap> files = op.Files(sql, {{L("codigo"), parCodi.trimmed()}});
    op.Confirma();
    parResposta.Clear();
    if (!files.isEmpty())
        for (auto it = files.first().cbegin(); it != files.first().cend(); ++it)
            parResposta.fPosaValorOpcio(it.key(), it.key() == QLatin1String("A_DESCRIP") || it.key() == QLatin1String("A_CODIGO")
                                                      ? QVariant(TreuDreta(Text(it.value())))
                                                      : it.value());
    fMatART = parResposta;
    return !files.isEmpty();
}

// --- Saving ----------------------------------------------------------------------------------------------

bool tKDOTMF_B::Grava(tKDOTRCapcalera& parCap, tKDOTRLinies& parLinies, bool parNova, bool parLiniesModificades,
                      const tKDOTRRiscGravar& parRisc)
{
    // All checks that can refuse the order come before the transaction is opened. Inside it any
    // failure is an exception, which ends in the single catch that sets MissatgeError and returns
    // false.
    MissatgeError.clear();
    // A new order is let through because it overwrites no stored lines.
    if (NomesLectura && !parNova) {
        MissatgeError = QStringLiteral("La orden no se cargó entera (más de tres tipos de IVA en sus líneas) y no "
                                       "se puede grabar sobre ella.");
        return false;
    }
    const tKDOTREstatus estat = DonaEstatusOrdreTreball(parCap.Estat);
    const qint64 client = qAbs(parCap.Client);
    SincronitzaCLI_PCL_VEN_PRO(client, fMatCLI);
    const bool clientExisteix = !Text(fMatCLI.fBuscaValorOpcio(L("C_NUMERO"))).isEmpty();
    // Customer 0 is accepted, since an order may have no customer; any other number must exist.
    if (client != 0 && !clientExisteix) {
        MissatgeError = QStringLiteral("El cliente %1 no existe.").arg(client);
        return false;
    }
    // An order without a date takes today's. The year of this date also decides further down which
    // stored lines are replaced.
    const QDate dataOT = parCap.Data.isValid() ? parCap.Data : QDate::currentDate();
    // Kept for two uses: restoring the header if the save fails, and finding the stock movements,
    // which were held under this number.
    const qint64 numeroInicial = parCap.Numero;
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        QVariantMap cap{
            {L("T_NUMERO"), parCap.Numero},
            {L("T_ART_COD"), NulSiBuit(parCap.ArticleCodi)},
            {L("T_ART_DESC"), parCap.ArticleDescripcio.left(30)},
            {L("T_ART_SER"), parCap.ArticleSerie.left(16)},
            {L("T_ESTADO"), LletraEstatusOrdreTreball(estat)},
            {L("T_FECH_DOC"), dataOT},
            {L("T_IND_PRE"), parCap.Pressupost ? L("S") : L("N")},
            {L("T_FECH_ENT"), DataONul(parCap.DataFi)},
            {L("T_CLI_NUM"), clientExisteix ? QVariant(client) : VariantNull()},
            {L("T_CLI_SGN"), parCap.Client < 0 ? L("-") : L("+")},
            {L("T_CLI_EMP"), parCap.Empresa.left(30)},
            {L("T_CLI_PER"), parCap.Persona.left(40)},
            {L("T_CLI_DOM"), parCap.Domicili.left(40)},
            {L("T_CLI_LOC"), parCap.Localitat.left(40)},
            {L("T_CLI_NIF"), parCap.NIF.left(14)},
            {L("T_CLI_TEL"), parCap.Telefons.left(22)},
            {L("T_DTO_GEN"), V(parCap.DescompteGeneral)},
            {L("T_DTO_PP"), V(parCap.DescomptePP)},
            {L("T_ALMACEN"), parCap.Magatzem},
            {L("T_AF"), NulSiBuit(parCap.AF)},
            {L("T_AF_SERIE"), NulSiBuit(parCap.AFSerie)},
            {L("T_AF_NUM"), parCap.AFNumero ? QVariant(parCap.AFNumero) : VariantNull()},
            {L("T_COMENTAR"), parCap.Comentari.left(35)},
            {L("T_CLAVE"), parCap.ClauSeleccio},
            {L("T_OBSERVAC"), parCap.Observacions},
        };
        // The column list, the parameters and the SET clause all come from the keys of the map, so
        // a new header field needs just one entry there.
        QStringList camps = cap.keys();
        if (parNova) {
            // The number offered may have been taken meanwhile: the next free one, a bounded number of times.
            QStringList pars;
            for (const QString& c : camps)
                pars << u':' + c;
            const QString sql = L("INSERT INTO KDOTR (") + camps.join(u',') + L(") VALUES (") + pars.join(u',') + u')';
            qint64 numero = parCap.Numero > 0 ? parCap.Numero : 0;
            bool fet = false;
            // Suppose 120 was offered but is taken, and the highest stored is 125: the second try
            // uses 126. If that collides too, the third uses at least 127, even when MAX still
            // shows 125 because the other station's row is not visible yet.
            for (int intent = 0; intent < IntentsNumero && !fet; ++intent) {
                if (numero <= 0 || intent > 0) {
                    const QVariantList m = op.PrimeraFila(L("SELECT MAX(T_NUMERO) FROM KDOTR"));
                    const qint64 maxim = m.isEmpty() ? 0 : Text(m.at(0)).toLongLong();
                    numero = intent <= 1 ? maxim + 1 : qMax(numero + 1, maxim + 1);
                }
                // The highest number an order may have; beyond it the save fails instead of trying
                // on.
                if (numero > 999999)
                    throw Exception(QStringLiteral("No quedan números de orden libres."));
                cap[L("T_NUMERO")] = numero;
                dal::DbError error;
                // Only a repeated key leads to another try. Any other database error is thrown at
                // once, as a new number would not cure it.
                if (op.Intenta(sql, cap, error)) {
                    fet = true;
                } else if (!EsClauRepetidaBD(error, op.Motor())) {
                    LlencaErrorBD(sql, error);
                }
            }
            if (!fet)
                throw Exception(QStringLiteral("No se ha podido dar un número libre a la orden."));
            // Set before the lines and the extra fields are written, because both take the order
            // number from parCap.
            parCap.Numero = numero;
        } else {
            // The number leaves the SET list but stays in the map, where the WHERE clause still
            // needs it.
            camps.removeAll(L("T_NUMERO"));
            QStringList sets;
            for (const QString& c : camps)
                sets << c + L("=:") + c;
            op.Executa(L("UPDATE KDOTR SET ") + sets.join(u',') + L(" WHERE T_NUMERO=:T_NUMERO"), cap);
            if (op.FilesAfectades() == 0)
                throw Exception(QStringLiteral("La orden %1 ya no existe: otro puesto la ha borrado.").arg(parCap.Numero));
        }

        // What the order added to its customer's risk when it was loaded goes out (the snapshot holds
        // it, 0 unless it was delivered), and its total goes in while it is delivered now; both
        // inside this transaction.
        auto risc = [&](qint64 numClient, Money variacio) {
            // The amount is added inside the SQL rather than written as a computed total, so
            // changes made by other stations in between are not lost.
            if (variacio.isZero() || numClient <= 0)
                return;
            op.Executa(L("UPDATE KDCLI SET C_RIESGO = C_RIESGO + :v WHERE C_NUMERO = :n"),
                       {{L("v"), V(variacio)}, {L("n"), numClient}});
        };
        // Example: an order loaded as delivered with 100 has the snapshot -100. Saved again with
        // 120, the customer gets -100 here and +120 near the end, 20 in all. The customer is taken
        // from the snapshot, so if it was changed the old one loses 100 and the new one gains 120.
        if (parRisc.Aplica && !parNova)
            risc(qAbs(parRisc.AcumRisc.left(10).trimmed().toLongLong()), ImportAcumulatRisc(parRisc.AcumRisc));

        // The extra fields of the lines: the values given, or those the stored lines hold when the
        // lines are written again (read before they are deleted).
        const tKDDocumentCampsExtra extres = DocumentCampsExtra(parCap.Numero);
        QList<tKDFilaCampsExtra> valorsExtres = ValorsCampsAfegits;
        if (valorsExtres.isEmpty() && parLiniesModificades && !parNova && TeCampsExtraLinies())
            valorsExtres = LlegeixCampsExtraLinies(fContext, op.Transaccio(), extres);

        if (parLiniesModificades) {
            const QVariantList cli = op.PrimeraFila(
                L("SELECT C_TARIFA,C_DTO_GRAL,C_DTO_PP,C_FOR_PAGO,C_NUM_VEN FROM KDCLI WHERE C_NUMERO=:n"), {{L("n"), client}});
            const QString tarifaText = cli.isEmpty() ? QString() : Text(cli.at(0)).trimmed();
            // -1 stands for no tariff, which keeps it apart from level 0, a real level. With -1 no
            // VAT is taken off the prices.
            const int tarifa = tarifaText.isEmpty() ? -1 : TextAEnter(tarifaText);
            const QVariant dtoGral = cli.isEmpty() ? V(Money()) : V(VariantAMoneda(cli.at(1)));
            const QVariant dtoPP = cli.isEmpty() ? V(Money()) : V(VariantAMoneda(cli.at(2)));
            const QVariant forPago = cli.isEmpty() ? QVariant(QString()) : QVariant(Text(cli.at(3)));
            const QVariant numVen = (cli.isEmpty() || Text(cli.at(4)).isEmpty()) ? VariantNull() : cli.at(4);
            const int any = dataOT.year();
            // Only lines dated in the order's year or later are deleted. For an order of 2024,
            // those of 2023 stay stored, and the new lines are numbered after the highest of them
            // so that numbers do not collide.
            op.Executa(L("DELETE FROM KDLIN WHERE (L_CANAL=:canal) AND (L_NUM_DOC=:num) AND ({YEAR(L_FECH_DOC)}>=:any)"),
                       {{L("canal"), kCanal}, {L("num"), parCap.Numero}, {L("any"), any}});
            const QVariantList mx = op.PrimeraFila(
                L("SELECT MAX(L_LINEA) FROM KDLIN WHERE (L_CANAL=:canal) AND (L_NUM_DOC=:num) AND ({YEAR(L_FECH_DOC)}<:any)"),
                {{L("canal"), kCanal}, {L("num"), parCap.Numero}, {L("any"), any}});
            qint64 linia = mx.isEmpty() ? 0 : Text(mx.at(0)).toLongLong();
            // A grid with one empty row counts as no lines: the stored ones are deleted and none
            // is inserted.
            const bool unaBuida = parLinies.Files() == 1 && parLinies.Codi(0).isEmpty() &&
                                  parLinies.Cella(otcDescripcio, 0).trimmed().isEmpty();
            if (parLinies.Files() > 0 && !unaBuida) {
                const QString sql =
                    L("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_PCL, L_NUM_CLI, L_NUM_PRO, L_CODIGO, "
                      "L_SECCION, L_NUM_ALB, L_DTO_GEN, L_DTO_PP, L_FOR_PAGO, L_REM_BCO, L_FECH_DOC, L_FECH_ENT, L_DESCRIP, "
                      "L_ATTR, L_ADIC1, L_ADIC2, L_TIPO_IVA, L_DTO, L_P_UNIT, L_CANTIDAD, L_IMP_COM, L_IMP_BEN, L_ALMACEN_E, "
                      "L_ALMACEN_S, L_NUM_VEN, L_ST_STOCK, L_USUARIO) VALUES (:pCANAL, :pSERIE, :pNUM_DOC, :pLINEA, NULL, "
                      ":pNUM_CLI, NULL, :pCODIGO, :pSECCION, NULL, :pDTO_GEN, :pDTO_PP, :pFOR_PAGO, 0, :pFECH_DOC, NULL, "
                      ":pDESCRIP, :pATTR, :pADIC1, :pADIC2, :pTIPO_IVA, :pDTO, :pP_UNIT, :pCANTIDAD, :pIMP_COM, :pIMP_BEN, "
                      "NULL, :pALMACEN_S, :pNUM_VEN, :pST_STOCK, :pUSUARIO)");
                // The rates the prices were typed with: those of the order as loaded, or, for an
                // order that was never loaded here, the company's for its state and date.
                tKDPercentatgesIVA ivas = PercentIvas;
                if (ivas[tpIva1].isZero() && ivas[tpIva2].isZero() && ivas[tpIva3].isZero())
                    DonaPercentatgesIvaOrdreTreball(&fContext, ivas, estat, SNUM_FAC, dataOT);
                const bool llarga = fOpcionsEspecials12 == topc12_DescripcioLlarga;
                const bool multiMagatzem = MultiMagatzemActiu(&fContext);
                const int decimalsPreu = DonaDecimalsPreu(&fContext);
                for (int f = 0; f < parLinies.Files(); ++f) {
                    // A row turned down here is neither inserted nor given a line number, so the
                    // numbering has no gap for it.
                    if (!FilaOrdreTreballEsReescriu(parLinies, f, dataOT))
                        continue;
                    // A line keeps its own date when it has one; the order's date is for rows
                    // without it.
                    const QDate dataFila = parLinies.DataLinia(f);
                    const QDate dataLinia = dataFila.isValid() ? dataFila : dataOT;
                    const QString codi = parLinies.Codi(f);
                    const int tipusIva = TextAEnter(parLinies.Cella(otcTipusIva, f));
                    // The price stored is without VAT when the customer's price level includes it.
                    Money net = ValorCelda(parLinies.Cella(otcPreu, f));
                    // For example, 121 typed at a rate of 21 % is stored as 100. The rates must be
                    // the ones the price was typed with, or the price shown on the next load would
                    // differ.
                    if (tarifa >= 0 && PreuAmbIvaSegonsNivell(tarifa, &fContext))
                        net = TreuIva(NormalitzaTipusIva(tipusIva), 4, ivas, net);
                    parLinies.PosaCella(otcPreuNet, f, MonedaAText(net));
                    // The additional values.
                    QString adic1, adic2;
                    // Spreads one value over two fields of 8 characters: "ABCDEFGHIJ" gives
                    // "ABCDEFGH" and "IJ", and what goes beyond 16 is cut.
                    auto parteix16 = [&](const QString& t) {
                        adic1 = t.left(8);
                        adic2 = t.mid(8, 8);
                    };
                    // The layout decides what the two additional fields mean. Several columns
                    // share a field and each test may overwrite the one before, so the order of
                    // these tests is the order of precedence, the last one winning.
                    if (fConfCol.Te(otcRefProveidor))
                        parteix16(parLinies.Cella(otcRefProveidor, f));
                    if (fConfCol.Te(otcNumFabricacio))
                        parteix16(parLinies.Cella(otcNumFabricacio, f));
                    if (fConfCol.Te(otcConfig12))
                        parteix16(parLinies.Cella(otcConfig12, f));
                    if (fConfCol.Te(otcCaixes))
                        adic1 = MonedaATextAmbPunt(ValorCelda(parLinies.Cella(otcCaixes, f)));
                    if (fConfCol.Te(otcConfig1))
                        adic1 = parLinies.Cella(otcConfig1, f).left(8);
                    if (fConfCol.Te(otcMultiDPreu))
                        adic1 = MonedaATextAmbPunt(ValorCelda(parLinies.Cella(otcMultiDPreu, f)));
                    if (fConfCol.Te(otcConfig2))
                        adic2 = parLinies.Cella(otcConfig2, f).left(13);
                    if (fConfCol.Te(otcPuntVerd))
                        adic2 = MonedaATextAmbPunt(ValorCelda(parLinies.Cella(otcPuntVerd, f)));
                    if (fConfCol.Te(otcPartida))
                        adic2 = parLinies.Cella(otcPartida, f).left(13);
                    // The first option group puts the levy in the first field. Only when that
                    // group has no levy is the second group asked, which uses the second field, so
                    // the other field stays free for its own column.
                    if (fConfCol.Te(otcEliminacioResidus)) {
                        const QString levy = MonedaATextAmbPunt(ValorCelda(parLinies.Cella(otcEliminacioResidus, f)));
                        if (fOpcionsEspecials1 == topc1_SubCarnics || fOpcionsEspecials1 == topc1_BegudesEnsucrades)
                            adic1 = levy.left(8);
                        else if (fOpcionsEspecials2 == topc2_SubCarnics || fOpcionsEspecials2 == topc2_BegudesEnsucrades)
                            adic2 = levy.left(13);
                    }
                    const QString descripcio = TreuDreta(parLinies.Cella(otcDescripcio, f));
                    // With long descriptions, a text of 45 characters is stored as 30 on the line
                    // and 15 on a second line. Without that option just the first 30 are stored.
                    const bool parteix = llarga && descripcio.size() > 30;
                    // The row keeps what was stored: the baseline of the order's pending stock.
                    const int stock = EstatStockFilaOrdreTreball(parLinies, f, estat, dataOT);
                    parLinies.PosaCella(otcStStock, f, QString::number(stock));
                    const QString seccio = parLinies.Cella(otcSeccio, f).trimmed();
                    // The unit price is rounded to the company's price decimals but never to fewer
                    // than 4, which keeps the cents exact after removing VAT. The warehouse is the
                    // row's if the layout has that column, else the order's, and 0 when the
                    // company does not use several.
                    QVariantMap p{
                        {L("pCANAL"), kCanal},
                        {L("pSERIE"), L("A")},
                        {L("pNUM_DOC"), parCap.Numero},
                        {L("pLINEA"), ++linia},
                        {L("pNUM_CLI"), clientExisteix ? QVariant(client) : VariantNull()},
                        {L("pCODIGO"), NulSiBuit(codi)},
                        {L("pSECCION"), seccio.isEmpty() ? VariantNull() : QVariant(TextAEnter(seccio))},
                        {L("pDTO_GEN"), dtoGral},
                        {L("pDTO_PP"), dtoPP},
                        {L("pFOR_PAGO"), forPago},
                        {L("pFECH_DOC"), dataLinia},
                        {L("pDESCRIP"), descripcio.left(30)},
                        {L("pATTR"), parLinies.Cella(otcAttr, f).left(1)},
                        {L("pADIC1"), adic1},
                        {L("pADIC2"), adic2},
                        {L("pTIPO_IVA"), tipusIva},
                        {L("pDTO"), V(ValorCelda(parLinies.Cella(otcDto, f)))},
                        {L("pP_UNIT"), V(ArrodoneixMoneda(qMax(decimalsPreu, 4), net))},
                        {L("pCANTIDAD"), V(ValorCelda(parLinies.Cella(otcQuantitat, f)))},
                        {L("pIMP_COM"), V(ValorCelda(parLinies.Cella(otcComissio, f)))},
                        {L("pIMP_BEN"), V(ValorCelda(parLinies.Cella(otcBenefici, f)))},
                        {L("pALMACEN_S"), multiMagatzem ? (fConfCol.Te(otcMagatzem)
                                                               ? TextAEnter(parLinies.Cella(otcMagatzem, f))
                                                               : MagatzemOTR)
                                                        : 0},
                        {L("pNUM_VEN"), numVen},
                        {L("pST_STOCK"), stock},
                        {L("pUSUARIO"), fContext.LUsuari()},
                    };
                    if (OnAbansInsertLinia)
                        OnAbansInsertLinia(int(linia));
                    op.Executa(sql, p);
                    // The second line reuses the values of the first, so it keeps its date,
                    // customer and additional fields. Code, quantity, price, commission and profit
                    // are emptied so that nothing is counted twice, and "~" replaces the user.
                    if (parteix) {
                        p[L("pLINEA")] = ++linia;
                        p[L("pCODIGO")] = VariantNull();
                        p[L("pSECCION")] = VariantNull();
                        p[L("pATTR")] = QString();
                        p[L("pDESCRIP")] = descripcio.mid(30, 30);
                        p[L("pTIPO_IVA")] = 0;
                        p[L("pDTO")] = V(Money());
                        p[L("pP_UNIT")] = V(Money());
                        p[L("pCANTIDAD")] = V(Money());
                        p[L("pIMP_COM")] = V(Money());
                        p[L("pIMP_BEN")] = V(Money());
                        p[L("pALMACEN_S")] = 0;
                        p[L("pUSUARIO")] = L("~");
                        if (OnAbansInsertLinia)
                            OnAbansInsertLinia(int(linia));
                        op.Executa(sql, p);
                    }
                }
            }
        }
        // Comes after the lines have been rewritten and uses the same transaction, so lines and
        // extra fields are stored or given up together.
        if (!valorsExtres.isEmpty()) {
            if (OnAbansCampsExtra)
                OnAbansCampsExtra();
            EscriuCampsExtraLinies(fContext, op.Transaccio(), extres, valorsExtres);
        }
        // Second half of the risk change: the total enters on the customer the order has now, and
        // only while it is delivered.
        if (parRisc.Aplica && estat == etOTRLliurada)
            risc(client, parRisc.Total);
        // The stock the window held for the order while it was typed goes with the save: the
        // stored lines move it from now on.
        EsborraMovimentsUsuari(kCanal, L("A"), int(numeroInicial), &op.Transaccio());
        op.Confirma();
        // The flag changes only when values were written; otherwise it still describes what is
        // stored. The pending values are then dropped, so the next save does not write them again.
        if (!valorsExtres.isEmpty())
            HiHaContingutCampsAfegits = HiHaValorsCampsExtra(valorsExtres);
        ValorsCampsAfegits.clear();
    } catch (const Exception& e) {
        // A new order may already have received another number; putting the first one back keeps
        // the header in step with the held stock and allows another try.
        parCap.Numero = numeroInicial;
        MissatgeError = QStringLiteral("No se ha grabado la orden: ") + e.message();
        return false;
    }
    // The state in memory changes after the commit, so a failed save leaves it describing the
    // order as it was loaded.
    EstatusOrdre = estat;
    EstatOrdreDisc = LletraEstatusOrdreTreball(estat);
    DescompteGEN = parCap.DescompteGeneral;
    DescomptePP = parCap.DescomptePP;
    MagatzemOTR = parCap.Magatzem;
    SNUM_FAC = parCap.SNUM_FAC();
    if (parCap.Client < 0)
        SerieFacturacio = QStringLiteral("_");
    return true;
}

// Deletes the header first: if it is already gone the exception stops everything, and neither the
// lines nor the risk are touched. Unlike a save, it removes the lines of all years.
bool tKDOTMF_B::Esborra(qint64 parNumero, const QString& parAcumRisc)
{
    MissatgeError.clear();
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        op.Executa(L("DELETE FROM KDOTR WHERE T_NUMERO=:n"), {{L("n"), parNumero}});
        if (op.FilesAfectades() == 0)
            throw Exception(QStringLiteral("La orden %1 ya no existe.").arg(parNumero));
        op.Executa(L("DELETE FROM KDLIN WHERE L_CANAL=:pCANAL AND L_NUM_DOC=:pNUMERO"),
                   {{L("pCANAL"), kCanal}, {L("pNUMERO"), parNumero}});
        // The snapshot already has its sign turned, so it is added: -100 takes 100 off the
        // customer it names. It is 0 for an order that was not delivered when loaded.
        const Money risc = ImportAcumulatRisc(parAcumRisc);
        const qint64 client = qAbs(parAcumRisc.left(10).trimmed().toLongLong());
        if (!risc.isZero() && client > 0)
            op.Executa(L("UPDATE KDCLI SET C_RIESGO = C_RIESGO + :v WHERE C_NUMERO = :n"), {{L("v"), V(risc)}, {L("n"), client}});
        op.Confirma();
    } catch (const Exception& e) {
        MissatgeError = e.message();
        return false;
    }
    return true;
}

// Writes the end date alone, without the checks of a full save, and leaves lines and risk as they
// are. An invalid date is stored as NULL.
bool tKDOTMF_B::ActualitzaDataFi(qint64 parNumero, const QDate& parData)
{
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        op.Executa(L("UPDATE KDOTR SET T_FECH_ENT=:d WHERE T_NUMERO=:n"), {{L("d"), DataONul(parData)}, {L("n"), parNumero}});
        op.Confirma();
    } catch (const Exception& e) {
        MissatgeError = e.message();
        return false;
    }
    return true;
}

bool tKDOTMF_B::GravaCli(tKDOTMFTipAcumula parTipus, const QString& parAcumRisc, Money parTotal)
{
    const Money variacio = parTipus == ttmOTR_Acumula ? parTotal : ImportAcumulatRisc(parAcumRisc);
    const qint64 numero = Text(fMatCLI.fBuscaValorOpcio(L("C_NUMERO"))).toLongLong();
    // Nothing to move is a success, not an error: a zero amount, an order that is not delivered or
    // no customer returns true without opening a transaction.
    if (variacio.isZero() || EstatusOrdre != etOTRLliurada || numero <= 0)
        return true;
    try {
        tKDOperacioBD op(&fContext.ConnexioEmpresa());
        op.Executa(L("UPDATE KDCLI SET C_RIESGO = C_RIESGO + :pVARIACIORIESGO WHERE C_NUMERO = :pNUMERO"),
                   {{L("pVARIACIORIESGO"), V(variacio)}, {L("pNUMERO"), numero}});
        op.Confirma();
    } catch (const Exception& e) {
        MissatgeError = e.message();
        return false;
    }
    return true;
}

// --- Numbers of the documents made at closing ---------------------------------------------------------------

qint64 tKDOTMF_B::CreaNouNumeroAlbara()
{
    // KDINI holds the last number used, so a stored 250 returns 251 and leaves 251 for the next
    // call.
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QVariantList f = op.PrimeraFila(L("SELECT I_N_ALBAR FROM KDINI"));
    const qint64 valor = f.isEmpty() ? 0 : Text(f.at(0)).toLongLong();
    op.Executa(L("UPDATE KDINI SET I_N_ALBAR=I_N_ALBAR+1 WHERE I_N_ALBAR <= :v"), {{L("v"), valor}});
    op.Confirma();
    return valor + 1 >= 1000000 ? 1 : valor + 1;
}

// Each series counts on its own: if the highest invoice of series "A" is 40 the result is 41, and
// a series without invoices starts at 1. Nothing is stored here, so the same number is returned
// again until an invoice with it exists.
qint64 tKDOTMF_B::CreaNouNumeroFacturaVenda(const QString& parSerie)
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    const QVariantList f = op.PrimeraFila(L("SELECT MAX(F_NUM_FAC) AS NUMFAC FROM KDFAC WHERE F_CANAL=:pCANAL AND F_SERIE=:pSERIE"),
                                          {{L("pCANAL"), L("C")}, {L("pSERIE"), parSerie}});
    op.Confirma();
    const qint64 maxim = f.isEmpty() ? 0 : Text(f.at(0)).toLongLong();
    return maxim <= 0 ? 1 : maxim + 1;
}
