/*
 * Turns template lines of KDLIN into quotations, delivery notes or invoices, one document per
 * customer and template document, or puts the same lines in a local table for a report. Genera
 * hands the answers to Impl::Executa, which opens the transaction, prepares the statements and
 * walks one ordered cursor. GeneraDocument consumes the rows of one document, prices and
 * accumulates them and queues lines, invoice totals and last-sale dates, which the Grava methods
 * write in batches. Run and document state live in Impl and are shared by its methods. An
 * exception ends the run, and Neteja rolls back what is still open.
 */
#include "KD.Operacions.Vendes.Generacio.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.CapiPeuFactura.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.Rebuts.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <optional>

namespace kdvere {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Three kinds of empty count as null: an invalid variant, Qt's own null and the program's null
// marker. F answers an invalid variant for a column the selection lacks, so that reads as null
// too.
bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }
QString Text(const QVariant& v) { return EsNul(v) ? QString() : v.toString(); }
// Gives the integer part of a value whatever type the engine delivers: null is 0, Money and double
// lose their decimals (12.75 gives 12), and other types go through their text, with TextAEnter as
// the way out when the text is not a plain integer.
qint64 Enter(const QVariant& v)
{
    if (EsNul(v))
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    if (v.metaType() == QMetaType::fromType<double>())
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : TextAEnter(v.toString().trimmed());
}
Money M(const QVariant& v) { return VariantAMoneda(v); }
QVariant V(Money m) { return QVariant::fromValue(m); }

// A part of a periodicity code as an integer: leading blanks and a sign allowed, 0 when not a number.
int PartCodi(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The columns of a dictionary table, upper-cased.
QStringList CampsTaula(tZ72DadesDeThread& th, const QString& taula)
{
    // An unknown table gives an empty list, so the condition reader then has no column names to
    // accept.
    QStringList r;
    const int n = th.QuinaTaulaEs(taula);
    if (n < 0)
        return r;
    const tZ72DefTaula& def = th.Taules[size_t(n)];
    for (int i = 0; i < def.DefCamps.Count(); ++i)
        if (def.DefCamps.Items(i))
            r << def.DefCamps.Items(i)->NomCamp.toUpper();
    return r;
}

// MySQL reports a duplicate key as 1062; the other two codes are Firebird's for a unique
// constraint and a unique index. The writers answer this error with another document number, while
// other errors, lock conflicts aside, end the run.
bool EsClauRepetida(const dal::DbError& e)
{
    return e.engineCode == 1062 || e.hasCode(335544665) || e.hasCode(335544349);
}

// The line columns of the insert, in order, with their parameter names.
const QStringList& ColumnesLinia()
{
    // InsercioLinia and PosaFila both walk this list, which keeps statement and parameters in
    // step. The parameter name is the column without its first two characters behind a p (L_CANAL
    // gives pCANAL), so a column added here needs a two-character prefix and a value under its
    // full name in OmpleLinia.
    static const QStringList c = {L("L_CANAL"),   L("L_SERIE"),    L("L_NUM_DOC"), L("L_LINEA"),    L("L_NUM_ALB"),
                                  L("L_NUM_CLI"), L("L_DTO_GEN"),  L("L_DTO_PP"),  L("L_FOR_PAGO"), L("L_REM_BCO"),
                                  L("L_FECH_DOC"), L("L_FECH_ENT"), L("L_CODIGO"), L("L_DESCRIP"),  L("L_ADIC1"),
                                  L("L_ADIC2"),   L("L_TIPO_IVA"), L("L_DTO"),     L("L_P_UNIT"),   L("L_CANTIDAD"),
                                  L("L_IMP_COM"), L("L_IMP_BEN"),  L("L_SECCION"), L("L_ALMACEN_S"), L("L_NUM_VEN"),
                                  L("L_ST_STOCK"), L("L_USUARIO")};
    return c;
}
const QStringList& ColumnesInforme()
{
    // Columns that exist only in the local table of a report. Their parameters are the whole name
    // behind pR (BASE gives pRBASE), which keeps them apart from those of the line columns.
    static const QStringList c = {L("C_EMPRESA"), L("C_TARIFA"), L("BASE"), L("IMPIVA"), L("IMPIRPF"), L("TOTAL")};
    return c;
}

// Thrown by the writers when the run must stop; the transaction is then rolled back.
struct ErrorGeneracio : Exception {
    using Exception::Exception;
};

// A component row of a composite.
struct Component {
    // Linia is E_LINEA and Simple the trimmed E_COD_SIM. SeguimentEscandall goes by the place in
    // the list and by Simple.
    int Linia = 0;
    QString Simple;
};

}  // namespace

// Tells whether a template line falls due in a month by walking its occurrences. The code is read
// by position: two characters for the number of occurrences, three for the days until the first,
// two for the interval. For " 4 30 3" the first falls in February and the next ones 90 days apart,
// so months 2, 5, 8 and 11 answer true. The year of an occurrence is not compared.
bool EsMesDePeriodicitat(const QString& parCodi, int parMes, int parExercici)
{
    // A line without a code is due in every month.
    if (parCodi.trimmed().isEmpty())
        return true;
    // Padding to 7 makes the three cuts below valid for short codes; a missing part is then blank
    // and PartCodi gives 0 for it.
    const QString c = parCodi.leftJustified(7, u' ');
    const int n = PartCodi(c.mid(0, 2));
    const int s = PartCodi(c.mid(2, 3));
    int interval = PartCodi(c.mid(5, 2));
    // Up to 12 with more than one occurrence the interval counts months of 30 days.
    if (interval <= 12 && qAbs(n) > 1)
        interval *= 30;
    int dia = 1, mes = 1, any = parExercici;
    // A count of 0 or less never enters the loop, so such a code is due in no month.
    for (int i = 1; i <= n; ++i) {
        if (i == 1 && s != 0) {
            // A first delay in whole months of 30 days moves only the month (60 gives 1 March),
            // while another is counted on the real calendar: 45 days from 1 January is 15
            // February.
            if (s % 30 != 0) {
                const QDate data = QDate(parExercici, 1, 1).addDays(s);
                dia = data.day();
                mes = data.month();
                any = data.year();
            } else {
                mes += s / 30;
            }
        }
        // A single occurrence ignores the interval, and the first of several stands at the start
        // delay alone; the interval is added from the second on.
        if (interval != 0 && qAbs(n) > 1) {
            if (i > 1)
                dia += interval;
            // Days beyond 30 become months of 30 days: day 1 plus 90 is 91, which comes down to
            // day 1 three months later.
            while (dia > 30) {
                dia -= 30;
                ++mes;
            }
        }
        // An occurrence past December goes on in the next year, which only matters for the
        // February test below.
        while (mes > 12) {
            mes -= 12;
            ++any;
        }
        if (mes == 2 && dia >= 30 && any % 4 == 0) {
            dia -= 29;
            mes = 3;
        } else if (mes == 2 && dia > 28) {
            dia -= 28;
            mes = 3;
        } else if (dia == 31 && (mes == 4 || mes == 6 || mes == 9 || mes == 11)) {
            dia = 30;
        }
        if (mes == parMes)
            return true;
    }
    return false;
}

// Turns the condition typed by the user into SQL with bound parameters. The outputs are emptied
// first, so a caller that ignores a failure holds no half-built condition; blank text is a success
// with empty SQL, which means no filter.
bool LlegeixCondicioClients(tZ72DadesDeThread& th, const QString& parText, QString& parSQL, QVariantMap& parParametres,
                            QString& parError)
{
    parSQL.clear();
    parParametres.clear();
    parError.clear();
    if (parText.trimmed().isEmpty())
        return true;
    // Only columns of KDCLI in the dictionary are offered to the reader, and each is qualified
    // with its table because the condition ends up in a selection that joins many tables.
    const tZ72ExpressioUsuari e =
        LlegeixExpressioUsuari(parText, CampsTaula(th, L("KDCLI")), th.ConnexioEmpresa().engine(), L("CND"),
                               [](const QString& col) { return L("KDCLI.") + col; });
    if (!e.Ok) {
        parError = e.Error.isEmpty() ? L("Condición no válida") : e.Error;
        return false;
    }
    parSQL = e.SQL;
    parParametres = e.Parametres;
    return true;
}

// Builds the channel's letter followed by the number right-aligned in six places: 123 becomes the
// letter, three blanks and 123.
QString TipDoc(const QString& parCanal, qint64 parNumero, tZ72DadesDeThread* parContext)
{
    QString lletra;
    DonaTipusMovimentCanal(parCanal, parContext, false, lletra);
    return lletra + QString::number(parNumero).left(6).rightJustified(6, u' ');
}

// Drops the decimals of a line discount (12.7 gives 12) and reads 99 as a full 100 per cent; as
// the decimals go first, 99.5 also gives 100.
double DtoLin(double parDescompte)
{
    const int d = int(parDescompte);
    return d == 99 ? 100.0 : double(d);
}

// --- The engine ----------------------------------------------------------------------------------

struct tKDGeneracioDocuments_B::Impl {
    explicit Impl(tZ72DadesDeThread& parContext, tKDGeneracioDocuments_B& parOwner)
        : th(parContext), owner(parOwner)
    {
    }

    tZ72DadesDeThread& th;
    tKDGeneracioDocuments_B& owner;
    // Local database with the lines of the last report run. Neteja leaves it alone so that it can
    // be read through ConnexioLocal after Genera has returned; the next report run replaces it.
    std::unique_ptr<LocalConnection> local;

    // The run.
    tKDPreguntesVERE p;
    tProcesVERE proces = prGravacio;
    int tipus = tdFactura;
    // canalLinia is the channel written in the lines; for invoices it is C3, while the header
    // carries C.
    QString serie, canal, canalLinia;
    // dataTreball is the user's working date and goes into promotions and non-invoice lines;
    // dataFactura is the date asked for and falls back to the working date.
    QDate dataTreball, dataFactura;
    int exercici = 0;
    int mes = 0;
    tKDPercentatgesIVA NIvas{};
    // Free units of the line being built, as text, empty when there are none. The pricing methods
    // set it and GeneraDocument reads it right after OmpleLinia to decide whether a gift line
    // follows.
    QString fDesplPromoExp;
    // Equals numDoc while a document that takes its number from here is being built and is one
    // more once it is finished. Renumera shifts both by the same amount to keep that relation.
    qint64 fNumoDoc = 0;       // next number of quotations, delivery notes and report runs
    qint64 numDoc = 0;         // number of the document being built
    // Runs parallel to extresCitats: the same index names the same field in both lists, and also
    // numbers its pX parameter.
    QStringList extres;        // extra fields of KDLIN, upper-cased
    QStringList extresCitats;  // the same, quoted for the engine
    // The run's transaction: one of its own on Firebird; on MySQL, where a connection has one
    // transaction, the connection's default one, so that the price look-ups share it.
    dal::Transaction* t = nullptr;
    std::unique_ptr<dal::Transaction> tPropia;
    // Filled only on MySQL, where the run borrows the connection's default transaction; Neteja
    // uses it to put the earlier options back.
    std::optional<dal::TransactionOptions> opcionsAnteriors;
    std::unique_ptr<dal::Query> qLin, qFacIns, qFacNum, qFacTot, qUltVen, qComptador, qEscand, qBarem, qPromo;
    std::unique_ptr<dal::Query> qLocal;
    // Cursor of the template rows. It points at a local query of Executa, so F, which reads
    // through it, is valid only while that method is running.
    dal::Query* sel = nullptr;
    QHash<QString, int> indexSel;
    // Rows waiting to be written. Lines are keyed by column name, extra fields behind X:, while
    // totals and last sales are keyed by parameter name.
    QList<QVariantMap> pendLin, pendTot, pendUlt;
    QHash<qint64, Money> riscRun;  // what this run has generated for each customer
    tKDResultatVERE r;
    qint64 fet = 0, total = 0;

