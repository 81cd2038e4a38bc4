// The contacts window's rules without widgets: the checks of the task page as one table, the
// end proposed from a start, the all-day test on times, the task combo with definable kinds,
// the subject named after the addressee, the colours of a read-only column, the fiscal-year
// window, the planner's row height, the column users, the change poll, and (on a company of each
// engine) the calendar's month marks and the addressees' names.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Finestra_B.h"

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }

TEST(FinestraContactes, TaskChecksInTheirOrder)
{
    // The present moment is an argument, so the results do not depend on the day the tests run.
    const QDate minim = D(2023, 1, 1);
    const QDateTime ara(D(2024, 3, 9), QTime(12, 0));
    // The first check that fails decides the message and the field to go to; 0 with an empty field
    // means the task passes. For the three combos -1 is nothing chosen. An end on an earlier day
    // points to the end date, but one on the same day that is not after the start points to the
    // end time. The limit of 31 days is exact: 10 March 10:00 to 10 April 10:00 passes.
    struct {
        const char* fi; const char* hi; const char* ff; const char* hf;
        int tarea, dest, status;
        bool ffActiu, destActiu;
        int missatge; const char* camp;
    } casos[] = {
        {"10/03/24", "10:00", "10/03/24", "11:00", 2, 3, 0, true, true, 0, ""},
        {"10/03/24", "", "10/03/24", "11:00", 2, 3, 0, true, true, 37041, "HoraI"},
        {"10/03/24", "10:00", "10/03/24", "", 2, 3, 0, true, true, 37042, "HoraF"},
        {"", "", "", "", 2, 3, 3, true, true, 37043, "FechaI"},              // done without start
        {"", "10:00", "", "", 2, 3, 0, true, true, 37043, "FechaI"},
        {"10/03/24", "10:00", "", "11:00", 2, 3, 0, true, true, 37044, "FechaF"},
        {"10/03/24", "10:00", "", "", 2, 3, 0, true, true, 37044, "FechaF"},
        {"10/03/24", "10:00", "", "", 4, 3, 0, false, true, 0, ""},           // mail: no end
        {"10/03/24", "10:00", "10/03/24", "10:00", 2, 3, 0, true, true, 37045, "HoraF"},
        {"11/03/24", "10:00", "10/03/24", "11:00", 2, 3, 0, true, true, 37045, "FechaF"},
        {"10/03/24", "10:00", "11/04/24", "10:01", 2, 3, 0, true, true, 37051, "FechaF"},
        {"10/03/24", "10:00", "10/04/24", "10:00", 2, 3, 0, true, true, 0, ""},  // exactly 31 days
        {"31/12/22", "10:00", "31/12/22", "11:00", 2, 3, 0, true, true, 37052, "FechaI"},
        {"", "", "", "", 2, 3, 0, true, true, 0, ""},                       // all blank: today
        {"10/03/24", "10:00", "10/03/24", "11:00", -1, 3, 0, true, true, 37046, "Tarea"},
        {"10/03/24", "10:00", "10/03/24", "11:00", 2, -1, 0, true, true, 37047, "TipoDestinatario"},
        {"10/03/24", "10:00", "10/03/24", "11:00", 0, -1, 0, true, false, 0, ""},  // absence: no addressee
        {"10/03/24", "10:00", "10/03/24", "11:00", 0, -1, 0, true, true, 0, ""},
        {"10/03/24", "10:00", "10/03/24", "11:00", 1, -1, 0, true, true, 37047, "TipoDestinatario"},  // travel needs one
        {"10/03/24", "10:00", "10/03/24", "11:00", 2, 3, -1, true, true, 37048, "Status"},
        {"  /  /  ", "  :  ", "  /  /  ", "  :  ", 2, 3, 0, true, true, 0, ""},  // an empty mask is blank
    };
    for (const auto& c : casos) {
        // A fresh record for each case, so no field keeps a value from the row before.
        tKDCampsTascaCRM t;
        t.FechaI = U(c.fi);
        t.HoraI = U(c.hi);
        t.FechaF = U(c.ff);
        t.HoraF = U(c.hf);
        // One column of the table switches both halves of the end; when they are off, a blank end
        // is no failure.
        t.FechaFActiu = t.HoraFActiu = c.ffActiu;
        t.TipoDestinatarioActiu = c.destActiu;
        t.Tarea = c.tarea;
        t.TipoDestinatario = c.dest;
        t.Status = c.status;
        const tKDFallTascaCRM r = ValidaTascaCRM(t, minim, 2024, ara);
        EXPECT_EQ(r.Missatge, c.missatge) << c.fi << ' ' << c.hi << ' ' << c.ff << ' ' << c.hf << ' ' << c.tarea;
        EXPECT_EQ(r.Camp, U(c.camp)) << c.fi << ' ' << c.hi << ' ' << c.ff << ' ' << c.hf << ' ' << c.tarea;
    }
    // An end before the year preceding the company's year.
    tKDCampsTascaCRM t;
    // The minimum date passed below is null, so the start is not refused as in the 31/12/22 row
    // and the check on the end is reached: 2022 is before 2023, the first year allowed for 2024.
    t.FechaI = U("10/03/22");
    t.HoraI = U("10:00");
    t.FechaF = U("10/03/22");
    t.HoraF = U("11:00");
    t.Tarea = 2;
    t.TipoDestinatario = 3;
    t.Status = 0;
    EXPECT_EQ(ValidaTascaCRM(t, QDate(), 2024, ara).Camp, U("FechaF"));
}

