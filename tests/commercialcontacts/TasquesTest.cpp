// The agenda's task store on a company of each engine: the planner queries with one fixture and
// the same answers everywhere, numbering and duplication at the end of the range, the
// single-purpose updates, the change counter with two writers, the alarm schedule on a fixed
// clock, and who may see or change another user's task.
#include "EmpresaProva.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.KDCRRA.h"
#include "KD.Operacions.Contactes_B.h"

#include <QTimer>
#include <mutex>
#include <thread>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }
QDateTime DT(int a, int m, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, mi, s, ms));
}

// The task object fB works on the fixture's company, and its clock is fAra instead of the real
// time. The clock hook, the timer hook and the scheduled alarm are globals that outlive a test, so
// they are set or cleared on the way in and again on the way out.
class Tasques : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The setting is written and read again before fB is built, so the object starts from the
        // values of the test.
        Executa("UPDATE KDINI SET I_CRM_INT=3");
        context.RefrescaValorsTaulaINI();
        fB = std::make_unique<tKDCRMF_B>(context);
        fAra = DT(2026, 3, 15, 10, 17, 42);
        // The lambda reads fAra at each call, so a test moves the clock by assigning to it. It
        // holds the fixture's address and must not outlive it.
        OnAraCRM = [this] { return fAra; };
        BuidaAlarmesCRM();
    }
    void TearDown() override
    {
        // The hooks go first: one points into this fixture, the other to a timer that was local to
        // the test body and no longer exists. fB goes before the base TearDown because it was
        // built on the context.
        OnAraCRM = nullptr;
        OnDonaTimerAlarmesCRM = nullptr;
        BuidaAlarmesCRM();
        fB.reset();
        EmpresaProva::TearDown();
    }
    // One task; a null date leaves the task unassigned.
    void Tasca(qint64 n, const char* usuari, const char* tarea, const QDate& fi, const char* hi, const QDate& ff,
               const char* hf, const char* status = "P", const char* assumpte = "")
    {
        // Every task carries the detail "detalle" and the old stamp of 1 January 2020 at 0000. A
        // test can thus see whether an operation stamped a row, copied the stamp or left it alone.
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_STATUS, "
                "X_ASUNTO, X_TIP_DEST, X_NUM_CLI, X_DETALLE, X_FECHA_R, X_HORA_R) VALUES (:n, :u, :t, :fi, :hi, :ff, :hf, "
                ":s, :a, 'C', NULL, :det, :fr, '0000')",
                {{"n", n}, {"u", U(usuari)}, {"t", U(tarea)}, {"fi", fi.isValid() ? QVariant(fi) : QVariant()},
                 {"hi", U(hi)}, {"ff", ff.isValid() ? QVariant(ff) : QVariant()}, {"hf", U(hf)}, {"s", U(status)},
                 {"a", U(assumpte)}, {"det", U("detalle")}, {"fr", D(2020, 1, 1)}});
    }
    // Column names are put in capitals, so the tests can look them up the same way whatever case
    // an engine returns. A missing row gives an empty map, which is how a deletion is checked.
    QVariantMap Fila(qint64 n)
    {
        dal::Query q(Empresa(), U("SELECT * FROM KDCRM WHERE X_NUMERO=:n"));
        q.SetParam(U("n"), n);
        QVariantMap r;
        if (q.Open() && !q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                r.insert(q.FieldName(i).toUpper(), q.Value(i));
        return r;
    }
    // The planner's rows as "number start-end" texts in their order.
    QStringList Planner(const QString& usuari, const QStringList& altres, const QString& filtre, const QDate& data,
                        tCRMTipusPlanner tipus)
    {
        // The text "3 150930-151000" is task 3 from day 15 at 09:30 to day 15 at 10:00. Month and
        // year are not in it, so the fixture rows must differ by day and hour within a window.
        QStringList r;
        EXPECT_TRUE(fB->ObraQueryCRM(usuari, altres, filtre, data, tipus))
            << fB->QueryCRM()->LastError().message.toStdString();
        for (const QVariantMap& f : fB->FilesQueryCRM())
            r << f.value(U("KEYFIELD")).toString().trimmed() + u' '
                     + f.value(U("STARTTIME")).toDateTime().toString(U("ddHHmm")) + u'-'
                     + f.value(U("ENDTIME")).toDateTime().toString(U("ddHHmm"));
        return r;
    }
    std::unique_ptr<tKDCRMF_B> fB;
    QDateTime fAra;
};

