#include "VQ.Shell.MainF.h"

#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SeleccioData.h"
#include "Z72.Util.Hooks.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

namespace {

// The MDI area with the product name on its empty background.
class AreaMDIAmbNom : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        QFont f = font();
        f.setPointSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 90));
        p.drawText(viewport()->rect(), Qt::AlignCenter, DonaNomPrograma());
    }
};

}  // namespace

TVQMainF::TVQMainF(tZ72DadesDeThread& principal, QWidget* parent)
    : QMainWindow(parent), fPrincipal(principal)
{
    setObjectName(QStringLiteral("VQMainF"));
    setWindowTitle(DonaNomPrograma());
    fAreaMDI = new AreaMDIAmbNom(this);
    fAreaMDI->setBackground(QColor(0x1f, 0x4e, 0x79));
    setCentralWidget(fAreaMDI);

    QMenu* arxiu = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QAction* sortir = arxiu->addAction(QStringLiteral("&Salir"));
    sortir->setObjectName(QStringLiteral("AccioSortir"));
    connect(sortir, &QAction::triggered, this, &QWidget::close);

    fLEmpresa = new QLabel(this);
    fLUsuari = new QLabel(this);
    statusBar()->addWidget(fLEmpresa, 1);
    statusBar()->addPermanentWidget(fLUsuari);
    RefrescaBarraEstat();
    resize(1024, 700);
    if (ExisteixGLOB())
        GLOB().SetFinestraPrincipal(this);
}

TVQMainF::~TVQMainF()
{
    if (ExisteixGLOB() && GLOB().FinestraPrincipal() == this)
        GLOB().SetFinestraPrincipal(nullptr);
}

QString TVQMainF::TextEmpresa() const
{
    if (fPrincipal.NumEmpresa().trimmed().isEmpty())
        return QStringLiteral("Ninguna empresa abierta");
    return QStringLiteral("Empresa ") + fPrincipal.NumEmpresa() + QStringLiteral(" - ") + fPrincipal.NomEmpresa().trimmed()
           + QStringLiteral("  Ejercicio ") + fPrincipal.Exercici();
}

QString TVQMainF::TextUsuari() const
{
    if (fPrincipal.LUsuari().isEmpty())
        return QStringLiteral("Sin usuario");
    return QStringLiteral("Usuario ") + fPrincipal.LUsuari() + QStringLiteral(" - ") + fPrincipal.NomUsuari();
}

void TVQMainF::RefrescaBarraEstat()
{
    setWindowTitle(DonaNomPrograma());
    fLEmpresa->setText(TextEmpresa());
    fLUsuari->setText(TextUsuari());
}

bool TVQMainF::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_RefrescaBarraEstat)) {
        RefrescaBarraEstat();
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_MostraCalendari)) {
        // A date edit asks for the shared date picker under itself.
        auto* edit = qobject_cast<QWidget*>(static_cast<tZ72MissatgeEvent*>(e)->WParam.value<QObject*>());
        if (edit)
            TZ72FinestraCalendari::MostraCalendariPerEdit(edit);
        return true;
    }
    return QMainWindow::event(e);
}

void TVQMainF::closeEvent(QCloseEvent* e)
{
    SetProgramaTancant(true);
    QMainWindow::closeEvent(e);
}
