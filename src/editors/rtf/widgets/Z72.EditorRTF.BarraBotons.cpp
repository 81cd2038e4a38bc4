/*
 * Builds the rich-text button bar and runs its commands on one attached editor: formatting,
 * tables, pictures, fields, page setup, borders, links, letterhead, zoom and files. SetEditorRTF
 * ties the bar to the editor, whose signals refresh the buttons and whose events are filtered for
 * links and resizing. Most commands change the text through a cursor and end in AcabaAccio, which
 * returns the focus and matches the buttons to the caret. The settings dialogs get the document's
 * state as options, written back only on mrOk. Changes are announced by MarcaCanviat, directly or
 * through textChanged.
 */
#include "Z72.EditorRTF.BarraBotons.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.FusioRTF.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Dialegs.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QWidgetAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QUrl>

#include <cmath>

namespace {

// Language text ids, looked up through T with a Spanish fallback, so a message still appears when
// the catalogue lacks the entry.
constexpr int kTextCaption = 990;
constexpr int kTextErrorFitxer = 993;
constexpr int kTextReemplacar = 93200;
constexpr int kTextImatgeNoLlegible = 93201;
constexpr int kTextMembreteError = 93202;
constexpr int kTextMembreteBuit = 93203;
constexpr int kTextCercar = 93204;
constexpr int kTextSubstituir = 93205;
constexpr int kTextSubstituirPer = 93206;
// Hints of the buttons, 93210 onwards in the order of kHints.
constexpr int kPrimerHint = 93210;

// Line spacing of the combo's items, in twips per line (0 single).
constexpr int kInterlineats[] = {0, 300, 360, 420, 480};

// A language text (its caption part), or the Spanish text while the catalogue has none.
QString T(int parId, const char* parReserva)
{
    // Only what stands before the first bar is kept: "Buscar|Busca un texto" gives "Buscar", and a
    // text without a bar is returned whole.
    const QString t = TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
    return t.contains(u'|') ? t.section(u'|', 0, 0) : t;
}

// Empties a header or footer block; its root frame is made again at once, in this thread (a page is
// printed by the preview's own thread, which must not make it).
void Buida(QTextDocument* d)
{
    d->clear();
    d->rootFrame();
}

// Blank lines and spaces alone count as empty, and a null block is accepted and gives false.
bool BlocAmbText(const QTextDocument* d)
{
    return d != nullptr && !d->toPlainText().trimmed().isEmpty();
}

// One range with text is enough, so all three must be emptied before this turns false.
bool TePeu(const tZ72DocumentRTF& d)
{
    for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
        if (BlocAmbText(d.Peu(r)))
            return true;
    return false;
}

// The rich-text document as the letterhead copy sees it; counts the pages copied and refused.
class tEditorMembrete : public tLLEditorRTF {
public:
    explicit tEditorMembrete(tZ72DocumentRTF& parDocument) : fDocument(parDocument) {}
    bool TeMembrete() const override { return TeMembreteRTF(fDocument); }
    // The page is read into a document of its own first, so an unreadable one leaves the headers
    // of fDocument untouched. The failure does not stop the bar: its message waits in Errors until
    // AplicaMembrete reports them together.
    bool CopiaPaginaACapcalera(const QByteArray& parTextRTF, tLLRTFRangoPaginasMembrete parRang) override
    {
        tZ72DocumentRTF origen;
        tZ72ErrorLecturaRTF e;
        if (!origen.LlegeixRTF(parTextRTF, &e)) {
            Errors << e.Missatge;
            return false;
        }
        CopiaPaginaACapcaleraRTF(fDocument, origen, parRang);
        ++Copiades;
        return true;
    }
    // Counts the pages that were read and copied; AplicaMembrete treats a run that ends with 0 as
    // an empty letterhead.
    int Copiades = 0;
    QStringList Errors;

private:
    // Held by reference, so the document must outlive this object; AplicaMembrete creates it on
    // the stack for a single run.
    tZ72DocumentRTF& fDocument;
};

// A ruler beside the editor: the page's text area in white over the margins, centimetre marks.
class tRegla : public QWidget {
public:
    // Only the thickness is fixed, at 26 pixels; the length comes from the grid cell beside the
    // editor.
    tRegla(Qt::Orientation parOrientacio, QWidget* parent) : QWidget(parent), fOrientacio(parOrientacio)
    {
        if (fOrientacio == Qt::Horizontal)
            setFixedHeight(26);
        else
            setFixedWidth(26);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    // A guarded pointer: when the editor is destroyed it turns null and the ruler paints just its
    // background.
    QPointer<tZ72EditorRTF> Editor;

protected:
    // Everything is worked out again at each paint from the editor's position, scroll, zoom and
    // page, and nothing is cached. Whoever changes one of these must therefore call update() on
    // the ruler, as the scroll connections and the page setup do.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        if (Editor == nullptr)
            return;
        // A zoom of 0 or less stands for no zoom set and is drawn as 100 percent.
        const double z = Editor->Zoom() > 0 ? Editor->Zoom() / 100.0 : 1.0;
        const tZ72PaginaRTF& pg = Editor->Document().Pagina;
        // There are 566.929 twips in a centimetre and 15 twips in a pixel at 96 per inch, so a
        // centimetre takes about 37.8 pixels at 100 percent and 56.7 at 150.
        const double unitatsPerCm = 566.929 / 15.0 * z;
        const bool h = fOrientacio == Qt::Horizontal;
        // Where the text area starts on this ruler, in pixels.
        const QPoint origen = Editor->viewport()->mapTo(parentWidget(), QPoint(0, 0)) - pos();
        // The scroll value is subtracted so the ruler moves with the page. If the viewport begins
        // 28 pixels into the ruler and the editor is scrolled by 40, the text area starts at -12,
        // partly out of view.
        const double inici = h ? origen.x() - Editor->horizontalScrollBar()->value()
                               : origen.y() - Editor->verticalScrollBar()->value();
        // Paper less its margins: 11906 twips with 1134 on each side leaves 9638, or about 642.5
        // pixels at 100 percent.
        const double text = (h ? pg.Amplada - pg.MargeEsquerre - pg.MargeDret : pg.Alcada - pg.MargeSuperior - pg.MargeInferior)
                            / 15.0 * z;
        const double margeInici = (h ? pg.MargeEsquerre : pg.MargeSuperior) / 15.0 * z;
        const double margeFi = (h ? pg.MargeDret : pg.MargeInferior) / 15.0 * z;
        const QColor marge = QApplication::palette().color(QPalette::Dark);
        if (h) {
            p.fillRect(QRectF(inici - margeInici, 4, margeInici, height() - 8), marge);
            p.fillRect(QRectF(inici, 4, text, height() - 8), Qt::white);
            p.fillRect(QRectF(inici + text, 4, margeFi, height() - 8), marge);
        } else {
            p.fillRect(QRectF(4, inici - margeInici, width() - 8, margeInici), marge);
            p.fillRect(QRectF(4, inici, width() - 8, text), Qt::white);
            p.fillRect(QRectF(4, inici + text, width() - 8, margeFi), marge);
        }
        p.setPen(Qt::black);
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        // The half pixel of tolerance keeps the last mark when the text area is a whole number of
        // centimetres but comes out a fraction short in floating point.
        for (int cm = 0; cm * unitatsPerCm <= text + 0.5; ++cm) {
            const double x = inici + cm * unitatsPerCm;
            if (h) {
                p.drawLine(QPointF(x, height() - 8), QPointF(x, height() - 4));
                // The mark at 0 gets no figure, so numbering starts at 1.
                if (cm > 0)
                    p.drawText(QRectF(x - 10, 4, 20, 12), Qt::AlignCenter, QString::number(cm));
            } else {
                p.drawLine(QPointF(width() - 8, x), QPointF(width() - 4, x));
                if (cm > 0)
                    p.drawText(QRectF(2, x - 6, 20, 12), Qt::AlignCenter, QString::number(cm));
            }
        }
    }

private:
    Qt::Orientation fOrientacio;
};

QIcon IconaColorCombo(int parNumero)
{
    QPixmap px(16, 12);
    px.fill(ColorRTF16(parNumero));
    QPainter p(&px);
    p.setPen(Qt::gray);
    // The pen adds one pixel, so a rectangle of 15 x 11 outlines the full 16 x 12 picture.
    p.drawRect(0, 0, 15, 11);
    return QIcon(px);
}

// The line-spacing pictures: lines drawn at the spacing of each item.
QIcon IconaInterlineat(int parIndex)
{
    QPixmap px(16, 11);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setPen(Qt::black);
    // Integer division gives steps of 2, 2, 3, 3 and 4 pixels for the five items: the first draws
    // lines at 1, 3, 5, 7 and 9, the last at 1, 5 and 9.
    const int pas = 2 + parIndex / 2;
    for (int y = 1; y < 11; y += pas)
        p.drawLine(1, y, 14, y);
    return QIcon(px);
}

// The effects set in parFont, such as bold or underline, are drawn with the text, so the icon
// itself shows what the button applies.
QIcon IconaText(const QString& parText, const QFont& parFont)
{
    QPixmap px(18, 18);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setFont(parFont);
    p.setPen(Qt::black);
    p.drawText(px.rect(), Qt::AlignCenter, parText);
    return QIcon(px);
}

}  // namespace

// ---- Helpers ----

tZ72CampConstructorRTF DesglossaExpressioConstructorRTF(const QString& parExpressio)
{
    // Takes a width in four characters, then up to two question marks, then the expression.
    // "0012?CLIENT" gives one question, Text "CLIENT XXXX?" and Nom "0012CLIENT?". An empty
    // expression returns the result as constructed.
    tZ72CampConstructorRTF r;
    const QString tot = parExpressio.trimmed();
    if (tot.isEmpty())
        return r;
    bool ok = false;
    // A width that is not a number reads as 0, and a negative one is raised to 0; Text then holds
    // nothing but the question marks.
    const int amplada = qMax(0, tot.left(4).trimmed().toInt(&ok));
    QString resta = tot.mid(4).trimmed();
    int preguntes = 0;
    // At most two marks are taken; a third one stays as part of the expression.
    while (preguntes < 2 && resta.startsWith(u'?')) {
        ++preguntes;
        resta = resta.mid(1).trimmed();
    }
    const QString expressio = resta;
    QString mostra = expressio;
    // The marks count towards the width, so "CLIENT" with one mark in a width of 12 is filled to
    // 11 characters, and the mark makes the twelfth.
    if (mostra.size() + preguntes < amplada) {
        if (!mostra.isEmpty())
            mostra += u' ';
        while (mostra.size() + preguntes < amplada)
            mostra += u'X';
    } else if (mostra.size() + preguntes > amplada) {
        // Too long a name is cut to leave room for the marks: width 4 with one mark turns "CLIENT"
        // into "CLI?". Nom still carries the full expression, so only the visible text is
        // shortened.
        mostra = mostra.left(qMax(0, amplada - preguntes));
    }
    mostra += QString(preguntes, u'?');
    r.Preguntes = preguntes;
    r.Text = mostra.trimmed();
    // The four digits give the length really shown, not the one asked for: a width of 1 with two
    // marks comes out as 0002, because the marks are not cut.
    r.Nom = QStringLiteral("%1").arg(mostra.size(), 4, 10, QLatin1Char('0')) + expressio + QString(preguntes, u'?');
    return r;
}

// Compares whole millimetres with no tolerance, and the orientation says which side must be the
// long one. So 297 x 210 is sheet 1 only with parApaisada set; any other combination returns 0,
// the custom size.
int PapelDeMidaRTF(int parAmpladaMm, int parAlcadaMm, bool parApaisada)
{
    const auto es = [&](int curt, int llarg) {
        return parApaisada ? parAmpladaMm == llarg && parAlcadaMm == curt : parAmpladaMm == curt && parAlcadaMm == llarg;
    };
    if (es(210, 297))
        return 1;
    if (es(216, 279))
        return 2;
    return 0;
}

