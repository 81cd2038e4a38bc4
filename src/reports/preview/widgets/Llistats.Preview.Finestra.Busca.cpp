// The report preview window: searching the printed text.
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

// ---- Search ----

bool TLLPreviewF::BuscaObert() const { return PanelBuscar->isVisible(); }

// Toggles the search bar. The zoom, thumbnail, grid and hint buttons are hidden while it is open,
// and TancaBusca brings them back, so the two button lists must stay the same.
void TLLPreviewF::ObreTancaBusca() {
    if (!Z72BotoF3->isEnabled()) return;
    if (BuscaObert()) {
        TancaBusca();
        return;
    }
    PanelBuscar->show();
    PanelBuscar->raise();
    for (QWidget* w : {static_cast<QWidget*>(BotoThumbs), static_cast<QWidget*>(BotoPautat), static_cast<QWidget*>(BotoHint),
                       static_cast<QWidget*>(FerPetit), static_cast<QWidget*>(FerGran), static_cast<QWidget*>(Plana),
                       static_cast<QWidget*>(Amplada), static_cast<QWidget*>(Real)})
        w->hide();
    Z72BotoF3->SetTipusImatge(tBoto_F3_Desactivat);
    Z72BotoF3->setToolTip(H(5006, "Terminar la búsqueda (F3)"));
    BotoBuscaSeg->setEnabled(!EditBusca->text().trimmed().isEmpty());
    BotoBuscaAnt->setEnabled(BotoBuscaSeg->isEnabled());
    EditBusca->setFocus();
}

void TLLPreviewF::TancaBusca() {
    // Read before hide(), because this may also run with the bar already closed: only a bar that
    // was really open moves the focus and repaints the page.
    const bool estava = PanelBuscar->isVisible();
    PanelBuscar->hide();
    // The first three buttons stay hidden for a document named Z72Contrato; the zoom buttons come
    // back for every document.
    for (QWidget* w : {static_cast<QWidget*>(BotoThumbs), static_cast<QWidget*>(BotoPautat), static_cast<QWidget*>(BotoHint),
                       static_cast<QWidget*>(FerPetit), static_cast<QWidget*>(FerGran), static_cast<QWidget*>(Plana),
                       static_cast<QWidget*>(Amplada), static_cast<QWidget*>(Real)})
        w->setVisible(Opcio(fDocument, "NombreDocumento") != QLatin1String("Z72Contrato") ||
                      (w != BotoThumbs && w != BotoPautat && w != BotoHint));
    Z72BotoF3->SetTipusImatge(tBoto_F3);
    Z72BotoF3->setToolTip(H(5005, "Buscar (F3)"));
    EditBusca->clear();
    LabelBusca->setText(T(114, "Buscar"));
    // The search state on the page is cleared before DibuixaPlana below, so that the repaint has
    // no text left to mark.
    if (B) {
        B->Meta.CadenaARemarcar.clear();
        B->Meta.NumCoincidenciaARemarcar = 0;
    }
    if (estava) {
        EditNumPag->setFocus();
        if (isVisible()) DibuixaPlana();
    }
}

// Message ids: 117 search unavailable, 116 interrupted, 119 text not found, any other (BuscaText
// passes 120) no more matches.
void TLLPreviewF::MostraMissatgeBusca(int parId) {
    UltimMissatgeBusca = parId;
    const char* reserva = parId == 117   ? "La búsqueda no está disponible"
                          : parId == 116 ? "Búsqueda interrumpida"
                          : parId == 119 ? "No se ha encontrado el texto en el documento"
                                         : "No hay más coincidencias";
    // An empty result for the id means the language texts have no entry, and the built-in text is
    // shown instead.
    if (TextIdiomaOReserva(parId, QString()).isEmpty()) MostraMissatge(QString::fromUtf8(reserva), 2, 4, 0, T(114, "Buscar"), 0);
    else MostraMissatgeId(parId, 2, 4, 0, 114, 0);
}

