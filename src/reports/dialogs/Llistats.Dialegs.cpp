/*
 * Supplies the dialogs of the report engine: a message box, the export file dialog, the print and
 * page setup dialogs, and the window shown while a long operation runs. InstallaDialegsLlistats
 * plugs the export request, the print queue and the operation window into the engine's hooks, so
 * it has to run before a report relies on them. The export path goes from a filter list to a file
 * name, then to a destination kind and an opened stream. The print dialogs copy a tZ72Printer into
 * a QPrinter, show Qt's dialog and copy the result back when it is accepted. Running operations
 * share one stack of windows, whose last entry is the current one.
 */
#include "Llistats.Dialegs.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

// ---- Message box ----

int MostraMissatgeLlistats(int parNumText, int parTipus, int parBotons, int parBotoDefecte, int parNumTitol, int parAjuda) {
    // Abort has no button of its own here. Without a caption text the box carries the program's name, as
    // the program's other messages do.
    if (parNumTitol == 0)
        return MostraMissatgeTexteId(parNumText, parTipus, parBotons & ~mbAbort, parAjuda, DonaNomPrograma(), parBotoDefecte);
    return MostraMissatgeId(parNumText, parTipus, parBotons & ~mbAbort, parAjuda, parNumTitol, parBotoDefecte);
}

// ---- Export dialog ----

namespace {
// The language of the system, not the one chosen in the program, decides between the Catalan and
// Spanish labels.
bool Catala() { return QLocale::system().language() == QLocale::Catalan; }

// Keeps a dialog that is not ours (the platform's print dialogs) inside the screen when it shows.
class DinsPantalla : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override {
        // The event is only observed: returning false lets the dialog handle its own Show as
        // usual.
        if (parEvent->type() == QEvent::Show && parObjecte->isWidgetType()) MantenirDinsPantalla(static_cast<QWidget*>(parObjecte));
        return false;
    }
};
}  // namespace

// Builds the page-range panel and hangs it under Qt's own file dialog. The values in it are not
// set here but in showEvent, so a caller can fill in the public fields between construction and
// Execute.
tLLExportDialog::tLLExportDialog(QWidget* parent) : QFileDialog(parent) {
    // Qt's widget dialog is required, because the panel is added to its grid layout below and a
    // native dialog offers no such layout.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setSizeGripEnabled(true);
    FPanel = new QWidget(this);
    FPanel->setObjectName(QStringLiteral("FPanel"));
    auto* h = new QHBoxLayout(FPanel);
    h->setContentsMargins(0, 0, 0, 0);
    FLabel = new QLabel(Catala() ? QStringLiteral("Interval:") : QStringLiteral("Intervalo:"), FPanel);
    FRadioTot = new QRadioButton(QStringLiteral("Todo"), FPanel);
    FRadioPag = new QRadioButton(Catala() ? QStringLiteral("Pàgines") : QStringLiteral("Páginas"), FPanel);
    FLabelPagIni = new QLabel(QStringLiteral("de"), FPanel);
    FEditPagIni = new QLineEdit(FPanel);
    FLabelPagFin = new QLabel(QStringLiteral("a"), FPanel);
    FEditPagFin = new QLineEdit(FPanel);
    for (QLineEdit* e : {FEditPagIni, FEditPagFin}) {
        e->setMaxLength(4);
        // Digits or nothing: the pattern also accepts an empty box, and together with the length
        // limit the highest number is 9999.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setFixedWidth(48);
    }
    FEditPagIni->setObjectName(QStringLiteral("FEditPagIni"));
    FEditPagFin->setObjectName(QStringLiteral("FEditPagFin"));
    FRadioTot->setObjectName(QStringLiteral("FRadioTot"));
    FRadioPag->setObjectName(QStringLiteral("FRadioPag"));
    for (QWidget* w : std::initializer_list<QWidget*>{FLabel, FRadioTot, FRadioPag, FLabelPagIni, FEditPagIni, FLabelPagFin, FEditPagFin})
        h->addWidget(w);
    h->addStretch();
    // A new row after the existing ones; the column span of -1 stretches the panel to the right
    // edge of the grid.
    if (auto* g = qobject_cast<QGridLayout*>(layout())) g->addWidget(FPanel, g->rowCount(), 0, 1, -1);
    connect(this, &QFileDialog::filterSelected, this, [this] { ActualitzaPanell(); });
    connect(FRadioTot, &QRadioButton::toggled, this, [this] { ActualitzaPanell(); });
}

