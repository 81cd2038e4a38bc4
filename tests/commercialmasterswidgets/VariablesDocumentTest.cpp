// Document totals in commercial reports, with the program's hooks installed: a report grouped per
// document over delivery notes and invoices of a company on each engine publishes each document's
// totals on its last line and its footer (0 on its other lines), invoice bases from the stored
// headers; the line amount on every line; the same report printed to PDF.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.VariablesDocument.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Util.Exception.h"

#include <QBuffer>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;


namespace {

class VariablesDocument : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        Executa("UPDATE KDINI SET I_DEC_MON=2, I_DEC_PREC=2, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, "
                "I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_FACT_TIC='', I_DEP_EMB='', "
                "I_DEP_TRA='', I_DEP_SUP=''");
        context.RefrescaValorsTaulaINI();
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_TARIFA,C_CL_IVA,C_RIESGO,C_IMPAGADO) VALUES (7,1,'',0,0)");
        Executa("INSERT INTO KDPRO (P_NUMERO,P_CL_IVA,P_RET_IRPF) VALUES (4,'R',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('ART','Article')");
        // Delivery notes B 5 and B 6.
        Linia("C2", "B", 5, 1, 7, 3, "5", 1);
        Linia("C2", "B", 6, 1, 7, 1, "100", 1);
        // Invoice A 1: types 1 and 0, bands 1 and 2 of its header.
        Linia("C3", "A", 1, 1, 7, 2, "10", 1);
        Linia("C3", "A", 1, 2, 7, 1, "50", 0);
        Factura(1, {{"20", "4.2", "21"}, {"50", "0", "0"}, {"0", "0", "0"}}, "74.2");
        // Invoice A 2: four types; type 0 has no stored band and is totalled from its line.
        Linia("C3", "A", 2, 1, 7, 1, "10", 1);
        Linia("C3", "A", 2, 2, 7, 1, "10", 2);
        Linia("C3", "A", 2, 3, 7, 1, "10", 3);
        Linia("C3", "A", 2, 4, 7, 1, "10", 0);
        Factura(2, {{"10", "2.1", "21"}, {"10", "1", "10"}, {"10", "0.4", "4"}}, "43.5");
        // Invoice A 3 without its header: a delivery note's totals.
        Linia("C3", "A", 3, 1, 7, 4, "2.5", 1);
    }
    void TearDown() override
    {
        OnRegistraFuncionsAvaluador = nullptr;
        OnDadesInformeObertes = nullptr;
        EmpresaProva::TearDown();
    }

    void Linia(const char* canal, const char* serie, int numero, int linia, int client, int quantitat, const char* preu,
               int tipusIva)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
                "L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES (:c,:s,:n,:n,:l,:f,0,"
                "'ART',:cli,:q,:p,0,0,0,:t,0,0)",
                {{"c", canal}, {"s", serie}, {"n", numero}, {"l", linia}, {"f", QDate(2026, 3, 2)}, {"cli", client},
                 {"q", quantitat}, {"p", QString::fromLatin1(preu).toDouble()}, {"t", tipusIva}});
    }
    void Factura(int numero, std::vector<std::array<const char*, 3>> bandes, const char* total)
    {
        QString camps = U("F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL");
        QString valors = U("'C','A',:n,:f,7,:t");
        QVariantMap p{{"n", numero}, {"f", QDate(2026, 3, 2)}, {"t", QString::fromLatin1(total).toDouble()}};
        for (size_t b = 0; b < bandes.size(); ++b) {
            const QString n = QString::number(b + 1);
            camps += U(",F_B_IMPO") + n + U(",F_IMP_IVA") + n + U(",F_T_IVA") + n + U(",F_T_RE") + n;
            valors += QStringLiteral(",:b%1,:i%1,:t%1,0").arg(n);
            p[U("b") + n] = QString::fromLatin1(bandes[b][0]).toDouble();
            p[U("i") + n] = QString::fromLatin1(bandes[b][1]).toDouble();
            p[U("t") + n] = QString::fromLatin1(bandes[b][2]).toDouble();
        }
        Executa(U("INSERT INTO KDFAC (") + camps + U(") VALUES (") + valors + U(")"), p);
    }

    static tLLFormula* Item(tLLBanda* b, const char* formula, bool numeric, double left)
    {
        auto* x = b->Crea<tLLFormula>();
        x->Formula = U(formula);
        x->TipoCampo = numeric ? tLLtcpNumerico : tLLtcpCaracter;
        x->Decimales = numeric ? 2 : -1;
        x->LeftCm = left;
        x->WidthCm = 2.5;
        x->AnchuraAlExportar = 12;
        return x;
    }

    // Lines of every document in order, a footer per document; the report definition runs the
    // document totals in its preparation step, as the commercial report definitions do.
    tLLInforme* Informe(tLLDocument& doc)
    {
        auto* inf = doc.Crea<tLLInforme>();
        inf->SQL = U("SELECT L.L_CANAL, L.L_SERIE, L.L_NUM_DOC, L.L_NUM_ALB, L.L_LINEA, L.L_NUM_CLI, L.L_NUM_PRO, "
                     "L.L_CANTIDAD, L.L_P_UNIT, L.L_DTO, L.L_DTO_GEN, L.L_DTO_PP, L.L_TIPO_IVA, L.L_SECCION, "
                     "L.L_IMP_BEN, L.L_IMP_COM, F.F_SERIE, C.C_TARIFA, C.C_CL_IVA FROM KDLIN L "
                     "LEFT JOIN KDFAC F ON (L.L_CANAL='C3' AND F.F_CANAL='C' AND F.F_SERIE=L.L_SERIE AND "
                     "F.F_NUM_FAC=L.L_NUM_DOC) LEFT JOIN KDCLI C ON (C.C_NUMERO=L.L_NUM_CLI) "
                     "ORDER BY L.L_CANAL, L.L_SERIE, L.L_NUM_DOC, L.L_LINEA");
        inf->Papel.Tipo = tLLTP_DINA4;
        doc.Previ = [](tLLComponent& c) {
            if (auto* i = dynamic_cast<tLLInforme*>(&c))
                tKDVECLVariables::InicialitzaCalculs(*i);
            return true;
        };
        tLLBanda* det = inf->Bandas->fGetBanda(0);
        det->HeightCm = 0.6;
        Item(det, "DOCUMENTO", false, 0);
        Item(det, "P_TOTAL", true, 3);
        Item(det, "P_BASE1", true, 6);
        Item(det, "L_IMPORTE", true, 9);
        inf->AfegeixGrup()->FormulaCambio = U("L_CANAL + L_SERIE + Str(L_NUM_DOC, 6)");
        tLLBanda* peu = inf->AfegeixBanda(tLLTB_PieGrupo);
        peu->HeightCm = 0.6;
        Item(peu, "'Total ' + DOCUMENTO", false, 0);
        Item(peu, "P_TOTAL", true, 4);
        Item(peu, "P_BASE0", true, 7);
        Item(peu, "P_BASE1", true, 10);
        Item(peu, "IMPORTE_IVA_Y_REQ(P_BASE1, 1)", true, 13);
        return inf;
    }
};

