// Splitting a manufacturing order on a company of each engine: the partial rows as one table
// (a part, the whole, more than the whole, nothing, three-decimal components that must add up),
// the stock the split leaves as it was, an order that is not there, no free number, a failure in
// the middle that leaves the order whole, and two workstations splitting the same order at once.
// Also the orders report's rules: its selection and sort with bound values, the format rule and
// its two functions.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Informes.Fabricacio_B.h"
#include "KD.Operacions.Fabricacio.DesdoblarOrdres_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <atomic>
#include <latch>
#include <thread>

using empresaprova::EmpresaProva;


namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

TEST(DesdoblarOrdres, PartialQuantityRules)
{
    struct Cas {
        int tipus;
        const char *parcial, *maxim;
        tKDValidacioDesdoblament r;
    } casos[] = {
        {0, "4", "10", tKDValidacioDesdoblament::Accepta},
        {0, "10", "10", tKDValidacioDesdoblament::RefusaSenseMissatge},
        {0, "0", "10", tKDValidacioDesdoblament::RefusaSenseMissatge},
        {0, "12", "10", tKDValidacioDesdoblament::Refusa},
        {0, "-1", "10", tKDValidacioDesdoblament::Refusa},
        {1, "2.5", "3", tKDValidacioDesdoblament::Accepta},
        {1, "3", "3", tKDValidacioDesdoblament::RefusaSenseMissatge},
        {1, "3.001", "3", tKDValidacioDesdoblament::Refusa},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(ValidaQuantitatParcial(c.tipus, D(c.parcial), D(c.maxim)), c.r) << c.tipus << " " << c.parcial;
    // Scaled parts round half away from zero to the quantity decimals.
    EXPECT_EQ(EscalaQuantitatFabricacio(D("1.234"), D("3.333"), D("10"), 3), D("0.411"));
    EXPECT_EQ(EscalaQuantitatFabricacio(D("0.005"), D("1"), D("2"), 3), D("0.003"));
    EXPECT_EQ(EscalaQuantitatFabricacio(D("-0.005"), D("1"), D("2"), 3), D("-0.003"));
    EXPECT_EQ(EscalaQuantitatFabricacio(D("7"), D("1"), D("3"), 0), D("2"));
}

TEST(InformeFabricacio, SelectionAndSortCarryTheAnswersAsBoundPlaceholders)
{
    struct Cas {
        tKDSeleccioInformeFabricacio s;
        const char *where, *ordre;
        int valors;
    };
    auto sel = [](int seleccio, int modalitat, qint64 a, std::optional<qint64> b, int fase = -1) {
        tKDSeleccioInformeFabricacio s;
        s.Seleccio = seleccio;
        s.Modalitat = modalitat;
        s.NumeroInicial = a;
        s.NumeroFinal = b;
        s.DataInicial = QDate(2026, 1, 1);
        s.DataFinal = QDate(2026, 3, 31);
        s.Fase = fase;
        return s;
    };
    const Cas casos[] = {
        {sel(0, 1, 3, 8), "(A.L_NUM_DOC>=[FAB_NUM_INI]) AND (A.L_NUM_DOC<=[FAB_NUM_FIN])",
         "A.L_SERIE, A.L_NUM_DOC, A.L_CANAL, A.L_LINEA", 2},
        {sel(0, 1, 5, 5), "(A.L_NUM_DOC=[FAB_NUM_INI])", "A.L_SERIE, A.L_NUM_DOC, A.L_CANAL, A.L_LINEA", 1},
        {sel(0, 0, 5, std::nullopt), "(L_NUM_DOC=[FAB_NUM_INI])", "", 1},
        {sel(0, 0, 3, 8), "(L_NUM_DOC>=[FAB_NUM_INI]) AND (L_NUM_DOC<=[FAB_NUM_FIN])", "", 2},
        {sel(1, 1, 1, 1), "(B.L_FECH_ENT>=[FAB_FECHA_INI]) AND (B.L_FECH_ENT<=[FAB_FECHA_FIN])",
         "B.L_FECH_ENT, A.L_SERIE, A.L_NUM_DOC, A.L_CANAL, A.L_LINEA", 2},
        {sel(1, 0, 1, 1), "(L_FECH_ENT>=[FAB_FECHA_INI]) AND (L_FECH_ENT<=[FAB_FECHA_FIN])", "", 2},
        {sel(2, 1, 1, 1, 4), "(L_TIPO_IVA=[FAB_FASE])", "", 1},
        {sel(2, 0, 1, 1), "(L_TIPO_IVA<9)", "", 0},
    };
    for (const Cas& c : casos) {
        const tKDExpressionsInformeFabricacio e = ExpressionsInformeFabricacio(c.s);
        EXPECT_EQ(e.Where, QString::fromLatin1(c.where));
        EXPECT_EQ(e.Ordre, QString::fromLatin1(c.ordre));
        EXPECT_EQ(e.Valors.size(), c.valors) << c.where;
    }
    EXPECT_EQ(ExpressionsInformeFabricacio(sel(1, 0, 1, 1)).Valors.value("FAB_FECHA_FIN").toDate(), QDate(2026, 3, 31));
    // Answers typed in the dialog: text numbers, a phase digit, anything else ignored.
    tZ72Opcions o;
    o.fPosaValorOpcio("Seleccion", "2");
    o.fPosaValorOpcio("Fase", "7");
    EXPECT_EQ(SeleccioDeRespostesFabricacio(o).Fase, 7);
    o.fPosaValorOpcio("Fase", "7 OR 1=1");
    EXPECT_EQ(SeleccioDeRespostesFabricacio(o).Fase, -1);
    o.fPosaValorOpcio("Seleccion", "0");
    o.fPosaValorOpcio("Numero_Inicial", "12); DELETE FROM KDLIN; --");
    EXPECT_EQ(SeleccioDeRespostesFabricacio(o).NumeroInicial, 1);
}

TEST(InformeFabricacio, FormatRuleAndFunctions)
{
    EXPECT_EQ(ReglaNomInformeFabricacio(),
              "((Seleccion.ItemIndex=1)and(Modalidad.ItemIndex=0))$KDFALO03#((Seleccion.ItemIndex<>2)and"
              "(Modalidad.ItemIndex=1))$KDFALO02#KDFALO01");
    struct Cas {
        int seleccio, modalitat;
        const char* format;
    } casos[] = {{0, 0, "KDFALO01"}, {0, 1, "KDFALO02"}, {1, 0, "KDFALO03"}, {1, 1, "KDFALO02"},
                 {2, 0, "KDFALO01"}, {2, 1, "KDFALO01"}};
    for (const Cas& c : casos)
        EXPECT_EQ(NomFormatInformeFabricacio(c.seleccio, c.modalitat), c.format) << c.seleccio << c.modalitat;
    EXPECT_EQ(ImportInformeFabricacio("OS", D("2"), D("3"), 10, 2), D("6.6"));
    EXPECT_EQ(ImportInformeFabricacio("OC", D("2"), D("3"), 10, 2), Money());
    EXPECT_EQ(ImportInformeFabricacio("OS", D("1.23"), D("1"), 5, 2), D("1.29"));  // 1.2915
    const QString clau = ClauInformeFabricacio("OC", "A", "123", "45");
    EXPECT_EQ(clau, "OCA   123    45");
    EXPECT_EQ(clau.size(), 15);
    EXPECT_EQ(ClauInformeFabricacio("OS", "A", "7", "").size(), 15);
}

class DesdoblarOrdres : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=3");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (7,'PANADERIA SOL',0)");
        for (const char* codi : {"PAN", "HARINA", "SAL", "LEVADURA"})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN,A_ENT_PEND,A_SAL_PEND) "
                    "VALUES (:c,:c,1,100,0,0)",
                    {{"c", QString::fromLatin1(codi)}});
    }
    // Order n of q PAN for customer 7, phase 3, with three components consumed at phase 1.
    void CreaOrdre(qint64 n, const char* q = "10")
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,"
                "L_FECH_ENT,L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_E,L_P_UNIT,L_DTO,L_ST_STOCK,L_USUARIO) VALUES "
                "('OC','A',:n,1,7,'PAN','PAN',:q,:e,3,:d,0,3,0,2,'X')",
                {{"n", n}, {"q", QVariant::fromValue(D(q))}, {"e", QDate(2026, 3, 20)}, {"d", QDate(2026, 3, 10)}});
        int linia = 0;
        for (auto [codi, quantitat, merma] : std::initializer_list<std::tuple<const char*, const char*, int>>{
                 {"HARINA", "2.5", 10}, {"SAL", "1.234", 0}, {"LEVADURA", "0.333", 0}})
            Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,"
                    "L_FECH_DOC,L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ADIC2,L_ST_STOCK,L_USUARIO) VALUES "
                    "('OS','A',:n,:l,:c,:c,:q,3,:d,0,0.5,:m,1,'LOTE1',1,'X')",
                    {{"n", n}, {"l", ++linia}, {"c", QString::fromLatin1(codi)},
                     {"q", QVariant::fromValue(D(quantitat))}, {"d", QDate(2026, 3, 10)}, {"m", merma}});
    }
    QString Q(const QString& sql, const QVariantMap& p = {}) { return MonedaATextAmbPunt(VariantAMoneda(Valor(sql, p))); }
    // "code quantity" of an order's rows, in line order.
    QStringList Files(qint64 n)
    {
        QStringList r;
        dal::Query q(Empresa(), "SELECT L_CANAL,L_CODIGO,L_CANTIDAD,L_DTO,L_ADIC2,L_ST_STOCK,L_LINEA FROM KDLIN WHERE "
                                "L_SERIE='A' AND L_NUM_DOC=:n ORDER BY L_CANAL,L_LINEA");
        q.SetParam("n", n);
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            r << q.Value(1).toString().trimmed() + u' ' + MonedaATextAmbPunt(VariantAMoneda(q.Value(2)));
        return r;
    }
    QString Stock(const char* codi)
    {
        dal::Query q(Empresa(), "SELECT A_EXISTEN,A_ENT_PEND FROM KDART WHERE A_CODIGO=:c");
        q.SetParam("c", QString::fromLatin1(codi));
        EXPECT_TRUE(q.Open());
        return MonedaATextAmbPunt(VariantAMoneda(q.Value(0))) + u'|' + MonedaATextAmbPunt(VariantAMoneda(q.Value(1)));
    }
};

