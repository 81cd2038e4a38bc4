// The agenda's shared services: slots and working hours, kinds and colours, the stored filters
// (checked in the stored document with xmllint), the repeat dates against python's relativedelta,
// and the repetition of a task on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Comu.h"
#include "KD.Operacions.Contactes.KDCRRA.h"
#include "Z72.Core.ConfigBlobs.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;


namespace {

// An impossible date makes a null QDate, and two null dates compare equal, so the dates in these
// tables must be real days.
QDate D(int a, int m, int d) { return QDate(a, m, d); }

TEST(AgendaHores, WorkingSlotsOfADay)
{
    // Four groups of hhmm: start, end of the morning, start of the afternoon, end. A start is
    // rounded down to its slot and the last limit up: at 30 minutes 0845 is 525/30 = 17 and 1915
    // is 1155/30 = 39. -1 marks a limit that is not set. In the last row 200a gives 80, which is
    // 20:00 in quarters, so only the unreadable half of that group counts as 0.
    struct { const char* hores; int interval; int a, b, c, e; } casos[] = {
        {"0900133015302000", 30, 18, 27, 31, 40},
        {"0845        1915", 30, 17, -1, -1, 39},  // one stretch, the end rounded up
        {"0900    15302000", 30, 31, -1, -1, 40},  // a morning start without end: only the afternoon
        {"09001330        ", 60, 9, -1, -1, 14},
        {"                ", 30, -1, -1, -1, -1},
        {"0900", 30, -1, -1, -1, -1},              // short: the missing groups unset
        {"0907 x  1530200a", 15, 36, 0, 62, 80},   // a group that is not a number counts as 0
    };
    for (const auto& c : casos) {
        const tKDHorariDiaCRM h = DonaHorariTextCRM(U(c.hores), c.interval);
        EXPECT_EQ(h.Primera, c.a) << c.hores;
        EXPECT_EQ(h.FinalMati, c.b) << c.hores;
        EXPECT_EQ(h.IniciTarda, c.c) << c.hores;
        EXPECT_EQ(h.Darrera, c.e) << c.hores;
    }
    // 10:15 is 615 minutes, or 20.5 slots of 30; the flag chooses between rounding down and up.
    EXPECT_EQ(HoraAFranjaCRM(U("1015"), false, 30), 20);
    EXPECT_EQ(HoraAFranjaCRM(U("1015"), true, 30), 21);
    EXPECT_EQ(HoraAFranjaCRM(U("  "), true, 30), -1);
    // Slot 0 is midnight, a real slot, so it must not be taken for a missing one.
    EXPECT_FALSE(EsFranjaDefinida(-1));
    EXPECT_TRUE(EsFranjaDefinida(0));
    EXPECT_EQ(DonaIniciSetmanaCRM(D(2026, 3, 22)), D(2026, 3, 16));  // Sunday
    EXPECT_EQ(DonaIniciSetmanaCRM(D(2026, 3, 16)), D(2026, 3, 16));  // Monday
}

TEST(AgendaHores, KindsAndColours)
{
    // Only the first character decides, as Rx shows, and a letter outside the list ends as
    // ttarea_Ausente, just like an empty text.
    struct { const char* lletra; tCRMtareas tipus; } casos[] = {
        {"", ttarea_Ausente}, {"a", ttarea_Ausente}, {"A", ttarea_Ausente}, {"D", ttarea_Desplazamiento},
        {"V", ttarea_Visita}, {"T", ttarea_Telefono}, {"C", ttarea_Correo}, {"O", ttarea_Correspondencia},
        {"1", ttarea_Definible1}, {"2", ttarea_Definible2}, {"3", ttarea_Definible3}, {"Rx", ttarea_Otras_Tareas},
        {"Z", ttarea_Ausente}};
    for (const auto& c : casos)
        EXPECT_EQ(DonaTipusTascaCRM(U(c.lletra)), c.tipus) << c.lletra;
    EXPECT_EQ(DonaColorTascaCRM(0), 0x8080u);
    EXPECT_EQ(DonaColorTascaCRM(10), 0x8080u);
    EXPECT_EQ(DonaColorTascaCRM(-1), 0x8080u);
    EXPECT_EQ(DonaColorTascaCRM(ttarea_Correspondencia), 0xFF0000u);
    EXPECT_EQ(DonaColorTascaCRM(ttarea_Definible2), 0x808000u);
    EXPECT_EQ(DonaColorTascaCRM(ttarea_Otras_Tareas), 0x800080u);
    // C, O, R and 1 stay, once each and in the order they first appear; quotes, brackets, signs,
    // blanks and the small c go.
    EXPECT_EQ(NetejaFiltreTasquesCRM(U("C'O) OR 1=1 --cC")), U("COR1"));
}

TEST(AgendaDates, NormalisedDates)
{
    // All three are set again before each call, so no result depends on what an earlier call left
    // in them.
    int a = 2023, m = 13, d = 1;
    EXPECT_EQ(NormalitzaDataCRM(a, m, d), D(2024, 1, 1));
    a = 2023, m = 12, d = 1;
    EXPECT_EQ(NormalitzaDataCRM(a, m, d), D(2023, 12, 1));
    a = 2024, m = 1, d = 32;
    EXPECT_EQ(NormalitzaDataCRM(a, m, d), D(2024, 2, 1));
    // Here the day is clipped instead of carried over: month 14 of 2023 is February 2024 and day
    // 31 becomes 29, whereas NormalitzaDataCRM turns 32 January into 1 February.
    EXPECT_EQ(DataAlMesCRM(2023, 14, 31), D(2024, 2, 29));
    EXPECT_EQ(DarrerDiaMesCRM(D(2023, 2, 10)), D(2023, 2, 28));
    // Kinds 0 to 5 step by a day, a week, one, three and six months, and a year; 6 is no kind and
    // leaves the date as it is. A single step only clips: 29/02/24 plus a month is 29/03/24, not
    // the last day of March.
    struct { int tipus; QDate de; const char* text; } casos[] = {
        {2, D(2024, 1, 31), "29/02/24"}, {2, D(2024, 2, 29), "29/03/24"}, {5, D(2024, 2, 29), "28/02/25"},
        {1, D(2023, 12, 28), "04/01/24"}, {3, D(2023, 11, 30), "29/02/24"}, {0, D(2024, 2, 28), "29/02/24"},
        {4, D(2024, 8, 31), "28/02/25"}, {6, D(2024, 8, 31), "31/08/24"}};
    for (const auto& c : casos) {
        QString text;
        DonaSeguentDataRepeticioCRM(c.tipus, text, c.de);
        EXPECT_EQ(text, U(c.text)) << c.tipus << " " << c.de.toString(Qt::ISODate).toStdString();
    }
}

// Every step from every day of three years, against python's relativedelta: days and weeks
// as plain days, months and years clipped to the month's end; a start on a month's last day
// keeps to the last day of each month stepped to.
TEST(AgendaDates, StepsAgreeWithRelativedelta)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed (scripts/packages.txt)";
    // Each output line holds start, kind, count and result, as in "2023-01-01 2 5 2023-06-01".
    // Adding rd(day=31) moves a date to the last day of its month, which serves both to recognise
    // such a start and to correct the result. The count of 13 carries monthly steps over a year's
    // end.
    const char* programa = R"(
import sys, datetime
from dateutil.relativedelta import relativedelta as rd
steps = [lambda n: rd(days=n), lambda n: rd(weeks=n), lambda n: rd(months=n), lambda n: rd(months=3*n),
         lambda n: rd(months=6*n), lambda n: rd(years=n)]
d = datetime.date(2023, 1, 1)
out = []
while d <= datetime.date(2025, 12, 31):
    last = (d + rd(day=31)) == d
    for k in range(6):
        for n in (1, 2, 5, 13):
            x = d + steps[k](n)
            if k >= 2 and last:
                x = x + rd(day=31)
            out.append("%s %d %d %s" % (d.isoformat(), k, n, x.isoformat()))
    d += rd(days=1)
print("\n".join(out))
)";
    QProcess p;
    p.start(python, {U("-c"), QString::fromLatin1(programa)});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList linies = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Three years are 1096 days, by 6 kinds and 4 counts 26304 lines; a list cut short would
    // otherwise pass with few comparisons.
    ASSERT_GT(linies.size(), 20000);
    int diferencies = 0;
    for (const QString& l : linies) {
        const QStringList c = l.split(u' ');
        const QDate de = QDate::fromString(c[0], Qt::ISODate);
        const int tipus = c[1].toInt(), n = c[2].toInt();
        QDate x = OcurrenciaRepeticioCRM(de, tipus, n);
        // The same month-end correction as in the Python program, so that 30 April plus one month
        // is 31 May on both sides. Applying it to a date already on the month's end changes
        // nothing.
        if (tipus >= 2 && de == DarrerDiaMesCRM(de))
            x = DarrerDiaMesCRM(x);
        // The counter goes up on every mismatch, but only the first five are written out, so a
        // general failure does not flood the log.
        if (x != QDate::fromString(c[3], Qt::ISODate) && ++diferencies <= 5)
            ADD_FAILURE() << l.toStdString() << " gives " << x.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(diferencies, 0);
}

