// The document window's lines: the grid handed to the lines engine, the grid's validation and
// auto-advance events, the re-pricing after a header change and the footer painted from the
// engine's totals. Every rule is the engine's; this file only connects and paints.
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Operacions.VECL6.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QPointer>

namespace {

// Null while no global object exists. The pointer is borrowed from GLOB and must not be deleted.
tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool EmpresaConnectada()
{
    tZ72DadesDeThread* t = Context();
    return t && t->ConnexioEmpresa().Connected();
}

// The grid by logical slot.
class tKDLiniesReixa : public kdvecl::tKDLinies {
public:
    // The engine speaks in slots, the grid in columns, and ColumnaSlot translates between them on
    // every call. Nothing is cached, so a change in the column layout is seen at once. The adapter
    // borrows the window, which in turn owns it.
    explicit tKDLiniesReixa(TKDVECL& parFinestra) : f(parFinestra) {}
    int Files() const override { return f.Reixa->RowCount(); }
    bool TeSlot(int parSlot) const override { return f.ColumnaSlot(parSlot) >= 0; }
    QString Cella(int parSlot, int parFila) const override
    {
        const int c = f.ColumnaSlot(parSlot);
        // A slot without a column or a row outside the grid reads as empty text, so the engine can
        // ask for a column this layout lacks.
        return c >= 0 && parFila >= 0 && parFila < Files() ? f.Reixa->Cells(c, parFila) : QString();
    }
    void PosaCella(int parSlot, int parFila, const QString& parText) override
    {
        const int c = f.ColumnaSlot(parSlot);
        // A write to an absent slot or row is dropped without a sign; TeSlot is how the engine can
        // learn beforehand that the slot has a column.
        if (c >= 0 && parFila >= 0 && parFila < Files())
            f.Reixa->SetCells(c, parFila, parText);
    }
    void InsereixFila(int parFila) override
    {
        // A row at or past the end grows the grid up to that index: with 3 rows, asking for row 5
        // leaves 6 rows, not 4.
        if (parFila >= Files()) {
            f.Reixa->SetRowCount(parFila + 1);
            return;
        }
        f.Reixa->InsertaFila(parFila);
        // Every column is blanked, including those without a slot, so the new row starts empty
        // whatever the grid put there.
        for (int c = 0; c < f.Reixa->ColCount(); ++c)
            f.Reixa->SetCells(c, parFila, QString());
    }
    void EsborraFila(int parFila) override
    {
        // The last row is emptied instead of removed, so the grid keeps a row to type in. The row
        // number passed is not looked at in this case.
        if (Files() <= 1) {
            for (int c = 0; c < f.Reixa->ColCount(); ++c)
                f.Reixa->SetCells(c, 0, QString());
            return;
        }
        f.Reixa->EsborraFiles(parFila);
    }

private:
    TKDVECL& f;
};

}  // namespace

kdvecl::tKDMotorLinies& TKDVECL::MotorLinies()
{
    // The engine is made on first use and kept. The adapter comes first because the engine is
    // given a reference to it, and a context must already exist because it is dereferenced here.
    if (!fMotorLinies) {
        fLiniesReixa = std::make_unique<tKDLiniesReixa>(*this);
        fMotorLinies = std::make_unique<kdvecl::tKDMotorLinies>(*Context(), *fLiniesReixa);
        kdvecl::tKDMotorLinies& m = *fMotorLinies;
        // The engine talks back to the window through these callbacks. They capture the window by
        // pointer, which holds because the window owns the engine.
        m.OnAvisa = [this](int parText, const QStringList& parArguments) { Avisa(parText, parArguments); };
        m.OnConfirma = [this](int parText) { return Confirma(parText); };
        m.OnCercaArticle = [this] { ObreCercaArticle(); };
        m.OnNotesArticle = [this](const QString& parNotes) {
            // One leading plus sign is a mark and not part of the note: "+Frágil" is shown as
            // "Frágil". The tooltip repeats the text for when the label is too narrow.
            LObsArticulo->setText(parNotes.startsWith(u'+') ? parNotes.mid(1) : parNotes);
            LObsArticulo->setToolTip(LObsArticulo->text());
        };
        m.OnError = [this](const QString& parError) { AvisaError(parError); };
    }
    return *fMotorLinies;
}

