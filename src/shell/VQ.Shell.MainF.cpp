/*
 * Builds a main window with an MDI area, two menus and a status bar, and answers the message
 * events sent to it by code that shows no windows itself. Menu items with a handler are collected
 * in one list, which is checked against the user's rights each time a menu opens. The status bar
 * and title are rebuilt from the session data, after the operations that may change it or when an
 * event asks for it. The constructor registers the window and its MDI area for the rest of the
 * program, and the destructor withdraws the window.
 */
#include "VQ.Shell.MainF.h"

#include "Z72.Core.Arrenca.h"
#include "Z72.Core.CfgServidor.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SeleccioData.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.CanviData.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"
#include "Z72.Operacions.MantenimentDretsAcces.h"
#include "Z72.Operacions.MantenimentTerminals.h"
#include "Z72.Operacions.MantenimentUsuaris.h"
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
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
        // The base fills the background first; drawn earlier, the name would be painted over. The
        // painter works on the viewport because a QMdiArea, being a scroll area, shows its content
        // there.
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        QFont f = font();
        f.setPointSize(40);
        f.setBold(true);
        p.setFont(f);
        // White at alpha 90 of 255, about 35 percent, lets the background show through.
        p.setPen(QColor(255, 255, 255, 90));
        p.drawText(viewport()->rect(), Qt::AlignCenter, DonaNomPrograma());
    }
};

// A message parameter: a text as it stands, or a language text id.
QString TextDeParametre(const QVariant& v)
{
    // The variant's type decides, not its content: the number 1000 gives the caption of the
    // configuration menu, while the string "1000" is shown as it stands. An invalid variant gives
    // an empty text.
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

    // Configuration: users, rights, companies and the session. Each item carries its operation
    // code (also its caption's text id); items the user may not use are disabled when the menu
    // opens.
    QMenu* configuracio = menuBar()->addMenu(DonaTextIdioma(1000));
    // Qt menus do not show the tooltips of their actions by default; without this the note on the
    // unavailable items would stay hidden.
    configuracio->setToolTipsVisible(true);
    afegeixOperacio(configuracio, 1010, [this] { MostraConfiguracioServidor(fPrincipal, false, this); });
    afegeixOperacio(configuracio, 1011, [] { MostraMantenimentUsuaris(); });
    afegeixOperacio(configuracio, 1012, [] { MostraMantenimentDretsAcces(); });
    afegeixOperacio(configuracio, 1021, [] { MostraMantenimentTerminals(); });
    afegeixOperacio(configuracio, 1015, nullptr);
    configuracio->addSeparator();
    afegeixOperacio(configuracio, 1017, [this] {
        // The refresh waits until the selection returns, so it shows the company that is open
        // afterwards.
        MostraSeleccioEmpresa(fPrincipal.IPServidor, true);
        RefrescaBarraEstat();
    });
    afegeixOperacio(configuracio, 1016, [this] {
        MostraSeleccioEmpresa();
        RefrescaBarraEstat();
    });
    afegeixOperacio(configuracio, 1013, [] { MostraDadesInicials(); });
    afegeixOperacio(configuracio, 1014, nullptr);
    configuracio->addSeparator();
    afegeixOperacio(configuracio, 1019, [this] {
        if (MostraCanviData())
            RefrescaBarraEstat();
    });
    afegeixOperacio(configuracio, 1020, [] { MostraAgenda(); });
    configuracio->addSeparator();
    QAction* sortir = afegeixOperacio(configuracio, 1018, [this] { close(); });
    // Replaces the name "Operacio1018" that afegeixOperacio has just set, so a search by object
    // name must use this one.
    sortir->setObjectName(QStringLiteral("AccioSortir"));
    // Rights are read at each opening, so a change of user or rights shows without rebuilding the
    // menu.
    connect(configuracio, &QMenu::aboutToShow, this, &TVQMainF::RefrescaMenuSegonsDrets);

    QMenu* fitxers = menuBar()->addMenu(DonaTextIdioma(1001));
    // Built by hand because afegeixOperacio takes the caption from the language texts and this one
    // is fixed. The steps of that method are therefore repeated here: the code as data and the
    // entry in the list, both of which the rights check relies on.
    QAction* codisPostals = fitxers->addAction(QStringLiteral("&Códigos postales"));
    codisPostals->setObjectName(QStringLiteral("AccioCodisPostals"));
    codisPostals->setData(OperacioCodisPostals);
    fAccionsOperacio.append(codisPostals);
    connect(codisPostals, &QAction::triggered, this, [] { MostraManCodPost(); });
    connect(fitxers, &QMenu::aboutToShow, this, &TVQMainF::RefrescaMenuSegonsDrets);

    fLEmpresa = new QLabel(this);
    fLUsuari = new QLabel(this);
    statusBar()->addWidget(fLEmpresa, 1);
    statusBar()->addPermanentWidget(fLUsuari);
    // Both labels must exist by now, since the refresh writes into them.
    RefrescaBarraEstat();
    resize(1024, 700);
    SetAreaMDI(fAreaMDI);
    if (ExisteixGLOB()) {
        GLOB().SetFinestraPrincipal(this);
        // The function captures nothing, so it does not depend on this window's lifetime. An
        // object that is not a widget is passed over.
        GLOB().OnTancaFillaMDI = [](QObject* filla) {
            if (auto* w = qobject_cast<QWidget*>(filla))
                w->close();
        };
    }
}

