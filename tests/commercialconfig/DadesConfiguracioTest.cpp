/*
 * Checks the helpers that turn configuration values into stored columns and back, first as plain
 * functions and then against a company database. The plain tests feed text and maps to the
 * packing, VAT band and list functions and compare exact results. The fixture below fills KDART
 * with 258 articles whose sort key starts out equal to their code. The parameterised tests then
 * recalculate keys in batches, read them back with Claus and compare them with what
 * ClauOrdreTallaColor gives for the same lists. One of them holds a row lock from a second
 * connection to see what a blocked batch leaves behind.
 */
#include "EmpresaProva.h"
#include "KD.Operacions.Configuracio.Dades.h"

#include <QDate>

using namespace empresaprova;

TEST(DadesConfiguracio, TitlesPackAndUnpack)
{
    // Two titles share one column: the first is padded to 15 characters, here 4 of text and 11
    // spaces, and the second starts right after.
    const QString desat = EmpaquetaTitols(false, QString(), "Lote", "Caducidad");
    EXPECT_EQ(desat, QString("Lote") + QString(11, u' ') + "Caducidad");
    QString t, t1, t2;
    DesempaquetaTitols(" ", desat, t, t1, t2);
    EXPECT_EQ(t1, "Lote");
    EXPECT_EQ(t2, "Caducidad");
    EXPECT_TRUE(t.isEmpty());
    // With the flag true the column holds the single title alone and the other two are dropped.
    EXPECT_EQ(EmpaquetaTitols(true, "Configurable", "x", "y"), "Configurable");
    // t1 and t2 still hold "Lote" and "Caducidad" from the call above, so this also proves that
    // unpacking a single title clears them.
    DesempaquetaTitols("K", "Configurable", t, t1, t2);
    EXPECT_EQ(t, "Configurable");
    EXPECT_TRUE(t1.isEmpty() && t2.isEmpty());
}

TEST(DadesConfiguracio, AgendaHoursPackAndAnUnreadableTimeBecomesTheTimeOfTheSave)
{
    const QTime ara(16, 7);
    QList<int> substituides;
    // Four hours of four characters make 16. An empty or blank hour is a valid "no time", so it
    // stays as spaces and is not reported as replaced.
    EXPECT_EQ(EmpaquetaHores({"", " ", "", ""}, ara, &substituides), QString(16, u' '));
    EXPECT_TRUE(substituides.isEmpty());
    // A missing leading zero is added and a time without a colon is accepted. The empty third hour
    // keeps its four spaces, which holds the fourth at position 12.
    const QString col = EmpaquetaHores({"9:05", "13:00", "", "1900"}, ara, &substituides);
    EXPECT_EQ(col, "09051300    1900");
    EXPECT_TRUE(substituides.isEmpty());
    EXPECT_EQ(DesempaquetaHores(col), QStringList({"09:05", "13:00", "", "19:00"}));
    // A time that does not read is stored as the time of the save, and the caller is told which.
    EXPECT_EQ(EmpaquetaHores({"9:00", "xx:yy", "", "25:00"}, ara, &substituides), "09001607    1607");
    // Positions count from 0: "xx:yy" is 1 and "25:00" is 3, and both were stored as 1607. The
    // empty hour at 2 is not in the list.
    EXPECT_EQ(substituides, QList<int>({1, 3}));
    // Midnight is a time like any other.
    EXPECT_EQ(EmpaquetaHores({"ab", "", "", ""}, QTime(0, 0)), "0000" + QString(12, u' '));
}

