/*
 * Leads the user through restoring a backup, either from a folder or from an attachment in a
 * mailbox. The first window closes the open company and opens the archive list or the mailbox.
 * Both hand their choice on as options (OP0, OP1 and so on) to the progress window, which runs
 * tZ72Recuperacio_B with callbacks for its questions. The options activo_numempresa and
 * activo_ejercicio travel along the chain, so that the company in use at the start can be found
 * and reopened. Each step reports back through the result of its exec.
 */
#include "Z72.Operacions.Recuperacio.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.Recuperacio.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The number the windows are created with. Rights are asked with kMenuRecuperacio instead.
constexpr int kOperacioRecuperacio = 1041;
constexpr int kMenuRecuperacio = kOperacioRecuperaCopia;
constexpr TColor kColorTitol = 0x8B4500;
constexpr int kTextConfirmaCorreu = 92006;
constexpr int kTextRecuperada = 3404;
constexpr int kTextSegueixEmpresa = 3405;

// Puts the same text in the window's title bar and in the heading inside it.
void PosaTitol(TZ72TRAREspecialF* f, tZ72Label* titol, const QString& text)
{
    f->setWindowTitle(text);
    titol->setText(text);
    QPalette p = titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    titol->setPalette(p);
}

// A missing or null option reads as an empty text, so callers need only one test.
QString Text(const tZ72Opcions& o, const QString& nom)
{
    const QVariant v = o.fBuscaValorOpcio(nom);
    return v.isValid() && !EsVariantNull(v) ? v.toString() : QString();
}

}  // namespace

// ---- Source choice -----------------------------------------------------------------------

TZ72FinestraCopiaSeguretatRecuperacio::TZ72FinestraCopiaSeguretatRecuperacio(QWidget* aOwner, int parNumFinestra,
                                                                             const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio"));
    LCarpetaOrigen = new QLabel(this);
    LCarpetaOrigen->setObjectName(QStringLiteral("LCarpetaOrigen"));
    LCarpetaOrigen->setGeometry(20, 52, 400, 20);
    CarpetaOrigen = new tZ72TreeCarpetes(this);
    CarpetaOrigen->setObjectName(QStringLiteral("CarpetaOrigen"));
    // Adds the e-mail entry beside the folders; choosing it is what sends BotoINTClick to the
    // mailbox window.
    CarpetaOrigen->SetMostraCorreuElectronic(true);
    CarpetaOrigen->setGeometry(20, 74, 420, 300);
    LCarpetaOrigen->setBuddy(CarpetaOrigen);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void TZ72FinestraCopiaSeguretatRecuperacio::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    PosaTitol(this, Titol, QStringLiteral("Recuperación Copia de Seguridad"));
    LCarpetaOrigen->setText(QStringLiteral("Carpeta &Origen"));
    // The roots must exist before the tree can be placed on the initial folder.
    CarpetaOrigen->CreaArrels();
    // Without a folder in the options the tree starts at the user's home, given its closing slash
    // here.
    QString inicial = Text(Opcions, QStringLiteral("ruta"));
    if (inicial.isEmpty())
        inicial = QDir::homePath() + u'/';
    // The tree names its places from its own root: a folder /data/ is looked for as
    // DESKTOP\DRIVES\/data/.
    CarpetaOrigen->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + inicial);
    resize(460, 440);
    setMinimumSize(460, 440);
    RefrescaBotonsSegonsPosicio();
    // Queued so that the focus is set once the event loop runs. With the button as context, the
    // call is dropped if the button is destroyed first.
    QTimer::singleShot(0, BotoINT, [b = BotoINT] { b->setFocus(); });
}

void TZ72FinestraCopiaSeguretatRecuperacio::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    // Of the common buttons only run, Esc and F1 can remain visible.
    for (int i = 0; i < NumControlsAModificar; ++i) {
        const auto c = tControlsAModificar(i);
        if (c != tBotoINT && c != tBotoESC && c != tBotoF1)
            m[c].pVisible = false;
    }
}

// Opens the next window and waits for its result. The company is closed meanwhile, and reopened
// here if the restore has not opened one itself.
void TZ72FinestraCopiaSeguretatRecuperacio::BotoINTClick()
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    tZ72Opcions opcions;
    // Saved while the company is still open, since these options are the only record of where the
    // user was.
    opcions.fPosaValorOpcio(QStringLiteral("activo_ejercicio"), ctx.Exercici());
    opcions.fPosaValorOpcio(QStringLiteral("activo_numempresa"), ctx.NumEmpresa());
    const bool correu = CarpetaOrigen->SelectedEsCorreuElectronic();
    // If the company cannot be closed the whole operation ends as cancelled, before any other
    // window opens.
    if (!GLOB().PotTancarEmpresa()) {
        done(mrCancel);
        return;
    }
    GLOB().TancaEmpresa(false);
    hide();
    int resultat = mrCancel;
    if (correu) {
        opcions.fPosaValorOpcio(QStringLiteral("correoelectronico"), QStringLiteral("S"));
        opcions.fPosaValorOpcio(QStringLiteral("ruta"), QString());
        auto* f = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio4>(kOperacioRecuperacio, opcions);
        resultat = f->exec();
        f->deleteLater();
    } else {
        QString carpeta = CarpetaOrigen->SelectedSubdir();
        // An empty folder stays empty: adding the slash would turn it into the root of the disk.
        if (!carpeta.isEmpty() && !carpeta.endsWith(u'/'))
            carpeta += u'/';
        opcions.fPosaValorOpcio(QStringLiteral("correoelectronico"), QStringLiteral("N"));
        opcions.fPosaValorOpcio(QStringLiteral("ruta"), carpeta);
        auto* f = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio2>(kOperacioRecuperacio, opcions);
        resultat = f->exec();
        f->deleteLater();
    }
    // A successful restore may already have opened a company, which must not be replaced here.
    // With none open before, there is nothing to go back to.
    if (!ctx.ConnexioEmpresa().Connected() && !Text(opcions, QStringLiteral("activo_numempresa")).isEmpty())
        GLOB().ObraEmpresa(Text(opcions, QStringLiteral("activo_ejercicio")),
                           Text(opcions, QStringLiteral("activo_numempresa")), false, false);
    // mrRetry is what the archive list's reject gives, meaning a step back. Any other result
    // becomes this window's own.
    if (resultat == mrRetry) {
        show();
        return;
    }
    done(resultat);
}

// ---- Archive list ------------------------------------------------------------------------

