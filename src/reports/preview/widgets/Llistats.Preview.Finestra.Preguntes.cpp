// The report preview window: print-time questions typed over the page.
#include "Llistats.Preview.Finestra.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.LlistesDef.Adjunts.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"

#include <QApplication>
#include <QCursor>
#include <QWheelEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include "Llistats.Preview.Finestra.Intern.h"

using namespace LLPreviewIntern;

// ---- Question edits ----

tPreguntaFormula::tPreguntaFormula(TLLPreviewF* parPreview, QWidget* parent) : tZ72Edit(parent), Preview(parPreview) {
    ManualINTRO = true;
    ManualRETRO = true;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kColorPregunta);
    setPalette(pal);
    setObjectName(QStringLiteral("tPreguntaFormula"));
    // Later edits reach Change on every text change. Code that loads a stored answer blocks
    // signals first, so that loading does not write back.
    connect(this, &QLineEdit::textChanged, this, &tPreguntaFormula::Change);
}

// Stores the answer in the report's or RTF page's own question list while the user types. The
// field can therefore be destroyed at the next redraw without losing it. IDPreg is an index into
// that list; with no owner or an index out of range the text is dropped.
void tPreguntaFormula::Change(const QString& parText) {
    QList<PreguntesList>* l = Informe != nullptr ? &Informe->LlistaEditPreguntesINDIVIDUALS
                              : RTF != nullptr   ? (EsPreguntaGLOBAL ? &RTF->LlistaEditPreguntesGLOBALS : &RTF->LlistaEditPreguntesINDIVIDUALS)
                                                 : nullptr;
    if (l != nullptr && IDPreg >= 0 && IDPreg < l->size()) (*l)[IDPreg].Valor = parText;
}

void tPreguntaFormula::focusInEvent(QFocusEvent* e) {
    tZ72Edit::focusInEvent(e);
    AntTextValor = text();
    // Queued, because the mouse press that gives the focus would otherwise place the caret and
    // undo the selection. The key handlers depend on this: a wholly selected answer lets Backspace
    // and End leave the field at once.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void tPreguntaFormula::focusOutEvent(QFocusEvent* e) {
    tZ72Edit::focusOutEvent(e);
    Surt();
}

// Runs on leaving the field and does nothing when the answer equals the one noted on entry.
// setText passes through Change, so a completed or cleared date reaches the list before the
// thumbnails, which paint the answers, are redrawn.
void tPreguntaFormula::Surt() {
    if (Resposta() == AntTextValor) return;
    if (Tipus() == tData) {
        // A partial date is completed from the reference date (the typed edit's own completion, today when
        // none is set); what cannot be a date is cleared.
        QString t = text();
        if (!Valida(t, false, false)) setText(QString());
        else setText(t);
    }
    if (Preview && Preview->ThumbsMostrats()) {
        Preview->AsseguraMiniaturaVisible();
        Preview->DibuixaMiniatures(true);
    }
}

// Covers the line edit with a multi-line editor, once; later calls return at once. The focus proxy
// lets callers keep using setFocus on the question itself. Change is connected after the text is
// set, so loading it stores nothing.
void tPreguntaFormula::FesMemo(const QString& parText) {
    if (Memo != nullptr) return;
    SetSimulaMemo(true);  // its height is the field's, not one line's
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("MemoPregunta"));
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setTabChangesFocus(true);
    Memo->setPalette(palette());
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setPlainText(parText);
    Memo->setGeometry(rect());
    setFocusProxy(Memo);
    Memo->installEventFilter(this);
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { Change(Memo->toPlainText()); });
}

QString tPreguntaFormula::Resposta() const { return Memo != nullptr ? Memo->toPlainText() : text(); }

