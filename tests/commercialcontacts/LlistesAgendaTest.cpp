// The agenda's wait lists on a company of each engine (which tasks each list holds, in which
// order, with which moments; a status change or a delete that the engine refuses leaves the list
// as it was), the pending list kept in step with one task, the legend's layout, the splitter and
// scale limits, and the configuration's filter texts with their stored form.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "KD.Operacions.Contactes_B.h"

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }
QDateTime DT(int a, int m, int d, int h, int mi) { return QDateTime(QDate(a, m, d), QTime(h, mi)); }

// Reduces a list to its keys, so one comparison checks both which tasks are present and their
// order.
QStringList Claus(const QList<tKDPlannerItem>& parLlista)
{
    QStringList r;
    for (const tKDPlannerItem& it : parLlista)
        r << it.DBKey;
    return r;
}

// Runs each test on a company database with the clock fixed at 10 March 2019, 10:00. Tests put
// rows in with Tasca, call the list functions through fB and fContext, then read the table again
// with Status or Valor, so the list in memory and the stored row are checked separately.
class LlistesAgenda : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this test the lines below would go on with a context that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        fB = std::make_unique<tKDCRMF_B>(context);
        // With the current moment fixed, the expected entries do not depend on the day the tests
        // are run.
        OnAraCRM = [] { return DT(2019, 3, 10, 10, 0); };
        BuidaAlarmesCRM();
    }
    void TearDown() override
    {
        // The hook is not a member of the fixture, so it would outlive the test. Cleared here, it
        // cannot hand the fixed moment to a later test in the same process.
        OnAraCRM = nullptr;
        BuidaAlarmesCRM();
        // fB was built on the context of the base fixture, so it is released before the base tears
        // down.
        fB.reset();
        EmpresaProva::TearDown();
    }
    // Writes the row with plain SQL, so the functions under test play no part in preparing their
    // own data. An invalid date is stored as NULL, which is how a test makes an unassigned task.
    // Hours are passed as text exactly as given, and the subject is derived from the number: task
    // 4 gets "T4".
    void Tasca(qint64 n, const char* usuari, const char* tarea, const QDate& fi, const char* hi, const QDate& ff,
               const char* hf, const char* status = "P")
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_STATUS, "
                "X_ASUNTO, X_TIP_DEST, X_NUM_CLI, X_DETALLE) VALUES (:n, :u, :t, :fi, :hi, :ff, :hf, :s, :a, 'C', NULL, "
                "'detalle')",
                {{"n", n}, {"u", U(usuari)}, {"t", U(tarea)}, {"fi", fi.isValid() ? QVariant(fi) : QVariant()},
                 {"hi", U(hi)}, {"ff", ff.isValid() ? QVariant(ff) : QVariant()}, {"hf", U(hf)}, {"s", U(status)},
                 {"a", QStringLiteral("T%1").arg(n)}});
    }
    // Every later update (or delete) of KDCRM fails in the engine.
    void RefusaEscriptures(const char* parQuan)
    {
        // parQuan is the event word, UPDATE or DELETE. It is pasted into the text because a
        // trigger definition takes no bound parameters. The trigger is not dropped in these tests,
        // so a test calls this after its last write that has to succeed.
        if (EsMySQL()) {
            Executa(QStringLiteral("CREATE TRIGGER TR_PROVA_NO BEFORE %1 ON KDCRM FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='NO'").arg(QLatin1String(parQuan)));
        } else {
            // In this dialect a trigger can only raise an exception that exists by name, so it is
            // created before the trigger that uses it.
            Executa(U("CREATE EXCEPTION E_PROVA_NO 'NO'"));
            Executa(QStringLiteral("CREATE TRIGGER TR_PROVA_NO FOR KDCRM BEFORE %1 AS BEGIN EXCEPTION E_PROVA_NO; END")
                        .arg(QLatin1String(parQuan)));
        }
    }
    // Reads the stored value rather than the list's. It is trimmed because a fixed-width column
    // can come back padded with blanks, which would break the comparison with a single letter.
    QString Status(qint64 n) { return Valor(U("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=:n"), {{"n", n}}).toString().trimmed(); }
    std::unique_ptr<tKDCRMF_B> fB;
    tKDContextItems fContext;
};