    // Composite state of the document being built.
    QString escCodi;
    bool escPreuat = true;
    int escPos = 0;
    // Recipes already read in this run, by composite code, so each is queried once.
    QHash<QString, QList<Component>> components;

    // Document being built.
    tZ72Opcions client, article, venedor;
    tAcumulats acum;
    // Amounts by department, which is the line's section divided by 100 and held to 0 to 9.
    std::array<Money, 10> deps{};
    tKDIvasEnUs ivasEnUs{};
    QString remesa;
    Money dtoGen, dtoPP;
    // Is -1 when the customer has no tariff; tarifaNul tells that apart from tariff 0, which is a
    // valid one.
    int tarifa = -1;
    bool tarifaNul = true;
    QString ultVenClient;

    bool Informe() const { return proces == prInforme; }
    dal::Connection& C() { return th.ConnexioEmpresa(); }

    // Reads a column of the current row by its upper-case name. A name that is not in the
    // selection gives an invalid variant, hence null or 0 for the callers, with no error.
    QVariant F(const QString& camp) const
    {
        const auto it = indexSel.constFind(camp);
        return it == indexSel.constEnd() ? QVariant() : sel->Value(it.value());
    }
    QVariant F(const char* camp) const { return F(L(camp)); }

    // Called once for each template row left behind, skipped or used, so the count moves towards
    // the total that the COUNT query gave.
    void Progres()
    {
        ++fet;
        if (owner.OnProgres)
            owner.OnProgres(fet, total);
    }

    // --- Statements ---------------------------------------------------------------------------
    QString InsercioLinia(bool informe) const
    {
        QStringList cols = ColumnesLinia(), pars;
        for (const QString& c : cols)
            pars << u':' + L("p") + c.mid(2);
        for (int i = 0; i < extres.size(); ++i) {
            cols << (informe ? extres.at(i) : extresCitats.at(i));
            // Numbered parameters (pX0, pX1) mean that the name of an extra field never has to be
            // valid as a parameter name.
            pars << L(":pX%1").arg(i);
        }
        if (informe)
            for (const QString& c : ColumnesInforme()) {
                cols << c;
                pars << L(":pR") + c;
            }
        return L("INSERT INTO KDLIN (") + cols.join(L(", ")) + L(") VALUES (") + pars.join(L(", ")) + u')';
    }

    // Sets every parameter for every row. A value the row lacks goes in as an invalid variant, so
    // nothing of the previous row remains in the reused statement.
    void PosaFila(dal::Query& q, const QVariantMap& fila, bool informe)
    {
        for (const QString& c : ColumnesLinia())
            q.SetParam(L("p") + c.mid(2), fila.value(c));
        for (int i = 0; i < extres.size(); ++i)
            q.SetParam(L("pX%1").arg(i), fila.value(L("X:") + extres.at(i)));
        if (informe)
            for (const QString& c : ColumnesInforme())
                q.SetParam(L("pR") + c, fila.value(c));
    }

    // Must run once the transaction has started, because the statements are bound to it, and
    // before Seleccio, which needs the extra fields gathered here.
    void Prepara()
    {
        extres.clear();
        extresCitats.clear();
        const int n = th.QuinaTaulaEs(L("KDLIN"));
        if (n >= 0 && n < int(th.Taules.size()))
            if (const tZ72cExtraControls* model = th.Taules[size_t(n)].cExtraControls.get())
                for (const tZ72cExtraEstructuraCamp& e : model->EstructuraBD) {
                    const QString cit =
                        CitaIdentificador(C().engine() == dal::Engine::MySQL ? te_MySql : te_FireBird, e.NomCamp);
                    // A field name that cannot be quoted is left out of both lists, which keeps
                    // their indexes equal.
                    if (cit.isEmpty())
                        continue;
                    extres << e.NomCamp.toUpper();
                    extresCitats << cit;
                }
        // The order by line matters: SeguimentEscandall compares the template's lines with the
        // components one by one.
        qEscand = std::make_unique<dal::Query>(
            C(), L("SELECT E_LINEA, E_COD_COM, E_COD_SIM FROM KDESC WHERE (E_COD_COM=:pCODIGO) ORDER BY E_LINEA"), t);
        // Ascending quantity lets AplicaBaremsIPromocions overwrite the price row by row and end
        // with the largest scale reached.
        qBarem = std::make_unique<dal::Query>(
            C(), L("SELECT B_CODIGO, B_PV, B_CANTIDAD, B_PRECIO, B_DTO FROM KDBAR WHERE (B_CODIGO=:pCODIGO) ORDER BY B_CANTIDAD"),
            t);
        qPromo = std::make_unique<dal::Query>(C(), SQLPromocions(), t);
        // A report needs only the local insert. Returning here leaves the statements that write to
        // the company's database uncreated.
        if (Informe()) {
            CreaTaulaLocal();
            qLocal = std::make_unique<dal::Query>(local->Connection(), InsercioLinia(true));
            return;
        }
        qLin = std::make_unique<dal::Query>(C(), InsercioLinia(false), t);
        // Only delivery notes and quotations keep their last number in KDINI. For invoices the
        // pointer stays null, and GravaLiniesPendents takes that as no counter to update.
        if (tipus == tdAlbara)
            qComptador = std::make_unique<dal::Query>(C(), L("UPDATE KDINI SET I_N_ALBAR = :pNUMERO"), t);
        else if (tipus == tdPressupost)
            qComptador = std::make_unique<dal::Query>(C(), L("UPDATE KDINI SET I_N_PRESUP = :pNUMERO"), t);
        if (tipus == tdFactura) {
            qFacNum = std::make_unique<dal::Query>(
                C(), L("SELECT COALESCE(MAX(F_NUM_FAC)+1,1) FROM KDFAC WHERE F_CANAL=:pCANAL AND F_SERIE=:pSERIE"), t);
            // The header goes in with its totals at 0 to hold the number before the lines exist.
            // qFacTot fills the amounts once the last line has been added up.
            qFacIns = std::make_unique<dal::Query>(
                C(),
                L("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_NOM_CLPR, F_DOM_CLPR, "
                  "F_LOC_CLPR, F_NIF_CLPR, F_SBC_CLPR, F_SBC_CNTP, F_NUM_FCO, F_IMP_IVA, F_T_IRPF, F_RET_IRPF, F_B_IMPO1, "
                  "F_T_IVA1, F_T_RE1, F_IMP_IVA1, F_B_IMPO2, F_T_IVA2, F_T_RE2, F_IMP_IVA2, F_B_IMPO3, F_T_IVA3, F_T_RE3, "
                  "F_IMP_IVA3, F_IMP_DTO, F_IMP_DPP, F_TOTAL, F_PEN_COBR, F_FOR_PAGO, F_DIAPAGOA, F_DIAPAGOB, F_IMP_DEP0, "
                  "F_IMP_DEP1, F_IMP_DEP2, F_IMP_DEP3, F_IMP_DEP4, F_IMP_DEP5, F_IMP_DEP6, F_IMP_DEP7, F_IMP_DEP8, "
                  "F_IMP_DEP9, F_REM_BCO, F_NUM_VEN, F_IMP_COMI, F_IMP_BEN, F_STATUS) VALUES ('C', :pSERIE, :pNUM_FAC, "
                  ":pFECH_FAC, :pNUM_CLPR, :pNOM_CLPR, :pDOM_CLPR, :pLOC_CLPR, :pNIF_CLPR, :pSBC_CLPR, 0, NULL, 0, "
                  ":pT_IRPF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :pFOR_PAGO, :pDIAPAGOA, :pDIAPAGOB, 0, "
                  "0, 0, 0, 0, 0, 0, 0, 0, 0, :pREM_BCO, :pNUM_VEN, 0, 0, 1)"),
                t);
            qFacTot = std::make_unique<dal::Query>(
                C(),
                L("UPDATE KDFAC SET F_IMP_IVA=:pIMP_IVA, F_RET_IRPF=:pRET_IRPF, F_B_IMPO1=:pB_IMPO1, F_T_IVA1=:pT_IVA1, "
                  "F_T_RE1=:pT_RE1, F_IMP_IVA1=:pIMP_IVA1, F_B_IMPO2=:pB_IMPO2, F_T_IVA2=:pT_IVA2, F_T_RE2=:pT_RE2, "
                  "F_IMP_IVA2=:pIMP_IVA2, F_B_IMPO3=:pB_IMPO3, F_T_IVA3=:pT_IVA3, F_T_RE3=:pT_RE3, F_IMP_IVA3=:pIMP_IVA3, "
                  "F_IMP_DTO=:pIMP_DTO, F_IMP_DPP=:pIMP_DPP, F_TOTAL=:pTOTAL, F_REM_BCO=:pREM_BCO, F_PEN_COBR=:pPEN_COBR, "
                  "F_IMP_DEP0=:pIMP_DEP0, F_IMP_DEP1=:pIMP_DEP1, F_IMP_DEP2=:pIMP_DEP2, F_IMP_DEP3=:pIMP_DEP3, "
                  "F_IMP_DEP4=:pIMP_DEP4, F_IMP_DEP5=:pIMP_DEP5, F_IMP_DEP6=:pIMP_DEP6, F_IMP_DEP7=:pIMP_DEP7, "
                  "F_IMP_DEP8=:pIMP_DEP8, F_IMP_DEP9=:pIMP_DEP9, F_IMP_COMI=:pIMP_COMI, F_IMP_BEN=:pIMP_BEN "
                  "WHERE (F_CANAL='C') AND (F_SERIE=:pSERIE) AND (F_NUM_FAC=:pNUMFAC)"),
                t);
            qUltVen = std::make_unique<dal::Query>(
                C(), L("UPDATE KDCLI SET C_ULT_VEN = :pULT_VEN WHERE (C_NUMERO = :pNUM_CLI)"), t);
        }
    }