// One fixture for every planner case: the rows and their moments must read the same on each engine.
TEST_P(Tasques, PlannerQueriesSelectTheirWindowOnEveryEngine)
{
    // The weekly window around 15 March reaches seven days to each side, 8 to 22 March, both
    // included. Tasks 1 and 8 miss it by one day; task 2 enters by its end and task 7 by its
    // start.
    Tasca(1, "X", "V", D(2026, 3, 7), "0900", D(2026, 3, 7), "1000");       // before the week
    Tasca(2, "X", "V", D(2026, 3, 1), "0900", D(2026, 3, 8), "1000");       // ends on its first day
    Tasca(3, "X", "T", D(2026, 3, 15), "930", D(2026, 3, 15), "1000");      // "930" is 09:30
    // Mail (C) and correspondence (O) take one minute from their start, whatever end is stored:
    // this one reads 0905 to 0906, not 1700.
    Tasca(4, "X", "C", D(2026, 3, 15), "0905", D(2026, 3, 15), "1700");     // mail: one minute
    // Its stored end falls on the 15th, yet the day view of the 15th leaves it out, because its
    // minute belongs to the 14th. The week shows it.
    Tasca(5, "X", "O", D(2026, 3, 14), "1200", D(2026, 3, 15), "1200");     // correspondence of the day before
    Tasca(6, "X", "O", D(2026, 3, 15), "1200", D(2026, 3, 15), "1300");     // correspondence of the day
    Tasca(7, "X", "R", D(2026, 3, 22), "1800", D(2026, 3, 23), "0800");     // starts on the week's last day
    Tasca(8, "X", "V", D(2026, 3, 23), "0800", D(2026, 3, 23), "0900");     // after the week
    // The quote in the user code has to reach the database as part of a value, both as the user of
    // the planner and in the list of other users.
    Tasca(9, "O'NEIL", "V", D(2026, 3, 15), "0800", D(2026, 3, 15), "0830");
    Tasca(10, "Y", "D", D(2026, 3, 15), "1100", D(2026, 3, 15), "1200");
    // The month view takes the calendar month. This task on the leap day belongs to February 2024,
    // while its neighbours of 31 January and 1 March stay out.
    Tasca(11, "X", "V", D(2024, 2, 29), "1000", D(2024, 2, 29), "1100");
    Tasca(12, "X", "V", D(2024, 1, 31), "1000", D(2024, 1, 31), "1100");
    Tasca(13, "X", "V", D(2024, 3, 1), "1000", D(2024, 3, 1), "1100");
    // A task without dates has no place in time, so no planner case below may return it.
    Tasca(14, "X", "V", QDate(), "", QDate(), "");                          // unassigned

    struct Cas {
        const char* nom;
        QString usuari;
        QStringList altres;
        QString filtre;
        QDate data;
        tCRMTipusPlanner tipus;
        QStringList esperat;
    };
    // The filter lists the kinds to hide: "C'O) x" hides mail and correspondence and leaves task
    // 3. With other users given, X's own tasks drop out, and filter V hides task 9 as well, so
    // only 10 is left. An empty user with no others means every user. The expected rows run in
    // order of their start.
    const QList<Cas> casos = {
        {"week of 15 March", U("X"), {}, {}, D(2026, 3, 15), tSemanal,
         {U("2 010900-081000"), U("5 141200-141201"), U("4 150905-150906"), U("3 150930-151000"),
          U("6 151200-151201"), U("7 221800-230800")}},
        {"day with mail and correspondence", U("X"), {}, {}, D(2026, 3, 15), tDiario,
         {U("4 150905-150906"), U("3 150930-151000"), U("6 151200-151201")}},
        {"kinds C and O hidden, junk letters ignored", U("X"), {}, U("C'O) x"), D(2026, 3, 15), tDiario,
         {U("3 150930-151000")}},
        {"February 2024", U("X"), {}, {}, D(2024, 2, 15), tMensual, {U("11 291000-291100")}},
        {"a user code with a quote", U("O'NEIL"), {}, {}, D(2026, 3, 15), tDiario, {U("9 150800-150830")}},
        {"two other users", U("X"), {U("Y"), U("O'NEIL")}, U("V"), D(2026, 3, 15), tDiarioOtrosUsuarios,
         {U("10 151100-151200")}},
        {"every user", QString(), {}, U("CO"), D(2026, 3, 15), tDiario,
         {U("9 150800-150830"), U("3 150930-151000"), U("10 151100-151200")}},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(Planner(c.usuari, c.altres, c.filtre, c.data, c.tipus), c.esperat) << c.nom;

    // The planner's columns in their order, the correspondence detail a blank.
    ASSERT_TRUE(fB->ObraQueryCRM(U("X"), {}, {}, D(2026, 3, 15), tDiario));
    const QStringList columnes = {U("KEYFIELD"), U("STARTTIME"), U("ENDTIME"), U("SUBJECT"), U("X_NUMERO")};
    // The columns are compared by position, so a new column placed before one of these five would
    // show up here.
    for (int i = 0; i < columnes.size(); ++i)
        EXPECT_EQ(fB->QueryCRM()->FieldName(i).toUpper(), columnes[i]);
    const QList<QVariantMap> files = fB->FilesQueryCRM();
    // The rows are indexed next, so a wrong count has to stop the test.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].value(U("X_DETALLE")).toString(), U("detalle"));
    // The third row is task 6, of kind O. Its stored detail is "detalle" like the others, but the
    // planner query replaces it with a blank, while the mail in the first row keeps its text.
    EXPECT_EQ(files[2].value(U("X_DETALLE")).toString().trimmed(), QString());
}

TEST_P(Tasques, NumbersFromOneAndPastATakenNumber)
{
    // An empty table has no highest number, and the numbering then starts at 1.
    EXPECT_EQ(DonaSeguentNumeroCRM(Empresa()), 1);
    Tasca(7, "X", "V", D(2026, 3, 15), "0900", D(2026, 3, 15), "1000");
    // A second workstation takes 8 between the read of the maximum and the insertion.
    dal::Connection altra;
    // A second connection with the same parameters plays the other workstation, so its row 8
    // collides with the insertion below as a real key error of the engine.
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    QList<qint64> provats;
    tZ72BDError error = bdErr_No;
    QString camp;
    // AltaNumeroAutomatic offers a number to the callback and goes by the error kind it returns.
    // bdErr_ClaveRepetida leads to an offer of the next number, here 9 after 8, and bdErr_No ends
    // the search.
    const bool ok = fB->AltaNumeroAutomatic(
        [&](qint64 n) {
            provats << n;
            // Only the first offer is disturbed; otherwise the other workstation would insert 8
            // twice.
            if (provats.size() == 1) {
                EXPECT_TRUE(altra.ExecSQL(U("INSERT INTO KDCRM (X_NUMERO, X_USUARIO) VALUES (8, 'Y')")));
            }
            dal::Query q(Empresa(), U("INSERT INTO KDCRM (X_NUMERO, X_USUARIO) VALUES (:n, 'X')"));
            q.SetParam(U("n"), n);
            if (q.Exec())
                return bdErr_No;
            // Engines report a repeated key in different ways, so the engine is passed along with
            // the error to recognise it.
            return EsClauRepetidaBD(q.LastError(), Empresa().engine()) ? bdErr_ClaveRepetida : bdErr_Otro;
        },
        error, camp);
    EXPECT_TRUE(ok);
    EXPECT_EQ(provats, (QList<qint64>{8, 9}));
    EXPECT_EQ(Fila(9).value(U("X_USUARIO")).toString().trimmed(), U("X"));

    // By hand: the last number is allowed, one more is refused.
    struct { const char* numero; bool ok; } casos[] = {{"99999999", true}, {"100000000", false}, {"12", true}};
    for (const auto& c : casos) {
        // Both outputs are cleared in each round, so a refusal cannot pass on values left from an
        // earlier one.
        error = bdErr_No;
        camp.clear();
        EXPECT_EQ(tKDCRMF_B::NumeroDinsRang(U(c.numero), error, camp), c.ok) << c.numero;
        if (!c.ok) {
            // Numbers have eight digits at most. The refusal also names the field concerned, so
            // the caller can point to it.
            EXPECT_EQ(error, bdErr_ClaveMaximaSuperada);
            EXPECT_EQ(camp, U("Codi"));
        }
    }
}

TEST_P(Tasques, DuplicatesUnderTheNextNumberButNeverTheLast)
{
    Tasca(5, "X", "T", D(2026, 3, 15), "0900", D(2026, 3, 15), "0930", "V", "LLAMAR");
    QString desti;
    // The highest number is 5, so the copy goes under 6, returned as text. The user is the one
    // given, while subject, status, dates and detail come from the source.
    ASSERT_TRUE(fB->KDCRMDuplicaRegistreCRM(U("5"), U("Y"), desti));
    EXPECT_EQ(desti, U("6"));
    const QVariantMap copia = Fila(6);
    EXPECT_EQ(copia.value(U("X_USUARIO")).toString().trimmed(), U("Y"));
    EXPECT_EQ(copia.value(U("X_ASUNTO")).toString().trimmed(), U("LLAMAR"));
    EXPECT_EQ(copia.value(U("X_STATUS")).toString().trimmed(), U("V"));
    EXPECT_EQ(copia.value(U("X_FECHA_I")).toDate(), D(2026, 3, 15));
    EXPECT_EQ(copia.value(U("X_DETALLE")).toString(), U("detalle"));
    EXPECT_NE(copia.value(U("X_FECHA_R")).toDate(), D(2020, 1, 1));  // no stamp copied

    // The next number would now be 99999999. NumeroDinsRang accepts that number typed by hand, but
    // a copy is not given it.
    Tasca(99999998, "X", "V", D(2026, 3, 15), "0900", D(2026, 3, 15), "1000");
    EXPECT_FALSE(fB->KDCRMDuplicaRegistreCRM(U("5"), U("X"), desti));
    EXPECT_FALSE(fB->KDCRMDuplicaRegistreCRM(U("404"), U("X"), desti));
    // Tasks 5, 6 and 99999998: the refused copies left no row behind.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCRM").toInt(), 3);
}

TEST_P(Tasques, SinglePurposeUpdatesStampAndChangeOnlyTheirColumns)
{
    fAra = DT(2026, 3, 15, 10, 17, 42);
    // The four tasks differ in what is missing, because the updates fill in a start or an end only
    // where there is none.
    Tasca(1, "X", "C", QDate(), "", D(2026, 3, 20), "1500");  // pending mail without start
    Tasca(2, "X", "V", QDate(), "", QDate(), "");              // visit without start
    Tasca(3, "X", "V", D(2026, 3, 15), "0900", D(2026, 3, 16), "1000", "P", "VISITA");
    Tasca(4, "X", "V", D(2026, 3, 15), "0900", D(2026, 3, 15), "1000");

    // The missing start becomes the current half-hour slot, 10:17 giving 1000, while the stored
    // end of 20 March at 1500 is kept. The stamp in X_HORA_R holds the real minute, 1017.
    ASSERT_TRUE(fB->KDCRMActualitzaARealitzatRegistreCRM(U("1"), false, true));
    QVariantMap f = Fila(1);
    EXPECT_EQ(f.value(U("X_STATUS")).toString(), U("R"));
    EXPECT_EQ(f.value(U("X_FECHA_I")).toDate(), D(2026, 3, 15));
    EXPECT_EQ(f.value(U("X_HORA_I")).toString(), U("1000"));  // rounded down to the 30-minute slot
    EXPECT_EQ(f.value(U("X_FECHA_F")).toDate(), D(2026, 3, 20));
    EXPECT_EQ(f.value(U("X_HORA_F")).toString(), U("1500"));
    EXPECT_EQ(f.value(U("X_FECHA_R")).toDate(), D(2026, 3, 15));
    EXPECT_EQ(f.value(U("X_HORA_R")).toString(), U("1017"));

    // With neither start nor end, the task gets the current slot and ends one slot later: 1000 to
    // 1030.
    ASSERT_TRUE(fB->KDCRMActualitzaARealitzatRegistreCRM(U("2"), false, false));
    f = Fila(2);
    EXPECT_EQ(f.value(U("X_HORA_I")).toString(), U("1000"));
    EXPECT_EQ(f.value(U("X_HORA_F")).toString(), U("1030"));

    // Both dates move to the given day, although the task ran over two days before, and the hours
    // cover it from 0000 to 2359.
    ASSERT_TRUE(fB->KDCRMActualitzaTotElDiaRegistreCRM(U("3"), D(2026, 5, 3)));
    f = Fila(3);
    EXPECT_EQ(f.value(U("X_FECHA_I")).toDate(), D(2026, 5, 3));
    EXPECT_EQ(f.value(U("X_HORA_I")).toString(), U("0000"));
    EXPECT_EQ(f.value(U("X_FECHA_F")).toDate(), D(2026, 5, 3));
    EXPECT_EQ(f.value(U("X_HORA_F")).toString(), U("2359"));

    // Taking a task off the calendar clears dates and hours and hands it to the given user.
    // Subject, kind and recipient type must survive.
    ASSERT_TRUE(fB->KDCRMActualitzaItemSenseAssignarRegistreCRM(U("3"), U("Y")));
    f = Fila(3);
    EXPECT_TRUE(f.value(U("X_FECHA_I")).isNull());
    EXPECT_TRUE(f.value(U("X_FECHA_F")).isNull());
    EXPECT_EQ(f.value(U("X_HORA_I")).toString().trimmed(), QString());
    EXPECT_EQ(f.value(U("X_HORA_F")).toString().trimmed(), QString());
    EXPECT_EQ(f.value(U("X_USUARIO")).toString().trimmed(), U("Y"));
    EXPECT_EQ(f.value(U("X_ASUNTO")).toString().trimmed(), U("VISITA"));
    EXPECT_EQ(f.value(U("X_TAREA")).toString(), U("V"));
    EXPECT_EQ(f.value(U("X_TIP_DEST")).toString(), U("C"));

    // This update moves dates, hours and user together; the status has a call of its own just
    // below.
    ASSERT_TRUE(fB->KDCRMActualitzaRegistreCRM(U("4"), D(2026, 3, 16), U("1100"), D(2026, 3, 16), U("1130"), U("Z")));
    f = Fila(4);
    EXPECT_EQ(f.value(U("X_HORA_I")).toString(), U("1100"));
    EXPECT_EQ(f.value(U("X_USUARIO")).toString().trimmed(), U("Z"));
    ASSERT_TRUE(fB->KDCRMActualitzaStatusRegistreCRM(U("4"), U("A")));
    EXPECT_EQ(Fila(4).value(U("X_STATUS")).toString(), U("A"));
    // A task another workstation deleted counts as done; a number that is not one fails.
    EXPECT_TRUE(fB->KDCRMActualitzaDataHoraRectificacioRegistreCRM(U("404")));
    EXPECT_FALSE(fB->KDCRMActualitzaDataHoraRectificacioRegistreCRM(U("1 OR 1=1")));
    // The empty map from Fila shows that the row is gone.
    ASSERT_TRUE(fB->KDCRMEsborraRegistreCRM(U("4")));
    EXPECT_TRUE(Fila(4).isEmpty());

    // The date goes in and out through the same variable. X's earliest start left is 15 March
    // 2026, and the answer is 1 January of that year; a user without tasks leaves the date as it
    // was passed in.
    QDate minim = D(2026, 6, 1);
    fB->BuscaDataMinimaUsuaris(U("X"), minim, D(2026, 6, 1));
    EXPECT_EQ(minim, D(2026, 1, 1));
    minim = D(2026, 6, 1);
    fB->BuscaDataMinimaUsuaris(U("NADIE"), minim, D(2025, 1, 1));
    EXPECT_EQ(minim, D(2026, 6, 1));
}

// The bump is one statement: two workstations bumping at once never lose a change.
TEST_P(Tasques, CounterCountsEveryBumpOfTwoWorkstationsAndWraps)
{
    // A user without a row in KDCRC reads as 0, and the first bump makes the row with 1.
    EXPECT_EQ(LlegeixContadorCRM(context, U("X")), U("0"));
    ASSERT_TRUE(IncrementaContadorCRM(context, U("X")));
    EXPECT_EQ(LlegeixContadorCRM(context, U("X")), U("1"));
    // 9999 is the last value, so the next bump goes back to 0. Readers can only compare the
    // counter for a difference, not for a larger value.
    Executa("UPDATE KDCRC SET X_CONTADOR=9999 WHERE X_USUARIO='X'");
    ASSERT_TRUE(IncrementaContadorCRM(context, U("X")));
    EXPECT_EQ(LlegeixContadorCRM(context, U("X")), U("0"));
    ASSERT_TRUE(IncrementaContadorCRM(context, U("O'NEIL")));
    EXPECT_EQ(LlegeixContadorCRM(context, U("O'NEIL")), U("1"));

    // The parameters are copied before the threads start, so the threads share only this list and
    // the atomic counter and not the fixture's connection.
    const QStringList parametres = Empresa().Params();
    constexpr int kPerEstacio = 40;
    std::atomic<int> fallades{0};
    auto estacio = [&] {
        dal::Connection c;
        c.Params() = parametres;
        if (!c.Open()) {
            ++fallades;
            return;
        }
        // User W has no row yet, so the two threads may also meet while creating it, not just
        // while adding to it.
        for (int i = 0; i < kPerEstacio; ++i)
            if (!IncrementaContadorCRM(c, U("W")))
                ++fallades;
        c.Close();
    };
    std::thread a(estacio), b(estacio);
    a.join();
    b.join();
    EXPECT_EQ(fallades.load(), 0);
    // 80 bumps stay far below 9999, so the wrap cannot hide a lost one.
    EXPECT_EQ(LlegeixContadorCRM(context, U("W")), QString::number(2 * kPerEstacio));
}

// Six workstations, each with the company open on its own connection, copy one task ten times
// each at once, every copy under the next number: each copy stands once under its number with its
// workstation's user, numbers 6 to 65 without gap or repeat, and each workstation was told the
// numbers it holds.
TEST_P(Tasques, SixWorkstationsCopyingTasksAtOnceNumberThemApart)
{
    constexpr int kEstacions = 6, kCopies = 10, kTotal = kEstacions * kCopies;
    // Task 5 is the only row and the source of every copy, so the 60 copies must take 6 to 65.
    Tasca(5, "X", "T", D(2026, 3, 15), "0900", D(2026, 3, 15), "0930", "V", "LLAMAR");
    std::mutex m;
    QStringList errors;
    QMap<qint64, QString> dits;
    auto estacio = [&](int quin) {
        const QString usuari = QStringLiteral("E%1").arg(quin);
        auto altre = ContextAltraEstacio();
        // Each thread collects its results in lists of its own and takes the lock once at the end,
        // so the mutex does not slow the copying and the workstations really compete for numbers.
        QStringList propis;
        QList<qint64> numeros;
        if (!altre) {
            propis << QStringLiteral("%1: the company does not open").arg(quin);
        } else {
            // The task object is built on the thread's own context, so each workstation numbers
            // through its own connection.
            tKDCRMF_B b(*altre);
            for (int i = 0; i < kCopies; ++i) {
                QString desti;
                if (b.KDCRMDuplicaRegistreCRM(U("5"), usuari, desti))
                    numeros << desti.toLongLong();
                else
                    propis << QStringLiteral("%1/%2: not copied").arg(quin).arg(i);
            }
        }
        altre->TancaBDEmpresa();
        // From here on the thread writes to errors and dits, which all six share.
        std::lock_guard<std::mutex> g(m);
        errors << propis;
        for (qint64 n : numeros) {
            // The map holds one user for each number, so a second claim has to be noticed before
            // insert replaces the first.
            if (dits.contains(n))
                errors << QStringLiteral("%1 told to %2 and %3").arg(n).arg(dits.value(n), usuari);
            dits.insert(n, usuari);
        }
    };
    std::vector<std::thread> fils;
    for (int quin = 1; quin <= kEstacions; ++quin)
        fils.emplace_back(estacio, quin);
    // After the joins no thread is left to write, and the results can be read without the lock.
    for (std::thread& t : fils)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(U("\n")).toStdString();
    // Each copy as its workstation was told, read by a full scan of the table.
    QMap<qint64, QStringList> llegits;
    {
        // The inner block lets go of the query before the counts below. Users are gathered in a
        // list for each number, so a number stored twice shows as two entries instead of one
        // hiding the other.
        dal::Query q(Empresa(), U("SELECT X_NUMERO, X_USUARIO FROM KDCRM"));
        if (q.Open())
            for (; !q.Eof(); q.Next())
                llegits[q.Value(0).toLongLong()] << q.Value(1).toString().trimmed();
    }
    QStringList rares;
    // A row is odd when its number stands twice or its user is not the one told. Task 5 is exempt
    // from the second test because it is the source, not a copy. A number nobody was told has no
    // user in dits and is reported too.
    for (auto it = llegits.begin(); it != llegits.end(); ++it)
        if (it.value().size() != 1 || (it.key() != 5 && it.value().first() != dits.value(it.key())))
            rares << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(u','));
    EXPECT_TRUE(rares.isEmpty()) << rares.join(U("; ")).toStdString();
    // 61 rows, 61 different numbers and 65 as the highest, starting from 5, together exclude gaps
    // and repeats.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCRM").toInt(), kTotal + 1);
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT X_NUMERO) FROM KDCRM").toInt(), kTotal + 1);
    EXPECT_EQ(Valor("SELECT MAX(X_NUMERO) FROM KDCRM").toLongLong(), 5 + kTotal);
    EXPECT_EQ(dits.size(), kTotal);
}

