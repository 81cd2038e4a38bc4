/*
 * Feeds a window that composes expressions: it lists tables with their fields, parameters and
 * functions, inserts the chosen item into the text and checks that the result compiles.
 * Inicialitza comes first, since it reads the options, settles which evaluator is used and then
 * fills the table and function lists. CampsTaula takes a position in those lists and answers from
 * the bound query, the dictionary or a company it opens for the purpose. Comprova compiles with
 * the same evaluator that OmpleFuncions listed. That evaluator keeps a pointer to a query, so it
 * is unbound before the query it points to is replaced.
 */
#include "Z72.ConstructorExpressions_B.h"

#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.ConstructorExpressions.h"

#include <QDateTime>
#include <QRegularExpression>

// Optional hook, called with the program code and the company number before CampsTaula connects to
// another company; false refuses the company. While it is empty, only the checks in CampsTaula
// itself apply.
std::function<bool(const QString& parPrograma2, const QString& parNumEmpresa)> OnPotObrirEmpresaConstructor;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A text may carry more parts after "|"; only the first is used. A text that reads as its own
// number counts as missing and comes back empty, so callers can test isEmpty() and put their own
// wording.
QString Text(int parId)
{
    const QString t = Idioma().LlegeixText(parId).section(QLatin1Char('|'), 0, 0);
    return t == QString::number(parId) ? QString() : t;
}

// The report functions that have a description in the language texts: the one of the n-th name is
// text 400 + n. Keyed by name, so a function one evaluator lacks (the report's own, a query's
// fields) never moves another's description onto the wrong row.
const char* const FuncionsAmbDescripcio[] = {
    "AbsI",
    "AbsR",
    "CaseB",
    "CaseI",
    "CaseR",
    "CaseT",
    "Closest",
    "Exp",
    "FactorialI",
    "FactorialR",
    "IfB",
    "IfI",
    "IfR",
    "IfT",
    "IntPower",
    "MaxI",
    "MaxR",
    "MinI",
    "MinR",
    "Odd",
    "PositionInList",
    "SqrI",
    "SqrR",
    "Sqrt",
    "Trunc",
    "Int",
    "Round",
    "Hoy",
    "Hora",
    "Year",
    "Month",
    "Day",
    "DayOfWeek",
    "Dia_Semana",
    "Mes",
    "DtoS",
    "Stod",
    "DtoC",
    "CToD",
    "Empty",
    "StrTran",
    "Trim",
    "LTrim",
    "AllTrim",
    "Pad",
    "PadL",
    "Str",
    "Chr",
    "ord",
    "Val",
    "Len",
    "Left",
    "Right",
    "SubStr",
    "At",
    "RAt",
    "Upper",
    "Lower",
    "Pagina",
    "Pagina_Informe",
    "NumeroCambiosGrupo",
    "QuedanMasDatosGrupo",
    "HayPieDeGrupoPendienteImprimir",
    "EOF",
    "EXEC_SQLC",
    "EXEC_SQLN",
    "AlturaPendienteImagen",
};

// The text number comes from the position in the array: "Closest" is at index 6, so its
// description is text 406. Inserting or moving a name shifts the numbers of those after it, so a
// new name goes at the end together with its text. Upper and lower case are taken as equal.
int TextDescripcioFuncio(const QString& parNom)
{
    for (int i = 0; i < int(std::size(FuncionsAmbDescripcio)); ++i)
        if (parNom.compare(QLatin1String(FuncionsAmbDescripcio[i]), Qt::CaseInsensitive) == 0)
            return 400 + i;
    // 0 can stand for "no description" because the numbers begin at 400.
    return 0;
}

bool Opcio(const tZ72Opcions& o, const char* nom) { return o.ExisteixOpcio(L(nom)); }

// Whether a user has rights in the company of a connection: their group there (the module's users' groups
// table, no row meaning the default group) is not the no-access one. A table that cannot be read gives none.
bool UsuariTeAccesEmpresa(dal::Connection& parConnexio, const QString& parPrograma2, const QString& parUsuari)
{
    // Without a user name there is no row to look for, and the missing row would otherwise read as
    // the default group, which has access.
    if (parUsuari.trimmed().isEmpty())
        return false;
    // The program code is the prefix of the table name, so "JX" reads JXACU. A table name cannot
    // be a bound parameter and is joined into the text; the user goes in as a parameter.
    dal::Query q(parConnexio, L("SELECT A_GRUPO FROM ") + parPrograma2 + L("ACU WHERE A_CODIGO=:usuario"));
    q.SetParam(L("usuario"), parUsuari);
    if (!q.Open())
        return false;
    // Eof is tested first: with no row there is no value to read, and the user belongs to the
    // default group.
    return q.Eof() || q.Value(0).toString().trimmed() != L("Sin Acceso");
}
QString Valor(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); }

