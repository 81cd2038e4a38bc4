/*
 * Builds the designer's two side panels: the property panel, with one row of editors per property
 * of the selected objects, and the structure tree, with one node per component of the document. A
 * selection in the tree brings the right report, page or PDF to the surface, marks the sprites and
 * then reloads the property panel. An edited value returns through LLObjProcessaValor to all the
 * selected objects, and a changed expression or query is compiled again. The panels reach each
 * other through the designer. Two flags, SemaforCarregantPropietats and fSemafor, keep changes
 * made by the code from being handled as the user's.
 */
#include "Llistats.GeneradorF.h"

#include "Llistats.Generador.Estructura.h"
#include "Llistats.Generador.Intercanvi.h"
#include "Llistats.Generador.Regla.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Util.Opcions.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QItemSelection>
#include <QSignalBlocker>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// The program-wide expression builder, which ExecutaConstructor uses when the designer has no
// handler of its own.
tOnMostraConstructorExpressions OnConstructorExpressionsPrograma;
std::function<void(tLLDocument&, QWidget*)> OnPreviewDocumentGenerador;

namespace {
const QString kNoDisponible = QStringLiteral("No está disponible todavía.");
}  // namespace

// ===================== Property panel =====================

void tLLCombo::AjustaTipus(tLLTipusCombo t, const tLLContextLlistes& c) {
    TipusCombo = t;
    // The leading :: calls the free function of the same name, which returns the entries; without
    // it the method would look for itself. Entrades and the combo's items must keep the same order
    // and count, since the chosen index is later used to read the value from Entrades.
    Entrades = ::AjustaTipus(t, c);
    clear();
    for (size_t i = 0; i < Entrades.size(); ++i) {
        QString text = Entrades[i].Text;
        // Colour names come from consecutive texts: entry 0 is text 4500, entry 3 is text 4503.
        if (t == tLLtcColor) text = c.Text(4500 + int(i));
        addItem(text, Entrades[i].Valor);
        if (t == tLLtcColor) {
            const qint32 v = Entrades[i].Valor;
            QPixmap m(20, 12);
            // The colour is stored with red in the lowest byte. The value 0x00FF8000 gives red
            // 0x00, green 0x80 and blue 0xFF.
            m.fill(QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
            setItemIcon(int(i), QIcon(m));
        } else if (t == tLLtcEstiloLinea || t == tLLtcRelleno) {
            QPixmap m(60, 14);
            m.fill(Qt::white);
            QPainter p(&m);
            if (t == tLLtcEstiloLinea) {
                // Indexed by the entry's position, not its value, so this list must follow the
                // order of the entries and they may not number more than the five styles here. The
                // same holds for the eight fills below.
                static const Qt::PenStyle e[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
                p.setPen(QPen(Qt::black, 1, e[i]));
                p.drawLine(1, 7, 58, 7);
            } else {
                static const Qt::BrushStyle b[] = {Qt::NoBrush, Qt::SolidPattern, Qt::HorPattern, Qt::VerPattern,
                                                   Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
                p.fillRect(m.rect(), QBrush(Qt::black, b[i]));
            }
            // Painting has to end before the pixmap is copied into the icon.
            p.end();
            setItemIcon(int(i), QIcon(m));
            setIconSize(QSize(60, 14));
        }
    }
}

void tLLCombo::Selecciona(const QVariant& v, const tLLContextLlistes& c) {
    setCurrentIndex(SeleccionaValor(TipusCombo, Entrades, v, c));
}

// With several objects selected the field is built blank; entering it shows the reference object's
// value. The selection of the text is queued because the mouse click that gave the focus is
// handled afterwards and would undo it. The text at this point is the one ProcessaSortida goes
// back to and compares with.
void tLLPropEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (Panell != nullptr && Panell->ObjectesReferenciats.size() > 1) {
        setText(TextValorPropietat(ValorInicial));
        QMetaObject::invokeMethod(this, [this] { selectAll(); }, Qt::QueuedConnection);
    }
    ValorQuanEntraEditar = text();
}

// Applies the field's text to the selected objects. It runs on leaving the field, on Enter, before
// the panel is rebuilt and around the expression builder. While the panel is loading it does
// nothing, so editors that lose the focus as they are replaced apply nothing.
void tLLPropEdit::ProcessaSortida() {
    if (Panell == nullptr || Panell->SemaforCarregantPropietats) return;
    try {
        Panell->LLObjProcessaValor(this, NomPropietat);
    } catch (...) {
        // A value that cannot be applied is taken back: the text from when the field was entered
        // is restored and applied again, so that objects already changed return to it. If that
        // fails too, the exception stops here and does not reach Qt's event handling.
        setText(ValorQuanEntraEditar);
        try {
            Panell->LLObjProcessaValor(this, NomPropietat);
        } catch (...) {
        }
    }
    // Compiling is needed only for a text that differs from the one on entry. The reference text
    // is then moved on, so pressing Enter and leaving the field afterwards compiles once, not
    // twice.
    if (text() != ValorQuanEntraEditar) {
        if (Comprovacio == tLLComprovacio::Expressio) Panell->CompilaDeNou(false, text());
        else if (Comprovacio == tLLComprovacio::Consulta) Panell->CompilaDeNou(true, text());
        ValorQuanEntraEditar = text();
    }
}

void tLLPropEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    ProcessaSortida();
}

// Pairs of description and patterns, each closed by '|'. The same string is handed to
// OnDemanaFitxer and taken apart by tLLDialegImatge, so the pairing must be kept when a format is
// added.
QString FiltreFitxersImatge() {
    return QStringLiteral(
        "Todos (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.emf;*.wmf)|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.emf;*.wmf|"
        "Portable Network Graphics (*.png)|*.png|Imagen JPEG (*.jpg)|*.jpg|Imagen JPEG (*.jpeg)|*.jpeg|"
        "Graphics Interchange Format (*.gif)|*.gif|Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|"
        "Metafiles (*.wmf)|*.wmf|");
}

// The file dialog for pictures, with a preview pane at its right. The pane follows the highlighted
// file through currentChanged, before anything is accepted.
tLLDialegImatge::tLLDialegImatge(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("DialegImatge"));
    // The platform's own dialog has no room for a pane of ours.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setSizeGripEnabled(true);
    QStringList filtres;
    const QStringList p = FiltreFitxersImatge().split(u'|', Qt::SkipEmptyParts);
    // Takes the list two pieces at a time. The patterns in the description are cut off and put
    // back in Qt's form, separated by blanks: "Bitmaps (*.bmp)" with "*.bmp" gives "Bitmaps
    // (*.bmp)", and "*.png;*.jpg" would become "(*.png *.jpg)".
    for (int i = 0; i + 1 < p.size(); i += 2) {
        QString text = p[i];
        const qsizetype obre = text.lastIndexOf(u'(');
        if (obre > 0) text = text.left(obre).trimmed();
        filtres << text + QStringLiteral(" (") + QString(p[i + 1]).replace(u';', u' ') + u')';
    }
    setNameFilters(filtres);
    Previsualitzacio = new QLabel(this);
    Previsualitzacio->setObjectName(QStringLiteral("Previsualitzacio"));
    Previsualitzacio->setFixedSize(180, 180);
    Previsualitzacio->setAlignment(Qt::AlignCenter);
    Previsualitzacio->setFrameShape(QFrame::StyledPanel);
    // The pane takes a new column after the last one and spans all the rows. If the dialog's
    // layout is not a grid, the pane is not placed in it.
    if (auto* g = qobject_cast<QGridLayout*>(layout())) g->addWidget(Previsualitzacio, 0, g->columnCount(), g->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &tLLDialegImatge::MostraPrevisualitzacio);
}

