#include "VQ.Shell.MainF.h"

#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SeleccioData.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Finestres.h"
#include "Z72.Tractaments.AssistentFormaCobro.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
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

// A message parameter: a text as it stands, or a language text id.
QString TextDeParametre(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return v.isValid() ? DonaTextIdioma(v.toInt()) : QString();
}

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

    QMenu* fitxers = menuBar()->addMenu(QStringLiteral("&Ficheros"));
    QAction* codisPostals = fitxers->addAction(QStringLiteral("&Códigos postales"));
    codisPostals->setObjectName(QStringLiteral("AccioCodisPostals"));
    connect(codisPostals, &QAction::triggered, this, [] { MostraManCodPost(); });

    fLEmpresa = new QLabel(this);
    fLUsuari = new QLabel(this);
    statusBar()->addWidget(fLEmpresa, 1);
    statusBar()->addPermanentWidget(fLUsuari);
    RefrescaBarraEstat();
    resize(1024, 700);
    SetAreaMDI(fAreaMDI);
    if (ExisteixGLOB()) {
        GLOB().SetFinestraPrincipal(this);
        GLOB().OnTancaFillaMDI = [](QObject* filla) {
            if (auto* w = qobject_cast<QWidget*>(filla))
                w->close();
        };
    }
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
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_MostraMissatge)) {
        // An information box on behalf of code below the windows: text and caption as texts or
        // as language text ids.
        auto* m = static_cast<tZ72MissatgeEvent*>(e);
        MostraMissatge(TextDeParametre(m->WParam), mtInformation, mbOK, 0, TextDeParametre(m->LParam), bdAceptar);
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_PreguntaMissatge)) {
        auto* m = static_cast<tZ72MissatgeEvent*>(e);
        m->Resultat = MostraMissatge(TextDeParametre(m->WParam), mtInformation, mbYes | mbNo, 0,
                                     TextDeParametre(m->LParam), bdAceptar);
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_BuscaF3)) {
        BuscaF3(static_cast<tZ72MissatgeEvent*>(e)->WParam.toInt());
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

void TVQMainF::BuscaF3(int parCodi)
{
    // The field that asked is the one with the focus; its value goes back into it.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (parCodi == 10029 || parCodi == 10030 || parCodi == 10054) {
        QString codi = edit ? edit->text() : QString();
        if (MostraAssistentFormaCobro(this, parCodi, codi) && edit) {
            edit->setText(codi);
            edit->setFocus();
        }
        return;
    }
    // The search windows of tables and lists are still to come.
    MostraMissatge(QStringLiteral("La búsqueda de este campo (F3) aún no está disponible."), mtInformation, mbOK, 0,
                   DonaNomPrograma(), bdAceptar);
}

void TVQMainF::closeEvent(QCloseEvent* e)
{
    SetProgramaTancant(true);
    QMainWindow::closeEvent(e);
}
