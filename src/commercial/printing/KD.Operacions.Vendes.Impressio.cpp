// Document printing: the report functions and line hooks, the declared variables and the print
// definition that runs a sales or purchase document's report.
#include "KD.Operacions.Vendes.Impressio.h"

#include "KD.Operacions.Vendes.Impressio.Intern.h"

using namespace KDVECLIntern;

namespace {

// --- Report functions ---

bool FnFIN(void* const* v, int h)
{
    // FIN answers true for a ticket, or when no report is behind the call, before the pipe is
    // looked at.
    tLLInforme* informe = InformeDeLaFuncio(v, h);
    if (informe == nullptr || informe->Opcions.ExisteixOpcio(L("{EsTicket}")))
        return true;
    tKDVECLVariablesDocument* vars = VariablesDe(informe);
    MemoryTable* pipe = vars ? vars->Pipe : nullptr;
    // With no current row, or once the report has flagged the end of its data, the answer is also
    // true, so a formula that waits for the end is not left waiting.
    if (pipe == nullptr || pipe->Eof() || informe->fArribatFiBD || informe->fArribatEOF)
        return true;
    // The pipe can hold just part of the document, so its last row counts as the end only when no
    // lines remain to be loaded. With 3 rows in the pipe the test holds from record number 2 on,
    // and QuedenLinies must be false as well.
    return pipe->RecNo() >= int(pipe->RecordCount()) - 1 && !vars->QuedenLinies;
}

qint32 FnDtoLin(void* const* v, int h)
{
    // The evaluator passes arguments as untyped pointers. A missing or null one counts as 0.0, and
    // the cast relies on DtoLin being registered in Previ with an rdtDouble argument.
    const double x = h >= 1 && v[0] != nullptr ? *static_cast<const double*>(v[0]) : 0.0;
    return kdimpressio::DtoLin(x);
}

void FnP_TITULO(void* const* v, int h, QString& r)
{
    // The result is cleared first, so each early return leaves an empty string and not whatever r
    // held on entry.
    r.clear();
    tLLInforme* informe = InformeDeLaFuncio(v, h);
    tKDVECLVariablesDocument* vars = VariablesDe(informe);
    if (informe == nullptr || vars == nullptr)
        return;
    // The title depends on the channel, the proforma mark, the total and the copy number.
    // ImprimeixAmbCopies writes num_copia_factura before each run, so two copies of one invoice
    // can carry different titles.
    const int id = kdimpressio::TextTitol(vars->Canal, OpcioEs(informe->Opcions, "proforma", "P"), vars->P_TOTAL,
                                          Enter(informe->Opcions.fBuscaValorOpcio(L("num_copia_factura"))));
    r = TextInforme(informe->NumeroIdioma, id);
}

void FnOBSERVAC(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* informe = InformeDeLaFuncio(v, h);
    tKDVECLVariablesDocument* vars = VariablesDe(informe);
    const double n = h >= 1 && v[0] != nullptr ? *static_cast<const double*>(v[0]) : 0.0;
    if (vars != nullptr)
        r = kdimpressio::LiniaObservacio(vars->P_OBS_ORT, int(n));
}

void FnP_NIFEMP(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* informe = InformeDeLaFuncio(v, h);
    tKDVECLVariablesDocument* vars = VariablesDe(informe);
    tLLDocument* doc = informe ? informe->Document() : nullptr;
    // Company data is read through the thread data of the report's document, and through the main
    // thread's when the document has none.
    tZ72DadesDeThread* th = doc && doc->ThreadZ72Ptr ? doc->ThreadZ72Ptr : ThreadPrincipal();
    const QString nif = ValorINI(th, "I_NIF");
    // The series of the row being printed wins over the one given in the options, which serves
    // when the pipe has no current row or no L_SERIE column.
    QString serie = vars ? vars->Serie : QString();
    if (vars && vars->Pipe && !vars->Pipe->Eof() && vars->Pipe->FieldIndex(L("L_SERIE")) >= 0)
        serie = Text(vars->Pipe->Value(L("L_SERIE"))).trimmed();
    // A tax id that starts with "-", or the series "_", prints no tax id at all: r is still empty
    // from the start of the function.
    if (nif.startsWith(u'-') || serie == u"_")
        return;
    // On a ticket the stored text goes out as it is. On other documents each asterisk becomes a
    // space, so "X*123" prints as "X 123".
    r = informe && informe->Opcions.ExisteixOpcio(L("{EsTicket}")) ? nif : QString(nif).replace(u'*', u' ');
}

// --- Line hooks ---

// The forced font style of a line's description from its L_ATTR: "S" underline, "N" bold, "X"
// bold and underline, anything else none.
int EstilDescripcio(const QString& parAtribut)
{
    const QString a = parAtribut.trimmed();
    return a == u"S" ? 4 : a == u"N" ? 1 : a == u"X" ? 5 : 0;
}

// Reads a column of the current row for the hooks below. Without a pipe, a row or that column it
// returns an invalid QVariant, so a hook may run before any data is loaded or on a query that
// lacks the column.
QVariant ValorPipe(const tKDVECLVariablesDocument& v, const char* camp)
{
    if (v.Pipe == nullptr || v.Pipe->Eof() || v.Pipe->FieldIndex(L(camp)) < 0)
        return {};
    return v.Pipe->Value(L(camp));
}

// The record hook (each description in header, detail and footer bands of a group takes the
// style of the current row's L_ATTR) and, in the restaurant program outside the designer, the
// text hook of invitations: a line whose discount is 99 prints the invitation's text as its price
// and amount and no discount.
void InstallaGanxosLinia(tLLInforme& inf, tKDVECLVariablesDocument& v)
{
    QList<tLLFormula*> descripcions, imports, descomptes;
    for (int b = 0; b < inf.Bandas->Count(); ++b) {
        tLLBanda* banda = inf.Bandas->fGetBanda(b);
        const tLLTipoBanda t = banda->TipoBanda;
        const bool detall = t == tLLTB_Detalle;
        // Group headers and footers are searched for descriptions only. Prices, amounts and
        // discounts are collected from detail bands, by the second test on detall further down.
        if (!detall && t != tLLTB_CabeceraGrupo && t != tLLTB_PieGrupo)
            continue;
        for (int i = 0; i < banda->ItemCount(); ++i) {
            auto* f = dynamic_cast<tLLFormula*>(banda->Item(i));
            if (f == nullptr)
                continue;
            // A formula is recognised by its whole text, without outer spaces. L_IMPORTE matches
            // but L_IMPORTE*2 does not, and such a formula gets no hook. The DtoLin form is
            // compared in upper case, so its letter case does not matter.
            const QString e = f->Formula.trimmed();
            if (e == u"L_DESCRIP")
                descripcions << f;
            if (!detall)
                continue;
            if (e == u"L_IMPORTE" || e == u"L_P_UNIT")
                imports << f;
            else if (e == u"L_DTO" || e.toUpper() == u"DTOLIN(L_DTO)")
                descomptes << f;
        }
    }
    if (!descripcions.isEmpty()) {
        // The hooks keep a plain pointer to the variables. Previ has already handed that object to
        // the report, so the pointer holds as long as the report keeps the same Variables object.
        tKDVECLVariablesDocument* pv = &v;
        inf.FuncioFiltreNoSql = [pv, descripcions](tLLInforme&, const tZ72Opcions&, tLLSalta) {
            // The style is written for every row, including 0 for a row without a mark. Without
            // that 0, a bold line would leave the following lines bold too.
            const int estil = EstilDescripcio(Text(ValorPipe(*pv, "L_ATTR")));
            for (tLLFormula* f : descripcions)
                f->FontEstilObligat = estil;
        };
    }
    const tLLDocument* doc = inf.Document();
    // The designer shows the formulas' own values, so the invitation hooks are not installed
    // there. ExisteixGLOB is tested before GLOB is used.
    const bool generador = doc != nullptr && OpcioEs(doc->Opcions, "{MostrarGenerador}", "S");
    if (generador || !ExisteixGLOB() || GLOB().Programa2B() != u"VQ")
        return;
    tKDVECLVariablesDocument* pv = &v;
    // Builds the hook for both kinds of formula: parImport true gives text 63225 in the report's
    // language, false gives an empty text. The row is read when the hook runs, not when it is
    // built.
    auto invitacio = [pv](bool parImport) {
        return [pv, parImport](const QString&, tLLInforme& parInforme, QString& parText) {
            // Returning false leaves parText untouched. A discount of 99 is thus a marker here and
            // not a percentage: the line prints the invitation text as price and amount, and its
            // discount column stays empty.
            if (Enter(ValorPipe(*pv, "L_DTO")) != 99)
                return false;
            parText = parImport ? TextInforme(parInforme.NumeroIdioma, 63225) : QString();
            return true;
        };
    };
    for (tLLFormula* f : imports) {
        // This is set on the formula itself, so it holds for all lines that the formula prints and
        // not just for invitations.
        f->MostrarValorNumerico0 = true;
        f->OnAdaptaTexteFormula = invitacio(true);
    }
    for (tLLFormula* f : descomptes)
        f->OnAdaptaTexteFormula = invitacio(false);
}

void RegistraFuncio(tLLAvaluador& a, tLLInforme* informe, const char* nom, std::vector<TQexDataType> args,
                    TQexDataType resultat, TQexCallback f)
{
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(args);
    r.ResultType = resultat;
    r.Function = f;
    // A name the evaluator already knows is left alone, so registering twice adds no duplicate and
    // the first definition stays.
    if (a.Functions().IndexOf(r.Name) >= 0)
        return;
    a.AfegeixFuncio(r, static_cast<tLLComponent*>(informe));
}


}  // namespace