// Accepts http and https addresses that parse strictly and name a host. A file: or mailto: address
// is refused, and so is one typed without a scheme, because its text is then parsed as a path and
// has no host.
bool EsEnllacObrible(const QString& parAdreca)
{
    const QUrl url(parAdreca.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

bool TeMembreteRTF(const tZ72DocumentRTF& parDocument)
{
    return tLLRTF::TeMembrete(parDocument);
}

// These two hooks are static and so shared by every bar. When unset, DonaMembrete has no last
// source to fall back on and SegueixEnllac uses the system's own opener.
std::function<QByteArray(const QString&)> TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster;
std::function<bool(const QUrl&)> TLLRTFGeneradorBarraBotons::OnObreEnllac;

// The flag is set before the signal goes out, so a slot that reads it already sees the change.
void TLLRTFGeneradorBarraBotons::MarcaCanviat()
{
    RTFHaCanviat = true;
    emit DocumentModificat();
}

// ---- Construction ----

TLLRTFGeneradorBarraBotons::TLLRTFGeneradorBarraBotons(QWidget* aOwner) : QFrame(aOwner)
{
    setObjectName(QStringLiteral("LLRTFGeneradorBarraBotons"));
    resize(1010, 78);
    setFixedHeight(78);
    // The order matters: CarregaImatges puts icons on buttons that exist only once
    // ConstrueixBotons has run.
    ConstrueixBotons();
    CarregaImatges();
}

// The editor can outlive the bar, so connections and filters are removed here, while the members
// the handlers use still exist.
TLLRTFGeneradorBarraBotons::~TLLRTFGeneradorBarraBotons()
{
    for (const auto& c : fConnexions)
        QObject::disconnect(c);
    if (fEditorRTF != nullptr) {
        fEditorRTF->removeEventFilter(this);
        fEditorRTF->viewport()->removeEventFilter(this);
    }
}

void TLLRTFGeneradorBarraBotons::ConstrueixBotons()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    WPToolPanel = new QWidget(this);
    WPToolPanel->setObjectName(QStringLiteral("WPToolPanel"));
    WPToolPanel->setAutoFillBackground(true);
    WPToolPanel->setStyleSheet(QStringLiteral(
        "QWidget#WPToolPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #f0f0f0); }"));
    principal->addWidget(WPToolPanel);
    auto* files = new QVBoxLayout(WPToolPanel);
    files->setContentsMargins(2, 5, 2, 2);
    files->setSpacing(3);
    auto* fila1 = new QHBoxLayout;
    fila1->setSpacing(1);
    auto* fila2 = new QHBoxLayout;
    fila2->setSpacing(1);

    // The number goes up with each widget that takes a hint, in creation order. Adding, removing
    // or moving one shifts the text id of every widget after it, so the catalogue has to change in
    // step. BotoAJUDA takes none.
    int hint = kPrimerHint;
    const auto boto = [&](QToolButton*& b, const char* nom, int mida, bool pla) {
        b = new QToolButton(WPToolPanel);
        b->setObjectName(QLatin1String(nom));
        b->setFixedSize(mida, mida);
        b->setIconSize(QSize(mida - 8, mida - 8));
        b->setAutoRaise(pla);
        // Without focus of its own, a click leaves the keyboard focus in the editor.
        b->setFocusPolicy(Qt::NoFocus);
        // The fallback skips the four letters of "Boto": "BotoNEGRETA" shows "NEGRETA" when the
        // catalogue has no text.
        b->setToolTip(T(hint++, nom + 4));
        return b;
    };
    const auto fila1Boto = [&](QToolButton*& b, const char* nom, bool marcable) {
        boto(b, nom, 27, true);
        b->setCheckable(marcable);
        fila1->addWidget(b);
    };
    const auto combo = [&](QComboBox* c, const char* nom, int ample) {
        c->setObjectName(QLatin1String(nom));
        c->setFocusPolicy(Qt::NoFocus);
        c->setFixedHeight(24);
        if (ample > 0)
            c->setFixedWidth(ample);
        // Here five letters are skipped, those of "Combo", so the names passed in must begin with
        // that word.
        c->setToolTip(T(hint++, nom + 5));
        fila1->addWidget(c);
    };

    ComboFontName = new QFontComboBox(WPToolPanel);
    // A width of 0 means no fixed width, which lets the minimum and maximum set next take effect.
    combo(ComboFontName, "ComboFontName", 0);
    ComboFontName->setMinimumWidth(140);
    ComboFontName->setMaximumWidth(302);
    ComboFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboFontSize = new QComboBox(WPToolPanel);
    // The entries run from 6 to 72 without gaps, so the index is the size less 6. The size handler
    // and ActualitzaFormat both rely on this.
    for (int i = 6; i <= 72; ++i)
        ComboFontSize->addItem(QStringLiteral(" %1").arg(i));
    combo(ComboFontSize, "ComboFontSize", 52);
    fila1Boto(BotoNEGRETA, "BotoNEGRETA", true);
    fila1Boto(BotoCURSIVA, "BotoCURSIVA", true);
    fila1Boto(BotoSUBRATLLAT, "BotoSUBRATLLAT", true);
    fila1Boto(BotoTATXAT, "BotoTATXAT", true);
    fila1Boto(BotoSUPERINDEX, "BotoSUPERINDEX", true);
    fila1Boto(BotoSUBINDEX, "BotoSUBINDEX", true);
    const auto colors = [&](QComboBox*& c, const char* nom) {
        c = new QComboBox(WPToolPanel);
        // The entry's index is the colour number handed to ColorRTF16, so the order of the entries
        // cannot change by itself.
        for (int i = 0; i < 16; ++i)
            c->addItem(IconaColorCombo(i), QString::number(i));
        c->setCurrentIndex(0);
        combo(c, nom, 54);
    };
    colors(ComboFontColor, "ComboFontColor");
    colors(ComboFonsColor, "ComboFonsColor");
    fila1->addSpacing(4);
    fila1Boto(BotoESQUERRA, "BotoESQUERRA", true);
    fila1Boto(BotoCENTRE, "BotoCENTRE", true);
    fila1Boto(BotoDRETA, "BotoDRETA", true);
    fila1Boto(BotoJUSTIFICAR, "BotoJUSTIFICAR", true);
    BotoESQUERRA->setChecked(true);
    // Auto-exclusion works between flagged buttons of the same parent, so just these four untick
    // one another although the whole bar shares the panel.
    for (QToolButton* b : {BotoESQUERRA, BotoCENTRE, BotoDRETA, BotoJUSTIFICAR})
        b->setAutoExclusive(true);
    fila1Boto(BotoPUNTS, "BotoPUNTS", true);
    fila1Boto(BotoNUMEROS, "BotoNUMEROS", true);
    fila1Boto(BotoNOIDENTAR, "BotoNOIDENTAR", false);
    fila1Boto(BotoIDENTAR, "BotoIDENTAR", false);
    ComboInterlineat = new QComboBox(WPToolPanel);
    // The order follows kInterlineats: index 1 is "1,25" and 300 twips.
    const QStringList interlineats{QStringLiteral("1"), QStringLiteral("1,25"), QStringLiteral("1,5"),
                                   QStringLiteral("1,75"), QStringLiteral("2")};
    for (int i = 0; i < interlineats.size(); ++i)
        ComboInterlineat->addItem(IconaInterlineat(i), interlineats.at(i));
    combo(ComboInterlineat, "ComboInterlineat", 66);
    colors(ComboParFonsColor, "ComboParFonsColor");
    fila1Boto(BotoBORDERS, "BotoBORDERS", false);
    fila1Boto(BotoLINK, "BotoLINK", true);
    fila1->addStretch(1);

    // Second row.
    const auto fila2Boto = [&](QToolButton*& b, const char* nom) {
        boto(b, nom, 34, false);
        fila2->addWidget(b);
        // Whatever goes into this list is hidden in one-line mode, so a new widget of the second
        // row has to be added to it.
        fSegonaFila << b;
    };
    BotoF2 = new tZ72SpeedButton(WPToolPanel);
    BotoF2->setObjectName(QStringLiteral("BotoF2"));
    BotoF2->SetTipusImatge(tboto_F2_Corrector);
    BotoF2->SetTipusBoto(tZ72TSB_F2);
    BotoF2->setFixedSize(34, 34);
    BotoF2->setFocusPolicy(Qt::NoFocus);
    BotoF2->setToolTip(T(hint++, "Ortografía"));
    fila2->addWidget(BotoF2);
    fSegonaFila << BotoF2;
    BotoAJUDA = new tZ72SpeedButton(WPToolPanel);
    BotoAJUDA->setObjectName(QStringLiteral("BotoAJUDA"));
    BotoAJUDA->SetTipusImatge(tBoto_F1);
    BotoAJUDA->SetTipusBoto(tZ72TSB_F1);
    BotoAJUDA->SetTenirEnComptaAccelerador(false);
    BotoAJUDA->setFixedSize(34, 34);
    BotoAJUDA->setFocusPolicy(Qt::NoFocus);
    fila2->addWidget(BotoAJUDA);
    fSegonaFila << BotoAJUDA;
    fila2->addSpacing(6);
    fila2Boto(BotoBUSCAR, "BotoBUSCAR");
    fila2Boto(BotoSUBSTITUIR, "BotoSUBSTITUIR");
    fila2Boto(BotoCORTAR, "BotoCORTAR");
    fila2Boto(BotoCOPIAR, "BotoCOPIAR");
    fila2Boto(BotoPEGAR, "BotoPEGAR");
    fila2Boto(BotoUNDO, "BotoUNDO");
    fila2->addSpacing(6);
    fila2Boto(BotoPAGINA, "BotoPAGINA");
    fila2Boto(BotoMEMBRETE, "BotoMEMBRETE");
    // Replaces the hint that boto has just set. The number it took stays used, which keeps the
    // hints of the following buttons in place.
    BotoMEMBRETE->setToolTip(TextIdiomaOReserva(5045, QStringLiteral("Membrete")).remove(u'|').trimmed());
    fila2Boto(BotoCAMPOS, "BotoCAMPOS");
    fila2Boto(BotoGRAFICO, "BotoGRAFICO");
    fila2Boto(BotoTABLA, "BotoTABLA");
    fila2Boto(BotoUNIR, "BotoUNIR");
    fila2Boto(BotoPARTIR, "BotoPARTIR");
    fila2->addSpacing(6);
    fila2Boto(BotoANTERIOR, "BotoANTERIOR");
    fila2Boto(BotoSEGUENT, "BotoSEGUENT");
    fila2Boto(BotoSENCER, "BotoSENCER");
    fila2Boto(BotoLINIA, "BotoLINIA");
    fila2Boto(BotoREAL, "BotoREAL");
    fila2Boto(BotoZOOMIN, "BotoZOOMIN");
    fila2Boto(BotoZOOMOUT, "BotoZOOMOUT");
    BotoLINIA->setCheckable(true);
    BotoREAL->setCheckable(true);
    // Fitting the width is the starting mode: the zoom follows the editor's size until another
    // zoom button unticks this one.
    BotoLINIA->setChecked(true);
    fila2->addStretch(1);

    LiniaHoritzontal = new QFrame(WPToolPanel);
    LiniaHoritzontal->setObjectName(QStringLiteral("LiniaHoritzontal"));
    LiniaHoritzontal->setFixedHeight(1);
    LiniaHoritzontal->setStyleSheet(QStringLiteral("background: #a0a0a0;"));
    fSegonaFila << LiniaHoritzontal;
    files->addLayout(fila1);
    files->addWidget(LiniaHoritzontal);
    files->addLayout(fila2);
    files->addStretch(1);

    // These stay off until ActualitzaBotonsEdicio finds an attached editor in a state that allows
    // them.
    for (QToolButton* b : {BotoCORTAR, BotoCOPIAR, BotoPEGAR, BotoUNDO, BotoUNIR, BotoPARTIR})
        b->setEnabled(false);

    // Handlers.
    connect(BotoTABLA, &QToolButton::clicked, this, [this] { BotoTABLAClick(); });
    connect(BotoGRAFICO, &QToolButton::clicked, this, [this] { BotoGRAFICOClick(); });
    connect(BotoCAMPOS, &QToolButton::clicked, this, [this] { BotoCAMPOSClick(); });
    connect(BotoPAGINA, &QToolButton::clicked, this, [this] { BotoPAGINAClick(); });
    connect(BotoZOOMOUT, &QToolButton::clicked, this, [this] { BotoZOOMOUTClick(); });
    connect(BotoZOOMIN, &QToolButton::clicked, this, [this] { BotoZOOMINClick(); });
    connect(BotoSENCER, &QToolButton::clicked, this, [this] { BotoSENCERClick(); });
    connect(BotoLINIA, &QToolButton::clicked, this, [this] { BotoLINIAClick(); });
    connect(BotoREAL, &QToolButton::clicked, this, [this] { BotoREALClick(); });
    connect(BotoF2, &QToolButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoBORDERS, &QToolButton::clicked, this, [this] { BotoBORDERSClick(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so ActualitzaFormat
    // can move the combo without changing the paragraph.
    connect(ComboInterlineat, &QComboBox::activated, this, [this] { ComboInterlineatClick(); });
    connect(BotoLINK, &QToolButton::clicked, this, [this] { BotoLINKClick(); });
    connect(BotoMEMBRETE, &QToolButton::clicked, this, [this] { BotoMEMBRETEClick(); });

    // The component's own actions.
    const auto accio = [this](QToolButton* b, std::function<void(tZ72EditorRTF*)> f) {
        // The editor is looked up at the click and not at connection time, so the buttons keep
        // working after SetEditorRTF changes it. Handlers passed through here need no null check
        // and no AcabaAccio of their own.
        connect(b, &QToolButton::clicked, this, [this, f] {
            if (fEditorRTF == nullptr)
                return;
            f(fEditorRTF);
            AcabaAccio();
        });
    };
    accio(BotoBUSCAR, [this](tZ72EditorRTF*) { Cerca(false); });
    accio(BotoSUBSTITUIR, [this](tZ72EditorRTF*) { Cerca(true); });
    accio(BotoCORTAR, [](tZ72EditorRTF* e) { e->cut(); });
    accio(BotoCOPIAR, [](tZ72EditorRTF* e) { e->copy(); });
    accio(BotoPEGAR, [](tZ72EditorRTF* e) { e->paste(); });
    accio(BotoUNDO, [](tZ72EditorRTF* e) { e->undo(); });
    // Outside a table there is nothing to merge and the click has no effect; inside one, the cells
    // covered by the selection are joined.
    accio(BotoUNIR, [](tZ72EditorRTF* e) {
        QTextCursor c = e->textCursor();
        if (QTextTable* t = c.currentTable())
            t->mergeCells(c);
    });
    // A cell that spans several rows or columns is brought back to single cells. A plain cell
    // cannot be split in Qt, so a column is inserted to its right through the whole table: from
    // column 2 the new one is column 3.
    accio(BotoPARTIR, [](tZ72EditorRTF* e) {
        QTextCursor c = e->textCursor();
        if (QTextTable* t = c.currentTable()) {
            const QTextTableCell cel = t->cellAt(c);
            if (cel.rowSpan() > 1 || cel.columnSpan() > 1)
                t->splitCell(cel.row(), cel.column(), 1, 1);
            else
                t->insertColumns(cel.column() + 1, 1);
        }
    });
    accio(BotoANTERIOR, [this](tZ72EditorRTF*) { SeguentPagina(-1); });
    accio(BotoSEGUENT, [this](tZ72EditorRTF*) { SeguentPagina(1); });
    accio(BotoNOIDENTAR, [this](tZ72EditorRTF*) { Sagnia(-1); });
    accio(BotoIDENTAR, [this](tZ72EditorRTF*) { Sagnia(1); });
    accio(BotoNUMEROS, [this](tZ72EditorRTF*) { Llista(QTextListFormat::ListDecimal); });
    accio(BotoPUNTS, [this](tZ72EditorRTF*) { Llista(QTextListFormat::ListDisc); });
    const auto alinea = [accio](QToolButton* b, Qt::Alignment a) {
        accio(b, [a](tZ72EditorRTF* e) { e->setAlignment(a); });
    };
    // AlignAbsolute keeps left and right as the physical sides; without it Qt mirrors them in
    // right-to-left paragraphs.
    alinea(BotoESQUERRA, Qt::AlignLeft | Qt::AlignAbsolute);
    alinea(BotoCENTRE, Qt::AlignHCenter);
    alinea(BotoDRETA, Qt::AlignRight | Qt::AlignAbsolute);
    alinea(BotoJUSTIFICAR, Qt::AlignJustify);
    accio(BotoNEGRETA, [this](tZ72EditorRTF*) {
        // clicked arrives after the button has toggled, so isChecked is already the state the user
        // wants.
        const bool b = BotoNEGRETA->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontWeight(b ? QFont::Bold : QFont::Normal); });
    });
    accio(BotoCURSIVA, [this](tZ72EditorRTF*) {
        const bool b = BotoCURSIVA->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontItalic(b); });
    });
    accio(BotoSUBRATLLAT, [this](tZ72EditorRTF*) {
        const bool b = BotoSUBRATLLAT->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontUnderline(b); });
    });
    accio(BotoTATXAT, [this](tZ72EditorRTF*) {
        const bool b = BotoTATXAT->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontStrikeOut(b); });
    });
    accio(BotoSUPERINDEX, [this](tZ72EditorRTF*) {
        const bool b = BotoSUPERINDEX->isChecked();
        // Superscript and subscript share one property, so setting one replaces the other, and the
        // refresh in AcabaAccio then unticks the button that lost.
        PosaFormatCaracter([b](QTextCharFormat& f) {
            f.setVerticalAlignment(b ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        });
    });
    accio(BotoSUBINDEX, [this](tZ72EditorRTF*) {
        const bool b = BotoSUBINDEX->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) {
            f.setVerticalAlignment(b ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        });
    });
    // This signal also fires when code changes the font, which is why ActualitzaFormat blocks the
    // combo's signals; otherwise moving the caret would write the shown font into the text.
    connect(ComboFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (fEditorRTF == nullptr || ComboFontName->signalsBlocked())
            return;
        const QString familia = f.family();
        PosaFormatCaracter([familia](QTextCharFormat& cf) { cf.setFontFamilies({familia}); });
        AcabaAccio();
    });
    connect(ComboFontSize, &QComboBox::activated, this, [this](int i) {
        // Index 4 is size 10.
        const double mida = 6 + i;
        PosaFormatCaracter([mida](QTextCharFormat& cf) { cf.setFontPointSize(mida); });
        AcabaAccio();
    });
    connect(ComboFontColor, &QComboBox::activated, this, [this](int i) {
        const QColor c = ColorRTF16(i);
        PosaFormatCaracter([c](QTextCharFormat& cf) { cf.setForeground(c); });
        AcabaAccio();
    });
    connect(ComboFonsColor, &QComboBox::activated, this, [this](int i) {
        const QColor c = ColorRTF16(i);
        PosaFormatCaracter([c, i](QTextCharFormat& cf) {
            // The first entry takes the background away.
            if (i == 0)
                cf.setBackground(Qt::NoBrush);
            else
                cf.setBackground(c);
        });
        AcabaAccio();
    });
    connect(ComboParFonsColor, &QComboBox::activated, this, [this](int i) {
        if (fEditorRTF == nullptr)
            return;
        QTextCursor c = fEditorRTF->textCursor();
        // A merge ignores properties that are absent, so taking the background away has to be
        // written as an explicit empty brush.
        QTextBlockFormat f;
        if (i == 0)
            f.setBackground(Qt::NoBrush);
        else
            f.setBackground(ColorRTF16(i));
        c.mergeBlockFormat(f);
        AcabaAccio();
    });
}