// Searches by playing pages back with Draw and reading the match counter afterwards: not zero
// means a hit. Mode 0 starts from page 1, mode 1 goes to the previous match, mode 2 to the next.
void TLLPreviewF::BuscaText(int parMode) {
    if (!B) return;
    if (!B->Caches.Cache->Activada()) {
        MostraMissatgeBusca(117);
        return;
    }
    // progres() runs the event loop, so a key or click can call this method again while it is
    // still working; the flag turns such a nested call away.
    if (SemaforEstaDinsBuscant) return;
    SemaforEstaDinsBuscant = true;
    PanelBuscar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This image is never shown. Drawing on it is only the way to have the text records walked and
    // the matches counted.
    QImage fora(TamanyPlana, QImage::Format_RGB32);
    tZ72Metafile& meta = B->Meta;
    auto dibuixa = [&] {
        QPainter p(&fora);
        meta.Draw(p, QRectF(QPointF(0, 0), QSizeF(TamanyPlana)));
    };
    auto progres = [&](int n) {
        LabelBusca->setText(T(115, "Buscando %1 de %2").arg(QString::number(n), QString::number(B->NumPlanaDocument())));
        QCoreApplication::processEvents();
    };
    // A page counts as loaded only when its own number comes back, and only while the window and
    // the search bar are still open, since the user may close either during progres().
    auto carrega = [&](int r) {
        const int c = B->CarregaPlana(r, false);
        return c == r && fResultatModal == 0 && BuscaObert();
    };
    int r = EditNumPag->TextSenseFormat().toInt();
    // An empty or non-numeric page field gives 0, and the search then starts from the page on
    // display.
    if (r == 0) r = FPlanaActual;
    if (parMode == 0) {
        meta.NumCoincidenciaARemarcar = 0;
        r = 1;
    }
    // The match number belongs to the old text, so a changed text starts again from 0.
    if (EditBusca->text() != meta.CadenaARemarcar) {
        meta.CadenaARemarcar = EditBusca->text();
        meta.NumCoincidenciaARemarcar = 0;
    }
    bool trobat = false;
    if (!meta.CadenaARemarcar.trimmed().isEmpty()) {
        if (parMode == 1) {
            // With match 3 marked, the previous one is match 2 of the same page and no page is
            // loaded. From match 1 or 0 the search goes back page by page.
            if (meta.NumCoincidenciaARemarcar >= 2) {
                --meta.NumCoincidenciaARemarcar;
                trobat = true;
            } else {
                for (;;) {
                    --r;
                    if (r <= 0) break;
                    if (!carrega(r)) break;
                    // Counting leaves the number of matches, which is also the number of the last
                    // one: a page with 4 hits leaves 4, and the next step back goes to 3.
                    meta.NumCoincidenciaARemarcar = -1;
                    dibuixa();
                    if (meta.NumCoincidenciaARemarcar > 0) {
                        progres(r);
                        trobat = true;
                        break;
                    }
                }
            }
        } else {
            const int s = meta.NumCoincidenciaARemarcar;
            ++meta.NumCoincidenciaARemarcar;
            bool pot = true;
            if (parMode == 2) {
                B->CarregaPlana(r, false);
                // Tries the match after the marked one on the same page. If match 2 was the last
                // there, asking for 3 leaves 0 and the loop below goes on to match 1 of the next
                // page.
                meta.NumCoincidenciaARemarcar = s + 1;
                dibuixa();
            } else {
                pot = carrega(r);
                meta.NumCoincidenciaARemarcar = 1;
                if (pot) dibuixa();
            }
            while (pot) {
                if (meta.NumCoincidenciaARemarcar != 0) {
                    trobat = true;
                    break;
                }
                progres(r);
                // The last page number is final only once the whole document is produced; until
                // then the search keeps asking for further pages. The old match number is put back
                // when there is no further hit.
                if (B->EstaTotImpres() && r >= B->NumPlanaDocument()) {
                    meta.NumCoincidenciaARemarcar = s;
                    break;
                }
                ++r;
                if (!carrega(r)) {
                    meta.NumCoincidenciaARemarcar = s;
                    break;
                }
                meta.NumCoincidenciaARemarcar = 1;
                dibuixa();
            }
        }
    }
    QApplication::restoreOverrideCursor();
    LabelBusca->setText(T(114, "Buscar"));
    bool canvi = false;
    if (trobat) {
        EditNumPag->setText(QString::number(r));
        if (r != FPlanaActual && r != 0) {
            FPlanaActual = r;
            canvi = true;
        }
    }
    SemaforEstaDinsBuscant = false;
    // Draw uses the counter both as input and as result, so it is saved over the repaint; the next
    // step counts from it.
    const int marca = meta.NumCoincidenciaARemarcar;
    if (fResultatModal == 0) {
        MostraPlanaActual();
        meta.NumCoincidenciaARemarcar = marca;
    }
    if (canvi) {
        Contenedor->horizontalScrollBar()->setValue(0);
        Contenedor->verticalScrollBar()->setValue(0);
    }
    if (trobat) {
        QScrollBar* v = Contenedor->verticalScrollBar();
        // The match position is scaled from 100 % to the current zoom, with a margin of 30 page
        // pixels. At zoom 150, a match at 600 lies at 900 with margin 45; scrolling up sets 855,
        // and in a viewport 500 high scrolling down sets 445.
        const int y = int(std::trunc(meta.CoincidenciaCoordY * Zoom / 100));
        const int m = int(std::trunc(Zoom * 30 / 100));
        if (y < v->value() + m) v->setValue(y - m);
        if (v->value() + Contenedor->viewport()->height() - m < y) v->setValue(y + m - Contenedor->viewport()->height());
        if (parMode == 0) {
            BotoBuscaAnt->setEnabled(false);
            BotoBuscaSeg->setEnabled(true);
        } else if (parMode == 1) {
            BotoBuscaSeg->setEnabled(true);
        } else {
            BotoBuscaAnt->setEnabled(true);
        }
    } else if (fResultatModal == 0) {
        // The reasons are tested in order: cache switched off, bar closed during the search, then
        // nothing found at all or nothing more in this direction.
        const int id = !B->Caches.Cache->Activada() ? 117 : !BuscaObert() ? 116 : parMode == 0 ? 119 : 120;
        if (id == 120) (parMode == 1 ? BotoBuscaAnt : BotoBuscaSeg)->setEnabled(false);
        // Enabled before the message, because the line after this block is reached only when the
        // message call returns.
        PanelBuscar->setEnabled(true);
        MostraMissatgeBusca(id);
    }
    PanelBuscar->setEnabled(true);
    Imatge->update();
    AcabaCanviPlana();
}