// "type text" padded to 13 and the length right-aligned in 4 (with its decimals).
QString TipusAmbLongitud(const QString& parTipus, int parLongitud, int parDecimals)
{
    // With the type "Texto", length 30 and no decimals the result is "Texto", eight blanks to
    // reach 13, and "  30"; with 12 and 2 it ends in "  12.2". A longer type word is not cut, it
    // pushes the length to the right. CodiCampRTF reads the length back from this layout, so both
    // change together.
    QString t = parTipus.leftJustified(13, QLatin1Char(' ')) + QString::number(parLongitud).rightJustified(4, QLatin1Char(' '));
    if (parDecimals > 0)
        t += QLatin1Char('.') + QString::number(parDecimals);
    return t;
}

// Stands between a table and its company number inside one entry of the table list. A control
// character does not clash with the comma between entries or with the " - " before the title.
const QChar kSeparadorAlias(QChar(2));

// Gives the types of a query's fields the same words that TexteTipusDada gives the dictionary's.
// The database knows no subaccount type, so two integer fields are recognised by name and get the
// text of tSubcompte (361) instead of the plain number's (359).
QString TexteTipusCampQuery(dal::FieldType parTipus, const QString& parNom)
{
    switch (parTipus) {
    case dal::FieldType::Char:
    case dal::FieldType::VarChar: return Text(358);
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
    case dal::FieldType::BigInt:
        return parNom.compare(L("S_NUMERO"), Qt::CaseInsensitive) == 0 || parNom.compare(L("S_SBC_CNTP"), Qt::CaseInsensitive) == 0
                   ? Text(361)
                   : Text(359);
    case dal::FieldType::Numeric: return Text(360);
    case dal::FieldType::TextBlob: return Text(362);
    case dal::FieldType::Date:
    case dal::FieldType::Timestamp: return Text(363);
    default: return QString();
    }
}

}  // namespace

tZ72ConstructorExpressions_B::tZ72ConstructorExpressions_B(tZ72DadesDeThread* parThread) : fThread(parThread) {}

// Only the evaluator created here is unbound. One received through "#funciones#" is merely pointed
// at and keeps whatever query its caller gave it.
tZ72ConstructorExpressions_B::~tZ72ConstructorExpressions_B()
{
    // The evaluator forgets the query before it goes.
    if (fAvaluadorPropi)
        fAvaluadorPropi->SetQuerySQL(nullptr);
}

// Types without a word of their own give an empty text, which the lists show as a blank type.
QString tZ72ConstructorExpressions_B::TexteTipusDada(int parTipus)
{
    switch (parTipus) {
    case tCaracter: return Text(358);
    case tNumeric:
    case tNumericPositiu: return Text(359);
    case tMoneda: return Text(360);
    case tSubcompte: return Text(361);
    case tMemorandum: return Text(362);
    case tData: return Text(363);
    case tHora: return Text(364);
    case tDataHora: return Text(365);
    default: return QString();
    }
}

// Words for the evaluator's own result and argument types; they differ from the dictionary's, for
// instance an integer has its own text (382) while a double shares the number's (359).
QString tZ72ConstructorExpressions_B::TexteTipusEvaluador(int parTipus)
{
    switch (parTipus) {
    case rdtDouble: return Text(359);
    case rdtInteger: return Text(382);
    case rdtBoolean: return Text(380);
    case rdtString: return Text(381);
    default: return QString();
    }
}

