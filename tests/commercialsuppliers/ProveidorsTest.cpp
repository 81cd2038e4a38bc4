// The supplier rules on a company of each engine: numbering up to 99999 and its gaps, the tax id
// seen twice, the last purchase, why a supplier cannot be deleted, the copy of special prices,
// the contact history with its durations, and the document lines of the operations page.
#include "EmpresaProva.h"
#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Text.h"
#include "KD.Proveidors.Historic.h"
#include "KD.Proveidors.Regles.h"
#include "KD.Tercers.Historic.h"
#include "Z72.Core.DriverTypes.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Tractaments.ImportacioDades_B.h"

#include <functional>

#include <QSet>

using empresaprova::EmpresaProva;


namespace {

// Fixture with special prices switched on and helpers to add one supplier or a whole range of
// them. The tests call free functions that take the connection or the context, so nothing is kept
// between one call and the next except the tables.
class Proveidors : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only. Without
        // this check the statements below would run without a company.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The setting is changed in the table, so the context has to refresh its INI values to see
        // it. The special price test later turns it off in the same way.
        Executa("UPDATE KDINI SET I_PREC_ESP='S'");
        context.RefrescaValorsTaulaINI();
    }
    void Proveidor(int numero, const char* nif = "")
    {
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_NIF) VALUES (:n, :e, :nif)",
                {{"n", numero}, {"e", QStringLiteral("Proveedor %1").arg(numero)}, {"nif", U(nif)}});
    }
    // The suppliers numbered from de to fins, in one statement: the numbers made from the digits
    // 0 to 9 crossed five times (0 to 99999).
    void Diversos(int de, int fins)
    {
        QStringList digits;
        // Makes a table of ten rows out of a union. MySQL accepts a SELECT without FROM, while
        // Firebird needs a table there and RDB$DATABASE has exactly one row.
        for (int d = 0; d <= 9; ++d)
            digits << QStringLiteral("SELECT %1 AS D").arg(d) + (EsMySQL() ? QString() : U(" FROM RDB$DATABASE"));
        const QString taula = u'(' + digits.join(U(" UNION ALL ")) + u')';
        // Each copy of the digits supplies one decimal place: 21 is A = 1, B = 2 and the rest 0.
        // The five copies give each number from 0 to 99999 once, and the BETWEEN keeps those asked
        // for.
        Executa(U("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) SELECT N, 'X' FROM (SELECT A.D + 10 * B.D + 100 * C.D + "
                  "1000 * E.D + 10000 * F.D AS N FROM ")
                    + taula + U(" A, ") + taula + U(" B, ") + taula + U(" C, ") + taula + U(" E, ") + taula
                    + U(" F) NUMS WHERE N BETWEEN :de AND :fins"),
                {{"de", de}, {"fins", fins}});
        // Confirms that the whole range went in, which requires that none of its numbers was in
        // use before.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPRO WHERE P_NUMERO BETWEEN :de AND :fins", {{"de", de}, {"fins", fins}})
                      .toInt(),
                  fins - de + 1);
    }
};

// The number is normally the highest one plus 1. When 99999 is taken the search turns to the
// lowest free number, and 0 means that there is none.
TEST_P(Proveidors, ANewNumberIsTheNextOneThenTheLowestGapAndNeverPast99999)
{
    struct Cas {
        const char* nom;
        QList<std::pair<int, int>> usats;  // ranges in use
        int desDe;
        int esperat;
    };
    // With 1 to 5 and 7 in use the result is 8, and 6 is left as a gap. With 99999 in use and 1 to
    // 10 taken it is 11. With 2 and 3 taken it is 1, so the search also looks below the lowest one
    // used. A retry from 99999 can't go up and starts again at 1.
    const Cas casos[] = {
        {"empty table", {}, 0, 1},
        {"1-5 and 7: MAX+1, not the gap", {{1, 5}, {7, 7}}, 0, 8},
        {"99999 and 1-10: the first gap", {{1, 10}, {99999, 99999}}, 0, 11},
        {"99999 with 1 free: also below the lowest used", {{2, 3}, {99999, 99999}}, 0, 1},
        {"retry from 5 after a number was taken", {{1, 7}}, 5, 8},
        {"retry past the top starts again from 1", {{2, 2}, {99990, 99999}}, 99999, 1},
        {"every number up to 99999 but none lower free", {{1, 20}, {21, 99999}}, 0, 0},
    };
    for (const Cas& c : casos) {
        // Cases share the table, so the numbers left by the previous one are removed first.
        Executa("DELETE FROM KDPRO");
        for (auto [de, fins] : c.usats)
            Diversos(de, fins);
        EXPECT_EQ(ProximNumeroProveidor(Empresa(), c.desDe), c.esperat) << c.nom;
        Empresa().Commit();
    }
}

