#include "Z72.Operacions.MacrosFinestra.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.MacrosFinestraNovaMacro.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr TColor kColorMacros = 0xEA7500;
constexpr int kOperacioMacros = 1040;
constexpr int kTagMacros = 1100;
constexpr int kTextTitol = 1101;
constexpr int kMissatgeEsborra = 1102;
constexpr int kTextBotoINS = 1116;
constexpr int kTextBotoSUP = 1114;
constexpr int kTextBotoINT = 1115;
constexpr int kTextGravant = 1110;
constexpr int kTextReproduint = 1111;
// Posted to itself at creation: gives the grid the focus once the window shows.
constexpr int WM_EnfocaReixa = 0x464;

dal::Connection* ConnexioComu()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return nullptr;
    dal::Connection& c = GLOB().ThreadPrincipal->ConnexioComu();
    return c.Connected() ? &c : nullptr;
}

void PosaTextBoto(QAbstractButton* parBoto, int parTag)
{
    PosaTag(parBoto, parTag);
    const QString text = DonaTextIdioma(parTag);
    if (!text.isEmpty())
        parBoto->setToolTip(text);
}

}  // namespace

TZ72MacrosFinestraF::TZ72MacrosFinestraF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72MACROSFINESTRAF"));
    PosaTag(this, kTagMacros);
    setProperty("HelpContext", 85);
    Reixa = new tZ72StringGrid(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setGeometry(12, 46, 576, 200);
    Reixa->SetOpcions(toGrid_CursorLineaEntera | toGrid_MultiSelect | toGrid_PermetSelect
                      | toGrid_MostrarCursorQuanNoEnfocat);
    Reixa->SetColCount(1);
    Reixa->SetFixedRows(0);
    Reixa->SetRowCount(1);
    Reixa->SetDefaultRowHeight(20);
    Reixa->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int, int, tZ72GridPropietatsCelda& p) {
        p.Visible = true;
        p.AmpladaAutomatica = true;
        p.Longitud = 100;
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
    };
    SpeedBotoINT = new tZ72SpeedButton(this);
    SpeedBotoINT->setObjectName(QStringLiteral("SpeedBotoINT"));
    // It stands for the hidden accept button: its key, its picture and its place.
    SpeedBotoINT->SetTipusBoto(tZ72TSB_INT);
    SpeedBotoINT->SetTipusImatge(tBoto_INT_Aceptar);
    LEstat = new QLabel(this);
    LEstat->setObjectName(QStringLiteral("LEstat"));
    {
        QPalette p = LEstat->palette();
        p.setColor(QPalette::WindowText, QColor(200, 0, 0));
        LEstat->setPalette(p);
        QFont f = LEstat->font();
        f.setBold(true);
        LEstat->setFont(f);
    }
    LEstat->hide();

    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(SpeedBotoINT, &QAbstractButton::clicked, this, [this] { SpeedBotoINTClick(); });
}

void TZ72MacrosFinestraF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // A window macro always starts from the bare main window.
    TancaFinestresMDI();
    setWindowTitle(TextIdiomaOReserva(kTextTitol, QStringLiteral("Macros de Ventana")));
    Titol->setText(TextIdiomaOReserva(kTextTitol, QStringLiteral("Macros de Ventana")));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorMacros));
    Titol->setPalette(p);
    Reixa->SetColor(kColorMacros);
    setMinimumHeight(306);
    setFixedWidth(600);
    Reixa->setGeometry(12, 46, width() - 24, height() - 46 - BotoESC->height() - 16);

    CarregaLlista();
    Reixa->Posiciona(0, 0);
    if (TipusMacroGravant() == tmac_Finestra) {
        const QString nom = NomMacroGravant();
        for (int r = 0; r < Reixa->RowCount(); ++r)
            if (Reixa->Cells(0, r) == nom)
                Reixa->Posiciona(0, r);
    }
    PosaTextBoto(BotoINS, kTextBotoINS);
    PosaTextBoto(BotoSUP, kTextBotoSUP);
    PosaTextBoto(SpeedBotoINT, kTextBotoINT);
    RefrescaBotonsSegonsPosicio();
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_EnfocaReixa));
}

bool TZ72MacrosFinestraF::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_EnfocaReixa)) {
        Reixa->setFocus();
        return true;
    }
    return TZ72TRAREspecialF::event(e);
}

void TZ72MacrosFinestraF::CarregaLlista()
{
    QStringList noms;
    if (dal::Connection* c = ConnexioComu())
        noms = DonaMacrosFinestra(*c);
    Reixa->BeginUpdate();
    Reixa->SetRowCount(noms.isEmpty() ? 1 : int(noms.size()));
    if (noms.isEmpty())
        Reixa->SetCells(0, 0, QString());
    for (int i = 0; i < noms.size(); ++i)
        Reixa->SetCells(0, i, noms.at(i));
    Reixa->EndUpdate();
    ActualitzaBotons();
}

bool TZ72MacrosFinestraF::HiHaMacros() const
{
    return Reixa->RowCount() > 0 && !Reixa->Cells(0, 0).trimmed().isEmpty();
}

QStringList TZ72MacrosFinestraF::NomsSeleccionats() const
{
    QStringList noms;
    for (int r = 0; r < Reixa->RowCount(); ++r)
        if (Reixa->EstaFilaSeleccionada(r))
            noms << Reixa->Cells(0, r);
    if (noms.isEmpty() && Reixa->Row() >= 0 && Reixa->Row() < Reixa->RowCount())
        noms << Reixa->Cells(0, Reixa->Row());
    noms.removeAll(QString());
    return noms;
}