tKDVECLVariablesDocument::~tKDVECLVariablesDocument() = default;

// ---- The print definition ----

namespace {
// A forced format as the report catalogue finds it: a master code "M" + group + number is the
// master "KD" + group + number; a user format code "F" + group + name, or a modified format
// "KD_FMT_" + group + name, is the stored user format when DOCUMENTOS holds it, else the master
// of that code.
QString ResolFormatForcat(tZ72DadesDeThread* th, const QString& f)
{
    // For example, "MABCD01" becomes "KDABCD01". DOCUMENTOS is not consulted for a master.
    if (f.startsWith(u'M'))
        return L("KD") + f.mid(1);
    QString modificat = f;
    // More than 5 characters means the letter F, a group of 4 and at least one character of name.
    // "FABCDx" becomes "KD_FMT_ABCDx".
    if (f.startsWith(u'F') && f.size() > 5)
        modificat = L("KD_FMT_") + f.mid(1);
    // The prefix has 7 characters and the group 4, so a name exists only from the 12th character
    // on. Text that does not fit this shape is returned as received, so a complete format name
    // passes through.
    if (!modificat.startsWith(L("KD_FMT_")) || modificat.size() <= 11)
        return f;
    dal::Connection* cx = th ? th->ConnexioComuLlistats() : nullptr;
    if (cx != nullptr && cx->Connected()) {
        dal::Query q(*cx, L("SELECT D_GRUPO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
        // DOCUMENTOS stores the code in two columns: "KD_FMT_ABCDx" is looked up as group
        // "KD_FMT_ABCD" and name "x".
        q.SetParam(L("GRUPO"), modificat.left(11));
        q.SetParam(L("NOMBRE"), modificat.mid(11));
        if (q.Open() && !q.Eof())
            return modificat;
    }
    // Reached when the stored format is not found and also when there is no open connection.
    // Dropping the 7-character prefix turns "KD_FMT_ABCDx" into the master "KDABCDx".
    return L("KD") + modificat.mid(7);
}
}  // namespace

tKDVECLImpressio::tKDVECLImpressio(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tKDVECLImpressio::~tKDVECLImpressio() = default;

// Finds the format, printer and tray of a channel from the user's settings, starting from the
// group's default format. For a channel without a format group the name comes back empty, while
// parNumImpre and parNumBandeja keep the values the caller gave them.
void tKDVECLImpressio::KDVECIdentificaFormatLLista(tZ72DadesDeThread* th, const QString& parCanal, bool parDesdeTPV,
                                                   QString& parGrupFormats, QString& parNomFormat, int& parNumImpre,
                                                   int& parNumBandeja)
{
    Q_UNUSED(parDesdeTPV);
    parGrupFormats = kdimpressio::GrupFormats(parCanal);
    parNomFormat.clear();
    if (parGrupFormats.isEmpty())
        return;
    const QString g = parGrupFormats;
    parNomFormat = kdimpressio::FormatDefecte(g);
    const QString usuari = ValorUSU(th, L("U_FMT") + g);
    if (usuari.startsWith(u'M')) {
        parNomFormat = L("KD") + usuari.mid(1);
    } else if (usuari.size() > 1) {
        // The first letter of the setting is dropped, the next 4 characters are the group and the
        // rest is the name: "FABCDx" gives group "KD_FMT_ABCD" and name "x".
        const QString resta = usuari.mid(1);
        const QString grup = L("KD_FMT_") + resta.left(4);
        const QString nom = resta.mid(4);
        dal::Connection* cx = th ? th->ConnexioComuLlistats() : nullptr;
        if (cx != nullptr && cx->Connected()) {
            dal::Query q(*cx, L("SELECT D_GRUPO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
            q.SetParam(L("GRUPO"), grup);
            q.SetParam(L("NOMBRE"), nom);
            // The user's format replaces the default only once DOCUMENTOS confirms it. A format
            // since deleted, or a closed connection, leaves the default in parNomFormat.
            if (q.Open() && !q.Eof())
                parNomFormat = grup + nom;
        }
    }
    // The printer number is 1, 2 or 3. An empty setting or any other value becomes 1.
    const int imp = TextAEnter(ValorUSU(th, L("U_F") + g + L("_I")));
    parNumImpre = imp == 2 || imp == 3 ? imp : 1;
    parNumBandeja = TextAEnter(ValorUSU(th, L("U_F") + g + L("_B")));
}

// Splits one request into the documents it stands for and sends each through ImprimeixAmbCopies.
// C3A prints the delivery notes inside an invoice, C3FA prints those and then the invoice, and any
// other channel prints one document.
void tKDVECLImpressio::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions,
                                                   tZ72Printer* parImpressora, QIODevice* parStreamDesti,
                                                   dal::Connection* parConnection, QPainter* parCanvas)
{
    tZ72DadesDeThread* th = ThreadPrincipal();
    QString canal = Opcio(parOpcions, "canal").trimmed();
    // The letterhead belongs to no document, so the series and number are fixed before they are
    // read below.
    if (canal == u"TK_MEMBRETE") {
        parOpcions.fPosaValorOpcio(L("serie"), L("A"));
        parOpcions.fPosaValorOpcio(L("numerodocumento"), 0);
    }
    const QString serie = Opcio(parOpcions, "serie").trimmed();
    const int numero = Enter(parOpcions.fBuscaValorOpcio(L("numerodocumento")));
    // ImprimeixAmbCopies clears and refills parOpcions on every copy. This copy keeps the caller's
    // options intact, so that each document of the request starts from the same ones.
    const tZ72Opcions A = parOpcions;
    tZ72Opcions B = parOpcions;
    B.fPosaValorOpcio(L("{Pautado}"), L("D"));
    bool cancelat = false;
    if ((canal == u"C3A" || canal == u"C3FA") && th != nullptr) {
        QList<int> albarans;
        try {
        // The delivery notes are taken from the invoice's own lines: DISTINCT because several
        // lines can share a note, in number order, and leaving out lines that came from none.
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT DISTINCT L_NUM_ALB FROM KDLIN WHERE (L_CANAL='C3') AND (L_SERIE=:SERIE) AND "
                       "(L_NUM_DOC=:NUM) AND (NOT (L_NUM_ALB IS NULL)) ORDER BY L_NUM_ALB"));
        q.SetParam(L("SERIE"), serie);
        q.SetParam(L("NUM"), numero);
        // A failed open is thrown so that it ends in the same handler as a value that cannot be
        // bound: no delivery notes.
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next())
            albarans << Enter(q.Value(0));
        q.Close();
        } catch (const std::exception&) {
            // a series or number no document can have: no delivery notes
            albarans.clear();
        }
        // With no delivery notes the loop still runs once, with number 0.
        if (albarans.isEmpty())
            albarans << 0;
        for (int alb : albarans) {
            // The caller's options reach each delivery note too (its destination and file).
            B = A;
            // The format forced by the caller is dropped here, so the delivery notes take the
            // format configured for their own channel. The invoice that follows gets it back
            // through B = A.
            B.fPosaValorOpcio(L("FormatoForzado"), QString());
            // The series and number stay those of the invoice, and this option picks the note
            // within it. An invoice with notes 12 and 15 makes two runs, one with 12 and one with
            // 15.
            B.fPosaValorOpcio(L("{num_alb_dinsfac}"), alb);
            B.fPosaValorOpcio(L("canal"), L("C3A"));
            ImprimeixAmbCopies(parDesti, parOpcions, B, A, parImpressora, parStreamDesti, parConnection, parCanvas,
                               cancelat);
            // A cancelled note ends the whole request: neither the remaining notes nor the invoice
            // is printed.
            if (cancelat)
                return;
        }
        if (canal == u"C3A")
            return;
        // C3FA has printed its notes, and from here on it is a plain invoice.
        canal = L("C3");
    }
    B = A;
    B.fPosaValorOpcio(L("canal"), canal);
    // In the restaurant program an invoice also carries its table, guests, room and hotel
    // customer. They are looked up only when the caller has not given P_MESA, so the values of a
    // caller that knows them are kept.
    if (canal == u"C3" && ExisteixGLOB() && GLOB().Programa2B() == u"VQ" && !B.ExisteixOpcio(L("P_MESA")) &&
        B.ExisteixOpcio(L("serie")) && B.ExisteixOpcio(L("numerodocumento")) && th != nullptr) {
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT V_MESA,V_PERSONAS,V_HABITACI,V_CLI_HOT,V_TIP_DOC,V_SER_FAC,V_NUM_DOC,KDTPL.V_NUM_CAP\r\n"
                       "FROM KDTPV LEFT JOIN KDTPL ON KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP\r\n"
                       "WHERE (KDTPV.V_TIP_DOC='F') AND (KDTPV.V_SER_FAC=:SERIE) AND (KDTPV.V_NUM_DOC=:NUM)"));
        bool fila = false;
        try {
            q.SetParam(L("SERIE"), serie);
            q.SetParam(L("NUM"), numero);
            fila = q.Open() && !q.Eof();
        } catch (const std::exception&) {
            fila = false;
        }
        // The options are written even when no row is found, as 0 or empty text. Previ reads
        // P_MESA and P_PERSONAS for the report's variables.
        B.fPosaValorOpcio(L("P_MESA"), fila ? Enter(q.Value(0)) : 0);
        B.fPosaValorOpcio(L("P_PERSONAS"), fila ? Enter(q.Value(1)) : 0);
        B.fPosaValorOpcio(L("HABITACION"), fila ? Text(q.Value(2)).trimmed() : QString());
        B.fPosaValorOpcio(L("CLIENTE_MARPUL"), fila ? Enter(q.Value(3)) : 0);
    }
    ImprimeixAmbCopies(parDesti, parOpcions, B, A, parImpressora, parStreamDesti, parConnection, parCanvas, cancelat);
}

