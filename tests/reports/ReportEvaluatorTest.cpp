// The report evaluator over live data: the fields of a company query and of a pipe table as
// functions, application functions with their object, variables, and formulas by number.
#include "EmpresaProva.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>

#include <functional>

namespace {

using empresaprova::EmpresaProva;

QString Missatge(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Compiles, evaluates and reads back one formula.
QVariant Calcula(tLLAvaluador& a, const QString& formula) {
    const int n = a.Compila(formula);
    a.Avalua(n);
    return a.Resultat(n);
}

// A formula read straight from the row gives exactly what the general evaluation gives: the same value
// of the same type, and the same result left in the formula for Resultat. The direct read goes first,
// so a cell it failed to write would still hold the previous row's value.
void EsperaComLaGeneral(tLLAvaluador& a, int n, const std::string& on) {
    const QVariant directe = a.AvaluaCampSol(n);
    const QVariant deixat = a.Resultat(n);
    a.Avalua(n);
    const QVariant general = a.Resultat(n);
    EXPECT_EQ(directe.typeId(), general.typeId()) << on;
    EXPECT_EQ(directe, general) << on;
    EXPECT_EQ(deixat, general) << on;
}

class ReportEvaluator : public EmpresaProva {
protected:
    void SetUp() override {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                               "VALUES ('C','A',1,:D,100.25,'O''Brien',2)"),
                {{"D", QDate(2019, 1, 3)}});
        Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                               "VALUES ('C','B',2,:D,-7.5,:N,2)"),
                {{"D", QDate(2024, 2, 29)}, {"N", QString::fromUtf8("Núñez")}});
    }
};

TEST_P(ReportEvaluator, FormulasReadTheCurrentRowOfALiveCompanyQuery) {
    dal::Query q(Empresa(), QStringLiteral("SELECT f.F_SERIE, f.F_NUM_FAC, f.F_FECH_FAC, f.F_B_IMPO1, f.F_NOM_CLPR\r\n"
                                           "FROM KDFAC as f ORDER BY f.F_NUM_FAC"));
    tLLAvaluador a;
    a.SetQuerySQL(&q);
    ASSERT_EQ(a.QuerySQL(), &q);
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NOMBRE"), QStringLiteral("O'Brien"));
    const QStringList formules = {
        "F_SERIE + '/' + Str(Int(F_NUM_FAC))",
        "f.F_B_IMPO1 * 2",  // through the alias
        "DtoS(F_FECH_FAC) + ' ' + Dia_Semana(F_FECH_FAC)",
        "Upper(F_NOM_CLPR) + '|'",
        a.AdaptaExpressioSegonsOpcions(QStringLiteral("F_NOM_CLPR = [NOMBRE]"), opcions),
    };
    std::vector<int> numeros;
    for (const QString& f : formules) numeros.push_back(a.Compila(f));
    const QList<QVariantList> esperat = {
        {"A/1", 200.5, "20190103 Jueves", "O'BRIEN|", true},
        {"B/2", -15.0, "20240229 Jueves", "NUÑEZ|", false},
    };
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    for (const QVariantList& fila : esperat) {
        ASSERT_FALSE(q.Eof());
        for (size_t i = 0; i < numeros.size(); ++i) {
            a.Avalua(numeros[i]);
            EXPECT_EQ(a.Resultat(numeros[i]), fila[qsizetype(i)]) << formules[qsizetype(i)].toStdString();
        }
        q.Next();
    }
    EXPECT_TRUE(q.Eof());
    q.Close();

    // A forgotten query leaves its functions in the catalogue, answering their defaults.
    a.SetQuerySQL(nullptr);
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(Calcula(a, QStringLiteral("F_SERIE + '|'")), QVariant(QStringLiteral("|")));
    EXPECT_EQ(Calcula(a, QStringLiteral("F_B_IMPO1 + 1")), QVariant(1.0));
    q.Close();
}

