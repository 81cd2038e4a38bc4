/*
 * Adds up the lines of each document a report goes through and publishes the totals as variables
 * of its evaluator. InicialitzaCalculs hangs a tKDVECLVariables on the report and sets
 * CalculEspecialDocument as its hook. Told of each movement over the rows, the hook passes the
 * line to fSumaParcial and publishes when the next row belongs to another document. An invoice
 * takes its bases from the stored header, which LlegeixFactura reads in batches. Acumulats holds
 * the current document; fAcumulatsAnteriors and fAcumulatsSeguents let a footer show the previous
 * one and then go back.
 */
#include "KD.Defs.VariablesDocument.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.ImportsLinia.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QHash>

#include <iterator>

namespace {

// Each name takes the digit of a tax type, "P_SUMA0" to "P_IMPREC4". PublicaVariablesTotals pairs
// these names, and the first seven of kNomsDocument, with its amounts by place, so the orders must
// match.
const char* const kNomsTipus[] = {"P_SUMA", "P_DTO", "P_BASE", "P_IMPIVA", "P_IMPREC"};
const char* const kNomsDocument[] = {"P_SUMA", "P_DTO", "P_BASE", "P_IMPIVA", "P_IMPREC", "P_IMPIRPF",
                                     "P_TOTAL", "TOTAL_CLI_PCL", "TOTAL_PRO", "TOTAL_TOTAL"};

QString L(const char* text) { return QString::fromLatin1(text); }

tLLDocument& DocumentDe(tLLInforme& parInforme)
{
    tLLDocument* d = parInforme.Document();
    if (d == nullptr)
        throw Exception(QStringLiteral("Owner incorrecto"));
    return *d;
}

// May answer null, when the thread has no open company connection and the report has none either;
// fSumaParcial then works with what the row itself carries.
dal::Connection* ConnexioDe(tLLInforme& parInforme, tZ72DadesDeThread* parThread)
{
    if (parThread != nullptr && parThread->ConnexioEmpresa().Connected())
        return &parThread->ConnexioEmpresa();
    return parInforme.ConnexioSQL;
}

QString Text(const tKDFila& f, const char* camp) { return f.Valor(L(camp)).toString(); }
Money Moneda(const tKDFila& f, const char* camp) { return VariantAMoneda(f.Valor(L(camp))); }

// Channel padded to 2, series to 1, then the number: the document a row belongs to.
QString IdentificadorDocument(const tKDFila& f)
{
    return OmpleDreta(Text(f, "L_CANAL"), 2) + OmpleDreta(Text(f, "L_SERIE"), 1) + Text(f, "L_NUM_DOC");
}

// The next row's document (not padded), or "*-*" past the last row; the position is kept.
QString IdentificadorSeguent(const tLLAvaluador& parAvaluador)
{
    MemoryTable* t = parAvaluador.TaulaPIPE();
    if (t == nullptr || t->Eof())
        return QStringLiteral("*-*");
    // Looking ahead moves the table itself. Without going back to this row, the rest of the
    // movement would read the next line instead of the current one.
    const int pos = t->RecNo();
    QString id = QStringLiteral("*-*");
    t->Next();
    if (!t->Eof()) {
        const auto v = [&](const char* camp) {
            return t->FieldIndex(L(camp)) >= 0 ? t->Value(L(camp)).toString() : QString();
        };
        id = v("L_CANAL") + v("L_SERIE") + v("L_NUM_DOC");
    }
    t->GotoRecNo(pos);
    return id;
}

bool AlFinal(const tLLAvaluador& parAvaluador)
{
    // An SQL query, when there is one, decides alone, and a query that is not open counts as
    // ended. The memory table is asked only without a query.
    if (const dal::Query* q = parAvaluador.QuerySQL())
        return !q->Active() || q->Eof();
    const MemoryTable* t = parAvaluador.TaulaPIPE();
    return t == nullptr || t->Eof();
}

double ADouble(Money m) { return m.toDouble(); }

// A document number as a key: the whole number it holds, else its text.
QString ClauNumero(const QVariant& parNumero)
{
    bool ok = false;
    const qint64 n = parNumero.toLongLong(&ok);
    // The integer 12 and the text "12" both give "12", so a number matches whatever type each
    // table or engine hands it over in; "A7" stays as text.
    return ok ? QString::number(n) : parNumero.toString().trimmed();
}

QString ClauFactura(const QString& parCanal, const QString& parSerie, const QString& parNumero)
{
    // The separator keeps neighbouring parts from running together: series "A" with number "11"
    // and series "A1" with number "1" give different keys.
    return parCanal + QChar(0x1F) + parSerie + QChar(0x1F) + parNumero;
}

// The header columns the invoice's bases are taken from.
const char* const kCampsCapcalera[] = {"F_SERIE",   "F_B_IMPO1", "F_B_IMPO2", "F_B_IMPO3", "F_IMP_IVA1", "F_IMP_IVA2",
                                       "F_IMP_IVA3", "F_T_IVA1",  "F_T_IVA2",  "F_T_IVA3",  "F_T_RE1",    "F_T_RE2",
                                       "F_T_RE3",   "F_T_IRPF"};

// "(C=:CANAL AND S=:SERIE AND N=:N0) OR ...": the invoices of one read, each with its whole key, so
// that every engine finds each one through the table's primary key (Firebird does not match a
// number list alone against the key's third column).
QString CondicioFactures(const char* parCanal, const char* parSerie, const char* parNumero)
{
    // The text depends only on the three column names, so a statement prepared from it serves
    // batch after batch with other bound values.
    QString r;
    for (int i = 0; i < tKDVECLVariables::FacturesPerLectura; ++i)
        r += QStringLiteral("%1(%2=:CANAL AND %3=:SERIE AND %4=:N%5)")
                 .arg(i ? QStringLiteral("\r\nOR ") : QString(), L(parCanal), L(parSerie), L(parNumero))
                 .arg(i);
    return r;
}

// A stored header as read (closed: the invoice has none).
class tKDFilaCapcalera : public tKDFila {
public:
    // Holds a pointer, not a copy: the map must outlive this row. Names are looked up in capitals,
    // the way kCampsCapcalera writes them.
    explicit tKDFilaCapcalera(const QVariantMap* parValors) : fValors(parValors) {}
    bool Oberta() const override { return fValors != nullptr; }
    QVariant Valor(const QString& camp) const override { return fValors ? fValors->value(camp.toUpper()) : QVariant(); }
    bool TeCamp(const QString& camp) const override { return fValors && fValors->contains(camp.toUpper()); }

private:
    const QVariantMap* fValors;
};

}  // namespace

