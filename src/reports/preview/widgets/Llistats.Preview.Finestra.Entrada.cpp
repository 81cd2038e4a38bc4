// The report preview window: the mouse on the page and the keys.
#include "Llistats.Preview.Finestra.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.LlistesDef.Adjunts.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Impressores.h"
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
#include <QHelpEvent>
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

// ---- Mouse on the page ----

void TLLPreviewF::MouImatge(QMouseEvent* e) {
    if (!B) return;
    const QPoint pos = e->position().toPoint();
    // The field lookup waits until the page thread has finished, and runs only with hints switched
    // on both in the settings and by the button.
    if (!B->ThreadEnMarxa() && ExisteixGLOB() && GLOB().HintAPreviewActiu && BotoHint->isEnabled()) BuclePreviewBuscaDadesHintFormula(pos);
    if (B->Meta.EsPreviewCorrespondencia) {
        Imatge->unsetCursor();
        auto& a = B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
        // The selected attachment is worked out anew on each move, with -1 for none. Edges count
        // as inside, and where rectangles overlap the first one wins. The position is compared
        // unscaled, so Coordenades must be in image pixels at the current zoom.
        a.NumeroAdjuntSeleccionat = -1;
        for (size_t i = 0; i < a.Coordenades.size(); ++i) {
            const tZ72RectPlana& r = a.Coordenades[i];
            if (pos.x() >= r.Left && pos.x() <= r.Right && pos.y() >= r.Top && pos.y() <= r.Bottom) {
                a.NumeroAdjuntSeleccionat = int(i);
                Imatge->setCursor(Qt::PointingHandCursor);
                break;
            }
        }
    }
}

// Finds the report field under the mouse, remembers its jump target for ClicImatge and shows its
// card.
void TLLPreviewF::BuclePreviewBuscaDadesHintFormula(QPoint parPuntImatge) {
    if (!HiHaProveidorHintPreview() || fDocument == nullptr || !fDocument->vLlistaCamps) return;
    // An exception from the lookup or from building the card ends here, so none leaves the mouse
    // handler for Qt's event loop.
    try {
        // From image pixels to page pixels at 100 %, then 4 pixels down: at zoom 200 the point
        // (300, 500) becomes (150, 254).
        const QPoint p(int(std::lround(parPuntImatge.x() * 100 / Zoom)), int(std::lround(parPuntImatge.y() * 100 / Zoom)) + 4);
        tZ72DadesHintPreview dades;
        const int i = BuscaCampHint(*fDocument, p, dades);
        if (i < 0) {
            // Off any field the jump target is dropped, so a click cannot follow the field left
            // behind. Resetting the last field to -1 lets the same card appear again when the
            // mouse returns to it.
            fLlistaCongeladaTaula = 0;
            fLlistaCongeladaClau.clear();
            HintText.clear();
            HintUltimCampMostrat = -1;
            AmagaHintPreview();
            return;
        }
        TaulaiCampsPerDefecteHintAPreview = dades.CampsPerDefecte.join(u';');
        HintAPreviewIcona = dades.Icona;
        QString titol = dades.Titol;
        SeparaIconaTitol(titol, HintAPreviewIcona);
        HintApreviewLinksActivats = dades.LinksActivats;
        const QFont negreta(QStringLiteral("Tahoma"), 8, QFont::Bold), normal(QStringLiteral("Tahoma"), 8);
        // A card of a header alone is still HTML: its "&" and "<" are escaped like the rows'.
        const QString html = dades.Titols.isEmpty() ? EscapaTextHint(titol) : ConstrueixHintHTML(dades, [&](const QString& t, bool b) {
            return QFontMetrics(b ? negreta : normal).horizontalAdvance(t);
        });
        // Set on each move over a field, before the test below, so that a click follows the field
        // under the mouse even when the card is not shown again.
        fLlistaCongeladaTaula = dades.TaulaSalt;
        fLlistaCongeladaClau = dades.ClauSalt;
        // The card is renewed for another field, or after more than 32 pixels sideways: shown at x
        // = 100, it stays at 132 and is renewed at 133. Vertical movement within the same field
        // does not count.
        if (isVisible() && (i != HintUltimCampMostrat || std::abs(parPuntImatge.x() - HintUltimCP.x()) > 32)) {
            HintUltimCampMostrat = i;
            HintUltimCP = parPuntImatge;
            HintText = html;
            // The card goes through the program's hint window as a rich hint ("+*"), shown when the
            // mouse rests, on the card's own ground colour.
            AmagaHintPreview();
            if (dades.Color.isValid()) {
                QPalette pal = QToolTip::palette();
                // Keeps the normal ground colour before the card's own replaces it.
                // AmagaHintPreview has just restored the palettes and emptied this variable, so
                // the colour read here is not that of an earlier card.
                if (!HintAPreviewColor.isValid()) HintAPreviewColor = pal.color(QPalette::ToolTipBase);
                pal.setColor(QPalette::ToolTipBase, dades.Color);
                QToolTip::setPalette(pal);
                QPalette app = QApplication::palette();
                app.setColor(QPalette::ToolTipBase, dades.Color);
                QApplication::setPalette(app);
            }
            Imatge->setToolTip(QStringLiteral("+*") + html);
            // The event is posted, not sent: Qt takes ownership of it and delivers it once control
            // is back in the event loop.
            QCoreApplication::postEvent(Imatge, new QHelpEvent(QEvent::ToolTip, parPuntImatge, Imatge->mapToGlobal(parPuntImatge)));
        }
    } catch (...) {
    }
}