// Prepares the options of one document in B and runs the report once per copy. A holds the
// caller's original options, B what must last from copy to copy, and parOpcions what a single run
// sees and changes. On return parOpcions holds the options of the last run, which is how callers
// learn the outcome.
void tKDVECLImpressio::ImprimeixAmbCopies(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Opcions& B,
                                          const tZ72Opcions& A, tZ72Printer* parImpressora, QIODevice* parStreamDesti,
                                          dal::Connection* parConnection, QPainter* parCanvas, bool& parCancelat)
{
    tZ72DadesDeThread* th = ThreadPrincipal();
    QString canal = Opcio(B, "canal").trimmed();
    const QString serie = Opcio(B, "serie").trimmed();
    const QString numeroText = Opcio(B, "numerodocumento").trimmed();
    const int numero = TextAEnter(numeroText);
    // 1. Channel rewriting.
    if (canal == u"C3FG") {
        // A global invoice is an ordinary C3 invoice with a mark, so every later test on C3 covers
        // it too. C0P is likewise C0 with the proforma mark.
        B.fPosaValorOpcio(L("{factura_global}"), L("S"));
        canal = L("C3");
    } else if (canal == u"C0P") {
        canal = L("C0");
        B.fPosaValorOpcio(L("proforma"), L("P"));
    }
    // Clears a proforma mark left in the caller's options. The title and the job's description
    // both read it, and would otherwise name another document a proforma.
    if (canal != u"C0")
        B.fPosaValorOpcio(L("proforma"), QString());
    // An invoice, on paper or as a Facturae file, carries the company's own tax id and address: with
    // either missing the user is told which, and nothing is printed or written.
    if (canal == u"C3") {
        const QString falta = IdentitatFiscalQueFalta(th);
        if (!falta.isEmpty()) {
            MostraAvis(falta, QString());
            // Two signals are needed: the option makes ImprimeixDocumentComercial return false,
            // and parCancelat stops the remaining documents of the request.
            parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            parCancelat = true;
            return;
        }
    }
    // 2. The channel of the format.
    const QString canalFormat = kdimpressio::CanalFormat(canal, A.ExisteixOpcio(L("{EsTicket}")));
    // 3.
    B.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
    // The lines come from the loader's own statements: the report's query only opens the data.
    B.fPosaValorOpcio(L("{ConsultaPIPESoloApertura}"), L("S"));
    B.fPosaValorOpcio(L("canal"), canal);
    B.fPosaValorOpcio(L("serie"), serie);
    B.fPosaValorOpcio(L("numerodocumento"), numero);
    B.fPosaValorOpcio(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    B.fPosaValorOpcio(L("{PreviewBotonMembreteDesactivado}"), L("S"));
    // 4. The party: recipient, extra copies, tariff; values bound.
    const bool idiomes = th != nullptr && IdiomesActius(th);
    int copiesExtra = 0, idiomaPart = 0;
    if (th != nullptr && canal != u"TK_MEMBRETE") {
        // One row is enough, since it is the party that is wanted and not the lines. The joins
        // cover customer, potential customer and supplier, and COALESCE takes the tariff and
        // copies from the first of them that has a value.
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT L_NUM_CLI,L_NUM_PCL,L_NUM_PRO,COALESCE(KDCLI.C_TARIFA,KDPCL.C_TARIFA,KDPRO.P_TARIFA) AS "
                       "TARIFA,COALESCE(KDCLI.C_COPIAS,KDPCL.C_COPIAS,0) AS COPIAS") +
                         (idiomes ? L(",COALESCE(KDCLI.C_IDIOMA,KDPCL.C_IDIOMA,KDPRO.P_IDIOMA) AS IDIOMA") : QString()) +
                         L(" FROM KDLIN LEFT JOIN KDCLI ON KDCLI.C_NUMERO=L_NUM_CLI LEFT JOIN KDPCL ON "
                           "KDPCL.C_NUMERO=L_NUM_PCL LEFT JOIN KDPRO ON P_NUMERO=L_NUM_PRO WHERE (L_CANAL=:CANAL) AND "
                           "(L_SERIE=:SERIE) AND (L_NUM_DOC=:NUM)"));
        bool fila = false;
        try {
            // KDLIN is searched by the two-letter channel, so C3A and C3_PARK are both looked up
            // as C3.
            q.SetParam(L("CANAL"), canal.left(2));
            q.SetParam(L("SERIE"), serie);
            q.SetParam(L("NUM"), numero);
            fila = q.Open() && !q.Eof();
        } catch (const std::exception&) {
            fila = false;  // a series or number no document can have
        }
        // Without a row the recipient and tariff options stay as the caller gave them, with no
        // extra copies.
        if (fila) {
            const int cli = Enter(q.Value(0)), pcl = Enter(q.Value(1)), pro = Enter(q.Value(2));
            if (canal.startsWith(u'C')) {
                // On a sales document, customer number 0 means that the party is the one in KDPCL.
                // Channels that do not begin with C take their party from the supplier.
                B.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), cli == 0 ? L("KDPCL") : L("KDCLI"));
                B.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), cli == 0 ? pcl : cli);
            } else {
                B.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDPRO"));
                B.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), pro);
            }
            // Only invoices get the party's extra copies, not the delivery notes printed with
            // them. A negative setting counts as 0.
            if (canal.startsWith(L("C3")) && canal != u"C3A" && canal != u"C3FA")
                copiesExtra = std::max(0, Enter(q.Value(4)));
            // An option that exists but is empty is a decision too: it forces a null tariff, which
            // Previ turns into -1. Only when the option is absent does the party's own tariff
            // apply.
            if (A.ExisteixOpcio(L("tarifaForzada"))) {
                const QString t = Opcio(A, "tarifaForzada").trimmed();
                B.fPosaValorOpcio(L("tarifa"), t.isEmpty() ? VariantNull() : QVariant(TextAEnter(t)));
            } else {
                B.fPosaValorOpcio(L("tarifa"), EsNul(q.Value(3)) ? VariantNull() : QVariant(Enter(q.Value(3))));
            }
            // The IDIOMA column is in the statement only when languages are active, so column 5
            // must not be read otherwise.
            if (idiomes)
                idiomaPart = Enter(q.Value(5));
        }
    }
    // 5. Format, printer, tray.
    QString grup, format;
    int impressora = 0, safata = 0;
    KDVECIdentificaFormatLLista(th, canalFormat, B.ExisteixOpcio(L("{DesdeTPV}")), grup, format, impressora, safata);
    B.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    // A tray of -1 stands for the user's configured one: with tray 2 configured, -1 gives 2 and 3
    // gives 3. Without the option the tray is 0.
    const int safataForcada = A.ExisteixOpcio(L("BandejaForzado")) ? Enter(A.fBuscaValorOpcio(L("BandejaForzado"))) : 0;
    B.fPosaValorOpcio(L("{NumeroBandeja}"), safataForcada == -1 ? safata : safataForcada);
    // 6. The format.
    const QString forcat = Opcio(B, "FormatoForzado").trimmed();
    if (!forcat.isEmpty())
        format = ResolFormatForcat(th, forcat);
    // Forced codes come back from ResolFormatForcat already converted, so this serves a default
    // format written as a master code.
    if (format.startsWith(u'M'))
        format = L("KD") + format.mid(1);
    B.fPosaValorOpcio(L("NombreDocumento"), format);
    // 7. Language.
    int idioma = A.ExisteixOpcio(L("{NumeroIdioma}")) ? Enter(A.fBuscaValorOpcio(L("{NumeroIdioma}"))) : 0;
    if (idioma == -1)
        idioma = idiomes ? idiomaPart : 0;
    idioma = kdimpressio::DonaIdiomaImpressio(idioma, impressora, TextAEnter(ValorUSU(th, L("U_I_IDIOMA"))),
                                              TextAEnter(ValorUSU(th, L("U_I_IDIOMA_2"))));
    B.fPosaValorOpcio(L("{NumeroIdioma}"), idioma);
    // 8. The job's description.
    const QString canalDesc = Opcio(B, "canal") == u"C3A" ? L("C3A") : canal;
    QString numDesc = numeroText;
    // These documents show the number supplied by the caller in place of the internal one. For C4
    // that happens only when the caller sends it.
    if (canalDesc == u"C1" || canalDesc == u"P2" || (canalDesc == u"C4" && A.ExisteixOpcio(L("NumeroDocumentoaMostrar"))))
        numDesc = Opcio(A, "NumeroDocumentoaMostrar");
    else if (canalDesc == u"C3A")
        numDesc = Opcio(B, "{num_alb_dinsfac}");
    else if (canalDesc == u"C3" || canalDesc == u"C3_PARK" || canalDesc == u"P3")
        numDesc = serie + u'/' + numeroText;
    // A numbered ticket (a simplified invoice) is named by its series too, as an invoice is.
    else if (canalDesc.startsWith(L("TK")) && !canalDesc.endsWith(L("_PARK")) && !serie.isEmpty() && numero != 0)
        numDesc = serie + u'/' + numeroText;
    const int idDesc = kdimpressio::TextDescripcio(canalDesc, OpcioEs(B, "proforma", "P"));
    // A caller may add to it (the point of sale names the printer, by which the queue reports a
    // job the printer refused).
    // A ticket is named as such, and a document not yet numbered (an open ticket) by its kind alone.
    const QString nomDesc = idDesc != 0 || !canalDesc.startsWith(L("TK")) ? TextInforme(idioma, idDesc)
                                                                           : TextIdioma(idioma, 39001, "Ticket");
    // A number 0 is not shown, and the trim below then removes the space left after the name.
    const QString numNet = numDesc.trimmed() == u"0" ? QString() : numDesc.trimmed();
    B.fPosaValorOpcio(L("DescripcionDocumento"), (nomDesc + u' ' + numNet).trimmed() + Opcio(A, "{DescripcionSufijo}"));
    // 9. Export to a file.
    QString fitxerRecordat;
    const bool reimpressio = A.ExisteixOpcio(L("{EsReimpressioDocument}"));
    // With a destination stream there is no file to name or ask for, so this whole step is
    // skipped.
    if (parDesti == tZ72DestiLlistaExporta && parStreamDesti == nullptr) {
        QString fitxer = Opcio(A, "{NombreFicheroExportacion}").trimmed();
        int tipus = A.ExisteixOpcio(L("{TipoExportacion}")) ? Enter(A.fBuscaValorOpcio(L("{TipoExportacion}")))
                                                           : int(tLLTDIExportPDF);
        // No file name means that the user has to choose the file and type. The e-invoice types
        // are added to the list for invoices only.
        if (fitxer.isEmpty()) {
            std::unique_ptr<QIODevice> stream;
            tLLTipusDestiImpressio tipusDesti = tLLTDIExportPDF;
            QString rang;
            QList<tLLTipusDestiImpressio> permesos{tLLTDIExportPDF, tLLTDIExportXLS97, tLLTDIExportXLS97Titols,
                                                   tLLTDIExportXLS,  tLLTDIExportXLSTitols, tLLTDIExportCSV,
                                                   tLLTDIExportTXT};
            if (canal == u"C3")
                permesos << tLLTDIExportFacturae32 << tLLTDIExportFacturae32sig;
            if (!DemanaFitxerExportacio(stream, fitxer, tipusDesti, rang, permesos, canal == u"C3")) {
                parCancelat = true;
                return;
            }
            // The dialog's stream is released before the run, which opens the file again by its
            // name.
            stream.reset();
            // A reprint is written under the name that NomFitxerReimpressio derives below, so the
            // file at the chosen name is removed.
            if (reimpressio)
                QFile::remove(fitxer);
            tipus = int(tipusDesti);
            // A page range is a PDF's: an e-invoice or a spreadsheet holds the whole document.
            if (!rang.isEmpty() && tipusDesti == tLLTDIExportPDF)
                B.fPosaValorOpcio(L("{ImprimirRangoPaginas}"), rang);
        }
        parOpcions.fPosaValorOpcio(L("{TipoExportacion}"), tipus);
        // The name is remembered before the reprint change and given back to the caller at the
        // end. A next document then derives its name from the chosen one and not from an already
        // derived one.
        fitxerRecordat = fitxer;
        if (reimpressio)
            fitxer = kdimpressio::NomFitxerReimpressio(fitxer, serie, numeroText);
        B.fPosaValorOpcio(L("{TipoExportacion}"), tipus);
        B.fPosaValorOpcio(L("{NombreFicheroExportacion}"), fitxer);
    }
    // 10.
    B.fPosaValorOpcio(L("{PDFNoRectificable}"), L("S"));
    // The party's extra copies are for paper: a preview or an export is produced once.
    if (parDesti != tZ72DestiLlistaImpressora)
        copiesExtra = 0;
    // 11. Copies by hand: only delivery notes printed outside the point of sale keep the caller's.
    const bool albaraForaTPV = canal.startsWith(L("C2")) && !B.ExisteixOpcio(L("{DesdeTPV}"));
    if (!albaraForaTPV)
        B.fPosaValorOpcio(L("{copiasmanual}"), 0);
    // 12. The copies.
    int total = copiesExtra + 1;
    int manuals = 0;
    for (int i = 1; i <= total; ++i) {
        // Each copy starts from B, so changes that the previous run made to parOpcions are lost
        // unless they are copied back to B at the foot of the loop.
        parOpcions.Clear();
        for (int k = 0; k < B.Count(); ++k) {
            const tZ72Opcio op = B.fGetOpcio(k);
            parOpcions.fPosaValorOpcio(op.Clau, op.Valor);
        }
        parOpcions.fPosaValorOpcio(L("num_copia_factura"), i);
        if (i >= 2 && canal.startsWith(L("C3")) && parOpcions.ExisteixOpcio(L("{ImprimirConPrintDialog}")) &&
            parOpcions.ExisteixOpcio(L("{copiasmanual}")) && manuals > 0) {
            // From the second copy of an invoice the dialog is not shown again, and the number of
            // copies chosen in it is put back for the run.
            parOpcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
            parOpcions.fPosaValorOpcio(L("{copiasmanual}"), manuals);
        }
        // The run receives its own copy of the destination and may change it. Comparing it with
        // parDesti afterwards shows whether the print went somewhere else.
        tZ72DestiLlista desti = parDesti;
        // When this hook is set it takes the place of the whole report run, once per copy, and the
        // loop goes on as usual around it.
        if (OnExecucioCopia)
            OnExecucioCopia(desti, parOpcions);
        else
            tZ72LISRDef::ExecutaDocumentSenseOpEnPro(desti, parOpcions, parImpressora, parStreamDesti, parConnection,
                                                     parCanvas);
        // The signed e-invoice: the file the run wrote, signed beside it.
        if (i == 1 && parDesti == tZ72DestiLlistaExporta && Enter(B.fBuscaValorOpcio(L("{TipoExportacion}"))) ==
                                                               int(tLLTDIExportFacturae32sig)) {
            const QString fitxer = Opcio(B, "{NombreFicheroExportacion}");
            QString error;
            // Signing needs a file that was really written: a run marked as not printed, or one
            // that left no file, is not signed.
            if (Opcio(parOpcions, "{Listado_No_Ha_Impreso}") != u"S" && QFile::exists(fitxer)) {
                const bool signat = SignaFitxerFacturaEAmbCertificat(fitxer, B, &error);
                // The certificate chosen now goes on to the next invoice of a range.
                for (const char* c : {"certificado_digital", "alias_autofirma"})
                    parOpcions.fPosaValorOpcio(L(c), B.fBuscaValorOpcio(L(c)));
                if (!signat)
                    MostraAvis(DonaTextIdioma(95906).replace(L("%1"), error), QString());
            }
        }
        if (i == 1) {
            // The first run tells how many further copies were chosen in the print dialog, because
            // ImprimeixDocument stores that number less one in this option.
            const int cm = Enter(parOpcions.fBuscaValorOpcio(L("{copiasmanual}")));
            if (canal.startsWith(L("C3")) && parOpcions.ExisteixOpcio(L("{ImprimirConPrintDialog}")) &&
                parOpcions.ExisteixOpcio(L("{copiasmanual}")) && cm > 0)
                manuals = cm;
            if (!albaraForaTPV)
                total = total * (std::max(0, cm) + 1);
        }
        // The page range chosen in the first run is kept for the following copies, and the dialog
        // is switched off for them.
        B.fPosaValorOpcio(L("{ImprimirRangoPaginas}"), parOpcions.fBuscaValorOpcio(L("{ImprimirRangoPaginas}")));
        B.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
        if (parOpcions.ExisteixOpcio(L("{copiasmanual}")))
            B.fPosaValorOpcio(L("{copiasmanual}"), parOpcions.fBuscaValorOpcio(L("{copiasmanual}")));
        // A print that went to the preview or a file in place of the printer (none on the system, or
        // the user declined) has no copies: one document was shown or written.
        if (parDesti == tZ72DestiLlistaImpressora && (desti != parDesti || Opcio(parOpcions, "{Listado_No_Ha_Impreso}") == u"S"))
            break;
    }
    // 13.
    if (!fitxerRecordat.isEmpty())
        parOpcions.fPosaValorOpcio(L("{NombreFicheroExportacion}"), fitxerRecordat);
}

