/*
 * Exercises the bank helpers: remainders, Spanish account numbers, IBANs, the table of banks, and
 * the checks that may question the user. The plain tests compare returned values. The BankChecks
 * tests first script the user's replies with reset, then run the check on a copy of the typed
 * text, and last compare the returned flag, the text left behind and the boxes shown. Boxes are
 * counted per case, so reset has to come before each call. The final test puts the same foreign
 * IBANs to ValidaIBAN and to a Python library and demands equal verdicts.
 */
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Character code 1 parts the four fields of a bank row. Names contain commas, stops and blanks, so
// a visible separator would break the split: with a comma, "BANCO SANTANDER, S.A." alone would
// count as two fields.
const QChar kSep(1);

// Scripted dialogs, plus a check of which boxes a bank check showed.
class BankChecks : public testsupport::ScriptedDialogsTest {
protected:
    // Checks the boxes shown against the expected question and information text ids (0: none).
    void expectBoxes(int questionId, int infoId, const std::string& label)
    {
        // Zero demands that no question was shown at all, so a quiet case is checked as strictly
        // as one that asks.
        if (questionId == 0) {
            EXPECT_TRUE(questions.isEmpty()) << label;
        } else {
            // ASSERT leaves this helper when the count is wrong, so questions[0] is not read from
            // an empty list; the information boxes then go unchecked and the caller's loop moves
            // on to its next case. The text is compared by its beginning only, because the
            // control-digit question continues with the right digits and a closing sentence.
            ASSERT_EQ(questions.size(), 1) << label;
            EXPECT_TRUE(questions[0].text.startsWith(DonaTextIdioma(questionId))) << label;
            EXPECT_EQ(questions[0].caption, DonaTextIdioma(100)) << label;
            EXPECT_EQ(questions[0].type, MessageType::Warning) << label;
        }
        if (infoId == 0) {
            EXPECT_TRUE(infos.isEmpty()) << label;
        } else {
            // Information texts are compared whole. infoCaptions is read under the size check made
            // on infos, so the two lists have to grow together, one caption for each text.
            ASSERT_EQ(infos.size(), 1) << label;
            EXPECT_EQ(infos[0], DonaTextIdioma(infoId)) << label;
            EXPECT_EQ(infoCaptions[0], DonaTextIdioma(100)) << label;
        }
    }

};

// Remainder by plain long division, to compare ModulText with.
int longDivisionRemainder(const QString& digits, int m)
{
    // The remainder is carried from digit to digit, so numbers too long for an integer need no
    // special type. r stays below m, and with m at most 97 the largest step is 96 * 10 + 9 = 969.
    // For "98" and 97, r is 9 and then 98 % 97 = 1. Characters are not checked, so only digits may
    // be passed.
    int r = 0;
    for (QChar c : digits)
        r = (r * 10 + (c.unicode() - '0')) % m;
    return r;
}

}  // namespace

TEST(Bank, ModulTextAgreesWithLongDivision)
{
    // The long numbers do not fit in 64 bits, so converting the whole text to one integer would
    // fail here. 97 and 98 lie on the edge for modulus 97, with remainders 0 and 1. The number
    // ending in 142800 is an account followed by ES written as 14 and 28 and two zeros, the form
    // from which IBAN check digits are worked out.
    const QString cases[] = {"0", "97", "98", "123456789012345678901234567890",
                             "21000418450200051332142800", "99999999999999999999999999999999"};
    for (const QString& digits : cases) {
        for (int m : {7, 11, 97}) {
            EXPECT_EQ(ModulText(digits, m), longDivisionRemainder(digits, m))
                << digits.toStdString() << " mod " << m;
        }
    }
    EXPECT_EQ(ModulText("", 97), 0);
}

TEST(Bank, ModulTextRefusesAnythingButDigits)
{
    // A leading blank is refused like a letter, so a caller has to trim the text and turn an
    // IBAN's letters into numbers before asking for the remainder.
    EXPECT_THROW(ModulText("12a4", 97), ConversionError);
    EXPECT_THROW(ModulText(" 1234", 97), ConversionError);
    EXPECT_THROW(ModulText("ES91", 97), ConversionError);
}

