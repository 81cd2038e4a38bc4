/*
 * Runs a modal dialog that ends accepted only after a waiter's key has been checked. The static
 * entry builds the dialog on the stack, FormCreate lays it out and moves the sale window's waiter
 * panel into it, and Retorna puts the panel back on every way out. Typed keys and card characters
 * both end in ValidaClau, which reads the selected waiter from the sale window's IndexVenedorActiu
 * and the key from EditPSW. Because that index and the panel's rows and columns belong to the sale
 * window, whatever is changed here has to be restored.
 */
#include "VQ.Operacions.ClauCambrer.h"

#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.TeclatVirtual.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QThread>
#include <QTimer>

TVQTPTPSWF::TVQTPTPSWF(TVQTPT* parFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(parFinestra, 0, parOpcions), fFinestra(parFinestra)
{
    setObjectName(QStringLiteral("VQTPTPSWF"));
}

// Last chance to give the panel back: as a child of this dialog it would be deleted with it. After
// a normal close done() has already returned it and this call does nothing.
TVQTPTPSWF::~TVQTPTPSWF()
{
    Retorna();
}

int TVQTPTPSWF::VQTPT_MostraFinestraPSW(TVQTPT* parFinestra)
{
    if (!parFinestra)
        return mrCancel;
    // The flag stays set for the whole life of the dialog. The inner block destroys the dialog
    // before the flag is cleared, so the panel is home again by then.
    parFinestra->MostrantFinestraPSW = true;
    int r = mrCancel;
    {
        TVQTPTPSWF f(parFinestra, tZ72Opcions());
        f.ExecutaFormCreate();
        // A zero timer fires once exec() runs its event loop, so the hook finds the dialog already
        // shown. With the dialog as context the call is dropped if the dialog goes first.
        if (OnMostrat)
            QTimer::singleShot(0, &f, [&f] { OnMostrat(f); });
        r = f.exec() == QDialog::Accepted ? mrOk : mrCancel;
    }
    parFinestra->MostrantFinestraPSW = false;
    return r;
}

void TVQTPTPSWF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowTitle(TextFrameTPT(55200));
    // The monitor the sale window stands on (its own size where the screen is smaller).
    QRect r = fFinestra->geometry();
    if (r.width() < 488 || r.height() < 281)
        if (QScreen* s = fFinestra->screen())
            r = s->geometry();
    // A forced size replaces width and height but keeps the corner, so the dialog stays on the
    // same monitor.
    if (!TVQTPTA::MidaPantallaForcada.isEmpty())
        r = QRect(r.topLeft(), TVQTPTA::MidaPantallaForcada);
    setGeometry(r);
    setAutoFillBackground(true);

    Titol = new QLabel(TextFrameTPT(55200), this);
    Titol->setObjectName(QStringLiteral("Titol"));
    QFont fTitol(QStringLiteral("Arial"));
    fTitol.setPixelSize(19);
    fTitol.setBold(true);
    Titol->setFont(fTitol);
    Titol->setAlignment(Qt::AlignCenter);
    Titol->resize(305, 49);
    Titol->move((width() - Titol->width()) / 2, 0);

    auto* panelPSW = new QWidget(this);
    panelPSW->setObjectName(QStringLiteral("PanelPSW"));
    panelPSW->resize(336, 72);
    LPSW = new QLabel(TextFrameTPT(55201), panelPSW);
    QFont fEtiqueta(QStringLiteral("Arial"));
    fEtiqueta.setPixelSize(19);
    LPSW->setFont(fEtiqueta);
    LPSW->setGeometry(15, 26, 170, 24);
    EditPSW = new QLineEdit(panelPSW);
    EditPSW->setObjectName(QStringLiteral("EditPSW"));
    EditPSW->setGeometry(186, 27, 127, 24);
    EditPSW->setMaxLength(15);
    EditPSW->setEchoMode(QLineEdit::Password);
    // The filter sees keys before the field does, which keeps the characters of a card out of the
    // typed key.
    EditPSW->installEventFilter(this);

    // The sale window's waiter panel, borrowed.
    PanelVendedores = fFinestra->PanelVendedores;
    // Parent, bounds, rows and columns are saved before the panel is touched; Retorna needs all
    // four to restore it.
    fPareAnterior = PanelVendedores->parentWidget();
    fBoundsAnteriors = PanelVendedores->geometry();
    tTPTDatosPanel& d = PanelVendedores->Dades();
    fAntFilas = d.Filas;
    fAntColumnas = d.Columnas;
    PanelVendedores->setParent(this);
    PanelVendedores->setEnabled(true);
    PanelVendedores->lower();

    tZ72TeclatVirtualF::MostraTeclatVirtual(TVQTPTA::ModusTPT == moDispositiuMobilVerticalExecucio
                                                ? tvTPVDispositiuMobilOrientacioVertical
                                                : tvTPVTactilPSW,
                                            this);
    // Stays 0 when there is no keyboard or it hangs from another window; the layout then uses the
    // full height.
    int alturaTeclat = 0;
    if (tZ72TeclatVirtualF* t = tZ72TeclatVirtualF::Instancia(); t && t->parentWidget() == this) {
        alturaTeclat = t->height();
        t->move((width() - t->width()) / 2, height() - t->height());
    }

    // Whole buttons only; 200 pixels kept free in width.
    const QSize boto = PanelVendedores->MidaBoto() + QSize(1, PanelVendedores->AlturaPeu() + 2);
    // The first and last entries of VenedorsCodi are not waiters, hence the 2 less. With 10
    // waiters, a width of 1024 and buttons 100 wide, (1024 - 200) / 100 gives 8 columns and (10 +
    // 8 - 1) / 8 gives at most 2 rows. At least one row and one column remain however small the
    // screen is.
    const int entrades = std::max(1, int(fFinestra->Llistes.VenedorsCodi.size()) - 2);
    const int bw = std::max(1, boto.width()), bh = std::max(1, boto.height());
    const int columnes = std::max(1, std::min(entrades, std::max(1, (width() - 200) / bw)));
    const int top = Titol->y() + Titol->height() + 20;
    const int lliure = height() - alturaTeclat - top - panelPSW->height();
    int files = std::max(0, lliure - 150) / bh;
    if (files == 0)
        files = 1;
    files = std::min(files, (entrades + columnes - 1) / columnes);
    d.Filas = files;
    d.Columnas = columnes;
    PanelVendedores->setGeometry((width() - columnes * bw) / 2, top, columnes * bw, files * bh);
    PanelVendedores->show();
    panelPSW->move((width() - panelPSW->width()) / 2, height() - alturaTeclat - panelPSW->height());
    fLector.Buida();
    EditPSW->setFocus();
}

