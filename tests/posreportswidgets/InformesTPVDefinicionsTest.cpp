// The point-of-sale reports run as the report-list window runs them (answers in, PDF out), read
// back with pdftotext, on a small cash journal of each engine; the defaults of their questions; the
// report group.
#include "EmpresaProva.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "TestSupport.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Informes.TPV_B.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

const QDate kDia(2026, 3, 10);

class InformesTPV : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        Executa(S("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (1, 'ANA')"));
        Executa(S("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (2, 'LUIS')"));
        Executa(S("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (5,'BEBIDAS',1)"));
        ASSERT_TRUE(InstallaArxiuMasters());
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
        RegistraInformesTPV();
    }
    void Caixa(int numero, const char* tipus, const char* terminal, const QDate& data, const char* hora, const char* moneda,
               double import, const char* descripcio, double base, const char* acumulat, int venedor = 1, int numDoc = 0)
    {
        Executa(S("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,J_HORA,J_MONEDA,"
                  "J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (:n,1,:t,'',:doc,:ter,:v,:d,:h,:m,"
                  ":i,:desc,:b,:i,2,:a,'')"),
                {{S("n"), numero}, {S("t"), S(tipus)}, {S("doc"), numDoc}, {S("ter"), S(terminal)}, {S("v"), venedor},
                 {S("d"), data}, {S("h"), S(hora)}, {S("m"), *moneda ? QVariant(S(moneda)) : QVariant()}, {S("i"), import},
                 {S("desc"), S(descripcio)}, {S("b"), base}, {S("a"), S(acumulat)}});
    }
    // A closed day (ticket, the Z's withdrawal) and an open one after its opening.
    void Diari()
    {
        Executa(S("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('VI', 'VISA', 1)"));
        Executa(S("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('US', 'DOLARES', 0.9)"));
        Caixa(1, "T", "CAJA1", kDia, "10:05", "", 12.5, "Ticket uno", 10.33, "S", 1, 1);
        Caixa(2, "M", "CAJA1", kDia, "20:00", "", -50, "Retirada de caja", 0, "S");
        Caixa(3, "S", "CAJA1", kDia.addDays(1), "08:00", "", 100, "Fondo de caja", 0, "N");
        Caixa(4, "T", "CAJA1", kDia.addDays(1), "10:40", "VI", 30, "Ticket dos", 24.79, "N", 2, 2);
        Caixa(5, "T", "CAJA2", kDia.addDays(1), "11:00", "", 7, "Ticket tres", 5.79, "N", 2, 3);
        Caixa(6, "M", "CAJA1", kDia.addDays(1), "12:00", "", -20, "Pago proveedor", 0, "N");
    }
    // Runs the report of that class with those answers into a PDF; its text (empty when nothing
    // was printed).
    QString Imprimeix(const tZ72ClasseLlista& classe, tZ72Opcions o)
    {
        const QString fitxer = dir.filePath(QStringLiteral("informe%1.pdf").arg(++n));
        {
            QFile f(fitxer);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            tZ72DestiLlista desti = tZ72DestiLlistaExporta;
            o.fPosaValorOpcio(S("{NoMostrarMensajeNoHayDatos}"), S("S"));
            tZ72LISRDef::ExecutaDocument(classe, desti, o, nullptr, &f);
        }
        if (QFile(fitxer).size() == 0)
            return {};
        QProcess p;
        p.start(S("pdftotext"), {S("-layout"), fitxer, S("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static tZ72Opcions Opcions(std::initializer_list<std::pair<const char*, QVariant>> l)
    {
        tZ72Opcions o;
        for (const auto& [k, v] : l)
            o.fPosaValorOpcio(S(k), v);
        return o;
    }
    // The line of the text that holds parText.
    static QString Linia(const QString& text, const QString& parText)
    {
        for (const QString& l : text.split(u'\n'))
            if (l.contains(parText))
                return l;
        return {};
    }
    // The first line that begins with parInici (blanks before it apart).
    static QString LiniaInici(const QString& text, const QString& parInici)
    {
        for (const QString& l : text.split(u'\n'))
            if (l.trimmed().startsWith(parInici))
                return l;
        return {};
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_P(InformesTPV, CashMovementsByUserAndPaymentMethod)
{
    Diari();
    const QDate a = kDia, b = kDia.addDays(1);
    struct Cas {
        const char* nom;
        tZ72Opcions respostes;
        QStringList hi, noHi;
    } casos[] = {
        {"all rows of every user",
         Opcions({{"Usuario", S("")}, {"Todos_Medios", S("S")}, {"Solo_Cob_Pag", S("N")}}),
         {S("Ticket uno"), S("Retirada de caja"), S("Fondo de caja"), S("Ticket dos"), S("Ticket tres"), S("Pago proveedor")},
         {}},
        {"only collections and payments",
         Opcions({{"Usuario", S("")}, {"Todos_Medios", S("S")}, {"Solo_Cob_Pag", S("S")}}),
         {S("Ticket uno"), S("Ticket dos"), S("Pago proveedor")},
         {S("Retirada de caja"), S("Fondo de caja")}},
        {"one user", Opcions({{"Usuario", S("CAJA2")}, {"Todos_Medios", S("S")}, {"Solo_Cob_Pag", S("N")}}),
         {S("Ticket tres")}, {S("Ticket uno"), S("Ticket dos")}},
        {"one payment method", Opcions({{"Usuario", S("")}, {"Todos_Medios", S("N")}, {"Medio_Cobro", S("VI")}, {"Solo_Cob_Pag", S("N")}}),
         {S("Ticket dos")}, {S("Ticket uno"), S("Ticket tres")}},
        {"cash only", Opcions({{"Usuario", S("")}, {"Todos_Medios", S("N")}, {"Medio_Cobro", S("")}, {"Solo_Cob_Pag", S("N")}}),
         {S("Ticket uno"), S("Ticket tres")}, {S("Ticket dos")}},
    };
    for (Cas& c : casos) {
        c.respostes.fPosaValorOpcio(S("Fecha_Inicial"), a);
        c.respostes.fPosaValorOpcio(S("Fecha_Final"), b);
        c.respostes.fPosaValorOpcio(S("NombreDocumento"), S("VQMOCA01"));
        const QString text = Imprimeix(ClasseLlista<TVQMOCAF>(), c.respostes);
        for (const QString& t : c.hi)
            EXPECT_TRUE(text.contains(t)) << c.nom << ": " << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.noHi)
            EXPECT_FALSE(text.contains(t)) << c.nom << ": " << t.toStdString();
    }
    // The opening starts the second cash period; with openings skipped the first row after them does.
    tZ72Opcions o = Opcions({{"Usuario", S("CAJA1")}, {"Todos_Medios", S("S")}, {"Solo_Cob_Pag", S("N")},
                             {"Fecha_Inicial", a}, {"Fecha_Final", b}, {"NombreDocumento", S("VQMOCA01")}});
    QString text = Imprimeix(ClasseLlista<TVQMOCAF>(), o);
    EXPECT_TRUE(Linia(text, S("Fondo de caja")).contains(S("Cierre"))) << text.toStdString();
    EXPECT_FALSE(Linia(text, S("Ticket dos")).contains(S("Cierre")));
    o.fPosaValorOpcio(S("Solo_Cob_Pag"), S("S"));
    text = Imprimeix(ClasseLlista<TVQMOCAF>(), o);
    EXPECT_TRUE(Linia(text, S("Ticket dos")).contains(S("Cierre"))) << text.toStdString();
    EXPECT_FALSE(Linia(text, S("Ticket uno")).contains(S("Cierre")));
}

TEST_P(InformesTPV, CashMovementsTotalsOnlyInOneCurrency)
{
    Diari();
    tZ72Opcions o = Opcions({{"Usuario", S("")}, {"Todos_Medios", S("S")}, {"Solo_Cob_Pag", S("N")},
                             {"Fecha_Inicial", kDia}, {"Fecha_Final", kDia.addDays(1)}, {"NombreDocumento", S("VQMOCA01")}});
    QString text = Imprimeix(ClasseLlista<TVQMOCAF>(), o);
    // CAJA1's opening of the second day carries the balance of the rows before it: listed, not added.
    EXPECT_TRUE(Linia(text, S("Fondo de caja")).contains(S("100,00"))) << text.toStdString();
    EXPECT_TRUE(LiniaInici(text, S("Total terminal")).contains(S("-27,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("-20,50"))) << text.toStdString();
    // A row in a currency of another rate: no grand total, nor one for its terminal; the other
    // terminal keeps its own.
    Caixa(7, "T", "CAJA2", kDia.addDays(1), "13:00", "US", 10, "Ticket dolares", 9, "N", 2, 4);
    text = Imprimeix(ClasseLlista<TVQMOCAF>(), o);
    EXPECT_TRUE(text.contains(S("Ticket dolares")));
    EXPECT_TRUE(text.contains(S("-27,50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("-10,50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("17,00"))) << text.toStdString();
}

// Two days on one drawer with a Z between them, written as the closing writes it: the takings
// withdrawn, the float put back and the next day opened with it. The drawer holds the float and
// the second day's takings; the opening that carries the float is listed but not added again.
// Openings that begin the dates asked for (one per payment code) are added: they are the balance
// the dates start with.
TEST_P(InformesTPV, CashMovementsAcrossAClosingCountTheFloatOnce)
{
    Executa(S("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_CAMBIO) VALUES ('VI', 'VISA', 1)"));
    const QDate d2 = kDia.addDays(1);
    Caixa(1, "S", "CAJA3", kDia, "08:00", "", 20, "Apertura de caja", 0, "S");
    Caixa(2, "S", "CAJA3", kDia, "08:00", "VI", 0, "Apertura de caja", 0, "S");
    Caixa(3, "T", "CAJA3", kDia, "10:00", "", 40, "Ticket uno", 33.06, "S", 1, 1);
    Caixa(4, "M", "CAJA3", kDia, "22:00", "", -60, "Retirada de caja", 0, "S");
    Caixa(5, "M", "CAJA3", kDia, "22:00", "", 5, "Fondo de caja", 0, "S");
    Caixa(6, "S", "CAJA3", d2, "08:00", "", 5, "Apertura de caja", 0, "N");
    Caixa(7, "S", "CAJA3", d2, "08:00", "VI", 0, "Apertura de caja", 0, "N");
    Caixa(8, "T", "CAJA3", d2, "10:00", "", 10, "Ticket dos", 8.26, "N", 1, 2);
    const auto total = [&](const QDate& desde) {
        const QString text = Imprimeix(ClasseLlista<TVQMOCAF>(),
                                       Opcions({{"Usuario", S("")}, {"Todos_Medios", S("S")}, {"Solo_Cob_Pag", S("N")},
                                                {"Fecha_Inicial", desde}, {"Fecha_Final", d2}, {"NombreDocumento", S("VQMOCA01")}}));
        EXPECT_TRUE(text.contains(S("Ticket dos"))) << text.toStdString();
        return LiniaInici(text, S("Total terminal")).simplified();
    };
    EXPECT_TRUE(total(kDia).endsWith(S("15,00"))) << total(kDia).toStdString();  // 20 + 40 - 60 + 5 + 10
    EXPECT_TRUE(total(d2).endsWith(S("15,00"))) << total(d2).toStdString();      // the second day's opening 5 + 10
}

// A code typed into the user or payment-method prompt reaches the statement as a constant: a
// quote in it matches no row instead of widening the condition.
TEST_P(InformesTPV, HostileCodesMatchNothing)
{
    Diari();
    const QString hostil = S("CAJA1') OR ('1'='1");
    const QString mov = Imprimeix(ClasseLlista<TVQMOCAF>(),
                                  Opcions({{"Usuario", hostil}, {"Todos_Medios", S("N")}, {"Medio_Cobro", S("V') OR ('1'='1")},
                                           {"Solo_Cob_Pag", S("N")}, {"Fecha_Inicial", kDia}, {"Fecha_Final", kDia.addDays(1)},
                                           {"NombreDocumento", S("VQMOCA01")}}));
    EXPECT_FALSE(mov.contains(S("Ticket"))) << mov.toStdString();
    const QString arqueig = Imprimeix(ClasseLlista<TVQARCAF>(), Opcions({{"Terminal", hostil}, {"NombreDocumento", S("VQARCA")}}));
    EXPECT_FALSE(arqueig.contains(S("Efectivo"))) << arqueig.toStdString();
    EXPECT_TRUE(NomUsuariCaixa(&context, S("X' OR '1'='1")).isEmpty());
}

TEST_P(InformesTPV, CashCountPerPaymentCode)
{
    Diari();
    const QString text = Imprimeix(ClasseLlista<TVQARCAF>(), Opcions({{"Terminal", S("CAJA1")}, {"NombreUsuario", S("CAJERO UNO")},
                                                                        {"NombreDocumento", S("VQARCA")}}));
    // Open rows only: the opening and the payment in cash, the second ticket by card.
    EXPECT_TRUE(Linia(text, S("Efectivo")).contains(S("80,00"))) << text.toStdString();
    EXPECT_TRUE(Linia(text, S("VISA")).contains(S("30,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("CAJERO UNO")));
    EXPECT_FALSE(text.contains(S("CAJA2")));
    const QString tots = Imprimeix(ClasseLlista<TVQARCAF>(), Opcions({{"Terminal", S("")}, {"NombreDocumento", S("VQARCA")}}));
    EXPECT_TRUE(tots.contains(S("CAJA2"))) << tots.toStdString();
}

TEST_P(InformesTPV, SalesStatisticsEachLayout)
{
    Diari();
    auto imprimeix = [&](int llistat) {
        return Imprimeix(ClasseLlista<TVQESPOF>(), Opcions({{"Llistat", QString::number(llistat)}, {"Fecha_Inicial", kDia},
                                                            {"Fecha_Final", kDia.addDays(1)},
                                                            {"NombreDocumento", NomLayoutEstadistiques(llistat)}}));
    };
    const QString periode = imprimeix(0);
    EXPECT_TRUE(Linia(periode, S("Tickets")).contains(S("40,91"))) << periode.toStdString();
    const QString dies = imprimeix(1);
    EXPECT_TRUE(dies.contains(S("2 días"))) << dies.toStdString();
    EXPECT_TRUE(LiniaInici(dies, S("11/03/26")).contains(S("30,58"))) << dies.toStdString();
    const QString hores = imprimeix(2);
    EXPECT_TRUE(Linia(hores, S("10:00 - 10:30")).contains(S("10,33"))) << hores.toStdString();
    EXPECT_TRUE(Linia(hores, S("10:30 - 11:00")).contains(S("24,79"))) << hores.toStdString();
    EXPECT_TRUE(Linia(hores, S("11:00 - 11:30")).contains(S("5,79"))) << hores.toStdString();
    const QString cambrers = imprimeix(3);
    EXPECT_TRUE(cambrers.contains(S("2 camareros, 2 días"))) << cambrers.toStdString();
    // No ticket or invoice base in the period: no half-hour report.
    EXPECT_TRUE(Imprimeix(ClasseLlista<TVQESPOF>(), Opcions({{"Llistat", S("2")}, {"Fecha_Inicial", kDia.addDays(5)},
                                                             {"Fecha_Final", kDia.addDays(6)}, {"NombreDocumento", S("VQESPO04")}}))
                    .trimmed()
                    .isEmpty());
}

TEST_P(InformesTPV, TicketListAndDefaults)
{
    // Without rows: the fiscal year and the working date.
    EXPECT_EQ(RangDatesCaixa(&context, true), std::make_pair(QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(DatesDiariObert(&context, QDate(2026, 3, 20)), std::make_pair(QDate(2026, 3, 20), QDate(2026, 3, 20)));
    Diari();
    // The open journal: rows not closed of kinds T, F and M; openings do not count.
    EXPECT_EQ(DatesDiariObert(&context, QDate(2026, 3, 20)), std::make_pair(kDia.addDays(1), kDia.addDays(1)));
    EXPECT_EQ(RangDatesCaixa(&context, true), std::make_pair(kDia, kDia.addDays(1)));
    const QString text = Imprimeix(ClasseLlista<TVQLITIF>(), Opcions({{"Fecha_Inicial", kDia}, {"Fecha_Final", kDia.addDays(1)},
                                                                       {"NombreDocumento", S("VQLITI")}}));
    EXPECT_TRUE(text.contains(S("Ticket 1")) && text.contains(S("Ticket 2")) && text.contains(S("Ticket 3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(S("Fondo")));
    EXPECT_TRUE(LiniaInici(text, S("Total")).contains(S("49,50"))) << text.toStdString();
}

TEST_P(InformesTPV, ConsumptionSummaryAndByDates)
{
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_SAL_M03,A_SAL_M04,A_SAL_ANU) VALUES ('CAFE','CAFE SOLO',5,40,2,42)"));
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_SAL_M03,A_SAL_ANU) VALUES ('AGUA','AGUA MINERAL',5,7,7)"));
    const QString marc = Imprimeix(ClasseLlista<TVQCOSUF>(), Opcions({{"Seccion_Inicial", S("")}, {"Seccion_Final", S("")},
                                                                       {"Periodo", S("1")}, {"MesPeriodo", S("3")},
                                                                       {"NombreDocumento", S("VQCOSU02")}}));
    EXPECT_TRUE(marc.contains(S("MES: Marzo"))) << marc.toStdString();
    EXPECT_TRUE(Linia(marc, S("CAFE SOLO")).contains(S("40"))) << marc.toStdString();
    EXPECT_TRUE(LiniaInici(marc, S("Total secci")).contains(S("47"))) << marc.toStdString();
    const QString any = Imprimeix(ClasseLlista<TVQCOSUF>(), Opcions({{"Seccion_Inicial", S("1")}, {"Seccion_Final", S("9")},
                                                                      {"Periodo", S("0")}, {"MesPeriodo", S("")},
                                                                      {"NombreDocumento", S("VQCOSU02")}}));
    EXPECT_TRUE(Linia(any, S("CAFE SOLO")).contains(S("42"))) << any.toStdString();
    const QString mesos = Imprimeix(ClasseLlista<TVQCOSUF>(), Opcions({{"Periodo", S("1")}, {"MesPeriodo", S("")},
                                                                        {"NombreDocumento", S("VQCOSU01")}}));
    EXPECT_TRUE(Linia(mesos, S("CAFE SOLO")).contains(S("40"))) << mesos.toStdString();

    Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ACUMULAD) "
              "VALUES (1,1,:d,'CAFE','CAFE SOLO',0,3,1.2,5,'N')"),
            {{S("d"), kDia}});
    Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ACUMULAD) "
              "VALUES (2,1,:d,'CAFE','CAFE SOLO',0,2,1.2,5,'N')"),
            {{S("d"), kDia.addDays(40)}});
    const QString dates = Imprimeix(ClasseLlista<TVQCOFEF>(), Opcions({{"Seccion_Inicial", S("")}, {"Seccion_Final", S("")},
                                                                        {"Fecha_Inicial", kDia}, {"Fecha_Final", kDia.addDays(1)},
                                                                        {"Modalidad", S("0")}, {"NombreDocumento", S("VQCOFE02")}}));
    EXPECT_TRUE(Linia(dates, S("CAFE SOLO")).contains(S("3,60"))) << dates.toStdString();
    EXPECT_TRUE(dates.contains(S("de 10/03/26 a 11/03/26"))) << dates.toStdString();
}

TEST_P(InformesTPV, TicketCopiesFillTheSheetInColumns)
{
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','CAFE SOLO',5)"));
    for (int t = 1; t <= 30; ++t)
        Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,T_ACUMULAD) "
                  "VALUES (:n,1,:d,'CAFE',:desc,0,1,1.2,5,'N')"),
                {{S("n"), t}, {S("d"), t <= 3 ? kDia : kDia.addDays(1)}, {S("desc"), QStringLiteral("ARTICULO %1").arg(t)}});
    const tVQRangTiquets rang = RangTiquetsCaixa(&context, QDate(2026, 3, 20));
    EXPECT_EQ(rang.Primer, 1);
    EXPECT_EQ(rang.Ultim, 30);
    EXPECT_EQ(rang.DataFinal, kDia.addDays(1));
    // By dates: the tickets of the first day only, one column.
    const QString dia = Imprimeix(ClasseLlista<TVQCOTIA4F>(), Opcions({{"Detalle", S("1")}, {"Fecha_Inicial", kDia},
                                                                         {"Fecha_Final", kDia}, {"NombreDocumento", S("VQCOTIA401")}}));
    for (int t = 1; t <= 3; ++t)
        EXPECT_TRUE(dia.contains(QStringLiteral("ARTICULO %1 ").arg(t))) << dia.toStdString();
    EXPECT_FALSE(dia.contains(S("ARTICULO 4 ")));
    // By numbers: every ticket of the range, on A4 sheets.
    const QString tots = Imprimeix(ClasseLlista<TVQCOTIA4F>(), Opcions({{"Detalle", S("0")}, {"Numero_Inicial", S("1")},
                                                                          {"Numero_Final", S("30")}, {"NombreDocumento", S("VQCOTIA401")}}));
    for (int t = 1; t <= 30; ++t)
        EXPECT_TRUE(tots.contains(QStringLiteral("ARTICULO %1 ").arg(t))) << t;
    const QString un = Imprimeix(ClasseLlista<TVQCOTIA4F>(), Opcions({{"Detalle", S("0")}, {"Numero_Inicial", S("2")},
                                                                        {"Numero_Final", S("2")}, {"NombreDocumento", S("VQCOTIA401")}}));
    EXPECT_TRUE(un.contains(S("ARTICULO 2 ")));
    EXPECT_FALSE(un.contains(S("ARTICULO 1 ")));
    // The dialog's number questions answer with amounts.
    const QString dialeg = Imprimeix(ClasseLlista<TVQCOTIA4F>(),
                                     Opcions({{"Detalle", S("0")}, {"Numero_Inicial", QVariant::fromValue(Money::fromInteger(3))},
                                              {"Numero_Final", QVariant::fromValue(Money::fromInteger(4))},
                                              {"NombreDocumento", S("VQCOTIA401")}}));
    EXPECT_TRUE(dialeg.contains(S("ARTICULO 3 ")) && dialeg.contains(S("ARTICULO 4 "))) << dialeg.toStdString();
    EXPECT_FALSE(dialeg.contains(S("ARTICULO 2 ")));
}

// A range of tickets totals each ticket from its own lines, however many each has.
TEST_P(InformesTPV, TicketCopiesTotalEachTicketFromItsOwnLines)
{
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','CAFE SOLO',5)"));
    const struct {
        int ticket, linies, preu;
        const char* total;
    } tiquets[] = {{1, 3, 2, "6,00"}, {2, 1, 3, "3,00"}, {3, 4, 1, "4,00"}, {4, 2, 10, "20,00"}};
    for (const auto& t : tiquets)
        for (int l = 1; l <= t.linies; ++l)
            Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,"
                      "T_ACUMULAD) VALUES (:n,:l,:d,'CAFE',:desc,0,1,:p,5,'N')"),
                    {{S("n"), t.ticket}, {S("l"), l}, {S("d"), kDia}, {S("p"), t.preu},
                     {S("desc"), QStringLiteral("T%1 LINEA %2").arg(t.ticket).arg(l)}});
    const QString text = Imprimeix(ClasseLlista<TVQCOTIA4F>(), Opcions({{"Detalle", S("0")}, {"Numero_Inicial", S("1")},
                                                                          {"Numero_Final", S("4")}, {"NombreDocumento", S("VQCOTIA401")}}));
    // Each copy, from its heading to the next one's: its own lines and its own total.
    for (const auto& t : tiquets) {
        const qsizetype inici = text.indexOf(QStringLiteral("Ticket %1\n").arg(t.ticket));
        ASSERT_GE(inici, 0) << t.ticket << text.toStdString();
        const qsizetype fi = text.indexOf(S("Ticket "), inici + 1);
        const QString copia = text.mid(inici, fi < 0 ? -1 : fi - inici);
        EXPECT_EQ(copia.count(QStringLiteral("T%1 LINEA").arg(t.ticket)), t.linies) << copia.toStdString();
        EXPECT_EQ(copia.count(S("LINEA")), t.linies) << copia.toStdString();
        EXPECT_TRUE(Linia(copia, S("TOTAL")).trimmed().endsWith(S(t.total))) << copia.toStdString();
    }
}

// A range of tickets of every kind of line (several VAT types, discounts, the invitation, a line
// without article, a text line ending in "-", an internal comment), of two waiters and with gaps in
// the numbers prints the same pages with the same texts as the copy kept under tests/data.
TEST_P(InformesTPV, TicketCopiesPrintTheKeptPagesAndTexts)
{
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','CAFE SOLO',5)"));
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('AGUA','AGUA MINERAL',5)"));
    Executa(S("UPDATE KDINI SET I_EMPRESA='CASA QUORVA', I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4"));
    context.RefrescaValorsTaulaINI();
    Executa(S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CLIENTES VARIOS')"));
    const QString fila = S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_TIP_IVA,T_DTO,T_CANTIDAD,"
                           "T_P_UNIT,T_SECCION,T_ACUMULAD) VALUES (:n,:l,:d,:v,:c,:desc,:iva,:dto,:q,:p,5,'N')");
    for (int t = 1; t <= 45; ++t) {
        if (t % 11 == 7)
            continue;  // a number no ticket has
        const int linies = 1 + t % 4;
        for (int l = 1; l <= linies; ++l) {
            QVariant codi = t % 2 == 0 ? S("CAFE") : S("AGUA");
            QString descripcio = QStringLiteral("T%1 LINEA %2").arg(t).arg(l);
            int dto = 0;
            if (l == 2 && t % 5 == 0)
                dto = 10;
            if (l == 2 && t % 9 == 0)
                dto = 99;  // an invitation
            if (l == 3 && t % 3 == 0) {
                codi = QVariant();
                descripcio = QStringLiteral("NOTA %1").arg(t);
            }
            if (l == 3 && t % 6 == 1)
                descripcio = QStringLiteral("TEXTO %1-").arg(t);
            if (l == 4 && t % 4 == 3) {
                codi = QVariant();
                descripcio = QStringLiteral("-INTERNO %1").arg(t);
            }
            Executa(fila, {{S("n"), t}, {S("l"), l}, {S("d"), kDia.addDays(t / 20)}, {S("v"), 1 + t % 2},
                           {S("c"), codi}, {S("desc"), descripcio}, {S("iva"), 1 + (t + l) % 3}, {S("dto"), dto},
                           {S("q"), 1 + (t * l) % 3}, {S("p"), QVariant::fromValue(Money::fromDouble(0.35 * (1 + (t + 2 * l) % 7)))}});
        }
    }
    const QString fitxer = dir.filePath(QStringLiteral("copies.pdf"));
    {
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        tZ72Opcions o = Opcions({{"Detalle", S("0")}, {"Numero_Inicial", S("1")}, {"Numero_Final", S("45")},
                                 {"NombreDocumento", S("VQCOTIA401")}, {"{NoMostrarMensajeNoHayDatos}", S("S")}});
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TVQCOTIA4F>(), desti, o, nullptr, &f);
    }
    auto eina = [&](const char* programa, const QStringList& arguments) {
        QProcess p;
        p.start(S(programa), arguments);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = eina("pdfinfo", {fitxer});
    const QString text = eina("pdftotext", {S("-layout"), fitxer, S("-")});
    QFile guardat(testsupport::DataFile(S("tests/data/posreports/CopiesA4Tiquets.txt")));
    ASSERT_TRUE(guardat.open(QIODevice::ReadOnly)) << guardat.fileName().toStdString();
    const QString esperat = QString::fromUtf8(guardat.readAll());
    // The pages are the text's form feeds: one after each page.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(esperat.count(u'\f')))))
        << info.toStdString();
    if (text != esperat) {
        QFile real(QDir::temp().filePath(S("CopiesA4Tiquets.actual.txt")));
        if (real.open(QIODevice::WriteOnly))
            real.write(text.toUtf8());
        ADD_FAILURE() << "the copies differ from the kept ones; what printed is in " << real.fileName().toStdString();
    }
}

// The ticket copies on A4 that note, after every move of the report's rows, the ticket whose header
// the report holds ("numerodocumento": the first ticket's, then each next one's once its header is
// read) and what the header's variables say then.
class CopiesA4Anotades : public TVQCOTIA4F {
public:
    using TVQCOTIA4F::TVQCOTIA4F;
    static inline const QStringList Variables{S("V_NOMBRE"), S("V_NUMERO"), S("C_EMPRESA"), S("C_NUMERO"),
                                              S("P_EMPRESA"), S("P_TOTAL"), S("P_DOC")};
    static inline QList<std::pair<int, QStringList>> Anotades;

    bool Previ(tLLComponent& parComponent) override
    {
        const bool r = TVQCOTIA4F::Previ(parComponent);
        auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
        if (informe != nullptr && informe->OnCarregaRegistresaTaulaPIPE) {
            auto carrega = informe->OnCarregaRegistresaTaulaPIPE;
            informe->OnCarregaRegistresaTaulaPIPE = [carrega](tLLInforme& inf, MemoryTable*& taula, tLLSalta moviment) {
                carrega(inf, taula, moviment);
                if (!inf.Avaluador)
                    return;
                QStringList valors;
                for (const QString& nom : Variables) {
                    const int n = inf.Avaluador->Compila(nom);
                    inf.Avaluador->Avalua(n);
                    valors << inf.Avaluador->Resultat(n).toString();
                }
                Anotades.append({inf.Opcions.fBuscaValorOpcio(S("numerodocumento")).toInt(), valors});
            };
        }
        return r;
    }
};

// Each ticket of a range holds the header it holds printed alone: its own waiter's name and number
// (none when its waiter's card has no name), whichever waiters served the tickets before it.
TEST_P(InformesTPV, TicketCopiesGiveEachTicketItsOwnWaitersHeader)
{
    Executa(S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','CAFE SOLO',5)"));
    Executa(S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CLIENTES VARIOS')"));
    // Ticket, waiter (1 ANA, 2 LUIS, 0 the one without a name), the name its header shows.
    const struct {
        int tiquet, venedor;
        const char* nom;
    } tiquets[] = {{1, 1, "ANA"}, {2, 2, "LUIS"}, {3, 2, "LUIS"}, {4, 0, ""}, {5, 1, "ANA"}, {6, 2, "LUIS"}};
    for (const auto& t : tiquets)
        for (int l = 1; l <= 2; ++l)
            Executa(S("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,"
                      "T_SECCION,T_ACUMULAD) VALUES (:n,:l,:d,:v,'CAFE',:desc,0,1,:p,5,'N')"),
                    {{S("n"), t.tiquet}, {S("l"), l}, {S("d"), kDia}, {S("v"), t.venedor}, {S("p"), t.tiquet},
                     {S("desc"), QStringLiteral("T%1 LINEA %2").arg(t.tiquet).arg(l)}});
    // What the header's variables say for each ticket of a run, every time they were noted.
    auto anota = [&](int primer, int ultim) {
        CopiesA4Anotades::Anotades.clear();
        Imprimeix(ClasseLlista<CopiesA4Anotades>(),
                  Opcions({{"Detalle", S("0")}, {"Numero_Inicial", QString::number(primer)},
                           {"Numero_Final", QString::number(ultim)}, {"NombreDocumento", S("VQCOTIA401")}}));
        QMap<int, QList<QStringList>> r;
        for (const auto& [tiquet, valors] : CopiesA4Anotades::Anotades)
            r[tiquet].append(valors);
        CopiesA4Anotades::Anotades.clear();
        return r;
    };
    const QMap<int, QList<QStringList>> rang = anota(1, 6);
    EXPECT_EQ(rang.keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
    for (const auto& t : tiquets) {
        const QMap<int, QList<QStringList>> sol = anota(t.tiquet, t.tiquet);
        ASSERT_EQ(sol.keys(), QList<int>{t.tiquet});
        ASSERT_FALSE(sol[t.tiquet].isEmpty());
        const QStringList esperat = sol[t.tiquet].first();
        EXPECT_EQ(esperat.value(0), S(t.nom)) << t.tiquet;
        EXPECT_EQ(esperat.value(1).toInt(), t.venedor) << t.tiquet;
        EXPECT_EQ(esperat.value(2), S("CLIENTES VARIOS")) << t.tiquet;
        // Every time it was noted in the range (each move of the rows while the ticket prints).
        QStringList vistos;
        for (const QStringList& valors : rang.value(t.tiquet))
            if (!vistos.contains(valors.join(u'|')))
                vistos << valors.join(u'|');
        EXPECT_EQ(vistos.join(u'\n').toStdString(), esperat.join(u'|').toStdString())
            << "ticket " << t.tiquet << " of the range";
    }
}

TEST_P(InformesTPV, TheGroupListsItsSevenReports)
{
    tVQTPVInformesDEFF g;
    const auto fixes = g.DefineixArrayLlistesFixes();
    ASSERT_EQ(fixes.size(), 7);
    for (const auto& f : fixes)
        EXPECT_FALSE(BuscaClasseLlista(f.Classe).EsBuida()) << f.Classe.toStdString();
    EXPECT_EQ(g.DefineixPropietatsGrupLlistes().NumTagMenu, OperacioInformesTPV);
    // The cash movements start with their two check boxes clear: cash only, every kind of row.
    TVQMOCAF moviments;
    int caselles = 0;
    for (const auto& q : moviments.DefineixPreguntes(&context, tZ72Opcions()))
        if (q.Name == S("Todos_Medios") || q.Name == S("Solo_Cob_Pag")) {
            ++caselles;
            EXPECT_FALSE(q.CheckBoxValorPredefinitNoChecked) << q.Name.toStdString();
        }
    EXPECT_EQ(caselles, 2);
}

EMPRESA_PROVA_MOTORS(InformesTPV);

}  // namespace
