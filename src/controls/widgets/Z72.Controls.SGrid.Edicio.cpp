#include "Z72.Controls.SGrid.Edicio.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.SGrid.Intern.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>

using namespace sgrid_intern;

// ---- In-place edit --------------------------------------------------------------------------

tZ72InplaceEdit::tZ72InplaceEdit(tZ72StringGrid* reixa) : tZ72Edit(reixa), Reixa(reixa)
{
    hide();
    // A value typed after a successful validation must be validated again.
    connect(this, &QLineEdit::textEdited, this, [this] { JaValidatOK = false; });
}

void tZ72InplaceEdit::SetTipus(tZ72TipusDada valor)
{
    const bool abans = fSemaforNoActualitzarReixa;
    fSemaforNoActualitzarReixa = true;
    tZ72Edit::SetTipus(valor);
    fSemaforNoActualitzarReixa = abans;
}

bool tZ72InplaceEdit::Valida(QString& parTexteAValidar, bool parMostrarMissatges, bool parAplicarMaxMin)
{
    if (fSemaforNoValidaCelda) {
        fResultatValida = true;
        return true;
    }
    tZ72StringGrid* g = Reixa;
    // The value goes to the lower half's column when that half is being edited.
    int columna = g->fCol;
    if (g->fEditantEditSegonDeCelda && g->fCol >= 0 && g->fRow >= 0) {
        const int partner = g->ObtePropietatsCelda(g->fCol, g->fRow).ComparteixCeldaAmbColumna;
        if (partner != -1)
            columna = partner;
    }
    const QString antic = g->fRow >= 0 && columna >= 0 ? g->Cells(columna, g->fRow) : QString();
    JaValidatOK = false;
    const bool ok = tZ72Edit::Valida(parTexteAValidar, parMostrarMissatges, parAplicarMaxMin);
    fResultatValida = ok;
    if (ok) {
        JaValidatOK = true;
        if (g->fRow >= 0 && g->fCol >= 0 && parTexteAValidar != antic) {
            g->UsuariHaModificat = true;
            g->SetCells(columna, g->fRow, parTexteAValidar);
        }
        return true;
    }
    if (Formatat)
        SetTextSenseFormat(parTexteAValidar);
    else
        setText(parTexteAValidar);
    return false;
}

bool tZ72InplaceEdit::Surt()
{
    if (fSemaforNoActualitzarReixa)
        return true;
    fResultatValida.reset();
    JaValidatOK = false;
    QFocusEvent ev(QEvent::FocusOut, Qt::OtherFocusReason);
    fSemaforNoActualitzarReixa = true;  // the real focus-out that follows is already handled
    // Also when the validation raises (a lost connection): the edit keeps what was typed, and
    // the same key given again validates it again.
    const auto fi = qScopeGuard([this] { fSemaforNoActualitzarReixa = false; });
    tZ72Edit::focusOutEvent(&ev);
    return fResultatValida.value_or(false);
}