TZ72FinestraCopiaSeguretatRecuperacio2::TZ72FinestraCopiaSeguretatRecuperacio2(QWidget* aOwner, int parNumFinestra,
                                                                               const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio2"));
    // The option counts when it is "S" after trimming and in upper case, so " s " is also taken;
    // anything else means an ordinary backup.
    TipusCopiaSeguretat = Text(parOpcions, QStringLiteral("{escomunicacions}")).trimmed().toUpper() == QLatin1String("S")
                              ? tcsComunicacions
                              : tcsCopiaSeguretat;
    ReixaEmpreses = new QTableWidget(this);
    ReixaEmpreses->setObjectName(QStringLiteral("ReixaEmpreses"));
    ReixaEmpreses->setGeometry(20, 52, 660, 300);
    ReixaEmpreses->setColumnCount(7);
    ReixaEmpreses->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReixaEmpreses->setSelectionMode(QAbstractItemView::SingleSelection);
    ReixaEmpreses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReixaEmpreses->verticalHeader()->hide();
    // Column 6 carries the file name, out of the user's sight.
    ReixaEmpreses->setColumnHidden(6, true);
    ReixaEmpreses->installEventFilter(this);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { SetTodasLasEmpresas(!fTodasLasEmpresas); });
    // Choosing a row by hand ends the mode of all companies. The semaphore tells that choice from
    // the selections SetTodasLasEmpresas makes itself, which would otherwise switch the mode off
    // while it is being set.
    connect(ReixaEmpreses, &QTableWidget::cellClicked, this, [this] {
        if (fTodasLasEmpresas && !fSemaforCanviantTodasEmpresas)
            SetTodasLasEmpresas(false);
        RefrescaBotonsSegonsPosicio();
    });
    // The same rule for moves made with the keyboard, which change the current cell without a
    // click.
    connect(ReixaEmpreses, &QTableWidget::currentCellChanged, this, [this] {
        if (fTodasLasEmpresas && !fSemaforCanviantTodasEmpresas)
            SetTodasLasEmpresas(false);
        RefrescaBotonsSegonsPosicio();
    });
    connect(ReixaEmpreses, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BotoINT->isEnabled())
            BotoINT->click();
    });
}

// Gives the folder with its closing slash, or empty when the option is missing.
QString TZ72FinestraCopiaSeguretatRecuperacio2::Carpeta() const
{
    QString ruta = Text(Opcions, QStringLiteral("ruta"));
    if (!ruta.isEmpty() && !ruta.endsWith(u'/'))
        ruta += u'/';
    return ruta;
}

void TZ72FinestraCopiaSeguretatRecuperacio2::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    PosaTitol(this, Titol, DonaTextIdioma(kTextTitolRecuperacioCopia));
    // Texts 3353 to 3358 title columns 0 to 5; the hidden column needs none.
    for (int c = 0; c < 6; ++c)
        ReixaEmpreses->setHorizontalHeaderItem(c, new QTableWidgetItem(DonaTextIdioma(3353 + c)));
    const QFontMetrics fm(ReixaEmpreses->font());
    // Character counts plus one to spare: column 2, with 8, is as wide as nine zeros. Column 1
    // stretches instead.
    for (const auto& [c, caracters] : {std::pair{0, 10}, {2, 8}, {3, 9}, {4, 8}, {5, 8}})
        ReixaEmpreses->setColumnWidth(c, fm.horizontalAdvance(QString(caracters + 1, u'0')));
    ReixaEmpreses->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QPalette p = ReixaEmpreses->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    ReixaEmpreses->setPalette(p);
    resize(700, 440);
    setMinimumSize(700, 440);
    OmpleReixaEmpreses();
    RefrescaBotonsSegonsPosicio();
    QTimer::singleShot(0, ReixaEmpreses, [r = ReixaEmpreses] { r->setFocus(); });
}

// Reads the folder again and proposes a row from the company and year the user was in. A result
// below zero leaves nothing selected.
void TZ72FinestraCopiaSeguretatRecuperacio2::OmpleReixaEmpreses()
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    Files = OmpleLlistaArxiusCopia(Carpeta(), ctx, TipusCopiaSeguretat == tcsComunicacions);
    PintaFiles();
    const int actual = FilaPreseleccionada(Files, ctx, Text(Opcions, QStringLiteral("activo_numempresa")),
                                           Text(Opcions, QStringLiteral("activo_ejercicio")));
    if (actual >= 0)
        ReixaEmpreses->selectRow(actual);
    // An empty grid is disabled, and PreparaModificacions turns off the button of all companies
    // with it.
    ReixaEmpreses->setEnabled(!Files.isEmpty());
}

// Row f of the grid is element f of Files, and the other methods go from one to the other by that
// index. Whoever changes Files must therefore paint again, and the grid must not be sorted on its
// own.
void TZ72FinestraCopiaSeguretatRecuperacio2::PintaFiles()
{
    ReixaEmpreses->setRowCount(0);
    ReixaEmpreses->setRowCount(int(Files.size()));
    for (int f = 0; f < Files.size(); ++f) {
        const tZ72ArxiuLlistat& a = Files.at(f);
        const auto cella = [&](int c, const QString& text, Qt::Alignment al = Qt::AlignLeft) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(al | Qt::AlignVCenter);
            // Archives not marked Propi are greyed; they are listed but can be neither restored
            // nor deleted.
            if (!a.Propi)
                item->setForeground(QColor(0x80, 0x80, 0x80));
            ReixaEmpreses->setItem(f, c, item);
        };
        cella(0, a.Programa);
        cella(1, a.Contingut);
        cella(2, a.Exercici);
        cella(3, a.Data.toString(QStringLiteral("dd/MM/yy")));
        cella(4, a.Hora.toString(QStringLiteral("HH:mm:ss")));
        // The size is shown without the first character of its text.
        cella(5, a.Mida.mid(1), Qt::AlignRight);
        cella(6, a.Fitxer);
    }
}

// The rows come out in ascending order, which BotoSUPClick needs to remove them safely. Rows not
// marked Propi are left out even when selected.
QList<int> TZ72FinestraCopiaSeguretatRecuperacio2::FilesSeleccionadesPropies() const
{
    QList<int> files;
    for (int f = 0; f < Files.size(); ++f)
        if (ReixaEmpreses->item(f, 0) && ReixaEmpreses->item(f, 0)->isSelected() && Files.at(f).Propi)
            files << f;
    return files;
}