// Saves the caret so that DibuixaPlana can hand it to the field that replaces this one. A start of
// -1 means no selection: a bare caret at 5 gives -1, 0, 5.
void tPreguntaFormula::DesaSeleccio(int& parInici, int& parMida, int& parCursor) const {
    if (Memo != nullptr) {
        const QTextCursor c = Memo->textCursor();
        parInici = c.hasSelection() ? c.selectionStart() : -1;
        parMida = c.hasSelection() ? c.selectionEnd() - c.selectionStart() : 0;
        parCursor = c.position();
        return;
    }
    parInici = selectionStart();
    parMida = int(selectedText().size());
    parCursor = cursorPosition();
}

void tPreguntaFormula::RestauraSeleccio(int parInici, int parMida, int parCursor) {
    if (Memo != nullptr) {
        QTextCursor c = Memo->textCursor();
        if (parInici >= 0 && parMida > 0) {
            c.setPosition(parInici);
            c.setPosition(parInici + parMida, QTextCursor::KeepAnchor);
        } else {
            // A text cursor refuses a position past the end of the text, so the caret is held to
            // the current length.
            c.setPosition(std::min(parCursor, int(Memo->toPlainText().size())));
        }
        Memo->setTextCursor(c);
        return;
    }
    if (parInici >= 0 && parMida > 0) setSelection(parInici, parMida);
    else setCursorPosition(parCursor);
}

// Finds the question behind a focus widget, which for a memo is the inner editor and not the
// question. Null, or a text editor that is not its parent's Memo, gives null.
tPreguntaFormula* tPreguntaFormula::De(QWidget* parWidget) {
    if (auto* q = qobject_cast<tPreguntaFormula*>(parWidget)) return q;
    if (parWidget != nullptr && qobject_cast<QPlainTextEdit*>(parWidget)) {
        auto* q = qobject_cast<tPreguntaFormula*>(parWidget->parentWidget());
        if (q != nullptr && q->Memo == parWidget) return q;
    }
    return nullptr;
}

void tPreguntaFormula::resizeEvent(QResizeEvent* e) {
    tZ72Edit::resizeEvent(e);
    if (Memo != nullptr) Memo->setGeometry(rect());
}

