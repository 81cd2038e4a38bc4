// Text operations of printing and bank files, the sort toggle's order text, the cheque amount and
// the invoice key of reports, run in a real report over a local database.
#include "KD.Defs.Textos.h"

#include "KD.Defs.FuncionsInforme.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

}  // namespace

TEST(TextosComercials, AccentsGoFromEveryLetterAndTheTextIsUpperCased) {
    // Ñ and Ç count as letters of their own: they are upper-cased but not reduced to N and C. Ÿ
    // does lose its mark and becomes Y.
    const char* casos[][2] = {
        {"Gómez Gómez", "GOMEZ GOMEZ"},
        {"àáäâ ÀÁÄÂ èéëê ÈÉËÊ", "AAAA AAAA EEEE EEEE"},
        {"ìíïî ÌÍÏÎ òóöô ÒÓÖÔ ùúüû ÙÚÜÛ", "IIII IIII OOOO OOOO UUUU UUUU"},
        {"ýÿÝ", "YYY"},
        {"Muñoz García, Cáceres", "MUÑOZ GARCIA, CACERES"},
        {"Calçats Ñandú", "CALÇATS ÑANDU"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TreuAccentsIMajuscules(U(c[0])), U(c[1])) << c[0];
}

TEST(TextosComercials, PostalCodeAndLocalityAreSplit) {
    // The digits among the first five characters form the code, padded to five, and the other
    // characters move to the locality. "AB12345 Town" starts with "AB123", so the code is "123  "
    // and AB joins the remaining "45 Town". The four characters of "1234" are too few and give a
    // blank code. In the last case the code, a blank, 33 characters of locality and the blank
    // after them make 40, and the rest is dropped.
    const char* casos[][3] = {
        // text, postal code, locality
        {"08001 Barcelona", "08001", "BARCELONA"},
        {"1234", "     ", ""},
        {"AB12345 Town", "123  ", "AB45 TOWN"},
        {"     ", "     ", ""},
        {"46001 València del Cid", "46001", "VALENCIA DEL CID"},
        {"28080 Una localitat amb un nom molt més llarg que quaranta", "28080", "UNA LOCALITAT AMB UN NOM MOLT MES"},
    };
    for (const auto& c : casos) {
        QString localitat, codi;
        SeparaCodiPostal(U(c[0]), localitat, codi);
        EXPECT_EQ(codi, U(c[1])) << c[0];
        EXPECT_EQ(localitat, U(c[2])) << c[0];
    }
}

TEST(TextosComercials, SmallChoices) {
    // The second text is used unless it is null or only blanks; the first one is the fallback.
    EXPECT_EQ(TriaTextNoBuit(U("defecte"), U("preferit")), U("preferit"));
    EXPECT_EQ(TriaTextNoBuit(U("defecte"), U("   ")), U("defecte"));
    EXPECT_EQ(TriaTextNoBuit(U("defecte"), QString()), U("defecte"));
    // Only the first character that is not blank decides: a digit, X, Y or Z in either case means
    // a natural person. A lone "z" passes, so neither the length nor the check letter is looked
    // at.
    const struct {
        const char* nif;
        bool fisica;
    } nifs[] = {{"12345678Z", true}, {" x1234567L", true}, {"Y1234567X", true}, {"z", true},
                {"B12345678", false}, {"", false}, {"  ", false}, {"A58818501", false}};
    for (const auto& n : nifs)
        EXPECT_EQ(EsNifPersonaFisica(U(n.nif)), n.fisica) << n.nif;
    // The toggle: unsorted -> ascending -> descending -> unsorted; any other sort -> ascending.
    QString ordre;
    const char* esperat[] = {"3", "-3", "", "3"};
    for (const char* e : esperat) {
        // Each result is the input of the next step, so the four expected texts walk once round
        // the cycle and start it again.
        ordre = CommutaOrdreColumna(ordre, 3);
        EXPECT_EQ(ordre, U(e));
    }
    // The whole text is compared, not a part of it: "3,-1" contains column 3 and "13" ends in a 3,
    // but both count as another sort and restart at ascending.
    EXPECT_EQ(CommutaOrdreColumna(U("3,-1"), 3), U("3"));
    EXPECT_EQ(CommutaOrdreColumna(U("-2"), 3), U("3"));
    EXPECT_EQ(CommutaOrdreColumna(U("13"), 3), U("3"));
}

TEST(TextosComercials, ChequeAmountsArePaddedWithStarsAndNeverCut) {
    // The separators are global, so the test fixes them first, the decimal one before the
    // thousands one, and resets them at the end for the tests that follow.
    SetLocalSeparators(QLatin1Char(','), QLatin1Char('.'));
    // "1.234,50" has 8 characters, so a width of 12 adds four stars and a width of 5 adds none but
    // cuts nothing. The stars go before a minus sign. Amounts are rounded to two decimals: 0.005
    // becomes 0,01, and 999.999 carries over into 1.000,00.
    const struct {
        double import;
        int amplada;
        const char* text;
    } casos[] = {
        {1234.5, 12, "****1.234,50"}, {1234.5, 8, "1.234,50"}, {1234.5, 5, "1.234,50"}, {0, 6, "**0,00"},
        {1234567.891, 14, "**1.234.567,89"}, {0.005, 5, "*0,01"}, {-12.5, 8, "**-12,50"}, {999.999, 0, "1.000,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataImportTalo(Money::fromDouble(c.import), c.amplada), U(c.text)) << c.import << " " << c.amplada;
    // Whatever the thousands separator, the decimal one is written as a comma.
    SetLocalSeparators(QLatin1Char('.'), QLatin1Char(','));
    // With the separators swapped, both the thousands mark and the decimal mark come out as
    // commas. The text is again 8 long, so a width of 10 adds two stars.
    EXPECT_EQ(FormataImportTalo(Money::fromDouble(1234.5), 10), U("**1,234,50"));
    ResetLocalSeparators();
}

TEST(TextosComercials, InvoiceKeys) {
    // A key is the channel letter, a 3, the trimmed series and the number right-aligned in six
    // places, nine characters in these cases. A longer number keeps its first six digits, so
    // 1234567 gives 123456. Under family YF channel P is written as C.
    const char* casos[][5] = {
        // family, channel, series, number, key
        {"KD", "C", "A", "15", "C3A    15"},
        {"KD", "P", "P", "7", "P3P     7"},
        {"YF", "P", "P", "7", "C3P     7"},
        {"KD", "C", " B ", " 1234567 ", "C3B123456"},
        {"KD", "C", "Z", "0", "C3Z     0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DonaClauFacturaInforme(U(c[0]), U(c[1]), U(c[2]), U(c[3])), U(c[4])) << c[3];
}

TEST(TextosComercials, LetterheadFirstPageConditions) {
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    // When "(PAGINA=1)" occurs it becomes a condition that is always true, and a "(PAGINA>1)"
    // beside it stays as it is. Only without the former does each "(PAGINA>1)" become always
    // false. The brackets are part of the searched text, so a bare PAGINA=1 is not touched.
    const char* casos[][2] = {
        {"(PAGINA=1)", "(1=1)"},
        {"(PAGINA=1) AND (PAGINA>1)", "(1=1) AND (PAGINA>1)"},
        {"(PAGINA>1) OR (PAGINA>1)", "(1=2) OR (1=2)"},
        {"PAGINA=1", "PAGINA=1"},
    };
    std::vector<tLLBanda*> membretes;
    for (const auto& c : casos) {
        tLLBanda* b = inf->AfegeixBanda(tLLTB_MembretePagina);
        b->FormulaCondicionImpresion = U(c[0]);
        // The bands are kept in case order, so the same index later finds both the band and its
        // expected condition.
        membretes.push_back(b);
    }
    tLLBanda* detall = inf->AfegeixBanda(tLLTB_Detalle);
    // The detail band carries the same condition as the first letterhead and must keep it, since
    // only letterhead bands are adjusted.
    detall->FormulaCondicionImpresion = U("(PAGINA=1)");
    AjustaCondicioPrimeraPagina(inf);
    // A null report is accepted and ignored.
    AjustaCondicioPrimeraPagina(nullptr);
    for (size_t i = 0; i < membretes.size(); ++i)
        EXPECT_EQ(membretes[i]->FormulaCondicionImpresion, U(casos[i][1])) << casos[i][0];
    EXPECT_EQ(detall->FormulaCondicionImpresion, U("(PAGINA=1)"));
}

// The functions as the program registers them: once a report's rows are open, the report as object.
TEST(TextosComercials, ReportFunctionsReadTheReportsRows) {
    // The global instance has to exist before GLOB() is used, and its program KD is the family
    // that makes the purchase key start with P3 instead of C3.
    tZ72GLOBInstancia glob;
    GLOB().SetPrograma2(U("KD"));
    LocalConnection lc;
    dal::Query(lc.Connection(), U("CREATE TABLE FACTURES (F_CANAL VARCHAR(1), F_SERIE VARCHAR(2), F_NUM_FAC INTEGER, "
                                  "IMPORT DOUBLE PRECISION)")).Exec();
    dal::Query(lc.Connection(), U("INSERT INTO FACTURES VALUES ('C', 'A', 15, 1234.5)")).Exec();
    dal::Query(lc.Connection(), U("INSERT INTO FACTURES VALUES ('P', 'P', 7, 3.25)")).Exec();
    dal::Query(lc.Connection(), U("CREATE TABLE ALTRES (N INTEGER)")).Exec();
    dal::Query(lc.Connection(), U("INSERT INTO ALTRES VALUES (1)")).Exec();
    // The hook is a global pointer; the previous one is kept here and put back at the end so that
    // later tests do not inherit this registration.
    const auto anterior = OnDadesInformeObertes;
    OnDadesInformeObertes = &RegistraL_IMPORTESiCal;
    SetLocalSeparators(QLatin1Char(','), QLatin1Char('.'));
    // Each run builds its own document and temporary folder, so nothing carries over from one
    // query to the next. The folder is removed on return, which is why the file is read into the
    // returned text first.
    const auto executa = [&](const QString& sql) {
        QTemporaryDir dir;
        tLLDocument doc;
        auto* inf = doc.Crea<tLLInforme>();
        inf->SQL = sql;
        auto* f = inf->Bandas->fGetBanda(0)->Crea<tLLFormula>();
        // The angle brackets and the bar make blanks visible, and they show an empty key as
        // nothing between "<" and "|".
        f->Formula = U("'<' + F_FACTURA(0) + '|' + FORMATA(1234.5, 12) + '>'");
        f->WidthCm = 8;
        f->AnchuraAlExportar = 40;
        tZ72Opcions o;
        const QString csv = dir.filePath(U("f.csv"));
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), csv);
        EXPECT_TRUE(doc.InicialitzaImprimir(&lc.Connection(), o, tLLTDIExportCSV, static_cast<QIODevice*>(nullptr)));
        // The next page is asked for before each print, and the loop ends when the document
        // reports that all is printed or no page is left (-1).
        for (int pagina = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && pagina != -1;
             pagina = doc.DonaSeguentPlanaaImprimir())
            doc.ImprimirPlana(pagina, nullptr, nullptr);
        // The export is finished before the file is opened, so that what is read is the complete
        // output.
        doc.FinalitzaImprimir();
        EXPECT_TRUE(inf->ErrorsFormules.isEmpty()) << inf->ErrorsFormules.join(U("; ")).toStdString();
        QFile fitxer(csv);
        // A file that cannot be opened gives an empty text, which then fails the comparison in the
        // caller.
        return fitxer.open(QIODevice::ReadOnly) ? QString::fromUtf8(fitxer.readAll()) : QString();
    };
    // The descending order puts invoice 15 before 7 and fixes the order of the expected lines. The
    // amount comes from the formula's constant, so it is the same in both rows and in the report
    // without invoices.
    const QString factures = executa(U("SELECT F_CANAL, F_SERIE, F_NUM_FAC FROM FACTURES ORDER BY F_NUM_FAC DESC"));
    EXPECT_EQ(factures, U("\"<C3A    15|****1.234,50>\"\r\n\"<P3P     7|****1.234,50>\"\r\n")) << factures.toStdString();
    // A report not bound to invoices: the key is empty.
    EXPECT_EQ(executa(U("SELECT N FROM ALTRES")), U("\"<|****1.234,50>\"\r\n"));
    ResetLocalSeparators();
    OnDadesInformeObertes = anterior;
}

TEST(TextosComercials, DocumentKeysOfReportRows) {
    const QString fco = U("2019/00123");
    // The short form is the series and six places for the number, so "2019/00123" is cut to
    // "2019/0". The long form puts the letter and a blank in front. For supplier invoices it uses
    // the number uncut and unpadded; for the others it keeps the six places and leaves a blank
    // where a series is not shown, which is why "S" and "    40" stand two blanks apart.
    const struct {
        const char *canal, *serie, *doc, *alb;
        bool ambFco;
        const char *lletra, *document, *tipusIDocument;
    } casos[] = {
        {"P3", "P", "7", "", true, "E", "P2019/0", "E P2019/00123"},   // the supplier's own number
        {"P3", "P", "7", "", false, "E", "P     7", "E P7"},
        {"C3", "A", "15", "", false, "S", "A    15", "S A    15"},
        {"C2", "A", "15", "40", false, "S", "    40", "S      40"},       // a delivery note: its number, no series
        {"C1", "B", "3", "1234567", false, "S", "123456", "S  123456"},
        {"TK", "_", "9", "", false, "S", "_     9", "S _     9"},       // tickets keep their series
        {"OS", "X", "12", "", false, " ", "    12", "       12"},
    };
    // A null pointer, not an empty text, tells both functions that there is no supplier number.
    for (const auto& c : casos) {
        EXPECT_EQ(DonaDocumentInforme(U(c.canal), U(c.serie), U(c.doc), U(c.alb), c.ambFco ? &fco : nullptr),
                  U(c.document))
            << c.canal << c.doc;
        EXPECT_EQ(DonaTipusIDocumentInforme(U(c.lletra), U(c.canal), U(c.serie), U(c.doc), U(c.alb),
                                            c.ambFco ? &fco : nullptr),
                  U(c.tipusIDocument))
            << c.canal << c.doc;
    }
}