TEST(FinestraContactes, DatesTimesAndTheProposedEnd)
{
    // The short form has a two-digit year, and DataCampCRM reads 24 back as 2024, so the round
    // trip keeps the century.
    EXPECT_EQ(DataCurtaCRM(U("10/03/2024")), U("10/03/24"));
    EXPECT_EQ(DataCurtaCRM(U("10/03/24")), U("10/03/24"));
    EXPECT_EQ(DataCampCRM(DataCurtaCRM(U("10/03/2024"))), D(2024, 3, 10));
    EXPECT_EQ(HoraCampCRM(U("0930")), QTime(9, 30));
    EXPECT_EQ(HoraCampCRM(U("09:30")), QTime(9, 30));
    // A text that is not a time reads as midnight and not as an invalid QTime, so a caller cannot
    // tell the two apart from the result.
    EXPECT_EQ(HoraCampCRM(U("x")), QTime(0, 0));

    // The proposed end is the start plus one slot, and it carries the date along: 23:30 plus 60
    // minutes is 00:30 on the 11th. An end already on the start's day is proposed again, but one
    // on another day is left to the user. Without a start date or a start time there is nothing to
    // propose.
    struct { const char* fi; const char* ff; const char* hi; int slot; bool proposa; const char* fechaF; QTime horaF; } casos[] = {
        {"10/03/24", "", "23:30", 60, true, "11/03/24", QTime(0, 30)},
        {"10/03/24", "", "10:45", 30, true, "10/03/24", QTime(11, 15)},
        {"10/03/24", "10/03/24", "10:00", 15, true, "10/03/24", QTime(10, 15)},
        {"10/03/24", "12/03/24", "10:00", 15, false, "", QTime()},   // the end already on another day
        {"10/03/24", "", "", 15, false, "", QTime()},
        {"", "", "10:00", 15, false, "", QTime()},
    };
    for (const auto& c : casos) {
        const tKDPropostaFiCRM p = ProposaFiCRM(U(c.fi), U(c.ff), U(c.hi), c.slot);
        EXPECT_EQ(p.Proposa, c.proposa) << c.hi;
        // Without a proposal the date and time are not looked at, so the blank values in those
        // rows are only fillers.
        if (c.proposa) {
            EXPECT_EQ(p.FechaF, U(c.fechaF)) << c.hi;
            EXPECT_EQ(p.HoraF, c.horaF) << c.hi;
        }
    }

    // All day is read on times, whatever the edit shows.
    struct { const char* fi; const char* ff; const char* hi; const char* hf; bool tot; } dies[] = {
        {"10/03/24", "10/03/24", "00:00", "23:59", true},
        {"10/03/24", "10/03/24", "0000", "2359", true},
        {"10/03/24", "10/03/2024", "00:00", "23:59", true},
        {"10/03/24", "11/03/24", "00:00", "23:59", false},
        {"10/03/24", "10/03/24", "", "23:59", false},
        {"10/03/24", "10/03/24", "00:01", "23:59", false},
    };
    for (const auto& c : dies)
        EXPECT_EQ(EsTotElDiaCRM(U(c.fi), U(c.ff), U(c.hi), U(c.hf)), c.tot) << c.ff << ' ' << c.hi;
}