TEST(DadesConfiguracio, AccountingMarksAndBandThree)
{
    // One letter carries two flags, sales first and purchases second. Reading it back, S answers
    // yes to both questions and a lower-case letter counts too.
    EXPECT_EQ(CodiComptabilitzacio(true, true), "S");
    EXPECT_EQ(CodiComptabilitzacio(true, false), "V");
    EXPECT_EQ(CodiComptabilitzacio(false, true), "C");
    EXPECT_EQ(CodiComptabilitzacio(false, false), "N");
    EXPECT_TRUE(ComptabilitzaVenda("s") && ComptabilitzaCompra("S"));
    EXPECT_TRUE(ComptabilitzaVenda("V") && !ComptabilitzaCompra("V"));

    // Each row gives the two marks as they were before the save, the marks being saved, and the
    // band 3 rates expected afterwards.
    struct Cas {
        const char* nom;
        bool embAbans, supAbans;
        const char *emb, *sup;
        double iva3, re3;
    } casos[] = {
        {"packaging switched on takes band 1", false, false, "S", "N", 21.0, 5.2},
        {"supplies switched on: zero", false, false, "N", "S", 0.0, 0.0},
        {"both off again: 4.00 and 0.50", true, false, "N", "N", 4.0, 0.5},
        {"no change leaves band 3", true, false, "S", "N", 7.0, 1.0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QVariantMap f{{"I_EMB_TRA", c.emb}, {"I_SUP_IRPF", c.sup}, {"I_IVA1", 21.0}, {"I_RE1", 5.2},
                      {"I_IVA3", 7.0}, {"I_RE3", 1.0}};
        // The map is changed in place. Band 3 starts at 7.0 and 1.0, which no rule produces, so
        // the last row can tell "left alone" from "recalculated". In the third row packaging was
        // on and both marks are now N, which gives 4.0 and 0.5.
        AplicaTramIVA3(f, c.embAbans, c.supAbans);
        EXPECT_DOUBLE_EQ(f.value("I_IVA3").toDouble(), c.iva3);
        EXPECT_DOUBLE_EQ(f.value("I_RE3").toDouble(), c.re3);
    }
    // A zero subaccount becomes empty text, while a short one is filled with zeros on the right up
    // to eight digits.
    EXPECT_EQ(TextSubcompte("0", true), "");
    EXPECT_EQ(TextSubcompte("4721", true), "47210000");
    EXPECT_EQ(SubcompteComptablePerDefecte(0), "47200000");
    EXPECT_EQ(SubcompteComptablePerDefecte(5), "47330000");
}

TEST(DadesConfiguracio, SizeAndColourListValues)
{
    EXPECT_EQ(SeparaLlista(kOrdreTallesPerDefecte), QStringList({"XS", "S", "M", "L", "XL", "XXL"}));
    // Expected results: 0 accepts the value, 1 is a duplicate, 2 means the joined list is too
    // wide, and -1 refuses without a text. A null desat skips the check of the rewritten value.
    struct Cas {
        const char* nom;
        QStringList files;
        int fila;
        const char* valor;
        // The width covers the values and the bars between them. Ten sizes of five characters take
        // 50 + 9 = 59 and fit in 60; eleven take 55 + 10 = 65 and do not.
        int amplada;
        int resultat;
        const char* desat;
    } casos[] = {
        {"x l becomes XL", {"S", "M", ""}, 2, "x l", 60, 0, "XL"},
        {"x l is a duplicate of XL", {"S", "XL", ""}, 2, "x l", 60, 1, nullptr},
        {"a sixth character is refused silently", {""}, 0, "ABCDEF", 60, -1, nullptr},
        {"an empty last row is accepted", {"S", ""}, 1, "", 60, 0, ""},
        {"an eleventh five-character size does not fit 60",
         {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF", "GGGGG", "HHHHH", "IIIII", "JJJJJ", ""},
         10, "KKKKK", 60, 2, nullptr},
        {"the tenth one fits", {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF", "GGGGG", "HHHHH", "IIIII", ""},
         9, "JJJJJ", 60, 0, "JJJJJ"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // A copy is needed because the check rewrites its argument: "x l" comes back as "XL", and
        // the duplicate test works on that form.
        QString v = c.valor;
        EXPECT_EQ(ValidaValorLlista(c.files, c.fila, v, c.amplada), c.resultat);
        if (c.desat) {
            EXPECT_EQ(v, c.desat);
        }
    }
    // An empty value at the end or in the middle keeps its bar, but an empty one at the start
    // leaves none.
    EXPECT_EQ(UneixLlista({"S", "M", ""}), "S|M|");
    EXPECT_EQ(UneixLlista({"", "S", "M"}), "S|M");
    EXPECT_EQ(UneixLlista({"S", "", "M"}), "S||M");
    // With the option off the stored lists are ignored: sizes fall back to the default order and
    // colours to none. A lower-case "s" counts as on.
    EXPECT_EQ(OrdreTalles({{"I_TALL_COL", "N"}, {"I_OTALL", "P|G"}}), kOrdreTallesPerDefecte);
    EXPECT_EQ(OrdreColors({{"I_TALL_COL", "N"}, {"I_OCOL", "ROJO"}}), "");
    EXPECT_EQ(OrdreTalles({{"I_TALL_COL", "s"}, {"I_OTALL", "P|G"}}), "P|G");
}

namespace {

// Gives each test the same 258 articles, enough for two full batches of 100 and a last one of 58.
class ConfiguracioEmpresa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base only returns from the base method, so it has to be
        // checked here before any insert.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Variants of two bases, plain articles and one with a size out of the list.
        const char* codis[] = {"CAM L AZUL", "CAM S ROJO", "CAM XL", "PAN M", "PAN S AZUL",
                               "SIMPLE", "TAZA", "ZAP 42 NEGRO"};
        for (const char* c : codis)
            Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES (:C,:C)", {{"C", QString::fromLatin1(c)}});
        // The number is padded to three digits so that code order matches number order, which the
        // batch test relies on for its positions.
        for (int i = 0; i < 250; ++i)
            Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES (:C,:C)",
                    {{"C", QStringLiteral("B%1 M ROJO").arg(i, 3, 10, QLatin1Char('0'))}});
    }

    // Returns the key of each article by code. Codes are trimmed for lookup, but keys are left as
    // read, so callers trim them when comparing with a calculated key.
    QMap<QString, QString> Claus()
    {
        QMap<QString, QString> claus;
        dal::Query q(Empresa(), "SELECT A_CODIGO, A_OTALLCOL FROM KDART");
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            claus[q.Value(0).toString().trimmed()] = q.Value(1).toString();
        q.Close();
        return claus;
    }
};

}  // namespace

TEST_P(ConfiguracioEmpresa, SortKeysFollowTheOrdersAndACancelLeavesThemAll)
{
    const QString talles = "XS|S|M|L|XL|XXL", colors = "AZUL|ROJO";
    tKDRecalculOrdre r;
    QList<int> progres;
    // Returning true lets the pass go on; false asks it to cancel.
    r.Progres = [&](int p) { progres << p; return true; };
    ASSERT_TRUE(RecalculaOrdreTallesColors(context, talles, colors, r)) << r.Error.toStdString();
    EXPECT_EQ(progres.last(), 100);
    const auto claus = Claus();
    for (auto it = claus.begin(); it != claus.end(); ++it)
        EXPECT_EQ(it.value().trimmed(), ClauOrdreTallaColor(it.key(), SeparaLlista(talles), SeparaLlista(colors)).trimmed())
            << it.key().toStdString();
    // Sizes sort by their place in the list, not by their text.
    EXPECT_LT(claus.value("CAM S ROJO"), claus.value("CAM L AZUL"));
    EXPECT_LT(claus.value("CAM L AZUL"), claus.value("CAM XL"));
    EXPECT_EQ(claus.value("SIMPLE").trimmed(), "SIMPLE");
    // 42 is not in the size list, so its key carries the size text itself behind a $ sign.
    EXPECT_TRUE(claus.value("ZAP 42 NEGRO").contains("$42"));

    // A cancel half-way leaves every key as it was.
    const auto abans = Claus();
    tKDRecalculOrdre c;
    // Cancels once progress reaches 50. Both lists are in a different order from the first pass,
    // so a key written before the cancel would show up in the comparison.
    c.Progres = [](int p) { return p < 50; };
    EXPECT_FALSE(RecalculaOrdreTallesColors(context, "L|M|S", "ROJO|AZUL", c));
    EXPECT_TRUE(c.Cancelat);
    EXPECT_EQ(Claus(), abans);
}

TEST_P(ConfiguracioEmpresa, ABatchWithAnArticleLockedElsewhereIsLeftAndThePassGoesOn)
{
    // The articles in code order: B000..B249 M ROJO (0-249), then the eight others (250-257).
    const struct {
        const char* cas;
        const char* bloquejat;
        int primer, darrer;  // the batch left with its old keys
    } casos[] = {
        {"a batch in the middle", "B150 M ROJO", 100, 199},
        {"the last batch", "ZAP 42 NEGRO", 200, 257},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.cas);
        // Puts each key back to its code. Without it the second case would start with the new keys
        // of the first and could not tell a skipped batch from an ordered one.
        Executa("UPDATE KDART SET A_OTALLCOL=A_CODIGO");
        QStringList codis;
        {
            dal::Query q(Empresa(), "SELECT A_CODIGO FROM KDART ORDER BY A_CODIGO");
            ASSERT_TRUE(q.Open());
            for (; !q.Eof(); q.Next())
                codis << q.Value(0).toString().trimmed();
        }
        ASSERT_EQ(codis.size(), 258);
        // Integer division gives the batch number: position 150 is in batch 1, like 100, and
        // position 257 is in batch 2, like 200.
        ASSERT_EQ(codis.indexOf(QString::fromLatin1(cas.bloquejat)) / 100, cas.primer / 100);
        // Another workstation holds the article in an open transaction.
        dal::Connection altra;
        altra.Params() = Empresa().Params();
        ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
        ASSERT_TRUE(altra.StartTransaction());
        // The update writes what is already there. What matters is the row lock it holds until the
        // rollback.
        ASSERT_TRUE(altra.ExecSQL("UPDATE KDART SET A_OTALLCOL=A_CODIGO WHERE A_CODIGO=:C",
                                  {{"C", QString::fromLatin1(cas.bloquejat)}}));
        tKDRecalculOrdre r;
        r.SegonsEsperaBloqueig = 1;
        const QString talles = "XS|S|M|L|XL|XXL", colors = "AZUL|ROJO";
        EXPECT_FALSE(RecalculaOrdreTallesColors(context, talles, colors, r));
        EXPECT_FALSE(r.Cancelat);
        // The whole batch counts as not ordered, not just the locked article: 199 - 100 + 1 = 100
        // in the first case, 257 - 200 + 1 = 58 in the second.
        EXPECT_EQ(r.NoOrdenats, cas.darrer - cas.primer + 1);
        EXPECT_FALSE(r.Error.isEmpty());
        // The lock is released before the keys are read, since an engine that makes readers wait
        // for writers could block the query in Claus.
        altra.Rollback();
        altra.Close();
        // The locked article's batch keeps its old keys; every other article has its new one.
        const auto claus = Claus();
        for (int i = 0; i < codis.size(); ++i) {
            const QString& codi = codis.at(i);
            const QString esperada = i >= cas.primer && i <= cas.darrer
                                         ? codi
                                         : ClauOrdreTallaColor(codi, SeparaLlista(talles), SeparaLlista(colors)).trimmed();
            EXPECT_EQ(claus.value(codi).trimmed(), esperada) << codi.toStdString();
        }
    }
}