// Takes "text|pattern" pairs and keeps just the texts: "Texto (*.txt)|*.txt" gives "Texto
// (*.txt)". Qt reads the pattern from the parentheses, so each text must carry it there. A last
// part without its pair is dropped.
void tLLExportDialog::SetFiltre(const QString& parFiltre) {
    const QStringList parts = parFiltre.split(u'|');
    fFiltres.clear();
    for (int i = 0; i + 1 < parts.size(); i += 2) fFiltres << parts.at(i);
    setNameFilters(fFiltres);
}

// Counts from 1; a filter that is not in the list gives indexOf -1 and so 0.
int tLLExportDialog::FilterIndex() const { return int(fFiltres.indexOf(selectedNameFilter())) + 1; }

// An index outside 1 to the number of filters leaves the selection alone, but the panel is
// refreshed either way.
void tLLExportDialog::SetFilterIndex(int parIndex) {
    if (parIndex >= 1 && parIndex <= fFiltres.size()) selectNameFilter(fFiltres.at(parIndex - 1));
    ActualitzaPanell();
}

QString tLLExportDialog::FileName() const {
    const QStringList f = selectedFiles();
    return f.isEmpty() ? QString() : f.first();
}

void tLLExportDialog::SetFileName(const QString& parNom) { selectFile(parNom); }

// Two levels of enabling: the whole panel follows the PDF filter, and the page boxes follow the
// "pages" button. While the panel is disabled its children are too, whatever their own state.
void tLLExportDialog::ActualitzaPanell() {
    const bool actiu = MostrarSeleccio && FilterIndex() == FilterIndexPDF;
    FPanel->setEnabled(actiu);
    const bool interval = FRadioPag->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FLabelPagIni, FEditPagIni, FLabelPagFin, FEditPagFin}) w->setEnabled(interval);
}

// Loads the panel from the public fields at each showing, so a dialog shown again after a refused
// name starts from the values last accepted.
void tLLExportDialog::showEvent(QShowEvent* event) {
    (SeleccioIndex == 1 ? FRadioPag : FRadioTot)->setChecked(true);
    FEditPagIni->setText(QString::number(PagIni));
    // With everything selected, a last page equal to the maximum is shown as 1, so for 12 pages
    // the boxes read 1 and 1 rather than 1 and 12.
    FEditPagFin->setText(QString::number(SeleccioIndex == 0 && PagFin == MaxPag ? 1 : PagFin));
    ActualitzaPanell();
    QFileDialog::showEvent(event);
    MantenirDinsPantalla(this);
}

bool tLLExportDialog::Execute() { return exec() == QDialog::Accepted; }

// Moves the panel's values into the public fields before the base class closes the dialog, since
// the caller reads them from there after Execute.
void tLLExportDialog::accept() {
    if (FRadioPag->isChecked()) {
        const int ini = FEditPagIni->text().toInt(), fi = FEditPagFin->text().toInt();
        // A refused range just keeps the dialog open, without a message: with MaxPag 10, both 5 to
        // 3 and 3 to 12 stop here, and the fields keep their earlier values.
        if (fi < ini || ini > MaxPag || fi > MaxPag) return;
        SeleccioIndex = 1;
        PagIni = ini;
        PagFin = fi;
    } else {
        SeleccioIndex = 0;
        PagIni = 1;
        PagFin = MaxPag;
    }
    QFileDialog::accept();
}

// When set, it is called in place of Execute and answers whether the dialog was accepted; the
// dialog it receives is already filled in.
std::function<bool(tLLExportDialog&)> OnExecutaExportDialog;

