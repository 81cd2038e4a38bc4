/*
 * Evaluates report formulas against the current row of a query or an in-memory table. Setting a
 * source registers its usable columns as functions whose hidden text carries a handle, the 1-based
 * position of an entry in the evaluator's registry. During Avalua the callbacks turn that handle
 * back into an entry and read the field; AvaluaCampSol skips the node evaluation when a formula is
 * a single column. A source therefore has to be set before formulas naming its columns are
 * compiled, and its row positioned before they are evaluated. Variables and option values enter
 * the formulas through the Afegeix and Adapta methods.
 */
#include "Llistats.Motor.Avaluador.h"

#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QTime>

#include <type_traits>

namespace {

// How a field function reads its field.
enum TipusLectura { lcText, lcTextFix, lcEnter, lcBoolea, lcReal };

// This key is also spelled out in AmbValorCamp, EntradaCampSol and RegistraCamp; changing it means
// changing them together, including the prefix length of 12.
const QLatin1String ClauCamp("ID_CAMPO:");
const QLatin1String ClauObjecte("ID_OBJREF:");

// The registry of the evaluator evaluating on this thread: field and application functions resolve
// their handles in it. Set for the length of Avalua (a nested evaluation restores the outer one).
thread_local const std::vector<tLLAvaluador::EntradaRegistre>* tRegistreActual = nullptr;

// Being a stack object, it restores the previous registry also when Evaluate throws, so the thread
// is not left pointing at a registry that may be gone.
class RegistreActual {
public:
    explicit RegistreActual(const std::vector<tLLAvaluador::EntradaRegistre>* registre) : fAnterior(tRegistreActual) {
        tRegistreActual = registre;
    }
    ~RegistreActual() { tRegistreActual = fAnterior; }

private:
    const std::vector<tLLAvaluador::EntradaRegistre>* fAnterior;
};

// The hidden parameter of a call: the text after "#P#" of the function's prototype, or null.
const QString* TextOcult(void* const* values, int high) {
    if (values == nullptr || high < 0) return nullptr;
    return static_cast<const QString*>(values[high]);
}

// The value of the first item "key..." of a hidden text, items separated by "$".
QStringView ValorItem(QStringView text, QStringView key) {
    // For the text "A:1$B:2" and the key "B:", the first item fails, the text becomes "B:2" and
    // the result is "2". The result is a view into the text passed in and must not outlive it. An
    // absent key and an item with no value both read as empty.
    while (!text.isEmpty()) {
        const qsizetype dollar = text.indexOf(u'$');
        const QStringView item = dollar < 0 ? text : text.left(dollar);
        if (item.startsWith(key)) return item.mid(key.size());
        if (dollar < 0) break;
        text = text.mid(dollar + 1);
    }
    return {};
}

// Zero stands for no handle, which works because handles start at 1.
qint64 Handle(void* const* values, int high, QLatin1String key) {
    const QString* text = TextOcult(values, high);
    if (text == nullptr) return 0;
    bool ok = false;
    const qint64 n = ValorItem(*text, QStringView(QString(key))).toLongLong(&ok);
    return ok ? n : 0;
}

template <class Fes>
decltype(auto) AmbValorEntrada(const tLLAvaluador::EntradaRegistre* e, Fes&& fes);

// The value of the field a call's handle designates, given to `fes` without a copy where the row
// holds it: a null field as VariantNull(), no field at all as an invalid QVariant.
template <class Fes>
decltype(auto) AmbValorCamp(void* const* values, int high, Fes&& fes) {
    static const QVariant kCap;
    const QString* text = TextOcult(values, high);
    // The key compared character by character: the general comparison costs more than the read.
    const qsizetype n = text != nullptr ? text->size() : 0;
    bool clau = n >= ClauCamp.size();
    for (qsizetype k = 0; clau && k < ClauCamp.size(); ++k) clau = text->at(k) == QLatin1Char(ClauCamp[k]);
    // The key has to open the hidden text; a text that starts with another item counts as
    // designating no field.
    if (!clau) return fes(kCap);
    // The handle as the evaluator writes it, the digits right after the key, read without a copy;
    // any other text the general way.
    bool ok = false;
    // For "ID_CAMPO:12" the digits start at position 9 and handle goes 1, then 12. At most 18
    // digits are taken, which cannot overflow 64 bits; a longer number leaves a digit where the
    // end or "$" is expected and takes the general conversion below.
    qint64 handle = 0;
    qsizetype i = ClauCamp.size();
    while (i < n && i < ClauCamp.size() + 18 && text->at(i) >= u'0' && text->at(i) <= u'9')
        handle = handle * 10 + (text->at(i++).unicode() - u'0');
    ok = i > ClauCamp.size() && (i == n || text->at(i) == u'$');
    if (!ok) handle = ValorItem(*text, u"ID_CAMPO:").toLongLong(&ok);
    return AmbValorEntrada(ok ? tLLAvaluador::EntradaActual(handle) : nullptr, std::forward<Fes>(fes));
}

// The value of the field an entry designates, as AmbValorCamp gives it.
template <class Fes>
decltype(auto) AmbValorEntrada(const tLLAvaluador::EntradaRegistre* e, Fes&& fes) {
    // Two constants keep two cases apart: kCap, invalid, means no field, and kNul means a field
    // that is null. LlegeixBoolea depends on the difference.
    static const QVariant kCap;
    static const QVariant kNul(QMetaType::fromType<std::nullptr_t>());
    if (e == nullptr || e->camp < 0) return fes(kCap);
    if (e->query != nullptr) {
        // The query's value lives in a local, so fes must not return a reference into its
        // argument; the readers below return plain values or write into a result given to them.
        const QVariant v = e->query->Value(e->camp);
        return fes(v.isValid() ? v : kNul);
    }
    if (e->taula != nullptr) {
        // Past the last row a browsed table reads as null. In another state, such as while a row
        // is being edited, the current value is read even at Eof.
        if (e->taula->Eof() && e->taula->state() == MemoryTable::State::Browse) return fes(kNul);
        const QVariant& v = e->taula->CurrentValue(e->camp);
        return fes(v.isValid() ? v : kNul);
    }
    return fes(kCap);
}

// How each kind of field function turns the field's value into its result.
void LlegeixText(const QVariant& v, QString& result) {
    // The result is written in every branch, so a null, or a type with no text form, clears what
    // an earlier row left in the cell.
    if (v.metaType().id() == QMetaType::QByteArray)
        result = dal::MemoText(v);
    else if (v.metaType().id() == QMetaType::QString)
        result = v.toString();
    else if (v.canConvert<QString>() && !EsVariantNull(v))
        result = v.toString();
    else
        result.clear();
}

// CHAR columns come padded to their length; the text a formula sees has no trailing blanks.
void TreuBlancsFinals(QString& result) {
    // "AB  " becomes "AB" and a text of blanks becomes empty; other white space, such as tabs,
    // stays.
    qsizetype n = result.size();
    while (n > 0 && result.at(n - 1) == u' ') --n;
    result.truncate(n);
}

// Null and no field both give 0. The value stays 64 bits wide so that EnterDe32 can still see
// whether it fits.
qint64 LlegeixEnter(const QVariant& v) {
    if (!v.isValid() || EsVariantNull(v)) return 0;
    return v.typeId() == QMetaType::Int ? qint64(*static_cast<const int*>(v.constData())) : v.toLongLong();
}

// A 64-bit column value such as 3000000000 raises an error here instead of wrapping to a negative
// number.
qint32 EnterDe32(qint64 n) {
    if (n < -2147483648LL || n > 2147483647LL) throw EQexMathError(QStringLiteral("Integer overflow"));
    return qint32(n);
}

bool LlegeixBoolea(const QVariant& v) {
    if (!v.isValid()) return true;  // a handle that designates no field
    return !EsVariantNull(v) && v.toBool();
}

// Dates and times become numbers so that formulas can calculate with them; null and no field give
// 0.
double LlegeixReal(const QVariant& v) {
    if (!v.isValid() || EsVariantNull(v)) return 0;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return DiaANumero(v.toDate());
    case QMetaType::QDateTime: return DiaHoraANumero(v.toDateTime());
    // A time is a fraction of a day: 06:00 is 21600000 ms, and divided by 86400000 that gives
    // 0.25.
    case QMetaType::QTime: return QTime(0, 0).msecsTo(v.toTime()) / 86400000.0;
    default: break;
    }
    // Money is not one of Qt's built-in types, so it has no constant id to use as a case label
    // above.
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toDouble();
    return v.toDouble();
}