// An invoice for which the statements bring no rows keeps these defaults: no tax type in use and
// no header.
struct tKDVECLVariables::tFacturaLlegida {
    tKDIvasEnUs Ivas{};
    bool TeCapcalera = false;
    QVariantMap Capcalera;  // the columns of kCampsCapcalera
};

struct tKDVECLVariables::tLecturaFactures {
    // The invoices of the report's table in the order of their rows, per channel and series, and
    // where each one is in its list; taken from the table as it was when read (its row count).
    const MemoryTable* Taula = nullptr;
    qint64 FilesTaula = -1;
    QHash<QString, QList<QVariant>> Numeros;  // channel + series -> numbers
    QHash<QString, qsizetype> Posicio;         // invoice key -> index in its list
    // The invoices read last, per channel and series.
    QHash<QString, tFacturaLlegida> Llegides;
    QHash<QString, QStringList> LlegidesGrup;

    void LlegeixTaula(const MemoryTable& parTaula)
    {
        // Noted before the early returns below. A table that lacks one of the columns, or whose
        // query does not open, is thus not tried again for each invoice; with the lists empty,
        // each invoice is read on its own.
        Taula = &parTaula;
        FilesTaula = parTaula.RecordCount();
        Numeros.clear();
        Posicio.clear();
        const QStringList camps = {L("L_CANAL"), L("L_SERIE"), L("L_NUM_DOC")};
        for (const QString& c : camps)
            if (parTaula.FieldIndex(c) < 0)
                return;
        // The table's own rows, in their order, with no value of the report's in the text.
        QString nom = parTaula.Name();
        // The name is written between double quotes in the statement, so a quote inside it has to
        // be doubled.
        nom.replace(u'"', QStringLiteral("\"\""));
        dal::Query q(parTaula.Connection().Connection(),
                     L("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM \"") + nom
                         + L("\" WHERE L_CANAL IN ('C3','P3') AND L_NUM_DOC IS NOT NULL"));
        if (!q.Open())
            return;
        QString anterior;
        for (; !q.Eof(); q.Next()) {
            const QString canal = q.Value(0).toString();
            const QString serie = q.Value(1).toString();
            const QString grup = canal + QChar(0x1F) + serie;
            const QString clau = ClauFactura(canal, serie, ClauNumero(q.Value(2)));
            // An invoice has as many rows as lines. Comparing with the previous key settles the
            // lines that come together without a lookup, and Posicio catches an invoice that turns
            // up again later; its first appearance fixes its place.
            if (clau == anterior || Posicio.contains(clau))
                continue;
            anterior = clau;
            QList<QVariant>& numeros = Numeros[grup];
            // The size before the append is the index the number is about to take, so these two
            // steps must stay in this order.
            Posicio.insert(clau, numeros.size());
            numeros.append(q.Value(2));
        }
    }
};

tKDVECLVariables::tKDVECLVariables() = default;
tKDVECLVariables::~tKDVECLVariables() = default;

void tKDVECLVariables::InicialitzaCalculs(tLLInforme& parInforme)
{
    // An object of this type already on the report stays, with its kept statements. The cast gives
    // null both for no object and for one of another type, which is then replaced.
    if (dynamic_cast<tKDVECLVariables*>(parInforme.Variables.get()) == nullptr)
        parInforme.Variables = std::make_unique<tKDVECLVariables>();
    parInforme.CalculEspecialDocumentPADURE = &tKDVECLVariables::CalculEspecialDocument;
    if (parInforme.Avaluador)
        parInforme.Avaluador->AfegeixVariable(QStringLiteral("L_IMPORTE"), 0.0);
    InicialitzaVariablesTotals(parInforme);
}