void tZ72InplaceEdit::focusOutEvent(QFocusEvent* e)
{
    if (fSemaforNoActualitzarReixa || !isVisible() || e->reason() == Qt::PopupFocusReason
        || e->reason() == Qt::ActiveWindowFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    fResultatValida.reset();
    tZ72Edit::focusOutEvent(e);
    if (!fResultatValida.value_or(false))
        return;
    // Leaving the grid altogether closes the editor.
    QWidget* nou = QApplication::focusWidget();
    if (!nou || (nou != Reixa && !Reixa->isAncestorOf(nou))) {
        fSemaforNoActualitzarReixa = true;
        hide();
        fSemaforNoActualitzarReixa = false;
        Reixa->RepintaView();
    }
}

void tZ72InplaceEdit::keyPressEvent(QKeyEvent* e)
{
    tZ72StringGrid* g = Reixa;
    const int key = e->key();
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Insert && m == Qt::ControlModifier && g->fOpcions.testFlag(toGrid_PermetInsertar)) {
        if (!g->fOpcions.testFlag(toGrid_PermetFilesEnBlanc) && g->EstaFilaBuida(g->fRow))
            return;
        QString t = TextSenseFormat();
        if (!Valida(t, false, true))
            return;
        fSemaforNoActualitzarReixa = true;
        hide();
        fSemaforNoActualitzarReixa = false;
        g->RetornaFocusReixa();
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
        g->ReixaKeyDown(&k);
        return;
    }
    if (key == Qt::Key_Delete && m == Qt::ControlModifier && g->fOpcions.testFlag(toGrid_PermetEsborrar)) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        g->ReixaKeyDown(&k);
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool buida = g->EstaFilaBuida(g->fRow);
        QString t = TextSenseFormat();
        if (buida || Valida(t, false, true)) {
            if (buida && !g->fOpcions.testFlag(toGrid_PermetFilesEnBlanc)) {
                g->AmagaEditSenseValidar();
            } else {
                if (Formatat)
                    SetTextSenseFormat(t);
                fSemaforNoActualitzarReixa = true;
                hide();
                fSemaforNoActualitzarReixa = false;
            }
            g->RetornaFocusReixa();
            QKeyEvent k(QEvent::KeyPress, key, e->modifiers());
            g->ReixaKeyDown(&k);
        }
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bool queda = false;
        if (g->OnPolsatINTRO)
            g->OnPolsatINTRO(g, queda);
        if (!queda)
            g->AutoIncrementa(true);
        return;
    }
    if (key == Qt::Key_Backspace && selectionStart() <= 0 && cursorPosition() == 0 && !hasSelectedText()) {
        g->AutoIncrementa(false);
        return;
    }
    if (key == Qt::Key_Backspace && hasSelectedText() && selectionStart() == 0 && selectedText().size() == text().size()
        && text().isEmpty()) {
        g->AutoIncrementa(false);
        return;
    }
    if (key == Qt::Key_Escape) {
        setText(TexteInicial);
        g->AmagaEditor(true);
        return;
    }
    tZ72Edit::keyPressEvent(e);
}

// ---- In-place combo -------------------------------------------------------------------------

tZ72InplaceComboBox::tZ72InplaceComboBox(tZ72StringGrid* reixa) : tZ72ComboBox(reixa), Reixa(reixa) { hide(); }

void tZ72InplaceComboBox::PosaItemsAEditCombo(const QString& parItems)
{
    clear();
    QStringList items;
    QString resta = parItems;
    while (!resta.isEmpty()) {
        const qsizetype p = resta.indexOf(u'|');
        if (p < 0) {
            items.append(resta);
            break;
        }
        items.append(resta.left(p));
        resta = resta.mid(p + 1, 1000);
    }
    addItems(items);
}

void tZ72InplaceComboBox::showPopup()
{
    fObrintLlista = true;
    tZ72ComboBox::showPopup();
    fObrintLlista = false;
}

void tZ72InplaceComboBox::hidePopup()
{
    tZ72ComboBox::hidePopup();
    // A list that could not stay open while dropping down is no choice by the user.
    if (isVisible() && !fObrintLlista)
        Reixa->AmagaEditor(true);
}

void tZ72InplaceComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Reixa->AmagaEditor(true);
        return;
    }
    tZ72ComboBox::keyPressEvent(e);
}

void tZ72InplaceComboBox::focusOutEvent(QFocusEvent* e)
{
    tZ72ComboBox::focusOutEvent(e);
    if (fObrintLlista || e->reason() == Qt::PopupFocusReason || !isVisible())
        return;
    QWidget* nou = QApplication::focusWidget();
    if (!nou || (nou != Reixa && !Reixa->isAncestorOf(nou)) || nou == Reixa->Site())
        Reixa->FinalitzaCombo();
}

// ---- Grid: editors --------------------------------------------------------------------------

bool tZ72StringGrid::MostrantInplaceEdit() const { return inplaceEdit && inplaceEdit->isVisible(); }

bool tZ72StringGrid::MostrantInplaceComboBox() const { return inplaceComboBox && inplaceComboBox->isVisible(); }

QString tZ72StringGrid::ValorInplaceEdit() const { return MostrantInplaceEdit() ? inplaceEdit->text() : QString(); }

void tZ72StringGrid::RetornaFocusReixa()
{
    if (fSite->isVisible() && fSite->isEnabled())
        fSite->setFocus(Qt::OtherFocusReason);
    RepintaView();
}

void tZ72StringGrid::AmagaEditSenseValidar()
{
    if (!inplaceEdit)
        return;
    inplaceEdit->fSemaforNoActualitzarReixa = true;
    inplaceEdit->hide();
    inplaceEdit->fSemaforNoActualitzarReixa = false;
}

