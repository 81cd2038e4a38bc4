// The work-order store on a company of each engine: saving and loading an order with its lines
// (long descriptions, lines of an earlier year, a negative customer), the VAT check that opens an
// order read-only, the one-transaction save (an injected failure leaves the order and the risk as
// they were), a number taken by another workstation, the customer's risk, deleting and the
// numbers of the documents made at closing.
#include "EmpresaProva.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <mutex>
#include <thread>

using empresaprova::EmpresaProva;


namespace {

// Test amounts are written with a decimal point. Linia passes them through MonedaAText before they
// reach a cell, so the literals do not depend on the text form the grid uses.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// Going through Money gives a price one text form whatever type or scale the engine returns, which
// is what lets Linies compare prices as plain strings such as 12.5.
QString S(const QVariant& v) { return MonedaATextAmbPunt(VariantAMoneda(v)); }

// Fixture for the TEST_P cases below, run on each engine named by the macro at the end. The base
// supplies the company, the context and the SQL helpers; this class adds fixed master data and a
// store, so expected numbers, VAT types and risk amounts can be written as constants.
class OrdresTreball : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=2");
        // KDINI was changed by direct SQL, so the context has to reread it before the store is
        // built on it and before line amounts are computed with it.
        context.RefrescaValorsTaulaINI();
        // The working date is fixed to the date Cap puts on its orders, inside exercise 2026, so
        // the earlier-year and later-year cases do not depend on the day the tests run.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // Both customers start with a risk of 0, so the amounts read later are exactly what the
        // store added. Their invoice series differ (A and _), which shows which customer record a
        // load has used.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_NUM_VEN,C_TARIFA,C_SER_FAC) "
                "VALUES (7,'TALLERES SOL',0,0,'1','A')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_NUM_VEN,C_TARIFA,C_SER_FAC) "
                "VALUES (9,'CLIENTE B',0,0,'1','_')");
        // The articles cover VAT types 0 to 3, one more distinct type than an order can be loaded
        // with.
        for (auto [codi, iva] : std::initializer_list<std::pair<const char*, int>>{
                 {"MAT1", 1}, {"MAT2", 2}, {"MAT3", 3}, {"MAT0", 0}, {"HORA", 1}})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES (:c,:d,:i,10)",
                    {{"c", QString::fromLatin1(codi)}, {"d", QStringLiteral("ARTICULO ") + QString::fromLatin1(codi)}, {"i", iva}});
        b = std::make_unique<tKDOTMF_B>(context);
        b->SetConfCol(topc12_DescripcioLlarga, topc1_Cap, topc2_Cap);
    }

    // A line as the grid holds it.
    int Linia(tKDOTRLinies& l, const QString& codi, const QString& desc, const char* quant, const char* preu, int iva = 1,
              const QString& data = {})
    {
        // Afegeix gives the index of the new row, and every cell below is written to that row. The
        // amount is computed last because it derives from quantity and price: 2 at 30 gives 60.
        const int f = l.Afegeix();
        l.PosaCella(otcCodi, f, codi);
        l.PosaCella(otcDescripcio, f, desc);
        l.PosaCella(otcQuantitat, f, MonedaAText(D(quant)));
        l.PosaCella(otcPreu, f, MonedaAText(D(preu)));
        l.PosaCella(otcTipusIva, f, QString::number(iva));
        l.PosaCella(otcDataLinia, f, data);
        RecalculaImportLiniaOrdreTreball(l, f, 1, true, Money(), &context);
        return f;
    }
    // A header with all that the tests compare after a reload. Number 0 leaves the choice of
    // number to the save, a negative client is stored as number plus sign, and the line break in
    // the remarks has to survive the round trip.
    tKDOTRCapcalera Cap(qint64 numero, qint64 client, const char* estat = "G")
    {
        tKDOTRCapcalera c;
        c.Numero = numero;
        c.Client = client;
        c.Estat = QString::fromLatin1(estat);
        c.Data = QDate(2026, 3, 10);
        c.ArticleCodi = QStringLiteral("HORA");
        c.ArticleDescripcio = QStringLiteral("CALDERA");
        c.ArticleSerie = QStringLiteral("SN-1");
        c.Observacions = QStringLiteral("Cambiar la bomba\r\ny purgar");
        return c;
    }
    Money Riesgo(int client) { return VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=:c", {{"c", client}})); }
    // Turns the stored C5 lines of an order into text, one row per line: number, code,
    // description, user mark, stock flag and unit price. Tests use it both against a literal and
    // as a before-and-after picture, so the ORDER BY is needed for a stable result, and the
    // trimming keeps column padding out of the comparison.
    QString Linies(qint64 numero)
    {
        dal::Query q(Empresa(), "SELECT L_LINEA,L_CODIGO,L_DESCRIP,L_USUARIO,L_ST_STOCK,L_P_UNIT FROM KDLIN "
                                "WHERE L_CANAL='C5' AND L_NUM_DOC=:n ORDER BY L_LINEA");
        q.SetParam("n", numero);
        QStringList r;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        while (!q.Eof()) {
            r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(q.Value(0).toString(), q.Value(1).toString().trimmed(), q.Value(2).toString().trimmed(),
                          q.Value(3).toString().trimmed(), q.Value(4).toString(), S(q.Value(5)));
            q.Next();
        }
        return r.join(u'\n');
    }

    // Built anew in SetUp for each test. It keeps state from one call to the next, such as the
    // error text, the message code, the read-only mark and the order status, so the order of calls
    // within a test matters.
    std::unique_ptr<tKDOTMF_B> b;
};