void TKDVECL::SincronitzaMotorLinies()
{
    // The engine works from its own copy of the header, so this must run before an engine call
    // that depends on header fields; otherwise lines are priced with the values of the previous
    // copy.
    kdvecl::tKDMotorLinies& m = MotorLinies();
    kdvecl::tKDDocumentLinies& d = m.Doc;
    d.Costat = EstatCompraVenda;
    d.Tipus = TipusDocument;
    d.Serie = SerieActual();
    // The sign is dropped, so a typed -430 stands for party 430.
    d.NumeroPart = std::abs(kdvecl::LlegeixEnter(Client->text()));
    d.Participant = fParticipant;
    d.Venedor = EstatCompraVenda == eVenda ? Venedor->text().trimmed() : QString();
    // An unfinished or invalid date counts as today, so the engine gets a valid date in either
    // case.
    d.Data = Data->Date().date().isValid() ? Data->Date().date() : QDate::currentDate();
    d.Dto = TextAMoneda(Dto->text().trimmed());
    d.PPago = TextAMoneda(PPago->text().trimmed());
    d.Divisa = Divisa->text().trimmed();
    d.Ivas = IvasDocument;
    d.Opcions12 = OpcionsEspecials12;
    // This reads the party number stored a few lines above, so it must stay after that assignment.
    // A purchase is never marked as a pre-client document.
    d.Preclient = EstatCompraVenda == eVenda && EsNumeroPreclient(d.NumeroPart, Context());
    m.TxtPuntVerd1 = TxtPuntVerd_Idioma1;
    m.TxtPuntVerd2 = TxtPuntVerd_Idioma2;
}

bool TKDVECL::ReixaValidaCell(int parCol, int parRow, QString& StringAValidar, bool parMostrarMissatges)
{
    // Outside entry and change, or with no company connected, there is nothing to check against,
    // and true lets the grid move on freely.
    if (!(fEstat == etAlta || fEstat == etModificant) || !EmpresaConnectada())
        return true;
    const int slot = SlotColumna(parCol);
    if (slot < 0)
        return true;
    // Set before the verdict, so even a refused cell leaves the document marked as needing to be
    // saved.
    HaDeGravar = true;
    SincronitzaMotorLinies();
    kdvecl::tKDMotorLinies& m = MotorLinies();
    try {
        const bool ok = m.MatriuFesValida(slot, parRow, StringAValidar, parMostrarMissatges, false);
        // The pressed button counts for one check only. It is cleared here and again in the
        // handler below, so that an exception does not carry it over to the next cell.
        m.BotoPolsat = kdvecl::tKDBotoPolsat::Cap;
        // A check made without messages leaves the footer as it was.
        if (ok && parMostrarMissatges)
            PeuPosaTotals();
        // The grid takes the validated text only once this returns: the stock reads it as it will be.
        if (ok) {
            // This inner handler keeps a stock failure from reaching the outer one, which would
            // return false and refuse a cell the engine has accepted.
            try {
                ActualitzaStock(parCol, parRow, StringAValidar);
            } catch (const Exception& e) {
                // The line stands; the pending rows catch up at the next change.
                AvisaError(e.message());
            }
        }
        return ok;
    } catch (const Exception& e) {
        m.BotoPolsat = kdvecl::tKDBotoPolsat::Cap;
        AvisaError(e.message());
        return false;
    }
}