TEST_P(DesdoblarOrdres, PartialRowsAsOneTable)
{
    struct Cas {
        const char* parcial;
        tKDResultatDesdoblament r;
        QStringList nova, vella;  // empty nova: the order stays as it was
    } casos[] = {
        {"4", tKDResultatDesdoblament::Fet, {"PAN 4", "HARINA 1", "SAL 0.494", "LEVADURA 0.133"},
         {"PAN 6", "HARINA 1.5", "SAL 0.74", "LEVADURA 0.2"}},
        {"3.333", tKDResultatDesdoblament::Fet, {"PAN 3.333", "HARINA 0.833", "SAL 0.411", "LEVADURA 0.111"},
         {"PAN 6.667", "HARINA 1.667", "SAL 0.823", "LEVADURA 0.222"}},
        {"10", tKDResultatDesdoblament::QuantitatNoValida, {}, {}},
        {"12", tKDResultatDesdoblament::QuantitatNoValida, {}, {}},
        {"0", tKDResultatDesdoblament::QuantitatNoValida, {}, {}},
    };
    const QStringList original{"PAN 10", "HARINA 2.5", "SAL 1.234", "LEVADURA 0.333"};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.parcial);
        Executa("DELETE FROM KDLIN");
        Executa("UPDATE KDART SET A_EXISTEN=100, A_ENT_PEND=0, A_SAL_PEND=0");
        Executa("DELETE FROM KDPAR");
        CreaOrdre(12);
        CreaOrdre(20);
        const QString harina = Stock("HARINA"), sal = Stock("SAL"), pan = Stock("PAN");
        tKDFAGODesdoblament d(Empresa(), 3);
        EXPECT_EQ(d.Desdobla(12, D(c.parcial)), c.r) << d.MissatgeError.toStdString();
        if (c.nova.isEmpty()) {
            EXPECT_EQ(Files(12), original);
            EXPECT_EQ(Files(21), QStringList());
            continue;
        }
        // The new order takes the highest number plus one and keeps every other column.
        EXPECT_EQ(d.NumeroNou, 21);
        EXPECT_EQ(Files(21), c.nova);
        EXPECT_EQ(Files(12), c.vella);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=21 AND L_CANAL='OS' AND L_ADIC2='LOTE1' AND "
                        "L_ST_STOCK=1 AND L_TIPO_IVA=3 AND L_DTO_GEN=1")
                      .toInt(),
                  3);
        EXPECT_EQ(Valor("SELECT L_NUM_CLI FROM KDLIN WHERE L_NUM_DOC=21 AND L_CANAL='OC'").toInt(), 7);
        EXPECT_EQ(Valor("SELECT L_FECH_ENT FROM KDLIN WHERE L_NUM_DOC=21 AND L_CANAL='OC'").toDate(), QDate(2026, 3, 20));
        // The components of both orders add up to the original, and so the stock is as it was.
        for (const char* codi : {"HARINA", "SAL", "LEVADURA"})
            EXPECT_EQ(VariantAMoneda(Valor("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='OS' AND "
                                           "L_NUM_DOC IN (12,21) AND L_CODIGO=:c",
                                           {{"c", QString::fromLatin1(codi)}})),
                      TextAMonedaAmbPunt(original.filter(QString::fromLatin1(codi)).value(0).section(u' ', 1)))
                << codi;
        EXPECT_EQ(Stock("SAL"), sal);
        EXPECT_EQ(Stock("PAN"), pan);
        EXPECT_EQ(Files(20), original);
    }
}

