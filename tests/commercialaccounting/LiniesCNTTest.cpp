// Lines of the transfer file as bytes: whatever the texts hold (an emoji, a line break, every
// character of code page 1252 and characters it lacks), a fixed line is its full width and both
// kinds read back the same fields; and lines a hand or another program broke (undefined bytes,
// wide or non-digit numbers, hostile extra-field widths, long delimited texts) are read field by
// field or refused naming their line, never read as other values.
#include "TestSupport.h"
#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

tZ72ApuntCNT Apunt(const char* dh, const char* import, qint64 subcompte)
{
    tZ72ApuntCNT a;
    a.L_CODIGO = L("V");
    a.L_NUM_DOC = L("A77");
    a.L_FECHA = QDate(2019, 3, 15);
    a.L_DESCRIP = L("N/F A 77 Peña");
    a.L_IMPORTE = TextAMonedaAmbPunt(L(import));
    a.L_SUBCNTA = subcompte;
    a.L_DEB_HAB = L(dh);
    a.L_CONCEPTO = L("Bar Peña");
    a.L_NIF = L("B12345678");
    a.L_SCTA_BCO = 57200001;
    return a;
}

QByteArray Llegeix(const QString& parFitxer)
{
    QFile f(parFitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Escriu(const QString& parFitxer, const QVector<tZ72ApuntCNT>& parLinies)
{
    tZ72FitxerCNT f(parFitxer);
    f.Usuari = L("X");
    for (const tZ72ApuntCNT& a : parLinies)
        f.EscriuApunt(a, true);
    f.Tanca();
    return parFitxer;
}

QString Desa(const QTemporaryDir& parDir, const char* parNom, const QByteArray& parBytes)
{
    const QString nom = parDir.filePath(L(parNom));
    QFile f(nom);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(parBytes);
    return nom;
}

// Every character code page 1252 holds beyond ASCII: the 27 of 0x80-0x9F and 0xA0-0xFF.
QString TotsEls1252()
{
    QString t = L("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        t += QChar(c);
    return t;
}

TEST(LiniesCNT, EveryFixedLineIsItsFullWidthAndReadsBackInBothKinds)
{
    const QString tots = TotsEls1252();
    ASSERT_EQ(tots.size(), 123);
    struct Cas {
        const char* nom;
        QString descripcio, concepte, persona, domicili;
        // As read back (before the fixed widths cut them).
        QString descripcioLlegida, concepteLlegit, personaLlegida, domiciliLlegit;
    };
    const Cas casos[] = {
        {"an emoji in a description and a name", L("Pizza 🍕 mesa 4"), L("Bar 😀 Peña"), L("Ana"), QString(),
         L("Pizza ? mesa 4"), L("Bar ? Peña"), L("Ana"), QString()},
        {"line breaks and a tab typed in texts", L("Menú\r\ndel día"), L("Casa\nPepe"), L("a\tb"), L("C/ Mayor\u2028 1"),
         L("Menú  del día"), L("Casa Pepe"), L("a b"), L("C/ Mayor  1")},
        {"every character of the code page", tots.left(25), tots.mid(25, 30), tots.mid(55, 40), tots.mid(95),
         tots.left(25), tots.mid(25, 30), tots.mid(55, 40), tots.mid(95)},
        {"characters the code page lacks", L("漢字 Łódź ✓"), L("a\u0085b\u0001c"), QString(QChar(0xD800)) + L("x"), L("Ω"),
         L("?? ?ód? ?"), L("a b c"), L("?x"), L("?")},
        {"an emoji where a fixed field is cut", L("ABCDEFGHIJKLMNOPQRSTUVWX🍕YZ"), L("Ñ"), QString(), QString(),
         L("ABCDEFGHIJKLMNOPQRSTUVWX?YZ"), L("Ñ"), QString(), QString()},
    };
    QTemporaryDir dir;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tZ72ApuntCNT deure = Apunt("D", "125", 43000001), haver = Apunt("H", "125", 70000000);
        for (tZ72ApuntCNT* a : {&deure, &haver}) {
            a->L_DESCRIP = c.descripcio;
            a->L_CONCEPTO = c.concepte;
            a->L_PERSONA = c.persona;
            a->L_DOMICIL = c.domicili;
        }
        haver.L_SCTA_BCO = 0;
        for (const char* nom : {"L.TXT", "L.TXD"}) {
            const QString fitxer = Escriu(dir.filePath(L(nom)), {deure, haver});
            const QByteArray bytes = Llegeix(fitxer);
            tZ72LectorCNT l(fitxer);
            ASSERT_TRUE(l.Obre({})) << nom;
            const bool fix = l.Tipus() == tfTexteFix;
            if (fix) {
                ASSERT_EQ(bytes.size(), 8 + 2 * (LongitudLiniaFixa + 2));
                EXPECT_EQ(bytes.mid(8 + LongitudLiniaFixa, 2), QByteArray("\r\n"));
                EXPECT_TRUE(bytes.endsWith("\r\n"));
            } else {
                EXPECT_EQ(bytes.count('\n'), 3);
                EXPECT_EQ(bytes.count('\r'), 3);
            }
            // The delimited kind keeps texts up to the columns that receive them.
            l.SetMidesTextos({{L("L_DESCRIP"), 40}, {L("L_CONCEPTO"), 40}, {L("L_PERSONA"), 40}, {L("L_DOMICIL"), 40}});
            for (const tZ72ApuntCNT* a : {&deure, &haver}) {
                ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << nom << " " << l.MissatgeError.toStdString();
                const TApunt& r = l.ApuntLlegit;
                const auto esperat = [fix](const QString& t, int amplada) { return fix ? t.left(amplada) : t; };
                EXPECT_EQ(r.L_DESCRIP.trimmed(), esperat(c.descripcioLlegida, 25).trimmed()) << nom;
                EXPECT_EQ(r.L_CONCEPTO.trimmed(), esperat(c.concepteLlegit, 30).trimmed()) << nom;
                EXPECT_EQ(r.L_PERSONA.trimmed(), esperat(c.personaLlegida, 40).trimmed()) << nom;
                EXPECT_EQ(r.L_DOMICIL.trimmed(), esperat(c.domiciliLlegit, 40).trimmed()) << nom;
                // The fields after the texts stay in their places.
                EXPECT_EQ(r.L_IMPORTE, a->L_IMPORTE) << nom;
                EXPECT_EQ(r.L_SUBCNTA, a->L_SUBCNTA) << nom;
                EXPECT_EQ(r.L_DEB_HAB, a->L_DEB_HAB) << nom;
                EXPECT_EQ(r.L_NIF.trimmed(), L("B12345678")) << nom;
                EXPECT_EQ(r.L_SCTA_BCO, a->L_SCTA_BCO) << nom;
                EXPECT_EQ(r.L_NUMERO, 1) << nom;
                EXPECT_EQ(r.L_USUARIO.trimmed(), L("X")) << nom;
            }
            EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Final) << nom;
        }
    }
}

// A line of the writer with the bytes of one field replaced: fixed by position (1-based), or the
// n-th field of a delimited line (its quotes included in the replacement).
QByteArray Fixa(QByteArray parLinia, int parPosicio, const QByteArray& parBytes)
{
    return parLinia.replace(parPosicio - 1, parBytes.size(), parBytes);
}

QByteArray Camp(const QByteArray& parLinia, int parCamp, const QByteArray& parBytes)
{
    QList<QByteArray> camps = parLinia.split(',');
    camps[parCamp - 1] = parBytes;
    return camps.join(',');
}

TEST(LiniesCNT, BrokenLinesAreReadFieldByFieldOrRefusedNamingTheirLine)
{
    tZ72ApuntCNT base = Apunt("D", "125", 43000001);
    base.L_NUMERO = 1;
    const QByteArray fix = LiniaCNT(base, tfTexteFix, u',') + "\r\n";
    const QByteArray del = LiniaCNT(base, tfTexteDelimitat, u',') + "\r\n";
    ASSERT_EQ(fix.size(), LongitudLiniaFixa + 2);
    const QByteArray llarga = "\"N/F A 77 LA BODEGUITA DE \xC0LEX\"";  // 29 characters
    struct Cas {
        const char* nom;
        bool delimitat;
        QByteArray linia;
        QHash<QString, int> mides;
        const char* refusat;  // empty: read
        QString descripcio;
        const char* concepte;
    };
    const QString indefinits = L("N/F \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD 77");
    const Cas casos[] = {
        {"bytes the code page leaves undefined", false, Fixa(fix, 18, "N/F \x81\x8D\x8F\x90\x9D 77       "), {}, "", indefinits,
         "Bar Peña"},
        {"an undefined byte in a name", false, Fixa(fix, 71, "Bar \x81\x81"), {}, "", L("N/F A 77 Peña"), "Bar \uFFFD\uFFFDña"},
        {"the same in a delimited line", true, Camp(del, 4, "\"N/F \x81\x8D\x8F\x90\x9D 77\""), {}, "", indefinits, "Bar Peña"},
        {"a letter in a sub-account", false, Fixa(fix, 62, "43A00001"), {}, "L_SUBCNTA", QString(), ""},
        {"a letter in the entry number", false, Fixa(fix, 578, "  12A4"), {}, "L_NUMERO", QString(), ""},
        {"a blank entry number", false, Fixa(fix, 578, "      "), {}, "L_NUMERO", QString(), ""},
        {"a letter in the bank sub-account", false, Fixa(fix, 496, "5720000X"), {}, "L_SCTA_BCO", QString(), ""},
        {"a letter in a payment day", false, Fixa(fix, 511, "1a"), {}, "L_DIAPAGOA", QString(), ""},
        {"a delimited sub-account too wide", true, Camp(del, 8, "\"4300000012345\""), {}, "L_SUBCNTA", QString(), ""},
        {"a delimited sub-account with a letter", true, Camp(del, 8, "43A00001"), {}, "L_SUBCNTA", QString(), ""},
        {"a delimited entry number with a letter", true, Camp(del, 36, "\"12A4\""), {}, "L_NUMERO", QString(), ""},
        {"a delimited document number too wide", true, Camp(del, 2, "\"A12345678\""), {}, "L_NUM_DOC", QString(), ""},
        {"a long delimited text, its column wider", true, Camp(del, 4, llarga), {{L("L_DESCRIP"), 40}}, "",
         L("N/F A 77 LA BODEGUITA DE ÀLEX"), "Bar Peña"},
        {"a long delimited text, its column as wide as the field", true, Camp(del, 4, llarga), {{L("L_DESCRIP"), 25}}, "",
         L("N/F A 77 LA BODEGUITA DE"), "Bar Peña"},
    };
    QTemporaryDir dir;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const QByteArray versio = c.delimitat ? "\"VER012\"\r\n" : "VER012\r\n";
        const QByteArray segona = c.delimitat ? del : fix;
        // The broken line between two sound ones: the first always reads, the refusal names line 2.
        tZ72LectorCNT l(Desa(dir, c.delimitat ? "R.TXD" : "R.TXT", versio + segona + c.linia + segona));
        ASSERT_TRUE(l.Obre({}));
        l.SetMidesTextos(c.mides);
        ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
        if (*c.refusat) {
            EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Error);
            EXPECT_TRUE(l.MissatgeError.startsWith(L("Línea 2"))) << l.MissatgeError.toStdString();
            EXPECT_TRUE(l.MissatgeError.contains(L(c.refusat))) << l.MissatgeError.toStdString();
            continue;
        }
        ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
        const TApunt& r = l.ApuntLlegit;
        EXPECT_EQ(r.L_DESCRIP.trimmed(), c.descripcio);
        EXPECT_EQ(r.L_CONCEPTO.trimmed(), L(c.concepte));
        EXPECT_EQ(r.L_IMPORTE, base.L_IMPORTE);
        EXPECT_EQ(r.L_SUBCNTA, 43000001);
        EXPECT_EQ(r.L_DEB_HAB, L("D"));
        EXPECT_EQ(r.L_NIF.trimmed(), L("B12345678"));
        EXPECT_EQ(r.L_NUMERO, 1);
        EXPECT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit);
    }
}

