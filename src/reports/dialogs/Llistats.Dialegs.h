#pragma once
// The report engine's small windows: its message box, the export save dialog with a page interval, the print
// and printer-setup dialogs on a given printer object, and the operation-in-progress window.
#include "Llistats.Motor.Definicions.h"
#include "Z72.Util.Opcions.h"

#include <QDialog>
#include <QFileDialog>
#include <QTime>

#include <climits>
#include <functional>

class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QRadioButton;
class tZ72BotoLlarg;
class tZ72Printer;

// A message by language text number: kind 0 warning, 1 error, 2 information, 3 confirmation, 4 custom; the
// button set one bit per button (1 Yes, 2 No, 4 OK, 8 Cancel, 0x20 Retry, 0x40 Ignore); the default button
// by its bit number. Answers the pressed button's result (1 OK, 2 Cancel, 4 Retry, 5 Ignore, 6 Yes, 7 No).
int MostraMissatgeLlistats(int parNumText, int parTipus, int parBotons, int parBotoDefecte, int parNumTitol, int parAjuda = 0);

// The export save dialog: a file dialog with a page interval that only the PDF file type offers.
class tLLExportDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit tLLExportDialog(QWidget* parent = nullptr);

    bool MostrarSeleccio = false;
    int FilterIndexPDF = 0;  // from 1, as FilterIndex
    int SeleccioIndex = 0;   // 0 all pages, 1 an interval
    int PagIni = 1, PagFin = 1, MaxPag = INT_MAX;

    // Filter entries "name|pattern|name|pattern..." and the chosen one, from 1.
    void SetFiltre(const QString& parFiltre);
    int FilterIndex() const;
    void SetFilterIndex(int parIndex);
    QString FileName() const;
    void SetFileName(const QString& parNom);
    bool Execute();

    QWidget* FPanel = nullptr;
    QLabel* FLabel = nullptr;
    QRadioButton* FRadioTot = nullptr;
    QRadioButton* FRadioPag = nullptr;
    QLabel* FLabelPagIni = nullptr;
    QLineEdit* FEditPagIni = nullptr;
    QLabel* FLabelPagFin = nullptr;
    QLineEdit* FEditPagFin = nullptr;

public slots:
    // Refused while the interval is wrong (the end before the start, or past the last page).
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList fFiltres;
    void ActualitzaPanell();
};

// The export kind a file gets: the chosen entry's, unless the typed name's extension names another
// (".pdf", ".txt", ".csv", ".xls", ".xlsx"; with the e-invoice entries ".xml" and ".xsig").
tLLTipusDestiImpressio DestiExportacioSegonsNom(tLLTipusDestiImpressio parTriat, const QString& parNom, bool parFacturae);

// The export file dialog of a document's run (installed as the engine's hook by InstallaDialegsLlistats).
bool DemanaFitxerExportacioDialeg(std::unique_ptr<QIODevice>& parStream, QString& parNomFitxer, tLLTipusDestiImpressio& parDesti,
                                  QString& parRang, const QList<tLLTipusDestiImpressio>& parPermesos, bool parFacturae);
// The dialog is run by this; tests put their own answer in its place.
extern std::function<bool(tLLExportDialog&)> OnExecutaExportDialog;

// The print dialog on a printer object (the program's own by default).
class TZ72PrintDialog {
public:
    enum tRang { prAllPages, prSelection, prPageNums, prCurrentPage };
    enum tOpcio { poPrintToFile = 1, poPageNums = 2, poSelection = 4, poWarning = 8, poHelp = 16, poDisablePrintToFile = 32 };
    TZ72PrintDialog();
    int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
    bool Collate = false, PrintToFile = false;
    tRang PrintRange = prAllPages;
    int Options = 0;
    int Copies = 1;
    tZ72Printer* Impressora = nullptr;
    void SetCopies(int parValor);
    bool Execute(QWidget* parParent = nullptr);
    // The settings of the dialog and its printer given to Qt's printer, and read back from it.
    void OmpleQPrinter(QPrinter& parPrinter) const;
    void LlegeixQPrinter(const QPrinter& parPrinter);
};

class TZ72PrinterSetupDialog {
public:
    TZ72PrinterSetupDialog();
    tZ72Printer* Impressora = nullptr;
    bool Execute(QWidget* parParent = nullptr);
};

// Qt's printer set as a printer object is, and a printer object set as Qt's printer is.
void CopiaAQPrinter(const tZ72Printer& parOrigen, QPrinter& parDesti);
void CopiaDeQPrinter(const QPrinter& parOrigen, tZ72Printer& parDesti);

// The operation-in-progress window: the operation runs under it while the interface keeps painting.
class TZ72OENPRF : public QDialog {
    Q_OBJECT
public:
    explicit TZ72OENPRF(QWidget* parent = nullptr);
    QWidget* Panell = nullptr;
    QLabel* Texto = nullptr;
    QLabel* Animate = nullptr;
    tZ72BotoLlarg* Cancelar = nullptr;
    QProgressBar* ProgressBar = nullptr;

    std::function<void(TZ72OENPRF&)> FCallBack;
    QTime DtInicial;
    bool PolsatCancelar = false;
    bool EscCancela = false;
    tZ72Opcions Opcions;

    void MostraProgressBar();
    // Loops call it once a turn: past parInterval turns, pending events are handled and the count starts again.
    static void ProcessaMissatges(int& parLoops, int parInterval);
    void PremCancelar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Title and description: a text, or a language text number. Buttons: empty (0) for none, else a Cancel
// button. True unless the user cancelled.
bool ExecutaOperacioEnProcesAmbOpcions(const QVariant& parTitol, const QVariant& parDescripcio, int parBotons,
                                       const tZ72Opcions& parOpcions, const std::function<void(TZ72OENPRF&)>& parOperacio);
bool ExecutaOperacioEnProcesLlistats(const QVariant& parTitol, const QVariant& parDescripcio, int parBotons,
                                     const std::function<void(TZ72OENPRF&)>& parOperacio);
TZ72OENPRF* FinestraOperacioEnProcesActual();
void AmagaFinestraOperacioEnProces();
bool EsVisibleFinestraOperacioEnProces();
void MostraFinestraOperacioEnProces();

// Installs the export dialog into the report engine and the operation-in-progress window into the framework.
void InstallaDialegsLlistats();