QStringList TextsFormules(const QByteArray& json)
{
    QStringList r;
    for (const QByteArray& l : json.split('\n'))
        if (l.startsWith("{\"tipus\":\"formula\""))
            r << QJsonDocument::fromJson(l).object().value(QStringLiteral("text")).toString().trimmed();
    return r;
}

}  // namespace

TEST_P(VariablesDocument, TotalsOnEachDocumentsLastLineAndFooter)
{
    AssignaModulsPrograma(*glob);
    ASSERT_TRUE(bool(OnDadesInformeObertes));
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    tLLInforme* inf = Informe(doc);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(doc.InicialitzaImprimir(&Empresa(), tZ72Opcions(), tLLTDIExporSerialitzat, &b));
    for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
         pagina = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(pagina, nullptr, nullptr);
    doc.FinalitzaImprimir();
    EXPECT_TRUE(inf->ErrorsFormules.isEmpty()) << inf->ErrorsFormules.join(u'\n').toStdString();
    // Line: document, P_TOTAL, P_BASE1, L_IMPORTE. Footer: document, P_TOTAL, P_BASE0, P_BASE1, VAT of P_BASE1.
    const QStringList esperat = {
        // delivery note B 5: one line
        U("5"), U("18,15"), U("15,00"), U("15,00"),
        U("Total      5"), U("18,15"), U("0,00"), U("15,00"), U("3,15"),
        // delivery note B 6
        U("6"), U("121,00"), U("100,00"), U("100,00"),
        U("Total      6"), U("121,00"), U("0,00"), U("100,00"), U("21,00"),
        // invoice A 1: bases from its header
        U("A     1"), U("0,00"), U("0,00"), U("20,00"),
        U("A     1"), U("74,20"), U("20,00"), U("50,00"),
        U("Total A     1"), U("74,20"), U("50,00"), U("20,00"), U("4,20"),
        // invoice A 2: four types, type 0 from its own line, not from A 1
        U("A     2"), U("0,00"), U("0,00"), U("10,00"),
        U("A     2"), U("0,00"), U("0,00"), U("10,00"),
        U("A     2"), U("0,00"), U("0,00"), U("10,00"),
        U("A     2"), U("43,50"), U("10,00"), U("10,00"),
        U("Total A     2"), U("43,50"), U("10,00"), U("10,00"), U("2,10"),
        // invoice A 3 without header: totalled from its line
        U("A     3"), U("12,10"), U("10,00"), U("10,00"),
        U("Total A     3"), U("12,10"), U("0,00"), U("10,00"), U("2,10"),
    };
    EXPECT_EQ(TextsFormules(b.data()).join(U(" | ")).toStdString(), esperat.join(U(" | ")).toStdString());
}