TEST(Bank, TextHelpers)
{
    EXPECT_EQ(InverteixText("abc1"), "1cba");
    EXPECT_EQ(InverteixText(""), "");

    // Only the kind of character is judged, not the length, which is why the empty text passes.
    // Asterisks are accepted in the ninth and tenth places, where an account holds its control
    // digits; one in the eighth place is refused.
    struct Case { QString text; bool digits; } cases[] = {
        {"", true},
        {"21000418450200051332", true},
        {"21000418**0200051332", true},
        {"2100041*450200051332", false},  // "*" only as control digits
        {"2100 418450200051332", false},
        {"ES91210004184502000513", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompteNomesDigits(c.text), c.digits) << c.text.toStdString();
}

TEST(Bank, ValidAccountIsExactlyTwentyDigitsWithRightControlDigits)
{
    // Asterisks fail here although CompteNomesDigits accepts them. For 2100 0418 the weighted sum
    // is 95, 95 mod 11 is 7, and 11 - 7 gives the first control digit, 4. For 0200051332 the sum
    // is 105, the remainder 6, and the second digit 5. The same account with 54 in place of 45 is
    // therefore refused.
    struct Case { QString account; bool valid; } cases[] = {
        {"21000418450200051332", true},
        {"00000000000000000000", true},
        {"21000418450200051332 ", false},  // not trimmed
        {"2100041845020005133", false},
        {"21000418**0200051332", false},
        {"21000418540200051332", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EsCompteValid(c.account), c.valid) << c.account.toStdString();
}

TEST(Bank, SpanishIbanOfAnAccount)
{
    // The check digits are 98 minus the remainder by 97 of the account followed by 142800. For
    // twenty zeros that is 142800 mod 97 = 16, and 98 - 16 = 82. Outer blanks are dropped first.
    // Control digits 46 instead of 45 give an empty text and not an IBAN, so a caller has to test
    // for empty.
    EXPECT_EQ(CalculaIBANES("21000418450200051332"), "ES9121000418450200051332");
    EXPECT_EQ(CalculaIBANES("  21000418450200051332 "), "ES9121000418450200051332");
    EXPECT_EQ(CalculaIBANES("00000000000000000000"), "ES8200000000000000000000");
    EXPECT_EQ(CalculaIBANES("00491500051234567892"), "ES6000491500051234567892");
    EXPECT_EQ(CalculaIBANES("21000418460200051332"), "");
    EXPECT_EQ(CalculaIBANES(""), "");
}

TEST(Bank, AccountAndBankCodeInsideAnIban)
{
    // The account is cut out of a complete 24-character Spanish IBAN, whatever its case. The text
    // one character short comes back whole, so a non-empty result does not prove that an account
    // was found.
    EXPECT_EQ(DonaCompteDeIBAN("ES9121000418450200051332"), "21000418450200051332");
    EXPECT_EQ(DonaCompteDeIBAN("es9121000418450200051332"), "21000418450200051332");
    EXPECT_EQ(DonaCompteDeIBAN("ES912100041845020005133"), "ES912100041845020005133");
    EXPECT_EQ(DonaCompteDeIBAN("21000418450200051332"), "21000418450200051332");

    // The bank code is the first four digits of the account, whether it comes bare or inside an
    // IBAN. An incomplete IBAN gives an empty text, and so does bank 0000.
    EXPECT_EQ(DonaEntitatDeIBAN("ES9121000418450200051332"), "2100");
    EXPECT_EQ(DonaEntitatDeIBAN("00491500051234567892"), "0049");
    EXPECT_EQ(DonaEntitatDeIBAN("ES8200000000000000000000"), "");
    EXPECT_EQ(DonaEntitatDeIBAN("ES91210004184502000513"), "");
    EXPECT_EQ(DonaEntitatDeIBAN(""), "");
}

TEST(Bank, TableHasOneHundredSeventyOneWellFormedRowsInLookupOrder)
{
    const tZ72ArrayOfString banks = DonaLlistaBancs();
    ASSERT_EQ(banks.size(), 171);
    QSet<QString> codes;
    int bnpRows = 0;
    int previous = 0;
    for (const QString& entry : banks) {
        const QStringList f = entry.split(kSep);
        // ASSERT stops the test here, since the checks below would read f[3] past the end of a
        // shorter row.
        ASSERT_EQ(f.size(), 4) << entry.toStdString();
        EXPECT_EQ(f[0].size(), 11) << entry.toStdString();
        EXPECT_FALSE(f[1].isEmpty());
        EXPECT_LE(f[1].size(), 89) << entry.toStdString();
        EXPECT_EQ(f[2].size(), 4) << entry.toStdString();
        EXPECT_FALSE(f[3].isEmpty());
        EXPECT_LE(f[3].size(), 20) << entry.toStdString();
        // The code has to be looked up before it is inserted, or each row would report itself as
        // repeated. Codes are unique in the table, while a BIC may stand on more than one row.
        EXPECT_FALSE(codes.contains(f[2])) << "repeated code " << f[2].toStdString();
        codes.insert(f[2]);
        if (f[0] == "BNPAESMMXXX")
            ++bnpRows;
        // Ascending codes, except 1465 between 2108 and 3001.
        const int code = f[2].toInt();
        // After 2108 comes 1465, which is compared with its one allowed predecessor. The next row
        // then finds 1465 in previous and has to be 3001, from where the codes climb again. A code
        // that is not a number becomes 0 in toInt and fails whichever branch it reaches.
        if (code == 1465)
            EXPECT_EQ(previous, 2108);
        else if (previous != 1465)
            EXPECT_GT(code, previous) << entry.toStdString();
        else
            EXPECT_EQ(code, 3001);
        previous = code;
    }
    // The shared BIC stands under codes 0058 and 0149. A search by BIC answers with the name of
    // the 0058 row, the first of the two, so changing the row order could change that answer.
    EXPECT_EQ(bnpRows, 2);

    // These rows pin the exact spelling: codes keep their leading zeros, and "BANESTO " keeps its
    // trailing blank, which the name lookup returns as well.
    const QString telling[] = {
        QString("BDEPESM1XXX") + kSep + "BANCO DE DEPOSITOS, S.A." + kSep + "0003" + kSep + "BANCO DE DEPOSITOS",
        QString("BAEMESM1XXX") + kSep + "BANESTO " + kSep + "0030" + kSep + "BANESTO",
        QString("BSCHESMMXXX") + kSep + "BANCO SANTANDER, S.A." + kSep + "0049" + kSep + "BANCO SANTANDER",
        QString("BNPAESMMXXX") + kSep + "BNP PARIBAS ESPAÑA, S.A." + kSep + "0058" + kSep + "BNP PARIBAS ESPAÑA",
        QString("BNPAESMMXXX") + kSep + "BNP PARIBAS, S.E." + kSep + "0149" + kSep + "BNP PARIBAS",
        QString("BBVAESMMXXX") + kSep + "BANCO BILBAO VIZCAYA ARGENTARIA, S.A." + kSep + "0182" + kSep + "BBVA",
        QString("CAIXESBBXXX") + kSep + "CAIXABANK, S.A." + kSep + "2100" + kSep + "CAIXABANK",
        QString("BCOEESMM191") + kSep + "CAJA RURAL DE ARAGON, SOCIEDAD COOPERATIVA DE CREDITO" + kSep + "3191" + kSep + "CAJA RURAL ARAGON",
    };
    for (const QString& row : telling)
        EXPECT_TRUE(banks.contains(row)) << row.toStdString();
}

TEST(Bank, LookupsByCodeAndBic)
{
    // A code is found with or without its leading zeros, so "49" and "0049" give the same bank.
    // Zero, empty, unknown and non-numeric codes give an empty BIC and raise nothing.
    struct Code { QString code; QString bic; } codes[] = {
        {"49", "BSCHESMMXXX"}, {"0049", "BSCHESMMXXX"}, {"1465", "INGDESMMXXX"},
        {"3191", "BCOEESMM191"}, {"0058", "BNPAESMMXXX"}, {"9999", ""}, {"0", ""}, {"", ""},
        {"abcd", ""},
    };
    for (const Code& c : codes)
        EXPECT_EQ(DonaBICDeBanc(c.code), c.bic) << c.code.toStdString();

    // Case does not matter, but all eleven characters do: the first eight alone are not found,
    // unlike in ComprovaBICCompte, which accepts them.
    EXPECT_TRUE(ExisteixBIC("BSCHESMMXXX"));
    EXPECT_TRUE(ExisteixBIC("bschesmmxxx"));
    EXPECT_FALSE(ExisteixBIC("BSCHESMM"));
    EXPECT_FALSE(ExisteixBIC("DEUTDEFFXXX"));
    EXPECT_FALSE(ExisteixBIC(""));

    // The flag picks the name: false gives the full one from the second field, true the short one
    // from the fourth.
    EXPECT_EQ(DonaNomBancDeBIC("BNPAESMMXXX", false), "BNP PARIBAS ESPAÑA, S.A.");
    EXPECT_EQ(DonaNomBancDeBIC("bnpaesmmxxx", true), "BNP PARIBAS ESPAÑA");
    EXPECT_EQ(DonaNomBancDeBIC("BAEMESM1XXX", false), "BANESTO ");
    EXPECT_EQ(DonaNomBancDeBIC("XXXXESMMXXX", true), "");
}

TEST_F(BankChecks, AccountCheckOffersControlDigitsAndFillsThemOnYes)
{
    // The result tells whether the caller may go on, not whether the account is right. "No" keeps
    // a wrong account and returns true; "yes" returns false even when the text has just been
    // corrected, so it must be checked again. Question 6014 offers new control digits, while 6018
    // reports a text of the wrong shape, which "yes" leaves untouched.
    struct Case {
        const char* label;
        QString in;
        bool tell;
        QList<int> script;
        bool result;
        QString out;
        int question;
        int info;
    } cases[] = {
        {"blank", "   ", true, {}, true, "   ", 0, 0},
        {"right, quiet", "21000418450200051332", false, {}, true, "21000418450200051332", 0, 0},
        {"right, told", "21000418450200051332", true, {}, true, "21000418450200051332", 0, 6013},
        {"asterisks, yes", "21000418**0200051332", false, {mrYes}, false, "21000418450200051332", 6014, 0},
        {"wrong digits, no", "21000418990200051332", false, {mrNo}, true, "21000418990200051332", 6014, 0},
        {"wrong digits, yes, trimmed", " 21000418990200051332 ", true, {mrYes}, false, "21000418450200051332", 6014, 0},
        {"19 digits, yes", "2100041845020005133", false, {mrYes}, false, "2100041845020005133", 6018, 0},
        {"19 digits, no", "2100041845020005133", false, {mrNo}, true, "2100041845020005133", 6018, 0},
        {"letters, yes", "2100041845020005133X", false, {mrYes}, false, "2100041845020005133X", 6018, 0},
        // A longer text has no control digits at 9 and 10 to correct: nothing is cut out of it.
        {"IBAN typed, yes", "ES9121000418450200051332", false, {mrYes}, false, "ES9121000418450200051332", 6018, 0},
        {"blanks inside, yes", "2100 0418 45 0200051332", false, {mrYes}, false, "2100 0418 45 0200051332", 6018, 0},
    };
    for (const Case& c : cases) {
        reset(c.script);
        QString account = c.in;
        EXPECT_EQ(ValidaCompteCCC(account, c.tell), c.result) << c.label;
        EXPECT_EQ(account, c.out) << c.label;
        expectBoxes(c.question, c.info, c.label);
    }
}

TEST_F(BankChecks, CorrectionQuestionNamesTheRightDigits)
{
    // The reply "no" leaves the account alone, as only the wording matters here. The question has
    // to name 45, the digits worked out for this account, and is raised with mrNone as its default
    // button.
    reset({mrNo});
    QString account = "21000418**0200051332";
    ValidaCompteCCC(account, false);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].text.contains(" 45")) << questions[0].text.toStdString();
    EXPECT_TRUE(questions[0].text.endsWith(DonaTextIdioma(6016)));
    EXPECT_EQ(questions[0].defaultButton, int(mrNone));
}