TEST_P(OrdresTreball, SavesAndLoadsAnOrderWithALongDescriptionAndANegativeCustomer)
{
    tKDOTRCapcalera cap = Cap(1, -9);
    tKDOTRLinies l;
    const QString llarga = QStringLiteral("REVISION COMPLETA DEL QUEMADOR Y LIMPIEZA");  // 41 characters
    // The description has 45 characters: the 41 above plus four digits. It is stored in two pieces
    // cut at a space, 30 characters and then the remaining 14.
    Linia(l, "HORA", llarga + "1234", "2", "30");
    Linia(l, "MAT1", "ARTICULO MAT1", "1", "12.5");
    ASSERT_TRUE(b->Grava(cap, l, true, true)) << b->MissatgeError.toStdString();
    // Client -9 is split into the number 9 and a separate sign column; the load below has to put
    // the two together again.
    EXPECT_EQ(Valor("SELECT T_CLI_NUM FROM KDOTR WHERE T_NUMERO=1").toInt(), 9);
    EXPECT_EQ(Valor("SELECT T_CLI_SGN FROM KDOTR WHERE T_NUMERO=1").toString(), "-");
    EXPECT_EQ(Linies(1).toStdString(), "1|HORA|REVISION COMPLETA DEL QUEMADOR|X|1|30\n"
                         "2||Y LIMPIEZA1234|~|1|0\n"
                         "3|MAT1|ARTICULO MAT1|X|1|12.5");

    tKDOTRCapcalera llegida;
    tKDOTRLinies ll;
    // A second store does the loading, so what is checked comes from the database and not from
    // anything b still holds after the save.
    tKDOTMF_B altre(context);
    altre.SetConfCol(topc12_DescripcioLlarga, topc1_Cap, topc2_Cap);
    ASSERT_TRUE(altre.Moure(tKDOTRMoviment::PerNumero, 1, llegida, ll));
    EXPECT_EQ(llegida.Client, -9);
    // The series _ belongs to customer 9, so the billing data of client -9 is looked up by the
    // number without its sign.
    EXPECT_EQ(altre.SerieFacturacio, "_");
    EXPECT_EQ(llegida.Observacions, cap.Observacions);
    EXPECT_EQ(llegida.ArticleSerie, "SN-1");
    // Three stored rows come back as two grid rows: the ~ row is joined to the line before it,
    // with the space at the cut restored.
    ASSERT_EQ(ll.Files(), 2);
    EXPECT_EQ(ll.Cella(otcDescripcio, 0), llarga + "1234");
    EXPECT_EQ(TextAMoneda(ll.Cella(otcImport, 0)), D("60"));
    EXPECT_EQ(TextAMoneda(ll.Cella(otcImport, 1)), D("12.5"));
    EXPECT_EQ(altre.CodiMissatge, 0);
    EXPECT_FALSE(altre.NomesLectura);
}