TEST(FinestraContactes, TaskComboWithDefinableKinds)
{
    const QStringList fixos{U("A. Ausencia"), U("D. Desplazamiento"), U("V. Visita"), U("T. Teléfono"), U("C. Correo")};
    // The digits name the kinds that are defined and the captions follow them one to one. Each
    // defined kind comes after the five fixed ones, its caption trimmed and put behind its digit,
    // and the other tasks close the list.
    const tKDComboTasquesCRM nomes2 = ComboTasquesCRM(fixos, U("2"), {U(" Demostración ")}, U("R. Otras Tareas"));
    EXPECT_EQ(nomes2.Lletres, (QStringList{U("A"), U("D"), U("V"), U("T"), U("C"), U("2"), U("R")}));
    EXPECT_EQ(nomes2.Textos.at(5), U("2. Demostración"));
    // -1 says the kind is not in the combo, so it must be checked before it is used as a position.
    EXPECT_EQ(nomes2.Definible1, -1);
    EXPECT_EQ(nomes2.Definible2, 5);
    EXPECT_EQ(nomes2.Definible3, -1);
    EXPECT_EQ(nomes2.Altres, 6);
    EXPECT_EQ(LletraTascaCRM(nomes2, 6), U("R"));

    // A position past the fixed kinds does not tell the kind by itself: 6 was the other tasks
    // above and is the third definable kind here. The record returned by ComboTasquesCRM has to be
    // asked.
    const tKDComboTasquesCRM dos = ComboTasquesCRM(fixos, U("13"), {U("Uno"), U("Tres")}, U("R"));
    EXPECT_EQ(dos.Definible1, 5);
    EXPECT_EQ(dos.Definible3, 6);
    EXPECT_EQ(dos.Altres, 7);
    EXPECT_EQ(ComboTasquesCRM(fixos, QString(), {}, U("R")).Altres, 5);
}

TEST(FinestraContactes, SubjectFromTheKindAndTheAddressee)
{
    const QStringList fixos{U("A. Ausencia"), U("D. Desplazamiento"), U("V. Visita"), U("T. Teléfono"), U("C. Correo")};
    // Positions 5 and 6 are kinds 2 and 3, which leaves 7 for the other tasks.
    const tKDComboTasquesCRM combo =
        ComboTasquesCRM(fixos, U("23"), {U("Demostración de producto nuevo"), U("Cata")}, U("R. Otras Tareas"));
    // One prefix for each fixed kind, in the same order as fixos; the definable kinds use their
    // caption instead.
    const QStringList prefixos{U("Ausencia"), U("Desplazamiento a"), U("Visita a"), U("Llamar a"), U("Correo a")};
    // The 15 characters of "Demostración de" are 12 for the word, a blank and 2 more. In the last
    // row "Llamar a " takes 9 of the 40 characters, so 31 are left for the name, which ends at the
    // P of PLAZA. Blanks around the name are removed before it is joined.
    const struct {
        int posicio;
        const char* nom;
        const char* assumpte;
    } casos[] = {
        {3, "BAR PLAZA", "Llamar a BAR PLAZA"},
        {2, " BAR PLAZA ", "Visita a BAR PLAZA"},
        {0, "BAR PLAZA", "Ausencia BAR PLAZA"},
        {4, "BAR PLAZA", "Correo a BAR PLAZA"},
        // A definable kind: its caption, at most 15 characters.
        {5, "BAR PLAZA", "Demostración de BAR PLAZA"},
        {6, "BAR PLAZA", "Cata BAR PLAZA"},
        {7, "BAR PLAZA", "Tarea con BAR PLAZA"},  // R after the two definable kinds
        {-1, "BAR PLAZA", "BAR PLAZA"},          // no kind chosen yet
        // Cut to the subject's 40 characters.
        {3, "RESTAURANTE Y CAFETERÍA DE LA PLAZA MAYOR", "Llamar a RESTAURANTE Y CAFETERÍA DE LA P"},
    };
    for (const auto& c : casos) {
        const QString a = AsuntoDestinatariCRM(combo, c.posicio, prefixos, U("Tarea con"), U(c.nom));
        EXPECT_EQ(a, U(c.assumpte)) << c.posicio;
        // The limit is checked apart from the expected text, so a new row with an expected text
        // that is too long fails as well.
        EXPECT_LE(a.size(), LongitudAsuntoCRM);
    }
}