// Answers -1 for the first and last entries of the list, for an index outside it and for a code
// that is not a number.
int TVQTPTPSWF::CambrerSeleccionat() const
{
    const QStringList& codis = fFinestra->Llistes.VenedorsCodi;
    const int i = fFinestra->IndexVenedorActiu;
    if (i <= 0 || i >= codis.size() - 1)
        return -1;
    bool ok = false;
    const int n = codis[i].trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Nothing in the sale window changes until the key is accepted. A refusal warns, empties the field
// and may pause; without a selected waiter it only warns, and the typed key is kept.
bool TVQTPTPSWF::ValidaClau()
{
    const int numero = CambrerSeleccionat();
    const auto avisa = [this](const QString& parText) {
        if (TVQTPT::OnMissatge)
            TVQTPT::OnMissatge(parText, mtWarning, 0x4);
        else
            MostraMissatge(parText, mtWarning, 0x4, 0, TextFrameTPT(100), 1);
    };
    if (numero < 0) {
        avisa(TextFrameTPT(55204));
        return false;
    }
    // The tests run left to right, so the connection is asked for only when the global object and
    // its main thread exist; otherwise the key is refused.
    const bool ok = ExisteixGLOB() && GLOB().ThreadPrincipal &&
                    tVQClauCambrer::Valida(GLOB().ThreadPrincipal->ConnexioEmpresa(), numero, EditPSW->text());
    if (!ok) {
        avisa(TextFrameTPT(55202));
        EditPSW->clear();
        PausaClauIncorrecta(tVQClauCambrer::ClausIncorrectes(numero));
        return false;
    }
    tVQTPC_Dades& m = *fFinestra->Dades;
    if (m.VenedorCambrerEscollit != numero)
        fFinestra->EscullVenedor(numero);
    m.pVenedorCambrerDocument = numero;
    return true;
}

// Holds the dialog for the seconds that go with the count of wrong keys; zero or less means no
// wait. For 5 seconds the loop runs until 5000 ms have passed, handling repaints and timers while
// keys and touches stay queued.
void TVQTPTPSWF::PausaClauIncorrecta(int parIncorrectes)
{
    const int segons = tVQClauCambrer::SegonsPausa(parIncorrectes);
    if (segons <= 0)
        return;
    if (OnPausa) {
        OnPausa(segons);
        return;
    }
    ExecutaOperacioEnProces(100, 55203, false, [segons] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < qint64(segons) * 1000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(50);
        }
    });
}