void tZ72StringGrid::FinalitzaCombo()
{
    if (!MostrantInplaceComboBox())
        return;
    const QString valor = inplaceComboBox->currentIndex() >= 0 ? inplaceComboBox->currentText() : QString();
    if (fRow >= 0 && fCol >= 0 && valor != Cells(fCol, fRow)) {
        UsuariHaModificat = true;
        SetCells(fCol, fRow, valor);
    }
    inplaceComboBox->hide();
    RepintaView();
}

bool tZ72StringGrid::AmagaEditor(bool parAcceptaCanvis)
{
    if (MostrantInplaceEdit()) {
        if (!parAcceptaCanvis)
            inplaceEdit->setText(inplaceEdit->TexteInicial);
        if (!inplaceEdit->Surt())
            return false;  // the edit keeps the typed text and the focus
        AmagaEditSenseValidar();
        RetornaFocusReixa();
    }
    if (MostrantInplaceComboBox()) {
        FinalitzaCombo();
        RetornaFocusReixa();
    }
    return true;
}

void tZ72StringGrid::PosaValorACeldaActiva(const QString& parValor)
{
    if (MostrantInplaceEdit())
        inplaceEdit->SetTextSenseFormat(parValor);
    else if (MostrantInplaceComboBox())
        inplaceComboBox->setCurrentIndex(inplaceComboBox->findText(parValor));
    else if (fRow >= 0 && fCol >= 0)
        SetCells(fCol, fRow, parValor);
}

QString tZ72StringGrid::ObteValorDeCeldaActiva() const
{
    if (MostrantInplaceEdit())
        return inplaceEdit->TextSenseFormat();
    if (MostrantInplaceComboBox())
        return inplaceComboBox->currentText();
    return fRow >= 0 && fCol >= 0 ? Cells(fCol, fRow) : QString();
}

void tZ72StringGrid::CanviaFontInplaceEdit(const QString& parFontName, tZ72FontEstils parStyles, int parSize)
{
    if (!inplaceEdit)
        return;
    QFont f = inplaceEdit->font();
    const QString familia = FamiliaPantalla(parFontName);
    if (!parFontName.isEmpty() && f.family() != familia)
        f.setFamily(familia);
    if (parSize > 0 && f.pointSize() != parSize)
        f.setPointSize(parSize);
    f.setBold(parStyles.testFlag(fsBold));
    f.setItalic(parStyles.testFlag(fsItalic));
    f.setUnderline(parStyles.testFlag(fsUnderline));
    f.setStrikeOut(parStyles.testFlag(fsStrikeOut));
    if (f != inplaceEdit->font())
        inplaceEdit->setFont(f);
}

void tZ72StringGrid::EnfocaEditor()
{
    QWidget* editor = MostrantInplaceEdit() ? static_cast<QWidget*>(inplaceEdit)
                      : MostrantInplaceComboBox() ? static_cast<QWidget*>(inplaceComboBox)
                                                  : nullptr;
    if (editor)
        editor->setFocus(Qt::OtherFocusReason);
}