void CampText(void* const* values, int high, QString& result) {
    AmbValorCamp(values, high, [&](const QVariant& v) { LlegeixText(v, result); });
}

void CampTextFix(void* const* values, int high, QString& result) {
    CampText(values, high, result);
    TreuBlancsFinals(result);
}

// The range check runs on the value already read, so its exception leaves through the evaluation.
qint32 CampEnter(void* const* values, int high) { return EnterDe32(AmbValorCamp(values, high, LlegeixEnter)); }

bool CampBoolea(void* const* values, int high) { return AmbValorCamp(values, high, LlegeixBoolea); }

double CampReal(void* const* values, int high) { return AmbValorCamp(values, high, LlegeixReal); }

// The reading of a field function's callback, or -1 when the callback reads no field.
int LecturaDeFuncio(const TQexCallback& f, TQexDataType tipus) {
    // Only the pointer that belongs to the result type is compared. CampText and CampTextFix both
    // return text, hence the two comparisons for rdtString.
    switch (tipus) {
    case rdtString: return f.S == CampText ? lcText : f.S == CampTextFix ? lcTextFix : -1;
    case rdtInteger: return f.I == CampEnter ? lcEnter : -1;
    case rdtBoolean: return f.B == CampBoolea ? lcBoolea : -1;
    case rdtDouble: return f.R == CampReal ? lcReal : -1;
    }
    return -1;
}

