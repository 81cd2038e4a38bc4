/*
 * Computes sizes, positions, texts and decisions for the preview from plain values, with no widget
 * involved. A field hint starts at a page point in BuscaCampHint, which asks
 * DemanaDadesHintPreview for the record's data; ConstrueixHintHTML turns such data into HTML. The
 * hint functions share the registered provider, or the hook that stands in for it. For
 * attachments, the test on the name is repeated inside the test on the written bytes.
 */
#include "Llistats.Preview.Calculs.h"
#include "Z72.Defs.HintAPreview.h"

#include "Llistats.Motor.Document.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

tZ72ProveidorHintPreview ProveidorHintPreview;
std::function<bool(int, const QString&)> OnEscriuAdjuntMissatge;

double ZoomPas(double parZoom, bool parMesGran) {
    return parMesGran ? std::min(ZoomMaxim, parZoom + 10) : std::max(ZoomMinim, parZoom - 10);
}

// A box of 804 x 604, a page of 800 x 1000 and a bar of 17 give w = 800, h = 600, zx = 100 and zy
// = 60: whole page returns 60, page width (800 - 17) * 100 / 800 = 97.875. The result is not held
// between ZoomMinim and ZoomMaxim.
double ZoomAjustat(tAlgorismeZoom parAlgorisme, double parZoom, QSize parCaixa, QSize parPlana, int parAmpleBarra) {
    if (parAlgorisme == taz_Cap || parPlana.width() <= 0 || parPlana.height() <= 0) return parZoom;
    const double w = parCaixa.width() - 4, h = parCaixa.height() - 4;
    const double zx = w * 100 / parPlana.width(), zy = h * 100 / parPlana.height();
    // When the width is the tighter limit the page also fits in height, so both modes agree and no
    // room is needed for a scroll bar.
    if (zx <= zy) return zx;
    return parAlgorisme == taz_Plana ? zy : (w - parAmpleBarra) * 100 / parPlana.width();
}

QSize MidaImatge(QSize parPlana, double parZoom) {
    return {int(std::trunc(parPlana.width() * parZoom / 100)), int(std::trunc(parPlana.height() * parZoom / 100))};
}

QPoint OffsetImatge(QSize parCaixa, QSize parImatge) {
    int x = parImatge.width() < parCaixa.width() ? (parCaixa.width() - parImatge.width()) / 2 : 0;
    int y = parImatge.height() < parCaixa.height() ? (parCaixa.height() - parImatge.height()) / 2 : 0;
    // The threshold applies to the margin on one side: in a box of 800, an image of 760 keeps its
    // 20, while one of 766 gets 17 and moves to 0.
    if (x <= 17) x = 0;
    if (y <= 17) y = 0;
    return {x, y};
}

QString RangPaginaPreview(int parPlana) { return QStringLiteral("%1-%1-").arg(parPlana); }

QSize CmAPixels(double parAmpleCm, double parAltCm, double parPuntsPerPolzada) {
    return {int(std::lround(ConverteixCmATwips(parAmpleCm) * parPuntsPerPolzada / 1440.0)),
            int(std::lround(ConverteixCmATwips(parAltCm) * parPuntsPerPolzada / 1440.0))};
}

QSize MidaMiniatura(int parAmpleImatgeThumbs, QSize parImatgePlana) {
    const int w = parAmpleImatgeThumbs - 40;
    if (w <= 0 || parImatgePlana.width() <= 1 || parImatgePlana.height() <= 1) return {100, 100};
    // Multiplies before dividing to keep precision in integers: a panel of 190 and an image of 751
    // x 1061 give w = 150 and 1060 * 150 / 750 = 212.
    return {w, (parImatgePlana.height() - 1) * w / (parImatgePlana.width() - 1)};
}

int ThumbsQueHiQueben(int parAltImatgeThumbs, int parAltMiniatura) { return std::max(0, (parAltImatgeThumbs - 20) / (parAltMiniatura + 30)); }

bool AmpladaThumbsAcceptada(int parAmplada, int parAmpleFinestra) { return parAmplada > 130 && parAmplada < parAmpleFinestra / 2.0; }

