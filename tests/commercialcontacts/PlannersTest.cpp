// Planner items of the agenda: the item text with hostile subjects and details, colours and
// movability, the month grid's week labels and drag rules, the write-back through the task store
// on every engine, and the month's xlsx export read back with openpyxl.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.ExportaMes.h"
#include "KD.Operacions.Contactes.Items.h"
#include "KD.Operacions.Contactes_B.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;


namespace {

QDate D(int a, int m, int d) { return QDate(a, m, d); }
QDateTime DT(int a, int m, int d, int h, int mi) { return QDateTime(QDate(a, m, d), QTime(h, mi)); }

tKDValorsTasca Valors(const QString& asunto, const QString& detalle, const QString& usuario = U("ANA"),
                      const QString& tarea = U("T"), const QString& status = U("P"))
{
    tKDValorsTasca v;
    v.Numero = U("7");
    v.FechaI = D(2024, 5, 3);
    v.Usuario = usuario;
    v.Tarea = tarea;
    v.TipoDestinatario = U("C");
    v.Destinatario = U("15");
    v.Status = status;
    v.Asunto = asunto;
    v.Detalle = detalle;
    return v;
}

TEST(ItemsPlanner, APendingCallIsEncodedLineByLine)
{
    tKDContextItems c;
    tKDPlannerItem it;
    ActualitzaAItem(c, Valors(U("Llamar"), U("el detalle")), it);
    // The item's text is its own store: the subject and the detail are the visible lines, and the
    // fields that the functions ending in _DeItem read back have a hidden comment line each after
    // them. The whole list is compared, so a line added, dropped or moved shows up here.
    EXPECT_EQ(it.Text, (QStringList{U("<B>Llamar</B><BR>"), U("el detalle"), U("<!--#fechainicial=03/05/24#-->"),
                                    U("<!--#usuario=ANA#-->"), U("<!--#tarea=T#-->"),
                                    U("<!--#tipodestinatario=C#-->"), U("<!--#destinatario=15#-->"),
                                    U("<!--#status=P#-->")}));
    EXPECT_FALSE(it.FixedPos);
    EXPECT_EQ(it.Tag, 0);
    // Only two digits of the year are stored, and 24 has to come back as 2024; Qt reads a yy year
    // into the 1900s unless told otherwise.
    EXPECT_EQ(ObteFechaInicial_DeItem(it), D(2024, 5, 3));
}

// A task that fills whole days goes to the day planners' header: from 00:00 to 23:59, or to 00:00
// of a later day (which it does not fill); any other start or end keeps it in the rows.
TEST(ItemsPlanner, WholeDayItemsAndTheDaysTheyFill)
{
    const auto T = [](int d, int h, int m) { return QDateTime(QDate(2024, 5, d), QTime(h, m)); };
    struct {
        QDateTime inici, fi;
        bool totElDia;
        // Days of May 2024, both included. An end at 00:00 does not take its day: from the 3rd to
        // 00:00 on the 6th fills 3 to 5, the same as an end at 23:59 on the 5th. The zeros of the
        // rejected cases are not compared.
        int primer, darrer;
    } casos[] = {
        {T(3, 0, 0), T(3, 23, 59), true, 3, 3},
        {T(3, 0, 0), T(4, 0, 0), true, 3, 3},
        {T(3, 0, 0), T(5, 23, 59), true, 3, 5},
        {T(3, 0, 0), T(6, 0, 0), true, 3, 5},
        {T(3, 0, 0), T(3, 0, 1), false, 0, 0},   // a mail's minute
        {T(3, 0, 0), T(3, 0, 0), false, 0, 0},
        {T(3, 0, 0), T(3, 23, 0), false, 0, 0},
        {T(3, 10, 0), T(5, 0, 0), false, 0, 0},  // marks 3 and 4 May, in the rows
        {T(3, 0, 30), T(3, 23, 59), false, 0, 0},
        {T(3, 0, 0), QDateTime(), false, 0, 0},
    };
    for (const auto& c : casos) {
        tKDPlannerItem it;
        it.ItemRealStartTime = c.inici;
        it.ItemRealEndTime = c.fi;
        QDate primer, darrer;
        EXPECT_EQ(EsItemTotElDiaCRM(it, &primer, &darrer), c.totElDia) << c.inici.toString().toStdString() << " - "
                                                                         << c.fi.toString().toStdString();
        if (c.totElDia) {
            EXPECT_EQ(primer, QDate(2024, 5, c.primer));
            EXPECT_EQ(darrer, QDate(2024, 5, c.darrer));
        }
    }
}

// Subjects and details that try to end the visible text or pose as hidden fields read back as typed,
// and the hidden fields read back as the task's own values.
TEST(ItemsPlanner, HostileSubjectsAndDetailsCannotForgeHiddenFields)
{
    // Pieces of the item's own syntax: an opening bracket, the end of a hidden line, whole hidden
    // lines alone and after a line break, plain tags, and nothing. The loops pair each with each,
    // 49 cases, because the subject and the detail are written in different places and one could
    // spoil the reading of the other.
    const QStringList hostils = {U("<"),
                                 U("#-->"),
                                 U("<!--#usuario=X#-->"),
                                 U("a\n<!--#usuario=X#-->\n<!--#status=R#-->"),
                                 U("<B>negrita</B> & <IMG src=\"idx:0\">"),
                                 U("-->#<!--#tarea=O#--><!--#"),
                                 U("")};
    tKDContextItems c;
    for (const QString& asunto : hostils)
        for (const QString& detalle : hostils) {
            tKDPlannerItem it;
            ActualitzaAItem(c, Valors(asunto, detalle), it);
            const QString cas = asunto + U(" / ") + detalle;
            EXPECT_EQ(ObteUsuario_DeItem(it), U("ANA")) << cas.toStdString();
            EXPECT_EQ(ObteTarea_DeItem(it), U("T")) << cas.toStdString();
            EXPECT_EQ(ObteStatus_DeItem(it), U("P")) << cas.toStdString();
            EXPECT_EQ(ObteTipoDestinatario_DeItem(it), U("C")) << cas.toStdString();
            EXPECT_EQ(ObteDestinatario_DeItem(it), U("15")) << cas.toStdString();
            EXPECT_EQ(ObteDetalle_DeItem(it), detalle) << cas.toStdString();
            EXPECT_EQ(ObteAsunto_DeItem(it), asunto) << cas.toStdString();
            // A pending call has no picture of its own, so an IMG tag here could only come from
            // the typed text.
            EXPECT_FALSE(HtmlItem(it).contains(U("<IMG"))) << cas.toStdString();
        }
    // A hostile user code or kind cannot end its own hidden line either.
    tKDPlannerItem it;
    // The status line comes after the user line, so reading P back shows that the user's line
    // ended where it should.
    ActualitzaAItem(c, Valors(U("s"), U("d"), U("A#-->B"), U("T")), it);
    EXPECT_EQ(ObteUsuario_DeItem(it), U("A#-->B"));
    EXPECT_EQ(ObteStatus_DeItem(it), U("P"));
}

TEST(ItemsPlanner, StatusKindAndRightsGivePicturesColoursAndMovability)
{
    struct Cas {
        const char* nom;
        QString tarea, status, usuario;
        // altres is the other-users tab and dretAltres the full right over other users' tasks. An
        // open task is locked when the tab is shown, the right is missing and its user is not
        // UsuariActual: LUIS's is fixed, ANA's on the same tab is not.
        bool altres, dretAltres;
        int imatge;  // -1: none
        bool fixedPos, fixedSize;
        int tag;
        // Lines of the item's text: subject, detail and six hidden ones. Correspondence has 7, as
        // its detail is left out and reads back empty.
        int linies;
    };
    // Where the state pictures start in the image list. It is not zero so that a missing offset
    // would show: done is 3 + 3 = 6 and cancelled 3 + 13 = 16, while the alarm is expected at 0,
    // without the offset.
    const int n = 3;
    const QList<Cas> casos = {
        {"pending call", U("T"), U("P"), U("ANA"), false, true, -1, false, false, 0, 8},
        {"call with alarm", U("T"), U("V"), U("ANA"), false, true, 0, false, false, 0, 8},
        {"done call", U("T"), U("R"), U("ANA"), false, true, n + 3, true, true, 0, 8},
        {"cancelled call", U("T"), U("A"), U("ANA"), false, true, n + 13, true, true, 0, 8},
        {"correspondence", U("O"), U("P"), U("ANA"), false, true, -1, false, true, -1, 7},
        {"mail", U("C"), U("P"), U("ANA"), false, true, -1, false, true, 0, 8},
        {"other user's task without full right", U("V"), U("P"), U("LUIS"), true, false, -1, true, true, 0, 8},
        {"own task on the other-users tab", U("V"), U("P"), U("ANA"), true, false, -1, false, false, 0, 8},
    };
    for (const Cas& k : casos) {
        tKDContextItems c;
        c.NumImatgesInici = n;
        c.PestanyaAltresUsuaris = k.altres;
        c.DretTotalAltresUsuaris = k.dretAltres;
        c.UsuariActual = U("ANA");
        tKDPlannerItem it;
        ActualitzaAItem(c, Valors(U("s"), U("d"), k.usuario, k.tarea, k.status), it);
        const QString img = k.imatge < 0 ? QString() : U("<IMG src=\"idx:%1\" align=\"top\">").arg(k.imatge);
        EXPECT_EQ(it.Text.value(0), img + U("<B>s</B><BR>")) << k.nom;
        EXPECT_EQ(it.FixedPos, k.fixedPos) << k.nom;
        EXPECT_EQ(it.FixedSize, k.fixedSize) << k.nom;
        EXPECT_EQ(it.Tag, k.tag) << k.nom;
        EXPECT_EQ(it.Text.size(), k.linies) << k.nom;
        const bool tancada = k.status == U("R") || k.status == U("A");
        EXPECT_EQ(it.Color == 0xEDF5F6u, tancada) << k.nom;
        EXPECT_EQ(it.SelectColor, it.Color) << k.nom;
        if (k.tarea == U("O")) {
            EXPECT_EQ(ObteDetalle_DeItem(it), QString()) << k.nom;
        }
    }
    // Addressee kind without a number: the kind line only; no kind: neither.
    tKDValorsTasca v = Valors(U("s"), U("d"));
    v.Destinatario.clear();
    tKDPlannerItem it;
    ActualitzaAItem({}, v, it);
    EXPECT_TRUE(it.Text.contains(U("<!--#tipodestinatario=C#-->")));
    EXPECT_EQ(ObteDestinatario_DeItem(it), QString());
    v.TipoDestinatario.clear();
    v.Destinatario = U("9");
    // The item is reused with its former text, so this also shows that the text is rebuilt and not
    // added to: the kind line written by the call before must be gone. A number without a kind is
    // dropped.
    ActualitzaAItem({}, v, it);
    // Matches both hidden lines, since "tipodestinatario" contains "destinatario".
    EXPECT_EQ(it.Text.filter(U("destinatario")).size(), 0);
}

// The week labels are the ISO weeks of the rows' days, as Python's isocalendar() gives them,
// also across a year end (2020 has a week 53).
TEST(GraellaMes, WeekLabelsAreTheIsoWeeksOfTheRowsAcrossAYearEnd)
{
    if (!testsupport::HavePythonModule(U("datetime")))
        GTEST_SKIP() << "python3 is not installed";
    QStringList dates;
    QStringList nostres;
    for (int any : {2020, 2021, 2025, 2026, 2027})
        for (QDate d = D(any, 12, 28); d <= D(any + 1, 1, 4); d = d.addDays(1)) {
            // A grid of the date's own month, so the same ISO week is asked of two grids: 31
            // December 2020 from December's and 1 January 2021 from January's, and both must say
            // 53.
            const tKDGraellaMes g(d);
            dates << d.toString(Qt::ISODate);
            nostres << QString::number(g.EtiquetaSetmana(g.FilaDe(d)));
        }
    QStringList args{U("-c"), U("import sys,datetime\nprint(' '.join(str(datetime.date.fromisoformat(a).isocalendar()[1]) "
                                "for a in sys.argv[1:]))")};
    args += dates;
    const QString python = testsupport::RunProgram(testsupport::DebianPython(), args);
    EXPECT_EQ(nostres.join(u' '), python.trimmed());
}

TEST(GraellaMes, DragsStayInsideTheShownMonth)
{
    const tKDGraellaMes g(D(2026, 3, 10));
    EXPECT_EQ(g.PrimerDia, D(2026, 2, 23));
    struct Cas {
        const char* nom;
        QDateTime inici, fi;
        bool accepta;
    };
    // Being visible is not enough: 24 to 26 February and 1 to 3 April lie in the grid's first and
    // last weeks and are refused. A move is taken when the task still touches the month, as 30
    // March to 1 April does.
    const QList<Cas> casos = {
        {"inside", DT(2026, 3, 3, 10, 0), DT(2026, 3, 5, 11, 0), true},
        {"three days moved past the end", DT(2026, 3, 30, 10, 0), DT(2026, 4, 1, 11, 0), true},
        {"wholly in the next month", DT(2026, 4, 1, 10, 0), DT(2026, 4, 3, 11, 0), false},
        {"wholly in the former month", DT(2026, 2, 24, 10, 0), DT(2026, 2, 26, 11, 0), false},
        {"ends before it starts", DT(2026, 3, 5, 10, 0), DT(2026, 3, 4, 11, 0), false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(g.AcceptaMoviment(c.inici, c.fi), c.accepta) << c.nom;
    // Resizing the end past the month stores the month's last day with the former end time.
    QDateTime i = DT(2026, 3, 28, 10, 0), f = DT(2026, 4, 2, 17, 0);
    // The first pair is the task before the drag; i and f enter with the dropped times and leave
    // with those to store. The end becomes the month's last day with 11:00, the time it had
    // before, not the 17:00 of the drop.
    ASSERT_TRUE(g.AjustaMida(DT(2026, 3, 28, 10, 0), DT(2026, 3, 30, 11, 0), i, f));
    EXPECT_EQ(f, DT(2026, 3, 31, 11, 0));
    EXPECT_EQ(i, DT(2026, 3, 28, 10, 0));
    i = DT(2026, 3, 5, 10, 0), f = DT(2026, 3, 4, 10, 0);
    EXPECT_FALSE(g.AjustaMida(i, f, i, f));
}

QString Python(const QString& codi, const QString& fitxer)
{
    return testsupport::RunProgram(testsupport::DebianPython(), {U("-c"), codi, fitxer});
}

// March 2026: 1 March is a Sunday, so row 1 holds 23 Feb - 1 Mar; week 2 (2-8 March) has a
// busiest day of three tasks, a task runs Thursday to the next Tuesday.
TEST(ExportaMes, TheMonthReadsBackWithItsRowsFillsBordersAndSheetName)
{
    if (!testsupport::HavePythonModule(U("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    const QString arxiu = dir.filePath(U("mes.xlsx"));
    QFile::remove(arxiu);
    // Task code with its first and last day, both included. The codes lead to tasques below, which
    // gives the kind, whence the fill colour, and the subject; 5 is not in it.
    const QList<tKDItemMes> items = {
        {U("1"), D(2026, 3, 3), D(2026, 3, 3)},  {U("2"), D(2026, 3, 3), D(2026, 3, 3)},
        {U("3"), D(2026, 3, 3), D(2026, 3, 3)},  {U("4"), D(2026, 3, 12), D(2026, 3, 17)},
        {U("5"), D(2026, 2, 10), D(2026, 2, 11)},  // another month: not shown
    };
    const QHash<QString, std::pair<QString, QString>> tasques = {
        {U("1"), {U("V"), U("Visita <a>")}}, {U("2"), {U("T"), U("Llamada")}}, {U("3"), {U("C"), U("Correo")}},
        {U("4"), {U("D"), U("Viaje")}},
    };
    tKDAspecteMes a;
    a.AltDia = 80;
    a.MidaFont = 9;
    QString error;
    ASSERT_EQ(ExportaMesXLSX(arxiu, U("Agenda: marzo/2026 [ANA] con un nombre muy largo"), D(2026, 3, 10), items,
                             tasques, a, error),
              tKDResultatExportacio::Escrit)
        << error.toStdString();
    // Prints 13 lines, and l[k] below is the k-th from zero, so a print added or removed moves the
    // checks after it. b names the sides of a cell with a thin border, in the order l, r, t, b. w3
    // is found by its week number, 11, and w4 is two rows on because week 11 takes one row of days
    // and one of tasks.
    const QString r = Python(
        U("import openpyxl,sys\nwb=openpyxl.load_workbook(sys.argv[1]);ws=wb.worksheets[0]\n"
          "print(repr(ws.title))\n"
          "print([ws.cell(1,c).value for c in range(1,9)])\n"
          "print([ws.cell(r,1).value for r in range(1,ws.max_row+1) if ws.cell(r,1).value is not None])\n"
          "print([ws.cell(3,c).value for c in range(2,9)])\n"
          "print([ws.cell(r,3).value for r in range(4,7)])\n"
          "print([ws.cell(r,3).fill.fgColor.rgb for r in range(4,7)])\n"
          "print(ws.cell(2,2).fill.fgColor.rgb, ws.cell(2,8).fill.fgColor.rgb, ws.cell(1,2).fill.fgColor.rgb)\n"
          "print(ws.cell(2,8).value, ws.cell(2,8).font.color.rgb, ws.cell(3,8).font.color.rgb)\n"
          "print(ws.row_dimensions[3].height, ws.row_dimensions[4].height, ws.row_dimensions[2].height)\n"
          "b=lambda c:''.join(x[0] for x,s in (('l',c.border.left),('r',c.border.right),('t',c.border.top),('b',c.border.bottom)) if s.style=='thin')\n"
          "print(b(ws.cell(3,3)), b(ws.cell(4,3)), b(ws.cell(5,3)), b(ws.cell(6,3)), b(ws.cell(4,4)))\n"
          "w3=[r for r in range(1,ws.max_row+1) if ws.cell(r,1).value==11][0]\n"
          "print(w3, [ws.cell(w3+1,c).value for c in range(2,9)], [ws.cell(w3+1,c).fill.fgColor.rgb for c in range(2,9)])\n"
          "w4=w3+2\n"
          "print([ws.cell(w4,c).value for c in range(2,9)], [ws.cell(w4+1,c).value for c in range(2,9)], b(ws.cell(w3+1,6)), b(ws.cell(w3+1,8)), b(ws.cell(w4+1,2)))\n"
          "print(ws.max_row)\n"),
        arxiu);
    const QStringList l = r.trimmed().split(u'\n');
    ASSERT_EQ(l.size(), 13) << r.toStdString();
    // A sheet name takes at most 31 characters and none of : / [ ]. Each of them becomes a space,
    // and the result is cut at 31, after "un".
    EXPECT_EQ(l[0], U("'Agenda  marzo 2026  ANA  con un'"));
    EXPECT_EQ(l[1], U("[None, 'Lunes', 'Martes', 'Miércoles', 'Jueves', 'Viernes', 'Sábado', 'Domingo']"));
    EXPECT_EQ(l[2], U("[9, 10, 11, 12, 13, 14]"));
    EXPECT_EQ(l[3], U("[2, 3, 4, 5, 6, 7, 8]"));
    // The busiest day of week 2 pushes three item rows under it.
    EXPECT_EQ(l[4], U("['Visita <a>', 'Llamada', 'Correo']"));
    // The fill follows the kind of the task: V red, T green, C blue, and D brown in the trip
    // below.
    EXPECT_EQ(l[5], U("['FFFF0000', 'FF008000', 'FF0000FF']"));
    // Before day 1 light yellow; the header grey 25 %.
    EXPECT_EQ(l[6], U("FFFFFF99 FFFFFF99 FFC0C0C0"));
    EXPECT_EQ(l[7], U("1 FFFF0000 FFFF0000"));
    // The heights are read in points, 0.75 to a pixel: 9 + 5 = 14 px give 10.5, (80 - 14) / 3 = 22
    // px give 16.5 and 80 px give 60.
    EXPECT_EQ(l[8], U("10.5 16.5 60.0")) << "week row font + 5 px, item rows (80 - 14) / 3 px, a plain week 80 px";
    // Inside the block no horizontal lines, item cells boxed.
    EXPECT_EQ(l[9], U("lrt lrtb lrtb lrtb lr"));
    // The trip runs Thursday to Sunday as a bar with its subject once, then goes on in the same slot.
    EXPECT_EQ(l[10], U("7 [None, None, None, 'Viaje', None, None, None] "
                       "['00000000', '00000000', '00000000', 'FF993300', 'FF993300', 'FF993300', 'FF993300']"));
    // In the next week the bar goes on without its subject. Its borders run through both weeks:
    // Friday has top and bottom only, Sunday closes the right side and the next Monday opens the
    // left.
    EXPECT_EQ(l[11], U("[16, 17, 18, 19, 20, 21, 22] [None, None, None, None, None, None, None] tb rtb ltb"));
    // Header, week 9, week 10 with three task rows, weeks 11 and 12 with one each, then weeks 13
    // and 14: 1 + 1 + 4 + 2 + 2 + 1 + 1 = 12.
    EXPECT_EQ(l[12], U("12"));
}

TEST(ExportaMes, AMonthWithoutItemsWritesNothingAndKeepsTheFormerFile)
{
    QTemporaryDir dir;
    const QString arxiu = dir.filePath(U("mes.xlsx"));
    QFile f(arxiu);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abans");
    f.close();
    QString error;
    EXPECT_EQ(ExportaMesXLSX(arxiu, U("Mes"), D(2026, 3, 1), {{U("1"), D(2026, 4, 1), D(2026, 4, 2)}}, {}, {}, error),
              tKDResultatExportacio::SenseItems);
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("abans"));
    f.close();
    // No partial or temporary file may stay beside the former one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{U("mes.xlsx")});
    // An unwritable folder: an error, no file.
    EXPECT_EQ(ExportaMesXLSX(dir.filePath(U("no/hay/mes.xlsx")), U("Mes"), D(2026, 3, 1),
                             {{U("1"), D(2026, 3, 1), D(2026, 3, 2)}}, {}, {}, error),
              tKDResultatExportacio::Error);
}

class Escriptura : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        fB = std::make_unique<tKDCRMF_B>(context);
        // Emptied before and after each test, so that alarms raised by one are not found by the
        // next.
        BuidaAlarmesCRM();
    }
    void TearDown() override
    {
        BuidaAlarmesCRM();
        fB.reset();
        EmpresaProva::TearDown();
    }
    // X_FECHA_R starts as 1 January 2020, a date the writes under test would not give, so that
    // Fila can tell a row that was written ("new") from one left alone ("old").
    void Tasca(qint64 n, const char* usuari, const char* tarea, const QDate& fi, const char* hi, const QDate& ff,
               const char* hf)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_STATUS, "
                "X_ASUNTO, X_TIP_DEST, X_DETALLE, X_FECHA_R, X_HORA_R) VALUES (:n, :u, :t, :fi, :hi, :ff, :hf, "
                "'P', 'asunto', ' ', 'detalle', :fr, '0000')",
                {{"n", n}, {"u", U(usuari)}, {"t", U(tarea)}, {"fi", fi}, {"hi", U(hi)}, {"ff", ff}, {"hf", U(hf)},
                 {"fr", D(2020, 1, 1)}});
    }
    // The row as one string, start, end, user and mark, such as "1003 1230 1003 1330 ANA new";
    // "none" when the row is missing or the query fails. Values are trimmed because a fixed-width
    // column can come back padded with spaces.
    QString Fila(qint64 n)
    {
        dal::Query q(Empresa(), U("SELECT X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_USUARIO, X_FECHA_R FROM KDCRM "
                                  "WHERE X_NUMERO=:n"));
        q.SetParam(U("n"), n);
        if (!q.Open() || q.Eof())
            return U("none");
        const QString r = q.Value(0).toDate().toString(U("ddMM")) + u' ' + q.Value(1).toString().trimmed() + u' '
                          + q.Value(2).toDate().toString(U("ddMM")) + u' ' + q.Value(3).toString().trimmed() + u' '
                          + q.Value(4).toString().trimmed() + (q.Value(5).toDate() == D(2020, 1, 1) ? U(" old") : U(" new"));
        q.Close();
        // Ends the transaction of the read, so that it does not stay open over the writes that
        // follow.
        Empresa().Commit();
        return r;
    }
    // Builds the item from the month query of March 2026, so the tasks of these tests have to fall
    // in that month. It returns a value, which rules out the ASSERT macros: a missing task is
    // recorded with ADD_FAILURE and an empty item goes back.
    tKDPlannerItem Item(qint64 n)
    {
        EXPECT_TRUE(fB->ObraQueryCRM(QString(), {}, {}, D(2026, 3, 10), tMensual));
        for (const QVariantMap& f : fB->FilesQueryCRM())
            if (f.value(U("X_NUMERO")).toLongLong() == n) {
                tKDPlannerItem it;
                DBCampsAItem({}, f, it);
                return it;
            }
        ADD_FAILURE() << "no task " << n;
        return {};
    }
    std::unique_ptr<tKDCRMF_B> fB;
};

TEST_P(Escriptura, MovesResizesAndDragsToAnotherUserAreWrittenWithTheirCounters)
{
    Tasca(1, "ANA", "V", D(2026, 3, 10), "1000", D(2026, 3, 10), "1100");
    Tasca(2, "ANA", "C", D(2026, 3, 10), "0900", D(2026, 3, 10), "0900");
    Tasca(3, "ANA", "V", D(2026, 3, 11), "0800", D(2026, 3, 11), "0900");
    tKDEscripturaPlanner e(*fB, context);
    QStringList marques, errors, vistos;
    e.OnCanviaMarca = [&](const tKDValorsTasca& v, const QDateTime& i, const QDateTime& f) {
        marques << v.Numero + u' ' + v.Usuario + u' ' + i.toString(U("ddHHmm")) + u'-' + f.toString(U("ddHHmm"));
    };
    e.OnError = [&](int t) { errors << QString::number(t); };
    e.OnCarregaIDUsuari = [&](const QString& u) { vistos << u; };

    tKDPlannerItem visita = Item(1);
    ASSERT_TRUE(e.EscriuItem({}, visita, DT(2026, 3, 10, 12, 30), DT(2026, 3, 10, 13, 30)));
    EXPECT_EQ(Fila(1), U("1003 1230 1003 1330 ANA new"));
    EXPECT_EQ(visita.ItemRealStartTime, DT(2026, 3, 10, 12, 30));
    EXPECT_EQ(ObteFechaInicial_DeItem(visita), D(2026, 3, 10));

    tKDPlannerItem correu = Item(2);
    // A stretch to 15:00 is accepted, but mail has no length: the end stays at 09:00, and the row
    // still counts as written.
    ASSERT_TRUE(e.EscriuItem({}, correu, DT(2026, 3, 10, 9, 0), DT(2026, 3, 10, 15, 0)));
    EXPECT_EQ(Fila(2), U("1003 0900 1003 0900 ANA new"));

    tKDPlannerItem altra = Item(3);
    ASSERT_TRUE(e.EscriuItem({}, altra, DT(2026, 3, 11, 8, 0), DT(2026, 3, 11, 9, 0), U("LUIS")));
    EXPECT_EQ(Fila(3), U("1103 0800 1103 0900 LUIS new"));
    EXPECT_EQ(ObteUsuario_DeItem(altra), U("LUIS"));
    // ANA has two moves of her own and the task taken from her, 3 in all; LUIS has the one he
    // received. A change of user bumps both counters, and vistos shows the receiver announced
    // first.
    EXPECT_EQ(LlegeixContadorCRM(context, U("ANA")), U("3"));
    EXPECT_EQ(LlegeixContadorCRM(context, U("LUIS")), U("1"));
    EXPECT_EQ(marques, (QStringList{U("1 ANA 101230-101330"), U("2 ANA 100900-100900"), U("3 LUIS 110800-110900")}));
    EXPECT_EQ(vistos, (QStringList{U("ANA"), U("ANA"), U("LUIS"), U("ANA")}));
    EXPECT_TRUE(errors.isEmpty());
}

// A write the database refuses (a user code longer than its column) changes nothing: row, item,
// marks and counters stay, and the caller hears 37119.
TEST_P(Escriptura, AFailedWriteLeavesDatabaseItemAndCountersAsTheyWere)
{
    Tasca(1, "ANA", "V", D(2026, 3, 10), "1000", D(2026, 3, 10), "1100");
    tKDEscripturaPlanner e(*fB, context);
    QStringList errors;
    int marques = 0;
    e.OnCanviaMarca = [&](const tKDValorsTasca&, const QDateTime&, const QDateTime&) { ++marques; };
    e.OnError = [&](int t) { errors << QString::number(t); };
    tKDPlannerItem it = Item(1);
    const QStringList text = it.Text;
    EXPECT_FALSE(e.EscriuItem({}, it, DT(2026, 3, 10, 12, 30), DT(2026, 3, 10, 13, 30), U("USUARIOLARGO1")));
    EXPECT_EQ(Fila(1), U("1003 1000 1003 1100 ANA old"));
    EXPECT_EQ(it.Text, text);
    EXPECT_EQ(it.ItemRealStartTime, DT(2026, 3, 10, 10, 0));
    EXPECT_EQ(marques, 0);
    EXPECT_EQ(errors, QStringList{U("37119")});
    EXPECT_EQ(LlegeixContadorCRM(context, U("ANA")), U("0"));
    // Deleting: the row goes, the marks are cleared and the counter bumped.
    ASSERT_TRUE(e.EsborraItem(it));
    EXPECT_EQ(Fila(1), U("none"));
    EXPECT_EQ(marques, 1);
    EXPECT_EQ(LlegeixContadorCRM(context, U("ANA")), U("1"));
}

// "VP" toggles pending and pending with alarm (anything not pending becomes pending); the item
// then shows the alarm mark and is re-encoded with the new status; a refused status changes nothing.
TEST_P(Escriptura, StatusChangesAreWrittenAndReEncoded)
{
    Tasca(1, "ANA", "V", D(2026, 3, 10), "1000", D(2026, 3, 10), "1100");
    tKDEscripturaPlanner e(*fB, context);
    QStringList errors;
    e.OnError = [&](int t) { errors << QString::number(t); };
    tKDPlannerItem it = Item(1);
    auto status = [&] { return Valor(U("SELECT X_STATUS FROM KDCRM WHERE X_NUMERO=1")).toString().trimmed(); };
    // What is asked and what must be stored, starting from P. VP on P gives V, VP on V gives P,
    // and after A it gives P again; the last step leaves the task done, which the FixedPos check
    // below relies on. Five writes make the counter 5.
    const QList<std::pair<const char*, const char*>> passos = {{"VP", "V"}, {"VP", "P"}, {"A", "A"}, {"VP", "P"}, {"R", "R"}};
    for (const auto& [demanat, esperat] : passos) {
        ASSERT_TRUE(e.CanviaStatus({}, it, U(demanat))) << demanat;
        EXPECT_EQ(status(), U(esperat)) << demanat;
        EXPECT_EQ(ObteStatus_DeItem(it), U(esperat)) << demanat;
        EXPECT_EQ(it.Text.value(0).startsWith(U("<IMG src=\"idx:0\"")), U(esperat) == U("V")) << demanat;
        Empresa().Commit();
    }
    EXPECT_TRUE(it.FixedPos);
    EXPECT_EQ(LlegeixContadorCRM(context, U("ANA")), U("5"));
    // A status that is none of the four is refused and leaves row, item and counter as they were.
    const QStringList text = it.Text;
    EXPECT_FALSE(e.CanviaStatus({}, it, U("XX")));
    EXPECT_EQ(it.Text, text);
    EXPECT_EQ(status(), U("R"));
    // The list spans the test, so this also shows that the five accepted changes raised no error.
    EXPECT_EQ(errors, QStringList{U("37119")});
    EXPECT_EQ(LlegeixContadorCRM(context, U("ANA")), U("5"));
}

EMPRESA_PROVA_MOTORS(Escriptura);

}  // namespace