TEST_F(BankChecks, IbanCheck)
{
    // With ask off, a wrong IBAN returns false without a box. With ask on, "yes" returns false and
    // "no" accepts the text as typed. The length message 6031 depends on ask, while tell governs
    // only the confirmation 6029. An incomplete number passes when lengthRequired is off, but an
    // unknown country fails even then. In ES9121000418460200051332 both the account and the check
    // digits are wrong, and the question is 6032, so the account is judged first.
    struct Case {
        const char* label;
        QString in;
        bool ask;
        bool tell;
        bool lengthRequired;
        QList<int> script;
        bool result;
        QString out;
        int question;
        int info;
    } cases[] = {
        {"blank", "  ", true, true, true, {}, true, "  ", 0, 0},
        {"right, told", "ES9121000418450200051332", true, true, true, {}, true, "ES9121000418450200051332", 0, 6029},
        {"lower case", "es9121000418450200051332", true, false, true, {}, true, "ES9121000418450200051332", 0, 0},
        {"foreign, told", "FR1420041010050500013M02606", true, true, true, {}, true, "FR1420041010050500013M02606", 0, 6029},
        {"foreign in lower case", "nl91abna0417164300", true, false, true, {}, true, "nl91abna0417164300", 0, 0},
        // Printed in groups of four: checked and kept without the blanks.
        {"foreign printed, told", "ch83 3908 8nyp b7uz zg64 5", true, true, true, {}, true, "ch8339088nypb7uzzg645", 0, 6029},
        {"foreign printed, quiet", " AT92 2985 4429 6044 0619 ", false, false, true, {}, true, "AT922985442960440619", 0, 0},
        {"foreign printed, short, optional", "AT92 2985 4429 6044 061", false, false, false, {}, true, "AT92 2985 4429 6044 061", 0, 0},
        {"foreign printed, short, required", "AT92 2985 4429 6044 061", false, false, true, {}, false, "AT92 2985 4429 6044 061", 0, 0},
        {"foreign printed, check digits, quiet", "NL08 CKOR 5435 0869 53", false, false, true, {}, false, "NL08 CKOR 5435 0869 53", 0, 0},
        {"foreign printed, check digits, yes", "nl08 ckor 5435 0869 53", true, false, true, {mrYes}, false, "NL82CKOR5435086953", 6030, 0},
        {"foreign too short, quiet", "fr142004101005050001", false, false, true, {}, false, "fr142004101005050001", 0, 0},
        {"foreign too short, optional", "fr142004101005050001", true, false, false, {}, true, "fr142004101005050001", 0, 0},
        {"foreign check digits, yes", "NL08CKOR5435086953", true, false, true, {mrYes}, false, "NL82CKOR5435086953", 6030, 0},
        {"foreign check digits, no", "NL08CKOR5435086953", true, false, true, {mrNo}, true, "NL08CKOR5435086953", 6030, 0},
        {"foreign check digits, quiet", "NL08CKOR5435086953", false, false, true, {}, false, "NL08CKOR5435086953", 0, 0},
        {"no such country, quiet", "XX82CKOR5435086953", false, false, false, {}, false, "XX82CKOR5435086953", 0, 0},
        {"23 long, optional", "ES912100041845020005133", true, false, false, {}, true, "ES912100041845020005133", 0, 0},
        {"23 long, required", "ES912100041845020005133", true, false, true, {}, false, "ES912100041845020005133", 0, 6031},
        {"23 long, required, quiet", "ES912100041845020005133", false, false, true, {}, false, "ES912100041845020005133", 0, 0},
        {"check digits, yes", "ES0021000418450200051332", true, false, true, {mrYes}, false, "ES9121000418450200051332", 6030, 0},
        {"check digits, no", "ES0021000418450200051332", true, false, true, {mrNo}, true, "ES0021000418450200051332", 6030, 0},
        {"check digits, quiet", "ES0021000418450200051332", false, false, true, {}, false, "ES0021000418450200051332", 0, 0},
        {"account, yes", "ES9121000418460200051332", true, false, true, {mrYes}, false, "ES9121000418460200051332", 6032, 0},
        {"account, no", "ES9121000418460200051332", true, false, true, {mrNo}, true, "ES9121000418460200051332", 6032, 0},
        {"account, quiet", "ES9121000418460200051332", false, false, true, {}, false, "ES9121000418460200051332", 0, 0},
        {"digits typed for ES, yes", "123421000418450200051332", true, false, true, {mrYes}, false, "ES9121000418450200051332", 6030, 0},
    };
    for (const Case& c : cases) {
        reset(c.script);
        QString iban = c.in;
        EXPECT_EQ(ValidaIBAN(iban, c.ask, c.tell, c.lengthRequired), c.result) << c.label;
        EXPECT_EQ(iban, c.out) << c.label;
        expectBoxes(c.question, c.info, c.label);
    }
}