void TZ72MacrosFinestraF::ActualitzaBotons()
{
    const bool gravant = ExisteixGLOB() ? GLOB().MacrosEstat == tme_Gravant : TipusMacroGravant() >= 0;
    const bool hiHa = HiHaMacros();
    BotoINS->setEnabled(!gravant && TeDretAlta());
    BotoSUP->setEnabled(hiHa && !gravant && TeDretModificar());
    BotoFIN->setEnabled(gravant);
    SpeedBotoINT->setEnabled(hiHa && !gravant);
    ActualitzaEstat();
}

void TZ72MacrosFinestraF::ActualitzaEstat()
{
    if (!LEstat)
        return;
    const tZ72MacrosEstat estat = ExisteixGLOB() ? GLOB().MacrosEstat : tme_Inactiu;
    if (estat == tme_Gravant) {
        const QString nom = NomMacroGravant();
        LEstat->setText(QStringLiteral("\u25CF ") + TextIdiomaOReserva(kTextGravant, QStringLiteral("Grabando macro")) +
                        (nom.isEmpty() ? QString() : QStringLiteral(": ") + nom));
    } else if (estat == tme_Reprodint) {
        LEstat->setText(QStringLiteral("\u25B6 ") +
                        TextIdiomaOReserva(kTextReproduint, QStringLiteral("Reproduciendo macro")));
    }
    LEstat->setVisible(estat != tme_Inactiu);
    if (estat != tme_Inactiu) {
        // Left of the button bar, on its middle line, where the bar leaves room.
        LEstat->adjustSize();
        const int x = Reixa ? Reixa->x() : 12;
        LEstat->setGeometry(x, BotoESC->y() + (BotoESC->height() - LEstat->height()) / 2,
                            std::max(0, std::min(LEstat->width(), BotoINS->x() - 8 - x)), LEstat->height());
        LEstat->raise();
    }
}

void TZ72MacrosFinestraF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (auto c : {tBotoF1, tBotoF2, tBotoF3, tBotoF4, tBotoINI, tBotoINT})
        parModificacions[c].pVisible = false;
    for (auto c : {tBotoINS, tBotoSUP, tBotoFIN, tBotoESC})
        parModificacions[c].pVisible = true;
}

void TZ72MacrosFinestraF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // Only the placement of the bar; the run button stands right of the end button.
    TZ72TRAREspecialF::AplicaModificacions(parModificacions);
    if (SpeedBotoINT) {
        SpeedBotoINT->show();
        SpeedBotoINT->raise();
    }
    ColocaSpeedBotoINT();
    if (Reixa)
        ActualitzaBotons();
    BotoESC->setEnabled(true);
}

void TZ72MacrosFinestraF::ColocaSpeedBotoINT()
{
    // Right of the end button, in the slot of the hidden accept button; the bar's buttons
    // move with the window's width, so this follows every resize.
    if (SpeedBotoINT && BotoFIN)
        SpeedBotoINT->move(BotoFIN->x() + BotoFIN->width(), BotoFIN->y());
    ActualitzaEstat();
}

void TZ72MacrosFinestraF::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    ColocaSpeedBotoINT();
}

void TZ72MacrosFinestraF::BotoINSClick()
{
    auto* f = CreaFinestra<TZ72MacrosFinestraNovaMacroF>(0, tZ72Opcions());
    QPointer<TZ72MacrosFinestraNovaMacroF> guard(f);
    const int resultat = f->exec();
    const QString nom = guard ? guard->NomMacro() : QString();
    if (guard)
        guard->deleteLater();
    if (resultat == mrOk) {
        IniciaGravacioMacro(tmac_Finestra, QString(), nom);
        done(mrOk);
    }
}

void TZ72MacrosFinestraF::SpeedBotoINTClick()
{
    if (Reixa->Row() < 0 || !HiHaMacros())
        return;
    QStringList cua = NomsSeleccionats();
    if (cua.isEmpty())
        return;
    const QString primer = cua.takeFirst();
    PosaCuaMacrosFinestra(cua);
    ReprodueixMacro(tmac_Finestra, QString(), primer);
    done(mrOk);
}

void TZ72MacrosFinestraF::BotoSUPClick()
{
    if (Reixa->Row() < 0 || !HiHaMacros())
        return;
    if (MostraMissatgeId(kMissatgeEsborra, mtConfirmation, mbYes | mbNo, 0, kTagMacros, bdNo) != mrYes)
        return;
    const QStringList noms = NomsSeleccionats();
    qint64 esborrades = 0;
    dal::Connection* c = ConnexioComu();
    const bool bo = c && EsborraMacrosFinestra(*c, noms, esborrades);
    if (!bo || esborrades > 1) {
        CarregaLlista();
    } else if (Reixa->RowCount() > 1) {
        Reixa->EsborraFiles(Reixa->Row());
    } else {
        Reixa->SetCells(0, 0, QString());
    }
    ActualitzaBotons();
}

void TZ72MacrosFinestraF::BotoFINClick()
{
    AturaMacro();
    ActualitzaBotons();
}

void MostraMacrosFinestra()
{
    if (!ComprovaDretOperacio(kOperacioMacros))
        return;
    MostraFinestraModal<TZ72MacrosFinestraF>(kOperacioMacros);
}
