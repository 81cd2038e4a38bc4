// The touch layout record: defaults, rescaling, the <TPT> document read and written.
#include "VQ.Operacions.TPT.Configuracio.RW.h"

#include "TestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case starts from the defaults of a mode, lays a document over them and compares the
// resulting record, or writes the record out and reads it again. The order matters: the defaults
// must be there before reading, because a panel the document omits keeps them, and rescaling comes
// last, because it converts from the resolution the record carries at that moment. Defectes and
// Document supply the two inputs, and the cases share no state. The longest case also passes the
// written text to outside XML readers when they are installed.
tTPTDatosConfiguracion Defectes(tModus parModus)
{
    tTPTDatosConfiguracion c;
    OmpleConfiguracioPerDefecte(parModus, c);
    return c;
}

// The body is inserted as it stands, so callers must pass well-formed elements and escape special
// characters themselves.
QString Document(const QString& parCos)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<TPT>") + parCos + QStringLiteral("</TPT>");
}

}  // namespace

TEST(ConfiguracioTPT, DefaultsRescaledToTheScreen)
{
    // The touch keypad on a 1280 x 1024 screen: 1280 x 631 div 1024 and 1024 x 408 div 768.
    tTPTDatosConfiguracion c = Defectes(moTactilExecucio);
    // The defaults are laid out for 1024 x 768. Integer division drops the fraction: 1280 x 631 /
    // 1024 is 788.75 and becomes 788, while 1024 x 408 / 768 is exactly 544.
    EscalaConfiguracioAPantalla(moTactilExecucio, c, 1280, 1024);
    EXPECT_EQ(c.DatosPanelNumeros().Left, 788);
    EXPECT_EQ(c.DatosPanelNumeros().Top, 544);
    // The record takes over the screen's resolution together with the new positions. If it kept
    // 1024 x 768, a second rescale would enlarge the panels again.
    EXPECT_EQ(c.ResolucionH, 1280);
    EXPECT_EQ(c.ResolucionV, 1024);
    // Every family: the display's clock is off; the portrait display is hidden and silent.
    for (tModus m : {moTactilExecucio, moDispositiuMobilHoritzontalExecucio, moDispositiuMobilVerticalExecucio})
        EXPECT_FALSE(Defectes(m).DatosPanelDisplay().ImagenVisible) << m;
    const tTPTDatosConfiguracion v = Defectes(moDispositiuMobilVerticalExecucio);
    EXPECT_FALSE(v.Panells[tpDisplay].Visible);
    EXPECT_FALSE(v.Panells[tpDisplay].DescripcionVisible);
    EXPECT_EQ(v.Panells[tpNumeros].Filas, 2);
    EXPECT_EQ(v.Panells[tpNumeros].Columnas, 6);
    EXPECT_EQ(Defectes(moDispositiuMobilHoritzontalDisseny).Panells[tpBotones].Columnas, 4);
    EXPECT_EQ(Defectes(moTactilExecucio).Panells[tpNumeros].FontSize, 22);
    EXPECT_EQ(Defectes(moTactilExecucio).Panells[tpProcesos].FontSize, 10);
    // Portrait and landscape layouts have separate columns, so saving one does not overwrite the
    // other. The normal mode uses U_TPTTAC.
    EXPECT_EQ(ColumnaConfiguracioTPT(moDispositiuMobilVerticalDisseny), "U_TPTDMV");
    EXPECT_EQ(ColumnaConfiguracioTPT(moDispositiuMobilHoritzontalExecucio), "U_TPTDMH");
    EXPECT_EQ(ColumnaConfiguracioTPT(moNormalExecucio), "U_TPTTAC");
}