class Agenda : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the statements below would run on a company that was not set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_EJERCIC=2024, I_CRM_INT=3");
        // Settings are read through context, so each change of KDINI in these tests is followed by
        // this call before anything uses them.
        context.RefrescaValorsTaulaINI();
    }
    void Tasca(qint64 n, const QDate& fi, const QDate& ff, const char* usuari = "X")
    {
        // An invalid date is stored as NULL, which is how a test gets a task without a start. The
        // hours and the subject are fixed because Copies expects to find them again in each copy.
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TAREA, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, X_STATUS, "
                "X_ASUNTO, X_DETALLE) VALUES (:n, :u, 'V', :fi, '0900', :ff, '1000', 'V', 'REUNION', 'notas')",
                {{"n", n}, {"u", U(usuari)}, {"fi", fi.isValid() ? QVariant(fi) : QVariant()},
                 {"ff", ff.isValid() ? QVariant(ff) : QVariant()}});
    }
    // Start and end of the copies, "ddMM-ddMM", in number order after the source.
    QStringList Copies(qint64 font)
    {
        QStringList r;
        // Whatever has a higher number than the source is taken for a copy, so the source must
        // have the highest number in the table before it is repeated.
        dal::Query q(Empresa(), U("SELECT X_FECHA_I, X_FECHA_F, X_USUARIO, X_HORA_I, X_ASUNTO FROM KDCRM "
                                  "WHERE X_NUMERO>:n ORDER BY X_NUMERO"));
        q.SetParam(U("n"), font);
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                // EXPECT and not ASSERT, because googletest's ASSERT macros cannot be used in a
                // function that returns a value.
                EXPECT_EQ(q.Value(2).toString().trimmed(), U("X"));
                EXPECT_EQ(q.Value(3).toString(), U("0900"));
                EXPECT_EQ(q.Value(4).toString().trimmed(), U("REUNION"));
                // The year is left out, so yearly copies of one task all give the same text.
                r << q.Value(0).toDate().toString(U("ddMM")) + u'-' + q.Value(1).toDate().toString(U("ddMM"));
            }
        return r;
    }
};