// The reading and expression type of a column; false when its type gets no function.
bool TipusDeCamp(dal::FieldType type, bool taulaPIPE, int& lectura, TQexDataType& resultat) {
    // The result type chosen here must agree with the callback RegistraCamp picks for the same
    // reading. Dates and times go with the reals because LlegeixReal turns them into numbers. On
    // false the outputs are left as they were.
    switch (type) {
    case dal::FieldType::Char: lectura = lcTextFix; resultat = rdtString; return true;
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
    case dal::FieldType::BinaryBlob: lectura = lcText; resultat = rdtString; return true;
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
    case dal::FieldType::BigInt: lectura = lcEnter; resultat = rdtInteger; return true;
    case dal::FieldType::Boolean: lectura = lcBoolea; resultat = rdtBoolean; return true;
    case dal::FieldType::Float:
        if (taulaPIPE) return false;  // the pipe table's single-precision fields get no function
        [[fallthrough]];
    case dal::FieldType::Numeric:
    case dal::FieldType::Double:
    case dal::FieldType::Date:
    case dal::FieldType::Time:
    case dal::FieldType::Timestamp: lectura = lcReal; resultat = rdtDouble; return true;
    default: return false;
    }
}

[[noreturn]] void ErrorNumero(const char* operacio, int numero) {
    throw Exception(QStringLiteral("tLLAvaluador.%1 NºExpresión incorrecta : %2").arg(QLatin1String(operacio)).arg(numero));
}

