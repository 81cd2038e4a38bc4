/*
 * Fills two frames shown over the touch sale window: one reprints tickets by number, the other
 * lists pending documents and opens the chosen one in the window. Both borrow the window's bottom
 * buttons: PosaPosicio sets their captions, pictures and enabled state for the current position,
 * and RebClickBotoDeTPT takes each click, returning true when it has dealt with it and passing the
 * rest to the base frame. A step that changes the state a caption or an arrow depends on must
 * therefore call PosaPosicio again. The reprint frame ends in Imprimeix, the pending one in
 * Accepta, which closes the frame before it loads the document into the window.
 */
#include "VQ.Operacions.TPT.Reimpressio.h"

#include "VQ.Defs.Restaurant.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Operacions.TPT.Venda.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace {
// Gives the setting trimmed and in upper case, so callers compare against capitals. GLOB() and its
// ThreadPrincipal must already exist, as both are used without a test.
QString Ini(const char* parCamp)
{
    return GLOB().ThreadPrincipal->ValorINI(QLatin1String(parCamp)).toString().trimmed().toUpper();
}
}  // namespace

// --- Reprint ---------------------------------------------------------------------------------------

TVQFrameTPTReimprimirTickets::TVQFrameTPTReimprimirTickets(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPTReimprimirTickets"));
    Titol->setText(TextFrameTPT(56550));
    // Read once, before the fields are laid out: it decides for the frame's whole life between one
    // ticket of a given series (setting "I") and a range from first to last number.
    fIndividuals = Ini("I_FACT_TIC") == QLatin1String("I");
    // Builds one row: a label and its edit field, both children of the frame, which deletes them.
    // The label sits 2 pixels lower to line up with the text in the field.
    const auto fila = [this](QLabel*& l, QLineEdit*& e, const char* nom, int id, int y, int ample, int longitud) {
        l = new QLabel(TextFrameTPT(id), this);
        l->setGeometry(16, y + 2, 180, 20);
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nom));
        e->setGeometry(198, y, ample, 22);
        e->setMaxLength(longitud);
        l->setBuddy(e);
    };
    fila(LSerieTicket, SerieTicket, "SerieTicket", 56555, 62, 22, 1);
    fila(LPrimer, Primer, "Primer", 56552, 89, 70, 6);
    fila(LUltim, Ultim, "Ultim", 56553, 113, 70, 6);
    // The pattern also accepts an empty field; together with the maximum length of 6, the highest
    // number that can be typed is 999999.
    for (QLineEdit* e : {Primer, Ultim})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    LlegeixRang(QString());
    if (fIndividuals) {
        // Series in the first row, the number in the second, no final number.
        LSerieTicket->move(16, 64);
        SerieTicket->move(198, 62);
        LPrimer->move(16, 91);
        Primer->move(198, 89);
        LUltim->hide();
        Ultim->hide();
        // The default series is proposed only when LlegeixRang found a number; otherwise the field
        // stays empty and Imprimeix accepts it so.
        if (!Primer->text().isEmpty())
            SerieTicket->setText(Ini("I_SER_FACT"));
        ControlInicial = SerieTicket;
    } else {
        LSerieTicket->hide();
        SerieTicket->hide();
        ControlInicial = Primer;
    }
    // The chain ends in BotoNIL, the widget that holds the focus while the position is at the
    // foot. Qt passes over hidden fields, so one chain serves both modes.
    setTabOrder(SerieTicket, Primer);
    setTabOrder(Primer, Ultim);
    setTabOrder(Ultim, BotoNIL);
}

// Proposes the last number of the series in both fields, so that accepting at once reprints just
// that ticket: a final number of 120 gives 120 to 120. When no final number comes back the fields
// keep what they had.
void TVQFrameTPTReimprimirTickets::LlegeixRang(const QString& parSerie)
{
    tZ72Opcions o;
    DonaRangDocumentsSerie(*GLOB().ThreadPrincipal, parSerie, o);
    const QVariant n = o.fBuscaValorOpcio(QStringLiteral("NUMEROFINAL"));
    if (n.isNull() || !n.isValid())
        return;
    Primer->setText(QString::number(n.toInt()));
    Ultim->setText(QString::number(n.toInt()));
}