TEST_P(DesdoblarOrdres, NoOrderNoNumberOrAFailureMidSplitChangeNothing)
{
    CreaOrdre(12);
    tKDFAGODesdoblament d(Empresa(), 3);
    EXPECT_EQ(d.Desdobla(13, D("4")), tKDResultatDesdoblament::NoExisteix);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN").toInt(), 4);

    const QString harina = Stock("HARINA"), pan = Stock("PAN");
    for (int pas : {1, 2, 3, 4}) {
        SCOPED_TRACE(pas);
        int vegada = 0;
        d.OnAbansEscriure = [pas, &vegada](int p) {
            if (p == pas && ++vegada == (pas == 4 ? 2 : 1))
                throw Exception(QStringLiteral("disco lleno"));
        };
        EXPECT_EQ(d.Desdobla(12, D("4")), tKDResultatDesdoblament::Error);
        EXPECT_TRUE(d.MissatgeError.contains("disco lleno"));
        EXPECT_EQ(Files(12), (QStringList{"PAN 10", "HARINA 2.5", "SAL 1.234", "LEVADURA 0.333"}));
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN").toInt(), 4);
        EXPECT_EQ(Stock("HARINA"), harina);
        EXPECT_EQ(Stock("PAN"), pan);
    }
    d.OnAbansEscriure = nullptr;
    // The last free number is 999998; above it nothing is written.
    Executa("UPDATE KDLIN SET L_NUM_DOC=999998");
    EXPECT_EQ(d.DonaSeguentNumeroFabricacio(), 999999);
    EXPECT_EQ(d.Desdobla(999998, D("4")), tKDResultatDesdoblament::SenseNumero);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN").toInt(), 4);
    // An order of quantity 0 cannot be scaled: refused, nothing divided.
    Executa("UPDATE KDLIN SET L_CANTIDAD=0 WHERE L_CANAL='OC'");
    EXPECT_EQ(d.Desdobla(999998, D("0.5")), tKDResultatDesdoblament::QuantitatNoValida);
}

