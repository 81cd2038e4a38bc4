// The spelling engine: the words it marks against the hunspell command's own list for Spanish,
// Catalan and English texts, its suggestions among the command's, the options that leave words
// out, repeated words, the personal dictionary's rules and its stored bytes, the stored options.
#include "TestSupport.h"
#include "Z72.Corrector.Motor.h"

#include <QDomDocument>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::RunProgram;

namespace {

QStringList Paraules(const QList<tZ72ParaulaErronia>& parErrors)
{
    QStringList r;
    for (const tZ72ParaulaErronia& e : parErrors)
        r << e.Paraula;
    return r;
}

// What the hunspell command says of a text: its misspelt words (-l), and the suggestions of each
// (-a, "& word count offset: s1, s2").
QString OrdreHunspell(const QString& parCodi, const QStringList& parOpcions, const QString& parText)
{
    QTemporaryDir dir;
    const QString fitxer = dir.filePath(QStringLiteral("text.txt"));
    QFile f(fitxer);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(parText.toUtf8());
    f.close();
    // The command reads the text from its input; a shell gives it the file.
    int codi = -1;
    const QString ordre = QStringLiteral("hunspell -i UTF-8 -d %1/%2 %3 < %4")
                              .arg(CarpetaDiccionarisOrtografics(), parCodi, parOpcions.join(QLatin1Char(' ')), fitxer);
    return RunProgram(QStringLiteral("sh"), {QStringLiteral("-c"), ordre}, &codi);
}

}  // namespace

TEST(MotorOrtografic, MarksTheWordsTheHunspellCommandListsAndSuggestsAmongItsSuggestions)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/hunspell")))
        GTEST_SKIP() << "the hunspell command is not installed";
    const struct {
        int llengua;
        const char* text;
    } casos[] = {
        {1, "El camarero sirbe la paella con limon y una hensalada de la huerta. Mañana abrimos a las doce."},
        {2, "El cambrer serveix la paella amb llimona i una amanida de l'hort. Demà obrim a les dotse del migdia abanss."},
        {3, "The waiter serves the paella with lemmon and a fresh sallad from the gardn. Tomorrow we open at noon."},
    };
    for (const auto& c : casos) {
        if (!DiccionariInstallat(c.llengua)) {
            ADD_FAILURE() << "dictionary of language " << c.llengua << " not installed";
            continue;
        }
        tZ72MotorOrtografic m;
        ASSERT_TRUE(m.PosaLlengua(c.llengua));
        m.Configuracio.Opcions = 0;
        const QString text = QString::fromUtf8(c.text);
        const QString codi = LlenguaOrtografica(c.llengua)->Codi;
        const QStringList llista = OrdreHunspell(codi, {QStringLiteral("-l")}, text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList nostres = Paraules(m.Errors(text));
        EXPECT_EQ(QSet<QString>(nostres.begin(), nostres.end()), QSet<QString>(llista.begin(), llista.end()))
            << c.llengua << ": " << nostres.join(QLatin1Char(',')).toStdString() << " / "
            << llista.join(QLatin1Char(',')).toStdString();
        EXPECT_GE(nostres.size(), 2) << c.llengua;
        // Our first suggestion is one of the command's.
        for (const QString& w : nostres) {
            const QString a = OrdreHunspell(codi, {QStringLiteral("-a")}, w);
            const int dosPunts = int(a.indexOf(QStringLiteral(": ")));
            const QStringList seves = dosPunts < 0 ? QStringList() : a.mid(dosPunts + 2).trimmed().split(QStringLiteral(", "));
            const QStringList meves = m.Suggeriments(w);
            if (seves.isEmpty()) {
                EXPECT_TRUE(meves.isEmpty()) << w.toStdString();
                continue;
            }
            ASSERT_FALSE(meves.isEmpty()) << w.toStdString();
            EXPECT_TRUE(seves.contains(meves.first())) << w.toStdString() << " -> " << meves.first().toStdString();
        }
    }
}