// The position counts 1000 per thumbnail, and primera is how many are scrolled off wholly or
// partly. At 2500 primera is 3, so with n = 3 pages 4 to 6 are in full view and keep 2500. Page 2
// gives 1000, its own top; page 7 gives (7 - 3) * 1000 = 4000, which makes it the last one in
// view.
int PosicioThumbsPerPlana(int parPosicio, int parPlana, int parAltImatge, int parAltMiniatura) {
    const int primera = parPosicio / 1000 + (parPosicio % 1000 > 0 ? 1 : 0);
    const int n = ThumbsQueHiQueben(parAltImatge, parAltMiniatura);
    if (parPlana - 1 < primera) return (parPlana - 1) * 1000;
    if (primera + n < parPlana) return std::max(0, (parPlana - n) * 1000);
    return parPosicio;
}

// ---- Question markers ----

namespace {
// The leading integer of a text (optional sign); false when there is none.
bool EnterInicial(const QString& parText, int& parValor) {
    const QString t = parText.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    int fi = i;
    while (fi < t.size() && t[fi].isDigit()) ++fi;
    if (fi == i) return false;
    bool ok = false;
    // A number too large for an int fails here and counts as none; text after the digits is
    // ignored.
    parValor = t.left(fi).toInt(&ok);
    return ok;
}
}  // namespace

// The fields are question, part, page and flag: "2#0#1#G" is question 2 of part 0, page 1, global.
// parMarca is reset first, so after false it holds its defaults. The question index has no upper
// check here; BuscaFormulaPregunta makes it against the report's list.
bool LlegeixMarcaPregunta(const QString& parText, const tLLDocument& parDocument, tZ72MarcaPregunta& parMarca) {
    parMarca = {};
    const QStringList camps = parText.left(100).split(u'#');
    int k = -1, q = -1;
    if (camps.size() < 2 || !EnterInicial(camps[1], k) || k < 0) return false;
    if (!EnterInicial(camps[0], q) || q < 0 || k >= parDocument.ComponentCount()) return false;
    const tLLComponent* c = parDocument.Components(k);
    if (dynamic_cast<const tLLFusionRTF*>(c) != nullptr) {
        int r = -1;
        if (camps.size() < 3 || !EnterInicial(camps[2], r) || r < 0 || r >= c->ComponentCount() ||
            dynamic_cast<const tLLRTF*>(c->Components(r)) == nullptr)
            return false;
        parMarca = {q, k, r, camps.size() >= 4 && camps[3].trimmed().startsWith(u'G')};
        return true;
    }
    if (dynamic_cast<const tLLInforme*>(c) == nullptr) return false;
    parMarca = {q, k, -1, false};
    return true;
}

// parPregunta indexes the report's question list, whose entry holds the formula id as text. An
// index out of range, an id that is not wholly a number or one that no formula carries gives null,
// so callers must test the result.
tLLFormula* BuscaFormulaPregunta(const tLLInforme& parInforme, int parPregunta) {
    if (parPregunta < 0 || parPregunta >= parInforme.LlistaEditPreguntesINDIVIDUALS.size()) return nullptr;
    bool ok = false;
    const int id = parInforme.LlistaEditPreguntesINDIVIDUALS.at(parPregunta).PREGF_IdFormula.trimmed().toInt(&ok);
    if (!ok) return nullptr;
    for (tLLFormula* f : parInforme.FormulesBandes())
        if (f->PREGF_IdFormula == id) return f;
    return nullptr;
}

// ---- Hints ----

bool HiHaProveidorHintPreview() { return ProveidorHintPreview || HooksHintAPreview().OnHintAPreviewDades; }

// If ProveidorHintPreview is set and returns false, the hook is not tried. The hook fills its own
// structure, copied only on success, so its refusal leaves parDades as it was. Its colour has red
// in the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255.
bool DemanaDadesHintPreview(int parTaula, const QString& parClau, tZ72DadesHintPreview& parDades) {
    if (ProveidorHintPreview) return ProveidorHintPreview(parTaula, parClau, parDades);
    const tZ72OnHintAPreviewDades& hook = HooksHintAPreview().OnHintAPreviewDades;
    if (!hook) return false;
    tZ72HintAPreviewDades d;
    if (!hook(parTaula, parClau, d)) return false;
    parDades.TaulaSalt = d.TaulaSalt;
    parDades.ClauSalt = d.ClauSalt;
    parDades.LinksActivats = d.LinksActivats;
    // A system colour (the standard button face) leaves the hint on its standard ground.
    if ((d.Color & 0xFF000000u) == 0)
        parDades.Color = QColor(int(d.Color & 0xFF), int((d.Color >> 8) & 0xFF), int((d.Color >> 16) & 0xFF));
    parDades.Icona = d.Icona;
    parDades.CampsPerDefecte = d.NomsCamps;
    parDades.Titol = d.Capcalera;
    parDades.Titols = d.Titols;
    parDades.Valors = d.Valors;
    return true;
}