void tZ72StringGrid::MostraEditorCelda()
{
    if (!isEnabled() || fRow < 0 || fCol < 0 || fRow >= RowCount() || fCol >= ColCount())
        return;
    int C = fCol;
    const int R = fRow;
    tZ72GridPropietatsCelda p = ObtePropietatsCelda(C, R);
    if (!p.ValorsColumnaMarca.isEmpty())
        return;
    bool segon = false;
    if (fEditantEditSegonDeCelda && p.ComparteixCeldaAmbColumna != -1) {
        C = p.ComparteixCeldaAmbColumna;
        p = ObtePropietatsCelda(C, R);
        segon = true;
    }
    if (!p.Editable)
        return;
    QRect r = RectEdicioCelda(fCol, fRow).adjusted(-2, -2, 2, 2);
    if (p.TipusBotoDinsEdit == TbDropDownNoEditable) {
        if (!inplaceComboBox)
            inplaceComboBox = new tZ72InplaceComboBox(this);
        inplaceComboBox->PosaItemsAEditCombo(p.ItemsCombo);
        inplaceComboBox->setCurrentIndex(inplaceComboBox->findText(Cells(C, R), Qt::MatchExactly));
        inplaceComboBox->setGeometry(r);
        inplaceComboBox->show();
        inplaceComboBox->raise();
        inplaceComboBox->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (inplaceComboBox->isVisible() && inplaceComboBox->window()->isVisible()) {
            inplaceComboBox->showPopup();
        }
        return;
    }
    if (!inplaceEdit) {
        inplaceEdit = new tZ72InplaceEdit(this);
        inplaceEdit->OnValida = [this](tZ72Edit*, QString& t, bool missatges) {
            if (!isEnabled() || !OnValidaCell)
                return true;
            return OnValidaCell(this, fCol, fRow, t, missatges);
        };
    }
    tZ72InplaceEdit* e = inplaceEdit;
    e->fSemaforNoActualitzarReixa = true;
    e->SetTipus(p.Tipus);
    e->SetTipusBoto(p.TipusBotoDinsEdit);
    e->Longitud = p.LongitudInt();
    e->SetMaxLength(p.LongitudInt());
    e->LongitudDecimals = p.DecimalsInt();
    e->DataAmbAny4Digits = p.DataAmbAny4Digits;
    CanviaFontInplaceEdit(p.FontName, p.FontStyle, p.FontSize);
    e->Opcions = (p.Tipus == tSubcompte && p.TipusSBCAdmetAsterisc) ? tZ72EditSetOpcions(toe_SBCAceptaAsterisc)
                                                                     : tZ72EditSetOpcions();
    e->Formatat = p.Formatat;
    const QString valor = Cells(C, R);
    if (p.Formatat)
        e->SetTextSenseFormat(valor);
    else
        e->setText(valor);
    QString inicial = p.DataAmbAny4Digits ? valor : e->text();
    const bool zeroBuit = (EsTipusDadaNumeric(p.Tipus)) && !p.PintarZero;
    if (zeroBuit && TextAMoneda(valor) == Money())
        e->setText(QString());
    if (zeroBuit && TextAMoneda(inicial) == Money())
        inicial.clear();
    e->CampTaula = p.CampTaula;
    e->Majuscules = p.EditorMajuscules;
    e->HelpContext = p.HelpContext;
    e->AutoSelect = true;
    e->DataAcceptaDia0Mes0Any0 = p.DataAcceptaDia0Mes0Any0;
    fEditantEditSegonDeCelda = segon;
    if (segon)
        r.setTop(r.top() + r.height() / 2);
    e->setGeometry(r);
    ColumnaMostrantEditor = C;
    e->show();
    e->raise();
    e->fSemaforNoActualitzarReixa = false;
    if (OnShowEditor)
        OnShowEditor(this, e);
    e->setFocus(Qt::OtherFocusReason);
    e->TexteInicial = inicial;
    e->JaValidatOK = false;
    e->selectAll();
}

// ---- Grid: validation -----------------------------------------------------------------------

bool tZ72StringGrid::ValidaLineaActual(bool parMostrarMissatges)
{
    if (!AmagaEditor(true))
        return false;
    if (fRow < 0 || !OnValidaLinea || EstaFilaBuida(fRow))
        return true;
    return OnValidaLinea(this, fRow, parMostrarMissatges);
}

bool tZ72StringGrid::ValidaEditoriLinea(bool parMostrarMissatges)
{
    if (MostrantInplaceEdit()) {
        QString t = inplaceEdit->TextSenseFormat();
        inplaceEdit->JaValidatOK = false;
        if (!inplaceEdit->Valida(t, parMostrarMissatges, true))
            return false;
    }
    return ValidaLineaActual(true);
}

void tZ72StringGrid::EntraAPrimeraCell()
{
    if (RowCount() == 0)
        return;
    fRow = -1;
    const bool nv = fNoVerificaCeldaCorrecta;
    fNoVerificaCeldaCorrecta = true;
    EnfocaFila(0);
    for (int c = fFixedCols; c < ColCount(); ++c) {
        const tZ72GridPropietatsCelda p = ObtePropietatsCelda(c, 0);
        if (p.Visible && p.Enabled) {
            EnfocaColumna(c);
            break;
        }
    }
    fNoVerificaCeldaCorrecta = nv;
    fSite->setFocus(Qt::OtherFocusReason);
    if (fCol >= 0) {
        const tZ72PararEnAutoIncrementa parar = ObtePropietatsCelda(fCol, 0).PararEnAutoIncrementa;
        if (parar == tpaa_No || parar == tpaa_SiNomesRETRO)
            AutoIncrementa(true);
    }
    if (!MostrantInplaceEdit() && !MostrantInplaceComboBox())
        EntraACellActual();
}

// ---- Grid: auto-advance ---------------------------------------------------------------------

void tZ72StringGrid::AfegeixFila()
{
    fModel->PosaFiles(RowCount() + 1);
}

