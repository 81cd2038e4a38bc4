// What the article window's operations page works out from a stored line (movement letter,
// document text, net price and amounts, the document kind and caption of a channel), and the
// grid filters users type: refused unless they are one condition over the table's own columns,
// and, once read, run against the operations statement on each engine.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "Z72.Util.Text.h"

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }

// The line discount applies first and the general one to the rounded result: 10 less 10% is 9,
// less 5% is 8.55. The general discount is left out for a special department and for a C4 line
// with customer number 0. OC, OS and MA lines take neither and are only rounded.
TEST(OperacionsArticle, NetPriceOfALineByChannelAndDiscounts)
{
    struct Cas {
        const char* nom;
        const char* canal;
        const char* preu;
        const char* dto;
        const char* dtoGen;
        qint64 clpr;
        bool especial;
        int decimals;
        const char* esperat;
    };
    // Halves round away from zero: 2.5 without decimals gives 3, and 10.005 with two gives 10.01.
    // In the case of 1.99, the first step gives 1.33 and the second 0.89.
    const Cas casos[] = {
        {"both discounts", "C3", "10", "10", "5", 7, false, 2, "8.55"},
        {"special department: no general discount", "C3", "10", "10", "5", 7, true, 2, "9"},
        {"discount 99 counts as 100", "C3", "10", "99", "5", 7, false, 2, "0"},
        {"counter sale without customer", "C4", "10", "10", "5", 0, false, 2, "9"},
        {"counter sale with customer", "C4", "10", "10", "5", 7, false, 2, "8.55"},
        {"purchase invoice", "P3", "3.333", "0", "10", 4, false, 3, "3"},
        {"each step rounds to the price decimals", "C2", "1.99", "33", "33", 7, false, 2, "0.89"},
        {"negative price rounds away from zero", "C3", "-10", "10", "5", 7, false, 2, "-8.55"},
        {"other movement keeps the unit price", "OC", "10.005", "50", "50", 0, false, 2, "10.01"},
        {"exit movement keeps the unit price", "OS", "2.5", "10", "0", 0, false, 0, "3"},
        {"transfer keeps the unit price", "MA", "7.1234", "10", "0", 0, false, 4, "7.1234"},
        {"discount with decimals", "C0", "100", "12.5", "0", 7, false, 2, "87.5"},
    };
    for (const Cas& c : casos) {
        tKDPreuNetOperacio l;
        l.Canal = QString::fromLatin1(c.canal);
        l.PreuUnitari = D(c.preu);
        l.DescompteLinia = D(c.dto);
        l.DescompteGeneral = D(c.dtoGen);
        l.NumeroClientProveidor = c.clpr;
        l.DepartamentEspecial = c.especial;
        l.DecimalsPreu = c.decimals;
        EXPECT_EQ(S(CalculaPreuNetOperacio(l)), QString::fromLatin1(c.esperat)) << c.nom;
    }
}

// The amount is price by quantity with up to four decimals and no trailing zeros: 0.3333 by 0.5 is
// 0.16665, shown as 0,1667. A zero quantity gives an empty text, not a 0.
TEST(OperacionsArticle, AmountsInAndOut)
{
    // The separators are shared by the whole process, so they are reset at the end. The checks are
    // EXPECTs, so one that fails still reaches the reset.
    SetLocalSeparators(u',', u'.');
    EXPECT_EQ(ImportOperacio(D("8.55"), D("3")), QStringLiteral("25,65"));
    EXPECT_EQ(ImportOperacio(D("8.55"), Money()), QString());
    EXPECT_EQ(ImportOperacio(D("0.3333"), D("0.5")), QStringLiteral("0,1667"));
    EXPECT_EQ(ImportOperacio(D("8.55"), D("-2")), QStringLiteral("-17,1"));
    ResetLocalSeparators();
}

