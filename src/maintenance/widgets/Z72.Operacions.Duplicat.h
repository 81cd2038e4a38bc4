#pragma once
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.Operacions.Duplicat_B.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

// What the duplicate, restore and rebuild dialogs share: a heading with the company, a memo of
// progress, the server's disk letters, the work marks and the server's verbose lines shown as
// the tables they name.
class tZ72FinestraServeiBD : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    tZ72FinestraServeiBD(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LEmpresa = nullptr;
    QLabel* LDisc = nullptr;
    QComboBox* ComboDisc = nullptr;
    QPlainTextEdit* Memo = nullptr;

    bool FinalitzatOK = false;
    bool fProcessant = false;
    // The keys held down (Ctrl and Shift show every verbose line); the application's unless
    // replaced by a test.
    std::function<Qt::KeyboardModifiers()> DonaModificadors;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    // The disk letter chosen ("C" when the combo is hidden).
    QString Disc() const;
    static bool EsFirebird();

protected:
    // The heading: a text, the company number and, below, its name.
    void PosaCapcalera(int parText);
    // Fills the disk combo with its letters, the user's duplicates disk chosen.
    void OmpleDiscs(const QStringList& parDiscs, const QString& parTriat);
    // A server line: the table after the marker, with its title, into the memo.
    void LiniaServei(const QString& parLinia, const QString& parMarca, int parDesplacament, int parPrefix);
    bool ControlShift() const;
    // The window refuses to close while work runs.
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    // Event-log lines of the company.
    static QString LiniaEmpresa(const QString& parPrefix, const QString& parNumero, const QString& parNom);
};

// Utilidades > "Duplicación de Datos": the open company's database duplicated by the server into
// the duplicates folder of a disk, keeping only the newest duplicate of the company and year.
class TZ72FinestraDuplicat : public tZ72FinestraServeiBD {
    Q_OBJECT
public:
    TZ72FinestraDuplicat(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void BotoINTClick();
    // The moment that names the duplicate (now, unless a test fixes it).
    std::function<QDateTime()> Ara;
    QString FitxerCreat;

protected:
    void FormCreate() override;
};

int MostraDuplicat();
int MostraRecuperaDuplicat();
int MostraReconstruccio();
// Puts the three dialogs into the main menu.
void InstallaDuplicats();
