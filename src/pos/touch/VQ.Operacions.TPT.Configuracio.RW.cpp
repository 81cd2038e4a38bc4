/*
 * Loads, scales and stores the layout of the touch window's panels, kept per user as an XML
 * document. Loading has a fixed order: the defaults of the mode's family fill the record, a usable
 * stored document overrides the fields it contains, and the result is scaled to the given screen.
 * Storing writes the record with the caller's screen size as its resolution and updates the user's
 * row in its own transaction. The writer leaves out flags and fonts that hold their usual value,
 * so reader, writer and defaults depend on each other and have to change together.
 */
#include "VQ.Operacions.TPT.Configuracio.RW.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// Indexed by tTPTPanell, so the order must follow that enumeration. The reader looks panels up by
// these names: after a renaming, panels already stored would no longer be found and would keep
// their defaults.
const char* const kElementsPanell[kTPTNumPanells] = {"panelnumeros",   "panelbotones",   "panelprocesos",
                                                     "panelvendedores", "panelarticulos", "panelsecciones",
                                                     "paneldetalle",   "paneldisplay"};

enum tFamilia { fmTactil, fmHoritzontal, fmVertical };

// Execution and design of one orientation share a family, so a layout saved while designing is the
// one read when running. A mode not named here counts as fmTactil.
tFamilia Familia(tModus parModus)
{
    switch (parModus) {
    case moDispositiuMobilVerticalExecucio:
    case moDispositiuMobilVerticalDisseny: return fmVertical;
    case moDispositiuMobilHoritzontalExecucio:
    case moDispositiuMobilHoritzontalDisseny: return fmHoritzontal;
    default: return fmTactil;
    }
}

// Width of the design area of the portrait design mode, to which Left and Width then refer.
constexpr int kAmpladaDissenyVertical = 536;

struct tFontPerDefecte {
    QString Nom;
    int Mida;
};

// The writer omits a name or size equal to these. On reading, an omitted size comes back through
// OmpleConfiguracioPerDefecte, which uses this function, but an omitted name comes from the member
// initialiser of tTPTDatosPanel, so the name here must stay equal to that one.
tFontPerDefecte FontPerDefecte(int parPanell)
{
    if (parPanell == tpNumeros)
        return {QStringLiteral("Tahoma"), 22};
    if (parPanell == tpProcesos)
        return {QStringLiteral("Tahoma"), 10};
    return {QStringLiteral("Tahoma"), 8};
}

// The empty name and size 0 differ from the record's own Tahoma 11, so the number and process
// panels get their second font written out; the other panels leave it out while it is Tahoma 11.
tFontPerDefecte FontGPerDefecte(int parPanell)
{
    if (parPanell == tpNumeros || parPanell == tpProcesos)
        return {QString(), 0};
    return {QStringLiteral("Tahoma"), 11};
}

// Letters come out in the fixed order B, I, U, S: bold plus underline, 1 + 4 = 5, gives "BU".
QString TextEstils(int parEstils)
{
    QString s;
    if (parEstils & fsBold)
        s += QLatin1Char('B');
    if (parEstils & fsItalic)
        s += QLatin1Char('I');
    if (parEstils & fsUnderline)
        s += QLatin1Char('U');
    if (parEstils & fsStrikeOut)
        s += QLatin1Char('S');
    return s;
}

// Only adds bits to parEstils and never clears one; case and unknown letters are ignored. "bu" on
// 0 gives 5.
int EstilsDeText(const QString& parText, int parEstils)
{
    const QString t = parText.toUpper();
    if (t.contains(QLatin1Char('B')))
        parEstils |= fsBold;
    if (t.contains(QLatin1Char('I')))
        parEstils |= fsItalic;
    if (t.contains(QLatin1Char('U')))
        parEstils |= fsUnderline;
    if (t.contains(QLatin1Char('S')))
        parEstils |= fsStrikeOut;
    return parEstils;
}

// A flag is true unless its text is exactly "N".
bool Indicador(const QDomElement& e)
{
    // Compared without trimming or case folding: "n", " N " and an empty text all count as true.
    return e.text() != QLatin1String("N");
}