// Parties missing from their tables (a row read from another source, a removed customer): the row
// counts, with a blank class and no withholding, never with the previous party's.
TEST_P(VariablesDocument, UnknownPartiesCountWithoutClassOrWithholding)
{
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    auto* inf = doc.Crea<tLLInforme>();
    inf->IniciaExpressionsAvaluador(true);
    tKDVECLVariables v;
    const auto total = [&](QVariantMap fila) {
        v.fInicialitzaValors(true);
        fila.insert({{"L_SERIE", "B"}, {"L_NUM_DOC", 1}, {"L_CANTIDAD", 1}, {"L_P_UNIT", 100}, {"L_DTO", 0},
                     {"L_DTO_GEN", 0}, {"L_DTO_PP", 0}, {"L_TIPO_IVA", 1}});
        v.fSumaParcial(*inf, std::make_unique<tKDFilaValors>(fila).get(), false);
        v.fSumaAcumulats(*inf, U("B"));
        return v.Acumulats.Total.toDouble();
    };
    EXPECT_DOUBLE_EQ(total({{"L_CANAL", "P2"}, {"L_NUM_PRO", 4}}), 126.2);  // class R: surcharge
    EXPECT_DOUBLE_EQ(total({{"L_CANAL", "P2"}, {"L_NUM_PRO", 98}}), 121.0);
    EXPECT_EQ(v.fCachePRO.fBuscaValorOpcio(U("P_CL_IVA")).toString(), QString());
    EXPECT_DOUBLE_EQ(total({{"L_CANAL", "C2"}, {"L_NUM_CLI", 7}}), 121.0);
    EXPECT_DOUBLE_EQ(total({{"L_CANAL", "C2"}, {"L_NUM_CLI", 99}}), 121.0);
    // A report outside a document has no company to total for.
    tLLInforme sol;
    sol.IniciaExpressionsAvaluador(true);
    EXPECT_THROW(v.fSumaParcial(sol, std::make_unique<tKDFilaValors>(QVariantMap{{"L_CANAL", "C2"}}).get(), false),
                 Exception);
}

// The whole road as a user prints it: the report to PDF, its footer totals read back with
// pdftotext, against the invoices stored.
TEST_P(VariablesDocument, PrintedToPdfTheFooterTotalsAreTheStoredInvoices)
{
    AssignaModulsPrograma(*glob);
    QTemporaryDir dir;
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    Informe(doc);
    tZ72Opcions o;
    const QString pdf = dir.filePath(U("documents.pdf"));
    o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), pdf);
    ASSERT_TRUE(doc.InicialitzaImprimir(&Empresa(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)));
    for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
         pagina = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(pagina, nullptr, nullptr);
    doc.FinalitzaImprimir();
    QProcess p;
    p.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QMap<int, QString> impresos;
    const QRegularExpression total(U("Total\\s+A\\s+(\\d+)\\s+([0-9.]+,\\d\\d)"));
    for (auto it = total.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        impresos[m.captured(1).toInt()] = m.captured(2);
    }
    dal::Query q(Empresa(), U("SELECT F_NUM_FAC, F_TOTAL FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' ORDER BY F_NUM_FAC"));
    ASSERT_TRUE(q.Open());
    int factures = 0;
    for (; !q.Eof(); q.Next(), ++factures) {
        const QString esperat = QString::number(VariantAMoneda(q.Value(1)).toDouble(), 'f', 2).replace(u'.', u',');
        EXPECT_EQ(impresos.value(q.Value(0).toInt()).toStdString(), esperat.toStdString()) << text.toStdString();
    }
    EXPECT_EQ(factures, 2);
    // The invoice without a header prints the total of its lines.
    EXPECT_EQ(impresos.value(3).toStdString(), "12,10");
}