TEST_P(Agenda, SettingsGiveSlotsDaysAndDefinableKinds)
{
    // Code 7 is not in the list of intervals and falls back to 30 minutes.
    struct { int codi; int minuts; } franges[] = {{0, 5}, {1, 10}, {2, 15}, {3, 30}, {4, 60}, {7, 30}};
    for (const auto& s : franges) {
        Executa("UPDATE KDINI SET I_CRM_INT=:c", {{"c", s.codi}});
        context.RefrescaValorsTaulaINI();
        EXPECT_EQ(DonaIntervalCRM(context), s.minuts) << s.codi;
    }
    // Sunday's text is empty and I_CRM_H_S has hours, which gives the week of six days expected
    // below. The second caption is blank, so kind 2 does not count as defined.
    Executa("UPDATE KDINI SET I_CRM_INT=3, I_CRM_H_D='', I_CRM_H_S='1000    1400    ', I_CRM_H_L='0900133015302000', "
            "I_CRM_TA1='Demo', I_CRM_TA2='  ', I_CRM_TA3=' Curso'");
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(DonaDiesSetmanaCRM(context), 6);
    const tKDHorariDiaCRM dilluns = DonaHorariDiaCRM(context, D(2026, 3, 16));
    EXPECT_EQ(dilluns.Primera, 18);
    EXPECT_EQ(dilluns.Darrera, 40);
    EXPECT_EQ(DonaHorariDiaCRM(context, D(2026, 3, 22)).Primera, -1);  // Sunday without hours
    QStringList noms;
    // The returned digits and the captions run in parallel: 1 goes with the first caption and 3
    // with the second.
    EXPECT_EQ(CarregaTasquesDefiniblesCRM(context, noms), U("13"));
    // The engine's padding of the column is not part of the caption.
    EXPECT_EQ(noms, (QStringList{U("Demo"), U(" Curso")}));
}