namespace {
// One export kind: its destination, its "text|pattern" filter pair, and the extension, with its
// dot, added to a name typed without one.
struct EntradaExport {
    tLLTipusDestiImpressio desti;
    const char* entrada;
    const char* extensio;
};
// The order here is the order of the filter list. PDF has to stay first, because the export
// request takes its filter index to be 1 whenever PDF is permitted. The texts are read as UTF-8.
const EntradaExport kEntrades[] = {
    {tLLTDIExportPDF, "Documento PDF (*.pdf)|*.pdf", ".pdf"},
    {tLLTDIExportXLS97, "Libro Excel 97-2003 (*.xls)|*.xls", ".xls"},
    {tLLTDIExportXLS97Titols, "Libro Excel 97-2003 con Títulos (*.xls)|*.xls", ".xls"},
    {tLLTDIExportXLS, "Libro Excel (*.xlsx)|*.xlsx", ".xlsx"},
    {tLLTDIExportXLSTitols, "Libro Excel con Títulos (*.xlsx)|*.xlsx", ".xlsx"},
    {tLLTDIExportTXT, "Texto (*.txt)|*.txt", ".txt"},
    {tLLTDIExportCSV, "Texto Delimitado (*.csv)|*.csv", ".csv"},
};
}  // namespace

// The typed extension outranks the chosen filter. With PDF chosen, "vendes.xlsx" gives
// tLLTDIExportXLS; the chosen kind only decides whether a workbook has titles, and only within the
// same format, so tLLTDIExportXLSTitols with "vendes.xls" gives tLLTDIExportXLS97. An unknown or
// absent extension leaves the chosen kind.
tLLTipusDestiImpressio DestiExportacioSegonsNom(tLLTipusDestiImpressio parTriat, const QString& parNom, bool parFacturae) {
    const QString tipus = QFileInfo(parNom).suffix().toLower();
    // The signed e-invoice entry, once chosen, keeps its kind whatever the name.
    if (parFacturae && (tipus == QLatin1String("xsig") || parTriat == tLLTDIExportFacturae32sig)) return tLLTDIExportFacturae32sig;
    if (tipus == QLatin1String("pdf")) return tLLTDIExportPDF;
    if (tipus == QLatin1String("txt")) return tLLTDIExportTXT;
    if (tipus == QLatin1String("csv")) return tLLTDIExportCSV;
    if (tipus == QLatin1String("xls")) return parTriat == tLLTDIExportXLS97Titols ? tLLTDIExportXLS97Titols : tLLTDIExportXLS97;
    if (tipus == QLatin1String("xlsx")) return parTriat == tLLTDIExportXLSTitols ? tLLTDIExportXLSTitols : tLLTDIExportXLS;
    if (parFacturae && tipus == QLatin1String("xml")) return tLLTDIExportFacturae32;
    return parTriat;
}