TEST_P(Tasques, AlarmScheduleFollowsTheClockAndTheTasks)
{
    // The hook hands this timer to the schedule, so the test can read the interval the code sets.
    // TearDown removes the hook after the timer is gone.
    QTimer timer;
    OnDonaTimerAlarmesCRM = [&timer] { return &timer; };
    fAra = DT(2026, 3, 15, 10, 0, 0);
    // No pending alarm: a check after four minutes.
    EXPECT_FALSE(CalculaSeguentAlarmaCRM(context));
    EXPECT_EQ(timer.interval(), 240000);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(DataHoraSeguentAlarmaCRM, fAra.addSecs(240));
    EXPECT_TRUE(NumeroSeguentAlarmaCRM.isEmpty());

    struct { const char* nom; QDateTime ara; int interval; } casos[] = {
        {"due in 10 minutes", DT(2026, 3, 15, 9, 50), 180000},
        {"due in 2 min 30.4 s", DT(2026, 3, 15, 9, 57, 29, 600), 150000},
        {"due in 2 s", DT(2026, 3, 15, 9, 59, 58), 3000},
        {"due 2 hours ago", DT(2026, 3, 15, 12, 0), 3000},
    };
    // Status V is the one with a pending alarm; the same task with P would not count, as task 4
    // shows further down.
    Tasca(1, "X", "V", D(2026, 3, 15), "1000", D(2026, 3, 15), "1030", "V");
    // The wait is cut to between 3 seconds and 3 minutes and to whole seconds. Ten minutes would
    // be 600000 ms and becomes 180000; 2 min 30.4 s becomes 150000; 2 seconds and an overdue alarm
    // both become 3000.
    for (const auto& c : casos) {
        fAra = c.ara;
        EXPECT_TRUE(CalculaSeguentAlarmaCRM(context)) << c.nom;
        EXPECT_EQ(timer.interval(), c.interval) << c.nom;
        EXPECT_EQ(NumeroSeguentAlarmaCRM, U("1")) << c.nom;
    }
    // An hour stored with three digits is read as if it had a leading zero, so "930" is 09:30.
    EXPECT_EQ(MomentAlarmaCRM(D(2026, 3, 15), U("930")), DT(2026, 3, 15, 9, 30));

    // The scheduled alarm moved later follows its task even past another one; a full
    // recomputation picks the earlier one.
    fAra = DT(2026, 3, 15, 8, 0);
    // Task 1 is due at 10:00 and this one at 10:30, so the first calculation picks task 1.
    Tasca(2, "X", "T", D(2026, 3, 15), "1030", D(2026, 3, 15), "1100", "V");
    ASSERT_TRUE(CalculaSeguentAlarmaCRM(context));
    EXPECT_EQ(NumeroSeguentAlarmaCRM, U("1"));
    Executa("UPDATE KDCRM SET X_HORA_I='1100' WHERE X_NUMERO=1");
    // Only the named task is read again. It is the scheduled one, so its new time, 11:00, is taken
    // without a look at task 2 at 10:30; the full calculation below compares them all and picks 2.
    RevisaAlarmaTascaCRM(context, U("1"));
    EXPECT_EQ(NumeroSeguentAlarmaCRM, U("1"));
    EXPECT_EQ(DataHoraSeguentAlarmaCRM, DT(2026, 3, 15, 11, 0));
    ASSERT_TRUE(CalculaSeguentAlarmaCRM(context));
    EXPECT_EQ(NumeroSeguentAlarmaCRM, U("2"));

    // Another user's task, or a pending one without alarm, leave the schedule alone.
    Tasca(3, "Y", "V", D(2026, 3, 15), "0900", D(2026, 3, 15), "0930", "V");
    Tasca(4, "X", "V", D(2026, 3, 15), "0900", D(2026, 3, 15), "0930", "P");
    RevisaAlarmaTascaCRM(context, U("3"));
    RevisaAlarmaTascaCRM(context, U("4"));
    EXPECT_EQ(NumeroSeguentAlarmaCRM, U("2"));
    // The scheduled task done: the next one from the database.
    Executa("UPDATE KDCRM SET X_STATUS='R' WHERE X_NUMERO=2");
    // The scheduled task no longer has an alarm, so the schedule is worked out anew. Task 1 at
    // 11:00 is the only one of X still waiting.
    RevisaAlarmaTascaCRM(context, U("2"));
    EXPECT_EQ(NumeroSeguentAlarmaCRM, U("1"));
    // An earlier alarm written takes the place of the scheduled one.
    Executa("UPDATE KDCRM SET X_STATUS='V' WHERE X_NUMERO=4");
    // With status V task 4 now counts, and its 09:00 comes before the 11:00 of task 1.
    RevisaAlarmaTascaCRM(context, U("4"));
    EXPECT_EQ(NumeroSeguentAlarmaCRM, U("4"));
}