// A function of the program's hook reading a column the report's data lacks stops that formula
// with an error naming the column; the other formulas print.
TEST_P(VariablesDocument, AMissingColumnIsNamed)
{
    AssignaModulsPrograma(*glob);
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = U("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_DTO_GEN FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=5");
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    Item(det, "IMPORTE_DESCUENTOS(10, 1)", true, 0);
    Item(det, "DOCUMENTO", false, 3);
    Item(det, "TIPO_DOCUMENTO", false, 6);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(doc.InicialitzaImprimir(&Empresa(), tZ72Opcions(), tLLTDIExporSerialitzat, &b));
    for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
         pagina = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(pagina, nullptr, nullptr);
    doc.FinalitzaImprimir();
    ASSERT_EQ(inf->ErrorsFormules.size(), 1) << inf->ErrorsFormules.join(u'\n').toStdString();
    EXPECT_TRUE(inf->ErrorsFormules[0].contains(U("L_DTO_PP"))) << inf->ErrorsFormules[0].toStdString();
    const QStringList texts = TextsFormules(b.data());
    EXPECT_TRUE(texts.contains(U("5"))) << texts.join(U(" | ")).toStdString();
}

// Invoices read ahead in batches give every invoice its own stored header: more invoices than one read
// takes, two series whose rows alternate, an invoice without header at the limit of a read, and on
// MariaDB a run that sends a few statements for all of them, not some for each.
TEST_P(VariablesDocument, InvoicesReadAheadGiveEachItsOwnHeader)
{
    AssignaModulsPrograma(*glob);
    // Series A 11..215 and B 11..13: one line each of 1 x 2n at type 1; the header of invoice n holds
    // base n and VAT n/10, so that its total (1.1 n) tells it from the lines' (2.42 n) and from any other
    // invoice's. A 211 has no header.
    const int primera = 11, darrera = 215, senseCapcalera = 211;
    const QString linia = U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,"
                            "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) ");
    const QString factura = U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL,F_B_IMPO1,"
                              "F_IMP_IVA1,F_T_IVA1,F_T_RE1) ");
    for (const char* serie : {"A", "B"}) {
        const int fins = *serie == 'A' ? darrera : primera + 2;
        const QVariantMap p{{U("s"), U(serie)}, {U("d"), primera}, {U("f"), fins}, {U("x"), senseCapcalera}};
        if (EsMySQL()) {
            Executa(linia + U("SELECT 'C3',:s,seq,seq,1,'2026-03-02',0,'ART',7,1,2*seq,0,0,0,1,0,0 FROM seq_1_to_300 "
                              "WHERE seq BETWEEN :d AND :f"),
                    {{U("s"), U(serie)}, {U("d"), primera}, {U("f"), fins}});
            Executa(factura + U("SELECT 'C',:s,seq,'2026-03-02',7,1.1*seq,seq,seq/10.0,21,0 FROM seq_1_to_300 "
                                "WHERE seq BETWEEN :d AND :f AND (seq<>:x OR :s<>'A')"),
                    p);
        } else {
            Executa(U("EXECUTE BLOCK (S CHAR(1) = :s, D INTEGER = :d, F INTEGER = :f, X INTEGER = :x) AS "
                      "DECLARE I INTEGER; BEGIN I = D; WHILE (I <= F) DO BEGIN ")
                        + linia + U("VALUES ('C3',:S,:I,:I,1,DATE '2026-03-02',0,'ART',7,1,2*:I,0,0,0,1,0,0); "
                                    "IF (I <> X OR S <> 'A') THEN ")
                        + factura + U("VALUES ('C',:S,:I,DATE '2026-03-02',7,1.1*:I,:I,:I/10.0,21,0); I = I + 1; END END"),
                    p);
        }
    }
    tLLDocument doc;
    doc.ThreadZ72Ptr = &context;
    tLLInforme* inf = Informe(doc);
    inf->SQL.replace(U("ORDER BY L.L_CANAL, L.L_SERIE, L.L_NUM_DOC, L.L_LINEA"),
                     U("ORDER BY L.L_CANAL, L.L_NUM_DOC, L.L_SERIE, L.L_LINEA"));
    inf->Grupos->fGetGrupo(0)->FormulaCambio = U("L_CANAL + Str(L_NUM_DOC, 6) + L_SERIE");
    long long abans = 0;
    if (EsMySQL()) {
        dal::Query q(Empresa(), U("SHOW SESSION STATUS LIKE 'Questions'"));
        ASSERT_TRUE(q.Open());
        abans = q.Value(1).toLongLong();
    }
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(doc.InicialitzaImprimir(&Empresa(), tZ72Opcions(), tLLTDIExporSerialitzat, &b));
    for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
         pagina = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(pagina, nullptr, nullptr);
    doc.FinalitzaImprimir();
    EXPECT_TRUE(inf->ErrorsFormules.isEmpty()) << inf->ErrorsFormules.join(u'\n').toStdString();
    long long despres = 0;
    if (EsMySQL()) {
        dal::Query q(Empresa(), U("SHOW SESSION STATUS LIKE 'Questions'"));
        ASSERT_TRUE(q.Open());
        despres = q.Value(1).toLongLong();
    }
    // Footer: "Total " + document, then P_TOTAL.
    QMap<QString, QString> impresos;
    const QStringList texts = TextsFormules(b.data());
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].startsWith(U("Total ")))
            impresos[texts[i].mid(6).simplified()] = texts[i + 1];
    const auto import = [](double v) { return QString::number(v, 'f', 2).replace(u'.', u','); };
    QMap<QString, QString> esperat{{U("A 1"), U("74,20")}, {U("A 2"), U("43,50")}, {U("A 3"), U("12,10")},
                                   {U("5"), U("18,15")},   {U("6"), U("121,00")}};
    for (int n = primera; n <= darrera; ++n) {
        esperat[U("A %1").arg(n)] = import(n == senseCapcalera ? 2.42 * n : 1.1 * n);
        if (n <= primera + 2)
            esperat[U("B %1").arg(n)] = import(1.1 * n);
    }
    const auto text = [](const QMap<QString, QString>& m) {
        QStringList r;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            r << it.key() + U("=") + it.value();
        return r.join(U(" | ")).toStdString();
    };
    EXPECT_EQ(text(impresos), text(esperat));
    if (EsMySQL()) {
        // 211 invoices: a read of each series, the second read of A, and the report's own statements.
        EXPECT_LT(despres - abans, 60) << "statements: " << despres - abans;
    }
}