// Nine tasks that differ in user, dates, status or kind. For user X, tasks 1 and 2 have no date
// and go to the unassigned list; 4, 5, 6 and 9 start before 10 March and are pending; 7 is done, 8
// starts on the working date itself and 3 belongs to Y.
TEST_P(LlistesAgenda, EachListHoldsItsTasksInOrderWithTheirMoments)
{
    Tasca(1, "X", "V", QDate(), "", QDate(), "");                                    // unassigned
    Tasca(2, "X", "T", QDate(), "", QDate(), "");                                    // unassigned, hidden kind
    Tasca(3, "Y", "V", QDate(), "", QDate(), "");                                    // another user's
    Tasca(4, "X", "V", D(2019, 3, 9), "1500", D(2019, 3, 9), "1600");               // yesterday
    Tasca(5, "X", "C", D(2019, 3, 9), "930", D(2019, 3, 12), "1800");               // mail, earlier that day
    Tasca(6, "X", "V", D(2019, 3, 1), "0800", D(2019, 3, 1), "0900", "V");          // with alarm
    Tasca(7, "X", "V", D(2019, 3, 8), "0800", D(2019, 3, 8), "0900", "R");          // done
    Tasca(8, "X", "V", D(2019, 3, 10), "0800", D(2019, 3, 10), "0900");             // on the working date
    Tasca(9, "X", "T", D(2019, 3, 2), "0800", D(2019, 3, 2), "0900");               // hidden kind
    EXPECT_EQ(Claus(CarregaSenseAssignarCRM(*fB, fContext, U("X"), QString())), (QStringList{U("1"), U("2")}));
    // The last argument names the kinds to hide, not those to show: T takes out task 2.
    EXPECT_EQ(Claus(CarregaSenseAssignarCRM(*fB, fContext, U("X"), U("T"))), QStringList{U("1")});
    // Letters outside the kind table never reach the statement.
    EXPECT_EQ(Claus(CarregaSenseAssignarCRM(*fB, fContext, U("X"), U("T') OR ('1'='1"))), QStringList{U("1")});

    // The order is by start moment: 1 March, 2 March, then 9 March at 9:30 and at 15:00. Task 5
    // stores its hour as "930", which as plain text would sort after "1500", so this also checks
    // that hours are compared as times.
    const QList<tKDPlannerItem> p = CarregaPendentsCRM(*fB, fContext, U("X"), D(2019, 3, 10), QString());
    EXPECT_EQ(Claus(p), (QStringList{U("6"), U("9"), U("5"), U("4")}));
    // Fatal on purpose: the lines below index entries 2 and 3.
    ASSERT_EQ(p.size(), 4);
    // A mail task ends one minute after its start, whatever its stored end.
    EXPECT_EQ(p[2].ItemRealStartTime, DT(2019, 3, 9, 9, 30));
    EXPECT_EQ(p[2].ItemRealEndTime, DT(2019, 3, 9, 9, 31));
    // Task 4 is not a mail, so it keeps its stored end, unlike the entry before it.
    EXPECT_EQ(p[3].ItemRealEndTime, DT(2019, 3, 9, 16, 0));
    // The pending entries begin with their day.
    EXPECT_TRUE(p[3].Text.first().startsWith(U("09/03 "))) << p[3].Text.first().toStdString();
    EXPECT_EQ(Claus(CarregaPendentsCRM(*fB, fContext, U("X"), D(2019, 3, 10), U("T"))),
              (QStringList{U("6"), U("5"), U("4")}));
}

