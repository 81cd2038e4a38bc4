#include "KD.Operacions.Vendes.Impressio.h"

#include "KD.Operacions.Vendes.FacturaE.Impressio.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Defs.Rebuts.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Sortida.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }
QString Text(const QVariant& v) { return EsNul(v) ? QString() : v.toString(); }
Money Moneda(const QVariant& v)
{
    if (EsNul(v))
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaAmbPunt(v.toString().trimmed());
}
int Enter(const QVariant& v)
{
    if (EsNul(v))
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    if (v.metaType().id() == QMetaType::Double)
        return int(v.toDouble());
    return TextAEnter(v.toString().trimmed());
}
double Real(const QVariant& v) { return Moneda(v).toDouble(); }

QString Opcio(const tZ72Opcions& o, const char* nom) { return Text(o.fBuscaValorOpcio(L(nom))); }
bool OpcioEs(const tZ72Opcions& o, const char* nom, const char* valor) { return Opcio(o, nom).trimmed() == L(valor); }

tZ72DadesDeThread* ThreadPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

QString ValorUSU(tZ72DadesDeThread* t, const QString& camp) { return t ? Text(t->ValorUSU(camp)).trimmed() : QString(); }
QString ValorINI(tZ72DadesDeThread* t, const char* camp) { return t ? Text(t->ValorINI(L(camp))).trimmed() : QString(); }

// A text of the report language set (1..3; any other number uses set 1), the Spanish text while
// that catalogue has none.
QString TextIdioma(int parIdioma, int parId, const char* parDefecte)
{
    if (parId == 0)
        return {};
    const int n = parIdioma >= 1 && parIdioma <= 3 ? parIdioma : 1;
    const QString t = IdiomaLlistats(n).LlegeixText(parId);
    return t.isEmpty() || t == QString::number(parId) ? L(parDefecte) : t;
}
const char* DefecteText(int id)
{
    switch (id) {
    case 39750: return "Presupuesto";
    case 39751: return "Pedido";
    case 39752: return "Albarán";
    case 39753: return "Factura";
    case 39755: return "Presupuesto proforma";
    case 39758: return "Petición de presupuesto";
    case 39759: return "Plantilla";
    case 39760: return "Orden de trabajo";
    case 39761: return "Albaranes de cliente";
    case 32100: return "FACTURA";
    case 32101: return "FACTURA (COPIA)";
    case 32102: return "FACTURA RECTIFICATIVA";
    case 32103: return "FACTURA RECTIFICATIVA (COPIA)";
    case 32104: return "PRESUPUESTO";
    case 32105: return "ALBARANES";
    case 32106: return "FACTURA PROFORMA";
    case 32107: return "PLANTILLA";
    case 32110: return "IVA";
    case 32111: return "Dto.";
    case 32116: return "Régimen especial del criterio de caja";
    case 32120: return "Albarán";
    case 32121: return "ALBARÁN";
    case 32171: return "Albarán";
    case 63225: return "Invitación";
    default: return "";
    }
}
QString TextInforme(int parIdioma, int parId) { return TextIdioma(parIdioma, parId, DefecteText(parId)); }

// Day number of a date in formulas (day 0 is 30 December 1899).
double DiaFormula(const QDate& d) { return d.isValid() ? double(QDate(1899, 12, 30).daysTo(d)) : 0.0; }

QString PercentatgeText(Money p)
{
    return FormataPercentatgeUnDecimal(p, false) + u'%';
}

tKDVECLVariablesDocument* VariablesDe(tLLInforme* parInforme)
{
    return parInforme ? dynamic_cast<tKDVECLVariablesDocument*>(parInforme->Variables.get()) : nullptr;
}

// --- Report functions ---

bool FnFIN(void* const* v, int h)
{
    tLLInforme* informe = InformeDeLaFuncio(v, h);
    if (informe == nullptr || informe->Opcions.ExisteixOpcio(L("{EsTicket}")))
        return true;
    tKDVECLVariablesDocument* vars = VariablesDe(informe);
    MemoryTable* pipe = vars ? vars->Pipe : nullptr;
    if (pipe == nullptr || pipe->Eof() || informe->fArribatFiBD || informe->fArribatEOF)
        return true;
    return pipe->RecNo() >= int(pipe->RecordCount()) - 1 && !vars->QuedenLinies;
}

qint32 FnDtoLin(void* const* v, int h)
{
    const double x = h >= 1 && v[0] != nullptr ? *static_cast<const double*>(v[0]) : 0.0;
    return kdimpressio::DtoLin(x);
}