bool TKDVECL::ReixaValidaLinea(int parRowAValidar, bool parMostrarMissatges)
{
    // The row is never refused: the result is true on every path, and an engine error is only
    // shown.
    Q_UNUSED(parMostrarMissatges);
    if (!(fEstat == etAlta || fEstat == etModificant) || !EmpresaConnectada())
        return true;
    SincronitzaMotorLinies();
    try {
        MotorLinies().ValidaLinia(parRowAValidar);
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    PeuPosaTotals();
    return true;
}

void TKDVECL::ReixaExecutaAutoIncrementa(bool parEndavant, int& parCol, int& parRow)
{
    // Only forward moves are adjusted; going back keeps the grid's own target.
    if (!parEndavant || !(fEstat == etAlta || fEstat == etModificant) || !EmpresaConnectada())
        return;
    const int slot = SlotColumna(parCol);
    // Leaving the batch of a sales line goes back to the quantity.
    if (slot == kdcLot && EstatCompraVenda == eVenda && !ActivadaOpcioAlbaraStock && ColumnaSlot(kdcQuantitat) >= 0) {
        // The column is set one short because the grid's own forward step follows: with the
        // quantity in column 4, leaving 3 here lands on 4.
        parCol = ColumnaSlot(kdcQuantitat) - 1;
        return;
    }
    if (slot != kdcPreu && slot != kdcImport && slot != kdcPreuAmbDescompte)
        return;
    SincronitzaMotorLinies();
    // The engine receives the row by reference and can also add rows, so both values are kept to
    // find out whether anything changed. Without a change, the footer and grid are not repainted.
    const int abans = parRow;
    const int files = Reixa->RowCount();
    try {
        MotorLinies().ReixaExecutaAutoIncrementa(slot, parRow);
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    if (parRow != abans || Reixa->RowCount() != files) {
        PeuPosaTotals();
        Reixa->update();
    }
}

void TKDVECL::RecalculaPreusLinies()
{
    // Unlike the cell and row checks, this runs in every state but the blank one.
    if (fEstat == etBuit || !EmpresaConnectada())
        return;
    SincronitzaMotorLinies();
    try {
        MotorLinies().RecalculaPreusLinies();
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    // Titles and totals are painted even after an error, since some lines may already carry new
    // prices when the engine stops.
    PeuPosaTitols();
    PeuPosaTotals();
    Reixa->update();
}

void TKDVECL::PeuPosaTotals()
{
    // Blanking must come first: the loop skips unused footer rows and writes the surcharge only
    // when there is one, so old figures would otherwise remain.
    PeuPosaTotalsEnBlanc();
    const tAcumulats& a = MotorLinies().Acumulats;
    const tKDPercentatgesIVA& nivas = MotorLinies().Doc.Ivas;
    const bool serieZero = SerieActual().trimmed() == u"_";
    // A footer row is not a tax type. The engine says which type each row holds: if row 0 holds
    // type 2, its amounts come from DesglosatIva[2] and its rates from type 2 of the document's
    // table.
    for (size_t fila = 0; fila < 3; ++fila) {
        if (!a.IVAaLineaPeuUsada[fila])
            continue;
        const int tipus = int(a.IVAaLineaPeuTipus[fila]);
        const tAcumulatIva& b = a.DesglosatIva[size_t(tipus)];
        // Amounts as the commercial footer writes them ("1.234,50", empty for zero); rates as they are.
        Suma[fila]->setText(FormataImport(false, b.Suma));
        // The line for discounts adds the two kinds together, the ordinary one and the prompt
        // payment one.
        DtoPeu[fila]->setText(FormataImport(false, b.TotDto + b.TotPP));
        Base[fila]->setText(FormataImport(false, b.Base));
        // Series "_" shows a zero rate. Only the rate is replaced here; the tax amount below is
        // still the engine's.
        Iva[fila]->setText(MonedaAText(serieZero ? Money() : DonaIvaDeTaula(tipus, nivas)));
        TotIva[fila]->setText(FormataImport(false, b.ImpIva));
        if (!b.ImpRec.isZero()) {
            Re[fila]->setText(MonedaAText(DonaRecarrecDeTaula(tipus, nivas)));
            TotRe[fila]->setText(FormataImport(false, b.ImpRec));
        }
    }
    // These copies outlive the painting: MostraFitxaSiCreditSuperat judges the credit by PeuTotal,
    // so the totals must be brought up to date before it is called.
    PeuTotal = a.Total;
    PeuBase = a.Base;
    PeuIva = a.ImpIva;
    ImportTotal->setText(FormataImport(false, PeuTotal));
    if (fCreat)
        ColocaPeu();
}

bool TKDVECL::MostraFitxaSiCreditSuperat(bool parDocumentNou)
{
    const bool venda = EstatCompraVenda == eVenda;
    const int numero = std::abs(kdvecl::LlegeixEnter(Client->text()));
    // The risk already gathered in the window counts when it is this party's.
    const Money risc = !AcumRisc.isEmpty() && AcumRisc.DonaClient(0) == numero ? AcumRisc.DonaRisc(0) : Money();
    const bool preclient = venda && EsNumeroPreclient(numero, Context());
    // The total and the risk go in separately, and a risk gathered for another party has already
    // been replaced by zero. False means the credit holds and no window was opened.
    if (!kdvecl::CreditSuperatDespresGravar(EstatCompraVenda, fParticipant, parDocumentNou, PeuTotal, risc, preclient))
        return false;
    ObreFitxaParticipant(venda ? 1 : 0, numero);
    return true;
}

void TKDVECL::ObreFitxaParticipant(int parTipus, int parNumero)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), parTipus);
    // The type decides the option's name as well as its value: 0 sends the number as a supplier's,
    // anything else as a customer's.
    o.fPosaValorOpcio(parTipus == 0 ? QStringLiteral("NumeroProveidor") : QStringLiteral("NumeroClient"), parNumero);
    MostraFinestraModalAmbOpcions<TKDVECL6>(0, o);
}