// Accepts one letter from A to U, in either case, and writes it back as a capital. Anything else,
// an empty field included, gives a message, returns the focus to the field with its text selected
// and yields false.
bool TVQFrameTPTReimprimirTickets::SerieTicketValida(bool parLlegeixRang)
{
    const QString s = SerieTicket->text().trimmed().toUpper();
    if (s.size() != 1 || s < QLatin1String("A") || s > QLatin1String("U")) {
        Finestra()->Missatge(TextFrameTPT(56560).arg(QStringLiteral("U")), mtInformation);
        SerieTicket->setFocus();
        SerieTicket->selectAll();
        return false;
    }
    SerieTicket->setText(s);
    // The number is read again only for a changed series, because LlegeixRang overwrites what was
    // typed in Primer. Entering with A and leaving with b reads series B; leaving with a keeps the
    // number.
    if (fIndividuals && parLlegeixRang && s != fSerieAlEntrar)
        LlegeixRang(s);
    fSerieAlEntrar = s;
    return true;
}

// Prints from the fields as they stand and closes the frame. A refused series returns early,
// leaving the frame open for correction.
void TVQFrameTPTReimprimirTickets::Imprimeix()
{
    // False keeps the typed number: the check must not replace it with the last one of the series
    // just before printing. An empty series skips the check and is passed on empty.
    if (fIndividuals && !SerieTicket->text().trimmed().isEmpty() && !SerieTicketValida(false))
        return;
    const int primer = TextAEnter(Primer->text());
    // With individual tickets the hidden Ultim is ignored and the range has one number: 120 in
    // Primer prints 120 to 120.
    const int ultim = fIndividuals ? primer : TextAEnter(Ultim->text());
    const QString serie = fIndividuals ? SerieTicket->text().trimmed().toUpper() : QString();
    if (OnReimprimeix)
        OnReimprimeix(primer, ultim, ImprimirValorado, serie);
    else
        ReimprimeixTiquets(primer, ultim, ImprimirValorado, serie);
    TancaFrame();
}

// The order of the tests matters: FIN at the foot prints, and must be tested before the later
// branches where FIN merely moves to the foot. From a field it thus takes two presses, one to
// reach the foot and one to print.
bool TVQFrameTPTReimprimirTickets::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    // The field is taken from the last recorded position, not from Qt's current focus.
    QWidget* focus = fUltimSenderPosicio.data();
    // Leaving the series field validates it.
    if (focus == SerieTicket && b != f.BotoSalir && b->parentWidget() != f.PanelNumeros && b != f.BotoINI &&
        !SerieTicketValida())
        return true;
    if (b == f.BotoINI && EnfocatElPeu()) {
        (fIndividuals ? SerieTicket : Primer)->setFocus();
        return true;
    }
    if (b == f.BotoFIN && EnfocatElPeu()) {
        Imprimeix();
        return true;
    }
    const QWidget* darrer = fIndividuals ? Primer : Ultim;
    // Accept moves to the foot just from the last field; from an earlier one it falls through to
    // the base frame.
    if ((b == f.BotoAceptar || b == f.BotoFIN) && focus == darrer) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    if (b == f.BotoFIN) {
        BotoNIL->setFocus();
        PosaPosicio(nullptr);
        return true;
    }
    // The new value is used at the next print; PosaPosicio is called to switch the button's
    // caption between 56557 and 56558.
    if (b == f.Boto2LinA) {
        ImprimirValorado = !ImprimirValorado;
        PosaPosicio(fUltimSenderPosicio);
        return true;
    }
    if (b == f.Boto2LinB) {
        ImprimeixMembreteTiquet();
        return true;
    }
    return TVQFrameTPT::RebClickBotoDeTPT(b);
}