void FnP_TITULO(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* informe = InformeDeLaFuncio(v, h);
    tKDVECLVariablesDocument* vars = VariablesDe(informe);
    if (informe == nullptr || vars == nullptr)
        return;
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
    tZ72DadesDeThread* th = doc && doc->ThreadZ72Ptr ? doc->ThreadZ72Ptr : ThreadPrincipal();
    const QString nif = ValorINI(th, "I_NIF");
    QString serie = vars ? vars->Serie : QString();
    if (vars && vars->Pipe && !vars->Pipe->Eof() && vars->Pipe->FieldIndex(L("L_SERIE")) >= 0)
        serie = Text(vars->Pipe->Value(L("L_SERIE"))).trimmed();
    if (nif.startsWith(u'-') || serie == u"_")
        return;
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
        if (!detall && t != tLLTB_CabeceraGrupo && t != tLLTB_PieGrupo)
            continue;
        for (int i = 0; i < banda->ItemCount(); ++i) {
            auto* f = dynamic_cast<tLLFormula*>(banda->Item(i));
            if (f == nullptr)
                continue;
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
        tKDVECLVariablesDocument* pv = &v;
        inf.FuncioFiltreNoSql = [pv, descripcions](tLLInforme&, const tZ72Opcions&, tLLSalta) {
            const int estil = EstilDescripcio(Text(ValorPipe(*pv, "L_ATTR")));
            for (tLLFormula* f : descripcions)
                f->FontEstilObligat = estil;
        };
    }
    const tLLDocument* doc = inf.Document();
    const bool generador = doc != nullptr && OpcioEs(doc->Opcions, "{MostrarGenerador}", "S");
    if (generador || !ExisteixGLOB() || GLOB().Programa2B() != u"VQ")
        return;
    tKDVECLVariablesDocument* pv = &v;
    auto invitacio = [pv](bool parImport) {
        return [pv, parImport](const QString&, tLLInforme& parInforme, QString& parText) {
            if (Enter(ValorPipe(*pv, "L_DTO")) != 99)
                return false;
            parText = parImport ? TextInforme(parInforme.NumeroIdioma, 63225) : QString();
            return true;
        };
    };
    for (tLLFormula* f : imports) {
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
    if (a.Functions().IndexOf(r.Name) >= 0)
        return;
    a.AfegeixFuncio(r, static_cast<tLLComponent*>(informe));
}

// --- Declared P_ variables ---

struct tVarDeclarada {
    const char* Nom;
    bool Moneda;
};
const tVarDeclarada VariablesDeclarades[] = {
    {"P_EMPRESA", false}, {"P_PERSONA", false}, {"P_DOMICIL", false}, {"P_LOCALID", false}, {"P_NOM_FIS", false},
    {"P_NIF", false},     {"P_COL_IVA", false}, {"P_TITDTO", false},  {"P_TITREQ", false},  {"P_TITIVA", false},
    {"P_SUMAA", true},    {"P_SUMAB", true},    {"P_SUMAC", true},    {"P_DTOA", true},     {"P_DTOB", true},
    {"P_DTOC", true},     {"P_BASEA", true},    {"P_BASEB", true},    {"P_BASEC", true},    {"P_IVAA", false},
    {"P_IVAB", false},    {"P_IVAC", false},    {"P_IMPIVAA", true},  {"P_IMPIVAB", true},  {"P_IMPIVAC", true},
    {"P_RECA", false},    {"P_RECB", false},    {"P_RECC", false},    {"P_IMPRECA", true},  {"P_IMPRECB", true},
    {"P_IMPRECC", true},  {"P_FORPAGO", false}, {"P_ENT_BCO", false}, {"P_LOC_BCO", false}, {"P_IBAN_BCO", false},
    {"P_BIC_BCO", false}, {"P_OBSERVAC", false}, {"P_COMENT", false}, {"P_TOTAL", true},
};

// A row of the line query, by upper-case column name.
using tFila = QMap<QString, QVariant>;

QString FT(const tFila& f, const char* c) { return Text(f.value(L(c))).trimmed(); }
int FE(const tFila& f, const char* c) { return Enter(f.value(L(c))); }
Money FM(const tFila& f, const char* c) { return Moneda(f.value(L(c))); }

// The loader's work on one report: the data of Part of the document read, the header variables.
class tCarregador {
public:
    tCarregador(tLLInforme& parInforme, tKDVECLVariablesDocument& parVars, tZ72DadesDeThread* parThread)
        : inf(parInforme), v(parVars), th(parThread), o(parInforme.Opcions)
    {
    }
    // Record movement 0: the line query read, the pipe emptied, its first row (the header read
    // with it); a global invoice is loaded and folded whole.
    void Primer();
    // Record movement 1: the next line appended and the rows before the one before it taken off.
    void Seguent();
    // Record movement 3 of a ticket range: the next ticket's header read before its first line
    // prints (the footer of the ticket before it has printed with its own).
    void CapcaleraTiquetSeguent();

private:
    tLLInforme& inf;
    tKDVECLVariablesDocument& v;
    tZ72DadesDeThread* th;
    tZ72Opcions& o;
    QList<tFila> files;
    QList<dal::FieldInfo> camps;
    bool compra = false;
    int seguent = 0;        // the next row of the line query the pipe has not seen
    bool interns = false;   // internal lines ("-" without article) are left out
    bool global = false;    // a global invoice keeps and folds every row
    bool senseLinies = false;  // one row for the header only
    bool capcaleraPendent = true;
    // The header query's row and the party's fields.
    tFila capcalera;
    tZ72Opcions matCLI, matPRO;
    QString nomLliure, domLliure, locLliure, nifLliure;
    bool ambClientLliure = false;

    void CreaPipe();
    void LlegeixFiles();
    void LlegeixClientSenseFitxa(int& i);
    void AfegeixFila(const tFila& f, int& i);
    void SaltaComentarisInterns();
    int AfegeixEspaiImatge(const tFila& f);
    bool AfegeixSeguent(int* parBuides = nullptr);
    void Retalla(int parBuides);
    int DonaIvaLinia(const tFila& f) const;
    // The unit price a line prints with: its stored net price, VAT added where the document shows
    // prices with VAT (tickets, price levels with VAT, invoices of ticket series).
    Money PreuImpres(const tFila& f) const;
    void CarregaCapcaleraDocument(const tFila& primera);
    void FoldFacturaGlobal();
    void PosaVariable(const QString& nom, const QVariant& valor, dal::FieldType tipus, int decimals);
    void Var(const char* nom, const QString& t) { inf.Avaluador->AfegeixVariable(L(nom), t); }
    void VarM(const char* nom, Money m) { inf.Avaluador->AfegeixVariable(L(nom), m.toDouble()); }
};

// The connection the loader reads on: the context's company connection, which the report's own
// query does not hold (a server engine runs one statement at a time on a connection), else the
// report's (a print queue's run whose context has no company connection open).
dal::Connection* ConnexioLectura(tLLInforme& inf, tZ72DadesDeThread* th)
{
    if (th != nullptr && th->ConnexioEmpresa().Connected())
        return &th->ConnexioEmpresa();
    return inf.ConnexioSQL;
}

void tCarregador::CreaPipe()
{
    tZ72DefTaula def;
    def.Nom = L("KDTEM");
    def.DefCamps.Add(L("ID"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("L_NUM_CLPR"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("L_VAL_DESC"), tNumeric, tcNormal, 17, 6, d_Total);
    def.DefCamps.Add(L("L_VAL_CALC"), tNumeric, tcNormal, 13, 3, d_Total);
    def.DefCamps.Add(L("L_IMPORTE"), tMoneda, tcNormal, 13, 2, d_Total);
    def.DefCamps.Add(L("L_REF_PROV"), tCaracter, tcNormal, 16, 0, d_Total);
    def.DefCamps.Add(L("L_NOM_SEC"), tCaracter, tcNormal, 30, 0, d_Total);
    def.DefCamps.Add(L("L_FECH_PAR"), tData, tcNormal, 8, 0, d_Total);
    def.DefCamps.Add(L("L_IVA"), tNumeric, tcNormal, 3, 0, d_Total);
    def.DefCamps.Add(L("L_IMPU_ESP"), tMoneda, tcNormal, 12, 4, d_Total);
    // The point-of-sale layouts of delivery notes and invoices read these.
    def.DefCamps.Add(L("D_NUM_DOC"), tNumeric, tcNormal, 6, 0, d_Total);
    def.DefCamps.Add(L("D_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(L("D_FECHA"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(L("D_TOTAL"), tMoneda, tcNormal, 15, 2, d_Total);
    def.DefCamps.Add(L("L_DESCRIP"), tCaracter, tcNormal, 60, 0, d_Total);
    if (!camps.isEmpty())
        AfegeixCampsDeDataSet(def.DefCamps, camps, false);
    for (const char* c : {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_LINEA", "L_NUM_ALB", "L_CODIGO"})
        if (def.DefCamps.IndexOf(L(c)) < 0)
            def.DefCamps.Add(L(c), QByteArray(c) == "L_CANAL" || QByteArray(c) == "L_SERIE" || QByteArray(c) == "L_CODIGO"
                                       ? tCaracter
                                       : tNumeric,
                             tcNormal, 13, 0, d_Total);
    v.Pipe = CreaTaulaTemporal(v.Local, def, false);
    if (v.Pipe == nullptr)
        throw Exception(L("No se puede crear la tabla KDTEM"));
}

void tCarregador::LlegeixFiles()
{
    // The report's line query, adapted to its options as the engine adapts it, its values bound.
    dal::Connection* cx = ConnexioLectura(inf, th);
    if (cx == nullptr || inf.SQL.trimmed().isEmpty())
        return;
    camps.clear();
    try {
        QString sql = AdaptaSQLSegonsOpcions(inf.SQL, inf.Opcions);
        sql = AdaptaSQLaFnQ8(sql, inf.ThreadZ72Ptr);
        sql = AdaptaSQLaMySQL(sql, inf.ThreadZ72Ptr);
        sql = ExecutaNomesLectura_Comprova(sql);
        if (sql.isEmpty())
            return;
        dal::Query q(*cx, sql);
        if (!inf.ParametresSQL.isEmpty()) {
            if (!q.Prepare())
                return;
            for (const QString& nom : q.ParamNames()) {
                const auto it = inf.ParametresSQL.constFind(nom);
                if (it != inf.ParametresSQL.constEnd())
                    q.SetParam(nom, it.value());
            }
        }
        if (!q.Open())
            return;
        for (int c = 0; c < q.FieldCount(); ++c)
            camps.append(q.Field(c));
        for (; !q.Eof(); q.Next()) {
            tFila f;
            for (int c = 0; c < q.FieldCount(); ++c) {
                const QString nom = q.Field(c).name.toUpper();
                if (!f.contains(nom))
                    f.insert(nom, q.Value(c));
            }
            files.append(f);
        }
        q.Close();
    } catch (const std::exception&) {
        // a series or number no document can have: no lines
        files.clear();
    }
}

void tCarregador::LlegeixClientSenseFitxa(int& i)
{
    // Up to four leading lines beginning with "#": name, address, town, tax id.
    for (int pas = 0; pas < 4 && i < files.size(); ++pas) {
        const tFila& f = files[i];
        const QString d = Text(f.value(L("L_DESCRIP")));
        if (!d.startsWith(u'#'))
            continue;
        ambClientLliure = true;
        const QString a1 = FT(f, "L_ADIC1"), a2 = FT(f, "L_ADIC2");
        switch (pas) {
        case 0: nomLliure = (d.mid(1, 100) + a1).trimmed(); break;
        case 1: domLliure = (d.mid(1) + a1 + a2).trimmed(); break;
        case 2: locLliure = (d.mid(1) + a1 + a2).trimmed(); break;
        default: nifLliure = d.mid(1).trimmed(); break;
        }
        ++i;
    }
}

int tCarregador::DonaIvaLinia(const tFila& f) const
{
    const int titol = kdimpressio::TitolColumnaIva(compra, v.EsTicket, v.Tarifa, FT(f, "L_SERIE"),
                                                   compra ? v.P_CL_IVA : v.C_CL_IVA);
    if (titol == 0)
        return 0;
    if (titol == 32111)
        return FE(f, "L_DTO_GEN");
    const int t = FE(f, "L_TIPO_IVA");
    if (t >= 1 && t <= 3)
        return int(std::lround(v.NIvas[size_t(t - 1)].toDouble()));
    return 0;
}

Money tCarregador::PreuImpres(const tFila& f) const
{
    Money preu = FM(f, "L_P_UNIT");
    const QString canalLinia = FT(f, "L_CANAL");
    const bool ticket = canalLinia == u"TK" || v.EsTicket;
    const bool ambIva = ticket || (!compra && PreuAmbIvaSegonsNivell(v.Tarifa, th)) ||
                        (canalLinia == u"C3" && !compra &&
                         EsTiquetFacturable(QString::number(FE(f, "L_NUM_CLI")), FT(f, "L_SERIE"), eVenda, true,
                                            Text(matCLI.fBuscaValorOpcio(L("C_SER_FAC"))).trimmed(), th));
    if (ambIva)
        preu = AfegeixIvaEmpresa(NormalitzaTipusIva(FE(f, "L_TIPO_IVA")), th, preu);
    return preu;
}

void tCarregador::AfegeixFila(const tFila& f, int& i)
{
    MemoryTable& p = *v.Pipe;
    const int ultimaLinia = v.ID > 1 && !p.IsEmpty() ? [&] {
        p.GotoRecNo(int(p.RecordCount()) - 1);
        return Enter(p.Value(L("L_LINEA")));
    }()
                                                     : 0;
    p.Append();
    p.SetValue(L("ID"), v.ID++);
    for (auto it = f.constBegin(); it != f.constEnd(); ++it)
        if (p.FieldIndex(it.key()) >= 0 && !EsNul(it.value()))
            p.SetValue(it.key(), it.value());
    p.SetValue(L("L_LINEA"), ultimaLinia + 1);
    const int pcl = FE(f, "L_NUM_PCL"), cli = FE(f, "L_NUM_CLI"), pro = FE(f, "L_NUM_PRO");
    const int part = pcl != 0 ? pcl : cli != 0 ? cli : pro;
    p.SetValue(L("L_NUM_CLPR"), part);
    if (v.Canal == u"C@")
        p.SetValue(L("L_NUM_ALB"), FE(f, "L_NUM_DOC"));
    p.SetValue(L("D_NUM_DOC"), FE(f, "L_NUM_DOC"));
    p.SetValue(L("D_SERIE"), FT(f, "L_SERIE"));
    const QDate data = f.value(L("L_FECH_DOC")).toDate();
    p.SetValue(L("D_FECHA"), data.isValid() ? data.toString(L("dd/MM/yyyy")) : QString());
    QString descripcio = Text(f.value(L("L_DESCRIP")));
    if (!FT(f, "K_DESCRIP").isEmpty())
        descripcio = FT(f, "K_DESCRIP");
    const QString codi = FT(f, "L_CODIGO");
    if (Opcio(o, "canal").startsWith(L("C2PS")) && FT(f, "L_CANAL") == u"C1") {
        p.SetValue(L("L_P_UNIT"), QVariant::fromValue(Money()));
        p.SetValue(L("L_DTO"), QVariant::fromValue(Money()));
    } else {
        p.SetValue(L("L_IVA"), DonaIvaLinia(f));
        const Money preu = PreuImpres(f);
        p.SetValue(L("L_IMPORTE"), QVariant::fromValue(CalculaImportLinia(v.Tarifa, FM(f, "L_CANTIDAD"), preu,
                                                                          FM(f, "L_DTO"), FM(f, "L_DTO_GEN"))));
        p.SetValue(L("L_P_UNIT"), QVariant::fromValue(preu));
    }
    p.SetValue(L("L_REF_PROV"), !FT(f, "Q_REF_PROV").isEmpty() ? FT(f, "Q_REF_PROV") : FT(f, "A_REF_PROV"));
    p.SetValue(L("L_NOM_SEC"), FT(f, "S_NOMBRE"));
    // Quantity by the section's formula: both sides use the formula the window uses (S_FORCAN).
    const int costat = compra ? 1 : 0;
    if (!codi.isEmpty() && codi != u"0" && VariablesCombinadesPerFormula(costat, th)) {
        const QString formula = FT(f, "S_FORCAN");
        QString valor;
        AvaluaExpressioDescripcio(descripcio, formula, valor);
        p.SetValue(L("L_VAL_DESC"), QVariant::fromValue(TextAMoneda(valor)));
        const QString quantitat = MonedaATextAmbPunt(FM(f, "L_CANTIDAD"));
        p.SetValue(L("L_VAL_CALC"), QVariant::fromValue(CalculaQuantitatFormula(
                                        costat, codi, QString::number(FE(f, "L_NUM_CLPR") ? FE(f, "L_NUM_CLPR") : 0),
                                        descripcio, FT(f, "L_ADIC2"), FT(f, "L_ADIC1"), quantitat, quantitat, formula,
                                        false, th ? &th->ConnexioEmpresa() : nullptr)));
    }
    // Special taxes of the line (meat sector, sugared drinks), held in the line variable that
    // carries them, for customers who pay them.
    if (!compra && v.ClientTeImpostosEspecials && (SectorCarniActiu(th) || ImpostSucreActiu(th))) {
        QString impost;
        if (v.OpcionsEspecials1 == topc1_SubCarnics || v.OpcionsEspecials1 == topc1_BegudesEnsucrades)
            impost = FT(f, "L_ADIC1");
        else if (v.OpcionsEspecials2 == topc2_SubCarnics || v.OpcionsEspecials2 == topc2_BegudesEnsucrades)
            impost = FT(f, "L_ADIC2");
        if (!impost.isEmpty())
            p.SetValue(L("L_IMPU_ESP"), QVariant::fromValue(TextAMonedaAmbPunt(impost)));
    }
    // An article with a multi-line description: the following line without article gives the
    // description printed.
    if (FE(f, "NUMLINEASMULTI") > 0 && !codi.isEmpty() && codi != u"0" && i + 1 < files.size() &&
        FT(files[i + 1], "L_CODIGO").isEmpty()) {
        descripcio = Text(files[i + 1].value(L("L_DESCRIP")));
        ++i;
    }
    // A continuation line ("~") is joined to its line.
    if (i + 1 < files.size() && FT(files[i + 1], "L_USUARIO") == u"~") {
        descripcio = descripcio.leftJustified(30, u' ', true) + Text(files[i + 1].value(L("L_DESCRIP"))).trimmed();
        ++i;
    }
    // A description ending in "-" prints without it, with no quantity and no price.
    if (descripcio.trimmed().endsWith(u'-')) {
        descripcio = descripcio.trimmed();
        descripcio.chop(1);
        p.SetValue(L("L_CANTIDAD"), QVariant::fromValue(Money()));
        p.SetValue(L("L_P_UNIT"), QVariant::fromValue(Money()));
        p.SetValue(L("L_VAL_CALC"), QVariant::fromValue(Money()));
    }
    p.SetValue(L("L_DESCRIP"), descripcio);
    // The total of the document on every row, for the layouts that print it from the rows.
    p.SetValue(L("D_TOTAL"), QVariant::fromValue(Money::fromDouble(v.P_TOTAL)));
    if (!p.Post())
        throw Exception(p.LastError().message);
}

void tCarregador::PosaVariable(const QString& nom, const QVariant& valor, dal::FieldType tipus, int decimals)
{
    tLLAvaluador& a = *inf.Avaluador;
    switch (tipus) {
    case dal::FieldType::Date:
    case dal::FieldType::Timestamp:
    case dal::FieldType::Time:
        a.AfegeixVariable(nom, DiaFormula(valor.toDate()));
        break;
    case dal::FieldType::Boolean: a.AfegeixVariable(nom, false); break;
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
    case dal::FieldType::BinaryBlob: a.AfegeixVariable(nom, Text(valor).trimmed()); break;
    default:
        if (decimals > 0 || valor.metaType() == QMetaType::fromType<Money>() || valor.metaType().id() == QMetaType::Double)
            a.AfegeixVariable(nom, Real(valor));
        else
            a.AfegeixVariable(nom, qint32(Enter(valor)));
        break;
    }
}

void tCarregador::CarregaCapcaleraDocument(const tFila& primera)
{
    if (!inf.Avaluador)
        return;
    const QString canal2 = v.Canal.left(2);
    // An open point-of-sale document has no invoice header yet.
    const bool factura = (canal2 == u"C3" || canal2 == u"P3") && !v.Canal.endsWith(L("_PARK"));
    const bool albara = canal2 == u"C2";
    const QString serie = FT(primera, "L_SERIE").isEmpty() ? v.Serie : FT(primera, "L_SERIE");
    const int numDoc = Enter(o.fBuscaValorOpcio(L("numerodocumento")));
    const int cli = FE(primera, "L_NUM_CLI"), pcl = FE(primera, "L_NUM_PCL"), pro = FE(primera, "L_NUM_PRO");
    const int part = cli != 0 ? cli : pcl != 0 ? pcl : pro;
    const int venedor = FE(primera, "L_NUM_VEN");
    const int idioma = inf.NumeroIdioma;
    // The connection the report reads its lines on (a print queue's run has its own).
    dal::Connection& cx = *ConnexioLectura(inf, th);

    // The header: invoice with its party, work order, or the party itself; values bound.
    QString sql;
    QVariantMap par;
    if (factura) {
        sql = compra ? L("SELECT * FROM KDFAC LEFT JOIN KDPRO ON F_NUM_PRO=P_NUMERO WHERE (F_CANAL=:CANAL) AND "
                         "(F_SERIE=:SERIE) AND (F_NUM_FAC=:NUM)")
                     : L("SELECT * FROM KDFAC LEFT JOIN KDCLI ON F_NUM_CLI=C_NUMERO LEFT JOIN KDVEN ON F_NUM_VEN=V_NUMERO "
                         "WHERE (F_CANAL=:CANAL) AND (F_SERIE=:SERIE) AND (F_NUM_FAC=:NUM)");
        par = {{L("CANAL"), v.Canal.left(1)}, {L("SERIE"), serie}, {L("NUM"), numDoc}};
    } else if (v.Canal == u"C5") {
        sql = L("SELECT * FROM KDOTR LEFT JOIN KDCLI ON T_CLI_NUM=C_NUMERO LEFT JOIN KDVEN ON C_NUM_VEN=V_NUMERO "
                "WHERE (T_NUMERO=:NUM)");
        par = {{L("NUM"), numDoc}};
    } else if (!compra) {
        sql = L("SELECT * FROM ") + (cli == 0 && pcl != 0 ? L("KDPCL") : L("KDCLI")) +
              L(" LEFT JOIN KDVEN ON V_NUMERO=:num_ven WHERE (C_NUMERO=:num_cli_pcl)");
        par = {{L("num_ven"), venedor}, {L("num_cli_pcl"), cli != 0 ? cli : pcl}};
    } else {
        sql = L("SELECT * FROM KDPRO WHERE (P_NUMERO=:num_pro)");
        par = {{L("num_pro"), pro}};
    }
    QList<dal::FieldInfo> campsCap;
    {
        dal::Query q(cx, sql);
        for (auto it = par.constBegin(); it != par.constEnd(); ++it)
            q.SetParam(it.key(), it.value());
        try {
            if (!q.Open())
                throw Exception(q.LastError().message);
        } catch (const std::exception&) {
            return;
        }
        for (int c = 0; c < q.FieldCount(); ++c)
            campsCap.append(q.Field(c));
        if (!q.Eof())
            for (int c = 0; c < q.FieldCount(); ++c) {
                const QString nom = q.Field(c).name.toUpper();
                if (!capcalera.contains(nom))
                    capcalera.insert(nom, q.Value(c));
            }
    }
    for (auto it = capcalera.constBegin(); it != capcalera.constEnd(); ++it) {
        if (it.key().startsWith(L("C_")))
            matCLI.fPosaValorOpcio(it.key(), it.value());
        else if (it.key().startsWith(L("P_")))
            matPRO.fPosaValorOpcio(it.key(), it.value());
    }
    auto C = [&](const char* c) { return FT(capcalera, c); };

    // Party's VAT class, special taxes and rates.
    v.C_CL_IVA = Opcio(o, "{solodefinirformato}") == u"S" ? L("E") : C("C_CL_IVA");
    v.P_CL_IVA = Opcio(o, "{solodefinirformato}") == u"S" ? L("E") : C("P_CL_IVA");
    v.ClientTeImpostosEspecials = !compra && C("C_IMPU_ESP") == u"S";
    v.OpcionsEspecials1 = DonaTipusVariable1(compra ? 1 : 0, th);
    v.OpcionsEspecials2 = DonaTipusVariable2(compra ? 1 : 0, th);
    OmpleTaulaIvas(th, v.NIvas);
    v.NIvas[6] = FM(capcalera, compra ? "P_RET_IRPF" : "C_RET_IRPF");
    // An invoice's VAT is the VAT its header holds. The header keeps up to three bands, one per
    // VAT type the lines use, in the order 1, 2, 3, 4, 0: band n is the n-th type used, whatever
    // its number, and carries that type's rates.
    std::array<int, 3> tipusBanda{-1, -1, -1};
    bool capcaleraAmbBandes = false;
    if (factura) {
        bool usat[5] = {false, false, false, false, false};
        for (const tFila& f : files) {
            const int t = NormalitzaTipusIva(FE(f, "L_TIPO_IVA"));
            if (!FT(f, "L_CODIGO").isEmpty() && t >= 0 && t <= 4 && !FM(f, "L_CANTIDAD").isZero() &&
                !FM(f, "L_P_UNIT").isZero())
                usat[t] = true;
        }
        size_t n = 0;
        for (int t : {1, 2, 3, 4, 0})
            if (usat[t] && n < tipusBanda.size())
                tipusBanda[n++] = t;
        for (int b = 1; b <= 3; ++b) {
            const QByteArray k = QByteArray::number(b);
            if (!FM(capcalera, ("F_B_IMPO" + k).constData()).isZero() || !FM(capcalera, ("F_IMP_IVA" + k).constData()).isZero())
                capcaleraAmbBandes = true;
        }
        for (int b = 0; b < 3 && capcaleraAmbBandes; ++b) {
            const int t = tipusBanda[size_t(b)];
            if (t < 1 || t > 3)
                continue;
            const QByteArray k = QByteArray::number(b + 1);
            v.NIvas[size_t(t - 1)] = FM(capcalera, ("F_T_IVA" + k).constData());
            v.NIvas[size_t(t + 2)] = FM(capcalera, ("F_T_RE" + k).constData());
        }
        if (capcaleraAmbBandes && !FM(capcalera, "F_T_IRPF").isZero())
            v.NIvas[6] = FM(capcalera, "F_T_IRPF");
    }

    // Totals of the document per VAT type, from the lines at the prices they print with.
    tAcumulats ac;
    ac.Inicialitza(!factura);
    double articles = 0;
    // A range of tickets adds up each ticket on its own.
    const bool perTiquet = v.Canal == u"TK";
    const int tiquet = FE(primera, "L_NUM_DOC");
    for (const tFila& f : files) {
        if (perTiquet && FE(f, "L_NUM_DOC") != tiquet)
            continue;
        articles += Real(f.value(L("L_CANTIDAD")));
        if (FT(f, "L_CODIGO").isEmpty())
            continue;
        const Money import = CalculaImportLinia(v.Tarifa < 0 ? 0 : v.Tarifa, FM(f, "L_CANTIDAD"), PreuImpres(f),
                                                FM(f, "L_DTO"), FM(f, "L_DTO_GEN"));
        ac.SumaParcial(compra ? eCompra : eVenda, factura, serie == u"_",
                       tKDEnumKDLIN_IVA(NormalitzaTipusIva(FE(f, "L_TIPO_IVA"))), FM(f, "L_DTO_GEN"), FM(f, "L_DTO_PP"),
                       FM(f, "L_P_UNIT"), FM(f, "L_CANTIDAD"), import, Money(), Money(), FM(f, "L_DTO"), v.NIvas, matCLI,
                       matPRO, v.EsTicket, serie, v.Tarifa < 0 ? 0 : v.Tarifa, th, true);
    }
    ac.SumaAcumulats(v.NIvas, compra ? eCompra : eVenda, matCLI, matPRO, v.EsTicket, serie == u"_", th);
    inf.Avaluador->AfegeixVariable(L("NUM_ARTICULOS"), articles);

    // The declared variables, then every field of the header tables.
    for (const tVarDeclarada& d : VariablesDeclarades) {
        if (d.Moneda)
            inf.Avaluador->AfegeixVariable(L(d.Nom), 0.0);
        else
            inf.Avaluador->AfegeixVariable(L(d.Nom), QString());
    }
    QStringList declarades;
    for (const tVarDeclarada& d : VariablesDeclarades)
        declarades << L(d.Nom);
    for (const dal::FieldInfo& c : campsCap) {
        const QString nom = c.name.toUpper();
        if (declarades.contains(nom))
            continue;
        try {
            PosaVariable(nom, capcalera.value(nom), c.type, c.scale);
        } catch (...) {
            // a name another variable already holds with another type keeps that one
        }
    }

    // Party data.
    const bool senseFitxa = part == 0;
    RegistraDestinatari(*inf.Avaluador, DestinatariDocument(capcalera, compra, factura, albara, part, v.EsTicket));

    // The document kind's comment.
    QString coment;
    if (v.Canal == u"C0" || v.Canal == u"C@")
        coment = ValorINI(th, "I_COM_PRES");
    else if (v.Canal == u"P1")
        coment = ValorINI(th, "I_COM_PED");
    else if (v.Canal == u"C1")
        coment.clear();
    else if (canal2 == u"C2")
        coment = ValorINI(th, "I_COM_ALB");
    else if (canal2 == u"C3") {
        coment = ValorINI(th, "I_COM_FAC");
        if (ValorINI(th, "I_IVA_CAJA") == u"S") {
            const QString llegenda = TextInforme(idioma, 32116);
            coment = coment.isEmpty() ? llegenda : llegenda + L(" - ") + coment;
        }
    } else if (v.EsTicket)
        coment = ValorINI(th, "I_COM_TICK");
    Var("P_COMENT", coment);

    const bool c4 = canal2 == u"C4";
    const QString classe = compra ? v.P_CL_IVA : v.C_CL_IVA;
    const int titolIva = kdimpressio::TitolColumnaIva(compra, v.EsTicket, v.Tarifa, serie, classe);
    Var("P_COL_IVA", titolIva != 0 && !c4 ? TextInforme(idioma, titolIva) : QString());
    if (!c4) {
        QString titDto;
        const bool nivell5 = !compra && !v.EsTicket && v.Tarifa == 5;
        FormataPercentatge(true, idioma, titDto, nivell5 ? Money() : FM(primera, "L_DTO_GEN"), FM(primera, "L_DTO_PP"));
        Var("P_TITDTO", titDto);
        QString titReq, titIva;
        TextRetencioIva(!compra, matCLI, matPRO, true, idioma, part, v.EsTicket, titReq);
        TextClasseIva(!compra, matCLI, matPRO, true, idioma, part, v.EsTicket, titIva);
        Var("P_TITREQ", titReq);
        Var("P_TITIVA", titIva);
    }
    // The legends of the special taxes: sales to a customer who pays them, with the tax on.
    inf.Avaluador->AfegeixVariable(L("EsCER"), !compra && v.ClientTeImpostosEspecials && SectorCarniActiu(th));
    inf.Avaluador->AfegeixVariable(L("EsIBEE"), !compra && v.ClientTeImpostosEspecials && ImpostSucreActiu(th));

    // VAT bands: the first three types, in the order 1, 2, 3, 0, 4, whose sum is not 0.
    if (!c4) {
        const bool recarrecAmbRetencio = !compra && v.C_CL_IVA == u"R" && !FM(capcalera, "C_RET_IRPF").isZero();
        int banda = 0;
        const char lletres[] = {'A', 'B', 'C'};
        for (int tipus : {1, 2, 3, 0, 4}) {
            if (banda >= 3 || ac.DesglosatIva[size_t(tipus)].Suma.isZero())
                continue;
            const QString l = QString(QChar(lletres[banda]));
            auto nom = [&](const char* p) { return L(p) + l; };
            tAcumulatIva b = ac.DesglosatIva[size_t(tipus)];
            inf.Avaluador->AfegeixVariable(nom("P_SUMA"), b.Suma.toDouble());
            inf.Avaluador->AfegeixVariable(nom("P_DTO"), (std::abs(b.TotDto.toDouble()) + std::abs(b.TotPP.toDouble())));
            const bool especial = EsTipusIvaDepartamentEspecial(tipus, th) && !ValorINI(th, "I_DEP_SUP").isEmpty();
            Money pIva = tipus >= 1 && tipus <= 3 ? v.NIvas[size_t(tipus - 1)] : Money();
            Money pRec = tipus >= 1 && tipus <= 3 ? v.NIvas[size_t(tipus + 2)] : Money();
            if (capcaleraAmbBandes) {
                // The header's band of this type: its base, rates and tax; the surcharge is the
                // surcharge rate's share of the band's tax amount.
                const auto it = std::find(tipusBanda.begin(), tipusBanda.end(), tipus);
                b.Base = b.ImpIva = b.ImpRec = Money();
                pIva = pRec = Money();
                if (it != tipusBanda.end()) {
                    const QByteArray k = QByteArray::number(int(it - tipusBanda.begin()) + 1);
                    b.Base = FM(capcalera, ("F_B_IMPO" + k).constData());
                    pIva = FM(capcalera, ("F_T_IVA" + k).constData());
                    pRec = FM(capcalera, ("F_T_RE" + k).constData());
                    const Money impost = FM(capcalera, ("F_IMP_IVA" + k).constData());
                    b.ImpRec = pRec.isZero() ? Money()
                                             : ArrodoneixA2Decimals(DivideixMoneda(MultiplicaMoneda(b.Base, pRec),
                                                                                   Money::fromInteger(100)));
                    b.ImpIva = impost - b.ImpRec;
                }
            }
            inf.Avaluador->AfegeixVariable(nom("P_BASE"), especial ? 0.0 : b.Base.toDouble());
            Money& factE = banda == 0 ? v.FacturaE_P_IMPRECA : banda == 1 ? v.FacturaE_P_IMPRECB : v.FacturaE_P_IMPRECC;
            if (recarrecAmbRetencio) {
                inf.Avaluador->AfegeixVariable(nom("P_IMPIVA"), (b.ImpIva + b.ImpRec).toDouble());
                factE = b.ImpRec;
                QString t;
                const bool iva = !pIva.isZero() && !b.ImpIva.isZero();
                const bool rec = !pRec.isZero() && !b.ImpRec.isZero();
                if (iva && rec)
                    t = FormataPercentatgeUnDecimal(pIva, false) + u'+' + PercentatgeText(pRec);
                else if (rec)
                    t = PercentatgeText(pRec);
                else
                    t = PercentatgeText(pIva);
                inf.Avaluador->AfegeixVariable(nom("P_IVA"), t);
            } else {
                inf.Avaluador->AfegeixVariable(nom("P_IMPIVA"), b.ImpIva.toDouble());
                inf.Avaluador->AfegeixVariable(nom("P_IMPREC"), b.ImpRec.toDouble());
                factE = Money();
                if (!pIva.isZero() && !b.ImpIva.isZero())
                    inf.Avaluador->AfegeixVariable(nom("P_IVA"), PercentatgeText(pIva));
                if (!pRec.isZero() && !b.ImpRec.isZero())
                    inf.Avaluador->AfegeixVariable(nom("P_REC"), PercentatgeText(pRec));
            }
            ++banda;
        }
        const Money retencio = capcaleraAmbBandes ? FM(capcalera, "F_RET_IRPF") : ac.ImpIRPF;
        if (!retencio.isZero()) {
            Var("P_RECA", PercentatgeText(v.NIvas[6]));
            VarM("P_IMPRECA", retencio);
        }
    }

    // Payment method, terms and bank.
    if (!v.EsTicket)
        Var("P_FORPAGO", TextFormaPago(FT(primera, "L_FOR_PAGO"), compra, false, idioma));
    int venciments = 5;
    for (tLLFormula* fo : inf.FormulesBandes()) {
        const QString e = fo->Formula.trimmed().toUpper();
        const qsizetype p = e.indexOf(L("P_FEC_VEN"));
        if (p >= 0)
            venciments = std::max(venciments, TextAEnter(e.mid(p + 9, 3)));
    }
    QStringList imports, dates, ibans, bics;
    bool totsAmbIban = false;
    if (!v.EsTicket && Opcio(o, "{solodefinirformato}") != u"S") {
        if (factura) {
            DonaRebutsFactura(th, compra ? eCompra : eVenda, serie, numDoc, capcalera.value(L("F_FECH_FAC")).toDate(),
                              imports, dates, ibans, bics, totsAmbIban);
        }
    }
    for (int n = 1; n <= venciments; ++n) {
        const QString s = QString::number(n);
        const bool hi = n <= dates.size();
        const QDate d = hi ? QDate::fromString(dates[n - 1], L("dd/MM/yyyy")) : QDate();
        inf.Avaluador->AfegeixVariable(L("P_FEC_VEN") + s, DiaFormula(d));
        inf.Avaluador->AfegeixVariable(L("P_IMP_VEN") + s, hi ? TextAMoneda(imports.value(n - 1)).toDouble() : 0.0);
        inf.Avaluador->AfegeixVariable(L("P_IBAN_VEN") + s, hi ? ibans.value(n - 1) : QString());
        inf.Avaluador->AfegeixVariable(L("P_BIC_VEN") + s, hi ? bics.value(n - 1) : QString());
    }
    if (!compra && !v.EsTicket && serie != u"_" && (!factura || totsAmbIban)) {
        Var("P_ENT_BCO", C("C_ENT_BCO"));
        Var("P_LOC_BCO", C("C_LOC_BCO"));
        if (!C("C_IBAN_BCO").isEmpty()) {
            Var("P_IBAN_BCO", C("C_IBAN_BCO"));
            Var("P_BIC_BCO", C("C_BIC_BCO"));
        }
    }
    const Money total = factura ? FM(capcalera, "F_TOTAL") : ac.Total;
    VarM("P_TOTAL", total);
    v.P_TOTAL = total.toDouble();

    // Table data of the restaurant and hotel programs.
    if (ExisteixGLOB() && GLOB().Programa2B() != u"KD") {
        if (o.ExisteixOpcio(L("P_MESA")))
            inf.Avaluador->AfegeixVariable(L("P_MESA"), qint32(Enter(o.fBuscaValorOpcio(L("P_MESA")))));
        if (o.ExisteixOpcio(L("P_PERSONAS")))
            inf.Avaluador->AfegeixVariable(L("P_PERSONAS"), qint32(Enter(o.fBuscaValorOpcio(L("P_PERSONAS")))));
        if (o.ExisteixOpcio(L("HABITACION")))
            Var("P_HABITACI", Opcio(o, "HABITACION"));
        if (o.ExisteixOpcio(L("CLIENTE_MARPUL")))
            inf.Avaluador->AfegeixVariable(L("P_CLI_HOT"), qint32(Enter(o.fBuscaValorOpcio(L("CLIENTE_MARPUL")))));
    }
    bool valorat = Opcio(o, "{ticketSenseValorar}") != u"S";
    if (v.Canal == u"C2")
        valorat = C("C_ALB_VAL") == u"S";
    else if (v.Canal == u"P1")
        valorat = C("P_PED_VAL") == u"S";
    inf.Avaluador->AfegeixVariable(L("VALORADO"), valorat);
    Var("P_DOC", v.Canal == u"C3"   ? serie + u'-' + QString::number(FE(primera, "L_NUM_DOC"))
                 : v.Canal == u"C4" ? QString::number(FE(primera, "L_NUM_ALB"))
                                    : QString::number(FE(primera, "L_NUM_DOC")));

    // Work orders.
    if (v.Canal == u"C5") {
        inf.Avaluador->AfegeixVariable(L("P_NUM_CLPR"), qint32(FE(capcalera, "T_CLI_NUM")));
        Var("P_EMPRESA", C("T_CLI_EMP"));
        Var("P_NOM_FIS", C("C_NOM_FIS"));
        Var("P_DOMICIL", C("T_CLI_DOM"));
        Var("P_LOCALID", C("T_CLI_LOC"));
        Var("P_NIF", C("T_CLI_NIF"));
        Var("P_COMENT", C("T_COMENTAR"));
        Var("P_ART_COD", C("T_ART_COD"));
        Var("P_ART_DESC", C("T_ART_DESC"));
        Var("P_ART_SER", C("T_ART_SER"));
        Var("P_OBS_ORT", C("T_OBSERVAC"));
        v.P_OBS_ORT = Text(capcalera.value(L("T_OBSERVAC")));
        Var("P_CLI_TEL", C("T_CLI_TEL"));
        Var("P_COMENTAR", C("T_COMENTAR"));
        Var("P_ESTADO", C("T_ESTADO"));
        inf.Avaluador->AfegeixVariable(L("P_CLAVE"), qint32(FE(capcalera, "T_CLAVE")));
    }
    // Quotations and templates without a party: the free-text customer.
    if ((v.Canal == u"C@" || v.Canal == u"C0") && senseFitxa && ambClientLliure) {
        Var("P_EMPRESA", nomLliure);
        Var("P_DOMICIL", domLliure);
        Var("P_LOCALID", locLliure);
        Var("P_NIF", nifLliure);
    }
    v.CapcaleraLlegida = true;
}

void tCarregador::FoldFacturaGlobal()
{
    MemoryTable& p = *v.Pipe;
    // Rows grouped by delivery note: one row per VAT rate with its sum, the first carrying the
    // delivery note's heading.
    struct Grup {
        int Albara = 0;
        QDate Data;
        QMap<int, Money> Sumes;
    };
    QList<Grup> grups;
    p.First();
    for (; !p.Eof(); p.Next()) {
        const int alb = Enter(p.Value(L("L_NUM_ALB")));
        if (grups.isEmpty() || grups.last().Albara != alb) {
            grups.append({alb, p.Value(L("L_FECH_DOC")).toDate(), {}});
        }
        grups.last().Sumes[Enter(p.Value(L("L_IVA")))] += Moneda(p.Value(L("L_IMPORTE")));
    }
    p.First();
    while (!p.Eof())
        if (!p.Delete())
            break;
    v.ID = 1;
    int linia = 0;
    for (const Grup& g : grups) {
        bool primera = true;
        for (auto it = g.Sumes.constEnd(); it != g.Sumes.constBegin();) {
            --it;
            if (it.value().isZero())
                continue;
            p.Append();
            p.SetValue(L("ID"), v.ID++);
            p.SetValue(L("L_LINEA"), ++linia);
            p.SetValue(L("L_CODIGO"), QString());
            p.SetValue(L("L_DESCRIP"), primera ? TextInforme(inf.NumeroIdioma, 32171) + u' ' + QString::number(g.Albara) +
                                                     u' ' + g.Data.toString(L("dd/MM/yy"))
                                               : QString());
            p.SetValue(L("L_NUM_ALB"), 0);
            p.SetValue(L("L_IVA"), it.key());
            p.SetValue(L("L_DTO"), QVariant::fromValue(Money()));
            p.SetValue(L("L_CANTIDAD"), QVariant::fromValue(Money()));
            p.SetValue(L("L_P_UNIT"), QVariant::fromValue(Money()));
            p.SetValue(L("L_IMPORTE"), QVariant::fromValue(it.value()));
            p.SetValue(L("D_SERIE"), v.Serie);
            p.SetValue(L("D_NUM_DOC"), Enter(o.fBuscaValorOpcio(L("numerodocumento"))));
            if (!p.Post())
                throw Exception(p.LastError().message);
            primera = false;
        }
    }
}

void tCarregador::SaltaComentarisInterns()
{
    while (interns && seguent < files.size() && FT(files[seguent], "L_CODIGO").isEmpty() &&
           Text(files[seguent].value(L("L_DESCRIP"))).startsWith(u'-')) {
        if (seguent + 1 < files.size() && FT(files[seguent + 1], "L_USUARIO") == u"~")
            ++seguent;
        ++seguent;
    }
}

// Room for a picture: the picture of an article printed on a line may reach below its band.
// Before a line whose article has a card picture of its own, empty rows (one detail band each)
// are appended while the height the previous picture still covers is above 0, so that the two
// pictures do not overlap. Answers how many were appended.
int tCarregador::AfegeixEspaiImatge(const tFila& f)
{
    if (!inf.CalFerTestSaltPlanaSiImatgeMassaGran || th == nullptr || !tKDVECLImpressio::OnArticleAmbImatgeFitxa)
        return 0;
    double resta = inf.HeightCmOcupatPerImatgeAnterior;
    double banda = 0;
    for (int b = 0; b < inf.Bandas->Count() && banda <= 0; ++b)
        if (inf.Bandas->fGetBanda(b)->TipoBanda == tLLTB_Detalle)
            banda = inf.Bandas->fGetBanda(b)->HeightCm;
    const QString codi = FT(f, "L_CODIGO");
    if (resta <= 0 || banda <= 0 || codi.isEmpty() || codi == u"0" || !tKDVECLImpressio::OnArticleAmbImatgeFitxa(*th, codi))
        return 0;
    MemoryTable& p = *v.Pipe;
    int n = 0;
    for (; resta > 0; resta -= banda, ++n) {
        int ultimaLinia = 0;
        if (!p.IsEmpty()) {
            p.GotoRecNo(int(p.RecordCount()) - 1);
            ultimaLinia = Enter(p.Value(L("L_LINEA")));
        }
        p.Append();
        p.SetValue(L("ID"), v.ID++);
        p.SetValue(L("L_LINEA"), ultimaLinia + 1);
        p.SetValue(L("L_NUM_ALB"), FE(f, "L_NUM_ALB"));
        if (!p.Post())
            throw Exception(p.LastError().message);
    }
    return n;
}

bool tCarregador::AfegeixSeguent(int* parBuides)
{
    SaltaComentarisInterns();
    if (seguent >= files.size())
        return false;
    const tFila f = files[seguent];
    if (capcaleraPendent) {
        // The header first: the lines' VAT column follows the party's class and rates.
        CarregaCapcaleraDocument(f);
        capcaleraPendent = false;
    }
    const int buides = AfegeixEspaiImatge(f);
    if (parBuides != nullptr)
        *parBuides = buides;
    AfegeixFila(f, seguent);
    ++seguent;
    return true;
}

void tCarregador::Retalla(int parBuides)
{
    // Only the rows just appended (the empty rows before a picture and the line) and the one
    // before them stay; the engine is told how many rows went from the front, so that its way
    // back to the last row read still finds that row. The first row appended is the current one.
    MemoryTable& p = *v.Pipe;
    const int actual = v.ID - 1 - parBuides;
    int tretes = 0;
    while (p.GotoRecNo(0) && Enter(p.Value(L("ID"))) < actual - 1) {
        if (!p.Delete())
            break;
        ++tretes;
    }
    if (tretes > 0)
        o.fPosaValorOpcio(L("{FilasPIPEQuitadas}"), Enter(o.fBuscaValorOpcio(L("{FilasPIPEQuitadas}"))) + tretes);
    p.GotoRecNo(int(p.RecordCount()) - 1 - parBuides);
}

void tCarregador::Primer()
{
    compra = v.Canal.startsWith(u'P');
    LlegeixFiles();
    if (v.Pipe == nullptr)
        CreaPipe();
    else {
        v.Pipe->First();
        while (!v.Pipe->Eof())
            if (!v.Pipe->Delete())
                break;
    }
    v.ID = 1;
    seguent = 0;
    capcaleraPendent = true;
    const QString canal = v.Canal;
    // The party of quotations and templates without one: the free-text customer.
    if ((canal == u"C@" || canal == u"C0") && !files.isEmpty()) {
        const int pcl = FE(files[0], "L_NUM_PCL");
        const int part = pcl != 0 ? pcl : FE(files[0], "L_NUM_CLI");
        if (part == 0)
            LlegeixClientSenseFitxa(seguent);
    }
    interns = canal.startsWith(L("C3")) || canal.startsWith(L("P3")) || canal.startsWith(L("TK"));
    global = o.fBuscaValorOpcio(L("{factura_global}")).toString() == u"S";
    // The letterhead alone prints once, from one row that holds no line.
    senseLinies = Opcio(o, "{solodefinirformato}") == u"S" || (canal == u"C5" && files.isEmpty()) ||
                  canal == u"TK_MEMBRETE";
    if (senseLinies) {
        v.Pipe->Append();
        v.Pipe->SetValue(L("ID"), v.ID++);
        v.Pipe->Post();
        CarregaCapcaleraDocument(files.isEmpty() ? tFila() : files[0]);
        capcaleraPendent = false;
    } else if (global) {
        while (AfegeixSeguent()) {
        }
        FoldFacturaGlobal();
        MemoryTable& p = *v.Pipe;
        for (p.First(); !p.Eof(); p.Next()) {
            p.Edit();
            p.SetValue(L("D_TOTAL"), QVariant::fromValue(Money::fromDouble(v.P_TOTAL)));
            p.Post();
        }
    } else {
        AfegeixSeguent();
    }
    SaltaComentarisInterns();
    v.QuedenLinies = !senseLinies && !global && seguent < files.size();
    v.Pipe->First();
}

void tCarregador::CapcaleraTiquetSeguent()
{
    MemoryTable* p = v.Pipe;
    if (p == nullptr || v.Canal != u"TK")
        return;
    const int pos = p->RecNo();
    const int actual = p->Eof() ? -1 : Enter(p->Value(L("L_NUM_DOC")));
    int seguent = -1;
    if (p->Next() && !p->Eof())
        seguent = Enter(p->Value(L("L_NUM_DOC")));
    if (pos >= 0)
        p->GotoRecNo(pos);
    if (seguent < 0 || seguent == actual)
        return;
    for (const tFila& f : files)
        if (FE(f, "L_NUM_DOC") == seguent) {
            o.fPosaValorOpcio(L("numerodocumento"), seguent);
            CarregaCapcaleraDocument(f);
            break;
        }
}

void tCarregador::Seguent()
{
    int buides = 0;
    if (senseLinies || global || !AfegeixSeguent(&buides)) {
        v.QuedenLinies = false;
        return;
    }
    Retalla(buides);
    SaltaComentarisInterns();
    v.QuedenLinies = seguent < files.size();
}

}  // namespace

tKDVECLVariablesDocument::~tKDVECLVariablesDocument() = default;

// ---- Rules without a database ----

namespace kdimpressio {

QString GrupFormats(const QString& c)
{
    if (c == u"C@" || c.startsWith(L("C0")))
        return L("VECP");
    if (c == u"C1")
        return L("VECC");
    if (c.startsWith(L("C2")))
        return L("VECA");
    if (c == u"C3" || c == u"C3_PARK")
        return L("VECF");
    if (c == u"C5")
        return L("OTFX");
    if (c == u"P0" || c == u"P1")
        return L("COCP");
    if (c == u"P2")
        return L("CORP");
    if (c == u"P3")
        return L("COEF");
    return {};
}

QString FormatDefecte(const QString& g) { return g.isEmpty() ? QString() : L("KD") + g + L("01"); }

QString CanalFormat(const QString& c, bool parEsTicket)
{
    if (c == u"C3A")
        return L("C2");
    if ((c == u"C3" && parEsTicket) || c == u"TK_MEMBRETE")
        return L("TK");
    // A consumption prints with the quotation's formats.
    if (c == u"C4")
        return L("C0");
    return c;
}

QString TaulesConstructor(const QString& c)
{
    if (c == u"P1" || c == u"P2")
        return L("KDINI,KDLIN,KDPRO,KDART,KDSEC");
    if (c == u"P3")
        return L("KDINI,KDLIN,KDFAC,KDPRO,KDART,KDSEC");
    if (c == u"C0" || c == u"C1" || c == u"C2")
        return L("KDINI,KDLIN,KDCLI,KDVEN,KDART,KDSEC");
    if (c == u"C3")
        return L("KDINI,KDLIN,KDFAC,KDCLI,KDVEN,KDART,KDSEC");
    if (c == u"C5")
        return L("KDINI,KDLIN,KDOTR,KDCLI,KDVEN,KDART,KDSEC");
    if (c.startsWith(L("TK")))
        return L("KDINI,KDTPV,KDTPL,KDTIK,KDART,KDSEC");
    return {};
}

int DonaIdiomaImpressio(int parIdioma, int parImpressora, int parIdiomaUsuari, int parIdiomaUsuari2)
{
    int r = parIdioma;
    if (r == 0)
        r = parImpressora == 2 ? parIdiomaUsuari2 : parIdiomaUsuari;
    return r >= 1 && r <= 9 ? r : 1;
}

QString NomFitxerReimpressio(const QString& f, const QString& parSerie, const QString& parNumero)
{
    const QFileInfo fi(f);
    const QString ext = fi.suffix();
    const QString base = ext.isEmpty() ? f : f.left(f.size() - ext.size() - 1);
    return base + parSerie.trimmed() + parNumero.trimmed() + (ext.isEmpty() ? QString() : u'.' + ext);
}

int TextDescripcio(const QString& c, bool parProforma)
{
    if (c == u"C@")
        return 39759;
    if (c == u"C0")
        return parProforma ? 39755 : 39750;
    if (c == u"C1" || c == u"P1")
        return 39751;
    if (c.startsWith(L("C2")) || c == u"C3A" || c == u"P2")
        return 39752;
    if (c == u"C3" || c == u"C3_PARK" || c == u"P3")
        return 39753;
    if (c == u"P0")
        return 39758;
    if (c == u"C5")
        return 39760;
    if (c == u"C4")
        return 39761;
    return 0;
}

int DtoLin(double x) { return AjustaDescompte(int(x)); }

QString LiniaObservacio(const QString& parText, int parLinia)
{
    if (parLinia <= 0)
        return {};
    QString t = parText;
    t.remove(u'\n');
    QStringList linies;
    for (QString l : t.split(u'\r')) {
        while (l.size() > 60) {
            qsizetype tall = l.left(60).lastIndexOf(u' ');
            if (tall <= 0)
                tall = 60;
            linies << l.left(tall);
            l = l.mid(tall).startsWith(u' ') && tall < 60 ? l.mid(tall + 1) : l.mid(tall);
        }
        linies << l;
    }
    return parLinia <= linies.size() ? linies[parLinia - 1] : QString();
}

int TextTitol(const QString& c, bool parProforma, double parTotal, int parNumCopia)
{
    if (c == u"C0")
        return parProforma ? 32106 : 32104;
    if (c == u"C@")
        return 32107;
    if (c.startsWith(L("C2")))
        return 32121;
    if (c.startsWith(L("C4")))
        return 32105;
    if (parNumCopia < 2)
        return parTotal >= 0 ? 32100 : 32102;
    return parTotal >= 0 ? 32101 : 32103;
}

int TitolColumnaIva(bool parCompra, bool parEsTicket, int parTarifa, const QString& parSerie, const QString& parClasseIva)
{
    if (!parCompra && !parEsTicket && parTarifa == 5)
        return 32111;
    if (parSerie.trimmed() == u"_")
        return 0;
    const QChar c = parClasseIva.isEmpty() ? QChar(u' ') : parClasseIva.at(0).toUpper();
    if (!parCompra ? QStringLiteral("CDEGVX").contains(c) : QStringLiteral("CEIV").contains(c))
        return 0;
    return 32110;
}

}  // namespace kdimpressio

// ---- The line query ----

namespace {
// The joins the company's options add to a line query: a column right after the first "SELECT",
// a join right before the first "LEFT JOIN" (the supplier references' before the first "WHERE").
// The print language is bound.
void AfegeixUnionsOpcions(tKDConsultaLinies& r, const QString& canal, const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    const QString codi = canal.endsWith(L("_PARK")) ? L("V_CODIGO") : canal.startsWith(L("TK")) ? L("T_CODIGO") : L("L_CODIGO");
    const bool compra = canal.startsWith(u'P');
    auto columna = [&](const QString& c) {
        const qsizetype p = r.SQL.indexOf(L("SELECT"), 0, Qt::CaseInsensitive);
        if (p >= 0)
            r.SQL.insert(p + 6, c);
    };
    auto unio = [&](const QString& j, const char* abans) {
        const qsizetype p = r.SQL.indexOf(L(abans), 0, Qt::CaseInsensitive);
        if (p >= 0)
            r.SQL.insert(p, j + u' ');
    };
    if (MultiliniaActiu(th) && DonaTipusVariables12(compra ? 1 : 0, th) == topc12_DescripcioLlarga) {
        columna(L("  NUMLINEASMULTI,"));
        unio(L(" LEFT JOIN (SELECT COUNT(*) AS NUMLINEASMULTI,K_CODIGO FROM KDDMM GROUP BY K_CODIGO ORDER BY K_CODIGO) AS "
               "KDDMM ON K_CODIGO=") + codi,
             "LEFT JOIN");
    } else if (IdiomesActius(th)) {
        columna(L("  K_DESCRIP,"));
        unio(L(" LEFT JOIN KDDMM ON ") + codi + L("=K_CODIGO AND K_LINEA=:KDIDIOMA"), "LEFT JOIN");
        r.Parametres.insert(L("KDIDIOMA"), Enter(o.fBuscaValorOpcio(L("{NumeroIdioma}"))));
    }
    if (TracabilitatActiva(th) && codi == u"L_CODIGO") {
        columna(L(" Z_FECHA AS L_FECH_PAR,"));
        unio(L(" LEFT JOIN KDPAR ON L_CODIGO=Z_CODIGO AND Z_PARTIDA=L_ADIC2"), "LEFT JOIN");
    }
    if (PreusEspecialsActius(th)) {
        columna(L(" DISTINCT  Q_REF_PROV,"));
        unio(compra ? L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=L_NUM_PRO) ")
                    : L(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) "),
             "WHERE");
    }
}
}  // namespace

tKDConsultaLinies ConsultaLiniesDocument(const tZ72Opcions& o, const QString& parSQLInforme, tZ72DadesDeThread* th)
{
    tKDConsultaLinies r;
    QString canal = Opcio(o, "canal").trimmed();
    const QString serie = Opcio(o, "serie").trimmed();
    const int numero = Enter(o.fBuscaValorOpcio(L("numerodocumento")));
    r.Parametres.insert(L("KDSERIE"), serie);
    r.Parametres.insert(L("KDNUMDOC"), numero);
    if (canal.startsWith(L("C2PS"))) {
        r.Parametres.insert(L("KDNUMPED"), TextAEnter(canal.mid(5)));
        r.SQL = L("SELECT KDLIN.*,KDART.*,KDSEC.* FROM KDLIN LEFT JOIN KDART ON L_CODIGO=A_CODIGO LEFT JOIN KDSEC ON "
                  "A_SECCION=S_NUMERO WHERE (L_SERIE=:KDSERIE) AND (((L_CANAL='C2') AND (L_NUM_DOC=:KDNUMDOC)) OR "
                  "((L_CANAL='C1') AND (L_NUM_DOC=:KDNUMPED))) ORDER BY L_CANAL DESC,L_LINEA");
        AfegeixUnionsOpcions(r, canal, o, th);
        return r;
    }
    const QString albDinsFac = Opcio(o, "{num_alb_dinsfac}").trimmed();
    bool albNumeric = false;
    const int numAlb = albDinsFac.toInt(&albNumeric);
    QString select, canalExpr, where;
    if (canal == u"C3A")
        select = L("L_NUM_ALB AS L_NUM_DOC,");
    if (albNumeric) {
        canalExpr = L("'C3'");
    } else {
        canalExpr = L(":KDCANAL");
        r.Parametres.insert(L("KDCANAL"), canal == u"C3A" ? L("C3") : canal.left(2));
    }
    // A consumption too is its internal number: another document of the account with the same
    // number is not printed with it.
    if (o.ExisteixOpcio(L("{numerodocumentofinintervalo}"))) {
        where = L("((L_NUM_DOC>=:KDNUMDOC) AND (L_NUM_DOC<=:KDNUMFIN))");
        r.Parametres.insert(L("KDNUMFIN"), Enter(o.fBuscaValorOpcio(L("{numerodocumentofinintervalo}"))));
    } else {
        where = L("(L_NUM_DOC=:KDNUMDOC)");
    }
    where += u' ';
    if (canal == u"C3A" || albNumeric) {
        where += L("AND (COALESCE(L_NUM_ALB,0)=:KDNUMALB) ");
        r.Parametres.insert(L("KDNUMALB"), albNumeric ? numAlb : 0);
    }
    const QString s = parSQLInforme;
    const bool propia = s.contains(L("[expresion_select]"), Qt::CaseInsensitive) &&
                        s.contains(L("[expresion_canal]"), Qt::CaseInsensitive) &&
                        s.contains(L("[expresion_where]"), Qt::CaseInsensitive);
    const QString base = propia ? s
                                : L("SELECT [expresion_select] KDLIN.*,KDART.*,KDSEC.* FROM KDLIN LEFT JOIN KDART ON "
                                    "L_CODIGO=A_CODIGO LEFT JOIN KDSEC ON A_SECCION=S_NUMERO WHERE "
                                    "(L_CANAL=[expresion_canal]) AND (L_SERIE=[serie]) AND [expresion_where] ORDER BY "
                                    "L_NUM_DOC,L_LINEA");
    // The placeholders are filled here; series and numbers stay bound parameters.
    r.SQL = ReemplacaMarcadors(base, [&](const QString& clau, QString& res) {
        const QString k = clau.toLower();
        if (k == u"expresion_select")
            res += select;
        else if (k == u"expresion_canal")
            res += canalExpr;
        else if (k == u"expresion_where")
            res += where;
        else if (k == u"serie")
            res += L(":KDSERIE");
        else if (k == u"numerodocumento")
            res += L(":KDNUMDOC");
        else
            res += u'[' + clau + u']';
    });
    if (!OpcioEs(o, "{solodefinirformato}", "S"))
        AfegeixUnionsOpcions(r, canal, o, th);
    return r;
}

tKDConsultaLinies ConsultaLiniesTPV(const tZ72Opcions& o, tZ72DadesDeThread* th, const QDate& parData)
{
    tKDConsultaLinies r;
    const QString canal = Opcio(o, "canal").trimmed();
    // The series is a literal of the select list (an untyped parameter there is refused by
    // Firebird); numbers are bound.
    const QString codiSerie = Opcio(o, "serie").trimmed().left(1);
    const QString serie = dal::QuoteString(codiSerie.isEmpty() ? L(" ") : codiSerie);
    const int numero = Enter(o.fBuscaValorOpcio(L("numerodocumento")));
    if (canal.endsWith(L("_PARK"))) {
        // An open document: its stored lines under the names of document lines. A delivery note
        // not yet posted takes the company's next delivery-note number.
        int numDoc = numero;
        if (canal == u"C2_PARK")
            numDoc = TextAEnter(ValorINI(th, "I_N_ALBAR"));
        const QString data = L("CAST('") + (parData.isValid() ? parData : QDate::currentDate()).toString(L("yyyy-MM-dd")) +
                             L("' AS DATE)");
        r.SQL = L("SELECT KDART.*,KDSEC.*,KDTPV.V_NUM_CAP,KDTPL.V_CODIGO,KDTPL.V_SECCION,'") + canal.left(2) +
                L("' AS L_CANAL,") + serie + L(" AS L_SERIE,") + QString::number(numDoc) +
                L(" AS L_NUM_DOC,KDTPL.V_LINEA AS L_LINEA,") + QString::number(canal == u"C2_PARK" ? numDoc : 0) +
                L(" AS L_NUM_ALB,KDTPV.V_CLIENTE AS L_NUM_CLI,NULLIF(0,0) AS L_NUM_PCL,"
                  "NULLIF(0,0) AS L_NUM_PRO,KDTPV.V_DTO_GRAL AS L_DTO_GEN,KDTPV.V_DTO_PP AS L_DTO_PP,"
                  "KDTPV.V_FOR_PAGO AS L_FOR_PAGO,KDTPV.V_REM_BCO AS L_REM_BCO,") +
                data + L(" AS L_FECH_DOC,") + data +
                L(" AS L_FECH_ENT,KDTPL.V_CODIGO AS L_CODIGO,KDTPL.V_DESCRIP AS L_DESCRIP,' ' AS L_ATTR,' ' AS L_ADIC1,"
                  "' ' AS L_ADIC2,KDTPL.V_TIPO_IVA AS L_TIPO_IVA,KDTPL.V_DTO AS L_DTO,KDTPL.V_P_UNIT AS L_P_UNIT,"
                  "KDTPL.V_CANTIDAD AS L_CANTIDAD,0 AS L_IMP_COM,0 AS L_IMP_BEN,0 AS L_ALMACEN_E,0 AS L_ALMACEN_S,"
                  "KDTPV.V_VEN_CAM AS L_NUM_VEN,0 AS L_ST_STOCK,' ' AS L_USUARIO "
                  "FROM KDTPL LEFT JOIN KDTPV ON KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP "
                  "LEFT JOIN KDART ON KDTPL.V_CODIGO=A_CODIGO LEFT JOIN KDSEC ON KDTPL.V_SECCION=S_NUMERO "
                  "WHERE KDTPV.V_NUM_CAP=:KDNUMCAP ORDER BY KDTPL.V_LINEA");
        r.Parametres.insert(L("KDNUMCAP"), Enter(o.fBuscaValorOpcio(L("{num_cap}"))));
    } else {
        // Posted tickets, one or a range.
        r.SQL = L("SELECT KDART.*,KDSEC.*,T_CODIGO,T_SECCION,'TK' AS L_CANAL,") + serie +
                L(" AS L_SERIE,T_NUMERO AS L_NUM_DOC,T_LINEA AS L_LINEA,0 AS L_NUM_ALB,0 AS L_NUM_CLI,"
                  "NULLIF(0,0) AS L_NUM_PCL,NULLIF(0,0) AS L_NUM_PRO,0 AS L_DTO_GEN,0 AS L_DTO_PP,"
                  "'00000' AS L_FOR_PAGO,0 AS L_REM_BCO,T_FECHA AS L_FECH_DOC,T_FECHA AS L_FECH_ENT,T_CODIGO AS L_CODIGO,"
                  "T_DESCRIP AS L_DESCRIP,' ' AS L_ATTR,' ' AS L_ADIC1,' ' AS L_ADIC2,T_TIP_IVA AS L_TIPO_IVA,"
                  "T_DTO AS L_DTO,T_P_UNIT AS L_P_UNIT,T_CANTIDAD AS L_CANTIDAD,T_IMP_COM AS L_IMP_COM,"
                  "T_IMP_BEN AS L_IMP_BEN,0 AS L_ALMACEN_E,T_ALMACEN AS L_ALMACEN_S,T_VEN_CAM AS L_NUM_VEN,"
                  "0 AS L_ST_STOCK,' ' AS L_USUARIO FROM KDTIK LEFT JOIN KDART ON T_CODIGO=A_CODIGO "
                  "LEFT JOIN KDSEC ON T_SECCION=S_NUMERO WHERE (T_NUMERO>=:KDNUMDOC) AND (T_NUMERO<=:KDNUMFIN) "
                  "ORDER BY T_NUMERO,T_LINEA");
        r.Parametres.insert(L("KDNUMDOC"), numero);
        r.Parametres.insert(L("KDNUMFIN"), o.ExisteixOpcio(L("{numerodocumentofinintervalo}"))
                                               ? Enter(o.fBuscaValorOpcio(L("{numerodocumentofinintervalo}")))
                                               : numero);
    }
    AfegeixUnionsOpcions(r, canal, o, th);
    return r;
}

// ---- The addressee ----

tKDDestinatariDocument DestinatariDocument(const QMap<QString, QVariant>& parCapcalera, bool parCompra,
                                           bool parFactura, bool parAlbara, int parNumeroPart, bool parEsTicket)
{
    auto C = [&](const char* c) { return FT(parCapcalera, c); };
    tKDDestinatariDocument d;
    d.Numero = parNumeroPart;
    if (!parCompra) {
        const bool envio = parAlbara && !C("C_NOM_ENV").isEmpty();
        d.Empresa = envio ? C("C_NOM_ENV") : parFactura ? C("F_NOM_CLPR") : C("C_EMPRESA");
        d.Domicil = envio && !C("C_DOM_ENV").isEmpty() ? C("C_DOM_ENV") : parFactura ? C("F_DOM_CLPR") : C("C_DOMICIL");
        d.Localid = envio && !C("C_LOC_ENV").isEmpty() ? C("C_LOC_ENV") : parFactura ? C("F_LOC_CLPR") : C("C_LOCALID");
        d.Nif = parFactura ? C("F_NIF_CLPR") : C("C_NIF");
        d.Persona = C("C_PERSONA");
        d.NomFis = C("C_NOM_FIS");
        d.Observacio = C("C_COMENTAR");
    } else {
        d.Empresa = parFactura ? C("F_NOM_CLPR") : C("P_EMPRESA");
        d.Domicil = parFactura ? C("F_DOM_CLPR") : C("P_DOMICIL");
        d.Localid = parFactura ? C("F_LOC_CLPR") : C("P_LOCALID");
        d.Nif = parFactura ? C("F_NIF_CLPR") : C("P_NIF");
        d.Persona = C("P_PERSONA");
        d.NomFis = C("P_NOM_FIS");
        d.Observacio = C("P_COMENTAR");
    }
    if (d.Persona.startsWith(u'-') || parNumeroPart == 0)
        d.Persona.clear();
    if (parNumeroPart == 0)
        d.NomFis.clear();
    if (parEsTicket || d.Observacio.startsWith(u'-') || d.Observacio.startsWith(u'!') || d.Observacio.startsWith(u'+'))
        d.Observacio.clear();
    return d;
}

tKDDestinatariDocument LlegeixDestinatariVenda(dal::Connection& parConnexio, bool parFactura, bool parAlbara,
                                               const QString& parSerie, int parNumero, int parClient)
{
    if (!parFactura && parClient == 0)
        return {};
    dal::Query q(parConnexio, parFactura ? L("SELECT * FROM KDFAC LEFT JOIN KDCLI ON F_NUM_CLI=C_NUMERO WHERE "
                                             "(F_CANAL='C') AND (F_SERIE=:SERIE) AND (F_NUM_FAC=:NUM)")
                                         : L("SELECT * FROM KDCLI WHERE (C_NUMERO=:NUM)"));
    if (parFactura)
        q.SetParam(L("SERIE"), parSerie);
    q.SetParam(L("NUM"), parFactura ? parNumero : parClient);
    try {
        if (!q.Open() || q.Eof())
            return {};
    } catch (const std::exception&) {
        return {};  // a series or number no document can have
    }
    tFila fila;
    for (int c = 0; c < q.FieldCount(); ++c) {
        const QString nom = q.Field(c).name.toUpper();
        if (!fila.contains(nom))
            fila.insert(nom, q.Value(c));
    }
    return DestinatariDocument(fila, false, parFactura, parAlbara, parFactura ? FE(fila, "F_NUM_CLI") : parClient, false);
}

void RegistraDestinatari(tLLAvaluador& a, const tKDDestinatariDocument& d)
{
    a.AfegeixVariable(L("P_EMPRESA"), d.Empresa);
    a.AfegeixVariable(L("P_PERSONA"), d.Persona);
    a.AfegeixVariable(L("P_DOMICIL"), d.Domicil);
    a.AfegeixVariable(L("P_LOCALID"), d.Localid);
    a.AfegeixVariable(L("P_NOM_FIS"), d.NomFis);
    a.AfegeixVariable(L("P_NIF"), d.Nif);
    a.AfegeixVariable(L("P_NUM_CLPR"), qint32(d.Numero));
    a.AfegeixVariable(L("P_OBSERVAC"), d.Observacio);
}

// ---- The print definition ----

namespace {
// A forced format as the report catalogue finds it: a master code "M" + group + number is the
// master "KD" + group + number; a user format code "F" + group + name, or a modified format
// "KD_FMT_" + group + name, is the stored user format when DOCUMENTOS holds it, else the master
// of that code.
QString ResolFormatForcat(tZ72DadesDeThread* th, const QString& f)
{
    if (f.startsWith(u'M'))
        return L("KD") + f.mid(1);
    QString modificat = f;
    if (f.startsWith(u'F') && f.size() > 5)
        modificat = L("KD_FMT_") + f.mid(1);
    if (!modificat.startsWith(L("KD_FMT_")) || modificat.size() <= 11)
        return f;
    dal::Connection* cx = th ? th->ConnexioComuLlistats() : nullptr;
    if (cx != nullptr && cx->Connected()) {
        dal::Query q(*cx, L("SELECT D_GRUPO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
        q.SetParam(L("GRUPO"), modificat.left(11));
        q.SetParam(L("NOMBRE"), modificat.mid(11));
        if (q.Open() && !q.Eof())
            return modificat;
    }
    return L("KD") + modificat.mid(7);
}
}  // namespace

tKDVECLImpressio::tKDVECLImpressio(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tKDVECLImpressio::~tKDVECLImpressio() = default;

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
        const QString resta = usuari.mid(1);
        const QString grup = L("KD_FMT_") + resta.left(4);
        const QString nom = resta.mid(4);
        dal::Connection* cx = th ? th->ConnexioComuLlistats() : nullptr;
        if (cx != nullptr && cx->Connected()) {
            dal::Query q(*cx, L("SELECT D_GRUPO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
            q.SetParam(L("GRUPO"), grup);
            q.SetParam(L("NOMBRE"), nom);
            if (q.Open() && !q.Eof())
                parNomFormat = grup + nom;
        }
    }
    const int imp = TextAEnter(ValorUSU(th, L("U_F") + g + L("_I")));
    parNumImpre = imp == 2 || imp == 3 ? imp : 1;
    parNumBandeja = TextAEnter(ValorUSU(th, L("U_F") + g + L("_B")));
}

void tKDVECLImpressio::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions,
                                                   tZ72Printer* parImpressora, QIODevice* parStreamDesti,
                                                   dal::Connection* parConnection, QPainter* parCanvas)
{
    tZ72DadesDeThread* th = ThreadPrincipal();
    QString canal = Opcio(parOpcions, "canal").trimmed();
    if (canal == u"TK_MEMBRETE") {
        parOpcions.fPosaValorOpcio(L("serie"), L("A"));
        parOpcions.fPosaValorOpcio(L("numerodocumento"), 0);
    }
    const QString serie = Opcio(parOpcions, "serie").trimmed();
    const int numero = Enter(parOpcions.fBuscaValorOpcio(L("numerodocumento")));
    const tZ72Opcions A = parOpcions;
    tZ72Opcions B = parOpcions;
    B.fPosaValorOpcio(L("{Pautado}"), L("D"));
    bool cancelat = false;
    if ((canal == u"C3A" || canal == u"C3FA") && th != nullptr) {
        QList<int> albarans;
        try {
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT DISTINCT L_NUM_ALB FROM KDLIN WHERE (L_CANAL='C3') AND (L_SERIE=:SERIE) AND "
                       "(L_NUM_DOC=:NUM) AND (NOT (L_NUM_ALB IS NULL)) ORDER BY L_NUM_ALB"));
        q.SetParam(L("SERIE"), serie);
        q.SetParam(L("NUM"), numero);
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next())
            albarans << Enter(q.Value(0));
        q.Close();
        } catch (const std::exception&) {
            // a series or number no document can have: no delivery notes
            albarans.clear();
        }
        if (albarans.isEmpty())
            albarans << 0;
        for (int alb : albarans) {
            // The caller's options reach each delivery note too (its destination and file).
            B = A;
            B.fPosaValorOpcio(L("FormatoForzado"), QString());
            B.fPosaValorOpcio(L("{num_alb_dinsfac}"), alb);
            B.fPosaValorOpcio(L("canal"), L("C3A"));
            ImprimeixAmbCopies(parDesti, parOpcions, B, A, parImpressora, parStreamDesti, parConnection, parCanvas,
                               cancelat);
            if (cancelat)
                return;
        }
        if (canal == u"C3A")
            return;
        canal = L("C3");
    }
    B = A;
    B.fPosaValorOpcio(L("canal"), canal);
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
        B.fPosaValorOpcio(L("P_MESA"), fila ? Enter(q.Value(0)) : 0);
        B.fPosaValorOpcio(L("P_PERSONAS"), fila ? Enter(q.Value(1)) : 0);
        B.fPosaValorOpcio(L("HABITACION"), fila ? Text(q.Value(2)).trimmed() : QString());
        B.fPosaValorOpcio(L("CLIENTE_MARPUL"), fila ? Enter(q.Value(3)) : 0);
    }
    ImprimeixAmbCopies(parDesti, parOpcions, B, A, parImpressora, parStreamDesti, parConnection, parCanvas, cancelat);
}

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
        B.fPosaValorOpcio(L("{factura_global}"), L("S"));
        canal = L("C3");
    } else if (canal == u"C0P") {
        canal = L("C0");
        B.fPosaValorOpcio(L("proforma"), L("P"));
    }
    if (canal != u"C0")
        B.fPosaValorOpcio(L("proforma"), QString());
    // An invoice, on paper or as a Facturae file, carries the company's own tax id and address: with
    // either missing the user is told which, and nothing is printed or written.
    if (canal == u"C3") {
        const QString falta = IdentitatFiscalQueFalta(th);
        if (!falta.isEmpty()) {
            MostraAvis(falta, QString());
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
        dal::Query q(th->ConnexioEmpresa(),
                     L("SELECT L_NUM_CLI,L_NUM_PCL,L_NUM_PRO,COALESCE(KDCLI.C_TARIFA,KDPCL.C_TARIFA,KDPRO.P_TARIFA) AS "
                       "TARIFA,COALESCE(KDCLI.C_COPIAS,KDPCL.C_COPIAS,0) AS COPIAS") +
                         (idiomes ? L(",COALESCE(KDCLI.C_IDIOMA,KDPCL.C_IDIOMA,KDPRO.P_IDIOMA) AS IDIOMA") : QString()) +
                         L(" FROM KDLIN LEFT JOIN KDCLI ON KDCLI.C_NUMERO=L_NUM_CLI LEFT JOIN KDPCL ON "
                           "KDPCL.C_NUMERO=L_NUM_PCL LEFT JOIN KDPRO ON P_NUMERO=L_NUM_PRO WHERE (L_CANAL=:CANAL) AND "
                           "(L_SERIE=:SERIE) AND (L_NUM_DOC=:NUM)"));
        bool fila = false;
        try {
            q.SetParam(L("CANAL"), canal.left(2));
            q.SetParam(L("SERIE"), serie);
            q.SetParam(L("NUM"), numero);
            fila = q.Open() && !q.Eof();
        } catch (const std::exception&) {
            fila = false;  // a series or number no document can have
        }
        if (fila) {
            const int cli = Enter(q.Value(0)), pcl = Enter(q.Value(1)), pro = Enter(q.Value(2));
            if (canal.startsWith(u'C')) {
                B.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), cli == 0 ? L("KDPCL") : L("KDCLI"));
                B.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), cli == 0 ? pcl : cli);
            } else {
                B.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDPRO"));
                B.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), pro);
            }
            if (canal.startsWith(L("C3")) && canal != u"C3A" && canal != u"C3FA")
                copiesExtra = std::max(0, Enter(q.Value(4)));
            if (A.ExisteixOpcio(L("tarifaForzada"))) {
                const QString t = Opcio(A, "tarifaForzada").trimmed();
                B.fPosaValorOpcio(L("tarifa"), t.isEmpty() ? VariantNull() : QVariant(TextAEnter(t)));
            } else {
                B.fPosaValorOpcio(L("tarifa"), EsNul(q.Value(3)) ? VariantNull() : QVariant(Enter(q.Value(3))));
            }
            if (idiomes)
                idiomaPart = Enter(q.Value(5));
        }
    }
    // 5. Format, printer, tray.
    QString grup, format;
    int impressora = 0, safata = 0;
    KDVECIdentificaFormatLLista(th, canalFormat, B.ExisteixOpcio(L("{DesdeTPV}")), grup, format, impressora, safata);
    B.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    const int safataForcada = A.ExisteixOpcio(L("BandejaForzado")) ? Enter(A.fBuscaValorOpcio(L("BandejaForzado"))) : 0;
    B.fPosaValorOpcio(L("{NumeroBandeja}"), safataForcada == -1 ? safata : safataForcada);
    // 6. The format.
    const QString forcat = Opcio(B, "FormatoForzado").trimmed();
    if (!forcat.isEmpty())
        format = ResolFormatForcat(th, forcat);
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
    if (canalDesc == u"C1" || canalDesc == u"P2" || (canalDesc == u"C4" && A.ExisteixOpcio(L("NumeroDocumentoaMostrar"))))
        numDesc = Opcio(A, "NumeroDocumentoaMostrar");
    else if (canalDesc == u"C3A")
        numDesc = Opcio(B, "{num_alb_dinsfac}");
    else if (canalDesc == u"C3" || canalDesc == u"C3_PARK" || canalDesc == u"P3")
        numDesc = serie + u'/' + numeroText;
    const int idDesc = kdimpressio::TextDescripcio(canalDesc, OpcioEs(B, "proforma", "P"));
    // A caller may add to it (the point of sale names the printer, by which the queue reports a
    // job the printer refused).
    // A ticket is named as such, and a document not yet numbered (an open ticket) by its kind alone.
    const QString nomDesc = idDesc != 0 || !canalDesc.startsWith(L("TK")) ? TextInforme(idioma, idDesc)
                                                                           : TextIdioma(idioma, 39001, "Ticket");
    const QString numNet = numDesc.trimmed() == u"0" ? QString() : numDesc.trimmed();
    B.fPosaValorOpcio(L("DescripcionDocumento"), (nomDesc + u' ' + numNet).trimmed() + Opcio(A, "{DescripcionSufijo}"));
    // 9. Export to a file.
    QString fitxerRecordat;
    const bool reimpressio = A.ExisteixOpcio(L("{EsReimpressioDocument}"));
    if (parDesti == tZ72DestiLlistaExporta && parStreamDesti == nullptr) {
        QString fitxer = Opcio(A, "{NombreFicheroExportacion}").trimmed();
        int tipus = A.ExisteixOpcio(L("{TipoExportacion}")) ? Enter(A.fBuscaValorOpcio(L("{TipoExportacion}")))
                                                           : int(tLLTDIExportPDF);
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
            stream.reset();
            if (reimpressio)
                QFile::remove(fitxer);
            tipus = int(tipusDesti);
            // A page range is a PDF's: an e-invoice or a spreadsheet holds the whole document.
            if (!rang.isEmpty() && tipusDesti == tLLTDIExportPDF)
                B.fPosaValorOpcio(L("{ImprimirRangoPaginas}"), rang);
        }
        parOpcions.fPosaValorOpcio(L("{TipoExportacion}"), tipus);
        fitxerRecordat = fitxer;
        if (reimpressio)
            fitxer = kdimpressio::NomFitxerReimpressio(fitxer, serie, numeroText);
        B.fPosaValorOpcio(L("{TipoExportacion}"), tipus);
        B.fPosaValorOpcio(L("{NombreFicheroExportacion}"), fitxer);
    }
    // 10.
    B.fPosaValorOpcio(L("{PDFNoRectificable}"), L("S"));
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
        parOpcions.Clear();
        for (int k = 0; k < B.Count(); ++k) {
            const tZ72Opcio op = B.fGetOpcio(k);
            parOpcions.fPosaValorOpcio(op.Clau, op.Valor);
        }
        parOpcions.fPosaValorOpcio(L("num_copia_factura"), i);
        if (i >= 2 && canal.startsWith(L("C3")) && parOpcions.ExisteixOpcio(L("{ImprimirConPrintDialog}")) &&
            parOpcions.ExisteixOpcio(L("{copiasmanual}")) && manuals > 0) {
            parOpcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
            parOpcions.fPosaValorOpcio(L("{copiasmanual}"), manuals);
        }
        tZ72DestiLlista desti = parDesti;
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
            const int cm = Enter(parOpcions.fBuscaValorOpcio(L("{copiasmanual}")));
            if (canal.startsWith(L("C3")) && parOpcions.ExisteixOpcio(L("{ImprimirConPrintDialog}")) &&
                parOpcions.ExisteixOpcio(L("{copiasmanual}")) && cm > 0)
                manuals = cm;
            if (!albaraForaTPV)
                total = total * (std::max(0, cm) + 1);
        }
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