void TZ72FinestraCopiaSeguretatRecuperacio2::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (int i = 0; i < NumControlsAModificar; ++i) {
        const auto c = tControlsAModificar(i);
        if (c != tBotoINT && c != tBotoESC && c != tBotoF1 && c != tBotoSUP && c != tBotoF3 && c != tBoto2LinA)
            m[c].pVisible = false;
    }
    m[tBotoF3].pEnabled = false;
    // The grid is null until the constructor creates it; a call before that stops here.
    if (!ReixaEmpreses)
        return;
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pTag = fTodasLasEmpresas ? 3360 : 3359;
    m[tBoto2LinA].pEnabled = ReixaEmpreses->isEnabled();
    bool algunaSeleccionada = false;
    bool algunaAliena = false;
    // Looks at column 0 only, since rows are selected whole.
    for (int f = 0; f < Files.size(); ++f)
        if (ReixaEmpreses->item(f, 0) && ReixaEmpreses->item(f, 0)->isSelected()) {
            algunaSeleccionada = true;
            if (!Files.at(f).Propi)
                algunaAliena = true;
        }
    const int actual = ReixaEmpreses->currentRow();
    const bool actualPropia = actual >= 0 && actual < Files.size() && Files.at(actual).Propi;
    // Deleting needs every selected row to be Propi, while restoring looks at the current row
    // alone. With one own and one foreign row selected and the own one current, only restore is
    // enabled, and it passes on just the own one.
    m[tBotoSUP].pEnabled = algunaSeleccionada && !algunaAliena;
    m[tBotoINT].pEnabled = actualPropia;
}

void TZ72FinestraCopiaSeguretatRecuperacio2::SetTodasLasEmpresas(bool parActiu)
{
    // Stops a nested call while the selection is being changed.
    if (fSemaforCanviantTodasEmpresas)
        return;
    // Raised before clearSelection, because the changes below emit the signals whose handlers end
    // the mode.
    fSemaforCanviantTodasEmpresas = true;
    fTodasLasEmpresas = parActiu;
    const int actual = ReixaEmpreses->currentRow();
    ReixaEmpreses->clearSelection();
    if (parActiu) {
        // In this mode each selectRow adds its row to the selection; with SingleSelection only the
        // last one would remain.
        ReixaEmpreses->setSelectionMode(QAbstractItemView::MultiSelection);
        const QList<int> files = SeleccioTotesEmpreses(Files, Text(Opcions, QStringLiteral("activo_ejercicio")));
        for (int f : files)
            ReixaEmpreses->selectRow(f);
        // Moves the current cell without touching the selection. The restore button depends on the
        // current row, which might otherwise be one that is not Propi.
        if (!files.isEmpty())
            ReixaEmpreses->setCurrentCell(files.first(), 0, QItemSelectionModel::NoUpdate);
    } else {
        // Single mode comes back first, and then just the row that was current is selected again.
        ReixaEmpreses->setSelectionMode(QAbstractItemView::SingleSelection);
        if (actual >= 0)
            ReixaEmpreses->selectRow(actual);
    }
    fSemaforCanviantTodasEmpresas = false;
    RefrescaBotonsSegonsPosicio();
}

// Deletes the selected archives one by one, going on after a failure, and reports the failed ones
// together at the end.
void TZ72FinestraCopiaSeguretatRecuperacio2::BotoSUPClick()
{
    const QList<int> files = FilesSeleccionadesPropies();
    if (files.isEmpty())
        return;
    // One archive has its own question; for several, the text takes their number and the program's
    // name.
    const QString text = files.size() == 1 ? DonaTextIdioma(kTextEsborrarUna)
                                           : DonaTextIdioma(kTextEsborrarVaries)
                                                 .arg(files.size())
                                                 .arg(GLOB().ThreadPrincipal->Identitat().Programa);
    if (MostraMissatge(text, mtWarning, mbYes | mbNo, 0, DonaTextIdioma(3352), bdNo) != mrYes)
        return;
    const bool comunicacions = TipusCopiaSeguretat == tcsComunicacions;
    QStringList fallats;
    QList<int> esborrades;
    for (int f : files) {
        // Only rows whose deletion succeeded leave the list; the failed ones stay visible and are
        // named in the message.
        if (EsborraArxiuCopia(Carpeta(), Files.at(f), comunicacions,
                              [](int tipus, const QStringList& linies, const QString& programa) {
                                  GravaRegistreEsdeveniments(tipus, linies, programa);
                              }))
            esborrades << f;
        else
            fallats << Files.at(f).Fitxer;
    }
    // Read before PintaFiles, which empties the grid and loses the current row.
    const int actual = ReixaEmpreses->currentRow();
    // Removed from the highest row down, so the remaining indexes stay valid: for rows 1 and 3,
    // taking 3 out first leaves 1 where it was.
    for (auto it = esborrades.crbegin(); it != esborrades.crend(); ++it)
        Files.removeAt(*it);
    // Switched off before painting; the current cell changes while the grid is refilled, and its
    // handler would otherwise call SetTodasLasEmpresas halfway.
    if (fTodasLasEmpresas)
        fTodasLasEmpresas = false;
    ReixaEmpreses->setSelectionMode(QAbstractItemView::SingleSelection);
    PintaFiles();
    if (!Files.isEmpty()) {
        // Follows the selection to its new place. With five rows, 1 and 3 deleted and 3 current,
        // nova is 3 - 2 = 1, now the old row 2. Deleting the current row 0 gives -1, which qBound
        // raises to 0.
        int nova = actual;
        for (int f : esborrades)
            if (f <= actual)
                --nova;
        ReixaEmpreses->selectRow(qBound(0, nova, int(Files.size()) - 1));
    }
    ReixaEmpreses->setEnabled(!Files.isEmpty());
    RefrescaBotonsSegonsPosicio();
    if (!fallats.isEmpty())
        MostraMissatge(DonaTextIdioma(kTextEsborratFallat).arg(fallats.join(QStringLiteral(", "))), mtError, mbOK, 0,
                       DonaTextIdioma(3352), bdAceptar);
}