// Fields may overlap: a hit the provider does not answer for, or throws on, is passed over and the
// search goes on.
int BuscaCampHint(const tLLDocument& parDocument, QPoint parPunt, tZ72DadesHintPreview& parDades) {
    if (!HiHaProveidorHintPreview() || !parDocument.vLlistaCamps) return -1;
    const tLLDocument::tLLLlistesCamps& v = *parDocument.vLlistaCamps;
    for (int i = 0; i < v.Count() && i < v.ValorsLeft.size() && i < v.ValorsTop.size() && i < v.ValorsRight.size() &&
                    i < v.ValorsBottom.size() && i < v.Taula.size();
         ++i) {
        if (parPunt.x() < v.ValorsLeft[i] || parPunt.x() > v.ValorsRight[i] || parPunt.y() < v.ValorsTop[i] || parPunt.y() > v.ValorsBottom[i])
            continue;
        // Cleared before each attempt so that data left by a refused field does not mix into the
        // next one.
        parDades = {};
        try {
            if (DemanaDadesHintPreview(v.Taula[i], v.Clau[i], parDades)) return i;
        } catch (...) {
        }
    }
    return -1;
}

QString EscapaTextHint(const QString& parText) { return parText.toHtmlEscaped(); }

// Without character 2 both arguments stay as they are. With it the title is cut there, but
// parIcona changes only if a number follows.
void SeparaIconaTitol(QString& parTitol, int& parIcona) {
    const qsizetype p = parTitol.indexOf(QChar(2));
    if (p < 0) return;
    int n = 0;
    if (EnterInicial(parTitol.mid(p + 1, 100), n)) parIcona = n;
    parTitol = parTitol.left(p);
}

// Titols drives the rows: a title without a value gets a blank one, and values beyond the last
// title are not shown, though they still count towards the width. Texts are escaped before they
// are measured and inserted.
QString ConstrueixHintHTML(const tZ72DadesHintPreview& parDades, const std::function<int(const QString&, bool)>& parAmple) {
    QString titol = parDades.Titol;
    int icona = parDades.Icona;
    SeparaIconaTitol(titol, icona);
    int t = 0, v = 0;
    for (const QString& x : parDades.Titols) t = std::max(t, parAmple(EscapaTextHint(x), true));
    for (const QString& x : parDades.Valors) v = std::max(v, parAmple(EscapaTextHint(x), false));
    // T is the left margin of the values, 15 pixels past the widest label. Widths of 60 and 100
    // give T = 75, V = 110 and a table width of 195.
    const int T = t + 15, V = v + 10;
    QString h = QStringLiteral(
        "<html><head><style type=\"text/css\">p.titulo {margin-top:0px;margin-bottom:0px;margin-left:6px;font-family: "
        "Tahoma,Arial;font-size: 8pt;font-weight: bold;line-height: 0px;}p.descripcion {margin-top:0px;margin-bottom:0px;margin-left:");
    h += QString::number(T) + QStringLiteral("px;") + QStringLiteral("font-family: Tahoma,Arial;") + QStringLiteral("font-size: 8pt;") +
         QStringLiteral("font-weight: normal;") + QStringLiteral("line-height: 0px;") + QStringLiteral("}") + QStringLiteral("</style>") +
         QStringLiteral("</head>") + QStringLiteral("\r\n") +
         QStringLiteral("<body><table border=\"0\" cellpadding=\"8\" cellspacing=\"0\"  width=\"") + QString::number(T + V + 10) +
         QStringLiteral("\"><td>");
    QString files;
    for (qsizetype i = 0; i < parDades.Titols.size(); ++i) {
        files += QStringLiteral("<p class=\"titulo\" >") + EscapaTextHint(parDades.Titols[i]) + QStringLiteral("</p>");
        const QString valor = i < parDades.Valors.size() ? EscapaTextHint(parDades.Valors[i]) : QString();
        files += valor.isEmpty() ? QStringLiteral("<p class=\"descripcion\">&nbsp;</p>")
                                 : QStringLiteral("<p class=\"descripcion\">") + valor + QStringLiteral("</p>");
        files += QStringLiteral("<br>");
    }
    if (files.endsWith(QLatin1String("<br>"))) files.chop(4);
    h += files + QStringLiteral("</td></table>");
    if (!titol.isEmpty()) h += QStringLiteral("<HR>");
    const QString titolEscapat = EscapaTextHint(titol);
    if (icona < 1) {
        h += QStringLiteral("<p class=\"titulo\" style=\"margin-top:-3px;margin-left:8px\">") + titolEscapat + QStringLiteral("<br></p>");
    } else {
        // Whatever shows the HTML has to resolve the image name itself, for example
        // IMGLST:21014.BMP for icon 21014.
        h += QStringLiteral("<p class=\"titulo\"") + QStringLiteral("style=\"margin-top:-2px;") + QStringLiteral("margin-left:22px;") +
             QStringLiteral("margin-bottom:-4px\">") + QStringLiteral("<IMG align=\"TOP\"") + QStringLiteral("style=\"margin-top:-1px;") +
             QStringLiteral("margin-left:-18px;") + QStringLiteral("margin-bottom:-4px\" src=\"IMGLST:") + QString::number(icona) +
             QStringLiteral(".BMP\">") + QStringLiteral("&nbsp;&nbsp;") + titolEscapat + QStringLiteral("</p>");
    }
    h += QStringLiteral("<br></body></html>");
    return h;
}