// Covers the small reads of the supplier window, with values that contain quotes to show that they
// are bound.
TEST_P(Proveidors, TaxIdLastPurchaseAndPurchasesAreReadBound)
{
    Proveidor(3, "B12345678");
    Proveidor(5, "B12345678");
    Proveidor(9, "X'1");
    // The supplier being edited is left out of the search, so 5 finds 3 and not itself. With an
    // empty number, as for a new supplier, none is left out and the lower of 3 and 5 is returned.
    EXPECT_EQ(RevisarNifRepetitProveidor(Empresa(), "5", "B12345678").toInt(), 3);
    EXPECT_EQ(RevisarNifRepetitProveidor(Empresa(), "", "B12345678").toInt(), 3);
    EXPECT_TRUE(RevisarNifRepetitProveidor(Empresa(), "3", "B99999999").isNull());
    // A quote in a tax id is a value like any other.
    EXPECT_EQ(RevisarNifRepetitProveidor(Empresa(), "1", "X'1").toInt(), 9);
    // Looked for as plain text this matches no supplier. Inside the statement it would have been a
    // condition that is true for all the rows.
    EXPECT_TRUE(RevisarNifRepetitProveidor(Empresa(), "9", "X' OR '1'='1").isNull());

    EXPECT_TRUE(UltimaCompra(Empresa(), 3).isEmpty());
    // Two invoices share the latest date: B with number 2 and A with number 3. The expected one is
    // B, so the series decides before the number.
    for (auto [serie, numero, data, fco] : {std::tuple{"A", 1, QDate(2026, 2, 1), "F-1"}, std::tuple{"B", 2, QDate(2026, 3, 1), "F-22"},
                                           std::tuple{"A", 3, QDate(2026, 3, 1), "F-3"}})
        Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO, F_FECH_FCO) "
                "VALUES ('P', :s, :n, :d, 3, :fco, :d)",
                {{"s", U(serie)}, {"n", numero}, {"d", data}, {"fco", U(fco)}});
    // The latest date, then the highest series.
    const QVariantMap u = UltimaCompra(Empresa(), 3);
    EXPECT_EQ(u.value("F_SERIE").toString(), U("B"));
    EXPECT_EQ(u.value("F_NUM_FCO").toString(), U("F-22"));
    // Without invoices the result is an empty map, not one with null values.
    EXPECT_TRUE(UltimaCompra(Empresa(), 5).isEmpty());

    Executa("UPDATE KDPRO SET P_COMP_ANU=1234.5 WHERE P_NUMERO=3");
    EXPECT_EQ(VariantAMoneda(CompresProveidor(Empresa(), 3)), TextAMonedaAmbPunt(U("1234.5")));
    // A supplier that doesn't exist gives a null, which can be told apart from purchases of zero.
    EXPECT_TRUE(CompresProveidor(Empresa(), 77).isNull());
}

// The rows are added one by one and none is removed, so each new answer shows that its table is
// looked at before the earlier ones: a contact, then an invoice, then an article.
TEST_P(Proveidors, DeleteExplanationFollowsTheTablesInOrder)
{
    Proveidor(4);
    EXPECT_EQ(MotiuNoEsborratProveidor(Empresa(), 4), 0);
    Executa("INSERT INTO KDCRM (X_NUMERO, X_TIP_DEST, X_NUM_PRO, X_TAREA, X_STATUS) VALUES (1, 'P', 4, 'A', 'P')");
    EXPECT_EQ(MotiuNoEsborratProveidor(Empresa(), 4), 30599);
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO) VALUES ('P', 'A', 1, :d, 4)",
            {{"d", QDate(2026, 1, 1)}});
    EXPECT_EQ(MotiuNoEsborratProveidor(Empresa(), 4), 30601);
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_PROVEED) VALUES ('ART1', 'Uno', 4)");
    EXPECT_EQ(MotiuNoEsborratProveidor(Empresa(), 4), 30628);  // articles come before invoices
    // Supplier 5 appears in none of those rows, so the references to supplier 4 must not count for
    // it.
    EXPECT_EQ(MotiuNoEsborratProveidor(Empresa(), 5), 0);
    EXPECT_TRUE(TextMotiuNoEsborratProveidor(30628).contains(U("artículos")));
    // There is also a text for 0, when none of the tables explains the refusal.
    EXPECT_FALSE(TextMotiuNoEsborratProveidor(0).isEmpty());
}