void tZ72StringGrid::AutoIncrementa(bool parEndavant)
{
    int C = fCol, R = fRow;
    const int R0 = R;
    tZ72GridPropietatsCelda p = ObtePropietatsCelda(C, R);
    bool reobrir = false;
    if (MostrantInplaceEdit() || MostrantInplaceComboBox()) {
        const bool eraSegon = fEditantEditSegonDeCelda;
        if (!AmagaEditor(true))
            return;  // the edited value was refused: the edit keeps the focus
        if (MostrantInplaceEdit() || MostrantInplaceComboBox())
            return;
        reobrir = p.PararEnAutoIncrementa == tpaa_SiForcantEdicio
                  || (parEndavant
                      && (fEditantNovaFilaInsertada || (p.ComparteixCeldaAmbColumna != -1 && !eraSegon)
                          || R == RowCount() - 1));
        fSite->setFocus(Qt::OtherFocusReason);
    }
    QPointer<tZ72InplaceEdit> edit = inplaceEdit;
    const bool semaforAbans = edit ? edit->fSemaforNoValidaCelda : false;
    if (edit)
        edit->fSemaforNoValidaCelda = true;
    auto restaura = qScopeGuard([&] {
        if (edit)
            edit->fSemaforNoValidaCelda = semaforAbans;
    });

    // The search goes over the grid at most once from each start, and starts again from the
    // first row at most once: an owner with no stop at all cannot make it run for ever.
    const qint64 maxPassos = (qint64(RowCount()) + 2) * (qint64(ColCount()) + 2) * 2 + 8;
    qint64 passos = 0;
    int reinicis = 0;
    bool parada = false;
    for (;;) {
        if (++passos > maxPassos)
            return;  // no way out: stay on the current cell
        const int R1 = R, C1 = C;
        const bool S1 = fEditantEditSegonDeCelda;
        if (C >= 0 && OnExecutaAutoIncrementa)
            OnExecutaAutoIncrementa(this, parEndavant, C, R);
        if (!parEndavant) {
            if (C > 0) {
                fEditantEditSegonDeCelda = false;
                --C;
            } else if (R > 0) {
                C = ColCount() - 1;
                if (!ValidaLineaActual(true))
                    return;
                --R;
            }
        } else {
            if (C < 0) {
                C = 0;
            } else if (C != ColCount() - 1) {
                if (ObtePropietatsCelda(C, R).ComparteixCeldaAmbColumna == -1) {
                    ++C;
                } else {
                    if (fEditantEditSegonDeCelda)
                        ++C;
                    fEditantEditSegonDeCelda = !fEditantEditSegonDeCelda;
                }
            } else if (R != RowCount() - 1) {
                C = fFixedCols;
                ++R;
            } else if (fOpcions.testFlag(toGrid_PermetCreixer)) {
                C = 0;
                if (!ValidaLineaActual(true))
                    return;
                AfegeixFila();
                if (OnUsuariInsertaFila)
                    OnUsuariInsertaFila(this, RowCount() - 1);
                R = RowCount() - 1;
                reobrir = true;
            }
        }
        if (R == R1 && C == C1 && fEditantEditSegonDeCelda == S1)
            break;
        if (R < 0 || R >= RowCount() || C < 0 || C >= ColCount())
            break;
        p = ObtePropietatsCelda(C, R);
        if (p.PararEnAutoIncrementa == tpaa_Reinicia) {
            if (++reinicis > 1)
                return;  // a whole pass found no stop before the restart cell
            if (RowCount() > 1 && EstaFilaBuida(RowCount() - 1)) {
                const int darrera = RowCount() - 1;
                fModel->EsborraFila(darrera);
                if (fRow >= RowCount())
                    fRow = RowCount() - 1;
                if (fAncora == darrera)
                    fAncora = -1;
            }
            R = 0;
            C = -1;
            fEditantEditSegonDeCelda = false;
            continue;
        }
        if (p.Visible && p.Editable
            && (p.PararEnAutoIncrementa == tpaa_Si || p.PararEnAutoIncrementa == tpaa_SiForcantEdicio
                || (!parEndavant && p.PararEnAutoIncrementa == tpaa_SiNomesRETRO))) {
            parada = true;
            if (p.PararEnAutoIncrementa == tpaa_SiForcantEdicio)
                reobrir = true;
            break;
        }
    }
    if (!parada) {
        if (parEndavant) {
            if (OnPolsatINTROUltimaCasella)
                OnPolsatINTROUltimaCasella(this);
        } else if (OnPolsatRetroCol1Fila1) {
            OnPolsatRetroCol1Fila1(this);
        }
        return;
    }
    const bool nv = fNoVerificaCeldaCorrecta;
    if (R == fRow) {
        fNoVerificaCeldaCorrecta = true;
        EnfocaColumna(C);
        fNoVerificaCeldaCorrecta = nv;
    } else {
        if (!ValidaLineaActual(true))
            return;
        fNoVerificaCeldaCorrecta = true;
        EnfocaColumna(C);
        EnfocaFila(R);
        if (fRow == R)
            EnfocaColumna(C);
        fNoVerificaCeldaCorrecta = nv;
    }
    RepintaView();
    if (reobrir) {
        const bool obre = p.PararEnAutoIncrementa == tpaa_SiForcantEdicio
                          || (p.ComparteixCeldaAmbColumna != -1 && p.ComparteixCeldaAmbColumna < C) || R == R0
                          || (R == RowCount() - 1 && (C == 0 || EstaFilaBuida(R)));
        if (obre) {
            restaura.dismiss();
            if (edit)
                edit->fSemaforNoValidaCelda = semaforAbans;
            MostraEditorCelda();
        }
    }
}