    // The local table of a report run: the lines' columns (extra fields included), the customer's
    // name and tariff and the invoice totals; no key, every column nullable.
    void CreaTaulaLocal()
    {
        // The previous report's database is released here, so a pointer got earlier from
        // ConnexioLocal is no longer valid.
        local.reset();
        tZ72DefTaula def;
        def.Nom = L("KDLIN");
        QSet<QString> noms;
        // Adds a nullable column under a name not used yet: a second BASE would become BASE_1 and
        // a third BASE_2.
        auto afegeix = [&](QString nom, tZ72TipusDada tipus, int longitud, int decimals) {
            nom = nom.toUpper();
            QString unic = nom;
            for (int i = 1; noms.contains(unic); ++i)
                unic = nom + L("_%1").arg(i);
            noms.insert(unic);
            def.DefCamps.Add(unic, tipus, tcAdmetNull, quint16(qMax(1, longitud)), quint8(qMax(0, decimals)), d_Total,
                             VariantNull());
        };
        const int n = th.QuinaTaulaEs(L("KDLIN"));
        if (n >= 0) {
            const tZ72DefTaula& kdlin = th.Taules[size_t(n)];
            for (int i = 0; i < kdlin.DefCamps.Count(); ++i)
                if (const tZ72DefinicioCamp* c = kdlin.DefCamps.Items(i))
                    if (!extres.contains(c->NomCamp.toUpper()))
                        afegeix(c->NomCamp, c->Tipus, c->Longitud, c->Decimals);
            if (const tZ72cExtraControls* model = kdlin.cExtraControls.get())
                for (const tZ72cExtraEstructuraCamp& e : model->EstructuraBD) {
                    if (!extres.contains(e.NomCamp.toUpper()))
                        continue;
                    tZ72TipusDada tp = tZ72cExtraControls::TipusAtZ72TipusDada(e.Tipus);
                    // A numeric extra field with decimals becomes a money column; one without them
                    // stays numeric.
                    if (tp == tNumeric && e.Decimals > 0)
                        tp = tMoneda;
                    afegeix(e.NomCamp, tp, e.Longitud, e.Decimals);
                }
        } else {
            for (const QString& c : ColumnesLinia())
                afegeix(c, tCaracter, 30, 0);
        }
        afegeix(L("C_EMPRESA"), tCaracter, 30, 0);
        afegeix(L("C_TARIFA"), tNumeric, 2, 0);
        for (const char* c : {"BASE", "IMPIVA", "IMPIRPF", "TOTAL"})
            afegeix(L(c), tMoneda, 13, 2);
        if (!CreaTaulaTemporal(local, def, false))
            throw ErrorGeneracio(L("No se puede crear la tabla local KDLIN."));
    }