void tLLDialegImatge::MostraPrevisualitzacio(const QString& parFitxer) {
    QImageReader lector(parFitxer);
    lector.setAutoTransform(true);
    // The size is asked of the reader before the picture is decoded. A box of 178 x 178 and a
    // picture of 4000 x 3000 lead to decoding at 178 x 133. Smaller pictures keep their size, and
    // a format that does not tell its size is decoded whole.
    const QSize mida = lector.size();
    const QSize caixa = Previsualitzacio->contentsRect().size();
    // Large pictures are decoded straight at the pane's size.
    if (mida.isValid() && (mida.width() > caixa.width() || mida.height() > caixa.height()))
        lector.setScaledSize(mida.scaled(caixa, Qt::KeepAspectRatio));
    // Highlighting a folder also arrives here; it is not a file, so it gives a null image and an
    // empty pane, as an unreadable picture does.
    const QImage imatge = QFileInfo(parFitxer).isFile() ? lector.read() : QImage();
    if (imatge.isNull()) {
        Previsualitzacio->clear();
        return;
    }
    Previsualitzacio->setPixmap(QPixmap::fromImage(imatge));
}

// The dialog used when the designer has no OnDemanaFitxer. A cancelled dialog returns an empty
// string.
QString DemanaFitxerImatge() {
    tLLDialegImatge d;
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

// Enter applies the value and the event ends here. Passed on, it could reach the surrounding
// dialog and press its default button.
void tLLPropEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ProcessaSortida();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

TLLDlgPropietatsF::TLLDlgPropietatsF(tLLGeneradorF* g) : QWidget(g), Generador(g) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    l->addWidget(ScrollBox);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
}

// Watches the multi-line editors of SQL rows. Such an editor stands in for a hidden tLLPropEdit,
// found through its Multi pointer among the children of the same parent, and its focus events are
// turned into that edit's own entry and exit.
bool TLLDlgPropietatsF::eventFilter(QObject* o, QEvent* ev) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
        tLLPropEdit* e = nullptr;
        for (auto* x : m->parentWidget()->findChildren<tLLPropEdit*>())
            if (x->Multi == m) e = x;
        if (e != nullptr && ev->type() == QEvent::FocusIn) e->ValorQuanEntraEditar = e->text();
        if (e != nullptr && ev->type() == QEvent::FocusOut) {
            // The edit keeps the value: the editor's text goes to it, then the row applies it.
            QSignalBlocker b(e);
            // Signals of the hidden edit are blocked here because its textChanged is connected to
            // write back into the editor the text has just come from.
            e->setText(m->toPlainText());
            e->ProcessaSortida();
        }
    }
    return QWidget::eventFilter(o, ev);
}

// Finds the edit of a property in the current panel. The comparison ignores case because the edits
// hold their names in lower case while callers pass names such as "LeftCm". Lists, checks and
// picture buttons are not found, and null is returned when the panel has no such row.
tLLPropEdit* TLLDlgPropietatsF::BuscaComponent(const QString& nom) const {
    if (ScrollBox == nullptr || ScrollBox->widget() == nullptr) return nullptr;
    for (auto* e : ScrollBox->widget()->findChildren<tLLPropEdit*>())
        if (e->NomPropietat.compare(nom, Qt::CaseInsensitive) == 0) return e;
    return nullptr;
}