void tKDVECLVariables::InicialitzaVariablesTotals(tLLInforme& parInforme)
{
    if (!parInforme.Avaluador)
        return;
    tLLAvaluador& av = *parInforme.Avaluador;
    for (int i = 0; i <= 4; ++i)
        for (const char* nom : kNomsTipus)
            av.AfegeixVariable(L(nom) + QString::number(i), 0.0);
    for (const char* nom : kNomsDocument)
        av.AfegeixVariable(L(nom), 0.0);
}

void tKDVECLVariables::fInicialitzaValors(bool parInicialitzaBIiIVApeu)
{
    fCompraVenda = eVenda;
    fCacheCLI_PCL.Clear();
    Acumulats.Inicialitza(parInicialitzaBIiIVApeu);
    fAcumulatsAnteriors.Inicialitza(parInicialitzaBIiIVApeu);
    // With no invoice remembered, the first line of the new pass takes its header again, even when
    // it belongs to the invoice the last pass ended on.
    fCacheFAC_ID.clear();
    fTipusSenseBanda = {};
    // A new pass reads the invoices again, as they are now.
    fFactures.reset();
}

void tKDVECLVariables::fSumaParcial(tLLInforme& parInforme, const tKDFila* parFila, bool parEsAlbaraImpresDesdeFactura)
{
    if (!parInforme.Avaluador)
        return;
    const tKDFilaAvaluador filaInforme(parInforme.Avaluador.get());
    // Everything below reads through f, so a row handed in by the caller is added up just like the
    // report's current one.
    const tKDFila& f = parFila != nullptr ? *parFila : filaInforme;
    if (!f.Oberta())
        return;
    tZ72DadesDeThread* thread = DocumentDe(parInforme).ThreadZ72Ptr;
    dal::Connection* connexio = ConnexioDe(parInforme, thread);

    // 1. Channel; a line of an invoice whose header is missing counts as a delivery note's.
    QString canal = !f.TeCamp(L("L_CANAL")) ? L("TK") : parEsAlbaraImpresDesdeFactura ? L("C2") : Text(f, "L_CANAL");
    // A row without the L_CANAL column was given "TK" above; one that has the column but leaves it
    // blank is not added at all.
    if (canal.trimmed().isEmpty())
        return;
    bool facturaQueFalta = false;
    if (canal == QLatin1String("C3") && f.TeCamp(L("F_SERIE")) && f.Valor(L("F_SERIE")).isNull()) {
        // Only canal changes. Step 3 reads the row's own channel again into canalLinia, so the
        // lines of this invoice are still looked up under "C3".
        canal = L("C2");
        facturaQueFalta = true;
    }
    fCompraVenda = canal.startsWith(u'P') ? eCompra : eVenda;

    // 2. Parties. An unknown party counts with a blank class and no withholding.
    if (fCompraVenda == eVenda) {
        const bool preclient = f.TeCamp(L("L_NUM_PCL")) && f.Valor(L("L_NUM_CLI")).isNull();
        const QVariant numero = preclient ? f.Valor(L("L_NUM_PCL")) : f.Valor(L("L_NUM_CLI"));
        const QString actual = fCacheCLI_PCL.fBuscaValorOpcio(L("C_NUMERO")).toString();
        const QVariant numCli = f.Valor(L("L_NUM_CLI"));
        const QVariant numPcl = f.Valor(L("L_NUM_PCL"));
        // The party is fetched again only when a number of the row differs from the cached one, so
        // a run of lines for one client costs a single read.
        const bool recarrega = !fCacheCLI_PCL.ExisteixOpcio(L("C_NUMERO"))
                               || (!numCli.isNull() && actual != numCli.toString())
                               || (!numPcl.isNull() && actual != numPcl.toString());
        if (recarrega) {
            fCacheCLI_PCL.Clear();
            fCacheCLI_PCL.fPosaValorOpcio(L("C_NUMERO"), numero.toString());
            // All five columns or none: when the row lacks one, the whole set comes from the
            // database.
            const bool deLaFila = f.TeCamp(L("C_CL_IVA")) && f.TeCamp(L("C_TARIFA")) && f.TeCamp(L("C_SER_FAC"))
                                  && f.TeCamp(L("V_SER_FAC")) && f.TeCamp(L("C_RET_IRPF"));
            QVariant classe, tarifa, serieClient, serieVenedor, retencio;
            if (deLaFila) {
                classe = f.Valor(L("C_CL_IVA"));
                tarifa = f.Valor(L("C_TARIFA"));
                serieClient = f.Valor(L("C_SER_FAC"));
                serieVenedor = f.Valor(L("V_SER_FAC"));
                retencio = f.Valor(L("C_RET_IRPF"));
            } else if (connexio != nullptr && !numero.isNull()) {
                const QString taula = preclient ? L("KDPCL") : L("KDCLI");
                dal::Query& q = Consulta(preclient ? fConsultaPreclient : fConsultaClient, *connexio,
                                         L("SELECT C_CL_IVA,C_TARIFA,C_SER_FAC,C_SER_FAC,V_SER_FAC,C_RET_IRPF FROM ") + taula
                                             + L(" LEFT JOIN KDVEN ON (V_NUMERO=C_NUM_VEN) WHERE C_NUMERO=:pnumero"),
                                         {{L("pnumero"), numero}});
                if (!q.Eof()) {
                    // The places follow the column list of the statement. Place 2 repeats
                    // C_SER_FAC and is passed over, so a column added or taken out there moves the
                    // numbers here.
                    classe = q.Value(0);
                    tarifa = q.Value(1);
                    serieClient = q.Value(3);
                    serieVenedor = q.Value(4);
                    retencio = q.Value(5);
                }
                // Closed first, because AcabaLectura may commit the transaction this query reads
                // in.
                q.Close();
                AcabaLectura();
            }
            fCacheCLI_PCL.fPosaValorOpcio(L("C_CL_IVA"), classe.isNull() ? QString() : classe.toString());
            fCacheCLI_PCL.fPosaValorOpcio(L("C_TARIFA"), tarifa);
            fCacheCLI_PCL.fPosaValorOpcio(L("C_SER_FAC"), serieClient);
            // The client's own series wins; a blank one, spaces included, gives way to that of the
            // seller joined through C_NUM_VEN.
            const QString serie = serieClient.toString().trimmed().isEmpty() ? serieVenedor.toString()
                                                                                 : serieClient.toString();
            fCacheCLI_PCL.fPosaValorOpcio(L("SERIE"), serie);
            fCacheCLI_PCL.fPosaValorOpcio(L("C_RET_IRPF"), QVariant::fromValue(VariantAMoneda(retencio)));
        }
    } else {
        const QVariant numero = f.Valor(L("L_NUM_PRO"));
        if (!fCachePRO.ExisteixOpcio(L("P_NUMERO"))
            || fCachePRO.fBuscaValorOpcio(L("P_NUMERO")).toString() != numero.toString()) {
            QVariant classe, retencio;
            if (f.TeCamp(L("P_CL_IVA")) && f.TeCamp(L("P_RET_IRPF"))) {
                classe = f.Valor(L("P_CL_IVA"));
                retencio = f.Valor(L("P_RET_IRPF"));
            } else if (connexio != nullptr && !numero.isNull()) {
                dal::Query& q = Consulta(fConsultaProveidor, *connexio,
                                         L("SELECT P_CL_IVA,P_RET_IRPF FROM KDPRO WHERE P_NUMERO=:pnumero"),
                                         {{L("pnumero"), numero}});
                if (!q.Eof()) {
                    classe = q.Value(0);
                    retencio = q.Value(1);
                }
                q.Close();
                AcabaLectura();
            }
            fCachePRO.Clear();
            fCachePRO.fPosaValorOpcio(L("P_NUMERO"), numero.toString());
            fCachePRO.fPosaValorOpcio(L("P_CL_IVA"), classe.isNull() ? QString() : classe.toString());
            fCachePRO.fPosaValorOpcio(L("P_RET_IRPF"), QVariant::fromValue(VariantAMoneda(retencio)));
        }
    }

    // 3. Invoices take their bases from the stored header, read once per invoice.
    const bool esFactura = canal == QLatin1String("C3") || canal == QLatin1String("P3");
    const QString serie = Text(f, "L_SERIE");
    if (esFactura || facturaQueFalta) {
        const QString canalLinia = Text(f, "L_CANAL");
        const QString id = canalLinia.left(1) + serie + Text(f, "L_NUM_DOC");
        // Runs on the first line of an invoice; its bases, rates and types in use then serve the
        // lines that follow. The lines of one invoice must therefore come together: going to
        // another invoice and back would start its totals again from 0.
        if (id != fCacheFAC_ID) {
            fCacheFAC_ID = id;
            static const char* const kCampsFactura[] = {"F_T_IVA1", "F_T_IVA2", "F_T_IVA3", "F_T_RE1",
                                                        "F_T_RE2",  "F_T_RE3",  "F_T_IRPF"};
            // The row is enough only with the seven header columns and the five HAY_IVA counts. If
            // one is lacking, both the types in use and the header come from LlegeixFactura.
            bool deLaFila = true;
            for (const char* c : kCampsFactura)
                deLaFila = deLaFila && f.TeCamp(L(c));
            for (int t = 0; t <= 4; ++t)
                deLaFila = deLaFila && f.TeCamp(QStringLiteral("HAY_IVA%1").arg(t));
            // Everything starts again from 0: a type without a stored band is totalled from its
            // own lines, never left with the previous invoice's. The previous document's totals
            // (fAcumulatsAnteriors) stay whole for its footers.
            Acumulats.Inicialitza(true);
            fCacheIvasEnUs = {};
            std::unique_ptr<tKDFilaCapcalera> filaCapcalera;
            if (deLaFila) {
                for (int t = 0; t <= 4; ++t)
                    fCacheIvasEnUs[size_t(t)] = f.Valor(QStringLiteral("HAY_IVA%1").arg(t)).toDouble() > 0;
            } else if (connexio != nullptr) {
                // The report's own rows read ahead the invoices that follow; a row given apart, only its own.
                const MemoryTable* taula = parFila == nullptr && parInforme.Avaluador->QuerySQL() == nullptr
                                               ? parInforme.Avaluador->TaulaPIPE()
                                               : nullptr;
                // llegida lies inside fFactures and filaCapcalera points at its map, so both are
                // good only until another LlegeixFactura replaces the batch. They are used up
                // within this block.
                const tFacturaLlegida& llegida = LlegeixFactura(*connexio, taula, canalLinia, serie, f.Valor(L("L_NUM_DOC")));
                fCacheIvasEnUs = llegida.Ivas;
                filaCapcalera = std::make_unique<tKDFilaCapcalera>(llegida.TeCapcalera ? &llegida.Capcalera : nullptr);
            }
            OmpleTaulaIvas(thread, fCacheF);
            const tKDFila& factura = filaCapcalera ? static_cast<const tKDFila&>(*filaCapcalera) : f;
            // The header's bases go into Acumulats here, after the reset above and with the rates
            // already filled in by OmpleTaulaIvas.
            if (!facturaQueFalta && factura.Oberta())
                DonaBasesFacturaPerSerie(factura, Acumulats, fCacheF, fCacheIvasEnUs);
            if (filaCapcalera)
                for (int t = 1; t <= 3; ++t)
                    if (!fCacheIvasEnUs[size_t(t)])
                        fCacheF[size_t(tpIva1 + t - 1)] = DonaPercentatgeIva(t - 1, thread);
            // The types in use past the three stored bands (visited 1, 2, 3, 4, 0).
            fTipusSenseBanda = {};
            int bandes = 0;
            // With types 1, 2, 4 and 0 in use, the first three visited, 1, 2 and 4, have the
            // stored bands, and type 0, the fourth, is marked to be totalled from its lines.
            for (const int t : {1, 2, 3, 4, 0})
                if (fCacheIvasEnUs[size_t(t)] && ++bandes > 3)
                    fTipusSenseBanda[size_t(t)] = true;
            // With no header there is no stored base for any type, so all five are totalled from
            // the lines.
            if (facturaQueFalta || !factura.Oberta())
                fTipusSenseBanda = {true, true, true, true, true};
        }
    } else {
        OmpleTaulaIvas(thread, fCacheF);
        // Outside invoices the withholding is the party's, and the rates are filled in again for
        // each line. An invoice keeps in fCacheF what its first line left there.
        fCacheF[tpIRPF] = fCompraVenda == eVenda ? VariantAMoneda(fCacheCLI_PCL.fBuscaValorOpcio(L("C_RET_IRPF")))
                                                  : VariantAMoneda(fCachePRO.fBuscaValorOpcio(L("P_RET_IRPF")));
    }

    // 4. The line.
    const int tarifa = fCompraVenda == eVenda ? TextAEnter(fCacheCLI_PCL.fBuscaValorOpcio(L("C_TARIFA")).toString()) : -1;
    const bool ticket = canal.startsWith(QLatin1String("TK"));
    const int tipusLinia = DonaTipusIvaLinia(f.Valor(L("L_TIPO_IVA")));
    Money preu = Moneda(f, "L_P_UNIT");
    // Tax goes into the price before CalculaImportLinia uses it, so the line's amount carries it
    // too. The last case concerns only "C3" lines that EsTiquetFacturable accepts.
    if (ticket || PreuAmbIvaSegonsNivell(tarifa, thread)
        || (canal == QLatin1String("C3")
            && EsTiquetFacturable(fCacheCLI_PCL.fBuscaValorOpcio(L("C_NUMERO")).toString(), serie, fCompraVenda,
                                  true, fCacheCLI_PCL.fBuscaValorOpcio(L("C_SER_FAC")).toString(), thread)))
        preu = AfegeixIvaEmpresa(tipusLinia, thread, preu);
    const Money quantitat = Moneda(f, "L_CANTIDAD");
    const Money import = CalculaImportLinia(tarifa, quantitat, preu, Moneda(f, "L_DTO"), Moneda(f, "L_DTO_GEN"));
    const bool senseDescompteGeneral = canal == QLatin1String("C4") || canal == QLatin1String("OS");
    const Money dtoGen = senseDescompteGeneral ? Money() : Moneda(f, "L_DTO_GEN");
    // Lines of "C4" and "OS" all count under type 0, whatever their L_TIPO_IVA says.
    const int tipus = senseDescompteGeneral ? 0 : tipusLinia;
    // False for an invoice's type that has a stored band: its base is already in Acumulats from
    // the header, and working it out from the line as well would count it twice. tipus is used as
    // an index, so it must lie between 0 and 4.
    const bool calculaBase = !esFactura || fTipusSenseBanda[size_t(tipus)];
    Acumulats.SumaParcial(fCompraVenda, esFactura, serie == QLatin1String("_"), tKDEnumKDLIN_IVA(tipus), dtoGen,
                          Moneda(f, "L_DTO_PP"), preu, quantitat, import, Moneda(f, "L_IMP_BEN"),
                          Moneda(f, "L_IMP_COM"), Moneda(f, "L_DTO"), fCacheF, fCacheCLI_PCL, fCachePRO, ticket,
                          serie, 0, thread, calculaBase);
}

