// The company fields' callbacks as the record windows and the global change use them: one table
// of validations (value, messages allowed -> accepted, stored form, message), every expression
// condition run in a real WHERE on each engine against what the direct check accepts, the
// activation rules, the new-record values merged with stored predefined values, and the global
// change of a company table counting and updating with the callbacks' conditions.
#include "EmpresaProva.h"
#include "KD.Calc.Schema.Callbacks.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Tractaments.CanviGlobal.h"
#include "Z72.Util.Hooks.h"

using empresaprova::EmpresaProva;

namespace {

// Records the message boxes the callbacks show, as "w:" or "i:" + text + "|" + caption. Without
// a language library a text reads as its id.
struct Missatges {
    Missatges()
    {
        SetWarningHandler([this](const QString& t, const QString& c) { vistos << "w:" + t + "|" + c; });
        SetInformationHandler([this](const QString& t, const QString& c) { vistos << "i:" + t + "|" + c; });
    }
    ~Missatges()
    {
        SetWarningHandler({});
        SetInformationHandler({});
    }
    QStringList vistos;
};

struct CasValida {
    const char* callback;
    const char* valor;
    bool missatges;
    bool acceptat;
    const char* guardat;
    const char* missatge;  // empty: none
};

const CasValida kValidacions[] = {
    {"ValidaPortsClient", "p", true, true, "P", ""},
    {"ValidaPortsClient", "X", true, false, "X", "w:32118|32000"},
    {"ValidaPortsClient", "X", false, false, "X", ""},
    {"ValidaPortsClient", "", true, true, "", ""},
    {"ValidaPortsPreclient", "x", true, false, "X", "w:31601|31500"},
    {"ValidaSerie", "   ", true, true, "A", ""},
    {"ValidaSerie", "v", true, false, "V", "i:39575|100"},
    {"ValidaSerie", "_", true, true, "_", ""},
    {"ValidaSerie", "u", true, true, "U", ""},
    {"ValidaSerie", "1", true, false, "1", "i:39575|100"},   // a digit is no series
    {"ValidaSerie", "'", false, false, "'", ""},
    {"ValidaSerie", "#", false, false, "#", ""},
    {"ValidaSerieAgent", "", true, true, "", ""},
    {"ValidaSerieAgent", "9", true, false, "9", "i:39575|100"},
    {"ValidaTarifa", "5", true, true, "5", ""},
    {"ValidaTarifa", "6", true, false, "6", ""},
    {"ValidaTarifa", "-1", true, false, "-1", ""},
    {"ValidaTarifa", "a", true, false, "A", ""},
    {"ValidaClasseIvaClient", "c", true, true, "C", ""},
    {"ValidaClasseIvaClient", "Z", true, false, "Z", ""},
    {"ValidaClasseIvaProveidor", "", true, false, "", ""},
    {"ValidaClasseIvaProveidor", "j", true, true, "J", ""},
    {"ValidaRemesaBancaria", "0123", true, true, "0123", ""},
    {"ValidaRemesaBancaria", "123", true, false, "123", "w:11032|3408 QUORVA"},
    {"ValidaRemesaBancaria", "12345", false, false, "12345", ""},
    {"ValidaRemesaBancaria", "12a4", false, false, "12A4", ""},
    {"ValidaRemesaBancaria", "    ", false, false, "    ", ""},
    {"ValidaTipusIva", "3", true, true, "3", ""},
    {"ValidaTipusIva", "4", true, false, "4", "w:33187|3408 QUORVA"},
    {"ValidaHora", "0930", true, true, "09:30", ""},
    {"ValidaHora", "09", true, true, "09:00", ""},
    {"ValidaHora", "09x30", true, true, "09:30", ""},
    {"ValidaHora", "2400", true, false, "2400", "i:50133|100"},
    {"ValidaHora", "9", false, false, "9", ""},
    {"ValidaHora", "9:30", false, false, "9:30", ""},
    {"ValidaSiNo", "s", true, true, "S", ""},
    {"ValidaSiNo", "Y", true, false, "Y", "w:11031|3408 QUORVA"},
    {"ValidaTipusClientsTerminal", "x", true, false, "X", "w:23016|3408 QUORVA"},
    {"ValidaTipusArticlesTerminal", "d", true, true, "D", ""},
    {"ValidaTipusPlantillesTerminal", "S", true, false, "S", "w:23020|3408 QUORVA"},
    {"ValidaSempre", "abc", true, true, "abc", ""},
};

TEST(CallbacksCamps, ValidationTable)
{
    SetTextSource(0, nullptr);
    for (const CasValida& c : kValidacions) {
        SCOPED_TRACE(std::string(c.callback) + " '" + c.valor + "'");
        const tZ72ValidaEvent fn = DonaCallbackValidacio(c.callback);
        ASSERT_TRUE(fn);
        Missatges m;
        QString valor = c.valor, expressio;
        EXPECT_EQ(fn("X", false, expressio, valor, c.missatges), c.acceptat);
        EXPECT_EQ(valor, c.guardat);
        EXPECT_EQ(m.vistos.join(";"), c.missatge);
        // Expression mode: always true, never a message.
        QString buit;
        EXPECT_TRUE(fn("X", true, expressio, buit, true));
        EXPECT_TRUE(m.vistos.join(";") == c.missatge);
    }
}

// Fields' callbacks are attached by name to the company dictionary.
TEST(CallbacksCamps, AttachedToTheCompanyFields)
{
    tZ72DefTaules taules;
    DefineixTaulesEmpresa(taules, nullptr);
    const auto camp = [&](int taula, const char* nom) { return taules[size_t(taula)].DefCamps.Find(nom); };
    EXPECT_TRUE(camp(NumTaulaKDCLI, "C_PORTES")->FnValida);
    EXPECT_TRUE(camp(NumTaulaKDPCL, "C_PORTES")->FnValida);
    EXPECT_TRUE(camp(NumTaulaKDRME, "R_HORA")->FnValida);
    EXPECT_TRUE(camp(NumTaulaKDREV, "R_REM_BCO")->FnValida);
    EXPECT_TRUE(camp(NumTaulaKDVEN, "V_COM_MAR9")->FnActiva);
    EXPECT_TRUE(camp(NumTaulaKDART, "A_SECA5")->FnActiva);
    EXPECT_TRUE(camp(NumTaulaKDART, "A_TIPO_IVA")->FnActiva);
    EXPECT_TRUE(camp(NumTaulaKDART, "A_TIPO_IVA")->FnValida);
    EXPECT_FALSE(camp(NumTaulaKDART, "A_DESCRIP")->FnValida);
    for (int t : {NumTaulaKDMCB, NumTaulaKDPRO, NumTaulaKDVEN, NumTaulaKDCLI, NumTaulaKDPCL, NumTaulaKDART, NumTaulaKDPRM,
                  NumTaulaKDCVC})
        EXPECT_TRUE(taules[size_t(t)].OnCalculaCampsPerDefecte) << t;
    EXPECT_FALSE(taules[NumTaulaKDLIN].OnCalculaCampsPerDefecte);
}

class CallbacksEmpresa : public EmpresaProva {
protected:
    void Opcions(const QVariantMap& valors)
    {
        QStringList sets;
        for (auto it = valors.begin(); it != valors.end(); ++it)
            sets << it.key() + "=:" + it.key();
        Executa("UPDATE KDINI SET " + sets.join(','), valors);
        context.RefrescaValorsTaulaINI();
    }
    // Whether a condition holds in a real WHERE of this engine.
    bool Selecciona(const QString& condicio)
    {
        const QVariant n = Valor("SELECT COUNT(*) FROM KDINI WHERE (" + condicio + ")");
        return n.toInt() > 0;
    }
};

// Every validation condition selects, on each engine, exactly the stored values that the direct
// check accepts as they are.
TEST_P(CallbacksEmpresa, ExpressionConditionsSelectWhatTheDirectCheckAccepts)
{
    const QStringList lletres = {"",  "A", "B", "C", "D", "E", "G", "I", "J", "N", "O", "P", "R", "S",
                                 "U", "V", "X", "Z", "_", "1", "9", "'", "#"};
    struct Prova {
        const char* callback;
        QStringList valors;
        bool numeric;
    };
    const Prova proves[] = {
        {"ValidaPortsClient", lletres, false},
        {"ValidaPortsPreclient", lletres, false},
        {"ValidaClasseIvaClient", lletres, false},
        {"ValidaClasseIvaProveidor", lletres, false},
        {"ValidaSerie", lletres, false},
        {"ValidaSerieAgent", lletres, false},
        {"ValidaSiNo", lletres, false},
        {"ValidaTipusClientsTerminal", lletres, false},
        {"ValidaTipusArticlesTerminal", lletres, false},
        {"ValidaTipusPlantillesTerminal", lletres, false},
        {"ValidaRemesaBancaria", {"0123", "9999", "123", "12345", "12A4", "    ", "", " 123", "12 4"}, false},
        {"ValidaHora", {"09:30", "00:00", "23:59", "24:00", "29:00", "12:60", "9:30", "0930", "ab:cd", "12-30", ""}, false},
        {"ValidaTarifa", {"0", "3", "5", "6", "-1", "10"}, true},
        {"ValidaTipusIva", {"0", "3", "4", "-1"}, true},
    };
    for (const Prova& p : proves) {
        const tZ72ValidaEvent fn = DonaCallbackValidacio(p.callback);
        QString condicio, buit;
        fn("X", true, condicio, buit, false);
        for (const QString& v : p.valors) {
            SCOPED_TRACE(std::string(p.callback) + " '" + v.toStdString() + "'");
            QString valor = v, e;
            const bool directe = fn("X", false, e, valor, false);
            const bool comEsGuarda = valor == v;
            if (directe && !comEsGuarda)
                continue;  // rewritten on the way in: the stored form is another value
            const QString literal = p.numeric ? v : CometesSQL(v);
            EXPECT_EQ(Selecciona(QString(condicio).replace('&', "(" + literal + ")")), directe) << condicio.toStdString();
        }
    }
}

TEST_P(CallbacksEmpresa, ActivationRulesAndTheirConditions)
{
    Executa("INSERT INTO KDVEN (V_NUMERO,V_TIP_COM) VALUES (1,0)");
    Executa("INSERT INTO KDVEN (V_NUMERO,V_TIP_COM) VALUES (2,1)");
    Executa("INSERT INTO KDVEN (V_NUMERO,V_TIP_COM) VALUES (3,2)");
    const tZ72ActivaEvent comissio = DonaCallbackActivacio("ActivaComissionsClasse");
    QString e;
    EXPECT_FALSE(comissio("V_COM_MAR5", false, e, {"V_NUMERO", "V_TIP_COM"}, {1, 0}));
    EXPECT_TRUE(comissio("V_COM_MAR5", false, e, {"V_NUMERO", "V_TIP_COM"}, {2, 1}));
    EXPECT_TRUE(comissio("V_COM_MAR5", false, e, {"V_NUMERO"}, {2}));
    EXPECT_TRUE(comissio("V_COM_MAR5", true, e, {}, {}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN WHERE " + e).toInt(), 2);

    // Sale price 1: full right gives the section condition, read right gives never.
    tZ72DretsAcces& drets = DretsAccesPrograma();
    drets.DefineixAcces(33181, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, ConjuntDisponibilitat({aoOberta}));
    drets.ModificaAcces(33181, AcTotal);
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (50)");
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (250)");
    Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (0)");
    Executa("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES ('S50',50)");
    Executa("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES ('S250',250)");
    Executa("INSERT INTO KDART (A_CODIGO) VALUES ('SNUL')");
    Executa("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES ('S0',0)");
    const tZ72ActivaEvent preu = DonaCallbackActivacio("ActivaPreuVenda1");
    EXPECT_TRUE(preu("A_P_VENTA1", true, e, {}, {}));
    // Sections 1 to 99 have no sale price; 100 and above have, and so has an article with no
    // section yet (section 0, the one a new company ships).
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE " + e + " AND A_CODIGO IN ('S50','S250','SNUL','S0')").toInt(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE " + e + " AND A_CODIGO='S50'").toInt(), 0);
    for (const auto& [seccio, ambPreu] : {std::pair{50, false}, std::pair{250, true}, std::pair{0, true}, std::pair{99, false},
                                          std::pair{100, true}})
        EXPECT_EQ(preu("A_P_VENTA1", false, e, {"A_SECCION"}, {seccio}), ambPreu) << seccio;
    drets.ModificaAcces(33181, AcLectura);
    preu("A_P_VENTA1", true, e, {}, {});
    EXPECT_EQ(e, "(1=2)");
    EXPECT_TRUE(preu("A_P_VENTA1", false, e, {"A_SECCION"}, {250}));
    drets.ModificaAcces(33181, AcNingun);
    EXPECT_FALSE(preu("A_P_VENTA1", false, e, {"A_SECCION"}, {250}));

    // Options read from the settings cache.
    Opcions({{"I_MULTIALM", "N"}, {"I_S_CARNIC", "S"}, {"I_MULTIDIV", "S"}});
    const tZ72ActivaEvent magatzem = DonaCallbackActivacio("ActivaSiMultiMagatzem");
    EXPECT_FALSE(magatzem("C_ALMACEN", false, e, {}, {}));
    EXPECT_TRUE(magatzem("C_ALMACEN", true, e, {}, {}));
    EXPECT_EQ(e, "(1=2)");
    Opcions({{"I_MULTIALM", "s"}});
    EXPECT_TRUE(magatzem("C_ALMACEN", false, e, {}, {}));
    const tZ72ActivaEvent tipusIva = DonaCallbackActivacio("ActivaTipusIva");
    EXPECT_FALSE(tipusIva("A_TIPO_IVA", false, e, {"A_CODIGO"}, {"CER"}));
    EXPECT_TRUE(tipusIva("A_TIPO_IVA", false, e, {"A_CODIGO"}, {"ABC"}));
    // The supplier's currency, read with the supplier's number bound.
    Executa("INSERT INTO KDPRO (P_NUMERO,P_DIVISA) VALUES (3,'US')");
    Executa("INSERT INTO KDPRO (P_NUMERO,P_DIVISA) VALUES (4,'  ')");
    EXPECT_TRUE(PreuDivisaActiu({"A_PROVEED"}, {3}));
    EXPECT_FALSE(PreuDivisaActiu({"A_PROVEED"}, {4}));
    EXPECT_TRUE(PreuDivisaActiu({"A_PROVEED"}, {"0"}));
    EXPECT_TRUE(PreuDivisaActiu({"A_PROVEED"}, {99}));  // no such supplier: active
    EXPECT_FALSE(HiHaProveidorsCompartits());           // the shared-suppliers program is not installed
}

TEST_P(CallbacksEmpresa, NewRecordValuesMergedWithPredefinedOnes)
{
    Opcions({{"I_SER_FACT", "B"}, {"I_TALL_COL", "S"}, {"I_OTALL", "36|38|40"}, {"I_OCOL", "BLANCO|ROJO"}});
    // Stored predefined values for suppliers and agents.
    auto anterior = tZ72HooksValorsPredefinits::OnLlegeixBlobConfiguracio;
    tZ72HooksValorsPredefinits::OnLlegeixBlobConfiguracio = [](int, const QString& ident, const QString& usuari,
                                                              QByteArray& contingut) {
        if (!usuari.isEmpty())
            return false;
        QList<tZ72Opcio> valors;
        if (ident == "VPREDEF_KDPRO")
            valors = {{"P_NIF", "B00000000"}, {"P_SUBCTA", "40999999"}, {"P_CL_IVA", "R"}};
        else if (ident == "VPREDEF_KDVEN")
            valors = {{"V_PSW_TPV", "secreto"}, {"V_REC_TPV", "N"}};
        else
            return false;
        contingut = DocumentValorsPredefinits(ident, valors);
        return true;
    };
    const auto entrades = [](const tZ72Opcions& o) {
        QStringList r;
        for (const tZ72Opcio& e : o.fOpcions)
            r << e.Clau + "=" + e.Valor.toString();
        return r;
    };
    const tZ72Opcions proveidor =
        CalculaValorsPerDefecteiPredefinits(context.Taules[NumTaulaKDPRO], "7", &Empresa(), false);
    const QStringList p = entrades(proveidor);
    EXPECT_TRUE(p.contains("P_SUBCTA=40000007")) << p.join(" ").toStdString();
    EXPECT_TRUE(p.contains("P_CL_IVA=R")) << p.join(" ").toStdString();
    EXPECT_FALSE(p.contains("P_NIF=B00000000")) << p.join(" ").toStdString();
    const QStringList v = entrades(CalculaValorsPerDefecteiPredefinits(context.Taules[NumTaulaKDVEN], "1", &Empresa(), false));
    EXPECT_TRUE(v.contains("V_PSW_TPV=")) << v.join(" ").toStdString();  // a new agent has no password
    EXPECT_TRUE(v.contains("V_REC_TPV=N")) << v.join(" ").toStdString();
    tZ72HooksValorsPredefinits::OnLlegeixBlobConfiguracio = anterior;

    const QStringList c = entrades(context.Taules[NumTaulaKDCLI].OnCalculaCampsPerDefecte("0"));
    EXPECT_TRUE(c.contains("C_ALB_VAL=N"));
    // The invoices' series, never the tickets' own (B).
    EXPECT_TRUE(c.contains("C_SER_FAC=A")) << c.join(" ").toStdString();
    EXPECT_TRUE(c.contains("C_SUBCTA=43000000"));
    const QStringList a = entrades(context.Taules[NumTaulaKDART].OnCalculaCampsPerDefecte("ABC 38 ROJO"));
    EXPECT_TRUE(a.contains("A_OTALLCOL=ABC 01 01")) << a.join(" ").toStdString();
}

// An invoice's series is never the tickets' own (their numbers would meet): a customer's,
// pre-customer's or agent's series equal to the simplified invoices' is refused and said; a new
// customer takes the other one; a supplier's series is no sales series and is left alone.
TEST_P(CallbacksEmpresa, AnInvoiceSeriesIsNeverTheTicketsOwn)
{
    SetTextSource(0, nullptr);
    const struct {
        const char* tickets;
        const char* callback;
        const char* valor;
        bool acceptat;
        const char* guardat;
        const char* missatge;
    } casos[] = {
        {"B", "ValidaSerieVendes", "b", false, "B", "i:39576|100"},
        {"B", "ValidaSerieVendes", "A", true, "A", ""},
        {"B", "ValidaSerieVendes", "", true, "A", ""},
        {"A", "ValidaSerieVendes", "", true, "B", ""},
        {"A", "ValidaSerieVendes", "a", false, "A", "i:39576|100"},
        {"B", "ValidaSerieAgent", "B", false, "B", "i:39576|100"},
        {"B", "ValidaSerieAgent", "", true, "", ""},
        {"B", "ValidaSerie", "B", true, "B", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tickets) + " " + c.callback + " '" + c.valor + "'");
        Opcions({{"I_SER_FACT", c.tickets}});
        Missatges m;
        QString valor = c.valor, expressio;
        EXPECT_EQ(DonaCallbackValidacio(c.callback)("X", false, expressio, valor, true), c.acceptat);
        EXPECT_EQ(valor, c.guardat);
        EXPECT_EQ(m.vistos.join(";"), c.missatge);
        const QStringList nou = [&] {
            QStringList r;
            for (const tZ72Opcio& e : context.Taules[NumTaulaKDCLI].OnCalculaCampsPerDefecte("8").fOpcions)
                r << e.Clau + "=" + e.Valor.toString();
            return r;
        }();
        EXPECT_TRUE(nou.contains(QString("C_SER_FAC=") + (QString(c.tickets) == "A" ? "B" : "A"))) << nou.join(" ").toStdString();
    }
    // The customers' field takes the sales rule.
    tZ72DefTaules taules;
    DefineixTaulesEmpresa(taules, nullptr);
    Opcions({{"I_SER_FACT", "B"}});
    Missatges m;
    QString valor = "B", expressio;
    EXPECT_FALSE(taules[size_t(NumTaulaKDCLI)].DefCamps.Find("C_SER_FAC")->FnValida("C_SER_FAC", false, expressio, valor, true));
}

