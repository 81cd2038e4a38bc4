// The agenda's planning report on a company of each engine: how its rows go on pages for each slot
// length, the columns of a day, a week and several users, the tasks it selects, and the pages it
// prints to PDF with their captions.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Informes.Contactes.KDCRMP_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "TestSupport.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Spreadsheet.h"

#include <QFile>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;
using namespace comprovacioformats;

namespace {

TEST(PaginacioPlanner, RowsGoOnPagesWithNoneLeftOut)
{
    struct Cas {
        const char* nom;
        int minuts;
        bool totElDia;
        // Slot numbers counted from midnight, the last one exclusive: 09:00 at 30 minutes is slot
        // 18 and 14:00 is slot 28, which gives 28 - 18 = 10 rows. With totElDia set they are
        // passed as 0 and the rows come from 1440 minutes divided by the slot; -1 in both stands
        // for a day without hours.
        int primera, darrera;  // working slots
        int files, filesPerPlana, pagines;
    };
    const Cas casos[] = {
        {"09:00-14:00 at 30 minutes", 30, false, 18, 28, 10, 10, 1},
        {"09:00-14:00 at 5 minutes", 5, false, 108, 168, 60, 10, 6},
        {"the whole day at 15 minutes", 15, true, 0, 0, 96, 48, 2},
        {"the whole day at 5 minutes", 5, true, 0, 0, 288, 48, 6},
        {"the whole day at 10 minutes", 10, true, 0, 0, 144, 36, 4},
        {"the whole day at 60 minutes", 60, true, 0, 0, 24, 24, 1},
        // Five hours at 10 minutes: 30 rows in pages of 8, the last one holding the 6 left over.
        {"10 minutes over an odd number of hours", 10, false, 54, 84, 30, 8, 4},
        {"no working hours: the whole day", 30, false, -1, -1, 48, 48, 1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tKDPaginacioPlanner p = PaginacioPlanner(c.minuts, c.totElDia, c.primera, c.darrera);
        EXPECT_EQ(p.Files, c.files);
        EXPECT_EQ(p.FilesPerPlana, c.filesPerPlana);
        EXPECT_EQ(p.Pagines, c.pagines);
        // Together the two bounds make Pagines the exact rounded-up quotient: 30 rows by 8 need 4
        // pages, since 4 * 8 = 32 holds them and 3 * 8 = 24 does not. The first fails when rows
        // are lost, the second when an empty page is added.
        EXPECT_GE(p.Pagines * p.FilesPerPlana, p.Files);
        EXPECT_LT((p.Pagines - 1) * p.FilesPerPlana, p.Files);
    }
}

class PlanificacioContactes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal failure or a skip in the base only leaves the base's own SetUp, so without this
        // check the lines below would run on a company that is not there.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
        // Monday to Friday 09:00 to 14:00; the weekend without hours.
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_CRM_INT=3, I_CRM_H_L=:h, I_CRM_H_M=:h, I_CRM_H_X=:h, I_CRM_H_J=:h, "
                "I_CRM_H_V=:h, I_CRM_H_S='', I_CRM_H_D=''",
                {{"h", U("09001400        ")}});
        // The UPDATE goes straight to the table, so the context has to read KDINI again before a
        // report asks it for hours or interval.
        context.RefrescaValorsTaulaINI();
        // Wednesday 11 March 2026.
        Tasca(1, "X", "V", QDate(2026, 3, 11), "1000", QDate(2026, 3, 11), "1100", "VISITA ACEITES");
        // Starts and ends at the same minute, so the selection by overlap must also take a task of
        // no length. Its kind C is the one the "mail hidden" case filters out.
        Tasca(2, "X", "C", QDate(2026, 3, 11), "1200", QDate(2026, 3, 11), "1200", "CORREO BODEGAS");
        // Same hours for two users who are not the active one: ANA is among the users shown in
        // period 4 and LUIS is not, so only ANA's call may appear there.
        Tasca(3, "ANA", "T", QDate(2026, 3, 11), "0930", QDate(2026, 3, 11), "1000", "LLAMADA DE ANA");
        Tasca(4, "LUIS", "T", QDate(2026, 3, 11), "0930", QDate(2026, 3, 11), "1000", "LLAMADA DE LUIS");
        // Started the day before and still going: it overlaps the day.
        Tasca(5, "X", "D", QDate(2026, 3, 10), "1300", QDate(2026, 3, 11), "0930", "VIAJE A SEVILLA");
        Tasca(6, "X", "V", QDate(2026, 3, 13), "1000", QDate(2026, 3, 13), "1030", "VISITA VIERNES");
        Tasca(7, "X", "V", QDate(2026, 4, 2), "1000", QDate(2026, 4, 2), "1030", "VISITA ABRIL");
    }
    void Tasca(int n, const char* usuari, const char* tasca, const QDate& d1, const char* h1, const QDate& d2, const char* h2,
               const char* asumpte)
    {
        Executa("INSERT INTO KDCRM (X_NUMERO, X_USUARIO, X_TIP_DEST, X_TAREA, X_STATUS, X_FECHA_I, X_HORA_I, X_FECHA_F, X_HORA_F, "
                "X_ASUNTO) VALUES (:n, :u, '', :t, 'P', :d1, :h1, :d2, :h2, :a)",
                {{"n", n}, {"u", U(usuari)}, {"t", U(tasca)}, {"d1", d1}, {"h1", U(h1)}, {"d2", d2}, {"h2", U(h2)}, {"a", U(asumpte)}});
    }
    // Builds the options the report reads, always for user X and 11 March 2026. In the cases below
    // periode 1 is the day, 2 the week, 3 the month and 4 several users; mostrar "1" asks for the
    // whole day instead of the working hours, and filtre names task kinds to leave out. The date
    // travels as dd/MM/yyyy text.
    tZ72Opcions Opc(int periode, const char* mostrar = "0", const char* filtre = "")
    {
        return Opcions({{"Periodo", periode}, {"Fecha_Inicial", U("11/03/2026")}, {"UsuariActiu", U("X")}, {"Usuario", U("X - Supervisor")},
                        {"Mostrar", U(mostrar)}, {"FiltreTasques", U(filtre)}});
    }
    // The codes to show, then all the codes, then the names, which go with the second list by
    // position. X is second among those shown but third in the full list, so its caption must be
    // "X Supervisor" and not "X Luis".
    tKDUsuarisPlanner usuaris{{U("ANA"), U("X")}, {U("ANA"), U("LUIS"), U("X")}, {U("Ana"), U("Luis"), U("Supervisor")}};
    QTemporaryDir dir;
    int n = 0;
};