// A null parSender stands for the foot, as the calls after BotoNIL->setFocus() show. It differs
// from both end fields, so the up arrow is enabled there and the down arrow has to be switched off
// through peu.
void TVQFrameTPTReimprimirTickets::PosaPosicio(QWidget* parSender)
{
    // Remembers the series on entering its field, so that SerieTicketValida can tell on leaving
    // whether it changed.
    if (parSender == SerieTicket)
        fSerieAlEntrar = SerieTicket->text().trimmed().toUpper();
    TVQFrameTPT::PosaPosicio(parSender);
    TVQTPT& f = *Finestra();
    const bool peu = EnfocatElPeu();
    const QWidget* darrer = fIndividuals ? Primer : Ultim;
    const QWidget* primer = fIndividuals ? SerieTicket : Primer;
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    f.SetMostrantMitjansCobrament(false);
    PosaTexteiEnabledAmbAccesABoto2Lin(1, ImprimirValorado ? 56557 : 56558, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 56559, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(3, 0, false);
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 0, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, parSender != primer);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, !peu && parSender != darrer);
    // With a frame on top, FormKeyDown lets F3 and Esc act through these two buttons, so their
    // state decides the keys too: here F3 does nothing and Esc cancels.
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, peu ? tTPT_Inici : tTPT_Retrocedir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, peu ? tTPT_Imprimir : tTPT_Final, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, !peu);
    f.PanelNumeros->setEnabled(!peu);
    for (tZ72BotoTPT* b : f.BotonsNumeros)
        b->setEnabled(!peu);
    // The on-screen keyboard is shown just for the series, which is a letter; the numbers come
    // from the window's number panel.
    MostraTeclat(parSender == SerieTicket);
}

// --- Pending documents -------------------------------------------------------------------------------

TVQFrameTPTMovimentsPendents::TVQFrameTPTMovimentsPendents(TVQTPT* parFinestra) : TVQFrameTPT(parFinestra)
{
    setObjectName(QStringLiteral("FrameTPTMovimentsPendents"));
    Titol->setText(TextFrameTPT(56700));
    LCamarero = new QLabel(this);
    LCamarero->setObjectName(QStringLiteral("LCamarero"));
    QFont fc(QStringLiteral("Arial"));
    fc.setPixelSize(19);
    LCamarero->setFont(fc);
    LCamarero->setAlignment(Qt::AlignCenter);
    ReixaPendents = new QTableWidget(this);
    ReixaPendents->setObjectName(QStringLiteral("ReixaPendents"));
    ReixaPendents->setColumnCount(6);
    ReixaPendents->setHorizontalHeaderLabels({TextFrameTPT(56252), TextFrameTPT(56253), TextFrameTPT(56254), {}, {}, {}});
    // Type, waiter and header number are filled in for each row but not shown.
    for (int c = 3; c < 6; ++c)
        ReixaPendents->setColumnHidden(c, true);
    ReixaPendents->setColumnWidth(0, 54);
    ReixaPendents->setColumnWidth(2, 112);
    ReixaPendents->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ReixaPendents->verticalHeader()->hide();
    ReixaPendents->verticalHeader()->setDefaultSectionSize(20);
    ReixaPendents->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReixaPendents->setSelectionMode(QAbstractItemView::SingleSelection);
    ReixaPendents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on the list selects a row without taking the keyboard focus.
    ReixaPendents->setFocusPolicy(Qt::NoFocus);
    ReixaPendents->hide();
    connect(ReixaPendents, &QTableWidget::cellDoubleClicked, this, [this] { Accepta(); });
    LSumes = new QLabel(TextFrameTPT(56258), this);
    TSuma = new QLabel(this);
    TSuma->setObjectName(QStringLiteral("TSuma"));
    TSuma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Comes last because loading writes to the labels and the grid created above.
    CarregaPendents();
}