bool EsLletraIdentificador(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

// The report functions enter the catalogue before any column, so a column whose name is already
// taken has to settle for a suffixed one.
tLLAvaluador::tLLAvaluador(QObject* AOwner) : TQexParser(AOwner) { RegistraFuncionsInforme(Functions()); }

tLLAvaluador::~tLLAvaluador() = default;

// References such as "o.Total" are rewritten to plain column names only when a query is set;
// otherwise the text is compiled as given.
int tLLAvaluador::Compila(const QString& parExpressio) {
    QString text = fQuerySQL != nullptr ? AdaptaExpressioSegonsConsulta(parExpressio) : parExpressio;
    return Compile(text);
}

void tLLAvaluador::Avalua(int parNumExpressio) {
    if (parNumExpressio < 0 || parNumExpressio >= ExpressionCount()) ErrorNumero("Avalua", parNumExpressio);
    // Must be alive while Evaluate runs: without it the handles resolve to nothing and fields read
    // as empty, 0 or true.
    RegistreActual actual(&fRegistre);
    GetExpressions(parNumExpressio)->Evaluate();
}

// Reads what the last evaluation left and evaluates nothing, so Avalua has to come first.
QVariant tLLAvaluador::Resultat(int parNumExpressio) const {
    if (parNumExpressio < 0 || parNumExpressio >= ExpressionCount()) ErrorNumero("Resultat", parNumExpressio);
    const TExpression* e = GetExpressions(parNumExpressio);
    switch (e->ResultType()) {
    case rdtDouble: return e->DoubleResult();
    case rdtInteger: return e->IntegerResult();
    case rdtBoolean: return e->BooleanResult();
    default: return e->StringResult();
    }
}

// Gives the registry entry when the expression is one bare field function, and null for anything
// else, including a bad number. The pointer goes into fRegistre and is void once another entry is
// added.
const tLLAvaluador::EntradaRegistre* tLLAvaluador::EntradaCampSol(int parNumExpressio) const {
    if (parNumExpressio < 0 || parNumExpressio >= ExpressionCount()) return nullptr;
    const TExpression* e = GetExpressions(parNumExpressio);
    if (e == nullptr || !e->ShouldEvaluate || e->VariableCount() != 0 || !e->HasFunction()) return nullptr;
    const int lectura = LecturaDeFuncio(e->FunctionClass()->Callback(), e->ResultType());
    if (lectura < 0) return nullptr;
    // The handle exactly as RegistraCamp writes it, and nothing else.
    const QString& p = e->Prototype();
    const qsizetype inici = 12;  // "#P#ID_CAMPO:"
    // The 18-digit limit keeps the sum below within 64 bits. For "#P#ID_CAMPO:7" reading starts at
    // position 12 and gives 7, which is entry 6.
    if (p.size() <= inici || p.size() > inici + 18 || !p.startsWith(QLatin1String("#P#ID_CAMPO:"))) return nullptr;
    qint64 handle = 0;
    for (qsizetype i = inici; i < p.size(); ++i) {
        if (p.at(i) < u'0' || p.at(i) > u'9') return nullptr;
        handle = handle * 10 + (p.at(i).unicode() - u'0');
    }
    if (handle < 1 || handle > qint64(fRegistre.size())) return nullptr;
    const EntradaRegistre* entrada = &fRegistre[size_t(handle - 1)];
    // The callback's reading must match the one stored for the column, because AvaluaCampSol casts
    // the result cell by that stored value.
    return entrada->tipusCamp == lectura ? entrada : nullptr;
}

bool tLLAvaluador::EsCampSol(int parNumExpressio) const { return EntradaCampSol(parNumExpressio) != nullptr; }

// The entry is read directly, so no current registry is needed on this path. A bad expression
// number ends up in Avalua, which throws.
QVariant tLLAvaluador::AvaluaCampSol(int parNumExpressio) {
    const EntradaRegistre* entrada = EntradaCampSol(parNumExpressio);
    if (entrada == nullptr) {
        Avalua(parNumExpressio);
        return Resultat(parNumExpressio);
    }
    // The node's cell gets the value too, so Resultat reads what a full evaluation would have left.
    void* cell = GetExpressions(parNumExpressio)->ResultAddress();
    switch (entrada->tipusCamp) {
    case lcText:
    case lcTextFix: {
        QString& text = *static_cast<QString*>(cell);
        AmbValorEntrada(entrada, [&](const QVariant& v) { LlegeixText(v, text); });
        if (entrada->tipusCamp == lcTextFix) TreuBlancsFinals(text);
        return text;
    }
    // If the value does not fit in 32 bits, the exception comes before the assignment and the cell
    // keeps its former value.
    case lcEnter: return *static_cast<qint32*>(cell) = EnterDe32(AmbValorEntrada(entrada, LlegeixEnter));
    case lcBoolea: return *static_cast<bool*>(cell) = AmbValorEntrada(entrada, LlegeixBoolea);
    default: return *static_cast<double*>(cell) = AmbValorEntrada(entrada, LlegeixReal);
    }
}

// Works on the registry of the evaluation in progress on this thread; outside one, or for a handle
// out of range, the answer is null.
const tLLAvaluador::EntradaRegistre* tLLAvaluador::EntradaActual(qint64 parHandle) {
    if (tRegistreActual == nullptr || parHandle < 1 || parHandle > qint64(tRegistreActual->size())) return nullptr;
    return &(*tRegistreActual)[size_t(parHandle - 1)];
}

// The size after the push is the new entry's 1-based position, so the first handle is 1. Entries
// in the middle must not be erased, as later handles would then point at the wrong entry.
int tLLAvaluador::RegistraEntrada(const EntradaRegistre& entrada) {
    fRegistre.push_back(entrada);
    return int(fRegistre.size());
}

// Entries are blanked and kept, because compiled formulas still carry their handles; afterwards
// they read as no field. Only addresses are compared, so the source itself is not touched and may
// already be destroyed.
void tLLAvaluador::OblidaFontDades(const void* font) {
    if (font == nullptr) return;
    for (EntradaRegistre& e : fRegistre)
        if (e.query == font || e.taula == font) {
            e.query = nullptr;
            e.taula = nullptr;
            e.camp = -1;
        }
}

void tLLAvaluador::RegistraCamp(const QString& nom, int tipusDada, const EntradaRegistre& entrada, bool comTaulaPIPE) {
    TFunctionRecord r;
    FunctionRecordPredefinit(r);
    r.Name = nom;
    r.ResultType = TQexDataType(tipusDada);
    switch (entrada.tipusCamp) {
    case lcText: r.Function.S = CampText; break;
    case lcTextFix: r.Function.S = CampTextFix; break;
    case lcEnter: r.Function.I = CampEnter; break;
    case lcBoolea: r.Function.B = CampBoolea; break;
    default: r.Function.R = CampReal; break;
    }
    // The entry comes first because the prototype needs its handle.
    const int handle = RegistraEntrada(entrada);
    r.Prototype = QStringLiteral("#P#ID_CAMPO:") + QString::number(handle);
    if (comTaulaPIPE) {
        // Exact-case scan of the catalogue; a name differing only in case is refused by Add below.
        for (int n = 1;; ++n) {
            bool trobat = false;
            for (int i = 0; i < Functions().Count() && !trobat; ++i) trobat = Functions().Strings(i) == r.Name;
            if (!trobat) break;
            r.Name = nom + u'_' + QString::number(n);
        }
        try {
            Functions().Add(r);
        } catch (const EQexParserError&) {
        }
        return;
    }
    // Query columns get two tries, the plain name and then the name with "_1". If both are refused
    // the column stays without a function, and the remaining columns are still registered.
    try {
        Functions().Add(r);
    } catch (const EQexParserError&) {
        r.Name = nom + QStringLiteral("_1");
        try {
            Functions().Add(r);
        } catch (const EQexParserError&) {
        }
    }
}

template <class DataSet>
void tLLAvaluador::RegistraCamps(DataSet* dataSet, bool comTaulaPIPE) {
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const dal::FieldInfo& f = dataSet->Field(i);
        EntradaRegistre e;
        TQexDataType tipus = rdtDouble;
        // Columns of an unsupported type are skipped, but the index stored below is the position
        // in the source, so the skipped ones do not shift it.
        if (!TipusDeCamp(f.type, comTaulaPIPE, e.tipusCamp, tipus)) continue;
        // Has to be resolved at compile time: the two pointers have different types, so the branch
        // not taken would not compile for this source.
        if constexpr (std::is_same_v<DataSet, dal::Query>)
            e.query = dataSet;
        else
            e.taula = dataSet;
        e.camp = i;
        RegistraCamp(f.name, tipus, e, comTaulaPIPE);
    }
}