TEST_P(OrdresTreball, LinesOfAnEarlierYearStayAndNewLinesFollowThem)
{
    tKDOTRCapcalera cap = Cap(3, 7);
    tKDOTRLinies buit;
    Linia(buit, "HORA", "ARTICULO HORA", "1", "1");
    // With the last argument false the header is saved without its lines. The HORA line in buit
    // never reaches KDLIN, which leaves numbers 1 and 2 free for the inserts below and makes the
    // load return two rows.
    ASSERT_TRUE(b->Grava(cap, buit, true, false)) << b->MissatgeError.toStdString();
    // These rows go in by SQL because they must carry a 2025 date and the user mark Y, unlike the
    // X of the lines the store writes in this test.
    for (int linia : {1, 2})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_P_UNIT,L_CANTIDAD,"
                "L_FECH_DOC,L_USUARIO,L_ST_STOCK,L_NUM_CLI) VALUES ('C5','A',3,:l,'MAT1','ANTIGUA',1,5,1,:d,'Y',1,7)",
                {{"l", linia}, {"d", QDate(2025, 11, 20)}});
    tKDOTRLinies l;
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 3, cap, l));
    ASSERT_EQ(l.Files(), 2);
    EXPECT_TRUE(FilaAnyAnterior(l, 0, cap.Data));
    Linia(l, "MAT2", "ARTICULO MAT2", "3", "2", 2);
    // A line dated after the order's year keeps its date and moves no stock; the others do.
    Linia(l, "MAT1", "ARTICULO MAT1", "1", "2", 1, "02/01/2027");
    ASSERT_TRUE(b->Grava(cap, l, false, true)) << b->MissatgeError.toStdString();
    // The 2025 rows keep their numbers, mark and price, and the new ones go on from 3. The fifth
    // field is the stock flag: 1 for the MAT2 line, 0 for the line dated 2027.
    EXPECT_EQ(Linies(3).toStdString(), "1|MAT1|ANTIGUA|Y|1|5\n"
                         "2|MAT1|ANTIGUA|Y|1|5\n"
                         "3|MAT2|ARTICULO MAT2|X|1|2\n"
                         "4|MAT1|ARTICULO MAT1|X|0|2");
}

TEST_P(OrdresTreball, AFourthVatTypeStopsTheLoadAndTheOrderIsNeverSavedOver)
{
    tKDOTRCapcalera cap = Cap(4, 7);
    tKDOTRLinies l;
    ASSERT_TRUE(b->Grava(cap, l, true, false));
    int linia = 0;
    for (auto [codi, iva] : std::initializer_list<std::pair<const char*, int>>{{"MAT1", 1}, {"MAT2", 2}, {"MAT3", 3}, {"MAT0", 0}})
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_P_UNIT,L_CANTIDAD,"
                "L_FECH_DOC,L_USUARIO,L_ST_STOCK,L_NUM_CLI) VALUES ('C5','A',4,:l,:c,'X',:i,5,1,:d,'X',1,7)",
                {{"l", ++linia}, {"c", QString::fromLatin1(codi)}, {"i", iva}, {"d", QDate(2026, 2, 1)}});
    const QString abans = Linies(4);
    tKDOTRLinies ll;
    // Moure still returns true here. That the order is incomplete shows in the message code, which
    // is 0 after a complete load, and in NomesLectura, so a caller has to look at those as well as
    // at the result.
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 4, cap, ll));
    EXPECT_EQ(b->CodiMissatge, 39042);
    EXPECT_TRUE(b->NomesLectura);
    EXPECT_EQ(ll.Files(), 3);
    // The grid now holds two of the four stored lines. Writing it back would lose the others, so
    // Grava must refuse, give a reason and leave all four rows as they were.
    ll.Esborra(0);
    EXPECT_FALSE(b->Grava(cap, ll, false, true));
    EXPECT_FALSE(b->MissatgeError.isEmpty());
    EXPECT_EQ(Linies(4), abans);
}