TEST_P(Agenda, StoredFiltersReadBackAndRefuseForeignDocuments)
{
    const QString usuari = U("O'NEIL");
    GravaFiltreUsuarisCRM(context, usuari, {U("A"), U("B")});
    QStringList llista;
    FiltreUsuarisCRM(context, usuari, llista);
    EXPECT_EQ(llista, (QStringList{U("A"), U("B")}));

    // The stored document as a peer would read it.
    std::unique_ptr<QBuffer> cru;
    // ASSERT, since cru starts as a null pointer and is dereferenced below.
    ASSERT_TRUE(LlegeixConfiguracioStream(2, U(IdentFiltreUsuarisCRM), usuari, &context, cru));
    QTemporaryDir dir;
    const QString fitxer = dir.filePath(U("filtre.xml"));
    {
        // The block closes the file, and so flushes it, before xmllint opens it by name.
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cru->data());
    }
    // The string() of a node that is not there is an empty text, so a missing element shows up as
    // a failed comparison.
    auto xpath = [&](const char* expressio) {
        QProcess p;
        p.start(U("xmllint"), {U("--nonet"), U("--xpath"), U(expressio), fitxer});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(xpath("string(/dlgcfg/version)"), U("000001"));
    // A bar ends each name instead of separating two, which is why "A|B" below yields only A.
    EXPECT_EQ(xpath("string(/dlgcfg/FILTRO_USUARIOS)"), U("A|B|"));

    // Puts any text in place of the stored filter without going through GravaFiltreUsuarisCRM,
    // which could not produce these documents.
    auto guarda = [&](const QString& document) {
        QBuffer b;
        b.setData(document.toLatin1());
        b.open(QIODevice::ReadOnly);
        GravaConfiguracioStream(2, U(IdentFiltreUsuarisCRM), usuari, &context, b);
    };
    // A blank name is dropped, while the blanks around another are kept. A wrong or absent
    // version, another root, a document type with an entity, and text that is not XML each give an
    // empty list.
    struct { const char* document; QStringList llista; } casos[] = {
        {"<dlgcfg><version>000001</version><FILTRO_USUARIOS>A|B</FILTRO_USUARIOS></dlgcfg>", {U("A")}},
        {"<dlgcfg><version>000001</version><FILTRO_USUARIOS> A | |C|</FILTRO_USUARIOS></dlgcfg>", {U(" A "), U("C")}},
        {"<dlgcfg><version>000002</version><FILTRO_USUARIOS>A|</FILTRO_USUARIOS></dlgcfg>", {}},
        {"<dlgcfg><FILTRO_USUARIOS>A|</FILTRO_USUARIOS></dlgcfg>", {}},
        {"<otro><version>000001</version><FILTRO_USUARIOS>A|</FILTRO_USUARIOS></otro>", {}},
        {"<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<dlgcfg><version>000001</version><FILTRO_USUARIOS>&e;|</FILTRO_USUARIOS></dlgcfg>", {}},
        {"no es xml", {}},
    };
    for (const auto& c : casos) {
        guarda(U(c.document));
        // llista still holds the names of the case before, so the empty results also prove that
        // the call clears it.
        FiltreUsuarisCRM(context, usuari, llista);
        EXPECT_EQ(llista, c.llista) << c.document;
    }
    EsborraFiltreUsuarisCRM(context, usuari);
    FiltreUsuarisCRM(context, usuari, llista);
    EXPECT_TRUE(llista.isEmpty());

    EXPECT_EQ(FiltreTasquesCRM(context, usuari), QString());
    GravaFiltreTasquesCRM(context, usuari, U("CO"));
    EXPECT_EQ(FiltreTasquesCRM(context, usuari), U("CO"));
    // Letters that are not task kinds never reach the planner.
    GravaFiltreTasquesCRM(context, usuari, U("C') OR ('1'='1"));
    EXPECT_EQ(FiltreTasquesCRM(context, usuari), U("COR1"));
    EsborraFiltreTasquesCRM(context, usuari);
    EXPECT_EQ(FiltreTasquesCRM(context, usuari), QString());
}