TEST(FinestraContactes, AColumnTheUserOnlyReadsIsLighter)
{
    const TColor fora = 0xD6E4EA, dins = 0xF0FFFF;
    // A column the user may write in gets both colours unchanged.
    const tKDColorsColumnaCRM propia = ColorsColumnaAgendaCRM(true, fora, dins);
    EXPECT_EQ(propia.NoActiu, fora);
    EXPECT_EQ(propia.Actiu, dins);
    // Both from the outside colour: red and blue up 10 and 20, green 12 and 22.
    const tKDColorsColumnaCRM lectura = ColorsColumnaAgendaCRM(false, fora, dins);
    // Byte by byte: D6 + 0A = E0, E4 + 0C = F0, EA + 0A = F4. The inside colour has no part in it.
    EXPECT_EQ(lectura.NoActiu, TColor(0xE0F0F4));
    EXPECT_EQ(lectura.Actiu, TColor(0xEAFAFE));
    // Never past white.
    EXPECT_EQ(ColorsColumnaAgendaCRM(false, 0xFAFAFA, dins).Actiu, TColor(0xFFFFFF));
}

TEST(FinestraContactes, FiscalWindowRowsAndColumns)
{
    // A company of 2024.
    EXPECT_EQ(LimitaDataExerciciCRM(D(2026, 6, 15), 2024), D(2025, 12, 31));
    EXPECT_EQ(LimitaDataExerciciCRM(D(2022, 3, 1), 2024), D(2023, 1, 1));
    EXPECT_EQ(LimitaDataExerciciCRM(D(2023, 1, 1), 2024), D(2023, 1, 1));
    EXPECT_EQ(LimitaDataExerciciCRM(D(2025, 12, 31), 2024), D(2025, 12, 31));
    EXPECT_EQ(LimitaDataExerciciCRM(D(2030, 1, 1), 0), D(2030, 1, 1));  // no company open

    // The first and last values are the opening and closing slots, so h1 is 10 rows and h2 is 24.
    // A height of 400 gives 40 for h1 and 400/24 = 16 for h2, below the minimum. A day without
    // hours neither widens the range nor brings a division by zero.
    tKDHorariDiaCRM h1{18, -1, -1, 28}, h2{16, -1, -1, 40}, buit;
    EXPECT_EQ(AltFilaAgendaCRM(400, {h1}), 40);
    EXPECT_EQ(AltFilaAgendaCRM(400, {h2}), 24);  // 16 raised to 24
    EXPECT_EQ(AltFilaAgendaCRM(400, {buit, buit}), 24);
    EXPECT_EQ(AltFilaAgendaCRM(400, {h1, buit, tKDHorariDiaCRM{20, -1, -1, 26}}), 40);

    const QStringList tres{U("ANA"), U("BEA"), U("CARLOS")};
    // A position past the end gives the last user, but a negative one gives an empty text, as an
    // empty list does.
    EXPECT_EQ(UsuariDePosicioCRM(tres, 5), U("CARLOS"));
    EXPECT_EQ(UsuariDePosicioCRM(tres, -1), QString());
    EXPECT_EQ(UsuariDePosicioCRM(tres, 1), U("BEA"));
    EXPECT_EQ(UsuariDePosicioCRM({}, 0), QString());
    EXPECT_EQ(PosicioDUsuariCRM(tres, U("CARLOS")), 2);
    EXPECT_EQ(PosicioDUsuariCRM(tres, U("ZOE")), -1);
    // No stored filter means every user. With one, its own order is kept and not that of the full
    // list, and a name repeated with trailing blanks counts once.
    EXPECT_EQ(UsuarisActiusCRM({}, tres), tres);
    EXPECT_EQ(UsuarisActiusCRM({U("BEA"), U("BEA "), U("ANA")}, tres), (QStringList{U("BEA"), U("ANA")}));
    // The name is found through the user's place in the list of codes, so both lists must have the
    // same order. It is left out when it is blank, and also when the last argument is 9 instead of
    // 3.
    EXPECT_EQ(TitolColumnaUsuariCRM(U("ANA"), tres, {U("Ana Gil"), U(""), U("")}, 3), U(" ANA-Ana Gil"));
    EXPECT_EQ(TitolColumnaUsuariCRM(U("BEA"), tres, {U("Ana Gil"), U(""), U("")}, 3), U(" BEA"));
    EXPECT_EQ(TitolColumnaUsuariCRM(U("ANA"), tres, {U("Ana Gil"), U(""), U("")}, 9), U(" ANA"));

    // The filters are compared as sets of letters, so their order does not count.
    EXPECT_TRUE(MateixFiltreTasquesCRM(U("CT"), U("TC")));
    EXPECT_FALSE(MateixFiltreTasquesCRM(U("CT"), U("C")));
    EXPECT_FALSE(MateixFiltreTasquesCRM(U("_______________"), QString()));
}

