#include "KD.Informes.Magatzem.Funcions.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.FuncionsInforme.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

QString Opcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return QString();
    // A numeric edit answers an amount.
    if (v.metaType() == QMetaType::fromType<Money>()) {
        const Money m = v.value<Money>();
        return m.units() % Money::Scale == 0 ? QString::number(m.units() / Money::Scale) : MonedaATextAmbPunt(m);
    }
    return v.toString().trimmed();
}

tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

int AnyExercici(tZ72DadesDeThread* th)
{
    int any = 0;
    if (th != nullptr) {
        try {
            any = TextAEnter(th->ValorINI(L("I_EJERCIC")).toString());
        } catch (...) {
        }
    }
    if (any > 0 && any < 100)
        any += 2000;
    return any > 0 ? any : DataTreballUsuari().year();
}

QDate DataDe(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

void Registra(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    TFunctionRecord r;
    omple(r);
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

// A date answer as the statement takes it (a quoted ISO date); parBuit when blank or unreadable.
void DataOpcio(tZ72Opcions& o, const char* nom, const QDate& parBuit)
{
    QDate d = DataResposta(o.fBuscaValorOpcio(L(nom)));
    o.fPosaValorOpcio(L(nom), d.isValid() ? d : parBuit);
}

// A whole-number answer as the statement takes it; parBuit when blank or not a number.
void EnterOpcio(tZ72Opcions& o, const char* nom, int parBuit)
{
    const QString t = Opcio(o, nom);
    bool ok = false;
    const int n = t.toInt(&ok);
    o.fPosaValorOpcio(L(nom), ok ? n : parBuit);
}

// --- Stock statistics' report functions ------------------------------------------------------------

struct FilaEAMA {
    tLLInforme* informe = nullptr;
    std::unique_ptr<tKDFilaAvaluador> fila;
    tZ72DadesDeThread* thread = nullptr;
    FilaEAMA(void* const* v, int h)
    {
        tLLInforme* i = InformeDeLaFuncio(v, h);
        if (i == nullptr || !i->Avaluador || i->Document() == nullptr)
            return;
        informe = i;
        thread = i->Document()->ThreadZ72Ptr;
        fila = std::make_unique<tKDFilaAvaluador>(i->Avaluador.get());
    }
    explicit operator bool() const { return fila != nullptr; }
    QString Text(const char* c) const { return fila->Valor(L(c)).toString().trimmed(); }
};

double FnIMPORTE_LINEA(void* const* v, int h)
{
    const FilaEAMA f(v, h);
    return f ? DonaImportLiniaNet(*f.fila, true, f.thread, 2).toDouble() : 0;
}
double FnENTRADA_LINEA(void* const* v, int h)
{
    const FilaEAMA f(v, h);
    return f ? DonaQuantitatEntradaMagatzem(*f.fila, -1, f.thread).toDouble() : 0;
}
double FnSALIDA_LINEA(void* const* v, int h)
{
    const FilaEAMA f(v, h);
    return f ? DonaQuantitatSortidaMagatzem(*f.fila, -1, f.thread).toDouble() : 0;
}
void FnCODIGO_GLOBAL_O_INDIVIDUAL(void* const* v, int h, QString& r)
{
    const FilaEAMA f(v, h);
    r.clear();
    if (f)
        r = Opcio(f.informe->Opcions, "Tipo_Tallas_Colores") == u"G" ? f.Text("CODIGO_GLOBAL") : f.Text("L_CODIGO");
}
void FnPRWHKDEAMA_CODIGO(void* const* v, int h, QString& r)
{
    const FilaEAMA f(v, h);
    r = f ? f.Text("A_CODIGO") : QString();
}
void FnPRWHKDEAMA_CLIPRO(void* const* v, int h, QString& r)
{
    const FilaEAMA f(v, h);
    r = f ? tKDEAMA_B::ClientProveidor(f.fila->Valor(L("L_CANAL")).toString(), f.Text("L_NUM_CLPR")) : QString();
}
void FnPRWHKDEAMA_CODIGO_GLOBAL(void* const* v, int h, QString& r)
{
    const FilaEAMA f(v, h);
    r = f ? f.Text("CODIGO_GLOBAL") : QString();
}

void Omple(TFunctionRecord& r, const char* nom, TQexRealFunction fn)
{
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = {};
    r.ResultType = rdtDouble;
    r.Function.R = fn;
}
void Omple(TFunctionRecord& r, const char* nom, TQexStringFunction fn)
{
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = {};
    r.ResultType = rdtString;
    r.Function.S = fn;
}

}  // namespace

bool LlegeixFiltreLinies(tZ72DadesDeThread* th, const QString& parFiltre, QString& parSQL, QVariantMap& parParametres,
                         QString* parError)
{
    parParametres.clear();
    QString f = parFiltre.trimmed();
    while (f.startsWith(u'(') && f.endsWith(u')') && f.count(u'(') == 1)
        f = f.mid(1, f.size() - 2).trimmed();
    if (f.isEmpty() || f == u"1=1") {
        parSQL = L("1=1");
        return true;
    }
    const tKDFiltreReixa r = th != nullptr ? LlegeixFiltreReixa(th, L("KDLIN"), f) : tKDFiltreReixa();
    if (!r.Ok) {
        if (parError != nullptr)
            *parError = r.Error.isEmpty() ? L("Filtro no reconocido.") : r.Error;
        return false;
    }
    parSQL = r.SQL.trimmed().isEmpty() ? L("1=1") : r.SQL;
    parParametres = r.Parametres;
    return true;
}

QDate DataTreballUsuari()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

QDate PrimerDiaExercici(tZ72DadesDeThread* th) { return QDate(AnyExercici(th), 1, 1); }
QDate DarrerDiaExercici(tZ72DadesDeThread* th) { return QDate(AnyExercici(th), 12, 31); }

QDate DataResposta(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return DataDe(v);
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? QDate() : DataDeText(t);
}

tKDOpcionsMagatzem tKDOpcionsMagatzem::De(tZ72DadesDeThread* th)
{
    tKDOpcionsMagatzem o;
    if (th == nullptr)
        return o;
    o.MultiMagatzem = MultiMagatzemActiu(th);
    o.TallesColors = TallesColorsActius(th);
    o.NumerosFabricacio = NumerosFabricacioActius(th);
    o.Partides = TracabilitatActiva(th);
    return o;
}

// --- Warehouse movements list ------------------------------------------------------------------------

QString tKDALLR_B::FormulaFormat(bool parMultiMagatzem)
{
    if (parMultiMagatzem)
        return L("(Tipo.ItemIndex=0) and (Orden.ItemIndex=0)$KDALLR04#(Tipo.ItemIndex=0) and (Orden.ItemIndex=1)$KDALLR05#"
                 "(Tipo.ItemIndex=0)$KDALLR06#(Tipo.ItemIndex=1) and (Numero_Almacen.Text<>'') and (Orden.ItemIndex=0)$KDALLR01#"
                 "(Tipo.ItemIndex=1) and (Numero_Almacen.Text<>'') and (Orden.ItemIndex=1)$KDALLR02#"
                 "(Tipo.ItemIndex=1) and (Numero_Almacen.Text<>'') and (Orden.ItemIndex=2)$KDALLR03#KDALLR07");
    return L("(Orden.ItemIndex=0)$KDALLR01#(Orden.ItemIndex=1)$KDALLR02#KDALLR03");
}

QString tKDALLR_B::FormatFitxa(const QString& parTipus)
{
    return parTipus.trimmed() == u"R" ? L("KDALLR01") : L("KDALLR07");
}

bool tKDALLR_B::RangMoviments(tZ72DadesDeThread* th, QString& parPrimerNumero, QString& parDarrerNumero, QDate& parPrimeraData,
                              QDate& parDarreraData)
{
    parPrimerNumero.clear();
    parDarrerNumero.clear();
    parPrimeraData = PrimerDiaExercici(th);
    parDarreraData = DataTreballUsuari();
    if (th == nullptr || !th->ConnexioEmpresa().Connected())
        return false;
    dal::Query q(th->ConnexioEmpresa(),
                 L("SELECT MIN(L_NUM_DOC),MAX(L_NUM_DOC),MIN(L_FECH_DOC),MAX(L_FECH_DOC) FROM KDLIN WHERE L_CANAL=:par0"));
    q.SetParam(L("par0"), L("MA"));
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return false;
    parPrimerNumero = QString::number(q.Value(0).toLongLong());
    parDarrerNumero = QString::number(q.Value(1).toLongLong());
    parPrimeraData = DataDe(q.Value(2));
    parDarreraData = DataDe(q.Value(3));
    return true;
}

QString tKDALLR_B::Filtre(const QString& parFiltre)
{
    const QString f = parFiltre.trimmed();
    return f.isEmpty() ? L("(1=1)") : u'(' + f + u')';
}

bool tKDALLR_B::PreparaOpcions(tZ72Opcions& o, tZ72DadesDeThread* th, QVariantMap& parParametres)
{
    const tKDOpcionsMagatzem e = tKDOpcionsMagatzem::De(th);
    // 1. Warehouses.
    if (e.MultiMagatzem) {
        o.fPosaValorOpcio(L("Todos_los_Almacenes"), Opcio(o, "Numero_Almacen").isEmpty() ? L("S") : L("N"));
        EnterOpcio(o, "Numero_Almacen", 0);
    } else {
        o.fPosaValorOpcio(L("Todos_los_Almacenes"), L("S"));
        o.fPosaValorOpcio(L("Numero_Almacen"), 0);
    }
    const int magatzem = o.fBuscaValorOpcio(L("Numero_Almacen")).toInt();
    // 2. Order.
    const QString ordre = Opcio(o, "Orden");
    if (ordre == u"PorFechas")
        o.fPosaValorOpcio(L("Expresion_Orden"), L("L_FECH_DOC,L_NUM_DOC,L_LINEA"));
    else if (ordre == u"PorCodigos")
        o.fPosaValorOpcio(L("Expresion_Orden"), e.TallesColors ? L("A_OTALLCOL,L_NUM_DOC,L_LINEA") : L("L_CODIGO,L_NUM_DOC,L_LINEA"));
    else
        o.fPosaValorOpcio(L("Expresion_Orden"), L("L_NUM_DOC,L_LINEA"));
    // 3 and 4. Range of the order; the other ranges stay open. Every bound reaches the statement as a
    // number, a date or a quoted text.
    QString primer, darrer;
    if (ordre == u"PorFechas") {
        primer = Opcio(o, "Fecha_Inicial");
        darrer = Opcio(o, "Fecha_Final");
    } else if (ordre == u"PorCodigos") {
        primer = Opcio(o, "Codigo_Articulo_Inicial");
        darrer = Opcio(o, "Codigo_Articulo_Final");
    } else {
        primer = Opcio(o, "Numero_Movimiento_Inicial");
        darrer = Opcio(o, "Numero_Movimiento_Final");
    }
    QString articleInicial = Opcio(o, "Codigo_Articulo_Inicial"), articleFinal = Opcio(o, "Codigo_Articulo_Final");
    o.fPosaValorOpcio(L("Expresion_Campo_Articulo"), L("L_CODIGO"));
    if (ordre == u"PorCodigos" && e.TallesColors) {
        o.fPosaValorOpcio(L("Expresion_Campo_Articulo"), L("A_OTALLCOL"));
        QString clau;
        if (!articleInicial.isEmpty()) {
            DonaClauOrdenacioTallaColor(th, articleInicial, clau);
            articleInicial = clau;
        }
        if (!articleFinal.isEmpty()) {
            DonaClauOrdenacioTallaColor(th, articleFinal, clau);
            articleFinal = clau;
        }
    }
    o.fPosaValorOpcio(L("Articulo_Inicial"), articleInicial);
    o.fPosaValorOpcio(L("Articulo_Final"), articleFinal);
    o.fPosaValorOpcio(L("Todos"), primer.isEmpty() && darrer.isEmpty() ? L("S") : L("N"));
    EnterOpcio(o, "Numero_Movimiento_Inicial", 0);
    EnterOpcio(o, "Numero_Movimiento_Final", 999999);
    DataOpcio(o, "Fecha_Inicial", QDate(1900, 1, 1));
    DataOpcio(o, "Fecha_Final", QDate(2999, 12, 31));
    o.fPosaValorOpcio(L("Tipo"), Opcio(o, "Tipo"));
    o.fPosaValorOpcio(L("Tipo_Lista_Ficha"), Opcio(o, "Tipo_Lista_Ficha").isEmpty() ? L("L") : Opcio(o, "Tipo_Lista_Ficha"));
    o.fPosaValorOpcio(L("ALMACEN_LISTA"), magatzem);
    // 5. The filter, one expression read by the grammar, wrapped.
    QString filtre;
    if (!LlegeixFiltreLinies(th, Opcio(o, "Expresion_Filtro"), filtre, parParametres))
        return false;
    o.fPosaValorOpcio(L("Expresion_Filtro"), Filtre(filtre));
    return true;
}

bool tKDALLR_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    tZ72Opcions& o = i->Opcions;
    const QString ordre = Opcio(o, "Orden");
    QVariantMap parametres;
    if (!PreparaOpcions(o, ThreadDe(*i), parametres))
        return false;
    i->ParametresSQL.insert(parametres);
    if (!i->Avaluador)
        return true;
    const QString format = Opcio(o, "NombreDocumento").toUpper();
    if (format == u"KDALLR01" || format == u"KDALLR02" || format == u"KDALLR03")
        i->Avaluador->AfegeixVariable(L("ALMACEN_LISTA"), qint32(o.fBuscaValorOpcio(L("Numero_Almacen")).toInt()));
    i->Avaluador->AfegeixVariable(L("ESTRASPASO"), Opcio(o, "Tipo") == u"T");
    i->Avaluador->AfegeixVariable(L("ESFICHA"), Opcio(o, "Tipo_Lista_Ficha") == u"F");
    i->Avaluador->AfegeixVariable(L("UNICO_ARTICULO"), UnicArticle(ordre, o));
    return true;
}