TEST_P(DesdoblarOrdres, TwoWorkstationsSplittingTheSameOrderAtOnce)
{
    CreaOrdre(12);
    CreaOrdre(30);
    const QStringList parametres = Empresa().Params();
    std::latch sortida(2);
    std::atomic<int> fets{0};
    qint64 nous[2] = {0, 0};
    QString errors[2];
    auto estacio = [&](int i) {
        dal::Connection c;
        c.Params() = parametres;
        if (!c.Open()) {
            errors[i] = QStringLiteral("no connection");
            sortida.count_down();
            return;
        }
        {
            tKDFAGODesdoblament d(c, 3);
            sortida.arrive_and_wait();
            if (d.Desdobla(12, D("4")) == tKDResultatDesdoblament::Fet) {
                ++fets;
                nous[i] = d.NumeroNou;
            } else {
                errors[i] = d.MissatgeError;
            }
        }
        c.Close();
    };
    std::thread a(estacio, 0), b(estacio, 1);
    a.join();
    b.join();
    EXPECT_EQ(fets.load(), 2) << errors[0].toStdString() << " / " << errors[1].toStdString();
    EXPECT_EQ(QSet<qint64>({nous[0], nous[1]}), QSet<qint64>({31, 32}));
    // The second split took its part of what the first left: 10 -> 6 -> 2.
    EXPECT_EQ(Files(12), (QStringList{"PAN 2", "HARINA 0.5", "SAL 0.247", "LEVADURA 0.067"}));
    for (const char* codi : {"HARINA", "SAL", "LEVADURA"})
        EXPECT_EQ(Q("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC<>30 AND L_CODIGO=:c",
                    {{"c", QString::fromLatin1(codi)}}),
                  Q("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=30 AND L_CODIGO=:c",
                    {{"c", QString::fromLatin1(codi)}}))
            << codi;
}