void TKDVECL::ObreCercaArticle()
{
    // The chosen article is typed into the refused code cell and checked again.
    ObreCercaF3CellaRefusada(Context(), QStringLiteral("KDART"));
}

void TKDVECL::AvisaError(const QString& parError)
{
    MostraMissatge(parError, mtError, mbOK, 0, windowTitle(), bdAceptar);
}

// --- Footer adjustment panel ------------------------------------------------------------------------

namespace {

// The panel's keys go to the window; it is freed when it loses the focus.
class tKDVECLPanel : public QFrame {
public:
    // The parent widget owns the panel, while the window is only borrowed to receive keys and
    // clicks.
    tKDVECLPanel(TKDVECL& parFinestra, QWidget* parPare) : QFrame(parPare), f(parFinestra)
    {
        setObjectName(QStringLiteral("Contingut"));
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        Text = new QLabel(this);
        Text->setObjectName(QStringLiteral("TextAjust"));
        Text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Menys = new QToolButton(this);
        Menys->setObjectName(QStringLiteral("BotoDISMINUIR"));
        Menys->setText(QStringLiteral("-"));
        // The buttons must not take the focus. A click would otherwise pull it from the panel and
        // send the following keys to the button.
        Menys->setFocusPolicy(Qt::NoFocus);
        Mes = new QToolButton(this);
        Mes->setObjectName(QStringLiteral("BotoAUGMENTAR"));
        Mes->setText(QStringLiteral("+"));
        Mes->setFocusPolicy(Qt::NoFocus);
        QObject::connect(Menys, &QToolButton::clicked, this, [this] { f.DisminueixAjustPeu(); });
        QObject::connect(Mes, &QToolButton::clicked, this, [this] { f.AugmentaAjustPeu(); });
    }
    QLabel* Text = nullptr;
    QToolButton *Menys = nullptr, *Mes = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Both buttons are squares as tall as the panel, and the text takes the rest less 2
        // pixels. At 133 by 18 the buttons start at 0 and 18, and the text at 36 with a width of
        // 95.
        const int h = height();
        Menys->setGeometry(0, 0, h, h);
        Mes->setGeometry(h, 0, h, h);
        Text->setGeometry(2 * h, 0, qMax(0, width() - 2 * h - 2), h);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // The window has first say; a key it does not use goes on to Qt's normal handling.
        if (!f.TeclaPanellAjust(e->key(), e->modifiers()))
            QFrame::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QFrame::focusOutEvent(e);
        // The panel can be deleted before the queued call runs, for instance when
        // MostraPanellAjustPeu replaces it, so it is held by a guarded pointer.
        QPointer<QFrame> jo(this);
        // The decision waits for the event loop because the focus is still moving at this point.
        // Having the window as receiver also drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(
            &f,
            [jo, fin = QPointer<TKDVECL>(&f)] {
                // A panel that got the focus back, or whose child has it, is kept.
                if (jo && !jo->hasFocus() && !jo->isAncestorOf(QApplication::focusWidget())) {
                    // Cleared only if it still names this panel, so that a newer panel is not
                    // forgotten by mistake.
                    if (fin && fin->Contingut == jo)
                        fin->Contingut = nullptr;
                    jo->deleteLater();
                }
            },
            Qt::QueuedConnection);
    }

private:
    TKDVECL& f;
};

}  // namespace