// Removes the card in either form, Qt's tooltip or a visible top-level window named TZ72Hint, and
// undoes its colour.
void TLLPreviewF::AmagaHintPreview() {
    if (Imatge) Imatge->setToolTip(QString());
    QToolTip::hideText();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TZ72Hint") && w->isVisible()) w->hide();
    // Valid only while a coloured card has changed the palettes. It is emptied after both are
    // restored, so a second call leaves them alone.
    if (HintAPreviewColor.isValid()) {
        QPalette pal = QToolTip::palette();
        pal.setColor(QPalette::ToolTipBase, HintAPreviewColor);
        QToolTip::setPalette(pal);
        QPalette app = QApplication::palette();
        app.setColor(QPalette::ToolTipBase, HintAPreviewColor);
        QApplication::setPalette(app);
        HintAPreviewColor = QColor();
    }
}

void TLLPreviewF::ClicImatge(QMouseEvent* e) {
    // HintApreviewLinksActivats is refreshed by the field last found under the mouse, and it gates
    // everything below, the zoom click included.
    if (Imprimiendo() || !HintApreviewLinksActivats || !B) return;
    // With hints on, clicks belong to them: a left click on a field with a jump target closes the
    // preview with its own result code, and no click reaches the attachments or the zoom.
    if (ExisteixGLOB() && GLOB().HintAPreviewActiu && BotoHint->isEnabled()) {
        if (e->button() == Qt::LeftButton && fLlistaCongeladaTaula != 0 && !fLlistaCongeladaClau.isEmpty()) done(ResultatPreviewCongelada);
        return;
    }
    auto& a = B->Meta.Parametres_LinkAdjunt_METAFILE_EnviosCorrespondencia;
    if (B->Meta.EsPreviewCorrespondencia && !a.Coordenades.empty()) {
        const QPoint pos = e->position().toPoint();
        for (size_t i = 0; i < a.Coordenades.size(); ++i) {
            const tZ72RectPlana& r = a.Coordenades[i];
            if (pos.x() >= r.Left && pos.x() <= r.Right && pos.y() >= r.Top && pos.y() <= r.Bottom) {
                if (e->button() == Qt::LeftButton) ObreAdjunt(int(i));
                else if (e->button() == Qt::RightButton) {
                    // The number is stored before the menu opens, because popup() returns without
                    // waiting for a choice.
                    a.NumeroAdjuntSeleccionat = int(i);
                    PopUpMenuFitxerAdjunt->popup(e->globalPosition().toPoint());
                }
                return;
            }
        }
    }
    if (e->button() != Qt::LeftButton) return;
    if (AlgorismeZoom == taz_Plana) {
        // The clicked point is kept as a fraction of the image, since ClickMidesPlana(Real)
        // changes the zoom and pixel positions would no longer match. An image without width gives
        // 0 instead of a division by zero.
        const double fx = Imatge->width() > 0 ? e->position().x() / Imatge->width() : 0;
        const double fy = Imatge->height() > 0 ? e->position().y() / Imatge->height() : 0;
        ClickMidesPlana(Real);
        QScrollBar* h = Contenedor->horizontalScrollBar();
        QScrollBar* v = Contenedor->verticalScrollBar();
        h->setValue(int(std::trunc(h->maximum() * fx + (fx * h->pageStep()) - Contenedor->viewport()->width() / 2 + fx * 0)));
        // Maximum plus page step is the full height; the clicked height is brought to the middle
        // of the viewport. With maximum 700, page step 300, viewport 300 and a click halfway down:
        // 1000 * 0.5 - 150 = 350. The scroll bar itself limits values outside its range.
        v->setValue(int(std::trunc((v->maximum() + v->pageStep()) * fy - Contenedor->viewport()->height() / 2)));
    } else {
        ClickMidesPlana(Plana);
    }
}