namespace {
const QStringList& TipusProhibits() {
    static const QStringList prohibits{QStringLiteral("application/x-executable"), QStringLiteral("application/x-sharedlib"),
                                       QStringLiteral("application/x-shellscript"), QStringLiteral("application/x-msdownload"),
                                       QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-desktop"),
                                       QStringLiteral("application/javascript"), QStringLiteral("application/x-perl"),
                                       QStringLiteral("text/x-python"), QStringLiteral("application/x-bat"),
                                       QStringLiteral("application/x-java-archive"), QStringLiteral("text/html")};
    return prohibits;
}

bool TipusProhibit(const QMimeType& parTipus) {
    for (const QString& p : TipusProhibits())
        if (parTipus.inherits(p)) return true;
    return false;
}
}  // namespace

bool AdjuntEsObrible(const QString& parNomFitxer) {
    // Only the name is looked at, so the file need not exist. An unknown extension gives the
    // default type and is refused.
    const QMimeType m = QMimeDatabase().mimeTypeForFile(parNomFitxer, QMimeDatabase::MatchExtension);
    if (!m.isValid() || m.isDefault() || TipusProhibit(m)) return false;
    const QString n = m.name();
    if (n.startsWith(QLatin1String("image/"))) return true;
    // Compared by exact name, because many script and source types inherit text/plain and would
    // otherwise pass as text.
    if (n == QLatin1String("text/plain") || n == QLatin1String("text/csv")) return true;
    static const QStringList documents{QStringLiteral("application/pdf"), QStringLiteral("application/rtf"),
                                       QStringLiteral("application/msword"), QStringLiteral("application/vnd.ms-excel"),
                                       QStringLiteral("application/vnd.oasis.opendocument.text"),
                                       QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
                                       QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
                                       QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                                       QStringLiteral("application/xml"), QStringLiteral("text/xml")};
    return documents.contains(n);
}

bool ContingutAdjuntEsObrible(const QString& parNomFitxer, const QString& parFitxer) {
    if (!AdjuntEsObrible(parNomFitxer)) return false;
    QMimeDatabase db;
    const QMimeType perNom = db.mimeTypeForFile(parNomFitxer, QMimeDatabase::MatchExtension);
    const QMimeType perContingut = db.mimeTypeForFile(parFitxer, QMimeDatabase::MatchContent);
    // The bytes face the refused types too, so a .txt recognised as a shell script does not open.
    // Below, inheritance counts one way: a .csv holding plain text passes, a .pdf holding PNG data
    // does not.
    if (!perContingut.isValid() || perContingut.isDefault() || TipusProhibit(perContingut)) return false;
    // The bytes are what the name says, or the family it belongs to (a spreadsheet is a zip
    // archive, a text list is plain text).
    return perContingut.name() == perNom.name() || perNom.inherits(perContingut.name());
}

// Only one closing parenthesis is dropped, the line's own: "(Fichero adjunto :foto (1).png)" gives
// "foto (1).png". A line without a colon gives an empty name.
QString NomFitxerAdjunt(const QString& parLinia) {
    const qsizetype p = parLinia.indexOf(u':');
    QString n = p < 0 ? QString() : parLinia.mid(p + 1).trimmed();
    if (n.endsWith(u')')) n.chop(1);
    return n.trimmed();
}
