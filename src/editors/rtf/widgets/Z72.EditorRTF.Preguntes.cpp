/*
 * Lets the user fill in the question fields of a rich text in a modal window and files the answers
 * in lists. DemanaPreguntesRTF decides whether anything has to be asked, sends the document
 * through the window as RTF bytes, reloads the result in the caller's editor and reads the answers
 * back. Inside the window the text is loaded first, then PreparaCamps unlocks the questions and
 * inserts the end marks, and only then is the window shown. Highlighting, navigation and mouse
 * handling ask for the field list again each time, because positions shift as answers are typed.
 */
#include "Z72.EditorRTF.Preguntes.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The answer box's colour (red 183, green 190, blue 242).
const QColor kColorCaixa(183, 190, 242);
// Object type of the end marks. PreparaCamps registers the handler under this number and inserts
// the marks with it; the two must agree or the layout finds no handler to size them.
constexpr int kObjecteMarcaFi = QTextFormat::UserObject + 72;
// Width given to each character of a question: one declared as 20 characters gets a box of 2100
// twips.
constexpr int kTwipsPerCaracter = 105;
// The box of a question in a table cell, whatever its width in characters.
constexpr int kTwipsCaixaCella = 15;

QString TextAmbReserva(int parId, const char* parReserva)
{
    return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
}

}  // namespace

// The mark is as wide as the part of the answer box that the text leaves free. In a box of 2100
// twips, a text measuring 1500 leaves a mark of 600, and a text of 2500 leaves one of zero. What
// follows on the line therefore stays in place until the answer outgrows its box.
QSizeF tZ72MarcaFiCamp::intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format)
{
    // The field's text: the characters of the same field just before the mark.
    const int id = format.intProperty(PropMarcaFiCamp);
    // The width in characters travels in the property 100 above the field's id; PreparaCamps
    // writes it there, so both places must change together.
    const int caracters = format.intProperty(PropMarcaFiCamp + 100);
    // Read from the block's fragments: a cursor here would lay the line out again.
    QString text;
    // Stands in when the field has no fragment before the mark; otherwise the font of its last
    // fragment measures the whole text.
    QFont font = doc->defaultFont();
    const QTextBlock b = doc->findBlock(posInDocument);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() >= posInDocument)
            break;
        if (f.charFormat().intProperty(PropCampId) == id) {
            text += f.text();
            font = f.charFormat().font();
        }
    }
    const QFontMetricsF m(font);
    // In a table cell the cell gives the answer its room: the box keeps only its minimum width.
    const bool enCella = qobject_cast<QTextTable*>(doc->frameAt(posInDocument)) != nullptr;
    const int twips = enCella ? kTwipsCaixaCella : caracters * kTwipsPerCaracter;
    const double ample = tZ72DocumentRTF::TwipsAUnitats(twips) - m.horizontalAdvance(text);
    return QSizeF(qMax(0.0, ample), m.height());
}

// Nothing to paint: the mark only takes up room. Its colour comes from the highlight in
// ActualitzaRessaltat, which stretches over it.
void tZ72MarcaFiCamp::drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) {}

// Text that stands in a question which must not show. PreparaCamps compares it with the field's
// whole text, so a field with anything added to it is not recognised.
QString MarcaPreguntaInvisible()
{
    return QChar(0xFF) + QStringLiteral("#MARCA#PREGUNTA#INVISIBLE#") + QChar(0xFF);
}