// For an invoice that asks for the dialog, shows it through OnDialegImpressio and passes the
// choice on to ImprimeixAmbCopies through parOpcions. Other documents go straight to the base
// class.
void tKDVECLImpressio::ImprimeixDocument(tLLDocument* parDocument, tZ72Opcions& parOpcions, tZ72Printer& parImpressora)
{
    if (parDocument != nullptr && Opcio(parDocument->Opcions, "canal").startsWith(L("C3")) &&
        OpcioEs(parDocument->Opcions, "{ImprimirConPrintDialog}", "S") &&
        parDocument->Opcions.ExisteixOpcio(L("{copiasmanual}")) && OnDialegImpressio) {
        // The request is cleared in both option sets before the dialog opens, so that neither of
        // them asks for it again in this run.
        parOpcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
        parDocument->Opcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
        QString rang = Opcio(parDocument->Opcions, "{ImprimirRangoPaginas}");
        int copies = 1;
        if (!OnDialegImpressio(parImpressora, copies, rang)) {
            // When the user declines, the base class is not called and the document is deleted
            // here, so the caller must not use it afterwards. The option marks the job as not
            // printed.
            delete parDocument;
            parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            return;
        }
        for (tZ72Opcions* o : {&parOpcions, &parDocument->Opcions})
            o->fPosaValorOpcio(L("{ImprimirRangoPaginas}"), rang);
        // This run prints the first copy, so only the others are reported: 3 chosen copies are
        // stored as 2.
        if (copies > 1)
            parOpcions.fPosaValorOpcio(L("{copiasmanual}"), copies - 1);
    }
    tZ72LISRDef::ImprimeixDocument(parDocument, parOpcions, parImpressora);
}