    // --- Writing ------------------------------------------------------------------------------
    // A short random pause before a held row is written again.
    static void Espera() { QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10)); }

    // Writes the pending lines (all of them with parFinal, else only a full batch).
    void GravaLiniesPendents(bool parFinal)
    {
        if (pendLin.isEmpty() || (!parFinal && pendLin.size() < owner.Limits.MidaLot))
            return;
        // The local table has no key and no other writers, so an error here is final and nothing
        // is tried again.
        if (Informe()) {
            for (const QVariantMap& f : std::as_const(pendLin)) {
                PosaFila(*qLocal, f, true);
                if (!qLocal->Exec())
                    throw ErrorGeneracio(qLocal->LastError().message);
            }
            r.Linies += int(pendLin.size());
            pendLin.clear();
            return;
        }
        // Both counters cover the whole batch and do not go back to 0 when a row succeeds, which
        // bounds the time a batch can spend on retries.
        int intentsBloqueig = 0;
        int canvisNumero = 0;
        // The index moves on only after a successful write: a held row is tried again as it is,
        // and a taken number sends the index back to the row Renumera answers.
        for (int i = 0; i < pendLin.size();) {
            PosaFila(*qLin, pendLin.at(i), false);
            if (qLin->Exec()) {
                ++i;
                continue;
            }
            const dal::DbError e = qLin->LastError();
            if (e.isLockConflict()) {
                if (++intentsBloqueig >= owner.Limits.IntentsBloqueig)
                    throw ErrorGeneracio(L("Otro puesto mantiene bloqueada una línea: %1").arg(e.message));
                Espera();
                continue;
            }
            // Invoice lines are not renumbered, since their number belongs to a header already
            // inserted; a repeated key there ends the run.
            if (EsClauRepetida(e) && tipus != tdFactura) {
                if (++canvisNumero > 10 * owner.Limits.MidaLot)
                    throw ErrorGeneracio(L("No se encuentra un número libre para el documento: %1").arg(e.message));
                i = Renumera(i);
                continue;
            }
            throw ErrorGeneracio(e.message);
        }
        r.Linies += int(pendLin.size());
        // Documents are queued in rising order, so the last line holds the highest number. The
        // update shares the run's transaction, and a rollback takes the counter back together with
        // the lines.
        if (qComptador) {
            qComptador->SetParam(L("pNUMERO"), pendLin.last().value(L("L_NUM_DOC")));
            if (!qComptador->Exec())
                throw ErrorGeneracio(qComptador->LastError().message);
        }
        pendLin.clear();
    }

    // A row clashed with a taken document number N: from the first row of N on, every document
    // numbered N or more moves up by one (each line 1 starts the next number). Answers the row to
    // write again from.
    int Renumera(int fallada)
    {
        const qint64 n = Enter(pendLin.at(fallada).value(L("L_NUM_DOC")));
        int primera = fallada;
        for (int i = 0; i < pendLin.size(); ++i)
            if (Enter(pendLin.at(i).value(L("L_NUM_DOC"))) == n) {
                primera = i;
                break;
            }
        qint64 corrent = n;
        QHash<qint64, qint64> canvis;
        for (int i = primera; i < pendLin.size(); ++i) {
            QVariantMap& f = pendLin[i];
            const qint64 vell = Enter(f.value(L("L_NUM_DOC")));
            if (vell < n)
                continue;
            if (Enter(f.value(L("L_LINEA"))) == 1)
                ++corrent;
            canvis.insert(vell, corrent);
            f.insert(L("L_NUM_DOC"), corrent);
            // Delivery note lines repeat their number in L_NUM_ALB, so both fields have to change
            // together.
            if (tipus == tdAlbara)
                f.insert(L("L_NUM_ALB"), corrent);
        }
        // The document being built and the following ones go on from the new numbers.
        if (canvis.contains(numDoc)) {
            const qint64 nou = canvis.value(numDoc);
            // The result's list was filled when each document began and must follow the change;
            // numbers missing from canvis stay as they are.
            for (qint64& num : r.Numeros)
                num = canvis.value(num, num);
            // Adding the difference works both in the middle of a document, when the two numbers
            // are equal, and after it, when the next number is one ahead.
            fNumoDoc += nou - numDoc;
            numDoc = nou;
        } else {
            for (qint64& num : r.Numeros)
                num = canvis.value(num, num);
        }
        return primera;
    }

    // The header of a new invoice with the next free number of the series, read before every
    // attempt (the run's read-committed statement sees other workstations' commits); only a taken
    // number or a held row is tried again, a bounded number of times.
    qint64 InsereixCapcaleraFactura()
    {
        // The loop has no end condition: it leaves by returning the number or by throwing, at the
        // latest after IntentsCapcalera attempts.
        for (int intent = 1;; ++intent) {
            qFacNum->SetParam(L("pCANAL"), L("C"));
            qFacNum->SetParam(L("pSERIE"), serie);
            if (!qFacNum->Open())
                throw ErrorGeneracio(qFacNum->LastError().message);
            // MAX plus 1 only proposes a number, as another workstation may insert it first. The
            // insert decides, and a repeated key leads back here to read the maximum again.
            const qint64 num = Enter(qFacNum->Value(0));
            qFacNum->Close();
            qFacIns->SetParam(L("pSERIE"), serie);
            qFacIns->SetParam(L("pNUM_FAC"), num);
            qFacIns->SetParam(L("pFECH_FAC"), dataFactura);
            qFacIns->SetParam(L("pNUM_CLPR"), client.fBuscaValorOpcio(L("C_NUMERO")));
            // The customer's texts are trimmed and cut (30, 40, 40 and 14 characters) before they
            // are copied into the header.
            qFacIns->SetParam(L("pNOM_CLPR"), Text(client.fBuscaValorOpcio(L("C_EMPRESA"))).trimmed().left(30));
            qFacIns->SetParam(L("pDOM_CLPR"), Text(client.fBuscaValorOpcio(L("C_DOMICIL"))).trimmed().left(40));
            qFacIns->SetParam(L("pLOC_CLPR"), Text(client.fBuscaValorOpcio(L("C_LOCALID"))).trimmed().left(40));
            qFacIns->SetParam(L("pNIF_CLPR"), Text(client.fBuscaValorOpcio(L("C_NIF"))).trimmed().left(14));
            qFacIns->SetParam(L("pSBC_CLPR"), Text(client.fBuscaValorOpcio(L("C_SUBCTA"))).trimmed());
            qFacIns->SetParam(L("pT_IRPF"), V(M(client.fBuscaValorOpcio(L("C_RET_IRPF")))));
            qFacIns->SetParam(L("pFOR_PAGO"), Text(client.fBuscaValorOpcio(L("C_FOR_PAGO"))));
            qFacIns->SetParam(L("pDIAPAGOA"), Enter(client.fBuscaValorOpcio(L("C_DIAPAGOA"))));
            qFacIns->SetParam(L("pDIAPAGOB"), Enter(client.fBuscaValorOpcio(L("C_DIAPAGOB"))));
            // The header stores the remittance times 100 and the lines store it as it is: for 3,
            // the header has 300 and L_REM_BCO 3. OmpleTotalsFactura repeats the product when it
            // writes the field again.
            qFacIns->SetParam(L("pREM_BCO"), Enter(remesa) * 100);
            const QVariant ven = venedor.fBuscaValorOpcio(L("L_NUM_VEN"));
            // A missing salesman stays null in the header instead of becoming number 0.
            qFacIns->SetParam(L("pNUM_VEN"), EsNul(ven) ? QVariant() : QVariant(Enter(ven)));
            if (qFacIns->Exec())
                return num;
            const dal::DbError e = qFacIns->LastError();
            if (!(EsClauRepetida(e) || e.isLockConflict()))
                throw ErrorGeneracio(e.message);
            if (intent >= owner.Limits.IntentsCapcalera)
                throw ErrorGeneracio(
                    L("No se ha podido numerar la factura de la serie %1 tras %2 intentos: %3").arg(serie).arg(intent).arg(e.message));
            // Only a held row needs the pause; after a taken number the new maximum can be read at
            // once.
            if (e.isLockConflict())
                Espera();
        }
    }

    // Completes the queued invoices in two passes: first the totals of all of them, then their
    // receipts, in the same transaction. A receipt is therefore generated when its header already
    // has its amounts.
    void GravaCapcaleresPendents(bool parFinal)
    {
        if (pendTot.isEmpty() || (!parFinal && pendTot.size() < owner.Limits.MidaLot))
            return;
        for (const QVariantMap& f : std::as_const(pendTot)) {
            // The keys of the map are the parameter names of qFacTot, so a field added to that
            // statement only needs a matching key in OmpleTotalsFactura.
            for (auto it = f.constBegin(); it != f.constEnd(); ++it)
                if (it.key().startsWith(u'p'))
                    qFacTot->SetParam(it.key(), it.value());
            if (!qFacTot->Exec())
                throw ErrorGeneracio(qFacTot->LastError().message);
        }
        for (const QVariantMap& f : std::as_const(pendTot)) {
            try {
                // A failure in the receipts is turned into ErrorGeneracio, which ends the run and
                // undoes the invoices as well.
                GeneraRebutsFactura(eVenda, serie, int(Enter(f.value(L("pNUMFAC")))), M(f.value(L("pTOTAL"))), {}, {},
                                    t);
            } catch (const Exception& e) {
                throw ErrorGeneracio(e.message());
            }
        }
        pendTot.clear();
    }

    // Updates each customer's last sale in the run's transaction, one statement per queued
    // invoice; a customer with two invoices is simply written twice.
    void GravaUltimaVendaPendent(bool parFinal)
    {
        if (pendUlt.isEmpty() || (!parFinal && pendUlt.size() < owner.Limits.MidaLot))
            return;
        for (const QVariantMap& f : std::as_const(pendUlt)) {
            qUltVen->SetParam(L("pULT_VEN"), f.value(L("pULT_VEN")));
            qUltVen->SetParam(L("pNUM_CLI"), f.value(L("pNUM_CLI")));
            if (!qUltVen->Exec())
                throw ErrorGeneracio(qUltVen->LastError().message);
        }
        pendUlt.clear();
    }

    // Queues the final amounts of an invoice. It needs acum closed by SumaAcumulats and deps
    // complete, so GeneraDocument calls it after the last line.
    void OmpleTotalsFactura(qint64 numFactura)
    {
        tKDCapiPeuFactura cp;
        cp.EstatCompraVenda = eVenda;
        cp.NCliPro = int(Enter(client.fBuscaValorOpcio(L("C_NUMERO"))));
        cp.Acumulats = acum;
        cp.NIvas = NIvas;
        cp.IvasEnUs = ivasEnUs;
        cp.ClauIvaActual = Text(client.fBuscaValorOpcio(L("C_CL_IVA")));
        const auto bandes = DonaBandesIvaFactura(cp);
        QVariantMap f;
        f.insert(L("pSERIE"), serie);
        f.insert(L("pNUMFAC"), numFactura);
        f.insert(L("pREM_BCO"), Enter(remesa) * 100);
        f.insert(L("pIMP_IVA"), V(acum.ImpIva + acum.ImpRec));
        f.insert(L("pRET_IRPF"), V(acum.ImpIRPF));
        // The three VAT bands fill the numbered fields; pIMP_IVA without a number, set above, is
        // the total of VAT and surcharge.
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            f.insert(L("pT_IVA") + n, V(bandes[size_t(i)].TIva));
            f.insert(L("pT_RE") + n, V(bandes[size_t(i)].TRe));
            f.insert(L("pB_IMPO") + n, V(bandes[size_t(i)].Base));
            f.insert(L("pIMP_IVA") + n, V(bandes[size_t(i)].ImpIva));
        }
        f.insert(L("pIMP_DTO"), V(acum.DtoLins + acum.TotDto));
        f.insert(L("pIMP_DPP"), V(acum.TotPP));
        f.insert(L("pTOTAL"), V(acum.Total));
        // A new invoice is pending in full, so the amount to collect starts equal to the total.
        f.insert(L("pPEN_COBR"), V(acum.Total));
        const int decMon = qMax(0, ValorOpcioEnter(&th, L("I_DEC_MON")));
        const QList<int> especials = {ValorOpcioEnter(&th, L("I_DEP_TRA")), ValorOpcioEnter(&th, L("I_DEP_EMB")),
                                      ValorOpcioEnter(&th, L("I_DEP_SUP"))};
        for (int i = 0; i < 10; ++i) {
            Money v = deps[size_t(i)];
            // Line amounts were added to the departments without the general discount, which comes
            // off here: 200.00 at 10 per cent leaves 180.00. The three departments named in the
            // options keep their full amount.
            if (!dtoGen.isZero() && !especials.contains(i))
                v = ArrodoneixA2Decimals(v - PercentatgeArrodonit(v, dtoGen, 2));
            f.insert(L("pIMP_DEP%1").arg(i), V(ArrodoneixMoneda(decMon, v)));
        }
        f.insert(L("pIMP_COMI"), V(ArrodoneixMoneda(decMon, acum.Comisio)));
        f.insert(L("pIMP_BEN"), V(ArrodoneixMoneda(decMon, acum.Benefici)));
        pendTot.append(f);
    }

    void OmpleUltimaVenda()
    {
        // The invoice's date, or the customer's own later one.
        QDate data = dataFactura;
        // The customer's date is the one the selection read; a null or invalid one leaves the
        // invoice's date.
        const QVariant ult = client.fBuscaValorOpcio(L("C_ULT_VEN"));
        if (!EsNul(ult) && ult.toDate().isValid() && ult.toDate() > data)
            data = ult.toDate();
        QVariantMap f;
        f.insert(L("pULT_VEN"), data);
        f.insert(L("pNUM_CLI"), client.fBuscaValorOpcio(L("C_NUMERO")));
        pendUlt.append(f);
    }

    // --- Line building and pricing ------------------------------------------------------------
    bool EsLiniaArticle() const
    {
        const QString codi = Text(F("L_CODIGO")).trimmed();
        return !codi.isEmpty() && codi != u"0";
    }

    // A line opens a recipe when three things hold: the selection found its code among the
    // composites (E_COD_COM not null), its location is one of the two zero forms, and A_ESCAND is
    // S.
    bool EsArticleEscandall() const
    {
        const QString ubic = Text(F("A_UBICACIO")).trimmed();
        return !EsNul(F("E_COD_COM")) && (Text(F("A_UBICACIO")) == u"00000" || Text(F("A_UBICACIO")) == u"00 00" ||
                                          ubic == u"00000" || ubic == u"00 00") &&
               Text(F("A_ESCAND")).trimmed().toUpper() == u"S";
    }

    // Reads a recipe on first use and keeps it, an empty one included. The reference points into
    // the hash, so it must be used before another recipe is inserted.
    const QList<Component>& Components(const QString& codi)
    {
        auto it = components.find(codi);
        if (it != components.end())
            return it.value();
        QList<Component> llista;
        qEscand->SetParam(L("pCODIGO"), codi);
        if (!qEscand->Open())
            throw ErrorGeneracio(qEscand->LastError().message);
        for (; !qEscand->Eof(); qEscand->Next())
            llista.append({int(Enter(qEscand->Value(0))), Text(qEscand->Value(2)).trimmed()});
        qEscand->Close();
        return components.insert(codi, llista).value();
    }

    // Follows a recipe through consecutive lines and must be called once per generated template
    // line, in order. For a recipe of A and B, the head sets escCodi and is priced; A and B match
    // places 1 and 2 and set escPreuat to false, and after B the recipe is closed. The line after
    // that is ordinary again.
    void SeguimentEscandall()
    {
        const QString codi = Text(F("L_CODIGO")).trimmed();
        escPreuat = true;
        if (escCodi.isEmpty()) {
            if (EsLiniaArticle() && EsArticleEscandall())
                escCodi = codi;
            escPos = 0;
            return;
        }
        ++escPos;
        const QList<Component>& comps = Components(escCodi);
        if (escPos <= comps.size() && comps.at(escPos - 1).Simple == codi) {
            escPreuat = false;
            if (escPos >= comps.size())
                escCodi.clear();
        } else {
            escCodi.clear();
        }
    }

    // A special row with only a discount keeps the tariff's price: discount 10 and price 0 change
    // just the discount. With price 5 and discount 0 the price changes and the tariff's discount
    // stays.
    static void AplicaPreuEspecial(Money dtoEsp, Money preuEsp, Money& preu, Money& dto)
    {
        if (!dtoEsp.isZero())
            dto = dtoEsp;
        if (!preuEsp.isZero() || dtoEsp.isZero())
            preu = preuEsp;
    }

    // True when one of the four special-price joins brought a value, even a 0. Quantity scales are
    // then left aside.
    bool TePreuEspecial() const
    {
        for (const char* c : {"Q_PRECIO_C", "Q_DTO_C", "Q_PRECIO_G", "Q_DTO_G", "Q_PRECIO_SC", "Q_DTO_SC", "Q_PRECIO_SG",
                              "Q_DTO_SG"})
            if (!EsNul(F(c)))
                return true;
        return false;
    }

    // Computes price and discount from the customer's tariff, then lets special prices and finally
    // promotions replace them; this order sets which one wins. A customer without a tariff starts
    // from 0 and 0 and gets a price only from those later steps.
    void CalculaPreuTarifa(int tipusIva, Money& preu, Money& dto)
    {
        preu = Money();
        dto = Money();
        const QString tar = tarifaNul ? QString() : QString::number(tarifa);
        const int dec = DonaDecimalsPreu(&th);
        // Prices the company keeps with VAT included are brought down to their net value, as the
        // lines of the document store net prices.
        auto sinIva = [&](Money v, bool inc) { return inc ? TreuIvaEmpresa(tipusIva, dec, &th, v) : v; };
        if (tar == u"0") {
            preu = M(F("A_P_COMPRA"));
        } else if (tar == u"1") {
            preu = sinIva(M(F("A_P_VENTA1")), IvaIncluitPreu1(&th));
        } else if (tar == u"2") {
            preu = sinIva(M(F("A_P_VENTA2")), IvaIncluitPreu2(&th));
            dto = Money::fromInteger(Enter(F("A_DTO_PV2")));
        } else if (tar == u"3") {
            preu = sinIva(M(F("A_P_VENTA3")), IvaIncluitPreu3(&th));
            // The department chooses the customer's discount: section 305 gives 3 and reads
            // C_DTO_MAR3. If that option is off or the department is 0, the article's own
            // A_MAR_PV3 chooses it.
            const qint64 dep = Enter(F("A_SECCION")) / 100;
            if (PreuVenda3EsDescompte(&th) && dep > 0)
                dto = Money::fromInteger(Enter(client.fBuscaValorOpcio(L("C_DTO_MAR%1").arg(dep))));
            else if (Enter(F("A_MAR_PV3")) > 0)
                dto = Money::fromInteger(Enter(client.fBuscaValorOpcio(L("C_DTO_MAR%1").arg(Enter(F("A_MAR_PV3"))))));
        } else if (tar == u"4") {
            preu = sinIva(M(F("A_P_VENTA1")), IvaIncluitPreu1(&th));
            const QVariant g = client.fBuscaValorOpcio(L("C_DTO_GRAL"));
            // The template's general discount serves only when the customer's is null; a
            // customer's 0 is a real value and is kept.
            dto = Money::fromInteger(Enter(EsNul(g) ? F("L_DTO_GEN") : g));
        } else if (tar == u"5") {
            preu = sinIva(M(F("A_P_VENTA2")), IvaIncluitPreu2(&th));
            dto = Money::fromInteger(Enter(F("A_DTO_PV2")));
        }
        if (PreusEspecialsActius(&th))
            for (auto [cp, cd] : {std::pair{"Q_PRECIO_C", "Q_DTO_C"}, std::pair{"Q_PRECIO_G", "Q_DTO_G"},
                                  std::pair{"Q_PRECIO_SC", "Q_DTO_SC"}, std::pair{"Q_PRECIO_SG", "Q_DTO_SG"}})
                if (!EsNul(F(cp)) || !EsNul(F(cd))) {
                    AplicaPreuEspecial(Money::fromInteger(Enter(F(cd))), M(F(cp)), preu, dto);
                    break;
                }
        Money pPromo, dPromo, gratis;
        bool fora = false;
        QVariant minima;
        // This first search passes no quantity; the one in AplicaBaremsIPromocions passes it and
        // can replace what is found here.
        fDesplPromoExp.clear();
        if (BuscaPromocions(article, client, venedor.fBuscaValorOpcio(L("L_NUM_VEN")), dataTreball, preu,
                            int(dto.units() / Money::Scale), QString(), false, pPromo, dPromo, fora, gratis, minima, &th,
                            qPromo.get())) {
            if (!gratis.isZero())
                fDesplPromoExp = MonedaATextAmbPunt(gratis);
            if (!pPromo.isZero())
                preu = pPromo;
            if (!dPromo.isZero())
                dto = dPromo;
        }
    }

    // Scales (the largest quantity not above the line's that fits the tariff), then a quantity
    // promotion with its free units.
    void AplicaBaremsIPromocions(Money& preu, Money& dto, Money& quantitat)
    {
        const QString codi = Text(F("L_CODIGO")).trimmed();
        // Scales do not apply over a special price or for tariff 0, which sells at the purchase
        // price.
        if (BaremsActius(&th) && !TePreuEspecial() && !(!tarifaNul && tarifa == 0)) {
            qBarem->SetParam(L("pCODIGO"), codi);
            if (!qBarem->Open())
                throw ErrorGeneracio(qBarem->LastError().message);
            // The absolute quantity gives a return the same scale as a sale.
            const Money absQ = quantitat < Money() ? -quantitat : quantitat;
            for (; !qBarem->Eof(); qBarem->Next()) {
                const int pv = int(Enter(qBarem->Value(1)));
                // Scale level 0 fits any tariff, 1 fits tariffs 1 and 4, 2 fits 2 and 5, and 3
                // fits 3. Without a tariff, tarifa is -1 and only level 0 fits.
                const bool encaixa = pv == 0 || (pv == 1 && (tarifa == 1 || tarifa == 4)) ||
                                     (pv == 2 && (tarifa == 2 || tarifa == 5)) || (pv == 3 && tarifa == 3);
                if (!encaixa || absQ < M(qBarem->Value(2)))
                    continue;
                const Money bPreu = M(qBarem->Value(3)), bDto = M(qBarem->Value(4));
                // Each fitting row overwrites the one before: with scales from 1, 10 and 50 units,
                // a quantity of 20 ends with the values of 10. A row with just a discount leaves
                // the price alone.
                dto = bDto;
                if (!(!bDto.isZero() && bPreu.isZero()))
                    preu = bPreu;
            }
            qBarem->Close();
        }
        Money pPromo, dPromo, gratis;
        bool fora = false;
        QVariant minima;
        if (BuscaPromocions(article, client, venedor.fBuscaValorOpcio(L("L_NUM_VEN")), dataTreball, preu,
                            int(dto.units() / Money::Scale), MonedaATextAmbPunt(quantitat), false, pPromo, dPromo, fora,
                            gratis, minima, &th, qPromo.get()) &&
            !fora) {
            if (!tarifaNul && !pPromo.isZero())
                preu = pPromo;
            if (!dPromo.isZero())
                dto = Money::fromInteger(dPromo.units() / Money::Scale);
            const Money base = M(minima);
            // Free units are taken out of the charged quantity: with 1 free for every 10, a
            // quantity of 25 counts 2 times, so 2 units go to the gift line and 23 stay here. A
            // base with decimals keeps the fraction of the times instead of dropping it.
            if (!gratis.isZero() && base > Money()) {
                Money vegades = DivideixMoneda(quantitat, base);
                if (base.units() % Money::Scale == 0)
                    vegades = Money::fromInteger(vegades.units() / Money::Scale);
                const Money lliure = MultiplicaMoneda(gratis, vegades);
                fDesplPromoExp = MonedaATextAmbPunt(lliure);
                quantitat -= lliure;
            } else {
                // A quantity promotion without free units also cancels those found earlier without
                // a quantity.
                fDesplPromoExp.clear();
            }
        }
    }

    // The values of one generated line; parText for the optional first text line.
    QVariantMap OmpleLinia(bool parText, int linia)
    {
        QVariantMap f;
        f.insert(L("L_CANAL"), canalLinia);
        f.insert(L("L_SERIE"), serie);
        f.insert(L("L_NUM_DOC"), numDoc);
        f.insert(L("L_LINEA"), linia);
        f.insert(L("L_NUM_ALB"), tipus == tdAlbara ? QVariant(numDoc) : QVariant());
        f.insert(L("L_NUM_CLI"), client.fBuscaValorOpcio(L("C_NUMERO")));
        f.insert(L("L_DTO_GEN"), V(dtoGen));
        f.insert(L("L_DTO_PP"), V(dtoPP));
        f.insert(L("L_FOR_PAGO"), Text(client.fBuscaValorOpcio(L("C_FOR_PAGO"))));
        f.insert(L("L_REM_BCO"), Enter(remesa));
        // Invoice lines carry the invoice's date, as their header does.
        f.insert(L("L_FECH_DOC"), tipus == tdFactura ? dataFactura : dataTreball);
        f.insert(L("L_FECH_ENT"), tipus == tdPressupost ? QVariant(dataFactura) : QVariant());
        f.insert(L("L_ALMACEN_S"), EsNul(client.fBuscaValorOpcio(L("C_ALMACEN"))) ? QVariant()
                                                                                    : QVariant(Enter(client.fBuscaValorOpcio(L("C_ALMACEN")))));
        const QVariant ven = venedor.fBuscaValorOpcio(L("L_NUM_VEN"));
        f.insert(L("L_NUM_VEN"), EsNul(ven) ? QVariant() : QVariant(Enter(ven)));
        // Only quotations are marked 0 here; delivery notes and invoices carry 1.
        f.insert(L("L_ST_STOCK"), tipus == tdPressupost ? 0 : 1);
        for (const QString& x : extres)
            f.insert(L("X:") + x, F(x));
        // Zero amounts come first because text lines and recipe components never reach Comissio.
        f.insert(L("L_IMP_COM"), V(Money()));
        f.insert(L("L_IMP_BEN"), V(Money()));
        if (Informe()) {
            f.insert(L("C_EMPRESA"), Text(client.fBuscaValorOpcio(L("C_EMPRESA"))).trimmed().left(30));
            f.insert(L("C_TARIFA"), tarifaNul ? QVariant() : QVariant(tarifa));
            for (const char* c : {"BASE", "IMPIVA", "IMPIRPF", "TOTAL"})
                f.insert(L(c), V(Money()));
        }
        if (parText) {
            // The text line has no article, quantity or price and returns before
            // SeguimentEscandall, so it does not count as a step of a recipe.
            f.insert(L("L_CODIGO"), QVariant());
            f.insert(L("L_DESCRIP"), p.Texte1Linea.trimmed().left(30));
            f.insert(L("L_ADIC1"), QString());
            f.insert(L("L_ADIC2"), QString());
            f.insert(L("L_TIPO_IVA"), 0);
            f.insert(L("L_DTO"), V(Money()));
            f.insert(L("L_CANTIDAD"), V(Money()));
            f.insert(L("L_P_UNIT"), V(Money()));
            f.insert(L("L_SECCION"), 0);
            f.insert(L("L_USUARIO"), th.NomUsuari().isEmpty() ? th.LUsuari() : th.NomUsuari());
            return f;
        }
        const QString codi = Text(F("L_CODIGO")).trimmed();
        const bool esArticle = EsLiniaArticle();
        QString descrip = Text(F("L_DESCRIP"));
        // The template's description wins; the article's is used only when the template left it
        // blank.
        if (esArticle && descrip.trimmed().isEmpty())
            descrip = Text(F("A_DESCRIP"));
        QVariant seccio = F("L_SECCION");
        // The article's present section replaces the one stored in the template, because
        // departments, discounts and commissions depend on it.
        if (esArticle && !EsNul(F("A_SECCION")) && Enter(seccio) != Enter(F("A_SECCION")))
            seccio = Enter(F("A_SECCION"));
        const QString classe = Text(client.fBuscaValorOpcio(L("C_CL_IVA"))).trimmed().toUpper();
        int tipusIva = int(Enter(F("L_TIPO_IVA")));
        // Only the first letter of the customer's VAT class is tested; with one of these four the
        // line goes to type 0 whatever the template says.
        if (!classe.isEmpty() && QStringLiteral("CEVX").contains(classe.at(0)))
            tipusIva = 0;
        const int tipusNorm = NormalitzaTipusIva(tipusIva);
        Money preu = M(F("L_P_UNIT"));
        Money dto = M(F("L_DTO"));
        Money quantitat = M(F("L_CANTIDAD"));
        Money preuComissio = preu;
        if (!tarifaNul && PreuAmbIvaSegonsNivell(tarifa, &th))
            preuComissio = AfegeixIvaEmpresa(tipusNorm, &th, preu);
        // Runs for lines that already have a price too, since the recipe's position has to advance
        // with each line.
        SeguimentEscandall();
        // Cleared for each line, so the free units of the previous one cannot create a second gift
        // line.
        fDesplPromoExp.clear();
        // A price in the template is respected. Only an article at price 0 that is not a recipe
        // component is priced here.
        if (esArticle && preu.isZero() && escPreuat) {
            const Money dtoPlantilla = dto;
            CalculaPreuTarifa(tipusNorm, preu, dto);
            AplicaBaremsIPromocions(preu, dto, quantitat);
            preuComissio = preu;
            // A discount written in the template beats the one the tariff, scales or promotions
            // gave.
            if (!dtoPlantilla.isZero())
                dto = dtoPlantilla;
        }
        f.insert(L("L_CODIGO"), codi.isEmpty() ? QVariant() : QVariant(codi));
        f.insert(L("L_DESCRIP"), descrip);
        f.insert(L("L_ADIC1"), Text(F("L_ADIC1")));
        f.insert(L("L_ADIC2"), Text(F("L_ADIC2")));
        f.insert(L("L_TIPO_IVA"), tipusIva);
        f.insert(L("L_DTO"), V(dto));
        f.insert(L("L_P_UNIT"), V(preu));
        f.insert(L("L_CANTIDAD"), V(quantitat));
        f.insert(L("L_SECCION"), EsNul(seccio) ? QVariant() : QVariant(Enter(seccio)));
        f.insert(L("L_USUARIO"), Text(F("L_USUARIO")));
        // A helper value that is not a column of the table; GeneraDocument removes it before the
        // line is queued.
        f.insert(L("PREU_COMISSIO"), V(preuComissio));
        if (escPreuat)
            Comissio(f, preuComissio, quantitat);
        return f;
    }

    // Computes the line's profit and commission and stores them. Code, VAT type, discount and
    // section are taken from the map, so they must be in it before the call.
    void Comissio(QVariantMap& f, Money preuUnitari, Money quantitat)
    {
        Money ben, com;
        DonaCostIPreuArticle(ben, com, DonaColumnaPreuTarifa(tarifaNul ? 1 : tarifa), dtoGen, serie, NIvas,
                             f.value(L("L_CODIGO")).toString(), preuUnitari,
                             NormalitzaTipusIva(int(Enter(f.value(L("L_TIPO_IVA"))))), M(f.value(L("L_DTO"))), quantitat,
                             int(Enter(f.value(L("L_SECCION")))), article, venedor, &th);
        f.insert(L("L_IMP_COM"), V(com));
        f.insert(L("L_IMP_BEN"), V(ben));
    }

    // Copies the charged line with the next line number, the free units as quantity and a price of
    // 0, and computes its profit and commission again for that quantity.
    QVariantMap OmpleLiniaRegal(const QVariantMap& linia, int numero)
    {
        QVariantMap f = linia;
        f.insert(L("L_LINEA"), numero);
        const Money lliure = TextAMonedaAmbPunt(fDesplPromoExp);
        f.insert(L("L_CANTIDAD"), V(lliure));
        f.insert(L("L_P_UNIT"), V(Money()));
        f.insert(L("L_IMP_COM"), V(Money()));
        f.insert(L("L_IMP_BEN"), V(Money()));
        Comissio(f, Money(), lliure);
        return f;
    }

    // Adds one line to the document's totals. It needs the VAT table loaded for the row and the
    // line's commission and profit already in the map.
    void Acumula(const QVariantMap& f)
    {
        const int tipusIva = NormalitzaTipusIva(int(Enter(f.value(L("L_TIPO_IVA")))));
        Money preu = M(f.value(L("L_P_UNIT")));
        // The stored price is net; for tariffs that work with VAT included, the amount is
        // calculated on the price with VAT put back.
        if (!tarifaNul && PreuAmbIvaSegonsNivell(tarifa, &th))
            preu = AfegeixIvaEmpresa(tipusIva, &th, preu);
        const Money quantitat = M(f.value(L("L_CANTIDAD")));
        const Money dto = M(f.value(L("L_DTO")));
        const Money import = CalculaImportLinia(tarifaNul ? 1 : tarifa, quantitat, preu, dto, dtoGen);
        acum.SumaParcial(eVenda, tipus == tdFactura, serie == u"_", tKDEnumKDLIN_IVA(tipusIva), dtoGen, dtoPP, preu,
                         quantitat, import, M(f.value(L("L_IMP_BEN"))), M(f.value(L("L_IMP_COM"))), dto, NIvas, client,
                         tZ72Opcions(), false, serie, tarifaNul ? 0 : tarifa, &th, true);
        // Section 250 goes to department 2; a section from 1000 up is held at 9, the last place of
        // the array.
        const int dep = qBound(0, int(Enter(f.value(L("L_SECCION"))) / 100), 9);
        deps[size_t(dep)] = ArrodoneixA2Decimals(deps[size_t(dep)] + import);
    }

    void CarregaValors(tZ72Opcions& o, std::initializer_list<const char*> camps)
    {
        for (const char* c : camps)
            o.fPosaValorOpcio(L(c), F(c));
    }

    // Copies the customer's columns out of the row, since the price and risk functions take an
    // option list instead of the cursor.
    void CarregaClient()
    {
        client.Clear();
        CarregaValors(client, {"C_NUMERO", "C_EMPRESA", "C_DOMICIL", "C_LOCALID", "C_NIF", "C_SUBCTA", "C_RET_IRPF",
                               "C_FOR_PAGO", "C_DIAPAGOA", "C_DIAPAGOB", "C_CRED_CON", "C_RIESGO", "C_ALMACEN", "C_CL_IVA",
                               "C_GRUPO", "C_TARIFA", "C_NUM_VEN", "C_DTO_GRAL", "C_DTO_PP", "C_REM_BCO", "C_ULT_VEN",
                               "C_BENEFI", "C_FAC_ANUA", "C_DTO_MAR1", "C_DTO_MAR2", "C_DTO_MAR3", "C_DTO_MAR4",
                               "C_DTO_MAR5", "C_DTO_MAR6", "C_DTO_MAR7", "C_DTO_MAR8", "C_DTO_MAR9"});
        // This t is the tariff and hides the transaction member of the same name within the
        // method.
        const QVariant t = F("C_TARIFA");
        tarifaNul = EsNul(t);
        tarifa = tarifaNul ? -1 : int(Enter(t));
    }

    // Must be called for each row before it is priced, because the article changes from line to
    // line and the salesman may change too. Clearing first drops the values of the previous row.
    void CarregaArticleIVenedor()
    {
        article.Clear();
        CarregaValors(article, {"A_PROVEED", "A_CODIGO", "A_SECCION", "A_P_COMPRA", "A_UBICACIO", "A_P_VENTA1",
                                "A_P_VENTA2", "A_P_VENTA3", "A_P_C_PROM", "A_MAR_PV3", "A_DESCRIP", "A_DTO_PV2", "A_SECA1",
                                "A_SECA2", "A_SECA3", "A_SECA4", "A_SECA5"});
        venedor.Clear();
        CarregaValors(venedor, {"V_COM_MAR1", "V_COM_MAR2", "V_COM_MAR3", "V_COM_MAR4", "V_COM_MAR5", "V_COM_MAR6",
                                "V_COM_MAR7", "V_COM_MAR8", "V_COM_MAR9", "V_TIP_COM"});
        // The salesman of the line: the template's for customer templates, else the customer's.
        QVariant ven = p.Plantilla == plClients ? F("L_NUM_VEN") : F("C_NUM_VEN");
        // A template line with no salesman, null or 0, falls back to the customer's.
        if (p.Plantilla == plClients && Enter(ven) == 0)
            ven = F("C_NUM_VEN");
        venedor.fPosaValorOpcio(L("L_NUM_VEN"), ven);
    }

    // Customer templates keep their periodicity code in L_FOR_PAGO, while generic ones always
    // pass. The generated lines take their payment method from the customer, so the code is not
    // carried over.
    bool PassaPeriodicitat() const
    {
        return p.Plantilla != plClients || EsMesDePeriodicitat(Text(F("L_FOR_PAGO")), mes, exercici);
    }

    // One document for the customer and template document of the current row.
    void GeneraDocument()
    {
        const qint64 plantilla = Enter(F("L_NUM_DOC"));
        const qint64 numClient = Enter(F("C_NUMERO"));
        // All that belongs to one document starts afresh here: totals, departments, VAT types in
        // use and the recipe being followed.
        acum = tAcumulats();
        acum.Inicialitza(true);
        deps = {};
        ivasEnUs = {};
        escCodi.clear();
        escPos = 0;
        int linia = 0;
        bool primera = true;
        // A remittance given in the answers applies to every document; otherwise each customer's
        // own is used.
        remesa = p.Remesa.trimmed().isEmpty() ? Text(F("C_REM_BCO")).trimmed() : p.Remesa.trimmed();
        const QVariant g = F("C_DTO_GRAL");
        dtoGen = M(EsNul(g) ? F("L_DTO_GEN") : g);
        const QVariant pp = F("C_DTO_PP");
        dtoPP = M(EsNul(pp) ? F("L_DTO_PP") : pp);
        // Relies on the ORDER BY of Seleccio to have a document's rows together. On leaving, the
        // cursor stands on the first row of the next document, so the caller must not advance it.
        while (!sel->Eof() && Enter(F("L_NUM_DOC")) == plantilla && Enter(F("C_NUMERO")) == numClient) {
            // Every line of a customer template answers its own periodicity.
            if (!primera && !PassaPeriodicitat()) {
                Progres();
                sel->Next();
                continue;
            }
            CarregaArticleIVenedor();
            if (!Text(F("L_CODIGO")).trimmed().isEmpty())
                ivasEnUs[size_t(NormalitzaTipusIva(int(Enter(F("L_TIPO_IVA")))))] = true;
            // The number is taken at the first line. A recorded invoice gets it by inserting its
            // header; other documents and reports use the running number.
            if (primera) {
                if (tipus == tdFactura && !Informe())
                    numDoc = InsereixCapcaleraFactura();
                else
                    numDoc = fNumoDoc;
                r.Numeros.append(numDoc);
                if (!p.Texte1Linea.trimmed().isEmpty()) {
                    pendLin.append(OmpleLinia(true, ++linia));
                    GravaLiniesPendents(false);
                }
                primera = false;
            }
            OmpleTaulaIvas(&th, NIvas);
            // The withholding rate is the customer's, so it goes in after the table has been
            // filled.
            NIvas[tpIRPF] = M(F("C_RET_IRPF"));
            QVariantMap f = OmpleLinia(false, ++linia);
            Acumula(f);
            f.remove(L("PREU_COMISSIO"));
            pendLin.append(f);
            GravaLiniesPendents(false);
            if (!fDesplPromoExp.isEmpty() && !TextAMonedaAmbPunt(fDesplPromoExp).isZero()) {
                pendLin.append(OmpleLiniaRegal(f, ++linia));
                GravaLiniesPendents(false);
            }
            Progres();
            sel->Next();
        }
        // Closes the document's totals from the accumulated lines; the amounts read below are
        // final only after this call.
        acum.SumaAcumulats(NIvas, eVenda, client, tZ72Opcions(), false, serie == u"_", &th);
        // Kept by customer, so the credit check on the next document counts what this one added.
        riscRun[numClient] += acum.Total;
        if (tipus == tdFactura) {
            if (!Informe()) {
                OmpleTotalsFactura(numDoc);
                OmpleUltimaVenda();
            } else {
                const Money base = acum.Base;
                // The totals are known only after the last line, so they are put into the
                // document's buffered lines just before these are written.
                for (QVariantMap& f : pendLin)
                    if (Enter(f.value(L("L_NUM_DOC"))) == numDoc) {
                        f.insert(L("BASE"), V(base));
                        f.insert(L("IMPIVA"), V(acum.ImpIva + acum.ImpRec));
                        f.insert(L("IMPIRPF"), V(acum.ImpIRPF));
                        f.insert(L("TOTAL"), V(acum.Total));
                    }
                GravaLiniesPendents(true);
            }
        }
        ++fNumoDoc;
    }

    // Builds either the count or the row selection from the same source and filters, so the
    // progress total matches the rows walked. It empties and refills params on each call, and the
    // caller binds them together with those of the typed condition.
    QString Seleccio(bool compta, QString& condicio, QVariantMap& params)
    {
        // F finds columns by name, so a column it reads has to be in this list, in KDLIN.* or
        // among the aliases below; one left out would read as null without an error.
        static const char* kCampsClient[] = {
            "C_NUMERO", "C_EMPRESA", "C_DOMICIL", "C_LOCALID", "C_NIF", "C_SUBCTA", "C_NUM_VEN", "C_TARIFA", "C_CL_IVA",
            "C_DTO_GRAL", "C_DTO_PP", "C_RET_IRPF", "C_ALMACEN", "C_FOR_PAGO", "C_DIAPAGOA", "C_DIAPAGOB", "C_DTO_MAR1",
            "C_DTO_MAR2", "C_DTO_MAR3", "C_DTO_MAR4", "C_DTO_MAR5", "C_DTO_MAR6", "C_DTO_MAR7", "C_DTO_MAR8",
            "C_DTO_MAR9", "C_GRUPO", "C_REM_BCO", "C_CRED_CON", "C_FAC_ANUA", "C_BENEFI", "C_RIESGO", "C_ULT_VEN",
            "V_COM_MAR1", "V_COM_MAR2", "V_COM_MAR3", "V_COM_MAR4", "V_COM_MAR5", "V_COM_MAR6", "V_COM_MAR7",
            "V_COM_MAR8", "V_COM_MAR9", "V_TIP_COM", "A_CODIGO", "A_DESCRIP", "A_SECCION", "A_PROVEED", "A_P_COMPRA",
            "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3", "A_DTO_PV2", "A_MAR_PV3", "A_P_C_PROM", "A_SECA1", "A_SECA2",
            "A_SECA3", "A_SECA4", "A_SECA5", "A_UBICACIO", "A_ESCAND", "E_COD_COM"};
        QString select = L("SELECT KDLIN.*");
        for (const QString& x : extresCitats)
            select += L(", KDLIN.") + x;
        for (const char* c : kCampsClient)
            select += L(", ") + L(c);
        select += L(", KDAPEC.Q_PRECIO AS Q_PRECIO_C, KDAPEC.Q_DTO AS Q_DTO_C, KDAPEG.Q_PRECIO AS Q_PRECIO_G, "
                    "KDAPEG.Q_DTO AS Q_DTO_G, KDAPESC.Q_PRECIO AS Q_PRECIO_SC, KDAPESC.Q_DTO AS Q_DTO_SC, "
                    "KDAPESG.Q_PRECIO AS Q_PRECIO_SG, KDAPESG.Q_DTO AS Q_DTO_SG ");
        // The composites are joined through a DISTINCT list so that a recipe with several
        // components does not repeat the template line. The four KDAPE joins bring the special
        // prices by customer or group and by article or section.
        const QString joins =
            L(" LEFT JOIN KDVEN ON (KDVEN.V_NUMERO = KDCLI.C_NUM_VEN) LEFT JOIN KDART ON (KDART.A_CODIGO = "
              "KDLIN.L_CODIGO) LEFT JOIN (SELECT DISTINCT E_COD_COM FROM KDESC KDESC1) QKDESC1 ON (KDLIN.L_CODIGO = "
              "QKDESC1.E_COD_COM) LEFT JOIN KDAPE KDAPEC ON (KDAPEC.Q_NUM_CLI = KDCLI.C_NUMERO AND KDAPEC.Q_CODIGO = "
              "KDART.A_CODIGO) LEFT JOIN KDAPE KDAPEG ON (KDAPEG.Q_GRUPO = KDCLI.C_GRUPO AND KDAPEG.Q_CODIGO = "
              "KDART.A_CODIGO) LEFT JOIN KDAPE KDAPESC ON (KDAPESC.Q_NUM_CLI = KDCLI.C_NUMERO AND KDAPESC.Q_SECCION = "
              "KDART.A_SECCION) LEFT JOIN KDAPE KDAPESG ON (KDAPESG.Q_GRUPO = KDCLI.C_GRUPO AND KDAPESG.Q_SECCION = "
              "KDART.A_SECCION) ");
        QString filtre;
        params.clear();
        if (!p.GrupCli.trimmed().isEmpty()) {
            filtre += L(" AND (KDCLI.C_GRUPO = :pGRUPO) ");
            params.insert(L("pGRUPO"), TextAEnter(p.GrupCli.trimmed()));
        }
        // The key is characters 3-4 of the ISO date text: the last two digits of the year.
        if (!p.Clau.trimmed().isEmpty()) {
            bool ok = false;
            const int clau = p.Clau.trimmed().toInt(&ok);
            if (ok && clau >= 0 && clau <= 99) {
                // A key of 25 matches delivery dates of 2025; a line without a date never matches.
                filtre += L(" AND (KDLIN.L_FECH_ENT IS NOT NULL AND MOD(EXTRACT(YEAR FROM KDLIN.L_FECH_ENT), 100) = :pCLAVE) ");
                params.insert(L("pCLAVE"), clau);
            } else {
                // A key that is not a number from 0 to 99 selects no rows instead of being
                // ignored, so a mistyped key does not generate for every template.
                filtre += L(" AND (1 = 0) ");
            }
        }
        // The typed condition counts only for generic templates.
        if (p.Plantilla == plGeneriques && !condicio.isEmpty())
            filtre += L(" AND (") + condicio + L(") ");
        // Templates are the lines of channel C@, and those whose description starts with # are
        // left out. NULL needs its own test because NOT LIKE on a null description is not true.
        const QString noHash = L(" AND (KDLIN.L_CANAL = 'C@') AND (KDLIN.L_DESCRIP IS NULL OR KDLIN.L_DESCRIP NOT LIKE '#%') ");
        QString font, ordre;
        if (p.Plantilla == plClients) {
            font = L("FROM KDLIN INNER JOIN KDCLI ON (KDCLI.C_NUMERO = KDLIN.L_NUM_CLI)") + joins +
                   L("WHERE (KDCLI.C_NUMERO <> 0) ") + noHash + filtre;
            // Customer, document, line: GeneraDocument needs this order to tell where a document
            // ends, and Executa to skip all the rows of a customer in one go.
            ordre = L(" ORDER BY KDLIN.L_NUM_CLI, KDLIN.L_NUM_DOC, KDLIN.L_LINEA");
        } else {
            // Generic templates belong to customer 0 and are crossed with every customer that
            // passes the filters, so each one gets its own copy of each document.
            font = L("FROM KDLIN CROSS JOIN KDCLI") + joins + L("WHERE (KDLIN.L_NUM_CLI = 0) AND (KDCLI.C_NUMERO <> 0) ") +
                   noHash + filtre;
            ordre = L(" ORDER BY KDCLI.C_NUMERO, KDLIN.L_NUM_DOC, KDLIN.L_LINEA");
        }
        if (compta)
            return L("SELECT COUNT(KDLIN.L_LINEA) ") + font;
        return select + font + ordre;
    }

    // Runs the whole generation and reports failure by throwing; Genera catches it and calls
    // Neteja. The steps depend on their order: condition, transaction, statements, count, first
    // number and then the walk over the rows.
    void Executa()
    {
        canal = tipus == tdPressupost ? L("C0") : tipus == tdAlbara ? L("C2") : L("C");
        canalLinia = tipus == tdPressupost ? L("C0") : tipus == tdAlbara ? L("C2") : L("C3");
        // Quotations always go in series A; other documents use the first character of the series
        // asked for, or A when it is blank.
        serie = tipus == tdPressupost ? L("A") : p.SerieFactura.trimmed().toUpper();
        if (serie.isEmpty())
            serie = L("A");
        serie = serie.left(1);
        dataTreball = th.DataUsuari().date().isValid() ? th.DataUsuari().date() : QDate::currentDate();
        dataFactura = p.DataFactures.isValid() ? p.DataFactures : dataTreball;
        exercici = ValorOpcioEnter(&th, L("I_EJERCIC"));
        if (exercici <= 0)
            exercici = th.Exercici().toInt();
        mes = p.NumeroMes.trimmed().toInt();
        QString condicio, error;
        QVariantMap paramsCondicio, params;
        if (p.Plantilla == plGeneriques && !LlegeixCondicioClients(th, p.Condicions, condicio, paramsCondicio, error))
            throw ErrorGeneracio(error);
        // Read committed lets the invoice number query see what other workstations commit during
        // the run. Waits on held rows are limited to at least one second, and a report opens its
        // transaction read-only.
        dal::TransactionOptions o;
        o.isolation = dal::Isolation::ReadCommittedRecordVersion;
        o.wait = true;
        o.lockTimeout = qMax(1, owner.Limits.SegonsEsperaBloqueig);
        o.readOnly = Informe();
        if (C().engine() == dal::Engine::MySQL) {
            // Started this way auto-commit waits for the run's own commit or rollback.
            opcionsAnteriors = C().DefaultTransaction().Options();
            if (!C().StartTransaction(o))
                throw ErrorGeneracio(C().LastError().message);
            t = &C().DefaultTransaction();
        } else {
            tPropia = std::make_unique<dal::Transaction>(C(), o);
            t = tPropia.get();
            if (!t->Start())
                throw ErrorGeneracio(t->LastError().message);
        }
        Prepara();
        // One binder serves the count and the selection, which share their parameters.
        auto posa = [&](dal::Query& q) {
            for (auto it = params.constBegin(); it != params.constEnd(); ++it)
                q.SetParam(it.key(), it.value());
            for (auto it = paramsCondicio.constBegin(); it != paramsCondicio.constEnd(); ++it)
                q.SetParam(it.key(), it.value());
        };
        {
            dal::Query qc(C(), Seleccio(true, condicio, params), t);
            posa(qc);
            if (!qc.Open())
                throw ErrorGeneracio(qc.LastError().message);
            total = Enter(qc.Value(0));
        }
        // Starting number of quotations, delivery notes and every report run.
        {
            QString sql;
            if (tipus == tdFactura)
                sql = L("SELECT COALESCE(MAX(F_NUM_FAC),0) FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:pSERIE");
            else
                sql = tipus == tdAlbara ? L("SELECT I_N_ALBAR FROM KDINI") : L("SELECT I_N_PRESUP FROM KDINI");
            dal::Query qn(C(), sql, t);
            if (tipus == tdFactura)
                qn.SetParam(L("pSERIE"), serie);
            if (!qn.Open())
                throw ErrorGeneracio(qn.LastError().message);
            // Recorded invoices do not use this number, since their header insert finds its own.
            fNumoDoc = Enter(qn.Value(0)) + 1;
        }
        dal::Query q(C(), Seleccio(false, condicio, params), t);
        posa(q);
        if (!q.Open())
            throw ErrorGeneracio(q.LastError().message);
        sel = &q;
        indexSel.clear();
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QString n = q.FieldName(i).toUpper();
            // Extra fields come both through KDLIN.* and by name; the first position of a repeated
            // name is the one kept.
            if (!indexSel.contains(n))
                indexSel.insert(n, i);
        }
        // Customer whose remaining rows are to be skipped; it works because the rows are ordered
        // by customer.
        qint64 saltat = -1;
        while (!q.Eof()) {
            if (!PassaPeriodicitat()) {
                Progres();
                q.Next();
                continue;
            }
            const qint64 numClient = Enter(F("C_NUMERO"));
            if (numClient == saltat) {
                Progres();
                q.Next();
                continue;
            }
            CarregaClient();
            // The credit state counts what this run has already generated for the customer.
            tZ72Opcions risc;
            risc.fPosaValorOpcio(L("C_CRED_CON"), F("C_CRED_CON"));
            // With a stored risk of 900 and 150 generated in this run, the check sees 1050. It is
            // made before each document, so a customer may get a first document and be refused the
            // second.
            risc.fPosaValorOpcio(L("C_RIESGO"), V(M(F("C_RIESGO")) + riscRun.value(numClient)));
            if (RiscSuperat(risc, 1)) {
                const QString text = QString::number(numClient);
                if (!r.ClientsSaltats.contains(text))
                    r.ClientsSaltats << text;
                saltat = numClient;
                Progres();
                q.Next();
                continue;
            }
            ++r.Documents;
            GeneraDocument();
            if (owner.OnDocumentGenerat)
                owner.OnDocumentGenerat(r.Documents);
            if (!Informe()) {
                GravaCapcaleresPendents(false);
                GravaUltimaVendaPendent(false);
            }
        }
        // Writes what is left in the queues below a full batch, before the commit.
        GravaLiniesPendents(true);
        if (!Informe()) {
            GravaCapcaleresPendents(true);
            GravaUltimaVendaPendent(true);
        }
        q.Close();
        sel = nullptr;
        if (Informe()) {
            // A report changed nothing in the company's database, so its transaction is just
            // closed.
            t->Rollback();
        } else if (!t->Commit()) {
            throw ErrorGeneracio(t->LastError().message);
        }
    }

    // Releases the run's resources after success or failure, and may be called again with nothing
    // left to do. The statements go first because they work on the transaction that is ended
    // below.
    void Neteja()
    {
        qLin.reset();
        qFacIns.reset();
        qFacNum.reset();
        qFacTot.reset();
        qUltVen.reset();
        qComptador.reset();
        qEscand.reset();
        qBarem.reset();
        qPromo.reset();
        qLocal.reset();
        pendLin.clear();
        pendTot.clear();
        pendUlt.clear();
        components.clear();
        // Still active here means that the run did not reach its commit, so all it wrote is
        // undone.
        if (t && t->Active())
            t->Rollback();
        // The default transaction outlives the run on MySQL, so it gets back the options it had
        // before.
        if (t && opcionsAnteriors)
            t->SetOptions(*opcionsAnteriors);
        opcionsAnteriors.reset();
        t = nullptr;
        tPropia.reset();
    }
};