TEST_P(Agenda, RepeatsATaskOverItsInterval)
{
    Executa("INSERT INTO KDCRC (X_USUARIO, X_CONTADOR) VALUES ('X', 7)");
    struct Cas {
        const char* nom;
        QDate inici, fi;
        int interval;
        QDate darrera;
        QStringList copies;
    };
    // Copies are counted from the source and not from the copy before: from 30 January, February
    // is clipped to 29 but March returns to 30. The last date is included, as 29 January shows in
    // the weekly case. A span of several days keeps its length.
    const QList<Cas> casos = {
        {"weekly", D(2024, 1, 8), D(2024, 1, 8), 1, D(2024, 1, 29), {U("1501-1501"), U("2201-2201"), U("2901-2901")}},
        {"monthly from the 31st", D(2024, 1, 31), D(2024, 1, 31), 2, D(2024, 5, 31),
         {U("2902-2902"), U("3103-3103"), U("3004-3004"), U("3105-3105")}},
        {"monthly from the 30th", D(2024, 1, 30), D(2024, 1, 30), 2, D(2024, 4, 30),
         {U("2902-2902"), U("3003-3003"), U("3004-3004")}},
        {"yearly, three days long", D(2024, 3, 10), D(2024, 3, 12), 5, D(2026, 12, 31),
         {U("1003-1203"), U("1003-1203")}},
        {"end before the first copy", D(2024, 3, 10), D(2024, 3, 10), 0, D(2024, 3, 10), {}},
    };
    qint64 font = 1000;
    for (const Cas& c : casos) {
        font += 1000;
        Tasca(font, c.inici, c.fi);
        // -1 is no possible count, so the 0 of the last case must have been written by the call.
        int copies = -1;
        QString error;
        EXPECT_EQ(RepeteixTascaCRM(context, font, c.interval, c.darrera, copies, error), tKDResultatRepeticioCRM::Fet)
            << c.nom << error.toStdString();
        EXPECT_EQ(copies, c.copies.size()) << c.nom;
        EXPECT_EQ(Copies(font), c.copies) << c.nom;
        // The next source is numbered 1000 higher, and leftover copies must not mix with its own.
        Executa("DELETE FROM KDCRM WHERE X_NUMERO>:n", {{"n", font}});
    }
    // From 7 to 11: the counter goes up by one for each repetition that made copies, not for each
    // copy, and the case without copies leaves it alone.
    EXPECT_EQ(Valor("SELECT X_CONTADOR FROM KDCRC WHERE X_USUARIO='X'").toInt(), 11);

    // 120 daily copies under consecutive numbers, in one go.
    font += 1000;
    Tasca(font, D(2024, 1, 1), D(2024, 1, 1));
    int copies = 0;
    QString error;
    // 1 January to 30 April 2024 is 31 + 29 + 31 + 30 = 121 days, and the first is the source
    // itself.
    ASSERT_EQ(RepeteixTascaCRM(context, font, 0, D(2024, 4, 30), copies, error), tKDResultatRepeticioCRM::Fet);
    EXPECT_EQ(copies, 120);
    EXPECT_EQ(Valor("SELECT MAX(X_NUMERO) - MIN(X_NUMERO) FROM KDCRM WHERE X_NUMERO>:n", {{"n", font}}).toInt(), 119);
    EXPECT_EQ(Valor("SELECT MAX(X_FECHA_I) FROM KDCRM").toDate(), D(2024, 4, 30));
}