// The grid is centred and at most 460 wide: a frame 800 wide puts it at x = 170, one 300 wide
// gives 280 at x = 10. Its height does not go below 60, and the sum sits 4 pixels beneath it.
void TVQFrameTPTMovimentsPendents::resizeEvent(QResizeEvent* e)
{
    TVQFrameTPT::resizeEvent(e);
    const int ample = std::min(width() - 20, 460);
    const int x = (width() - ample) / 2;
    LCamarero->setGeometry(3, 44, width() - 6, 22);
    ReixaPendents->setGeometry(x, 70, ample, std::max(60, height() - 70 - 30));
    LSumes->setGeometry(x + 58, ReixaPendents->geometry().bottom() + 4, 120, 20);
    TSuma->setGeometry(x + ample - 112 - 20, ReixaPendents->geometry().bottom() + 4, 112, 20);
}

// Reads the list again for one waiter or for all, as MostrarUnCambrer says. Row i of the grid is
// Files[i], which Accepta relies on, so the grid must not be sorted or filtered on its own.
void TVQFrameTPTMovimentsPendents::CarregaPendents()
{
    TVQTPT& f = *Finestra();
    QString titol;
    Money suma;
    Files = tVQTPC_DocumentsPendents::Carrega(MostrarUnCambrer, f.Dades->VenedorCambrerEscollit, titol, suma);
    LCamarero->setText(titol);
    TSuma->setText(FormataImport(true, suma));
    // Dropping to zero rows first discards the old items and the current row, so a reload starts
    // from a fresh selection.
    ReixaPendents->setRowCount(0);
    ReixaPendents->setRowCount(int(Files.size()));
    for (int i = 0; i < Files.size(); ++i) {
        const tVQTPC_FilaPendent& p = Files[i];
        // The order must match the six columns of the constructor. A document without a table (0)
        // shows a blank cell.
        const QStringList valors = {p.Taula ? QString::number(p.Taula) : QString(), p.Nom.trimmed(),
                                    FormataImport(true, p.Total), QString(p.Tipus), QString::number(p.Cambrer),
                                    QString::number(p.NumCap)};
        const QColor fons = p.Tipus == QLatin1Char('R')   ? QColor(213, 234, 255)
                            : p.Tipus == QLatin1Char('F') ? QColor(255, 213, 213)
                            : p.Tipus == QLatin1Char('O') ? QColor(255, 223, 255)
                                                          : palette().color(QPalette::Base);
        for (int c = 0; c < 6; ++c) {
            auto* it = new QTableWidgetItem(valors[c]);
            it->setBackground(fons);
            if (c == 2 || c == 0)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ReixaPendents->setItem(i, c, it);
        }
    }
    // Selecting the first row lets Accept work at once. With an empty list the current row stays
    // -1, and Accepta then just closes the frame.
    if (!Files.isEmpty())
        ReixaPendents->setCurrentCell(0, 1);
}