// Checks each status change in the entry as well as in the table, first with writes that succeed
// and then with the engine refusing them.
TEST_P(LlistesAgenda, AListEntryChangesOrLeavesOnlyAfterTheStoreWrote)
{
    Tasca(1, "X", "V", D(2019, 3, 9), "1500", D(2019, 3, 9), "1600", "V");
    Tasca(2, "X", "V", D(2019, 3, 8), "1500", D(2019, 3, 8), "1600", "A");
    Tasca(3, "X", "V", D(2019, 3, 8), "1000", D(2019, 3, 8), "1100", "P");
    // Read before any change, so that the first successful one can be seen to move the counter.
    const QString contador = LlegeixContadorCRM(context, U("X"));
    QList<tKDPlannerItem> l = CarregaPendentsCRM(*fB, fContext, U("X"), D(2019, 3, 10), QString());
    // Task 2 is cancelled (A) and is not loaded, while P and V both count as pending. Task 3
    // starts a day earlier, so task 1 is at index 1, the position used below.
    ASSERT_EQ(Claus(l), (QStringList{U("3"), U("1")}));
    // "VP" toggles: pending with alarm becomes pending, and the entry stays.
    EXPECT_EQ(PosaStatusEntradaCRM(*fB, fContext, l, 1, U("VP")), tKDResultatLlistaCRM::Fet);
    EXPECT_EQ(Status(1), U("P"));
    EXPECT_EQ(ObteStatus_DeItem(l[1]), U("P"));
    EXPECT_NE(LlegeixContadorCRM(context, U("X")), contador);
    // Done: the entry leaves.
    EXPECT_EQ(PosaStatusEntradaCRM(*fB, fContext, l, 1, U("R")), tKDResultatLlistaCRM::Fet);
    EXPECT_EQ(Claus(l), QStringList{U("3")});
    EXPECT_EQ(Status(1), U("R"));
    // "VP" on a cancelled task gives pending.
    QList<tKDPlannerItem> a;
    // The pending list does not hold the cancelled task, so its entry is built by hand with the
    // same key and status as the stored row.
    tKDPlannerItem it;
    it.DBKey = U("2");
    // The values go by position: key, start day and hour, end day and hour, user, kind, two
    // further fields, status, subject and one more text. Swapping two texts would still compile.
    ActualitzaAItem(fContext, tKDValorsTasca{U("2"), D(2019, 3, 8), U("1500"), D(2019, 3, 8), U("1600"), U("X"), U("V"),
                                             U("C"), U("7"), U("A"), U("T2"), U("d")}, it);
    a << it;
    EXPECT_EQ(PosaStatusEntradaCRM(*fB, fContext, a, 0, U("VP")), tKDResultatLlistaCRM::Fet);
    EXPECT_EQ(Status(2), U("P"));
    // The list has one entry, so index 5 must be reported as no entry and not read.
    EXPECT_EQ(PosaStatusEntradaCRM(*fB, fContext, a, 5, U("R")), tKDResultatLlistaCRM::SenseEntrada);

    // Refused by the engine: nothing changes, the entry stays.
    RefusaEscriptures("UPDATE");
    EXPECT_EQ(PosaStatusEntradaCRM(*fB, fContext, l, 0, U("R")), tKDResultatLlistaCRM::Error);
    EXPECT_EQ(Claus(l), QStringList{U("3")});
    EXPECT_EQ(ObteStatus_DeItem(l[0]), U("P"));
    EXPECT_EQ(Status(3), U("P"));
    // Unassigning also updates the row, so the same trigger refuses it. The values come from task
    // 3, the entry that stayed.
    tKDValorsTasca v = ValorsDeItem(l[0]);
    QList<tKDPlannerItem> senseAssignar;
    EXPECT_EQ(DesassignaTascaCRM(*fB, fContext, senseAssignar, v, U("X")), tKDResultatLlistaCRM::Error);
    // The target list must not gain a task whose row still has its dates.
    EXPECT_TRUE(senseAssignar.isEmpty());
}

TEST_P(LlistesAgenda, ADeleteThatFailsKeepsTheEntry)
{
    Tasca(1, "X", "V", QDate(), "", QDate(), "");
    Tasca(2, "X", "V", QDate(), "", QDate(), "");
    QList<tKDPlannerItem> l = CarregaSenseAssignarCRM(*fB, fContext, U("X"), QString());
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(EsborraEntradaCRM(*fB, l, 0), tKDResultatLlistaCRM::Fet);
    EXPECT_EQ(Claus(l), QStringList{U("2")});
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=1")).toInt(), 0);
    // The counter moves with a delete that succeeded only.
    const QString contador = LlegeixContadorCRM(context, U("X"));
    // Shows that the first delete moved the counter. Without it, a counter that never moves would
    // also pass the equality check after the refused delete.
    EXPECT_NE(contador, U("0"));
    // Installed only after the first delete and the reading of the counter, as no row can be
    // deleted from here on.
    RefusaEscriptures("DELETE");
    EXPECT_EQ(EsborraEntradaCRM(*fB, l, 0), tKDResultatLlistaCRM::Error);
    EXPECT_EQ(Claus(l), QStringList{U("2")});
    EXPECT_EQ(LlegeixContadorCRM(context, U("X")), contador);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=2")).toInt(), 1);
}