void tZ72ConstructorExpressions_B::Inicialitza(const tZ72Opcions& o)
{
    for (int i = 0; i < o.Count(); ++i) {
        const tZ72Opcio e = o.fGetOpcio(i);
        // Keys that begin with "#" are settings for this class and those with "{" are left out
        // too; the rest are the parameters that FilesParametres shows and Comprova puts into the
        // expression.
        if (!e.Clau.startsWith(QLatin1Char('#')) && !e.Clau.startsWith(QLatin1Char('{')))
            Parametres.fPosaValorOpcio(e.Clau, e.Valor);
    }
    SoloUnCampo = Opcio(o, "#solouncampo#");
    EsTextoRTF = Opcio(o, "#estextoRTF#");
    SenseInterrogantsRTF = EsTextoRTF && Opcio(o, "#textoRTFSin?_??#");
    SelectSQL = Opcio(o, "#select_sql#");
    FuncionesSQL = Opcio(o, "#funcionesSQL#");
    FormulasCalculo = Opcio(o, "#formulas_calculo#");
    TipusResultat = Valor(o, "#tiporesultado#");
    ExpressioInicial = Valor(o, "#expresion#");
    fVariables = Valor(o, "#variables#");
    // This definition and the next arrive as handles to objects made elsewhere; they are used
    // through pointers after this call, so they must outlive this object.
    fDefsTemporal = ObjecteDeHandle<const tZ72DefTaula>(o.fBuscaValorOpcio(L("#DefsTaulaTemporal#")));
    fDefsLongitud = ObjecteDeHandle<const tZ72DefTaula>(o.fBuscaValorOpcio(L("#defslongitud_funciones#")));
    const QString taules = Valor(o, "#tablas#");

    // The evaluator has one source, tried in this order: a bound query, a list of variables, an
    // evaluator handed in, and last an empty one for tables of other companies. When none applies
    // fAvaluador is not set here, no functions are listed and Comprova accepts any text.
    if (auto* q = ObjecteDeHandle<dal::Query>(o.fBuscaValorOpcio(L("#querySQL#")))) {
        fAvaluadorPropi = std::make_unique<tLLAvaluador>();
        fAvaluadorPropi->SetQuerySQL(q);
        fQueryLligada = q;
        // These variables exist so that expressions naming them compile; the values given here
        // serve for checking, with the type of each value as the part that matters.
        fAvaluadorPropi->AfegeixVariable(L("Pagina"), qint32(1));
        fAvaluadorPropi->AfegeixVariable(L("Num_Idioma"), qint32(1));
        fAvaluadorPropi->AfegeixVariable(L("Fecha"), DiaANumero(QDate::currentDate()));
        fAvaluadorPropi->AfegeixVariable(L("DECIMALESMONEDA"), qint32(2));
        fAvaluadorPropi->AfegeixVariable(L("CONDICIONES"), QString());
    } else if (!fVariables.isEmpty()) {
        fAvaluadorPropi = std::make_unique<tLLAvaluador>();
        // The list has the form "name,type$name,type": "TOTAL,N$DESDE,D$NOTA,C" makes an integer
        // TOTAL, a date and time DESDE and a text NOTA. Any type other than N or D, or none, is
        // taken as text.
        for (const QString& v : fVariables.split(QLatin1Char('$'), Qt::SkipEmptyParts)) {
            const QString nom = v.section(QLatin1Char(','), 0, 0).trimmed();
            const QString tipus = v.section(QLatin1Char(','), 1, 1).trimmed().toUpper();
            if (nom.isEmpty())
                continue;
            // The try is inside the loop, so a refused name loses only itself and the names after
            // it are still added.
            try {
                if (tipus == L("N"))
                    fAvaluadorPropi->AfegeixVariable(nom, qint32(0));
                else if (tipus == L("D"))
                    fAvaluadorPropi->AfegeixVariable(nom, DiaHoraANumero(QDateTime::currentDateTime()));
                else
                    fAvaluadorPropi->AfegeixVariable(nom, QString());
            } catch (const std::exception&) {
                // A name the evaluator refuses is not offered.
            }
        }
    } else if (auto* a = ObjecteDeHandle<tLLAvaluador>(o.fBuscaValorOpcio(L("#funciones#")))) {
        // Borrowed, not owned: the caller keeps it alive while this object is in use.
        fAvaluador = a;
    } else if (taules.contains(kSeparadorAlias)) {
        // Starts without a query; CampsTaula binds it to the table of the other company once that
        // table has been opened.
        fAvaluadorPropi = std::make_unique<tLLAvaluador>();
    }
    if (fAvaluadorPropi)
        fAvaluador = fAvaluadorPropi.get();
    // Tables go first because OmpleFuncions looks at the first table to decide which variables to
    // leave out.
    OmpleTaules(taules);
    OmpleFuncions();
}

// ---- Tables and fields ----