TEST_P(ReportEvaluator, AFormulaThatIsOneFieldReadsAsTheGeneralEvaluation) {
    Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC) VALUES ('C','C',3)"), {});
    dal::Query q(Empresa(), QStringLiteral("SELECT f.F_SERIE, f.F_NUM_FAC, f.F_FECH_FAC, f.F_B_IMPO1, f.F_NOM_CLPR, "
                                           "f.F_STATUS FROM KDFAC as f ORDER BY f.F_NUM_FAC"));
    tLLAvaluador a;
    a.SetQuerySQL(&q);
    // Field alone (also through the alias and with blanks around it) read directly; anything else not.
    const QList<std::pair<QString, bool>> formules = {
        {"F_SERIE", true}, {"F_NUM_FAC", true}, {" f.F_FECH_FAC ", true}, {"F_B_IMPO1", true},
        {"F_NOM_CLPR", true}, {"F_STATUS", true}, {"F_NUM_FAC + 0", false}, {"Upper(F_NOM_CLPR)", false},
        {"'F_SERIE'", false},
    };
    std::vector<int> numeros;
    for (const auto& [f, sol] : formules) {
        numeros.push_back(a.Compila(f));
        EXPECT_EQ(a.EsCampSol(numeros.back()), sol) << f.toStdString();
    }
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    int files = 0;
    for (; !q.Eof(); q.Next(), ++files)
        for (size_t i = 0; i < numeros.size(); ++i)
            EsperaComLaGeneral(a, numeros[i], formules[qsizetype(i)].first.toStdString() + " row " + std::to_string(files));
    EXPECT_EQ(files, 3);  // the third row's dates, amounts and names are null
    // Past the last row, and with the query forgotten.
    for (int n : numeros) EsperaComLaGeneral(a, n, "at the end");
    q.Close();
    a.SetQuerySQL(nullptr);
    for (int n : numeros) EsperaComLaGeneral(a, n, "forgotten");
}

TEST_P(ReportEvaluator, DuplicateFieldsAndAliases) {
    dal::Query q(Empresa(), QStringLiteral("SELECT F_NUM_FAC, F_NUM_FAC + 10 AS F_NUM_FAC, F_NUM_FAC + 20 AS F_NUM_FAC, "
                                           "F_SERIE FROM KDFAC f WHERE F_NUM_FAC = 2"));
    tLLAvaluador a;
    a.SetQuerySQL(&q);
    EXPECT_GE(a.Functions().IndexOf(QStringLiteral("F_NUM_FAC_1")), 0);
    EXPECT_LT(a.Functions().IndexOf(QStringLiteral("F_NUM_FAC_2")), 0);
    // Without "as" the alias is not known: the reference stays as written and does not compile.
    EXPECT_THROW(a.Compila(QStringLiteral("f.F_SERIE + 'x'")), EQexParserError);
    ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
    EXPECT_EQ(Calcula(a, QStringLiteral("F_NUM_FAC + F_NUM_FAC_1")), QVariant(14.0));
    q.Close();

    dal::Query j(Empresa(), QStringLiteral("SELECT a.F_SERIE, a.F_B_IMPO1 FROM KDFAC as a JOIN KDLIN as l ON 1=0 "
                                           "RIGHT JOIN KDFAC as b ON b.F_NUM_FAC = 1 WHERE a.F_NUM_FAC = 2"));
    // References through an alias become column names; "aa." is no reference to alias "a", and the
    // second occurrence of KDFAC ("b") has no column in the result, so its reference stays.
    tLLAvaluador b;
    b.SetQuerySQL(&j);
    EXPECT_EQ(b.AdaptaExpressioSegonsConsulta(QStringLiteral("a.F_B_IMPO1+aa.F_B_IMPO1*A.f_serie+b.F_SERIE")),
              QStringLiteral("F_B_IMPO1+aa.F_B_IMPO1*F_SERIE+b.F_SERIE"));
}