// Unassigning clears the stored dates, gives the task to the user passed and adds an entry to the
// list passed.
TEST_P(LlistesAgenda, UnassigningMovesTheTaskToTheListAndItsNewUser)
{
    Tasca(4, "X", "V", D(2019, 3, 9), "1500", D(2019, 3, 9), "1600");
    QList<tKDPlannerItem> p = CarregaPendentsCRM(*fB, fContext, U("X"), D(2019, 3, 10), QString());
    ASSERT_EQ(p.size(), 1);
    // Starts empty instead of being loaded, so key 4 can only come from the call itself.
    QList<tKDPlannerItem> s;
    EXPECT_EQ(DesassignaTascaCRM(*fB, fContext, s, ValorsDeItem(p[0]), U("Y")), tKDResultatLlistaCRM::Fet);
    EXPECT_EQ(Claus(s), QStringList{U("4")});
    EXPECT_EQ(ObteUsuario_DeItem(s[0]), U("Y"));
    EXPECT_TRUE(Valor(U("SELECT X_FECHA_I FROM KDCRM WHERE X_NUMERO=4")).isNull());
    // Loading again for Y shows that the stored row agrees with the entry added in memory.
    EXPECT_EQ(Claus(CarregaSenseAssignarCRM(*fB, fContext, U("Y"), QString())), QStringList{U("4")});
}

// TEST_P bodies run only once their suite is instantiated with parameters, so each parameterised
// fixture needs its own line like this one.
EMPRESA_PROVA_MOTORS(LlistesAgenda);

// Builds a pending entry of user X in memory, with no database. The subject is the key itself, so
// an entry refreshed with the subject "nou" can be told from an untouched one.
tKDPlannerItem Entrada(const char* n, const QDateTime& inici)
{
    tKDPlannerItem it;
    it.DBKey = U(n);
    it.ItemRealStartTime = inici;
    ActualitzaAItem({}, tKDValorsTasca{U(n), inici.date(), {}, {}, {}, U("X"), U("V"), {}, {}, U("P"), U(n), {}}, it);
    return it;
}

// An entry belongs to the list when its user is X, its status is P or V and its start is valid and
// before the working date. The call must add, move, refresh or remove the one task accordingly and
// leave the others in order.
TEST(PendentsAlDia, OneTaskChangedKeepsThePendingListInStep)
{
    const QDate treball = D(2019, 3, 10);
    // A function rather than a list, so each case starts from the same three entries whatever the
    // previous case did.
    auto llista = [] {
        return QList<tKDPlannerItem>{Entrada("1", DT(2019, 3, 1, 9, 0)), Entrada("2", DT(2019, 3, 5, 9, 0)),
                                     Entrada("3", DT(2019, 3, 8, 9, 0))};
    };
    // The dates stay empty because the new start and end are passed to the call as separate
    // arguments.
    auto valors = [](const char* n, const char* status, const char* usuari = "X") {
        return tKDValorsTasca{U(n), {}, {}, {}, {}, U(usuari), U("V"), {}, {}, U(status), U("nou"), {}};
    };
    // In the second case task 2 goes from 5 to 9 March, past task 3 on 8 March, which gives 1, 3,
    // 2. Task 4, new and starting on 2 March, falls between 1 and 2.
    struct { const char* n; const char* status; QDateTime inici; const char* usuari; QStringList claus; } casos[] = {
        {"2", "P", DT(2019, 3, 5, 9, 0), "X", {U("1"), U("2"), U("3")}},     // only the end changed: in place
        {"2", "P", DT(2019, 3, 9, 9, 0), "X", {U("1"), U("3"), U("2")}},     // a later start moves it
        {"4", "V", DT(2019, 3, 2, 9, 0), "X", {U("1"), U("4"), U("2"), U("3")}},
        {"2", "P", DT(2019, 3, 10, 8, 0), "X", {U("1"), U("3")}},            // on the working date: leaves
        {"2", "R", DT(2019, 3, 5, 9, 0), "X", {U("1"), U("3")}},             // done
        {"2", "P", QDateTime(), "X", {U("1"), U("3")}},                      // unassigned
        {"2", "P", DT(2019, 3, 5, 9, 0), "Y", {U("1"), U("3")}},             // another user's
        {"9", "A", DT(2019, 3, 5, 9, 0), "X", {U("1"), U("2"), U("3")}},     // not there, stays out
    };
    for (const auto& c : casos) {
        QList<tKDPlannerItem> l = llista();
        // For the unassigned case the start is invalid, and adding an hour to it gives an invalid
        // end too.
        CanviaMarcaPendentsCRM(l, {}, valors(c.n, c.status, c.usuari), c.inici, c.inici.addSecs(3600), treball, U("X"));
        EXPECT_EQ(Claus(l), c.claus) << c.n << ' ' << c.status << ' ' << c.inici.toString().toStdString();
    }
    QList<tKDPlannerItem> l = llista();
    // Keys alone cannot show that an entry was refreshed, so this case checks its contents. The
    // end passed is invalid, and the entry still stays because its start is valid.
    CanviaMarcaPendentsCRM(l, {}, valors("2", "V"), DT(2019, 3, 5, 9, 0), {}, treball, U("X"));
    EXPECT_EQ(ObteStatus_DeItem(l[1]), U("V"));
    EXPECT_EQ(ObteAsunto_DeItem(l[1]), U("nou"));
}