TEST_P(OrdresTreball, AFailedLineInsertLeavesTheOrderAndTheRiskAsTheyWere)
{
    // Status J does not count towards the risk, so this first save can go without the risk
    // argument.
    tKDOTRCapcalera cap = Cap(5, 7, "J");
    tKDOTRLinies l;
    Linia(l, "HORA", "ARTICULO HORA", "2", "50");
    ASSERT_TRUE(b->Grava(cap, l, true, true));
    // Delivered: the total goes into the risk.
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 5, cap, l));
    cap.Estat = "M";
    // The risk argument carries a snapshot of what the order contributed before and its new total.
    // The save undoes the first and adds the second if the new status counts: the earlier status
    // contributed 0, M counts, so 0 + 100 = 100.
    ASSERT_TRUE(b->Grava(cap, l, false, true, {true, PreparaAcumulatRisc("7", false, etOTRFinalitzada, D("100")), D("100")}));
    EXPECT_EQ(Riesgo(7), D("100.00"));
    const QString abans = Linies(5);
    // Another line, and the comment changed; the second insert fails.
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 5, cap, l));
    const QString snapshot = PreparaAcumulatRisc("7", false, etOTRLliurada, D("100"));
    // The snapshot is the customer number padded to ten characters, followed by the amount that
    // cancels the old contribution, hence the minus sign.
    EXPECT_EQ(snapshot, "7         -100");
    Linia(l, "MAT1", "ARTICULO MAT1", "1", "20");
    cap.Comentari = "CAMBIADO";
    // The hook runs before a line is inserted and receives its number. Throwing at 2, and not at
    // 1, interrupts the save when part of its work is already done, so the checks below show that
    // this part is rolled back too.
    b->OnAbansInsertLinia = [](int linia) {
        if (linia == 2)
            throw Exception(QStringLiteral("fallo provocado"));
    };
    // The exception does not leave Grava: it comes back as false, with its text in MissatgeError.
    EXPECT_FALSE(b->Grava(cap, l, false, true, {true, snapshot, D("120")}));
    EXPECT_TRUE(b->MissatgeError.contains("fallo provocado"));
    EXPECT_EQ(Linies(5), abans);
    EXPECT_EQ(Valor("SELECT T_COMENTAR FROM KDOTR WHERE T_NUMERO=5").toString().trimmed(), "");
    EXPECT_EQ(Riesgo(7), D("100.00"));
    // The same save without the failure moves the risk by the difference only.
    b->OnAbansInsertLinia = nullptr;
    // Header, lines and snapshot are reused without a reload, so a failed save must leave them fit
    // for another try. The risk goes 100 - 100 + 120 = 120; adding the total without the snapshot
    // would give 220.
    ASSERT_TRUE(b->Grava(cap, l, false, true, {true, snapshot, D("120")}));
    EXPECT_EQ(Riesgo(7), D("120.00"));
    // Closing takes the order's contribution out.
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 5, cap, l));
    cap.Estat = "R";
    // The total passed is still 120, but R is a closed status and adds nothing, so only the
    // snapshot acts: 120 - 120 = 0.
    ASSERT_TRUE(b->Grava(cap, l, false, true, {true, PreparaAcumulatRisc("7", false, etOTRLliurada, D("120")), D("120")}));
    EXPECT_EQ(Riesgo(7), D("0.00"));
    // Delivered again, then deleted: its contribution leaves with it.
    cap.Estat = "M";
    // The snapshot is taken with the closed status, so it cancels 0 and the whole 120 goes in
    // again. With the delivered status it would subtract 120 that is no longer there.
    ASSERT_TRUE(b->Grava(cap, l, false, true, {true, PreparaAcumulatRisc("7", false, etOTRTancada, D("120")), D("120")}));
    EXPECT_EQ(Riesgo(7), D("120"));
    // Deleting has no new total to add, so the snapshot alone is passed and brings the risk from
    // 120 to 0.
    ASSERT_TRUE(b->Esborra(5, PreparaAcumulatRisc("7", false, etOTRLliurada, D("120"))));
    EXPECT_EQ(Riesgo(7), D("0"));
}