// Overrides only the fields whose element is present; the rest keep what the caller put in p,
// normally the defaults. The exceptions are the two flags vendedorpreasignado and mostardescuento
// and the display's image flag, which can change through the absence of an element.
void LlegeixPanellTPT(const QDomElement& parPanell, int parNumPanell, tTPTDatosPanel& p)
{
    const auto fill = [&parPanell](const char* nom) { return parPanell.firstChildElement(QLatin1String(nom)); };
    // A missing element leaves the field alone, but one without digits sets it to 0.
    const auto enter = [&](const char* nom, int& camp) {
        const QDomElement e = fill(nom);
        if (!e.isNull())
            camp = EnterInicialTPT(e.text());
    };
    enter("nfrontback", p.nFrontBack);
    enter("left", p.Left);
    enter("top", p.Top);
    enter("width", p.Width);
    enter("height", p.Height);
    enter("filas", p.Filas);
    enter("filas2", p.Filas2);
    enter("columnas", p.Columnas);
    enter("columnas2", p.Columnas2);
    const bool esDisplay = parNumPanell == tpDisplay;
    bool teniaVisible = false;
    if (const QDomElement e = fill("visible"); !e.isNull()) {
        p.Visible = Indicador(e);
        if (esDisplay) {
            // Layouts of an earlier version kept the display's text and clock under one flag.
            p.DescripcionVisible = p.Visible;
            // The shared flag covers only text and clock, so the image goes off here, and
            // teniaVisible keeps the missing imagenvisible below from switching it on again.
            p.ImagenVisible = false;
            teniaVisible = true;
        }
    }
    // Read after the shared flag, so that an element of its own wins over the value derived from
    // it.
    if (const QDomElement e = fill("descripcionvisible"); !e.isNull())
        p.DescripcionVisible = Indicador(e);
    // A display panel with neither element shows its image, although the defaults have it off.
    // EscriuPanellTPT therefore has to write "N" to keep it hidden.
    if (const QDomElement e = fill("imagenvisible"); !e.isNull())
        p.ImagenVisible = Indicador(e);
    else if (esDisplay && !teniaVisible)
        p.ImagenVisible = true;
    // These two do not keep the caller's value when absent: the first then reads as true, the
    // second as false. The writer emits each only in the opposite state.
    const QDomElement preassignat = fill("vendedorpreasignado");
    p.VenedorPreassignat = preassignat.isNull() || Indicador(preassignat);
    const QDomElement descompte = fill("mostardescuento");
    p.MostarDescompte = !descompte.isNull() && Indicador(descompte);
    if (const QDomElement e = fill("ordenpresentacion"); !e.isNull())
        p.OrdenPresentacion = e.text().trimmed();
    if (const QDomElement e = fill("fontname"); !e.isNull())
        p.FontName = e.text().trimmed();
    if (const QDomElement e = fill("fontnameG"); !e.isNull())
        p.FontNameG = e.text().trimmed();
    enter("fontsize", p.FontSize);
    enter("fontsizeG", p.FontSizeG);
    if (const QDomElement e = fill("fontstyle"); !e.isNull())
        p.FontStyles = EstilsDeText(e.text(), p.FontStyles);
    if (const QDomElement e = fill("fontstyleG"); !e.isNull())
        p.FontStylesG = EstilsDeText(e.text(), p.FontStylesG);
    if (const QDomElement e = fill("botonesextra"); !e.isNull())
        p.BotonesExtra = e.text();
}