// Letter F puts the series before the number, and a supplier's own invoice number replaces the
// document number. Otherwise the delivery-note number is used when it is not 0 (40, not 900), else
// the document number. A delivery note of series "_" keeps its series.
TEST(OperacionsArticle, DocumentTextByChannel)
{
    struct Cas {
        const char *canal, *serie, *alb, *fco, *doc, *lletra, *esperat;
    };
    const Cas casos[] = {
        {"C3", "A", "0", "", "125", "F", "A/125"},         // sales invoice
        {"C2", "_", "37", "", "37", "A", "_/37"},          // delivery note of series "_"
        {"C2", "B", "40", "", "900", "A", "40"},           // delivery note of another series
        {"C1", "B", "41", "", "900", "P", "41"},           // order: its delivery-note number
        {"P3", "B", "0", "FRA-2026-0001", "5", "F", "B/FRA-2026-0001"},
        {"P2", "B", "77", "", "5", "A", "77"},
        {"C0", "A", "0", "", "12", "S", "12"},
        {"C4", "A", "55", "", "12", "O", "55"},
        {"OS", "A", "0", "", "12", "O", "12"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(DocumentOperacio(c.canal, c.serie, c.alb, c.fco, c.doc, c.lletra), QString::fromLatin1(c.esperat))
            << c.canal << " " << c.serie;
}

// Kind, caption and lines are separate answers. C1 and P1 share kind 2 and a caption, but only C1
// has document lines; "C@" has lines and a caption with kind 0. An unset channel gives 0, 0 and
// false.
TEST(OperacionsArticle, DocumentKindAndCaptionOfAChannel)
{
    struct Cas {
        const char* canal;
        int tipus;
        int titol;
        bool linies;
    };
    const Cas casos[] = {
        {"", 0, 0, false},        {"MA", 0, 33096, false},  {"C5", 0, 39001, false}, {"C4", 0, 38501, false},
        {"OC", 0, 33095, false},  {"OS", 0, 33095, false},  {"C0", 1, 39735, true},  {"C#", 1, 39735, true},
        {"P0", 1, 39736, false},  {"C1", 2, 39738, true},   {"P1", 2, 39738, false}, {"C2", 3, 39739, true},
        {"C3", 4, 39740, true},   {"P3", 4, 39740, false},  {"C@", 0, 39734, true},
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(TipusDocumentCanal(c.canal), c.tipus) << c.canal;
        EXPECT_EQ(TextTitolOperacio(c.canal), c.titol) << c.canal;
        EXPECT_EQ(CanalAmbLiniesDocument(c.canal), c.linies) << c.canal;
    }
}

// Totals always show the decimals asked for, so -12.3 with three is "-12,300", unlike the amounts
// of a line. Zero gives an empty text, and -0.5 without decimals rounds to -1.
TEST(OperacionsArticle, SummaryTotalsText)
{
    SetLocalSeparators(u',', u'.');
    EXPECT_EQ(TextImportResum(Money(), 2), QString());
    EXPECT_EQ(TextImportResum(D("1234567.891"), 2), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(TextImportResum(D("-0.5"), 0), QStringLiteral("-1"));
    EXPECT_EQ(TextImportResum(D("-12.3"), 3), QStringLiteral("-12,300"));
    EXPECT_EQ(TextImportResum(D("999"), 0), QStringLiteral("999"));
    ResetLocalSeparators();
}

class FiltreOperacions : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("INSERT INTO KDART (A_CODIGO) VALUES ('A1')");
        // Line i has document number i, quantity i and date i March 2026, so the expected counts
        // can be worked out by hand. Odd lines are described PAR'IMPAR, with a quote inside, and
        // even ones PAR.
        for (int i = 1; i <= 4; ++i)
            Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD,"
                                   "L_DTO,L_DESCRIP) VALUES ('C3','A',%1,1,'A1',:F,%1,0,:D)")
                        .arg(i),
                    {{"F", QDate(2026, 3, i)}, {"D", i % 2 ? QStringLiteral("PAR'IMPAR") : QStringLiteral("PAR")}});
    }
    // Rows of the operations statement of A1 under a filter read for the grid's key.
    int Files(const QString& condicio)
    {
        const tKDFiltreReixa f = LlegeixFiltreReixa(&context, "KDLIN", condicio,
                                                    {"L_CANAL", "L_SERIE", "L_NUM_DOC", "L_LINEA"});
        EXPECT_TRUE(f.Ok) << f.Error.toStdString();
        // The operations statement becomes a derived table, so the filter is applied from outside
        // and reaches the table's other columns through the key given above.
        QString sql = "SELECT COUNT(*) FROM (" + SQLOperacionsArticle(&context, "A1") + ") Q";
        // An empty filter is valid and gives empty SQL; a bare WHERE would not run.
        if (!f.SQL.isEmpty())
            sql += " WHERE " + f.SQL;
        dal::Query q(Empresa(), sql);
        EXPECT_TRUE(q.Prepare()) << q.LastError().message.toStdString();
        for (auto it = f.Parametres.constBegin(); it != f.Parametres.constEnd(); ++it)
            q.SetParam(it.key(), it.value());
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        // A count always gives a row, so -1 means the query failed and cannot be taken for a
        // filter that matches nothing.
        return q.Eof() ? -1 : q.Value(0).toInt();
    }
};

