#pragma once
// What the document printing source files share: value and text helpers, the declared variables,
// the row of the line query and the loader of a document's rows.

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
#include <QHash>
#include <QMap>
#include <memory>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace KDVECLIntern {

inline QString L(const char* s) { return QString::fromUtf8(s); }

inline bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull() || EsVariantNull(v); }
inline QString Text(const QVariant& v) { return EsNul(v) ? QString() : v.toString(); }
inline Money Moneda(const QVariant& v)
{
    if (EsNul(v))
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaAmbPunt(v.toString().trimmed());
}
inline int Enter(const QVariant& v)
{
    if (EsNul(v))
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    if (v.metaType().id() == QMetaType::Double)
        return int(v.toDouble());
    return TextAEnter(v.toString().trimmed());
}
inline double Real(const QVariant& v) { return Moneda(v).toDouble(); }

inline QString Opcio(const tZ72Opcions& o, const char* nom) { return Text(o.fBuscaValorOpcio(L(nom))); }
inline bool OpcioEs(const tZ72Opcions& o, const char* nom, const char* valor) { return Opcio(o, nom).trimmed() == L(valor); }

inline tZ72DadesDeThread* ThreadPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

inline QString ValorUSU(tZ72DadesDeThread* t, const QString& camp) { return t ? Text(t->ValorUSU(camp)).trimmed() : QString(); }
inline QString ValorINI(tZ72DadesDeThread* t, const char* camp) { return t ? Text(t->ValorINI(L(camp))).trimmed() : QString(); }

// A text of the report language set (1..3; any other number uses set 1), the Spanish text while
// that catalogue has none.
inline QString TextIdioma(int parIdioma, int parId, const char* parDefecte)
{
    if (parId == 0)
        return {};
    const int n = parIdioma >= 1 && parIdioma <= 3 ? parIdioma : 1;
    const QString t = IdiomaLlistats(n).LlegeixText(parId);
    return t.isEmpty() || t == QString::number(parId) ? L(parDefecte) : t;
}
inline const char* DefecteText(int id)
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
    case 39761: return "Consumo";
    case 32100: return "FACTURA";
    case 32101: return "FACTURA (COPIA)";
    case 32102: return "FACTURA RECTIFICATIVA";
    case 32103: return "FACTURA RECTIFICATIVA (COPIA)";
    case 32104: return "PRESUPUESTO";
    case 32105: return "CONSUMO";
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
inline QString TextInforme(int parIdioma, int parId) { return TextIdioma(parIdioma, parId, DefecteText(parId)); }

// Day number of a date in formulas (day 0 is 30 December 1899).
inline double DiaFormula(const QDate& d) { return d.isValid() ? double(QDate(1899, 12, 30).daysTo(d)) : 0.0; }

inline QString PercentatgeText(Money p)
{
    return FormataPercentatgeUnDecimal(p, false) + u'%';
}

inline tKDVECLVariablesDocument* VariablesDe(tLLInforme* parInforme)
{
    return parInforme ? dynamic_cast<tKDVECLVariablesDocument*>(parInforme->Variables.get()) : nullptr;
}

// --- Declared P_ variables ---