tZ72FinestraEditorRTFPreguntes::tZ72FinestraEditorRTFPreguntes(QWidget* aOwner, int parNumFinestra,
                                                               const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("tZ72FinestraEditorRTFPreguntes"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setFamilies({QStringLiteral("Tahoma")});
    setFont(f);
    setMinimumSize(1007, 300);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    EditorRTF = new tZ72EditorRTF(this);
    EditorRTF->setObjectName(QStringLiteral("EditorRTF"));
    capa->addWidget(EditorRTF, 1);
    PanellPeu = new QWidget(this);
    PanellPeu->setObjectName(QStringLiteral("PanellPeu"));
    PanellPeu->setFixedHeight(42);
    capa->addWidget(PanellPeu);
    auto* peu = new QHBoxLayout(PanellPeu);
    peu->setContentsMargins(4, 4, 4, 4);
    peu->addStretch(1);
    PanelBotonsINTESC = new QWidget(PanellPeu);
    PanelBotonsINTESC->setObjectName(QStringLiteral("PanelBotonsINTESC"));
    peu->addWidget(PanelBotonsINTESC);
    auto* botons = new QHBoxLayout(PanelBotonsINTESC);
    botons->setContentsMargins(0, 0, 0, 0);
    BotoINT = new tZ72Button(PanelBotonsINTESC);
    BotoINT->setObjectName(QStringLiteral("BotoINT"));
    BotoINT->SetTipusBoto(tZ72TB_INT);
    BotoINT->SetTipusImatge(tBoto_INT_Aceptar);
    BotoESC = new tZ72SpeedButton(PanelBotonsINTESC);
    BotoESC->setObjectName(QStringLiteral("BotoESC"));
    BotoESC->SetTipusBoto(tZ72TSB_ESC);
    BotoESC->SetTipusImatge(tBoto_ESC_Salir);
    botons->addWidget(BotoINT);
    botons->addWidget(BotoESC);
    connect(BotoINT, &QPushButton::clicked, this, &tZ72FinestraEditorRTFPreguntes::BotoINTClick);
    connect(BotoESC, &QToolButton::clicked, this, &tZ72FinestraEditorRTFPreguntes::BotoESCClick);
    // The button is watched for Backspace and the viewport for the mouse, since a text edit
    // receives its mouse events on the viewport and not on itself.
    BotoINT->installEventFilter(this);
    EditorRTF->viewport()->installEventFilter(this);
    EditorRTF->SetIgnorarSpellCheck(true);
    // The text is locked as a whole; PreparaCamps then opens the questions one by one.
    EditorRTF->SetProtegit(true);
    // The window owns the handler, because registering it with the document layout does not pass
    // ownership on.
    fMarca = new tZ72MarcaFiCamp(this);
    // The main window's place and size.
    if (auto* principal = qobject_cast<QWidget*>(ExisteixGLOB() ? GLOB().FinestraPrincipal() : nullptr))
        setGeometry(principal->geometry());
}

tZ72FinestraEditorRTFPreguntes::~tZ72FinestraEditorRTFPreguntes() = default;

void tZ72FinestraEditorRTFPreguntes::FormCreate()
{
    TZ72FinestraF::FormCreate();
    CarregaIdioma();
}

void tZ72FinestraEditorRTFPreguntes::CarregaIdioma()
{
    if (Idioma().Obert())
        TZ72FinestraF::CarregaIdioma();
    // Set after the base class and also when no language is open, in which case the fallback text
    // serves as title.
    setWindowTitle(TextAmbReserva(695, "Preguntas del documento"));
}

// Needs the document already loaded and must run before the window is shown, as showEvent looks
// for the first editable question. With parCalFerPreguntesGLOBALS false, global questions stay
// locked with the text they carry.
void tZ72FinestraEditorRTFPreguntes::PreparaCamps(bool parCalFerPreguntesGLOBALS)
{
    tZ72DocumentRTF& doc = EditorRTF->Document();
    // Holds back ActualitzaRessaltat while fields and marks are half done; on a repeated call the
    // signal is already connected and would fire at every insertion.
    fActualitzant = true;
    QTextDocument* text = EditorRTF->document();
    // Registered before any mark is inserted, so that the layout can size each one as soon as it
    // appears.
    text->documentLayout()->registerHandler(kObjecteMarcaFi, fMarca);
    const QList<tZ72CampRTF> camps = doc.Camps();
    // From the last, so that the positions of the earlier ones stay.
    for (qsizetype i = camps.size() - 1; i >= 0; --i) {
        const tZ72CampRTF& c = camps[i];
        if (c.Text == MarcaPreguntaInvisible())
            doc.PosaTextCamp(c.Id, QString(QChar(0)));
        // Text objects other than check boxes take no room here: the page number shows as an
        // object place, which has no size and is written back as the field with no text.
        if (c.Tipus == tcNumPagina)
            doc.PosaTextCamp(c.Id, QString(QChar::ObjectReplacementCharacter));
        // A local question can be typed in whatever the parameter says, a global one only when it
        // is asked for, and a field that is no question never.
        const bool editable = c.EsPregunta() && (!c.EsPreguntaGlobal() || parCalFerPreguntesGLOBALS);
        doc.PosaEditableCamp(c.Id, editable);
        if (!c.EsPregunta())
            continue;
        // The field is read again because its text may just have been replaced. The invisible
        // marker is 28 characters long, so a field at 40 ended at 68 and now ends at 41, and the
        // mark has to go there. If the id is no longer listed, the earlier copy is used.
        const tZ72CampRTF ara = [&] {
            for (const tZ72CampRTF& x : doc.Camps())
                if (x.Id == c.Id)
                    return x;
            return c;
        }();
        QTextCursor cur(text);
        cur.setPosition(ara.Posicio + ara.Longitud);
        // A question in a table cell has its box there, whatever its width in characters.
        if (c.AmpladaCaracters() > 0 || cur.currentTable()) {
            // The format starts out empty and carries no field id, so the mark lies just outside
            // its field and intrinsicSize does not count it as answer text.
            QTextCharFormat f;
            f.setObjectType(kObjecteMarcaFi);
            f.setProperty(PropMarcaFiCamp, c.Id);
            f.setProperty(PropMarcaFiCamp + 100, c.AmpladaCaracters());
            cur.insertText(QString(QChar::ObjectReplacementCharacter), f);
        }
    }
    // The text stands between the page's top and bottom margins, as on the printed letter.
    QTextFrameFormat marges = text->rootFrame()->frameFormat();
    marges.setTopMargin(tZ72DocumentRTF::TwipsAUnitats(doc.Pagina.MargeSuperior));
    marges.setBottomMargin(tZ72DocumentRTF::TwipsAUnitats(doc.Pagina.MargeInferior));
    text->rootFrame()->setFrameFormat(marges);
    // Undo must not be able to take the marks out or bring the replaced texts back.
    text->clearUndoRedoStacks();
    fActualitzant = false;
    connect(text, &QTextDocument::contentsChanged, this, &tZ72FinestraEditorRTFPreguntes::ActualitzaRessaltat,
            Qt::UniqueConnection);
    ActualitzaRessaltat();
}

// Rebuilds all the boxes at every change of the text, since typing in one answer moves the
// questions after it. Extra selections belong to the view and leave the document alone, so setting
// them does not fire contentsChanged again.
void tZ72FinestraEditorRTFPreguntes::ActualitzaRessaltat()
{
    if (fActualitzant)
        return;
    // Every question that takes typing shows its box, end mark included.
    QList<QTextEdit::ExtraSelection> seleccions;
    QTextDocument* text = EditorRTF->document();
    for (const tZ72CampRTF& c : EditorRTF->Camps()) {
        if (!c.Editable)
            continue;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(text);
        s.cursor.setPosition(c.Posicio);
        int fi = c.Posicio + c.Longitud;
        QTextCursor m(text);
        // Selects the one character after the field to read its format. With a field from 10 to 15
        // whose mark stands at 15, the box runs from 10 to 16; without a mark it ends at 15.
        m.setPosition(fi);
        m.setPosition(fi + 1, QTextCursor::KeepAnchor);
        if (m.charFormat().intProperty(PropMarcaFiCamp) == c.Id)
            ++fi;
        s.cursor.setPosition(fi, QTextCursor::KeepAnchor);
        s.format.setBackground(kColorCaixa);
        seleccions << s;
    }
    EditorRTF->setExtraSelections(seleccions);
}

// Both ends count: a question at 10 with length 5 is current for positions 10 to 15, so the caret
// after its last character is still inside. Zero means that the caret is in no editable question,
// and the callers test for it.
int tZ72FinestraEditorRTFPreguntes::CampActual() const
{
    const int pos = EditorRTF->textCursor().position();
    for (const tZ72CampRTF& c : EditorRTF->Camps())
        if (c.Editable && pos >= c.Posicio && pos <= c.Posicio + c.Longitud)
            return c.Id;
    return 0;
}

// Works from the caret, so callers move the caret into a question first. Outside any question the
// focus goes to the OK button instead.
void tZ72FinestraEditorRTFPreguntes::SeleccionaCampActual()
{
    const int id = CampActual();
    if (!id) {
        EditorRTF->ensureCursorVisible();
        if (BotoINT->isEnabled())
            BotoINT->setFocus();
        return;
    }
    EditorRTF->setFocus();
    for (const tZ72CampRTF& c : EditorRTF->Camps()) {
        if (c.Id != id)
            continue;
        QTextCursor cur = EditorRTF->textCursor();
        cur.setPosition(c.Posicio);
        // A blank answer is typed over from its start; any other is selected whole.
        if (c.Text != QLatin1String(" "))
            cur.setPosition(c.Posicio + c.Longitud, QTextCursor::KeepAnchor);
        EditorRTF->setTextCursor(cur);
    }
    EditorRTF->ensureCursorVisible();
    EditorRTF->viewport()->update();
}

// Searches from the end of the current question, or from the end of the selection when there is
// none. It takes the first match, so it relies on the fields being listed in text order. After the
// last question it does not wrap round: the focus passes to OK and the caret stays where it was.
void tZ72FinestraEditorRTFPreguntes::VesACampSeguent()
{
    const int actual = CampActual();
    const QTextCursor cur = EditorRTF->textCursor();
    int desde = cur.selectionEnd();
    for (const tZ72CampRTF& c : EditorRTF->Camps())
        if (c.Id == actual)
            desde = c.Posicio + c.Longitud;
    for (const tZ72CampRTF& c : EditorRTF->Camps()) {
        if (c.Editable && c.Id != actual && c.Posicio >= desde) {
            QTextCursor n = EditorRTF->textCursor();
            n.setPosition(c.Posicio);
            EditorRTF->setTextCursor(n);
            SeleccionaCampActual();
            return;
        }
    }
    if (BotoINT->isEnabled())
        BotoINT->setFocus();
}

// Walks the list backwards and does nothing when no earlier question exists.
void tZ72FinestraEditorRTFPreguntes::VesACampAnterior()
{
    const int actual = CampActual();
    // Coming from OK, the caret may still be in the last question, which the test on the current
    // id would skip. With three questions, leaving the third for OK and going back must land on
    // the third, not the second.
    const bool desDeOK = BotoINT->hasFocus();
    int finsA = EditorRTF->textCursor().selectionStart();
    for (const tZ72CampRTF& c : EditorRTF->Camps())
        if (c.Id == actual)
            finsA = c.Posicio;
    const QList<tZ72CampRTF> camps = EditorRTF->Camps();
    for (qsizetype i = camps.size() - 1; i >= 0; --i) {
        const tZ72CampRTF& c = camps[i];
        if (c.Editable && (desDeOK || (c.Id != actual && c.Posicio < finsA))) {
            QTextCursor n = EditorRTF->textCursor();
            n.setPosition(c.Posicio);
            EditorRTF->setTextCursor(n);
            SeleccionaCampActual();
            return;
        }
    }
}

// Turns keys into moves between questions while the editor has the focus. A key used for a move is
// set to zero; Left, Right and Backspace keep their value when they do not move, and return
// without reaching the base class.
void tZ72FinestraEditorRTFPreguntes::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (QApplication::focusWidget() == EditorRTF) {
        const bool shift = Shift & Qt::ShiftModifier;
        const QTextCursor cur = EditorRTF->textCursor();
        const int id = CampActual();
        // Stays at its defaults when the caret is in no question, which is why the cases below
        // check id before using its length.
        tZ72CampRTF camp;
        for (const tZ72CampRTF& c : EditorRTF->Camps())
            if (c.Id == id)
                camp = c;
        switch (Key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            VesACampSeguent();
            Key = 0;
            return;
        case Qt::Key_Tab:
            if (shift)
                VesACampAnterior();
            else
                VesACampSeguent();
            Key = 0;
            return;
        case Qt::Key_Up:
            VesACampAnterior();
            Key = 0;
            return;
        case Qt::Key_Right:
            if (id && cur.positionInBlock() > camp.Longitud) {
                VesACampSeguent();
                Key = 0;
            }
            return;
        case Qt::Key_Left:
            if (id && cur.positionInBlock() == 0) {
                VesACampAnterior();
                Key = 0;
            }
            return;
        case Qt::Key_Backspace:
            // Back to the previous question at the start of the line, or with the whole answer selected.
            if (id && ((!cur.hasSelection() && cur.positionInBlock() == 0) ||
                       (cur.hasSelection() && cur.selectionEnd() - cur.selectionStart() == camp.Longitud))) {
                VesACampAnterior();
                Key = 0;
            }
            return;
        default:
            break;
        }
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

// Returning true ends the event here; what is not consumed goes on to the base class.
bool tZ72FinestraEditorRTFPreguntes::eventFilter(QObject* watched, QEvent* e)
{
    // The base window watches the whole application, also while this one is being built.
    if (!EditorRTF || !BotoINT)
        return TZ72FinestraF::eventFilter(watched, e);
    // The button has the focus at this point, so VesACampAnterior goes to the last question.
    if (watched == BotoINT && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        VesACampAnterior();
        return true;
    }
    if (watched == EditorRTF->viewport() && e->type() == QEvent::MouseButtonDblClick &&
        EnMargeSuperiorOInferior(static_cast<QMouseEvent*>(e)->position())) {
        // A double click in the page's top or bottom margin does nothing.
        return true;
    }
    if (watched == EditorRTF->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QTextCursor sota = EditorRTF->cursorForPosition(me->position().toPoint());
        for (const tZ72CampRTF& c : EditorRTF->Camps()) {
            // Both edges count because the cursor position is the gap nearest to the mouse: for a
            // box at 30 with length 1, a click on its left half gives 30 and on its right half 31.
            if (c.Tipus == tcCasella && sota.position() >= c.Posicio && sota.position() <= c.Posicio + c.Longitud) {
                // A check box toggles and the click goes no further.
                const bool marcada = c.Text == QString(QChar(0x2612));
                EditorRTF->Document().PosaTextCamp(c.Id, QString(QChar(marcada ? 0x2610 : 0x2612)));
                EditorRTF->viewport()->update();
                return true;
            }
        }
    }
    if (watched == EditorRTF->viewport() && e->type() == QEvent::MouseMove) {
        // The hand over a check box, the text cursor elsewhere.
        const int pos = EditorRTF->cursorForPosition(static_cast<QMouseEvent*>(e)->position().toPoint()).position();
        bool casella = false;
        for (const tZ72CampRTF& c : EditorRTF->Camps())
            casella = casella || (c.Tipus == tcCasella && pos >= c.Posicio && pos <= c.Posicio + c.Longitud);
        EditorRTF->viewport()->setCursor(casella ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    // The press has already placed the caret by now. In a blank answer it is moved to the start,
    // so that typing does not begin after the blank; a selection made by dragging is left as it
    // is.
    if (watched == EditorRTF->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const bool r = TZ72FinestraF::eventFilter(watched, e);
        const int id = CampActual();
        for (const tZ72CampRTF& c : EditorRTF->Camps())
            if (c.Id == id && c.Text.trimmed().isEmpty() && !EditorRTF->textCursor().hasSelection())
                SeleccionaCampActual();
        return r;
    }
    return TZ72FinestraF::eventFilter(watched, e);
}

// The margins are those PreparaCamps gave the root frame. With a top margin of 50, a point at 10
// lies in it while the view is unscrolled, but scrolled by 200 it becomes 210 and falls in the
// text.
bool tZ72FinestraEditorRTFPreguntes::EnMargeSuperiorOInferior(const QPointF& parPunt) const
{
    QTextDocument* text = EditorRTF->document();
    const QTextFrameFormat f = text->rootFrame()->frameFormat();
    // Viewport to document: the view is not scaled here, only scrolled.
    const double y = parPunt.y() + EditorRTF->verticalScrollBar()->value();
    const double alcada = text->documentLayout()->documentSize().height();
    return y < f.topMargin() || y >= alcada - f.bottomMargin();
}

void tZ72FinestraEditorRTFPreguntes::changeEvent(QEvent* e)
{
    TZ72FinestraF::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // Restoring the window from its title bar (a double click on the caption) is ignored: it
    // stays maximised. The window system does not say which title-bar action restored it, so
    // every restore from maximised is put back.
    const Qt::WindowStates abans = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    const Qt::WindowStates ara = windowState();
    // Minimising or going full screen from maximised is not a restore and passes. Bringing a
    // minimised window back to maximised passes too, because the maximised flag is still set
    // afterwards.
    if ((abans & Qt::WindowMaximized) && !(ara & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
}

void tZ72FinestraEditorRTFPreguntes::showEvent(QShowEvent* e)
{
    TZ72FinestraF::showEvent(e);
    activateWindow();
    raise();
    EditorRTF->SetZoom(0);
    // The caret goes to the first question and selects it.
    for (const tZ72CampRTF& c : EditorRTF->Camps()) {
        if (c.Editable) {
            QTextCursor cur = EditorRTF->textCursor();
            cur.setPosition(c.Posicio);
            EditorRTF->setTextCursor(cur);
            break;
        }
    }
    // When the loop found no editable question and the caret is in none, this puts the focus on
    // OK.
    SeleccionaCampActual();
}

void tZ72FinestraEditorRTFPreguntes::BotoINTClick()
{
    // Accepted is the one result for which ObraPreguntesRTF writes the document back.
    done(QDialog::Accepted);
}

void tZ72FinestraEditorRTFPreguntes::BotoESCClick()
{
    const int r = MostraMissatge(TextAmbReserva(696, "¿Desea salir sin aceptar las respuestas?"), mtInformation,
                                 mbYes | mbNo, 0, windowTitle(), bdNo);
    // The window leaves without accepting whatever the answer: Yes as a cancel, No as a no.
    done(r == mrYes ? mrCancel : mrNo);
}

// Leaves parStream untouched unless the user accepts; false covers both a document that does not
// load and a window left without accepting.
bool tZ72FinestraEditorRTFPreguntes::ObraPreguntesRTF(QByteArray& parStream, const QString& parNomDocument,
                                                      bool parCalFerPreguntesGLOBALS)
{
    Q_UNUSED(parNomDocument);
    tZ72Opcions opcions;
    auto* f = CreaFinestra<tZ72FinestraEditorRTFPreguntes>(0, opcions);
    // Owns the window on every way out, and keeps it alive after exec so that the edited text can
    // still be read.
    std::unique_ptr<tZ72FinestraEditorRTFPreguntes> finestra(f);
    if (!f->EditorRTF->CarregaRTF(parStream))
        return false;
    f->PreparaCamps(parCalFerPreguntesGLOBALS);
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    if (f->exec() != QDialog::Accepted)
        return false;
    parStream = f->EditorRTF->DonaRTF();
    return true;
}

// True means that the caller can go on, also when there was nothing to ask; false means that the
// user left or that a load failed. parLocals may be null, and then local answers stay only in the
// document. An empty parGlobals means that the global questions have not been answered yet.
bool DemanaPreguntesRTF(tZ72EditorRTF* parEditor, QList<PreguntesList>* parLocals, int& parIndexLocal, int parOffset,
                        QList<PreguntesList>& parGlobals)
{
    if (!parEditor)
        return true;
    int globals = 0, locals = 0;
    for (const tZ72CampRTF& c : parEditor->Camps()) {
        if (c.EsPreguntaGlobal())
            ++globals;
        else if (c.EsPregunta())
            ++locals;
    }
    const bool localsBuida = !parLocals || parLocals->isEmpty();
    // Two globals and no locals open the window only while parGlobals is empty. One local opens it
    // even with the globals answered, and those then stay locked. An offset other than zero opens
    // it only if the local list is null or empty.
    if (!(globals + locals > 0 && (locals > 0 || parGlobals.isEmpty()) && (parOffset == 0 || localsBuida)))
        return true;
    QByteArray stream = parEditor->DonaRTF();
    if (!tZ72FinestraEditorRTFPreguntes::ObraPreguntesRTF(stream, QString(), parGlobals.isEmpty()))
        return false;
    parEditor->Neteja();
    if (!parEditor->CarregaRTF(stream))
        return false;
    parEditor->Reformata();
    // Taken before the loop, because the first answer stored makes the list non-empty and the
    // remaining globals would then be passed over.
    const bool primersGlobals = parGlobals.isEmpty();
    int localsTrobats = 0;
    for (const tZ72CampRTF& c : parEditor->Camps()) {
        if (c.EsPreguntaGlobal()) {
            if (primersGlobals) {
                PreguntesList p;
                p.Valor = c.Text;
                parGlobals << p;
            }
        } else if (c.EsPregunta() && parLocals) {
            // The list grows while the index points just past its end. From an empty list with
            // offset and index 0, the first answer brings size and index to 1 and the second to 2,
            // so the condition keeps holding.
            if (parOffset + parIndexLocal == parLocals->size()) {
                PreguntesList p;
                p.Valor = c.Text;
                parLocals->append(p);
                ++parIndexLocal;
            } else {
                // No caller passes such arguments: the answer replaces the record it points at.
                const qsizetype i = parIndexLocal + localsTrobats - globals;
                // An index outside the list drops the answer, and parIndexLocal does not advance
                // on this path.
                if (i >= 0 && i < parLocals->size())
                    (*parLocals)[i].Valor = c.Text;
            }
            ++localsTrobats;
        }
    }
    return true;
}