// The former query's entries are blanked first. The query must be prepared before its field list
// can be read. A null query only detaches the old one, and the pointer is not owned here.
void tLLAvaluador::SetQuerySQL(dal::Query* parQuery) {
    OblidaFontDades(fQuerySQL);
    fQuerySQL = parQuery;
    if (parQuery == nullptr) return;
    if (!parQuery->Prepared()) parQuery->Prepare();
    RegistraCamps(parQuery, false);
}

void tLLAvaluador::SetTaulaPIPE(MemoryTable* parTaula) {
    OblidaFontDades(fTaulaPIPE);
    fTaulaPIPE = parTaula;
    if (parTaula != nullptr) RegistraCamps(parTaula, true);
}

// Sets neutral values and leaves the name and prototype to the caller. Constant conversion is off
// because a function that reads the current row must run again for each evaluation.
void tLLAvaluador::FunctionRecordPredefinit(TFunctionRecord& parRecord) {
    parRecord.OptionalArguments = 0;
    parRecord.CanConvertToConstant = false;
    parRecord.Hidden = false;
    parRecord.ResultType = rdtDouble;
    parRecord.Function = TQexCallback();
}

// The caller's prototype and constant setting are overridden. The object is stored as a plain
// pointer and not owned, so it must outlive the evaluations that use the function.
int tLLAvaluador::AfegeixFuncio(const TFunctionRecord& parDefinicioFunctionRecord, void* parObjecteReferencia) {
    TFunctionRecord r = parDefinicioFunctionRecord;
    r.CanConvertToConstant = false;
    EntradaRegistre e;
    e.objecte = parObjecteReferencia;
    const int handle = RegistraEntrada(e);
    r.Prototype = QStringLiteral("#P#ID_OBJREF:") + QString::number(handle);
    try {
        return Functions().Add(r);
    } catch (...) {
        // Undoes the registration made just above, which is still the last entry, so no handle is
        // left without a function; the error then goes on to the caller.
        fRegistre.pop_back();
        throw;
    }
}