void TKDVECL::MostraPanellAjustPeu()
{
    // With neither a base nor a tax amount in the first footer row there is nothing to adjust, and
    // the window's position stays unchanged.
    if (Base[0]->text().trimmed().isEmpty() && TotIva[0]->text().trimmed().isEmpty())
        return;
    PosaPosicio(epModifBaseImpo);
    // At most one panel exists at a time; deleting a null pointer does nothing.
    delete Contingut;
    auto* panell = new tKDVECLPanel(*this, PeuReixa);
    Contingut = panell;
    panell->setPalette(palette());
    panell->show();
    // The panel starts on the first base, or on the first tax amount when that base is empty.
    PosicionaPanellAjust(Base[0]->text().trimmed().isEmpty() ? kdvecl::ppIA : kdvecl::ppBA);
    panell->setFocus();
}

void TKDVECL::PosicionaPanellAjust(int parPosicio)
{
    // The cast relies on Contingut holding nothing but this panel type.
    auto* panell = static_cast<tKDVECLPanel*>(Contingut);
    if (!panell)
        return;
    PosicioPanell = parPosicio;
    if (parPosicio < kdvecl::ppBA || parPosicio > kdvecl::ppIC) {
        panell->Text->clear();
        return;
    }
    // A position packs two things: half of it is the footer row and an odd value means the tax
    // amount. Position 3 is thus the tax amount of row 1.
    const size_t columna = size_t(parPosicio / 2);
    const bool esIva = parPosicio % 2 == 1;
    QLabel* l = esIva ? TotIva[columna] : Base[columna];
    // For a tax amount the left edge moves 30 pixels right and the width shrinks by 30, from 133
    // to 103, so the right edge stays one pixel past the label's in both cases.
    const int offset = esIva ? 30 : 0;
    // Over an empty amount the panel stays where it was, but its text still becomes empty, which
    // is how TeclaPanellAjust knows it must move on.
    if (!l->text().trimmed().isEmpty())
        panell->setGeometry(l->x() + l->width() + offset - 132, l->y(), 133 - offset, l->height());
    panell->Text->setText(l->text());
    panell->raise();
    if (panell->isVisible())
        panell->setFocus();
}

void TKDVECL::AjustaImportPeu(int parPosicio, Money parDelta)
{
    SincronitzaMotorLinies();
    // The footer is repainted only when the engine reports that it made the adjustment.
    if (MotorLinies().AjustaImportPeu(kdvecl::tPosicionsPanell(parPosicio), parDelta))
        PeuPosaTotals();
}

void TKDVECL::AugmentaAjustPeu()
{
    HaDeGravar = true;
    AjustaImportPeu(PosicioPanell, Money::fromUnits(100));
    // Placing the panel again on the same cell copies the label's new amount into it.
    PosicionaPanellAjust(PosicioPanell);
}

void TKDVECL::DisminueixAjustPeu()
{
    HaDeGravar = true;
    AjustaImportPeu(PosicioPanell, Money::fromUnits(-100));
    PosicionaPanellAjust(PosicioPanell);
}