// parSQL is read only when parConsulta is empty. Each kept statement must therefore be asked for
// with the same text every time, which is why clients and preclients, read from different tables,
// have one each. The query comes back open: the caller reads it, closes it and then calls
// AcabaLectura.
dal::Query& tKDVECLVariables::Consulta(std::unique_ptr<dal::Query>& parConsulta, dal::Connection& parConnexio,
                                       const QString& parSQL, const QVariantMap& parParametres)
{
    // The statements and the transaction belong to one connection, so a different one drops them
    // all. The statements go first, as they may be bound to the transaction.
    if (&parConnexio != fConnexioConsultes) {
        fConsultaIvas.reset();
        fConsultaCapcalera.reset();
        fConsultaClient.reset();
        fConsultaPreclient.reset();
        fConsultaProveidor.reset();
        fLectura.reset();
        fConnexioConsultes = &parConnexio;
    }
    // Without a transaction of the caller's, each read would start and commit one of its own (on
    // MariaDB three more statements for each): one read-only read-committed transaction for the
    // invoice's reads sees the same committed rows for less. It ends with the invoice's reads.
    dal::Transaction* transaccio = nullptr;
    if (!parConnexio.InTransaction()) {
        if (!fLectura) {
            dal::TransactionOptions o;
            o.isolation = dal::Isolation::ReadCommittedRecordVersion;
            o.readOnly = true;
            fLectura = std::make_unique<dal::Transaction>(parConnexio, o);
        }
        transaccio = fLectura.get();
    }
    // A kept statement that fails is made again once: its connection may have been reopened.
    for (int intent = 0;; ++intent) {
        const bool nova = !parConsulta;
        if (nova)
            parConsulta = std::make_unique<dal::Query>(parConnexio, parSQL, transaccio);
        else if (parConsulta->transaction() != transaccio)
            parConsulta->SetTransaction(transaccio);
        // Bound again on each try, because a statement that has just been remade has no values.
        for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
            parConsulta->SetParam(it.key(), it.value());
        if (parConsulta->Open())
            return *parConsulta;
        // Copied out before the reset below destroys the query that holds it.
        const QString error = parConsulta->LastError().message;
        parConsulta.reset();
        // A statement made in this turn that fails throws at once. A kept one is dropped and the
        // loop goes round once more, now with nova true, so there are two tries at most. After a
        // throw the slot is empty and the next call prepares it anew.
        if (nova || intent > 0) {
            AcabaLectura();
            throw Exception(error);
        }
    }
}