tKDGeneracioDocuments_B::tKDGeneracioDocuments_B(tZ72DadesDeThread& parContext)
    : d(std::make_unique<Impl>(parContext, *this))
{
}

tKDGeneracioDocuments_B::~tKDGeneracioDocuments_B()
{
    d->Neteja();
}

// Null until a report run has created its table. The object keeps ownership, and the pointer lasts
// until the next report run or the destructor.
LocalConnection* tKDGeneracioDocuments_B::ConnexioLocal() const { return d->local.get(); }

// Checks the invoice date in three steps and stops at the first that fails: within the fiscal
// year, in a month that is not blocked, and not earlier than the last invoice of the series. The
// same day as that invoice is accepted, and so is any date when the series has none.
tKDValidacioVERE tKDGeneracioDocuments_B::ValidaDataFactura(const tKDPreguntesVERE& pr)
{
    tZ72DadesDeThread& th = d->th;
    tKDValidacioVERE v;
    const QDate data = pr.DataFactures;
    const int exercici = ValorOpcioEnter(&th, L("I_EJERCIC"));
    if (!data.isValid() || data.year() != exercici) {
        v.Missatge = 28522;
        v.Focus = L("DataFactures");
        return v;
    }
    if (MesBloquejat(data, &th)) {
        v.Missatge = 28523;
        v.Focus = L("DataFactures");
        return v;
    }
    QString serie = pr.SerieFactura.trimmed().toUpper();
    if (serie.isEmpty())
        serie = L("A");
    dal::Query q(th.ConnexioEmpresa(),
                 L("SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_SERIE=:pSERIE) AND (F_CANAL='C')"));
    q.SetParam(L("pSERIE"), serie);
    if (q.Open() && !q.Eof() && !EsNul(q.Value(0)) && data < q.Value(0).toDate()) {
        v.Missatge = 28524;
        v.Focus = L("DataFactures");
    }
    q.Close();
    th.ConnexioEmpresa().Commit();
    return v;
}