namespace {

// The rows the pipe received since the last call, kept for the e-invoice; once the line query has
// no more rows, the file is written (once per run).
void RecullFacturaE(tLLInforme& inf, tKDVECLVariablesDocument& v, tZ72DadesDeThread* th)
{
    MemoryTable* p = v.Pipe;
    if (p == nullptr || v.FacturaEEscrita)
        return;
    // The report is reading this same pipe, so its position is saved before the walk and restored
    // after it. Otherwise the report would continue from the wrong row.
    const int pos = p->RecNo();
    for (bool hi = p->First(); hi && !p->Eof(); hi = p->Next()) {
        const int id = Enter(p->Value(L("ID")));
        // Rows can still be in the pipe from an earlier call. Their IDs must rise with the order
        // of loading: with 10 as the last ID kept, rows 8 to 12 add only 11 and 12.
        if (id <= v.DarrerIDFacturaE)
            continue;
        QVariantMap fila;
        for (int c = 0; c < p->FieldCount(); ++c)
            fila.insert(p->Field(c).name.toUpper(), p->Value(c));
        v.FilesFacturaE << fila;
        v.DarrerIDFacturaE = id;
    }
    if (pos >= 0)
        p->GotoRecNo(pos);
    // While lines remain to be loaded the rows are only gathered, because the file needs the whole
    // invoice.
    if (v.QuedenLinies)
        return;
    // Marked before the file is generated, so later movements of the report do not write it again,
    // even if generating it throws.
    v.FacturaEEscrita = true;
    GeneraFitxerFacturaE(inf, Opcio(inf.Opcions, "{NombreFicheroExportacion}"),
                         inf.TipusDestiImpressio == tLLTDIExportFacturae32sig, AliasSignaturaFacturaE(inf.Opcions),
                         v.FilesFacturaE, th);
}

}  // namespace