// Answers from the batch kept for this channel and series when the invoice is in it. Otherwise it
// reads a new batch with two statements, one over the lines for the tax types in use and one over
// the headers. The reference holds until a later call replaces the batch or fInicialitzaValors
// drops fFactures.
const tKDVECLVariables::tFacturaLlegida& tKDVECLVariables::LlegeixFactura(dal::Connection& parConnexio,
                                                                          const MemoryTable* parTaula,
                                                                          const QString& parCanal,
                                                                          const QString& parSerie,
                                                                          const QVariant& parNumero)
{
    if (!fFactures)
        fFactures = std::make_unique<tLecturaFactures>();
    tLecturaFactures& lf = *fFactures;
    const QString grup = parCanal + QChar(0x1F) + parSerie;
    const QString clau = ClauFactura(parCanal, parSerie, ClauNumero(parNumero));
    if (auto it = lf.Llegides.constFind(clau); it != lf.Llegides.cend())
        return *it;

    // This invoice and the next ones of its channel and series in the table's order; the table is
    // gone through again only when it is another one or has other rows.
    QList<QVariant> numeros{parNumero};
    if (parTaula != nullptr && (lf.Taula != parTaula || lf.FilesTaula != parTaula->RecordCount()))
        lf.LlegeixTaula(*parTaula);
    if (parTaula != nullptr)
        if (auto pos = lf.Posicio.constFind(clau); pos != lf.Posicio.cend()) {
            const QList<QVariant>& llista = lf.Numeros[grup];
            // mid stops at the end of the list, so the last batch can be shorter. It starts at
            // this invoice's own place, so numeros has at least one number; an invoice that the
            // table does not list is read alone.
            numeros = llista.mid(*pos, FacturesPerLectura);
        }
    // Kept only once both statements have read them.
    QHash<QString, tFacturaLlegida> noves;
    for (const QVariant& n : numeros)
        noves.insert(ClauFactura(parCanal, parSerie, ClauNumero(n)), tFacturaLlegida());

    // The statements always take FacturesPerLectura numbers: the last one repeated fills the rest.
    QVariantMap parametres{{L("CANAL"), parCanal}, {L("SERIE"), parSerie}};
    // If three invoices are left, N0 to N2 take them and the places after those repeat the third.
    // A repeated condition in the OR brings no extra rows, so the counts below stay right.
    for (int i = 0; i < FacturesPerLectura; ++i)
        parametres.insert(QStringLiteral("N%1").arg(i), numeros.value(qMin<qsizetype>(i, numeros.size() - 1)));
    // HAY_IVA0 to HAY_IVA4 count the invoice's lines of each type whose quantity times price is
    // not 0 and whose L_DTO is not 99. A NULL in a compared column makes the line count 0. A type
    // is in use when its count is above 0.
    QString sql = L("SELECT L_NUM_DOC");
    for (int t = 0; t <= 4; ++t)
        sql += QStringLiteral(",\r\nSUM(CASE WHEN L_TIPO_IVA=%1 AND L_CANTIDAD*L_P_UNIT<>0 AND L_DTO<>99 "
                              "THEN 1 ELSE 0 END) AS HAY_IVA%1")
                   .arg(t);
    sql += L("\r\nFROM KDLIN\r\nWHERE (") + CondicioFactures("L_CANAL", "L_SERIE", "L_NUM_DOC")
           + L(") AND\r\n(NOT (L_CODIGO IS NULL)) AND (L_CODIGO<>'')\r\nGROUP BY L_NUM_DOC");
    dal::Query& ivas = Consulta(fConsultaIvas, parConnexio, sql, parametres);
    for (; !ivas.Eof(); ivas.Next()) {
        auto it = noves.find(ClauFactura(parCanal, parSerie, ClauNumero(ivas.Value(0))));
        if (it == noves.end())
            continue;
        for (int t = 0; t <= 4; ++t)
            it->Ivas[size_t(t)] = ivas.Value(t + 1).toDouble() > 0;
    }
    ivas.Close();

    // Lines carry the two-character channel and headers only its first letter: for "C3" the header
    // is sought with F_CANAL "C". The keys are still built from parCanal, so both statements fill
    // the same entry of noves.
    parametres[L("CANAL")] = parCanal.left(1);
    sql = L("SELECT F_NUM_FAC");
    for (const char* c : kCampsCapcalera)
        sql += L(", ") + L(c);
    sql += L("\r\nFROM KDFAC\r\nWHERE ") + CondicioFactures("F_CANAL", "F_SERIE", "F_NUM_FAC");
    dal::Query& capcaleres = Consulta(fConsultaCapcalera, parConnexio, sql, parametres);
    for (; !capcaleres.Eof(); capcaleres.Next()) {
        auto it = noves.find(ClauFactura(parCanal, parSerie, ClauNumero(capcaleres.Value(0))));
        if (it == noves.end())
            continue;
        it->TeCapcalera = true;
        // Place 0 is F_NUM_FAC, so the column at c in kCampsCapcalera is read at c + 1. A name
        // added to that list enters both the statement and the map.
        for (int c = 0; c < int(std::size(kCampsCapcalera)); ++c)
            it->Capcalera.insert(L(kCampsCapcalera[c]), capcaleres.Value(c + 1));
    }
    capcaleres.Close();
    AcabaLectura();
    // The previous read of this channel and series gives way to this one.
    for (const QString& c : lf.LlegidesGrup.take(grup))
        lf.Llegides.remove(c);
    // Stored only after the old keys are gone. An invoice present in both batches would otherwise
    // be removed along with the earlier read.
    lf.LlegidesGrup.insert(grup, noves.keys());
    lf.Llegides.insert(noves);
    return lf.Llegides[clau];
}