// Appends one panel element to x. Position and size are written in every case, the other fields
// only when they differ from what their absence stands for.
void EscriuPanellTPT(QString& x, int parNumPanell, const tTPTDatosPanel& p, tModus parModus, int parAmplada)
{
    const QString sagnat(8, QLatin1Char(' '));
    const QString sagnat2(16, QLatin1Char(' '));
    const QString nom = QLatin1String(kElementsPanell[parNumPanell]);
    const QString fi = QStringLiteral("\r\n");
    const auto fill = [&](const char* element, const QString& valor) {
        x += sagnat2 + QLatin1Char('<') + QLatin1String(element) + QLatin1Char('>') + EscapaTextXMLLatin1(valor) +
             QStringLiteral("</") + QLatin1String(element) + QLatin1Char('>') + fi;
    };
    const auto num = [&](const char* element, int valor) { fill(element, QString::number(valor)); };
    x += sagnat + QLatin1Char('<') + nom + QLatin1Char('>') + fi;
    num("nfrontback", p.nFrontBack);
    const bool vertical = parModus == moDispositiuMobilVerticalDisseny;
    // In portrait design mode Left and Width refer to the 536-wide design area and are converted
    // back to the screen width here; Top and Height are already in screen units. Both conversions
    // truncate, so a round trip may lose a little: Left 903 on a width of 1024 is loaded as 472
    // and written as 901.
    num("left", vertical ? parAmplada * p.Left / kAmpladaDissenyVertical : p.Left);
    num("top", p.Top);
    num("width", vertical ? parAmplada * p.Width / kAmpladaDissenyVertical : p.Width);
    num("height", p.Height);
    if (p.Filas != 0)
        num("filas", p.Filas);
    if (p.Filas2 != 0)
        num("filas2", p.Filas2);
    if (p.Columnas != 0)
        num("columnas", p.Columnas);
    if (p.Columnas2 != 0)
        num("columnas2", p.Columnas2);
    // The display gets no visible element even when hidden, because the reader takes it there as
    // the old shared flag and would derive the text and image flags from it.
    if (!p.Visible && parNumPanell != tpDisplay)
        fill("visible", QStringLiteral("N"));
    if (!p.DescripcionVisible)
        fill("descripcionvisible", QStringLiteral("N"));
    if (!p.ImagenVisible)
        fill("imagenvisible", QStringLiteral("N"));
    if (!p.VenedorPreassignat)
        fill("vendedorpreasignado", QStringLiteral("N"));
    if (p.MostarDescompte)
        fill("mostardescuento", QStringLiteral("S"));
    if (!p.OrdenPresentacion.isEmpty())
        fill("ordenpresentacion", p.OrdenPresentacion.trimmed());
    const tFontPerDefecte f = FontPerDefecte(parNumPanell);
    if (p.FontName.trimmed() != f.Nom)
        fill("fontname", p.FontName.trimmed());
    if (p.FontSize != f.Mida)
        num("fontsize", p.FontSize);
    if (p.FontStyles != 0)
        fill("fontstyle", TextEstils(p.FontStyles));
    const tFontPerDefecte g = FontGPerDefecte(parNumPanell);
    if (p.FontNameG.trimmed() != g.Nom)
        fill("fontnameG", p.FontNameG.trimmed());
    if (p.FontSizeG != g.Mida)
        num("fontsizeG", p.FontSizeG);
    if (p.FontStylesG != 0)
        fill("fontstyleG", TextEstils(p.FontStylesG));
    if (!p.BotonesExtra.trimmed().isEmpty())
        fill("botonesextra", p.BotonesExtra.trimmed());
    x += sagnat + QStringLiteral("</") + nom + QLatin1Char('>') + fi;
}

}  // namespace

// parPanell is used as an index unchecked and must lie between 0 and kTPTNumPanells - 1.
QString NomElementPanellTPT(int parPanell)
{
    return QLatin1String(kElementsPanell[parPanell]);
}

// Whatever follows the digits is ignored: " -12px" gives -12, "abc" gives 0. The caller cannot
// tell a missing number from a real 0.
int EnterInicialTPT(const QString& parText)
{
    int i = 0;
    while (i < parText.size() && parText[i].isSpace())
        ++i;
    bool negatiu = false;
    if (i < parText.size() && (parText[i] == QLatin1Char('-') || parText[i] == QLatin1Char('+'))) {
        negatiu = parText[i] == QLatin1Char('-');
        ++i;
    }
    qint64 valor = 0;
    // The bound on valor ends the loop after at most twelve significant digits, long before a
    // qint64 could overflow.
    while (i < parText.size() && parText[i] >= QLatin1Char('0') && parText[i] <= QLatin1Char('9') &&
           valor < 100000000000LL) {
        valor = valor * 10 + (parText[i].unicode() - '0');
        ++i;
    }
    // Saturates instead of wrapping: "99999999999999" gives 2147483647, and with a minus sign
    // -2147483647.
    valor = std::min<qint64>(valor, std::numeric_limits<int>::max());
    return int(negatiu ? -valor : valor);
}