// Asks until a file could be opened or the user gives up. The stream, name and range are emptied
// first, so a cancelled request returns false with those three empty and parDesti as it came in.
bool DemanaFitxerExportacioDialeg(std::unique_ptr<QIODevice>& parStream, QString& parNomFitxer, tLLTipusDestiImpressio& parDesti,
                                  QString& parRang, const QList<tLLTipusDestiImpressio>& parPermesos, bool parFacturae) {
    parStream.reset();
    parNomFitxer.clear();
    parRang.clear();
    tLLExportDialog d(QApplication::activeWindow());
    d.setWindowTitle(QStringLiteral("Exportar Informe"));
    QList<EntradaExport> entrades;
    QStringList filtre;
    // The entries follow the table's order, not that of parPermesos. Both lists grow together,
    // because the filter index is later used to look up the entry.
    for (const EntradaExport& e : kEntrades)
        if (parPermesos.contains(e.desti)) {
            entrades << e;
            filtre << QString::fromUtf8(e.entrada);
        }
    // The signed entry shows *.xsig but has the extension .xml, since the file opened here is the
    // invoice and not its signed copy.
    if (parFacturae) {
        entrades << EntradaExport{tLLTDIExportFacturae32, "Facturae v3.2 (*.xml)|*.xml", ".xml"}
                 << EntradaExport{tLLTDIExportFacturae32sig, "Facturae v3.2 firmada (*.xsig)|*.xsig", ".xml"};
        filtre << QStringLiteral("Facturae v3.2 (*.xml)|*.xml") << QStringLiteral("Facturae v3.2 firmada (*.xsig)|*.xsig");
    }
    d.SetFiltre(filtre.join(u'|'));
    d.MostrarSeleccio = parPermesos.contains(tLLTDIExportPDF);
    d.FilterIndexPDF = d.MostrarSeleccio ? 1 : 0;
    // A destination that is not among the entries selects nothing and leaves the dialog's initial
    // filter.
    for (int i = 0; i < entrades.size(); ++i)
        if (entrades.at(i).desti == parDesti) d.SetFilterIndex(i + 1);
    // The user's documents folder (the home folder when there is none), never the program's working folder.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
    d.setDirectory(documents);
    d.SetFileName(QStringLiteral("Export"));
    // Each turn shows the same dialog again, so the folder and filter the user chose survive a
    // refused overwrite or a file that cannot be created.
    for (;;) {
        const bool acceptat = OnExecutaExportDialog ? OnExecutaExportDialog(d) : d.Execute();
        if (!acceptat) return false;
        // The clamp turns index 0, a filter that was not found, into the first entry.
        const int idx = std::clamp(d.FilterIndex(), 1, int(entrades.size())) - 1;
        QString extensio = QString::fromLatin1(entrades.at(idx).extensio);
        QString nom = d.FileName();
        const QString tipus = QFileInfo(nom).suffix().isEmpty() ? QString() : u'.' + QFileInfo(nom).suffix().toLower();
        const tLLTipusDestiImpressio desti = DestiExportacioSegonsNom(entrades.at(idx).desti, nom, parFacturae);
        // Pages are chosen for a PDF only: a name typed with another kind's extension leaves none.
        QString rang;
        if (desti == tLLTDIExportPDF && d.SeleccioIndex == 1) rang = QStringLiteral("%1-%2").arg(d.PagIni).arg(d.PagFin);
        if (desti == tLLTDIExportFacturae32sig) {
            // The run writes the invoice itself and signs it into its name + "_signed.xsig": a typed
            // signed copy's name names its invoice, dots in the rest of the name kept.
            QString base = QFileInfo(nom).fileName();
            // For example "fra.2024_signed.xsig" loses 5 characters, then 7, leaving "fra.2024",
            // and becomes "fra.2024.xml" below. Chopping from the end, rather than taking a base
            // name, is what keeps the inner dot.
            if (tipus == QLatin1String(".xsig")) {
                base.chop(5);
                if (base.endsWith(QLatin1String("_signed"), Qt::CaseInsensitive)) base.chop(7);
            }
            if (!base.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) base += QLatin1String(".xml");
            nom = QFileInfo(nom).dir().filePath(base);
            extensio = QStringLiteral(".xml");
        }
        // The extension has to be in place before the existence check, so that the name tested is
        // the one written: "Export" with the .xlsx entry becomes "Export.xlsx" first.
        if (QFileInfo(nom).suffix().isEmpty()) nom += extensio;
        // The earlier file stays until the new one is complete (the run replaces it then).
        if (QFile::exists(nom) && MostraMissatgeLlistats(166, 3, 1 | 2, 1, 0) != 6) continue;
        auto f = std::make_unique<tZ72FitxerSencer>(nom);
        if (!f->Obre()) {
            MostraMissatge(QStringLiteral("No se puede crear el fichero %1: %2").arg(nom, f->errorString()), 1, 4, 0,
                           d.windowTitle(), 0);
            continue;
        }
        // The results are handed over only once the file is open; the caller then owns the stream.
        parStream = std::move(f);
        parNomFitxer = nom;
        parDesti = desti;
        parRang = rang;
        return true;
    }
}

// ---- Print dialogs ----