// Rebuilds the panel for the current selection. The field being edited is applied first, while
// ObjectesReferenciats still holds the objects it belongs to; after the list is refilled the value
// would go to the newly selected ones.
void TLLDlgPropietatsF::CarregaPropietats() {
    if (auto* f = qobject_cast<tLLPropEdit*>(QApplication::focusWidget()); f != nullptr && isAncestorOf(f)) f->ProcessaSortida();
    // The same for a focused SQL editor, whose text must first be carried over to its hidden edit.
    if (auto* m = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()); m != nullptr && isAncestorOf(m))
        for (auto* x : m->parentWidget()->findChildren<tLLPropEdit*>())
            if (x->Multi == m) {
                QSignalBlocker b(x);
                x->setText(m->toPlainText());
                x->ProcessaSortida();
            }
    // Stays set until the function is left, by an exception too, thanks to the guard. It covers
    // the filling of the editors and the removal of the old ones.
    SemaforCarregantPropietats = true;
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{SemaforCarregantPropietats};
    ObjectesReferenciats.clear();
    if (Generador->DialegEstructura) ObjectesReferenciats = Generador->DialegEstructura->ObjectesSeleccionats();
    // The reference object provides the values shown. It is the last selected in node order, but
    // with several selected the first one whose sprite carries the PrimerGrup mark takes its
    // place. With nothing selected it is null, and the rows read no value.
    tLLComponent* ref = ObjectesReferenciats.isEmpty() ? nullptr : ObjectesReferenciats.last();
    if (ObjectesReferenciats.size() > 1)
        for (tLLComponent* o : ObjectesReferenciats)
            if (tLLSprite* s = Generador->BuscaSprite(o); s != nullptr && s->EstaSpriteMarcat() == tLLSpriteSPRM_PrimerGrup) {
                ref = o;
                break;
            }
    const auto files = FilesPropietats(ObjectesReferenciats, ref, Generador->EditantMembrete());
    auto* cos = new QWidget;
    fCaptions.clear();
    const int ample = std::max(200, ScrollBox->viewport()->width() - 4);
    int y = 5;
    const bool un = ObjectesReferenciats.size() == 1;
    const tLLContextLlistes ctx = Generador->ContextLlistes();
    // The editors start past the widest caption of their rows, so no caption is cut by its editor.
    int col = 128;
    for (const tLLFilaPropietat& f : files)
        if (f.Tipus == tLLTipusFila::Edit || f.Tipus == tLLTipusFila::Llista || f.Tipus == tLLTipusFila::Imatge) {
            // A temporary label measures the caption. Editors start at 18 for the indent, plus the
            // width, plus 8 of space: a caption 140 wide moves the column from 128 to 166, while
            // captions up to 102 wide leave it at 128.
            QLabel mida(Generador->LlegeixText(f.NumText), cos);
            col = std::max(col, 18 + mida.sizeHint().width() + 8);
        }
    for (const tLLFilaPropietat& f : files) {
        auto* cap = new QLabel(Generador->LlegeixText(f.NumText), cos);
        if (f.Tipus == tLLTipusFila::Titol) {
            QFont ft = cap->font();
            ft.setBold(true);
            ft.setUnderline(true);
            cap->setFont(ft);
            cap->setStyleSheet(QStringLiteral("color: blue"));
            cap->move(8, y);
            y += 30;
            continue;
        }
        if (f.Tipus == tLLTipusFila::Capcalera) {
            QFont ft = cap->font();
            ft.setBold(true);
            cap->setFont(ft);
            cap->move(8, y);
            y += 23;
            continue;
        }
        cap->move(18, y + 3);
        QWidget* editor = nullptr;
        if (f.Tipus == tLLTipusFila::Edit || f.Tipus == tLLTipusFila::EditSQL) {
            auto* e = new tLLPropEdit(cos);
            e->Panell = this;
            // Kept in lower case: ExecutaConstructor compares it with "sql" exactly as written.
            e->NomPropietat = f.Nom.toLower();
            e->Comprovacio = f.Comprovacio;
            const QVariant v = ref ? LlegeixValorPropietat(ref, f.Nom, Generador->InformeMostrat) : QVariant();
            // Kept even when the field is shown blank for several objects: focusInEvent shows it,
            // and LLObjProcessaValor uses it to decide whether the property is numeric.
            e->ValorInicial = v;
            QString t = un ? TextValorPropietat(v) : QString();
            if (f.Nom == QLatin1String("Copias")) {
                // The number of copies is a single character, and zero is shown as a blank field.
                e->setMaxLength(1);
                if (t == QLatin1String("0")) t.clear();
            }
            e->setText(t);
            e->setEnabled(f.Habilitat);
            // F1 on the editor opens the help of its property.
            e->setProperty("HelpContext", f.Ajuda);
            if (f.Tipus == tLLTipusFila::EditSQL) {
                // Multi-line, anchored to the panel's width and the rest of its height.
                const int alt = std::max(32, ScrollBox->viewport()->height() - (y + 18) - 52);
                auto* m = new QPlainTextEdit(cos);
                m->setObjectName(QStringLiteral("sql"));
                m->setLineWrapMode(QPlainTextEdit::NoWrap);
                m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                m->setPlainText(t);
                m->setEnabled(f.Habilitat);
                m->setProperty("HelpContext", f.Ajuda);
                m->setGeometry(18, y + 18, ample - 48, alt);
                e->Multi = m;
                // The edit stays in the row at no size and hidden. It holds the value and runs the
                // usual checks, while the multi-line editor is what the user sees.
                e->setGeometry(18, y + 18, 0, 0);
                e->hide();
                // Carries a text set by code, such as the expression builder's result, to the
                // visible editor. An equal text is not set again, since that would move the caret
                // and clear the undo history. The other direction waits until the editor loses the
                // focus.
                connect(e, &QLineEdit::textChanged, m, [m](const QString& x) {
                    if (m->toPlainText() != x) m->setPlainText(x);
                });
                m->installEventFilter(this);
                // The common step of 23 at the end of the loop is taken off here. With an editor
                // 279 high, y grows by 274 here and 23 there: 297, which is the 18 above the
                // editor plus its height.
                y += 18 + alt - 23;
            } else {
                // A text field leaves 30 at the right for its button. With a panel width of 300
                // and the column at 128 it is 142 wide and ends at 270, where the button is
                // placed. In a narrow panel it keeps at least 50.
                e->setGeometry(col, y, f.Numeric ? 80 : std::max(50, ample - col - 30), 21);
            }
            cap->setBuddy(e);
            editor = e;
            // Rows without a builder letter, and disabled rows, get no button. The button carries
            // the edit and the letter, which is all ExecutaConstructor needs to know about the
            // row.
            if (!f.Lletra.isNull() && f.Habilitat) {
                auto* b = new tLLSpeedButton(cos);
                b->setText(QStringLiteral("..."));
                b->FocusControl = e;
                b->NomPropietat = e->NomPropietat;
                b->Lletra = f.Lletra;
                b->setGeometry(f.Numeric ? e->geometry().right() + 1 : ample - 30, e->y(), 21, 21);
                if (e->Multi) b->setGeometry(ample - 30, e->Multi->y(), 21, 21);
                connect(b, &QPushButton::clicked, this, [this, b] { ExecutaConstructor(b); });
            }
        } else if (f.Tipus == tLLTipusFila::Check) {
            auto* c = new tLLPropCheck(cos);
            c->NomPropietat = f.Nom;
            c->setProperty("HelpContext", f.Ajuda);
            c->setChecked(ref ? LlegeixValorPropietat(ref, f.Nom, Generador->InformeMostrat).toBool() : false);
            // Captions of checks do not count for the column, so a longer one pushes its box to
            // the right. A caption 120 wide needs 149, past a column at 128, and the box goes to
            // 236; captions that need more than 236 push it further.
            c->move(cap->sizeHint().width() + 18 + 11 > col ? std::max(236, cap->sizeHint().width() + 18 + 11) : col, y);
            // Connected after the initial state is set, so building the row applies nothing. The
            // lists below follow the same order.
            connect(c, &QCheckBox::toggled, this, [this, c] {
                if (!SemaforCarregantPropietats) LLObjProcessaValor(c, c->NomPropietat);
            });
            editor = c;
        } else if (f.Tipus == tLLTipusFila::Llista) {
            auto* c = new tLLCombo(cos);
            c->NomPropietat = f.Nom;
            c->AjustaTipus(f.Llista, ctx);
            c->setGeometry(col, y, std::clamp(ample - col - 8, 100, 150), 21);
            c->setProperty("HelpContext", f.Ajuda);
            if (ref != nullptr) {
                if (f.Llista == tLLtcFont) {
                    const tLLFuente* ft = nullptr;
                    if (auto* x = dynamic_cast<tLLFormula*>(ref)) ft = &x->Fuente;
                    else if (auto* x = dynamic_cast<tLLEtiqueta*>(ref)) ft = &x->Fuente;
                    if (ft != nullptr) {
                        // SeleccionaFont receives the entries by pointer and may change them. The
                        // text of entry 5 is therefore copied to the combo's item before the index
                        // it returned is selected.
                        const int i = SeleccionaFont(ft->Name, int(std::lround(ft->Punts())), (ft->Style & 1) != 0, &c->Entrades, ctx.Text);
                        c->setItemText(5, c->Entrades[5].Text);
                        c->setCurrentIndex(i);
                    }
                    auto* b = new tLLSpeedButton(cos);
                    b->setText(QStringLiteral("..."));
                    b->setGeometry(c->geometry().right() + 2, y, 21, 21);
                    connect(b, &QPushButton::clicked, this, [this, c] {
                        // Read at the moment of the click: the dialog opens with the font of the
                        // first selected object, and the font chosen is applied to all of them.
                        tLLComponent* primer = ObjectesReferenciats.value(0);
                        const tLLFuente* ft = nullptr;
                        if (auto* x = dynamic_cast<tLLFormula*>(primer)) ft = &x->Fuente;
                        else if (auto* x = dynamic_cast<tLLEtiqueta*>(primer)) ft = &x->Fuente;
                        if (ft == nullptr) return;
                        QFont inicial(ft->Name);
                        inicial.setPointSizeF(ft->Punts());
                        bool ok = false;
                        const QFont triat = QFontDialog::getFont(&ok, inicial, this);
                        if (!ok) return;
                        // The font goes to the objects first; the panel is then rebuilt to show
                        // it, and the sprites are asked to repaint.
                        AplicaFont(ObjectesReferenciats, triat);
                        CarregaPropietats();
                        for (tLLComponent* o : ObjectesReferenciats)
                            if (tLLSprite* s = Generador->BuscaSprite(o)) s->Invalidate();
                    });
                } else {
                    c->Selecciona(ValorInicialLlista(*ref, f.Llista, f.Nom), ctx);
                }
            }
            connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
                if (!SemaforCarregantPropietats) LLObjProcessaValor(c, c->NomPropietat);
            });
            editor = c;
        } else if (f.Tipus == tLLTipusFila::Imatge) {
            auto* b = new tLLSpeedButton(cos);
            b->setText(Generador->LlegeixText(4126));
            b->NomPropietat = QStringLiteral("imagen");
            b->setProperty("HelpContext", f.Ajuda);
            b->setGeometry(col, y, 100, 23);
            connect(b, &QPushButton::clicked, this, [this, b] {
                // The chosen file travels in the button itself: LLObjProcessaValor reads
                // CadenaResultat from it. A designer with its own OnDemanaFitxer replaces the
                // picture dialog.
                b->CadenaResultat = Generador->OnDemanaFitxer
                                        ? Generador->OnDemanaFitxer(false, FiltreFitxersImatge(), QString())
                                        : DemanaFitxerImatge();
                LLObjProcessaValor(b, b->NomPropietat);
            });
            editor = b;
        }
        // Titles and headings have left the loop by now, so this list holds only captions that
        // belong to a property.
        fCaptions << qMakePair(cap, editor);
        y += 23;
    }
    // A panel too narrow for a caption and its editor scrolls sideways.
    cos->resize(std::max(ample, col + 108), y + 10);
    // takeWidget hands over the old content so that its SQL editors can be detached from
    // eventFilter before they are deleted. A focus event during their destruction would otherwise
    // look for the edits of a panel being taken apart. On the first load there is no old content.
    auto* antic = ScrollBox->takeWidget();
    if (antic != nullptr)
        for (auto* m : antic->findChildren<QPlainTextEdit*>()) m->removeEventFilter(this);
    ScrollBox->setWidget(cos);
    delete antic;
    PosaVermellLabelsExpressionsIncorrectes();
}