// Two articles have a price for supplier 12. The copy must add the same two for supplier 40 and
// leave the originals in place.
TEST_P(Proveidors, SpecialPricesAreCopiedToTheNewSupplier)
{
    Proveidor(12);
    Proveidor(40);
    EXPECT_FALSE(HiHaPreusEspecialsProveidor(context, 12));
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART1', 'Uno')");
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART2', 'Dos')");
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_PRO, Q_REF_PROV) VALUES ('ART1', 12, 'R1')");
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_PRO, Q_REF_PROV) VALUES ('ART2', 12, 'R2')");
    EXPECT_TRUE(HiHaPreusEspecialsProveidor(context, 12));
    QString error;
    ASSERT_TRUE(CopiaPreusEspecialsProveidor(context, 12, 40, &error)) << error.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_PRO=40").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_NUM_PRO=12").toInt(), 2);
    // The supplier's own reference is carried over along with the price row, not just the key.
    EXPECT_EQ(Valor("SELECT Q_REF_PROV FROM KDAPE WHERE Q_NUM_PRO=40 AND Q_CODIGO='ART2'").toString().trimmed(), U("R2"));
    // Special prices off: none, without a read.
    Executa("UPDATE KDINI SET I_PREC_ESP='N'");
    context.RefrescaValorsTaulaINI();
    // The two rows of supplier 12 are still in the table, so the false comes from the setting
    // alone.
    EXPECT_FALSE(HiHaPreusEspecialsProveidor(context, 12));
}

// The history turns a task letter into its name inside the statement, so a name with quotes has to
// be escaped there.
TEST_P(Proveidors, ContactHistoryKeepsQuotesInTaskNamesAndFiltersTheAddressee)
{
    Proveidor(7);
    CreaVenedorZero();
    // A customer with the same number as the supplier. Contact 3 is addressed to it and must not
    // show up in the supplier's history.
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (7, 'Cliente')");
    // The doubled quotes belong to this literal: the stored name is Cata d'O'Neil, and it
    // describes task '2', which the first contact uses.
    Executa("UPDATE KDINI SET I_CRM_TA2='Cata d''O''Neil'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDCRM (X_NUMERO, X_FECHA_I, X_HORA_I, X_TIP_DEST, X_NUM_PRO, X_TAREA, X_STATUS, X_ASUNTO) "
            "VALUES (1, :d, '0915', 'P', 7, '2', 'P', 'Primero')",
            {{"d", QDate(2026, 3, 10)}});
    Executa("INSERT INTO KDCRM (X_NUMERO, X_FECHA_I, X_HORA_I, X_TIP_DEST, X_NUM_PRO, X_TAREA, X_STATUS, X_ASUNTO) "
            "VALUES (2, :d, '1130', 'P', 7, 'Z', 'V', 'Segundo')",
            {{"d", QDate(2026, 3, 10)}});
    Executa("INSERT INTO KDCRM (X_NUMERO, X_FECHA_I, X_HORA_I, X_TIP_DEST, X_NUM_CLI, X_TAREA, X_STATUS, X_ASUNTO) "
            "VALUES (3, :d, '1200', 'C', 7, 'A', 'P', 'De un cliente')",
            {{"d", QDate(2026, 3, 11)}});
    Empresa().Commit();
    // The statement is built without a connection and with one, and both must give the same rows.
    // The cast is needed because a bare nullptr and a pointer don't deduce to one element type.
    for (dal::Connection* c : {static_cast<dal::Connection*>(nullptr), &Empresa()}) {
        dal::Query q(Empresa(), KDTextContactesCRM(context, 3, QStringLiteral("7"), c));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        QStringList vist;
        for (; !q.Eof(); q.Next())
            vist << q.Value("X_NUMERO").toString() + u'|' + q.Value("X_HORA_I_FMT").toString() + u'|'
                        + q.Value("X_TAREA_DESC").toString().trimmed();
        q.Close();
        // Same date: the later start first; an unknown task letter has no description.
        EXPECT_EQ(vist, (QStringList{U("2|11:30|"), U("1|09:15|Cata d'O'Neil")}));
    }
    // The first argument selects the kind of addressee: 3 above gave the suppliers' contacts,
    // while 1 filters on type 'L' and its own number column.
    EXPECT_TRUE(KDTextContactesCRM(context, 1, 5, nullptr).contains(U("(X_TIP_DEST = 'L') AND (X_NUM_PCL=5)")));
    // The expression is nested from the first pair outwards, so the last pair is tested first, and
    // a value without a match ends in an empty text. MySQL calls the function IF and Firebird IIF.
    EXPECT_EQ(ExpressioIIFValors("F", {"a", "b"}, {"x", "y"}, EsMySQL()),
              EsMySQL() ? U("IF(F='b','y',IF(F='a','x',''))") : U("IIF(F='b','y',IIF(F='a','x',''))"));
}