TEST(ConfiguracioTPT, LayoutOfALargerScreenIsTruncatedOnASmallerOne)
{
    tTPTDatosConfiguracion c = Defectes(moTactilExecucio);
    ASSERT_TRUE(LlegeixConfiguracioTPT(
        Document("<VERSION>3</VERSION><resolucionH>1920</resolucionH><resolucionV>1080</resolucionV>"
                 "<panelarticulos><left>31</left><top>301</top><width>931</width><height>767</height></panelarticulos>"),
        c));
    // The record holds a single resolution, now 1920 x 1080 from the document, and every panel is
    // converted from it. That includes the number panel, which was not in the document: its
    // default left of 631 becomes 336.
    EscalaConfiguracioAPantalla(moTactilExecucio, c, 1024, 768);
    const tTPTDatosPanel& a = c.DatosPanelArticulos();
    // Multiplying before dividing is essential, since 31 / 1920 alone would be 0 in integers. Here
    // 31744 / 1920 gives 16, and the width of 931 gives 496.
    EXPECT_EQ(a.Left, 1024 * 31 / 1920);
    EXPECT_EQ(a.Width, 1024 * 931 / 1920);
    EXPECT_EQ(a.Top, 768 * 301 / 1080);
    EXPECT_EQ(a.Height, 768 * 767 / 1080);
    // A panel the document does not name keeps its defaults (rescaled with the rest).
    EXPECT_EQ(c.DatosPanelNumeros().Left, 1024 * 631 / 1920);
}

TEST(ConfiguracioTPT, PortraitDesignAreaRoundTrip)
{
    // Mode 6 on a 1080-pixel-wide screen: 540 -> 268 in the design area, written back as 540.
    tTPTDatosConfiguracion c = Defectes(moDispositiuMobilVerticalDisseny);
    ASSERT_TRUE(LlegeixConfiguracioTPT(Document("<resolucionH>1080</resolucionH><resolucionV>1920</resolucionV>"
                                                "<panelnumeros><left>540</left></panelnumeros>"),
                                       c));
    EscalaConfiguracioAPantalla(moDispositiuMobilVerticalDisseny, c, 1080, 1920);
    EXPECT_EQ(c.DatosPanelNumeros().Left, 268);
    // The screen size is passed again so that the design-area positions can be converted back. If
    // 268 were written as it is, the next reading would take it as a position on the 1080-pixel
    // screen and the panel would move with every save.
    const QString xml = c.TextXML(moDispositiuMobilVerticalDisseny, 1080, 1920);
    EXPECT_TRUE(xml.contains("<left>540</left>")) << xml.toStdString();
}

TEST(ConfiguracioTPT, DocumentsThatAreIgnored)
{
    struct tCas {
        const char* nom;
        QString text;
        bool llegit;
    };
    // Version 3 is accepted elsewhere in these tests and a missing version here, but 4 is refused.
    // Both resolutions must be present and not zero, as they are the divisors when rescaling.
    // Leading blanks need tolerance from the reader, because XML itself allows nothing before the
    // declaration.
    const tCas casos[] = {
        {"version 4", Document("<VERSION>4</VERSION><resolucionH>800</resolucionH><resolucionV>600</resolucionV>"), false},
        {"no vertical resolution", Document("<resolucionH>800</resolucionH>"), false},
        {"zero resolution", Document("<resolucionH>0</resolucionH><resolucionV>600</resolucionV>"), false},
        {"wrong root", "<?xml version=\"1.0\"?><XYZ><resolucionH>800</resolucionH><resolucionV>600</resolucionV></XYZ>", false},
        {"not well formed", "<TPT><resolucionH>800</resolucionV></TPT>", false},
        {"missing version", Document("<resolucionH>800</resolucionH><resolucionV>600</resolucionV>"), true},
        {"leading blanks", "   " + Document("<resolucionH>800</resolucionH><resolucionV>600</resolucionV>"), true},
    };
    for (const tCas& cas : casos) {
        tTPTDatosConfiguracion c = Defectes(moTactilExecucio);
        EXPECT_EQ(LlegeixConfiguracioTPT(cas.text, c), cas.llegit) << cas.nom;
        // A refused document leaves the record at its default width of 1024, so the caller can go
        // on with the defaults; an accepted one brings in 800.
        EXPECT_EQ(c.ResolucionH, cas.llegit ? 800 : 1024) << cas.nom;
    }
}

