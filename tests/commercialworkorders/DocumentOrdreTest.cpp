// Closing a work order into a delivery note or an invoice on a company of each engine: the lines
// written (comment line, earlier-year lines, tariff 5 and 2 discounts), the invoice header (bands,
// surcharge, departments with a special one, series "_"), the customer's figures and receipts, the
// serial numbers sold, a failure at each step leaving everything as it was, an order never closed
// twice and the delivery-note counter passing over numbers in use.
#include "EmpresaProva.h"
#include "KD.Operacions.OrdresTreball.Generacio.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;


namespace {

// Parses a literal with a point as the decimal separator, so amounts in the tests stay exact
// decimal text and don't pass through a double.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// A stored amount goes through Money and back to text, so checks can compare against plain forms
// such as "100" or "64.8" whatever variant type the column arrives in.
QString S(const QVariant& v) { return MonedaATextAmbPunt(VariantAMoneda(v)); }

// Fixture for the closing tests. SetUp prepares settings, customers, sections and articles; a test
// then writes an order with Ordre, describes the wanted document with Doc, passes that to Genera,
// and reads the tables back through Linies, Enllac and Factura. Checking the tables and not just
// the returned result is what shows whether a failed close left traces.
class DocumentOrdre : public EmpresaProva {
protected:
    void SetUp() override
    {
        // A fatal assertion or a skip inside the base SetUp just returns from that function, so it
        // has to be tested here before any SQL runs against a company that may not exist.
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // I_N_ALBAR=0 makes the first delivery note number 1. I_DEP_TRA='3' is the department that
        // the tariff 5 invoice case expects to escape the final discount. The VAT and surcharge
        // rates are the same ones Doc puts into NIvas.
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, I_RE2=1.4, I_RE3=0.5, "
                "I_DEC_PREC=2, I_DEC_CANT=2, I_DEC_MON=2, I_N_ALBAR=0, I_DEP_TRA='3', I_NUM_FAB='S', "
                "I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N'");
        // The UPDATE went straight to the table, so the context is refreshed before the store is
        // built from it.
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // One customer per rule: 7 is the plain case, 5 has tariff 5, 2 has tariff 2 with class R,
        // and 9 is the one used with a negative sign and series "_". They all start with a yearly
        // invoicing of 100, which the invoice test expects to become 200.
        const struct {
            int num;
            const char* tarifa;
            const char* classe;
            const char* serie;
        } clients[] = {{7, "1", "D", "A"}, {5, "5", "D", "A"}, {2, "2", "R", "A"}, {9, "1", "R", "_"}};
        for (const auto& c : clients)
            Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_NUM_VEN,C_TARIFA,C_CL_IVA,C_SER_FAC,C_FAC_ANUA,"
                    "C_BENEFI,C_FOR_PAGO) VALUES (:n,'CLIENTE',0,0,:t,:c,:s,100,0,'0000000')",
                    {{"n", c.num}, {"t", U(c.tarifa)}, {"c", U(c.classe)}, {"s", U(c.serie)}});
        // Lines in section 100 are expected in F_IMP_DEP1 and those in section 300 in F_IMP_DEP3.
        for (int s : {0, 100, 300})
            Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (:n,'SECCION')", {{"n", s}});
        // Article "0" is the code that an earlier-year line takes when it is copied as a free
        // line. The articles have VAT type 1, but Ordre writes the type of the Linia, so a case
        // can use types 2 and 4.
        for (const char* codi : {"0", "MAT1", "MAT2", "MAT4", "HORA"})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES (:c,:c,1,10)", {{"c", U(codi)}});
        b = std::make_unique<tKDOTMF_B>(context);
        b->SetConfCol(topc12_NumFabricacio, topc1_Cap, topc2_Cap);
    }

    // One order line, filled by position. The defaults describe an ordinary line of the order's
    // year, so a test spells out the later fields just when it needs another VAT type, discount,
    // section, date or serial number.
    struct Linia {
        const char* codi;
        const char* quant;
        const char* preu;
        int iva = 1;
        int dto = 0;
        int seccio = 100;
        QDate data = QDate(2026, 3, 10);
        const char* serie = "";
    };
    // A delivered order of a customer, its lines written as stored lines of channel C5.
    void Ordre(qint64 numero, qint64 client, const QList<Linia>& linies, QDate data = QDate(2026, 3, 10))
    {
        // The customer number is stored without its sign, which goes to T_CLI_SGN: -9 becomes 9
        // and "-". The date here is the order's own and may differ from the dates of its lines.
        Executa("INSERT INTO KDOTR (T_NUMERO,T_ESTADO,T_FECH_DOC,T_CLI_NUM,T_CLI_SGN) VALUES (:n,'M',:d,:c,:s)",
                {{"n", numero}, {"d", data}, {"c", qAbs(client)}, {"s", client < 0 ? U("-") : U("+")}});
        int l = 1;
        // Lines are numbered from 1 in list order and start with L_ST_STOCK 1, the value the tests
        // later look for to see whether the order still moves stock. A serial number is split over
        // two columns, the first 8 characters in L_ADIC1 and the rest in L_ADIC2; "SN-77" fits in
        // the first.
        for (const Linia& x : linies)
            Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                    "L_CANTIDAD,L_SECCION,L_FECH_DOC,L_ADIC1,L_ADIC2,L_USUARIO,L_ST_STOCK,L_NUM_CLI) VALUES ('C5','A',:n,:l,"
                    ":c,:c,:i,:dto,:p,:q,:s,:d,:a1,:a2,'X',1,:cli)",
                    {{"n", numero}, {"l", l++}, {"c", U(x.codi)}, {"i", x.iva}, {"dto", x.dto},
                     {"p", QVariant::fromValue(D(x.preu))}, {"q", QVariant::fromValue(D(x.quant))}, {"s", x.seccio},
                     {"d", x.data}, {"a1", U(x.serie).left(8)}, {"a2", U(x.serie).mid(8)}, {"cli", qAbs(client)}});
    }
    // Builds the request that Genera takes. The order number, customer and date must match those
    // given to Ordre. Discount and Acumulats are left at their defaults, so a test that checks
    // invoice amounts sets them itself.
    tKDOTRDocumentOrdre Doc(qint64 numero, qint64 client, tKDOTRTipusDocument tipus, QDate data = QDate(2026, 3, 10))
    {
        tKDOTRDocumentOrdre d;
        d.Tipus = tipus;
        d.Ordre = numero;
        d.DataOrdre = data;
        d.DataFi = QDate(2026, 3, 20);
        d.DataFactura = QDate(2026, 3, 20);
        d.Client = client;
        d.DadesEmp.Empresa = U("CLIENTE");
        d.NIvas[tpIva1] = D("21");
        d.NIvas[tpIva2] = D("10");
        d.NIvas[tpIva3] = D("4");
        d.NIvas[tpRE1] = D("5.2");
        d.NIvas[tpRE2] = D("1.4");
        d.NIvas[tpRE3] = D("0.5");
        // A negative customer is invoiced in series "_", any other in "A".
        d.SerieFactura = client < 0 ? U("_") : U("A");
        return d;
    }
    // The lines of a document: "line|code|description|quantity|price|dto|dto_gen|date|user".
    QString Linies(const char* canal, const QString& serie, qint64 numero)
    {
        // The ninth value read is L_NUM_ALB. Ordering by L_LINEA keeps the joined text comparable
        // between engines, which may otherwise return rows in different orders.
        dal::Query q(Empresa(), "SELECT L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_FECH_DOC,L_NUM_ALB "
                                "FROM KDLIN WHERE L_CANAL=:c AND L_SERIE=:s AND L_NUM_DOC=:n ORDER BY L_LINEA");
        q.SetParam("c", U(canal));
        q.SetParam("s", serie);
        q.SetParam("n", numero);
        QStringList r;
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        // The nine texts go into a single arg() call, so a percent sign inside a description can't
        // be taken for another placeholder.
        for (; !q.Eof(); q.Next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(q.Value(0).toString(), q.Value(1).toString().trimmed(), q.Value(2).toString().trimmed(),
                          S(q.Value(3)), S(q.Value(4)), S(q.Value(5)), S(q.Value(6)),
                          q.Value(7).toDate().toString(U("dd/MM/yy")), q.Value(8).toString());
        return r.join(u'\n');
    }
    // Gives the order's state and its link to the document as "state|type|series|number". An order
    // still open reads "M|||", and one closed into delivery note 1 of series A reads "R|A|A|1".
    QString Enllac(qint64 ordre)
    {
        return Valor("SELECT T_ESTADO FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}}).toString().trimmed() + u'|' +
               Valor("SELECT T_AF FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}}).toString().trimmed() + u'|' +
               Valor("SELECT T_AF_SERIE FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}}).toString().trimmed() + u'|' +
               Valor("SELECT T_AF_NUM FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}}).toString();
    }
    // Takes a comma-separated list of columns and returns their amounts joined with bars, in the
    // same order. Column names can't be bound as parameters, so they are concatenated into the
    // SQL, while series and number are bound.
    QString Factura(const QString& serie, qint64 numero, const char* camps)
    {
        QStringList r;
        for (const QString& camp : U(camps).split(u','))
            r << S(Valor("SELECT " + camp + " FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:s AND F_NUM_FAC=:n",
                         {{"s", serie}, {"n", numero}}));
        return r.join(u'|');
    }

    // Held by pointer because it can be created only after SetUp has written the settings and
    // refreshed the context.
    std::unique_ptr<tKDOTMF_B> b;
};

TEST_P(DocumentOrdre, ADeliveryNoteCopiesTheLinesAfterTheCommentAndLinksTheOrder)
{
    // A line of the year before the order's becomes a free line on the order's date; a serial
    // number sold leaves the register, one not listed changes nothing.
    Executa("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('MAT1','SN-77')");
    // No line of the order mentions SN-88, and its MAT2 line has no serial number, so this row
    // must still be there at the end.
    Executa("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('MAT2','SN-88')");
    // Here the order is dated 15 January 2026. HORA and MAT1 are of the same year and keep code
    // and date; MAT2 is of December 2025, so it is expected with code 0 and the order's date, but
    // with its description, quantity and price.
    Ordre(1, 7, {{"HORA", "2", "30"}, {"MAT1", "1", "12.5", 1, 0, 100, QDate(2026, 3, 10), "SN-77"},
                 {"MAT2", "3", "4", 1, 0, 100, QDate(2025, 12, 20)}},
          QDate(2026, 1, 15));
    tKDOTRGeneraDocument g(*b);
    const tKDOTRResultatDocument r = g.Genera(Doc(1, 7, tKDOTRTipusDocument::Albara, QDate(2026, 1, 15)));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Referencia, "LA     1");
    EXPECT_EQ(Linies("C2", "A", 1).toStdString(), "1||Orden de trabajo nº 1|0|0|0|0|15/01/26|1\n"
                                                  "2|HORA|HORA|2|30|0|0|10/03/26|1\n"
                                                  "3|MAT1|MAT1|1|12.5|0|0|10/03/26|1\n"
                                                  "4|0|MAT2|3|4|0|0|15/01/26|1");
    EXPECT_EQ(Enllac(1), "R|A|A|1");
    // The stock moves with the note's lines now, no longer with the order's.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=1 AND L_ST_STOCK<>0").toInt(), 0);
    // The counter started at 0 and now holds the number just given.
    EXPECT_EQ(Valor("SELECT I_N_ALBAR FROM KDINI").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA WHERE D_CODIGO='MAT1'").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA WHERE D_CODIGO='MAT2'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT L_FECH_ENT FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=1 AND L_LINEA=2").toDate(),
              QDate(2026, 3, 20));
    // Never closed a second time.
    const tKDOTRResultatDocument otra = g.Genera(Doc(1, 7, tKDOTRTipusDocument::Albara, QDate(2026, 1, 15)));
    // The order is already in state R, so the second attempt must be refused without a reference,
    // and the note must still have its 4 lines: the comment plus three.
    EXPECT_FALSE(otra.Ok);
    EXPECT_TRUE(otra.Referencia.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'").toInt(), 4);
}

TEST_P(DocumentOrdre, InvoicesCarryDiscountsBandsDepartmentsAndTheCustomersFigures)
{
    struct Cas {
        const char* nom;
        qint64 client;
        QList<Linia> linies;
        tAcumulats acum;
        const char* serie;
        const char* liniesEsperades;  // the ordinary lines: code|dto|dto_gen
        const char* bandes;           // F_T_IVA1,F_T_RE1,F_B_IMPO1,F_IMP_IVA1,F_T_IVA2,F_B_IMPO2,F_IMP_IVA2,F_T_IVA3
        const char* deps;             // F_IMP_DEP1, F_IMP_DEP3
    };
    // Totals are handed to Genera ready made, not derived from the lines: 100 + 10 + 50 + 3 = 163.
    // Type 4 has a Suma but no Base, so the customer's yearly figure is expected to grow by 100
    // and not by the overall Base of 150.
    tAcumulats ambIva2i4;
    ambIva2i4.DesglosatIva[2].Suma = D("100");
    ambIva2i4.DesglosatIva[2].Base = D("100");
    ambIva2i4.DesglosatIva[2].ImpIva = D("10");
    ambIva2i4.DesglosatIva[4].Suma = D("50");
    ambIva2i4.DesglosatIva[4].ImpIva = D("3");
    ambIva2i4.Base = D("150");
    ambIva2i4.Total = D("163");
    // 100 + 21 + 5.2 = 126.2. VAT and surcharge end up together in F_IMP_IVA1, hence the 26.2 in
    // the expected bands.
    tAcumulats ambIva1;
    ambIva1.DesglosatIva[1].Suma = D("100");
    ambIva1.DesglosatIva[1].Base = D("100");
    ambIva1.DesglosatIva[1].ImpIva = D("21");
    ambIva1.DesglosatIva[1].ImpRec = D("5.2");
    ambIva1.Base = D("100");
    ambIva1.Total = D("126.2");
    // Department amounts apply the line discount, then on tariff 5 the general one, and finally 10
    // % on departments other than 3. Tariff 5: 2 x 50 less 20 % is 80, less 10 % is 72, less the
    // final 10 % is 64.8; department 3 stops at 100 less 10 %, 90. Tariff 2: 100 less 20 % is 80,
    // then 72.
    const Cas casos[] = {
        // Tariff 5: the general discount on every line, none of its own; department 3 is transport
        // and keeps its amount, department 1 loses 10 %; the line at 99 % adds nothing.
        {"tariff 5", 5, {{"HORA", "2", "50", 1, 20, 100}, {"MAT1", "1", "100", 1, 0, 300}, {"MAT2", "1", "70", 1, 99, 100}},
         ambIva1, "A", "HORA|0|10\nMAT1|0|10\nMAT2|0|10", nullptr, "64.8|90"},
        // Tariff 2 keeps the line's discount; class R gets the surcharge rate.
        {"tariff 2, class R", 2, {{"HORA", "2", "50", 1, 20, 100}}, ambIva1, "A", "HORA|20|0",
         "21|5.2|100|26.2|0|0|0|0", "72|0"},
        // Types 2 and 4: band 1 with type 2's rate, band 2 with type 4's VAT and no rate or base.
        {"VAT 2 and 4", 7, {{"MAT2", "1", "100", 2}, {"MAT4", "1", "50", 4}}, ambIva2i4, "A", "MAT2|0|0\nMAT4|0|0",
         "10|0|100|10|0|0|3|0", "135|0"},
        // A negative customer of class R: series "_", never a surcharge.
        {"negative customer", -9, {{"HORA", "1", "100"}}, ambIva1, "_", "HORA|0|0", "21|0|100|26.2|0|0|0|0", "90|0"},
        // Without lines: the comment line only, and no band.
        {"no lines", 7, {}, tAcumulats{}, "A", "", "0|0|0|0|0|0|0|0", "0|0"},
    };
    // The cases share one company, so each needs its own order number, and figures carry over from
    // one to the next, as happens with customer 7.
    qint64 ordre = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        ++ordre;
        Ordre(ordre, c.client, c.linies);
        tKDOTRDocumentOrdre d = Doc(ordre, c.client, tKDOTRTipusDocument::Factura);
        // Set for every case, yet just the tariff 5 lines are expected to show it in L_DTO_GEN;
        // elsewhere it is seen only in the department amounts.
        d.DescompteGEN = D("10");
        d.Acumulats = c.acum;
        tKDOTRGeneraDocument g(*b);
        const tKDOTRResultatDocument r = g.Genera(d);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(r.Serie, U(c.serie));
        EXPECT_EQ(r.Referencia, U("F") + U(c.serie) + QString::number(r.Numero).rightJustified(6, u' '));
        EXPECT_EQ(Enllac(ordre), U("R|F|") + U(c.serie) + u'|' + QString::number(r.Numero));
        QStringList ordinaries;
        for (const QString& l : Linies("C3", r.Serie, r.Numero).split(u'\n')) {
            const QStringList p = l.split(u'|');
            if (p.size() > 8 && p[0] != u"1")
                ordinaries << p[1] + u'|' + p[5] + u'|' + p[6];
        }
        EXPECT_EQ(ordinaries.join(u'\n'), U(c.liniesEsperades));
        EXPECT_TRUE(Linies("C3", r.Serie, r.Numero).startsWith(U("1||Orden de trabajo nº ") + QString::number(ordre)));
        // Comparing the maximum with the last line's type works because the cases list their VAT
        // types in ascending order. Without lines just the comment line remains, and its type must
        // read as 0.
        EXPECT_EQ(Valor("SELECT MAX(L_TIPO_IVA) FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE=:s AND L_NUM_DOC=:n",
                        {{"s", r.Serie}, {"n", r.Numero}})
                      .toInt(),
                  c.linies.isEmpty() ? 0 : c.linies.last().iva);
        // The tariff 5 case leaves this null because its subject is the discounts and departments.
        if (c.bandes) {
            EXPECT_EQ(Factura(r.Serie, r.Numero,
                              "F_T_IVA1,F_T_RE1,F_B_IMPO1,F_IMP_IVA1,F_T_IVA2,F_B_IMPO2,F_IMP_IVA2,F_T_IVA3"),
                      U(c.bandes));
        }
        EXPECT_EQ(Factura(r.Serie, r.Numero, "F_IMP_DEP1,F_IMP_DEP3"), U(c.deps));
        // A new invoice is wholly unpaid, so the amount pending equals the total.
        EXPECT_EQ(Factura(r.Serie, r.Numero, "F_TOTAL,F_PEN_COBR"), S(QVariant::fromValue(c.acum.Total)) + u'|' +
                                                                       S(QVariant::fromValue(c.acum.Total)));
        // The yearly invoicing grows once by the bands' bases (100 in every case with lines, from
        // 100; customer 7's second invoice has none); the last sale is the invoice date.
        EXPECT_EQ(S(Valor("SELECT C_FAC_ANUA FROM KDCLI WHERE C_NUMERO=:n", {{"n", qAbs(c.client)}})), "200");
        EXPECT_EQ(Valor("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=:n", {{"n", qAbs(c.client)}}).toDate(),
                  QDate(2026, 3, 20));
        // Summing the receipts makes the check independent of how many the payment terms produce.
        // An invoice of zero is left out of it.
        if (!c.acum.Total.isZero()) {
            EXPECT_EQ(S(Valor("SELECT SUM(R_IMP_REC) FROM KDREV WHERE R_SERIE=:s AND R_NUM_FAC=:n",
                              {{"s", r.Serie}, {"n", r.Numero}})),
                      S(QVariant::fromValue(c.acum.Total)));
        }
    }
}

TEST_P(DocumentOrdre, AFailureAtAnyStepLeavesEverythingAsItWas)
{
    Executa("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('MAT1','SN-77')");
    Ordre(1, 7, {{"HORA", "2", "30"}, {"MAT1", "1", "12.5", 1, 0, 100, QDate(2026, 3, 10), "SN-77"}});
    tKDOTRDocumentOrdre d = Doc(1, 7, tKDOTRTipusDocument::Factura);
    // 2 x 30 + 12.5 = 72.5; VAT at 21 % is 15.225, rounded to 15.23, which gives the total of
    // 87.73.
    d.Acumulats.DesglosatIva[1].Suma = d.Acumulats.DesglosatIva[1].Base = d.Acumulats.Base = D("72.5");
    d.Acumulats.Total = D("87.73");
    // The same order is tried at every step, so each round also relies on the previous failure
    // having left it open and unnumbered.
    for (tKDOTRPasDocument pas : {tKDOTRPasDocument::Ordre, tKDOTRPasDocument::Numero, tKDOTRPasDocument::Factura,
                                  tKDOTRPasDocument::Linies, tKDOTRPasDocument::Client, tKDOTRPasDocument::Rebuts,
                                  tKDOTRPasDocument::Enllac}) {
        SCOPED_TRACE(int(pas));
        tKDOTRGeneraDocument g(*b);
        // The hook throws when Genera reaches the chosen step. Genera must turn the exception into
        // a result with Ok false and the exception's text in Error, not let it escape.
        g.OnPas = [pas](tKDOTRPasDocument p) {
            if (p == pas)
                throw Exception(QStringLiteral("fallo provocado"));
        };
        const tKDOTRResultatDocument r = g.Genera(d);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Referencia.isEmpty());
        EXPECT_EQ(r.Error, "fallo provocado");
        EXPECT_EQ(Enllac(1), "M|||");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDFAC").toInt(), 0);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'").toInt(), 0);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV").toInt(), 0);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA").toInt(), 1);
        // Both order lines must still hold their stock effect, as no document has taken it over.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_ST_STOCK=1").toInt(), 2);
        EXPECT_EQ(S(Valor("SELECT C_FAC_ANUA FROM KDCLI WHERE C_NUMERO=7")), "100");
    }
    // A generator without the hook closes the same order and gets number 1, which shows that the
    // seven failed attempts used up no number and left nothing that blocks a later close.
    tKDOTRGeneraDocument g(*b);
    const tKDOTRResultatDocument r = g.Genera(d);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Referencia, "FA     1");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDNFA").toInt(), 0);
}