void TLLRTFGeneradorBarraBotons::CarregaImatges()
{
    const auto posa = [](QToolButton* b, const char* nom) { b->setIcon(QIcon(CarregaBitmapRecurs(QLatin1String(nom)))); };
    posa(BotoPAGINA, "AJUSTAR_PAGINA");
    posa(BotoMEMBRETE, "BOTOMEMBRETE");
    posa(BotoCAMPOS, "TEXTO");
    posa(BotoGRAFICO, "IMAGEN");
    posa(BotoTABLA, "RTF_TAULA");
    posa(BotoUNIR, "RTF_UNIRCELDA");
    posa(BotoPARTIR, "RTF_DIV_CELDAS");
    // The pictures show what the buttons do: a plus to zoom in, a minus to zoom out.
    posa(BotoZOOMIN, "BOTO_PREVIEW_FGRAN");
    posa(BotoZOOMOUT, "BOTO_PREVIEW_FPETIT");
    posa(BotoSENCER, "BOTO_PREVIEW_PLANA");
    posa(BotoLINIA, "BOTO_PREVIEW_AMPLADA");
    posa(BotoREAL, "BOTO_PREVIEW_REAL");
    posa(BotoBUSCAR, "IMATGE_BUSCAR");
    posa(BotoSUBSTITUIR, "BOTO_SUBSTITUIR");
    posa(BotoCORTAR, "BOTO_CORTAR");
    posa(BotoCOPIAR, "BOTO_COPIAR");
    posa(BotoPEGAR, "BOTO_PEGAR");
    posa(BotoUNDO, "BOTO_INI_CANC_CAMP");
    posa(BotoANTERIOR, "BOTOANTERIOR");
    posa(BotoSEGUENT, "BOTOSIGUIENTE");
    posa(BotoBORDERS, "RTF_BORDERS");
    posa(BotoLINK, "RTF_LINK");
    // The formatting buttons of the first row.
    posa(BotoESQUERRA, "RTF_ESQUERRA");
    posa(BotoCENTRE, "RTF_CENTRE");
    posa(BotoDRETA, "RTF_DRETA");
    posa(BotoJUSTIFICAR, "RTF_JUSTIFICAR");
    posa(BotoIDENTAR, "RTF_IDENTAR");
    posa(BotoNOIDENTAR, "RTF_NOIDENTAR");
    // The letter icons are drawn from one font object reused for all of them, so each effect is
    // switched off before the next is set.
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    BotoNEGRETA->setIcon(IconaText(QStringLiteral("N"), f));
    f.setBold(false);
    f.setItalic(true);
    BotoCURSIVA->setIcon(IconaText(QStringLiteral("K"), f));
    f.setItalic(false);
    f.setUnderline(true);
    BotoSUBRATLLAT->setIcon(IconaText(QStringLiteral("S"), f));
    f.setUnderline(false);
    f.setStrikeOut(true);
    BotoTATXAT->setIcon(IconaText(QStringLiteral("abc"), f));
    f.setStrikeOut(false);
    f.setPixelSize(11);
    BotoSUPERINDEX->setIcon(IconaText(QStringLiteral("x\u00b2"), f));
    BotoSUBINDEX->setIcon(IconaText(QStringLiteral("x\u2082"), f));
    BotoPUNTS->setIcon(IconaText(QStringLiteral("\u2022\u2261"), f));
    BotoNUMEROS->setIcon(IconaText(QStringLiteral("1\u2261"), f));
}