TEST_P(OrdresTreball, ANumberTakenByAnotherWorkstationGivesTheNextFreeOne)
{
    // The proposal reserves nothing. It is 1 with no orders and 2 once order 1 is saved, and two
    // workstations can be offered the same number.
    EXPECT_EQ(b->NumeroProposat(), 1);
    tKDOTRCapcalera primera = Cap(0, 7);
    tKDOTRLinies l;
    ASSERT_TRUE(b->Grava(primera, l, true, false));
    EXPECT_EQ(primera.Numero, 1);
    EXPECT_EQ(b->NumeroProposat(), 2);
    // Both workstations were offered 2; the other one saved first.
    Executa("INSERT INTO KDOTR (T_NUMERO,T_ESTADO,T_FECH_DOC) VALUES (2,'A',:d)", {{"d", QDate(2026, 3, 1)}});
    // The header asks for 2, now held by the row inserted above. As a new order it must not
    // overwrite that row, so the save moves on to 3 and writes the number back into cap.
    tKDOTRCapcalera cap = Cap(2, 7);
    Linia(l, "HORA", "ARTICULO HORA", "1", "10");
    ASSERT_TRUE(b->Grava(cap, l, true, true)) << b->MissatgeError.toStdString();
    EXPECT_EQ(cap.Numero, 3);
    // The lines have to be filed under the number finally given; left under 2 they would belong to
    // the other workstation's order.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=3").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=2").toInt(), 0);
    // Saving over an order another workstation deleted fails and says so.
    Executa("DELETE FROM KDOTR WHERE T_NUMERO=3");
    // Saved as an existing order, so the missing header row is an error and the order is not
    // created again.
    EXPECT_FALSE(b->Grava(cap, l, false, true));
    EXPECT_TRUE(b->MissatgeError.contains("ya no existe"));
}