// ---- Grid: keys -----------------------------------------------------------------------------

void tZ72StringGrid::ReixaKeyDown(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = m.testFlag(Qt::ControlModifier), shift = m.testFlag(Qt::ShiftModifier);
    e->accept();

    if (key == Qt::Key_Shift && !CursorLineaEntera() && fOpcions.testFlag(toGrid_PermetSelect) && fSeleccioCella)
        IniciaSeleccioFiles();
    else if (shift && key != Qt::Key_Shift && !CursorLineaEntera() && fOpcions.testFlag(toGrid_PermetSelect)
             && fSeleccioCella && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
                                   || key == Qt::Key_PageDown))
        IniciaSeleccioFiles();

    if (key == Qt::Key_Insert && ctrl && fOpcions.testFlag(toGrid_PermetInsertar)) {
        if (!ValidaLineaActual(true))
            return;
        TornaASeleccioCella();
        if (fOpcions.testFlag(toGrid_PermetFilesEnBlanc) || !EstaFilaBuida(fRow)) {
            const int fila = qMax(0, fRow);
            InsertaFila(fila);
            fRow = -1;
            const bool nv = fNoVerificaCeldaCorrecta;
            fNoVerificaCeldaCorrecta = true;
            EnfocaFila(fila);
            fNoVerificaCeldaCorrecta = nv;
            fEditantNovaFilaInsertada = true;
            if (OnUsuariInsertaFila)
                OnUsuariInsertaFila(this, fRow);
        }
        const bool nv = fNoVerificaCeldaCorrecta;
        fNoVerificaCeldaCorrecta = true;
        EnfocaColumna(0);
        fNoVerificaCeldaCorrecta = nv;
        MostraEditorCelda();
        return;
    }
    if (key == Qt::Key_Delete && ctrl && fOpcions.testFlag(toGrid_PermetEsborrar)) {
        if (MostrantInplaceEdit())
            AmagaEditSenseValidar();
        if (MostrantInplaceComboBox())
            inplaceComboBox->hide();
        RetornaFocusReixa();
        if (!OnUsuariEsborraFilesSeleccionades || OnUsuariEsborraFilesSeleccionades(this)) {
            if (fSeleccioCella) {
                if (fRow >= 0)
                    EsborraFiles(fRow);
            } else {
                EsborraFilesSeleccionades();
            }
            if (RowCount() == 0) {
                SetRowCount(1);
                fRow = -1;
                const bool nv = fNoVerificaCeldaCorrecta;
                fNoVerificaCeldaCorrecta = true;
                EnfocaFila(0);
                fNoVerificaCeldaCorrecta = nv;
            }
        }
        return;
    }
    if (MostrantInplaceComboBox())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bool queda = false;
        if (OnPolsatINTRO)
            OnPolsatINTRO(this, queda);
        if (!queda)
            AutoIncrementa(true);
        return;
    }
    if (key == Qt::Key_Backspace) {
        AutoIncrementa(false);
        return;
    }
    if (key == Qt::Key_Down && m == Qt::NoModifier && fRow == RowCount() - 1 && fOpcions.testFlag(toGrid_PermetCreixer)) {
        if (!fOpcions.testFlag(toGrid_PermetFilesEnBlanc) && EstaFilaBuida(fRow))
            return;
        if (!ValidaLineaActual(true))
            return;
        AfegeixFila();
        const int nova = RowCount() - 1;
        if (OnUsuariInsertaFila)
            OnUsuariInsertaFila(this, nova);
        const bool nv = fNoVerificaCeldaCorrecta;
        fNoVerificaCeldaCorrecta = true;
        EnfocaFila(nova);
        EnfocaColumna(0);
        fNoVerificaCeldaCorrecta = nv;
        MostraEditorCelda();
        return;
    }
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
                          || (ctrl && (key == Qt::Key_Home || key == Qt::Key_End));
    if (vertical) {
        if (!shift && !fSeleccioCella) {
            fSeleccioCella = !CursorLineaEntera();
            RepintaView();
        }
        if (!ValidaLineaActual(true))
            return;
        fSite->MouVertical(e);
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (!fSeleccioCella)
            TornaASeleccioCella();
        fSite->MouHoritzontal(e);
        return;
    }
    if (key == Qt::Key_Delete && m == Qt::NoModifier) {
        // Delete with selected rows asks the owner first.
        if (NumFilesSeleccionades() > 0 && OnUsuariEsborraFilesSeleccionades && !OnUsuariEsborraFilesSeleccionades(this))
            return;
        fEditantEditSegonDeCelda = false;
        MostraEditorCelda();
        if (MostrantInplaceEdit())
            inplaceEdit->setText(QString());
        return;
    }
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        fSite->MouHoritzontal(e);
        return;
    }
    static const int kExcloses[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_Control,
                                    Qt::Key_Shift,  Qt::Key_Escape,  Qt::Key_Alt,       Qt::Key_Meta,   Qt::Key_AltGr};
    for (int k : kExcloses)
        if (key == k)
            return;
    if (CursorLineaEntera() || e->text().isEmpty() || ctrl)
        return;
    if (!fSeleccioCella)
        TornaASeleccioCella();
    if (fRow < 0 || fCol < 0 || !ObtePropietatsCelda(fCol, fRow).Editable)
        return;
    fEditantEditSegonDeCelda = false;
    MostraEditorCelda();
    if (key != Qt::Key_Space && MostrantInplaceEdit()) {
        QKeyEvent k(QEvent::KeyPress, key, e->modifiers(), e->text());
        QCoreApplication::sendEvent(inplaceEdit, &k);
    }
}