// ---- Attaching ----

void TLLRTFGeneradorBarraBotons::SetNomesUnaLinea(bool parValor)
{
    // The flag does more than hide the second row: it also stops the automatic fit to width on
    // attaching, resizing, page setup and import.
    fNomesUnaLinea = parValor;
    setFixedHeight(parValor ? 36 : 78);
    for (QWidget* w : fSegonaFila)
        w->setVisible(!parValor);
}

// Detaches the old editor completely before taking the new one, so its signals and events no
// longer reach the bar. Passing null just detaches. Each connection made here is kept in
// fConnexions for the next change.
void TLLRTFGeneradorBarraBotons::SetEditorRTF(tZ72EditorRTF* parEditor)
{
    for (const auto& c : fConnexions)
        QObject::disconnect(c);
    fConnexions.clear();
    if (fEditorRTF != nullptr) {
        fEditorRTF->removeEventFilter(this);
        fEditorRTF->viewport()->removeEventFilter(this);
    }
    fEditorRTF = parEditor;
    if (fEditorRTF == nullptr)
        return;
    tZ72EditorRTF* e = fEditorRTF;
    fConnexions << connect(e, &QTextEdit::currentCharFormatChanged, this, [this] { ActualitzaFormat(); });
    fConnexions << connect(e, &QTextEdit::cursorPositionChanged, this, [this] {
        ActualitzaFormat();
        ActualitzaBotonsEdicio();
    });
    // Qt sends textChanged for formatting as well as for typing. The test on the modified flag
    // leaves out changes that happen while the document counts as unmodified.
    fConnexions << connect(e, &QTextEdit::textChanged, this, [this] {
        if (fEditorRTF != nullptr && fEditorRTF->document()->isModified())
            MarcaCanviat();
    });
    fConnexions << connect(e, &QTextEdit::copyAvailable, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(e, &QTextEdit::undoAvailable, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(e, &QTextEdit::selectionChanged, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ActualitzaBotonsEdicio(); });
    // Clears the pointer as the editor goes, so that later clicks and clipboard signals meet the
    // null checks and not a dead object.
    fConnexions << connect(e, &QObject::destroyed, this, [this] {
        fEditorRTF = nullptr;
        fConnexions.clear();
    });
    // Two filters are needed: resizing is watched on the editor itself, while mouse events go to
    // its viewport.
    e->installEventFilter(this);
    e->viewport()->installEventFilter(this);
    // Without tracking, mouse moves arrive only with a button held, and links would not light up
    // under the pointer.
    e->viewport()->setMouseTracking(true);
    e->setTabChangesFocus(false);
    if (fCarpeta.isEmpty())
        fCarpeta = LocalPath(QStringLiteral("C:\\TOVRANE\\"));
    CreaRegles();
    if (!fNomesUnaLinea && BotoLINIA->isChecked())
        AjustaAmplada();
    ActualitzaFormat();
    ActualitzaBotonsEdicio();
}

// Adds the rulers that Regles asks for and may move the editor into a new parent to do so. It
// needs an editor that already has a parent, and does nothing otherwise.
void TLLRTFGeneradorBarraBotons::CreaRegles()
{
    if (fEditorRTF == nullptr || fEditorRTF->parentWidget() == nullptr)
        return;
    const bool h = Regles == ssHorizontal || Regles == ssBoth;
    const bool v = Regles == ssVertical || Regles == ssBoth;
    if (!h && !v)
        return;
    QWidget* pare = fEditorRTF->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(pare->layout());
    // A grid that already holds the editor is used as it is. The rulers go to cells (0, 1) and (1,
    // 0), so such a grid must keep the editor at (1, 1) and leave those two free.
    if (grid == nullptr || grid->indexOf(fEditorRTF) < 0) {
        // The editor takes a grid of its own inside its place: rulers above and to the left.
        auto* contenidor = new QWidget(pare);
        contenidor->setObjectName(QStringLiteral("ContenidorRegles"));
        // The container takes the editor's place in the layout before the editor is moved into it,
        // so the position is not lost. replaceWidget hands back the old layout item, which the
        // caller owns and must delete. Without a layout the geometry is copied.
        if (QLayout* l = pare->layout(); l != nullptr && l->indexOf(fEditorRTF) >= 0)
            delete l->replaceWidget(fEditorRTF, contenidor);
        else
            contenidor->setGeometry(fEditorRTF->geometry());
        grid = new QGridLayout(contenidor);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        fEditorRTF->setParent(contenidor);
        grid->addWidget(fEditorRTF, 1, 1);
        // Changing a widget's parent hides it, so the editor has to be shown again.
        fEditorRTF->show();
        contenidor->show();
    }
    // A ruler that exists is kept when the bar changes editor; only its Editor pointer is renewed
    // below.
    if (h && HorizontalRuler == nullptr) {
        auto* r = new tRegla(Qt::Horizontal, grid->parentWidget());
        r->setObjectName(QStringLiteral("HorizontalRuler"));
        HorizontalRuler = r;
        grid->addWidget(r, 0, 1);
    }
    if (v && VerticalRuler == nullptr) {
        auto* r = new tRegla(Qt::Vertical, grid->parentWidget());
        r->setObjectName(QStringLiteral("VerticalRuler"));
        VerticalRuler = r;
        grid->addWidget(r, 1, 0);
    }
    for (QWidget* w : {HorizontalRuler, VerticalRuler})
        if (auto* r = static_cast<tRegla*>(w)) {
            r->Editor = fEditorRTF;
            r->show();
            r->update();
        }
    // Scrolling moves the zero point of the rulers, so each step repaints them. Both connections
    // go into fConnexions and end with the current editor.
    const auto repinta = [this] {
        for (QWidget* w : {HorizontalRuler, VerticalRuler})
            if (w != nullptr)
                w->update();
    };
    fConnexions << connect(fEditorRTF->horizontalScrollBar(), &QScrollBar::valueChanged, this, repinta);
    fConnexions << connect(fEditorRTF->verticalScrollBar(), &QScrollBar::valueChanged, this, repinta);
}

void TLLRTFGeneradorBarraBotons::AcabaAccio()
{
    // The focus is returned only to an editor that can show and use it, but the buttons are
    // refreshed in any case, since a click may have toggled one without changing the text.
    if (fEditorRTF != nullptr && fEditorRTF->isEnabled() && fEditorRTF->isVisible())
        fEditorRTF->setFocus();
    ActualitzaFormat();
}

void TLLRTFGeneradorBarraBotons::PosaFormatCaracter(const std::function<void(QTextCharFormat&)>& parCanvi)
{
    if (fEditorRTF == nullptr)
        return;
    // Starting from an empty format means the merge touches just what parCanvi sets: making a
    // selection bold keeps its mixed fonts and colours. With nothing selected it applies to what
    // is typed next.
    QTextCharFormat f;
    parCanvi(f);
    fEditorRTF->mergeCurrentCharFormat(f);
}

// Copies the format at the caret to the buttons and combos, without changing the document. It runs
// on each caret move and after most commands.
void TLLRTFGeneradorBarraBotons::ActualitzaFormat()
{
    if (fEditorRTF == nullptr)
        return;
    const QTextCharFormat f = fEditorRTF->currentCharFormat();
    BotoNEGRETA->setChecked(f.fontWeight() >= QFont::Bold);
    BotoCURSIVA->setChecked(f.fontItalic());
    BotoSUBRATLLAT->setChecked(f.fontUnderline());
    BotoTATXAT->setChecked(f.fontStrikeOut());
    BotoSUPERINDEX->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    BotoSUBINDEX->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const QString familia = f.fontFamilies().toStringList().value(0);
    if (!familia.isEmpty()) {
        // Blocks currentFontChanged, whose handler would otherwise apply this font to the text.
        const QSignalBlocker b(ComboFontName);
        ComboFontName->setCurrentFont(QFont(familia));
    }
    // Text with no size of its own is shown at the document's default size. A result outside 6 to
    // 72 leaves the combo on its previous entry, while 11 selects index 5.
    const int mida = qRound(f.fontPointSize() > 0 ? f.fontPointSize() : fEditorRTF->document()->defaultFont().pointSizeF());
    if (mida >= 6 && mida <= 72)
        ComboFontSize->setCurrentIndex(mida - 6);
    const QTextCursor c = fEditorRTF->textCursor();
    const QTextBlockFormat bf = c.blockFormat();
    // Ticking one of the four buttons is enough, because they exclude each other; a paragraph that
    // is not centred, justified or right-aligned counts as left.
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    (a.testFlag(Qt::AlignHCenter)   ? BotoCENTRE
     : a.testFlag(Qt::AlignJustify) ? BotoJUSTIFICAR
     : a.testFlag(Qt::AlignRight)   ? BotoDRETA
                                    : BotoESQUERRA)
        ->setChecked(true);
    const QTextList* l = c.currentList();
    BotoNUMEROS->setChecked(l != nullptr && l->format().style() == QTextListFormat::ListDecimal);
    BotoPUNTS->setChecked(l != nullptr && l->format().style() == QTextListFormat::ListDisc);
    // Line spacing: 300, 360, 420 or 480 twips per line pick their item, anything else single.
    int interlineat = 0;
    // Undoes the sum in ComboInterlineatClick: 125 percent gives back 300 and item 1. A height of
    // 130 percent gives 312, matches nothing and shows as single.
    if (bf.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        interlineat = qRound(bf.lineHeight() * 240 / 100);
    int item = 0;
    for (int i = 1; i < 5; ++i)
        if (kInterlineats[i] == interlineat)
            item = i;
    ComboInterlineat->setCurrentIndex(item);
}

// A read-only editor leaves only copying enabled, and that needs a selection.
void TLLRTFGeneradorBarraBotons::ActualitzaBotonsEdicio()
{
    if (fEditorRTF == nullptr)
        return;
    const QTextCursor c = fEditorRTF->textCursor();
    const bool lectura = fEditorRTF->isReadOnly();
    BotoCORTAR->setEnabled(!lectura && c.hasSelection());
    BotoCOPIAR->setEnabled(c.hasSelection());
    BotoPEGAR->setEnabled(!lectura && fEditorRTF->canPaste());
    BotoUNDO->setEnabled(!lectura && fEditorRTF->document()->isUndoAvailable());
    const QTextTable* t = c.currentTable();
    // A complex selection is one that covers table cells and not just text inside one cell, so
    // there is something to merge.
    BotoUNIR->setEnabled(!lectura && t != nullptr && c.hasComplexSelection());
    bool partible = false;
    if (t != nullptr) {
        const QTextTableCell cel = t->cellAt(c);
        partible = cel.isValid();
    }
    BotoPARTIR->setEnabled(!lectura && partible);
}

void TLLRTFGeneradorBarraBotons::Llista(int parEstil)
{
    QTextCursor c = fEditorRTF->textCursor();
    // Groups the changes so that one undo takes them back together.
    c.beginEditBlock();
    if (QTextList* l = c.currentList(); l != nullptr && l->format().style() == parEstil) {
        // The same button again takes the paragraph out of the list.
        l->remove(c.block());
        // Removing a block from a list makes Qt add the list's indent to the paragraph, so it is
        // set to 0 here. The format is read after the removal; an earlier copy would still name
        // the list and put the paragraph back in it.
        QTextBlockFormat bf = c.blockFormat();
        bf.setIndent(0);
        c.setBlockFormat(bf);
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(parEstil));
        lf.setIndent(1);
        // A paragraph in a list of the other style also comes here and moves to a new list of the
        // style asked for.
        c.createList(lf);
    }
    c.endEditBlock();
}

void TLLRTFGeneradorBarraBotons::Sagnia(int parPas)
{
    QTextCursor c = fEditorRTF->textCursor();
    // Stepping back from a margin smaller than one step ends at 0, never below.
    QTextBlockFormat bf = c.blockFormat();
    // Half a centimetre a step (283 twips).
    bf.setLeftMargin(qMax(0.0, bf.leftMargin() + parPas * tZ72DocumentRTF::TwipsAUnitats(283)));
    c.setBlockFormat(bf);
}

void TLLRTFGeneradorBarraBotons::Cerca(bool parSubstitueix)
{
    bool ok = false;
    // The selected text is offered as the text to find; cancelling or leaving it empty ends the
    // command.
    const QString text = QInputDialog::getText(this, T(kTextCaption, " Diseño de Textos"), T(kTextCercar, "Buscar"),
                                               QLineEdit::Normal, fEditorRTF->textCursor().selectedText(), &ok);
    if (!ok || text.isEmpty())
        return;
    if (!parSubstitueix) {
        // Looks from the caret to the end, then once more from the start. If the second search
        // fails too, the caret is left at the start of the document.
        if (!fEditorRTF->find(text)) {
            fEditorRTF->moveCursor(QTextCursor::Start);
            fEditorRTF->find(text);
        }
        return;
    }
    const QString nou = QInputDialog::getText(this, T(kTextCaption, " Diseño de Textos"),
                                              T(kTextSubstituirPer, "Reemplazar por"), QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    // This cursor edits nothing; it holds the edit block open so that one undo reverts all the
    // replacements.
    QTextCursor c(fEditorRTF->document());
    c.beginEditBlock();
    QTextCursor trobat = fEditorRTF->document()->find(text, 0);
    while (!trobat.isNull()) {
        trobat.insertText(nou);
        // Goes on after the inserted text, so replacing "a" with "aa" ends instead of finding its
        // own result again. No flags are passed, which means the search ignores case.
        trobat = fEditorRTF->document()->find(text, trobat.position());
    }
    c.endEditBlock();
}

// ---- Zoom and pages ----

void TLLRTFGeneradorBarraBotons::AjustaAmplada()
{
    if (fEditorRTF == nullptr)
        return;
    const tZ72PaginaRTF& p = fEditorRTF->Document().Pagina;
    // The space between the margins is what must fill the view, not the whole sheet. With 640
    // units of text and a viewport of 804 pixels, 800 * 100 / 640 gives 125 percent.
    const double text = tZ72DocumentRTF::TwipsAUnitats(p.Amplada - p.MargeEsquerre - p.MargeDret);
    const int vista = fEditorRTF->viewport()->width() - 4;
    // Margins as wide as the paper, or a view still too small to be real, leave the zoom as it is;
    // this also keeps a zero out of the division.
    if (text <= 0 || vista <= 40)
        return;
    fEditorRTF->SetZoom(qBound(tZ72EditorRTF::kZoomMinim, int(vista * 100 / text), tZ72EditorRTF::kZoomMaxim));
}

void TLLRTFGeneradorBarraBotons::BotoLINIAClick()
{
    // The button is checkable, so a second click would untick it; setting it again keeps the mode
    // on.
    BotoLINIA->setChecked(true);
    BotoREAL->setChecked(false);
    AjustaAmplada();
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoREALClick()
{
    BotoREAL->setChecked(true);
    BotoLINIA->setChecked(false);
    AjustaAmplada();
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoZOOMINClick()
{
    if (fEditorRTF == nullptr)
        return;
    // Unticking both modes stops the next resize from overriding a zoom picked by hand.
    BotoLINIA->setChecked(false);
    BotoREAL->setChecked(false);
    // An unset zoom counts as 100, so the first click gives 110.
    fEditorRTF->SetZoom((fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() : 100) + 10);
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoZOOMOUTClick()
{
    if (fEditorRTF == nullptr)
        return;
    BotoLINIA->setChecked(false);
    BotoREAL->setChecked(false);
    // The mirror of zooming in: an unset zoom goes to 90.
    fEditorRTF->SetZoom((fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() : 100) - 10);
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoSENCERClick()
{
    if (fEditorRTF == nullptr)
        return;
    BotoLINIA->setChecked(false);
    BotoREAL->setChecked(false);
    const tZ72PaginaRTF& p = fEditorRTF->Document().Pagina;
    // The full sheet height is used, margins included, and the width is not considered. A sheet of
    // 1200 units in a viewport of 604 pixels gives 600 * 100 / 1200 = 50 percent.
    const double alt = tZ72DocumentRTF::TwipsAUnitats(p.Alcada);
    const int vista = fEditorRTF->viewport()->height() - 4;
    if (alt > 0 && vista > 20)
        fEditorRTF->SetZoom(int(vista * 100 / alt));
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::SeguentPagina(int parSentit)
{
    const tZ72PaginaRTF& p = fEditorRTF->Document().Pagina;
    const double z = fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() / 100.0 : 1.0;
    // A step is the text height of one page at the current zoom: 900 units at 50 percent scroll
    // 450 pixels. It is relative to the present position, so it does not line up with page starts.
    const int pas = qRound(tZ72DocumentRTF::TwipsAUnitats(p.Alcada - p.MargeSuperior - p.MargeInferior) * z);
    QScrollBar* v = fEditorRTF->verticalScrollBar();
    // At least one pixel is moved even when the margins use up the page, and the scroll bar itself
    // stops at both ends. The caret stays where it was.
    v->setValue(v->value() + parSentit * qMax(1, pas));
}

// ---- Own buttons ----

void TLLRTFGeneradorBarraBotons::BotoF2Click()
{
    // Only posts the request to the main window; nothing here waits for a result, and without the
    // global object the click does nothing.
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, -3);
}

void TLLRTFGeneradorBarraBotons::BotoTABLAClick()
{
    if (fEditorRTF == nullptr || fEditorRTF->isReadOnly())
        return;
    // The size is picked at the caret: a grid of rows and columns.
    const QRect r = fEditorRTF->cursorRect();
    const QPoint on = fEditorRTF->viewport()->mapToGlobal(r.bottomLeft());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MenuTaula"));
    auto* w = new QWidget(&menu);
    auto* g = new QGridLayout(w);
    g->setSpacing(1);
    g->setContentsMargins(2, 2, 2, 2);
    // Both stay 0 when the menu is closed without a choice, and then no table is inserted.
    int files = 0, columnes = 0;
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 6; ++c) {
            auto* b = new QToolButton(w);
            b->setObjectName(QStringLiteral("Taula%1x%2").arg(f + 1).arg(c + 1));
            b->setFixedSize(18, 18);
            b->setToolTip(QStringLiteral("%1 x %2").arg(f + 1).arg(c + 1));
            // The locals are captured by reference, which holds because exec does not return until
            // the menu closes. The loop counters are captured by value, or each button would
            // report the last ones.
            connect(b, &QToolButton::clicked, &menu, [&, f, c] {
                files = f + 1;
                columnes = c + 1;
                menu.close();
            });
            g->addWidget(b, f, c);
        }
    auto* accio = new QWidgetAction(&menu);
    accio->setDefaultWidget(w);
    menu.addAction(accio);
    // Brings the mouse to the menu's corner, as the menu opens at the caret and not where the user
    // clicked.
    QCursor::setPos(on);
    menu.exec(on);
    if (files > 0 && columnes > 0)
        InsereixTaula(files, columnes);
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::InsereixTaula(int parFiles, int parColumnes)
{
    if (fEditorRTF == nullptr)
        return;
    QTextCursor c = fEditorRTF->textCursor();
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    c.insertTable(parFiles, parColumnes, tf);
    // insertTable leaves the cursor in the first cell; handing it back to the editor lets the user
    // type there at once.
    fEditorRTF->setTextCursor(c);
}

void TLLRTFGeneradorBarraBotons::BotoGRAFICOClick()
{
    if (fEditorRTF == nullptr)
        return;
    QString fitxer;
    // When set, the hook replaces the file dialog; an empty name from either means cancelled.
    if (OnDemanaImatge) {
        fitxer = OnDemanaImatge();
    } else {
        QFileDialog d(this, QString(), fCarpeta, QStringLiteral("JPEG (*.jpg);;Mapa de Bits (*.bmp)"));
        d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(QStringLiteral("jpg"));
        d.setOption(QFileDialog::ReadOnly, false);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            fitxer = d.selectedFiles().constFirst();
    }
    if (!fitxer.isEmpty())
        InsereixImatge(fitxer);
    AcabaAccio();
}

// Needs an attached editor, which BotoGRAFICOClick has checked. A file that cannot be opened, is
// too large or does not decode ends in the same message, and the document stays as it was.
bool TLLRTFGeneradorBarraBotons::InsereixImatge(const QString& parFitxer)
{
    QFile f(parFitxer);
    QByteArray dades;
    // Reads one byte over the limit at most: that is enough to tell that the file is too big
    // without loading all of it.
    if (f.open(QIODevice::ReadOnly))
        dades = f.read(kRTFDadesImatgeMaxim + 1);
    QImage imatge;
    if (!dades.isEmpty() && dades.size() <= kRTFDadesImatgeMaxim)
        imatge.loadFromData(dades);
    // The product is computed in 64 bits because 60000 x 60000 pixels would overflow an int and
    // could pass as small.
    if (imatge.isNull() || qint64(imatge.width()) * imatge.height() > kRTFPixelsImatgeMaxim) {
        AvisaError(kTextImatgeNoLlegible, QFileInfo(parFitxer).fileName());
        return false;
    }
    // The document keeps PNG or JPEG: other formats (bitmaps) go in as PNG.
    const QByteArray format = QImageReader::imageFormat(parFitxer).toLower();
    if (format != "png" && format != "jpeg" && format != "jpg") {
        QBuffer b(&dades);
        // The buffer writes into dades itself, so the original bytes are cleared first and
        // replaced by the PNG; otherwise a shorter PNG would keep the old tail.
        dades.clear();
        b.open(QIODevice::WriteOnly);
        imatge.save(&b, "PNG");
    }
    fEditorRTF->setFocus();
    QTextCursor c = fEditorRTF->textCursor();
    if (!fEditorRTF->Document().InsereixImatge(c, dades)) {
        AvisaError(kTextImatgeNoLlegible, QFileInfo(parFitxer).fileName());
        return false;
    }
    fEditorRTF->setTextCursor(c);
    fEditorRTF->Reformata();
    return true;
}

void TLLRTFGeneradorBarraBotons::BotoCAMPOSClick()
{
    if (fEditorRTF == nullptr || fEditorRTF->isReadOnly())
        return;
    // A copy, so what is added for this call does not stay in the bar's own options.
    tZ72Opcions o = OpcionsPerConstructorExpressions;
    o.fPosaValorOpcio(QStringLiteral("#estextoRTF#"), true);
    if (PropietariDissenyador && DissenyadorEditantMembrete)
        o.fPosaValorOpcio(QStringLiteral("#textoRTFSin?_??#"), true);
    const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : QString();
    bool taulesFusio = false;
    // A mail merge with a query takes precedence: its tables with their definitions if it has
    // both, otherwise its functions. Only when neither is found does the choice of tables below
    // apply.
    if (FusioRTF != nullptr && !FusioRTF->SQL.trimmed().isEmpty()) {
        const tZ72Opcions& of = FusioRTF->Opcions;
        if (of.ExisteixOpcio(QStringLiteral("#tablas#")) && of.ExisteixOpcio(QStringLiteral("#DefsTaulaTemporal#"))) {
            o.fPosaValorOpcio(QStringLiteral("#tablas#"), of.fBuscaValorOpcio(QStringLiteral("#tablas#")));
            o.fPosaValorOpcio(QStringLiteral("#DefsTaulaTemporal#"), of.fBuscaValorOpcio(QStringLiteral("#DefsTaulaTemporal#")));
            taulesFusio = true;
        } else if (of.ExisteixOpcio(QStringLiteral("#funciones#"))) {
            o.fPosaValorOpcio(QStringLiteral("#funciones#"), of.fBuscaValorOpcio(QStringLiteral("#funciones#")));
            if (of.ExisteixOpcio(QStringLiteral("#defslongitud_funciones#")))
                o.fPosaValorOpcio(QStringLiteral("#defslongitud_funciones#"),
                                  of.fBuscaValorOpcio(QStringLiteral("#defslongitud_funciones#")));
            taulesFusio = true;
        }
    }
    // Tables already given by the owner of the bar are kept. Otherwise the first case that fits
    // decides, and with none of them set "*" is passed.
    if (!taulesFusio && !o.ExisteixOpcio(QStringLiteral("#tablas#"))) {
        QString taules;
        if (!MostrarTaula.isEmpty())
            taules = PropietariDissenyador && DissenyadorEditantMembreteCartes ? programa2 + QStringLiteral("INI,") + MostrarTaula
                                                                                 : MostrarTaula;
        else if (MostrarNomesTaulaINI)
            taules = programa2 + QStringLiteral("INI");
        else if (MostrarNomesTaulaINIiUSU)
            taules = programa2 + QStringLiteral("INI,USUARIOS");
        else
            taules = QStringLiteral("*");
        o.fPosaValorOpcio(QStringLiteral("#tablas#"), taules);
    }
    // Cleared first, so an expression left in the options is not taken for the answer.
    o.fPosaValorOpcio(QStringLiteral("#expresion#"), QString());
    const int r = OnConstructorExpressions ? OnConstructorExpressions(o) : MostraConstructorExpressions(0, o);
    if (r == mrOk)
        InsereixCampConstructor(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
    AcabaAccio();
}

bool TLLRTFGeneradorBarraBotons::InsereixCampConstructor(const QString& parExpressio)
{
    if (fEditorRTF == nullptr)
        return false;
    const tZ72CampConstructorRTF camp = DesglossaExpressioConstructorRTF(parExpressio);
    // An expression that gives no valid field is dropped without a message, and the document is
    // not marked as changed.
    if (!camp.Valid())
        return false;
    QTextCursor c = fEditorRTF->textCursor();
    const int id = fEditorRTF->Document().InsereixCamp(c, camp.Nom, camp.Text);
    // A question is filled in when the document is printed: an edit field.
    fEditorRTF->Document().PosaEditableCamp(id, camp.Preguntes > 0);
    fEditorRTF->setTextCursor(c);
    MarcaCanviat();
    fEditorRTF->viewport()->update();
    return true;
}

// ---- Page setup ----

tZ72Opcions TLLRTFGeneradorBarraBotons::OpcionsPagina() const
{
    // Read-only snapshot of the page for the dialog; BotoPAGINAClick alters this copy and not the
    // document.
    tZ72Opcions o;
    if (fEditorRTF == nullptr)
        return o;
    const tZ72DocumentRTF& d = fEditorRTF->Document();
    const tZ72PaginaRTF& p = d.Pagina;
    const int ample = TwipsAMmRTF(p.Amplada), alt = TwipsAMmRTF(p.Alcada);
    const int papel = PapelDeMidaRTF(ample, alt, p.Apaisada);
    o.fPosaValorOpcio(QStringLiteral("Papel"), papel);
    // Alto and Ancho carry a size only for a custom sheet; for a recognised one they are 0 and
    // Papel says it all.
    o.fPosaValorOpcio(QStringLiteral("Alto"), papel == 0 ? alt : 0);
    o.fPosaValorOpcio(QStringLiteral("Ancho"), papel == 0 ? ample : 0);
    o.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), TePeu(d));
    o.fPosaValorOpcio(QStringLiteral("Orientacion"), p.Apaisada ? 1 : 0);
    o.fPosaValorOpcio(QStringLiteral("Margen_Izquierdo"), TwipsAMmRTF(p.MargeEsquerre));
    o.fPosaValorOpcio(QStringLiteral("Margen_Derecho"), TwipsAMmRTF(p.MargeDret));
    o.fPosaValorOpcio(QStringLiteral("Margen_Superior"), TwipsAMmRTF(p.MargeSuperior));
    o.fPosaValorOpcio(QStringLiteral("Margen_Inferior"), TwipsAMmRTF(p.MargeInferior));
    return o;
}

void TLLRTFGeneradorBarraBotons::BotoPAGINAClick()
{
    if (fEditorRTF == nullptr)
        return;
    // The dialog gets a copy of the settings, so cancelling needs no undo.
    tZ72Opcions o = OpcionsPagina();
    if (MostraFinestraModalAmbOpcions<TZ72EditorRTFDefinirPagina>(990, o) == mrOk)
        AplicaOpcionsPagina(o);
    AcabaAccio();
}

// Writes the options straight into the document's page. Sheet numbers are those of PapelDeMidaRTF:
// 0 custom, 2 for 21.6 x 27.9 cm, and 1 or any other number for 21.0 x 29.7.
void TLLRTFGeneradorBarraBotons::AplicaOpcionsPagina(const tZ72Opcions& o)
{
    if (fEditorRTF == nullptr)
        return;
    tZ72DocumentRTF& d = fEditorRTF->Document();
    tZ72PaginaRTF& p = d.Pagina;
    const auto valor = [&o](const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toInt(); };
    const bool apaisada = valor("Orientacion") == 1;
    int curt = 0, llarg = 0;
    switch (valor("Papel")) {
    case 0: {
        // The sizes as given, the sheet as it lies.
        const int alt = valor("Alto"), ample = valor("Ancho");
        if (alt > 0 && ample > 0) {
            p.Amplada = ample;
            p.Alcada = alt;
        }
        break;
    }
    case 2:
        curt = CmATwipsRTF(21.6);
        llarg = CmATwipsRTF(27.9);
        break;
    default:
        curt = CmATwipsRTF(21.0);
        llarg = CmATwipsRTF(29.7);
        break;
    }
    // Width and height are stored as the sheet lies, which is what PapelDeMidaRTF expects: a lying
    // 21.0 x 29.7 sheet is kept as 29.7 wide and 21.0 high.
    if (curt > 0) {
        p.Amplada = apaisada ? llarg : curt;
        p.Alcada = apaisada ? curt : llarg;
    }
    p.Apaisada = apaisada;
    const bool numeros = o.fBuscaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina")).toBool();
    // Comparing with the present state protects a footer written by hand when the option was not
    // changed. All ranges are emptied before the number is created, so no old first-page footer
    // remains beside it.
    if (numeros != TePeu(d)) {
        for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
            Buida(d.Peu(r));
        if (numeros)
            CreaPeuNumeroPagina();
    }
    // Negative margins are raised to 0.
    p.MargeEsquerre = qMax(0, valor("Margen_Izquierdo"));
    p.MargeDret = qMax(0, valor("Margen_Derecho"));
    p.MargeSuperior = qMax(0, valor("Margen_Superior"));
    p.MargeInferior = qMax(0, valor("Margen_Inferior"));
    MarcaCanviat();
    fEditorRTF->Reformata();
    // New margins change the text width, so the fit has to be worked out again, but only in
    // fit-to-width mode.
    if (BotoLINIA->isChecked() && !fNomesUnaLinea)
        AjustaAmplada();
    for (QWidget* w : {HorizontalRuler, VerticalRuler})
        if (w != nullptr)
            w->update();
}

// The number goes into the footer for all pages; it prints between dashes, as "- 1 -". The blank
// lines do not count as text for TePeu, so it is the number line that makes it report a footer.
void TLLRTFGeneradorBarraBotons::CreaPeuNumeroPagina()
{
    tZ72DocumentRTF& d = fEditorRTF->Document();
    QTextDocument* peu = d.Peu(trpTotes);
    Buida(peu);
    QTextCursor c(peu);
    // Four lines of one blank each; the number goes on the first, centred.
    c.insertText(QStringLiteral(" "));
    for (int i = 0; i < 3; ++i) {
        c.insertBlock();
        c.insertText(QStringLiteral(" "));
    }
    c.movePosition(QTextCursor::Start);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    // Merged at the start, so just the first paragraph is centred; the three made before keep
    // their alignment.
    c.mergeBlockFormat(bf);
    c.insertText(QStringLiteral("- "));
    d.InsereixCamp(c, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    c.insertText(QStringLiteral(" -"));
}

// ---- Borders ----

tZ72Opcions TLLRTFGeneradorBarraBotons::OpcionsVores() const
{
    // Reads the caret's paragraph for the border dialog. The defaults describe a paragraph with no
    // border and no shading, and stand wherever the format lacks a property.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Punteado"), false);
    o.fPosaValorOpcio(QStringLiteral("Doble"), false);
    for (const char* n : {"Ancho", "Espacio", "ColorSombra", "PorcentajeSombra"})
        o.fPosaValorOpcio(QLatin1String(n), 0);
    for (const char* n : {"btnAll", "btnTop", "btnBottom", "btnLeft", "btnRight"})
        o.fPosaValorOpcio(QLatin1String(n), false);
    for (const char* n : {"btnAllColor", "btnTopColor", "btnBottomColor", "btnLeftColor", "btnRightColor"})
        o.fPosaValorOpcio(QLatin1String(n), -1);
    if (fEditorRTF == nullptr)
        return o;
    const QTextBlockFormat f = fEditorRTF->textCursor().blockFormat();
    // No side flags means no border, and any type or colour left in the format is not shown.
    if (const int costats = f.intProperty(PropVoraCostats)) {
        const int tipus = f.intProperty(PropVoraTipus);
        o.fPosaValorOpcio(QStringLiteral("Punteado"), tipus == tvPuntejat);
        o.fPosaValorOpcio(QStringLiteral("Doble"), tipus == tvDoble);
        if (f.hasProperty(PropVoraAmplada))
            o.fPosaValorOpcio(QStringLiteral("Ancho"), f.intProperty(PropVoraAmplada));
        if (f.hasProperty(PropVoraEspai))
            o.fPosaValorOpcio(QStringLiteral("Espacio"), f.intProperty(PropVoraEspai));
        o.fPosaValorOpcio(QStringLiteral("btnTop"), bool(costats & cvDalt));
        o.fPosaValorOpcio(QStringLiteral("btnBottom"), bool(costats & cvBaix));
        o.fPosaValorOpcio(QStringLiteral("btnLeft"), bool(costats & cvEsquerra));
        o.fPosaValorOpcio(QStringLiteral("btnRight"), bool(costats & cvDreta));
        // 15 is the value with all four side flags set, the same one AplicaOpcionsVores writes for
        // btnAll.
        o.fPosaValorOpcio(QStringLiteral("btnAll"), costats == 15);
        if (f.hasProperty(PropVoraColor)) {
            // One colour serves every side of the paragraph.
            const int n = NumeroColorRTF16(f.colorProperty(PropVoraColor));
            for (const char* c : {"btnTopColor", "btnBottomColor", "btnLeftColor", "btnRightColor"})
                o.fPosaValorOpcio(QLatin1String(c), n);
        }
    }
    // The shading's own colour is preferred; the fill colour serves only when that is missing.
    if (f.hasProperty(PropOmbraColor) || f.hasProperty(PropOmbraFons)) {
        const QColor c = f.hasProperty(PropOmbraColor) ? f.colorProperty(PropOmbraColor) : f.colorProperty(PropOmbraFons);
        o.fPosaValorOpcio(QStringLiteral("ColorSombra"), NumeroColorRTF16(c));
    }
    if (f.hasProperty(PropOmbraPercent))
        o.fPosaValorOpcio(QStringLiteral("PorcentajeSombra"), f.intProperty(PropOmbraPercent) / 100);
    return o;
}

void TLLRTFGeneradorBarraBotons::BotoBORDERSClick()
{
    if (fEditorRTF == nullptr)
        return;
    tZ72Opcions o = OpcionsVores();
    if (MostraFinestraModalAmbOpcions<TZ72EditorRTFCeldas>(990, o) == mrOk)
        AplicaOpcionsVores(o);
    AcabaAccio();
}

// Each option is either stored or its property cleared, so the paragraph ends up as the dialog
// shows it and keeps nothing of an older border.
void TLLRTFGeneradorBarraBotons::AplicaOpcionsVores(const tZ72Opcions& o)
{
    if (fEditorRTF == nullptr)
        return;
    const auto b = [&o](const char* n) { return o.fBuscaValorOpcio(QLatin1String(n)).toBool(); };
    const auto i = [&o](const char* n) {
        const QVariant v = o.fBuscaValorOpcio(QLatin1String(n));
        return v.isValid() ? v.toInt() : -1;
    };
    QTextCursor c = fEditorRTF->textCursor();
    QTextBlockFormat f = c.blockFormat();
    // Plain paragraphs take borders as well as table cells do.
    f.setProperty(PropVoraTipus, b("Punteado") ? tvPuntejat : b("Doble") ? tvDoble : tvSimple);
    if (i("Ancho") < 0)
        f.clearProperty(PropVoraAmplada);
    else
        f.setProperty(PropVoraAmplada, i("Ancho"));
    if (i("Espacio") < 0)
        f.clearProperty(PropVoraEspai);
    else
        f.setProperty(PropVoraEspai, i("Espacio"));
    const int ombra = i("ColorSombra");
    // Colour 0 or less removes the shading, painted background included; clearing the stored
    // properties alone would leave the colour on screen.
    if (ombra <= 0) {
        f.clearProperty(PropOmbraColor);
        f.clearProperty(PropOmbraFons);
        f.clearProperty(PropOmbraPercent);
        f.clearBackground();
    } else {
        const int percent = i("PorcentajeSombra");
        f.setProperty(PropOmbraColor, ColorRTF16(ombra));
        f.setProperty(PropOmbraFons, QColor(Qt::white));
        f.setProperty(PropOmbraPercent, percent > 0 ? percent * 100 : 10000);
        // The properties hold the shading for the document, while this background is the mixed
        // colour the editor paints. Both come from the same percentage and must change together.
        f.setBackground(ColorOmbraRTF(ColorRTF16(ombra), Qt::white, percent > 0 ? percent * 100 : 10000));
    }
    int costats = 0;
    if (b("btnAll"))
        costats = 15;
    else
        costats = (b("btnTop") ? cvDalt : 0) | (b("btnBottom") ? cvBaix : 0) | (b("btnLeft") ? cvEsquerra : 0) |
                  (b("btnRight") ? cvDreta : 0);
    if (costats < 1)
        f.clearProperty(PropVoraCostats);
    else
        f.setProperty(PropVoraCostats, costats);
    // The all-sides colour wins over the sides' own; a paragraph has one border colour.
    int color = i("btnAllColor");
    // OpcionsVores leaves btnAllColor at -1 and puts the present colour on the sides, so an
    // untouched dialog ends here and keeps it.
    if (color < 0)
        for (const char* n : {"btnTopColor", "btnBottomColor", "btnLeftColor", "btnRightColor"})
            if (i(n) >= 0) {
                color = i(n);
                break;
            }
    if (color < 0)
        f.clearProperty(PropVoraColor);
    else
        f.setProperty(PropVoraColor, ColorRTF16(color));
    // Setting the whole format is what makes the cleared properties disappear; mergeBlockFormat
    // would keep them.
    c.setBlockFormat(f);
    MarcaCanviat();
    fEditorRTF->viewport()->update();
}

void TLLRTFGeneradorBarraBotons::ComboInterlineatClick()
{
    if (fEditorRTF == nullptr)
        return;
    const int item = qBound(0, ComboInterlineat->currentIndex(), 4);
    QTextCursor c = fEditorRTF->textCursor();
    QTextBlockFormat f;
    if (item == 0)
        f.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    else
        f.setLineHeight(kInterlineats[item] * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(f);
    if (fEditorRTF->isEnabled())
        fEditorRTF->setFocus();
}

// ---- Links ----

void TLLRTFGeneradorBarraBotons::BotoLINKClick()
{
    // The dialog starts with the address at the caret, empty outside a link. Accepting an empty
    // one removes the link, as AplicaEnllac does the work for all cases.
    if (fEditorRTF != nullptr) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Link"), fEditorRTF->currentCharFormat().anchorHref());
        if (MostraFinestraModalAmbOpcions<TZ72EditorRTFHyperLinks>(990, o) == mrOk)
            AplicaEnllac(o.fBuscaValorOpcio(QStringLiteral("Link")).toString());
    }
    // The button is checkable and toggles with the click, so it is released here whatever the
    // answer was.
    BotoLINK->setChecked(false);
    AcabaAccio();
}

// Three cases: inside a link a new address replaces the old one, an empty one removes it, and
// outside a link a new one is inserted. It needs an attached editor, which BotoLINKClick has
// checked.
void TLLRTFGeneradorBarraBotons::AplicaEnllac(const QString& parAdreca)
{
    QTextCursor c = fEditorRTF->textCursor();
    const QString adreca = parAdreca.trimmed();
    const QString actual = c.charFormat().anchorHref();
    if (!actual.isEmpty()) {
        // The whole link around the caret.
        QTextCursor e(c);
        QTextBlock b = c.block();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Both ends count as inside, because a caret's format is that of the character before
            // it: right after the last letter it still reports the link.
            if (fr.charFormat().anchorHref() == actual && c.position() >= fr.position() &&
                c.position() <= fr.position() + fr.length()) {
                e.setPosition(fr.position());
                e.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
                break;
            }
        }
        QTextCharFormat f;
        // A merge leaves other properties alone, so the link's colour and underline must be
        // overwritten explicitly, or the text would still look like a link.
        if (adreca.isEmpty()) {
            f.setAnchor(false);
            f.setAnchorHref(QString());
            f.setForeground(QColor(Qt::black));
            f.setFontUnderline(false);
            e.mergeCharFormat(f);
            c.movePosition(QTextCursor::NextCharacter);
            fEditorRTF->setTextCursor(c);
        } else {
            f.setAnchorHref(adreca);
            e.mergeCharFormat(f);
        }
    } else if (!adreca.isEmpty()) {
        QTextCharFormat f = c.charFormat();
        f.setAnchor(true);
        f.setAnchorHref(adreca);
        f.setForeground(QColor(Qt::blue));
        f.setFontUnderline(true);
        f.setUnderlineColor(QColor(Qt::blue));
        // A selection is replaced by its own text in link format; without one the address itself
        // becomes the visible text.
        const QString text = c.hasSelection() ? c.selectedText() : adreca;
        c.insertText(text, f);
        // Typing after the link is plain text again.
        QTextCharFormat normal = f;
        normal.setAnchor(false);
        normal.setAnchorHref(QString());
        normal.setForeground(QColor(Qt::black));
        normal.setFontUnderline(false);
        c.setCharFormat(normal);
        fEditorRTF->setTextCursor(c);
    }
    MarcaCanviat();
}

void TLLRTFGeneradorBarraBotons::SegueixEnllac(const QString& parAdreca)
{
    if (!EsEnllacObrible(parAdreca))
        return;
    const QUrl url(parAdreca.trimmed(), QUrl::StrictMode);
    // The hook, when set, receives the address in place of the system's opener; addresses refused
    // by EsEnllacObrible reach neither.
    if (OnObreEnllac)
        OnObreEnllac(url);
    else
        QDesktopServices::openUrl(url);
}

QPoint TLLRTFGeneradorBarraBotons::PosicioDocument(const QPoint& parPosicioVista) const
{
    const double z = fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() / 100.0 : 1.0;
    if (z == 1.0)
        return parPosicioVista;
    // Scroll is added before dividing and taken off again because the editor's own lookups add it
    // themselves. At 200 percent, with 40 scrolled, point 100 becomes (100 + 40) / 2 - 40 = 30.
    const QPointF off(fEditorRTF->horizontalScrollBar()->value(), fEditorRTF->verticalScrollBar()->value());
    return ((QPointF(parPosicioVista) + off) / z - off).toPoint();
}

QString TLLRTFGeneradorBarraBotons::EnllacEn(const QPoint& parPosicioVista) const
{
    return fEditorRTF->anchorAt(PosicioDocument(parPosicioVista));
}

void TLLRTFGeneradorBarraBotons::MarcaEnllac(const QString& parAdreca, const QPoint& parPos)
{
    // Called on every mouse move, so the same link again returns at once and the selections are
    // rebuilt only on entering or leaving one.
    if (parAdreca == fEnllacSota)
        return;
    fEnllacSota = parAdreca;
    QList<QTextEdit::ExtraSelection> seleccions;
    if (!parAdreca.isEmpty()) {
        // The link under the mouse turns red.
        const QTextCursor c = fEditorRTF->cursorForPosition(PosicioDocument(parPos));
        const QTextBlock b = c.block();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Every piece of the paragraph with this address is marked, since a link with mixed
            // formatting is stored as several fragments.
            if (fr.charFormat().anchorHref() != parAdreca)
                continue;
            QTextEdit::ExtraSelection s;
            // Extra selections are painted over the text and are not part of the document, so the
            // red marks nothing as changed and is not saved.
            s.cursor = QTextCursor(fEditorRTF->document());
            s.cursor.setPosition(fr.position());
            s.cursor.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            s.format.setForeground(QColor(Qt::red));
            s.format.setUnderlineColor(QColor(Qt::red));
            s.format.setFontUnderline(true);
            seleccions << s;
        }
        fEditorRTF->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        fEditorRTF->viewport()->setCursor(Qt::IBeamCursor);
    }
    fEditorRTF->setExtraSelections(seleccions);
}

// Watches the editor's resizing and the viewport's mouse. It always passes the event on to the
// base class and takes none for itself, so the editor's own handling still follows.
bool TLLRTFGeneradorBarraBotons::eventFilter(QObject* watched, QEvent* e)
{
    if (fEditorRTF == nullptr)
        return QFrame::eventFilter(watched, e);
    if (watched == fEditorRTF && e->type() == QEvent::Resize) {
        // The filter runs before the editor has handled the resize, so the fit is queued until the
        // viewport has its new width.
        if (BotoLINIA->isChecked() && !fNomesUnaLinea)
            QMetaObject::invokeMethod(this, [this] { AjustaAmplada(); }, Qt::QueuedConnection);
        for (QWidget* w : {HorizontalRuler, VerticalRuler})
            if (w != nullptr)
                w->update();
    }
    if (watched != fEditorRTF->viewport())
        return QFrame::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        MarcaEnllac(EnllacEn(m->position().toPoint()), m->position().toPoint());
        break;
    }
    case QEvent::Leave:
        // Leaving the view clears the mark, as no further move will arrive to do it.
        MarcaEnllac(QString(), QPoint());
        break;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        if (m->button() == Qt::RightButton) {
            // With nothing selected the caret goes where the menu will act.
            if (!fEditorRTF->textCursor().hasSelection())
                fEditorRTF->setTextCursor(fEditorRTF->cursorForPosition(PosicioDocument(p)));
        } else if (m->button() == Qt::LeftButton) {
            // The press only remembers its place and whether it was on a link; opening waits for
            // the release, so a drag can still select text.
            fPremut = p;
            fPremutEnllac = !EnllacEn(p).isEmpty();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        // The pointer may wander less than 4 pixels in all: 2 across and 1 down still counts as a
        // click, 2 and 2 is a drag.
        if (m->button() == Qt::LeftButton && fPremutEnllac && (p - fPremut).manhattanLength() < 4) {
            fPremutEnllac = false;
            // The link is looked up again at the release point, and a selection means the user was
            // marking text, so nothing opens.
            const QString adreca = EnllacEn(p);
            if (!adreca.isEmpty() && !fEditorRTF->textCursor().hasSelection())
                SegueixEnllac(adreca);
        }
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, e);
}

// ---- Letterhead ----

QByteArray TLLRTFGeneradorBarraBotons::DonaMembrete() const
{
    QByteArray m;
    // The designer's answer is final when it returns true, even if the letterhead is empty; when
    // it returns false the other sources are tried.
    if (PropietariDissenyador && OnMembreteDissenyador && OnMembreteDissenyador(m))
        return m;
    // With this hook set the stored setting is not consulted at all.
    if (OnMembreteEmpresa) {
        m = OnMembreteEmpresa();
    } else if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        try {
            // A failed read counts as having no letterhead, so the master list below still gets
            // its turn.
            m = GLOB().ThreadPrincipal->ValorINI(QStringLiteral("I_MEMBRTXT")).toString().toUtf8();
        } catch (...) {
            m.clear();
        }
    }
    // The last resort, used only when what was found so far is blank.
    if (m.trimmed().isEmpty() && OnDonaStreamLlistatMaster)
        m = OnDonaStreamLlistatMaster(QStringLiteral("Z72MembreteMasterTxt"));
    return m;
}

// Empties the headers of all three ranges, whatever text they hold, and puts back the icon for
// adding a letterhead. It does not mark the document as changed; both callers do that.
void TLLRTFGeneradorBarraBotons::TreuMembrete()
{
    tZ72DocumentRTF& d = fEditorRTF->Document();
    for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
        Buida(d.Capcalera(r));
    fEditorRTF->Reformata();
    BotoMEMBRETE->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTOMEMBRETE"))));
}

// Returns true only when at least one page was copied and the document then has a letterhead. With
// parAvisa false the failures are silent, as on import.
bool TLLRTFGeneradorBarraBotons::AplicaMembrete(const QByteArray& parMembrete, bool parAvisa)
{
    tEditorMembrete editor(fEditorRTF->Document());
    QString error;
    if (parMembrete.trimmed().isEmpty()) {
        if (parAvisa)
            AvisaError(kTextMembreteBuit);
        return false;
    }
    try {
        // The letterhead is first read into a throwaway document, so one that cannot be read gives
        // a message before any header is touched.
        tLLDocument comprova;
        tLLErrorLectura e;
        if (!LlegeixDocumentLlistat(comprova, parMembrete, nullptr, true, nullptr, &e))
            error = e.Text();
        else
            AplicaMembreteRTF(editor, parMembrete);
    } catch (const std::exception& ex) {
        error = QString::fromLocal8Bit(ex.what());
    } catch (...) {
        // There is no text to show for such an exception, but error must not be empty or the
        // failure would go unnoticed below.
        error = QStringLiteral("?");
    }
    if (error.isEmpty() && !editor.Errors.isEmpty())
        error = editor.Errors.join(QStringLiteral("; "));
    // Done even after an error, since some pages may have been copied before it.
    fEditorRTF->Reformata();
    if (!error.isEmpty()) {
        if (parAvisa)
            AvisaError(kTextMembreteError, error);
        return false;
    }
    if (editor.Copiades == 0 || !TeMembreteRTF(fEditorRTF->Document())) {
        if (parAvisa)
            AvisaError(kTextMembreteBuit);
        return false;
    }
    BotoMEMBRETE->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTOMEMBRETEBLANC"))));
    return true;
}

void TLLRTFGeneradorBarraBotons::BotoMEMBRETEClick()
{
    if (fEditorRTF == nullptr)
        return;
    BotoMEMBRETE->setEnabled(false);
    // One button does both: with a letterhead present it takes it away, otherwise it fetches and
    // applies one.
    if (TeMembreteRTF(fEditorRTF->Document()))
        TreuMembrete();
    else
        AplicaMembrete(DonaMembrete());
    MarcaCanviat();
    BotoMEMBRETE->setEnabled(true);
    QCoreApplication::processEvents();
}

void TLLRTFGeneradorBarraBotons::AvisaError(int parIdText, const QString& parDetall) const
{
    // All ids share this general fallback, so parDetall is what tells errors apart when the
    // catalogue has no text.
    QString text = T(parIdText, "No se ha podido completar la operación.");
    if (!parDetall.isEmpty())
        text += QStringLiteral("\n") + parDetall;
    MostraMissatge(text, mtWarning, 4, 0, T(kTextCaption, " Diseño de Textos"), bdAceptar);
}

// ---- Files ----

QString TLLRTFGeneradorBarraBotons::FiltreFitxers()
{
    // The order gives the filter numbers 1, 2 and 3 that NomExportacio and ExportaArxiu use.
    return QStringLiteral("Documento RTF (*.rtf *.RTF);;Documento HTML (*.htm *.html *.HTM *.HTML);;Documento Texto (*.txt *.TXT)");
}

// A name that already has an extension wins over the filter. "carta" with filter 2 becomes
// "carta.htm", while "carta.v2" stays as it is and EscriuFitxer writes it as RTF.
QString TLLRTFGeneradorBarraBotons::NomExportacio(const QString& parNom, int parFiltre)
{
    const QFileInfo fi(parNom);
    if (!fi.suffix().isEmpty())
        return parNom;
    const QString ext = parFiltre == 2 ? QStringLiteral(".htm") : parFiltre == 3 ? QStringLiteral(".txt") : QStringLiteral(".RTF");
    return parNom + ext;
}

void TLLRTFGeneradorBarraBotons::ImportaArxiu()
{
    if (fEditorRTF == nullptr)
        return;
    int filtre = 1;
    QString fitxer;
    if (OnDemanaFitxer) {
        fitxer = OnDemanaFitxer(false, filtre);
    } else {
        QFileDialog d(this, QString(), fCarpeta, FiltreFitxers());
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            fitxer = d.selectedFiles().constFirst();
    }
    if (!fitxer.isEmpty())
        ImportaFitxer(fitxer);
    fEditorRTF->viewport()->update();
    fEditorRTF->setFocus();
}

bool TLLRTFGeneradorBarraBotons::ImportaFitxer(const QString& parFitxer)
{
    // Remembered before the file is opened, so the next dialog starts in this folder even if the
    // import fails.
    fCarpeta = QFileInfo(parFitxer).absolutePath();
    QCoreApplication::processEvents();
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        AvisaError(kTextErrorFitxer, f.errorString());
        return false;
    }
    const QByteArray dades = f.readAll();
    const QString ext = QFileInfo(parFitxer).suffix().toLower();
    // The content counts before the extension: RTF saved under another extension is still read as
    // RTF. A file named .rtf is tried as RTF whatever it holds, and reports an error if it cannot
    // be read.
    const bool esRTF = dades.trimmed().startsWith("{\\rtf");
    if (esRTF || ext == QLatin1String("rtf")) {
        tZ72ErrorLecturaRTF e;
        if (!fEditorRTF->CarregaRTF(dades, &e)) {
            AvisaError(kTextErrorFitxer, e.Missatge);
            return false;
        }
    } else {
        auto decoder = QStringDecoder(QStringDecoder::Utf8);
        QString text = decoder(dades);
        // Bytes that are not valid UTF-8 are read as Latin-1, where every byte is a character, so
        // this step cannot fail.
        if (decoder.hasError())
            text = QString::fromLatin1(dades);
        // A text that begins with '<' is loaded as HTML even when its extension says otherwise.
        if (ext == QLatin1String("htm") || ext == QLatin1String("html") || text.trimmed().startsWith(u'<'))
            fEditorRTF->CarregaHTML(text);
        else
            fEditorRTF->CarregaText(text);
    }
    // The letterhead in the file is replaced by the current one. If none can be had, no message is
    // shown and the headers are left without the old one.
    if (TeMembreteRTF(fEditorRTF->Document())) {
        TreuMembrete();
        AplicaMembrete(DonaMembrete(), false);
    }
    // The text counts as unmodified after loading, yet the bar still reports a change, because the
    // content is new to its owner.
    fEditorRTF->document()->setModified(false);
    fEditorRTF->setProperty("DarrerFitxer", parFitxer);
    MarcaCanviat();
    if (BotoLINIA->isChecked() && !fNomesUnaLinea)
        AjustaAmplada();
    return true;
}

bool TLLRTFGeneradorBarraBotons::EscriuFitxer(const QString& parFitxer) const
{
    // A copy of the document, read again from its own stream, is what gets written.
    tZ72DocumentRTF copia;
    if (!copia.LlegeixRTF(fEditorRTF->DonaRTF()))
        return false;
    const QString ext = QFileInfo(parFitxer).suffix().toLower();
    QByteArray dades;
    // The extension alone decides the format, and anything not listed here is written as RTF.
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        dades = copia.EscriuHTML().toUtf8();
    else if (ext == QLatin1String("txt"))
        dades = copia.EscriuText().toUtf8();
    else
        dades = copia.EscriuRTF();
    return EscriuFitxerSencer(parFitxer, dades);
}

// Repeats until the file is written or the user cancels; refusing to replace a file or failing to
// write leads back to the name question.
bool TLLRTFGeneradorBarraBotons::ExportaArxiu()
{
    if (fEditorRTF == nullptr)
        return false;
    fEditorRTF->moveCursor(QTextCursor::Start);
    for (;;) {
        int filtre = 1;
        QString nom;
        // The hook gives both the name and, through filtre, the format for a name without
        // extension; an empty name ends the export.
        if (OnDemanaFitxer) {
            nom = OnDemanaFitxer(true, filtre);
        } else {
            QFileDialog d(this, QString(), fCarpeta, FiltreFitxers());
            d.setAcceptMode(QFileDialog::AcceptSave);
            // The question about replacing a file is asked below, once the extension is known.
            d.setOption(QFileDialog::DontConfirmOverwrite, true);
            if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
                return false;
            nom = d.selectedFiles().constFirst();
            // Counts from 1 like the numbers in NomExportacio. A filter that is not found gives 0,
            // which falls to RTF.
            filtre = FiltreFitxers().split(QStringLiteral(";;")).indexOf(d.selectedNameFilter()) + 1;
        }
        if (nom.isEmpty())
            return false;
        const QString fitxer = NomExportacio(nom, filtre);
        // Checked on the name with its extension added, since that is the file that would be
        // overwritten.
        if (QFileInfo::exists(fitxer)) {
            const int r = MostraMissatge(T(kTextReemplacar, "El archivo ya existe. ¿Desea reemplazarlo?") +
                                             QStringLiteral("\n") + QDir::toNativeSeparators(fitxer),
                                         mtConfirmation, 1 | 2, 0, T(kTextCaption, " Diseño de Textos"), bdNo);
            if (r != mrYes)
                continue;
        }
        bool escrit = false;
        // An exception while writing is treated like a plain failure, so the user gets the message
        // and can choose another name.
        try {
            escrit = EscriuFitxer(fitxer);
        } catch (...) {
            escrit = false;
        }
        if (escrit) {
            // Unlike on import, the folder is remembered only after success.
            fCarpeta = QFileInfo(fitxer).absolutePath();
            return true;
        }
        AvisaError(kTextErrorFitxer, QDir::toNativeSeparators(fitxer));
    }
}