// Six workstations, each with the company open on its own connection, save eight new orders each
// at once, every one offered the next number: each order stands once with its two lines under its
// number, numbers 1 to 48 without gap or repeat, and each workstation was told the number it holds.
TEST_P(OrdresTreball, SixWorkstationsSavingNewOrdersAtOnceNumberThemApart)
{
    constexpr int kEstacions = 6, kOrdres = 8, kTotal = kEstacions * kOrdres;
    // Guards errors and dits, the two containers the threads share. Each thread collects its
    // results in propis and numeros and merges them once at the end.
    std::mutex m;
    QStringList errors;
    QMap<qint64, int> dits;
    auto estacio = [&](int quin) {
        auto altre = ContextAltraEstacio();
        QStringList propis;
        QList<qint64> numeros;
        if (!altre) {
            propis << QStringLiteral("%1: the company does not open").arg(quin);
        } else {
            tKDOTMF_B ob(*altre);
            ob.SetConfCol(topc12_DescripcioLlarga, topc1_Cap, topc2_Cap);
            for (int i = 0; i < kOrdres; ++i) {
                tKDOTRCapcalera cap = Cap(0, 7);
                // The serial names the workstation and its order, for example E3-5, so the stored
                // row can later be matched with the workstation that was told its number.
                cap.ArticleSerie = QStringLiteral("E%1-%2").arg(quin).arg(i);
                tKDOTRLinies l;
                // The lines are built here and not with Linia, which recalculates with the
                // fixture's context. Each thread has to work on its own context, the one passed to
                // the recalculation below.
                for (const char* codi : {"MAT1", "HORA"}) {
                    const int f = l.Afegeix();
                    l.PosaCella(otcCodi, f, QString::fromLatin1(codi));
                    l.PosaCella(otcDescripcio, f, QString::fromLatin1(codi));
                    l.PosaCella(otcQuantitat, f, MonedaAText(D("1")));
                    l.PosaCella(otcPreu, f, MonedaAText(D("10")));
                    l.PosaCella(otcTipusIva, f, QStringLiteral("1"));
                    RecalculaImportLiniaOrdreTreball(l, f, 1, true, Money(), altre.get());
                }
                if (ob.Grava(cap, l, true, true))
                    numeros << cap.Numero;
                else
                    propis << QStringLiteral("%1/%2: %3").arg(quin).arg(i).arg(ob.MissatgeError);
            }
        }
        altre->TancaBDEmpresa();
        // The lock is taken after the saves. Held any earlier it would make the workstations take
        // turns, and the numbering would not be tested under competition.
        std::lock_guard<std::mutex> g(m);
        errors << propis;
        for (qint64 n : numeros) {
            if (dits.contains(n))
                errors << QStringLiteral("%1 told to %2 and %3").arg(n).arg(dits.value(n)).arg(quin);
            dits.insert(n, quin);
        }
    };
    std::vector<std::thread> fils;
    for (int quin = 1; quin <= kEstacions; ++quin)
        fils.emplace_back(estacio, quin);
    // All threads must have ended before errors and dits are read without the lock, and before the
    // locals that the lambda captures by reference go away.
    for (std::thread& t : fils)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("\n")).toStdString();
    // On a failure, the numbers that are not one order with its two lines.
    QStringList rares;
    {
        dal::Query q(Empresa(), "SELECT T_NUMERO, T_ART_SER, (SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND "
                                "L_NUM_DOC=T_NUMERO) FROM KDOTR");
        // The value is a list so that two orders sharing a number both show up: a size other than
        // 1 is the sign of a repeat.
        QMap<qint64, QStringList> cap;
        if (q.Open())
            for (; !q.Eof(); q.Next())
                cap[q.Value(0).toLongLong()] << q.Value(1).toString().trimmed() + u'/' + q.Value(2).toString();
        // A sound entry reads like E3-5/2: saved by workstation 3, with two lines. A number nobody
        // was told gives 0 from dits, and no serial starts with E0- because workstations count
        // from 1.
        for (auto it = cap.begin(); it != cap.end(); ++it)
            if (it.value().size() != 1 || !it.value().first().endsWith(QStringLiteral("/2")) ||
                !it.value().first().startsWith(QStringLiteral("E%1-").arg(dits.value(it.key()))))
                rares << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(u','));
    }
    EXPECT_TRUE(rares.isEmpty()) << rares.join(QStringLiteral("; ")).toStdString();
    // Count, distinct count and maximum must all be 48. Together they leave no room for a repeat
    // or a gap when numbering starts at 1.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDOTR").toInt(), kTotal);
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT T_NUMERO) FROM KDOTR").toInt(), kTotal);
    EXPECT_EQ(Valor("SELECT MAX(T_NUMERO) FROM KDOTR").toInt(), kTotal);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5'").toInt(), 2 * kTotal);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND NOT EXISTS (SELECT 1 FROM KDOTR WHERE "
                    "T_NUMERO=L_NUM_DOC)").toInt(),
              0);
    EXPECT_EQ(dits.size(), kTotal);
}