// ---- Grid: clicks ---------------------------------------------------------------------------

int tZ72StringGrid::SeguentValorMarca(const QString& valors, int index) const
{
    const QStringList camps = valors.split(u';');
    const int n = int(camps.size());
    for (int intent = 0; intent < n; ++intent) {
        if (index > n || index < 1)
            index = 1;
        if (!camps[index - 1].contains(QChar(2)))
            return index;
        ++index;
    }
    return -1;
}

void tZ72StringGrid::ClickMarca()
{
    const tZ72GridPropietatsCelda p = ObtePropietatsCelda(fCol, fRow);
    const QStringList crus = p.ValorsColumnaMarca.split(u';');
    QStringList valors;
    for (const QString& v : crus)
        valors << ReemplacaTot(v, QString(QChar(2)), QString(), false).trimmed();
    const QString actual = Cells(fCol, fRow).trimmed();
    int seguent = 1;
    if (valors.size() >= 1 && actual == valors[0])
        seguent = 2;
    else if (valors.size() >= 2 && actual == valors[1])
        seguent = 3;
    else if (valors.size() >= 3 && actual == valors[2])
        seguent = 4;
    const int index = SeguentValorMarca(p.ValorsColumnaMarca, seguent);
    if (index < 1)
        return;
    SetCells(fCol, fRow, valors[index - 1]);
    RepintaView();
    if (OnCellSelect)
        OnCellSelect(this, 0, fRow);
    UsuariHaModificat = true;
}