// True tells the caller to swallow the character. The reading state is taken before Llegeix
// because that call can end the reading, and the closing character must not reach the field
// either.
bool TVQTPTPSWF::LlegeixTarjaCambrer(QChar parCaracter)
{
    const bool llegint = fLector.Llegint() || parCaracter == QLatin1Char('#');
    int numero = -1;
    QString clau;
    if (!fLector.Llegeix(parCaracter, numero, clau))
        return llegint;
    // A card whose number is not on the panel is dropped.
    const int k = numero < 0 ? -1 : int(fFinestra->Llistes.VenedorsCodi.indexOf(QString::number(numero), 1));
    if (k <= 0 || k >= fFinestra->Llistes.VenedorsCodi.size() - 1)
        return true;
    // ValidaClau reads the waiter from this index, so the card's waiter is selected provisionally
    // and the previous one comes back when the key is refused.
    const int anterior = fFinestra->IndexVenedorActiu;
    fFinestra->IndexVenedorActiu = k;
    PanelVendedores->update();
    EditPSW->setText(clau);
    if (ValidaClau())
        accept();
    else
        fFinestra->IndexVenedorActiu = anterior;
    return true;
}

// Card characters are tried first; isPrint keeps Enter and Escape away from the reader. Enter is
// consumed even after a wrong key, so the dialog's own handling of Enter does not run.
bool TVQTPTPSWF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && LlegeixTarjaCambrer(k->text().at(0)))
            return true;
        if (watched == EditPSW && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (ValidaClau())
                accept();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TZ72FinestraF::eventFilter(watched, e);
}

// Takes the keys that arrive when the key field does not have the focus, so a card can be passed
// then too.
void TVQTPTPSWF::keyPressEvent(QKeyEvent* e)
{
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && LlegeixTarjaCambrer(e->text().at(0)))
        return;
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TZ72FinestraF::keyPressEvent(e);
}

// Accepting and rejecting both pass through here, so the panel is back in the sale window before
// exec() returns.
void TVQTPTPSWF::done(int r)
{
    Retorna();
    TZ72FinestraF::done(r);
}

// Runs once: fRetornat makes the later call from the destructor harmless, and a dialog whose
// FormCreate never borrowed the panel has nothing to return.
void TVQTPTPSWF::Retorna()
{
    if (fRetornat || !PanelVendedores)
        return;
    fRetornat = true;
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo, this);
    tTPTDatosPanel& d = PanelVendedores->Dades();
    d.Filas = fAntFilas;
    d.Columnas = fAntColumnas;
    // Changing the parent hides a widget and moves it to the new parent's corner, so the bounds
    // are set afterwards and show() is needed.
    PanelVendedores->setParent(fPareAnterior);
    PanelVendedores->setGeometry(fBoundsAnteriors);
    PanelVendedores->show();
    PanelVendedores->update();
}