TEST_P(Agenda, RepeatRefusesAnEndOutOfRangeAndATaskWithoutStart)
{
    Tasca(1, D(2024, 3, 10), D(2024, 3, 10));
    Tasca(2, QDate(), QDate());
    // With fiscal year 2024 the end may lie from 1 January 2024 to 31 December 2029. Task 2 is
    // there but has no start; number 3 was not inserted.
    struct { const char* nom; qint64 numero; QDate darrera; tKDResultatRepeticioCRM r; } casos[] = {
        {"fiscal year + 6", 1, D(2030, 1, 1), tKDResultatRepeticioCRM::DataForaRang},
        {"before the fiscal year", 1, D(2023, 12, 31), tKDResultatRepeticioCRM::DataForaRang},
        {"no start", 2, D(2024, 6, 1), tKDResultatRepeticioCRM::SenseInici},
        {"no task", 3, D(2024, 6, 1), tKDResultatRepeticioCRM::SenseTasca},
    };
    for (const auto& c : casos) {
        int copies = -1;
        QString error;
        EXPECT_EQ(RepeteixTascaCRM(context, c.numero, 0, c.darrera, copies, error), c.r) << c.nom;
        EXPECT_EQ(copies, 0) << c.nom;
    }
    // A refusal writes nothing: only the two sources are there, and the user has no counter yet.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCRM").toInt(), 2);
    EXPECT_TRUE(Valor("SELECT X_CONTADOR FROM KDCRC WHERE X_USUARIO='X'").isNull());
    // The last day of the range is allowed.
    int copies = 0;
    QString error;
    // Yearly from 10 March 2024, the copies fall in 2025 to 2029.
    EXPECT_EQ(RepeteixTascaCRM(context, 1, 5, D(2029, 12, 31), copies, error), tKDResultatRepeticioCRM::Fet);
    EXPECT_EQ(copies, 5);
    // Settings without a fiscal year: the open company's (2026) rules the range.
    Executa("UPDATE KDINI SET I_EJERCIC=0");
    context.RefrescaValorsTaulaINI();
    // From 2026 the range runs to the end of 2031, so a date that was valid under 2024 is now too
    // early.
    EXPECT_EQ(RepeteixTascaCRM(context, 1, 5, D(2025, 12, 31), copies, error), tKDResultatRepeticioCRM::DataForaRang);
    EXPECT_EQ(RepeteixTascaCRM(context, 1, 5, D(2031, 12, 31), copies, error), tKDResultatRepeticioCRM::Fet);
}

// The bodies of TEST_P run only through an instantiation of their suite.
EMPRESA_PROVA_MOTORS(Agenda);

}  // namespace