void tZ72StringGrid::ReixaMouseDown(QMouseEvent* e)
{
    const int colAbans = fCol, filaAbans = fRow;
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = fSite->indexAt(pos);
    const int nSelAbans = NumFilesSeleccionades();
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool ctrl = m.testFlag(Qt::ControlModifier), shift = m.testFlag(Qt::ShiftModifier);
    const bool sobreCella = idx.isValid();
    const bool sobreEnfocada = sobreCella && idx.row() == fRow && idx.column() == fCol;

    if (sobreEnfocada && e->button() == Qt::LeftButton) {
        const tZ72GridPropietatsCelda p = ObtePropietatsCelda(fCol, fRow);
        if (p.Editable && !p.ValorsColumnaMarca.isEmpty()) {
            ClickMarca();
            return;
        }
    }
    if (ctrl)
        fCol = -1;
    if (!ctrl && !shift && !CursorLineaEntera()) {
        fSeleccioCella = true;
        fMultiSelect = false;
        if (!sobreCella)
            RepintaView();
    }
    if (OnMouseDown)
        OnMouseDown(this, e);

    // The view's own handling: focus and select.
    bool focusMogut = false;
    if (sobreCella) {
        if (!fSite->hasFocus() && !(inplaceEdit && inplaceEdit->hasFocus()))
            fSite->setFocus(Qt::MouseFocusReason);
        const bool filaEnfocada = idx.row() == fRow || EnfocaFila(idx.row());
        if (filaEnfocada) {
            focusMogut = focusMogut || idx.row() != filaAbans;
            if (!fSeleccioCella) {
                if (shift && fMultiSelect && fAncora >= 0) {
                    const int a = qMin(fAncora, fRow), b = qMax(fAncora, fRow);
                    for (int r = 0; r < RowCount(); ++r)
                        SeleccionaFila(r, r >= a && r <= b);
                } else if (ctrl && fMultiSelect) {
                    SeleccionaFila(fRow, !fModel->files[fRow].seleccionada);
                    fAncora = fRow;
                } else {
                    for (int r = 0; r < RowCount(); ++r)
                        SeleccionaFila(r, r == fRow);
                    fAncora = fRow;
                }
            }
            if (idx.column() != fCol) {
                EnfocaColumna(idx.column());
                focusMogut = true;
            }
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != fSite && focus != this && !(focus && isAncestorOf(focus)))
        return;

    const bool filaIgual = sobreCella && idx.row() == filaAbans;
    if (sobreCella && filaIgual && !CursorLineaEntera() && !fSeleccioCella && nSelAbans == 1 && NumFilesSeleccionades() <= 1) {
        fSeleccioCella = true;
        fMultiSelect = false;
        EnfocaColumna(idx.column());
    }
    if (sobreCella && nSelAbans == 0 && ctrl && !CursorLineaEntera() && fOpcions.testFlag(toGrid_PermetSelect)) {
        IniciaSeleccioFiles();
    } else if (sobreCella && !focusMogut && fRow == filaAbans && fCol == colAbans && !ctrl
               && fOpcions.testFlag(toGrid_ClickCeldaActivaEntraAEditor) && e->button() == Qt::LeftButton) {
        const tZ72GridPropietatsCelda p = ObtePropietatsCelda(fCol, fRow);
        if (p.Editable && !MostrantInplaceEdit()) {
            const QRect r = RectEdicioCelda(fCol, fRow);
            const QPoint enGrid = fSite->viewport()->mapTo(this, pos);
            fEditantEditSegonDeCelda = p.ComparteixCeldaAmbColumna != -1 && enGrid.y() > r.center().y();
            MostraEditorCelda();
        }
    } else if (!sobreCella) {
        if (!fOpcions.testFlag(toGrid_PermetFilesEnBlanc) && fRow >= 0 && EstaFilaBuida(fRow)) {
            AmagaEditSenseValidar();
            if (MostrantInplaceComboBox())
                inplaceComboBox->hide();
            EsborraFilaModel(fRow);
            if (RowCount() == 0)
                fModel->PosaFiles(1);
            if (fRow < 0)
                fRow = 0;
        }
        if (ctrl || MostrantInplaceEdit() || MostrantInplaceComboBox()) {
            EnfocaEditor();
        } else if (RowCount() > 0) {
            EnfocaFila(RowCount() - 1);
        }
    }
    if (NumFilesSeleccionades() == 1 && nSelAbans == 1 && !CursorLineaEntera()) {
        fSeleccioCella = true;
        EnfocaColumna(0);
    }
    if (sobreCella && OnCellClick)
        OnCellClick(this, idx.column(), idx.row(), e->button(), m);
    RepintaView();
}

void tZ72StringGrid::ReixaDblClick(QMouseEvent* e)
{
    const QModelIndex idx = fSite->indexAt(e->position().toPoint());
    if (idx.isValid() && OnCellDblClick)
        OnCellDblClick(this, idx.column(), idx.row(), e->button(), e->modifiers());
}