TEST_F(BankChecks, ForeignIbanOfTheWrongLengthNamesItsCountrysLength)
{
    // The text has 17 characters where a Dutch IBAN needs 18, and that number goes into the
    // message. Comparing the whole list also proves that just one box was shown. Nothing is
    // offered for correction, so no reply is scripted.
    reset({});
    QString iban = "NL08CKOR543508695";
    EXPECT_FALSE(ValidaIBAN(iban, true, false, true));
    EXPECT_EQ(iban, "NL08CKOR543508695");
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(infos, QStringList{DonaTextIdioma(6035).arg(18)});
}

TEST_F(BankChecks, AccountOrIban)
{
    // A right account leaves as an IBAN, but one that was corrected or kept with wrong digits
    // stays an account, so a true result does not guarantee an IBAN. Spanish texts come back
    // trimmed; a foreign one keeps its outer blank unless it was printed in groups or corrected.
    // Blank input becomes empty and counts as Spanish.
    struct Case {
        const char* label;
        QString in;
        bool lengthRequired;
        QList<int> script;
        bool result;
        QString out;
        bool spanish;
        int question;
    } cases[] = {
        {"account leaves as IBAN", " 21000418450200051332 ", true, {}, true, "ES9121000418450200051332", true, 0},
        {"account corrected, still an account", "21000418**0200051332", true, {mrYes}, false, "21000418450200051332", true, 6014},
        {"account kept as typed", "21000418990200051332", true, {mrNo}, true, "21000418990200051332", true, 6014},
        {"foreign left untrimmed", " FR1420041010050500013M02606", true, {}, true, " FR1420041010050500013M02606", false, 0},
        {"foreign kept as typed", " NL08CKOR5435086953", true, {mrNo}, true, " NL08CKOR5435086953", false, 6030},
        {"foreign corrected", " NL08CKOR5435086953", true, {mrYes}, false, "NL82CKOR5435086953", false, 6030},
        {"foreign printed leaves without blanks", " PT80 4873 6071 8771 9777 7874 5", true, {}, true, "PT80487360718771977778745", false, 0},
        {"IBAN right", "ES9121000418450200051332 ", true, {}, true, "ES9121000418450200051332", true, 0},
        // A Spanish IBAN typed in lower case is still Spanish and checked.
        {"lower-case Spanish IBAN", "es0021000418450200051332", true, {mrYes}, false, "ES9121000418450200051332", true, 6030},
        {"short IBAN, optional", "ES91210004", false, {}, true, "ES91210004", true, 0},
        {"blank", "   ", true, {}, true, "", true, 0},
    };
    for (const Case& c : cases) {
        reset(c.script);
        QString text = c.in;
        // Starting from the opposite of the expected value makes a case fail if the call leaves
        // the flag unset.
        bool spanish = !c.spanish;
        EXPECT_EQ(ValidaCompteOIBAN(text, spanish, c.lengthRequired), c.result) << c.label;
        EXPECT_EQ(text, c.out) << c.label;
        EXPECT_EQ(spanish, c.spanish) << c.label;
        expectBoxes(c.question, 0, c.label);
    }
}