void tKDVECLVariables::AcabaLectura()
{
    // Ends only the transaction that Consulta makes; one opened by the caller is left to the
    // caller. The object is kept after the commit for the next reads.
    if (fLectura && fLectura->Active())
        fLectura->Commit();
}

// Works with the rates, the side and the party that the last fSumaParcial left behind, so it has
// to run after the document's lines have been added.
void tKDVECLVariables::fSumaAcumulats(tLLInforme& parInforme, const QString& parSerie)
{
    tZ72DadesDeThread* thread = DocumentDe(parInforme).ThreadZ72Ptr;
    Acumulats.SumaAcumulats(fCacheF, fCompraVenda, fCacheCLI_PCL, fCachePRO, false, parSerie == QLatin1String("_"),
                            thread);
}

void tKDVECLVariables::PublicaVariablesTotals(tLLInforme& parInforme, bool parPublica, const QString& parSerie)
{
    // On a line that does not end its document the variables go back to 0, so no part total can be
    // printed as if it were the whole.
    if (!parPublica) {
        InicialitzaVariablesTotals(parInforme);
        return;
    }
    fSumaAcumulats(parInforme, parSerie);
    tLLAvaluador& av = *parInforme.Avaluador;
    for (int t = 0; t <= 4; ++t) {
        const tAcumulatIva& b = Acumulats.DesglosatIva[size_t(t)];
        // P_DTO joins the two discounts: 10.00 in TotDto and 2.00 in TotPP publish 12.00.
        const Money valors[] = {b.Suma, b.TotDto + b.TotPP, b.Base, b.ImpIva, b.ImpRec};
        for (int i = 0; i < 5; ++i)
            av.AfegeixVariable(L(kNomsTipus[i]) + QString::number(t), ADouble(valors[i]));
    }
    const tAcumulats& a = Acumulats;
    const Money valors[] = {a.Suma, a.TotDto + a.TotPP, a.Base, a.ImpIva, a.ImpRec, a.ImpIRPF, a.Total};
    for (int i = 0; i < 7; ++i)
        av.AfegeixVariable(L(kNomsDocument[i]), ADouble(valors[i]));
}