// Meant for a callback running inside Avalua, since the handle is resolved in the current
// registry; elsewhere the answer is null.
void* tLLAvaluador::DonaObjecteReferencia(void* const* parValues, int parHigh) {
    const EntradaRegistre* e = EntradaActual(Handle(parValues, parHigh, ClauObjecte));
    return e != nullptr ? e->objecte : nullptr;
}

QString tLLAvaluador::DonaParametreFn(const QString& parTipusParametre, void* const* parValues, int parHigh) {
    const QString* text = TextOcult(parValues, parHigh);
    // An empty key would match the first item whatever it is, so it is turned away here.
    if (text == nullptr || parTipusParametre.isEmpty()) return QString();
    return ValorItem(*text, parTipusParametre).toString();
}

template <class V, class T>
void tLLAvaluador::PosaVariable(const QString& nom, const T& valor) {
    // Creating, renaming or removing a variable raises the version, and the pointers remembered so
    // far may then be stale, so all are dropped together.
    if (fVersioVariablesTrobades != VariablesVersion()) {
        fVariablesTrobades.clear();
        fVersioVariablesTrobades = VariablesVersion();
    }
    auto trobada = fVariablesTrobades.constFind(nom);
    if (trobada == fVariablesTrobades.cend()) {
        const int index = IndexOfVariable(nom);
        if (index < 0) {
            // Nothing is remembered here: the creation raises the version, and the next call looks
            // the new variable up.
            CreateVariable(nom, QString(), valor, QString());
            return;
        }
        trobada = fVariablesTrobades.insert(nom, GetVariable(index));
    }
    // A variable keeps the type it was created with; giving an integer to a text variable throws
    // and changes nothing.
    V* variable = dynamic_cast<V*>(*trobada);
    if (variable == nullptr) throw Exception(QStringLiteral("Invalid class typecast"));
    variable->SetValue(valor);
}

// The caller holds the remembered variable, which saves the lookup by name. The name is not
// compared on a hit, so one VariableRepetida must serve a single name in a single evaluator;
// reusing it for another would write to the first variable.
template <class V, int tipus, class T>
void tLLAvaluador::PosaVariable(VariableRepetida& cau, const QString& nom, const T& valor) {
    if (cau.Variable == nullptr || cau.Versio != VariablesVersion() || cau.Tipus != tipus) {
        // Emptied first, so that an exception below does not leave an old pointer behind.
        cau = VariableRepetida();
        const int index = IndexOfVariable(nom);
        V* variable = nullptr;
        if (index < 0) {
            variable = CreateVariable(nom, QString(), valor, QString());
        } else {
            variable = dynamic_cast<V*>(GetVariable(index));
            if (variable == nullptr) throw Exception(QStringLiteral("Invalid class typecast"));
            variable->SetValue(valor);
        }
        // The version is read after the possible creation, which raises it; an earlier reading
        // would make the next call miss.
        cau = VariableRepetida{variable, VariablesVersion(), tipus};
        return;
    }
    static_cast<V*>(cau.Variable)->SetValue(valor);
}

