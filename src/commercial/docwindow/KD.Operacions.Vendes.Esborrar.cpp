/*
 * Deletes commercial documents, from a number upwards or one alone, and reverses their effects on
 * balances, receipts, cash, work orders and counters. Invoices go through Impl::Factures, which
 * tries runs in one transaction and falls back to one transaction per invoice; the other documents
 * go through Impl::Linies, which rebuilds them from their lines. Both work from the highest number
 * down and stop at the first document that fails, leaving the earlier deletions committed. Each
 * step is announced through Pas before it runs, and failures come back in the result through
 * ErrorDelPas instead of as exceptions.
 */
#include "KD.Operacions.Vendes.Esborrar.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Caixa.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.SentenciesClaus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <unistd.h>

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// Keeps the amount as a Money inside the variant, so binding it as a parameter does not pass
// through a double.
QVariant M(Money m) { return QVariant::fromValue(m); }
QString Text(const QVariant& v) { return v.toString(); }
// A timestamp is cut down to its day. A null value gives an invalid QDate, which MesTancat and the
// fiscal-year test in Linies both take as no restriction.
QDate Data(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

// "C3 A 130": a document as the user and the result name it.
QString NomDocument(const QString& canal, const QString& serie, int numero)
{
    return canal + u' ' + serie + u' ' + QString::number(numero);
}

// A document whose step failed: the run stops and says which.
struct ErrorDocument {
    QString Missatge;
};

// Runs one step of a deletion: empty when it went through, else what made it fail (a database
// error, a document's refusal or any other failure), as the run tells it.
template <class F>
std::optional<QString> ErrorDelPas(F&& parPas)
{
    // Whatever parPas creates is destroyed before the message is returned, so a transaction opened
    // inside the step is already gone, uncommitted, when the caller sees the error.
    try {
        parPas();
        return std::nullopt;
    } catch (const Exception& x) {
        return x.message();
    } catch (const ErrorDocument& x) {
        // ErrorDocument is a plain struct and not a std::exception, so without this handler it
        // would escape from the run.
        return x.Missatge;
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    }
}

}  // namespace

// The channel is a side letter plus a type digit: a sales delivery note gives "C2" and a purchase
// order "P1". Templates give "C@" whichever side is asked for, and a type not listed falls to '3',
// the channel that Executa sends to the invoice path.
QString CanalEsborrat(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    const QChar costat = parCostat == eVenda ? u'C' : u'P';
    switch (parTipus) {
    case ePlantilla: return L("C@");
    case ePressupost: return QString(costat) + u'0';
    case eComanda: return QString(costat) + u'1';
    case eAlbara: return QString(costat) + u'2';
    default: return QString(costat) + u'3';
    }
}

// Splits the types just as CanalEsborrat does, so a type that falls to channel '3' there gets the
// default message here.
int MissatgeDocumentInexistent(tTipusDocument parTipus)
{
    switch (parTipus) {
    case ePlantilla: return 40075;
    case ePressupost: return 40076;
    case eComanda: return 40077;
    case eAlbara: return 40078;
    default: return 40079;
    }
}

// A document counts as existing when KDLIN holds at least one line for it; the invoice header in
// KDFAC is not looked at. parCanal is therefore the two-character line channel, such as "C3".
bool ExisteixDocumentEsborrar(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie,
                              int parNumero)
{
    tKDOperacioBD op(&parContext.ConnexioEmpresa());
    return !op
                .PrimeraFila(L("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL = :pCANAL) AND (L_SERIE = :pSERIE) AND "
                               "(L_NUM_DOC = :pNUMERO)"),
                             {{L("pCANAL"), parCanal}, {L("pSERIE"), parSerie}, {L("pNUMERO"), parNumero}})
                .isEmpty();
}

QString FitxerLogEsborrats(const QDate& parDia)
{
    return LocalPath(L("C:\\TOVRANE\\LOGS\\LOG_ESBORRATS_") + parDia.toString(L("yyyyMMdd")) + L(".LOG"));
}