// Sets up a report before it runs: its variables, line query, loader, line hooks, functions and
// declared variables. The base class goes first, and a component that is not a report with a
// document needs nothing more.
bool tKDVECLImpressio::Previ(tLLComponent& parComponent)
{
    tZ72LISRDef::Previ(parComponent);
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    tLLDocument* doc = informe != nullptr ? informe->Document() : nullptr;
    if (informe == nullptr || doc == nullptr)
        return true;
    tZ72DadesDeThread* th = doc->ThreadZ72Ptr != nullptr ? doc->ThreadZ72Ptr : ThreadPrincipal();
    tZ72Opcions& o = informe->Opcions;
    auto vars = std::make_unique<tKDVECLVariablesDocument>();
    tKDVECLVariablesDocument* v = vars.get();
    // The report takes over the variables here. The plain pointer v stays usable, and the loader
    // and the line hooks below rely on it.
    informe->Variables = std::move(vars);
    QString canal = Opcio(o, "canal").trimmed();
    // C3A has two faces: the variables say C3, so the title treats it as part of an invoice, while
    // the canal option becomes C2 for the line query.
    v->Canal = canal == u"C3A" ? L("C3") : canal.startsWith(L("C2PS")) ? L("C2") : canal;
    if (canal == u"C3A")
        o.fPosaValorOpcio(L("canal"), L("C2"));
    v->Serie = Opcio(o, "serie").trimmed();
    v->EsTicket = o.ExisteixOpcio(L("{EsTicket}"));
    const QVariant tarifa = o.fBuscaValorOpcio(L("tarifa"));
    // A null or empty tariff is stored as -1, which keeps it apart from tariff number 0.
    v->Tarifa = EsNul(tarifa) || Text(tarifa).trimmed().isEmpty() ? -1 : Enter(tarifa);
    // Language 0, the value when none was chosen, becomes 1, and anything above 9 becomes 9.
    informe->NumeroIdioma = std::clamp(Enter(o.fBuscaValorOpcio(L("{NumeroIdioma}"))), 1, 9);
    if (canal == u"TK_MEMBRETE") {
        // The letterhead has no lines. This query merely gives the report something to open, and
        // every band except the report's start and end gets a condition that is false.
        informe->SQL = L("SELECT 1 FROM KDINI");
        for (int b = 0; b < informe->Bandas->Count(); ++b) {
            tLLBanda* banda = informe->Bandas->fGetBanda(b);
            if (banda->TipoBanda != tLLTB_InicioInforme && banda->TipoBanda != tLLTB_FinalInforme)
                banda->FormulaCondicionImpresion = L("(1=2)");
        }
    } else {
        // Point-of-sale tickets and parked documents have a line query of their own. The others
        // build theirs from the report's own SQL.
        const bool tpv = canal.startsWith(L("TK")) || canal.endsWith(L("_PARK"));
        const tKDConsultaLinies c = tpv ? ConsultaLiniesTPV(o, th, th ? th->DataUsuari().date() : QDate())
                                        : ConsultaLiniesDocument(o, informe->SQL, th);
        informe->SQL = c.SQL;
        for (auto it = c.Parametres.constBegin(); it != c.Parametres.constEnd(); ++it)
            informe->ParametresSQL.insert(it.key(), it.value());
    }
    // The loader reads every line with statements of its own: the report's query only shows that
    // the data opens, and its read-only transaction ends before the loader runs, whoever runs the
    // definition (a MySQL connection holds one transaction at a time).
    o.fPosaValorOpcio(L("{ConsultaPIPESoloApertura}"), L("S"));
    // The loader's entry point, called as the report moves through its data. The first movement
    // creates a new loader and fills the pipe, and the next ones continue with that loader.
    informe->OnCarregaRegistresaTaulaPIPE = [v, th](tLLInforme& inf, MemoryTable*& taula, tLLSalta moviment) {
        if (moviment == tLLS_Primer) {
            // Going back to the first row loads the document again, so the rows gathered for the
            // e-invoice are dropped. Keeping them would repeat lines.
            v->FilesFacturaE.clear();
            v->DarrerIDFacturaE = 0;
            auto c = std::make_shared<tCarregador>(inf, *v, th);
            // The variables keep the loader alive between calls. They hold it without its type,
            // hence the casts in the branches below.
            v->Carregador = c;
            c->Primer();
        } else if (moviment == tLLS_Seguent && v->Carregador) {
            static_cast<tCarregador*>(v->Carregador.get())->Seguent();
        } else if (moviment == tLLS_TornaUltimAcceditContinua && v->EsTicket && v->Carregador) {
            static_cast<tCarregador*>(v->Carregador.get())->CapcaleraTiquetSeguent();
        }
        // Set after every movement, including those that load nothing, because the loader puts its
        // rows in this table.
        taula = v->Pipe;
        // This must follow the loading, since it gathers the rows that have just arrived in the
        // pipe.
        if (inf.TipusDestiImpressio == tLLTDIExportFacturae32 || inf.TipusDestiImpressio == tLLTDIExportFacturae32sig)
            RecullFacturaE(inf, *v, th);
    };
    // The hooks work on the bands' formulas and not on the evaluator, so they are installed even
    // for a report without one.
    InstallaGanxosLinia(*informe, *v);
    // Article pictures that do not fit on the page move their line to the next one.
    informe->CalFerTestSaltPlanaSiImatgeMassaGran = true;
    if (!informe->Avaluador)
        return true;
    tLLAvaluador& a = *informe->Avaluador;
    if (v->EsTicket)
        a.AfegeixVariable(L("ES_COPIA_DINA4"), o.ExisteixOpcio(L("{DesdeCopiaDINA4Ticket}")));
    TQexCallback fin, dto, titol, obs, nif;
    fin.B = FnFIN;
    dto.I = FnDtoLin;
    titol.S = FnP_TITULO;
    obs.S = FnOBSERVAC;
    nif.S = FnP_NIFEMP;
    RegistraFuncio(a, informe, "FIN", {}, rdtBoolean, fin);
    RegistraFuncio(a, informe, "DtoLin", {rdtDouble}, rdtInteger, dto);
    RegistraFuncio(a, informe, "P_TITULO", {}, rdtString, titol);
    // OBSERVAC exists in C5 documents only, so a layout of another channel cannot use it.
    if (v->Canal == u"C5")
        RegistraFuncio(a, informe, "OBSERVAC", {rdtDouble}, rdtString, obs);
    a.AfegeixVariable(L("ALBARAN"), TextInforme(informe->NumeroIdioma, 32120));
    RegistraFuncio(a, informe, "P_NIFEMP", {}, rdtString, nif);
    a.AfegeixVariable(L("ESPRESUPUESTO"), v->Canal == u"C0" || v->Canal == u"C@" || v->Canal == u"C5");
    // The declared variables exist before any data is read.
    for (const tVarDeclarada& d : VariablesDeclarades) {
        // The first value also sets the variable's type: amounts begin as a double and the rest as
        // text.
        if (d.Moneda)
            a.AfegeixVariable(L(d.Nom), 0.0);
        else
            a.AfegeixVariable(L(d.Nom), QString());
    }
    a.AfegeixVariable(L("P_NUM_CLPR"), qint32(0));
    a.AfegeixVariable(L("VALORADO"), true);
    // What the point-of-sale layouts of delivery notes and invoices read.
    a.AfegeixVariable(L("CANAL"), v->Canal);
    a.AfegeixVariable(L("HORA_TICKET"), QString());
    a.AfegeixVariable(L("COBRADO"), 0.0);
    a.AfegeixVariable(L("CAMBIO"), 0.0);
    a.AfegeixVariable(L("P_MESA"), qint32(Enter(o.fBuscaValorOpcio(L("P_MESA")))));
    a.AfegeixVariable(L("P_PERSONAS"), qint32(Enter(o.fBuscaValorOpcio(L("P_PERSONAS")))));
    return true;
}