bool TKDVECL::TeclaPanellAjust(int parTecla, Qt::KeyboardModifiers parModificadors)
{
    auto* panell = static_cast<tKDVECLPanel*>(Contingut);
    if (!panell)
        return false;
    // The panel's text mirrors the cell under it, so an empty panel means an empty cell.
    auto buida = [panell] { return panell->Text->text().trimmed().isEmpty(); };
    int p = PosicioPanell;
    auto mou = [&](int nova) {
        p = nova;
        PosicionaPanellAjust(p);
    };
    const bool teclat = parModificadors & Qt::KeypadModifier;
    switch (parTecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_End:
        if (VECLAntPos == epPeu)
            BotoFINClick();
        // The position is put back before the focus moves. Giving the focus to another field is
        // what makes the panel's focusOutEvent free it.
        VECLPosicio = VECLAntPos;
        PosaPosicio(VECLAntPos);
        if (VECLAntPos == epContrapartida)
            Contrapartida->setFocus();
        else if (VECLAntPos == epImprCobr)
            EditImprCobr->setFocus();
        return true;
    case Qt::Key_Home:
        BotoINIClick();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A move that lands on an empty cell goes on with a substitute key (never for ever).
        int tecla = parTecla;
        // Up adds 2 to the position and Down takes 2 away, while Left and Right switch between
        // base and tax. From 0, Right goes to 1; if that is empty the key becomes Up and leads to
        // 3. Eight steps bound the search, as the substitutes could otherwise circle among empty
        // cells.
        for (int passos = 0; passos < 8; ++passos) {
            const bool iva = p % 2 == 1;
            int nova = p;
            if (tecla == Qt::Key_Left && iva)
                nova = p - 1;
            else if (tecla == Qt::Key_Right && !iva)
                nova = p + 1;
            else if (tecla == Qt::Key_Up && p < 4)
                nova = p + 2;
            else if (tecla == Qt::Key_Down && p > 1)
                nova = p - 2;
            // At the edge the key has no move left, and the panel stays on the last cell reached,
            // even an empty one.
            if (nova == p)
                break;
            mou(nova);
            if (!buida())
                break;
            if (tecla == Qt::Key_Left || tecla == Qt::Key_Right)
                tecla = p > 2 ? Qt::Key_Down : Qt::Key_Up;
            else if (tecla == Qt::Key_Up)
                tecla = p > 3 ? (p % 2 == 1 ? Qt::Key_Left : Qt::Key_Right) : Qt::Key_Up;
            else
                tecla = p < 2 ? (p % 2 == 1 ? Qt::Key_Left : Qt::Key_Right) : Qt::Key_Down;
        }
        return true;
    }
    case Qt::Key_Plus:
        // Only the keypad's plus and minus adjust the amount; those of the main keyboard are
        // reported as unused.
        if (teclat) {
            AugmentaAjustPeu();
            return true;
        }
        return false;
    case Qt::Key_Minus:
        if (teclat) {
            DisminueixAjustPeu();
            return true;
        }
        return false;
    default:
        return false;
    }
}

kdvecl::tKDLinies& TKDVECL::LiniesReixa()
{
    // Called for its side effect: the adapter is made together with the engine, and without this
    // the pointer below could be null.
    MotorLinies();
    return *fLiniesReixa;
}

kdvecl::tKDTaulaImportades* TKDVECL::TaulaImportades(bool parCrea)
{
    // With parCrea false this only looks, and the result is null if no table was made yet. The
    // window keeps the ownership of what is returned.
    if (!fTaulaImportades && parCrea && Context() && Context()->ConnexioEmpresa().Connected()) {
        // The company table comes with the company (made with the lines table); the columns of
        // the lines' user fields, which come and go with the company's design, are made ready
        // here, before the first import's transaction.
        try {
            const QStringList sense = kdvecl::tKDTaulaImportades::AsseguraTaula(*Context());
            if (!sense.isEmpty())
                Avisa(96900, {sense.join(QStringLiteral("; "))});
        } catch (const Exception& e) {
            AvisaError(e.message());
            // Nothing is stored on failure, so the next call that may create the table tries
            // again.
            return nullptr;
        }
        fTaulaImportades = std::make_unique<kdvecl::tKDTaulaImportades>(*Context(), Context()->LUsuari(),
                                                                        kdvecl::tKDTaulaImportades::NouIdFinestra());
    }
    return fTaulaImportades.get();
}

void TKDVECL::LiniesImportadesAfegides()
{
    HaDeGravar = true;
    // Imported rows did not pass through the cell checks, so the totals are worked out from the
    // grid first; PeuPosaTotals only paints what the engine holds.
    PeuCalculaTotalsDeReixa();
    PeuPosaTotals();
    try {
        ActualitzaStock();
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
    if (Reixa->RowCount() > 0)
        Reixa->SetRow(Reixa->RowCount() - 1);
}

void TKDVECL::RetornaLiniesOrfes()
{
    tZ72DadesDeThread* t = Context();
    if (!t || !t->ConnexioEmpresa().Connected())
        return;
    try {
        QString error;
        // Documents and error come back separately and both can be filled, so the list of returned
        // documents is shown first and the error after it. A document is named by channel, series
        // and number, as in "C1/A/15".
        const auto docs = kdvecl::tKDTaulaImportades::RetornaOrfes(*t, t->LUsuari(), error);
        if (!docs.isEmpty()) {
            QStringList llista;
            for (const auto& d : docs)
                llista << d.Canal + u'/' + d.Serie + u'/' + QString::number(d.Numero);
            Avisa(95000, {llista.join(QStringLiteral(", "))});
        }
        if (!error.isEmpty())
            AvisaError(error);
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
}