bool tKDALLR_B::UnicArticle(const QString& parOrden, const tZ72Opcions& o)
{
    const QString primer = Opcio(o, "Articulo_Inicial");
    return parOrden == u"PorCodigos" && !primer.isEmpty() && primer != Opcio(o, "Articulo_Final");
}

// --- Stock statistics ----------------------------------------------------------------------------------

QString tKDEAMA_B::FormulaFormat(const tKDOpcionsMagatzem& e)
{
    if (e.MultiMagatzem && e.TallesColors)
        return L("(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'') and (Tipo_Tallas_Colores.ItemIndex=1) and "
                 "(Datos.ItemIndex=0)$KDEAMA19#(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'') and "
                 "(Tipo_Tallas_Colores.ItemIndex=1)$KDEAMA20#(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'') and "
                 "(Datos.ItemIndex=0)$KDEAMA09#(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'')$KDEAMA10#"
                 "(Numero_Almacen.text>='0') and (Datos.ItemIndex=0)$KDEAMA03#(Numero_Almacen.text>='0')$KDEAMA04#"
                 "(Codigo_Articulo.Text<>'') and (Tipo_Tallas_Colores.ItemIndex=1) and (Datos.ItemIndex=0)$KDEAMA15#"
                 "(Codigo_Articulo.Text<>'') and (Tipo_Tallas_Colores.ItemIndex=1)$KDEAMA16#(Codigo_Articulo.Text<>'') and "
                 "(Datos.ItemIndex=0)$KDEAMA05#(Codigo_Articulo.Text<>'')$KDEAMA06#(Datos.ItemIndex=0)$KDEAMA07#KDEAMA08");
    if (e.MultiMagatzem && e.NumerosFabricacio)
        return L("(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'') and (Datos.ItemIndex=0)$KDEAMA09#"
                 "(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'')$KDEAMA10#(Numero_Almacen.text>='0') and "
                 "(Datos.ItemIndex=0)$KDEAMA03#(Numero_Almacen.text>='0')$KDEAMA04#(Codigo_Articulo.Text<>'') and "
                 "(Datos.ItemIndex=0)$KDEAMA40#(Datos.ItemIndex=0)$KDEAMA41#(Codigo_Articulo.Text<>'')$KDEAMA06#"
                 "(Datos.ItemIndex=0)$KDEAMA07#KDEAMA08");
    if (e.MultiMagatzem)
        return L("(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'') and (Datos.ItemIndex=0)$KDEAMA09#"
                 "(Numero_Almacen.text>='0') and (Codigo_Articulo.Text<>'')$KDEAMA10#(Numero_Almacen.text>='0') and "
                 "(Datos.ItemIndex=0)$KDEAMA03#(Numero_Almacen.text>='0')$KDEAMA04#(Codigo_Articulo.Text<>'') and "
                 "(Datos.ItemIndex=0)$KDEAMA05#(Codigo_Articulo.Text<>'')$KDEAMA06#(Datos.ItemIndex=0)$KDEAMA07#KDEAMA08");
    if (e.TallesColors)
        return L("(Codigo_Articulo.Text<>'') and (Tipo_Tallas_Colores.ItemIndex=1) and (Datos.ItemIndex=0)$KDEAMA11#"
                 "(Codigo_Articulo.Text<>'') and (Tipo_Tallas_Colores.ItemIndex=1)$KDEAMA12#(Codigo_Articulo.Text<>'') and "
                 "(Datos.ItemIndex=0)$KDEAMA01#(Codigo_Articulo.Text<>'')$KDEAMA02#(Datos.ItemIndex=0)$KDEAMA03#KDEAMA04");
    if (e.Partides)
        return L("(Codigo_Articulo.Text<>'') and (Datos.ItemIndex=0)$KDEAMA30#(Codigo_Articulo.Text<>'')$KDEAMA02#"
                 "(Datos.ItemIndex=0)$KDEAMA31#KDEAMA04");
    if (e.NumerosFabricacio)
        return L("(Codigo_Articulo.Text<>'') and (Datos.ItemIndex=0)$KDEAMA40#(Datos.ItemIndex=0)$KDEAMA41#"
                 "(Codigo_Articulo.Text<>'')$KDEAMA02#(Datos.ItemIndex=0)$KDEAMA31#KDEAMA04");
    return L("(Codigo_Articulo.Text<>'') and (Datos.ItemIndex=0)$KDEAMA01#(Codigo_Articulo.Text<>'')$KDEAMA02#"
             "(Datos.ItemIndex=0)$KDEAMA31#KDEAMA04");
}