void tKDVECLImpressio::ImprimeixDocument(tLLDocument* parDocument, tZ72Opcions& parOpcions, tZ72Printer& parImpressora)
{
    if (parDocument != nullptr && Opcio(parDocument->Opcions, "canal").startsWith(L("C3")) &&
        OpcioEs(parDocument->Opcions, "{ImprimirConPrintDialog}", "S") &&
        parDocument->Opcions.ExisteixOpcio(L("{copiasmanual}")) && OnDialegImpressio) {
        parOpcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
        parDocument->Opcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), QString());
        QString rang = Opcio(parDocument->Opcions, "{ImprimirRangoPaginas}");
        int copies = 1;
        if (!OnDialegImpressio(parImpressora, copies, rang)) {
            delete parDocument;
            parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            return;
        }
        for (tZ72Opcions* o : {&parOpcions, &parDocument->Opcions})
            o->fPosaValorOpcio(L("{ImprimirRangoPaginas}"), rang);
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
    const int pos = p->RecNo();
    for (bool hi = p->First(); hi && !p->Eof(); hi = p->Next()) {
        const int id = Enter(p->Value(L("ID")));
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
    if (v.QuedenLinies)
        return;
    v.FacturaEEscrita = true;
    GeneraFitxerFacturaE(inf, Opcio(inf.Opcions, "{NombreFicheroExportacion}"),
                         inf.TipusDestiImpressio == tLLTDIExportFacturae32sig, AliasSignaturaFacturaE(inf.Opcions),
                         v.FilesFacturaE, th);
}

}  // namespace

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
    informe->Variables = std::move(vars);
    QString canal = Opcio(o, "canal").trimmed();
    v->Canal = canal == u"C3A" ? L("C3") : canal.startsWith(L("C2PS")) ? L("C2") : canal;
    if (canal == u"C3A")
        o.fPosaValorOpcio(L("canal"), L("C2"));
    v->Serie = Opcio(o, "serie").trimmed();
    v->EsTicket = o.ExisteixOpcio(L("{EsTicket}"));
    const QVariant tarifa = o.fBuscaValorOpcio(L("tarifa"));
    v->Tarifa = EsNul(tarifa) || Text(tarifa).trimmed().isEmpty() ? -1 : Enter(tarifa);
    informe->NumeroIdioma = std::clamp(Enter(o.fBuscaValorOpcio(L("{NumeroIdioma}"))), 1, 9);
    if (canal == u"TK_MEMBRETE") {
        informe->SQL = L("SELECT 1 FROM KDINI");
        for (int b = 0; b < informe->Bandas->Count(); ++b) {
            tLLBanda* banda = informe->Bandas->fGetBanda(b);
            if (banda->TipoBanda != tLLTB_InicioInforme && banda->TipoBanda != tLLTB_FinalInforme)
                banda->FormulaCondicionImpresion = L("(1=2)");
        }
    } else {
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
    informe->OnCarregaRegistresaTaulaPIPE = [v, th](tLLInforme& inf, MemoryTable*& taula, tLLSalta moviment) {
        if (moviment == tLLS_Primer) {
            v->FilesFacturaE.clear();
            v->DarrerIDFacturaE = 0;
            auto c = std::make_shared<tCarregador>(inf, *v, th);
            v->Carregador = c;
            c->Primer();
        } else if (moviment == tLLS_Seguent && v->Carregador) {
            static_cast<tCarregador*>(v->Carregador.get())->Seguent();
        } else if (moviment == tLLS_TornaUltimAcceditContinua && v->EsTicket && v->Carregador) {
            static_cast<tCarregador*>(v->Carregador.get())->CapcaleraTiquetSeguent();
        }
        taula = v->Pipe;
        if (inf.TipusDestiImpressio == tLLTDIExportFacturae32 || inf.TipusDestiImpressio == tLLTDIExportFacturae32sig)
            RecullFacturaE(inf, *v, th);
    };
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
    if (v->Canal == u"C5")
        RegistraFuncio(a, informe, "OBSERVAC", {rdtDouble}, rdtString, obs);
    a.AfegeixVariable(L("ALBARAN"), TextInforme(informe->NumeroIdioma, 32120));
    RegistraFuncio(a, informe, "P_NIFEMP", {}, rdtString, nif);
    a.AfegeixVariable(L("ESPRESUPUESTO"), v->Canal == u"C0" || v->Canal == u"C@" || v->Canal == u"C5");
    // The declared variables exist before any data is read.
    for (const tVarDeclarada& d : VariablesDeclarades) {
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
    if (parQueryMerge == nullptr || parQueryMerge->Eof())
        return;
    OpcionsFacturaEnvioSerie([&](const char* c) { return parQueryMerge->Value(L(c)); }, parOpcions);
}

QString ImprimeixFacturaCorrespondencia(const QVariantMap& parFila, QString& parSufix)
{
    parSufix.clear();
    const auto valor = [&](const char* c) { return parFila.value(L(c)); };
    if (!parFila.contains(L("F_NUM_FAC")) || Enter(valor("F_NUM_FAC")) <= 0)
        return {};
    tZ72Opcions o;
    OpcionsFacturaEnvioSerie(valor, o);
    const QString fitxer = CreaFitxerTemporalPrivat();
    if (fitxer.isEmpty())
        return {};
    o.fPosaValorOpcio(L("{EnvioEnSerieIDValor}"), Text(valor("F_NUM_FAC")).trimmed());
    o.fPosaValorOpcio(L("{NoBorrarTablaTemporal}"), L("S"));
    o.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
    o.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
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
    if (!impres || QFileInfo(fitxer).size() == 0) {
        QFile::remove(fitxer);
        return {};
    }
    if (Opcio(o, "canal") == L("C3"))
        parSufix = Opcio(o, "serie") + u'-' + Opcio(o, "numerodocumento");
    return fitxer;
}

QString IdentitatFiscalQueFalta(tZ72DadesDeThread* parThread)
{
    if (parThread == nullptr)
        return QString();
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

bool ImprimeixDocumentComercial(tZ72DestiLlista parDesti, tZ72Opcions& parOpcions)
{
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tKDVECLImpressio>(), parDesti, parOpcions);
    return Opcio(parOpcions, "{Listado_No_Ha_Impreso}") != u"S";
}

void InstallaImpressioDocuments() { RegistraClasseLlista(ClasseLlista<tKDVECLImpressio>()); }