// The lines of two kinds of document are joined to their article and, where there is one, to the
// invoice that holds the supplier's number.
TEST_P(Proveidors, OperationsPageReadsTheSuppliersLines)
{
    Proveidor(8);
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES ('ART1', 'Uno', 'REF-1')");
    Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO) "
            "VALUES ('P', 'A', 31, :d, 8, 'FAC-000123')",
            {{"d", QDate(2026, 4, 2)}});
    for (auto [canal, doc, linia] : {std::tuple{"P3", 31, 1}, std::tuple{"P3", 31, 2}, std::tuple{"P1", 6, 1}})
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PRO, "
                "L_CANTIDAD, L_NUM_ALB) VALUES (:c, 'A', :n, :l, :d, 'ART1', 'Uno', 8, 1, 0)",
                {{"c", U(canal)}, {"n", doc}, {"l", linia}, {"d", QDate(2026, 4, 2)}});
    Empresa().Commit();
    // Both forms of the statement must return the same rows here.
    for (bool multi : {false, true}) {
        dal::Query q(Empresa(), SQLOperacionsProveidor(8, multi) + U(" ORDER BY L_CANAL, L_LINEA"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        QStringList vist;
        for (; !q.Eof(); q.Next())
            vist << ReferenciaOperacio(q.Value("L_CANAL").toString(), q.Value("L_SERIE").toString(),
                                       q.Value("L_NUM_DOC"), q.Value("L_NUM_ALB"),
                                       q.Value("F_NUM_FCO").toString())
                        + u'|' + q.Value("A_REF_PROV").toString().trimmed();
        q.Close();
        // The P1 line shows its own document number, 6. The two P3 lines show the series and the
        // supplier's invoice number in place of the internal 31.
        EXPECT_EQ(vist, (QStringList{U("6|REF-1"), U("A/FAC-000123|REF-1"), U("A/FAC-000123|REF-1")}));
    }
}

// The operations page as its window sets the grid (the lines sorted alone, the article's reference
// and the invoice's number looked up for the shown ones): every column of every row, in the page's
// order across pages of one busy day, is what the whole statement gives; a search or a condition
// on a looked-up column reads the whole statement.
TEST_P(Proveidors, OperationsPageLooksUpTheArticleAndInvoiceOfTheShownLinesOnly)
{
    Proveidor(8);
    Proveidor(9);
    for (int a = 0; a < 4; ++a)
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES (:c, 'Art', :r)",
                {{"c", QStringLiteral("ART%1").arg(a)}, {"r", QStringLiteral("R%1").arg(a)}});
    // With no reference given the looked-up value is null, which the grid has to show just as the
    // whole statement does.
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('ART4', 'Sin referencia')");
    // Invoices exist just for the odd documents of series B, so the lookup has lines with an
    // invoice and lines without one.
    for (int doc = 1; doc <= 12; doc += 2)
        Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_PRO, F_NUM_FCO) VALUES ('P', 'B', :n, :d, 8, :f)",
                {{"n", doc}, {"d", QDate(2026, 4, 2)}, {"f", QStringLiteral("FCO-%1").arg(doc)}});
    // 144 lines of one day over two channels and series (written against the page's order), a
    // newer and an older day, articles without a reference, and another supplier's lines that day.
    int i = 0;
    // Adds one line and moves the counter on. The article follows the counter modulo 5 and the
    // description modulo 3, so articles, descriptions and documents mix instead of changing
    // together.
    const auto linia = [&](const char* canal, const char* serie, int doc, int lin, QDate dia, int proveidor) {
        const QString codi = QStringLiteral("ART%1").arg(i % 5);
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_NUM_PRO, "
                "L_CANTIDAD, L_NUM_ALB) VALUES (:c, :s, :n, :l, :d, :a, :t, :p, 1, :n)",
                {{"c", U(canal)}, {"s", U(serie)}, {"n", doc}, {"l", lin}, {"d", dia}, {"a", codi},
                 {"t", i % 3 ? U("Botella") : U("Caja")}, {"p", proveidor}});
        ++i;
    };
    const QDate dia(2026, 4, 2);
    for (const char* canal : {"P3", "P2"})
        for (const char* serie : {"B", "A"})
            for (int doc = 12; doc >= 1; --doc)
                for (int lin = 3; lin >= 1; --lin)
                    linia(canal, serie, doc, lin, dia, 8);
    // Adds 4 lines on the day after and 4 two days before for supplier 8. The other 4 are for
    // supplier 9 on the busy day and must not appear.
    for (int doc = 20; doc < 24; ++doc) {
        linia("P3", "B", doc, 1, dia.addDays(1), 8);
        linia("P1", "A", doc, 1, dia.addDays(-2), 8);
        linia("P3", "A", doc, 1, dia, 9);
    }
    Empresa().Commit();

    const QStringList camps{U("L_CANAL"), U("L_SERIE"), U("L_NUM_DOC"), U("L_LINEA"), U("L_FECH_DOC"), U("L_CODIGO"),
                            U("A_REF_PROV"), U("F_NUM_FCO"), U("L_DESCRIP")};
    // A null is written as "-", so that a null and an empty text don't pass for the same value.
    const auto text = [](const QVariantList& v) {
        QStringList parts;
        for (const QVariant& x : v)
            parts << (x.isNull() ? U("-") : x.toString().trimmed());
        return parts.join(u'|');
    };
    // The whole statement in the page's order, each row with the values a condition looks at.
    struct Fila {
        QString text, descripcio, referencia, factura;
    };
    QList<Fila> totes;
    {
        // The expected rows come from the whole statement. The date repeats over 144 lines, so the
        // four key columns follow it in the order to give each line one fixed place.
        dal::Query q(Empresa(), SQLOperacionsProveidor(8, false)
                                    + U(" ORDER BY L_FECH_DOC DESC, L_CANAL ASC, L_SERIE ASC, L_NUM_DOC ASC, L_LINEA ASC"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next()) {
            QVariantList v;
            for (const QString& c : camps)
                v << q.Value(c);
            totes << Fila{text(v), q.Value("L_DESCRIP").toString(), q.Value("A_REF_PROV").toString().trimmed(),
                          q.Value("F_NUM_FCO").toString().trimmed()};
        }
    }
    // 2 channels x 2 series x 12 documents x 3 lines = 144, plus the 8 of the other days. Supplier
    // 9's lines are not among them.
    ASSERT_EQ(totes.size(), 152);

    struct Cas {
        const char* nom;
        QString camp;  // searched column, empty for none
        QVariant valor;
        tZ72CondicioFiltre condicio;
        QString filtreAfegit;
        bool nomesLinies;  // read from the lines alone (Firebird)
        std::function<bool(const Fila&)> passa;
    };
    // The description belongs to the line, so searching it can still read the lines alone. The
    // reference and the invoice number are looked up afterwards, so a search on them needs the
    // whole statement. The last condition is written in lower case, and the column must be
    // recognised all the same.
    const Cas casos[] = {
        {"every line", {}, {}, tcf_Igual, {}, true, [](const Fila&) { return true; }},
        {"searching the description", U("L_DESCRIP"), U("B*"), tcf_Like, {}, true,
         [](const Fila& f) { return f.descripcio.startsWith(u'B'); }},
        {"searching the article's reference", U("A_REF_PROV"), U("R1"), tcf_Igual, {}, false,
         [](const Fila& f) { return f.referencia == QLatin1String("R1"); }},
        {"a condition on the invoice", {}, {}, tcf_Igual, U("f_num_fco IS NOT NULL"), false,
         [](const Fila& f) { return !f.factura.isEmpty(); }},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        tZ72DBGridModel m;
        m.SetConnexio(&Empresa());
        m.SetSQL(SQLOperacionsProveidor(8, false));
        // Gives the model the second way to read: a statement for the lines, the lookups for the
        // rest, and the names of the columns those lookups fill.
        m.SetFilesAmbComplements(SQLLiniesOperacionsProveidor(8, false), ComplementsOperacionsProveidor(),
                                 CampsComplementsOperacions());
        m.OrdresAmbIndex = OrdresLiniesAmbIndex(Empresa().engine(), {U("L_CANAL"), U("L_SERIE"), U("L_NUM_DOC"), U("L_LINEA")});
        m.SetCampsClau({U("L_CANAL"), U("L_SERIE"), U("L_NUM_DOC"), U("L_LINEA")});
        m.SetCamps(camps);
        m.SetOrdre({{U("L_FECH_DOC"), true}, {U("L_CANAL"), false}, {U("L_SERIE"), false}, {U("L_NUM_DOC"), false},
                    {U("L_LINEA"), false}});
        m.SetFiltresAfegits(cas.filtreAfegit, {});
        ASSERT_TRUE(m.SetActive(true)) << m.LastError().message.toStdString();
        // The search is set once the grid is open, as when a user types it, so the model has to
        // choose again how to read.
        if (!cas.camp.isEmpty()) {
            tZ72ConficioFiltreBusca b;
            b.Camp = cas.camp;
            b.Valor = cas.valor;
            b.Condicio = cas.condicio;
            m.SetFiltre(ConstrueixFiltre({b}, tobcf_and, {}, camps));
        }
        // The mode is checked apart from the rows, since both modes must show the same data and a
        // wrong choice would not be seen there. On MySQL the whole statement is expected in each
        // case.
        EXPECT_EQ(m.ConstructorSQL().LlegeixFiles(), cas.nomesLinies && !EsMySQL());
        // The model loads page by page. Without this loop rowCount would cover just the rows
        // fetched so far, and the joins between pages would go unchecked.
        while (m.canFetchMore({}))
            m.fetchMore({});
        QStringList esperat, vist;
        for (const Fila& f : totes)
            if (cas.passa(f))
                esperat << f.text;
        for (int r = 0; r < m.rowCount(); ++r) {
            QVariantList v;
            for (int c = 0; c < camps.size(); ++c)
                v << m.Valor(r, c);
            vist << text(v);
        }
        EXPECT_TRUE(m.LastError().message.isEmpty()) << m.LastError().message.toStdString();
        EXPECT_EQ(vist, esperat);
        // Guards against a condition that matches nothing, when two empty lists would compare as
        // equal.
        EXPECT_FALSE(esperat.isEmpty());
    }
}