TEST_P(OrdresTreball, MovesBetweenOrdersAndDeletesOneWithEveryLine)
{
    tKDOTRLinies l;
    for (qint64 n : {10, 20, 30}) {
        tKDOTRCapcalera c = Cap(n, 7);
        // The line list is not emptied between orders, so they are saved with one, two and three
        // lines.
        Linia(l, "HORA", "ARTICULO HORA", "1", "10");
        ASSERT_TRUE(b->Grava(c, l, true, true));
    }
    // A line from 2024 with a number far from the rest. Deleting order 20 has to remove it too,
    // although it belongs to an earlier year and was not written by the store.
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_P_UNIT,L_CANTIDAD,"
            "L_FECH_DOC,L_USUARIO,L_ST_STOCK) VALUES ('C5','A',20,99,'MAT1','ANTIGUA',1,5,1,:d,'Y',1)",
            {{"d", QDate(2024, 1, 1)}});
    tKDOTRCapcalera c;
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::Primer, 0, c, l));
    EXPECT_EQ(c.Numero, 10);
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::Seguent, c.Numero, c, l));
    EXPECT_EQ(c.Numero, 20);
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::Ultim, 0, c, l));
    EXPECT_EQ(c.Numero, 30);
    // Moving past the last order returns false and leaves the header on 30, so the caller keeps
    // the order it was showing.
    EXPECT_FALSE(b->Moure(tKDOTRMoviment::Seguent, 30, c, l));
    EXPECT_EQ(c.Numero, 30);
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::Anterior, 30, c, l));
    EXPECT_EQ(c.Numero, 20);
    // PerNumero wants an exact match: 21 falls between 20 and 30 and goes to neither.
    EXPECT_FALSE(b->Moure(tKDOTRMoviment::PerNumero, 21, c, l));
    ASSERT_TRUE(b->Esborra(20));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=20").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDOTR").toInt(), 2);
    // The order is already gone, so a second delete reports false.
    EXPECT_FALSE(b->Esborra(20));
}

TEST_P(OrdresTreball, DeliveryNoteCounterWrapsAndAnInvoiceSeriesStartsAtOne)
{
    // 999999 is the last number of the counter; the next one is 1, not 1000000.
    Executa("UPDATE KDINI SET I_N_ALBAR=999999");
    EXPECT_EQ(b->CreaNouNumeroAlbara(), 1);
    Executa("UPDATE KDINI SET I_N_ALBAR=41");
    EXPECT_EQ(b->CreaNouNumeroAlbara(), 42);
    // The new number must also be written back to KDINI, or the next call would give 42 again.
    EXPECT_EQ(Valor("SELECT I_N_ALBAR FROM KDINI").toInt(), 42);
    EXPECT_EQ(b->CreaNouNumeroFacturaVenda("B"), 1);
}

TEST_P(OrdresTreball, TheStoresOwnRiskStepMovesTheRiskOnlyWhileDelivered)
{
    tKDOTRCapcalera cap = Cap(8, 7, "J");
    tKDOTRLinies l;
    ASSERT_TRUE(b->Grava(cap, l, true, false));
    // Loads the order so that the store knows its customer and status; GravaCli below receives
    // neither of them.
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 8, cap, l));
    // True means that nothing failed, not that the risk moved: status J adds nothing.
    EXPECT_TRUE(b->GravaCli(ttmOTR_Acumula, {}, D("100")));
    EXPECT_EQ(Riesgo(7), D("0.00"));
    // The status is set on the store alone, without saving the order, to show that GravaCli
    // decides by this field.
    b->EstatusOrdre = etOTRLliurada;
    EXPECT_TRUE(b->GravaCli(ttmOTR_Acumula, {}, D("100")));
    EXPECT_EQ(Riesgo(7), D("100.00"));
    // Removing works from the snapshot, 100 - 100 = 0, and the total passed is zero.
    EXPECT_TRUE(b->GravaCli(ttmOTR_DesAcumula, PreparaAcumulatRisc("7", false, etOTRLliurada, D("100")), Money()));
    EXPECT_EQ(Riesgo(7), D("0.00"));
    EXPECT_TRUE(b->GravaCli(ttmOTR_Acumula, {}, Money()));
    EXPECT_EQ(Riesgo(7), D("0.00"));
    EXPECT_EQ(PreparaAcumulatRisc("42", false, etOTRLliurada, D("100")), "42        -100");
    // The amount to cancel is 0 when the second argument is true, even for a delivered order, and
    // also for a status that is not delivered.
    EXPECT_EQ(PreparaAcumulatRisc("42", true, etOTRLliurada, D("100")), "42        0");
    EXPECT_EQ(PreparaAcumulatRisc("42", false, etOTRExecucio, D("100")), "42        0");
}

// TEST_P bodies run only once their suite is instantiated with parameters, so the name here has to
// be that of the fixture.
EMPRESA_PROVA_MOTORS(OrdresTreball);

}  // namespace