TEST(FinestraContactes, HeaderItemsShareTheBandWhileTheFontFits)
{
    // A band of 24 pixels (the row height) and items at least 16 high.
    struct { int banda, items, minim, alt; } casos[] = {
        {24, 0, 16, 24},  // none: the whole band
        {24, 1, 16, 24},
        {24, 2, 16, 24},  // two do not fit: one item as high as the band
        {40, 2, 16, 20},
        {40, 3, 16, 20},  // three do not fit: two of 20
        {40, 3, 13, 13},
        {10, 1, 16, 10},  // not even one fits: the band
    };
    for (const auto& c : casos)
        EXPECT_EQ(AltItemCapcaleraCRM(c.banda, c.items, c.minim), c.alt) << c.banda << ' ' << c.items << ' ' << c.minim;
}

TEST(FinestraContactes, ThePlannerOpensTwoRowsBeforeThePresentNeverBeforeTheWorkingStart)
{
    // The present slot less two rows, raised to the working start if that is later: 14:10 is
    // 850/30 = 28, which gives 26, while 9:00 is 18 and gives 16. The two rows are slots and not
    // an hour, so in quarters 14:10 goes back only to 13:30. A working start of -1 gives row 0
    // whatever the time.
    struct { int h, m, interval, inici, fila; } casos[] = {
        {14, 10, 30, 16, 26},  // 13:00
        {14, 0, 30, 16, 26},
        {9, 0, 30, 16, 16},    // 08:00, not 08:00 less
        {7, 0, 30, 16, 16},
        {0, 0, 30, 16, 16},
        {23, 59, 30, 16, 45},  // 22:30
        {14, 10, 15, 16, 54},  // 13:30 in quarters
        {14, 10, 60, 16, 16},  // the working start counts in slots
        {14, 10, 30, -1, 0},   // no working start: the first row
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrimeraFilaAgendaCRM(QTime(c.h, c.m), c.interval, c.inici), c.fila) << c.h << ':' << c.m << ' ' << c.interval;
}

TEST(FinestraContactes, ChangePollTellsOwnFromOthers)
{
    EXPECT_FALSE(CanviAgendaCRM(U("4"), U("4")).Canviat);
    // With a single counter there is nobody else to tell apart, so a change counts as the user's
    // own.
    const tKDCanviAgendaCRM propi = CanviAgendaCRM(U("4"), U("5"));
    EXPECT_TRUE(propi.Canviat);
    EXPECT_TRUE(propi.Propi);

    const QStringList usuaris{U("ANA"), U("JO"), U("CARLOS")};
    // The counters stand in the order of usuaris, and JO is the second. Propi depends on that
    // counter alone, so it is also true when another user's changed in the same poll.
    struct { QStringList ara; bool canviat, propi; } casos[] = {
        {{U("1"), U("2"), U("3")}, false, false},
        {{U("1"), U("2"), U("4")}, true, false},   // another user: no alarms
        {{U("1"), U("9"), U("3")}, true, true},    // the user's own, from another workstation
        {{U("7"), U("9"), U("3")}, true, true},
        {{U("1"), U("2")}, false, false},          // a shorter read compares what it has
    };
    for (const auto& c : casos) {
        const tKDCanviAgendaCRM r = CanviAgendaCRM(usuaris, {U("1"), U("2"), U("3")}, c.ara, U("JO"));
        EXPECT_EQ(r.Canviat, c.canviat) << c.ara.join(u',').toStdString();
        EXPECT_EQ(r.Propi, c.propi) << c.ara.join(u',').toStdString();
    }
}