// The import of the supplier window: the accounting program's supplier sub-accounts (400 and
// 410 ranges only) become suppliers numbered from their sub-account, and another company's
// suppliers are copied as they are; the whole run in one transaction.
TEST_P(Proveidors, ImportFromTheAccountingProgramAndFromAnotherCompany)
{
    // The run needs databases besides the company of the fixture, so the test creates them,
    // records them in a list and drops them at the end.
    CreaVenedorZero();
    const QString exercici = U("2026");
    std::vector<std::pair<QString, QString>> creades;
    const auto esborra = [&] {
        for (const auto& [modul, num] : creades)
            context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, modul, exercici, num,
                                                          context.DiscEmpresesFireBird());
    };
    // Drops the databases when the test function ends. A failed ASSERT returns at once, so a call
    // at the bottom would be skipped. It is declared after the list and the lambda it uses, and is
    // therefore destroyed before them.
    struct Neteja {
        std::function<void()> f;
        ~Neteja() { f(); }
    } neteja{esborra};
    {
        dal::Connection c;
        // Removes a database that an interrupted run may have left behind, since the creation
        // below needs the name to be free.
        context.DonaDriver()->Driver_EsborraBDEmpresa(context.IPServidor, U("JX"), exercici, U("0003"),
                                                      context.DiscEmpresesFireBird());
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(context.IPServidor, U("JX"), exercici, U("0003"),
                                                               context.DiscEmpresesFireBird(), c))
            << context.DarrerErrorDriver().toStdString();
        creades.emplace_back(U("JX"), U("0003"));
        ASSERT_TRUE(c.ExecSQL(U("CREATE TABLE JXSBC (S_NUMERO INTEGER NOT NULL PRIMARY KEY, S_CONCEPTO VARCHAR(40), "
                                "S_NIF VARCHAR(14), S_TELEFAX VARCHAR(14), S_PERSONA VARCHAR(40))")));
        // Firebird needs the new table committed before rows can be inserted into it.
        ASSERT_TRUE(c.Commit());
        // The three good ones are the first and last of the 400 range and one of 410. 40010000 is
        // one past the end of its range, 41100000 lies outside the other, and 43000001 is a
        // customer.
        const struct {
            int numero;
            const char* nom;
        } subcomptes[] = {{40000001, "Bodegas Rueda"}, {40009999, "Cafes del Sur"}, {41000123, "Acreedor O'Neil"},
                          {40010000, "Fuera"}, {41100000, "Fuera"}, {43000001, "Cliente"}};
        for (const auto& sc : subcomptes)
            ASSERT_TRUE(c.ExecSQL(U("INSERT INTO JXSBC (S_NUMERO, S_CONCEPTO, S_NIF, S_TELEFAX, S_PERSONA) "
                                    "VALUES (:n, :c, 'B11111111', '955000000', 'Ana')"),
                                  {{U("n"), sc.numero}, {U("c"), U(sc.nom)}}))
                << c.LastError().message.toStdString();
        ASSERT_TRUE(c.Commit());
        // Closed before the import, which opens the source company by itself from the options.
        c.Close();
    }
    tZ72Opcions o = OpcionsImportacioProveidors();
    o.fPosaValorOpcio(U("Programa_Origen"), U("DRAVIK"));
    o.fPosaValorOpcio(U("Numero_Empresa_Origen_DRAVIK"), U("0003"));
    o.fPosaValorOpcio(U("Numero_Empresa_Origen_DRAVIK.ejercicio"), exercici);
    o.fPosaValorOpcio(U("Operacion"), U("0"));
    tZ72ImportacioDadesResultat r = tZ72ImportacioDades_B(context).Executa(tZ72ImportacioDadesPeticio::DeOpcions(o));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    // Three of the six sub-accounts fall within the two ranges.
    EXPECT_EQ(r.Escrites, 3);
    // Returns the first four columns of each row as one text. If the query can't be opened the
    // list is empty, and the comparison that follows fails.
    const auto text = [&](const char* sql) {
        QStringList files;
        dal::Query q(Empresa(), U(sql));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                files << q.Value(0).toString().trimmed() + u'|' + q.Value(1).toString().trimmed() + u'|'
                             + q.Value(2).toString().trimmed() + u'|' + q.Value(3).toString().trimmed();
        q.Close();
        Empresa().Commit();
        return files;
    };
    // A 400 sub-account gives its last digits, so 40009999 becomes 9999. A 410 one is moved up by
    // 10000 so that the two ranges don't collide: 41000123 becomes 10000 + 123 = 10123.
    EXPECT_EQ(text("SELECT P_NUMERO, P_EMPRESA, P_SUBCTA, P_TELEFAX FROM KDPRO ORDER BY P_NUMERO"),
              (QStringList{U("1|Bodegas Rueda|40000001|955000000"), U("9999|Cafes del Sur|40009999|955000000"),
                           U("10123|Acreedor O'Neil|41000123|955000000")}));
    EXPECT_EQ(Valor("SELECT P_NIF FROM KDPRO WHERE P_NUMERO=1").toString().trimmed(), U("B11111111"));

    // Another company of the module: its suppliers as they are, those present here kept.
    context.TancaBDEmpresa();
    context.EsborraBDEmpresa(U("KD"), exercici, U("0002"));
    ASSERT_TRUE(context.CreaBDEmpresa(exercici, U("0002"), false, te_edEstructura | te_edProcessos));
    creades.emplace_back(U("KD"), U("0002"));
    // Supplier 1 already exists in the destination under another name and 77 doesn't, so one row
    // tests the collision and the other the copy.
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(U("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_NIF) VALUES (1, 'Otra', 'X')")));
    ASSERT_TRUE(context.ConnexioEmpresa().ExecSQL(U("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA, P_NIF) VALUES (77, 'Vinos Toro', 'B77')")));
    context.ConnexioEmpresa().Commit();
    context.TancaBDEmpresa();
    // The import writes to the company that is open, so the first one has to be open again before
    // it runs.
    ASSERT_TRUE(context.ObraBDEmpresa(exercici, U("0001")));
    o = OpcionsImportacioProveidors();
    o.fPosaValorOpcio(U("Programa_Origen"), U("PADURE"));
    o.fPosaValorOpcio(U("Numero_Empresa_Origen_PADURE"), U("0002"));
    o.fPosaValorOpcio(U("Numero_Empresa_Origen_PADURE.ejercicio"), exercici);
    o.fPosaValorOpcio(U("Operacion"), U("0"));
    r = tZ72ImportacioDades_B(context).Executa(tZ72ImportacioDadesPeticio::DeOpcions(o));
    ASSERT_EQ(r.Resultat, 0) << r.Detall.toStdString();
    EXPECT_EQ(Valor("SELECT P_EMPRESA FROM KDPRO WHERE P_NUMERO=77").toString().trimmed(), U("Vinos Toro"));
    EXPECT_EQ(Valor("SELECT P_EMPRESA FROM KDPRO WHERE P_NUMERO=1").toString().trimmed(), U("Bodegas Rueda"));
    // Three from the first import plus supplier 77. Supplier 1 of the other company is neither
    // added nor written over the existing one.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDPRO").toInt(), 4);
}