struct tVarDeclarada {
    const char* Nom;
    bool Moneda;
};
inline const tVarDeclarada VariablesDeclarades[] = {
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

inline QString FT(const tFila& f, const char* c) { return Text(f.value(L(c))).trimmed(); }
inline int FE(const tFila& f, const char* c) { return Enter(f.value(L(c))); }
inline Money FM(const tFila& f, const char* c) { return Moneda(f.value(L(c))); }

// The columns of the line query as its rows name them: each upper-case name once, taken from the
// first column that has it; shared by every row of the query.
struct tColumnesLinia {
    QStringList Noms;
    QHash<QString, qsizetype> Index;
};
// A row of the line query: its values in the order of its columns' names.
class tFilaLinia {
public:
    tFilaLinia() = default;
    tFilaLinia(std::shared_ptr<const tColumnesLinia> parColumnes, QVariantList parValors)
        : fColumnes(std::move(parColumnes)), fValors(std::move(parValors))
    {
    }
    // The value of a column by its upper-case name; an invalid value for a name the row lacks.
    QVariant value(const QString& parNom) const
    {
        if (!fColumnes)
            return {};
        const auto it = fColumnes->Index.constFind(parNom);
        return it == fColumnes->Index.cend() ? QVariant() : fValors.at(*it);
    }
    const std::shared_ptr<const tColumnesLinia>& Columnes() const { return fColumnes; }
    const QVariantList& Valors() const { return fValors; }

private:
    std::shared_ptr<const tColumnesLinia> fColumnes;
    QVariantList fValors;
};
inline QString FT(const tFilaLinia& f, const char* c) { return Text(f.value(L(c))).trimmed(); }
inline int FE(const tFilaLinia& f, const char* c) { return Enter(f.value(L(c))); }
inline Money FM(const tFilaLinia& f, const char* c) { return Moneda(f.value(L(c))); }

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
    QList<tFilaLinia> files;
    // The pipe's field of each column of the rows' columns, as last worked out for that pipe.
    std::shared_ptr<const tColumnesLinia> columnesPipe;
    const MemoryTable* pipeColumnes = nullptr;
    std::vector<int> campsPipe;
    int campIdPipe = -1;
    // The line's own values a record appended takes after it (see AfegeixFila), and the text of the
    // last line's date.
    std::vector<std::pair<QString, QVariant>> tardans;
    QDate dataLinia;
    QString textDataLinia;
    bool dataLiniaPresa = false;
    QList<dal::FieldInfo> camps;
    // A ticket range's rows by ticket number, in their order in files: a ticket's header reads
    // only its own rows, never the whole range's.
    QHash<int, QList<int>> filesTiquet;
    bool compra = false;
    int seguent = 0;        // the next row of the line query the pipe has not seen
    bool interns = false;   // internal lines ("-" without article) are left out
    bool global = false;    // a global invoice keeps and folds every row
    bool senseLinies = false;  // one row for the header only
    bool capcaleraPendent = true;
    // The header query's row and the party's fields.
    tFila capcalera;
    // The header's statement, kept prepared for the next document of a range on the same connection.
    std::unique_ptr<dal::Query> consultaCapcalera;
    dal::Connection* connexioCapcalera = nullptr;
    // The header rows a range has read, by statement and values: the documents of a range that
    // name the same party and agent read it once.
    struct tCapcaleraLlegida {
        QList<dal::FieldInfo> Camps;
        QStringList Noms;   // the columns' names in upper case
        QVariantList Fila;  // empty when the statement gave no row
        QList<qsizetype> Variables;  // the columns that become variables: every one not declared
    };
    QHash<QString, tCapcaleraLlegida> capcaleresLlegides;
    QString clauCapcaleraPresa;  // the row the header last took its columns from
    // The header's columns that become variables, as the header last took them (clauVariables):
    // each one's value there and its variable, found once for the documents that take the same row.
    struct tVariableCapcalera {
        QVariant Valor;
        tLLAvaluador::VariableRepetida Cau;
    };
    std::vector<tVariableCapcalera> variablesCapcalera;
    QString clauVariablesCapcalera;
    std::vector<tLLAvaluador::VariableRepetida> variablesDeclarades;
    tZ72Opcions matCLI, matPRO;
    qsizetype midaCapcaleraParts = -1;  // the header's size when matCLI and matPRO were last given it
    QString nomLliure, domLliure, locLliure, nifLliure;
    bool ambClientLliure = false;
    // How many due dates the layout's formulas read (P_FEC_VEN1, …; five at least), once worked out.
    int venciments = -1;
    // The company's settings a header takes, read for the first document of the run: its VAT and
    // surcharge rates and the meaning of the two line variables.
    bool ajustsLlegits = false;
    tKDPercentatgesIVA ivasEmpresa{};
    TKDOpcionsEspecials1 especials1 = topc1_Cap;
    TKDOpcionsEspecials2 especials2 = topc2_Cap;

    void CreaPipe();
    void LlegeixFiles();
    const QList<int>& FilesTiquet(int parTiquet) const;
    void LlegeixClientSenseFitxa(int& i);
    void AfegeixFila(const tFilaLinia& f, int& i);
    void SaltaComentarisInterns();
    int AfegeixEspaiImatge(const tFilaLinia& f);
    bool AfegeixSeguent(int* parBuides = nullptr);
    void Retalla(int parBuides);
    int DonaIvaLinia(const tFilaLinia& f) const;
    // The unit price a line prints with: its stored net price, VAT added where the document shows
    // prices with VAT (tickets, price levels with VAT, invoices of ticket series).
    Money PreuImpres(const tFilaLinia& f) const;
    void CarregaCapcaleraDocument(const tFilaLinia& primera);
    void FoldFacturaGlobal();
    void PosaVariable(const QString& nom, const QVariant& valor, dal::FieldType tipus, int decimals,
                      tLLAvaluador::VariableRepetida* cau = nullptr);
    void Var(const char* nom, const QString& t) { inf.Avaluador->AfegeixVariable(L(nom), t); }
    void VarM(const char* nom, Money m) { inf.Avaluador->AfegeixVariable(L(nom), m.toDouble()); }
};

}  // namespace KDVECLIntern