// Colours the captions of wrong expressions. It applies to a single selected object outside the
// letterhead modes, and to text fields alone. Black is set explicitly for the others, so a caption
// goes back to normal once its expression is corrected.
void TLLDlgPropietatsF::PosaVermellLabelsExpressionsIncorrectes() {
    if (Generador->EditantMembrete() != tLLem_No || ObjectesReferenciats.size() != 1) return;
    for (auto& [cap, ed] : fCaptions) {
        auto* e = qobject_cast<tLLPropEdit*>(ed);
        if (e == nullptr) continue;
        cap->setStyleSheet(ExpressioIncorrecta(ObjectesReferenciats.first(), e->NomPropietat) ? QStringLiteral("color: #FF0000")
                                                                                                : QStringLiteral("color: black"));
    }
}

// The one way by which the rows' values reach the objects, chosen by the kind of editor. It may
// throw; ProcessaSortida relies on that to restore the previous text.
void TLLDlgPropietatsF::LLObjProcessaValor(QWidget* ed, const QString& nom) {
    if (Generador == nullptr) throw std::runtime_error("vBuscaGenerador=nil en LLObjProcessaValor");
    const tLLContextAplica ctx = Generador->ContextAplica();
    if (auto* e = qobject_cast<tLLPropEdit*>(ed)) {
        bool numeric = false;
        // A property is treated as numeric when its initial value is a number by type or when its
        // text reads as one: a stored string "12.5" counts as numeric as well.
        e->ValorInicial.toString().toDouble(&numeric);
        numeric = numeric || e->ValorInicial.typeId() == QMetaType::Double || e->ValorInicial.typeId() == QMetaType::Int;
        const QString mostrat = AplicaText(ObjectesReferenciats, nom, e->text(), numeric, ctx);
        // AplicaText returns the text to show, which may differ from what was typed. The field is
        // rewritten only in that case.
        if (mostrat != e->text()) e->setText(mostrat);
    } else if (auto* c = qobject_cast<tLLPropCheck*>(ed)) {
        AplicaCheck(ObjectesReferenciats, nom, c->isChecked(), ctx);
    } else if (auto* b = qobject_cast<tLLSpeedButton*>(ed)) {
        // Several objects may be selected; those that are not pictures are skipped.
        if (nom.compare(QLatin1String("imagen"), Qt::CaseInsensitive) == 0)
            for (tLLComponent* o : ObjectesReferenciats)
                if (auto* im = dynamic_cast<tLLImagen*>(o)) {
                    CarregaImatgeDeFitxer(b->CadenaResultat, *im);
                    if (ctx.Refresca) ctx.Refresca(o);
                }
    } else if (auto* l = qobject_cast<tLLCombo*>(ed)) {
        // The combo's index is used directly in Entrades, so an index of -1 (nothing chosen) or
        // one past the end applies nothing.
        const int i = l->currentIndex();
        if (i < 0 || i >= int(l->Entrades.size())) return;
        AplicaLlista(ObjectesReferenciats, nom, l->TipusCombo, i, l->Entrades[size_t(i)].Valor, l->Entrades[size_t(i)].Clau, ctx);
        // Changing a line's orientation can alter its position and size, so the four fields are
        // read again from the first selected object.
        if (l->TipusCombo == tLLtcOrientacionLinea) CanviadaPosicioOMida(nullptr, true, true, true, true);
    }
}

// Refreshes the position and size fields after a change that was not typed in them. Sender is the
// sprite or zone that changed; anything else, null included, means the first selected object. The
// four flags say which fields to refresh.
void TLLDlgPropietatsF::CanviadaPosicioOMida(QObject* Sender, bool X, bool Y, bool W, bool H) {
    const tLLComponent* o = nullptr;
    // DadesPtr is an untyped pointer and this cast is not checked: it has to hold the address of a
    // tLLComponent.
    if (auto* s = qobject_cast<tLLSprite*>(Sender)) o = static_cast<tLLComponent*>(s->DadesPtr);
    else if (auto* z = qobject_cast<tLLSpriteZonaAmbSprites*>(Sender)) o = static_cast<tLLComponent*>(z->DadesPtr);
    else o = ObjectesReferenciats.value(0);
    if (o == nullptr) return;
    const bool flags[] = {X, Y, W, H};
    const char* noms[] = {"LeftCm", "TopCm", "WidthCm", "HeightCm"};
    // Flags and names go by the same position. A row that the current panel does not have is
    // skipped. The new text is shown without being applied, since the object already holds that
    // value.
    for (int i = 0; i < 4; ++i)
        if (flags[i])
            if (tLLPropEdit* e = BuscaComponent(QString::fromLatin1(noms[i])))
                e->setText(TextValorPropietat(LlegeixValorPropietat(o, QString::fromLatin1(noms[i]), Generador->InformeMostrat)));
}