bool tPreguntaFormula::eventFilter(QObject* o, QEvent* e) {
    if (o == Memo) {
        switch (e->type()) {
        case QEvent::KeyPress: return TeclaMemo(static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
            AntTextValor = Resposta();
            QTimer::singleShot(0, Memo, [this] { Memo->selectAll(); });
            break;
        case QEvent::FocusOut:
            // Opening a context menu or switching to another window does not count as leaving the
            // question, so the date and thumbnail work of Surt is skipped then.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason &&
                static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
                Surt();
            break;
        default: break;
        }
    }
    return tZ72Edit::eventFilter(o, e);
}

// Returns true when the key is used up here, which keeps it from the editor. An empty answer
// counts as wholly selected, so Backspace in it goes to the previous question, and so does
// Backspace on a full selection, which is not deleted.
bool tPreguntaFormula::TeclaMemo(QKeyEvent* e) {
    const QString t = Memo->toPlainText();
    const QTextCursor c = Memo->textCursor();
    const bool totSeleccionat = t.isEmpty() || (c.selectionStart() == 0 && c.selectionEnd() == t.size());
    switch (e->key()) {
    case Qt::Key_End:
        if (totSeleccionat && Preview) {
            Preview->EditNumPag->setFocus();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A line break, unless the answer is empty, wholly selected, or already ends in a line break with
        // the caret after it: then the next question.
        if (totSeleccionat || (c.position() == t.size() && !c.hasSelection() && t.endsWith(u'\n'))) {
            if (Preview) Preview->PreguntaSeguent(this);
            return true;
        }
        return false;
    case Qt::Key_Backspace:
        if ((c.position() == 0 && !c.hasSelection()) || totSeleccionat) {
            if (Preview) Preview->PreguntaAnterior(this);
            return true;
        }
        return false;
    default: return false;
    }
}

// Plain returns swallow the key; the rest goes on to the base edit. Return moves to the next
// question, and Backspace at the left edge or on a full selection moves to the previous one.
void tPreguntaFormula::keyPressEvent(QKeyEvent* e) {
    const bool totSeleccionat = text().isEmpty() || selectedText() == text();
    switch (e->key()) {
    case Qt::Key_End:
        if (totSeleccionat && Preview) {
            Preview->EditNumPag->setFocus();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!EsMemo) return;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Preview) Preview->PreguntaSeguent(this);
        return;
    case Qt::Key_Backspace:
        if ((cursorPosition() == 0 && !hasSelectedText()) || totSeleccionat) {
            if (Preview) Preview->PreguntaAnterior(this);
            return;
        }
        break;
    default: break;
    }
    tZ72Edit::keyPressEvent(e);
}


// ---- Question edits ----

bool TLLPreviewF::TePreguntes() const {
    for (int i = 0; fDocument && i < fDocument->NumInformes(); ++i)
        if (!fDocument->Informe(i)->LlistaEditPreguntesINDIVIDUALS.isEmpty()) return true;
    for (int i = 0; fDocument && i < fDocument->ComponentCount(); ++i)
        if (auto* fu = dynamic_cast<const tLLFusionRTF*>(fDocument->Components(i)))
            for (int r = 0; r < fu->ComponentCount(); ++r)
                if (auto* pag = dynamic_cast<const tLLRTF*>(fu->Components(r));
                    pag != nullptr && (!pag->LlistaEditPreguntesINDIVIDUALS.isEmpty() || !pag->LlistaEditPreguntesGLOBALS.isEmpty()))
                    return true;
    return false;
}

// Handles a question mark met while a page is drawn. For a thumbnail it paints the stored answer,
// during a search it draws nothing, and otherwise it creates an input field over the page. False
// means the text is no readable mark or its question was not found.
bool TLLPreviewF::TractaMarcaPregunta(QPainter& p, const QString& parText, const QRect& parRect, bool parThumbs) {
    if (fDocument == nullptr) return false;
    tZ72MarcaPregunta m;
    if (!LlegeixMarcaPregunta(parText, *fDocument, m)) return false;
    if (m.PaginaRTF >= 0) return TractaMarcaPreguntaRTF(p, m, parRect, parThumbs);
    auto* inf = dynamic_cast<tLLInforme*>(fDocument->Components(m.Part));
    if (inf == nullptr) return false;
    if (m.Pregunta >= inf->LlistaEditPreguntesINDIVIDUALS.size()) return false;
    const QString resposta = inf->LlistaEditPreguntesINDIVIDUALS.at(m.Pregunta).Valor;
    if (parThumbs || SemaforEstaDinsBuscant) {
        if (parThumbs && !resposta.isEmpty()) {
            p.save();
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(Qt::white);
            // Drawing at a point places the baseline there, so the ascent is added to keep the
            // text inside the rectangle.
            p.drawText(QPointF(parRect.left(), parRect.top() + QFontMetricsF(p.font()).ascent()), resposta);
            p.restore();
        }
        return true;
    }
    tLLFormula* f = BuscaFormulaPregunta(*inf, m.Pregunta);
    if (f == nullptr) return false;
    auto* e = new tPreguntaFormula(this, ConteImatge);
    // Numbers run from 1 in drawing order. PreguntaSeguent, PreguntaAnterior and the focus restore
    // in DibuixaPlana find fields by them.
    e->Comptador = ++fComptadorPreguntes;
    e->IDPreg = m.Pregunta;
    e->Informe = inf;
    QFont font(f->Fuente.Name);
    font.setPointSizeF(std::max(1.0, f->Fuente.Punts()));
    font.setBold(f->Fuente.Style & 1);
    font.setItalic(f->Fuente.Style & 2);
    switch (f->TipoCampo) {
    case tLLtcpNumerico: e->SetTipus(tNumeric); break;
    case tLLtcpMonedaPrograma: e->SetTipus(tMoneda); break;
    case tLLtcpFecha: e->SetTipus(tData); break;
    case tLLtcpHora: e->SetTipus(tHora); break;
    case tLLtcpMemorandum:
        e->SetTipus(tMemorandum);
        e->EsMemo = true;
        break;
    default: e->SetTipus(tCaracter); break;
    }
    e->SetMaxLength(f->Longitud);
    e->Longitud = f->Longitud & 0xFF;
    if (f->Decimales != -1) e->LongitudDecimals = f->Decimales;
    e->setFont(font);
    e->blockSignals(true);
    e->setText(resposta);
    e->blockSignals(false);
    const QSize wh = CmAPixels(f->WidthCm, f->HeightCm);
    e->RealLeft = parRect.left();
    e->RealTop = parRect.top() - 1;
    e->RealWidth = wh.width() + 3;
    // A memo keeps the proportions of its field: 200 by 100 pixels gives a width of 203 and a
    // height of 203 * 100 / 200 = 101. The zero test protects the division.
    e->RealHeight = e->EsMemo && wh.width() != 0 ? e->RealWidth * wh.height() / wh.width() : QFontMetrics(font).height() + 4;
    e->RealFontSize = int(std::lround(font.pointSizeF()));
    e->installEventFilter(this);
    if (e->EsMemo) {
        // The question's own keys come after the window's: the window's filter goes on last.
        e->FesMemo(resposta);
        e->Memo->installEventFilter(this);
    }
    Preguntes.push_back(e);
    return true;
}

bool TLLPreviewF::TractaMarcaPreguntaRTF(QPainter& p, const tZ72MarcaPregunta& m, const QRect& parRect, bool parThumbs) {
    auto* pag = dynamic_cast<tLLRTF*>(fDocument->Components(m.Part)->Components(m.PaginaRTF));
    if (pag == nullptr) return false;
    QList<PreguntesList>& llista = m.Global ? pag->LlistaEditPreguntesGLOBALS : pag->LlistaEditPreguntesINDIVIDUALS;
    if (m.Pregunta >= llista.size()) return false;
    const QString resposta = llista.at(m.Pregunta).Valor;
    if (parThumbs || SemaforEstaDinsBuscant) {
        if (parThumbs && !resposta.isEmpty()) {
            p.save();
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(Qt::white);
            p.drawText(QPointF(parRect.left(), parRect.top() + QFontMetricsF(p.font()).ascent()), resposta);
            p.restore();
        }
        return true;
    }
    // A one-line text question in the page's font, as wide as the characters its field reserved.
    auto* e = new tPreguntaFormula(this, ConteImatge);
    e->Comptador = ++fComptadorPreguntes;
    e->IDPreg = m.Pregunta;
    e->EsPreguntaGLOBAL = m.Global;
    e->RTF = pag;
    const QFont font = p.font();
    e->SetTipus(tCaracter);
    // The question's field: the one of its kind whose count in the page is the question's number.
    int amplada = 0;
    // The id counts from 1 among the page's questions of the same kind: id 2 with Global set picks
    // the second global question and ignores the individual ones between.
    const int id = llista.at(m.Pregunta).PREGF_IdFormula.toInt();
    if (tZ72DocumentRTF* d = pag->DocumentDisseny()) {
        int n = 0;
        for (const tZ72CampRTF& c : d->Camps())
            if (c.EsPregunta() && c.EsPreguntaGlobal() == m.Global && ++n == id) amplada = c.AmpladaCaracters();
    }
    if (amplada <= 0) amplada = 20;
    e->SetMaxLength(amplada);
    e->Longitud = amplada & 0xFF;
    e->setFont(font);
    e->blockSignals(true);
    e->setText(resposta);
    e->blockSignals(false);
    e->RealLeft = parRect.left();
    e->RealTop = parRect.top() - 1;
    // The wider of the mark and the reserved characters wins: 10 characters of 8 pixels give 80 +
    // 3 = 83 when the mark is narrower.
    e->RealWidth = std::max(parRect.width(), QFontMetrics(font).horizontalAdvance(QLatin1Char('X')) * amplada) + 3;
    e->RealHeight = QFontMetrics(font).height() + 4;
    e->RealFontSize = std::max(1, int(std::lround(font.pointSizeF())));
    e->installEventFilter(this);
    Preguntes.push_back(e);
    return true;
}

// Scales the stored 100 % positions to the current zoom: a left of 100 at 150 becomes 150. Font
// sizes are cut down, so 9 points become 13, and a one-line field takes its height from that font
// and not from RealHeight. New children of a visible parent stay hidden until show is called.
void TLLPreviewF::ColocaPreguntes() {
    for (auto& q : Preguntes) {
        if (!q) continue;
        QFont f = q->font();
        f.setPointSize(std::max(1, int(std::trunc(q->RealFontSize * Zoom / 100))));
        q->setFont(f);
        const int alt = q->EsMemo ? int(std::lround(q->RealHeight * Zoom / 100)) : QFontMetrics(f).height() + 6 - 2;
        q->setGeometry(int(std::lround(q->RealLeft * Zoom / 100)), int(std::lround(q->RealTop * Zoom / 100)),
                       int(std::lround(q->RealWidth * Zoom / 100)), alt);
        q->show();
        q->raise();
    }
}

void TLLPreviewF::AlliberaPreguntes() {
    for (auto& q : Preguntes)
        if (q) {
            // Deletion is deferred because the call can come from a key handler of one of these
            // fields: Return turns the page, and the redraw releases the field still handling the
            // key.
            q->hide();
            q->deleteLater();
        }
    Preguntes.clear();
}

void TLLPreviewF::EnfocaPrimeraPregunta() {
    for (auto& q : Preguntes)
        if (q) {
            q->setFocus();
            return;
        }
}

void TLLPreviewF::EnfocaDarreraPregunta() {
    for (auto it = Preguntes.rbegin(); it != Preguntes.rend(); ++it)
        if (*it) {
            (*it)->setFocus();
            return;
        }
}

// Goes to the field numbered one higher, or else turns pages until one has questions. The number
// is read first, since turning the page releases parDes.
void TLLPreviewF::PreguntaSeguent(tPreguntaFormula* parDes) {
    const int comptador = parDes->Comptador;
    for (auto& q : Preguntes)
        if (q && q->Comptador == comptador + 1) {
            q->setFocus();
            return;
        }
    while (SegPlana->isEnabled()) {
        // Drawing the new page refills Preguntes, so the test below sees that page's questions.
        VesAPlana(FPlanaActual + 1);
        if (!Preguntes.empty()) {
            EnfocaPrimeraPregunta();
            return;
        }
        if (B && B->EstaTotImpres() && FPlanaActual >= B->NumPlanaDocument()) break;
    }
    EditNumPag->setFocus();
}

// The reverse of PreguntaSeguent, landing on the last question of an earlier page. Both numbers
// are read before any page change releases parDes. With index 0 in its list and no earlier field
// on the page, the focus stays where it is.
void TLLPreviewF::PreguntaAnterior(tPreguntaFormula* parDes) {
    const int comptador = parDes->Comptador;
    const int id = parDes->IDPreg;
    for (auto& q : Preguntes)
        if (q && q->Comptador == comptador - 1) {
            q->setFocus();
            return;
        }
    if (id == 0) return;
    const int inici = FPlanaActual;
    while (AntPlana->isEnabled() && FPlanaActual > 1) {
        VesAPlana(FPlanaActual - 1);
        if (!Preguntes.empty()) {
            EnfocaDarreraPregunta();
            return;
        }
    }
    // Pages were turned without finding a question, so the field that had the focus is gone and
    // the page number takes it.
    if (FPlanaActual != inici) EditNumPag->setFocus();
}