TEST_F(BankChecks, BicAgainstTheAccountsBank)
{
    // Only the first eight characters are compared, so BCOEESMMXXX agrees with BCOEESMM191. On
    // "yes" the bank's first eight are joined to whatever was typed from the ninth place on, in
    // upper case: bbvaesmmabc becomes BSCHESMM plus ABC. "XXX" has nothing in those places, so
    // BSCHESMM stands alone.
    struct Case {
        const char* label;
        QString bank;
        QString in;
        bool tell;
        QList<int> script;
        bool result;
        QString out;
        int question;
        int info;
    } cases[] = {
        {"blank, unknown bank", "9999", "  ", true, {}, true, "  ", 0, 0},
        {"agrees", "0049", "BSCHESMMXXX", false, {}, true, "BSCHESMMXXX", 0, 0},
        {"agrees, told", "49", "BSCHESMM", true, {}, true, "BSCHESMM", 0, 6033},
        {"agrees in lower case", "0049", "bschesmmxxx", false, {}, true, "bschesmmxxx", 0, 0},
        {"other branch agrees", "3191", "BCOEESMMXXX", false, {}, true, "BCOEESMMXXX", 0, 0},
        {"disagrees, no", "0049", "BBVAESMMXXX", false, {mrNo}, true, "BBVAESMMXXX", 6034, 0},
        {"disagrees, yes keeps suffix", "0049", "BBVAESMM123", false, {mrYes}, false, "BSCHESMM123", 6034, 0},
        {"disagrees, yes, lower case", "0049", "bbvaesmmabc", false, {mrYes}, false, "BSCHESMMABC", 6034, 0},
        {"suffix alone typed, yes", "0049", "XXX", false, {mrYes}, false, "BSCHESMM", 6034, 0},
        // Nothing to compare with: no question, the BIC stays as typed (never a bare suffix).
        {"bank not in table", "9999", "DEUTDEFF500", true, {mrYes}, true, "DEUTDEFF500", 0, 0},
        {"no bank code", "", "BSCHESMMXXX", false, {mrYes}, true, "BSCHESMMXXX", 0, 0},
    };
    for (const Case& c : cases) {
        reset(c.script);
        QString bic = c.in;
        EXPECT_EQ(ComprovaBICCompte(c.bank, bic, c.tell), c.result) << c.label;
        EXPECT_EQ(bic, c.out) << c.label;
        expectBoxes(c.question, c.info, c.label);
    }
}