// Six workstations, each on a connection of its own, split their own orders eight times each at
// once, so every split takes a new number against the other five: each new order stands once under
// its number with its three components, numbers 7 to 54 without gap or repeat, and every order
// split keeps exactly what its parts did not take.
TEST_P(DesdoblarOrdres, SixWorkstationsSplittingOrdersAtOnceNumberThemApart)
{
    constexpr int kEstacions = 6, kParts = 8, kNous = kEstacions * kParts;
    for (int n = 1; n <= kEstacions; ++n)
        CreaOrdre(n, "100");
    const QStringList parametres = Empresa().Params();
    std::latch sortida(kEstacions);
    QString errors[kEstacions];
    auto estacio = [&](int i) {
        dal::Connection c;
        c.Params() = parametres;
        if (!c.Open()) {
            errors[i] = QStringLiteral("no connection");
            sortida.count_down();
            return;
        }
        {
            tKDFAGODesdoblament d(c, 3);
            d.MaximIntents = 100;
            sortida.arrive_and_wait();
            for (int p = 0; p < kParts && errors[i].isEmpty(); ++p)
                if (d.Desdobla(i + 1, D("1")) != tKDResultatDesdoblament::Fet)
                    errors[i] = QStringLiteral("%1/%2: %3").arg(i).arg(p).arg(d.MissatgeError);
        }
        c.Close();
    };
    std::vector<std::thread> fils;
    for (int i = 0; i < kEstacions; ++i)
        fils.emplace_back(estacio, i);
    for (std::thread& t : fils)
        t.join();
    for (const QString& e : errors)
        EXPECT_EQ(e.toStdString(), "");
    // On a failure, the numbers that are not one order with its three components.
    QStringList rares;
    {
        dal::Query q(Empresa(), "SELECT L_NUM_DOC, SUM(CASE WHEN L_CANAL='OC' THEN 1 ELSE 0 END), "
                                "SUM(CASE WHEN L_CANAL='OS' THEN 1 ELSE 0 END) FROM KDLIN WHERE L_SERIE='A' GROUP BY "
                                "L_NUM_DOC HAVING SUM(CASE WHEN L_CANAL='OC' THEN 1 ELSE 0 END) <> 1 OR "
                                "SUM(CASE WHEN L_CANAL='OS' THEN 1 ELSE 0 END) <> 3");
        if (q.Open())
            for (; !q.Eof(); q.Next())
                rares << QStringLiteral("%1: %2 orders, %3 components").arg(q.Value(0).toInt()).arg(q.Value(1).toInt())
                             .arg(q.Value(2).toInt());
    }
    const int total = kEstacions + kNous;
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='OC'").toInt(), total) << rares.join("; ").toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='OS'").toInt(), 3 * total) << rares.join("; ").toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='OC'").toInt(), total);
    EXPECT_EQ(Valor("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE L_CANAL='OC'").toInt(), total);
    EXPECT_TRUE(rares.isEmpty()) << rares.join("; ").toStdString();
    for (int n = 1; n <= kEstacions; ++n)
        EXPECT_EQ(Files(n).value(0).toStdString(), "PAN 92") << n;
    EXPECT_EQ(VariantAMoneda(Valor("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC>6")), D("48"));
}

TEST_P(DesdoblarOrdres, FirstAndLastOrderNumbersForTheReport)
{
    EXPECT_EQ(DonaPrimerNumeroFabricacio(Empresa()), 1);
    EXPECT_EQ(DonaUltimNumeroFabricacio(Empresa()), 1);
    CreaOrdre(5);
    CreaOrdre(9);
    EXPECT_EQ(DonaPrimerNumeroFabricacio(Empresa()), 5);
    EXPECT_EQ(DonaUltimNumeroFabricacio(Empresa()), 9);
}

EMPRESA_PROVA_MOTORS(DesdoblarOrdres);

}  // namespace