// Hands the chosen files to the progress window and ends with its result.
void TZ72FinestraCopiaSeguretatRecuperacio2::BotoINTClick()
{
    const QList<int> files = FilesSeleccionadesPropies();
    if (files.isEmpty())
        return;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("ruta"), Carpeta());
    // The files go as OP0, OP1 and so on in row order, by name only; their folder travels once in
    // "ruta".
    for (int i = 0; i < files.size(); ++i)
        opcions.fPosaValorOpcio(QStringLiteral("OP") + QString::number(i), Files.at(files.at(i)).Fitxer);
    // The company the user was in: where the restore leaves them.
    opcions.fPosaValorOpcio(QStringLiteral("activo_numempresa"), Text(Opcions, QStringLiteral("activo_numempresa")));
    opcions.fPosaValorOpcio(QStringLiteral("activo_ejercicio"), Text(Opcions, QStringLiteral("activo_ejercicio")));
    if (TipusCopiaSeguretat == tcsComunicacions)
        opcions.fPosaValorOpcio(QStringLiteral("{escomunicacions}"), QStringLiteral("S"));
    hide();
    const tZ72ArxiuLlistat& darrera = Files.at(files.last());
    tZ72GLOB& glob = GLOB();
    // Only the last chosen file is examined. If it is a backup whose year ExerciciAnteriorARevisio
    // reports, nothing is restored here: the year is posted to the main window and this one ends
    // as cancelled. The program "DQ" skips the test.
    if (glob.ThreadPrincipal->Identitat().Programa2 != QLatin1String("DQ") && darrera.Tipus == tcsCopiaSeguretat
        && ExerciciAnteriorARevisio(darrera.Exercici, glob.RevisioProgramaAny(), glob.EsProgramaHistoric)) {
        glob.PostaMissatgePrincipal(1528, darrera.Exercici.toInt(), -2);
        done(mrCancel);
        return;
    }
    auto* f = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio3>(kOperacioRecuperacio, opcions);
    const int resultat = f->exec();
    f->deleteLater();
    done(resultat);
}

// Gives mrRetry rather than a cancel, so the source window can tell a step back from the end of
// the operation.
void TZ72FinestraCopiaSeguretatRecuperacio2::reject() { done(mrRetry); }

bool TZ72FinestraCopiaSeguretatRecuperacio2::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ReixaEmpreses && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Enter in the grid presses the run button, but only when it is enabled; otherwise the key
        // follows its usual way.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && BotoINT->isEnabled()) {
            BotoINT->click();
            return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// ---- Restore progress ----------------------------------------------------------------------

TZ72FinestraCopiaSeguretatRecuperacio3::TZ72FinestraCopiaSeguretatRecuperacio3(QWidget* aOwner, int parNumFinestra,
                                                                               const tZ72Opcions& parOpcions)
    : TZ72FinestraProgresCopia(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio3"));
}

void TZ72FinestraCopiaSeguretatRecuperacio3::FormCreate()
{
    TZ72FinestraProgresCopia::FormCreate();
    // Drops every earlier connection of the Esc click, so that one press leads to Cancela alone
    // and not to the base behaviour too.
    disconnect(BotoESC, &QAbstractButton::clicked, nullptr, nullptr);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { Cancela(); });
    PosaTitol(this, Titol, QStringLiteral("Recuperación Copia de Seguridad"));
    resize(480, 250);
    setMinimumSize(480, 250);
    RefrescaBotonsSegonsPosicio();
}

void TZ72FinestraCopiaSeguretatRecuperacio3::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72FinestraProgresCopia::PreparaModificacions(m);
    // Esc goes off once cancelling is accepted, and whenever the run bars it through PermetEsc.
    m[tBotoESC].pEnabled = !CancelarProces && BotoESCEnabled;
}

void TZ72FinestraCopiaSeguretatRecuperacio3::Cancela()
{
    // Nothing is asked when cancelling was already accepted, no run is under way or the run has
    // barred Esc at this point.
    if (CancelarProces || !fExecutant || !BotoESCEnabled)
        return;
    PreguntaCancelacio([this] {
        return MostraMissatge(DonaTextIdioma(kTextConfirmaCancelarRecuperacio), mtConfirmation, mbYes | mbNo, 0,
                              windowTitle(), bdNo)
               == mrYes;
    });
}

