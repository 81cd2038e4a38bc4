/*
 * Prints the cash register's X and Z readings, its cash count and its movement vouchers. A reading
 * or a count is first flattened into options, with one numbered set per line (M_IMPORTE1,
 * M_IMPORTE2 and so on), and passed to the document engine with a print class. That class's Previ
 * then rebuilds the lines as a temporary table in fLocal, points the report's SQL at it and sets
 * the layout's variables. The option TIPUS says how a reading's options are to be read. A voucher
 * carries just its number, and Previ looks the movement up in the company's database.
 */
#include "VQ.Impressio.Caixa.h"

#include "KD.Defs.FormatsImpressio.h"
#include "KD.Defs.OperacioBD.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// Name of a numbered option: N("M_CODIGO", 3) gives "M_CODIGO3". Numbers start at 1 and must have
// no gaps, because the loops in Previ stop at the first name that is missing.
QString N(const char* s, int n) { return L(s) + QString::number(n); }

// Falls back to the main thread's data when the caller gives none. The result is null when there
// is no GLOB yet.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// An invalid or null value reads as an empty string, so callers test for empty text.
QString Opcio(const tZ72Opcions& o, const QString& nom)
{
    const QVariant v = o.fBuscaValorOpcio(nom);
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// Accepts an amount stored either as Money or as text: the summary stores TotalEuros as Money, the
// detail stores it through MonedaAText.
Money MonedaOpcio(const tZ72Opcions& o, const QString& nom)
{
    const QVariant v = o.fBuscaValorOpcio(nom);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return TextAMoneda(Opcio(o, nom).trimmed());
}

// The heading of a detail group is the text numbered 63200 plus the group, so group 3 reads text
// 63203.
QString DescripcioGrup(int parGrup)
{
    return TextCaixa(63200 + parGrup);
}

// Whether the system knows a printer a cash print can go to (tests may say).
bool HiHaImpressoraCaixa()
{
    // When the hook is set its answer is final and the system's printers are not asked for.
    if (OnHiHaImpressoraCaixa)
        return OnHiHaImpressoraCaixa();
    const tZ72ServeiImpressores& servei = ImpressoraPrograma().Servei();
    return !servei.Impressores().isEmpty();
}

// Runs a cash print. With parPantallaSenseImpressora, a reading (X or Z) meant for the printer when the
// system has no printer to take it is never lost: the user is offered the preview or a PDF file in its
// place, or, with nobody to ask, it goes to the preview, as the sale window's prints do with the preview
// switch. True when it went to the preview in place of the printer.
bool Executa(const tZ72ClasseLlista& parClasse, tZ72DestiLlista parDesti, tZ72Opcions& o,
             bool parPantallaSenseImpressora = false)
{
    // The preview switch may change the destination, so the printer test below looks at desti and
    // not at parDesti.
    tZ72DestiLlista desti = tVQTPVImpressio::DestiSegonsTPVPreview(parDesti);
    o.fPosaValorOpcio(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    // The printers are looked up last, and just for a reading that is still bound for the printer.
    const bool senseImpressora =
        parPantallaSenseImpressora && desti == tZ72DestiLlistaImpressora && !HiHaImpressoraCaixa();
    // With somebody to ask, the destination stays the printer here and the result is false.
    if (senseImpressora && !PotOferirSenseImpressora())
        desti = tZ72DestiLlistaPantalla;
    // The hook takes the place of the real print and receives the final destination and options.
    if (OnExecutaImpressioCaixa)
        OnExecutaImpressioCaixa(parClasse, desti, o);
    else
        tZ72LISRDef::ExecutaDocument(parClasse, desti, o);
    // A preview that came from the preview switch gives false, since senseImpressora requires a
    // destination that was still the printer.
    return senseImpressora && desti == tZ72DestiLlistaPantalla;
}

// Copies just the options that exist in the source. An absent printer or tray stays absent in the
// target instead of becoming an empty value.
void CopiaFormat(const tZ72Opcions& de, tZ72Opcions& a)
{
    for (const char* nom : {"NombreDocumento", "{NumeroImpresoraDefUsu}", "{NumeroBandeja}"})
        if (de.ExisteixOpcio(L(nom)))
            a.fPosaValorOpcio(L(nom), de.fBuscaValorOpcio(L(nom)));
}

// The name a print of a terminal's X or Z goes by (the question with no printer, the print queue),
// never its layout's code.
void PosaNomTreball(tZ72Opcions& o, tVQLlistaArqueigCaixa parXoZ, const QString& parTerminal)
{
    const QString nom = parXoZ == tVQac_Z ? QStringLiteral("Cierre Z de la caja %1") : QStringLiteral("Informe X de la caja %1");
    o.fPosaValorOpcio(L("DescripcionDocumento"), nom.arg(parTerminal.trimmed()));
}

// Layout, printer and tray of an X or Z from the user's columns ("TPVX" or "TPVZ").
tZ72Opcions OpcionsFormat(tZ72DadesDeThread* t, const QString& parClau, bool parDetallat, tVQLlistaArqueigCaixa parXoZ)
{
    // The default layout serves both as the fallback of the lookup and as the fixed layout of a
    // summary.
    const QString defecte = tVQTPCImpressioXoZ::NomFormatArqueigPredefinit(parDetallat, parXoZ);
    QString nom;
    int impressora = 0, safata = 0;
    // The column names are built from the key: "TPVX" reads U_FMTTPVX for the layout, U_FTPVX_I
    // for the printer and U_FTPVX_B for the tray.
    BuscaFormatDocument(Context(t), L("U_FMT") + parClau, defecte, nom, L("U_F") + parClau + L("_I"), impressora,
                        L("U_F") + parClau + L("_B"), safata);
    // A summary ignores the user's layout, but still uses the user's printer and tray. A detail
    // falls back to the default when the user's layout is blank.
    if (!parDetallat || nom.trimmed().isEmpty())
        nom = defecte;
    tZ72Opcions o;
    o.fPosaValorOpcio(L("NombreDocumento"), nom);
    // ImprimeixResumit has no X or Z parameter and reads this option to name the print.
    o.fPosaValorOpcio(L("{XoZ}"), parXoZ == tVQac_Z ? L("Z") : L("X"));
    // Zero means that no printer was chosen. The option is then left out, and the tray below works
    // the same way.
    if (impressora > 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata > 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    return o;
}

// Keeps the earliest and the latest of a date and a time.
struct tMarca {
    // An invalid date marks a value not yet set. Hora holds the first five characters of the time
    // and is compared as text, which needs hours with a leading zero.
    QDate Data;
    QString Hora;
    bool Buida() const { return !Data.isValid(); }
};

}  // namespace

// --- X and Z -----------------------------------------------------------------------------------

tVQTPCImpressioXoZ::tVQTPCImpressioXoZ(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tVQTPCImpressioXoZ::~tVQTPCImpressioXoZ() = default;

// The summary has one layout for X and Z alike; the detail has one for each.
QString tVQTPCImpressioXoZ::NomFormatArqueigPredefinit(bool parDetallat, tVQLlistaArqueigCaixa parX_o_Z)
{
    if (!parDetallat)
        return L("VQARCA05");
    return parX_o_Z == tVQac_Z ? L("KDTPVZ01") : L("KDTPVX01");
}

// Prints one document per run of consecutive rows with the same terminal, so the rows must come
// grouped by terminal; a terminal that reappears later gets a second document. The result is true
// when at least one document went to the preview for lack of a printer. An empty list prints
// nothing and gives false.
bool tVQTPCImpressioXoZ::ImprimeixResumit(tZ72DadesDeThread* parThread, const QList<tVQSaldoCaixa>& parCaixesResum,
                                          const tZ72Opcions& parValors)
{
    bool pantalla = false;
    tZ72DadesDeThread* t = Context(parThread);
    for (qsizetype i = 0; i < parCaixesResum.size();) {
        const QString terminal = parCaixesResum[i].Terminal;
        // New options for each terminal, so that a terminal with fewer lines does not inherit the
        // last numbered lines of the one before.
        tZ72Opcions o;
        CopiaFormat(parValors, o);
        Money total;
        int n = 0;
        for (; i < parCaixesResum.size() && parCaixesResum[i].Terminal == terminal; ++i) {
            const tVQSaldoCaixa& s = parCaixesResum[i];
            ++n;
            // NomMoneda gets this copy and may change it. The copy is what the total adds up,
            // while the line prints s.Saldo in its own currency.
            Money convertit = s.Saldo;
            const QString nom = tVQTPCSaldosCaixa::NomMoneda(t, s.Moneda, convertit);
            o.fPosaValorOpcio(N("M_TERMINAL", n), s.Terminal);
            o.fPosaValorOpcio(N("M_CODIGO", n), s.Moneda);
            o.fPosaValorOpcio(N("M_DESCRIP", n), nom);
            o.fPosaValorOpcio(N("M_IMPORTE", n), MonedaAText(s.Saldo));
            total += convertit;
        }
        o.fPosaValorOpcio(L("TotalEuros"), QVariant::fromValue(total));
        o.fPosaValorOpcio(L("TIPUS"), L("R"));
        PosaNomTreball(o, Opcio(parValors, L("{XoZ}")) == u"Z" ? tVQac_Z : tVQac_X, terminal);
        // Executa stands to the left of the "or" on purpose: with pantalla first, the terminals
        // after one sent to the preview would not be printed.
        pantalla = Executa(ClasseLlista<tVQTPCImpressioXoZ>(), tZ72DestiLlistaImpressora, o, true) || pantalla;
    }
    return pantalla;
}

// Prints one document per terminal, with a line for each run of rows of the same group and
// currency, then a total line per currency and, on a Z, the remainder. The rows must come ordered
// by terminal, group and currency; otherwise a group is split over several lines. The result means
// the same as in ImprimeixResumit.
bool tVQTPCImpressioXoZ::ImprimeixDetallat(tZ72DadesDeThread* parThread,
                                           const QList<tVQDetallCaixa>& parLlistaCaixesDetallat,
                                           tVQLlistaArqueigCaixa parX_o_Z, Money parRemanentCaixa,
                                           const tZ72Opcions& parOpcions)
{
    bool pantalla = false;
    tZ72DadesDeThread* t = Context(parThread);
    const QList<tVQDetallCaixa>& d = parLlistaCaixesDetallat;
    // The counter has no step here because the innermost loop moves it past the terminal's rows.
    for (qsizetype i = 0; i < d.size();) {
        const QString terminal = d[i].Terminal;
        tZ72Opcions o;
        int n = 0;
        Money totalTerminal;
        tMarca primer, darrer;
        int tiquetI = 0, tiquetF = 0, facturaI = 0, facturaF = 0, persones = 0;
        QList<std::pair<QString, Money>> perCodi;
        // Adds one numbered line. The group lines, the currency totals and the remainder share the
        // counter n, so the numbering stays without gaps.
        auto linia = [&](int grup, const QString& descripcio, Money import) {
            ++n;
            o.fPosaValorOpcio(N("M_TERMINAL", n), terminal);
            o.fPosaValorOpcio(N("M_ORDEN", n), QString::number(grup));
            o.fPosaValorOpcio(N("M_DESCRIP", n), descripcio);
            o.fPosaValorOpcio(N("M_IMPORTE", n), MonedaAText(import));
        };
        // Widens a range of document numbers, with 0 standing for a range still empty. The numbers
        // 7, 5 and 9 give 7 to 7, then 5 to 7, then 5 to 9.
        auto rang = [](int& minim, int& maxim, int valor) {
            if (minim == 0 || valor < minim)
                minim = valor;
            if (valor > maxim)
                maxim = valor;
        };
        for (; i < d.size() && d[i].Terminal == terminal;) {
            const int grup = d[i].Grup;
            const QString codi = d[i].Moneda;
            Money subtotal;
            for (; i < d.size() && d[i].Terminal == terminal && d[i].Grup == grup && d[i].Moneda == codi; ++i) {
                const tVQDetallCaixa& f = d[i];
                subtotal += f.Import;
                // Opening rows and rows without a date count in the subtotal, but not in the
                // period, the document ranges or the number of people.
                if (grup == gdcObertura || !f.Data.isValid())
                    continue;
                const QString hora = f.Hora.left(5);
                if (primer.Buida() || f.Data < primer.Data || (f.Data == primer.Data && hora < primer.Hora))
                    primer = {f.Data, hora};
                if (darrer.Buida() || f.Data > darrer.Data || (f.Data == darrer.Data && hora > darrer.Hora))
                    darrer = {f.Data, hora};
                if (f.Tipus == u"T")
                    rang(tiquetI, tiquetF, f.NumDoc);
                else if (f.Tipus == u"F")
                    rang(facturaI, facturaF, f.NumDoc);
                persones += f.Persones;
            }
            // The line shows the subtotal in its own currency; the copy that passed through
            // NomMoneda goes to the terminal's total.
            Money convertit = subtotal;
            linia(grup, tVQTPCSaldosCaixa::NomMoneda(t, codi, convertit), subtotal);
            totalTerminal += convertit;
            // Sums each currency over all groups, kept in order of first appearance. A list is
            // enough for the search, as it holds one entry per currency.
            auto it = std::find_if(perCodi.begin(), perCodi.end(), [&](const auto& p) { return p.first == codi; });
            if (it == perCodi.end())
                perCodi.append({codi, subtotal});
            else
                it->second += subtotal;
        }
        // These lines repeat money already counted in the groups, so they are not added to
        // totalTerminal.
        for (const auto& [codi, suma] : perCodi) {
            Money v = suma;
            linia(gdcTotal, tVQTPCSaldosCaixa::NomMoneda(t, codi, v), suma);
        }
        // The remainder gets its own line on a Z when it is above zero, and it does not change the
        // total.
        if (parRemanentCaixa > Money() && parX_o_Z == tVQac_Z) {
            Money v = parRemanentCaixa;
            linia(gdcRemanent, tVQTPCSaldosCaixa::NomMoneda(t, QString(), v), parRemanentCaixa);
        }
        // Text of a range: 0 and 0 give an empty string, 5 and 5 give "5", 5 and 9 give "5-9".
        auto interval = [](int a, int b) {
            if (a == 0 && b == 0)
                return QString();
            return a == b ? QString::number(a) : QString::number(a) + u'-' + QString::number(b);
        };
        o.fPosaValorOpcio(L("X_Z"), parX_o_Z == tVQac_Z ? L("Z") : L("X"));
        o.fPosaValorOpcio(L("DataI"), primer.Buida() ? QString() : FormataDataCurta(primer.Data));
        o.fPosaValorOpcio(L("HoraI"), primer.Hora);
        o.fPosaValorOpcio(L("DataF"), darrer.Buida() ? QString() : FormataDataCurta(darrer.Data));
        o.fPosaValorOpcio(L("HoraF"), darrer.Hora);
        o.fPosaValorOpcio(L("TiquI_F"), interval(tiquetI, tiquetF));
        o.fPosaValorOpcio(L("FactI_F"), interval(facturaI, facturaF));
        o.fPosaValorOpcio(L("Comensals"), QString::number(persones));
        o.fPosaValorOpcio(L("TotalEuros"), MonedaAText(totalTerminal));
        o.fPosaValorOpcio(L("OpcObligaImp"), QString());
        o.fPosaValorOpcio(L("OpcObligaBan"), QString());
        o.fPosaValorOpcio(L("TIPUS"), L("D"));
        CopiaFormat(parOpcions, o);
        PosaNomTreball(o, parX_o_Z, terminal);
        pantalla = Executa(ClasseLlista<tVQTPCImpressioXoZ>(), tZ72DestiLlistaImpressora, o, true) || pantalla;
    }
    return pantalla;
}

// Prepares one report of the document. True lets the component go on, as it does for anything that
// is not a report of a reading; false leaves the report out. The table is built by the first
// report that needs it and reused by the later ones.
bool tVQTPCImpressioXoZ::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (!informe)
        return true;
    const tZ72Opcions& o = informe->Opcions;
    const QString tipus = Opcio(o, L("TIPUS"));
    if (tipus != u"R" && tipus != u"D")
        return true;
    const bool resum = tipus == u"R";
    // The check below wants a space or the end of the text after the name, because KDTEM is also
    // the beginning of KDTEMS.
    const QString nomTaula = resum ? L("KDTEMS") : L("KDTEM");
    // A report of the layout that reads another table has nothing to print here.
    if (!informe->SQL.toUpper().contains(nomTaula + u' ') && !informe->SQL.toUpper().endsWith(nomTaula))
        return false;
    // Without a first line there is nothing to print.
    if (!o.ExisteixOpcio(L("M_TERMINAL1")))
        return false;
    tZ72DefTaula def;
    def.Nom = nomTaula;
    def.DefCamps.Add(L("ID"), tNumeric, tcNormal, 12, 0, d_Total);
    def.DefCamps.Add(L("M_TERMINAL"), tCaracter, tcNormal, 10, 0, d_Total);
    if (resum)
        def.DefCamps.Add(L("M_CODIGO"), tCaracter, tcNormal, 2, 0, d_Total);
    else {
        def.DefCamps.Add(L("M_ORDEN"), tCaracter, tcNormal, 1, 0, d_Total);
        def.DefCamps.Add(L("M_DESC_GRUPO"), tCaracter, tcNormal, 30, 0, d_Total);
    }
    def.DefCamps.Add(L("M_DESCRIP"), tCaracter, tcNormal, 20, 0, d_Total);
    def.DefCamps.Add(L("M_IMPORTE"), tMoneda, tcNormal, 15, 4, d_Total);
    MemoryTable* t = fLocal ? fLocal->Table(nomTaula) : nullptr;
    if (!t) {
        // fLocal may still be null here. The code after this block relies on it being set once the
        // table has been created.
        t = CreaTaulaTemporal(fLocal, def, false);
        if (!t)
            return false;
        // Ends at the first number without a terminal, which is why the lines are numbered without
        // gaps.
        for (int n = 1; o.ExisteixOpcio(N("M_TERMINAL", n)); ++n) {
            t->Append();
            t->SetValue(L("ID"), n);
            t->SetValue(L("M_TERMINAL"), Opcio(o, N("M_TERMINAL", n)).left(10));
            if (resum)
                t->SetValue(L("M_CODIGO"), Opcio(o, N("M_CODIGO", n)));
            else {
                const QString ordre = Opcio(o, N("M_ORDEN", n));
                t->SetValue(L("M_ORDEN"), ordre);
                t->SetValue(L("M_DESC_GRUPO"), DescripcioGrup(ordre.toInt()).left(30));
            }
            t->SetValue(L("M_DESCRIP"), Opcio(o, N("M_DESCRIP", n)).left(20));
            // Turns the text written by MonedaAText back into an amount.
            t->SetValue(L("M_IMPORTE"), QVariant::fromValue(TextAMoneda(Opcio(o, N("M_IMPORTE", n)))));
            if (!t->Post())
                return false;
        }
    }
    informe->ConnexioSQL = &fLocal->Connection();
    if (informe->Avaluador) {
        tLLAvaluador& a = *informe->Avaluador;
        // The first line's terminal stands for all of them, since a document holds a single
        // terminal.
        a.AfegeixVariable(L("TERMINAL"), Opcio(o, L("M_TERMINAL1")));
        a.AfegeixVariable(L("P_TOTAL"), MonedaOpcio(o, L("TotalEuros")).toDouble());
        if (!resum) {
            auto data = [&](const char* nom) {
                // A date that is missing or can't be read prints as today's. This happens when the
                // reading had no dated rows besides the opening.
                const QDate d = DataDeText(Opcio(o, L(nom)));
                return (d.isValid() ? d : QDate::currentDate()).toString(L("dd/MM/yyyy"));
            };
            a.AfegeixVariable(L("FECH_INI"), data("DataI"));
            a.AfegeixVariable(L("FECH_FIN"), data("DataF"));
            a.AfegeixVariable(L("HORA_INI"), Opcio(o, L("HoraI")));
            a.AfegeixVariable(L("HORA_FIN"), Opcio(o, L("HoraF")));
            a.AfegeixVariable(L("X_Z"), Opcio(o, L("X_Z")));
            a.AfegeixVariable(L("INTERVALO_TIC"), Opcio(o, L("TiquI_F")));
            a.AfegeixVariable(L("INTERVALO_FAC"), Opcio(o, L("FactI_F")));
            const bool restaurant = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
            const QString persones = Opcio(o, L("Comensals")).trimmed();
            // The number of people is shown in the eQuelm state, with "0" when it is blank; in
            // other states the variable is empty.
            a.AfegeixVariable(L("PERSONAS"), restaurant ? (persones.isEmpty() ? L("0") : persones) : QString());
        }
    }
    return true;
}

// Reads one of the two lists, according to parDetallat. An X passes a zero remainder, so it gets
// no remainder line.
void tVQTPCImpressioX::Imprimeix(tZ72DadesDeThread* parThread, const QString& parCaixa, bool parDetallat,
                                 const QList<tVQSaldoCaixa>& parCaixesResum, const QList<tVQDetallCaixa>& parCaixesDetall)
{
    Q_UNUSED(parCaixa);
    const tZ72Opcions o = OpcionsFormat(parThread, L("TPVX"), parDetallat, tVQac_X);
    if (parDetallat)
        ImprimeixDetallat(parThread, parCaixesDetall, tVQac_X, Money(), o);
    else
        ImprimeixResumit(parThread, parCaixesResum, o);
}

// Returns true when a reading went to the preview for lack of a printer. False is no sign of
// failure: it is also the result when nothing was to be printed. The remainder is used by the
// detail alone.
bool tVQTPCImpressioZ::Imprimeix(tZ72DadesDeThread* parThread, const QString& parCaixa, const QDate& parDataFinal,
                                 Money parRemanent, tVQTPC_Z_TipusArqueig parDetallat,
                                 const QList<tVQSaldoCaixa>& parCaixesResum, const QList<tVQDetallCaixa>& parCaixesDetall)
{
    Q_UNUSED(parCaixa);
    Q_UNUSED(parDataFinal);
    if (parDetallat == tVQTPC_ZNoImprimir)
        return false;
    const bool detallat = parDetallat == tVQTPC_ZDetallat;
    const tZ72Opcions o = OpcionsFormat(parThread, L("TPVZ"), detallat, tVQac_Z);
    if (detallat)
        return ImprimeixDetallat(parThread, parCaixesDetall, tVQac_Z, parRemanent, o);
    return ImprimeixResumit(parThread, parCaixesResum, o);
}

// --- Cash count --------------------------------------------------------------------------------

tVQTPCImpressioArqueigCaixa::tVQTPCImpressioArqueigCaixa(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tVQTPCImpressioArqueigCaixa::~tVQTPCImpressioArqueigCaixa() = default;

// Prints the values of the grid, which must already carry the numbered names that Previ reads.
// Executa is called without its last argument, so a missing printer does not send the count to the
// preview.
void tVQTPCImpressioArqueigCaixa::Imprimeix(const QString& parCaixa, const tZ72Opcions& parValorsReixa,
                                            tZ72DestiLlista parDesti)
{
    QString nom;
    int impressora = 0, safata = 0;
    // This lookup serves for the printer and the tray; the layout is set to VQARCA05 below.
    BuscaFormatDocument(Context(nullptr), L("U_FMTTPMC"), L("KDTPMC01"), nom, L("U_FTPMC_I"), impressora,
                        L("U_FTPMC_B"), safata);
    tZ72Opcions o = parValorsReixa;
    o.fPosaValorOpcio(L("NombreDocumento"), L("VQARCA05"));
    o.fPosaValorOpcio(L("DescripcionDocumento"), QStringLiteral("Arqueo de la caja %1").arg(parCaixa.trimmed()));
    o.fPosaValorOpcio(L("TERMINAL"), parCaixa);
    o.fPosaValorOpcio(L("TIPUS"), L("A"));
    if (impressora > 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata > 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    Executa(ClasseLlista<tVQTPCImpressioArqueigCaixa>(), parDesti, o);
}

// Builds the table that the report's SQL names: KDTEMS for the balances by currency, otherwise
// KDTEME for the counted pieces.
bool tVQTPCImpressioArqueigCaixa::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (!informe)
        return true;
    const tZ72Opcions& o = informe->Opcions;
    const bool saldos = informe->SQL.toUpper().contains(L("KDTEMS"));
    tZ72DefTaula def;
    def.Nom = saldos ? L("KDTEMS") : L("KDTEME");
    def.DefCamps.Add(L("ID"), tNumeric, tcNormal, 12, 0, d_Total);
    if (saldos) {
        def.DefCamps.Add(L("M_TERMINAL"), tCaracter, tcNormal, 10, 0, d_Total);
        def.DefCamps.Add(L("M_CODIGO"), tCaracter, tcNormal, 2, 0, d_Total);
        def.DefCamps.Add(L("M_DESCRIP"), tCaracter, tcNormal, 20, 0, d_Total);
    } else {
        def.DefCamps.Add(L("M_CANT"), tNumeric, tcNormal, 5, 0, d_Total);
        def.DefCamps.Add(L("M_UNIT"), tMoneda, tcNormal, 6, 2, d_Total);
    }
    def.DefCamps.Add(L("M_IMPORTE"), tMoneda, tcNormal, 15, 4, d_Total);
    // Each table serves one report. A second report that reads the same one is left out, unlike in
    // the readings, where the table is reused.
    if (fLocal && fLocal->Table(def.Nom))
        return false;
    MemoryTable* t = CreaTaulaTemporal(fLocal, def, false);
    if (!t)
        return false;
    int files = 0;
    Money suma;
    if (saldos) {
        for (int n = 1; o.ExisteixOpcio(N("M_CODIGO", n)); ++n) {
            const QString import = Opcio(o, N("M_IMPORTE", n)).trimmed();
            // A blank amount is skipped, but an amount written as 0 is kept. ID keeps the option's
            // number, so a blank second line leaves IDs 1 and 3.
            if (import.isEmpty())
                continue;
            t->Append();
            t->SetValue(L("ID"), n);
            t->SetValue(L("M_TERMINAL"), Opcio(o, L("TERMINAL")).left(10));
            t->SetValue(L("M_CODIGO"), Opcio(o, N("M_CODIGO", n)));
            t->SetValue(L("M_DESCRIP"), Opcio(o, N("M_DESCRIP", n)).left(20));
            t->SetValue(L("M_IMPORTE"), QVariant::fromValue(TextAMoneda(import)));
            suma += TextAMoneda(import);
            if (!t->Post())
                return false;
            ++files;
        }
    } else {
        for (int n = 1; o.ExisteixOpcio(N("M_CANT", n)); ++n) {
            const int quantitat = TextAEnter(Opcio(o, N("M_CANT", n)).trimmed());
            if (quantitat == 0)
                continue;
            const Money unitat = TextAMoneda(Opcio(o, N("M_UNIT", n)).trimmed());
            t->Append();
            t->SetValue(L("ID"), n);
            t->SetValue(L("M_CANT"), quantitat);
            t->SetValue(L("M_UNIT"), QVariant::fromValue(unitat));
            // The amount is worked out from quantity and unit value, not read from the options: 3
            // pieces of 20.00 give 60.00.
            t->SetValue(L("M_IMPORTE"), QVariant::fromValue(unitat * qint64(quantitat)));
            suma += unitat * qint64(quantitat);
            if (!t->Post())
                return false;
            ++files;
        }
    }
    informe->ConnexioSQL = &fLocal->Connection();
    if (informe->Avaluador) {
        informe->Avaluador->AfegeixVariable(L("TERMINAL"), Opcio(o, L("TERMINAL")));
        informe->Avaluador->AfegeixVariable(L("IMPORTE"), suma.toDouble());
        // The layout is shared with the X and Z summary, whose total is P_TOTAL.
        informe->Avaluador->AfegeixVariable(L("P_TOTAL"), suma.toDouble());
    }
    // With no line filled in, the report is left out even though its table now exists.
    return files > 0;
}

// --- Cash movement voucher ------------------------------------------------------------------------

tVQTPCImpresioMovimentCaixa::tVQTPCImpresioMovimentCaixa(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tVQTPCImpresioMovimentCaixa::~tVQTPCImpresioMovimentCaixa() = default;

// Puts just the movement's number in the options; Previ reads the rest when the report is
// prepared. A blank user layout falls back to KDTPMC01.
void tVQTPCImpresioMovimentCaixa::Imprimeix(int parNumero)
{
    QString nom;
    int impressora = 0, safata = 0;
    BuscaFormatDocument(Context(nullptr), L("U_FMTTPMC"), L("KDTPMC01"), nom, L("U_FTPMC_I"), impressora,
                        L("U_FTPMC_B"), safata);
    tZ72Opcions o;
    o.fPosaValorOpcio(L("NombreDocumento"), nom.trimmed().isEmpty() ? L("KDTPMC01") : nom);
    if (impressora > 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata > 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    o.fPosaValorOpcio(L("Numero"), parNumero);
    Executa(ClasseLlista<tVQTPCImpresioMovimentCaixa>(), tZ72DestiLlistaImpressora, o);
}

bool tVQTPCImpresioMovimentCaixa::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    tLLDocument* doc = informe ? informe->Document() : nullptr;
    if (!informe || !doc)
        return true;
    // The document's own thread data comes first, so the query runs on that thread's company
    // connection; the main thread's is the fallback.
    tZ72DadesDeThread* th = doc->ThreadZ72Ptr ? doc->ThreadZ72Ptr : Context(nullptr);
    if (!th)
        return false;
    const int numero = TextAEnter(Opcio(informe->Opcions, L("Numero")).trimmed());
    tKDOperacioBD op(&th->ConnexioEmpresa());
    const QList<QVariantMap> files =
        op.Files(L("SELECT J_NUMERO,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP FROM KDCAJ "
                   "WHERE J_NUMERO=:pNUMERO AND J_LINEA=1"),
                 {{L("pNUMERO"), numero}});
    // Ends the read before the empty check, so the operation is confirmed on both paths.
    op.Confirma();
    if (files.isEmpty())
        return false;
    const QVariantMap& r = files.first();
    tZ72DefTaula def;
    def.Nom = L("KDTEMC");
    def.DefCamps.Add(L("J_NUMERO"), tNumeric, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("J_TERMINAL"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(L("J_VENDEDOR"), tNumeric, tcNormal, 4, 0, d_Total);
    def.DefCamps.Add(L("J_FECHA"), tData, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("J_HORA"), tCaracter, tcNormal, 5, 0, d_Total);
    def.DefCamps.Add(L("J_MONEDA"), tCaracter, tcNormal, 2, 0, d_Total);
    def.DefCamps.Add(L("J_IMPORTE"), tMoneda, tcNormal, 15, 4, d_Total);
    def.DefCamps.Add(L("J_DESCRIP"), tCaracter, tcNormal, 40, 0, d_Total);
    def.DefCamps.Add(L("M_NOMBRE"), tCaracter, tcNormal, 20, 0, d_Total);
    MemoryTable* t = fLocal ? fLocal->Table(def.Nom) : nullptr;
    if (!t) {
        t = CreaTaulaTemporal(fLocal, def, false);
        if (!t)
            return false;
        Money import = r.value(L("J_IMPORTE")).value<Money>();
        const QString moneda = r.value(L("J_MONEDA")).toString().trimmed();
        // A separate copy for NomMoneda, which may change the amount it is given; here just the
        // currency's name is wanted.
        Money sense = import;
        t->Append();
        // Numbers and the date go in as they were read, while the texts below are trimmed.
        for (const char* c : {"J_NUMERO", "J_VENDEDOR", "J_FECHA"})
            t->SetValue(L(c), r.value(L(c)));
        for (const char* c : {"J_TERMINAL", "J_HORA", "J_DESCRIP"})
            t->SetValue(L(c), r.value(L(c)).toString().trimmed());
        t->SetValue(L("J_MONEDA"), moneda);
        t->SetValue(L("J_IMPORTE"), QVariant::fromValue(import));
        t->SetValue(L("M_NOMBRE"), tVQTPCSaldosCaixa::NomMoneda(th, moneda, sense).left(20));
        if (!t->Post())
            return false;
    }
    informe->ConnexioSQL = &fLocal->Connection();
    if (informe->Avaluador)
        informe->Avaluador->AfegeixVariable(
            L("VENCAM"), TextCaixa(tVQTPC_Dades::EstatVolnikQuelm() == eQuelm ? 61710 : 61711));
    return true;
}

// Registers the same three classes that the Imprimeix methods hand to Executa. A new print class
// in this family needs its line here too.
void InstallaImpressioCaixa()
{
    RegistraClasseLlista(ClasseLlista<tVQTPCImpressioXoZ>());
    RegistraClasseLlista(ClasseLlista<tVQTPCImpressioArqueigCaixa>());
    RegistraClasseLlista(ClasseLlista<tVQTPCImpresioMovimentCaixa>());
}