TEST(MotorOrtografic, OptionsLeaveOutWhatTheyName)
{
    if (!DiccionariInstallat(1))
        GTEST_SKIP() << "hunspell-es is not installed";
    const QString text = QStringLiteral(
        "Visite www.barzentral.es o escriba a reservas@barzentral.es con el codigo ABC12 y la etiqueta <negrita> "
        "para el BARCO del Sr. Xq.\n> linea citada con erorr\nfin de la frase");
    const struct {
        int opcio;
        const char* paraula;  // marked without the option, left out with it
    } casos[] = {
        {soInternet, "barzentral"}, {soNumbers, "ABC12"}, {soHTML, "negrita"},
        {soUpcase, "BARCO"},        {soAbbreviations, "Xq"}, {soQuoted, "erorr"},
    };
    tZ72MotorOrtografic m;
    ASSERT_TRUE(m.PosaLlengua(1));
    for (const auto& c : casos) {
        m.Configuracio.Opcions = 0;
        // "negrita" and "BARCO" are Spanish words: without their option only their spelling
        // decides, which is right; with it they are not even looked at.
        const QStringList sense = Paraules(m.Errors(text));
        m.Configuracio.Opcions = c.opcio;
        const QStringList amb = Paraules(m.Errors(text));
        const QString w = QString::fromUtf8(c.paraula);
        if (w != QLatin1String("negrita") && w != QLatin1String("BARCO")) {
            EXPECT_TRUE(sense.contains(w)) << c.paraula << ": " << sense.join(QLatin1Char(',')).toStdString();
        }
        EXPECT_FALSE(amb.contains(w)) << c.paraula << ": " << amb.join(QLatin1Char(',')).toStdString();
        // Every other word is still checked.
        EXPECT_TRUE(amb.contains(QStringLiteral("codigo")) || c.opcio == soNumbers) << c.paraula;
    }
    // Numbers alone are never words to check; a word in capitals with the option off is.
    m.Configuracio.Opcions = 0;
    EXPECT_FALSE(Paraules(m.Errors(QStringLiteral("mesa 12 y 2026"))).contains(QStringLiteral("12")));
    EXPECT_TRUE(Paraules(m.Errors(QStringLiteral("CAMARERRO"))).contains(QStringLiteral("CAMARERRO")));
}

TEST(MotorOrtografic, RepeatedWordsAndThePersonalDictionaryDecide)
{
    if (!DiccionariInstallat(1))
        GTEST_SKIP() << "hunspell-es is not installed";
    tZ72MotorOrtografic m;
    ASSERT_TRUE(m.PosaLlengua(1));
    m.Configuracio.Opcions = soRepeated;
    const QString text = QStringLiteral("la la mesa del del\nterraza, de, de. Zentral");
    const QList<tZ72ParaulaErronia> e = m.Errors(text);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0], (tZ72ParaulaErronia{3, 2, QStringLiteral("la"), true}));
    EXPECT_EQ(e[1].Inici, 15);
    EXPECT_TRUE(e[1].Repetida);
    // "de, de" is no repetition (a comma between); "Zentral" is misspelt.
    EXPECT_EQ(e[2].Paraula, QStringLiteral("Zentral"));
    EXPECT_FALSE(e[2].Repetida);
    // Added words pass, excluded words fail, corrections come first among suggestions.
    EXPECT_TRUE(m.Personal.Afegeix(QStringLiteral("Zentral")));
    EXPECT_TRUE(m.Correcta(QStringLiteral("Zentral")));
    EXPECT_TRUE(m.Personal.Exclou(QStringLiteral("mesa")));
    EXPECT_FALSE(m.Correcta(QStringLiteral("mesa")));
    EXPECT_TRUE(m.Personal.AfegeixCorreccio(QStringLiteral("qeu"), QStringLiteral("que")));
    EXPECT_EQ(m.Suggeriments(QStringLiteral("qeu")).value(0), QStringLiteral("que"));
    m.Ignorades << QStringLiteral("Xurro");
    EXPECT_TRUE(m.Correcta(QStringLiteral("Xurro")));
}

TEST(MotorOrtografic, PersonalDictionaryRulesAndStoredBytes)
{
    tZ72DiccionariPersonal d(2);
    EXPECT_FALSE(d.Modificat);
    EXPECT_TRUE(d.Afegeix(QStringLiteral(" Zentral ")));
    EXPECT_TRUE(d.AfegeixCorreccio(QStringLiteral("qeu"), QStringLiteral("que")));
    EXPECT_TRUE(d.Exclou(QStringLiteral("mesa")));
    // A word in any list cannot be added to another one; empty words never.
    const struct {
        const char* paraula;
    } refusades[] = {{"Zentral"}, {"qeu"}, {"mesa"}, {"  "}};
    for (const auto& r : refusades) {
        const QString w = QString::fromUtf8(r.paraula);
        EXPECT_FALSE(d.Afegeix(w)) << r.paraula;
        EXPECT_FALSE(d.Exclou(w)) << r.paraula;
        EXPECT_FALSE(d.AfegeixCorreccio(w, QStringLiteral("x"))) << r.paraula;
    }
    EXPECT_FALSE(d.AfegeixCorreccio(QStringLiteral("nuevo"), QStringLiteral(" ")));
    EXPECT_TRUE(d.Modificat);
    d.Afegeix(QStringLiteral("Ñandú"));
    const QByteArray bytes = d.Serialitza();
    tZ72DiccionariPersonal llegit(2);
    ASSERT_TRUE(llegit.Carrega(bytes));
    EXPECT_FALSE(llegit.Modificat);
    EXPECT_EQ(llegit.Afegides(), (QStringList{QStringLiteral("Zentral"), QStringLiteral("Ñandú")}));
    EXPECT_EQ(llegit.Excloses(), QStringList{QStringLiteral("mesa")});
    EXPECT_EQ(llegit.Correccio(QStringLiteral("qeu")), QStringLiteral("que"));
    EXPECT_EQ(llegit.Serialitza(), bytes);
    // Removing.
    EXPECT_TRUE(llegit.TreuExclosa(QStringLiteral("mesa")));
    EXPECT_FALSE(llegit.TreuExclosa(QStringLiteral("mesa")));
    EXPECT_EQ(llegit.Afegides().size(), 2);
    EXPECT_TRUE(llegit.TreuCorreccio(QStringLiteral("qeu")));
    EXPECT_TRUE(llegit.Modificat);
    // Damaged values leave it empty.
    QByteArray llarg = bytes;
    llarg[9] = char(0xFF);
    llarg[10] = char(0xFF);
    const QByteArray danyats[] = {QByteArray(), QByteArray("Z72"), QByteArray("XXXX") + bytes.mid(4), bytes.left(bytes.size() - 3),
                                  bytes + "x", llarg};
    for (const QByteArray& b : danyats) {
        tZ72DiccionariPersonal x(2);
        x.Afegeix(QStringLiteral("previa"));
        EXPECT_FALSE(x.Carrega(b)) << b.toHex().constData();
        EXPECT_TRUE(x.Afegides().isEmpty());
        EXPECT_TRUE(x.Excloses().isEmpty());
    }
}