TEST(FinestraContactes, EditorsFollowKindAndAddressee)
{
    // Absence: no addressee; mail: no end; no addressee kind: the customer number shows.
    const tKDEditorsTascaCRM absencia = EditorsTascaCRM(true, false, 0, 3, 2);
    EXPECT_FALSE(absencia.TipoDestinatario);
    // The four flags are joined with an or, so one that is on is enough to fail.
    EXPECT_FALSE(absencia.NumPRO || absencia.NumVEN || absencia.NumPCL || absencia.NumCLI);
    EXPECT_TRUE(absencia.FechaF);
    const tKDEditorsTascaCRM correu = EditorsTascaCRM(true, false, 4, 3, 2);
    EXPECT_FALSE(correu.FechaF);
    EXPECT_FALSE(correu.HoraF);
    EXPECT_TRUE(correu.FechaI);
    EXPECT_TRUE(correu.NumCLI);
    // With no addressee kind chosen one number field still has to be shown, and it is the
    // customer's.
    const tKDEditorsTascaCRM sense = EditorsTascaCRM(true, false, 2, -1, 2);
    EXPECT_TRUE(sense.NumCLIVisible);
    EXPECT_FALSE(sense.NumPROVisible);
    const tKDEditorsTascaCRM proveidor = EditorsTascaCRM(true, false, 2, 0, 2);
    EXPECT_TRUE(proveidor.NumPRO);
    EXPECT_FALSE(proveidor.NumCLI);
    EXPECT_FALSE(proveidor.NumCLIVisible);
    // Without prospective customers position 2 is the customer.
    const tKDEditorsTascaCRM client = EditorsTascaCRM(true, false, 2, 2, -1);
    EXPECT_TRUE(client.NumCLI);
    EXPECT_FALSE(client.NumPCLVisible);
    // Correspondence and read-only.
    const tKDEditorsTascaCRM corr = EditorsTascaCRM(true, true, 5, 3, 2);
    EXPECT_FALSE(corr.TareaVisible);
    EXPECT_TRUE(corr.TareaCorrespondenciaVisible);
    EXPECT_FALSE(corr.Asunto || corr.FechaI || corr.DetalleVisible || corr.HoraFVisible);
    // The kind and the addressee are the same as for an ordinary visit to a customer, so only the
    // first argument closes these editors.
    const tKDEditorsTascaCRM lectura = EditorsTascaCRM(false, false, 2, 3, 2);
    EXPECT_FALSE(lectura.Tarea || lectura.Asunto || lectura.FechaI || lectura.TipoDestinatario || lectura.NumCLI);
}

TEST(FinestraContactes, OneTasksMarkFollowsItsChanges)
{
    // 3 May 10:00 to 5 May 00:00 marks 3 and 4 May only.
    QList<tKDMarcaCRM> marques;
    const QDateTime i(D(2024, 5, 3), QTime(10, 0)), f(D(2024, 5, 5), QTime(0, 0));
    // The task number is the key: a second call with "7" replaces its mark or removes it, and does
    // not add another. The last argument says whether the task's user is among those shown.
    CanviaMarcaCRM(marques, U("7"), i, f, U("P"), true);
    ASSERT_EQ(marques.size(), 1);
    EXPECT_EQ(marques[0].Primer, D(2024, 5, 3));
    // An end at midnight belongs to the day before, so a task that ends at 00:00 does not mark the
    // day it ends on.
    EXPECT_EQ(marques[0].Darrer, D(2024, 5, 4));
    EXPECT_TRUE(DiaMarcatCRM(marques, D(2024, 5, 4)));
    EXPECT_FALSE(DiaMarcatCRM(marques, D(2024, 5, 5)));
    // Moved to the 10th: both days replaced.
    CanviaMarcaCRM(marques, U("7"), i.addDays(7), i.addDays(7).addSecs(3600), U("P"), true);
    ASSERT_EQ(marques.size(), 1);
    EXPECT_EQ(marques[0].Primer, D(2024, 5, 10));
    EXPECT_EQ(marques[0].Darrer, D(2024, 5, 10));
    // Cancelled: gone at once; pending again: back.
    CanviaMarcaCRM(marques, U("7"), i, f, U("A"), true);
    EXPECT_TRUE(marques.isEmpty());
    CanviaMarcaCRM(marques, U("7"), i, f, U("V"), true);
    EXPECT_EQ(marques.size(), 1);
    // A task of a user not shown, or without start, loses its mark.
    CanviaMarcaCRM(marques, U("7"), i, f, U("P"), false);
    EXPECT_TRUE(marques.isEmpty());
    CanviaMarcaCRM(marques, U("8"), QDateTime(), f, U("P"), true);
    EXPECT_TRUE(marques.isEmpty());
}