void tKDEAMA_B::DatesArticle(tZ72DadesDeThread* th, const QString& parCodi, const QString& parFiltre, int parEstatMinim,
                             int parEstatMaxim, QDate& parPrimera, QDate& parDarrera)
{
    parPrimera = PrimerDiaExercici(th);
    parDarrera = DarrerDiaExercici(th);
    if (th == nullptr || !th->ConnexioEmpresa().Connected())
        return;
    const QString codi = parCodi.trimmed();
    QString sql = L("SELECT MIN(L_FECH_DOC),MAX(L_FECH_DOC) FROM KDLIN WHERE (L_ST_STOCK>=:par0) AND (L_ST_STOCK<=:par1)");
    sql += codi.isEmpty() ? L(" AND (L_CODIGO<>'0') AND (NOT(L_CODIGO IS NULL)) AND (L_CODIGO<>'')") : L(" AND (L_CODIGO=:par2)");
    QString filtre;
    QVariantMap parametres;
    if (!LlegeixFiltreLinies(th, parFiltre, filtre, parametres))
        return;
    if (filtre != u"1=1")
        sql += L(" AND (") + filtre + u')';
    dal::Query q(th->ConnexioEmpresa(), sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    q.SetParam(L("par0"), parEstatMinim);
    q.SetParam(L("par1"), parEstatMaxim);
    if (!codi.isEmpty())
        q.SetParam(L("par2"), codi);
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return;
    if (parEstatMinim == 1 && parEstatMaxim == 1 && codi.isEmpty())
        return;
    parPrimera = DataDe(q.Value(0));
    parDarrera = DataDe(q.Value(1));
}

QString tKDEAMA_B::ClientProveidor(const QString& parCanal, const QString& parNumero)
{
    return parCanal.left(2).leftJustified(2, u' ') + parNumero.trimmed().rightJustified(6, u' ');
}

bool tKDEAMA_B::PreparaOpcions(tZ72Opcions& o, const tKDOpcionsMagatzem& e, tZ72DadesDeThread* th, QVariantMap& parParametres)
{
    // 3 to 6. Selection flags.
    o.fPosaValorOpcio(L("Todos"), Opcio(o, "Codigo_Articulo").isEmpty() ? L("S") : L("N"));
    o.fPosaValorOpcio(L("Codigo_Articulo"), Opcio(o, "Codigo_Articulo"));
    if (e.MultiMagatzem) {
        o.fPosaValorOpcio(L("Todos_los_Almacenes"), Opcio(o, "Numero_Almacen").isEmpty() ? L("S") : L("N"));
        EnterOpcio(o, "Numero_Almacen", 0);
    } else {
        o.fPosaValorOpcio(L("Todos_los_Almacenes"), L("S"));
        o.fPosaValorOpcio(L("Numero_Almacen"), 0);
    }
    o.fPosaValorOpcio(L("Todas_las_Partidas"), e.Partides && !Opcio(o, "Partida").isEmpty() ? L("N") : L("S"));
    o.fPosaValorOpcio(L("Partida"), Opcio(o, "Partida"));
    o.fPosaValorOpcio(L("Todos_los_Numeros_Fabricacion"),
                      e.NumerosFabricacio && !Opcio(o, "Numero_Fabricacion").isEmpty() ? L("N") : L("S"));
    o.fPosaValorOpcio(L("Numero_Fabricacion"), Opcio(o, "Numero_Fabricacion"));
    if (!e.TallesColors)
        o.fPosaValorOpcio(L("Tipo_Tallas_Colores"), L("I"));
    // 8. Order.
    const bool linies = Opcio(o, "Datos").isEmpty() || Opcio(o, "Datos") == u"L";
    QString ordre = linies ? (e.TallesColors ? L("A_OTALLCOL,L_FECH_DOC,L_ST_STOCK,L_CANAL,L_NUM_DOC")
                                             : L("L_CODIGO,L_FECH_DOC,L_ST_STOCK,L_CANAL,L_NUM_DOC"))
                           : (e.TallesColors ? L("A_OTALLCOL,L_NUM_CLPR,L_CANAL,L_ALMACEN_E,L_ALMACEN_S")
                                             : L("L_CODIGO,L_NUM_CLPR,L_CANAL,L_ALMACEN_E,L_ALMACEN_S"));
    if (linies && e.MultiMagatzem)
        ordre += L(",L_ALMACEN");
    o.fPosaValorOpcio(L("Expresion_Orden"), ordre);
    // 9. Filter: one expression read by the grammar ("1=1" when blank).
    QString filtre;
    if (!LlegeixFiltreLinies(th, Opcio(o, "Expresion_Filtro"), filtre, parParametres))
        return false;
    // Grouped sizes and colours: the lines of the asked article's global article and of every
    // size and colour of it (the global code, a blank, then size and colour), bound.
    if (e.TallesColors && Opcio(o, "Tipo_Tallas_Colores") == u"G" && !Opcio(o, "Codigo_Articulo").isEmpty()) {
        QString global, talla, color;
        SeparaCodiTallaColor(Opcio(o, "Codigo_Articulo"), global, talla, color);
        QString patro = global;
        for (const QChar especial : {u'!', u'%', u'_'})
            patro.replace(especial, QString(u'!') + especial);
        o.fPosaValorOpcio(L("Todos"), L("S"));
        filtre = u'(' + filtre + L(") AND ((L_CODIGO = :KDEAMA_GLOBAL) OR (L_CODIGO LIKE :KDEAMA_TALLAS ESCAPE '!'))");
        parParametres.insert(L("KDEAMA_GLOBAL"), global);
        parParametres.insert(L("KDEAMA_TALLAS"), patro + L(" %"));
    }
    o.fPosaValorOpcio(L("Expresion_Filtro"), filtre);
    // The answers the statements compare: dates and whole numbers.
    DataOpcio(o, "Fecha_Inicial", QDate(1900, 1, 1));
    DataOpcio(o, "Fecha_Final", QDate(2999, 12, 31));
    EnterOpcio(o, "Valor_Stock_Inicial", 1);
    EnterOpcio(o, "Valor_Stock_Final", 1);
    return true;
}

bool tKDEAMA_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    tZ72DadesDeThread* th = ThreadDe(*i);
    const tKDOpcionsMagatzem e = tKDOpcionsMagatzem::De(th);
    tZ72Opcions& o = i->Opcions;
    // 1. Report functions.
    if (i->Avaluador) {
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "IMPORTE_LINEA", FnIMPORTE_LINEA); });
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "ENTRADA_LINEA", FnENTRADA_LINEA); });
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "SALIDA_LINEA", FnSALIDA_LINEA); });
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "CODIGO_GLOBAL_O_INDIVIDUAL", FnCODIGO_GLOBAL_O_INDIVIDUAL); });
        Registra(*i, RegistraFuncioTIPO_DOCUMENTO);
        Registra(*i, RegistraFuncioDOCUMENTO);
        Registra(*i, RegistraFuncioPRWH_DOCUMENTO);
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "PRWHKDEAMA_CODIGO", FnPRWHKDEAMA_CODIGO); });
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "PRWHKDEAMA_CLIPRO", FnPRWHKDEAMA_CLIPRO); });
        Registra(*i, [](TFunctionRecord& r) { Omple(r, "PRWHKDEAMA_CODIGO_GLOBAL", FnPRWHKDEAMA_CODIGO_GLOBAL); });
    }
    // 2. Titles in the report's language.
    tZ72Idioma& idioma = IdiomaDeLInforme(i->NumeroIdioma);
    o.fPosaValorOpcio(L("Titulo_Regularizacion"), idioma.LlegeixText(25190));
    o.fPosaValorOpcio(L("Titulo_Fabricacion"), idioma.LlegeixText(25191));
    QVariantMap parametres;
    if (!PreparaOpcions(o, e, th, parametres))
        return false;
    i->ParametresSQL.insert(parametres);
    if (i->Avaluador) {
        // 7 and 10.
        i->Avaluador->AfegeixVariable(L("DR"), Opcio(o, "Modalidad") != u"D");
        if (Opcio(o, "NombreDocumento").toUpper() == u"KDEAMA02")
            i->Avaluador->AfegeixVariable(L("LISTA_MOVIMIENTOS"), Opcio(o, "Mostrar_Movimientos_Almacen") == u"S");
    }
    return true;
}