// Opens the selected document in the sale window. Without a usable row, or with a header number of
// zero or less, it closes the frame and leaves the window's document alone.
void TVQFrameTPTMovimentsPendents::Accepta()
{
    TVQTPT& f = *Finestra();
    const int r = ReixaPendents->currentRow();
    if (r < 0 || r >= Files.size() || Files[r].NumCap <= 0) {
        TancaFrame();
        return;
    }
    // A copy, not a reference into Files: from TancaFrame on, the code works with p and the window
    // alone and touches no member of this frame.
    const tVQTPC_FilaPendent p = Files[r];
    // Cleared before closing so that no earlier control is left to return to; the focus is given
    // to the window at the end.
    ControlActiuAlObrirFrame = nullptr;
    TancaFrame();
    tVQTPC_Dades& m = *f.Dades;
    tpt::tResultatTaula res = tpt::tResultatTaula::NoExisteix;
    try {
        res = tpt::NavegaTaula(m, tTPCF_Igual_SegonsNumeroAparcat, p.Taula, p.NumCap, &f.fBloquejatAltraUsuariIContinuar);
    } catch (const std::exception& e) {
        f.MostraError(e);
        return;
    }
    // A document that is gone or locked by the time it is asked for leaves the window blank at its
    // header, ready for another table.
    if (res == tpt::tResultatTaula::NoExisteix || res == tpt::tResultatTaula::Bloquejada) {
        f.PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    m.fNO_ExisteixDocumentAnterior = false;
    m.fNO_ExisteixDocumentSeguent = false;
    // The fields are filled from the document just loaded rather than from the list row, which may
    // be older. Zero table or persons show as blank.
    const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
    f.EditNumeroTaula->setText(c.V_MESA ? QString::number(c.V_MESA) : QString());
    f.EditPersones->setText(c.V_PERSONAS > 0 ? QString::number(c.V_PERSONAS) : QString());
    f.SeleccionaVenedorCambrer(c.V_VEN_CAM);
    f.CanviaColors();
    f.PosaNomDocument();
    f.AdaptaPeuReixaSegonsEstilPeu();
    f.PosaPosicio(epTPTBotons);
    f.setFocus();
}

bool TVQFrameTPTMovimentsPendents::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    if (b == f.Boto2LinA) {
        // The list is loaded again whatever the answer, so a No still refreshes it.
        if (f.Missatge(TextFrameTPT(56257), mtConfirmation, mbYes | mbNo) == mrYes)
            tVQTPC_DocumentsPendents::AlliberaTaulesReservadesSenseBloqueig();
        CarregaPendents();
        PosaPosicio(fUltimSenderPosicio);
        return true;
    }
    if (b == f.Boto2LinC) {
        MostrarUnCambrer = !MostrarUnCambrer;
        CarregaPendents();
        PosaPosicio(fUltimSenderPosicio);
        return true;
    }
    if (b == f.BotoAnteriorReg || b == f.BotoSeguentReg) {
        // Steps past either end are ignored: up from row 0 gives -1, and down in an empty list
        // gives 0, which is not below a row count of 0.
        const int r = ReixaPendents->currentRow() + (b == f.BotoAnteriorReg ? -1 : 1);
        if (r >= 0 && r < ReixaPendents->rowCount())
            ReixaPendents->setCurrentCell(r, 1);
        PosaPosicio(fUltimSenderPosicio);
        return true;
    }
    if (b == f.BotoAceptar) {
        Accepta();
        return true;
    }
    return TVQFrameTPT::RebClickBotoDeTPT(b);
}

// Must run again after each reload or move, since the arrows depend on the current row: with three
// rows, row 0 allows down alone, row 1 both and row 2 up alone.
void TVQFrameTPTMovimentsPendents::PosaPosicio(QWidget* parSender)
{
    TVQFrameTPT::PosaPosicio(parSender);
    TVQTPT& f = *Finestra();
    ReixaPendents->show();
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    f.SetMostrantMitjansCobrament(false);
    PosaTexteiEnabledAmbAccesABoto2Lin(1, 56256, true);
    PosaTexteiEnabledAmbAccesABoto2Lin(2, 0, false);
    // Going from one waiter to all needs the right to amend the documents of others; going back to
    // one is open to everybody.
    PosaTexteiEnabledAmbAccesABoto2Lin(3, MostrarUnCambrer ? 56261 : 56260,
                                       !MostrarUnCambrer || f.Dades->VenedorCambrerEscollitPotRectificarAltres);
    PosaTexteiEnabledAmbAccesABoto2Lin(4, 0, false);
    const int r = ReixaPendents->currentRow();
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, r > 0);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, r >= 0 && r < ReixaPendents->rowCount() - 1);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, tTPT_Deshacer, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    // Stays enabled with an empty list, where accepting closes the frame.
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, tTPT_Final, false);
    // This frame has no field to type in, so the number keys and the on-screen keyboard are off.
    f.PanelNumeros->setEnabled(false);
    for (tZ72BotoTPT* b : f.BotonsNumeros)
        b->setEnabled(false);
    MostraTeclat(false);
}