TEST(ConfiguracioTPT, PanelFlagsAsRead)
{
    tTPTDatosConfiguracion c = Defectes(moTactilExecucio);
    // The document leaves some flags out on purpose, because an absent flag does not have one
    // common meaning: VenedorPreassignat falls back to true and MostarDescompte to false. The
    // lower-case "n" shows that the comparison is exact.
    ASSERT_TRUE(LlegeixConfiguracioTPT(
        Document("<resolucionH>1024</resolucionH><resolucionV>768</resolucionV>"
                 "<panelvendedores><visible>n</visible></panelvendedores>"
                 "<panelsecciones><descripcionvisible>N</descripcionvisible><fontstyle>bi</fontstyle>"
                 "<fontnameG>Dingbats</fontnameG><botonesextra>EA</botonesextra></panelsecciones>"
                 "<paneldisplay><visible>N</visible></paneldisplay>"
                 "<paneldetalle><left>  -12xyz</left></paneldetalle>"),
        c));
    EXPECT_TRUE(c.DatosPanelVendedores().Visible);            // only "N" reads false
    EXPECT_TRUE(c.DatosPanelVendedores().VenedorPreassignat);  // absent reads true
    EXPECT_FALSE(c.DatosPanelVendedores().MostarDescompte);   // absent reads false
    EXPECT_FALSE(c.DatosPanelSecciones().DescripcionVisible);
    // Each letter of the style text adds one flag, so "bi" gives bold and italic together, and
    // lower case is accepted here, unlike in the visible flag.
    EXPECT_EQ(c.DatosPanelSecciones().FontStyles, fsBold | fsItalic);
    EXPECT_EQ(c.DatosPanelSecciones().FontNameG, "Dingbats");
    EXPECT_EQ(c.DatosPanelSecciones().BotonesExtra, "EA");
    // Blanks before the number are skipped and reading stops at the first character that is no
    // digit, so "  -12xyz" gives -12.
    EXPECT_EQ(c.DatosPanelDetalle().Left, -12);
    // An earlier version's display: hidden, no text, no clock.
    EXPECT_FALSE(c.DatosPanelDisplay().Visible);
    EXPECT_FALSE(c.DatosPanelDisplay().DescripcionVisible);
    EXPECT_FALSE(c.DatosPanelDisplay().ImagenVisible);
    // With neither visible nor imagenvisible the display shows its clock.
    tTPTDatosConfiguracion d = Defectes(moTactilExecucio);
    ASSERT_TRUE(LlegeixConfiguracioTPT(Document("<resolucionH>1024</resolucionH><resolucionV>768</resolucionV>"
                                                "<paneldisplay><top>5</top></paneldisplay>"),
                                       d));
    // The defaults have the clock off, so this true comes from reading a display panel that names
    // neither flag. Only the earlier document, with visible set to N, keeps it off.
    EXPECT_TRUE(d.DatosPanelDisplay().ImagenVisible);
}