TEST_P(DocumentOrdre, NumbersPassOverTakenOnesAndTheCounterWrapsOntoAFreeNumber)
{
    // The counter at its top: the next note is 1, but 1 and 2 are still in use.
    Executa("UPDATE KDINI SET I_N_ALBAR=999999");
    // These notes belong to no order here. Passing over them gives 3, and the counter must then
    // store 3, not 1, so that the next search starts beyond them.
    for (int n : {1, 2})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_DESCRIP) VALUES ('C2','A',:n,1,'OTRO')", {{"n", n}});
    // Invoice 7 already exists in series A, so the next invoice must be 8, although numbers 1 to 6
    // are free.
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL) VALUES ('C','A',7,:d,7,0)",
            {{"d", QDate(2026, 3, 1)}});
    Ordre(1, 7, {{"HORA", "1", "30"}});
    Ordre(2, 7, {{"HORA", "1", "30"}});
    tKDOTRGeneraDocument g(*b);
    const tKDOTRResultatDocument alb = g.Genera(Doc(1, 7, tKDOTRTipusDocument::Albara));
    ASSERT_TRUE(alb.Ok) << alb.Error.toStdString();
    EXPECT_EQ(alb.Numero, 3);
    EXPECT_EQ(Valor("SELECT I_N_ALBAR FROM KDINI").toInt(), 3);
    // The note that already had number 1 must keep its own line.
    EXPECT_EQ(Valor("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=1").toString().trimmed(), "OTRO");
    const tKDOTRResultatDocument fac = g.Genera(Doc(2, 7, tKDOTRTipusDocument::Factura));
    ASSERT_TRUE(fac.Ok) << fac.Error.toStdString();
    EXPECT_EQ(fac.Numero, 8);
}