// ---- Keys ----

void TLLPreviewF::keyPressEvent(QKeyEvent* e) {
    if (!TractaTecla(e, this)) QDialog::keyPressEvent(e);
}

bool TLLPreviewF::eventFilter(QObject* o, QEvent* e) {
    // Keys pressed in a watched widget come here first. True keeps them from the widget; false
    // lets it have them, which is how typing reaches the edit fields.
    if (e->type() == QEvent::KeyPress && isVisible()) return TractaTecla(static_cast<QKeyEvent*>(e), o);
    if (e->type() == QEvent::Wheel) {
        // Alt held: nothing; Shift with the thumbnails shown: they move by a page.
        auto* w = static_cast<QWheelEvent*>(e);
        if (w->modifiers() & Qt::AltModifier) return true;
        if ((w->modifiers() & Qt::ShiftModifier) && ThumbsMostrats()) {
            QScrollBar* b = ThumbsScrollBarV;
            b->setValue(w->angleDelta().y() < 0 ? std::min(b->maximum(), b->value() + b->pageStep()) : b->value() - b->pageStep());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TLLPreviewF::CanviaPaginaPerTecla(int parDelta) { VesAPlana(FPlanaActual + parDelta); }

// Returns true when the key is used up, even if the command behind it is disabled, and false when
// the focused widget should get it.
bool TLLPreviewF::TractaTecla(QKeyEvent* e, QObject* parOrigen) {
    // Other modifier bits are dropped so that the exact comparisons below hold: PageUp on the
    // numeric keypad carries a keypad bit and would otherwise differ from NoModifier.
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    auto* pregunta = tPreguntaFormula::De(QApplication::focusWidget());
    const bool enBusca = QApplication::focusWidget() == EditBusca;
    // Escape is tested before the printing check, so it closes the preview even while printing,
    // when all other keys are swallowed.
    if (e->key() == Qt::Key_Escape) {
        ForzarSortidaQuanEstemMostrarUnAdjunt = true;
        done(4);
        return true;
    }
    if (Imprimiendo()) return true;
    if (e->key() == Qt::Key_Z && mod == (Qt::ControlModifier | Qt::AltModifier)) {
        setWindowTitle(Opcio(fDocument, "NombreDocumento"));
        return true;
    }
    QScrollBar* h = Contenedor->horizontalScrollBar();
    QScrollBar* v = Contenedor->verticalScrollBar();
    // Scroll distance for the arrows: Shift one single step, Ctrl the shorter side of the
    // viewport, otherwise ten single steps. With a single step of 20 and a viewport of 800 x 600
    // these are 20, 600 and 200. Shift wins over Ctrl.
    const int pas = mod & Qt::ShiftModifier ? h->singleStep() : mod & Qt::ControlModifier ? (Contenedor->viewport()->width() < Contenedor->viewport()->height() ? Contenedor->viewport()->width() : Contenedor->viewport()->height()) : h->singleStep() * 10;
    switch (e->key()) {
    case Qt::Key_Space:
        if (enBusca || pregunta) return false;
        {
            // Space acts as a left click on the top left corner of the page, so it follows the
            // same rules as the mouse in ClicImatge.
            QMouseEvent clic(QEvent::MouseButtonPress, QPointF(0, 0), Imatge->mapToGlobal(QPointF(0, 0)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            ClicImatge(&clic);
        }
        return true;
    case Qt::Key_PageUp:
        if (ThumbsMostrats() && mod == Qt::ShiftModifier) {
            ThumbsScrollBarV->setValue(ThumbsScrollBarV->value() - 1000);
            return true;
        }
        if (mod == Qt::ControlModifier) {
            VesAPlana(1);
            return true;
        }
        if (mod == Qt::NoModifier) {
            CanviaPaginaPerTecla(-1);
            return true;
        }
        return false;
    case Qt::Key_PageDown:
        if (ThumbsMostrats() && mod == Qt::ShiftModifier) {
            ThumbsScrollBarV->setValue(ThumbsScrollBarV->value() + 1000);
            return true;
        }
        if (mod == Qt::ControlModifier) {
            // Ctrl+PageDown asks for the highest possible number and relies on VesAPlana to stop
            // at the last page.
            VesAPlana(INT_MAX);
            return true;
        }
        if (mod == Qt::NoModifier) {
            // On a disabled next-page button the key does nothing but is still used up.
            if (SegPlana->isEnabled()) CanviaPaginaPerTecla(1);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (pregunta && !(pregunta->text().isEmpty() || pregunta->selectedText() == pregunta->text())) return false;
        if (pregunta) return false;
        if (Imprimir->isEnabled()) ImprimirClick();
        return true;
    case Qt::Key_Home:
        if (pregunta) return false;
        EnfocaPrimeraPregunta();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (enBusca || pregunta || AlgorismeZoom == taz_Plana) return false;
        h->setValue(h->value() + (e->key() == Qt::Key_Left ? -pas : pas));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A memo question needs these keys to move between its lines; a single-line one lets them
        // through to the search, the pages or the scrolling.
        if (pregunta && pregunta->EsMemo) return false;
        if (BuscaObert()) {
            QToolButton* b = e->key() == Qt::Key_Up ? BotoBuscaAnt : BotoBuscaSeg;
            if (b->isEnabled()) BuscaText(e->key() == Qt::Key_Up ? 1 : 2);
            // BuscaText disables the search bar while it works, and Qt takes the focus from a
            // disabled widget; without this the next key would not reach the search field.
            if (!QApplication::focusWidget()) EditBusca->setFocus();
            return true;
        }
        if (AlgorismeZoom == taz_Plana) {
            CanviaPaginaPerTecla(e->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        v->setValue(v->value() + (e->key() == Qt::Key_Up ? -pas : pas));
        return true;
    case Qt::Key_F2:
        if (Z72BotoF2->isEnabled()) Z72BotoF2->click();
        return true;
    case Qt::Key_F3:
        if (Z72BotoF3->isEnabled()) ObreTancaBusca();
        return true;
    case Qt::Key_F4:
        if (Z72BotoF4->isEnabled()) TractamentExportacio(mod & Qt::ShiftModifier);
        return true;
    case Qt::Key_F5:
        // The visibility test matters for F5 to F7: the open search bar hides these three buttons,
        // and their keys then do nothing.
        if (BotoThumbs->isEnabled() && BotoThumbs->isVisible()) BotoThumbs->click();
        return true;
    case Qt::Key_F6:
        if (BotoPautat->isEnabled() && BotoPautat->isVisible()) BotoPautat->click();
        return true;
    case Qt::Key_F7:
        if (BotoHint->isEnabled() && BotoHint->isVisible()) BotoHint->click();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // In the search field, a question or the page number these are characters to type, so they
        // do not zoom.
        if (enBusca || pregunta || parOrigen == EditNumPag) return false;
        ClickMidesPlana(e->key() == Qt::Key_Plus ? FerGran : FerPetit);
        return true;
    default: return false;
    }
}