// Instantiates the fixture's tests. The ones below are plain TEST cases, because they call
// functions that need no database.
EMPRESA_PROVA_MOTORS(Proveidors);

TEST(ProveidorsRegles, ContactDurations)
{
    struct Cas {
        QDate di;
        const char* hi;
        QDate df;
        const char* hf;
        const char* esperat;
    };
    const QDate d10(2026, 3, 10), d11(2026, 3, 11), d12(2026, 3, 12);
    // Under a day the text gives hours and minutes, as in 23 hours 45. From a day on it gives days
    // and rounded hours: 24 h 40 min is 1 day and 1 hour, and 47 h 50 min rounds up to 2 full
    // days. An empty start time counts as midnight, so 0001 is 1 minute.
    const Cas casos[] = {
        {d10, "0915", d10, "0915", ""},
        {d10, "0915", d10, "1147", "2 horas, 32 minutos"},
        {d10, "0900", d11, "0940", "1 día, 1 hora"},
        {d10, "0900", d11, "0845", "23 horas, 45 minutos"},
        {d10, "0900", d12, "0850", "2 días"},
        {d10, "1100", d10, "1000", "59 minutos"},
        {{}, "", {}, "", "Sin fechas"},
        {d10, "0900", {}, "", ""},
        {d10, "", d10, "0001", "1 minuto"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(CalculaDuradaContacteCRM(c.di, U(c.hi), c.df, U(c.hf)), U(c.esperat)) << c.hi << " " << c.hf;
}

TEST(ProveidorsRegles, PurchaseRightsReferencesAndSeriesGroups)
{
    // The four purchase channels have consecutive rights, while a sales channel or an empty one
    // gives 0.
    for (auto [canal, dret] : {std::pair{"P0", 39520}, {"P1", 39521}, {"P2", 39522}, {"P3", 39523}, {"C3", 0}, {"", 0}})
        EXPECT_EQ(DretDocumentCompra(U(canal)), dret) << canal;
    // The number shown depends on the channel: P3 takes the supplier's invoice number, P2 the
    // delivery note's and P1 the document's own.
    EXPECT_EQ(NumeroDocumentOperacio("P3", 31, 0, "FAC-1"), U("FAC-1"));
    EXPECT_EQ(NumeroDocumentOperacio("P2", 31, 7, "FAC-1"), U("7"));
    EXPECT_EQ(NumeroDocumentOperacio("P1", 31, 7, ""), U("31"));
    EXPECT_EQ(ReferenciaOperacio("P2", "A", 31, 7, ""), U("7"));
    for (auto [serie, grup] : {std::pair{"", 'A'}, {"A", 'A'}, {"_", 'N'}, {"B", 'B'}, {"I", 'B'}, {"J", char(0)}, {"Z", char(0)}})
        EXPECT_EQ(GrupSerieProveidor(U(serie)), grup) << serie;
}

// An accounting year from 1 July: July in row 1, June in row 12; the example of an opening 100
// against 40 and one month of 10.
TEST(ProveidorsRegles, BalancesOfAYearFromJuly)
{
    // Months without movements have no column in the map at all, so the function has to treat a
    // missing key as nothing moved.
    const QVariantMap fila{{"S_SUMA00_D", 100}, {"S_SUMA00_H", 40}, {"S_SUMA07_D", 10}, {"S_SUMA06_H", 200}};
    const tKDSaldosExercici s = OmpleSaldosExercici(fila, 7);
    // One row for the opening balance and twelve for the months.
    ASSERT_EQ(s.Files.size(), 13);
    EXPECT_EQ(s.Files[0].Saldo, Money::fromInteger(60));
    EXPECT_EQ(s.Files[1].Mes, 7);
    // Balances accumulate from the opening: 60 + 10 = 70.
    EXPECT_EQ(s.Files[1].Saldo, Money::fromInteger(70));
    // August has no movements, so its row is marked as having no balance instead of repeating the
    // 70.
    EXPECT_FALSE(s.Files[2].TeSaldo);
    EXPECT_EQ(s.Files[12].Mes, 6);
    // June comes last and still starts from July's 70, across the empty months: 70 - 200 = -130.
    EXPECT_EQ(s.Files[12].Saldo, Money::fromInteger(-130));
    // The totals include the opening: 100 + 10 on one side and 40 + 200 on the other. Their
    // difference must equal the last balance.
    EXPECT_EQ(s.TotalDeure, Money::fromInteger(110));
    EXPECT_EQ(s.TotalHaver, Money::fromInteger(240));
    EXPECT_EQ(s.Diferencia, Money::fromInteger(-130));
}

}  // namespace