// The global change of a company table adds the field's conditions: an invalid value selects no
// row, a valid one every row; the class "C" is a valid customer VAT class there too.
TEST_P(CallbacksEmpresa, GlobalChangeAddsTheCallbacksConditions)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_CL_IVA,C_PORTES) VALUES (1,'D','P')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_CL_IVA,C_PORTES) VALUES (2,'E','D')");
    struct Cas {
        const char* camp;
        const char* valor;
        qint64 files;
    };
    const Cas casos[] = {{"C_CL_IVA", "'C'", 2}, {"C_CL_IVA", "'Z'", 0}, {"C_PORTES", "'X'", 0}, {"C_PORTES", "''", 2}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.camp) + "=" + c.valor);
        tZ72CanviGlobal_B canvi("KDCLI", c.camp, QString(), &context);
        const QString expressio = canvi.ExpressioValor(c.valor);
        const QString condicio = canvi.Condicio(QString(), expressio);
        EXPECT_TRUE(condicio.contains("(" + expressio + ")")) << condicio.toStdString();
        qint64 n = -1;
        ASSERT_TRUE(canvi.Compta(condicio, n)) << canvi.ErrorText.toStdString();
        EXPECT_EQ(n, c.files);
        qint64 canviades = -1;
        ASSERT_TRUE(canvi.Executa(expressio, condicio, canviades)) << canvi.ErrorText.toStdString();
        EXPECT_EQ(canviades, c.files);
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_CL_IVA='C'").toInt(), 2);
    // The reservation time's condition, with the data layer's text functions, in a real WHERE.
    tZ72CanviGlobal_B hora("KDRME", "R_HORA", QString(), &context);
    const QString condicio = hora.Condicio(QString(), "'09:30'");
    EXPECT_TRUE(condicio.contains("{SUBSTRING(('09:30'),1,1)}")) << condicio.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDINI " + condicio).toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDINI " + hora.Condicio(QString(), "'24:00'")).toInt(), 0);
}

}  // namespace

EMPRESA_PROVA_MOTORS(CallbacksEmpresa);