TEST(LiniesCNT, ExtraFieldWidthsOutsideALineRefuseTheFile)
{
    QTemporaryDir dir;
    const QByteArray linia = LiniaCNT(Apunt("D", "125", 43000001), tfTexteFix, u',') + "\r\n";
    for (const char* declaracio : {";CAMPO C-5000", ";A C2000000000;B C2000000000", ";A C", ";A C0", ";A C4097", ";A CX10", ";A"}) {
        SCOPED_TRACE(declaracio);
        for (const char* nom : {"E.TXT", "E.TXD"}) {
            const QByteArray versio = QByteArray(nom).endsWith("TXD") ? "\"VER012\"\r\n" : "VER012\r\n";
            tZ72LectorCNT l(Desa(dir, nom, versio + declaracio + "\r\n" + linia));
            EXPECT_FALSE(l.Obre({})) << nom;
            EXPECT_EQ(l.Versio(), tfVerErroni) << nom;
            EXPECT_TRUE(l.MissatgeError.contains(L("longitud"))) << l.MissatgeError.toStdString();
        }
    }
    // Widths that add up to what a line may hold are read.
    tZ72LectorCNT l(Desa(dir, "B.TXT", "VER012\r\n;A C2;B C3\r\n" + linia.left(LongitudLiniaFixa) + "12345\r\n"));
    ASSERT_TRUE(l.Obre({}));
    ASSERT_EQ(l.LlegeixApunt(), tZ72LectorCNT::Llegit) << l.MissatgeError.toStdString();
    EXPECT_EQ(l.ApuntLlegit.L_EXTRA, (QStringList{L("12"), L("345")}));
}

}  // namespace