TEST_P(Tasques, AnotherUsersTaskNeedsItsRight)
{
    Tasca(120, "Y", "V", D(2026, 3, 15), "0900", D(2026, 3, 15), "1000");
    EXPECT_EQ(fB->UsuariTasca(U("120")), U("Y"));
    // A number without a task gives an empty user, not an error.
    EXPECT_EQ(fB->UsuariTasca(U("121")), QString());
    struct { tZ72Acces dret; bool veu; bool canvia; } casos[] = {
        {AcNingun, false, false}, {AcLectura, true, false}, {AcNomesAlta, true, false}, {AcTotal, true, true}};
    for (const auto& c : casos) {
        // Only the right over other users' tasks changes from case to case; any other right asked
        // for is full. The lambda refers to c, so the checks that use it stay inside the loop.
        fB->OnDret = [&c](int op) { return op == DretTasquesAltresUsuarisCRM ? c.dret : AcTotal; };
        // Reading and adding rights let a user see another's task, but changing it takes the full
        // right.
        EXPECT_EQ(fB->PotVeureTasca(U("Y")), c.veu) << int(c.dret);
        EXPECT_EQ(fB->PotModificarTasca(U("Y")), c.canvia) << int(c.dret);
        // X is the user of this session, and his own tasks stay open to him even when the right
        // over others' tasks is AcNingun.
        EXPECT_TRUE(fB->PotVeureTasca(U("X")));
        EXPECT_TRUE(fB->PotModificarTasca(U("X")));
    }
}

// Instantiates the tests above for the engines.
EMPRESA_PROVA_MOTORS(Tasques);

}  // namespace