// Runs the whole restore inside this call. tZ72Recuperacio_B does the work, and everything it
// shows or asks comes through the functions set in entorn, which capture this window and must not
// outlive it.
void TZ72FinestraCopiaSeguretatRecuperacio3::MessageInicia()
{
    // First of all, since it sets fExecutant: from then on closing the window asks instead of
    // ending it.
    IniciaCronometre();
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    tZ72Recuperacio_B recuperacio(ctx, Opcions);
    tZ72RecuperacioEntorn entorn;
    const QString titol = DonaTextIdioma(kTextTitolRecuperacioCopia);
    entorn.PosaEmpresa = [this](const QString& t) { LEmpresa->setText(t); };
    entorn.PosaTaula = [this](const QString& t) { LTabla->setText(t); };
    // Converts the work done to thousandths, 3 of 8 giving 375, with a ceiling of 1000. The bar is
    // touched only when the figure changes, and a total of zero leaves it as it is.
    entorn.Progres = [this](qint64 fet, qint64 total) {
        if (total > 0) {
            const int perMil = int(qMin<qint64>(1000, fet * 1000 / total));
            if (perMil != fPerMil) {
                fPerMil = perMil;
                ProgressBar->setValue(perMil);
            }
        }
        // Lets the window repaint and an Esc click arrive during the run. The flag that click may
        // set is what the function returns, so a true asks the run to stop.
        QCoreApplication::processEvents();
        return CancelarProces;
    };
    entorn.MostraError = [this, titol](int id, const QString& text) {
        // A wrong key is shown as a warning, since the user can mistype it; the rest are errors.
        MostraMissatge(text, id == kTextClauErronia ? mtWarning : mtError, mbOK, 0, titol, bdAceptar);
    };
    // Another company is replaced only with the right of restoring in it.
    entorn.PotSubstituir = [](const QString& exercici, const QString& empresa) {
        return NivellAccesEnEmpresa(exercici, empresa, kMenuRecuperacio) != AcNingun;
    };
    entorn.PreguntaReintentar = [titol](const QString& text) {
        return MostraMissatge(text, mtConfirmation, mbRetry | mbCancel, 0, titol, bdReintentar) == mrRetry;
    };
    // Shows the padlock and asks for the password with hidden characters. When the user cancels,
    // false is returned and clau is left unchanged.
    entorn.PreguntaClau = [this, titol](const tZ72Opcions&, int, QString& clau) {
        ImageCandau->setText(DonaTextIdioma(3345));
        ImageCandau->show();
        TZ72FinestraCopiaSeguretatRecuperacioPregunta p(this, titol, {DonaTextIdioma(3365), DonaTextIdioma(3366)},
                                                        DonaTextIdioma(3364), true, 45, QString());
        p.setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaPsw"));
        if (p.exec() != QDialog::Accepted)
            return false;
        clau = p.Resposta->text();
        return true;
    };
    entorn.PreguntaClauInstalacio = [this, titol](const QString& text, int, QString& clau) {
        ImageCandau->setText(DonaTextIdioma(3345));
        ImageCandau->show();
        TZ72FinestraCopiaSeguretatRecuperacioPregunta p(this, titol, {text}, DonaTextIdioma(kTextEtiquetaClauInstalacio),
                                                        false, 80, QString());
        p.setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaClauInstalacio"));
        // A long key, pasted or typed in groups: shown as typed, no mask.
        p.Resposta->setObjectName(QStringLiteral("clave_instalacion"));
        // The dialog gives any field that is not a password the mask "9999", which would let only
        // four digits in, so it must be removed here.
        p.Resposta->setInputMask(QString());
        p.setMinimumWidth(560);
        if (p.exec() != QDialog::Accepted)
            return false;
        clau = p.Resposta->text();
        return true;
    };
    // This window hides while it asks for the destination company, so the question takes no
    // parent. It is shown again for either answer, and an empty number counts as a cancel.
    entorn.PreguntaEmpresaDesti = [this, titol](QString& empresa) {
        hide();
        TZ72FinestraCopiaSeguretatRecuperacioPregunta p(nullptr, titol, {}, DonaTextIdioma(3367), false, 4, empresa);
        p.setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacioPreguntaEmpresaDesti"));
        const bool ok = p.exec() == QDialog::Accepted;
        if (ok)
            empresa = p.Resposta->text().trimmed();
        show();
        return ok && !empresa.isEmpty();
    };
    entorn.ConfirmaCorreu = [titol](const QString& remitent, const QString& empresa) {
        return MostraMissatge(DonaTextIdioma(kTextConfirmaCorreu).arg(remitent, empresa), mtConfirmation,
                              mbYes | mbNo, 0, titol, bdNo)
               == mrYes;
    };
    entorn.Registra = [](int tipus, const QStringList& linies, const QString& programa) {
        GravaRegistreEsdeveniments(tipus, linies, programa);
    };
    // The run decides when it may be interrupted; Cancela and the Esc button both obey this flag.
    entorn.PermetEsc = [this](bool permet) {
        BotoESCEnabled = permet;
        RefrescaBotonsSegonsPosicio();
    };
    // A run that ended well still counts as not done if cancelling was accepted meanwhile.
    const bool fet = recuperacio.Executa(entorn) && !CancelarProces;
    // Kept for the mailbox window, which deletes its message only if something was recovered.
    Recuperats = recuperacio.Recuperats;
    Timer->stop();
    // Cleared before the final messages, as the run is over and closing must no longer ask to
    // cancel it.
    fExecutant = false;
    if (!fet) {
        done(mrCancel);
        return;
    }
    ProgressBar->setValue(1000);
    // Communications and runs without a destination company or year skip the final notice and the
    // opening; they just end with mrOk.
    if (recuperacio.TipusCopiaSeguretat != tcsComunicacions && !recuperacio.EmpresaDesti.isEmpty()
        && !recuperacio.ExerciciDesti.isEmpty() && GLOB().PotTancarEmpresa()) {
        // Said what was restored and where. A company restored over the one the user was in opens
        // again; restored into another, the user stays where they were unless they choose to go.
        const QString activa = Text(Opcions, QStringLiteral("activo_numempresa")).trimmed();
        const QString exerciciActiu = Text(Opcions, QStringLiteral("activo_ejercicio")).trimmed();
        // Compared as numbers, so "0001" and "1" are the same company. Having had no company open
        // also counts as the same, and the restored one is then opened without asking.
        const bool mateixa = activa.isEmpty()
                             || (activa.toInt() == recuperacio.EmpresaDesti.trimmed().toInt()
                                 && exerciciActiu.toInt() == recuperacio.ExerciciDesti.trimmed().toInt());
        QString text = TextIdiomaOReserva(kTextRecuperada, QStringLiteral("Se ha recuperado %1."))
                           .arg(recuperacio.Resum.join(QStringLiteral("; ")));
        bool obre = mateixa;
        if (mateixa) {
            MostraMissatge(text, mtInformation, mbOK, 0, windowTitle(), bdAceptar);
        } else {
            text += u'\n'
                    + TextIdiomaOReserva(kTextSegueixEmpresa,
                                         QStringLiteral("Sigue en la empresa %1. ¿Desea abrir ahora la empresa %2?"))
                          .arg(activa, recuperacio.EmpresaDesti.trimmed());
            obre = MostraMissatge(text, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) == mrYes;
        }
        if (obre) {
            // Closed first, so the restored data are read through a new opening.
            GLOB().TancaEmpresa(false);
            GLOB().ObraEmpresa(recuperacio.ExerciciDesti, recuperacio.EmpresaDesti, false, false);
        }
    }
    done(mrOk);
}

// ---- Mailbox ----------------------------------------------------------------------------------

TZ72FinestraCopiaSeguretatRecuperacio4::TZ72FinestraCopiaSeguretatRecuperacio4(QWidget* aOwner, int parNumFinestra,
                                                                               const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCopiaSeguretatRecuperacio4"));
    // Accounting is looked at first and wins if both options are present; without either, the type
    // keeps its initial value.
    if (Text(parOpcions, QStringLiteral("{escomptabilitzacio}")).trimmed().toUpper() == QLatin1String("S"))
        TipusCopiaSeguretat = tcsComptabilitzacio;
    else if (Text(parOpcions, QStringLiteral("{escomunicacions}")).trimmed().toUpper() == QLatin1String("S"))
        TipusCopiaSeguretat = tcsComunicacions;
    Missatges = new QTableWidget(this);
    Missatges->setObjectName(QStringLiteral("Missatges"));
    Missatges->setGeometry(20, 52, 700, 220);
    Missatges->setColumnCount(8);
    Missatges->setSelectionBehavior(QAbstractItemView::SelectRows);
    Missatges->setSelectionMode(QAbstractItemView::SingleSelection);
    Missatges->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Missatges->verticalHeader()->hide();
    // The hidden columns hold the message number on the server and the mark read from the subject.
    Missatges->setColumnHidden(6, true);
    Missatges->setColumnHidden(7, true);
    LEstat = new QLabel(this);
    LEstat->setObjectName(QStringLiteral("LEstat"));
    LEstat->setGeometry(20, 278, 700, 20);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(20, 300, 700, 14);
    ProgressBar->setTextVisible(false);
    Previsualitzacio = new QPlainTextEdit(this);
    Previsualitzacio->setObjectName(QStringLiteral("Previsualitzacio"));
    Previsualitzacio->setReadOnly(true);
    Previsualitzacio->setGeometry(20, 320, 700, 100);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(Missatges, &QTableWidget::currentCellChanged, this, [this] { RefrescaBotonsSegonsPosicio(); });
}

// However the window ends, its downloaded attachments go with it, unless ObreRecuperacio has
// handed them to the caller.
TZ72FinestraCopiaSeguretatRecuperacio4::~TZ72FinestraCopiaSeguretatRecuperacio4() { EsborraAnnexos(); }