namespace {

// The IBAN in groups of four separated by blanks, as banks print it.
QString printed(const QString& iban)
{
    // The blank goes before each group but the first, so none is left at the end. mid stops at the
    // end of the text, which lets the last group be shorter: 22 characters give five groups of
    // four and one of two.
    QString text;
    for (qsizetype i = 0; i < iban.size(); i += 4)
        text += (i == 0 ? QString() : QStringLiteral(" ")) + iban.mid(i, 4);
    return text;
}

}  // namespace

// Foreign IBANs written with and without blanks, in upper and lower case, checked as the record
// checks do (no question, full length required) against python-stdnum (Debian's python3-stdnum),
// which nobody here wrote. A right one comes back without its blanks, in the case typed; a
// wrong one as typed.
TEST(Bank, ForeignIbansInEveryWrittenFormAgreeWithPythonStdnum)
{
    const QStringList numbers = {
        // Right: the country's length and check digits.
        "AT922985442960440619", "NL05ROFG6084052718", "PL06600746036907198588340896",
        "IT28G1570712727XRLJQKPEGOCC", "CH8339088NYPB7UZZG645", "PT80487360718771977778745",
        "DE89370400440532013000", "GB82WEST12345698765432", "NO9386011117947", "FR1420041010050500013M02606",
        // Wrong check digits, one character changed, two swapped.
        "AT932985442960440619", "NL05ROFG6084052719", "PL06600746036907198588430896",
        "IT28G1570712727XRLJQKPEGOCD",
        // One character short or too many; a country without IBANs.
        "CH8339088NYPB7UZZG64", "PT804873607187719777787450", "NO938601111794", "XX922985442960440619",
    };
    // Each number adds four neighbouring forms. Their order has to stay fixed, because the answers
    // are matched to them by position alone.
    QStringList forms;
    for (const QString& n : numbers)
        forms << n << n.toLower() << printed(n) << printed(n).toLower();

    QByteArray input;
    for (const QString& f : forms)
        input += f.toUtf8() + '\n';
    // The forms go to Python one to a line, and a 1 or 0 comes back for each.
    int exitCode = 0;
    const QString output = testsupport::RunProgram(
        testsupport::DebianPython(),
        {"-c", "import sys\nfrom stdnum import iban\n"
               "print('\\n'.join('1' if iban.is_valid(l) else '0' for l in sys.stdin.read().splitlines()))"},
        &exitCode, input);
    // Without the library there is nothing to compare with: under CI that is a failure, elsewhere
    // the test is skipped.
    if (exitCode != 0) {
        const std::string why = "python3-stdnum unavailable (" + output.trimmed().toStdString() + ")";
        if (testsupport::UnderCI())
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    const QStringList answers = output.trimmed().split('\n');
    // A missing or extra answer would shift the verdicts onto the wrong forms and could run the
    // index past the end.
    ASSERT_EQ(answers.size(), forms.size());
    int right = 0;
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const QString& form = forms[i];
        const bool theirs = answers[i] == "1";
        QString text = form;
        EXPECT_EQ(ValidaIBAN(text, false, false, true), theirs) << form.toStdString();
        EXPECT_EQ(text, theirs ? QString(form).remove(' ') : form) << form.toStdString();
        right += theirs ? 1 : 0;
    }
    // Ten right numbers in four forms each: the table holds both kinds.
    EXPECT_EQ(right, 40);
}
