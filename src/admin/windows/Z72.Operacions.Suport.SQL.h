#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class tZ72SpeedButton;
class tZ72SuportSQLModel;
namespace dal {
class Connection;
}

// Event-log entry of a statement run from the support console, and its title.
inline constexpr int TipusEsdevenimentConsolaSQL = 35;
inline constexpr const char* TitolEsdevenimentConsolaSQL = "###CONSOLA SQL: ";

// Help contexts of the console and of its database choice.
inline constexpr int AjudaSuportSQL = 19902;
inline constexpr int AjudaSuportSQLPreguntaBD = 19003;

// The support staff's SQL console: two tabs, each with an editor, a run button, an assistant
// that inserts names of the dictionary or SQL functions, and a grid that shows (and edits) the
// rows of a SELECT. Any other text runs as one statement. Only the installation's supervisor may
// open it or run anything;
// every statement run is noted in the event log (its text only, never the data).
class TZ72SuportSQL : public QDialog {
    Q_OBJECT
public:
    explicit TZ72SuportSQL(QWidget* aOwner = nullptr);
    ~TZ72SuportSQL() override;

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QPlainTextEdit* TexteSQL1 = nullptr;
    QPlainTextEdit* TexteSQL2 = nullptr;
    tZ72SpeedButton* SpeedButton1 = nullptr;
    tZ72SpeedButton* SpeedButton2 = nullptr;
    tZ72SpeedButton* BotoF3_1 = nullptr;
    tZ72SpeedButton* BotoF3_2 = nullptr;
    tZ72SpeedButton* BotoF1_1 = nullptr;
    tZ72SpeedButton* BotoF1_2 = nullptr;
    QTableView* Reixa1 = nullptr;
    QTableView* Reixa2 = nullptr;
    QPushButton* BotoTancar = nullptr;
    // The rows of each tab's SELECT.
    tZ72SuportSQLModel* Query1 = nullptr;
    tZ72SuportSQLModel* Query2 = nullptr;

    // The database the tabs run on: 0 company, 1 program common, 2 framework common (texts
    // and attachments), 3 correspondence. It also chooses the tables the assistant offers.
    int TipusBD = 0;

    // Runs the text of tab "SQL1" / "SQL2".
    void SpeedButton1Click();
    void SpeedButton2Click();
    // The assistant of the active tab: picks a name or a function and inserts it.
    void BotoF3_1Click();
    // Moves both tabs to a database (TipusBD numbering); false when it could not be opened.
    bool CanviaBaseDades(int parTipusBD);
    // Asks which database to use (the supervisor's hidden key combination).
    void PreguntaBaseDades();
    // The connection the tabs run on.
    dal::Connection* Connexio() const { return fConnexio; }

    // Names the assistant offers: the dictionary's tables of the chosen database kind that are
    // not hidden from the expression builder, in dictionary order.
    QStringList DonaTaulesAssistent() const;
    // Inserts a text in the active tab's editor right after the selection; the caret ends
    // after it.
    void InsereixAlEditorActiu(const QString& parTexte);

    // The assistant's chooser: answers the text to insert (empty: nothing chosen). Replaced in
    // tests; by default a small list of the tables, their columns and the SQL functions.
    std::function<QString(TZ72SuportSQL* parFinestra, const QStringList& parTaules)> OnEscullElementAssistent;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Executa(int parPestanya);
    QPlainTextEdit* EditorActiu() const;
    dal::Connection* fConnexio = nullptr;
};

// The database-choice dialog of the console: a title and the radio group "TipoBD"
// preselected with the option "pTipusBDe"; it only hands the answer back.
class TZ72SuportSQLPreguntaBD : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TZ72SuportSQLPreguntaBD(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Whether the logged-in user may use the console: the installation's supervisor only, never a
// member of a company's "Supervisor" group.
bool PotUsarSuportSQL();
// Opens the console modally; refused (result 0) for anyone but the installation's supervisor.
int MostraSuportSQL();