void TZ72FinestraCopiaSeguretatRecuperacio4::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    PosaTitol(this, Titol, DonaTextIdioma(kTextTitolRecuperacioCopia));
    // Listed one by one because the sender's title falls outside the sequence of the others.
    static const int titols[] = {3353, 3354, 3355, 3382, 3356, 3357};
    for (int c = 0; c < 6; ++c)
        Missatges->setHorizontalHeaderItem(c, new QTableWidgetItem(DonaTextIdioma(titols[c])));
    // Widths in characters (the year as wide as its title); the content takes the rest.
    const QFontMetrics fm(Missatges->font());
    // The sender's column takes three quarters of its count, that is 31 zeros * 3 / 4; the others
    // are multiplied by 4 / 4 and keep theirs.
    for (const auto& [c, caracters] : {std::pair{0, 10}, {2, 8}, {3, 30}, {4, 9}, {5, 8}})
        Missatges->setColumnWidth(c, fm.horizontalAdvance(QString(caracters + 1, u'0')) * (c == 3 ? 3 : 4) / 4);
    Missatges->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QPalette p = Missatges->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    Missatges->setPalette(p);
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    Servidor = ctx.ValorUSU(QStringLiteral("U_POP3_S")).toString().trimmed();
    Bustia.Servidor = DonaServidorCorreu(Servidor);
    Bustia.Compte = ctx.ValorUSU(QStringLiteral("U_POP3_U")).toString().trimmed();
    // The mail key is stored encrypted. The user and the field name also go into the decryption,
    // so the name given here must be that of the field being read.
    Bustia.Clau = DesxifraSecret(ctx.ValorUSU(QStringLiteral("U_POP3_C")).toString().trimmed(),
                                 DadesAssociadesSecretUsuari(ctx.LUsuari().trimmed(), QStringLiteral("U_POP3_C")));
    Bustia.FitxerCA = FitxerCA;
    resize(740, 480);
    setMinimumSize(740, 480);
    RefrescaBotonsSegonsPosicio();
    // Queued so that the window can appear before the mailbox is contacted.
    QTimer::singleShot(0, this, [this] { CarregaMissatges(); });
}

void TZ72FinestraCopiaSeguretatRecuperacio4::PosaEstat(const QString& parText)
{
    LEstat->setText(parText);
    // Paints the new text between calls to the mailbox. It also lets clicks in, which is why Estat
    // must already say that work is under way.
    QCoreApplication::processEvents();
}

// Reads the headers of the whole mailbox and lists the messages that match this kind of copy.
// Estat blocks the buttons and closing meanwhile, so every way out must set it back to
// etVisualitzantHeaders.
void TZ72FinestraCopiaSeguretatRecuperacio4::CarregaMissatges()
{
    Estat = etBaixantHeaders;
    Files.clear();
    Missatges->setRowCount(0);
    Missatges->setEnabled(false);
    RefrescaBotonsSegonsPosicio();
    PosaEstat(DonaTextIdioma(3390));
    const int n = Bustia.Compta();
    const QString titol = windowTitle();
    // A negative count is a failure, with one text for a refused login and another for the rest;
    // zero is just an empty mailbox.
    if (n < 0) {
        PosaEstat(QString());
        MostraMissatge(DonaTextIdioma(Bustia.LoginRefusat ? 3391 : 3393) + u'\n' + Bustia.Error, mtError, mbOK, 0,
                       titol, bdAceptar);
        Estat = etVisualitzantHeaders;
        RefrescaBotonsSegonsPosicio();
        return;
    }
    if (n == 0) {
        PosaEstat(QString());
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(1);
        MostraMissatge(DonaTextIdioma(3392), mtInformation, mbOK, 0, titol, bdAceptar);
        Estat = etVisualitzantHeaders;
        RefrescaBotonsSegonsPosicio();
        return;
    }
    PosaEstat(DonaTextIdioma(3389));
    ProgressBar->setRange(0, n);
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    bool avisat = false;
    // Messages in the mailbox are numbered from 1.
    for (int i = 1; i <= n; ++i) {
        QByteArray capcalera;
        ProgressBar->setValue(i);
        if (!Bustia.Capcalera(i, capcalera)) {
            // A header that fails is skipped and the reading goes on, with the user told only the
            // first time.
            if (!avisat)
                MostraMissatge(DonaTextIdioma(3394) + u'\n' + Bustia.Error, mtError, mbOK, 0, titol, bdAceptar);
            avisat = true;
            continue;
        }
        const tZ72MissatgeLlegit llegit = LlegeixMissatgeCorreu(capcalera);
        tZ72MissatgeCorreu m;
        // Messages whose subject is not recognised are left out of the list.
        if (!LlegeixAssumpteCorreu(llegit.Assumpte, TipusCopiaSeguretat, ctx.Identitat().Programa,
                                   ctx.Identitat().Programa2, DonaTextIdioma(3380), m))
            continue;
        // Four characters beginning with a digit and no year mean the number of a text: "3354" is
        // replaced by text 3354. With a year, the same content stays as a company number.
        if (m.Contingut.size() == 4 && m.Contingut.at(0).isDigit() && m.Exercici.isEmpty())
            m.Contingut = DonaTextIdioma(m.Contingut.toInt());
        m.Remitent = llegit.Remitent;
        m.Data = llegit.Moment.date();
        m.Hora = llegit.Moment.time();
        // The sort below changes the order, so the server's number is kept with each message for
        // downloading and deleting.
        m.NumMissatge = QString::number(i);
        Files << m;
    }
    // Contents ascend; within one, the latest year, date and time come first. Messages equal in
    // everything keep their mailbox order.
    std::stable_sort(Files.begin(), Files.end(), [](const tZ72MissatgeCorreu& a, const tZ72MissatgeCorreu& b) {
        if (a.Contingut != b.Contingut)
            return a.Contingut < b.Contingut;
        if (a.Exercici != b.Exercici)
            return a.Exercici > b.Exercici;
        if (a.Data != b.Data)
            return a.Data > b.Data;
        return a.Hora > b.Hora;
    });
    Missatges->setRowCount(int(Files.size()));
    int actual = Files.isEmpty() ? -1 : 0;
    for (int f = 0; f < Files.size(); ++f) {
        const tZ72MissatgeCorreu& m = Files.at(f);
        // The order must be that of the columns: six titled ones and the two hidden ones at the
        // end.
        const QStringList cel = {m.Programa, m.Contingut, m.Exercici, m.Remitent,
                                 m.Data.toString(QStringLiteral("dd/MM/yy")), m.Hora.toString(QStringLiteral("HH:mm")),
                                 m.NumMissatge, m.Marca};
        for (int c = 0; c < cel.size(); ++c)
            Missatges->setItem(f, c, new QTableWidgetItem(cel.at(c)));
        // The company number is padded to four digits before comparing, so "12" matches a content
        // that begins with "0012".
        if (m.Propi && m.Contingut.left(4) == Text(Opcions, QStringLiteral("activo_numempresa")).trimmed().rightJustified(4, u'0')
            && m.Exercici == Text(Opcions, QStringLiteral("activo_ejercicio")).trimmed())
            actual = f;
    }
    if (actual >= 0)
        Missatges->selectRow(actual);
    Missatges->setEnabled(!Files.isEmpty());
    PosaEstat(DonaTextIdioma(3385));
    Estat = etVisualitzantHeaders;
    RefrescaBotonsSegonsPosicio();
}