TEST_P(ConfiguracioEmpresa, OrderChangesSeriesAndQuestions)
{
    Executa("UPDATE KDINI SET I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL'");
    context.RefrescaValorsTaulaINI();
    // Starts as true so that the next call has to set it to false itself.
    bool canviat = true;
    ASSERT_TRUE(CanviaOrdreTallesColors(context, "S|M|L", "AZUL", canviat));
    EXPECT_FALSE(canviat);
    // A real change is written to KDINI by the call, as the two reads below show.
    ASSERT_TRUE(CanviaOrdreTallesColors(context, "M|L", "ROJO|AZUL", canviat));
    EXPECT_TRUE(canviat);
    EXPECT_EQ(Valor("SELECT I_OTALL FROM KDINI").toString().trimmed(), "M|L");
    EXPECT_EQ(Valor("SELECT I_OCOL FROM KDINI").toString().trimmed(), "ROJO|AZUL");
    // From off, the stored default counts as unchanged only when it is the default.
    Executa("UPDATE KDINI SET I_TALL_COL='N', I_OTALL='P|G'");
    ASSERT_TRUE(CanviaOrdreTallesColors(context, kOrdreTallesPerDefecte, "", canviat));
    EXPECT_FALSE(canviat);

    EXPECT_EQ(RetornaSeriesAddicionals(context, false), 20);
    EXPECT_EQ(RetornaSeriesAddicionals(context, true), 0);
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC) VALUES ('C','A',1,:d)", {{"d", QDate(2026, 3, 1)}});
    Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC) VALUES ('C','B',1,:d)", {{"d", QDate(2026, 3, 1)}});
    // Series A and B both have an invoice, yet the result is 1: the first series is not counted as
    // additional.
    EXPECT_EQ(RetornaSeriesAddicionals(context, true), 1);

    // Nothing inserted so far makes these three questions answer yes.
    EXPECT_FALSE(HiHaPreClients(context));
    EXPECT_FALSE(LiniesAmbMagatzem(context));
    EXPECT_FALSE(HiHaCorrespondencia(context));
}

EMPRESA_PROVA_MOTORS(ConfiguracioEmpresa);