TEST(ReportEvaluatorWithoutData, PipeTableFieldsAvoidFunctionNames) {
    tZ72DefTaula def;
    def.Nom = QStringLiteral("PIPE");
    def.TipusBaseDades = tZ72BD_Temporal;
    def.DefCamps.Add(QStringLiteral("Round"), tNumeric, tcNormal, 9, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("Round_1"), tNumeric, tcNormal, 9, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("lower"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("IMPORTE"), tMoneda, tcNormal, 13, 2, d_Total);
    def.DefCamps.Add(QStringLiteral("ACTIVO"), tBoolea, tcNormal, 1, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("NOMBRE"), tCaracter, tcNormal, 20, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("FECHA"), tData, tcNormal, 8, 0, d_Total);
    std::unique_ptr<LocalConnection> local;
    MemoryTable* pipe = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(pipe);
    ASSERT_TRUE(pipe->Append());
    pipe->SetValue(QStringLiteral("Round"), 4);
    pipe->SetValue(QStringLiteral("Round_1"), 5);
    pipe->SetValue(QStringLiteral("lower"), QStringLiteral("abc"));
    pipe->SetValue(QStringLiteral("IMPORTE"), QVariant::fromValue(Money::fromUnits(12345)));
    pipe->SetValue(QStringLiteral("ACTIVO"), false);
    pipe->SetValue(QStringLiteral("NOMBRE"), QStringLiteral("Ana"));
    pipe->SetValue(QStringLiteral("FECHA"), QDate(2019, 1, 3));
    ASSERT_TRUE(pipe->Post());
    ASSERT_TRUE(pipe->First());

    tLLAvaluador a;
    a.SetTaulaPIPE(pipe);
    EXPECT_EQ(Calcula(a, QStringLiteral("Round_1 * 10 + Round_1_1")), QVariant(45));
    EXPECT_EQ(Calcula(a, QStringLiteral("Round(IMPORTE, 0)")), QVariant(1.0));
    EXPECT_EQ(Calcula(a, QStringLiteral("IMPORTE")), QVariant(1.2345));
    EXPECT_EQ(Calcula(a, QStringLiteral("ACTIVO")), QVariant(false));
    EXPECT_EQ(Calcula(a, QStringLiteral("NOMBRE + Str(Year(FECHA))")), QVariant(QStringLiteral("Ana2019")));
    // "lower" differs from the library's Lower only in case: it gets no function of its own.
    EXPECT_EQ(a.Functions().FunctionClass(a.Functions().IndexOf(QStringLiteral("lower")))->Name(), QStringLiteral("Lower"));

    // Handles that designate nothing any more give the defaults: true, empty text, 0.
    const int activo = a.Compila(QStringLiteral("ACTIVO"));
    const int nom = a.Compila(QStringLiteral("NOMBRE"));
    a.SetTaulaPIPE(nullptr);
    a.Avalua(activo);
    a.Avalua(nom);
    EXPECT_EQ(a.Resultat(activo), QVariant(true));
    EXPECT_EQ(a.Resultat(nom), QVariant(QString()));
    EXPECT_EQ(Calcula(a, QStringLiteral("IMPORTE + 1")), QVariant(1.0));
}

TEST(ReportEvaluatorWithoutData, APipeFieldAloneReadsAsTheGeneralEvaluation) {
    tZ72DefTaula def;
    def.Nom = QStringLiteral("PIPE");
    def.TipusBaseDades = tZ72BD_Temporal;
    struct Camp {
        const char* nom;
        tZ72TipusDada tipus;
        int llargada, decimals;
    };
    const QList<Camp> camps = {
        {"NUM", tNumeric, 9, 3},  {"IMPORTE", tMoneda, 13, 2}, {"NOMBRE", tCaracter, 10, 0},
        {"NOTA", tMemorandum, 0, 0}, {"FECHA", tData, 8, 0},   {"LLEGADA", tHora, 4, 0},
        {"MOMENTO", tDataHora, 14, 0}, {"ACTIVO", tBoolea, 1, 0}, {"ENTERO", tNumeric, 9, 0},
    };
    for (const Camp& c : camps) def.DefCamps.Add(QString::fromLatin1(c.nom), c.tipus, tcNormal, c.llargada, c.decimals, d_Total);
    std::unique_ptr<LocalConnection> local;
    MemoryTable* pipe = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(pipe);
    // A row with every value, a row of nulls, and a row of zeros, blanks and empty texts.
    const QList<QVariantList> files = {
        {1.5, QVariant::fromValue(Money::fromUnits(-12345)), "Ana  ", "nota ", QDate(2019, 1, 3), QTime(13, 30),
         QDateTime(QDate(2024, 2, 29), QTime(6, 15)), true, 7},
        {},
        {0, QVariant::fromValue(Money()), "   ", "", QVariant(), QVariant(), QVariant(), false, 0},
    };
    for (const QVariantList& fila : files) {
        ASSERT_TRUE(pipe->Append());
        for (qsizetype i = 0; i < fila.size(); ++i)
            if (fila[i].isValid()) pipe->SetValue(QString::fromLatin1(camps[i].nom), fila[i]);
        ASSERT_TRUE(pipe->Post());
    }
    tLLAvaluador a;
    a.SetTaulaPIPE(pipe);
    std::vector<int> numeros;
    for (const auto& c : camps) {
        numeros.push_back(a.Compila(QString::fromLatin1(c.nom)));
        EXPECT_TRUE(a.EsCampSol(numeros.back())) << c.nom;
    }
    ASSERT_TRUE(pipe->First());
    for (int fila = 0; !pipe->Eof(); pipe->Next(), ++fila)
        for (size_t i = 0; i < numeros.size(); ++i)
            EsperaComLaGeneral(a, numeros[i], std::string(camps[qsizetype(i)].nom) + " row " + std::to_string(fila));
    for (int n : numeros) EsperaComLaGeneral(a, n, "at the end");
    a.SetTaulaPIPE(nullptr);
    for (int n : numeros) EsperaComLaGeneral(a, n, "forgotten");
}

struct Comptador {
    double valor;
};
double ValorDelComptador(void* const* values, int high) {
    auto* c = static_cast<Comptador*>(tLLAvaluador::DonaObjecteReferencia(values, high));
    return c ? c->valor * *static_cast<const double*>(values[0]) : -1;
}

TEST(ReportEvaluatorWithoutData, ApplicationFunctionsGetTheirObjectBack) {
    Comptador u{1.5}, v{10};
    tLLAvaluador a;
    TFunctionRecord r;
    r.Prototype = QStringLiteral("#P#ID_OBJREF:1");  // whatever the caller gives is replaced
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.InputDataTypes = {rdtDouble};
    r.Function.R = ValorDelComptador;
    r.Name = QStringLiteral("PerU");
    a.AfegeixFuncio(r, &u);
    r.Name = QStringLiteral("PerV");
    a.AfegeixFuncio(r, &v);
    EXPECT_EQ(Calcula(a, QStringLiteral("PerU(2) + PerV(3)")), QVariant(33.0));
    EXPECT_THROW(a.AfegeixFuncio(r, &v), EQexParserError);
    // A second evaluator's handles are its own.
    tLLAvaluador b;
    r.Name = QStringLiteral("PerU");
    b.AfegeixFuncio(r, &v);
    EXPECT_EQ(Calcula(b, QStringLiteral("PerU(2)")), QVariant(20.0));
    EXPECT_EQ(Calcula(a, QStringLiteral("PerU(2)")), QVariant(3.0));

    QString ocult = QStringLiteral("ID_OBJREF:7$ID_CAMPO:34");
    void* valors[] = {&ocult};
    EXPECT_EQ(tLLAvaluador::DonaParametreFn(QStringLiteral("ID_CAMPO:"), valors, 0), QStringLiteral("34"));
    EXPECT_EQ(tLLAvaluador::DonaParametreFn(QStringLiteral("id_campo:"), valors, 0), QString());
    void* buit[] = {nullptr};
    EXPECT_EQ(tLLAvaluador::DonaParametreFn(QStringLiteral("ID_CAMPO:"), buit, 0), QString());
    // Outside an evaluation a handle resolves to nothing.
    EXPECT_EQ(tLLAvaluador::DonaObjecteReferencia(valors, 0), nullptr);
}

// A variable set again by its name reaches the variable that holds the name now: one removed,
// renamed or cleared since it was last set is never written through, and its name makes a new one.
TEST(ReportEvaluatorWithoutData, AVariableSetAgainFollowsItsNameAfterRemovalRenameAndClear) {
    const struct {
        const char* cas;
        std::function<void(tLLAvaluador&)> canvi;
    } casos[] = {
        {"untouched", [](tLLAvaluador&) {}},
        {"removed", [](tLLAvaluador& a) { a.RemoveVariable(a.GetVariable(a.IndexOfVariable(QStringLiteral("PREU")))); }},
        {"renamed",
         [](tLLAvaluador& a) {
             int i = a.IndexOfVariable(QStringLiteral("PREU"));
             a.RenameVariable(i, QStringLiteral("COST"), QString());
         }},
        {"cleared", [](tLLAvaluador& a) { a.ClearVariables(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        tLLAvaluador a;
        a.AfegeixVariable(QStringLiteral("PREU"), 2.0);
        a.AfegeixVariable(QStringLiteral("PREU"), 3.0);
        auto* abans = dynamic_cast<TRealVariable*>(a.GetVariable(a.IndexOfVariable(QStringLiteral("PREU"))));
        ASSERT_NE(abans, nullptr);
        const bool renombrada = QString::fromUtf8(c.cas) == QStringLiteral("renamed");
        c.canvi(a);
        a.AfegeixVariable(QStringLiteral("PREU"), 7.0);
        const int i = a.IndexOfVariable(QStringLiteral("PREU"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(Calcula(a, QStringLiteral("PREU")), QVariant(7.0));
        if (renombrada) {
            // The renamed variable keeps its value under its new name; the old name is a new variable.
            EXPECT_NE(a.GetVariable(i), abans);
            EXPECT_EQ(Calcula(a, QStringLiteral("COST")), QVariant(3.0));
        } else if (QString::fromUtf8(c.cas) == QStringLiteral("untouched")) {
            EXPECT_EQ(a.GetVariable(i), abans);
        }
    }
}

// A variable set again through its name's cache writes the variable that holds the name now, as setting
// it by name does: one removed, renamed, cleared or made again with another kind since the cache found
// it is never written through; other variables made in between leave the cache's variable as it was.
TEST(ReportEvaluatorWithoutData, AVariableSetThroughItsCacheFollowsItsName) {
    const struct {
        const char* cas;
        std::function<void(tLLAvaluador&)> canvi;
        const char* error;  // what setting the real value again says; empty: it is set
    } casos[] = {
        {"untouched", [](tLLAvaluador&) {}, ""},
        {"another made", [](tLLAvaluador& a) { a.AfegeixVariable(QStringLiteral("ALTRA"), qint32(1)); }, ""},
        {"removed", [](tLLAvaluador& a) { a.RemoveVariable(a.GetVariable(a.IndexOfVariable(QStringLiteral("PREU")))); }, ""},
        {"renamed",
         [](tLLAvaluador& a) {
             int i = a.IndexOfVariable(QStringLiteral("PREU"));
             a.RenameVariable(i, QStringLiteral("COST"), QString());
         },
         ""},
        {"cleared", [](tLLAvaluador& a) { a.ClearVariables(); }, ""},
        {"made again as text",
         [](tLLAvaluador& a) {
             a.RemoveVariable(a.GetVariable(a.IndexOfVariable(QStringLiteral("PREU"))));
             a.AfegeixVariable(QStringLiteral("PREU"), "t");
         },
         "Invalid class typecast"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        tLLAvaluador a;
        tLLAvaluador::VariableRepetida cau;
        a.AfegeixVariable(cau, QStringLiteral("PREU"), 2.0);
        a.AfegeixVariable(cau, QStringLiteral("PREU"), 3.0);
        auto* abans = dynamic_cast<TRealVariable*>(a.GetVariable(a.IndexOfVariable(QStringLiteral("PREU"))));
        ASSERT_NE(abans, nullptr);
        c.canvi(a);
        const QString error = QString::fromUtf8(c.error);
        if (!error.isEmpty()) {
            EXPECT_EQ(Missatge([&] { a.AfegeixVariable(cau, QStringLiteral("PREU"), 7.0); }), error);
            EXPECT_EQ(Calcula(a, QStringLiteral("PREU")), QVariant(QStringLiteral("t")));
            continue;
        }
        a.AfegeixVariable(cau, QStringLiteral("PREU"), 7.0);
        const int i = a.IndexOfVariable(QStringLiteral("PREU"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(Calcula(a, QStringLiteral("PREU")), QVariant(7.0));
        const QString cas = QString::fromUtf8(c.cas);
        if (cas == QStringLiteral("renamed")) {
            EXPECT_NE(a.GetVariable(i), abans);
            EXPECT_EQ(Calcula(a, QStringLiteral("COST")), QVariant(3.0));
        } else if (cas == QStringLiteral("untouched") || cas == QStringLiteral("another made")) {
            EXPECT_EQ(a.GetVariable(i), abans);
        }
        // The other kinds through a cache of their own, set and set again.
        tLLAvaluador::VariableRepetida n, b, t;
        for (int pas = 0; pas < 2; ++pas) {
            a.AfegeixVariable(n, QStringLiteral("N"), qint32(4 + pas));
            a.AfegeixVariable(b, QStringLiteral("B"), pas == 0);
            a.AfegeixVariable(t, QStringLiteral("T"), QStringLiteral("t%1").arg(pas));
        }
        EXPECT_EQ(Calcula(a, QStringLiteral("N")), QVariant(qint32(5)));
        EXPECT_EQ(Calcula(a, QStringLiteral("B")), QVariant(false));
        EXPECT_EQ(Calcula(a, QStringLiteral("T")), QVariant(QStringLiteral("t1")));
    }
}

TEST(ReportEvaluatorWithoutData, NumbersVariablesAndPlaceholders) {
    tLLAvaluador a;
    const int n = a.Compila(QStringLiteral("1 + 1"));
    EXPECT_EQ(a.Compila(QStringLiteral("1 + 1")), n);
    EXPECT_EQ(Missatge([&] { a.Avalua(-1); }), QStringLiteral("tLLAvaluador.Avalua NºExpresión incorrecta : -1"));
    EXPECT_EQ(Missatge([&] { a.Avalua(a.ExpressionCount()); }),
              QStringLiteral("tLLAvaluador.Avalua NºExpresión incorrecta : %1").arg(a.ExpressionCount()));
    EXPECT_EQ(Missatge([&] { a.Resultat(7); }), QStringLiteral("tLLAvaluador.Resultat NºExpresión incorrecta : 7"));

    a.AfegeixVariable(QStringLiteral("TOTAL"), 1.5);
    a.AfegeixVariable(QStringLiteral(" total "), 2.5);
    EXPECT_EQ(Calcula(a, QStringLiteral("TOTAL * 2")), QVariant(5.0));
    EXPECT_EQ(Missatge([&] { a.AfegeixVariable(QStringLiteral("TOTAL"), "x"); }), QStringLiteral("Invalid class typecast"));
    a.AfegeixVariable(QStringLiteral("N"), qint32(4));
    a.AfegeixVariable(QStringLiteral("B"), true);
    a.AfegeixVariable(QStringLiteral("T"), "t");
    EXPECT_EQ(Calcula(a, QStringLiteral("IIF(B, T + Str(N), '')")), QVariant(QStringLiteral("t4")));

    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("FECHA"), QDate(2019, 1, 3));
    o.fPosaValorOpcio(QStringLiteral("IMP"), 1.5);
    o.fPosaValorOpcio(QStringLiteral("N"), 7);
    o.fPosaValorOpcio(QStringLiteral("NOM"), QStringLiteral("O'Brien"));
    o.fPosaValorOpcio(QStringLiteral("CODI"), QStringLiteral("x' + Str(1/0) + '[NOM]"));
    EXPECT_EQ(a.AdaptaExpressioSegonsOpcions(QStringLiteral("[fecha] + [IMP] [NADA][N] [ x"), o),
              QStringLiteral("'20190103' + 1.5 7  x"));
    EXPECT_EQ(Calcula(a, a.AdaptaExpressioSegonsOpcions(QStringLiteral("[NOM] + '|' + [CODI] + '|' + [NOM]"), o)),
              QVariant(QStringLiteral("O'Brien|x' + Str(1/0) + '[NOM]|O'Brien")));
    EXPECT_EQ(Calcula(a, a.AdaptaExpressioSegonsOpcions(QStringLiteral("[IMP] * [N]"), o)), QVariant(10.5));
}

EMPRESA_PROVA_MOTORS(ReportEvaluator);

}  // namespace