// Take rows of documents A, A and B. The first row is added and zeros are published, since A goes
// on. The second is added and A's totals are published. The third keeps A in fAcumulatsAnteriors,
// starts B from 0, and publishes B because no row follows.
void tKDVECLVariables::CalculEspecialDocument(tLLInforme& parInforme, const tZ72Opcions&, tLLSaltaEF parMoviment)
{
    auto* v = dynamic_cast<tKDVECLVariables*>(parInforme.Variables.get());
    if (v == nullptr || !parInforme.Avaluador)
        return;
    tLLAvaluador& av = *parInforme.Avaluador;
    const bool alFinal = AlFinal(av);
    // Past the last row nothing is added or published, so Acumulats and the variables still hold
    // the last document for its footer.
    if ((parMoviment == tLLSEF_Primer || parMoviment == tLLSEF_Seguent) && alFinal)
        return;
    tZ72DadesDeThread* thread = DocumentDe(parInforme).ThreadZ72Ptr;
    const tKDFilaAvaluador f(&av);
    QString seguent;
    if (parMoviment == tLLSEF_Primer || parMoviment == tLLSEF_Seguent || parMoviment == tLLSEF_TornaUltimAcceditContinua)
        seguent = IdentificadorSeguent(av);
    const QString actual = IdentificadorDocument(f);
    const QString canal = Text(f, "L_CANAL");
    const bool capcaleraFactura = canal == QLatin1String("C3") || canal == QLatin1String("P3");
    bool publica = true;
    // The next row's identifier is not padded: compare it with the current one the same way.
    const QString actualSensePad = canal + Text(f, "L_SERIE") + Text(f, "L_NUM_DOC");
    switch (parMoviment) {
    case tLLSEF_Primer:
        InicialitzaVariablesTotals(parInforme);
        v->fInicialitzaValors(!capcaleraFactura);
        v->fSumaParcial(parInforme, nullptr, false);
        v->fAcumulatsAnteriors = v->Acumulats;
        v->fIDDocumentAnterior = actual;
        // For channel "C2", an empty series and number 15, actual is "C2 15" but the next row's
        // text is "C215". Comparing the padded one would see a change of document on every line.
        publica = actualSensePad != seguent;
        v->PublicaVariablesTotals(parInforme, publica, Text(f, "L_SERIE"));
        break;
    case tLLSEF_Seguent:
        // Copied before the new line is added, so it is always one row behind. When this row opens
        // another document, the copy holds the previous one complete.
        v->fAcumulatsAnteriors = v->Acumulats;
        if (v->fIDDocumentAnterior != actual) {
            // Must come before fSumaParcial, which adds the line and, for an invoice, the header's
            // bases. For "C3" and "P3" the full reset is left to fSumaParcial, which does it when
            // the invoice changes.
            v->Acumulats.Inicialitza(!capcaleraFactura);
            v->fIDDocumentAnterior = actual;
        }
        v->fSumaParcial(parInforme, nullptr, false);
        publica = actualSensePad != seguent;
        v->PublicaVariablesTotals(parInforme, publica, Text(f, "L_SERIE"));
        break;
    case tLLSEF_TornaUltimAcceditPerPintarPeuGrup1:
        break;
    case tLLSEF_TornaUltimAcceditPerPintarPeuGrup2:
        if (!alFinal) {
            // The rows have already gone on to the next document when this footer prints. Its
            // totals are put aside and the previous document's are published in their place. At
            // the end of the rows there is no next document, and Acumulats is already the right
            // one.
            v->fAcumulatsSeguents = v->Acumulats;
            v->Acumulats = v->fAcumulatsAnteriors;
            v->PublicaVariablesTotals(parInforme, true, Text(f, "L_SERIE"));
        }
        break;
    case tLLSEF_TornaUltimAcceditContinua:
        if (!alFinal) {
            // Undoes the exchange of the group 2 footer, so it relies on that movement having come
            // first. The variables are then published again for the current row, or set to 0 if
            // its document goes on.
            v->Acumulats = v->fAcumulatsSeguents;
            publica = actualSensePad != seguent;
            v->PublicaVariablesTotals(parInforme, publica, Text(f, "L_SERIE"));
        }
        break;
    }
    // The amount of the current line.
    const int tarifa =
        v->fCompraVenda == eVenda ? TextAEnter(v->fCacheCLI_PCL.fBuscaValorOpcio(L("C_TARIFA")).toString()) : -1;
    Money preu = Moneda(f, "L_P_UNIT");
    if (PreuAmbIvaSegonsNivell(tarifa, thread))
        preu = AfegeixIvaEmpresa(DonaTipusIvaLinia(f.Valor(L("L_TIPO_IVA"))), thread, preu);
    // Worked out for every movement that gets this far, footers included. It uses the side and the
    // client's tariff cached by fSumaParcial, so it has to stay after the switch.
    av.AfegeixVariable(QStringLiteral("L_IMPORTE"),
                       ADouble(CalculaImportLinia(tarifa, Moneda(f, "L_CANTIDAD"), preu, Moneda(f, "L_DTO"),
                                                  Moneda(f, "L_DTO_GEN"))));
}