int tKDVECLImpressio::ObreConstructorExpressions(tZ72Opcions& parOpcions)
{
    const QString taules = kdimpressio::TaulesConstructor(Opcio(parOpcions, "canal").trimmed());
    if (!taules.isEmpty())
        parOpcions.fPosaValorOpcio(L("#tablas#"), taules);
    return tZ72LISRDef::ObreConstructorExpressions(parOpcions);
}

namespace {

// The invoice of one row of a serial mailing: its channel by the customer's invoicing system
// (2 grouped by delivery note, 3 global), its series and number.
void OpcionsFacturaEnvioSerie(const std::function<QVariant(const char*)>& parValor, tZ72Opcions& parOpcions)
{
    // A customer with system 2 gets C3FA, which prints the delivery notes before the invoice.
    // System 3 gets C3FG, and any other value, including none, a plain C3.
    const int sistema = Enter(parValor("C_SIS_FACT"));
    parOpcions.fPosaValorOpcio(L("canal"), sistema == 2 ? L("C3FA") : sistema == 3 ? L("C3FG") : L("C3"));
    parOpcions.fPosaValorOpcio(L("serie"), Text(parValor("F_SERIE")).trimmed());
    parOpcions.fPosaValorOpcio(L("numerodocumento"), Enter(parValor("F_NUM_FAC")));
}

}  // namespace