TVQMainF::~TVQMainF()
{
    // Withdrawn only while this window is still the registered one, so another that has taken its
    // place stays registered.
    if (ExisteixGLOB() && GLOB().FinestraPrincipal() == this)
        GLOB().SetFinestraPrincipal(nullptr);
}

QAction* TVQMainF::afegeixOperacio(QMenu* parMenu, int parCodi, std::function<void()> parAccio)
{
    // The code serves as text id too: a new operation needs a language text under the same number.
    QAction* a = parMenu->addAction(DonaTextIdioma(parCodi));
    a->setObjectName(QStringLiteral("Operacio%1").arg(parCodi));
    // Returns before the action joins the list, so the rights check cannot enable an item that has
    // nothing to run.
    if (!parAccio) {
        // Its window belongs to a part of the program still to come.
        a->setEnabled(false);
        a->setToolTip(QStringLiteral("No disponible todavía"));
        return a;
    }
    a->setData(parCodi);
    fAccionsOperacio.append(a);
    connect(a, &QAction::triggered, this, std::move(parAccio));
    return a;
}

void TVQMainF::RefrescaMenuSegonsDrets()
{
    for (QAction* a : std::as_const(fAccionsOperacio)) {
        // The code comes from the action's data; an action in the list without it would be checked
        // as operation 0.
        const int codi = a->data().toInt();
        // Leaving the program is always possible.
        a->setEnabled(codi == 1018 || NivellAccesOperacio(codi) != AcNingun);
    }
}

QString TVQMainF::TextEmpresa() const
{
    // A number of blanks counts as no company. With company "3", name "Bar " and year "2024" the
    // text is "Empresa 3 - Bar  Ejercicio 2024": the name is trimmed and the two spaces belong to
    // the literal.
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

// Returning true marks an event as handled and keeps it from the base class; types not recognised
// here go on to QMainWindow.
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
        // The answer travels back inside the event, so the sender must deliver it synchronously
        // and keep the event: Qt deletes a posted one after delivery. The box holds up the sender
        // until the user answers.
        m->Resultat = MostraMissatge(TextDeParametre(m->WParam), mtInformation, mbYes | mbNo, 0,
                                     TextDeParametre(m->LParam), bdAceptar);
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_BuscaF3)) {
        // The lookup of the focused field; the chosen value goes back into it.
        ExecutaBuscaF3(*static_cast<tZ72MissatgeEvent*>(e));
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_ObreAgenda)) {
        MostraAgenda();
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
    // Set before the base handler, so whatever runs from there on already finds the program
    // closing.
    SetProgramaTancant(true);
    QMainWindow::closeEvent(e);
}