void TZ72FinestraCopiaSeguretatRecuperacio4::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (int i = 0; i < NumControlsAModificar; ++i) {
        const auto c = tControlsAModificar(i);
        if (c != tBotoINT && c != tBotoESC && c != tBotoF1 && c != tBotoSUP && c != tBotoF3)
            m[c].pVisible = false;
    }
    m[tBotoF3].pEnabled = false;
    const int f = Missatges ? Missatges->currentRow() : -1;
    // Only an own message with a server number can be used, and only while the list is at rest.
    const bool pot = Estat == etVisualitzantHeaders && f >= 0 && f < Files.size()
                     && !Files.at(f).NumMissatge.isEmpty() && Files.at(f).Propi;
    // Restore is also enabled while a downloaded message waits for the second press; deletion is
    // not.
    m[tBotoINT].pEnabled = pot || Estat == etMissatgeBaixat;
    m[tBotoSUP].pEnabled = pot;
    m[tBotoESC].pEnabled = Estat == etVisualitzantHeaders || Estat == etMissatgeBaixat;
}

void TZ72FinestraCopiaSeguretatRecuperacio4::reject()
{
    // Any other state means the mailbox is in use, and the request to close is ignored.
    if (Estat == etVisualitzantHeaders || Estat == etMissatgeBaixat || Estat == etAnarARecuperar)
        TZ72TRAREspecialF::reject();
}

// Leaves both members empty, so calling it again, or with nothing downloaded, does no harm.
void TZ72FinestraCopiaSeguretatRecuperacio4::EsborraAnnexos()
{
    if (!fCarpetaAnnexos.isEmpty())
        QDir(fCarpetaAnnexos).removeRecursively();
    fCarpetaAnnexos.clear();
    MatriuFitxers.clear();
}

// Downloads a message and saves its attachments in a new folder. False means the user has been
// told and there is nothing to restore.
bool TZ72FinestraCopiaSeguretatRecuperacio4::BaixaMissatge(const tZ72MissatgeCorreu& parFila)
{
    const QString titol = windowTitle();
    PosaEstat(DonaTextIdioma(3389));
    // A range of 0 to 0 shows a busy bar, used while the message comes down without a measure of
    // progress.
    ProgressBar->setRange(0, 0);
    QByteArray text;
    const bool baixat = Bustia.Missatge(parFila.NumMissatge.toInt(), text);
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(1);
    if (!baixat) {
        MostraMissatge(DonaTextIdioma(3395) + u'\n' + Bustia.Error, mtError, mbOK, 0, titol, bdAceptar);
        PosaEstat(DonaTextIdioma(3385));
        return false;
    }
    const tZ72MissatgeLlegit missatge = LlegeixMissatgeCorreu(text);
    // The body as plain text only: nothing of the sender's runs or loads here.
    Previsualitzacio->setPlainText(missatge.TextPla());
    // Removes what an earlier download left before its folder name is overwritten.
    EsborraAnnexos();
    fCarpetaAnnexos = CreaCarpetaAnnexos();
    fNomAnnex.clear();
    for (const tZ72PartCorreu& p : missatge.Parts) {
        if (!p.Annex)
            continue;
        const QString cami = DesaAnnex(fCarpetaAnnexos, p.NomFitxer, p.Dades);
        if (cami.isEmpty())
            continue;
        // Remembers the name of the first attachment saved, cut to its last part because a sender
        // may include a path.
        if (MatriuFitxers.isEmpty())
            fNomAnnex = QFileInfo(p.NomFitxer).fileName();
        // Ten paths at most are kept; ObreRecuperacio uses the first.
        if (MatriuFitxers.size() < 10)
            MatriuFitxers << cami;
    }
    // A message with no attachment saved is reported like a failed download, and its empty folder
    // is removed.
    if (MatriuFitxers.isEmpty()) {
        MostraMissatge(DonaTextIdioma(3395), mtError, mbOK, 0, titol, bdAceptar);
        PosaEstat(DonaTextIdioma(3385));
        EsborraAnnexos();
        return false;
    }
    fBaixat = parFila;
    fRemitent = missatge.Remitent;
    return true;
}

// Works in one press or two. The first downloads the message and, unless the server restores
// directly, waits; the second finds etMissatgeBaixat and goes on to ObreRecuperacio.
void TZ72FinestraCopiaSeguretatRecuperacio4::BotoINTClick()
{
    if (Estat == etVisualitzantHeaders) {
        const int f = Missatges->currentRow();
        if (f < 0 || f >= Files.size() || !Files.at(f).Propi)
            return;
        // Set before the download, which processes events: a second click meanwhile finds a state
        // it cannot act on.
        Estat = etBaixantMissatge;
        Missatges->setEnabled(false);
        RefrescaBotonsSegonsPosicio();
        if (!BaixaMissatge(Files.at(f))) {
            Estat = etVisualitzantHeaders;
            Missatges->setEnabled(true);
            RefrescaBotonsSegonsPosicio();
            return;
        }
        // The servers of the direct-restore setting go on at once; any other waits for run again.
        if (!EsServidorRecuperacioDirecta(Servidor)) {
            Estat = etMissatgeBaixat;
            PosaEstat(DonaTextIdioma(TipusCopiaSeguretat == tcsCopiaSeguretat ? 3387 : 3388));
            RefrescaBotonsSegonsPosicio();
            BotoINT->setFocus();
            return;
        }
    } else if (Estat != etMissatgeBaixat) {
        return;
    }
    ObreRecuperacio();
}