// Returns true only when the whole entry reached the file. EscriuLog ignores the result, so a log
// that can't be written never stops a deletion.
bool AfegeixLogEsborrats(const QDateTime& parMoment, const QString& parUsuari, const QString& parText)
{
    // The file's day and the stamp in the text come from the same moment, so an entry made around
    // midnight lands in the file of the day it shows.
    const QString fitxer = FitxerLogEsborrats(parMoment.date());
    // The outcome of mkpath is not tested here: if the folder can't be made, open fails below and
    // the function returns false.
    QDir().mkpath(QFileInfo(fitxer).absolutePath());
    const QByteArray dades = (parMoment.toString(L("yyyyMMdd hh:mm")) + u' ' + parUsuari + u' ' + parText +
                              L("\r\n\r\n"))
                                 .toUtf8();
    const QByteArray nom = QFile::encodeName(fitxer);
    // One write on a file opened for appending: entries of other workstations never interleave.
    const int fd = ::open(nom.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype escrit = 0;
    // The loop exists for the exceptional cases: a call interrupted by a signal is repeated, and a
    // short write goes on from the byte where it stopped. A result of 0 leaves the loop, as it
    // would otherwise spin without progress.
    while (escrit < dades.size()) {
        const ssize_t n = ::write(fd, dades.constData() + escrit, size_t(dades.size() - escrit));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        escrit += n;
    }
    ::close(fd);
    return escrit == dades.size();
}

namespace {
// Invoices deleted in one transaction at most.
constexpr qsizetype kFacturesJuntes = 500;
}  // namespace

// Working state of one public call: Executa and EsborraFacturaRetornantLinies each build their own
// on the stack. It holds references to the owner, for OnPas, Usuari and the lock wait, and to the
// thread's context, so it must not outlive either.
struct tKDEsborraDocuments::Impl {
    tKDEsborraDocuments& e;
    tZ72DadesDeThread& ctx;
    tKDPercentatgesIVA ivas{};
    // The VAT table is filled the first time a total is needed and then kept for the rest of the
    // run, so a run that adds up no lines never loads it.
    bool ivasLlegits = false;

    // The company's fiscal year: its settings, else the year the company was opened with.
    int Exercici()
    {
        // A missing or non-positive setting falls back to the context's year. If that is not a
        // number either the result is 0, which makes Linies skip its fiscal-year test.
        const int e = ValorOpcioEnter(&ctx, L("I_EJERCIC"));
        return e > 0 ? e : ctx.Exercici().toInt();
    }
    // An invoice date in a month the company locked.
    bool MesTancat(const QDate& data)
    {
        // One option per month, with the number unpadded: March is I_BLOQ_M3. The locks belong to
        // the current fiscal year, so a date of another year is never held to be locked.
        return data.isValid() && data.year() == Exercici() &&
               OpcioActiva(&ctx, L("I_BLOQ_M") + QString::number(data.month()));
    }

    // The hook runs inside the step's ErrorDelPas, so an exception thrown by OnPas ends the
    // document just as a failing statement would, before its Commit.
    void Pas(const char* pas, const QString& serie, int numero)
    {
        if (e.OnPas)
            e.OnPas(L(pas), serie, numero);
    }

    // Runs a statement in the document's transaction; throws with the engine's words.
    static void Executa(tKDOperacioBD& op, const QString& sql, const QVariantMap& p) { op.Executa(sql, p); }

    // The total of some lines as the footer adds them up: each line's price (VAT added for a
    // customer whose price level includes it), its amount, then the bands with their rates.
    Money TotalLinies(const QList<QVariantMap>& linies, bool venda, const QString& serie)
    {
        if (linies.isEmpty())
            return {};
        if (!ivasLlegits) {
            OmpleTaulaIvas(&ctx, ivas);
            ivasLlegits = true;
        }
        tAcumulats acumulats;
        acumulats.Inicialitza(true);
        tZ72Opcions client, proveidor;
        QVariant partAnterior;
        int tarifa = -1;
        // This flag forces the first line to load its party, so that nothing depends on how a null
        // party number compares with the still empty partAnterior.
        bool primera = true;
        for (const QVariantMap& f : linies) {
            // The party's values are read again when the party changes.
            const QVariant part = f.value(venda ? L("C_NUMERO") : L("P_NUMERO"));
            if (primera || part != partAnterior) {
                client = tZ72Opcions();
                proveidor = tZ72Opcions();
                for (const char* c : {"C_NUMERO", "C_SER_FAC", "C_CL_IVA", "C_TARIFA"})
                    client.fPosaValorOpcio(L(c), f.value(L(c)));
                for (const char* c : {"P_NUMERO", "P_CL_IVA"})
                    proveidor.fPosaValorOpcio(L(c), f.value(L(c)));
                // Purchases keep -1, which stands for no customer price level; the step that adds
                // VAT to the price is reserved for sales.
                tarifa = venda ? DonaTarifaClient(client) : -1;
                partAnterior = part;
                primera = false;
            }
            const int tipus = NormalitzaTipusIva(f.value(L("L_TIPO_IVA")).toInt());
            Money preu = VariantAMoneda(f.value(L("L_P_UNIT")));
            // VAT goes into the price before the amount is worked out, so the price and the amount
            // handed to SumaParcial stand on the same basis. Doing it after CalculaImportLinia
            // would mix a price with VAT and an amount without it.
            if (venda && PreuAmbIvaSegonsNivell(tarifa, &ctx))
                preu = AfegeixIvaEmpresa(tipus, &ctx, preu);
            const Money quantitat = VariantAMoneda(f.value(L("L_CANTIDAD")));
            const Money dtoGen = VariantAMoneda(f.value(L("L_DTO_GEN")));
            const Money dto = VariantAMoneda(f.value(L("L_DTO")));
            const Money import = CalculaImportLinia(tarifa, quantitat, preu, dto, dtoGen);
            acumulats.SumaParcial(venda ? eVenda : eCompra, false, serie == u"_", tKDEnumKDLIN_IVA(tipus), dtoGen,
                                  VariantAMoneda(f.value(L("L_DTO_PP"))), preu, quantitat, import,
                                  VariantAMoneda(f.value(L("L_IMP_BEN"))), VariantAMoneda(f.value(L("L_IMP_COM"))),
                                  dto, ivas, client, proveidor, false, Text(client.fBuscaValorOpcio(L("C_SER_FAC"))),
                                  tarifa, &ctx, true);
        }
        // Closes the bands once all lines are in. The party options used here are those loaded
        // last, so a call is meant for the lines of one document and one party.
        acumulats.SumaAcumulats(ivas, venda ? eVenda : eCompra, client, proveidor, false, serie == u"_", &ctx);
        return acumulats.Total;
    }

    // The party columns of the lines read for a total.
    static QString ColumnesPartLinies(bool venda)
    {
        // A customer found in KDCLI wins over one found in KDPCL. The aliases are the plain column
        // names that TotalLinies and EsborraDocumentLinies look up, so a rename here must be
        // followed there.
        return venda ? L("COALESCE(KDCLI.C_NUMERO,KDPCL.C_NUMERO) AS C_NUMERO,"
                         "COALESCE(KDCLI.C_SER_FAC,KDPCL.C_SER_FAC) AS C_SER_FAC,"
                         "COALESCE(KDCLI.C_CL_IVA,KDPCL.C_CL_IVA) AS C_CL_IVA,"
                         "COALESCE(KDCLI.C_TARIFA,KDPCL.C_TARIFA) AS C_TARIFA")
                     : L("P_NUMERO,P_CL_IVA");
    }
    static QString JoinPartLinies(bool venda)
    {
        // The joins are LEFT joins so that a line whose party no longer exists is still read, and
        // so still counts in the total and in the grouping by document.
        return venda ? L("LEFT JOIN KDCLI ON KDCLI.C_NUMERO=L_NUM_CLI\r\nLEFT JOIN KDPCL ON KDPCL.C_NUMERO=L_NUM_PCL\r\n")
                     : L("LEFT JOIN KDPRO ON P_NUMERO=L_NUM_PRO\r\n");
    }

    // Adds parImport to a customer's risk or a supplier's balance, bounded to the column.
    static void SumaSaldo(tKDOperacioBD& op, bool venda, bool preclient, int numero, Money parImport)
    {
        if (parImport.isZero())
            return;
        const QString camp = venda ? L("C_RIESGO") : L("P_SALD_PEN");
        const QString maxim = L("9999999999999.99");
        // The sum and its limits are evaluated by the database on the current column value, so no
        // balance read earlier can overwrite another workstation's change. A balance of
        // 9999999999999.00 plus 5 stays at 9999999999999.99 instead of overflowing, and the
        // negative side is held in the same way.
        const QString expr = camp + L("=CASE WHEN ") + camp + L("+:imp>") + maxim + L(" THEN ") + maxim + L(" WHEN ") +
                             camp + L("+:imp<-") + maxim + L(" THEN -") + maxim + L(" ELSE ") + camp + L("+:imp END");
        // preclient matters for sales only; the purchase side has a single table.
        const QString taula = venda ? (preclient ? L("KDPCL") : L("KDCLI")) : L("KDPRO");
        Executa(op, L("UPDATE ") + taula + L(" SET ") + expr + (venda ? L(" WHERE C_NUMERO=:num") : L(" WHERE P_NUMERO=:num")),
                {{L("imp"), M(parImport)}, {L("num"), numero}});
    }

    std::unique_ptr<dal::Transaction> NovaTransaccio()
    {
        dal::TransactionOptions opcions;
        opcions.wait = true;
        // Another workstation's lock is waited for at most this many seconds, with a floor of one
        // whatever the owner has set. Failing to start throws an ErrorDocument, so calls belong
        // inside ErrorDelPas.
        opcions.lockTimeout = std::max(1, e.SegonsEsperaBloqueig);
        auto t = std::make_unique<dal::Transaction>(ctx.ConnexioEmpresa(), opcions);
        if (!t->Start())
            throw ErrorDocument{t->LastError().message};
        return t;
    }

    // The invoices of the side and series from a number on, highest first, with their party.
    QList<QVariantMap> Factures(bool venda, const QString& serie, int primer, int unic)
    {
        const QString part = venda ? L("F_NUM_CLI AS CLIPRO,C_SER_FAC,C_CL_IVA,C_TARIFA")
                                   : L("F_NUM_PRO AS CLIPRO");
        const QString join = venda ? L("LEFT JOIN KDCLI ON C_NUMERO=F_NUM_CLI") : L("LEFT JOIN KDPRO ON P_NUMERO=F_NUM_PRO");
        tKDOperacioBD op(&ctx.ConnexioEmpresa());
        // Invoice headers carry only the side letter in F_CANAL, while their lines carry "C3" or
        // "P3" in L_CANAL. That is why other statements cut the channel with left(1).
        QVariantMap p{{L("pCANAL"), venda ? L("C") : L("P")}, {L("pSERIE"), serie}, {L("pNUMERO"), primer}};
        QString on = L("WHERE (F_CANAL = :pCANAL) AND (F_SERIE = :pSERIE) AND (F_NUM_FAC >= :pNUMERO) ");
        // A negative unic means no upper limit. To get a single invoice the caller passes the same
        // number as primer and unic.
        if (unic >= 0) {
            on += L("AND (F_NUM_FAC <= :pNUMEROF) ");
            p.insert(L("pNUMEROF"), unic);
        }
        // The descending order keeps the series whole if the run stops: with 10, 9 and 8 asked for
        // and a failure at 8, numbers up to 8 remain without a gap.
        return op.Files(L("SELECT KDFAC.*,") + part + L(" FROM KDFAC \r\n") + join + L("\r\n") + on +
                            L("ORDER BY F_NUM_FAC DESC"),
                        p);
    }

    // Deletes one invoice and undoes what it did, in parOp's transaction.
    void EsborraFactura(tKDOperacioBD& op, const QVariantMap& f, bool venda, const QString& canal)
    {
        // These values come from the header row read before the transaction, since the KDFAC row
        // itself is removed early in this method and the later steps still need its date, party
        // and amounts.
        const QString serie = Text(f.value(L("F_SERIE")));
        const int numero = f.value(L("F_NUM_FAC")).toInt();
        const QDate data = Data(f.value(L("F_FECH_FAC")));
        const int part = f.value(venda ? L("F_NUM_CLI") : L("F_NUM_PRO")).toInt();
        const QVariantMap clau{{L("serie"), serie}, {L("numero"), numero}};

        Pas("LINIES", serie, numero);
        Executa(op, L("DELETE FROM KDLIN WHERE (L_CANAL = :canal) AND (L_SERIE = :serie) AND (L_NUM_DOC = :numero)"),
                {{L("canal"), canal}, {L("serie"), serie}, {L("numero"), numero}});
        Pas("CAPCALERA", serie, numero);
        Executa(op, L("DELETE FROM KDFAC WHERE (F_CANAL = :canal) AND (F_SERIE = :serie) AND (F_NUM_FAC = :numero)"),
                {{L("canal"), canal.left(1)}, {L("serie"), serie}, {L("numero"), numero}});
        // The open point-of-sale document billed as this invoice.
        Pas("TPV", serie, numero);
        Executa(op, L("DELETE FROM KDTPV\r\n WHERE (V_TIP_DOC='F')\r\n AND (V_SER_FAC = :serie) AND (V_NUM_DOC = :numero)"),
                clau);

        // What the receipts still owed (read before they go), then the receipts.
        Pas("REBUTS", serie, numero);
        Money risc, impagat;
        bool bestretes = false;
        // Fills risc, impagat and bestretes through its reference arguments. It has to run before
        // the DELETE below, because these figures come from the receipts themselves, and it uses
        // the same transaction as the deletion.
        CondicioRebutsFacturaIva(venda ? eVenda : eCompra, serie, numero, data, part, risc, impagat, bestretes,
                                 &op.Transaccio());
        const QString taulaRebuts = venda ? DonaTaulaRebutsVenda() : L("KDREC");
        // Date and party are part of the condition, so receipts of an invoice with the same series
        // and number but another date or party are kept.
        Executa(op,
                L("DELETE FROM ") + taulaRebuts +
                    L(" WHERE \r\n (R_SERIE = :serie) AND (R_NUM_FAC = :numero) AND (R_FECH_FAC = :data) AND ") +
                    (venda ? L("(R_NUM_CLI = :part)") : L("(R_NUM_PRO = :part)")),
                {{L("serie"), serie}, {L("numero"), numero}, {L("data"), data}, {L("part"), part}});
        // Advances the invoice used go back to the party as pending.
        if (bestretes) {
            Pas("BESTRETES", serie, numero);
            GravaBestretesFactura(venda ? eVenda : eCompra, serie, numero, data, part, Money(),
                                  Text(f.value(L("F_NOM_CLPR"))), Text(f.value(L("F_SBC_CLPR"))),
                                  f.value(L("F_NUM_VEN")).toInt(), false, &op.Transaccio());
        }
        // The cash journal takes back what was collected.
        if (venda) {
            const Money total = VariantAMoneda(f.value(L("F_TOTAL")));
            // Collected is total minus pending: with a total of 121 and 21 still pending, 100 was
            // collected and the journal gets -100. An invoice with nothing collected makes no
            // movement.
            const Money cobrat = total - VariantAMoneda(f.value(L("F_PEN_COBR")));
            if (!cobrat.isZero()) {
                Pas("CAIXA", serie, numero);
                const Money base = VariantAMoneda(f.value(L("F_B_IMPO1"))) + VariantAMoneda(f.value(L("F_B_IMPO2"))) +
                                   VariantAMoneda(f.value(L("F_B_IMPO3")));
                QString mitja;
                // The integer division drops the last two digits and the rest is padded to two:
                // 1234 gives "12" and 305 gives "03". When no payment means matches that code the
                // movement is recorded with an empty one.
                const QString banc = QString::number(f.value(L("F_REM_BCO")).toInt() / 100).rightJustified(2, u'0');
                if (!DonaCodiMitjaCobramentRemesa(banc, mitja))
                    mitja.clear();
                GravaMovimentCaixaDocument(e.Usuari, serie, QString::number(numero), mitja, -cobrat, base, total, part,
                                           &op.Transaccio());
            }
        }
        Pas("SALDO", serie, numero);
        if (venda) {
            if (!risc.isZero() || !impagat.isZero())
                Executa(op, L("UPDATE KDCLI SET C_RIESGO=C_RIESGO-:risc\r\n,C_IMPAGADO=C_IMPAGADO-:impagat\r\nWHERE C_NUMERO=:num"),
                        {{L("risc"), M(risc)}, {L("impagat"), M(impagat)}, {L("num"), part}});
            // Recomputed from the invoices left, which works because this header was already
            // deleted in the same transaction. If it was the party's last invoice, MAX gives NULL
            // and the date is cleared.
            Executa(op, L("UPDATE KDCLI SET C_ULT_VEN=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='C') AND "
                          "(F_NUM_CLI=:num)) WHERE C_NUMERO=:num2"),
                    {{L("num"), part}, {L("num2"), part}});
            // Work orders invoiced by it become free.
            Pas("OBRES", serie, numero);
            // T_AF='F' keeps this to orders billed by an invoice; a delivery note may share the
            // series and number, and those are marked 'A' and released in EsborraDocumentLinies.
            Executa(op, L("UPDATE KDOTR \r\nSET T_AF=NULL,T_AF_SERIE=NULL,T_AF_NUM=NULL \r\nWHERE (T_AF='F') AND "
                          "(T_AF_SERIE=:serie) AND \r\n(T_AF_NUM = :numero)"),
                    clau);
        } else {
            if (!risc.isZero())
                Executa(op, L("UPDATE KDPRO SET P_SALD_PEN=P_SALD_PEN-:risc\r\nWHERE P_NUMERO=:num"),
                        {{L("risc"), M(risc)}, {L("num"), part}});
            Executa(op, L("UPDATE KDPRO SET P_ULT_COMP=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='P') AND "
                          "(F_NUM_PRO=:num)) WHERE P_NUMERO=:num2"),
                    {{L("num"), part}, {L("num2"), part}});
        }
    }

    // Deletes a run of invoices and undoes what they did, in parOp's transaction, a few statements
    // for all of them: each step's hook is heard for each invoice before the step runs. Throws on
    // any failure (the caller rolls back and deletes them one by one to find the failing one).
    void EsborraFacturesJuntes(tKDOperacioBD& op, const QList<const QVariantMap*>& factures, bool venda,
                               const QString& canal)
    {
        // Follows the steps of EsborraFactura, but step by step across the whole run instead of
        // invoice by invoice. A change to what deleting an invoice undoes has to be made in both
        // methods, or the result would depend on how many invoices go together.
        const QString taulaRebuts = venda ? DonaTaulaRebutsVenda() : L("KDREC");
        const QString colPart = venda ? L("R_NUM_CLI") : L("R_NUM_PRO");
        struct tFactura {
            // Points into the list held by the caller, which must stay alive and unchanged until
            // the run is done.
            const QVariantMap* f;
            QString serie;
            int numero, part;
            QDate data;
        };
        QList<tFactura> fs;
        // The same invoices in three key shapes: series and number for headers, point of sale and
        // work orders; those plus the line channel for KDLIN; and those plus date and party for
        // the receipts.
        QList<tKDFilaClau> documents, linies, rebuts;
        QList<QVariantList> clausRebuts;
        for (const QVariantMap* f : factures) {
            tFactura x{f, Text(f->value(L("F_SERIE"))), f->value(L("F_NUM_FAC")).toInt(),
                       f->value(venda ? L("F_NUM_CLI") : L("F_NUM_PRO")).toInt(), Data(f->value(L("F_FECH_FAC")))};
            fs << x;
            documents << tKDFilaClau{{x.serie, x.numero}, {}};
            linies << tKDFilaClau{{canal, x.serie, x.numero}, {}};
            clausRebuts << QVariantList{x.serie, x.numero, x.data, x.part};
            rebuts << tKDFilaClau{clausRebuts.last(), {}};
        }
        for (const tFactura& x : fs)
            Pas("DOCUMENT", x.serie, x.numero);
        // What the receipts still owe, by invoice, read before anything goes (the receipts match
        // their invoice's date, so it stands for it in the sums).
        struct tDeute {
            Money risc, impagat;
            bool bestretes = false;
        };
        QHash<QString, tDeute> deutes;
        // Builds a key such as "A|130". The series is trimmed and the number normalised on both
        // uses, so a series padded with blanks in one table still matches the other.
        const auto clau = [](const QVariant& serie, const QVariant& numero) {
            return serie.toString().trimmed() + u'|' + QString::number(numero.toInt());
        };
        // In sales, a receipt of 60 with nothing collected adds 60 to the risk, while one of 40
        // collected with R_FECH_RGO equal to the invoice date adds nothing. Purchases select a
        // constant 0 in the unpaid position so that the reader below finds the same columns on
        // both sides. The last column counts the 'AAAA' rows, which mark the invoice as having
        // used advances.
        const QString sumes =
            venda ? L("R_SERIE, R_NUM_FAC, SUM({fn IIF(R_IMPAGADO='S',R_IMP_COB,0)}), "
                      "SUM({fn IIF((R_REM_BCO='AAAA') OR (R_IMP_COB=0) OR (R_FECH_RGO>R_FECH_FAC),R_IMP_REC,0)}), "
                      "SUM({fn IIF((R_REM_BCO='AAAA'),1,0)})")
                  : L("R_SERIE, R_NUM_FAC, 0, SUM({fn IIF((R_REM_BCO='AAAA') OR (R_IMP_PAG=0),R_IMP_REC,0)}), "
                      "SUM({fn IIF((R_REM_BCO='AAAA'),1,0)})");
        LlegeixPerClaus(op, sumes, taulaRebuts, QString(), L("GROUP BY R_SERIE, R_NUM_FAC"),
                        {L("R_SERIE"), L("R_NUM_FAC"), L("R_FECH_FAC"), colPart}, {}, clausRebuts,
                        [&](const QVariantList& r) {
                            // Values are added and not assigned, so it does no harm if one invoice
                            // arrives in more than one row.
                            tDeute& d = deutes[clau(r.value(0), r.value(1))];
                            d.impagat += VariantAMoneda(r.value(2));
                            d.risc += VariantAMoneda(r.value(3));
                            d.bestretes = d.bestretes || r.value(4).toLongLong() > 0;
                        });
        for (const tFactura& x : fs)
            Pas("LINIES", x.serie, x.numero);
        // The channel is a column of each line's key: Firebird then reaches each document's lines
        // through the lines' key, where a channel given apart has it read every line of the channel.
        ExecutaPerClaus(op, L("DELETE FROM KDLIN"), {}, QString(), QString(),
                        {L("L_CANAL"), L("L_SERIE"), L("L_NUM_DOC")}, {}, linies);
        for (const tFactura& x : fs)
            Pas("CAPCALERA", x.serie, x.numero);
        ExecutaPerClaus(op, L("DELETE FROM KDFAC"), {}, QString(), L("F_CANAL = :canal"), {L("F_SERIE"), L("F_NUM_FAC")},
                        {{L("canal"), canal.left(1)}}, documents);
        for (const tFactura& x : fs)
            Pas("TPV", x.serie, x.numero);
        ExecutaPerClaus(op, L("DELETE FROM KDTPV"), {}, QString(), L("V_TIP_DOC='F'"), {L("V_SER_FAC"), L("V_NUM_DOC")},
                        {}, documents);
        for (const tFactura& x : fs)
            Pas("REBUTS", x.serie, x.numero);
        ExecutaPerClaus(op, L("DELETE FROM ") + taulaRebuts, {}, QString(), QString(),
                        {L("R_SERIE"), L("R_NUM_FAC"), L("R_FECH_FAC"), colPart}, {}, rebuts);
        // Advances the invoices used go back to the party as pending; the cash journal takes back
        // what was collected (both rare: one invoice at a time).
        QMap<int, std::pair<Money, Money>> saldos;  // by party: risk (balance) and unpaid
        QList<int> parts;
        for (const tFactura& x : fs) {
            // An invoice without receipts has no entry and gets the default: nothing owed and no
            // advances.
            const tDeute d = deutes.value(clau(x.serie, x.numero));
            if (d.bestretes) {
                Pas("BESTRETES", x.serie, x.numero);
                GravaBestretesFactura(venda ? eVenda : eCompra, x.serie, x.numero, x.data, x.part, Money(),
                                      Text(x.f->value(L("F_NOM_CLPR"))), Text(x.f->value(L("F_SBC_CLPR"))),
                                      x.f->value(L("F_NUM_VEN")).toInt(), false, &op.Transaccio());
            }
            if (venda) {
                const Money total = VariantAMoneda(x.f->value(L("F_TOTAL")));
                const Money cobrat = total - VariantAMoneda(x.f->value(L("F_PEN_COBR")));
                if (!cobrat.isZero()) {
                    Pas("CAIXA", x.serie, x.numero);
                    const Money base = VariantAMoneda(x.f->value(L("F_B_IMPO1"))) +
                                       VariantAMoneda(x.f->value(L("F_B_IMPO2"))) +
                                       VariantAMoneda(x.f->value(L("F_B_IMPO3")));
                    QString mitja;
                    const QString banc =
                        QString::number(x.f->value(L("F_REM_BCO")).toInt() / 100).rightJustified(2, u'0');
                    if (!DonaCodiMitjaCobramentRemesa(banc, mitja))
                        mitja.clear();
                    GravaMovimentCaixaDocument(e.Usuari, x.serie, QString::number(x.numero), mitja, -cobrat, base, total,
                                               x.part, &op.Transaccio());
                }
            }
            // Amounts are gathered by party so that each one's balance is changed once: two
            // invoices of party 7 owing 100 and 50 end as a single subtraction of 150. Parties
            // owing nothing stay out of saldos but still enter parts, as their last invoice date
            // may change.
            if (!d.risc.isZero() || (venda && !d.impagat.isZero())) {
                auto& s = saldos[x.part];
                s.first += d.risc;
                s.second += d.impagat;
            }
            if (!parts.contains(x.part))
                parts << x.part;
        }
        for (const tFactura& x : fs)
            Pas("SALDO", x.serie, x.numero);
        QList<tKDFilaClau> files;
        // The map is walked in ascending party number, giving one row per party with the risk
        // first and the unpaid amount second; the order of the values must match the columns in
        // the updates below.
        for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
            files << tKDFilaClau{{it.key()}, {M(it.value().first), M(it.value().second)}};
        if (venda) {
            ExecutaPerClaus(op, L("UPDATE KDCLI"),
                            {{L("C_RIESGO"), L("C_RIESGO - %1"), tKDTipusValor::Import},
                             {L("C_IMPAGADO"), L("C_IMPAGADO - %1"), tKDTipusValor::Import}},
                            QString(), QString(), {L("C_NUMERO")}, {}, files);
            // Runs after the headers are gone, so the subquery sees only the invoices that remain.
            // Once per party is enough, however many of its invoices were in the run.
            for (int part : std::as_const(parts))
                Executa(op, L("UPDATE KDCLI SET C_ULT_VEN=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='C') AND "
                              "(F_NUM_CLI=:num)) WHERE C_NUMERO=:num2"),
                        {{L("num"), part}, {L("num2"), part}});
            // Work orders invoiced by them become free.
            for (const tFactura& x : fs)
                Pas("OBRES", x.serie, x.numero);
            ExecutaPerClaus(op, L("UPDATE KDOTR"), {}, L("T_AF=NULL, T_AF_SERIE=NULL, T_AF_NUM=NULL"), L("T_AF='F'"),
                            {L("T_AF_SERIE"), L("T_AF_NUM")}, {}, documents);
        } else {
            ExecutaPerClaus(op, L("UPDATE KDPRO"), {{L("P_SALD_PEN"), L("P_SALD_PEN - %1"), tKDTipusValor::Import}},
                            QString(), QString(), {L("P_NUMERO")}, {},
                            [&] {
                                // Only one column is updated for suppliers, so the rows are
                                // rebuilt with the first value alone; the unpaid amount is zero
                                // for purchases anyway.
                                QList<tKDFilaClau> r;
                                for (const tKDFilaClau& f : files)
                                    r << tKDFilaClau{f.Clau, {f.Valors.value(0)}};
                                return r;
                            }());
            for (int part : std::as_const(parts))
                Executa(op, L("UPDATE KDPRO SET P_ULT_COMP=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='P') AND "
                              "(F_NUM_PRO=:num)) WHERE P_NUMERO=:num2"),
                        {{L("num"), part}, {L("num2"), part}});
        }
    }

    // Gives the lines of an invoice that carry a delivery-note number back to their notes.
    tKDLiniesRetornades Retorna(tKDOperacioBD& op, bool venda, const QString& serie, int numero)
    {
        tKDLiniesRetornades r;
        const QString canal3 = QString(venda ? u'C' : u'P') + u'3';
        const QString canal2 = QString(venda ? u'C' : u'P') + u'2';
        Pas("RETORN", serie, numero);
        // Lines without a delivery-note number are not read here and so stay on the invoice, to be
        // deleted with it. The order by note brings each note's lines together, which the
        // renumbering below relies on, and L_LINEA keeps their sequence.
        const QList<QVariantMap> linies = op.Files(
            L("SELECT KDLIN.*,") + ColumnesPartLinies(venda) + L("\r\nFROM KDLIN ") + JoinPartLinies(venda) +
                L("WHERE (L_CANAL=:pCANAL) AND (L_SERIE=:pSERIE) AND (L_NUM_DOC=:pNUM_DOC) AND (L_NUM_ALB<>0) "
                  "ORDER BY L_NUM_ALB,L_LINEA"),
            {{L("pCANAL"), canal3}, {L("pSERIE"), serie}, {L("pNUM_DOC"), numero}});
        if (linies.isEmpty())
            return r;
        const QString update =
            L("UPDATE KDLIN SET L_CANAL=:pCANALC2, L_SERIE=:pSERIEC2, L_NUM_DOC=:pNUM_DOCC2, L_LINEA=:pLINEAC2 "
              "WHERE L_CANAL=:pCANALC3 AND L_SERIE=:pSERIEC3 AND L_NUM_DOC=:pNUM_DOCC3 AND L_LINEA=:pLINEAC3");
        // One statement serves all the lines; only its parameters change between executions.
        dal::Query q(op.Connexio(), update, &op.Transaccio());
        int albara = 0, seguent = 0;
        QMap<int, QList<QVariantMap>> perAlbara;
        for (const QVariantMap& f : linies) {
            const int alb = f.value(L("L_NUM_ALB")).toInt();
            if (alb != albara || r.Linies == 0) {
                albara = alb;
                // Returned lines are numbered after those the note still has: if its highest is 3
                // they become 4, 5 and so on, and a note with none left starts at 1 thanks to the
                // COALESCE. This avoids two lines with the same number.
                const QVariantList m =
                    op.PrimeraFila(L("SELECT COALESCE(MAX(L_LINEA),0) AS LINEA FROM KDLIN WHERE L_CANAL=:pCANAL AND "
                                     "L_NUM_DOC=:pNUM_DOC"),
                                   {{L("pCANAL"), canal2}, {L("pNUM_DOC"), alb}});
                seguent = m.value(0).toInt();
                r.Albarans << alb;
            }
            ++seguent;
            q.SetParam(L("pCANALC2"), canal2);
            q.SetParam(L("pSERIEC2"), L("A"));
            q.SetParam(L("pNUM_DOCC2"), alb);
            q.SetParam(L("pLINEAC2"), seguent);
            q.SetParam(L("pCANALC3"), canal3);
            q.SetParam(L("pSERIEC3"), serie);
            q.SetParam(L("pNUM_DOCC3"), numero);
            q.SetParam(L("pLINEAC3"), f.value(L("L_LINEA")));
            // Throwing on the first failed move leaves the transaction uncommitted, so an invoice
            // is never left with part of its lines given back.
            if (!q.Exec())
                throw Exception(q.LastError().message);
            perAlbara[alb] << f;
            ++r.Linies;
        }
        // Each note is totalled as a document of its own and the totals are then added, since the
        // footer calculation works per document.
        for (auto it = perAlbara.cbegin(); it != perAlbara.cend(); ++it)
            r.TotalAlbarans += TotalLinies(it.value(), venda, L("A"));
        return r;
    }

    void EscriuLog(const QString& text)
    {
        AfegeixLogEsborrats(QDateTime::currentDateTime(), e.Usuari, text);
    }

    tKDResultatEsborrat Factures(const QString& canal, const QString& serie, int primer, int unic,
                                 bool retornaLinies, tKDLiniesRetornades* retornades)
    {
        tKDResultatEsborrat res;
        const bool venda = canal.startsWith(u'C');
        QList<QVariantMap> factures;
        try {
            factures = Factures(venda, serie, primer, unic);
        } catch (const Exception& x) {
            res.Error = true;
            res.TextError = x.message();
            return res;
        }
        // Called once an invoice's deletion is committed, so the log and the result never name one
        // that is still there. Only sales invoices are logged; the number appears twice, as in "C3
        // A 130/130 45", matching the orders' layout of shown number and real number.
        const auto anota = [&](const QVariantMap& f) {
            const int numero = f.value(L("F_NUM_FAC")).toInt();
            if (venda)
                EscriuLog(L("C3 ") + serie + u' ' + QString::number(numero) + u'/' + QString::number(numero) + u' ' +
                          QString::number(f.value(L("F_NUM_CLI")).toInt()));
            ++res.Esborrats;
            res.Documents << NomDocument(canal, serie, numero);
        };
        for (qsizetype i = 0; i < factures.size();) {
            // A run of invoices up to the first in a locked month, deleted together; a failure in
            // it is found by deleting them one by one below.
            qsizetype fi = i;
            // With 700 unlocked invoices this gives a run of 500 and then one of 200. When lines
            // are returned the loop doesn't advance, so those invoices always take the individual
            // path, the only one that calls Retorna.
            while (!retornaLinies && fi < factures.size() && fi - i < kFacturesJuntes &&
                   !MesTancat(Data(factures.at(fi).value(L("F_FECH_FAC")))))
                ++fi;
            if (fi - i >= 2) {
                // Becomes true only through a successful Commit. The error text is dropped on
                // purpose of the retry: when the run fails, the loop below repeats the same
                // invoices singly and reports the one that fails, if any still does.
                bool fet = false;
                (void)ErrorDelPas([&] {
                    auto t = NovaTransaccio();
                    // The operations object works on the transaction made just above and is
                    // declared after it, so it is destroyed first.
                    tKDOperacioBD op(nullptr, t.get());
                    QList<const QVariantMap*> junts;
                    for (qsizetype k = i; k < fi; ++k)
                        junts << &factures.at(k);
                    EsborraFacturesJuntes(op, junts, venda, canal);
                    fet = t->Commit();
                });
                if (fet) {
                    for (qsizetype k = i; k < fi; ++k)
                        anota(factures.at(k));
                    i = fi;
                    continue;
                }
            }
            // Covers the failed run, or a single invoice when there was no run: with i at 0 and fi
            // at 3 it visits 0 to 2, and with fi at 0 it visits just 0, which is where a locked
            // month is noticed.
            for (qsizetype k = i; k < std::max(fi, i + 1); ++k) {
                const QVariantMap& f = factures.at(k);
                const int numero = f.value(L("F_NUM_FAC")).toInt();
                const QDate data = Data(f.value(L("F_FECH_FAC")));
                // A locked month stops the run here: passing over it would leave a gap in the series.
                if (MesTancat(data)) {
                    // Reported apart from Error, together with the document and its date. The
                    // invoices deleted before this one stay deleted and are listed in the result.
                    res.MesBloquejat = true;
                    res.DocumentAturat = NomDocument(canal, serie, numero);
                    res.DataAturat = data;
                    return res;
                }
                const std::optional<QString> error = ErrorDelPas([&] {
                    Pas("DOCUMENT", serie, numero);
                    auto t = NovaTransaccio();
                    tKDOperacioBD op(nullptr, t.get());
                    if (retornaLinies) {
                        // The lines must leave the invoice's channel before EsborraFactura runs,
                        // because its first statement deletes whatever lines the invoice still
                        // has.
                        tKDLiniesRetornades r = Retorna(op, venda, serie, numero);
                        const int part = f.value(venda ? L("F_NUM_CLI") : L("F_NUM_PRO")).toInt();
                        // The notes' total is put back on the party's balance here, while
                        // EsborraFactura takes off what the invoice's receipts owed. The customer
                        // is looked up in KDCLI, the table the invoices are joined with, hence
                        // false for preclient.
                        SumaSaldo(op, venda, false, part, r.TotalAlbarans);
                        // Filled before Commit, so the caller may rely on it only when the result
                        // carries no error.
                        if (retornades)
                            *retornades = r;
                    }
                    EsborraFactura(op, f, venda, canal);
                    if (!t->Commit())
                        throw Exception(t->LastError().message);
                });
                if (error)
                    return Atura(res, canal, serie, numero, *error);
                anota(f);
            }
            // Moves on by at least one, so the loop ends even when no run could be formed.
            i = std::max(fi, i + 1);
        }
        return res;
    }

    static tKDResultatEsborrat& Atura(tKDResultatEsborrat& res, const QString& canal, const QString& serie, int numero,
                                      const QString& error)
    {
        // Documents already recorded in res stay there: the caller gets both what was deleted and
        // where the run stopped.
        res.Error = true;
        res.TextError = error;
        res.DocumentAturat = NomDocument(canal, serie, numero);
        return res;
    }

    // The counter a channel keeps, and whether it counts the shown number (sales orders).
    static QString Comptador(const QString& canal, bool& perNumeroMostrat)
    {
        // An empty return means the channel has no counter here, as with templates "C@", and
        // EsborraDocumentLinies then leaves KDINI alone.
        perNumeroMostrat = false;
        if (canal == u"C0")
            return L("I_N_PRESUP");
        if (canal == u"C1") {
            perNumeroMostrat = true;
            return L("I_N_PEDCLI");
        }
        if (canal == u"C2")
            return L("I_N_ALBAR");
        if (canal == u"P1")
            return L("I_N_PEDIDO");
        return {};
    }

    // Deletes one lines-based document and undoes its balance, work orders and counter.
    void EsborraDocumentLinies(tKDOperacioBD& op, const QString& canal, const QString& serie,
                               const QList<QVariantMap>& linies)
    {
        const bool venda = canal.startsWith(u'C');
        // Document-level values are taken from the first line. linies is never empty, since Linies
        // creates a group only when it has a row to put in it.
        const QVariantMap& primera = linies.first();
        const int numero = primera.value(L("L_NUM_DOC")).toInt();
        const int mostrat = primera.value(L("L_NUM_ALB")).toInt();
        const QChar tipus = canal.size() > 1 ? canal.at(1) : QChar();

        Pas("LINIES", serie, numero);
        Executa(op, L("DELETE FROM KDLIN WHERE (L_CANAL = :canal) AND (L_SERIE = :serie) AND (L_NUM_DOC = :numero)"),
                {{L("canal"), canal}, {L("serie"), serie}, {L("numero"), numero}});
        // Templates and quotations never changed a balance; orders and delivery notes did.
        if (tipus == u'1' || tipus == u'2' || tipus == u'3') {
            Pas("SALDO", serie, numero);
            // Computed from the rows Linies read beforehand, so it doesn't matter that the lines
            // were just deleted.
            const Money total = TotalLinies(linies, venda, serie);
            // The party is chosen in order: a non-zero customer on the line, then the line's
            // pre-customer, then the number found by the join. A supplier missing from KDPRO falls
            // back to the number written on the line.
            QVariant part = primera.value(venda ? L("C_NUMERO") : L("P_NUMERO"));
            bool preclient = false;
            if (venda && !primera.value(L("L_NUM_CLI")).isNull() && primera.value(L("L_NUM_CLI")).toInt() != 0)
                part = primera.value(L("L_NUM_CLI"));
            else if (venda && !primera.value(L("L_NUM_PCL")).isNull()) {
                part = primera.value(L("L_NUM_PCL"));
                preclient = true;
            } else if (!venda && part.isNull())
                part = primera.value(L("L_NUM_PRO"));
            // A number that came as a customer may still belong to a pre-customer, and SumaSaldo
            // would then update the wrong table.
            if (venda && !preclient)
                preclient = EsNumeroPreclient(std::abs(part.toInt()), &ctx);
            // The total is negated to take it off the balance, and the party number is used
            // without its sign. With no party at all no balance changes.
            if (!part.isNull())
                SumaSaldo(op, venda, preclient, std::abs(part.toInt()), -total);
        }
        if (canal == u"C2") {
            Pas("OBRES", serie, numero);
            Executa(op, L("UPDATE KDOTR \r\nSET T_AF=NULL,T_AF_SERIE=NULL,T_AF_NUM=NULL \r\nWHERE (T_AF='A') AND "
                          "(T_AF_SERIE=:serie) AND \r\n(T_AF_NUM = :numero)"),
                    {{L("serie"), serie}, {L("numero"), numero}});
        }
        bool perMostrat = false;
        const QString clau = Comptador(canal, perMostrat);
        if (!clau.isEmpty()) {
            Pas("COMPTADOR", serie, numero);
            // Sales orders are counted by the shown number in L_NUM_ALB, the rest by L_NUM_DOC.
            // Because documents go from the highest down, deleting 130 and then 129 takes a
            // counter at 130 to 129 and then to 128; a counter at 131 matches neither and stays
            // put.
            const int n = perMostrat ? mostrat : numero;
            // Back by one only from the number it still holds: a newer document saved meanwhile
            // by another workstation keeps its number.
            Executa(op, L("UPDATE KDINI SET ") + clau + L("=:nou WHERE ") + clau + L("=:n"),
                    {{L("nou"), std::max(0, n - 1)}, {L("n"), n}});
        }
    }

    tKDResultatEsborrat Linies(const QString& canal, const QString& serie, int primer, int darrer)
    {
        tKDResultatEsborrat res;
        const bool venda = canal.startsWith(u'C');
        const int exercici = Exercici();
        QList<QVariantMap> files;
        try {
            QVariantMap p{{L("pCANAL"), canal}, {L("pSERIE"), serie}, {L("pNUMERO"), primer}};
            QString sql = L("SELECT L_NUM_DOC,L_NUM_ALB,L_FECH_DOC,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                            "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_NUM_CLI,L_NUM_PCL,L_NUM_PRO,") +
                          ColumnesPartLinies(venda) + L("\r\nFROM KDLIN ") + JoinPartLinies(venda) +
                          L("WHERE (L_CANAL = :pCANAL) AND (L_SERIE = :pSERIE) AND (L_NUM_DOC >= :pNUMERO) ");
            // A negative darrer leaves the range open at the top.
            if (darrer >= 0) {
                sql += L("AND (L_NUM_DOC <= :pNUMEROF) ");
                p.insert(L("pNUMEROF"), darrer);
            }
            // The grouping below compares each row only with the document before it, so the rows
            // of a document must come together; L_LINEA fixes which one is first.
            sql += L("ORDER BY L_NUM_DOC DESC, L_LINEA");
            tKDOperacioBD op(&ctx.ConnexioEmpresa());
            files = op.Files(sql, p);
        } catch (const Exception& x) {
            res.Error = true;
            res.TextError = x.message();
            return res;
        }
        // The documents in the order read, highest number first.
        QList<QList<QVariantMap>> documents;
        for (const QVariantMap& f : files) {
            // Rows numbered 130, 130 and 129 become two documents, the first with two lines.
            if (documents.isEmpty() ||
                documents.last().first().value(L("L_NUM_DOC")).toInt() != f.value(L("L_NUM_DOC")).toInt())
                documents.append(QList<QVariantMap>());
            documents.last().append(f);
        }
        for (const QList<QVariantMap>& doc : documents) {
            const QVariantMap& primera = doc.first();
            const int numero = primera.value(L("L_NUM_DOC")).toInt();
            const QDate data = Data(primera.value(L("L_FECH_DOC")));
            // Documents of an earlier fiscal year are left whole.
            if (exercici > 0 && data.isValid() && data < QDate(exercici, 1, 1))
                continue;
            const std::optional<QString> error = ErrorDelPas([&] {
                Pas("DOCUMENT", serie, numero);
                // One transaction per document: a failure undoes that document alone, and those
                // already committed remain deleted.
                auto t = NovaTransaccio();
                tKDOperacioBD op(nullptr, t.get());
                EsborraDocumentLinies(op, canal, serie, doc);
                if (!t->Commit())
                    throw Exception(t->LastError().message);
            });
            if (error)
                return Atura(res, canal, serie, numero, *error);
            // Only sales orders are logged here, after their Commit, with the shown number before
            // the slash and the document number after it.
            if (canal == u"C1")
                EscriuLog(L("C1 ") + serie + u' ' + QString::number(primera.value(L("L_NUM_ALB")).toInt()) + u'/' +
                          QString::number(numero) + u' ' + QString::number(primera.value(L("L_NUM_CLI")).toInt()));
            ++res.Esborrats;
            res.Documents << NomDocument(canal, serie, numero);
        }
        return res;
    }
};

tKDEsborraDocuments::tKDEsborraDocuments(tZ72DadesDeThread& parContext) : fContext(parContext)
{
    // Starts as the context's user; it is the name written to the deletion log and to the cash
    // journal movements.
    Usuari = parContext.LUsuari();
}

tKDResultatEsborrat tKDEsborraDocuments::Executa(const QString& parCanal, const QString& parSerie, int parPrimer,
                                                 int parDarrer)
{
    // The counters and month locks as they are now.
    fContext.RefrescaValorsTaulaINI();
    // Built after the refresh, so that the year, the locks and the options it reads are the
    // current ones.
    Impl i{*this, fContext};
    // A blank series means "A"; any other is passed on exactly as received, blanks included.
    const QString serie = parSerie.trimmed().isEmpty() ? L("A") : parSerie;
    // For invoices parDarrer plays no part: -1 leaves the range open, so the run covers the
    // invoices from parPrimer to the highest one and no gap is opened in the series.
    if (parCanal.endsWith(u'3'))
        return i.Factures(parCanal, serie, parPrimer, -1, false, nullptr);
    return i.Linies(parCanal, serie, parPrimer, parDarrer);
}

tKDResultatEsborrat tKDEsborraDocuments::EsborraFacturaRetornantLinies(const QString& parCanal,
                                                                       const QString& parSerie, int parNumero,
                                                                       tKDLiniesRetornades* parRetornades)
{
    fContext.RefrescaValorsTaulaINI();
    Impl i{*this, fContext};
    const QString serie = parSerie.trimmed().isEmpty() ? L("A") : parSerie;
    // The same number as start and end limits the run to one invoice, so unlike Executa the higher
    // ones stay. A locked month still stops it, and parRetornades may be null.
    return i.Factures(parCanal, serie, parNumero, parNumero, true, parRetornades);
}

}  // namespace kdvecl