EMPRESA_PROVA_MOTORS(VariablesDocument);

// MySQL sessions hold one transaction: a report cannot run inside a caller's there.
class VariablesDocumentFirebird : public VariablesDocument {};
EMPRESA_PROVA_NOMES(VariablesDocumentFirebird, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor);

// A caller with a transaction of its own (an invoice saved and printed before committing): the stored
// header the report reads is the one that transaction sees, written or not; once it ends, the report
// reads the committed one again.
TEST_P(VariablesDocumentFirebird, HeadersAreReadInTheCallersOwnTransaction)
{
    AssignaModulsPrograma(*glob);
    auto totalFactura1 = [&] {
        tLLDocument doc;
        doc.ThreadZ72Ptr = &context;
        tLLInforme* inf = Informe(doc);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(doc.InicialitzaImprimir(&Empresa(), tZ72Opcions(), tLLTDIExporSerialitzat, &b));
        for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
             pagina = doc.DonaSeguentPlanaaImprimir())
            doc.ImprimirPlana(pagina, nullptr, nullptr);
        doc.FinalitzaImprimir();
        EXPECT_TRUE(inf->ErrorsFormules.isEmpty()) << inf->ErrorsFormules.join(u'\n').toStdString();
        const QStringList textos = TextsFormules(b.data());
        const qsizetype i = textos.indexOf(U("Total A     1"));
        return i >= 0 ? textos.value(i + 1) : QString();
    };
    EXPECT_EQ(totalFactura1(), U("74,20"));
    ASSERT_TRUE(Empresa().StartTransaction());
    ASSERT_TRUE(Empresa().ExecSQL(
        U("UPDATE KDFAC SET F_B_IMPO1=30, F_IMP_IVA1=6.3 WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_FAC=1")))
        << Empresa().LastError().message.toStdString();
    EXPECT_EQ(totalFactura1(), U("86,30"));
    ASSERT_TRUE(Empresa().Rollback());
    EXPECT_EQ(totalFactura1(), U("74,20"));
}
