/*
 * Shows a grid that the caller fills and turns two buttons into the modal result: mrOk from INT,
 * mrCancel from ESC. The constructor places the empty grid and records its distance to the right
 * and bottom edges. FormCreate then widens the window, and resizeEvent uses the recorded distances
 * to stretch the grid with it.
 */
#include "Z72.Finestres.SgridPegar.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Util.Hooks.h"

namespace {
constexpr int AmpladaClient = 993;
constexpr QRect GeometriaReixa(24, 80, 953, 240);
}  // namespace

TZ72SgridPegarF::TZ72SgridPegarF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72SgridPegarF"));
    PosaTag(Titol, 170);
    Titol->SetCaption(QStringLiteral("Pegar Líneas"));

    ReixaPegar = new tZ72StringGrid(this);
    ReixaPegar->setObjectName(QStringLiteral("ReixaPegar"));
    ReixaPegar->setGeometry(GeometriaReixa);
    ReixaPegar->SetColCount(0);
    ReixaPegar->SetRowCount(0);
    ReixaPegar->SetDefaultRowHeight(20);
    ReixaPegar->SetOpcions(toGrid_CursorLineaEntera | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    // Margins as designed on the client width; the window takes that width in FormCreate, once
    // the base dialog has anchored its frame and title.
    fMargeDretReixa = AmpladaClient - (GeometriaReixa.x() + GeometriaReixa.width());
    // Measured against the height the window has at this point, while the right margin uses the
    // constant: 993 - (24 + 953) leaves 16.
    fMargeBaixReixa = height() - (GeometriaReixa.y() + GeometriaReixa.height());

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void TZ72SgridPegarF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // The base dialog sets its own width; this one is wider.
    resize(AmpladaClient, height());
}

void TZ72SgridPegarF::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    // Until the form reports itself created, the grid keeps its constructor geometry.
    if (!ReixaPegar || !Creada())
        return;
    QRect r = ReixaPegar->geometry();
    // QRect::right() is x + width - 1, hence the extra -1: a width of 993 gives 976, and from x =
    // 24 that is again 953 pixels.
    r.setRight(width() - fMargeDretReixa - 1);
    r.setBottom(height() - fMargeBaixReixa - 1);
    ReixaPegar->setGeometry(r);
}

void TZ72SgridPegarF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    // The base goes first so that the entries written below have the last word.
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (const tControlsAModificar amagat : {tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2,
                                             tBotoF4, tBotoANT, tBotoSIG, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        parModificacions[amagat].pVisible = false;
    parModificacions[tBotoF3].pVisible = true;
    parModificacions[tBotoF3].pEnabled = false;
    parModificacions[tBotoINT].pVisible = true;
    parModificacions[tBotoINT].pEnabled = true;
    parModificacions[tBotoINT].pTipusImatge = tBoto_INT_Aceptar;
    parModificacions[tBotoINT].pTag = 5021;
    parModificacions[tBotoESC].pVisible = true;
    parModificacions[tBotoESC].pEnabled = true;
}

void TZ72SgridPegarF::BotoINTClick()
{
    done(mrOk);
}

void TZ72SgridPegarF::BotoESCClick()
{
    TZ72TRAREspecialF::BotoESCClick();
    // Comes after the base handler, so mrCancel is the last result set.
    done(mrCancel);
}