QString EscapaTextXMLLatin1(const QString& parText)
{
    QString s;
    s.reserve(parText.size());
    // Works on code points rather than UTF-16 units, so a character beyond U+FFFF becomes one
    // reference and not two surrogate halves.
    const auto codis = parText.toUcs4();
    for (const char32_t c : codis) {
        switch (c) {
        case U'&': s += QStringLiteral("&amp;"); break;
        case U'<': s += QStringLiteral("&lt;"); break;
        case U'>': s += QStringLiteral("&gt;"); break;
        case U'"': s += QStringLiteral("&quot;"); break;
        default:
            // What passes unescaped fits in one Latin-1 byte, which the toLatin1 call in
            // GuardaConfiguracio relies on. The euro sign, code 8364, leaves as a reference, while
            // an accented e stays as it is.
            if (c > 0xFF || (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r'))
                s += QStringLiteral("&#%1;").arg(uint(c));
            else
                s += QChar(char16_t(c));
        }
    }
    return s;
}

QFont FontTPT(const QString& parNom, int parMida, int parEstils)
{
    QFont f(parNom.isEmpty() ? QStringLiteral("Tahoma") : parNom);
    // Qt does not accept a point size of 0 or less, hence the fallback to 8.
    f.setPointSize(parMida > 0 ? parMida : 8);
    f.setBold(parEstils & fsBold);
    f.setItalic(parEstils & fsItalic);
    f.setUnderline(parEstils & fsUnderline);
    f.setStrikeOut(parEstils & fsStrikeOut);
    return f;
}

// The name is joined into the SQL text, since a column cannot be a bound parameter; it must remain
// one of these constants and never come from input.
QString ColumnaConfiguracioTPT(tModus parModus)
{
    switch (Familia(parModus)) {
    case fmVertical: return QStringLiteral("U_TPTDMV");
    case fmHoritzontal: return QStringLiteral("U_TPTDMH");
    default: return QStringLiteral("U_TPTTAC");
    }
}

// Replaces the whole record: resolution, fonts, flags and geometry. Nothing it held before
// survives.
void OmpleConfiguracioPerDefecte(tModus parModus, tTPTDatosConfiguracion& parDades)
{
    parDades.ResolucionH = 1024;
    parDades.ResolucionV = 768;
    for (int k = 0; k < kTPTNumPanells; ++k) {
        tTPTDatosPanel p;
        // The member initialiser is 8 for each panel; this gives the number panel 22 and the
        // process panel 10, the sizes the writer leaves out.
        p.FontSize = FontPerDefecte(k).Mida;
        parDades.Panells[k] = p;
    }
    // One row per panel in tTPTPanell order, in pixels of a 1024 x 768 screen. The fourth portrait
    // row, 3, 903, 423, 120, 283, 0, 1, puts the sellers at 903,423 with size 120 x 283, rows left
    // free and one column forced.
    struct tGeo {
        int fb, l, t, w, h, files, columnes;
    };
    // nFrontBack, Left, Top, Width, Height, forced rows, forced columns.
    static const tGeo tactil[kTPTNumPanells] = {
        {0, 631, 408, 379, 196, 0, 0}, {1, 631, 618, 379, 136, 0, 0}, {2, 631, 342, 379, 52, 0, 0},
        {3, 525, 342, 92, 412, 0, 0},  {4, 15, 210, 496, 544, 0, 0},  {5, 15, 121, 496, 76, 0, 0},
        {6, 525, 15, 485, 312, 0, 0},  {6, 15, 15, 496, 92, 0, 0}};
    static const tGeo horitzontal[kTPTNumPanells] = {
        {0, 495, 478, 524, 140, 0, 6}, {1, 495, 623, 524, 140, 0, 4}, {2, 495, 403, 524, 70, 0, 0},
        {3, 405, 235, 85, 528, 0, 1},  {4, 5, 235, 395, 528, 0, 0},   {5, 5, 150, 485, 80, 1, 0},
        {6, 495, 5, 524, 393, 0, 0},   {6, 5, 5, 485, 140, 0, 0}};
    static const tGeo vertical[kTPTNumPanells] = {
        {0, 1, 286, 1022, 75, 2, 6}, {1, 1, 707, 1022, 60, 1, 0}, {2, 1, 240, 1022, 45, 0, 0},
        {3, 903, 423, 120, 283, 0, 1}, {4, 1, 423, 893, 283, 0, 0}, {5, 1, 362, 1022, 60, 1, 0},
        {6, 1, 1, 1022, 238, 0, 0},   {6, 1, 1, 1022, 238, 0, 0}};
    const tFamilia familia = Familia(parModus);
    const tGeo* geo = familia == fmVertical ? vertical : familia == fmHoritzontal ? horitzontal : tactil;
    for (int k = 0; k < kTPTNumPanells; ++k) {
        tTPTDatosPanel& p = parDades.Panells[k];
        p.nFrontBack = geo[k].fb;
        p.Left = geo[k].l;
        p.Top = geo[k].t;
        p.Width = geo[k].w;
        p.Height = geo[k].h;
        p.Filas = geo[k].files;
        p.Columnas = geo[k].columnes;
    }
    tTPTDatosPanel& display = parDades.Panells[tpDisplay];
    display.ImagenVisible = false;
    // The portrait table gives the display the same rectangle as the detail panel, so the display
    // starts hidden.
    if (familia == fmVertical) {
        display.Visible = false;
        display.DescripcionVisible = false;
    }
}

// Meant to run once per load. It ends by making the new screen the record's resolution, but in
// portrait design mode Left and Width are left in the 536-wide area, so a second call in that mode
// would scale them again.
void EscalaConfiguracioAPantalla(tModus parModus, tTPTDatosConfiguracion& parDades, int parAmplada, int parAlcada)
{
    // Both values are divisors below; 0 or a negative one falls back to the size the defaults are
    // drawn for.
    const qint64 rh = parDades.ResolucionH > 0 ? parDades.ResolucionH : 1024;
    const qint64 rv = parDades.ResolucionV > 0 ? parDades.ResolucionV : 768;
    for (tTPTDatosPanel& p : parDades.Panells) {
        if (parModus == moDispositiuMobilVerticalDisseny) {
            p.Left = int(qint64(p.Left) * kAmpladaDissenyVertical / rh);
            p.Width = int(qint64(p.Width) * kAmpladaDissenyVertical / rh);
        } else {
            // Multiplies before dividing, in 64 bits, to keep precision without overflow: Left 631
            // on a screen 1920 wide is 1920 * 631 / 1024 = 1183.
            p.Left = int(qint64(parAmplada) * p.Left / rh);
            p.Width = int(qint64(parAmplada) * p.Width / rh);
        }
        p.Top = int(qint64(parAlcada) * p.Top / rv);
        p.Height = int(qint64(parAlcada) * p.Height / rv);
    }
    parDades.ResolucionH = parAmplada;
    parDades.ResolucionV = parAlcada;
}

// The checks all come before the first write, so a false result leaves parDades as it was. On
// success, panels absent from the document keep the values the record already had.
bool LlegeixConfiguracioTPT(const QString& parXML, tTPTDatosConfiguracion& parDades)
{
    QDomDocument doc;
    // Blanks before the declaration are tolerated (the stored text is only checked trimmed).
    qsizetype inici = 0;
    while (inici < parXML.size() && parXML[inici].isSpace())
        ++inici;
    // An XML declaration is valid only at the very start of a document, which is why the leading
    // blanks are cut off.
    if (!doc.setContent(parXML.mid(inici)))
        return false;
    const QDomElement arrel = doc.documentElement();
    if (arrel.tagName() != QLatin1String("TPT"))
        return false;
    const QDomElement versio = arrel.firstChildElement(QStringLiteral("VERSION"));
    // A document without VERSION is accepted; one numbered above 3, the number TextXML writes, is
    // refused.
    if (!versio.isNull() && EnterInicialTPT(versio.text()) > 3)
        return false;
    const auto enter = [&arrel](const char* nom) {
        const QDomElement e = arrel.firstChildElement(QLatin1String(nom));
        return e.isNull() ? 0 : EnterInicialTPT(e.text());
    };
    const int rh = enter("resolucionH");
    const int rv = enter("resolucionV");
    // A missing element, one without digits and a plain 0 all arrive as 0. Without a resolution
    // the coordinates have no scale, so the document is refused.
    if (rh == 0 || rv == 0)
        return false;
    parDades.ResolucionH = rh;
    parDades.ResolucionV = rv;
    for (int k = 0; k < kTPTNumPanells; ++k) {
        const QDomElement e = arrel.firstChildElement(QLatin1String(kElementsPanell[k]));
        if (!e.isNull())
            LlegeixPanellTPT(e, k, parDades.Panells[k]);
    }
    return true;
}

void tTPTDatosConfiguracion::LlegeixConfiguracio(const QString& parUsuari, tModus parModus, int parAmplada,
                                                 int parAlcada)
{
    // Filled first so that no user, no connection, no row or an unusable text still ends in a
    // complete layout. The caller is not told which case occurred.
    OmpleConfiguracioPerDefecte(parModus, *this);
    // The order of the tests matters: each one guards the access made by the next.
    if (!parUsuari.isEmpty() && ExisteixGLOB() && GLOB().ThreadPrincipal &&
        GLOB().ThreadPrincipal->ConnexioComu().Connected()) {
        dal::Query q(GLOB().ThreadPrincipal->ConnexioComu(),
                     QStringLiteral("SELECT ") + ColumnaConfiguracioTPT(parModus) +
                         QStringLiteral(" FROM USUARIOS WHERE U_CODIGO=:P1"));
        q.SetParam(QStringLiteral("P1"), parUsuari);
        if (q.Open() && !q.Eof()) {
            const QVariant valor = q.Value(0);
            QString text;
            if (valor.typeId() == QMetaType::QByteArray) {
                // Stored as the bytes of its declared encoding.
                const QByteArray bytes = valor.toByteArray();
                // Only the first 100 bytes are searched, so that the declaration decides and not
                // the same words deeper in the document; without them the bytes are read as UTF-8.
                text = bytes.left(100).contains("ISO-8859-1") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
            } else {
                text = valor.toString();
            }
            if (text.trimmed().startsWith(QLatin1Char('<'))) {
                // Parsing goes into a copy that starts from the defaults and replaces the record
                // only on success, so elements the document lacks keep their default.
                tTPTDatosConfiguracion llegida = *this;
                if (LlegeixConfiguracioTPT(text, llegida))
                    *this = llegida;
            }
        }
    }
    // The defaults need this step too, as they are drawn for 1024 x 768.
    EscalaConfiguracioAPantalla(parModus, *this, parAmplada, parAlcada);
}

// The resolution written is the one passed in, not the record's own, so the caller has to pass the
// screen the panels are currently scaled to.
QString tTPTDatosConfiguracion::TextXML(tModus parModus, int parAmplada, int parAlcada) const
{
    const QString fi = QStringLiteral("\r\n");
    const QString sagnat(8, QLatin1Char(' '));
    // The encoding named here must match the toLatin1 call in GuardaConfiguracio and the test made
    // on the bytes when loading.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + fi;
    x += QStringLiteral("<TPT>") + fi;
    x += sagnat + QStringLiteral("<VERSION>3</VERSION>") + fi;
    x += sagnat + QStringLiteral("<resolucionH>%1</resolucionH>").arg(parAmplada) + fi;
    x += sagnat + QStringLiteral("<resolucionV>%1</resolucionV>").arg(parAlcada) + fi;
    for (int k = 0; k < kTPTNumPanells; ++k)
        EscriuPanellTPT(x, k, Panells[k], parModus, parAmplada);
    x += QStringLiteral("</TPT>") + fi;
    return x;
}

bool tTPTDatosConfiguracion::GuardaConfiguracio(const QString& parUsuari, tModus parModus, int parAmplada,
                                                int parAlcada) const
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
    if (!comu.Connected())
        return false;
    dal::Transaction t(comu);
    if (!t.Start())
        return false;
    // Bound to the transaction t, so the update takes effect only with the commit below.
    dal::Query q(comu,
                 QStringLiteral("UPDATE USUARIOS SET ") + ColumnaConfiguracioTPT(parModus) +
                     QStringLiteral("=:P1 WHERE U_CODIGO=:P2"),
                 &t);
    q.SetParam(QStringLiteral("P1"), TextXML(parModus, parAmplada, parAlcada).toLatin1());
    q.SetParam(QStringLiteral("P2"), parUsuari);
    // No row written (an unknown user) is a failure too: nothing was stored.
    if (!q.Exec() || q.RowsAffected() < 1) {
        t.Rollback();
        return false;
    }
    // The commit's own result is returned, so a commit that fails is reported as not stored.
    return t.Commit();
}
