// The converter of the previous generation: its command line, its result file and a stand-in
// converter script started from the configured path and waited for.
#include "TestSupport.h"
#include "Z72.TransZ61Z72_B.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks both ends of a conversion and then the run that joins them: parameters become
// command-line arguments, a program is started and waited for, and the lines it leaves are read as
// a year and a company number. The first two tests work on values alone. The last one uses real
// files and a real process, where the path given after -f is both what the script writes and what
// is read back.
const QChar S1(1);

}  // namespace

TEST(TransZ61Z72, TheCommandLineCarriesTheServerLanguageAndSSL)
{
    tZ72ConversioZ61Parametres p;
    p.FitxerResultat = U("/tmp/Q8TMP1.tmp");
    // Server and user travel in one string, split at character 1; the checks below expect them as
    // separate -s and -u arguments.
    p.IPServidor = U("db.local") + S1 + U("SYSDBA") + S1 + U("");
    p.DiscEmpreses = U("D");
    p.Idioma = 2;
    p.Esquerra = 10;
    p.Ample = 640;
    p.ArgumentsPrograma = {U("quorva"), U("-ssl")};
    p.Extra = {U("-z")};
    const QStringList a = ArgumentsConversioEmpresaZ61(p);
    // Position counts here and for Extra, which must close the list; the other arguments may stand
    // anywhere between.
    EXPECT_EQ(a.first(), U("-f/tmp/Q8TMP1.tmp"));
    EXPECT_TRUE(a.contains(U("-sdb.local")));
    EXPECT_TRUE(a.contains(U("-uSYSDBA")));
    EXPECT_TRUE(a.contains(U("-efirebird")));
    EXPECT_TRUE(a.contains(U("-dD")));
    EXPECT_TRUE(a.contains(U("-icat")));
    EXPECT_TRUE(a.contains(U("-x10")));
    EXPECT_TRUE(a.contains(U("-w640")));
    EXPECT_FALSE(a.contains(U("-y-1")));
    EXPECT_TRUE(a.contains(U("/SSL")));  // "-ssl" in lower case on the program's own line
    EXPECT_EQ(a.last(), U("-z"));

    // The structure is reused, so DiscEmpreses is still "D": the missing -dD below comes from
    // MySQL, not from an empty field.
    p.MySQL = true;
    p.Idioma = 1;
    p.ArgumentsPrograma = {U("quorva")};
    p.Extra.clear();
    const QStringList m = ArgumentsConversioEmpresaZ61(p);
    EXPECT_TRUE(m.contains(U("-emysql")));
    EXPECT_FALSE(m.contains(U("-dD")));
    EXPECT_FALSE(m.contains(U("-icat")));
    EXPECT_FALSE(m.contains(U("/SSL")));

    EXPECT_EQ(ArgumentsConversioFormatZ61(U("a.ifr"), U("a.docifr")), QStringList({U("-transifra.ifr"), U("-fa.docifr")}));
}

TEST(TransZ61Z72, TheResultFileNamesTheCompanyToOpen)
{
    struct Cas {
        QStringList Linies;
        bool Obre;
        const char* Exercici;
        const char* Numero;
    };
    // Line order counts: swapped lines are refused, while a third line is ignored. Values are
    // trimmed and the number loses its leading zeros, so 0003 gives 3. A blank year, a year in
    // letters or a blank company refuses the whole result.
    const Cas casos[] = {
        {{U("EJERCICIO=2019"), U("EMPRESA=0003")}, true, "2019", "3"},
        {{U("EJERCICIO=2019"), U("EMPRESA=0003"), U("OTRA=1")}, true, "2019", "3"},
        {{U("EJERCICIO= 2019 "), U("EMPRESA=12")}, true, "2019", "12"},
        {{U("EJERCICIO=2019")}, false, "", ""},
        {{U("EMPRESA=0003"), U("EJERCICIO=2019")}, false, "", ""},
        {{U("EJERCICIO="), U("EMPRESA=0003")}, false, "", ""},
        {{U("EJERCICIO=2019"), U("EMPRESA=  ")}, false, "", ""},
        {{U("EJERCICIO=dos"), U("EMPRESA=0003")}, false, "", ""},
        {{}, false, "", ""},
    };
    for (const Cas& c : casos) {
        QString e, n;
        EXPECT_EQ(LlegeixResultatConversioZ61(c.Linies, e, n), c.Obre) << c.Linies.join(u'|').toStdString();
        if (c.Obre) {
            EXPECT_EQ(e, U(c.Exercici));
            EXPECT_EQ(n, U(c.Numero));
        }
    }
}

TEST(TransZ61Z72, AStandInConverterRunsFromTheConfiguredPathAndWritesItsResult)
{
    testsupport::TempInstallRoot root;
    EXPECT_TRUE(ProgramaConversorZ61().isEmpty());
    EXPECT_EQ(ExecutaProgramaIEspera(ProgramaConversorZ61(), {}), rcSenseConfigurar);
    EXPECT_EQ(ExecutaProgramaIEspera(U("sh"), {}), rcNoExisteix);  // a bare name is never looked up

    // The stand-in writes the company it "converted" into the file after -f.
    const QString script = root.file("conversor.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The loop strips -f to get the output path and ignores arguments such as -psecreto. The
        // sleep keeps the process alive long enough for the waiting callback to be called.
        f.write("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in -f*) out=\"${a#-f}\";; esac; done\n"
                "sleep 0.2\nprintf 'EJERCICIO=2019\\nEMPRESA=0003\\n' > \"$out\"\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    {
        // QSettings writes its values at the latest when destroyed, so the block ends before the
        // path is read back.
        QSettings ini(FitxerConfiguracioConversor(), QSettings::IniFormat);
        ini.setValue(U("conversor/programa"), script);
    }
    ASSERT_EQ(ProgramaConversorZ61(), script);
    const QString resultat = root.file("resultat.txt");
    int esperes = 0;
    EXPECT_EQ(ExecutaProgramaIEspera(ProgramaConversorZ61(), {U("-f") + resultat, U("-psecreto")}, [&esperes] { ++esperes; }),
              rcAcabat);
    EXPECT_GT(esperes, 0);  // the window kept being served while it ran
    QFile f(resultat);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linies = QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QString e, n;
    ASSERT_TRUE(LlegeixResultatConversioZ61(linies, e, n));
    EXPECT_EQ(e, U("2019"));
    EXPECT_EQ(n, U("3"));
}