class MarquesMes : public EmpresaProva {
protected:
    void Tasca(int n, const char* usuari, const QDate& fi, const QDate& ff, const char* hf, const char* status)
    {
        // The start hour is fixed; the end hour varies because 0000 decides whether the last day
        // is marked.
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_STATUS) "
                "VALUES (:n, :u, 'V', :fi, '1000', :ff, :hf, :s)",
                {{"n", n}, {"u", U(usuari)}, {"fi", fi}, {"ff", ff}, {"hf", U(hf)}, {"s", U(status)}});
    }
};

TEST_P(MarquesMes, OpenTasksOverlappingTheMonthOfTheUser)
{
    Tasca(1, "X", D(2024, 5, 3), D(2024, 5, 5), "0000", "P");     // 3 and 4 May
    Tasca(2, "X", D(2024, 4, 29), D(2024, 5, 1), "0930", "V");    // from April into 1 May
    Tasca(3, "X", D(2024, 5, 20), D(2024, 5, 20), "1100", "R");   // done
    Tasca(4, "X", D(2024, 5, 21), D(2024, 5, 21), "1100", "A");   // cancelled
    Tasca(5, "Y", D(2024, 5, 22), D(2024, 5, 22), "1100", "P");   // another user
    Tasca(6, "X", D(2024, 6, 1), D(2024, 6, 1), "1100", "P");     // next month
    Tasca(7, "O'NEIL", D(2024, 5, 9), D(2024, 5, 9), "1100", "P");
    // The 17th stands for its whole month: tasks on the 3rd and the 1st are found as well.
    const QList<tKDMarcaCRM> m = CarregaMarquesMesCRM(Empresa(), U("X"), D(2024, 5, 17));
    // Two of the seven remain: 3 and 4 are closed by their status, 5 and 7 belong to others, and 6
    // starts in June. ASSERT, because the marks are read by index below.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].Numero, U("1"));
    EXPECT_EQ(m[0].Primer, D(2024, 5, 3));
    EXPECT_EQ(m[0].Darrer, D(2024, 5, 4));
    // Task 2 starts before task 1 yet comes second, so the list must not be taken as sorted by
    // start date.
    EXPECT_EQ(m[1].Numero, U("2"));
    EXPECT_EQ(m[1].Darrer, D(2024, 5, 1));
    EXPECT_FALSE(DiaMarcatCRM(m, D(2024, 5, 5)));
    // The mark is not cut to the month asked for: task 2 keeps its days in April.
    EXPECT_TRUE(DiaMarcatCRM(m, D(2024, 4, 30)));
    // A code with a quote is a value, not SQL.
    EXPECT_EQ(CarregaMarquesMesCRM(Empresa(), U("O'NEIL"), D(2024, 5, 1)).size(), 1);
}

EMPRESA_PROVA_MOTORS(MarquesMes);

using NomsDestinataris = EmpresaProva;

TEST_P(NomsDestinataris, TheNameOfEachKindOfAddresseeByItsNumber)
{
    CreaVenedorZero();
    // The same number goes into the four tables with a different name in each, so a read from the
    // wrong table gives a wrong name and not an empty one.
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'BAR PLAZA')");
    Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (12, 'BEBIDAS DEL NORTE')");
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (12, 'LUIS')");
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (12, 'CAFE NUEVO')");
    // Blanks around the number are allowed, but the rest must be a number as a whole: "12 OR 1=1"
    // gives an empty name, not that of customer 12. An unknown number, a kind without addressee,
    // and a blank kind or number also give an empty text, so a caller cannot tell these cases
    // apart.
    const struct {
        const char* tipus;
        const char* numero;
        const char* nom;
    } casos[] = {
        {"C", "12", "BAR PLAZA"}, {"P", "12", "BEBIDAS DEL NORTE"}, {"V", "12", "LUIS"}, {"L", "12", "CAFE NUEVO"},
        {"C", " 12 ", "BAR PLAZA"},
        {"C", "13", ""},          // not there
        {"A", "12", ""},          // an absence has no addressee
        {"", "12", ""},
        {"C", "", ""},
        {"C", "12 OR 1=1", ""},   // not a number: nothing is read
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomDestinatariCRM(Empresa(), U(c.tipus), U(c.numero)), U(c.nom)) << c.tipus << ' ' << c.numero;
}

// googletest goes by the suite's name as written, so the tests under this alias need an
// instantiation of their own.
EMPRESA_PROVA_MOTORS(NomsDestinataris);

}  // namespace