// Checks the answers before a run and returns the first problem found, with the number of its
// message and the field to focus. Only the questions that matter for the chosen template and
// document type are checked.
tKDValidacioVERE tKDGeneracioDocuments_B::ValidaPreguntes(const tKDPreguntesVERE& pr, const kdvecl::tKDCanviIvaDialeg& parDialeg)
{
    tZ72DadesDeThread& th = d->th;
    tKDValidacioVERE v;
    if (pr.Plantilla == plClients) {
        bool ok = false;
        const int mes = pr.NumeroMes.trimmed().toInt(&ok);
        if (!ok || mes < 1 || mes > 12) {
            v.Missatge = 28519;
            v.Focus = L("NumeroMes");
            return v;
        }
    }
    if (pr.Plantilla == plGeneriques && !pr.Condicions.trimmed().isEmpty()) {
        QString sql, error;
        QVariantMap params;
        bool ok = LlegeixCondicioClients(th, pr.Condicions, sql, params, error);
        if (ok) {
            dal::TransactionOptions o;
            o.readOnly = true;
            dal::Transaction t(th.ConnexioEmpresa(), o);
            ok = t.Start();
            if (ok) {
                // The condition is tried on the customers for a single row, so an error that only
                // the engine can see shows up here with its text, before anything is generated.
                dal::Query q(th.ConnexioEmpresa(), L("SELECT * FROM KDCLI WHERE ") + sql + L(" {LIMIT(1)}"), &t);
                for (auto it = params.constBegin(); it != params.constEnd(); ++it)
                    q.SetParam(it.key(), it.value());
                ok = q.Open();
                if (!ok)
                    error = q.LastError().message;
                q.Close();
                t.Rollback();
            }
        }
        if (!ok) {
            v.Missatge = 28533;
            v.Focus = L("Condicions");
            v.Motiu = error;
            return v;
        }
    }
    // The working date must fall in the fiscal year for every document type, invoices included.
    const QDate treball = th.DataUsuari().date();
    const int exercici = ValorOpcioEnter(&th, L("I_EJERCIC"));
    if (!treball.isValid() || treball.year() != exercici) {
        v.Missatge = 28522;
        v.Focus = L("Confirmar");
        return v;
    }
    if (pr.TipusDocument == tdFactura) {
        v = ValidaDataFactura(pr);
        if (!v.Ok())
            return v;
        if (pr.SerieFactura.trimmed().toUpper() != u"_") {
            tKDPercentatgesIVA n{};
            OmpleTaulaIvas(&th, n);
            // The second adaptation is tried only when the first one answered false. A true from
            // either stops the confirmation with message -1.
            if (kdvecl::CanviIVA2010_AdaptaIvaFacturaSiCal(n, pr.DataFactures, tIVAMissatge_Diferit_o_OT, parDialeg, &th) ||
                kdvecl::CanviIVA2012_AdaptaIvaFacturaSiCal(n, pr.DataFactures, tIVAMissatge_Diferit_o_OT, parDialeg, &th)) {
                v.Missatge = -1;
                v.Focus = L("Confirmar");
                return v;
            }
        }
    }
    if (MesBloquejat(treball, &th)) {
        v.Missatge = 28523;
        v.Focus = L("Confirmar");
    }
    return v;
}