// The numbers 1 to 4 in these overloads must stay distinct per variable class, because a match is
// what permits the static_cast on the quick path.
void tLLAvaluador::AfegeixVariable(VariableRepetida& c, const QString& parNomVariable, qint32 parValor) {
    PosaVariable<TIntegerVariable, 1>(c, parNomVariable, parValor);
}
void tLLAvaluador::AfegeixVariable(VariableRepetida& c, const QString& parNomVariable, double parValor) {
    PosaVariable<TRealVariable, 2>(c, parNomVariable, parValor);
}
void tLLAvaluador::AfegeixVariable(VariableRepetida& c, const QString& parNomVariable, const QString& parValor) {
    PosaVariable<TStringVariable, 3>(c, parNomVariable, parValor);
}
void tLLAvaluador::AfegeixVariable(VariableRepetida& c, const QString& parNomVariable, bool parValor) {
    PosaVariable<TBooleanVariable, 4>(c, parNomVariable, parValor);
}

void tLLAvaluador::AfegeixVariable(const QString& parNomVariable, qint32 parValor) {
    PosaVariable<TIntegerVariable>(parNomVariable, parValor);
}
void tLLAvaluador::AfegeixVariable(const QString& parNomVariable, double parValor) {
    PosaVariable<TRealVariable>(parNomVariable, parValor);
}
void tLLAvaluador::AfegeixVariable(const QString& parNomVariable, const QString& parValor) {
    PosaVariable<TStringVariable>(parNomVariable, parValor);
}
void tLLAvaluador::AfegeixVariable(const QString& parNomVariable, bool parValor) {
    PosaVariable<TBooleanVariable>(parNomVariable, parValor);
}

// Replaces the option markers with text the expression language can read. The result may name
// variables created in this evaluator, so it has to be compiled here. An unknown or null option
// adds no text.
QString tLLAvaluador::AdaptaExpressioSegonsOpcions(const QString& parExpressio, const tZ72Opcions& parOpcions) {
    return ReemplacaMarcadors(parExpressio, [&](const QString& nom, QString& resultat) {
        if (!parOpcions.ExisteixOpcio(nom)) return;
        const QVariant valor = parOpcions.fBuscaValorOpcio(nom);
        switch (valor.metaType().id()) {
        // Dates go in as quoted text, and a date with time loses its time.
        case QMetaType::QDate: resultat += u'\'' + FormataDataAAAAMMDD(valor.toDate()) + u'\''; return;
        case QMetaType::QDateTime: resultat += u'\'' + FormataDataAAAAMMDD(valor.toDateTime().date()) + u'\''; return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: resultat += valor.toString(); return;
        case QMetaType::Double:
        case QMetaType::Float: resultat += QexRealText(valor.toDouble()); return;
        case QMetaType::Bool: resultat += valor.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); return;
        default: break;
        }
        if (valor.metaType() == QMetaType::fromType<Money>()) {
            resultat += QexRealText(valor.value<Money>().toDouble());
            return;
        }
        if (!valor.isValid() || EsVariantNull(valor)) return;
        // Text goes in as a variable of its own: the language has no escape for a quote.
        const QString text = valor.toString();
        // Options with equal text share one variable, so adapting many formulas does not multiply
        // them.
        QString variable = fVariablesOpcions.value(text);
        if (variable.isEmpty()) {
            // The counter keeps rising until a free name turns up, so a variable already called
            // _Opcion_1 is passed over.
            do
                variable = QStringLiteral("_Opcion_%1").arg(++fComptadorVariablesOpcions);
            while (IndexOfVariable(variable) >= 0);
            CreateVariable(variable, QString(), text, QString());
            fVariablesOpcions.insert(text, variable);
        }
        resultat += variable;
    });
}