TEST(LlegendaAgenda, EntriesShareTheWidthAndHiddenKindsTakeNone)
{
    // Seven entries in 400 pixels: six of 42 and the last of 47, from 46, 6 apart.
    const tKDDisposicioLlegendaCRM d = DisposaLlegendaCRM(400, U("1"), QString());
    ASSERT_FALSE(d.TotesFiltrades);
    QList<int> amples, lefts;
    for (const auto& e : d.Entrades)
        if (e.Visible) {
            amples << e.Width;
            lefts << e.Left;
        }
    // The seven widths add up to 299 pixels: 299 / 7 gives 42 with 5 left over, and the last entry
    // takes them, 47. Each left edge is 42 + 6 = 48 after the one before, and the last entry ends
    // at 334 + 47 = 381.
    EXPECT_EQ(amples, (QList<int>{42, 42, 42, 42, 42, 42, 47}));
    EXPECT_EQ(lefts, (QList<int>{46, 94, 142, 190, 238, 286, 334}));
    EXPECT_FALSE(d.Entrades[6].Visible);  // definables 2 and 3 are not in use
    // Seven entries are visible and index 6 is not, so at least one visible entry comes after it.
    // The even step of 48 therefore shows that a hidden entry takes no gap either.
    EXPECT_EQ(d.Entrades[6].Width, 0);

    // Six kinds always exist and each definable in use adds one. With "ADVTC23" and no definables,
    // 2 and 3 hide nothing and only R remains; with "3" in use and a filter of unknown letters, 6
    // + 1 = 7 show.
    struct { const char* definibles; const char* filtre; int visibles; bool totes; } casos[] = {
        {"", "O", 6, false},                 // correspondence has no entry: everything shows
        {"", "ADVTCR", 0, true},             // every kind hidden
        {"12", "ADVTCR12", 0, true},
        {"", "2", 6, false},                 // a kind no longer defined counts for nothing
        {"", "ADVTC23", 1, false},
        {"3", "ZZ", 7, false},               // letters of no kind
    };
    for (const auto& c : casos) {
        const tKDDisposicioLlegendaCRM r = DisposaLlegendaCRM(400, U(c.definibles), U(c.filtre));
        EXPECT_EQ(r.TotesFiltrades, c.totes) << c.filtre;
        int n = 0;
        for (const auto& e : r.Entrades) {
            n += e.Visible;
            EXPECT_GE(e.Width, 0) << c.filtre;
            EXPECT_TRUE(e.Visible || e.Width == 0) << c.filtre;
        }
        EXPECT_EQ(n, c.visibles) << c.filtre;
    }
    // Narrower than its margins: no negative width.
    for (const auto& e : DisposaLlegendaCRM(30, U("123"), QString()).Entrades)
        EXPECT_GE(e.Width, 0);
}

