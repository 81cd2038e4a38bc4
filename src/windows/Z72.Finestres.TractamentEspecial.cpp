/*
 * Base for process dialogs that lay out their own fields inside a frame under a centred title. The
 * constructor creates the frame and title, FormCreate measures their margins, and resizeEvent then
 * keeps those margins as the window changes size. Button refreshes pass through
 * PreparaModificacions, which limits the bar to a fixed set of buttons.
 */
#include "Z72.Finestres.TractamentEspecial.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QKeyEvent>

TZ72TRAREspecialF::TZ72TRAREspecialF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraAmbBotonsF(aOwner, parNumFinestra, parOpcions)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(580, 384);
    setMinimumSize(500, 300);
    setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9));

    Requadre = new tZ72Bevel(this);
    Requadre->setObjectName(QStringLiteral("Requadre"));
    Requadre->lower();
    Titol = new tZ72Label(this);
    Titol->setObjectName(QStringLiteral("Titol"));
    // The label's width follows the window, not its text, so that the centring works across the
    // whole dialog.
    Titol->SetAutoSize(false);
    Titol->setAlignment(Qt::AlignCenter);
    QFont fontTitol(FamiliaPantalla(QStringLiteral("Tahoma")));
    fontTitol.setPixelSize(19);
    Titol->setFont(fontTitol);
    Titol->setGeometry(8, 10, width() - 16, 28);

    // A dialog shows neither the configuration button nor the two-line buttons unless it asks.
    BotoConfig->hide();
    Boto2LinA->hide();
    Boto2LinB->hide();
    Boto2LinC->hide();
    Boto2LinD->hide();
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
    BotoINT->installEventFilter(this);
}

void TZ72TRAREspecialF::FormCreate()
{
    TZ72FinestraAmbBotonsF::FormCreate();
    BotoConfig->move(2, BotoConfig->y());
    // With the configuration button at x = 2 the frame starts at 3 and is width - 4 wide, so its
    // right edge is width - 2 and the margin below comes to 2.
    Requadre->setGeometry(BotoConfig->x() + 1, 4, width() - 4, height() - 4 - BotoESC->height() - 5);
    fMargeDretRequadre = width() - Requadre->geometry().right();
    fMargeBaixRequadre = height() - Requadre->geometry().bottom();
    fMargeDretTitol = width() - Titol->geometry().right();
    setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9));
    // Must come after the margins are measured: resizeEvent then moves the frame's right edge to
    // 520 - 2 = 518.
    resize(520, height());
    RefrescaBotonsSegonsPosicio();
}

void TZ72TRAREspecialF::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraAmbBotonsF::resizeEvent(e);
    // Zero means the margins are not measured yet, as during construction.
    if (fMargeDretRequadre == 0)
        return;
    QRect r = Requadre->geometry();
    r.setRight(width() - fMargeDretRequadre);
    r.setBottom(height() - fMargeBaixRequadre);
    Requadre->setGeometry(r);
    QRect t = Titol->geometry();
    t.setRight(width() - fMargeDretTitol);
    Titol->setGeometry(t);
}

void TZ72TRAREspecialF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72FinestraAmbBotonsF::PreparaModificacions(parModificacions);
    // Runs after the base class so that it overrides what that made visible. A control outside the
    // list is hidden, including one added to the enumeration later, unless it falls between
    // tBotoF1 and tBotoF4.
    for (int i = 0; i < NumControlsAModificar; ++i) {
        const auto c = tControlsAModificar(i);
        const bool esQueda = (c >= tBotoF1 && c <= tBotoF4) || c == tBotoINS || c == tBotoSUP || c == tBotoINI ||
                             c == tBotoFIN || c == tBotoINT || c == tBotoESC;
        // Kept buttons are not forced visible; they stay as the base class decided.
        if (!esQueda)
            parModificacions[c].pVisible = false;
    }
}

void TZ72TRAREspecialF::BotoESCClick()
{
    done(mrCancel);
}

bool TZ72TRAREspecialF::event(QEvent* e)
{
    // Lets a refresh be requested by sending the window an event; true ends its handling here.
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_RefrescaBotons)) {
        RefrescaBotonsSegonsPosicio();
        return true;
    }
    return TZ72FinestraAmbBotonsF::event(e);
}

bool TZ72TRAREspecialF::eventFilter(QObject* watched, QEvent* e)
{
    // Backspace on the confirm button goes back to the last field.
    if (watched == BotoINT && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        if (QWidget* anterior = DonaSeguentControlTabOrder(BotoINT, false)) {
            // The backtab reason makes a line edit select its text, as when arriving with
            // Shift+Tab.
            anterior->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // With no field to go back to, the key continues to the button itself.
        return false;
    }
    return TZ72FinestraAmbBotonsF::eventFilter(watched, e);
}