void CopiaAQPrinter(const tZ72Printer& parOrigen, QPrinter& parDesti) {
    // An unnamed printer leaves the QPrinter on the one it was created with.
    if (!parOrigen.NomImpressora().isEmpty()) parDesti.setPrinterName(parOrigen.NomImpressora());
    if (const tZ72ModeDispositiu* m = parOrigen.ModeDispositiu()) {
        // Size 256 means a size given by its measures, in tenths of a millimetre: 2100 by 2970 is
        // 210 by 297 mm. Other positive values are Windows paper numbers, such as 9 for A4, and
        // zero or less keeps the QPrinter's own size.
        if (m->dmPaperSize == 256 && m->dmPaperWidth > 0)
            parDesti.setPageSize(QPageSize(QSizeF(m->dmPaperWidth / 10.0, m->dmPaperLength / 10.0), QPageSize::Millimeter));
        else if (m->dmPaperSize > 0)
            parDesti.setPageSize(QPageSize(QPageSize::id(int(m->dmPaperSize))));
        parDesti.setPageOrientation(m->dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        parDesti.setCopyCount(std::max<int>(1, m->dmCopies));
        parDesti.setColorMode(m->dmColor == 2 ? QPrinter::Color : QPrinter::GrayScale);
    }
}

// The reverse of CopiaAQPrinter. The printer is switched before the device mode is fetched, so
// that the settings are written to the mode of the printer chosen in the dialog. A name not in the
// list keeps the current printer.
void CopiaDeQPrinter(const QPrinter& parOrigen, tZ72Printer& parDesti) {
    const int index = int(parDesti.Printers().indexOf(parOrigen.printerName()));
    if (index >= 0 && index != parDesti.PrinterIndex()) parDesti.SetPrinterIndex(index);
    tZ72ModeDispositiu* m = parDesti.ModeDispositiu();
    if (m == nullptr) return;
    const QPageSize mida = parOrigen.pageLayout().pageSize();
    // A size with a Windows number is stored by that number and its measures are cleared; any
    // other goes in as 256 with tenths of a millimetre, so a width of 100.5 mm is stored as 1005.
    if (mida.windowsId() > 0 && mida.id() != QPageSize::Custom) {
        m->dmPaperSize = qint16(mida.windowsId());
        m->dmPaperLength = m->dmPaperWidth = 0;
    } else {
        const QSizeF mm = mida.size(QPageSize::Millimeter);
        m->dmPaperSize = 256;
        m->dmPaperWidth = qint16(std::lround(mm.width() * 10));
        m->dmPaperLength = qint16(std::lround(mm.height() * 10));
    }
    m->dmFields |= tZ72ModeDispositiu::DM_PAPERSIZE | tZ72ModeDispositiu::DM_ORIENTATION | tZ72ModeDispositiu::DM_COPIES;
    m->dmOrientation = parOrigen.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    m->dmCopies = qint16(std::max(1, parOrigen.copyCount()));
    // Colour is written back only if the mode already declares that field, unlike the three fields
    // flagged above.
    if (m->dmFields & tZ72ModeDispositiu::DM_COLOR) m->dmColor = parOrigen.colorMode() == QPrinter::Color ? 2 : 1;
    // Has to come last, after the mode has been changed through its pointer.
    parDesti.RefrescaCaches();
}

// Starts out on the program's shared printer, so an accepted dialog changes the settings for the
// whole program unless Impressora is pointed elsewhere.
TZ72PrintDialog::TZ72PrintDialog() : Impressora(&ImpressoraPrograma()) {}

void TZ72PrintDialog::SetCopies(int parValor) {
    Copies = parValor;
    if (Impressora != nullptr) Impressora->SetCopies(parValor);
}

// The printer's settings go in first and the dialog's own fields are laid over them.
void TZ72PrintDialog::OmpleQPrinter(QPrinter& p) const {
    if (Impressora != nullptr) CopiaAQPrinter(*Impressora, p);
    p.setCollateCopies(Collate);
    p.setPrintRange(PrintRange == prSelection ? QPrinter::Selection
                    : PrintRange == prPageNums ? QPrinter::PageRange
                    : PrintRange == prCurrentPage ? QPrinter::CurrentPage
                                                 : QPrinter::AllPages);
    if (FromPage > 0 || ToPage > 0) p.setFromTo(FromPage, ToPage);
    // The file name also carries the flag: LlegeixQPrinter takes a non-empty output name to mean
    // printing to a file.
    if (PrintToFile && p.outputFileName().isEmpty()) p.setOutputFileName(QStringLiteral("Export.pdf"));
}

void TZ72PrintDialog::LlegeixQPrinter(const QPrinter& p) {
    if (Impressora != nullptr) CopiaDeQPrinter(p, *Impressora);
    Collate = p.collateCopies();
    PrintToFile = !p.outputFileName().isEmpty();
    PrintRange = p.printRange() == QPrinter::Selection ? prSelection : p.printRange() == QPrinter::PageRange ? prPageNums : prAllPages;
    FromPage = p.fromPage();
    ToPage = p.toPage();
    // Read after the printer was updated above: a count of 1 gives way to the printer object's own
    // count, and a higher one is taken as it is.
    Copies = p.copyCount() == 1 && Impressora != nullptr ? Impressora->Copies() : p.copyCount();
}

// Works on a temporary QPrinter, so cancelling leaves both the fields and the printer untouched.
bool TZ72PrintDialog::Execute(QWidget* parParent) {
    QPrinter p;
    OmpleQPrinter(p);
    QPrintDialog d(&p, parParent);
    QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintShowPageSize;
    if (Options & poPageNums) o |= QAbstractPrintDialog::PrintPageRange;
    if (Options & poSelection) o |= QAbstractPrintDialog::PrintSelection;
    if ((Options & poPrintToFile) && !(Options & poDisablePrintToFile)) o |= QAbstractPrintDialog::PrintToFile;
    o |= QAbstractPrintDialog::PrintCollateCopies;
    d.setOptions(o);
    if (MinPage > 0 || MaxPage > 0) d.setMinMax(MinPage, MaxPage);
    // The filter is a child of the dialog and is destroyed with it.
    d.installEventFilter(new DinsPantalla(&d));
    if (d.exec() != QDialog::Accepted) return false;
    LlegeixQPrinter(p);
    return true;
}

TZ72PrinterSetupDialog::TZ72PrinterSetupDialog() : Impressora(&ImpressoraPrograma()) {}

bool TZ72PrinterSetupDialog::Execute(QWidget* parParent) {
    QPrinter p;
    if (Impressora != nullptr) CopiaAQPrinter(*Impressora, p);
    QPageSetupDialog d(&p, parParent);
    d.installEventFilter(new DinsPantalla(&d));
    if (d.exec() != QDialog::Accepted) return false;
    if (Impressora != nullptr) CopiaDeQPrinter(p, *Impressora);
    return true;
}

// ---- Operation in progress ----

namespace {
// The windows of the operations in progress, outermost first: an operation started within another
// one is appended after it.
QList<TZ72OENPRF*>& Pila() {
    static QList<TZ72OENPRF*> p;
    return p;
}
// The vertical position that marks a window as put away. It is moved off the screen instead of
// hidden, because hiding a QDialog ends its exec loop while the operation is still running.
constexpr int kFora = -10000;
// A string is used as it is and a number is looked up as a text of the current language; zero, or
// a value that is not a number, gives an empty text.
QString TextOIdioma(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return v.toString();
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n != 0 ? Idioma().LlegeixText(n) : QString();
}
}  // namespace

TZ72OENPRF::TZ72OENPRF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TZ72OENPRF"));
    // The customised hints leave a title but no close button, so the window cannot be closed from
    // its frame.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(378, 135);
    Panell = new QWidget(this);
    Panell->setGeometry(17, 10, 344, 68);
    Texto = new QLabel(QStringLiteral("Operación en proceso"), Panell);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setGeometry(58, 28, 286, 16);
    Texto->setWordWrap(true);
    Animate = new QLabel(Panell);
    Animate->setGeometry(0, 18, 32, 32);
    Animate->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Cancelar = new tZ72BotoLlarg(this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setText(QStringLiteral("Cancelar"));
    Cancelar->move(259, 84);
    Cancelar->hide();
    connect(Cancelar, &QAbstractButton::clicked, this, [this] { PremCancelar(); });
    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(75, 60, 286, 17);
    ProgressBar->hide();
    // On a screen narrower than the window's 378 pixels, the window and its text shrink together.
    if (const QScreen* s = QGuiApplication::primaryScreen(); s != nullptr && s->availableGeometry().width() < width()) {
        setFixedWidth(240);
        Texto->setFixedWidth(201);
    }
}

// Makes room for the bar by raising the text. The text is placed inside the panel, which starts at
// 10, so it now ends at 10 + 13 + 16 = 39, above the bar at 45 in window coordinates.
void TZ72OENPRF::MostraProgressBar() {
    Texto->move(Texto->x(), 13);
    ProgressBar->move(ProgressBar->x(), 45);
    ProgressBar->show();
}

// Called from the operation's loop with a counter the caller keeps. With an interval of 10 and a
// counter from 0, events are first handled on the 12th call and then on every 11th. Between those
// calls the window neither repaints nor notices a click on Cancel.
void TZ72OENPRF::ProcessaMissatges(int& parLoops, int parInterval) {
    if (parLoops > parInterval) {
        QCoreApplication::processEvents();
        parLoops = 0;
    }
    ++parLoops;
}

// Only raises a flag: the operation has to look at PolsatCancelar and stop by itself. Events are
// processed so that the button is seen disabled at once.
void TZ72OENPRF::PremCancelar() {
    Cancelar->setEnabled(false);
    QCoreApplication::processEvents();
    PolsatCancelar = true;
}

void TZ72OENPRF::keyPressEvent(QKeyEvent* event) {
    // Escape is kept from QDialog, which would reject the window and end its loop in the middle of
    // the work.
    if (event->key() == Qt::Key_Escape) {
        if (Cancelar->isVisible() || EscCancela) PremCancelar();
        return;  // the window closes only when its operation ends
    }
    QDialog::keyPressEvent(event);
}

// Lets the window system map and raise a window before work holds the event loop: a window
// shown and at once blocked may stay unmapped, or behind the dialog that asked for the work.
static void EsperaQueEsVegi(QWidget& parFinestra) {
    QElapsedTimer rellotge;
    rellotge.start();
    // Waits one second at most, in slices of up to 20 ms, and leaves user input out so that no
    // click is handled before the work starts.
    while (rellotge.elapsed() < 1000 && (parFinestra.windowHandle() == nullptr || !parFinestra.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // Mapped: raised once more, now that the window manager knows it.
    parFinestra.raise();
    parFinestra.activateWindow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs the operation from inside the window's own modal loop and returns once it has ended. True
// means that it ran without Cancel being pressed; an exception of the operation reaches the
// caller.
bool ExecutaOperacioEnProcesAmbOpcions(const QVariant& parTitol, const QVariant& parDescripcio, int parBotons,
                                       const tZ72Opcions& parOpcions, const std::function<void(TZ72OENPRF&)>& parOperacio) {
    // Owned by the window the work was asked from; a window already closed (hidden, waiting to be
    // deleted) owns nothing, since its deletion would take this one with it.
    QWidget* pare = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (pare != nullptr && !pare->isVisible())
        pare = nullptr;
    auto* f = new TZ72OENPRF(pare);
    // Registered before the loop starts, so the operation can reach its window through
    // FinestraOperacioEnProcesActual.
    Pila().append(f);
    f->Opcions = parOpcions;
    f->setWindowTitle(TextOIdioma(parTitol));
    // Without a description, the constructor's default text stays.
    if (parDescripcio.isValid()) f->Texto->setText(TextOIdioma(parDescripcio));
    if (parBotons == 0) f->setFixedHeight(127);
    else f->Cancelar->show();
    f->FCallBack = parOperacio;
    std::exception_ptr error;
    // Queued now, it runs as soon as exec below starts handling events. With the window as
    // context, the call is dropped if the window is destroyed first. Capturing error by reference
    // holds because this function stays blocked in exec meanwhile.
    QTimer::singleShot(0, f, [f, &error] {
        f->DtInicial = QTime::currentTime();
        // Drawn, on top, before the work holds the event loop; the work itself lets events through
        // (ProcessaMissatges) when it wants the window to answer.
        f->raise();
        f->activateWindow();
        EsperaQueEsVegi(*f);
        f->repaint();
        // An exception must not travel through Qt's event loop, so it is stored here and thrown
        // again after the cleanup.
        try {
            if (f->FCallBack) f->FCallBack(*f);
        } catch (...) {
            error = std::current_exception();
        }
        f->accept();
        // The beep announces the end of work that took more than 15552 ms, unless the window had
        // been put away.
        if (f->y() != kFora && f->DtInicial.msecsTo(QTime::currentTime()) > 15552) QApplication::beep();
        f->Texto->clear();
    });
    // The window that owned it may go while the loop runs (a window closed and deleted later),
    // taking this one with it: then it is neither read nor deleted again.
    QPointer<TZ72OENPRF> viva(f);
    f->exec();
    QCoreApplication::processEvents();
    // Removes by pointer value without reading the window, so it also works when the window has
    // already been destroyed.
    Pila().removeAll(f);
    // A window that vanished counts as cancelled, and so does a press of Cancel even if the
    // operation ran to its end.
    const bool r = viva && !viva->PolsatCancelar;
    delete viva.data();
    // Comes after the window has left the stack and been deleted, so a failed operation leaves
    // neither behind.
    if (error) std::rethrow_exception(error);
    return r;
}

bool ExecutaOperacioEnProcesLlistats(const QVariant& parTitol, const QVariant& parDescripcio, int parBotons,
                                     const std::function<void(TZ72OENPRF&)>& parOperacio) {
    return ExecutaOperacioEnProcesAmbOpcions(parTitol, parDescripcio, parBotons, tZ72Opcions(), parOperacio);
}

TZ72OENPRF* FinestraOperacioEnProcesActual() { return Pila().isEmpty() ? nullptr : Pila().last(); }

void AmagaFinestraOperacioEnProces() {
    // A window already put away is skipped, which avoids a second beep. The horizontal position is
    // kept for when it comes back.
    if (TZ72OENPRF* f = FinestraOperacioEnProcesActual(); f != nullptr && f->y() != kFora) {
        QApplication::beep();
        f->move(f->x(), kFora);
    }
}

bool EsVisibleFinestraOperacioEnProces() {
    const TZ72OENPRF* f = FinestraOperacioEnProcesActual();
    // isVisible alone is not enough, as it stays true for a window moved off the screen.
    return f != nullptr && f->isVisible() && f->y() != kFora;
}

void MostraFinestraOperacioEnProces() {
    TZ72OENPRF* f = FinestraOperacioEnProcesActual();
    // Acts only on a window that was put away, so one in its normal place is not moved.
    if (f == nullptr || f->y() != kFora) return;
    const QScreen* s = f->parentWidget() != nullptr ? f->parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int alt = s != nullptr ? s->geometry().height() : 768;
    // Centres vertically only, since the horizontal position never changed: on a screen 1080 high,
    // a window of 135 goes to 472.
    f->move(f->x(), (alt - f->height()) / 2);
}

// ---- Installing ----

void InstallaDialegsLlistats() {
    OnDemanaFitxerExportacio = DemanaFitxerExportacioDialeg;
    // Receives the application object, so this function is to be called after that object has been
    // created.
    CreaCuaImpressio(QCoreApplication::instance());
    // Any non-zero button value shows Cancel. The inner lambda may hold proces by reference
    // because the call does not return until the operation's loop has ended.
    OnExecutaOperacioEnProces = [](const QVariant& titol, const QVariant& text, bool cancel, const std::function<void()>& proces) {
        return ExecutaOperacioEnProcesLlistats(titol, text, cancel ? 8 : 0, [&proces](TZ72OENPRF&) { proces(); });
    };
}