TEST(LlegendaAgenda, DropsOutsideTheYearsHiddenKindsAndOtherColumnsAreRefused)
{
    // The year before the company year is still accepted: for 2019, 1 January 2018 passes and the
    // day before does not. The column's user matters only when altres is true, and then X's own
    // column needs no right. An invalid day is refused even with the right.
    struct { QDate dia; const char* lletra; const char* filtre; bool altres; const char* columna; bool dret; bool ok; } casos[] = {
        {D(2017, 12, 31), "V", "", false, "X", false, false},   // company year 2019: 2017 is out
        {D(2018, 1, 1), "V", "", false, "X", false, true},
        {D(2018, 1, 1), "", "", false, "X", false, true},        // a wait-list entry
        {D(2019, 5, 1), "C", "AC", false, "X", false, false},   // a hidden kind
        {D(2019, 5, 1), "", "AC", false, "X", false, true},      // entries are not kinds
        {D(2019, 5, 1), "V", "", true, "Y", false, false},       // another user's column without right
        {D(2019, 5, 1), "V", "", true, "Y", true, true},
        {D(2019, 5, 1), "V", "", true, "X", false, true},
        {QDate(), "V", "", false, "X", true, false},
    };
    // An empty letter becomes the null QChar, which marks a wait-list entry and so is not matched
    // against the hidden kinds.
    for (const auto& c : casos)
        EXPECT_EQ(AcceptaDeixarAgendaCRM(c.dia, 2019, *c.lletra ? QChar(QLatin1Char(*c.lletra)) : QChar(), U(c.filtre),
                                         c.altres, U(c.columna), U("X"), c.dret),
                  c.ok)
            << c.dia.toString().toStdString() << ' ' << c.lletra << ' ' << c.filtre << ' ' << c.columna;
}

// The full agenda right is required first; without it the right over others does not help. On the
// own pages it is enough. On the other users' page, another's column also needs the full right
// over others, or the insert-only right when ambAlta says that adding counts.
TEST(LlegendaAgenda, TheAgendaRightOnTheOtherUsersPageFollowsTheColumnShown)
{
    // Full right on the agenda, full right over other users, insert-only right over them.
    struct { bool total, totalAltres, altaAltres, altres; const char* columna; bool ambAlta, ok; } casos[] = {
        {false, true, false, false, "X", true, false},  // no full right on the agenda: nothing
        {true, false, false, false, "Y", false, true},  // own pages: the agenda right alone
        {true, true, false, true, "Y", false, true},    // full right over other users
        {true, false, false, true, "X", false, true},   // one's own column
        {true, false, false, true, "Y", false, false},  // another's column without right
        {true, false, true, true, "Y", true, true},     // insert-only: adding to another's column
        {true, false, true, true, "Y", false, false},   // ...but not deleting or changing there
        {true, false, true, true, "", true, true},
        {true, false, false, true, "", true, false},    // no column user is nobody's own
    };
    for (const auto& c : casos) {
        tKDDretsAgendaCRM d;
        d.TotalAgenda = c.total;
        d.TotalAltres = c.totalAltres;
        d.AltaAltres = c.altaAltres;
        EXPECT_EQ(DretAgendaCRM(d, c.altres, U(c.columna), U("X"), c.ambAlta), c.ok)
            << c.total << c.totalAltres << c.altaAltres << c.altres << ' ' << c.columna << ' ' << c.ambAlta;
    }
}

TEST(LlegendaAgenda, SplitterAndScaleLimits)
{
    // Both ends are tested from each side: 624 and 803 are the first and last sizes accepted.
    struct { int mida; bool ok; } vert[] = {{623, false}, {624, true}, {700, true}, {803, true}, {804, false}};
    for (const auto& c : vert)
        EXPECT_EQ(SplitterVertPotCanviarCRM(c.mida), c.ok) << c.mida;
    EXPECT_FALSE(SplitterHorzRightTopPotCanviarCRM(170));
    EXPECT_TRUE(SplitterHorzRightTopPotCanviarCRM(171));
    EXPECT_FALSE(SplitterHorzRightBottomPotCanviarCRM(100));
    EXPECT_TRUE(SplitterHorzRightBottomPotCanviarCRM(101));
    // Here the accepted range also has an upper end: with 600 as the second argument it runs from
    // 168 to 399.
    EXPECT_FALSE(SplitterHorzLeftPotCanviarCRM(167, 600));
    EXPECT_TRUE(SplitterHorzLeftPotCanviarCRM(168, 600));
    EXPECT_TRUE(SplitterHorzLeftPotCanviarCRM(399, 600));
    EXPECT_FALSE(SplitterHorzLeftPotCanviarCRM(400, 600));
    // The scale moves by the step given but stays between 24 and 100: a step beyond either end
    // returns the limit itself.
    EXPECT_EQ(PasEscalaAgendaCRM(100, 1), 100);
    EXPECT_EQ(PasEscalaAgendaCRM(99, 1), 100);
    EXPECT_EQ(PasEscalaAgendaCRM(24, -1), 24);
    EXPECT_EQ(PasEscalaAgendaCRM(25, -1), 24);
}