TEST(MotorOrtografic, StoredOptionsByVersionAndDictionaryNumbers)
{
    tZ72ConfiguracioOrtografica c;
    c.Opcions = soUpcase | soRepeated | soLiveSpelling | soUser2;
    c.Principals = {FitxerDiccionari(3), FitxerDiccionari(1)};
    c.DialegX = 40;
    c.DialegY = -7;
    c.CaractersCita = QStringLiteral(">|");
    QDomDocument doc;
    EscriuConfiguracioOrtografica(c, doc);
    tZ72ConfiguracioOrtografica llegida;
    ASSERT_TRUE(LlegeixConfiguracioOrtografica(doc, llegida));
    EXPECT_EQ(llegida, c);
    const struct {
        const char* versio;
        bool presa;
    } versions[] = {{"72.A", true}, {"72.0", true}, {"71.Z", true}, {"72.B", false}, {"73", false}, {"", false}};
    for (const auto& v : versions) {
        QDomDocument d;
        EscriuConfiguracioOrtografica(c, d);
        QDomElement e = d.documentElement().firstChildElement(QStringLiteral("version"));
        e.firstChild().setNodeValue(QString::fromLatin1(v.versio));
        tZ72ConfiguracioOrtografica x;
        EXPECT_EQ(LlegeixConfiguracioOrtografica(d, x), v.presa) << v.versio;
        EXPECT_EQ(x.Opcions == c.Opcions, v.presa) << v.versio;
    }
    // No main dictionary stored: the first language's; a missing element ends the reading there.
    QDomDocument d;
    ASSERT_TRUE(d.setContent(QStringLiteral("<cfg_z72spel><version>72.A</version><_FirstRun>+</_FirstRun>"
                                            "<_Main_count>0</_Main_count><_soUpcase>+</_soUpcase></cfg_z72spel>")));
    tZ72ConfiguracioOrtografica x;
    x.DialegX = 99;
    ASSERT_TRUE(LlegeixConfiguracioOrtografica(d, x));
    EXPECT_EQ(x.Principals, QStringList{QStringLiteral("Z72SPEL1.ADM")});
    EXPECT_EQ(x.Opcions, soUpcase);
    EXPECT_EQ(x.DialegX, 99);
    // Not a first run: the defaults stay.
    ASSERT_TRUE(d.setContent(QStringLiteral("<cfg_z72spel><version>72.A</version><_FirstRun>-</_FirstRun></cfg_z72spel>")));
    tZ72ConfiguracioOrtografica y;
    EXPECT_FALSE(LlegeixConfiguracioOrtografica(d, y));
    EXPECT_EQ(y.Opcions, kOpcionsOrtografiquesPerDefecte);
    // The language number: the digits after the prefix, in both places it is read.
    const struct {
        const char* fitxer;
        int numero;
    } numeros[] = {{"Z72SPEL1.ADM", 1}, {"Z72SPEL2.ADM", 2}, {"z72spel3.adm", 3}, {"Z72SPEL12.ADM", 12}, {"OTRO1.ADM", 0}, {"Z72SPEL.ADM", 0}};
    for (const auto& n : numeros)
        EXPECT_EQ(NumeroLlenguaDiccionari(QString::fromLatin1(n.fitxer)), n.numero) << n.fitxer;
}