// Keeps the order of p.Tasques, so comparing the result also checks the sorting: by start within a
// user (5 began the day before, then 1, then 2), and by user first when several are shown, which
// puts ANA's 3 ahead of the older 5.
QStringList Numeros(const tKDPlanner& p)
{
    QStringList r;
    for (const tKDTascaPlanner& t : p.Tasques)
        r << QString::number(t.Numero);
    return r;
}

TEST_P(PlanificacioContactes, ColumnsAndTasksOfEachPeriod)
{
    struct Cas {
        const char* nom;
        tZ72Opcions opcions;
        QStringList columnes;  // the start of each caption
        QStringList tasques;
    };
    const Cas casos[] = {
        {"a day, selected by overlap", Opc(1), {U(" Miércoles, 11")}, {U("5"), U("1"), U("2")}},
        {"mail hidden", Opc(1, "0", "C"), {U(" Miércoles, 11")}, {U("5"), U("1")}},
        {"a week without weekend hours: five columns from Monday", Opc(2),
         {U(" Lunes 9"), U(" Martes 10"), U(" Miércoles 11"), U(" Jueves 12"), U(" Viernes 13")},
         {U("5"), U("1"), U("2"), U("6")}},
        {"the month", Opc(3), {}, {U("5"), U("1"), U("2"), U("6")}},
        {"several users in the order shown", Opc(4), {U(" ANA Ana"), U(" X Supervisor")}, {U("3"), U("5"), U("1"), U("2")}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDPlanner p;
        QString error;
        ASSERT_TRUE(tKDCRMP_B::Prepara(&context, c.opcions, usuaris, p, &error)) << error.toStdString();
        QStringList columnes;
        // Each title is cut to the length of the expected start. A column beyond the expected ones
        // gets an empty string from value(k), so it still adds an entry and the comparison fails
        // on the size.
        for (int k = 0; k < p.Columnes.size(); ++k)
            columnes << p.Columnes[k].Titol.left(c.columnes.value(k).size());
        EXPECT_EQ(columnes, c.columnes);
        EXPECT_EQ(Numeros(p), c.tasques);
    }
    // Options that cannot be used are refused with a message.
    for (const tZ72Opcions& o : {Opcions({{"Periodo", 7}, {"Fecha_Inicial", U("11/03/2026")}, {"UsuariActiu", U("X")}}),
                                 Opcions({{"Periodo", 1}, {"Fecha_Inicial", U("31/02/2026")}, {"UsuariActiu", U("X")}}),
                                 Opcions({{"Periodo", 4}, {"Fecha_Inicial", U("11/03/2026")}})}) {
        tKDPlanner p;
        QString error;
        EXPECT_FALSE(tKDCRMP_B::Prepara(&context, o, {}, p, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_P(PlanificacioContactes, PagesPrintedToPdfWithTheirRowsAndTasks)
{
    struct Cas {
        const char* nom;
        // A code and not minutes: in these cases 0 goes with 5 minutes, 1 with 10, 2 with 15 and 3
        // with 30.
        int interval;  // I_CRM_INT
        tZ72Opcions opcions;
        int pagines;
        QStringList surten, noSurten;
    };
    // The last row starts one slot before closing, so 13:30, 13:55 or 13:50 must be printed and
    // 14:00 must not. At 15 minutes a page holds 48 rows, or 12 hours, which puts the break
    // between 11:45 and 12:00.
    const Cas casos[] = {
        {"working hours at 30 minutes", 3, Opc(1), 1, {U("09:00"), U("13:30"), U("1 VISITA ACEITES"), U("X - Supervisor")},
         {U("08:30"), U("14:00"), U("LLAMADA DE ANA")}},
        {"working hours at 5 minutes", 0, Opc(1), 6, {U("09:00"), U("13:55")}, {U("14:00")}},
        {"the whole day at 15 minutes", 2, Opc(1, "1"), 2, {U("00:00"), U("11:45"), U("12:00"), U("23:45")}, {}},
        {"10 minutes over five hours: the last rows too", 1, Opc(1), 4, {U("09:00"), U("13:50")}, {U("14:00")}},
        {"several users", 3, Opc(4), 1, {U("ANA Ana"), U("X Supervisor"), U("LLAMADA DE ANA")}, {U("LLAMADA DE LUIS")}},
        {"the month", 3, Opc(3), 1, {U("Marzo 2026"), U("VISITA VIERNES")}, {U("VISITA ABRIL")}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("UPDATE KDINI SET I_CRM_INT=:i", {{"i", c.interval}});
        context.RefrescaValorsTaulaINI();
        auto doc = CarregaFormat(U("KDCRMP01"), &context);
        ASSERT_TRUE(doc);
        const tKDUsuarisPlanner u = usuaris;
        const tResultat r = Imprimeix(*doc, Empresa(), c.opcions, [u](tLLComponent& x) { return tKDCRMP_B::Previ(x, u); }, dir.path(),
                                      QStringLiteral("p%1").arg(++n));
        ASSERT_TRUE(r.Imprimit) << r.ErrorsFormules.join(u'\n').toStdString();
        const QString info = testsupport::RunProgram(QStringLiteral("pdfinfo"), {r.Pdf});
        // The newline after the number keeps an expected 1 from matching a count such as 16.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pagines)))) << info.toStdString();
        for (const QString& t : c.surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : c.noSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

}  // namespace


namespace {

// The planner written to a workbook through the report's spreadsheet destination: a day by slots
// and the month by weeks, read back; a workbook that cannot be written is reported.
TEST_P(PlanificacioContactes, SpreadsheetDestinationsWriteThePlannerAsCells)
{
    // Runs one export to arxiu. With error given, the reason of a failure is handed back, empty on
    // success; without it, any reason fails the test.
    const auto exporta = [&](const tZ72Opcions& o, const QString& arxiu, QString* error = nullptr) {
        auto doc = CarregaFormat(U("KDCRMP01"), &context);
        EXPECT_TRUE(doc);
        if (!doc)
            return;
        const tKDUsuarisPlanner u = usuaris;
        doc->Previ = [u](tLLComponent& x) { return tKDCRMP_B::Previ(x, u); };
        tZ72Opcions opcions = o;
        opcions.fPosaValorOpcio(U("{NombreFicheroExportacion}"), arxiu);
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        QString motiu;
        try {
            if (doc->InicialitzaImprimir(&Empresa(), opcions, tLLTDIExportXLS, static_cast<QIODevice*>(nullptr))) {
                for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
                    doc->ImprimirPlana(p, nullptr, nullptr);
                doc->FinalitzaImprimir();
            }
            // Read after FinalitzaImprimir, so that an error recorded while finishing is seen as
            // well as one recorded while printing pages.
            motiu = doc->ErrorExportacio;
        } catch (const std::exception& e) {
            // What the report dialog shows the user.
            motiu = QString::fromUtf8(e.what());
        }
        if (error != nullptr)
            *error = motiu;
        else
            EXPECT_TRUE(motiu.isEmpty()) << motiu.toStdString();
    };
    // A day at 30 minutes from 09:00: the visit of 10:00 on the third row of slots.
    const QString dia = dir.filePath(U("dia.xlsx"));
    exporta(Opc(1), dia);
    ASSERT_TRUE(QFile::exists(dia));
    const Spreadsheet d(dia);
    EXPECT_TRUE(d.Cell(1, 1).startsWith(U("Miércoles, 11"))) << d.Cell(1, 1).toStdString();
    // Column 0 holds the hours and the slots begin at row 2, so 13:30, nine slots after 09:00, is
    // row 11. An empty row 12 shows that 14:00 gets no row.
    EXPECT_EQ(d.Cell(2, 0), U("09:00"));
    EXPECT_EQ(d.Cell(11, 0), U("13:30"));
    EXPECT_EQ(d.Cell(12, 0), QString());
    EXPECT_EQ(d.Cell(4, 1), U("1 VISITA ACEITES"));
    EXPECT_EQ(d.Cell(2, 1), U("5 VIAJE A SEVILLA"));
    // The month: week rows under the day names, each day with its tasks.
    const QString mes = dir.filePath(U("mes.xlsx"));
    exporta(Opc(3), mes);
    ASSERT_TRUE(QFile::exists(mes));
    const Spreadsheet m(mes);
    EXPECT_EQ(m.Cell(1, 1), U("Lunes"));
    QString dia11, dia13;
    // The week's row is searched for, while the columns are fixed: Monday is 1, so Wednesday is 3
    // and Friday 5. A day that is not found leaves its string empty and the checks below fail.
    for (int r = 2; r <= m.LastRow(); ++r) {
        if (m.Cell(r, 3).startsWith(U("11\n")))
            dia11 = m.Cell(r, 3);
        if (m.Cell(r, 5).startsWith(U("13\n")))
            dia13 = m.Cell(r, 5);
    }
    EXPECT_TRUE(dia11.contains(U("1 VISITA ACEITES")) && dia11.contains(U("2 CORREO BODEGAS"))) << dia11.toStdString();
    EXPECT_TRUE(dia13.contains(U("6 VISITA VIERNES"))) << dia13.toStdString();
    // A folder that does not exist: nothing written, and the run says why.
    QString error;
    exporta(Opc(1), dir.filePath(U("no/hay/dia.xlsx")), &error);
    EXPECT_TRUE(error.contains(U("no/hay/dia.xlsx"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(U("no/hay/dia.xlsx"))));
}

}  // namespace

EMPRESA_PROVA_MOTORS(PlanificacioContactes);