TEST(ConfiguracioAgenda, FilterTexts)
{
    QString f = U("A");
    // Toggling adds a letter that is absent and removes one that is present. From "A", C and V are
    // added at the end, and toggling C again leaves "AV".
    CommutaLletraFiltreCRM(f, u'C');
    CommutaLletraFiltreCRM(f, u'V');
    EXPECT_TRUE(f.endsWith(U("CV")));
    CommutaLletraFiltreCRM(f, u'C');
    EXPECT_EQ(f, U("AV"));
    // Names are trimmed and each is closed by a bar, the last one included.
    EXPECT_EQ(TextFiltreAltresUsuarisCRM({U("X"), U(" Y ")}), U("X|Y|"));
    // When read back, a name counts only if a bar closes it, so "X|Y" gives X alone. Blank names
    // are dropped and the rest are trimmed.
    struct { const char* text; QStringList llista; } casos[] = {
        {"X|Y|", {U("X"), U("Y")}}, {"X| |Y|", {U("X"), U("Y")}}, {"X|Y", {U("X")}}, {"", {}}, {" X |  Y|", {U("X"), U("Y")}}};
    for (const auto& c : casos)
        EXPECT_EQ(LlistaFiltreAltresUsuarisCRM(U(c.text)), c.llista) << c.text;
    // Blanks around a name do not make lists differ, but order and length do.
    EXPECT_TRUE(LlistesIgualsCRM({U("X"), U("Y")}, {U("X"), U("Y ")}));
    EXPECT_FALSE(LlistesIgualsCRM({U("Y"), U("X")}, {U("X"), U("Y")}));
    EXPECT_FALSE(LlistesIgualsCRM({U("X")}, {U("X"), U("Y")}));
}

// Needs only the company context of the base, with neither the fixed clock nor the task list
// object.
class ConfiguracioGuardada : public EmpresaProva {};

// Choosing all the users is stored as no choice at all, so an empty stored list means that nobody
// is filtered out.
TEST_P(ConfiguracioGuardada, EveryUserChosenDeletesTheStoredChoice)
{
    const QStringList tots{U("A"), U("B"), U("X")};
    EXPECT_EQ(AplicaFiltreUsuarisConfigCRM(context, U("X"), U("B|X|"), tots), (QStringList{U("B"), U("X")}));
    QStringList guardats;
    FiltreUsuarisCRM(context, U("X"), guardats);
    EXPECT_EQ(guardats, (QStringList{U("B"), U("X")}));
    // The call still returns the full list to use now, although nothing remains stored.
    EXPECT_EQ(AplicaFiltreUsuarisConfigCRM(context, U("X"), U("A|B|X|"), tots), tots);
    // Emptied first, so the names read earlier cannot be taken for stored ones.
    guardats.clear();
    FiltreUsuarisCRM(context, U("X"), guardats);
    EXPECT_TRUE(guardats.isEmpty());

    EXPECT_TRUE(AplicaFiltreTasquesConfigCRM(context, U("X"), U("CV"), QString()));
    EXPECT_EQ(FiltreTasquesCRM(context, U("X")), U("CV"));
    // The result tells whether the set of kinds changed from the last argument. "VC" against "CV"
    // holds the same letters in another order, so it is no change.
    EXPECT_FALSE(AplicaFiltreTasquesConfigCRM(context, U("X"), U("VC"), U("CV")));
    // An empty filter counts as a change from "CV" and leaves no stored kinds.
    EXPECT_TRUE(AplicaFiltreTasquesConfigCRM(context, U("X"), QString(), U("CV")));
    EXPECT_TRUE(FiltreTasquesCRM(context, U("X")).isEmpty());
}

EMPRESA_PROVA_MOTORS(ConfiguracioGuardada);

}  // namespace