// Accepted text is a single condition over KDLIN's columns, in any case, with doubled quotes and
// day/month/year dates. Further statements, comments, subqueries, unknown columns and unfinished
// conditions are refused with a reason.
TEST_P(FiltreOperacions, OnlyOneConditionOverTheTableIsAccepted)
{
    struct Cas {
        const char* condicio;
        bool valid;
    };
    const Cas casos[] = {
        {"1=1; DELETE FROM KDART", false},
        {"L_CANTIDAD > 2; DROP TABLE KDLIN", false},
        {"L_CANTIDAD > 2 -- comment", false},
        {"L_CODIGO IN (SELECT A_CODIGO FROM KDART)", false},
        {"A_CODIGO = 'A1'", false},          // another table's column
        {"C_EMPRESA = 'X'", false},
        {"L_NO_EXISTE = 1", false},
        {"L_CANTIDAD >", false},
        {"", true},
        {"L_CANTIDAD > 2", true},
        {"l_descrip like 'PAR''%'", true},
        {"(L_NUM_DOC BETWEEN 2 AND 3) OR L_FECH_DOC = '04/03/26'", true},
    };
    for (const Cas& c : casos) {
        QString motiu;
        EXPECT_EQ(ComprovaFiltreReixa(&context, "KDLIN", c.condicio, &motiu), c.valid) << c.condicio;
        if (!c.valid) {
            EXPECT_FALSE(motiu.isEmpty()) << c.condicio;
        }
    }
    // Nothing was run: the table still holds its article.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART").toInt(), 1);
    // An unknown table is refused as well, and the reason may be left out of the call.
    EXPECT_FALSE(ComprovaFiltreReixa(&context, "NO_TABLE", "X=1"));
}

TEST_P(FiltreOperacions, TheFilterMayNameColumnsTheGridDoesNotShow)
{
    EXPECT_EQ(Files(""), 4);
    EXPECT_EQ(Files("L_CANTIDAD > 2"), 2);
    // L_DESCRIP is not among the statement's columns; literals are bound, a quote is a quote.
    EXPECT_EQ(Files("L_DESCRIP = 'PAR''IMPAR'"), 2);
    EXPECT_EQ(Files("L_DESCRIP = 'PAR' AND L_NUM_DOC = 4"), 1);
    EXPECT_EQ(Files("L_FECH_DOC = '02/03/26'"), 1);
    // The table's rows are reached by the grid's key only.
    const tKDFiltreReixa f = LlegeixFiltreReixa(&context, "KDLIN", "L_CANTIDAD > 2", {"L_CANAL", "X_NO"});
    // The condition alone would be accepted. It is the key column X_NO, which KDLIN does not have,
    // that makes the reading fail.
    EXPECT_FALSE(f.Ok);
}

EMPRESA_PROVA_MOTORS(FiltreOperacions);

}  // namespace