TEST(ConfiguracioTPT, WrittenDocumentIsLatin1XmlAndReadsBack)
{
    tTPTDatosConfiguracion c = Defectes(moTactilExecucio);
    // The forced row count is the only change to this panel, and the text expected below closes
    // the panel right after it. Fields left at their defaults, such as the font, get no element.
    c.DatosPanelArticulos().Filas = 5;
    // The name combines accented letters that Latin-1 holds, two characters it does not hold, and
    // the signs that XML reserves, so each way of writing a character is exercised.
    c.DatosPanelSecciones().FontName = QStringLiteral("Ñandú Sans 漢字 & <Co>");
    c.DatosPanelSecciones().FontStyles = fsBold | fsStrikeOut;
    c.DatosPanelDetalle().MostarDescompte = true;
    c.DatosPanelVendedores().VenedorPreassignat = false;
    c.DatosPanelProcesos().BotonesExtra = QStringLiteral("EA");
    const QString xml = c.TextXML(moTactilExecucio, 1024, 768);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"));
    // The two characters outside Latin-1 are U+6F22 and U+5B57, in decimal 28450 and 23383. They
    // must be written as references, since converting the text to Latin-1 bytes would lose them.
    EXPECT_TRUE(xml.contains("&#28450;&#23383;"));
    // The example: the articles panel with a forced row count, eight blanks deeper per level.
    EXPECT_TRUE(xml.contains("        <panelarticulos>\r\n                <nfrontback>4</nfrontback>\r\n"
                             "                <left>15</left>\r\n                <top>210</top>\r\n"
                             "                <width>496</width>\r\n                <height>544</height>\r\n"
                             "                <filas>5</filas>\r\n        </panelarticulos>"))
        << xml.toStdString();
    // With no character above 0xFF, the conversion to bytes further down loses nothing.
    for (QChar ch : xml)
        ASSERT_LE(ch.unicode(), 0xFF);
    // Read back on the same screen: the same record.
    tTPTDatosConfiguracion r = Defectes(moTactilExecucio);
    // The target has to start from the same defaults, because elements that were not written are
    // filled from it. The screen is unchanged, so the rescale that follows is one to one and the
    // whole record must come back equal.
    ASSERT_TRUE(LlegeixConfiguracioTPT(xml, r));
    EscalaConfiguracioAPantalla(moTactilExecucio, r, 1024, 768);
    EXPECT_EQ(r.DatosPanelSecciones().FontName, c.DatosPanelSecciones().FontName);
    EXPECT_TRUE(r == c);
    const tTPTDatosConfiguracion def = Defectes(moTactilExecucio);
    tTPTDatosConfiguracion r2 = Defectes(moTactilExecucio);
    ASSERT_TRUE(LlegeixConfiguracioTPT(def.TextXML(moTactilExecucio, 1024, 768), r2));
    EXPECT_TRUE(r2 == def);

    // Outside readers take the bytes as they would be stored.
    QTemporaryDir dir;
    const QString fitxer = dir.filePath("tpt.xml");
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Latin-1 bytes match the encoding named in the declaration; other bytes would make outside
    // readers decode the accented letters wrongly. The file must be closed before they start, so
    // that everything is on disk.
    f.write(xml.toLatin1());
    f.close();
    // A tool that is not installed skips its check without failing the case. When it is there,
    // waitForFinished also fails if it cannot start or takes over 20 seconds, so the exit code is
    // read only from a finished run.
    if (!QStandardPaths::findExecutable("xmllint").isEmpty()) {
        QProcess p;
        p.start("xmllint", {"--noout", fitxer});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    if (!QStandardPaths::findExecutable("python3").isEmpty()) {
        QProcess p;
        // This parser decodes the bytes by the declaration and resolves the references and
        // escapes, so it must print the original font name. The comparison trims the line end that
        // print adds.
        p.start("python3", {"-c",
                            "import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
                            "print(r.find('panelsecciones').find('fontname').text)",
                            fitxer});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), c.DatosPanelSecciones().FontName);
    }
}

TEST(ConfiguracioTPT, LeadingIntegerRule)
{
    // Blanks and one sign may come before the digits, and whatever follows them is ignored. Text
    // without a leading number, empty text included, gives 0 and not an error.
    EXPECT_EQ(EnterInicialTPT("  42abc"), 42);
    EXPECT_EQ(EnterInicialTPT("-7"), -7);
    EXPECT_EQ(EnterInicialTPT("+3"), 3);
    EXPECT_EQ(EnterInicialTPT("x1"), 0);
    EXPECT_EQ(EnterInicialTPT(""), 0);
}