// Starts from a clean result and clears the counters, so the same object can run again. Failures
// come back in Ok and Error, since exceptions do not leave this method when they derive from
// Exception or std::exception.
tKDResultatVERE tKDGeneracioDocuments_B::Genera(const tKDPreguntesVERE& parPreguntes, tProcesVERE parProces)
{
    d->p = parPreguntes;
    d->proces = parProces;
    d->tipus = qBound(0, parPreguntes.TipusDocument, 2);
    d->r = tKDResultatVERE();
    d->riscRun.clear();
    d->fet = d->total = 0;
    d->fDesplPromoExp.clear();
    try {
        d->Executa();
        d->r.Ok = true;
    } catch (const Exception& e) {
        d->r.Ok = false;
        d->r.Error = e.message();
    } catch (const std::exception& e) {
        d->r.Ok = false;
        d->r.Error = QString::fromLocal8Bit(e.what());
    }
    // Comes before the result is returned, so a failed run has already been rolled back when the
    // caller reads it.
    d->Neteja();
    tKDResultatVERE r = d->r;
    if (!r.Ok) {
        // Nothing of a failed recording run stays.
        if (parProces == prGravacio) {
            // The counts went up while writing, but the rollback removed those documents, so the
            // result must not announce them. A failed report keeps its counts.
            r.Documents = 0;
            r.Linies = 0;
            r.Numeros.clear();
        }
        return r;
    }
    // Skipped customers take precedence over the message for no documents, so a run in which all
    // were skipped names them. A report never gives this message, though its list of skipped
    // customers is filled.
    if (parProces == prGravacio && !r.ClientsSaltats.isEmpty()) {
        r.Missatge = r.ClientsSaltats.size() == 1 ? 28530 : 28529;
        r.ArgumentMissatge = r.ClientsSaltats.join(L(", "));
    } else if (r.Documents == 0) {
        r.Missatge = 28526;
    }
    return r;
}

}  // namespace kdvere