void TLLDlgPropietatsF::CompilaDeNou(bool novaQuery, const QString& text) {
    // Climbs from the selected object to the report, merge part or PDF that owns it, because query
    // and evaluator belong to that level. With nothing selected, only the captions are considered.
    tLLComponent* c = ObjectesReferenciats.value(0);
    while (c != nullptr && !dynamic_cast<tLLInforme*>(c) && !dynamic_cast<tLLFusionRTF*>(c) && !dynamic_cast<tLLPDF*>(c)) c = c->Owner();
    if (auto* inf = dynamic_cast<tLLInforme*>(c)) {
        if (novaQuery) {
            // The query's fields go with the old evaluator; the new query opens on its first record.
            inf->SQL = text;
            // A query that cannot be opened must not stop the designer: the exception ends here,
            // the SQL keeps the new text, and the expressions are verified below all the same.
            try {
                inf->IniciaExpressionsAvaluador(true);
                inf->fSalta(tLLS_Primer);
            } catch (...) {
            }
        }
        // A new query changes which fields exist, so all the report's expressions are verified,
        // not just the edited one. The tree is then retitled as a whole, because its red nodes
        // depend on that result.
        Generador->VerificaExpressions(inf);
        if (Generador->DialegEstructura) Generador->DialegEstructura->TreeView->viewport()->update();
        if (Generador->DialegEstructura) Generador->DialegEstructura->PosaTitolaEstructura(nullptr);
    } else if (auto* fu = dynamic_cast<tLLFusionRTF*>(c); fu != nullptr && novaQuery) {
        // A merge part has its evaluator restarted when the query changes. For a changed
        // expression nothing is restarted here and the captions alone are coloured again.
        fu->SQL = text;
        fu->IniciaExpressionsAvaluador();
    }
    PosaVermellLabelsExpressionsIncorrectes();
}

// Opens the expression builder for a row's edit. The typed text is applied first, so the builder
// starts from the current state of the object. Everything goes in and out through one set of
// options, with the expression under "#expresion#".
void TLLDlgPropietatsF::ExecutaConstructor(tLLSpeedButton* b) {
    auto* e = qobject_cast<tLLPropEdit*>(b->FocusControl);
    if (e == nullptr) return;
    e->ProcessaSortida();
    // The designer's own handler comes first, then the program's. With neither, a notice is shown
    // and the field stays as it is.
    tOnMostraConstructorExpressions h = Generador->OnMostraConstructorExpressions;
    if (!h) h = OnConstructorExpressionsPrograma;
    if (!h) {
        QMessageBox::information(this, Generador->windowTitle(), kNoDisponible);
        return;
    }
    tZ72Opcions o;
    QString expr = e->text();
    // With Shift held, a field that says just "[SQL]" opens the builder on the report's "sql"
    // option and not on that marker.
    if (expr.compare(QLatin1String("[SQL]"), Qt::CaseInsensitive) == 0 && Generador->InformeMostrat != nullptr &&
        QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
        expr = Generador->InformeMostrat->Opcions.fBuscaValorOpcio(QStringLiteral("sql")).toString();
    o.fPosaValorOpcio(QStringLiteral("#expresion#"), expr);
    if (b->Lletra == u'S') o.fPosaValorOpcio(QStringLiteral("#tablas#"), QStringLiteral("*"));
    if (b->Lletra == u'X') o.fPosaValorOpcio(QStringLiteral("#tablas#"), QStringLiteral("-"));
    // The options come from the report shown or, when a page or PDF is shown and there is no such
    // report, from the document.
    const tZ72Opcions& fonts = Generador->InformeMostrat != nullptr ? Generador->InformeMostrat->Opcions : Generador->Document->Opcions;
    for (const tZ72Opcio& x : fonts.fOpcions) o.fPosaValorOpcio(x.Clau, x.Valor);
    if (b->Lletra == u'S') {
        o.fPosaValorOpcio(QStringLiteral("#funcionesSQL#"), QString());
    }
    // The evaluator travels as a handle that lives while the builder is open, never as an address.
    std::unique_ptr<tZ72HandleObjecte> handle;
    if (b->Lletra != u'S' && Generador->InformeMostrat != nullptr && Generador->InformeMostrat->Avaluador) {
        handle = std::make_unique<tZ72HandleObjecte>(Generador->InformeMostrat->Avaluador.get());
        o.fPosaValorOpcio(QStringLiteral("#funciones#"), handle->Valor());
    }
    o.fPosaValorOpcio(QStringLiteral("#tiporesultado#"), QString(b->Lletra));
    if (e->NomPropietat == QLatin1String("sql")) o.fPosaValorOpcio(QStringLiteral("#select_sql#"), QStringLiteral("S"));
    // A result of 1 is the one that brings the new expression back. For an SQL row, setting the
    // hidden edit's text also updates the visible editor.
    if (h(o) == 1) e->setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
    // Called after a cancelled builder too. The text is applied again, but it is compiled only if
    // it differs from the reference text kept by the edit.
    e->ProcessaSortida();
}

// ===================== Structure panel =====================

TLLDlgEstructuraF::TLLDlgEstructuraF(tLLGeneradorF* g) : QWidget(g), Generador(g) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    TreeView = new QTreeWidget(this);
    TreeView->setHeaderHidden(true);
    TreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView->setIndentation(19);
    TreeView->setFrameShape(QFrame::NoFrame);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(TreeView);
    // Fired for the user's selections and for the code's. Methods that change several nodes set
    // fSemafor, so that the surface and the properties are not reloaded halfway.
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!fSemafor) CanviatTreeNodeActiu();
    });
    connect(TreeView, &QWidget::customContextMenuRequested, this, &TLLDlgEstructuraF::MostraMenu);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
}

// Items and Nodes run in parallel: the same index gives the tree item and its component. A null or
// unknown item is not found and gives null, so callers may pass the result of NodeSeleccionat
// unchecked.
tLLComponent* TLLDlgEstructuraF::ObjecteDe(QTreeWidgetItem* n) const {
    const int i = Items.indexOf(n);
    return i >= 0 ? Nodes[size_t(i)].Objecte : nullptr;
}

// The reverse search. It compares addresses and does not read the object, so it can also be asked
// about a component that may have been deleted.
QTreeWidgetItem* TLLDlgEstructuraF::NodeDe(const tLLComponent* o) const {
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].Objecte == o) return Items[int(i)];
    return nullptr;
}

QList<tLLComponent*> TLLDlgEstructuraF::ObjectesSeleccionats() const {
    // In node order; the selection is read once (asking each node is quadratic on large reports).
    const QList<QTreeWidgetItem*> sel = TreeView->selectedItems();
    const QSet<QTreeWidgetItem*> seleccionats(sel.begin(), sel.end());
    QList<tLLComponent*> r;
    for (int i = 0; i < Items.size(); ++i)
        if (seleccionats.contains(Items[i])) r << Nodes[size_t(i)].Objecte;
    return r;
}