void tKDVECLImpressio::PreparaOpcionsPerEnvioSerie(int parNumEnviamentSerie, tZ72Opcions& parOpcions,
                                                   dal::Query* parQueryMerge)
{
    Q_UNUSED(parNumEnviamentSerie);
    // Without a current row in the mailing's query, the options stay as they came.
    if (parQueryMerge == nullptr || parQueryMerge->Eof())
        return;
    OpcionsFacturaEnvioSerie([&](const char* c) { return parQueryMerge->Value(L(c)); }, parOpcions);
}

// Writes the invoice of one mailing row to a temporary PDF and returns its path, or an empty
// string when there is none. The file is left on disk for the caller, and parSufix gives it a
// readable ending.
QString ImprimeixFacturaCorrespondencia(const QVariantMap& parFila, QString& parSufix)
{
    parSufix.clear();
    const auto valor = [&](const char* c) { return parFila.value(L(c)); };
    // A row without an invoice number, or with 0 or less, has no invoice to attach. This is
    // checked before the temporary file is created.
    if (!parFila.contains(L("F_NUM_FAC")) || Enter(valor("F_NUM_FAC")) <= 0)
        return {};
    tZ72Opcions o;
    OpcionsFacturaEnvioSerie(valor, o);
    const QString fitxer = CreaFitxerTemporalPrivat();
    if (fitxer.isEmpty())
        return {};
    o.fPosaValorOpcio(L("{EnvioEnSerieIDValor}"), Text(valor("F_NUM_FAC")).trimmed());
    // A mailing runs many invoices in a row, so the progress window and the message for a document
    // without data are switched off.
    o.fPosaValorOpcio(L("{NoBorrarTablaTemporal}"), L("S"));
    o.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
    o.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
    // Without a language of its own the option is left out, and ImprimeixAmbCopies then starts
    // from language 0.
    if (const int idioma = Enter(valor("C_IDIOMA")); idioma > 0)
        o.fPosaValorOpcio(L("{NumeroIdioma}"), idioma);
    o.fPosaValorOpcio(L("{NombreFicheroExportacion}"), fitxer);
    o.fPosaValorOpcio(L("{TipoExportacion}"), int(tLLTDIExportPDF));
    bool impres = false;
    try {
        impres = ImprimeixDocumentComercial(tZ72DestiLlistaExporta, o);
    } catch (const std::exception&) {
        impres = false;
    }
    // The temporary file exists before the run, so its presence proves nothing. A failed run or an
    // empty file means no invoice, and the file is removed.
    if (!impres || QFileInfo(fitxer).size() == 0) {
        QFile::remove(fitxer);
        return {};
    }
    // The options are read after the run, when ImprimeixAmbCopies has already turned C3FG into C3.
    // Series A and number 15 give "A-15", with a hyphen because a slash cannot be part of a file
    // name.
    if (Opcio(o, "canal") == L("C3"))
        parSufix = Opcio(o, "serie") + u'-' + Opcio(o, "numerodocumento");
    return fitxer;
}

// Returns the text to show when the company's tax id or address is missing, and an empty string
// when nothing is missing or there is no thread data to read. A caller need only test for an empty
// result.
QString IdentitatFiscalQueFalta(tZ72DadesDeThread* parThread)
{
    if (parThread == nullptr)
        return QString();
    // Each item can be in either of two settings, and it is missing only when both are empty.
    const auto buit = [parThread](const char* a, const char* b) {
        return ValorINI(parThread, a).isEmpty() && ValorINI(parThread, b).isEmpty();
    };
    const bool senseNif = buit("I_NIF", "I_NIF_IMP");
    const bool senseDomicili = buit("I_DOMICIL", "I_DOM_IMP");
    if (!senseNif && !senseDomicili)
        return QString();
    const QString que = senseNif && senseDomicili ? QStringLiteral("Faltan el NIF y el domicilio de la empresa")
                        : senseNif               ? QStringLiteral("Falta el NIF de la empresa")
                                                 : QStringLiteral("Falta el domicilio de la empresa");
    return que + (senseNif && senseDomicili ? QStringLiteral(": escríbalos") : QStringLiteral(": escríbalo")) +
           QStringLiteral(" en Configuración > Datos Iniciales antes de emitir facturas. No se ha impreso ni "
                          "generado la factura.");
}

// Runs the print definition and reads the outcome from the same options it was given, since the
// run reports there that nothing was printed.
bool ImprimeixDocumentComercial(tZ72DestiLlista parDesti, tZ72Opcions& parOpcions)
{
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tKDVECLImpressio>(), parDesti, parOpcions);
    return Opcio(parOpcions, "{Listado_No_Ha_Impreso}") != u"S";
}

// Registers the print definition's class with the report system. Until this is called, the
// definition is reachable only by code that names the class, as ImprimeixDocumentComercial does.
void InstallaImpressioDocuments() { RegistraClasseLlista(ClasseLlista<tKDVECLImpressio>()); }