// Rewrites alias.column references to the bare column name, which is the name RegistraCamp gives
// the function. References that match no column are left as written.
QString tLLAvaluador::AdaptaExpressioSegonsConsulta(const QString& parExpressio) const {
    if (fQuerySQL == nullptr) return parExpressio;
    // Tables and aliases of the statement's FROM and JOIN lists ("as" needed for an alias).
    QString sql = fQuerySQL->SQL().toLower();
    // Line breaks become blanks because the keywords are searched with a blank on both sides.
    sql.replace(u'\r', u' ').replace(u'\n', u' ');
    struct Taula {
        QString nom, alias;
        int ocurrencia = 1;
    };
    std::vector<Taula> taules;
    QString resta = sql;
    while (!resta.isEmpty()) {
        const qsizetype from = resta.indexOf(QLatin1String(" from "));
        const qsizetype join = resta.indexOf(QLatin1String(" join "));
        if (from < 0 && join < 0) break;
        // Takes whichever keyword comes first; both are six characters long with their blanks,
        // hence the 6 below.
        const qsizetype at = (from < 0 || (join >= 0 && join < from)) ? join : from;
        resta = resta.mid(at + 6).trimmed();
        // A subquery has no name to record, and the search goes on inside it.
        if (resta.startsWith(u'(')) continue;
        // Reads a comma-separated list. From "orders as o, lines as l where" the first pass takes
        // orders with alias o and stops at the comma, the second takes lines with alias l, stops
        // at a blank and ends the list. A table without alias answers to its own name.
        for (;;) {
            qsizetype fi = 0;
            while (fi < resta.size() && resta.at(fi) != u',' && resta.at(fi) != u' ') ++fi;
            Taula t;
            t.nom = resta.left(fi);
            QChar final = fi < resta.size() ? resta.at(fi) : QChar();
            resta = resta.mid(fi).trimmed();
            if (final != u',' && resta.startsWith(QLatin1String("as "))) {
                resta = resta.mid(3).trimmed();
                qsizetype fa = 0;
                while (fa < resta.size() && resta.at(fa) != u',' && resta.at(fa) != u' ') ++fa;
                t.alias = resta.left(fa);
                final = fa < resta.size() ? resta.at(fa) : QChar();
                resta = resta.mid(fa).trimmed();
            }
            if (t.alias.isEmpty()) t.alias = t.nom;
            if (!t.nom.isEmpty()) taules.push_back(t);
            if (final != u',') break;
            if (resta.startsWith(u',')) resta = resta.mid(1).trimmed();
        }
    }
    // Numbers repeated tables in order of appearance: in "people as a, people as b", a gets 1 and
    // b gets 2.
    for (size_t i = 0; i < taules.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (taules[j].nom == taules[i].nom) ++taules[i].ocurrencia;

    static const QString Separadors = QStringLiteral(" ,()+-*/=?;:<>");
    QString expressio = parExpressio;
    // Searches run on the lower-case copy and edits on the original, so the two must match
    // position by position; that is why the copy is rebuilt after each replacement.
    QString minuscules = expressio.toLower();
    for (const Taula& t : taules) {
        const QString buscat = t.alias + u'.';
        qsizetype pos = minuscules.indexOf(buscat);
        while (pos >= 0) {
            // Only a whole name: "ff.X" is no reference to alias "f".
            if (pos > 0 && EsLletraIdentificador(minuscules.at(pos - 1))) {
                pos = minuscules.indexOf(buscat, pos + 1);
                continue;
            }
            // The dot is not among the separators, so in "o.Total*2" the reference runs from 0 to
            // 7 and splits into "o" and "Total".
            qsizetype fi = pos;
            while (fi < expressio.size() && !Separadors.contains(expressio.at(fi))) ++fi;
            const QString identificador = expressio.mid(pos, fi - pos);
            const QString nomCamp = identificador.mid(identificador.indexOf(u'.') + 1);
            const QString taulaIdentificador = identificador.left(identificador.indexOf(u'.')).toLower();
            int compte = 0;
            QString columna;
            for (int c = 0; c < fQuerySQL->FieldCount() && columna.isEmpty(); ++c) {
                const dal::FieldInfo& f = fQuerySQL->Field(c);
                // A column that reports no table is given the alias used in the formula, so it
                // matches only where the alias equals the table name. A prefix up to the first dot
                // is dropped.
                QString taula = f.table.isEmpty() ? taulaIdentificador : f.table.toLower();
                if (taula.contains(u'.')) taula = taula.mid(taula.indexOf(u'.') + 1);
                // The count rises only when table and name both match. For the second listing of a
                // table the first match is passed over, and with a single matching column the
                // reference stays unresolved.
                if (taula == t.nom && f.name.compare(nomCamp, Qt::CaseInsensitive) == 0 && ++compte == t.ocurrencia)
                    columna = f.name;
            }
            if (columna.isEmpty()) {
                pos = minuscules.indexOf(buscat, fi);
                continue;
            }
            expressio.replace(pos, fi - pos, columna);
            minuscules = expressio.toLower();
            // Continues after the inserted name, so the replacement is not examined again.
            pos = minuscules.indexOf(buscat, pos + columna.size());
        }
    }
    return expressio;
}