// The node that commands the panel: the current one if it is selected, else the first selected,
// else null. The two can differ because Ctrl+click may deselect the current node.
QTreeWidgetItem* TLLDlgEstructuraF::NodeSeleccionat() const {
    QTreeWidgetItem* c = TreeView->currentItem();
    if (c != nullptr && c->isSelected()) return c;
    const auto s = TreeView->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

// Without a selection the object is null, the casts give null and the answer is false.
bool TLLDlgEstructuraF::NodeSeleccionatEsRTF() const {
    tLLComponent* o = ObjecteDe(NodeSeleccionat());
    return dynamic_cast<tLLRTF*>(o) || dynamic_cast<tLLFusionRTF*>(o);
}
bool TLLDlgEstructuraF::NodeSeleccionatEsPDF() const { return dynamic_cast<tLLPDF*>(ObjecteDe(NodeSeleccionat())) != nullptr; }

// Rebuilds the tree from the document. It must run after components are added or deleted, since
// Nodes keeps bare pointers to them. It works under fSemafor, so a caller that wants the surface
// to follow selects a node afterwards.
void TLLDlgEstructuraF::ConstrueixArbre() {
    fSemafor = true;
    TreeView->clear();
    Items.clear();
    Nodes = ::ConstrueixNodes(*Generador->Document, Generador->EditantMembrete());
    for (const auto& n : Nodes) {
        // Pare is the parent's index in the same list, negative for a top node. A parent therefore
        // has to come before its children: its item must already be in Items.
        auto* it = n.Pare < 0 ? new QTreeWidgetItem(TreeView) : new QTreeWidgetItem(Items[n.Pare]);
        Items << it;
        // Levels 0 and 1 start open and deeper ones closed.
        if (n.Nivell <= 1) it->setExpanded(true);
    }
    PosaTitolaEstructura(nullptr);
    // The selection is recovered from the marks on the sprites. Nodes without a sprite on the
    // surface come out unselected.
    for (int i = 0; i < Items.size(); ++i) {
        tLLSprite* s = Generador->BuscaSprite(Nodes[size_t(i)].Objecte);
        Items[i]->setSelected(s != nullptr && s->EstaSpriteMarcat() != tLLSpriteSPRM_No);
    }
    fSemafor = false;
}

// Refreshes titles and the red colour. Null or a group refreshes all the nodes; any other object
// refreshes its own node alone.
void TLLDlgEstructuraF::PosaTitolaEstructura(tLLComponent* obj) {
    const bool tots = obj == nullptr || dynamic_cast<tLLGrupo*>(obj) != nullptr;
    auto T = [this](int n) { return Generador->LlegeixText(n); };
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (!tots && Nodes[i].Objecte != obj) continue;
        Items[int(i)]->setText(0, TitolNode(Nodes[i].Objecte, Generador->EditantMembrete(), T));
        Items[int(i)]->setForeground(0, NodeVermell(Nodes[i].Objecte, Generador->EditantMembrete()) ? QBrush(Qt::red) : QBrush(Qt::black));
    }
}

// Makes the designer follow the tree. It first reduces the selection to one that can be edited
// together, then loads the surface for the main node, then marks the sprites, and finally reloads
// the properties. With nothing selected it leaves everything as it is.
void TLLDlgEstructuraF::CanviatTreeNodeActiu() {
    QTreeWidgetItem* focus = NodeSeleccionat();
    if (focus == nullptr) return;
    fSemafor = true;
    const int fi = Items.indexOf(focus);
    const auto mode = Generador->EditantMembrete();
    // Set when a container is among the selected nodes: document, report, background, groups,
    // merge part, page or PDF. These are edited alone, so only the main node stays selected. Bands
    // and items may stay together as long as they belong to the same report.
    bool totalitat = false;
    for (int i = 0; i < Items.size(); ++i) {
        if (!Items[i]->isSelected()) continue;
        tLLComponent* o = Nodes[size_t(i)].Objecte;
        if (dynamic_cast<tLLDocument*>(o) || dynamic_cast<tLLInforme*>(o) || dynamic_cast<tLLFondo*>(o) || dynamic_cast<tLLGrupos*>(o) ||
            dynamic_cast<tLLGrupo*>(o) || dynamic_cast<tLLFusionRTF*>(o) || dynamic_cast<tLLRTF*>(o) || dynamic_cast<tLLPDF*>(o))
            totalitat = true;
    }
    tLLInforme* infFocus = InformeDeNode(Nodes, fi, mode);
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i] != focus && Items[i]->isSelected() && (totalitat || InformeDeNode(Nodes, i, mode) != infFocus)) Items[i]->setSelected(false);
    focus->setSelected(true);
    tLLComponent* fo = Nodes[size_t(fi)].Objecte;
    if (infFocus != nullptr) {
        // The background is being edited when the main node is the background itself or hangs
        // directly from it. Moving between background and bands of the same report also needs a
        // reload, so both the report and this flag are compared.
        const bool fons = dynamic_cast<tLLFondo*>(fo) != nullptr ||
                          (Nodes[size_t(fi)].Pare >= 0 && dynamic_cast<tLLFondo*>(Nodes[size_t(Nodes[size_t(fi)].Pare)].Objecte) != nullptr);
        if (infFocus != Generador->InformeMostrat || fons != Generador->EditantFondo) {
            // Set before the load, so that the surface is built for the new mode.
            Generador->EditantFondo = fons;
            Generador->CarregaInformeAPanelInforme(infFocus);
        }
    }
    tLLComponent* considerat = fo;
    // The document has no view of its own, so its first child is considered in its place, if it
    // has one.
    if (dynamic_cast<tLLDocument*>(fo)) considerat = Items[fi]->childCount() > 0 ? ObjecteDe(Items[fi]->child(0)) : nullptr;
    // A merge part shows its first page. Pages and PDFs already on show are not loaded again,
    // which for a page would lose the caret's place in the editor.
    if (auto* fu = dynamic_cast<tLLFusionRTF*>(considerat)) {
        auto* pag = fu->ComponentCount() > 0 ? dynamic_cast<tLLRTF*>(fu->Components(0)) : nullptr;
        if (pag != nullptr && pag != Generador->RTFMostrat) Generador->CarregaRTFAPanelRTF(pag);
    } else if (auto* r = dynamic_cast<tLLRTF*>(considerat); r != nullptr && r != Generador->RTFMostrat) {
        Generador->CarregaRTFAPanelRTF(r);
    } else if (auto* p = dynamic_cast<tLLPDF*>(considerat); p != nullptr && p != Generador->PDFMostrat) {
        Generador->CarregaPDFAPanelPDF(p);
    }
    // One selected sprite gets the single mark and several get the group mark. With two labels
    // selected, n is 2 and both are marked PrimerGrup. Sprites whose object is not selected, or
    // has no node, lose their mark.
    if (EsItemImprimible(fo)) {
        int n = 0;
        for (int i = 0; i < Items.size(); ++i)
            if (Items[i]->isSelected() && Generador->BuscaSprite(Nodes[size_t(i)].Objecte)) ++n;
        for (auto* z : Generador->Zones())
            for (tLLSprite* s : QList<tLLSprite*>(z->LlistaSprites->Items())) {
                QTreeWidgetItem* node = NodeDe(static_cast<tLLComponent*>(s->DadesPtr));
                const bool sel = node != nullptr && node->isSelected();
                s->EdicioMostraMarquesSeleccio(!sel ? tLLSpriteSPRM_No : n == 1 ? tLLSpriteSPRM_Si : tLLSpriteSPRM_PrimerGrup);
            }
    } else {
        // With a main node that is not a printable item, no sprite stays marked.
        for (auto* z : Generador->Zones())
            for (tLLSprite* s : QList<tLLSprite*>(z->LlistaSprites->Items())) s->EdicioMostraMarquesSeleccio(tLLSpriteSPRM_No);
    }
    fSemafor = false;
    // Last, because the property panel looks for the group mark on the sprites to choose its
    // reference object.
    if (Generador->DialegPropietats) Generador->DialegPropietats->CarregaPropietats();
}