// Takes the downloaded archive to its destination, which is the caller for accounting and the
// progress window for the other kinds.
void TZ72FinestraCopiaSeguretatRecuperacio4::ObreRecuperacio()
{
    const QString titol = windowTitle();
    tZ72Opcions opcions;
    // OP0 is the path of the saved file, and NOMOP0 the name it had in the message.
    opcions.fPosaValorOpcio(QStringLiteral("OP0"), MatriuFitxers.first());
    opcions.fPosaValorOpcio(QStringLiteral("NOMOP0"), fNomAnnex);
    opcions.fPosaValorOpcio(QStringLiteral("remitente"), fRemitent);
    opcions.fPosaValorOpcio(QStringLiteral("activo_numempresa"), Text(Opcions, QStringLiteral("activo_numempresa")));
    opcions.fPosaValorOpcio(QStringLiteral("activo_ejercicio"), Text(Opcions, QStringLiteral("activo_ejercicio")));
    // Failing to delete the message is only reported; the result of the window does not change.
    const auto esborraDelServidor = [this, titol] {
        Estat = etBorrantMissatges;
        QList<int> fallats;
        if (!Bustia.Esborra({fBaixat.NumMissatge.toInt()}, fallats))
            MostraMissatge(DonaTextIdioma(3396) + u'\n' + Bustia.Error, mtError, mbOK, 0, titol, bdAceptar);
    };
    if (TipusCopiaSeguretat == tcsComptabilitzacio) {
        // The caller takes the file; the message has served its purpose.
        Opcions.fPosaValorOpcio(QStringLiteral("OP0"), MatriuFitxers.first());
        // Forgetting the folder hands the file over: otherwise the destructor would delete it
        // before the caller could use it.
        fCarpetaAnnexos.clear();
        esborraDelServidor();
        Estat = etAnarARecuperar;
        done(1);
        return;
    }
    hide();
    Estat = etAnarARecuperar;
    auto* r = CreaFinestra<TZ72FinestraCopiaSeguretatRecuperacio3>(kOperacioRecuperacio, opcions);
    const int resultat = r->exec();
    const int recuperats = r->Recuperats;
    r->deleteLater();
    // The message leaves the mailbox only once its archive was restored.
    if (resultat == mrOk && recuperats > 0)
        esborraDelServidor();
    // The deletion leaves its own state behind, and reject would ignore a close in it.
    Estat = etAnarARecuperar;
    // Only now, since the progress window was reading from this folder.
    EsborraAnnexos();
    done(resultat);
}

void TZ72FinestraCopiaSeguretatRecuperacio4::BotoSUPClick()
{
    const int f = Missatges->currentRow();
    if (Estat != etVisualitzantHeaders || f < 0 || f >= Files.size() || !Files.at(f).Propi)
        return;
    // A copy, because CarregaMissatges empties Files at the end.
    const tZ72MissatgeCorreu fila = Files.at(f);
    const int text = TipusCopiaSeguretat == tcsComptabilitzacio ? 3383 : TipusCopiaSeguretat == tcsComunicacions ? 3381 : 3361;
    if (MostraMissatge(DonaTextIdioma(text), mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) != mrYes)
        return;
    Estat = etBorrantMissatges;
    RefrescaBotonsSegonsPosicio();
    QList<int> fallats;
    if (!Bustia.Esborra({fila.NumMissatge.toInt()}, fallats)) {
        MostraMissatge(DonaTextIdioma(3396) + u'\n' + Bustia.Error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        // Back to rest after a failure, with the list kept because nothing has been renumbered.
        Estat = etVisualitzantHeaders;
        RefrescaBotonsSegonsPosicio();
        return;
    }
    static const int tipus[] = {12, 15, 18, 21, 24, 27, 30};
    QStringList linies;
    // Only these three kinds write the company and year to the log.
    if (fila.Tipus == tcsCopiaSeguretat || fila.Tipus == tcsComunicacions || fila.Tipus == tcsComptabilitzacio)
        linies << QStringLiteral("Empresa: ") + fila.Contingut
               << QStringLiteral("Ejercicio: ") + fila.Exercici.rightJustified(4, u'0');
    linies << QStringLiteral("Fecha/Hora Origen: ") + fila.Data.toString(QStringLiteral("dd/MM/yy")) + u' '
                  + fila.Hora.toString(QStringLiteral("HH:mm:ss"))
           << QStringLiteral("Ruta Origen: E-MAIL") << QStringLiteral("E-Mail Origen: ") + Bustia.Compte;
    // The kind of message is the index into the table, held between 0 and 6 so that it cannot read
    // past its seven values: kind 1 is logged as 15.
    GravaRegistreEsdeveniments(tipus[qBound(0, int(fila.Tipus), 6)], linies);
    // Numbers above the deleted one move down by one on the server: read the list again.
    CarregaMissatges();
}

// ---- Questions -----------------------------------------------------------------------------

TZ72FinestraCopiaSeguretatRecuperacioPregunta::TZ72FinestraCopiaSeguretatRecuperacioPregunta(
    QWidget* parPare, const QString& parTitol, const QStringList& parLinies, const QString& parEtiqueta, bool parClau,
    int parLongitud, const QString& parValor)
    : QDialog(parPare)
{
    setWindowTitle(parTitol);
    auto* capsa = new QVBoxLayout(this);
    for (const QString& linia : parLinies) {
        auto* l = new QLabel(linia, this);
        l->setWordWrap(true);
        capsa->addWidget(l);
    }
    auto* etiqueta = new QLabel(parEtiqueta, this);
    capsa->addWidget(etiqueta);
    Resposta = new QLineEdit(parValor, this);
    Resposta->setObjectName(parClau ? QStringLiteral("password") : QStringLiteral("edit_empresa_destino"));
    Resposta->setMaxLength(parLongitud);
    // A password hides its characters; any other answer accepts up to four digits. A caller that
    // needs something else must change the mask after creating the dialog.
    if (parClau)
        Resposta->setEchoMode(QLineEdit::Password);
    else
        Resposta->setInputMask(QStringLiteral("9999"));
    etiqueta->setBuddy(Resposta);
    capsa->addWidget(Resposta);
    auto* botons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons take the object names that the other windows use for run and Esc.
    botons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BotoINT"));
    botons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    botons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BotoESC"));
    botons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    connect(botons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    capsa->addWidget(botons);
    setMinimumWidth(360);
    // The proposed value is selected whole, so typing replaces it.
    Resposta->selectAll();
    Resposta->setFocus();
}

int MostraRecuperacioCopiaSeguretat()
{
    // The right is tested before any window is created, and without it the answer is the same as a
    // cancel.
    if (!ComprovaDretOperacio(kMenuRecuperacio))
        return mrCancel;
    return MostraFinestraModal<TZ72FinestraCopiaSeguretatRecuperacio>(kOperacioRecuperacio);
}

void InstallaRecuperacioCopiaSeguretat()
{
    // The hook gives back nothing, so the result of the window is dropped here.
    OnMostraRecuperacioCopiaSeguretat = [] { MostraRecuperacioCopiaSeguretat(); };
}