void tZ72ConstructorExpressions_B::OmpleTaules(const QString& parTaules)
{
    // Taules holds what is shown and AliasTaula what CampsTaula parses. They run in parallel, so
    // each addition to one needs an addition to the other at the same position.
    Taules.clear();
    AliasTaula.clear();
    fCampsPerTaula.clear();
    if (fThread == nullptr)
        return;
    const tZ72DefTaules& dic = fThread->Taules;
    auto titol = [&](int n) { return n >= 0 ? Text(dic[size_t(n)].TitolFitxeriCamps) : QString(); };
    if (fQueryLligada == nullptr) {
        QStringList entrades;
        // "*" stands for the dictionary's company tables; tables that belong to other databases
        // are not included.
        if (parTaules.trimmed() == L("*")) {
            for (const tZ72DefTaula& t : dic)
                if (t.TipusBaseDades == tZ72BD_Empresa)
                    entrades << t.Nom;
        } else {
            entrades = parTaules.split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        for (QString e : entrades) {
            // A table the dictionary lacks gives a negative number; it stays in the list without a
            // title, and only known tables marked as not visible are dropped.
            const int n = fThread->QuinaTaulaEs(e.section(kSeparadorAlias, 0, 0).trimmed());
            if (n >= 0 && dic[size_t(n)].NoVisibleAConstructorExpressions)
                continue;
            // Pads short names to five characters so the titles line up: "ABC" becomes "ABC   - "
            // and its title.
            if (e.size() < 5)
                e = e.leftJustified(5, QLatin1Char(' '));
            const QString alias = e + L(" - ") + titol(n);
            // For a table of another company the list shows just the table name; the company
            // number remains in the alias, where CampsTaula finds it.
            if (e.size() >= 6 && e.contains(kSeparadorAlias))
                Taules << e.section(kSeparadorAlias, 0, 0);
            else
                Taules << alias;
            AliasTaula << alias;
        }
        // The temporary table is added last and with an empty alias. CampsTaula recognises it by
        // exactly those two signs, so nothing may be appended after it.
        if (fDefsTemporal && fDefsTemporal->TitolFitxeriCamps != 0) {
            Taules << Text(fDefsTemporal->TitolFitxeriCamps);
            AliasTaula << QString();
        }
        // A single dictionary table gives its colour.
        if (entrades.size() == 1) {
            const int n = fThread->QuinaTaulaEs(entrades[0].trimmed());
            if (n >= 0 && dic[size_t(n)].Color != 0)
                ColorTitol = dic[size_t(n)].Color;
        }
        return;
    }
    // With a bound query "-" asks for no tables at all; the evaluator stays bound to the query, so
    // its fields can still be used in an expression.
    if (parTaules.trimmed() == L("-"))
        return;
    // Tables of a bound query: the settings table first, then the table of each field.
    QList<int> ordre;
    const int ini = fThread->QuinaTaulaEs(fThread->NomTaulaINI());
    if (ini >= 0)
        ordre << ini;
    // camps[k] holds the fields of the table ordre[k]. The first list starts empty for the
    // settings table, and CampsTaula fills it from the dictionary if no field of the query lands
    // there.
    QList<QList<tZ72FilaConstructor>> camps;
    camps.append(QList<tZ72FilaConstructor>());
    const QString sqlMaj = fQueryLligada->SQL().toUpper();
    const bool dravik = ExisteixGLOB() && GLOB().Programa() == L("DRAVIK");
    for (int i = 0; i < fQueryLligada->FieldCount(); ++i) {
        const dal::FieldInfo& f = fQueryLligada->Field(i);
        int n = -1;
        // The table the server reports is accepted only if the dictionary has the field in it. An
        // alias or a calculated column fails this and goes on to the search by name below.
        if (!f.table.isEmpty()) {
            const int t = fThread->QuinaTaulaEs(f.table);
            if (t >= 0 && dic[size_t(t)].DefCamps.IndexOf(f.name) >= 0)
                n = t;
        }
        // Takes precedence over the table found above. Should the dictionary lack this table, n is
        // negative again and the search by name still runs.
        if (dravik && f.name.startsWith(L("V_"), Qt::CaseInsensitive) && sqlMaj.contains(L("JXVEV")))
            n = fThread->QuinaTaulaEs(L("JXVEV"));
        // The first table in dictionary order that has a field of this name wins, so a name shared
        // by several tables goes to the earliest. The loop does not run when the table is already
        // known.
        for (size_t t = 0; n < 0 && t < dic.size(); ++t)
            if (dic[t].DefCamps.IndexOf(f.name) >= 0)
                n = int(t);
        // Fields that no dictionary table has, or whose table is not visible, are not listed.
        if (n < 0 || dic[size_t(n)].NoVisibleAConstructorExpressions)
            continue;
        // Tables appear in the order in which their first field comes in the query, after the
        // settings table; later fields of the same table join its list.
        int pos = int(ordre.indexOf(n));
        if (pos < 0) {
            ordre << n;
            camps.append(QList<tZ72FilaConstructor>());
            pos = int(ordre.size()) - 1;
        }
        while (camps.size() <= pos)
            camps.append(QList<tZ72FilaConstructor>());
        camps[pos].append({f.name, QString(), TexteTipusCampQuery(f.type, f.name), QString(), QString()});
    }
    for (int k = 0; k < ordre.size(); ++k) {
        const QString alias = dic[size_t(ordre[k])].Nom + L(" - ") + titol(ordre[k]);
        Taules << alias;
        AliasTaula << alias;
    }
    fCampsPerTaula = camps;
}

QList<tZ72FilaConstructor> tZ72ConstructorExpressions_B::CampsTaula(int parIndex)
{
    QList<tZ72FilaConstructor> r;
    // Cleared on each call, so after an empty result the caller can tell a refused or failed
    // company (text present) from a table without fields.
    ErrorAltraEmpresa.clear();
    if (parIndex < 0 || parIndex >= AliasTaula.size() || fThread == nullptr)
        return r;
    int amplada = 0;
    // Every return after the index check goes through here, so AmpladaNomCamps is renewed for the
    // table just listed and is at least 12.
    auto acaba = [&] {
        for (const auto& f : r)
            amplada = qMax(amplada, int(f.Tipus.size()));
        AmpladaNomCamps = qMax(12, amplada);
        return r;
    };
    if (fQueryLligada != nullptr) {
        if (parIndex < fCampsPerTaula.size())
            r = fCampsPerTaula[parIndex];
        // The settings table lists its own dictionary fields.
        if (parIndex == 0 && r.isEmpty()) {
            const int n = fThread->QuinaTaulaEs(fThread->NomTaulaINI());
            if (n >= 0) {
                const tZ72DefTaula& t = fThread->Taules[size_t(n)];
                for (int i = 0; i < t.DefCamps.Count(); ++i)
                    if (const tZ72DefinicioCamp* c = t.DefCamps.Items(i); c && c->Acces != d_No)
                        r.append({c->NomCamp, Text(t.TitolFitxeriCamps + i + 1), TexteTipusDada(c->Tipus), QString(), QString()});
            }
        }
        return acaba();
    }
    // Both signs are tested, the last position and the empty alias, because the last entry is an
    // ordinary table when there is no temporary one.
    if (fDefsTemporal && parIndex == AliasTaula.size() - 1 && AliasTaula[parIndex].isEmpty()) {
        for (int i = 0; i < fDefsTemporal->DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp* c = fDefsTemporal->DefCamps.Items(i);
            if (!c || c->Acces == d_No)
                continue;
            // The texts of a table are consecutive: its title first, then one for each field. With
            // the title at 1200, the field at index 2 is described by text 1203.
            const QString desc = Text(fDefsTemporal->TitolFitxeriCamps + i + 1);
            r.append({c->NomCamp, desc.trimmed().isEmpty() ? QString() : desc,
                      TipusAmbLongitud(TexteTipusDada(c->Tipus), c->Longitud, c->Decimals), QString(), QString()});
        }
        return acaba();
    }
    // Cuts the alias at the first blank and then at the separator, so "JXVEV - title" gives
    // "JXVEV" for the dictionary lookup.
    const QString nomTaula = AliasTaula[parIndex].section(QLatin1Char(' '), 0, 0).section(kSeparadorAlias, 0, 0);
    // An entry of another program's company: program code, table, the separator and the company number.
    const QString entrada = AliasTaula[parIndex].section(L(" - "), 0, 0);
    static const QStringList programes{L("JX"), L("KD"), L("YF"), L("DQ"), L("WB"), L("QZ")};
    // Both conditions are needed: an entry with the separator whose first two letters are not one
    // of these programs is looked up in the dictionary like any other table.
    if (entrada.contains(kSeparadorAlias) && programes.contains(entrada.left(2).toUpper())) {
        const QString taula = entrada.section(kSeparadorAlias, 0, 0).trimmed().toUpper();
        const QString empresa = entrada.section(kSeparadorAlias, 1, 1).trimmed().left(4);
        const QString programa = taula.left(2);
        // The name is joined into the SELECT below and cannot be a parameter, so it must be an
        // upper-case letter followed by at most 30 letters, digits, "_" or "$". The text was
        // already put in upper case above.
        static const QRegularExpression nomValid(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
        static const QRegularExpression numValid(QStringLiteral("^[0-9]{4}$"));
        if (!nomValid.match(taula).hasMatch() || !numValid.match(empresa).hasMatch()) {
            ErrorAltraEmpresa = L("La tabla o la empresa no son válidas.");
            return acaba();
        }
        // The open company and, for the installation's supervisor, any; another user's rights are checked
        // in that company once it is open.
        const bool propia = empresa == fThread->NumEmpresa()
                           && (!ExisteixGLOB() || programa.compare(GLOB().Programa2(), Qt::CaseInsensitive) == 0);
        const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisorReal();
        // Asked before any connection is made, and for everyone: the open company and the
        // supervisor pass through this hook too.
        if (OnPotObrirEmpresaConstructor && !OnPotObrirEmpresaConstructor(programa, empresa)) {
            ErrorAltraEmpresa = L("No tiene acceso a la empresa %1.").arg(empresa);
            return acaba();
        }
        // The order matters: the evaluator lets go of the previous query, then the query goes, and
        // only then is the connection it runs on replaced.
        if (fAvaluadorPropi)
            fAvaluadorPropi->SetQuerySQL(nullptr);
        fQueryAltra.reset();
        fConnexioAltra = std::make_unique<dal::Connection>();
        // Without a driver the new connection simply stays closed, and the check that follows
        // reports it like any other failure to open.
        if (tZ72BD_Driver* d = fThread->DonaDriver())
            d->Driver_ObraBDEmpresa(fThread->IPServidor, programa, fThread->Exercici(), empresa, fThread->DiscEmpresesFireBird(),
                                    *fConnexioAltra);
        if (!fConnexioAltra->Connected()) {
            ErrorAltraEmpresa = L("No se puede abrir la empresa %1 de %2.").arg(empresa, programa);
            return acaba();
        }
        // The rights are stored in the other company's own database, so they can be read only
        // after connecting. On refusal the connection is dropped at once, before any of its tables
        // is read.
        if (!propia && !supervisor && !UsuariTeAccesEmpresa(*fConnexioAltra, programa, fThread->LUsuari())) {
            fConnexioAltra.reset();
            ErrorAltraEmpresa = L("No tiene acceso a la empresa %1.").arg(empresa);
            return acaba();
        }
        // The statement is wanted for its field list, not for its rows. Preparing it is tried
        // first, and it is opened only if that fails; the error is reported when both fail.
        fQueryAltra = std::make_unique<dal::Query>(*fConnexioAltra, L("SELECT * FROM ") + taula);
        if (!fQueryAltra->Prepare() && !fQueryAltra->Open()) {
            ErrorAltraEmpresa = fQueryAltra->LastError().message;
            return acaba();
        }
        // From here on Comprova can compile expressions that name fields of this table. Listing
        // another such table moves the binding to that one.
        if (fAvaluadorPropi)
            fAvaluadorPropi->SetQuerySQL(fQueryAltra.get());
        for (int i = 0; i < fQueryAltra->FieldCount(); ++i) {
            const dal::FieldInfo& f = fQueryAltra->Field(i);
            r.append({f.name, QString(), TexteTipusCampQuery(f.type, f.name), QString(), QString()});
        }
        return acaba();
    }
    const int n = fThread->QuinaTaulaEs(nomTaula);
    if (n < 0)
        return acaba();  // a table the dictionary lacks has no fields
    const tZ72DefTaula& t = fThread->Taules[size_t(n)];
    for (int i = 0; i < t.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c = t.DefCamps.Items(i);
        if (!c)
            continue;
        // A primary key field is listed even when its access is d_No; other fields with that
        // access are left out.
        const bool clau = c->Constraints == tcPrimarykey;
        if (c->Acces == d_No && !clau)
            continue;
        // Fields from NumCampsNoExtra onwards have no description text, and asking for one would
        // fetch the text of something else. A count of 0 means that the limit does not apply.
        QString desc = i < t.DefCamps.NumCampsNoExtra || t.DefCamps.NumCampsNoExtra == 0 ? Text(t.TitolFitxeriCamps + i + 1) : QString();
        const QString ref = DonaTaulaReferenciada(t.ForeignKeys, c->NomCamp);
        if (!ref.isEmpty())
            desc += QLatin1Char(' ') + ref;
        // Characters and numbers show their defined length, with decimals if there are any. Dates
        // show 8, whatever the definition says, and the other types show the word alone.
        QString tipus = TexteTipusDada(c->Tipus);
        if (c->Tipus == tCaracter || EsTipusDadaNumeric(c->Tipus))
            tipus = TipusAmbLongitud(tipus, c->Longitud, c->Decimals);
        else if (c->Tipus == tData)
            tipus = TipusAmbLongitud(tipus, 8, 0);
        // The mark is "K" for a primary key and "F" for a field that refers to another table. A
        // field that is both gets "K", with the referenced table still named in its description.
        r.append({c->NomCamp, desc, tipus, clau ? L("K") : !ref.isEmpty() ? L("F") : QString(), QString()});
    }
    return acaba();
}

// ---- Parameters ----

QList<tZ72FilaConstructor> tZ72ConstructorExpressions_B::FilesParametres() const
{
    QList<tZ72FilaConstructor> r;
    if (EsTextoRTF && !SenseInterrogantsRTF) {
        r.append({L("?"), Text(377), QString(), QString(), QString()});
        r.append({L("??"), Text(378), QString(), QString(), QString()});
        r.append({L("FECHPROG"), Text(379), TipusAmbLongitud(Text(363), 8, 0), QString(), QString()});
    }
    for (int i = 0; i < Parametres.Count(); ++i) {
        const tZ72Opcio o = Parametres.fGetOpcio(i);
        QString tipus;
        // The type shown follows from the value held by the parameter at this moment; a kind not
        // listed here, an empty value among them, leaves the type blank.
        switch (o.Valor.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float: tipus = Text(359); break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: tipus = Text(363); break;
        case QMetaType::QString: tipus = Text(358); break;
        default: break;
        }
        r.append({L("[") + o.Clau + L("]"), QString(), tipus, QString(), QString()});
    }
    return r;
}

// ---- Functions ----

void tZ72ConstructorExpressions_B::OmpleFuncions()
{
    fFuncions.clear();
    FamiliesFuncions.clear();
    int amplada = 6;
    // Translates the family names known here; any other name is shown as it comes from the
    // function's prototype.
    auto nomFamilia = [](const QString& f) {
        if (f == L("Math")) return Text(385);
        if (f == L("Text")) return Text(386);
        if (f == L("Dates")) return Text(387);
        if (f == L("Logical")) return Text(388);
        if (f == L("Informes")) return Text(389);
        return f;
    };
    if (fAvaluador != nullptr) {
        // When a list of variables was given, the functions are kept out of the list even though
        // the evaluator has them.
        const bool nomesVariables = !fVariables.trimmed().isEmpty();
        if (!nomesVariables) {
            TFunctionStringList& fs = fAvaluador->Functions();
            for (int i = 0; i < fs.Count(); ++i) {
                const TFunctionClass* fc = fs.FunctionClass(i);
                // A synonym is a second entry of the same function: listed once, under its name.
                if (fc == nullptr || fc->Hidden() || fs.Strings(i) != fc->Name())
                    continue;
                const QString proto = fc->Prototype();
                if (proto.startsWith(L("#P#ID_CAMPO:")))
                    continue;
                // The family is the part of the prototype before the first "|"; without one the
                // function is filed under "Informes".
                QString familia = proto.section(QLatin1Char('|'), 0, 0);
                if (familia.trimmed().isEmpty())
                    familia = L("Informes");
                bool senseDescripcio = false;
                if (proto.startsWith(L("#P#ID_OBJREF:"))) {
                    familia = L("Informes");
                    senseDescripcio = proto.contains(L("L_IMPORTE"));
                }
                QStringList args;
                for (int a = 0; a < fc->InputDataCount(); ++a)
                    args << TexteTipusEvaluador(fc->InputDataTypes(a));
                // The form is name, argument types in brackets and result type, as in
                // "F(type,type):type". InsereixItem takes this text apart again by its brackets,
                // commas and colon, so the two must agree.
                QString signatura = fc->Name();
                if (!args.isEmpty())
                    signatura += L("(") + args.join(QLatin1Char(',')) + L(")");
                signatura += L(":") + TexteTipusEvaluador(fc->ResultType());
                QString desc;
                if (!senseDescripcio)
                    if (const int id = TextDescripcioFuncio(fc->Name()); id != 0)
                        desc = Text(id);
                // A description may have a heading before "#": "Left#First characters" shows
                // "First characters". If nothing follows the "#", or there is none, the whole text
                // is shown.
                desc = desc.section(QLatin1Char('#'), 1).trimmed().isEmpty() ? desc.trimmed() : desc.section(QLatin1Char('#'), 1).trimmed();
                fFuncions.append({signatura, desc.left(1000), QString(), QString(), nomFamilia(familia)});
            }
        }
        // When the first table listed is the settings table, variables named like its fields are
        // left out below, as they are already fields of that table. With no thread the prefix is
        // empty and matches any text, which is why fThread is tested again in the loop.
        const bool soloSinINI = Taules.value(0).startsWith(fThread ? fThread->NomTaulaINI() : QString());
        for (int i = 0; i < fAvaluador->VariableCount(); ++i) {
            TCustomValue* v = fAvaluador->GetVariable(i);
            // A leading underscore keeps a variable out of the list; the name tested is Name(),
            // while the one shown is UserName().
            if (v == nullptr || v->Name().startsWith(QLatin1Char('_')))
                continue;
            if (soloSinINI && fThread) {
                const int ini = fThread->QuinaTaulaEs(fThread->NomTaulaINI());
                if (ini >= 0 && fThread->Taules[size_t(ini)].DefCamps.IndexOf(v->Name()) >= 0)
                    continue;
            }
            fFuncions.append({v->UserName() + L(":") + TexteTipusEvaluador(v->ResultType()), v->UserName(), QString(), QString(),
                              L("Variables")});
        }
        // These marks are not variables of the evaluator; Comprova replaces them by 1 before
        // compiling.
        if (FormulasCalculo)
            for (const char* v : {"@T", "@A1", "@A2"})
                fFuncions.append({L(v), L(v), QString(), QString(), L("Variables")});
        if (nomesVariables) {
            FamiliesFuncions << L("Variables");
        } else {
            // Position 0 means all families here, but with variables only there is no such entry
            // and position 0 is the family itself. FilesFuncions tells the two cases apart by that
            // first name.
            FamiliesFuncions << (Text(371).isEmpty() ? L("(Todas)") : Text(371));
            for (const auto& f : fFuncions)
                if (!FamiliesFuncions.contains(f.Familia))
                    FamiliesFuncions << f.Familia;
        }
        for (const auto& f : fFuncions)
            amplada = qMax(amplada, int(f.Nom.size()));
    }
    // Never narrower than 6 characters or wider than 60, so one long signature cannot take up the
    // whole width.
    AmpladaNomFuncions = qBound(6, amplada, 60);

    fFuncionsSQL.clear();
    FamiliesFuncionsSQL.clear();
    if (FuncionesSQL) {
        FamiliesFuncionsSQL << (Text(371).isEmpty() ? L("(Todas)") : Text(371));
        // The SQL functions are read from text 500 until the first missing one. The numbers must
        // therefore be consecutive: with 512 empty, 513 would not be read.
        for (int id = 500;; ++id) {
            const QString t = Idioma().LlegeixText(id);
            if (t.trimmed().isEmpty() || t == QString::number(id))
                break;
            // Each text has the form "family#name#description"; the description runs to the end
            // and may itself contain "#".
            const QString familia = t.section(QLatin1Char('#'), 0, 0);
            fFuncionsSQL.append({t.section(QLatin1Char('#'), 1, 1), t.section(QLatin1Char('#'), 2).trimmed(), QString(), QString(), familia});
            if (!FamiliesFuncionsSQL.contains(familia))
                FamiliesFuncionsSQL << familia;
        }
    }
}

QList<tZ72FilaConstructor> tZ72ConstructorExpressions_B::FilesFuncions(int parFamilia) const
{
    // Position 0 gives the whole list, unless the first family is "Variables": then it is a real
    // family and goes through the filter.
    if (parFamilia <= 0 && FamiliesFuncions.value(0) != L("Variables"))
        return fFuncions;
    QList<tZ72FilaConstructor> r;
    for (const auto& f : fFuncions)
        if (f.Familia == FamiliesFuncions.value(parFamilia))
            r << f;
    return r;
}

QList<tZ72FilaConstructor> tZ72ConstructorExpressions_B::FilesFuncionsSQL(int parFamilia) const
{
    // Unlike the list of FilesFuncions, this one begins with the entry for all families whenever
    // it is filled, so position 0 needs no further test.
    if (parFamilia <= 0)
        return fFuncionsSQL;
    QList<tZ72FilaConstructor> r;
    for (const auto& f : fFuncionsSQL)
        if (f.Familia == FamiliesFuncionsSQL.value(parFamilia))
            r << f;
    return r;
}

// ---- Editing and checking ----

void tZ72ConstructorExpressions_B::InsereixItem(QString& parText, int parSelInici, int parSelMida, const QString& parItem,
                                                tZ72PestanyaConstructor parPestanya, int& parCursor)
{
    QString item = parItem;
    int cursor;
    if (parPestanya == PestanyaFuncions || parPestanya == PestanyaFuncionsSQL) {
        const qsizetype obre = item.indexOf(QLatin1Char('('));
        if (obre >= 0) {
            // Counts the commas up to a second "(" or the end and keeps only them:
            // "Left(Text,Integer):Text" is inserted as "Left(,)". With the selection at 10 the
            // cursor goes to 15, just after the bracket, ready for the first argument.
            const qsizetype segon = item.indexOf(QLatin1Char('('), obre + 1);
            const QString entre = item.mid(obre + 1, segon < 0 ? -1 : segon - obre - 1);
            item = item.left(obre) + L("(") + QString(entre.count(QLatin1Char(',')), QLatin1Char(',')) + L(")");
            cursor = parSelInici + int(obre) + 1;
        } else {
            // A variable or a function without arguments: its name (the cell also shows ":" and its type).
            item = item.section(QLatin1Char(':'), 0, 0) + QLatin1Char(' ');
            cursor = parSelInici;
        }
    } else if (parPestanya == PestanyaTaules) {
        // A field is followed by a blank so that typing can go on after it; items of the remaining
        // tabs are inserted exactly as they are.
        item += QLatin1Char(' ');
        cursor = parSelInici + int(item.size());
    } else {
        cursor = parSelInici + int(item.size());
    }
    // Replaces the selected characters in the caller's text; with a length of 0 it only inserts.
    // The cursor was worked out from the start of the selection, so it already refers to the new
    // text.
    parText.replace(parSelInici, parSelMida, item);
    parCursor = cursor;
}

bool tZ72ConstructorExpressions_B::Comprova(const QString& parExpressio, QString* parError)
{
    // True here means "nothing to object to", not that the text was compiled: RTF text, an empty
    // expression and a missing evaluator are all let through.
    if (EsTextoRTF || parExpressio.trimmed().isEmpty() || fAvaluador == nullptr)
        return true;
    // The parameters are put in first, since the evaluator is to compile the adapted text and not
    // the one the user sees.
    QString e = fAvaluador->AdaptaExpressioSegonsOpcions(parExpressio, Parametres);
    if (FormulasCalculo)
        e.replace(L("@T"), L("1")).replace(L("@A1"), L("1")).replace(L("@A2"), L("1"));
    try {
        // Only the type of the compiled expression is examined. "B" demands a logical result and
        // "M" a double or an integer; with any other TipusResultat it is enough that the
        // expression compiles.
        const int n = fAvaluador->Compila(e);
        const TQexDataType tipus = fAvaluador->GetExpressions(n)->ResultType();
        if (TipusResultat.compare(L("B"), Qt::CaseInsensitive) == 0 && tipus != rdtBoolean) {
            if (parError)
                *parError = L("La expresión debe dar un resultado lógico.");
            return false;
        }
        if (TipusResultat.compare(L("M"), Qt::CaseInsensitive) == 0 && tipus != rdtDouble && tipus != rdtInteger) {
            if (parError)
                *parError = L("La expresión debe dar un número.");
            return false;
        }
    } catch (const std::exception& ex) {
        // The evaluator reports a faulty expression by throwing; its message is handed on, and
        // callers that want only the answer may pass no parError.
        if (parError)
            *parError = QString::fromUtf8(ex.what());
        return false;
    }
    return true;
}

QString tZ72ConstructorExpressions_B::CodiCampRTF(const QString& parNom, const QString& parTipus, bool parInterrogant)
{
    // Takes the length back out of the type text made by TipusAmbLongitud, without decimals: a
    // type ending in "  12.2" gives "0012", and with the question mark and the name IMPORTE the
    // code is "0012?IMPORTE". A type without a length gives "0000".
    QString longitud = parTipus.section(QLatin1Char(' '), 1).trimmed().section(QLatin1Char('.'), 0, 0);
    return longitud.rightJustified(4, QLatin1Char('0')) + (parInterrogant ? L("?") : QString()) + parNom;
}

int tZ72ConstructorExpressions_B::LongitudDefinicio(const QString& parNom) const
{
    // 0 means that no length is known: either no definitions were given in
    // "#defslongitud_funciones#" or they do not include this name.
    if (!fDefsLongitud)
        return 0;
    const int i = fDefsLongitud->DefCamps.IndexOf(parNom);
    return i >= 0 && fDefsLongitud->DefCamps.Items(i) ? fDefsLongitud->DefCamps.Items(i)->Longitud : 0;
}