// The opposite direction: the tree follows a click on the surface. comp is a tLLSprite when
// esSprite is true and a tLLComponent otherwise; the casts are not checked. The tree's own handler
// is held off by fSemafor, so this does not reload the property panel.
void TLLDlgEstructuraF::MarcaTreeNode(void* comp, bool esSprite, bool ctrl) {
    fSemafor = true;
    if (esSprite) {
        auto* s = static_cast<tLLSprite*>(comp);
        QTreeWidgetItem* n = NodeDe(static_cast<tLLComponent*>(s->DadesPtr));
        // While the marking rectangle is visible the sprites arrive one after another, so each is
        // added and none is removed.
        const bool rectangle = Generador->RectangleMarcatge != nullptr && !Generador->RectangleMarcatge->isHidden();
        if (rectangle) {
            if (n) n->setSelected(true);
        } else {
            for (int i = 0; i < Items.size(); ++i) {
                // Ctrl keeps the printable items already selected. Bands, reports and other
                // containers are dropped even with Ctrl.
                const bool manté = ctrl && Items[i]->isSelected() && EsItemImprimible(Nodes[size_t(i)].Objecte);
                Items[i]->setSelected(manté);
            }
            // The sprite's mark decides: a Ctrl+click that has just unmarked it leaves its node
            // unselected. NoUpdate moves the current node without touching the selection, which
            // setCurrentItem would otherwise replace.
            if (n != nullptr && s->EstaSpriteMarcat() != tLLSpriteSPRM_No) {
                n->setSelected(true);
                TreeView->setCurrentItem(n, 0, QItemSelectionModel::NoUpdate);
            }
        }
    } else {
        QTreeWidgetItem* n = NodeDe(static_cast<tLLComponent*>(comp));
        TreeView->clearSelection();
        if (n) {
            n->setSelected(true);
            TreeView->setCurrentItem(n, 0, QItemSelectionModel::NoUpdate);
        }
    }
    fSemafor = false;
}

// Adds many nodes to the selection in a single operation. Selecting them one at a time would send
// a change signal for each, which is slow on large reports.
void TLLDlgEstructuraF::AfegeixASeleccio(const QSet<void*>& objs) {
    fSemafor = true;
    QItemSelection sel;
    for (int i = 0; i < Items.size(); ++i)
        if (objs.contains(Nodes[size_t(i)].Objecte)) {
            const QModelIndex ix = TreeView->indexFromItem(Items[i]);
            sel.select(ix, ix);
        }
    TreeView->selectionModel()->select(sel, QItemSelectionModel::Select);
    TreeView->viewport()->update();
    fSemafor = false;
}

// When a selection mixes printable items with bands or reports, the latter are taken out: two
// labels and their band become just the two labels. Without a printable item among them, the
// selection stays as it is.
void TLLDlgEstructuraF::DeixaNomesItems() {
    const QList<QTreeWidgetItem*> sel = TreeView->selectedItems();
    bool item = false;
    for (QTreeWidgetItem* n : sel) item = item || EsItemImprimible(ObjecteDe(n));
    if (!item) return;
    fSemafor = true;
    QItemSelection treu;
    for (QTreeWidgetItem* n : sel) {
        tLLComponent* o = ObjecteDe(n);
        if (dynamic_cast<tLLBanda*>(o) != nullptr || dynamic_cast<tLLInforme*>(o) != nullptr) {
            const QModelIndex ix = TreeView->indexFromItem(n);
            treu.select(ix, ix);
        }
    }
    TreeView->selectionModel()->select(treu, QItemSelectionModel::Deselect);
    fSemafor = false;
}

// Deletes the selected nodes. The order is needed: the neighbour is chosen beforehand, sprites go
// with their items, the surface is reloaded if it lost a band, report or part, and the tree is
// rebuilt before anything is looked up in it.
void TLLDlgEstructuraF::EsborraObjectesMarcats() {
    QList<int> sel;
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i]->isSelected()) sel << i;
    if (sel.isEmpty()) return;
    const int darrer = sel.last();
    // The node to select afterwards is the one before the last selected, or the next when the last
    // selected is the first of all. With nodes 3 and 5 selected it is node 4; with node 0 alone,
    // node 1. If it was deleted as well, NodeDe does not find it and nothing is selected.
    tLLComponent* veí = darrer > 0 ? Nodes[size_t(darrer - 1)].Objecte : (darrer + 1 < int(Nodes.size()) ? Nodes[size_t(darrer + 1)].Objecte : nullptr);
    QTreeWidgetItem* focus = NodeSeleccionat();
    const auto r = EsborraObjectes(*Generador->Document, Nodes, sel, Items.indexOf(focus), Generador->EditantMembrete(), [this](tLLfItem* it) {
        // Called for an item being deleted, so that no sprite is left pointing to it. The loop
        // runs over a copy of the list because DeleteSprite changes the original.
        for (auto* z : Generador->Zones())
            for (tLLSprite* s : QList<tLLSprite*>(z->LlistaSprites->Items()))
                if (s->DadesPtr == it) {
                    z->DeleteSprite(s);
                    z->update();
                }
    });
    // Messages are shown even when nothing was deleted, as they can explain why.
    for (int m : r.Missatges) QMessageBox::information(this, Generador->windowTitle(), Generador->LlegeixText(m));
    if (!r.Esborrat) return;
    // The neighbour may have been freed with what was deleted: it is only looked up, never read.
    if (r.EsborratBandaOInforme) {
        // The report shown may be among those deleted, so the pointer is cleared before another is
        // loaded. The one proposed by the deletion is preferred, then the document's first, and
        // null leaves the surface without a report.
        Generador->InformeMostrat = nullptr;
        if (r.InformeActual) Generador->CarregaInformeAPanelInforme(r.InformeActual);
        else Generador->CarregaInformeAPanelInforme(Generador->Document->NumInformes() > 0 ? Generador->Document->Informe(0) : nullptr);
    } else if (!r.EsborratItem) {
        // a part was deleted
        Generador->InformeMostrat = nullptr;
        Generador->CarregaInformeAPanelInforme(Generador->Document->NumInformes() > 0 ? Generador->Document->Informe(0) : nullptr);
    }
    ConstrueixArbre();
    if (r.EsborratItem && Generador->InformeMostrat) Generador->VerificaExpressions(Generador->InformeMostrat);
    if (QTreeWidgetItem* n = NodeDe(veí)) {
        // If the neighbour is a band, the selection moves on to the first following node that is
        // not one, or to the last node of the tree. Deleting several items in a row is thus
        // possible without landing on the band that held them.
        int i = Items.indexOf(n);
        while (i + 1 < Items.size() && dynamic_cast<tLLBanda*>(Nodes[size_t(i)].Objecte)) ++i;
        TreeView->clearSelection();
        TreeView->setCurrentItem(Items[i]);
        Items[i]->setSelected(true);
    }
    if (Generador->DialegPropietats) Generador->DialegPropietats->CarregaPropietats();
}