// Static calculations that need no company, so this is a plain TEST outside the fixture and runs
// once.
TEST(DocumentOrdreCalcul, DepartmentAmountsAndReferences)
{
    // The general discount counts on tariff 5 alone: 37.5 stays whole on tariff 1, while 10 less
    // 20 % and less 10 % gives 7.2 on tariff 5. A line discount of 99 gives 0, not the 0.3 that
    // arithmetic would. In the last case 0.333 x 0.67 x 3 = 0.66933, so 0.67; rounding the
    // discounted unit price to 0.22 first would give 0.66.
    const struct {
        int tarifa;
        const char *dtoGen, *dto, *preu, *quant, *esperat;
    } casos[] = {{1, "10", "0", "12.5", "3", "37.5"},   {1, "10", "20", "10", "3", "24"},  {1, "0", "99", "10", "3", "0"},
                 {1, "0", "100", "10", "3", "0"},       {5, "10", "0", "10", "3", "27"},   {5, "10", "20", "10", "1", "7.2"},
                 {2, "0", "33", "0.333", "3", "0.67"}};
    for (const auto& c : casos)
        EXPECT_EQ(MonedaATextAmbPunt(tKDOTRGeneraDocument::CalculaImportDepartament(c.tarifa, D(c.dtoGen), D(c.dto),
                                                                                    D(c.preu), D(c.quant))),
                  U(c.esperat))
            << c.tarifa << ' ' << c.dto << ' ' << c.preu;
    // Type letter, series, then the number right-aligned in six places, so 123 gets three spaces
    // before it.
    EXPECT_EQ(tKDOTRGeneraDocument::Referencia(u'F', U("A"), 123), "FA   123");
    EXPECT_EQ(tKDOTRGeneraDocument::Referencia(u'L', U("A"), 1), "LA     1");
}

// TEST_P bodies don't run until their suite is instantiated; this gives the fixture its engines.
EMPRESA_PROVA_MOTORS(DocumentOrdre);

}  // namespace