// Adds a component by its menu code: 0 a report, 1 to 8 a band, 9 a group, 10 a letterhead for
// lists, 11 a merge part with a page, 12 another page, 13 a PDF. The new object is shown, the tree
// rebuilt and its node selected. Codes that need a report or merge part return without changes
// when the selection does not lead to one.
void TLLDlgEstructuraF::Afegeix(int e) {
    QTreeWidgetItem* n = NodeSeleccionat();
    if (n == nullptr) return;
    const int i = Items.indexOf(n);
    tLLComponent* o = Nodes[size_t(i)].Objecte;
    tLLInforme* inf = InformeDeNode(Nodes, i, Generador->EditantMembrete());
    tLLComponent* nou = nullptr;
    // Null, as opposed to an empty stream, tells AfegeixInformeDocument that there is no
    // letterhead of that kind.
    const QByteArray* ml = Generador->TeMembretesLlistes ? &Generador->StreamMembretesLlistes : nullptr;
    const QByteArray* mt = Generador->TeMembretesTextes ? &Generador->StreamMembretesTextes : nullptr;
    if (e == 0) {
        nou = AfegeixInformeDocument(*Generador->Document, ml, mt);
        Generador->CarregaInformeAPanelInforme(static_cast<tLLInforme*>(nou));
    } else if (e >= 1 && e <= 8) {
        // The order is tied to the menu: entry b uses text 4201 + b and code b + 1. For b = 4 that
        // is text 4205 and code 5, which takes position 4 here, the detail band.
        static const tLLTipoBanda tipus[] = {tLLTB_MembretePagina, tLLTB_InicioInforme, tLLTB_CabeceraPagina, tLLTB_CabeceraGrupo,
                                             tLLTB_Detalle, tLLTB_PieGrupo, tLLTB_FinalInforme, tLLTB_PiePagina};
        if (inf == nullptr) return;
        nou = AfegeixBandaInforme(*inf, tipus[e - 1]);
        // The same report is loaded again so that the surface shows the new band; the pointer is
        // cleared first, as after a deletion.
        Generador->InformeMostrat = nullptr;
        Generador->CarregaInformeAPanelInforme(inf);
    } else if (e == 9) {
        if (inf == nullptr) return;
        nou = inf->AfegeixGrup();
    } else if (e == 10) {
        nou = AfegeixMembreteLlistes(*Generador->Document);
        Generador->CarregaInformeAPanelInforme(InformeDe(nou));
    } else if (e == 11 || e == 12) {
        // A new mail-merge part with its first page, or one more page for the part selected.
        tLLFusionRTF* fu = e == 11 ? Generador->Document->Crea<tLLFusionRTF>() : dynamic_cast<tLLFusionRTF*>(o);
        // The new page can be asked for from the merge part or from one of its pages; for a page,
        // its owner is used.
        if (fu == nullptr && o != nullptr) fu = dynamic_cast<tLLFusionRTF*>(o->Owner());
        if (fu == nullptr) return;
        auto* pagina = fu->Crea<tLLRTF>();
        nou = pagina;
        Generador->CarregaRTFAPanelRTF(pagina);
    } else if (e == 13) {
        auto* pdf = Generador->Document->Crea<tLLPDF>();
        nou = pdf;
        Generador->CarregaPDFAPanelPDF(pdf);
    }
    (void)o;
    // The new object has no node until the tree is rebuilt. Selecting that node then runs
    // CanviatTreeNodeActiu, which reloads the properties; a page or PDF already shown above is not
    // loaded a second time.
    ConstrueixArbre();
    TreeView->clearSelection();
    if (QTreeWidgetItem* nn = NodeDe(nou)) {
        TreeView->setCurrentItem(nn);
        nn->setSelected(true);
    }
}

void TLLDlgEstructuraF::MostraMenu(const QPoint& pos) {
    // A right click first selects the node under the pointer, so that the entries act on what was
    // clicked. On empty space the existing selection is used, and without one there is no menu.
    if (QTreeWidgetItem* sota = TreeView->itemAt(pos)) {
        TreeView->clearSelection();
        TreeView->setCurrentItem(sota);
        sota->setSelected(true);
    }
    QTreeWidgetItem* n = NodeSeleccionat();
    if (n == nullptr) return;
    const int i = Items.indexOf(n);
    tLLComponent* o = Nodes[size_t(i)].Objecte;
    const bool normal = Generador->EditantMembrete() == tLLem_No;
    tLLInforme* inf = InformeDeNode(Nodes, i, Generador->EditantMembrete());
    QMenu m(this);
    auto entrada = [&](int text, int codi, bool visible, bool habilitat = true) {
        // An entry that makes no sense for the node is left out, while one that is just not
        // possible now is shown disabled. The code is captured by value and handed to Afegeix.
        if (!visible) return;
        QAction* a = m.addAction(Generador->LlegeixText(text));
        a->setEnabled(habilitat);
        connect(a, &QAction::triggered, this, [this, codi] { Afegeix(codi); });
    };
    const bool esDoc = dynamic_cast<tLLDocument*>(o) != nullptr;
    entrada(4200, 0, normal && esDoc);
    entrada(4211, 11, normal && esDoc);
    entrada(4214, 13, normal && esDoc);
    const bool bandes = normal && (dynamic_cast<tLLInforme*>(o) || dynamic_cast<tLLBanda*>(o));
    if (bandes) m.addSeparator();
    for (int b = 0; b < 8; ++b) {
        bool hab = true;
        // The letterhead band is disabled when the report already prints the letterheads, and the
        // page footer (b = 7) when the report has one. The remaining bands can be added
        // repeatedly.
        if (b == 0) hab = inf != nullptr && !inf->ImprimirMembretes;
        if (b == 7) hab = inf != nullptr && !TePeuPagina(*inf);
        entrada(4201 + b, b + 1, bandes, hab);
    }
    entrada(4209, 9, normal && (dynamic_cast<tLLInforme*>(o) || dynamic_cast<tLLGrupos*>(o) || dynamic_cast<tLLGrupo*>(o)));
    entrada(4210, 10, Generador->EditantMembrete() == tLLem_MembreteLlistats);
    // With a page selected, another page can be added in the letterhead modes too; from the merge
    // part itself this is offered in normal mode alone.
    entrada(4212, 12, dynamic_cast<tLLRTF*>(o) || (normal && dynamic_cast<tLLFusionRTF*>(o)));
    // A node with no entries opens no menu, instead of an empty one.
    if (!m.isEmpty()) m.exec(TreeView->viewport()->mapToGlobal(pos));
}
